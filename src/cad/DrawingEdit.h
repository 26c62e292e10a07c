#pragma once

// What the members of clsVelto that change a drawing's frames and title blocks share: the
// redraw lock of the CAD main window, the shape of a first-sheet title block's prompt list, the
// command that ends a change and the formats of the CAD system's standard sheet sizes. Internal
// to cad.

#include "platform/cadmodel/Application.h"

#include <QString>
#include <array>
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

// The sheet sizes the CAD system knows by a code, and their formats; a sheet of any other
// format has the custom size and its own width and height.
struct StandardSheetSize {
    int code;
    const char* format;
};
inline constexpr std::array<StandardSheetSize, 5> kStandardSheetSizes{{
    {cadm::kA0DrawingSheetSize, "A0"},
    {cadm::kA1DrawingSheetSize, "A1"},
    {cadm::kA2DrawingSheetSize, "A2"},
    {cadm::kA3DrawingSheetSize, "A3"},
    {cadm::kA4DrawingSheetSize, "A4"},
}};

// The format of a standard size code ("A0" to "A4"), or "" for any other code.
inline QString StandardSheetFormat(int sizeCode)
{
    for (const StandardSheetSize& s : kStandardSheetSizes)
        if (s.code == sizeCode) return QString::fromLatin1(s.format);
    return {};
}

// The size code of a standard format (exactly "A0" to "A4"), or the custom size.
inline int StandardSheetSizeCode(const QString& format)
{
    for (const StandardSheetSize& s : kStandardSheetSizes)
        if (format == QLatin1String(s.format)) return s.code;
    return cadm::kCustomDrawingSheetSize;
}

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
