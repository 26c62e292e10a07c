// The BASIC runtime's text functions: InStr, Left, Mid, Right, the trims, Replace, Space and
// String.

#include "platform/runtime/Text.h"

#include "platform/runtime/Error.h"

namespace rt {

namespace {
[[noreturn]] void invalidCall()
{
    throw Error(QStringLiteral("Invalid procedure call or argument"), 5);
}
} // namespace

QString LTrim(const QString& s)
{
    if (s.isEmpty() || s.front() != QLatin1Char(' ')) return s;
    qsizetype i = 0;
    while (i < s.size() && s[i] == QLatin1Char(' '))
        ++i;
    return s.mid(i);
}

QString RTrim(const QString& s)
{
    if (s.isEmpty() || s.back() != QLatin1Char(' ')) return s;
    qsizetype n = s.size();
    while (n > 0 && s[n - 1] == QLatin1Char(' '))
        --n;
    return s.left(n);
}

QString Trim(const QString& s)
{
    if (s.isEmpty() || (s.front() != QLatin1Char(' ') && s.back() != QLatin1Char(' '))) return s;
    return LTrim(RTrim(s));
}

QStringView Trim(QStringView s)
{
    qsizetype b = 0, e = s.size();
    while (b < e && s.at(b) == QLatin1Char(' '))
        ++b;
    while (e > b && s.at(e - 1) == QLatin1Char(' '))
        --e;
    return s.mid(b, e - b);
}

int InStr(int start, const QString& s, const QString& find, Qt::CaseSensitivity cs)
{
    if (start < 1) invalidCall();
    if (s.isEmpty()) return 0;
    if (find.isEmpty()) return start <= s.size() + 1 ? start : 0;
    if (start > s.size()) return 0;
    const qsizetype at = s.indexOf(find, start - 1, cs);
    return at < 0 ? 0 : int(at + 1);
}

int InStr(const QString& s, const QString& find, Qt::CaseSensitivity cs)
{
    return InStr(1, s, find, cs);
}

int InStrRev(const QString& s, const QString& find, int start, Qt::CaseSensitivity cs)
{
    if (start == 0 || start < -1) invalidCall();
    if (s.isEmpty()) return 0;
    const int limit = start == -1 ? int(s.size()) : start;
    if (limit > s.size()) return 0;
    if (find.isEmpty()) return limit;
    if (find.size() > limit) return 0;
    const qsizetype at = s.lastIndexOf(find, limit - find.size(), cs);
    return at < 0 ? 0 : int(at + 1);
}

QString Mid(const QString& s, int start, int length)
{
    if (start < 1 || length < -1) invalidCall();
    if (start > s.size()) return QString();
    return length == -1 ? s.mid(start - 1) : s.mid(start - 1, length);
}

QString Left(const QString& s, int length)
{
    if (length < 0) invalidCall();
    return s.left(length);
}

QString Right(const QString& s, int length)
{
    if (length < 0) invalidCall();
    return s.right(length);
}

QString Replace(const QString& s, const QString& find, const QString& with, int start, int count,
                Qt::CaseSensitivity cs)
{
    if (start < 1 || count < -1) invalidCall();
    if (start > s.size()) return QString();
    QString rest = s.mid(start - 1);
    if (find.isEmpty() || count == 0) return rest;
    QString out;
    qsizetype pos = 0;
    int done = 0;
    while (count == -1 || done < count) {
        const qsizetype at = rest.indexOf(find, pos, cs);
        if (at < 0) break;
        out += QStringView(rest).mid(pos, at - pos);
        out += with;
        pos = at + find.size();
        ++done;
    }
    out += QStringView(rest).mid(pos);
    return out;
}

QString Space(int n)
{
    if (n < 0) invalidCall();
    return QString(n, QLatin1Char(' '));
}

QString String(int n, QChar c)
{
    if (n < 0) invalidCall();
    return QString(n, c);
}

int Len(const QString& s)
{
    return int(s.size());
}

} // namespace rt
