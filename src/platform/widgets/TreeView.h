#pragma once

#include "platform/widgets/ImageList.h"

#include <QHash>
#include <QPoint>
#include <QPointer>
#include <QString>
#include <QTreeWidget>
#include <QTreeWidgetItem>

namespace wid {

class TreeView;

// One node of a tree: a unique key, its text, a picture by key, a tag; under a parent node or
// at the root.
class TreeNode : public QTreeWidgetItem {
public:
    QString key() const { return m_key; }
    QString text() const { return QTreeWidgetItem::text(0); }
    void setText(const QString& text) { QTreeWidgetItem::setText(0, text); }
    // The picture's key. The key is kept as given; a key the tree's image list does not hold
    // leaves the picture as it was.
    QString imageKey() const { return m_imageKey; }
    void setImageKey(const QString& key);
    QString tag() const { return m_tag; }
    void setTag(const QString& tag) { m_tag = tag; }
    bool bold() const;
    void setBold(bool on);

    // The node holding this one; null at the root.
    TreeNode* parentNode() const { return static_cast<TreeNode*>(parent()); }
    // The nodes directly below this one, counted from 1.
    int children() const { return childCount(); }
    TreeNode* childNode(int index) const;
    bool expanded() const { return isExpanded(); }
    // The texts from the root down to this node joined by the tree's separator.
    QString fullPath() const;
    TreeView* treeView() const;

private:
    friend class TreeView;
    TreeNode() = default;

    QString m_key;
    QString m_imageKey;
    QString m_tag;
};

// How a node's text is edited: a click on the selected node starts editing (automatic), or
// only the program's code starts it (manual).
enum class LabelEdit { Automatic, Manual };

// A tree of nodes by key. Misuse (a key given twice, a parent or node that is not there) throws
// rt::Error naming the key, with the number the program's code expects (35602, 35601). Changes
// made by code (selecting, adding, removing, clearing) report nothing.
class TreeView : public QTreeWidget {
    Q_OBJECT
public:
    explicit TreeView(QWidget* parent = nullptr);

    // The image list of the nodes' pictures (not owned).
    void setImageList(const ImageList* list);
    const ImageList* imageList() const { return m_images; }

    // A node under the parent (an empty parent key: at the root), appended after its siblings.
    TreeNode* addNode(const QString& parentKey, const QString& key, const QString& text,
                      const QString& imageKey = QString());
    // A node right after the sibling of that key, under the same parent.
    TreeNode* addNodeAfter(const QString& siblingKey, const QString& key, const QString& text,
                           const QString& imageKey = QString());
    // The node of the key; null when there is none.
    TreeNode* node(const QString& key) const;
    bool hasNode(const QString& key) const { return m_nodes.contains(key); }
    int nodeCount() const { return int(m_order.size()); }
    // The first node added that is still there (Nodes(1)), or null when the tree is empty.
    TreeNode* firstNode() const;
    // Removes the node with every node below it.
    void removeNode(const QString& key);
    // Gives a node of this tree a new key (found by it from then on); a key another node
    // holds throws rt::Error 35602 and the node keeps its key.
    void setNodeKey(TreeNode* node, const QString& key);
    void clearNodes();
    // The root nodes, counted from 1.
    int rootCount() const { return topLevelItemCount(); }
    TreeNode* rootNode(int index) const;

    // The separator of full paths ("\" unless set).
    QString pathSeparator() const { return m_separator; }
    void setPathSeparator(const QString& separator) { m_separator = separator; }

    // The selected node or null; selecting a node from code reports no click.
    TreeNode* selectedNode() const;
    void setSelectedNode(TreeNode* node);

    // Editing of node texts. The edit ends in afterLabelEdit, whose handler may refuse the new
    // text (the node keeps its text).
    LabelEdit labelEdit() const { return m_labelEdit; }
    void setLabelEdit(LabelEdit mode);
    // Starts editing the node's text (the selected node when none is given), in either mode.
    void startLabelEdit(TreeNode* node = nullptr);
    bool isEditing() const;
    // Ends the edit under way as the user's Enter would, with this text; false when none is
    // under way.
    bool finishLabelEdit(const QString& text);

Q_SIGNALS:
    // The user clicked a node or moved to it with the keys (or a test drives the click).
    void nodeClick(wid::TreeNode* node);
    // An edit of a node's text ended with the new text; setting *cancel keeps the old one.
    void afterLabelEdit(wid::TreeNode* node, const QString& newText, bool* cancel);
    // A key released while the tree has the focus (Qt key codes).
    void keyUp(int key, Qt::KeyboardModifiers modifiers);
    // A mouse button pressed over the tree: the node under it (or null) and the position in
    // the tree's own pixels.
    void mouseDown(Qt::MouseButton button, Qt::KeyboardModifiers modifiers, QPoint pos,
                   wid::TreeNode* node);

public:
    // Drives a click on a node as the user's would: a click on the node already selected
    // starts editing its text when editing is automatic; the node becomes selected and
    // nodeClick is reported.
    void clickNode(TreeNode* node);

protected:
    void keyPressEvent(QKeyEvent* event) override;
    void keyReleaseEvent(QKeyEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;

private:
    friend class TreeNode;
    friend class TreeLabelDelegate;
    // The edit of a node's text, refused or taken.
    bool labelEdited(TreeNode* node, const QString& newText);
    void forget(QTreeWidgetItem* item);
    // A node not yet in the tree (a key already there throws), and its entry once placed.
    TreeNode* newNode(const QString& key, const QString& text) const;
    TreeNode* keep(TreeNode* node, const QString& imageKey, qsizetype orderPosition);

    QHash<QString, TreeNode*> m_nodes;
    QList<TreeNode*> m_order; // every node, keyed or not, in the order added
    QPointer<const ImageList> m_images;
    QString m_separator = QStringLiteral("\\");
    LabelEdit m_labelEdit = LabelEdit::Automatic;
    bool m_quiet = false;
};

} // namespace wid
