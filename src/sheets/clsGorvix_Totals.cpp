// The totals of the purchased-items list: every item takes one row per assembly it is used in
// and a total row under them; the quantities become numbers, the usage rows are sorted by
// the assembly and the total cell sums them under a line of underscores.

#include "sheets/GorvixLayoutSupport.h"
#include "sheets/clsGorvix.h"

#include "platform/runtime/Numbers.h"

using namespace gorvix_layout;
namespace xl = wb::xl;

namespace {

// The columns of the edit form: where used, the three quantities and the total.
constexpr int colWhere = 6, colPerProduct = 7, colInKits = 8, colAdjust = 9, colTotal = 10;
constexpr int firstContentRow = 3;
constexpr wb::ExcelColor kYellow = 65535;

bool showsQuantity(wb::Worksheet& ws, int r)
{
    return !ws.textAt(r, colPerProduct).isEmpty() || !ws.textAt(r, colInKits).isEmpty() ||
           !ws.textAt(r, colAdjust).isEmpty();
}

bool holdsTotal(wb::Worksheet& ws, int r)
{
    return !ws.valueAt(r, colTotal).isEmpty();
}

bool isUsageRow(wb::Worksheet& ws, int r)
{
    return holdsTotal(ws, r) && showsQuantity(ws, r);
}

bool isTotalRow(wb::Worksheet& ws, int r)
{
    return r > firstContentRow && holdsTotal(ws, r) && !showsQuantity(ws, r) &&
           isUsageRow(ws, r - 1);
}

// "0" for a whole quantity, "0.0…" with as many decimals as it was typed with.
QString numberFormatOf(const QString& t)
{
    QString decimals;
    if (t.contains(QLatin1Char(','))) decimals = t.section(QLatin1Char(','), 1, 1);
    if (t.contains(QLatin1Char('.'))) decimals = t.section(QLatin1Char('.'), 1, 1);
    if (!t.contains(QLatin1Char(',')) && !t.contains(QLatin1Char('.'))) return QStringLiteral("0");
    return QStringLiteral("0.") + QString(decimals.size(), QLatin1Char('0'));
}

// One usage row's quantity: a number text becomes the number; any other text is left as it
// was typed and marked. Gives what it adds to the block's sum.
double takeQuantity(wb::Worksheet& ws, int k)
{
    wb::Range cell = ws.Cells(k, colTotal);
    const QString t = cell.Text();
    double v = 0;
    if (!rt::TryCDbl(t, v)) {
        wb::InteriorRef fill = cell.Interior();
        fill.setPattern(xl::Solid);
        fill.setPatternColorIndex(xl::Automatic);
        fill.setColor(kYellow);
        return 0;
    }
    cell.setNumberFormat(numberFormatOf(t));
    cell.setValue(v);
    cell.Interior().setPattern(xl::None);
    return v;
}

void writeTotal(wb::Worksheet& ws, int r, double sum, QString refs)
{
    const QString s = rt::CStr(sum);
    if (refs.isEmpty()) refs = s;
    const bool fraction = s.contains(QLatin1Char(',')) || s.contains(QLatin1Char('.'));
    const QString underscores(s.size() + (fraction ? 0 : 1), QLatin1Char('_'));
    const QString formula = QStringLiteral("=CONCATENATE(\"") + underscores + QLatin1Char('\n') +
                            QStringLiteral("\",") + refs + QLatin1Char(')');
    wb::Range cell = ws.Cells(r, colTotal);
    // the total is the sheet's own sum; a cell that refuses a property keeps what it had
    auto ignoringFailure = [](auto&& step) {
        try {
            step();
        } catch (const std::exception&) {
        }
    };
    ignoringFailure([&] { cell.setNumberFormat(QStringLiteral("General")); });
    ignoringFailure([&] { cell.setFormulaR1C1(formula); });
    ignoringFailure([&] { cell.setVerticalAlignment(xl::Bottom); });
    ignoringFailure([&] { cell.setWrapText(true); });
}

} // namespace

void clsGorvix::VP_Summing(Sheet oWorksheet)
{
    try {
        if (oWorksheet) mWorksheet = oWorksheet;
        wb::Worksheet& ws = need(mWorksheet);
        const wb::Range used = ws.UsedRange();
        const int n = used.Row() + used.RowsCount() - 1;
        for (int r = firstContentRow + 1; r <= n; ++r) {
            if (!isTotalRow(ws, r)) continue;
            double sum = 0;
            QString refs;
            int k = r - 1;
            for (; k >= firstContentRow && isUsageRow(ws, k); --k) {
                sum += takeQuantity(ws, k);
                if (!refs.isEmpty()) refs += QLatin1Char(',');
                refs += QStringLiteral("R[%1]C").arg(k - r);
            }
            const int f = k + 1;
            wb::Range block(mWorksheet, wb::Area{f, colWhere, r - 1, colTotal});
            block.Sort(ws.Cells(f, colWhere), wb::Range::SortOptions{});
            if (!refs.isEmpty()) refs = QStringLiteral("SUM(") + refs + QLatin1Char(')');
            if (sum > 0) writeTotal(ws, r, sum, refs);
        }
    } catch (const std::exception& e) {
        velto::MsgBox(velto::DescriptionOf(e), rt::mb::OK, dllTitle());
    }
}
