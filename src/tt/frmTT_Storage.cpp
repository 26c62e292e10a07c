// The requirements window's stored templates: the template tree with the current
// requirements first, a template replacing the composed list, the composed list stored as a
// template, and the templates' names edited in place.

#include "core/Context.h"
#include "core/Messages.h"
#include "platform/runtime/Text.h"
#include "platform/widgets/ListView.h"
#include "platform/widgets/MessageService.h"
#include "platform/widgets/RedrawFreeze.h"
#include "platform/widgets/TabStrip.h"
#include "platform/widgets/TextBox.h"
#include "platform/widgets/TreeView.h"
#include "tt/TTIcons.h"
#include "tt/TTText.h"
#include "tt/frmTT.h"

#include <QAction>
#include <QMenu>
#include <QSet>

namespace {

using rt::kCrLf;

// The number of a template key "ST00" to "ST39", -1 for another key.
int ttStorageNumber(const QString& key)
{
    if (key.size() != 4 || !key.startsWith(QLatin1String("ST"))) return -1;
    bool ok = false;
    const int n = key.mid(2).toInt(&ok);
    return ok && n >= 0 && n <= 39 ? n : -1;
}

} // namespace

void frmTT::connectStorage()
{
    auto* tree = m_c.as<wid::TreeView>(QStringLiteral("tvStorage"));
    tree->setLabelEdit(wid::LabelEdit::Manual);
    connect(tree, &wid::TreeView::nodeClick, this, &frmTT::tvStorage_NodeClick);
    connect(tree, &wid::TreeView::afterLabelEdit, this, &frmTT::tvStorage_AfterLabelEdit);
    connect(tree, &wid::TreeView::keyUp, this, [this](int key, Qt::KeyboardModifiers) {
        if (key == Qt::Key_F2) mnuStorRen_Click();
    });
    connect(tree, &wid::TreeView::mouseDown, this,
            [this, tree](Qt::MouseButton button, Qt::KeyboardModifiers, QPoint, wid::TreeNode*) {
                if (button != Qt::RightButton) return;
                wid::TreeNode* selected = tree->selectedNode();
                if (!selected || selected == tree->firstNode()) return;
                findChild<QMenu*>(QStringLiteral("mnuStor"))->popup(QCursor::pos());
            });
    connect(findChild<QAction*>(QStringLiteral("mnuStorRen")), &QAction::triggered, this,
            &frmTT::mnuStorRen_Click);
    for (int i = 0; i < 40; ++i) {
        QAction* into =
            findChild<QAction*>(QStringLiteral("mnuTextInST%1").arg(i, 2, 10, QLatin1Char('0')));
        into->setEnabled(true);
        connect(into, &QAction::triggered, this, [this, i] { TextInStorage(i); });
    }
}

void frmTT::FillingStorageTree()
{
    auto* tree = m_c.as<wid::TreeView>(QStringLiteral("tvStorage"));
    tree->clearNodes();
    tree->addNode(QString(), QStringLiteral("CURR"), QStringLiteral("Текущие ТТ"),
                  QStringLiteral("ttcur"))
        ->setExpanded(true);
    const std::shared_ptr<clsDesiDocDB> db = velto::ctx().DesiDocDB;
    marrStorNames = db ? db->TTStorageNameFromDB() : TextTable();
    for (const QStringList& row : std::as_const(marrStorNames)) {
        const QString key = row.value(0);
        // Only the keys the table holds make nodes and captions, each by its own number.
        const int n = ttStorageNumber(key);
        if (n < 0 || tree->hasNode(key)) continue;
        const TextTable points = db->TTStorageFromDB(n);
        if (QAction* into = findChild<QAction*>(QStringLiteral("mnuTextIn") + key))
            into->setText(row.value(1));
        tree->addNode(QString(), key, row.value(1), QStringLiteral("stor"));
        if (points.isEmpty() || points.front().value(0).isEmpty()) continue;
        for (qsizetype j = 0; j < points.size(); ++j) {
            const QStringList& p = points.at(j);
            wid::TreeNode* child =
                tree->addNode(key, key + QStringLiteral("_%1_").arg(j) + p.value(2),
                              velto::ReplaceString(p.value(1), kCrLf, msBreakMark),
                              velto::IconByGroup(p.value(2)));
            child->setTag(p.value(0));
        }
    }
    tree->setSelectedNode(tree->node(QStringLiteral("CURR")));
}

void frmTT::tvStorage_NodeClick(wid::TreeNode* node)
{
    if (!node) return;
    auto* tree = m_c.as<wid::TreeView>(QStringLiteral("tvStorage"));
    findChild<QAction*>(QStringLiteral("mnuStorRen"))->setEnabled(node != tree->firstNode());
    auto* texts = m_c.as<wid::ListView>(QStringLiteral("lvTextTT"));
    auto* point = m_c.as<wid::TextBox>(QStringLiteral("txtPoint"));
    if (node->children() > 0) {
        tree->setLabelEdit(wid::LabelEdit::Automatic);
        texts->clearItems();
        point->setText(QString());
        for (int i = 1; i <= node->children(); ++i) {
            wid::TreeNode* child = node->childNode(i);
            wid::ListItem* row = texts->addItem(QString(), child->imageKey());
            row->setSubItem(2, child->text());
            const QString key = child->key();
            if (key.contains(QLatin1Char('_')))
                row->setTag(key.mid(key.lastIndexOf(QLatin1Char('_')) + 1));
        }
        NumberUpdate();
        if (texts->itemCount() > 0) {
            texts->clearSelection();
            texts->setSelectedItem(texts->item(1));
            lvTextTT_ItemClick(texts->item(1));
        }
    } else {
        tree->setLabelEdit(wid::LabelEdit::Manual);
        if (node->key() == QLatin1String("CURR")) {
            setCursor(Qt::WaitCursor);
            TTSetFromDrawing(miRefPoints, false, false);
            unsetCursor();
        } else if (!node->parentNode()) {
            texts->clearItems();
            point->setText(QString());
            NumberUpdate();
        }
    }
    PointMoveUpdate();
    RowsCountUpdate(true);
}

void frmTT::TextInStorage(int n)
{
    const QString nn = QStringLiteral("%1").arg(n, 2, 10, QLatin1Char('0'));
    setCursor(Qt::WaitCursor);
    wid::RedrawFreeze freeze(this);
    // A composed point that shows a catalogue point is stored as that point's own text: the
    // list form of a text that held the break mark or a sheet's line break does not give it
    // back. The other points are stored by their text in stored form, as typed.
    QStringList texts;
    QList<std::pair<QString, QString>> catalogued; // the catalogue points: TT_ID, list text
    for (const velto::ttlist::Row& r : textRows()) {
        const int row = velto::CatalogueRowShown(r.text, marrPoints);
        if (row < 0) {
            texts << velto::ReplaceString(r.text, msBreakMark, kCrLf);
            continue;
        }
        texts << marrPoints.at(row).value(1);
        catalogued.append({marrPoints.at(row).value(0), r.text});
    }
    if (texts.isEmpty()) texts << QString();
    if (const std::shared_ptr<clsDesiDocDB> db = velto::ctx().DesiDocDB) {
        if (db->TTSaveStorageInToDB(texts, nn) < catalogued.size()) {
            // Every catalogue point of the list belongs in the template: one that is not there
            // is named.
            QSet<QString> stored;
            for (const QStringList& point : db->TTStorageFromDB(n))
                stored.insert(point.value(0));
            QString missing;
            for (const auto& [id, text] : std::as_const(catalogued))
                if (!stored.contains(id)) missing += kCrLf + velto::QuotedText(text);
            if (!missing.isEmpty())
                velto::AppMsgBox(QStringLiteral("В заготовку не записаны пункты каталога:") +
                                     missing,
                                 wid::mb::Exclamation);
        }
    }
    FillingStorageTree();
    auto* tree = m_c.as<wid::TreeView>(QStringLiteral("tvStorage"));
    if (wid::TreeNode* stored = tree->node(QStringLiteral("ST") + nn)) {
        tree->setSelectedNode(stored);
        stored->setExpanded(true);
    }
    auto* tabs = m_c.as<wid::TabStrip>(QStringLiteral("TabStrip1"));
    tabs->selectTab(2);
    TabStrip1_Click();
    PointMoveUpdate();
    RowsCountUpdate(true);
    unsetCursor();
}

void frmTT::mnuStorRen_Click()
{
    auto* tree = m_c.as<wid::TreeView>(QStringLiteral("tvStorage"));
    wid::TreeNode* node = tree->selectedNode();
    if (!node) return;
    auto* tabs = m_c.as<wid::TabStrip>(QStringLiteral("TabStrip1"));
    if (tabs->selectedIndex() != 2) {
        tabs->selectTab(2);
        TabStrip1_Click();
    }
    if (node == tree->firstNode()) return;
    // A point node's template is renamed.
    if (wid::TreeNode* parent = node->parentNode()) {
        tree->setSelectedNode(parent);
        parent->setExpanded(true);
        node = parent;
    }
    tree->startLabelEdit(node);
}

void frmTT::tvStorage_AfterLabelEdit(wid::TreeNode* node, const QString& newText, bool* cancel)
{
    (void)cancel;
    if (!node) return;
    const QString name = newText.isEmpty() ? node->text() : newText;
    const std::shared_ptr<clsDesiDocDB> db = velto::ctx().DesiDocDB;
    const QString key = node->key();
    const int32_t r = db ? db->TTStorageNameUpdate(key, name) : 0;
    if (r == 0) {
        velto::AppMsgBox(QStringLiteral("Имя заготовки в базе данных не изменено"),
                         wid::mb::Information);
    } else if (r == 1) {
        if (QAction* into = findChild<QAction*>(QStringLiteral("mnuTextIn") + key))
            into->setText(name);
        for (QStringList& row : marrStorNames)
            if (row.value(0) == key && row.size() > 1) row[1] = name;
    }
    // An empty text keeps the node's name.
    if (newText.isEmpty()) *cancel = true;
}
