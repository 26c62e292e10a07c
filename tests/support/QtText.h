#pragma once

// The texts tests write and the way GoogleTest prints them, the same in every test program
// (the sources of a program are compiled together in batches, so each may define them only
// once): u("…") is a UTF-8 literal as a QString, CRLF the line break of the stored texts, and a
// QString in a failure message prints as its text. PrintTo is in the global namespace, QString's
// own, where GoogleTest looks for it.
#include <QString>
#include <ostream>

inline void PrintTo(const QString& s, std::ostream* os)
{
    *os << '"' << s.toStdString() << '"';
}

inline QString u(const char* s)
{
    return QString::fromUtf8(s);
}

inline const QString CRLF = QStringLiteral("\r\n");
