#pragma once

#include "platform/workbook/SharedUntilWritten.h"
#include "platform/workbook/SheetParts.h"

#include <QtGlobal>
#include <algorithm>
#include <iterator>
#include <type_traits>
#include <utility>
#include <vector>

namespace wb {

// The cells of a sheet, row by row: a sorted vector of the rows that hold cells, each a sorted
// vector of its cells. Walks go row by row, left to right. Inserting or deleting whole rows
// renumbers the rows below and leaves their cells where they are.
//
// Formulas can only be written into a cell handed out for writing, so each row remembers
// whether it was handed out since its formulas were last counted: a walk over the formulas
// looks only at rows that held formulas at the last count or were written since.
class CellStore {
public:
    struct Entry {
        int col;
        Cell cell;
    };
    struct Row {
        int row;
        std::vector<Entry> cells;
        int formulas = 0;       // formula cells at the last count
        bool unchecked = false; // handed out for writing since that count
        // Kept by the sheet's shift of whole rows for rows it found left as they are: the last
        // row the formulas of the row reach (-1: not known). Counting the formulas again, or
        // handing them out through forEachFormula, forgets it.
        int reach = -1;
    };

    // Cells keyed as the sheet keys them: the row in the high bits, the column in the low 16.
    static quint64 key(int row, int col)
    {
        return (static_cast<quint64>(row) << 16) | static_cast<quint64>(col);
    }

    bool empty() const { return held().empty(); }
    size_t size() const { return m_count; }
    const std::vector<Row>& rows() const { return held(); }
    int firstRow() const { return held().empty() ? 0 : held().front().row; }
    int lastRow() const { return held().empty() ? 0 : held().back().row; }

    const Cell* find(int row, int col) const;
    Cell* find(int row, int col);
    // The cell, created by `make` (a callable giving its first content) when missing.
    template <typename Make> Cell& obtain(int row, int col, Make&& make);
    // The row, nullptr when it holds no cells. A caller that writes a formula into a cell of
    // it sets `unchecked`.
    const Row* rowAt(int row) const
    {
        const size_t i = rowIndex(row);
        const std::vector<Row>& rows = held();
        return i < rows.size() && rows[i].row == row ? &rows[i] : nullptr;
    }
    Row* rowAt(int row)
    {
        own();
        return const_cast<Row*>(std::as_const(*this).rowAt(row));
    }
    // The place of the first cell of the row at or after the column.
    static size_t columnIndex(const Row& row, int col) { return colIndex(row, col); }
    // The cells of columns c1..c2 of the row, each missing one created empty with the format
    // style(col), in one pass over the row: the cells after the run move once, not once for
    // each cell made.
    template <typename StyleOf> void obtainRun(int row, int c1, int c2, StyleOf&& style);
    Cell& put(int row, int col, Cell cell); // replaces what stands there
    void putIfAbsent(int row, int col, Cell cell);
    bool erase(int row, int col);
    void clear();
    // Room for this many more rows (a reader that has counted them).
    void reserveRows(size_t rows)
    {
        std::vector<Row>& own = this->own();
        own.reserve(own.size() + rows);
    }
    // Room for this many cells in each row made from now on (a reader that knows its rows).
    void setRowCapacity(size_t cells) { m_rowCapacity = cells; }
    // While a block is filled row by row: a row the fill makes, or must grow, gets room for
    // every cell of the block's columns at once. An empty span (c1 > c2) ends it.
    void setFillColumns(int c1, int c2)
    {
        m_fillFrom = c1;
        m_fillTo = c2;
    }

    // f(row, col, cell) over the cells of the block, row by row; returning false stops the walk.
    template <typename F> void forEachIn(int r1, int c1, int r2, int c2, F&& f) const;
    template <typename F> void forEachIn(int r1, int c1, int r2, int c2, F&& f);
    template <typename F> void forEach(F&& f) const { forEachIn(1, 1, kLast, kLast, f); }
    template <typename F> void forEach(F&& f) { forEachIn(1, 1, kLast, kLast, f); }
    // Removes the cells of the block for which pred(row, col, cell) holds; pred may change the
    // cells it keeps.
    template <typename P> void eraseIf(int r1, int c1, int r2, int c2, P&& pred);
    // f(row, col, cell) over the formula cells, row by row (see above).
    template <typename F> void forEachFormula(F&& f);
    // f(row) over the rows that hold formulas, for a walk that keeps `reach` up to date itself.
    template <typename F> void forEachFormulaRow(F&& f)
    {
        for (Row& r : own()) {
            if (r.unchecked) count(r);
            if (r.formulas != 0) f(r);
        }
    }

    // Whole rows: count > 0 inserts empty rows at `at`, count < 0 deletes rows at .. at-count-1.
    void shiftRows(int at, int count);
    // Puts rows into a place that holds none: consecutive rows, in order, none empty.
    void insertRows(std::vector<Row> rows);
    // The cells of row `row` whose columns the shift moves are moved or dropped: newCol(col)
    // gives the new column, or 0 for a lost cell; it keeps their order.
    template <typename F> void remapColumns(int row, F&& newCol);
    // Moves every cell: place(row, col, newRow, newCol) gives false for a lost cell. Used for
    // moves that cross rows without moving whole ones.
    template <typename F> void remap(F&& place);

    // Const walk in the map's manner: (key, cell), row by row.
    class const_iterator {
    public:
        using value_type = std::pair<quint64, const Cell&>;
        const_iterator(const std::vector<Row>* rows, size_t r, size_t c)
            : m_rows(rows), m_r(r), m_c(c)
        {
        }
        value_type operator*() const
        {
            const Row& row = (*m_rows)[m_r];
            return {key(row.row, row.cells[m_c].col), row.cells[m_c].cell};
        }
        const_iterator& operator++()
        {
            if (++m_c == (*m_rows)[m_r].cells.size()) {
                ++m_r;
                m_c = 0;
            }
            return *this;
        }
        bool operator==(const const_iterator& o) const { return m_r == o.m_r && m_c == o.m_c; }

    private:
        const std::vector<Row>* m_rows;
        size_t m_r, m_c;
    };
    const_iterator begin() const { return {&held(), 0, 0}; }
    const_iterator end() const { return {&held(), held().size(), 0}; }

    // Copies share the rows (SharedUntilWritten.h) until either is written; the reader of a
    // sheet settles its store when it is done.
    void settle() { m_rows.settle(); }

private:
    static constexpr int kLast = 0x7FFFFFFF;
    template <typename R, typename F> static bool call(F& f, int r, int c, R& cell);
    // The first row at or after `row`. Walks and fills go row by row and look at the
    // neighbours of the cells they walk: the row last found, the ones either side of it and
    // the place after the last row are tried before a search.
    size_t rowIndex(int row) const
    {
        const std::vector<Row>& rows = held();
        const size_t n = rows.size();
        if (n == 0 || rows.back().row < row) return n;
        const size_t h = m_hint;
        if (h < n && rows[h].row == row) return h;
        if (h + 1 < n && rows[h + 1].row == row) return m_hint = h + 1;
        if (h > 0 && h - 1 < n && rows[h - 1].row == row) return m_hint = h - 1;
        const auto it = std::lower_bound(rows.begin(), rows.end(), row,
                                         [](const Row& x, int r) { return x.row < r; });
        return m_hint = static_cast<size_t>(it - rows.begin());
    }
    std::vector<Row>::const_iterator rowFrom(int row) const
    {
        return held().begin() + static_cast<std::ptrdiff_t>(rowIndex(row));
    }
    // (the store's own rows: a shared store takes a copy of them first)
    std::vector<Row>::iterator rowFrom(int row)
    {
        std::vector<Row>& rows = own();
        return rows.begin() + static_cast<std::ptrdiff_t>(rowIndex(row));
    }
    // The first cell at or after column `col`. The rows of a table are mostly dense, so the
    // place the column takes counted from the row's first cell is tried before a search: a
    // walk down a column then reads a row it has not seen in two or three places, not in a
    // search of the whole row.
    static size_t colIndex(const Row& row, int col)
    {
        const std::vector<Entry>& cells = row.cells;
        if (cells.empty() || col <= cells.front().col) return 0;
        if (col > cells.back().col) return cells.size();
        const size_t guess = static_cast<size_t>(col - cells.front().col);
        if (guess < cells.size() && cells[guess].col == col) return guess;
        return static_cast<size_t>(
            std::lower_bound(cells.begin(), cells.end(), col,
                             [](const Entry& e, int c) { return e.col < c; }) -
            cells.begin());
    }
    static std::vector<Entry>::const_iterator colFrom(const Row& row, int col)
    {
        return row.cells.begin() + static_cast<std::ptrdiff_t>(colIndex(row, col));
    }
    static std::vector<Entry>::iterator colFrom(Row& row, int col)
    {
        return row.cells.begin() + static_cast<std::ptrdiff_t>(colIndex(row, col));
    }
    static void count(Row& row);

    const std::vector<Row>& held() const { return m_rows.get(); }
    // The rows to change: a copy of their own while they are shared.
    std::vector<Row>& own() { return m_rows.own(); }

    SharedUntilWritten<std::vector<Row>> m_rows;
    size_t m_count = 0;
    size_t m_rowCapacity = 0;
    int m_fillFrom = 1, m_fillTo = 0;
    mutable size_t m_hint = 0; // the row last found
};

template <typename R, typename F> bool CellStore::call(F& f, int r, int c, R& cell)
{
    if constexpr (std::is_same_v<std::invoke_result_t<F&, int, int, R&>, bool>)
        return f(r, c, cell);
    else {
        f(r, c, cell);
        return true;
    }
}

template <typename Make> Cell& CellStore::obtain(int row, int col, Make&& make)
{
    std::vector<Row>& rows = own();
    const size_t ri = rowIndex(row);
    const bool hasRow = ri < rows.size() && rows[ri].row == row;
    size_t at = 0;
    if (hasRow) {
        Row& r = rows[ri];
        r.unchecked = true;
        const auto e = colFrom(r, col);
        if (e != r.cells.end() && e->col == col) return e->cell;
        at = static_cast<size_t>(e - r.cells.begin());
    }
    // (the content is made before the store changes: make may look at the sheet, which
    // leaves the places found above as they are)
    Cell made = make();
    const bool filling = m_fillFrom <= col && col <= m_fillTo;
    const size_t fillWidth = filling ? static_cast<size_t>(m_fillTo - m_fillFrom + 1) : 0;
    if (!hasRow) {
        // a new row is mostly made like the one above it: it gets room for as many cells
        const size_t above = ri > 0 ? rows[ri - 1].cells.size() : 0;
        Row& r =
            *rows.insert(rows.begin() + static_cast<std::ptrdiff_t>(ri), Row{row, {}, 0, true});
        r.cells.reserve(std::max({m_rowCapacity, fillWidth, above}));
    }
    Row& r = rows[ri];
    m_hint = ri;
    if (const size_t n = r.cells.size(); n == r.cells.capacity()) {
        // rows grow by a quarter, not twice over: a sheet holds many rows of a few dozen
        // cells; a fill makes room for the cells of its block the row lacks
        size_t room = n + n / 4 + 2;
        if (filling) {
            const auto from = colFrom(r, m_fillFrom), to = colFrom(r, m_fillTo + 1);
            room = std::max(room, n + fillWidth - static_cast<size_t>(to - from));
        }
        r.cells.reserve(room);
    }
    auto e = r.cells.insert(r.cells.begin() + static_cast<std::ptrdiff_t>(at),
                            Entry{col, std::move(made)});
    ++m_count;
    return e->cell;
}

template <typename StyleOf> void CellStore::obtainRun(int row, int c1, int c2, StyleOf&& style)
{
    std::vector<Row>& rows = own();
    if (c1 > c2) return;
    size_t ri = rowIndex(row);
    if (ri == rows.size() || rows[ri].row != row) {
        rows.insert(rows.begin() + static_cast<std::ptrdiff_t>(ri), Row{row, {}, 0, true});
        rows[ri].cells.reserve(std::max(m_rowCapacity, static_cast<size_t>(c2 - c1 + 1)));
    }
    m_hint = ri;
    Row& r = rows[ri];
    r.unchecked = true;
    std::vector<Entry>& cells = r.cells;
    const size_t from = colIndex(r, c1), to = colIndex(r, c2 + 1);
    const size_t missing = static_cast<size_t>(c2 - c1 + 1) - (to - from);
    if (missing == 0) return;
    // the formats of the new cells are taken first, in the order of their columns (style may
    // look at the sheet, which stays as it is until they are placed)
    struct Made {
        int col, style;
    };
    // (on the stack for a run as wide as a sheet's table mostly is)
    constexpr size_t kHeld = 64;
    Made held[kHeld];
    std::vector<Made> more;
    Made* made = held;
    if (missing > kHeld) {
        more.resize(missing);
        made = more.data();
    }
    size_t madeCount = 0;
    for (size_t i = from, c = static_cast<size_t>(c1); c <= static_cast<size_t>(c2); ++c) {
        if (i < to && cells[i].col == static_cast<int>(c)) {
            ++i;
            continue;
        }
        made[madeCount++] = {static_cast<int>(c), style(static_cast<int>(c))};
    }
    // (an entry made member by member: a value-initialised one is cleared byte by byte first)
    const auto entryOf = [](const Made& m) {
        Entry e;
        e.col = m.col;
        e.cell.style = m.style;
        return e;
    };
    const size_t n = cells.size();
    m_count += missing;
    if (n + missing > cells.capacity()) {
        // the row is made again in its new room, each cell moved there once
        std::vector<Entry> grown;
        grown.reserve(std::max(n + missing, n + n / 4 + 2));
        auto old = std::make_move_iterator(cells.begin());
        grown.insert(grown.end(), old, old + static_cast<std::ptrdiff_t>(from));
        for (size_t i = from, m = 0; i < to || m < madeCount;)
            if (m == madeCount || (i < to && cells[i].col < made[m].col))
                grown.push_back(std::move(cells[i++]));
            else
                grown.push_back(entryOf(made[m++]));
        grown.insert(grown.end(), old + static_cast<std::ptrdiff_t>(to),
                     old + static_cast<std::ptrdiff_t>(n));
        cells.swap(grown);
        return;
    }
    cells.resize(n + missing);
    // from the back: the cells after the run move by the number made, those of the run take
    // their places among the made ones
    std::move_backward(cells.begin() + static_cast<std::ptrdiff_t>(to),
                       cells.begin() + static_cast<std::ptrdiff_t>(n), cells.end());
    size_t out = to + missing, in = to;
    size_t m = madeCount;
    while (m > 0) { // (the cells before the last one made stand where they stood)
        --out;
        if (m > 0 && (in == from || made[m - 1].col > cells[in - 1].col)) {
            cells[out] = entryOf(made[--m]); // (in place of a cell moved on)
        } else
            cells[out] = std::move(cells[--in]);
    }
}

template <typename F> void CellStore::forEachIn(int r1, int c1, int r2, int c2, F&& f) const
{
    for (auto r = rowFrom(r1); r != held().end() && r->row <= r2; ++r)
        for (auto e = colFrom(*r, c1); e != r->cells.end() && e->col <= c2; ++e)
            if (!call<const Cell>(f, r->row, e->col, e->cell)) return;
}

template <typename F> void CellStore::forEachIn(int r1, int c1, int r2, int c2, F&& f)
{
    std::vector<Row>& rows = own();
    for (auto r = rowFrom(r1); r != rows.end() && r->row <= r2; ++r) {
        r->unchecked = true;
        for (auto e = colFrom(*r, c1); e != r->cells.end() && e->col <= c2; ++e)
            if (!call<Cell>(f, r->row, e->col, e->cell)) return;
    }
}

template <typename P> void CellStore::eraseIf(int r1, int c1, int r2, int c2, P&& pred)
{
    std::vector<Row>& rows = own();
    auto r = rowFrom(r1);
    while (r != rows.end() && r->row <= r2) {
        r->unchecked = true;
        const int row = r->row;
        auto from = colFrom(*r, c1);
        auto to = std::find_if(from, r->cells.end(), [&](const Entry& e) { return e.col > c2; });
        auto kept = std::remove_if(from, to, [&](Entry& e) { return pred(row, e.col, e.cell); });
        m_count -= static_cast<size_t>(to - kept);
        r->cells.erase(kept, to);
        r = r->cells.empty() ? rows.erase(r) : std::next(r);
    }
}

template <typename F> void CellStore::forEachFormula(F&& f)
{
    std::vector<Row>& rows = own();
    for (Row& r : rows) {
        if (r.unchecked) count(r);
        if (r.formulas == 0) continue;
        r.reach = -1;
        for (Entry& e : r.cells)
            if (!e.cell.formula.isEmpty()) f(r.row, e.col, e.cell);
    }
}

template <typename F> void CellStore::remapColumns(int row, F&& newCol)
{
    std::vector<Row>& rows = own();
    auto r = rowFrom(row);
    if (r == rows.end() || r->row != row) return;
    r->unchecked = true;
    auto out = r->cells.begin();
    for (auto in = r->cells.begin(); in != r->cells.end(); ++in) {
        const int c = newCol(in->col);
        if (c == 0) continue;
        in->col = c;
        if (out != in) *out = std::move(*in);
        ++out;
    }
    m_count -= static_cast<size_t>(r->cells.end() - out);
    r->cells.erase(out, r->cells.end());
    if (r->cells.empty()) rows.erase(r);
}

template <typename F> void CellStore::remap(F&& place)
{
    std::vector<Row>& rows = own();
    struct Moved {
        int row, col;
        Cell cell;
    };
    std::vector<Moved> all;
    all.reserve(m_count);
    for (Row& r : rows)
        for (Entry& e : r.cells) {
            int nr = r.row, nc = e.col;
            if (place(r.row, e.col, nr, nc)) all.push_back({nr, nc, std::move(e.cell)});
        }
    std::stable_sort(all.begin(), all.end(), [](const Moved& x, const Moved& y) {
        return x.row != y.row ? x.row < y.row : x.col < y.col;
    });
    rows.clear();
    m_count = 0;
    for (Moved& m : all) {
        if (rows.empty() || rows.back().row != m.row)
            rows.push_back(Row{m.row, {}, 0, true});
        else if (rows.back().cells.back().col == m.col)
            continue; // two cells moved onto one place: the first one stays
        rows.back().cells.push_back(Entry{m.col, std::move(m.cell)});
        ++m_count;
    }
}

} // namespace wb
