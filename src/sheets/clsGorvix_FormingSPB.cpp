// The forming of the specification of variant B: the quantities of each execution stand in
// their own columns, the pages are A4 landscape on a grid of 31 columns (A to AE). This file
// prepares the edit sheet: the executions past the tenth go into blocks of ten below the table,
// the columns become the grid, the margin stamp takes rows 1 and 2, the executions rows move
// above the title block and the title-block rows are made.

#include "sheets/GorvixLayoutSupport.h"
#include "sheets/PageBlock.h"
#include "sheets/PageForms.h"
#include "sheets/PageRows.h"
#include "sheets/clsGorvix.h"

#include "attributes/clsAttDoc.h"
#include "core/SpecColumns.h"
#include "platform/runtime/Like.h"

using namespace gorvix_layout;
namespace xl = wb::xl;

namespace {

// The printed runs of the columns of form B, and those of its quantities, one an execution.
const std::vector<ColumnRun>& spbRuns()
{
    return spbPage().tableRuns;
}
const std::vector<ColumnRun>& spbQuantityRuns()
{
    static const std::vector<ColumnRun> runs =
        printedRuns(velto::SpecFormColumnAt(velto::kSpecFormBColumns, velto::SpecColFirstQuantity));
    return runs;
}
// The page-grid columns of a run of table columns of form B.
ColumnRun spbRunOf(int firstColumn, int lastColumn)
{
    const std::vector<ColumnRun>& runs = spbRuns();
    return {runs[size_t(firstColumn)].first, runs[size_t(lastColumn)].last, true};
}

// The column runs merged in every content row of a formed page (the runs of more than one
// column), and in the executions rows of the first page those of the quantities and the note.
const std::vector<ColumnRun>& spbContentRuns()
{
    static const std::vector<ColumnRun> runs = [] {
        std::vector<ColumnRun> merged;
        for (const ColumnRun& run : spbRuns())
            if (run.span) merged.push_back(run);
        return merged;
    }();
    return runs;
}
const std::vector<ColumnRun>& spbExecutionRuns()
{
    static const std::vector<ColumnRun> runs = [] {
        std::vector<ColumnRun> merged;
        for (const ColumnRun& run : spbContentRuns())
            if (run.first >= spbQuantityRuns().front().first) merged.push_back(run);
        return merged;
    }();
    return runs;
}

// Edit-form pages: the first holds rows 1 to 14, every other 17 rows.
constexpr int kFirstPageRows = 14;
constexpr int kNextPageRows = 17;

// The last row of the edit-form page that holds the row (a row above 14 is on page 1).
int pageEndRow(int row)
{
    if (row <= kFirstPageRows) return kFirstPageRows;
    const int k = (row - kFirstPageRows + kNextPageRows - 1) / kNextPageRows;
    return kFirstPageRows + kNextPageRows * k;
}

bool isGroupMarker(const QString& text)
{
    return rt::Like(text, QStringLiteral("#")) || rt::Like(text, QStringLiteral("##")) ||
           rt::Like(text, QStringLiteral("###"));
}

// The group marker row r of a block back on the first row of an edit-form page, where the
// page loop looks for it: a marker that begins a page stays; any other loses the empty rows
// above it and, unless that brings it to a page start, moves to the first row of the next
// page. r ends on the marker's row; true when the marker moved.
bool markerToPageStart(wb::Worksheet& ws, int& r)
{
    auto beginsPage = [](int row) {
        return row > kFirstPageRows && (row - kFirstPageRows - 1) % kNextPageRows == 0;
    };
    if (beginsPage(r)) return false;
    int s = r;
    while (s - 1 > 6 && ws.Rows(s - 1).Text().isEmpty())
        --s;
    if (s < r) ws.Rows(s, r - 1).Delete();
    r = s;
    if (beginsPage(r)) return true;
    const int end = pageEndRow(r);
    wb::Range inserted = ws.Rows(r, end);
    inserted.Insert();
    inserted.setRowHeight(kEditRowHeight);
    inserted.setOrientation(0);
    r = end + 1;
    return true;
}

// The execution numbers of a group, runs of three or more consecutive numbers written as
// "first...last": 01, 02, 03, 05 gives "01...03, 05".
QString executionList(const QStringList& numbers)
{
    QStringList parts;
    for (qsizetype i = 0; i < numbers.size();) {
        qsizetype j = i;
        while (j + 1 < numbers.size() && numbers[j + 1].toInt() == numbers[j].toInt() + 1)
            ++j;
        if (j - i >= 2) {
            parts << numbers[i] + QStringLiteral("...") + numbers[j];
        } else {
            for (qsizetype k = i; k <= j; ++k)
                parts << numbers[k];
        }
        i = j + 1;
    }
    return parts.join(QStringLiteral(", "));
}

wb::Range cols(wb::Worksheet& ws, int first, int last, int r1, int r2)
{
    return ws.range(ws.Cells(r1, first), ws.Cells(r2, last));
}

// The cells of one of the turned page's forms, named in its letters, on the page grid.
wb::Range in(wb::Worksheet& ws, const GridForm& form, const char* cells)
{
    return form.range(ws, QString::fromLatin1(cells));
}

} // namespace

void clsGorvix::FormingSPB(clsAttDoc* oAttDoc, Sheet& oWorksheet, const FormingSettings& settings,
                           long& nPagesCount)
{
    const int intWeight = BorderWeightByCode(settings.linesIntWeight);
    const int extWeight = BorderWeightByCode(settings.linesExtWeight);
    FormingSPBPrepare(oAttDoc, oWorksheet, settings.projIndexName, settings.accountFields,
                      settings.font, settings.carryOfRecords);
    FormingSPBFirstPage(oAttDoc, settings.customFields, settings.accountFields, settings.font,
                        settings.logoFile, intWeight, extWeight);
    const long pages =
        FormingSPBPages(oAttDoc, settings.font, settings.firstPageNumber, intWeight, extWeight);
    const bool changeSheet = settings.addLR && pages > settings.lrSheets;
    FormingSPBFinish(oAttDoc, settings.font, settings.firstPageNumber, settings.forPrint,
                     changeSheet, settings.linedLR, pages, intWeight, extWeight, nPagesCount);
    finishTableTexts(need(oWorksheet));
    // the change sheet's footer column stands before the grid's columns
    std::vector<ColumnRun> quantities = spbQuantityRuns();
    for (ColumnRun& run : quantities) {
        run.first += changeSheet ? 1 : 0;
        run.last += changeSheet ? 1 : 0;
    }
    fitQuantityLettering(
        need(oWorksheet), quantities,
        velto::SpecFormColumnAt(velto::kSpecFormBColumns, velto::SpecColFirstQuantity).mm);
}

bool clsGorvix::FormingSPBExecutionBlocks(Sheet& oWorksheet)
{
    wb::Worksheet& ws = need(oWorksheet);
    const wb::Range used = ws.UsedRange();
    const int lastRow = used.Row() + used.RowsCount() - 1;
    const int lastCol = used.Column() + used.ColumnsCount() - 1;
    // the designation column holds a block's marker, the quantities of a block go to the
    // columns of the first ten, the note stays in its column
    constexpr int markerCol = velto::WorksheetColumn(velto::SpecColOboz);
    constexpr int firstQuantityCol = velto::WorksheetColumn(velto::SpecColFirstQuantity);
    constexpr int noteCol = velto::WorksheetColumn(velto::SpecColNote);
    // the extra executions, in groups of ten columns from Q
    struct Group {
        int first, last;
    };
    std::vector<Group> groups;
    int executions = velto::SpecBlockExecutions, start = noteCol + 1;
    for (int i = noteCol + 1; i <= lastCol; ++i) {
        if (!rt::Like(ws.Cells(2, i).Text(), QStringLiteral("##"))) break;
        ++executions;
        if (groups.empty() || groups.back().first != start)
            groups.push_back({start, i});
        else
            groups.back().last = i;
        cols(ws, start, i, 2, 2).setHorizontalAlignment(xl::Center);
        if (lastRow >= 7) cols(ws, start, i, 7, lastRow).setHorizontalAlignment(xl::Center);
        if (executions % velto::SpecBlockExecutions == 0) start = i + 1;
    }
    if (groups.empty()) {
        // blocks made before: their marker rows go back to the start of a page
        FormingSPBMarkersToPageStarts(oWorksheet);
        return false;
    }
    const int n = lastRow - 6;
    for (std::size_t g = 0; g < groups.size(); ++g) {
        const Group& gr = groups[g];
        const wb::Range u = ws.UsedRange();
        const int r0 = pageEndRow(u.Row() + u.RowsCount() - 1) + 1;
        ws.Cells(r0, markerCol).setConstant(QString::number(g));
        cols(ws, gr.first, gr.last, 2, 2).Copy(ws.Cells(r0, firstQuantityCol));
        if (n > 0) {
            constexpr int formatCol = velto::WorksheetColumn(velto::SpecColFormat);
            constexpr int nameCol = velto::WorksheetColumn(velto::SpecColNaim);
            cols(ws, formatCol, nameCol, 7, lastRow).Copy(ws.Cells(r0 + 1, formatCol));
            cols(ws, gr.first, gr.last, 7, lastRow).Copy(ws.Cells(r0 + 1, firstQuantityCol));
            cols(ws, noteCol, noteCol, 7, lastRow).Copy(ws.Cells(r0 + 1, noteCol));
            cols(ws, gr.first, gr.last, 7, lastRow).Clear();
        }
        cols(ws, gr.first, gr.last, 2, 2).Clear();
    }
    return true;
}

bool clsGorvix::FormingSPBMarkersToPageStarts(Sheet& oWorksheet)
{
    wb::Worksheet& ws = need(oWorksheet);
    constexpr int markerCol = velto::WorksheetColumn(velto::SpecColOboz);
    bool moved = false;
    for (int r = 7;; ++r) {
        const wb::Range u = ws.UsedRange();
        if (r > u.Row() + u.RowsCount() - 1) break;
        if (isGroupMarker(ws.Cells(r, markerCol).Text())) moved = markerToPageStart(ws, r) || moved;
    }
    return moved;
}

void clsGorvix::FormingSPBPrepare(clsAttDoc* oAttDoc, Sheet& oWorksheet,
                                  const QString& sProjIndexName, bool bAccountFields,
                                  const QString& sFontName, bool bPageSpliterUpdate)
{
    wb::Worksheet& ws = need(oWorksheet);
    wb::Application* app = appOf(ws);
    mWorksheet = oWorksheet;
    if (oAttDoc) AttribsRefFromSPIS(*oAttDoc, Sheet());
    ScreenRefresh();
    wb::SheetView& win = activeWindow(ws);
    win.freezePanes = false;
    win.displayZeros = false;
    // the cells of the binding strip, of the table and of the frame in their own letters
    const TurnedPageLayout& page = spbPage();
    auto S = [&](const char* address) { return in(ws, page.strip, address); };
    auto T = [&](const char* address) { return in(ws, page.table, address); };
    auto F = [&](const char* address) { return in(ws, page.frame, address); };
    auto fs = [&](double iso, double arial, double other) {
        return FontSizeByFontName(sFontName, iso, arial, other);
    };
    auto attr = [&](const char* member) {
        return oAttDoc->TextByName(QString::fromLatin1(member));
    };

    const bool blocks = FormingSPBExecutionBlocks(oWorksheet);
    if (bPageSpliterUpdate && blocks) {
        bool noChange = false;
        long pages = 0;
        PageSpliterUpdate(oWorksheet, noChange, true, pages);
        PageSpliterDelete(oWorksheet);
    }
    FormingYield();

    // the grid: the columns widened into their runs, from the left, then the grid's widths
    insertRunColumns(ws, spbRuns());
    gridWidthsSPB(ws);
    FormingYield();

    // the margin stamp along the top edge
    ws.Rows(1, 2).Insert();
    const int stampColour = bAccountFields ? 0 : 16777215;
    wb::Range row1 = ws.Rows(1);
    row1.setRowHeight(spbFirstPageRows().points(1));
    row1.Font().setSize(kFrameRowLettering.of(sFontName));
    row1.Font().setColor(stampColour);
    row1.setHorizontalAlignment(xl::Center);
    row1.setVerticalAlignment(xl::Center);
    const std::pair<const char*, const char16_t*> captions[] = {
        {"A1:F1", u"Инв. № подл."},   {"G1", u"Подп. и дата"},    {"H1", u"Взам. инв. №"},
        {"I1:K1", u"Инв. № дубл."},   {"L1:N1", u"Подп. и дата"}, {"P1:V1", u"Справ. №"},
        {"W1:AE1", u"Перв. примен."},
    };
    for (const auto& [address, caption] : captions) {
        wb::Range c = S(address);
        if (c.CountLarge() > 1) c.Merge();
        c.Cells(1, 1).setConstant(QString::fromUtf16(caption));
    }
    wb::Range row2 = ws.Rows(2);
    row2.setNumberFormat(QStringLiteral("General"));
    row2.setRowHeight(spbFirstPageRows().points(2));
    row2.Font().setSize(fs(12, 11, 10));
    row2.Font().setColor(stampColour);
    row2.setHorizontalAlignment(xl::Center);
    row2.setVerticalAlignment(xl::Center);
    for (const char* address : {"A2:F2", "I2:K2", "L2:N2", "P2:V2", "W2:AE2"})
        S(address).Merge();
    page.strip.mergeWideCells(ws, 1, 2, 1, page.strip.columns());
    S("G2").setHorizontalAlignment(xl::Right);
    S("L2:N2").setHorizontalAlignment(xl::Right);
    indentAlignedTexts(S("G2"));
    indentAlignedTexts(S("L2:N2"));
    if (oAttDoc) {
        const std::pair<const char*, const char*> values[] = {
            {"A2", "aInpoRef"}, {"G2", "aInpdRef"}, {"H2", "aInvzRef"},
            {"I2", "aInduRef"}, {"L2", "aInddRef"}, {"P2", "aSpraRef"},
        };
        for (const auto& [address, member] : values)
            AttribTextToCell(S(address).Cells(1, 1), attr(member));
        const QString perv = attr("aPervRef"), proj = attr("aProjRef");
        wb::Range first = S("W2").Cells(1, 1);
        if (IsCellReference(perv))
            first.setFormulaR1C1(ConcatenateFormula(perv, proj));
        else if (!perv.isEmpty() && !proj.isEmpty())
            AttribTextToCell(first, (perv + QStringLiteral("     ") + proj).trimmed());
        else if (!perv.isEmpty())
            AttribTextToCell(first, perv);
        else if (!proj.isEmpty())
            AttribTextToCell(first, proj);
    }
    FormingYield();

    // the executions rows go above the title block, to rows 13 to 16
    const bool fourRows = (ws.Rows(5).RowHeight() == 15 && ws.Rows(6).RowHeight() == 15 &&
                           ws.Rows(7).RowHeight() == 15) ||
                          ws.Rows(8).RowHeight() == 57;
    if (fourRows) {
        ws.Rows(17, 20).Insert();
        ws.Rows(5, 8).Cut(ws.Cells(17, 1));
    } else {
        ws.Rows(15, 18).Insert();
        ws.Rows(5, 6).Cut(ws.Cells(17, 1));
    }
    {
        // the alerts come back on whatever the deletion does
        AlertsOff quiet(app);
        (fourRows ? ws.Rows(5, 8) : ws.Rows(5, 6)).Delete();
    }
    wb::Range lit = T("N13:N15");
    lit.setOrientation(90);
    gorvix_page::setPlannedRowHeights(ws.Rows(1), spbFirstPageRows(), 13, 15);
    lit.Merge();
    lit.Cells(1, 1).setConstant(QStringLiteral("Лит."));
    lit.setVerticalAlignment(xl::Center);
    lit.setHorizontalAlignment(xl::Center);
    ws.Rows(13, 15).Font().setUnderline(xl::None);
    T("O13:AB15").Font().setSize(kExecutionLiteraLettering.of(sFontName));
    lit.Font().setSize(fs(14, 12, 10));
    wb::Range code = T("N16");
    code.Merge();
    code.Cells(1, 1).setConstant(sProjIndexName);
    code.setVerticalAlignment(xl::Center);
    code.setHorizontalAlignment(xl::Center);
    ws.Rows(16).Font().setUnderline(xl::None);
    code.Font().setSize(fs(14, 12, 10));
    FormingYield();

    // the title-block rows
    ws.Rows(17, 27).Insert();
    wb::Range block = ws.Rows(17, 27);
    block.setNumberFormat(QStringLiteral("General"));
    block.Font().setUnderline(xl::None);
    block.Font().setBold(false);
    block.Font().setColor(0);
    block.Font().setName(sFontName);
    block.setOrientation(0);
    block.setShrinkToFit(false);
    block.Interior().setColorIndex(xl::None);
    wb::Range stamp = ws.Rows(19, 27);
    stamp.Font().setName(sFontName);
    stamp.Font().setSize(kFrameRowLettering.of(sFontName));
    stamp.setHorizontalAlignment(xl::Center);
    stamp.setVerticalAlignment(xl::Center);
    gorvix_page::setPlannedRowHeights(ws.Rows(1), spbFirstPageRows(), 16, 26);
    ws.Rows(27).setRowHeight(kFooterRowHeight);

    // the custom fields
    F("P17:Q17").Merge();
    const std::pair<const char*, const char*> custom[] = {{"R17:W17", "aAlitRef"},
                                                          {"X17:AE17", "aAdocRef"}};
    for (const auto& [address, member] : custom) {
        wb::Range c = F(address);
        c.setHorizontalAlignment(xl::Center);
        c.Font().setSize(fs(11, 11, 10));
        c.Merge();
        if (oAttDoc) AttribTextToCell(c.Cells(1, 1), attr(member));
    }
    wb::Range icus = F("P18:AE18");
    icus.Merge();
    icus.setHorizontalAlignment(xl::Right);
    indentAlignedTexts(icus);
    icus.Font().setSize(kCustomerLettering.of(sFontName));
    if (oAttDoc) AttribTextToCell(icus.Cells(1, 1), attr("aIcusRef"));
    FormingYield();
}

void clsGorvix::FormingSPBFirstPage(clsAttDoc* oAttDoc, bool bCustomFields, bool bAccountFields,
                                    const QString& sFontName, const QString& sLogoFile,
                                    int nIntWeight, int nExtWeight)
{
    wb::Worksheet& ws = need(mWorksheet);
    // the cells of the frame, of the table and of the binding strip in their own letters
    const TurnedPageLayout& page = spbPage();
    const GridForm& frame = page.frame;
    auto R = [&](const char* address) { return in(ws, frame, address); };
    auto T = [&](const char* address) { return in(ws, page.table, address); };
    auto S = [&](const char* address) { return in(ws, page.strip, address); };
    auto fs = [&](double iso, double arial, double other) {
        return FontSizeByFontName(sFontName, iso, arial, other);
    };
    auto attr = [&](const char* member) {
        return oAttDoc->TextByName(QString::fromLatin1(member));
    };
    auto merged = [&](const char* address) {
        wb::Range r = R(address);
        r.Merge();
        return r;
    };
    auto dateFormat = [&](wb::Range r) {
        r.Font().setSize(fs(8, 7, 10));
        r.setHorizontalAlignment(xl::Center);
        r.setNumberFormat(QStringLiteral("dd.mm.yy"));
        r.setShrinkToFit(true);
    };

    // the change block
    const char16_t* labels[] = {u"Изм.", u"Лист", u"№ докум.", u"Подп.", u"", u"Дата"};
    for (int i = 0; i < 6; ++i)
        frame.cell(ws, 21, 10 + i).setValue(QString::fromUtf16(labels[i]));
    R("J21").Font().setSize(fs(10, 8, 10));
    if (oAttDoc) {
        AttribTextToCell(R("J20").Cells(1, 1), attr("aIzmeRef"));
        AttribTextToCell(R("K20").Cells(1, 1), attr("aIzmlRef"));
        AttribTextToCell(R("L20").Cells(1, 1), attr("aNdocRef"));
        AttribTextToCell(R("O20").Cells(1, 1), attr("aIzmdRef"));
    }
    R("L20").setShrinkToFit(true);
    dateFormat(R("O20"));

    // the signature rows
    for (int r = 22; r <= 26; ++r)
        frame.range(ws, QStringLiteral("J%1:K%1").arg(r)).Merge();
    for (int r = 19; r <= 26; ++r)
        frame.range(ws, QStringLiteral("M%1:N%1").arg(r)).Merge();
    R("J22:L26").setHorizontalAlignment(xl::Left);
    R("J22:K26").Font().setSize(kRoleLettering.of(sFontName));
    R("J22:L26").setShrinkToFit(true);
    indentAlignedTexts(R("J22:L26"));
    struct SignatureRow {
        int row;
        const char16_t* role; // nullptr: the caption is an attribute of its own
        const char* roleMember;
        const char* surname;
        const char* date;
    };
    const SignatureRow signatures[] = {
        {22, u"Разраб.", nullptr, "aDesiRef", "aDesdRef"},
        {23, u"Пров.", nullptr, "aChecRef", "aChedRef"},
        {24, nullptr, "aAddbRef", "aAddfRef", "aAdddRef"},
        {25, u"Н. контр.", nullptr, "aNconRef", "aNcodRef"},
        {26, u"Утв.", nullptr, "aApprRef", "aAppdRef"},
    };
    for (const SignatureRow& s : signatures) {
        auto cell = [&](int col) { return frame.cell(ws, s.row, col); };
        if (oAttDoc) {
            if (s.role)
                cell(10).setConstant(QString::fromUtf16(s.role));
            else
                AttribTextToCell(cell(10), attr(s.roleMember));
            AttribTextToCell(cell(12), attr(s.surname));
            AttribTextToCell(cell(15), attr(s.date));
            // a long surname also covers the signature column of its row
            if (FontFitLongText(cell(12), sFontName) > 14)
                frame.range(ws, QStringLiteral("L%1:N%1").arg(s.row)).Merge();
        } else if (s.role) {
            cell(10).setConstant(QString::fromUtf16(s.role));
        }
    }
    dateFormat(R("O22:O26"));

    // the executions heading: the designation without its execution, then the numbers below
    wb::Range heading =
        runCells(ws, spbRunOf(velto::SpecColBaseCaption, velto::SpecColLastBlockQuantity), 3, 3);
    heading.Merge();
    if (oAttDoc) {
        const QString ref = attr("aObozRef");
        if (IsCellReference(ref)) {
            heading.Cells(1, 1).setFormulaR1C1(ref + QStringLiteral(" & \"-\""));
        } else if (!ref.isEmpty()) {
            QString oboz = attr("aOboz"), base, isp, docCode;
            const QString b = BaseOboz(oboz, base, isp, docCode);
            if (!b.isEmpty()) heading.Cells(1, 1).setConstant(b + u'-');
        }
    }

    // designation, name, literas, sheets, organisation with the logo
    wb::Range oboz = R("P19:AE21");
    oboz.Font().setSize(fs(20, 18, 10));
    oboz.Merge();
    if (oAttDoc) AttribTextToCell(oboz.Cells(1, 1), attr("aObozRef"));
    wb::Range name = R("P22:X26");
    name.setWrapText(true);
    name.Merge();
    if (oAttDoc) {
        AttribTextToCell(name.Cells(1, 1), attr("aNaimRef"));
        name.Font().setSize(FontSizeByWordCount(name.Cells(1, 1).Text(), sFontName));
    }
    merged("Y22:AA22").Cells(1, 1).setConstant(QStringLiteral("Лит."));
    if (oAttDoc)
        LitesInsert(attr("aLiteRef"), R("Y23").Cells(1, 1), R("Z23").Cells(1, 1),
                    R("AA23").Cells(1, 1));
    merged("AB22:AC22").Cells(1, 1).setConstant(QStringLiteral("Лист"));
    merged("AB23:AC23");
    merged("AD22:AE22").Cells(1, 1).setConstant(QStringLiteral("Листов"));
    merged("AD23:AE23");
    wb::Range firm = R("Y24:AE26");
    firm.Font().setSize(fs(12, 11, 10));
    firm.setWrapText(true);
    firm.Merge();
    if (oAttDoc) AttribTextToCell(firm.Cells(1, 1), attr("aFirmRef"));
    LogoAdd(mWorksheet, sLogoFile, static_cast<float>(firm.Left()), static_cast<float>(firm.Top()),
            static_cast<float>(firm.Width()), static_cast<float>(firm.Height()));

    // the footer
    merged("A27:O27");
    wb::Range copied = R("P27:X27");
    copied.setHorizontalAlignment(xl::Left);
    copied.Merge();
    copied.Cells(1, 1).setConstant(QStringLiteral("Копировал:"));
    wb::Range format = R("Y27:AE27");
    format.setHorizontalAlignment(xl::Right);
    format.Merge();
    format.Cells(1, 1).setConstant(QStringLiteral("Формат А4"));
    setFooterLine(ws.Rows(27), sFontName);
    FormingYield();

    // the table header: the title of every column over rows 3 and 4 of its run, over the
    // quantities the caption and the base designation in row 3 and the execution numbers in
    // row 4 of each run
    for (const velto::SpecFormColumn& c : velto::kSpecFormBColumns) {
        if (c.count == 1) {
            if (const ColumnRun run = spbRuns()[size_t(c.column)]; run.span)
                runCells(ws, run, 3, 4).Merge();
            continue;
        }
        runCells(ws, spbRunOf(c.column, velto::SpecColBaseCaption - 1), 3, 3).Merge();
        runCells(ws, spbRunOf(velto::SpecColBaseCaption, c.column + c.count - 1), 3, 3).Merge();
        for (const ColumnRun& run : spbQuantityRuns())
            if (run.span) runCells(ws, run, 4, 4).Merge();
    }
    wb::Range notes = merged("A13:I26");
    notes.setHorizontalAlignment(xl::Left);
    notes.setOrientation(0);
    indentAlignedTexts(notes);
    notes.Font().setSize(fs(14, 14, 10));
    T("J13:M16").Merge();
    wb::Range approval = merged("J17:O18");
    approval.Font().setSize(fs(12, 12, 10));
    approval.setHorizontalAlignment(xl::Left);
    approval.setVerticalAlignment(xl::Center);
    approval.setWrapText(true);
    indentAlignedTexts(approval);
    if (oAttDoc) AttribTextToCell(approval.Cells(1, 1), attr("ObozLURef"));
    // the content rows merge every field, the executions rows only those from execution 3 on
    for (int r = 5; r <= 16; ++r)
        for (const ColumnRun& run : r <= 12 ? spbContentRuns() : spbExecutionRuns())
            runCells(ws, run, r, r).Merge();
    FormingYield();

    // the cells of the executions rows, of the block above the title block, of the title block
    // and of the footer that lie over several columns of the grid, each as one
    page.table.mergeWideCells(ws, 13, 16, 10, page.table.columns());
    frame.mergeWideCells(ws, 17, 27, 1, frame.columns());

    // the frame lines, in order
    auto lines = [&](const wb::Range& r) {
        r.Borders().setLineStyle(LineStyleContinuous());
        r.Borders().setWeight(nExtWeight);
    };
    auto allLines = [&](const char* address) { lines(R(address)); };
    if (bAccountFields) {
        lines(S("A1:N2"));
        lines(S("P1:AE2"));
    }
    allLines("A3:AE12");
    T("O3:AB3").Borders(xl::InsideVertical).setLineStyle(xl::None);
    lines(T("N13:AE16"));
    R("P17:AE18").Font().setColor(bCustomFields ? 0 : 16777215);
    if (bCustomFields) {
        allLines("P17:AE18");
    } else {
        wb::BorderRef right = R("P17:AE18").Borders(xl::EdgeRight);
        right.setLineStyle(LineStyleContinuous());
        right.setWeight(nExtWeight);
    }
    allLines("J19:AE26");
    for (int edge : {xl::EdgeLeft, xl::EdgeBottom}) {
        wb::BorderRef b = R("A13:I26").Borders(edge);
        b.setLineStyle(LineStyleContinuous());
        b.setWeight(nExtWeight);
    }
    R("A5:AE12").Borders(xl::InsideHorizontal).setWeight(nIntWeight);
    R("J19:O20").Borders(xl::InsideHorizontal).setWeight(nIntWeight);
    R("J22:O26").Borders(xl::InsideHorizontal).setWeight(nIntWeight);

    gorvix_page::setPlannedRowHeights(ws.Rows(1), spbFirstPageRows(), 3, 12);
    ws.Rows(27).setRowHeight(kFooterRowHeight);

    // the page loop starts from the footer row of the first page
    ws.Activate();
    R("A27").Select();
}

long clsGorvix::FormingSPBPages(clsAttDoc* oAttDoc, const QString& sFontName, long nFirstPageNumber,
                                int nIntWeight, int nExtWeight)
{
    using gorvix_page::at;
    wb::Worksheet& ws = need(mWorksheet);
    wb::Application* app = appOf(ws);
    auto fs = [&](double iso, double arial, double other) {
        return FontSizeByFontName(sFontName, iso, arial, other);
    };
    auto attr = [&](const char* member) {
        return oAttDoc->TextByName(QString::fromLatin1(member));
    };
    auto anchorRow = [&] { return app ? app->Selection().Row() : 27; };
    long pages = 1;
    int headerSource = 0; // first row of the header of the page where the latest group began
    // the execution numbers of a page's header, in the columns of the quantities
    const ColumnRun numberColumns =
        spbRunOf(velto::SpecColFirstQuantity, velto::SpecColLastBlockQuantity);
    QString note;
    long groupStart = 0;
    // the loop goes on while anything below the last footer row shows text, however many empty
    // rows stand between
    const TurnedPageLayout& page = spbPage();
    const GridForm& frame = page.frame;
    while (textBelow(ws, anchorRow(), 39)) {
        ++pages;
        const wb::Range block(mWorksheet, wb::Area{anchorRow(), 1, anchorRow() + 26, wb::MaxCols});
        const int top = block.Row();
        // the frame's cells of the page in the frame's letters, on the page grid
        auto B = [&](const char* address) { return frame.at(block, QString::fromLatin1(address)); };
        gorvix_page::rows(block, 2, 5).Insert();
        gorvix_page::setPlannedRowHeights(block, spbNextPageRows(), 2, 5);
        page.strip.range(ws, u"A1:N2").Copy(ws.Cells(top + 1, 1));
        if (headerSource)
            ws.Rows(headerSource, headerSource + 1).Copy(ws.Cells(top + 3, 1));
        else
            ws.Rows(3, 4).Copy(ws.Cells(top + 3, 1));

        // a page that begins with a group marker row takes that group's execution numbers
        wb::Range markerCell = ws.Cells(top + 5, spbRuns()[velto::SpecColOboz].first);
        const QString marker = markerCell.Text();
        if (isGroupMarker(marker)) {
            if (!note.isEmpty())
                FormingSPB_AddPageNumber(note, pages - 1, groupStart, nFirstPageNumber);
            for (int c = numberColumns.first; c <= numberColumns.last; ++c)
                ws.Cells(top + 4, c).setValue(ws.Cells(top + 5, c).Value());
            markerCell.Clear();
            runCells(ws, numberColumns, top + 5, top + 5).Clear();
            headerSource = top + 3;
            QStringList numbers;
            for (int c = numberColumns.first; c <= numberColumns.last; ++c) {
                const QString t = ws.Cells(top + 4, c).Text();
                if (rt::Like(t, QStringLiteral("##"))) numbers << t;
            }
            if (note.isEmpty())
                note = QStringLiteral("Исполнения ") + executionList(numbers);
            else
                note += u'\n' + QString(14, u' ') + executionList(numbers);
            groupStart = pages;
        }

        // the title block and the footer
        gorvix_page::rows(block, 23, 27).Insert();
        wb::Range stamp = gorvix_page::rows(block, 23, 27);
        gorvix_page::setPlannedRowHeights(block, spbNextPageRows(), 23, 26);
        stamp.Font().setName(sFontName);
        stamp.Font().setSize(kFrameRowLettering.of(sFontName));
        stamp.setNumberFormat(QStringLiteral("General"));
        stamp.setHorizontalAlignment(xl::Center);
        stamp.setOrientation(0);
        B("A23:I26").Merge();
        frame.range(ws, u"J21:O21").Copy(B("J26"));
        B("M23:N23").Merge();
        for (const char* m : {"J24:J25", "K24:K25", "L24:L25", "M24:N25", "O24:O25"})
            B(m).Merge();
        B("L24:L25").setShrinkToFit(true);
        wb::Range date = B("O24:O25");
        date.Font().setSize(fs(8, 7, 10));
        date.setHorizontalAlignment(xl::Center);
        date.setNumberFormat(QStringLiteral("dd.mm.yy"));
        date.setShrinkToFit(true);
        if (oAttDoc) {
            const QString marker = attr("aIzmlRef");
            // the change cells show nothing where the change concerns all sheets or none
            auto change = [&](const char* cell, const char* member) {
                const QString f = IzmFormula(marker, attr(member));
                if (!f.isEmpty() && IsCellReference(marker) && f.startsWith(QLatin1String("=IF(")))
                    B(cell).Cells(1, 1).setFormulaR1C1(f);
                else
                    AttribTextToCell(B(cell).Cells(1, 1), f);
            };
            change("J24", "aIzmeRef");
            change("K24", "aIzmlRef");
            change("L24", "aNdocRef");
            change("O24", "aIzmdRef");
        }
        wb::Range oboz = B("P23:AD26");
        oboz.Font().setSize(fs(20, 18, 10));
        oboz.Merge();
        oboz.setVerticalAlignment(xl::Center);
        if (oAttDoc) AttribTextToCell(oboz.Cells(1, 1), attr("aObozRef"));
        wb::Range sheetLabel = B("AE23:AE24");
        sheetLabel.Merge();
        sheetLabel.setVerticalAlignment(xl::Center);
        sheetLabel.Cells(1, 1).setConstant(QStringLiteral("Лист"));
        wb::Range number = B("AE25:AE26");
        number.Merge();
        number.Font().setSize(fs(12, 11, 10));
        number.setVerticalAlignment(xl::Center);
        number.Cells(1, 1).setConstant(QString::number(pages + nFirstPageNumber - 1));
        ws.Rows(27).Copy(ws.Cells(top + 26, 1));
        gorvix_page::setPlannedRowHeights(block, spbNextPageRows(), 6, 22);
        gorvix_page::rows(block, 27, 27).setRowHeight(kFooterRowHeight);

        for (int r = top + 5; r <= top + 21; ++r)
            for (const ColumnRun& run : spbContentRuns())
                runCells(ws, run, r, r).Merge();
        frame.mergeWideCells(ws, top + 22, top + 25, 1, frame.columns());
        for (const char* a : {"A6:AE22", "J22:AE26", "A22:I26"}) {
            B(a).Borders().setLineStyle(LineStyleContinuous());
            B(a).Borders().setWeight(nExtWeight);
        }
        B("A6:AE22").Borders(xl::InsideHorizontal).setWeight(nIntWeight);
        B("J23:O24").Borders(xl::InsideHorizontal).setWeight(nIntWeight);
        ws.Activate();
        B("A27").Select();
        formingStopPoint();
    }
    if (!note.isEmpty()) {
        FormingSPB_AddPageNumber(note, pages, groupStart, nFirstPageNumber);
        wb::Range notes = frame.range(ws, u"A13:I26");
        notes.Cells(1, 1).setConstant(note);
        notes.setVerticalAlignment(xl::Center);
    }
    if (pages > 1) frame.cell(ws, 23, 28).setValue(static_cast<double>(nFirstPageNumber));
    return pages;
}

void clsGorvix::FormingSPBFinish(clsAttDoc* oAttDoc, const QString& sFontName,
                                 long nFirstPageNumber, bool bForPrint, bool bChangeSheet,
                                 bool bLinedLR, long nPages, int nIntWeight, int nExtWeight,
                                 long& nPagesCount)
{
    using gorvix_page::at;
    wb::Worksheet& ws = need(mWorksheet);
    auto fs = [&](double iso, double arial, double other) {
        return FontSizeByFontName(sFontName, iso, arial, other);
    };
    auto attr = [&](const char* member) {
        return oAttDoc->TextByName(QString::fromLatin1(member));
    };
    const int footer = 27 + 26 * static_cast<int>(nPages - 1);
    const TurnedPageLayout& page = spbPage();
    if (bChangeSheet) {
        const wb::Range block(mWorksheet, wb::Area{footer + 1, 1, footer + 39, wb::MaxCols});
        // the change sheet's cells in its own letters, on the page grid
        const GridForm& sheetCells = page.changeSheet;
        auto B = [&](const char* address) {
            return sheetCells.at(block, QString::fromLatin1(address));
        };
        auto merged = [&](const char* address) {
            wb::Range r = B(address);
            r.Merge();
            return r;
        };
        const long sheet = nPages + nFirstPageNumber;
        wb::Range all = gorvix_page::rows(block, 1, 39);
        all.setOrientation(-90);
        all.Font().setSize(fs(11, 11, 10));
        all.setVerticalAlignment(xl::Center);
        all.setHorizontalAlignment(xl::Center);
        // the binding strip over the frame, the frame's rows across the register's graphs
        gorvix_page::setPlannedRowHeights(block, spbChangeSheetRows(), 1, 39);
        page.strip.range(ws, u"A1:N2").Copy(ws.Cells(block.Row(), 1));
        page.strip.at(block, u"O1:AE2").Merge();

        // the title block of the change sheet
        const QString izml = oAttDoc ? attr("aIzmlRef") : QString();
        // the change cells show nothing where the change concerns all sheets or none
        auto change = [&](wb::Range cell, const char* member) {
            if (!oAttDoc) return;
            const QString f = IzmFormula(izml, attr(member));
            if (!f.isEmpty() && IsCellReference(izml) && f.startsWith(QLatin1String("=IF(")))
                cell.setFormulaR1C1(f);
            else
                AttribTextToCell(cell, f);
        };
        wb::Range izm = merged("A3:A4");
        izm.Cells(1, 1).setConstant(QStringLiteral("Изм."));
        izm.setVerticalAlignment(xl::Top);
        izm.Font().setSize(fs(10, 8, 10));
        change(merged("B3:C4").Cells(1, 1), "aIzmeRef");
        merged("D3:D4");
        auto label = [&](const char* address, const char16_t* text) {
            wb::Range r = merged(address);
            r.Cells(1, 1).setConstant(QString::fromUtf16(text));
            r.Font().setSize(kFrameRowLettering.of(sFontName));
        };
        label("A5:A6", u"Лист");
        change(merged("B5:C6").Cells(1, 1), "aIzmlRef");
        merged("D5:D6");
        label("A7:A11", u"№ докум.");
        wb::Range doc = merged("B7:C11");
        doc.setShrinkToFit(true);
        change(doc.Cells(1, 1), "aNdocRef");
        merged("D7:D11");
        // the signature and the date end where the register's graphs let them: Подп. over
        // rows 12 and 13 (15 mm), Дата in row 14 (10 mm), the designation to row 35
        label("A12:A13", u"Подп.");
        merged("B12:C13");
        merged("D12:D13");
        label("A14", u"Дата");
        wb::Range date = merged("B14:C14");
        date.Font().setSize(kTurnedDateLettering.of(sFontName));
        date.setShrinkToFit(true);
        change(date.Cells(1, 1), "aIzmdRef");
        merged("D14");
        wb::Range oboz = merged("A15:D35");
        oboz.Font().setSize(fs(20, 18, 10));
        if (oAttDoc) AttribTextToCell(oboz.Cells(1, 1), attr("aObozRef"));
        wb::Range number = merged("A36:B39");
        number.Font().setSize(fs(12, 11, 10));
        number.Cells(1, 1).setConstant(QString::number(sheet));
        merged("C36:D39").Cells(1, 1).setConstant(QStringLiteral("Лист"));

        // the register, its rows from the title block up (E to AE), the first under its heads
        B("E3:AE39").setHorizontalAlignment(xl::Left);
        B("E3:AE39").setVerticalAlignment(xl::Center);
        const std::pair<int, int> registerRows[] = {{3, 5},   {6, 8},   {9, 12},  {13, 15},
                                                    {16, 18}, {19, 22}, {23, 26}, {27, 32},
                                                    {33, 35}, {36, 39}};
        const int d = block.Row() - 1;
        for (int line = wb::columnNumber(QStringLiteral("E"));
             line <= wb::columnNumber(QStringLiteral("AE")); ++line) {
            const ColumnRun columns = sheetCells.run(line);
            for (const auto& [r1, r2] : registerRows) {
                wb::Range cell = runCells(*block.Parent(), columns, r1 + d, r2 + d);
                cell.Merge();
                if (r1 == 23) cell.setShrinkToFit(true);
            }
        }
        if (oAttDoc) AttribTextToCell(B("AE3").Cells(1, 1), attr("aIzmeRef"));
        B("AE6").Cells(1, 1).setFormulaR1C1(QStringLiteral("=IF(R[-3]C=\"\",\"\",\"—\")"));
        B("AE9").Cells(1, 1).setFormulaR1C1(
            QStringLiteral("=IF(R[-6]C=\"\",\"\",IF(R[-6]C=\"—\",\"—\",\"Все\"))"));
        B("AE13").Cells(1, 1).setFormulaR1C1(QStringLiteral("=IF(R[-10]C=\"—\",\"Все\",\"\")"));
        B("AE16").Cells(1, 1).setConstant(QString());
        const QString n = QString::number(sheet);
        B("AE19").Cells(1, 1).setFormulaR1C1(
            QStringLiteral("=IF(AND(R[-10]C<>\"\", R[-10]C<>\"—\"),\"") + n +
            QStringLiteral("\",IF(AND(R[-3]C<>\"\", R[-3]C<>\"—\"),\"") + n +
            QStringLiteral("\",IF(AND(R[-10]C=\"\", R[-3]C=\"\"),\"\",\"—\")))"));
        if (oAttDoc) AttribTextToCell(B("AE23").Cells(1, 1), attr("aNdocRef"));
        B("AE27").Cells(1, 1).setFormulaR1C1(QStringLiteral("=IF(R[-4]C=\"\",\"\",\"—\")"));
        if (oAttDoc) AttribTextToCell(B("AE36").Cells(1, 1), attr("aIzmdRef"));
        // the date as the title block's, whole in its 10 mm
        B("AE36").Font().setSize(kTurnedDateLettering.of(sFontName));
        B("AE36").setShrinkToFit(true);
        merged("AH3:AH39").Cells(1, 1).setConstant(QStringLiteral("Лист регистрации изменений"));
        merged("AG6:AG18").Cells(1, 1).setConstant(QStringLiteral("Номера листов (страниц)"));
        struct Header {
            const char* address;
            const char16_t* text;
            double iso, arial, other; // 0: the block's size
        };
        const Header headers[] = {
            {"AF3:AG5", u"Изм.", 0, 0, 0},
            {"AF6:AF8", u"изменен-\nных", 11, 9, 10},
            {"AF9:AF12", u"заменен-\nных", 11, 9, 10},
            {"AF13:AF15", u"новых", 11, 9, 10},
            {"AF16:AF18", u"аннулиро-\nванных", 10, 8, 10},
            {"AF19:AG22", u"Всего\nлистов\n(страниц)\nв докум.", 10, 9, 10},
            {"AF23:AG26", u"№\nдокум.", 0, 0, 0},
            {"AF27:AG32", u"Входящий №\nсопроводительного\nдокум. и дата", 8, 7, 10},
            {"AF33:AG35", u"Подп.", 0, 0, 0},
            {"AF36:AG39", u"Дата", 0, 0, 0},
        };
        for (const Header& h : headers) {
            wb::Range r = merged(h.address);
            r.Cells(1, 1).setConstant(QString::fromUtf16(h.text));
            if (h.iso > 0) r.Font().setSize(fs(h.iso, h.arial, h.other));
        }
        sheetCells.mergeWideCells(ws, block.Row() + 2, block.Row() + 38, 1, sheetCells.columns());
        wb::Range frame = B("A3:AH39");
        frame.Borders().setLineStyle(LineStyleContinuous());
        frame.Borders().setWeight(nExtWeight);
        B("B3:D19").Borders(xl::InsideVertical).setWeight(nIntWeight);
        // the register's rows ruled as the A4 change sheet's, or not at all
        if (bLinedLR)
            B("E3:AE39").Borders(xl::InsideVertical).setWeight(nIntWeight);
        else
            B("E3:AE39").Borders(xl::InsideVertical).setLineStyle(xl::None);
        FormingYield();

        // the new column A: the footer of the change sheet, in the margin left of the frame
        ws.Columns(1).Insert();
        wb::Range a = ws.Columns(1);
        a.setOrientation(-90);
        a.setColumnWidth(PageGrid({0, 4.9}).characterWidths(ws.Parent()->styles().at(0).font)[0]);
        a.setHorizontalAlignment(xl::General);
        a.Font().setName(sFontName);
        a.Font().setSize(kFooterLettering.of(sFontName));
        auto footerCells = [&](int r1, int r2) {
            return ws.range(ws.Cells(block.Row() + r1 - 1, 1), ws.Cells(block.Row() + r2 - 1, 1));
        };
        footerCells(1, 16).Merge();
        wb::Range copied = footerCells(17, 26);
        copied.setVerticalAlignment(xl::Top);
        copied.Merge();
        copied.Cells(1, 1).setConstant(QStringLiteral("Копировал:"));
        wb::Range format = footerCells(27, 39);
        format.setVerticalAlignment(xl::Bottom);
        format.Merge();
        format.Cells(1, 1).setConstant(QStringLiteral("Формат А4"));
    }

    // the number of sheets
    nPagesCount = nPages + nFirstPageNumber - (bChangeSheet ? 0 : 1);
    // the number of sheets, in Листов of the first title block (a column on with the change
    // sheet's footer column before it)
    ws.Cells(23, page.frame.first(30) + (bChangeSheet ? 1 : 0))
        .setConstant(QString::number(nPagesCount));
    ws.Rows(5).Show();
    FormingRolledMetal(mWorksheet);
    FormingYield();

    if (bForPrint) {
        // The sheet is an A4 sheet turned, bound along its top edge: the stamp rows above every
        // frame stand in the 20-mm margin there, the change sheet's footer column left of it in
        // the 5-mm margin at the left.
        FramePlace place;
        place.firstColumn = bChangeSheet ? 2 : 1;
        place.rowsAbove = 2;
        place.leftMm = 5;
        place.topMm = 20;
        formedPageSetup(ws,
                        QStringLiteral("$A:$") +
                            wb::columnLetters(page.grid.columns() + (bChangeSheet ? 1 : 0)),
                        xl::Landscape, xl::PaperA4, place);
        for (long i = 1; i <= nPages; ++i)
            tryStep([&] {
                ws.setHPageBreakLocation(static_cast<int>(i), 28 + 26 * static_cast<int>(i - 1));
            });
        tryStep([&] { SplitRowAndFreezPanes(mWorksheet, 100, 4); });
    } else {
        SplitRowAndFreezPanes(mWorksheet, 100, 4);
    }
}
