#pragma once

#include <QLabel>
#include <QStatusBar>
#include <QString>
#include <vector>

namespace wid {

// One panel of a status bar: a text the program writes progress into.
class StatusPanel : public QLabel {
    Q_OBJECT
public:
    explicit StatusPanel(QWidget* parent = nullptr);
};

// A status bar with numbered panels (1-based, as the program's windows address them).
class StatusBar : public QStatusBar {
    Q_OBJECT
public:
    explicit StatusBar(QWidget* parent = nullptr);

    // Adds a panel; `stretch` > 0 lets it take the free width.
    StatusPanel* addPanel(int stretch = 0, int minimumWidth = 0);
    // The panel with the 1-based index; throws rt::Error for an index out of range.
    StatusPanel* panel(int index) const;
    int panelCount() const { return int(m_panels.size()); }

private:
    std::vector<StatusPanel*> m_panels;
};

} // namespace wid
