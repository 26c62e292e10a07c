// References to requirement points in the texts of a drawing: the numbers a text refers to, lists
// of them merged, and the walk over the drawing's texts that refer.

#include "cad/TechReqRefs.h"

#include "platform/cadmodel/Model.h"
#include "platform/cadmodel/SheetRenderer.h"

#include <bit>

namespace velto {

namespace {

const QString kRefsSeveralMarker = QStringLiteral("пп.");

bool refsIsDigit(QChar c)
{
    return c >= QLatin1Char('0') && c <= QLatin1Char('9');
}

bool refsOnlyBlanks(QStringView text)
{
    for (QChar c : text)
        if (c != QLatin1Char(' ')) return false;
    return true;
}

bool refsOnlySpace(QStringView text)
{
    for (QChar c : text)
        if (!c.isSpace()) return false;
    return true;
}

// The next occurrence of the marker at or after `from`, exactly compared; -1 for none. The
// marker's last character is looked for (a vectorised search: it is the "." of the markers, rarer
// in a text than their letters), the characters before it compared where it is found.
qsizetype refsFind(QStringView text, QStringView marker, qsizetype from)
{
    const qsizetype n = marker.size();
    const QChar last = marker[n - 1];
    const QStringView head = marker.first(n - 1);
    for (qsizetype i = from + n - 1; i < text.size();) {
        const qsizetype at = text.indexOf(last, i);
        if (at < 0) return -1;
        if (text.sliced(at - (n - 1), n - 1) == head) return at - (n - 1);
        i = at + 1;
    }
    return -1;
}

// The first run of decimal digits of a text split as clsFunc::ExtractNaturalNumber splits it
// (leading "0" characters count as the text before; digits after other text keep theirs), read
// over views of the text without copying it.
struct RefsNumber {
    QStringView digits; // empty: no number
    bool beforeBlank = false;
    QStringView after;
};

RefsNumber refsNumber(QStringView text)
{
    RefsNumber r;
    qsizetype zeros = 0;
    while (zeros < text.size() && text[zeros] == QLatin1Char('0'))
        ++zeros;
    const QStringView t = text.mid(zeros);
    qsizetype i = 0;
    while (i < t.size() && !refsIsDigit(t[i]))
        ++i;
    if (i == t.size()) return r;
    qsizetype end = i;
    while (end < t.size() && refsIsDigit(t[end]))
        ++end;
    r.digits = t.mid(i, end - i);
    r.beforeBlank = i > 0 ? refsOnlyBlanks(t.left(i)) : zeros == 0;
    r.after = t.mid(end);
    return r;
}

// The value of a run of digits; kTTReferenceMaxNumber + 1 for any larger one.
int refsNumberValue(QStringView digits)
{
    if (digits.size() > 5) return kTTReferenceMaxNumber + 1;
    int n = 0;
    for (QChar c : digits)
        n = n * 10 + (c.unicode() - '0');
    return n > kTTReferenceMaxNumber ? kTTReferenceMaxNumber + 1 : n;
}

// The end of the range that the text after an element's number opens ("...", "-", "–" or "—"
// followed by a digit): -1 for none; `alone` tells whether nothing but blanks follows it.
int refsRangeEnd(QStringView after, bool& alone)
{
    alone = false;
    if (refsOnlyBlanks(after)) return -1;
    qsizetype from = -1;
    if (after.size() > 3 && after.startsWith(QLatin1String("...")) && refsIsDigit(after[3]))
        from = 3;
    else if (after.size() > 1 &&
             (after[0] == QLatin1Char('-') || after[0] == QChar(0x2013) ||
              after[0] == QChar(0x2014)) &&
             refsIsDigit(after[1]))
        from = 1;
    if (from < 0) return -1;
    const RefsNumber end = refsNumber(after.mid(from));
    if (end.digits.isEmpty()) return -1;
    alone = refsOnlyBlanks(end.after);
    return refsNumberValue(end.digits);
}

// The numbers of one list text (a marker's number and what follows it, up to the next marker)
// into L: its elements are the pieces between commas.
void refsListNumbers(QStringView listText, qsizetype numberLength, bool several, TTReferenceList& L)
{
    qsizetype from = 0;
    for (int i = 0; from <= listText.size(); ++i) {
        qsizetype comma = listText.indexOf(QLatin1Char(','), from);
        if (comma < 0) comma = listText.size();
        const QStringView element = listText.mid(from, comma - from);
        from = comma + 1;
        const RefsNumber e = refsNumber(element);
        if (e.digits.isEmpty()) continue;
        if (!e.beforeBlank) break;
        const int n = refsNumberValue(e.digits);
        L.append(n);
        bool rangeAlone = false;
        const int rangeEnd = e.after.isEmpty() ? -1 : refsRangeEnd(e.after, rangeAlone);
        // The first element must be the number alone, after "пп." its range as well.
        if (i == 0 && !refsOnlySpace(element.mid(numberLength)) && !(several && rangeAlone)) break;
        if (n > kTTReferenceMaxNumber || rangeEnd < 0 || rangeEnd == n) continue;
        // Numbers above the largest point number are skipped: an upward range ends there.
        const int end = qMin(rangeEnd, kTTReferenceMaxNumber);
        const int step = end > n ? 1 : -1;
        for (int k = n + step; !L.full(); k += step) {
            if (L.contains(k)) break;
            L.append(k);
            if (k == end) break;
        }
    }
}

} // namespace

std::vector<int> TTReferenceList::ascending() const
{
    std::vector<int> out;
    out.reserve(m_numbers.size());
    for (size_t w = 0; w < m_held.size(); ++w)
        for (std::uint64_t bits = m_held[w]; bits != 0; bits &= bits - 1)
            out.push_back(int(w * 64) + std::countr_zero(bits));
    return out;
}

void TTReferenceList::clear()
{
    for (int n : m_numbers)
        m_held[size_t(n) / 64] = 0;
    m_numbers.clear();
}

const QStringList& TT_ReferenceMarkers()
{
    static const QStringList markers{QStringLiteral("п."), kRefsSeveralMarker};
    return markers;
}

void TT_ReferencesInTextInto(QStringView text, const QStringList& markers, TTReferenceList& into)
{
    // The numbers of one occurrence; kept between calls for its room.
    thread_local TTReferenceList L;
    // A later marker holds the earlier one: where one is missing, so are the later ones, and a
    // later one starts no earlier than its length before the first occurrence of the earlier.
    qsizetype earliest = 0;
    for (const QString& marker : markers) {
        if (marker.isEmpty()) continue;
        qsizetype at = refsFind(text, marker, qMax<qsizetype>(0, earliest - marker.size()));
        if (at < 0) break;
        earliest = at;
        const bool several =
            marker.size() == kRefsSeveralMarker.size() && marker == kRefsSeveralMarker;
        qsizetype prevStart = 0;
        while (at >= 0) {
            // The piece before this occurrence and the piece after it, up to the next one.
            const QStringView prev = text.mid(prevStart, at - prevStart);
            const qsizetype pieceStart = at + marker.size();
            const qsizetype next = refsFind(text, marker, pieceStart);
            const QStringView piece =
                text.mid(pieceStart, (next < 0 ? text.size() : next) - pieceStart);
            prevStart = pieceStart;
            at = next;
            // The marker counts at the start, after a blank or at the start of a line.
            const qsizetype p = prev.size();
            if (p > 0 && prev[p - 1] != QLatin1Char(' ') &&
                !(p > 1 && prev[p - 1] == QLatin1Char('\n') && prev[p - 2] == QLatin1Char('\r')))
                continue;
            const RefsNumber number = refsNumber(piece);
            if (number.digits.isEmpty() || !number.beforeBlank) break;
            L.clear();
            const qsizetype listStart = number.digits.data() - piece.data();
            refsListNumbers(piece.mid(listStart), number.digits.size(), several, L);
            TT_ReferencesMerge(into, L);
        }
    }
}

TTReferenceList TT_ReferencesInText(const QString& text, const QStringList& markers)
{
    TTReferenceList R;
    TT_ReferencesInTextInto(text, markers, R);
    return R;
}

void TT_ReferencesMerge(TTReferenceList& list, const TTReferenceList& newList)
{
    for (int n : newList.numbers()) {
        if (list.full()) return;
        list.append(n);
    }
}

void TT_ForEachReferringText(const cadm::Document& drawing,
                             const std::function<void(const QString&)>& visit)
{
    for (const auto& sheet : drawing.sheets) {
        for (const auto& symbol : sheet->sketchedSymbols) {
            for (const auto& def : drawing.sketchedSymbolDefinitions) {
                if (def->name != symbol->definitionName) continue;
                for (const auto& box : def->sketch.textBoxes)
                    visit(cadm::SketchedSymbolResultText(*def, *symbol, *box));
                break;
            }
        }
        for (const auto& note : sheet->drawingNotes)
            visit(note->text);
        for (const auto& sketch : sheet->sketches)
            for (const auto& box : sketch->textBoxes)
                visit(box->text);
        for (const auto& view : sheet->drawingViews)
            for (const auto& sketch : view->sketches)
                for (const auto& box : sketch->textBoxes)
                    visit(box->text);
    }
}

} // namespace velto
