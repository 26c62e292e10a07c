#include "platform/workbook/Workbook.h"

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
