// The toolbar of buttons found by key, with tool tips, pressed values, pictures and drop-down
// entries.

#include "platform/widgets/Toolbar.h"

#include "platform/runtime/Error.h"
#include "platform/widgets/ImageList.h"

#include <QAction>
#include <QMenu>
#include <QToolButton>

namespace wid {

// Holds one record per button, tying its key to the widget, the toolbar's action for it, its value
// and its drop-down entries. The methods that take a button's key look it up by a linear search in
// find, which throws for an unknown one. A click, by the user or through clickButton, runs through
// onClicked and leaves as buttonClick; a drop-down entry leaves as buttonMenuClick.
Toolbar::Toolbar(QWidget* parent) : QToolBar(parent)
{
    setMovable(false);
    setFloatable(false);
    setToolButtonStyle(Qt::ToolButtonIconOnly);
}

void Toolbar::setImageLists(const ImageList* normal, const ImageList* hot)
{
    m_normal = normal;
    m_hot = hot;
    if (normal) setIconSize(normal->imageSize());
    for (Button& b : m_buttons)
        applyPictures(b);
}

void Toolbar::applyPictures(Button& b)
{
    // Without a normal picture the button keeps the icon it has, and a hot picture alone is not
    // used.
    if (!m_normal || !m_normal->has(b.key)) return;
    QIcon icon(m_normal->picture(b.key));
    if (m_hot && m_hot->has(b.key)) icon.addPixmap(m_hot->picture(b.key), QIcon::Active);
    b.widget->setIcon(icon);
}

QToolButton* Toolbar::addButton(const QString& key, const QString& toolTip,
                                const std::vector<ToolbarMenuEntry>& entries)
{
    if (key.isEmpty() || hasButton(key))
        throw rt::Error(
            QStringLiteral("Key is not unique in collection: toolbar button \"%1\"").arg(key),
            35602);
    auto* w = new QToolButton(this);
    w->setObjectName(key);
    w->setToolTip(toolTip);
    // Qt ignores setChecked on a button that is not checkable, so setValue relies on this.
    w->setCheckable(true);
    w->setAutoRaise(true);
    // Qt draws the text of a button that has no icon, so the key shows until a picture is found.
    w->setText(key);
    if (!entries.empty()) {
        auto* menu = new QMenu(w);
        for (const ToolbarMenuEntry& e : entries) {
            QAction* a = menu->addAction(e.text);
            a->setObjectName(e.key);
            const QString entryKey = e.key;
            connect(a, &QAction::triggered, this,
                    [this, entryKey] { Q_EMIT buttonMenuClick(entryKey); });
        }
        w->setMenu(menu);
        // The arrow part opens the menu, while the button's face still reports buttonClick.
        w->setPopupMode(QToolButton::MenuButtonPopup);
    }
    Button b;
    b.key = key;
    b.widget = w;
    // The action is kept because a widget in a QToolBar is shown and hidden through its action,
    // not by itself.
    b.action = addWidget(w);
    b.entries = entries;
    m_buttons.push_back(b);
    applyPictures(m_buttons.back());
    connect(w, &QToolButton::clicked, this, [this, key] { onClicked(key); });
    return w;
}

void Toolbar::addSeparatorItem()
{
    addSeparator();
}

void Toolbar::onClicked(const QString& key)
{
    // The pressed state is the program's to set: a click only reports the key.
    Button& b = find(key);
    // Qt has already toggled the button: with value 0 it now stands checked and is set back. This
    // comes before the signal, so a handler's setValue is not undone.
    b.widget->setChecked(b.value != 0);
    Q_EMIT buttonClick(key);
}

const Toolbar::Button& Toolbar::find(const QString& key) const
{
    for (const Button& b : m_buttons)
        if (b.key == key) return b;
    throw rt::Error(QStringLiteral("Element not found: toolbar button \"%1\"").arg(key), 35601);
}

Toolbar::Button& Toolbar::find(const QString& key)
{
    return const_cast<Button&>(static_cast<const Toolbar*>(this)->find(key));
}

bool Toolbar::hasButton(const QString& key) const
{
    for (const Button& b : m_buttons)
        if (b.key == key) return true;
    return false;
}

QStringList Toolbar::buttonKeys() const
{
    QStringList out;
    for (const Button& b : m_buttons)
        out << b.key;
    return out;
}

QToolButton* Toolbar::button(const QString& key) const
{
    return find(key).widget;
}

int Toolbar::value(const QString& key) const
{
    return find(key).value;
}

void Toolbar::setValue(const QString& key, int value)
{
    Button& b = find(key);
    // Any number but 0 is kept as 1, so -1 reads back as 1. setChecked emits no clicked, so no
    // buttonClick follows.
    b.value = value != 0 ? 1 : 0;
    b.widget->setChecked(b.value != 0);
}

bool Toolbar::isButtonEnabled(const QString& key) const
{
    // Also false while the toolbar or a parent is disabled, as Qt counts those in.
    return find(key).widget->isEnabled();
}

void Toolbar::setButtonEnabled(const QString& key, bool on)
{
    find(key).widget->setEnabled(on);
}

bool Toolbar::isButtonVisible(const QString& key) const
{
    return find(key).action->isVisible();
}

void Toolbar::setButtonVisible(const QString& key, bool on)
{
    find(key).action->setVisible(on);
}

QString Toolbar::buttonToolTip(const QString& key) const
{
    return find(key).widget->toolTip();
}

void Toolbar::setButtonToolTip(const QString& key, const QString& tip)
{
    find(key).widget->setToolTip(tip);
}

std::vector<ToolbarMenuEntry> Toolbar::menuEntries(const QString& key) const
{
    return find(key).entries;
}

void Toolbar::clickButton(const QString& key)
{
    const Button& b = find(key);
    // A disabled or hidden button ignores the call without an error, though an unknown key has
    // thrown by now.
    if (!b.widget->isEnabled() || !b.action->isVisible()) return;
    b.widget->click();
}

void Toolbar::clickMenuEntry(const QString& buttonKey, const QString& entryKey)
{
    const Button& b = find(buttonKey);
    if (!b.widget->isEnabled() || !b.action->isVisible() || !b.widget->menu()) return;
    // The first entry with the key is triggered, which emits buttonMenuClick by the connection
    // made in addButton.
    for (QAction* a : b.widget->menu()->actions())
        if (a->objectName() == entryKey) {
            a->trigger();
            return;
        }
    throw rt::Error(QStringLiteral("Element not found: drop-down entry \"%1\"").arg(entryKey),
                    35601);
}

} // namespace wid
