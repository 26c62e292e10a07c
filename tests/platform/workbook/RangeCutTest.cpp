#include "platform/runtime/Error.h"
#include "platform/workbook/Workbook.h"

#include <QImage>
#include <QTemporaryDir>

#include <gtest/gtest.h>

using namespace wb;

namespace {

struct CutBook {
    Application app;
    Workbook* book = app.addWorkbook();
    Worksheet& ws = *book->sheet(1);
    Range at(const char* a1) { return ws.range(QString::fromLatin1(a1)); }
};

} // namespace

// Rows cut lower down, as the forming moves the executions rows: the cells, formats, merges
// and row heights go with them and the source rows are left empty.
TEST(RangeCut, WholeRowsMoveWithFormatsMergesAndHeightsAndLeaveTheSourceEmpty)
{
    CutBook b;
    b.at("A2").setValue(QStringLiteral("лит"));
    b.at("B2").Font().setBold(true);
    b.at("C2:D3").Merge();
    b.ws.Rows(2).setRowHeight(57);
    b.at("A3").setValue(7);
    b.ws.Rows(2, 3).Cut(b.ws.Cells(10, 1));
    EXPECT_EQ(b.at("A10").Text(), QStringLiteral("лит"));
    EXPECT_TRUE(b.at("B10").Font().Bold());
    EXPECT_EQ(b.at("A11").Value().toInt(), 7);
    EXPECT_EQ(b.at("C10").MergeArea().Address(), QStringLiteral("$C$10:$D$11"));
    EXPECT_DOUBLE_EQ(b.ws.Rows(10).RowHeight(), 57);
    EXPECT_FALSE(b.ws.cellAt(2, 1));
    EXPECT_FALSE(b.ws.cellAt(3, 1));
    EXPECT_FALSE(b.at("B2").Font().Bold());
    EXPECT_FALSE(b.at("C2").MergeCells());
    EXPECT_NE(b.ws.Rows(2).RowHeight(), 57);
}

// Which cell each formula points at after B2:C3 is cut to E6: references into the block follow
// it, wherever the formula stands; the moved formulas keep their references to cells outside.
TEST(RangeCut, ReferencesIntoTheBlockFollowItAndOthersStay)
{
    CutBook b;
    Worksheet* other = b.book->addSheet(nullptr, &b.ws, QStringLiteral("список"));
    b.at("A1").setValue(QStringLiteral("вне"));
    b.at("B2").setValue(QStringLiteral("x"));
    b.at("C3").setValue(QStringLiteral("y"));
    b.at("B3").setFormula(QStringLiteral("=A1&B2")); // moved: A1 outside, B2 inside
    b.at("C2").setFormula(QStringLiteral("=$C$3"));  // moved, absolute into the block
    b.at("H1").setFormula(QStringLiteral("=B2&C3"));
    b.at("H2").setFormula(QStringLiteral("=COUNTA(B2:C3)"));
    b.at("H3").setFormula(QStringLiteral("=COUNTA(B2:D3)")); // reaches out of the block
    other->range(QStringLiteral("A1")).setFormula(QStringLiteral("=Лист1!B2"));
    b.at("B2:C3").Cut(b.at("E6"));
    struct Case {
        const char* cell;
        const char* formula;
        const char* text; // nullptr: a function the evaluator does not know
    };
    const Case cases[] = {
        {"E7", "=A1&E6", "внеx"},
        {"F6", "=$F$7", "y"},
        {"H1", "=E6&F7", "xy"},
        {"H2", "=COUNTA(E6:F7)", nullptr},
        {"H3", "=COUNTA(B2:D3)", nullptr},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(b.at(c.cell).Formula(), QString::fromUtf8(c.formula)) << c.cell;
        if (c.text) {
            EXPECT_EQ(b.at(c.cell).Text(), QString::fromUtf8(c.text)) << c.cell;
        }
    }
    EXPECT_EQ(other->range(QStringLiteral("A1")).Formula(), QStringLiteral("=Лист1!E6"));
    EXPECT_EQ(other->range(QStringLiteral("A1")).Text(), QStringLiteral("x"));
    EXPECT_FALSE(b.ws.cellAt(2, 2));
    EXPECT_FALSE(b.ws.cellAt(3, 3));
}

// Blocks that overlap: the cells that the destination covers keep the moved values.
TEST(RangeCut, AnOverlappingDestinationKeepsTheMovedCells)
{
    CutBook b;
    for (int r = 1; r <= 4; ++r)
        b.ws.Cells(r, 1).setValue(r);
    b.ws.Rows(1, 4).Cut(b.ws.Cells(3, 1));
    for (int r = 1; r <= 2; ++r)
        EXPECT_FALSE(b.ws.cellAt(r, 1)) << r;
    for (int r = 3; r <= 6; ++r)
        EXPECT_EQ(b.ws.Cells(r, 1).Value().toInt(), r - 2) << r;
}

TEST(RangeCut, AnotherSheetOrTheSheetsEdgeIsRefused)
{
    CutBook b;
    Worksheet* other = b.book->addSheet(nullptr, &b.ws, QStringLiteral("второй"));
    b.at("A1").setValue(1);
    EXPECT_THROW(b.at("A1").Cut(other->range(QStringLiteral("B2"))), rt::Error);
    EXPECT_THROW(b.at("A1:A2").Cut(b.ws.Cells(MaxRows, 1)), rt::Error);
    EXPECT_EQ(b.at("A1").Value().toInt(), 1);
}

// A column inserted in front of a picture moves it right, as the change sheet's new column A
// moves the logo.
TEST(RangeCut, InsertedColumnsMovePicturesToo)
{
    QTemporaryDir dir;
    QImage img(4, 4, QImage::Format_RGB32);
    img.fill(Qt::red);
    const QString png = dir.path() + QStringLiteral("/logo.png");
    ASSERT_TRUE(img.save(png));
    CutBook b;
    b.ws.addPicture(png, b.ws.leftOf(3) + 1, b.ws.topOf(2), -1, -1);
    ASSERT_EQ(b.ws.pictures().front().col, 3);
    b.ws.Columns(1).Insert();
    EXPECT_EQ(b.ws.pictures().front().col, 4);
    EXPECT_EQ(b.ws.pictures().front().row, 2);
}
