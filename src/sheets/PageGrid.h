#pragma once

// The page grid of a formed document, laid from its forms in millimetres. A form is a row of
// columns, each of its width in millimetres: a document's table, the title blocks with the
// margin stamp, the change-registration sheet, the title page. The grid of a page holds every
// line of the forms that stand on it; its worksheet columns lie between those lines, and each
// column of a form is the run of worksheet columns between its own two lines. The frame code
// names the cells of a form in the letters of the form's own columns ("S32:U32", column A the
// form's first), and the form laid on the grid gives the worksheet's cells of them.
//
// The grid's columns get the widths in characters that print them at their millimetres at
// 100 %: the workbook's standard font gives the unit (its digit), and a column's width is
// chosen to the hundredth of a character (what the package keeps) so that its line prints
// where the form wants it, the printing application rounding each column as it lays it.

#include "sheets/GorvixLayoutSupport.h"

#include "platform/workbook/Workbook.h"

#include <QString>
#include <QStringView>
#include <vector>

namespace gorvix_layout {

// A form's columns from left to right, their widths in millimetres, the first beginning
// `startMm` from the frame's left line (the margin stamp's columns stand left of that line).
struct FormColumns {
    double startMm = 0;
    std::vector<double> mm;

    double endMm() const;
};

class PageGrid;

// A form laid on a page grid: the run of worksheet columns each of its columns takes.
class GridForm {
public:
    GridForm() = default;
    GridForm(const PageGrid& grid, const FormColumns& form);
    // A form whose columns are the worksheet's own, one each (a grid laid before forms had
    // their millimetres).
    static GridForm oneToOne(int columns);

    int columns() const { return int(m_runs.size()); }
    // The worksheet columns of the form's column (1-based).
    ColumnRun run(int column) const;
    int first(int column) const { return run(column).first; }
    int last(int column) const { return run(column).last; }
    // The runs of every column of the form, left to right.
    const std::vector<ColumnRun>& runs() const { return m_runs; }
    // The worksheet's area of cells named in the form's letters: the same rows, the columns
    // from the first of its first column to the last of its last.
    wb::Area area(const wb::Area& cells) const;
    QString address(QStringView cells) const;
    // The worksheet's cells of the form's cells on the sheet, and in a page block (rows from
    // the block's first row).
    wb::Range range(wb::Worksheet& ws, QStringView cells) const;
    wb::Range at(const wb::Range& block, QStringView cells) const;
    wb::Range cell(wb::Worksheet& ws, int row, int column) const;
    // Merges every cell of the form in the rows and columns given that is more than one
    // worksheet column wide and not yet inside a merge, so that it takes its text and its lines
    // as one cell.
    void mergeWideCells(wb::Worksheet& ws, int firstRow, int lastRow, int firstColumn,
                        int lastColumn) const;

private:
    std::vector<ColumnRun> m_runs;
};

class PageGrid {
public:
    PageGrid() = default;
    // The grid of the given column lines, in millimetres from the frame's left line; lines
    // closer than a hundredth of a millimetre are one.
    explicit PageGrid(std::vector<double> lines);
    // The grid of every line of the forms.
    static PageGrid of(const std::vector<const FormColumns*>& forms);

    int columns() const { return int(m_lines.size()) - 1; }
    // The left line of a worksheet column (1-based); columns() + 1 gives the grid's right line.
    double lineMm(int column) const;
    double widthMm(int column) const { return lineMm(column + 1) - lineMm(column); }
    // The worksheet columns between two lines of the grid; a place that is no line of the grid
    // is a misuse.
    ColumnRun between(double fromMm, double toMm) const;
    // The widths in characters of the standard font given that print the columns at their
    // millimetres.
    std::vector<double> characterWidths(const wb::Font& standard) const;
    // Gives the sheet's columns those widths, for the standard font of its workbook.
    void setWidths(wb::Worksheet& ws) const;

private:
    int lineAt(double mm) const;
    std::vector<double> m_lines;
};

// The millimetres a column of the given width prints at, the standard font given: as the
// printing application lays it, the package's width in whole twips of the font's digit,
// then in whole hundredths of a millimetre.
double printedColumnMm(double width, const wb::Font& standard);

} // namespace gorvix_layout
