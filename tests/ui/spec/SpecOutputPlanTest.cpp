// The output's plan: the steps each option brings, the workbook's print and finish flags, the
// index name, the table by form and the record counter.

#include "ui/spec/SpecOutputPlan.h"
#include "core/ExecOptions.h"

#include <gtest/gtest.h>

namespace {

using velto::ExecOptions;
using velto::SpecOutputPlan;

// The member pointer names the one flag to switch on, so a single loop can cover them all; the
// four booleans are the expected plan values, in the column order of the table.
struct OptionCase {
    const char* name;
    bool ExecOptions::*option;
    bool assemblyWrite, drawingUpdate, showStop, rebuild;
};

} // namespace

// Switches on one option at a time and compares the whole plan, so each step can be traced to its
// option. The RenameOccurences row, for instance, expects an assembly write and the stop display,
// hence CAD work, but no drawing update, rebuild or workbook.
TEST(SpecOutputPlan, EachOptionBringsItsSteps)
{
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
        // Fresh options in each pass keep the flag of the previous case from leaking into this
        // one.
        ExecOptions o;
        o.*c.option = true;
        const SpecOutputPlan p = velto::PlanSpecOutput(o, false, QString(), 1);
        EXPECT_EQ(p.assemblyWrite, c.assemblyWrite) << c.name;
        EXPECT_EQ(p.drawingUpdate, c.drawingUpdate) << c.name;
        // Not a column of the table: CAD work is expected exactly when the assembly or the drawing
        // is written.
        EXPECT_EQ(p.cadWork, c.assemblyWrite || c.drawingUpdate) << c.name;
        EXPECT_EQ(p.showStop, c.showStop) << c.name;
        EXPECT_EQ(p.rebuild, c.rebuild) << c.name;
        EXPECT_EQ(p.workbook, c.option == &ExecOptions::GetSpecification) << c.name;
        // The last argument is 1 here, so even RenameOccurences must leave the list alone.
        EXPECT_FALSE(p.emptyList) << c.name;
    }
    // A count of 3 by itself, with no option set, must bring no work.
    const SpecOutputPlan none = velto::PlanSpecOutput(ExecOptions{}, false, QString(), 3);
    EXPECT_FALSE(none.cadWork || none.workbook || none.showStop || none.rebuild);
}

// Pins the threshold between 1 and 2, and shows that both conditions are needed: renaming with a
// count of 1 keeps the list, and so does AsseUpdate with a count of 3.
TEST(SpecOutputPlan, RenamingEmptiesTheListOnlyForSeveralExecutions)
{
    ExecOptions o;
    o.RenameOccurences = true;
    EXPECT_TRUE(velto::PlanSpecOutput(o, false, QString(), 3).emptyList);
    EXPECT_TRUE(velto::PlanSpecOutput(o, false, QString(), 2).emptyList);
    EXPECT_FALSE(velto::PlanSpecOutput(o, false, QString(), 1).emptyList);
    o.RenameOccurences = false;
    o.AsseUpdate = true;
    EXPECT_FALSE(velto::PlanSpecOutput(o, false, QString(), 3).emptyList);
}

// Matching is by exact text: "print" in lower case and "View " with a trailing blank both behave
// like an unknown target, neither printed nor finished. Printing also implies finishing, while
// "View" finishes without printing.
TEST(SpecOutputPlan, PrintAndFinishFollowTheTargetExactly)
{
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

// The second argument decides: the same name passes through when it is true and comes back empty
// when it is false.
TEST(SpecOutputPlan, TheIndexNameOnlyWhileCodesAreShown)
{
    ExecOptions o;
    o.PoziUpdate = true;
    const QString name = QString::fromUtf8("Код");
    EXPECT_EQ(velto::PlanSpecOutput(o, true, name, 1).indexName, name);
    EXPECT_EQ(velto::PlanSpecOutput(o, false, name, 1).indexName, QString());
}

// Form "0" takes the first table without its last column, form "1" takes the second table whole,
// and other forms give no table.
TEST(SpecOutputPlan, TheTableByForm)
{
    velto::SpecTextTable a(40, 8);
    // Every cell carries its own row and column, so a shifted copy would show up in the text.
    for (int r = 0; r < 40; ++r)
        for (int c = 0; c < 8; ++c)
            a.set(r, c, QStringLiteral("a%1.%2").arg(r).arg(c));
    velto::SpecTextTable b(12, 18);
    b.set(11, 17, QStringLiteral("b"));

    const auto fromA = velto::SpecOutputTable(QStringLiteral("0"), a, b);
    // Stops the test before an empty result is dereferenced.
    ASSERT_TRUE(fromA);
    EXPECT_EQ(fromA->rows(), 40);
    // Eight columns go in and seven come out; the last cell kept is therefore (39, 6), counted
    // from 0.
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
    // The other table is usable in both of these calls, so the refusal comes from the one the form
    // selects.
    EXPECT_FALSE(velto::SpecOutputTable(QStringLiteral("0"), velto::SpecTextTable(5, 1), b));
}

// Plain digits on both sides, with no padding or thousands separator, as 1200 shows; an empty list
// still gives "0 / 0".
TEST(SpecOutputPlan, RecordCounter)
{
    EXPECT_EQ(velto::SpecRecCounterText(12, 15), QStringLiteral("12 / 15"));
    EXPECT_EQ(velto::SpecRecCounterText(0, 0), QStringLiteral("0 / 0"));
    EXPECT_EQ(velto::SpecRecCounterText(4, 1200), QStringLiteral("4 / 1200"));
}
