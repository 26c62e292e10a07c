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

// The height of the requirements' lettering, centimetres (3.5 mm).
inline constexpr double kTTTextHeight = 0.35;

// How wide a line of the requirements may stand from its block's anchor, centimetres: the
// column of the title block's width (185 mm) that both blocks have from their base places,
// kept a millimetre clear of the frame and the title block, less the farther of the two
// blocks' rightward offsets (millimetres), so that neither block runs past its column.
double TT_ColumnWidth(double upperRightMm, double leftRightMm);

// The drawing text with every line wider than the column continued on further lines: broken
// between words, each further line beginning with a no-break space and standing under the text
// of the line it continues (after the point's number or a sub-item's letter), not under its
// number. Widths are those the lettering takes on paper, in the drawing font at
// kTTTextHeight. A line that fits, and any text for a column of 0 or less, stays as it is.
QString TT_TextWrap(const QString& text, double column);

// Fits every point to the drawing's asterisk dimensions (points may change or become empty),
// numbers them, wraps the text to the column (centimetres; 0: no wrapping) and splits it after
// its first `rows` lines: those go into the upper text, the rest into the left text (rows 0:
// all to the left; no fewer lines than rows: all above), the text not given a part left as it
// was. False, both texts untouched, when nothing is left.
bool TT_PointSplitAtBr(QStringList& points, QString& upper, QString& left, int total, int a1c,
                       int a2c, int a3c, int a4c, int rows, double column = 0);

// The numbered drawing text wrapped to the column and split after its first `rows` lines, as
// TT_PointSplitAtBr splits it (its points fitted to the dimensions before); false, both texts
// untouched, for an empty text.
bool TT_TextSplit(const QString& numbered, int rows, double column, QString& upper, QString& left);

// The points of the upper and the left text read back: the texts joined, the lines a point was
// wrapped into joined again, the indentation of continuation lines removed, split where a numbered
// point starts and, for two or more points, each stripped of its number (a number of up to three
// digits with its dot); with `fix` each then fitted to the asterisk dimensions. A non-empty text is
// cross-checked against the dimensions. Empty texts give one empty point.
QStringList TT_PointsFromText(const QString& upper, const QString& left, bool fix, int total,
                              int a1c, int a2c, int a3c, int a4c);

} // namespace velto
