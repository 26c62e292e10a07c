#pragma once

#include "sheets/DocumentState.h"

#include <QStringList>

// How the edit columns of an A3 list widen into the 46 columns A to AT of the formed page
// grid: the whole columns inserted (in this order, each shifting the later ones at once),
// the header cells of rows 1-2 merged, the column runs merged in every content row, and
// whether column C of a content row takes the row's number (aligned to the bottom or not).
struct A3ListLayout {
    DocumentState kind; // the edit state of the list
    QStringList inserts;
    QStringList headerMerges;
    QStringList rowRuns;
    bool numbered;
    bool numberAtBottom;
};

// The layout of an edit state, or nullptr for a state that is no A3 list.
const A3ListLayout* A3ListLayoutOf(DocumentState kind);
