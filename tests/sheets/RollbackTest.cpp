#include "GorvixTestAccess.h"
#include "support/TestSupport.h"

#include "attributes/clsAttDoc.h"
#include "core/Context.h"
#include "core/Settings.h"
#include "platform/workbook/Workbook.h"

#include <QElapsedTimer>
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

// Every cell of the first forming again in the second, and none besides, each difference
// named by its place.
void expectSameCells(const Contents& formed, const Contents& again)
{
    const auto addresses = [](const std::vector<wb::Area>& merges) {
        QStringList out;
        for (const wb::Area& m : merges)
            out << m.address();
        return out;
    };
    const QStringList before = addresses(formed.merges), after = addresses(again.merges);
    for (const QString& m : before)
        if (!after.contains(m)) ADD_FAILURE() << "the merge " << m.toStdString() << " is gone";
    for (const QString& m : after)
        if (!before.contains(m)) ADD_FAILURE() << "the merge " << m.toStdString() << " is new";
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

// The rows of a formed sheet whose cells in the columns from c1 to c2 hold the text.
std::vector<int> rowsWith(const wb::Worksheet& ws, const QString& text, int c1, int c2)
{
    std::vector<int> rows;
    for (int r = 1; r <= ws.lastUsedRow(); ++r)
        for (int c = c1; c <= c2; ++c)
            if (ws.textAt(r, c) == text) {
                rows.push_back(r);
                break;
            }
    return rows;
}

// The column of a row that holds a text; 0 when none does.
int columnWith(const wb::Worksheet& ws, int row, const QString& text)
{
    for (int c = 1; c <= 64; ++c)
        if (ws.textAt(row, c) == text) return c;
    return 0;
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

// A quantity too wide for its 10 mm at the table's lettering is formed in a smaller one; the
// rollback gives it the edit form's lettering again, as every other entry has, in both forms.
TEST(Rollback, AQuantityComesBackAtTheTableLettering)
{
    for (const bool variantA : {true, false}) {
        SCOPED_TRACE(variantA ? "form A" : "variant B");
        Fixture f;
        const QString font = QStringLiteral("ISOCPEUR");
        const int row = variantA ? 2 : 7;
        if (variantA)
            f.g.Blank_SPA(f.sheet, font, false);
        else
            f.g.Blank_SPB(f.sheet, font, false, 1);
        f.sheet->Cells(row, 5).setConstant(QStringLiteral("Лента"));
        f.sheet->Cells(row, 6).setConstant(QStringLiteral("1000"));
        ASSERT_EQ(f.form().status, Status::Formed);
        const std::vector<int> formed = rowsWith(*f.sheet, QStringLiteral("1000"), 1, 80);
        ASSERT_EQ(formed.size(), 1u);
        const int column = columnWith(*f.sheet, formed.front(), QStringLiteral("1000"));
        ASSERT_LT(f.sheet->Cells(formed.front(), column).Font().Size(), 14);

        ASSERT_TRUE(f.g.Rollback(f.sheet, font));
        ASSERT_EQ(f.sheet->textAt(row, 6), QStringLiteral("1000"));
        EXPECT_EQ(f.sheet->Cells(row, 6).Font().Size(), 14);
        EXPECT_EQ(f.sheet->Cells(row, 6).Font().Size(), f.sheet->Cells(row, 5).Font().Size());
    }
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
        expectSameCells(formed, contentsOf(*f.sheet));
    }
}

} // namespace rollback_test

namespace rollback_test {

namespace {

// A specification's rows written one after the other from the first row of the table, as the
// output writes them; a wrapped name goes on in the name column of the rows below.
struct SpecRows {
    wb::Worksheet& ws;
    int row;
    int items = 0;
    void item(const QString& oboz, const QStringList& name, const QString& quantity,
              const QString& format = {})
    {
        ws.Cells(row, 1).setConstant(format);
        ws.Cells(row, 3).setConstant(QString::number(++items));
        ws.Cells(row, 4).setConstant(oboz);
        ws.Cells(row, 6).setConstant(quantity);
        for (const QString& line : name)
            ws.Cells(row++, 5).setConstant(line);
    }
    // a section title, or an execution's or the notes' heading, with the empty row under it
    void heading(int column, const QString& text)
    {
        ws.Cells(row, column).setConstant(text);
        row += 2;
    }
    // the variable data's heading, over the designation and the name
    void variableData()
    {
        wb::Range both = ws.range(ws.Cells(row, 4), ws.Cells(row, 5));
        both.Merge();
        both.Cells(1, 1).setConstant(QStringLiteral("Переменные данные для исполнений"));
        row += 2;
    }
    void until(int r)
    {
        while (row < r)
            item({}, {QStringLiteral("Болт М8-6gx%1.58").arg(items + 10)}, QStringLiteral("4"));
    }
};

const QString kWiring = QStringLiteral("АБВГ.468157.001Э3");
const QString kWiringNotes = QStringLiteral("Устанавливают по АБВГ.468157.001Э3");

} // namespace

// A variant-A specification whose wiring notes go to a new page, with a record that a page end
// parts above them. The carry put the notes block on the second row of its page and the
// keeping of the record on one page then pushed it down by the rows it inserted; a rolled-back
// sheet formed again put it back, five rows higher, and left the rows of the first forming
// empty. Formed, rolled back and formed again, the sheet has the cells of the first forming,
// the notes block standing where the carry put it and the wiring document referring to its
// sheet, with the variable data on a page of their own or not.
TEST(Rollback, ASpecificationWhoseRowsWereCarriedFormsAgainTheSame)
{
    struct Case {
        const char* what;
        int wrappedAt;       // the first row of the wrapped record
        QStringList wrapped; // its name, line by line
        int itemsAfter;      // items between it and the variable data
    };
    const Case cases[] = {
        {"a name of two rows over the end of page 1",
         24,
         {QStringLiteral("Кронштейн"), QStringLiteral("правый")},
         8},
        {"a record of three wrapped rows over the end of page 1",
         23,
         {QStringLiteral("Планка"), QStringLiteral("крепления"), QStringLiteral("разъема")},
         8},
        {"a record of three wrapped rows over the end of page 2",
         52,
         {QStringLiteral("Планка"), QStringLiteral("крепления"), QStringLiteral("разъема")},
         2},
    };
    for (const Case& c : cases)
        for (bool peda : {false, true}) {
            SCOPED_TRACE(testing::Message()
                         << c.what << (peda ? ", variable data on a new page" : ""));
            Fixture f;
            f.g.Blank_SPA(f.sheet, "Arial", false);
            SpecRows rows{*f.sheet, 2};
            rows.heading(5, QStringLiteral("Документация"));
            rows.item(QStringLiteral("АБВГ.301100.000СБ"), {QStringLiteral("Сборочный чертеж")}, {},
                      QStringLiteral("А1"));
            rows.item(kWiring, {QStringLiteral("Схема электрическая"), QStringLiteral("монтажная")},
                      {}, QStringLiteral("А3"));
            rows.items = 0;
            ++rows.row;
            rows.heading(5, QStringLiteral("Стандартные изделия"));
            rows.until(c.wrappedAt);
            rows.item({}, c.wrapped, QStringLiteral("2"));
            for (int i = 0; i < c.itemsAfter; ++i)
                rows.item({}, {QStringLiteral("Шайба %1").arg(i + 8)}, QStringLiteral("8"));
            ++rows.row;
            rows.variableData();
            rows.heading(5, QStringLiteral("АБВГ.301100.000-01"));
            rows.item({}, {QStringLiteral("Гайка М8")}, QStringLiteral("4"));
            ++rows.row;
            rows.heading(4, kWiringNotes);
            for (int i = 0; i < 4; ++i)
                rows.item({}, {QStringLiteral("Реле РЭС%1").arg(i + 10)}, QStringLiteral("1"));

            long pages = 0;
            const auto form = [&] {
                return f.g.Forming(&f.rec, f.sheet, TypicalForming([&](FormingSettings& s) {
                    s.pedaWithNewPage = peda;
                }),
                                   nullptr, pages);
            };
            ASSERT_EQ(form().status, Status::Formed);
            const Contents formed = contentsOf(*f.sheet);
            const long formedPages = pages;

            // The notes heading on the second row of a page: under the page's table header and
            // the empty row the carry left. The wiring document refers to that sheet.
            const wb::Worksheet& ws = *f.sheet;
            const std::vector<int> notes = rowsWith(ws, kWiringNotes, 1, 12);
            ASSERT_EQ(notes.size(), 1u);
            const std::vector<int> heads = rowsWith(ws, QStringLiteral("Поз."), 1, 12);
            const auto header = std::find_if(heads.rbegin(), heads.rend(),
                                             [&](int r) { return r < notes.front(); });
            ASSERT_NE(header, heads.rend());
            EXPECT_EQ(notes.front(), *header + 2);
            const auto sheetNumber =
                std::count_if(heads.begin(), heads.end(), [&](int r) { return r < notes.front(); });
            ASSERT_TRUE(f.g.Rollback(f.sheet, QStringLiteral("Arial")));
            const std::vector<int> document = rowsWith(*f.sheet, kWiring, 4, 4);
            ASSERT_EQ(document.size(), 1u);
            EXPECT_EQ(f.sheet->textAt(document.front(), 7),
                      QStringLiteral("См. лист %1").arg(sheetNumber));

            ASSERT_EQ(form().status, Status::Formed);
            EXPECT_EQ(pages, formedPages);
            expectSameCells(formed, contentsOf(*f.sheet));
            EXPECT_TRUE(f.responder.messages().empty());
        }
}

} // namespace rollback_test

namespace rollback_test {

// A variant-B specification of eleven executions with the wiring notes and a record parted by
// the end of page 1: the eleventh execution's block is a copy of the table below it. The carries
// placed the table's rows before the copy was made, so the block's notes heading stood within
// a page; the rolled-back sheet keeps the block, and its forming placed that heading anew.
// Formed, rolled back and formed again, the sheet has the cells of the first forming, with or
// without the setting that keeps the rows of a base designation on one page; the notes begin a
// page in every block and each block's wiring document refers to the sheet of its notes.
TEST(Rollback, VariantBWithCarriedRowsFormsAgainTheSame)
{
    for (bool carry : {false, true}) {
        SCOPED_TRACE(carry ? "the rows of a base designation kept on one page" : "");
        Fixture f;
        f.sheet->setName(QStringLiteral("АБВГ.301100.000"));
        f.g.Blank_SPB(f.sheet, "Arial", false, 10);
        f.sheet->Cells(1, 10).setConstant(QStringLiteral("АБВГ.301100.000-"));
        for (int e = 1; e <= 11; ++e)
            f.sheet->Cells(2, e <= 10 ? 5 + e : 6 + e)
                .setConstant(e == 1 ? QStringLiteral("-")
                                    : QStringLiteral("%1").arg(e - 1, 2, 10, QChar(u'0')));
        SpecRows rows{*f.sheet, 7};
        rows.heading(5, QStringLiteral("Документация"));
        rows.item(kWiring, {QStringLiteral("Схема электрическая")}, {}, QStringLiteral("А3"));
        rows.items = 0;
        ++rows.row;
        rows.heading(5, QStringLiteral("Детали"));
        rows.item(QStringLiteral("АБВГ.715101.001"), {QStringLiteral("Планка")},
                  QStringLiteral("1"));
        rows.item(
            QStringLiteral("АБВГ.715102.001"),
            {QStringLiteral("Кронштейн"), QStringLiteral("правый"), QStringLiteral("длинный")},
            QStringLiteral("2"));
        ++rows.row;
        rows.heading(5, QStringLiteral("Стандартные изделия"));
        for (int i = 0; i < 11; ++i)
            rows.item({}, {QStringLiteral("Болт М8-6gx%1.58").arg(20 + i)}, QStringLiteral("4"));
        ++rows.row;
        rows.heading(4, kWiringNotes);
        for (int i = 0; i < 4; ++i)
            rows.item({}, {QStringLiteral("Реле РЭС%1").arg(i + 10)}, QStringLiteral("1"));
        // the eleventh execution's quantities
        for (int r = 7; r < rows.row; ++r)
            if (!f.sheet->textAt(r, 6).isEmpty()) f.sheet->Cells(r, 17).setConstant(u"2"_qs);
        ASSERT_EQ(f.state(), 3);

        long pages = 0;
        const auto form = [&] {
            return f.g.Forming(&f.rec, f.sheet, TypicalForming([&](FormingSettings& s) {
                s.carryOfRecords = carry;
            }),
                               nullptr, pages);
        };
        const auto r = form();
        ASSERT_EQ(r.status, Status::Formed) << r.description.toStdString();
        const Contents formed = contentsOf(*f.sheet);
        const long formedPages = pages;

        const wb::Worksheet& ws = *f.sheet;
        // the turned page's grid, a column on after the change sheet's footer column
        const int lastColumn = gorvix_layout::spbPage().grid.columns() + 1;
        const std::vector<int> notes = rowsWith(ws, kWiringNotes, 1, lastColumn);
        ASSERT_EQ(notes.size(), 2u) << "the table's and the block's";
        const std::vector<int> heads = rowsWith(ws, QStringLiteral("Поз."), 1, lastColumn);
        const std::vector<int> pageHeads =
            rowsWith(ws, QStringLiteral("Кол. на исполн."), 1, lastColumn);
        const std::vector<int> documents = rowsWith(ws, kWiring, 1, lastColumn);
        ASSERT_EQ(documents.size(), 2u);
        for (size_t k = 0; k < 2; ++k) {
            const int n = notes[k];
            const auto header =
                std::find_if(heads.rbegin(), heads.rend(), [&](int h) { return h < n; });
            ASSERT_NE(header, heads.rend());
            // The row of the execution numbers under the captions ends the page's header.
            EXPECT_LE(n - (*header + 1), 2) << "block " << k << ": the notes begin their page";
            // Between the page's header and the notes heading stands no record.
            const int nameColumn = columnWith(ws, *header, QStringLiteral("Наименование"));
            const int designationColumn = columnWith(ws, *header, QStringLiteral("Обозначение"));
            for (int e = *header + 1; e < n; ++e) {
                EXPECT_TRUE(ws.textAt(e, nameColumn).isEmpty()) << "block " << k << " row " << e;
                EXPECT_TRUE(ws.textAt(e, designationColumn).isEmpty())
                    << "block " << k << " row " << e;
            }
            const auto sheetNumber =
                std::count_if(pageHeads.begin(), pageHeads.end(), [&](int h) { return h < n; });
            const std::vector<int> references =
                rowsWith(ws, QStringLiteral("См. лист %1").arg(sheetNumber), 1, lastColumn);
            ASSERT_FALSE(references.empty()) << "block " << k;
            EXPECT_EQ(references.front(), documents[k]) << "block " << k;
        }

        ASSERT_TRUE(f.g.Rollback(f.sheet, QStringLiteral("Arial")));
        ASSERT_EQ(f.state(), 3);
        ASSERT_EQ(form().status, Status::Formed);
        EXPECT_EQ(pages, formedPages);
        expectSameCells(formed, contentsOf(*f.sheet));
        EXPECT_TRUE(f.responder.messages().empty());
    }
}

// A formed specification with one cell added at XFD1048576 took 184 s to roll back: each empty
// column up to the far one was deleted alone, each deletion shifting every cell, and the rows
// after the change sheet one by one. The rollback costs what the sheet's cells cost: the far
// cell costs no time and changes no other cell, deleted with the rows after the change sheet,
// or kept right of the table's last column where there is none.
TEST(Rollback, ACellFarOffCostsNoMoreThanTheCellsThatExist)
{
    for (const bool changeSheet : {true, false}) {
        SCOPED_TRACE(changeSheet ? "with the change sheet" : "without the change sheet");
        Contents back[2];
        qint64 ms[2] = {};
        for (const bool far : {false, true}) {
            Fixture f;
            f.g.Blank_SPA(f.sheet, "Arial", false);
            for (int r = 2; r < 102; ++r)
                f.sheet->Cells(r, 5).setConstant(QStringLiteral("запись %1").arg(r));
            const auto formed = f.g.Forming(
                &f.rec, f.sheet, TypicalForming([&](FormingSettings& s) { s.addLR = changeSheet; }),
                nullptr, f.pages);
            ASSERT_EQ(formed.status, Status::Formed) << formed.description.toStdString();
            if (far) f.sheet->Cells(wb::MaxRows, wb::MaxCols).setConstant(QStringLiteral("край"));
            QElapsedTimer clock;
            clock.start();
            ASSERT_TRUE(f.g.Rollback(f.sheet, QStringLiteral("Arial")));
            ms[far] = clock.elapsed();
            EXPECT_EQ(f.state(), 1);
            back[far] = contentsOf(*f.sheet);
        }
        EXPECT_LT(ms[1], 2000) << "ms; without the far cell " << ms[0] << " ms";
        const auto kept = std::find_if(back[1].cells.begin(), back[1].cells.end(),
                                       [](const auto& c) { return c.second == u"край"; });
        if (changeSheet) {
            EXPECT_EQ(kept, back[1].cells.end());
        } else {
            ASSERT_NE(kept, back[1].cells.end());
            int lastRow = 0, lastColumn = 0;
            for (const auto& [at, text] : back[0].cells) {
                lastRow = std::max(lastRow, at.first);
                lastColumn = std::max(lastColumn, at.second);
            }
            EXPECT_GT(kept->first.first, lastRow);
            EXPECT_EQ(kept->first.second, lastColumn + 1);
            back[1].cells.erase(kept);
        }
        expectSameCells(back[0], back[1]);
    }
}

} // namespace rollback_test
