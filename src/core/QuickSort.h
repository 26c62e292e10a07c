#pragma once

#include <utility>

namespace velto {

// The middle of a range as the program's quicksorts take it: (lo + hi) / 2 with halves to even.
inline int QuickSortMiddle(int lo, int hi)
{
    const int sum = lo + hi;
    const int half = sum >= 0 ? sum / 2 : -((-sum + 1) / 2);
    if (sum % 2 == 0) return half;
    return (half % 2 == 0) ? half : half + 1;
}

// The one quicksort scheme of the program, which fixes where equal keys end up:
// the pivot key is taken once (from the middle, or from lo), i advances while key(i) < pivot,
// j retreats while key(j) > pivot, the elements at i and j are exchanged while i <= j (an
// element also with itself), then lo..j and i..hi are sorted. Not stable.
// keyOf(index) gives an element's key, compare(a, b) < 0, 0 or > 0, exchange(a, b) swaps.
template <typename KeyOf, typename Compare, typename Exchange>
void QuickSortScheme(int lo, int hi, const KeyOf& keyOf, const Compare& compare,
                     const Exchange& exchange, bool pivotAtLo = false)
{
    while (lo < hi) {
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
            if (lo < j) QuickSortScheme(lo, j, keyOf, compare, exchange, pivotAtLo);
            lo = i;
        } else {
            if (i < hi) QuickSortScheme(i, hi, keyOf, compare, exchange, pivotAtLo);
            hi = j;
        }
    }
}

} // namespace velto
