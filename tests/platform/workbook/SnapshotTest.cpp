// A snapshot puts back the lines of rows and columns as they were taken: every height, width,
// format and hidden line, for a sheet formatted whole (a line for every column), one with a few
// lines and one with none, after the lines were changed every way in between.

#include "platform/workbook/Snapshot.h"
#include "platform/workbook/Workbook.h"

#include <gtest/gtest.h>

#include <functional>
#include <map>
#include <utility>
#include <vector>

using namespace wb;

TEST(Snapshot, PutsBackTheLinesOfRowsAndColumnsAsTaken)
{
    struct Case {
        const char* name;
        std::function<void(Worksheet&)> prepare;
    };
    const std::vector<Case> cases = {
        {"no lines", [](Worksheet&) {}},
        {"a few lines",
         [](Worksheet& ws) {
             ws.Rows(3).setRowHeight(20);
             ws.Rows(7, 9).setHorizontalAlignment(xl::Center);
             ws.Columns(2).setColumnWidth(14);
             ws.Columns(5, 6).setWrapText(true);
             ws.rowInfo()[11].hidden = true;
         }},
        {"formatted whole",
         [](Worksheet& ws) {
             ws.Cells().setHorizontalAlignment(xl::Left);
             ws.Cells().setRowHeight(13.5);
             ws.Rows(1).setRowHeight(43);
             ws.Columns(3).setNumberFormat(QStringLiteral("@"));
             ws.columnInfo().change(MaxCols, MaxCols, [](LineInfo& l) { l.hidden = true; });
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Application app;
        Worksheet& ws = *app.addWorkbook()->sheet(1);
        c.prepare(ws);
        const std::map<int, LineInfo> rows = std::as_const(ws).rowInfo();
        const std::map<int, LineInfo> cols = std::as_const(ws).columnInfo().toMap();
        const WorksheetSnapshot snapshot(ws);
        ws.Rows(2, 4).Insert();
        ws.Columns(1).Insert();
        ws.Columns(4, 8).setHorizontalAlignment(xl::Right);
        ws.Rows(5).setRowHeight(30);
        ws.rowInfo().erase(ws.rowInfo().begin(), ws.rowInfo().end());
        ws.columnInfo().change(20, 20, [](LineInfo& l) { l.size = 3; });
        for (int round = 0; round < 2; ++round) {
            snapshot.restore(ws);
            EXPECT_EQ(std::as_const(ws).rowInfo(), rows);
            EXPECT_EQ(std::as_const(ws).columnInfo().toMap(), cols);
            // a whole row given a format after the lines came back meets the columns as they are
            const Worksheet::ColumnsOtherwise& o = std::as_const(ws).columnsFormattedOtherwise();
            std::vector<std::pair<int, int>> walked;
            const auto last = cols.find(MaxCols);
            const int base = last != cols.end() ? last->second.style : -1;
            for (const auto& [col, line] : cols)
                if (line.style >= 0 && line.style != base) walked.emplace_back(col, line.style);
            EXPECT_EQ(o.base, base);
            EXPECT_EQ(o.columns, walked);
            ws.Columns(2).setWrapText(true);
        }
    }
}
