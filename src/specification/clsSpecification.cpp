// Worksheet operations on a specification sheet in edit form: columns by header, the section
// headings and their rows, and the sections deleted.

#include "specification/clsSpecification.h"

#include "core/Context.h"
#include "core/Messages.h"
#include "platform/runtime/Like.h"
#include "platform/runtime/Text.h"
#include "platform/workbook/RangeFormat.h"
#include "platform/workbook/Workbook.h"
#include "sheets/clsGorvix.h"
#include "specification/clsSpecification_Support.h"

using namespace specws;

QString clsSpecification::ObozBySheetName(Sheet& oWorksheet)
{
    QString oboz;
    if (!oWorksheet) return oboz;
    if (const std::optional<QString> missing = ListDesignation(*oWorksheet, oboz))
        ReportMissingTitle(QStringLiteral("ObozBySheetName"), *missing);
    return oboz;
}

void clsSpecification::ColumnsSpec(Sheet& oWorksheet, int& cFr, int& cOb, int& cNa, int& cPr)
{
    if (!oWorksheet) return;
    wb::Worksheet& ws = *oWorksheet;
    const QString member = QStringLiteral("ColumnsSpec");
    int ob = cOb, na = cNa, pr = cPr;
    if (ob >= 0 && !(ob = NeedColumn(ws, kTitleOboz, member))) return;
    if (na >= 0 && !(na = NeedColumn(ws, kTitleNaim, member))) return;
    if (pr >= 0 && !(pr = NeedColumn(ws, kTitlePrimB, member))) return;
    if (cFr >= 0) cFr = kColFormat;
    cOb = ob;
    cNa = na;
    cPr = pr;
}

void clsSpecification::RowHeaderView(Sheet& oWorksheet, clsGorvix& oGorvix, const QString& sSect)
{
    if (!oWorksheet) return;
    const int cNa = NeedColumn(*oWorksheet, kTitleNaim, QStringLiteral("RowHeaderView"));
    if (!cNa) return;
    const int r = RowHeaderFind(oWorksheet, oGorvix, sSect, cNa, false);
    if (r != 0) oWorksheet->view().scrollRow = r;
}

int clsSpecification::RowHeaderSect(Sheet& oWorksheet, const QString& sSect, int cNa, int rc)
{
    if (!oWorksheet || cNa < 1) return 0;
    wb::Worksheet& ws = *oWorksheet;
    int r = 2;
    do {
        if (Underlined(ws, r, cNa)) {
            const QString t = Trimmed(ws, r, cNa);
            if (t == sSect) return r;
            if (t == kVarData) return 0;
        }
        ++r;
    } while (r <= rc);
    return 0;
}

int clsSpecification::RowHeaderFind(Sheet& oWorksheet, clsGorvix& oGorvix, const QString& sSect,
                                    int cNa, bool bAdd)
{
    wb::Worksheet& ws = *oWorksheet;
    const QStringList& order = HeadingOrder();
    const int place = order.indexOf(sSect);
    const int last = LastRow(ws);
    bool seen = false;
    bool stopped = false;
    int r = 2;
    for (; r <= last; ++r) {
        const QString t = Trimmed(ws, r, cNa);
        if (t.isEmpty() || !Underlined(ws, r, cNa)) continue;
        if (t == sSect) return r;
        seen = true;
        if (place >= 0 && (order.indexOf(t) > place || t == kVarData)) {
            stopped = true;
            break;
        }
    }
    if (!bAdd) return 0;
    if (!stopped && !seen) {
        // A sheet without headings: the first section goes just below the column titles.
        DocumentState sod = DocumentState::None;
        bool isSpb = false;
        oGorvix.DocumIsForm(oWorksheet, sod, isSpb);
        if (sod == DocumentState::SpaEdit)
            r = 2;
        else if (sod == DocumentState::SpbEdit)
            r = 5;
    }
    RowHeaderInsert(oWorksheet, r, cNa, sSect);
    return r;
}

void clsSpecification::RowHeaderInsert(Sheet& oWorksheet, int& row, int column,
                                       const QString& sSect)
{
    RowInsert(oWorksheet, row);
    RowInsert(oWorksheet, row + 1);
    RowInsert(oWorksheet, row + 1);
    row = row + 1;
    wb::Worksheet& ws = *oWorksheet;
    wb::Range cell = ws.Cells(row, column);
    cell.Font().setUnderline(wb::xl::UnderlineSingle);
    cell.setHorizontalAlignment(wb::xl::Center);
    QString first;
    if (sSect.contains(kVarData))
        first = QStringLiteral("Переменные данные");
    else if (sSect == QStringLiteral("при электромонтаже") ||
             rt::Like(sSect, QStringLiteral("по ?*")))
        first = QStringLiteral("Устанавливают");
    if (!first.isEmpty() && column > 1) {
        wb::Range left = ws.Cells(row, column - 1);
        left.setHorizontalAlignment(wb::xl::Right);
        left.Font().setUnderline(wb::xl::UnderlineSingle);
        left.setValue(first);
        cell.setHorizontalAlignment(wb::xl::Left);
    }
    cell.setValue(sSect);
}

bool clsSpecification::SectionDelete(Sheet& oWorksheet, const QString& sSect)
{
    if (!oWorksheet) return false;
    wb::Worksheet& ws = *oWorksheet;
    SheetChange change(ws, nullptr);
    const int cNa = NeedColumn(ws, kTitleNaim, QStringLiteral("SectionDelete"));
    if (!cNa) return false;
    change.alertsOff();
    // the heading
    int h = 2;
    for (;; ++h) {
        if (AllEmpty(ws.Rows(h, h + 30))) return false;
        const QString t = Trimmed(ws, h, cNa);
        if (!t.isEmpty() && Underlined(ws, h, cNa) && rt::Like(t, sSect)) break;
    }
    // the last row of the section
    int e = h;
    for (;;) {
        if (AllEmpty(ws.Rows(e, e + 30))) break;
        ++e;
        if (Underlined(ws, e, cNa)) {
            --e;
            break;
        }
    }
    if (e > h && !AllEmpty(ws.Rows(h + 1, e))) {
        const QString question = QStringLiteral("Вы действительно хотите удалить раздел ") + kCrLf +
                                 u'"' + sSect + u'"' + kCrLf +
                                 QStringLiteral("и все его содержимое?");
        if (velto::AppMsgBox(question, 1 + 32) != 1) return false;
    }
    ws.Rows(h, e).Delete();
    return true;
}
