// The program's one quicksort scheme replayed over key ranks in a tree, so that every sort of a
// text table keeps its order of exchanges in n log n time.

#include "core/QuickSort.h"

namespace velto::detail {

namespace {

// The least and the greatest rank of every node over positions 0..count-1, for the two searches
// a partition makes: the first position from some point on whose rank is not below the pivot's,
// and the last one up to some point whose rank is not above it.
class RankTree {
public:
    explicit RankTree(const std::vector<int>& ranks) : m_count(int(ranks.size()))
    {
        m_leaves = 1;
        while (m_leaves < m_count)
            m_leaves *= 2;
        // Leaves past the end never match: they hold no rank as least and greatest.
        m_min.assign(std::size_t(2 * m_leaves), INT32_MAX);
        m_max.assign(std::size_t(2 * m_leaves), INT32_MIN);
        for (int k = 0; k < m_count; ++k)
            m_min[std::size_t(m_leaves + k)] = m_max[std::size_t(m_leaves + k)] =
                ranks[std::size_t(k)];
        for (int node = m_leaves - 1; node >= 1; --node)
            pull(node);
    }

    void set(int k, int rank)
    {
        int node = m_leaves + k;
        m_min[std::size_t(node)] = m_max[std::size_t(node)] = rank;
        for (node /= 2; node >= 1; node /= 2)
            pull(node);
    }

    // The first position in from..to whose rank is at least `rank`, or -1.
    int firstAtLeast(int from, int to, int rank) const
    {
        return firstAtLeast(1, 0, m_leaves - 1, from, to, rank);
    }

    // The last position in from..to whose rank is at most `rank`, or -1.
    int lastAtMost(int from, int to, int rank) const
    {
        return lastAtMost(1, 0, m_leaves - 1, from, to, rank);
    }

private:
    void pull(int node)
    {
        const std::size_t l = std::size_t(2 * node), r = l + 1;
        m_min[std::size_t(node)] = std::min(m_min[l], m_min[r]);
        m_max[std::size_t(node)] = std::max(m_max[l], m_max[r]);
    }

    int firstAtLeast(int node, int nl, int nr, int from, int to, int rank) const
    {
        if (nr < from || nl > to || m_max[std::size_t(node)] < rank) return -1;
        if (nl == nr) return nl;
        const int mid = nl + (nr - nl) / 2;
        const int left = firstAtLeast(2 * node, nl, mid, from, to, rank);
        return left >= 0 ? left : firstAtLeast(2 * node + 1, mid + 1, nr, from, to, rank);
    }

    int lastAtMost(int node, int nl, int nr, int from, int to, int rank) const
    {
        if (nr < from || nl > to || m_min[std::size_t(node)] > rank) return -1;
        if (nl == nr) return nl;
        const int mid = nl + (nr - nl) / 2;
        const int right = lastAtMost(2 * node + 1, mid + 1, nr, from, to, rank);
        return right >= 0 ? right : lastAtMost(2 * node, nl, mid, from, to, rank);
    }

    int m_count;
    int m_leaves;
    std::vector<int> m_min, m_max;
};

// Positions looked at one by one before a scan turns into a search of the tree.
constexpr int kScanSteps = 8;

// The scheme over the ranks. A scan that goes on past a few positions becomes one search of the
// tree; an exchange of unequal ranks updates the tree at both places. The partitions of a range
// exchange at most as many pairs as its smaller side holds, so the replay of n keys costs at
// most n log n exchanges, each with its update: n log^2 n at worst, and n log n on keys in or
// against order, where the exchanges per partition are few.
class Replay {
public:
    Replay(std::vector<int>& ranks, int lo, bool pivotAtLo, QuickSortExchange exchange)
        : m_ranks(ranks), m_tree(ranks), m_lo(lo), m_pivotAtLo(pivotAtLo), m_exchange(exchange)
    {
    }

    // Local positions l..h (position lo + k of the caller is k here).
    void sort(int l, int h)
    {
        while (l < h) {
            ++m_passes;
            const int pivot = rank(m_pivotAtLo ? l : QuickSortMiddle(m_lo + l, m_lo + h) - m_lo);
            int i = l, j = h;
            while (i <= j) {
                // i advances while i < h and its rank is below the pivot's
                if (i < h && rank(i) < pivot) i = advance(i, h, pivot);
                // j retreats while j > l and its rank is above the pivot's
                if (j > l && rank(j) > pivot) j = retreat(l, j, pivot);
                if (i <= j) {
                    if (rank(i) != rank(j)) {
                        std::swap(m_ranks[std::size_t(i)], m_ranks[std::size_t(j)]);
                        m_tree.set(i, rank(i));
                        m_tree.set(j, rank(j));
                    }
                    m_exchange(m_lo + i, m_lo + j);
                    ++i;
                    --j;
                }
            }
            if (j - l < h - i) {
                if (l < j) sort(l, j);
                l = i;
            } else {
                if (i < h) sort(i, h);
                h = j;
            }
        }
    }

    std::int64_t passes() const { return m_passes; }

private:
    int rank(int k) const { return m_ranks[std::size_t(k)]; }

    // Where `while (i < h && rank(i) < pivot) ++i` stops.
    int advance(int i, int h, int pivot) const
    {
        for (int step = 0; step < kScanSteps; ++step) {
            if (i >= h || rank(i) >= pivot) return i;
            ++i;
        }
        if (i >= h) return h;
        const int found = m_tree.firstAtLeast(i, h - 1, pivot);
        return found < 0 ? h : found;
    }

    // Where `while (j > l && rank(j) > pivot) --j` stops.
    int retreat(int l, int j, int pivot) const
    {
        for (int step = 0; step < kScanSteps; ++step) {
            if (j <= l || rank(j) <= pivot) return j;
            --j;
        }
        if (j <= l) return l;
        const int found = m_tree.lastAtMost(l + 1, j, pivot);
        return found < 0 ? l : found;
    }

    std::vector<int>& m_ranks;
    RankTree m_tree;
    int m_lo;
    bool m_pivotAtLo;
    QuickSortExchange m_exchange;
    std::int64_t m_passes = 0;
};

} // namespace

std::int64_t QuickSortReplay(std::vector<int>& ranks, int lo, int hi, bool pivotAtLo,
                             QuickSortExchange exchange)
{
    if (lo >= hi) return 0;
    Replay replay(ranks, lo, pivotAtLo, exchange);
    replay.sort(0, hi - lo);
    return replay.passes();
}

std::int64_t QuickSortPassesInOrder(int lo, int hi, bool pivotAtLo)
{
    // With the pivot at lo each pass splits off lo alone; from the middle, the pivot alone
    // stays between the two sides.
    if (lo >= hi) return 0;
    if (pivotAtLo) return std::int64_t(hi) - lo;
    std::int64_t passes = 0;
    while (lo < hi) {
        ++passes;
        const int mid = QuickSortMiddle(lo, hi);
        passes += QuickSortPassesInOrder(lo, mid - 1, false);
        lo = mid + 1;
    }
    return passes;
}

} // namespace velto::detail
