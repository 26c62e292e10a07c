#pragma once

// The forms of the formed documents in millimetres, each stated once: the frame's own cells of
// an A4 page (the binding strip, the title blocks of GOST 2.104 forms 2 and 2a, the block above
// the first sheet's title block, the footer line), the change-registration sheet (GOST 2.503),
// the title page, and the tables of the A4 lists. The specification forms' columns are rows of
// core/SpecFormColumns.h. The page grid of an A4 document holds the lines of all of them
// (PageGrid.h), so that every kind of A4 document, its change sheet and its title page stand on
// one grid, and each form's cells are taken from it in the form's own letters.

#include "sheets/DocumentState.h"
#include "sheets/PageGrid.h"

#include <vector>

namespace gorvix_layout {

// The columns of an A4 page's frame, A to Z as the frame code names them: the binding strip's
// captions (A, 5 mm) and fields (B, 7 mm) left of the frame's line, then, from that line, the
// change block Изм. 7, Лист 10, № докум. 23, Подп. 15, Дата 10 mm, the name 70 mm, the three
// litera cells 5 mm each, Лист 15 and Листов 20 mm of form 2; on following sheets (form 2a)
// the designation over M to Y (110 mm) and Лист in Z (10 mm). The columns inside those graphs
// are laid on lines the tables have, so that they add few columns to the grid.
const FormColumns& a4FrameColumns();
// The change-registration sheet of GOST 2.503 in the letters of its code: Изм. (C:D) 10 mm,
// the numbers of the changed, replaced, new and cancelled sheets 20 mm each (E:G, H:I, J:L,
// M:N), the sheets in all (O:P) 20, № докум. (Q) 25, the incoming number (R:U) 25, Подп.
// (V:X) 15 and Дата (Y:Z) 10 mm.
const FormColumns& a4ChangeSheetColumns();
// The title page in the letters of its code: the margin inside the frame (C) 7 mm, the left
// signature blocks from D (their signatures D:H to 40 mm, surnames I:P to 100 mm), the right
// ones from Q (signatures Q:R to 134 mm, surnames S:Z), the texts over D to Y.
const FormColumns& a4TitlePageColumns();
// The table of an A4 document of the given edit state, its columns from the frame's left line.
const FormColumns& a4TableColumns(DocumentState editState);

// A page grid and the frame, change-sheet and title-page forms laid on it; on an A3 page the
// frame of the A3 list's own pages besides (`a3frame`), and the A4 forms at its left as the
// lists' A4 sheets stood there before they had a worksheet of their own.
struct PageLayout {
    PageGrid grid;
    GridForm frame;
    GridForm changeSheet;
    GridForm titlePage;
    GridForm a3frame;
    // The print area's columns: the grid's all ("$A:$AM").
    QString printColumns() const;
};

// The A4 page of every A4 document.
const PageLayout& a4Page();

// The columns of an A3 page's frame, A to AT as the frame code of the A3 lists names them: the
// binding strip (A, B), the part left of the title block (C to AA, 210 mm), the change block
// AB Изм. 7, AC Лист 10, AD:AE № докум. 23, AF Подп. 15, AG Дата 10 mm, the name AH:AM 70 mm,
// the literas AN, AO, AP 5 mm each, Лист AQ:AR 15 and Листов AS:AT 20 mm; on following sheets
// the designation AH:AS (110 mm) and Лист AT (10 mm).
const FormColumns& a3FrameColumns();
// The A3 page of every A3 list: the grid of its frame, of the tables of the four lists, and of
// the change sheet and the title page of an A4 page at its left, which keep the grid as the
// lists were formed on it (their A4 sheets now stand on the A4 grid of a worksheet of their
// own, PagedForming.h).
const PageLayout& a3Page();
// The runs of the A3 page grid that print the table of an A3 list, column after column.
std::vector<ColumnRun> a3TableRuns(DocumentState editState);

// The runs of the A4 page grid that print the table of an A4 document, column after column.
std::vector<ColumnRun> a4TableRuns(DocumentState editState);

// The turned A4 page of the variant-B specification, bound along its upper edge: its frame
// 287 mm wide from column A, the binding strip in the two rows above the frame. Its forms, in
// the letters of its code:
// - the binding strip (rows 1 and 2): «Инв. № подл.» A:F 25 mm, «Подп. и дата» G 35, «Взам.
//   инв. №» H 25, «Инв. № дубл.» I:K 25, «Подп. и дата» L:N 35 from the frame's left line,
//   «Справ. №» P:V and «Перв. примен.» W:AE 60 mm each at its right;
// - the frame's cells: the title blocks at the lower right corner (forms 2 and 2a, 185 mm from
//   J), the approval inscription over their change block, the custom fields over the rest (22,
//   43 and 55 mm), the executions' notes left of them, the footer line;
// - the table's columns as the header and the executions rows name them: the columns of form
//   B (core/SpecFormColumns.h), the executions rows' captions in N beside the quantities;
// - the change-registration sheet turned: its title block in A:D (15 mm), the register's 27
//   rows in E to AE, the first at AE, its heads AF:AG (25 mm: the sub-captions 17, «Номера
//   листов» 8) and its title AH, the rows of the A4 change sheet (PageRows.h) one a column.
struct TurnedPageLayout {
    PageGrid grid;
    GridForm strip;
    GridForm frame;
    GridForm table;
    GridForm changeSheet;
    std::vector<ColumnRun> tableRuns; // the runs of form B's table columns, one a column
};
const TurnedPageLayout& spbPage();

} // namespace gorvix_layout
