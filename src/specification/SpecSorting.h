#pragma once

#include <QString>
#include <memory>
#include <vector>

class clsOccu;

namespace velto {

using OccuRecords = std::vector<std::shared_ptr<clsOccu>>;

// The organisation part of the assembly drawing's designation: the text before its first "."
// when that "." is not its first character, empty otherwise ("АБВГ.123456.001" gives "АБВГ").
QString OrganisationPrefix(const QString& drawOboz);

// Puts the component records of the context's array (OccuArray) into their order inside each
// section, once the array is ordered by section code: assembly units and parts by designation
// (with the designations of another organisation first or last by "ObozSortBy"), standard items
// by kind, standard and size, other items and materials grouped by their document, kits by
// name; with "Exec552D" the records of the base execution come first. Sections "4" to "7" are
// sorted only under "Autosorting". Only the order changes, no field. A failure is shown as
// "SortingOccuInToSect: " and its description; the order reached so far stays.
void SortingOccuInToSect();

} // namespace velto
