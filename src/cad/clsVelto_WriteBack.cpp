// Writing the specification back into the assemblies of the executions: the set "Velto" of
// every occurrence a record matches, the occurrence names, the data of virtual components and
// the part-number property; the browser order follows each execution.

#include "cad/clsVelto.h"

#include "cad/CadFormats.h"
#include "cad/clsOccu.h"
#include "core/Context.h"
#include "core/Messages.h"
#include "core/TextHelpers.h"
#include "platform/runtime/Error.h"
#include "platform/runtime/StatusReporter.h"
#include "platform/runtime/Text.h"

#include <QCoreApplication>
#include <QTimer>
#include <algorithm>
#include <exception>

namespace {

namespace fmt = velto::cadfmt;

constexpr int kRenameTries = 500;
const QString kWiringPrefix = QStringLiteral("ЭМ ");

// The line an occurrence is named after.
QString occurrenceLine(const clsOccu& r)
{
    return r.ForWiring() ? kWiringPrefix + r.LineNew : r.LineNew;
}

// The panels of the write-back: the occurrences gone over out of all, and the one at hand.
void showWriteProgress(rt::StatusReporter* sbOccu, std::int32_t done, std::int32_t total,
                       const QString& code, const QString& name)
{
    if (rt::StatusLine* rec = rt::PanelOf(sbOccu, QStringLiteral("rec")))
        rec->setText(QString::number(done) + QStringLiteral(" / ") + QString::number(total));
    if (rt::StatusLine* state = rt::PanelOf(sbOccu, QStringLiteral("state")))
        state->setText(velto::JoinedText({QStringLiteral("Обновление  "), QStringLiteral("  "),
                                          code, QStringLiteral("  "), QStringLiteral(">"),
                                          QStringLiteral("  "), QStringLiteral("\""), name,
                                          QStringLiteral("\""), QStringLiteral("...")}));
}

} // namespace

void clsVelto::buildWriteIndex()
{
    m_lineIndex.clear();
    m_fileIndex.clear();
    m_fileIndexMade = false;
    m_blankRecords.clear();
    const OccuArray& occu = velto::ctx().OccuArray;
    // Mostly one line a record: the table is made once at its size, not grown step by step.
    m_lineIndex.reserve(qsizetype(occu.size()));
    for (std::int32_t k = 1; k < std::int32_t(occu.size()); ++k) {
        const clsOccu* r = occu[size_t(k)].get();
        if (!r) continue;
        m_lineIndex[{rt::Trim(r->LineOld), rt::Trim(r->VarCode)}].push_back(k);
        if (r->ThisZagot) m_blankRecords.push_back(k);
    }
    m_writeIndexLive = true;
}

const std::vector<std::int32_t>& clsVelto::recordsOfFile(const QString& fullFileName)
{
    // The write-back changes no record's file, so the index made now is the one its start
    // would have made.
    if (!m_fileIndexMade) {
        const OccuArray& occu = velto::ctx().OccuArray;
        for (std::int32_t k = 1; k < std::int32_t(occu.size()); ++k) {
            const clsOccu* r = occu[size_t(k)].get();
            if (r && !r->FullFileName.isEmpty())
                m_fileIndex[r->FullFileName.toLower()].push_back(k);
        }
        m_fileIndexMade = true;
    }
    static const std::vector<std::int32_t> none;
    const auto it = m_fileIndex.constFind(fullFileName.toLower());
    return it == m_fileIndex.constEnd() ? none : it.value();
}

void clsVelto::noteLineOld(std::int32_t index)
{
    const clsOccu& r = *velto::ctx().OccuArray[size_t(index)];
    auto& list = m_lineIndex[{rt::Trim(r.LineOld), rt::Trim(r.VarCode)}];
    const auto at = std::lower_bound(list.begin(), list.end(), index);
    if (at == list.end() || *at != index) list.insert(at, index);
}

std::int32_t clsVelto::matchingRecord(const QString& name, const QString& code) const
{
    const auto it = m_lineIndex.constFind({name, code});
    if (it == m_lineIndex.constEnd()) return 0;
    const OccuArray& occu = velto::ctx().OccuArray;
    // A record renamed since keeps its old key: it is taken only while its line still fits.
    for (const std::int32_t k : it.value())
        if (size_t(k) < occu.size() && occu[size_t(k)] &&
            rt::Trim(occu[size_t(k)]->LineOld) == name &&
            rt::Trim(occu[size_t(k)]->VarCode) == code)
            return k;
    return 0;
}

bool clsVelto::writeStopPolled()
{
    if (pollStop()) m_writeStopped = true;
    return m_writeStopped;
}

clsVelto::Doc clsVelto::documentOf(const cadm::ComponentDefinition* definition) const
{
    if (!definition || !appAlive()) return nullptr;
    for (const Doc& d : mAipApp->Documents())
        if (d->componentDefinition.get() == definition) return d;
    return nullptr;
}

bool clsVelto::renameOccurrence(cadm::ComponentDefinition& parent, cadm::Occurrence& occ,
                                clsOccu& r, bool parentPhantom, rt::StatusReporter* sbOccu)
{
    const QString line = occurrenceLine(r);
    // A name counts as given only when the occurrence reads it back.
    auto accepted = [&](const QString& name) {
        return parent.RenameOccurrence(occ, name) && occ.name == name;
    };
    const qsizetype colon = line.lastIndexOf(QLatin1Char(':'));
    QString base = line;
    if (colon >= 0) {
        if (line == occ.name) return true;
        if (accepted(line)) {
            r.LineOld = line;
            return true;
        }
        if (parentPhantom) return true;
        base = line.left(colon);
    }
    for (int t = 1; t <= kRenameTries; ++t) {
        const QString name = base + QLatin1Char(':') + QString::number(t);
        if (accepted(name)) {
            r.LineOld = name;
            // The record's own line goes without the wiring mark the occurrence name carries.
            r.LineNew = r.ForWiring() && name.startsWith(kWiringPrefix)
                            ? name.mid(kWiringPrefix.size())
                            : name;
            return true;
        }
        if (t % 75 == 0)
            velto::SetStatusText(
                rt::PanelOf(sbOccu, QStringLiteral("state")),
                velto::JoinedText({QStringLiteral("Номер попытки переименовать компонент "),
                                   QStringLiteral("\""), r.LineOld, QStringLiteral("\""),
                                   QStringLiteral(" — "), QString::number(t)}));
        else if (t % 25 == 0)
            QCoreApplication::processEvents();
        if (writeStopPolled()) return false;
    }
    velto::ProgramMsgBox(QStringLiteral("Не удалось обновить имя компонента ") +
                             QStringLiteral("\"") + velto::QuotedText(r.LineOld) +
                             QStringLiteral("\""),
                         0);
    return true;
}

void clsVelto::SP_OccurrencesUpdate2(
    const std::shared_ptr<cadm::ComponentDefinition>& oParentCompDef, const QString& DirProjects,
    std::int32_t& curCount, std::int32_t& occuCount, bool bNaimToPnum, const QString& sCode,
    std::int32_t& lLevel, rt::StatusReporter* sbOccu, std::int32_t appVer)
{
    if (!oParentCompDef || oParentCompDef->occurrences.empty()) return;
    // Called alone, the level builds the index of the records for itself.
    const bool ownIndex = !m_writeIndexLive;
    if (ownIndex) {
        buildWriteIndex();
        m_writeStopped = false;
    }
    cadm::ComponentDefinition& parent = *oParentCompDef;
    OccuArray& occu = velto::ctx().OccuArray;
    const QString code = rt::Trim(sCode);
    ++lLevel;
    const bool parentPhantom = parent.bomStructure == cadm::kPhantomBOMStructure;
    const Doc owner = documentOf(&parent);
    bool changed = false;

    // The list may not change under the walk: a copy of the occurrences is walked.
    const std::vector<std::shared_ptr<cadm::Occurrence>> occurrences = parent.occurrences;
    QString shownName; // the last occurrence written back, for the panels
    bool anyShown = false;
    for (size_t k = 1; k <= occurrences.size() && !m_writeStopped; ++k) {
        const std::shared_ptr<cadm::Occurrence>& occ = occurrences[k - 1];
        try {
            const QString ffn = CompFullFileName(occ);
            const QString name = rt::Trim(occ->name);

            if (occ->BOMStructure() == cadm::kPhantomBOMStructure) {
                Doc sub = appAlive() && !ffn.isEmpty() ? mAipApp->ItemByName(ffn) : nullptr;
                if (sub)
                    SP_OccurrencesUpdate2(sub->componentDefinition, DirProjects, curCount,
                                          occuCount, bNaimToPnum, sCode, lLevel, sbOccu, appVer);
                if (writeStopPolled()) break;
            } else {
                const std::int32_t index = matchingRecord(name, code);
                if (index > 0) {
                    clsOccu& r = *occu[size_t(index)];
                    r.OccuNumberOld(index);
                    fmt::WriteOccurrenceSet(occ->attributeSets, r, index);
                    changed = true;

                    const bool unchanged = r.LineOld == occurrenceLine(r) &&
                                           r.ObozOld() == r.ObozNew() && !r.ThisVirtComp;
                    if (!unchanged) {
                        const QString lineBefore = r.LineOld;
                        const bool going = renameOccurrence(parent, *occ, r, parentPhantom, sbOccu);
                        if (r.LineOld != lineBefore) noteLineOld(index);
                        if (!going) break;

                        const std::shared_ptr<cadm::ComponentDefinition>& vdef =
                            occ->virtualDefinition;
                        const bool virt =
                            vdef && vdef->type == cadm::kVirtualComponentDefinitionObject;
                        if (virt && r.ThisVirtComp) {
                            if (fmt::WriteVirtualQuantity(vdef->attributeSets, r))
                                SP_ItemQuantityBOM(owner, vdef, r.Pieces);
                            fmt::WriteFinishedPaths(vdef->attributeSets, r.FinishedPaths(),
                                                    DirProjects);
                        }

                        if (bNaimToPnum && r.ObozOld() != r.ObozNew()) {
                            if (ffn.isEmpty()) {
                                if (virt && r.ThisVirtComp && vdef->virtualProperties &&
                                    (lLevel == 0 || parentPhantom))
                                    fmt::WritePartNumber(*vdef->virtualProperties, r.ObozNew());
                            } else if (const Doc d =
                                           appAlive() ? mAipApp->ItemByName(ffn) : nullptr) {
                                // Only a part number written counts as written.
                                if (fmt::WritePartNumber(d->propertySets, r.ObozNew())) {
                                    d->markChanged();
                                    for (const std::int32_t f : recordsOfFile(ffn))
                                        if (occu[size_t(f)]->FullFileName.compare(
                                                ffn, Qt::CaseInsensitive) == 0)
                                            occu[size_t(f)]->ObozOld(r.ObozNew());
                                }
                            }
                        }
                    }
                }

                ++curCount;
                shownName = name;
                anyShown = true;
            }
        } catch (const std::exception& e) {
            // A CAD call that fails leaves its target as it was; the next occurrence follows.
            qWarning("%s", qPrintable(velto::DescriptionOf(e)));
        }
        if (k % 10 == 0) {
            // The panels are written at the polls for a stop, which pass the events that show
            // them: the occurrence a poll comes at, and the count so far.
            if (anyShown) showWriteProgress(sbOccu, curCount, occuCount, sCode, shownName);
            if (writeStopPolled()) break;
        }
    }
    // The level's last occurrence shown, for the next pass of the events.
    if (anyShown) showWriteProgress(sbOccu, curCount, occuCount, sCode, shownName);
    if (changed && owner) owner->markChanged();

    if (bNaimToPnum && !m_writeStopped && appAlive())
        for (const std::int32_t b : m_blankRecords) {
            const clsOccu& r = *occu[size_t(b)];
            if (const Doc d = mAipApp->ItemByName(r.FullFileName))
                if (fmt::WritePartNumber(d->propertySets, r.ObozNew())) d->markChanged();
        }
    --lLevel;
    if (ownIndex) m_writeIndexLive = false;
}

void clsVelto::SP_OccurrencesUpdate(velto::ExecutionsTable& arrVar, QString& ffnAsseDoc,
                                    std::int32_t& v, bool& bNaimToPnum, bool& bInSequence,
                                    rt::StatusReporter* sbOccu, std::int32_t& appVer,
                                    QTimer* oTimer)
{
    OccuArray& occu = velto::ctx().OccuArray;
    QStringList unopened, notWritten;
    m_writeStopped = false;
    restartPolls(); // the first poll of the write-back services the event queue
    try {
        std::int32_t occuCount = 0;
        for (size_t k = 1; k < occu.size(); ++k)
            if (occu[k] && !occu[k]->FullFileName.isEmpty()) ++occuCount;
        if (!appAlive()) {
            mAipApp.reset();
            try {
                if (mAttach) mAipApp = mAttach();
            } catch (const rt::Error& e) {
                qWarning("%s", qPrintable(e.description()));
            }
        }
        const QString projects = ProjectsFolder();
        std::int32_t curCount = 0;
        std::int32_t lLevel = -1;
        velto::SetStatusText(rt::PanelOf(sbOccu, QStringLiteral("rec")),
                             QStringLiteral("0 / ") + QString::number(occuCount));
        velto::SetStatusText(rt::PanelOf(sbOccu, QStringLiteral("state")), QString());
        buildWriteIndex();

        const int n = arrVar.upperBound();
        for (v = 0; v <= n; ++v) {
            ffnAsseDoc = arrVar.at(velto::ExecAssemblyPath, v);
            const QString code = arrVar.at(velto::ExecProjIndex, v);
            if (oTimer) oTimer->start();

            // What this execution opens unseen (the assembly and what it refers to) is
            // saved and closed with it, or closed unsaved after a stop.
            std::vector<Doc> before;
            if (appAlive()) before = mAipApp->Documents();
            Doc asse;
            if (appAlive() && !ffnAsseDoc.isEmpty()) {
                asse = mAipApp->ItemByName(ffnAsseDoc);
                if (!asse) try {
                        asse = mAipApp->Open(ffnAsseDoc, false);
                    } catch (const rt::Error& e) {
                        qWarning("%s", qPrintable(e.description()));
                    }
            }
            if (!asse || !asse->componentDefinition) {
                unopened << ffnAsseDoc;
                if (writeStopPolled()) break;
                continue;
            }

            SP_OccurrencesUpdate2(asse->componentDefinition, projects, curCount, occuCount,
                                  bNaimToPnum, code, lLevel, sbOccu, appVer);
            if (bInSequence) {
                SP_OccurienceReorder(asse->componentDefinition, code, sbOccu, appVer);
                writeStopPolled();
            }

            std::vector<Doc> openedHere;
            for (const Doc& d : mAipApp->Documents())
                if (!d->visible && std::find(before.begin(), before.end(), d) == before.end())
                    openedHere.push_back(d);
            for (const Doc& d : openedHere) {
                try {
                    if (!m_writeStopped && (d == asse || d->dirty)) mAipApp->Save(*d);
                } catch (const rt::Error& e) {
                    // Closed unsaved all the same: the file is named, and what was lost.
                    notWritten << e.description();
                }
                mAipApp->Close(d);
            }
            if (m_writeStopped || writeStopPolled()) break;
        }
        if (!m_writeStopped) {
            velto::SetStatusText(rt::PanelOf(sbOccu, QStringLiteral("rec")), QString());
            velto::SetStatusText(rt::PanelOf(sbOccu, QStringLiteral("state")), QString());
        }
    } catch (const std::exception& e) {
        velto::ReportFailure(QStringLiteral("SP_OccurrencesUpdate"), e);
    }
    m_writeIndexLive = false;
    m_lineIndex.clear();
    m_fileIndex.clear();
    m_fileIndexMade = false;
    m_blankRecords.clear();
    if (!unopened.isEmpty())
        velto::ProgramMsgBox(QStringLiteral("Не удалось открыть сборки исполнений:\r\n") +
                                 unopened.join(QStringLiteral("\r\n")),
                             0);
    for (const QString& n : notWritten)
        velto::ReportNotWritten(n, QStringLiteral("Изменения спецификации в нём не сохранены."));
}
