// The calculation of a worksheet: a cell's value and text, its formula calculated on demand.

#include "platform/workbook/Worksheet.h"

#include "platform/workbook/Application.h"
#include "platform/workbook/NumberFormat.h"

#include <vector>

namespace wb {

// ---------------------------------------------------------------------------------------------
// Calculation
//
// A formula that refers to cells whose formulas are not yet calculated does not calculate them
// itself: it names them, and they are calculated first, one after the other from an explicit
// list, so that a chain of references as long as the sheet needs no deeper stack than one
// formula. A cell whose calculation is under way and is asked for again closes a cycle: it
// gives "#REF!" there, and so to every cell of the cycle.

namespace {

// One cell to calculate.
struct Pending {
    const Worksheet* sheet;
    int row, col;
};

// What a formula sees of the workbook while it is calculated: the values known, or the cells
// it still waits for.
class SheetEval : public EvalSource {
public:
    using Probe = std::function<Value(const Worksheet*, int, int)>;
    SheetEval(const Worksheet* host, Probe probe) : m_host(host), m_probe(std::move(probe)) {}
    const Worksheet* target(const QString& sheet, bool hasSheet) const
    {
        if (!hasSheet) return m_host;
        return m_host->Parent()->sheet(sheet);
    }
    Value cellValue(const QString& sheet, bool hasSheet, int row, int col) override
    {
        const Worksheet* t = target(sheet, hasSheet);
        if (!t) return Value::error(QStringLiteral("#REF!"));
        return m_probe(t, row, col);
    }
    void forEachValue(const QString& sheet, bool hasSheet, int r1, int c1, int r2, int c2,
                      const std::function<void(const Value&)>& f) override
    {
        const Worksheet* t = target(sheet, hasSheet);
        if (!t) {
            f(Value::error(QStringLiteral("#REF!")));
            return;
        }
        t->cells().forEachIn(r1, c1, r2, c2, [&](int r, int c, const Cell&) {
            const Value v = m_probe(t, r, c);
            if (!v.isEmpty()) f(v);
        });
    }

private:
    const Worksheet* m_host;
    Probe m_probe;
};

} // namespace

Value Worksheet::valueAt(int row, int col) const
{
    const Cell* cell = cellAt(row, col);
    if (!cell) return {};
    if (cell->formula.isEmpty()) return cell->value;
    // the values of one sheet hold while its workbook is unchanged
    auto freshen = [](const Worksheet* ws) {
        if (ws->m_calcGeneration != ws->m_parent->generation()) {
            ws->m_calc.clear();
            ws->m_calcGeneration = ws->m_parent->generation();
        }
    };
    freshen(this);
    if (auto it = m_calc.constFind(key(row, col)); it != m_calc.constEnd()) return it.value();

    std::vector<Pending> todo{{this, row, col}};
    std::vector<Pending> waitsFor;
    auto probe = [&](const Worksheet* ws, int r, int c) -> Value {
        const Cell* dep = ws->cellAt(r, c);
        if (!dep) return {};
        if (dep->formula.isEmpty()) return dep->value;
        freshen(ws);
        const quint64 k = key(r, c);
        if (auto it = ws->m_calc.constFind(k); it != ws->m_calc.constEnd()) return it.value();
        if (ws->m_evaluating.contains(k)) return Value::error(QStringLiteral("#REF!"));
        waitsFor.push_back({ws, r, c});
        return {};
    };
    while (!todo.empty()) {
        const Pending p = todo.back();
        const quint64 k = key(p.row, p.col);
        if (p.sheet->m_calc.contains(k)) { // named twice, calculated since
            todo.pop_back();
            continue;
        }
        // Every cell on the list above this one was named by it or by a cell it named: while
        // it waits for them, a cell that asks for it closes a cycle.
        p.sheet->m_evaluating.insert(k);
        waitsFor.clear();
        SheetEval src(p.sheet, probe);
        const Value v = evaluate(p.sheet->cellAt(p.row, p.col)->formula, p.row, p.col, src);
        if (!waitsFor.empty()) {
            todo.insert(todo.end(), waitsFor.begin(), waitsFor.end());
            continue;
        }
        p.sheet->m_evaluating.remove(k);
        p.sheet->m_calc.insert(k, v);
        todo.pop_back();
    }
    return m_calc.value(key(row, col));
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
