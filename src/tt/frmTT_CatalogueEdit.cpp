// The requirements window's catalogue editing: a catalogue point replaced, added or deleted
// from the point box, and the selected points moved to another group; each write mirrored in
// the catalogue cache, the catalogue list, the template tree and the composed list.

#include "core/Context.h"
#include "core/Messages.h"
#include "platform/dbconn/JetDialect.h"
#include "platform/runtime/Text.h"
#include "platform/widgets/ImageCombo.h"
#include "platform/widgets/ListView.h"
#include "platform/widgets/MessageService.h"
#include "platform/widgets/TextBox.h"
#include "platform/widgets/TreeView.h"
#include "tt/TTIcons.h"
#include "tt/TTText.h"
#include "tt/frmTT.h"

#include <QAbstractButton>
#include <QCheckBox>
#include <QSet>
#include <functional>

namespace {

using rt::kCrLf;

// Every node of the tree, parents before their children.
void ttEachStorageNode(wid::TreeView* tree, const std::function<void(wid::TreeNode*)>& visit)
{
    std::function<void(wid::TreeNode*)> walk = [&](wid::TreeNode* n) {
        visit(n);
        for (int i = 1; i <= n->children(); ++i)
            walk(n->childNode(i));
    };
    for (int i = 1; i <= tree->rootCount(); ++i)
        walk(tree->rootNode(i));
}

} // namespace

void frmTT::connectCatalogueEdit()
{
    for (int i = 0; i < 3; ++i)
        connect(m_c.as<QAbstractButton>(QStringLiteral("cmdDB"), i), &QAbstractButton::clicked,
                this, [this, i] { cmdDB_Click(i); });
    auto* replace = m_c.as<QCheckBox>(QStringLiteral("chkReplace"));
    connect(replace, &QCheckBox::toggled, this,
            [this](bool on) { m_c.widget(QStringLiteral("icGroups"))->setEnabled(on); });
    connect(m_c.as<wid::ImageCombo>(QStringLiteral("icGroups")), &wid::ImageCombo::entryClick, this,
            &frmTT::icGroups_Click);
}

void frmTT::cmdDB_Click(int index)
{
    auto* point = m_c.as<wid::TextBox>(QStringLiteral("txtPoint"));
    const QString s = point->Text().trimmed();
    if (QString(s).remove(kCrLf).trimmed().isEmpty()) {
        velto::AppMsgBox(QStringLiteral("Пункт ТТ не должен быть пустым"), wid::mb::Exclamation);
        return;
    }
    if (index != 2 && s.size() > velto::ttlist::kPointLimit) {
        velto::AppMsgBox(velto::ttlist::OverlongPointBoxText(), wid::mb::Exclamation);
        return;
    }
    auto* points = m_c.as<wid::ListView>(QStringLiteral("lvPoints"));
    auto* current = static_cast<wid::ListItem*>(points->currentItem());
    wid::ListItem* p = current && current->isSelected() ? current : points->selectedItem();
    QString g;
    QString text = s;
    qint64 id = 0; // TT_ID is 64-bit
    int k = -1;
    if (!p) {
        auto* groups = m_c.as<wid::TreeView>(QStringLiteral("tvGroups"));
        wid::TreeNode* node = groups->selectedNode();
        if (index != 1 || !node || node->children() > 0) return;
        g = velto::ttlist::GroupCodeOfKey(node->key());
    } else {
        g = p->subItem(1);
        k = p->tag().toInt();
        id = marrPoints.value(k).value(0).toLongLong();
        if (index == 2) {
            if (velto::AppMsgBox(
                    QStringLiteral("Вы действительно хотите удалить этот пункт из базы данных?"),
                    wid::mb::YesNo | wid::mb::Question) != wid::mb::ResYes)
                return;
            QString list;
            ttEachStorageNode(
                m_c.as<wid::TreeView>(QStringLiteral("tvStorage")), [&](wid::TreeNode* n) {
                    if (n->tag().isEmpty() || n->tag() != QString::number(id) || !n->parentNode())
                        return;
                    list += kCrLf + QLatin1Char('\t') + QLatin1Char('"') +
                            velto::QuotedText(n->parentNode()->text()) + QLatin1Char('"');
                });
            if (!list.isEmpty() &&
                velto::AppMsgBox(
                    QStringLiteral("Данный пункт содержится в следующих заготовках:") + kCrLf +
                        list + kCrLf + kCrLf +
                        QStringLiteral("Из этих заготовок пункт будет удален. Все-равно удалить?"),
                    wid::mb::YesNo | wid::mb::Question) != wid::mb::ResYes)
                return;
            text.clear();
        } else if (index == 1) {
            if (velto::ReplaceString(s, kCrLf, msBreakMark) == p->text()) return;
            id = 0;
        }
    }
    const std::shared_ptr<clsDesiDocDB> db = velto::ctx().DesiDocDB;
    const int32_t r = db ? db->TTPointInToDB(text, id, g) : -1;
    if (r == 1) {
        if (index == 2) {
            const QString stored = marrPoints.value(k).value(1);
            const int at = p->index();
            points->removeItem(at);
            if (points->itemCount() > 0) {
                wid::ListItem* next = points->item(std::min(at, points->itemCount()));
                points->clearSelection();
                points->setSelectedItem(next);
                lvPoints_ItemClick(next);
            }
            if (k >= 0 && k < marrPoints.size()) {
                QStringList& row = marrPoints[k];
                while (row.size() < 3)
                    row << QString();
                row[1].clear();
                row[2].clear();
                catalogueRowChanged(k);
            }
            auto* tree = m_c.as<wid::TreeView>(QStringLiteral("tvStorage"));
            QStringList gone;
            ttEachStorageNode(tree, [&](wid::TreeNode* n) {
                if (!n->tag().isEmpty() && n->tag() == QString::number(id)) gone << n->key();
            });
            for (const QString& key : gone)
                tree->removeNode(key);
            // Composed rows of the deleted point lose their group picture.
            auto* texts = m_c.as<wid::ListView>(QStringLiteral("lvTextTT"));
            for (int i = 1; i <= texts->itemCount(); ++i) {
                wid::ListItem* row = texts->item(i);
                if (row->subItem(2).isEmpty()) break;
                if (velto::PointMatchesCatalogue(row->subItem(2), stored))
                    row->setIconKey(QStringLiteral("empty"));
            }
        } else if (index == 1) {
            const int n = int(marrPoints.size());
            wid::ListItem* row =
                points->addItem(velto::ReplaceString(s, kCrLf, msBreakMark), velto::IconByGroup(g));
            row->setSubItem(1, g);
            row->setTag(QString::number(n));
            marrPoints.push_back({QString::number(id), s, g});
            catalogueRowChanged(n);
            points->clearSelection();
            points->setSelectedItem(row);
            points->ensureVisible(row);
            lvPoints_ItemClick(row);
        } else {
            p->setText(velto::ReplaceString(s, kCrLf, msBreakMark));
            if (k >= 0 && k < marrPoints.size() && marrPoints[k].size() > 1) {
                marrPoints[k][1] = s;
                catalogueRowChanged(k);
            }
        }
    } else {
        const char* what = index == 2   ? "Запись не удалена"
                           : index == 1 ? "Запись не добавлена"
                                        : "Запись не обновлена";
        velto::AppMsgBox(QString::fromUtf8(what), wid::mb::Exclamation);
    }
    points->setFocus();
}

void frmTT::icGroups_Click(int entry)
{
    auto* replace = m_c.as<QCheckBox>(QStringLiteral("chkReplace"));
    if (!replace->isChecked()) return;
    auto* combo = m_c.as<wid::ImageCombo>(QStringLiteral("icGroups"));
    QString key = combo->entryKey(entry);
    const QString g = key.mid(1);
    const QString name = combo->entryText(entry);
    auto* points = m_c.as<wid::ListView>(QStringLiteral("lvPoints"));
    const QList<wid::ListItem*> selected = points->selectedRows();
    bool move = false;
    QString declinedKey; // the group of the first point not yet in the target group
    for (wid::ListItem* row : selected) {
        if (row->subItem(1) == g) continue;
        declinedKey = QStringLiteral("_") + row->subItem(1);
        const QString question =
            QStringLiteral("Вы действительно хотите выделенные пункты поместить в группу") + kCrLf +
            kCrLf + QLatin1Char('"') + velto::QuotedText(name) + QStringLiteral("\" ?") + kCrLf +
            QLatin1Char(' ');
        if (velto::AppMsgBox(question, wid::mb::YesNo | wid::mb::Question) == wid::mb::ResYes)
            move = true;
        else
            key = declinedKey;
        break;
    }
    QStringList movedTags;
    TextTable records;
    if (move) {
        // The texts as stored (their list form has lost runs of blanks), for the database to
        // find the rows.
        for (wid::ListItem* row : selected) {
            const int k = row->tag().toInt();
            QString stored = k >= 0 && k < marrPoints.size() ? marrPoints[k].value(1) : QString();
            if (stored.isEmpty()) stored = velto::ReplaceString(row->text(), msBreakMark, kCrLf);
            records.push_back({row->tag(), stored, g});
        }
        // The window shows what the database did: a move it undid (it has said why) or that
        // found none of the texts leaves every point where it was.
        if (const std::shared_ptr<clsDesiDocDB> db = velto::ctx().DesiDocDB) {
            if (db->TTPointsGroupChange(records) == 0) {
                move = false;
                key = declinedKey;
            }
        }
    }
    if (move) {
        const QString icon = velto::IconByGroup(g);
        auto* texts = m_c.as<wid::ListView>(QStringLiteral("lvTextTT"));
        QSet<QString> movedTexts; // folded as the database compares texts
        for (qsizetype m = 0; m < selected.size(); ++m) {
            wid::ListItem* row = selected[m];
            const QString& stored = records[m].at(1);
            row->setIconKey(icon);
            row->setSubItem(1, g);
            for (int i = 1; i <= texts->itemCount(); ++i) {
                wid::ListItem* c = texts->item(i);
                if (c->subItem(2).isEmpty()) continue;
                if (velto::PointMatchesCatalogue(c->subItem(2), stored)) {
                    c->setIconKey(icon);
                    c->setTag(g);
                }
            }
            movedTexts.insert(dbc::jetFold(stored));
            movedTags << row->tag();
        }
        // The database moves every row whose text equals a moved one ignoring letter case:
        // the cache and the template nodes of those rows follow it.
        QSet<QString> movedIds;
        for (qsizetype j = 0; j < marrPoints.size(); ++j) {
            QStringList& p = marrPoints[j];
            if (p.size() < 3 || p.at(1).isEmpty() || !movedTexts.contains(dbc::jetFold(p.at(1))))
                continue;
            p[2] = g;
            catalogueRowChanged(j);
            movedIds.insert(p.at(0));
        }
        auto* tree = m_c.as<wid::TreeView>(QStringLiteral("tvStorage"));
        QList<wid::TreeNode*> renamed;
        ttEachStorageNode(tree, [&](wid::TreeNode* n) {
            if (n->parentNode() && !n->tag().isEmpty() && movedIds.contains(n->tag())) renamed << n;
        });
        for (wid::TreeNode* n : renamed) {
            const QString k0 = n->key();
            tree->setNodeKey(n, k0.left(k0.lastIndexOf(QLatin1Char('_')) + 1) + g);
            n->setImageKey(icon);
        }
    }
    for (int i = 1; i <= combo->entryCount(); ++i)
        if (combo->entryKey(i) == key) {
            combo->selectEntry(i);
            break;
        }
    replace->setChecked(false);
    auto* groups = m_c.as<wid::TreeView>(QStringLiteral("tvGroups"));
    if (wid::TreeNode* node = groups->node(key)) {
        groups->setSelectedNode(node);
        node->setExpanded(true);
        tvGroups_NodeClick(node);
    }
    points->setFocus();
    if (move) {
        points->clearSelection();
        wid::ListItem* first = nullptr;
        for (int i = 1; i <= points->itemCount(); ++i) {
            wid::ListItem* row = points->item(i);
            if (!movedTags.contains(row->tag())) continue;
            row->setSelected(true);
            if (!first) first = row;
        }
        if (first) points->setCurrentItem(first, 0, QItemSelectionModel::NoUpdate);
    }
    auto* current = static_cast<wid::ListItem*>(points->currentItem());
    lvPoints_ItemClick(current && current->isSelected() ? current : points->selectedItem());
}
