// The component list of the window: the rows of the selected execution's records, the
// execution tabs and the view switch.

#include "ui/specification/frmSpec.h"

#include "cad/clsOccu.h"
#include "core/Context.h"
#include "core/Executions.h"
#include "core/Messages.h"
#include "platform/system/SettingsStore.h"
#include "platform/widgets/ImageList.h"
#include "platform/widgets/ListView.h"
#include "platform/widgets/PictureBox.h"
#include "platform/widgets/RedrawFreeze.h"
#include "platform/widgets/StatusPanel.h"
#include "platform/widgets/TabStrip.h"
#include "ui/specification/SpecListRules.h"

#include <QAction>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QTimer>
#include <exception>
#include <future>
#include <vector>

using velto::ctx;

namespace {

// The executions table's row of the selected tab (tabs count from 1), 0 when none is.
int specSelectedExecution(const wid::TabStrip* tabs)
{
    const int tab = tabs->selectedIndex();
    const int count = velto::TheExecutions().count();
    return tab >= 1 && tab <= count ? tab - 1 : 0;
}

} // namespace

void frmSpec::OccuKeyFromText(const QString& text, QString& key)
{
    velto::SpecOccuKey(text, key);
}

velto::SpecListFillInputs frmSpec::listFillInputs(const QString& sNaimForSel) const
{
    const velto::ExecutionsTable& executions = velto::TheExecutions();
    velto::SpecListFillInputs in;
    in.execution = executions.count() > 0
                       ? executions.at(velto::ExecNumber, specSelectedExecution(tsVars))
                       : QString();
    in.chosenText = sNaimForSel;
    in.projectFolder = mDirPj;
    in.wiringFilter = mbWiringFilter;
    in.detailed = mbViewOccuDeta;
    in.itemWidth = lvOccu->columnHeaderCount() >= 10 ? lvOccu->columnWidthTwips(2) : 0;
    return in;
}

void frmSpec::FillingOccu(const QString& sNaimForSel, std::int32_t nTopIndex,
                          std::future<velto::SpecListFill>* made)
{
    if (mbLoad || mbEditData) return;
    if (sNaimForSel.isEmpty() && (mListRowsKept || (mRowsStandAsFilled && mRowsStandAsFilled())) &&
        FillingKeptOccu(nTopIndex))
        return;
    try {
        // The list draws again on every way out of the fill.
        wid::RedrawFreeze freeze(lvOccu);
        QString tabPicture = QStringLiteral("headsbor");
        const bool columns = lvOccu->columnHeaderCount() >= 10;
        if (columns) lvOccu->setColumnWidthTwips(1, 600);
        lvOccu->clearItems();
        auto& records = ctx().OccuArray;
        if (records.size() <= 1) return;

        // The rows, made beside the grids' painting when the caller had them made from the
        // same inputs; else made here.
        const velto::SpecListFillInputs inputs = listFillInputs(sNaimForSel);
        velto::SpecListFill fill;
        const bool wasMade = made && made->valid();
        if (wasMade) fill = made->get();
        if (!wasMade || !(fill.inputs == inputs)) fill = velto::SpecListFillOf(records, inputs);
        std::int32_t n = 0;
        for (size_t i = 1; i < records.size(); ++i)
            if (clsOccu& o = *records[i]; SameOrEqualText(o.VarNumb, inputs.execution))
                o.OccuNumber = ++n;
        if (fill.wiring) {
            tabPicture = QStringLiteral("headsborwire");
            if (columns) lvOccu->setColumnWidthTwips(1, 700);
        }
        std::vector<velto::SpecListRow>& rows = fill.rows;

        // The rows enter the list at once with their texts, pictures, tags, types, ticks and
        // records.
        QList<wid::ListView::NewRow> added;
        added.reserve(qsizetype(rows.size()));
        for (velto::SpecListRow& row : rows) {
            wid::ListView::NewRow r{
                std::move(row.text), std::move(row.iconKey), {}, std::move(row.tag)};
            if (columns) r.subItems = std::move(row.columns);
            r.bold = row.bold;
            r.checked = row.checked;
            r.toolTipNumber = row.record;
            added << std::move(r);
        }
        lvOccu->appendRows(std::move(added));
        if (columns) lvOccu->setColumnWidthTwips(2, fill.itemWidth);
        ShowFilledList(rows.empty() ? 0 : fill.chosen + 1, fill.ticked, fill.total, tabPicture,
                       nTopIndex);
        if (mNoteFilledRows) NoteFilledRows();
    } catch (const std::exception& e) {
        velto::ReportFailure(QStringLiteral("FillingOccu"), e);
    }
}

void frmSpec::ShowFilledList(int chosen, int ticked, int total, const QString& tabPicture,
                             std::int32_t nTopIndex)
{
    // The chosen row selected, shown in the editor, and the list scrolled to have it at the top
    // as far as the rows reach (a scroll to the top row sets the position whatever it was: no
    // scroll to the last row first, which would have the list drawn whole again).
    if (chosen >= 1) {
        wid::ListItem* item = lvOccu->item(chosen);
        lvOccu->setSelectedItem(item);
        lvOccu_ItemClick(item);
        lvOccu->scrollToItem(item, QAbstractItemView::PositionAtTop);
    }
    wid::StatusPanel* rec = sbOccu->panel(QStringLiteral("rec"));
    rec->setPicture(ilOccu->picture(QStringLiteral("rec")));
    rec->setText(QStringLiteral("%1 / %2").arg(ticked).arg(total));
    if (tsVars->selectedIndex() >= 1) tsVars->setPictureKey(tsVars->selectedIndex(), tabPicture);
    if (nTopIndex >= 1 && nTopIndex <= lvOccu->itemCount())
        lvOccu->ensureVisible(lvOccu->item(nTopIndex));
}

void frmSpec::RefreshCheckedItems(std::int32_t& count)
{
    count = 0;
    const auto& records = ctx().OccuArray;
    for (int i = 1; i <= lvOccu->itemCount(); ++i) {
        wid::ListItem* item = lvOccu->item(i);
        if (item->checked()) ++count;
        const int record = item->toolTipText().toInt();
        if (record >= 1 && record < int(records.size()) && lvOccu->columnHeaderCount() >= 2)
            item->setSubItem(1, records[size_t(record)]->POZI);
    }
}

void frmSpec::tsVars_Click()
{
    // The wiring choice refilled for the selected tab's execution, unless the reading or the
    // write-back is following its execution on the tabs (its timer runs); a load refills the
    // choice once its reading is done.
    if (!Timer2->isActive()) FillingDocsForWiring(false);
    // With several executions, the assembly header shows the selected tab's assembly.
    const int tabs = tsVars->tabItemCount();
    if (tabs == 1) return;
    const velto::ExecutionsTable& executions = velto::TheExecutions();
    const int selected = tsVars->selectedIndex();
    if (selected >= 1 && selected <= executions.count()) {
        mAsseFile = executions.at(velto::ExecAssemblyPath, selected - 1);
        mAsseMass = executions.at(velto::ExecMass, selected - 1) + QStringLiteral(" кг");
        ViewThumbnail(mAsseFile, picTopSbor);
        lblAsseMass->setText(mAsseMass);
        const qsizetype slash = std::max(mAsseFile.lastIndexOf(QLatin1Char('\\')),
                                         mAsseFile.lastIndexOf(QLatin1Char('/')));
        txtTopSbor->setText(mAsseFile.mid(slash + 1));
    }
    // The selected tab's picture live, keeping its wiring mark; the others' greyed.
    for (int t = 1; t <= tabs; ++t) {
        const QString picture = tsVars->pictureKey(t);
        if (t == selected)
            tsVars->setPictureKey(t, picture.contains(QStringLiteral("wire"))
                                         ? QStringLiteral("headsborwire")
                                         : QStringLiteral("headsbor"));
        else if (!picture.contains(QStringLiteral("dis")))
            tsVars->setPictureKey(t, picture + QStringLiteral("dis"));
    }
    // The wiring document of the execution, kept in its tab's tag as "<entry>  <document>",
    // chosen again, which refills the list; the list refilled as it is when the entry is the one
    // shown. Not while the reading or the write-back selects the tab: the list is filled after.
    if (mbTabSelect || selected < 1) return;
    const QString tag = tsVars->tag(selected);
    const qsizetype blanks = tag.indexOf(QStringLiteral("  "));
    const int entry = blanks > 0 ? tag.left(blanks).toInt() : 0;
    if (cboForWiring->currentIndex() == entry || entry >= cboForWiring->count()) {
        FillingOccu(QString(), 0);
    } else {
        cboForWiring->setCurrentIndex(entry);
        cboForWiring_Click();
    }
}

void frmSpec::optViewOccu_Click(int index)
{
    if (index != 0 && index != 1) return;
    QAction* entry = index == 0 ? mnuViewOccuCond : mnuViewOccuDeta;
    if (!entry->isChecked()) {
        if (index == 0)
            mnuViewOccuCond_Click();
        else
            mnuViewOccuDeta_Click();
    }
    storeSetting(QStringLiteral("ViewOccureces"),
                 index == 1 ? QStringLiteral("1") : QStringLiteral("0"));
}
