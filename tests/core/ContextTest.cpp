// The program's context as the composition root: every test starts in a clean one, whatever
// the test before it left installed, and a replaced service comes back however a test ends.

#include "core/Context.h"
#include "core/Forms.h"
#include "core/Messages.h"
#include "core/SystemCalls.h"
#include "platform/cadmodel/Application.h"
#include "platform/system/SettingsStore.h"
#include "platform/system/Shell.h"
#include "platform/widgets/FileDialogs.h"
#include "platform/widgets/MessageService.h"
#include "support/TestSupport.h"

#include <gtest/gtest-spi.h>
#include <gtest/gtest.h>
#include <stdexcept>

using namespace velto;

namespace {

std::shared_ptr<wid::MessageService> silentMessages()
{
    return std::make_shared<wid::ResponderMessages>([](const wid::Message&) { return 0; });
}

// Each test of the suite checks in SetUp that it starts with the production services and no
// program state, so a test that leaves something installed fails the one after it.
class CleanContext : public ::testing::Test {
protected:
    void SetUp() override
    {
        Context& c = ctx();
        EXPECT_NE(dynamic_cast<wid::ScreenMessages*>(c.messages.get()), nullptr);
        EXPECT_NE(dynamic_cast<wid::ScreenFileDialogs*>(c.fileDialogs.get()), nullptr);
        EXPECT_EQ(dynamic_cast<wid::AnsweringFileDialogs*>(c.fileDialogs.get()), nullptr);
        EXPECT_NE(dynamic_cast<sys::DesktopShell*>(c.shell.get()), nullptr);
        EXPECT_EQ(c.settingsStore->folder(), sys::SettingsStore().folder());
        EXPECT_FALSE(c.programEnd);
        EXPECT_TRUE(LoadedForms().isEmpty());
        EXPECT_FALSE(IsFormRegistered(QStringLiteral("frmLeft")));
        EXPECT_EQ(KeyboardLayoutName(), QStringLiteral("00000409"));
        EXPECT_EQ(c.lastFontHandle, 0u);
        EXPECT_EQ(c.Velto, nullptr);
        EXPECT_TRUE(c.UserName.isEmpty());
    }
};

// Leaves by a failed assertion while a responder is in place.
void failWhileReplaced()
{
    Replacement<std::shared_ptr<wid::MessageService>> quiet(ctx().messages, silentMessages());
    FAIL() << "left by a failed assertion";
}

} // namespace

// A test that fails between a set and a clear leaves its services and state installed; these
// two do so on purpose, in either order, and the suite's SetUp sees none of it.
TEST_F(CleanContext, LeavingServicesInstalledReachesNoOtherTest)
{
    Context& c = ctx();
    c.messages = silentMessages();
    c.fileDialogs = std::make_shared<wid::AnsweringFileDialogs>(
        [](const wid::OpenFileRequest&) { return QStringLiteral("/left.iam"); });
    c.shell = std::make_shared<sys::AnsweringShell>([](const QString&) { return true; });
    c.settingsStore = std::make_shared<sys::SettingsStore>(QStringLiteral("/left"));
    c.programEnd = [](int) {};
    KeyboardRussian();
    c.lastFontHandle = 7;
    c.UserName = QStringLiteral("left");
    EXPECT_EQ(MsgBox(QStringLiteral("?"), 0, QString()), 0);
}

TEST_F(CleanContext, LeavingAFormLoadedReachesNoOtherTest)
{
    RegisterForm(QStringLiteral("frmLeft"), [] { return new Form(QStringLiteral("frmLeft")); });
    Form* left = GetForm(QStringLiteral("frmLeft"));
    ASSERT_NE(left, nullptr);
    EXPECT_EQ(LoadedForms(), QList<Form*>{left});
    // Deleted by a later test's event processing, after this test's context has gone.
    left->deleteLater();
}

TEST_F(CleanContext, ReplacementComesBackAfterAnExceptionOrAFailedAssertion)
{
    const auto production = ctx().messages;
    EXPECT_THROW(
        {
            Replacement<std::shared_ptr<wid::MessageService>> quiet(ctx().messages,
                                                                    silentMessages());
            EXPECT_NE(ctx().messages, production);
            throw std::runtime_error("left by an exception");
        },
        std::runtime_error);
    EXPECT_EQ(ctx().messages, production);

    EXPECT_FATAL_FAILURE(failWhileReplaced(), "left by a failed assertion");
    EXPECT_EQ(ctx().messages, production);
}

TEST_F(CleanContext, NestedScopeKeepsTheServicesAroundItWithFreshState)
{
    Context& outer = ctx();
    outer.UserName = QStringLiteral("outer");
    testing_support::ScriptedResponder r;
    {
        ContextScope inner;
        EXPECT_EQ(&ctx(), &inner.context());
        EXPECT_TRUE(ctx().UserName.isEmpty());
        EXPECT_EQ(ctx().messages, outer.messages);
        EXPECT_EQ(ctx().cadSession, outer.cadSession);
        PlainBox(QStringLiteral("внутри"));
    }
    EXPECT_EQ(&ctx(), &outer);
    EXPECT_EQ(r.texts(), QStringList{QStringLiteral("внутри")});
    outer.UserName.clear();
}
