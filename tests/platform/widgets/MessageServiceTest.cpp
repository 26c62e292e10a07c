#include "platform/widgets/MessageService.h"

#include <deque>
#include <gtest/gtest.h>
#include <vector>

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
        std::vector<Message> seen;
        ResponderMessages service([&](const Message& m) {
            seen.push_back(m);
            return mb::ResOK;
        });
        service.MsgBox(QStringLiteral("текст"), c.style, QStringLiteral("Заголовок"));
        ASSERT_EQ(seen.size(), 1u);
        EXPECT_EQ(seen.back().buttons, c.buttons) << c.style;
        EXPECT_EQ(seen.back().icon, c.icon) << c.style;
        EXPECT_EQ(seen.back().defaultButton, c.def) << c.style;
        EXPECT_EQ(seen.back().title, QStringLiteral("Заголовок"));
        EXPECT_EQ(seen.back().text, QStringLiteral("текст"));
    }
}

TEST(MessageService, ScriptedAnswersThenDefaultButton)
{
    std::deque<int> answers{mb::ResNo};
    ResponderMessages service([&](const Message& m) {
        if (answers.empty()) return DefaultResult(m);
        const int a = answers.front();
        answers.pop_front();
        return a;
    });
    EXPECT_EQ(service.MsgBox(QStringLiteral("?"), 4, QString()), mb::ResNo);
    EXPECT_EQ(service.MsgBox(QStringLiteral("?"), 4, QString()), mb::ResYes);
    EXPECT_EQ(service.MsgBox(QStringLiteral("?"), 4 + 256, QString()), mb::ResNo);
}
