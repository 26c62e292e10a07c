// Document sheets of a workbook: a new sheet for a new document, naming a sheet after its
// designation, deleting a document with its list row, finding the sheet of a designation,
// edit-form rows, and the page-row removal and screen repaint that rollback and forming use.

#include "sheets/GorvixLayoutSupport.h"
#include "sheets/PageRows.h"
#include "sheets/PagedForming.h"
#include "sheets/clsGorvix.h"

#include "attributes/clsAttDoc.h"
#include "core/SystemCalls.h"
#include "core/TextHelpers.h"
#include "platform/runtime/Like.h"

#include <algorithm>
#include <cmath>
#include <utility>
#include <vector>

using namespace gorvix_layout;
namespace xl = wb::xl;

namespace {

const QString kListName = QStringLiteral("список");
const QString kNewSheetName = QStringLiteral("Новый");
const QString kNoDesignation = QStringLiteral("Ничего");
// A workbook saved as a spreadsheet file has a name of this form.
const QString kSavedPattern = QStringLiteral("*.[xX][lL][sS][xX]");
const QString kSaveFilter = QStringLiteral("Книга Microsoft Excel (*.xlsx),*.xlsx");

// Sets a flag for its lifetime and clears it at the end, whatever path leaves the scope.
class FlagWhile {
public:
    explicit FlagWhile(bool& flag) : m_flag(flag) { m_flag = true; }
    ~FlagWhile() { m_flag = false; }
    FlagWhile(const FlagWhile&) = delete;
    FlagWhile& operator=(const FlagWhile&) = delete;

private:
    bool& m_flag;
};

// The column whose title in row 1 of the list sheet is the text, or 0.
int titleColumn(wb::Worksheet& list, const QString& title)
{
    const int last = list.UsedRange().area().c2;
    for (int c = 1; c <= last; ++c)
        if (velto::WorkbookText(list.textAt(1, c)) == title) return c;
    return 0;
}

// The first row from 2 on whose cell in the column shows the text, or 0; a no-break space in
// either counts as a blank.
int rowShowing(wb::Worksheet& list, int col, const QString& text)
{
    if (col <= 0) return 0;
    const QString wanted = velto::WorkbookText(text);
    const int last = list.UsedRange().area().r2;
    for (int r = 2; r <= last; ++r)
        if (velto::WorkbookText(list.textAt(r, col)) == wanted) return r;
    return 0;
}

int lastUsedRow(wb::Worksheet& ws)
{
    return ws.UsedRange().area().r2;
}

// The last of the rows from `row` on, up to `last`, that hold no cell and no line of their own
// (row - 1 when `row` holds one): rows that stand alike, as high as the sheet's rows are.
int lastPlainRow(const wb::Worksheet& ws, int row, int last)
{
    const std::vector<wb::CellStore::Row>& rows = ws.cells().rows();
    const auto cells =
        std::lower_bound(rows.begin(), rows.end(), row,
                         [](const wb::CellStore::Row& x, int r) { return x.row < r; });
    int next = cells == rows.end() ? last + 1 : cells->row;
    const auto line = ws.rowInfo().lower_bound(row);
    if (line != ws.rowInfo().end()) next = std::min(next, line->first);
    return std::min(next - 1, last);
}

} // namespace

bool clsGorvix::DocumentIsNew(Sheet& oWorksheet, const QString& sFontName, Sheet& oNewWorkSheet)
{
    return velto::CatchFailure(dllFailure("DocumentIsNew"), false, [&]() -> bool {
        wb::Worksheet& ws = need(oWorksheet);
        wb::Workbook* book = ws.Parent();
        wb::Application* app = book->application();
        if (!rt::Like(book->Name(), kSavedPattern)) {
            if (app) app->Visible = true;
            const QString proposed = book->Name() + QStringLiteral(".xlsx");
            const QString answer = app && app->saveAsDialog
                                       ? app->GetSaveAsFilename(proposed, kSaveFilter)
                                       : velto::GetSaveAsFilename(proposed, kSaveFilter);
            if (answer != QLatin1String("False") && !answer.isEmpty()) book->SaveAs(answer);
            if (!rt::Like(book->Name(), kSavedPattern)) {
                velto::MsgBox(QStringLiteral("Для продолжения сохраните один раз файл"),
                              rt::mb::Exclamation, dllTitle());
                return false;
            }
        }
        FindSPIS(book, sFontName);

        wb::Worksheet* existing = nullptr;
        try {
            existing = &book->Worksheets(kNewSheetName);
        } catch (const rt::Error&) {
            existing = nullptr; // no such sheet yet
        }
        if (!existing) {
            wb::Worksheet* added =
                book->addSheet(nullptr, book->sheet(book->Count()), kNewSheetName);
            oNewWorkSheet = added->shared_from_this();
            return true;
        }
        // "c" in "c именем" is the Latin letter, as the message has always read
        velto::MsgBox(QStringLiteral("Лист c именем \"") + kNewSheetName +
                          QStringLiteral("\" должен быть удален или переименован"),
                      rt::mb::Exclamation, dllTitle());
        oNewWorkSheet = existing->shared_from_this();
        return false;
    });
}

void clsGorvix::NewWorksheetName(Sheet& oSheetSpec, clsAttDoc& oAD, QString& sOboz, QString& sIzme,
                                 const QString& /*sShee*/, int /*FColor*/, bool& bExcelDocIsNew,
                                 bool& gbNoWorkSheetChange, const QString& sFontName)
{
    try {
        wb::Worksheet& ws = need(oSheetSpec);
        wb::Workbook* book = ws.Parent();
        if (ws.Name() == kListName) return;
        QString newName = sOboz;
        if (!sIzme.isEmpty()) newName = sOboz + QLatin1Char('(') + sIzme + QLatin1Char(')');
        // a designation may hold characters a sheet name cannot, or be too long for one
        newName = wb::validSheetName(newName);

        wb::Range cell = CellSpis(oSheetSpec);
        if (!bExcelDocIsNew && cell.isNothing()) return;

        if (sOboz.isEmpty()) {
            ws.setName(kNoDesignation);
            newName = kNoDesignation;
            if (wb::Worksheet* list = book->sheet(kListName)) ws.Move(nullptr, list);
        } else {
            ws.setName(newName);
            oAD.aShee(newName);
        }

        {
            FlagWhile quiet(gbNoWorkSheetChange);
            if (!cell.isNothing()) {
                wb::Worksheet& list = *cell.Parent();
                list.cellRef(cell.Row(), cell.Column()).value = wb::Value::str(newName);
                QString quoted = newName;
                quoted.replace(QStringLiteral("'"), QStringLiteral("''"));
                list.addHyperlink(cell, QString(),
                                  QLatin1Char('\'') + quoted + QStringLiteral("'!A1"), QString(),
                                  newName);
                wb::FontRef f = cell.Font();
                f.setItalic(mFontItalic);
                f.setName(sFontName);
                f.setSize(FontSizeByFontName<double>(sFontName, 14, 12, 10));
                cell.EntireColumn().AutoFit();
            }
        }

        // into name order among the document sheets
        const auto& sheets = book->sheets();
        for (size_t i = 0; i < sheets.size(); ++i) {
            wb::Worksheet* s = sheets[i].get();
            if (s->Name() == kListName) continue;
            if (QString::compare(s->Name(), newName) >= 0) continue;
            const bool last = i + 1 == sheets.size();
            if (last || QString::compare(sheets[i + 1]->Name(), newName) > 0) {
                if (s != &ws) ws.Move(nullptr, s);
                break;
            }
        }
    } catch (const std::exception&) {
        // a name the application refuses leaves the sheet as it was; the caller goes on
    }
}

bool clsGorvix::DocumentIsDelete(Sheet& oWorksheet)
{
    wb::Worksheet& ws = need(oWorksheet);
    wb::Workbook* book = ws.Parent();
    wb::Worksheet& list = book->Worksheets(kListName);
    const int colSheet = titleColumn(list, QStringLiteral("Лист"));
    const int colOboz = titleColumn(list, QStringLiteral("Обозначение"));
    const int row = rowShowing(list, colSheet, ws.Name());
    if (row == 0) {
        velto::MsgBox(QStringLiteral("Строка атрибутов в листе ") + kListName +
                          QStringLiteral(" не найдена"),
                      rt::mb::Exclamation, dllTitle());
        return false;
    }
    const QString oboz = colOboz > 0 ? list.textAt(row, colOboz) : QString();
    const int answer =
        velto::MsgBox(QStringLiteral("Вы действительно хотите безвозвратно удалить\r\nдокумент ") +
                          oboz + QLatin1Char('?'),
                      rt::mb::OKCancel | rt::mb::Question, dllTitle());
    if (answer != rt::mb::ResOK) return false;

    AlertsOff quiet(book->application());
    // the sheet goes first: when it cannot be deleted its row stays and still describes it;
    // the A4 sheets of an A3 document go with it
    wb::Worksheet* a4 = gorvix_layout::a4SheetsOf(ws);
    if (!velto::CatchFailure(dllFailure("DocumentIsDelete"), [&] { ws.Delete(); })) return false;
    if (a4) velto::CatchFailure(dllFailure("DocumentIsDelete"), [&] { a4->Delete(); });
    list.Rows(row).Delete();
    return true;
}

clsGorvix::Sheet clsGorvix::SheetSpecByOboz(wb::Workbook* oBookPj, const QString& sOboz,
                                            const QString& sBazeOboz, const QString& sFontName)
{
    try {
        Sheet list = FindSPIS(oBookPj, sFontName);
        if (!list) return {};
        const int colSheet = titleColumn(*list, QStringLiteral("Лист"));
        const int colOboz = titleColumn(*list, QStringLiteral("Обозначение"));
        int row = rowShowing(*list, colOboz, sOboz);
        if (row == 0 && !sBazeOboz.isEmpty()) row = rowShowing(*list, colOboz, sBazeOboz);
        if (row == 0 || colSheet == 0) return {};
        const QString name = velto::WorkbookText(list->textAt(row, colSheet));
        if (name.isEmpty()) return {};
        // sheet names compare without regard to case, as the application looks a sheet up
        for (const auto& ws : oBookPj->sheets())
            if (velto::WorkbookText(ws->Name()).compare(name, Qt::CaseInsensitive) == 0) return ws;
        return {};
    } catch (const std::exception&) {
        return {};
    }
}

void clsGorvix::RowInsert(Sheet& oWorksheet, int r, const QString& sFontName, wb::Range& oRng)
{
    wb::Worksheet& ws = need(oWorksheet);
    const int at = oRng.isNothing() ? r : oRng.Row() + r - 1;
    ws.Rows(at).Insert();
    wb::Range row = ws.Rows(at);
    row.setRowHeight(kEditRowHeight);
    const double size = RowFontSize(sFontName);
    row.changeStyle([&](wb::Style& s) {
        s.fill = wb::Fill();
        s.alignment.vertical = xl::Center;
        s.alignment.orientation = 0;
        s.alignment.wrapText = false;
        s.font.bold = false;
        s.font.colorIndex = xl::Automatic;
        s.font.hasColor = false;
        s.font.themeColor = 0;
        s.font.name = sFontName;
        s.font.size = size;
        s.font.underline = xl::None;
    });
}

void clsGorvix::PageBreaksDelete(int firstRow)
{
    wb::Worksheet& ws = need(mWorksheet);
    AlertsOff quiet(appOf(ws));
    // the texts of a row are those of the used columns (a whole row's format would give a
    // cell to every column formatted otherwise)
    const wb::Range used = ws.UsedRange();
    const int columns = used.Column() + used.ColumnsCount() - 1;
    int r = firstRow;
    while (r <= lastUsedRow(ws)) {
        const double h = ws.rowHeight(r);
        // rows that hold nothing and stand alike are deleted or kept at once, as each would be
        // (a cell far below the table costs no walk down to it)
        if (const int plain = lastPlainRow(ws, r, lastUsedRow(ws));
            plain > r && !isFormedTableRowHeight(h)) {
            if (std::fabs(h - kEditRowHeight) > 0.4 && h != 0)
                ws.Rows(r, plain).Delete(); // the next row moves up into r
            else
                r = plain + 1;
            continue;
        }
        // a table row of a formed page, as high as its frame left it, is a content row again,
        // its texts without the indent of the printed page and, on a page's last row, at its
        // foot again
        if (isFormedTableRowHeight(h)) {
            // (up to the row's last cell: a cell far off in another row gives this one no
            // cells up to it)
            const wb::CellStore::Row* cells = std::as_const(ws).cells().rowAt(r);
            const int last = cells ? std::min(columns, cells->cells.back().col) : 0;
            if (last > 0) {
                const wb::Range row(ws.shared_from_this(), wb::Area{r, 1, r, last});
                if (!isFormedTableRowHeight(ws.rowHeight(r + 1))) setLastRowTexts(row, false);
                row.changeStyle([](wb::Style& s) { s.alignment.indent = 0; });
            }
            ws.Rows(r).setRowHeight(kEditRowHeight);
            ++r;
            continue;
        }
        if (std::fabs(h - kEditRowHeight) > 0.4 && h != 0) {
            if (ws.textAt(r, 1) != QStringLiteral("Лист регистрации изменений")) {
                const int before = lastUsedRow(ws);
                ws.Rows(r).Delete();
                if (lastUsedRow(ws) < before) continue; // the next row moved up into r
            } else {
                // the change-registration sheet and everything after it, at once
                ws.Rows(r, lastUsedRow(ws)).Delete();
                break;
            }
        }
        ++r;
    }
}

void clsGorvix::ScreenRefresh()
{
    wb::Application* app = appOf(need(mWorksheet));
    if (!app) return;
    app->ScreenUpdating = true;
    app->ScreenUpdating = false;
}
