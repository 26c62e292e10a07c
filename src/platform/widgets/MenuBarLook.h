// A menu bar drawn from a picture of its look kept for the run, and a scope that holds back the
// bar's new measures while a run of its menus changes.

#pragma once

#include <QPointer>

class QAction;
class QMenuBar;

namespace wid {

// From now on the bar, when it is drawn at rest (no menu open or highlighted, no focus, no
// button down), copies the picture it drew of itself in that state the first time: its size,
// palette, font, style, the window's activity and every entry's text, icon and state. The copy
// is kept only where the bar's own drawing covers its whole rectangle, so it gives the same
// pixels; a bar the user works with draws itself as ever.
void KeepMenuBarLook(QMenuBar* bar);

// For its lifetime, the bar takes the changes of its entries (enabled, text, visible) without
// measuring all its entries again for each; at the end it measures them once, as after the last
// change. A native bar, which mirrors each entry on its own, hears of every change as ever.
class MenuBarChangesHeld {
public:
    explicit MenuBarChangesHeld(QMenuBar* bar);
    ~MenuBarChangesHeld();
    MenuBarChangesHeld(const MenuBarChangesHeld&) = delete;
    MenuBarChangesHeld& operator=(const MenuBarChangesHeld&) = delete;

private:
    class Filter;
    QPointer<QMenuBar> m_bar;
    Filter* m_filter = nullptr;
};

} // namespace wid
