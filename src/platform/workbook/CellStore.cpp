// The cells of a sheet stored row by row: found, put, erased and shifted with inserted rows.

#include "platform/workbook/CellStore.h"

namespace wb {

const Cell* CellStore::find(int row, int col) const
{
    auto r = rowFrom(row);
    if (r == held().end() || r->row != row) return nullptr;
    auto e = colFrom(*r, col);
    return e != r->cells.end() && e->col == col ? &e->cell : nullptr;
}

Cell* CellStore::find(int row, int col)
{
    std::vector<Row>& rows = own();
    auto r = rowFrom(row);
    if (r == rows.end() || r->row != row) return nullptr;
    auto e = colFrom(*r, col);
    if (e == r->cells.end() || e->col != col) return nullptr;
    r->unchecked = true;
    return &e->cell;
}

Cell& CellStore::put(int row, int col, Cell cell)
{
    Cell& place = obtain(row, col, [] { return Cell(); });
    place = std::move(cell);
    return place;
}

void CellStore::putIfAbsent(int row, int col, Cell cell)
{
    obtain(row, col, [&] { return std::move(cell); });
}

bool CellStore::erase(int row, int col)
{
    std::vector<Row>& rows = own();
    auto r = rowFrom(row);
    if (r == rows.end() || r->row != row) return false;
    auto e = colFrom(*r, col);
    if (e == r->cells.end() || e->col != col) return false;
    r->unchecked = true;
    r->cells.erase(e);
    --m_count;
    if (r->cells.empty()) rows.erase(r);
    return true;
}

void CellStore::clear()
{
    m_rows.reset(); // (rows shared with a copy stay the copy's)
    m_count = 0;
}

void CellStore::shiftRows(int at, int count)
{
    std::vector<Row>& rows = own();
    auto from = rowFrom(at);
    if (count < 0) {
        const auto to = rowFrom(at - count);
        for (auto r = from; r != to; ++r)
            m_count -= r->cells.size();
        from = rows.erase(from, to);
    }
    for (auto r = from; r != rows.end(); ++r)
        r->row += count;
}

void CellStore::insertRows(std::vector<Row> rows)
{
    if (rows.empty()) return;
    for (Row& r : rows) {
        m_count += r.cells.size();
        r.unchecked = true;
    }
    own().insert(rowFrom(rows.front().row), std::make_move_iterator(rows.begin()),
                 std::make_move_iterator(rows.end()));
}

void CellStore::count(Row& row)
{
    row.formulas =
        static_cast<int>(std::count_if(row.cells.begin(), row.cells.end(),
                                       [](const Entry& e) { return !e.cell.formula.isEmpty(); }));
    row.unchecked = false;
    row.reach = -1;
}

} // namespace wb
