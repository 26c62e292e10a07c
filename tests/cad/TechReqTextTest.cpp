// Numbering requirement points into one drawing text and counting its lines.

#include "cad/TechReqText.h"

#include "core/Context.h"
#include "core/Settings.h"
#include "platform/cadmodel/SheetRenderer.h"
#include "platform/system/Fonts.h"
#include "platform/widgets/MessageService.h"

#include "support/TestSupport.h"

#include <QRegularExpression>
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

// Every opening asked about a point whose dimensions are missing and then warned about the same
// point: the question is asked once, and the warning tells only what was not asked.
TEST(TechReqText, APointAskedAboutIsNotWarnedOfAgain)
{
    ContextScope scope;
    testing_support::ScriptedResponder messages;
    const QString text =
        QStringLiteral("   1. *Размеры для справок.<Br/>   2. Сталь<Br/>   3. **Размеры после "
                       "покрытия.");
    const struct {
        int total, a1c, a2c, a3c;
        int said;
        const char* question; // empty: none
        const char* warning;  // empty: none
    } cases[] = {
        // No dimension: each point asked about, nothing left to warn of.
        {0, 0, 0, 0, 2, "Исключить из технических требований пункт", ""},
        // Dimensions marked "**" and "***": point 1 asked, the "***" without a point told.
        {3, 0, 2, 1, 2, "Исключить из ТТ пункт", "помеченных \"***\""},
        // Every group agrees: nothing asked, nothing told.
        {3, 1, 2, 0, 0, "", ""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.total);
        messages.clear();
        messages.answer(wid::mb::ResNo);
        messages.answer(wid::mb::ResNo);
        const QStringList points =
            TT_PointsFromText(text, QString(), true, c.total, c.a1c, c.a2c, c.a3c, 0);
        EXPECT_EQ(points.size(), 3);
        const QStringList said = messages.texts();
        EXPECT_EQ(said.size(), c.said) << said.join('|').toStdString();
        for (const QString& m : said) {
            EXPECT_FALSE(m.contains(QStringLiteral("Не найдены размеры для пункта ТТ")))
                << m.toStdString();
            if (m.startsWith(QStringLiteral("Внимание!\r\n")))
                EXPECT_TRUE(m.contains(QString::fromUtf8(c.warning))) << m.toStdString();
            else
                EXPECT_TRUE(m.contains(QString::fromUtf8(c.question))) << m.toStdString();
        }
    }
    // Without the fixes nothing is asked: the warning tells of the point.
    messages.clear();
    TT_PointsFromText(text, QString(), false, 0, 0, 0, 0, 0);
    ASSERT_EQ(messages.texts().size(), 1u);
    EXPECT_TRUE(messages.texts().front().contains(
        QStringLiteral("Не найдены размеры для пункта ТТ: \"1. *Размеры для справок.\"")));
}

namespace {

// Where a line's text starts on paper, cm from the box's anchor: its first character that is
// neither a blank nor a no-break space.
double textX(const QString& line)
{
    cadm::TextBox box;
    box.fontSize = kTTTextHeight;
    qsizetype i = 0;
    while (i < line.size() && (line[i] == QLatin1Char(' ') || line[i] == QChar(0x00A0)))
        ++i;
    return cadm::TextLineAdvance(box, line.left(i));
}

double lineWidth(const QString& line)
{
    cadm::TextBox box;
    box.fontSize = kTTTextHeight;
    return cadm::TextLineAdvance(box, line);
}

} // namespace

// A point longer than the column goes on over further lines, each under the point's text (not
// its number, nor a sub-item's letter), each no wider than the column; lines that fit, and
// texts for no column, stay as they were; the reading joins the lines again into the point,
// and a drawing written before, with its long points on one line, reads as it did.
TEST(TechReqText, LongLinesGoOnUnderTheirTextAndReadBackWhole)
{
    ContextScope scope;
    testing_support::ScriptedResponder messages;
    sys::RegisterDrawingFont();
    const double column = TT_ColumnWidth(0, 0);
    EXPECT_NEAR(column, 18.4, 1e-9);
    EXPECT_NEAR(TT_ColumnWidth(20, 5), 16.4, 1e-9);
    EXPECT_NEAR(TT_ColumnWidth(5, 30), 15.4, 1e-9);

    const QString longPoint =
        QStringLiteral("Неуказанные предельные отклонения размеров: валов h14, отверстий H14, "
                       "остальных ±IT14/2, радиусы скруглений 1 мм, фаски 0,5×45°.");
    const QString subItems = QStringLiteral("Покрыть: ¶ а) грунтом ГФ-021 ГОСТ 25129-82 в один "
                                            "слой, затем эмалью ПФ-115 серой ГОСТ 6465-76 в два "
                                            "слоя по грунту");
    for (const bool indented : {false, true}) {
        SCOPED_TRACE(indented ? "points begin with an indented line" : "hanging indentation");
        const QStringList points{QStringLiteral("Сталь 45."), longPoint, subItems};
        const QString numbered = renumbered(points, true, indented);
        const QString wrapped = TT_TextWrap(numbered, column);
        const QStringList lines = wrapped.split(QStringLiteral("<Br/>"));
        EXPECT_GT(lines.size(), numbered.count(QStringLiteral("<Br/>")) + 2);
        EXPECT_EQ(lines.front(), QStringLiteral("   1. Сталь 45."));
        for (const QString& line : lines)
            EXPECT_LE(lineWidth(line), column) << line.toStdString();
        // Point 2 goes on under its text, half a blank at most away.
        const double blank = lineWidth(QStringLiteral(" "));
        ASSERT_TRUE(lines[1].startsWith(QStringLiteral("   2. Неуказанные")));
        ASSERT_TRUE(lines[2].startsWith(QChar(0x00A0))) << lines[2].toStdString();
        EXPECT_NEAR(textX(lines[2]), lineWidth(QStringLiteral("   2. ")), blank / 2 + 1e-9);
        // The sub-item's text goes on under its text, after the letter.
        qsizetype item = lines.indexOf(QRegularExpression(QStringLiteral("^ *а\\) .*")));
        ASSERT_GE(item, 0) << wrapped.toStdString();
        ASSERT_TRUE(lines[item + 1].startsWith(QChar(0x00A0))) << wrapped.toStdString();
        const QString itemPrefix = lines[item].left(lines[item].indexOf(QStringLiteral("а) ")) + 3);
        EXPECT_NEAR(textX(lines[item + 1]), lineWidth(itemPrefix), blank / 2 + 1e-9);

        // Read back, split anywhere, the points are whole.
        for (const int rows : {0, 2, 3, 5, 100}) {
            QStringList again = points;
            for (QString& p : again)
                p.replace(QStringLiteral(" ¶ "), QStringLiteral("<Br/>"));
            QString upper, left;
            ASSERT_TRUE(TT_PointSplitAtBr(again, upper, left, 0, 0, 0, 0, 0, rows, column));
            EXPECT_EQ(TT_LinesCount(upper) + TT_LinesCount(left), lines.size()) << rows;
            EXPECT_EQ(TT_PointsFromText(upper, left, false, 0, 0, 0, 0, 0), again) << rows;
        }
    }
    // What fits the column, and any text for no column, stays as it is.
    const QString fits = QStringLiteral("   1. Сталь 45.<Br/>   2. Острые кромки притупить.");
    EXPECT_EQ(TT_TextWrap(fits, column), fits);
    const QString wide = renumbered({QStringLiteral("А"), longPoint}, true, false);
    EXPECT_EQ(TT_TextWrap(wide, 0), wide);
    // A drawing written before: the long point on one line reads back whole.
    EXPECT_EQ(TT_PointsFromText(wide, QString(), false, 0, 0, 0, 0, 0),
              (QStringList{QStringLiteral("А"), longPoint}));
    EXPECT_TRUE(messages.messages().empty());
}
