#pragma once

#include "platform/widgets/ImageList.h"

#include <QHash>
#include <QPointer>
#include <QString>
#include <QTreeWidget>
#include <QTreeWidgetItem>

namespace wid {

class TreeView;

// One node of a tree view: its key (unique in the tree), text, picture key from the tree's
// image list, tag and bold type; expanded and selected are the item's own.
class TreeNode : public QTreeWidgetItem {
public:
    QString key() const { return m_key; }
    QString text() const { return QTreeWidgetItem::text(0); }
    void setText(const QString& text) { QTreeWidgetItem::setText(0, text); }
    QString imageKey() const { return m_imageKey; }
    // A key the tree's image list does not hold leaves the picture as it was.
    void setImageKey(const QString& key);
    QString tag() const { return m_tag; }
    void setTag(const QString& tag) { m_tag = tag; }
    bool bold() const;
    void setBold(bool on);
    // The parent node, or null for a root node.
    TreeNode* parentNode() const { return static_cast<TreeNode*>(QTreeWidgetItem::parent()); }
    // The texts from the root down to this node joined by the tree's path separator.
    QString fullPath() const;

private:
    friend class TreeView;
    TreeNode() = default;
    QString m_key;
    QString m_imageKey;
    QString m_tag;
};

// A tree of keyed nodes. Nodes are added as a root or as a child of a keyed node; a key given
// twice, or a parent key the tree does not hold, throws rt::Error naming the key. Changes made
// by code (selecting, expanding, clearing) report nothing; a click of the user, or of a test
// through clickNode, reports nodeClick with the clicked node, which is then selected.
class TreeView : public QTreeWidget {
    Q_OBJECT
public:
    explicit TreeView(QWidget* parent = nullptr);

    void setImageList(const ImageList* list);
    const ImageList* imageList() const { return m_images; }
    QString pathSeparator() const { return m_separator; }
    void setPathSeparator(const QString& separator) { m_separator = separator; }

    // Adds a node: a root node when parentKey is empty, else the last child of that node.
    TreeNode* addNode(const QString& parentKey, const QString& key, const QString& text,
                      const QString& imageKey = QString());
    // Adds a node right after the node of siblingKey, under the same parent; a missing sibling
    // throws rt::Error naming it.
    TreeNode* addNodeAfter(const QString& siblingKey, const QString& key, const QString& text,
                           const QString& imageKey = QString());
    // Removes the node of the key with its children; a key the tree does not hold removes
    // nothing.
    void removeNode(const QString& key);
    // The node of the key, or null.
    TreeNode* node(const QString& key) const;
    bool hasNode(const QString& key) const { return m_byKey.contains(key); }
    int nodeCount() const { return int(m_byKey.size()); }
    // The first node added (Nodes(1)), or null when the tree is empty.
    TreeNode* firstNode() const;
    void clearNodes();

    TreeNode* selectedNode() const;
    // Selects a node from code (null: no node selected); reports nothing.
    void setSelectedNode(TreeNode* node);

Q_SIGNALS:
    void nodeClick(wid::TreeNode* node);

public:
    // Drives the user's click on a node: the node becomes selected and nodeClick is reported.
    void clickNode(TreeNode* node);

private:
    friend class TreeNode;
    QPointer<const ImageList> m_images;
    QString m_separator = QStringLiteral("\\");
    QHash<QString, TreeNode*> m_byKey;
    QList<TreeNode*> m_order;
    bool m_quiet = false;
};

} // namespace wid
