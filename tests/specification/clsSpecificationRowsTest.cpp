// Formatted rows, names over several rows, and sections of the active sheet.

#include "clsSpecificationTestFixture.h"

#include "platform/workbook/RangeFormat.h"

#include <gtest/gtest.h>

using namespace spec_fixture;
using TA = clsSpecificationTestAccess;

TEST(SpecRowInsert, BlankRowOfTheSheetsFormat)
{
    SpecSheet s;
    s.entry(5, QStringLiteral("АБВГ.301110.001"), QStringLiteral("Вал"));
    s.entry(6, QStringLiteral("АБВГ.301110.002"), QStringLiteral("Ось"));
    // Underline and bold sit on the very row where the new one goes in. They must not carry over:
    // an underline in the name column marks a heading, so an entry typed there would be taken for
    // one.
    s.sheet->Rows(5).Font().setUnderline(wb::xl::UnderlineSingle);
    s.sheet->Rows(5).Font().setBold(true);
    TA::rowInsert(s.spec, s.sheet, 5);
    EXPECT_EQ(s.name(5), QString());
    EXPECT_EQ(s.name(6), QStringLiteral("Вал"));
    EXPECT_EQ(s.name(7), QStringLiteral("Ось"));
    EXPECT_EQ(s.sheet->rowHeight(5), 26);
    const wb::Range cell = s.sheet->Cells(5, s.cNa);
    EXPECT_EQ(cell.Font().Underline(), wb::xl::None);
    EXPECT_FALSE(cell.Font().Bold());
    EXPECT_EQ(cell.HorizontalAlignment(), wb::xl::Left);
    EXPECT_EQ(s.sheet->Cells(5, s.cOb).HorizontalAlignment(), wb::xl::Left);
    EXPECT_EQ(cell.VerticalAlignment(), wb::xl::Center);
    EXPECT_FALSE(cell.WrapText());
}

TEST(SpecNaimRowsFind, EveryLineMustShowExactly)
{
    SpecSheet s;
    s.entry(5, QString(), QStringLiteral("Лента"));
    s.entry(6, QString(), QStringLiteral("изоляционная "));
    s.entry(8, QString(), QStringLiteral("Лента"));
    s.entry(9, QString(), QStringLiteral("изоляционная"));
    const QString name = QStringLiteral("Лента\r\nизоляционная");
    // Row 6 ends in a blank, so rows 5 and 6 do not match and the search goes on to 8 and 9. The
    // range found covers both lines of the name.
    const wb::Range found = TA::naimRowsFind(s.spec, s.sheet, name, 1);
    ASSERT_FALSE(found.isNothing());
    EXPECT_EQ(found.Address(), QStringLiteral("$E$8:$E$9"));
    // Starting at 9 skips the first line at 8, and the second line alone is no match. Nor is a
    // name whose first line is empty.
    EXPECT_TRUE(TA::naimRowsFind(s.spec, s.sheet, name, 9).isNothing());
    EXPECT_TRUE(
        TA::naimRowsFind(s.spec, s.sheet, QStringLiteral("\r\nизоляционная"), 1).isNothing());
}

TEST(SpecInsertRzdel, HeadingInTheFirstOfThreeRowsAtItsPlace)
{
    SpecSheet s;
    s.heading(3, kDocs);
    s.entry(5, kOboz + QStringLiteral(" СБ"), QStringLiteral("Сборочный чертеж"));
    s.heading(7, kStan);
    s.entry(9, QString(), QStringLiteral("Болт"));
    // Three rows go in at 7, where Стандартные изделия stood, and move it to 10. The heading takes
    // the first of them, whereas RowHeaderFind puts it in the second.
    TA::insertRzdel(s.spec, s.app, *s.g, kDeta);
    EXPECT_EQ(s.name(7), kDeta);
    EXPECT_TRUE(s.underlined(7, s.cNa));
    EXPECT_EQ(s.name(8), QString());
    EXPECT_EQ(s.name(9), QString());
    EXPECT_EQ(s.name(10), kStan);
    EXPECT_EQ(s.sheet->view().selection, QStringLiteral("7:7"));
    EXPECT_TRUE(s.app.ScreenUpdating);

    const int last = s.last();
    TA::insertRzdel(s.spec, s.app, *s.g, kDeta);
    EXPECT_EQ(s.last(), last) << "a heading that stands there already";
}

TEST(SpecInsertRzdel, AtTheEndTwoRowsBelowTheLastAndOnAnEmptySheetAtTheFirstRow)
{
    {
        SpecSheet s;
        s.heading(3, kDocs);
        s.entry(5, kOboz + QStringLiteral(" СБ"), QStringLiteral("Сборочный чертеж"));
        TA::insertRzdel(s.spec, s.app, *s.g, QStringLiteral("Материалы"));
        // The last used row is 5, so rows 6 and 7 stay empty above the heading.
        EXPECT_EQ(s.name(8), QStringLiteral("Материалы"));
    }
    {
        SpecSheet s;
        TA::insertRzdel(s.spec, s.app, *s.g, kDeta);
        EXPECT_EQ(s.name(3), kDeta);
    }
}

TEST(SpecInsertRzdel, FirstPartOfATwoPartHeading)
{
    SpecSheet s;
    // No sheet is passed: the method works on the active one, which the fixture has set through
    // the application.
    s.spec.InsertRzdel_1(s.app, 4, s.cNa, QStringLiteral("по АБВГ.301100.000 Э3"));
    EXPECT_EQ(s.oboz(4), QStringLiteral("Устанавливают"));
    EXPECT_EQ(s.sheet->Cells(4, s.cOb).HorizontalAlignment(), wb::xl::Right);
    EXPECT_TRUE(s.underlined(4, s.cOb));
    EXPECT_EQ(s.sheet->Cells(4, s.cNa).HorizontalAlignment(), wb::xl::Left);
}

TEST(SpecDeleteRzdel, OnlyAHeadingGoesWithoutAQuestion)
{
    SpecSheet s;
    s.heading(3, kDocs);
    s.entry(5, kOboz + QStringLiteral(" СБ"), QStringLiteral("Сборочный чертеж"));
    s.heading(7, kDeta);
    s.heading(8, kStan);
    s.entry(10, QString(), QStringLiteral("Болт"));
    // The next heading follows at once in row 8, so the section is a single row and there is no
    // content to ask about.
    TA::deleteRzdel(s.spec, s.app, *s.g, kDeta);
    EXPECT_TRUE(s.responder.messages().empty());
    EXPECT_EQ(s.name(7), kStan);
    EXPECT_TRUE(s.app.ScreenUpdating);
    EXPECT_TRUE(s.app.DisplayAlerts);
}

TEST(SpecDeleteRzdel, SectionWithRowsAsksFirst)
{
    SpecSheet s;
    s.heading(3, kDocs);
    s.entry(5, kOboz + QStringLiteral(" СБ"), QStringLiteral("Сборочный чертеж"));
    s.heading(7, kStan);
    s.responder.answer(2);
    // The section is given as a pattern: "Докум*" finds Документация, and the question shows the
    // pattern as passed. Answer 2 leaves the heading at 3; answer 1 deletes rows 3 to 6, which
    // brings the heading at 7 up to 3.
    TA::deleteRzdel(s.spec, s.app, *s.g, QStringLiteral("Докум*"));
    ASSERT_EQ(s.responder.messages().size(), 1u);
    EXPECT_EQ(s.responder.last().text,
              u8("Вы действительно хотите\r\nудалить раздел \"Докум*\"\r\nи все его содержимое?"));
    EXPECT_EQ(s.name(3), kDocs);
    s.responder.answer(1);
    TA::deleteRzdel(s.spec, s.app, *s.g, QStringLiteral("Докум*"));
    EXPECT_EQ(s.name(3), kStan);
}
