#pragma once

// Drawing sheets on paper: the border, the title block with the texts its prompts hold, the
// sketches with their lines, texts and pictures, the tables, balloons and notes, and the
// sketched symbols, at true scale on any QPainter, as a PNG image or as PDF pages.
//
// Sheet coordinates are centimetres from the sheet's lower-left corner. A title-block
// definition is drawn in the coordinates of the sheet that wears it (the master drawing holds
// one definition per format and orientation); a symbol's definition is shifted by its position.
// A text box with a width and a height is a fitted box anchored at its centre, its lines set by
// the justifications inside it and narrowed when longer than it; a box without a size stands
// against its anchor by its justifications (upper: it hangs from it; lower: it stands on it). Lines
// stand at the font's pitch, or at a multiple of it for a box with multiple spacing. Rotation turns
// a box about its anchor. A box whose formatted text starts with an underline style override is
// underlined. Parts lists, custom, hole and revision tables hang from their position as their
// upper-left corner (a title row above the column titles when the table has a title and, for a
// custom table, shows it); a shown view label stands centred 2 cm above its view's position; a
// balloon is a circle around its numbers; a note's text stands on its position, a leader note's
// line running to its leader point; a dimension's shown text is centred on its position.

#include "platform/cadmodel/Model.h"

#include <QImage>
#include <QLineF>
#include <QPainter>
#include <QRectF>
#include <QString>
#include <vector>

namespace cadm {

struct RenderOptions {
    double dotsPerMm = 6;                            // image resolution
    QString fontFamily = QStringLiteral("ISOCPEUR"); // the drawing font, registered by the caller
    int pdfResolution = 600;       // PDF pages: the resolution of their vectors, dots per inch
    bool allColorsAsBlack = false; // pictures in grey: nothing on the sheet shows in colour
};

// The text a box of a title block shows on a sheet: for a prompted box the title block's prompt
// string of the same position among the definition's prompted boxes (empty when the list is
// shorter), for the drawing-property boxes "Number of sheets" / "Sheet number" the count and the
// sheet's number, for any other box its own text. The count leaves out the sheets excluded
// from it.
QString TitleBlockResultText(const Document& drawing, int sheetIndex,
                             const SketchDefinition& definition, const TextBox& box);

// The text a placed sketched symbol shows in a box of its definition: for a prompted box the
// symbol's prompt string of the same position among the definition's prompted boxes (empty when
// the list is shorter), for any other box its own text.
QString SketchedSymbolResultText(const SketchDefinition& definition, const SketchedSymbol& symbol,
                                 const TextBox& box);

// The text shown on paper: CR LF, LF and <Br/> become line breaks, other tags are dropped.
QStringList ShownTextLines(const QString& text);

// Where the lettering of a box showing that text stands on the sheet, unrotated: the rectangle
// of its line slots (sheet centimetres; its y is the lower edge, y + height the upper), from the
// first letter of a line to the last as drawn, the blanks around them left out. Empty for a box
// that shows no letter.
QRectF TextBoxLettering(const TextBox& box, const QString& shown,
                        const QString& fontFamily = QStringLiteral("ISOCPEUR"));

// The lettering's em of a box, in units of its text height: the height of a box is that of its
// capitals, the font's em a good deal taller.
inline constexpr double kEmPerTextHeight = 1.4;

// How far one line of a box's text runs on paper from where it starts, centimetres: its advance
// in the font at the box's text height, the blanks in it counted.
double TextLineAdvance(const TextBox& box, const QString& line,
                       const QString& fontFamily = QStringLiteral("ISOCPEUR"));

// How tall that many lines of a box stand on paper, centimetres: a line's pitch for the first,
// the pitch times the box's line spacing for each further one (0 for no line).
double TextLinesHeight(const TextBox& box, int lines);

// Where one object of a sheet stands on paper, as PaintSheet draws it (sheet centimetres, y
// upwards). Title blocks, sketches and views are given in parts, an area for each line, text and
// picture they draw (a view also its model: its extent, or its centre where the extent is not
// known; a leader's line is a part of its note or symbol); tables, balloons, view labels,
// dimensions, a note's text and a symbol's body each as one area, the rectangle they span. The
// frame is not among them.
struct SheetArea {
    enum class Kind {
        TitleBlock,
        Sketch,
        View,
        ViewLabel,
        PartsList,
        Table,
        Balloon,
        Note,
        Symbol,
        Dimension
    };
    Kind kind = Kind::Sketch;
    QRectF rect;                 // what it covers; for a line the rectangle its ends span
    QLineF line;                 // a drawn line's ends; null for any other area
    const void* owner = nullptr; // the object of the sheet it belongs to (its Sketch, DrawingView,
                                 // PartsList, Balloon, …; the sheet's TitleBlock)
    QString name; // what names it: a view's or sketch's name, a table's title, a balloon's
                  // numbers, a note's first line, a symbol's name, a dimension's text
};
std::vector<SheetArea> SheetAreas(const Document& drawing, int sheetIndex,
                                  const RenderOptions& options = {});

// Paints one sheet (0-based) with the painter's device scaled to `pixelsPerCm`, origin at the
// sheet's upper-left corner. Throws rt::Error for a sheet that does not exist.
void PaintSheet(QPainter& painter, const Document& drawing, int sheetIndex, double pixelsPerCm,
                const RenderOptions& options = {});

// The sheet as an image of its true size at the options' resolution (white paper).
QImage RenderSheetImage(const Document& drawing, int sheetIndex, const RenderOptions& options = {});

// Writes the sheet as a PNG file, or the given sheets (all when empty) as PDF pages of their
// true sizes. Throws rt::Error naming the file when it cannot be written.
void WriteSheetPng(const Document& drawing, int sheetIndex, const QString& path,
                   const RenderOptions& options = {});
void WriteSheetsPdf(const Document& drawing, const std::vector<int>& sheetIndexes,
                    const QString& path, const RenderOptions& options = {});

} // namespace cadm
