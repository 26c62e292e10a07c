#pragma once

namespace wb {
class Worksheet;
}

namespace gorvix_layout {

// What an office printer leaves unprinted at each edge of the paper, in millimetres: a page
// block printed closer to the edge loses its outer lines.
constexpr double kPrintEdgeMm = 4.0;

// The zoom at which every page block of a formed sheet prints on one sheet of its paper, inside
// the print edge: the given zoom when every block fits at it, else the largest whole percent at
// which the tallest and the widest block fit (at least 10). A page block is the rows from one
// manual page break to the next, the first from row 1, the last up to lastRow, across the
// columns of the print area. Rows are measured in points; a column as wide as the widest of
// the readers that print the sheet prints it.
// edgeMm: the print edge, 0 for blocks whose frame lies well inside them.
int PrintZoomToFit(const wb::Worksheet& ws, int lastRow, int paperSize, int orientation, int zoom,
                   double edgeMm = kPrintEdgeMm);

} // namespace gorvix_layout
