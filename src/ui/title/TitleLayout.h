#pragma once

// The composition of the title-block editor: every control with its design rectangle in twips,
// the dress of the title cells (font, border, tag, colours), the model-parameter marks and the
// specification layout, which moves cells from their design rectangles.

#include "platform/widgets/ControlTable.h"

#include <QString>
#include <QStringList>
#include <map>
#include <vector>

namespace velto {

struct CellTwips {
    int left = 0;
    int top = 0;
    int width = 0;
    int height = 0;
    int right() const { return left + width; }
    int bottom() const { return top + height; }
    bool operator==(const CellTwips&) const = default;
};

// The window's controls in table order: those on the window itself (material picker,
// suggestion buttons, the two frames), the title cells inside `fraTitle1` with the marks
// `picToParam(0..37)` above them, and the command buttons inside `fraCmd`.
const std::vector<wid::ControlRow>& TitleWindowLayout();

// The design client area of the window.
inline constexpr int TitleDesignClientWidth = 10770;
inline constexpr int TitleDesignClientHeight = 8790;

// How a control of the title frame looks beyond its rectangle.
struct TitleCellDress {
    double fontPt = 0;         // 0: the window's font
    bool border = true;        // single border
    bool centred = false;      // caption centred (labels)
    bool windowColors = false; // window colours instead of a white box (labels)
    quint32 fore = 0;          // text colour &HBBGGRR (labels of the grid are grey)
    QString tag;               // the default-text code, "NODEF", "LBL" or empty
};
// The dress of a label or text box of the title frame by its control name.
TitleCellDress TitleCellDressOf(const QString& controlName);

// The design rectangles of the controls inside `fraTitle1`, by control name ("picToParam(3)").
using TitleRects = std::map<QString, CellTwips>;
TitleRects TitleDesignRects();

// A model-parameter mark sits in the top right corner of its field's text box.
CellTwips ParamMarkRect(const CellTwips& field);
// A mark shows when its field mirrors a model property, never over the specification.
bool ParamMarkVisible(bool openedFromSpec, const QString& modelParamName);

// The cells the specification's main inscription does not have: hidden over the specification.
const QStringList& DrawingOnlyCells();

// One cell of the specification layout: its new rectangle and how it is dressed there.
struct TitleCellMove {
    QString name;
    CellTwips rect;
    bool toFront = false;      // brought in front of the cells it touches
    bool singleBorder = false; // a text box that takes the border of the label above it
    bool centred = false;      // a label whose caption is centred
};
// The specification layout computed from the design rectangles alone, so that applying it
// after a reload gives the same positions. A control the rule needs and `design` lacks
// throws rt::Error naming it.
std::vector<TitleCellMove> SpecificationLayout(const TitleRects& design);

} // namespace velto
