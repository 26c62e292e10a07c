// The page grid laid from the forms' millimetres: its columns between every line of its forms,
// a form's cells taken from it in the form's own letters, the widths that print it at its
// millimetres, and the rows of the formed pages.

#include "GorvixTestAccess.h"

#include "sheets/PageForms.h"
#include "sheets/PageGrid.h"
#include "sheets/PageRows.h"

#include <gtest/gtest.h>

// The names of this file's own, kept apart from the sources compiled with it in one unit.
namespace page_grid_test {

using namespace gorvix_layout;

namespace {

// Two forms over one frame line: a 10-mm margin, then one form of 6 + 14 mm and another of
// 10 + 10 mm. The grid has the lines -10, 0, 6, 10 and 20.
struct TwoForms {
    FormColumns left{-10, {10, 6, 14}};
    FormColumns right{-10, {10, 10, 10}};
    PageGrid grid = PageGrid::of({&left, &right});
};

} // namespace

TEST(PageGrid, ColumnsLieBetweenEveryLineOfItsForms)
{
    TwoForms t;
    ASSERT_EQ(t.grid.columns(), 4);
    for (auto [column, mm] : {std::pair{1, -10.0}, {2, 0.0}, {3, 6.0}, {4, 10.0}, {5, 20.0}})
        EXPECT_DOUBLE_EQ(t.grid.lineMm(column), mm) << column;
    // lines closer than a hundredth of a millimetre are one
    EXPECT_EQ(PageGrid({0, 5, 5.004, 10}).columns(), 2);
    EXPECT_THROW(t.grid.between(0, 7), std::invalid_argument);
    EXPECT_THROW(t.grid.lineMm(6), std::out_of_range);
}

// A form's cells named in its own letters are the grid's columns between the form's lines;
// rows stay as they are, whole columns and rows too.
TEST(PageGrid, AFormsCellsAreTakenInItsOwnLetters)
{
    TwoForms t;
    const GridForm left(t.grid, t.left), right(t.grid, t.right);
    struct Case {
        const GridForm& form;
        const char* cells;
        const char* sheet;
    };
    const Case cases[] = {
        {left, "A1", "A1"},       {left, "B1", "B1"},     {left, "C5", "C5:D5"},
        {left, "B2:C3", "B2:D3"}, {right, "B7", "B7:C7"}, {right, "C7", "D7"},
        {right, "A:C", "A:D"},    {right, "3:4", "3:4"},  {left, "A1:C36", "A1:D36"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(c.form.address(QString::fromLatin1(c.cells)), QString::fromLatin1(c.sheet))
            << c.cells;
    EXPECT_THROW(left.run(4), rt::Error);
}

// A cell of a form over several columns of the grid is merged, once, unless a merge of the
// frame already holds it.
TEST(PageGrid, WideCellsOfAFormAreMergedOnce)
{
    TwoForms t;
    const GridForm right(t.grid, t.right);
    wb::Application app;
    wb::Worksheet& ws = *app.addWorkbook()->sheet(1);
    ws.range(QStringLiteral("B2:D2")).Merge(); // the frame merged B:C of the form in row 2
    ws.Cells(3, 2).setValue(QStringLiteral("текст"));
    right.mergeWideCells(ws, 2, 3, 1, 3);
    right.mergeWideCells(ws, 2, 3, 1, 3);
    std::vector<QString> merges;
    for (const wb::Area& m : ws.merges())
        merges.push_back(m.address(false));
    std::sort(merges.begin(), merges.end());
    EXPECT_EQ(merges, (std::vector<QString>{QStringLiteral("B2:D2"), QStringLiteral("B3:C3")}));
    EXPECT_EQ(ws.textAt(3, 2), QStringLiteral("текст"));
}

// The widths of the grid's columns print every line where the grid has it, within a few
// hundredths of a millimetre as the printing application lays them, for the standard font of
// a new workbook and for others; a column narrower than a character's padding is laid too.
TEST(PageGrid, WidthsPrintTheLinesWhereTheGridHasThem)
{
    const TwoForms small;
    for (auto [name, size] : {std::pair{"Arial", 9.9}, {"Arial", 10.0}, {"Calibri", 11.0}}) {
        wb::Font standard;
        standard.name = QString::fromLatin1(name);
        standard.size = size;
        for (const PageGrid* grid : {&a4Page().grid, &small.grid}) {
            const std::vector<double> widths = grid->characterWidths(standard);
            ASSERT_EQ(int(widths.size()), grid->columns());
            double laid = 0;
            for (int c = 1; c <= grid->columns(); ++c) {
                // the package keeps a width to the hundredth of a character
                EXPECT_DOUBLE_EQ(std::round(widths[size_t(c - 1)] * 100) / 100,
                                 widths[size_t(c - 1)]);
                laid += printedColumnMm(widths[size_t(c - 1)], standard);
                EXPECT_NEAR(laid, grid->lineMm(c + 1) - grid->lineMm(1), 0.04)
                    << name << " " << size << " column " << c;
            }
        }
    }
}

// Every column of an A4 frame's forms, of the specification and of the lists lies on the A4
// grid, the frame's graphs at the standard's millimetres.
TEST(PageGrid, TheA4GridHoldsEveryFormOfAnA4Document)
{
    const PageLayout& page = a4Page();
    EXPECT_DOUBLE_EQ(page.grid.lineMm(1), -12);
    EXPECT_DOUBLE_EQ(page.grid.lineMm(page.grid.columns() + 1), 185);
    auto x = [&](const GridForm& f, const char* letters) {
        return page.grid.lineMm(f.first(wb::columnNumber(QString::fromLatin1(letters))));
    };
    // form 2: Изм. Лист № докум. Подп. Дата, the name, Лит., Лист, Листов; form 2a: Лист
    const std::pair<const char*, double> frame[] = {{"C", 0},   {"D", 7},   {"F", 17},  {"I", 40},
                                                    {"K", 55},  {"M", 65},  {"S", 135}, {"T", 140},
                                                    {"U", 145}, {"V", 150}, {"Y", 165}, {"Z", 175}};
    for (const auto& [letters, mm] : frame)
        EXPECT_DOUBLE_EQ(x(page.frame, letters), mm) << letters;
    const std::pair<const char*, double> changeSheet[] = {{"E", 10},  {"H", 30},  {"J", 50},
                                                          {"M", 70},  {"O", 90},  {"Q", 110},
                                                          {"R", 135}, {"V", 160}, {"Y", 175}};
    for (const auto& [letters, mm] : changeSheet)
        EXPECT_DOUBLE_EQ(x(page.changeSheet, letters), mm) << letters;
    for (DocumentState s : {DocumentState::SpaEdit, DocumentState::PeZonesEdit,
                            DocumentState::PeEdit, DocumentState::TbEdit, DocumentState::VnEdit,
                            DocumentState::VfEdit, DocumentState::VeEdit, DocumentState::UdEdit}) {
        const std::vector<ColumnRun> runs = a4TableRuns(s);
        const FormColumns& table = a4TableColumns(s);
        ASSERT_EQ(runs.size(), table.mm.size()) << int(s);
        EXPECT_DOUBLE_EQ(table.endMm(), 185) << int(s);
        // the runs side by side from the frame's line to its right edge
        EXPECT_EQ(runs.front().first, 3) << int(s);
        for (size_t i = 1; i < runs.size(); ++i)
            EXPECT_EQ(runs[i].first, runs[i - 1].last + 1) << int(s);
        EXPECT_EQ(runs.back().last, page.grid.columns()) << int(s);
    }
}

// Every formed page's rows make its frame 287 mm: the header 15 mm, the title blocks in their
// rows, the rows beside the additional graphs as long as the graphs, no table row under 8 mm.
TEST(PageRows, EveryPageIsAsHighAsItsFrameAndItsGraphsAsTheStandardWants)
{
    const PageRowPlan& first = a4FirstPageRows();
    EXPECT_NEAR(first.mm(1, 36), 287, 1e-9);
    EXPECT_NEAR(first.mm(1, 1), 15, 1e-9);
    EXPECT_NEAR(first.mm(29, 36), 40, 1e-9);
    // «Инв. № подл.», «Подп. и дата», «Взам. инв. №», «Инв. № дубл.», «Подп. и дата»
    const std::pair<int, int> firstGraphs[] = {{32, 36}, {27, 31}, {23, 26}, {20, 22}, {16, 19}};
    const double lengths[] = {25, 35, 25, 25, 35};
    for (int i = 0; i < 5; ++i)
        EXPECT_NEAR(first.mm(firstGraphs[i].first, firstGraphs[i].second), lengths[i], 1e-9) << i;
    for (const PageRowPlan* next : {&a4NextPageRows(), &a4ChangeSheetRows(), &a4TitlePageRows()}) {
        // the rows down to the title block (block rows 32 to 35: 15 mm) with it make 287 mm
        EXPECT_NEAR(next->mm(2, 31) + 15, 287, 0.06);
        const std::pair<int, int> graphs[] = {{31, 31}, {27, 30}, {24, 26}, {21, 23}, {17, 20}};
        for (int i = 0; i < 5; ++i)
            EXPECT_NEAR(next->mm(graphs[i].first, graphs[i].second) + (i == 0 ? 15 : 0), lengths[i],
                        0.06)
                << i;
    }
    EXPECT_NEAR(a4NextPageRows().mm(2, 35), 287, 1e-9);
    // the A3 pages alike; the turned pages of variant B 185 mm from their header on
    EXPECT_NEAR(a3FirstPageRows().mm(1, 36), 287, 1e-9);
    EXPECT_NEAR(a3FirstPageRows().mm(23, 26), 25, 1e-9);
    EXPECT_NEAR(a3FirstPageRows().mm(27, 31), 35, 1e-9);
    // on the first pages «Перв. примен.» (rows 1 to 6) and «Справ. №» (7 to 13) from the
    // frame's upper line, 60 mm each; they once followed the table's rows, 60.4 and 63.5 mm
    for (const PageRowPlan* plan : {&first, &a3FirstPageRows()}) {
        EXPECT_NEAR(plan->mm(1, 6), 60, 1e-9);
        EXPECT_NEAR(plan->mm(7, 13), 60, 1e-9);
        EXPECT_NEAR(plan->mm(1, 15), 142, 1e-9) << "down to the graphs of the lower part";
    }
    EXPECT_NEAR(a3NextPageRows().mm(2, 35), 287, 1e-9);
    EXPECT_NEAR(spbFirstPageRows().mm(3, 26), 185, 1e-9);
    EXPECT_NEAR(spbNextPageRows().mm(4, 26), 185, 1e-9);
    EXPECT_NEAR(spbChangeSheetRows().mm(3, 39), 185, 1e-9);
    for (int r = 2; r <= 24; ++r)
        EXPECT_GE(first.mm(r), 8) << r;
    for (int r = 3; r <= 25; ++r)
        EXPECT_GE(a3FirstPageRows().mm(r), 8) << r;
    for (int r = 3; r <= 31; ++r)
        EXPECT_GE(a4NextPageRows().mm(r), 8) << r;
    // each page's lines print where the page wants them, the rounding of each row made up
    // for by the rows after it
    for (const PageRowPlan* plan : {&first, &a4NextPageRows()}) {
        double laid = 0, want = 0;
        for (int r = plan->firstRow(); r <= plan->lastRow(); ++r) {
            laid += std::floor(std::lround(plan->points(r) * 20) * 2540.0 / 1440.0) / 100;
            want += plan->mm(r);
            EXPECT_NEAR(laid, want, 0.02) << r;
        }
    }
}

// The rollback tells a formed page's table rows by their heights: the table rows of the
// pages laid now and of those laid before are told, no row of a frame, of the change sheet's
// title or of the title page is, and none of those is taken for an edit sheet's row of 26.
TEST(PageRows, TableRowsAreToldFromTheFramesRowsByTheirHeights)
{
    for (double h : formedTableRowHeights())
        EXPECT_TRUE(isFormedTableRowHeight(h)) << h;
    for (double h : kEarlierTableRows)
        EXPECT_TRUE(isFormedTableRowHeight(h)) << h;
    std::vector<double> frameRows;
    auto frame = [&](const PageRowPlan& plan, std::initializer_list<int> rows) {
        for (int r : rows)
            frameRows.push_back(plan.points(r));
    };
    frame(a4FirstPageRows(), {1, 25, 26, 27, 28, 29, 36});
    frame(a4NextPageRows(), {2, 32, 33, 34, 35});
    frame(a4ChangeSheetRows(), {2});
    for (int r = 2; r <= 31; ++r)
        frame(a4TitlePageRows(), {r});
    frame(a3FirstPageRows(), {1, 2, 26, 27, 28, 29});
    frame(a3NextPageRows(), {2, 3, 32, 33, 34, 35});
    frame(spbFirstPageRows(), {1, 2, 3, 4, 13, 16, 17, 18, 19});
    frame(spbNextPageRows(), {2, 3, 4, 5, 23, 24, 25, 26});
    // the turned change sheet goes row by row: none of its rows is a table row
    for (int r = 1; r <= 39; ++r)
        frame(spbChangeSheetRows(), {r});
    frameRows.push_back(kFooterRowHeight);
    for (double h : frameRows) {
        EXPECT_FALSE(isFormedTableRowHeight(h)) << h;
        EXPECT_GT(std::fabs(h - 26), 0.4) << h;
    }
}

} // namespace page_grid_test
