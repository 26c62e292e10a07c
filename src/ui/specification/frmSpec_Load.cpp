// Loading the active assembly into the window, and the database choice lists.

#include "ui/specification/frmSpec.h"

#include "attributes/clsAttDoc.h"
#include "cad/CommonMCAD.h"
#include "cad/clsOccu.h"
#include "cad/clsVelto.h"
#include "core/Context.h"
#include "core/Executions.h"
#include "core/Forms.h"
#include "core/Messages.h"
#include "core/PathHelpers.h"
#include "core/Settings.h"
#include "core/TextHelpers.h"
#include "core/clsFunc.h"
#include "db/clsDesiDocDB.h"
#include "platform/runtime/Text.h"
#include "platform/widgets/GridView.h"
#include "platform/widgets/ImageList.h"
#include "platform/widgets/ListView.h"
#include "platform/widgets/MessageService.h"
#include "platform/widgets/PictureBox.h"
#include "platform/widgets/StatusPanel.h"
#include "platform/widgets/TabStrip.h"
#include "platform/workbook/Xlsx.h"
#include "specification/SpecBlanks.h"
#include "specification/SpecWorkbookRead.h"
#include "ui/specification/SpecWindowRules.h"

#include <QAction>
#include <QApplication>
#include <QCoreApplication>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QScopedValueRollback>
#include <QTimer>

namespace sp = velto::specification;
using velto::ctx;

namespace {

void clearPreview(wid::PictureBox* picture)
{
    picture->clearPicture();
    picture->setToolTip(QString());
    picture->setTag(QString());
}

} // namespace

void frmSpec::LoadData(bool bOneVar)
{
    auto& c = ctx();
    bool started = false;
    const QScopedValueRollback<bool> running(m_loadRunning);
    try {
        // The active document must be an assembly or a drawing.
        if (!activeIsAssemblyOrDrawing()) {
            velto::MsgBox(QStringLiteral("Это не сборочная единица и не ее чертеж"),
                          wid::mb::Exclamation, c.AppTitle);
            return;
        }
        // The kinds of documents from the database, read first: the workbook's documents and
        // the assembly drawing's entry take their kinds from them.
        c.DocTypesTable.clear();
        if (c.DesiDocDB)
            c.DocTypesTable = c.DesiDocDB->DocTypeFromDB(QString(), true, true, false, false).table;
        // Busy from here: the controls off, and a close of the window waits for the load's
        // end, since the reading lets events through. loadFinish gives the window back on
        // every way out.
        bool off = false;
        ControlsEnabled(off);
        started = true;
        m_loadRunning = true;
        loadDataBody(bOneVar);
    } catch (const std::exception& e) {
        // The window is given back first, then the failure is told.
        if (started) loadFinish();
        velto::ReportFailure(QStringLiteral("LoadData"), e, velto::FailureBox::Plain);
        return;
    }
    loadFinish();
}

// The end of every load, read or not: controls on, the default pointer, a beep. The stop
// button acts only while the load runs, so it goes on every way out of it.
void frmSpec::loadFinish()
{
    cmdStop->hide();
    bool on = true;
    ControlsEnabled(on);
    mMousePointer = 0;
    unsetCursor();
    QApplication::beep();
}

void frmSpec::loadDataBody(bool bOneVar)
{
    auto& c = ctx();
    const velto::Settings& s = *c.settings;
    velto::ExecutionsTable& executions = velto::TheExecutions();

    // The hourglass, drawn before the long work starts.
    setCursor(Qt::WaitCursor);
    QCoreApplication::processEvents();
    // The leader-note button hidden, offered again only when a load ends without records; the
    // component list emptied.
    cmdAddItem->hide();
    if (lvOccu->itemCount() > 0) lvOccu->clearItems();
    // Form A emptied: its first two rows kept, 34 empty ones after them; shown for form A.
    EmptySpecGrid(fgSpec[0], 2);
    fgSpec[0]->setVisible(s.VariantSpec == QLatin1String("0"));
    // Form B emptied likewise, its first seven rows kept and their execution header cells
    // blanked; shown for form B.
    EmptySpecGrid(fgSpec[1], 7);
    wid::GridModel* b = fgSpec[1]->grid();
    auto blank = [b](int row, int col) {
        if (col < b->cols()) b->setText(row, col, QStringLiteral(" "));
    };
    for (int col = velto::SpecColBaseCaption; col <= velto::SpecColLastBlockQuantity; ++col)
        blank(0, col);
    for (int row = 1; row <= 5; ++row)
        for (int col = velto::SpecColFirstQuantity; col <= velto::SpecColLastBlockQuantity; ++col)
            blank(row, col);
    fgSpec[1]->setVisible(s.VariantSpec == QLatin1String("1"));
    // The previews of the last record and of the assembly.
    clearPreview(picOccu);
    lblOccuMate->clear();
    lblOccuMass->clear();
    clearPreview(picOccuDraw);
    txtOccuDraw->clear();
    clearPreview(picTopSbor);
    txtTopSbor->clear();
    // With bOneVar the executions start again as one empty one; otherwise the reading takes
    // the executions the load dialog listed.
    if (bOneVar) executions.clear();
    // One tab an execution, the first one's picture live and the others' greyed. The tabs
    // stand before the reading, which marks them through the tab hook below.
    tsVars->clearTabs();
    for (int i = 0; i < executions.count(); ++i)
        tsVars->addTabItem(executions.at(velto::ExecProjIndex, i),
                           i == 0 ? QStringLiteral("headsbor") : QStringLiteral("headsbordis"));
    // Applying an edit to every execution is offered only with several of them.
    const bool several = tsVars->tabItemCount() > 1;
    cmdApply[2]->setEnabled(several);
    mnuOccuApplyIsp->setEnabled(several);
    // The window shown, emptied, before the long reads that follow.
    show();
    QCoreApplication::processEvents();
    // A load starts the sections afresh: nothing is changed yet. They are emptied before the
    // workbook, which fills them again.
    m_arrDoku.clear();
    m_arrKomt.clear();
    m_arrNote.clear();
    mbSpecChanged = false;
    mbRecordsChanged = false;
    // The record is the specified assembly's: a load of another assembly starts it afresh,
    // keeping the litera the load dialog has just given it.
    const QString loadedOboz =
        sp::LoadOboz(executions.at(velto::ExecBaseOboz, 0), executions.at(velto::ExecNumber, 0));
    if (!mLoadedOboz.isEmpty() && !loadedOboz.isEmpty() && loadedOboz != mLoadedOboz) {
        const QString litera = c.AttDoc->aLite();
        c.AttDoc->Clear();
        c.AttDoc->aLite(litera);
    }
    if (!loadedOboz.isEmpty()) mLoadedOboz = loadedOboz;
    // The litera the load dialog has just given the record, which stands over a stored one.
    const QString executionsLitera = c.AttDoc->aLite();
    // The specification workbook, when the settings keep the documents in one: the record
    // takes the first execution's designation, by which the workbook is found, and the
    // workbook fills the record and the three sections. A workbook that gave no title data
    // leaves the record's designation as it was, so that the drawing's title block is read.
    if (s.SpecByRamsolDoc || s.SpecByDrawing) {
        const QString oboz = c.AttDoc->aOboz();
        c.AttDoc->aOboz(loadedOboz);
        // A workbook unchanged since a load last read it is not read again.
        const wb::KeptReads keptReads;
        if (!velto::SpecFromWorkbook(*c.AttDoc, mDirPj, mPj, executions, c.DocTypesTable, m_arrDoku,
                                     m_arrKomt, m_arrNote, sbOccu, true, s.ExcelFontName))
            c.AttDoc->aOboz(oboz);
    }
    // The caption: the program, the project, and the record's name and designation, read from
    // the workbook just above.
    setWindowTitle(sp::LoadCaption(velto::ProgramTitle(), executions.at(velto::ExecProject, 0),
                                   c.AttDoc->aNaimDB(), c.AttDoc->aOboz()));
    // The database's catalogues, which the section guess below and the editor's choice lists
    // read, and the primary-use table for the grids' notes.
    QCoreApplication::processEvents();
    ArraysFromDB();
    // Only the stop button acts now: the stop flag cleared, Stop shown, the record panel's
    // empty picture and the hourglass over the window while the reading runs.
    c.StopFlag = false;
    cmdStop->show();
    sbOccu->panel(QStringLiteral("rec"))->setPicture(ilOccu->picture(QStringLiteral("nothing")));
    mMousePointer = 11;

    // The reading, with the CAD window forward and given back on every way out; the execution
    // tabs are the reader's. A reading that could not start ends here with the leader-note
    // button offered.
    c.Velto->setExecutionTabHook({[this]() -> QString {
                                      const int i = tsVars->selectedIndex();
                                      return i > 0 ? tsVars->pictureKey(i) : QString();
                                  },
                                  [this](const QString& key) {
                                      const int i = tsVars->selectedIndex();
                                      if (i > 0) tsVars->setPictureKey(i, key);
                                  }});
    const bool keepState = !mnuViewWtop->isChecked();
    QString dialogTitle, dialogHandle, layout;
    velto::ActivateCadWindow(this, keepState, dialogTitle, dialogHandle, layout);
    bool read = false;
    try {
        read = c.Velto->SP_OccurrencesQuery(*c.Func, executions, m_arrDoku, mAsseDoc, mVarIndex,
                                            s.AttrNamesFor, s.FindPartDraw, QString(),
                                            s.PartsListTitleForItem, s.PartsListTitleForPartNumber,
                                            sbOccu, mCadVersion, Timer2);
    } catch (...) {
        velto::ReturnFromCad(this, keepState, dialogTitle, dialogHandle, layout);
        throw;
    }
    velto::ReturnFromCad(this, keepState, dialogTitle, dialogHandle, layout);
    if (!read) {
        cmdAddItem->show();
        return;
    }

    // Stopped by the user during the reading: the records but the assembly's entry and the
    // executions dropped, so that no half-read assembly stays, and the stop told.
    if (c.StopFlag || c.Velto->LastReadingEnd() == clsVelto::ReadingEnd::Stopped) {
        wid::StatusPanel* rec = sbOccu->panel(QStringLiteral("rec"));
        rec->clear();
        rec->clearPicture();
        sbOccu->panel(QStringLiteral("state"))->setText(sp::StartStatusText());
        c.StopFlag = false;
        if (c.OccuArray.size() > 1) c.OccuArray.resize(1);
        executions.clear();
        cmdAddItem->show();
        cmdStop->hide();
        QApplication::beep();
        velto::MsgBox(QStringLiteral("Остановлено пользователем"), wid::mb::Exclamation,
                      c.AppTitle);
        return;
    }

    // The blank texts of virtual components from their finished paths; before the sections
    // are guessed, since the guess reads these texts.
    for (size_t i = 1; i < c.OccuArray.size(); ++i) {
        clsOccu& occ = *c.OccuArray[i];
        if (!occ.ThisVirtComp) continue;
        QString names;
        const QString t = velto::FinishedPathsToNames(int(i), names);
        QString brace, bracket, blankPart, colon;
        const QString clean = velto::SplitNaim(occ.LineNew, brace, bracket, blankPart, colon);
        occ.LineNew = sp::VirtualBlankLine(occ.LineNew, clean, blankPart, t);
    }

    // Documents entry 0: the assembly drawing, from the top record's drawing when the workbook
    // gave none; its kind fields always from the database's kinds.
    if (m_arrDoku.at(velto::Doku::TdocId, 0).isEmpty()) {
        const clsOccu* top = c.OccuArray.empty() ? nullptr : c.OccuArray[0].get();
        QString number;
        if (top) velto::ObozBaseAndExecution(velto::FileNameOfPath(top->DrawPath()), number);
        number = rt::Trim(number);
        if (number.isEmpty()) number = QStringLiteral("00");
        m_arrDoku.at(velto::Doku::Execution, 0) = QString();
        m_arrDoku.at(velto::Doku::Base, 0) = executions.at(velto::ExecBaseOboz, 0);
        m_arrDoku.at(velto::Doku::Suffix, 0) = number;
        m_arrDoku.at(velto::Doku::DocCode, 0) = QStringLiteral("СБ");
        m_arrDoku.at(velto::Doku::NaimLine, 0) = QStringLiteral("Сборочный чертеж");
        m_arrDoku.at(velto::Doku::NaimCrLf, 0) = QStringLiteral("Сборочный чертеж");
        m_arrDoku.at(velto::Doku::Format, 0) = top ? top->DrawSize() : QString();
        m_arrDoku.at(velto::Doku::Note, 0) = top ? top->DrawPrim() : QString();
    }
    const QStringList kind = sp::AssemblyDrawingKindFields(c.DocTypesTable);
    m_arrDoku.at(velto::Doku::TdocId, 0) = kind.at(0);
    m_arrDoku.at(velto::Doku::Group, 0) = kind.at(1);
    m_arrDoku.at(velto::Doku::Numb, 0) = kind.at(2);
    m_arrDoku.at(velto::Doku::Weight, 0) = kind.at(3);

    // The specification's title data as the editor would show them, so that an output made
    // without opening it carries them; the caption names the specification they give.
    SpecTitleRead(executionsLitera);
    setWindowTitle(sp::LoadCaption(velto::ProgramTitle(), executions.at(velto::ExecProject, 0),
                                   c.AttDoc->aNaimDB(), c.AttDoc->aOboz()));

    // Stop hidden: the rest cannot be stopped. The sections guessed from the texts, with the
    // catalogues read above. The wiring choice refilled for the documents now known, its empty
    // entry chosen; before the list is filled, since the choice decides whether the list is in
    // wiring mode. Then the records ordered and both grids and the list filled.
    cmdStop->hide();
    RecordProcessing();
    FillingDocsForWiring(false);
    bool bSort = false, bMove = false, bFillOccu = true;
    QString key;
    std::int32_t lastIndex = 0;
    FillingSpecAndOccu(bSort, key, bMove, bFillOccu, lastIndex);
    // The assembly header: the first execution's assembly, its preview, mass and file name.
    mAsseFile = executions.at(velto::ExecAssemblyPath, 0);
    mAsseMass = executions.at(velto::ExecMass, 0) + QStringLiteral(" кг");
    ViewThumbnail(mAsseFile, picTopSbor);
    lblAsseMass->setText(mAsseMass);
    txtTopSbor->setText(velto::FileNameOfPath(mAsseFile));
}

void frmSpec::ArraysFromDB()
{
    auto& c = ctx();
    if (!c.DesiDocDB) return;
    clsDesiDocDB& db = *c.DesiDocDB;
    clsDesiDocDB::ConnBracket bracket(db);
    if (!bracket) return;
    db.ExtractObozNaimFromDocus(arrSborDB, QStringLiteral("Сборочные единицы"));
    db.ExtractObozNaimFromDocus(arrDetaDB, QStringLiteral("Детали"));
    db.StanPrchMateFromDB(QStringLiteral("PRCHS"), QStringLiteral("PRCH"), QStringLiteral("SP"),
                          arrStanDB, c.SelectedStandardPrefixes, true);
    db.StanPrchMateFromDB(QStringLiteral("PRCHS"), QStringLiteral("PRCH"), QStringLiteral("SP"),
                          arrPrchDB, c.SelectedStandardPrefixes, false);
    db.StanPrchMateFromDB(QStringLiteral("MATES"), QStringLiteral("MATE"), QStringLiteral("SP"),
                          arrMateDB, c.SelectedStandardPrefixes, false);
    c.PrimaryUsedTable = db.PrimaryUsed();
}
