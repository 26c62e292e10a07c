#include "GorvixTestAccess.h"
#include "support/TestSupport.h"

#include "attributes/clsAttDoc.h"
#include "core/Context.h"
#include "core/Settings.h"
#include "platform/workbook/Workbook.h"
#include "platform/workbook/Xlsx.h"
#include "sheets/PagedForming.h"

#include <QDir>
#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QProcess>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include <algorithm>
#include <map>

// The names of this file's own, kept apart from the sources compiled with it in one unit.
namespace forming_a3_test {

namespace {

namespace xl = wb::xl;
using Status = clsGorvix::FormingStatus;
using Sheet = clsGorvix::Sheet;

// An A3 list on the first sheet of a workbook; the record holds plain values, as it does when
// the workbook has no list sheet.
struct Fixture : GorvixWorld {
    Sheet sheet = book->sheet(1)->shared_from_this();
    clsAttDoc rec;
    long first = 1, pages = 0;
    bool cust = true, acco = true, forPrint = true, addLR = false;
    int lrSheets = 2;
    Fixture() { velto::ctx().settings->LanguageSpec = QStringLiteral("0"); }

    void blank(int state)
    {
        switch (state) {
        case 5:
            g.Blank_VSA(sheet, "Arial", false);
            break;
        case 10:
            g.Blank_VPA(sheet, "Arial", false);
            break;
        case 12:
            g.Blank_VI(sheet, "Arial", false);
            break;
        default:
            g.Blank_VDEA(sheet, "Arial", false);
            break;
        }
    }
    // edit rows 3 on: every edit column after the row number holds "<column letter><row>"
    void list(int state, int rows, int columns)
    {
        kind = DocumentState(state);
        blank(state);
        for (int r = 3; r < 3 + rows; ++r)
            for (int c = 2; c <= columns; ++c)
                sheet->Cells(r, c).setConstant(QString(QChar(u'A' + c - 1)) + QString::number(r));
    }
    clsGorvix::FormingResult form()
    {
        return g.Forming(&rec, sheet, TypicalForming([&](FormingSettings& s) {
            s.firstPageNumber = first;
            s.customFields = cust;
            s.accountFields = acco;
            s.forPrint = forPrint;
            s.addLR = addLR;
            s.lrSheets = lrSheets;
        }),
                         nullptr, pages);
    }
    int state()
    {
        int rowHead = 0, colFrmt = 0, colPrim = 0;
        Sheet s = sheet;
        return int(g.StateOfDocument(s, rowHead, colFrmt, colPrim));
    }
    QString text(const QString& a) { return sheet->range(a).Cells(1, 1).Text(); }
    // the frame's cells named in its letters (AQ33), on the A3 page grid
    static QString F(const char* a) { return GorvixTestAccess::a3(a); }
    // the cells of the run of a table column of the list in a row, and its first cell
    QString run(int tableColumn, int row) const { return runs(tableColumn, tableColumn, row); }
    QString runs(int first, int last, int row) const
    {
        const auto all = gorvix_layout::a3TableRuns(kind);
        return wb::Area{row, all.at(size_t(first)).first, row, all.at(size_t(last)).last}.address(
            false);
    }
    QString cell(int tableColumn, int row) const
    {
        return run(tableColumn, row).section(u':', 0, 0);
    }
    int column(int tableColumn) const
    {
        return gorvix_layout::a3TableRuns(kind).at(size_t(tableColumn)).first;
    }
    DocumentState kind = DocumentState::VsaEdit;
    bool merged(const QString& a)
    {
        const wb::Area want = wb::parseAddress(a);
        return std::find(sheet->merges().begin(), sheet->merges().end(), want) !=
               sheet->merges().end();
    }
    wb::Border border(int row, int col, wb::BorderSlot slot)
    {
        return book->styles().at(sheet->styleAt(row, col)).borders[slot];
    }
    int fontColor(const QString& a) { return sheet->range(a).Font().Color(); }
    // the breaks that fall inside the document's rows
    std::vector<int> breaksInside(int lastRow)
    {
        std::vector<int> out;
        for (int b : sheet->hPageBreaks())
            if (b <= lastRow) out.push_back(b);
        return out;
    }
};

int lastColumn(const wb::Worksheet& ws)
{
    int last = 0;
    for (const auto& [k, cell] : ws.cells())
        if (cell.hasContent()) last = std::max(last, wb::Worksheet::keyCol(k));
    return last;
}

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

} // namespace

// A VSA sheet formed has the A3 grid's columns with every edit column at the start of its run; the
// rollback gives back the edit sheet with the same values, and forming that again gives the
// first formed sheet, cell by cell and merge by merge.
TEST(FormingA3, VsaFormedRolledBackAndFormedAgainIsTheSame)
{
    Fixture f;
    f.list(5, 30, 7);
    const Contents edit = contentsOf(*f.sheet);
    ASSERT_EQ(f.form().status, Status::Formed);
    EXPECT_EQ(f.state(), 6);
    // the list-sheet link stands beside the grid
    EXPECT_EQ(lastColumn(*f.sheet), gorvix_layout::a3Page().grid.columns() + 1);
    for (int column = 1; column <= 6; ++column)
        EXPECT_EQ(f.text(f.cell(column, 3)), QString(QChar(u'A' + column)) + u'3') << column;
    EXPECT_TRUE(f.merged(f.runs(3, 4, 1))); // "Куда входит" over the designation and the quantity
    EXPECT_EQ(f.text(f.F("AQ33")), QStringLiteral("1"));
    EXPECT_EQ(f.text(f.F("AS33")), QStringLiteral("2"));
    EXPECT_EQ(f.pages, 2);
    const Contents formed = contentsOf(*f.sheet);

    ASSERT_TRUE(f.g.Rollback(f.sheet, QStringLiteral("Arial")));
    EXPECT_EQ(f.state(), 5);
    for (int r = 3; r < 33; ++r)
        for (int c = 2; c <= 7; ++c)
            EXPECT_EQ(f.sheet->textAt(r, c), edit.cells.at({r, c})) << r << ' ' << c;
    EXPECT_TRUE(f.sheet->view().freezePanes);
    EXPECT_EQ(f.sheet->view().splitRow, 2);
    EXPECT_EQ(f.sheet->view().zoom, 100);
    EXPECT_EQ(GorvixTestAccess::current(f.g), nullptr);

    ASSERT_EQ(f.form().status, Status::Formed);
    const Contents again = contentsOf(*f.sheet);
    EXPECT_EQ(again.merges, formed.merges);
    for (const auto& [rc, v] : formed.cells)
        EXPECT_EQ(again.cells.count(rc) ? again.cells.at(rc) : QStringLiteral("<none>"), v)
            << rc.first << ' ' << rc.second;
    EXPECT_EQ(again.cells.size(), formed.cells.size());
}

// Each kind is formed into its formed state; the numbers of column C start again on every
// page, VDEA has none, and only VPA aligns them to the bottom (but on a page's last row).
TEST(FormingA3, EveryKindFormedWithItsNumbering)
{
    struct Case {
        int edit, formed, columns;
        bool numbered;
        int vertical;
    };
    const Case cases[] = {{5, 6, 7, true, xl::Center},
                          {10, 11, 11, true, xl::Bottom},
                          {12, 13, 7, true, xl::Center},
                          {14, 15, 7, false, xl::Center}};
    for (const Case& c : cases) {
        Fixture f;
        f.list(c.edit, 40, c.columns);
        const auto r = f.form();
        ASSERT_EQ(r.status, Status::Formed) << c.edit << r.description.toStdString();
        EXPECT_EQ(f.state(), c.formed);
        EXPECT_TRUE(f.responder.messages().empty()) << c.edit;
        // first page rows 3 to 25, the second page's content rows 40 to 67
        for (const auto& [row, number] : {std::pair{3, 1}, {25, 23}, {40, 1}, {67, 28}}) {
            EXPECT_EQ(f.sheet->textAt(row, 3), c.numbered ? QString::number(number) : QString())
                << c.edit << " row " << row;
            // a page's last row (25, 67) holds its texts in its middle, clear of the title
            // block's main line under it
            const bool lastOfPage = row == 25 || row == 67;
            if (c.numbered) {
                EXPECT_EQ(f.sheet->Cells(row, 3).VerticalAlignment(),
                          lastOfPage ? xl::Center : c.vertical)
                    << c.edit << " row " << row;
            }
        }
        EXPECT_EQ(f.text(f.cell(1, 3)), QStringLiteral("B3"));
        EXPECT_EQ(f.text(f.cell(1, 40)), QStringLiteral("B26")); // edit row 26 opens page 2
        EXPECT_EQ(f.text(f.cell(1, 56)), QStringLiteral("B42"));
        // in the empty last row of page 2
        EXPECT_TRUE(f.merged(f.run(1, 67))) << c.edit;
        // the second page repeats the header and carries its number under "Лист"
        for (int col = 3; col <= gorvix_layout::a3Page().grid.columns(); ++col)
            EXPECT_EQ(f.sheet->textAt(38, col), f.sheet->textAt(1, col)) << col;
        EXPECT_EQ(f.text(f.F("AT70")), QStringLiteral("2"));
        EXPECT_EQ(f.text(f.F("AN72")), QStringLiteral("Формат А3"));
    }
}

// 23 + 28 + 1 rows: three pages, their numbers, the count and the breaks before rows 38 and
// 73, also as another program reads them from the saved file; one row: one page.
TEST(FormingA3, ThreePagesTheirNumbersAndBreaks)
{
    Fixture f;
    f.list(5, 23 + 28 + 1, 7);
    ASSERT_EQ(f.form().status, Status::Formed);
    EXPECT_EQ(f.pages, 3);
    EXPECT_EQ(f.text(f.F("AT70")), QStringLiteral("2"));
    EXPECT_EQ(f.text(f.F("AT105")), QStringLiteral("3"));
    EXPECT_EQ(f.sheet->range(f.F("AT105")).Cells(1, 1).Value().typeId(), QMetaType::Double);
    EXPECT_EQ(f.text(f.F("AQ33")), QStringLiteral("1"));
    EXPECT_EQ(f.text(f.F("AS33")), QStringLiteral("3"));
    EXPECT_EQ(f.text(f.cell(1, 75)), QStringLiteral("B54")); // the last row, first on page 3
    EXPECT_EQ(f.breaksInside(107), (std::vector<int>{38, 73}));
    const wb::PageSetup& ps = f.sheet->pageSetup();
    EXPECT_EQ(ps.printArea, gorvix_layout::a3Page().printColumns());
    // at 100 %, the frame 20 mm from the paper's left edge past the margin stamp, 5 mm from its
    // top, every page's frame 287 mm high
    EXPECT_EQ(std::tuple(ps.orientation, ps.paperSize, ps.zoom, ps.centerHorizontally),
              std::tuple(xl::Landscape, xl::PaperA3, 100, false));
    EXPECT_NEAR(ps.topMargin * 25.4 / 72, 5, 0.01);
    for (auto [top, bottom] : {std::pair{1, 36}, {38, 71}, {73, 106}}) {
        double h = 0;
        for (int r = top; r <= bottom; ++r)
            h += f.sheet->rowHeight(r);
        EXPECT_NEAR(h * 25.4 / 72, 287, 0.5) << top;
    }
    EXPECT_EQ(f.sheet->view().view, xl::PageBreakPreview);
    EXPECT_EQ(f.sheet->view().zoom, 75);
    EXPECT_EQ(f.sheet->view().splitRow, 2);

    const QString python = testing_support::pythonWithOpenpyxl();
    if (!python.isEmpty()) {
        const QString dir = QDir::current().absoluteFilePath(QStringLiteral("forming_a3_out"));
        QDir().mkpath(dir);
        const QString file = dir + QStringLiteral("/three_pages.xlsx");
        QFile::remove(file);
        wb::saveXlsx(*f.book, file);
        const QString script = QStringLiteral(R"PY(
import sys, openpyxl
ws = openpyxl.load_workbook(sys.argv[1]).worksheets[0]
ids = [b.id + 1 for b in ws.row_breaks.brk if b.id < 107]
if ids != [38, 73]: print("breaks", ids); sys.exit(1)
if str(ws[sys.argv[2]].value) != "1" or str(ws[sys.argv[3]].value) != "3": print("numbers"); sys.exit(1)
if ws.page_setup.orientation != "landscape" or str(ws.page_setup.paperSize) != "8":
    print("setup", ws.page_setup.orientation, ws.page_setup.paperSize); sys.exit(1)
)PY");
        QProcess p;
        p.start(python, {QStringLiteral("-c"), script, file, f.F("AQ33").section(u':', 0, 0),
                         f.F("AS33").section(u':', 0, 0)});
        ASSERT_TRUE(p.waitForFinished(60000));
        EXPECT_EQ(p.exitCode(), 0)
            << p.readAllStandardOutput().toStdString() << p.readAllStandardError().toStdString();
    }

    Fixture one;
    one.sheet->hPageBreaks().insert(50); // dragged off for one page
    one.list(5, 1, 7);
    ASSERT_EQ(one.form().status, Status::Formed);
    EXPECT_EQ(one.pages, 1);
    EXPECT_EQ(one.text(one.F("AQ33")), QString());
    EXPECT_EQ(one.text(one.F("AS33")), QStringLiteral("1"));
    EXPECT_TRUE(one.sheet->hPageBreaks().empty());
}

TEST(FormingA3, ViNoteAndVpaQuantitiesLandInTheirRuns)
{
    Fixture vi;
    vi.list(12, 2, 7);
    ASSERT_EQ(vi.form().status, Status::Formed);
    EXPECT_EQ(vi.text(vi.cell(6, 3)), QStringLiteral("G3"));
    EXPECT_TRUE(vi.merged(vi.run(6, 3)));
    EXPECT_EQ(vi.text(vi.cell(6, 1)), QStringLiteral("Приме-\nчание"));
    EXPECT_EQ(vi.text(vi.cell(5, 3)), QStringLiteral("F3"));

    Fixture vpa;
    vpa.list(10, 2, 11);
    ASSERT_EQ(vpa.form().status, Status::Formed);
    for (int column = 6; column <= 10; ++column)
        EXPECT_EQ(vpa.text(vpa.cell(column, 3)), QString(QChar(u'A' + column)) + u'3') << column;
    for (const QString& run : {vpa.run(8, 3), vpa.run(9, 3), vpa.run(10, 3), vpa.runs(6, 9, 1)})
        EXPECT_TRUE(vpa.merged(run)) << run.toStdString();
}

// Rows after a gap of 15 or more empty rows are paged as long as anything is left below.
TEST(FormingA3, RowsAfterALongGapArePaged)
{
    Fixture f;
    f.list(5, 30, 7);
    f.sheet->Cells(80, 3).setConstant(QStringLiteral("После промежутка"));
    ASSERT_EQ(f.form().status, Status::Formed);
    int row = 0;
    for (int r = 38; r <= 400 && row == 0; ++r)
        if (f.sheet->textAt(r, f.column(2)) == QStringLiteral("После промежутка")) row = r;
    ASSERT_GT(row, 0);
    EXPECT_TRUE(f.merged(f.run(2, row)));
    EXPECT_EQ(f.pages, 3);
    EXPECT_EQ(f.text(f.F("AS33")), QStringLiteral("3"));
}

// The change sheet comes only after more pages than the threshold and counts; the title page
// comes last and counts too. Both are A4 sheets: they stand on a worksheet of their own after
// the list's, which the rollback takes away with the frames and a forming again lays anew.
TEST(FormingA3, ChangeSheetAndTitlePageCount)
{
    struct Case {
        int rows;
        bool addLR;
        bool title;
        long pages;
        const char* a4First; // the first cell of the A4 sheets; nullptr: none
    };
    const Case cases[] = {
        {30, true, false, 2, nullptr},
        {60, true, false, 4, "Лист регистрации изменений"},
        {30, false, true, 3, ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.rows);
        Fixture f;
        f.addLR = c.addLR;
        if (c.title) f.rec.SetByName("TitYes", QStringLiteral("Да"));
        f.list(5, c.rows, 7);
        ASSERT_EQ(f.form().status, Status::Formed);
        EXPECT_EQ(f.pages, c.pages);
        EXPECT_EQ(f.text(f.F("AS33")), QString::number(c.pages));
        // nothing under the list's pages on its own sheet
        const int listPages = 1 + (c.rows - 23 + 27) / 28;
        const int listRows = 37 + 35 * (listPages - 1);
        for (int col = 1; col <= gorvix_layout::a3Page().grid.columns(); ++col)
            EXPECT_EQ(f.sheet->textAt(listRows + 1, col), QString()) << col;
        const QString name = gorvix_layout::a4SheetsName(f.sheet->Name());
        const auto a4 = [&] { return f.book->sheet(name); };
        if (!c.a4First) {
            EXPECT_EQ(a4(), nullptr);
            continue;
        }
        ASSERT_NE(a4(), nullptr);
        EXPECT_EQ(f.book->sheet(2), a4()) << "after the list's";
        EXPECT_EQ(a4()->textAt(2, gorvix_layout::a4Page().changeSheet.first(3)),
                  QString::fromUtf8(c.a4First));
        EXPECT_EQ(a4()->pageSetup().paperSize, xl::PaperA4);
        EXPECT_EQ(a4()->pageSetup().orientation, xl::Portrait);
        // no document of its own: the recognition passes it by
        int rowHead = 0, colFrmt = 0, colPrim = 0;
        Sheet a4Sheet = a4()->shared_from_this();
        EXPECT_EQ(int(f.g.StateOfDocument(a4Sheet, rowHead, colFrmt, colPrim)), 0);
        ASSERT_TRUE(f.g.Rollback(f.sheet, QStringLiteral("Arial")));
        EXPECT_EQ(a4(), nullptr);
        ASSERT_EQ(f.form().status, Status::Formed);
        EXPECT_NE(a4(), nullptr);
        EXPECT_EQ(f.book->Count(), 2);
    }
}

// With a title page the title page is sheet 1: the list's first page is sheet 2, the count
// takes in every sheet. Saved and printed by LibreOffice: one sheet a page, the list's on A3
// paper, the change sheet and the title page on A4 (they printed on A3, 215 mm from its right
// edge, under their footer «Формат А4»).
TEST(FormingA3, WithATitlePageTheListIsNumberedAfterItAndPrintsOneSheetAPage)
{
    Fixture f;
    f.addLR = true;
    f.rec.SetByName("TitYes", QStringLiteral("Да"));
    f.rec.SetByName("aNaim", QStringLiteral("Привод"));
    f.list(10, 60, 9);
    ASSERT_EQ(f.form().status, Status::Formed);
    EXPECT_EQ(f.pages, 5); // three list pages, the change sheet and the title page
    EXPECT_EQ(f.text(f.F("AQ33")), QStringLiteral("2"));
    EXPECT_EQ(f.text(f.F("AS33")), QStringLiteral("5"));
    // the following pages carry 3 and 4 in their sheet cells
    QStringList numbers;
    for (int top : {37, 72})
        for (int r = top + 31; r <= top + 35; ++r)
            for (int c = GorvixTestAccess::a3Column("AN");
                 c <= gorvix_layout::a3Page().grid.columns(); ++c)
                if (const QString t = f.sheet->textAt(r, c); t.size() == 1 && t.at(0).isDigit())
                    numbers << t;
    EXPECT_EQ(numbers, (QStringList{"3", "4"}));

    const QString dir = QDir::current().absoluteFilePath(QStringLiteral("forming_a3_out"));
    QDir().mkpath(dir);
    const QString file = dir + QStringLiteral("/vpa.xlsx");
    QFile::remove(file);
    wb::saveXlsx(*f.book, file);
    QString skip;
    const QJsonObject printed = testing_support::printCheck(file, skip);
    if (printed.isEmpty()) GTEST_SKIP() << skip.toStdString();
    // every page's forms at their millimetres, every caption inside its cell
    EXPECT_EQ(testing_support::printFaults(printed).join(u'\n').toStdString(), "");
    EXPECT_EQ(testing_support::printedPages(printed), (QList<int>{3, 2}));
    QStringList papers;
    for (const QJsonValue& sheet : printed.value("sheets").toArray())
        for (const QJsonValue& page : sheet.toObject().value("page_list").toArray()) {
            const QJsonArray mm = page.toObject().value("paper_mm").toArray();
            papers << QStringLiteral("%1x%2").arg(mm.at(0).toDouble()).arg(mm.at(1).toDouble());
        }
    EXPECT_EQ(papers.join(u' ').toStdString(), "420x297 420x297 420x297 210x297 210x297");
}

// The A3 lists besides the purchased items printed: the list of specifications, of permits and
// of documents in electronic form, each table's column lines where its form has them, its title
// blocks and binding strip at the standard's millimetres.
TEST(FormingA3, EveryListPrintsAtTheMillimetresOfItsForm)
{
    Fixture f;
    const std::pair<int, const char*> kinds[] = {
        {5, "list of specifications"}, {12, "list of permits"}, {14, "list of specifications"}};
    QStringList want;
    for (const auto& [kind, form] : kinds) {
        f.sheet = f.book->addSheet(nullptr, f.book->sheet(f.book->Count()))->shared_from_this();
        f.list(kind, 30, 7);
        ASSERT_EQ(f.form().status, Status::Formed) << kind;
        want << QString::fromLatin1(form) << QString::fromLatin1(form);
    }
    f.book->sheet(1)->setVisible(false);
    QTemporaryDir dir;
    const QString file = dir.filePath(QStringLiteral("lists.xlsx"));
    wb::saveXlsx(*f.book, file);
    QString skip;
    const QJsonObject printed = testing_support::printCheck(file, skip);
    if (printed.isEmpty()) GTEST_SKIP() << skip.toStdString();
    EXPECT_EQ(testing_support::printFaults(printed), QStringList());
    QStringList forms;
    for (const QJsonValue& sheet : printed.value("sheets").toArray())
        for (const QJsonValue& page : sheet.toObject().value("page_list").toArray())
            forms << page.toObject().value("table").toObject().value("form").toString();
    EXPECT_EQ(forms, want);
}

TEST(FormingA3, FirstPageNumberCarriesThroughThePages)
{
    Fixture f;
    f.first = 3;
    f.list(5, 40, 7);
    ASSERT_EQ(f.form().status, Status::Formed);
    EXPECT_EQ(f.pages, 4);
    EXPECT_EQ(f.text(f.F("AQ33")), QStringLiteral("3"));
    EXPECT_EQ(f.text(f.F("AS33")), QStringLiteral("4"));
    EXPECT_EQ(f.text(f.F("AT70")), QStringLiteral("4"));
}

// The account fields decide the margin stamp's lines and colour, the custom fields the block
// above the title block.
TEST(FormingA3, AccountAndCustomFields)
{
    for (bool on : {true, false}) {
        Fixture f;
        f.acco = on;
        f.cust = on;
        f.list(5, 30, 7);
        ASSERT_EQ(f.form().status, Status::Formed);
        EXPECT_EQ(f.border(5, 1, wb::BorderLeft).lineStyle != xl::None, on);
        EXPECT_EQ(f.border(60, 1, wb::BorderLeft).lineStyle != xl::None, on); // page 2 stamp
        EXPECT_EQ(f.fontColor("A3"), on ? 0 : 16777215);
        EXPECT_EQ(f.sheet->range(f.F("AI26")).Cells(1, 1).Font().Color(), on ? 0 : 16777215);
        const int an = GorvixTestAccess::a3Column("AN");
        EXPECT_EQ(f.border(27, an, wb::BorderTop).lineStyle != xl::None ||
                      f.border(26, an, wb::BorderBottom).lineStyle != xl::None,
                  on);
        // the outer frame is there in both cases, thin lines between the table rows
        EXPECT_EQ(f.border(5, 3, wb::BorderLeft).weight, xl::Medium);
        EXPECT_EQ(f.border(5, 10, wb::BorderBottom).weight, xl::Thin);
    }
}

// Screen updating is on again after the forming, also when it fails; the failure puts the
// sheet back.
TEST(FormingA3, ScreenUpdatingIsOnAgainOnEveryPath)
{
    for (bool fail : {false, true}) {
        Fixture f;
        f.list(5, 5, 7);
        const Contents before = contentsOf(*f.sheet);
        f.app.ScreenUpdating = true;
        const auto r = fail ? f.g.Forming(nullptr, f.sheet, TypicalForming([](FormingSettings& s) {
                                              s.projIndexName = QString();
                                              s.addLR = false;
                                          }),
                                          nullptr, f.pages)
                            : f.form();
        EXPECT_EQ(r.status, fail ? Status::Failed : Status::Formed);
        EXPECT_TRUE(f.app.ScreenUpdating) << fail;
        if (fail) {
            EXPECT_FALSE(r.description.isEmpty());
            EXPECT_EQ(contentsOf(*f.sheet), before);
        }
    }
}

// The forming itself leaves screen updating on when it fails after switching it off (here the
// margin columns cannot be inserted: the sheet is used up to its last column).
TEST(FormingA3, AFailureAfterTheRepaintLeavesScreenUpdatingOn)
{
    Fixture f;
    f.list(5, 5, 7);
    f.sheet->Cells(5, wb::MaxCols).setConstant(QStringLiteral("край"));
    f.app.ScreenUpdating = true;
    long pages = 0;
    EXPECT_THROW(f.g.FormingA3(&f.rec, f.sheet, DocumentState::VsaEdit,
                               TypicalForming([](FormingSettings& s) {
                                   s.projIndexName = QString();
                                   s.addLR = false;
                               }),
                               pages),
                 std::exception);
    EXPECT_TRUE(f.app.ScreenUpdating);
    EXPECT_EQ(pages, 0);
}

// The forming of a purchased-items list fills its sheet references on the edit layout,
// counting the sheets from the document's first page number.
// The references name the sheets the section is printed on: after the first sheet number, and
// after the title page, which is sheet 1 when there is one.
TEST(FormingA3, PurchasedItemsReferencesCountFromTheFirstPage)
{
    for (const auto& [title, want] :
         {std::pair{false, "Листы 3—4"}, std::pair{true, "Листы 4—5"}}) {
        Fixture f;
        f.first = 3;
        if (title) f.rec.SetByName("TitYes", QStringLiteral("Да"));
        f.blank(10);
        f.sheet->Cells(3, 2).setConstant(QStringLiteral("Подшипники"));
        f.sheet->Cells(3, 4).setConstant(QStringLiteral("Лист"));
        f.sheet->Cells(10, 2).setConstant(QStringLiteral(" Подшипники "));
        for (int r = 11; r <= 40; ++r)
            f.sheet->Cells(r, 2).setConstant(QStringLiteral("Изделие %1").arg(r));
        ASSERT_EQ(f.form().status, Status::Formed);
        int found = 0;
        for (int r = 1; r <= 12; ++r)
            for (int c = 1; c <= gorvix_layout::a3Page().grid.columns(); ++c)
                if (f.sheet->textAt(r, c) == QString::fromUtf8(want)) ++found;
        EXPECT_EQ(found, 1) << want;
        EXPECT_TRUE(f.responder.messages().empty());
    }
}

} // namespace forming_a3_test
