#include "cad/TechReqText.h"

#include "core/Context.h"
#include "core/Settings.h"

namespace velto {

namespace {

const QString kPointBlanks = QStringLiteral("   ");
const QString kHangingIndent = QStringLiteral("     ");
const QString kListBreak = QStringLiteral(" \u00B6 ");

// Blanks (and only blanks) removed at both ends.
QString trimBlanks(const QString& text)
{
    qsizetype from = 0, to = text.size();
    while (from < to && text[from] == QLatin1Char(' '))
        ++from;
    while (to > from && text[to - 1] == QLatin1Char(' '))
        --to;
    return text.mid(from, to - from);
}

} // namespace

QString TT_PointsRenumber(const QStringList& points, const QString& separator)
{
    const Settings& settings = *ctx().settings;
    const QString indent = settings.TTIndentedLine ? QString() : kHangingIndent;
    const QString dot = settings.TTPointsWithPoints ? QStringLiteral(".") : QString();
    const auto prepared = [&](QString point) {
        point.replace(kListBreak, separator);
        if (!separator.isEmpty()) point.replace(separator, separator + indent);
        return point;
    };

    QString result;
    if (points.size() == 1) {
        if (!points.front().isEmpty()) result = kPointBlanks + prepared(points.front());
    } else {
        int k = 0;
        QString held;
        for (qsizetype i = 0; i < points.size(); ++i) {
            if (points[i].isEmpty()) continue;
            ++k;
            const QString text = prepared(points[i]);
            if (k == 1) {
                held = kPointBlanks + text;
                result = held;
                continue;
            }
            if (k == 2)
                result = kPointBlanks + QStringLiteral("1") + dot + QLatin1Char(' ') +
                         trimBlanks(held) + separator;
            result += kPointBlanks + QString::number(k) + dot + QLatin1Char(' ') + text;
            if (i != points.size() - 1) result += separator;
        }
    }
    if (!separator.isEmpty() && result.endsWith(separator)) {
        result.chop(separator.size());
        result = trimBlanks(result);
    }
    // Sub-items "а) " to "я) " at the start of a line stand indented.
    if (separator.isEmpty()) return result;
    for (char16_t letter = u'а'; letter <= u'я'; ++letter) {
        const QString item = QString(QChar(letter)) + QStringLiteral(") ");
        result.replace(separator + item, separator + kHangingIndent + item);
    }
    return result;
}

int TT_LinesCount(const QString& text)
{
    if (text.isEmpty()) return 0;
    return int(trimBlanks(text).split(QStringLiteral("<Br/>")).size());
}

} // namespace velto
