#pragma once

// The decisions of the find-and-replace window, without widgets: the captions of the places,
// what the start buttons and the mark option allow, the sheet-number list, the state of
// "all objects" from the places, the totals of a run and the texts of its label and report.

#include <QString>
#include <QStringList>
#include <array>
#include <vector>

namespace velto::find {

constexpr int kPlaces = 26;
using PlaceFlags = std::array<bool, kPlaces>;
using PlaceCounts = std::array<std::array<long, kPlaces>, 2>; // [0] found, [1] replaced

// The caption of a place's check box, with its access key.
QString PlaceCaption(int place);
// The table kinds (parts lists, custom, hole, revision tables); their parts follow each.
bool IsTableKind(int place);
// The table kind a part belongs to; -1 for a place that is no part.
int TableKindOf(int place);

// A text counts as present when it holds something other than blanks.
bool TextPresent(const QString& text);

struct StartState {
    bool findAll = false;    // "На&йти все"
    bool replaceAll = false; // "Заменит&ь все"
    bool selDim = false;     // the dimension mark, only while place 8 is chosen
};
StartState StartEnabled(const QString& findText, const QString& replaceText,
                        const PlaceFlags& places, bool onlySelected);

// The sheets a typed list chooses ("1, 3, 5-12"; a range may run down), element n for the n-th
// of sheetCount sheets (element 0 unused); valid is false when any part is no whole number
// above 0 or a range of two such, an empty field included. Numbers above the count choose
// nothing.
struct SheetChoice {
    bool valid = false;
    std::vector<bool> chosen;
};
SheetChoice SheetNumbers(const QString& text, int sheetCount);
// The chosen numbers in ascending order joined by ", ".
QString ChosenNumbersText(const std::vector<bool>& chosen);

// "All objects": checked when every place is, unchecked when none is, grey otherwise.
enum class AllState { Unchecked, Grey, Checked };
AllState AllStateOf(const PlaceFlags& places);

// The totals of a run: every place but the table kinds, whose counts are their parts' sums.
struct Totals {
    long found = 0;
    long replaced = 0;
};
Totals TotalsOf(const PlaceCounts& counts);
// The label after a run: "Найдено    n", and for a replace run a line break and "Заменено  n".
QString ReportLabel(const Totals& totals, bool replaceRun);

// The report: the texts, the searched sheets and one line a place with its counts (a place not
// searched shows "-"), then the totals; lines joined by CR LF.
QString ReportText(const QString& findText, const QString& replaceText, const QString& sheetsText,
                   const PlaceFlags& searched, const PlaceCounts& counts);
// A place's name in the report: its caption up to "(" without the access key; a table part,
// which has no "(", as four blanks and its caption.
QString ReportPlaceName(int place);

// A caption without its access-key marks.
QString WithoutAccessKey(const QString& caption);

} // namespace velto::find
