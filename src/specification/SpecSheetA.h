#pragma once

#include "specification/SpecTables.h"

#include <QString>

namespace velto {

struct Settings;

// Sheet array A: the specification of form A with one quantity column, laid out from the item
// list exactly as its rows stand in the grid and in the worksheet: the column header, the
// sections with their headings and empty rows, grouped items, the wiring heading, the variable
// data of the executions or the text that tells executions with the same items apart, the
// substitute references and the notes block.

// Sheet array A holding its header row alone.
SpecSheetArray SheetArrayHeaderOnly();

// Lays out the item list as sheet array A by the settings (reads SpecVarData and the program's
// executions). With substitutes the substitute notes are completed with the new item numbers. A
// failure is shown as "ArraySpA: " and its description and gives the header row alone, with
// *ok false.
SpecSheetArray ArraySpA(SpecItemList& list, bool substitutes, const Settings& settings,
                        bool* ok = nullptr);

// How far the execution number to follows from: the difference of their last groups when both
// have the same form (a whole number, or whole numbers joined by ".") and agree in every other
// group; any other pair, an empty number included, counts as a gap of 2.
int ExecutionNumberStep(const QString& from, const QString& to);

// The designation of execution e of the program's executions table: the base designation and,
// unless the number names the basic execution, "-" and the number; at most 50 characters,
// trimmed.
QString RowOboz(int execution);

// The parts of a comma list such as the literas "О1,О,А": split into at most three parts, the
// third keeping any further commas; empty for a part that is not there.
QString CommaPart1(const QString& text);
QString CommaPart2(const QString& text);
QString CommaPart3(const QString& text);
// The last of those parts that is not empty.
QString LastCommaPart(const QString& text);

} // namespace velto
