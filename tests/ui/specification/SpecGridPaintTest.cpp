/*
 * Paints specification tables into a grid model and reads back the texts, colours, alignments,
 * merges and row counts. Each test sizes the grid first, because the painters work on the columns,
 * widths and rows already there, then fills a text table and calls the painter of form A or form
 * B. Text widths come from a stand-alone measure, so the results don't depend on the fonts of the
 * machine. Notes are a separate step after the form-A painting: they start from the last row it
 * returned and move that row on.
 */
#include "ui/specification/SpecGridPaint.h"

#include "core/Executions.h"
#include "core/TextHelpers.h"
#include "platform/widgets/GridModel.h"
#include "specification/SpecTables.h"

#include <gtest/gtest.h>

using namespace velto;

namespace {

// The form-A grid as the refresh leaves it before painting: eight columns of the layout's
// widths, one header row, 36 rows.
void formAGrid(wid::GridModel& g)
{
    g.setCols(8);
    g.setRows(36);
    g.setFixedRows(1);
    // The widths decide which texts count as too long. The name column takes 2470, and the
    // designation and name columns together give the 4770 that a note line has. The last column
    // has no width, so the block number written there is not seen.
    const int widths[] = {340, 340, 440, 2300, 2470, 500, 1100, 0};
    for (int c = 0; c < 8; ++c)
        g.setColWidth(c, widths[c]);
}

// 100 twips a character, whatever the font.
SpecGridMeasure fixedMeasure()
{
    // The font is ignored, so the width follows from the length alone: 24 characters make 2400 and
    // fit the name column, 25 make 2500 and don't.
    return {QFont(), [](const QFont&, const QString& t) { return 100.0 * t.size(); }};
}

// The pointers own nothing. The bytes behind them must live until sheetA has turned them into
// strings.
struct PaintRow {
    const char* format;
    const char* item;
    const char* oboz;
    const char* naim;
    const char* quantity = "";
    const char* note = "";
};

SpecTextTable sheetA(const std::vector<PaintRow>& rows, int total = 60)
{
    // `total` must be at least rows.size(), as the rows are written by index. The rest stays
    // empty, and with the default of 60 a short sheet has the ten empty rows that end the
    // painting.
    SpecTextTable a(total, 8);
    for (size_t r = 0; r < rows.size(); ++r) {
        const PaintRow& p = rows[r];
        // The zone, column 1, is left empty, and column 7 isn't written at all.
        const char* cols[] = {p.format, "", p.item, p.oboz, p.naim, p.quantity, p.note};
        for (int c = 0; c < 7; ++c)
            a.set(int(r), c, QString::fromUtf8(cols[c]));
    }
    return a;
}

SpecRowsPainted paintA(wid::GridModel& g, const SpecTextTable& a)
{
    // A default-built executions table, for tests in which execution headings play no part. A test
    // that needs them calls PaintSpecFormA itself.
    ExecutionsTable executions;
    return PaintSpecFormA(g, a, executions, fixedMeasure());
}

} // namespace

TEST(SpecGridPaintA, FurtherExecutionsOfAPartShowOnlyTheirSuffixAndNoFormat)
{
    // As many blanks as "АБВГ.123456.001" has characters, 4 + 1 + 6 + 1 + 3 = 15. The painter puts
    // them in place of the base, ahead of the suffix. Under "Стандартные изделия" the designation
    // stays whole, yet the repeated format is still hidden.
    const QString blanks(15, QLatin1Char(' '));
    struct Case {
        const char* section;
        bool suffixOnly;
    } cases[] = {{"Детали", true}, {"Сборочные единицы", true}, {"Стандартные изделия", false}};
    for (const Case& c : cases) {
        wid::GridModel g;
        formAGrid(g);
        paintA(g, sheetA({{"", "", "", ""},
                          {"", "", "", c.section},
                          {"A4", "1", "АБВГ.123456.001", "Вал"},
                          {"A4", "2", "АБВГ.123456.001-01", "Вал"},
                          {"A4", "3", "АБВГ.123456.001-02", "Вал"}}));
        EXPECT_EQ(g.text(2, 0), QStringLiteral("A4")) << c.section;
        EXPECT_EQ(g.text(3, 0), QString()) << c.section;
        EXPECT_EQ(g.text(4, 0), QString()) << c.section;
        EXPECT_EQ(g.text(2, 3), QStringLiteral("АБВГ.123456.001"));
        EXPECT_EQ(g.text(3, 3), c.suffixOnly ? blanks + QStringLiteral("-01")
                                             : QStringLiteral("АБВГ.123456.001-01"))
            << c.section;
        EXPECT_EQ(g.text(4, 3), c.suffixOnly ? blanks + QStringLiteral("-02")
                                             : QStringLiteral("АБВГ.123456.001-02"))
            << c.section;
        EXPECT_EQ(g.cellAlignment(1, 4), 5);
        EXPECT_TRUE(g.format(1, 4).underline);
    }
}

TEST(SpecGridPaintA, TheBaseOfADesignationIsTheOneTheSplitGives)
{
    // A part followed by a designation of the same base shows no format and only what
    // follows the base; the base is what SplitOboz leaves of the designation.
    struct Case {
        const char* first;
        const char* second;
        bool sameBase;
    } cases[] = {
        {"АБВГ.123456.001", "АБВГ.123456.001-01", true},
        {"АБВГ.123456.001", "АБВГ.123456.001—01", true},
        {"АБВГ.123456.001", "АБВГ.123456.001-001", true},
        {"АБВГ.123456.001", "АБВГ.123456.001-01.02", true},
        {"АБВГ.123456.001", "АБВГ.123456.001-1", false},
        {"АБВГ.123456.001", "АБВГ.123456.001-0001", false},
        {"АБВГ-123456", "АБВГ-123456-01", true},
        {"АБ-В.123456.001", "АБ-В.123456.001—01", false}, // cut at the last hyphen
        {"АБВГ.123456.001-01", "АБВГ.123456.001-02", true},
        {"АБВГ.123456.001—01", "АБВГ.123456.001—02", true},
    };
    for (const Case& c : cases) {
        const QString first = QString::fromUtf8(c.first), second = QString::fromUtf8(c.second);
        // SplitOboz gets a copy, so `second` stays whole for the comparison with the painted text.
        // Of its results just the returned base is used; the other variables are scratch and are
        // filled again by the next call.
        QString oboz = second, base, execution, code;
        const QString split = SplitOboz(oboz, base, execution, code);
        QString firstOboz = first;
        const QString firstBase = SplitOboz(firstOboz, base, execution, code);
        // Checks the case table against SplitOboz before anything is painted. It has to stop the
        // test on a mismatch, because the expected text below is built from `split`.
        ASSERT_EQ(split == firstBase, c.sameBase) << c.second;

        wid::GridModel g;
        formAGrid(g);
        // The two formats differ on purpose: A3 must vanish because the base repeats, not because
        // the format does.
        paintA(g, sheetA({{"", "", "", ""},
                          {"", "", "", "Детали"},
                          {"A4", "1", c.first, "Вал"},
                          {"A3", "2", c.second, "Вал"}}));
        EXPECT_EQ(g.text(3, 0), c.sameBase ? QString() : QStringLiteral("A3")) << c.second;
        QString shown = second;
        // The blanks take the length of the base found, not a fixed 15: "АБВГ-123456-01" has the
        // base "АБВГ-123456" and is shown as 11 blanks and "-01".
        if (c.sameBase) shown.replace(split, QString(split.size(), QLatin1Char(' ')));
        EXPECT_EQ(g.text(3, 3), shown) << c.second;
    }
}

TEST(SpecGridPaintA, ADesignationWithABlankAlwaysShowsItsFormat)
{
    wid::GridModel g;
    formAGrid(g);
    // Both rows carry the very same designation. Without the blank before "СБ" the second would
    // count as a repeat and lose its format.
    paintA(g, sheetA({{"", "", "", ""},
                      {"", "", "", "Документация"},
                      {"A1", "", "АБВГ.123456.001 СБ", "Сборочный чертеж"},
                      {"A1", "", "АБВГ.123456.001 СБ", "Сборочный чертеж"}}));
    EXPECT_EQ(g.text(2, 0), QStringLiteral("A1"));
    EXPECT_EQ(g.text(3, 0), QStringLiteral("A1"));
    EXPECT_EQ(g.cellAlignment(3, 0), 5);
}

TEST(SpecGridPaintA, ItemCellsTakeTheirColoursAndSizes)
{
    wid::GridModel g;
    formAGrid(g);
    // On either side of the name column's 2470: 24 characters measure 2400, 25 measure 2500.
    const QString fits(24, QChar(u'ш'));
    const QString wide(25, QChar(u'ш'));
    // The toUtf8() temporaries live until the end of this statement, long enough for sheetA to
    // copy the texts. Building the rows in a variable first would leave those pointers dangling.
    paintA(g, sheetA({{"", "", "", ""},
                      {"", "", "", "Детали"},
                      {"", "12  ", "", "?", "0"},
                      {"", " 5", "", fits.toUtf8().constData(), "2"},
                      {"", "7", "", wide.toUtf8().constData()},
                      {"", "", "", "Ведомость эксплуатационных", "", "по указанию"},
                      {"", "", "", "Ось", "", "Примечание 12"}}));
    // This name has 26 characters, 2600 wide, and gets the small size like any name too long, but
    // keeps the normal text colour instead of blue.
    EXPECT_DOUBLE_EQ(g.format(5, 4).fontSize, 9);
    EXPECT_EQ(g.format(5, 4).textColor, SpecGridColours::windowText());
    // "по указанию" measures 1100, exactly the column's width, and is already expected in blue.
    EXPECT_EQ(g.format(5, 6).textColor, SpecGridColours::blue());
    EXPECT_EQ(g.format(6, 6).textColor, SpecGridColours::blue()); // 1300 in 1100
    EXPECT_DOUBLE_EQ(g.format(6, 6).fontSize, 9);
    EXPECT_EQ(g.text(2, 2), QStringLiteral("12"));
    EXPECT_EQ(g.format(2, 2).textColor, SpecGridColours::red());
    EXPECT_EQ(g.format(3, 2).textColor, SpecGridColours::lightGrey());
    EXPECT_EQ(g.format(4, 2).textColor, SpecGridColours::windowText());
    EXPECT_EQ(g.text(2, 7), QStringLiteral("0")); // the block number
    // A quantity of "0" stays in the cell but is painted white, while "2" in the next row gets no
    // colour of its own.
    EXPECT_EQ(g.format(2, 5).textColor, SpecGridColours::white());
    EXPECT_FALSE(g.format(3, 5).textColor.isValid());
    const wid::CellFormat unnamed = g.format(2, 4);
    EXPECT_EQ(unnamed.textColor, SpecGridColours::red());
    EXPECT_TRUE(unnamed.bold);
    EXPECT_DOUBLE_EQ(unnamed.fontSize, 15);
    EXPECT_EQ(g.format(3, 4).textColor, SpecGridColours::windowText());
    // A name that fits keeps size 0, against 9 for one that is too wide.
    EXPECT_DOUBLE_EQ(g.format(3, 4).fontSize, 0);
    EXPECT_EQ(g.format(4, 4).textColor, SpecGridColours::blue());
    EXPECT_DOUBLE_EQ(g.format(4, 4).fontSize, 9);
}

TEST(SpecGridPaintA, TenEmptyRowsEndThePaintingTwoRowsShorter)
{
    wid::GridModel g;
    formAGrid(g);
    const SpecRowsPainted done = paintA(g, sheetA({{"", "", "", "Поз."},
                                                   {"", "", "", "Детали"},
                                                   {"A4", "1", "АБВГ.123456.001", "Вал"},
                                                   {"A4", "2", "АБВГ.123456.002", "Ось"}}));
    // Rows 4 to 13 are the ten empty ones, so the painting stops at row 13 although the table has
    // 60, and the grid goes from 36 rows to 34. notesStart stays 0 because no notes row was
    // reached.
    EXPECT_EQ(g.rows(), 34);
    EXPECT_EQ(done.lastRow, 13);
    EXPECT_EQ(done.notesStart, 0);
}

TEST(SpecGridPaintA, RowsPastThirtyThreeAreInsertedWithTheirFormat)
{
    std::vector<PaintRow> rows = {{"", "", "", ""}, {"", "", "", "Детали"}};
    // Owns the bytes the rows point into, so it must outlive the sheetA call. It is filled
    // completely before the second loop takes any pointer.
    std::vector<QByteArray> names;
    for (int i = 2; i < 40; ++i)
        names.push_back(QStringLiteral("Деталь %1").arg(i).toUtf8());
    for (int i = 2; i < 40; ++i)
        rows.push_back({"A4", "", "", names[size_t(i - 2)].constData()});
    wid::GridModel g;
    formAGrid(g);
    // The table has exactly 40 rows, all but the first filled, so the painting runs to its end
    // rather than to ten empty rows.
    paintA(g, sheetA(rows, 40));
    // The table ends before ten empty rows: the grid keeps two rows below its last one.
    EXPECT_EQ(g.rows(), 42);
    EXPECT_EQ(g.text(39, 4), QStringLiteral("Деталь 39"));
    EXPECT_EQ(g.text(35, 0), QStringLiteral("A4"));
}

TEST(SpecGridPaintA, StandardItemGroupHeadingsAreCentredButNotInTheFirstRows)
{
    wid::GridModel g;
    formAGrid(g);
    paintA(g, sheetA({{"", "", "", "ГОСТ 1"},
                      {"", "", "", "ГОСТ 2"},
                      {"", "", "", "Стандартные изделия"},
                      {"", "", "", "Болты"},
                      {"", "", "", "ГОСТ 7798-70"},
                      {"", "", "", "ГОСТ 7805-70"}}));
    // Row 1 looks like a group heading but stands before any section, so it gets none of the
    // heading treatment. In the section, the three lines without an item get 4, 5 and 3 by their
    // place in the group.
    EXPECT_EQ(g.cellAlignment(1, 4), 2); // no block for rows 0 and 1
    EXPECT_EQ(g.cellAlignment(3, 4), 4);
    EXPECT_EQ(g.cellAlignment(4, 4), 5);
    EXPECT_TRUE(g.format(4, 4).underline);
    EXPECT_EQ(g.format(4, 4).border.bottom, 1);
    EXPECT_EQ(g.format(4, 4).border.color, SpecGridColours::white());
    EXPECT_EQ(g.cellAlignment(5, 4), 3);
}

TEST(SpecGridPaintA, ExecutionBlocksShowHeadingsLiterasAndAbsentItems)
{
    ExecutionsTable ex;
    ex.resize(2);
    ex.at(ExecBaseOboz, 0) = QStringLiteral("АБВГ.100000.001");
    ex.at(ExecNumber, 0) = QStringLiteral("00");
    ex.at(ExecLiteras, 0) = QStringLiteral("О1,А");
    ex.at(ExecProjIndex, 0) = QStringLiteral("П-1");
    ex.at(ExecBaseOboz, 1) = QStringLiteral("АБВГ.100000.001");
    ex.at(ExecNumber, 1) = QStringLiteral("01");
    // Row 1 has its heading split over two columns; the painter joins the halves with a blank and
    // writes the result into both. Rows 3 and 4 are underlined as the litera and project index of
    // execution 00. Row 5 is empty and no item follows, so the word for absent items goes to row 4
    // + 2 = 6 and pushes the "-01" heading from 6 to 8.
    SpecTextTable a = sheetA({{"", "", "", ""},
                              {"", "", "Переменные данные", "для исполнений"},
                              {"", "", "", "АБВГ.100000.001"},
                              {"", "", "", "Лит. \"А\""},
                              {"", "", "", "П-1"},
                              {"", "", "", ""},
                              {"", "", "", "АБВГ.100000.001-01"}});
    wid::GridModel g;
    formAGrid(g);
    PaintSpecFormA(g, a, ex, fixedMeasure());
    EXPECT_EQ(g.text(1, 3), QStringLiteral("Переменные данные для исполнений"));
    EXPECT_EQ(g.text(1, 4), g.text(1, 3));
    EXPECT_TRUE(g.mergeRow(1));
    EXPECT_EQ(g.text(2, 4), QStringLiteral("АБВГ.100000.001"));
    EXPECT_TRUE(g.format(3, 4).underline);
    EXPECT_TRUE(g.format(4, 4).underline);
    // No item after the project line: "Отсутствуют" two rows below it.
    // The next heading falls on that row and goes two rows lower.
    EXPECT_EQ(g.text(6, 4), QStringLiteral("Отсутствуют"));
    EXPECT_EQ(g.text(8, 4), QStringLiteral("АБВГ.100000.001-01"));
    EXPECT_TRUE(g.format(8, 4).underline);
}

TEST(SpecGridPaintA, NotesFollowTheSetNumberOfEmptyRowsAndLongLinesAreBlue)
{
    // A note line may use the designation and name columns together, 2300 + 2470 = 4770.
    const QString blueLine(48, QChar(u'н')); // 4800 of 4770 wide: blue
    const QString plainLine(47, QChar(u'н'));
    // The last item is in row 3, so the notes start at 3 + emptyRows + 1: row 5 for one empty row,
    // row 7 for three.
    struct Case {
        int emptyRows;
        int firstNoteRow;
    } cases[] = {{1, 5}, {3, 7}};
    for (const Case& c : cases) {
        std::vector<PaintRow> rows = {{"", "", "", ""},
                                      {"", "", "", "Детали"},
                                      {"A4", "1", "АБВГ.123456.001", "Вал"},
                                      {"A4", "2", "АБВГ.123456.002", "Ось"}};
        // Twelve empty rows are more than the ten that end the painting, so it stops at row 13 and
        // the notes, from table row 16 on, are left to PaintSpecNotes.
        for (int i = 0; i < 12; ++i)
            rows.push_back({"", "", "", ""});
        const QByteArray blue = blueLine.toUtf8(), plain = plainLine.toUtf8();
        rows.push_back({"", "", "Примечания", ""});
        rows.push_back({"", "", blue.constData(), ""});
        rows.push_back({"", "", plain.constData(), ""});
        const SpecTextTable a = sheetA(rows);
        wid::GridModel g;
        formAGrid(g);
        SpecRowsPainted done = paintA(g, a);
        ASSERT_EQ(done.lastRow, 13);
        // The notes start is met only when the painting reaches it; the refresh hands in the
        // first note row of the table.
        int last = done.lastRow;
        // `last` goes in as the last painted row and comes out as the row after the three note
        // lines: 5 + 3 = 8, or 7 + 3 = 10. The notes move up to the set gap instead of keeping
        // their table rows.
        PaintSpecNotes(g, a, 16, c.emptyRows, last, fixedMeasure());
        for (int r = 4; r < c.firstNoteRow; ++r)
            EXPECT_TRUE(g.text(r, 3).isEmpty()) << r;
        EXPECT_EQ(g.text(c.firstNoteRow, 3), QStringLiteral("Примечания")) << c.emptyRows;
        // Both columns hold the same text and the row is marked for merging, so the line can run
        // across the two.
        EXPECT_EQ(g.text(c.firstNoteRow, 4), QStringLiteral("Примечания"));
        EXPECT_TRUE(g.mergeRow(c.firstNoteRow));
        EXPECT_EQ(g.cellAlignment(c.firstNoteRow, 3), 1);
        EXPECT_EQ(g.format(c.firstNoteRow + 1, 3).textColor, SpecGridColours::blue());
        EXPECT_EQ(g.format(c.firstNoteRow + 2, 3).textColor, SpecGridColours::windowText());
        EXPECT_EQ(last, c.firstNoteRow + 3);
        EXPECT_EQ(g.mergeMode(), 1);
    }
}

namespace {

void formBGrid(wid::GridModel& g)
{
    g.setCols(16);
    g.setRows(36);
    g.setFixedRows(6);
    // Five leading columns, then ten quantity columns of 500 and the note in column 15. The six
    // fixed rows are the header, so the data starts in row 6.
    const int widths[] = {340, 340, 440, 2300, 2470};
    for (int c = 0; c < 16; ++c)
        g.setColWidth(c, c < 5 ? widths[c] : c < 15 ? 500 : 1200);
    const int heights[] = {320, 380, 230, 230, 230, 900};
    for (int r = 0; r < 6; ++r)
        g.setRowHeight(r, heights[r]);
}

ExecutionsTable formBExecutions(int count)
{
    ExecutionsTable ex;
    ex.resize(count);
    for (int e = 0; e < count; ++e) {
        ex.at(ExecBaseOboz, e) = QStringLiteral("АБВГ.100000.001");
        ex.at(ExecNumber, e) =
            e == 0 ? QStringLiteral("00") : QStringLiteral("%1").arg(e, 2, 10, QLatin1Char('0'));
        ex.at(ExecLiteras, e) = QStringLiteral("О1,О,А");
        ex.at(ExecProjIndex, e) = QStringLiteral("П%1").arg(e);
    }
    return ex;
}

} // namespace

TEST(SpecGridPaintB, OneBasicExecutionShowsADashAndBlankColumns)
{
    wid::GridModel g;
    formBGrid(g);
    SpecTextTable b(40, 16);
    b.set(6, 4, QStringLiteral("Детали"));
    b.set(7, 2, QStringLiteral("1"));
    b.set(7, 3, QStringLiteral("АБВГ.100000.002"));
    b.set(7, 4, QStringLiteral("Вал"));
    b.set(7, 5, QStringLiteral("0"));
    PaintSpecFormB(g, b, formBExecutions(1), false, QColor(0, 128, 192), fixedMeasure());
    // A single basic execution shows a dash in place of "00". The literas "О1,О,А" run from the
    // bottom up, "А" in row 2 and "О1" in row 4. The code row is blank because the flag is false,
    // though the execution has a project index.
    EXPECT_EQ(g.text(1, 5), QStringLiteral("-"));
    EXPECT_EQ(g.text(2, 5), QStringLiteral("А"));
    EXPECT_EQ(g.text(4, 5), QStringLiteral("О1"));
    EXPECT_EQ(g.text(5, 5), QStringLiteral(" ")); // codes off
    // Header cells with no execution hold one blank, not an empty text, so isEmpty() would be
    // false for them.
    for (int r = 1; r <= 5; ++r)
        for (int c = 6; c <= 14; ++c)
            EXPECT_EQ(g.text(r, c), QStringLiteral(" ")) << r << "," << c;
    for (int c = 5; c <= 8; ++c)
        EXPECT_EQ(g.text(0, c), QStringLiteral("Кол. на исполн."));
    for (int c = 9; c <= 14; ++c)
        EXPECT_EQ(g.text(0, c), QStringLiteral("АБВГ.100000.001-"));
    EXPECT_EQ(g.text(7, 5), QStringLiteral("0"));
    EXPECT_EQ(g.format(7, 5).textColor, SpecGridColours::white());
    EXPECT_EQ(g.cellAlignment(7, 5), 5);
}

TEST(SpecGridPaintB, AnEleventhExecutionOpensABlockBelow)
{
    wid::GridModel g;
    formBGrid(g);
    SpecTextTable b(40, 17);
    // Executions 0 to 9 take columns 5 to 14. Column 15 is the note, so execution 10 is in column
    // 16, which is why the table has 17 columns.
    b.set(6, 4, QStringLiteral("Детали"));
    b.set(7, 2, QStringLiteral("1"));
    b.set(7, 3, QStringLiteral("АБВГ.100000.002"));
    b.set(7, 4, QStringLiteral("Вал"));
    b.set(7, 5, QStringLiteral("2"));
    b.set(7, 14, QStringLiteral("3")); // execution 9
    b.set(7, 16, QStringLiteral("4")); // execution 10, past the note column
    const SpecRowsPainted done =
        PaintSpecFormB(g, b, formBExecutions(11), true, QColor(0, 128, 192), fixedMeasure());
    EXPECT_EQ(g.text(5, 7), QStringLiteral("П2")); // codes on
    EXPECT_EQ(g.text(1, 14), QStringLiteral("09"));
    EXPECT_EQ(g.text(7, 14), QStringLiteral("3"));
    // Block 0 ends on its tenth empty row (17); block 1's header starts at 11.
    EXPECT_EQ(g.text(11, 4), QStringLiteral("Обозн. исполн."));
    // Rows 11 to 15 repeat header rows 1 to 5 with their heights, so row 15 is as tall as row 5.
    EXPECT_EQ(g.rowHeight(15), 900);
    EXPECT_EQ(g.format(12, 0).backColor, QColor(240, 246, 248));
    EXPECT_EQ(g.format(12, 4).textColor, QColor(0, 128, 192));
    EXPECT_EQ(g.text(11, 5), QStringLiteral("10"));
    EXPECT_EQ(g.text(11, 6), QStringLiteral(" "));
    // The second block paints the table rows again 12 lower, so row 7 comes out at 19. Its
    // quantity moves from table column 16 to grid column 5, the first of the block. Column 6 would
    // be execution 11, which doesn't exist, and stays empty.
    EXPECT_EQ(g.text(19, 4), QStringLiteral("Вал"));
    EXPECT_EQ(g.text(19, 5), QStringLiteral("4"));
    EXPECT_TRUE(g.text(19, 6).isEmpty());
    EXPECT_EQ(g.rows(), 47);
    EXPECT_GT(done.lastRow, 19);
}

TEST(SpecGridPaintB, ARepeatedItemNumberAndFormatAreHidden)
{
    wid::GridModel g;
    formBGrid(g);
    SpecTextTable b(40, 16);
    b.set(6, 4, QStringLiteral("Детали"));
    // Two identical rows: the second loses its format text, while its item number is hidden by
    // white colour.
    for (int r : {7, 8}) {
        b.set(r, 0, QStringLiteral("A4"));
        b.set(r, 2, QStringLiteral("3"));
        b.set(r, 3, QStringLiteral("АБВГ.100000.002"));
        b.set(r, 4, QStringLiteral("Вал"));
    }
    PaintSpecFormB(g, b, formBExecutions(1), false, QColor(0, 128, 192), fixedMeasure());
    EXPECT_EQ(g.text(7, 0), QStringLiteral("A4"));
    EXPECT_EQ(g.text(8, 0), QString());
    EXPECT_EQ(g.format(7, 2).textColor, SpecGridColours::windowText());
    EXPECT_EQ(g.format(8, 2).textColor, SpecGridColours::white());
}
