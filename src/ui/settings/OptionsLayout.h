#pragma once

#include "platform/widgets/ControlTable.h"

#include <vector>

namespace velto::options {

// The settings dialog's client area in twips (the window is 6400 by 8300 twips with its frame).
inline constexpr int kOptionsWidth = 6400;
inline constexpr int kOptionsHeight = 8300;
inline constexpr int kOptionsClientWidth = 6280;
inline constexpr int kOptionsClientHeight = 7860;

// The controls of the settings dialog: the eight page frames "fraOptions(0)" to "(7)" with
// their controls, and the three buttons below them. The tab strip, the list of standards and
// the approval-note box are made by the dialog itself, placed by OptionsExtraPlaces.
std::vector<wid::ControlRow> OptionsLayout();

// The twips rectangles of the controls the dialog makes itself: tab strip, "lstStan" and
// "txtPageApprNote" (the latter two in their frames).
struct OptionsPlace {
    int left, top, width, height;
};
inline constexpr OptionsPlace kTabStripPlace{120, 120, 6040, 7110};
inline constexpr OptionsPlace kStanListPlace{120, 375, 2880, 405};
inline constexpr OptionsPlace kApprNotePlace{4260, 360, 1215, 510};

} // namespace velto::options
