// A row of a specification grid clicked: the record's execution tab, its list row, its common
// heading, the assembly drawing's row, the failures told with the click's name, and the right
// button on a continuation line.

#include "SpecWorld.h"

#include "cad/clsOccu.h"
#include "core/Executions.h"
#include "platform/widgets/GridView.h"
#include "platform/widgets/ListView.h"
#include "platform/widgets/MessageService.h"
#include "platform/widgets/PictureBox.h"
#include "platform/widgets/TabStrip.h"
#include "support/QtText.h"

#include <QCheckBox>
#include <QImage>
#include <QLineEdit>
#include <QMenu>
#include <QPlainTextEdit>
#include <gtest/gtest.h>
#include <ostream>

namespace {

using velto::ctx;

// The window shown, `tabs` executions with a tab each, the rows of table B and the grid's
// cells written by the test.
struct ClickWorld : SpecWorld {
    // Builds the whole state before the test writes any row: entry 0 of OccuArray, the shown
    // window, then one execution and one tab for each of `tabs`. Tests that need a second tab to
    // tell a move from no move pass a larger count.
    explicit ClickWorld(int tabs = 1)
    {
        // Entry 0 stands before the records: add() appends from index 1, and the drawing test sets
        // its DrawPath on entry 0. With this entry alone a click finds no records.
        ctx().OccuArray = {std::make_shared<clsOccu>()};
        ctx().settings->VariantSpec = u("1");
        open();
        velto::ExecutionsTable& e = velto::TheExecutions();
        e.resize(tabs);
        for (int i = 0; i < tabs; ++i) {
            e.at(velto::ExecNumber, i) =
                i == 0 ? u("00") : QStringLiteral("%1").arg(i, 2, 10, QLatin1Char('0'));
            e.at(velto::ExecBaseOboz, i) = u("АБВГ.300000.000");
            window->tsVars->addTabItem(e.at(velto::ExecNumber, i), u("headsbordis"));
        }
        // Tabs count from 1 while executions count from 0, so tab 1 is execution "00".
        window->tsVars->selectTab(1);
        // The preview is painted in memory whatever the path, so the file names given to the
        // records need not exist on disk.
        window->previewReader = [](const QString&) {
            QImage image(8, 8, QImage::Format_RGB32);
            image.fill(Qt::gray);
            return image;
        };
    }
    // Appends a record of execution "00", the first tab's number. The reference stays good while
    // OccuArray holds the record, because the array stores shared pointers and its growth does not
    // move the object.
    clsOccu& add(const char* line, const char* pozi)
    {
        auto o = std::make_shared<clsOccu>();
        o->Sect(u("3"));
        o->LineNew = u(line);
        o->Pieces = u("1");
        o->POZI = u(pozi);
        o->VarNumb = u("00");
        o->FileName = u("Вал.ipt");
        ctx().OccuArray.push_back(o);
        return *o;
    }
    // Call it after the add() calls, since the list is filled from the records present at that
    // moment. The selection is cleared last, so a row found selected later was selected by the
    // action under test.
    void list()
    {
        window->FillingOccu(QString(), 0);
        std::int32_t ticked = 0;
        window->RefreshCheckedItems(ticked);
        window->lvOccu->setSelectedItem(nullptr);
    }
    // A row of the table behind the grid and of the grid's cells: item, designation, name and
    // the quantity column.
    void row(velto::SpecTextTable& t, wid::GridView* grid, int r, const char* item,
             const char* oboz, const char* naim, int quantityColumn = -1)
    {
        // Only a table narrower than 16 columns is reset, to 18, which makes room for quantity
        // column 16. A table already wide enough is left alone, so rows written by earlier calls
        // survive.
        if (t.columns() < 16) t.reset(r + 1, 18);
        t.set(r, velto::SpecColItem, u(item));
        t.set(r, velto::SpecColOboz, u(oboz));
        t.set(r, velto::SpecColNaim, u(naim));
        // The quantity goes into the table only, not into a grid cell, so the tab a click chooses
        // has to come from the table.
        if (quantityColumn > 0) t.set(r, quantityColumn, u("1"));
        if (grid->grid()->rows() <= r) grid->grid()->setRows(r + 1);
        grid->grid()->setText(r, velto::SpecColItem, u(item));
        grid->grid()->setText(r, velto::SpecColOboz, u(oboz));
        grid->grid()->setText(r, velto::SpecColNaim, u(naim));
    }
    wid::GridView* b() const { return window->fgSpec[1]; }
};

} // namespace

TEST(SpecWindowGridClick, AFormBRowSelectsItsTabAndItsListRow)
{
    // Twelve tabs keep a wrong answer visible: column 5 is tab 1, but column 16 is tab 11 and not
    // the 12 that a plain offset from column 5 would give.
    ClickWorld w(12);
    frmSpec& f = *w.window;
    w.add("АБВГ.715001.001 Вал", "1");
    w.list();
    // The first filled quantity column 16 is the eleventh execution.
    w.row(f.arrSpB, w.b(), 6, "1", "АБВГ.715001.001", "Вал", 16);
    w.b()->clickCell(6, 4);
    EXPECT_TRUE(w.messages.messages().empty()) << w.messages.texts().join('|').toStdString();
    EXPECT_EQ(f.tsVars->selectedIndex(), 11);
    // The flag must be down again once the click is over.
    EXPECT_FALSE(f.mbGridClick);

    // Column 5 is the first execution; its list holds the record.
    f.arrSpB.set(6, 16, QString());
    f.arrSpB.set(6, 5, u("1"));
    // Row 6 is still current from the first click; going to row 5 makes the next click a change of
    // row again.
    w.b()->clickCell(5, 4);
    w.b()->clickCell(6, 4);
    EXPECT_EQ(f.tsVars->selectedIndex(), 1);
    ASSERT_TRUE(f.lvOccu->selectedItem());
    EXPECT_EQ(f.lvOccu->selectedItem()->subItem(2), u("АБВГ.715001.001 Вал"));
    EXPECT_TRUE(w.messages.messages().empty()) << w.messages.texts().join('|').toStdString();
}

TEST(SpecWindowGridClick, TheCurrentRowMovedByTheProgramShowsTheRecordUnlessTheGridIsFilled)
{
    ClickWorld w;
    frmSpec& f = *w.window;
    w.add("АБВГ.715001.001 Вал", "1");
    w.list();
    w.row(f.arrSpB, w.b(), 6, "1", "АБВГ.715001.001", "Вал", 5);
    // While this flag is up, a change of the current row must leave the list selection alone.
    f.mbFillSpec = true;
    w.b()->setRow(6);
    EXPECT_EQ(f.lvOccu->selectedItem(), nullptr);
    f.mbFillSpec = false;
    // Row 6 is already current, so setting it again would change nothing; the step through row 5
    // produces the change that shows the record.
    w.b()->setRow(5);
    w.b()->setRow(6);
    ASSERT_TRUE(f.lvOccu->selectedItem());
    EXPECT_EQ(f.lvOccu->selectedItem()->subItem(2), u("АБВГ.715001.001 Вал"));
}

TEST(SpecWindowGridClick, AGridEmptiedShowsNoRecordOfTheRowItsCurrentRowMovesTo)
{
    // The current row is among the rows taken away: the grid makes the last row kept current,
    // a record's row here, which shows nothing while the grid is emptied.
    ClickWorld w(2);
    frmSpec& f = *w.window;
    w.add("АБВГ.715001.001 Вал", "1");
    w.list();
    // The record belongs to tab 1 by its quantity in column 5. Starting from tab 2 means that
    // showing it by mistake would move the tab as well as the selection.
    f.tsVars->selectTab(2);
    w.row(f.arrSpB, w.b(), 6, "1", "АБВГ.715001.001", "Вал", 5);
    w.row(f.arrSpB, w.b(), 9, "", "", "");
    f.mbFillSpec = true;
    w.b()->setRow(9);
    f.mbFillSpec = false;
    // Rows 7 and up are emptied, so current row 9 is lost and row 6, the last one kept, becomes
    // current. The grid ends with 36 rows again.
    f.EmptySpecGrid(w.b(), 7);
    EXPECT_EQ(w.b()->grid()->rows(), 36);
    EXPECT_EQ(w.b()->row(), 6);
    EXPECT_EQ(f.lvOccu->selectedItem(), nullptr);
    EXPECT_EQ(f.tsVars->selectedIndex(), 2);
    EXPECT_FALSE(f.mbFillSpec);
    // The next change of row shows its record again.
    w.b()->setRow(5);
    w.b()->setRow(6);
    EXPECT_EQ(f.tsVars->selectedIndex(), 1);
    ASSERT_TRUE(f.lvOccu->selectedItem());
    EXPECT_TRUE(w.messages.messages().empty()) << w.messages.texts().join('|').toStdString();
}

TEST(SpecWindowGridClick, AFormASuffixIsCompletedFromTheSheetAbove)
{
    ClickWorld w;
    frmSpec& f = *w.window;
    // Replaces the "1" set by the constructor, as this test clicks in the form A grid.
    ctx().settings->VariantSpec = u("0");
    w.add("АБВГ.123456.001 Корпус", "1");
    w.add("АБВГ.123456.001-02 Корпус", "2");
    w.list();
    wid::GridView* a = f.fgSpec[0];
    f.arrSpA.reset(4, 8);
    w.row(f.arrSpA, a, 1, "1", "АБВГ.123456.001", "Корпус");
    // The click has to join "-02" to the designation in row 1, giving "АБВГ.123456.001-02", which
    // is row 7 of table B and the second record. Taking the row above unchanged would select the
    // first record instead.
    w.row(f.arrSpA, a, 2, "2", "-02", "Корпус");
    w.row(f.arrSpB, w.b(), 6, "1", "АБВГ.123456.001", "Корпус", 5);
    w.row(f.arrSpB, w.b(), 7, "2", "АБВГ.123456.001-02", "Корпус", 5);
    a->clickCell(2, 4);
    EXPECT_TRUE(w.messages.messages().empty()) << w.messages.texts().join('|').toStdString();
    ASSERT_TRUE(f.lvOccu->selectedItem());
    EXPECT_EQ(f.lvOccu->selectedItem()->subItem(2), u("АБВГ.123456.001-02 Корпус"));
}

TEST(SpecWindowGridClick, ARecordUnderACommonHeadingFillsTheHeadingBoxes)
{
    ClickWorld w;
    frmSpec& f = *w.window;
    w.add("Болт М6х20 ГОСТ 7798-70", "1");
    w.list();
    // Rows 6 and 7 have no item number and together form the heading; row 8 has item 1 and only
    // the rest of the name, "М6х20". The record is found although its own text is "Болт М6х20 ГОСТ
    // 7798-70".
    w.row(f.arrSpB, w.b(), 6, "", "", "Болты");
    w.row(f.arrSpB, w.b(), 7, "", "", "ГОСТ 7798-70");
    w.row(f.arrSpB, w.b(), 8, "1", "", "М6х20", 5);
    for (const bool checked : {false, true}) {
        f.chkHead->setChecked(checked);
        // The heading row is clicked first so that row 8 is entered afresh on both passes of the
        // loop.
        w.b()->clickCell(7, 4);
        w.b()->clickCell(8, 4);
        EXPECT_EQ(f.txtHead[0]->toPlainText(), u("Болты\nГОСТ 7798-70"));
        // The stored heading parts its lines with "\r\n", while the text box gives back "\n" for
        // the same break.
        EXPECT_EQ(f.mHeadText0, u("Болты\r\nГОСТ 7798-70"));
        EXPECT_EQ(f.txtHead[1]->toPlainText(), u("М6х20"));
        EXPECT_FALSE(f.chkHead->isHidden());
        // The check box only swaps which boxes are seen, heading boxes when ticked and the name
        // box when not; the heading texts are filled in both cases.
        EXPECT_EQ(f.txtHead[0]->isHidden(), !checked);
        EXPECT_EQ(f.txtNaim->isHidden(), checked);
    }
    EXPECT_TRUE(w.messages.messages().empty()) << w.messages.texts().join('|').toStdString();
}

TEST(SpecWindowGridClick, TheAssemblyDrawingRowShowsTheDrawing)
{
    ClickWorld w;
    frmSpec& f = *w.window;
    w.add("АБВГ.715001.001 Вал", "1");
    // The row's designation "АБВГ.300000.000 СБ" is this file's name without its extension. The
    // picture's tag keeps the full path, the text box the file name only.
    ctx().OccuArray[0]->DrawPath(u("/proj/АБВГ.300000.000 СБ.idw"));
    w.list();
    w.row(f.arrSpB, w.b(), 6, "", "АБВГ.300000.000 СБ", "Сборочный чертеж");
    w.b()->clickCell(6, 4);
    EXPECT_EQ(f.picTopSbor->tag(), u("/proj/АБВГ.300000.000 СБ.idw"));
    EXPECT_EQ(f.txtTopSbor->text(), u("АБВГ.300000.000 СБ.idw"));
    EXPECT_TRUE(f.txtFileName->text().isEmpty());
    EXPECT_TRUE(w.messages.messages().empty()) << w.messages.texts().join('|').toStdString();
}

TEST(SpecWindowGridClick, ARecordMissingFromTableBIsToldWithTheClicksName)
{
    ClickWorld w;
    frmSpec& f = *w.window;
    w.add("АБВГ.715001.001 Вал", "1");
    w.list();
    // Table B is left blank, so the form A row has no counterpart there and the click must fail
    // with one message.
    f.arrSpB.reset(7, 18);
    wid::GridView* a = f.fgSpec[0];
    f.arrSpA.reset(3, 8);
    w.row(f.arrSpA, a, 1, "1", "АБВГ.715001.001", "Вал");
    a->clickCell(1, 4);
    ASSERT_EQ(w.messages.messages().size(), 1u);
    EXPECT_TRUE(w.messages.last().text.startsWith(u("fgSpec_Click: ")))
        << w.messages.last().text.toStdString();
    EXPECT_EQ(w.messages.last().buttons, wid::Buttons::OK);
    // The flag comes down after a failed click too; the failure must not leave it raised.
    EXPECT_FALSE(f.mbGridClick);
    EXPECT_EQ(f.lvOccu->selectedItem(), nullptr);
}

TEST(SpecWindowGridClick, NothingHappensWithoutRecordsOrOnTheHeaderRow)
{
    ClickWorld w;
    frmSpec& f = *w.window;
    w.row(f.arrSpB, w.b(), 6, "1", "АБВГ.715001.001", "Вал", 5);
    w.b()->clickCell(6, 4); // no records
    w.add("АБВГ.715001.001 Вал", "1");
    w.list();
    w.b()->clickCell(0, 4); // the header row
    EXPECT_EQ(f.lvOccu->selectedItem(), nullptr);
    EXPECT_FALSE(f.mbGridClick);
    EXPECT_TRUE(w.messages.messages().empty());
}

TEST(SpecWindowGridClick, TheListRowOfARecordIsTheFirstWithItsItemDesignationAndName)
{
    ClickWorld w;
    frmSpec& f = *w.window;
    w.add("АБВГ.715001.001 Вал", "1");
    w.add("АБВГ.715001.002 Вал", "2");
    w.add("АБВГ.715001.001 Вал", "2");
    w.add("Болт М6", "2");
    w.list();
    ASSERT_EQ(f.lvOccu->itemCount(), 4);
    // Rows 2 and 3 share item 2 and the name "Вал", so an empty designation gives the first of
    // them, row 2, while "001" picks row 3. Case is ignored, a designation that is given must
    // match too, and an empty item finds nothing.
    const struct {
        const char *item, *oboz, *naim;
        int found; // the list row, 0 for none
    } cases[] = {
        {"2", "абвг.715001.001", "вал", 3}, // row 1 has the text, row 2 the item only
        {"1", "АБВГ.715001.001", "Вал", 1},
        {"1", "АБВГ.715001.002", "Вал", 0}, // the text of another item's row
        {"2", "", "Вал", 2},
        {"2", "", "болт м6", 4},
        {"2", "АБВГ", "Болт", 0}, // the name found, the designation not
        {"3", "", "", 0},
        {"", "", "Вал", 0},
    };
    for (const auto& c : cases)
        EXPECT_EQ(f.FindOccuItem(u(c.item), u(c.oboz), u(c.naim)),
                  c.found ? f.lvOccu->item(c.found) : nullptr)
            << c.item << " " << c.oboz << " " << c.naim;
}

TEST(SpecWindowGridClick, TheRightButtonOnAContinuationLineFindsItsRecord)
{
    ClickWorld w;
    frmSpec& f = *w.window;
    w.add("Болт М6 ГОСТ 7798-70", "3");
    w.list();
    w.row(f.arrSpB, w.b(), 6, "3", "", "Болт М6", 5);
    w.row(f.arrSpB, w.b(), 7, "", "", "ГОСТ 7798-70");
    EXPECT_EQ(f.FindOccuItem(u("3"), QString(), u("Болт М6 ГОСТ 7798-70")), f.lvOccu->item(1));
    // Part of the record's text is enough, in any case, as long as the item matches: item 4 with
    // the same name finds nothing.
    EXPECT_EQ(f.FindOccuItem(u("3"), QString(), u("болт м6")), f.lvOccu->item(1));
    EXPECT_EQ(f.FindOccuItem(u("4"), QString(), u("Болт М6")), nullptr);
    EXPECT_EQ(f.FindOccuItem(QString(), QString(), u("Болт М6")), nullptr);
    f.mbFillSpec = true; // the menu only: the row is not shown as a click would
    // The mouse call carries no row, so the current row is set beforehand. Row 7 has no item of
    // its own; its record starts in row 6 with item 3.
    w.b()->setRow(7);
    f.fgSpec_MouseDown(1, Qt::RightButton);
    EXPECT_TRUE(f.mnuOccu->isVisible());
    // Hidden by hand so that a visible menu after the left button could only come from that second
    // call.
    f.mnuOccu->hide();
    f.fgSpec_MouseDown(1, Qt::LeftButton);
    EXPECT_FALSE(f.mnuOccu->isVisible());
}
