// The guard that freezes a window's drawing while it rearranges controls and always releases it.

#include "platform/widgets/RedrawFreeze.h"

namespace wid {

RedrawFreeze::RedrawFreeze(QWidget* window) : m_window(window)
{
    if (window && window->updatesEnabled()) {
        window->setUpdatesEnabled(false);
        m_froze = true;
    }
}

RedrawFreeze::~RedrawFreeze()
{
    release();
}

void RedrawFreeze::release()
{
    if (!m_froze) return;
    m_froze = false;
    if (m_window) {
        m_window->setUpdatesEnabled(true);
        m_window->update();
    }
}

bool RedrawFreeze::isFrozen(const QWidget* window)
{
    return window && !window->updatesEnabled();
}

} // namespace wid
