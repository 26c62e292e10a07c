#pragma once

#include <algorithm>
#include <cstdint>
#include <numeric>
#include <type_traits>
#include <utility>
#include <vector>

namespace velto {

// The middle of a range as the program's quicksorts take it: (lo + hi) / 2 with halves to even.
inline int QuickSortMiddle(int lo, int hi)
{
    const int sum = lo + hi;
    const int half = sum >= 0 ? sum / 2 : -((-sum + 1) / 2);
    if (sum % 2 == 0) return half;
    return (half % 2 == 0) ? half : half + 1;
}

namespace detail {

// An exchange of two positions, passed to the compiled part of the scheme without a copy.
struct QuickSortExchange {
    void* context;
    void (*call)(void*, int, int);
    void operator()(int a, int b) const { call(context, a, b); }
};

// Plays the scheme over positions lo..hi whose keys are given as ranks (ranks[k] for position
// lo + k; equal keys, equal ranks), with the scans of each partition done as searches in a tree
// of the ranks: the same exchanges in the same order, in time that grows with the exchanges, not
// with the lengths scanned. The ranks are exchanged along with the positions. Returns the number
// of partitioning passes.
std::int64_t QuickSortReplay(std::vector<int>& ranks, int lo, int hi, bool pivotAtLo,
                             QuickSortExchange exchange);

// The number of partitioning passes the scheme makes over a range whose keys strictly ascend
// (which it leaves as it is).
std::int64_t QuickSortPassesInOrder(int lo, int hi, bool pivotAtLo);

// Ranges shorter than this are never replayed; their worst case stays small.
inline constexpr int kQuickSortReplayFrom = 64;

// The lengths the partitions of a sort of n elements may scan before its remaining ranges are
// replayed: well above what the scheme needs on keys in random order (about 1.4 n log2 n).
inline std::int64_t QuickSortScanBudget(int n)
{
    std::int64_t log2n = 1;
    while ((std::int64_t(1) << log2n) < n)
        ++log2n;
    return 3 * std::int64_t(n) * log2n + n;
}

template <typename KeyOf, typename Compare, typename Exchange>
std::int64_t quickSortReplayRange(int lo, int hi, const KeyOf& keyOf, const Compare& compare,
                                  const Exchange& exchange, bool pivotAtLo)
{
    using Key = std::decay_t<decltype(keyOf(lo))>;
    const int count = hi - lo + 1;
    std::vector<Key> keys;
    keys.reserve(std::size_t(count));
    for (int k = lo; k <= hi; ++k)
        keys.push_back(keyOf(k));
    std::vector<int> order(static_cast<std::size_t>(count));
    std::iota(order.begin(), order.end(), 0);
    std::sort(order.begin(), order.end(), [&](int a, int b) {
        return compare(keys[std::size_t(a)], keys[std::size_t(b)]) < 0;
    });
    std::vector<int> ranks(static_cast<std::size_t>(count));
    int rank = 0;
    for (std::size_t t = 0; t < order.size(); ++t) {
        if (t > 0 && compare(keys[std::size_t(order[t - 1])], keys[std::size_t(order[t])]) < 0)
            ++rank;
        ranks[std::size_t(order[t])] = rank;
    }
    keys.clear();
    auto call = [](void* e, int a, int b) { (*static_cast<const Exchange*>(e))(a, b); };
    return QuickSortReplay(ranks, lo, hi, pivotAtLo,
                           {const_cast<void*>(static_cast<const void*>(&exchange)), call});
}

template <typename KeyOf, typename Compare, typename Exchange>
void quickSortRange(int lo, int hi, const KeyOf& keyOf, const Compare& compare,
                    const Exchange& exchange, bool pivotAtLo, std::int64_t& budget,
                    std::int64_t& passes)
{
    while (lo < hi) {
        const int size = hi - lo + 1;
        if (budget < 0 && size >= kQuickSortReplayFrom) {
            passes += quickSortReplayRange(lo, hi, keyOf, compare, exchange, pivotAtLo);
            return;
        }
        ++passes;
        budget -= size;
        const auto pivot = keyOf(pivotAtLo ? lo : QuickSortMiddle(lo, hi));
        int i = lo, j = hi;
        while (i <= j) {
            while (i < hi && compare(keyOf(i), pivot) < 0)
                ++i;
            while (j > lo && compare(keyOf(j), pivot) > 0)
                --j;
            if (i <= j) {
                exchange(i, j);
                ++i;
                --j;
            }
        }
        // The smaller side recurses, the larger one loops, so that the depth stays
        // logarithmic; the order of the two sides does not change the result.
        if (j - lo < hi - i) {
            if (lo < j) quickSortRange(lo, j, keyOf, compare, exchange, pivotAtLo, budget, passes);
            lo = i;
        } else {
            if (i < hi) quickSortRange(i, hi, keyOf, compare, exchange, pivotAtLo, budget, passes);
            hi = j;
        }
    }
}

} // namespace detail

// The one quicksort scheme of the program, which fixes where equal keys end up:
// the pivot key is taken once (from the middle, or from lo), i advances while key(i) < pivot,
// j retreats while key(j) > pivot, the elements at i and j are exchanged while i <= j (an
// element also with itself), then lo..j and i..hi are sorted. Not stable.
// keyOf(index) gives an element's key, compare(a, b) < 0, 0 or > 0 (a total order of the keys),
// exchange(a, b) swaps. Returns the number of partitioning passes (one per range lo < hi).
//
// The scheme alone is quadratic where its pivots keep splitting off a few elements (keys in
// order with the pivot at lo, and other patterns). The result is kept while the time stays
// n log n: keys that strictly ascend are left as they stand, which is what the scheme does with
// them, and once the partitions have scanned more than a sort in n log n would, the ranges left
// are played on to the same result by detail::QuickSortReplay.
template <typename KeyOf, typename Compare, typename Exchange>
std::int64_t QuickSortScheme(int lo, int hi, const KeyOf& keyOf, const Compare& compare,
                             const Exchange& exchange, bool pivotAtLo = false)
{
    if (lo >= hi) return 0;
    int k = lo;
    while (k < hi && compare(keyOf(k), keyOf(k + 1)) < 0)
        ++k;
    if (k == hi) return detail::QuickSortPassesInOrder(lo, hi, pivotAtLo);
    if (pivotAtLo && hi - lo + 1 >= detail::kQuickSortReplayFrom) {
        // Keys in order with repeats, or in reverse order, are the pivot at lo's worst case:
        // replayed from the start. Keys all equal split evenly as they are.
        while (k < hi && compare(keyOf(k), keyOf(k + 1)) <= 0)
            ++k;
        int d = lo;
        if (k < hi)
            while (d < hi && compare(keyOf(d), keyOf(d + 1)) >= 0)
                ++d;
        if ((k == hi || d == hi) && compare(keyOf(lo), keyOf(hi)) != 0)
            return detail::quickSortReplayRange(lo, hi, keyOf, compare, exchange, pivotAtLo);
    }
    std::int64_t passes = 0;
    std::int64_t budget = detail::QuickSortScanBudget(hi - lo + 1);
    detail::quickSortRange(lo, hi, keyOf, compare, exchange, pivotAtLo, budget, passes);
    return passes;
}

} // namespace velto
