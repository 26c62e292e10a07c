#pragma once

#include "platform/widgets/ControlTable.h"

#include <vector>

namespace velto::options {

// The settings dialog's client area in twips (the window is 6400 by 8300 twips with its frame).
inline constexpr int kOptionsWidth = 6400;
inline constexpr int kOptionsHeight = 8300;
inline constexpr int kOptionsClientWidth = 6280;
inline constexpr int kOptionsClientHeight = 7860;

// The controls of the settings dialog: the tab strip "tsOptions", the eight page frames
// "fraOptions(0)" to "(7)" with their controls, and the three buttons below them.
std::vector<wid::ControlRow> OptionsLayout();
// The number of check boxes of the array "chkBox" the layout makes, numbered from 0.
int BoxCount();

// A label whose access key leads into a control: the label's control name and the control.
struct OptionsBuddy {
    QString label;
    QString control;
    int index;
};
const std::vector<OptionsBuddy>& OptionsBuddies();

// The twips rectangle of the tab strip with the frame around the pages, which the dialog draws
// itself under the strip.
struct OptionsPlace {
    int left, top, width, height;
};
inline constexpr OptionsPlace kTabStripPlace{120, 120, 6040, 7110};

} // namespace velto::options
