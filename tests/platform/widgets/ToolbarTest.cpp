/*
 * Checks a toolbar whose buttons are found by string key, using a fixture with three of them: one
 * with a picture, one with a drop-down menu and one used as a toggle. The tests drive it through
 * clickButton and clickMenuEntry, then read the outcome from signal spies and from the QToolButton
 * behind a key. The pressed state belongs to the caller: a click is reported, while setValue is
 * what changes the state.
 */
#include "platform/widgets/Toolbar.h"
#include "platform/runtime/Error.h"
#include "platform/widgets/ImageList.h"

#include "Swatch.h"

#include <QMenu>
#include <QPixmap>
#include <QSignalSpy>
#include <QToolButton>
#include <gtest/gtest.h>

namespace {

struct ToolbarFixture : ::testing::Test {
    ToolbarFixture()
    {
        normal.add(QStringLiteral("load"), swatch(Qt::blue));
        // Both lists hold load alone, which leaves sect and wtop as the buttons without a picture.
        hot.add(QStringLiteral("load"), swatch(Qt::cyan));
        bar.setImageLists(&normal, &hot);
        bar.addButton(QStringLiteral("load"), QStringLiteral("Загрузить   Ctrl+L"));
        bar.addButton(QStringLiteral("sect"), QStringLiteral("Разделы спецификации"),
                      {{QStringLiteral("&Документация   Ctrl+D"), QStringLiteral("doku")},
                       {QStringLiteral("&Комплекты         Ctrl+K"), QStringLiteral("komt")}});
        bar.addButton(QStringLiteral("wtop"), QStringLiteral("Поверх всех окон   Ctrl+W"));
    }
    wid::ImageList normal;
    wid::ImageList hot;
    // Members are destroyed in reverse order, so the bar goes before the two image lists whose
    // addresses it was given. Keep it declared after them.
    wid::Toolbar bar;
};

} // namespace

TEST_F(ToolbarFixture, ButtonsAreFoundByKey)
{
    EXPECT_EQ(bar.buttonCount(), 3);
    EXPECT_EQ(bar.buttonKeys(), QStringList({QStringLiteral("load"), QStringLiteral("sect"),
                                             QStringLiteral("wtop")}));
    EXPECT_EQ(bar.findChild<QToolButton*>(QStringLiteral("sect")),
              bar.button(QStringLiteral("sect")));
    EXPECT_EQ(bar.buttonToolTip(QStringLiteral("wtop")),
              QStringLiteral("Поверх всех окон   Ctrl+W"));
    // The size is asserted first because the next check indexes entry 1.
    ASSERT_EQ(bar.menuEntries(QStringLiteral("sect")).size(), 2u);
    EXPECT_EQ(bar.menuEntries(QStringLiteral("sect"))[1].key, QStringLiteral("komt"));
    // Key comparison is exact.
    EXPECT_FALSE(bar.hasButton(QStringLiteral("Load")));
    EXPECT_THROW(bar.value(QStringLiteral("Load")), rt::Error);
    EXPECT_THROW(bar.addButton(QStringLiteral("load"), QString()), rt::Error);
    // A button whose key the image list lacks has no picture; one that has it, its picture.
    EXPECT_FALSE(bar.button(QStringLiteral("load"))->icon().isNull());
    EXPECT_TRUE(bar.button(QStringLiteral("wtop"))->icon().isNull());
}

TEST_F(ToolbarFixture, AClickReportsTheKeyAndLeavesThePressedValueToTheProgram)
{
    QSignalSpy clicks(&bar, &wid::Toolbar::buttonClick);
    bar.clickButton(QStringLiteral("wtop"));
    ASSERT_EQ(clicks.count(), 1);
    EXPECT_EQ(clicks.at(0).at(0).toString(), QStringLiteral("wtop"));
    EXPECT_EQ(bar.value(QStringLiteral("wtop")), 0);
    EXPECT_FALSE(bar.button(QStringLiteral("wtop"))->isChecked());

    bar.setValue(QStringLiteral("wtop"), 1);
    EXPECT_TRUE(bar.button(QStringLiteral("wtop"))->isChecked());
    // With the value at 1 a click must not flip it back to 0, although a checkable Qt button
    // toggles itself when clicked.
    bar.clickButton(QStringLiteral("wtop"));
    EXPECT_EQ(bar.value(QStringLiteral("wtop")), 1);
    EXPECT_TRUE(bar.button(QStringLiteral("wtop"))->isChecked());

    bar.setButtonEnabled(QStringLiteral("load"), false);
    bar.clickButton(QStringLiteral("load"));
    bar.setButtonVisible(QStringLiteral("wtop"), false);
    bar.clickButton(QStringLiteral("wtop"));
    // The count stays at 2, from the two earlier wtop clicks: clicking the disabled load or the
    // hidden wtop reports nothing.
    EXPECT_EQ(clicks.count(), 2);
    EXPECT_FALSE(bar.isButtonVisible(QStringLiteral("wtop")));
    EXPECT_FALSE(bar.isButtonEnabled(QStringLiteral("load")));
}

TEST_F(ToolbarFixture, DropDownEntriesReportTheirOwnKey)
{
    QSignalSpy clicks(&bar, &wid::Toolbar::buttonClick);
    QSignalSpy entries(&bar, &wid::Toolbar::buttonMenuClick);
    // The signal carries the entry's key komt, not the button's key sect, and buttonClick stays
    // silent.
    bar.clickMenuEntry(QStringLiteral("sect"), QStringLiteral("komt"));
    ASSERT_EQ(entries.count(), 1);
    EXPECT_EQ(entries.at(0).at(0).toString(), QStringLiteral("komt"));
    EXPECT_EQ(clicks.count(), 0);
    EXPECT_EQ(bar.button(QStringLiteral("sect"))->menu()->actions().at(0)->text(),
              QStringLiteral("&Документация   Ctrl+D"));
    EXPECT_THROW(bar.clickMenuEntry(QStringLiteral("sect"), QStringLiteral("lists")), rt::Error);
}
