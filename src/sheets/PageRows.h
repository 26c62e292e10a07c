#pragma once

// The rows of every kind of formed page in millimetres, top to bottom, and the heights in points
// that print them there. A frame is 287 mm high on an A4 sheet and on an A3 sheet turned
// landscape, 185 mm on the turned A4 sheet of the variant-B specification (GOST 2.301, 2.104);
// inside it the table's header is 15 mm high (GOST 2.106), the title block of a first sheet
// 40 mm in rows of 5 mm (GOST 2.104 form 2), that of a following sheet 15 mm (form 2a), and the
// table rows share what is left, none under 8 mm (GOST 2.106). Along the binding edge the
// additional graphs 19 to 23 (GOST 2.104: from the title block's end 25, 35, 25, 25 and 35 mm)
// end where rows end, so the table rows beside them are as high as those graphs need: the
// rows beside «Инв. № дубл.» 25 / 3, those beside the two «Подп. и дата» 35 / 4, and so on;
// on a first sheet the graphs 25 and 24 («Перв. примен.», «Справ. №», 60 mm each) stand from
// the frame's upper line alike.
// The print setup (PagedForming.h) then puts the frame 20 mm from the paper's binding edge and
// 5 mm from the others.
//
// A row is given in whole twips (twentieths of a point), which the package and the applications
// that print it keep as given; the printing application lays it in whole hundredths of a
// millimetre, so a row's twips are those that print nearest its millimetres.
//
// The rollback tells a formed page's table rows by their heights (they become content rows
// again) from the rows of the frames (which go): every table-row height differs from every
// height of a frame row, and both differ from the edit sheet's content rows.

#include <array>
#include <cmath>
#include <vector>

namespace gorvix_layout {

inline constexpr double kPointsPerMm = 72.0 / 25.4;

// The height in points of a row of the given millimetres.
double rowHeightPt(double mm);
// The hundredths of a millimetre a row or column kept in so many twips prints at: the printing
// application lays it in whole hundredths.
long printedHundredths(long twips);

// Rows of one height, `count` of them one under another.
struct RowsMm {
    int count;
    double mm;
};

// The rows of a page, the first row of its list first.
class PageRowPlan {
public:
    PageRowPlan(int firstRow, const std::vector<RowsMm>& rows);
    int firstRow() const { return m_first; }
    int lastRow() const { return m_first + int(m_mm.size()) - 1; }
    // The row's height in millimetres and in points (rows of the page only); rows of one
    // height in millimetres may differ by a twip, so that every line prints where it should.
    double mm(int row) const;
    double points(int row) const;
    // The millimetres of rows first to last together.
    double mm(int first, int last) const;

private:
    int m_first;
    std::vector<double> m_mm;
    std::vector<double> m_points;
};

// The first page of a formed A4 document, rows 1 to 36 of the sheet: its header, 23 table rows
// (2 to 24; 6, 13 and 15 end the graphs 25 and 24 and the rows under them), the block above
// the title block (25 to 28) and the title block (29 to 36).
const PageRowPlan& a4FirstPageRows();
// A following A4 page, rows 2 to 35 of its page block: its header, 29 table rows (3 to 31) and
// its title block (32 to 35).
const PageRowPlan& a4NextPageRows();
// The change-registration sheet of an A4 document, rows 2 to 31 of its page block: its title,
// its heads (3, 4) and the register rows (5 to 31), over the title block of a following page.
const PageRowPlan& a4ChangeSheetRows();
// The title page, rows 2 to 31 of its page block, over the rows of a following page's title
// block, which stay empty.
const PageRowPlan& a4TitlePageRows();

// The first page of an A3 list, rows 1 to 36 of the sheet: its two header rows, 23 table rows
// (3 to 25), the block above the title block (26 to 28) and the title block (29 to 36).
const PageRowPlan& a3FirstPageRows();
// A following A3 page, rows 2 to 35 of its page block: its two header rows, 28 table rows (4 to
// 31) and its title block (32 to 35).
const PageRowPlan& a3NextPageRows();

// The first page of the variant-B specification, rows 1 to 26 of the sheet: the binding
// strip's captions and fields (5 and 7 mm, over the frame), the header (7 + 8 mm), 8 table rows
// (5 to 12), the executions rows (three of 5 mm for the literas, 20 mm for the code), the custom
// fields (14 and 8 mm) and the title block (19 to 26), 185 mm from row 3.
const PageRowPlan& spbFirstPageRows();
// A following variant-B page, rows 2 to 26 of its page block: the strip, the header, 17 table
// rows (6 to 22) and the title block (23 to 26).
const PageRowPlan& spbNextPageRows();
// The turned change-registration sheet of variant B, rows 1 to 39 of its page block: the strip,
// then across the frame the register's graphs of GOST 2.503 (Изм. 10 mm, the four numbers and
// the sheets in all 20 mm each, № докум. and the incoming number 25, Подп. 15, Дата 10), which
// its title block of form 2a, turned, shares.
const PageRowPlan& spbChangeSheetRows();

// The table rows of the formed pages laid before the rows had their millimetres, in points, as
// workbooks formed then hold them: the first A4 page (23 of 24.95), a following A4 page (29 of
// 25.05), the first and following A3 pages (24.1, 24.8), the first and following pages of the
// variant-B specification (24.55, 25.65).
inline constexpr double kTableRowA4First = 24.95;
inline constexpr double kTableRowA4Next = 25.05;
inline constexpr double kTableRowA3First = 24.1;
inline constexpr double kTableRowA3Next = 24.8;
inline constexpr double kTableRowSpbFirst = 24.55;
inline constexpr double kTableRowSpbNext = 25.65;
inline constexpr std::array<double, 6> kEarlierTableRows{kTableRowA4First,  kTableRowA4Next,
                                                         kTableRowA3First,  kTableRowA3Next,
                                                         kTableRowSpbFirst, kTableRowSpbNext};

// Whether a row of this height is a table row of a formed page, of the pages as they are laid
// now or as they were laid before.
bool isFormedTableRowHeight(double h);
// Every table-row height of the pages laid now.
std::vector<double> formedTableRowHeights();

// The footer line under a frame ("Копировал:", "Формат А4") stands in the 5-mm margin under
// it: 13 points, 4.6 mm.
inline constexpr double kFooterRowHeight = 13;

} // namespace gorvix_layout
