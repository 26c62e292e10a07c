// The tree view: nodes by key under parents or at the root, their texts, pictures and labels
// edited.

#include "platform/widgets/TreeView.h"

#include "platform/runtime/Error.h"

#include <QFont>
#include <QKeyEvent>
#include <QLineEdit>
#include <QMouseEvent>
#include <QStyledItemDelegate>

namespace wid {

// Hands the text of a finished edit to the tree, which may refuse it, and keeps the editor of
// the edit under way so that code can finish it.
class TreeLabelDelegate : public QStyledItemDelegate {
public:
    explicit TreeLabelDelegate(TreeView* tree) : QStyledItemDelegate(tree), m_tree(tree) {}

    QWidget* createEditor(QWidget* parent, const QStyleOptionViewItem& option,
                          const QModelIndex& index) const override
    {
        QWidget* editor = QStyledItemDelegate::createEditor(parent, option, index);
        m_editor = qobject_cast<QLineEdit*>(editor);
        return editor;
    }

    void setModelData(QWidget* editor, QAbstractItemModel* model,
                      const QModelIndex& index) const override
    {
        auto* line = qobject_cast<QLineEdit*>(editor);
        auto* node = static_cast<TreeNode*>(m_tree->itemFromIndex(index));
        if (!line || !node) return;
        if (m_tree->labelEdited(node, line->text())) model->setData(index, line->text());
    }

    // Commits the open editor with the text, as Enter does; false without one.
    bool finish(const QString& text)
    {
        QLineEdit* editor = m_editor.data();
        if (!editor || m_tree->state() != QAbstractItemView::EditingState) return false;
        editor->setText(text);
        Q_EMIT commitData(editor);
        Q_EMIT closeEditor(editor, QAbstractItemDelegate::NoHint);
        return true;
    }

private:
    TreeView* m_tree;
    mutable QPointer<QLineEdit> m_editor;
};

// ---- TreeNode ---------------------------------------------------------------------------

void TreeNode::setImageKey(const QString& key)
{
    m_imageKey = key;
    TreeView* t = treeView();
    const ImageList* list = t ? t->imageList() : nullptr;
    if (list && list->has(key)) setIcon(0, list->icon(key));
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

TreeNode* TreeNode::childNode(int index) const
{
    if (index < 1 || index > childCount())
        throw rt::Error(QStringLiteral("Нет узла с номером %1").arg(index), 35600);
    return static_cast<TreeNode*>(child(index - 1));
}

QString TreeNode::fullPath() const
{
    TreeView* t = treeView();
    const QString separator = t ? t->pathSeparator() : QStringLiteral("\\");
    QString path = text();
    for (const TreeNode* p = parentNode(); p; p = p->parentNode())
        path = p->text() + separator + path;
    return path;
}

TreeView* TreeNode::treeView() const
{
    return qobject_cast<TreeView*>(treeWidget());
}

// ---- TreeView ---------------------------------------------------------------------------

TreeView::TreeView(QWidget* parent) : QTreeWidget(parent)
{
    setHeaderHidden(true);
    setColumnCount(1);
    setSelectionMode(QAbstractItemView::SingleSelection);
    setItemDelegate(new TreeLabelDelegate(this));
    setLabelEdit(LabelEdit::Automatic);
    connect(this, &QTreeWidget::itemClicked, this, [this](QTreeWidgetItem* it, int) {
        if (!m_quiet && it) Q_EMIT nodeClick(static_cast<TreeNode*>(it));
    });
}

void TreeView::setImageList(const ImageList* list)
{
    m_images = list;
    for (TreeNode* n : std::as_const(m_nodes))
        n->setImageKey(n->imageKey());
}

TreeNode* TreeView::addNode(const QString& parentKey, const QString& key, const QString& text,
                            const QString& imageKey)
{
    TreeNode* parent = nullptr;
    if (!parentKey.isEmpty()) {
        parent = node(parentKey);
        if (!parent) throw rt::Error(QStringLiteral("Нет узла с ключом %1").arg(parentKey), 35601);
    }
    TreeNode* n = newNode(key, text);
    if (parent)
        parent->addChild(n);
    else
        addTopLevelItem(n);
    return keep(n, imageKey, m_order.size());
}

TreeNode* TreeView::addNodeAfter(const QString& siblingKey, const QString& key, const QString& text,
                                 const QString& imageKey)
{
    TreeNode* sibling = node(siblingKey);
    if (!sibling) throw rt::Error(QStringLiteral("Нет узла с ключом %1").arg(siblingKey), 35601);
    TreeNode* n = newNode(key, text);
    if (QTreeWidgetItem* parent = sibling->QTreeWidgetItem::parent())
        parent->insertChild(parent->indexOfChild(sibling) + 1, n);
    else
        insertTopLevelItem(indexOfTopLevelItem(sibling) + 1, n);
    return keep(n, imageKey, m_order.indexOf(sibling) + 1);
}

TreeNode* TreeView::newNode(const QString& key, const QString& text) const
{
    if (!key.isEmpty() && m_nodes.contains(key))
        throw rt::Error(QStringLiteral("Ключ узла уже есть в дереве: %1").arg(key), 35602);
    auto* n = new TreeNode();
    n->setFlags(Qt::ItemIsEnabled | Qt::ItemIsSelectable | Qt::ItemIsEditable);
    n->m_key = key;
    n->QTreeWidgetItem::setText(0, text);
    return n;
}

TreeNode* TreeView::keep(TreeNode* n, const QString& imageKey, qsizetype orderPosition)
{
    if (!n->m_key.isEmpty()) m_nodes.insert(n->m_key, n);
    m_order.insert(orderPosition, n);
    n->setImageKey(imageKey);
    return n;
}

TreeNode* TreeView::firstNode() const
{
    return m_order.isEmpty() ? nullptr : m_order.first();
}

TreeNode* TreeView::node(const QString& key) const
{
    return m_nodes.value(key, nullptr);
}

void TreeView::forget(QTreeWidgetItem* item)
{
    auto* n = static_cast<TreeNode*>(item);
    if (!n->m_key.isEmpty()) m_nodes.remove(n->m_key);
    m_order.removeOne(n);
    for (int i = 0; i < item->childCount(); ++i)
        forget(item->child(i));
}

void TreeView::removeNode(const QString& key)
{
    TreeNode* n = node(key);
    if (!n) throw rt::Error(QStringLiteral("Нет узла с ключом %1").arg(key), 35601);
    const bool quiet = m_quiet;
    m_quiet = true;
    forget(n);
    delete n;
    m_quiet = quiet;
}

void TreeView::setNodeKey(TreeNode* n, const QString& key)
{
    if (!n || n->m_key == key) return;
    if (!key.isEmpty() && m_nodes.contains(key))
        throw rt::Error(QStringLiteral("Ключ узла уже есть в дереве: %1").arg(key), 35602);
    if (!n->m_key.isEmpty()) m_nodes.remove(n->m_key);
    n->m_key = key;
    if (!key.isEmpty()) m_nodes.insert(key, n);
}

void TreeView::clearNodes()
{
    const bool quiet = m_quiet;
    m_quiet = true;
    m_nodes.clear();
    m_order.clear();
    clear();
    m_quiet = quiet;
}

TreeNode* TreeView::rootNode(int index) const
{
    if (index < 1 || index > topLevelItemCount())
        throw rt::Error(QStringLiteral("Нет узла с номером %1").arg(index), 35600);
    return static_cast<TreeNode*>(topLevelItem(index - 1));
}

TreeNode* TreeView::selectedNode() const
{
    const QList<QTreeWidgetItem*> sel = selectedItems();
    return sel.isEmpty() ? nullptr : static_cast<TreeNode*>(sel.first());
}

void TreeView::setSelectedNode(TreeNode* node)
{
    const bool quiet = m_quiet;
    m_quiet = true;
    if (!node) {
        clearSelection();
    } else {
        setCurrentItem(node);
        node->setSelected(true);
    }
    m_quiet = quiet;
}

void TreeView::setLabelEdit(LabelEdit mode)
{
    m_labelEdit = mode;
    setEditTriggers(mode == LabelEdit::Automatic
                        ? QAbstractItemView::SelectedClicked | QAbstractItemView::EditKeyPressed
                        : QAbstractItemView::NoEditTriggers);
}

void TreeView::startLabelEdit(TreeNode* node)
{
    if (!node) node = selectedNode();
    if (!node) return;
    scrollToItem(node);
    editItem(node, 0);
}

bool TreeView::isEditing() const
{
    return state() == QAbstractItemView::EditingState;
}

bool TreeView::finishLabelEdit(const QString& text)
{
    auto* delegate = static_cast<TreeLabelDelegate*>(itemDelegate());
    return delegate->finish(text);
}

bool TreeView::labelEdited(TreeNode* node, const QString& newText)
{
    bool cancel = false;
    Q_EMIT afterLabelEdit(node, newText, &cancel);
    return !cancel;
}

void TreeView::clickNode(TreeNode* node)
{
    if (!node) return;
    const bool wasSelected = node == selectedNode();
    setSelectedNode(node);
    Q_EMIT nodeClick(node);
    if (wasSelected && m_labelEdit == LabelEdit::Automatic) startLabelEdit(node);
}

void TreeView::keyPressEvent(QKeyEvent* event)
{
    // Moving to another node with the keys is a click on that node, as with the mouse.
    QPointer<TreeView> self(this);
    QTreeWidgetItem* before = currentItem();
    QTreeWidget::keyPressEvent(event);
    if (!self) return;
    QTreeWidgetItem* after = currentItem();
    if (after && after != before && state() != QAbstractItemView::EditingState) {
        after->setSelected(true);
        Q_EMIT nodeClick(static_cast<TreeNode*>(after));
    }
}

void TreeView::keyReleaseEvent(QKeyEvent* event)
{
    QPointer<TreeView> self(this);
    Q_EMIT keyUp(event->key(), event->modifiers());
    if (self) QTreeWidget::keyReleaseEvent(event);
}

void TreeView::mousePressEvent(QMouseEvent* event)
{
    QPointer<TreeView> self(this);
    const QPoint at = event->position().toPoint();
    const QPoint inControl = viewport()->mapTo(this, at);
    Q_EMIT mouseDown(event->button(), event->modifiers(), inControl,
                     static_cast<TreeNode*>(itemAt(at)));
    if (self) QTreeWidget::mousePressEvent(event);
}

} // namespace wid
