// Reading the specification data of the active assembly, or of the assemblies behind the
// active assembly drawing, into OccuArray: one walk per execution, with the execution's part
// number, description and assembly drawing written into the executions table.

#include "cad/clsVelto.h"

#include "cad/CommonMCAD.h"
#include "cad/clsOccu.h"
#include "core/Context.h"
#include "core/Messages.h"
#include "core/PathHelpers.h"
#include "core/TextHelpers.h"
#include "platform/runtime/Error.h"
#include "platform/runtime/EventPacing.h"
#include "platform/runtime/StatusReporter.h"
#include "platform/runtime/Text.h"

#include <QScopeGuard>
#include <QTimer>
#include <algorithm>
#include <exception>

bool clsVelto::SP_OccurrencesQuery(clsFunc& oFunc, velto::ExecutionsTable& arrVar,
                                   velto::DokuArray& arrDoku, QString& ffnAsseDoc, std::int32_t& vv,
                                   const std::array<QString, 5>& arrAttrNames, bool bFindPartDraw,
                                   const QString& sZagotNaimFrom, const QString& sTitleItem,
                                   const QString& sTitlePnum, rt::StatusReporter* sbOccu,
                                   std::int32_t& appVer, QTimer* oTimer)
{
    const QString zagotNaimFrom = sZagotNaimFrom;
    const QString titleItem = sTitleItem;
    const QString titlePnum = sTitlePnum;
    std::int32_t recordCounter = 0;
    std::int32_t level = -1;
    m_readingEnd = ReadingEnd::Failed;
    m_unreadFiles.clear();
    m_unusedReserved.clear();
    m_unusedCount = 0;
    clearFirstRecords();
    m_firstRecordBySameText.clear();
    m_folderProjects.clear();
    m_lastFolder.clear();
    m_unresolvedFiles.clear();
    if (m_filesLastRead > 0) m_firstRecordBySameText.reserve(m_filesLastRead);
    // The facts and numbers of the paths stay from the last readings while they stay few
    // beside the files a reading meets: a session that read many other assemblies starts them
    // anew.
    if (m_pathFacts.size() + m_filePaths.size() >
        8 * std::size_t(std::max<qsizetype>(m_filesLastRead, 4096))) {
        m_pathFacts.clear();
        m_pathFactsByText.clear();
        m_fileNumbers.clear();
        m_filePaths.clear();
    }

    giveUpRecords();
    // The reading's stop points pass the window's events at the shared pace, the first of them
    // at once: the window shows the reading begun and its Stop button acts.
    restartPolls();
    const auto recordsMade = qScopeGuard([this] { endRecordBlocks(); });
    // The records' texts are held back until they can be seen, however the reading ends.
    m_holdRecordStatus = true;
    velto::cad::SharedEventPacer().setBeforePass(
        [](void* reader) { static_cast<clsVelto*>(reader)->showRecordStatus(); }, this);
    const auto statusShown = qScopeGuard([this] { releaseRecordStatus(); });
    OccuArray& occu = velto::ctx().OccuArray;
    occu = {std::make_shared<clsOccu>(mSettings), std::make_shared<clsOccu>(mSettings)};

    attachQuietly(); // the application is never started from here
    const Doc active = appAlive() ? mAipApp->ActiveDocument() : nullptr;
    if (appAlive()) appVer = mAipApp->softwareVersionMajor;
    if (!active) {
        velto::ProgramMsgBox(
            QStringLiteral("Должны быть активными сборочный чертеж или сборочная единица"), 0);
        return false;
    }
    const bool drawingMode = active->isDrawing();
    if (!drawingMode && !active->isAssembly()) return false;

    // Whatever the reading opens unseen is closed again when it ends, however it ends.
    const std::vector<Doc> openBefore = mAipApp->Documents();
    m_firstIndexLive = true;
    bool stopped = false;
    bool failed = false;
    try {
        const QString projects = ProjectsFolder();
        const int n = arrVar.upperBound();
        const QString activePath = DocFullFileName(active);
        if (drawingMode) {
            SP_LeaderNotesQuery(active, arrVar, appVer, oFunc, sbOccu, recordCounter);
            compactReserved(1, recordCounter);
        }

        // One drawing cache for every execution.
        DrawingCache cache(1);
        const std::int32_t c = recordCounter;
        for (vv = 0; vv <= n; ++vv) {
            ffnAsseDoc = arrVar.at(velto::ExecAssemblyPath, vv);
            if (oTimer) oTimer->start();
            // Each execution's first stop point passes the events: the window shows the
            // execution begun, its timer among them.
            restartPolls();
            std::int32_t position = 0;

            // An execution without a drawing of its own is shown on the active drawing in
            // drawing mode and on none in assembly mode; it never takes the one before.
            QString tried;
            QString drawPath =
                SP_FullFileNameVarDrawSB(arrVar.at(velto::ExecBaseOboz, vv),
                                         arrVar.at(velto::ExecNumber, vv), ffnAsseDoc, tried);
            if (drawPath.isEmpty() && drawingMode) drawPath = activePath;
            if (!drawPath.isEmpty()) {
                showRecordStatus();
                // Like every status text, it ends at its first empty piece.
                velto::SetStatusText(
                    rt::PanelOf(sbOccu, QStringLiteral("state")),
                    velto::JoinedText({QStringLiteral("Определение формата сборочного чертежа "),
                                       arrVar.at(velto::ExecProjIndex, vv),
                                       QStringLiteral("...")}));
                if (stopPoint()) {
                    stopped = true;
                    break;
                }
                QString oboz, prim;
                arrVar.at(velto::ExecDrawSize, vv) =
                    SP_DrawingSheetsSize(drawPath, oboz, prim, appVer);
                arrVar.at(velto::ExecDrawPath, vv) = drawPath;
                arrVar.at(velto::ExecDrawOboz, vv) = oboz;
                arrVar.at(velto::ExecDrawPrim, vv) = prim;
                if (vv == 0) {
                    clsOccu& first = *occu[0];
                    first.DrawSize(arrVar.at(velto::ExecDrawSize, vv));
                    first.DrawOboz(oboz);
                    first.DrawPrim(prim);
                    first.DrawPath(drawPath);
                }
            }

            bool opened = false;
            const Doc asse = openForReading(ffnAsseDoc, opened);
            if (asse) {
                // Properties that cannot be read leave the fields as they were; the reading
                // goes on.
                try {
                    arrVar.at(velto::ExecPartNumber, vv) =
                        rt::Trim(asse->designProperty(cadm::kPartNumberPos));
                    arrVar.at(velto::ExecDescription, vv) =
                        rt::Trim(asse->designProperty(cadm::kDescriptionPos));
                } catch (const rt::Error& e) {
                    qWarning("%s", qPrintable(e.description()));
                }
            }
            QString parentName, wireQuantity, wirePartNumber;
            SP_OccurrencesQuery2(
                asse ? asse->componentDefinition : nullptr, projects,
                velto::ParentFolder(ffnAsseDoc), oFunc, parentName, c + 1, position, recordCounter,
                arrAttrNames, arrDoku, arrVar.at(velto::ExecProject, vv),
                arrVar.at(velto::ExecProjIndex, vv), arrVar.at(velto::ExecNumber, vv),
                arrVar.at(velto::ExecLiteras, vv), cache, bFindPartDraw, zagotNaimFrom, level,
                sbOccu, appVer, false, wireQuantity, wirePartNumber, cadm::kNormalBOMStructure);
            compactReserved(c + 1, recordCounter);
            if (opened && appAlive()) mAipApp->Close(asse);
            if (stopPoint()) {
                stopped = true;
                break;
            }
        }

        if (!stopped && drawingMode) {
            showRecordStatus();
            velto::SetStatusText(rt::PanelOf(sbOccu, QStringLiteral("rec")), QString());
            velto::SetStatusText(rt::PanelOf(sbOccu, QStringLiteral("state")),
                                 QStringLiteral("Считывание текущих номеров позиций..."));
            // A Cancel to an item-number question ends the taking-over of item numbers only:
            // the records and the item numbers taken over before it stay.
            stopped = stopPoint();
            if (!stopped) {
                SP_PartsListsQuery(active, arrVar, titleItem, titlePnum, sbOccu);
                stopped = stopPoint();
            }
        }
        // The window's timer that shows the execution read, come due since the last pass,
        // fires within the reading, as it would at every step's pass, not after it.
        if (!stopped && oTimer && oTimer->isActive() && oTimer->remainingTime() == 0) {
            restartPolls();
            stopped = stopPoint();
        }
    } catch (const std::exception& e) {
        failed = true;
        releaseRecordStatus();
        velto::ReportFailure(QStringLiteral("SP_OccurrencesQuery"), e);
    }
    releaseRecordStatus();
    compactReserved(1, recordCounter);
    endRecordBlocks();
    m_firstIndexLive = false;
    m_filesLastRead = m_firstRecordCount;
    clearFirstRecords();
    m_firstRecordBySameText.clear();
    m_folderProjects.clear();
    m_lastFolder.clear();
    m_unresolvedFiles.clear();

    closeOpenedSince(openBefore);
    if (!stopped) {
        velto::SetStatusText(rt::PanelOf(sbOccu, QStringLiteral("rec")), QString());
        velto::SetStatusText(rt::PanelOf(sbOccu, QStringLiteral("state")), QString());
    }
    if (!m_unreadFiles.isEmpty()) {
        velto::ProgramMsgBox(QStringLiteral("Не удалось прочитать файлы:\r\n") +
                                 m_unreadFiles.join(QStringLiteral("\r\n")),
                             0);
        failed = true;
    }
    m_readingEnd = failed    ? ReadingEnd::Failed
                   : stopped ? ReadingEnd::Stopped
                             : ReadingEnd::Completed;
    return true;
}
