// The sections dialog's order of document kinds: a kind moved down or up in the database and
// in the dialog, the ESKD order by weight code, and the clearing of the documents section.

#include "ui/specification/frmSect.h"

#include "core/Context.h"
#include "core/Executions.h"
#include "core/Messages.h"
#include "core/TextHelpers.h"
#include "db/clsDesiDocDB.h"
#include "platform/dbconn/Connection.h"
#include "platform/widgets/CheckListBox.h"
#include "platform/widgets/MessageService.h"
#include "platform/widgets/TreeView.h"
#include "ui/specification/SectRules.h"

#include <QCoreApplication>

namespace sr = velto::sect;
namespace Doku = velto::Doku;
using velto::ctx;

namespace {

QString sectOrderField(int kindRow, int field)
{
    const QVector<QStringList>& kinds = ctx().DocTypesTable;
    return kindRow >= 0 && kindRow < kinds.size() ? kinds.at(kindRow).value(field) : QString();
}

void sectOrderBaseIntoKinds()
{
    const QString base = velto::TheExecutions().at(velto::ExecBaseOboz, 0);
    for (QStringList& kind : ctx().DocTypesTable) {
        while (kind.size() < Doku::Count)
            kind << QString();
        kind[Doku::Base] = base;
    }
}

// The two order numbers written in one transaction: both or neither.
bool sectOrderExchange(clsDesiDocDB& db, const QString& idI, const QString& numbI,
                       const QString& idJ, const QString& numbJ)
{
    clsDesiDocDB::ConnBracket bracket(db);
    if (!bracket) return false;
    dbc::Transaction transaction(db.connection());
    QVector<QStringList> unused;
    if (db.DocTypeShift(idI, numbJ, unused) != 1) return false;
    if (db.DocTypeShift(idJ, numbI, unused) != 1) return false;
    transaction.commit();
    return true;
}

} // namespace

void frmSect::cmdArrow_Click(int index)
{
    auto& c = ctx();
    // The neighbour the selected kind moves to; nothing at either end of the list.
    const int i = lstNaim->listIndex();
    const int j = sr::MoveTargetRow(i, lstNaim->listCount(), index == 0);
    if (j < 0 || !c.DesiDocDB) return;
    // The two kinds' marks, ids, order numbers and list texts, read before anything changes.
    const bool markedI = lstNaim->checked(i);
    const bool markedJ = lstNaim->checked(j);
    const int ki = lstNaim->itemData(i);
    const int kj = lstNaim->itemData(j);
    const QString idI = sectOrderField(ki, Doku::TdocId);
    const QString idJ = sectOrderField(kj, Doku::TdocId);
    const QString numbI = sectOrderField(ki, Doku::Numb);
    const QString numbJ = sectOrderField(kj, Doku::Numb);
    const QString textI =
        u' ' + sectOrderField(ki, Doku::DocCode) + u'\t' + sectOrderField(ki, Doku::NaimLine);
    const QString textJ =
        u' ' + sectOrderField(kj, Doku::DocCode) + u'\t' + sectOrderField(kj, Doku::NaimLine);
    // The two order numbers exchanged in the database first: when that fails, nothing else changes.
    if (!sectOrderExchange(*c.DesiDocDB, idI, numbI, idJ, numbJ)) {
        velto::AppMsgBox(
            QStringLiteral("Не могу изменить порядок следования документов в базе данных"),
            wid::mb::Critical);
        return;
    }
    // The kinds reloaded in their new order, keeping the names changed in the dialog and taking the
    // current base designation.
    const QVector<QStringList> before = c.DocTypesTable;
    c.DocTypesTable = c.DesiDocDB->DocTypeFromDB(QString(), true, true, false, false).table;
    sr::KeepKindNames(c.DocTypesTable, before);
    sectOrderBaseIntoKinds();
    // The two rows of the list exchange marks and texts; the flag keeps the list's handlers quiet,
    // and the events they queued run once it is cleared.
    mbFilling = true;
    lstNaim->setChecked(i, markedJ);
    lstNaim->setChecked(j, markedI);
    lstNaim->setItemText(i, textJ);
    lstNaim->setItemText(j, textI);
    lstNaim->setListIndex(j);
    mbFilling = false;
    QCoreApplication::processEvents();
    // Every document of the two kinds takes its kind's new number, in that order; with both kinds
    // marked, the executions tree is rebuilt for the new order.
    if (!markedI && !markedJ) return;
    sr::RenumberDocuments(arrDoku, idI, numbJ, idJ, numbI);
    handDocumentsBack();
    QString execution;
    if (markedI && markedJ) {
        lstNaim->setChecked(j, true);
        execution = VarByVarNode();
        FillingTreeViewVar(execution);
    }
    // The moved kind's document selected in the executions tree.
    for (int r = 0; r < arrDoku.count(); ++r)
        if (arrDoku.at(Doku::TdocId, r) == (markedI ? idI : idJ)) {
            const QString key =
                velto::ObozWithExecution(arrDoku.at(Doku::Base, r), arrDoku.at(Doku::Suffix, r)) +
                u' ' + arrDoku.at(Doku::DocCode, r) + u'_' + execution;
            if (wid::TreeNode* node = tvVar->node(key)) tvVar->setSelectedNode(node);
            break;
        }
}

void frmSect::cmdSequByESKD_Click()
{
    auto& c = ctx();
    if (!c.DesiDocDB) return;
    // The kinds put in ESKD order in the database, and their new numbers taken in memory, so that
    // later moves agree with the database.
    c.DesiDocDB->DocTypeShift(QString(), QString(), c.DocTypesTable);
    for (int r = 0; r < c.DocTypesTable.size(); ++r) {
        QStringList& kind = c.DocTypesTable[r];
        while (kind.size() < Doku::Count)
            kind << QString();
        kind[Doku::Numb] =
            r < 1000 ? QStringLiteral("%1").arg(r, 3, 10, QLatin1Char('0')) : QString::number(r);
    }
    // The documents sorted by weight, each taking its kind's new number.
    if (!arrDoku.at(Doku::DocCode, 0).isEmpty() || !arrDoku.at(Doku::Weight, 0).isEmpty()) {
        QVector<QStringList> table;
        for (int i = 0; i < arrDoku.count(); ++i) {
            QStringList row;
            for (const QString& f : arrDoku.entry(i))
                row << f;
            table << row;
        }
        clsDesiDocDB::SortTDocByWeight(table, 0, int32_t(table.size()) - 1);
        for (int i = 0; i < table.size(); ++i)
            for (int f = 0; f < Doku::Count; ++f)
                arrDoku.at(f, i) = table.at(i).value(f);
        sr::NumbersFromKinds(arrDoku, c.DocTypesTable);
    }
    // Handed back; the list is refilled in the new order.
    handDocumentsBack();
    if (wid::TreeNode* node = tvSect->selectedNode()) tvSect_NodeClick(node);
}

void frmSect::cmdClear_Click()
{
    if (section() != sr::kDokuSection) return;
    // Every document of the section goes: asked first, No the default.
    if (velto::AppMsgBox(QStringLiteral("Удалить все документы из раздела \"Документация\"?"),
                         wid::mb::YesNo | wid::mb::Question | wid::mb::DefaultButton2) !=
        wid::mb::ResYes)
        return;
    arrDoku.clear();
    if (wid::TreeNode* first = tvSect->firstNode()) tvSect_NodeClick(first);
    FillingTreeViewVar(QString());
    handDocumentsBack();
}
