// The columns' lines as runs of neighbouring columns alike.

#include "platform/workbook/ColumnLines.h"

#include <algorithm>
#include <optional>

namespace wb {

namespace {

using Runs = std::vector<ColumnLines::Run>;

// The runs with the columns first..last replaced: `piece(out, a, b, line)` puts what stands
// for the columns a..b, which have the line (or none, nullptr), onto `out`; the columns
// before and after the block stay as they are.
template <typename Piece> Runs rewritten(const Runs& runs, int first, int last, Piece&& piece)
{
    Runs out;
    // Two more than before covers the split of one run: replacing 3..5 inside a run 1..9 leaves
    // 1..2, the new piece and 6..9.
    out.reserve(runs.size() + 2);
    size_t i = 0;
    while (i < runs.size() && runs[i].last < first)
        out.push_back(runs[i++]);
    int next = first; // the first column of the block not yet handed to `piece`
    for (; i < runs.size() && runs[i].first <= last; ++i) {
        ColumnLines::Run r = runs[i];
        // Only the first run that meets the block can begin before it, so its head is cut off and
        // kept here; the tail of the last one is kept below.
        if (r.first < first) {
            out.push_back({r.first, first - 1, r.line});
            r.first = first;
        }
        if (next < r.first) piece(out, next, r.first - 1, nullptr);
        const int end = std::min(r.last, last);
        piece(out, r.first, end, &r.line);
        if (r.last > last) out.push_back({last + 1, r.last, r.line});
        next = end + 1;
    }
    if (next <= last) piece(out, next, last, nullptr);
    for (; i < runs.size(); ++i)
        out.push_back(runs[i]);
    return out;
}

} // namespace

const LineInfo* ColumnLines::find(int col) const
{
    // Runs in column order are also in order of their last column, so this finds the first run
    // ending at or after `col`. It may begin later: with runs 2..4 and 8..9, column 6 finds 8..9
    // and the test of `first` gives nullptr.
    auto it = std::lower_bound(m_runs.begin(), m_runs.end(), col,
                               [](const Run& r, int c) { return r.last < c; });
    return it != m_runs.end() && it->first <= col ? &it->line : nullptr;
}

void ColumnLines::set(int first, int last, const LineInfo& line)
{
    if (first > last) return;
    m_runs = rewritten(m_runs, first, last, [&](Runs& out, int a, int b, const LineInfo*) {
        out.push_back({a, b, line});
    });
    // One equal piece was written for each old run and gap of the block, and the runs on either
    // side may have the same line, so they are joined again.
    join();
}

void ColumnLines::change(int first, int last, const std::function<void(LineInfo&)>& change)
{
    if (first > last) return;
    m_runs = rewritten(m_runs, first, last, [&](Runs& out, int a, int b, const LineInfo* had) {
        LineInfo line = had ? *had : LineInfo{};
        change(line);
        out.push_back({a, b, line});
    });
    join();
}

void ColumnLines::changeExisting(int first, int last, const std::function<void(LineInfo&)>& change)
{
    if (first > last) return;
    m_runs = rewritten(m_runs, first, last, [&](Runs& out, int a, int b, const LineInfo* had) {
        // Nothing put out means the gap stays a gap.
        if (!had) return;
        LineInfo line = *had;
        change(line);
        out.push_back({a, b, line});
    });
    join();
}

void ColumnLines::erase(int first, int last)
{
    if (first > last) return;
    // No join is needed: taking columns away brings no two runs together.
    m_runs = rewritten(m_runs, first, last, [](Runs&, int, int, const LineInfo*) {});
}

void ColumnLines::shift(int at, int count, int lastOfSheet)
{
    if (count == 0) return;
    // A copy, since `find` points into m_runs, which is replaced before the line is used.
    std::optional<LineInfo> before;
    if (count > 0)
        if (const LineInfo* b = find(at - 1)) before = *b;
    // the columns before `at` stay; those from `moving` on move by the count (a deletion drops
    // the ones between)
    const int moving = count < 0 ? at - count : at;
    Runs out;
    out.reserve(m_runs.size() + 1);
    for (const Run& r : m_runs) {
        if (r.first < at) out.push_back({r.first, std::min(r.last, at - 1), r.line});
        const int a = std::max(r.first, moving);
        if (a > r.last) continue;
        const int to = std::min(r.last + count, lastOfSheet);
        // Fails when the whole moved part lies past the last column.
        if (a + count <= to) out.push_back({a + count, to, r.line});
    }
    m_runs = std::move(out);
    // A deletion can bring two runs with the same line side by side.
    join();
    if (before) set(at, at + count - 1, *before);
}

std::map<int, LineInfo> ColumnLines::toMap() const
{
    std::map<int, LineInfo> m;
    for (const Run& r : m_runs)
        for (int c = r.first; c <= r.last; ++c)
            m.emplace_hint(m.end(), c, r.line);
    return m;
}

ColumnLines ColumnLines::fromMap(const std::map<int, LineInfo>& lines)
{
    ColumnLines out;
    // The map's ascending order lets a column extend only the last run, so the runs come out
    // joined already.
    for (const auto& [c, line] : lines)
        if (!out.m_runs.empty() && out.m_runs.back().last == c - 1 &&
            out.m_runs.back().line == line)
            out.m_runs.back().last = c;
        else
            out.m_runs.push_back({c, c, line});
    return out;
}

void ColumnLines::join()
{
    if (m_runs.size() < 2) return;
    // `out` is the last run kept; it stays behind `i`, so no unread run is overwritten.
    size_t out = 0;
    for (size_t i = 1; i < m_runs.size(); ++i) {
        Run& kept = m_runs[out];
        if (kept.last + 1 == m_runs[i].first && kept.line == m_runs[i].line)
            kept.last = m_runs[i].last;
        else
            m_runs[++out] = m_runs[i];
    }
    m_runs.resize(out + 1);
}

} // namespace wb
