#pragma once

namespace velto {

// The windows are laid out in twips, as their designs give them; the screen has 15 twips a
// pixel. Every conversion between the two goes through here.
inline constexpr int kTwipsPerPixel = 15;

// The nearest whole pixel of a twips value (halves away from zero).
int TwipsToPixels(double twips);

// Twips of a pixel count, exactly.
constexpr int PixelsToTwips(int pixels)
{
    return pixels * kTwipsPerPixel;
}
constexpr double PixelsToTwips(double pixels)
{
    return pixels * kTwipsPerPixel;
}

} // namespace velto
