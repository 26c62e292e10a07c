#include "core/SystemCalls.h"
#include "core/Context.h"
#include "platform/system/SettingsStore.h"
#include "platform/widgets/FileDialogs.h"
#include "platform/widgets/Windows.h"
#include "support/TestSupport.h"

#include <QComboBox>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QTemporaryDir>
#include <QWidget>
#include <gtest/gtest.h>
#include <vector>

using namespace velto;
using testing_support::ScriptedResponder;

TEST(SystemCalls, RestoreKeyboardLayoutPadsToEightDigits)
{
    struct Case {
        const char* given;
        const char* active;
    };
    const Case cases[] = {
        {"419", "00000419"},
        {"10419", "00010419"},
        {"00000409", "00000409"},
        {"F13A", "0000F13A"},
    };
    for (const Case& c : cases) {
        RestoreKeyboardLayout(QString::fromUtf8(c.given));
        EXPECT_EQ(KeyboardLayoutName(), QString::fromUtf8(c.active));
    }
    KeyboardRussian();
    EXPECT_EQ(KeyboardLayoutName(), QStringLiteral("00000419"));
    KeyboardEnglish();
    EXPECT_EQ(KeyboardLayoutName(), QStringLiteral("00000409"));
}

TEST(SystemCalls, RegValuesWithDefaults)
{
    QTemporaryDir dir;
    // The test's own context: its store goes with it.
    ctx().settingsStore = std::make_shared<sys::SettingsStore>(dir.path());
    ScriptedResponder r;
    const QString key = QStringLiteral("Software\\Velto\\Settings");
    EXPECT_EQ(
        GetRegValue(sys::RegRoot::CurrentUser, key, QStringLiteral("Нет"), QStringLiteral("умолч")),
        QStringLiteral("умолч"));
    EXPECT_TRUE(SetRegValue(sys::RegRoot::CurrentUser, key, QStringLiteral("Имя"),
                            QStringLiteral("значение")));
    EXPECT_EQ(GetRegValue(sys::RegRoot::CurrentUser, key, QStringLiteral("Имя"), QString()),
              QStringLiteral("значение"));
    EXPECT_EQ(ReadRegValue(sys::RegRoot::CurrentUser, key, QStringLiteral("Имя")),
              QStringLiteral("значение"));
    EXPECT_TRUE(r.messages().empty());

    // An unwritable store: reported as "SetRegValue: ..." in the warning box.
    const QString blocker = dir.path() + QStringLiteral("/file");
    testing_support::writeFile(blocker, "x");
    ctx().settingsStore = std::make_shared<sys::SettingsStore>(blocker);
    EXPECT_FALSE(
        SetRegValue(sys::RegRoot::CurrentUser, key, QStringLiteral("Имя"), QStringLiteral("v")));
    ASSERT_EQ(r.messages().size(), 1u);
    EXPECT_TRUE(r.last().text.startsWith(QStringLiteral("SetRegValue: ")));
    EXPECT_EQ(r.last().icon, wid::Icon::Exclamation);
    EXPECT_EQ(r.last().title, QStringLiteral("Велто"));
}

TEST(SystemCalls, ComputerAndUserName)
{
    QString user;
    const QString computer = ComputerAndUserName(user);
    EXPECT_FALSE(computer.isEmpty());
    EXPECT_FALSE(user.isEmpty());
    EXPECT_EQ(user, user.trimmed());
    EXPECT_EQ(WindowsDirectory(), QString());
    EXPECT_EQ(ProgIdServerPath(QStringLiteral("X.Y")), QString());
    EXPECT_FALSE(WindowsVersionText().isEmpty());
}

TEST(SystemCalls, WindowListTakesTitledWindowsOnly)
{
    ContextScope scope;
    {
        QWidget untitled, oneLetter;
        oneLetter.setWindowTitle(QStringLiteral("x"));
        FillWindowList();
        ASSERT_EQ(ctx().WindowList.size(), 2);
        EXPECT_EQ(ctx().WindowList[0], QStringList{QString()});
        EXPECT_EQ(ctx().WindowList[1], QStringList{QString()});
    }
    QWidget a, b;
    a.setWindowTitle(QStringLiteral("Спецификация"));
    b.setWindowTitle(QStringLiteral("Рамка"));
    FillWindowList();
    const QVector<QStringList>& list = ctx().WindowList;
    ASSERT_EQ(list[0].size(), 2);
    EXPECT_TRUE(list[0].contains(QStringLiteral("Спецификация")));
    EXPECT_TRUE(list[0].contains(QStringLiteral("Рамка")));
    EXPECT_EQ(list[1].size(), 2);
    bool ok = false;
    list[1][0].toULongLong(&ok);
    EXPECT_TRUE(ok); // handles are decimal texts
    // Refilling starts afresh.
    FillWindowList();
    EXPECT_EQ(ctx().WindowList[0].size(), 2);
}

TEST(SystemCalls, WindowRectangleInPixels)
{
    QWidget w;
    w.setWindowTitle(QStringLiteral("Окно"));
    w.setGeometry(30, 40, 320, 200);
    w.show();
    int left = -1, top = -1, width = -1, height = -1;
    WindowRectangle(&w, left, top, width, height);
    EXPECT_EQ(width, w.frameGeometry().width());
    EXPECT_EQ(height, w.frameGeometry().height());
    EXPECT_GE(width, 320);
    int l2, t2, w2, h2;
    WindowRectangle(wid::HandleOf(&w), l2, t2, w2, h2);
    EXPECT_EQ(QRect(l2, t2, w2, h2), QRect(left, top, width, height));
    WindowRectangle(QStringLiteral("0"), l2, t2, w2, h2);
    EXPECT_EQ(QRect(l2, t2, w2, h2), QRect(0, 0, 0, 0));
}

TEST(SystemCalls, ChooseModelFileAsksForIamAndIpt)
{
    std::vector<wid::OpenFileRequest> seen;
    QString answer;
    velto::Replacement<std::shared_ptr<wid::FileDialogs>> dialogs(
        velto::ctx().fileDialogs,
        std::make_shared<wid::AnsweringFileDialogs>([&](const wid::OpenFileRequest& r) {
            seen.push_back(r);
            return answer;
        }));
    EXPECT_EQ(ChooseModelFile(QString()), QString()); // cancelled
    answer = QStringLiteral("/models/Узел.iam");
    EXPECT_EQ(ChooseModelFile(QStringLiteral("/models")), answer);
    ASSERT_EQ(seen.size(), 2u);
    EXPECT_EQ(seen[0].title, QStringLiteral("Выбор новой модели для чертежа"));
    EXPECT_EQ(seen[0].folder, QDir::currentPath());
    EXPECT_EQ(seen[1].folder, QStringLiteral("/models"));
    ASSERT_EQ(seen[0].filters.size(), 3u);
    EXPECT_EQ(seen[0].filters[0].label, QStringLiteral("Autodesk Inventor Files (*.iam;*.ipt)"));
    EXPECT_EQ(seen[0].filters[0].pattern, QStringLiteral("*.iam;*.ipt"));
    EXPECT_EQ(seen[0].filters[1].pattern, QStringLiteral("*.iam"));
    EXPECT_EQ(seen[0].filters[2].label, QStringLiteral("Autodesk Inventor Parts (*.ipt)"));
    EXPECT_EQ(seen[0].selectedFilter, 0);
}

TEST(SystemCalls, ComboListHeightNeedsEnoughItems)
{
    QWidget window;
    window.setGeometry(0, 0, 300, 200);
    auto* combo = new QComboBox(&window);
    combo->setGeometry(10, 10, 120, 22);
    for (int i = 0; i < 8; ++i)
        combo->addItem(QString::number(i));
    const int before = combo->maxVisibleItems();
    ComboListHeightFit2(&window, combo);
    EXPECT_EQ(combo->maxVisibleItems(), before); // 8 items: unchanged
    combo->addItem(QStringLiteral("9"));
    ComboListHeightFit(&window, combo);
    EXPECT_EQ(combo->maxVisibleItems(), before); // an image combo needs 10
    ComboListHeightFit2(&window, combo);
    EXPECT_NE(combo->maxVisibleItems(), before);
}

TEST(SystemCalls, AWaitSleepsUnlessATestRecordsIt)
{
    QElapsedTimer clock;
    clock.start();
    Wait(30);
    EXPECT_GE(clock.elapsed(), 30);
    Wait(0);
    Wait(-5); // nothing to wait for

    std::vector<int> waits;
    {
        Replacement<WaitFunction> recorder(WaitCall(), [&](int ms) { waits.push_back(ms); });
        clock.restart();
        Wait(5000);
        Wait(40);
        EXPECT_LT(clock.elapsed(), 1000);
    }
    EXPECT_EQ(waits, (std::vector<int>{5000, 40}));
    clock.restart();
    Wait(20);
    EXPECT_GE(clock.elapsed(), 20) << "the recorder is gone again";
}
