#pragma once

#include "spec/SpecArrays.h"

#include <QString>

namespace velto {

// A unit of measure of a material quantity ("мм", "м2", "кг", "л", "дал", the Latin "mm",
// "kg" ...): the whole text, case-sensitive.
bool IsUnitText(const QString& text);

// The first row of the documents section that belongs to a designation: the execution field
// equals the execution number (or is empty while the number holds nothing but zeros), base
// and document code equal those of the designation, and the suffix field equals its suffix or
// holds nothing but zeros. -1 when there is none.
int DocRowFind(const DokuArray& documents, const QString& execution, const QString& oboz);

// The heading of a group of items installed during wiring or by a document.
QString WiringHeading(const QString& oboz);

} // namespace velto
