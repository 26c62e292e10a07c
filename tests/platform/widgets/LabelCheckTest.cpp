#include "platform/runtime/Error.h"
#include "platform/widgets/ControlTable.h"
#include "platform/widgets/ImageCombo.h"
#include "platform/widgets/Label.h"
#include "platform/widgets/TextBox.h"
#include "platform/widgets/TriStateCheck.h"

#include <QPlainTextEdit>
#include <QScrollBar>
#include <QSignalSpy>
#include <QTest>
#include <gtest/gtest.h>

TEST(TriStateCheck, ClickRunsWhenCodeOrTheUserChangesTheValue)
{
    wid::TriStateCheck box(QStringLiteral("ЛУ"));
    QSignalSpy clicks(&box, &wid::TriStateCheck::Click);
    struct Step {
        int set;
        int clicksAfter;
        Qt::CheckState shown;
    };
    // Setting the value it has is no click; every other value is, grey included.
    const Step steps[] = {{0, 0, Qt::Unchecked},
                          {2, 1, Qt::PartiallyChecked},
                          {2, 1, Qt::PartiallyChecked},
                          {1, 2, Qt::Checked},
                          {0, 3, Qt::Unchecked}};
    for (const Step& s : steps) {
        box.setValue(s.set);
        EXPECT_EQ(box.Value(), s.set);
        EXPECT_EQ(clicks.count(), s.clicksAfter) << s.set;
        EXPECT_EQ(box.checkState(), s.shown) << s.set;
    }
    EXPECT_THROW(box.setValue(3), rt::Error);
    EXPECT_THROW(box.setValue(-1), rt::Error);
    EXPECT_EQ(box.Value(), 0);

    // The user's click checks an unchecked box and clears a checked or grey one.
    box.resize(120, 20);
    QTest::mouseClick(&box, Qt::LeftButton, {}, QPoint(6, 10));
    EXPECT_EQ(box.Value(), 1);
    QTest::mouseClick(&box, Qt::LeftButton, {}, QPoint(6, 10));
    EXPECT_EQ(box.Value(), 0);
    box.setValue(2);
    QTest::mouseClick(&box, Qt::LeftButton, {}, QPoint(6, 10));
    EXPECT_EQ(box.Value(), 0);
    EXPECT_EQ(clicks.count(), 7);
}

TEST(Label, CaptionColoursAndClicks)
{
    wid::Label label(QStringLiteral(" Пров."));
    label.resize(68, 22);
    label.setBackColor(0xC0FFC0);
    label.setForeColor(0x808080);
    label.setOpaque(true);
    EXPECT_EQ(label.Caption(), QStringLiteral(" Пров."));
    EXPECT_EQ(label.palette().color(QPalette::Window), QColor(0xC0, 0xFF, 0xC0));
    EXPECT_EQ(label.palette().color(QPalette::WindowText), QColor(0x80, 0x80, 0x80));
    EXPECT_TRUE(label.autoFillBackground());
    // &HBBGGRR: red in the low byte.
    label.setBackColor(0x0000FF);
    EXPECT_EQ(label.palette().color(QPalette::Window), QColor(0xFF, 0, 0));
    label.setCentred(true);
    EXPECT_TRUE(label.alignment() & Qt::AlignHCenter);
    label.setBorder(true);
    EXPECT_EQ(label.frameShape(), QFrame::Box);

    QSignalSpy clicks(&label, &wid::Label::Click);
    QSignalSpy doubles(&label, &wid::Label::DblClick);
    QTest::mouseClick(&label, Qt::LeftButton, {}, QPoint(5, 5));
    QTest::mouseDClick(&label, Qt::LeftButton, {}, QPoint(5, 5));
    EXPECT_GE(clicks.count(), 1);
    EXPECT_EQ(doubles.count(), 1);
}

TEST(ControlTable, MakesTheCellControlsOfALaidOutWindow)
{
    using K = wid::ControlKind;
    QWidget client;
    const wid::Controls c = wid::BuildControls(
        &client, {{"lblLite", -1, K::Cell, "Лит.", {}, 0, 0, 900, 315},
                  {"txtOboz", -1, K::Edit, "АБВГ", {}, 0, 0, 900, 315},
                  {"txtNaim", -1, K::MultiLineText, "\r\nОЖИДАЕМ...\r\n", {}, 0, 0, 900, 315},
                  {"chkIzmd", -1, K::CheckBox3, {}, {}, 0, 0, 195, 195},
                  {"icMates", -1, K::ImageCombo, {}, {}, 0, 0, 900, 315},
                  {"scrNumb", -1, K::ScrollBar, {}, {}, 0, 0, 180, 300}});
    EXPECT_EQ(c.as<wid::Label>(QStringLiteral("lblLite"))->Caption(), QStringLiteral("Лит."));
    EXPECT_FALSE(c.as<wid::TextBox>(QStringLiteral("txtOboz"))->multiLine());
    EXPECT_EQ(c.as<wid::TextBox>(QStringLiteral("txtOboz"))->Text(), QStringLiteral("АБВГ"));
    EXPECT_EQ(c.as<wid::TextBox>(QStringLiteral("txtNaim"))->Text(),
              QStringLiteral("\r\nОЖИДАЕМ...\r\n"));
    // A cell of several lines shows no scroll bars.
    auto* naim =
        qobject_cast<QPlainTextEdit*>(c.as<wid::TextBox>(QStringLiteral("txtNaim"))->editor());
    ASSERT_NE(naim, nullptr);
    EXPECT_EQ(naim->verticalScrollBarPolicy(), Qt::ScrollBarAlwaysOff);
    EXPECT_EQ(c.as<wid::TriStateCheck>(QStringLiteral("chkIzmd"))->Value(), 0);
    EXPECT_NE(c.as<wid::ImageCombo>(QStringLiteral("icMates")), nullptr);
    EXPECT_EQ(c.as<QScrollBar>(QStringLiteral("scrNumb"))->orientation(), Qt::Vertical);
}
