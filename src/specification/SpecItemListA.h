#pragma once

#include "specification/SpecTables.h"

#include <QString>
#include <array>

namespace velto {

struct Settings;

// From rows table B, which has one quantity column per execution, to the flat item list that
// sheet array A is laid out from: full names, one quantity a row and, where the executions
// differ, one row per execution; then the item numbers of form A (the constant part first, then
// the variable data section by section), written back into the component records.

// The item list of table B (fields: SpecItemField). Sets SpecVarData when some item's
// quantities differ between executions. A malformed table throws the layer's exception.
SpecItemList ItemListFromSpB(const SpecRowsTable& table);

// Builds the item list, renumbers it when the specification has variable data and form A is
// chosen ("VariantSpec" "0"), and sets sheet array A to its layout. A failure shows
// "ArraySpAFromSpB: " and the description, leaves A holding its header row alone (never the
// previous build) and gives false; so does a failure of the layout.
bool ArraySpAFromSpB(const SpecRowsTable& table, SpecSheetArray& sheet, const Settings& settings);

// New item numbers in the order of form A, in field 2 of the list and in the component records
// (POZI, ConstData, DetachablePozi, SubstitutePozi); substitutes tells whether some record is a
// permitted substitute. The numbers are all decided before anything is written: a record whose
// number finds no new one changes nothing, shows "RenumberItemsA: " and the description, and
// gives false with substitutes false.
bool RenumberItemsA(SpecItemList& list, bool& substitutes, const Settings& settings);

// The sections given a number in one numbering: a spare, then sections "2" to "6".
using ItemNumberFlags = std::array<bool, 6>;

// The next item number for a section "2" to "6" (empty for any other): the counter raised by
// the section's step; the first number of a numbering is "FirstItem".
QString NextItemNumber(const QString& sect, int& counter, ItemNumberFlags& given,
                       const Settings& settings);

} // namespace velto
