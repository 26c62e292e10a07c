#pragma once

// What the forming of the A3 lists and the A4 documents shares: a document of 36-row pages, the
// first at the top of the sheet, each following one at the selection the page before it left,
// and the print setup that puts one page on each sheet of paper.

#include "sheets/FormingSettings.h"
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

// The margin columns A:B of an A4 page's binding strip: its captions and fields turned, in the
// document's font, white where the account fields are not shown.
inline void formatA4Margin(wb::Range margin, const FormingSettings& settings)
{
    margin.Font().setColor(settings.accountFields ? 0 : 16777215);
    margin.Font().setSize(kFrameRowLettering.of(settings.font));
    margin.Font().setName(settings.font);
    margin.setNumberFormat(QStringLiteral("General"));
    margin.setOrientation(90);
    margin.setHorizontalAlignment(wb::xl::Center);
    margin.setVerticalAlignment(wb::xl::Center);
}

// The A4 sheets of an A3 document (its change-registration sheet, its title page) print on A4
// paper: they stand on a worksheet of their own after the document's, named as the document's
// sheet with « А4» after it, cut to the 31 characters of a sheet's name.
inline QString a4SheetsName(const QString& documentSheet)
{
    const QString tail = QStringLiteral(" А4");
    return documentSheet.left(31 - int(tail.size())) + tail;
}

// The worksheet of that name in the document sheet's workbook when it holds the A4 sheets of a
// document (the footer «Формат А4» of a following page under its first frame), else nullptr:
// a sheet of the name that holds anything else is the user's.
inline wb::Worksheet* a4SheetsOf(const wb::Worksheet& document)
{
    wb::Workbook* book = document.Parent();
    wb::Worksheet* sheet = book ? book->sheet(a4SheetsName(document.Name())) : nullptr;
    if (!sheet || sheet == &document) return nullptr;
    for (int c = 1; c <= 40; ++c) {
        const QString t = sheet->textAt(36, c);
        if (t == u"Формат А4" || t == u"Size A4") return sheet;
    }
    return nullptr;
}

} // namespace gorvix_layout
