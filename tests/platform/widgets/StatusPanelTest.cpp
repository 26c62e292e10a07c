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
