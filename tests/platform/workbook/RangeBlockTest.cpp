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

// A block transfer leaves every cell, its value, formula, format and the sheet's count of cells,
// as setting the block's cells one by one leaves them, over cells already holding values,
// formulas and formats.
TEST(RangeBlock, ABlockIsWhatItsCellsSetOneByOneLeave)
{
    const QVariant kinds[] = {QVariant(),
                              QStringLiteral("текст"),
                              QStringLiteral("две\nстроки"),
                              QStringLiteral("=A1"),
                              QString(),
                              3.25,
                              QStringLiteral("0,5"),
                              true};
    wb::VariantBlock block;
    for (int i = 0; i < 9; ++i) {
        std::vector<QVariant> row;
        for (int j = 0; j < (i % 4 == 3 ? 2 : 7); ++j)
            row.push_back(kinds[(i * 7 + j * 3) % 8]);
        block.push_back(row);
    }
    const auto prepared = [](wb::Worksheet& ws) {
        for (int r = 1; r <= 12; ++r)
            for (int c = 1; c <= 10; ++c)
                switch ((r * 5 + c) % 6) {
                case 0:
                    ws.Cells(r, c).setValue(QStringLiteral("было"));
                    break;
                case 1:
                    ws.Cells(r, c).setNumberFormat(QStringLiteral("0.00"));
                    break;
                case 2:
                    ws.Cells(r, c).setFormula(QStringLiteral("=B1+1"));
                    break;
                case 3:
                    ws.Cells(r, c).setValue(QStringLiteral("с\nпереносом"));
                    break;
                default:
                    break;
                }
    };
    wb::Application app;
    wb::Worksheet& byBlock = *app.addWorkbook()->sheet(1);
    wb::Worksheet& byCell = *app.addWorkbook()->sheet(1);
    prepared(byBlock);
    prepared(byCell);
    wb::setBlockValues(byBlock.Cells(3, 2), block);
    for (size_t i = 0; i < block.size(); ++i)
        for (size_t j = 0; j < block[i].size(); ++j)
            byCell.Cells(3 + int(i), 2 + int(j)).setConstant(block[i][j]);

    EXPECT_EQ(byBlock.cells().size(), byCell.cells().size());
    for (int r = 1; r <= 14; ++r)
        for (int c = 1; c <= 10; ++c) {
            SCOPED_TRACE(QStringLiteral("R%1C%2").arg(r).arg(c).toStdString());
            const wb::Cell* a = byBlock.cellAt(r, c);
            const wb::Cell* b = byCell.cellAt(r, c);
            ASSERT_EQ(a == nullptr, b == nullptr);
            if (!a) continue;
            EXPECT_EQ(a->value, b->value);
            EXPECT_EQ(a->formula, b->formula);
            EXPECT_EQ(a->style, b->style);
        }
}
