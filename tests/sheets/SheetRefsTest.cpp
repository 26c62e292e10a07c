/*
 * Checks two pieces of sheet arithmetic: the page a row falls on, and the sheet numbers appended
 * to a group's title.
 */
#include "GorvixTestAccess.h"

#include <gtest/gtest.h>

using GA = GorvixTestAccess;

TEST(SheetRefs, PageOfRowCountsTheFirstPageWithItsHeaderRows)
{
    // Page 1 takes 25 rows and later pages 28 each, so page 2 ends at row 53 and page 3 at row 81.
    const std::pair<long, long> cases[] = {{1, 1},  {25, 1}, {26, 2}, {53, 2},
                                           {54, 3}, {81, 3}, {82, 4}};
    for (auto [row, page] : cases)
        EXPECT_EQ(GA::pageOfRow(row, 25, 28), page) << row;
    EXPECT_EQ(GA::pageOfRow(24, 24, 29), 1);
    EXPECT_EQ(GA::pageOfRow(60, 24, 29), 3);
    EXPECT_EQ(GA::pageOfRow(40, 14, 17), 3);
}

TEST(SheetRefs, AddPageNumberNamesTheSheetsOfAGroup)
{
    struct Case {
        long k, tfpn, first;
        const char* appended;
    };
    // The sheets run from first + tfpn - 1 to first + k - 1: 5, 3, 10 gives 12 to 14. A k below
    // tfpn still names one sheet.
    const Case cases[] = {{2, 2, 1, " - см. лист 2"},     {3, 2, 1, " - см. лист 2, 3"},
                          {6, 2, 1, " - см. лист 2...6"}, {2, 2, 3, " - см. лист 4"},
                          {1, 2, 1, " - см. лист 2"},     {5, 3, 10, " - см. лист 12...14"}};
    for (const Case& c : cases) {
        QString text = QStringLiteral("Исполнения 10");
        clsGorvix::FormingSPB_AddPageNumber(text, c.k, c.tfpn, c.first);
        EXPECT_EQ(text, QStringLiteral("Исполнения 10") + QString::fromUtf8(c.appended))
            << c.k << " " << c.tfpn << " " << c.first;
    }
}
