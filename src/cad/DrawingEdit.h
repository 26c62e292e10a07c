#pragma once

// What the members of clsVelto that change a drawing's frames and title blocks share: the
// redraw lock of the CAD main window, the places of the title blocks' prompts, the
// command that ends a change and the formats of the CAD system's standard sheet sizes. Internal
// to cad.

#include "platform/cadmodel/Application.h"

#include <QString>
#include <array>
#include <memory>

namespace velto::cad {

// The places of the prompted boxes in the system's title-block definitions: the n-th value of a
// prompt list fills the n-th prompted box of the definition, so this order is a format shared
// with the definitions of the master drawing. A first-sheet definition (its name ends in "1")
// holds the designation twice, turned in the upper left corner and in the main inscription, and
// the three lines of the name, the material and the organisation; its last prompt is the sheet
// number, which each sheet of a drawing with several sheets takes from the end of its own name.
enum FirstSheetPrompt : int {
    PromptObozTurned = 0,
    PromptChec = 1,
    PromptNcon = 2,
    PromptTcon = 3,
    PromptIzme = 4,
    PromptDesi = 5,
    PromptAppr = 6,
    PromptAppd = 7,
    PromptNcod = 8,
    PromptAddf = 9,
    PromptChed = 10,
    PromptTcod = 11,
    PromptDesd = 12,
    PromptAddb = 13,
    PromptAddd = 14,
    PromptNdoc = 15,
    PromptIzmd = 16,
    PromptScal = 17,
    PromptOboz = 18,
    PromptMass = 19,
    PromptLite1 = 20, // the three litera cells
    PromptInde = 21,  // the project index
    PromptLite2 = 22,
    PromptPerv = 23,
    PromptAlit = 24,
    PromptAdoc = 25,
    PromptLite3 = 26,
    PromptTdoc = 27,
    PromptNaim1 = 28,
    PromptNaim2 = 29,
    PromptNaim3 = 30,
    PromptMate1 = 31,
    PromptMate2 = 32,
    PromptMate3 = 33,
    PromptFirm1 = 34,
    PromptFirm2 = 35,
    PromptFirm3 = 36,
    PromptIcus = 37,
    PromptSpra = 38,
    PromptInpo = 39,
    PromptInpd = 40,
    PromptInvz = 41,
    PromptIndu = 42,
    PromptIndd = 43,
    PromptIzml = 44,
    PromptPage = 45, // the sheet number

    FirstSheetPromptCount = 46,
};

// A next-sheet definition (its name ends in "2"): the designation turned and in the
// inscription, the change block's row and the margin stamps.
enum NextSheetPrompt : int {
    NextPromptObozTurned = 0,
    NextPromptIzme = 1,
    NextPromptNdoc = 2,
    NextPromptIzmd = 3,
    NextPromptOboz = 4,
    NextPromptInpo = 5,
    NextPromptInpd = 6,
    NextPromptInvz = 7,
    NextPromptIndu = 8,
    NextPromptIndd = 9,
    NextPromptIzml = 10,

    NextSheetPromptCount = 11,
};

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
