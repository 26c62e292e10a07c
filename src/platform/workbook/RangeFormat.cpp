// The font, characters, borders and interior of a range, each change applied to its cells.

#include "platform/workbook/RangeFormat.h"

#include "platform/runtime/Error.h"
#include "platform/workbook/Application.h"
#include "platform/workbook/CellBlocks.h"
#include "platform/workbook/Worksheet.h"

#include <QHash>
#include <algorithm>
#include <utility>

namespace wb {

// ---------------------------------------------------------------------------------------------
// Fonts, characters, borders

Font FontRef::font() const
{
    return m_r.firstStyle().font;
}

void FontRef::set(const std::function<void(wb::Font&)>& change)
{
    // characters formatted on their own follow the cell's font change too
    m_r.changeStyle([&](Style& s) { change(s.font); },
                    [&](Cell& cell) {
                        for (TextRun& run : cell.runs)
                            change(run.font);
                    });
}

QString CharactersRef::Text() const
{
    return m_cell.Text().mid(m_start - 1, m_length);
}

Font CharactersFont::font() const
{
    const Worksheet& ws = *m_c.m_cell.Parent();
    const Cell* cell = ws.cellAt(m_c.m_cell.Row(), m_c.m_cell.Column());
    if (!cell) return ws.Parent()->styles().at(0).font;
    for (const TextRun& r : cell->runs)
        if (m_c.m_start >= r.start && m_c.m_start < r.start + r.length) return r.font;
    return ws.Parent()->styles().at(cell->style).font;
}

void CharactersFont::set(const std::function<void(wb::Font&)>& change)
{
    Worksheet& ws = *m_c.m_cell.Parent();
    const int r = m_c.m_cell.Row(), c = m_c.m_cell.Column();
    const QString text = ws.textAt(r, c);
    const int n = static_cast<int>(text.size());
    if (n == 0 || m_c.m_length <= 0 || m_c.m_start > n) return;
    Cell& cell = ws.cellRef(r, c);
    const Font base = ws.Parent()->styles().at(cell.style).font;
    std::vector<Font> per(static_cast<size_t>(n), base);
    for (const TextRun& run : cell.runs)
        for (int i = run.start - 1; i < run.start - 1 + run.length && i < n; ++i)
            if (i >= 0) per[static_cast<size_t>(i)] = run.font;
    const int from = std::max(1, m_c.m_start) - 1, to = std::min(n, m_c.m_start - 1 + m_c.m_length);
    for (int i = from; i < to; ++i)
        change(per[static_cast<size_t>(i)]);
    cell.runs.clear();
    bool differs = false;
    for (int i = 0; i < n;) {
        int j = i;
        while (j < n && per[static_cast<size_t>(j)] == per[static_cast<size_t>(i)])
            ++j;
        cell.runs.push_back({i + 1, j - i, per[static_cast<size_t>(i)]});
        if (!(per[static_cast<size_t>(i)] == base)) differs = true;
        i = j;
    }
    if (!differs) cell.runs.clear();
}

namespace {

int oppositeSlot(int slot)
{
    switch (slot) {
    case BorderLeft:
        return BorderRight;
    case BorderRight:
        return BorderLeft;
    case BorderTop:
        return BorderBottom;
    case BorderBottom:
        return BorderTop;
    default:
        return -1;
    }
}

void neighbourOf(int slot, int& dr, int& dc)
{
    dr = dc = 0;
    if (slot == BorderLeft)
        dc = -1;
    else if (slot == BorderRight)
        dc = 1;
    else if (slot == BorderTop)
        dr = -1;
    else if (slot == BorderBottom)
        dr = 1;
}

Border effectiveBorder(const Worksheet& ws, int r, int c, int slot)
{
    const StylePool& pool = ws.Parent()->styles();
    const Border own = pool.at(ws.styleAt(r, c)).borders[static_cast<size_t>(slot)];
    if (own.visible()) return own;
    const int opp = oppositeSlot(slot);
    if (opp < 0) return own;
    int dr, dc;
    neighbourOf(slot, dr, dc);
    const int nr = r + dr, nc = c + dc;
    if (nr < 1 || nc < 1 || nr > MaxRows || nc > MaxCols) return own;
    const Border nb = pool.at(ws.styleAt(nr, nc)).borders[static_cast<size_t>(opp)];
    return nb.visible() ? nb : own;
}

} // namespace

Border BorderRef::border() const
{
    const Worksheet& ws = *m_r.Parent();
    const Area& a = m_r.area();
    switch (m_index) {
    case xl::EdgeBottom:
        return effectiveBorder(ws, a.r2, a.c1, BorderBottom);
    case xl::EdgeRight:
        return effectiveBorder(ws, a.r1, a.c2, BorderRight);
    case xl::EdgeTop:
        return effectiveBorder(ws, a.r1, a.c1, BorderTop);
    case xl::EdgeLeft:
        return effectiveBorder(ws, a.r1, a.c1, BorderLeft);
    case xl::InsideHorizontal:
        return a.rows() > 1 ? effectiveBorder(ws, a.r1, a.c1, BorderBottom) : Border();
    case xl::InsideVertical:
        return a.cols() > 1 ? effectiveBorder(ws, a.r1, a.c1, BorderRight) : Border();
    case xl::DiagonalDown:
        return effectiveBorder(ws, a.r1, a.c1, BorderDiagDown);
    case xl::DiagonalUp:
        return effectiveBorder(ws, a.r1, a.c1, BorderDiagUp);
    default:
        return effectiveBorder(ws, a.r1, a.c1, BorderLeft);
    }
}

namespace {

// What setting one edge of a cell does: the cell holds the line, the neighbour's opposite edge
// is cleared so that the two never disagree. What an edge does depends only on the change, the
// cell's format, the neighbour's format and whether the neighbour is a cell of its own; it is
// worked out once for each such case and slot (in the order the cells are met, so the formats
// made join the pool in the same order), then only looked up. The pool keeps the outcomes for
// every later change of the same kind and value: those formats are in it already, and working
// the case out again would only find them there.
class EdgeOutcomes {
public:
    // (first: the cell's new format; second: the neighbour's, -1 when it stays as it is)
    using Outcome = StylePool::Derived;

    EdgeOutcomes(StylePool& pool, int kind, int value, const std::function<void(Border&)>& change)
        : m_pool(pool), m_outcomes(pool.derived()), m_change(change),
          m_change64((static_cast<quint64>(static_cast<quint32>(kind)) << 32) |
                     static_cast<quint64>(static_cast<quint32>(value)))
    {
    }

    // What an edge of a cell of the format does, its neighbour of the format nStyle (-1: off
    // the sheet) being a cell of its own or not.
    Outcome of(int style, int slot, int opp, int nStyle, bool nHeld)
    {
        const quint64 key = (static_cast<quint64>(static_cast<quint32>(style)) << 32) |
                            (static_cast<quint64>(static_cast<quint32>(nStyle + 1)) << 4) |
                            (nHeld ? 8u : 0u) | static_cast<quint64>(slot);
        if (key == m_lastKey) return m_last;
        const StylePool::DerivedKey both{key, m_change64};
        auto it = m_outcomes.constFind(both);
        if (it == m_outcomes.constEnd()) {
            const Border own = m_pool.at(style).borders[static_cast<size_t>(slot)];
            Border b = own;
            if (!own.visible() && nStyle >= 0) {
                const Border nb = m_pool.at(nStyle).borders[static_cast<size_t>(opp)];
                if (nb.visible()) b = nb;
            }
            m_change(b);
            Outcome o{withEdge(style, slot, b), -1};
            if (nHeld && m_pool.at(nStyle).borders[static_cast<size_t>(opp)].visible())
                o.second = withEdge(nStyle, opp, Border());
            it = m_outcomes.insert(both, o);
        }
        m_lastKey = key;
        m_last = it.value();
        return m_last;
    }

private:
    int withEdge(int style, int slot, const Border& b)
    {
        Style s = m_pool.at(style);
        s.borders[static_cast<size_t>(slot)] = b;
        return m_pool.intern(s);
    }

    StylePool& m_pool;
    QHash<StylePool::DerivedKey, Outcome>& m_outcomes;
    const std::function<void(Border&)>& m_change;
    const quint64 m_change64;
    quint64 m_lastKey = ~0ull; // the case met last, looked up again most often
    Outcome m_last{0, -1};
};

// The edges of a sheet's cells set by one change: of one cell, along a row, down a column.
class SheetEdges {
public:
    SheetEdges(Worksheet& ws, EdgeOutcomes& outcomes)
        : m_ws(ws), m_cells(ws.cellsRef()), m_outcomes(outcomes)
    {
    }
    void cell(int r, int c, int slot);
    void row(int r, int c1, int c2, int slot);
    void column(int c, int r1, int r2, int slot);

private:
    Worksheet& m_ws;
    CellStore& m_cells;
    EdgeOutcomes& m_outcomes;
};

// One edge of one cell (a diagonal has no neighbour).
void SheetEdges::cell(int r, int c, int slot)
{
    Cell& cell = m_ws.cellRef(r, c);
    const int opp = oppositeSlot(slot);
    int dr = 0, dc = 0;
    if (opp >= 0) neighbourOf(slot, dr, dc);
    const int nr = r + dr, nc = c + dc;
    const bool onSheet = opp >= 0 && nr >= 1 && nc >= 1 && nr <= MaxRows && nc <= MaxCols;
    const Cell* n = onSheet ? std::as_const(m_cells).find(nr, nc) : nullptr;
    const int nStyle = n ? n->style : onSheet ? m_ws.styleAt(nr, nc) : -1;
    const EdgeOutcomes::Outcome o = m_outcomes.of(cell.style, slot, opp, nStyle, n != nullptr);
    cell.style = o.first;
    if (o.second >= 0) m_cells.find(nr, nc)->style = o.second;
}

// The top or bottom edges of columns c1..c2 of a row. Their neighbours lie in the row above or
// below: the row's cells can all be made before the walk, in one pass, and the walk goes along
// both rows at once, which nothing in it makes or removes cells of.
void SheetEdges::row(int r, int c1, int c2, int slot)
{
    m_ws.makeCells(r, c1, c2);
    CellStore::Entry* e = nullptr;
    if (CellStore::Row* own = m_cells.rowAt(r))
        e = own->cells.data() + CellStore::columnIndex(*own, c1);
    const int opp = oppositeSlot(slot);
    const int nr = slot == BorderTop ? r - 1 : r + 1;
    const bool rowOnSheet = nr >= 1 && nr <= MaxRows;
    CellStore::Row* next = rowOnSheet ? m_cells.rowAt(nr) : nullptr;
    size_t j = next ? CellStore::columnIndex(*next, c1) : 0;
    for (int c = c1; c <= c2; ++c, ++e) {
        const bool onSheet = rowOnSheet && c >= 1 && c <= MaxCols;
        Cell* n = nullptr;
        if (next && onSheet) {
            while (j < next->cells.size() && next->cells[j].col < c)
                ++j;
            if (j < next->cells.size() && next->cells[j].col == c) n = &next->cells[j].cell;
        }
        const int nStyle = n ? n->style : onSheet ? m_ws.styleAt(nr, c) : -1;
        const EdgeOutcomes::Outcome o =
            m_outcomes.of(e->cell.style, slot, opp, nStyle, n != nullptr);
        e->cell.style = o.first;
        if (o.second >= 0) {
            n->style = o.second;
            next->unchecked = true;
        }
    }
}

// The left or right edges of rows r1..r2 of a column. Their neighbours stand in the edges' own
// rows: each is found beside its edge's cell, in the row that cell was just made or found in.
void SheetEdges::column(int c, int r1, int r2, int slot)
{
    const int opp = oppositeSlot(slot);
    const bool left = slot == BorderLeft;
    const int nc = left ? c - 1 : c + 1;
    const bool onSheet = nc >= 1 && nc <= MaxCols;
    for (int r = r1; r <= r2; ++r) {
        // the cell is found where it stands, and made only when it is missing
        CellStore::Row* at = m_cells.rowAt(r);
        size_t i = at ? CellStore::columnIndex(*at, c) : 0;
        if (!at || i == at->cells.size() || at->cells[i].col != c) {
            m_ws.makeCells(r, c, c);
            at = m_cells.rowAt(r);
            i = CellStore::columnIndex(*at, c);
        }
        CellStore::Row& row = *at;
        row.unchecked = true;
        Cell& cell = row.cells[i].cell;
        Cell* n = nullptr;
        if (onSheet) {
            if (left && i > 0 && row.cells[i - 1].col == nc)
                n = &row.cells[i - 1].cell;
            else if (!left && i + 1 < row.cells.size() && row.cells[i + 1].col == nc)
                n = &row.cells[i + 1].cell;
        }
        const int nStyle = n ? n->style : onSheet ? m_ws.styleAt(r, nc) : -1;
        const EdgeOutcomes::Outcome o = m_outcomes.of(cell.style, slot, opp, nStyle, n != nullptr);
        cell.style = o.first;
        if (o.second >= 0) n->style = o.second;
    }
}

} // namespace

void BorderRef::apply(int kind, int value, const std::function<void(Border&)>& change)
{
    if (m_r.isNothing()) throw rt::Error(QStringLiteral("Диапазон не задан"), 91);
    Worksheet& ws = *m_r.Parent();
    const Area a = clipped(ws, m_r.area());
    if (a.r1 > a.r2 || a.c1 > a.c2) return;
    EdgeOutcomes outcomes(ws.Parent()->styles(), kind, value, change);
    SheetEdges edges(ws, outcomes);
    const auto row = [&](int r, int slot) { edges.row(r, a.c1, a.c2, slot); };
    const auto column = [&](int c, int slot) { edges.column(c, a.r1, a.r2, slot); };
    switch (m_index) {
    case xl::EdgeTop:
        row(a.r1, BorderTop);
        break;
    case xl::EdgeBottom:
        row(a.r2, BorderBottom);
        break;
    case xl::EdgeLeft:
        column(a.c1, BorderLeft);
        break;
    case xl::EdgeRight:
        column(a.c2, BorderRight);
        break;
    case xl::InsideHorizontal:
        for (int r = a.r1; r < a.r2; ++r)
            row(r, BorderBottom);
        break;
    case xl::InsideVertical:
        for (int c = a.c1; c < a.c2; ++c)
            column(c, BorderRight);
        break;
    case xl::DiagonalDown:
        forEachCellOf(a, [&](int r, int c) { edges.cell(r, c, BorderDiagDown); });
        break;
    case xl::DiagonalUp:
        forEachCellOf(a, [&](int r, int c) { edges.cell(r, c, BorderDiagUp); });
        break;
    default:
        // the outline and every inside line
        row(a.r1, BorderTop);
        column(a.c1, BorderLeft);
        for (int r = a.r1; r <= a.r2; ++r)
            row(r, BorderBottom);
        for (int c = a.c1; c <= a.c2; ++c)
            column(c, BorderRight);
        break;
    }
}

void BorderRef::setLineStyle(int v)
{
    apply(0, v, [&](Border& b) {
        b.lineStyle = v;
        if (v == xl::None) {
            b.weight = xl::Thin;
            b.colorIndex = xl::Automatic;
        }
    });
}

void BorderRef::setWeight(int v)
{
    apply(1, v, [&](Border& b) {
        b.weight = v;
        if (!b.visible()) b.lineStyle = xl::Continuous;
    });
}

void BorderRef::setColorIndex(int v)
{
    apply(2, v, [&](Border& b) {
        b.colorIndex = v;
        if (!b.visible()) b.lineStyle = xl::Continuous;
    });
}

} // namespace wb
