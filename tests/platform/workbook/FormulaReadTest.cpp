// Formulas evaluated again and again, between changes of the cells they refer to: the values are
// those of the cells as they stand each time (what is kept of a formula is its reading, never its
// value), the same text in other cells reads its references from there, formulas evaluated inside
// others, thousands of other formulas in between and a formula that cannot be read change
// nothing of that. The copies of a workbook share what they calculate only while they stand
// unchanged, and a cycle met in one copy leaves the others as they were.

#include "platform/workbook/Workbook.h"
#include "platform/workbook/Xlsx.h"

#include <QTemporaryDir>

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

namespace {

// A workbook whose second sheet calculates from its list sheet.
std::shared_ptr<Workbook> listAndSheet(Application& app)
{
    std::shared_ptr<Workbook> book = app.addWorkbook()->copyFor(&app);
    Worksheet& list = *book->sheet(1);
    list.setName(QStringLiteral("список"));
    list.Cells(1, 1).setValue(5);
    Worksheet& ws = *book->addSheet(nullptr, &list, QStringLiteral("лист"));
    ws.Cells(1, 2).setFormulaR1C1(QStringLiteral("='список'!R1C1*2"));
    ws.Cells(2, 2).setFormulaR1C1(QStringLiteral("=R1C2+1"));
    return book;
}

} // namespace

// The copies of a workbook share what is calculated while they stand as they were copied: a
// change of any sheet of one copy gives that copy values and made things of its own, and the
// other copies keep theirs.
TEST(FormulaRead, CopiesShareTheirValuesOnlyWhileTheyStandUnchanged)
{
    Application app;
    const std::shared_ptr<Workbook> base = listAndSheet(app);
    int makings = 0;
    const auto made = [&](const Workbook& b, const QString& what = QStringLiteral("сумма")) {
        const Worksheet& ws = *b.sheet(2);
        return *ws.keptWhileUnchanged<double>(what, [&] {
            ++makings;
            return ws.valueAt(1, 2).number + ws.valueAt(2, 2).number;
        });
    };
    EXPECT_EQ(made(*base), 21.0);
    const std::shared_ptr<Workbook> first = base->copyFor(nullptr);
    const std::shared_ptr<Workbook> second = first->copyFor(nullptr);
    EXPECT_EQ(made(*first), 21.0);
    EXPECT_EQ(made(*second), 21.0);
    EXPECT_EQ(makings, 1);
    EXPECT_EQ(made(*second, QStringLiteral("другое")), 21.0); // another name is made anew
    EXPECT_EQ(makings, 2);

    // the list sheet of the first copy changed: its sheet calculates again, alone
    first->sheet(1)->Cells(1, 1).setValue(7);
    EXPECT_EQ(first->sheet(2)->valueAt(2, 2), Value::num(15));
    EXPECT_EQ(made(*first), 29.0);
    EXPECT_EQ(makings, 3);
    EXPECT_EQ(made(*base), 21.0);
    EXPECT_EQ(second->sheet(2)->valueAt(2, 2), Value::num(11));
    EXPECT_EQ(makings, 3);
    // a copy of the changed one shares its values, not the base's
    const std::shared_ptr<Workbook> third = first->copyFor(nullptr);
    EXPECT_EQ(made(*third), 29.0);
    EXPECT_EQ(makings, 3);
    // the base changed after its copies were taken, calculated before them
    base->sheet(1)->Cells(1, 1).setValue(1);
    EXPECT_EQ(made(*base), 5.0);
    EXPECT_EQ(made(*second), 21.0);
    EXPECT_EQ(second->sheet(2)->valueAt(1, 2), Value::num(10));
}

// What a cycle gives may depend on the cell asked first: here A1 names C1 while it waits for B1,
// and C1 asked while A1 waits closes a cycle that A1 asked first never closes. A copy asked in
// one order leaves nothing of that in what it shares: a copy asked the other way gives what a
// workbook of its own gives.
TEST(FormulaRead, ACycleCalculatedInOneCopyLeavesTheOthersAsTheyWere)
{
    const auto cyclic = [](Application& app) {
        Workbook* book = app.addWorkbook();
        Worksheet& ws = *book->sheet(1);
        ws.Cells(1, 1).setFormulaR1C1(QStringLiteral("=IF(R1C2=\"\",R1C3,1)"));
        ws.Cells(1, 2).setFormulaR1C1(QStringLiteral("=2"));
        ws.Cells(1, 3).setFormulaR1C1(QStringLiteral("=R1C1"));
        ws.Cells(2, 1).setValue(2);
        ws.Cells(1, 4).setFormulaR1C1(QStringLiteral("=R2C1+1")); // outside any cycle
        return book;
    };
    // the two orders on workbooks of their own
    Application alone;
    Worksheet& aFirst = *cyclic(alone)->sheet(1);
    const Value a1 = aFirst.valueAt(1, 1), c1 = aFirst.valueAt(1, 3);
    Worksheet& cFirst = *cyclic(alone)->sheet(1);
    const Value c1Other = cFirst.valueAt(1, 3), a1Other = cFirst.valueAt(1, 1);
    ASSERT_NE(c1, c1Other); // the orders differ, or the test shows nothing

    Application app;
    const std::shared_ptr<Workbook> base = cyclic(app)->copyFor(nullptr);
    EXPECT_EQ(base->sheet(1)->valueAt(1, 4), Value::num(3)); // calculated before the copies
    const std::shared_ptr<Workbook> one = base->copyFor(nullptr);
    const std::shared_ptr<Workbook> other = base->copyFor(nullptr);
    EXPECT_EQ(one->sheet(1)->valueAt(1, 1), a1);
    EXPECT_EQ(one->sheet(1)->valueAt(1, 3), c1);
    EXPECT_EQ(other->sheet(1)->valueAt(1, 3), c1Other);
    EXPECT_EQ(other->sheet(1)->valueAt(1, 1), a1Other);
    EXPECT_EQ(base->copyFor(nullptr)->sheet(1)->valueAt(1, 4), Value::num(3));
}

// A file opened again while reads are kept gives the values its first reading calculated, and
// what was made of them, without calculating again; a file whose list sheet alone was changed
// calculates the sheet that reads from it again.
TEST(FormulaRead, AFileOpenedAgainCalculatesFromItsCellsAsTheyAreNow)
{
    QTemporaryDir dir;
    const QString file = dir.filePath(QStringLiteral("книга.xlsx"));
    const auto save = [&](double listValue) {
        Application app;
        const std::shared_ptr<Workbook> book = listAndSheet(app);
        book->sheet(1)->Cells(1, 1).setValue(listValue);
        book->SaveAs(file);
    };
    int makings = 0;
    const auto opened = [&] {
        Application app;
        const Worksheet& ws = *app.open(file)->sheet(2);
        const double sum = *ws.keptWhileUnchanged<double>(QStringLiteral("сумма"), [&] {
            ++makings;
            return ws.valueAt(1, 2).number + ws.valueAt(2, 2).number;
        });
        EXPECT_EQ(sum, ws.valueAt(1, 2).number + ws.valueAt(2, 2).number);
        return ws.valueAt(2, 2);
    };
    const KeptReads kept;
    save(5);
    EXPECT_EQ(opened(), Value::num(11));
    EXPECT_EQ(opened(), Value::num(11));
    EXPECT_EQ(makings, 1);
    save(8);
    EXPECT_EQ(opened(), Value::num(17));
    EXPECT_EQ(makings, 2);
    EXPECT_EQ(opened(), Value::num(17));
    EXPECT_EQ(makings, 2);
}
