#include "ui/tools/SymbolRules.h"

#include "support/TestSupport.h"

#include <QDir>
#include <QTemporaryDir>
#include <gtest/gtest.h>

using namespace velto::symbols;

namespace {

QStringList padded(QStringList l)
{
    while (l.size() < kRecentPaths)
        l << QString();
    return l;
}

SymbolTable tableOf(const QStringList& defNames)
{
    SymbolTable t(size_t(defNames.size()));
    for (qsizetype i = 0; i < defNames.size(); ++i)
        t[size_t(i)][kDefName] = defNames[i];
    return t;
}

} // namespace

TEST(SymbolRules, ARecentPathMovesToTheHeadOnceInAnyCaseAndTheListKeepsTwenty)
{
    const QString a = QStringLiteral("/м/А.idw"), b = QStringLiteral("/м/Б.idw"),
                  c = QStringLiteral("/м/В.idw");
    const struct {
        const char* what;
        QStringList before;
        QString path;
        QStringList after;
    } cases[] = {
        {"new path on an empty list", {}, a, {a}},
        {"new path in front", {a, b}, c, {c, a, b}},
        {"listed path moves up", {a, b, c}, c, {c, a, b}},
        {"differing in case only",
         {a, b},
         QStringLiteral("/М/б.IDW"),
         {QStringLiteral("/М/б.IDW"), a}},
        {"gaps closed", {a, QString(), QString(), b}, c, {c, a, b}},
        {"duplicates already in the list", {a, a.toUpper(), b}, b, {b, a}},
    };
    for (const auto& k : cases)
        EXPECT_EQ(PathListAdd(padded(k.before), k.path), padded(k.after)) << k.what;

    QStringList full;
    for (int i = 0; i < kRecentPaths; ++i)
        full << QStringLiteral("/м/%1.idw").arg(i);
    const QStringList after = PathListAdd(full, c);
    ASSERT_EQ(after.size(), kRecentPaths);
    EXPECT_EQ(after.front(), c);
    EXPECT_EQ(after.back(), full[kRecentPaths - 2]); // the last one dropped
    EXPECT_EQ(RecentPathKey(0), QStringLiteral("SketchedSymbolsDrawingPath0"));
    EXPECT_EQ(RecentPathKey(19), QStringLiteral("SketchedSymbolsDrawingPath19"));
}

TEST(SymbolRules, IconKeysFromKindDirectionAndOutline)
{
    const struct {
        const char* name;
        const char* key;
    } cases[] = {
        {"Клеймо Восток", "stamp_east"},
        {"Клеймо", ""}, // a stamp without direction has no icon
        {"Клей По контуру Запад", "glue_west_contour"},
        {"клей по КОНТУРУ", "glue_contour"},
        {"Клей", "glue"},
        {"Пайка Восток По контуру", "solder_east_contour"},
        {"Маркировка", "mark"},
        {"Маркировка Север", ""},
        {"Утверждаю", "appr"},
        {"Клеймо Север Запад", "stamp_west"}, // the first direction of the order wins
        {"Шероховатость", ""},
    };
    for (const auto& c : cases)
        EXPECT_EQ(IconByDefName(QString::fromUtf8(c.name)), QString::fromUtf8(c.key)) << c.name;
    EXPECT_EQ(IconKeys().size(), 17);
}

TEST(SymbolRules, PromptedTextsAndUsablePaths)
{
    EXPECT_TRUE(IsPromptedFormattedText(QStringLiteral("<Prompt>Цех</Prompt>")));
    EXPECT_TRUE(IsPromptedFormattedText(QStringLiteral("а <Prompt Name='x'>Б</Prompt> в")));
    EXPECT_FALSE(IsPromptedFormattedText(QStringLiteral("Клеймо")));
    EXPECT_FALSE(IsPromptedFormattedText(QStringLiteral("<Prompt>без конца")));

    QTemporaryDir dir;
    const QString idw = dir.filePath(QStringLiteral("SSS.IDW"));
    const QString other = dir.filePath(QStringLiteral("SSS.txt"));
    testing_support::writeFile(idw, "{}");
    testing_support::writeFile(other, "{}");
    EXPECT_TRUE(IsUsableSymbolsPath(idw));
    EXPECT_FALSE(IsUsableSymbolsPath(other));
    EXPECT_FALSE(IsUsableSymbolsPath(dir.filePath(QStringLiteral("нет.idw"))));
    EXPECT_FALSE(IsUsableSymbolsPath(dir.path() + QStringLiteral("/")));
    EXPECT_FALSE(IsUsableSymbolsPath(QString()));
}

TEST(SymbolRules, CheckedRowsOrTheSelectedOneMarkedUntilCleared)
{
    SymbolTable t = tableOf({QStringLiteral("А"), QStringLiteral("Б"), QStringLiteral("В")});
    bool marked = true;
    EXPECT_EQ(RowsToInsert(t, QStringLiteral("Б"), marked), std::vector<int>({1}));
    EXPECT_TRUE(marked);
    EXPECT_EQ(t[1][kCheck], QStringLiteral("SelectedItem"));
    ClearSelectedItemMark(t);
    EXPECT_TRUE(t[1][kCheck].isEmpty());

    t[2][kCheck] = QStringLiteral("3");
    t[0][kCheck] = QStringLiteral("1");
    EXPECT_EQ(RowsToInsert(t, QStringLiteral("Б"), marked), std::vector<int>({0, 2}));
    EXPECT_FALSE(marked);
    ClearSelectedItemMark(t);
    EXPECT_EQ(t[2][kCheck], QStringLiteral("3")); // a check mark is no temporary mark

    SymbolTable none = tableOf({QStringLiteral("А")});
    EXPECT_TRUE(RowsToInsert(none, QStringLiteral("Нет"), marked).empty());
    EXPECT_FALSE(marked);
}

TEST(SymbolRules, PointsInARowCentredOnTheBase)
{
    const QPointF middle(21, 14.85); // an A3 sheet's middle
    const struct {
        int n;
        std::vector<double> xs;
    } cases[] = {{1, {21}}, {3, {20, 21, 22}}, {4, {19.5, 20.5, 21.5, 22.5}}, {0, {}}};
    for (const auto& c : cases) {
        // Symbols no wider than the spacing, and nothing placed before.
        const auto points =
            RowPlacement(middle, std::vector<SymbolExtent>(size_t(c.n), {-0.3, 0.3, -0.2, 0.2}), {},
                         QRectF(0, 0, 42, 29.7));
        ASSERT_EQ(points.size(), c.xs.size()) << c.n;
        for (size_t i = 0; i < points.size(); ++i) {
            EXPECT_DOUBLE_EQ(points[i].x(), c.xs[i]) << c.n;
            EXPECT_DOUBLE_EQ(points[i].y(), 14.85) << c.n;
        }
    }
}

TEST(SymbolRules, PromptStringsAndNames)
{
    SymbolRow row;
    for (int k = 0; k < kShownPrompts; ++k)
        row[size_t(k)] = QString::number(k);
    EXPECT_EQ(PromptStringsOf(row, 0), QStringList());
    EXPECT_EQ(PromptStringsOf(row, 2), QStringList({QStringLiteral("0"), QStringLiteral("1")}));
    const QStringList nine = PromptStringsOf(row, 9);
    ASSERT_EQ(nine.size(), 9);
    EXPECT_EQ(nine[6], QStringLiteral("6"));
    EXPECT_TRUE(nine[7].isEmpty());
    EXPECT_TRUE(nine[8].isEmpty());

    EXPECT_EQ(InsertedSymbolName(QStringLiteral("Клеймо Восток"), QStringLiteral("Ш1")),
              QStringLiteral("Клеймо Восток [Ш1]"));
    EXPECT_TRUE(InsertedSymbolName(QStringLiteral("Клеймо Восток"), QString()).isEmpty());
}

// «Кол. 3» put the copies 1 cm apart whatever their width, and a second insertion on the first:
// copies stand side by side a gap apart, the row centred on the base point, and a row that
// would meet the symbols placed before goes down a row, or up where the sheet ends below it.
TEST(SymbolRules, WideSymbolsStandSideBySideClearOfThoseBefore)
{
    const QRectF sheet(0, 0, 42, 29.7);
    const QPointF middle(21, 14.85);
    // A marking 8 cm wide, its leader's point at its lower left corner.
    const SymbolExtent marking{0, 8, 0, 1};
    const auto row = RowPlacement(middle, {marking, marking, marking}, {}, sheet);
    ASSERT_EQ(row.size(), 3u);
    for (size_t i = 1; i < row.size(); ++i)
        EXPECT_DOUBLE_EQ(row[i].x() - row[i - 1].x(), 8 + kSymbolGap) << i;
    EXPECT_DOUBLE_EQ((row.front().x() + row.back().x()) / 2, 21);
    EXPECT_DOUBLE_EQ(row.front().y(), 14.85);

    // The same insertion again, with the first row's bodies on the sheet.
    std::vector<QRectF> taken;
    for (const QPointF& p : row)
        taken.emplace_back(p.x(), p.y(), 8, 1);
    const auto second = RowPlacement(middle, {marking, marking, marking}, taken, sheet);
    ASSERT_EQ(second.size(), 3u);
    EXPECT_DOUBLE_EQ(second.front().y(), 14.85 - (1 + kSymbolGap));
    EXPECT_DOUBLE_EQ(second.front().x(), row.front().x());

    // Near the sheet's lower edge the row goes up instead.
    const QPointF low(21, 0.5);
    const std::vector<QRectF> atLow = {QRectF(20, 0.5, 2, 1)};
    const auto up = RowPlacement(low, {marking}, atLow, sheet);
    EXPECT_DOUBLE_EQ(up.front().y(), 0.5 + 1 + kSymbolGap);
}
