#pragma once

#include <QPointer>
#include <QString>
#include <QToolBar>
#include <vector>

class QToolButton;

namespace wid {

class ImageList;

// One entry of a toolbar button's drop-down list.
struct ToolbarMenuEntry {
    QString text;
    QString key;
};

// A toolbar of buttons found by key. Each button has a tool tip, a pressed value (0 released,
// 1 pressed) that only the program sets, and optionally a drop-down list of entries; a click
// reports the button's key, a chosen entry the entry's key. A button's picture is the picture
// of its key in the toolbar's image lists (normal and hot); a key the list does not hold
// leaves the picture as it was. An unknown key throws rt::Error.
class Toolbar : public QToolBar {
    Q_OBJECT
public:
    explicit Toolbar(QWidget* parent = nullptr);

    // Normal and hot pictures (not owned); the buttons take their pictures at once.
    void setImageLists(const ImageList* normal, const ImageList* hot = nullptr);

    // Adds a button at the end; its objectName is its key.
    QToolButton* addButton(const QString& key, const QString& toolTip,
                           const std::vector<ToolbarMenuEntry>& entries = {});
    void addSeparatorItem();

    bool hasButton(const QString& key) const;
    int buttonCount() const { return int(m_buttons.size()); }
    QStringList buttonKeys() const;
    QToolButton* button(const QString& key) const;

    int value(const QString& key) const;
    void setValue(const QString& key, int value);
    bool isButtonEnabled(const QString& key) const;
    void setButtonEnabled(const QString& key, bool on);
    bool isButtonVisible(const QString& key) const;
    void setButtonVisible(const QString& key, bool on);
    QString buttonToolTip(const QString& key) const;
    void setButtonToolTip(const QString& key, const QString& tip);
    std::vector<ToolbarMenuEntry> menuEntries(const QString& key) const;

    // Drive a click as the user's would; a disabled or hidden button reports nothing.
    void clickButton(const QString& key);
    void clickMenuEntry(const QString& buttonKey, const QString& entryKey);

Q_SIGNALS:
    void buttonClick(const QString& key);
    void buttonMenuClick(const QString& key);

private:
    struct Button {
        QString key;
        QToolButton* widget = nullptr;
        QAction* action = nullptr;
        int value = 0;
        std::vector<ToolbarMenuEntry> entries;
    };
    const Button& find(const QString& key) const;
    Button& find(const QString& key);
    void applyPictures(Button& b);
    void onClicked(const QString& key);

    std::vector<Button> m_buttons;
    QPointer<const ImageList> m_normal;
    QPointer<const ImageList> m_hot;
};

} // namespace wid
