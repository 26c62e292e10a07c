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

// A sheet whose window hides zeros is written with its cells' formats in a form whose zero
// section is empty, so that a reader that ignores the window's setting (a printer, another
// program) shows the same as the window: "General" becomes "General;-General;", a format of
// one section such as "dd.mm.yy" becomes "dd.mm.yy;-dd.mm.yy;". Empty for a format that already
// says what zero shows, and for the text format.
QString zeroHiddenFormat(const QString& format);
// The format that zeroHiddenFormat made the given one from; empty when it is not of that form.
QString formatOfZeroHidden(const QString& format);

} // namespace wb
