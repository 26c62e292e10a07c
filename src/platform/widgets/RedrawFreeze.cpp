// The guard that freezes a window's drawing while it rearranges controls and always releases it.

#include "platform/widgets/RedrawFreeze.h"

#include <QCoreApplication>
#include <QEvent>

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
        // A repaint that fell due while the window was frozen (the event queue served inside
        // the freeze) was taken off the queue unpainted, and the window's painter counts it as
        // still due: without a fresh request the window would keep its old picture, the
        // unpainted parts of a closed drop-down included, until something else repaints it.
        QCoreApplication::postEvent(m_window->window(), new QEvent(QEvent::UpdateRequest),
                                    Qt::LowEventPriority);
    }
}

bool RedrawFreeze::isFrozen(const QWidget* window)
{
    return window && !window->updatesEnabled();
}

} // namespace wid
