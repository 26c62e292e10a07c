#include "core/Messages.h"
#include "core/Context.h"
#include "platform/runtime/Error.h"
#include "platform/system/Shell.h"
#include "platform/widgets/StatusPanel.h"
#include "support/TestSupport.h"

#include <QTemporaryDir>
#include <QTimer>
#include <gtest/gtest.h>
#include <stdexcept>
#include <thread>

using namespace velto;
using testing_support::ScriptedResponder;

TEST(Messages, ProgramTitleHasTwoDigitMinor)
{
    ContextScope scope;
    EXPECT_EQ(ProgramTitle(), QStringLiteral("Велто 3.07"));
    scope.context().VersionMajor = 10;
    scope.context().VersionMinor = 12;
    EXPECT_EQ(ProgramTitle(), QStringLiteral("Велто 10.12"));
}

// A quoted text keeps to 200 characters and an ellipsis, and never cuts a letter of two code
// units in half.
TEST(Messages, AQuotedTextIsCutAfterTwoHundredCharacters)
{
    const QString exact(kQuotedTextLength, QChar(u'а'));
    EXPECT_EQ(QuotedText(exact), exact);
    EXPECT_EQ(QuotedText(exact + QStringLiteral("б")), exact + QChar(0x2026));
    const QString pair = QString(kQuotedTextLength - 1, QChar(u'а')) + QStringLiteral("𝔸𝔹");
    EXPECT_EQ(QuotedText(pair), pair.left(kQuotedTextLength - 1) + QChar(0x2026));
    EXPECT_EQ(QuotedText(QString()), QString());
}

TEST(Messages, ProgramMsgBoxAsksWithExclamationAndProgramTitle)
{
    ContextScope scope;
    ScriptedResponder r;
    r.answer(wid::mb::ResNo);
    EXPECT_EQ(ProgramMsgBox(QStringLiteral("Продолжить?"), wid::mb::YesNo), wid::mb::ResNo);
    EXPECT_EQ(ProgramMsgBox(QStringLiteral("Продолжить?"), wid::mb::YesNo), wid::mb::ResYes);
    ASSERT_EQ(r.messages().size(), 2u);
    const wid::Message& m = r.messages()[0];
    EXPECT_EQ(m.buttons, wid::Buttons::YesNo);
    EXPECT_EQ(m.icon, wid::Icon::Exclamation);
    EXPECT_EQ(m.style, 4 + 48);
    EXPECT_EQ(m.title, QStringLiteral("Велто 3.07"));
    EXPECT_EQ(m.text, QStringLiteral("Продолжить?"));
}

TEST(Messages, FailureReportsInTheirBoxes)
{
    ContextScope scope;
    ScriptedResponder r;
    ReportFailure(QStringLiteral("PrimarySub"), rt::Error(QStringLiteral("нет доступа")),
                  FailureBox::Warning);
    ReportFailure(QStringLiteral("GetSettingReg"), QStringLiteral("сбой"), FailureBox::Plain);
    ReportFailure(QStringLiteral("Save"), std::runtime_error("disk full"));
    ASSERT_EQ(r.messages().size(), 3u);
    EXPECT_EQ(r.messages()[0].text, QStringLiteral("PrimarySub: нет доступа"));
    EXPECT_EQ(r.messages()[0].icon, wid::Icon::Exclamation);
    EXPECT_EQ(r.messages()[0].title, QStringLiteral("Велто"));
    EXPECT_EQ(r.messages()[1].text, QStringLiteral("GetSettingReg: сбой"));
    EXPECT_EQ(r.messages()[1].icon, wid::Icon::None);
    EXPECT_EQ(r.messages()[1].title, QStringLiteral("Велто"));
    EXPECT_EQ(r.messages()[2].text, QStringLiteral("Save: disk full"));
    EXPECT_EQ(r.messages()[2].title, QStringLiteral("Велто 3.07"));
    EXPECT_EQ(r.messages()[2].buttons, wid::Buttons::OK);
}

// Work handed to another thread says what failed only when the thread that handed it over
// shows it, in the order it was said; the main thread's own boxes meanwhile are shown at once.
// A question cannot wait for its answer there.
TEST(Messages, BoxesHeldForAnotherThreadAreShownByTheOneThatShowsThem)
{
    ContextScope scope;
    ScriptedResponder r;
    HeldBoxes held;
    QString refused;
    std::thread([&] {
        const HeldBoxes::Holding holding(held);
        ReportFailure(QStringLiteral("MaskArray"), QStringLiteral("database is locked"),
                      FailureBox::Warning);
        EXPECT_EQ(ProgramMsgBox(QStringLiteral("Нет связи")), wid::mb::ResOK);
        try {
            ProgramMsgBox(QStringLiteral("Продолжить?"), wid::mb::YesNo);
        } catch (const std::logic_error& e) {
            refused = QString::fromStdString(e.what());
        }
    }).join();
    EXPECT_TRUE(refused.contains(QStringLiteral("Продолжить?"))) << refused.toStdString();
    PlainBox(QStringLiteral("своё"));
    EXPECT_EQ(r.texts(), QStringList{QStringLiteral("своё")});
    held.show();
    ASSERT_EQ(r.messages().size(), 3u);
    EXPECT_EQ(r.messages()[1].text, QStringLiteral("MaskArray: database is locked"));
    EXPECT_EQ(r.messages()[1].title, QStringLiteral("Велто"));
    EXPECT_EQ(r.messages()[2].text, QStringLiteral("Нет связи"));
    EXPECT_EQ(r.messages()[2].title, QStringLiteral("Велто 3.07"));
    EXPECT_EQ(r.messages()[2].icon, wid::Icon::Exclamation);
    held.show();
    EXPECT_EQ(r.messages().size(), 3u) << "shown once";
}

TEST(Messages, StatusTextServicesEventsEvenWithoutPanel)
{
    ContextScope scope;
    bool ran = false;
    QTimer::singleShot(0, [&] { ran = true; });
    SetStatusText(nullptr, QStringLiteral("Чтение"));
    EXPECT_TRUE(ran);

    wid::StatusBar bar;
    wid::StatusPanel* p = bar.addPanel(1);
    SetStatusText(p, QStringLiteral("Компонент 3"));
    EXPECT_EQ(bar.panel(1)->text(), QStringLiteral("Компонент 3"));
    EXPECT_THROW(bar.panel(2), rt::Error);
}

TEST(Messages, StopFlagSeenAtNextPollAndStaysSet)
{
    ContextScope scope;
    EXPECT_FALSE(DoEventsStopRequested());
    // A Stop click handled while the loop yields is seen by the same poll.
    QTimer::singleShot(0, [] { ctx().StopFlag = true; });
    EXPECT_TRUE(DoEventsStopRequested());
    // Nothing clears it but the next operation that starts.
    EXPECT_TRUE(DoEventsStopRequested());
}

TEST(Messages, UserManualMissingNamesTheExpectedPath)
{
    ContextScope scope;
    QTemporaryDir dir;
    scope.context().ProgramFolder = dir.path();
    // A manual of another version is not the one looked for.
    testing_support::writeFile(dir.path() + QStringLiteral("/Велто 3.06.doc"), "x");
    ScriptedResponder r;
    OpenUserManual();
    ASSERT_EQ(r.messages().size(), 1u);
    EXPECT_EQ(r.last().text,
              QStringLiteral("Не найден файл ") + dir.path() + QStringLiteral("/Велто 3.07.doc"));
    EXPECT_EQ(r.last().icon, wid::Icon::Exclamation);
    EXPECT_EQ(r.last().title, QStringLiteral("Велто"));
}

TEST(Messages, UserManualOpensWithDesktopOrSaysWordCannotStart)
{
    ContextScope scope;
    QTemporaryDir dir;
    scope.context().ProgramFolder = dir.path();
    const QString manual = dir.path() + QStringLiteral("/Велто 3.07.doc");
    testing_support::writeFile(manual, "x");
    QStringList opened;
    bool succeed = true;
    velto::Replacement<std::shared_ptr<sys::Shell>> opener(
        velto::ctx().shell, std::make_shared<sys::AnsweringShell>([&](const QString& p) {
            opened << p;
            return succeed;
        }));
    ScriptedResponder r;
    OpenUserManual();
    EXPECT_EQ(opened, QStringList{manual});
    EXPECT_TRUE(r.messages().empty());
    succeed = false;
    OpenUserManual();
    ASSERT_EQ(r.messages().size(), 1u);
    EXPECT_EQ(r.last().text, QStringLiteral("Невозможно запустить MS Word"));
    EXPECT_EQ(r.last().icon, wid::Icon::Exclamation);
}
