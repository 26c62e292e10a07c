#pragma once

// Walking the cells of a block, for the range and its format objects (internal to the layer).

#include "platform/workbook/Area.h"
#include "platform/workbook/Worksheet.h"

#include <algorithm>

namespace wb {

template <typename F> inline void forEachCellOf(const Area& a, F f)
{
    for (int r = a.r1; r <= a.r2; ++r)
        for (int c = a.c1; c <= a.c2; ++c)
            f(r, c);
}

// The same over a block whose cells f makes or changes: each row the walk makes or grows gets
// room for the block's cells at once, not cell by cell.
template <typename F> inline void fillCellsOf(Worksheet& ws, const Area& a, F f)
{
    if (a.r1 > a.r2 || a.c1 > a.c2) return;
    struct Fill {
        CellStore& cells;
        ~Fill() { cells.setFillColumns(1, 0); }
    } fill{ws.cellsRef()};
    fill.cells.setFillColumns(a.c1, a.c2);
    forEachCellOf(a, f);
}

// A value put into a cell as a range's value puts it: an empty value over a cell without a
// format takes the cell away; a text of several lines wraps (defined with the range).
void putCellValue(Worksheet& ws, int r, int c, const Value& v);

// A block no bigger than what the sheet holds: whole rows and columns are cut to the used cells.
inline Area clipped(Worksheet& ws, const Area& a)
{
    if (!a.entireRows() && !a.entireCols()) return a;
    const Area u = ws.UsedRange().area();
    Area r{std::max(a.r1, u.r1), std::max(a.c1, u.c1), std::min(a.r2, u.r2), std::min(a.c2, u.c2)};
    return r;
}

} // namespace wb
