#include "ui/specification/SpecLayout.h"

#include <gtest/gtest.h>

using namespace velto;
using namespace velto::speclayout;

namespace {

// The designed window with the grids as wide as their columns make them (form A 7770, form B
// 12330) and the splitter where the start-up puts it by default (0.85 of the frame).
SpecPanels StartPanels(bool formB = false)
{
    SpecPanels p = DesignPanels();
    p.fgSpec0.Width = 7770;
    p.fgSpec1.Width = 12330;
    p.fgSpec0Visible = !formB;
    p.fgSpec1Visible = formB;
    EXPECT_TRUE(ControlsSize(p, 0.85f * 15795));
    return p;
}

ResizeInput Client(float width, float height, bool maximised = false, bool editData = false)
{
    ResizeInput in;
    in.clientWidth = width;
    in.clientHeight = height;
    in.sbOccuHeight = 315;
    in.maximised = maximised;
    in.editData = editData;
    return in;
}

} // namespace

TEST(SpecLayout, MinimumSizeSpringsBackInTheDimensionThatWasTooSmall)
{
    struct Case {
        float width, height, wantWidth, wantHeight;
        bool changed;
    };
    const Case cases[] = {
        {10000, 12000, 13575, 12000, true},  {14000, 8000, 14000, 9000, true},
        {100, 100, 13575, 9000, true},       {13575, 9000, 13575, 9000, false},
        {20000, 15000, 20000, 15000, false},
    };
    for (const Case& c : cases) {
        float w = c.width, h = c.height;
        EXPECT_EQ(ApplyMinimumSize(w, h), c.changed) << c.width << "x" << c.height;
        EXPECT_FLOAT_EQ(w, c.wantWidth);
        EXPECT_FLOAT_EQ(h, c.wantHeight);
    }
}

TEST(SpecLayout, ControlsSizePlacesThePanelsForTheSplitter)
{
    SpecPanels p = StartPanels();
    ASSERT_TRUE(ControlsSize(p, 9000));
    EXPECT_FLOAT_EQ(p.lvOccu.Width, 9000);
    EXPECT_FLOAT_EQ(p.picSplitter.Left, 9000);
    EXPECT_FLOAT_EQ(p.cmdMove0.Left, 9000 - 375);
    EXPECT_FLOAT_EQ(p.cmdMove1.Left, 9000 - 375);
    EXPECT_FLOAT_EQ(p.lblOccu.Width, 9000);
    EXPECT_FLOAT_EQ(p.tsVars.Width, 9000 - 600 - 375);
    EXPECT_FLOAT_EQ(p.fgSpec0.Left, 9075);
    EXPECT_FLOAT_EQ(p.fgSpec1.Left, 9075);
    EXPECT_FLOAT_EQ(p.lblSpec.Left, 9075);
    EXPECT_FLOAT_EQ(p.picSp.Left, 9075);
    EXPECT_FLOAT_EQ(p.picSp.Width, 15795 - 9075);
    // The grids keep the widths their columns give them.
    EXPECT_FLOAT_EQ(p.fgSpec0.Width, 7770);
    EXPECT_FLOAT_EQ(p.fgSpec1.Width, 12330);
}

// A splitter so far left that the tab strip would get a negative width: the placement stops
// there, and what it did before stays.
TEST(SpecLayout, ControlsSizeStopsAtANegativeWidth)
{
    SpecPanels p = StartPanels();
    const float gridLeft = p.fgSpec0.Left;
    EXPECT_FALSE(ControlsSize(p, 700));
    EXPECT_FLOAT_EQ(p.lvOccu.Width, 700);
    EXPECT_FLOAT_EQ(p.fgSpec0.Left, gridLeft);
}

TEST(SpecLayout, ResizeKeepsTheListShareAndStretchesDown)
{
    SpecPanels p = StartPanels();
    const float share = (p.lvOccu.Left + p.lvOccu.Width) / p.fraOccu.Width;
    ASSERT_TRUE(Resize(p, Client(20000, 12000)));
    EXPECT_FLOAT_EQ(p.fraOccu.Width, 20000);
    EXPECT_FLOAT_EQ(p.fraOccu.Height, 12000 - 315 - 540);
    EXPECT_FLOAT_EQ(p.lvOccu.Height, p.fraOccu.Height - 3900);
    EXPECT_FLOAT_EQ(p.fgSpec0.Height, p.lvOccu.Height);
    EXPECT_FLOAT_EQ(p.fgSpec1.Height, p.lvOccu.Height);
    EXPECT_FLOAT_EQ(p.picSplitter.Height, p.lvOccu.Height);
    EXPECT_FLOAT_EQ(p.cmdStop.Left, 15);
    EXPECT_FLOAT_EQ(p.cmdStop.Top, 540 + p.fraOccu.Height + 50);
    // The grid already reaches past the right edge: not pinned, the share is kept.
    EXPECT_FLOAT_EQ(p.lvOccu.Width, 20000 * share);
    EXPECT_FLOAT_EQ(p.picSplitter.Left, p.lvOccu.Width);
    EXPECT_FLOAT_EQ(p.fgSpec0.Left, p.lvOccu.Width + 75);
    EXPECT_FLOAT_EQ(p.lblSpec.Left, p.fgSpec0.Left);
    EXPECT_FLOAT_EQ(p.picSp.Width, 12330);
    EXPECT_FLOAT_EQ(p.cmdMove0.Left, p.lvOccu.Width - 375);
    EXPECT_FLOAT_EQ(p.tsVars.Width, p.lvOccu.Width - 600 - 375);
}

TEST(SpecLayout, MaximisedFormAGridTouchesTheRightEdge)
{
    SpecPanels p = StartPanels();
    ASSERT_TRUE(Resize(p, Client(28800, 15000, true)));
    EXPECT_FLOAT_EQ(p.fgSpec0.Left + p.fgSpec0.Width, 28800);
    EXPECT_FLOAT_EQ(p.fgSpec1.Left, p.fgSpec0.Left);
    EXPECT_FLOAT_EQ(p.lvOccu.Width, 28800 - 7770 - 75);
    EXPECT_FLOAT_EQ(p.picSplitter.Left + p.picSplitter.Width, p.fgSpec0.Left);

    // Restored: the share is that of the maximised layout; at that share the grid reaches past
    // the right edge and stays where the share puts it.
    const float share = p.lvOccu.Width / 28800;
    ASSERT_TRUE(Resize(p, Client(15795, 10000)));
    EXPECT_FLOAT_EQ(p.lvOccu.Width, 15795 * share);
    EXPECT_GT(p.fgSpec0.Left, 15795 - 7770);
    // A list whose share would leave a strip right of the grid: the grid is pinned again.
    SpecPanels narrow = StartPanels();
    ASSERT_TRUE(ControlsSize(narrow, 3000));
    ASSERT_TRUE(Resize(narrow, Client(15795, 10000)));
    EXPECT_FLOAT_EQ(narrow.fgSpec0.Left, 15795 - 7770);
    EXPECT_FLOAT_EQ(narrow.lvOccu.Width, 15795 - 7770 - 75);
}

TEST(SpecLayout, FormBGridIsPinnedAndTheOtherFollows)
{
    SpecPanels p = StartPanels(true);
    ASSERT_TRUE(Resize(p, Client(28800, 15000, true)));
    EXPECT_FLOAT_EQ(p.fgSpec1.Left, 28800 - 12330);
    EXPECT_FLOAT_EQ(p.fgSpec0.Left, p.fgSpec1.Left);
    EXPECT_FLOAT_EQ(p.lvOccu.Width, 28800 - 12330 - 75);

    // Neither grid shown: no pinning, the list keeps its share.
    SpecPanels none = StartPanels();
    none.fgSpec0Visible = false;
    const float share = none.lvOccu.Width / none.fraOccu.Width;
    ASSERT_TRUE(Resize(none, Client(28800, 15000, true)));
    EXPECT_FLOAT_EQ(none.lvOccu.Width, 28800 * share);
}

TEST(SpecLayout, DatabaseModeStretchesOnlyTheListAndItsFirstColumn)
{
    SpecPanels p = StartPanels();
    p.lvOccu.Width = p.fraOccu.Width; // the mode gives the list the whole frame
    const SpecPanels before = p;
    float column = -1;
    ASSERT_TRUE(Resize(p, Client(20000, 12000, false, true), &column));
    EXPECT_FLOAT_EQ(p.lvOccu.Width, 20000);
    EXPECT_FLOAT_EQ(column, 20000);
    EXPECT_FLOAT_EQ(p.fgSpec0.Left, before.fgSpec0.Left);
    EXPECT_FLOAT_EQ(p.picSplitter.Left, before.picSplitter.Left);
    EXPECT_FLOAT_EQ(p.tsVars.Width, before.tsVars.Width);
    EXPECT_FLOAT_EQ(p.lblOccu.Width, before.lblOccu.Width);
    EXPECT_FLOAT_EQ(p.lblSpec.Left, before.lblSpec.Left);
}

TEST(SpecLayout, SplitterDragIsBoundedAndKeepsTheFirstTabWhole)
{
    struct Case {
        const char* what;
        bool formB;
        float gridWidth; // of the shown grid
        float x;         // pointer, relative to the splitter at 8000
        float firstTab;
        float want;
    };
    const float F = 15795, S = 75;
    const Case cases[] = {
        {"inside the bounds: 0.4 of the bar is taken off", false, 7770, 100, 900, 8000 + 100 - 30},
        {"far left, form A: the grid's right edge stays on the frame's", false, 7770, -7000, 900,
         F - 7770 - S},
        {"far left, form B", true, 12330, -7000, 900, F - 12330 - S},
        {"far right: the grid label's width and 80 short of the edge", false, 7770, 9000, 900,
         F - 1755 - S - 80},
        {"far left with a wide grid: the end of the first tab wins", true, 15500, -7500, 900,
         600 + 900},
        {"a narrow grid's bound lies right of the label's", false, 1000, 6000, 900, F - 1000 - S},
    };
    for (const Case& c : cases) {
        SpecPanels p = StartPanels(c.formB);
        (c.formB ? p.fgSpec1 : p.fgSpec0).Width = c.gridWidth;
        p.picSplitter.Left = 8000;
        EXPECT_FLOAT_EQ(SplitterDragPosition(p, c.x, c.firstTab), c.want) << c.what;
    }
}

TEST(SpecLayout, TheShownGridIsFittedIntoTheFrame)
{
    const struct {
        const char* what;
        bool formB;
        float frame;
        float position;
        float splitter; // the splitter's position after the fit
        float widthA;   // the grids' widths after it
        float widthB;
    } cases[] = {
        // Form A fits once the list gives up the rest of its width.
        {"A, first start", false, 13455, 11580, 5610, 7770, 7770},
        // Form B does not fit beside a list of the designed width: it is narrowed.
        {"B, first start", true, 13455, 11580, 5535, 7770, 7845},
        // Room enough: nothing moves, nothing narrows.
        {"A, wide frame", false, 20000, 6000, 6000, 7770, 12330},
        {"B, wide frame", true, 20000, 6000, 6000, 7770, 12330},
        // A splitter left of the designed list width is never moved right.
        {"A, narrow list", false, 13455, 3000, 3000, 7770, 10380},
    };
    for (const auto& c : cases) {
        SpecPanels p = StartPanels(c.formB);
        p.fraOccu.Width = c.frame;
        ASSERT_TRUE(ControlsSize(p, c.position)) << c.what;
        EXPECT_EQ(FitGridsToFrame(p, c.position, 5535), c.splitter) << c.what;
        EXPECT_EQ(p.picSplitter.Left, c.splitter) << c.what;
        EXPECT_EQ(p.fgSpec0.Width, c.widthA) << c.what;
        EXPECT_EQ(p.fgSpec1.Width, c.widthB) << c.what;
        const TwipsRect& shown = c.formB ? p.fgSpec1 : p.fgSpec0;
        EXPECT_LE(shown.Left + shown.Width, c.frame) << c.what;
        EXPECT_EQ(p.picSp.Left, shown.Left) << c.what;
    }
}
