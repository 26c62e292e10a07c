// The window's events passed at a bounded rate while a long operation runs.

#include "platform/runtime/EventPacing.h"

#include <QCoreApplication>

namespace rt {

bool EventPacer::pass()
{
    if (!due()) return false;
    showHeld();
    QCoreApplication::processEvents();
    // Counted from the pass's end: a pass that paints long leaves the run its interval.
    m_last.start();
    return true;
}

bool EventPacer::stopRequested()
{
    pass();
    return m_stopFlag();
}

} // namespace rt
