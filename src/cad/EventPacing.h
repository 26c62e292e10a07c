#pragma once

// The window's events passed at a bounded rate while the CAD work runs: often enough for the
// window to stay drawn and its Stop button to act, not for every item a run goes over (each
// pass may paint the whole window).

#include "platform/runtime/StatusReporter.h"

#include <QElapsedTimer>
#include <QString>

namespace velto::cad {

class EventPacer {
public:
    static constexpr qint64 kIntervalMs = 15;

    // Passes the events when this pacer has passed none yet, or the interval has gone by since
    // it last did; true when it passed them.
    bool pass();
    // Whether pass() would pass them now.
    bool due() const { return !m_last.isValid() || m_last.elapsed() >= kIntervalMs; }
    // pass(), then the program-wide stop flag, which is seen at once whether or not the events
    // were passed.
    bool stopRequested();
    // The next pass() passes the events.
    void restart() { m_last.invalidate(); }

private:
    QElapsedTimer m_last;
};

// The text written into the bar's panel with that key, when the bar shows one; the events are
// left to the next pass.
inline void WritePanel(rt::StatusReporter* bar, const QString& key, const QString& text)
{
    if (rt::StatusLine* panel = rt::PanelOf(bar, key)) panel->setText(text);
}

// The pacer of the short checks and steps that have no run of their own.
EventPacer& SharedEventPacer();

} // namespace velto::cad
