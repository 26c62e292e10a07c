/*
 * Checks the two commands of the specification window that open the title editor and the settings
 * dialog. The fixture fills the global context, shows the window with one list row and can put a
 * demo drawing into a CAD session. ModalWatch counts the openings of a named dialog, and its
 * callback plays the user while the dialog is up, reading state or changing a setting. After the
 * command returns, the tests compare the record, labels, grids, selection and messages. Drawing
 * tests must call openDemoDrawing before the command, because the title is read from the active
 * drawing.
 */
#include "ui/specification/frmSpec.h"

#include "support/ModalWatch.h"

#include "attributes/clsAttDoc.h"
#include "cad/clsOccu.h"
#include "cad/clsVelto.h"
#include "core/Context.h"
#include "core/Forms.h"
#include "core/Settings.h"
#include "platform/cadmodel/Application.h"
#include "platform/system/SettingsStore.h"
#include "platform/widgets/GridView.h"
#include "platform/widgets/ImageList.h"
#include "platform/widgets/ListView.h"
#include "platform/widgets/StatusPanel.h"
#include "platform/widgets/TextBox.h"
#include "support/QtText.h"
#include "support/TestSupport.h"
#include "ui/title/frmTitle1.h"

#include <QAction>
#include <QApplication>
#include <QFile>
#include <QLabel>
#include <QPointer>
#include <QTemporaryDir>
#include <QTimer>
#include <functional>
#include <gtest/gtest.h>
#include <memory>

using velto::ctx;

namespace {

// The window shown at once, the program's attribute record, and a component in its list.
class SpecWindowTitle : public ::testing::Test {
protected:
    // The context is global, so the store, folder, settings and record are set here before the
    // window is created and loaded. The row added to lvOccu matters too: with an empty list the
    // title command opens nothing, and the tests that expect an editor would fail.
    SpecWindowTitle()
    {
        velto::Context& c = ctx();
        c.settingsStore = std::make_shared<sys::SettingsStore>(dir.path());
        c.ProgramFolder = dir.path();
        c.settings->StatrtSpecWindow = QStringLiteral("1");
        c.settings->VariantSpec = QStringLiteral("0");
        c.AttDoc = std::make_shared<clsAttDoc>();
        w = new frmSpec;
        w->Load();
        w->lvOccu->addItem(u("Вал"));
        w->PROJ(u("Привод"));
        w->ProjDir(dir.path());
    }
    ~SpecWindowTitle() override
    {
        // The window goes first, while the message responder and the temporary folder still exist,
        // since members are destroyed after this body. session stays empty unless openDemoDrawing
        // has named the file, so the CAD session is shut down and the variable removed just for
        // the tests that set them up.
        delete w;
        if (!session.isEmpty()) {
            ctx().cadSession->shutdown();
            qunsetenv("VELTO_CAD_SESSION");
        }
    }

    // The demo assembly drawing open and active in the CAD application.
    void openDemoDrawing()
    {
        const QString drawing = dir.filePath(u("АБВГ.301100.000 СБ Привод.idw"));
        ASSERT_TRUE(QFile::copy(QStringLiteral(VELTO_SOURCE_DIR) +
                                    u("/data/demo/Привод/АБВГ.301100.000 СБ Привод.idw"),
                                drawing));
        session = dir.filePath(QStringLiteral("session.json"));
        qputenv("VELTO_CAD_SESSION", session.toUtf8());
        // This local Application opens the copy and saves that state to the session file. It has
        // to happen before clsVelto is built with SessionAttach, so that the drawing is already in
        // the file when the window's commands attach.
        cadm::Application app;
        app.sessionFile = session;
        app.Open(drawing);
        app.saveSession();
        velto::Context& c = ctx();
        c.Velto = std::make_shared<clsVelto>(*c.settings, c.ProgramFolder, c.AttDoc,
                                             clsVelto::SessionAttach(c.cadSession));
        // Without this flag the title command leaves the record as it is, even with a drawing
        // open; a later test clears it to show that.
        c.ActiveDocIsDrawing = true;
    }

    QTemporaryDir dir;
    QString session;
    testing_support::ScriptedResponder messages;
    QPointer<frmSpec> w;
};

} // namespace

TEST_F(SpecWindowTitle, FirstRunReadsTheDrawingsTitleBlockForTheSpecification)
{
    openDemoDrawing();
    frmSpec& f = *w;
    // A marker text: the command may write its own progress here, but must put back what it found.
    f.sbOccu->panel(QStringLiteral("state"))->setText(u("Готово"));
    f.mnuViewWtop_Click();
    // Starts as true so that the false expected below can only come from the callback, which looks
    // while the editor is open.
    bool onTopInside = true;
    QString project, folder, obozInside;
    ModalWatch editor(QStringLiteral("frmTitle1"), [&](velto::Form& e) {
        auto& t = static_cast<frmTitle1&>(e);
        project = t.pj();
        folder = t.projDir();
        onTopInside = f.mnuViewWtop->isChecked();
        obozInside = ctx().AttDoc->aOboz();
    });
    f.mnuTitle_Click();

    EXPECT_EQ(editor.seen(), 1);
    const clsAttDoc& rec = *ctx().AttDoc;
    EXPECT_EQ(obozInside, u("АБВГ.301100.000")) << "the editor opens on the adapted record";
    // The same drawing's title block reads "АБВГ.301100.000 СБ"; the specification has no document
    // code, so the text from the first blank on is dropped and "АБВГ.301100.000" remains.
    EXPECT_EQ(rec.aOboz(), u("АБВГ.301100.000")) << "cut at its first blank";
    EXPECT_FALSE(rec.aNaimDB().isEmpty());
    EXPECT_TRUE(rec.aNaim2().isEmpty() && rec.aNaim3().isEmpty()) << "the name as one line";
    // First use and document type describe the drawing, not its specification, so the adapted
    // record holds neither.
    EXPECT_TRUE(rec.aPerv().isEmpty());
    EXPECT_TRUE(rec.aTdoc().isEmpty());
    EXPECT_FALSE(ctx().TitleBlockName.isEmpty());
    EXPECT_EQ(project, u("Привод"));
    EXPECT_EQ(folder, dir.path());
    EXPECT_FALSE(onTopInside);
    EXPECT_TRUE(f.mnuViewWtop->isChecked());
    EXPECT_EQ(f.sbOccu->panel(QStringLiteral("state"))->text(), u("Готово"));
    EXPECT_TRUE(messages.texts().isEmpty()) << messages.texts().join(" | ").toStdString();
}

// The settings dialog closed in this window sets the dialog-closed flag; the editor opened next
// once took it for its own return from a dialog and showed empty fields.
TEST_F(SpecWindowTitle, TheEditorOpenedAfterTheSettingsShowsTheDrawingsTitle)
{
    openDemoDrawing();
    frmSpec& f = *w;
    {
        // The watch lives in its own block, so it is gone before the one for the editor is set up.
        ModalWatch settings(QStringLiteral("frmOptions"));
        f.mnuSettOpt_Click();
        EXPECT_EQ(settings.seen(), 1);
    }
    QString oboz, naim;
    ModalWatch editor(QStringLiteral("frmTitle1"), [&](velto::Form& e) {
        auto& t = static_cast<frmTitle1&>(e);
        t.Form_Activate(); // the activation the editor gets as it comes up
        oboz = t.textBox(QStringLiteral("txtOboz"))->Text();
        naim = t.textBox(QStringLiteral("txtNaim"))->Text();
    });
    f.mnuTitle_Click();
    EXPECT_EQ(editor.seen(), 1);
    // A prefix is enough here: the point is that the field is filled, whether or not a document
    // code follows.
    EXPECT_TRUE(oboz.startsWith(u("АБВГ.301100.000"))) << oboz.toStdString();
    EXPECT_FALSE(naim.isEmpty());
    EXPECT_FALSE(ctx().DialogClosed);
}

// The reading happens while the record has no designation. The first command fills it, the
// callback edits it, and the second command must keep the edits. aPerv is the telling field,
// because a new reading would empty it, as the first test shows.
TEST_F(SpecWindowTitle, ARecordWithADesignationIsNotReadAgain)
{
    openDemoDrawing();
    frmSpec& f = *w;
    {
        ModalWatch first(QStringLiteral("frmTitle1"), [](velto::Form&) {
            // The user edits the designation and the first use in the editor.
            ctx().AttDoc->aOboz(u("АБВГ.301100.000-ИЗМ"));
            ctx().AttDoc->aPerv(u("АБВГ.300000.000"));
        });
        f.mnuTitle_Click();
    }
    ModalWatch second(QStringLiteral("frmTitle1"));
    f.mnuTitle_Click();
    EXPECT_EQ(second.seen(), 1);
    EXPECT_EQ(ctx().AttDoc->aOboz(), u("АБВГ.301100.000-ИЗМ"));
    EXPECT_EQ(ctx().AttDoc->aPerv(), u("АБВГ.300000.000"));
}

TEST_F(SpecWindowTitle, NotLoadedFromADrawingTheEditorOpensOnTheRecordAsItIs)
{
    openDemoDrawing();
    ctx().ActiveDocIsDrawing = false;
    // A marker: reading the drawing would clear this value and fill the designation, so its
    // survival beside an empty aOboz shows that nothing was read.
    ctx().AttDoc->aPerv(u("АБВГ.300000.000"));
    ModalWatch editor(QStringLiteral("frmTitle1"));
    w->mnuTitle_Click();
    EXPECT_EQ(editor.seen(), 1);
    EXPECT_TRUE(ctx().AttDoc->aOboz().isEmpty());
    EXPECT_EQ(ctx().AttDoc->aPerv(), u("АБВГ.300000.000"));
}

// Tests two separate conditions. The fixture's list row is still there in the first half, so
// database mode alone stops the editor; the second half leaves that mode and empties the list.
TEST_F(SpecWindowTitle, DatabaseModeOrAnEmptyListOpensNothing)
{
    frmSpec& f = *w;
    f.mnuViewEditData_Click();
    ModalWatch inMode(QStringLiteral("frmTitle1"));
    f.mnuTitle_Click();
    // Lets queued events run, so that an editor opened with a delay would be counted too.
    QApplication::processEvents();
    EXPECT_EQ(inMode.seen(), 0);

    // The menu command is a toggle: this second click leaves database mode.
    f.mnuViewEditData_Click();
    f.lvOccu->clearItems();
    ModalWatch empty(QStringLiteral("frmTitle1"));
    f.mnuTitle_Click();
    QApplication::processEvents();
    EXPECT_EQ(empty.seen(), 0);
    EXPECT_EQ(velto::LoadedForm(QStringLiteral("frmTitle1")), nullptr);
}

// ---- Settings ----------------------------------------------------------------------------------

namespace {

// An assembly of one component whose list line is "Вал", shown in the list; the other-items
// catalogue knows the name, so the section guess keeps it in the specification.
void OneComponent(frmSpec& f)
{
    // The name stands in the third column of the catalogue row, index 2, and must equal LineNew
    // below for the section guess to find it.
    f.arrPrchDB = {{u("1"), QString(), u("Вал")}};
    // Index 0 holds a blank record and components start at 1, so an array of size 1 means no
    // assembly.
    auto& a = ctx().OccuArray;
    a.clear();
    a.push_back(std::make_shared<clsOccu>());
    auto occ = std::make_shared<clsOccu>();
    occ->LineNew = u("Вал");
    a.push_back(occ);
    f.lvOccu->clearItems();
    f.lvOccu->addItem(QString())->setSubItem(2, u("Вал"));
}

} // namespace

TEST_F(SpecWindowTitle, FormBChosenInTheSettingsShowsItsGridAndRebuilds)
{
    frmSpec& f = *w;
    OneComponent(f);
    f.mnuViewWtop_Click();
    bool onTopInside = true;
    ModalWatch dialog(QStringLiteral("frmOptions"), [&](velto::Form&) {
        onTopInside = f.mnuViewWtop->isChecked();
        // The variant goes from "0" to "1" while the dialog is open, so the command finds a
        // difference on return: grid 0 gives way to grid 1 and the label changes from А to Б.
        ctx().settings->VariantSpec = QStringLiteral("1");
    });
    f.mnuSettOpt_Click();

    EXPECT_EQ(dialog.seen(), 1);
    EXPECT_FALSE(onTopInside);
    EXPECT_TRUE(f.mnuViewWtop->isChecked());
    EXPECT_TRUE(f.fgSpec[0]->isHidden());
    EXPECT_FALSE(f.fgSpec[1]->isHidden());
    EXPECT_EQ(f.lblVarSp->text(), u("Вариант Б"));
    EXPECT_EQ(f.lblVarSp->toolTip(), u("Вариант Б"));
    // Rebuilt: the list is filled anew and its first line is selected again.
    ASSERT_NE(f.lvOccu->selectedItem(), nullptr);
    EXPECT_EQ(f.lvOccu->selectedItem()->subItem(2), u("Вал"));
    EXPECT_TRUE(messages.texts().isEmpty()) << messages.texts().join(" | ").toStdString();
}

TEST_F(SpecWindowTitle, SettingsUnchangedOrWithoutAssemblyRebuildNothing)
{
    frmSpec& f = *w;
    // Unchanged, with an assembly: the form is applied again, nothing is rebuilt.
    OneComponent(f);
    {
        ModalWatch unchanged(QStringLiteral("frmOptions"));
        f.mnuSettOpt_Click();
        EXPECT_EQ(unchanged.seen(), 1);
    }
    // OneComponent adds its row without selecting it, and a rebuild selects the first line, so no
    // selection means no rebuild.
    EXPECT_EQ(f.lvOccu->selectedItem(), nullptr);
    EXPECT_EQ(f.lblVarSp->text(), u("Вариант А"));
    EXPECT_FALSE(f.fgSpec[0]->isHidden());

    // Changed without an assembly: labels and grids change, nothing is rebuilt.
    ctx().OccuArray.resize(1);
    ModalWatch changed(QStringLiteral("frmOptions"),
                       [](velto::Form&) { ctx().settings->VariantSpec = QStringLiteral("1"); });
    f.mnuSettOpt_Click();
    EXPECT_EQ(f.lblVarSp->text(), u("Вариант Б"));
    EXPECT_FALSE(f.fgSpec[1]->isHidden());
    EXPECT_EQ(f.lvOccu->selectedItem(), nullptr);
}

TEST_F(SpecWindowTitle, SettingsInDatabaseModeLeaveLabelsAndGrids)
{
    frmSpec& f = *w;
    f.mnuViewEditData_Click();
    ModalWatch dialog(QStringLiteral("frmOptions"),
                      [](velto::Form&) { ctx().settings->VariantSpec = QStringLiteral("1"); });
    f.mnuSettOpt_Click();
    EXPECT_EQ(dialog.seen(), 1);
    // The setting is already "1" here, but in database mode the label keeps the old variant and
    // both specification grids stay hidden.
    EXPECT_EQ(f.lblVarSp->text(), u("Вариант А"));
    EXPECT_TRUE(f.fgSpec[0]->isHidden());
    EXPECT_TRUE(f.fgSpec[1]->isHidden());
}

// A rebuild that fails is reported under the command's name with the application title alone,
// and the window is on top again afterwards.
TEST_F(SpecWindowTitle, AFailedRebuildIsReportedAndStayOnTopComesBack)
{
    frmSpec& f = *w;
    OneComponent(f);
    f.lvOccu->clearItems(); // no first list line to select again
    f.mnuViewWtop_Click();
    // This time the dialog changes ObozRecognition instead of the variant, and that too leads to a
    // rebuild, which fails on the emptied list.
    ModalWatch dialog(QStringLiteral("frmOptions"),
                      [](velto::Form&) { ctx().settings->ObozRecognition = true; });
    f.mnuSettOpt_Click();
    // An assertion that stops the test, because last() below needs a message to return.
    ASSERT_EQ(messages.messages().size(), 1u);
    const wid::Message& m = messages.last();
    EXPECT_TRUE(m.text.startsWith(u("mnuSettOpt_Click: "))) << m.text.toStdString();
    EXPECT_EQ(m.title, ctx().AppTitle);
    EXPECT_EQ(m.icon, wid::Icon::None);
    EXPECT_EQ(m.buttons, wid::Buttons::OK);
    EXPECT_TRUE(f.mnuViewWtop->isChecked());
}
