// The conversion of twips to pixels (15 twips a pixel).

#include "core/Twips.h"

#include <cmath>

namespace velto {

int TwipsToPixels(double twips)
{
    return static_cast<int>(std::lround(twips / kTwipsPerPixel));
}

} // namespace velto
