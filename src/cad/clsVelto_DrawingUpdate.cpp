// The assembly drawings brought up to date once the specification has given every record its
// item number: the drawing of each execution found and opened, then sheet by sheet the item
// references in its texts, the tagged leader notes, the balloons, the table of variants and
// the parts lists.

#include "cad/CadFormats.h"
#include "cad/CommonMCAD.h"
#include "cad/DrawingTexts.h"
#include "cad/clsOccu.h"
#include "cad/clsVelto.h"
#include "core/Context.h"
#include "core/ExecOptions.h"
#include "core/Messages.h"
#include "core/PathHelpers.h"
#include "core/TextHelpers.h"
#include "platform/runtime/Error.h"
#include "platform/runtime/EventPacing.h"
#include "platform/runtime/StatusReporter.h"
#include "platform/runtime/Text.h"

#include <QSet>
#include <algorithm>
#include <exception>

namespace {

namespace fmt = velto::cadfmt;

const QString kRec = QStringLiteral("rec");
const QString kState = QStringLiteral("state");
const QString kExcludedMark = QStringLiteral("—");
const QString kNotFound = QStringLiteral("Номер поз. не определен");

using rt::WritePanel;
using velto::cad::SharedEventPacer;

// The panels are written at once and shown at the paced event passes.
void clearPanels(rt::StatusReporter* sbOccu)
{
    WritePanel(sbOccu, kRec, QString());
    WritePanel(sbOccu, kState, QString());
}

// A status text, trimmed at its start as well: it begins with the designation.
QString joined(const QStringList& pieces)
{
    return rt::Trim(velto::JoinedText(pieces));
}

QString counterText(long done, long total)
{
    return QString::number(done) + QStringLiteral(" / ") + QString::number(total);
}

// The stop was asked for: the update ends where it stands.
struct Stopped {};

void endOnStop()
{
    if (SharedEventPacer().stopRequested()) throw Stopped{};
}

// The record a tagged leader note of the sheet stands for: the leader-note record of that
// sheet whose position as read is the note's "OccuPosition", else the first record whose
// line as read is the note's "OccuNaim".
clsOccu* leaderNoteRecord(cadm::AttributeSet& set, const QString& name, int sheetNumber)
{
    const auto& occuArray = velto::ctx().OccuArray;
    if (const cadm::Attribute* position = set.Item(QLatin1String(fmt::kOccuPosition))) {
        bool ok = false;
        const int value = position->value.toInt(&ok);
        if (ok)
            for (size_t i = 1; i < occuArray.size(); ++i) {
                clsOccu* r = occuArray[i].get();
                if (r && r->ThisLeaderNote && r->ShIndex == sheetNumber &&
                    r->OccuNumberOld() == value)
                    return r;
            }
    }
    for (size_t i = 1; i < occuArray.size(); ++i) {
        clsOccu* r = occuArray[i].get();
        if (r && rt::Trim(r->LineOld) == name) return r;
    }
    return nullptr;
}

} // namespace

QString clsVelto::SP_PoziToText(const QString& text, const QString& number)
{
    if (text.contains(QStringLiteral("Поз."), Qt::CaseInsensitive)) {
        QString out = text;
        QString replacement = number;
        velto::SP_ItemsReplace(out, replacement, {});
        return out;
    }
    const qsizetype bracket = text.indexOf(QLatin1Char('('));
    if (bracket > 0) return number + text.mid(bracket);
    return number;
}

QString clsVelto::SP_PoziFind(const QString& key) const
{
    // An empty key names nothing; it would otherwise find the first record without a file.
    if (key.isEmpty()) return QString();
    const auto& occuArray = velto::ctx().OccuArray;
    for (size_t i = 1; i < occuArray.size(); ++i) {
        const clsOccu* r = occuArray[i].get();
        if (!r || r->ThisZagot) continue;
        const bool named =
            (!r->FullFileName.isEmpty() && velto::SamePathIgnoringCase(r->FullFileName, key)) ||
            r->ObozOld() == key;
        if (!named || r->LineNew.startsWith(kExcludedMark)) continue;
        // A substitute whose number the specification has not given adds no dangling "или".
        if (r->ThisDetachable && !rt::Trim(r->SubstitutePozi()).isEmpty())
            return r->POZI + QStringLiteral(" или ") + r->SubstitutePozi();
        return r->POZI;
    }
    return QString();
}

void clsVelto::SP_BalloonUpdate(const std::shared_ptr<cadm::Sheet>& oSheet, long& counter,
                                long total, rt::StatusReporter* sbOccu)
{
    if (!oSheet) return;
    try {
        for (const auto& balloon : oSheet->balloons) {
            if (!balloon) continue;
            for (cadm::BalloonValueSet& valueSet : balloon->valueSets) {
                ++counter;
                WritePanel(sbOccu, kRec, counterText(counter, total));
                if (SharedEventPacer().stopRequested()) return;

                // The mark of a component not found before is no text of the user's.
                QString oldText = rt::Trim(valueSet.overrideText);
                if (oldText == kNotFound) oldText.clear();
                // The component: the first document the value set refers to, else the row of
                // the parts list it shows, by its file or, for a component without one, by
                // its part number.
                QString key;
                if (!valueSet.referencedFiles.isEmpty()) {
                    key = valueSet.referencedFiles.first();
                } else if (valueSet.partsListRow > 0 && valueSet.partsList >= 1 &&
                           size_t(valueSet.partsList) <= oSheet->partsLists.size() &&
                           oSheet->partsLists[size_t(valueSet.partsList - 1)]) {
                    const cadm::PartsList& list =
                        *oSheet->partsLists[size_t(valueSet.partsList - 1)];
                    if (valueSet.partsListRow <= list.RowCount()) {
                        const cadm::PartsListRow& row =
                            list.rows[size_t(valueSet.partsListRow - 1)];
                        if (!row.referencedFiles.isEmpty()) key = row.referencedFiles.first();
                        if (key.isEmpty() && !row.componentDefinitions.empty() &&
                            row.componentDefinitions.front() &&
                            row.componentDefinitions.front()->virtualProperties)
                            key = row.componentDefinitions.front()
                                      ->virtualProperties->Item(fmt::kDesignPropertySet)
                                      ->Item(fmt::kPartNumberProperty)
                                      .value.toString();
                    }
                }

                const QString number = SP_PoziFind(key);
                if (number.isEmpty()) {
                    valueSet.overrideText = kNotFound;
                    continue;
                }
                // The item number is the one of the bill of materials, which holds one number
                // a row (the parts lists write it so): the number of a substitute beside it
                // shows in the override text.
                valueSet.itemNumber = PoziWithoutAlternative(number);
                QString display = number == kExcludedMark ? number : SP_PoziToText(oldText, number);
                if (display.isEmpty()) display = number;
                if (display != valueSet.itemNumber)
                    valueSet.overrideText = display;
                else
                    valueSet.overrideText.clear(); // the number shows itself: no stale override
            }
        }
    } catch (const std::exception& e) {
        velto::ReportFailure(QStringLiteral("SP_BalloonUpdate"), e);
    }
}

void clsVelto::SP_DrawingUpdate(velto::ExecutionsTable& arrVar, const QString& sIndexName,
                                bool bItemsUpdate, bool bTableProdsUpdate,
                                const QString& sTitleItem, const QString& sTitlePnum,
                                const QString& sTitleDesc, rt::StatusReporter* sbOccu,
                                std::int32_t& appVer)
{
    const QString indexName = sIndexName;
    const QString titleItem = sTitleItem;
    const QString titlePnum = sTitlePnum;
    const QString titleDesc = sTitleDesc;
    // The update's first step passes the events, the others at the pace.
    SharedEventPacer().restart();
    try {
        const int lastRow = arrVar.upperBound();

        // The drawings: the active one first, then the one each execution's lookup finds,
        // each document once.
        std::vector<Doc> drawings;
        QString activeName;
        long version = 0, sheetsCount = 0, activeSheet = 0;
        Doc active;
        if (IsDrawDoc(activeName, version, active, sheetsCount, activeSheet, nullptr) && active)
            drawings.push_back(active);
        if (!appAlive()) return; // no CAD application: the attachment has said so
        for (int i = 0; i <= lastRow; ++i) {
            QString tried;
            const QString path = SP_FullFileNameVarDrawSB(
                arrVar.at(velto::ExecBaseOboz, i), arrVar.at(velto::ExecNumber, i),
                arrVar.at(velto::ExecAssemblyPath, i), tried);
            if (path.isEmpty()) continue;
            Doc drawing = mAipApp->ItemByName(path);
            if (!drawing) drawing = mAipApp->Open(path, true); // a file that does not open ends it
            if (!drawing) continue;
            if (std::find(drawings.begin(), drawings.end(), drawing) == drawings.end())
                drawings.push_back(drawing);
            arrVar.at(velto::ExecDrawPath, i) = path;
        }

        // The codes of the executions whose drawing got its item numbers.
        QSet<QString> renumberedCodes;
        for (const Doc& drawing : drawings) {
            appVer = mAipApp->softwareVersionMajor;
            const QString fullName = DocFullFileName(drawing);
            mAipApp->Activate(drawing);

            int first = -1, last = -1;
            for (int i = 0; i <= lastRow; ++i)
                if (velto::SamePathIgnoringCase(arrVar.at(velto::ExecDrawPath, i), fullName)) {
                    if (first < 0) first = i;
                    last = i;
                }
            if (first < 0) {
                first = 0;
                last = lastRow;
            }

            const QString number = arrVar.at(velto::ExecNumber, first);
            const QString designation =
                (velto::IsBasicExecution(number)
                     ? arrVar.at(velto::ExecBaseOboz, first)
                     : arrVar.at(velto::ExecBaseOboz, first) + QLatin1Char('-') + number) +
                QStringLiteral(" СБ");

            bool changed = false;
            int sheetNumber = 0;
            for (const auto& sheet : drawing->sheets) {
                ++sheetNumber;
                if (!sheet) continue;
                const QString sheetName = sheet->name;
                if (sheetNumber == 1 && first < last && bTableProdsUpdate) {
                    TableProdsAddUpdate(sheet, arrVar, first, last, indexName,
                                        arrVar.at(velto::ExecProject, 0), sbOccu);
                    changed = true;
                    endOnStop();
                }
                if (!bItemsUpdate) break;

                WritePanel(sbOccu, kRec, QString());
                WritePanel(
                    sbOccu, kState,
                    joined({designation, QStringLiteral(" > "), sheetName, QStringLiteral(" > "),
                            QStringLiteral(" Обновление номеров позиций в тексте"),
                            QStringLiteral("...")}));
                endOnStop();
                SP_ItemsRenumberInToDrawingTexts(sheet);
                endOnStop();

                const auto& occuArray = velto::ctx().OccuArray;
                long leaderNotes = 0;
                for (size_t i = 1; i < occuArray.size(); ++i)
                    if (occuArray[i] && occuArray[i]->ThisLeaderNote &&
                        occuArray[i]->ShIndex == sheetNumber)
                        ++leaderNotes;
                long total = leaderNotes;
                for (const auto& balloon : sheet->balloons)
                    if (balloon) total += long(balloon->valueSets.size());
                WritePanel(sbOccu, kRec, counterText(0, total));
                WritePanel(
                    sbOccu, kState,
                    joined({designation, QStringLiteral(" > "), sheetName, QStringLiteral(" > "),
                            QStringLiteral(" Обновление номеров позиций на полках "
                                           "линий-выносок"),
                            QStringLiteral("...")}));
                endOnStop();

                long counter = 0;
                if (leaderNotes > 0) {
                    for (const auto& note : sheet->drawingNotes) {
                        if (!note || note->type != cadm::kLeaderNoteObject) continue;
                        const auto set = note->attributeSets.Item(QLatin1String(fmt::kSetVelto));
                        const cadm::Attribute* naim =
                            set ? set->Item(QLatin1String(fmt::kOccuNaim)) : nullptr;
                        if (!naim) continue;
                        const QString name = naim->value.toString();
                        ++counter;
                        WritePanel(sbOccu, kRec, counterText(counter, total));
                        endOnStop();
                        clsOccu* record = leaderNoteRecord(*set, name, sheetNumber);
                        if (!record) continue; // a note no record stands for keeps its text
                        fmt::UpdateLeaderNoteSet(note->attributeSets, note->position, *record);
                        note->text = SP_PoziToText(note->text, record->POZI);
                        note->formattedText = note->text;
                    }
                }

                SP_BalloonUpdate(sheet, counter, total, sbOccu);
                endOnStop();
                clearPanels(sbOccu);
                endOnStop();
                changed = true;
            }

            if (bItemsUpdate) {
                const auto& options = velto::ctx().execOptions;
                SP_PartsListsUpdate(drawing, arrVar, first, last, titleItem, titlePnum, titleDesc,
                                    sbOccu, false, options && options->BaseViewNamesUpdate);
                endOnStop();
                for (int i = first; i <= last; ++i)
                    renumberedCodes.insert(arrVar.at(velto::ExecProjIndex, i));
            }
            if (changed) drawing->markChanged();
        }

        // What the drawings now show is what a later renumbering starts from.
        for (size_t i = 1; i < velto::ctx().OccuArray.size(); ++i)
            if (clsOccu* r = velto::ctx().OccuArray[i].get();
                r && renumberedCodes.contains(r->VarCode))
                r->PoziOld(r->POZI);
        clearPanels(sbOccu);
        SharedEventPacer().restart();
        SharedEventPacer().pass();
    } catch (const Stopped&) {
        // A stop leaves the panels as they stand and the records as they are.
    } catch (const std::exception& e) {
        clearPanels(sbOccu);
        if (!velto::ctx().StopFlag) velto::ReportFailure(QStringLiteral("SP_DrawingUpdate"), e);
    }
}
