// The output's plan: the steps each option brings, the workbook's print and finish flags, the
// index name, the table by form and the record counter.

#include "ui/specification/SpecOutputPlan.h"
#include "core/ExecOptions.h"

#include <algorithm>
#include <gtest/gtest.h>

namespace {

using velto::ExecOptions;
using velto::SpecOutputPlan;

// Ties one switch of ExecOptions, held as a pointer to its bool member, to the plan flags it must
// bring, so a single loop can turn on a different switch for each row.
struct OptionCase {
    const char* name;
    bool ExecOptions::*option;
    bool assemblyWrite, drawingUpdate, showStop, rebuild;
};

} // namespace

TEST(SpecOutputPlan, EachOptionBringsItsSteps)
{
    // cadWork and workbook have no column here: the loop derives the first from the two write
    // flags and expects the second for GetSpecification alone.
    const OptionCase cases[] = {
        {"AsseUpdate", &ExecOptions::AsseUpdate, true, false, false, false},
        {"NaimToPartNumber", &ExecOptions::NaimToPartNumber, true, false, false, false},
        {"RenameOccurences", &ExecOptions::RenameOccurences, true, false, true, false},
        {"CompInSequence", &ExecOptions::CompInSequence, true, false, false, false},
        {"PoziUpdate", &ExecOptions::PoziUpdate, false, true, true, true},
        {"TableUpdate", &ExecOptions::TableUpdate, false, true, false, false},
        {"GetSpecification", &ExecOptions::GetSpecification, false, false, false, false},
    };
    for (const OptionCase& c : cases) {
        // Fresh options for each row keep exactly one switch on; a shared object would add up the
        // steps of the rows before.
        ExecOptions o;
        o.*c.option = true;
        // One execution is passed on purpose: with several, the RenameOccurences row would set
        // emptyList and fail the last check of the loop.
        const SpecOutputPlan p = velto::PlanSpecOutput(o, false, QString(), 1);
        EXPECT_EQ(p.assemblyWrite, c.assemblyWrite) << c.name;
        EXPECT_EQ(p.drawingUpdate, c.drawingUpdate) << c.name;
        EXPECT_EQ(p.cadWork, c.assemblyWrite || c.drawingUpdate) << c.name;
        EXPECT_EQ(p.showStop, c.showStop) << c.name;
        EXPECT_EQ(p.rebuild, c.rebuild) << c.name;
        EXPECT_EQ(p.workbook, c.option == &ExecOptions::GetSpecification) << c.name;
        EXPECT_FALSE(p.emptyList) << c.name;
    }
    const SpecOutputPlan none = velto::PlanSpecOutput(ExecOptions{}, false, QString(), 3);
    EXPECT_FALSE(none.cadWork || none.workbook || none.showStop || none.rebuild);
}

TEST(SpecOutputPlan, RenamingEmptiesTheListOnlyForSeveralExecutions)
{
    ExecOptions o;
    o.RenameOccurences = true;
    EXPECT_TRUE(velto::PlanSpecOutput(o, false, QString(), 3).emptyList);
    // Two executions are already several, so the limit lies between 1 and 2.
    EXPECT_TRUE(velto::PlanSpecOutput(o, false, QString(), 2).emptyList);
    EXPECT_FALSE(velto::PlanSpecOutput(o, false, QString(), 1).emptyList);
    o.RenameOccurences = false;
    // AsseUpdate writes the assembly too, yet with three executions it empties nothing: the rule
    // hangs on renaming, not on the write.
    o.AsseUpdate = true;
    EXPECT_FALSE(velto::PlanSpecOutput(o, false, QString(), 3).emptyList);
}

TEST(SpecOutputPlan, PrintAndFinishFollowTheTargetExactly)
{
    // The target is compared whole and by letter case: "print" and "View " with its trailing blank
    // plan neither step. "Print" also finishes, while "View" finishes without printing.
    const struct {
        const char* target;
        bool print, finished;
    } cases[] = {
        {"View", false, true}, {"Print", true, true},   {"Edit", false, false},
        {"", false, false},    {"print", false, false}, {"View ", false, false},
    };
    for (const auto& c : cases) {
        ExecOptions o;
        o.GetSpecification = true;
        o.SpecificationFor = QString::fromUtf8(c.target);
        const SpecOutputPlan p = velto::PlanSpecOutput(o, false, QString(), 1);
        EXPECT_EQ(p.print, c.print) << c.target;
        EXPECT_EQ(p.finished, c.finished) << c.target;
    }
}

TEST(SpecOutputPlan, TheIndexNameOnlyWhileCodesAreShown)
{
    ExecOptions o;
    o.PoziUpdate = true;
    const QString name = QString::fromUtf8("Код");
    // The same name goes into both calls, so only the second argument can decide whether it
    // reaches the plan.
    EXPECT_EQ(velto::PlanSpecOutput(o, true, name, 1).indexName, name);
    EXPECT_EQ(velto::PlanSpecOutput(o, false, name, 1).indexName, QString());
}

TEST(SpecOutputPlan, TheTableByForm)
{
    velto::SpecTextTable a(40, 8);
    // Each cell carries its own row and column, so a shifted or transposed copy would show: row
    // 39, column 6 must read "a39.6".
    for (int r = 0; r < 40; ++r)
        for (int c = 0; c < 8; ++c)
            a.set(r, c, QStringLiteral("a%1.%2").arg(r).arg(c));
    velto::SpecTextTable b(12, 18);
    // Only the far corner is filled, which proves that form B keeps all 18 columns where form A is
    // cut from 8 to 7.
    b.set(11, 17, QStringLiteral("b"));

    const auto fromA = velto::SpecOutputTable(QStringLiteral("0"), a, b);
    ASSERT_TRUE(fromA);
    EXPECT_EQ(fromA->rows(), 40);
    EXPECT_EQ(fromA->columns(), 7);
    EXPECT_EQ(fromA->text(39, 6), QStringLiteral("a39.6"));
    EXPECT_EQ(fromA->text(0, 0), QStringLiteral("a0.0"));

    const auto fromB = velto::SpecOutputTable(QStringLiteral("1"), a, b);
    ASSERT_TRUE(fromB);
    EXPECT_EQ(fromB->rows(), 12);
    EXPECT_EQ(fromB->columns(), 18);
    EXPECT_EQ(fromB->text(11, 17), QStringLiteral("b"));

    EXPECT_FALSE(velto::SpecOutputTable(QStringLiteral("2"), a, b));
    EXPECT_FALSE(velto::SpecOutputTable(QString(), a, b));
    // A table of one column holds nothing to output.
    EXPECT_FALSE(velto::SpecOutputTable(QStringLiteral("1"), a, velto::SpecTextTable(5, 1)));
    // The form picks which table is measured: b is wide enough here, but form "0" looks at the
    // one-column first table and gives nothing.
    EXPECT_FALSE(velto::SpecOutputTable(QStringLiteral("0"), velto::SpecTextTable(5, 1), b));
}

namespace {

// The table of form A as it was cut before: every cell of the seven visible columns copied one
// by one into a new sheet array of as many rows.
velto::SpecTextTable cutCellByCell(const velto::SpecTextTable& sheetA)
{
    // The smaller count wins: 12 columns become 7, but 5 stay 5, so the loop never asks for a
    // column the sheet lacks.
    velto::SpecSheetArray cut(sheetA.rows(), std::min(velto::SheetShownColumns, sheetA.columns()));
    for (int r = 0; r < sheetA.rows(); ++r)
        for (int c = 0; c < cut.columns(); ++c)
            cut.set(r, c, sheetA.text(r, c));
    return cut;
}

} // namespace

// The table of form A holds what the cut cell by cell held: the rows, the columns up to the
// seven visible ones, every text, the form; and it stays a table of its own.
TEST(SpecOutputPlan, TheTableOfFormAIsTheSheetArrayCutAsCellByCell)
{
    // The widths fall below, on and above the seven shown columns, and the last two cases grow
    // after they are made.
    const struct {
        int rows, columns;
        int grownTo; // a row written past the last one, -1 none
    } cases[] = {{1, 2, -1},    {3, 5, -1},   {40, 7, -1}, {40, 8, -1},
                 {9000, 8, -1}, {25, 12, -1}, {10, 8, 30}, {2, 3, 6}};
    for (const auto& c : cases) {
        velto::SpecSheetArray a(c.rows, c.columns);
        // Leaves about a third of the cells unwritten, at places that move with the row: columns
        // 0, 3 and 6 in row 0, columns 2 and 5 in row 1. Gaps must come through the cut as well as
        // texts.
        for (int r = 0; r < c.rows; ++r)
            for (int col = 0; col < c.columns; ++col)
                if ((r * 7 + col) % 3 != 0) a.set(r, col, QStringLiteral("т%1.%2").arg(r).arg(col));
        // Writing past the end grows the array: row 30 turns 10 rows into 31. With 8 columns the
        // text lands in the last one, which the cut drops, yet the added rows must still be
        // counted.
        if (c.grownTo >= 0) a.set(c.grownTo, c.columns - 1, QStringLiteral("последняя"));
        // The reference is taken before the call under test and before the writes below, so it
        // keeps the sheet's first state.
        const velto::SpecTextTable before = cutCellByCell(a);
        const auto table = velto::SpecOutputTable(QStringLiteral("0"), a, velto::SpecTextTable());
        ASSERT_TRUE(table) << c.rows << "x" << c.columns;
        EXPECT_EQ(table->rows(), before.rows()) << c.rows << "x" << c.columns;
        // A fatal check, since the loop below reads the table by the reference's column count.
        ASSERT_EQ(table->columns(), before.columns()) << c.rows << "x" << c.columns;
        EXPECT_EQ(table->form(), before.form());
        EXPECT_EQ(velto::OutputFormOf(*table), velto::OutputFormOf(before));
        for (int r = 0; r < before.rows(); ++r)
            for (int col = 0; col < before.columns(); ++col)
                ASSERT_EQ(table->text(r, col), before.text(r, col)) << r << "," << col;
        // A table of its own: writing into it leaves the sheet array as it was.
        velto::SpecTextTable written = *table;
        written.set(0, 0, QStringLiteral("другая"));
        // Two rows past the end makes the copy grow as well, so a shared row store would show up
        // in the sheet's row count.
        written.set(written.rows() + 2, 1, QStringLiteral("ниже"));
        EXPECT_EQ(a.text(0, 0), before.text(0, 0));
        // With grownTo at -1 the second term is 0 and the made count stands; with 6 it is 7, more
        // than the 2 rows made.
        EXPECT_EQ(a.rows(), std::max(c.rows, c.grownTo + 1));
        EXPECT_EQ(table->text(0, 0), before.text(0, 0));
    }
}

TEST(SpecOutputPlan, RecordCounter)
{
    EXPECT_EQ(velto::SpecRecCounterText(12, 15), QStringLiteral("12 / 15"));
    EXPECT_EQ(velto::SpecRecCounterText(0, 0), QStringLiteral("0 / 0"));
    // The total is written without a thousands separator.
    EXPECT_EQ(velto::SpecRecCounterText(4, 1200), QStringLiteral("4 / 1200"));
}
