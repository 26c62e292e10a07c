// Number texts with the decimal comma, whatever the machine's locale: the conversions CDbl, CInt,
// CLng, CSng, CStr, the roundings and Format.

#include "platform/runtime/Numbers.h"

#include "platform/runtime/Dates.h"
#include "platform/runtime/Error.h"

#include <QLocale>
#include <cmath>
#include <limits>

namespace rt {

namespace {

const QChar kComma = QLatin1Char(',');

[[noreturn]] void typeMismatch()
{
    throw Error(QStringLiteral("Type mismatch"), 13);
}
[[noreturn]] void overflow()
{
    throw Error(QStringLiteral("Overflow"), 6);
}

// Significant decimal digits (no trailing zeros, at least one) and the exponent of the first
// digit: abs = d1.d2d3... × 10^exp.
struct Digits {
    QString digits;
    int exp = 0;
};

Digits significant(double abs, int precision)
{
    const QString e = QString::number(abs, 'e', precision - 1);
    const qsizetype at = e.indexOf(QLatin1Char('e'));
    Digits d;
    d.digits = e.left(at);
    d.digits.remove(QLatin1Char('.'));
    d.exp = e.mid(at + 1).toInt();
    while (d.digits.size() > 1 && d.digits.endsWith(QLatin1Char('0')))
        d.digits.chop(1);
    return d;
}

bool allZero(QStringView s)
{
    for (QChar c : s)
        if (c != QLatin1Char('0')) return false;
    return true;
}

// Decimal text of round(abs × 10^k) taken from the 15-digit decimal form of abs, so that
// 0.125 and 1.005 round as their decimal texts read.
QString scaledRounded(double abs, int k, bool halfEven)
{
    if (abs == 0) return QStringLiteral("0");
    const Digits d = significant(abs, 15);
    const int keep = d.exp + k + 1;
    if (keep < 0) return QStringLiteral("0");
    if (keep >= d.digits.size()) {
        return d.digits + QString(keep - d.digits.size(), QLatin1Char('0'));
    }
    QString n = d.digits.left(keep);
    const QChar next = d.digits[keep];
    const bool restZero = allZero(QStringView(d.digits).mid(keep + 1));
    bool up;
    if (next > QLatin1Char('5'))
        up = true;
    else if (next < QLatin1Char('5'))
        up = false;
    else if (!restZero || !halfEven)
        up = true;
    else
        up = !n.isEmpty() && (n.back().digitValue() % 2 == 1);
    if (up) {
        qsizetype i = n.size() - 1;
        while (i >= 0 && n[i] == QLatin1Char('9'))
            n[i--] = QLatin1Char('0');
        if (i < 0)
            n.prepend(QLatin1Char('1'));
        else
            n[i] = QChar(n[i].unicode() + 1);
    }
    while (n.size() > 1 && n.startsWith(QLatin1Char('0')))
        n.remove(0, 1);
    return n.isEmpty() ? QStringLiteral("0") : n;
}

double fromScaled(const QString& n, int k, bool negative)
{
    const double v = QLocale::c().toDouble(n + QStringLiteral("e") + QString::number(-k));
    return negative ? -v : v;
}

QString exponentText(const Digits& d)
{
    QString m = d.digits.left(1);
    if (d.digits.size() > 1) m += kComma + d.digits.mid(1);
    const int e = d.exp;
    return m + QStringLiteral("E") + (e < 0 ? QLatin1Char('-') : QLatin1Char('+')) +
           QStringLiteral("%1").arg(std::abs(e), 2, 10, QLatin1Char('0'));
}

QString runtimeText(double v, int precision)
{
    if (std::isnan(v)) return QStringLiteral("NaN");
    if (std::isinf(v)) return v < 0 ? QStringLiteral("-Inf") : QStringLiteral("Inf");
    if (v == 0) return QStringLiteral("0");
    const bool negative = v < 0;
    const Digits d = significant(std::fabs(v), precision);
    const int n = int(d.digits.size());
    QString out;
    const bool exponent =
        d.exp >= precision || d.exp < -6 || (d.exp < 0 && (-d.exp - 1 + n) > precision);
    if (exponent) {
        out = exponentText(d);
    } else if (d.exp < 0) {
        out = QStringLiteral("0") + kComma + QString(-d.exp - 1, QLatin1Char('0')) + d.digits;
    } else if (n <= d.exp + 1) {
        out = d.digits + QString(d.exp + 1 - n, QLatin1Char('0'));
    } else {
        out = d.digits.left(d.exp + 1) + kComma + d.digits.mid(d.exp + 1);
    }
    return negative ? QLatin1Char('-') + out : out;
}

// Reads a whole text as a number: blanks (and tabs, line breaks) around it are allowed.
bool parseNumber(const QString& s, double& value)
{
    QString t = s;
    // Blanks, tabs and line breaks around the number are allowed.
    qsizetype a = 0, b = t.size();
    auto isSpace = [](QChar c) {
        return c == QLatin1Char(' ') || c == QLatin1Char('\t') || c == QLatin1Char('\r') ||
               c == QLatin1Char('\n') || c == QChar(0xA0);
    };
    while (a < b && isSpace(t[a]))
        ++a;
    while (b > a && isSpace(t[b - 1]))
        --b;
    t = t.mid(a, b - a);
    if (t.isEmpty()) return false;
    QString c;
    qsizetype i = 0;
    if (t[i] == QLatin1Char('+') || t[i] == QLatin1Char('-')) c += t[i++];
    int intDigits = 0, fracDigits = 0;
    while (i < t.size() && t[i] >= QLatin1Char('0') && t[i] <= QLatin1Char('9')) {
        c += t[i++];
        ++intDigits;
    }
    if (i < t.size() && (t[i] == QLatin1Char(',') || t[i] == QLatin1Char('.'))) {
        c += QLatin1Char('.');
        ++i;
        while (i < t.size() && t[i] >= QLatin1Char('0') && t[i] <= QLatin1Char('9')) {
            c += t[i++];
            ++fracDigits;
        }
    }
    if (intDigits + fracDigits == 0) return false;
    if (i < t.size() && (t[i] == QLatin1Char('e') || t[i] == QLatin1Char('E'))) {
        c += QLatin1Char('e');
        ++i;
        if (i < t.size() && (t[i] == QLatin1Char('+') || t[i] == QLatin1Char('-'))) c += t[i++];
        int expDigits = 0;
        while (i < t.size() && t[i] >= QLatin1Char('0') && t[i] <= QLatin1Char('9')) {
            c += t[i++];
            ++expDigits;
        }
        if (expDigits == 0) return false;
    }
    if (i != t.size()) return false;
    bool ok = false;
    const double v = QLocale::c().toDouble(c, &ok);
    if (!ok || !std::isfinite(v)) return false;
    value = v;
    return true;
}

} // namespace

double Val(const QString& s)
{
    QString c;
    bool sign = false, point = false, exp = false, expSign = false, digits = false,
         expDigits = false;
    for (QChar ch : s) {
        if (ch == QLatin1Char(' ') || ch == QLatin1Char('\t') || ch == QLatin1Char('\n')) continue;
        if (ch >= QLatin1Char('0') && ch <= QLatin1Char('9')) {
            c += ch;
            if (exp)
                expDigits = true;
            else
                digits = true;
            sign = true;
            if (exp) expSign = true;
            continue;
        }
        if ((ch == QLatin1Char('+') || ch == QLatin1Char('-'))) {
            if (!exp && !sign && c.isEmpty()) {
                c += ch;
                sign = true;
                continue;
            }
            if (exp && !expSign) {
                c += ch;
                expSign = true;
                continue;
            }
            break;
        }
        if ((ch == QLatin1Char(',') || ch == QLatin1Char('.')) && !point && !exp) {
            c += QLatin1Char('.');
            point = true;
            sign = true;
            continue;
        }
        if ((ch == QLatin1Char('e') || ch == QLatin1Char('E') || ch == QLatin1Char('d') ||
             ch == QLatin1Char('D')) &&
            digits && !exp) {
            c += QLatin1Char('e');
            exp = true;
            continue;
        }
        break;
    }
    if (!digits) return 0;
    if (exp && !expDigits) {
        // "1e" or "1e-": the exponent part reads as nothing.
        const qsizetype at = c.indexOf(QLatin1Char('e'));
        c.truncate(at);
    }
    bool ok = false;
    const double v = QLocale::c().toDouble(c, &ok);
    if (!ok) {
        if (!std::isfinite(v) || v != 0) overflow();
        return 0;
    }
    return v;
}

bool IsNumeric(const QString& s)
{
    double v;
    return parseNumber(s, v);
}

bool TryCDbl(const QString& s, double& value)
{
    return parseNumber(s, value);
}

double CDbl(const QString& s)
{
    double v = 0;
    if (!parseNumber(s, v)) typeMismatch();
    return v;
}

QString CStr(double v)
{
    return runtimeText(v, 15);
}
QString CStr(long long v)
{
    return QString::number(v);
}

float CSng(double v)
{
    if (std::isfinite(v) && std::fabs(v) > double(std::numeric_limits<float>::max())) overflow();
    return static_cast<float>(v);
}

float CSng(const QString& s)
{
    return CSng(CDbl(s));
}

QString CStrSingle(float v)
{
    return runtimeText(double(v), 7);
}

namespace {
long long wholeEven(double v, double lo, double hi)
{
    if (!std::isfinite(v)) overflow();
    const double r = std::nearbyint(v); // the default rounding mode takes halves to even
    if (r < lo || r > hi) overflow();
    return static_cast<long long>(r);
}
} // namespace

int CInt(double v)
{
    return int(wholeEven(v, -32768.0, 32767.0));
}
int CInt(const QString& s)
{
    return CInt(CDbl(s));
}
int CLng(double v)
{
    return int(wholeEven(v, -2147483648.0, 2147483647.0));
}
int CLng(const QString& s)
{
    return CLng(CDbl(s));
}

std::optional<int> PlainWholeNumber(QStringView s)
{
    if (s.isEmpty() || s.size() > 9) return std::nullopt;
    int value = 0;
    for (QChar c : s) {
        if (c < u'0' || c > u'9') return std::nullopt;
        value = value * 10 + (c.unicode() - u'0');
    }
    return value;
}

double Round(double v, int digits)
{
    if (!std::isfinite(v) || v == 0) return v;
    if (digits < 0) throw Error(QStringLiteral("Invalid procedure call or argument"), 5);
    return fromScaled(scaledRounded(std::fabs(v), digits, true), digits, v < 0);
}

double RoundHalfUp(double v, int digits)
{
    if (!std::isfinite(v) || v == 0) return v;
    if (digits < 0) throw Error(QStringLiteral("Invalid procedure call or argument"), 5);
    return fromScaled(scaledRounded(std::fabs(v), digits, false), digits, v < 0);
}

double Int(double v)
{
    return std::floor(v);
}
double Fix(double v)
{
    return std::trunc(v);
}

namespace {

struct Section {
    QString prefix, suffix; // literal texts around the number
    int intZeros = 0;       // "0" placeholders before the point
    int intHashes = 0;
    int fracZeros = 0;  // "0" placeholders after the point (must show)
    int fracDigits = 0; // all placeholders after the point
    bool point = false;
    bool group = false;
    bool percent = false;
    bool hasNumber = false;
};

Section parseSection(const QString& p)
{
    Section s;
    bool inNumber = false, afterNumber = false;
    for (qsizetype i = 0; i < p.size(); ++i) {
        const QChar c = p[i];
        QString literal;
        if (c == QLatin1Char('"')) {
            const qsizetype end = p.indexOf(QLatin1Char('"'), i + 1);
            literal = p.mid(i + 1, (end < 0 ? p.size() : end) - i - 1);
            i = end < 0 ? p.size() : end;
        } else if (c == QLatin1Char('\\') && i + 1 < p.size()) {
            literal = p[++i];
        } else if (!afterNumber && (c == QLatin1Char('0') || c == QLatin1Char('#') ||
                                    c == QLatin1Char('.') || (c == QLatin1Char(',') && inNumber))) {
            inNumber = true;
            s.hasNumber = true;
            if (c == QLatin1Char('.')) {
                s.point = true;
            } else if (c == QLatin1Char(',')) {
                if (!s.point) s.group = true;
            } else if (s.point) {
                ++s.fracDigits;
                if (c == QLatin1Char('0')) s.fracZeros = s.fracDigits;
            } else if (c == QLatin1Char('0')) {
                ++s.intZeros;
            } else {
                ++s.intHashes;
            }
            continue;
        } else {
            if (c == QLatin1Char('%')) s.percent = true;
            literal = c;
        }
        if (inNumber) {
            afterNumber = true;
            inNumber = false;
        }
        (afterNumber ? s.suffix : s.prefix) += literal;
    }
    return s;
}

QString formatSection(double abs, const Section& s, bool withSign)
{
    if (!s.hasNumber) return s.prefix + s.suffix;
    const double value = s.percent ? abs * 100 : abs;
    const QString n = scaledRounded(value, s.fracDigits, false);
    const int k = s.fracDigits;
    QString intPart = n.size() > k ? n.left(n.size() - k) : QString();
    QString frac = n.size() > k ? n.mid(n.size() - k) : QString(k - n.size(), QLatin1Char('0')) + n;
    if (intPart == QLatin1String("0")) intPart.clear();
    if (intPart.size() < s.intZeros)
        intPart.prepend(QString(s.intZeros - intPart.size(), QLatin1Char('0')));
    if (s.group && intPart.size() > 3) {
        QString g;
        for (qsizetype i = 0; i < intPart.size(); ++i) {
            if (i > 0 && (intPart.size() - i) % 3 == 0) g += QChar(0xA0);
            g += intPart[i];
        }
        intPart = g;
    }
    // Optional fraction digits that are zero are not shown.
    while (frac.size() > s.fracZeros && frac.endsWith(QLatin1Char('0')))
        frac.chop(1);
    QString out = intPart;
    if (s.point) out += kComma + frac;
    const bool zero = allZero(n);
    if (withSign && !zero) out.prepend(QLatin1Char('-'));
    return s.prefix + out + s.suffix;
}

} // namespace

QString Format(double v, const QString& pattern)
{
    if (pattern.isEmpty()) return CStr(v);
    const QStringList sections = pattern.split(QLatin1Char(';'));
    const Section pos = parseSection(sections[0]);
    if (v < 0 && sections.size() > 1 && !sections[1].isEmpty())
        return formatSection(-v, parseSection(sections[1]), false);
    if (v == 0 && sections.size() > 2 && !sections[2].isEmpty())
        return formatSection(0, parseSection(sections[2]), false);
    return formatSection(std::fabs(v), pos, v < 0);
}

QString Format(const QString& value, const QString& pattern)
{
    if (IsDatePattern(pattern)) {
        QDateTime dt;
        if (TryCDate(value, dt)) return FormatDate(dt, pattern);
        return value;
    }
    double v;
    if (parseNumber(value, v)) return Format(v, pattern);
    return value;
}

} // namespace rt
