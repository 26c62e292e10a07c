// The requirements window as the user meets it: its controls, the springing back to its
// smallest size, the splitters, its stored place and its font size.

#include "TTTestWorld.h"
#include "core/Context.h"
#include "core/Settings.h"
#include "core/frmAbout.h"
#include "platform/system/SettingsStore.h"
#include "platform/widgets/ListView.h"
#include "platform/widgets/PictureBox.h"
#include "platform/widgets/SpinScrollBar.h"
#include "platform/widgets/TabStrip.h"
#include "platform/widgets/TextBox.h"
#include "platform/widgets/TreeView.h"
#include "support/TestSupport.h"
#include "tt/frmTT.h"

#include "platform/widgets/StatusPanel.h"
#include <QAbstractButton>
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QMenuBar>
#include <QPointer>
#include <QPushButton>
#include <QScreen>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>
#include <QWindow>
#include <gtest/gtest.h>

using velto::ctx;

TEST(TTWindow, EveryControlIsMadeWithItsNameCaptionTipAndPanel)
{
    TTWorld w;
    frmTT& f = w.open();
    EXPECT_EQ(f.windowTitle().left(5), QStringLiteral("Велто"));
    EXPECT_TRUE(f.windowTitle().contains(QStringLiteral("Технические требования")));
    struct Case {
        const char* name;
        const char* parent; // objectName of the parent, empty for the client area
        const char* tip;
    };
    const Case cases[] = {
        {"TabStrip1", "", ""},
        {"tvGroups", "", ""},
        {"cmdFind", "", "Найти и заменить"},
        {"picSplit(0)", "", ""},
        {"txtPoint", "", "Поле для просмотра и редактирования одного пункта ТТ"},
        {"cmdColumn(1)", "", ""},
        {"chkReplace", "", "Переместить пункты в базе данных"},
        {"sbStatus", "", ""},
        {"scrUpDown", "picCmd", ""},
        {"cmdInsert", "picCmd", "Ввод текста ТТ в документ    Ctrl+I"},
        {"cmdExit", "picCmd", "Ввод текста ТТ и выход из программы    Ctrl+J"},
        {"chkFindRefTT", "picCmd", "Искать ссылки на пункты ТТ (дольше)"},
        {"txtRowsCount", "picCmd", "Кол. строк оставляемых над осн. надписью"},
        {"lblRowsCount", "picCmd", "Общее кол. строк в тексте ТТ"},
        {"fraOffset", "picCmd", "Смещение текста ТТ относительно базового положения"},
        {"txtTopUp", "fraOffset", ""},
        {"scrLeftRight", "fraOffset", ""},
        {"Picture1(3)", "fraOffset", ""},
        {"cmdDB(2)", "fraDB(1)", "Удалить пункт из базы данных"},
        {"txtFind", "picSetts", ""},
        {"lblFirstXoffset1", "picSetts", "От левой линии штампа"},
        {"chkFirstXOffsetA4", "picSetts", ""},
    };
    for (const Case& c : cases) {
        QWidget* widget = f.controls().widget(QString::fromUtf8(c.name));
        ASSERT_NE(widget, nullptr) << c.name;
        EXPECT_EQ(f.findChild<QWidget*>(QString::fromUtf8(c.name)), widget) << c.name;
        const QString parent = QString::fromUtf8(c.parent);
        EXPECT_EQ(parent.isEmpty() ? f.centralWidget() : f.controls().widget(parent),
                  widget->parentWidget())
            << c.name;
        EXPECT_EQ(widget->toolTip(), QString::fromUtf8(c.tip)) << c.name;
    }
    EXPECT_EQ(w.control<QAbstractButton>("cmdExit")->text(), QStringLiteral("Ввод и В&ыход"));
    EXPECT_EQ(w.control<QAbstractButton>("chkFindRefTT")->text(), QStringLiteral("Искать ссылки"));
    EXPECT_EQ(w.control<QGroupBox>("fraDB", 1)->title(), QStringLiteral("&База данных"));
    EXPECT_EQ(w.control<QLabel>("lblTechRequ", 0)->text(),
              QStringLiteral("Т&ехнические требования :"));
    EXPECT_TRUE(w.control<QLabel>("lblTechRequ", 0)->font().bold());
    EXPECT_EQ(w.control<wid::TextBox>("txtPoint")->font().family(), QStringLiteral("ISOCPEUR"));
    // Every control of the command panel lies inside it.
    const QRect panel = w.control<QWidget>("picCmd")->rect();
    for (QWidget* child : w.control<QWidget>("picCmd")->findChildren<QWidget*>(
             QString(), Qt::FindDirectChildrenOnly))
        EXPECT_TRUE(panel.contains(child->geometry())) << child->objectName().toStdString();
}

TEST(TTWindow, ASmallerWindowSpringsBackAndTheSplittersMakeRoom)
{
    TTWorld w;
    frmTT& f = w.open();
    f.resize(933, 600); // 14000 × 9000 twips
    EXPECT_EQ(f.size(), QSize(984, 646));

    // Made tall, the splitters dragged down; shrunk again, they are pushed up.
    f.resize(984, 1000);
    auto* lower = w.control<wid::PictureBox>("picSplit", 1);
    Q_EMIT lower->mouseDown(Qt::LeftButton, Qt::NoModifier, QPoint(10, 2));
    Q_EMIT lower->mouseMove(Qt::LeftButton, Qt::NoModifier, QPoint(10, 400));
    Q_EMIT lower->mouseUp(Qt::LeftButton, Qt::NoModifier, QPoint(10, 400));
    const double draggedTo = f.panels().picSplit1.top;
    EXPECT_GT(draggedTo, 4560 + 5000);
    EXPECT_DOUBLE_EQ(f.panels().lvPoints.bottom() - draggedTo - 60, f.panels().lvPoints.height);
    EXPECT_GE(f.panels().lvPoints.height, 1110);
    EXPECT_EQ(w.stored(QStringLiteral("TtSplitUnderY")), QString::number(qint64(draggedTo)));
    auto* upper = w.control<wid::PictureBox>("picSplit", 0);
    Q_EMIT upper->mouseDown(Qt::LeftButton, Qt::NoModifier, QPoint(10, 2));
    Q_EMIT upper->mouseMove(Qt::LeftButton, Qt::NoModifier, QPoint(10, 600));
    Q_EMIT upper->mouseUp(Qt::LeftButton, Qt::NoModifier, QPoint(10, 600));
    EXPECT_DOUBLE_EQ(f.panels().picSplit0.top, draggedTo - 1180 - 60);

    f.resize(984, 646);
    EXPECT_DOUBLE_EQ(f.panels().lvPoints.height, 1110);
    EXPECT_DOUBLE_EQ(f.panels().picSplit1.top - f.panels().picSplit0.bottom(), 1180);
    const double pushed = f.panels().picSplit1.top;
    f.resize(984, 1000);
    EXPECT_DOUBLE_EQ(f.panels().picSplit1.top, pushed);
    // The widgets follow the layout.
    EXPECT_EQ(lower->geometry().top(), int(std::lround(pushed / 15)));
    EXPECT_EQ(w.control<wid::ListView>("lvPoints")->geometry().top(),
              int(std::lround(f.panels().lvPoints.top / 15)));
}

TEST(TTWindow, AMinimisedWindowIsNotLaidOut)
{
    TTWorld w;
    frmTT& f = w.open();
    const double before = f.panels().lvPoints.height;
    f.setWindowState(Qt::WindowMinimized);
    f.resize(984, 1000);
    f.FormResize();
    EXPECT_DOUBLE_EQ(f.panels().lvPoints.height, before);
    f.setWindowState(Qt::WindowNoState);
    f.FormResize();
    EXPECT_GT(f.panels().lvPoints.height, before);
}

TEST(TTWindow, OnlyALeftButtonDragMovesASplitter)
{
    TTWorld w;
    frmTT& f = w.open();
    f.resize(984, 1000);
    auto* upper = w.control<wid::PictureBox>("picSplit", 0);
    const double before = f.panels().picSplit0.top;
    Q_EMIT upper->mouseDown(Qt::RightButton, Qt::NoModifier, QPoint(10, 2));
    Q_EMIT upper->mouseMove(Qt::RightButton, Qt::NoModifier, QPoint(10, 60));
    Q_EMIT upper->mouseUp(Qt::RightButton, Qt::NoModifier, QPoint(10, 60));
    EXPECT_DOUBLE_EQ(f.panels().picSplit0.top, before);

    // Dragged far beyond its limit, it stops there.
    Q_EMIT upper->mouseDown(Qt::LeftButton, Qt::NoModifier, QPoint(10, 2));
    Q_EMIT upper->mouseMove(Qt::LeftButton, Qt::NoModifier, QPoint(10, 2000));
    EXPECT_DOUBLE_EQ(f.panels().picSplit0.top, f.panels().picSplit1.top - 1180 - 60);
    EXPECT_EQ(upper->backColor(), QColor(0x40, 0x40, 0x40));
    Q_EMIT upper->mouseUp(Qt::LeftButton, Qt::NoModifier, QPoint(10, 2000));
    EXPECT_NE(upper->backColor(), QColor(0x40, 0x40, 0x40));
}

TEST(TTWindow, TheStoredPlaceIsUsedOrTheWindowIsCentred)
{
    {
        TTWorld w;
        w.store(QStringLiteral("TtWinPos"), QStringLiteral("1200,900,15000,9690"));
        w.store(QStringLiteral("TtSplitUpperY"), QStringLiteral("3000"));
        frmTT& f = w.open();
        EXPECT_EQ(f.pos(), QPoint(80, 60));
        EXPECT_EQ(f.size(), QSize(1000, 646));
        EXPECT_DOUBLE_EQ(f.panels().picSplit0.top, 3000);
        // Closing stores the place.
        f.Unload();
        EXPECT_EQ(w.stored(QStringLiteral("TtWinPos")), QStringLiteral("1200,900,15000,9690"));
        EXPECT_EQ(w.stored(QStringLiteral("TtSplitUpperY")), QStringLiteral("3000"));
    }
    {
        TTWorld w;
        w.store(QStringLiteral("TtWinPos"), QStringLiteral("0,0,800,600"));
        w.store(QStringLiteral("TtSplitUnderY"), QStringLiteral("6000"));
        frmTT& f = w.open();
        EXPECT_EQ(f.size(), QSize(984, 646));
        const QRect screen = w.screen;
        EXPECT_EQ(f.pos(), QPoint(int(std::lround((screen.width() * 15 - 14760) * 0.5 / 15)),
                                  int(std::lround((screen.height() * 15 - 9690) * 0.5 / 15))));
        EXPECT_DOUBLE_EQ(f.panels().picSplit1.top, 4560);
    }
}

TEST(TTWindow, MovingWithoutResizingStoresNothing)
{
    TTWorld w;
    frmTT& f = w.open();
    w.store(QStringLiteral("TtWinPos"), QStringLiteral("seen"));
    f.move(f.pos() + QPoint(40, 30));
    QCoreApplication::processEvents();
    EXPECT_EQ(w.stored(QStringLiteral("TtWinPos")), QStringLiteral("seen"));
}

TEST(TTWindow, TheFontSizeGoesToItsControls)
{
    TTWorld w;
    w.store(QStringLiteral("TtWinFontSize"), QStringLiteral("12"));
    ctx().settings->FontItalic = true;
    frmTT& f = w.open();
    EXPECT_EQ(f.fontSize(), 8);
    EXPECT_EQ(w.control<wid::TreeView>("tvGroups")->font().pointSize(), 8);
    EXPECT_EQ(w.control<wid::TextBox>("txtPoint")->font().pointSize(), 12);
    EXPECT_TRUE(w.control<wid::TextBox>("txtPoint")->font().italic());
    EXPECT_EQ(w.control<QWidget>("cmdColumn", 0)->height(), 17); // 255 twips

    f.ApplyFontSize(10);
    EXPECT_EQ(w.control<wid::ListView>("lvPoints")->font().pointSize(), 10);
    EXPECT_EQ(w.control<wid::TextBox>("txtPoint")->font().pointSize(), 14);
    EXPECT_EQ(w.control<QWidget>("cmdColumn", 0)->height(), 20); // 305 twips
    EXPECT_EQ(w.control<QWidget>("cmdColumn", 1)->height(), 20);
}

TEST(TTWindow, NumericBoxesAreCheckedAsTheyAreTyped)
{
    TTWorld w;
    frmTT& f = w.open();
    auto* topUp = w.control<QLineEdit>("txtTopUp");
    auto* scrTopUp = w.control<wid::SpinScrollBar>("scrTopUp");
    const QColor red(0xFF, 0, 0);
    topUp->setText(QStringLiteral("5"));
    topUp->clear();
    EXPECT_EQ(topUp->text(), QStringLiteral("0")); // an emptied box shows 0
    topUp->selectAll();
    QTest::keyClicks(topUp, QStringLiteral("1234"));
    EXPECT_EQ(topUp->text(), QStringLiteral("123"));
    EXPECT_EQ(scrTopUp->spinValue(), 123);

    topUp->setText(QStringLiteral("abc"));
    EXPECT_EQ(topUp->palette().color(QPalette::Text), red);
    EXPECT_FALSE(scrTopUp->isEnabled());
    EXPECT_EQ(scrTopUp->spinValue(), 123);
    topUp->setText(QStringLiteral("10"));
    EXPECT_NE(topUp->palette().color(QPalette::Text), red);
    EXPECT_TRUE(scrTopUp->isEnabled());
    EXPECT_EQ(scrTopUp->spinValue(), 10);
    // The spinner's arrows write their value into the box.
    scrTopUp->clickUp();
    EXPECT_EQ(topUp->text(), QStringLiteral("11"));

    auto* first = w.control<QLineEdit>("txtFirstXoffset1");
    first->selectAll();
    QTest::keyClicks(first, QStringLiteral("12345"));
    EXPECT_EQ(first->text(), QStringLiteral("123"));
    EXPECT_EQ(w.stored(QStringLiteral("TTFirstXOffset1")), QStringLiteral("123"));
    EXPECT_DOUBLE_EQ(f.firstXOffset1(), 123);
    first->setText(QStringLiteral("-5"));
    EXPECT_EQ(w.stored(QStringLiteral("TTFirstXOffset1")), QStringLiteral("-5"));
    first->setText(QStringLiteral("x"));
    EXPECT_EQ(w.stored(QStringLiteral("TTFirstXOffset1")), QStringLiteral("-5"));
    f.Unload();

    // The next load reads a negative offset as 0.
    TTWorld again;
    again.store(QStringLiteral("TTFirstXOffset1"), QStringLiteral("-5"));
    frmTT& g = again.open();
    EXPECT_EQ(again.control<QLineEdit>("txtFirstXoffset1")->text(), QStringLiteral("0"));
    EXPECT_DOUBLE_EQ(g.firstXOffset1(), 0);
}

TEST(TTWindow, TheRowsCountShowsTheOffsetsOfTheBlocksItFills)
{
    TTWorld w;
    frmTT& f = w.open();
    f.SetRowsTotal(5);
    EXPECT_EQ(w.control<QLabel>("lblRowsCount")->text(), QStringLiteral("из  5"));
    auto* rows = w.control<QLineEdit>("txtRowsCount");
    const QStringList upper{"txtTopUp",    "scrTopUp",    "txtTopRight",
                            "scrTopRight", "Picture1(2)", "Picture1(3)"};
    const QStringList left{"txtLeftUp",    "scrLeftUp",   "txtLeftRight",
                           "scrLeftRight", "Picture1(0)", "Picture1(1)"};
    auto shown = [&](const QStringList& names) {
        int n = 0;
        for (const QString& name : names)
            n += f.controls().widget(name)->isVisibleTo(&f) ? 1 : 0;
        return n;
    };
    struct Case {
        const char* rows;
        int upperShown, leftShown;
    };
    for (const Case& c : {Case{"0", 0, 6}, Case{"00", 6, 6}, Case{"5", 6, 0}, Case{"2", 6, 6}}) {
        rows->setText(QString::fromUtf8(c.rows));
        EXPECT_EQ(shown(upper), c.upperShown) << c.rows;
        EXPECT_EQ(shown(left), c.leftShown) << c.rows;
    }
    // More rows than lines is refused: red, the spinner disabled.
    rows->setText(QStringLiteral("7"));
    EXPECT_EQ(rows->palette().color(QPalette::Text), QColor(0xFF, 0, 0));
    EXPECT_FALSE(w.control<wid::SpinScrollBar>("scrRowsCount")->isEnabled());
}

TEST(TTWindow, OptionsAreReadAtLoadAndEachChangeIsStoredAtOnce)
{
    TTWorld w;
    velto::Settings& s = *ctx().settings;
    s.TTPointsWithPoints = true;
    s.TTLineSpacing = 1.5;
    s.SaveFile = false;
    s.FindReferencesTT = false;
    w.store(QStringLiteral("TTFirstXOffset1ForA4Only"), QStringLiteral("1"));
    frmTT& f = w.open();
    EXPECT_TRUE(w.control<QCheckBox>("chkPointsWithPointsTT")->isChecked());
    EXPECT_EQ(w.control<QComboBox>("cboLineSpacing")->currentText(), QStringLiteral("1,5"));
    EXPECT_TRUE(w.control<QCheckBox>("chkFirstXOffsetA4")->isChecked());
    EXPECT_TRUE(f.firstXOffsetA4());
    EXPECT_FALSE(w.control<QCheckBox>("chkSaveFile")->isChecked());
    // During the load the boxes and the list stored nothing.
    for (const char* key : {"TTPointsWithPoints", "TTLineSpacing", "SaveFile", "FindReferencesTT"})
        EXPECT_EQ(w.stored(QString::fromLatin1(key)), QStringLiteral("<none>")) << key;

    // Cleared at load, the search box shows the window's text colour and bold.
    auto* findRef = w.control<QCheckBox>("chkFindRefTT");
    EXPECT_FALSE(findRef->isChecked());
    EXPECT_TRUE(findRef->font().bold());
    EXPECT_FALSE(findRef->styleSheet().contains(QStringLiteral("FF0000")));
    findRef->click();
    EXPECT_EQ(w.stored(QStringLiteral("FindReferencesTT")), QStringLiteral("1"));
    EXPECT_TRUE(s.FindReferencesTT);
    EXPECT_FALSE(findRef->font().bold());
    EXPECT_TRUE(findRef->styleSheet().contains(QStringLiteral("FF0000")));
    findRef->click();
    EXPECT_EQ(w.stored(QStringLiteral("FindReferencesTT")), QStringLiteral("0"));

    w.control<QCheckBox>("chkIndentedLineTT")->click();
    EXPECT_EQ(w.stored(QStringLiteral("TTIndentedLine")), QStringLiteral("1"));
    EXPECT_TRUE(s.TTIndentedLine);
    w.control<QComboBox>("cboLineSpacing")->setCurrentIndex(1);
    EXPECT_EQ(w.stored(QStringLiteral("TTLineSpacing")), QStringLiteral("1,25"));
    EXPECT_DOUBLE_EQ(s.TTLineSpacing, 1.25);
    w.control<QCheckBox>("chkSaveFile")->click();
    EXPECT_EQ(w.stored(QStringLiteral("SaveFile")), QStringLiteral("1"));
    w.control<QCheckBox>("chkFirstXOffsetA4")->click();
    EXPECT_EQ(w.stored(QStringLiteral("TTFirstXOffset1ForA4Only")), QStringLiteral("0"));
}

TEST(TTWindow, TheReferenceSearchKeepsItsDesignLookWhenOnAtLoad)
{
    TTWorld w;
    ctx().settings->FindReferencesTT = true;
    w.open();
    auto* findRef = w.control<QCheckBox>("chkFindRefTT");
    EXPECT_TRUE(findRef->isChecked());
    EXPECT_TRUE(findRef->font().bold());
    EXPECT_TRUE(findRef->styleSheet().contains(QStringLiteral("FF0000")));
}

TEST(TTWindow, EachTabShowsItsTreeUnderTheStrip)
{
    TTWorld w;
    frmTT& f = w.open();
    auto* tabs = w.control<wid::TabStrip>("TabStrip1");
    ASSERT_EQ(tabs->tabItemCount(), 2);
    EXPECT_EQ(tabs->caption(1), QStringLiteral("&Группы ТТ"));
    EXPECT_EQ(tabs->caption(2), QStringLiteral("З&аготовки"));
    auto* groups = w.control<wid::TreeView>("tvGroups");
    auto* storage = w.control<wid::TreeView>("tvStorage");
    EXPECT_TRUE(groups->isVisible());
    EXPECT_FALSE(storage->isVisible());
    tabs->selectTab(2);
    EXPECT_FALSE(groups->isVisible());
    EXPECT_TRUE(storage->isVisible());
    EXPECT_EQ(storage->geometry(), groups->geometry());
    EXPECT_EQ(storage->width(), tabs->width());
    // Out of sight: the cancel button and the position list.
    EXPECT_GT(w.control<QWidget>("cmdEnd")->x(), f.width());
    EXPECT_GT(w.control<QWidget>("cboPointMove")->x(), f.width());
}

TEST(TTWindow, MenusCarryTheirCaptionsAndShortcuts)
{
    TTWorld w;
    ctx().AIAttached = true;
    frmTT& f = w.open();
    struct Case {
        const char* name;
        const char* caption;
        QKeySequence keys;
    };
    const Case cases[] = {
        {"mnuFileLoad", "&Загрузить", Qt::CTRL | Qt::Key_L},
        {"mnuFileInput", "&Ввод", Qt::CTRL | Qt::Key_I},
        {"mnuFileInputExit", "Вв&од и выход", Qt::CTRL | Qt::Key_J},
        {"mnuFileExit", "В&ыход", {}},
        {"mnuViewWtop", "&Поверх всех окон", Qt::CTRL | Qt::Key_W},
        {"mnuViewFont8", "&8", {}},
        {"mnuViewFont10", "&10", {}},
        {"mnuViewRefresh", "&Обновить", Qt::Key_F5},
        {"mnuPointAdd", "&Добавить пункт в текст ТТ", {}},
        {"mnuPointDel", "&Удалить пункт ТТ", {}},
        {"mnuTextAdd", "&Добавить пункт", {}},
        {"mnuTextInST00", "00", {}},
        {"mnuTextInST39", "39", {}},
        {"mnuStorRen", "&Переименовать", {}},
        {"mnuHelpManual", "&Руководство пользователя", Qt::Key_F1},
        {"mnuHelpAbout", "О &программе...", Qt::CTRL | Qt::Key_A},
        {"mnuSpec", "&Специф.          ", Qt::CTRL | Qt::Key_S},
        {"mnuFrame", "&Рамка", Qt::CTRL | Qt::Key_R},
        {"mnuTitle", "&ОН", Qt::CTRL | Qt::Key_M},
        {"mnuSyms", "С&имволы", Qt::CTRL | Qt::Key_Y},
        {"mnuFind", "&Поиск", Qt::CTRL | Qt::Key_F},
    };
    for (const Case& c : cases) {
        auto* a = f.findChild<QAction*>(QLatin1String(c.name));
        ASSERT_NE(a, nullptr) << c.name;
        EXPECT_EQ(a->text(), QString::fromUtf8(c.caption)) << c.name;
        EXPECT_EQ(a->shortcut(), c.keys) << c.name;
    }
    QStringList bar;
    for (QAction* a : f.menuBar()->actions())
        if (a->isVisible()) bar << a->text();
    EXPECT_EQ(bar, (QStringList{"&Файл", "&Вид", "Т&екст ТТ", "&?", "&Велто"}));
    EXPECT_FALSE(f.findChild<QAction*>(QStringLiteral("mnuRen"))->isVisible());
    EXPECT_FALSE(f.findChild<QAction*>(QStringLiteral("mnuMisc"))->isVisible());
    EXPECT_EQ(f.breakMark(), QStringLiteral(" ") + QChar(0xB6) + QStringLiteral(" "));

    // Ctrl+W keeps the window on top while it is checked.
    QAction* top = f.findChild<QAction*>(QStringLiteral("mnuViewWtop"));
    EXPECT_FALSE(top->isChecked());
    top->trigger();
    EXPECT_TRUE(top->isChecked());
    EXPECT_TRUE(f.windowFlags() & Qt::WindowStaysOnTopHint);
    top->trigger();
    EXPECT_FALSE(f.windowFlags() & Qt::WindowStaysOnTopHint);
}

// In the requirements window the About window was modal: it is modeless, the window stays in
// use beside it, and Esc closes it.
TEST(TTWindow, TheAboutWindowIsModelessBesideTheWindow)
{
    TTWorld w;
    frmTT& f = w.open();
    velto::RegisterForm(QStringLiteral("frmAbout"), [] { return new frmAbout; });
    // A modal About window would hold the trigger until it closed: it is closed if it is one.
    bool modal = false;
    QTimer::singleShot(0, [&] {
        velto::Form* a = velto::LoadedForm(QStringLiteral("frmAbout"));
        if (!a || a->windowModality() == Qt::NonModal) return;
        modal = true;
        a->Unload();
    });
    f.findChild<QAction*>(QStringLiteral("mnuHelpAbout"))->trigger();
    ASSERT_FALSE(modal);
    velto::Form* about = velto::LoadedForm(QStringLiteral("frmAbout"));
    ASSERT_TRUE(about);
    EXPECT_TRUE(about->isVisible());
    EXPECT_EQ(about->windowModality(), Qt::NonModal);
    EXPECT_EQ(QApplication::activeModalWidget(), nullptr);
    EXPECT_TRUE(f.isEnabled());
    // It stays above the window, which stays in use below it.
    ASSERT_TRUE(about->windowHandle());
    EXPECT_EQ(about->windowHandle()->transientParent(), f.windowHandle());
    EXPECT_EQ(about->windowType(), Qt::Dialog);
    // Esc in the About window, once it is the active window, closes it and not the window below,
    // whose Esc closes that window.
    for (int i = 0; i < 100 && QApplication::activeWindow() != about; ++i)
        QTest::qWait(10);
    ASSERT_EQ(QApplication::activeWindow(), about);
    QTest::keyClick(about->findChild<QPushButton*>(QStringLiteral("cmdExit")), Qt::Key_Escape);
    EXPECT_EQ(velto::LoadedForm(QStringLiteral("frmAbout")), nullptr);
    EXPECT_TRUE(f.isVisible());
}

TEST(TTWindow, TheFontMenuStoresTheSizeAndLaysTheWindowOut)
{
    TTWorld w;
    frmTT& f = w.open();
    QAction* font8 = f.findChild<QAction*>(QStringLiteral("mnuViewFont8"));
    QAction* font10 = f.findChild<QAction*>(QStringLiteral("mnuViewFont10"));
    EXPECT_TRUE(font8->isChecked());
    font10->trigger();
    EXPECT_EQ(w.stored(QStringLiteral("TtWinFontSize")), QStringLiteral("10"));
    EXPECT_TRUE(font10->isChecked());
    EXPECT_FALSE(font8->isChecked());
    EXPECT_EQ(w.control<wid::TextBox>("txtPoint")->font().pointSize(), 14);
    EXPECT_EQ(w.control<QWidget>("cmdColumn", 0)->height(), 20);
}

TEST(TTWindow, ThirdPanelNamesTheDatabase)
{
    TTWorld w;
    ctx().DbFileName = QStringLiteral("BAZA.db");
    ctx().DbFilePath = QStringLiteral("/data/DATA/BAZA.db");
    w.open();
    auto* status = w.control<wid::StatusBar>("sbStatus");
    EXPECT_EQ(status->panel(3)->text(), QStringLiteral("BAZA.db"));
    EXPECT_EQ(status->panel(3)->toolTip(), QStringLiteral("/data/DATA/BAZA.db"));
}

TEST(TTWindow, EscClosesTheWindowAndAToolSwitchLetsTheProgramGoOn)
{
    {
        TTWorld w;
        frmTT& f = w.open();
        QApplication::setActiveWindow(&f);
        QTest::keyClick(&f, Qt::Key_Escape);
        EXPECT_FALSE(w.window && w.window->isLoaded());
    }
    {
        TTWorld w;
        velto::RegisterForm(QStringLiteral("frmFind"),
                            [] { return new velto::Form(QStringLiteral("frmFind")); });
        ctx().AIAttached = true;
        frmTT& f = w.open();
        f.findChild<QAction*>(QStringLiteral("mnuFind"))->trigger();
        QCoreApplication::processEvents();
        EXPECT_FALSE(w.window && w.window->isLoaded());
        velto::Form* find = velto::LoadedForm(QStringLiteral("frmFind"));
        ASSERT_NE(find, nullptr);
        EXPECT_TRUE(find->isVisible());
        EXPECT_EQ(w.ends, 0);
        find->hide();
        find->Unload();
    }
}

// A place stored on a larger screen put the window off a laptop's: the window keeps to the
// screen's available area, the room of its frame included, no smaller than its smallest size.
TEST(TTWindow, APlaceStoredOnALargerScreenKeepsToThisOne)
{
    TTWorld w;
    w.screen = QRect(0, 0, 1366, 768);
    // 1400, 1000 pixels from the corner, 1100 × 800 large.
    w.store(QStringLiteral("TtWinPos"), QStringLiteral("21000,15000,16500,12000"));
    frmTT& f = w.open();
    EXPECT_EQ(f.size(), QSize(1100, 728));
    EXPECT_EQ(f.pos(), QPoint(1366 - 10 - 1100, 0));
    // The smallest size stays, in the corner of a screen smaller than it.
    w.screen = QRect(0, 0, 800, 600);
    f.findChild<QAction*>(QStringLiteral("mnuFileLoad"))->trigger();
    EXPECT_EQ(f.size(), QSize(984, 646));
    EXPECT_EQ(f.pos(), QPoint(0, 0));
}

TEST(TTWindow, FileLoadPutsTheWindowBackWhereItWasStored)
{
    TTWorld w;
    w.store(QStringLiteral("TtWinPos"), QStringLiteral("1200,900,15000,9690"));
    frmTT& f = w.open();
    f.move(f.pos() + QPoint(100, 50));
    f.findChild<QAction*>(QStringLiteral("mnuFileLoad"))->trigger();
    // Back at the stored place, the frame's width aside.
    EXPECT_LE((f.pos() - QPoint(80, 60)).manhattanLength(), 4);
    EXPECT_EQ(f.size(), QSize(1000, 646));
}
