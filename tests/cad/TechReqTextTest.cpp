// Numbering requirement points into one drawing text and counting its lines.

#include "cad/TechReqText.h"

#include "core/Context.h"
#include "core/Settings.h"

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
