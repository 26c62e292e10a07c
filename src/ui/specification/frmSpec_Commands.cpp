// The component menu's commands on the list's selected row: the item number of the preceding
// record, permitted substitutes added and removed, the part of a bought article, the parts a
// virtual blank is for, the quantity of a leader-note or virtual record, and the entries that
// hand over to the record editor. Each changes records of the array only (the output writes
// them into the model) and ends with the rebuild of grids and list. The decisions are the
// plain functions of SpecCommandRules.h.

#include "ui/specification/frmSpec.h"

#include "cad/clsOccu.h"
#include "cad/clsVelto.h"
#include "core/Context.h"
#include "core/Executions.h"
#include "core/Messages.h"
#include "core/Settings.h"
#include "platform/runtime/Error.h"
#include "platform/runtime/Text.h"
#include "platform/widgets/FileDialogs.h"
#include "platform/widgets/ListView.h"
#include "platform/widgets/MessageService.h"
#include "platform/widgets/StatusPanel.h"
#include "platform/widgets/TabStrip.h"
#include "platform/widgets/WaitCursor.h"
#include "ui/specification/SpecCommandRules.h"
#include "ui/specification/SpecInclusion.h"
#include "ui/specification/SpecListRules.h"

#include <QAction>
#include <QCoreApplication>
#include <QDir>
#include <optional>

using velto::ctx;

namespace {

// The record of a list row; a row naming no record is a failure.
int commandRecordOfRow(const wid::ListItem* item)
{
    bool ok = false;
    const int index = item->toolTipText().toInt(&ok);
    if (!ok || index < 1 || index >= int(ctx().OccuArray.size()))
        throw rt::Error(QStringLiteral("Нет записи ") + item->toolTipText());
    return index;
}

// The selected execution tab's project index, number and litera.
struct CommandExecution {
    QString code, number, litera;
};
CommandExecution commandExecution(const wid::TabStrip* tabs)
{
    const velto::ExecutionsTable& e = velto::TheExecutions();
    const int tab = tabs->selectedIndex();
    const int i = tab >= 1 && tab <= e.count() ? tab - 1 : 0;
    return {e.at(velto::ExecProjIndex, i), e.at(velto::ExecNumber, i), e.at(velto::ExecLiteras, i)};
}

// A command's failure: its name, ": " and the description.
template <class Body> void commandReporting(const char* handler, Body&& body)
{
    try {
        body();
    } catch (const std::exception& e) {
        velto::ReportFailure(QLatin1String(handler), e);
    }
}

// An item number that is one: it holds a digit other than zero.
bool commandNumbered(const QString& pozi)
{
    for (const QChar c : pozi)
        if (c >= QLatin1Char('1') && c <= QLatin1Char('9')) return true;
    return false;
}

// The name column of a row (the list's column 3).
QString commandRowName(const wid::ListItem* item)
{
    return item ? item->subItem(2) : QString();
}

// The rebuild every command ends with: sorted, the row of `name` selected again.
void commandRebuild(frmSpec& w, const QString& name)
{
    bool sort = true, move = false, fill = true;
    QString select = name;
    std::int32_t top = 0;
    w.FillingSpecAndOccu(sort, select, move, fill, top);
}
} // namespace

// ---- Item number as the preceding record's --------------------------------------------------

void frmSpec::mnuPoziAsPrev_Click()
{
    commandReporting("mnuPoziAsPrev_Click", [this] {
        wid::ListItem* item = lvOccu->selectedItem();
        if (mbEditData || mbItemClick || !item || !commandNumbered(item->tag())) return;
        mnuPoziAsPrev->setChecked(!mnuPoziAsPrev->isChecked());
        const bool on = mnuPoziAsPrev->isChecked();
        const wid::WaitCursor wait;
        QCoreApplication::processEvents();
        auto& records = ctx().OccuArray;
        const clsOccu& o = *records[size_t(commandRecordOfRow(item))];
        QString key;
        const QString select = velto::SpecOccuKey(o.LineNew, key);
        const QString name = velto::SpecNamePart(o.LineNew);
        for (size_t i = 1; i < records.size(); ++i)
            if (velto::SpecNamePart(records[i]->LineNew) == name)
                records[i]->PoziAsPrev = on ? QStringLiteral("1") : QStringLiteral("0");
        markSpecChanged();
        commandRebuild(*this, select);
    });
}

// ---- Permitted substitutes ------------------------------------------------------------------

void frmSpec::mnuSubstituteAdd_Click()
{
    commandReporting("mnuSubstituteAdd_Click", [this] {
        velto::Context& c = ctx();
        wid::ListItem* item = lvOccu->selectedItem();
        if (mbEditData || !item || !c.fileDialogs) return;
        const int index = commandRecordOfRow(item);
        const QString name = commandRowName(item);
        // The substitute's file, chosen from the project folder.
        wid::OpenFileRequest request;
        request.title = QStringLiteral("Выбор производственно-технологического варианта изделия");
        request.filters = {{QStringLiteral("Autodesk Inventor Files (*.iam;*.ipt)"),
                            QStringLiteral("*.iam;*.ipt")}};
        if (!mDirPj.isEmpty() && QDir(mDirPj).exists()) request.folder = mDirPj;
        request.owner = this;
        const QString chosen = c.fileDialogs->openFile(request);
        if (chosen.isEmpty()) return;
        // A substitute must be another file than the part it replaces.
        const QString replaced = c.OccuArray[size_t(index)]->FullFileName;
        if (chosen.compare(replaced, Qt::CaseInsensitive) == 0) {
            velto::AppMsgBox(QStringLiteral("Производственно-технологический вариант изделия "
                                            "должен иметь отличное имя файла"),
                             wid::mb::Critical);
            return;
        }
        // A file that this execution already holds is refused.
        std::optional<wid::WaitCursor> wait(std::in_place);
        QCoreApplication::processEvents();
        const CommandExecution e = commandExecution(tsVars);
        for (size_t i = 1; i < c.OccuArray.size(); ++i) {
            const clsOccu& o = *c.OccuArray[i];
            if (o.VarNumb == e.number && o.FullFileName == chosen) {
                wait.reset();
                velto::AppMsgBox(QStringLiteral("Выбранный производственно-технологический "
                                                "вариант изделия\r\nуже присутствует в текущем "
                                                "исполнении"),
                                 wid::mb::Information);
                return;
            }
        }
        if (!c.Velto) return;
        // The substitute read from its model, with its blank when it is made from one; the records
        // it replaces are marked as replaced.
        const velto::Settings& s = *c.settings;
        c.Velto->SP_SubstituteAdd(chosen, replaced, s.AttrNamesFor, e.code, e.number, e.litera,
                                  s.FindPartDraw, QString(), sbOccu, mCadVersion, true);
        // A stopped read may have added nothing: no record's section is touched then.
        if (c.StopFlag) {
            c.StopFlag = false;
            wait.reset();
            velto::AppMsgBox(QStringLiteral("Остановлено пользователем"), wid::mb::Critical);
            return;
        }
        // The sections of the substitute and its blank.
        auto& records = c.OccuArray;
        int last = int(records.size()) - 1;
        if (last > index && records[size_t(last)]->ThisZagot) {
            clsOccu& blank = *records[size_t(last)];
            blank.Sect(SectByNaim(velto::SpecCleanName(blank.LineNew)));
            --last;
        }
        if (last > 0) {
            clsOccu& substitute = *records[size_t(last)];
            substitute.Sect(SectByNaim(substitute.LineNew));
        }
        // Pieces and inclusion of the blank and the substitute recounted.
        const clsOccu& o = *records[size_t(index)];
        int blank = 0, substitute = 0, substituteBlank = 0;
        velto::ZagotOrSubstituteChange(records, index, e.number, o.Sect(),
                                       velto::SpecNamePart(o.LineNew), blank, substitute,
                                       substituteBlank);
        markSpecChanged();
        // Rebuilt with the row selected again; the panel counts the ticked rows.
        commandRebuild(*this, name);
        std::int32_t ticked = 0;
        RefreshCheckedItems(ticked);
        sbOccu->panel(QStringLiteral("rec"))
            ->setText(QStringLiteral("%1 / %2").arg(ticked).arg(lvOccu->itemCount()));
    });
}

void frmSpec::mnuSubstituteDel_Click()
{
    commandReporting("mnuSubstituteDel_Click", [this] {
        wid::ListItem* item = lvOccu->selectedItem();
        if (mbEditData || !item) return;
        // The row's place, noted before the records change.
        const int position = item->index();
        const int rows = lvOccu->itemCount();
        const int index = commandRecordOfRow(item);
        // The substitute and its blank removed; the records it replaced are untied.
        const CommandExecution e = commandExecution(tsVars);
        const velto::SpecSubstituteRemoval removal =
            velto::SpecRemoveSubstitute(ctx().OccuArray, index, e.number);
        if (removal.working == 0) return;
        markSpecChanged();
        // The row to select is read before the list is rebuilt.
        const int row = std::max(1, position == rows ? position - removal.removed : position);
        const QString name = commandRowName(lvOccu->item(std::min(row, rows)));
        commandRebuild(*this, name);
        std::int32_t ticked = 0;
        RefreshCheckedItems(ticked);
        sbOccu->panel(QStringLiteral("rec"))
            ->setText(QStringLiteral("%1 / %2").arg(ticked).arg(lvOccu->itemCount()));
    });
}

// ---- The record editor's commands -----------------------------------------------------------

void frmSpec::mnuOccuApplyOne_Click()
{
    cmdApply_Click(0);
}

void frmSpec::mnuOccuApplyCur_Click()
{
    cmdApply_Click(1);
}

void frmSpec::mnuOccuApplyIsp_Click()
{
    cmdApply_Click(2);
}

void frmSpec::mnuOccuFileToNaim_Click()
{
    cmdFileToNaim_Click();
}

void frmSpec::mnuOccuAttrToNaim_Click()
{
    cmdAttrToNaim_Click();
}

// ---- Part of a bought article ---------------------------------------------------------------

void frmSpec::mnuOccuPartOfBoughtArticle_Click()
{
    commandReporting("mnuOccuPartOfBoughtArticle_Click", [this] {
        wid::ListItem* item = lvOccu->selectedItem();
        if (mbEditData || mbItemClick || !item) return;
        clsOccu& o = *ctx().OccuArray[size_t(commandRecordOfRow(item))];
        o.PartOfBoughtArticle = mnuOccuPartOfBoughtArticle->isChecked() ? 0 : 1;
        cmdApply_Click(0);
    });
}

// ---- Blank for ------------------------------------------------------------------------------

void frmSpec::mnuOccuZagotDlya_Click()
{
    commandReporting("mnuOccuZagotDlya_Click", [this] {
        wid::ListItem* item = lvOccu->selectedItem();
        if (mbEditData || !item) return;
        auto& records = ctx().OccuArray;
        const int index = commandRecordOfRow(item);
        clsOccu& o = *records[size_t(index)];
        if (!o.ThisVirtComp) return;
        // The item numbers of the parts made from this blank, offered for editing.
        const QString execution = commandExecution(tsVars).number;
        const QString offered = velto::SpecZagotItemList(records, index, execution);
        const QString name = velto::SpecCleanName(o.LineNew);
        const QString answer = ctx().messages->InputBox(
            QStringLiteral("Введите через запятую\r\nномера позиций деталей, для которых\r\n\"") +
                velto::QuotedText(name) + QStringLiteral("\"\r\nявляется заготовкой"),
            QStringLiteral("Ввод номеров позиций деталей"), offered);
        // An answer that differs from the offer only in blanks or letter case changes nothing.
        if (velto::SpecZagotAnswerUnchanged(answer, offered)) return;
        // The parts of the numbers given become the blank's finished parts; the row shows the new
        // name, which is selected after the rebuild.
        const velto::SpecZagotChange change =
            velto::SpecZagotFor(records, index, execution, answer);
        o.ThisZagot = change.zagot;
        o.FinishedPaths(change.paths);
        o.LineNew = change.line;
        QString key;
        const QString select = velto::SpecOccuKey(o.LineNew, key);
        item->setSubItem(2, select);
        markSpecChanged();
        commandRebuild(*this, select);
    });
}

// ---- Change of quantity ---------------------------------------------------------------------

void frmSpec::mnuOccuChangeKoli_Click()
{
    commandReporting("mnuOccuChangeKoli_Click", [this] {
        wid::ListItem* item = lvOccu->selectedItem();
        if (mbEditData || !item) return;
        clsOccu& o = *ctx().OccuArray[size_t(commandRecordOfRow(item))];
        const QString name = commandRowName(item);
        // Only a product or a material in a section has a quantity to change.
        const velto::SpecQuantityKind kind = velto::SpecQuantityKindOf(item->iconKey());
        if (kind == velto::SpecQuantityKind::Refused) {
            velto::AppMsgBox(QStringLiteral("Для изменения количества поместите запись \r\nв "
                                            "один из разделов спецификации"),
                             wid::mb::Information);
            return;
        }
        const QString title = QStringLiteral("Изменение количества");
        // A product: a natural number of pieces.
        if (kind == velto::SpecQuantityKind::Product) {
            QString offered = item->subItem(4);
            offered.remove(QChar(160));
            const QString answer = rt::Trim(ctx().messages->InputBox(
                QStringLiteral("Введите новое количество изделия"), title, offered));
            if (answer.isEmpty()) return;
            const velto::SpecQuantityReply reply = velto::SpecPiecesOfAnswer(answer);
            if (reply.value.isEmpty()) {
                velto::AppMsgBox(reply.message, wid::mb::Exclamation);
                return;
            }
            o.Pieces = reply.value;
            o.Quantity(QString());
            markSpecChanged();
            commandRebuild(*this, name);
            return;
        }
        // A material, asked again while the answer is refused and the user retries.
        QString offered;
        for (int column : {5, 7, 8, 9})
            if (offered.isEmpty()) offered = item->subItem(column);
        for (;;) {
            const QString answer = rt::Trim(ctx().messages->InputBox(
                QStringLiteral("Введите новое количество материала и единицу измерения"), title,
                offered));
            if (answer.isEmpty()) return;
            const velto::SpecQuantityReply reply = velto::SpecMaterialOfAnswer(answer);
            if (!reply.value.isEmpty()) {
                o.Quantity(reply.value);
                o.Pieces.clear();
                markSpecChanged();
                commandRebuild(*this, name);
                return;
            }
            if (velto::AppMsgBox(reply.message, wid::mb::RetryCancel | wid::mb::Information) !=
                wid::mb::ResRetry)
                return;
        }
    });
}
