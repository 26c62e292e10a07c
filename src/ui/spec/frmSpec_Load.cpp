// Loading the active assembly into the window, and the database choice lists.

#include "ui/spec/frmSpec.h"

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
#include "spec/SpecBlanks.h"
#include "spec/SpecWorkbookRead.h"
#include "ui/spec/SpecWindowRules.h"

#include <QAction>
#include <QApplication>
#include <QCoreApplication>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QScopedValueRollback>
#include <QTimer>

namespace sp = velto::spec;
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
        // 1. The active document must be an assembly or a drawing.
        if (!activeIsAssemblyOrDrawing()) {
            velto::MsgBox(QStringLiteral("Это не сборочная единица и не ее чертеж"),
                          wid::mb::Exclamation, c.AppTitle);
            return;
        }
        // 2.
        c.DocTypesTable.clear();
        if (c.DesiDocDB)
            c.DocTypesTable = c.DesiDocDB->DocTypeFromDB(QString(), true, true, false, false).table;
        // 3. Busy from here; step 28 gives the window back.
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

// Step 28: controls on, the default pointer, a beep. The stop button acts only while the
// load runs, so it goes on every way out of it.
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

    // 4.
    setCursor(Qt::WaitCursor);
    QCoreApplication::processEvents();
    // 5, 6.
    cmdAddItem->hide();
    if (lvOccu->itemCount() > 0) lvOccu->clearItems();
    // 7. Form A: two rows kept, 34 empty ones after them.
    wid::GridModel* a = fgSpec[0]->grid();
    a->setRows(2);
    a->setRows(36);
    fgSpec[0]->setVisible(s.VariantSpec == QLatin1String("0"));
    // 8. Form B: the execution header cells blanked.
    wid::GridModel* b = fgSpec[1]->grid();
    b->setRows(7);
    b->setRows(36);
    auto blank = [b](int row, int col) {
        if (col < b->cols()) b->setText(row, col, QStringLiteral(" "));
    };
    for (int col = velto::SpecColBaseCaption; col <= velto::SpecColLastBlockQuantity; ++col)
        blank(0, col);
    for (int row = 1; row <= 5; ++row)
        for (int col = velto::SpecColFirstQuantity; col <= velto::SpecColLastBlockQuantity; ++col)
            blank(row, col);
    fgSpec[1]->setVisible(s.VariantSpec == QLatin1String("1"));
    // 9. The previews of the last record and of the assembly.
    clearPreview(picOccu);
    lblOccuMate->clear();
    lblOccuMass->clear();
    clearPreview(picOccuDraw);
    txtOccuDraw->clear();
    clearPreview(picTopSbor);
    txtTopSbor->clear();
    // 10.
    if (bOneVar) executions.clear();
    // 11. One tab an execution.
    tsVars->clearTabs();
    for (int i = 0; i < executions.count(); ++i)
        tsVars->addTabItem(executions.at(velto::ExecProjIndex, i),
                           i == 0 ? QStringLiteral("headsbor") : QStringLiteral("headsbordis"));
    // 12.
    const bool several = tsVars->tabItemCount() > 1;
    cmdApply[2]->setEnabled(several);
    mnuOccuApplyIsp->setEnabled(several);
    // 13.
    show();
    QCoreApplication::processEvents();
    // 14. A load starts the sections afresh: nothing is changed yet.
    m_arrDoku.clear();
    m_arrKomt.clear();
    m_arrNote.clear();
    mbSpecChanged = false;
    // 15. The specification workbook.
    if (s.SpecByRamsolDoc || s.SpecByDrawing) {
        c.AttDoc->aOboz(sp::LoadOboz(executions.at(velto::ExecBaseOboz, 0),
                                     executions.at(velto::ExecNumber, 0)));
        velto::SpecFromWorkbook(*c.AttDoc, mDirPj, mPj, executions, c.DocTypesTable, m_arrDoku,
                                m_arrKomt, m_arrNote, sbOccu, true, s.ExcelFontName);
    }
    // 16.
    setWindowTitle(sp::LoadCaption(velto::ProgramTitle(), executions.at(velto::ExecProject, 0),
                                   c.AttDoc->aNaimDB(), c.AttDoc->aOboz()));
    // 17.
    QCoreApplication::processEvents();
    ArraysFromDB();
    // 18, 19. Only the stop button acts now.
    c.StopFlag = false;
    cmdStop->show();
    sbOccu->panel(QStringLiteral("rec"))->setPicture(ilOccu->picture(QStringLiteral("nothing")));
    mMousePointer = 11;

    // 20. The reading, with the CAD window forward; the execution tabs are the reader's.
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

    // 21. Stopped by the user during the reading.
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

    // 22. The blank texts of virtual components.
    for (size_t i = 1; i < c.OccuArray.size(); ++i) {
        clsOccu& occ = *c.OccuArray[i];
        if (!occ.ThisVirtComp) continue;
        QString names;
        const QString t = velto::FinishedPathsToNames(int(i), names);
        QString brace, bracket, blankPart, colon;
        const QString clean = velto::SplitNaim(occ.LineNew, brace, bracket, blankPart, colon);
        occ.LineNew = sp::VirtualBlankLine(occ.LineNew, clean, blankPart, t);
    }

    // 23. Documents entry 0: the assembly drawing.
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

    // 24 to 26.
    cmdStop->hide();
    RecordProcessing();
    FillingDocsForWiring(false);
    bool bSort = false, bMove = false, bFillOccu = true;
    QString key;
    std::int32_t lastIndex = 0;
    FillingSpecAndOccu(bSort, key, bMove, bFillOccu, lastIndex);
    // 27. The assembly header.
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
