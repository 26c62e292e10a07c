/*
 * Checks the window helpers that switch the stay-on-top flag and list the program's own top-level
 * windows.
 */
#include "platform/widgets/Windows.h"

#include <QWidget>
#include <QWindow>
#include <gtest/gtest.h>

TEST(Windows, TopMostKeepsTheWindowShownInPlace)
{
    QWidget w;
    w.setWindowTitle(QStringLiteral("Окно"));
    w.setGeometry(40, 50, 200, 100);
    w.show();
    // The shown window is not made anew: the same native window, in the same place.
    const WId id = w.winId();
    // Qt's own setWindowFlags hides a shown window, so place, visibility and native id are
    // compared after the switch.
    const QRect place = w.geometry();
    EXPECT_TRUE(wid::SetStaysOnTop(&w, true));
    EXPECT_TRUE(w.windowFlags().testFlag(Qt::WindowStaysOnTopHint));
    // The widget and its QWindow each keep their own flags, and both must agree.
    EXPECT_TRUE(w.windowHandle()->flags().testFlag(Qt::WindowStaysOnTopHint));
    EXPECT_TRUE(w.isVisible());
    EXPECT_EQ(w.geometry(), place);
    EXPECT_TRUE(wid::SetStaysOnTop(&w, false));
    EXPECT_FALSE(w.windowFlags().testFlag(Qt::WindowStaysOnTopHint));
    EXPECT_FALSE(w.windowHandle()->flags().testFlag(Qt::WindowStaysOnTopHint));
    EXPECT_TRUE(w.isVisible());
    EXPECT_EQ(w.geometry(), place);
    EXPECT_EQ(w.winId(), id);
    // A hidden window takes the flag for its next showing.
    w.hide();
    EXPECT_TRUE(wid::SetStaysOnTop(&w, true));
    EXPECT_TRUE(w.windowFlags().testFlag(Qt::WindowStaysOnTopHint));
    EXPECT_FALSE(w.isVisible());
    // Without a window the call returns false instead of failing.
    EXPECT_FALSE(wid::SetStaysOnTop(nullptr, true));
}

// Neither widget is ever shown, yet both must be listed; b has no title, so a title is not
// required either. A listed handle must lead back to the same widget, and a handle matching none
// gives null.
TEST(Windows, ListHoldsOnlyThisProgramsWindowsWithHandles)
{
    QWidget a, b;
    a.setWindowTitle(QStringLiteral("Спецификация"));
    const auto list = wid::TopLevelWindows();
    bool foundA = false, foundB = false;
    for (const auto& w : list) {
        if (w.widget == &a) {
            foundA = true;
            EXPECT_EQ(w.title, QStringLiteral("Спецификация"));
            EXPECT_EQ(wid::WindowByHandle(w.handle), &a);
        }
        if (w.widget == &b) foundB = true;
    }
    EXPECT_TRUE(foundA);
    EXPECT_TRUE(foundB);
    EXPECT_EQ(wid::WindowByHandle(QStringLiteral("1")), nullptr);
}
