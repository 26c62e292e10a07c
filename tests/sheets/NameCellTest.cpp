// The name cell the specification's lines are fitted to: no wider than the name cell of any
// edit layout or formed page, and the text in it set at the size of a table row.

#include "GorvixTestAccess.h"
#include "support/TestSupport.h"

#include "core/Context.h"
#include "core/Settings.h"
#include "platform/workbook/Workbook.h"

#include <gtest/gtest.h>

// The names of this file's own, kept apart from the sources compiled with it in one unit.
namespace name_cell_test {

using GA = GorvixTestAccess;

namespace {

struct Fixture : GorvixWorld {
    clsGorvix::Sheet sheet = book->sheet(1)->shared_from_this();
    Fixture() { velto::ctx().settings->LanguageSpec = QStringLiteral("0"); }

    clsGorvix::FormingStatus form(const QString& font)
    {
        long pages = 0;
        return g
            .Forming(nullptr, sheet, TypicalForming([&](FormingSettings& s) {
                         s.font = font;
                         s.linedLR = false;
                     }),
                     nullptr, pages)
            .status;
    }
    double cellWidth(int row, int column) { return sheet->Cells(row, column).MergeArea().Width(); }
};

} // namespace

TEST(SpecNameCell, NoWiderThanTheNameCellOfEitherVariantEditedOrFormed)
{
    const double width = clsGorvix::SpecNameCellWidth();
    {
        Fixture f;
        f.g.Blank_SPA(f.sheet, QStringLiteral("Arial"), false);
        f.sheet->Cells(2, 5).setValue(QStringLiteral("Деталь"));
        EXPECT_GE(f.cellWidth(2, 5), width);
        ASSERT_EQ(f.form(QStringLiteral("Arial")), clsGorvix::FormingStatus::Formed);
        // form A's run of the name is the narrowest of all
        ASSERT_EQ(f.sheet->textAt(2, GA::nameColumnA4()), QStringLiteral("Деталь"));
        EXPECT_DOUBLE_EQ(f.cellWidth(2, GA::nameColumnA4()), width);
    }
    {
        Fixture f;
        f.g.Blank_SPB(f.sheet, QStringLiteral("Arial"), false, 2);
        f.sheet->Cells(2, 6).setConstant(QStringLiteral("-"));
        f.sheet->Cells(2, 7).setConstant(QStringLiteral("01"));
        f.sheet->Cells(7, 4).setValue(QStringLiteral("АБВГ.000001"));
        f.sheet->Cells(7, 5).setValue(QStringLiteral("Деталь"));
        EXPECT_GE(f.cellWidth(7, 5), width);
        ASSERT_EQ(f.form(QStringLiteral("Arial")), clsGorvix::FormingStatus::Formed);
        const int naim = gorvix_layout::printedRuns(
                             velto::SpecFormColumnAt(velto::kSpecFormBColumns, velto::SpecColNaim))
                             .front()
                             .first;
        ASSERT_EQ(f.sheet->textAt(5, naim), QStringLiteral("Деталь"));
        EXPECT_GE(f.cellWidth(5, naim), width);
    }
}

TEST(SpecNameCell, NamesAreSetAtTheSizeOfATableRowEditedAndFormed)
{
    const std::pair<const char*, double> fonts[] = {
        {"ISOCPEUR", 14}, {"Arial", 12}, {"Tahoma", 10}};
    for (const auto& [name, size] : fonts) {
        const QString font = QString::fromLatin1(name);
        EXPECT_DOUBLE_EQ(clsGorvix::RowFontSize(font), size) << name;
        Fixture f;
        f.g.Blank_SPA(f.sheet, font, false);
        f.sheet->Cells(2, 5).setValue(QStringLiteral("Деталь"));
        EXPECT_DOUBLE_EQ(f.sheet->Cells(2, 5).Font().Size(), size) << name;
        ASSERT_EQ(f.form(font), clsGorvix::FormingStatus::Formed) << name;
        const wb::Range formed = f.sheet->Cells(2, GA::nameColumnA4());
        EXPECT_EQ(formed.Font().Name(), font);
        EXPECT_DOUBLE_EQ(formed.Font().Size(), size) << name;
    }
}

} // namespace name_cell_test
