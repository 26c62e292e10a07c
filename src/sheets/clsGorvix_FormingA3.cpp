// The forming of the four A3 lists (specifications, purchased items, permits, documents in
// electronic form): margin columns and the grid columns of each kind, the first page with its
// title block, then one following page after another with the selection as the anchor, the
// change-registration sheet, the title page, the sheet numbers and, for printing, the page
// setup and the page breaks.

#include "sheets/A3ListLayout.h"
#include "sheets/GorvixLayoutSupport.h"
#include "sheets/PageBlock.h"
#include "sheets/PagedForming.h"
#include "sheets/clsGorvix.h"

#include "attributes/clsAttDoc.h"

#include <vector>

using namespace gorvix_layout;
using gorvix_page::at;
namespace xl = wb::xl;

namespace {

// A merge that keeps the first value of the block in reading order, moved into its first
// cell: the VI note stands one column into its run.
void mergeKeepingValue(wb::Range block)
{
    wb::Worksheet& ws = *block.Parent();
    const wb::Area& a = block.area();
    // the first cell that holds anything, in reading order
    int fr = 0, fc = 0;
    ws.cells().forEachIn(a.r1, a.c1, a.r2, a.c2, [&](int r, int c, const wb::Cell& cell) {
        if (!cell.hasContent()) return true;
        fr = r, fc = c;
        return false;
    });
    if (fr != 0 && (fr != a.r1 || fc != a.c1)) {
        const wb::Range from = ws.Cells(fr, fc);
        wb::Range to = ws.Cells(a.r1, a.c1);
        if (from.HasFormula())
            to.setFormulaR1C1(from.FormulaR1C1());
        else
            to.setConstant(from.Value());
    }
    block.Merge();
}

// Column runs like "D:N" merged in one worksheet row.
void mergeRunsKeepingValues(wb::Worksheet& ws, const std::vector<ColumnRun>& runs, int row)
{
    for (const ColumnRun& run : runs)
        mergeKeepingValue(runCells(ws, run, row, row));
}

// Switches the application's screen updating on when the forming is left, however it ends.
class ScreenUpdatingOnAtEnd {
public:
    explicit ScreenUpdatingOnAtEnd(wb::Application* app) : m_app(app) {}
    ~ScreenUpdatingOnAtEnd()
    {
        if (m_app) m_app->ScreenUpdating = true;
    }
    ScreenUpdatingOnAtEnd(const ScreenUpdatingOnAtEnd&) = delete;
    ScreenUpdatingOnAtEnd& operator=(const ScreenUpdatingOnAtEnd&) = delete;

private:
    wb::Application* m_app;
};

} // namespace

void clsGorvix::FormingA3(clsAttDoc* oAD, Sheet& oWorksheet, DocumentState sod,
                          const FormingSettings& settings, long& nPagesCount)
{
    const A3ListLayout* layout = A3ListLayoutOf(sod);
    if (!layout) throw rt::Error(QStringLiteral("Документ не оформляется на листах А3"), 5);
    if (!oAD) throw rt::Error(QStringLiteral("Атрибуты документа не заданы"), 91);
    // the title page is the document's first sheet: the list sheets are numbered after it
    const bool title = TitlePageFirst(oAD);
    wb::Worksheet& ws = need(oWorksheet);
    wb::Application* app = appOf(ws);
    ScreenUpdatingOnAtEnd screen(app);

    const int intWeight = BorderWeightByCode(settings.linesIntWeight);
    const int extWeight = BorderWeightByCode(settings.linesExtWeight);
    FormingYield();

    mWorksheet = oWorksheet;
    AttribsRefFromSPIS(*oAD, Sheet());
    ScreenRefresh();
    FormingYield();

    if (sod == DocumentState::VpaEdit) {
        VP_Summing();
        SheetRefsUpdate(settings.firstPageNumber + (title ? 1 : 0));
        FormingYield();
    }

    ws.Activate();
    wb::SheetView& win = activeWindow(ws);
    win.freezePanes = false;
    win.splitColumn = 0;
    win.splitRow = 0;
    win.displayZeros = false;
    FormingYield();

    // the margin columns of the left stamp
    ws.range(QStringLiteral("A:B")).Insert();
    wb::Range margin = ws.range(QStringLiteral("A:B"));
    margin.setNumberFormat(QStringLiteral("General"));
    margin.Font().setBold(false);
    margin.Font().setColor(settings.accountFields ? 0 : 16777215);
    margin.Font().setName(settings.font);
    margin.Font().setSize(FontSizeByFontName(settings.font, 11, 10, 10));
    margin.Font().setUnderline(xl::None);
    margin.setOrientation(90);
    margin.setHorizontalAlignment(xl::Center);
    margin.setVerticalAlignment(xl::Center);
    FormingYield();

    for (const QString& cols : layout->inserts)
        ws.range(cols).Insert();
    FormingYield();
    GridWidthsA4();
    GridWidthsA3();
    FormingYield();
    PageA3First(oAD, settings.accountFields, settings.font, settings.logoFile);
    FormingYield();

    // a content row: its number in C (from 1 on every page) and its runs merged
    std::vector<ColumnRun> rowRuns;
    for (const QString& run : layout->rowRuns)
        rowRuns.push_back(columnRun(run));
    auto contentRow = [&](int row, int number) {
        if (layout->numbered) {
            wb::Range c = ws.Cells(row, 3);
            c.setValue(QString::number(number));
            if (layout->numberAtBottom) c.setVerticalAlignment(xl::Bottom);
        }
        mergeRunsKeepingValues(ws, rowRuns, row);
        FormingYield();
    };
    for (const QString& m : layout->headerMerges)
        mergeKeepingValue(ws.range(m));
    for (int r = 3; r <= 25; ++r)
        contentRow(r, r - 2);
    ws.Rows(3, 25).setRowHeight(kTableRowA3First);

    // the lines of the first page
    if (settings.accountFields) {
        allLines(ws.range(QStringLiteral("A1:B13")), extWeight);
        allLines(ws.range(QStringLiteral("A16:B36")), extWeight);
    }
    allLines(ws.range(QStringLiteral("C1:AT36")), extWeight);
    ws.range(QStringLiteral("AB26:AG28")).Borders(xl::EdgeLeft).setLineStyle(xl::None);
    if (!settings.customFields) {
        ws.range(QStringLiteral("AB26:AT28")).Borders(xl::InsideHorizontal).setLineStyle(xl::None);
        ws.range(QStringLiteral("AB26:AT28")).Borders(xl::InsideVertical).setLineStyle(xl::None);
    }
    ws.range(QStringLiteral("AH26:AT28")).Font().setColor(settings.customFields ? 0 : 16777215);
    ws.range(QStringLiteral("AH36:AM36")).Borders(xl::EdgeTop).setLineStyle(xl::None);
    for (const char* inner : {"C2:AT25", "AB29:AG30", "AB32:AG36"})
        ws.range(QString::fromLatin1(inner)).Borders(xl::InsideHorizontal).setWeight(intWeight);
    FormingYield();

    // the following pages, each on the 36 rows that begin at the anchor
    ws.Activate();
    ws.Cells(37, 1).Select();
    int pages = 1;
    auto sheetNumber = [&] { return settings.firstPageNumber + pages - 1 + (title ? 1 : 0); };
    // rows that follow a gap of empty rows are paged as long as anything is left below
    while (textBelow(ws, pageBlockAtSelection(oWorksheet, app).Row(), 59)) {
        ++pages;
        wb::Range block = pageBlockAtSelection(oWorksheet, app);
        const int top = block.Row();
        PageA3Next(sheetNumber(), block, oAD, settings.font, QString());
        for (int r = 4; r <= 31; ++r)
            contentRow(top + r - 1, r - 3);
        gorvix_page::rows(block, 4, 31).setRowHeight(kTableRowA3Next);
        if (settings.accountFields) allLines(at(block, "A18:B35"), extWeight);
        allLines(at(block, "C3:AT35"), extWeight);
        at(block, "C4:AT31").Borders(xl::InsideHorizontal).setWeight(intWeight);
        at(block, "AB32:AG33").Borders(xl::InsideHorizontal).setWeight(intWeight);
        ws.range(QStringLiteral("A37:AT37")).Copy(at(block, "A36:AT36"));
        selectNextPageAnchor(block);
        ScreenRefresh();
        formingStopPoint();
    }
    FormingYield();

    if (settings.addLR && pages > settings.lrSheets) {
        ++pages;
        wb::Range block = pageBlockAtSelection(oWorksheet, app);
        ChangeSheetAdd(block, oAD, sheetNumber(), 36, extWeight, intWeight, settings.accountFields,
                       settings.font, settings.linedLR);
        selectNextPageAnchor(block);
        FormingYield();
    }
    if (title) {
        ++pages;
        wb::Range block = pageBlockAtSelection(oWorksheet, app);
        TitlePageAdd(block, oAD, settings.firstPageNumber, 36, extWeight, settings.accountFields,
                     true, settings.font);
        FormingYield();
    }

    if (pages > 1)
        ws.range(QStringLiteral("AQ33"))
            .setConstant(QString::number(settings.firstPageNumber + (title ? 1 : 0)));
    nPagesCount = settings.firstPageNumber + pages - 1;
    ws.range(QStringLiteral("AS33")).setConstant(QString::number(nPagesCount));
    FormingYield();

    if (settings.forPrint) {
        pagedPrintSetup(ws, QStringLiteral("$A:$AT"), xl::Landscape, xl::PaperA3, pages);
        FormingYield();
    }
    SplitRowAndFreezPanes(oWorksheet, 75, 2);
}
