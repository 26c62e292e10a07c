// References to requirement points in the texts of a drawing: the numbers a text refers to, lists
// of them merged, and the walk over the drawing's texts that refer.

#include "cad/TechReqRefs.h"

#include "cad/TextScan.h"
#include "platform/cadmodel/Model.h"
#include "platform/cadmodel/SheetRenderer.h"

#include <algorithm>
#include <bit>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

namespace velto {

namespace {

const QString kRefsSeveralMarker = QStringLiteral("пп.");

// The texts are read over their UTF-16 code units, between two pointers: a text of a drawing is
// short, and the library's searches and views cost more to set up than the few characters they
// pass over.
using RefsChar = char16_t;

bool refsIsDigit(RefsChar c)
{
    return unsigned(c - u'0') < 10u;
}

bool refsOnlyBlanks(const RefsChar* p, const RefsChar* end)
{
    for (; p < end; ++p)
        if (*p != u' ') return false;
    return true;
}

bool refsOnlySpace(const RefsChar* p, const RefsChar* end)
{
    for (; p < end; ++p)
        if (!QChar::isSpace(*p)) return false;
    return true;
}

// The first decimal digit in [p, end), or end.
const RefsChar* refsScanDigit(const RefsChar* p, const RefsChar* end)
{
#if defined(__SSE2__)
    const __m128i zero = _mm_set1_epi16(short(u'0'));
    const __m128i nine = _mm_set1_epi16(9);
    return ScanText(
        p, end,
        [zero, nine](__m128i block) {
            // A digit less "0" is at most 9 (unsigned): nothing is left of it past 9.
            const __m128i past = _mm_subs_epu16(_mm_sub_epi16(block, zero), nine);
            return unsigned(_mm_movemask_epi8(_mm_cmpeq_epi16(past, _mm_setzero_si128())));
        },
        refsIsDigit);
#else
    return ScanText(p, end, refsIsDigit);
#endif
}

// The places of `c` in [begin, end), as offsets from begin, into `places`: one pass over the
// text, eight characters at a time where the processor can.
void refsPlaces(const RefsChar* begin, const RefsChar* end, RefsChar c,
                std::vector<qsizetype>& places)
{
    places.clear();
    const RefsChar* p = begin;
#if defined(__SSE2__)
    const __m128i all = _mm_set1_epi16(short(c));
    for (; end - p >= 8; p += 8) {
        const __m128i block = _mm_loadu_si128(reinterpret_cast<const __m128i*>(p));
        // One bit of the two of each character found.
        unsigned found = unsigned(_mm_movemask_epi8(_mm_cmpeq_epi16(block, all))) & 0x5555u;
        for (; found != 0; found &= found - 1)
            places.push_back((p - begin) + std::countr_zero(found) / 2);
    }
#endif
    for (; p < end; ++p)
        if (*p == c) places.push_back(p - begin);
}

// The occurrences of a marker in a text, left to right and never overlapping, as splitting the
// text at the marker finds them: looked for among the places of the marker's last character
// (the "." of the markers, rarer in a text than their letters), the characters before it
// compared at each.
class RefsOccurrences {
public:
    RefsOccurrences(const RefsChar* text, const std::vector<qsizetype>& lastPlaces,
                    const RefsChar* marker, qsizetype n)
        : m_text(text), m_places(lastPlaces), m_marker(marker), m_n(n)
    {
    }
    // The start of the next occurrence at or after `from`, -1 for none; `from` never goes back
    // from one call to the next.
    qsizetype next(qsizetype from)
    {
        for (; m_k < m_places.size(); ++m_k) {
            const qsizetype start = m_places[m_k] - (m_n - 1);
            if (start < from) continue;
            // The marker is a few characters: compared in place (a library compare costs
            // more to call).
            qsizetype i = 0;
            while (i < m_n - 1 && m_text[start + i] == m_marker[i])
                ++i;
            if (i == m_n - 1) {
                ++m_k;
                return start;
            }
        }
        return -1;
    }

private:
    const RefsChar* m_text;
    const std::vector<qsizetype>& m_places;
    const RefsChar* m_marker;
    qsizetype m_n;
    size_t m_k = 0;
};

// The first run of decimal digits of [p, end) split as clsFunc::ExtractNaturalNumber splits it
// (leading "0" characters count as the text before; digits after other text keep theirs): the
// run, null for no number, and whether the text before it holds nothing but blanks. What
// follows the run is [digitsEnd, end).
struct RefsNumber {
    const RefsChar* digits = nullptr;
    const RefsChar* digitsEnd = nullptr;
    bool beforeBlank = false;
};

[[gnu::always_inline]] inline RefsNumber refsNumber(const RefsChar* p, const RefsChar* end)
{
    RefsNumber r;
    const RefsChar* t = p;
    while (t < end && *t == u'0')
        ++t;
    // The number mostly follows a blank or two: those are passed one by one, a longer text
    // before it is searched.
    const RefsChar* i = t;
    for (int k = 0; k < 4 && i < end && !refsIsDigit(*i); ++k)
        ++i;
    if (i < end && !refsIsDigit(*i)) i = refsScanDigit(i, end);
    if (i == end) return r;
    const RefsChar* e = i + 1;
    while (e < end && refsIsDigit(*e))
        ++e;
    r.digits = i;
    r.digitsEnd = e;
    r.beforeBlank = i > t ? refsOnlyBlanks(t, i) : t == p;
    return r;
}

// The value of a run of digits; kTTReferenceMaxNumber + 1 for any larger one.
int refsNumberValue(const RefsChar* digits, const RefsChar* end)
{
    if (end - digits > 5) return kTTReferenceMaxNumber + 1;
    int n = 0;
    for (; digits < end; ++digits)
        n = n * 10 + (*digits - u'0');
    return n > kTTReferenceMaxNumber ? kTTReferenceMaxNumber + 1 : n;
}

// The end of the range that the text after an element's number, [after, end), opens ("...",
// "-", "–" or "—" followed by a digit): -1 for none; `alone` tells whether nothing but blanks
// follows it.
int refsRangeEnd(const RefsChar* after, const RefsChar* end, bool& alone)
{
    alone = false;
    const qsizetype size = end - after;
    qsizetype from = -1;
    if (size > 3 && after[0] == u'.' && after[1] == u'.' && after[2] == u'.' &&
        refsIsDigit(after[3]))
        from = 3;
    else if (size > 1 && (after[0] == u'-' || after[0] == u'\u2013' || after[0] == u'\u2014') &&
             refsIsDigit(after[1]))
        from = 1;
    if (from < 0) return -1;
    const RefsNumber e = refsNumber(after + from, end);
    if (!e.digits) return -1;
    alone = refsOnlyBlanks(e.digitsEnd, end);
    return refsNumberValue(e.digits, e.digitsEnd);
}

// The numbers of one list text, [from, end) (a marker's number and what follows it, up to the
// next marker), into L: its elements are the pieces between commas. Each number L takes goes on
// into R at once when R does not hold it (what merging L into R afterwards would give).
void refsListNumbers(const RefsChar* from, const RefsChar* end, qsizetype numberLength,
                     bool several, TTReferenceList& L, TTReferenceList& R)
{
    const auto take = [&](int n) {
        if (L.append(n)) R.append(n);
    };
    for (int i = 0; from; ++i) {
        const RefsChar* const element = from;
        const RefsChar* const comma = ScanTextFor(from, end, u',');
        from = comma < end ? comma + 1 : nullptr;
        const RefsNumber e = refsNumber(element, comma);
        if (!e.digits) continue;
        if (!e.beforeBlank) break;
        const int n = refsNumberValue(e.digits, e.digitsEnd);
        take(n);
        bool rangeAlone = false;
        const int rangeEnd =
            e.digitsEnd == comma ? -1 : refsRangeEnd(e.digitsEnd, comma, rangeAlone);
        // The first element must be the number alone, after "пп." its range as well.
        if (i == 0 && !refsOnlySpace(element + qMin(numberLength, comma - element), comma) &&
            !(several && rangeAlone))
            break;
        if (n > kTTReferenceMaxNumber || rangeEnd < 0 || rangeEnd == n) continue;
        // Numbers above the largest point number are skipped: an upward range ends there.
        const int last = qMin(rangeEnd, kTTReferenceMaxNumber);
        const int step = last > n ? 1 : -1;
        for (int k = n + step; !L.full(); k += step) {
            if (L.contains(k)) break;
            take(k);
            if (k == last) break;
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
    // The numbers of one occurrence and the places of the markers' last character; kept
    // between calls for their room.
    thread_local TTReferenceList L;
    thread_local std::vector<qsizetype> places;
    const RefsChar* const begin = text.utf16();
    const qsizetype size = text.size();
    bool placesMade = false;
    RefsChar placesOf = 0;
    // A later marker holds the earlier one: where one is missing, so are the later ones, and a
    // later one starts no earlier than its length before the first occurrence of the earlier.
    qsizetype earliest = 0;
    for (const QString& marker : markers) {
        const qsizetype m = marker.size();
        if (m == 0) continue;
        const RefsChar* const mark = QStringView(marker).utf16();
        if (!placesMade || placesOf != mark[m - 1]) {
            refsPlaces(begin, begin + size, mark[m - 1], places);
            placesMade = true;
            placesOf = mark[m - 1];
        }
        RefsOccurrences occurrences(begin, places, mark, m);
        qsizetype at = occurrences.next(qMax<qsizetype>(0, earliest - m));
        if (at < 0) break;
        earliest = at;
        const bool several = m == kRefsSeveralMarker.size() && marker == kRefsSeveralMarker;
        qsizetype prevStart = 0;
        while (at >= 0) {
            // The piece before this occurrence and the piece after it, up to the next one.
            const qsizetype prevEnd = at;
            const qsizetype p = prevEnd - prevStart;
            const qsizetype pieceStart = at + m;
            at = occurrences.next(pieceStart);
            const qsizetype pieceEnd = at >= 0 ? at : size;
            prevStart = pieceStart;
            // The marker counts at the start, after a blank or at the start of a line.
            if (p > 0 && begin[prevEnd - 1] != u' ' &&
                !(p > 1 && begin[prevEnd - 1] == u'\n' && begin[prevEnd - 2] == u'\r'))
                continue;
            const RefsNumber number = refsNumber(begin + pieceStart, begin + pieceEnd);
            if (!number.digits || !number.beforeBlank) break;
            L.clear();
            refsListNumbers(number.digits, begin + pieceEnd, number.digitsEnd - number.digits,
                            several, L, into);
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
