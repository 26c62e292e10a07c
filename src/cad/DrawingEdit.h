#pragma once

// What the members of clsVelto that change a drawing's frames and title blocks share: the
// redraw lock of the CAD main window, the shape of a first-sheet title block's prompt list and
// the command that ends a change. Internal to cad.

#include "platform/cadmodel/Application.h"

#include <QString>
#include <memory>

namespace velto::cad {

// A first-sheet title block (a definition whose name ends in "1") has this many prompts; the
// last of them is the sheet number, which each sheet of a drawing with several sheets takes
// from the end of its own name.
inline constexpr int kFirstSheetPromptCount = 46;
inline constexpr int kSheetNumberPrompt = 45;

// The CAD application's command that the program runs as its last call after the frames or the
// sheets of a drawing changed, so that the application brings its drawing up to date; a failure
// of it is ignored.
inline constexpr QLatin1String kUpdateAfterFrameChangeCommand("2344");

// Redrawing of the CAD main window stays locked while one of these lives; release() unlocks
// it early.
class RedrawLock {
public:
    explicit RedrawLock(const std::shared_ptr<cadm::Application>& app) : m_app(app)
    {
        if (m_app) ++m_app->windowUpdateLocks;
    }
    ~RedrawLock() { release(); }
    void release()
    {
        if (m_app && m_app->windowUpdateLocks > 0) --m_app->windowUpdateLocks;
        m_app.reset();
    }
    RedrawLock(const RedrawLock&) = delete;
    RedrawLock& operator=(const RedrawLock&) = delete;

private:
    std::shared_ptr<cadm::Application> m_app;
};

} // namespace velto::cad
