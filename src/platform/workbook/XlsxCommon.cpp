// The names and value mappings shared by the xlsx reader and writer: borders, alignments,
// rotations, column widths and escaped texts.

#include "platform/workbook/XlsxCommon.h"

#include <cmath>

#include <QRegularExpression>

namespace wb::ooxml {

QString borderStyleName(const Border& b)
{
    const bool heavy = b.weight == xl::Medium || b.weight == xl::Thick;
    switch (b.lineStyle) {
    case xl::Continuous:
        switch (b.weight) {
        case xl::Hairline:
            return QStringLiteral("hair");
        case xl::Medium:
            return QStringLiteral("medium");
        case xl::Thick:
            return QStringLiteral("thick");
        default:
            return QStringLiteral("thin");
        }
    case xl::Dash:
        return heavy ? QStringLiteral("mediumDashed") : QStringLiteral("dashed");
    case xl::DashDot:
        return heavy ? QStringLiteral("mediumDashDot") : QStringLiteral("dashDot");
    case xl::DashDotDot:
        return heavy ? QStringLiteral("mediumDashDotDot") : QStringLiteral("dashDotDot");
    case xl::Dot:
        return QStringLiteral("dotted");
    case xl::Double:
        return QStringLiteral("double");
    case xl::SlantDashDot:
        return QStringLiteral("slantDashDot");
    default:
        return {};
    }
}

void borderFromStyleName(const QString& n, Border& b)
{
    struct M {
        const char* name;
        int style;
        int weight;
    };
    static const M map[] = {{"hair", xl::Continuous, xl::Hairline},
                            {"thin", xl::Continuous, xl::Thin},
                            {"medium", xl::Continuous, xl::Medium},
                            {"thick", xl::Continuous, xl::Thick},
                            {"dashed", xl::Dash, xl::Thin},
                            {"mediumDashed", xl::Dash, xl::Medium},
                            {"dashDot", xl::DashDot, xl::Thin},
                            {"mediumDashDot", xl::DashDot, xl::Medium},
                            {"dashDotDot", xl::DashDotDot, xl::Thin},
                            {"mediumDashDotDot", xl::DashDotDot, xl::Medium},
                            {"dotted", xl::Dot, xl::Thin},
                            {"double", xl::Double, xl::Thick},
                            {"slantDashDot", xl::SlantDashDot, xl::Medium}};
    for (const M& m : map)
        if (n == QLatin1String(m.name)) {
            b.lineStyle = m.style;
            b.weight = m.weight;
            return;
        }
    b.lineStyle = xl::None;
    b.weight = xl::Thin;
}

QString horizontalName(int h)
{
    switch (h) {
    case xl::Left:
        return QStringLiteral("left");
    case xl::Center:
        return QStringLiteral("center");
    case xl::Right:
        return QStringLiteral("right");
    case xl::Justify:
        return QStringLiteral("justify");
    case xl::Distributed:
        return QStringLiteral("distributed");
    case xl::Fill:
        return QStringLiteral("fill");
    case xl::CenterAcrossSelection:
        return QStringLiteral("centerContinuous");
    default:
        return {};
    }
}

int horizontalFromName(const QString& n)
{
    if (n == QLatin1String("left")) return xl::Left;
    if (n == QLatin1String("center")) return xl::Center;
    if (n == QLatin1String("right")) return xl::Right;
    if (n == QLatin1String("justify")) return xl::Justify;
    if (n == QLatin1String("distributed")) return xl::Distributed;
    if (n == QLatin1String("fill")) return xl::Fill;
    if (n == QLatin1String("centerContinuous")) return xl::CenterAcrossSelection;
    return xl::General;
}

QString verticalName(int v)
{
    switch (v) {
    case xl::Top:
        return QStringLiteral("top");
    case xl::Center:
        return QStringLiteral("center");
    case xl::Justify:
        return QStringLiteral("justify");
    case xl::Distributed:
        return QStringLiteral("distributed");
    default:
        return {};
    }
}

int verticalFromName(const QString& n)
{
    if (n == QLatin1String("top")) return xl::Top;
    if (n == QLatin1String("center")) return xl::Center;
    if (n == QLatin1String("justify")) return xl::Justify;
    if (n == QLatin1String("distributed")) return xl::Distributed;
    return xl::Bottom;
}

int rotationToXml(int degrees)
{
    return degrees >= 0 ? degrees : 90 - degrees;
}
// 0..90 up, 91..180 down; 255 (letters stacked) and anything else is horizontal text.
int rotationFromXml(int rot)
{
    if (rot >= 0 && rot <= 90) return rot;
    if (rot > 90 && rot <= 180) return 90 - rot;
    return 0;
}

QString escapeText(const QString& s)
{
    bool plain = true;
    for (QChar c : s)
        if ((c.unicode() < 0x20 && c != u'\t' && c != u'\n') || c == u'_' ||
            c.unicode() == 0xFFFE || c.unicode() == 0xFFFF) {
            plain = false;
            break;
        }
    if (plain) return s;
    static const QRegularExpression escLike(QStringLiteral("^_x[0-9A-Fa-f]{4}_"));
    QString out;
    for (qsizetype i = 0; i < s.size(); ++i) {
        const QChar c = s[i];
        if ((c.unicode() < 0x20 && c != u'\t' && c != u'\n') || c.unicode() == 0xFFFE ||
            c.unicode() == 0xFFFF)
            out += QStringLiteral("_x%1_")
                       .arg(c.unicode(), 4, 16, QLatin1Char('0'))
                       .toUpper()
                       .replace(QStringLiteral("_X"), QStringLiteral("_x"));
        else if (c == u'_' && escLike.match(s.mid(i, 7)).hasMatch())
            out += QStringLiteral("_x005F_");
        else
            out += c;
    }
    return out;
}

QString unescapeText(const QString& s)
{
    if (!s.contains(QStringLiteral("_x"))) return s;
    static const QRegularExpression esc(QStringLiteral("_x([0-9A-Fa-f]{4})_"));
    QString out;
    qsizetype last = 0;
    auto it = esc.globalMatch(s);
    while (it.hasNext()) {
        const auto m = it.next();
        out += s.mid(last, m.capturedStart() - last);
        out += QChar(static_cast<char16_t>(m.captured(1).toUInt(nullptr, 16)));
        last = m.capturedEnd();
    }
    out += s.mid(last);
    return out;
}

// A column of one character or more is its characters and the five pixels of cell padding
// (5/7 of a character); a narrower one, as the application sizes it, is twelve pixels a
// character, padding included, so that a column narrower than the padding alone can be laid.
double columnWidthToXml(double width)
{
    if (width <= 0) return 0;
    return width < 1 ? width * 12.0 / 7.0 : width + 5.0 / 7.0;
}

double columnWidthFromXml(double width)
{
    if (width <= 0) return 0;
    // to hundredths of a character, as the application gives widths: writers keep the package
    // width to 1/256 or 1/100 of a character
    if (width < 12.0 / 7.0) return std::round(width * 7.0 / 12.0 * 100) / 100;
    return std::round((width - 5.0 / 7.0) * 100) / 100;
}

} // namespace wb::ooxml
