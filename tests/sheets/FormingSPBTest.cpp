#include "GorvixTestAccess.h"
#include "support/TestSupport.h"

#include "attributes/clsAttDoc.h"
#include "platform/workbook/Workbook.h"

#include "platform/workbook/Xlsx.h"

#include <QDir>
#include <QFile>
#include <QImage>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QProcess>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <gtest/gtest.h>

// The names of this file's own, kept apart from the sources compiled with it in one unit.
namespace forming_spb_test {

using GA = GorvixTestAccess;

namespace {

struct Fixture : GorvixWorld {
    clsGorvix::Sheet sheet = book->sheet(1)->shared_from_this();
    Fixture() { velto::ctx().settings->LanguageSpec = QStringLiteral("0"); }

    // An edit specification of variant B with the executions numbered in row 2 ("-", "01",
    // ...; past the tenth from column Q) and content rows from row 7: designation, name,
    // the quantity of every execution and a note.
    void spb(int executions, int rows)
    {
        g.Blank_SPB(sheet, QStringLiteral("Arial"), false, std::min(executions, 10));
        for (int e = 1; e <= executions; ++e) {
            const int col = executionColumn(e);
            sheet->Cells(2, col).setConstant(
                e == 1 ? QStringLiteral("-") : QStringLiteral("%1").arg(e - 1, 2, 10, QChar(u'0')));
            for (int r = 7; r < 7 + rows; ++r)
                sheet->Cells(r, col).setValue(e * 100 + r);
        }
        for (int r = 7; r < 7 + rows; ++r) {
            sheet->Cells(r, 4).setValue(QStringLiteral("АБВГ.%1").arg(r));
            sheet->Cells(r, 5).setValue(QStringLiteral("Деталь %1").arg(r));
            sheet->Cells(r, 16).setValue(QStringLiteral("прим %1").arg(r));
        }
    }
    static int executionColumn(int e) { return e <= 10 ? 5 + e : 6 + e; }
    // The cells named in the letters of one of the turned page's forms, on its grid: the
    // binding strip's, the frame's, the table's, the change sheet's.
    static QString S(const char* a) { return gorvix_layout::spbPage().strip.address(u(a)); }
    static QString F(const char* a) { return gorvix_layout::spbPage().frame.address(u(a)); }
    static QString T(const char* a) { return gorvix_layout::spbPage().table.address(u(a)); }
    static QString C(const char* a) { return gorvix_layout::spbPage().changeSheet.address(u(a)); }
    static QString u(const char* a) { return QString::fromLatin1(a); }
    // the worksheet column of a table column of form B
    static int column(int tableColumn)
    {
        return gorvix_layout::spbPage().tableRuns.at(size_t(tableColumn)).first;
    }
    QString text(const QString& a) { return sheet->range(a).Cells(1, 1).Text(); }
    // a prepared sheet of four executions and three content rows, then its first page
    void firstPage(clsAttDoc* rec, bool custom = true, bool account = true,
                   const QString& logo = {})
    {
        spb(4, 3);
        GA::spbPrepare(g, nullptr, sheet, account, false);
        GA::spbFirstPage(g, rec, custom, account, logo);
    }
    // prepared, first page and the following pages; answers the number of pages
    long pages(clsAttDoc* rec = nullptr, long firstPage = 1)
    {
        GA::spbPrepare(g, rec, sheet, true, false);
        GA::spbFirstPage(g, rec, true, true);
        return GA::spbPages(g, rec, firstPage);
    }
    wb::Border border(const QString& cell, wb::BorderSlot slot)
    {
        const wb::Range r = sheet->range(cell).Cells(1, 1);
        return book->styles().at(sheet->styleAt(r.Row(), r.Column())).borders[slot];
    }
    bool merged(const QString& a)
    {
        const wb::Area want = wb::parseAddress(a);
        for (const wb::Area& m : sheet->merges())
            if (m == want) return true;
        return false;
    }
    // the millimetres the columns of the cells print at
    double widthMm(const QString& a)
    {
        double w = 0;
        const wb::Area area = wb::parseAddress(a);
        for (int c = area.c1; c <= area.c2; ++c)
            w += gorvix_layout::printedColumnMm(sheet->Columns(c).ColumnWidth(),
                                                book->styles().at(0).font);
        return w;
    }
};

} // namespace

// The sheet as the frames find it: the stamp captions in rows 1 and 2, the grid of 31 columns,
// the table header on rows 3 and 4, the content from row 5, the executions rows on rows 13 to
// 16 with their captions, the title-block rows and the content of page 2 from row 28.
TEST(FormingSPB, PreparationLeavesTheGridTheStampAndTheExecutionsRows)
{
    Fixture f;
    f.spb(4, 10);
    f.sheet->Cells(3, 6).setValue(QStringLiteral("О1")); // litera of execution 1
    GA::spbPrepare(f.g, nullptr, f.sheet, true, false);
    const std::pair<QString, const char*> texts[] = {
        {f.S("A1"), "Инв. № подл."},
        {f.S("G1"), "Подп. и дата"},
        {f.S("H1"), "Взам. инв. №"},
        {f.S("I1"), "Инв. № дубл."},
        {f.S("L1"), "Подп. и дата"},
        {f.S("P1"), "Справ. №"},
        {f.S("W1"), "Перв. примен."},
        {f.T("N13"), "Лит."},
        {f.T("N16"), "Код"},
        {f.T("O4"), "-"},
        {f.T("S4"), "03"},
        {f.T("F5"), "АБВГ.7"},
        {f.T("I5"), "Деталь 7"},
        {f.T("AC5"), "прим 7"},
        {f.T("O5"), "107"},
        {f.T("S5"), "407"},
        {f.T("F12"), "АБВГ.14"},
        {f.T("O13"), "О1"},
        {f.T("F28"), "АБВГ.15"},
        {f.T("F29"), "АБВГ.16"},
    };
    for (const auto& [cell, want] : texts)
        EXPECT_EQ(f.text(cell), QString::fromUtf8(want)) << cell.toStdString();
    // the table's columns at the millimetres of form B, the strip's graphs at the standard's
    for (auto [cells, mm] : {std::pair{"F:H", 70.0},
                             {"I:N", 63},
                             {"N:N", 11},
                             {"O:O", 10},
                             {"AC:AE", 34},
                             {"A:AE", 287}})
        EXPECT_NEAR(f.widthMm(f.T(cells)), mm, 0.05) << cells;
    for (auto [cells, mm] : {std::pair{"A:F", 25.0},
                             {"G:G", 35},
                             {"H:H", 25},
                             {"I:K", 25},
                             {"L:N", 35},
                             {"P:V", 60},
                             {"W:AE", 60}})
        EXPECT_NEAR(f.widthMm(f.S(cells)), mm, 0.05) << cells;
    // rows in millimetres: the strip, the executions rows, the custom fields, the title block
    const std::pair<int, double> heights[] = {{1, 5},   {2, 7},  {13, 5}, {16, 20},
                                              {17, 14}, {18, 8}, {19, 5}};
    for (const auto& [row, mm] : heights)
        EXPECT_NEAR(f.sheet->Rows(row).RowHeight() * 25.4 / 72, mm, 0.02) << row;
    EXPECT_DOUBLE_EQ(f.sheet->Rows(27).RowHeight(), 13);
    for (const QString& m :
         {f.S("A1:F1"), f.S("W1:AE1"), f.S("A2:F2"), f.S("W2:AE2"), f.T("N13:N15"), f.F("P17:Q17"),
          f.F("R17:W17"), f.F("X17:AE17"), f.F("P18:AE18")})
        EXPECT_TRUE(f.merged(m)) << m.toStdString();
    EXPECT_EQ(f.sheet->range("A1").Font().Color(), 0);
    EXPECT_TRUE(f.app.DisplayAlerts);
}

// Executions past the tenth go into blocks of ten, each on the first row of an edit page after
// the used rows: the marker row holds the group number in D and the group's execution numbers
// from F, the table's rows follow with their notes and the group's quantities; the extra
// columns are emptied.
TEST(FormingSPB, ExtraExecutionsGoIntoBlocksOnPageStarts)
{
    struct Block {
        int row;
        const char* marker;
        const char* firstNumber;
        const char* lastNumber;
        int lastCol;
        int firstQuantity;
    };
    struct Case {
        int executions, rows;
        std::vector<Block> blocks;
    };
    const Case cases[] = {
        {11, 4, {{15, "0", "10", "10", 6, 1107}}},
        {12, 25, {{32, "0", "10", "11", 7, 1107}}},
        {25, 25, {{32, "0", "10", "19", 15, 1107}, {66, "1", "20", "24", 10, 2107}}},
    };
    for (const Case& c : cases) {
        Fixture f;
        f.spb(c.executions, c.rows);
        EXPECT_TRUE(GA::spbBlocks(f.g, f.sheet));
        const int lastRow = 6 + c.rows;
        for (const Block& b : c.blocks) {
            SCOPED_TRACE(testing::Message() << c.executions << " executions, block at " << b.row);
            EXPECT_EQ(f.sheet->Cells(b.row, 4).Text(), QString::fromLatin1(b.marker));
            EXPECT_EQ(f.sheet->Cells(b.row, 6).Text(), QString::fromLatin1(b.firstNumber));
            EXPECT_EQ(f.sheet->Cells(b.row, b.lastCol).Text(), QString::fromLatin1(b.lastNumber));
            EXPECT_TRUE(f.sheet->Cells(b.row, b.lastCol + 1).Text().isEmpty());
            for (int col : {1, 2, 3, 5, 16})
                EXPECT_TRUE(f.sheet->Cells(b.row, col).Text().isEmpty()) << col;
            for (int i = 1; i <= c.rows; ++i) {
                EXPECT_EQ(f.sheet->Cells(b.row + i, 4).Text(),
                          QStringLiteral("АБВГ.%1").arg(6 + i));
                EXPECT_EQ(f.sheet->Cells(b.row + i, 16).Text(),
                          QStringLiteral("прим %1").arg(6 + i));
            }
            EXPECT_EQ(f.sheet->Cells(b.row + 1, 6).Value().toInt(), b.firstQuantity);
        }
        for (int e = 11; e <= c.executions; ++e) {
            const int col = Fixture::executionColumn(e);
            EXPECT_TRUE(f.sheet->Cells(2, col).Text().isEmpty()) << e;
            EXPECT_TRUE(f.sheet->Cells(7, col).Text().isEmpty()) << e;
            EXPECT_TRUE(f.sheet->Cells(lastRow, col).Text().isEmpty()) << e;
        }
        // the first ten stay where they are
        EXPECT_EQ(f.sheet->Cells(7, 15).Value().toInt(), 1007);
    }
}

// Without extra executions only the marker rows of earlier blocks go back to page starts, on
// the first row of a page where the page loop looks for them; a text with a letter or with
// four digits in D is no marker.
TEST(FormingSPB, WithoutExtraExecutionsMarkerRowsGoBackToPageStarts)
{
    Fixture f;
    f.spb(3, 4);
    f.sheet->Cells(20, 4).setConstant(QStringLiteral("0"));
    f.sheet->Cells(20, 6).setConstant(QStringLiteral("10"));
    f.sheet->Cells(21, 4).setConstant(QStringLiteral("АБВГ.1"));
    f.sheet->Cells(22, 4).setConstant(QStringLiteral("12а"));
    f.sheet->Cells(23, 4).setConstant(QStringLiteral("1234"));
    EXPECT_FALSE(GA::spbBlocks(f.g, f.sheet));
    // the empty rows above it are dropped and it begins page 2 (15 to 31)
    const std::pair<int, const char*> column[] = {{10, "АБВГ.10"}, {11, ""},       {14, ""},
                                                  {15, "0"},       {16, "АБВГ.1"}, {17, "12а"},
                                                  {18, "1234"},    {19, ""}};
    for (const auto& [row, want] : column)
        EXPECT_EQ(f.sheet->Cells(row, 4).Text(), QString::fromUtf8(want)) << row;
    EXPECT_EQ(f.sheet->Cells(15, 6).Text(), QStringLiteral("10"));
    // a marker that begins a page already stays there, the empty rows above it too
    Fixture g;
    g.spb(3, 4);
    g.sheet->Cells(32, 4).setConstant(QStringLiteral("1"));
    EXPECT_FALSE(GA::spbBlocks(g.g, g.sheet));
    EXPECT_EQ(g.sheet->Cells(32, 4).Text(), QStringLiteral("1"));
    EXPECT_TRUE(g.sheet->Cells(31, 4).Text().isEmpty());
}

// The first-use cell W2: a list-sheet reference gives a formula joining both references; plain
// texts are joined by five blanks, or stand alone.
TEST(FormingSPB, FirstUseCellJoinsTheFirstUseAndTheProject)
{
    struct Case {
        const char* perv;
        const char* proj;
        const char* formula; // nullptr: a constant
        const char* text;
    };
    const Case cases[] = {
        {"=список!R12C3", "=список!R12C5", "=список!$C$12&\"     \"&список!$E$12", nullptr},
        {"АБВГ.1", "П7", nullptr, "АБВГ.1     П7"},
        {"АБВГ.1", "", nullptr, "АБВГ.1"},
        {"", "П7", nullptr, "П7"},
        {"", "", nullptr, ""},
    };
    for (const Case& c : cases) {
        Fixture f;
        f.spb(2, 2);
        clsAttDoc rec;
        rec.SetByName(QStringLiteral("aPervRef"), QString::fromUtf8(c.perv));
        rec.SetByName(QStringLiteral("aProjRef"), QString::fromUtf8(c.proj));
        GA::spbPrepare(f.g, &rec, f.sheet, true, false);
        wb::Range w2 = f.sheet->range(f.S("W2")).Cells(1, 1);
        if (c.formula) {
            EXPECT_EQ(w2.FormulaR1C1(),
                      GA::concatenate(QString::fromUtf8(c.perv), QString::fromUtf8(c.proj)))
                << c.perv;
        } else {
            EXPECT_FALSE(w2.HasFormula()) << c.perv;
            EXPECT_EQ(w2.Text(), QString::fromUtf8(c.text)) << c.perv << " " << c.proj;
        }
    }
}

// Account fields off: rows 1 and 2 are filled as usual but white. A sheet whose executions rows
// are of the two-row form gets them on rows 15 and 16, rows 13 and 14 empty, and its edit rows
// 5 to 12 on the first page.
TEST(FormingSPB, HiddenStampAndTheTwoRowForm)
{
    Fixture f;
    f.spb(2, 2);
    f.sheet->Rows(5, 6).Delete(); // rows 3 and 4 stay as the executions rows
    f.sheet->Rows(3).setRowHeight(15);
    f.sheet->Rows(4).setRowHeight(40);
    f.sheet->Cells(3, 6).setValue(QStringLiteral("О1"));
    f.sheet->Cells(4, 6).setValue(QStringLiteral("К1"));
    GA::spbPrepare(f.g, nullptr, f.sheet, false, false, QStringLiteral("Шифр"));
    EXPECT_EQ(f.text(f.S("A1")), QStringLiteral("Инв. № подл."));
    EXPECT_EQ(f.sheet->range("A1").Font().Color(), 16777215);
    EXPECT_EQ(f.sheet->range(f.S("W2")).Cells(1, 1).Font().Color(), 16777215);
    EXPECT_EQ(f.text(f.T("O15")), QStringLiteral("О1"));
    EXPECT_EQ(f.text(f.T("O16")), QStringLiteral("К1"));
    EXPECT_TRUE(f.text(f.T("O13")).isEmpty());
    EXPECT_TRUE(f.text(f.T("O14")).isEmpty());
    EXPECT_EQ(f.text(f.T("N16")), QStringLiteral("Шифр"));
    EXPECT_EQ(f.text(f.T("F5")), QStringLiteral("АБВГ.7"));
    EXPECT_EQ(f.text(f.T("F6")), QStringLiteral("АБВГ.8"));
}

// Without a record only the fixed captions are written; the merges, the lines and the logo
// are there all the same, and the page loop starts from A27.
TEST(FormingSPB, FirstPageWithoutARecordHasTheCaptionsMergesAndLines)
{
    QTemporaryDir dir;
    QImage img(8, 4, QImage::Format_RGB32);
    img.fill(Qt::darkGreen);
    const QString logo = dir.path() + QStringLiteral("/logo.png");
    ASSERT_TRUE(img.save(logo));
    Fixture f;
    f.firstPage(nullptr, true, true, logo);
    const std::pair<const char*, const char*> texts[] = {
        {"J21", "Изм."},      {"K21", "Лист"},       {"L21", "№ докум."},  {"M21", "Подп."},
        {"O21", "Дата"},      {"J22", "Разраб."},    {"J23", "Пров."},     {"J24", ""},
        {"J25", "Н. контр."}, {"J26", "Утв."},       {"Y22", "Лит."},      {"AB22", "Лист"},
        {"AD22", "Листов"},   {"P27", "Копировал:"}, {"Y27", "Формат А4"}, {"J20", ""},
        {"L22", ""},          {"P19", ""},           {"P22", ""},          {"Y24", ""},
        {"J17", ""},          {"AB23", ""},          {"AD23", ""},         {"A13", ""},
    };
    for (const auto& [cell, want] : texts)
        EXPECT_EQ(f.text(f.F(cell)), QString::fromUtf8(want)) << cell;
    for (const char* m : {"A3:B4", "F3:H4", "I3:N4", "O3:S3", "T3:AB3", "AA4:AB4", "AC3:AE4",
                          "J13:M16", "F5:H5", "AC12:AE12", "Q13:R13", "AC16:AE16"})
        EXPECT_TRUE(f.merged(f.T(m))) << m;
    for (const char* m : {"A13:I26", "J17:O18", "P19:AE21", "P22:X26", "Y24:AE26", "A27:O27",
                          "P27:X27", "Y27:AE27", "J22:K22", "M19:N19"})
        EXPECT_TRUE(f.merged(f.F(m))) << m;
    EXPECT_FALSE(f.merged(f.F("L22:N22")));
    // execution 1's column is one cell of its own, merged with no neighbour
    EXPECT_EQ(f.sheet->mergeAreaOf(13, f.column(velto::SpecColFirstQuantity)).address(false),
              f.T("O13"));
    ASSERT_EQ(f.sheet->pictures().size(), 1u);
    EXPECT_EQ(f.sheet->pictures().front().row, 24);
    // lines: the frame heavy, the content rows and the signature rows thin, no line inside
    // the quantity heading
    EXPECT_EQ(f.border(f.T("A3"), wb::BorderTop).weight, wb::xl::Medium);
    EXPECT_EQ(f.border(f.T("F6"), wb::BorderTop).weight, wb::xl::Thin);
    EXPECT_EQ(f.border(f.F("L23"), wb::BorderTop).weight, wb::xl::Thin);
    EXPECT_EQ(f.border(f.F("J19"), wb::BorderTop).weight, wb::xl::Medium);
    EXPECT_EQ(f.border(f.F("A26"), wb::BorderBottom).weight, wb::xl::Medium);
    EXPECT_EQ(f.border(f.T("S3"), wb::BorderRight).lineStyle, wb::xl::None);
    EXPECT_EQ(f.border(f.S("A1"), wb::BorderTop).lineStyle, wb::xl::Continuous);
    EXPECT_EQ(f.app.Selection().Address(false), QStringLiteral("A27"));
}

// The executions heading T3:AB3: a list-sheet reference gives the formula of the reference and
// a hyphen; a plain designation its base and a hyphen; an empty one leaves the header's text.
TEST(FormingSPB, ExecutionsHeadingFollowsTheDesignation)
{
    struct Case {
        const char* ref;
        const char* oboz;
        const char* formula; // nullptr: a constant, or the header's own text
        const char* text;
    };
    const Case cases[] = {
        {"=список!R12C3", "АБВГ.123456.001", "=список!$C$12 & \"-\"", "АБВГ.123456.001-"},
        {"АБВГ.123456.001-01", "АБВГ.123456.001-01", nullptr, "АБВГ.123456.001-"},
        {"=1+1", "АБВГ.123456.002", nullptr, "АБВГ.123456.002-"},
    };
    for (const Case& c : cases) {
        Fixture f;
        wb::Worksheet* list = f.book->addSheet(nullptr, f.sheet.get(), QStringLiteral("список"));
        list->Cells(12, 3).setValue(QStringLiteral("АБВГ.123456.001"));
        clsAttDoc rec;
        rec.SetByName(QStringLiteral("aObozRef"), QString::fromUtf8(c.ref));
        rec.SetByName(QStringLiteral("aOboz"), QString::fromUtf8(c.oboz));
        f.firstPage(&rec);
        const wb::Range t3 = f.sheet->range(f.T("T3")).Cells(1, 1);
        EXPECT_EQ(t3.HasFormula(), c.formula != nullptr) << c.ref;
        if (c.formula) {
            EXPECT_EQ(t3.Formula(), QString::fromUtf8(c.formula));
        }
        EXPECT_EQ(t3.Text(), QString::fromUtf8(c.text)) << c.ref;
    }
    Fixture empty;
    empty.spb(4, 3);
    GA::spbPrepare(empty.g, nullptr, empty.sheet, true, false);
    const QString before = empty.text(empty.T("T3"));
    clsAttDoc rec;
    GA::spbFirstPage(empty.g, &rec, true, true);
    EXPECT_EQ(empty.text(empty.T("T3")), before);
}

// A surname longer than 14 characters covers the signature column of its row.
TEST(FormingSPB, LongSurnamesCoverTheSignatureColumn)
{
    Fixture f;
    clsAttDoc rec;
    rec.SetByName(QStringLiteral("aDesiRef"), QStringLiteral("Константинопол"));  // 14
    rec.SetByName(QStringLiteral("aChecRef"), QStringLiteral("Константинополь")); // 15
    rec.SetByName(QStringLiteral("aAddbRef"), QStringLiteral("Согл."));
    f.firstPage(&rec);
    EXPECT_FALSE(f.merged(f.F("L22:N22")));
    EXPECT_TRUE(f.merged(f.F("L23:N23")));
    EXPECT_EQ(f.text(f.F("J24")), QStringLiteral("Согл."));
    EXPECT_EQ(f.text(f.F("J22")), QStringLiteral("Разраб."));
}

// Custom fields off: their texts are white and only the right edge is drawn; account fields
// off: no lines in rows 1 and 2.
TEST(FormingSPB, HiddenCustomFieldsAndAccountFields)
{
    Fixture f;
    f.firstPage(nullptr, false, false);
    EXPECT_EQ(f.sheet->range(f.F("R17")).Cells(1, 1).Font().Color(), 16777215);
    const QString right = f.F("AE17");
    EXPECT_EQ(f.border(right.mid(right.indexOf(u':') + 1), wb::BorderRight).lineStyle,
              wb::xl::Continuous);
    EXPECT_EQ(f.border(f.F("R17"), wb::BorderTop).lineStyle, wb::xl::None);
    EXPECT_EQ(f.border(f.S("A1"), wb::BorderTop).lineStyle, wb::xl::None);
    Fixture on;
    on.firstPage(nullptr, true, true);
    EXPECT_EQ(on.sheet->range(on.F("R17")).Cells(1, 1).Font().Color(), 0);
    EXPECT_EQ(on.border(on.F("R17"), wb::BorderTop).lineStyle, wb::xl::Continuous);
}

// Every following page has 26 rows of its own: header rows, 17 table rows, title block and
// footer; its sheet number counts from the first page's number.
TEST(FormingSPB, FollowingPagesOfTwentySixRowsWithTheirSheetNumbers)
{
    Fixture f;
    f.spb(4, 8 + 18);
    EXPECT_EQ(f.pages(nullptr, 3), 3);
    const std::pair<QString, const char*> texts[] = {
        {f.S("A28"), "Инв. № подл."}, {f.S("P28"), ""},        {f.T("O31"), "-"},
        {f.T("S31"), "03"},           {f.T("F32"), "АБВГ.15"}, {f.T("F48"), "АБВГ.31"},
        {f.F("J52"), "Изм."},         {f.F("AE49"), "Лист"},   {f.F("AE51"), "4"},
        {f.F("P53"), "Копировал:"},   {f.T("F58"), "АБВГ.32"}, {f.T("F59"), ""},
        {f.F("AE77"), "5"},           {f.F("AB23"), "3"},      {f.F("A13"), ""},
    };
    for (const auto& [cell, want] : texts)
        EXPECT_EQ(f.text(cell), QString::fromUtf8(want)) << cell.toStdString();
    EXPECT_TRUE(f.text("A80").isEmpty());
    EXPECT_EQ(f.app.Selection().Address(false), QStringLiteral("A79"));
    // the strip, the header, the title block of form 2a in millimetres
    const std::pair<int, double> heights[] = {{28, 5}, {29, 7}, {30, 7}, {31, 8},
                                              {49, 5}, {50, 2}, {51, 3}, {52, 5}};
    for (const auto& [row, mm] : heights)
        EXPECT_NEAR(f.sheet->Rows(row).RowHeight() * 25.4 / 72, mm, 0.02) << row;
    for (const QString& m : {f.T("F32:H32"), f.T("AC48:AE48"), f.F("A49:I52"), f.F("P49:AD52"),
                             f.F("AE51:AE52"), f.F("J50:J51")})
        EXPECT_TRUE(f.merged(m)) << m.toStdString();
    EXPECT_EQ(f.border(f.T("F33"), wb::BorderTop).weight, wb::xl::Thin);
    EXPECT_EQ(f.border(f.F("J48"), wb::BorderBottom).weight, wb::xl::Medium);
}

// A table that fits the first page makes no following page and leaves the sheet cell empty;
// empty rows inside the table do not end the pages, however many there are.
TEST(FormingSPB, PagesGoOnWhileTextFollowsBelow)
{
    Fixture one;
    one.spb(4, 8);
    EXPECT_EQ(one.pages(), 1);
    EXPECT_TRUE(one.text(one.F("AB23")).isEmpty());
    EXPECT_TRUE(one.text(one.F("A13")).isEmpty());
    EXPECT_EQ(one.app.Selection().Address(false), QStringLiteral("A27"));

    Fixture gap;
    gap.spb(4, 8);
    gap.sheet->Cells(15 + 45, 4).setValue(QStringLiteral("АБВГ.99")); // 45 empty rows before it
    const long pages = gap.pages();
    EXPECT_EQ(pages, 4);
    const wb::Range found = gap.sheet->Cells().Find(QStringLiteral("АБВГ.99"));
    ASSERT_FALSE(found.isNothing());
    EXPECT_LE(found.Row(), 27 + 26 * (pages - 1)) << "the last row stands on a formed page";
}

// Eleven executions: the block of the eleventh begins page 2, whose header shows its number,
// its marker row is emptied and the first page's notes block tells where it is.
TEST(FormingSPB, AGroupOfExecutionsBeginsItsPage)
{
    Fixture f;
    f.spb(11, 8);
    EXPECT_EQ(f.pages(), 2);
    EXPECT_EQ(f.text(f.T("O31")), QStringLiteral("10"));
    EXPECT_TRUE(f.text(f.T("F32")).isEmpty());
    EXPECT_TRUE(f.text(f.T("O32")).isEmpty());
    EXPECT_EQ(f.text(f.T("F33")), QStringLiteral("АБВГ.7"));
    EXPECT_EQ(f.sheet->Cells(33, f.column(velto::SpecColFirstQuantity)).Value().toInt(), 1107);
    EXPECT_EQ(f.text(f.T("O4")), QStringLiteral("-"));
    EXPECT_EQ(f.text(f.T("AA4")), QStringLiteral("09"));
    EXPECT_EQ(f.text(f.F("A13")), QStringLiteral("Исполнения 10 - см. лист 2"));
}

// The executions note lists each group with its sheets, runs of consecutive numbers shortened;
// the groups after the first stand on their own line, under the first one's list.
TEST(FormingSPB, ExecutionsNoteListsTheGroupsWithTheirSheets)
{
    Fixture f;
    f.spb(22, 42); // the table on pages 1 to 3, each group's copy of it on three more pages
    EXPECT_EQ(f.pages(), 9);
    EXPECT_EQ(f.text(f.F("A13")), QStringLiteral("Исполнения 10...19 - см. лист 4...6\n") +
                                      QString(14, u' ') +
                                      QStringLiteral("20, 21 - см. лист 7...9"));

    struct Case {
        std::vector<const char*> numbers;
        const char* note;
    };
    const Case cases[] = {
        {{"01", "02", "03", "05", "07", "08"}, "Исполнения 01...03, 05, 07, 08 - см. лист 2"},
        {{"01", "02", "04"}, "Исполнения 01, 02, 04 - см. лист 2"},
        {{"01", "02", "03", "05"}, "Исполнения 01...03, 05 - см. лист 2"},
        {{"07"}, "Исполнения 07 - см. лист 2"},
    };
    for (const Case& c : cases) {
        Fixture m;
        m.spb(6, 8);
        // a marker row made by an earlier forming on the first row of edit page 2
        m.sheet->Cells(15, 4).setConstant(QStringLiteral("0"));
        for (std::size_t i = 0; i < c.numbers.size(); ++i)
            m.sheet->Cells(15, 6 + static_cast<int>(i))
                .setConstant(QString::fromLatin1(c.numbers[i]));
        m.sheet->Cells(16, 4).setValue(QStringLiteral("АБВГ.16"));
        EXPECT_EQ(m.pages(), 2);
        EXPECT_EQ(m.text(m.F("A13")), QString::fromUtf8(c.note)) << c.numbers.size();
        EXPECT_EQ(m.text(m.T("O31")), QString::fromLatin1(c.numbers[0]));
    }
}

// The change sheet follows the last page when the document has more pages than asked; it adds
// the column A of its footer, and the number of sheets counts it.
TEST(FormingSPB, ChangeSheetNumberOfSheetsAndPrintSetup)
{
    struct Case {
        int rows;
        bool addLR;
        int lrSheets;
        long pages;
        int changeTop; // 0: none
        std::vector<int> breaks;
    };
    const Case cases[] = {
        {8 + 18, true, 2, 4, 80, {28, 54, 80}},
        {8 + 18, false, 2, 3, 0, {28, 54, 80}},
        {8 + 18, true, 3, 3, 0, {28, 54, 80}},
        {8, true, 0, 2, 28, {28}},
    };
    const gorvix_layout::TurnedPageLayout& page = gorvix_layout::spbPage();
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.rows << " rows, change sheet " << c.changeTop);
        Fixture f;
        f.spb(4, c.rows);
        long pages = 0;
        GA::spbForm(f.g, nullptr, f.sheet, 1, true, c.addLR, c.lrSheets, pages);
        EXPECT_EQ(pages, c.pages);
        // with the change sheet, a column on: its footer column A stands before the grid
        const int shift = c.changeTop ? 1 : 0;
        EXPECT_EQ(f.sheet->Cells(23, page.frame.first(30) + shift).Text(),
                  QString::number(c.pages));
        EXPECT_EQ(f.sheet->pageSetup().printArea,
                  QStringLiteral("$A:$") + wb::columnLetters(page.grid.columns() + shift));
        EXPECT_EQ(f.sheet->pageSetup().zoom, 100);
        EXPECT_EQ(f.sheet->pageSetup().orientation, wb::xl::Landscape);
        const std::vector<int> breaks(f.sheet->hPageBreaks().begin(), f.sheet->hPageBreaks().end());
        EXPECT_EQ(breaks, c.breaks);
        if (c.changeTop) {
            const int t = c.changeTop;
            // the columns as drawn, one further right after the new column A
            EXPECT_EQ(
                f.sheet
                    ->Cells(t + 2,
                            page.changeSheet.first(wb::columnNumber(QStringLiteral("AH"))) + 1)
                    .Text(),
                QStringLiteral("Лист регистрации изменений"));
            EXPECT_EQ(f.sheet->Cells(t + 35, 2).Text(), QString::number(c.pages));
            EXPECT_EQ(f.sheet->Cells(t + 16, 1).Text(), QStringLiteral("Копировал:"));
            EXPECT_EQ(f.sheet->Cells(t + 26, 1).Text(), QStringLiteral("Формат А4"));
            EXPECT_EQ(f.sheet->Cells(t, 2).Text(), QStringLiteral("Инв. № подл."));
            EXPECT_EQ(f.sheet->Cells(t + 2, 2).Orientation(), -90);
            EXPECT_TRUE(f.sheet->Cells(t + 40, 2).Text().isEmpty());
        }
    }
}

// The first register line follows its change cell: a change number gives "—", "Все", nothing
// and the change sheet's number; "—" gives "—", "—", "Все" and "—".
TEST(FormingSPB, FirstRegisterLineFollowsTheChange)
{
    struct Case {
        const char* change;
        const char* changed;
        const char* replaced;
        const char* added;
        const char* total;
        const char* incoming;
    };
    const Case cases[] = {
        {"2", "—", "Все", "", "4", "—"},
        {"—", "—", "—", "Все", "—", "—"},
    };
    for (const Case& c : cases) {
        Fixture f;
        f.spb(4, 8 + 18);
        clsAttDoc rec;
        rec.SetByName(QStringLiteral("aIzmeRef"), QString::fromUtf8(c.change));
        rec.SetByName(QStringLiteral("aNdocRef"), QStringLiteral("АБВ.12-26"));
        long pages = 0;
        GA::spbForm(f.g, &rec, f.sheet, 1, false, true, 2, pages);
        // the line's column AE is a column on once column A is inserted; the change sheet is
        // 80 to 118
        const std::pair<int, const char*> cells[] = {{82, c.change},   {85, c.changed},
                                                     {88, c.replaced}, {92, c.added},
                                                     {98, c.total},    {106, c.incoming}};
        const int y =
            gorvix_layout::spbPage().changeSheet.first(wb::columnNumber(QStringLiteral("AE"))) + 1;
        for (const auto& [row, want] : cells)
            EXPECT_EQ(f.sheet->Cells(row, y).Text(), QString::fromUtf8(want))
                << c.change << " row " << row;
        EXPECT_TRUE(f.sheet->pageSetup().printArea.isEmpty());
        EXPECT_TRUE(f.sheet->hPageBreaks().empty());
        EXPECT_EQ(f.sheet->pageSetup().leftMargin, wb::PageSetup{}.leftMargin);
        const wb::SheetView& view = f.sheet->view();
        EXPECT_TRUE(view.freezePanes);
        EXPECT_EQ(view.splitRow, 4);
        EXPECT_EQ(view.zoom, 100);
    }
}

// The forming entry forms the edit sheet of variant B once; the formed sheet is not formed
// again.
TEST(FormingSPB, FormingEntryFormsTheSheetOnce)
{
    Fixture f;
    f.spb(4, 12);
    long pages = 0;
    const auto r =
        f.g.Forming(nullptr, f.sheet, TypicalForming([](FormingSettings& s) { s.linedLR = false; }),
                    nullptr, pages);
    ASSERT_EQ(r.status, clsGorvix::FormingStatus::Formed) << r.description.toStdString();
    EXPECT_EQ(pages, 2);
    int rowHead = 0, colFrmt = 0, colPrim = 0;
    EXPECT_EQ(int(f.g.StateOfDocument(f.sheet, rowHead, colFrmt, colPrim)), 4);
    const std::pair<QString, const char*> texts[] = {{f.S("A1"), "Инв. № подл."},
                                                     {f.S("W1"), "Перв. примен."},
                                                     {f.T("N13"), "Лит."},
                                                     {f.T("N16"), "Код"}};
    for (const auto& [cell, want] : texts)
        EXPECT_EQ(f.text(cell), QString::fromUtf8(want)) << cell.toStdString();
    EXPECT_NEAR(f.widthMm(f.T("F:H")), 70, 0.05);
    EXPECT_NEAR(f.widthMm(f.T("I:N")), 63, 0.05);
    EXPECT_NEAR(f.sheet->Rows(17).RowHeight() * 25.4 / 72, 14, 0.02);
    EXPECT_NEAR(f.sheet->Rows(18).RowHeight() * 25.4 / 72, 8, 0.02);
    const auto used = f.sheet->UsedRange().Address();
    const auto again =
        f.g.Forming(nullptr, f.sheet, TypicalForming([](FormingSettings& s) { s.linedLR = false; }),
                    nullptr, pages);
    EXPECT_NE(again.status, clsGorvix::FormingStatus::Formed);
    EXPECT_EQ(f.sheet->UsedRange().Address(), used);
    EXPECT_EQ(f.text(f.S("A1")), QStringLiteral("Инв. № подл."));
}

// The formed workbook as another reader sees it: landscape at 100 %, the change sheet's
// texts turned and its merges; converted to PDF where LibreOffice is installed.
TEST(FormingSPB, SavedWorkbookReadsBackLandscapeWithTheTurnedChangeSheet)
{
    Fixture f;
    f.spb(4, 8 + 18);
    long pages = 0;
    GA::spbForm(f.g, nullptr, f.sheet, 1, true, true, 2, pages);
    ASSERT_EQ(pages, 4);
    const QString python = testing_support::pythonWithOpenpyxl();
    if (python.isEmpty()) GTEST_SKIP() << "python3 with openpyxl is not installed";
    const QString dir = QDir::current().absoluteFilePath(QStringLiteral("forming_spb_out"));
    QDir().mkpath(dir);
    const QString file = dir + QStringLiteral("/formed.xlsx");
    QFile::remove(file);
    wb::saveXlsx(*f.book, file);
    const QString script = QStringLiteral(R"PY(
import sys, openpyxl
ws = openpyxl.load_workbook(sys.argv[1]).worksheets[0]
if ws.page_setup.orientation != "landscape": print("orientation", ws.page_setup.orientation); sys.exit(1)
if ws.page_setup.scale != 100: print("zoom", ws.page_setup.scale); sys.exit(1)
merges = [str(m) for m in ws.merged_cells.ranges]
for m in sys.argv[2].split():
    if m not in merges: print("no merge", m); sys.exit(1)
turned = sys.argv[3].split()
for c in turned:
    if ws[c].alignment.textRotation != 180: print("rotation", c, ws[c].alignment.textRotation); sys.exit(1)
if ws[turned[0]].value != "Лист регистрации изменений": print("title", ws[turned[0]].value); sys.exit(1)
ids = [b.id for b in ws.row_breaks.brk]
if ids != [27, 53, 79]: print("breaks", ids); sys.exit(1)
)PY");
    // the change sheet's cells in its letters, a column on after its footer column A; the
    // first page's number of sheets alike
    const gorvix_layout::TurnedPageLayout& page = gorvix_layout::spbPage();
    auto shifted = [&](const gorvix_layout::GridForm& form, int row, const char* letters) {
        wb::Area a = wb::parseAddress(form.address(QString::fromLatin1(letters)));
        a.r1 += row - 1, a.r2 += row - 1, ++a.c1, ++a.c2;
        return a.address(false);
    };
    auto first = [&](const QString& cells) { return cells.section(u':', 0, 0); };
    const QStringList merges{shifted(page.changeSheet, 80, "AH3:AH39"),
                             shifted(page.changeSheet, 80, "AG6:AG18"),
                             shifted(page.changeSheet, 80, "A15:D35"), QStringLiteral("A96:A105"),
                             shifted(page.frame, 1, "AD23:AE23")};
    const QStringList turned{first(shifted(page.changeSheet, 80, "AH3")),
                             first(shifted(page.changeSheet, 80, "A3")),
                             first(shifted(page.changeSheet, 80, "AF6"))};
    QProcess p;
    p.start(python, {QStringLiteral("-c"), script, file, merges.join(u' '), turned.join(u' ')});
    ASSERT_TRUE(p.waitForFinished(60000));
    EXPECT_EQ(p.exitCode(), 0) << p.readAllStandardOutput().toStdString()
                               << p.readAllStandardError().toStdString();

    // printed by LibreOffice: one sheet a page, every frame 287 x 185 mm, 20 mm from the top
    // edge, along which the turned sheet is bound, and 5 mm from the others
    EXPECT_EQ(f.sheet->pageSetup().zoom, 100);
    QString skip;
    const QJsonObject printed = testing_support::printCheck(file, skip);
    if (printed.isEmpty()) GTEST_SKIP() << skip.toStdString();
    EXPECT_EQ(testing_support::printFaults(printed), QStringList());
    EXPECT_EQ(testing_support::printedPages(printed), QList<int>{4});
}

} // namespace forming_spb_test
