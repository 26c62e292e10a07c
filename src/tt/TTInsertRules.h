#pragma once

// The requirements window's insertion and reading of the drawing as plain functions: the
// points handed to the CAD wrapper, the offset of a first insertion, what a reading does to the
// composed list and which values the insertion fields take, the catalogue row a point read
// back belongs to, and how the rows count follows the line count once the list changed.

#include <QString>
#include <QStringList>
#include <QVector>
#include <array>

namespace velto::ttinsert {

// The points of the composed list (texts in list form) in drawing form: the break mark, then any
// CR LF, turned into the break tag. An empty list gives one empty point.
QStringList InsertPoints(const QStringList& listTexts, const QString& breakMark);

// The upper block's X offset for this insertion: while the drawing held no requirements when
// the window last read it, an offset of 0 becomes the first-insertion offset, on every sheet or,
// with the A4 option, only on a sheet whose format is exactly "A4".
double FirstInsertXOffset(double topRight, bool ttNotFound, bool firstXOffsetA4,
                          const QString& sheetFormat, double firstXOffset1);

// What a reading of the drawing does to the composed list.
enum class ReadFill {
    KeepAll,   // no drawing: the list and the insertion fields stay as they are
    Clear,     // a drawing without requirements: the list emptied, the fields 0
    TextsOnly, // as many items as points: only the texts change
    Rebuild,   // the list made again from the points, the fields from the reading
};
ReadFill DrawingReadFill(bool drawingActive, bool found, int listItems, int points);

// The insertion fields a reading fills: the total line count (the rows spinner's top end), the
// rows count and the texts of the offset boxes txtTopUp, txtTopRight, txtLeftUp, txtLeftRight.
struct RowsFields {
    int total = 0;
    int rows = 0;
    std::array<QString, 4> offsets;
};
RowsFields FieldsFromReading(long upperLines, long leftLines, double topRight, double topUp,
                             double leftRight, double leftUp);

// The first row of the catalogue cache (rows of id, text in stored form, group code) whose text
// the point in list form matches; -1 when none.
int CatalogueRowOf(const QString& listText, const QVector<QStringList>& catalogue);

// What the rows count does once the list's line count changed. Following, a rows count that
// kept every line above the title block (the left block's boxes hidden) keeps them all there;
// not following, a rows count of "0" takes every line and any other is checked again.
enum class RowsFollow {
    Nothing,
    ValueToLines, // the spinner's value, and so the box, becomes the line count
    TextToLines,  // the box's text becomes the line count
    Recheck,      // the box is checked against the new range
};
RowsFollow RowsCountFollow(bool follow, bool leftBlockHidden, const QString& rowsText);

} // namespace velto::ttinsert
