#include "platform/widgets/StatusPanel.h"
#include "platform/runtime/Error.h"

#include <QLabel>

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

// An operation below the windows sees only the reporter: what it writes through it shows in
// the panels, and the picture it clears goes from the panel.
TEST(StatusBar, ReportsThroughTheRuntimeInterface)
{
    wid::StatusBar bar;
    wid::StatusPanel* first = bar.addPanel(1);
    wid::StatusPanel* rec = bar.addPanel(QStringLiteral("rec"));
    QPixmap pic(16, 16);
    pic.fill(Qt::red);
    rec->setPicture(pic);

    rt::StatusReporter& reporter = bar;
    EXPECT_TRUE(reporter.hasPanel(QStringLiteral("rec")));
    EXPECT_FALSE(reporter.hasPanel(QStringLiteral("state")));
    EXPECT_THROW(reporter.panel(QStringLiteral("state")), rt::Error);
    EXPECT_THROW(reporter.panel(3), rt::Error);
    reporter.panel(1)->setText(QStringLiteral("<i>проект.xlsx</i>"));
    rt::StatusLine* line = reporter.panel(QStringLiteral("rec"));
    line->setText(QStringLiteral("3 / 7"));
    line->clearPicture();
    EXPECT_EQ(first->text(), QStringLiteral("<i>проект.xlsx</i>"));
    EXPECT_EQ(line->text(), QStringLiteral("3 / 7"));
    EXPECT_EQ(rec->text(), QStringLiteral("3 / 7"));
    EXPECT_FALSE(rec->hasPicture());
}

// A highlighted line shows the highlight colour and its own colour after, a window's label
// lent as a line as much as a panel; a second "on" keeps the label's own colour to go back to.
TEST(StatusBar, HighlightedLinesGoBackToTheirOwnColour)
{
    QLabel label;
    label.setForegroundRole(QPalette::BrightText);
    wid::LabelLine lent(&label);
    wid::StatusBar bar;
    wid::StatusPanel* panel = bar.addPanel(QStringLiteral("rec"));
    const QPalette::ColorRole own = panel->foregroundRole();
    for (rt::StatusLine* line :
         {static_cast<rt::StatusLine*>(&lent), static_cast<rt::StatusLine*>(panel)}) {
        line->setHighlighted(true);
        line->setHighlighted(true);
        line->setText(QStringLiteral("5"));
    }
    EXPECT_EQ(label.foregroundRole(), QPalette::Highlight);
    EXPECT_EQ(panel->foregroundRole(), QPalette::Highlight);
    EXPECT_EQ(label.text(), QStringLiteral("5"));
    EXPECT_EQ(lent.text(), QStringLiteral("5"));
    lent.setHighlighted(false);
    panel->setHighlighted(false);
    EXPECT_EQ(label.foregroundRole(), QPalette::BrightText);
    EXPECT_EQ(panel->foregroundRole(), own);
    // A line without its label shows nothing and says nothing.
    wid::LabelLine none(nullptr);
    none.setText(QStringLiteral("x"));
    none.setHighlighted(true);
    EXPECT_TRUE(none.text().isEmpty());
}
