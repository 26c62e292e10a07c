// The busy state of the window and the output of the specification: the controls switched
// off while a long run works, the Stop button and its pointer, the write-back into the CAD
// documents with the workbook after it, and the items made from the drawing's leader notes.

#include "ui/specification/frmSpec.h"

#include "cad/clsOccu.h"
#include "cad/clsVelto.h"
#include "core/Context.h"
#include "core/ExecOptions.h"
#include "core/Executions.h"
#include "core/Forms.h"
#include "core/Messages.h"
#include "core/Settings.h"
#include "platform/widgets/ImageCombo.h"
#include "platform/widgets/ImageList.h"
#include "platform/widgets/ListView.h"
#include "platform/widgets/MenuBarLook.h"
#include "platform/widgets/MessageService.h"
#include "platform/widgets/StatusPanel.h"
#include "platform/widgets/TabStrip.h"
#include "platform/widgets/Toolbar.h"
#include "specification/SpecWorkbookOutput.h"
#include "ui/specification/LimitMarkerBars.h"
#include "ui/specification/SpecListRules.h"
#include "ui/specification/SpecOutputPlan.h"

#include <QAction>
#include <QApplication>
#include <QComboBox>
#include <QCoreApplication>
#include <QLineEdit>
#include <QMenu>
#include <QMenuBar>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QScopeGuard>
#include <QScopedValueRollback>
#include <array>
#include <vector>

using velto::ctx;

namespace {

void outputSetBaseColour(QWidget* w, QPalette::ColorRole role)
{
    QPalette p = w->palette();
    p.setColor(QPalette::Base, QApplication::palette().color(role));
    w->setPalette(p);
}

void outputSetTextColour(QWidget* w, const QColor& c)
{
    QPalette p = w->palette();
    p.setColor(QPalette::Text, c);
    w->setPalette(p);
}

// What the list's rows show of a record, and the record itself: the output keeps the rows
// when the CAD work changed none of it.
struct ListShownRecord {
    const clsOccu* record = nullptr;
    bool substitute = false, blank = false;
    std::array<QString, 15> texts;
    bool operator==(const ListShownRecord&) const = default;
};

std::vector<ListShownRecord> listShownRecords()
{
    const auto& records = ctx().OccuArray;
    std::vector<ListShownRecord> shown(records.size() > 1 ? records.size() - 1 : 0);
    for (size_t i = 1; i < records.size(); ++i) {
        const clsOccu* o = records[i].get();
        ListShownRecord& r = shown[i - 1];
        r.record = o;
        if (!o) continue;
        r.substitute = o->ThisSubstitute;
        r.blank = o->ThisZagot;
        r.texts = {o->VarNumb,    o->Sect(),    o->FileName,   o->FullFileName,   o->ObozForWiring,
                   o->LineNew,    o->POZI,      o->PoziAsPrev, o->InstanceName(), o->Pieces,
                   o->Quantity(), o->Density(), o->Lenght(),   o->Area(),         o->Volume()};
    }
    return shown;
}

// The execution number of a tab (tabs count from 1), as the list takes its rows by.
QString listExecutionNumber(int tab)
{
    const velto::ExecutionsTable& executions = velto::TheExecutions();
    const int row = tab >= 1 && tab <= executions.count() ? tab - 1 : 0;
    return executions.count() > 0 ? executions.at(velto::ExecNumber, row) : QString();
}

// Whether a record of that execution has a row without a name: a fill chooses the first such
// row, not the first row.
bool listHasNamelessRow(const QString& number)
{
    // The key is made only where it can be empty: a text that begins with a letter of the
    // name keeps it (the marks, the document kind, the bracket part and the instance tail are
    // taken from its start or its end).
    const auto mayBeNameless = [](const QString& text) {
        if (text.isEmpty()) return true;
        const QChar first = text.front();
        return first.isSpace() || first == QChar(0x2014) || first == QLatin1Char(':') ||
               first == QLatin1Char('[') || first == QChar(0x0421) || first == QChar(0x0414);
    };
    const auto& records = ctx().OccuArray;
    QString key;
    for (size_t i = 1; i < records.size(); ++i)
        if (records[i] && records[i]->VarNumb == number && mayBeNameless(records[i]->LineNew) &&
            velto::SpecOccuKey(records[i]->LineNew, key).isEmpty())
            return true;
    return false;
}

} // namespace

void frmSpec::NoteFilledRows()
{
    // The rows just made stand as a fill makes them while the records show the same, under the
    // same wiring filter, and no nameless row has a fill choose it rather than the first row.
    const std::vector<ListShownRecord> shown = listShownRecords();
    const bool wiring = mbWiringFilter;
    const QString number = listExecutionNumber(tsVars->selectedIndex());
    mRowsStandAsFilled = [this, shown, wiring, number] {
        return mbWiringFilter == wiring && lvOccu->itemCount() > 0 &&
               listExecutionNumber(tsVars->selectedIndex()) == number &&
               listShownRecords() == shown && !listHasNamelessRow(number);
    };
}

bool frmSpec::FillingKeptOccu(std::int32_t nTopIndex)
{
    auto& records = ctx().OccuArray;
    if (records.size() <= 1 || lvOccu->itemCount() == 0) return false;
    // Nothing here lets events through: the list, which keeps its rows, is drawn where they
    // change (the chosen row's selection), not frozen and drawn whole again.
    // The records numbered and counted as the fill does; the columns widened by their item
    // numbers, the wiring mark on the tab.
    const QString number = listExecutionNumber(tsVars->selectedIndex());
    const bool columns = lvOccu->columnHeaderCount() >= 10;
    int ticked = 0, total = 0, itemWidth = columns ? lvOccu->columnWidthTwips(2) : 0;
    bool wiring = false;
    for (size_t i = 1; i < records.size(); ++i) {
        clsOccu& o = *records[i];
        if (o.VarNumb != number) continue;
        o.OccuNumber = ++total;
        wiring = wiring || o.ForWiring();
        if (velto::SpecListRowChecked(o, mbWiringFilter)) ++ticked;
        itemWidth = velto::SpecItemColumnWidth(itemWidth, velto::SpecListItemNumber(o));
    }
    if (columns) {
        lvOccu->setColumnWidthTwips(1, wiring ? 700 : 600);
        lvOccu->setColumnWidthTwips(2, itemWidth);
    }
    // The first row chosen, as a fill with no name to choose does; the row's click changes the
    // window where it changes it.
    const QScopedValueRollback unfrozen(mRowShownUnfrozen, true);
    ShowFilledList(1, ticked, total,
                   wiring ? QStringLiteral("headsborwire") : QStringLiteral("headsbor"), nTopIndex);
    return true;
}

void frmSpec::ControlsEnabled(bool& enable)
{
    // The menus, the execute, title-block, registrar and change-notice commands, and the
    // editor's boxes, markers, toolbar and frame follow the switch; Stop is not among them, so
    // that it acts while a run works.
    {
        // The bar measures its entries once for the seven menus, not once a menu.
        const wid::MenuBarChangesHeld held(menuBar());
        for (QMenu* m : {mnuFile, mnuView, mnuAsse, mnuOccu, mnuDocu, mnuSect, mnuSett})
            m->menuAction()->setEnabled(enable);
    }
    for (QAction* a : {mnuFileExec, mnuTitle, mnuReg, mnuEco})
        a->setEnabled(enable);
    for (QWidget* w : {static_cast<QWidget*>(txtNaim), static_cast<QWidget*>(txtHead[0]),
                       static_cast<QWidget*>(txtHead[1]), static_cast<QWidget*>(txtPrim),
                       picLimit[0], picLimit[1], static_cast<QWidget*>(imcNaim),
                       static_cast<QWidget*>(tbOccu), static_cast<QWidget*>(fraOccu)})
        if (w) w->setEnabled(enable);
    wid::StatusPanel* rec = sbOccu->panel(QStringLiteral("rec"));
    if (enable) {
        // Switched on: the wiring box the run emptied, with the list still in wiring mode, is
        // filled again with its empty entry chosen, so that the list shows which components
        // are in the specification again rather than the ties to a document no box names.
        if (mbWiringFilter && cboForWiring->count() == 0 && lvOccu->itemCount() > 0)
            FillingDocsForWiring(true);
        // The record panel takes its picture again when the run left a text in it.
        if (!rec->text().isEmpty()) rec->setPicture(ilOccu->picture(QStringLiteral("rec")));
        return;
    }
    // Switched off: the editor emptied (the section buttons, the wiring choice, the list's
    // selection, the texts), so that nothing of the record shown before the run can be applied
    // meanwhile; the status panels blanked for the run's own texts.
    ClearOptions({optSbor, optDeta, optStan, optPrch, optMate, optOthe});
    cboForWiring->clear();
    outputSetBaseColour(cboForWiring, QPalette::Button);
    if (lvOccu->itemCount() > 0) lvOccu->setSelectedItem(nullptr);
    lvOccu->setBackColor(Qt::white);
    for (QPlainTextEdit* t : {txtNaim, txtHead[0], txtHead[1], txtPrim})
        t->clear();
    for (QLineEdit* t : {txtPartNumber, txtStockNumber, txtDescription, txtFileName})
        t->clear();
    outputSetTextColour(txtPartNumber, QApplication::palette().color(QPalette::ButtonText));
    rec->clearPicture();
    rec->setText(QString());
    sbOccu->panel(QStringLiteral("state"))->setText(QString());
}

bool frmSpec::activeIsAssemblyOrDrawing() const
{
    const auto& c = ctx();
    if (!c.Velto) return false;
    QString ffnAsse, ffnDraw;
    long appVer = 0, sheets = 0, activeSheet = 0;
    clsVelto::Doc drawing;
    return c.Velto->IsAsseDoc(ffnAsse, appVer) ||
           c.Velto->IsDrawDoc(ffnDraw, appVer, drawing, sheets, activeSheet);
}

void frmSpec::cmdStop_MouseMove()
{
    unsetCursor();
}

// The output the execute dialog asked for: the write-back into the assembly and its drawing,
// the window brought up to date, the workbook, the record counter.
void frmSpec::Execute(std::int32_t nFirstPageNumber)
{
    ExecuteWith(*ctx().execOptions, nFirstPageNumber);
}

void frmSpec::ExecuteWith(const velto::ExecOptions& o, std::int32_t nFirstPageNumber)
{
    auto& c = ctx();
    const velto::Settings& s = *c.settings;
    // Nothing to output while the database is being edited or the list is empty.
    if (mbEditData || lvOccu->itemCount() == 0) return;
    // Without an assembly or a drawing the CAD steps have nothing to write into, so the run
    // is refused aloud rather than skipped unseen.
    if (!activeIsAssemblyOrDrawing()) {
        velto::MsgBox(QStringLiteral("Должны быть активными чертеж или сборка"),
                      wid::mb::Exclamation, c.AppTitle);
        return;
    }
    // From here to the end the window is busy; it is given back on every way out. The status
    // texts are noted first, since switching the controls off blanks them: a stop, and a run
    // without a workbook, show them again.
    wid::StatusPanel* rec = sbOccu->panel(QStringLiteral("rec"));
    const QString recText = rec->text();
    const QPixmap recPicture = rec->picture();
    const QString stateText = sbOccu->panel(QStringLiteral("state"))->text();
    const Work working(*this); // the output lets events through: a close waits for its end
    struct GiveBack {
        frmSpec* w;
        ~GiveBack()
        {
            // On every way out; at a run's end after the record counter is written, so that the
            // controls coming on show the record panel's picture beside it.
            w->cmdStop->hide();
            bool on = true;
            w->ControlsEnabled(on);
            w->mMousePointer = 0;
            w->unsetCursor();
        }
    } giveBack{this};
    bool off = false;
    ControlsEnabled(off);
    mMousePointer = 11;
    setCursor(Qt::WaitCursor);
    QCoreApplication::processEvents();

    // The table of the chosen form, copied from the grid's as it stands now, and the steps the
    // options call for; a form without a table ends the run with the status as it was.
    const std::optional<velto::SpecTextTable> table =
        velto::SpecOutputTable(s.VariantSpec, arrSpA, arrSpB);
    if (!table) {
        velto::StatusText(sbOccu, stateText);
        return;
    }
    const velto::SpecOutputPlan plan =
        velto::PlanSpecOutput(o, s.ViewCodes, s.ProjIndexName, tsVars->tabItemCount());

    // The CAD work: the write-back into the assembly and the drawing update.
    if (plan.cadWork) {
        velto::ExecutionsTable& executions = velto::TheExecutions();
        // The tab in view noted, to be selected again after the work. Stop offered for the long
        // runs; the list emptied when several executions are renamed, to be filled again by the
        // tab's switch after the work.
        const bool keepState = !mnuViewWtop->isChecked();
        const int tab = tsVars->selectedIndex();
        // What the list shows, to tell after the work whether its rows still stand.
        const std::vector<ListShownRecord> shownBefore = listShownRecords();
        const bool wiringBefore = mbWiringFilter;
        c.StopFlag = false;
        cmdStop->setVisible(plan.showStop);
        if (plan.showStop) rec->setPicture(ilOccu->picture(QStringLiteral("nothing")));
        if (plan.emptyList) lvOccu->clearItems();
        QCoreApplication::processEvents();
        // The CAD window forward, and given back on every way out. The drawing update follows
        // the write-back and is left out after a stop in it.
        QString dialogTitle, dialogHandle, layout;
        velto::ActivateCadWindow(this, keepState, dialogTitle, dialogHandle, layout);
        try {
            if (plan.assemblyWrite) {
                bool naimToPnum = o.NaimToPartNumber;
                bool inSequence = o.CompInSequence;
                c.Velto->SP_OccurrencesUpdate(executions, mAsseDoc, mVarIndex, naimToPnum,
                                              inSequence, sbOccu, mCadVersion, Timer2);
            }
            if (plan.drawingUpdate && !c.StopFlag)
                c.Velto->SP_DrawingUpdate(executions, plan.indexName, o.PoziUpdate, o.TableUpdate,
                                          s.PartsListTitleForItem, s.PartsListTitleForPartNumber,
                                          s.PartsListTitleForDescription, sbOccu, mCadVersion);
        } catch (...) {
            velto::ReturnFromCad(this, keepState, dialogTitle, dialogHandle, layout);
            throw;
        }
        velto::ReturnFromCad(this, keepState, dialogTitle, dialogHandle, layout);
        // Item numbering may have changed the records: they are put in order again and both
        // grids repainted. The list keeps its rows: the tab's switch below refills it, and the
        // count at the end writes the new item numbers into its rows.
        if (plan.rebuild) {
            bool bSort = true, bMove = false, bFillOccu = false;
            std::int32_t lastIndex = 0;
            wid::ListItem* selected = lvOccu->selectedItem();
            QString name = selected ? selected->subItem(2) : QString();
            FillingSpecAndOccu(bSort, name, bMove, bFillOccu, lastIndex);
        }
        // Selecting the remembered tab runs its switch, also when it is still selected. The
        // switch fills the list again; its rows are kept when the work changed nothing they
        // show (the list not emptied, the wiring filter off, which the switch turns off, and no
        // nameless row, which a fill would choose): the rest of a fill is done. The switch fills
        // the list twice over (the wiring choice refilled, then the tab's own fill); rows the
        // first fill made are kept by the second when nothing they show changed in between.
        if (tsVars->tabItemCount() > 1 && tab >= 1 && tab <= tsVars->tabItemCount()) {
            mListRowsKept = !plan.emptyList && !wiringBefore && lvOccu->itemCount() > 0 &&
                            listShownRecords() == shownBefore &&
                            !listHasNamelessRow(listExecutionNumber(tab));
            mNoteFilledRows = true;
            // The wiring box the run emptied ends the list's wiring mode: the switch fills it
            // with the inclusion ticks.
            if (mbWiringFilter && cboForWiring->count() == 0) mbWiringFilter = false;
            const auto unkept = qScopeGuard([this] {
                mListRowsKept = false;
                mNoteFilledRows = false;
                mRowsStandAsFilled = nullptr;
            });
            tsVars->selectTab(tab);
        }
        // Stopped during the CAD work: the status panels as they were before the run, the stop
        // told, and no workbook.
        if (c.StopFlag) {
            rec->setText(recText);
            rec->setPicture(recPicture);
            velto::StatusText(sbOccu, stateText);
            c.StopFlag = false;
            cmdStop->hide();
            QApplication::beep();
            velto::MsgBox(QStringLiteral("Остановлено пользователем"), wid::mb::Exclamation,
                          c.AppTitle);
            return;
        }
        // Not stopped: Stop hidden, since the workbook cannot be stopped. The records stand
        // in the assembly now.
        cmdStop->hide();
        if (plan.assemblyWrite) mbRecordsChanged = false;
    }

    // The workbook of the chosen form, when asked for; a workbook made clears the changed
    // state. Without one the status text is the one before the run.
    if (plan.workbook) {
        const velto::SpecOutputResult written = velto::SpecToExcel(
            *table,
            velto::PlanSpecWorkbook(c, nFirstPageNumber, plan.print, plan.finished, mPj, mDirPj),
            sbOccu);
        if (written.done) {
            mbSpecChanged = false;
            velto::StatusText(sbOccu, QStringLiteral("Спецификация выведена: ") + written.file);
        } else {
            velto::StatusText(sbOccu, QStringLiteral("Спецификация не выведена"));
        }
    } else {
        velto::StatusText(sbOccu, stateText);
    }
    // The record counter: the ticked rows of the list out of all its rows; the count also
    // writes each row's item number afresh.
    std::int32_t included = 0;
    RefreshCheckedItems(included);
    rec->setText(velto::SpecRecCounterText(included, lvOccu->itemCount()));
}

void frmSpec::cmdAddItem_Click()
{
    auto& c = ctx();
    const std::int32_t n = c.Velto ? c.Velto->SP_LeaderNoteToItem() : 0;
    if (n != 0)
        velto::MsgBox(QStringLiteral("Для простановки номеров позиций добавлено линий-выносок с "
                                     "полками — ") +
                          QString::number(n) + QStringLiteral(" шт."),
                      wid::mb::Information, c.AppTitle);
    else
        velto::MsgBox(
            QStringLiteral("Для простановки номеров позиций линий-выносок с полками не добавлено"),
            wid::mb::Exclamation, c.AppTitle);
}
