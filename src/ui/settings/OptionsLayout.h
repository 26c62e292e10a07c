#pragma once

#include "platform/widgets/ControlTable.h"

#include <vector>

namespace velto::options {

// The settings dialog's client area in twips (the window is 7200 by 9665 twips with its frame):
// wider and higher than the classic dialog's 6400 by 8300, so that the pages' frames, whose
// captions take more room here, hold their controls clear of one another.
inline constexpr int kOptionsWidth = 7200;
inline constexpr int kOptionsHeight = 9665;
inline constexpr int kOptionsClientWidth = 7080;
inline constexpr int kOptionsClientHeight = 9225;
// Where the three buttons stand, under the tab strip's frame.
inline constexpr int kButtonsTop = 8715;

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
inline constexpr OptionsPlace kTabStripPlace{120, 120, 6840, 8475};

} // namespace velto::options
