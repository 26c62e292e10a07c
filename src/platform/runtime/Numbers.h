#pragma once

#include <QString>
#include <QStringView>
#include <optional>

namespace rt {

// Number text as a Russian user's machine shows and reads it, whatever the machine's locale:
// shown with the decimal comma; read with "," or "." as the decimal separator.

// The leading number of a text: blanks, tabs and line feeds are skipped anywhere, reading
// stops at the first character that cannot continue the number ("1,5 кг" gives 1.5; "abc" 0).
double Val(const QString& s);

// A whole text that is a number: blanks around it, an optional sign, digits with at most one
// decimal separator ("," or "."), an optional exponent ("1,5E-07").
bool IsNumeric(const QString& s);
bool TryCDbl(const QString& s, double& value);
double CDbl(const QString& s); // throws rt::Error ("Type mismatch", 13)

// The runtime's text of a Double: up to 15 significant digits, decimal comma, no trailing
// zeros; the exponent form ("1,5E-07", "1E+15") for 15 or more integer digits, for values
// below 1E-06, and where the fixed form would need more than 15 digits after the comma.
QString CStr(double v);
QString CStr(long long v);
inline QString CStr(int v)
{
    return CStr(static_cast<long long>(v));
}

// Single precision: arithmetic done in float, shown with up to 7 significant digits.
// CSng(150) * CSng(0.1) is exactly 15.
float CSng(double v);
float CSng(const QString& s); // throws rt::Error ("Type mismatch", 13)
QString CStrSingle(float v);

// Whole numbers with halves to even ("banker's rounding"): CInt(2.5) = 2, CInt(3.5) = 4.
// Out of range throws rt::Error ("Overflow", 6).
int CInt(double v);
int CInt(const QString& s);
int CLng(double v); // 32-bit, as the runtime's Long
int CLng(const QString& s);
// A text of one to nine digits 0 to 9 and nothing else, read as the whole number it is (what
// CLng and CDbl give it) without the general reading; nothing for any other text.
std::optional<int> PlainWholeNumber(QStringView s);

// Round to `digits` decimals with halves to even, on the number's 15-digit decimal form
// (Round(0.125, 2) = 0.12, Round(2.5) = 2).
double Round(double v, int digits = 0);
// Round to `digits` decimals with halves away from zero, as Format does.
double RoundHalfUp(double v, int digits);
double Int(double v); // towards minus infinity
double Fix(double v); // towards zero

// Format of a number by a pattern: "0" a digit always shown, "#" a digit shown when
// significant, "." the decimal comma, "," in the integer part groups thousands, "%" scales
// by 100; other characters, "\x" and "quoted" texts are literal; up to three sections
// "positive;negative;zero". Halves round away from zero: Format(2.5, "0") = "3".
QString Format(double v, const QString& pattern);
// Format of a text: a date text by a date pattern ("dd.mm.yy"), a number text by a number
// pattern; any other text comes back unchanged.
QString Format(const QString& value, const QString& pattern);

} // namespace rt
