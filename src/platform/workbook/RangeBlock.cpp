// The values of a block of cells moved in one transfer, out and in.

#include "platform/workbook/RangeBlock.h"

#include "platform/runtime/Error.h"
#include "platform/workbook/CellBlocks.h"
#include "platform/workbook/Worksheet.h"

#include <algorithm>

namespace wb {

ValueBlock BlockValues(const Range& range)
{
    if (range.isNothing()) throw rt::Error(QStringLiteral("Object variable not set"), 91);
    Worksheet& ws = *range.Parent();
    const Area a = range.area();
    const Area used = ws.UsedRange().area();
    // whole rows and columns reach no further than the used cells
    const int r2 = a.entireCols() ? std::max(used.r2, a.r1) : a.r2;
    const int c2 = a.entireRows() ? std::max(used.c2, a.c1) : a.c2;
    ValueBlock block(size_t(r2 - a.r1 + 1), std::vector<Value>(size_t(c2 - a.c1 + 1)));
    ws.cells().forEachIn(a.r1, a.c1, r2, c2, [&](int r, int c, const Cell& cell) {
        if (!cell.hasContent()) return;
        block[size_t(r - a.r1)][size_t(c - a.c1)] =
            cell.formula.isEmpty() ? cell.value : ws.valueAt(r, c);
    });
    return block;
}

namespace {

// A row of a block that would reach past the sheet's last row or column is refused.
void refuseOffSheet(int row, int firstColumn, int width)
{
    if (row > MaxRows || firstColumn + width - 1 > MaxCols)
        throw rt::Error(QStringLiteral("Блок выходит за край листа"), 1004);
}

} // namespace

void setBlockValues(const Range& topLeft, const VariantBlock& block)
{
    if (topLeft.isNothing()) throw rt::Error(QStringLiteral("Object variable not set"), 91);
    Worksheet& ws = *topLeft.Parent();
    const int r0 = topLeft.Row(), c0 = topLeft.Column();
    for (size_t i = 0; i < block.size(); ++i) {
        const auto& row = block[i];
        const int r = r0 + int(i);
        refuseOffSheet(r, c0, int(row.size()));
        // each cell as a value of its own, the row given room for its cells at once
        fillCellsOf(ws, Area{r, c0, r, c0 + int(row.size()) - 1}, [&](int, int c) {
            putCellValue(ws, r, c, Value::fromVariant(row[size_t(c - c0)]));
        });
    }
}

void setBlockTexts(const Range& topLeft, const TextBlock& block, int emptyRows, int emptyWidth)
{
    if (topLeft.isNothing()) throw rt::Error(QStringLiteral("Object variable not set"), 91);
    Worksheet& ws = *topLeft.Parent();
    const int r0 = topLeft.Row(), c0 = topLeft.Column();
    auto empties = [](const std::vector<QString>& row) {
        return std::all_of(row.begin(), row.end(), [](const QString& t) { return t.isEmpty(); });
    };
    for (size_t i = 0; i < block.size(); ++i) {
        const auto& row = block[i];
        const int r = r0 + int(i);
        refuseOffSheet(r, c0, int(row.size()));
        if (!ws.cells().rowAt(r) && empties(row)) continue;
        fillCellsOf(ws, Area{r, c0, r, c0 + int(row.size()) - 1}, [&](int, int c) {
            const QString& t = row[size_t(c - c0)];
            putCellValue(ws, r, c, t.isEmpty() ? Value() : Value::str(t));
        });
    }
    // the empty rows after it change only cells the sheet holds
    const int first = r0 + int(block.size());
    for (int k = 0; k < emptyRows; ++k) {
        const int r = first + k;
        if (ws.cells().empty() || r > ws.cells().lastRow()) {
            // none of the rows from here on holds a cell: they change nothing, and only the
            // refusal of a block past the sheet's edge is left (its last row reaches farthest)
            refuseOffSheet(first + emptyRows - 1, c0, emptyWidth);
            break;
        }
        refuseOffSheet(r, c0, emptyWidth);
        if (!ws.cells().rowAt(r)) continue;
        fillCellsOf(ws, Area{r, c0, r, c0 + emptyWidth - 1},
                    [&](int, int c) { putCellValue(ws, r, c, Value()); });
    }
}

} // namespace wb
