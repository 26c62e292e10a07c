#include "core/Twips.h"

#include <cmath>

namespace velto {

int TwipsToPixels(double twips)
{
    return static_cast<int>(std::lround(twips / kTwipsPerPixel));
}

} // namespace velto
