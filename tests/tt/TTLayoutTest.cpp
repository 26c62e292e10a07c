// The requirements window's layout over twips rectangles: resize, splitter drags, the stored
// position and the font size.

#include "tt/TTLayout.h"

#include <gtest/gtest.h>

using namespace velto::ttlayout;

namespace {

void expectRect(const TTRect& r, double left, double top, double width, double height,
                const char* what)
{
    EXPECT_DOUBLE_EQ(r.left, left) << what;
    EXPECT_DOUBLE_EQ(r.top, top) << what;
    EXPECT_DOUBLE_EQ(r.width, width) << what;
    EXPECT_DOUBLE_EQ(r.height, height) << what;
}

} // namespace

TEST(TTLayout, TheWindowSpringsBackToItsSmallestSize)
{
    double w = 14000, h = 9000;
    EXPECT_TRUE(ApplyMinimumSize(w, h));
    EXPECT_EQ(w, 14760);
    EXPECT_EQ(h, 9690);
    w = 20000;
    h = 12000;
    EXPECT_FALSE(ApplyMinimumSize(w, h));
    EXPECT_EQ(w, 20000);
}

TEST(TTLayout, EveryControlIsPlacedForTheClientSize)
{
    TTPanels p = DesignPanels();
    ASSERT_TRUE(Layout(p, 14640, 9000));
    expectRect(p.tvGroups, 0, 540, 3375, 8145, "tvGroups");
    expectRect(p.tvStorage, 1680, 540, 3375, 8145, "tvStorage");
    expectRect(p.picCmd, 11265, 540, 3375, 8145, "picCmd");
    // The default splitters are 1140 apart: the upper one moves up to leave the point box 1180.
    expectRect(p.picSplit0, 3420, 3320, 7845, 60, "picSplit(0)");
    expectRect(p.lvTextTT, 3420, 540, 7845, 2780, "lvTextTT");
    EXPECT_DOUBLE_EQ(p.lvTextTTColumn3, 7845 - 405 - 450 - 255);
    expectRect(p.txtPoint, 3420, 3380, 7845, 1170, "txtPoint");
    EXPECT_DOUBLE_EQ(p.picDB.top, 3430);
    EXPECT_DOUBLE_EQ(p.fraDB1.top, 2840);
    expectRect(p.picSplit1, 3420, 4560, 7845, 60, "picSplit(1)");
    expectRect(p.lvPoints, 3420, 4620, 7845, 3735, "lvPoints");
    EXPECT_DOUBLE_EQ(p.lvPointsColumn1, 7530);
    expectRect(p.cmdColumn1, 3450, 4650, 310, 255, "cmdColumn(1)");
    expectRect(p.cmdColumn0, 3760, 4650, 7470, 255, "cmdColumn(0)");
    EXPECT_DOUBLE_EQ(p.picSetts.top, 4080);
    expectRect(p.chkReplace, 10935, 8355, 330, 330, "chkReplace");
    expectRect(p.icGroups, 4140, 8355, 6630, 330, "icGroups");
    EXPECT_DOUBLE_EQ(p.lblPointsCount.left, 3440);
    EXPECT_DOUBLE_EQ(p.lblPointsCount.top, 8405);

    // The centre column follows a wider window; the point box keeps the splitters' distance.
    ASSERT_TRUE(Layout(p, 20640, 9000));
    EXPECT_DOUBLE_EQ(p.picCmd.left, 17265);
    EXPECT_DOUBLE_EQ(p.lvPoints.width, 13845);
    EXPECT_DOUBLE_EQ(p.icGroups.width, 13845 + 3420 - 330 - 4140 - 165);
}

TEST(TTLayout, ShrinkingPushesTheSplittersUpAndGrowingLeavesThem)
{
    TTPanels p = DesignPanels();
    p.picSplit0.top = 7000;
    p.picSplit1.top = 9000;
    ASSERT_TRUE(Layout(p, 14640, 12000));
    EXPECT_DOUBLE_EQ(p.picSplit1.top, 9000);
    EXPECT_DOUBLE_EQ(p.picSplit0.top, 7000);

    ASSERT_TRUE(Layout(p, 14640, 9000));
    EXPECT_DOUBLE_EQ(p.lvPoints.height, 1110);
    EXPECT_DOUBLE_EQ(p.picSplit1.top, 7185);
    EXPECT_DOUBLE_EQ(p.picSplit1.top - p.picSplit0.bottom(), 1180);

    ASSERT_TRUE(Layout(p, 14640, 12000));
    EXPECT_DOUBLE_EQ(p.picSplit1.top, 7185);
    EXPECT_DOUBLE_EQ(p.picSplit0.top, 5945);
    EXPECT_DOUBLE_EQ(p.lvPoints.height, 4110);
}

TEST(TTLayout, ALayoutThatCannotFitStopsWhereItIs)
{
    TTPanels p = DesignPanels();
    const TTPanels before = p;
    // Narrower than the command panel's own left edge: the centre column would be negative.
    EXPECT_FALSE(Layout(p, 3000, 9000));
    EXPECT_DOUBLE_EQ(p.picCmd.left, 3000 - 3375);
    EXPECT_DOUBLE_EQ(p.lvTextTT.width, before.lvTextTT.width);
    EXPECT_DOUBLE_EQ(p.lvPoints.top, before.lvPoints.top);
}

TEST(TTLayout, ASplitterDragStopsAtItsLimitsTheMinimumFirst)
{
    TTPanels p = DesignPanels();
    p.lvTextTT.top = 540;
    p.picSplit0.top = 4000;
    p.txtPoint.top = 4060;
    p.picSplit1.top = 7000;
    p.lvPoints.top = 7060;
    p.lvPoints.height = 4000;
    struct Case {
        int splitter;
        double y;
        double top;
    };
    const Case cases[] = {
        {0, 100, 4076}, {0, -1000, 3440}, {0, 3000, 5760},
        {1, 100, 7076}, {1, -5000, 5300}, {1, 5000, 9950},
    };
    for (const Case& c : cases)
        EXPECT_DOUBLE_EQ(SplitterDragTop(p, c.splitter, c.y), c.top) << c.splitter << " at " << c.y;

    // Limits that cross: the minimum is tested first, the maximum only above it.
    p.picSplit1.top = 4560;
    EXPECT_DOUBLE_EQ(SplitterDragTop(p, 0, -1000), 3440);
    EXPECT_DOUBLE_EQ(SplitterDragTop(p, 0, 1000), 3320);
}

TEST(TTLayout, OnlyTheLeftButtonDragsASplitter)
{
    TTPanels p = DesignPanels();
    p.picSplit1.top = 7000;
    p.lvPoints = {3420, 7060, 7845, 4000};
    SplitterDrag drag;
    EXPECT_FALSE(drag.press(false));
    EXPECT_FALSE(drag.move(p, 1, 500));
    EXPECT_DOUBLE_EQ(p.picSplit1.top, 7000);
    EXPECT_FALSE(drag.release(false));

    EXPECT_TRUE(drag.press(true));
    EXPECT_TRUE(drag.move(p, 1, 500));
    EXPECT_DOUBLE_EQ(p.picSplit1.top, 7476);
    EXPECT_FALSE(drag.release(false)); // another button's release ends nothing
    EXPECT_TRUE(drag.moving());
    EXPECT_TRUE(drag.release(true));
    EXPECT_FALSE(drag.moving());
    EXPECT_FALSE(drag.move(p, 1, 900));
    EXPECT_DOUBLE_EQ(p.picSplit1.top, 7476);
}

TEST(TTLayout, TheStoredPlaceIsUsedOnlyAsFourWholeNumbers)
{
    const double screenW = 28800, screenH = 16200; // 1920 × 1080 pixels
    struct Case {
        const char* winPos;
        bool used;
    };
    const Case cases[] = {
        {"1200,900,14760,9690", true},
        {" 1200, 900 ,14760,9690", true},
        {"0,0,800,600", false},
        {"1200,900,14760", false},
        {"1200,-5,14760,9690", false},
        {"1200,900,14760,9690,5", false},
        {"1200,900,1476O,9690", false},
        {"1200,,14760,9690", false},
        {"", false},
        {"1200,0900,14760,9690", false},
    };
    for (const Case& c : cases) {
        const WinPos w = WinPosFromTexts(
            {QStringLiteral("3000"), QStringLiteral("5000"), QString::fromUtf8(c.winPos)}, screenW,
            screenH);
        if (c.used) {
            EXPECT_EQ(w.left, 1200) << c.winPos;
            EXPECT_EQ(w.top, 900) << c.winPos;
            EXPECT_EQ(w.width, 14760) << c.winPos;
            EXPECT_EQ(w.height, 9690) << c.winPos;
            EXPECT_EQ(w.splitUpper, 3000) << c.winPos;
            EXPECT_EQ(w.splitUnder, 5000) << c.winPos;
        } else {
            // Centred at the smallest size, the splitters at their default places.
            EXPECT_EQ(w.left, (screenW - 14760) * 0.5) << c.winPos;
            EXPECT_EQ(w.top, (screenH - 9690) * 0.5) << c.winPos;
            EXPECT_EQ(w.width, 14760) << c.winPos;
            EXPECT_EQ(w.height, 9690) << c.winPos;
            EXPECT_EQ(w.splitUpper, 3360) << c.winPos;
            EXPECT_EQ(w.splitUnder, 4560) << c.winPos;
        }
    }
    // With the place used, a splitter text that is not all digits takes its default.
    const QString pos = QStringLiteral("1200,900,14760,9690");
    EXPECT_EQ(
        WinPosFromTexts({QStringLiteral("33a0"), QString(), pos}, screenW, screenH).splitUpper,
        3360);
    EXPECT_EQ(
        WinPosFromTexts({QStringLiteral("33a0"), QString(), pos}, screenW, screenH).splitUnder,
        4560);
    EXPECT_EQ(WinPosFromTexts({QStringLiteral("0300"), QStringLiteral("-1"), pos}, screenW, screenH)
                  .splitUpper,
              300);
}

TEST(TTLayout, TheStoredPlaceOfAMaximisedWindowIsNinetyPercentCentred)
{
    WinPosTexts t = WinPosToTexts(3320, 4560, 1200, 900, 14760, 9690, false, 28800, 16200);
    EXPECT_EQ(t.splitUpper, QStringLiteral("3320"));
    EXPECT_EQ(t.splitUnder, QStringLiteral("4560"));
    EXPECT_EQ(t.winPos, QStringLiteral("1200,900,14760,9690"));

    t = WinPosToTexts(3320, 4560, -60, -60, 28800, 15600, true, 28800, 16200);
    EXPECT_EQ(t.winPos, QStringLiteral("1440,1080,25920,14040"));
    // Stored and read back, the place is the same.
    const WinPos back = WinPosFromTexts(t, 28800, 16200);
    EXPECT_EQ(back.left, 1440);
    EXPECT_EQ(back.width, 25920);
    EXPECT_EQ(back.splitUpper, 3320);
}

TEST(TTLayout, FontSizes)
{
    struct Case {
        const char* stored;
        int size;
    };
    for (const Case& c : {Case{"10", 10}, Case{"8", 8}, Case{"12", 8}, Case{"", 8}, Case{" 10", 8},
                          Case{"10.0", 8}})
        EXPECT_EQ(FontSizeFromText(QString::fromUtf8(c.stored)), c.size) << c.stored;
    EXPECT_EQ(PointFontSize(8), 12);
    EXPECT_EQ(PointFontSize(10), 14);
    EXPECT_EQ(ColumnButtonHeight(8), 255);
    EXPECT_EQ(ColumnButtonHeight(10), 305);
    EXPECT_EQ(FontSizeControls(),
              (QStringList{"TabStrip1", "tvGroups", "tvStorage", "lvTextTT", "txtPoint", "lvPoints",
                           "lblPointsCount", "icGroups"}));
}
