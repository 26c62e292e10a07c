// The width of a worksheet column in points, from its width in characters of the standard font.

#include "platform/workbook/SheetParts.h"

#include <cmath>

namespace wb {

double columnWidthToPoints(double width)
{
    // seven pixels a character plus five of padding, at 96 pixels an inch
    const double px = width <= 0 ? 0 : std::floor(width * 7 + 5 + 0.5);
    return px * 0.75;
}

} // namespace wb
