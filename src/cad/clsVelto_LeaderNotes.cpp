// The items a designer writes on an assembly drawing as leader notes tagged with the set
// "Velto": each becomes a record of OccuArray before the components of the executions are read.

#include "cad/CadFormats.h"
#include "cad/clsOccu.h"
#include "cad/clsVelto.h"
#include "core/Context.h"
#include "core/Messages.h"
#include "core/clsFunc.h"
#include "platform/runtime/StatusReporter.h"

#include <QRegularExpression>

namespace {

// Where the position a note shows begins: " X = " after the item, or at the start.
const QString kPositionStart = QStringLiteral("X = ");

// A whole number of pieces written with its unit, "12 шт" or "12 шт.": the number alone.
// The quantity rules would take "12 шт" for a mass, as it ends in "т".
QString piecesWithUnit(const QString& koli)
{
    static const QRegularExpression re(QStringLiteral("^([1-9][0-9]{0,3}) ?шт\\.?$"));
    const QRegularExpressionMatch m = re.match(koli);
    return m.hasMatch() ? m.captured(1) : QString();
}

QString koliOf(const cadm::AttributeSets& sets)
{
    const auto set = sets.Item(QLatin1String(velto::cadfmt::kSetVelto));
    if (!set) return QString();
    const cadm::Attribute* koli = set->Item(QLatin1String(velto::cadfmt::kOccuKoli));
    return koli ? koli->value.toString() : QString();
}

// The message for a note that is attached to no view, on a drawing of several executions.
QString unattachedNoteMessage(const QString& positionText, const QString& firstCode)
{
    return QStringLiteral("   Вероятно линия-выноска ") + positionText.mid(1) +
           QStringLiteral(" не подсоединена к линиям вида.") + QStringLiteral("\r\n") +
           QStringLiteral("Это не позволит включить ее в соответствующее виду исполнение.") +
           QStringLiteral("\r\n") + QStringLiteral("Линия-выноска будет включена в исполнение ") +
           QLatin1Char('"') + velto::QuotedText(firstCode) + QLatin1Char('"');
}

} // namespace

void clsVelto::SP_LeaderNotesQuery(const Doc& oDrawDoc, const velto::ExecutionsTable& arrVar,
                                   std::int32_t appVer, clsFunc& oFunc, rt::StatusReporter* sbOccu,
                                   std::int32_t& recordCounter)
{
    using namespace velto::cadfmt;
    if (!oDrawDoc) return;
    auto& occuArray = velto::ctx().OccuArray;
    rt::StatusLine* recPanel = rt::PanelOf(sbOccu, QStringLiteral("rec"));
    const int lastExecution = arrVar.upperBound();
    int ordinal = 0;
    int shown = 0;
    std::int32_t sheetNumber = 0;
    for (const auto& sheet : oDrawDoc->sheets) {
        ++sheetNumber;
        for (const auto& note : sheet->drawingNotes) {
            if (!note || !note->isLeaderNote()) continue;
            // The model the note points at: the view of the geometry it is attached to, else
            // the view its leader's first leaf node is attached to. Older versions give none.
            QString modelPath;
            if (appVer > 10) {
                std::shared_ptr<cadm::DrawingView> view;
                if (!note->attachedView.isEmpty()) view = sheet->ViewNamed(note->attachedView);
                if (!view && !note->leaderAttachedView.isEmpty())
                    view = sheet->ViewNamed(note->leaderAttachedView);
                modelPath = DrawViewFullFileName(view);
            }
            const QString positionText = LeaderNoteSuffix(note->position);
            if (!note->attributeSets.Item(QLatin1String(kSetVelto))) continue;

            ++recordCounter;
            if (occuArray.size() <= size_t(recordCounter))
                occuArray.resize(size_t(recordCounter) + 1);
            auto record = std::make_shared<clsOccu>(mSettings);
            occuArray[size_t(recordCounter)] = record;
            record->OccuID = recordCounter;

            LeaderNoteItem item;
            try {
                item =
                    ReadLeaderNoteSet(note->attributeSets, note->position, recordCounter, *record);
            } catch (const std::exception&) {
                // An attribute that cannot be written leaves the record as far as it came.
            }
            if (const QString pieces = piecesWithUnit(koliOf(note->attributeSets));
                !pieces.isEmpty()) {
                record->Mass(QString());
                record->Quantity(QString());
                record->Pieces = pieces;
            }
            if (!item.hasNaim) continue;

            record->ThisLeaderNote = true;
            record->LineNew = item.line;
            record->LineOld = item.line;
            // The item number is the note's first number; the position a freshly tagged note
            // shows (" X = 123 мм  Y = 57 мм") holds none.
            QString text = note->text;
            if (const qsizetype at = text.indexOf(kPositionStart); at >= 0) text.truncate(at);
            QString before, after;
            record->PoziOld(oFunc.ExtractNaturalNumber(text, before, after));
            record->ShIndex = sheetNumber;
            ++ordinal;
            record->FileName =
                QLatin1String(kLeaderNoteName) + QLatin1Char(' ') + QString::number(ordinal);
            ++shown;
            velto::SetStatusText(recPanel, QString::number(shown));

            if (appVer == 10) {
                record->VarCode = arrVar.at(velto::ExecProjIndex, 0);
                record->VarNumb = arrVar.at(velto::ExecNumber, 0);
            } else if (!modelPath.isEmpty()) {
                for (int j = 0; j <= lastExecution; ++j)
                    if (arrVar.at(velto::ExecAssemblyPath, j) == modelPath) {
                        record->VarCode = arrVar.at(velto::ExecProjIndex, j);
                        record->VarNumb = arrVar.at(velto::ExecNumber, j);
                        break;
                    }
            } else {
                record->VarCode = arrVar.at(velto::ExecProjIndex, 0);
                record->VarNumb = arrVar.at(velto::ExecNumber, 0);
                if (lastExecution > 0)
                    velto::ProgramMsgBox(
                        unattachedNoteMessage(positionText, arrVar.at(velto::ExecProjIndex, 0)), 0);
            }
        }
    }
}
