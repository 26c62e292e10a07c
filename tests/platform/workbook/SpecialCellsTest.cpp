#include "platform/runtime/Error.h"
#include "platform/workbook/Workbook.h"

#include <gtest/gtest.h>

using namespace wb;

// The last cell lies at the last used row and the last used column, which need not hold a
// value themselves; an empty sheet gives A1.
TEST(SpecialCells, LastCellIsTheCornerOfTheUsedBlock)
{
    Application app;
    Worksheet& ws = *app.addWorkbook()->sheet(1);
    EXPECT_EQ(ws.Cells().SpecialCells(xl::LastCell).Address(), QStringLiteral("$A$1"));
    ws.range(QStringLiteral("B7")).setValue(QStringLiteral("a"));
    ws.range(QStringLiteral("E3")).setValue(QStringLiteral("b"));
    const Range last = ws.Rows(1, 2).SpecialCells(xl::LastCell);
    EXPECT_EQ(last.Address(), QStringLiteral("$E$7"));
    ws.Rows(7).Delete();
    EXPECT_EQ(ws.Cells().SpecialCells(xl::LastCell).Row(), 3);
    EXPECT_THROW(ws.Cells().SpecialCells(2), rt::Error);
}
