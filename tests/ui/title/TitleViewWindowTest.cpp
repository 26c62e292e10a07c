// The title-block editor's views, title-page switch, menus, toolbar and window switching,
// driven on the window offscreen.

#include "TitleEditorWorld.h"

#include "core/Forms.h"
#include "core/Settings.h"
#include "core/SettingsLoad.h"
#include "core/Twips.h"
#include "core/frmAbout.h"
#include "platform/cadmodel/Application.h"
#include "platform/system/SettingsStore.h"
#include "platform/system/Shell.h"
#include "platform/widgets/Label.h"
#include "platform/widgets/StatusPanel.h"
#include "platform/widgets/Toolbar.h"
#include "platform/widgets/TriStateCheck.h"
#include "support/ModalWatch.h"
#include "support/QtText.h"
#include "ui/title/TitleViewRules.h"
#include "ui/title/frmTitlePage.h"

#include <QAction>
#include <QApplication>
#include <QGroupBox>
#include <QMenu>
#include <QMenuBar>
#include <QPointer>
#include <QPushButton>
#include <QTest>
#include <gtest/gtest.h>

using namespace velto;

namespace {

int twips(const QWidget* w, int pixels)
{
    (void)w;
    return PixelsToTwips(pixels);
}

// Lists the visible entries in order, with "-" for a separator, so one comparison covers texts,
// order and grouping. Hidden actions are left out.
QStringList entries(const QMenu* menu)
{
    QStringList e;
    for (const QAction* a : menu->actions())
        if (a->isVisible()) e << (a->isSeparator() ? u("-") : a->text());
    return e;
}

// Asks the window itself, so a test can tell the real state from the check mark in the menu.
bool onTop(const QWidget* w)
{
    return w->windowFlags().testFlag(Qt::WindowStaysOnTopHint);
}

// The editor shown on a copy of a demo drawing, its settings in a store of its own.
struct ViewEditor {
    TitleEditorWorld t;
    frmTitle1* f = nullptr;
    // The paths the shell was asked to start, in order, refused ones included.
    QStringList started;
    std::shared_ptr<sys::Shell> shell;
    // Set to true to let the shell turn down the next starts; it is read at each call, so a test
    // can switch it at any time.
    bool refuse = false;

    explicit ViewEditor(const char* drawing = "АБВГ.731112.001 Корпус.idw")
    {
        velto::Context& c = ctx();
        // The store has to be in place before GetSettingReg loads the settings.
        c.settingsStore = std::make_shared<sys::SettingsStore>(t.w.path(u("config")));
        GetSettingReg(*c.settings, c.ExeName, c.ProgramFolder, c.StandardPrefixes,
                      c.SelectedStandardPrefixes);
        // Captures this, so the object must stay where it was built for as long as the shell is
        // used. The path is noted before the answer, which is why a refused start is listed too.
        shell = std::make_shared<sys::AnsweringShell>([this](const QString& path) {
            started << path;
            return !refuse;
        });
        ctx().shell = shell;
        ctx().AIAttached = true; // the tool menu takes the product's caption
        t.withDatabase();
        t.start({t.demo(drawing)});
        // Shown last, after the settings, the shell, the database and the drawing are ready,
        // because the loading of the window depends on them.
        f = &t.show();
    }
    QWidget* widget(const char* name) const { return f->controls().widget(QLatin1String(name)); }
    // Converted back from whole pixels, at 15 twips each, so it can differ by some twips from the
    // height asked for: 3850 twips are 257 pixels, which read as 3855.
    int frameHeight(const char* name) const { return PixelsToTwips(widget(name)->height()); }
};

} // namespace

TEST(TitleViewRules, LooksAndHeightByView)
{
    const struct {
        int view;
        int height;
        const char* caption;
        bool checked;
    } views[] = {{1, 5420, "<<", true}, {2, 5300, "<<", true}, {3, 3850, ">>", false}};
    for (const auto& v : views) {
        const TitleViewLook look = TitleViewLookOf(v.view);
        EXPECT_TRUE(look.known);
        EXPECT_EQ(look.titleHeight, v.height);
        EXPECT_EQ(look.caption, u(v.caption));
        EXPECT_EQ(look.fieldsChecked, v.checked);
    }
    EXPECT_EQ(TitleViewLookOf(3).toolTip, u("Отобразить дополнительные графы"));
    EXPECT_EQ(TitleViewLookOf(1).toolTip, u("Скрыть дополнительные графы"));
    // Views other than 1, 2 and 3 are not known, and the result says so instead of falling back to
    // one of them.
    for (const int other : {0, 4, -1})
        EXPECT_FALSE(TitleViewLookOf(other).known);
    // With a command frame of 975 twips the window needs 1755 below that frame's top, besides the
    // status bar: 300 + 4510 + 1755 = 6565.
    EXPECT_EQ(TitleWindowHeight(300, 4510, 975), 300 + 4510 + 1755);
}

TEST(TitleView, ViewsSetTheFrameTheButtonTheMenuAndTheHeight)
{
    ViewEditor e;
    frmTitle1& f = *e.f;
    auto* more = f.controls().as<QPushButton>(u("cmdAddFields"));
    // Checks that the command frame sits directly under the title frame, then works out the
    // window's height from the widgets as they are. The toolbar is not part of TitleWindowHeight,
    // so its height is added in pixels afterwards.
    const auto expectHeight = [&](const char* view) {
        const QWidget* title = e.widget("fraTitle1");
        const QWidget* commands = e.widget("fraCmd");
        EXPECT_EQ(commands->y(), title->y() + title->height()) << view;
        const int wanted = TwipsToPixels(
            TitleWindowHeight(twips(&f, f.statusBar()->sizeHint().height()),
                              twips(&f, commands->y()), twips(&f, commands->height())));
        EXPECT_EQ(f.height(), wanted + f.toolbar()->sizeHint().height()) << view;
    };
    // As loaded: the extra fields hidden.
    EXPECT_EQ(e.frameHeight("fraTitle1"), 3855) << "3850 twips in whole pixels";
    EXPECT_EQ(more->text(), u(">>"));
    EXPECT_EQ(more->toolTip(), u("Отобразить дополнительные графы"));
    EXPECT_FALSE(f.action(u("mnuViewFields"))->isChecked());
    f.ViewOfForm(3, false); // again on the shown window, whose toolbar has its own height now
    expectHeight("3");
    // Kept to show that the views can be gone through and left without the height drifting.
    const int collapsed = f.height();

    more->click();
    EXPECT_EQ(more->text(), u("<<"));
    EXPECT_EQ(more->toolTip(), u("Скрыть дополнительные графы"));
    EXPECT_TRUE(f.action(u("mnuViewFields"))->isChecked());
    // 5420 twips round to 361 pixels, and 361 times 15 is 5415.
    EXPECT_EQ(e.frameHeight("fraTitle1"), 5415);
    expectHeight("1");
    EXPECT_GT(f.height(), collapsed);

    f.ViewOfForm(2, false);
    // 5300 twips round to 353 pixels, which read back as 5295.
    EXPECT_EQ(e.frameHeight("fraTitle1"), 5295);
    expectHeight("2");
    // An unknown view changes nothing: the button, the frame and the height stay as view 2 left
    // them.
    for (const int other : {0, 4}) {
        f.ViewOfForm(other, false);
        EXPECT_EQ(more->text(), u("<<"));
        EXPECT_EQ(e.frameHeight("fraTitle1"), 5295);
        expectHeight("0");
    }
    // The menu item does what the button does.
    f.action(u("mnuViewFields"))->trigger();
    EXPECT_EQ(more->text(), u(">>"));
    EXPECT_FALSE(f.action(u("mnuViewFields"))->isChecked());
    EXPECT_EQ(f.height(), collapsed);
}

TEST(TitleView, MarginFieldsAreColouredAndTheirLabelsTakeTheFocus)
{
    ViewEditor e;
    frmTitle1& f = *e.f;
    // Qt reports a focus widget only for the active window, so the checks at the end need this.
    QApplication::setActiveWindow(&f);
    // View 1 shows the extra fields; a hidden field could not take the focus.
    f.ViewOfForm(1, false);
    // Setting the text is enough to colour the box; no separate call is made for it.
    for (const char* name : {"txtInpo", "txtInvz", "txtIndu", "txtAlit", "txtAdoc", "txtIcus"}) {
        f.textBox(QLatin1String(name))->setText(u("123"));
        EXPECT_EQ(f.textBox(QLatin1String(name))->BackColor(), 0xC0FFC0u) << name;
    }
    // A customer field is coloured also in the default texts.
    f.action(u("mnuSettDefu"))->setChecked(true);
    f.textBox(u("txtAlit"))->setText(u("Решение 5"));
    EXPECT_EQ(f.textBox(u("txtAlit"))->BackColor(), 0xC0FFC0u);
    f.action(u("mnuSettDefu"))->setChecked(false);
    // The accounting fields open their editing list when entered; a date field does not.
    f.label(u("lblIndd"))->Click();
    // The focus lands on the editor inside the box, not on the box itself.
    EXPECT_EQ(QApplication::focusWidget(), f.textBox(u("txtIndd"))->editor());
    f.label(u("lblInvz"))->Click();
    // Here the click on the label goes further than the focus: floatField names the field whose
    // editing list is open.
    EXPECT_EQ(f.floatField(), u("txtInvz"));
}

TEST(TitleView, TheTitlePageSwitchPutsTheApprovalSheetAside)
{
    ViewEditor e;
    frmTitle1& f = *e.f;
    QApplication::setActiveWindow(&f);
    clsAttDoc& rec = *ctx().AttDoc;
    // Written to the record only. The window gets it from there when the switch is turned off
    // again.
    rec.ObozLU(u("АБВГ.123456.001 СБ-ЛУ"));
    auto* titlePage = f.check(u("chkTitPage"));
    auto* lu = f.check(u("chkLU"));
    // Set to a known state first, so the click turns the switch on whatever the drawing had.
    titlePage->setValue(0);
    titlePage->click();
    EXPECT_EQ(titlePage->Value(), 1);
    EXPECT_EQ(lu->Value(), 0);
    EXPECT_FALSE(lu->isEnabled());
    // Only the window's text is emptied. The record keeps the designation, or it could not come
    // back at the next click.
    EXPECT_EQ(f.textBox(u("txtObozLU"))->Text(), QString());
    EXPECT_FALSE(e.widget("cmdTitPage")->isHidden());
    // The focus moves to the button that the switch has just revealed.
    EXPECT_EQ(QApplication::focusWidget(), e.widget("cmdTitPage"));

    titlePage->click();
    EXPECT_EQ(lu->Value(), 1);
    EXPECT_TRUE(lu->isEnabled());
    EXPECT_EQ(f.textBox(u("txtObozLU"))->Text(), u("АБВГ.123456.001 СБ-ЛУ"));
    EXPECT_TRUE(e.widget("cmdTitPage")->isHidden());

    // Without an approval designation in the record both stay empty.
    rec.ObozLU(QString());
    titlePage->click();
    // Typed while the sheet is put aside. Turning the switch off takes the text from the record,
    // which is empty now, so this must not survive.
    f.textBox(u("txtObozLU"))->setText(u("набрано"));
    titlePage->click();
    EXPECT_EQ(lu->Value(), 0);
    EXPECT_EQ(f.textBox(u("txtObozLU"))->Text(), QString());
}

TEST(TitleView, TheTitlePageDialogOpensOverTheHiddenEditorAndKeepsItsEdits)
{
    ViewEditor e;
    frmTitle1& f = *e.f;
    f.check(u("chkTitPage"))->setValue(1);
    f.textBox(u("txtDesi"))->setText(u("Набранный"));
    bool editorHidden = false;
    // Set up before the click, since the handler returns only once the dialog is closed. The
    // callback runs while the dialog is open, the only time the editor's hidden state can be seen.
    ModalWatch page(u("frmTitlePage"), [&](Form& d) {
        editorHidden = f.isHidden();
        auto& dialog = static_cast<frmTitlePage&>(d);
        dialog.textBox(u("txtCode"))->setText(u("ОКП 41"));
        // Takes the edits over and ends the dialog; without it the call below would not come back.
        dialog.btnInput_Click();
    });
    f.cmdTitPage_Click();
    EXPECT_EQ(page.seen(), 1);
    EXPECT_TRUE(editorHidden);
    EXPECT_FALSE(f.isHidden());
    EXPECT_EQ(ctx().AttDoc->TitCode(), u("ОКП 41"));
    f.Form_Activate(); // the activation after the dialog reads nothing
    EXPECT_EQ(f.textBox(u("txtDesi"))->Text(), u("Набранный"));
    // No mark of the closed dialog is left for a later activation to act on.
    EXPECT_FALSE(ctx().DialogClosed);
}

TEST(TitleMenus, MenuBarToolbarAndToolMenuByTheCommand)
{
    ViewEditor e;
    frmTitle1& f = *e.f;
    QStringList bar;
    // Reads the actions unfiltered, unlike entries(), so the registrar and the notice generator
    // are listed although both are hidden, as checked below.
    for (const QAction* a : f.menuBar()->actions())
        bar << a->objectName();
    EXPECT_EQ(bar, (QStringList{u("mnuFile"), u("mnuView"), u("mnuRegistrar"), u("mnuEco"),
                                u("mnuSett"), u("mnuHelp"), u("mnuMcad")}));
    auto* view = f.findChild<QMenu*>(u("mnuView"));
    EXPECT_EQ(entries(view), (QStringList{u("&Доп. графы"), u("-"), u("&Поверх всех окон"), u("-"),
                                          u("&Обновить")}));
    auto* tools = f.findChild<QMenu*>(u("mnuMcad"));
    EXPECT_EQ(tools->title(), u("&Велто"));
    // The blanks after the first entry belong to its text and count in the comparison.
    EXPECT_EQ(entries(tools), (QStringList{u("&Специф.          "), u("&Рамка"), u("&ТТ"),
                                           u("С&имволы"), u("&Поиск")}));
    EXPECT_EQ(f.action(u("mnuTT"))->shortcut(), QKeySequence(Qt::CTRL | Qt::Key_T));
    EXPECT_EQ(f.toolbar()->buttonToolTip(u("sett")), u("Параметры   Ctrl+O"));
    // No program files at load: neither entry of the menu bar.
    EXPECT_FALSE(f.action(u("mnuRegistrar"))->isVisible());
    EXPECT_FALSE(f.action(u("mnuEco"))->isVisible());
    // Opening the settings menu takes the focus to "Ввод и Выход".
    QApplication::setActiveWindow(&f);
    // Sending the signal runs the handler without a menu popping up.
    Q_EMIT f.findChild<QMenu*>(u("mnuSett"))->aboutToShow();
    EXPECT_EQ(QApplication::focusWidget(), e.widget("cmdExit"));
}

TEST(TitleMenus, StayOnTopIsSuspendedAroundTheSettingsButNotTouchedForTheAboutBox)
{
    ViewEditor e;
    frmTitle1& f = *e.f;
    RegisterForm(u("frmAbout"), [] { return new frmAbout; });
    QAction* wtop = f.action(u("mnuViewWtop"));
    wtop->trigger();
    EXPECT_TRUE(wtop->isChecked());
    EXPECT_TRUE(onTop(&f));
    EXPECT_EQ(f.toolbar()->value(u("wtop")), 1);
    // Starts true, so the check afterwards fails if the dialog's callback never runs.
    bool topInside = true;
    {
        // The block ends the watch before the next dialog is opened. Inside it both the window
        // flag and the menu's mark must be off, hence the "or".
        ModalWatch options(u("frmOptions"),
                           [&](Form&) { topInside = onTop(&f) || wtop->isChecked(); });
        f.toolbar()->clickButton(u("sett"));
        EXPECT_EQ(options.seen(), 1);
    }
    EXPECT_FALSE(topInside);
    // The menu, the window and the toolbar button each hold the state, so all three are checked
    // after the dialog.
    EXPECT_TRUE(wtop->isChecked());
    EXPECT_TRUE(onTop(&f));
    EXPECT_EQ(f.toolbar()->value(u("wtop")), 1);

    // Ctrl+W twice: off again.
    f.mnuViewWtop_Click();
    // With the menu call above that makes three changes: on to off, on again, and off.
    f.toolbar()->clickButton(u("wtop"));
    f.toolbar()->clickButton(u("wtop"));
    EXPECT_FALSE(wtop->isChecked());
    EXPECT_FALSE(onTop(&f));
    // The other half of the rule: with stay on top already off, opening the about box must not
    // turn it on.
    bool touched = false;
    {
        ModalWatch about(u("frmAbout"), [&](Form&) { touched = wtop->isChecked() || onTop(&f); });
        f.mnuHelpAbout_Click();
        EXPECT_EQ(about.seen(), 1);
    }
    EXPECT_FALSE(touched);
    EXPECT_FALSE(wtop->isChecked());
}

TEST(TitleMenus, ReloadShowsTheDocumentAsStored)
{
    ViewEditor e;
    frmTitle1& f = *e.f;
    const QString stored = f.textBox(u("txtOboz"))->Text();
    f.textBox(u("txtOboz"))->setText(u("АБВГ.999999.999"));
    // Reads the document again and discards what was typed.
    f.action(u("mnuFileLoad"))->trigger();
    EXPECT_EQ(f.textBox(u("txtOboz"))->Text(), stored);
}

TEST(TitleMenus, TheRegistrarStartsForTheProgramsTitleBlocksOnly)
{
    ViewEditor e("АБВГ.301100.000 СБ Привод.idw");
    frmTitle1& f = *e.f;
    // An empty file is enough, because the window only looks whether the program is there.
    const QString registrar = ctx().ProgramFolder + u("/Registrar.exe");
    QFile file(registrar);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.close();
    // The entry's visibility is settled at load, so the file made above shows only after a reload.
    f.mnuFileLoad_Click();
    EXPECT_TRUE(f.action(u("mnuRegistrar"))->isVisible());
    auto sheet = ctx().Velto->AipApp()->ActiveDocument()->ActiveSheet();
    ASSERT_TRUE(sheet && sheet->titleBlock);
    // Which title block is on the sheet decides whether the registrar starts, so the name is set
    // explicitly.
    sheet->titleBlock->definitionName = u("ESKD_A4v1");
    f.action(u("mnuRegistrar"))->trigger();
    EXPECT_EQ(e.started, QStringList{registrar});
    EXPECT_TRUE(e.t.w.messages.texts().isEmpty());

    // Refused by the system: not available.
    e.refuse = true;
    f.mnuRegistrar_Click();
    // Asserted because last() below needs a message.
    ASSERT_EQ(e.t.w.messages.texts(), QStringList{u("Регистратор обозначений недоступен")});
    EXPECT_EQ(e.t.w.messages.last().title, ctx().AppTitle);
    EXPECT_EQ(e.t.w.messages.last().icon, wid::Icon::Exclamation);
    e.refuse = false;

    // Removed after the load: the same message, nothing started.
    e.started.clear();
    e.t.w.messages.clear();
    QFile::remove(registrar);
    // The file is looked for again at the click, so a program removed after the load gives the
    // message and the shell is not asked.
    f.mnuRegistrar_Click();
    EXPECT_TRUE(e.started.isEmpty());
    EXPECT_EQ(e.t.w.messages.texts(), QStringList{u("Регистратор обозначений недоступен")});

    // A title block named otherwise: nothing at all.
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.close();
    e.t.w.messages.clear();
    // Differs from the accepted name only in the case of its letters. The program file is back in
    // place, so the silence comes from the name alone.
    sheet->titleBlock->definitionName = u("eskd_a4v1");
    f.mnuRegistrar_Click();
    EXPECT_TRUE(e.started.isEmpty());
    EXPECT_TRUE(e.t.w.messages.texts().isEmpty());
}

TEST(TitleMenus, TheNoticeGeneratorSaysWhenItCannotStart)
{
    ViewEditor e;
    frmTitle1& f = *e.f;
    // No program file yet, so the message comes without a call to the shell: the list checked
    // further down holds the later start only.
    f.mnuEco_Click();
    EXPECT_EQ(e.t.w.messages.texts(), QStringList{u("Генератор извещений недоступен")});
    EXPECT_EQ(e.t.w.messages.last().title, ProgramTitle());
    const QString eco = ctx().ProgramFolder + u("/eco.exe");
    QFile file(eco);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.close();
    e.t.w.messages.clear();
    f.mnuEco_Click();
    EXPECT_EQ(e.started, QStringList{eco});
    EXPECT_TRUE(e.t.w.messages.texts().isEmpty());
    e.refuse = true;
    f.mnuEco_Click();
    // A refused start gives the same text as a missing file.
    EXPECT_EQ(e.t.w.messages.texts(), QStringList{u("Генератор извещений недоступен")});
}

// By the command "-ti" on a copy of the demo drawing: the views change the height, stay on top
// goes off again, and the tool menu switches to another window and unloads the editor.
TEST(TitleMenus, TheDemoDrawingsEditorSwitchesToTheFrameWindow)
{
    TitleEditorWorld t;
    t.withDatabase();
    ctx().AIAttached = true;
    t.start({t.demo("АБВГ.731112.001 Корпус.idw")});
    // A bare Form under the frame window's name gives the switch something to open.
    RegisterForm(u("frmFrame"), [] { return new Form(QStringLiteral("frmFrame")); });
    // Becomes null when the window is deleted, so it can still be asked after the switch.
    QPointer<frmTitle1> f = new frmTitle1;
    f->Load();
    f->show();
    // Called by hand, as the activation that a window system would send cannot be relied on
    // offscreen.
    f->Form_Activate();
    QApplication::setActiveWindow(f);
    auto* more = f->controls().as<QPushButton>(u("cmdAddFields"));
    // A real mouse event, so the button must also be visible and enabled for the click to count.
    QTest::mouseClick(more, Qt::LeftButton);
    EXPECT_EQ(more->text(), u("<<"));
    const int expanded = f->height();
    QTest::mouseClick(more, Qt::LeftButton);
    EXPECT_EQ(more->text(), u(">>"));
    EXPECT_LT(f->height(), expanded);
    // Ctrl+W twice: on top and off again.
    QAction* wtop = f->action(u("mnuViewWtop"));
    wtop->trigger();
    EXPECT_TRUE(onTop(f));
    wtop->trigger();
    EXPECT_FALSE(onTop(f));
    // Ctrl+R: the frame window.
    EXPECT_EQ(f->action(u("mnuFrame"))->shortcut(), QKeySequence(Qt::CTRL | Qt::Key_R));
    f->action(u("mnuFrame"))->trigger();
    // Deferred deletions wait for an event loop, which the test does not run, so they are carried
    // out here.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    // Either end is accepted: the window deleted, or still there but unloaded.
    EXPECT_TRUE(f.isNull() || !f->isLoaded());
    Form* frame = LoadedForm(u("frmFrame"));
    ASSERT_NE(frame, nullptr);
    EXPECT_TRUE(frame->isVisible());
    frame->Unload();
    EXPECT_TRUE(t.w.messages.texts().isEmpty()) << t.w.messages.texts().join('|').toStdString();
}

TEST(TitleMenus, OverTheSpecificationWindowTheViewMenuIsShortAndTheToolbarSmall)
{
    TitleEditorWorld t;
    Form spec(QStringLiteral("frmSpec"));
    // The specification window must be loaded before the editor, which finds it while loading and
    // sets OpenedFromSpec.
    spec.Load();
    spec.show();
    frmTitle1& f = t.load();
    ASSERT_TRUE(ctx().OpenedFromSpec);
    // The stay-on-top entry goes together with one separator, so no two separators are left side
    // by side.
    EXPECT_EQ(entries(f.findChild<QMenu*>(u("mnuView"))),
              (QStringList{u("&Доп. графы"), u("-"), u("&Обновить")}));
    EXPECT_FALSE(f.action(u("mnuMcad"))->isVisible());
    EXPECT_FALSE(f.toolbar()->isButtonVisible(u("wtop")));
    EXPECT_TRUE(f.toolbar()->isButtonVisible(u("sett")));
    EXPECT_TRUE(f.toolbar()->isButtonVisible(u("help")));
    spec.Unload();
}
