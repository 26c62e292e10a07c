// The window's events passed at a bounded rate while the CAD work runs.

#include "cad/EventPacing.h"

#include "core/Context.h"

#include <QCoreApplication>

namespace velto::cad {

bool EventPacer::pass()
{
    if (!due()) return false;
    QCoreApplication::processEvents();
    // Counted from the pass's end: a pass that paints long leaves the run its interval.
    m_last.start();
    return true;
}

bool EventPacer::stopRequested()
{
    pass();
    return velto::ctx().StopFlag;
}

EventPacer& SharedEventPacer()
{
    static EventPacer pacer;
    return pacer;
}

} // namespace velto::cad
