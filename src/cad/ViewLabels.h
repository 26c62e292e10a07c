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

} // namespace velto
