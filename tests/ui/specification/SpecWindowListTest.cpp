// The component list of the window: the rows of the selected execution, the compact merge, the
// row chosen again, the status text, the item-number column and the execution tabs.

#include "SpecWorld.h"

#include "cad/clsOccu.h"
#include "core/Executions.h"
#include "platform/widgets/ImageList.h"
#include "platform/widgets/ListView.h"
#include "platform/widgets/RedrawFreeze.h"
#include "platform/widgets/StatusPanel.h"
#include "platform/widgets/TabStrip.h"
#include "support/QtText.h"
#include "ui/specification/SpecListRules.h"

#include <QAction>
#include <QApplication>
#include <QMenu>
#include <QMouseEvent>
#include <future>
#include <gtest/gtest.h>
#include <ostream>

namespace {

using velto::ctx;

// The window shown with two executions "00" and "01", a tab each.
struct ListWorld : SpecWorld {
    // Tabs count from 1 and executions from 0, so tab 1 is execution "00" and tab 2 is "01".
    // Element 0 of OccuArray is an empty record, and the records from add() start at index 1.
    ListWorld()
    {
        ctx().OccuArray = {std::make_shared<clsOccu>()};
        open();
        velto::ExecutionsTable& e = velto::TheExecutions();
        e.resize(2);
        for (int i = 0; i < 2; ++i) {
            e.at(velto::ExecNumber, i) = i == 0 ? u("00") : u("01");
            e.at(velto::ExecBaseOboz, i) = u("АБВГ.300000.000");
            window->tsVars->addTabItem(e.at(velto::ExecNumber, i), u("headsbordis"));
        }
        window->tsVars->selectTab(1);
    }
    // Only appends the record; the list shows it after the next fill. The reference stays good
    // when more are added, because the array holds shared pointers and its growth does not move
    // the records. `var` decides under which execution's tab the record appears.
    clsOccu& add(const char* line, const char* pieces = "1", const char* pozi = "1",
                 const char* var = "00")
    {
        auto o = std::make_shared<clsOccu>();
        o->Sect(u("4"));
        o->LineNew = u(line);
        o->Pieces = u(pieces);
        o->POZI = u(pozi);
        o->VarNumb = u(var);
        o->FileName = u("Шпилька.ipt");
        o->FullFileName = u("/proj/Шпилька.ipt");
        ctx().OccuArray.push_back(o);
        return *o;
    }
    QString rec() const { return window->sbOccu->panel(u("rec"))->text(); }
    // Also refills the list, so records added before this call appear without a separate fill.
    void detailed(bool on) { window->optViewOccu_Click(on ? 1 : 0); }
};

} // namespace

TEST(SpecWindowList, TheCompactViewShowsTheInstancesOfAComponentAsOneRow)
{
    ListWorld w;
    frmSpec& f = *w.window;
    w.add("Шпилька М8:1", "4");
    w.add("Шпилька М8:2", "2");
    // The pieces of both records are added up, 4 + 2 = 6, and the row keeps the line of the first.
    w.detailed(false);
    ASSERT_EQ(f.lvOccu->itemCount(), 1);
    EXPECT_EQ(f.lvOccu->item(1)->subItem(2), u("Шпилька М8:1"));
    EXPECT_EQ(f.lvOccu->item(1)->subItem(4), u("6"));
    EXPECT_EQ(w.rec(), u("2 / 2")); // the rows are counted before the merge
    // A fill that left the list frozen would keep it from repainting.
    EXPECT_FALSE(wid::RedrawFreeze::isFrozen(f.lvOccu));

    w.detailed(true);
    // Unmerged, each record has a row with its own quantity, so the second shows 2 and not the
    // sum.
    ASSERT_EQ(f.lvOccu->itemCount(), 2);
    EXPECT_EQ(f.lvOccu->item(2)->subItem(4), u("2"));
    EXPECT_EQ(f.lvOccu->item(2)->toolTipText(), u("2"));
    EXPECT_EQ(ctx().OccuArray[2]->OccuNumber, 2);
}

TEST(SpecWindowList, AnExecutionWithoutRecordsShowsAnEmptyList)
{
    ListWorld w;
    frmSpec& f = *w.window;
    w.add("Шпилька М8:1");
    // The key begins with both "wire" and "dis". After the fill neither is left: tab 2 is now the
    // chosen one, and its execution has no records.
    f.tsVars->setPictureKey(2, u("headsborwiredis"));
    f.tsVars->selectTab(2);
    f.FillingOccu(QString(), 0);
    EXPECT_EQ(f.lvOccu->itemCount(), 0);
    // The one record belongs to "00", so it counts in neither number here.
    EXPECT_EQ(w.rec(), u("0 / 0"));
    EXPECT_EQ(f.tsVars->pictureKey(2), u("headsbor"));
}

TEST(SpecWindowList, TheRowOfTheKeyIsChosenElseTheFirst)
{
    ListWorld w;
    frmSpec& f = *w.window;
    w.detailed(true);
    w.add("Болт М6:1");
    w.add("Гайка М6:1");
    // The wanted line is in the second row, so finding it selected cannot come from falling back
    // on the first.
    f.FillingOccu(u("Гайка М6:1"), 0);
    ASSERT_NE(f.lvOccu->selectedItem(), nullptr);
    EXPECT_EQ(f.lvOccu->selectedItem()->subItem(2), u("Гайка М6:1"));
    // No row has this line. The selection goes to the first row and does not stay on the one
    // chosen before.
    f.FillingOccu(u("Шайба"), 0);
    EXPECT_EQ(f.lvOccu->selectedItem(), f.lvOccu->item(1));
}

// The load makes the list's rows beside the grids' painting: a fill takes them only when they
// were made from what it would make them from now.
TEST(SpecWindowList, RowsMadeBeforehandAreTakenOnlyWhenMadeFromTheFillsOwnInputs)
{
    ListWorld w;
    frmSpec& f = *w.window;
    w.detailed(true);
    w.add("Болт М6:1");
    w.add("Гайка М6:1", "1", "2", "01");
    // Makes rows from the inputs the window has at this moment, then writes a marker into the
    // first row's name so that the list reveals whose rows it shows. columns[] counts from 0, so
    // columns[1] appears as subItem(2). The future is ready when returned and keeps its value
    // after the promise is gone.
    const auto madeFor = [&](const QString& key, const char* marker) {
        std::promise<velto::SpecListFill> made;
        velto::SpecListFill fill = velto::SpecListFillOf(ctx().OccuArray, f.listFillInputs(key));
        if (!fill.rows.empty()) fill.rows[0].columns[1] = u(marker);
        made.set_value(std::move(fill));
        return made.get_future();
    };
    // Made for the first execution's tab; the second one is shown since.
    std::future<velto::SpecListFill> made = madeFor(QString(), "made");
    // Changing the tab after the rows were made is what makes them stale; the fill must then build
    // its own, without the marker.
    f.tsVars->selectTab(2);
    f.FillingOccu(QString(), 0, &made);
    ASSERT_EQ(f.lvOccu->itemCount(), 1);
    EXPECT_EQ(f.lvOccu->item(1)->subItem(2), u("Гайка М6:1"));
    // Made for another row to choose, and for the compact view.
    made = madeFor(u("Гайка М6:1"), "made");
    // Tab and view agree, but the rows were made for another key, and that alone is enough to
    // refuse them.
    f.FillingOccu(QString(), 0, &made);
    EXPECT_EQ(f.lvOccu->item(1)->subItem(2), u("Гайка М6:1"));
    made = madeFor(QString(), "made");
    // The rows were made for the detailed view, and this switches to the compact one before they
    // are offered.
    w.detailed(false);
    f.FillingOccu(QString(), 0, &made);
    EXPECT_EQ(f.lvOccu->item(1)->subItem(2), u("Гайка М6:1"));
    // Made from the same inputs: taken as made, and the records numbered as a fill numbers them.
    made = madeFor(QString(), "made");
    f.FillingOccu(QString(), 0, &made);
    EXPECT_EQ(f.lvOccu->item(1)->subItem(2), u("made"));
    // Index 2 in the array, but the first row under the second tab: OccuNumber follows the row in
    // the list, not the place in the array.
    EXPECT_EQ(ctx().OccuArray[2]->OccuNumber, 1);
    // Of the two records in the array only the one of this execution is counted.
    EXPECT_EQ(w.rec(), u("1 / 1"));
}

TEST(SpecWindowList, ItemNumbersWidenTheirColumnAndShowPlainAfterARefresh)
{
    ListWorld w;
    frmSpec& f = *w.window;
    w.detailed(true);
    clsOccu& first = w.add("Болт М6:1", "1", "7");
    f.FillingOccu(QString(), 0);
    // The width follows the longest number in steps: "7" gives 400, "123" gives 550 and "12345"
    // gives 700.
    EXPECT_EQ(f.lvOccu->columnWidthTwips(2), 400);
    first.POZI = u("123");
    f.FillingOccu(QString(), 0);
    EXPECT_EQ(f.lvOccu->columnWidthTwips(2), 550);
    first.POZI = u("12345");
    f.FillingOccu(QString(), 0);
    EXPECT_EQ(f.lvOccu->columnWidthTwips(2), 700);
    first.POZI = u("7");
    f.FillingOccu(QString(), 0);
    // The column does not shrink again when the numbers get shorter.
    EXPECT_EQ(f.lvOccu->columnWidthTwips(2), 700);

    first.POZI = u("12");
    // With this mark the number is shown in brackets while the row's tag keeps it plain.
    first.PoziAsPrev = u("1");
    f.FillingOccu(QString(), 0);
    EXPECT_EQ(f.lvOccu->item(1)->subItem(1), u("(12)"));
    EXPECT_EQ(f.lvOccu->item(1)->tag(), u("12"));
    std::int32_t ticked = 0;
    // The count comes back through the argument. Nothing here ticks the row by hand, so 1 means
    // the fill left it ticked. The refresh also replaces "(12)" with the plain number.
    f.RefreshCheckedItems(ticked);
    EXPECT_EQ(ticked, 1);
    EXPECT_EQ(f.lvOccu->item(1)->subItem(1), u("12"));
}

TEST(SpecWindowList, ATabChangeShowsItsAssemblyAndDimsTheOtherTabs)
{
    ListWorld w;
    frmSpec& f = *w.window;
    velto::ExecutionsTable& e = velto::TheExecutions();
    // Index 1 is the execution behind tab 2, the one chosen below.
    e.at(velto::ExecAssemblyPath, 1) = u("/proj/Привод-01.iam");
    e.at(velto::ExecMass, 1) = u("2,5");
    w.add("Болт М6:1", "1", "1", "01");
    f.tsVars->setPictureKey(1, u("headsborwire"));
    f.tsVars->selectTab(2);
    f.tsVars_Click();
    // Of the path only the file name is shown, and the unit is added to the mass.
    EXPECT_EQ(f.txtTopSbor->text(), u("Привод-01.iam"));
    EXPECT_EQ(f.lblAsseMass->text(), u("2,5 кг"));
    // The tab left behind keeps "wire" and gains "dis". The chosen one, created with
    // "headsbordis", loses its "dis".
    EXPECT_EQ(f.tsVars->pictureKey(1), u("headsborwiredis"));
    EXPECT_EQ(f.tsVars->pictureKey(2), u("headsbor"));
    ASSERT_EQ(f.lvOccu->itemCount(), 1);
    EXPECT_EQ(f.lvOccu->item(1)->subItem(2), u("Болт М6:1"));
}

TEST(SpecWindowList, ThePictureSetHoldsEveryKeyTheListAndTabsUse)
{
    ListWorld w;
    const wid::ImageList* pictures = w.window->ilOccu;
    // Missing keys are collected first, so a single failure names them together.
    QStringList missing;
    for (const QString& key : velto::SpecListIconKeys())
        if (!pictures->has(key)) missing << key;
    for (const QString& base : velto::SpecIconBases()) {
        // Checked before the kits are skipped, so they need their plain picture although they have
        // no move buttons.
        if (!pictures->has(base)) missing << base;
        // The move buttons' pictures: every section but the kits.
        if (base == u("komt")) continue;
        for (const QString& key : {base + u("up"), base + u("down")})
            if (!pictures->has(key)) missing << key;
    }
    EXPECT_TRUE(missing.isEmpty()) << missing.join(' ').toStdString();
    EXPECT_TRUE(pictures->has(u("komt")));
}

namespace {

// The row's rectangle is in the viewport's coordinates, so the event goes to the viewport and not
// to the list. Rows count from 1. The menu must open without blocking: a handler that waited for a
// choice would never return to the test.
void rightPress(frmSpec& f, int row)
{
    const QPoint at = f.lvOccu->visualItemRect(f.lvOccu->item(row)).center();
    QMouseEvent press(QEvent::MouseButtonPress, QPointF(at),
                      f.lvOccu->viewport()->mapToGlobal(QPointF(at)), Qt::RightButton,
                      Qt::RightButton, Qt::NoModifier);
    QApplication::sendEvent(f.lvOccu->viewport(), &press);
}

} // namespace

TEST(SpecWindowList, ARightPressShowsTheRowAndItsMenu)
{
    ListWorld w;
    frmSpec& f = *w.window;
    w.detailed(true);
    w.add("Болт М6:1", "1", "1");
    clsOccu& loose = w.add("Шайба 6:1", "1", "2");
    // A record without file names stands for a row with no document behind it; the changes are
    // made before the fill that builds the rows.
    loose.FileName.clear();
    loose.FullFileName.clear();
    clsOccu& virtualOne = w.add("Смазка:1", "1", "3");
    virtualOne.FileName = u("<Virtual Component>:1");
    virtualOne.ThisVirtComp = true;
    f.FillingOccu(QString(), 0);
    ASSERT_EQ(f.lvOccu->itemCount(), 3);

    const struct {
        int row;
        bool applyCur, changeQuantity;
    } cases[] = {{1, true, false}, {2, false, true}, {3, true, true}};
    // Row 1 has a file and offers only the applying; row 2 has none and offers only the quantity
    // change; row 3, the virtual component, offers both.
    for (const auto& c : cases) {
        rightPress(f, c.row);
        EXPECT_EQ(f.lvOccu->selectedItem(), f.lvOccu->item(c.row)) << c.row;
        EXPECT_TRUE(f.mnuOccu->isVisible()) << c.row;
        EXPECT_EQ(f.mnuOccuApplyCur->isVisible(), c.applyCur) << c.row;
        EXPECT_EQ(f.mnuOccuChangeKoli->isVisible(), c.changeQuantity) << c.row;
        // Closed before the next press, so a menu found open in the next pass was opened by that
        // pass.
        f.mnuOccu->hide();
    }

    // A left press opens nothing.
    const QPoint at = f.lvOccu->visualItemRect(f.lvOccu->item(1)).center();
    QMouseEvent left(QEvent::MouseButtonPress, QPointF(at),
                     f.lvOccu->viewport()->mapToGlobal(QPointF(at)), Qt::LeftButton, Qt::LeftButton,
                     Qt::NoModifier);
    QApplication::sendEvent(f.lvOccu->viewport(), &left);
    EXPECT_FALSE(f.mnuOccu->isVisible());
}

TEST(SpecWindowList, InDatabaseModeARightPressOpensTheDatabaseMenu)
{
    ListWorld w;
    frmSpec& f = *w.window;
    f.mnuViewEditData_Click();
    ASSERT_TRUE(f.mbEditData);
    // In this mode the row is put in by hand instead of coming from the records through a fill.
    f.lvOccu->addItem(u("Болт М6"))->setSubItem(1, u("ГОСТ 7798-70"));
    f.lvOccu->setSelectedItem(f.lvOccu->item(1));
    rightPress(f, 1);
    EXPECT_TRUE(f.mnuData->isVisible());
    EXPECT_FALSE(f.mnuOccu->isVisible());
    // An open popup would outlast the check and hold the mouse, so it is closed before the window
    // goes.
    f.mnuData->hide();
}

TEST(SpecWindowList, TheSectionGuessClearsTheStatusAndUsesTheCatalogues)
{
    ListWorld w;
    frmSpec& f = *w.window;
    ctx().settings->ObozRecognition = true;
    // The third field is the name a record is matched by; it is set before the processing that
    // looks it up.
    f.arrPrchDB = {{u("1"), QString(), u("Втулка")}};
    clsOccu& bush = w.add("—ДЕ Втулка:1");
    clsOccu& part = w.add("АБВГ.741111.001 Вал:1");
    clsOccu& unknown = w.add("Корпус:1");
    // Both panels are given a text first, so finding them empty afterwards proves that they were
    // cleared.
    f.sbOccu->panel(u("rec"))->setText(u("3 / 3"));
    f.sbOccu->panel(u("state"))->setText(u("Загрузка"));
    f.RecordProcessing();
    // The letters between the dash and the name are dropped, leaving a name the catalogue knows.
    // add() gives each record section "4", so "5" here and "3" below are results of the
    // processing.
    EXPECT_EQ(bush.LineNew, u("—Втулка:1"));
    EXPECT_EQ(bush.Sect(), u("5"));
    EXPECT_EQ(part.Sect(), u("3"));
    // A line without a designation gets the dash in front, even when its name is in no catalogue
    // row.
    EXPECT_EQ(unknown.LineNew, u("—Корпус:1"));
    // The same lookup asked directly, with the bare name and no instance number.
    EXPECT_EQ(f.SectByNaim(u("Втулка")), u("5"));
    EXPECT_EQ(f.sbOccu->panel(u("rec"))->text(), QString());
    EXPECT_EQ(f.sbOccu->panel(u("state"))->text(), QString());
    EXPECT_TRUE(w.messages.messages().empty());
}
