#pragma once

#include <QPointer>
#include <QWidget>

namespace wid {

// Freezes the drawing of a window while it rearranges many controls, and always releases it:
// the destructor releases what the guard froze, whichever way the scope is left (a return, a
// failure). A window that is frozen already (an outer guard) stays frozen until that outer
// guard releases it. A null window freezes nothing.
class RedrawFreeze {
public:
    explicit RedrawFreeze(QWidget* window);
    ~RedrawFreeze();
    RedrawFreeze(const RedrawFreeze&) = delete;
    RedrawFreeze& operator=(const RedrawFreeze&) = delete;

    // Releases the freeze now (the destructor then does nothing); repaints the window.
    void release();
    // Whether this guard holds a freeze it has to release.
    bool holds() const { return m_froze; }

    // Whether the window's drawing is frozen, on its own or with the window it is in.
    static bool isFrozen(const QWidget* window);

private:
    QPointer<QWidget> m_window;
    bool m_froze = false;
};

} // namespace wid
