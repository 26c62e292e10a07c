// The forming of the A4 documents (the specification of variant A and the seven A4 lists):
// margin columns and the column runs of each kind, the first page, then one following page
// after another with the selection as the anchor, the change-registration sheet, the title
// page, the sheet numbers and, for printing, the page setup and the page breaks.

#include "sheets/GorvixLayoutSupport.h"
#include "sheets/PageBlock.h"
#include "sheets/PageForms.h"
#include "sheets/PagedForming.h"
#include "sheets/clsGorvix.h"

#include "attributes/clsAttDoc.h"

#include <array>
#include <vector>

using namespace gorvix_layout;
namespace xl = wb::xl;

namespace {

// The layout of one kind: the runs of grid columns its edit columns end up in (the columns
// after the margin columns are widened into them; PageForms.h gives the table's millimetres)
// and the first block row merged on following pages (the header row keeps the merges it was
// copied with where it is 3).
struct KindLayout {
    DocumentState state;
    const char16_t* title; // nullptr: the document kind of the record
    std::vector<ColumnRun> runs;
    int firstMergedRow;
    bool numbered; // column C numbers the table rows
};

const std::vector<KindLayout>& kindLayouts()
{
    using S = DocumentState;
    static const std::vector<KindLayout> t{
        {S::SpaEdit, nullptr, a4TableRuns(S::SpaEdit), 2, false},
        {S::PeZonesEdit, u"Перечень элементов", a4TableRuns(S::PeZonesEdit), 3, false},
        {S::PeEdit, u"Перечень элементов", a4TableRuns(S::PeEdit), 3, false},
        {S::TbEdit, u"Таблица соединений", a4TableRuns(S::TbEdit), 3, false},
        {S::VnEdit, u"Ведомость документов на носителях данных", a4TableRuns(S::VnEdit), 3, true},
        {S::VfEdit, u"Ведомость файлов", a4TableRuns(S::VfEdit), 3, true},
        {S::VeEdit, u"Ведомость эксплуатационных документов", a4TableRuns(S::VeEdit), 2, false},
        {S::UdEdit, u"Данные о топологии. Удостоверяющий лист", a4TableRuns(S::UdEdit), 2, false},
    };
    return t;
}

const KindLayout* layoutOf(DocumentState state)
{
    for (const KindLayout& k : kindLayouts())
        if (k.state == state) return &k;
    return nullptr;
}

// The runs of more than one column of a kind, merged in every table row.
std::vector<ColumnRun> mergedRunsOf(const KindLayout& k)
{
    std::vector<ColumnRun> runs;
    for (const ColumnRun& r : k.runs)
        if (r.span) runs.push_back(r);
    return runs;
}

void mergeRuns(wb::Worksheet& ws, const std::vector<ColumnRun>& runs, int row)
{
    for (size_t k = 0; k < runs.size(); ++k) {
        const ColumnRun& run = runs[k];
        // A text the edit sheet wrote over cells of more than one run (the heading of the
        // variable data over the designation and the name) stays over the runs it meets.
        const wb::Area m = ws.mergeAreaOf(row, run.first);
        size_t last = k;
        if (m.r1 == row && m.r2 == row && m.c1 <= run.first && m.c2 > run.last)
            while (last + 1 < runs.size() && runs[last + 1].first <= m.c2)
                ++last;
        runCells(ws, {run.first, runs[last].last, true}, row, row).Merge();
        k = last;
    }
}

// UD: the table rows in blocks of three without lines inside a block, in the column runs of
// its table.
void udBlocks(wb::Worksheet& ws, int firstRow, int lastStart)
{
    static const std::vector<ColumnRun> kUdRuns = a4TableRuns(DocumentState::UdEdit);
    for (int i = firstRow; i <= lastStart; i += 3) {
        for (const ColumnRun& run : kUdRuns)
            runCells(ws, run, i, i + 2).Borders(xl::InsideHorizontal).setLineStyle(xl::None);
        formingPacer().pass();
    }
}

} // namespace

bool clsGorvix::TitlePageFirst(const clsAttDoc* oAttDoc)
{
    // without a record there is no title page to take the first number
    return oAttDoc && !oAttDoc->TextByName(QStringLiteral("TitYes")).isEmpty();
}

void clsGorvix::FormingA4(clsAttDoc* oAttDoc, Sheet& oWorksheet, DocumentState state,
                          const FormingSettings& settings, long& nPagesCount)
{
    const KindLayout* kind = layoutOf(state);
    if (!kind) throw rt::Error(QStringLiteral("Документ не оформляется на листах А4"), 5);
    const int intWeight = BorderWeightByCode(settings.linesIntWeight);
    const int extWeight = BorderWeightByCode(settings.linesExtWeight);
    const bool title = TitlePageFirst(oAttDoc);
    wb::Worksheet& ws = need(oWorksheet);
    wb::Application* app = appOf(ws);
    mWorksheet = oWorksheet;
    if (oAttDoc) AttribsRefFromSPIS(*oAttDoc, Sheet());
    FormingYield();
    ScreenRefresh();

    ws.Activate();
    wb::SheetView& win = activeWindow(ws);
    win.freezePanes = false;
    win.displayZeros = false;

    // the margin columns of the left stamp
    ws.range(QStringLiteral("A:B")).Insert();
    formatA4Margin(ws.range(QStringLiteral("A:B")), settings);
    FormingYield();
    insertRunColumns(ws, kind->runs);
    FormingYield();
    GridWidthsA4();
    FormingYield();
    PageA4First(oAttDoc, settings.accountFields, settings.font, settings.logoFile);

    // the frame's cells in its own letters, on the page grid
    const GridForm& frame = Page().frame;
    auto F = [&](const char* address) { return frame.range(ws, QString::fromLatin1(address)); };
    auto at = [&](const wb::Range& block, const char* address) {
        return frame.at(block, QString::fromLatin1(address));
    };
    const std::vector<ColumnRun> merged = mergedRunsOf(*kind);
    for (int r = 1; r <= 24; ++r) {
        if (kind->numbered && r > 1) ws.Cells(r, 3).setValue(r - 1);
        mergeRuns(ws, merged, r);
        FormingYield();
    }
    gorvix_page::setPlannedRowHeights(ws.Rows(1), a4FirstPageRows(), 1, 24);
    wb::Range titleCell = F("M36");
    if (kind->title)
        titleCell.setConstant(QString::fromUtf16(kind->title));
    else if (oAttDoc)
        AttribTextToCell(titleCell, oAttDoc->TextByName(QStringLiteral("aTdoc")));
    else
        titleCell.setConstant(QString());

    if (settings.accountFields) {
        allLines(ws.range(QStringLiteral("A1:B13")), extWeight);
        allLines(ws.range(QStringLiteral("A16:B36")), extWeight);
    }
    allLines(F("C1:Z36"), extWeight);
    F("C2:Z24").Borders(xl::InsideHorizontal).setWeight(intWeight);
    F("C29:L30").Borders(xl::InsideHorizontal).setWeight(intWeight);
    F("C32:L36").Borders(xl::InsideHorizontal).setWeight(intWeight);
    if (settings.customFields) {
        F("C26:L28").Borders(xl::EdgeTop).setLineStyle(xl::None);
    } else {
        F("C25:Z28").Borders(xl::InsideHorizontal).setLineStyle(xl::None);
        F("C25:Z28").Borders(xl::InsideVertical).setLineStyle(xl::None);
        F("M25:Z28").Font().setColor(16777215);
    }
    F("M32:R36").Borders(xl::InsideHorizontal).setLineStyle(xl::None);
    if (state == DocumentState::UdEdit) {
        udBlocks(ws, 2, 20);
        // a merge keeps only its first entry: rows with entries stay table rows
        wb::Range last = F("C23:Z25");
        if (last.Text().isEmpty()) last.Merge();
    }

    // the following pages, each on the 36 rows that begin at the anchor
    ws.Activate();
    ws.Cells(37, 1).Select();
    int pages = 1;
    ScreenRefresh();
    auto sheetNumber = [&] { return pages + settings.firstPageNumber - 1 + (title ? 1 : 0); };
    while (textBelow(ws, pageBlockAtSelection(oWorksheet, app).Row(), 59)) {
        activeWindow(ws).scrollRow = (pages - 1) * 36 + (pages == 1 ? 39 : 38);
        ++pages;
        wb::Range block = pageBlockAtSelection(oWorksheet, app);
        const int top = block.Row();
        PageA4NextInsert(sheetNumber(), block, oAttDoc, settings.font);
        gorvix_page::setPlannedRowHeights(block, a4NextPageRows(), 3, 31);
        for (int r = kind->firstMergedRow; r <= 31; ++r) {
            if (kind->numbered) ws.Cells(top + r - 1, 3).setValue(r - 2);
            mergeRuns(ws, merged, top + r - 1);
            FormingYield();
        }
        if (settings.accountFields) allLines(at(block, "A18:B35"), extWeight);
        allLines(at(block, "C2:Z35"), extWeight);
        at(block, "C3:Z31").Borders(xl::InsideHorizontal).setWeight(intWeight);
        at(block, "C32:L33").Borders(xl::InsideHorizontal).setWeight(intWeight);
        F("A37:Z37").Copy(at(block, "A36:Z36"));
        if (state == DocumentState::UdEdit) {
            udBlocks(ws, top + 2, top + 26);
            wb::Range last = at(block, "C30:Z31");
            if (last.Text().isEmpty()) last.Merge();
        }
        selectNextPageAnchor(block);
        ScreenRefresh();
        formingStopPoint();
    }

    if (settings.addLR && pages > settings.lrSheets) {
        activeWindow(ws).scrollRow = (pages - 1) * 36 + 36;
        ++pages;
        wb::Range block = pageBlockAtSelection(oWorksheet, app);
        if (app) app->ScreenUpdating = true;
        ChangeSheetAdd(block, oAttDoc, sheetNumber(), 36, extWeight, intWeight,
                       settings.accountFields, settings.font, settings.linedLR);
        FormingYield();
        selectNextPageAnchor(block);
    }
    if (title) {
        activeWindow(ws).scrollRow = (pages - 1) * 36 + 36;
        ++pages;
        wb::Range block = pageBlockAtSelection(oWorksheet, app);
        TitlePageAdd(block, oAttDoc, settings.firstPageNumber, 36, extWeight,
                     settings.accountFields, true, settings.font);
    }

    if (pages > 1)
        F("V33").setConstant(QString::number(settings.firstPageNumber + (title ? 1 : 0)));
    nPagesCount = settings.firstPageNumber + pages - 1;
    F("Y33").setConstant(QString::number(nPagesCount));
    ws.Rows(2).Show();
    FormingRolledMetal(mWorksheet);
    FormingYield();
    ScreenRefresh();

    if (settings.forPrint) {
        pagedPrintSetup(ws, Page().printColumns(), xl::Portrait, xl::PaperA4, pages);
    }
    finishTableTexts(ws);
    if (state == DocumentState::SpaEdit) {
        const velto::SpecFormColumn& quantity =
            velto::SpecFormColumnAt(velto::kSpecFormAColumns, velto::SheetColQuantity);
        fitQuantityLettering(ws, printedRuns(quantity), quantity.mm);
    }
    SplitRowAndFreezPanes(oWorksheet, 100, 1);
}
