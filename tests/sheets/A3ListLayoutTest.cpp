#include "sheets/A3ListLayout.h"

#include "platform/workbook/Area.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

// Where each edit column (row number first) stands once the margin columns A:B and the
// layout's inserts are made, in the order given: each insert at or before a column moves it.
std::vector<int> placed(const A3ListLayout& l, int editColumns)
{
    std::vector<int> at;
    for (int c = 1; c <= editColumns; ++c)
        at.push_back(c + 2);
    for (const QString& ins : l.inserts) {
        const wb::Area a = wb::parseAddress(ins);
        for (int& c : at)
            if (c >= a.c1) c += a.cols();
    }
    return at;
}

int col(const char* letters)
{
    return wb::parseAddress(QString::fromLatin1(letters) + QStringLiteral("1")).c1;
}

} // namespace

TEST(A3ListLayout, EditColumnsLandAtTheStartOfTheirRunsOnFortySixColumns)
{
    struct Case {
        int kind;
        std::vector<const char*> firsts; // the placement table: first column of each edit column
        const char* last;                // the last inserted column
    };
    const Case cases[] = {
        {5, {"C", "D", "O", "AC", "AI", "AJ", "AK"}, "AT"},
        {14, {"C", "D", "O", "AC", "AI", "AJ", "AK"}, "AT"},
        {10, {"C", "D", "O", "R", "AA", "AE", "AK", "AL", "AM", "AP", "AR"}, "AT"},
        // the note column stands at AQ and the merge of AP:AT brings it into AP
        {12, {"C", "D", "Q", "Z", "AF", "AI", "AQ"}, "AT"},
    };
    for (const Case& c : cases) {
        const A3ListLayout* l = A3ListLayoutOf(DocumentState(c.kind));
        ASSERT_TRUE(l) << c.kind;
        EXPECT_EQ(int(l->kind), c.kind);
        const std::vector<int> at = placed(*l, static_cast<int>(c.firsts.size()));
        for (size_t i = 0; i < at.size(); ++i)
            EXPECT_EQ(at[i], col(c.firsts[i])) << c.kind << " column " << i;
        // the last edit column's run reaches AT: 46 columns in all
        int width = 2 + static_cast<int>(c.firsts.size());
        for (const QString& ins : l->inserts)
            width += wb::parseAddress(ins).cols();
        EXPECT_EQ(width, col(c.last)) << c.kind;
        // every content-row run begins on an edit column's place (VI's note: AP, see above)
        for (const QString& run : l->rowRuns) {
            const int first = wb::parseAddress(run).c1;
            bool onEditColumn = false;
            for (int p : at)
                onEditColumn = onEditColumn || p == first || (c.kind == 12 && first == col("AP"));
            EXPECT_TRUE(onEditColumn) << c.kind << " " << run.toStdString();
        }
    }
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
