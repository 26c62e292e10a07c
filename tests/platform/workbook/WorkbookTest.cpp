#include "platform/workbook/Workbook.h"
#include "platform/runtime/Error.h"
#include "platform/workbook/NumberFormat.h"
#include "platform/workbook/Snapshot.h"
#include "platform/workbook/Xlsx.h"

#include "support/TestSupport.h"
#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QImage>
#include <QProcess>
#include <QTemporaryDir>
#include <ctime>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <random>
#include <zip.h>

#include <gtest/gtest.h>

using namespace wb;

namespace {

struct Book {
    Application app;
    Workbook* book = app.addWorkbook();
    Worksheet& ws = *book->sheet(1);
};

} // namespace

TEST(Formula, A1AndR1C1NotationsConvertBothWays)
{
    struct Case {
        const char* a1;
        int row, col;
        const char* r1c1;
    };
    const Case cases[] = {
        {"=A1", 2, 2, "=R[-1]C[-1]"},
        {"=$C$5", 1, 1, "=R5C3"},
        {"=список!$C$12", 3, 4, "=список!R12C3"},
        {"='Лист 1'!B2&\"x\"", 2, 2, "='Лист 1'!RC&\"x\""},
        {"=SUM(A1:B3)", 4, 1, "=SUM(R[-3]C:R[-1]C[1])"},
        {"=CHAR(10)&LEFT(A$1,2)", 5, 1, "=CHAR(10)&LEFT(R1C,2)"},
        {"=SUM($2:$3)", 1, 1, "=SUM(R2:R3)"},
        {"=SUM(A:B)", 1, 1, "=SUM(C:C[1])"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(a1ToR1C1(QString::fromUtf8(c.a1), c.row, c.col), QString::fromUtf8(c.r1c1))
            << c.a1;
        EXPECT_EQ(r1c1ToA1(QString::fromUtf8(c.r1c1), c.row, c.col), QString::fromUtf8(c.a1))
            << c.r1c1;
    }
}

TEST(Formula, EvaluatesTheFunctionsTheDocumentsUse)
{
    Book b;
    Worksheet* list = b.book->addSheet(nullptr, &b.ws, QStringLiteral("список"));
    list->Cells(5, 3).setValue(QStringLiteral("АБВГ.123"));
    list->Cells(5, 4).setValue(QStringLiteral("Корпус"));
    list->Cells(6, 1).setValue(2.5);
    list->Cells(6, 2).setValue(4);
    struct Case {
        const char* formula;
        const char* text;
    };
    const Case cases[] = {
        {"=список!R5C3", "АБВГ.123"},
        {"=список!R5C3&\" \"&список!R5C4", "АБВГ.123 Корпус"},
        {"=CONCATENATE(\"a\",1.5,\"b\")", "a1,5b"},
        {"=LEFT(список!R5C3,4)", "АБВГ"},
        {"=MID(\"ABCDEF\",2,3)", "BCD"},
        {"=RIGHT(\"ABCDEF\",2)", "EF"},
        {"=FIND(\".\",список!R5C3)", "5"},
        {"=FIND(\"x\",\"abc\")", "#VALUE!"},
        {"=LEN(список!R5C4)", "6"},
        {"=IF(LEN(список!R5C4)>3,\"long\",\"short\")", "long"},
        {"=IF(OR(1=2,AND(TRUE,2>1)),UPPER(\"ок\"),\"no\")", "ОК"},
        {"=SUM(список!R6C1:R6C2)", "6,5"},
        {"=\"a\"&CHAR(10)&\"b\"", "a\nb"},
        {"=CHAR(185)", "№"},
        {"=1/0", "#DIV/0!"},
        {"=\"x\"+1", "#VALUE!"},
        {"=NOSUCH(1)", "#NAME?"},
        {"=нет!R1C1", "#REF!"},
    };
    for (const Case& c : cases) {
        b.ws.Cells(1, 1).setFormulaR1C1(QString::fromUtf8(c.formula));
        EXPECT_EQ(b.ws.Cells(1, 1).Text(), QString::fromUtf8(c.text)) << c.formula;
    }
}

// Each function takes its own number of arguments: one given too few or too many shows #VALUE!,
// as does ROW of a value; arguments it may do without take their defaults.
TEST(Formula, FunctionsRefuseAWrongNumberOfArgumentsAndDefaultTheOptionalOnes)
{
    Book b;
    struct Case {
        const char* formula;
        const char* text;
    };
    const Case cases[] = {
        {"=LEFT()", "#VALUE!"},
        {"=LEFT(\"abc\",1,2)", "#VALUE!"},
        {"=LEFT(\"abc\")", "a"},
        {"=RIGHT(\"abc\")", "c"},
        {"=MID(\"abc\",1)", "#VALUE!"},
        {"=FIND(\"a\")", "#VALUE!"},
        {"=FIND(\"b\",\"abcb\",3)", "4"},
        {"=LEN(\"a\",\"b\")", "#VALUE!"},
        {"=LOWER(\"АБ\")", "аб"},
        {"=TRIM(\"  a   b \")", "a b"},
        {"=IF()", "#VALUE!"},
        {"=IF(TRUE)", "0"},
        {"=IF(1=2,1)", "ЛОЖЬ"},
        {"=CHAR()", "#VALUE!"},
        {"=AND()", "#VALUE!"},
        {"=SUM()", "0"},
        {"=ROW()", "1"},
        {"=COLUMN(R3C4)", "4"},
        {"=ROW(R3C4:R5C6)", "3"},
        {"=ROW(5)", "#VALUE!"},
    };
    for (const Case& c : cases) {
        b.ws.Cells(1, 1).setFormulaR1C1(QString::fromUtf8(c.formula));
        EXPECT_EQ(b.ws.Cells(1, 1).Text(), QString::fromUtf8(c.text)) << c.formula;
    }
}

TEST(Workbook, TextAndNumbersStayApartAndShowWithTheDecimalComma)
{
    Book b;
    b.ws.Cells(1, 1).setValue(QStringLiteral("01"));
    b.ws.Cells(1, 2).setValue(QStringLiteral("12-24"));
    b.ws.Cells(1, 3).setValue(1.25);
    EXPECT_EQ(b.ws.Cells(1, 1).Value().typeId(), QMetaType::QString);
    EXPECT_EQ(b.ws.Cells(1, 1).Text(), QStringLiteral("01"));
    EXPECT_EQ(b.ws.Cells(1, 2).Text(), QStringLiteral("12-24"));
    EXPECT_EQ(b.ws.Cells(1, 3).Text(), QStringLiteral("1,25"));
    struct Case {
        double v;
        const char* fmt;
        const char* text;
    };
    const Case cases[] = {{1.25, "0", "1"},
                          {2.5, "0", "3"},
                          {1.25, "0.0", "1,3"},
                          {3, "0.00", "3,00"},
                          {45292, "dd.mm.yy", "01.01.24"},
                          {0.5, "0%", "50%"},
                          {1234567.891, "#,##0.00", "1\u00a0234\u00a0567,89"}};
    for (const Case& c : cases) {
        b.ws.Cells(2, 1).setValue(c.v);
        b.ws.Cells(2, 1).setNumberFormat(QString::fromUtf8(c.fmt));
        EXPECT_EQ(b.ws.Cells(2, 1).Text(), QString::fromUtf8(c.text)) << c.fmt;
    }
}

TEST(Workbook, TextOfSeveralCellsIsEmptyOnlyWhenEveryCellIsEmpty)
{
    Book b;
    EXPECT_EQ(b.ws.Rows(3, 40).Text(), QString());
    b.ws.Cells(30, 7).setValue(QStringLiteral("x"));
    EXPECT_EQ(b.ws.Rows(3, 40).Text(), QStringLiteral("x"));
    b.ws.Cells(31, 2).setValue(QStringLiteral("y"));
    EXPECT_FALSE(b.ws.Rows(3, 40).Text().isEmpty());
}

// The sheets are found by their names at once, from an index kept beside them: a long run of
// sheets added, renamed (also only in letter case), moved, deleted and of workbooks copied, each
// name looked up against a walk over the sheets, in its own letter case and in another.
TEST(Workbook, SheetsAreFoundByTheNamesTheyHaveNow)
{
    Application app;
    std::shared_ptr<Workbook> owned;
    Workbook* book = app.addWorkbook();
    std::mt19937 rnd(7);
    const QStringList names = {QStringLiteral("список"), QStringLiteral("Спецификация"),
                               QStringLiteral("Лист2"),  QStringLiteral("ЛИСТ3"),
                               QStringLiteral("Data"),   QStringLiteral("Ёлка")};
    const auto otherCase = [](const QString& n) {
        return n == n.toUpper() ? n.toLower() : n.toUpper();
    };
    for (int step = 0; step < 2000; ++step) {
        const int count = book->Count();
        Worksheet* some = book->sheet(1 + int(rnd() % unsigned(count)));
        const QString name = names[int(rnd() % unsigned(names.size()))] +
                             (rnd() % 2 ? QString::number(rnd() % 4) : QString());
        switch (rnd() % 6) {
        case 0:
        case 1:
            if (!book->sheetAnyCase(name)) book->addSheet(nullptr, some, name);
            break;
        case 2:
            if (!book->sheetAnyCase(name)) some->setName(name);
            break;
        case 3:
            some->setName(rnd() % 2 ? otherCase(some->Name()) : some->Name());
            break;
        case 4:
            if (count > 1) book->removeSheet(some);
            break;
        default:
            owned = book->copyFor(&app);
            book = owned.get();
        }
        for (const QString& n : names)
            for (const QString& asked : {n, n + QStringLiteral("1"), otherCase(n)}) {
                Worksheet* walked = nullptr;
                for (const auto& s : book->sheets())
                    if (s->Name().compare(asked, Qt::CaseInsensitive) == 0) walked = s.get();
                ASSERT_EQ(book->sheetAnyCase(asked), walked) << step << " " << asked.toStdString();
                EXPECT_EQ(book->sheet(asked), walked && walked->Name() == asked ? walked : nullptr);
                if (walked) EXPECT_EQ(&book->Worksheets(asked), walked);
            }
    }
    EXPECT_THROW(book->addSheet(nullptr, nullptr, otherCase(book->sheet(1)->Name())), rt::Error);
}

// A text of several lines is shown in its lines, as the application shows it: the cell it goes
// into wraps, and only that cell; the file carries the wrap.
TEST(Workbook, ATextOfSeveralLinesWrapsItsCell)
{
    QTemporaryDir dir;
    Book b;
    b.ws.Rows(1).Font().setSize(14);
    b.ws.range(QStringLiteral("A1:C1"))
        .setValues({QStringLiteral("Общее\nкол."), QStringLiteral("Кол."), 5});
    EXPECT_TRUE(b.ws.range(QStringLiteral("A1")).WrapText());
    EXPECT_DOUBLE_EQ(b.ws.range(QStringLiteral("A1")).Font().Size(), 14);
    EXPECT_FALSE(b.ws.range(QStringLiteral("B1")).WrapText());
    EXPECT_FALSE(b.ws.range(QStringLiteral("C1")).WrapText());
    EXPECT_FALSE(b.ws.range(QStringLiteral("D1")).WrapText());
    const QString path = dir.filePath(QStringLiteral("wrap.xlsx"));
    saveXlsx(*b.book, path);
    Application other;
    Worksheet& back = *other.open(path)->sheet(1);
    EXPECT_TRUE(back.range(QStringLiteral("A1")).WrapText());
    EXPECT_FALSE(back.range(QStringLiteral("B1")).WrapText());
}

// A cell written where a row or a column carries a format shows that format, whatever the
// operation that makes the cell: a value, an alignment of the cell alone, a link.
TEST(Workbook, ANewCellTakesTheFormatOfItsRowOrColumn)
{
    Book b;
    b.ws.Cells().Font().setName(QStringLiteral("ISOCPEUR"));
    b.ws.Columns(4).Font().setSize(14);
    b.ws.Rows(2).Font().setBold(true);
    b.ws.range(QStringLiteral("D5")).setValue(QStringLiteral("текст"));
    b.ws.range(QStringLiteral("D6")).setHorizontalAlignment(xl::Left);
    b.ws.range(QStringLiteral("B2")).setValue(1);
    b.ws.addHyperlink(b.ws.range(QStringLiteral("D7")), QString(), QStringLiteral("'Лист1'!A1"),
                      QString(), QStringLiteral("ссылка"));
    for (const char* a : {"D5", "D6", "D7"}) {
        EXPECT_EQ(b.ws.range(QString::fromLatin1(a)).Font().Name(), QStringLiteral("ISOCPEUR"))
            << a;
        EXPECT_DOUBLE_EQ(b.ws.range(QString::fromLatin1(a)).Font().Size(), 14) << a;
    }
    EXPECT_EQ(b.ws.range(QStringLiteral("D6")).HorizontalAlignment(), xl::Left);
    EXPECT_TRUE(b.ws.range(QStringLiteral("B2")).Font().Bold());
    EXPECT_EQ(b.ws.range(QStringLiteral("B2")).Font().Name(), QStringLiteral("ISOCPEUR"));
}

// A place without a cell shows its row's format, read after every change of the rows: a row
// given a format or losing it, rows inserted and deleted, the rows put back from a snapshot, a
// copy of the workbook changed apart from the sheet it was copied from. The rows are read in
// walks down the sheet and at random, each against the row's line as the map holds it.
TEST(Workbook, APlaceShowsItsRowsFormatAfterEveryChangeOfTheRows)
{
    Application app;
    Workbook& book = *app.addWorkbook();
    Worksheet& ws = *book.sheet(1);
    StylePool& pool = book.styles();
    std::vector<int> formats;
    for (int size : {9, 11, 14}) {
        Style s = pool.at(0);
        s.font.size = size;
        formats.push_back(pool.intern(s));
    }
    ws.Columns(3).Font().setBold(true);
    const int column = ws.styleAt(1, 3);
    std::mt19937 rnd(11);
    std::shared_ptr<Workbook> copy;
    const auto check = [&](const Worksheet& sheet, int step) {
        const auto expected = [&](int r, int c) {
            const auto it = sheet.rowInfo().find(r);
            if (it != sheet.rowInfo().end() && it->second.style >= 0) return it->second.style;
            return c == 3 ? column : 0;
        };
        for (int r = 1; r <= 40; ++r)
            for (int c : {2, 3})
                ASSERT_EQ(sheet.styleAt(r, c), expected(r, c)) << step << " row " << r;
        for (int k = 0; k < 20; ++k) {
            const int r = 1 + int(rnd() % 40);
            ASSERT_EQ(sheet.styleAt(r, 2), expected(r, 2)) << step << " row " << r;
        }
    };
    std::optional<WorksheetSnapshot> kept;
    for (int step = 0; step < 300; ++step) {
        const int r = 1 + int(rnd() % 36);
        switch (rnd() % 7) {
        case 0:
        case 1:
            ws.rowInfo()[r].style = formats[rnd() % formats.size()];
            break;
        case 2:
            ws.rowInfo().erase(r);
            break;
        case 3:
            ws.Rows(r, r + int(rnd() % 3)).Insert();
            break;
        case 4:
            ws.Rows(r, r + int(rnd() % 3)).Delete();
            break;
        case 5:
            if (kept)
                kept->restore(ws);
            else
                kept.emplace(ws);
            break;
        case 6:
            copy = book.copyFor(&app);
            break;
        }
        check(ws, step);
        if (copy) {
            Worksheet& other = *copy->sheet(1);
            check(other, step);
            other.rowInfo()[1 + int(rnd() % 36)].style = formats[0];
            check(other, step);
            check(ws, step);
        }
    }
}

TEST(Workbook, InsertingARowAboveAMergedBorderedBlockMovesBlockLinesAndFormulas)
{
    Book b;
    Worksheet* other = b.book->addSheet(nullptr, &b.ws, QStringLiteral("Другой"));
    Range block = b.ws.range(QStringLiteral("B3:D4"));
    block.Merge();
    block.setValue(QStringLiteral("блок"));
    block.Borders().setLineStyle(xl::Continuous);
    block.Borders(xl::EdgeBottom).setWeight(xl::Medium);
    b.ws.Cells(6, 1).setFormula(QStringLiteral("=B3&\"!\""));
    other->Cells(1, 1).setFormula(QStringLiteral("='Лист1'!B3"));
    b.ws.rowInfo()[3].size = 30;
    b.ws.hPageBreaks().insert(5);
    b.ws.pageSetup().printArea = QStringLiteral("$A$1:$D$6");

    b.ws.Rows(2).Insert();

    EXPECT_EQ(b.ws.merges().front(), (Area{4, 2, 5, 4}));
    EXPECT_EQ(b.ws.Cells(4, 2).Text(), QStringLiteral("блок"));
    EXPECT_EQ(b.ws.range(QStringLiteral("B4:D5")).Borders(xl::EdgeTop).LineStyle(), xl::Continuous);
    EXPECT_EQ(b.ws.range(QStringLiteral("B4:D5")).Borders(xl::EdgeBottom).Weight(), xl::Medium);
    EXPECT_EQ(b.ws.Cells(3, 2).Borders(xl::EdgeTop).LineStyle(), xl::None);
    EXPECT_EQ(b.ws.Cells(7, 1).Formula(), QStringLiteral("=B4&\"!\""));
    EXPECT_EQ(b.ws.Cells(7, 1).Text(), QStringLiteral("блок!"));
    EXPECT_EQ(other->Cells(1, 1).Formula(), QStringLiteral("=Лист1!B4"));
    EXPECT_DOUBLE_EQ(b.ws.rowHeight(4), 30);
    EXPECT_EQ(*b.ws.hPageBreaks().begin(), 6);
    EXPECT_EQ(b.ws.pageSetup().printArea, QStringLiteral("$A$1:$D$7"));
}

TEST(Workbook, AFormulaGivenToABlockMovesWithEachCell)
{
    Book b;
    b.ws.range(QStringLiteral("B1:B3")).setFormula(QStringLiteral("=A1&$A$1"));
    EXPECT_EQ(b.ws.Cells(3, 2).Formula(), QStringLiteral("=A3&$A$1"));
    b.ws.range(QStringLiteral("C1:C2")).setFormulaR1C1(QStringLiteral("=R1C1"));
    EXPECT_EQ(b.ws.Cells(2, 3).Formula(), QStringLiteral("=$A$1"));
    EXPECT_THROW(b.ws.range(QStringLiteral("D1:D2")).setFormula(QStringLiteral("=\"open")),
                 rt::Error);
    EXPECT_FALSE(b.ws.cellAt(1, 4));
}

// An R1C1 formula given to one cell is checked before the cell changes, as a block checks its
// formula first: a good one is written as a block of two cells writes it into its first cell, on
// a cell with or without content; a bad one is refused and leaves the cell, or its absence, as
// it was.
TEST(Workbook, AnR1C1FormulaGivenToOneCellIsCheckedBeforeTheCellChanges)
{
    const char* formulas[] = {"=R1C1",   "=RC[-1]*2+3",      "=SUM(R1C3:R9C3)", "=R1C1+NOSUCH(1)",
                              "=\"open", "=R[-5]C",          "=(R1C1",          "=Лист1!R2C3",
                              "plain",   "=R1C1&\"<\"&RC[1]"};
    for (const char* f : formulas) {
        const QString formula = QString::fromUtf8(f);
        SCOPED_TRACE(f);
        bool bad = false;
        try {
            if (formula.startsWith(u'=')) tokenize(formula, Notation::R1C1, 2, 3);
        } catch (const rt::Error&) {
            bad = true;
        }
        for (bool held : {false, true}) {
            Book one, block;
            for (Book* b : {&one, &block})
                if (held) b->ws.Cells(2, 3).setValue(QStringLiteral("был"));
            bool refused = false, blockRefused = false;
            try {
                one.ws.Cells(2, 3).setFormulaR1C1(formula);
            } catch (const rt::Error&) {
                refused = true;
            }
            try {
                block.ws.range(QStringLiteral("C2:C3")).setFormulaR1C1(formula);
            } catch (const rt::Error&) {
                blockRefused = true;
            }
            EXPECT_EQ(refused, bad);
            EXPECT_EQ(blockRefused, bad);
            const Cell* got = one.ws.cellAt(2, 3);
            const Cell* want = block.ws.cellAt(2, 3);
            ASSERT_EQ(got != nullptr, want != nullptr);
            EXPECT_EQ(got != nullptr, held || !bad);
            if (!got) continue;
            EXPECT_EQ(got->formula, want->formula);
            EXPECT_EQ(one.ws.textAt(2, 3), block.ws.textAt(2, 3));
            if (bad) EXPECT_EQ(one.ws.textAt(2, 3), QStringLiteral("был"));
        }
    }
}

TEST(Workbook, InsertAndDeleteMoveLinksAndPictures)
{
    QTemporaryDir dir;
    QImage img(4, 4, QImage::Format_RGB32);
    img.fill(Qt::blue);
    const QString png = dir.path() + QStringLiteral("/p.png");
    ASSERT_TRUE(img.save(png));
    Book b;
    b.ws.addHyperlink(b.ws.Cells(5, 2), QString(), QStringLiteral("'Лист1'!A1"), QString(),
                      QStringLiteral("к началу"));
    b.ws.addPicture(png, 0, b.ws.topOf(6) + 2, -1, -1);
    ASSERT_EQ(b.ws.pictures().front().row, 6);
    EXPECT_NEAR(b.ws.pictures().front().offsetY, 2, 1e-9);
    EXPECT_NEAR(b.ws.pictures().front().width, 3, 1e-9);
    b.ws.Rows(1, 2).Insert();
    EXPECT_EQ(b.ws.hyperlinks().front().row, 7);
    EXPECT_EQ(b.ws.Cells(7, 2).Text(), QStringLiteral("к началу"));
    EXPECT_EQ(b.ws.pictures().front().row, 8);
    b.ws.Rows(1).Delete();
    ASSERT_EQ(b.ws.pictures().size(), 1u);
    EXPECT_EQ(b.ws.pictures().front().row, 7);
    b.ws.Columns(1).Delete();
    ASSERT_EQ(b.ws.hyperlinks().size(), 1u);
    EXPECT_EQ(b.ws.hyperlinks().front().col, 1);
    EXPECT_TRUE(b.ws.pictures().empty()); // it lay wholly in column A
    b.ws.Rows(6).Delete();
    EXPECT_TRUE(b.ws.hyperlinks().empty());
}

TEST(Workbook, ABlockShiftsTheWayAskedOrSidewaysWhenTallerThanWide)
{
    struct Case {
        bool insert;
        const char* block;
        int shift;
        const char* cell;
        const char* expected; // "row,column" of where the cell's value came from
    };
    const Case cases[] = {
        {false, "B2:B3", xl::ShiftToLeft, "B2", "2,3"},
        {false, "B2:B3", xl::ShiftUp, "B2", "4,2"},
        {false, "B2:B3", 0, "B2", "2,3"},
        {false, "B2:C2", 0, "B2", "3,2"},
        {true, "B2:B3", xl::ShiftToRight, "C2", "2,2"},
        {true, "B2:B3", xl::ShiftDown, "B4", "2,2"},
        {true, "B2:B3", 0, "C2", "2,2"},
        {true, "B2:C2", 0, "B3", "2,2"},
    };
    for (const Case& c : cases) {
        Book b;
        for (int r = 1; r <= 5; ++r)
            for (int col = 1; col <= 5; ++col)
                b.ws.Cells(r, col).setValue(QStringLiteral("%1,%2").arg(r).arg(col));
        Range block = b.ws.range(QString::fromLatin1(c.block));
        if (c.insert)
            block.Insert(c.shift);
        else
            block.Delete(c.shift);
        EXPECT_EQ(b.ws.range(QString::fromLatin1(c.cell)).Text(), QString::fromLatin1(c.expected))
            << (c.insert ? "insert " : "delete ") << c.block << " " << c.shift;
    }
}

TEST(Workbook, DeletingReferencedRowsLeavesRefErrorsAndShrinksMerges)
{
    Book b;
    b.ws.Cells(2, 1).setValue(5);
    b.ws.Cells(10, 1).setFormula(QStringLiteral("=A2"));
    b.ws.Cells(11, 1).setFormula(QStringLiteral("=SUM(A1:A5)"));
    b.ws.range(QStringLiteral("C1:C4")).Merge();
    b.ws.Rows(2, 3).Delete();
    EXPECT_EQ(b.ws.Cells(8, 1).Formula(), QStringLiteral("=#REF!"));
    EXPECT_EQ(b.ws.Cells(8, 1).Text(), QStringLiteral("#REF!"));
    EXPECT_EQ(b.ws.Cells(9, 1).Formula(), QStringLiteral("=SUM(A1:A3)"));
    EXPECT_EQ(b.ws.merges().front(), (Area{1, 3, 2, 3}));
}

TEST(Workbook, CopyKeepsRelativeReferencesRelativeAndCopiesFormatsAndMerges)
{
    Book b;
    b.ws.Cells(1, 1).setValue(QStringLiteral("a"));
    b.ws.Cells(2, 1).setValue(QStringLiteral("b"));
    b.ws.Cells(1, 2).setFormula(QStringLiteral("=A1&$A$1"));
    b.ws.range(QStringLiteral("C1:D1")).Merge();
    b.ws.Cells(1, 2).Font().setBold(true);
    b.ws.Rows(1).Borders(xl::EdgeBottom).setLineStyle(xl::Continuous);
    b.ws.Rows(1).Copy(b.ws.Cells(2, 1));
    EXPECT_EQ(b.ws.Cells(2, 2).Formula(), QStringLiteral("=A2&$A$1"));
    EXPECT_TRUE(b.ws.Cells(2, 2).Font().Bold());
    EXPECT_EQ(b.ws.Cells(2, 3).MergeArea().Address(), QStringLiteral("$C$2:$D$2"));
    EXPECT_EQ(b.ws.Cells(2, 1).Text(), QStringLiteral("a"));
}

TEST(Workbook, SortOrdersRowsByTheKeyColumnWithTheirFormats)
{
    Book b;
    const QVariant keys[] = {QStringLiteral("б"), 10, QVariant(), QStringLiteral("А"), 2};
    for (int i = 0; i < 5; ++i) {
        b.ws.Cells(i + 1, 1).setValue(keys[i]);
        b.ws.Cells(i + 1, 2).setValue(i);
    }
    b.ws.Cells(4, 2).Font().setBold(true);
    b.ws.range(QStringLiteral("A1:B5")).Sort(b.ws.Cells(1, 1));
    QStringList order;
    for (int r = 1; r <= 5; ++r)
        order << b.ws.Cells(r, 1).Text() + u':' + b.ws.Cells(r, 2).Text();
    EXPECT_EQ(order.join(u' '), QStringLiteral("2:4 10:1 А:3 б:0 :2"));
    EXPECT_TRUE(b.ws.Cells(3, 2).Font().Bold());
    b.ws.range(QStringLiteral("C1:D2")).Merge();
    EXPECT_THROW(b.ws.range(QStringLiteral("A1:D5")).Sort(b.ws.Cells(1, 1)), rt::Error);
}

TEST(Workbook, SortOptionsLeaveTheHeaderRowAndLetLetterCaseDecide)
{
    struct Case {
        int header;
        bool matchCase;
        const char* order; // column A after the sort
    };
    const Case cases[] = {{xl::No, false, "A a b z"},
                          {xl::Yes, false, "z A a b"},
                          {xl::No, true, "a A b z"},
                          {xl::Yes, true, "z a A b"}};
    for (const Case& c : cases) {
        Book b;
        const char* keys[] = {"z", "A", "b", "a"};
        for (int i = 0; i < 4; ++i)
            b.ws.Cells(i + 1, 1).setValue(QString::fromLatin1(keys[i]));
        Range::SortOptions o;
        o.header = c.header;
        o.matchCase = c.matchCase;
        b.ws.range(QStringLiteral("A1:A4")).Sort(b.ws.Cells(1, 1), o);
        QStringList got;
        for (int r = 1; r <= 4; ++r)
            got << b.ws.Cells(r, 1).Text();
        // case-insensitive keeps equal keys in their order; case-sensitive puts lower case first
        EXPECT_EQ(got.join(u' '), QString::fromLatin1(c.order)) << c.header << c.matchCase;
        const SortState st = *b.ws.sortState();
        EXPECT_EQ(st.ref, parseAddress(c.header == xl::Yes ? QStringLiteral("A2:A4")
                                                           : QStringLiteral("A1:A4")));
        EXPECT_EQ(st.caseSensitive, c.matchCase);
    }
    Book b;
    Range::SortOptions columns;
    columns.orientation = xl::LeftToRight;
    EXPECT_THROW(b.ws.range(QStringLiteral("A1:B2")).Sort(b.ws.Cells(1, 1), columns), rt::Error);
    // the sorted block moves with its rows, shrinks with them and is forgotten with the last
    b.ws.Cells(3, 1).setValue(2);
    b.ws.Cells(4, 1).setValue(1);
    b.ws.range(QStringLiteral("A3:A4")).Sort(b.ws.Cells(3, 1));
    b.ws.Rows(1, 2).Insert();
    EXPECT_EQ(b.ws.sortState()->key, parseAddress(QStringLiteral("A5:A6")));
    b.ws.Rows(6).Delete();
    EXPECT_EQ(b.ws.sortState()->ref, parseAddress(QStringLiteral("A5:A5")));
    b.ws.Rows(5).Delete();
    EXPECT_FALSE(b.ws.sortState());
}

TEST(Workbook, ThemeColourOfCharactersAndPatternColourOfAFill)
{
    Book b;
    Range cell = b.ws.Cells(1, 1);
    cell.setValue(QStringLiteral("АБВГ-01"));
    cell.Characters(1, 4).Font().setColor(16777215);
    cell.Characters(1, 4).Font().setThemeColor(xl::ThemeColorDark1);
    const Font shown = cell.Characters(1, 4).Font().font();
    EXPECT_EQ(shown.applicationThemeColor(), xl::ThemeColorDark1);
    EXPECT_FALSE(shown.hasColor); // the theme colour takes the place of the white
    EXPECT_EQ(cell.Characters(5, 3).Font().font().applicationThemeColor(), 0);
    for (int t : {1, 2, 3, 4, 5, 10}) {
        Font f;
        f.setThemeColor(t);
        EXPECT_EQ(f.applicationThemeColor(), t);
    }
    InteriorRef fill = b.ws.Cells(2, 1).Interior();
    EXPECT_EQ(fill.PatternColorIndex(), xl::Automatic);
    fill.setPatternColorIndex(3);
    EXPECT_EQ(fill.PatternColorIndex(), 3);
    fill.setPatternColorIndex(xl::Automatic);
    EXPECT_EQ(fill.PatternColorIndex(), xl::Automatic);
}

TEST(Workbook, FindRemembersItsOptionsForFindNext)
{
    Book b;
    b.ws.Cells(2, 2).setValue(QStringLiteral("Сталь"));
    b.ws.Cells(5, 1).setValue(QStringLiteral("сталь"));
    b.ws.Cells(7, 3).setValue(QStringLiteral("Сталь 45"));
    Range first = b.ws.Cells().Find(QStringLiteral("Сталь"), {}, xl::Values, xl::Whole, xl::ByRows,
                                    xl::Next, 1);
    ASSERT_FALSE(first.isNothing());
    EXPECT_EQ(first.Address(), QStringLiteral("$B$2"));
    Range next = b.ws.Cells().FindNext(first);
    EXPECT_EQ(next.Address(), QStringLiteral("$B$2")); // whole and case-sensitive: the only match
    Range part = b.ws.Cells().Find(QStringLiteral("сталь"), {}, 0, xl::Part, 0, 0, 0);
    EXPECT_EQ(part.Address(), QStringLiteral("$B$2"));
    EXPECT_EQ(b.ws.Cells().FindNext(part).Address(), QStringLiteral("$A$5"));
    EXPECT_EQ(b.ws.Cells().FindNext(b.ws.Cells(5, 1)).Address(), QStringLiteral("$C$7"));
    EXPECT_TRUE(b.ws.Cells().Find(QStringLiteral("медь")).isNothing());
}

// A search forward row by row stops at its first hit past the start: it wraps round to the
// first hit at or before the start, the start cell itself included, and reads each cell as it
// shows (a formula by its value, a number by its format, a text whatever its format).
TEST(Workbook, FindForwardWrapsRoundAndReadsTheCellsAsTheyShow)
{
    Book b;
    b.ws.Cells(1, 1).setValue(QStringLiteral("7"));
    b.ws.Cells(3, 2).setFormula(QStringLiteral("=\"7\""));
    b.ws.Cells(4, 1).setValue(7.0);
    b.ws.Cells(4, 1).setNumberFormat(QStringLiteral("0.00"));
    b.ws.Cells(5, 3).setValue(7.0);
    b.ws.Cells(6, 1).setValue(QStringLiteral("7"));
    b.ws.Cells(6, 1).setNumberFormat(QStringLiteral("0.00"));
    const Range all = b.ws.Cells();
    const auto find = [&](const char* what, const Range& after) {
        const Range r = all.Find(QString::fromUtf8(what), after, xl::Values, xl::Whole, xl::ByRows,
                                 xl::Next, 1);
        return r.isNothing() ? QString() : r.Address();
    };
    EXPECT_EQ(find("7", {}), QStringLiteral("$B$3"));               // A1 is the start
    EXPECT_EQ(find("7", b.ws.Cells(3, 2)), QStringLiteral("$C$5")); // A4 shows 7,00
    EXPECT_EQ(find("7", b.ws.Cells(5, 3)), QStringLiteral("$A$6"));
    EXPECT_EQ(find("7", b.ws.Cells(6, 1)), QStringLiteral("$A$1")); // round to the start
    EXPECT_EQ(find("7,00", b.ws.Cells(1, 1)), QStringLiteral("$A$4"));
    EXPECT_EQ(find("7,00", b.ws.Cells(4, 1)), QStringLiteral("$A$4")); // the only one
    EXPECT_EQ(find("8", {}), QString());
    // Backwards and column by column go the same cells the other way.
    EXPECT_EQ(all.Find(QStringLiteral("7"), b.ws.Cells(3, 2), xl::Values, xl::Whole, xl::ByRows,
                       xl::Previous, 1)
                  .Address(),
              QStringLiteral("$A$1"));
    EXPECT_EQ(all.Find(QStringLiteral("7"), b.ws.Cells(1, 1), xl::Values, xl::Whole, xl::ByColumns,
                       xl::Next, 1)
                  .Address(),
              QStringLiteral("$A$6"));
}

// A forward search of a block begins past the start wherever the start lies, inside the block
// or beside it, and goes round to the block's first cell; the cells outside it are never hits.
TEST(Workbook, FindForwardInABlockStartsPastTheStartWhereverItLies)
{
    Book b;
    for (const auto& [r, c] : {std::pair{1, 2}, {2, 1}, {2, 3}, {3, 2}, {3, 4}, {4, 3}, {6, 3}})
        b.ws.Cells(r, c).setValue(QStringLiteral("x"));
    const Range block = b.ws.range(QStringLiteral("B2:C4")); // holds C2, B3 and C4
    const struct {
        int row, col;
        const char* found;
    } cases[] = {
        {2, 2, "$C$2"}, {2, 3, "$B$3"}, {3, 2, "$C$4"}, {4, 3, "$C$2"}, // inside: next, round
        {1, 4, "$C$2"},                                                 // above the block
        {3, 1, "$B$3"}, {3, 4, "$C$4"},                                 // left and right of a row
        {5, 1, "$C$2"}, {9, 9, "$C$2"},                                 // below: round at once
    };
    for (const auto& c : cases) {
        const Range r = block.Find(QStringLiteral("x"), b.ws.Cells(c.row, c.col), xl::Values,
                                   xl::Whole, xl::ByRows, xl::Next, 1);
        EXPECT_EQ(r.isNothing() ? QString() : r.Address(), QString::fromUtf8(c.found))
            << c.row << "," << c.col;
    }
    // FindNext from the last hit goes round the block and visits each hit once
    QStringList seen;
    Range at = block.Find(QStringLiteral("x"), {}, xl::Values, xl::Whole, xl::ByRows, xl::Next, 1);
    const QString first = at.Address();
    do {
        seen << at.Address();
        at = block.FindNext(at);
    } while (!at.isNothing() && at.Address() != first);
    EXPECT_EQ(seen, (QStringList{QStringLiteral("$C$2"), QStringLiteral("$B$3"),
                                 QStringLiteral("$C$4")}));
}

namespace {

// A sheet that uses every feature the program writes.
void fillFeatureSheet(Workbook& book, const QString& picture)
{
    Worksheet& ws = *book.sheet(1);
    ws.setName(QStringLiteral("Спецификация"));
    Worksheet* list = book.addSheet(nullptr, &ws, QStringLiteral("список"));
    list->Cells(12, 3).setValue(QStringLiteral("АБВГ.123456.001"));
    list->Cells().setNumberFormat(QStringLiteral("@"));
    ws.Cells(1, 1).setValue(QStringLiteral("01"));
    ws.Cells(1, 2).setValue(12.5);
    ws.Cells(1, 3).setValue(true);
    ws.Cells(2, 1).setFormulaR1C1(QStringLiteral("=список!R12C3"));
    ws.Cells(2, 2).setFormula(QStringLiteral("=B1*2"));
    ws.Cells(3, 1).setValue(QStringLiteral("строка\nвторая\r\nтретья  "));
    ws.Cells(4, 1).setValue(QStringLiteral("Rich текст"));
    ws.Cells(4, 1).Characters(1, 4).Font().setBold(true);
    ws.Cells(4, 1).Characters(6, 5).Font().setSubscript(true);
    Range hdr = ws.range(QStringLiteral("A6:C7"));
    hdr.Merge();
    hdr.setValue(QStringLiteral("Заголовок"));
    hdr.Font().setName(QStringLiteral("ISOCPEUR"));
    hdr.Font().setSize(14);
    hdr.Font().setItalic(true);
    hdr.Font().setUnderline(xl::UnderlineSingle);
    hdr.Font().setColorIndex(3);
    hdr.setHorizontalAlignment(xl::Center);
    hdr.setVerticalAlignment(xl::Center);
    hdr.setWrapText(true);
    hdr.Interior().setColorIndex(36);
    hdr.Borders().setLineStyle(xl::Continuous);
    hdr.Borders(xl::EdgeBottom).setWeight(xl::Thick);
    hdr.Borders(xl::EdgeLeft).setColorIndex(5);
    ws.range(QStringLiteral("E6:E7")).Borders(xl::EdgeBottom).setWeight(xl::Thick);
    ws.Cells(8, 1).setOrientation(90);
    ws.Cells(8, 2).setOrientation(-90);
    ws.Cells(8, 3).setShrinkToFit(true);
    ws.Cells(8, 3).Font().setSuperscript(true);
    ws.Cells(8, 4).setHorizontalAlignment(xl::Left);
    ws.Cells(8, 4).setIndentLevel(1);
    ws.Cells(9, 1).setValue(45292);
    ws.Cells(9, 1).setNumberFormat(QStringLiteral("dd.mm.yy"));
    ws.Cells(9, 2).setValue(1.25);
    ws.Cells(9, 2).setNumberFormat(QStringLiteral("0.0"));
    // part of a text in a theme colour, fills with an automatic and a palette pattern colour
    ws.Cells(20, 1).setValue(QStringLiteral("АБВГ.001-02"));
    ws.Cells(20, 1).Characters(1, 8).Font().setThemeColor(xl::ThemeColorDark1);
    ws.Cells(20, 2).Interior().setPattern(xl::Solid);
    ws.Cells(20, 2).Interior().setColor(65535);
    ws.Cells(20, 3).Interior().setColorIndex(36);
    ws.Cells(20, 3).Interior().setPatternColorIndex(3);
    // the last sort of a block: descending, letter case deciding
    const char* keys[] = {"b", "B", "a"};
    for (int i = 0; i < 3; ++i) {
        ws.Cells(21 + i, 6).setValue(QString::fromLatin1(keys[i]));
        ws.Cells(21 + i, 7).setValue(i);
    }
    Range::SortOptions desc;
    desc.order = xl::Descending;
    desc.matchCase = true;
    ws.range(QStringLiteral("F21:G23")).Sort(ws.Cells(21, 6), desc);
    ws.range(QStringLiteral("A10:C12")).Borders(xl::InsideHorizontal).setLineStyle(xl::DashDot);
    ws.range(QStringLiteral("A10:C12")).Borders(xl::InsideVertical).setLineStyle(xl::Continuous);
    ws.Columns(1).setColumnWidth(20.5);
    ws.Columns(4, 6).setColumnWidth(3);
    ws.Rows(6).setRowHeight(31.5);
    ws.addHyperlink(ws.Cells(11, 5), QString(), QStringLiteral("'список'!A1"), QString(),
                    QStringLiteral("список"));
    ws.addHyperlink(ws.Cells(12, 5), QStringLiteral("https://example.org/"), QString(),
                    QStringLiteral("подсказка"), QStringLiteral("сайт"));
    if (!picture.isEmpty()) ws.addPicture(picture, 100, 40, 50, 20);
    PageSetup& ps = ws.pageSetup();
    ps.printArea = QStringLiteral("$A$1:$X$74");
    ps.leftMargin = 56.7;
    ps.rightMargin = 14.2;
    ps.topMargin = 14.2;
    ps.bottomMargin = 14.2;
    ps.centerHorizontally = true;
    ps.centerVertically = true;
    ps.orientation = xl::Landscape;
    ps.paperSize = xl::PaperA3;
    ps.printQuality = 300;
    ps.zoom = 97;
    ws.hPageBreaks() = {38, 73};
    ws.vPageBreaks() = {25};
    SheetView& v = ws.view();
    v.splitRow = 1;
    v.freezePanes = true;
    v.zoom = 85;
    v.displayZeros = false;
    v.displayGridlines = false;
    v.view = xl::PageBreakPreview;
    v.scrollRow = 3;
    v.scrollColumn = 2;
    ws.range(QStringLiteral("B4:C5")).Select();
    ws.Activate();
}

QString writePicture(const QString& dir)
{
    QImage img(20, 10, QImage::Format_RGB32);
    img.fill(Qt::red);
    const QString path = dir + QStringLiteral("/logo.png");
    img.save(path);
    return path;
}

void expectSameSheets(const Workbook& a, const Workbook& b)
{
    ASSERT_EQ(a.Count(), b.Count());
    for (int i = 1; i <= a.Count(); ++i) {
        const Worksheet& x = *a.sheet(i);
        const Worksheet& y = *b.sheet(i);
        EXPECT_EQ(x.Name(), y.Name());
        ASSERT_EQ(x.cells().size(), y.cells().size()) << x.Name().toStdString();
        for (const auto& [k, cell] : x.cells()) {
            const Cell* other = y.cellAt(Worksheet::keyRow(k), Worksheet::keyCol(k));
            ASSERT_TRUE(other);
            const QString at = cellAddress(Worksheet::keyRow(k), Worksheet::keyCol(k));
            EXPECT_EQ(cell.formula, other->formula) << at.toStdString();
            if (cell.formula.isEmpty()) {
                EXPECT_EQ(cell.value, other->value) << at.toStdString();
            }
            EXPECT_EQ(cell.runs, other->runs) << at.toStdString();
            EXPECT_EQ(a.styles().at(cell.style), b.styles().at(other->style)) << at.toStdString();
            EXPECT_EQ(x.textAt(Worksheet::keyRow(k), Worksheet::keyCol(k)),
                      y.textAt(Worksheet::keyRow(k), Worksheet::keyCol(k)));
        }
        EXPECT_EQ(x.merges(), y.merges());
        EXPECT_EQ(x.hyperlinks(), y.hyperlinks());
        ASSERT_EQ(x.pictures().size(), y.pictures().size());
        for (size_t p = 0; p < x.pictures().size(); ++p) {
            EXPECT_EQ(x.pictures()[p].name, y.pictures()[p].name);
            EXPECT_EQ(x.pictures()[p].data, y.pictures()[p].data);
            EXPECT_EQ(x.pictures()[p].row, y.pictures()[p].row);
            EXPECT_EQ(x.pictures()[p].col, y.pictures()[p].col);
            EXPECT_NEAR(x.pictures()[p].width, y.pictures()[p].width, 0.01);
            EXPECT_NEAR(x.pictures()[p].offsetX, y.pictures()[p].offsetX, 0.01);
        }
        EXPECT_EQ(x.pageSetup().printArea, y.pageSetup().printArea);
        EXPECT_NEAR(x.pageSetup().leftMargin, y.pageSetup().leftMargin, 1e-9);
        EXPECT_EQ(x.pageSetup().orientation, y.pageSetup().orientation);
        EXPECT_EQ(x.pageSetup().paperSize, y.pageSetup().paperSize);
        EXPECT_EQ(x.pageSetup().zoom, y.pageSetup().zoom);
        EXPECT_EQ(x.pageSetup().printQuality, y.pageSetup().printQuality);
        EXPECT_EQ(x.pageSetup().centerHorizontally, y.pageSetup().centerHorizontally);
        EXPECT_EQ(x.hPageBreaks(), y.hPageBreaks());
        EXPECT_EQ(x.vPageBreaks(), y.vPageBreaks());
        EXPECT_EQ(x.view(), y.view());
        EXPECT_EQ(x.sortState(), y.sortState());
        EXPECT_EQ(x.rowInfo(), y.rowInfo());
        EXPECT_EQ(x.columnInfo(), y.columnInfo());
    }
    EXPECT_EQ(a.ActiveSheet()->Index(), b.ActiveSheet()->Index());
}

} // namespace

TEST(Xlsx, WhatIsSavedIsReadBackIdentically)
{
    QTemporaryDir dir;
    Application app;
    Workbook* book = app.addWorkbook();
    fillFeatureSheet(*book, writePicture(dir.path()));
    const QString path = dir.path() + QStringLiteral("/книга.xls");
    book->SaveAs(path);
    EXPECT_EQ(book->Name(), QStringLiteral("книга.xlsx")); // the legacy name maps to Open XML
    ASSERT_TRUE(QFile::exists(path + QLatin1Char('x')));
    Application app2;
    Workbook* back = app2.open(path);
    expectSameSheets(*book, *back);
    EXPECT_EQ(back->sheet(1)->Cells(2, 1).Text(), QStringLiteral("АБВГ.123456.001"));
    // and a second save of what was read gives the same again
    back->SaveAs(dir.path() + QStringLiteral("/again.xlsx"));
    Application app3;
    expectSameSheets(*book, *app3.open(dir.path() + QStringLiteral("/again.xlsx")));
}

namespace {

// The entries of a package in their order, each with its uncompressed bytes; their names
// stay valid while the archive is open.
std::vector<std::pair<zip_stat_t, QByteArray>> packageEntries(zip_t* za)
{
    std::vector<std::pair<zip_stat_t, QByteArray>> entries;
    for (zip_int64_t i = 0; i < zip_get_num_entries(za, 0); ++i) {
        zip_stat_t st;
        zip_file_t* f = zip_stat_index(za, i, 0, &st) == 0 ? zip_fopen_index(za, i, 0) : nullptr;
        if (!f) continue;
        QByteArray data(static_cast<qsizetype>(st.size), '\0');
        zip_fread(f, data.data(), st.size);
        zip_fclose(f);
        entries.emplace_back(st, data);
    }
    return entries;
}

// The parts of a package by name, uncompressed.
std::map<QString, QByteArray> packageParts(const QString& file)
{
    std::map<QString, QByteArray> parts;
    int error = 0;
    zip_t* za = zip_open(QFile::encodeName(file).constData(), ZIP_RDONLY, &error);
    if (!za) return parts;
    for (const auto& [st, data] : packageEntries(za))
        parts[QString::fromUtf8(st.name)] = data;
    zip_close(za);
    return parts;
}

} // namespace

// A copy that shows the sheets as the workbook now shows them holds what a save of it would
// hold, part for part, and the saved file stays as it was.
TEST(Xlsx, ACopyShowingOtherSheetsHoldsWhatASaveWould)
{
    QTemporaryDir dir;
    Application app;
    Workbook* book = app.addWorkbook();
    fillFeatureSheet(*book, writePicture(dir.path()));
    const QString saved = dir.filePath(QStringLiteral("книга.xlsx"));
    book->SaveAs(saved);
    const QByteArray before = testing_support::readFile(saved);
    book->sheet(QStringLiteral("список"))->setVisible(false);
    copyXlsxShowingSheets(*book, saved, dir.filePath(QStringLiteral("copy.xlsx")));
    saveXlsx(*book, dir.filePath(QStringLiteral("whole.xlsx")));
    const auto copy = packageParts(dir.filePath(QStringLiteral("copy.xlsx")));
    ASSERT_FALSE(copy.empty());
    EXPECT_EQ(copy, packageParts(dir.filePath(QStringLiteral("whole.xlsx"))));
    EXPECT_EQ(testing_support::readFile(saved), before);
    Application back;
    Workbook* read = back.open(dir.filePath(QStringLiteral("copy.xlsx")));
    EXPECT_FALSE(read->sheet(QStringLiteral("список"))->Visible());
    EXPECT_TRUE(read->sheet(1)->Visible());
    // a file that is no package gives the error naming the copy
    testing_support::writeFile(dir.filePath(QStringLiteral("broken.xlsx")), "no zip");
    try {
        copyXlsxShowingSheets(*book, dir.filePath(QStringLiteral("broken.xlsx")),
                              dir.filePath(QStringLiteral("copy2.xlsx")));
        ADD_FAILURE() << "no error";
    } catch (const rt::Error& e) {
        EXPECT_TRUE(e.description().contains(QStringLiteral("copy2.xlsx")))
            << e.description().toStdString();
    }
}

namespace {

// The copy as it was first made: the saved file copied, then the archive opened in its own file
// and its workbook part replaced there.
void copyRewrittenInItsFile(const Workbook& wbk, const QString& savedFile, const QString& copy)
{
    // (the workbook part as a save writes it)
    const QString whole = copy + QStringLiteral(".whole.xlsx");
    saveXlsx(wbk, whole);
    const QByteArray xml = packageParts(whole).at(QStringLiteral("xl/workbook.xml"));
    QFile::remove(copy);
    ASSERT_TRUE(QFile::copy(savedFile, copy));
    int error = 0;
    zip_t* za = zip_open(QFile::encodeName(copy).constData(), 0, &error);
    ASSERT_NE(za, nullptr);
    const zip_int64_t idx = zip_name_locate(za, "xl/workbook.xml", 0);
    ASSERT_GE(idx, 0);
    zip_source_t* s =
        zip_source_buffer(za, xml.constData(), static_cast<zip_uint64_t>(xml.size()), 0);
    ASSERT_GE(zip_file_replace(za, static_cast<zip_uint64_t>(idx), s, ZIP_FL_ENC_UTF_8), 0);
    ASSERT_GE(zip_set_file_compression(za, static_cast<zip_uint64_t>(idx), ZIP_CM_DEFLATE, 1), 0);
    ASSERT_GE(zip_close(za), 0);
}

} // namespace

// The copy made in memory is byte for byte the file the archive rewritten in its own file gives,
// for a workbook with a picture and for one sheet alone, whichever sheets are shown; the saved
// file stays as it was.
TEST(Xlsx, ACopyShowingOtherSheetsIsTheFileTheArchiveRewrittenInItsFileGives)
{
    QTemporaryDir dir;
    struct Case {
        const char* name;
        std::function<void(Workbook&)> fill;
        std::function<void(Workbook&)> show;
    };
    const QString picture = writePicture(dir.path());
    const std::vector<Case> cases = {
        {"features, list hidden", [&](Workbook& b) { fillFeatureSheet(b, picture); },
         [](Workbook& b) { b.sheet(QStringLiteral("список"))->setVisible(false); }},
        {"features, all shown", [&](Workbook& b) { fillFeatureSheet(b, picture); },
         [](Workbook&) {}},
        {"one sheet", [](Workbook& b) { b.sheet(1)->Cells(2, 3).setValue(QStringLiteral("x")); },
         [](Workbook& b) { b.sheet(1)->setVisible(true); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Application app;
        Workbook* book = app.addWorkbook();
        c.fill(*book);
        const QString saved = dir.filePath(QStringLiteral("книга.xlsx"));
        book->SaveAs(saved);
        const QByteArray before = testing_support::readFile(saved);
        c.show(*book);
        // the replaced part carries the time it was made, in steps of two seconds: both copies
        // are made within one step, told by the clock the archive takes its times from (time(),
        // which may still give the last second a moment after the precise clock has gone on)
        QByteArray made, rewritten;
        for (int tries = 0; tries < 5; ++tries) {
            const std::time_t step = std::time(nullptr) / 2;
            copyXlsxShowingSheets(*book, saved, dir.filePath(QStringLiteral("copy.xlsx")));
            ASSERT_NO_FATAL_FAILURE(
                copyRewrittenInItsFile(*book, saved, dir.filePath(QStringLiteral("old.xlsx"))));
            if (std::time(nullptr) / 2 != step) continue;
            made = testing_support::readFile(dir.filePath(QStringLiteral("copy.xlsx")));
            rewritten = testing_support::readFile(dir.filePath(QStringLiteral("old.xlsx")));
            break;
        }
        ASSERT_FALSE(made.isEmpty());
        EXPECT_EQ(made, rewritten);
        EXPECT_EQ(testing_support::readFile(saved), before);
    }
}

namespace {

// The archive libzip writes of the entries of a package (names, bytes and times, in their
// order), each deflated at level 1, as the package was written before it deflated its parts
// itself; empty when the package cannot be read.
QByteArray libzipArchiveOf(const QString& file)
{
    int error = 0;
    zip_t* in = zip_open(QFile::encodeName(file).constData(), ZIP_RDONLY, &error);
    if (!in) return {};
    const std::vector<std::pair<zip_stat_t, QByteArray>> entries = packageEntries(in);
    zip_error_t err;
    zip_error_init(&err);
    zip_source_t* src = zip_source_buffer_create(nullptr, 0, 0, &err);
    zip_source_keep(src);
    zip_t* out = zip_open_from_source(src, ZIP_TRUNCATE, &err);
    for (const auto& [st, data] : entries) {
        zip_source_t* s =
            zip_source_buffer(out, data.constData(), static_cast<zip_uint64_t>(data.size()), 0);
        const zip_int64_t idx = zip_file_add(out, st.name, s, ZIP_FL_ENC_UTF_8);
        zip_set_file_compression(out, static_cast<zip_uint64_t>(idx), ZIP_CM_DEFLATE, 1);
        zip_file_set_mtime(out, static_cast<zip_uint64_t>(idx), st.mtime, 0);
    }
    zip_close(out);
    zip_close(in);
    QByteArray bytes;
    zip_source_open(src);
    zip_source_seek(src, 0, SEEK_END);
    bytes.resize(static_cast<qsizetype>(zip_source_tell(src)));
    zip_source_seek(src, 0, SEEK_SET);
    zip_source_read(src, bytes.data(), static_cast<zip_uint64_t>(bytes.size()));
    zip_source_close(src);
    zip_source_free(src);
    return bytes;
}

// The package `from` written again to `to` with `find` in its parts replaced by `replace` of
// the same length, every part stored uncompressed and dated 1 January 2024: a file of the same
// size, whatever the text, whose entries carry the same times.
void writeStoredPackage(const QString& from, const QString& to, const QByteArray& find,
                        const QByteArray& replace)
{
    ASSERT_EQ(find.size(), replace.size());
    const std::map<QString, QByteArray> parts = packageParts(from);
    ASSERT_FALSE(parts.empty());
    int error = 0;
    zip_t* za = zip_open(QFile::encodeName(to).constData(), ZIP_CREATE | ZIP_TRUNCATE, &error);
    ASSERT_NE(za, nullptr);
    std::vector<QByteArray> kept; // the buffers live until the archive is closed
    for (const auto& [name, data] : parts) {
        kept.push_back(QByteArray(data).replace(find, replace));
        zip_source_t* src =
            zip_source_buffer(za, kept.back().constData(), zip_uint64_t(kept.back().size()), 0);
        const zip_int64_t i = zip_file_add(za, name.toUtf8().constData(), src, ZIP_FL_OVERWRITE);
        ASSERT_GE(i, 0);
        zip_set_file_compression(za, zip_uint64_t(i), ZIP_CM_STORE, 0);
        zip_file_set_dostime(za, zip_uint64_t(i), 0, (44 << 9) | (1 << 5) | 1, 0);
    }
    ASSERT_EQ(zip_close(za), 0);
}

} // namespace

// The package holds, byte for byte, the archive libzip writes of the same parts: the parts
// deflated as it deflates them (a large sheet in the pieces it is made in, on a thread of its
// own), the headers as it writes them.
TEST(Xlsx, ThePackageIsTheArchiveLibzipWritesOfItsParts)
{
    QTemporaryDir dir;
    const QString picture = writePicture(dir.path());
    const std::vector<std::pair<const char*, std::function<void(Workbook&)>>> cases = {
        {"empty", [](Workbook&) {}},
        {"features and a picture", [&](Workbook& b) { fillFeatureSheet(b, picture); }},
        {"sheets made in many pieces",
         [](Workbook& b) {
             Worksheet& big = *b.sheet(1);
             for (int r = 1; r <= 4000; ++r) {
                 big.Cells(r, 1).setValue(QStringLiteral("обозначение %1").arg(r * 7919 % 10007));
                 big.Cells(r, 2).setValue(r * 0.37);
                 big.Cells(r, 3).setValue(r % 13);
                 big.Cells(r, 4).setFormulaR1C1(QStringLiteral("=RC[-2]*2"));
             }
             big.range(big.Cells(1, 1), big.Cells(4000, 4)).Borders().setLineStyle(xl::Continuous);
             Worksheet& second = *b.addSheet(&big, nullptr, QStringLiteral("второй"));
             for (int r = 1; r <= 3000; ++r)
                 second.Cells(r, 2).setValue(QStringLiteral("%1 & <%2>").arg(r).arg(r * r));
         }},
    };
    for (const auto& [name, fill] : cases) {
        SCOPED_TRACE(name);
        Application app;
        Workbook* book = app.addWorkbook();
        fill(*book);
        const QString path = dir.filePath(QStringLiteral("книга.xlsx"));
        book->SaveAs(path);
        const QByteArray ours = testing_support::readFile(path);
        ASSERT_FALSE(ours.isEmpty());
        EXPECT_EQ(ours, libzipArchiveOf(path));
    }
}

// Each file read gives its own styles, though files read before it had the same cells and
// other styles, or other cells and the same styles; a file rewritten with other styles only is
// read again while reads are kept.
TEST(Xlsx, EachFileReadHasItsOwnStyles)
{
    QTemporaryDir dir;
    const auto saved = [&](const QString& name, double size, bool bold, const QString& text) {
        Application app;
        Workbook* book = app.addWorkbook();
        Worksheet& ws = *book->sheet(1);
        ws.Cells(1, 1).setValue(text);
        ws.Cells(1, 1).Font().setSize(size);
        ws.Cells(1, 1).Font().setBold(bold);
        ws.Cells(2, 2).Font().setSize(size + 1);
        const QString path = dir.filePath(name);
        book->SaveAs(path);
        return path;
    };
    const QString plain = saved(QStringLiteral("простая.xlsx"), 12, false, QStringLiteral("А"));
    const QString bold = saved(QStringLiteral("жирная.xlsx"), 14, true, QStringLiteral("А"));
    const QString other = saved(QStringLiteral("другая.xlsx"), 12, false, QStringLiteral("Б"));
    struct Read {
        QString file;
        double size;
        bool bold;
        QString text;
    };
    const std::vector<Read> reads = {
        {plain, 12, false, QStringLiteral("А")}, {bold, 14, true, QStringLiteral("А")},
        {other, 12, false, QStringLiteral("Б")}, {plain, 12, false, QStringLiteral("А")},
        {bold, 14, true, QStringLiteral("А")},
    };
    for (const bool keptReads : {false, true}) {
        std::optional<KeptReads> kept;
        if (keptReads) kept.emplace();
        for (const Read& r : reads) {
            SCOPED_TRACE(QFileInfo(r.file).fileName().toStdString());
            Application app;
            Worksheet& ws = *app.open(r.file)->sheet(1);
            EXPECT_EQ(ws.Cells(1, 1).Text(), r.text);
            EXPECT_DOUBLE_EQ(ws.Cells(1, 1).Font().Size(), r.size);
            EXPECT_EQ(ws.Cells(1, 1).Font().Bold(), r.bold);
            EXPECT_DOUBLE_EQ(ws.Cells(2, 2).Font().Size(), r.size + 1);
        }
    }
    // The plain file rewritten with the bold one's bytes, read again while reads are kept.
    const KeptReads kept;
    {
        Application app;
        EXPECT_FALSE(app.open(plain)->sheet(1)->Cells(1, 1).Font().Bold());
    }
    ASSERT_TRUE(QFile::remove(plain));
    ASSERT_TRUE(QFile::copy(bold, plain));
    Application app;
    EXPECT_TRUE(app.open(plain)->sheet(1)->Cells(1, 1).Font().Bold());
}

// A workbook opened again while reads are kept is the file as it is now. A file rewritten with
// other cells is read again though it has the same size and time; a file rewritten with the same
// parts gives the same workbook; and each workbook opened is its own, whatever was done to one
// opened before.
TEST(Xlsx, AWorkbookOpenedAgainIsTheFileAsItIsNow)
{
    const KeptReads kept;
    QTemporaryDir dir;
    const QString picture = writePicture(dir.path());
    Application app;
    Workbook* book = app.addWorkbook();
    fillFeatureSheet(*book, picture);
    book->sheet(1)->Cells(40, 2).setValue(QStringLiteral("ЯЧЕЙКА-001"));
    const QString saved = dir.filePath(QStringLiteral("исходная.xlsx"));
    book->SaveAs(saved);
    const QString file = dir.filePath(QStringLiteral("книга.xlsx"));
    const auto cell = [](Workbook* b) { return b->sheet(1)->Cells(40, 2).Text(); };
    const auto rewrite = [&](const char* text, const QDateTime& time) {
        ASSERT_NO_FATAL_FAILURE(writeStoredPackage(saved, file, "ЯЧЕЙКА-001", QByteArray(text)));
        QFile f(file);
        ASSERT_TRUE(f.open(QIODevice::ReadWrite));
        ASSERT_TRUE(f.setFileTime(time, QFileDevice::FileModificationTime));
    };
    const QDateTime time = QDateTime::currentDateTime().addSecs(-60);
    ASSERT_NO_FATAL_FAILURE(rewrite("ЯЧЕЙКА-001", time));
    const qint64 size = QFileInfo(file).size();

    struct Step {
        const char* name;
        const char* text; // what the file is rewritten with, nothing for left as it is
        QString shown;    // what the workbook opened then shows
    };
    const std::vector<Step> steps = {
        {"first read", nullptr, QStringLiteral("ЯЧЕЙКА-001")},
        {"unchanged", nullptr, QStringLiteral("ЯЧЕЙКА-001")},
        {"other text, same size and time", "ЯЧЕЙКА-002", QStringLiteral("ЯЧЕЙКА-002")},
        {"back to the first text", "ЯЧЕЙКА-001", QStringLiteral("ЯЧЕЙКА-001")},
        {"the same again", "ЯЧЕЙКА-001", QStringLiteral("ЯЧЕЙКА-001")},
    };
    std::optional<double> fileHeight;    // of row 40, as the file gives it
    std::unique_ptr<Application> before; // the reader of the step before, its changes made
    for (const Step& step : steps) {
        SCOPED_TRACE(step.name);
        if (step.text) {
            ASSERT_NO_FATAL_FAILURE(rewrite(step.text, time));
        }
        ASSERT_EQ(QFileInfo(file).size(), size);
        ASSERT_EQ(QFileInfo(file).lastModified(), time);
        auto reader = std::make_unique<Application>();
        Workbook* back = reader->open(file);
        EXPECT_EQ(cell(back), step.shown);
        EXPECT_EQ(back->application(), reader.get());
        EXPECT_EQ(back->FullName(), QFileInfo(file).absoluteFilePath());
        EXPECT_TRUE(back->Saved());
        for (const auto& ws : back->sheets())
            EXPECT_EQ(ws->Parent(), back);
        if (step.shown == QStringLiteral("ЯЧЕЙКА-001")) expectSameSheets(*book, *back);
        if (!fileHeight) fileHeight = back->sheet(1)->rowHeight(40);
        EXPECT_EQ(back->sheet(1)->rowHeight(40), *fileHeight);
        // what is done to the workbook opened is not what the next one opens, and what is done
        // to that one is not what the one before shows
        back->sheet(1)->Cells(40, 2).setValue(QStringLiteral("изменено"));
        back->sheet(1)->Cells(41, 2).setValue(QStringLiteral("добавлено"));
        back->sheet(1)->rowInfo()[40].size = *fileHeight + 7;
        back->removeSheet(back->sheet(back->Count()));
        if (before) {
            Workbook* earlier = before->workbooks().front().get();
            EXPECT_EQ(cell(earlier), QStringLiteral("изменено"));
            EXPECT_EQ(earlier->sheet(1)->rowHeight(40), *fileHeight + 7);
            EXPECT_EQ(earlier->Count(), back->Count());
        }
        before = std::move(reader);
    }
}

// A sheet whose window hides zeros is written with formats that show nothing for zero, so
// that a printer or another program shows no "0" and no "30.12.99" where the window shows
// none; read back, the cells have the formats they had, also where another sheet shares them.
TEST(Xlsx, ASheetThatHidesZerosIsWrittenWithFormatsThatHideThem)
{
    struct Case {
        const char* format;
        const char* written; // "": the format is written as it is
    };
    for (const Case& c :
         {Case{"General", "General;-General;"}, Case{"dd.mm.yy", "dd.mm.yy;-dd.mm.yy;"},
          Case{"0.00", "0.00;-0.00;"}, Case{"@", ""}, Case{"0;-0;\"нуль\"", ""},
          Case{"0;[Red]-0", ""}, Case{"\"a;b\"0", "\"a;b\"0;-\"a;b\"0;"}}) {
        const QString f = QString::fromUtf8(c.format);
        EXPECT_EQ(zeroHiddenFormat(f), QString::fromUtf8(c.written)) << c.format;
        if (*c.written) EXPECT_EQ(formatOfZeroHidden(QString::fromUtf8(c.written)), f);
    }
    EXPECT_TRUE(formatOfZeroHidden(QStringLiteral("0;-00;")).isEmpty());

    QTemporaryDir dir;
    Application app;
    Workbook* book = app.addWorkbook();
    Worksheet& hiding = *book->sheet(1);
    Worksheet& showing = *book->addSheet(nullptr, &hiding);
    hiding.view().displayZeros = false;
    for (Worksheet* ws : {&hiding, &showing}) {
        ws->Cells(1, 1).setValue(0.0);
        ws->Cells(2, 1).setValue(0.0);
        ws->Cells(2, 1).setNumberFormat(QStringLiteral("dd.mm.yy"));
        ws->Cells(3, 1).setValue(QStringLiteral("текст"));
    }
    const QString path = dir.path() + QStringLiteral("/нули.xlsx");
    book->SaveAs(path);
    Application back;
    Workbook* read = back.open(path);
    expectSameSheets(*book, *read);
    EXPECT_EQ(read->sheet(1)->Cells(2, 1).NumberFormat(), QStringLiteral("dd.mm.yy"));

    const QString python = testing_support::pythonWithOpenpyxl();
    if (python.isEmpty()) GTEST_SKIP() << "python3 with openpyxl is not installed";
    QProcess p;
    p.start(python, {QStringLiteral("-c"), QStringLiteral(R"PY(
import sys, openpyxl
wb = openpyxl.load_workbook(sys.argv[1])
for ws in wb.worksheets:
    print(ws.title, repr(ws["A1"].value), ws["A1"].number_format, ws["A2"].number_format,
          ws["A3"].number_format)
)PY"),
                     path});
    ASSERT_TRUE(p.waitForFinished(60000));
    const QStringList lines =
        QString::fromUtf8(p.readAllStandardOutput()).split(u'\n', Qt::SkipEmptyParts);
    ASSERT_EQ(lines.size(), 2) << p.readAllStandardError().toStdString();
    EXPECT_TRUE(
        lines.contains(hiding.Name() + QStringLiteral(" 0 General;-General; dd.mm.yy;-dd.mm.yy; "
                                                      "General;-General;")))
        << lines.join(u'|').toStdString();
    EXPECT_TRUE(lines.contains(showing.Name() + QStringLiteral(" 0 General dd.mm.yy General")))
        << lines.join(u'|').toStdString();
}

// A column narrower than the cell padding (5/7 of a character) could not be laid: a width below
// one character was written as its characters and the padding, so a page grid of 1-mm columns
// printed them 1.4 mm wide. Below one character a width is twelve pixels a character, padding
// included, as the application sizes it; it reads back as it was set, and on the screen it is
// as many pixels wide.
TEST(Xlsx, ColumnsNarrowerThanACharacterAreWrittenAsTheApplicationSizesThem)
{
    struct Case {
        double width;   // characters
        double written; // the package's width
        double points;  // on the screen
    };
    const Case cases[] = {{0.3, 0.3 * 12 / 7, 3},
                          {0.5, 6.0 / 7, 4.5},
                          {0.99, 0.99 * 12 / 7, 9},
                          {1, 12.0 / 7, 9},
                          {2.85, 2.85 + 5.0 / 7, 18.75}};
    QTemporaryDir dir;
    Application app;
    Workbook* book = app.addWorkbook();
    Worksheet& ws = *book->sheet(1);
    for (int i = 0; i < int(std::size(cases)); ++i) {
        ws.Columns(i + 1).setColumnWidth(cases[i].width);
        EXPECT_DOUBLE_EQ(columnWidthToPoints(cases[i].width), cases[i].points) << cases[i].width;
    }
    const QString path = dir.path() + QStringLiteral("/narrow.xlsx");
    book->SaveAs(path);
    Application back;
    Workbook* read = back.open(path);
    for (int i = 0; i < int(std::size(cases)); ++i)
        EXPECT_DOUBLE_EQ(read->sheet(1)->columnWidth(i + 1), cases[i].width) << cases[i].width;

    const QString python = testing_support::pythonWithOpenpyxl();
    if (python.isEmpty()) GTEST_SKIP() << "python3 with openpyxl is not installed";
    QProcess p;
    p.start(python, {QStringLiteral("-c"), QStringLiteral(R"PY(
import sys, openpyxl
ws = openpyxl.load_workbook(sys.argv[1]).worksheets[0]
print(" ".join("%.4f" % ws.column_dimensions[c].width for c in "ABCDE"))
)PY"),
                     path});
    ASSERT_TRUE(p.waitForFinished(60000));
    QStringList want;
    for (const Case& c : cases)
        want << QString::number(c.written, 'f', 4);
    EXPECT_EQ(QString::fromUtf8(p.readAllStandardOutput()).trimmed(), want.join(u' '))
        << p.readAllStandardError().toStdString();
}

TEST(Xlsx, ReadsWhatAnotherProgramWrote)
{
    // inline strings, shared formulas, a theme colour and cells without addresses
    Application app;
    Workbook* book = app.open(QStringLiteral(VELTO_FIXTURES "/workbook/foreign.xlsx"));
    Worksheet& ws = *book->sheet(QStringLiteral("Data"));
    EXPECT_EQ(ws.Cells(1, 1).Text(), QStringLiteral("inline"));
    EXPECT_EQ(ws.Cells(1, 2).Text(), QStringLiteral("2"));
    EXPECT_EQ(ws.Cells(2, 1).Value().toDouble(), 5);
    EXPECT_EQ(ws.Cells(2, 2).Formula(), QStringLiteral("=A2*2"));
    EXPECT_EQ(ws.Cells(2, 2).Text(), QStringLiteral("10"));
    EXPECT_EQ(ws.Cells(3, 2).Formula(), QStringLiteral("=A3*2"));
    EXPECT_EQ(ws.Cells(2, 3).Text(), QStringLiteral("next"));
    EXPECT_TRUE(ws.Cells(1, 1).Font().Bold());
}

// LibreOffice Calc gives every row it writes its height, marked as not set by hand where it is
// the sheet's default one, and gives the default height without marking it either.
TEST(Xlsx, ReadsWhatLibreOfficeWrote)
{
    Application app;
    Workbook* book = app.open(QStringLiteral(VELTO_FIXTURES "/workbook/libreoffice.xlsx"));
    Worksheet& ws = *book->sheet(QStringLiteral("Лист1"));
    EXPECT_DOUBLE_EQ(ws.rowHeight(1), 43);
    EXPECT_DOUBLE_EQ(ws.rowHeight(2), 26);
    EXPECT_DOUBLE_EQ(ws.rowHeight(3), 12.75);
    EXPECT_DOUBLE_EQ(ws.rowHeight(1000), 26);
    EXPECT_DOUBLE_EQ(book->sheet(QStringLiteral("список"))->rowHeight(1000), kStandardRowHeight);
    EXPECT_DOUBLE_EQ(ws.columnWidth(1), 3);
    EXPECT_DOUBLE_EQ(ws.columnWidth(2), 30);
    EXPECT_EQ(ws.Cells(1, 1).Text(), QStringLiteral("Общее\nкол."));
    EXPECT_TRUE(ws.Cells(1, 1).WrapText());
    EXPECT_EQ(ws.Cells(1, 1).Orientation(), 90);
    EXPECT_DOUBLE_EQ(ws.Cells(1, 1).Font().Size(), 12);
    ASSERT_EQ(ws.merges().size(), 1u);
    EXPECT_EQ(ws.merges()[0], parseAddress(QStringLiteral("B1:C1")));
    EXPECT_EQ(ws.Cells(2, 2).Formula(), QStringLiteral("=список!C2&\" СБ\""));
    EXPECT_EQ(ws.Cells(2, 2).Text(), QStringLiteral("АБВГ.123456.001 СБ"));
    const Cell* rich = ws.cellAt(4, 2);
    ASSERT_TRUE(rich);
    ASSERT_FALSE(rich->runs.empty());
    EXPECT_TRUE(rich->runs[0].font.bold);
    EXPECT_EQ(rich->runs[0].length, 3);
    EXPECT_EQ(ws.range(QStringLiteral("B5")).Borders(xl::EdgeTop).LineStyle(), xl::Continuous);
}

TEST(Xlsx, BrokenFilesGiveAnErrorNamingTheFile)
{
    QTemporaryDir dir;
    Application app;
    Workbook* book = app.addWorkbook();
    book->sheet(1)->Cells(1, 1).setValue(QStringLiteral("x"));
    const QString good = dir.path() + QStringLiteral("/good.xlsx");
    book->SaveAs(good);
    QFile g(good);
    ASSERT_TRUE(g.open(QIODevice::ReadOnly));
    const QByteArray bytes = g.readAll();

    const QString notZip = dir.path() + QStringLiteral("/text.xlsx");
    const QString truncated = dir.path() + QStringLiteral("/cut.xlsx");
    const QString missing = VELTO_FIXTURES "/workbook/no-workbook-part.xlsx";
    for (const auto& [path, content] : {std::pair{notZip, QByteArray("just text")},
                                        std::pair{truncated, bytes.left(bytes.size() / 2)}}) {
        QFile f(path);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(content);
    }
    for (const QString& path :
         {notZip, truncated, missing, dir.path() + QStringLiteral("/none.xlsx")}) {
        try {
            Application other;
            other.open(path);
            ADD_FAILURE() << "opened " << path.toStdString();
        } catch (const rt::Error& e) {
            EXPECT_TRUE(e.description().contains(QFileInfo(path).fileName()))
                << e.description().toStdString();
        }
    }
}

TEST(Xlsx, AFailedSaveLeavesTheOldFile)
{
    QTemporaryDir dir;
    {
        QFile::setPermissions(dir.path(), QFile::ReadOwner | QFile::ExeOwner);
        QFile probe(dir.path() + QStringLiteral("/probe"));
        const bool writable = probe.open(QIODevice::WriteOnly);
        probe.close();
        probe.remove();
        QFile::setPermissions(dir.path(), QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
        if (writable) GTEST_SKIP() << "this user can write into a read-only folder";
    }
    Application app;
    Workbook* book = app.addWorkbook();
    book->sheet(1)->Cells(1, 1).setValue(QStringLiteral("old"));
    const QString path = dir.path() + QStringLiteral("/keep.xlsx");
    book->SaveAs(path);
    QFile::setPermissions(dir.path(), QFile::ReadOwner | QFile::ExeOwner);
    book->sheet(1)->Cells(1, 1).setValue(QStringLiteral("new"));
    EXPECT_THROW(book->Save(), rt::Error);
    QFile::setPermissions(dir.path(), QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    Application other;
    EXPECT_EQ(other.open(path)->sheet(1)->Cells(1, 1).Text(), QStringLiteral("old"));
}

TEST(Xlsx, AnIndependentReaderSeesWhatWeWrote)
{
    const QString python = testing_support::pythonWithOpenpyxl();
    if (python.isEmpty()) GTEST_SKIP() << "python3 with openpyxl is not installed";
    QTemporaryDir dir;
    Application app;
    Workbook* book = app.addWorkbook();
    fillFeatureSheet(*book, writePicture(dir.path()));
    const QString path = dir.path() + QStringLiteral("/check.xlsx");
    book->SaveAs(path);
    const QString script = QStringLiteral(R"PY(
import sys, openpyxl
wb = openpyxl.load_workbook(sys.argv[1])
ws = wb['Спецификация']
out = []
def put(k, v): out.append('%s=%r' % (k, v))
put('names', wb.sheetnames)
put('A1', ws['A1'].value); put('B1', ws['B1'].value); put('C1', ws['C1'].value)
put('A2', ws['A2'].value); put('B2', ws['B2'].value)
put('A3', ws['A3'].value.replace('_x000D_', '\r'))
put('merges', sorted(str(m) for m in ws.merged_cells.ranges))
c = ws['A6']
put('font', (c.font.name, c.font.sz, c.font.i, c.font.u, c.font.color.indexed if c.font.color is not None else None))
put('fill', (c.fill.fill_type, c.fill.fgColor.indexed))
put('align', (c.alignment.horizontal, c.alignment.vertical, c.alignment.wrap_text))
put('border6', (c.border.top.style, c.border.left.style, c.border.left.color.indexed))
put('border7', ws['E7'].border.bottom.style)
put('inside', (ws['A10'].border.bottom.style, ws['A10'].border.right.style))
put('rot', (ws['A8'].alignment.text_rotation, ws['B8'].alignment.text_rotation))
put('fmt', (ws['A9'].number_format, ws['B9'].number_format))
put('width', round(ws.column_dimensions['A'].width, 4)); put('height', ws.row_dimensions[6].height)
ps = ws.page_setup
put('page', (ps.orientation, int(ps.paperSize), int(ps.scale), ws.print_options.horizontalCentered))
put('margins', round(ws.page_margins.left * 72, 3))
put('area', ws.print_area)
put('rowbreaks', [b.id for b in ws.row_breaks.brk]); put('colbreaks', [b.id for b in ws.col_breaks.brk])
put('freeze', ws.freeze_panes)
put('link', (ws['E11'].hyperlink.location, ws['E12'].hyperlink.target))
import zipfile
z = zipfile.ZipFile(sys.argv[1])
put('fills', [(ws[a].fill.fill_type, ws[a].fill.bgColor.indexed) for a in ('B20', 'C20')])
sst = z.read('xl/sharedStrings.xml').decode()
put('runtheme', '<color theme="1"/>' in sst)
sheet = z.read('xl/worksheets/sheet1.xml').decode()
put('sort', sheet[sheet.find('<sortState'):sheet.find('</sortState>')])
put('images', (len([n for n in z.namelist() if n.startswith('xl/media/')]), 'Рисунок 1' in z.read('xl/drawings/drawing1.xml').decode()))
print('\n'.join(out))
)PY");
    QProcess py;
    py.start(python, {QStringLiteral("-c"), script, path});
    ASSERT_TRUE(py.waitForFinished(60000));
    const QString out = QString::fromUtf8(py.readAllStandardOutput());
    ASSERT_EQ(py.exitCode(), 0) << py.readAllStandardError().toStdString();
    const QStringList expected = {
        QStringLiteral("names=['Спецификация', 'список']"),
        QStringLiteral("A1='01'"),
        QStringLiteral("B1=12.5"),
        QStringLiteral("C1=True"),
        QStringLiteral("A2='=список!$C$12'"),
        QStringLiteral("B2='=B1*2'"),
        QStringLiteral("A3='строка\\nвторая\\r\\nтретья  '"),
        QStringLiteral("merges=['A6:C7']"),
        QStringLiteral("font=('ISOCPEUR', 14.0, True, 'single', 10)"),
        QStringLiteral("fill=('solid', 43)"),
        QStringLiteral("align=('center', 'center', True)"),
        QStringLiteral("border6=('thin', 'thin', 12)"),
        QStringLiteral("border7='thick'"),
        QStringLiteral("inside=('dashDot', 'thin')"),
        QStringLiteral("rot=(90, 180)"),
        // the sheet hides zeros: another reader is given formats that show nothing for zero
        QStringLiteral("fmt=('dd.mm.yy;-dd.mm.yy;', '0.0;-0.0;')"),
        // the package width counts the five pixels of padding: 20.5 + 5/7 characters
        QStringLiteral("width=21.2143"),
        QStringLiteral("height=31.5"),
        QStringLiteral("page=('landscape', 8, 97, True)"),
        QStringLiteral("margins=56.7"),
        QStringLiteral("area=['$A$1:$X$74']"),
        QStringLiteral("rowbreaks=[37, 72]"),
        QStringLiteral("colbreaks=[24]"),
        QStringLiteral("freeze='A2'"),
        QStringLiteral("link=(\"'список'!A1\", 'https://example.org/')"),
        QStringLiteral("images=(1, True)"),
        QStringLiteral("fills=[('solid', 64), ('solid', 10)]"),
        QStringLiteral("runtheme=True"),
        QStringLiteral("sort='<sortState ref=\"F21:G23\" caseSensitive=\"1\"><sortCondition "
                       "descending=\"1\" ref=\"F21:F23\"/>'"),
    };
    for (const QString& e : expected)
        EXPECT_TRUE(out.split(u'\n').contains(e)) << "missing " << e.toStdString() << "\nin\n"
                                                  << out.toStdString();
}
