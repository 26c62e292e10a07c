// The number formats: what a cell shows for its value, the built-in formats and date texts.

#include "platform/workbook/NumberFormat.h"

#include "platform/runtime/Numbers.h"
#include "platform/workbook/Formula.h"

#include <QDate>
#include <QTime>
#include <cmath>

namespace wb {

namespace {

struct Builtin {
    int id;
    const char* text;
};
// Both lookups below scan this table by id or by text, so the ids may have gaps but each id and
// each text must stay unique.
constexpr Builtin kBuiltins[] = {{0, "General"}, {1, "0"},         {2, "0.00"},
                                 {3, "#,##0"},   {4, "#,##0.00"},  {9, "0%"},
                                 {10, "0.00%"},  {11, "0.00E+00"}, {14, "mm-dd-yy"},
                                 {20, "h:mm"},   {21, "h:mm:ss"},  {22, "m/d/yy h:mm"},
                                 {49, "@"}};

// General in a standard-width cell: at most ten significant digits, the rest rounded.
QString generalDisplay(double d)
{
    // Whole numbers skip the ten-digit rounding, so 12345678901 keeps all eleven digits. Zero also
    // leaves here and never reaches the small-number test below.
    if (d == std::floor(d) && std::fabs(d) < 1e11)
        return QString::number(static_cast<long long>(d));
    const double a = std::fabs(d);
    if (a >= 1e11 || a < 1e-9) return generalNumberText(d);
    QString s = QString::number(d, 'g', 10);
    // The 'g' format turns to an exponent below 0.0001, and for fractions from 1e10 up, where ten
    // digits no longer reach the decimal point; generalNumberText writes those.
    if (s.contains(u'e')) return generalNumberText(d);
    s.replace(u'.', u',');
    return s;
}

QDateTime serialToDateTime(double serial)
{
    // Day 1 is 1 January 1900; the application counts a 29 February 1900 that never was.
    long long days = static_cast<long long>(std::floor(serial));
    // Since floor rounds down, the fraction is never negative: -0.25 becomes day -1 and 0.75,
    // which is 18:00.
    const double frac = serial - static_cast<double>(days);
    QDate base(1899, 12, 31);
    // Serial 59 is 28 February 1900; from 61 on, one day is taken off so that 61 lands on 1 March.
    if (days >= 61) days -= 1;
    const QDate d = base.addDays(days);
    const QTime t =
        QTime(0, 0).addMSecs(static_cast<int>(std::llround(frac * 86400000.0)) % 86400000);
    return QDateTime(d, t);
}

// Walks the format in runs of one repeated letter, the run length choosing between padded and
// plain output. Matching uses the lowercased copy, while literal text is taken from fmt to keep
// its case.
QString dateText(double serial, const QString& fmt)
{
    const QDateTime dt = serialToDateTime(serial);
    const QDate d = dt.date();
    const QTime t = dt.time();
    QString out;
    const QString f = fmt.toLower();
    bool lastWasHour = false;
    for (int i = 0; i < f.size();) {
        const QChar c = f[i];
        int j = i;
        while (j < f.size() && f[j] == c)
            ++j;
        const int n = j - i;
        if (c == u'd') {
            out += n >= 2 ? QStringLiteral("%1").arg(d.day(), 2, 10, QLatin1Char('0'))
                          : QString::number(d.day());
        } else if (c == u'y') {
            out += n >= 4 ? QString::number(d.year())
                          : QStringLiteral("%1").arg(d.year() % 100, 2, 10, QLatin1Char('0'));
        } else if (c == u'm') {
            // An m run means minutes only straight after an hour, with nothing but colons or
            // literals between: in "m/d/yy h:mm" the first m is the month and the last two are
            // minutes.
            const int v = lastWasHour ? t.minute() : d.month();
            out +=
                n >= 2 ? QStringLiteral("%1").arg(v, 2, 10, QLatin1Char('0')) : QString::number(v);
        } else if (c == u'h') {
            out += n >= 2 ? QStringLiteral("%1").arg(t.hour(), 2, 10, QLatin1Char('0'))
                          : QString::number(t.hour());
            lastWasHour = true;
            // Leaves early because the reset at the end of the loop would clear the flag just set.
            i = j;
            continue;
        } else if (c == u's') {
            out += QStringLiteral("%1").arg(t.second(), 2, 10, QLatin1Char('0'));
        } else if (c == u'"' || c == u'\\') {
            // literal text
            if (c == u'\\' && i + 1 < f.size()) {
                out += fmt[i + 1];
                i += 2;
                continue;
            }
            // Copies up to the closing quote; an unclosed quote runs to the end of the format.
            int k = i + 1;
            while (k < f.size() && f[k] != u'"')
                out += fmt[k++];
            i = k + 1;
            continue;
        } else {
            out += fmt.mid(i, n);
        }
        if (c != u':') lastWasHour = lastWasHour && c == u':';
        i = j;
    }
    return out;
}

bool isDateFormat(const QString& f)
{
    QString s = f.toLower();
    // text in quotes does not count
    QString bare;
    bool inQ = false;
    for (QChar c : s) {
        if (c == u'"')
            inQ = !inQ;
        else if (!inQ)
            bare += c;
    }
    // An m alone does not make a date when digit placeholders stand beside it, so "0.0 m" stays a
    // number format.
    return bare.contains(u'd') || bare.contains(u'y') || bare.contains(u'h') ||
           (bare.contains(u'm') && !bare.contains(u'0') && !bare.contains(u'#'));
}

} // namespace

// The match is exact, including case; -1 means the format is not built in.
int builtinNumberFormatId(const QString& format)
{
    for (const Builtin& b : kBuiltins)
        if (format == QLatin1String(b.text)) return b.id;
    return -1;
}

QString builtinNumberFormat(int id)
{
    // An unknown id gives an empty string, which formatValue treats like General.
    for (const Builtin& b : kBuiltins)
        if (b.id == id) return QLatin1String(b.text);
    return {};
}

QString formatValue(const Value& v, const QString& numberFormat)
{
    // Text, booleans and errors ignore the number format altogether.
    if (v.type != Value::Number) return valueToText(v);
    QString f = numberFormat;
    if (f.isEmpty() || f.compare(QStringLiteral("General"), Qt::CaseInsensitive) == 0 ||
        f == QStringLiteral("@"))
        return generalDisplay(v.number);
    // dates by the first section; numbers by the runtime's Format, sections and all
    const QString first = f.section(u';', 0, 0);
    // Dates must be tested before the placeholder check, because a format such as "h:mm" has
    // neither 0 nor # and would otherwise be shown as a plain number.
    if (isDateFormat(first)) return dateText(v.number, first);
    if (!f.contains(u'0') && !f.contains(u'#')) return generalDisplay(v.number);
    return rt::Format(v.number, f);
}

namespace {

// Whether the format has one section only: no ";" outside quotes and escapes.
bool oneSection(const QString& f)
{
    bool quoted = false;
    for (qsizetype i = 0; i < f.size(); ++i) {
        const QChar ch = f.at(i);
        if (ch == u'"')
            quoted = !quoted;
        else if (!quoted && ch == u'\\')
            ++i;
        else if (!quoted && ch == u';')
            return false;
    }
    // An unclosed quote also counts as unsuitable, since sections appended to it would become part
    // of the quoted text.
    return !quoted;
}

} // namespace

// Builds positive, negative and empty zero sections: "0.00" becomes "0.00;-0.00;". Returns an
// empty string when the format is empty, contains @ or already has sections.
QString zeroHiddenFormat(const QString& format)
{
    if (format.isEmpty() || format.contains(u'@') || !oneSection(format)) return QString();
    return format + QStringLiteral(";-") + format + u';';
}

QString formatOfZeroHidden(const QString& format)
{
    if (!format.endsWith(u';')) return QString();
    const qsizetype mid = format.indexOf(QStringLiteral(";-"));
    if (mid <= 0) return QString();
    const QString base = format.left(mid);
    // Rebuilding from the base proves that the format has exactly the shape zeroHiddenFormat
    // writes: "0;-0;" gives back "0", while "0;-0.0;" gives an empty string. The two functions
    // must therefore change together.
    return zeroHiddenFormat(base) == format ? base : QString();
}

} // namespace wb
