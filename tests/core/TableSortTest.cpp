#include "core/TableSort.h"
#include "platform/runtime/Error.h"

#include <gtest/gtest.h>

using namespace velto;

namespace {

TEST(SortTableByFirstColText, CaseInsensitiveWholeEntries)
{
    TextTable t{{"Шайба", "болт", "Гайка", "Болт"}, {"1", "2", "3", "4"}};
    SortTableByFirstColText(t, 0, 3);
    EXPECT_EQ(t[0].mid(0, 2).join(',').toLower(), QStringLiteral("болт,болт"));
    EXPECT_EQ(t[0].mid(2), (QStringList{"Гайка", "Шайба"}));
    EXPECT_EQ(t[1][2], "3") << "the other fields move with their entry";
}

TEST(SortTableByFirstTwoCols, FieldOneThenFieldZero)
{
    TextTable t{{"b", "a", "c", "a"}, {"2", "2", "1", "1"}, {"x", "y", "z", "w"}};
    SortTableByFirstTwoCols(t, 0, 3);
    EXPECT_EQ(t[1], (QStringList{"1", "1", "2", "2"}));
    EXPECT_EQ(t[0], (QStringList{"a", "c", "a", "b"}));
    EXPECT_EQ(t[2], (QStringList{"w", "z", "y", "x"}));
}

TEST(SortTables, PartOfRangeAndBadBounds)
{
    TextTable t{{"c", "b", "a"}};
    SortTableByFirstColText(t, 1, 2);
    EXPECT_EQ(t[0], (QStringList{"c", "a", "b"}));
    SortTableByFirstColText(t, 2, 2);
    EXPECT_THROW(SortTableByFirstColText(t, 0, 3), rt::Error);
    EXPECT_THROW(SortTableByFirstTwoCols(t, 0, 2), rt::Error) << "one field where two are needed";
}

TEST(QuickSortInts, Ascending)
{
    QVector<std::int16_t> v{5, 3, 9, 1};
    QuickSortInts(v, 0, 3);
    EXPECT_EQ(v, (QVector<std::int16_t>{1, 3, 5, 9}));
    QVector<std::int16_t> w{-2, 7, -30000, 7, 0};
    QuickSortInts(w, 0, 4);
    EXPECT_EQ(w, (QVector<std::int16_t>{-30000, -2, 0, 7, 7}));
}

} // namespace
