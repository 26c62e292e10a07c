/*
 * Checks the sizing helpers for a combo box's drop-down list: two calculations fed with plain
 * numbers, and one call that measures real items, sets the view's minimum width and starts the
 * caller's timer.
 */
#include "platform/widgets/ComboFit.h"

#include <QAbstractItemView>
#include <QComboBox>
#include <QFontMetrics>
#include <QTimer>
#include <QWidget>
#include <gtest/gtest.h>

TEST(ComboFit, DropWidthRules)
{
    struct Case {
        int needed, given;
        bool image;
        int width;
    };
    // A given width of zero or less leaves the needed width alone; otherwise the smaller one wins:
    // 3000 / 15 − 3 = 197 is below 250 but not below 150.
    const Case cases[] = {
        {250, 0, true, 250},    {250, 0, false, 250},    {250, -15, false, 250},
        {250, 3000, true, 197}, {150, 3000, false, 150}, {250, 3000, false, 197},
        {250, 1500, true, 97},
    };
    for (const Case& c : cases)
        EXPECT_EQ(wid::DropWidthPixels(c.needed, c.given, c.image), c.width)
            << c.needed << " " << c.given << " " << c.image;
}

TEST(ComboFit, ListHeightThresholdsAndLimit)
{
    // Below the threshold the result is empty rather than a height: 9 items are enough without the
    // flag, 10 with it.
    EXPECT_FALSE(wid::ListHeightPixels(8, false, 1000, 20, 100, 50, 0));
    EXPECT_TRUE(wid::ListHeightPixels(9, false, 1000, 20, 100, 50, 0));
    EXPECT_FALSE(wid::ListHeightPixels(9, true, 1000, 20, 100, 50, 0));
    // 10 × 50 / 3.1 = 161.29 → 161 pixels when the screen has room.
    EXPECT_EQ(*wid::ListHeightPixels(10, true, 1000, 20, 100, 50, 0), 161);
    // Limit: 600 − (20 × 3.1 + 300 + 100) = 138.
    EXPECT_EQ(*wid::ListHeightPixels(30, false, 600, 20, 300, 100, 0), 138);
    // The last argument takes up room just as the fifth does: 250 + 50 equals the 300 above, so
    // the limit is 138 again.
    EXPECT_EQ(*wid::ListHeightPixels(30, false, 600, 20, 250, 100, 50), 138);
}

TEST(ComboFit, WidthFitsTheWidestItemAndArmsTheTimer)
{
    QWidget window;
    auto* combo = new QComboBox(&window);
    combo->resize(80, 22);
    QTimer timer;
    wid::FitDropWidth(&window, combo, &timer, 0, false);
    EXPECT_EQ(combo->view()->minimumWidth(), 80); // no items: the combo's own width
    combo->addItems({QStringLiteral("короткий"), QStringLiteral("очень длинный текст пункта")});
    const int widest =
        QFontMetrics(window.font()).horizontalAdvance(QStringLiteral("очень длинный текст пункта"));
    wid::FitDropWidth(&window, combo, &timer, 0, false);
    EXPECT_EQ(combo->view()->minimumWidth(), widest + 50);
    EXPECT_TRUE(timer.isActive());
    EXPECT_EQ(timer.interval(), 30);
}
