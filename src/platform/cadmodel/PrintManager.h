#pragma once

// A drawing on paper: the print manager of a drawing, with the settings the CAD application's
// print manager takes, hands its pages to a printer through a sink the caller gives (the
// program's printer service). The values of the enumerations are those of the CAD interface.

#include "platform/cadmodel/Model.h"

#include <QPainter>
#include <QSizeF>
#include <QString>
#include <functional>
#include <memory>

namespace cadm {

enum PrintOrientationEnum : int {
    kPortraitOrientation = 13569,
    kLandscapeOrientation = 13570,
    kDefaultOrientation = 13571,
};

enum PrintScaleModeEnum : int {
    kPrintFullScale = 13825,
    kPrintBestFitScale = 13826,
    kPrintCustomScale = 13827,
};

enum PrintRangeEnum : int {
    kPrintCurrentSheet = 14081,
    kPrintAllSheets = 14082,
    kPrintSheetRange = 14083,
};

// One print as the print manager hands it over: the printer, the paper as it lies (mm, wider
// than high for landscape), whether every colour prints black, and the pages, each painted on
// a painter whose device counts `pixelsPerMm` pixels a millimetre from the paper's corner.
struct PrintRequest {
    QString printer;
    QSizeF paperMm;
    bool allColorsAsBlack = false;
    int pageCount = 0;
    std::function<void(QPainter& painter, int page, double pixelsPerMm)> paintPage;
};
// Takes a print to its printer; throws rt::Error when the printer does not take it.
using PrintSink = std::function<void(const PrintRequest&)>;

class DrawingPrintManager {
public:
    // The print manager of a drawing: paper of its active sheet's size, the active sheet, best
    // fit, the default orientation, colours as drawn.
    DrawingPrintManager(std::shared_ptr<const Document> drawing, PrintSink sink);

    QString Printer;
    bool AllColorsAsBlack = false;
    int Orientation = kDefaultOrientation;  // any other value counts as the default
    int ScaleMode = kPrintBestFitScale;     // full and custom scale print at true size
    double PaperWidth = 0, PaperHeight = 0; // cm
    int PrintRange = kPrintCurrentSheet;    // all sheets, else the active one

    // Prints the sheets of the range on the paper, turned as the orientation asks (the
    // default: as its sides are given): each sheet scaled to fit and centred for best fit, at
    // true size from the upper-left corner otherwise. Throws rt::Error for no printer name, a
    // drawing without sheets, paper of no size, or a printer that does not take the print.
    void SubmitPrint();

private:
    std::shared_ptr<const Document> m_drawing;
    PrintSink m_sink;
};

} // namespace cadm
