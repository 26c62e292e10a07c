#pragma once

// The rules of the requirements window's two lists as plain functions: which catalogue points
// a group shows, where a catalogue point enters the composed list, the renumbering with the
// placeholder rows of referenced numbers, the moves, the selection after a deletion and the
// search in the catalogue list.

#include <QString>
#include <QStringList>
#include <QVector>
#include <vector>

namespace velto::ttlist {

// The longest catalogue point the window takes, in characters: the point box lays a text out
// at a cost that grows faster than its length (a point of a megabyte took minutes a click).
inline constexpr qsizetype kPointLimit = 65536;

// The catalogue rows {TT_ID, text, group code} without the points longer than kPointLimit,
// whose ids go to refused; and what the window says of those.
QVector<QStringList> WithoutOverlongPoints(const QVector<QStringList>& points,
                                           QStringList& refused);
QString OverlongPointsText(const QStringList& refused);
// What the window says when a point box's text longer than kPointLimit is to be stored.
QString OverlongPointBoxText();

// The tag of a placeholder row: greater than every group code.
inline constexpr char kPlaceholderTag[] = "99";

// One row of the composed list: its icon key, the number shown, the text in list form and
// the catalogue group code (the tag). A row without text is a placeholder.
struct Row {
    QString icon;
    QString number;
    QString text;
    QString tag;
    bool placeholder() const { return text.isEmpty(); }
};
using Rows = std::vector<Row>;

// The code of a group node's key ("_" removed), and whether a point of that code belongs to
// the group: its own code or a code below it; the root ("0") takes every point.
QString GroupCodeOfKey(const QString& key);
bool GroupShowsCode(const QString& groupCode, const QString& pointCode);

// The 1-based position a catalogue point of the group enters at: before the first row whose
// tag is greater (rows without a tag never stop the scan), else at the end.
int InsertPosition(const Rows& rows, const QString& group);
// The first row (1-based) holding the catalogue text (stored form) with its places filled
// in, 0 when none.
int DuplicateRow(const Rows& rows, const QString& catalogueText);

// Placeholders removed, the points numbered from 1 ("3." with points on, else "3"), each
// referenced number (ascending, up to the first 0) marked "п.3" / "п.3." on its row or, past
// the end, as a placeholder row appended. Returns the number of point rows.
int Renumber(Rows& rows, const std::vector<int>& refs, bool withPoints);
// The caption over the composed list for that number of points.
QString ListCaption(int points);
// The positions of the point rows, as the position list offers them.
QStringList MovePositions(const Rows& rows);

// Moves the point at position from (1-based) to position to, the rows between shifting by
// one. False (nothing moved) for a position 0 or outside the list, equal positions, or a
// placeholder at either end.
bool MovePoint(Rows& rows, int from, int to);
// The row to select after the row at position removed was taken out of the list (1-based):
// the row now there, or the one before when none or a placeholder stands there; 0 when the
// list holds no point.
int SelectionAfterDelete(const Rows& rows, int removed);

// Search in the catalogue list, letter case ignored. The number of occurrences over all
// texts (overlapping ones counted), the first row from fromRow (1-based) holding the text,
// with the 1-based position of the first occurrence, and the next occurrence in one text
// after a position.
int CountOccurrences(const QStringList& texts, const QString& find);
struct FindHit {
    int row = 0; // 0: not found
    int pos = 0;
};
FindHit FindFromRow(const QStringList& texts, const QString& find, int fromRow);
int NextOccurrence(const QString& text, const QString& find, int afterPos);
// Where a match at pos (1-based) of a list-form text starts in the point box, which shows
// three blanks and the text with each break mark as a line break that the box counts as
// lineBreakLength characters (0-based).
int PointBoxMatchStart(const QString& text, int pos, const QString& breakMark, int lineBreakLength);

// The point box shows its text after three blanks. What the user typed, with the caret at
// caret, framed that way: the text without its leading blanks, the box's text and where the
// caret stands in it, on the same character it stood before.
struct PointBoxText {
    QString point; // empty: nothing but blanks, the box is left as it is
    QString boxed;
    int caret = 0;
};
PointBoxText FramePointBox(const QString& typed, int caret);

} // namespace velto::ttlist
