#pragma once

#include "platform/workbook/Area.h"
#include "platform/workbook/Constants.h"
#include "platform/workbook/Style.h"
#include "platform/workbook/Value.h"

#include <QByteArray>
#include <QString>
#include <vector>

// What a worksheet holds besides its cells' order: the cell, links, pictures, page setup,
// the sheet view and the rows and columns.
namespace wb {

struct Cell {
    Value value;
    QString formula; // R1C1 with "=", empty when the cell holds a constant
    int style = 0;
    TextRuns runs; // rich text: fonts of character runs
    bool hasContent() const { return !value.isEmpty() || !formula.isEmpty(); }
};

struct Hyperlink {
    int row = 1, col = 1;
    QString address;    // outside the workbook; empty for a link inside it
    QString subAddress; // "'Sheet'!A1"
    QString screenTip;
    QString textToDisplay;
    bool operator==(const Hyperlink&) const = default;
};

struct Picture {
    QString name;
    QByteArray data;                 // the image file's bytes
    QString format;                  // "png" or "jpeg"
    int row = 1, col = 1;            // the cell that holds the top-left corner
    double offsetX = 0, offsetY = 0; // points from that cell's corner
    double width = 0, height = 0;    // points
    bool operator==(const Picture&) const = default;
};

struct PageSetup {
    QString printArea;      // A1 address, empty for none
    QString printTitleRows; // "$1:$3", empty for none
    double leftMargin = 54, rightMargin = 54, topMargin = 72, bottomMargin = 72; // points
    double headerMargin = 36, footerMargin = 36;
    bool centerHorizontally = false;
    bool centerVertically = false;
    int orientation = xl::Portrait;
    int paperSize = xl::PaperA4;
    int printQuality = 600;
    int zoom = 100; // percent; 0 when the pages are fitted instead
    int fitToPagesWide = 1;
    int fitToPagesTall = 1;
    bool operator==(const PageSetup&) const = default;
};

struct SheetView {
    int splitRow = 0;    // rows above the split
    int splitColumn = 0; // columns left of the split
    bool freezePanes = false;
    int zoom = 100;
    bool displayZeros = true;
    bool displayGridlines = true;
    int view = xl::NormalView;
    int scrollRow = 1;    // first visible row
    int scrollColumn = 1; // first visible column
    QString selection = QStringLiteral("A1");
    QString activeCell = QStringLiteral("A1");
    bool operator==(const SheetView&) const = default;
};

// The last sort of a block of the sheet, as the application keeps it with the sheet: the
// block sorted (header row left out), the key column's cells in it, the order and whether
// letter case decided.
struct SortState {
    Area ref;
    Area key;
    bool descending = false;
    bool caseSensitive = false;
    bool operator==(const SortState&) const = default;
};

struct LineInfo {     // a row or a column
    double size = -1; // height or width; -1: the standard one
    int style = -1;   // format of the whole row or column; -1: none
    bool hidden = false;
    bool operator==(const LineInfo&) const = default;
};

constexpr double kStandardRowHeight = 12.75;  // points, for the standard font Arial 10
constexpr double kStandardColumnWidth = 8.43; // characters

// Width of a column in points from its width in characters of the standard font.
double columnWidthToPoints(double width);

// Width of a column on paper, in points, from its width in characters of the standard font
// given: the package's width (the characters and the cell padding, FORMAT.md) times the
// standard font's digit as the printing application measures it, in whole twentieths of a
// point (Arial 9.9 points: 5.5 points, 1.94 mm).
double printedColumnWidthPoints(double width, const Font& standard);
// The points a text's indent of so many levels takes in its cell as the printing application
// lays it: three blanks of the standard font a level.
double printedIndentPoints(int levels, const Font& standard);

} // namespace wb
