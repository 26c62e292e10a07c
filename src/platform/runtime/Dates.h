#pragma once

#include <QDate>
#include <QDateTime>
#include <QString>

namespace rt {

// Date texts as the program stores and reads them: day, month and year separated by ".",
// "/" or "-" ("15.12.26", "5.1.2026"), or the ISO form "2026-12-15"; an optional time
// "hh:mm[:ss]" may follow after a blank. Two-digit years 00-29 are 2000-2029, 30-99 are
// 1930-1999. A text without a year is no date (so that "1.5" stays a number).
bool IsDate(const QString& s);
bool TryCDate(const QString& s, QDateTime& value);
QDateTime CDate(const QString& s); // throws rt::Error ("Type mismatch", 13)

// Date patterns: d, dd, m, mm, yy, yyyy; h, hh, n, nn (minutes; "mm" right after an hour is
// minutes too), s, ss; other characters are literal. "dd.mm.yy" gives "15.12.26".
QString FormatDate(const QDateTime& value, const QString& pattern);
QString FormatDate(const QDate& value, const QString& pattern);

// True when a pattern names date or time parts (d, m, y, h, n, s) and no digit placeholders.
bool IsDatePattern(const QString& pattern);

} // namespace rt
