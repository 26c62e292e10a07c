// The sorts of two-dimensional text tables by their first field or first two fields, over the
// program's quicksort.

#include "core/TableSort.h"

#include "platform/runtime/Error.h"

namespace velto {

namespace {

void exchangeEntries(TextTable& table, int a, int b)
{
    if (a == b) return;
    for (QStringList& field : table)
        field.swapItemsAt(a, b);
}

void checkEntries(const TextTable& table, int lo, int hi, int fieldsNeeded)
{
    if (table.size() < fieldsNeeded)
        throw rt::Error(QStringLiteral("В таблице меньше полей, чем нужно для сортировки"));
    for (const QStringList& field : table)
        if (lo < 0 || hi >= field.size())
            throw rt::Error(
                QStringLiteral("Индекс вне допустимого диапазона (%1)").arg(lo < 0 ? lo : hi));
}

} // namespace

void SortTableByFirstTwoCols(TextTable& table, int lo, int hi)
{
    if (lo >= hi) return;
    checkEntries(table, lo, hi, 2);
    QStringList keys;
    keys.reserve(hi + 1);
    for (int e = 0; e <= hi; ++e)
        keys << (e < lo ? QString() : table[1][e] + table[0][e]);
    SortByKeys(keys, lo, hi, [&](int a, int b) { exchangeEntries(table, a, b); });
}

void SortTableByFirstColText(TextTable& table, int lo, int hi)
{
    if (lo >= hi) return;
    checkEntries(table, lo, hi, 1);
    QuickSortScheme(
        lo, hi, [&](int i) -> const QString& { return table[0][i]; },
        [](const QString& a, const QString& b) { return a.compare(b, Qt::CaseInsensitive); },
        [&](int a, int b) { exchangeEntries(table, a, b); });
}

void QuickSortInts(QVector<std::int16_t>& list, int lo, int hi)
{
    if (lo >= hi) return;
    if (lo < 0 || hi >= list.size())
        throw rt::Error(
            QStringLiteral("Индекс вне допустимого диапазона (%1)").arg(lo < 0 ? lo : hi));
    QuickSortScheme(
        lo, hi, [&](int i) { return list[i]; },
        [](std::int16_t a, std::int16_t b) { return int(a) - int(b); },
        [&](int a, int b) { std::swap(list[a], list[b]); });
}

} // namespace velto
