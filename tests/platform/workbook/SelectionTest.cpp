#include "platform/runtime/Error.h"
#include "platform/workbook/Workbook.h"

#include <gtest/gtest.h>

using namespace wb;

namespace {

struct TwoSheetBook {
    Application app;
    Workbook* book = app.addWorkbook();
    Worksheet& ws = *book->sheet(1);
    Worksheet& other = *book->addSheet(nullptr, book->sheet(1), QStringLiteral("Второй"));
};

} // namespace

// The selection follows Select and Activate on the active sheet; a block addressed from the
// selection moves on as the forming selects the next anchor.
TEST(Selection, IsTheSelectedBlockOfTheActiveSheet)
{
    TwoSheetBook b;
    EXPECT_TRUE(Application().Selection().isNothing());
    b.ws.range(QStringLiteral("A37")).Select();
    Range sel = b.app.Selection();
    ASSERT_FALSE(sel.isNothing());
    EXPECT_EQ(sel.Parent(), &b.ws);
    EXPECT_EQ(sel.Address(false), QStringLiteral("A37"));
    EXPECT_EQ(sel.Offset(1, 0).Row(), 38);

    b.ws.range(QStringLiteral("B2:D5")).Select();
    b.ws.range(QStringLiteral("C3")).Activate(); // inside: the selection stays
    EXPECT_EQ(b.app.Selection().Address(false), QStringLiteral("B2:D5"));
    EXPECT_EQ(b.ws.view().activeCell, QStringLiteral("C3"));
    b.other.range(QStringLiteral("A72")).Activate(); // another sheet: it becomes the active one
    EXPECT_EQ(b.app.Selection().Parent(), &b.other);
    EXPECT_EQ(b.app.Selection().Address(false), QStringLiteral("A72"));
    EXPECT_EQ(b.other.view().activeCell, QStringLiteral("A72"));
}

TEST(Selection, ShowScrollsTheViewToTheRange)
{
    TwoSheetBook b;
    b.ws.view().scrollRow = 90;
    b.ws.view().scrollColumn = 4;
    b.ws.Rows(2).Show();
    EXPECT_EQ(b.ws.view().scrollRow, 2);
    EXPECT_EQ(b.ws.view().scrollColumn, 4); // whole rows keep the column
    b.ws.range(QStringLiteral("F40")).Show();
    EXPECT_EQ(b.ws.view().scrollRow, 40);
    EXPECT_EQ(b.ws.view().scrollColumn, 6);
}

TEST(HPageBreaks, ByIndexMoveAddAndDragOff)
{
    TwoSheetBook b;
    auto breaks = [&] {
        return std::vector<int>(b.ws.hPageBreaks().begin(), b.ws.hPageBreaks().end());
    };
    for (int i = 1; i <= 3; ++i)
        b.ws.setHPageBreakLocation(i, 38 + 35 * (i - 1));
    EXPECT_EQ(breaks(), (std::vector<int>{38, 73, 108}));
    b.ws.setHPageBreakLocation(2, 80); // moves the second one
    EXPECT_EQ(breaks(), (std::vector<int>{38, 80, 108}));
    EXPECT_THROW(b.ws.setHPageBreakLocation(5, 200), rt::Error); // no break to move there
    EXPECT_THROW(b.ws.setHPageBreakLocation(0, 200), rt::Error);
    EXPECT_EQ(breaks(), (std::vector<int>{38, 80, 108}));
    b.ws.dragOffHPageBreak(1);
    EXPECT_EQ(breaks(), (std::vector<int>{80, 108}));
    TwoSheetBook none;
    EXPECT_THROW(none.ws.dragOffHPageBreak(1), rt::Error);
    EXPECT_TRUE(none.ws.hPageBreaks().empty());
}
