#pragma once

#include "core/QuickSort.h"
#include "core/clsFunc.h"

#include <QVector>
#include <cstdint>

namespace velto {

// Sorts entries lo..hi of a text table (field, entry) by field 1 followed by field 0;
// whole entries move.
void SortTableByFirstTwoCols(TextTable& table, int lo, int hi);

// Sorts entries lo..hi of a text table by field 0, case-insensitively; whole entries move.
void SortTableByFirstColText(TextTable& table, int lo, int hi);

// Sorts positions lo..hi by keys built beforehand, one per position, compared ordinally:
// exchange(a, b) swaps two entries, and their keys are swapped with them.
template <typename Exchange>
void SortByKeys(QStringList& keys, int lo, int hi, const Exchange& exchange)
{
    QuickSortScheme(
        lo, hi, [&](int i) -> const QString& { return keys[i]; },
        [](const QString& a, const QString& b) { return a.compare(b); },
        [&](int a, int b) {
            exchange(a, b);
            keys.swapItemsAt(a, b);
        });
}

// Sorts positions lo..hi of a list of 16-bit integers ascending.
void QuickSortInts(QVector<std::int16_t>& list, int lo, int hi);

} // namespace velto
