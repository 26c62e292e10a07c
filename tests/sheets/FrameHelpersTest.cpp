#include "GorvixTestAccess.h"
#include "support/TestSupport.h"

#include "core/Context.h"
#include "core/Settings.h"
#include "platform/workbook/Workbook.h"

#include <QTemporaryDir>
#include <gtest/gtest.h>

// The names of this file's own, kept apart from the sources compiled with it in one unit.
namespace frame_helpers_test {

using FA = GorvixTestAccess;

namespace {

namespace xl = wb::xl;

struct Fixture : GorvixWorld {
    Fixture() { book->sheet(1)->setName(QStringLiteral("список")); }
    wb::Worksheet& list() { return *book->sheet(1); }
    wb::Worksheet& doc()
    {
        if (book->Count() < 2) book->addSheet(nullptr, book->sheet(1), QStringLiteral("Док"));
        return *book->sheet(2);
    }
    clsGorvix::Sheet docSheet() { return doc().shared_from_this(); }
};

} // namespace

// The A4 page grid goes to the object's sheet, whichever sheet is active, and nowhere else:
// every column prints at the millimetres of the grid, its lines where the forms want them; a
// column past the grid keeps its width. The A3 grid is laid over the whole A3 page alike.
TEST(FrameGrid, A4WidthsGoToTheObjectsSheetAndA3IsLaidWhole)
{
    Fixture f;
    wb::Worksheet& doc = f.doc();
    const gorvix_layout::PageGrid& grid = gorvix_layout::a4Page().grid;
    const int past = grid.columns() + 1;
    doc.Columns(past).setColumnWidth(30);
    f.list().Activate(); // another sheet is the active one
    FA::setCurrent(f.g, f.docSheet());
    FA::gridA4(f.g);
    const wb::Font& standard = f.book->styles().at(0).font;
    double printed = 0;
    for (int c = 1; c <= grid.columns(); ++c) {
        printed += gorvix_layout::printedColumnMm(doc.columnWidth(c), standard);
        EXPECT_NEAR(printed, grid.lineMm(c + 1) - grid.lineMm(1), 0.02) << c;
    }
    // the binding strip of 5 and 7 mm, the frame 185 mm wide
    EXPECT_NEAR(grid.lineMm(3) - grid.lineMm(1), 12, 1e-9);
    EXPECT_NEAR(grid.lineMm(past) - grid.lineMm(3), 185, 1e-9);
    EXPECT_DOUBLE_EQ(doc.columnWidth(past), 30);
    EXPECT_DOUBLE_EQ(f.list().columnWidth(1), wb::kStandardColumnWidth);

    Fixture g;
    wb::Worksheet& fresh = g.doc();
    FA::setCurrent(g.g, g.docSheet());
    FA::gridA3(g.g);
    const gorvix_layout::PageGrid& a3 = gorvix_layout::a3Page().grid;
    printed = 0;
    for (int c = 1; c <= a3.columns(); ++c)
        printed += gorvix_layout::printedColumnMm(fresh.columnWidth(c), standard);
    // the strip, then the A3 frame 395 mm wide
    EXPECT_NEAR(printed, 12 + 395, 0.02);
    EXPECT_DOUBLE_EQ(fresh.columnWidth(a3.columns() + 1), wb::kStandardColumnWidth);
}

TEST(FrameGrid, WithoutACurrentSheetTheGridFails)
{
    Fixture f;
    EXPECT_THROW(FA::gridA4(f.g), std::exception);
}

TEST(FrameCells, ConcatenateFormulaJoinsTwoReferencesWithFiveBlanks)
{
    EXPECT_EQ(FA::concatenate(QStringLiteral("=список!R5C6"), QStringLiteral("список!R5C5")),
              QStringLiteral("=CONCATENATE(список!R5C6,\"     \",список!R5C5)"));
    // every "=" leaves the first reference, none the second
    EXPECT_EQ(FA::concatenate(QStringLiteral("=a=b"), QStringLiteral("=c")),
              QStringLiteral("=CONCATENATE(ab,\"     \",=c)"));
}

TEST(FrameCells, FontSizeByWordCountTable)
{
    struct Case {
        const char* text;
        double iso, arial, other;
    };
    const Case cases[] = {
        {"Болт", 20, 18, 10},          {"Болт М6", 20, 18, 10},
        {"Болт  М6", 16, 16, 10}, // two blanks leave an empty word
        {"a b c d e", 16, 16, 10},     {"a b c d e f", 14, 16, 10},
        {"a b c d e f g", 12, 14, 10}, {"", 12, 14, 10},
    };
    for (const Case& c : cases) {
        const QString t = QString::fromUtf8(c.text);
        EXPECT_EQ(FA::byWords(t, QStringLiteral("ISOCPEUR")), c.iso) << c.text;
        EXPECT_EQ(FA::byWords(t, QStringLiteral("Arial")), c.arial) << c.text;
        EXPECT_EQ(FA::byWords(t, QStringLiteral("Times")), c.other) << c.text;
    }
}

TEST(FrameCells, FontFitLongTextShrinksByLengthAndReturnsIt)
{
    struct Case {
        int length;
        const char* font;
        double size;
    };
    const Case cases[] = {
        {10, "Arial", 11}, {11, "Arial", 10},   {12, "ISOCPEUR", 10},
        {13, "Arial", 8},  {14, "ISOCPEUR", 8}, {13, "Times", 10},
    };
    for (const Case& c : cases) {
        Fixture f;
        wb::Range cell = f.doc().range(QStringLiteral("F32"));
        cell.Font().setSize(11);
        cell.setValue(QString(c.length, u'ж'));
        EXPECT_EQ(FA::fit(cell, QString::fromLatin1(c.font)), c.length);
        EXPECT_EQ(cell.Font().Size(), c.size) << c.length << " " << c.font;
    }
}

// A quantity in its 10-mm column keeps the table's lettering (the drawing font at 14 points,
// its capitals the standard's 3.5 mm; Arial at 12) where it stands clear of the lines there,
// takes the standard's 2.5 mm (10 points) where it does not, and a text too wide for that the
// largest half point that keeps it clear.
TEST(FrameCells, AQuantityTakesTheLargestLetteringItStandsClearAt)
{
    const struct {
        const char *font, *text;
        double size;
    } cases[] = {
        {"ISOCPEUR", "1", 14},
        {"ISOCPEUR", "X", 14},
        {"ISOCPEUR", "100", 14},
        {"ISOCPEUR", "2,5", 14},
        {"ISOCPEUR", "0,20", 10},
        {"ISOCPEUR", "12,5", 10},
        {"ISOCPEUR", "1000", 10},
        {"ISOCPEUR", "0,125", 10},
        {"ISOCPEUR", "12000", 9},
        {"Arial", "1", 12},
        {"Arial", "0,20", 12},
        {"Arial", "12,5", 12},
        {"Arial", "1000", 10},
        {"Arial", "0,125", 10},
        {"Arial", "12000", 9},
        {"Times New Roman", "1", 10},
        {"Times New Roman", "0,125", 10},
    };
    for (const auto& c : cases)
        EXPECT_EQ(gorvix_layout::quantityLettering(QString::fromUtf8(c.text),
                                                   QString::fromLatin1(c.font), false, 10),
                  c.size)
            << c.font << " " << c.text;
}

TEST(FrameCells, OnlyAOneCellListReferenceIsAReference)
{
    EXPECT_TRUE(FA::isReference(QStringLiteral("=список!R12C3")));
    EXPECT_TRUE(FA::isReference(QStringLiteral("='мой лист'!R1C1")));
    for (const char* s : {"=1+1", "список!R12C3", "=список!R12C3+1", "=список!A1", "Утвержден", "",
                          "=CONCATENATE(список!R5C6,\"     \",список!R5C5)"})
        EXPECT_FALSE(FA::isReference(QString::fromUtf8(s))) << s;
}

TEST(FrameCells, LiteraTextItselfFillsThePieces)
{
    struct Case {
        const char* text;
        const char* l;
        const char* m;
        const char* r;
    };
    const Case cases[] = {
        {"О1,,", "О1", "", ""}, {"А,Б,", "А", "Б", ""},   {"А", "А", "", ""},
        {"", "", "", ""},       {"=1+1", "=1+1", "", ""}, // no reference: a text, not a formula
    };
    for (const Case& c : cases) {
        const QString t = QString::fromUtf8(c.text);
        EXPECT_EQ(FA::left(t), QString::fromUtf8(c.l)) << c.text;
        EXPECT_EQ(FA::mid(t), QString::fromUtf8(c.m)) << c.text;
        EXPECT_EQ(FA::right(t), QString::fromUtf8(c.r)) << c.text;
    }
}

// The litera cells follow the list cell, also after it is edited by hand to fewer than three
// literas (the cells then show nothing instead of an error value).
TEST(FrameCells, LitesInsertFollowsTheListCell)
{
    struct Case {
        const char* list;
        const char* l;
        const char* m;
        const char* r;
    };
    const Case cases[] = {
        {"О1,,", "О1", "", ""}, {"А,Б,В", "А", "Б", "В"}, {"А,Б,В,Г", "А", "Б", "В,Г"},
        {"А", "А", "", ""},     {"А,Б", "А", "Б", ""},    {"", "", "", ""},
        {",Б,", "", "Б", ""},
    };
    for (const Case& c : cases) {
        Fixture f;
        f.list().range(QStringLiteral("V12")).setConstant(QString::fromUtf8(c.list));
        wb::Worksheet& doc = f.doc();
        doc.range(QStringLiteral("S33:U33")).Font().setSize(11);
        f.g.LitesInsert(QStringLiteral("=список!R12C22"), doc.range(QStringLiteral("S33")),
                        doc.range(QStringLiteral("T33")), doc.range(QStringLiteral("U33")));
        EXPECT_EQ(doc.textAt(33, 19), QString::fromUtf8(c.l)) << c.list;
        EXPECT_EQ(doc.textAt(33, 20), QString::fromUtf8(c.m)) << c.list;
        EXPECT_EQ(doc.textAt(33, 21), QString::fromUtf8(c.r)) << c.list;
        EXPECT_TRUE(doc.range(QStringLiteral("S33")).HasFormula());
        EXPECT_EQ(doc.range(QStringLiteral("T33")).Font().Size(), 9);
        EXPECT_EQ(doc.range(QStringLiteral("U33")).HorizontalAlignment(), xl::Center);
    }
}

TEST(FrameCells, LiteraOfALetterAndADigitGetsTheDigitLowered)
{
    Fixture f;
    wb::Worksheet& doc = f.doc();
    f.g.LitesInsert(QStringLiteral("О1,,"), doc.range(QStringLiteral("S33")),
                    doc.range(QStringLiteral("T33")), doc.range(QStringLiteral("U33")));
    wb::Range s33 = doc.range(QStringLiteral("S33"));
    EXPECT_EQ(s33.Text(), QStringLiteral("О1"));
    EXPECT_TRUE(s33.Characters(2, 1).Font().font().subscript);
    EXPECT_FALSE(s33.Characters(1, 1).Font().font().subscript);
    EXPECT_EQ(s33.VerticalAlignment(), xl::Bottom);
    EXPECT_EQ(doc.range(QStringLiteral("T33")).VerticalAlignment(), xl::Center);
    // a second call makes the cells another two points smaller
    const double once = s33.Font().Size();
    f.g.LitesInsert(QStringLiteral("О1,,"), doc.range(QStringLiteral("S33")),
                    doc.range(QStringLiteral("T33")), doc.range(QStringLiteral("U33")));
    EXPECT_EQ(s33.Font().Size(), once - 2);

    for (const char* v : {"А", "А12", "а1", "1А", "AB"}) {
        wb::Range c = doc.range(QStringLiteral("B2"));
        c.setConstant(QString::fromUtf8(v));
        c.setVerticalAlignment(xl::Center);
        FA::liteFormat(c);
        EXPECT_EQ(c.VerticalAlignment(), xl::Center) << v;
    }
    wb::Range latin = doc.range(QStringLiteral("B3"));
    latin.setConstant(QStringLiteral("Z9"));
    FA::liteFormat(latin);
    EXPECT_EQ(latin.VerticalAlignment(), xl::Bottom);
}

TEST(FrameCells, LogoIsEmbeddedInsetAndNamed)
{
    Fixture f;
    wb::Worksheet& doc = f.doc();
    f.g.LogoAdd(f.docSheet(), testing_support::fixture(QStringLiteral("sheets/logo.png")), 300, 700,
                200, 50);
    ASSERT_EQ(doc.pictures().size(), 1u);
    const wb::Picture& p = doc.pictures().front();
    EXPECT_EQ(p.name, QStringLiteral("LOGO"));
    EXPECT_FALSE(p.data.isEmpty());
    EXPECT_NEAR(doc.leftOf(p.col) + p.offsetX, 302, 1e-3);
    EXPECT_NEAR(doc.topOf(p.row) + p.offsetY, 702, 1e-3);
    EXPECT_NEAR(p.width, 196, 1e-3);
    EXPECT_NEAR(p.height, 46, 1e-3);
    EXPECT_TRUE(f.responder.messages().empty());
}

TEST(FrameCells, MissingLogoIsSaidOnceAndEmptyPathSaysNothing)
{
    Fixture f;
    QTemporaryDir dir;
    f.g.LogoAdd(f.docSheet(), QString(), 0, 0, 10, 10);
    EXPECT_TRUE(f.responder.messages().empty());
    for (const QString& path : {dir.filePath(QStringLiteral("нет.png")), dir.path()}) {
        f.responder.clear();
        f.g.LogoAdd(f.docSheet(), path, 0, 0, 10, 10);
        ASSERT_EQ(f.responder.messages().size(), 1u) << path.toStdString();
        EXPECT_EQ(f.responder.last().text, QStringLiteral("Файл логотипа не найден"));
        EXPECT_EQ(f.responder.last().title, QStringLiteral("Gorvix.dll"));
        EXPECT_EQ(f.responder.last().icon, wid::Icon::Exclamation);
    }
    // a file that is no picture adds nothing and says nothing
    const QString text = dir.filePath(QStringLiteral("logo.png"));
    testing_support::writeFile(text, "no picture");
    f.responder.clear();
    f.g.LogoAdd(f.docSheet(), text, 0, 0, 10, 10);
    EXPECT_TRUE(f.responder.messages().empty());
    EXPECT_TRUE(f.doc().pictures().empty());
}

} // namespace frame_helpers_test
