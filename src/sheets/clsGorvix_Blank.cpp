// Blank document sheets: the emptied sheet with the edit-form format of every row, the column
// layout of its kind and the frozen header.

#include "sheets/GorvixLayoutSupport.h"
#include "sheets/clsGorvix.h"

using namespace gorvix_layout;

namespace {

// The heading row of an edit form.
constexpr double kEditHeadRowHeight = 43;

} // namespace

// Resets one sheet to the plain edit form in two steps: the old grid and column settings go first,
// then a uniform style and row height are laid over all cells. Column widths are not set here;
// DocumentBlank adds them afterwards through ColumnsWidthAndHeadOf.
void clsGorvix::Blank(const QString& sFontName, bool bFontItalic, Sheet& oWsheet)
{
    mFontItalic = bFontItalic;
    // An empty handle keeps the sheet already held in mWorksheet; DocumentBlank relies on this,
    // while a filled handle replaces the member.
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
        // The guard covers the deletion alone; its block closes before the formatting starts.
        AlertsOff quiet(app);
        ws.Cells().Delete();
        ws.columnInfo().clear(); // widths and column formats go with the grid
        ws.touch();
    }

    // the edit-form format of every row, in one pass over the sheet
    const double size = RowFontSize(sFontName);
    wb::Range all = ws.Cells();
    // Borders, number format, alignment and font are all overwritten here, so formatting that must
    // differ has to be applied after this pass.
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
    // Must follow the height set for all rows, which would otherwise replace the 43 of row 1.
    head.setRowHeight(kEditHeadRowHeight);
    head.Font().setSize(size);

    activeWindow(ws).displayZeros = false;
    ws.Activate();
    ws.Cells(1, 1).Select();
}

// The final 10 is the variable count that DocumentBlank requires; ColumnsWidthAndHeadOf reads it
// for SpbEdit only, so it has no effect here or in the other wrappers that pass it.
void clsGorvix::Blank_SPA(Sheet& oWorksheet, const QString& sFontName, bool bFontItalic)
{
    DocumentBlank(oWorksheet, DocumentState::SpaEdit, sFontName, bFontItalic, 10);
}
// The one wrapper that takes the count from its caller, because this layout depends on it.
void clsGorvix::Blank_SPB(Sheet& oWorksheet, const QString& sFontName, bool bFontItalic,
                          int nVarCount)
{
    DocumentBlank(oWorksheet, DocumentState::SpbEdit, sFontName, bFontItalic, nVarCount);
}
void clsGorvix::Blank_VSA(Sheet& oWorksheet, const QString& sFontName, bool bFontItalic)
{
    DocumentBlank(oWorksheet, DocumentState::VsaEdit, sFontName, bFontItalic, 10);
}
void clsGorvix::Blank_VDEA(Sheet& oWorksheet, const QString& sFontName, bool bFontItalic)
{
    DocumentBlank(oWorksheet, DocumentState::VdeaEdit, sFontName, bFontItalic, 10);
}
void clsGorvix::Blank_VPA(Sheet& oWorksheet, const QString& sFontName, bool bFontItalic)
{
    DocumentBlank(oWorksheet, DocumentState::VpaEdit, sFontName, bFontItalic, 10);
}
void clsGorvix::Blank_VI(Sheet& oWorksheet, const QString& sFontName, bool bFontItalic)
{
    DocumentBlank(oWorksheet, DocumentState::ViEdit, sFontName, bFontItalic, 10);
}
void clsGorvix::Blank_PE(Sheet& oWorksheet, bool bZona, const QString& sFontName, bool bFontItalic)
{
    DocumentBlank(oWorksheet, bZona ? DocumentState::PeZonesEdit : DocumentState::PeEdit, sFontName,
                  bFontItalic, 10);
}
void clsGorvix::Blank_TB(Sheet& oWorksheet, const QString& sFontName, bool bFontItalic)
{
    DocumentBlank(oWorksheet, DocumentState::TbEdit, sFontName, bFontItalic, 10);
}
void clsGorvix::Blank_VN(Sheet& oWorksheet, const QString& sFontName, bool bFontItalic)
{
    DocumentBlank(oWorksheet, DocumentState::VnEdit, sFontName, bFontItalic, 10);
}
void clsGorvix::Blank_VF(Sheet& oWorksheet, const QString& sFontName, bool bFontItalic)
{
    DocumentBlank(oWorksheet, DocumentState::VfEdit, sFontName, bFontItalic, 10);
}
void clsGorvix::Blank_VE(Sheet& oWorksheet, const QString& sFontName, bool bFontItalic)
{
    DocumentBlank(oWorksheet, DocumentState::VeEdit, sFontName, bFontItalic, 10);
}
void clsGorvix::Blank_UD(Sheet& oWorksheet, const QString& sFontName, bool bFontItalic)
{
    DocumentBlank(oWorksheet, DocumentState::UdEdit, sFontName, bFontItalic, 10);
}

// Shared path of the Blank_ wrappers: empty and format the sheet, lay out the columns of the given
// kind, then freeze the header rows. For SpbEdit the layout returns 6, so rows 1 to 6 stay frozen;
// for PeEdit it returns 1.
void clsGorvix::DocumentBlank(Sheet& oWorksheet, DocumentState sod, const QString& sFontName,
                              bool bFontItalic, int nVarCount)
{
    // Has to be set before Blank runs, since that call receives an empty handle and works on this
    // member.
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
    // Stays off during the rebuild; SplitRowAndFreezPanes turns it on again as the last stage.
    if (app) app->ScreenUpdating = false;

    Sheet current; // empty: the sheet is current already
    Blank(sFontName, bFontItalic, current);

    // Comes after Blank, which gives all cells the RowFontSize value, and before the column
    // layout, so that sizes set there are not overwritten.
    if (IsA3ListEdit(sod))
        ws.Cells().Font().setSize(FontSizeByFontName<double>(sFontName, 12, 12, 10));
    const int headRows = ColumnsWidthAndHeadOf(sod, sFontName, false, nVarCount);
    SplitRowAndFreezPanes(mWorksheet, 100, headRows);
}

// Applies the column layout of the state and returns how many top rows form its header, which
// DocumentBlank passes on as the split row. A new layout must return its own header height here.
int clsGorvix::ColumnsWidthAndHeadOf(DocumentState state, const QString& sFontName, bool bEdit,
                                     int nVarCount)
{
    switch (state) {
    case DocumentState::SpaEdit:
        ColumnsWidthAndHead_SPA(sFontName, bEdit);
        return 1;
    case DocumentState::SpbEdit:
        ColumnsWidthAndHead_SPB(sFontName, bEdit, nVarCount);
        return 6;
    case DocumentState::VsaEdit:
    case DocumentState::VdeaEdit:
        // Both kinds share one layout method; the last argument is true for VsaEdit and false for
        // VdeaEdit.
        ColumnsWidthAndHead_VSA_VDEA(sFontName, bEdit, state == DocumentState::VsaEdit);
        return 2;
    case DocumentState::PeZonesEdit:
        ColumnsWidthAndHead_PE_Zona(sFontName, bEdit);
        return 1;
    case DocumentState::PeEdit:
        ColumnsWidthAndHead_PE_NoZona(sFontName, bEdit);
        return 1;
    case DocumentState::VpaEdit:
        ColumnsWidthAndHead_VPA(sFontName, bEdit);
        return 2;
    case DocumentState::ViEdit:
        ColumnsWidthAndHead_VI(sFontName, bEdit);
        return 2;
    case DocumentState::VnEdit:
        ColumnsWidthAndHead_VN(sFontName, bEdit);
        return 1;
    case DocumentState::TbEdit:
        ColumnsWidthAndHead_TB(sFontName, bEdit);
        return 1;
    case DocumentState::VeEdit:
        ColumnsWidthAndHead_VE(sFontName, bEdit);
        return 1;
    case DocumentState::VfEdit:
        ColumnsWidthAndHead_VF(sFontName, bEdit);
        return 1;
    case DocumentState::UdEdit:
        ColumnsWidthAndHead_UD(sFontName, bEdit);
        return 1;
    default:
        return 0; // no layout, no frozen rows
    }
}

void clsGorvix::SplitRowAndFreezPanes(Sheet oWorksheet, int nZoom, int rSplit)
{
    wb::Worksheet& ws = need(oWorksheet);
    wb::Application* app = appOf(ws);
    ScreenUpdatingOnFailure restore(app);
    wb::SheetView& win = activeWindow(ws);
    // Scrolling to the first cell comes before the split, so that the frozen part begins at row 1.
    win.scrollColumn = 1;
    win.scrollRow = 1;
    win.zoom = nZoom;
    // Freezing is released while the split changes and set again once the new split is in place.
    win.freezePanes = false;
    win.splitColumn = 0;
    win.splitRow = rSplit;
    // With rSplit 0, as returned for a state without a layout, nothing is frozen.
    win.freezePanes = rSplit > 0;
    if (app) app->ScreenUpdating = true;
    ws.Cells(1, 1).Select();
}
