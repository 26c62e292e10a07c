/*
 * Checks a tab strip whose tabs are numbered from one, with 0 as the selected index when there are
 * no tabs. A signal spy on tabClick separates the silent changes (adding, removing, clearing) from
 * selectTab, which reports each call that succeeds. Pictures are found in an image list by key,
 * and the key is kept per tab apart from the icon shown.
 */
#include "platform/widgets/TabStrip.h"
#include "platform/runtime/Error.h"
#include "platform/widgets/ImageList.h"

#include "Swatch.h"

#include <QPixmap>
#include <QSignalSpy>
#include <gtest/gtest.h>

TEST(TabStrip, TabsAreAddedAndRemovedWithoutAClick)
{
    wid::ImageList pictures;
    pictures.add(QStringLiteral("headsbor"), swatch(Qt::green));
    pictures.add(QStringLiteral("headsbordis"), swatch(Qt::gray));
    wid::TabStrip tabs;
    tabs.setImageList(&pictures);
    // Set before the first tab goes in, so a click raised by tab 1 becoming selected by itself
    // would be counted.
    QSignalSpy clicks(&tabs, &wid::TabStrip::tabClick);

    EXPECT_EQ(tabs.selectedIndex(), 0);
    EXPECT_EQ(tabs.addTabItem(QStringLiteral("-"), QStringLiteral("headsbor")), 1);
    EXPECT_EQ(tabs.addTabItem(QStringLiteral("-01"), QStringLiteral("headsbordis")), 2);
    EXPECT_EQ(tabs.addTabItem(QStringLiteral("-02"), QStringLiteral("headsbordis")), 3);
    EXPECT_EQ(clicks.count(), 0);
    EXPECT_EQ(tabs.tabItemCount(), 3);
    EXPECT_EQ(tabs.selectedIndex(), 1);
    EXPECT_EQ(tabs.caption(2), QStringLiteral("-01"));
    EXPECT_EQ(tabs.pictureKey(1), QStringLiteral("headsbor"));
    // tabIcon counts from 0, so this is the icon of the tab that caption and pictureKey call 1.
    EXPECT_FALSE(tabs.tabIcon(0).isNull());

    // The tabs behind move down with their keys: former tab 2 now answers as 1.
    tabs.removeTabItem(1);
    EXPECT_EQ(tabs.caption(1), QStringLiteral("-01"));
    EXPECT_EQ(tabs.pictureKey(1), QStringLiteral("headsbordis"));
    tabs.clearTabs();
    EXPECT_EQ(tabs.tabItemCount(), 0);
    EXPECT_EQ(tabs.selectedIndex(), 0);
    EXPECT_EQ(clicks.count(), 0);
    EXPECT_THROW(tabs.caption(1), rt::Error);
}

TEST(TabStrip, SelectingFromCodeReportsTheClickEvenForTheSelectedTab)
{
    wid::TabStrip tabs;
    for (const char* c : {"-", "-01", "-02"})
        tabs.addTabItem(QString::fromLatin1(c));
    QSignalSpy clicks(&tabs, &wid::TabStrip::tabClick);
    tabs.selectTab(3);
    // Tab 3 is already selected; reporting only changes of selection would leave the count at 1.
    tabs.selectTab(3);
    ASSERT_EQ(clicks.count(), 2);
    EXPECT_EQ(clicks.at(0).at(0).toInt(), 3);
    EXPECT_EQ(tabs.selectedIndex(), 3);
    // A tab beyond those present fails and leaves the selection.
    EXPECT_THROW(tabs.selectTab(4), rt::Error);
    EXPECT_THROW(tabs.selectTab(0), rt::Error);
    EXPECT_EQ(tabs.selectedIndex(), 3);
    EXPECT_EQ(clicks.count(), 2);
}

TEST(TabStrip, PictureKeyIsKeptWhenTheListLacksIt)
{
    wid::ImageList pictures;
    pictures.add(QStringLiteral("headsbor"), swatch(Qt::green));
    wid::TabStrip tabs;
    tabs.setImageList(&pictures);
    tabs.addTabItem(QStringLiteral("-"), QStringLiteral("headsbor"));
    const qint64 shown = tabs.tabIcon(0).cacheKey();
    // The key is read back by the code that decides the next picture ("…wire", "…dis").
    tabs.setPictureKey(1, QStringLiteral("headsborwire"));
    EXPECT_EQ(tabs.pictureKey(1), QStringLiteral("headsborwire"));
    // An equal cache key means the previous icon stayed, though the stored key changed.
    EXPECT_EQ(tabs.tabIcon(0).cacheKey(), shown);
    tabs.setTag(1, QStringLiteral("2  ГОСТ 1"));
    EXPECT_EQ(tabs.tag(1), QStringLiteral("2  ГОСТ 1"));
}
