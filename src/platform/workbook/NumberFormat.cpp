#include "platform/workbook/NumberFormat.h"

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
constexpr Builtin kBuiltins[] = {
    {0, "General"}, {1, "0"}, {2, "0.00"}, {3, "#,##0"}, {4, "#,##0.00"}, {9, "0%"}, {10, "0.00%"},
    {11, "0.00E+00"}, {14, "mm-dd-yy"}, {20, "h:mm"}, {21, "h:mm:ss"}, {22, "m/d/yy h:mm"},
    {49, "@"}};

QString roundHalfAway(double d, int decimals) {
    const double p = std::pow(10.0, decimals);
    double r = std::round(std::fabs(d) * p) / p;
    if (d < 0)
        r = -r;
    QString s = QString::number(r, 'f', decimals);
    if (s.startsWith(u'-') && s.mid(1).toDouble() == 0)
        s = s.mid(1);
    return s;
}

QString groupThousands(const QString& intPart) {
    QString out;
    const bool neg = intPart.startsWith(u'-');
    const QString digits = neg ? intPart.mid(1) : intPart;
    for (int i = 0; i < digits.size(); ++i) {
        if (i > 0 && (digits.size() - i) % 3 == 0)
            out += QChar(0x00A0);
        out += digits[i];
    }
    return neg ? u'-' + out : out;
}

// General in a standard-width cell: at most ten significant digits, the rest rounded.
QString generalDisplay(double d) {
    if (d == std::floor(d) && std::fabs(d) < 1e11)
        return QString::number(static_cast<long long>(d));
    const double a = std::fabs(d);
    if (a >= 1e11 || a < 1e-9)
        return generalNumberText(d);
    QString s = QString::number(d, 'g', 10);
    if (s.contains(u'e'))
        return generalNumberText(d);
    s.replace(u'.', u',');
    return s;
}

QDateTime serialToDateTime(double serial) {
    // Day 1 is 1 January 1900; the application counts a 29 February 1900 that never was.
    long long days = static_cast<long long>(std::floor(serial));
    const double frac = serial - static_cast<double>(days);
    QDate base(1899, 12, 31);
    if (days >= 61)
        days -= 1;
    const QDate d = base.addDays(days);
    const QTime t = QTime(0, 0).addMSecs(static_cast<int>(std::llround(frac * 86400000.0)) % 86400000);
    return QDateTime(d, t);
}

QString dateText(double serial, const QString& fmt) {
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
            out += n >= 2 ? QStringLiteral("%1").arg(d.day(), 2, 10, QLatin1Char('0')) : QString::number(d.day());
        } else if (c == u'y') {
            out += n >= 4 ? QString::number(d.year()) : QStringLiteral("%1").arg(d.year() % 100, 2, 10, QLatin1Char('0'));
        } else if (c == u'm') {
            const int v = lastWasHour ? t.minute() : d.month();
            out += n >= 2 ? QStringLiteral("%1").arg(v, 2, 10, QLatin1Char('0')) : QString::number(v);
        } else if (c == u'h') {
            out += n >= 2 ? QStringLiteral("%1").arg(t.hour(), 2, 10, QLatin1Char('0')) : QString::number(t.hour());
            lastWasHour = true;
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
            int k = i + 1;
            while (k < f.size() && f[k] != u'"')
                out += fmt[k++];
            i = k + 1;
            continue;
        } else {
            out += fmt.mid(i, n);
        }
        if (c != u':')
            lastWasHour = lastWasHour && c == u':';
        i = j;
    }
    return out;
}

bool isDateFormat(const QString& f) {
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
    return bare.contains(u'd') || bare.contains(u'y') || bare.contains(u'h') ||
           (bare.contains(u'm') && !bare.contains(u'0') && !bare.contains(u'#'));
}

} // namespace

int builtinNumberFormatId(const QString& format) {
    for (const Builtin& b : kBuiltins)
        if (format == QLatin1String(b.text))
            return b.id;
    return -1;
}

QString builtinNumberFormat(int id) {
    for (const Builtin& b : kBuiltins)
        if (b.id == id)
            return QLatin1String(b.text);
    return {};
}

QString formatValue(const Value& v, const QString& numberFormat) {
    if (v.type != Value::Number)
        return valueToText(v);
    QString f = numberFormat;
    if (f.isEmpty() || f.compare(QStringLiteral("General"), Qt::CaseInsensitive) == 0 || f == QStringLiteral("@"))
        return generalDisplay(v.number);
    // the first section of a format with sections
    if (const int semi = f.indexOf(u';'); semi >= 0) {
        if (v.number < 0 && f.indexOf(u';', semi + 1) != semi) {
            const QString neg = f.mid(semi + 1).section(u';', 0, 0);
            Value a = v;
            a.number = -v.number;
            return formatValue(a, neg);
        }
        f = f.left(semi);
    }
    if (isDateFormat(f))
        return dateText(v.number, f);
    const bool percent = f.contains(u'%');
    double d = percent ? v.number * 100 : v.number;
    // the numeric core: digits placeholders around an optional point
    int first = -1, last = -1;
    for (int i = 0; i < f.size(); ++i)
        if (f[i] == u'0' || f[i] == u'#' || f[i] == u'.' || f[i] == u',') {
            if (first < 0)
                first = i;
            last = i;
        }
    if (first < 0)
        return generalDisplay(v.number);
    const QString core = f.mid(first, last - first + 1);
    const QString prefix = f.left(first), suffix = f.mid(last + 1);
    const int point = core.indexOf(u'.');
    const int decimals = point < 0 ? 0 : static_cast<int>(core.size() - point - 1);
    const bool grouped = core.left(point < 0 ? core.size() : point).contains(u',');
    QString s = roundHalfAway(d, decimals);
    QString intPart = s, frac;
    if (const int p = s.indexOf(u'.'); p >= 0) {
        intPart = s.left(p);
        frac = s.mid(p + 1);
    }
    if (grouped)
        intPart = groupThousands(intPart);
    const QString intPattern = core.left(point < 0 ? core.size() : point);
    if (!intPattern.contains(u'0') && (intPart == QStringLiteral("0") || intPart == QStringLiteral("-0")))
        intPart = intPart.startsWith(u'-') ? QStringLiteral("-") : QString();
    auto clean = [](QString t) {
        t.remove(u'"');
        t.remove(u'\\');
        return t;
    };
    QString out = clean(prefix) + intPart + (frac.isEmpty() ? QString() : u',' + frac) + clean(suffix);
    return out;
}

} // namespace wb
