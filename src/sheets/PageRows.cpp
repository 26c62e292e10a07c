// The rows of the formed pages in millimetres and the heights in whole twips that print them.

#include "sheets/PageRows.h"

#include <algorithm>
#include <set>
#include <stdexcept>

namespace gorvix_layout {

namespace {

// The table rows beside the additional graphs of a following page, from «Подп. и дата» of the
// duplicate down to the last table row: 4 x 8.75 (35 mm), 3 x 25 / 3 beside «Инв. № дубл.»,
// 3 x 25 / 3 beside «Взам. инв. №», 4 x 8.75 beside «Подп. и дата» and 10 mm, which with the
// 15-mm title block makes «Инв. № подл.» 25 mm.
constexpr RowsMm kStripDuplicate{4, 8.75};
constexpr RowsMm kStripDuplicateNumber{3, 25.0 / 3};
constexpr RowsMm kStripReplaced{3, 25.0 / 3};
constexpr RowsMm kStripSigned{4, 8.75};
constexpr RowsMm kStripOriginal{1, 10};
// The 14 table rows above them share what the header (15 mm) and those rows (130 mm) leave of
// the frame's 287 mm with the title block (15 mm).
constexpr RowsMm kUpperTableRows{14, 127.0 / 14};
// On a first page the graphs 25 and 24 stand from the frame's upper line, «Перв. примен.» and
// «Справ. №» 60 mm each, the table rows beside them as long as they need; the two rows under
// them reach the graphs along the lower part (142 mm from the upper line on either page).
constexpr RowsMm kFirstUse{5, 9};
constexpr RowsMm kReference{7, 60.0 / 7};
constexpr RowsMm kBelowReference{2, 11};
// The title blocks: GOST 2.104 form 2 in eight rows of 5 mm; form 2a in rows of 5, 2, 3 and
// 5 mm, the sheet's caption 7 mm over its number 8 mm.
constexpr RowsMm kFirstTitleBlock{8, 5};
const std::vector<RowsMm> kNextTitleBlock{{1, 5}, {1, 2}, {1, 3}, {1, 5}};

std::vector<RowsMm> joined(std::vector<RowsMm> a, const std::vector<RowsMm>& b)
{
    a.insert(a.end(), b.begin(), b.end());
    return a;
}

} // namespace

long printedHundredths(long twips)
{
    return long(std::floor(double(twips) * 2540.0 / 1440.0 + 1e-9));
}

// The twips of a row whose printed hundredths, added to those laid above it, come nearest the
// place its lower line wants; the lower of two as near.
long rowTwips(double mm, long laidAbove, double wantBelow)
{
    const long guess = std::lround(mm * kPointsPerMm * 20);
    long best = guess;
    double bestOff = 1e9;
    for (long t = guess - 2; t <= guess + 2; ++t) {
        const double off = std::fabs(double(laidAbove + printedHundredths(t)) - wantBelow);
        if (off < bestOff - 1e-9) best = t, bestOff = off;
    }
    return best;
}

double rowHeightPt(double mm)
{
    return double(rowTwips(mm, 0, mm * 100)) / 20;
}

PageRowPlan::PageRowPlan(int firstRow, const std::vector<RowsMm>& rows) : m_first(firstRow)
{
    // each row's twips chosen so that its lower line prints where the page wants it, the
    // rounding of the rows above made up for
    double want = 0;
    long laid = 0;
    for (const RowsMm& r : rows)
        for (int i = 0; i < r.count; ++i) {
            m_mm.push_back(r.mm);
            want += r.mm * 100;
            const long t = rowTwips(r.mm, laid, want);
            laid += printedHundredths(t);
            m_points.push_back(double(t) / 20);
        }
}

double PageRowPlan::points(int row) const
{
    mm(row); // a row of the page
    return m_points[size_t(row - m_first)];
}

double PageRowPlan::mm(int row) const
{
    if (row < firstRow() || row > lastRow())
        throw std::out_of_range("no row " + std::to_string(row) + " in the page's rows");
    return m_mm[size_t(row - m_first)];
}

double PageRowPlan::mm(int first, int last) const
{
    double sum = 0;
    for (int r = first; r <= last; ++r)
        sum += mm(r);
    return sum;
}

const PageRowPlan& a4FirstPageRows()
{
    // From the frame's upper line «Перв. примен.» (rows 1 to 6) takes the header and 5 x 9 mm,
    // «Справ. №» (7 to 13) 7 x 60 / 7, each 60 mm; the two rows under them (14, 15) 11 mm
    // each down to the graphs along the lower part. Beside «Подп. и дата» of the duplicate
    // (rows 16 to 19) 4 x 8.75, beside «Инв. № дубл.» (20 to 22) 3 x 25 / 3; «Взам. инв. №»
    // (23 to 26) takes two more table rows of 25 / 3 and the 3-mm strip and the 5.33-mm row
    // above the approval inscription; «Подп. и дата» (27 to 31) the block's rows of 11.4 and
    // 8.6 mm and three rows of the title block, «Инв. № подл.» the title block's other five.
    static const PageRowPlan plan(1, {{1, 15},
                                      kFirstUse,
                                      kReference,
                                      kBelowReference,
                                      {4, 8.75},
                                      {5, 25.0 / 3},
                                      {1, 3},
                                      {1, 16.0 / 3},
                                      {1, 11.4},
                                      {1, 8.6},
                                      kFirstTitleBlock});
    return plan;
}

const PageRowPlan& a4NextPageRows()
{
    static const PageRowPlan plan(2, joined({{1, 15},
                                             kUpperTableRows,
                                             kStripDuplicate,
                                             kStripDuplicateNumber,
                                             kStripReplaced,
                                             kStripSigned,
                                             kStripOriginal},
                                            kNextTitleBlock));
    return plan;
}

const PageRowPlan& a4ChangeSheetRows()
{
    // its title 9.5 mm, its heads 8 and 17 mm, 12 register rows over those beside the graphs
    static const PageRowPlan plan(2, {{1, 9.5},
                                      {1, 8},
                                      {1, 17},
                                      {12, 107.5 / 12},
                                      kStripDuplicate,
                                      kStripDuplicateNumber,
                                      kStripReplaced,
                                      kStripSigned,
                                      kStripOriginal});
    return plan;
}

const PageRowPlan& a4TitlePageRows()
{
    // The title page's rows are no table rows: beside the graphs they are as long as the
    // graphs need but each a little off the table rows' heights, so that the rollback takes
    // them away with the page.
    static const PageRowPlan plan(2, {{15, (142 - 0.05) / 15},
                                      {1, 8.7},
                                      {1, 8.8},
                                      {1, 8.7},
                                      {1, 8.8},
                                      {1, 8.3},
                                      {1, 8.4},
                                      {1, 8.3},
                                      {1, 8.3},
                                      {1, 8.4},
                                      {1, 8.3},
                                      {1, 8.7},
                                      {1, 8.8},
                                      {1, 8.7},
                                      {1, 8.8},
                                      {1, 10.05}});
    return plan;
}

const PageRowPlan& a3FirstPageRows()
{
    // Its header of 8.6 and 17.4 mm and four rows of 8.5 mm beside «Перв. примен.», 60 mm;
    // «Справ. №» and the rows under it as on an A4 page; beside «Взам. инв. №» three table
    // rows of 8.05 mm (a
    // little off 8 mm, the height of the header's rows of variant B) and the strip above the
    // approval inscription, beside «Подп. и дата» the block's rows of 12.1 and 7.9 mm and three
    // of the title block.
    static const PageRowPlan plan(1, {{1, 8.6},
                                      {1, 17.4},
                                      {4, 8.5},
                                      kReference,
                                      kBelowReference,
                                      {4, 8.75},
                                      {3, 25.0 / 3},
                                      {3, 8.05},
                                      {1, 0.85},
                                      {1, 12.1},
                                      {1, 7.9},
                                      kFirstTitleBlock});
    return plan;
}

const PageRowPlan& a3NextPageRows()
{
    static const PageRowPlan plan(2, joined({{1, 8.6},
                                             {1, 17.4},
                                             {13, 116.0 / 13},
                                             kStripDuplicate,
                                             kStripDuplicateNumber,
                                             kStripReplaced,
                                             kStripSigned,
                                             kStripOriginal},
                                            kNextTitleBlock));
    return plan;
}

const PageRowPlan& spbFirstPageRows()
{
    static const PageRowPlan plan(1, {{1, 5},
                                      {1, 7},
                                      {1, 7},
                                      {1, 8},
                                      {8, 73.0 / 8},
                                      {3, 5},
                                      {1, 20},
                                      {1, 14},
                                      {1, 8},
                                      kFirstTitleBlock});
    return plan;
}

const PageRowPlan& spbNextPageRows()
{
    static const PageRowPlan plan(
        2, joined({{1, 5}, {1, 7}, {1, 7}, {1, 8}, {17, 155.0 / 17}}, kNextTitleBlock));
    return plan;
}

const PageRowPlan& spbChangeSheetRows()
{
    // The title block turned takes its graphs from the same rows: Изм. rows 3 and 4 (7 mm),
    // Лист 5 and 6 (10), № докум. 7 to 11 (23), Подп. 12 and 13 (15), Дата 14 (10), the
    // designation 15 to 35 (110), the sheet 36 to 39 (10). Rows 12 and 14 are a little off
    // 10 mm, the height of a table row.
    static const PageRowPlan plan(1, {{1, 5},
                                      {1, 7},
                                      {2, 3.5},
                                      {1, 3},
                                      {1, 7},
                                      {2, 6.5},
                                      {3, 10.0 / 3},
                                      {1, 9.95},
                                      {1, 5.05},
                                      {1, 10.05},
                                      {1, 4.95},
                                      {3, 20.0 / 3},
                                      {4, 5},
                                      {4, 6.25},
                                      {6, 25.0 / 6},
                                      {3, 5},
                                      {4, 2.5}});
    return plan;
}

std::vector<double> formedTableRowHeights()
{
    std::set<double> heights;
    for (int r = 2; r <= 24; ++r)
        heights.insert(a4FirstPageRows().points(r));
    for (int r = 3; r <= 31; ++r)
        heights.insert(a4NextPageRows().points(r));
    for (int r = 3; r <= 25; ++r)
        heights.insert(a3FirstPageRows().points(r));
    for (int r = 4; r <= 31; ++r)
        heights.insert(a3NextPageRows().points(r));
    for (int r = 5; r <= 12; ++r)
        heights.insert(spbFirstPageRows().points(r));
    for (int r = 6; r <= 22; ++r)
        heights.insert(spbNextPageRows().points(r));
    return {heights.begin(), heights.end()};
}

bool isFormedTableRowHeight(double h)
{
    static const std::vector<double> now = formedTableRowHeights();
    const auto near = [h](double t) { return std::fabs(h - t) < 0.01; };
    return std::any_of(now.begin(), now.end(), near) ||
           std::any_of(kEarlierTableRows.begin(), kEarlierTableRows.end(), near);
}

} // namespace gorvix_layout
