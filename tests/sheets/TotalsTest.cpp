/*
 * Runs VP_Summing over small purchased-items lists and checks what it leaves in the cells: typed
 * quantities turned into numbers, unreadable ones filled yellow, and under them a formula joining
 * underscores, a line break and the sum. A test typically builds a Fixture, which lays out a blank
 * list, puts in usage rows with a total row directly below, calls VP_Summing and reads the same
 * sheet back. Error messages are collected by the fixture's responder. The last test saves the
 * workbook and has openpyxl read it.
 */
#include "GorvixTestAccess.h"

#include "platform/workbook/Workbook.h"
#include "platform/workbook/Xlsx.h"

#include <QDir>
#include <QProcess>
#include <QTemporaryDir>
#include <gtest/gtest.h>
#include <vector>

// The names of this file's own, kept apart from the sources compiled with it in one unit.
namespace totals_test {

using GA = GorvixTestAccess;

namespace {

namespace xl = wb::xl;
const QString kFont = QStringLiteral("Arial");
constexpr int colName = 2, colWhere = 6, colPerProduct = 7, colTotal = 10;

// A purchased-items list in edit form: usage rows (where used, quantity per product, total)
// and the item's total row under them.
struct Fixture : GorvixWorld {
    // The base class is constructed first, so book already exists when this initialiser takes
    // shared ownership of its sheet.
    clsGorvix::Sheet sheet = book->sheet(1)->shared_from_this();
    Fixture() { g.Blank_VPA(sheet, kFont, false); }
    wb::Range cell(int row, int col) { return sheet->Cells(row, col); }
    // Stored as a constant, so a typed "=A1" stays text instead of becoming a formula; the
    // quantities test relies on this.
    void put(int row, int col, const QString& text) { cell(row, col).setConstant(text); }
    QString text(int row, int col) { return sheet->textAt(row, col); }
    void usage(int row, const QString& where, const QString& total)
    {
        put(row, colWhere, where);
        put(row, colPerProduct, QStringLiteral("1"));
        put(row, colTotal, total);
    }
    // The word is a placeholder: the formula replaces it, and it stays when no quantity above is a
    // number.
    void totalRow(int row) { put(row, colTotal, QStringLiteral("итого")); }
    bool yellow(int row)
    {
        wb::InteriorRef fill = cell(row, colTotal).Interior();
        // 65535 is 255 + 255 * 256: full red in the lowest byte, full green in the next, no blue.
        return fill.Pattern() == xl::Solid && fill.Color() == 65535 &&
               fill.PatternColorIndex() == xl::Automatic;
    }
};

// The underscores and the line break form one string inside the formula, so the sum shows on the
// cell's second line.
QString totalFormula(const QString& underscores, const QString& refs)
{
    return QStringLiteral("=CONCATENATE(\"") + underscores + QStringLiteral("\n\",") + refs +
           QLatin1Char(')');
}

} // namespace

TEST(Totals, QuantitiesBecomeNumbersAndTheTotalSumsThem)
{
    struct Quantity {
        const char* typed;
        // False for a text that must stay as typed and turn yellow; value and format are then not
        // looked at.
        bool number;
        double value;
        const char* format;
    };
    struct Case {
        std::vector<Quantity> rows;
        const char* underscores; // empty: no total is written
        const char* shown;       // the total cell's text after it
    };
    // The underscores follow the sum as shown: 2 + 1,5 gives 3,5, three characters and three
    // underscores; 0,25 + 1.75 gives a whole 2, one digit plus one. Comma and point both serve as
    // decimal separator.
    const Case cases[] = {
        {{{"2", true, 2, "0"}, {"1,5", true, 1.5, "0.0"}, {"abc", false, 0, ""}},
         "___",
         "___\n3,5"},
        // two digits and one more underscore for a whole sum
        {{{"12", true, 12, "0"}}, "___", "___\n12"},
        {{{"0,25", true, 0.25, "0.00"}, {"1.75", true, 1.75, "0.00"}}, "__", "__\n2"},
        // texts that are no numbers, one of them looking like a formula: no total, as typed
        {{{"abc", false, 0, ""}, {"=A1", false, 0, ""}}, "", "итого"},
    };
    for (const Case& c : cases) {
        Fixture f;
        const int n = static_cast<int>(c.rows.size());
        for (int i = 0; i < n; ++i)
            f.usage(3 + i, QStringLiteral("АБВГ.%1").arg(i + 1),
                    QString::fromUtf8(c.rows[i].typed));
        // The quantities fill rows 3 to n + 2, so the total stands right under them with no empty
        // row between.
        const int total = 3 + n;
        f.totalRow(total);
        f.g.VP_Summing(f.sheet);
        EXPECT_TRUE(f.responder.messages().empty());
        QString refs;
        for (int i = 0; i < n; ++i) {
            const Quantity& q = c.rows[static_cast<size_t>(i)];
            wb::Range cell = f.cell(3 + i, colTotal);
            if (q.number) {
                EXPECT_EQ(cell.Value().typeId(), QMetaType::Double) << q.typed;
                EXPECT_DOUBLE_EQ(cell.Value().toDouble(), q.value) << q.typed;
                EXPECT_EQ(cell.NumberFormat(), QString::fromUtf8(q.format)) << q.typed;
                EXPECT_FALSE(f.yellow(3 + i)) << q.typed;
            } else {
                EXPECT_FALSE(cell.HasFormula()) << q.typed;
                EXPECT_EQ(cell.Value().toString(), QString::fromUtf8(q.typed)) << q.typed;
                EXPECT_TRUE(f.yellow(3 + i)) << q.typed;
            }
            // Nearest row first: three rows give R[-1]C,R[-2]C,R[-3]C. Rows whose text is no
            // number are listed too, since SUM skips text in the cells it refers to.
            refs += (i ? QStringLiteral(",") : QString()) + QStringLiteral("R[%1]C").arg(-1 - i);
        }
        wb::Range sum = f.cell(total, colTotal);
        if (*c.underscores) {
            EXPECT_EQ(sum.FormulaR1C1(),
                      totalFormula(QString::fromUtf8(c.underscores),
                                   QStringLiteral("SUM(") + refs + QLatin1Char(')')));
            EXPECT_TRUE(sum.WrapText());
            EXPECT_EQ(sum.VerticalAlignment(), xl::Bottom);
            EXPECT_EQ(sum.NumberFormat(), QStringLiteral("General"));
        } else {
            EXPECT_FALSE(sum.HasFormula());
        }
        EXPECT_EQ(f.text(total, colTotal), QString::fromUtf8(c.shown));
        // a second pass finds the same block and writes the same total
        const QString formula = sum.FormulaR1C1();
        // Where a total was written, the quantities are now numbers and the total cell holds a
        // formula instead of the placeholder, so this pass starts from other contents and must
        // still end at the same formula.
        f.g.VP_Summing(f.sheet);
        EXPECT_EQ(sum.FormulaR1C1(), formula);
    }
}

TEST(Totals, UsageRowsAreSortedByWhereUsedWithTheirQuantities)
{
    Fixture f;
    // The name must stay on row 3 while the usage values of rows 3 and 4 swap places around it.
    f.put(3, colName, QStringLiteral("Болт"));
    f.usage(3, QStringLiteral("АБВГ.3"), QStringLiteral("5"));
    f.usage(4, QStringLiteral("АБВГ.1"), QStringLiteral("7"));
    f.totalRow(5);
    f.g.VP_Summing(f.sheet);
    EXPECT_EQ(f.text(3, colWhere), QStringLiteral("АБВГ.1"));
    EXPECT_EQ(f.text(3, colTotal), QStringLiteral("7"));
    EXPECT_EQ(f.text(4, colWhere), QStringLiteral("АБВГ.3"));
    EXPECT_EQ(f.text(4, colTotal), QStringLiteral("5"));
    EXPECT_EQ(f.text(3, colName), QStringLiteral("Болт"));
    EXPECT_EQ(f.text(5, colTotal), QStringLiteral("___\n12"));
}

TEST(Totals, EachBlockEndsAtTheRowAboveIt)
{
    Fixture f;
    // a total on row 3 alone is none, nor one under an empty row
    f.put(3, colTotal, QStringLiteral("4"));
    // Two blocks lie back to back: rows 5 and 6 under the total on row 7, row 8 under the one on
    // row 9. The second sum must stop at row 8 and not take in the first block's total.
    f.usage(5, QStringLiteral("АБВГ.1"), QStringLiteral("1"));
    f.usage(6, QStringLiteral("АБВГ.2"), QStringLiteral("2"));
    f.totalRow(7);
    f.usage(8, QStringLiteral("АБВГ.1"), QStringLiteral("3"));
    f.totalRow(9);
    // Row 10 is left empty, so the value on row 11 has no block above it and must stay as typed.
    f.put(11, colTotal, QStringLiteral("8"));
    f.g.VP_Summing(f.sheet);
    EXPECT_FALSE(f.cell(3, colTotal).HasFormula());
    EXPECT_EQ(f.cell(3, colTotal).Value().toString(), QStringLiteral("4"));
    EXPECT_EQ(f.cell(7, colTotal).FormulaR1C1(),
              totalFormula(QStringLiteral("__"), QStringLiteral("SUM(R[-1]C,R[-2]C)")));
    EXPECT_EQ(f.cell(9, colTotal).FormulaR1C1(),
              totalFormula(QStringLiteral("__"), QStringLiteral("SUM(R[-1]C)")));
    EXPECT_FALSE(f.cell(11, colTotal).HasFormula());
    EXPECT_EQ(f.cell(11, colTotal).Value().toString(), QStringLiteral("8"));
}

TEST(Totals, WithoutASheetTheCurrentOneIsTotalled)
{
    Fixture f;
    f.usage(3, QStringLiteral("АБВГ.1"), QStringLiteral("2"));
    f.totalRow(4);
    // The call without an argument works on the current sheet, so that is set explicitly first.
    GA::setCurrent(f.g, f.sheet);
    f.g.VP_Summing();
    EXPECT_EQ(f.text(4, colTotal), QStringLiteral("__\n2"));

    // a sheet handed in becomes the current one
    clsGorvix::Sheet other = f.book->addSheet()->shared_from_this();
    f.g.Blank_VPA(other, kFont, false);
    f.g.VP_Summing(other);
    EXPECT_EQ(GA::current(f.g), other);
}

TEST(Totals, AFailureShowsItsDescriptionUnderTheObjectsTitle)
{
    Fixture f;
    // With neither an argument nor a current sheet the call must still return normally and leave
    // exactly one message, not let an exception out.
    GA::setCurrent(f.g, nullptr);
    f.g.VP_Summing();
    ASSERT_EQ(f.responder.messages().size(), 1u);
    EXPECT_EQ(f.responder.last().title, QStringLiteral("Gorvix.dll"));
    EXPECT_EQ(f.responder.last().text, QStringLiteral("Лист не задан"));
}

TEST(Totals, AnotherReaderSeesTheTotalAndTheMarkedQuantity)
{
    const QString python = testing_support::pythonWithOpenpyxl();
    // GTEST_SKIP returns from the function it stands in, so it has to be in the test body itself.
    if (python.isEmpty()) GTEST_SKIP() << "python3 with openpyxl is not installed";
    Fixture f;
    f.usage(3, QStringLiteral("АБВГ.1"), QStringLiteral("2"));
    f.usage(4, QStringLiteral("АБВГ.2"), QStringLiteral("1,5"));
    f.usage(5, QStringLiteral("АБВГ.3"), QStringLiteral("abc"));
    f.totalRow(6);
    f.g.VP_Summing(f.sheet);
    // Declared before the process, so it is destroyed after it: the file outlives its reader even
    // when an assertion ends the test early.
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const QString file = dir.filePath(QStringLiteral("totals.xlsx"));
    wb::saveXlsx(*f.book, file);
    // Stops at the first mismatch, prints what it found and exits with 1; reaching the end gives
    // 0. The raw literal leaves \n as two characters, which Python turns into the line break.
    // Column J is column 10, and only the last six colour digits are compared, so a leading alpha
    // does not matter.
    const QString script = QStringLiteral(R"PY(
import sys, openpyxl
ws = openpyxl.load_workbook(sys.argv[1]).worksheets[0]
want = '=CONCATENATE("___\n",SUM(J5,J4,J3))'
if ws["J6"].value != want: print("total", repr(ws["J6"].value)); sys.exit(1)
if not ws["J6"].alignment.wrap_text: print("wrap"); sys.exit(1)
# the sheet hides zeros: the formats are written with an empty zero section
if ws["J3"].value != 2 or ws["J3"].number_format != "0;-0;": print("J3", ws["J3"].value, ws["J3"].number_format); sys.exit(1)
if ws["J4"].value != 1.5 or ws["J4"].number_format != "0.0;-0.0;": print("J4", ws["J4"].value, ws["J4"].number_format); sys.exit(1)
if ws["J5"].value != "abc": print("J5", ws["J5"].value); sys.exit(1)
fill = ws["J5"].fill
from openpyxl.styles.colors import COLOR_INDEX
c = fill.fgColor
colour = c.rgb if c.type == "rgb" else COLOR_INDEX[c.indexed]
if fill.fill_type != "solid" or colour[-6:] != "FFFF00": print("fill", fill.fill_type, c); sys.exit(1)
if ws["J4"].fill.fill_type not in (None, "none"): print("J4 fill", ws["J4"].fill.fill_type); sys.exit(1)
)PY");
    QProcess p;
    // The arguments go as a list with no shell between, so the script's quotes arrive unchanged
    // and the file becomes sys.argv[1].
    p.start(python, {QStringLiteral("-c"), script, file});
    ASSERT_TRUE(p.waitForFinished(60000));
    EXPECT_EQ(p.exitCode(), 0) << p.readAllStandardOutput().toStdString()
                               << p.readAllStandardError().toStdString();
}

} // namespace totals_test
