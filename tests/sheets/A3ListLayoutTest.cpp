#include "sheets/A3ListLayout.h"
#include "sheets/PageForms.h"

#include <gtest/gtest.h>

#include <vector>

// Each A3 list's table over the A3 frame's 395 mm: its columns side by side from column C to
// the A3 grid's last column, one run an edit column, each run as wide as its column; the list
// of purchased items at the widths of GOST 2.106 form 5.
TEST(A3ListLayout, EachListsColumnsLieSideBySideAtTheirMillimetres)
{
    const gorvix_layout::PageGrid& grid = gorvix_layout::a3Page().grid;
    for (DocumentState kind : {DocumentState::VsaEdit, DocumentState::VpaEdit,
                               DocumentState::ViEdit, DocumentState::VdeaEdit}) {
        const A3ListLayout* l = A3ListLayoutOf(kind);
        ASSERT_TRUE(l) << int(kind);
        EXPECT_EQ(l->kind, kind);
        const std::vector<gorvix_layout::ColumnRun> runs = gorvix_layout::a3TableRuns(kind);
        ASSERT_EQ(runs.size(), l->mm.size()) << int(kind);
        int next = 3;
        double x = 0;
        for (size_t i = 0; i < runs.size(); ++i) {
            EXPECT_EQ(runs[i].first, next) << int(kind) << " column " << i;
            EXPECT_NEAR(grid.lineMm(runs[i].first), x, 1e-9) << int(kind) << " column " << i;
            x += l->mm[i];
            next = runs[i].last + 1;
        }
        EXPECT_DOUBLE_EQ(x, 395) << int(kind);
        EXPECT_EQ(next, grid.columns() + 1) << int(kind);
    }
    EXPECT_EQ(A3ListLayoutOf(DocumentState::VpaEdit)->mm,
              (std::vector<double>{7, 60, 45, 70, 55, 70, 16, 16, 16, 16, 24}));
    EXPECT_FALSE(A3ListLayoutOf(DocumentState::SpaEdit));
    EXPECT_FALSE(A3ListLayoutOf(DocumentState::VsaFormed));
}

TEST(A3ListLayout, NumberingByKind)
{
    const std::tuple<int, bool, bool> cases[] = {
        {5, true, false}, {10, true, true}, {12, true, false}, {14, false, false}};
    for (auto [kind, numbered, bottom] : cases) {
        EXPECT_EQ(A3ListLayoutOf(DocumentState(kind))->numbered, numbered) << kind;
        EXPECT_EQ(A3ListLayoutOf(DocumentState(kind))->numberAtBottom, bottom) << kind;
    }
}
