#pragma once

#include <QHash>
#include <QString>
#include <functional>
#include <initializer_list>
#include <utility>
#include <vector>

class QObject;
class QWidget;

namespace wid {

// A window's layout as data: one row a control, read by BuildControls, so that a window's
// source holds its behaviour and a test can check the whole layout against its table.

// The kinds of control a layout row makes.
enum class ControlKind {
    Label,         // QLabel
    Button,        // QPushButton (never an automatic default button)
    CheckBox,      // QCheckBox
    Option,        // QRadioButton, not exclusive by itself: the window keeps its choice (which
                   // may be none)
    Combo,         // wid::EditCombo: a QComboBox with editable text that reports its drop-down
    DropDownList,  // QComboBox without free text
    TextBox,       // QLineEdit
    Frame,         // QGroupBox with the caption as its title (empty: a plain box)
    List,          // wid::ListView in report mode
    Picture,       // wid::PictureBox
    Tree,          // wid::TreeView
    Tabs,          // wid::TabStrip
    ImageCombo,    // wid::ImageCombo
    Spinner,       // wid::SpinScrollBar
    MultiLineText, // wid::TextBox of several lines with the caption as its text
    StatusBar,     // wid::StatusBar
    CheckList,     // wid::CheckListBox
    WrapCheckBox,  // wid::WrapCheckBox: a check box whose caption wraps
    Cell,          // wid::Label (caption, colours, border, click and double click)
    Edit,          // wid::TextBox of one line, the caption as its text
    CheckBox3,     // wid::TriStateCheck (value 0, 1 or 2)
    ScrollBar,     // QScrollBar standing upright
    Panel,         // QFrame without a frame of its own: a container of controls
    PlainText,     // QPlainTextEdit with the caption as its text
    Grid,          // wid::GridView
    Toolbar,       // wid::Toolbar
};

// One control: its name and index in a control array (-1 for none), its kind, caption and
// parent (the control name of a frame or picture made by an earlier row, "Frame(2)"; empty:
// the window's client area), its rectangle in its parent in twips and its tool tip.
struct ControlRow {
    ControlRow(QString name_, int index_, ControlKind kind_, QString caption_, QString parent_,
               int left_, int top_, int width_, int height_, QString toolTip_ = QString())
        : name(std::move(name_)), index(index_), kind(kind_), caption(std::move(caption_)),
          parent(std::move(parent_)), left(left_), top(top_), width(width_), height(height_),
          toolTip(std::move(toolTip_))
    {
    }
    QString name;
    int index = -1;
    ControlKind kind = ControlKind::Label;
    QString caption;
    QString parent;
    int left = 0;
    int top = 0;
    int width = 0;
    int height = 0;
    QString toolTip;
};

class ControlBinding;

// The made controls by control name ("cboVar(2)").
class Controls {
public:
    QWidget* widget(const QString& name, int index = -1) const;
    // The control cast to its class; a missing control or another class throws rt::Error
    // naming it, since a window's code and its table must agree.
    template <class T> T* as(const QString& name, int index = -1) const
    {
        T* t = qobject_cast<T*>(widget(name, index));
        if (!t) missing(name, index);
        return t;
    }
    void insert(const QString& controlName, QWidget* w) { m_byName.insert(controlName, w); }
    int count() const { return int(m_byName.size()); }
    // Sets each member to its control.
    void bind(std::initializer_list<ControlBinding> members) const;

private:
    [[noreturn]] static void missing(const QString& name, int index);
    QHash<QString, QWidget*> m_byName;
};

// A member of a window that takes the control of a name: "{lblNaim, "lblNaim"}" sets lblNaim to
// the control lblNaim, checked to be of the member's class as Controls::as checks it.
class ControlBinding {
public:
    template <class T>
    ControlBinding(T*& member, QString name, int index = -1)
        : m_name(std::move(name)), m_index(index),
          m_take([&member](const Controls& c, const QString& n, int i) { member = c.as<T>(n, i); })
    {
    }
    void take(const Controls& made) const { m_take(made, m_name, m_index); }

private:
    QString m_name;
    int m_index = -1;
    std::function<void(const Controls&, const QString&, int)> m_take;
};

inline void Controls::bind(std::initializer_list<ControlBinding> members) const
{
    for (const ControlBinding& m : members)
        m.take(*this);
}

// Makes the control of a row as a class of the window's own, in place of the class of its
// kind (which then says what the control stands for).
using ControlMaker = std::function<QWidget*(const ControlRow& row, QWidget* parent)>;

// Makes the controls of the table in table order inside the client area: objectName, caption,
// tool tip and geometry (15 twips a pixel, edges rounded to whole pixels). A later row lies
// above an earlier one. A control named in `makers` ("cboDel", "txtHead(1)") is made by its
// maker. A parent that no earlier row made, or a control name given twice, throws rt::Error.
Controls BuildControls(QWidget* client, const std::vector<ControlRow>& table,
                       const QHash<QString, ControlMaker>& makers = {});

// The pixel rectangle of a twips rectangle as BuildControls places it.
void PlaceTwips(QWidget* control, double left, double top, double width, double height);

// The event of its control a handler runs on.
enum class ControlEvent {
    Own,    // the control's own event: a button's or option's click, a check box's change of
            // value (by the user or the code), a list box's choice, a tab's click
    Change, // every new value, by the user or the code: a check box's state (of three), a list
            // box's current item, a text box's text
    Click,  // a button's or a box's click by the user
};

// What a control's event runs, by the control's name (its own event unless named).
struct ControlHandler {
    ControlHandler(QString name_, std::function<void()> run_)
        : name(std::move(name_)), run(std::move(run_))
    {
    }
    ControlHandler(QString name_, int index_, std::function<void()> run_)
        : name(std::move(name_)), index(index_), run(std::move(run_))
    {
    }
    ControlHandler(ControlEvent on_, QString name_, int index_, std::function<void()> run_)
        : name(std::move(name_)), index(index_), on(on_), run(std::move(run_))
    {
    }
    QString name;
    int index = -1;
    ControlEvent on = ControlEvent::Own;
    std::function<void()> run;
};

// Connects each handler to its control's event for as long as `receiver` lives. A control
// missing or of a class with no such event throws rt::Error.
void ConnectHandlers(const Controls& made, QObject* receiver,
                     const std::vector<ControlHandler>& handlers);

} // namespace wid
