#include "platform/widgets/MessageService.h"
#include "core/Messages.h"
#include "support/TestSupport.h"

#include <gtest/gtest.h>

using namespace wid;

TEST(MessageService, StyleSelectsButtonsIconAndDefault)
{
    struct Case {
        int style;
        Buttons buttons;
        Icon icon;
        int def;
    };
    const Case cases[] = {
        {0, Buttons::OK, Icon::None, 1},
        {1 + 48, Buttons::OKCancel, Icon::Exclamation, 1},
        {3 + 32, Buttons::YesNoCancel, Icon::Question, 1},
        {4 + 48 + 256, Buttons::YesNo, Icon::Exclamation, 2},
    };
    for (const Case& c : cases) {
        testing_support::ScriptedResponder r;
        velto::MsgBox(QStringLiteral("текст"), c.style, QStringLiteral("Заголовок"));
        ASSERT_EQ(r.messages().size(), 1u);
        EXPECT_EQ(r.last().buttons, c.buttons) << c.style;
        EXPECT_EQ(r.last().icon, c.icon) << c.style;
        EXPECT_EQ(r.last().defaultButton, c.def) << c.style;
        EXPECT_EQ(r.last().title, QStringLiteral("Заголовок"));
    }
}

TEST(MessageService, ScriptedAnswersThenDefaultButton)
{
    testing_support::ScriptedResponder r;
    r.answer(mb::ResNo);
    EXPECT_EQ(velto::MsgBox(QStringLiteral("?"), 4, QString()), mb::ResNo);
    EXPECT_EQ(velto::MsgBox(QStringLiteral("?"), 4, QString()), mb::ResYes);
    EXPECT_EQ(velto::MsgBox(QStringLiteral("?"), 4 + 256, QString()), mb::ResNo);
}
