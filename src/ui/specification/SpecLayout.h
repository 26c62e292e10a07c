#pragma once

// The layout of the specification window as plain functions over twips rectangles: the
// resize of the window, the placement of the panels for a splitter position and the limits of
// a splitter drag. The window copies its controls' rectangles into SpecPanels, runs one of
// these and copies the result back; tests call them directly.
//
// Every length is in twips, in single precision. The controls of the panels lie inside the
// frame fraOccu and are relative to it; the frame and the Stop button are relative to the
// window's client area.

#include "platform/widgets/ControlTable.h"
#include "specification/LimitMarkers.h" // TwipsRect

#include <vector>

namespace velto::speclayout {

// The smallest outer size of the window.
inline constexpr float kMinWindowWidth = 13575;
inline constexpr float kMinWindowHeight = 9000;
// The designed width of the component frame, and of the component list: the narrowest the list
// becomes to make room for the shown grid.
inline constexpr float kFrameDesignWidth = 15795;
inline constexpr float kListDesignWidth = 5535;

// The window's controls as designed, in the order they are made (a later one lies above an
// earlier one): the toolbar, the frame and the status bar in the client area, the Stop button on
// the status bar, the record editor, previews, list, tabs and grids in the frame.
const std::vector<wid::ControlRow>& SpecControlTable();

// The rectangles the layout moves, and which grid is shown.
struct SpecPanels {
    TwipsRect fraOccu; // in the window's client area
    TwipsRect lblOccu;
    TwipsRect lblSpec;
    TwipsRect cmdMove0;
    TwipsRect cmdMove1;
    TwipsRect tsVars;
    TwipsRect picSp;
    TwipsRect lvOccu;
    TwipsRect picSplitter;
    TwipsRect fgSpec0; // form A
    TwipsRect fgSpec1; // form B
    TwipsRect cmdStop; // in the window's client area
    bool fgSpec0Visible = true;
    bool fgSpec1Visible = false;
};

// The designed geometry of the window's panels, as the control table gives it.
SpecPanels DesignPanels();

// Widens or heightens an outer window size that is below the minimum; true when it changed.
bool ApplyMinimumSize(float& width, float& height);

// What a resize needs of the window besides its panels.
struct ResizeInput {
    float clientWidth = 0;  // the client area the frame fills
    float clientHeight = 0; // from the top of the client area to its bottom
    float sbOccuHeight = 0; // the status bar at the bottom
    bool maximised = false;
    bool editData = false; // database-editing mode: the right panel is not laid out
};

// Lays the panels out for a new client size; the list keeps its share of the frame's width.
// In database-editing mode the list's first column is to be as wide as the list: the width is
// given back in firstColumnWidth (else it is left alone). False when a width or height would
// become negative; the layout stops there with what was done so far.
bool Resize(SpecPanels& p, const ResizeInput& in, float* firstColumnWidth = nullptr);

// Places the list, its move buttons and tab strip, the splitter, both grids and the grid's
// label and header strip for a splitter at `position`. The grids keep their widths. False,
// with the steps before kept, when a width would become negative.
bool ControlsSize(SpecPanels& p, float position);

// After the grids' layout: the shown grid is to end inside the frame. When it would reach
// beyond the frame's right edge from a splitter at `position`, the splitter moves left until
// it fits, but the list keeps at least `minimumList`; a grid (either) still wider than the room
// right of the splitter is narrowed to it. The panels are then placed for the position, which
// is returned.
float FitGridsToFrame(SpecPanels& p, float position, float minimumList);

// The splitter's left edge while it is dragged, for the pointer at x in the splitter's own
// coordinates: bounded by the shown grid on the left and by the grid label on the right, and
// never left of the end of the first execution tab (firstTabWidth), which wins over the rest.
float SplitterDragPosition(const SpecPanels& p, float x, float firstTabWidth);

} // namespace velto::speclayout
