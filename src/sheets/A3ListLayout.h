#pragma once

#include "sheets/DocumentState.h"

#include <vector>

// How the edit columns of an A3 list widen into the columns of the formed page grid: the
// millimetres of the list's table columns, one an edit column (the row number first), from the
// frame's left line over the A3 frame's 395 mm, and whether column C of a content row takes the
// row's number (aligned to the bottom or not). The forming widens each edit column into the run
// of grid columns between its lines (PageForms.h: a3TableRuns).
struct A3ListLayout {
    DocumentState kind; // the edit state of the list
    std::vector<double> mm;
    bool numbered;
    bool numberAtBottom;
};

// The layout of an edit state, or nullptr for a state that is no A3 list.
const A3ListLayout* A3ListLayoutOf(DocumentState kind);
