#pragma once

// What the forming of the A3 lists and the A4 documents shares: a document of 36-row pages, the
// first at the top of the sheet, each following one at the selection the page before it left,
// and the print setup that puts one page on each sheet of paper.

#include "sheets/GorvixLayoutSupport.h"
#include "sheets/PageBlock.h"
#include "sheets/PageRows.h"

#include <QString>
#include <memory>

namespace gorvix_layout {

// The page block that begins at the selection: 36 whole rows (from row 37 when no application
// holds the sheet).
inline wb::Range pageBlockAtSelection(const std::shared_ptr<wb::Worksheet>& sheet,
                                      wb::Application* app)
{
    const int r = app ? app->Selection().Row() : 37;
    return wb::Range(sheet, wb::Area{r, 1, r + 35, wb::MaxCols});
}

// Moves the selection to the block's last row, where the next page begins.
inline void selectNextPageAnchor(const wb::Range& block)
{
    wb::Range anchor = gorvix_page::at(block, "A36");
    anchor.Activate();
    anchor.Select();
}

// The print setup of a document of 36-row pages: the shared setup, the frame 20 mm from the
// paper's left edge and 5 mm from its top, and a page break after each page (the one break
// dragged off for a single page).
inline void pagedPrintSetup(wb::Worksheet& ws, const QString& printArea, int orientation,
                            int paperSize, int pages)
{
    formedPageSetup(ws, printArea, orientation, paperSize, FramePlace{});
    if (pages == 1)
        tryStep([&] { ws.dragOffHPageBreak(1); });
    else
        for (int i = 1; i <= pages; ++i)
            tryStep([&] { ws.setHPageBreakLocation(i, 38 + 35 * (i - 1)); });
}

} // namespace gorvix_layout
