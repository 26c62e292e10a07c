// The title-block editor's material picker and material cell: its entries, blanks and the
// density-first form.

#include "ui/title/TitleMaterials.h"

#include "core/TableSort.h"
#include "core/TextHelpers.h"
#include "platform/runtime/Like.h"
#include "platform/runtime/Text.h"

#include <algorithm>

namespace velto {

namespace {

using rt::kCrLf;

} // namespace

// Relies on `widthOf` growing with each added blank, since the loop ends only once the measured
// width is above `padLimit`. With one unit per character and a limit of 10, a five-letter name
// takes six blanks to reach 11, then the fixed gap and the density.
QString MaterialNameFirstText(const QString& name, const QString& density, double padLimit,
                              const std::function<double(const QString&)>& widthOf)
{
    QString text = name;
    while (widthOf(text) <= padLimit)
        text += QLatin1Char(' ');
    // Added even to a name already wider than the limit: MaterialComboEntries recognises the
    // current material by the name followed by three blanks.
    text += QStringLiteral("   ");
    if (!density.startsWith(QLatin1Char(' '))) text += QLatin1Char(' ');
    return text + density;
}

// The gap of five blanks also contains the three blanks that MaterialComboEntries looks for in
// front of the current name.
QString MaterialDensityFirstText(const QString& name, const QString& density)
{
    return density + QString(5, QLatin1Char(' ')) + name;
}

MaterialEntries MaterialComboEntries(const MaterialTable& list, const MaterialTable& sortedList,
                                     const QString& current, bool densityFirst, double padLimit,
                                     const std::function<double(const QString&)>& widthOf)
{
    MaterialEntries out;
    if (list.size() < 2) return out;
    MaterialTable rows = list;
    // Both columns are read in step, so the shorter one sets the count. Empty columns give -1 and
    // the loop below adds no entry.
    const int last = int(std::min(rows[0].size(), rows[1].size())) - 1;
    if (densityFirst)
        SortTableByFirstTwoCols(rows, 0, last);
    else
        SortTableByFirstColText(rows, 0, last);
    // The row count comes from `list` in both layouts; `value()` yields an empty text where
    // `sortedList` has no such row.
    const MaterialTable& from = densityFirst ? sortedList : rows;
    for (int i = 0; i <= last; ++i) {
        const QString name = from.value(0).value(i);
        const QString density = from.value(1).value(i);
        MaterialEntry e;
        e.text = densityFirst ? MaterialDensityFirstText(name, density)
                              : MaterialNameFirstText(name, density, padLimit, widthOf);
        e.tag = rt::Trim(name);
        // The first match is kept because later rows see a nonzero `selected`. Without the test
        // for an empty `current`, the density-first search would be for three blanks alone and
        // would match the first entry.
        if (out.selected == 0 && !current.isEmpty()) {
            const bool shows = densityFirst ? e.text.contains(QStringLiteral("   ") + current)
                                            : e.text.startsWith(current + QStringLiteral("   "));
            if (shows) out.selected = i + 1;
        }
        out.entries << e;
    }
    return out;
}

bool MaterialTextIsDensityFirst(const QString& text)
{
    return rt::Like(text, QStringLiteral("#*"));
}

// Blanks are dropped so that a word spaced out letter by letter is still found. Line breaks are
// not dropped and letter case counts, so the text has to come in its one-line form.
bool MaterialIsBlank(const QString& mateDB)
{
    QString t = mateDB;
    t.remove(QLatin1Char(' '));
    return t.contains(QStringLiteral("Загот"));
}

// `p` starts as the caret and is shifted for computing the final caret, while the edit itself is
// made at the original `caret`. The early returns hand back the text and caret as given, with
// `edited` false.
BlankEdit BlankMaterialKey(const QString& text, int caret, int selectionLength, BlankKey key)
{
    BlankEdit out{false, text, caret};
    // The character at a position counted from 1; none outside the text.
    const auto at = [&text](int pos) {
        return pos >= 1 && pos <= text.size() ? text.at(pos - 1) : QChar();
    };
    int p = caret;
    QString r;
    switch (key) {
    case BlankKey::Enter:
        // At the very start there is no character before the caret, so the first character is
        // tested in its place.
        if (p == 0) p = 1;
        if (at(p) == QLatin1Char(' ')) {
            r = kCrLf;
        } else if (at(p + 1) == QLatin1Char(' ')) {
            ++p;
            r = kCrLf;
        } else {
            return out;
        }
        break;
    case BlankKey::Backspace:
        // With five letters before the break, the caret just after it is 7 and the two characters
        // before it are CR LF; `p` becomes 8 and the caret ends at 6.
        if (p <= 1 || text.mid(p - 2, 2) != kCrLf) return out;
        r = QStringLiteral(" ");
        ++p;
        break;
    case BlankKey::Delete:
        if (text.mid(p, 2) != kCrLf) return out;
        r = QStringLiteral(" ");
        ++p;
        break;
    case BlankKey::Character:
        break;
    }
    QString t = text;
    // Clamping keeps the replaced range inside the text for a caret or a selection that reaches
    // past its end.
    const int from = std::clamp(caret, 0, int(t.size()));
    t.replace(from, std::clamp(selectionLength, 0, int(t.size()) - from), r);
    t = rt::Trim(CleanLineBreaks(CollapseDoubleBlanks(t), r));
    // As the record keeps it: its lines joined by line breaks, tidied once more.
    t = rt::Trim(CleanLineBreaks(t.split(kCrLf).join(kCrLf), kCrLf));
    out.edited = true;
    out.text = t;
    // The key's own effect follows, which the field's restoring from the record undoes one
    // position before where it left the caret.
    switch (key) {
    case BlankKey::Enter:
        out.caret = p + 1; // after the inserted break
        break;
    case BlankKey::Backspace:
        out.caret = p - 2; // one back for the deleted character
        break;
    case BlankKey::Delete:
        out.caret = p - 1;
        break;
    case BlankKey::Character:
        out.caret = p; // one on for the typed character
        break;
    }
    // The tidying may have shortened the text, so the computed caret can lie beyond its new end.
    out.caret = std::clamp(out.caret, 0, int(t.size()));
    return out;
}

void SuggestionSplit(const QString& suggestion, bool firstWordOnly, QString& oboz, QString& naim)
{
    // Working on a copy keeps the source text intact even if the caller passes the same string as
    // `oboz`.
    const QString t = suggestion == QStringLiteral("(пусто)") ? QString() : suggestion;
    oboz = t;
    naim.clear();
    const qsizetype p = t.indexOf(QLatin1Char(' '));
    if (p < 0) return;
    oboz = t.left(p);
    naim = t.mid(p + 1);
    if (firstWordOnly) return;
    // "АБ.01 СБ Корпус" becomes "АБ.01 СБ" and "Корпус" here; with `firstWordOnly` it stays
    // "АБ.01" and "СБ Корпус". A suggestion with one blank keeps the split at that blank.
    const qsizetype q = t.indexOf(QLatin1Char(' '), p + 1);
    if (q < 0) return;
    oboz = t.left(q);
    naim = t.mid(q + 1);
}

} // namespace velto
