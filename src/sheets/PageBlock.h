#pragma once

// A page block of a formed document: whole worksheet rows handed to a frame procedure, whose
// cells are addressed from the block's first row with the worksheet's own column letters.
// Rows inserted inside a block do not make it grow, so every address is taken from its first
// row.

#include "platform/workbook/Workbook.h"
#include "sheets/GorvixLayoutSupport.h"
#include "sheets/PageRows.h"

#include <QString>

namespace gorvix_page {

// "C32:L33" of the block: rows 32 to 33 counted from the block's first row.
inline wb::Range at(const wb::Range& block, wb::Area a)
{
    const int d = block.Row() - 1;
    if (!a.entireCols()) {
        a.r1 += d;
        a.r2 += d;
    }
    return wb::Range(block.sheetPtr(), a);
}

inline wb::Range at(const wb::Range& block, const QString& address)
{
    return at(block, wb::parseAddress(address));
}

inline wb::Range at(const wb::Range& block, const char* address)
{
    return at(block, QString::fromLatin1(address));
}

// Whole rows first to last of the block.
inline wb::Range rows(const wb::Range& block, int first, int last)
{
    return block.Parent()->Rows(block.Row() + first - 1, block.Row() + last - 1);
}

// Gives rows first to last of the block the heights of its page's plan, each row numbered as
// the plan numbers it (a first page's block begins at the sheet's row 1).
inline void setPlannedRowHeights(const wb::Range& block, const gorvix_layout::PageRowPlan& plan,
                                 int first, int last)
{
    for (int r = first; r <= last; ++r)
        rows(block, r, r).setRowHeight(plan.points(r));
}

// Inserts the five bottom rows of a following page's frame (rows 32 to 36 of the block) and
// gives them the frame's plain text: centred, unwrapped, no fill, the document font; the last
// is the footer line under the frame, in the margin under it, in the footer's lettering.
inline wb::Range insertFrameBottom(const wb::Range& block, const QString& fontName, bool italic,
                                   double fontSize)
{
    rows(block, 32, 36).Insert();
    wb::Range bottom = rows(block, 32, 36);
    bottom.setRowHeight(15);
    bottom.setHorizontalAlignment(wb::xl::Center);
    bottom.setVerticalAlignment(wb::xl::Center);
    bottom.setWrapText(false);
    bottom.Interior().setColorIndex(wb::xl::None);
    bottom.setNumberFormat(QStringLiteral("General"));
    bottom.setShrinkToFit(false);
    bottom.Font().setBold(false);
    bottom.Font().setColor(0);
    bottom.Font().setItalic(italic);
    bottom.Font().setName(fontName);
    bottom.Font().setSize(fontSize);
    bottom.Font().setUnderline(wb::xl::None);
    rows(block, 36, 36).setRowHeight(gorvix_layout::kFooterRowHeight);
    rows(block, 36, 36).Font().setSize(gorvix_layout::kFooterLettering.of(fontName));
    return bottom;
}

} // namespace gorvix_page
