// Numbering requirement points into one drawing text and counting its lines.

#include "cad/TechReqText.h"

#include "core/Context.h"
#include "core/Settings.h"
#include "platform/widgets/MessageService.h"

#include "support/TestSupport.h"

#include <gtest/gtest.h>

using namespace velto;

namespace {

const QString kBr = QStringLiteral("<Br/>");

QString renumbered(const QStringList& points, bool withPoints, bool indentedLine)
{
    ctx().settings->TTPointsWithPoints = withPoints;
    ctx().settings->TTIndentedLine = indentedLine;
    return TT_PointsRenumber(points, kBr);
}

} // namespace

TEST(TechReqText, PointsAreNumberedWithOrWithoutADot)
{
    ContextScope scope;
    const QStringList two{QStringLiteral("Сталь 45."), QStringLiteral("Покрытие эмалью.")};
    EXPECT_EQ(renumbered(two, true, false),
              QStringLiteral("   1. Сталь 45.<Br/>   2. Покрытие эмалью."));
    EXPECT_EQ(renumbered(two, false, false),
              QStringLiteral("   1 Сталь 45.<Br/>   2 Покрытие эмалью."));
    // Empty points are neither written nor counted.
    EXPECT_EQ(renumbered({"А", "", "Б", "В"}, true, false),
              QStringLiteral("   1. А<Br/>   2. Б<Br/>   3. В"));
}

TEST(TechReqText, ASingleOrTrailingPointAndEmptyLists)
{
    ContextScope scope;
    struct {
        QStringList points;
        const char* text;
    } cases[] = {
        {{"А"}, "   А"},
        {{"А", "", ""}, "   А"}, // one non-empty point: no number
        {{"", "А"}, "   А"},
        {{"А", "Б", ""}, "1. А<Br/>   2. Б"}, // the trailing break goes, and the first blanks
        {{"", ""}, ""},
        {{""}, ""},
        {{}, ""},
    };
    for (const auto& c : cases)
        EXPECT_EQ(renumbered(c.points, true, false), QString::fromUtf8(c.text))
            << c.points.join('|').toStdString();
}

TEST(TechReqText, ContinuationLinesAndSubItems)
{
    ContextScope scope;
    const QStringList points{QStringLiteral("Вал \u00B6 Ось"), QStringLiteral("Б")};
    EXPECT_EQ(renumbered(points, false, false), QStringLiteral("   1 Вал<Br/>     Ось<Br/>   2 Б"));
    EXPECT_EQ(renumbered(points, false, true), QStringLiteral("   1 Вал<Br/>Ось<Br/>   2 Б"));
    // A break tag already in the point is indented as well.
    EXPECT_EQ(renumbered({"Вал<Br/>Ось", "Б"}, false, false),
              QStringLiteral("   1 Вал<Br/>     Ось<Br/>   2 Б"));

    // Lowercase sub-items stand indented also when continuation lines do not; uppercase not.
    const QStringList items{QStringLiteral("Покрыть: ¶ а) грунтом; ¶ я) эмалью; ¶ А) лаком"),
                            QStringLiteral("Б")};
    EXPECT_EQ(renumbered(items, false, true),
              QStringLiteral("   1 Покрыть:<Br/>     а) грунтом;<Br/>     я) эмалью;<Br/>А) "
                             "лаком<Br/>   2 Б"));
    // With hanging indentation the sub-item already stands indented once.
    EXPECT_EQ(renumbered({"Х ¶ а) у", "Б"}, false, false),
              QStringLiteral("   1 Х<Br/>     а) у<Br/>   2 Б"));
    // "ё" is no sub-item letter.
    EXPECT_EQ(renumbered({"Х ¶ ё) у", "Б"}, false, true),
              QStringLiteral("   1 Х<Br/>ё) у<Br/>   2 Б"));
}

TEST(TechReqText, LinesOfADrawingText)
{
    struct {
        const char* text;
        int lines;
    } cases[] = {
        {"", 0},      {"   А", 1}, {"   1 А<Br/>   2 Б<Br/>     В<Br/>   3 Г<Br/>   4 Д", 5},
        {"<Br/>", 2}, {"   ", 1},
    };
    for (const auto& c : cases)
        EXPECT_EQ(TT_LinesCount(QString::fromUtf8(c.text)), c.lines) << c.text;
}

TEST(TechReqText, TheNumberedTextSplitsAfterItsUpperLines)
{
    ContextScope scope;
    testing_support::ScriptedResponder messages;
    ctx().settings->TTPointsWithPoints = true;
    ctx().settings->TTIndentedLine = false;
    const QStringList five{QStringLiteral("А"), QStringLiteral("Б ¶ В"), QStringLiteral("Г"),
                           QStringLiteral("Д")};
    const QString whole = QStringLiteral("   1. А<Br/>   2. Б<Br/>     В<Br/>   3. Г<Br/>   4. Д");
    struct {
        int rows;
        const char* upper;
        const char* left;
    } cases[] = {
        {0, "до", "   1. А<Br/>   2. Б<Br/>     В<Br/>   3. Г<Br/>   4. Д"},
        {2, "   1. А<Br/>   2. Б", "     В<Br/>   3. Г<Br/>   4. Д"}, // inside point 2
        {1, "   1. А", "   2. Б<Br/>     В<Br/>   3. Г<Br/>   4. Д"},
        {4, "   1. А<Br/>   2. Б<Br/>     В<Br/>   3. Г", "   4. Д"},
        {5, "   1. А<Br/>   2. Б<Br/>     В<Br/>   3. Г<Br/>   4. Д", "до"},
        {7, "   1. А<Br/>   2. Б<Br/>     В<Br/>   3. Г<Br/>   4. Д", "до"},
    };
    for (const auto& c : cases) {
        QStringList points = five;
        QString upper = QStringLiteral("до"), left = QStringLiteral("до");
        EXPECT_TRUE(TT_PointSplitAtBr(points, upper, left, 0, 0, 0, 0, 0, c.rows)) << c.rows;
        EXPECT_EQ(upper, QString::fromUtf8(c.upper)) << c.rows;
        EXPECT_EQ(left, QString::fromUtf8(c.left)) << c.rows;
    }
    EXPECT_EQ(TT_LinesCount(whole), 5);

    // Empty points give False and leave both texts as they were.
    QStringList empty{QString(), QString()};
    QString upper = QStringLiteral("верх"), left = QStringLiteral("лево");
    EXPECT_FALSE(TT_PointSplitAtBr(empty, upper, left, 0, 0, 0, 0, 0, 2));
    EXPECT_EQ(upper, QStringLiteral("верх"));
    EXPECT_EQ(left, QStringLiteral("лево"));
    EXPECT_TRUE(messages.messages().empty());

    // A point whose dimensions are missing and that the user drops is not written.
    QStringList withMarked{QStringLiteral("Сталь"), QStringLiteral("*Размеры для справок."),
                           QStringLiteral("Покрытие")};
    messages.answer(wid::mb::ResYes);
    EXPECT_TRUE(TT_PointSplitAtBr(withMarked, upper, left, 0, 0, 0, 0, 0, 9));
    EXPECT_EQ(withMarked[1], QString());
    EXPECT_EQ(upper, QStringLiteral("   1. Сталь<Br/>   2. Покрытие"));
    // Three dimensions marked "*" turn the word plural.
    withMarked[1] = QStringLiteral("*Размер для справок.");
    EXPECT_TRUE(TT_PointSplitAtBr(withMarked, upper, left, 3, 3, 0, 0, 0, 9));
    EXPECT_EQ(withMarked[1], QStringLiteral("*Размеры для справок."));
}

TEST(TechReqText, DrawingTextsReadBackIntoPoints)
{
    ContextScope scope;
    testing_support::ScriptedResponder messages;
    struct {
        const char* upper;
        const char* left;
        QStringList points;
    } cases[] = {
        {"   1. А<Br/>   2. Б", "", {"А", "Б"}},
        {"", "   1 А<Br/>   2 Б", {"А", "Б"}},
        {"   1. А", "   2. Б<Br/>     В", {"А", "Б<Br/>В"}},
        {"   1 А<Br/>          Б<Br/>   2 В", "", {"А<Br/>Б", "В"}},
        {"   100. Вал<Br/>   2. Ось", "", {"100. Вал", "Ось"}},
        {"   12. А<Br/>   123 Б", "", {"А", "Б"}},
        {"   А", "", {"А"}},
        {"   1. Сталь 45", "", {"1. Сталь 45"}},          // a single piece is kept whole
        {"   1.Вал<Br/>   2. Ось", "", {"1.Вал", "Ось"}}, // no blank: kept as it is
        {"", "", {""}},
    };
    for (const auto& c : cases)
        EXPECT_EQ(TT_PointsFromText(QString::fromUtf8(c.upper), QString::fromUtf8(c.left), false, 0,
                                    0, 0, 0, 0),
                  c.points)
            << c.upper << " / " << c.left;
    EXPECT_TRUE(messages.messages().empty());

    // With the fixes on, the word follows the dimensions; the cross-check warns once.
    const QStringList fixed =
        TT_PointsFromText(QStringLiteral("   1. *Размеры для справок.<Br/>   2. Сталь"), QString(),
                          true, 2, 1, 1, 0, 0);
    EXPECT_EQ(fixed, (QStringList{"*Размер для справок.", "Сталь"}));
    ASSERT_EQ(messages.messages().size(), 1u);
    EXPECT_TRUE(messages.last().text.endsWith(
        QStringLiteral("Отсутствует пункт ТТ для размеров, помеченных \"**\"")))
        << messages.last().text.toStdString();
    // Without them a single point is kept whole and only cross-checked.
    messages.clear();
    EXPECT_EQ(TT_PointsFromText(QStringLiteral("   *Размеры"), QString(), true, 0, 0, 0, 0, 0),
              (QStringList{"*Размеры"}));
    ASSERT_EQ(messages.messages().size(), 1u);
    EXPECT_TRUE(messages.last().text.contains(QStringLiteral("\"1. *Размеры\"")));
}
