#include "core/Forms.h"
#include "core/Context.h"
#include "core/SystemCalls.h"
#include "core/frmAbout.h"
#include "core/frmEnd.h"
#include "platform/system/Shell.h"
#include "platform/widgets/Windows.h"
#include "support/TestSupport.h"

#include <QAction>
#include <QApplication>
#include <QComboBox>
#include <QFontInfo>
#include <QFontMetrics>
#include <QLabel>
#include <QPointer>
#include <QProxyStyle>
#include <QPushButton>
#include <QScreen>
#include <QStyle>
#include <QStyleOption>
#include <QTest>
#include <QTimer>
#include <gtest/gtest.h>

using namespace velto;
using testing_support::ScriptedResponder;

namespace {

// A working window that records its load and unload and can refuse to go.
class TestForm : public Form {
public:
    explicit TestForm(const QString& name, QStringList* log) : Form(name), m_log(log) {}
    bool refuse = false;
    bool unloadWatchdogWhenVisible = false;

protected:
    void Form_Load() override { *m_log << QStringLiteral("load ") + objectName(); }
    void Form_Unload(bool& cancel) override
    {
        *m_log << QStringLiteral("unload ") + objectName();
        cancel = refuse;
        if (unloadWatchdogWhenVisible && isVisible()) UnloadForm(QStringLiteral("frmEnd"));
    }

private:
    QStringList* m_log;
};

// A window with the on-top item and its handler, reached by name.
class OnTopForm : public Form {
    Q_OBJECT
public:
    OnTopForm() : Form(QStringLiteral("frmOnTop")), item(new QAction(this))
    {
        item->setObjectName(QStringLiteral("mnuViewWtop"));
        item->setCheckable(true);
    }
    QAction* item;
    int clicks = 0;

public Q_SLOTS:
    void mnuViewWtop_Click()
    {
        ++clicks;
        item->setChecked(!item->isChecked());
        SetFormTopMost(this, item->isChecked());
    }
};

class FormsTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        RegisterForm(QStringLiteral("frmEnd"), [] { return new frmEnd; });
        RegisterForm(QStringLiteral("frmA"),
                     [this] { return new TestForm(QStringLiteral("frmA"), &log); });
        RegisterForm(QStringLiteral("frmB"),
                     [this] { return new TestForm(QStringLiteral("frmB"), &log); });
        RegisterForm(QStringLiteral("frmSpec"),
                     [this] { return new TestForm(QStringLiteral("frmSpec"), &log); });
    }
    void TearDown() override
    {
        DestroyAllForms();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }
    static QStringList names()
    {
        QStringList out;
        for (Form* f : LoadedForms())
            out << f->objectName();
        return out;
    }

    ContextScope scope;
    QStringList log;
    QList<int> ends;
    Replacement<ProgramEnd> end{ctx().programEnd, [this](int code) { ends << code; }};
};

} // namespace

TEST_F(FormsTest, LoadedUntilUnloadedWhetherShownOrHidden)
{
    Form* a = GetForm(QStringLiteral("frmA"));
    ASSERT_NE(a, nullptr);
    EXPECT_EQ(GetForm(QStringLiteral("frmA")), a) << "a loaded window is not loaded twice";
    a->show();
    a->hide();
    EXPECT_EQ(names(), QStringList{QStringLiteral("frmA")});
    a->close(); // the title bar's close unloads
    EXPECT_TRUE(names().isEmpty());
    EXPECT_EQ(log, (QStringList{QStringLiteral("load frmA"), QStringLiteral("unload frmA")}));
    EXPECT_EQ(ends, QList<int>{0}) << "no window left: the program ends";
    EXPECT_EQ(GetForm(QStringLiteral("nothing")), nullptr);
}

TEST_F(FormsTest, WatchdogEndsTheProgramOnlyWhenAlone)
{
    Form* a = GetForm(QStringLiteral("frmA"));
    a->show();
    auto* watchdog = static_cast<frmEnd*>(GetForm(QStringLiteral("frmEnd")));
    EXPECT_TRUE(watchdog->tmrEnd()->isActive());
    EXPECT_EQ(watchdog->tmrEnd()->interval(), 4000);
    EXPECT_FALSE(watchdog->isVisible());

    a->hide(); // a hidden working window keeps the program alive
    watchdog->tmrEnd_Timer();
    EXPECT_TRUE(ends.isEmpty());

    a->Unload();
    EXPECT_TRUE(ends.isEmpty());
    watchdog->tmrEnd_Timer();
    EXPECT_EQ(ends, QList<int>{0});
}

TEST_F(FormsTest, UnloadingTheWatchdogUnloadsEveryWindow)
{
    GetForm(QStringLiteral("frmA"));
    GetForm(QStringLiteral("frmB"));
    GetForm(QStringLiteral("frmEnd"));
    UnloadForm(QStringLiteral("frmEnd"));
    EXPECT_TRUE(names().isEmpty());
    EXPECT_EQ(ends, QList<int>{0});
}

TEST_F(FormsTest, WindowThatUnloadsTheWatchdogWhileShownEndsTheProgramAtOnce)
{
    auto* a = static_cast<TestForm*>(GetForm(QStringLiteral("frmA")));
    a->unloadWatchdogWhenVisible = true;
    a->show();
    GetForm(QStringLiteral("frmB"));
    GetForm(QStringLiteral("frmEnd"));
    a->close();
    EXPECT_TRUE(names().isEmpty());
    EXPECT_EQ(ends, QList<int>{0});
}

TEST_F(FormsTest, WatchdogStaysWhileAWindowRefusesToGo)
{
    auto* a = static_cast<TestForm*>(GetForm(QStringLiteral("frmA")));
    a->refuse = true;
    GetForm(QStringLiteral("frmEnd"));
    UnloadForm(QStringLiteral("frmEnd"));
    EXPECT_EQ(names(), (QStringList{QStringLiteral("frmA"), QStringLiteral("frmEnd")}));
    EXPECT_TRUE(ends.isEmpty());
}

TEST_F(FormsTest, SwitchKeepsAWorkingWindowLoadedAtEveryMoment)
{
    Form* a = GetForm(QStringLiteral("frmA"));
    a->show();
    auto* watchdog = static_cast<frmEnd*>(GetForm(QStringLiteral("frmEnd")));
    // The watchdog's check runs inside the switch, as a timer would while events are serviced.
    QTimer::singleShot(0, watchdog, &frmEnd::tmrEnd_Timer);
    SwitchForm(QStringLiteral("frmB"), a);
    EXPECT_EQ(names(), (QStringList{QStringLiteral("frmEnd"), QStringLiteral("frmB")}));
    EXPECT_TRUE(LoadedForm(QStringLiteral("frmB"))->isVisible());
    EXPECT_TRUE(ends.isEmpty());
    EXPECT_EQ(log, (QStringList{QStringLiteral("load frmA"), QStringLiteral("load frmB"),
                                QStringLiteral("unload frmA")}));

    // The specification window is loaded, not shown: it shows itself.
    SwitchForm(QStringLiteral("frmSpec"), LoadedForm(QStringLiteral("frmB")));
    EXPECT_EQ(names(), (QStringList{QStringLiteral("frmEnd"), QStringLiteral("frmSpec")}));
    EXPECT_FALSE(LoadedForm(QStringLiteral("frmSpec"))->isVisible());
}

TEST_F(FormsTest, SwitchToAnUnknownWindowSaysSoAndKeepsTheCaller)
{
    ScriptedResponder r;
    Form* a = GetForm(QStringLiteral("frmA"));
    a->show();
    SwitchForm(QStringLiteral("frmNone"), a);
    ASSERT_EQ(r.texts(), QStringList{QStringLiteral("Форма не найдена")});
    EXPECT_EQ(r.last().title, QStringLiteral("Велто 3.07"));
    EXPECT_TRUE(a->isVisible());
    EXPECT_EQ(names(), QStringList{QStringLiteral("frmA")});
}

TEST_F(FormsTest, FailingLoadLeavesNothingLoaded)
{
    class Failing : public Form {
    public:
        Failing() : Form(QStringLiteral("frmFail")) {}
        void Form_Load() override { throw std::runtime_error("broken"); }
    };
    RegisterForm(QStringLiteral("frmFail"), [] { return new Failing; });
    EXPECT_THROW(GetForm(QStringLiteral("frmFail")), std::runtime_error);
    EXPECT_TRUE(names().isEmpty());
}

// A window closed while its load served the event queue was deleted under the load, which
// then wrote into its freed status panel. The close waits for the load's end (and for the end
// of any other work of the window that lets events through); the window is then unloaded,
// and GetForm gives no window to show.
TEST_F(FormsTest, AWindowClosedWhileItsCodeServesTheEventQueueGoesWhenThatCodeEnds)
{
    class Busy : public Form {
    public:
        explicit Busy(QStringList* log) : Form(QStringLiteral("frmBusy")), m_log(log)
        {
            panel = new QLabel(this);
        }
        QLabel* panel;
        bool closedInLoad = true;
        // Shows itself, is closed from the title bar meanwhile, and goes on with its panel.
        void serveQueueWhileClosed()
        {
            show();
            QTimer::singleShot(0, this, [this] { close(); });
            for (int i = 0; i < 3; ++i) {
                QCoreApplication::processEvents();
                panel->setText(QStringLiteral("Чтение %1").arg(i));
                *m_log << QStringLiteral("%1 %2").arg(objectName()).arg(isLoaded());
            }
        }
        void run()
        {
            const Work working(*this);
            serveQueueWhileClosed();
        }

    protected:
        void Form_Load() override
        {
            if (closedInLoad) serveQueueWhileClosed();
        }
        void Form_Unload(bool&) override { *m_log << QStringLiteral("unload"); }

    private:
        QStringList* m_log;
    };
    RegisterForm(QStringLiteral("frmBusy"), [this] { return new Busy(&log); });
    GetForm(QStringLiteral("frmA"))->show(); // a window stays, so the program goes on

    // The close comes through the event queue, as from the title bar.
    EXPECT_EQ(GetForm(QStringLiteral("frmBusy")), nullptr);
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_EQ(log.mid(1), (QStringList{QStringLiteral("frmBusy 1"), QStringLiteral("frmBusy 1"),
                                       QStringLiteral("frmBusy 1"), QStringLiteral("unload")}));
    EXPECT_EQ(names(), QStringList{QStringLiteral("frmA")});

    // A click's work that lets events through.
    log.clear();
    auto* busy = new Busy(&log);
    busy->closedInLoad = false;
    busy->Load();
    ASSERT_TRUE(busy->isLoaded());
    QPointer<Busy> alive(busy);
    QTimer::singleShot(0, busy, [busy] { busy->run(); }); // delivered as a click would be
    for (int i = 0; i < 3 && alive && log.size() < 4; ++i)
        QCoreApplication::processEvents();
    EXPECT_EQ(log, (QStringList{QStringLiteral("frmBusy 1"), QStringLiteral("frmBusy 1"),
                                QStringLiteral("frmBusy 1"), QStringLiteral("unload")}));
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_FALSE(alive);
}

TEST_F(FormsTest, CaptionCarriesUserAndAdministratorMark)
{
    Context& c = scope.context();
    c.UserName = QStringLiteral("ivanov");
    EXPECT_EQ(FormCaption(QStringLiteral("Вставка рамки")),
              QStringLiteral("Велто 3.07 Вставка рамки   Пользователь: ivanov"));
    c.IsAdmin = true;
    EXPECT_TRUE(FormCaption(QStringLiteral("Вставка рамки"))
                    .endsWith(QStringLiteral("Пользователь: ivanov [администратор]")));
}

TEST_F(FormsTest, WindowsGetTheFontAndListsTheirTwipsLayoutWasMadeFor)
{
    Form window(QStringLiteral("frmLook"));
    const QFont font = window.font();
    EXPECT_EQ(font, LayoutFont());
    EXPECT_NEAR(font.pointSizeF() * window.logicalDpiY() / 96.0, 8.0, 0.01);
    const QString family = QFontInfo(font).family();
    if (family != QLatin1String("Liberation Sans") && family != QLatin1String("Arimo") &&
        family != QLatin1String("Arial") && family != QLatin1String("DejaVu Sans Condensed"))
        GTEST_SKIP() << "no narrow sans font installed (fonts-liberation or fonts-dejavu-extra)";

    // A drop-down list 1095 twips wide shows every sheet choice in full, a button 1065 twips
    // wide its caption.
    QComboBox list(&window);
    list.setGeometry(0, 0, TwipsToPixels(1095), TwipsToPixels(315));
    const QFontMetrics metrics(list.font());
    for (const char* word : {"Текущий", "Первый", "Последний"})
        EXPECT_LE(metrics.horizontalAdvance(QString::fromUtf8(word)), ComboTextWidth(&list))
            << word;
    QPushButton button(QStringLiteral("&Добавить"), &window);
    button.setGeometry(0, 0, TwipsToPixels(1065), TwipsToPixels(370));
    EXPECT_LE(metrics.horizontalAdvance(QStringLiteral("Добавить")) +
                  2 * button.style()->pixelMetric(QStyle::PM_ButtonMargin),
              button.width());
}

// The picture of a menu bar's or toolbar's overflow button is made only when it is drawn, and
// it is the style's own, for the direction of the option it was asked with.
TEST_F(FormsTest, MenuOverflowButtonShowsTheStylesPicture)
{
    Form window(QStringLiteral("frmLook"));
    const auto* style = qobject_cast<const QProxyStyle*>(QApplication::style());
    ASSERT_NE(style, nullptr);
    for (QStyle::StandardPixmap which :
         {QStyle::SP_ToolBarHorizontalExtensionButton, QStyle::SP_ToolBarVerticalExtensionButton}) {
        const QIcon icon = style->standardIcon(which, nullptr, &window);
        const QIcon own = style->baseStyle()->standardIcon(which);
        EXPECT_FALSE(icon.isNull());
        EXPECT_EQ(icon.availableSizes(), own.availableSizes());
        EXPECT_EQ(icon.pixmap(QSize(16, 16)).toImage(), own.pixmap(QSize(16, 16)).toImage());
    }
    QImage ltr;
    for (Qt::LayoutDirection direction : {Qt::LeftToRight, Qt::RightToLeft}) {
        QIcon icon;
        {
            // The widget the option was taken from may be gone before the picture is drawn.
            QWidget button;
            QStyleOption option;
            option.initFrom(&button);
            option.direction = direction;
            icon =
                style->standardIcon(QStyle::SP_ToolBarHorizontalExtensionButton, &option, &button);
        }
        QStyleOption bare;
        bare.direction = direction;
        const QImage own = style->baseStyle()
                               ->standardIcon(QStyle::SP_ToolBarHorizontalExtensionButton, &bare)
                               .pixmap(QSize(16, 16))
                               .toImage();
        EXPECT_EQ(icon.pixmap(QSize(16, 16)).toImage(), own) << direction;
        if (direction == Qt::LeftToRight)
            ltr = own;
        else
            EXPECT_NE(own, ltr) << "the arrow points the other way";
    }
}

TEST_F(FormsTest, CadMenusFollowTheAttachment)
{
    QAction spec, symbols, rename, find, misc;
    EXPECT_EQ(CadMenuCaption(), QString());
    SetCadMenusEnabled(&spec, &symbols, &rename, nullptr, &misc);
    EXPECT_FALSE(spec.isEnabled());
    EXPECT_FALSE(symbols.isEnabled());
    EXPECT_FALSE(rename.isVisible());
    EXPECT_FALSE(misc.isVisible());

    scope.context().AIAttached = true;
    EXPECT_EQ(CadMenuCaption(), QStringLiteral("&Велто"));
    SetCadMenusEnabled(&spec, &symbols, &rename, &find, &misc);
    EXPECT_TRUE(spec.isEnabled());
    EXPECT_TRUE(symbols.isEnabled());
    EXPECT_TRUE(find.isEnabled());
    EXPECT_FALSE(rename.isVisible());
}

TEST_F(FormsTest, DockPlacesTheWindowInTheTopRightCorner)
{
    Form* a = GetForm(QStringLiteral("frmA"));
    a->resize(300, 200);
    a->show();
    DockBesideForm(a);
    const QRect area = a->screen()->availableGeometry();
    EXPECT_EQ(a->frameGeometry().right() + 1, area.left() + area.width() - TwipsToPixels(100));
    EXPECT_EQ(a->frameGeometry().top(), area.top() + TwipsToPixels(100));
    EXPECT_EQ(a->size(), QSize(300, 200));
}

TEST_F(FormsTest, CadBracketWithoutNewDialogRestoresTheWindow)
{
    OnTopForm w;
    w.Load();
    w.show();
    RestoreKeyboardLayout(QStringLiteral("419"));
    // A handle left over from an earlier bracket is not taken for a new dialog.
    QString title = QStringLiteral("old"), handle = wid::HandleOf(&w), layout;
    ActivateCadWindow(&w, false, title, handle, layout);
    EXPECT_EQ(title, QString());
    EXPECT_EQ(handle, QStringLiteral("0"));
    EXPECT_EQ(layout, QStringLiteral("00000419"));
    EXPECT_EQ(KeyboardLayoutName(), QStringLiteral("00000409"));
    EXPECT_EQ(w.clicks, 2) << "on top for the operation, then back as the item says";
    EXPECT_FALSE(w.item->isChecked());

    ReturnFromCad(&w, false, title, handle, layout);
    EXPECT_EQ(KeyboardLayoutName(), QStringLiteral("00000419"));
    EXPECT_EQ(w.clicks, 3);
    EXPECT_TRUE(w.isLoaded()) << "no close message without a dialog";
    w.Unload();
}

TEST_F(FormsTest, CadBracketKeepsALayoutWithHexadecimalLetters)
{
    Form* a = GetForm(QStringLiteral("frmA"));
    a->show();
    RestoreKeyboardLayout(QStringLiteral("0000040C"));
    QString title, handle, layout;
    ActivateCadWindow(a, false, title, handle, layout);
    EXPECT_EQ(layout, QStringLiteral("0000040C")) << "kept as its hexadecimal digits";
    EXPECT_EQ(KeyboardLayoutName(), QStringLiteral("00000409"));
    EXPECT_FALSE(a->windowFlags() & Qt::WindowStaysOnTopHint) << "taken off the top again";
    ReturnFromCad(a, false, title, handle, layout);
    EXPECT_EQ(KeyboardLayoutName(), QStringLiteral("0000040C")) << "restored as it was";
}

TEST_F(FormsTest, AboutWindowShowsVersionAndClosesWithTheFlag)
{
    QStringList opened;
    velto::Replacement<std::shared_ptr<sys::Shell>> opener(
        velto::ctx().shell, std::make_shared<sys::AnsweringShell>([&](const QString& p) {
            opened << p;
            return true;
        }));
    RegisterForm(QStringLiteral("frmAbout"), [] { return new frmAbout; });
    Form* about = GetForm(QStringLiteral("frmAbout"));
    EXPECT_EQ(about->windowTitle(), QStringLiteral(" О программе"));
    EXPECT_EQ(about->findChild<QLabel*>(QStringLiteral("lblTitle"))->text(),
              QStringLiteral("Велто 3.07"));
    EXPECT_EQ(about->findChild<QLabel*>(QStringLiteral("lblVersion"))->text(),
              QStringLiteral("Версия файла 3.7.0"));
    auto* link = about->findChild<QLabel*>(QStringLiteral("lblLink"));
    EXPECT_EQ(link->cursor().shape(), Qt::PointingHandCursor);
    static_cast<frmAbout*>(about)->lblLink_Click();
    EXPECT_EQ(opened, QStringList{frmAbout::kWebAddress});

    QTimer::singleShot(0, about->findChild<QPushButton*>(QStringLiteral("cmdExit")),
                       &QPushButton::click);
    about->ShowModal();
    EXPECT_TRUE(scope.context().DialogClosed);
    EXPECT_EQ(LoadedForm(QStringLiteral("frmAbout")), nullptr);
}

// The About window closed with neither Enter nor Esc: both close it as its button does, the
// keypad's Enter too.
TEST_F(FormsTest, TheAboutWindowClosesWithEnterAndEscape)
{
    RegisterForm(QStringLiteral("frmAbout"), [] { return new frmAbout; });
    for (const Qt::Key key : {Qt::Key_Return, Qt::Key_Enter, Qt::Key_Escape}) {
        scope.context().DialogClosed = false;
        Form* about = GetForm(QStringLiteral("frmAbout"));
        ASSERT_TRUE(about);
        about->show();
        auto* button = about->findChild<QPushButton*>(QStringLiteral("cmdExit"));
        EXPECT_EQ(QApplication::focusWidget() == button || !QApplication::focusWidget(), true);
        QTest::keyClick(button, key);
        EXPECT_TRUE(scope.context().DialogClosed) << key;
        EXPECT_EQ(LoadedForm(QStringLiteral("frmAbout")), nullptr) << key;
    }
    // Other keys leave it open.
    Form* about = GetForm(QStringLiteral("frmAbout"));
    about->show();
    QTest::keyClick(about->findChild<QPushButton*>(QStringLiteral("cmdExit")), Qt::Key_A);
    EXPECT_NE(LoadedForm(QStringLiteral("frmAbout")), nullptr);
    about->Unload();
}

#include "FormsTest.moc"
