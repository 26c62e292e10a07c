#pragma once

// The decisions of the load dialog without its widgets: the columns of the executions list,
// the rows as plain values, the number and project index offered to a new row, the pick lists,
// the check that enables loading, the field edits, the count boxes, the base designation of a
// drawing's file name, the executions table built from the rows and their common litera. The
// dialog moves values between these functions and its controls; tests call them directly.

#include "platform/widgets/ListView.h"

#include <QString>
#include <QStringList>
#include <QVector>

namespace velto {
class ExecutionsTable;
}

namespace velto::load {

// The twelve columns of the list, in list order (0 is the row's own text).
enum Column : int {
    ColProj = 0,
    ColBase,
    ColVar,
    ColCode,
    ColPict,
    ColLite,
    ColMass,
    ColFn,
    ColPnum,
    ColDesc,
    ColSheet,
    ColView,
    ColumnCount
};

// A column of the list: key, caption, alignment and the field of the executions table it
// carries (-1: none, the file name is the last part of the path).
struct ColumnSpec {
    QString key;
    QString caption;
    wid::ColumnAlign align;
    int field;
};
const QVector<ColumnSpec>& Columns();

// One row of the list: its twelve columns and its tag, the assembly's full path.
struct Row {
    QString proj, base, var, code, pict, lite, mass, fn, pnum, desc, sheet, view;
    QString tag;

    QString column(int c) const;
    void setColumn(int c, const QString& text);
    bool operator==(const Row&) const = default;
};
using Rows = QVector<Row>;

// The colours the checks give a field and the check's "disable" colour.
inline constexpr long kRed = 0xFF;
inline constexpr long kBlack = 0;
inline constexpr long kWindowText = 0x80000008L;

// ---- Appending executions ---------------------------------------------------------------------

// The pick-list items one execution adds: its project index to the index list, its base
// designation and its part number (cut at the first blank, its execution suffix stripped) to
// the base list; an empty text or one the list holds (letter case ignored) is not added.
void AddPickItems(const ExecutionsTable& t, int e, QStringList& indexItems, QStringList& baseItems);

// The execution number and project index offered to a new row after the rows there are: a row
// with an empty number offers "01"; a row whose number is not below the offer by value offers
// its number + 1 ("10" after "09", "100" after "99" and "099", "1000" after "999"; a number of
// another length keeps the offer) and makes the offer the index too. Numbers are compared by
// value, so rows listed in text order ("100", "99") never offer a number twice.
void NextNumberAndCode(const Rows& rows, QString& nextNumber, QString& nextCode);

// The new row of execution e: its index and number from the table or from the offer.
Row NewRow(const ExecutionsTable& t, int e, const QString& nextNumber, const QString& nextCode);

// The notice of an already listed file (first row whose tag is the path, letter case ignored),
// or empty text when none lists it. The path is shortened from the first "/<project>" of that
// row; a path without it is shown whole.
QString DuplicateNotice(const Rows& rows, const QString& path);

// ---- Check and edits ----------------------------------------------------------------------------

struct LoadState {
    bool loadEnabled = false; // and its caption bold
    bool tableEnabled = false;
};
// The check of the rows. kRed disables loading outright; any other colour checks the rows: a
// row fails with an empty project, index, base designation or number, or when a later row has
// another project or base designation or the same index or number. Loading is enabled when
// no row fails, or for one row whatever it holds; never without rows. The table box needs two
// rows and loading enabled.
LoadState CheckListItems(const Rows& rows, long colour);

// What an edit field does with its text for the selected row (0-based; -1 none): the field's
// colour, whether the list is sorted by number, and whether the base field turns window text.
// With `write` the rows take the text (the base designation into every row, the others into
// the selected row when their check passes); without it (a row being shown) nothing is written
// and only the colours are decided. Index 0 project index, 1 base designation, 2 execution
// number, 3 figure.
struct FieldResult {
    long colour = kBlack;
    bool sortByNumber = false;
    bool baseWindowText = false;
    bool checked = false; // the rows exist and one is selected: the field's check ran
};
FieldResult EditField(Rows& rows, int selected, int index, const QString& text, bool write);
// True when the rows stand in the order the list's sort by number gives them (ascending by the
// number's text, letter case ignored, rows of equal text in their order): sorting them again
// would move none.
bool InNumberOrder(const Rows& rows);

// The path label of a shown row: "..." and the tag from the first "/<project>" on, the whole
// tag for an empty project; found is false (the label keeps its text) when the tag lacks it.
QString PathLabel(const Row& row, bool& found);
// The notice of a row whose project is not in its path.
QString MissingProjectNotice(const Row& row);

// A count box's text made whole: blanks and other characters than digits dropped, leading
// zeros dropped, at most three digits kept; an empty result is "1". The caret stays where it
// was (within the new text), after the "1" for an emptied box.
struct CountText {
    QString text;
    int caret = 0;
};
CountText DigitsOnly(const QString& text, int caret);

// The base designation of a drawing's file name: the name up to its first blank (else up to
// its last point), cut before its execution suffix (the last "—", else the last "-") when it
// ends in one ("*#-##", "*#-###", "*#-##.##").
QString DrawingBaseOboz(const QString& path);

// ---- Loading ------------------------------------------------------------------------------------

// The executions table of the rows, one execution a row in list order; fields 11 to 14 empty,
// the file name not copied. Without rows: one empty execution (the table's least).
ExecutionsTable GetArrayVar(const Rows& rows);
// The litera every execution has, or "—" when they differ.
QString CommonLitera(const ExecutionsTable& t);

} // namespace velto::load
