// The layout of the specification window: its control table, and over twips rectangles its
// resize, the grids fitted to their frame and the splitter drag.

#include "ui/specification/SpecLayout.h"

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

const std::vector<wid::ControlRow>& SpecControlTable()
{
    using K = wid::ControlKind;
    const char* const F = "fraOccu";
    const QString naimToPnum = QStringLiteral("Наименование — в Part Number");
    const QString applyToAll = QStringLiteral("Применить ко всем исполнениям   F8");
    static const std::vector<wid::ControlRow> rows = {
        {"tbOccu", -1, K::Toolbar, {}, {}, 0, 0, 15930, 540},
        {"fraOccu", -1, K::Panel, {}, {}, 0, 540, int(kFrameDesignWidth), 9495},
        {"sbOccu", -1, K::StatusBar, {}, {}, 0, 10275, 15930, 315},
        {"cmdStop", -1, K::Button, "■", {}, 60, 10320, 250, 250, "Остановить"},
        // The record editor: section buttons, name, heading and note boxes, indicators.
        {"optSbor", -1, K::Option, "Сб. ед.", F, 60, 60, 900, 255},
        {"optDeta", -1, K::Option, "Детали", F, 960, 60, 900, 255},
        {"optStan", -1, K::Option, "Станд.", F, 1860, 60, 900, 255},
        {"optPrch", -1, K::Option, "Прочие", F, 2760, 60, 900, 255},
        {"optMate", -1, K::Option, "Матер.", F, 3660, 60, 900, 255},
        {"optOthe", -1, K::Option, {}, F, 4560, 60, 300, 255, "Удалить запись из всех разделов"},
        {"lblNaim", -1, K::Label, "&Наименование:", F, 60, 360, 2200, 255},
        {"chkHead", -1, K::CheckBox, "Под &заголовком", F, 3600, 360, 1900, 255},
        {"txtNaim", -1, K::PlainText, {}, F, 60, 600, 5475, 900},
        // The heading boxes are designed as large as the name box: the start-up gives each
        // half of its height, so that the two cover the name box's area. They are made empty:
        // the start-up empties them, and a text laid out only to be dropped costs the opening.
        {"txtHead", 0, K::PlainText, {}, F, 60, 600, 5475, 900},
        {"txtHead", 1, K::PlainText, {}, F, 60, 600, 5475, 900},
        {"imcNaim", -1, K::ImageCombo, {}, F, 60, 1530, 5475, 315},
        {"lblPrim", -1, K::Label, "&Примечание:", F, 60, 1890, 2200, 255},
        {"txtPrim", -1, K::PlainText, {}, F, 60, 2130, 3400, 600},
        {"picVarSp", -1, K::Picture, {}, F, 3500, 2130, 300, 300},
        {"txtVarSp", -1, K::TextBox, {}, "picVarSp", 15, 15, 270, 270},
        {"txtObozRecog", -1, K::TextBox, {}, F, 60, 2790, 2700, 255},
        {"txtAutoSort", -1, K::TextBox, {}, F, 2820, 2790, 2700, 255},
        // The model's properties, the file name and the wiring documents.
        {"lblPartNumb", -1, K::Label, "Part Number", F, 5700, 60, 1250, 255},
        {"txtPartNumber", -1, K::TextBox, "Обозначение", F, 7100, 60, 2200, 285},
        {"lblDesc", -1, K::Label, "Description", F, 5700, 390, 1250, 255},
        {"txtDescription", -1, K::TextBox, "Наименование", F, 7100, 390, 2200, 285},
        {"lblStockNumb", -1, K::Label, "Stock Number", F, 5700, 720, 1250, 255},
        {"txtStockNumber", -1, K::TextBox, "Инвентарный номер", F, 7100, 720, 2200, 285},
        {"txtFileName", -1, K::TextBox, {}, F, 5700, 1050, 3600, 285},
        {"cmdAttrToNaim", -1, K::Button, "←", F, 5700, 1380, 330, 315},
        {"cmdFileToNaim", -1, K::Button, "⇐", F, 6060, 1380, 330, 315},
        {"chkNaimToPnum", -1, K::CheckBox, naimToPnum, F, 6420, 1380, 2980, 315},
        {"lblRefDes", -1, K::Label, "Поз. обозначение", F, 5700, 1740, 1380, 255},
        {"txtRefDes", -1, K::TextBox, {}, F, 7100, 1740, 2200, 285},
        {"cboForWiring", -1, K::DropDownList, {}, F, 5700, 2070, 3600, 315},
        // The apply buttons, whose places the database buttons take in database mode, and the
        // section buttons of documents, kits and notes.
        {"lblApply", -1, K::Label, "Применить:", F, 9450, 60, 1400, 255},
        {"cmdApply", 0, K::Button, {}, F, 9450, 360, 450, 450, "Применить к текущей записи   F6"},
        {"cmdApply", 1, K::Button, {}, F, 9930, 360, 450, 450, "Применить к текущей сборке   F7"},
        {"cmdApply", 2, K::Button, {}, F, 10410, 360, 450, 450, applyToAll},
        {"cmdDataChange", -1, K::Button, "Изм.", F, 9450, 360, 450, 450, "Изменить запись"},
        {"cmdDataAdd", -1, K::Button, "Доб.", F, 9930, 360, 450, 450, "Добавить запись"},
        {"cmdDataDel", -1, K::Button, "Уд.", F, 10410, 360, 450, 450, "Удалить запись"},
        {"cmdDoku", -1, K::Button, "Документация", F, 9450, 900, 1500, 315},
        {"cmdKomt", -1, K::Button, "Комплекты", F, 9450, 1245, 1500, 315},
        {"cmdNote", -1, K::Button, "Примечание", F, 9450, 1590, 1500, 315},
        // The previews: the component and its drawing side by side, the assembly below the
        // drawing, all within the window's first-start width. A material's name runs over up
        // to three lines (a name like «Алюминий АД31» is wider than the column).
        {"picOccu", -1, K::Picture, {}, F, 11050, 60, 1150, 1150},
        {"lblOccuMate", -1, K::Label, {}, F, 11050, 1240, 1150, 765},
        {"lblOccuMass", -1, K::Label, {}, F, 11050, 2010, 1150, 255},
        {"picOccuDraw", -1, K::Picture, {}, F, 12250, 60, 1150, 1150},
        {"txtOccuDraw", -1, K::TextBox, {}, F, 12250, 1240, 1150, 285},
        {"picTopSbor", -1, K::Picture, {}, F, 12250, 1590, 1150, 1100},
        {"txtTopSbor", -1, K::TextBox, {}, F, 12250, 2720, 1150, 285},
        {"lblAsseMass", -1, K::Label, {}, F, 11050, 2735, 1150, 255},
        {"optViewOccu", 0, K::Option, "Сжато", F, 60, 3060, 1200, 240},
        {"optViewOccu", 1, K::Option, "Подробно", F, 1300, 3060, 1200, 240},
        // The list, its tabs and move buttons, the grids with their label and header strip
        // (which holds the form's label and the project-index box) and the splitter.
        {"lblOccu", -1, K::Label, "  С о с т а в н ы е   ч а с т и", F, 0, 3300, 5475, 255},
        {"lblSpec", -1, K::Label, "Спецификация", F, 6360, 3300, 1755, 255},
        {"tsVars", -1, K::Tabs, {}, F, 600, 3540, 4515, 375},
        {"cmdMove", 0, K::Button, {}, F, 5160, 3420, 375, 255},
        {"cmdMove", 1, K::Button, {}, F, 5160, 3660, 375, 255},
        {"picSp", -1, K::Picture, {}, F, 6300, 3540, 6555, 365},
        {"lblVarSp", -1, K::Label, "Вариант", "picSp", 60, 55, 1300, 255},
        {"chkCodeView", -1, K::CheckBox, {}, "picSp", 1400, 55, 4000, 255},
        {"lvOccu", -1, K::List, {}, F, 0, 3900, int(kListDesignWidth), 5355},
        {"picSplitter", -1, K::Picture, {}, F, 5940, 3900, 75, 5220},
        {"fgSpec", 0, K::Grid, {}, F, 6300, 3900, 2955, 5355},
        {"fgSpec", 1, K::Grid, {}, F, 9360, 3900, 3735, 5355},
        {"cmdAddItem", -1, K::Button, "Позиции из выносок чертежа", F, 300, 4500, 3000, 375},
    };
    return rows;
}

namespace {

TwipsRect designed(const char* name, int index = -1)
{
    for (const wid::ControlRow& r : SpecControlTable())
        if (r.name == QLatin1String(name) && r.index == index)
            return {float(r.left), float(r.top), float(r.width), float(r.height)};
    return {};
}

} // namespace

SpecPanels DesignPanels()
{
    SpecPanels p;
    p.fraOccu = designed("fraOccu");
    p.lblOccu = designed("lblOccu");
    p.lblSpec = designed("lblSpec");
    p.cmdMove0 = designed("cmdMove", 0);
    p.cmdMove1 = designed("cmdMove", 1);
    p.tsVars = designed("tsVars");
    p.picSp = designed("picSp");
    p.lvOccu = designed("lvOccu");
    p.picSplitter = designed("picSplitter");
    p.fgSpec0 = designed("fgSpec", 0);
    p.fgSpec1 = designed("fgSpec", 1);
    p.cmdStop = designed("cmdStop");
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
