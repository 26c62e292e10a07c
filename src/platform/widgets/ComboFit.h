#pragma once

#include <optional>

class QComboBox;
class QTimer;
class QWidget;

namespace wid {

// Fitting of a combo box's drop-down list to its texts and to the screen. Sizes given in
// twips convert at the screen's twips per pixel (15).

constexpr int kTwipsPerPixel = 15;

// Width of the drop-down list in pixels. `neededPixels` is the widest item text plus 50
// pixels, or the combo's own width when it has no items. A given width (twips) above 0 sets
// the width (less 3 pixels); for a plain combo box only as a limit of the needed width.
int DropWidthPixels(int neededPixels, int givenTwips, bool imageCombo);

// The needed width of a combo's list: its widest item text in the window's font plus 50
// pixels, or the combo's width when it holds no item.
int NeededDropWidthPixels(const QWidget* window, const QComboBox* combo);

// Sets the drop-down width and arms the timer (30 ms) that fits the list height after.
void FitDropWidth(QWidget* window, QComboBox* combo, QTimer* timer, int givenTwips,
                  bool imageCombo);

// Height of the drop-down list in pixels, or nothing when the combo holds too few items
// (fewer than 10 for an image combo, 9 for a plain one). The wanted height is the item
// count × 50 / 3.1; the limit is what is left of the screen below the combo.
std::optional<int> ListHeightPixels(int itemCount, bool imageCombo, int screenHeightPx,
                                    int comboHeightPx, int comboTopPx, int windowTopPx,
                                    int extraTopPx);

// Fits the list height of a combo that is dropping down. The combo's top is taken in the
// window's coordinates; `extraTopPx` adds to it where a caller knows better.
void FitListHeight(QWidget* window, QComboBox* combo, bool imageCombo, int extraTopPx = 0);

} // namespace wid
