#pragma once

// Technical-requirement points in their drawing form: one text box text in which the points are
// numbered and joined by the break tag, continuation lines indented by blanks.

#include <QString>
#include <QStringList>

namespace velto {

// The numbered drawing text of the points (empty points skipped and not counted): a single
// non-empty point stands unnumbered after three blanks; the number carries a dot with
// `TTPointsWithPoints`; continuation lines (" ¶ " or the separator inside a point) are indented
// by five blanks unless `TTIndentedLine` is on, when only lowercase sub-items ("а) ") are.
QString TT_PointsRenumber(const QStringList& points, const QString& separator);

// The number of lines of a drawing text: 0 for an empty text, else its pieces between "<Br/>"
// once the blanks at both ends are gone.
int TT_LinesCount(const QString& text);

} // namespace velto
