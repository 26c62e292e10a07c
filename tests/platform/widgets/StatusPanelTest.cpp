#include "platform/widgets/StatusPanel.h"
#include "platform/runtime/Error.h"

#include <gtest/gtest.h>

TEST(StatusBar, PanelsAreNumberedFromOne)
{
    wid::StatusBar bar;
    wid::StatusPanel* first = bar.addPanel(1);
    wid::StatusPanel* second = bar.addPanel(0, 80);
    EXPECT_EQ(bar.panelCount(), 2);
    EXPECT_EQ(bar.panel(1), first);
    EXPECT_EQ(bar.panel(2), second);
    EXPECT_EQ(bar.findChild<wid::StatusPanel*>(QStringLiteral("Panel2")), second);
    EXPECT_EQ(second->minimumWidth(), 80);
    EXPECT_THROW(bar.panel(0), rt::Error);
    EXPECT_THROW(bar.panel(3), rt::Error);
    // Texts are shown as given, never read as markup.
    first->setText(QStringLiteral("<b>Чтение</b>"));
    EXPECT_EQ(first->textFormat(), Qt::PlainText);
}

TEST(StatusBar, KeyedPanelsAreFoundByKeyAndByNumber)
{
    wid::StatusBar bar;
    bar.addPanel(1);
    wid::StatusPanel* rec = bar.addPanel(QStringLiteral("rec"), 0, 60);
    wid::StatusPanel* state = bar.addPanel(QStringLiteral("state"), 1);
    EXPECT_EQ(bar.panel(QStringLiteral("rec")), rec);
    EXPECT_EQ(bar.panel(QStringLiteral("state")), state);
    EXPECT_EQ(bar.panel(3), state);
    EXPECT_TRUE(bar.hasPanel(QStringLiteral("rec")));
    EXPECT_FALSE(bar.hasPanel(QStringLiteral("Rec")));
    EXPECT_THROW(bar.panel(QStringLiteral("none")), rt::Error);
    EXPECT_THROW(bar.addPanel(QStringLiteral("rec")), rt::Error);
    EXPECT_EQ(bar.panelCount(), 3);
}

TEST(StatusBar, PanelPictureSitsBeforeTheTextAndGoesAgain)
{
    wid::StatusBar bar;
    wid::StatusPanel* rec = bar.addPanel(QStringLiteral("rec"));
    rec->setText(QStringLiteral("12 / 40"));
    EXPECT_FALSE(rec->hasPicture());
    QPixmap pic(16, 16);
    pic.fill(Qt::red);
    rec->setPicture(pic);
    EXPECT_TRUE(rec->hasPicture());
    EXPECT_EQ(rec->picture().size(), QSize(16, 16));
    // the text keeps its place beside the picture instead of being replaced by it
    EXPECT_EQ(rec->text(), QStringLiteral("12 / 40"));
    EXPECT_GE(rec->indent(), 16);
    rec->clearPicture();
    EXPECT_FALSE(rec->hasPicture());
    EXPECT_EQ(rec->text(), QStringLiteral("12 / 40"));
}

TEST(StatusBar, DatabasePanelShowsTheNameWithThePathAsTip)
{
    wid::StatusBar bar;
    bar.addPanel(QStringLiteral("state"), 1);
    EXPECT_THROW(bar.showDatabase(QStringLiteral("BAZA.db"), QStringLiteral("/d/BAZA.db")),
                 rt::Error);
    wid::StatusPanel* db = bar.addPanel(wid::StatusBar::databaseKey());
    bar.showDatabase(QStringLiteral("BAZA.db"), QStringLiteral("/d/DATA/BAZA.db"));
    EXPECT_EQ(db->text(), QStringLiteral("BAZA.db"));
    EXPECT_EQ(db->toolTip(), QStringLiteral("/d/DATA/BAZA.db"));
}
