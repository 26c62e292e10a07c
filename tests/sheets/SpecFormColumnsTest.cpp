// The columns of the two specification forms as the formed pages print them: a change of one
// column's run that leaves a gap or an overlap with its neighbours shows here.

#include "sheets/GorvixLayoutSupport.h"

#include "core/SpecFormColumns.h"

#include <gtest/gtest.h>

using gorvix_layout::ColumnRun;

namespace {

int col(const char* letters)
{
    return gorvix_layout::columnRun(QString::fromLatin1(letters)).first;
}

} // namespace

TEST(SpecFormColumns, EachFormsColumnsPrintSideBySideAcrossItsPageGrid)
{
    struct Case {
        const char* form;
        const velto::SpecFormColumns& columns;
        int tableColumns;
        const char* first; // the page grid's first and last columns under the table
        const char* last;
    };
    const Case cases[] = {
        {"A", velto::kSpecFormAColumns, velto::SheetShownColumns, "C", "Z"},
        {"B", velto::kSpecFormBColumns, velto::SpecColNote + 1, "A", "AE"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.form);
        int tableColumn = 0;
        int next = col(c.first);
        for (const velto::SpecFormColumn& column : c.columns) {
            EXPECT_EQ(column.column, tableColumn);
            const std::vector<ColumnRun> runs = gorvix_layout::printedRuns(column);
            EXPECT_EQ(int(runs.size()), column.count) << column.caption.toString().toStdString();
            for (const ColumnRun& run : runs) {
                EXPECT_EQ(run.first, next) << column.caption.toString().toStdString();
                EXPECT_LE(run.first, run.last);
                next = run.last + 1;
            }
            tableColumn += column.count;
        }
        EXPECT_EQ(tableColumn, c.tableColumns);
        EXPECT_EQ(next, col(c.last) + 1);
    }
}
