// Formulas evaluated again and again, between changes of the cells they refer to: the values are
// those of the cells as they stand each time (what is kept of a formula is its reading, never its
// value), the same text in other cells reads its references from there, formulas evaluated inside
// others, thousands of other formulas in between and a formula that cannot be read change
// nothing of that.

#include "platform/workbook/Workbook.h"

#include <gtest/gtest.h>

using namespace wb;

TEST(FormulaRead, FormulasEvaluatedAgainGiveTheValuesOfTheCellsAsTheyStand)
{
    Application app;
    Worksheet& ws = *app.addWorkbook()->sheet(1);
    const int rows = 40;
    for (int r = 1; r <= rows; ++r) {
        ws.Cells(r, 1).setValue(r);
        // a text of each row's own, and one text for every row that reads the cell before it
        ws.Cells(r, 2).setFormulaR1C1(QStringLiteral("=RC[-1]*2+%1").arg(r % 7));
        ws.Cells(r, 3).setFormulaR1C1(QStringLiteral("=RC[-1]+R1C1"));
    }
    ws.Cells(1, 5).setFormulaR1C1(QStringLiteral("=SUM(R1C3:R%1C3)").arg(rows));
    ws.Cells(2, 5).setFormulaR1C1(QStringLiteral("=R1C1+NOSUCH(1)"));
    auto expectValues = [&](int round) {
        SCOPED_TRACE(round);
        double sum = 0;
        const double first = ws.valueAt(1, 1).number;
        for (int r = 1; r <= rows; ++r) {
            const double a = ws.valueAt(r, 1).number;
            const double b = a * 2 + r % 7;
            ASSERT_EQ(ws.valueAt(r, 2), Value::num(b)) << r;
            ASSERT_EQ(ws.valueAt(r, 3), Value::num(b + first)) << r;
            sum += b + first;
        }
        EXPECT_EQ(ws.valueAt(1, 5), Value::num(sum));
        EXPECT_EQ(ws.valueAt(2, 5).type, Value::Error);
    };
    expectValues(0);
    for (int round = 1; round <= 4; ++round) {
        for (int r = 1; r <= rows; r += round)
            ws.Cells(r, 1).setValue(r * 10 + round);
        if (round == 3) {
            // more formulas than are kept, evaluated in between
            Worksheet& other = *app.addWorkbook()->sheet(1);
            for (int k = 0; k < 5000; ++k) {
                other.Cells(1 + k % 900, 1 + k / 900)
                    .setFormulaR1C1(QStringLiteral("=%1+1").arg(k));
                ASSERT_EQ(other.valueAt(1 + k % 900, 1 + k / 900), Value::num(k + 1));
            }
        }
        expectValues(round);
        expectValues(round); // and at once again, all of them read before
    }
}
