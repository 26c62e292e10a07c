#include "platform/workbook/RangeBlock.h"
#include "platform/workbook/Workbook.h"

#include <gtest/gtest.h>

TEST(RangeBlock, OneTransferInAndOutKeepsTextsAsTexts)
{
    wb::Application app;
    wb::Workbook* book = app.addWorkbook();
    wb::Worksheet& ws = *book->sheet(1);
    ws.Cells(1, 1).setNumberFormat(QStringLiteral("0"));
    wb::setBlockValues(ws.Cells(2, 2), {{QStringLiteral("01"), QStringLiteral("=A1"), QVariant()},
                                        {QString(), 2.5},
                                        {QStringLiteral("a\nb")}});
    EXPECT_EQ(ws.Cells(2, 2).Value().toString(), QStringLiteral("01"));
    EXPECT_FALSE(ws.Cells(2, 3).HasFormula()); // a text beginning with "=" stays a text
    EXPECT_EQ(ws.Cells(2, 3).Value().toString(), QStringLiteral("=A1"));
    EXPECT_FALSE(ws.cellAt(2, 4));
    EXPECT_FALSE(ws.cellAt(3, 2));
    EXPECT_DOUBLE_EQ(ws.Cells(3, 3).Value().toDouble(), 2.5);
    EXPECT_TRUE(ws.Cells(4, 2).WrapText());

    ws.Cells(5, 3).setFormula(QStringLiteral("=C3*2"));
    const wb::ValueBlock b = wb::BlockValues(ws.range(ws.Cells(2, 2), ws.Cells(6, 3)));
    ASSERT_EQ(b.size(), 5u);
    ASSERT_EQ(b[0].size(), 2u);
    EXPECT_EQ(b[0][0], wb::Value::str(QStringLiteral("01")));
    EXPECT_TRUE(b[1][0].isEmpty());
    EXPECT_EQ(b[3][1], wb::Value::num(5)); // a formula comes out as its value
    EXPECT_TRUE(b[4][1].isEmpty());
    // whole columns reach no further than the used cells
    EXPECT_EQ(wb::BlockValues(ws.Columns(2, 3)).size(), 5u);
    EXPECT_THROW(wb::setBlockValues(ws.Cells(1048576, 1), {{1}, {2}}), std::exception);
}
