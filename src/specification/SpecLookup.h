#pragma once

#include "core/SpecArrays.h"

#include <QString>

namespace velto {

// A unit of measure of a material quantity ("мм", "м2", "кг", "л", "дал", the Latin "mm",
// "kg" ...): the whole text, case-sensitive.
bool IsUnitText(const QString& text);

// The heading of a group of items installed during wiring or by a document.
QString WiringHeading(const QString& oboz);

} // namespace velto
