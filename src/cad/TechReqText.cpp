// Requirement points in their drawing form: split out of one text box text, counted in lines and
// renumbered.

#include "cad/TechReqText.h"

#include "cad/TechReqAsterisks.h"
#include "core/Context.h"
#include "core/Settings.h"
#include "platform/runtime/Text.h"

namespace velto {

namespace {

const QString kPointBlanks = QStringLiteral("   ");
const QString kHangingIndent = QStringLiteral("     ");
const QString kListBreak = QStringLiteral(" \u00B6 ");
const QString kBreakTag = QStringLiteral("<Br/>");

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
                         rt::Trim(held) + separator;
            result += kPointBlanks + QString::number(k) + dot + QLatin1Char(' ') + text;
            if (i != points.size() - 1) result += separator;
        }
    }
    if (!separator.isEmpty() && result.endsWith(separator)) {
        result.chop(separator.size());
        result = rt::Trim(result);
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
    return int(rt::Trim(text).split(kBreakTag).size());
}

bool TT_PointSplitAtBr(QStringList& points, QString& upper, QString& left, int total, int a1c,
                       int a2c, int a3c, int a4c, int rows)
{
    for (QString& point : points)
        point = TT_PointAsterisksCheck(point, total, a1c, a2c, a3c, a4c);
    const QString text = TT_PointsRenumber(points, kBreakTag);
    if (text.isEmpty()) return false;
    const int lines = TT_LinesCount(text);
    if (rows <= 0) {
        left = text;
    } else if (rows < lines) {
        qsizetype at = -1;
        for (int n = 0; n < rows; ++n)
            at = text.indexOf(kBreakTag, at + 1);
        upper = rt::RTrim(text.left(at));
        left = rt::RTrim(text.mid(at + kBreakTag.size()));
    } else {
        upper = text;
    }
    return true;
}

QStringList TT_PointsFromText(const QString& upper, const QString& left, bool fix, int total,
                              int a1c, int a2c, int a3c, int a4c)
{
    QString text = upper.isEmpty() ? left : left.isEmpty() ? upper : upper + kBreakTag + left;
    if (text.isEmpty()) return QStringList{QString()};
    text.replace(kBreakTag + kHangingIndent + kHangingIndent, kBreakTag);
    text = rt::Trim(text);
    text.replace(kBreakTag + kHangingIndent, kBreakTag);
    text = rt::Trim(text);

    QStringList pieces = text.split(kBreakTag + kPointBlanks);
    if (pieces.size() >= 2) {
        for (QString& piece : pieces) {
            // A number of up to three digits and its dot stand before the first blank; a piece
            // without a blank (edited by hand) stays as it is.
            const qsizetype blank = piece.indexOf(QLatin1Char(' '));
            if (blank >= 0 && blank <= 3) piece = rt::Trim(piece.mid(blank));
            if (fix) piece = TT_PointAsterisksCheck(piece, total, a1c, a2c, a3c, a4c);
        }
    }
    TT_AsterisksCrossCheck(pieces, a1c, a2c, a3c, a4c);
    return pieces;
}

} // namespace velto
