// BuildControls: a window's controls made and placed from its control table, and the controls found
// by name.

#include "platform/widgets/ControlTable.h"

#include "platform/runtime/Error.h"
#include "platform/widgets/CheckListBox.h"
#include "platform/widgets/ComboFit.h"
#include "platform/widgets/ControlNames.h"
#include "platform/widgets/EditCombo.h"
#include "platform/widgets/GridView.h"
#include "platform/widgets/ImageCombo.h"
#include "platform/widgets/Label.h"
#include "platform/widgets/ListView.h"
#include "platform/widgets/PictureBox.h"
#include "platform/widgets/SpinScrollBar.h"
#include "platform/widgets/StatusPanel.h"
#include "platform/widgets/TabStrip.h"
#include "platform/widgets/TextBox.h"
#include "platform/widgets/Toolbar.h"
#include "platform/widgets/TreeView.h"
#include "platform/widgets/TriStateCheck.h"
#include "platform/widgets/WrapCheckBox.h"

#include <QCheckBox>
#include <QComboBox>
#include <QFrame>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QScrollBar>
#include <cmath>

namespace wid {

namespace {

// Turns a window's table rows into live widgets and wires their events. BuildControls walks the
// rows in order, makes each widget through a caller's maker or make, names and places it, and
// enters it in a Controls map under its control name. Later rows find their parents in that same
// map, and ConnectHandlers looks its targets up there, so it runs on a finished build. The map
// holds plain pointers and owns nothing; make hands each widget to its Qt parent. Disagreements
// between table and code surface as rt::Error.
int pixels(double twips)
{
    return int(std::lround(twips / kTwipsPerPixel));
}

// Makes the stock widget for a row's kind. The caption is used only by the kinds that pass it on;
// for the others, such as lists, trees and combos, it has no effect. Name, tool tip and geometry
// are left to BuildControls, so they apply equally to widgets from a maker.
QWidget* make(const ControlRow& row, QWidget* parent)
{
    switch (row.kind) {
    case ControlKind::Label:
        return new QLabel(row.caption, parent);
    case ControlKind::Button: {
        auto* b = new QPushButton(row.caption, parent);
        // In a QDialog, Qt turns auto-default on for push buttons, and Enter would then press
        // whichever of them has the focus.
        b->setAutoDefault(false);
        return b;
    }
    case ControlKind::CheckBox:
        return new QCheckBox(row.caption, parent);
    case ControlKind::Option: {
        auto* o = new QRadioButton(row.caption, parent);
        // Qt otherwise unchecks sibling radio buttons of the same parent by itself and does not
        // let the user clear the last one.
        o->setAutoExclusive(false);
        return o;
    }
    case ControlKind::Combo:
        return new EditCombo(parent);
    case ControlKind::DropDownList:
        return new QComboBox(parent);
    case ControlKind::TextBox:
        return new QLineEdit(row.caption, parent);
    case ControlKind::Frame:
        return new QGroupBox(row.caption, parent);
    case ControlKind::List:
        return new ListView(parent);
    case ControlKind::Picture:
        return new PictureBox(parent);
    case ControlKind::Tree:
        return new TreeView(parent);
    case ControlKind::Tabs:
        return new TabStrip(parent);
    case ControlKind::ImageCombo:
        return new ImageCombo(parent);
    case ControlKind::Spinner:
        return new SpinScrollBar(parent);
    case ControlKind::MultiLineText: {
        auto* t = new TextBox(true, parent);
        t->setText(row.caption);
        return t;
    }
    case ControlKind::StatusBar: {
        auto* b = new StatusBar(parent);
        b->setSizeGripEnabled(false);
        return b;
    }
    case ControlKind::CheckList:
        return new CheckListBox(parent);
    case ControlKind::WrapCheckBox:
        return new WrapCheckBox(row.caption, parent);
    case ControlKind::Cell:
        return new Label(row.caption, parent);
    case ControlKind::Edit: {
        auto* t = new TextBox(false, parent);
        t->setText(row.caption);
        return t;
    }
    case ControlKind::CheckBox3:
        return new TriStateCheck(row.caption, parent);
    case ControlKind::ScrollBar:
        return new QScrollBar(Qt::Vertical, parent);
    case ControlKind::Panel:
        return new QFrame(parent);
    case ControlKind::PlainText: {
        auto* t = new QPlainTextEdit(parent);
        if (!row.caption.isEmpty()) t->setPlainText(row.caption);
        return t;
    }
    case ControlKind::Grid:
        return new GridView(parent);
    case ControlKind::Toolbar:
        return new Toolbar(parent);
    }
    return nullptr;
}

} // namespace

// An unknown name gives null rather than an error, which BuildControls relies on to test for
// duplicates and parents. Name and index join into one key, so ("cboVar", 2) looks up "cboVar(2)".
QWidget* Controls::widget(const QString& name, int index) const
{
    return m_byName.value(ControlName(name, index), nullptr);
}

// Reached from Controls::as both when the name is unknown and when the widget is of another class,
// so the message alone does not tell the two apart.
void Controls::missing(const QString& name, int index)
{
    throw rt::Error(QStringLiteral("Control not found: %1").arg(ControlName(name, index)));
}

void PlaceTwips(QWidget* control, double left, double top, double width, double height)
{
    if (!control) return;
    const int l = pixels(left);
    const int t = pixels(top);
    // Width and height come from rounded edges, not from rounding the sizes, so controls that
    // share an edge in twips share it in pixels. Left 100 and width 100 give edges 7 and 13, a
    // width of 6, where rounding 100 / 15 alone would give 7.
    control->setGeometry(l, t, pixels(left + width) - l, pixels(top + height) - t);
}

// If a row throws, the widgets of earlier rows stay behind as children of their parents, since
// only the map is discarded.
Controls BuildControls(QWidget* client, const std::vector<ControlRow>& table,
                       const QHash<QString, ControlMaker>& makers)
{
    Controls made;
    for (const ControlRow& row : table) {
        const QString name = ControlName(row.name, row.index);
        // Checked before anything is made, because a second insert under the same key would
        // silently replace the first widget.
        if (made.widget(row.name, row.index))
            throw rt::Error(QStringLiteral("Control named twice: %1").arg(name));
        QWidget* parent = client;
        if (!row.parent.isEmpty()) {
            // The parent's name goes in with no index, so "Frame(2)" already is the whole key.
            parent = made.widget(row.parent);
            if (!parent)
                throw rt::Error(
                    QStringLiteral("Parent %1 of control %2 not made").arg(row.parent, name));
        }
        // Makers are keyed by the full control name, so a single element of a control array can
        // have its own class while the rest keep the stock one.
        const auto maker = makers.constFind(name);
        QWidget* w = maker != makers.constEnd() ? (*maker)(row, parent) : make(row, parent);
        // The object name equals the map key, so FindControl finds the same widget by the same
        // name and index.
        w->setObjectName(name);
        if (!row.toolTip.isEmpty()) w->setToolTip(row.toolTip);
        PlaceTwips(w, row.left, row.top, row.width, row.height);
        // Entered last, so a row that names itself as parent is refused like any other parent not
        // yet made.
        made.insert(name, w);
    }
    return made;
}

// Picks a Qt signal from the handler's event and the widget's class. The class tests use
// qobject_cast, so derived classes match too. Handlers connected before a throw stay connected.
void ConnectHandlers(const Controls& made, QObject* receiver,
                     const std::vector<ControlHandler>& handlers)
{
    for (const ControlHandler& h : handlers) {
        QWidget* w = made.as<QWidget>(h.name, h.index);
        // The connection keeps this copy, so the handlers vector need not outlive the call.
        const std::function<void()> run = h.run;
        if (h.on == ControlEvent::Change) {
            // stateChanged also reports a step between partly checked and checked, which toggled
            // does not, since both count as checked.
            if (auto* box = qobject_cast<QCheckBox*>(w))
                QObject::connect(box, &QCheckBox::stateChanged, receiver, [run] { run(); });
            else if (auto* list = qobject_cast<QComboBox*>(w))
                QObject::connect(list, &QComboBox::currentIndexChanged, receiver, [run] { run(); });
            else if (auto* line = qobject_cast<QLineEdit*>(w))
                QObject::connect(line, &QLineEdit::textChanged, receiver, [run] { run(); });
            else if (auto* text = qobject_cast<TextBox*>(w))
                QObject::connect(text, &TextBox::Change, receiver, [run] { run(); });
            else
                throw rt::Error(QStringLiteral("Control %1 has no change to run a handler")
                                    .arg(ControlName(h.name, h.index)));
            continue;
        }
        if (h.on == ControlEvent::Click) {
            // Accepts push buttons, check boxes and radio buttons alike; clicked is not emitted
            // when code calls setChecked.
            auto* button = qobject_cast<QAbstractButton*>(w);
            if (!button)
                throw rt::Error(QStringLiteral("Control %1 has no click to run a handler")
                                    .arg(ControlName(h.name, h.index)));
            QObject::connect(button, &QAbstractButton::clicked, receiver, [run] { run(); });
            continue;
        }
        // The check box test must come before the QAbstractButton one, since a check box is also a
        // button and would otherwise be tied to clicked, missing changes made by code. For combo
        // boxes, activated reports the user's choice only, unlike currentIndexChanged above.
        if (auto* box = qobject_cast<QCheckBox*>(w))
            QObject::connect(box, &QCheckBox::toggled, receiver, [run] { run(); });
        else if (auto* button = qobject_cast<QAbstractButton*>(w))
            QObject::connect(button, &QAbstractButton::clicked, receiver, [run] { run(); });
        else if (auto* list = qobject_cast<QComboBox*>(w))
            QObject::connect(list, &QComboBox::activated, receiver, [run] { run(); });
        else if (auto* tabs = qobject_cast<TabStrip*>(w))
            QObject::connect(tabs, &TabStrip::tabClick, receiver, [run] { run(); });
        else
            throw rt::Error(QStringLiteral("Control %1 has no event to run a handler")
                                .arg(ControlName(h.name, h.index)));
    }
}

} // namespace wid
