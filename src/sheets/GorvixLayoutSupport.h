#pragma once

// Shared by the blank-sheet, layout and sheet-management sources of clsGorvix: the message
// title of the object's own boxes, the failure report and the guards that put the spreadsheet
// application's flags back on every path.

#include "core/Failure.h"
#include "core/Messages.h"
#include "core/SpecFormColumns.h"
#include "platform/runtime/Error.h"
#include "platform/runtime/EventPacing.h"
#include "platform/runtime/MessageService.h"
#include "platform/workbook/Workbook.h"
#include "sheets/PageRows.h"

#include <QString>
#include <QStringList>
#include <algorithm>
#include <array>
#include <exception>
#include <initializer_list>
#include <vector>

namespace gorvix_layout {

// Edit-form content rows are this high (points); rollback tells page rows from content rows by it.
inline constexpr double kEditRowHeight = 26;

// A size of lettering for each document font, as FontSizeByFontName chooses one: for
// "ISOCPEUR", for "Arial", for any other font.
struct LetteringSize {
    double iso, arial, other;
    double of(const QString& font) const
    {
        if (font == QLatin1String("ISOCPEUR")) return iso;
        if (font == QLatin1String("Arial")) return arial;
        return other;
    }
};
// The lettering of the frames' rows and columns 5 mm across (the title blocks' rows, the
// binding strip's captions): the drawing font at 10 points, its capitals 2.6 mm high, the
// standard's lettering of 2.5, as Arial's at 10. At 11 points the drawing font's wide letters
// filled the title block's graphs to their lines («Изм.» its 7 mm, «Дата» its 10 mm).
inline constexpr LetteringSize kFrameRowLettering{10, 10, 10};
// The role captions of the signature rows («Разраб.», «Н. контр.»), a level in within their
// 17 mm: Arial at 9, so that «Н. контр.» stands whole before the surname's line.
inline constexpr LetteringSize kRoleLettering{10, 9, 9};
// The document's kind in the title block's last row, under its name: Arial at 10, as the row's
// other texts; at 11 its letters met the frame's lower line.
inline constexpr LetteringSize kKindLettering{12, 10, 10};
// The format of a specification's row («А4») in its 6-mm column, and the turned caption
// «Зона» over its 6 mm: at 13 points (the format) and 14 (the drawing font's caption) their
// letters met the column's lines.
inline constexpr LetteringSize kFormatLettering{12, 11, 10};
inline constexpr LetteringSize kZoneCaptionLettering{12, 11, 10};
// The footer line in the 4.6 mm under the frame ("Копировал:", "Формат А4"): the drawing font
// at 9 points, clear of the frame's lower line.
inline constexpr LetteringSize kFooterLettering{9, 10, 10};
// A date turned with the turned change sheet in its 10 mm («14.11.26»): Arial at 6.5 points,
// whole in it; the printing application does not shrink a turned text to its cell, and at 7
// the date's figures met both its ends.
inline constexpr LetteringSize kTurnedDateLettering{8, 6.5, 10};
// The literas of the executions turned in their rows of 5 mm («О1»): 10 points in every
// font; Arial's 12 stood the litera's figure 0.06 mm from the row's line, which the printing
// application takes for fitting and does not shrink.
inline constexpr LetteringSize kExecutionLiteraLettering{10, 10, 10};
// The customer's index over the designation, right-aligned in its 8 mm: the drawing font at 18
// points as Arial; at 20 its capitals met the row's upper line.
inline constexpr LetteringSize kCustomerLettering{18, 18, 10};

// A text set against the left or right line of its cell stands a level in (three blanks of
// the standard font, 2.9 mm): LibreOffice sets it a point from the cell's edge, under half of
// a main line, so that letters without a side bearing (Д, Л, А, Т, У) met the line.
inline constexpr int kTextIndent = 1;
// Gives the block's left- and right-aligned texts that indent, its turned texts left alone.
inline void indentAlignedTexts(const wb::Range& block)
{
    block.changeStyle([](wb::Style& s) {
        const int h = s.alignment.horizontal;
        if ((h == wb::xl::Left || h == wb::xl::Right) && s.alignment.orientation == 0)
            s.alignment.indent = kTextIndent;
    });
}

// The last table row of a page stands over the main line of the title block (or of the frame),
// which takes half its width of the row: its texts stand in the middle of the row, where at
// its foot their descenders met the line. The rollback sets them at the foot again.
inline void setLastRowTexts(const wb::Range& row, bool formed)
{
    const int from = formed ? wb::xl::Bottom : wb::xl::Center;
    const int to = formed ? wb::xl::Center : wb::xl::Bottom;
    row.changeStyle([&](wb::Style& s) {
        if (s.alignment.vertical == from) s.alignment.vertical = to;
    });
}

// The left- and right-aligned texts of the formed pages' table rows stand a level in, those of
// each page's last row in the middle of it: the last step of forming the pages.
inline void finishTableTexts(wb::Worksheet& ws)
{
    const wb::Range used = ws.UsedRange();
    const int columns = used.Column() + used.ColumnsCount() - 1;
    for (int r = 1, last = ws.lastUsedRow(); r <= last; ++r) {
        if (!isFormedTableRowHeight(ws.rowHeight(r))) continue;
        const wb::Range row(ws.shared_from_this(), wb::Area{r, 1, r, columns});
        indentAlignedTexts(row);
        if (!isFormedTableRowHeight(ws.rowHeight(r + 1))) setLastRowTexts(row, true);
    }
}

// The footer line's row under the frame, its texts placed: the footer's lettering, and
// «Копировал:» and «Формат А4» a level in from the ends of their cells, where the drawing
// font's «Формат А4» ran to the frame's right edge.
inline void setFooterLine(const wb::Range& row, const QString& font)
{
    row.Font().setSize(kFooterLettering.of(font));
    indentAlignedTexts(row);
}

// A turned value set at the upper end of its graph (the binding strip's dates under «Подп. и
// дата»): a blank as wide as ")" after its text, the spreadsheet's way to keep a text off the
// end of its cell, where the drawing font's figures, without side bearings, met the line. An
// indent cannot serve: the printing application shortens a turned text's room by it.
inline void setTopWithClearance(wb::Range value)
{
    value.setVerticalAlignment(wb::xl::Top);
    value.setNumberFormat(QStringLiteral("General;-General;;@_)"));
}

// The five signature rows of a first page's title block: the role caption (or, where it is
// nullptr, the attribute that holds the caption), then the attributes of the surname and date.
struct SignatureRow {
    int row;
    const char16_t* role;
    const char* roleMember;
    const char* surname;
    const char* date;
};
inline constexpr std::array<SignatureRow, 5> kSignatureRows{{
    {32, u"Разраб.", nullptr, "aDesiRef", "aDesdRef"},
    {33, u"Пров.", nullptr, "aChecRef", "aChedRef"},
    {34, nullptr, "aAddbRef", "aAddfRef", "aAdddRef"},
    {35, u"Н. контр.", nullptr, "aNconRef", "aNcodRef"},
    {36, u"Утв.", nullptr, "aApprRef", "aAppdRef"},
}};

inline const QString& dllTitle()
{
    static const QString t = QStringLiteral("Gorvix.dll");
    return t;
}

// How a member that catches its own failures reports them: "<operation>: <description>" with
// the exclamation icon under the object's title.
inline velto::FailureReport dllFailure(const char* operation)
{
    return velto::FailureReport::titled(QLatin1String(operation), dllTitle());
}

inline wb::Worksheet& need(const std::shared_ptr<wb::Worksheet>& ws)
{
    if (!ws) throw rt::Error(QStringLiteral("Лист не задан"), 91);
    return *ws;
}

inline wb::Application* appOf(const wb::Worksheet& ws)
{
    return ws.Parent() ? ws.Parent()->application() : nullptr;
}

// The application's active window: the view of the active sheet of the active workbook, or of
// the given sheet when the application has none.
inline wb::SheetView& activeWindow(wb::Worksheet& ws)
{
    if (wb::Application* app = appOf(ws))
        if (wb::Workbook* book = app->ActiveWorkbook())
            if (wb::Worksheet* active = book->ActiveSheet()) return active->view();
    return ws.view();
}

// Switches the alerts off for its lifetime when they were on, and back on at its end.
class AlertsOff {
public:
    explicit AlertsOff(wb::Application* app) : m_app(app), m_was(app && app->DisplayAlerts)
    {
        if (m_was) m_app->DisplayAlerts = false;
    }
    ~AlertsOff()
    {
        if (m_was) m_app->DisplayAlerts = true;
    }
    AlertsOff(const AlertsOff&) = delete;
    AlertsOff& operator=(const AlertsOff&) = delete;

private:
    wb::Application* m_app;
    bool m_was;
};

// Puts the screen-updating flag back as it was when the scope is left by a failure; a normal
// end leaves it as the code set it.
class ScreenUpdatingOnFailure {
public:
    explicit ScreenUpdatingOnFailure(wb::Application* app)
        : m_app(app), m_was(app ? app->ScreenUpdating : true),
          m_exceptions(std::uncaught_exceptions())
    {
    }
    ~ScreenUpdatingOnFailure()
    {
        if (m_app && std::uncaught_exceptions() > m_exceptions) m_app->ScreenUpdating = m_was;
    }
    ScreenUpdatingOnFailure(const ScreenUpdatingOnFailure&) = delete;
    ScreenUpdatingOnFailure& operator=(const ScreenUpdatingOnFailure&) = delete;

private:
    wb::Application* m_app;
    bool m_was;
    int m_exceptions;
};

// A run of worksheet columns read once from its letters ("E:F"; "C" alone one column), so that
// the run of each row is taken without writing an address text and reading it back.
struct ColumnRun {
    int first = 0, last = 0;
    bool span = false; // written as two columns with a colon between them
};

inline ColumnRun columnRun(const QString& letters)
{
    const int colon = letters.indexOf(u':');
    const wb::Area a = wb::parseAddress(colon < 0 ? letters + u':' + letters : letters);
    return {a.c1, a.c2, colon >= 0};
}

inline std::vector<ColumnRun> columnRuns(std::initializer_list<const char*> letters)
{
    std::vector<ColumnRun> runs;
    for (const char* l : letters)
        runs.push_back(columnRun(QString::fromLatin1(l)));
    return runs;
}

// The runs of page-grid columns that printed a column of a specification form on pages formed
// before the grid was laid from the millimetres (workbooks formed then still hold them), one a
// table column, and those of all its columns, column after column.
inline std::vector<ColumnRun> earlierRuns(const velto::SpecFormColumn& column)
{
    std::vector<ColumnRun> runs;
    for (const QString& run : column.earlierRuns.toString().split(u' ', Qt::SkipEmptyParts))
        runs.push_back(columnRun(run));
    return runs;
}
inline std::vector<ColumnRun> earlierRuns(const velto::SpecFormColumns& form)
{
    std::vector<ColumnRun> runs;
    for (const velto::SpecFormColumn& column : form)
        for (const ColumnRun& run : earlierRuns(column))
            runs.push_back(run);
    return runs;
}

// The runs of page-grid columns that print a column of a specification form, one a table
// column, and those of all its columns, column after column (PageForms.cpp: form A on the A4
// page grid, form B on the turned page's).
std::vector<ColumnRun> printedRuns(const velto::SpecFormColumn& column);
std::vector<ColumnRun> printedRuns(const velto::SpecFormColumns& form);
// The runs that printed a column of form B on the turned page's grid as it was laid while its
// change sheet's register had no rows (PageForms.cpp), where workbooks formed then hold it.
std::vector<ColumnRun> unruledRegisterRuns(const velto::SpecFormColumn& column);

// The edit columns widened into their runs of the page grid, from the left: the columns after
// the first of every run of more than one column are inserted, each insertion moving the later
// columns on at once.
inline void insertRunColumns(wb::Worksheet& ws, const std::vector<ColumnRun>& runs)
{
    for (const ColumnRun& run : runs)
        if (run.last > run.first) ws.Columns(run.first + 1, run.last).Insert();
}

// The page grid of the formed variant-B pages, columns A to AE at their widths
// (clsGorvix_FrameHelpers.cpp).
void gridWidthsSPB(wb::Worksheet& ws);

// The lettering of a quantity («1», «0,20», «1000», «X») in its table column of the given
// millimetres, in the font: the table rows' size where the text stands clear of the column's
// lines at it, else the standard's next smaller lettering (2.5 mm: 10 points), else the largest
// half point at which it does (clsGorvix_FrameHelpers.cpp).
double quantityLettering(const QString& text, const QString& font, bool italic, double columnMm);
// Every quantity in the first cell of the runs, in the table rows of the formed pages, set in
// its lettering for a column of the given millimetres.
void fitQuantityLettering(wb::Worksheet& ws, const std::vector<ColumnRun>& runs, double columnMm);

// The cells of the run in rows r1 to r2 of the worksheet.
inline wb::Range runCells(wb::Worksheet& ws, const ColumnRun& run, int r1, int r2)
{
    return wb::Range(ws.shared_from_this(), wb::Area{r1, run.first, r2, run.last});
}

// Continuous lines of one weight on every edge of every cell of a range.
inline void allLines(const wb::Range& r, int weight)
{
    r.Borders().setLineStyle(wb::xl::Continuous);
    r.Borders().setWeight(weight);
}

// The first row below the given one in which a cell shows text; 0 when none does.
inline int nextTextRow(const wb::Worksheet& ws, int row)
{
    int found = 0;
    ws.cells().forEachIn(row + 1, 1, wb::MaxRows, wb::MaxCols,
                         [&](int r, int c, const wb::Cell& cell) {
                             if (cell.hasContent() && !ws.textAt(r, c).isEmpty()) found = r;
                             return found == 0;
                         });
    return found;
}

// A run of more empty rows than this under a page is no gap inside the table but an entry
// typed far below it.
inline constexpr int kLongGapRows = 1000;

// Whether a cell of a row below the given one shows text: the forming pages on while it does,
// also over a gap of empty rows inside the table. A run of more than kLongGapRows rows that
// hold nothing at all, between the anchor and the next text, is taken out down to the `window`
// rows the page loop looks at, so that the text follows within a page or two: one text typed
// a million rows down costs a few pages, not one for every page of empty rows on the way.
inline bool textBelow(wb::Worksheet& ws, int row, int window)
{
    const int next = nextTextRow(ws, row);
    if (next == 0) return false;
    if (next - row - 1 > kLongGapRows) {
        bool held = false;
        ws.cells().forEachIn(row + 1, 1, next - 1, wb::MaxCols,
                             [&](int, int, const wb::Cell& cell) {
                                 held = cell.hasContent();
                                 return !held;
                             });
        if (!held) ws.Rows(row + 1, next - window).Delete();
    }
    return true;
}

// A forming that the user stopped: it ends like a failed one, the sheet put back as it was.
struct FormingStopped {};

// The pacer of the forming's event passes (clsGorvix_Forming.cpp): its stop flag is the
// program's, read when the context is there.
rt::EventPacer& formingPacer();

// Services the event queue at once, whether or not a paced pass is due, so that a Stop clicked
// meanwhile is seen here; the stop ends the forming.
inline void formingStopPoint()
{
    rt::EventPacer& pacer = formingPacer();
    pacer.restart();
    if (pacer.stopRequested()) throw FormingStopped{};
}

// One step of the print setup: a setting the sheet refuses is left undone and the next one is
// still made.
template <class Body> void tryStep(Body&& body)
{
    try {
        body();
    } catch (const std::exception&) {
        // the next setting is still made
    }
    formingPacer().pass();
}

// Where a formed document's frame stands on its paper, in millimetres from the paper's left
// and top edges; the columns left of the frame's first column (the margin stamp) and the rows
// that every page prints above its frame stand in those margins.
struct FramePlace {
    int firstColumn = 3;
    int rowsAbove = 0;
    double leftMm = 20, topMm = 5;
};

// The print setup every formed document shares: its print area, the margins that put its frame
// where FramePlace says at its true size (zoom 100, not centred: centring would put the middle
// of the block, stamp and footer line included, at the paper's middle), the orientation and
// paper given, quality 600; the window in page-break preview without gridlines.
inline void formedPageSetup(wb::Worksheet& ws, const QString& printArea, int orientation,
                            int paperSize, const FramePlace& place)
{
    constexpr double kPointsPerMm = 72.0 / 25.4;
    const wb::Font& standard = ws.Parent()->styles().at(0).font;
    double left = place.leftMm * kPointsPerMm, top = place.topMm * kPointsPerMm;
    for (int c = 1; c < place.firstColumn; ++c)
        left -= wb::printedColumnWidthPoints(ws.columnWidth(c), standard);
    for (int r = 1; r <= place.rowsAbove; ++r)
        top -= ws.rowHeight(r);
    wb::PageSetup& setup = ws.pageSetup();
    tryStep([&] { setup.printArea = printArea; });
    tryStep([&] { setup.leftMargin = std::max(0.0, left); });
    tryStep([&] { setup.rightMargin = 0; });
    tryStep([&] { setup.topMargin = std::max(0.0, top); });
    tryStep([&] { setup.bottomMargin = 0; });
    tryStep([&] { setup.centerHorizontally = false; });
    tryStep([&] { setup.centerVertically = false; });
    tryStep([&] { setup.orientation = orientation; });
    tryStep([&] { setup.paperSize = paperSize; });
    tryStep([&] { setup.printQuality = 600; });
    tryStep([&] { setup.zoom = 100; });
    tryStep([&] {
        wb::SheetView& w = activeWindow(ws);
        w.displayGridlines = false;
        w.view = wb::xl::PageBreakPreview;
    });
}

} // namespace gorvix_layout
