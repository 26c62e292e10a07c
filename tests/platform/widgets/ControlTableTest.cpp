#include "platform/widgets/ControlTable.h"
#include "platform/runtime/Error.h"
#include "platform/widgets/ListView.h"

#include <QCheckBox>
#include <QComboBox>
#include <QGroupBox>
#include <QLabel>
#include <QRadioButton>
#include <gtest/gtest.h>

using wid::ControlKind;
using wid::ControlRow;

TEST(ControlTable, MakesNamedControlsInTheirParentsAtTheirTwips)
{
    QWidget client;
    const std::vector<ControlRow> table = {
        {"fraAct", 0, ControlKind::Frame, "Рамка", {}, 120, 120, 3000, 1500},
        {"chkBox", 7, ControlKind::CheckBox, "&Номера", "fraAct(0)", 180, 300, 1500, 255, "Совет"},
        {"cboVar", 2, ControlKind::Combo, {}, {}, 2940, 3615, 1620, 315},
        {"cboList", -1, ControlKind::DropDownList, {}, {}, 0, 0, 600, 315},
        {"optAct", 0, ControlKind::Option, "А", "fraAct(0)", 180, 600, 900, 255},
        {"optAct", 1, ControlKind::Option, "Б", "fraAct(0)", 180, 900, 900, 255},
        {"lvVars", -1, ControlKind::List, {}, {}, 0, 2000, 1500, 1500},
    };
    const wid::Controls c = wid::BuildControls(&client, table);
    EXPECT_EQ(c.count(), 7);
    auto* frame = c.as<QGroupBox>(QStringLiteral("fraAct"), 0);
    EXPECT_EQ(frame->title(), QStringLiteral("Рамка"));
    auto* box = c.as<QCheckBox>(QStringLiteral("chkBox"), 7);
    EXPECT_EQ(box->parentWidget(), frame);
    EXPECT_EQ(box->objectName(), QStringLiteral("chkBox(7)"));
    EXPECT_EQ(box->toolTip(), QStringLiteral("Совет"));
    EXPECT_EQ(box->geometry(), QRect(12, 20, 100, 17));
    EXPECT_EQ(client.findChild<QComboBox*>(QStringLiteral("cboVar(2)"))->geometry(),
              QRect(196, 241, 108, 21));
    EXPECT_TRUE(c.as<QComboBox>(QStringLiteral("cboVar"), 2)->isEditable());
    EXPECT_FALSE(c.as<QComboBox>(QStringLiteral("cboList"))->isEditable());
    EXPECT_NE(c.as<wid::ListView>(QStringLiteral("lvVars")), nullptr);
    // The options are no exclusive group: the window may leave none selected.
    auto* a = c.as<QRadioButton>(QStringLiteral("optAct"), 0);
    a->setChecked(true);
    a->setChecked(false);
    EXPECT_FALSE(a->isChecked());
    // A window's code and its table must agree.
    EXPECT_THROW(c.as<QLabel>(QStringLiteral("chkBox"), 7), rt::Error);
    EXPECT_THROW(c.as<QLabel>(QStringLiteral("lblNone")), rt::Error);
}

TEST(ControlTable, AnUnknownParentOrANameGivenTwiceIsRefused)
{
    QWidget client;
    EXPECT_THROW(wid::BuildControls(
                     &client, {{"chkBox", 0, ControlKind::CheckBox, {}, "fra", 0, 0, 10, 10}}),
                 rt::Error);
    EXPECT_THROW(wid::BuildControls(&client, {{"lbl", -1, ControlKind::Label, {}, {}, 0, 0, 1, 1},
                                              {"lbl", -1, ControlKind::Label, {}, {}, 0, 0, 1, 1}}),
                 rt::Error);
}
