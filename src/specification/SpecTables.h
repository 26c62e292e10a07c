#pragma once

#include "core/Executions.h"
#include "core/SpecColumns.h"

#include <QString>
#include <QVector>
#include <array>

namespace velto {

// ---- Sections --------------------------------------------------------------------------------

// One section of the specification: its one-character code and the heading the specification
// shows ("9", the unresolved section, has none).
struct SectionInfo {
    QString code;
    QString heading;
};

// The sections in ESKD order: "0" to "7", then "9".
const std::array<SectionInfo, 9>& SpecSections();
// The heading of a section code; empty for "9" and any unknown code.
QString SectionHeading(const QString& code);

// A record or line whose text begins with the em dash is excluded from the specification.
bool IsExcludedLine(const QString& lineNew);

// ---- Executions (core/Executions.h) ---------------------------------------------------------

// The three literas of an execution after the field was brought to its normal form, which is
// written back: one litera gets two commas appended, two get one; three, more than three or
// none stay. A field of more than three parts reads as the first two literas and then the
// whole rest of the field.
std::array<QString, 3> NormalizeLiteras(QString& literas);

// The quantity column of execution e (0-based) in the rows table: 5 + e below column 15,
// else 6 + e, so that column 15 stays the note column.
int QuantityColumn(int execution);
// The execution whose quantity column a column is, or -1 for any other column.
int ExecutionOfColumn(int column);

// ---- Text tables --------------------------------------------------------------------------

// The two forms in which the specification is shown and output ("VariantSpec" "0" and "1"):
// form A, sheet array A with one quantity column, and form B, rows table B with one quantity
// column per execution.
enum class SpecForm { None, A, B };

// Rows of texts addressed (row, column): the rows table B, the sheet array A and the item list.
// Writing a row beyond the last one grows the table to it; reading one gives an empty text, as
// the rows a table would grow to are empty. A negative row or a column out of range throws
// std::out_of_range.
class SpecTextTable {
public:
    SpecTextTable() : SpecTextTable(1, 1) {}
    SpecTextTable(int rows, int columns) : SpecTextTable(rows, columns, SpecForm::None) {}

    int rows() const { return m_rowCount; }
    int columns() const { return m_columns; }
    int lastRow() const { return rows() - 1; }
    int lastColumn() const { return m_columns - 1; }
    // A for a sheet array A, B for a rows table B (also when copied into a plain table), None
    // for any other table.
    SpecForm form() const { return m_form; }

    // Discards the content: rows × columns empty cells (at least one of each).
    void reset(int rows, int columns);

    QString text(int row, int column) const { return textAt(row, column); }
    // The text of a cell without a copy of it, valid until the table is next written.
    const QString& textAt(int row, int column) const
    {
        check(row, column);
        const int block = row / kBlockRows;
        if (block >= int(m_blocks.size())) return emptyText();
        const QVector<QString>& cells = m_blocks.at(block);
        return cells.isEmpty() ? emptyText() : cells.at((row % kBlockRows) * m_columns + column);
    }
    // The last row with any text in it; -1 when every cell is empty.
    int lastFilledRow() const;
    // The cell, growing the table when the row lies beyond the last one.
    QString& cell(int row, int column);
    void set(int row, int column, const QString& text) { cell(row, column) = text; }
    // The content becomes the first `columns` columns (at least one, at most all) of every row of
    // `from`, taken row by row; the form stays this table's own.
    void assignColumnsOf(const SpecTextTable& from, int columns);

protected:
    SpecTextTable(int rows, int columns, SpecForm form);

private:
    void check(int row, int column) const
    {
        if (row < 0 || column < 0 || column >= m_columns) noCell(row, column);
    }
    [[noreturn]] void noCell(int row, int column) const;
    static const QString& emptyText();

    // The rows are kept in blocks of this many, each block one run of texts row by row, made
    // when a row of it is first written: one allocation serves many rows.
    static constexpr int kBlockRows = 32;

    SpecForm m_form = SpecForm::None;
    int m_columns = 1;
    int m_rowCount = 1;
    // The blocks up to the one of the last row written, empty while none of their rows was;
    // the rows after them, up to m_rowCount, are empty.
    QVector<QVector<QString>> m_blocks;
};

// Rows table B: one quantity column per execution, the note in column 15 (SpecRowsColumn).
class SpecRowsTable : public SpecTextTable {
public:
    SpecRowsTable() : SpecRowsTable(1, 1) {}
    SpecRowsTable(int rows, int columns) : SpecTextTable(rows, columns, SpecForm::B) {}
};

// Sheet array A: a single quantity column (SpecSheetColumn).
class SpecSheetArray : public SpecTextTable {
public:
    SpecSheetArray() : SpecSheetArray(1, 1) {}
    SpecSheetArray(int rows, int columns) : SpecTextTable(rows, columns, SpecForm::A) {}
};

// The numbered item list between table B and sheet array A (fields: SpecItemField).
class SpecItemList : public SpecTextTable {
public:
    using SpecTextTable::SpecTextTable;
};

// ---- Columns (core/SpecColumns.h) ---------------------------------------------------------

// The form the output writes a table in: the table's own form, or for a plain table the one
// its last column tells, the note column of sheet array A meaning form A and any other form B.
SpecForm OutputFormOf(const SpecTextTable& table);

// The highest column index of table B for a number of executions: max(E + 5, 15).
int SpecRowsLastColumn(int executions);
// The highest row index a build starts with, from the highest indexes of the component array
// (n), the documents (d) and the kits (k); 0 means nothing is built.
int SpecRowsLastRow(int n, int d, int k);

// Writes the title row 0 and the execution rows 1 to 5 of table B (or of a plain table with its
// columns), normalising the literas of every execution in place. With viewCodes row 5 shows the
// project index of each execution.
void WriteSpecRowsHeader(SpecTextTable& table, ExecutionsTable& executions, bool viewCodes);

} // namespace velto
