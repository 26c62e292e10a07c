#pragma once

// The texts of drawing-view labels as the view renaming rewrites them: lines joined by
// "<Br/>", the view's name as "<DrawingViewName/>" and its scale as "<DrawingViewScale/>".

#include <QString>

namespace velto {

// The label with the scale removed from its first line when the compared scale (the drawing's
// main scale for sShowScaleIf "0", the parent view's for "1", 0 otherwise) equals the view's
// scale, else shown after the name (in front of a line without the name tag).
QString ViewLabelAndViewScale(const QString& sLabel, const QString& sShowScaleIf,
                              double dBaseViewScale, double dParentViewScale, double dScale);
// The label with " (n)" after its first line, an earlier number replaced.
QString ViewLabelWithSheetNumber(const QString& sLabel, int nSheetNumber);
// The text without a trailing bracketed number of one to four digits, trimmed.
QString TextWithoutSheetNumber(const QString& sLabel);

// The label as the sheet shows it for a view whose name carries execution tags
// («А[Исп.=00][Лит.=О1]», kept for the specification): its name tags stand as the name's code
// («А»), so that the label shows the letter and not the tags. A name without tags leaves the
// label as it is.
QString ViewLabelShowingCode(const QString& sLabel, const QString& viewName);
// The label written by ViewLabelShowingCode with its name tag back: when the label holds no
// name tag and its first line begins with the code followed by its end, a blank or a bracket,
// that code is the name tag again. Any other label is left as it is.
QString ViewLabelWithNameTag(const QString& sLabel, const QString& code);
// The code of a view name: the text before its first "[", trimmed; the whole name without one.
QString ViewNameCode(const QString& viewName);

} // namespace velto
