// The calculation of a worksheet: a cell's value and text, its formula calculated on demand.

#include "platform/workbook/Worksheet.h"

#include "platform/workbook/Application.h"
#include "platform/workbook/NumberFormat.h"

#include <QMutex>
#include <map>
#include <optional>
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

// The calculated values of a sheet, shared by the copies of its workbook taken while it stood
// unchanged. Copies may live on other threads: every look-up and entry is made under the lock.
// Only values calculated without meeting a cycle enter a share: they follow from the cells
// alone, whichever copy calculated them and in whatever order. What a cycle gives depends on
// the cell asked first, so a calculation that meets one leaves the share first (calcAlone).
struct Worksheet::CalcValues {
    std::optional<Value> find(quint64 k) const
    {
        const QMutexLocker lock(&mutex);
        const auto it = values.constFind(k);
        if (it == values.constEnd()) return std::nullopt;
        return it.value();
    }
    bool contains(quint64 k) const
    {
        const QMutexLocker lock(&mutex);
        return values.contains(k);
    }
    void insert(quint64 k, const Value& v)
    {
        const QMutexLocker lock(&mutex);
        values.insert(k, v);
    }
    mutable QMutex mutex;
    QHash<quint64, Value> values;
    // what keptWhileUnchanged made, by its type and its name
    std::map<std::pair<std::type_index, QString>, std::shared_ptr<const void>> made;
};

// The values of the sheet at the workbook's change counter: those of a change before are
// dropped, and with them any share with other copies.
Worksheet::CalcValues& Worksheet::calcValues() const
{
    if (!m_calc || m_calcGeneration != m_parent->generation()) {
        m_calc = std::make_shared<CalcValues>();
        m_calcGeneration = m_parent->generation();
    }
    return *m_calc;
}

// Every sheet of the workbook takes the values it shares into values of its own.
void Worksheet::calcAlone() const
{
    for (const std::shared_ptr<Worksheet>& ws : m_parent->sheets()) {
        const CalcValues& shared = ws->calcValues();
        if (ws->m_calc.use_count() == 1) continue;
        auto own = std::make_shared<CalcValues>();
        {
            const QMutexLocker lock(&shared.mutex);
            own->values = shared.values;
            own->made = shared.made;
        }
        ws->m_calc = std::move(own);
    }
}

std::shared_ptr<const void> Worksheet::findKept(std::type_index type, const QString& what) const
{
    const CalcValues& v = calcValues();
    const QMutexLocker lock(&v.mutex);
    const auto it = v.made.find({type, what});
    return it == v.made.end() ? nullptr : it->second;
}

// Kept with the values as they stand after the making: a making that met a cycle keeps what
// it made to this copy alone.
void Worksheet::keep(std::type_index type, const QString& what,
                     std::shared_ptr<const void> made) const
{
    CalcValues& v = calcValues();
    const QMutexLocker lock(&v.mutex);
    v.made.emplace(std::make_pair(type, what), std::move(made));
}

Value Worksheet::valueAt(int row, int col) const
{
    const Cell* cell = cellAt(row, col);
    if (!cell) return {};
    if (cell->formula.isEmpty()) return cell->value;
    // the values of one sheet hold while its workbook is unchanged
    if (std::optional<Value> known = calcValues().find(key(row, col))) return *std::move(known);

    std::vector<Pending> todo{{this, row, col}};
    std::vector<Pending> waitsFor;
    auto probe = [&](const Worksheet* ws, int r, int c) -> Value {
        const Cell* dep = ws->cellAt(r, c);
        if (!dep) return {};
        if (dep->formula.isEmpty()) return dep->value;
        const quint64 k = key(r, c);
        if (std::optional<Value> known = ws->calcValues().find(k)) return *std::move(known);
        if (ws->m_evaluating.contains(k)) {
            calcAlone();
            return Value::error(QStringLiteral("#REF!"));
        }
        waitsFor.push_back({ws, r, c});
        return {};
    };
    while (!todo.empty()) {
        const Pending p = todo.back();
        const quint64 k = key(p.row, p.col);
        if (p.sheet->calcValues().contains(k)) { // named twice, calculated since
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
        p.sheet->calcValues().insert(k, v);
        todo.pop_back();
    }
    return calcValues().find(key(row, col)).value_or(Value());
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
