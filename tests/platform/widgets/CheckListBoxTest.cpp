/*
 * Drives a real check list box first through calls from code and then through simulated user
 * input, comparing rows, item data, marks and the current index. One test follows the bookkeeping
 * as items are added, retitled, removed and cleared; the other uses signal spies to tell silent
 * changes made by code from those that must be reported. The steps of each test build on the state
 * left by the ones before, so their order matters.
 */
#include "platform/widgets/CheckListBox.h"

#include "platform/runtime/Error.h"

#include <QSignalSpy>
#include <QTest>
#include <gtest/gtest.h>

using wid::CheckListBox;

TEST(CheckListBox, ItemsCountFromZeroWithTheirDataAndMarks)
{
    CheckListBox list;
    EXPECT_EQ(list.listIndex(), -1);
    EXPECT_EQ(list.addItem(QStringLiteral(" СБ\tСборочный чертеж"), 4), 0);
    EXPECT_EQ(list.addItem(QStringLiteral(" ПЗ\tПояснительная записка"), 9), 1);
    EXPECT_EQ(list.listCount(), 2);
    EXPECT_EQ(list.itemText(1), QStringLiteral(" ПЗ\tПояснительная записка"));
    EXPECT_EQ(list.itemData(0), 4);
    EXPECT_EQ(list.itemData(1), 9);
    list.setItemText(1, QStringLiteral(" ТУ\tТехнические условия"));
    EXPECT_EQ(list.itemText(1), QStringLiteral(" ТУ\tТехнические условия"));
    EXPECT_EQ(list.itemData(1), 9);
    EXPECT_FALSE(list.checked(0));
    list.setChecked(1, true);
    EXPECT_TRUE(list.checked(1));
    // Row 1 moves up into row 0 and must bring both its number 9 and its mark along, so neither
    // may stay tied to the old position.
    list.removeItem(0);
    EXPECT_EQ(list.listCount(), 1);
    EXPECT_EQ(list.itemData(0), 9);
    EXPECT_TRUE(list.checked(0));
    // One row is left, so 1 is the first index past the end; -1, which listIndex returns for no
    // selection, is not accepted as a row either.
    for (int bad : {-1, 1, 5})
        EXPECT_THROW(list.itemData(bad), rt::Error) << bad;
    list.clearItems();
    EXPECT_EQ(list.listCount(), 0);
    EXPECT_EQ(list.listIndex(), -1);
}

TEST(CheckListBox, CodeChangesAreQuietAndTheUsersAreReported)
{
    CheckListBox list;
    list.resize(300, 200);
    list.show();
    QSignalSpy clicks(&list, &CheckListBox::itemClick);
    QSignalSpy checks(&list, &CheckListBox::itemCheck);
    list.addItem(QStringLiteral("а"));
    list.addItem(QStringLiteral("б"));
    list.setListIndex(1);
    EXPECT_EQ(list.listIndex(), 1);
    list.setChecked(0, true);
    list.setListIndex(-1);
    EXPECT_EQ(list.listIndex(), -1);
    list.clearItems();
    EXPECT_EQ(clicks.count(), 0);
    EXPECT_EQ(checks.count(), 0);

    list.addItem(QStringLiteral("а"));
    list.addItem(QStringLiteral("б"));
    list.clickItem(1);
    EXPECT_EQ(clicks.count(), 1);
    EXPECT_EQ(list.listIndex(), 1);
    list.clickCheckbox(0);
    EXPECT_TRUE(list.checked(0));
    ASSERT_EQ(checks.count(), 1);
    EXPECT_EQ(checks.takeFirst().at(0).toInt(), 0);
    EXPECT_EQ(list.listIndex(), 0);
    // The user's own click on a row, or a key, selects it and reports it; when the report
    // comes, listIndex already names the row chosen (a click once reported the row before).
    QList<int> reported;
    QObject::connect(&list, &CheckListBox::itemClick, &list, [&] { reported << list.listIndex(); });
    // The check box click above left row 0 current, so this click on row 1 is a real change. Item
    // rectangles are in viewport coordinates, which is why the event is sent to the viewport.
    QTest::mouseClick(list.viewport(), Qt::LeftButton, {},
                      list.visualItemRect(list.item(1)).center());
    EXPECT_EQ(list.listIndex(), 1);
    EXPECT_EQ(reported, QList<int>{1});
    QTest::mouseClick(list.viewport(), Qt::LeftButton, {},
                      list.visualItemRect(list.item(0)).center());
    EXPECT_EQ(reported, (QList<int>{1, 0}));
    list.setFocus();
    QTest::keyClick(list.viewport(), Qt::Key_Down);
    EXPECT_EQ(list.listIndex(), 1);
    EXPECT_EQ(reported, (QList<int>{1, 0, 1}));
}
