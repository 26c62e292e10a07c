#include "core/Twips.h"

#include <gtest/gtest.h>

namespace {

// Window geometry in twips lands on the nearest pixel, a half pixel away from zero; a pixel
// count goes back to twips exactly.
TEST(Twips, NearestPixelAndBack)
{
    const struct {
        double twips;
        int pixels;
    } cases[] = {
        {0, 0}, {7, 0}, {7.5, 1}, {22.5, 2}, {315, 21}, {-7.5, -1}, {-8, -1}, {4455, 297},
    };
    for (const auto& c : cases)
        EXPECT_EQ(velto::TwipsToPixels(c.twips), c.pixels) << c.twips;

    for (int pixels : {0, 1, 21, 297, -3})
        EXPECT_EQ(velto::TwipsToPixels(velto::PixelsToTwips(pixels)), pixels);
    EXPECT_EQ(velto::PixelsToTwips(21), 315);
    EXPECT_DOUBLE_EQ(velto::PixelsToTwips(2.5), 37.5);
}

} // namespace
