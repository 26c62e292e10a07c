#pragma once

// The views of the title-block editor's window as plain values: the title frame's height,
// the extra-fields button and the menu's check mark by view, and the window's height.

#include <QString>

namespace velto {

struct TitleViewLook {
    bool known = false;  // views 1, 2 and 3; any other changes none of the values below
    int titleHeight = 0; // of the title frame, twips
    QString caption;     // of the extra-fields button
    QString toolTip;
    bool fieldsChecked = false; // the menu item of the extra fields
};
TitleViewLook TitleViewLookOf(int view);

// The window's height in twips: the status bar, the command frame's top and 1.8 times the
// command frame's height, rounded to whole twips.
int TitleWindowHeight(int statusBarHeight, int commandFrameTop, int commandFrameHeight);

} // namespace velto
