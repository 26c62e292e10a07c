// Requirement points in their drawing form: split out of one text box text, counted in lines and
// renumbered.

#include "cad/TechReqText.h"

#include "cad/TechReqAsterisks.h"
#include "core/Context.h"
#include "core/Settings.h"
#include "platform/cadmodel/SheetRenderer.h"
#include "platform/runtime/Text.h"
#include "platform/system/Fonts.h"

#include <QRegularExpression>
#include <cmath>

namespace velto {

namespace {

const QString kPointBlanks = QStringLiteral("   ");
const QString kHangingIndent = QStringLiteral("     ");
const QString kListBreak = QStringLiteral(" \u00B6 ");
const QString kBreakTag = QStringLiteral("<Br/>");
// What begins a line a point was wrapped into: a blank the reading tells from the blanks of
// the point's own continuation lines.
const QChar kWrapMark(0x00A0);

// The title block's width, and the clearance a line keeps from the frame and the title block,
// centimetres.
constexpr double kTTColumn = 18.5;
constexpr double kTTColumnClearance = 0.1;

// Where the text of a line starts: after its blanks and, on the first line of a point, the
// point's number with its dot and blank; after a sub-item's letter, bracket and blank.
qsizetype textStart(const QString& line, bool pointStart)
{
    static const QRegularExpression number(QStringLiteral("\\d+\\.? "));
    static const QRegularExpression subItem(QStringLiteral("[а-я]\\) "));
    qsizetype at = 0;
    while (at < line.size() && line[at] == QLatin1Char(' '))
        ++at;
    if (pointStart || at == kPointBlanks.size()) {
        const auto m = number.match(line, at, QRegularExpression::NormalMatch,
                                    QRegularExpression::AnchorAtOffsetMatchOption);
        if (m.hasMatch()) at += m.capturedLength();
    }
    const auto m = subItem.match(line, at, QRegularExpression::NormalMatch,
                                 QRegularExpression::AnchorAtOffsetMatchOption);
    if (m.hasMatch()) at += m.capturedLength();
    return at;
}

} // namespace

double TT_ColumnWidth(double upperRightMm, double leftRightMm)
{
    return kTTColumn - kTTColumnClearance - std::max({0.0, upperRightMm, leftRightMm}) / 10.0;
}

QString TT_TextWrap(const QString& text, double column)
{
    if (column <= 0 || text.isEmpty()) return text;
    sys::RegisterDrawingFont();
    // The advance of the lettering as a box of the requirements' height runs it, in centimetres
    // (its em given in centimetres). A text measured once is known afterwards: the window wraps
    // the whole list again on every key typed into one point, and laying a line out in the font
    // costs far more than looking it up.
    const double em = kTTTextHeight * cadm::kEmPerTextHeight;
    const auto width = [&](const QString& line) {
        return sys::TextWidthPoints(line, sys::kDrawingFontFamily, em, false);
    };
    const double blank = width(QStringLiteral(" "));

    QStringList out;
    const QStringList lines = text.split(kBreakTag);
    for (qsizetype i = 0; i < lines.size(); ++i) {
        QString line = lines[i];
        // A line of the point's own that begins with the mark would read as a wrapped one.
        if (line.startsWith(kWrapMark)) line[0] = QLatin1Char(' ');
        if (width(line) <= column) {
            out << line;
            continue;
        }
        const qsizetype start = textStart(line, i == 0);
        const QString prefix = line.left(start);
        // The mark and blanks as wide as the prefix, so that the text stands under the text.
        const int blanks = blank > 0 ? std::max(1, int(std::lround(width(prefix) / blank))) : 1;
        const QString indent = QString(kWrapMark) + QString(blanks - 1, QLatin1Char(' '));
        const QStringList words = line.mid(start).split(QLatin1Char(' '), Qt::SkipEmptyParts);
        QString current = prefix;
        bool empty = true; // no word on the current line yet
        for (const QString& word : words) {
            if (empty) {
                current += word;
                empty = false;
                continue;
            }
            const QString longer = current + QLatin1Char(' ') + word;
            if (width(longer) <= column) {
                current = longer;
            } else {
                out << current;
                current = indent + word;
            }
        }
        out << current;
    }
    return out.join(kBreakTag);
}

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
                       int a2c, int a3c, int a4c, int rows, double column)
{
    for (QString& point : points)
        point = TT_PointAsterisksCheck(point, total, a1c, a2c, a3c, a4c);
    return TT_TextSplit(TT_PointsRenumber(points, kBreakTag), rows, column, upper, left);
}

bool TT_TextSplit(const QString& numbered, int rows, double column, QString& upper, QString& left)
{
    const QString text = TT_TextWrap(numbered, column);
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
    // The lines a point was wrapped into are one line of it again.
    static const QRegularExpression wrapped(QStringLiteral("<Br/>\u00A0 *"));
    text.replace(wrapped, QStringLiteral(" "));
    text.replace(kBreakTag + kHangingIndent + kHangingIndent, kBreakTag);
    text = rt::Trim(text);
    text.replace(kBreakTag + kHangingIndent, kBreakTag);
    text = rt::Trim(text);

    QStringList pieces = text.split(kBreakTag + kPointBlanks);
    int asked = 0; // the groups whose points the fixes asked about
    if (pieces.size() >= 2) {
        for (QString& piece : pieces) {
            // A number of up to three digits and its dot stand before the first blank; a piece
            // without a blank (edited by hand) stays as it is.
            const qsizetype blank = piece.indexOf(QLatin1Char(' '));
            if (blank >= 0 && blank <= 3) piece = rt::Trim(piece.mid(blank));
            if (!fix) continue;
            if (TT_PointAsksAboutDimensions(piece, total, a1c, a2c, a3c, a4c))
                asked |= 1 << TT_PointAsteriskGroup(piece);
            piece = TT_PointAsterisksCheck(piece, total, a1c, a2c, a3c, a4c);
        }
    }
    // A point asked about is not told of again: one question for it.
    TT_AsterisksCrossCheck(pieces, a1c, a2c, a3c, a4c, asked);
    return pieces;
}

} // namespace velto
