#pragma once

// The columns of the specification tables, written once: rows table B, sheet array A, the item
// list, the table the output writes, the grids that show them and the worksheets that receive
// them (a table column j lands in worksheet column j + 1). The builders and the windows reach
// them through specification/SpecTables.h, the worksheet layouts of the specification directly.

namespace velto {

// The columns every specification table has in the same place: rows table B, sheet array A,
// the table the output writes and the grids that show them.
enum SpecColumn : int {
    SpecColFormat = 0,
    SpecColZone = 1,
    SpecColItem = 2,
    SpecColOboz = 3,
    SpecColNaim = 4,
};
// The columns of rows table B after them: the quantity columns of the executions from column 5
// on (QuantityColumn), the note in column 15 among them. In the title row the first quantity
// column heads the quantities and column 9 shows the base designation. The grid and the
// worksheet of form B show the executions in blocks of ten, in the columns before the note.
enum SpecRowsColumn : int {
    SpecColFirstQuantity = 5,
    SpecColBaseCaption = 9,
    SpecColLastBlockQuantity = 14,
    SpecColNote = 15,
};
inline constexpr int SpecBlockExecutions = SpecColLastBlockQuantity - SpecColFirstQuantity + 1;
// The columns of sheet array A after them: its one quantity and the note, then a column that
// the layout leaves empty.
enum SpecSheetColumn : int {
    SheetColQuantity = 5,
    SheetColNote = 6,
    SheetColSpare = 7,
    SheetColumns = 8,
};
// The columns up to the note, which the grid shows and the output writes.
inline constexpr int SheetShownColumns = SheetColNote + 1;
// Fields of the item list (SpecItemList), one row an item line.
enum SpecItemField : int {
    ItemFormat = 0,
    ItemZone = 1,
    ItemPozi = 2,      // item number as text; may be empty or not a number
    ItemOboz = 3,      // designation; the lines of the notes block
    ItemNaim = 4,      // the full name, continuation lines joined
    ItemQuantity = 5,  // one quantity
    ItemNote = 6,      // note, lines joined by CR LF
    ItemExecution = 7, // execution of the row (its ExecutionKey); empty for every execution
    ItemProjIndex = 8, // project index of that execution
    ItemWiring = 9,    // the wiring heading in force
    ItemSect = 10,     // section code
    ItemFieldCount = 11,
};

// The first row after the title rows of table B.
inline constexpr int SpecFirstBodyRow = 6;

// The worksheet column (from 1) that receives a table column: the output writes row i and
// column j of a table into row i + 1 and column j + 1 of the sheet.
constexpr int WorksheetColumn(int tableColumn)
{
    return tableColumn + 1;
}

} // namespace velto
