// The right button on the component list: the row under the pointer, shown in the editor, and
// the menu for it with the entries its kind of row offers.

#include "ui/specification/frmSpec.h"

#include "cad/clsOccu.h"
#include "core/Context.h"
#include "platform/widgets/ListView.h"
#include "ui/specification/SpecSectionControls.h"

#include <QAction>
#include <QCursor>
#include <QMenu>

using velto::ctx;

void frmSpec::MenuKoliVisible(wid::ListItem* item)
{
    if (!item) return;
    const auto& records = ctx().OccuArray;
    const int record = item->toolTipText().toInt();
    const clsOccu* o =
        record >= 1 && record < int(records.size()) ? records[size_t(record)].get() : nullptr;
    const velto::SpecRowMenuEntries e =
        velto::SpecRowMenuEntriesOf(item->iconKey(), o && o->ThisLeaderNote, o && o->ThisVirtComp);
    mnuOccuApplyCur->setVisible(e.applyCur);
    mnuOccuFileToNaim->setVisible(e.fileToNaim);
    mnuOccuAttrToNaim->setVisible(e.attrToNaim);
    mnuOccuSepa6->setVisible(e.separator);
    mnuOccuChangeKoli->setVisible(e.changeQuantity);
}

void frmSpec::lvOccu_MouseDown(Qt::MouseButton button, float x, float y)
{
    (void)x;
    if (button != Qt::RightButton || !lvOccu->selectedItem()) return;
    const double twipsPerPixel = 15;
    const double rowHeight =
        double(lvOccu->visualItemRect(lvOccu->item(1)).height()) * twipsPerPixel;
    const int row = velto::SpecRowUnderPress(lvOccu->topIndex(), y, twipsPerPixel, rowHeight,
                                             lvOccu->itemCount());
    if (row < 1) return;
    wid::ListItem* item = lvOccu->item(row);
    lvOccu->setSelectedItem(item);
    lvOccu_ItemClick(item);
    if (mbEditData) {
        mnuData->popup(QCursor::pos());
        return;
    }
    MenuKoliVisible(lvOccu->selectedItem());
    mnuOccu->popup(QCursor::pos());
}
