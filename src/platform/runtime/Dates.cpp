// Date texts: read (CDate, TryCDate, IsDate) and formatted (FormatDate), with the full year of a
// two-digit one.

#include "platform/runtime/Dates.h"

#include "platform/runtime/Error.h"

#include <QRegularExpression>

namespace rt {

namespace {

int fullYear(const QString& y)
{
    const int v = y.toInt();
    if (y.size() <= 2) return v < 30 ? 2000 + v : 1900 + v;
    return v;
}

} // namespace

bool TryCDate(const QString& text, QDateTime& value)
{
    static const QRegularExpression dmy(
        QStringLiteral("^\\s*(\\d{1,2})([./-])(\\d{1,2})\\2(\\d{2}|\\d{4})"
                       "(?:\\s+(\\d{1,2}):(\\d{2})(?::(\\d{2}))?)?\\s*$"));
    static const QRegularExpression iso(QStringLiteral(
        "^\\s*(\\d{4})-(\\d{1,2})-(\\d{1,2})(?:[ T](\\d{1,2}):(\\d{2})(?::(\\d{2}))?)?\\s*$"));
    int y = 0, m = 0, d = 0, hh = 0, mi = 0, ss = 0;
    QRegularExpressionMatch r = dmy.match(text);
    if (r.hasMatch()) {
        d = r.captured(1).toInt();
        m = r.captured(3).toInt();
        y = fullYear(r.captured(4));
        if (r.hasCaptured(5)) {
            hh = r.captured(5).toInt();
            mi = r.captured(6).toInt();
            ss = r.hasCaptured(7) ? r.captured(7).toInt() : 0;
        }
    } else {
        r = iso.match(text);
        if (!r.hasMatch()) return false;
        y = r.captured(1).toInt();
        m = r.captured(2).toInt();
        d = r.captured(3).toInt();
        if (r.hasCaptured(4)) {
            hh = r.captured(4).toInt();
            mi = r.captured(5).toInt();
            ss = r.hasCaptured(6) ? r.captured(6).toInt() : 0;
        }
    }
    const QDate date(y, m, d);
    const QTime time(hh, mi, ss);
    if (!date.isValid() || !time.isValid() || y < 100) return false;
    value = QDateTime(date, time);
    return true;
}

bool IsDate(const QString& s)
{
    QDateTime v;
    return TryCDate(s, v);
}

QDateTime CDate(const QString& s)
{
    QDateTime v;
    if (!TryCDate(s, v)) throw Error(QStringLiteral("Type mismatch"), 13);
    return v;
}

bool IsDatePattern(const QString& pattern)
{
    bool part = false;
    for (QChar c : pattern) {
        const QChar l = c.toLower();
        if (c == QLatin1Char('0') || c == QLatin1Char('#')) return false;
        if (l == QLatin1Char('d') || l == QLatin1Char('m') || l == QLatin1Char('y') ||
            l == QLatin1Char('h') || l == QLatin1Char('n') || l == QLatin1Char('s'))
            part = true;
    }
    return part;
}

QString FormatDate(const QDateTime& value, const QString& pattern)
{
    QString out;
    bool afterHour = false;
    for (qsizetype i = 0; i < pattern.size();) {
        const QChar c = pattern[i].toLower();
        qsizetype n = 1;
        while (i + n < pattern.size() && pattern[i + n].toLower() == c)
            ++n;
        auto two = [](int v) { return QStringLiteral("%1").arg(v, 2, 10, QLatin1Char('0')); };
        const QDate d = value.date();
        const QTime t = value.time();
        if (c == QLatin1Char('d')) {
            out += n >= 2 ? two(d.day()) : QString::number(d.day());
            afterHour = false;
        } else if (c == QLatin1Char('m') && !afterHour) {
            out += n >= 2 ? two(d.month()) : QString::number(d.month());
        } else if (c == QLatin1Char('m') || c == QLatin1Char('n')) {
            out += n >= 2 ? two(t.minute()) : QString::number(t.minute());
            afterHour = false;
        } else if (c == QLatin1Char('y')) {
            out += n >= 4 ? QStringLiteral("%1").arg(d.year(), 4, 10, QLatin1Char('0'))
                          : two(d.year() % 100);
            afterHour = false;
        } else if (c == QLatin1Char('h')) {
            out += n >= 2 ? two(t.hour()) : QString::number(t.hour());
            afterHour = true;
        } else if (c == QLatin1Char('s')) {
            out += n >= 2 ? two(t.second()) : QString::number(t.second());
        } else {
            out += pattern.mid(i, n);
        }
        i += n;
    }
    return out;
}

QString FormatDate(const QDate& value, const QString& pattern)
{
    return FormatDate(QDateTime(value, QTime(0, 0)), pattern);
}

} // namespace rt
