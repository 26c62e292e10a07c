/*
 * Builds whole windows from tables of rows and checks that the controls have the right class,
 * parent, name, position and behaviour. BuildControls turns the rows into widgets and returns a
 * lookup by name and index; as and bind fetch typed pointers from it, and ConnectHandlers attaches
 * functions to the controls' events. A mismatch between table and code is expected to throw
 * rt::Error rather than yield a null pointer.
 */
#include "platform/widgets/ControlTable.h"
#include "platform/runtime/Error.h"
#include "platform/widgets/GridView.h"
#include "platform/widgets/ListView.h"
#include "platform/widgets/TabStrip.h"
#include "platform/widgets/TextBox.h"
#include "platform/widgets/Toolbar.h"

#include <QCheckBox>
#include <QComboBox>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QStringList>
#include <gtest/gtest.h>

using wid::ControlKind;
using wid::ControlRow;

TEST(ControlTable, MakesNamedControlsInTheirParentsAtTheirTwips)
{
    QWidget client;
    // A row gives name, index, kind, caption, parent, then left, top, width and height, and
    // optionally a tool tip. An index of -1 stands for a control without one; a parent that has an
    // index is named with it, as in fraAct(0), and an empty parent means the client widget.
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
    // Positions are relative to the parent and 15 twips make a pixel: 180 / 15 = 12, 300 / 15 =
    // 20, 1500 / 15 = 100 and 255 / 15 = 17.
    EXPECT_EQ(box->geometry(), QRect(12, 20, 100, 17));
    EXPECT_EQ(client.findChild<QComboBox*>(QStringLiteral("cboVar(2)"))->geometry(),
              QRect(196, 241, 108, 21));
    EXPECT_TRUE(c.as<QComboBox>(QStringLiteral("cboVar"), 2)->isEditable());
    EXPECT_FALSE(c.as<QComboBox>(QStringLiteral("cboList"))->isEditable());
    EXPECT_NE(c.as<wid::ListView>(QStringLiteral("lvVars")), nullptr);
    // The options are no exclusive group: the window may leave none selected.
    auto* a = c.as<QRadioButton>(QStringLiteral("optAct"), 0);
    // Qt ignores setChecked(false) on the checked button of an auto-exclusive set, but only if it
    // has a sibling there. The second option in the same frame is therefore needed for this check
    // to prove anything.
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
    // Name and index together must be unique: these rows share both, whereas optAct in the test
    // above appears twice with indexes 0 and 1.
    EXPECT_THROW(wid::BuildControls(&client, {{"lbl", -1, ControlKind::Label, {}, {}, 0, 0, 1, 1},
                                              {"lbl", -1, ControlKind::Label, {}, {}, 0, 0, 1, 1}}),
                 rt::Error);
}

// The kinds of the two largest windows, a control of a class of the window's own, and the
// window's members set from their names.
TEST(ControlTable, PanelsTextsGridsToolbarsAndControlsOfTheWindowsOwnClass)
{
    struct Framed : QLabel {
        using QLabel::QLabel;
    };
    QWidget client;
    const std::vector<ControlRow> table = {
        {"fraOccu", -1, ControlKind::Panel, {}, {}, 0, 540, 15795, 9495},
        {"txtHead", 1, ControlKind::PlainText, "Типоразмер", "fraOccu", 60, 600, 5475, 900},
        {"fgSpec", 0, ControlKind::Grid, {}, "fraOccu", 6300, 3900, 2955, 5355},
        {"tbOccu", -1, ControlKind::Toolbar, {}, {}, 0, 0, 15930, 540},
        {"lblOrient", -1, ControlKind::Label, "Портрет", {}, 2900, 2500, 1400, 2000, "Лист"},
    };
    // A maker is looked up by the control's name and replaces the default creation for that row;
    // it receives the row and the parent the new widget has to be created in.
    const QHash<QString, wid::ControlMaker> makers = {
        {QStringLiteral("lblOrient"), [](const ControlRow& row, QWidget* parent) -> QWidget* {
             return new Framed(row.caption, parent);
         }}};
    const wid::Controls c = wid::BuildControls(&client, table, makers);
    auto* panel = c.as<QFrame>(QStringLiteral("fraOccu"));
    EXPECT_EQ(panel->frameShape(), QFrame::NoFrame);
    EXPECT_EQ(qobject_cast<QGroupBox*>(panel), nullptr);
    auto* head = c.as<QPlainTextEdit>(QStringLiteral("txtHead"), 1);
    EXPECT_EQ(head->toPlainText(), QStringLiteral("Типоразмер"));
    EXPECT_EQ(head->parentWidget(), panel);
    EXPECT_EQ(c.as<wid::GridView>(QStringLiteral("fgSpec"), 0)->geometry(),
              QRect(420, 260, 197, 357));
    EXPECT_NE(c.as<wid::Toolbar>(QStringLiteral("tbOccu")), nullptr);
    QLabel* picture = c.as<QLabel>(QStringLiteral("lblOrient"));
    // The local class has no Q_OBJECT, so qobject_cast cannot be used to recognise it and the C++
    // type is checked instead.
    EXPECT_NE(dynamic_cast<Framed*>(picture), nullptr);
    EXPECT_EQ(picture->text(), QStringLiteral("Портрет"));
    // The maker passes on only the caption and the parent, so the name, tool tip and geometry
    // checked here were applied by BuildControls afterwards.
    EXPECT_EQ(picture->objectName(), QStringLiteral("lblOrient"));
    EXPECT_EQ(picture->toolTip(), QStringLiteral("Лист"));
    // Edges are rounded, not sizes: left is 2900 / 15 = 193.3, so 193, and right is 4300 / 15 =
    // 286.7, so 287, which gives a width of 94 although 1400 / 15 alone would round to 93.
    EXPECT_EQ(picture->geometry(), QRect(193, 167, 94, 133));

    QFrame* frame = nullptr;
    QPlainTextEdit* text = nullptr;
    // Each entry takes the pointer variable by reference and fills it in; the variable's type
    // decides which class the control must have, and the index may be left out for a control
    // without one.
    c.bind({{frame, "fraOccu"}, {text, "txtHead", 1}});
    EXPECT_EQ(frame, panel);
    EXPECT_EQ(text, head);
    QPushButton* wrong = nullptr;
    // The panel is a QFrame, so binding it to a button pointer has to throw.
    EXPECT_THROW(c.bind({{wrong, "fraOccu"}}), rt::Error);
}

// A handler runs on its control's own event: a button's and an option's click, a check box's
// change of value whoever makes it, a list box's choice, a tab's click.
TEST(ControlTable, HandlersRunOnTheirControlsEvents)
{
    QWidget client;
    const std::vector<ControlRow> table = {
        {"cmdStop", -1, ControlKind::Button, "■", {}, 0, 0, 250, 250},
        {"optSbor", -1, ControlKind::Option, "Сб. ед.", {}, 0, 300, 900, 255},
        {"chkCodeView", -1, ControlKind::CheckBox, "Коды", {}, 0, 600, 900, 255},
        {"cboForWiring", -1, ControlKind::DropDownList, {}, {}, 0, 900, 900, 315},
        {"tsVars", -1, ControlKind::Tabs, {}, {}, 0, 1200, 900, 375},
        {"lblSpec", -1, ControlKind::Label, "Спецификация", {}, 0, 1600, 900, 255},
    };
    const wid::Controls c = wid::BuildControls(&client, table);
    QStringList ran;
    QObject receiver;
    wid::ConnectHandlers(c, &receiver,
                         {{"cmdStop", [&ran] { ran << "cmdStop"; }},
                          {"optSbor", [&ran] { ran << "optSbor"; }},
                          {"chkCodeView", [&ran] { ran << "chkCodeView"; }},
                          {"cboForWiring", [&ran] { ran << "cboForWiring"; }},
                          {"tsVars", -1, [&ran] { ran << "tsVars"; }}});
    c.as<QPushButton>(QStringLiteral("cmdStop"))->click();
    c.as<QRadioButton>(QStringLiteral("optSbor"))->click();
    c.as<QCheckBox>(QStringLiteral("chkCodeView"))->setChecked(true);
    auto* list = c.as<QComboBox>(QStringLiteral("cboForWiring"));
    // Adding the first item already makes it current, yet the handler is expected to run only once
    // in all, so it must follow activated and not the change of index. Code does not trigger
    // activated, hence the signal is emitted by hand below.
    list->addItem(QStringLiteral("Э3"));
    Q_EMIT list->activated(0);
    auto* tabs = c.as<wid::TabStrip>(QStringLiteral("tsVars"));
    tabs->addTabItem(QStringLiteral("00"));
    tabs->addTabItem(QStringLiteral("01"));
    // Selecting a tab from code runs the handler once, while adding the two tabs must leave no
    // entry of its own in the list.
    tabs->selectTab(2);
    EXPECT_EQ(ran, (QStringList{"cmdStop", "optSbor", "chkCodeView", "cboForWiring", "tsVars"}));
    // A label offers no event for a handler, and the next name is not in the table; both are
    // refused when connecting instead of being silently skipped.
    EXPECT_THROW(wid::ConnectHandlers(c, &receiver, {{"lblSpec", [] {}}}), rt::Error);
    EXPECT_THROW(wid::ConnectHandlers(c, &receiver, {{"cmdNone", [] {}}}), rt::Error);
}

// A handler of the change event runs on every new value, whoever sets it (a box's third state,
// a list's current item set by code, a text box's text); one of the click event on the user's
// click only.
TEST(ControlTable, HandlersRunOnChangesAndClicksWhereTheirRowsSaySo)
{
    QWidget client;
    const std::vector<ControlRow> table = {
        {"chkMass", -1, ControlKind::CheckBox, "Масса", {}, 0, 0, 900, 255},
        {"cboMass", -1, ControlKind::DropDownList, {}, {}, 0, 300, 900, 315},
        {"txtNote", -1, ControlKind::TextBox, {}, {}, 0, 700, 900, 315},
        {"txtHead", -1, ControlKind::MultiLineText, {}, {}, 0, 1100, 900, 615},
        {"chkDef", -1, ControlKind::CheckBox, "По умолчанию", {}, 0, 1800, 900, 255},
        {"lblSpec", -1, ControlKind::Label, "Спецификация", {}, 0, 2100, 900, 255},
    };
    const wid::Controls c = wid::BuildControls(&client, table);
    QStringList ran;
    QObject receiver;
    using wid::ControlEvent;
    wid::ConnectHandlers(c, &receiver,
                         {{ControlEvent::Change, "chkMass", -1, [&ran] { ran << "chkMass"; }},
                          {ControlEvent::Change, "cboMass", -1, [&ran] { ran << "cboMass"; }},
                          {ControlEvent::Change, "txtNote", -1, [&ran] { ran << "txtNote"; }},
                          {ControlEvent::Change, "txtHead", -1, [&ran] { ran << "txtHead"; }},
                          {ControlEvent::Click, "chkDef", -1, [&ran] { ran << "chkDef"; }}});
    auto* mass = c.as<QCheckBox>(QStringLiteral("chkMass"));
    mass->setChecked(true);
    // The box stays checked in the sense of isChecked when it goes from checked to partially
    // checked, so a handler tied to toggled would miss this step. It accounts for the second
    // chkMass entry.
    mass->setCheckState(Qt::PartiallyChecked);
    auto* list = c.as<QComboBox>(QStringLiteral("cboMass"));
    list->addItems({QStringLiteral("0"), QStringLiteral("1")});
    // The combo is recorded twice: once when its first item becomes current at index 0, and once
    // for this move to index 1.
    list->setCurrentIndex(1);
    c.as<QLineEdit>(QStringLiteral("txtNote"))->setText(QStringLiteral("Э3"));
    c.as<wid::TextBox>(QStringLiteral("txtHead"))->setText(QStringLiteral("А\r\nБ"));
    auto* byDefault = c.as<QCheckBox>(QStringLiteral("chkDef"));
    // Set from code, so the click handler stays silent; that is why the list compared below ends
    // with txtHead and has no chkDef.
    byDefault->setChecked(true);
    EXPECT_EQ(ran, (QStringList{"chkMass", "chkMass", "cboMass", "cboMass", "txtNote", "txtHead"}))
        << "adding the first item makes it current";
    byDefault->click();
    EXPECT_EQ(ran.last(), QStringLiteral("chkDef"));
    // The event has to suit the kind of control: a label has no change to report, and a drop-down
    // list accepts a change handler but not a click handler.
    EXPECT_THROW(wid::ConnectHandlers(c, &receiver, {{ControlEvent::Change, "lblSpec", -1, [] {}}}),
                 rt::Error);
    EXPECT_THROW(wid::ConnectHandlers(c, &receiver, {{ControlEvent::Click, "cboMass", -1, [] {}}}),
                 rt::Error);
}
