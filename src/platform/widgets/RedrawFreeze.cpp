// The guard that freezes a window's drawing while it rearranges controls and always releases it.

#include "platform/widgets/RedrawFreeze.h"

#include <QCoreApplication>
#include <QEvent>

namespace wid {

namespace {

// A window whose own painting is held: its controls keep taking note of what changes on them,
// and nothing of it reaches the screen until the hold ends.
void holdWindowPainting(QWidget* window, bool on)
{
    window->setAttribute(Qt::WA_UpdatesDisabled, on);
    if (on) return;
    // A control of the window that let its own freeze go meanwhile could not take its drawing
    // back while the window held its painting: it takes it back now, as it would have from a
    // window whose drawing was switched off with it.
    for (QObject* o : window->children())
        if (o->isWidgetType()) {
            auto* child = static_cast<QWidget*>(o);
            if (!child->isWindow() && child->testAttribute(Qt::WA_UpdatesDisabled) &&
                !child->testAttribute(Qt::WA_ForceUpdatesDisabled))
                child->setUpdatesEnabled(true);
        }
}

} // namespace

RedrawFreeze::RedrawFreeze(QWidget* window) : m_window(window)
{
    if (!window || isFrozen(window)) return;
    m_froze = true;
    // A window holds its own painting only. Switching the drawing of the window off and on
    // again would have every control in it asked to paint afresh, and the window's painter,
    // which paints the window itself and the controls over it, then paints each control that
    // lets its background show through twice over. Held, the controls note what changes as
    // usual; the release has the whole window painted once.
    if (window->isWindow())
        holdWindowPainting(window, true);
    else
        window->setUpdatesEnabled(false);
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
        if (m_window->isWindow())
            holdWindowPainting(m_window, false);
        else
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
    // A control of a frozen window is frozen with it.
    return window && (!window->updatesEnabled() || !window->window()->updatesEnabled());
}

} // namespace wid
