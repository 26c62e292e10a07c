// The section rows of a specification sheet: sections inserted and deleted, name rows found and
// rows inserted in order.

#include "specification/clsSpecification.h"

#include "core/Messages.h"
#include "platform/runtime/Like.h"
#include "platform/runtime/Text.h"
#include "platform/workbook/RangeFormat.h"
#include "platform/workbook/Workbook.h"
#include "sheets/clsGorvix.h"
#include "specification/clsSpecification_Support.h"

using namespace specws;

namespace {

// The headings in the order of the sheet, with the second parts of the two-part headings.
const QStringList& InsertOrder()
{
    // A section's index here is its rank when InsertRzdel looks for a place. The last two entries
    // are what the name column holds of a two-part heading; InsertRzdel_1 writes the first part
    // one column to the left.
    static const QStringList order{
        QStringLiteral("Документация"),        QStringLiteral("Комплексы"),
        QStringLiteral("Сборочные единицы"),   QStringLiteral("Детали"),
        QStringLiteral("Стандартные изделия"), QStringLiteral("Прочие изделия"),
        QStringLiteral("Материалы"),           QStringLiteral("Комплекты"),
        QStringLiteral("при электромонтаже"),  QStringLiteral("для исполнений")};
    return order;
}

// The first row of the section area of an edit-form specification, 0 for any other sheet.
int FirstSectionRow(clsGorvix& gorvix, Sheet& sheet)
{
    // StateOfDocument needs the three out variables, but only the state it returns picks the row.
    // Callers take 0 as a sign to leave the sheet alone.
    int rowHead = 0, colFrmt = 0, colPrim = 0;
    const DocumentState sod = gorvix.StateOfDocument(sheet, rowHead, colFrmt, colPrim);
    if (sod == DocumentState::SpaEdit) return 3;
    if (sod == DocumentState::SpbEdit) return 6;
    return 0;
}

// Null when no workbook or no sheet is active, so callers test the result first. The shared
// pointer keeps the sheet alive while they work on it.
Sheet ActiveSheetOf(wb::Application& app)
{
    wb::Workbook* book = app.ActiveWorkbook();
    wb::Worksheet* ws = book ? book->ActiveSheet() : nullptr;
    return ws ? ws->shared_from_this() : nullptr;
}

// The end is 31 empty rows from r on, so gaps of up to 30 blank rows between sections do not stop
// a scan. With the last text in row 40, row 41 is the first to answer true.
bool SheetEndsAt(wb::Worksheet& ws, int r)
{
    return AllEmpty(ws.Rows(r, r + 30));
}

} // namespace

// The sheet must not be null. Each format is set outright, so the new row does not depend on what
// the insertion gives it.
void clsSpecification::RowInsert(Sheet& oWorksheet, int row)
{
    wb::Worksheet& ws = *oWorksheet;
    ws.Rows(row).Insert();
    wb::Range line = ws.Rows(row);
    line.setRowHeight(26);
    line.Interior().setColorIndex(wb::xl::None);
    line.setVerticalAlignment(wb::xl::Center);
    ws.range(ws.Cells(row, kColOboz), ws.Cells(row, kColName)).setHorizontalAlignment(wb::xl::Left);
    line.setOrientation(0);
    line.setWrapText(false);
    wb::FontRef font = line.Font();
    // An underline left in the name column would make Underlined take the blank row for a section
    // heading.
    font.setUnderline(wb::xl::None);
    font.setBold(false);
    font.setColorIndex(0);
}

// A name split by line breaks fills consecutive rows of the name column. Each line must equal the
// shown text exactly, with case and spaces, and the result covers just those cells.
wb::Range clsSpecification::NaimRowsFind(Sheet& oWorksheet, const QString& sName, int firstRow,
                                         int lastRow)
{
    if (!oWorksheet || sName.isEmpty()) return {};
    const QStringList lines = sName.split(kCrLf);
    // An empty first line would match blank cells.
    if (lines.first().isEmpty()) return {};
    wb::Worksheet& ws = *oWorksheet;
    const int cNa = HeaderColumn(ws, kTitleNaim);
    if (!cNa) return {};
    const int last = lastRow > 0 ? lastRow : LastRow(ws);
    for (int r = std::max(firstRow, 1); r <= last; ++r) {
        if (Shown(ws, r, cNa) != lines.first()) continue;
        // The whole name has to fit above the limit: three lines with last = 20 can start no lower
        // than row 18.
        bool all = r + lines.size() - 1 <= last;
        for (int i = 1; all && i < lines.size(); ++i)
            all = Shown(ws, r + i, cNa) == lines.at(i);
        if (all) return ws.range(ws.Cells(r, cNa), ws.Cells(r + int(lines.size()) - 1, cNa));
    }
    return {};
}

// Headings are the underlined, non-empty name cells. The new section goes in at the first heading
// that ranks after it: "Детали" (3) passes "Сборочные единицы" (2) and takes the row of
// "Стандартные изделия" (4), which moves down.
void clsSpecification::InsertRzdel(wb::Application& oApp, clsGorvix& oGorvix, const QString& sHead)
{
    Sheet sheet = ActiveSheetOf(oApp);
    if (!sheet) return;
    wb::Worksheet& ws = *sheet;
    const int cNa = NeedColumn(ws, kTitleNaim, QStringLiteral("InsertRzdel"));
    if (!cNa) return;
    const int first = FirstSectionRow(oGorvix, sheet);
    if (!first) return;
    const QStringList& order = InsertOrder();
    const int place = order.indexOf(sHead);
    int r = first;
    bool found = false;
    while (!SheetEndsAt(ws, r)) {
        const QString t = Trimmed(ws, r, cNa);
        if (!t.isEmpty() && Underlined(ws, r, cNa)) {
            // The section is already there, and nothing is inserted.
            if (t == sHead) return;
            const int at = order.indexOf(t);
            // A heading unknown to the list has at = -1 and never stops the walk; an unknown sHead
            // has place = -1 and goes to the end. The kVarData heading is passed over too,
            // although it ranks last.
            if (place >= 0 && at > place && t != kVarData) {
                found = true;
                break;
            }
        }
        ++r;
    }
    // Here r is the first blank row after the text, and two blank rows are kept: text ending in
    // row 20 gives r = 21 and a heading in row 23. An empty section area takes the heading in its
    // first row.
    if (!found && r > first) r += 2;
    InsertRzdel_1(oApp, r, cNa, sHead);
}

void clsSpecification::InsertRzdel_1(wb::Application& oApp, int row, int column,
                                     const QString& sHead)
{
    Sheet sheet = ActiveSheetOf(oApp);
    if (!sheet) return;
    const bool screen = oApp.ScreenUpdating;
    oApp.ScreenUpdating = false;
    try {
        // Each insertion at the same row pushes the previous one down, which leaves the heading
        // row and two blank rows under it.
        for (int i = 0; i < 3; ++i)
            RowInsert(sheet, row);
        wb::Worksheet& ws = *sheet;
        wb::Range cell = ws.Cells(row, column);
        cell.Font().setUnderline(wb::xl::UnderlineSingle);
        cell.setHorizontalAlignment(wb::xl::Center);
        cell.setValue(sHead);
        QString first;
        // These headings are read across two cells, with the first part in the column to the left.
        // The pattern asks for at least one character after "по ".
        if (sHead.endsWith(QStringLiteral("при электромонтаже")) ||
            rt::Like(sHead, QStringLiteral("по ?*")))
            first = QStringLiteral("Устанавливают");
        else if (sHead.contains(kVarData))
            first = QStringLiteral("Переменные данные");
        if (!first.isEmpty() && column > 1) {
            wb::Range left = ws.Cells(row, column - 1);
            left.setHorizontalAlignment(wb::xl::Right);
            left.Font().setUnderline(wb::xl::UnderlineSingle);
            left.setValue(first);
            // Replaces the centring set above, so that the two parts meet at the column border.
            cell.setHorizontalAlignment(wb::xl::Left);
        }
        ws.Rows(row).Select();
    } catch (...) {
        oApp.ScreenUpdating = screen;
        throw;
    }
    oApp.ScreenUpdating = screen;
}

void clsSpecification::DeleteRzdel(wb::Application& oApp, clsGorvix& oGorvix, const QString& sSect)
{
    Sheet sheet = ActiveSheetOf(oApp);
    if (!sheet) return;
    wb::Worksheet& ws = *sheet;
    // With no flag given, the guard handles only screen updating and alerts, and its destructor
    // restores them on every return below.
    SheetChange change(ws, nullptr);
    change.begin();
    change.alertsOff();
    const int cNa = NeedColumn(ws, kTitleNaim, QStringLiteral("DeleteRzdel"));
    if (!cNa) return;
    int h = FirstSectionRow(oGorvix, sheet);
    if (!h) return;
    for (;; ++h) {
        if (SheetEndsAt(ws, h)) return;
        const QString t = Trimmed(ws, h, cNa);
        // sSect is a Like pattern, and the first heading that matches it is taken.
        if (!t.isEmpty() && Underlined(ws, h, cNa) && rt::Like(t, sSect)) break;
    }
    // The section runs to the row before the next underlined name cell: heading in 10, next in 15,
    // so e = 14. The last section also takes the first blank row after its text.
    int e = h;
    for (;;) {
        if (SheetEndsAt(ws, e)) break;
        ++e;
        if (Underlined(ws, e, cNa)) {
            --e;
            break;
        }
    }
    // Only a section with something below its heading needs a confirmation; any answer but 1
    // leaves the sheet as it is.
    if (e > h && !AllEmpty(ws.Rows(h + 1, e))) {
        const QString question = QStringLiteral("Вы действительно хотите") + kCrLf +
                                 QStringLiteral("удалить раздел ") + u'"' + sSect + u'"' + kCrLf +
                                 QStringLiteral("и все его содержимое?");
        if (velto::AppMsgBox(question, 1 + 32) != 1) return;
    }
    ws.Rows(h, e).Delete();
}
