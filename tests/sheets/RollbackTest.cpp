#include "GorvixTestAccess.h"
#include "support/TestSupport.h"

#include "attributes/clsAttDoc.h"
#include "core/Context.h"
#include "core/Settings.h"
#include "platform/workbook/Workbook.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <map>

// The names of this file's own, kept apart from the sources compiled with it in one unit.
namespace rollback_test {

namespace {

namespace xl = wb::xl;
using Status = clsGorvix::FormingStatus;
using Sheet = clsGorvix::Sheet;

struct Fixture : GorvixWorld {
    Sheet sheet = book->sheet(1)->shared_from_this();
    clsAttDoc rec;
    long pages = 0;
    Fixture() { velto::ctx().settings->LanguageSpec = QStringLiteral("0"); }

    // formed with the change sheet and the logo
    clsGorvix::FormingResult form()
    {
        return g.Forming(&rec, sheet, TypicalForming([&](FormingSettings& s) {
            s.logoFile = testing_support::fixture(QStringLiteral("sheets/logo.png"));
            s.lrSheets = 1;
        }),
                         nullptr, pages);
    }
    int state()
    {
        int rowHead = 0, colFrmt = 0, colPrim = 0;
        Sheet s = sheet;
        return int(g.StateOfDocument(s, rowHead, colFrmt, colPrim));
    }
};

// What a sheet holds, cell by cell (formula or shown text) and merge by merge.
struct Contents {
    std::map<std::pair<int, int>, QString> cells;
    std::vector<wb::Area> merges;
    bool operator==(const Contents&) const = default;
};

Contents contentsOf(const wb::Worksheet& ws)
{
    Contents c;
    for (const auto& [k, cell] : ws.cells()) {
        if (!cell.hasContent()) continue;
        const int r = wb::Worksheet::keyRow(k), col = wb::Worksheet::keyCol(k);
        c.cells[{r, col}] = cell.formula.isEmpty() ? ws.textAt(r, col) : cell.formula;
    }
    c.merges = ws.merges();
    std::sort(c.merges.begin(), c.merges.end(), [](const wb::Area& a, const wb::Area& b) {
        return std::tie(a.r1, a.c1, a.r2, a.c2) < std::tie(b.r1, b.c1, b.r2, b.c2);
    });
    return c;
}

bool hasPicture(const wb::Worksheet& ws, const QString& name)
{
    return std::any_of(ws.pictures().begin(), ws.pictures().end(),
                       [&](const wb::Picture& p) { return p.name == name; });
}

} // namespace

// Every formable kind, A4 and A3, comes back to its edit state with its entries where they
// were, without the logo, the change sheet and the frame; forming it again gives the first
// formed sheet.
TEST(Rollback, FormedSheetsComeBackAndFormAgainTheSame)
{
    using Make = void (*)(clsGorvix&, Sheet&);
    struct Case {
        Make make;
        int edit, formed, column, firstRow;
    };
    const Case cases[] = {
        {[](clsGorvix& g, Sheet& s) { g.Blank_SPA(s, "Arial", false); }, 1, 2, 5, 2},
        {[](clsGorvix& g, Sheet& s) { g.Blank_VN(s, "Arial", false); }, 16, 17, 2, 2},
        {[](clsGorvix& g, Sheet& s) { g.Blank_TB(s, "Arial", false); }, 18, 19, 3, 2},
        {[](clsGorvix& g, Sheet& s) { g.Blank_VSA(s, "Arial", false); }, 5, 6, 3, 3},
        {[](clsGorvix& g, Sheet& s) { g.Blank_VPA(s, "Arial", false); }, 10, 11, 2, 3},
        {[](clsGorvix& g, Sheet& s) { g.Blank_VI(s, "Arial", false); }, 12, 13, 7, 3},
        {[](clsGorvix& g, Sheet& s) { g.Blank_VDEA(s, "Arial", false); }, 14, 15, 2, 3},
    };
    for (const Case& c : cases) {
        Fixture f;
        c.make(f.g, f.sheet);
        for (int r = c.firstRow; r < c.firstRow + 40; ++r)
            f.sheet->Cells(r, c.column).setConstant(QStringLiteral("запись %1").arg(r));
        f.sheet
            ->addPicture(testing_support::fixture(QStringLiteral("sheets/logo.png")), 0, 0, 10, 10)
            .name = QStringLiteral("Схема");
        const auto r = f.form();
        ASSERT_EQ(r.status, Status::Formed) << c.edit << r.description.toStdString();
        ASSERT_EQ(f.state(), c.formed);
        ASSERT_TRUE(hasPicture(*f.sheet, QStringLiteral("LOGO"))) << c.edit;
        const Contents formed = contentsOf(*f.sheet);
        const long formedPages = f.pages;

        f.app.DisplayAlerts = true;
        ASSERT_TRUE(f.g.Rollback(f.sheet, QStringLiteral("Arial"))) << c.edit;
        EXPECT_EQ(f.state(), c.edit);
        for (int row = c.firstRow; row < c.firstRow + 40; ++row) {
            EXPECT_EQ(f.sheet->textAt(row, c.column), QStringLiteral("запись %1").arg(row))
                << c.edit << " row " << row;
            EXPECT_EQ(f.sheet->rowHeight(row), 26) << c.edit << " row " << row;
        }
        for (int row : {c.firstRow + 1, c.firstRow + 30})
            for (const wb::Border& b : f.book->styles().at(f.sheet->styleAt(row, c.column)).borders)
                EXPECT_FALSE(b.visible()) << c.edit << " row " << row;
        EXPECT_FALSE(hasPicture(*f.sheet, QStringLiteral("LOGO"))) << c.edit;
        EXPECT_TRUE(hasPicture(*f.sheet, QStringLiteral("Схема"))) << c.edit;
        for (int row = 1; row <= 400; ++row)
            EXPECT_NE(f.sheet->textAt(row, 1), QStringLiteral("Лист регистрации изменений"));
        EXPECT_EQ(f.sheet->view().splitRow, c.firstRow - 1) << c.edit;
        EXPECT_TRUE(f.sheet->view().freezePanes);
        EXPECT_EQ(f.sheet->view().zoom, 100);
        EXPECT_TRUE(f.app.DisplayAlerts);
        EXPECT_TRUE(f.responder.messages().empty()) << c.edit;

        ASSERT_EQ(f.form().status, Status::Formed) << c.edit;
        EXPECT_EQ(f.pages, formedPages) << c.edit;
        const Contents again = contentsOf(*f.sheet);
        EXPECT_EQ(again.merges, formed.merges) << c.edit;
        EXPECT_EQ(again.cells, formed.cells) << c.edit;
    }
}

// The forming gives the table rows of each page what the page's frame leaves them, and the
// title page rows of its own: the rollback keeps the table rows, with the edit height again,
// and takes the title page that follows the last page away with the frames.
TEST(Rollback, TheTableRowsStayAndTheTitlePageGoes)
{
    Fixture f;
    f.g.Blank_SPA(f.sheet, "Arial", false);
    for (int r = 2; r < 62; ++r)
        f.sheet->Cells(r, 5).setConstant(QStringLiteral("запись %1").arg(r));
    f.rec.SetByName(QStringLiteral("TitYes"), QStringLiteral("Да"));
    f.rec.SetByName(QStringLiteral("Stamp0"), QStringLiteral("Утверждаю"));
    long pages = 0;
    ASSERT_EQ(f.g.Forming(&f.rec, f.sheet,
                          TypicalForming([](FormingSettings& s) { s.addLR = false; }), nullptr,
                          pages)
                  .status,
              Status::Formed);
    ASSERT_EQ(pages, 4); // three pages and the title page
    EXPECT_NE(f.sheet->rowHeight(2), 26);
    ASSERT_TRUE(f.g.Rollback(f.sheet, QStringLiteral("Arial")));
    for (int r = 2; r < 62; ++r) {
        EXPECT_EQ(f.sheet->textAt(r, 5), QStringLiteral("запись %1").arg(r)) << r;
        EXPECT_EQ(f.sheet->rowHeight(r), 26) << r;
    }
    for (int r = 62; r <= 200; ++r)
        EXPECT_TRUE(f.sheet->Rows(r).Text().isEmpty()) << r;
}

// A sheet in edit form, or one without a document, is left as it is, and the caller is told.
TEST(Rollback, ASheetWithoutAFormedDocumentIsLeftAlone)
{
    for (bool blank : {true, false}) {
        Fixture f;
        if (blank) f.g.Blank_VSA(f.sheet, "Arial", false);
        f.sheet->Cells(3, 2).setConstant(QStringLiteral("АБВГ.001"));
        f.sheet->range("C5:D5").Merge();
        const Contents before = contentsOf(*f.sheet);
        const wb::SheetView view = f.sheet->view();
        f.app.DisplayAlerts = true;
        f.app.ScreenUpdating = true;
        EXPECT_FALSE(f.g.Rollback(f.sheet, QStringLiteral("Arial")));
        EXPECT_EQ(contentsOf(*f.sheet), before);
        EXPECT_EQ(f.sheet->view(), view);
        EXPECT_TRUE(f.app.DisplayAlerts);
        EXPECT_TRUE(f.app.ScreenUpdating);
    }
}

// A failure on the way back (here a variant-B sheet whose header rows cannot be inserted)
// reaches the caller with the alerts and the screen updating as they were.
TEST(Rollback, AFailureRestoresAlertsAndScreenUpdating)
{
    Fixture f;
    const char* titles[] = {"Формат",          "Зона",      "Поз.", "Обозначение", "Наименование",
                            "Кол. на исполн.", "Примечание"};
    const char* cells[] = {"B3", "D3", "F3", "G3", "J3", "P3", "AD3"};
    for (int i = 0; i < 7; ++i)
        f.sheet->range(QString::fromLatin1(cells[i])).setConstant(QString::fromUtf8(titles[i]));
    ASSERT_EQ(f.state(), 4);
    f.sheet->Cells(wb::MaxRows, 5).setConstant(QStringLiteral("край"));
    f.app.DisplayAlerts = true;
    f.app.ScreenUpdating = true;
    EXPECT_THROW(f.g.Rollback(f.sheet, QStringLiteral("Arial")), std::exception);
    EXPECT_TRUE(f.app.DisplayAlerts);
    EXPECT_TRUE(f.app.ScreenUpdating);
    EXPECT_EQ(GorvixTestAccess::current(f.g), nullptr);
}

// The section headings of a variant-A specification come back merged over D:E: the
// variable-data heading with its full text, the execution differences while their rows hold
// text, every installation-notes heading once, the notes while they hold text.
TEST(Rollback, SpecificationHeadingsAreMergedAgain)
{
    Fixture f;
    f.g.Blank_SPA(f.sheet, "Arial", false);
    const std::pair<int, const char*> rows[] = {{3, "Переменные данные"},
                                                {5, "Различия исполнений"},
                                                {6, "-01 без крышки"},
                                                {7, "-02 без винтов"},
                                                {12, "Устанавливают по АБВГ.001Э3"},
                                                {16, "Устанавливают по АБВГ.002Э3"},
                                                {20, "Примечания"},
                                                {21, "1. Текст"},
                                                {23, "2. Текст"}};
    for (const auto& [row, text] : rows)
        f.sheet->Cells(row, 4).setConstant(QString::fromUtf8(text));
    for (int r = 2; r <= 30; ++r)
        f.sheet->Cells(r, 5).setConstant(QStringLiteral("Деталь %1").arg(r));
    ASSERT_EQ(f.form().status, Status::Formed);
    ASSERT_TRUE(f.g.Rollback(f.sheet, QStringLiteral("Arial")));
    ASSERT_EQ(f.state(), 1);
    auto rowOf = [&](const QString& start) {
        for (int r = 2; r <= 200; ++r)
            if (f.sheet->textAt(r, 4).startsWith(start)) return r;
        return 0;
    };
    auto mergedDE = [&](int row) {
        const wb::Area want{row, 4, row, 5};
        return std::find(f.sheet->merges().begin(), f.sheet->merges().end(), want) !=
               f.sheet->merges().end();
    };
    const int peda = rowOf(QStringLiteral("Переменные данные"));
    ASSERT_GT(peda, 0);
    EXPECT_EQ(f.sheet->textAt(peda, 4), QStringLiteral("Переменные данные для исполнений"));
    EXPECT_TRUE(mergedDE(peda));
    EXPECT_EQ(f.sheet->Cells(peda, 4).Font().Underline(), xl::UnderlineSingle);
    const int diff = rowOf(QStringLiteral("Различия исполнений"));
    ASSERT_GT(diff, 0);
    for (int r = diff; r <= diff + 2; ++r) {
        EXPECT_TRUE(mergedDE(r)) << r;
        EXPECT_EQ(f.sheet->Cells(r, 4).HorizontalAlignment(), xl::Left) << r;
    }
    EXPECT_FALSE(mergedDE(diff + 3));
    for (const char* heading : {"Устанавливают по АБВГ.001Э3", "Устанавливают по АБВГ.002Э3"}) {
        const int r = rowOf(QString::fromUtf8(heading));
        ASSERT_GT(r, 0) << heading;
        EXPECT_TRUE(mergedDE(r)) << heading;
        EXPECT_EQ(f.sheet->Cells(r, 4).Font().Underline(), xl::UnderlineSingle) << heading;
    }
    const int notes = rowOf(QStringLiteral("Примечания"));
    ASSERT_GT(notes, 0);
    EXPECT_TRUE(mergedDE(notes));
    EXPECT_TRUE(mergedDE(rowOf(QStringLiteral("1. Текст"))));
    EXPECT_TRUE(mergedDE(rowOf(QStringLiteral("2. Текст"))));
    EXPECT_FALSE(mergedDE(rowOf(QStringLiteral("1. Текст")) + 1));
}

// A formed variant-B specification of one, four and eleven executions comes back to its edit
// form, and forming it again gives the first formed sheet cell by cell: with eleven, the block
// of the eleventh execution keeps its group marker and its page heads "10".
TEST(Rollback, VariantBFormsAgainTheSame)
{
    for (int executions : {1, 4, 11}) {
        SCOPED_TRACE(testing::Message() << executions << " executions");
        Fixture f;
        // the sheet as the output leaves it: named after the designation, which heads the
        // quantity columns
        f.sheet->setName(QStringLiteral("АБВГ.301100.000"));
        f.g.Blank_SPB(f.sheet, "Arial", false, std::min(executions, 10));
        f.sheet->Cells(1, 10).setConstant(QStringLiteral("АБВГ.301100.000-"));
        for (int e = 1; e <= executions; ++e) {
            const int col = e <= 10 ? 5 + e : 6 + e;
            f.sheet->Cells(2, col).setConstant(
                e == 1 ? QStringLiteral("-") : QStringLiteral("%1").arg(e - 1, 2, 10, QChar(u'0')));
            for (int r = 7; r < 7 + 30; ++r)
                f.sheet->Cells(r, col).setValue(e * 100 + r);
        }
        for (int r = 7; r < 7 + 30; ++r) {
            f.sheet->Cells(r, 4).setValue(QStringLiteral("АБВГ.%1").arg(r));
            f.sheet->Cells(r, 5).setValue(QStringLiteral("Деталь %1").arg(r));
            f.sheet->Cells(r, 16).setValue(QStringLiteral("прим %1").arg(r));
        }
        ASSERT_EQ(f.state(), 3);
        const auto r = f.form();
        ASSERT_EQ(r.status, Status::Formed) << r.description.toStdString();
        ASSERT_EQ(f.state(), 4);
        const Contents formed = contentsOf(*f.sheet);
        const long formedPages = f.pages;

        ASSERT_TRUE(f.g.Rollback(f.sheet, QStringLiteral("Arial")));
        EXPECT_EQ(f.state(), 3);
        for (int row = 7; row < 7 + 30; ++row) {
            EXPECT_EQ(f.sheet->textAt(row, 4), QStringLiteral("АБВГ.%1").arg(row)) << row;
            EXPECT_EQ(f.sheet->textAt(row, 6), QString::number(100 + row)) << row;
        }
        EXPECT_TRUE(f.responder.messages().empty());

        ASSERT_EQ(f.form().status, Status::Formed);
        EXPECT_EQ(f.pages, formedPages);
        const Contents again = contentsOf(*f.sheet);
        EXPECT_EQ(again.merges, formed.merges);
        for (const auto& [at, text] : formed.cells) {
            const auto it = again.cells.find(at);
            if (it == again.cells.end())
                ADD_FAILURE() << "R" << at.first << "C" << at.second << " \"" << text.toStdString()
                              << "\" is gone";
            else if (it->second != text)
                ADD_FAILURE() << "R" << at.first << "C" << at.second << " \"" << text.toStdString()
                              << "\" became \"" << it->second.toStdString() << "\"";
        }
        for (const auto& [at, text] : again.cells)
            if (!formed.cells.count(at))
                ADD_FAILURE() << "R" << at.first << "C" << at.second << " \"" << text.toStdString()
                              << "\" is new";
    }
}

} // namespace rollback_test
