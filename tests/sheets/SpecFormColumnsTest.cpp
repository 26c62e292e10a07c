// The columns of the two specification forms as the formed pages print them: a change of one
// column's run that leaves a gap or an overlap with its neighbours shows here.

#include "sheets/GorvixLayoutSupport.h"
#include "sheets/PageForms.h"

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
        int first; // the page grid's first and last columns under the table
        int last;
    };
    const Case cases[] = {
        {"A", velto::kSpecFormAColumns, velto::SheetShownColumns, col("C"),
         gorvix_layout::a4Page().grid.columns()},
        {"B", velto::kSpecFormBColumns, velto::SpecColNote + 1, col("A"),
         gorvix_layout::spbPage().grid.columns()},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.form);
        int tableColumn = 0;
        int next = c.first;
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
        EXPECT_EQ(next, c.last + 1);
    }
}

// Form A's columns printed at the standard's millimetres: the runs of the A4 page grid that
// print them are as wide as the form's columns, and together the frame's width.
TEST(SpecFormColumns, FormAPrintsAtTheStandardsMillimetres)
{
    const gorvix_layout::PageGrid& grid = gorvix_layout::a4Page().grid;
    double x = 0;
    for (const velto::SpecFormColumn& column : velto::kSpecFormAColumns) {
        const ColumnRun run = gorvix_layout::printedRuns(column).front();
        EXPECT_NEAR(grid.lineMm(run.first), x, 1e-9) << column.caption.toString().toStdString();
        x += column.mm;
        EXPECT_NEAR(grid.lineMm(run.last + 1), x, 1e-9) << column.caption.toString().toStdString();
    }
    EXPECT_DOUBLE_EQ(x, 185);
}
