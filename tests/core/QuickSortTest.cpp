// The quicksort scheme against the plain form it was first written in, kept below as the
// reference: the same order of equal keys and the same passes on every kind of input, and a
// number of comparisons that stays n log n where the plain form's grows with n squared.
#include "core/QuickSort.h"

#include <gtest/gtest.h>

#include <cmath>
#include <random>
#include <string>
#include <vector>

namespace {

using velto::QuickSortMiddle;

// ---- Reference: the scheme as first written, every scan one step at a time. ----

template <typename KeyOf, typename Compare, typename Exchange>
void refQuickSort(int lo, int hi, const KeyOf& keyOf, const Compare& compare,
                  const Exchange& exchange, bool pivotAtLo, long long& passes)
{
    while (lo < hi) {
        ++passes;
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
        if (j - lo < hi - i) {
            if (lo < j) refQuickSort(lo, j, keyOf, compare, exchange, pivotAtLo, passes);
            lo = i;
        } else {
            if (i < hi) refQuickSort(i, hi, keyOf, compare, exchange, pivotAtLo, passes);
            hi = j;
        }
    }
}

// ---- Inputs ----

// An element's key and where it stood, so that the order of equal keys shows.
struct Item {
    int key;
    int id;
};

enum Shape {
    Random,      // keys 0..n-1 in random order
    FewKeys,     // random over four keys
    Ascending,   // distinct keys in order
    Descending,  // distinct keys in reverse
    AllEqual,    // one key
    Pairs,       // in order, each key twice
    Runs,        // in order, each key in a run of one to twenty
    OrganPipe,   // up, then down
    Sawtooth,    // in order in eight rising stretches
    NearlySorted // in order with one in fifty exchanged with a neighbour
};

const char* const kShapeNames[] = {"random",    "few keys",     "ascending", "descending",
                                   "all equal", "pairs",        "runs",      "organ pipe",
                                   "sawtooth",  "nearly sorted"};

std::vector<Item> makeItems(Shape shape, int n, unsigned seed)
{
    std::mt19937 rng(seed);
    std::vector<int> keys(static_cast<std::size_t>(n));
    for (int k = 0; k < n; ++k) {
        switch (shape) {
        case Random:
        case Ascending:
            keys[std::size_t(k)] = k;
            break;
        case FewKeys:
            keys[std::size_t(k)] = int(rng() % 4);
            break;
        case Descending:
            keys[std::size_t(k)] = n - k;
            break;
        case AllEqual:
            keys[std::size_t(k)] = 7;
            break;
        case Pairs:
            keys[std::size_t(k)] = k / 2;
            break;
        case Runs:
        case NearlySorted:
            keys[std::size_t(k)] = k;
            break;
        case OrganPipe:
            keys[std::size_t(k)] = k < n / 2 ? k : n - k;
            break;
        case Sawtooth:
            keys[std::size_t(k)] = k % (n / 8 + 1);
            break;
        }
    }
    if (shape == Random) std::shuffle(keys.begin(), keys.end(), rng);
    if (shape == Runs) {
        int key = 0;
        for (int k = 0; k < n;) {
            const int run = int(rng() % 20) + 1;
            for (int r = 0; r < run && k < n; ++r)
                keys[std::size_t(k++)] = key;
            ++key;
        }
    }
    if (shape == NearlySorted)
        for (int k = 0; k + 1 < n; k += 50)
            std::swap(keys[std::size_t(k)], keys[std::size_t(k + 1)]);
    std::vector<Item> items;
    for (int k = 0; k < n; ++k)
        items.push_back({keys[std::size_t(k)], k});
    return items;
}

struct Outcome {
    std::vector<int> ids;
    long long passes = 0;
    long long comparisons = 0;
};

// Sorts positions lo..hi of the items with the scheme (or the reference) and gives the ids in
// their new order.
Outcome sortItems(std::vector<Item> items, int lo, int hi, bool pivotAtLo, bool reference)
{
    Outcome out;
    const auto keyOf = [&](int i) { return items[std::size_t(i)].key; };
    const auto compare = [&](int a, int b) {
        ++out.comparisons;
        return a < b ? -1 : a > b ? 1 : 0;
    };
    const auto exchange = [&](int a, int b) {
        std::swap(items[std::size_t(a)], items[std::size_t(b)]);
    };
    if (reference)
        refQuickSort(lo, hi, keyOf, compare, exchange, pivotAtLo, out.passes);
    else
        out.passes = velto::QuickSortScheme(lo, hi, keyOf, compare, exchange, pivotAtLo);
    for (const Item& item : items)
        out.ids.push_back(item.id);
    return out;
}

// Every shape at sizes where the scheme runs plainly, where it replays part of the sort and
// where it replays nearly all of it, with both pivots, over the whole array and a part of it.
TEST(QuickSortScheme, SameOrderOfEqualKeysAndPassesAsTheReference)
{
    for (int shape = Random; shape <= NearlySorted; ++shape) {
        for (const int n : {1, 2, 3, 5, 17, 64, 65, 300, 3000}) {
            for (const bool pivotAtLo : {false, true}) {
                for (const unsigned seed : {1u, 2u}) {
                    const std::vector<Item> items = makeItems(Shape(shape), n, seed);
                    const int lo = n > 10 ? 3 : 0, hi = n > 10 ? n - 4 : n - 1;
                    const Outcome ref = sortItems(items, lo, hi, pivotAtLo, true);
                    const Outcome ours = sortItems(items, lo, hi, pivotAtLo, false);
                    const std::string where = std::string(kShapeNames[shape]) + ", n " +
                                              std::to_string(n) +
                                              (pivotAtLo ? ", pivot at lo" : ", middle pivot") +
                                              ", seed " + std::to_string(seed);
                    EXPECT_EQ(ours.ids, ref.ids) << where;
                    EXPECT_EQ(ours.passes, ref.passes) << where;
                }
            }
        }
    }
}

// Ranges at negative and odd positions take their middle with halves to even; the replayed
// ranges must take the same middles as the plain ones.
TEST(QuickSortScheme, NegativePositionsKeepTheirMiddles)
{
    const int n = 3000;
    for (const Shape shape : {OrganPipe, Sawtooth, Pairs, Runs}) {
        std::vector<Item> items = makeItems(shape, n, 3);
        const int base = -1501;
        std::vector<Item> refItems = items, ourItems = items;
        long long refPasses = 0;
        const auto key = [](std::vector<Item>& v, int base) {
            return [&v, base](int i) { return v[std::size_t(i - base)].key; };
        };
        const auto compare = [](int a, int b) { return a < b ? -1 : a > b ? 1 : 0; };
        const auto swapIn = [](std::vector<Item>& v, int base) {
            return [&v, base](int a, int b) {
                std::swap(v[std::size_t(a - base)], v[std::size_t(b - base)]);
            };
        };
        refQuickSort(base, base + n - 1, key(refItems, base), compare, swapIn(refItems, base),
                     false, refPasses);
        const long long passes = velto::QuickSortScheme(base, base + n - 1, key(ourItems, base),
                                                        compare, swapIn(ourItems, base), false);
        for (int k = 0; k < n; ++k)
            ASSERT_EQ(ourItems[std::size_t(k)].id, refItems[std::size_t(k)].id)
                << kShapeNames[shape] << " at " << k;
        EXPECT_EQ(passes, refPasses) << kShapeNames[shape];
    }
}

// Regression: with the pivot at lo, keys already in order (or in order with repeats) made the
// scheme compare about n * n / 2 times. Every shape must stay within a small multiple of
// n log2 n comparisons, with either pivot.
TEST(QuickSortScheme, ComparisonsStayNLogN)
{
    const int n = 20000;
    const double nLogN = n * std::log2(double(n));
    for (int shape = Random; shape <= NearlySorted; ++shape) {
        for (const bool pivotAtLo : {false, true}) {
            const Outcome ours =
                sortItems(makeItems(Shape(shape), n, 5), 0, n - 1, pivotAtLo, false);
            EXPECT_LT(double(ours.comparisons), 8 * nLogN)
                << kShapeNames[shape] << (pivotAtLo ? ", pivot at lo" : ", middle pivot");
        }
    }
}

} // namespace
