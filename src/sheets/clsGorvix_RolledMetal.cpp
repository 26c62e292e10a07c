// Rolled-metal names: a material name that takes two consecutive rows, each citing a
// standard ("ГОСТ"), reads as one two-line entry without the grid line between its rows.

#include "sheets/GorvixLayoutSupport.h"
#include "sheets/clsGorvix.h"

#include "core/SpecFormColumns.h"

using namespace gorvix_layout;
namespace xl = wb::xl;

void clsGorvix::FormingRolledMetal(Sheet& oWorksheet)
{
    wb::Worksheet& ws = need(oWorksheet);
    wb::Range all = ws.Cells();
    // the item column of the specification, found by its caption
    const QString itemCaption =
        velto::SpecFormColumnAt(velto::kSpecFormAColumns, velto::SpecColItem).caption.toString();
    const wb::Range item = all.Find(itemCaption, {}, xl::Values, xl::Whole);
    if (item.isNothing()) return;
    const int c = item.Column();
    wb::Range current = all.Find(QStringLiteral("ГОСТ"), {}, xl::Values, xl::Part);
    if (current.isNothing()) return;
    const QString first = current.Address();
    for (;;) {
        const int r1 = current.Row();
        const wb::Range next = all.FindNext(current);
        if (next.isNothing() || next.Address() == first) return;
        if (next.Row() == r1 + 1 && ws.Cells(r1, c).Text().isEmpty() &&
            ws.Cells(r1 + 1, c).Text().isEmpty())
            ws.range(current.MergeArea(), next.MergeArea())
                .Borders(xl::InsideHorizontal)
                .setLineStyle(xl::None);
        current = next;
    }
}
