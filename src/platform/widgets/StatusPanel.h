#pragma once

#include <QLabel>
#include <QPixmap>
#include <QStatusBar>
#include <QString>
#include <utility>
#include <vector>

namespace wid {

// One panel of a status bar: a text the program writes progress into, a picture before the
// text and a tool tip (the database panel shows the file's name and has its path as tip).
class StatusPanel : public QLabel {
    Q_OBJECT
public:
    explicit StatusPanel(QWidget* parent = nullptr);

    // The picture shown at the left, before the text; a null pixmap takes it away.
    void setPicture(const QPixmap& picture);
    void clearPicture() { setPicture(QPixmap()); }
    bool hasPicture() const;
    QPixmap picture() const;
    // The text and the tool tip in one call.
    void setTextAndTip(const QString& text, const QString& toolTip);

private:
    QLabel* m_picture;
};

// A status bar with numbered panels (1-based, as the program's windows address them); a panel
// may also carry a key ("rec", "state") by which the code that reports into it finds it.
class StatusBar : public QStatusBar {
    Q_OBJECT
public:
    explicit StatusBar(QWidget* parent = nullptr);

    // Adds a panel; `stretch` > 0 lets it take the free width.
    StatusPanel* addPanel(int stretch = 0, int minimumWidth = 0);
    // Adds a panel found by its key as well; a key given twice throws rt::Error.
    StatusPanel* addPanel(const QString& key, int stretch = 0, int minimumWidth = 0);
    // The panel with the 1-based index; throws rt::Error for an index out of range.
    StatusPanel* panel(int index) const;
    // The panel with the key; throws rt::Error for a key no panel carries.
    StatusPanel* panel(const QString& key) const;
    bool hasPanel(const QString& key) const;
    int panelCount() const { return int(m_panels.size()); }

    // The panel keyed "db": the database file's name, with its full path as tool tip.
    static QString databaseKey() { return QStringLiteral("db"); }
    void showDatabase(const QString& fileName, const QString& fullPath);

private:
    std::vector<StatusPanel*> m_panels;
    std::vector<std::pair<QString, StatusPanel*>> m_keyed;
};

} // namespace wid
