#pragma once

#include "core/SpecArrays.h"

#include <QString>
#include <functional>
#include <memory>
#include <vector>

class clsOccu;

namespace velto {

using OccuRecords = std::vector<std::shared_ptr<clsOccu>>;

// Records 1..n in the order of what they hold: section, line (without its exclusion marks),
// execution, designators, file, then the place the reading gave them; records alike in all of
// it keep their order.
void SpecContentOrder(OccuRecords& records);

// Puts the component records (1..n; record 0 stays) into the order the specification is
// built from, before the rows tables are rebuilt:
// - a wiring reference to a document that the documents section no longer holds is dropped;
// - with `bSort` false the records first go back into their stored order (`bSort` becomes
//   true when that fails);
// - section order; then the automatic order within the sections (`sortInSections`, which
//   works on the same records) when `bSort` is true and `key` is empty, and whenever
//   `autosorting` is on, the fill after loading included; with `autosorting` the records are
//   first put into the order of their content, so that the order reached, and the item
//   numbers given from it, do not depend on the order the records stood in before;
//   grouping by name and by qualifier;
// - adapted assemblies to the front of their section, keeping their own order;
// - three runs, each in the order reached: included records that are no wiring items,
//   included wiring items, excluded records;
// - when there is an included wiring item, each record before the first of them is paired
//   (SeeItemIndex both ways) with every later wiring item of the same execution and name;
// - standard and other items by reference designators.
void OrderSpecRecords(OccuRecords& records, const DokuArray& documents, bool& bSort,
                      const QString& key, bool autosorting,
                      const std::function<void()>& sortInSections);

} // namespace velto
