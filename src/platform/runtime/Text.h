#pragma once

#include <QString>
#include <QStringView>

namespace rt {

// The line break inside a value, CR LF (the runtime's vbCrLf).
inline const QString kCrLf = QStringLiteral("\r\n");

// Text functions with the BASIC runtime's rules: positions are 1-based, 0 means "not found",
// trimming removes blanks (U+0020) only, never tabs, CR or LF. A start position below 1 or a
// negative length throws rt::Error ("Invalid procedure call or argument", 5).

QString Trim(const QString& s);
QString LTrim(const QString& s);
QString RTrim(const QString& s);
// The same for a piece of a text: the view without its blanks at both ends, no copy made.
QStringView Trim(QStringView s);
// Whether a text holds nothing but blanks, or nothing.
inline bool IsBlank(QStringView s)
{
    return Trim(s).isEmpty();
}

// Position of `find` in `s` at or after `start`; empty `find` gives `start` when it lies
// within the text (or just after it).
int InStr(int start, const QString& s, const QString& find,
          Qt::CaseSensitivity cs = Qt::CaseSensitive);
int InStr(const QString& s, const QString& find, Qt::CaseSensitivity cs = Qt::CaseSensitive);

// Position of the last `find` that lies wholly within the first `start` characters
// (start -1: the whole text).
int InStrRev(const QString& s, const QString& find, int start = -1,
             Qt::CaseSensitivity cs = Qt::CaseSensitive);

// Characters from `start` on, `length` of them (-1: to the end); empty past the end.
QString Mid(const QString& s, int start, int length = -1);
QString Left(const QString& s, int length);
QString Right(const QString& s, int length);

// Every `find` replaced by `with`, searched from `start`; as the runtime does, the result
// begins at `start` (the text before it is dropped). count -1: all occurrences.
QString Replace(const QString& s, const QString& find, const QString& with, int start = 1,
                int count = -1, Qt::CaseSensitivity cs = Qt::CaseSensitive);

QString Space(int n);
QString String(int n, QChar c);
int Len(const QString& s);

} // namespace rt
