/*
 * Checks what SpecRowsToSheet makes of a text table on a worksheet: font sizes, underlines,
 * alignment, merged cells, character runs and changed text. Each test builds a RowsWorld, hands it
 * a table from rows() and reads the sheet back through the style, run and merge helpers; table row
 * i and column j turn up in sheet row i+1 and column j+1. Options come from the shared ctx() and
 * the executions from TheExecutions(), so both are filled before write() is called. The last test
 * saves the book as xlsx and lets a Python script read it again.
 */
#include "SpecTestSupport.h"
#include "support/TestSupport.h"

#include "core/Executions.h"
#include "core/Settings.h"
#include "platform/workbook/Workbook.h"
#include "platform/workbook/Xlsx.h"
#include "specification/SpecWorkbookOutput.h"

#include <QProcess>
#include <QTemporaryDir>
#include <gtest/gtest.h>

using namespace velto;

namespace {

namespace xl = wb::xl;

// Sheet array A of the rows given (row 0 the titles), with the empty rows it is made with.
SpecTextTable rows(std::initializer_list<std::initializer_list<const char*>> lines)
{
    // The width is fixed at 7 cells, so a line may hold at most seven, and a shorter one leaves
    // the rest of its row unset. The 25 spare rows give room below the text: a table of two lines
    // has 27 rows, enough for the test that writes into row 23.
    SpecTextTable t(int(lines.size()) + 25, 7);
    int i = 0;
    for (const auto& r : lines) {
        int j = 0;
        for (const char* c : r)
            t.set(i, j++, QString::fromUtf8(c));
        ++i;
    }
    return t;
}

// Members are initialised in the order they stand: app makes book, and ws refers to the first
// sheet of book, so moving one of them up would use an object that does not exist yet.
struct RowsWorld {
    wb::Application app;
    wb::Workbook* book = app.addWorkbook();
    wb::Worksheet& ws = *book->sheet(1);
    RowsWorld(const QString& font = QStringLiteral("ISOCPEUR"))
    {
        // The font name goes into the shared settings and not into this object, so with two worlds
        // in one test the one made last decides for both. Size 11 on the whole sheet is the
        // baseline: a later check that finds 11 shows that the write left the size alone.
        ctx().settings->ExcelFontName = font;
        ws.Cells().Font().setSize(11);
    }
    void write(const SpecTextTable& t) { SpecRowsToSheet(t, ws); }
    wb::Font font(int row, int col) const { return book->styles().at(ws.styleAt(row, col)).font; }
    wb::Alignment align(int row, int col) const
    {
        return book->styles().at(ws.styleAt(row, col)).alignment;
    }
    // the font of one character (1-based) of the cell
    wb::Font charFont(int row, int col, int at) const
    {
        // A run covers start up to, but not including, start + length: one with start 16 and
        // length 3 holds characters 16 to 18. A position outside the runs, or a cell without runs,
        // takes the font of the cell style.
        const wb::Cell* c = ws.cellAt(row, col);
        if (c)
            for (const wb::TextRun& r : c->runs)
                if (at >= r.start && at < r.start + r.length) return r.font;
        return font(row, col);
    }
    bool merged(int row, int c1, int c2) const
    {
        // The area must match exactly, so a merge that is wider or spans a second row counts as a
        // failure too.
        return ws.mergeAreaOf(row, c1) == wb::Area{row, c1, row, c2};
    }
};

} // namespace

TEST(SpecRowsToSheet, ItemNumbersSizedByFontAndLength)
{
    struct Case {
        const char* font;
        const char* item;
        double size;
    };
    // For ISOCPEUR two digits give 14 and three give 12; for Arial the sizes are 12 and 10. The
    // font name is compared with its letter case, which is why "isocpeur" stays at the baseline of
    // 11, as GOST does.
    const Case cases[] = {{"ISOCPEUR", "12", 14}, {"ISOCPEUR", " 125 ", 12}, {"Arial", "12", 12},
                          {"Arial", "125", 10},   {"isocpeur", "12", 11},    {"GOST", "1", 11}};
    for (const Case& c : cases) {
        RowsWorld w(u(c.font));
        w.write(rows({kHead, {"", "", c.item, "", "Деталь", "1"}}));
        EXPECT_EQ(w.ws.Cells(2, 3).Value().toString(), u(c.item).trimmed()) << c.font << c.item;
        EXPECT_DOUBLE_EQ(w.font(2, 3).size, c.size) << c.font << c.item;
    }
}

TEST(SpecRowsToSheet, HeadingsAreWholeCellsAndTheRememberedSearchStays)
{
    RowsWorld w;
    // Both options are set to the opposite of what a heading search needs. With them in force
    // "Детали" would also be found inside "Детали крепежа" and as "детали", so the write has to
    // search by its own terms.
    w.app.findOptions().lookAt = xl::Part;
    w.app.findOptions().matchCase = false;
    w.write(rows({kHead,
                  {"", "", "", "", "Детали"},
                  {"", "", "1", "", "Детали крепежа", "2"},
                  {"", "", "", "", "детали"},
                  {"", "", "", "", "Материалы"}}));
    // Sheet rows 2 and 5 hold "Детали" and "Материалы", the two true headings.
    for (int r : {2, 5}) {
        EXPECT_EQ(w.align(r, 5).horizontal, xl::Center) << r;
        EXPECT_EQ(w.font(r, 5).underline, xl::UnderlineSingle) << r;
    }
    // an item named like a heading, or a heading in other letter case, is no heading
    for (int r : {3, 4})
        EXPECT_EQ(w.font(r, 5).underline, xl::None) << r;
    // The find options belong to the application and outlast the call, so they must read the same
    // after the write as before it.
    EXPECT_EQ(w.app.findOptions().lookAt, xl::Part);
    EXPECT_FALSE(w.app.findOptions().matchCase);
}

TEST(SpecRowsToSheet, SquareAndCubicMetresGetTheirDigitRaised)
{
    struct Case {
        const char* note;
        int raised; // 1-based position, 0: none
    };
    // One digit per note is raised. In "5 м2 и 0,5 м3" it is the 2 at position 4, while the 3 at
    // position 13 stays plain; in "м23" it is the 2 and not the 3 after it. A capital М is not
    // taken for metres.
    const Case cases[] = {{"5 м2 и 0,5 м3", 4}, {"0,5 м3", 6}, {"м23", 2}, {"5 М2", 0}};
    for (const Case& c : cases) {
        RowsWorld w;
        w.write(rows({kHead, {"", "", "", "", "Лист", "1", c.note}}));
        // The length is counted in QString characters, because a Cyrillic letter takes two bytes
        // in the UTF-8 literal and the positions would run past the text.
        const int n = int(u(c.note).size());
        for (int p = 1; p <= n; ++p)
            EXPECT_EQ(w.charFont(2, 7, p).superscript, p == c.raised) << c.note << " at " << p;
        EXPECT_EQ(w.align(2, 7).horizontal, xl::Left) << c.note;
    }
}

TEST(SpecRowsToSheet, ExecutionDesignationsShowTheirSuffixOnly)
{
    // The rows land in the sheet as follows: heading in 2, basic execution in 3, its executions in
    // 4 and 5, an empty row 6, then in 7 and 8 a second group that begins with -01.
    RowsWorld w;
    w.write(rows({kHead,
                  {"", "", "", "", "Сборочные единицы"},
                  {"A4", "", "1", "АБВГ.123456.001", "Корпус", "1"},
                  {"A4", "", "", "АБВГ.123456.001-01", "Корпус", "1"},
                  {"A4", "", "", "АБВГ.123456.001-02", "Корпус", "1"},
                  {},
                  {"A4", "", "2", "АБВГ.222222.001-01", "Крышка", "1"},
                  {"A4", "", "", "АБВГ.222222.001-02", "Крышка", "1"}}));
    EXPECT_NE(w.font(3, 1).colorIndex, 2);
    EXPECT_NE(w.charFont(3, 4, 1).colorIndex, 2);
    for (int r : {4, 5}) {
        EXPECT_EQ(w.font(r, 1).colorIndex, 2) << r;
        // "АБВГ.123456.001" is 15 characters long, so in "АБВГ.123456.001-01" positions 1 to 15
        // turn white (colour index 2) and the suffix at 16 to 18 stays visible.
        for (int p = 1; p <= 18; ++p)
            EXPECT_EQ(w.charFont(r, 4, p).colorIndex == 2, p <= 15) << r << " at " << p;
    }
    // the first row of a group with no basic execution above it stays as it is
    EXPECT_NE(w.font(7, 1).colorIndex, 2);
    EXPECT_NE(w.charFont(7, 4, 1).colorIndex, 2);
    EXPECT_EQ(w.font(8, 1).colorIndex, 2);
    EXPECT_EQ(w.charFont(8, 4, 15).colorIndex, 2);
}

TEST(SpecRowsToSheet, MultiplicationSignBetweenDimensions)
{
    struct Case {
        const char* name;
        const char* shown;
    };
    const Case cases[] = {
        {"Болт M6x20", "Болт M6×20"},
        {"Болт M6х20", "Болт M6×20"},           // a Cyrillic х
        {"Х Болт M6х20х30", "Х Болт M6×20×30"}, // the Х before the M is no sign
        {"Болт M6 x 20 X 3", "Болт M6 × 20 × 3"},
        {"Болт М6x20", "Болт М6x20"}, // a Cyrillic М
    };
    // With the option off the name must come back as typed. It then holds no × at all, so the loop
    // below also proves that no character got size 20 or lost its italics.
    for (bool on : {true, false}) {
        for (const Case& c : cases) {
            RowsWorld w;
            ctx().settings->ReplaceXOnMultiplicationSign = on;
            // Italic is put on the whole sheet first, since only then can it be seen that the sign
            // is set upright while its neighbours keep their slant.
            w.ws.Cells().Font().setItalic(true);
            w.write(rows({kHead, {"", "", "", "", c.name, "1"}}));
            const QString shown = w.ws.Cells(2, 5).Value().toString();
            EXPECT_EQ(shown, on ? u(c.shown) : u(c.name)) << c.name;
            for (int p = 1; p <= int(shown.size()); ++p) {
                const bool sign = shown[p - 1] == QChar(0x00D7);
                EXPECT_EQ(w.charFont(2, 5, p).size == 20, sign) << c.name << " at " << p;
                EXPECT_EQ(w.charFont(2, 5, p).italic, !sign) << c.name << " at " << p;
            }
        }
    }
}

TEST(SpecRowsToSheet, NotesBlockAndTwoRowStandardNames)
{
    RowsWorld w;
    w.write(rows({kHead,
                  {"", "", "", "", "Материалы"},
                  {"", "", "", "", "Лист"},
                  {"", "", "", "", "Б-ПН-2 ГОСТ 19903-2015"},
                  {"", "", "", "", "Ст3 ГОСТ 14637-89", "1"},
                  {},
                  {"", "", "", "Примечания."},
                  {"", "", "", "1. Первое"},
                  {"", "", "", "2. Второе"}}));
    // The name in row 3 is centred, and the two standards below it are set like a fraction: row 4
    // sits at the bottom of its cell and its underline serves as the bar, row 5 hangs from the
    // top.
    EXPECT_EQ(w.align(3, 5).horizontal, xl::Center);
    EXPECT_EQ(w.align(4, 5).horizontal, xl::Center);
    EXPECT_EQ(w.align(4, 5).vertical, xl::Bottom);
    EXPECT_EQ(w.font(4, 5).underline, xl::UnderlineSingle);
    EXPECT_EQ(w.align(5, 5).vertical, xl::Top);
    // Rows 7 to 9 are the title "Примечания." and its two notes. The merging stops at the first
    // empty row, 10.
    for (int r : {7, 8, 9})
        EXPECT_TRUE(w.merged(r, 4, 5)) << r;
    EXPECT_FALSE(w.merged(10, 4, 5));
}

TEST(SpecRowsToSheet, VariableDataHeadingOfFormA)
{
    // The executions table is shared state that the write looks up, so it has to describe the same
    // designation and litera as the rows below. Column 0 is the basic execution, and number 01 in
    // column 1 stands for "АБВГ.123456.001-01".
    ExecutionsTable& e = TheExecutions();
    e.resize(2);
    e.at(ExecBaseOboz, 0) = e.at(ExecBaseOboz, 1) = QStringLiteral("АБВГ.123456.001");
    e.at(ExecNumber, 1) = QStringLiteral("01");
    // The literas as the row builder leaves them, three cells; the sheet shows the last one,
    // in the heading of each execution of that litera.
    e.at(ExecLiteras, 0) = e.at(ExecLiteras, 1) = QStringLiteral("О1,,");
    ctx().SpecVarData = true;
    RowsWorld w;
    w.write(rows({kHead,
                  {"", "", "", "Переменные данные", "для исполнений"},
                  {"", "", "", "", "АБВГ.123456.001"},
                  {"", "", "", "", "Лит. \"О1\""},
                  {"", "", "", "", "Документация"},
                  {"", "", "", "", "АБВГ.123456.001-01"},
                  {"", "", "", "", "Лит. \"О1\""},
                  {"", "", "", "", "Документация"}}));
    EXPECT_TRUE(w.merged(2, 4, 5));
    // The two halves of the heading, typed in columns 4 and 5, are joined with a blank in the left
    // cell of the merge.
    EXPECT_EQ(w.ws.Cells(2, 4).Value().toString(), u("Переменные данные для исполнений"));
    EXPECT_EQ(w.font(2, 4).underline, xl::UnderlineSingle);
    for (int r : {3, 4, 6, 7}) {
        EXPECT_EQ(w.align(r, 5).horizontal, xl::Center) << r;
        EXPECT_EQ(w.font(r, 5).underline, xl::UnderlineSingle) << r;
    }
    // without variable data the differences are laid out in merged rows
    ctx().SpecVarData = false;
    RowsWorld d;
    d.write(rows({kHead,
                  {"", "", "", "Различия исполнений:"},
                  {"", "", "", "-01 другой цвет"},
                  {},
                  {"", "", "", "Прочее"}}));
    EXPECT_TRUE(d.merged(2, 4, 5));
    EXPECT_TRUE(d.merged(3, 4, 5));
    EXPECT_FALSE(d.merged(5, 4, 5));
    EXPECT_EQ(d.align(3, 4).horizontal, xl::Left);
}

TEST(SpecRowsToSheet, TwentyOneEmptyRowsEndAPass)
{
    // Table rows 2 to 22 make 21 empty rows in a row, so the pass ends before row 23 and the "2"
    // there, in sheet row 24, keeps size 11. Text in row 12 splits the stretch into two of ten
    // rows each, the pass goes on and the same cell gets size 14.
    SpecTextTable t = rows({kHead, {"", "", "1", "", "Деталь", "1"}});
    t.set(23, 2, QStringLiteral("2")); // rows 2 to 22 are empty
    t.set(23, 4, QStringLiteral("Далеко"));
    t.set(23, 5, QStringLiteral("0"));
    RowsWorld w;
    w.write(t);
    EXPECT_DOUBLE_EQ(w.font(2, 3).size, 14);
    EXPECT_DOUBLE_EQ(w.font(24, 3).size, 11);
    RowsWorld near;
    t.set(12, 4, QStringLiteral("Посередине"));
    near.write(t);
    EXPECT_DOUBLE_EQ(near.font(24, 3).size, 14);
    // a zero quantity becomes the number 0 shown as "0"
    EXPECT_EQ(near.ws.Cells(24, 6).NumberFormat(), QStringLiteral("0"));
    EXPECT_DOUBLE_EQ(near.ws.Cells(24, 6).Value().toDouble(), 0);
}

// The saved rows as an independent reader sees them: openpyxl for the cells, the package's
// shared strings for the character runs (which this openpyxl does not read).
TEST(SpecRowsToSheet, SavedRowsSeenByOpenpyxl)
{
    const QString python = testing_support::pythonWithOpenpyxl();
    if (python.isEmpty()) GTEST_SKIP() << "python3 with openpyxl is not installed";
    RowsWorld w;
    ctx().settings->ReplaceXOnMultiplicationSign = true;
    w.write(rows({kHead,
                  {"", "", "", "", "Сборочные единицы"},
                  {"A4", "", "12", "АБВГ.123456.001", "Корпус", "1", "5 м2 и 0,5 м3"},
                  {"A4", "", "125", "АБВГ.123456.001-01", "Корпус", "1"},
                  {"A4", "", "", "АБВГ.123456.001-02", "Корпус", "1"},
                  {},
                  {"", "", "", "", "Детали"},
                  {"", "", "3", "", "Детали крепежа", "2"},
                  {"", "", "4", "", "Болт M6x20", "4"}}));
    QTemporaryDir dir;
    const QString file = dir.filePath(QStringLiteral("rows.xlsx"));
    wb::saveXlsx(*w.book, file);
    // The script stops at the first difference, prints it and exits with 1, which the test turns
    // into its failure text. Its runs table is keyed by the joined text of a shared string and
    // holds just the strings that have runs, so a note written without them fails at the lookup.
    // Palette entry 9 in the file is the white that the workbook calls colour index 2.
    const QString script = QStringLiteral(R"PY(
import sys, zipfile, re, openpyxl
import xml.etree.ElementTree as ET
wb = openpyxl.load_workbook(sys.argv[1])
ws = wb.worksheets[0]
def eq(a, b, what):
    if a != b:
        print("%s: %r != %r" % (what, a, b)); sys.exit(1)
eq(ws["C3"].font.sz, 14, "C3 size"); eq(ws["C4"].font.sz, 12, "C4 size")
eq(ws["E2"].font.u, "single", "E2 heading"); eq(ws["E2"].alignment.horizontal, "center", "E2")
eq(ws["E7"].font.u, "single", "E7 heading"); eq(ws["E8"].font.u, None, "E8 item")
eq(ws["E9"].value, "Болт M6×20", "E9")
for c in ("A4", "A5"): eq(ws[c].font.color.indexed, 9, c + " white")
eq(ws["A3"].font.color is None or ws["A3"].font.color.indexed != 9, True, "A3")
ns = {"m": "http://schemas.openxmlformats.org/spreadsheetml/2006/main"}
z = zipfile.ZipFile(sys.argv[1])
sst = ET.fromstring(z.read("xl/sharedStrings.xml"))
runs = {}
for si in sst.findall("m:si", ns):
    rs = si.findall("m:r", ns)
    if rs:
        text = "".join(r.find("m:t", ns).text or "" for r in rs)
        runs[text] = [(r.find("m:t", ns).text, r.find("m:rPr", ns)) for r in rs]
def attr(rpr, tag):
    e = rpr.find("m:" + tag, ns)
    return None if e is None else e.get("val", e.get("indexed", ""))
note = runs["5 м2 и 0,5 м3"]
eq([t for t, p in note if attr(p, "vertAlign") == "superscript"], ["2"], "superscript")
for d in ("АБВГ.123456.001-01", "АБВГ.123456.001-02"):
    eq([(t, p.find("m:color", ns).get("indexed") if p.find("m:color", ns) is not None else None)
        for t, p in runs[d]][0], ("АБВГ.123456.001", "9"), d)
bolt = runs["Болт M6×20"]
eq([(t, attr(p, "sz"), p.find("m:i", ns) is None) for t, p in bolt if t == "×"],
   [("×", "20", True)], "sign")
print("ok")
)PY");
    QProcess p;
    // With -c the script's argv[0] is "-c" itself, so the path of the workbook arrives as argv[1].
    p.start(python, {QStringLiteral("-c"), script, file});
    ASSERT_TRUE(p.waitForFinished(60000));
    EXPECT_EQ(p.exitCode(), 0) << p.readAllStandardOutput().toStdString()
                               << p.readAllStandardError().toStdString();
}
