#include "platform/workbook/Workbook.h"

#include <QTemporaryDir>
#include <gtest/gtest.h>

#include <map>
#include <utility>

using namespace wb;

namespace {

using Cells = std::map<std::pair<int, int>, std::pair<QString, int>>; // (row, col) -> text, style

Cells cellsOf(const Worksheet& ws)
{
    Cells out;
    for (const auto& [k, cell] : ws.cells())
        out[{Worksheet::keyRow(k), Worksheet::keyCol(k)}] = {
            ws.textAt(Worksheet::keyRow(k), Worksheet::keyCol(k)), cell.style};
    return out;
}

} // namespace

// Whole rows inserted or deleted: the cells above stay, those below move by the count in their
// order, the deleted rows' cells are gone, and inserted rows take the formats of the cells of
// the row above them.
TEST(RowShift, CellsBelowMoveAndInsertedRowsTakeTheFormatsAbove)
{
    struct Case {
        int at, count;
    };
    for (const Case c :
         {Case{4, 2}, Case{1, 1}, Case{9, 3}, Case{3, -2}, Case{1, -1}, Case{7, -5}, Case{4, -1}}) {
        Application app;
        Worksheet& ws = *app.addWorkbook()->sheet(1);
        for (int r = 1; r <= 8; ++r)
            for (int col : {1, 3})
                ws.Cells(r, col).setValue(QStringLiteral("%1:%2").arg(r).arg(col));
        ws.range(QStringLiteral("A3")).Font().setBold(true);
        ws.range(QStringLiteral("B3")).Font().setItalic(true); // a format alone, no value
        const Cells before = cellsOf(ws);

        Cells want;
        for (const auto& [at, value] : before) {
            const int r = at.first;
            if (c.count < 0 && r >= c.at && r < c.at - c.count) continue;
            want[{r >= c.at ? r + c.count : r, at.second}] = value;
        }
        if (c.count > 0 && c.at > 1)
            for (const auto& [at, value] : before)
                if (at.first == c.at - 1 && value.second != 0)
                    for (int i = 0; i < c.count; ++i)
                        want[{c.at + i, at.second}] = {QString(), value.second};

        ws.shift(true, c.at, c.count);
        EXPECT_EQ(cellsOf(ws), want) << c.at << ' ' << c.count;
    }
}

// Many cells hold the same formula text: each is shifted as its own, the absolute references
// alike wherever the cell stands, the relative ones from where each cell stands; a deleted
// target is lost in every copy.
TEST(RowShift, FormulasOfOneTextShiftAsEachOnTheirOwn)
{
    Application app;
    Workbook& book = *app.addWorkbook();
    Worksheet& ws = *book.sheet(1);
    Worksheet& other = *book.addSheet(nullptr, &ws);
    const QString host = ws.Name();
    const QString abs = QStringLiteral("=R5C1+R2C1");
    const QString rel = QStringLiteral("=R[2]C");
    const QString far = QStringLiteral("='%1'!R6C1").arg(host);
    for (int r : {1, 3, 8})
        ws.Cells(r, 2).setFormulaR1C1(abs);
    for (int r : {1, 3})
        ws.Cells(r, 3).setFormulaR1C1(rel);
    for (int r : {1, 2})
        other.Cells(r, 1).setFormulaR1C1(far);
    ws.shift(true, 4, 2);
    for (int r : {1, 3, 10})
        EXPECT_EQ(ws.Cells(r, 2).FormulaR1C1(), QStringLiteral("=R7C1+R2C1")) << r;
    EXPECT_EQ(ws.Cells(1, 3).FormulaR1C1(), rel);
    EXPECT_EQ(ws.Cells(3, 3).FormulaR1C1(), QStringLiteral("=R[4]C"));
    for (int r : {1, 2})
        EXPECT_TRUE(other.Cells(r, 1).FormulaR1C1().endsWith(QStringLiteral("!R8C1"))) << r;
    ws.shift(true, 7, -1);
    for (int r : {1, 3, 9})
        EXPECT_EQ(ws.Cells(r, 2).FormulaR1C1(), QStringLiteral("=#REF!+R2C1")) << r;
    EXPECT_EQ(ws.Cells(1, 3).FormulaR1C1(), rel);
    EXPECT_EQ(ws.Cells(3, 3).FormulaR1C1(), QStringLiteral("=#REF!"));
}

// Widths of the last columns pushed past the sheet's end by an inserted column are dropped, so
// that the saved file reads back: a width beyond the last column made it unreadable.
TEST(RowShift, ColumnWidthsPushedPastTheLastColumnAreDroppedAndTheFileReadsBack)
{
    Application app;
    Workbook* book = app.addWorkbook();
    Worksheet& ws = *book->sheet(1);
    ws.Columns(28, MaxCols).setColumnWidth(0.5);
    ws.Columns(3).setColumnWidth(7);
    ws.Columns(1).Insert();
    EXPECT_EQ(ws.columnWidth(4), 7);
    EXPECT_EQ(ws.columnWidth(29), 0.5);
    EXPECT_EQ(ws.columnWidth(MaxCols), 0.5);
    EXPECT_LE(ws.columnInfo().lastColumn(), MaxCols);

    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("wide.xlsx"));
    book->SaveAs(path);
    Application other;
    Worksheet& back = *other.open(path)->sheet(1);
    EXPECT_EQ(back.columnWidth(4), 7);
    EXPECT_EQ(back.columnWidth(MaxCols), 0.5);
}
