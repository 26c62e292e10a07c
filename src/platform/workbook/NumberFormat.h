#pragma once

#include "platform/workbook/Value.h"

#include <QString>

namespace wb {

// What a cell shows for its value under its number format, as the application would show it
// on a Russian workstation (decimal comma). Handles General, "@", fixed decimals ("0", "0.0",
// "0.00", "#,##0.00"), percentages and dates ("dd.mm.yy", "dd.mm.yyyy", "d.m.yy", "hh:mm").
QString formatValue(const Value& v, const QString& numberFormat);

// The built-in number-format id of the package for a format text, or -1.
int builtinNumberFormatId(const QString& format);
// The format text of a built-in id; empty when the id has none of its own.
QString builtinNumberFormat(int id);

} // namespace wb
