// What shapes the record array beyond the assembly's reading: a virtual component added to the
// assembly from the window, a name group moved by hand within its section while automatic
// sorting is off, and the switch of automatic sorting. The decisions are the plain functions
// of SpecCommandRules.h.

#include "ui/specification/frmSpec.h"

#include "cad/clsOccu.h"
#include "cad/clsVelto.h"
#include "core/Context.h"
#include "core/Executions.h"
#include "core/Messages.h"
#include "core/Settings.h"
#include "platform/runtime/Error.h"
#include "platform/system/SettingsStore.h"
#include "platform/widgets/ListView.h"
#include "platform/widgets/MessageService.h"
#include "platform/widgets/TabStrip.h"
#include "platform/widgets/Toolbar.h"
#include "platform/widgets/WaitCursor.h"
#include "ui/specification/SpecCommandRules.h"
#include "ui/specification/SpecListRules.h"
#include "ui/specification/SpecWidgets.h"
#include "ui/specification/SpecWindowRules.h"

#include <QAction>
#include <QCoreApplication>
#include <QLineEdit>
#include <QPushButton>
#include <optional>

using velto::ctx;

namespace {

// The executions table's entry of the selected tab (tabs count from 1), 0 when none is.
int orderSelectedExecution(const wid::TabStrip* tabs)
{
    const int tab = tabs->selectedIndex();
    return tab >= 1 && tab <= velto::TheExecutions().count() ? tab - 1 : 0;
}

} // namespace

// ---- Virtual components ---------------------------------------------------------------------

QString frmSpec::NextIdentifierVC(const QString& sVarNumb)
{
    return velto::SpecNextVirtualIdentifier(ctx().OccuArray, sVarNumb);
}

void frmSpec::mnuAsseAddVirt_Click()
{
    try {
        if (mbEditData || lvOccu->itemCount() == 0) return;
        velto::Context& c = ctx();
        std::optional<wid::WaitCursor> wait(std::in_place);
        QCoreApplication::processEvents();
        // The identifier, the assembly and the record all belong to the selected execution.
        const velto::ExecutionsTable& table = velto::TheExecutions();
        const int e = orderSelectedExecution(tsVars);
        const QString number = table.at(velto::ExecNumber, e);
        const QString identifier = NextIdentifierVC(number);
        QString name = QStringLiteral("—Виртуальный компонент ") + identifier;
        const bool added =
            c.Velto && c.Velto->AddVirtualComponent(table.at(velto::ExecAssemblyPath, e), name);
        if (!added) {
            wait.reset();
            velto::AppMsgBox(QStringLiteral("Виртуальный компонент не добавлен"),
                             wid::mb::Exclamation);
            return;
        }
        auto record = std::make_shared<clsOccu>(*c.settings);
        velto::SpecFillVirtualRecord(*record, name, identifier, int(c.OccuArray.size()),
                                     table.at(velto::ExecProjIndex, e), number,
                                     table.at(velto::ExecLiteras, e));
        c.OccuArray.push_back(record);
        markSpecChanged();
        // Only the list shows it: excluded and of no section, it is in no grid yet.
        QString key;
        FillingOccu(velto::SpecOccuKey(name, key), 0);
        if (wid::ListItem* item = lvOccu->selectedItem()) lvOccu->scrollToItem(item);
        lvOccu->setFocus();
    } catch (const std::exception& e) {
        velto::ReportFailure(QStringLiteral("mnuAsseAddVirt_Click"), e);
    }
}

// ---- Manual order ---------------------------------------------------------------------------

void frmSpec::cmdMove_Click(int index)
{
    if ((index != 0 && index != 1) || mbEditData || ctx().settings->Autosorting) return;
    try {
        wid::ListItem* item = lvOccu->selectedItem();
        if (lvOccu->itemCount() == 0 || !item) return;
        bool ok = false;
        const int record = item->toolTipText().toInt(&ok);
        auto& records = ctx().OccuArray;
        if (!ok || record < 1 || record >= int(records.size()))
            throw rt::Error(QStringLiteral("Нет записи ") + item->toolTipText());
        const int target = velto::SpecMoveNameGroup(records, record, index == 1);
        if (target == 0) return;
        markSpecChanged();
        QString key;
        bool sort = true, move = true, fill = true;
        QString select = velto::SpecOccuKey(records[size_t(target)]->LineNew, key);
        std::int32_t top = 0;
        FillingSpecAndOccu(sort, select, move, fill, top);
    } catch (const std::exception& e) {
        velto::ReportFailure(QStringLiteral("cmdMove_Click"), e);
    }
}

// ---- Automatic sorting ----------------------------------------------------------------------

void frmSpec::AutoSortChange(bool& bButtonClick)
{
    velto::Context& c = ctx();
    velto::Settings& s = *c.settings;
    // The toolbar button turns over as a check button does.
    if (bButtonClick) s.Autosorting = tbOccu->value(QStringLiteral("autosort")) == 0;
    // The setting stored, and the menu entry, the button and the indicator show it.
    c.settingsStore->write(c.ExeName, QStringLiteral("Settings"), QStringLiteral("Autosorting"),
                           s.Autosorting ? QStringLiteral("1") : QStringLiteral("0"));
    mnuAsseAutoSort->setChecked(s.Autosorting);
    tbOccu->setValue(QStringLiteral("autosort"), s.Autosorting ? 1 : 0);
    const velto::specification::Indicator sort =
        velto::specification::AutoSortIndicator(s.Autosorting);
    txtAutoSort->setText(sort.text);
    velto::SetForeColour(txtAutoSort, velto::ColourOfBgr(sort.colour));
    // Moving by hand only while auto-sort is off, outside database mode.
    const bool move = !s.Autosorting && !mbEditData;
    cmdMove[0]->setEnabled(move);
    cmdMove[1]->setEnabled(move);
    mnuOccuUp->setEnabled(move);
    mnuOccuDown->setEnabled(move);
    // Switched on from the toolbar, the records are sorted at once.
    wid::ListItem* item = lvOccu->selectedItem();
    if (mbEditData || mbLoad || lvOccu->itemCount() == 0 || !item || !bButtonClick ||
        !s.Autosorting)
        return;
    bool bSort = true, bMove = false, bFillOccu = true;
    QString select = item->subItem(2);
    std::int32_t top = 0;
    FillingSpecAndOccu(bSort, select, bMove, bFillOccu, top);
}
