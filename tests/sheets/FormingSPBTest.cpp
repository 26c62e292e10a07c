#include "GorvixTestAccess.h"
#include "support/TestSupport.h"

#include "attributes/clsAttDoc.h"
#include "platform/workbook/Workbook.h"

#include <gtest/gtest.h>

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
    QString text(const QString& a) { return sheet->range(a).Text(); }
    double width(const QString& a)
    {
        double w = 0;
        const wb::Area area = wb::parseAddress(a);
        for (int c = area.c1; c <= area.c2; ++c)
            w += sheet->Columns(c).ColumnWidth();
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
    const std::pair<const char*, const char*> texts[] = {
        {"A1", "Инв. № подл."},
        {"G1", "Подп. и дата"},
        {"H1", "Взам. инв. №"},
        {"I1", "Инв. № дубл."},
        {"L1", "Подп. и дата"},
        {"P1", "Справ. №"},
        {"W1", "Перв. примен."},
        {"N13", "Лит."},
        {"N16", "Код"},
        {"O4", "-"},
        {"S4", "03"},
        {"F5", "АБВГ.7"},
        {"I5", "Деталь 7"},
        {"AC5", "прим 7"},
        {"O5", "107"},
        {"S5", "407"},
        {"F12", "АБВГ.14"},
        {"O13", "О1"},
        {"F28", "АБВГ.15"},
        {"F29", "АБВГ.16"},
    };
    for (const auto& [cell, want] : texts)
        EXPECT_EQ(f.text(QString::fromLatin1(cell)), QString::fromUtf8(want)) << cell;
    EXPECT_DOUBLE_EQ(f.width("F:H"), 31);
    EXPECT_DOUBLE_EQ(f.width("I:N"), 28.5);
    EXPECT_DOUBLE_EQ(f.width("N:N"), 4.5);
    EXPECT_DOUBLE_EQ(f.width("A:AE"), 2 + 0.9 + 0.6 + 2 + 4 + 31 + 28.5 + 4.5 + 4.5 + 1.88 + 2.12 +
                                          4 * 4.5 + 3 + 1 + 2 + 2 + 2 + 2 + 4.63 + 4.12 + 4.88);
    const std::pair<int, double> heights[] = {{1, 15},  {2, 20},  {13, 15}, {16, 57},
                                              {17, 40}, {18, 23}, {19, 15}, {27, 15}};
    for (const auto& [row, h] : heights)
        EXPECT_DOUBLE_EQ(f.sheet->Rows(row).RowHeight(), h) << row;
    for (const char* m : {"A1:F1", "W1:AE1", "A2:F2", "W2:AE2", "N13:N15", "P17:Q17", "R17:W17",
                          "X17:AE17", "P18:AE18"})
        EXPECT_EQ(f.sheet->range(QString::fromLatin1(m)).MergeArea().Address(false),
                  QString::fromLatin1(m))
            << m;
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

// Without extra executions only the marker rows of earlier blocks are carried to the next page
// as a section heading is; a text with a letter or with four digits in D is no marker.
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
    // the empty rows above it are dropped and it goes under the first row of page 2 (15 to 31)
    const std::pair<int, const char*> column[] = {{10, "АБВГ.10"}, {11, ""},       {15, ""},
                                                  {16, "0"},       {17, "АБВГ.1"}, {18, "12а"},
                                                  {19, "1234"},    {20, ""}};
    for (const auto& [row, want] : column)
        EXPECT_EQ(f.sheet->Cells(row, 4).Text(), QString::fromUtf8(want)) << row;
    EXPECT_EQ(f.sheet->Cells(16, 6).Text(), QStringLiteral("10"));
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
        wb::Range w2 = f.sheet->range("W2");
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
    EXPECT_EQ(f.text("A1"), QStringLiteral("Инв. № подл."));
    EXPECT_EQ(f.sheet->range("A1").Font().Color(), 16777215);
    EXPECT_EQ(f.sheet->range("W2").Font().Color(), 16777215);
    EXPECT_EQ(f.text("O15"), QStringLiteral("О1"));
    EXPECT_EQ(f.text("O16"), QStringLiteral("К1"));
    EXPECT_TRUE(f.text("O13").isEmpty());
    EXPECT_TRUE(f.text("O14").isEmpty());
    EXPECT_EQ(f.text("N16"), QStringLiteral("Шифр"));
    EXPECT_EQ(f.text("F5"), QStringLiteral("АБВГ.7"));
    EXPECT_EQ(f.text("F6"), QStringLiteral("АБВГ.8"));
}
