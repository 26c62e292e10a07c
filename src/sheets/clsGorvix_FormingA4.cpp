// The forming of the A4 documents (the specification of variant A and the seven A4 lists):
// margin columns and the column runs of each kind, the first page, then one following page
// after another with the selection as the anchor, the change-registration sheet, the title
// page, the sheet numbers and, for printing, the page setup and the page breaks.

#include "sheets/GorvixLayoutSupport.h"
#include "sheets/PageBlock.h"
#include "sheets/PagedForming.h"
#include "sheets/clsGorvix.h"

#include "attributes/clsAttDoc.h"

#include <array>
#include <vector>

using namespace gorvix_layout;
using gorvix_page::at;
namespace xl = wb::xl;

namespace {

// The layout of one kind: the runs of grid columns its edit columns end up in (the columns
// after the margin columns are widened into them) and the first block row merged on following
// pages (the header row keeps the merges it was copied with where it is 3).
struct KindLayout {
    DocumentState state;
    const char16_t* title; // nullptr: the document kind of the record
    std::vector<ColumnRun> runs;
    int firstMergedRow;
    bool numbered; // column C numbers the table rows
};

const std::vector<KindLayout>& kindLayouts()
{
    static const std::vector<KindLayout> t{
        {DocumentState::SpaEdit, nullptr, printedRuns(velto::kSpecFormAColumns), 2, false},
        {DocumentState::PeZonesEdit, u"Перечень элементов",
         columnRuns({"C", "D:G", "H:T", "U:V", "W:Z"}), 3, false},
        {DocumentState::PeEdit, u"Перечень элементов", columnRuns({"C:F", "G:T", "U:V", "W:Z"}), 3,
         false},
        {DocumentState::TbEdit, u"Таблица соединений",
         columnRuns({"C:F", "G:H", "I:O", "P:R", "S:V", "W:Z"}), 3, false},
        {DocumentState::VnEdit, u"Ведомость документов на носителях данных",
         columnRuns({"C", "D:O", "P:V", "W:Z"}), 3, true},
        {DocumentState::VfEdit, u"Ведомость файлов", columnRuns({"C", "D:O", "P:V", "W:Z"}), 3,
         true},
        {DocumentState::VeEdit, u"Ведомость эксплуатационных документов",
         columnRuns({"C:L", "M:R", "S:T", "U:V", "W:Z"}), 2, false},
        {DocumentState::UdEdit, u"Данные о топологии. Удостоверяющий лист",
         columnRuns({"C:K", "L:O", "P:Q", "R:U", "V:Z"}), 2, false},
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

// UD: the table rows in blocks of three without lines inside a block, in the column runs
// C:K, L:O, P:Q, R:U and V:Z.
void udBlocks(wb::Worksheet& ws, int firstRow, int lastStart)
{
    static const std::array<ColumnRun, 5> kUdRuns{
        columnRun(QStringLiteral("C:K")), columnRun(QStringLiteral("L:O")),
        columnRun(QStringLiteral("P:Q")), columnRun(QStringLiteral("R:U")),
        columnRun(QStringLiteral("V:Z"))};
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
    wb::Range margin = ws.range(QStringLiteral("A:B"));
    margin.Font().setColor(settings.accountFields ? 0 : 16777215);
    margin.Font().setSize(FontSizeByFontName(settings.font, 11, 10, 10));
    margin.Font().setName(settings.font);
    margin.setNumberFormat(QStringLiteral("General"));
    margin.setOrientation(90);
    margin.setHorizontalAlignment(xl::Center);
    margin.setVerticalAlignment(xl::Center);
    FormingYield();
    insertRunColumns(ws, kind->runs);
    FormingYield();
    GridWidthsA4();
    FormingYield();
    PageA4First(oAttDoc, settings.accountFields, settings.font, settings.logoFile);

    const std::vector<ColumnRun> merged = mergedRunsOf(*kind);
    for (int r = 1; r <= 24; ++r) {
        if (kind->numbered && r > 1) ws.Cells(r, 3).setValue(r - 1);
        mergeRuns(ws, merged, r);
        FormingYield();
    }
    ws.Rows(2, 24).setRowHeight(kTableRowA4First);
    wb::Range titleCell = ws.range(QStringLiteral("M36"));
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
    allLines(ws.range(QStringLiteral("C1:Z36")), extWeight);
    ws.range(QStringLiteral("C2:Z24")).Borders(xl::InsideHorizontal).setWeight(intWeight);
    ws.range(QStringLiteral("C29:L30")).Borders(xl::InsideHorizontal).setWeight(intWeight);
    ws.range(QStringLiteral("C32:L36")).Borders(xl::InsideHorizontal).setWeight(intWeight);
    if (settings.customFields) {
        ws.range(QStringLiteral("C26:L28")).Borders(xl::EdgeTop).setLineStyle(xl::None);
    } else {
        ws.range(QStringLiteral("C25:Z28")).Borders(xl::InsideHorizontal).setLineStyle(xl::None);
        ws.range(QStringLiteral("C25:Z28")).Borders(xl::InsideVertical).setLineStyle(xl::None);
        ws.range(QStringLiteral("M25:Z28")).Font().setColor(16777215);
    }
    ws.range(QStringLiteral("M32:R36")).Borders(xl::InsideHorizontal).setLineStyle(xl::None);
    if (state == DocumentState::UdEdit) {
        udBlocks(ws, 2, 20);
        // a merge keeps only its first entry: rows with entries stay table rows
        wb::Range last = ws.range(QStringLiteral("C23:Z25"));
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
        gorvix_page::rows(block, 3, 31).setRowHeight(kTableRowA4Next);
        for (int r = kind->firstMergedRow; r <= 31; ++r) {
            if (kind->numbered) ws.Cells(top + r - 1, 3).setValue(r - 2);
            mergeRuns(ws, merged, top + r - 1);
            FormingYield();
        }
        if (settings.accountFields) allLines(at(block, "A18:B35"), extWeight);
        allLines(at(block, "C2:Z35"), extWeight);
        at(block, "C3:Z31").Borders(xl::InsideHorizontal).setWeight(intWeight);
        at(block, "C32:L33").Borders(xl::InsideHorizontal).setWeight(intWeight);
        ws.range(QStringLiteral("A37:Z37")).Copy(at(block, "A36:Z36"));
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
        ws.range(QStringLiteral("V33"))
            .setConstant(QString::number(settings.firstPageNumber + (title ? 1 : 0)));
    nPagesCount = settings.firstPageNumber + pages - 1;
    ws.range(QStringLiteral("Y33")).setConstant(QString::number(nPagesCount));
    ws.Rows(2).Show();
    FormingRolledMetal(mWorksheet);
    FormingYield();
    ScreenRefresh();

    if (settings.forPrint) {
        pagedPrintSetup(ws, QStringLiteral("$A:$Z"), xl::Portrait, xl::PaperA4, pages);
    }
    SplitRowAndFreezPanes(oWorksheet, 100, 1);
}
