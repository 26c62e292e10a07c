#include "platform/workbook/Worksheet.h"

#include "platform/workbook/Application.h"
#include "platform/workbook/NumberFormat.h"

namespace wb {

// ---------------------------------------------------------------------------------------------
// Calculation

namespace {

class SheetEval : public EvalSource {
public:
    explicit SheetEval(const Worksheet* host) : m_host(host) {}
    const Worksheet* target(const QString& sheet, bool hasSheet) const
    {
        if (!hasSheet) return m_host;
        return m_host->Parent()->sheet(sheet);
    }
    Value cellValue(const QString& sheet, bool hasSheet, int row, int col) override
    {
        const Worksheet* t = target(sheet, hasSheet);
        if (!t) return Value::error(QStringLiteral("#REF!"));
        return t->valueAt(row, col);
    }
    void forEachValue(const QString& sheet, bool hasSheet, int r1, int c1, int r2, int c2,
                      const std::function<void(const Value&)>& f) override
    {
        const Worksheet* t = target(sheet, hasSheet);
        if (!t) {
            f(Value::error(QStringLiteral("#REF!")));
            return;
        }
        const auto& cells = t->cells();
        for (auto it = cells.lower_bound(Worksheet::key(r1, c1)); it != cells.end(); ++it) {
            const int r = Worksheet::keyRow(it->first), c = Worksheet::keyCol(it->first);
            if (r > r2) break;
            if (c < c1 || c > c2) continue;
            const Value v = t->valueAt(r, c);
            if (!v.isEmpty()) f(v);
        }
    }

private:
    const Worksheet* m_host;
};

} // namespace

Value Worksheet::valueAt(int row, int col) const
{
    const Cell* cell = cellAt(row, col);
    if (!cell) return {};
    if (cell->formula.isEmpty()) return cell->value;
    if (m_calcGeneration != m_parent->generation()) {
        m_calc.clear();
        m_calcGeneration = m_parent->generation();
    }
    const quint64 k = key(row, col);
    if (auto it = m_calc.constFind(k); it != m_calc.constEnd()) return it.value();
    if (m_evaluating.contains(k)) return Value::num(0); // a circular reference shows 0
    m_evaluating.insert(k);
    SheetEval src(this);
    Value v = evaluate(cell->formula, row, col, src);
    m_evaluating.remove(k);
    m_calc.insert(k, v);
    return v;
}

QString Worksheet::textAt(int row, int col) const
{
    const Cell* cell = cellAt(row, col);
    if (!cell) return {};
    const Value v = valueAt(row, col);
    if (v.isEmpty()) return {};
    return formatValue(v, m_parent->styles().at(cell->style).numberFormat);
}

} // namespace wb
