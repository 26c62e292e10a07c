#include "GorvixTestAccess.h"
#include "support/TestSupport.h"

#include "attributes/clsAttDoc.h"
#include "core/Context.h"
#include "core/Settings.h"
#include "platform/runtime/EventPacing.h"
#include "platform/workbook/Workbook.h"
#include "platform/workbook/Xlsx.h"

#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QProcess>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTimer>
#include <functional>
#include <gtest/gtest.h>

// The names of this file's own, kept apart from the sources compiled with it in one unit.
namespace forming_a4_test {

using GA = GorvixTestAccess;

namespace {

namespace xl = wb::xl;
using Status = clsGorvix::FormingStatus;
using gorvix_layout::ColumnRun;
constexpr int kOboz = 3, kNaim = 4; // the table columns of the designation and the name

struct Fixture : GorvixWorld {
    clsGorvix::Sheet sheet = book->sheet(1)->shared_from_this();
    bool forPrint = true, addLR = true;
    int lrSheets = 2;
    clsAttDoc* rec = nullptr;
    long pages = 0;
    bool* stopFlag = &velto::ctx().StopFlag; // the program's, as the output hands it
    Fixture() { velto::ctx().settings->LanguageSpec = QStringLiteral("0"); }

    // an edit specification of the given table rows (names in column E)
    void spa(int rows)
    {
        g.Blank_SPA(sheet, QStringLiteral("Arial"), false);
        for (int r = 2; r <= rows + 1; ++r)
            sheet->Cells(r, 5).setValue(QStringLiteral("Деталь %1").arg(r - 1));
    }
    clsGorvix::FormingResult form(const QString& intWeight = "1", const QString& extWeight = "2")
    {
        return g.Forming(rec, sheet, TypicalForming([&](FormingSettings& s) {
                             s.forPrint = forPrint;
                             s.addLR = addLR;
                             s.linesIntWeight = intWeight;
                             s.linesExtWeight = extWeight;
                             s.lrSheets = lrSheets;
                         }),
                         stopFlag, pages);
    }
    // the text of a frame's cells, named in the frame's letters (V33, C108), on the page grid
    QString text(const QString& a) { return sheet->range(GA::a4(a)).Cells(1, 1).Text(); }
    // the cells of the run of a table column of the specification in a row ("G40:O40")
    static QString run(int tableColumn, int row)
    {
        const ColumnRun r = gorvix_layout::a4TableRuns(DocumentState::SpaEdit).at(tableColumn);
        return wb::Area{row, r.first, row, r.last}.address(false);
    }
    static QString runs(int firstColumn, int lastColumn, int row)
    {
        const auto all = gorvix_layout::a4TableRuns(DocumentState::SpaEdit);
        return wb::Area{row, all.at(firstColumn).first, row, all.at(lastColumn).last}.address(
            false);
    }
    static int nameColumn() { return GA::nameColumnA4(); }
    static int designationColumn() { return GA::a4TableColumn(DocumentState::SpaEdit, 3); }
    // What the print check finds printing the workbook, saved into the folder; empty, with the
    // reason, when it cannot check.
    QJsonObject printChecked(const QTemporaryDir& dir, QString& skip)
    {
        const QString file = dir.filePath(QStringLiteral("formed.xlsx"));
        wb::saveXlsx(*book, file);
        return testing_support::printCheck(file, skip);
    }
    // millimetres of rows first to last
    double heightMm(int first, int last) const
    {
        double h = 0;
        for (int r = first; r <= last; ++r)
            h += sheet->rowHeight(r);
        return h * 25.4 / 72;
    }
    bool merged(const QString& a)
    {
        const wb::Area want = wb::parseAddress(a);
        for (const wb::Area& m : sheet->merges())
            if (m == want) return true;
        return false;
    }
    wb::Border border(int row, int col, wb::BorderSlot slot)
    {
        return book->styles().at(sheet->styleAt(row, col)).borders[slot];
    }
    // whether a line stands between the row and the one above it, in the column
    bool lineAbove(int row, int col)
    {
        return border(row, col, wb::BorderTop).lineStyle != xl::None ||
               border(row - 1, col, wb::BorderBottom).lineStyle != xl::None;
    }
    std::vector<int> breaks() { return {sheet->hPageBreaks().begin(), sheet->hPageBreaks().end()}; }
};

} // namespace

TEST(FormingA4, EveryKindIsFormedOnceThenNothingToForm)
{
    using Make = void (*)(clsGorvix&, clsGorvix::Sheet&);
    const std::pair<Make, int> kinds[] = {
        {[](clsGorvix& g, clsGorvix::Sheet& s) { g.Blank_SPA(s, "Arial", false); }, 2},
        {[](clsGorvix& g, clsGorvix::Sheet& s) { g.Blank_PE(s, true, "Arial", false); }, 9},
        {[](clsGorvix& g, clsGorvix::Sheet& s) { g.Blank_PE(s, false, "Arial", false); }, 9},
        {[](clsGorvix& g, clsGorvix::Sheet& s) { g.Blank_VN(s, "Arial", false); }, 17},
        {[](clsGorvix& g, clsGorvix::Sheet& s) { g.Blank_TB(s, "Arial", false); }, 19},
        {[](clsGorvix& g, clsGorvix::Sheet& s) { g.Blank_VE(s, "Arial", false); }, 21},
        {[](clsGorvix& g, clsGorvix::Sheet& s) { g.Blank_VF(s, "Arial", false); }, 23},
        {[](clsGorvix& g, clsGorvix::Sheet& s) { g.Blank_UD(s, "Arial", false); }, 25},
    };
    for (const auto& [make, formed] : kinds) {
        Fixture f;
        make(f.g, f.sheet);
        for (int r = 2; r <= 11; ++r)
            f.sheet->Cells(r, 2).setValue(QStringLiteral("запись %1").arg(r));
        const auto r = f.form(QStringLiteral("9"), QString());
        ASSERT_EQ(r.status, Status::Formed) << formed << r.description.toStdString();
        int rowHead = 0, colFrmt = 0, colPrim = 0;
        EXPECT_EQ(int(f.g.StateOfDocument(f.sheet, rowHead, colFrmt, colPrim)), formed);
        // unknown codes: thin inner and medium outer lines
        EXPECT_EQ(f.border(3, 10, wb::BorderTop).weight, xl::Thin) << formed;
        EXPECT_EQ(f.border(1, 3, wb::BorderLeft).weight, xl::Medium) << formed;
        EXPECT_TRUE(f.responder.messages().empty()) << formed;
        long again = 99;
        f.pages = again;
        EXPECT_EQ(f.form().status, Status::NothingToForm) << formed;
        EXPECT_EQ(f.pages, 99);
    }
}

TEST(FormingA4, SixtyRowsMakeThreePagesSetUpForPrinting)
{
    Fixture f;
    f.addLR = false;
    f.spa(60);
    ASSERT_EQ(f.form().status, Status::Formed);
    EXPECT_EQ(f.pages, 3);
    EXPECT_EQ(f.text("V33"), QStringLiteral("1"));
    EXPECT_EQ(f.text("Y33"), QStringLiteral("3"));
    EXPECT_EQ(f.sheet->range(GA::a4("Z70")).Cells(1, 1).Value().toDouble(), 2);
    EXPECT_EQ(f.sheet->range(GA::a4("Z105")).Cells(1, 1).Value().toDouble(), 3);
    for (int c = 3; c <= gorvix_layout::a4Page().grid.columns(); ++c)
        EXPECT_EQ(f.sheet->textAt(38, c), f.sheet->textAt(1, c)) << c;
    EXPECT_TRUE(f.merged(f.run(kOboz, 38)));
    // the table rows go on from page to page: 23 on the first, 29 on the next
    const int naim = f.nameColumn();
    EXPECT_EQ(f.sheet->textAt(24, naim), QStringLiteral("Деталь 23"));
    EXPECT_EQ(f.sheet->textAt(39, naim), QStringLiteral("Деталь 24"));
    EXPECT_EQ(f.sheet->textAt(67, naim), QStringLiteral("Деталь 52"));
    EXPECT_EQ(f.sheet->textAt(74, naim), QStringLiteral("Деталь 53"));
    EXPECT_TRUE(f.merged(f.run(kNaim, 74)));
    const wb::PageSetup& ps = f.sheet->pageSetup();
    EXPECT_EQ(ps.printArea, gorvix_layout::a4Page().printColumns());
    // The frame printed 176.9 x 281 mm: its rows of 26 points made a page taller than the
    // paper, and the zoom was lowered to fit it. Every page's frame is 287 mm high, its footer
    // line fits in the 5 mm under it, and the page prints at 100 % with the frame 20 mm from the
    // paper's left edge, past the margin stamp of columns A and B, and 5 mm from its top.
    for (auto [top, bottom] : {std::pair{1, 36}, {38, 71}, {73, 106}}) {
        EXPECT_NEAR(f.heightMm(top, bottom), 287, 0.5) << top;
        EXPECT_LE(5 + f.heightMm(top, bottom + 1), 297) << top;
    }
    // no table row under 8 mm, the header 15 mm
    for (int r : {2, 24, 39, 67})
        EXPECT_GE(f.heightMm(r, r), 7.99) << r;
    EXPECT_NEAR(f.heightMm(38, 38), 15, 0.02);
    const wb::Font& standard = f.book->styles().at(0).font;
    const double stamp = wb::printedColumnWidthPoints(f.sheet->columnWidth(1), standard) +
                         wb::printedColumnWidthPoints(f.sheet->columnWidth(2), standard);
    EXPECT_NEAR((ps.leftMargin + stamp) * 25.4 / 72, 20, 0.01);
    EXPECT_NEAR(ps.topMargin * 25.4 / 72, 5, 0.01);
    EXPECT_EQ(
        std::tuple(ps.rightMargin, ps.bottomMargin, ps.centerHorizontally, ps.centerVertically),
        std::tuple(0.0, 0.0, false, false));
    EXPECT_EQ(std::tuple(ps.orientation, ps.paperSize, ps.zoom), std::tuple(1, 9, 100));
    EXPECT_EQ(f.sheet->view().view, xl::PageBreakPreview);
    EXPECT_FALSE(f.sheet->view().displayGridlines);
    EXPECT_FALSE(f.sheet->view().displayZeros);
    EXPECT_EQ(f.breaks(), (std::vector<int>{38, 73, 108}));
    EXPECT_TRUE(f.sheet->view().freezePanes);
    EXPECT_EQ(f.sheet->view().splitRow, 1);
}

TEST(FormingA4, OneSheetAndTheFirstRowOfAFollowingPage)
{
    struct Case {
        int rows;
        long pages;
        const char* v33;
        std::vector<int> breaks;
    };
    const Case cases[] = {{23, 1, "", {}}, {24, 2, "1", {38, 73}}};
    for (const Case& c : cases) {
        Fixture f;
        f.sheet->hPageBreaks().insert(50); // dragged off for one sheet
        f.spa(c.rows);
        ASSERT_EQ(f.form().status, Status::Formed);
        EXPECT_EQ(f.pages, c.pages) << c.rows;
        EXPECT_EQ(f.text("V33"), QString::fromLatin1(c.v33)) << c.rows;
        EXPECT_EQ(f.text("Y33"), QString::number(c.pages)) << c.rows;
        if (c.rows == 23) {
            EXPECT_TRUE(f.breaks().empty());
        }
        if (c.rows == 24) {
            EXPECT_EQ(f.sheet->textAt(39, f.nameColumn()), QStringLiteral("Деталь 24"));
            EXPECT_TRUE(f.merged(f.run(kNaim, 66))); // empty rows are merged too
        }
    }
}

TEST(FormingA4, AnEmptyGapDoesNotEndTheDocument)
{
    Fixture f;
    f.spa(30);
    f.sheet->Cells(120, 5).setValue(QStringLiteral("После промежутка"));
    ASSERT_EQ(f.form().status, Status::Formed);
    // the row after the gap stands on a formed page, above the last footer
    bool found = false;
    int row = 0;
    for (int r = 38; r <= 400; ++r)
        if (f.sheet->textAt(r, f.nameColumn()) == QStringLiteral("После промежутка"))
            found = true, row = r;
    ASSERT_TRUE(found);
    EXPECT_GT(f.pages, 4);
    EXPECT_TRUE(f.merged(f.run(kNaim, row)));
}

// A text the edit sheet writes over the designation and the name cells (the variable data's
// heading) stands over both columns of the formed page, on the first page and on a following
// one; it was cut to the designation column alone.
TEST(FormingA4, ATextOverTheDesignationAndTheNameStaysOverBoth)
{
    for (const int row : {8, 40}) {
        Fixture f;
        f.addLR = false;
        f.spa(50);
        const QString heading = QStringLiteral("Переменные данные для исполнений");
        wb::Range both = f.sheet->range(QStringLiteral("D%1:E%1").arg(row));
        both.setValue(QVariant());
        both.Merge();
        both.Cells(1, 1).setValue(heading);
        ASSERT_EQ(f.form().status, Status::Formed);
        int at = 0;
        for (int r = 1; r <= 200 && !at; ++r)
            if (f.sheet->textAt(r, f.designationColumn()) == heading) at = r;
        ASSERT_GT(at, 0) << row;
        EXPECT_TRUE(f.merged(f.runs(kOboz, kNaim, at))) << row << " at " << at;
        // the rows around it keep their runs
        EXPECT_TRUE(f.merged(f.run(kOboz, at + 1))) << row;
        EXPECT_TRUE(f.merged(f.run(kNaim, at + 1))) << row;
    }
}

TEST(FormingA4, NumbersAndBlocksOfTheLists)
{
    Fixture vn;
    vn.g.Blank_VN(vn.sheet, "Arial", false);
    for (int r = 2; r <= 40; ++r)
        vn.sheet->Cells(r, 2).setValue(QStringLiteral("Файл %1").arg(r));
    ASSERT_EQ(vn.form().status, Status::Formed);
    for (int r = 2; r <= 24; ++r)
        EXPECT_EQ(vn.sheet->Cells(r, 3).Value().toInt(), r - 1) << r;
    for (int r = 39; r <= 67; ++r)
        EXPECT_EQ(vn.sheet->Cells(r, 3).Value().toInt(), r - 38) << r;

    for (bool entry : {false, true}) {
        Fixture ud;
        ud.g.Blank_UD(ud.sheet, "Arial", false);
        for (int r = 2; r <= 22; ++r)
            ud.sheet->Cells(r, 1).setValue(QStringLiteral("У%1").arg(r));
        if (entry) ud.sheet->Cells(24, 1).setValue(QStringLiteral("Запись 24"));
        ASSERT_EQ(ud.form().status, Status::Formed);
        EXPECT_EQ(ud.merged(GA::a4("C23:Z25")), !entry);
        if (entry) {
            EXPECT_EQ(ud.sheet->textAt(24, 3), QStringLiteral("Запись 24"));
        }
        // three-row blocks without inner lines, lines between the blocks
        EXPECT_FALSE(ud.lineAbove(3, 3));
        EXPECT_FALSE(ud.lineAbove(4, 3));
        EXPECT_TRUE(ud.lineAbove(5, 3));
    }
}

TEST(FormingA4, ChangeSheetAfterMoreSheetsThanTheThreshold)
{
    struct Case {
        int rows;
        bool changeSheet;
        long pages;
    };
    for (const Case& c : {Case{40, false, 2}, Case{60, true, 4}}) {
        Fixture f;
        f.spa(c.rows);
        ASSERT_EQ(f.form().status, Status::Formed);
        EXPECT_EQ(f.pages, c.pages) << c.rows;
        EXPECT_EQ(f.text("C108") == QStringLiteral("Лист регистрации изменений"), c.changeSheet);
    }
}

TEST(FormingA4, ChangeSheetFirstEntryFollowsTheChange)
{
    struct Case {
        const char* change;
        const char *h, *j, *o;
    };
    const Case cases[] = {{"2", "Все", "", "4"}, {"—", "—", "Все", "—"}};
    for (const Case& c : cases) {
        Fixture f;
        clsAttDoc rec;
        wb::Worksheet* list = f.book->addSheet(nullptr, f.sheet.get(), QStringLiteral("список"));
        (void)list;
        f.spa(60);
        rec.SetByName("aIzmeRef", QString::fromUtf8(c.change));
        f.rec = &rec;
        ASSERT_EQ(f.form().status, Status::Formed);
        auto entry = [&](const char* cell) {
            return f.sheet->range(GA::a4ChangeSheet(cell)).Cells(1, 1).Text();
        };
        EXPECT_EQ(entry("C111"), QString::fromUtf8(c.change));
        EXPECT_EQ(entry("H111"), QString::fromUtf8(c.h)) << c.change;
        EXPECT_EQ(entry("J111"), QString::fromUtf8(c.j)) << c.change;
        EXPECT_EQ(entry("O111"), QString::fromUtf8(c.o)) << c.change;
    }
}

TEST(FormingA4, TitlePageTakesTheFirstNumber)
{
    Fixture f;
    clsAttDoc rec;
    rec.SetByName("TitYes", QStringLiteral("Да"));
    rec.SetByName("aNaim", QStringLiteral("Корпус \"малый\""));
    rec.SetByName("Post0", QStringLiteral("Главный\nконструктор"));
    rec.SetByName("Postf0", QStringLiteral("И. И. Иванов"));
    f.rec = &rec;
    f.spa(10);
    ASSERT_EQ(f.form().status, Status::Formed) << f.pages;
    EXPECT_EQ(f.text("V33"), QStringLiteral("2"));
    EXPECT_EQ(f.text("Y33"), QStringLiteral("2"));
    EXPECT_EQ(f.breaks(), (std::vector<int>{38, 73}));
    // the title page is the block of rows 37 to 72
    const int t = 36;
    auto T = [&](int row, const char* col) {
        return QString::fromLatin1(col) + QString::number(t + row);
    };
    auto page = [&](const QString& cells) { return GA::a4TitlePage(cells.toLatin1().constData()); };
    EXPECT_TRUE(f.merged(page(T(8, "Q") + u':' + T(9, "Z"))));
    EXPECT_EQ(f.sheet->range(page(T(10, "S"))).Cells(1, 1).Text(), QStringLiteral("И. И. Иванов"));
    EXPECT_EQ(f.sheet->range(page(T(13, "D"))).Cells(1, 1).Text(),
              QStringLiteral("КОРПУС \"МАЛЫЙ\""));
    EXPECT_EQ(f.text(T(36, "M")), QStringLiteral("Копировал:"));
    // neither of its rows is the edit height nor a table row's, and the frame of rows 2 to 35
    // is 287 mm high
    for (int r = 2; r <= 31; ++r) {
        const double h = f.sheet->rowHeight(t + r);
        EXPECT_FALSE(gorvix_layout::isFormedTableRowHeight(h)) << r;
        EXPECT_GT(std::fabs(h - 26), 0.4) << r;
    }
    EXPECT_NEAR(f.heightMm(t + 2, t + 35), 287, 0.5);
    // an empty block has no lines
    const int q = GA::a4TitlePageColumn("Q");
    EXPECT_EQ(f.border(t + 21, q, wb::BorderBottom).lineStyle, xl::None);
    EXPECT_EQ(f.border(t + 22, q, wb::BorderBottom).lineStyle, xl::None);
}

TEST(FormingA4, IzmFormulaShowsTheChangeOfSomeSheetsOnly)
{
    EXPECT_EQ(GA::izm("=список!R5C12", "=список!R5C10"),
              QStringLiteral("=IF(OR(список!R5C12=\"Все\",список!R5C12=\"—\"),\"\",список!R5C10)"));
    EXPECT_EQ(GA::izm("Зам.", "=список!R5C10"), QStringLiteral("=список!R5C10"));
    EXPECT_EQ(GA::izm("=список!R5C12", ""), QString());

    for (auto [marker, shown] : {std::pair{"Зам.", "7"}, std::pair{"Все", ""}}) {
        Fixture f;
        wb::Worksheet* list = f.book->addSheet(nullptr, f.sheet.get(), QStringLiteral("список"));
        list->Cells(5, 12).setConstant(QString::fromUtf8(marker));
        list->Cells(5, 10).setConstant(QStringLiteral("7"));
        clsAttDoc rec;
        rec.SetByName("aIzmlRef", QStringLiteral("=список!R5C12"));
        rec.SetByName("aIzmeRef", QStringLiteral("=список!R5C10"));
        f.rec = &rec;
        f.spa(30);
        ASSERT_EQ(f.form().status, Status::Formed);
        EXPECT_EQ(f.text("C69"), QString::fromUtf8(shown)) << marker;
    }
}

TEST(FormingA4, RolledMetalPairsLoseTheirInnerLine)
{
    struct Case {
        const char* pos1;
        const char* pos2;
        bool joined;
    };
    for (const Case& c : {Case{"", "", true}, Case{"3", "", false}, Case{"", "4", false}}) {
        Fixture f;
        f.spa(5);
        f.sheet->Cells(4, 5).setValue(QStringLiteral("Лист Б-ПН-0,5 ГОСТ 19903-74"));
        f.sheet->Cells(5, 5).setValue(QStringLiteral("гост 16523-97"));
        f.sheet->Cells(4, 3).setValue(QString::fromUtf8(c.pos1));
        f.sheet->Cells(5, 3).setValue(QString::fromUtf8(c.pos2));
        ASSERT_EQ(f.form().status, Status::Formed);
        const ColumnRun name = gorvix_layout::a4TableRuns(DocumentState::SpaEdit).at(kNaim);
        for (int col : {name.first, name.last})
            EXPECT_EQ(f.lineAbove(5, col), !c.joined) << col;
        EXPECT_TRUE(f.lineAbove(6, name.first));
        EXPECT_TRUE(f.lineAbove(4, name.first));
    }
}

// Three pages, the change sheet, the title page and the logo, saved and read back as another
// program reads them; with LibreOffice installed the file is also turned into a PDF, kept
// beside the test program to be looked at.
TEST(FormingA4, SavedDocumentReadsBackWithItsPagesAndLogo)
{
    Fixture f;
    clsAttDoc rec;
    rec.SetByName("TitYes", QStringLiteral("Да"));
    rec.SetByName("aNaim", QStringLiteral("Блок питания"));
    rec.SetByName("aOboz", QStringLiteral("АБВГ.468157.001"));
    rec.SetByName("Stamp0", QStringLiteral("Утверждаю"));
    rec.SetByName("Postf0", QStringLiteral("И. И. Иванов"));
    f.rec = &rec;
    f.spa(60);
    const auto r = f.g.Forming(&rec, f.sheet, TypicalForming([&](FormingSettings& s) {
        s.logoFile = testing_support::fixture(QStringLiteral("sheets/logo.png"));
    }),
                               nullptr, f.pages);
    ASSERT_EQ(r.status, Status::Formed) << r.description.toStdString();
    EXPECT_EQ(f.pages, 5);
    EXPECT_EQ(f.breaks(), (std::vector<int>{38, 73, 108, 143, 178}));

    const QString python = testing_support::pythonWithOpenpyxl();
    if (python.isEmpty()) GTEST_SKIP() << "python3 with openpyxl is not installed";
    const QString dir = QDir::current().absoluteFilePath(QStringLiteral("forming_a4_out"));
    QDir().mkpath(dir);
    const QString file = dir + QStringLiteral("/formed.xlsx");
    QFile::remove(file);
    wb::saveXlsx(*f.book, file);
    const QString script = QStringLiteral(R"PY(
import sys, zipfile, openpyxl
ws = openpyxl.load_workbook(sys.argv[1]).worksheets[0]
merges = [str(m) for m in ws.merged_cells.ranges]
for m in sys.argv[2].split():
    if m not in merges: print("no merge", m); sys.exit(1)
if ws["C1"].border.left.style != "medium": print("left", ws["C1"].border.left.style); sys.exit(1)
if str(ws.print_area) .find(sys.argv[3]) < 0: print("area", ws.print_area); sys.exit(1)
ids = [b.id for b in ws.row_breaks.brk]
if ids != [37, 72, 107, 142, 177]: print("breaks", ids); sys.exit(1)
z = zipfile.ZipFile(sys.argv[1])
drawings = "".join(z.read(n).decode() for n in z.namelist() if n.startswith("xl/drawings/drawing"))
if 'name="LOGO"' not in drawings: print("no logo"); sys.exit(1)
)PY");
    const QStringList merges{f.run(kOboz, 38), GA::a4("M29:Z31"), GA::a4ChangeSheet("C108:Z108"),
                             GA::a4("V33:X33")};
    QProcess p;
    p.start(python, {QStringLiteral("-c"), script, file, merges.join(u' '),
                     gorvix_layout::a4Page().printColumns()});
    ASSERT_TRUE(p.waitForFinished(60000));
    EXPECT_EQ(p.exitCode(), 0) << p.readAllStandardOutput().toStdString()
                               << p.readAllStandardError().toStdString();

    // printed by LibreOffice: one sheet a page, every frame inside its paper, nothing hidden
    // on it, no text cut at a cell line
    QString skip;
    const QJsonObject printed = testing_support::printCheck(file, skip);
    if (printed.isEmpty()) GTEST_SKIP() << skip.toStdString();
    EXPECT_EQ(testing_support::printFaults(printed), QStringList());
    EXPECT_EQ(testing_support::printedPages(printed), QList<int>{5});
    const QJsonArray frame = printed.value("sheets")
                                 .toArray()
                                 .at(0)
                                 .toObject()
                                 .value("page_list")
                                 .toArray()
                                 .at(0)
                                 .toObject()
                                 .value("frame_mm")
                                 .toArray();
    ASSERT_EQ(frame.size(), 2);
    EXPECT_NEAR(frame.at(1).toDouble(), 287, 8) << "the first frame's height";
}

// One text typed a million rows below the table: the page loop made a page for every page of
// empty rows on the way and did not end in 90 s. The long run of empty rows is taken out: the
// text stands on a formed page right after the table.
// The print check tells a document formed for printing (here of one page, which has no page
// break) from one formed for viewing, which it names as not formed for printing (it once passed
// such a sheet with "page blocks: None, 0 faults" though it printed cut across pages).
TEST(FormingA4, ThePrintCheckNamesADocumentNotFormedForPrinting)
{
    for (bool forPrint : {true, false}) {
        Fixture f;
        f.forPrint = forPrint;
        f.spa(10);
        ASSERT_EQ(f.form().status, Status::Formed);
        EXPECT_TRUE(f.breaks().empty());
        QTemporaryDir dir;
        QString skip;
        const QJsonObject printed = f.printChecked(dir, skip);
        if (printed.isEmpty()) GTEST_SKIP() << skip.toStdString();
        const QStringList faults = testing_support::printFaults(printed);
        if (forPrint) {
            EXPECT_EQ(faults, QStringList());
            EXPECT_EQ(testing_support::printedPages(printed), QList<int>{1});
        } else {
            ASSERT_EQ(faults.size(), 1) << faults.join(u'|').toStdString();
            EXPECT_TRUE(faults.front().contains(QStringLiteral("not formed for printing")))
                << faults.front().toStdString();
        }
    }
}

// The print check passed a frame printed 176.9 x 281 mm at 22.3 mm from the paper's left edge,
// and an A4 sheet printed on A3 paper beside 215 mm of it. A frame more than 0.5 mm off the A4
// frame's 185 x 287 mm, or off its place 20 mm from the left edge and 5 mm from the others, is
// a fault, and so is paper of another format than the frame and the footer name; the formed
// page itself has none.
TEST(FormingA4, ThePrintCheckNamesAFrameOffItsSizeOrPlace)
{
    struct Case {
        const char* what;
        std::function<void(wb::PageSetup&)> change;
        std::vector<const char*> faults; // each named once
    };
    const char* offA4 = "wants 185 x 287 mm at 20/5/5/5 mm";
    const Case cases[] = {
        {"as formed", [](wb::PageSetup&) {}, {}},
        {"printed at 95 %", [](wb::PageSetup& ps) { ps.zoom = 95; }, {offA4}},
        {"centred without margins",
         [](wb::PageSetup& ps) {
             ps.leftMargin = ps.topMargin = 0;
             ps.centerHorizontally = ps.centerVertically = true;
         },
         {offA4}},
        {"on A3 paper",
         [](wb::PageSetup& ps) {
             ps.paperSize = wb::xl::PaperA3;
             ps.orientation = wb::xl::Landscape;
         },
         {"the frame of A4 (185.0 x 287.0 mm) stands on A3 paper (420 x 297 mm)",
          "the footer names the format A4 on A3 paper"}},
    };
    for (const Case& c : cases) {
        Fixture f;
        f.addLR = false;
        f.spa(10);
        ASSERT_EQ(f.form().status, Status::Formed);
        c.change(f.sheet->pageSetup());
        QTemporaryDir dir;
        QString skip;
        const QJsonObject printed = f.printChecked(dir, skip);
        if (printed.isEmpty()) GTEST_SKIP() << skip.toStdString();
        const QStringList faults = testing_support::printFaults(printed);
        if (c.faults.empty()) {
            EXPECT_EQ(faults, QStringList()) << c.what;
            continue;
        }
        // each fault once; printed smaller, the forms inside the frame are off too
        for (const char* want : c.faults)
            EXPECT_EQ(faults.filter(QString::fromUtf8(want)).size(), 1)
                << c.what << ": " << faults.join(u'|').toStdString();
    }
}

// The demo's specification as the earlier page grid formed it printed its frames at size and
// its forms not: the designation 5 mm short, the title block 42.3 mm high in rows of 5.3 mm,
// the binding strip's graphs too long, the graphs 25 and 24 of the first sheet following the
// table's rows. The print check names each of those faults with its page, what it measured and
// what the standard wants; a document formed now has none.
TEST(FormingA4, ThePrintCheckNamesTheFormsOffTheStandard)
{
    QString skip;
    const QJsonObject earlier = testing_support::printCheck(
        testing_support::fixture(QStringLiteral("sheets/earlier-grid/demo-specification.xlsx")),
        skip);
    if (earlier.isEmpty()) GTEST_SKIP() << skip.toStdString();
    const QStringList faults = testing_support::printFaults(earlier);
    for (const char* want :
         {"page 1: the column line after «Обозначение» is 87.1 mm from the frame's left line; "
          "the standard wants 90 mm",
          "page 2: the column line after «Формат» is 6.8 mm from the frame's left line; the "
          "standard wants 6 mm",
          "page 1: the title block (form 2) is 42.3 mm high; the standard wants 40 mm",
          "page 1: the title block's (form 2) line across 0-185 mm is 15.9 mm from its upper "
          "line; the standard wants 15 mm",
          "page 1: the title block's (form 2) graph line at 15-40 mm down is 134.1 mm from its "
          "left edge; the standard wants 135 mm",
          "page 3: the title block (form 2a) is 15.9 mm high; the standard wants 15 mm",
          "page 1: the binding strip's line after «Инв. № дубл.» is 113.3 mm from the frame's "
          "lower line; the standard wants 110 mm",
          "page 1: the binding strip's line after «Справ. №» is 120.8 mm from the frame's upper "
          "line; the standard wants 120 mm"})
        EXPECT_EQ(faults.filter(QString::fromUtf8(want)).size(), 1)
            << want << "\n"
            << faults.join(u'\n').toStdString();
    // the frame itself printed at its size: no fault of it
    EXPECT_TRUE(faults.filter(QStringLiteral("the frame is")).isEmpty());

    Fixture f;
    f.spa(40);
    ASSERT_EQ(f.form().status, Status::Formed);
    QTemporaryDir dir;
    const QJsonObject now = f.printChecked(dir, skip);
    if (now.isEmpty()) GTEST_SKIP() << skip.toStdString();
    EXPECT_EQ(testing_support::printFaults(now), QStringList());
    const QJsonObject first = now.value("sheets")
                                  .toArray()
                                  .at(0)
                                  .toObject()
                                  .value("page_list")
                                  .toArray()
                                  .at(0)
                                  .toObject();
    EXPECT_EQ(first.value("table").toObject().value("form").toString(),
              QStringLiteral("specification"));
    EXPECT_EQ(first.value("title_block").toObject().value("form").toString(),
              QStringLiteral("form 2"));
    EXPECT_EQ(first.value("strip").toObject().value("lines_mm").toArray().size(), 5);
    // the graphs 25 and 24 of the first sheet, which once followed the table's rows
    const QJsonArray upper =
        first.value("strip").toObject().value("first_sheet_lines_mm").toArray();
    ASSERT_EQ(upper.size(), 2);
    EXPECT_NEAR(upper.at(0).toDouble(), 60, 0.5);
    EXPECT_NEAR(upper.at(1).toDouble(), 120, 0.5);
}

// Every A4 list printed: its table's header and column lines at the millimetres of its form,
// its title blocks, binding strip and change sheet at the standard's, and every text in its
// cell.
TEST(FormingA4, EveryListPrintsAtTheMillimetresOfItsForm)
{
    using Make = void (*)(clsGorvix&, clsGorvix::Sheet&);
    const std::pair<Make, const char*> kinds[] = {
        {[](clsGorvix& g, clsGorvix::Sheet& s) { g.Blank_PE(s, true, "Arial", false); },
         "list of elements"},
        {[](clsGorvix& g, clsGorvix::Sheet& s) { g.Blank_PE(s, false, "Arial", false); },
         "list of elements"},
        {[](clsGorvix& g, clsGorvix::Sheet& s) { g.Blank_TB(s, "Arial", false); },
         "table of connections"},
        {[](clsGorvix& g, clsGorvix::Sheet& s) { g.Blank_VN(s, "Arial", false); },
         "list of documents on data carriers"},
        {[](clsGorvix& g, clsGorvix::Sheet& s) { g.Blank_VF(s, "Arial", false); }, "list of files"},
        {[](clsGorvix& g, clsGorvix::Sheet& s) { g.Blank_VE(s, "Arial", false); },
         "list of operating documents"},
        {[](clsGorvix& g, clsGorvix::Sheet& s) { g.Blank_UD(s, "Arial", false); },
         "certificate sheet"},
    };
    Fixture f;
    f.lrSheets = 1; // each list with its change sheet
    QStringList want;
    for (const auto& [make, form] : kinds) {
        f.sheet = f.book->addSheet(nullptr, f.book->sheet(f.book->Count()))->shared_from_this();
        make(f.g, f.sheet);
        for (int r = 2; r <= 31; ++r)
            f.sheet->Cells(r, 2).setValue(QStringLiteral("запись %1").arg(r));
        ASSERT_EQ(f.form().status, Status::Formed) << form;
        want << QString::fromLatin1(form);
    }
    f.book->sheet(1)->setVisible(false);
    QTemporaryDir dir;
    QString skip;
    const QJsonObject printed = f.printChecked(dir, skip);
    if (printed.isEmpty()) GTEST_SKIP() << skip.toStdString();
    EXPECT_EQ(testing_support::printFaults(printed), QStringList());
    QStringList forms, changeSheets;
    for (const QJsonValue& sheet : printed.value("sheets").toArray()) {
        const QJsonArray pages = sheet.toObject().value("page_list").toArray();
        forms << pages.at(0).toObject().value("table").toObject().value("form").toString();
        changeSheets << pages.last().toObject().value("table").toObject().value("form").toString();
    }
    EXPECT_EQ(forms, want);
    EXPECT_EQ(changeSheets, QStringList(want.size(), QStringLiteral("change-registration sheet")));
}

TEST(FormingA4, ATextFarBelowTheTableFormsQuickly)
{
    Fixture f;
    f.spa(30);
    f.sheet->Cells(1000000, 5).setValue(QStringLiteral("Далеко внизу"));
    QElapsedTimer clock;
    clock.start();
    ASSERT_EQ(f.form().status, Status::Formed);
    EXPECT_LT(clock.elapsed(), 10000) << "ms";
    const wb::Range found = f.sheet->Cells().Find(QStringLiteral("Далеко внизу"));
    ASSERT_FALSE(found.isNothing());
    EXPECT_LT(found.Row(), 37 + 35 * 4) << "on one of the pages after the table";
    EXPECT_TRUE(f.merged(f.run(kNaim, found.Row())));
    EXPECT_LT(f.pages, 8);
}

// The forming never looked at the stop flag. A stop asked for while it runs ends it, and the
// sheet is put back as it was, as after a failure.
TEST(FormingA4, AStopEndsTheFormingWithTheSheetAsItWas)
{
    Fixture f;
    f.spa(120);
    const int mergesBefore = int(f.sheet->merges().size());
    QTimer::singleShot(0, [] { velto::ctx().StopFlag = true; });
    EXPECT_EQ(f.form().status, Status::Stopped);
    velto::ctx().StopFlag = false;
    EXPECT_EQ(f.sheet->textAt(2, 5), QStringLiteral("Деталь 1")) << "no margin columns inserted";
    EXPECT_EQ(f.sheet->textAt(121, 5), QStringLiteral("Деталь 120"));
    EXPECT_EQ(int(f.sheet->merges().size()), mergesBefore);
    // Nothing of the stop is left over for the next forming.
    EXPECT_EQ(f.form().status, Status::Formed);
}

// The forming looked at the program's stop flag, whoever called it. It looks at the flag it is
// handed, which it clears as it begins: another flag set meanwhile does not stop it, and a
// forming handed none cannot be stopped.
TEST(FormingA4, TheStopIsTheOneOfTheFlagTheFormingIsHanded)
{
    for (const bool handed : {true, false}) {
        Fixture f;
        f.spa(120);
        bool own = true; // a stop asked for before the forming is not meant for it
        f.stopFlag = handed ? &own : nullptr;
        QTimer::singleShot(0, [] { velto::ctx().StopFlag = true; });
        EXPECT_EQ(f.form().status, Status::Formed) << handed;
        if (handed) EXPECT_FALSE(own) << "cleared as the forming began";
        velto::ctx().StopFlag = false;
    }
    Fixture f;
    f.spa(120);
    bool own = false;
    f.stopFlag = &own;
    QTimer::singleShot(0, [&own] { own = true; });
    EXPECT_EQ(f.form().status, Status::Stopped);
    EXPECT_EQ(f.sheet->textAt(2, 5), QStringLiteral("Деталь 1")) << "the sheet as it was";
}

// The forming passed the events at each of its steps, some thirty times a page (each pass may
// paint the whole window). It passes them at once the first time, then at the pace, and once at
// the end of each following page, where a stop is looked for.
TEST(FormingA4, TheFormingPassesTheEventsAtThePaceOnly)
{
    Fixture f;
    f.spa(300);
    int fired = 0;
    QTimer timer;
    QObject::connect(&timer, &QTimer::timeout, [&] { ++fired; });
    timer.start(0);
    QElapsedTimer clock;
    clock.start();
    ASSERT_EQ(f.form().status, Status::Formed);
    const qint64 ms = clock.elapsed();
    timer.stop();
    ASSERT_GT(f.pages, 8);
    EXPECT_GE(fired, 1) << "the first pass at once";
    EXPECT_LE(fired, f.pages + 2 + ms / rt::EventPacer::kIntervalMs)
        << "a page end each, and one an interval besides; " << ms << " ms";
}

// A Stop that comes with a pass after the first, between the paced ones, is still seen at the
// end of the page it came in: the forming ends as a stopped one.
TEST(FormingA4, AStopBetweenThePacedPassesIsSeenAtThePagesEnd)
{
    Fixture f;
    f.spa(120);
    int fired = 0;
    QTimer timer;
    QObject::connect(&timer, &QTimer::timeout, [&] {
        if (++fired == 2) velto::ctx().StopFlag = true;
    });
    timer.start(0);
    EXPECT_EQ(f.form().status, Status::Stopped);
    timer.stop();
    velto::ctx().StopFlag = false;
    EXPECT_EQ(f.sheet->textAt(2, 5), QStringLiteral("Деталь 1")) << "the sheet as it was";
}

} // namespace forming_a4_test
