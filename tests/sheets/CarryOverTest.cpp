#include "GorvixTestAccess.h"

#include "attributes/clsAttDoc.h"
#include "core/Context.h"
#include "core/Settings.h"
#include "platform/workbook/Workbook.h"
#include "sheets/clsGorvix.h"

#include <gtest/gtest.h>

// The names of this file's own, kept apart from the sources compiled with it in one unit.
namespace carry_over_test {

namespace {

namespace xl = wb::xl;

const QString kDesignation = QStringLiteral("АБВГ.468157.001Э3");

struct Fixture : GorvixWorld {
    clsGorvix::Sheet sheet = book->sheet(1)->shared_from_this();
    // the header row of the edit form: the used range begins at row 1
    Fixture() { put(1, 4, QStringLiteral("Обозначение")); }
    wb::Worksheet& ws() { return *sheet; }
    // rows first..last filled in column D
    void fill(int first, int last)
    {
        for (int r = first; r <= last; ++r)
            ws().Cells(r, 4).setValue(QStringLiteral("Деталь %1").arg(r));
    }
    void put(int row, int col, const QString& text) { ws().Cells(row, col).setValue(text); }
    QString text(int row, int col) { return ws().textAt(row, col); }
    void scan()
    {
        g.MovingSectionsOnNewPage(sheet, QStringLiteral("D"), QString(), 24, 29, 1,
                                  QStringLiteral("Устанавливают п"), QStringLiteral("G"));
    }
};

} // namespace

TEST(CarryOver, HeadingsGoToTheStartOfAPage)
{
    struct Case {
        int heading;  // row of the heading
        int lastFull; // last filled row above it (rows between are empty)
        int wantRow;  // where it stands after
        int wantPage;
    };
    const Case cases[] = {
        {40, 39, 55, 3}, // page 2 ends at row 53: the heading opens page 3 on its second row
        {25, 24, 25, 2}, // already the first row of page 2
        {43, 39, 55, 3}, // three empty rows above are deleted first
        {6, 1, 3, 1},    // alone under the header: one row above it
    };
    for (const Case& c : cases) {
        Fixture f;
        f.fill(2, c.lastFull);
        f.put(c.heading, 4, QStringLiteral("Заголовок"));
        int row = c.heading;
        EXPECT_EQ(f.g.CarryOverOnNewPage(f.sheet, row, 24, 29, 1), c.wantPage) << c.heading;
        EXPECT_EQ(row, c.wantRow) << c.heading;
        EXPECT_EQ(f.text(c.wantRow, 4), QStringLiteral("Заголовок")) << c.heading;
        if (c.wantRow != c.heading || c.heading - c.lastFull > 1) {
            EXPECT_DOUBLE_EQ(f.ws().rowHeight(c.wantRow - 1), 26) << c.heading;
            EXPECT_EQ(f.ws().Rows(c.wantRow - 1).Orientation(), 0) << c.heading;
            EXPECT_TRUE(f.ws().Rows(c.wantRow - 1).Text().isEmpty()) << c.heading;
        }
        EXPECT_TRUE(f.app.DisplayAlerts);
    }
}

TEST(CarryOver, NotesHeadingMovesAndTheDocumentRefersToItsPage)
{
    for (const char* heading :
         {"Устанавливают по АБВГ.468157.001Э3", "устанавливают по абвг.468157.001э3",
          "Устанавливают при электромонтаже"}) {
        Fixture f;
        f.fill(2, 19);
        f.put(20, 4, kDesignation);
        f.put(21, 4, QString::fromUtf8(heading));
        f.scan();
        EXPECT_TRUE(f.responder.messages().empty());
        EXPECT_EQ(f.text(26, 4), QString::fromUtf8(heading)); // page 2, second row
        EXPECT_EQ(f.ws().mergeAreaOf(26, 4), wb::parseAddress(QStringLiteral("D26:E26")));
        EXPECT_EQ(f.ws().range(QStringLiteral("D26")).Font().Underline(), xl::UnderlineSingle);
        EXPECT_EQ(f.text(20, 7), QStringLiteral("См. лист 2")) << heading;
    }
}

TEST(CarryOver, ANoteOfTwoLinesGetsTheReferenceOnAFreshRow)
{
    Fixture f;
    f.fill(2, 9);
    f.put(10, 4, kDesignation);
    f.put(10, 7, QStringLiteral("Прим. 1"));
    f.put(11, 7, QStringLiteral("Прим. 2"));
    f.put(14, 4, QStringLiteral("Устанавливают по АБВГ.468157.001Э3"));
    f.put(15, 7, QStringLiteral("См. лист 9"));
    f.scan();
    EXPECT_EQ(f.text(11, 7), QStringLiteral("Прим. 2"));
    EXPECT_EQ(f.text(12, 7), QStringLiteral("См. лист 2"));
    EXPECT_EQ(f.text(26, 4), QStringLiteral("Устанавливают по АБВГ.468157.001Э3"));
}

// Pattern characters in a designation are taken literally: "#" matches no digit, and "["
// does not stop the run with a pattern error.
TEST(CarryOver, DesignationsAreComparedLiterally)
{
    for (const char* d : {"АБВГ.46815#.001Э3", "АБВГ.[468157.001Э3"}) {
        Fixture f;
        f.fill(2, 19);
        f.put(20, 4, kDesignation);
        f.put(21, 4, QStringLiteral("Устанавливают по ") + QString::fromUtf8(d));
        f.scan();
        EXPECT_TRUE(f.responder.messages().empty()) << d;
        EXPECT_TRUE(f.text(20, 7).isEmpty()) << d;
        EXPECT_EQ(f.text(26, 4).left(15), QStringLiteral("Устанавливают п")) << d;
    }
}

TEST(CarryOver, VariableDataMarkMovesOnlyTheFirstOneAndFormatsIt)
{
    Fixture f;
    f.fill(2, 30);
    f.put(31, 3, QStringLiteral("Переменные данные для исполнений"));
    f.put(40, 3, QStringLiteral("Переменные данные ещё"));
    f.g.MovingSectionsOnNewPage(f.sheet, QString(), QStringLiteral("Переменные данные"), 24, 29, 1,
                                QString(), QString());
    EXPECT_EQ(f.text(55, 3), QStringLiteral("Переменные данные для исполнений"));
    EXPECT_EQ(f.ws().range(QStringLiteral("C55")).Font().Underline(), xl::UnderlineSingle);
    EXPECT_EQ(f.ws().range(QStringLiteral("C55")).HorizontalAlignment(), xl::Center);
    EXPECT_EQ(f.text(64, 3), QStringLiteral("Переменные данные ещё"));
}

TEST(CarryOver, AFailureIsReportedWithTheMembersName)
{
    Fixture f;
    clsGorvix::Sheet none;
    f.g.MovingSectionsOnNewPage(none, QStringLiteral("D"), QString(), 24, 29, 1,
                                QStringLiteral("Устанавливают п"), QStringLiteral("G"));
    ASSERT_EQ(f.responder.messages().size(), 1u);
    EXPECT_TRUE(f.responder.last().text.startsWith(QStringLiteral("MovingSectionsOnNewPage: ")));
    EXPECT_EQ(f.responder.last().title, QStringLiteral("Gorvix.dll"));
}

// The reference of a notes block names the sheet the block is printed on: the document's first
// sheet number counts, and so does the title page that the A4 forming puts first. The block
// begins edit page 3 of a variant-A and of a variant-B specification.
TEST(CarryOver, TheReferenceNamesThePrintedSheet)
{
    struct Case {
        bool variantB;
        long firstSheet;
        bool titlePage;
        const char* want;
    };
    const Case cases[] = {
        {false, 1, false, "См. лист 3"}, {false, 3, false, "См. лист 5"},
        {false, 1, true, "См. лист 4"},  {true, 1, false, "См. лист 3"},
        {true, 3, false, "См. лист 5"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << (c.variantB ? "B" : "A") << ", first sheet "
                                        << c.firstSheet << (c.titlePage ? ", title page" : ""));
        GorvixWorld f;
        velto::ctx().settings->LanguageSpec = QStringLiteral("0");
        clsGorvix::Sheet sheet = f.book->sheet(1)->shared_from_this();
        int first = 0, pageThree = 0; // the first table row and the first row of edit page 3
        if (c.variantB) {
            f.g.Blank_SPB(sheet, QStringLiteral("Arial"), false, 2);
            sheet->Cells(2, 6).setConstant(QStringLiteral("-"));
            sheet->Cells(2, 7).setConstant(QStringLiteral("01"));
            first = 7, pageThree = 14 + 17 + 1;
        } else {
            f.g.Blank_SPA(sheet, QStringLiteral("Arial"), false);
            first = 2, pageThree = 24 + 29 + 1;
        }
        sheet->Cells(first, 4).setValue(kDesignation);
        sheet->Cells(first, 5).setValue(QStringLiteral("Схема электрическая принципиальная"));
        for (int r = first + 1; r < pageThree; ++r) {
            sheet->Cells(r, 4).setValue(QStringLiteral("АБВГ.%1").arg(r));
            sheet->Cells(r, 5).setValue(QStringLiteral("Деталь %1").arg(r));
        }
        sheet->Cells(pageThree, 4).setValue(QStringLiteral("Устанавливают по ") + kDesignation);
        sheet->Cells(pageThree + 1, 4).setValue(QStringLiteral("АБВГ.1"));
        clsAttDoc rec;
        if (c.titlePage) rec.SetByName(QStringLiteral("TitYes"), QStringLiteral("1"));
        long pages = 0;
        const auto r = f.g.Forming(&rec, sheet, TypicalForming([&](FormingSettings& s) {
            s.firstPageNumber = c.firstSheet;
            s.forPrint = false;
            s.addLR = false;
        }),
                                   nullptr, pages);
        ASSERT_EQ(r.status, clsGorvix::FormingStatus::Formed) << r.description.toStdString();
        QStringList references;
        for (const auto& [key, cell] : sheet->cells()) {
            (void)cell;
            const QString t = sheet->textAt(wb::Worksheet::keyRow(key), wb::Worksheet::keyCol(key));
            if (t.startsWith(QStringLiteral("См. лист"))) references << t;
        }
        EXPECT_EQ(references, QStringList{QString::fromUtf8(c.want)});
    }
}

} // namespace carry_over_test
