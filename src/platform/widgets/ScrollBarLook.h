// A scroll bar drawn from a picture of its look kept for the run: the same bar at rest in the same
// state is drawn by the style once.

#pragma once

class QPalette;
class QScrollBar;
class QString;

namespace wid {

// From now on the bar, when it is drawn at rest (no pointer over it, no button down, no focus),
// copies the picture the style drew of it in that state the first time: its size, range, value,
// page, palette, style and the window's activity. A bar the user works with is drawn by the style
// as ever. The style draws a scroll bar over its whole rectangle, so the copy gives the same
// pixels; the gradients of a tall bar are filled in several threads each time otherwise.
void KeepScrollBarLook(QScrollBar* bar);

// The colours of a palette as a key of a kept look, or an empty key for a palette with a brush
// other than a plain colour, whose look is not kept.
QString PaletteColoursKey(const QPalette& palette);

} // namespace wid
