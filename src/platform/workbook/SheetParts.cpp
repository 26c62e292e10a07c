// The width of a worksheet column in points, from its width in characters of the standard font,
// on the screen and on paper.

#include "platform/workbook/SheetParts.h"

#include "platform/workbook/XlsxCommon.h"

#include <cmath>

namespace wb {

double columnWidthToPoints(double width)
{
    // seven pixels a character plus five of padding, at 96 pixels an inch; below one
    // character twelve pixels a character, padding included
    const double px = width <= 0  ? 0
                      : width < 1 ? std::floor(width * 12 + 0.5)
                                  : std::floor(width * 7 + 5 + 0.5);
    return px * 0.75;
}

double printedColumnWidthPoints(double width, const Font& standard)
{
    // The digits of Arial and of the fonts that stand in for it (Liberation Sans) are 1139/2048
    // of an em wide; the printing application takes the digit's width at the font's size, in
    // whole twentieths of a point, for the unit of the package's widths.
    constexpr double kDigitEm = 1139.0 / 2048.0;
    const double digit = std::round(kDigitEm * standard.size * 20) / 20;
    return ooxml::columnWidthToXml(width) * digit;
}

double printedIndentPoints(int levels, const Font& standard)
{
    // the blank of Arial and of the fonts that stand in for it is 569/2048 of an em wide
    constexpr double kBlankEm = 569.0 / 2048.0;
    return levels * 3 * kBlankEm * standard.size;
}

} // namespace wb
