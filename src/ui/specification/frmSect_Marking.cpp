// The sections dialog's marks: a marked document kind puts its document into the documents
// section for the chosen execution, an unmarked one takes it out; the format and suffix of the
// chosen document and its approval sheet. Every change goes back to the window at once.

#include "ui/specification/frmSect.h"

#include "core/Context.h"
#include "core/Executions.h"
#include "core/Messages.h"
#include "core/Settings.h"
#include "core/TextHelpers.h"
#include "platform/widgets/CheckListBox.h"
#include "platform/widgets/MessageService.h"
#include "platform/widgets/TreeView.h"
#include "ui/specification/SectRules.h"
#include "ui/specification/frmSpec.h"

#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QSignalBlocker>
#include <stdexcept>

namespace sr = velto::sect;
namespace Doku = velto::Doku;
using velto::ctx;

namespace {

// The kinds-table row of a list item, or an empty row.
QStringList sectMarkingKind(const wid::CheckListBox* list, int index)
{
    if (index < 0 || index >= list->listCount()) return QStringList(Doku::Count);
    const int r = list->itemData(index);
    const QVector<QStringList>& kinds = ctx().DocTypesTable;
    QStringList kind = r >= 0 && r < kinds.size() ? kinds.at(r) : QStringList();
    while (kind.size() < Doku::Count)
        kind << QString();
    return kind;
}

} // namespace

QString frmSect::currentSuffix() const
{
    const QString x = cboIsp->currentText();
    return x.isEmpty() ? QStringLiteral("00") : x;
}

void frmSect::handDocumentsBack()
{
    frmSpec* spec = specWindow();
    if (!spec) return;
    spec->arrDoku(arrDoku);
    bool sort = true, move = false, fillOccu = false;
    QString select;
    std::int32_t lastIndex = 0;
    spec->FillingSpecAndOccu(sort, select, move, fillOccu, lastIndex);
}

void frmSect::refillVarFor(const QString& execution)
{
    FillingTreeViewVar(execution);
    if (wid::TreeNode* node = tvVar->node(sr::VarNodeKeyOf(execution)))
        tvVar->setSelectedNode(node);
}

bool frmSect::FindConstData(int executions, velto::DokuArray* rows)
{
    velto::DokuArray& target = rows ? *rows : arrDoku;
    velto::DokuArray work = target;
    try {
        const bool merged = sr::FindConstData(executions, work);
        target = work;
        return merged;
    } catch (const std::exception& e) {
        velto::AppMsgBox(QStringLiteral("FindConstData: ") + QString::fromUtf8(e.what()),
                         wid::mb::OK);
        return false;
    }
}

void frmSect::lstNaim_ItemCheck(int index)
{
    if (mbFilling || lstNaim->listIndex() < 0 || index < 0 || index >= lstNaim->listCount()) return;
    QString execution = VarByVarNode();
    if (section() == sr::kKomtSection) {
        FillingTreeViewVar(execution);
        return;
    }
    if (section() != sr::kDokuSection) return;
    const QStringList kind = sectMarkingKind(lstNaim, index);
    // The kind's default format shown; the flag keeps the combo's handlers from running.
    mbFilling = true;
    {
        const QSignalBlocker quiet(cboSU);
        cboSU->setCurrentText(kind.at(Doku::Format));
    }
    mbFilling = false;
    // The kind's document row added for the execution, or removed.
    const sr::RowEdit edit = lstNaim->checked(index)
                                 ? sr::MarkDocument(arrDoku, kind, execution, currentSuffix())
                                 : sr::UnmarkDocument(arrDoku, kind.at(Doku::Numb), execution);
    velto::DokuArray rows = edit.rows;
    // A document present for every execution becomes one constant row, unless a row was just
    // converted or removed.
    const int executions = velto::TheExecutions().count();
    const bool merged =
        executions > 1 && !edit.converted && !edit.removed && FindConstData(executions, &rows);
    if (merged) execution.clear();
    arrDoku = rows;
    if (!merged && edit.statusRow >= 0) DocObozNaim(arrDoku, edit.statusRow);
    // The executions tree rebuilt with the execution selected; a removal shows the item again; the
    // window gets the documents back.
    FillingTreeViewVar(execution);
    if (!execution.isEmpty())
        if (wid::TreeNode* node = tvVar->node(sr::VarNodeKeyOf(execution)))
            tvVar->setSelectedNode(node);
    if (edit.removed) lstNaim_Click();
    handDocumentsBack();
}

void frmSect::cboSU_Change()
{
    if (!mbFilling) cboSU_Click();
}

void frmSect::cboSU_Click()
{
    const int index = lstNaim->listIndex();
    if (mbFilling || index < 0 || section() != sr::kDokuSection) return;
    const QStringList kind = sectMarkingKind(lstNaim, index);
    if (!lstNaim->checked(index)) {
        mbFilling = true;
        {
            const QSignalBlocker quiet(cboSU);
            cboSU->setCurrentText(kind.at(Doku::Format));
        }
        mbFilling = false;
        return;
    }
    // The format goes into the kind's row of the execution shown, as the suffix does.
    const int j = sr::DocRowByName(arrDoku, kind.at(Doku::NaimLine), VarByVarNode());
    if (j < 0) return;
    arrDoku.at(Doku::Format, j) = cboSU->currentText();
    handDocumentsBack();
}

void frmSect::cboIsp_KeyUp(int keyCode, int shift)
{
    (void)shift;
    if (keyCode == 13 && cboIsp->currentText().isEmpty()) {
        const QSignalBlocker quiet(cboIsp);
        cboIsp->setCurrentText(QStringLiteral("00"));
    }
    cboIsp_Click();
}

void frmSect::cboIsp_Click()
{
    const int index = lstNaim->listIndex();
    if (index < 0 || section() != sr::kDokuSection || !lstNaim->checked(index)) return;
    const QStringList kind = sectMarkingKind(lstNaim, index);
    const QString execution = VarByVarNode();
    const QString suffix = currentSuffix();
    // The suffix into the kind's row of this execution and into its approval sheet's; rows now
    // alike for every execution merge into one constant row.
    const int j = sr::DocRowByName(arrDoku, kind.at(Doku::NaimLine), execution);
    if (j >= 0) {
        arrDoku.at(Doku::Suffix, j) = suffix;
        DocObozNaim(arrDoku, j);
        const int sheet = sr::ApprovalRowOf(arrDoku, j);
        if (sheet >= 0) arrDoku.at(Doku::Suffix, sheet) = suffix;
    }
    const int executions = velto::TheExecutions().count();
    if (executions > 1) FindConstData(executions);
    // The tree and the item shown again for the execution; the window gets the documents back.
    refillVarFor(execution);
    lstNaim_Click();
    handDocumentsBack();
}

void frmSect::chkLU_Click()
{
    // The label shows the box's state on every click, also when code sets the box.
    const bool set = chkLU->isChecked();
    QFont f = lblLU->font();
    f.setBold(set);
    lblLU->setFont(f);
    QPalette p = lblLU->palette();
    p.setColor(QPalette::WindowText,
               set ? QColor(255, 0, 0) : palette().color(QPalette::Disabled, QPalette::Text));
    lblLU->setPalette(p);
    // From here on only for a click on a documentation item, not for a change made by code.
    const int index = lstNaim->listIndex();
    if (mbApprovalFilling || index < 0 || section() != sr::kDokuSection) return;
    try {
        // An unmarked kind is marked first, which adds its document; setting the box again runs
        // this handler anew with the kind marked.
        if (!lstNaim->checked(index)) {
            lstNaim->setChecked(index, true);
            lstNaim_ItemCheck(index);
            {
                const QSignalBlocker quiet(chkLU);
                chkLU->setChecked(true);
            }
            chkLU_Click();
            return;
        }
        const QStringList kind = sectMarkingKind(lstNaim, index);
        const QString code = kind.at(Doku::DocCode);
        const QString execution = VarByVarNode();
        const QString suffix = currentSuffix();
        // The approval-sheet row inserted after its document, or removed.
        int changed = -1;
        QString documentNode;
        if (set) {
            changed = sr::AddApprovalSheet(arrDoku, code, suffix, execution,
                                           ctx().settings->PageApprovalNote);
            if (changed >= 1)
                documentNode = velto::ObozWithExecution(arrDoku.at(Doku::Base, changed - 1),
                                                        arrDoku.at(Doku::Suffix, changed - 1)) +
                               u' ' + code;
        } else {
            const velto::DokuArray before = arrDoku;
            changed = sr::RemoveApprovalSheet(arrDoku, code, suffix, execution);
            if (changed >= 1)
                documentNode = velto::ObozWithExecution(before.at(Doku::Base, changed - 1),
                                                        before.at(Doku::Suffix, changed - 1)) +
                               u' ' + code;
        }
        // The window gets the documents back at once, whether or not a row changed.
        handDocumentsBack();
        // The sheet's node added after its document's node, or removed with the document's node
        // selected.
        if (changed < 0) return;
        const QString sheetKey = documentNode + QStringLiteral("-ЛУ_") + execution;
        const QString documentKey = documentNode + u'_' + execution;
        if (set) {
            wid::TreeNode* node = tvVar->addNodeAfter(
                documentKey, sheetKey, documentNode + QStringLiteral("-ЛУ"), QStringLiteral("lu"));
            node->setTag(execution);
        } else {
            if (tvVar->hasNode(sheetKey)) tvVar->removeNode(sheetKey);
            if (wid::TreeNode* node = tvVar->node(documentKey)) tvVar->setSelectedNode(node);
        }
    } catch (const std::exception& e) {
        velto::AppMsgBox(QStringLiteral("chkLU_Click: ") + QString::fromUtf8(e.what()),
                         wid::mb::OK);
    }
}
