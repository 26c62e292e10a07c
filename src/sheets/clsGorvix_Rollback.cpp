// The way back from a formed document sheet to its edit form: the logo, lines, merges, margin
// columns, frame rows, change sheet and empty grid columns go; the header texts the forming
// used up come back; the edit layout of the kind is laid out again.

#include "sheets/GorvixLayoutSupport.h"
#include "sheets/PagedForming.h"
#include "sheets/clsGorvix.h"

#include "core/SpecFormColumns.h"

#include <QHash>
#include <algorithm>
#include <vector>

using namespace gorvix_layout;
namespace xl = wb::xl;

namespace {

// The application's alerts and screen updating as the rollback found them: alerts come back
// on when they were on, screen updating as it was, whether the rollback ends or fails.
class ApplicationFlagsKept {
public:
    explicit ApplicationFlagsKept(wb::Application* app)
        : m_app(app), m_alerts(app && app->DisplayAlerts),
          m_screen(app ? app->ScreenUpdating : true)
    {
    }
    ~ApplicationFlagsKept()
    {
        if (!m_app) return;
        m_app->DisplayAlerts = m_alerts;
        m_app->ScreenUpdating = m_screen;
    }
    ApplicationFlagsKept(const ApplicationFlagsKept&) = delete;
    ApplicationFlagsKept& operator=(const ApplicationFlagsKept&) = delete;

private:
    wb::Application* m_app;
    bool m_alerts;
    bool m_screen;
};

// Clears the object's current worksheet when the rollback is left.
template <class Clear> struct AtEnd {
    Clear clear;
    ~AtEnd() { clear(); }
};
template <class Clear> AtEnd(Clear) -> AtEnd<Clear>;

// Every line of the sheet gone: the formats of its cells, rows and columns lose their edges
// (no cell is made for it, so a sheet used far down costs no more than its cells).
void noLinesAnywhere(wb::Worksheet& ws)
{
    wb::StylePool& pool = ws.Parent()->styles();
    QHash<int, int> memo;
    auto withoutLines = [&](int id) {
        if (id < 0) return id;
        if (auto it = memo.constFind(id); it != memo.constEnd()) return it.value();
        wb::Style s = pool.at(id);
        for (wb::Border& b : s.borders)
            b.lineStyle = xl::None;
        const int n = pool.intern(s);
        memo.insert(id, n);
        return n;
    };
    for (const auto& [k, cell] : ws.cells())
        ws.cellRef(wb::Worksheet::keyRow(k), wb::Worksheet::keyCol(k)).style =
            withoutLines(cell.style);
    for (auto& [r, info] : ws.rowInfo())
        info.style = withoutLines(info.style);
    ws.columnInfo().changeExisting(
        1, wb::MaxCols, [&](wb::LineInfo& info) { info.style = withoutLines(info.style); });
    ws.touch();
}

// The edit sheet's columns of the designation and the name of a specification.
constexpr int kObozColumn = velto::WorksheetColumn(velto::SpecColOboz);
constexpr int kNaimColumn = velto::WorksheetColumn(velto::SpecColNaim);

wb::Range findInDesignations(wb::Worksheet& ws, const QString& what)
{
    return ws.Columns(kObozColumn).Find(what, {}, xl::Values, xl::Part);
}

// The caption of the quantities of form B, which its header rows show.
QString quantitiesCaption()
{
    return velto::SpecFormColumnAt(velto::kSpecFormBColumns, velto::SpecColFirstQuantity)
        .caption.toString();
}

// The runs of a formed variant-B sheet's page grid that print a column of form B: those of
// the grid of now, or those of a grid laid before (while the change sheet's register had no
// rows, or before the grid was laid from millimetres) where the sheet's header shows the
// designation where that grid put it and the grid of now does not.
std::vector<ColumnRun> formBRuns(const wb::Worksheet& ws, int column)
{
    using RunsOf = std::vector<ColumnRun> (*)(const velto::SpecFormColumn&);
    const velto::SpecFormColumn& c = velto::SpecFormColumnAt(velto::kSpecFormBColumns, column);
    // the designation and the name: the grids part before the one or the other
    const auto shows = [&](RunsOf runs) {
        for (int title : {velto::SpecColOboz, velto::SpecColNaim}) {
            const velto::SpecFormColumn& t =
                velto::SpecFormColumnAt(velto::kSpecFormBColumns, title);
            if (ws.textAt(3, runs(t).front().first) != t.caption) return false;
        }
        return true;
    };
    for (RunsOf runs : {RunsOf(printedRuns), RunsOf(unruledRegisterRuns), RunsOf(earlierRuns)})
        if (shows(runs)) return runs(c);
    return printedRuns(c);
}

// The runs of the formed page grid that print the quantities of form B, one an execution.
std::vector<ColumnRun> quantityRuns(const wb::Worksheet& ws)
{
    return formBRuns(ws, velto::SpecColFirstQuantity);
}

// The group marker rows of the execution blocks back where the page loop emptied them: a
// following page whose header shows other execution numbers than the page before begins a
// group, and its first table row gets the group's number and execution numbers again. Pages of
// the formed grid: the block of page n begins at row 27 + 26 (n - 2), its header numbers on
// the block's row 5 in the columns of the quantities, its first table row below them, the
// marker in the first column of the designation.
void groupMarkersBack(wb::Worksheet& ws)
{
    const std::vector<ColumnRun> quantities = quantityRuns(ws);
    const int firstNumberCol = quantities.front().first;
    const int lastNumberCol = quantities.back().last;
    const int markerCol = formBRuns(ws, velto::SpecColOboz).front().first;
    auto numbers = [&](int row) {
        QStringList n;
        for (int c = firstNumberCol; c <= lastNumberCol; ++c)
            n << ws.textAt(row, c);
        return n;
    };
    QStringList previous = numbers(4);
    int group = 0;
    for (int top = 27;; top += 26) {
        // a following page repeats the table header with its quantity caption
        if (ws.Rows(top + 3).Find(quantitiesCaption(), {}, xl::Values, xl::Part).isNothing()) break;
        const QStringList current = numbers(top + 4);
        if (current != previous) {
            ws.Cells(top + 5, markerCol).setConstant(QString::number(group++));
            for (int c = firstNumberCol; c <= lastNumberCol; ++c)
                if (!ws.textAt(top + 4, c).isEmpty())
                    ws.Cells(top + 5, c).setValue(ws.Cells(top + 4, c).Value());
        }
        previous = current;
    }
}

// The variant-B sheet gets its edit header rows and execution numbers back and loses the
// project-index column. Answers the columns that got a placeholder execution number, which
// only keeps an empty execution column from being taken for an empty grid column.
std::vector<int> undoVariantB(wb::Worksheet& ws)
{
    if (ws.range(QStringLiteral("A1:A27")).Text().isEmpty())
        ws.range(QStringLiteral("A:A")).Delete();
    const std::vector<ColumnRun> runs = quantityRuns(ws);
    groupMarkersBack(ws);
    ws.Rows(1, 2).Delete();
    ws.Rows(3, 6).Insert();
    ws.Rows(15, 18).Copy(ws.Rows(3, 6));

    const QString caption = quantitiesCaption();
    const wb::Range head = ws.Rows(1).Find(caption, {}, xl::Values, xl::Part);
    if (head.isNothing())
        throw rt::Error(QStringLiteral("Заголовок \"%1\" не найден").arg(caption), 91);
    const int row = head.Row() + 1;
    // the number of each execution's quantity column, in the first column of its run: "-" for
    // the basic execution, then "01", "02" and so on
    std::vector<int> placeholders;
    for (size_t k = 0; k < runs.size(); ++k) {
        wb::Range cell = ws.Cells(row, head.Column() + runs[k].first - runs.front().first);
        if (!cell.Text().isEmpty()) continue;
        const QString text = k == 0 ? QStringLiteral("-")
                                    : QStringLiteral("%1").arg(int(k), 2, 10, QLatin1Char('0'));
        cell.setConstant(text);
        cell.Font().setColorIndex(2);
        placeholders.push_back(cell.Column());
    }

    wb::Range project = ws.Rows(6).Find(QStringLiteral("Код"), {}, xl::Values, xl::Part);
    if (project.isNothing())
        project = ws.Rows(6).Find(QStringLiteral("Шифр"), {}, xl::Values, xl::Part);
    if (!project.isNothing()) {
        const int gone = project.Column();
        project.EntireColumn().Delete();
        std::erase(placeholders, gone);
        for (int& c : placeholders)
            if (c > gone) --c;
    }
    return placeholders;
}

// The columns of the used range that show no text deleted, from the last to the first, each
// looked at after those after it were deleted (which may change what a formula shows). The
// texts are read in one walk over the cells, and the neighbouring columns that show none and
// hold no formula go in one deletion: a sheet used far off (a cell at XFD1048576) costs as
// much as the cells it holds. The placeholder columns move left with the columns deleted.
void deleteEmptyColumns(wb::Worksheet& ws, std::vector<int>& placeholders)
{
    const wb::Range used = ws.UsedRange();
    const int last = used.Column() + used.ColumnsCount() - 1;
    // whether a column shows a text of a cell without a formula; whether it holds a formula
    std::vector<char> shown(size_t(last) + 1, 0), formula(size_t(last) + 1, 0);
    for (const auto& [k, cell] : ws.cells()) {
        const int col = wb::Worksheet::keyCol(k);
        if (col > last) continue;
        if (!cell.formula.isEmpty())
            formula[size_t(col)] = 1;
        else if (!ws.textAt(wb::Worksheet::keyRow(k), col).isEmpty())
            shown[size_t(col)] = 1;
    }
    auto deleted = [&](int first, int lastOne) {
        ws.Columns(first, lastOne).Delete();
        for (int& p : placeholders)
            if (p > lastOne) p -= lastOne - first + 1;
    };
    for (int c = last; c >= 1;) {
        if (shown[size_t(c)]) {
            --c;
        } else if (formula[size_t(c)]) {
            // what its formulas show now
            if (ws.Columns(c).Text().isEmpty()) deleted(c, c);
            --c;
        } else {
            int first = c;
            while (first > 1 && !shown[size_t(first - 1)] && !formula[size_t(first - 1)])
                --first;
            deleted(first, c);
            c = first - 1;
        }
    }
}

// The section headings of a specification that its edit layout keeps merged over the
// designation and the name.
void specificationHeadings(wb::Worksheet& ws, bool variantA)
{
    auto de = [&](int row) {
        return ws.range(ws.Cells(row, kObozColumn), ws.Cells(row, kNaimColumn));
    };
    if (variantA) {
        const wb::Range peda = findInDesignations(ws, QStringLiteral("Переменные данные"));
        if (!peda.isNothing()) {
            wb::Range r = de(peda.Row());
            r.ClearContents();
            r.Merge();
            r.Cells(1, 1).setConstant(QStringLiteral("Переменные данные для исполнений"));
            r.setHorizontalAlignment(xl::Center);
            r.Font().setUnderline(xl::UnderlineSingle);
        }
        const wb::Range diff = findInDesignations(ws, QStringLiteral("Различия исполнений"));
        if (!diff.isNothing())
            for (int r = diff.Row(); !ws.textAt(r, kObozColumn).isEmpty(); ++r) {
                de(r).setHorizontalAlignment(xl::Left);
                de(r).Merge();
            }
    }

    // every installation-notes heading once
    const wb::Range column = ws.Columns(kObozColumn);
    wb::Range found = findInDesignations(ws, QStringLiteral("Устанавливают п"));
    const int first = found.isNothing() ? 0 : found.Row();
    while (!found.isNothing()) {
        wb::Range r = de(found.Row());
        r.Font().setUnderline(xl::UnderlineSingle);
        r.setHorizontalAlignment(xl::Center);
        r.Merge();
        found = column.FindNext(ws.Cells(found.Row(), kObozColumn));
        if (!found.isNothing() && found.Row() == first) break;
    }

    const wb::Range notes = findInDesignations(ws, QStringLiteral("Примечани"));
    if (!notes.isNothing()) {
        const wb::Range used = ws.UsedRange();
        const int last = used.Row() + used.RowsCount() - 1;
        for (int r = notes.Row(); r <= last; ++r)
            if (!ws.textAt(r, kObozColumn).isEmpty()) de(r).Merge();
    }
}

// The quantities of a specification at the lettering of the edit form's rows again, from its
// first table row down: the forming set each one in the lettering that keeps it clear of the
// lines of its printed column.
void quantitiesAtRowLettering(wb::Worksheet& ws, bool variantA, int firstRow)
{
    const int first =
        velto::WorksheetColumn(variantA ? velto::SheetColQuantity : velto::SpecColFirstQuantity);
    const int last = velto::WorksheetColumn(variantA ? velto::SheetColQuantity
                                                     : velto::SpecColLastBlockQuantity);
    for (int r = firstRow, end = ws.lastUsedRow(); r <= end; ++r)
        for (int c = first; c <= last; ++c) {
            if (ws.textAt(r, c).isEmpty()) continue;
            const wb::Range cell = ws.Cells(r, c);
            const double size = clsGorvix::RowFontSize(cell.Font().Name());
            if (cell.Font().Size() != size) cell.Font().setSize(size);
        }
}

} // namespace

bool clsGorvix::Rollback(Sheet& oWorksheet, const QString& sFontName)
{
    wb::Worksheet& ws = need(oWorksheet);
    int rowHead = 0, colFrmt = 0, colPrim = 0;
    Sheet recognised = oWorksheet;
    const DocumentState formed = StateOfDocument(recognised, rowHead, colFrmt, colPrim);
    // an edit sheet, or a sheet without a document, has nothing to roll back
    if (!IsFormed(formed)) return false;

    wb::Application* app = appOf(ws);
    ApplicationFlagsKept flags(app);
    mWorksheet = oWorksheet;
    AtEnd clearCurrent{[this] { mWorksheet.reset(); }};
    if (app) {
        app->DisplayAlerts = false;
        app->ScreenUpdating = false;
    }
    wb::SheetView& win = activeWindow(ws);
    win.view = xl::NormalView;
    win.displayGridlines = true;
    win.freezePanes = false;

    std::erase_if(ws.pictures(), [](const wb::Picture& p) {
        return p.name.compare(u"LOGO", Qt::CaseInsensitive) == 0;
    });
    ws.touch();

    noLinesAnywhere(ws);
    ws.mergesRef().clear();

    int firstKept = 2;
    std::vector<int> placeholders; // columns of placeholder execution numbers, in row 2
    if (formed != DocumentState::SpbFormed) {
        ws.range(QStringLiteral("A:B")).Delete();
        // the A3 lists, their A4 sheets on a worksheet of their own
        if (formed == DocumentState::VsaFormed || formed == DocumentState::VpaFormed ||
            formed == DocumentState::ViFormed || formed == DocumentState::VdeaFormed) {
            firstKept = 3;
            if (wb::Worksheet* a4 = a4SheetsOf(ws)) a4->Delete();
        }
    } else {
        placeholders = undoVariantB(ws);
        firstKept = 7;
    }
    PageBreaksDelete(firstKept);

    deleteEmptyColumns(ws, placeholders);
    // The placeholders have kept the execution columns; a number of an execution the
    // specification does not have is no part of its header.
    for (int c : placeholders)
        ws.Cells(2, c).ClearContents();

    Sheet current = oWorksheet;
    const DocumentState edit = StateOfDocument(current, rowHead, colFrmt, colPrim);
    ColumnsWidthAndHeadOf(edit, sFontName, true, 0);
    if (IsSpecificationEdit(edit)) {
        specificationHeadings(ws, edit == DocumentState::SpaEdit);
        quantitiesAtRowLettering(ws, edit == DocumentState::SpaEdit, firstKept);
    }

    ws.Activate();
    SplitRowAndFreezPanes(oWorksheet, 100, firstKept - 1);
    return true;
}
