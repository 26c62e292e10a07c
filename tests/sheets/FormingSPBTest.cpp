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
