// The sheet references of a formed specification: the page of a row, empty rows, page numbers added
// and "see sheet" references updated.

#include "sheets/GorvixLayoutSupport.h"
#include "sheets/clsGorvix.h"

#include "platform/runtime/Like.h"
#include "platform/runtime/Numbers.h"
#include "platform/runtime/Text.h"

using namespace gorvix_layout;

// tfpn and k are the first and last page counted from 1, and nFirstPageNumber shifts both. With
// tfpn 2, k 4 and nFirstPageNumber 3 the text gains " - см. лист 4...6". With k 3 it would be "4,
// 5", and with k equal to tfpn just "4".
void clsGorvix::FormingSPB_AddPageNumber(QString& sRefText, long k, long tfpn,
                                         long nFirstPageNumber)
{
    sRefText += QStringLiteral(" - см. лист ") + QString::number(tfpn + nFirstPageNumber - 1);
    if (k - tfpn == 1)
        sRefText += QStringLiteral(", ") + QString::number(k + nFirstPageNumber - 1);
    else if (k - tfpn > 1)
        sRefText += QStringLiteral("...") + QString::number(k + nFirstPageNumber - 1);
}

// The first page holds "first" rows and each later page "next" rows, which must not be zero.
// Adding next - 1 before the integer division rounds up: with first 24 and next 29, rows 25 to 53
// give page 2 and row 54 gives page 3.
long clsGorvix::PageOfRow(long row, long first, long next)
{
    if (row <= first) return 1;
    return 1 + (row - first + next - 1) / next;
}

namespace {

bool holds(const wb::Value& v)
{
    return !v.isEmpty();
}

// A value as the texts of the sheet compare it: a number as the sheet shows it by default.
QString textOf(const wb::Value& v)
{
    return v.type == wb::Value::Number ? rt::CStr(v.number) : v.text;
}

// A section heading names its section between blanks: " Подшипники ".
bool isHeading(const wb::Value& name)
{
    return name.type == wb::Value::Text && rt::Like(name.text, QStringLiteral(" *?* "));
}

// The pattern matches both "Лист 3" and "Листы 3—5", the two forms SheetRefsUpdate writes, so its
// own results are found again on the next run.
bool isReference(const wb::Value& v)
{
    return holds(v) && rt::Like(textOf(v), QStringLiteral("Лист*"));
}

} // namespace

// k is a sheet row counted from 1, one more than its index in arr. A row outside arr counts as
// empty.
bool clsGorvix::RowIsEmpty(const CellValues& arr, long k)
{
    if (k < 1 || k > static_cast<long>(arr.size())) return true;
    for (const wb::Value& v : arr[static_cast<size_t>(k - 1)])
        if (holds(v)) return false;
    return true;
}

void clsGorvix::SheetRefsUpdate(long nFirstPageNumber)
{
    try {
        wb::Worksheet& ws = need(mWorksheet);
        // the values from A1 to the end of the used range, read once
        const wb::Range used = ws.UsedRange();
        // The used range need not begin at row 1: one of 10 rows starting at row 3 ends at row 12.
        const int rows = used.Row() + used.RowsCount() - 1;
        const int cols = used.Column() + used.ColumnsCount() - 1;
        CellValues arr(static_cast<size_t>(rows),
                       std::vector<wb::Value>(static_cast<size_t>(cols)));
        for (const auto& [key, cell] : ws.cells()) {
            (void)cell;
            const int r = wb::Worksheet::keyRow(key), c = wb::Worksheet::keyCol(key);
            if (r <= rows && c <= cols)
                arr[static_cast<size_t>(r - 1)][static_cast<size_t>(c - 1)] = ws.valueAt(r, c);
        }
        const long n = rows;
        auto at = [&](long r, int c) -> const wb::Value& {
            // The lambda returns a reference, so the value for a cell outside arr has to outlive
            // the call.
            static const wb::Value none;
            if (r < 1 || r > n || c > cols) return none;
            return arr[static_cast<size_t>(r - 1)][static_cast<size_t>(c - 1)];
        };
        constexpr int colName = 2, colDoc = 4;

        // The first filled cell of colDoc from row 3 down must be a reference; otherwise the sheet
        // has no list to update and stays as it is.
        long first = 3;
        while (first <= n && !holds(at(first, colDoc)))
            ++first;
        if (first > n || !isReference(at(first, colDoc))) return;

        auto page = [&](long row) {
            return PageOfRow(row, CONTENTROWS_VPA1(), CONTENTROWS_VPA2()) + nFirstPageNumber - 1;
        };
        for (long r = first; r <= n; ++r) {
            if (!isHeading(at(r, colName))) continue;
            const QString name = rt::Trim(at(r, colName).text);
            const long F = page(r);
            long L = 0;
            // L becomes the page of the first row in a run of empty rows, and a filled row resets
            // it. With a heading in row 10, rows 12 to 20 filled and the next heading in row 23,
            // the gap at row 11 is forgotten and L is the page of row 21.
            for (long k = r + 1; k <= n; ++k) {
                if (RowIsEmpty(arr, k)) {
                    if (L == 0) L = page(k);
                } else if (isHeading(at(k, colName))) {
                    if (L == 0) L = page(k);
                    break;
                } else {
                    L = 0;
                }
            }
            for (long k = 3; k <= n; ++k) {
                if (!isReference(at(k, colDoc)) || textOf(at(k, colName)) != name) continue;
                // L is still 0 when the section runs filled to the last row, so that row's page
                // ends it.
                if (L == 0) L = page(n);
                const QString text = F == L ? QStringLiteral("Лист ") + QString::number(F)
                                            : QStringLiteral("Листы ") + QString::number(F) +
                                                  QChar(u'—') + QString::number(L);
                ws.Cells(static_cast<int>(k), colDoc).setValue(text);
            }
        }
    } catch (const std::exception& e) {
        velto::MsgBox(velto::DescriptionOf(e), rt::mb::OK, dllTitle());
    }
}
