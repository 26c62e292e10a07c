/*
 * Checks a tree whose nodes are addressed by unique string keys: building it under parents or
 * after siblings, looking nodes up, removing them and selecting them. Each test builds its own
 * small tree and compares what key look-ups return with the node pointers that addNode handed
 * back. A failed call must throw rt::Error and leave the node count as it was. Selection from code
 * and clicks are kept apart by a spy on nodeClick.
 */
#include "platform/widgets/TreeView.h"

#include "platform/runtime/Error.h"
#include "platform/widgets/ImageList.h"

#include <QPixmap>
#include <QSignalSpy>
#include <QTest>
#include <gtest/gtest.h>

using wid::TreeNode;
using wid::TreeView;

namespace {

// A new QPixmap has undefined contents until it is filled, so the fill is needed for a defined
// picture.
QPixmap treeSwatch(Qt::GlobalColor c)
{
    QPixmap p(16, 16);
    p.fill(c);
    return p;
}

} // namespace

TEST(TreeView, NodesByKeyUnderTheirParentsWithTheFullPath)
{
    TreeView tree;
    tree.addNode(QString(), QStringLiteral("a"), QStringLiteral("Документация"));
    tree.addNode(QStringLiteral("a"), QStringLiteral("a_t"), QStringLiteral("Текстовая"));
    TreeNode* leaf = tree.addNode(QStringLiteral("a_t"), QStringLiteral("a_p"),
                                  QStringLiteral("Производственная"));
    tree.addNode(QString(), QStringLiteral("b"), QStringLiteral("Примечание"));
    EXPECT_EQ(tree.nodeCount(), 4);
    // Four nodes exist but two are top-level, a and b; a_t and a_p hang below a.
    EXPECT_EQ(tree.topLevelItemCount(), 2);
    EXPECT_EQ(tree.firstNode()->key(), QStringLiteral("a"));
    EXPECT_EQ(tree.node(QStringLiteral("a_p")), leaf);
    EXPECT_EQ(leaf->parentNode()->key(), QStringLiteral("a_t"));
    // The path joins the captions, not the keys, from the root down to the node with a backslash
    // between them.
    EXPECT_EQ(leaf->fullPath(), QStringLiteral("Документация\\Текстовая\\Производственная"));
    EXPECT_EQ(tree.node(QStringLiteral("b"))->fullPath(), QStringLiteral("Примечание"));
    EXPECT_FALSE(tree.node(QStringLiteral("b"))->parentNode());
    // Looking up an unknown key gives null, whereas adding under an unknown parent throws.
    EXPECT_FALSE(tree.node(QStringLiteral("нет")));

    tree.clearNodes();
    EXPECT_EQ(tree.nodeCount(), 0);
    EXPECT_FALSE(tree.firstNode());
    EXPECT_FALSE(tree.node(QStringLiteral("a")));
    // A cleared key can be added again.
    EXPECT_NO_THROW(tree.addNode(QString(), QStringLiteral("a"), QStringLiteral("x")));
}

TEST(TreeView, AKeyGivenTwiceOrAMissingParentThrowsNamingTheKey)
{
    TreeView tree;
    tree.addNode(QString(), QStringLiteral("const"), QStringLiteral("Постоянные данные"));
    const struct {
        const char* parent;
        const char* key;
        const char* named;
    } cases[] = {{"", "const", "const"}, {"pere_05", "X_05", "pere_05"}};
    // The first case repeats a key already in the tree, so the error must name that key. The
    // second uses a new key X_05 under a parent that does not exist, so the error must name the
    // parent pere_05 and not X_05.
    for (const auto& c : cases) {
        try {
            tree.addNode(QString::fromUtf8(c.parent), QString::fromUtf8(c.key),
                         QStringLiteral("t"));
            // Reached only when addNode returned without throwing.
            ADD_FAILURE() << c.key;
        } catch (const rt::Error& e) {
            EXPECT_TRUE(e.description().contains(QString::fromUtf8(c.named)))
                << e.description().toStdString();
        }
    }
    // The failed additions left nothing behind.
    EXPECT_EQ(tree.nodeCount(), 1);
}

TEST(TreeView, PicturesTagsBoldAndExpansion)
{
    wid::ImageList images;
    images.add(QStringLiteral("doku"), treeSwatch(Qt::blue));
    TreeView tree;
    tree.setImageList(&images);
    TreeNode* n =
        tree.addNode(QString(), QStringLiteral("k"), QStringLiteral("t"), QStringLiteral("doku"));
    // Gives k a child, so that expanding it below has something to open.
    tree.addNode(QStringLiteral("k"), QStringLiteral("c"), QStringLiteral("c"));
    EXPECT_FALSE(n->icon(0).isNull());
    // A key the list lacks keeps the picture.
    n->setImageKey(QStringLiteral("nothing"));
    EXPECT_EQ(n->imageKey(), QStringLiteral("nothing"));
    EXPECT_FALSE(n->icon(0).isNull());
    n->setTag(QStringLiteral("02"));
    n->setBold(true);
    n->setExpanded(true);
    EXPECT_EQ(n->tag(), QStringLiteral("02"));
    EXPECT_TRUE(n->bold());
    EXPECT_TRUE(n->isExpanded());
}

TEST(TreeView, CodeSelectsQuietlyAndAClickReportsTheNode)
{
    TreeView tree;
    tree.resize(300, 200);
    // The tree is sized and shown so that visualItemRect later gives a real row for the mouse
    // click to land on.
    tree.show();
    TreeNode* a = tree.addNode(QString(), QStringLiteral("a"), QStringLiteral("Первый"));
    TreeNode* b = tree.addNode(QString(), QStringLiteral("b"), QStringLiteral("Второй"));
    QSignalSpy clicks(&tree, &TreeView::nodeClick);
    EXPECT_FALSE(tree.selectedNode());
    tree.setSelectedNode(b);
    EXPECT_EQ(tree.selectedNode(), b);
    tree.setSelectedNode(nullptr);
    EXPECT_FALSE(tree.selectedNode());
    tree.clearNodes();
    // One check covers all the steps above: selecting b, clearing the selection and clearing the
    // nodes must not emit nodeClick.
    EXPECT_EQ(clicks.count(), 0);

    // clearNodes dropped the earlier nodes, so both pointers are taken again before they are used.
    a = tree.addNode(QString(), QStringLiteral("a"), QStringLiteral("Первый"));
    b = tree.addNode(QString(), QStringLiteral("b"), QStringLiteral("Второй"));
    tree.clickNode(b);
    ASSERT_EQ(clicks.count(), 1);
    // takeFirst also empties the spy, which is why the mouse click below is again expected to give
    // a count of 1.
    EXPECT_EQ(clicks.takeFirst().at(0).value<TreeNode*>(), b);
    EXPECT_EQ(tree.selectedNode(), b);
    // The user's mouse click on a node's row.
    QTest::mouseClick(tree.viewport(), Qt::LeftButton, {}, tree.visualItemRect(a).center());
    ASSERT_EQ(clicks.count(), 1);
    EXPECT_EQ(clicks.takeFirst().at(0).value<TreeNode*>(), a);
    EXPECT_EQ(tree.selectedNode(), a);
}

TEST(TreeView, ANodeAddedAfterItsSiblingAndNodesRemovedWithTheirChildren)
{
    TreeView tree;
    tree.addNode(QString(), QStringLiteral("pere_01"), QStringLiteral("исп. 01"));
    tree.addNode(QStringLiteral("pere_01"), QStringLiteral("a"), QStringLiteral("А СБ"));
    tree.addNode(QStringLiteral("pere_01"), QStringLiteral("b"), QStringLiteral("А ПЗ"));
    TreeNode* sheet =
        tree.addNodeAfter(QStringLiteral("a"), QStringLiteral("a-lu"), QStringLiteral("А СБ-ЛУ"));
    TreeNode* parent = tree.node(QStringLiteral("pere_01"));
    ASSERT_EQ(parent->childCount(), 3);
    // The new node goes directly after its sibling, not at the end: the order is a, a-lu, b, so it
    // sits at index 1.
    EXPECT_EQ(parent->child(1), sheet);
    EXPECT_EQ(sheet->parentNode(), parent);
    TreeNode* root = tree.addNodeAfter(QStringLiteral("pere_01"), QStringLiteral("pere_02"),
                                       QStringLiteral("исп. 02"));
    // A node added after a top-level sibling becomes top-level too, here at index 1 behind
    // pere_01.
    EXPECT_EQ(tree.indexOfTopLevelItem(root), 1);
    EXPECT_THROW(tree.addNodeAfter(QStringLiteral("нет"), QStringLiteral("x"), QString()),
                 rt::Error);
    // The sibling a exists here; the call fails because the key b is already taken.
    EXPECT_THROW(tree.addNodeAfter(QStringLiteral("a"), QStringLiteral("b"), QString()), rt::Error);

    tree.removeNode(QStringLiteral("a-lu"));
    EXPECT_EQ(parent->childCount(), 2);
    EXPECT_FALSE(tree.hasNode(QStringLiteral("a-lu")));
    tree.removeNode(QStringLiteral("pere_01"));
    // Four nodes were left before this removal: pere_01, a, b and pere_02. Removing pere_01 takes
    // a and b with it, so 4 - 3 = 1, and parent must not be used from here on.
    EXPECT_EQ(tree.nodeCount(), 1);
    EXPECT_FALSE(tree.node(QStringLiteral("a")));
    EXPECT_EQ(tree.firstNode(), root);
    EXPECT_THROW(tree.removeNode(QStringLiteral("нет")), rt::Error);
    EXPECT_EQ(tree.nodeCount(), 1);
}
