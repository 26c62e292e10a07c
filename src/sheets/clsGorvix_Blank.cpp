// Blank document sheets: the emptied sheet with the edit-form format of every row, the column
// layout of its kind and the frozen header.

#include "sheets/GorvixLayoutSupport.h"
#include "sheets/clsGorvix.h"

using namespace gorvix_layout;

namespace {

// The heading row of an edit form.
constexpr double kEditHeadRowHeight = 43;

} // namespace

void clsGorvix::Blank(const QString& sFontName, bool bFontItalic, Sheet& oWsheet)
{
    mFontItalic = bFontItalic;
    if (oWsheet) mWorksheet = oWsheet;
    wb::Worksheet& ws = need(mWorksheet);
    wb::Application* app = appOf(ws);
    if (app) app->Calculation = wb::xl::CalculationAutomatic;
    {
        wb::SheetView& win = activeWindow(ws);
        win.displayGridlines = true;
        win.view = wb::xl::NormalView;
    }
    {
        AlertsOff quiet(app);
        ws.Cells().Delete();
        ws.columnInfo().clear(); // widths and column formats go with the grid
        ws.touch();
    }

    // the edit-form format of every row, in one pass over the sheet
    const double size = RowFontSize(sFontName);
    wb::Range all = ws.Cells();
    all.changeStyle([&](wb::Style& s) {
        for (wb::Border& b : s.borders)
            b = wb::Border();
        s.numberFormat = QStringLiteral("General");
        s.alignment.horizontal = wb::xl::Center;
        s.alignment.vertical = wb::xl::Bottom;
        s.alignment.orientation = 0;
        s.alignment.wrapText = false;
        s.font.name = sFontName;
        s.font.size = size;
        s.font.italic = mFontItalic;
        s.font.bold = false;
        s.font.setColor(0);
        s.font.underline = wb::xl::None;
    });
    all.UnMerge();
    all.setRowHeight(kEditRowHeight);

    wb::Range head = ws.Rows(1);
    head.setRowHeight(kEditHeadRowHeight);
    head.Font().setSize(size);

    activeWindow(ws).displayZeros = false;
    ws.Activate();
    ws.Cells(1, 1).Select();
}

void clsGorvix::Blank_SPA(Sheet& oWorksheet, const QString& sFontName, bool bFontItalic)
{
    DocumentBlank(oWorksheet, 1, sFontName, bFontItalic, 10);
}
void clsGorvix::Blank_SPB(Sheet& oWorksheet, const QString& sFontName, bool bFontItalic,
                          int nVarCount)
{
    DocumentBlank(oWorksheet, 3, sFontName, bFontItalic, nVarCount);
}
void clsGorvix::Blank_VSA(Sheet& oWorksheet, const QString& sFontName, bool bFontItalic)
{
    DocumentBlank(oWorksheet, 5, sFontName, bFontItalic, 10);
}
void clsGorvix::Blank_VDEA(Sheet& oWorksheet, const QString& sFontName, bool bFontItalic)
{
    DocumentBlank(oWorksheet, 14, sFontName, bFontItalic, 10);
}
void clsGorvix::Blank_VPA(Sheet& oWorksheet, const QString& sFontName, bool bFontItalic)
{
    DocumentBlank(oWorksheet, 10, sFontName, bFontItalic, 10);
}
void clsGorvix::Blank_VI(Sheet& oWorksheet, const QString& sFontName, bool bFontItalic)
{
    DocumentBlank(oWorksheet, 12, sFontName, bFontItalic, 10);
}
void clsGorvix::Blank_PE(Sheet& oWorksheet, bool bZona, const QString& sFontName, bool bFontItalic)
{
    DocumentBlank(oWorksheet, bZona ? 7 : 8, sFontName, bFontItalic, 10);
}
void clsGorvix::Blank_TB(Sheet& oWorksheet, const QString& sFontName, bool bFontItalic)
{
    DocumentBlank(oWorksheet, 18, sFontName, bFontItalic, 10);
}
void clsGorvix::Blank_VN(Sheet& oWorksheet, const QString& sFontName, bool bFontItalic)
{
    DocumentBlank(oWorksheet, 16, sFontName, bFontItalic, 10);
}
void clsGorvix::Blank_VF(Sheet& oWorksheet, const QString& sFontName, bool bFontItalic)
{
    DocumentBlank(oWorksheet, 22, sFontName, bFontItalic, 10);
}
void clsGorvix::Blank_VE(Sheet& oWorksheet, const QString& sFontName, bool bFontItalic)
{
    DocumentBlank(oWorksheet, 20, sFontName, bFontItalic, 10);
}
void clsGorvix::Blank_UD(Sheet& oWorksheet, const QString& sFontName, bool bFontItalic)
{
    DocumentBlank(oWorksheet, 24, sFontName, bFontItalic, 10);
}

void clsGorvix::DocumentBlank(Sheet& oWorksheet, int sod, const QString& sFontName,
                              bool bFontItalic, int nVarCount)
{
    mWorksheet = oWorksheet;
    wb::Worksheet& ws = need(mWorksheet);
    ws.Activate();
    wb::Application* app = appOf(ws);
    // a failure on the way leaves the screen as the caller had it
    ScreenUpdatingOnFailure restore(app);
    {
        wb::SheetView& win = activeWindow(ws);
        win.view = wb::xl::NormalView;
        win.freezePanes = false;
    }
    if (app) app->ScreenUpdating = false;

    Sheet current; // empty: the sheet is current already
    Blank(sFontName, bFontItalic, current);

    int headRows = 0;
    if (sod == 5 || sod == 10 || sod == 12 || sod == 14)
        ws.Cells().Font().setSize(FontSizeByFontName<double>(sFontName, 12, 12, 10));
    switch (sod) {
    case 1:
        ColumnsWidthAndHead_SPA(sFontName, false);
        headRows = 1;
        break;
    case 3:
        ColumnsWidthAndHead_SPB(sFontName, false, nVarCount);
        headRows = 6;
        break;
    case 5:
        ColumnsWidthAndHead_VSA_VDEA(sFontName, false, true);
        headRows = 2;
        break;
    case 14:
        ColumnsWidthAndHead_VSA_VDEA(sFontName, false, false);
        headRows = 2;
        break;
    case 7:
        ColumnsWidthAndHead_PE_Zona(sFontName, false);
        headRows = 1;
        break;
    case 8:
        ColumnsWidthAndHead_PE_NoZona(sFontName, false);
        headRows = 1;
        break;
    case 10:
        ColumnsWidthAndHead_VPA(sFontName, false);
        headRows = 2;
        break;
    case 12:
        ColumnsWidthAndHead_VI(sFontName, false);
        headRows = 2;
        break;
    case 16:
        ColumnsWidthAndHead_VN(sFontName, false);
        headRows = 1;
        break;
    case 18:
        ColumnsWidthAndHead_TB(sFontName, false);
        headRows = 1;
        break;
    case 20:
        ColumnsWidthAndHead_VE(sFontName, false);
        headRows = 1;
        break;
    case 22:
        ColumnsWidthAndHead_VF(sFontName, false);
        headRows = 1;
        break;
    case 24:
        ColumnsWidthAndHead_UD(sFontName, false);
        headRows = 1;
        break;
    default:
        break; // no layout, no frozen rows
    }
    SplitRowAndFreezPanes(mWorksheet, 100, headRows);
}

void clsGorvix::SplitRowAndFreezPanes(Sheet oWorksheet, int nZoom, int rSplit)
{
    wb::Worksheet& ws = need(oWorksheet);
    wb::Application* app = appOf(ws);
    ScreenUpdatingOnFailure restore(app);
    wb::SheetView& win = activeWindow(ws);
    win.scrollColumn = 1;
    win.scrollRow = 1;
    win.zoom = nZoom;
    win.freezePanes = false;
    win.splitColumn = 0;
    win.splitRow = rSplit;
    win.freezePanes = rSplit > 0;
    if (app) app->ScreenUpdating = true;
    ws.Cells(1, 1).Select();
}
