// The view-label texts the view renaming rewrites: with and without the sheet number, and the view
// label with its scale.

#include "cad/ViewLabels.h"

#include "platform/runtime/Like.h"
#include "platform/runtime/Text.h"

#include <QRegularExpression>
#include <QStringList>

namespace velto {

namespace {

// Rewrites label strings held as lines joined by a break tag, with the view's name and scale as
// tags inside them. Scale and sheet number are changed on the first line alone, and the other
// lines are joined back as they were. The name functions work as a pair: one puts the code in
// place of the name tag, the other restores the tag. Nothing is stored between calls.
const QString kLabelBreak = QStringLiteral("<Br/>");
const QString kNameTag = QStringLiteral("<DrawingViewName/>");
const QString kScaleTag = QStringLiteral("<DrawingViewScale/>");
// The scale as a label shows it: in brackets, without blanks inside them («А (1:2)»).
const QString kShownScale = QStringLiteral("(<DrawingViewScale/>)");

// A piece of a first line without the brackets that stood around the scale tag.
QString withoutScaleBrackets(QString piece)
{
    piece = rt::Trim(piece);
    // Only an opening bracket at the end and a closing one at the start go, so the piece ") (3)"
    // becomes "(3)" and keeps its own pair.
    while (piece.endsWith(QLatin1Char('(')))
        piece = rt::Trim(piece.chopped(1));
    while (piece.startsWith(QLatin1Char(')')))
        piece = rt::Trim(piece.mid(1));
    return piece;
}

} // namespace

QString ViewLabelAndViewScale(const QString& sLabel, const QString& sShowScaleIf,
                              double dBaseViewScale, double dParentViewScale, double dScale)
{
    const QString text = rt::Trim(sLabel);
    if (text.isEmpty()) return text;
    QStringList lines = text.split(kLabelBreak);
    QString first = rt::Trim(lines.first());
    // A label whose first line is blank comes back as given, outer blanks included.
    if (first.isEmpty()) return sLabel;
    // Any other selector compares with 0, so every nonzero scale is shown.
    const double compared = sShowScaleIf == QLatin1String("0")   ? dBaseViewScale
                            : sShowScaleIf == QLatin1String("1") ? dParentViewScale
                                                                 : 0.0;
    if (compared == dScale) {
        if (first.contains(kScaleTag)) {
            QStringList pieces = first.split(kScaleTag);
            for (QString& p : pieces)
                p = withoutScaleBrackets(p);
            first = pieces.join(QLatin1Char(' '));
        }
    } else if (first.contains(kScaleTag)) {
        // A scale shown before with blanks inside its brackets («В ( 1:1 )») loses them.
        static const QRegularExpression spaced(QStringLiteral("\\( *<DrawingViewScale/> *\\)"));
        first.replace(spaced, kShownScale);
    } else {
        const QString scale = kShownScale;
        if (first.contains(kNameTag)) {
            // The scale goes after the last name tag, ahead of whatever text followed it.
            QStringList pieces = first.split(kNameTag);
            pieces.last() = QLatin1Char(' ') + scale + pieces.last();
            first = pieces.join(kNameTag);
        } else {
            first = scale + first;
        }
    }
    lines.first() = first;
    return lines.join(kLabelBreak);
}

QString ViewLabelWithSheetNumber(const QString& sLabel, int nSheetNumber)
{
    const QString text = rt::Trim(sLabel);
    if (text.isEmpty()) return text;
    QStringList lines = text.split(kLabelBreak);
    const QString first = rt::Trim(lines.first());
    if (first.isEmpty()) return sLabel;
    // Removing the old number first keeps repeated calls from piling up: "А (3)" with sheet 5
    // gives "А (5)".
    lines.first() = rt::Trim(TextWithoutSheetNumber(first)) + QStringLiteral(" (") +
                    QString::number(nSheetNumber) + QLatin1Char(')');
    return lines.join(kLabelBreak);
}

QString TextWithoutSheetNumber(const QString& sLabel)
{
    QString compact = sLabel;
    compact.remove(QLatin1Char(' '));
    QString text = sLabel;
    // Matching ignores blanks, so "А ( 12 )" counts too, while the cut is made in the original
    // text at its last "(". The first digit must be 1 to 9, and a scale such as "(1:2)" does not
    // match.
    for (const char* pattern : {"*([1-9])", "*([1-9]#)", "*([1-9]##)", "*([1-9]###)"})
        if (rt::Like(compact, QString::fromLatin1(pattern))) {
            text = text.left(text.lastIndexOf(QLatin1Char('(')));
            break;
        }
    return rt::Trim(text);
}

QString ViewNameCode(const QString& viewName)
{
    const qsizetype bracket = viewName.indexOf(QLatin1Char('['));
    return bracket < 0 ? viewName : viewName.left(bracket).trimmed();
}

QString ViewLabelShowingCode(const QString& sLabel, const QString& viewName)
{
    if (!viewName.contains(QLatin1Char('['))) return sLabel;
    QString label = sLabel;
    return label.replace(kNameTag, ViewNameCode(viewName));
}

QString ViewLabelWithNameTag(const QString& sLabel, const QString& code)
{
    // An empty code would match at the start of any label.
    if (code.isEmpty() || sLabel.contains(kNameTag)) return sLabel;
    // Leading blanks are counted so that they can be put back before the tag.
    const qsizetype lead = sLabel.size() - rt::LTrim(sLabel).size();
    if (sLabel.mid(lead, code.size()) != code) return sLabel;
    const qsizetype after = lead + code.size();
    // The code must end here: "А" is not taken from a label that begins with "АБ".
    if (after < sLabel.size() && sLabel.at(after) != QLatin1Char(' ') &&
        sLabel.at(after) != QLatin1Char('(') && !sLabel.mid(after).startsWith(kLabelBreak))
        return sLabel;
    return sLabel.left(lead) + kNameTag + sLabel.mid(after);
}

} // namespace velto
