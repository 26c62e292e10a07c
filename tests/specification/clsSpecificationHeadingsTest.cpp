// Columns, the sheet's designation, section headings and sections of a specification sheet.

#include "clsSpecificationTestFixture.h"

#include "platform/workbook/RangeFormat.h"

#include <gtest/gtest.h>

using namespace spec_fixture;
using TA = clsSpecificationTestAccess;

namespace {

// Документация at 3, Сборочные единицы at 6, Стандартные изделия at 9, one entry each.
void threeSections(SpecSheet& s)
{
    // Rows 5 and 8 stay empty, so each of the first two sections ends in one blank row, and the
    // last used row is 10. The tests below count on these positions.
    s.heading(3, kDocs);
    s.entry(4, kOboz + QStringLiteral(" СБ"), QStringLiteral("Сборочный чертеж"));
    s.heading(6, kSbor);
    s.entry(7, QStringLiteral("АБВГ.301111.000"), QStringLiteral("Корпус"));
    s.heading(9, kStan);
    s.entry(10, QString(), QStringLiteral("Болт М6"));
}

} // namespace

TEST(SpecColumns, TitlesGiveTheColumnsOfBothForms)
{
    struct Case {
        SpecSheet::Form form;
        int ob, na, pr;
    };
    for (const Case& c : {Case{SpecSheet::A, 4, 5, 7}, Case{SpecSheet::B, 4, 5, 16}}) {
        SpecSheet s(c.form);
        // The format column starts at 7 to show that a positive value coming in is overwritten,
        // here with 1. Between the forms just the note column differs: 7 on form A, 16 on form B.
        int fr = 7, ob = 0, na = 0, pr = 0;
        s.spec.ColumnsSpec(s.sheet, fr, ob, na, pr);
        EXPECT_EQ(fr, 1);
        EXPECT_EQ(ob, c.ob);
        EXPECT_EQ(na, c.na);
        EXPECT_EQ(pr, c.pr) << "the note column of form " << int(c.form);
    }
}

// A negative argument means that the column is not wanted: -1 and -5 both come back unchanged,
// while ob, passed as 0, is still looked up and becomes 4.
TEST(SpecColumns, NegativeRequestsStayAndAMissingTitleChangesNothing)
{
    SpecSheet s;
    int fr = -1, ob = 0, na = -1, pr = -5;
    s.spec.ColumnsSpec(s.sheet, fr, ob, na, pr);
    EXPECT_EQ(fr, -1);
    EXPECT_EQ(ob, 4);
    EXPECT_EQ(na, -1);
    EXPECT_EQ(pr, -5);

    // This overwrites the name title in column 5. The designation title still stands in column 4,
    // yet ob stays 0 as well: one missing title leaves all the checked results as they came in.
    s.put(1, 5, QStringLiteral("Имя"));
    fr = 0, ob = 0, na = 0, pr = 0;
    s.spec.ColumnsSpec(s.sheet, fr, ob, na, pr);
    EXPECT_EQ(fr, 0);
    EXPECT_EQ(ob, 0);
    EXPECT_EQ(na, 0);
    ASSERT_FALSE(s.responder.messages().empty());
    EXPECT_TRUE(
        s.responder.last().text.contains(u8("ColumnsSpec: не найден заголовок \"Наименование\"")));
}

TEST(SpecColumns, RemembersNoSearchOptionsOfItsOwn)
{
    SpecSheet s;
    // A reference, so the checks after the call read the application's live options. The search
    // has to match whole cells whatever is set here.
    wb::FindOptions& o = s.app.findOptions();
    o.lookAt = wb::xl::Part;
    o.lookIn = wb::xl::Formulas;
    o.matchCase = false;
    // a part-of-cell search would take this cell for the designation title
    s.put(1, 2, QStringLiteral("Обозначение зоны"));
    int fr = 0, ob = 0, na = 0, pr = 0;
    s.spec.ColumnsSpec(s.sheet, fr, ob, na, pr);
    EXPECT_EQ(ob, 4);
    EXPECT_EQ(o.lookAt, wb::xl::Part);
    EXPECT_EQ(o.lookIn, wb::xl::Formulas);
    EXPECT_FALSE(o.matchCase);
}

TEST(SpecListSheet, DesignationOfTheSheetFromTheListSheet)
{
    SpecSheet s;
    EXPECT_EQ(s.spec.ObozBySheetName(s.sheet), kOboz);
    // The list sheet still holds the name "Спец", so a renamed sheet has no row there. That gives
    // an empty designation without a message, unlike the missing titles in the next test.
    s.sheet->setName(QStringLiteral("Другой"));
    EXPECT_EQ(s.spec.ObozBySheetName(s.sheet), QString());
    EXPECT_TRUE(s.responder.messages().empty());
}

TEST(SpecListSheet, MissingListSheetOrTitleIsSaid)
{
    {
        SpecSheet s(SpecSheet::A, false);
        EXPECT_EQ(s.spec.ObozBySheetName(s.sheet), QString());
        ASSERT_EQ(s.responder.messages().size(), 1u);
        EXPECT_TRUE(
            s.responder.last().text.contains(u8("ObozBySheetName: не найден заголовок \"Лист\"")));
    }
    {
        SpecSheet s;
        s.book->sheet(QStringLiteral("список"))->Cells(1, 3).setValue(QStringLiteral("Обозн."));
        EXPECT_EQ(s.spec.ObozBySheetName(s.sheet), QString());
        ASSERT_EQ(s.responder.messages().size(), 1u);
        EXPECT_TRUE(s.responder.last().text.contains(u8("не найден заголовок \"Обозначение\"")));
    }
}

TEST(SpecHeadings, FindStopsAtTheFirstLaterHeadingAndAddsThere)
{
    SpecSheet s;
    threeSections(s);
    EXPECT_EQ(TA::rowHeaderFind(s.spec, s.sheet, *s.g, kSbor, s.cNa, false), 6);
    EXPECT_EQ(TA::rowHeaderFind(s.spec, s.sheet, *s.g, kDeta, s.cNa, false), 0);
    EXPECT_EQ(s.last(), 10) << "a search without adding changes nothing";

    // Детали belongs before Стандартные изделия at 9, so three rows go in at 9: an empty one, the
    // heading at 10 and another empty one. The result is the row of the heading, not of the first
    // inserted row.
    EXPECT_EQ(TA::rowHeaderFind(s.spec, s.sheet, *s.g, kDeta, s.cNa, true), 10);
    EXPECT_EQ(s.name(9), QString());
    EXPECT_EQ(s.name(10), kDeta);
    EXPECT_TRUE(s.underlined(10, s.cNa));
    EXPECT_EQ(s.name(11), QString());
    EXPECT_EQ(s.name(12), kStan) << "the later heading moves down three rows";
    EXPECT_EQ(s.name(13), QStringLiteral("Болт М6"));
    EXPECT_EQ(s.name(7), QStringLiteral("Корпус"));
}

TEST(SpecHeadings, SheetWithoutHeadingsGetsItsFirstBelowTheTitles)
{
    struct Case {
        SpecSheet::Form form;
        int row;
    };
    for (const Case& c : {Case{SpecSheet::A, 3}, Case{SpecSheet::B, 6}}) {
        SpecSheet s(c.form);
        EXPECT_EQ(TA::rowHeaderFind(s.spec, s.sheet, *s.g, kDeta, s.cNa, true), c.row);
        EXPECT_EQ(s.name(c.row), kDeta);
        EXPECT_EQ(s.sheet->Cells(c.row, s.cNa).HorizontalAlignment(), wb::xl::Center);
        EXPECT_EQ(s.sheet->rowHeight(c.row - 1), 26);
    }
}

TEST(SpecHeadings, HeadingOutsideTheOrderGoesAfterTheLastRow)
{
    SpecSheet s;
    threeSections(s);
    const QString other = QStringLiteral("Прочее");
    // Прочее has no place in the order of the sections, so no later heading stops the search. The
    // last used row is 10, row 11 stays empty and the heading lands at 12.
    EXPECT_EQ(TA::rowHeaderFind(s.spec, s.sheet, *s.g, other, s.cNa, true), 12);
    EXPECT_EQ(s.name(10), QStringLiteral("Болт М6"));
    EXPECT_EQ(s.name(12), other);
}

TEST(SpecHeadings, OnlyUnderlinedTextsAreHeadingsBlanksAside)
{
    SpecSheet s;
    // Row 3 holds the right text without an underline and must be passed over; row 6 matches
    // although blanks surround its text. Both search methods have to agree on 6.
    s.put(3, s.cNa, kDeta);
    s.heading(6, QStringLiteral("  Детали  "));
    EXPECT_EQ(TA::rowHeaderFind(s.spec, s.sheet, *s.g, kDeta, s.cNa, false), 6);
    EXPECT_EQ(s.spec.RowHeaderSect(s.sheet, kDeta, s.cNa, 10), 6);
}

TEST(SpecHeadings, TwoPartHeadingsPutTheirFirstPartLeftOfTheName)
{
    struct Case {
        const char* second;
        const char* first;
    };
    for (const Case& c : {Case{"при электромонтаже", "Устанавливают"},
                          Case{"по АБВГ.301100.000 Э3", "Устанавливают"},
                          Case{"для исполнений", "Переменные данные"}, Case{"Детали", ""}}) {
        SpecSheet s;
        int row = 3;
        TA::rowHeaderInsert(s.spec, s.sheet, row, s.cNa, u8(c.second));
        EXPECT_EQ(row, 4);
        EXPECT_EQ(s.name(4), u8(c.second));
        EXPECT_EQ(s.oboz(4), u8(c.first));
        // An empty first part marks the ordinary heading, which is centred. The two parts of the
        // others are aligned towards each other, right in the designation column and left in the
        // name column.
        if (*c.first) {
            EXPECT_EQ(s.sheet->Cells(4, s.cOb).HorizontalAlignment(), wb::xl::Right);
            EXPECT_TRUE(s.underlined(4, s.cOb));
            EXPECT_EQ(s.sheet->Cells(4, s.cNa).HorizontalAlignment(), wb::xl::Left);
        } else {
            EXPECT_EQ(s.sheet->Cells(4, s.cNa).HorizontalAlignment(), wb::xl::Center);
        }
    }
}

TEST(SpecHeadings, RowHeaderSectExaminesRowTwoAndStopsAtVariableData)
{
    SpecSheet s;
    s.heading(2, kDocs);
    // The last argument bounds the search, but row 2 is examined even with a bound of 1.
    EXPECT_EQ(s.spec.RowHeaderSect(s.sheet, kDocs, s.cNa, 1), 2);
    s.heading(5, QStringLiteral("для исполнений"));
    s.heading(8, kDeta);
    // Row 8 lies within the bound of 20, yet the heading "для исполнений" at 5 ends the search
    // first, so the result is 0 as for a missing section.
    EXPECT_EQ(s.spec.RowHeaderSect(s.sheet, kDeta, s.cNa, 20), 0);
}

TEST(SpecHeadings, ViewScrollsToTheHeadingAndLeavesAMissingOneAlone)
{
    SpecSheet s;
    threeSections(s);
    s.spec.RowHeaderView(s.sheet, *s.g, kStan);
    EXPECT_EQ(s.sheet->view().scrollRow, 9);
    s.spec.RowHeaderView(s.sheet, *s.g, kDeta);
    EXPECT_EQ(s.sheet->view().scrollRow, 9);
    EXPECT_EQ(s.last(), 10);
}

TEST(SpecSheetSections, EmptySectionGoesWithoutAQuestion)
{
    SpecSheet s;
    threeSections(s);
    s.heading(12, kDeta);
    s.heading(15, QStringLiteral("Материалы"));
    s.put(16, s.cNa, QStringLiteral("Сталь"));
    // Between this heading and the next lie rows 13 and 14, both empty, so rows 12 to 14 go and
    // Материалы moves from 15 to 12.
    EXPECT_TRUE(TA::sectionDelete(s.spec, s.sheet, kDeta));
    EXPECT_TRUE(s.responder.messages().empty());
    EXPECT_EQ(s.name(12), QStringLiteral("Материалы"));
    EXPECT_TRUE(s.app.DisplayAlerts);
}

TEST(SpecSheetSections, SectionWithRowsIsDeletedOnlyAfterOK)
{
    SpecSheet s;
    threeSections(s);
    // The scripted answer 2 is Cancel: the method returns false and the heading stays at 6. With
    // 1, OK, rows 6 to 8 go and the next heading moves from 9 to 6.
    s.responder.answer(2);
    EXPECT_FALSE(TA::sectionDelete(s.spec, s.sheet, kSbor));
    ASSERT_EQ(s.responder.messages().size(), 1u);
    EXPECT_EQ(s.responder.last().text,
              u8("Вы действительно хотите удалить раздел \r\n\"Сборочные единицы\"\r\nи все его "
                 "содержимое?"));
    EXPECT_EQ(s.name(6), kSbor);

    s.responder.answer(1);
    EXPECT_TRUE(TA::sectionDelete(s.spec, s.sheet, kSbor));
    EXPECT_EQ(s.name(6), kStan);
    EXPECT_EQ(s.name(4), QStringLiteral("Сборочный чертеж"));
    // False stands for a missing section as well as for a refusal, so the result alone does not
    // tell the two apart.
    EXPECT_FALSE(TA::sectionDelete(s.spec, s.sheet, kDeta)) << "a missing section";
}
