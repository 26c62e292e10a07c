// The forming of the four A3 lists (specifications, purchased items, permits, documents in
// electronic form): margin columns and the grid columns of each kind, the first page with its
// title block, then one following page after another with the selection as the anchor, the
// change-registration sheet, the title page, the sheet numbers and, for printing, the page
// setup and the page breaks.

#include "sheets/A3ListLayout.h"
#include "sheets/GorvixLayoutSupport.h"
#include "sheets/PageBlock.h"
#include "sheets/PageForms.h"
#include "sheets/PagedForming.h"
#include "sheets/clsGorvix.h"

#include "attributes/clsAttDoc.h"

#include <vector>

using namespace gorvix_layout;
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

// The header of rows 1 and 2 over the table's runs: every merge of the edit header reaches from
// the first to the last column of the runs it stands over, and every other header cell of a run
// of several columns is merged over its run.
void headerOverRuns(wb::Worksheet& ws, const std::vector<ColumnRun>& runs)
{
    auto runOf = [&](int column) {
        for (const ColumnRun& r : runs)
            if (column >= r.first && column <= r.last) return r;
        return ColumnRun{column, column, false};
    };
    std::vector<wb::Area> merges;
    for (const wb::Area& m : ws.merges())
        if (m.r1 >= 1 && m.r1 <= 2 && m.c1 >= 3) merges.push_back(m);
    for (wb::Area m : merges) {
        wb::Range(ws.shared_from_this(), m).UnMerge();
        m.c1 = runOf(m.c1).first;
        m.c2 = runOf(m.c2).last;
        wb::Range(ws.shared_from_this(), m).Merge();
    }
    for (int r = 1; r <= 2; ++r)
        for (const ColumnRun& run : runs) {
            const wb::Area m = ws.mergeAreaOf(r, run.first);
            if (run.span && m.c1 == m.c2 && m.r1 == m.r2) runCells(ws, run, r, r).Merge();
        }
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
    margin.Font().setSize(kFrameRowLettering.of(settings.font));
    margin.Font().setUnderline(xl::None);
    margin.setOrientation(90);
    margin.setHorizontalAlignment(xl::Center);
    margin.setVerticalAlignment(xl::Center);
    FormingYield();

    const std::vector<ColumnRun> runs = a3TableRuns(sod);
    insertRunColumns(ws, runs);
    FormingYield();
    GridWidthsA4();
    GridWidthsA3();
    FormingYield();
    PageA3First(oAD, settings.accountFields, settings.font, settings.logoFile);
    FormingYield();
    // the frame's cells in its own letters, on the page grid
    const GridForm& frame = a3Page().a3frame;
    auto F = [&](const char* address) { return frame.range(ws, QString::fromLatin1(address)); };
    auto at = [&](const wb::Range& block, const char* address) {
        return frame.at(block, QString::fromLatin1(address));
    };

    // a content row: its number in C (from 1 on every page) and its runs merged
    std::vector<ColumnRun> rowRuns;
    for (const ColumnRun& run : runs)
        if (run.span) rowRuns.push_back(run);
    auto contentRow = [&](int row, int number) {
        if (layout->numbered) {
            wb::Range c = ws.Cells(row, 3);
            c.setValue(QString::number(number));
            if (layout->numberAtBottom) c.setVerticalAlignment(xl::Bottom);
        }
        mergeRunsKeepingValues(ws, rowRuns, row);
        FormingYield();
    };
    headerOverRuns(ws, runs);
    for (int r = 3; r <= 25; ++r)
        contentRow(r, r - 2);
    gorvix_page::setPlannedRowHeights(ws.Rows(1), a3FirstPageRows(), 1, 25);

    // the lines of the first page
    if (settings.accountFields) {
        allLines(ws.range(QStringLiteral("A1:B13")), extWeight);
        allLines(ws.range(QStringLiteral("A16:B36")), extWeight);
    }
    allLines(F("C1:AT36"), extWeight);
    F("AB26:AG28").Borders(xl::EdgeLeft).setLineStyle(xl::None);
    if (!settings.customFields) {
        F("AB26:AT28").Borders(xl::InsideHorizontal).setLineStyle(xl::None);
        F("AB26:AT28").Borders(xl::InsideVertical).setLineStyle(xl::None);
    }
    F("AH26:AT28").Font().setColor(settings.customFields ? 0 : 16777215);
    F("AH36:AM36").Borders(xl::EdgeTop).setLineStyle(xl::None);
    for (const char* inner : {"C2:AT25", "AB29:AG30", "AB32:AG36"})
        F(inner).Borders(xl::InsideHorizontal).setWeight(intWeight);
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
        gorvix_page::setPlannedRowHeights(block, a3NextPageRows(), 4, 31);
        if (settings.accountFields) allLines(at(block, "A18:B35"), extWeight);
        allLines(at(block, "C3:AT35"), extWeight);
        at(block, "C4:AT31").Borders(xl::InsideHorizontal).setWeight(intWeight);
        at(block, "AB32:AG33").Borders(xl::InsideHorizontal).setWeight(intWeight);
        F("A37:AT37").Copy(at(block, "A36:AT36"));
        selectNextPageAnchor(block);
        ScreenRefresh();
        formingStopPoint();
    }
    FormingYield();

    const int listPages = pages;
    FormingA3Sheets(oAD, settings, settings.addLR && pages > settings.lrSheets, title, intWeight,
                    extWeight, pages);
    ws.Activate();

    if (pages > 1)
        F("AQ33").Cells(1, 1).setConstant(
            QString::number(settings.firstPageNumber + (title ? 1 : 0)));
    nPagesCount = settings.firstPageNumber + pages - 1;
    F("AS33").Cells(1, 1).setConstant(QString::number(nPagesCount));
    FormingYield();

    if (settings.forPrint) {
        pagedPrintSetup(ws, Page().printColumns(), xl::Landscape, xl::PaperA3, listPages);
        FormingYield();
    }
    finishTableTexts(ws);
    SplitRowAndFreezPanes(oWorksheet, 75, 2);
}

void clsGorvix::FormingA3Sheets(clsAttDoc* oAD, const FormingSettings& settings, bool changeSheet,
                                bool title, int intWeight, int extWeight, int& pages)
{
    Sheet list = mWorksheet;
    wb::Worksheet& ws = need(list);
    if (wb::Worksheet* before = a4SheetsOf(ws)) {
        AlertsOff quiet(appOf(ws));
        before->Delete();
    }
    if (!changeSheet && !title) return;
    wb::Workbook* book = ws.Parent();
    if (!book) throw rt::Error(QStringLiteral("Лист документа не принадлежит книге"), 91);
    const QString name = a4SheetsName(ws.Name());
    if (book->sheet(name))
        throw rt::Error(QStringLiteral("В книге уже есть лист \"%1\": листы формата А4 "
                                       "документа на нём не оформляются")
                            .arg(name),
                        91);
    Sheet a4 = book->addSheet(nullptr, &ws, name)->shared_from_this();
    // the list sheet again as the current one, its grid and strip its own, however this ends
    struct Back {
        clsGorvix& g;
        Sheet list;
        ~Back()
        {
            g.mWorksheet = list;
            g.mPage = &a3Page();
            g.mFirstPageSheet.reset();
        }
    } back{*this, list};
    try {
        mWorksheet = a4;
        mFirstPageSheet = list;
        // the margin columns of the left stamp and the A4 grid, as on an A4 document
        formatA4Margin(a4->range(QStringLiteral("A:B")), settings);
        GridWidthsA4();
        // the sheets one after another, each on the 36 rows from the last row of the one
        // before (the first from row 1, which is not printed)
        int top = 1, sheets = 0;
        auto block = [&] { return wb::Range(a4, wb::Area{top, 1, top + 35, wb::MaxCols}); };
        if (changeSheet) {
            ++pages;
            wb::Range b = block();
            ChangeSheetAdd(b, oAD, settings.firstPageNumber + pages - 1 + (title ? 1 : 0), 36,
                           extWeight, intWeight, settings.accountFields, settings.font,
                           settings.linedLR);
            top += 35;
            ++sheets;
            FormingYield();
        }
        if (title) {
            ++pages;
            wb::Range b = block();
            TitlePageAdd(b, oAD, settings.firstPageNumber, 36, extWeight, settings.accountFields,
                         true, settings.font);
            top += 35;
            ++sheets;
            FormingYield();
        }
        if (settings.forPrint) {
            // every sheet on a sheet of A4 paper, from row 2
            formedPageSetup(*a4,
                            QStringLiteral("$A$2:$") + wb::columnLetters(Page().grid.columns()) +
                                QStringLiteral("$%1").arg(top),
                            xl::Portrait, xl::PaperA4, FramePlace{});
            for (int i = 1; i < sheets; ++i)
                tryStep([&] { a4->setHPageBreakLocation(i, 2 + 35 * i); });
        }
    } catch (...) {
        AlertsOff quiet(appOf(ws));
        a4->Delete();
        throw;
    }
}
