/*
 * Checks the tree view and the spin scroll bar as program code and a user would drive them. The
 * tree tests share a four-node tree from addGroups and follow node keys, error numbers, label
 * editing, and keyboard and mouse signals. Label editing depends on order: a click on an
 * unselected node selects it, a further click starts the edit, and finishLabelEdit asks the
 * afterLabelEdit handler before the text changes. The scroll bar test follows one value through
 * arrow clicks and range changes.
 */
#include "platform/widgets/TreeView.h"
#include "platform/runtime/Error.h"
#include "platform/widgets/ImageList.h"
#include "platform/widgets/SpinScrollBar.h"

#include <QLineEdit>
#include <QPixmap>
#include <QSignalSpy>
#include <QStyle>
#include <QStyleOptionSlider>
#include <QTest>
#include <functional>
#include <gtest/gtest.h>

using wid::LabelEdit;
using wid::TreeNode;
using wid::TreeView;

namespace {

// Groups as the requirement catalogue shows them: two groups, a subgroup and a point.
void addGroups(TreeView& tree)
{
    // A parent has to be added before its children, since an unknown parent key throws. The tests
    // rely on this shape: _01 holds _01.1, which holds p14, and _02 stands beside _01.
    tree.addNode(QString(), QStringLiteral("_01"), QStringLiteral("Общие требования"), "folder");
    tree.addNode(QStringLiteral("_01"), QStringLiteral("_01.1"), QStringLiteral("Размеры"),
                 "folder");
    tree.addNode(QStringLiteral("_01.1"), QStringLiteral("p14"), QStringLiteral("Пункт"), "point");
    tree.addNode(QString(), QStringLiteral("_02"), QStringLiteral("Покрытия"), "folder");
}

} // namespace

TEST(TreeView, NodesByKeyUnderTheirParentsWithPathsPicturesAndTags)
{
    wid::ImageList icons;
    QPixmap p(16, 16);
    p.fill(Qt::blue);
    icons.add(QStringLiteral("folder"), p);
    TreeView tree;
    tree.setImageList(&icons);
    addGroups(tree);

    EXPECT_EQ(tree.nodeCount(), 4);
    EXPECT_EQ(tree.rootCount(), 2);
    TreeNode* point = tree.node(QStringLiteral("p14"));
    ASSERT_NE(point, nullptr);
    EXPECT_EQ(point->parentNode(), tree.node(QStringLiteral("_01.1")));
    // Counts direct children: p14 lies deeper, under _01.1, so _01 has 1 and not 2.
    EXPECT_EQ(tree.node(QStringLiteral("_01"))->children(), 1);
    // Root positions count from 1, so 2 is the last of the two roots and rootNode(3) below is out
    // of range.
    EXPECT_EQ(tree.rootNode(2)->key(), QStringLiteral("_02"));
    EXPECT_EQ(point->fullPath(), QStringLiteral("Общие требования\\Размеры\\Пункт"));
    tree.setPathSeparator(QStringLiteral("/"));
    // The separator applies to paths of nodes that already exist, so the path is not fixed when
    // the node is added.
    EXPECT_EQ(point->fullPath(), QStringLiteral("Общие требования/Размеры/Пункт"));
    EXPECT_FALSE(tree.node(QStringLiteral("_01"))->icon(0).isNull());
    EXPECT_TRUE(point->icon(0).isNull()); // a key the list lacks shows no picture
    EXPECT_EQ(point->imageKey(), QStringLiteral("point"));
    point->setTag(QStringLiteral("14"));
    EXPECT_EQ(point->tag(), QStringLiteral("14"));

    tree.node(QStringLiteral("_01"))->setExpanded(true);
    EXPECT_TRUE(tree.node(QStringLiteral("_01"))->expanded());
    // Expanding a node leaves the nodes below it collapsed.
    EXPECT_FALSE(tree.node(QStringLiteral("_01.1"))->expanded());

    // Misuse throws with the numbers the program's code expects.
    struct Case {
        std::function<void()> call;
        int number;
    };
    // Three kinds of misuse share the numbers: 35602 for a key already in use, 35601 for a key not
    // found, 35600 for a position out of range. The calls capture tree and point by reference, so
    // they must run while point is still in the tree.
    const Case misuse[] = {
        {[&] { tree.addNode(QString(), QStringLiteral("_02"), QStringLiteral("x")); }, 35602},
        {[&] { tree.addNode(QStringLiteral("_99"), QStringLiteral("n"), QStringLiteral("x")); },
         35601},
        {[&] { tree.removeNode(QStringLiteral("_99")); }, 35601},
        {[&] { tree.rootNode(3); }, 35600},
        {[&] { point->childNode(1); }, 35600},
        {[&] { tree.setNodeKey(point, QStringLiteral("_02")); }, 35602},
    };
    for (const Case& c : misuse) {
        try {
            c.call();
            ADD_FAILURE() << "no error for " << c.number;
        } catch (const rt::Error& e) {
            EXPECT_EQ(e.number(), c.number);
        }
    }

    // The refused rename, the last misuse case, must have left the old key in place.
    EXPECT_EQ(point->key(), QStringLiteral("p14"));

    // A node given a new key is found by it, its old key is free.
    tree.setNodeKey(point, QStringLiteral("p14_02"));
    EXPECT_EQ(tree.node(QStringLiteral("p14_02")), point);
    EXPECT_EQ(point->key(), QStringLiteral("p14_02"));
    EXPECT_EQ(tree.node(QStringLiteral("p14")), nullptr);
    // The old key is put back because the removal below is checked by looking for p14.
    tree.setNodeKey(point, QStringLiteral("p14"));

    // A removed node takes the nodes below it; their keys are free again.
    tree.removeNode(QStringLiteral("_01"));
    // Removing _01 also takes _01.1 and p14, so 4 - 3 leaves _02.
    EXPECT_EQ(tree.nodeCount(), 1);
    EXPECT_EQ(tree.node(QStringLiteral("p14")), nullptr);
    EXPECT_NO_THROW(tree.addNode(QString(), QStringLiteral("p14"), QStringLiteral("Снова")));
    tree.clearNodes();
    EXPECT_EQ(tree.nodeCount(), 0);
    EXPECT_EQ(tree.rootCount(), 0);
}

TEST(TreeView, SelectingFromCodeReportsNoClickAndAClickOnTheSelectedNodeEditsIt)
{
    TreeView tree;
    addGroups(tree);
    tree.show();
    QSignalSpy clicks(&tree, &TreeView::nodeClick);
    TreeNode* coats = tree.node(QStringLiteral("_02"));
    tree.setSelectedNode(coats);
    EXPECT_EQ(tree.selectedNode(), coats);
    EXPECT_EQ(clicks.count(), 0);

    // The first click selects; a click on the selected node starts the edit.
    TreeNode* general = tree.node(QStringLiteral("_01"));
    // _02 is selected at this point, so this click moves the selection to _01 and starts no edit.
    // The next click finds _01 already selected.
    tree.clickNode(general);
    EXPECT_EQ(clicks.count(), 1);
    EXPECT_FALSE(tree.isEditing());
    tree.clickNode(general);
    EXPECT_EQ(clicks.count(), 2);
    EXPECT_TRUE(tree.isEditing());

    // The after-edit handler may refuse the new text.
    QStringList seen;
    // The handler gives its answer through the cancel pointer: blank text sets it to true and the
    // node keeps its old caption.
    QObject::connect(&tree, &TreeView::afterLabelEdit,
                     [&](TreeNode* node, const QString& text, bool* cancel) {
                         seen << node->key() + u'=' + text;
                         *cancel = text.trimmed().isEmpty();
                     });
    // True means that an edit was under way and has ended, not that the text was accepted.
    EXPECT_TRUE(tree.finishLabelEdit(QStringLiteral("   ")));
    EXPECT_EQ(general->text(), QStringLiteral("Общие требования"));
    EXPECT_FALSE(tree.isEditing());
    EXPECT_FALSE(tree.finishLabelEdit(QStringLiteral("x"))); // no edit under way

    // Manual editing: clicks edit nothing, code starts the edit.
    tree.setLabelEdit(LabelEdit::Manual);
    tree.clickNode(general);
    EXPECT_FALSE(tree.isEditing());
    tree.startLabelEdit();
    ASSERT_TRUE(tree.isEditing());
    EXPECT_TRUE(tree.finishLabelEdit(QStringLiteral("Общие")));
    EXPECT_EQ(general->text(), QStringLiteral("Общие"));
    // Three calls to finishLabelEdit gave two entries: the one with no edit under way never
    // reached the handler. The handler receives the text untrimmed, as the three spaces show.
    EXPECT_EQ(seen, (QStringList{"_01=   ", "_01=Общие"}));
}

TEST(TreeView, KeysMoveTheClickAndReportTheirReleaseAndTheMouseItsButton)
{
    TreeView tree;
    addGroups(tree);
    tree.show();
    // Sets the starting row before the spies exist. _01 is collapsed, so the next visible row
    // below it is _02.
    tree.setSelectedNode(tree.node(QStringLiteral("_01")));
    QSignalSpy clicks(&tree, &TreeView::nodeClick);
    QSignalSpy ups(&tree, &TreeView::keyUp);
    QSignalSpy downs(&tree, &TreeView::mouseDown);
    // keyClick sends a press and a release: the press moves the selection and is reported as a
    // click, the release as keyUp.
    QTest::keyClick(&tree, Qt::Key_Down);
    ASSERT_EQ(clicks.count(), 1);
    EXPECT_EQ(clicks.first().first().value<TreeNode*>(), tree.node(QStringLiteral("_02")));
    ASSERT_EQ(ups.count(), 1);
    EXPECT_EQ(ups.first().first().toInt(), int(Qt::Key_Down));

    const QRect r = tree.visualItemRect(tree.node(QStringLiteral("_02")));
    // The press alone must report mouseDown, with the button as argument 0 and the node under the
    // pointer as argument 3.
    QTest::mousePress(tree.viewport(), Qt::RightButton, Qt::NoModifier, r.center());
    ASSERT_EQ(downs.count(), 1);
    EXPECT_EQ(downs.first().at(0).value<Qt::MouseButton>(), Qt::RightButton);
    EXPECT_EQ(downs.first().at(3).value<TreeNode*>(), tree.node(QStringLiteral("_02")));
    QTest::mouseRelease(tree.viewport(), Qt::RightButton, Qt::NoModifier, r.center());
}

TEST(SpinScrollBar, TheUpperArrowAddsOneAndTheValueStaysInItsRange)
{
    wid::SpinScrollBar spin;
    spin.resize(20, 120);
    spin.show();
    spin.setSpinRange(0, 99);
    QSignalSpy changes(&spin, &wid::SpinScrollBar::change);
    spin.setSpinValue(10);
    EXPECT_EQ(spin.spinValue(), 10);
    // Unlike selecting a tree node from code, setting the value from code does emit change.
    ASSERT_EQ(changes.count(), 1);
    EXPECT_EQ(changes.last().first().toInt(), 10);

    // A press on the arrow at the top end, as the user's.
    QStyleOptionSlider opt;
    opt.initFrom(&spin);
    opt.orientation = Qt::Vertical;
    opt.minimum = spin.minimum();
    opt.maximum = spin.maximum();
    opt.sliderPosition = spin.sliderPosition();
    opt.sliderValue = spin.value();
    opt.singleStep = spin.singleStep();
    opt.pageStep = spin.pageStep();
    opt.subControls = QStyle::SC_All;
    // The style is asked where the arrow is, so the click does not depend on fixed pixels. SubLine
    // is the arrow with which a plain QScrollBar lowers its value; here it must raise it from 10
    // to 11.
    const QRect up = spin.style()->subControlRect(QStyle::CC_ScrollBar, &opt,
                                                  QStyle::SC_ScrollBarSubLine, &spin);
    ASSERT_TRUE(up.isValid());
    QTest::mouseClick(&spin, Qt::LeftButton, Qt::NoModifier, up.center());
    EXPECT_EQ(spin.spinValue(), 11);
    spin.clickDown();
    spin.clickDown();
    // Two steps down from 11 give 9.
    EXPECT_EQ(spin.spinValue(), 9);
    EXPECT_EQ(changes.last().first().toInt(), 9);

    // The range holds the value; the ends are the range's.
    spin.setSpinValue(150);
    EXPECT_EQ(spin.spinValue(), 99);
    spin.clickUp();
    EXPECT_EQ(spin.spinValue(), 99);
    spin.setSpinRange(5, 20);
    EXPECT_EQ(spin.spinMin(), 5);
    EXPECT_EQ(spin.spinMax(), 20);
    // Narrowing the range to 5..20 pulls the current 99 down to the new upper end.
    EXPECT_EQ(spin.spinValue(), 20);
    spin.setSpinValue(-3);
    EXPECT_EQ(spin.spinValue(), 5);
    spin.setEnabled(false);
    EXPECT_FALSE(spin.isEnabled());
}
