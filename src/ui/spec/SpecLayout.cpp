// The layout of the specification window over twips rectangles: its resize, the grids fitted to
// their frame and the splitter drag.

#include "ui/spec/SpecLayout.h"

#include <algorithm>

namespace velto::speclayout {

namespace {

// A control refuses a negative size; the layout stops at the first one.
bool SetWidth(TwipsRect& r, float width)
{
    if (width < 0) return false;
    r.Width = width;
    return true;
}

bool SetHeight(TwipsRect& r, float height)
{
    if (height < 0) return false;
    r.Height = height;
    return true;
}

// Pins the shown grid to the frame's right edge when it would leave a strip there; the other
// grid follows its left edge.
void PinGrid(SpecPanels& p, TwipsRect& shown, TwipsRect& other, bool maximised)
{
    const float frameWidth = p.fraOccu.Width;
    const float pinned = frameWidth - shown.Width;
    if (maximised || shown.Left < pinned) {
        shown.Left = pinned;
        p.lvOccu.Width = frameWidth - shown.Width - p.picSplitter.Width;
    }
    other.Left = shown.Left;
}

} // namespace

SpecPanels DesignPanels()
{
    SpecPanels p;
    p.fraOccu = {0, 540, 15795, 9495};
    p.lblOccu = {0, 3300, 5475, 255};
    p.lblSpec = {6360, 3300, 1755, 255};
    p.cmdMove0 = {5160, 3420, 375, 255};
    p.cmdMove1 = {5160, 3660, 375, 255};
    p.tsVars = {600, 3540, 4515, 375};
    p.picSp = {6300, 3540, 6555, 365};
    p.lvOccu = {0, 3900, 5535, 5355};
    p.picSplitter = {5940, 3900, 75, 5220};
    p.fgSpec0 = {6300, 3900, 2955, 5355};
    p.fgSpec1 = {9360, 3900, 3735, 5355};
    p.cmdStop = {60, 10320, 250, 250};
    return p;
}

bool ApplyMinimumSize(float& width, float& height)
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

bool Resize(SpecPanels& p, const ResizeInput& in, float* firstColumnWidth)
{
    // The list's share of the frame, taken with the frame's old width.
    const float share =
        p.fraOccu.Width > 0 ? (p.lvOccu.Left + p.lvOccu.Width) / p.fraOccu.Width : 0.0f;

    if (!SetHeight(p.fraOccu, in.clientHeight - in.sbOccuHeight - p.fraOccu.Top)) return false;
    if (!SetWidth(p.fraOccu, in.clientWidth)) return false;

    if (!SetHeight(p.lvOccu, p.fraOccu.Height - p.lvOccu.Top)) return false;
    p.fgSpec0.Height = p.lvOccu.Height;
    p.fgSpec1.Height = p.lvOccu.Height;

    p.cmdStop.Left = 15;
    p.cmdStop.Top = p.fraOccu.Top + p.fraOccu.Height + 50;

    if (!SetWidth(p.lvOccu, p.fraOccu.Width * share - p.lvOccu.Left)) return false;

    if (in.editData) {
        if (firstColumnWidth) *firstColumnWidth = p.lvOccu.Width;
        return true;
    }

    p.fgSpec0.Left = p.lvOccu.Width + p.picSplitter.Width;
    p.fgSpec1.Left = p.fgSpec0.Left;
    if (p.fgSpec0Visible)
        PinGrid(p, p.fgSpec0, p.fgSpec1, in.maximised);
    else if (p.fgSpec1Visible)
        PinGrid(p, p.fgSpec1, p.fgSpec0, in.maximised);

    p.lblOccu.Left = p.lvOccu.Left;
    p.lblOccu.Width = p.lvOccu.Width;
    p.lblSpec.Left = p.fgSpec0.Left;
    if (!SetWidth(p.tsVars, p.lvOccu.Width - p.tsVars.Left - p.cmdMove0.Width)) return false;
    p.picSp.Left = p.fgSpec0.Left;
    p.picSp.Width = p.fgSpec1.Width;
    p.cmdMove0.Left = p.lvOccu.Left + p.lvOccu.Width - p.cmdMove0.Width;
    p.cmdMove1.Left = p.cmdMove0.Left;
    p.picSplitter.Left = p.lvOccu.Left + p.lvOccu.Width;
    p.picSplitter.Top = p.lvOccu.Top;
    p.picSplitter.Height = p.lvOccu.Height;
    return true;
}

bool ControlsSize(SpecPanels& p, float position)
{
    p.cmdMove0.Left = p.lvOccu.Left + position - p.cmdMove0.Width;
    p.cmdMove1.Left = p.cmdMove0.Left;
    if (!SetWidth(p.lvOccu, position)) return false;
    p.picSplitter.Left = position;
    p.lblOccu.Left = p.lvOccu.Left;
    p.lblOccu.Width = p.lvOccu.Width;
    if (!SetWidth(p.tsVars, position - p.tsVars.Left - p.cmdMove0.Width)) return false;
    p.fgSpec0.Left = position + p.picSplitter.Width;
    p.fgSpec1.Left = p.fgSpec0.Left;
    p.lblSpec.Left = p.fgSpec0.Left;
    p.picSp.Left = p.fgSpec0.Left;
    return SetWidth(p.picSp, p.fraOccu.Width - p.fgSpec1.Left);
}

float FitGridsToFrame(SpecPanels& p, float position, float minimumList)
{
    const TwipsRect* shown = p.fgSpec0Visible   ? &p.fgSpec0
                             : p.fgSpec1Visible ? &p.fgSpec1
                                                : nullptr;
    const float bar = p.picSplitter.Width;
    if (shown && position + bar + shown->Width > p.fraOccu.Width)
        position = std::min(position, std::max(minimumList, p.fraOccu.Width - shown->Width - bar));
    const float room = p.fraOccu.Width - position - bar;
    for (TwipsRect* grid : {&p.fgSpec0, &p.fgSpec1})
        if (room > 0 && grid->Width > room) grid->Width = room;
    ControlsSize(p, position);
    return position;
}

float SplitterDragPosition(const SpecPanels& p, float x, float firstTabWidth)
{
    const float frame = p.fraOccu.Width;
    const float bar = p.picSplitter.Width;
    float pos = p.picSplitter.Left + x - 0.4f * bar;
    const float upper = frame - p.lblSpec.Width - bar - 80;
    const float lowerA = frame - p.fgSpec0.Width - bar;
    const float lowerB = frame - p.fgSpec1.Width - bar;
    if (pos < lowerA && p.fgSpec0Visible)
        pos = lowerA;
    else if (pos < lowerB && p.fgSpec1Visible)
        pos = lowerB;
    else if (pos > upper)
        pos = upper;
    const float firstTabEnd = p.tsVars.Left + firstTabWidth;
    if (pos < firstTabEnd) pos = firstTabEnd;
    return pos;
}

} // namespace velto::speclayout
