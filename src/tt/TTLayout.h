#pragma once

// The layout of the technical-requirements window as plain functions over twips rectangles:
// the resize of the window, the drag of its two splitters, its stored position and its font
// size. The window copies its controls' rectangles into TTPanels, runs one of these and copies
// the result back; tests call them directly.
//
// Every length is in twips. The panels inside the command panel (fraDB(1), picSetts) are
// relative to it; the rest is relative to the window's client area.

#include <QString>
#include <QStringList>

namespace velto::ttlayout {

struct TTRect {
    double left = 0, top = 0, width = 0, height = 0;
    double right() const { return left + width; }
    double bottom() const { return top + height; }
};

// The smallest outer size of the window and its client area as designed.
inline constexpr double kMinWindowWidth = 14760;
inline constexpr double kMinWindowHeight = 9690;
inline constexpr double kDesignClientWidth = 14640;
inline constexpr double kDesignClientHeight = 9000;
// The splitters' places when none is stored.
inline constexpr double kDefaultSplitUpper = 3360;
inline constexpr double kDefaultSplitUnder = 4560;

// The rectangles and column widths the layout moves.
struct TTPanels {
    TTRect TabStrip1, tvGroups, tvStorage;
    TTRect lvTextTT, picSplit0, txtPoint, picDB, picSplit1, lvPoints;
    TTRect cmdColumn1, cmdColumn0, lblPointsCount, icGroups, chkReplace;
    TTRect picCmd, sbStatus;
    TTRect fraDB1, picSetts; // in picCmd
    double lvTextTTColumn1 = 0, lvTextTTColumn2 = 0, lvTextTTColumn3 = 0;
    double lvPointsColumn1 = 0;
};

// The designed geometry (the list columns as the window makes them).
TTPanels DesignPanels();

// Widens or heightens an outer size below the smallest one; true when it changed.
bool ApplyMinimumSize(double& width, double& height);

// Lays the panels out for the client size: the trees and the command panel fill the height
// above the status bar, the centre column runs from the point box to the command panel, the
// lower splitter is pushed up so that the catalogue list keeps 1110 and the upper one so that
// the point box keeps 1180; they are never pushed back down. False when a size would become
// negative: the layout stops there with what was done so far.
bool Layout(TTPanels& p, double clientWidth, double clientHeight);

// The splitters (0 the upper, 1 the lower) are dragged with the left button only: a press
// starts the drag, a move places the splitter inside its limits (the minimum tested first),
// the release ends it, after which the window runs the layout.
class SplitterDrag {
public:
    bool press(bool leftButton);
    // The splitter's new top for the pointer at y within the splitter; false when no drag is
    // under way (the splitter stays).
    bool move(TTPanels& p, int splitter, double y) const;
    // True when a drag ended: the window lays itself out.
    bool release(bool leftButton);
    bool moving() const { return m_moving; }

private:
    bool m_moving = false;
};

// The splitter's top for the pointer at y within it, bounded by its limits.
double SplitterDragTop(const TTPanels& p, int splitter, double y);

// The stored position: the texts of "TtSplitUpperY", "TtSplitUnderY" and "TtWinPos".
struct WinPosTexts {
    QString splitUpper, splitUnder, winPos;
};

struct WinPos {
    double left = 0, top = 0, width = 0, height = 0;
    double splitUpper = kDefaultSplitUpper, splitUnder = kDefaultSplitUnder;
};

// The window's place from the stored texts: the rectangle is used only as four whole numbers
// without a leading zero; else the window is centred at its smallest size and the splitters
// take their default places as well. A splitter text that is empty or holds anything but
// digits takes its default.
WinPos WinPosFromTexts(const WinPosTexts& texts, double screenWidth, double screenHeight);

// The window's place held to the screen's available area (twips): no larger than the area, yet
// not below the window's smallest size, and moved inside it as far as its size lets it, so that
// a place stored on a larger screen does not put the window off this one.
WinPos WinPosOnScreen(WinPos w, double areaLeft, double areaTop, double areaWidth,
                      double areaHeight);

// The texts stored for the window's place: a maximised window is stored at 90 % of its size,
// centred on the screen.
WinPosTexts WinPosToTexts(double splitUpper, double splitUnder, double left, double top,
                          double width, double height, bool maximised, double screenWidth,
                          double screenHeight);

// The window's font size from the stored "TtWinFontSize": 10 for exactly "10", else 8.
int FontSizeFromText(const QString& text);
// The point box is four points larger.
inline int PointFontSize(int size)
{
    return size + 4;
}
// The height of the column-header buttons for the font size.
inline double ColumnButtonHeight(int size)
{
    return size == 10 ? 305 : 255;
}
// The controls given the font size, in the order it is applied.
const QStringList& FontSizeControls();

} // namespace velto::ttlayout
