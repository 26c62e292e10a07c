// The specification window as the user meets it: opening with and without the load dialog,
// the stored placement, the menus and the toolbar, the external programs, the timers and the
// close that asks before it drops changed records.

#include "SpecWorld.h"
#include "core/Context.h"
#include "core/Executions.h"
#include "core/Forms.h"
#include "core/Messages.h"
#include "core/Settings.h"
#include "platform/runtime/Numbers.h"
#include "platform/system/SettingsStore.h"
#include "platform/system/Shell.h"
#include "platform/widgets/GridView.h"
#include "platform/widgets/ImageList.h"
#include "platform/widgets/ListView.h"
#include "platform/widgets/PictureBox.h"
#include "platform/widgets/StatusPanel.h"
#include "platform/widgets/TabStrip.h"
#include "platform/widgets/Toolbar.h"
#include "support/QtText.h"
#include "ui/specification/SpecWindowRules.h"
#include "ui/specification/frmExec.h"
#include "ui/specification/frmLoad.h"
#include "ui/specification/frmSect.h"
#include "ui/specification/frmSpec.h"

#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QFile>
#include <QFontMetrics>
#include <QGuiApplication>
#include <QImage>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QMenuBar>
#include <QPixmapCache>
#include <QPlainTextEdit>
#include <QPointer>
#include <QPushButton>
#include <QScreen>
#include <QTimer>
#include <gtest/gtest.h>
#include <ostream>
#include <vector>

namespace {

using velto::ctx;

// The window opens at its default size on a screen of 1920 x 1080.
const QRect kScreen(0, 0, 1920, 1080);

// At 15 twips to the pixel this gives 1920 × 15 = 28800 for the width and 1080 × 15 = 16200 for
// the height.
float screenTwips(bool width)
{
    return float(15 * (width ? kScreen.width() : kScreen.height()));
}

} // namespace

TEST(SpecWindowStart, FirstStartHidesTheWindowForTheLoadDialog)
{
    SpecWorld w;
    // The setting has to be in place before the window opens, because the opening itself decides
    // between showing the window and showing the load dialog.
    ctx().settings->StatrtSpecWindow = QStringLiteral("0");
    frmSpec& spec = w.open(kScreen);
    EXPECT_FALSE(spec.isVisible());
    auto* dialog = qobject_cast<frmLoad*>(spec.loadDialog());
    ASSERT_TRUE(dialog);
    EXPECT_TRUE(dialog->isVisible());
    // The tag marks the dialog of the program's start. The dialog opened from the menu has an
    // empty tag, and cancelling that one brings the window back instead of ending the program.
    EXPECT_EQ(dialog->tag(), QStringLiteral("StartSpecWinLoad"));
    // The hidden window already has its placement, so it is in the right place as soon as it is
    // shown: left (28800 − 13575) / 2 = 7612.5, top (16200 − 13500) / 2 = 1350.
    const velto::TwipsRect r = spec.windowTwips();
    EXPECT_FLOAT_EQ(r.Width, 13575);
    EXPECT_FLOAT_EQ(r.Height, 13500);
    EXPECT_FLOAT_EQ(r.Left, (screenTwips(true) - 13575) / 2);
    EXPECT_FLOAT_EQ(r.Top, (screenTwips(false) - 13500) / 2);
    EXPECT_EQ(w.setting(QStringLiteral("NaimToPartNumber")), QStringLiteral("0"));
    EXPECT_FALSE(spec.mbLoad);

    // Closing the dialog without a load takes the window with it, and the program ends.
    dialog->cmdCancel_Click();
    EXPECT_FALSE(velto::LoadedForm(QStringLiteral("frmSpec")));
    EXPECT_EQ(w.ends, 1);
}

// The open stores the part-number option and the component view; a store that holds them
// already is not written again: its file stays as it was, the lines a user wrote by hand too.
TEST(SpecWindowStart, TheOpenStoresOnlySettingsTheStoreLacks)
{
    {
        // The inner block destroys this world before the next one is built, so the two windows
        // never exist side by side.
        SpecWorld w;
        w.open();
        EXPECT_EQ(w.setting(QStringLiteral("NaimToPartNumber")), QStringLiteral("0"));
        EXPECT_EQ(w.setting(QStringLiteral("ViewOccureces")), QStringLiteral("1"));
    }
    SpecWorld w;
    w.store(QStringLiteral("NaimToPartNumber"), QStringLiteral("0"));
    // The value differs from the "1" that the opening writes into a store without it. A window
    // that ignored the store would therefore show the detailed view and fail below.
    w.store(QStringLiteral("ViewOccureces"), QStringLiteral("0"));
    const QString file = ctx().settingsStore->file(ctx().ExeName);
    QFile f(file);
    ASSERT_TRUE(f.open(QIODevice::Append));
    // The line is appended directly to the file, past the settings store. Comparing the bytes of
    // the file then reveals even a rewrite that leaves all values the same.
    f.write("; written by hand\n");
    f.close();
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    const QByteArray before = f.readAll();
    f.close();
    frmSpec& spec = w.open();
    EXPECT_FALSE(spec.mbViewOccuDeta);
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    EXPECT_EQ(f.readAll(), before);
    f.close();
    // A value that differs is written.
    spec.optViewOccu_Click(1);
    // Index 1 selects the detailed view, so the stored "0" changes to "1".
    EXPECT_EQ(w.setting(QStringLiteral("ViewOccureces")), QStringLiteral("1"));
}

// The toolbar pictures of a window opened again are those the first opening drew, and those
// drawn afresh when none are kept.
TEST(SpecWindowStart, ToolbarPicturesAreTheSameAtEveryOpening)
{
    // The pictures are collected list by list in the order of their keys, so comparing two results
    // checks the order as well as the pixels.
    const auto picturesOf = [](const frmSpec& spec) {
        std::vector<QImage> images;
        for (const wid::ImageList* list : spec.ilTbrIco)
            for (const QString& key : list->keys())
                images.push_back(list->picture(key).toImage());
        return images;
    };
    // The cache is shared by the whole process, and pictures kept from an earlier test would spare
    // this first opening the drawing.
    QPixmapCache::clear();
    std::vector<QImage> first;
    {
        SpecWorld w;
        first = picturesOf(w.open());
    }
    // Both picture lists hold one picture for each button, which makes 2 × 11 = 22.
    EXPECT_EQ(first.size(), 2 * velto::specification::ToolbarButtons().size());
    {
        SpecWorld w;
        // The cache still holds the pictures of the first opening, whose world is gone by now.
        EXPECT_EQ(picturesOf(w.open()), first);
    }
    // Emptying the cache again makes the third opening draw for itself, which checks that drawing
    // gives the same pixels each time.
    QPixmapCache::clear();
    SpecWorld w;
    EXPECT_EQ(picturesOf(w.open()), first);
}

TEST(SpecWindowStart, ShownAtOnceWithItsStartState)
{
    SpecWorld w;
    w.store(QStringLiteral("WindowPosition"), QStringLiteral("100,200,14000,11000"));
    frmSpec& spec = w.open();
    EXPECT_TRUE(spec.isVisible());
    EXPECT_FALSE(spec.loadDialog());
    const velto::TwipsRect r = spec.windowTwips();
    EXPECT_EQ((std::array<float, 4>{r.Left, r.Top, r.Width, r.Height}),
              (std::array<float, 4>{100, 200, 14000, 11000}));
    EXPECT_EQ(spec.sbOccu->panel(QStringLiteral("state"))->text(),
              QStringLiteral("Начните работу с команды меню Файл > Загрузить... (Ctrl+L)"));
    EXPECT_EQ(spec.txtAutoSort->text(), QStringLiteral("Автосортировка записей — ВКЛЮЧЕНО"));
    // The toolbar button, the menu entry and the indicator text show one and the same setting and
    // have to agree from the start.
    EXPECT_EQ(spec.tbOccu->value(QStringLiteral("autosort")), 1);
    EXPECT_TRUE(spec.mnuAsseAutoSort->isChecked());
    // Records can be moved by hand just while automatic sorting is off, so the move button and its
    // menu entry start disabled.
    EXPECT_FALSE(spec.cmdMove[0]->isEnabled());
    EXPECT_FALSE(spec.mnuOccuUp->isEnabled());
    EXPECT_EQ(spec.cmdAttrToNaim->toolTip(), QStringLiteral("Part Number — в Наименование"));
    EXPECT_EQ(spec.mnuOccuAttrToNaim->text(), QStringLiteral("Part Number — в Наименование"));
    EXPECT_EQ(spec.chkCodeView->text(), QStringLiteral("Показывать коды исполнений"));
    EXPECT_EQ(spec.lblVarSp->text(), QStringLiteral("Вариант А"));
    EXPECT_TRUE(spec.mnuViewOccuDeta->isChecked());
    EXPECT_FALSE(spec.mnuViewOccuCond->isChecked());
    EXPECT_TRUE(spec.mbViewOccuDeta);
    // isVisibleTo asks whether the grid would show if the window did, so the answer does not
    // depend on the state of the window itself.
    EXPECT_TRUE(spec.fgSpec[0]->isVisibleTo(&spec));
    EXPECT_FALSE(spec.fgSpec[1]->isVisibleTo(&spec));
    EXPECT_FALSE(spec.cmdStop->isVisibleTo(&spec));
    EXPECT_FALSE(spec.Timer1->isActive());
    EXPECT_FALSE(spec.Timer2->isActive());
    // Without the program files their entries are not shown.
    EXPECT_FALSE(spec.mnuReg->isVisible());
    EXPECT_FALSE(spec.mnuEco->isVisible());
    EXPECT_EQ(spec.mSectColor[0], 0x33CC66);
    // The hidden heading boxes lie over the name box and cover it between them.
    const velto::TwipsRect naim = spec.twips(spec.txtNaim);
    const velto::TwipsRect head0 = spec.twips(spec.txtHead[0]);
    const velto::TwipsRect head1 = spec.twips(spec.txtHead[1]);
    EXPECT_TRUE(spec.txtHead[0]->isHidden() && spec.txtHead[1]->isHidden());
    EXPECT_EQ(spec.txtHead[0]->toPlainText(), QString());
    // The upper box starts at the name box's top and the lower one ends at its bottom. The check
    // between them allows an overlap but no gap through which the name box would show.
    EXPECT_FLOAT_EQ(head0.Top, naim.Top);
    EXPECT_GE(head0.Top + head0.Height, head1.Top);
    EXPECT_FLOAT_EQ(head1.Top + head1.Height, naim.Top + naim.Height);
    EXPECT_EQ(spec.txtPartNumber->text(), QString());
}

TEST(SpecWindowStart, BadStoredPositionGivesTheDefault)
{
    for (const char* stored : {"100,200,14000", "1,2,3,4,5", "a,b,c,d"}) {
        SCOPED_TRACE(stored);
        // Each stored text gets a world of its own, so nothing saved by the previous window
        // reaches the next.
        SpecWorld w;
        w.store(QStringLiteral("WindowPosition"), QString::fromUtf8(stored));
        // A word in place of a number sends the splitter to its own default, independently of the
        // placement.
        w.store(QStringLiteral("SpecLeft"), QStringLiteral("много"));
        // The fixed screen holds the default size whole; on a lower one the height would be fitted
        // and 13500 would not be reached.
        frmSpec& spec = w.open(kScreen);
        EXPECT_FLOAT_EQ(spec.windowTwips().Width, 13575);
        EXPECT_FLOAT_EQ(spec.windowTwips().Height, 13500);
        // The default share is taken from the design width of the frame, not from the width the
        // window has at the moment.
        EXPECT_FLOAT_EQ(spec.mSpecLeft, 0.85f * frmSpec::kFrameDesignWidth);
    }
}

TEST(SpecWindowStart, IndicatorsShowTheirWholeTextAndToolbarPicturesDiffer)
{
    SpecWorld w;
    frmSpec& spec = w.open();
    for (QLineEdit* box : {spec.txtObozRecog, spec.txtAutoSort}) {
        SCOPED_TRACE(box->objectName().toStdString());
        // An empty text would fit into a box of any width and make the next check pass without
        // meaning.
        ASSERT_FALSE(box->text().isEmpty());
        // The text has to leave 6 pixels of the box's width free.
        EXPECT_LE(QFontMetrics(box->font()).horizontalAdvance(box->text()), box->width() - 6);
    }
    spec.mnuAsseAutoSort_Click(); // the other state's text fits as well
    EXPECT_LE(QFontMetrics(spec.txtAutoSort->font()).horizontalAdvance(spec.txtAutoSort->text()),
              spec.txtAutoSort->width() - 6);

    QList<QImage> seen;
    for (const QString& key : spec.ilTbrIco[0]->keys()) {
        const QImage picture = spec.ilTbrIco[0]->picture(key).toImage();
        // QImage compares by content, so two keys with equally drawn pictures are found even
        // though they are separate images.
        EXPECT_FALSE(seen.contains(picture)) << key.toStdString();
        seen << picture;
    }
    // A picture is added whether or not it was seen before, so this counts the keys, one for each
    // of the toolbar's 11 buttons. That the pictures differ is checked inside the loop.
    EXPECT_EQ(seen.size(), 11);
}

TEST(SpecWindowStart, ProgramFilesShowTheirEntries)
{
    SpecWorld w;
    // The files must be there before the window opens, since the opening decides whether the
    // entries are shown. Their content does not matter here.
    testing_support::writeFile(ctx().ProgramFolder + QStringLiteral("/Registrar.exe"), "x");
    testing_support::writeFile(ctx().ProgramFolder + QStringLiteral("/eco.exe"), "x");
    frmSpec& spec = w.open();
    EXPECT_TRUE(spec.mnuReg->isVisible());
    EXPECT_TRUE(spec.mnuEco->isVisible());
}

TEST(SpecWindowClose, StoresPlacementAndSplitter)
{
    SpecWorld w;
    w.store(QStringLiteral("WindowPosition"), QStringLiteral("100,200,14000,11000"));
    frmSpec& spec = w.open();
    // The splitter is read before the exit, because the window is no longer loaded afterwards.
    const float splitter = spec.twips(spec.picSplitter).Left;
    spec.mnuFileExit_Click();
    // A window closed in its normal state stores its placement unchanged, so opening and closing
    // it does not make it wander.
    EXPECT_EQ(w.setting(QStringLiteral("WindowPosition")), QStringLiteral("100,200,14000,11000"));
    // The expected text is made with the program's own number conversion, so it has the same form
    // as the stored one.
    EXPECT_EQ(w.setting(QStringLiteral("SpecLeft")), rt::CStrSingle(splitter));
    EXPECT_FALSE(velto::LoadedForm(QStringLiteral("frmSpec")));
}

TEST(SpecWindowClose, ChangedRecordsAskBeforeTheWindowCloses)
{
    SpecWorld w;
    frmSpec& spec = w.open();
    // Nothing changed: no question.
    EXPECT_TRUE(spec.ConfirmClose());
    EXPECT_TRUE(w.messages.messages().empty());

    // Handing the sections back marks the specification as changed even if the content is the
    // same; the setter does not compare.
    spec.arrNote(spec.arrNote()); // the sections dialog hands its copy back
    EXPECT_TRUE(spec.specChanged());
    // The answer is laid ready first, because the question is asked and answered within the click.
    w.messages.answer(wid::mb::ResNo);
    spec.mnuFileExit_Click();
    ASSERT_EQ(w.messages.messages().size(), 1u);
    EXPECT_EQ(w.messages.last().text,
              QStringLiteral("Изменения спецификации не выведены. Закрыть окно?"));
    EXPECT_EQ(w.messages.last().buttons, wid::Buttons::YesNo);
    EXPECT_TRUE(spec.isLoaded());
    // The placement is stored after the question has been passed, so a refused close leaves the
    // store untouched.
    EXPECT_EQ(w.setting(QStringLiteral("WindowPosition")), QStringLiteral("<none>"));

    // A switch to another window asks too; No keeps this one and opens no other.
    w.messages.answer(wid::mb::ResNo);
    spec.mnuFrame_Click();
    EXPECT_EQ(w.messages.messages().size(), 2u);
    EXPECT_TRUE(spec.isLoaded());
    EXPECT_TRUE(spec.isVisible());

    w.messages.answer(wid::mb::ResYes);
    // Closing the window directly asks the same question as the menu's exit. With Yes the count of
    // messages reaches three and the form is unloaded.
    spec.close();
    EXPECT_EQ(w.messages.messages().size(), 3u);
    EXPECT_FALSE(velto::LoadedForm(QStringLiteral("frmSpec")));
}

TEST(SpecWindowMenus, CaptionsAndShortcuts)
{
    SpecWorld w;
    w.open();
    struct Entry {
        const char* name;
        const char* caption;
        QKeySequence keys;
    };
    // Captions are compared with their ampersands and trailing spaces. An empty key sequence is an
    // expectation too: an entry that gains a shortcut fails here.
    const Entry entries[] = {
        {"mnuFileLoad", "&Загрузить...", QKeySequence(Qt::CTRL | Qt::Key_L)},
        {"mnuFileExec", "&Выполнить...", QKeySequence(Qt::CTRL | Qt::Key_E)},
        {"mnuFileExit", "В&ыход", QKeySequence()},
        {"mnuViewEditData", "&База данных", QKeySequence()},
        {"mnuViewOccuCond", "&Сжато", QKeySequence(Qt::Key_F2)},
        {"mnuViewOccuDeta", "&Подробно", QKeySequence(Qt::Key_F3)},
        {"mnuViewWtop", "&Поверх всех окон", QKeySequence(Qt::CTRL | Qt::Key_W)},
        {"mnuViewRefresh", "&Обновить", QKeySequence(Qt::Key_F5)},
        {"mnuAsseAutoSort", "&Автосортировка", QKeySequence(Qt::CTRL | Qt::Key_S)},
        {"mnuAsseItemsLock", "&Не изменять номера позиций", QKeySequence()},
        {"mnuPoziNew", "&Нов&ый номер позиции", QKeySequence()},
        {"mnuSubstituteAdd", "&Добавить", QKeySequence(Qt::SHIFT | Qt::Key_Insert)},
        {"mnuSubstituteDel", "&Удалить", QKeySequence(Qt::SHIFT | Qt::Key_Delete)},
        {"mnuOccuApplyIsp", "Применить ко всем испо&лнениям", QKeySequence(Qt::Key_F8)},
        {"mnuSectDoku", "&Документация", QKeySequence(Qt::CTRL | Qt::Key_D)},
        {"mnuSectNote", "П&римечание", QKeySequence(Qt::CTRL | Qt::Key_N)},
        {"mnuTitle", "&Осн. надпись", QKeySequence(Qt::CTRL | Qt::Key_B)},
        {"mnuSettOpt", "&Параметры...", QKeySequence(Qt::CTRL | Qt::Key_O)},
        {"mnuHelpAbout", "О &программе...", QKeySequence(Qt::CTRL | Qt::Key_A)},
        {"mnuFrame", "&Рамка            ", QKeySequence(Qt::CTRL | Qt::Key_R)},
        {"mnuFind", "&Поиск", QKeySequence(Qt::CTRL | Qt::Key_F)},
        {"mnuDataDel", "&Удалить запись из БД", QKeySequence()},
    };
    for (const Entry& e : entries) {
        SCOPED_TRACE(e.name);
        QAction* a = w.action(e.name);
        // The pointer is used in the next lines, so a missing action ends the test here instead of
        // crashing it.
        ASSERT_TRUE(a);
        EXPECT_EQ(a->text(), QString::fromUtf8(e.caption));
        EXPECT_EQ(a->shortcut(), e.keys);
    }
    EXPECT_EQ(w.window->mnuOccuMate->actions().size(), 11);
    EXPECT_EQ(w.window->mnuMcad->title(), QStringLiteral("&Велто"));
    EXPECT_FALSE(w.window->mnuRen->isVisible());
    // The database menu is popped up by the list only.
    EXPECT_FALSE(w.window->menuBar()->actions().contains(w.window->mnuData->menuAction()));
}

TEST(SpecWindowMenus, ComponentViewSwitchesKeepOneEntryChecked)
{
    SpecWorld w;
    frmSpec& spec = w.open();
    QAction* f2 = w.action("mnuViewOccuCond");
    QAction* f3 = w.action("mnuViewOccuDeta");
    f2->trigger();
    EXPECT_TRUE(f2->isChecked());
    EXPECT_FALSE(f3->isChecked());
    // The apply button belongs to the detailed view; it is disabled in the compact one and comes
    // back with F3.
    EXPECT_FALSE(spec.cmdApply[0]->isEnabled());
    EXPECT_FALSE(spec.mbViewOccuDeta);
    EXPECT_EQ(w.setting(QStringLiteral("ViewOccureces")), QStringLiteral("0"));
    // F2 while compact is checked does nothing at all.
    w.store(QStringLiteral("ViewOccureces"), QStringLiteral("untouched"));
    f2->trigger();
    // Triggering a plain checkable action would uncheck it, and then neither of the two views
    // would be marked.
    EXPECT_TRUE(f2->isChecked());
    EXPECT_EQ(w.setting(QStringLiteral("ViewOccureces")), QStringLiteral("untouched"));
    f3->trigger();
    EXPECT_TRUE(f3->isChecked());
    EXPECT_FALSE(f2->isChecked());
    EXPECT_TRUE(spec.cmdApply[0]->isEnabled());
    EXPECT_EQ(w.setting(QStringLiteral("ViewOccureces")), QStringLiteral("1"));
}

TEST(SpecWindowMenus, OnTopAndItemLockToggleBackTwice)
{
    SpecWorld w;
    frmSpec& spec = w.open();
    QAction* wtop = w.action("mnuViewWtop");
    wtop->trigger();
    EXPECT_TRUE(wtop->isChecked());
    EXPECT_EQ(spec.tbOccu->value(QStringLiteral("wtop")), 1);
    EXPECT_TRUE(spec.windowFlags().testFlag(Qt::WindowStaysOnTopHint));
    // The first switch came from the menu and this one comes from the toolbar. Both have to work
    // on the same state, so the second one turns it off again in the menu, the button and the
    // window flag.
    spec.tbOccu->clickButton(QStringLiteral("wtop"));
    EXPECT_FALSE(wtop->isChecked());
    EXPECT_EQ(spec.tbOccu->value(QStringLiteral("wtop")), 0);
    EXPECT_FALSE(spec.windowFlags().testFlag(Qt::WindowStaysOnTopHint));

    // Without a loaded assembly the menu entry is disabled, so the lock is switched with the
    // toolbar button.
    EXPECT_FALSE(spec.mnuAsseItemsLock->isEnabled());
    spec.tbOccu->clickButton(QStringLiteral("itemslock"));
    EXPECT_TRUE(spec.mnuAsseItemsLock->isChecked());
    EXPECT_TRUE(ctx().ItemsLocked);
    EXPECT_EQ(spec.tbOccu->value(QStringLiteral("itemslock")), 1);
    // A new position number can be given just while the numbers are locked, so this entry follows
    // the lock in both directions.
    EXPECT_TRUE(spec.mnuPoziNew->isEnabled());
    spec.tbOccu->clickButton(QStringLiteral("itemslock"));
    EXPECT_FALSE(spec.mnuAsseItemsLock->isChecked());
    EXPECT_FALSE(ctx().ItemsLocked);
    EXPECT_EQ(spec.tbOccu->value(QStringLiteral("itemslock")), 0);
    EXPECT_FALSE(spec.mnuPoziNew->isEnabled());
}

TEST(SpecWindowMenus, AutoSortFromTheMenuStoresTheSetting)
{
    SpecWorld w;
    frmSpec& spec = w.open();
    w.action("mnuAsseAutoSort")->trigger();
    // The change has to reach both the settings in memory and the store: the window works with the
    // first, and the next start reads the second.
    EXPECT_FALSE(ctx().settings->Autosorting);
    EXPECT_FALSE(spec.mnuAsseAutoSort->isChecked());
    EXPECT_EQ(w.setting(QStringLiteral("Autosorting")), QStringLiteral("0"));
    EXPECT_EQ(spec.tbOccu->value(QStringLiteral("autosort")), 0);
    // With automatic sorting off, moving records by hand becomes available, the reverse of the
    // state at the start.
    EXPECT_TRUE(spec.cmdMove[0]->isEnabled());
    EXPECT_TRUE(spec.mnuOccuDown->isEnabled());
    EXPECT_EQ(spec.txtAutoSort->text(), QStringLiteral("Автосортировка записей — ОТКЛЮЧЕНО"));
}

TEST(SpecWindowMenus, SectionsAndExecuteNeedALoadedListOutsideDatabaseMode)
{
    SpecWorld w;
    frmSpec& spec = w.open();
    // No assembly loaded: nothing opens.
    w.action("mnuSectDoku")->trigger();
    spec.mnuFileExec_Click();
    EXPECT_FALSE(velto::LoadedForm(QStringLiteral("frmSect")));

    // One row in the list is enough to count as a loaded assembly; no document is needed.
    spec.lvOccu->addColumn({});
    spec.lvOccu->addItem(QStringLiteral("деталь"));
    // The list is filled now, so it is the database mode alone that keeps the dialog from opening.
    spec.mbEditData = true;
    w.action("mnuSectDoku")->trigger();
    EXPECT_FALSE(velto::LoadedForm(QStringLiteral("frmSect")));

    // With the list and on top: the dialog opens on its section, on-top comes back after.
    spec.mbEditData = false;
    spec.mnuViewWtop_Click();
    // The menu key "komt" leads to the section "Комплекты", whose name is also left in the shared
    // context.
    spec.tbOccu->clickMenuEntry(QStringLiteral("sect"), QStringLiteral("komt"));
    auto* sections = qobject_cast<frmSect*>(velto::LoadedForm(QStringLiteral("frmSect")));
    ASSERT_TRUE(sections);
    EXPECT_EQ(sections->section(), QStringLiteral("Комплекты"));
    EXPECT_EQ(ctx().SectionToOpen, QStringLiteral("Комплекты"));
    EXPECT_TRUE(spec.mnuViewWtop->isChecked());

    // The execute dialog is modal: the window is not on top while it is open.
    bool onTopMeanwhile = true;
    QString shown;
    // The trigger below does not return until the modal dialog is closed. The check is therefore
    // queued beforehand and runs in the dialog's own event loop, with the dialog already open.
    QTimer::singleShot(0, &spec, [&] {
        onTopMeanwhile = spec.mnuViewWtop->isChecked();
        if (auto* exec = qobject_cast<frmExec*>(velto::LoadedForm(QStringLiteral("frmExec")))) {
            shown = exec->windowTitle();
            // This closes the dialog; without it the trigger would wait forever and the test would
            // hang.
            exec->cmdBtn_Click(1);
        }
    });
    w.action("mnuFileExec")->trigger();
    EXPECT_EQ(shown, velto::FormCaption(QStringLiteral("Выполнить")));
    EXPECT_FALSE(onTopMeanwhile);
    EXPECT_TRUE(spec.mnuViewWtop->isChecked());
    EXPECT_FALSE(velto::LoadedForm(QStringLiteral("frmExec")));
}

TEST(SpecWindowMenus, ExternalProgramMissingOrNotStartableSaysSo)
{
    SpecWorld w;
    QStringList started;
    // The replaced shell notes each path it is asked to start and reports success for eco.exe
    // alone, so Registrar.exe plays the program that refuses. The list is declared first because
    // the function refers to it.
    velto::Replacement<std::shared_ptr<sys::Shell>> shell(
        ctx().shell, std::make_shared<sys::AnsweringShell>([&](const QString& p) {
            started << p;
            return p.endsWith(QLatin1String("eco.exe"));
        }));
    frmSpec& spec = w.open();
    spec.mnuReg_Click();
    ASSERT_EQ(w.messages.messages().size(), 1u);
    EXPECT_EQ(w.messages.last().text, QStringLiteral("Регистратор недоступен"));
    EXPECT_EQ(w.messages.last().icon, wid::Icon::Information);
    EXPECT_EQ(w.messages.last().title, velto::ProgramTitle());
    // The file is looked for before the shell is asked, so the list of attempts stays empty.
    EXPECT_TRUE(started.isEmpty()) << "no attempt without the file";

    // Present but refusing to start: the same message.
    testing_support::writeFile(ctx().ProgramFolder + QStringLiteral("/Registrar.exe"), "x");
    spec.mnuReg_Click();
    EXPECT_EQ(w.messages.messages().size(), 2u);
    EXPECT_EQ(w.messages.last().text, QStringLiteral("Регистратор недоступен"));

    testing_support::writeFile(ctx().ProgramFolder + QStringLiteral("/eco.exe"), "x");
    spec.mnuEco_Click();
    // A successful start shows no message, so the count stays at the two from the registrar.
    EXPECT_EQ(w.messages.messages().size(), 2u);
    EXPECT_EQ(started.last(), ctx().ProgramFolder + QStringLiteral("/eco.exe"));
}

TEST(SpecWindowMenus, LoadHidesTheWindowForTheDialogAndClosingItShowsTheWindowAgain)
{
    SpecWorld w;
    frmSpec& spec = w.open();
    w.action("mnuFileLoad")->trigger();
    EXPECT_FALSE(spec.isVisible());
    auto* dialog = qobject_cast<frmLoad*>(spec.loadDialog());
    ASSERT_TRUE(dialog);
    EXPECT_TRUE(dialog->isVisible());
    // The empty tag sets this dialog apart from the one at the program's start, so cancelling it
    // returns to the window and the program goes on.
    EXPECT_EQ(dialog->tag(), QString());
    dialog->cmdCancel_Click();
    EXPECT_TRUE(spec.isLoaded());
    EXPECT_TRUE(spec.isVisible());
    EXPECT_EQ(w.ends, 0);
}

TEST(SpecWindowTimers, TabTimerSelectsTheLoadedExecutionOnceAndStops)
{
    SpecWorld w;
    frmSpec& spec = w.open();
    for (const char* code : {"К0", "К1", "К2"})
        spec.tsVars->addTabItem(QString::fromUtf8(code), QStringLiteral("headsbordis"));
    spec.mAsseDoc = QStringLiteral("/проекты/Привод/Привод.iam");
    // This index counts from 0 and the tabs of the strip from 1, so 1 selects tab 2, "К1".
    spec.mVarIndex = 1;
    spec.Timer2->start();
    // The handler is called directly so that the test need not wait for the interval. The timer is
    // started first, since otherwise its being inactive afterwards would prove nothing.
    spec.Timer2_Timer();
    EXPECT_EQ(spec.tsVars->selectedIndex(), 2);
    // Of the document's path just the file name is shown.
    EXPECT_EQ(spec.txtTopSbor->text(), QStringLiteral("Привод.iam"));
    EXPECT_FALSE(spec.Timer2->isActive());
    // The flag has to be down again after the selection made by the program.
    EXPECT_FALSE(spec.mbTabSelect);
    // A tab beyond the strip is passed over; the timer still stops.
    spec.mVarIndex = 7;
    spec.Timer2->start();
    spec.Timer2_Timer();
    EXPECT_EQ(spec.tsVars->selectedIndex(), 2);
    EXPECT_FALSE(spec.Timer2->isActive());

    spec.Timer1->start();
    spec.Timer1_Timer();
    EXPECT_FALSE(spec.Timer1->isActive());
}
