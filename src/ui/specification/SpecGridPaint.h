#pragma once

#include "platform/widgets/TextMeasure.h"
#include "specification/SpecTables.h"

#include <QColor>
#include <QFont>
#include <QString>

namespace wid {
class GridModel;
}

namespace velto {

class ExecutionsTable;

// The specification grids show their tables column for column (SpecTables.h): the form-A grid
// sheet array A, keeping the block number of each item row, hidden, in the column the layout
// leaves empty; the form-B grid rows table B up to its note, its quantity columns holding the
// executions of one block at a time.
inline constexpr int GridAColBlock = SheetColSpare;

// The colours of the specification grids.
namespace SpecGridColours {
QColor windowText();
inline QColor blue()
{
    return QColor(0, 0, 255);
}
inline QColor red()
{
    return QColor(255, 0, 0);
}
inline QColor lightGrey()
{
    return QColor(192, 192, 192);
}
inline QColor white()
{
    return QColor(255, 255, 255);
}
} // namespace SpecGridColours

// What the painting of a grid measures with: the grid's font and the measure of texts in it.
struct SpecGridMeasure {
    QFont font;
    wid::TextMeasure measure;
    // A text fits a column when at least 65 twips of the column's width stay free.
    bool fits(const wid::GridModel& grid, int col, const QString& text) const;
};

// The designation of execution e: its base designation and, unless its number names the basic
// execution, "-" and the number.
QString SpecExecutionDesignation(const ExecutionsTable& executions, int e);

// Where a painting of the rows stopped.
struct SpecRowsPainted {
    int lastRow = 0;    // the last table row handled: the grid row the notes follow
    int notesStart = 0; // the first table row whose designation holds "Примечани" (0: none)
};

// Paints the sheet array A (row 0 the captions) into the form-A grid, one grid row a table
// row, from a grid emptied to 36 rows: formats shown once per base, section, wiring and
// execution headings, the variable data of the executions, item rows with their colours and
// sizes, the standard-item group headings. Rows are inserted only past row 33, so two rows
// always stay below the row being painted; ten rows in a row without name and note end the
// painting and take the last two grid rows away.
SpecRowsPainted PaintSpecFormA(wid::GridModel& grid, const SpecTextTable& a,
                               const ExecutionsTable& executions, const SpecGridMeasure& m);

// Paints the rows table B (rows 0 to 5 its header) into the form-B grid in blocks of ten
// executions, each block under the one before with its own execution header (numbers, "-" for
// the basic one, literas, project indexes when `viewCodes`) and a full copy of the rows; the
// quantity columns 5 to 14 take the executions of their block. `headerText` is the text colour
// of the execution caption of later blocks. The project-index pictures are the window's.
SpecRowsPainted PaintSpecFormB(wid::GridModel& grid, const SpecTextTable& b,
                               const ExecutionsTable& executions, bool viewCodes,
                               const QColor& headerText, const SpecGridMeasure& m);

// Paints the notes of a rows table (A or B; their text in column 3 from row `noteStart` to
// the first empty one) below the painted rows: the grid row counter `lastRow` first moves by
// `emptyRowsBefore` - 9, as the painting stopped on the tenth empty row, so that many empty
// rows stand before the first note line; each line spans columns 3 and 4, is left-aligned and
// blue when it leaves less than 65 twips of their width free. Rows are inserted past row 33.
// `lastRow` ends past the notes.
void PaintSpecNotes(wid::GridModel& grid, const SpecTextTable& table, int noteStart,
                    int emptyRowsBefore, int& lastRow, const SpecGridMeasure& m);

} // namespace velto
