// Dimensions marked with asterisks and the requirement points that name them.

#include "cad/TechReqAsterisks.h"

#include "core/Context.h"
#include "platform/widgets/MessageService.h"

#include "support/TestSupport.h"

#include <gtest/gtest.h>

using namespace velto;

TEST(TechReqAsterisks, GroupsOfDimensionTextsAndOfPoints)
{
    struct {
        const char* text;
        int group;
    } dimensions[] = {
        {"25*", 1},    {"40*", 1},    {"12*}", 1}, {"10**}", 2}, {"R5***", 3},
        {"8****}", 4}, {"5*****", 0}, {"*", 0},    {"**", 0},    {"25", 0},
        {"", 0},       {"25*}}", 0},  {"2*5", 0},
    };
    for (const auto& c : dimensions)
        EXPECT_EQ(TT_DimensionAsteriskGroup(QString::fromUtf8(c.text)), c.group) << c.text;

    struct {
        const char* point;
        int group;
        int leading;
    } points[] = {
        {"*Размер для справок.", 1, 1},
        {"* Размеры для справок.", 1, 1},
        {"**Размеры для справок.", 2, 2},
        {"****Размер", 4, 4},
        {"*****Размер", 0, 5},
        {"*  Размер", 0, 1},
        {"Размеры для справок.", 0, 0},
        {"*размеры", 0, 1},
        {"", 0, 0},
    };
    for (const auto& c : points) {
        EXPECT_EQ(TT_PointAsteriskGroup(QString::fromUtf8(c.point)), c.group) << c.point;
        EXPECT_EQ(TT_LeadingAsterisksCount(QString::fromUtf8(c.point)), c.leading) << c.point;
    }
}

TEST(TechReqAsterisks, PointsTakeTheWordOfTheirDimensionsNumber)
{
    ContextScope scope;
    testing_support::ScriptedResponder messages;
    const QString singular = QStringLiteral("*Размер для справок.");
    const QString plural = QStringLiteral("*Размеры для справок.");
    // «25*», «40*» and «12*}»: three in group 1.
    EXPECT_EQ(TT_PointAsterisksCheck(singular, 3, 3, 0, 0, 0), plural);
    EXPECT_EQ(TT_PointAsterisksCheck(plural, 3, 3, 0, 0, 0), plural);
    EXPECT_EQ(TT_PointAsterisksCheck(plural, 1, 1, 0, 0, 0), singular);
    // A blank after the asterisks keeps the word.
    EXPECT_EQ(TT_PointAsterisksCheck(QStringLiteral("** Размеры для справок."), 5, 0, 1, 0, 0),
              QStringLiteral("** Размеры для справок."));
    // Upper and lower case differ: «*РАЗМЕР» names no group.
    EXPECT_EQ(TT_PointAsterisksCheck(QStringLiteral("*РАЗМЕР"), 0, 0, 0, 0, 0),
              QStringLiteral("*РАЗМЕР"));
    EXPECT_EQ(TT_PointAsterisksCheck(QStringLiteral("Сталь 45"), 0, 0, 0, 0, 0),
              QStringLiteral("Сталь 45"));
    EXPECT_TRUE(messages.messages().empty());
}

TEST(TechReqAsterisks, PointsWithoutTheirDimensionsAreOfferedForRemoval)
{
    ContextScope scope;
    testing_support::ScriptedResponder messages;
    const QString point = QStringLiteral("**Размеры для справок.");
    const QString q = QStringLiteral("\"");
    const QString shown = QStringLiteral("Внимание! Размеры для пункта ") + q + point + q +
                          QStringLiteral(" не найдены.\r\n\r\n");

    // Dimensions, but none marked "**".
    messages.answer(wid::mb::ResYes);
    EXPECT_EQ(TT_PointAsterisksCheck(point, 4, 4, 0, 0, 0), QString());
    ASSERT_EQ(messages.messages().size(), 1u);
    EXPECT_EQ(messages.last().text, shown + QStringLiteral("Исключить из ТТ пункт: ") + q + point +
                                        q + QStringLiteral(" ?"));
    EXPECT_EQ(messages.last().buttons, wid::Buttons::YesNo);
    EXPECT_EQ(messages.last().icon, wid::Icon::Exclamation);
    messages.answer(wid::mb::ResNo);
    EXPECT_EQ(TT_PointAsterisksCheck(point, 4, 4, 0, 0, 0), point);

    // No dimension with a text at all.
    messages.clear();
    messages.answer(wid::mb::ResYes);
    EXPECT_EQ(TT_PointAsterisksCheck(point, 0, 0, 0, 0, 0), QString());
    EXPECT_EQ(messages.last().text,
              shown + QStringLiteral("Исключить из технических требований пункт: ") + q + point +
                  q + QStringLiteral(" ?"));
}

TEST(TechReqAsterisks, OneWarningNamesEveryGroupThatDisagrees)
{
    ContextScope scope;
    testing_support::ScriptedResponder messages;
    const QStringList points{QStringLiteral("Сталь 45."), QStringLiteral("*Размеры для справок."),
                             QStringLiteral("*Размер второй.")};
    const QString warning = TT_AsterisksCrossCheck(points, 0, 2, 0, 0);
    const QString expected =
        QStringLiteral("Внимание!\r\n\r\nНе найдены размеры для пункта ТТ: \"2. *Размеры для "
                       "справок.\"\r\n\r\nОтсутствует пункт ТТ для размеров, помеченных \"**\"");
    EXPECT_EQ(warning, expected);
    ASSERT_EQ(messages.messages().size(), 1u);
    EXPECT_EQ(messages.last().text, expected);
    EXPECT_EQ(messages.last().icon, wid::Icon::Exclamation);
    EXPECT_EQ(messages.last().buttons, wid::Buttons::OK);

    // Groups that agree give no warning.
    messages.clear();
    EXPECT_EQ(TT_AsterisksCrossCheck(points, 3, 0, 0, 0), QString());
    EXPECT_EQ(TT_AsterisksCrossCheck({}, 0, 0, 0, 0), QString());
    EXPECT_TRUE(messages.messages().empty());
}
