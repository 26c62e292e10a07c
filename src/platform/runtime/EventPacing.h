#pragma once

// The window's events passed at a bounded rate while a long operation runs: often enough for
// the window to stay drawn and its Stop button to act, not for every item the operation goes
// over (each pass may paint the whole window).

#include "platform/runtime/StatusReporter.h"

#include <QElapsedTimer>
#include <QString>

namespace rt {

class EventPacer {
public:
    static constexpr qint64 kIntervalMs = 15;
    // Reads the program-wide stop flag, which the layer that makes the pacer knows.
    using StopFlag = bool (*)();

    explicit EventPacer(StopFlag stopFlag) : m_stopFlag(stopFlag) {}

    // Passes the events when this pacer has passed none yet, or the interval has gone by since
    // it last did; true when it passed them.
    bool pass();
    // Whether pass() would pass them now.
    bool due() const { return !m_last.isValid() || m_last.elapsed() >= kIntervalMs; }
    // pass(), then the stop flag, which is seen at once whether or not the events were passed.
    bool stopRequested();
    // The next pass() passes the events.
    void restart() { m_last.invalidate(); }

    // While one is set, `before(context)` runs before each pass that passes the events, and at
    // showHeld(): a run that holds its texts back until they can be seen writes them there.
    // A null `before` takes it away.
    using BeforePass = void (*)(void* context);
    void setBeforePass(BeforePass before, void* context)
    {
        m_before = before;
        m_beforeContext = context;
    }
    // The texts held back written now, for a step that shows the window otherwise (a message to
    // the user) or writes where they go.
    void showHeld() const
    {
        if (m_before) m_before(m_beforeContext);
    }

private:
    StopFlag m_stopFlag;
    QElapsedTimer m_last;
    BeforePass m_before = nullptr;
    void* m_beforeContext = nullptr;
};

// The text written into the bar's panel with that key, when the bar shows one; the events are
// left to the next pass.
inline void WritePanel(StatusReporter* bar, const QString& key, const QString& text)
{
    if (StatusLine* panel = PanelOf(bar, key)) panel->setText(text);
}

} // namespace rt
