// The print zoom that fits a page block onto the paper within what a printer leaves unprinted.

#include "sheets/PrintFit.h"

#include "platform/workbook/Area.h"
#include "platform/workbook/Constants.h"
#include "platform/workbook/SheetParts.h"
#include "platform/workbook/Worksheet.h"

#include <algorithm>
#include <cmath>

namespace gorvix_layout {

namespace {

constexpr double kPointsPerMm = 72.0 / 25.4;

// Paper in points, width then height, as the orientation turns it.
std::pair<double, double> paperPoints(int paperSize, int orientation)
{
    double w = 210, h = 297; // A4
    if (paperSize == wb::xl::PaperA3) w = 297, h = 420;
    if (orientation == wb::xl::Landscape) std::swap(w, h);
    return {w * kPointsPerMm, h * kPointsPerMm};
}

// A column printed: the application takes seven pixels a character of its standard font plus
// the padding; LibreOffice takes the stored width times the digit width of the standard font
// (Arial 10: 5.52 points), which comes out wider.
double printedWidth(double width)
{
    if (width <= 0) return 0;
    const double stored = std::floor(width * 7 + 5 + 0.5) / 7;
    return std::max(wb::columnWidthToPoints(width), stored * 5.52);
}

} // namespace

int PrintZoomToFit(const wb::Worksheet& ws, int lastRow, int paperSize, int orientation, int zoom,
                   double edgeMm)
{
    int lastColumn = 26;
    if (const auto area = wb::tryParseAddress(ws.pageSetup().printArea)) lastColumn = area->c2;
    lastColumn = std::min(lastColumn, 256);
    double width = 0;
    for (int c = 1; c <= lastColumn; ++c)
        width += printedWidth(ws.columnWidth(c));

    double height = 0;
    int first = 1;
    auto block = [&](int to) {
        double h = 0;
        for (int r = first; r <= to; ++r)
            h += ws.rowHeight(r);
        height = std::max(height, h);
        first = to + 1;
    };
    for (int b : ws.hPageBreaks())
        if (b - 1 >= first && b - 1 <= lastRow) block(b - 1);
    if (first <= lastRow) block(lastRow);

    const auto [paperW, paperH] = paperPoints(paperSize, orientation);
    const double edge = 2 * edgeMm * kPointsPerMm;
    double fit = 1e9;
    if (width > 0) fit = std::min(fit, (paperW - edge) / width);
    if (height > 0) fit = std::min(fit, (paperH - edge) / height);
    if (fit * 100 >= zoom) return zoom;
    // a whole percent, and never one the fraction's rounding lifts above the fit
    return std::max(10, static_cast<int>(std::floor(fit * 100 + 1e-9)));
}

} // namespace gorvix_layout
