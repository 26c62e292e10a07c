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

// Fits every point to the drawing's asterisk dimensions (points may change or become empty),
// numbers them and splits the text after its first `rows` lines: those go into the upper text,
// the rest into the left text (rows 0: all to the left; no fewer lines than rows: all above),
// the text not given a part left as it was. False, both texts untouched, when nothing is left.
bool TT_PointSplitAtBr(QStringList& points, QString& upper, QString& left, int total, int a1c,
                       int a2c, int a3c, int a4c, int rows);

// The points of the upper and the left text read back: the texts joined, the indentation of
// continuation lines removed, split where a numbered point starts and, for two or more points,
// each stripped of its number (a number of up to three digits with its dot); with `fix` each
// then fitted to the asterisk dimensions. A non-empty text is cross-checked against the
// dimensions. Empty texts give one empty point.
QStringList TT_PointsFromText(const QString& upper, const QString& left, bool fix, int total,
                              int a1c, int a2c, int a3c, int a4c);

} // namespace velto
