// The catalogues of database-editing mode: the section buttons list a catalogue of the
// design-documents database in the component list (designations of assembly units and parts,
// standard items, other purchased items, materials), and the three database buttons change the
// selected record to the name box's text, add that text as a new record, or delete the
// selected record. Texts and ids reach the database only as bound values. The decisions are the
// plain functions of SpecDataRules.h.

#include "ui/specification/frmSpec.h"

#include "core/Context.h"
#include "core/Messages.h"
#include "core/TextHelpers.h"
#include "core/clsFunc.h"
#include "db/clsDesiDocDB.h"
#include "platform/widgets/ListView.h"
#include "platform/widgets/MessageService.h"
#include "platform/widgets/RedrawFreeze.h"
#include "platform/widgets/StatusPanel.h"
#include "platform/widgets/WaitCursor.h"
#include "ui/specification/SpecDataRules.h"
#include "ui/specification/SpecWidgets.h"

#include <QCoreApplication>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QScopeGuard>
#include <functional>
#include <optional>

namespace rules = velto::specrules;
using rules::Catalogue;
using velto::ctx;

namespace {
namespace dbcat {

const QString kFillingState = QStringLiteral("Заполнение списка...");
const QString kDataState = QStringLiteral("Редактирование выпадающего списка");
const QString kDeletingState = QStringLiteral("Удаление записи из БД...");
const QString kNoSection = QStringLiteral("Не выбран раздел спецификации");
const QString kNotDeleted =
    QStringLiteral("Запись не удалена из базы данных. Возможно, ее там нет");
const QString kBreaks = QStringLiteral("SP");

// The catalogue of the pressed section button (the first pressed, in the buttons' order).
std::optional<Catalogue> pressedCatalogue(const frmSpec& w)
{
    const QRadioButton* buttons[] = {w.optSbor, w.optDeta, w.optStan, w.optPrch, w.optMate};
    for (int i = 0; i < 5; ++i)
        if (buttons[i]->isChecked()) return Catalogue(i);
    return std::nullopt;
}

QVector<QStringList>& catalogueList(frmSpec& w, Catalogue c)
{
    switch (c) {
    case Catalogue::Sbor:
        return w.arrSborDB;
    case Catalogue::Deta:
        return w.arrDetaDB;
    case Catalogue::Stan:
        return w.arrStanDB;
    case Catalogue::Prch:
        return w.arrPrchDB;
    case Catalogue::Mate:
        break;
    }
    return w.arrMateDB;
}

// Reads a catalogue list again, inside the caller's connection.
void reloadCatalogue(frmSpec& w, clsDesiDocDB& db, Catalogue c)
{
    const rules::CatalogueInfo& info = rules::CatalogueOf(c);
    QVector<QStringList>& list = catalogueList(w, c);
    if (info.designations)
        db.ExtractObozNaimFromDocus(list, info.title);
    else
        db.StanPrchMateFromDB(info.table, info.textField, kBreaks, list,
                              ctx().SelectedStandardPrefixes, info.standardOnly);
}

// Runs the section button's click again, which refills the list from its catalogue.
void clickCatalogue(frmSpec& w, Catalogue c)
{
    switch (c) {
    case Catalogue::Sbor:
        w.optSbor_Click();
        break;
    case Catalogue::Deta:
        w.optDeta_Click();
        break;
    case Catalogue::Stan:
        w.optStan_Click();
        break;
    case Catalogue::Prch:
        w.optPrch_Click();
        break;
    case Catalogue::Mate:
        w.optMate_Click();
        break;
    }
}

// The record id of a table row of a catalogue list; 0 when the row names none.
int recordId(const QVector<QStringList>& list, int row)
{
    if (row < 0 || row >= list.size()) return 0;
    bool ok = false;
    const int id = list.at(row).value(0).toInt(&ok);
    return ok ? id : 0;
}

// Scrolls the list back to the part it showed: its last row, then the row that was first.
void scrollBack(wid::ListView* list, int firstVisible)
{
    const int count = list->itemCount();
    if (count == 0) return;
    list->ensureVisible(list->item(count));
    if (firstVisible >= 1 && firstVisible <= count) list->ensureVisible(list->item(firstVisible));
}

// The first visible row (1-based), 0 for an empty list.
int firstVisibleRow(const wid::ListView* list)
{
    return list->itemCount() > 0 ? list->topIndex() + 1 : 0;
}

void setHeader(wid::ListView* list, const QString& caption, const QString& icon)
{
    if (list->columnHeaderCount() < 1) return;
    list->setColumnText(1, caption);
    list->setColumnIconKey(1, icon);
}

// A catalogue row as the list takes it; its document goes into the second column, when the
// list has one. Rows of one document share the list of that column: `last` holds the one of the
// row before.
wid::ListView::NewRow newRowOf(rules::CatalogueListRow r, bool documents, QStringList& last)
{
    QStringList subItems;
    if (documents && !r.document.isEmpty()) {
        if (last.isEmpty() || last.front() != r.document) last = QStringList{std::move(r.document)};
        subItems = last;
    }
    return {std::move(r.text), std::move(r.icon), std::move(subItems), QString()};
}
wid::ListView::NewRow newRowOf(rules::CatalogueListRow r, bool documents)
{
    QStringList none;
    return newRowOf(std::move(r), documents, none);
}

void appendCatalogueRows(wid::ListView* list, const QVector<rules::CatalogueListRow>& rows)
{
    const bool documents = list->columnHeaderCount() >= 2;
    QList<wid::ListView::NewRow> newRows;
    newRows.reserve(rows.size());
    for (const rules::CatalogueListRow& r : rows)
        newRows.push_back(newRowOf(r, documents));
    list->appendRows(newRows);
}

} // namespace dbcat
} // namespace

// ---- Lists ------------------------------------------------------------------------------------

void frmSpec::catalogueOfButton(int button)
{
    const Catalogue c = Catalogue(button);
    const rules::CatalogueInfo& info = rules::CatalogueOf(c);
    const QString headerIcon = QStringLiteral("head") + info.icon;
    if (!info.designations) {
        cmdDataChange->setEnabled(true);
        cmdDataAdd->setEnabled(true);
        txtNaim->clear();
        FillingListFromDB(dbcat::catalogueList(*this, c), info.title, headerIcon, info.icon, false);
        return;
    }
    // Designations are listed, not written, in this mode.
    cmdDataChange->setEnabled(false);
    cmdDataAdd->setEnabled(false);
    std::optional<wid::RedrawFreeze> freeze;
    if (!mbDataDel) freeze.emplace(this);
    lvOccu->clearItems();
    dbcat::setHeader(lvOccu, info.title, headerIcon);
    txtNaim->clear();
    const QVector<QStringList>& list = dbcat::catalogueList(*this, c);
    if (rules::CatalogueIsEmpty(list)) return;
    dbcat::appendCatalogueRows(lvOccu, rules::DesignationListRows(list, c, [](const QString& oboz) {
                                   return velto::SectByOboz(oboz);
                               }));
    sbOccu->panel(QStringLiteral("rec"))->setText(QString::number(lvOccu->itemCount()));
    lvOccu->setSelectedItem(nullptr);
}

void frmSpec::FillingListFromDB(const QVector<QStringList>& arr, const QString& heading,
                                const QString& headerIcon, const QString& itemIcon, bool flag)
{
    // The state panel says the list is being filled, painted now: the window is frozen next.
    wid::StatusPanel* state = sbOccu->panel(QStringLiteral("state"));
    state->setText(dbcat::kFillingState);
    sbOccu->repaint();
    // The delete command holds the freeze itself while it refills the list.
    std::optional<wid::RedrawFreeze> freeze;
    if (!mbDataDel) freeze.emplace(this);
    // With keep position, the first visible and the selected row are remembered before the
    // list is emptied. The catalogue's header is set on the emptied list: a header changed
    // while the rows are there has them all laid out anew as the emptying clears the selection.
    int firstVisible = 0, selected = 0;
    if (flag) {
        firstVisible = dbcat::firstVisibleRow(lvOccu);
        if (const wid::ListItem* item = lvOccu->selectedItem()) selected = item->index();
    }
    lvOccu->clearItems();
    dbcat::setHeader(lvOccu, heading, headerIcon);
    // An empty catalogue ends here and leaves the state text as it is.
    if (rules::CatalogueIsEmpty(arr)) return;
    // The document part runs from the word the documents list knows to the end of the name,
    // so that the row and its document give the stored name back (the editor joins them).
    clsDesiDocDB* db = ctx().DesiDocDB.get();
    // Most names hold the word after a blank: the row's text is then what stands before it, and
    // only the word is asked for; the name is read whole, the word taken out of it, only when
    // the word stands elsewhere. Every row's text is a copy of its own, made with the rows: the
    // list, emptied, walks texts that lie together, not through the whole of a long catalogue.
    const std::function<QString(QString&)> documentOf = [db](QString& name) {
        if (!db) return QString();
        const QString stored = name;
        const QString word = db->DocumWordOfNaim(name);
        if (word.isEmpty()) {
            if (!name.isEmpty() && name.isSharedWith(stored))
                name = QString(stored.constData(), stored.size());
            return QString();
        }
        // (a word found after a blank leaves a text shorter than the stored name)
        QString text = stored;
        QString part = rules::CatalogueDocumentPart(stored, word, text);
        if (text.size() < stored.size()) {
            name = std::move(text);
            return part;
        }
        name = stored;
        return rules::CatalogueDocumentPart(stored, db->DocumFromNaimOnce(name), name);
    };
    {
        // Row by row into the list's rows, without a table of rows in between. The rows go in
        // batches through one buffer, which stays small enough to be reused warm: a long
        // catalogue does not make and fault in a fresh buffer as long as itself.
        constexpr qsizetype kBatch = 1024;
        // The records and names a few rows ahead are asked for before they are read: a long
        // catalogue lies far beyond the caches.
        const bool documents = lvOccu->columnHeaderCount() >= 2;
        QList<wid::ListView::NewRow> rows;
        rows.reserve(std::min(arr.size(), kBatch));
        QStringList lastDocuments;
        for (qsizetype i = 0; i < arr.size(); ++i) {
            if (i + 16 < arr.size() && arr.at(i + 16).size() > 2)
                __builtin_prefetch(arr.at(i + 16).constData() + 2);
            if (i + 8 < arr.size() && arr.at(i + 8).size() > 2)
                __builtin_prefetch(arr.at(i + 8).at(2).constData());
            rows.push_back(
                dbcat::newRowOf(rules::CatalogueListRowOf(arr.at(i), itemIcon, documentOf),
                                documents, lastDocuments));
            if (rows.size() == kBatch || i + 1 == arr.size()) {
                lvOccu->appendRows(rows);
                rows.clear();
            }
        }
    }
    const int count = lvOccu->itemCount();
    sbOccu->panel(QStringLiteral("rec"))->setText(QString::number(count));
    // The remembered row, or the first, selected and in view; a remembered row past the end of a
    // shorter list gives the last.
    wid::ListItem* item = lvOccu->item(flag ? rules::CatalogueKeptRow(selected, count) : 1);
    lvOccu->setSelectedItem(item);
    lvOccu->ensureVisible(item);
    // The list scrolled back to the part it showed.
    if (flag && firstVisible > 0 && dbcat::firstVisibleRow(lvOccu) < firstVisible)
        dbcat::scrollBack(lvOccu, firstVisible);
    // The selected row shown in the record editor.
    lvOccu_ItemClick(item);
    lvOccu->setFocus();
    // The window drawn again; the state panel back to editing.
    freeze.reset();
    state->setText(dbcat::kDataState);
}

// ---- Records ----------------------------------------------------------------------------------

void frmSpec::DataOkOrAdd(bool bChange)
{
    try {
        // An add needs no selected row, so an empty catalogue can get its first record.
        wid::ListItem* selected = lvOccu->selectedItem();
        if (bChange && (lvOccu->itemCount() == 0 || !selected)) return;
        const int row = selected ? selected->index() - 1 : -1;
        const int firstVisible = dbcat::firstVisibleRow(lvOccu);
        // The text is bound as a value: it is stored as typed, apostrophes and all.
        const QString s = rules::CatalogueStoredText(velto::BoxTextCrLf(txtNaim));
        if (s.isEmpty()) return;
        // Written into the catalogue of the pressed section button, each section checking the text
        // its own way.
        const std::optional<Catalogue> c = dbcat::pressedCatalogue(*this);
        int count = 0;
        if (!c) {
            velto::WarningBox(dbcat::kNoSection);
        } else if (*c == Catalogue::Sbor || *c == Catalogue::Deta) {
            dbcat::clickCatalogue(*this, *c);
        } else {
            const rules::CatalogueInfo& info = rules::CatalogueOf(*c);
            const rules::CatalogueInfo& stan = rules::CatalogueOf(Catalogue::Stan);
            const int id = bChange ? dbcat::recordId(dbcat::catalogueList(*this, *c), row) : 0;
            const bool standardUnderOthers =
                *c == Catalogue::Prch && rules::CatalogueLooksStandard(s);
            if (*c == Catalogue::Stan) {
                const clsFunc f;
                QString prefix;
                if (!f.StandardProduct(rules::CatalogueOneLine(s), ctx().SelectedStandardPrefixes,
                                       prefix)) {
                    velto::WarningBox(rules::CatalogueNotForSection(stan.title));
                    return;
                }
            }
            if (standardUnderOthers) velto::WarningBox(rules::CatalogueForSection(stan.title));
            // A change of a row that names no record writes nothing.
            clsDesiDocDB* db = ctx().DesiDocDB.get();
            if (db && (!bChange || id > 0)) {
                clsDesiDocDB::ConnBracket bracket(*db);
                if (bracket) {
                    count = db->RecordInToDB(info.table, info.textField, dbcat::kBreaks, s, id);
                    if (standardUnderOthers) dbcat::reloadCatalogue(*this, *db, Catalogue::Stan);
                    dbcat::reloadCatalogue(*this, *db, *c);
                    if (*c == Catalogue::Stan || standardUnderOthers)
                        db->MaskToDB(s, dbcat::kBreaks);
                }
            }
            // Written under the standard items all the same: no count message, no refill.
            if (standardUnderOthers) return;
            dbcat::clickCatalogue(*this, *c);
        }
        // No record written: the user is told.
        if (count <= 0) {
            velto::WarningBox(rules::CatalogueNotWritten(bChange));
            return;
        }
        // The changed row where it was, or the added one found by its text, shown in the record
        // editor.
        const int rows = lvOccu->itemCount();
        int show = 0;
        if (bChange) {
            show = rules::CatalogueKeptRow(row + 1, rows);
        } else {
            QVector<QPair<QString, QString>> texts;
            texts.reserve(rows);
            const bool documents = lvOccu->columnHeaderCount() >= 2;
            for (int i = 1; i <= rows; ++i) {
                const wid::ListItem* it = lvOccu->item(i);
                texts.push_back({it->text(), documents ? it->subItem(1) : QString()});
            }
            show = rules::CatalogueRowOfText(texts, s);
            if (show == 0 && rows > 0) show = 1;
        }
        if (show == 0) return;
        wid::ListItem* item = lvOccu->item(show);
        if (bChange) dbcat::scrollBack(lvOccu, firstVisible);
        lvOccu->setSelectedItem(item);
        if (!bChange) lvOccu->ensureVisible(item);
        lvOccu_ItemClick(item);
    } catch (const std::exception& e) {
        velto::ReportFailure(QStringLiteral("DataOkOrAdd"), e);
    }
}

void frmSpec::cmdDataDel_Click()
{
    // The delete rule is the command's own: the key and the menu run it too.
    if (!mbEditData || !DataDelAllowed()) return;
    // Not while a list click is handled, and only on a selected row.
    if (mbItemClick || lvOccu->itemCount() == 0) return;
    wid::ListItem* selected = lvOccu->selectedItem();
    if (!selected) return;
    // Every engineer shares the catalogue, and one key release starts the delete: it asks.
    QString rowText = selected->text();
    if (lvOccu->columnHeaderCount() >= 2 && !selected->subItem(1).isEmpty())
        rowText += QLatin1Char(' ') + selected->subItem(1);
    if (velto::AppMsgBox(rules::CatalogueDeleteQuestion(rowText),
                         wid::mb::YesNo | wid::mb::Question | wid::mb::DefaultButton2) !=
        wid::mb::ResYes)
        return;
    try {
        // The state panel and the hourglass; the delete flag tells the list filling that this
        // command holds the freeze.
        wid::StatusPanel* state = sbOccu->panel(QStringLiteral("state"));
        state->setText(dbcat::kDeletingState);
        const wid::WaitCursor wait;
        QCoreApplication::processEvents();
        mbDataDel = true;
        // The state panel and the delete flag set back on every way out.
        auto done = qScopeGuard([this, state] {
            state->setText(dbcat::kDataState);
            mbDataDel = false;
        });
        wid::RedrawFreeze freeze(this);
        // The scroll position and the row, remembered before the list is refilled.
        const int firstVisible = dbcat::firstVisibleRow(lvOccu);
        const int row = selected->index() - 1;
        // Without a connection nothing is deleted, and the user is told so.
        clsDesiDocDB* db = ctx().DesiDocDB.get();
        bool deleted = false;
        {
            std::optional<clsDesiDocDB::ConnBracket> bracket;
            if (db) bracket.emplace(*db);
            if (!bracket || !*bracket) {
                velto::WarningBox(dbcat::kNotDeleted);
                return;
            }
            // The record of the pressed section deleted; its catalogue reloaded and the list
            // refilled.
            const std::optional<Catalogue> c = dbcat::pressedCatalogue(*this);
            if (!c) {
                bracket.reset();
                velto::WarningBox(dbcat::kNoSection);
                return;
            }
            const rules::CatalogueInfo& info = rules::CatalogueOf(*c);
            const int id = dbcat::recordId(dbcat::catalogueList(*this, *c), row);
            deleted = id > 0 && db->RecordIsDelete(info.table, info.idField, id) > 0;
            if (deleted) {
                dbcat::reloadCatalogue(*this, *db, *c);
                dbcat::clickCatalogue(*this, *c);
            }
        } // the connection closes here
        const int count = lvOccu->itemCount();
        sbOccu->panel(QStringLiteral("rec"))->setText(QString::number(count));
        // The row that moved up into the gap, or the new last row.
        if (!deleted) {
            velto::WarningBox(dbcat::kNotDeleted);
            return;
        }
        if (count == 0) return;
        wid::ListItem* item = lvOccu->item(rules::CatalogueKeptRow(row + 1, count));
        lvOccu->setSelectedItem(item);
        lvOccu_ItemClick(item);
        dbcat::scrollBack(lvOccu, firstVisible);
        lvOccu->ensureVisible(item);
    } catch (const std::exception& e) {
        velto::ReportFailure(QStringLiteral("cmdDataDel_Click"), e);
    }
}
