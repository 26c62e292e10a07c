// The list sheet of a workbook: found or added, its columns, its cells by attribute, the row of the
// attributes and the sheets of a workbook.

#include "sheets/clsGorvix.h"

#include "core/Failure.h"
#include "core/Messages.h"
#include "core/TextHelpers.h"
#include "platform/runtime/Error.h"
#include "platform/runtime/MessageService.h"
#include "sheets/GorvixLayoutSupport.h"

namespace {

// The sheet is found by this exact name, so changing the text would make existing workbooks get a
// second list sheet.
const QString kListSheetName = QStringLiteral("список");

// Tells whether a sheet can be taken over without losing anything. Cell contents, merges and
// pictures count; formatting alone does not.
bool holdsData(const wb::Worksheet& ws)
{
    for (const auto& [k, cell] : ws.cells())
        if (cell.hasContent()) return true;
    return !ws.merges().empty() || !ws.pictures().empty();
}

} // namespace

const std::vector<std::shared_ptr<wb::Worksheet>>*
clsGorvix::SheetsOfWorkbook(wb::Workbook* oWorkBook)
{
    // The pointer refers to the workbook's own collection, not to a copy, so it is valid only
    // while the workbook lives and shows sheets added later.
    return oWorkBook ? &oWorkBook->sheets() : nullptr;
}

// Returns the list sheet, making it if needed. A sheet that already exists comes back exactly as
// it is: the font and the titles apply only to a new one.
clsGorvix::Sheet clsGorvix::FindSPIS(wb::Workbook*& oWorkBook, QString sFontName)
{
    if (sFontName.isEmpty()) sFontName = QStringLiteral("Arial");
    Sheet list;
    // A failure is reported and stops here: no workbook is created and nothing is saved on
    // this path; the list sheet as far as it was made is the result.
    velto::CatchFailure(gorvix_layout::dllFailure("FindSPIS"), [&] {
        const auto* sheets = SheetsOfWorkbook(oWorkBook);
        if (!sheets) throw rt::Error(QStringLiteral("Книга не задана"), 91);
        for (const auto& s : *sheets)
            if (s->Name() == kListSheetName) {
                list = s;
                // Leaves only the lambda; the sheet found is still returned at the end.
                return;
            }
        // A workbook whose single sheet is blank has that sheet turned into the list, so no empty
        // sheet is left beside it. In any other case a sheet is added.
        if (sheets->size() == 1 && !holdsData(*sheets->front()))
            list = sheets->front();
        else
            list = oWorkBook->addSheet(sheets->front().get())->shared_from_this();
        list->setName(kListSheetName);
        wb::Range all = list->Cells();
        all.Clear();
        // "@" is the text format, which keeps entries such as 007 from being read as numbers.
        all.setNumberFormat(QStringLiteral("@"));
        all.setHorizontalAlignment(wb::xl::Left);
        all.setVerticalAlignment(wb::xl::Center);
        // The title row has one cell for each slot, so TitlesSpis has to supply kSpisSlots texts
        // in slot order.
        wb::Range titles = list->range(list->Cells(1, 1), list->Cells(1, kSpisSlots));
        QVariantList row;
        for (const QString& t : TitlesSpis)
            row << t;
        titles.setValues(row);
        titles.setHorizontalAlignment(wb::xl::Center);
        titles.Borders().setLineStyle(LineStyleContinuous());
        titles.Interior().setColorIndex(36);
        titles.Font().setBold(true);
        all.Font().setName(sFontName);
        all.Font().setSize(FontSizeByFontName(sFontName, 14, 12, 10));
        all.Font().setItalic(mFontItalic);
        // Fitting comes last because the widths depend on the texts, the font and its size.
        all.AutoFit();
    });
    return list;
}

wb::Workbook* clsGorvix::ExcelWorkbookAdd(wb::Application*& oExcel)
{
    try {
        // A missing application and a caught exception both give null without any report, so the
        // caller must test the result.
        if (!oExcel) return nullptr;
        return oExcel->addWorkbook();
    } catch (const std::exception&) {
        return nullptr;
    }
}

// Fills the map from slot to column number, counted from 1, with 0 for a title not found. It is
// not a pure lookup, since it may add a column to the sheet.
void clsGorvix::ColumnsOfSpis(wb::Worksheet& list, std::array<int, kSpisSlots>& colSpis)
{
    colSpis.fill(0);
    struct Alt {
        int slot;
        const char* title;
    };
    // Second spellings accepted for six slots, next to the regular titles.
    static const Alt alternatives[] = {{5, "Индекс"},   {6, "Изм."},       {8, "НомИзв"},
                                       {10, "Разраб."}, {14, "Н. контр."}, {21, "Лит."}};
    const wb::Range used = list.UsedRange();
    const int n = used.ColumnsCount();
    for (int c = 1; c <= n; ++c) {
        // leading and trailing blanks are not part of a title
        QString s = velto::WorkbookText(list.Cells(1, c).Text());
        while (s.startsWith(u' '))
            s.remove(0, 1);
        while (s.endsWith(u' '))
            s.chop(1);
        // There is no break, so if a title occurs twice, the rightmost column wins.
        for (int slot = 0; slot < kSpisSlots; ++slot)
            if (s == SpisTitle(slot)) colSpis[static_cast<size_t>(slot)] = c;
        for (const Alt& a : alternatives)
            if (s == QString::fromUtf8(a.title)) colSpis[static_cast<size_t>(a.slot)] = c;
    }
    // Slot 32 is the only one created when absent. With 32 used columns its title goes into column
    // 33; other missing slots stay 0.
    if (colSpis[32] == 0) {
        const int col = n + 1;
        list.Cells(1, col).setConstant(SpisTitle(32));
        colSpis[32] = col;
    }
}

clsGorvix::Sheet clsGorvix::ListSheetOf(const wb::Worksheet& sheet)
{
    wb::Workbook* book = sheet.Parent();
    if (!book) return {};
    wb::Worksheet* list = book->sheet(kListSheetName);
    return list ? list->shared_from_this() : Sheet();
}

// An empty range means that there is no row, while listFound tells whether the list sheet exists
// at all. A sheet passed in also replaces mWorksheet and stays current after the call.
wb::Range clsGorvix::RowWithAttribs(Sheet oWorksheet, std::array<int, kSpisSlots>& colSpis,
                                    bool addRow, bool& listFound)
{
    listFound = false;
    if (oWorksheet) mWorksheet = oWorksheet;
    if (!mWorksheet) return {};
    // The list sheet of the sheet's own workbook, whichever workbook happens to be active.
    Sheet list = ListSheetOf(*mWorksheet);
    if (!list) return {};
    listFound = true;
    return velto::CatchFailure(
        velto::FailureReport(QStringLiteral("RowWithAttribs")), wb::Range(), [&]() -> wb::Range {
            ColumnsOfSpis(*list, colSpis);
            const QString name = velto::WorkbookText(mWorksheet->Name());
            const int last = list->UsedRange().RowsCount();
            // Row 1 holds the titles, so the search starts at 2. If no name matches, r ends at
            // last + 1: with 5 used rows and addRow set, row 6 is returned, still empty, for the
            // caller to fill.
            int r = 2;
            for (; r <= last; ++r)
                if (velto::WorkbookText(list->Cells(r, colSpis[1]).Text()) == name) break;
            if (r > last && !addRow) return {};
            return list->Rows(r);
        });
}

wb::Range clsGorvix::CellSpis(Sheet oWorksheet)
{
    bool found = false;
    // Passes the member ColSpis, so this lookup also refreshes the column map kept in the object.
    const wb::Range row = RowWithAttribs(std::move(oWorksheet), ColSpis, false, found);
    if (row.isNothing()) return {};
    return row.Cells(1, ColSpis[1]);
}

void clsGorvix::AttribToSpis(wb::Range& oAttribsRow, int& nCol, const QString& sColName,
                             const QString& sAttrVal, QString& sAttrValFirst)
{
    velto::CatchFailure(velto::FailureReport(QStringLiteral("AttribToSpis")), [&] {
        if (oAttribsRow.isNothing()) throw rt::Error(QStringLiteral("Строка списка не задана"), 91);
        wb::Worksheet& list = *oAttribsRow.Parent();
        // Zero means the attribute has no column yet. One is added at the right and its number
        // goes back through nCol, so later calls with the same variable reuse it.
        if (nCol == 0) {
            nCol = list.UsedRange().ColumnsCount() + 1;
            wb::Range title = list.Cells(1, nCol);
            title.Font().setBold(true);
            title.Interior().setColorIndex(36);
            title.setConstant(sColName);
        }
        oAttribsRow.Cells(1, nCol).setConstant(sAttrVal);
        // Reached only after the write succeeded; on a failure the caller's value stays as it was.
        sAttrValFirst = sAttrVal;
    });
}
