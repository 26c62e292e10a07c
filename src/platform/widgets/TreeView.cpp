#include "platform/widgets/TreeView.h"

#include "platform/runtime/Error.h"

#include <QFont>
#include <QHeaderView>

namespace wid {

void TreeNode::setImageKey(const QString& key)
{
    m_imageKey = key;
    auto* tree = static_cast<TreeView*>(treeWidget());
    if (!tree || !tree->m_images || !tree->m_images->has(key)) return;
    setIcon(0, tree->m_images->icon(key));
}

bool TreeNode::bold() const
{
    return font(0).bold();
}

void TreeNode::setBold(bool on)
{
    QFont f = font(0);
    f.setBold(on);
    setFont(0, f);
}

QString TreeNode::fullPath() const
{
    auto* tree = static_cast<TreeView*>(treeWidget());
    const QString separator = tree ? tree->pathSeparator() : QStringLiteral("\\");
    QString path = text();
    for (const TreeNode* p = parentNode(); p; p = p->parentNode())
        path = p->text() + separator + path;
    return path;
}

TreeView::TreeView(QWidget* parent) : QTreeWidget(parent)
{
    setColumnCount(1);
    header()->hide();
    setSelectionMode(QAbstractItemView::SingleSelection);
    setRootIsDecorated(true);
    connect(this, &QTreeWidget::itemClicked, this, [this](QTreeWidgetItem* item, int) {
        if (!m_quiet && item) Q_EMIT nodeClick(static_cast<TreeNode*>(item));
    });
}

void TreeView::setImageList(const ImageList* list)
{
    m_images = list;
    for (TreeNode* n : qAsConst(m_order))
        n->setImageKey(n->imageKey());
}

TreeNode* TreeView::addNode(const QString& parentKey, const QString& key, const QString& text,
                            const QString& imageKey)
{
    if (m_byKey.contains(key))
        throw rt::Error(QStringLiteral("Ключ узла уже есть в дереве: %1").arg(key), 35602);
    TreeNode* parentNode = nullptr;
    if (!parentKey.isEmpty()) {
        parentNode = m_byKey.value(parentKey, nullptr);
        if (!parentNode)
            throw rt::Error(QStringLiteral("Нет узла с ключом %1").arg(parentKey), 35601);
    }
    auto* n = new TreeNode;
    n->m_key = key;
    n->setText(text);
    if (parentNode)
        parentNode->addChild(n);
    else
        addTopLevelItem(n);
    n->setImageKey(imageKey);
    m_byKey.insert(key, n);
    m_order.append(n);
    return n;
}

TreeNode* TreeView::addNodeAfter(const QString& siblingKey, const QString& key, const QString& text,
                                 const QString& imageKey)
{
    TreeNode* sibling = m_byKey.value(siblingKey, nullptr);
    if (!sibling) throw rt::Error(QStringLiteral("Нет узла с ключом %1").arg(siblingKey), 35601);
    if (m_byKey.contains(key))
        throw rt::Error(QStringLiteral("Ключ узла уже есть в дереве: %1").arg(key), 35602);
    auto* n = new TreeNode;
    n->m_key = key;
    n->setText(text);
    if (QTreeWidgetItem* parent = sibling->QTreeWidgetItem::parent())
        parent->insertChild(parent->indexOfChild(sibling) + 1, n);
    else
        insertTopLevelItem(indexOfTopLevelItem(sibling) + 1, n);
    n->setImageKey(imageKey);
    m_byKey.insert(key, n);
    m_order.insert(m_order.indexOf(sibling) + 1, n);
    return n;
}

void TreeView::removeNode(const QString& key)
{
    TreeNode* n = m_byKey.value(key, nullptr);
    if (!n) return;
    const bool quiet = m_quiet;
    m_quiet = true;
    QList<QTreeWidgetItem*> gone = {n};
    for (int i = 0; i < gone.size(); ++i)
        for (int c = 0; c < gone.at(i)->childCount(); ++c)
            gone << gone.at(i)->child(c);
    for (QTreeWidgetItem* it : gone) {
        auto* t = static_cast<TreeNode*>(it);
        m_byKey.remove(t->key());
        m_order.removeOne(t);
    }
    delete n;
    m_quiet = quiet;
}

TreeNode* TreeView::node(const QString& key) const
{
    return m_byKey.value(key, nullptr);
}

TreeNode* TreeView::firstNode() const
{
    return m_order.isEmpty() ? nullptr : m_order.first();
}

void TreeView::clearNodes()
{
    const bool quiet = m_quiet;
    m_quiet = true;
    m_byKey.clear();
    m_order.clear();
    clear();
    m_quiet = quiet;
}

TreeNode* TreeView::selectedNode() const
{
    const QList<QTreeWidgetItem*> items = selectedItems();
    return items.isEmpty() ? nullptr : static_cast<TreeNode*>(items.first());
}

void TreeView::setSelectedNode(TreeNode* node)
{
    const bool quiet = m_quiet;
    m_quiet = true;
    clearSelection();
    if (node) {
        setCurrentItem(node);
        node->setSelected(true);
    }
    m_quiet = quiet;
}

void TreeView::clickNode(TreeNode* node)
{
    if (!node) return;
    setSelectedNode(node);
    Q_EMIT nodeClick(node);
}

} // namespace wid
