// The execute dialog as the user meets it: the options read at its opening, each click stored,
// the couplings between boxes, the first-sheet list and the two buttons.

#include "SpecWorld.h"

#include "attributes/clsAttDoc.h"
#include "core/Context.h"
#include "core/ExecOptions.h"
#include "core/Settings.h"
#include "platform/widgets/ListView.h"
#include "platform/widgets/PictureBox.h"
#include "support/QtText.h"
#include "support/WidgetFit.h"
#include "ui/specification/frmExec.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>
#include <QTest>
#include <QTimer>
#include <functional>
#include <gtest/gtest.h>
#include <ostream>

namespace {

using velto::ctx;

// Adds to SpecWorld the attribute document whose TitYes switches the title page on, and a driver
// for the dialog, which holds its caller until it closes.
struct ExecWorld : SpecWorld {
    ExecWorld() { ctx().AttDoc = std::make_shared<clsAttDoc>(); }
    // Opens the dialog from the window's File > Execute and runs the body while it is shown.
    void run(const std::function<void(frmExec&)>& body)
    {
        if (!window) open();
        window->lvOccu->addColumn({});
        window->lvOccu->addItem(QStringLiteral("деталь"));
        bool ran = false;
        // Queued before the menu call, because the timer fires only in an event loop, here the one
        // that runs while the dialog is open. The check of ran after the call proves that the body
        // was executed before the call returned.
        QTimer::singleShot(0, window, [&] {
            auto* d = qobject_cast<frmExec*>(velto::LoadedForm(QStringLiteral("frmExec")));
            // A failed ASSERT leaves only this lambda, so ran stays false and the check after the
            // menu call fails as well.
            ASSERT_TRUE(d);
            ran = true;
            body(*d);
            // The body may have closed the dialog by a button, so the form is looked up by name
            // again before d is touched. A dialog still open is unloaded, or the menu call would
            // not return.
            if (velto::LoadedForm(QStringLiteral("frmExec"))) d->Unload();
        });
        window->mnuFileExec_Click();
        EXPECT_TRUE(ran);
    }
};

} // namespace

TEST(ExecDialog, OpensWithTheStoredOptionsAndHiddenBoxes)
{
    ExecWorld w;
    w.store(QStringLiteral("GetSpecification"), QStringLiteral("1"));
    w.store(QStringLiteral("SpecificationFor"), QStringLiteral("View"));
    w.store(QStringLiteral("AsseSaveAfterUpdate"), QStringLiteral("1"));
    w.store(QStringLiteral("PoziUpdate"), QStringLiteral("да"));
    w.run([&](frmExec& d) {
        EXPECT_EQ(d.windowTitle(), velto::FormCaption(QStringLiteral("Выполнить")));
        EXPECT_TRUE(d.chkBox[0]->isChecked());
        EXPECT_TRUE(d.optAct[1]->isChecked());
        EXPECT_TRUE(d.chkBox[7]->isChecked()) << "any text but \"0\" is on";
        EXPECT_TRUE(d.chkBox[10]->isChecked());
        // The two index lists together cover boxes 0 to 19 once each; a box that changes its
        // visibility has to move from one list to the other. isVisibleTo asks about the box within
        // the dialog, whether or not the dialog itself is on screen.
        for (int i : {3, 4, 9, 10, 12, 13, 14, 15, 16, 17})
            EXPECT_FALSE(d.chkBox[size_t(i)]->isVisibleTo(&d)) << i;
        for (int i : {0, 1, 2, 5, 6, 7, 8, 11, 18, 19})
            EXPECT_TRUE(d.chkBox[size_t(i)]->isVisibleTo(&d)) << i;
        EXPECT_EQ(d.cboFirstPageNumber->count(), 8);
        EXPECT_EQ(d.cboFirstPageNumber->currentText(), QStringLiteral("1"));
        // Enabled because the output is on, "View" is a laid-out kind and there is no title page;
        // with "Edit" the list would be off.
        EXPECT_TRUE(d.cboFirstPageNumber->isEnabled());
        EXPECT_EQ(d.lblVarSp->text(), QStringLiteral("А"));
        EXPECT_TRUE(d.picVarSp[0]->isVisibleTo(&d));
        EXPECT_FALSE(d.picVarSp[1]->isVisibleTo(&d));
        EXPECT_EQ(d.cmdBtn[0]->text(), QStringLiteral("&Выполнить"));
    });
    // The hidden box's stored value is the output's.
    EXPECT_TRUE(ctx().execOptions->AsseSaveAfterUpdate);
}

TEST(ExecDialog, UncheckingTheOutputClearsTheOptionsAndExecuteStoresIt)
{
    ExecWorld w;
    w.store(QStringLiteral("GetSpecification"), QStringLiteral("1"));
    w.store(QStringLiteral("SpecificationFor"), QStringLiteral("Print"));
    w.run([&](frmExec& d) {
        EXPECT_TRUE(d.optAct[2]->isChecked());
        d.chkBox[0]->click();
        // Qt ignores setChecked(false) on the checked button of an exclusive radio group, so "none
        // checked" is a state the dialog has to reach on purpose. A change in how the options are
        // grouped must keep it reachable.
        for (QRadioButton* o : d.optAct) {
            EXPECT_FALSE(o->isChecked());
            EXPECT_FALSE(o->isEnabled());
        }
        EXPECT_FALSE(d.lblVarSp->isEnabled());
        EXPECT_FALSE(d.chkBox[1]->isEnabled());
        EXPECT_FALSE(d.chkBox[18]->isEnabled());
        EXPECT_FALSE(d.cboFirstPageNumber->isEnabled());
        EXPECT_EQ(w.setting(QStringLiteral("GetSpecification")), QStringLiteral("1"))
            << "box 0 is stored by the buttons";
        // Checked again without a laid-out option: editing.
        d.chkBox[0]->click();
        // The stored "Print" does not come back: unchecking box 0 cleared the choice, and checking
        // it with no choice falls to option 0.
        EXPECT_TRUE(d.optAct[0]->isChecked());
        EXPECT_FALSE(d.cboFirstPageNumber->isEnabled());
        // Box 0 opened checked, so the three clicks make it off, on and off again, and Execute
        // stores "0".
        d.chkBox[0]->click();
        d.cmdBtn[0]->click();
    });
    EXPECT_EQ(w.setting(QStringLiteral("GetSpecification")), QStringLiteral("0"));
    // No option is stored as an empty text, which replaces the old "Print" instead of leaving it
    // behind.
    EXPECT_EQ(w.setting(QStringLiteral("SpecificationFor")), QString());
    EXPECT_TRUE(w.window->isVisible());
}

// The three output kinds are one choice by mouse and keyboard (a click on «Для печати» once left
// «Для редактирования» checked too, and the lowest checked one was stored); the first-sheet list
// follows the one checked.
TEST(ExecDialog, TheOutputKindsAreOneChoiceByMouseAndKeys)
{
    ExecWorld w;
    w.store(QStringLiteral("GetSpecification"), QStringLiteral("1"));
    w.store(QStringLiteral("SpecificationFor"), QStringLiteral("Edit"));
    w.run([&](frmExec& d) {
        // Reads the options from 2 down to 0, the order of the column on screen, so "x--" is
        // Print, "-x-" View and "--x" Edit.
        const auto checked = [&d] {
            QString out;
            for (int i : {2, 1, 0})
                out += d.optAct[size_t(i)]->isChecked() ? QStringLiteral("x") : QStringLiteral("-");
            return out;
        };
        EXPECT_EQ(checked(), QStringLiteral("--x"));
        // The click goes 6 pixels from the left edge, onto the round indicator. The centre, where
        // QTest clicks by default, can lie beyond the caption of a wide radio button, and Qt
        // ignores a press there.
        QTest::mouseClick(d.optAct[2], Qt::LeftButton, {}, QPoint(6, d.optAct[2]->height() / 2));
        EXPECT_EQ(checked(), QStringLiteral("x--"));
        EXPECT_TRUE(d.cboFirstPageNumber->isEnabled());
        // A second click on the checked one keeps it.
        QTest::mouseClick(d.optAct[2], Qt::LeftButton, {}, QPoint(6, d.optAct[2]->height() / 2));
        EXPECT_EQ(checked(), QStringLiteral("x--"));
        // The arrow keys move the choice down the column and back.
        QApplication::setActiveWindow(&d);
        // Focus takes effect only in the active window, so the dialog is activated first. Each
        // later key is sent to the button the previous key has just chosen.
        d.optAct[2]->setFocus();
        QTest::keyClick(d.optAct[2], Qt::Key_Down);
        EXPECT_EQ(checked(), QStringLiteral("-x-"));
        EXPECT_TRUE(d.cboFirstPageNumber->isEnabled());
        QTest::keyClick(d.optAct[1], Qt::Key_Down);
        EXPECT_EQ(checked(), QStringLiteral("--x"));
        EXPECT_FALSE(d.cboFirstPageNumber->isEnabled());
        QTest::keyClick(d.optAct[0], Qt::Key_Up);
        QTest::keyClick(d.optAct[1], Qt::Key_Up);
        EXPECT_EQ(checked(), QStringLiteral("x--"));
        // Unchecking the output still clears all three, checking it again takes editing.
        d.chkBox[0]->click();
        EXPECT_EQ(checked(), QStringLiteral("---"));
        d.chkBox[0]->click();
        EXPECT_EQ(checked(), QStringLiteral("--x"));
        // Checking box 0 again has left editing chosen, so Print is picked once more before the
        // second button stores it, both in the settings and in the live options.
        d.optAct[2]->click();
        d.cmdBtn[1]->click();
    });
    EXPECT_EQ(w.setting(QStringLiteral("SpecificationFor")), QStringLiteral("Print"));
    EXPECT_EQ(ctx().execOptions->SpecificationFor, QStringLiteral("Print"));
}

// As a person sees it: every caption whole, every access key underlined, a fixed size that
// fits a 1366 × 768 screen.
TEST(ExecDialog, TheDialogKeepsItsSizeOnASmallScreenWithEveryCaptionWhole)
{
    ExecWorld w;
    w.store(QStringLiteral("GetSpecification"), QStringLiteral("1"));
    w.run([&](frmExec& d) {
        QApplication::processEvents();
        // Equal minimum and maximum sizes are what stops a window manager from resizing the
        // dialog.
        EXPECT_EQ(d.minimumSize(), d.maximumSize());
        EXPECT_LE(d.width(), 1366);
        // 30 pixels of the screen height are left for the title bar.
        EXPECT_LE(d.height(), 768 - 30);
        EXPECT_EQ(widget_fit::cutCaptions(&d), QStringList());
        EXPECT_EQ(widget_fit::literalAmpersands(&d), QStringList());
        d.cmdBtn[1]->click();
    });
}

TEST(ExecDialog, NameToPartNumberChecksTheOriginalsWhenNoneIsOn)
{
    ExecWorld w;
    // The zeros have to be stored: a missing OccurencesUpdateOrig reads as on, and the rule under
    // test applies only when none of the three is on.
    for (const char* key : {"OccurencesUpdateOrig", "OccurencesUpdateBorr", "OccurencesUpdateLibr"})
        w.store(QString::fromUtf8(key), QStringLiteral("0"));
    w.run([&](frmExec& d) {
        EXPECT_FALSE(d.chkBox[13]->isChecked());
        // Box 2 needs at least one kind of component to work on, so with all three off its click
        // also checks box 13, although the user cannot see that box.
        d.chkBox[2]->click();
        EXPECT_TRUE(d.chkBox[13]->isChecked());
        EXPECT_FALSE(d.chkBox[13]->isVisibleTo(&d));
    });
    // Neither button was clicked, so both values reached the store without Execute, the one set by
    // the coupling included.
    EXPECT_EQ(w.setting(QStringLiteral("NaimToPartNumber")), QStringLiteral("1"));
    EXPECT_EQ(w.setting(QStringLiteral("OccurencesUpdateOrig")), QStringLiteral("1"));
    // The specification window has a box of its own for the same option, which must follow the
    // dialog.
    EXPECT_TRUE(w.window->chkNaimToPnum->isChecked());
    EXPECT_FALSE(w.window->mbLoad);
}

TEST(ExecDialog, PlacementsExcludeEachOtherAndATitlePageKeepsTheFirstSheetOff)
{
    ExecWorld w;
    ctx().AttDoc->TitYes(QStringLiteral("Да"));
    ctx().settings->SpecByDrawing = true;
    w.store(QStringLiteral("GetSpecification"), QStringLiteral("1"));
    w.store(QStringLiteral("SpecificationFor"), QStringLiteral("print"));
    w.run([&](frmExec& d) {
        // A stored "print" selects no option of its own; with the output on, editing is chosen.
        EXPECT_FALSE(d.optAct[2]->isChecked());
        EXPECT_FALSE(d.optAct[1]->isChecked());
        EXPECT_TRUE(d.optAct[0]->isChecked());
        EXPECT_TRUE(d.chkBox[18]->isChecked());
        // One click changes two boxes and stores both keys at once, so the store does not hold
        // both placements as on.
        d.chkBox[1]->click();
        EXPECT_FALSE(d.chkBox[18]->isChecked());
        EXPECT_EQ(w.setting(QStringLiteral("SpecByRamsolDoc")), QStringLiteral("1"));
        EXPECT_EQ(w.setting(QStringLiteral("SpecByDrawing")), QStringLiteral("0"));
        // The loop ends on option 0, which is why "Edit" is the kind stored after the dialog
        // closes. With the title page on, options 2 and 1 leave the first sheet disabled too.
        for (int i : {2, 1, 0}) {
            d.optAct[size_t(i)]->click();
            EXPECT_TRUE(d.optAct[size_t(i)]->isChecked());
            EXPECT_FALSE(d.cboFirstPageNumber->isEnabled()) << i;
        }
        d.cmdBtn[1]->click();
    });
    // "Отказ" stores the output choices and starts nothing.
    EXPECT_EQ(w.setting(QStringLiteral("GetSpecification")), QStringLiteral("1"));
    EXPECT_EQ(w.setting(QStringLiteral("SpecificationFor")), QStringLiteral("Edit"));
    EXPECT_EQ(w.setting(QStringLiteral("SpecByRamsolDoc")), QStringLiteral("1"));
    EXPECT_EQ(w.setting(QStringLiteral("SpecByDrawing")), QStringLiteral("0"));
    EXPECT_FALSE(velto::LoadedForm(QStringLiteral("frmExec")));
}

TEST(ExecDialog, TheSiteProfileKeepsThePlacementsOffButTheirValues)
{
    ExecWorld w;
    ctx().settings->SiteProfile = true;
    // Set only in the settings object and not in the store, so the "1" read from the store at the
    // end was written by the dialog although its box was disabled.
    ctx().settings->SpecByRamsolDoc = true;
    w.store(QStringLiteral("GetSpecification"), QStringLiteral("1"));
    w.run([&](frmExec& d) {
        EXPECT_FALSE(d.chkBox[1]->isEnabled());
        EXPECT_TRUE(d.chkBox[1]->isChecked());
        d.cmdBtn[1]->click();
    });
    EXPECT_EQ(w.setting(QStringLiteral("SpecByRamsolDoc")), QStringLiteral("1"));
}
