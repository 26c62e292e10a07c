// The layout of the technical-requirements window over twips rectangles: resize, the two splitter
// drags, the stored position and the font size.

#include "tt/TTLayout.h"

#include <algorithm>

#include <cmath>

namespace velto::ttlayout {

namespace {

// Room the layout keeps: the catalogue list below the lower splitter, the point box between
// the splitters, the requirement list above the upper splitter while it is dragged.
constexpr double kPointsListRoom = 1110;
constexpr double kPointBoxRoom = 1180;
constexpr double kTextListRoom = 2840;

bool ttlSized(double w, double h)
{
    return w >= 0 && h >= 0;
}

// A stored whole number: decimal digits only, not beginning with "0".
bool ttlWholeWithoutLeadingZero(const QString& text)
{
    if (text.isEmpty() || text[0] == QLatin1Char('0')) return false;
    for (QChar c : text)
        if (c < QLatin1Char('0') || c > QLatin1Char('9')) return false;
    return true;
}

bool ttlDigitsOnly(const QString& text)
{
    if (text.isEmpty()) return false;
    for (QChar c : text)
        if (c < QLatin1Char('0') || c > QLatin1Char('9')) return false;
    return true;
}

// A length as stored: the whole number nearest to it (halves to even).
QString ttlWhole(double v)
{
    return QString::number(static_cast<long long>(std::nearbyint(v)));
}

} // namespace

TTPanels DesignPanels()
{
    TTPanels p;
    p.TabStrip1 = {0, 60, 3375, 465};
    p.tvGroups = {0, 540, 1635, 8115};
    p.tvStorage = {1680, 540, 1695, 8115};
    p.lvTextTT = {3420, 540, 7785, 2840};
    p.picSplit0 = {3900, 3360, 7575, 60};
    p.txtPoint = {3420, 3420, 7785, 1170};
    p.picDB = {3470, 3470, 240, 240};
    p.picSplit1 = {3840, 4560, 7575, 60};
    p.lvPoints = {3420, 4620, 7785, 3735};
    p.cmdColumn1 = {3540, 4860, 310, 255};
    p.cmdColumn0 = {3900, 4860, 7035, 255};
    p.lblPointsCount = {3420, 8400, 675, 285};
    p.icGroups = {4140, 8340, 6615, 330};
    p.chkReplace = {10860, 8340, 330, 330};
    p.picCmd = {11220, 540, 3375, 7755};
    p.sbStatus = {0, 8685, 14640, 315};
    p.fraDB1 = {180, 2940, 3045, 1050};
    p.picSetts = {120, 4080, 3195, 3555};
    // The number and the icon column of the requirement list; the text takes the rest.
    p.lvTextTTColumn1 = 405;
    p.lvTextTTColumn2 = 450;
    p.lvTextTTColumn3 = p.lvTextTT.width - p.lvTextTTColumn1 - p.lvTextTTColumn2 - 255;
    p.lvPointsColumn1 = p.lvPoints.width - 315;
    return p;
}

bool ApplyMinimumSize(double& width, double& height)
{
    bool changed = false;
    if (width < kMinWindowWidth) {
        width = kMinWindowWidth;
        changed = true;
    }
    if (height < kMinWindowHeight) {
        height = kMinWindowHeight;
        changed = true;
    }
    return changed;
}

bool Layout(TTPanels& p, double clientWidth, double clientHeight)
{
    const double sb = p.sbStatus.height;
    // The trees under the tab strip.
    for (TTRect* tree : {&p.tvGroups, &p.tvStorage}) {
        const double h = clientHeight - tree->top - sb;
        if (!ttlSized(p.TabStrip1.width, h)) return false;
        tree->width = p.TabStrip1.width;
        tree->height = h;
    }
    // The command panel against the right edge.
    const double cmdHeight = clientHeight - p.picCmd.top - sb;
    if (!ttlSized(p.picCmd.width, cmdHeight)) return false;
    p.picCmd.left = clientWidth - p.picCmd.width;
    p.picCmd.height = cmdHeight;

    const double L = p.txtPoint.left;
    const double W = p.picCmd.left - L;
    if (W < 0) return false;

    // The splitters pushed up where the window became too low for them.
    const double lowest =
        clientHeight - sb - p.icGroups.height - kPointsListRoom - p.picSplit1.height;
    if (p.picSplit1.top > lowest) p.picSplit1.top = lowest;
    const double upperLowest = p.picSplit1.top - kPointBoxRoom - p.picSplit0.height;
    if (p.picSplit0.top > upperLowest) p.picSplit0.top = upperLowest;

    // The requirement list above the upper splitter.
    const double listHeight = p.picSplit0.top - p.lvTextTT.top;
    const double column3 = W - p.lvTextTTColumn1 - p.lvTextTTColumn2 - 255;
    if (!ttlSized(W, listHeight)) return false;
    p.lvTextTT.left = L;
    p.lvTextTT.width = W;
    p.lvTextTT.height = listHeight;
    if (column3 < 0) return false;
    p.lvTextTTColumn3 = column3;

    p.picSplit0.left = L;
    p.picSplit0.width = W;
    const double B0 = p.picSplit0.bottom();

    // The point box between the splitters, its marker and the database frame level with it.
    const double pointHeight = p.picSplit1.top - B0 - 10;
    if (!ttlSized(W, pointHeight)) return false;
    p.txtPoint = {L, B0, W, pointHeight};
    p.picDB.top = B0 + 50;
    p.fraDB1.top = B0 - p.picCmd.top;

    p.picSplit1.left = L;
    p.picSplit1.width = W;
    const double B1 = p.picSplit1.bottom();

    // The catalogue list below the lower splitter, its header buttons and the settings panel
    // level with it.
    const double pointsHeight = clientHeight - B1 - p.icGroups.height - sb;
    if (!ttlSized(W, pointsHeight)) return false;
    p.lvPoints = {L, B1, W, pointsHeight};
    if (W - 315 < 0) return false;
    p.lvPointsColumn1 = W - 315;
    p.cmdColumn1.left = p.lvPoints.left + 30;
    p.cmdColumn1.top = B1 + 30;
    p.cmdColumn0.left = p.cmdColumn1.right();
    p.cmdColumn0.top = p.cmdColumn1.top;
    if (p.lvPointsColumn1 - 60 < 0) return false;
    p.cmdColumn0.width = p.lvPointsColumn1 - 60;
    p.picSetts.top = B1 - p.picCmd.top;

    // The group combo below the list, the move box at the list's right edge.
    p.icGroups.top = p.lvPoints.bottom();
    p.chkReplace.left = p.lvPoints.right() - p.chkReplace.width;
    p.chkReplace.top = p.icGroups.top + 0.3 * (p.icGroups.height - p.chkReplace.height);
    const double comboWidth = p.chkReplace.left - p.icGroups.left - 0.5 * p.chkReplace.width;
    if (comboWidth < 0) return false;
    p.icGroups.width = comboWidth;

    p.lblPointsCount.left = p.lvPoints.left + 20;
    p.lblPointsCount.top = p.lvPoints.bottom() + 50;
    return true;
}

double SplitterDragTop(const TTPanels& p, int splitter, double y)
{
    const TTRect& s = splitter == 0 ? p.picSplit0 : p.picSplit1;
    double minimum, maximum;
    if (splitter == 0) {
        minimum = p.lvTextTT.top + p.picSplit0.height + kTextListRoom;
        maximum = p.picSplit1.top - kPointBoxRoom - p.picSplit0.height;
    } else {
        minimum = p.txtPoint.top + p.picSplit1.height + kPointBoxRoom;
        maximum = p.lvPoints.top + p.lvPoints.height - kPointsListRoom;
    }
    const double top = s.top + y - 0.4 * s.height;
    if (top < minimum) return minimum;
    if (top > maximum) return maximum;
    return top;
}

bool SplitterDrag::press(bool leftButton)
{
    if (leftButton) m_moving = true;
    return m_moving;
}

bool SplitterDrag::move(TTPanels& p, int splitter, double y) const
{
    if (!m_moving) return false;
    TTRect& s = splitter == 0 ? p.picSplit0 : p.picSplit1;
    s.top = SplitterDragTop(p, splitter, y);
    return true;
}

bool SplitterDrag::release(bool leftButton)
{
    if (!leftButton || !m_moving) return false;
    m_moving = false;
    return true;
}

WinPos WinPosFromTexts(const WinPosTexts& texts, double screenWidth, double screenHeight)
{
    WinPos w;
    w.splitUpper =
        ttlDigitsOnly(texts.splitUpper) ? texts.splitUpper.toDouble() : kDefaultSplitUpper;
    w.splitUnder =
        ttlDigitsOnly(texts.splitUnder) ? texts.splitUnder.toDouble() : kDefaultSplitUnder;
    const QStringList parts = texts.winPos.split(QLatin1Char(','));
    bool stored = parts.size() == 4;
    for (const QString& part : parts)
        stored = stored && ttlWholeWithoutLeadingZero(part.trimmed());
    if (stored) {
        w.left = parts[0].trimmed().toDouble();
        w.top = parts[1].trimmed().toDouble();
        w.width = parts[2].trimmed().toDouble();
        w.height = parts[3].trimmed().toDouble();
        return w;
    }
    w.splitUpper = kDefaultSplitUpper;
    w.splitUnder = kDefaultSplitUnder;
    w.width = kMinWindowWidth;
    w.height = kMinWindowHeight;
    w.left = (screenWidth - kMinWindowWidth) * 0.5;
    w.top = (screenHeight - kMinWindowHeight) * 0.5;
    return w;
}

WinPos WinPosOnScreen(WinPos w, double areaLeft, double areaTop, double areaWidth,
                      double areaHeight)
{
    if (areaWidth <= 0 || areaHeight <= 0) return w;
    w.width = std::max(kMinWindowWidth, std::min(w.width, areaWidth));
    w.height = std::max(kMinWindowHeight, std::min(w.height, areaHeight));
    w.left = std::max(areaLeft, std::min(w.left, areaLeft + areaWidth - w.width));
    w.top = std::max(areaTop, std::min(w.top, areaTop + areaHeight - w.height));
    return w;
}

WinPosTexts WinPosToTexts(double splitUpper, double splitUnder, double left, double top,
                          double width, double height, bool maximised, double screenWidth,
                          double screenHeight)
{
    if (maximised) {
        width *= 0.9;
        height *= 0.9;
        left = (screenWidth - width) * 0.5;
        top = (screenHeight - height) * 0.5;
    }
    WinPosTexts t;
    t.splitUpper = ttlWhole(splitUpper);
    t.splitUnder = ttlWhole(splitUnder);
    t.winPos = QStringList{ttlWhole(left), ttlWhole(top), ttlWhole(width), ttlWhole(height)}.join(
        QLatin1Char(','));
    return t;
}

int FontSizeFromText(const QString& text)
{
    return text == QLatin1String("10") ? 10 : 8;
}

const QStringList& FontSizeControls()
{
    static const QStringList controls{QStringLiteral("TabStrip1"),      QStringLiteral("tvGroups"),
                                      QStringLiteral("tvStorage"),      QStringLiteral("lvTextTT"),
                                      QStringLiteral("txtPoint"),       QStringLiteral("lvPoints"),
                                      QStringLiteral("lblPointsCount"), QStringLiteral("icGroups")};
    return controls;
}

} // namespace velto::ttlayout
