// Rows and columns inserted and deleted: cells, formulas, merges, hyperlinks, pictures, page
// breaks, print area and sort state shifted with them.

#include "platform/workbook/Worksheet.h"

#include "platform/runtime/Error.h"
#include "platform/workbook/Application.h"

#include <algorithm>
#include <limits>
#include <optional>
#include <utility>

namespace wb {

namespace {

// New position of a coordinate; `lost` when it lies in a deleted band.
int movedPos(int pos, int at, int count, bool& lost)
{
    lost = false;
    if (count > 0) return pos >= at ? pos + count : pos;
    const int del = -count, last = at + del - 1;
    if (pos > last) return pos - del;
    if (pos >= at) lost = true;
    return pos;
}

// The coordinate across the shift lies in the band that moves.
bool inSpan(const ShiftSpec& s, int other)
{
    return other >= s.spanFirst && other <= s.spanLast;
}

// The band reaches across the whole sheet: whole rows or columns move.
bool wholeLines(const ShiftSpec& s)
{
    return s.spanFirst <= 1 && s.spanLast >= (s.byRows ? MaxCols : MaxRows);
}

// Moves the [lo, hi] side of an area that lies along the shift; false when all of it is deleted.
bool shiftArea(Area& a, const ShiftSpec& s)
{
    int lo = s.byRows ? a.r1 : a.c1, hi = s.byRows ? a.r2 : a.c2;
    if (!shiftSpan(lo, hi, s.at, s.count)) return false;
    (s.byRows ? a.r1 : a.c1) = lo;
    (s.byRows ? a.r2 : a.c2) = hi;
    return true;
}

} // namespace

void Worksheet::shift(bool byRows, int at, int count, int spanFirst, int spanLast)
{
    if (count == 0) return;
    if (spanLast <= 0) spanLast = byRows ? MaxCols : MaxRows;
    const ShiftSpec spec{m_name, byRows, at, count, spanFirst, spanLast};
    if (count > 0) refuseShiftOffSheet(spec);
    touch();
    shiftFormulas(spec);
    shiftCells(spec);
    if (wholeLines(spec)) shiftLineInfo(spec);
    shiftMerges(spec);
    shiftHyperlinks(spec);
    shiftSortState(spec);
    if (wholeLines(spec)) {
        shiftPictures(spec);
        shiftPageBreaks(spec);
        shiftPrintArea(spec);
    }
    // what was read while the things moved is read again
    touch();
}

void Worksheet::refuseShiftOffSheet(const ShiftSpec& s) const
{
    const int maxPos = s.byRows ? MaxRows : MaxCols;
    const int from = std::max(1, maxPos - s.count + 1);
    bool off = false;
    // a cell of the band near the sheet's end that would be pushed past it
    auto found = [&](int, int, const Cell&) {
        off = true;
        return false;
    };
    if (s.byRows)
        m_cells.forEachIn(from, s.spanFirst, MaxRows, s.spanLast, found);
    else
        m_cells.forEachIn(s.spanFirst, from, s.spanLast, MaxCols, found);
    if (off)
        throw rt::Error(QStringLiteral("Вставка сдвинула бы непустые ячейки за край листа"), 1004);
}

namespace {

// Whether the formula's references are all absolute: it then shifts the same wherever its
// cell stands.
bool placeFree(const QString& r1c1, int row, int col)
{
    try {
        for (const FToken& t : tokenize(r1c1, Notation::R1C1, row, col)) {
            if (t.kind != FToken::Ref) continue;
            const bool rows = t.shape != FToken::Cols, cols = t.shape != FToken::Rows;
            if (rows && !(t.a.rowAbs && t.b.rowAbs)) return false;
            if (cols && !(t.a.colAbs && t.b.colAbs)) return false;
        }
    } catch (const rt::Error&) {
        return false;
    }
    return true;
}

// The ends of a formula's references as its text writes them, for telling without rewriting
// it whether a shift of whole rows changes the text. A relative end keeps its offset from the
// cell, an absolute one its place.
struct RefEnds {
    struct End {
        QString sheet; // empty: the formula's own sheet
        bool wholeCols = false, wholeRows = false;
        bool rowAbs = false, colAbs = false;
        int row = 0, col = 0;
    };
    bool readable = true; // false: the shift leaves the text as it is, as it cannot read it
    bool decided = true;  // false: only rewriting the text tells
    std::vector<End> ends;
};

RefEnds refEndsOf(const QString& r1c1, int row, int col)
{
    RefEnds re;
    try {
        const Tokens ts = tokenize(r1c1, Notation::R1C1, row, col);
        // a text written otherwise than we write it would change on any rewrite
        if (emit(ts, Notation::R1C1, row, col) != r1c1) re.decided = false;
        for (const FToken& t : ts) {
            if (t.kind != FToken::Ref) continue;
            if (t.refError) {
                re.decided = false; // lost from here, perhaps not from another cell
                continue;
            }
            for (const RefEnd* e : {&t.a, &t.b}) {
                RefEnds::End end;
                end.sheet = t.hasSheet ? t.sheet : QString();
                end.wholeCols = t.shape == FToken::Cols;
                end.wholeRows = t.shape == FToken::Rows;
                end.rowAbs = e->rowAbs;
                end.colAbs = e->colAbs;
                end.row = e->rowAbs ? e->row : e->row - row;
                end.col = e->colAbs ? e->col : e->col - col;
                re.ends.push_back(std::move(end));
            }
        }
    } catch (const rt::Error&) {
        re.readable = false;
    }
    return re;
}

// Whether inserting or deleting whole rows leaves the text of a formula of cell (row, col) of
// `host` as it is; the cell goes to newRow. A reference into the rows that move keeps its text
// when it and its cell move alike: both relative and moving, or absolute and above the shift.
bool keepsText(const RefEnds& re, const QString& host, int row, int col, int newRow,
               const ShiftSpec& s)
{
    const bool cellMoves = newRow != row;
    const int last = s.count < 0 ? s.at - s.count - 1 : 0;
    for (const RefEnds::End& e : re.ends) {
        if (!e.wholeRows) {
            const int tc = e.colAbs ? e.col : col + e.col;
            if (tc < 1 || tc > MaxCols) return false;
        }
        if (e.wholeCols) continue;
        const int tr = e.rowAbs ? e.row : row + e.row;
        if (tr < 1 || tr > MaxRows) return false;
        const bool shifted = (e.sheet.isEmpty() ? host : e.sheet) == s.sheet;
        if (!shifted) {
            if (!e.rowAbs && cellMoves) return false;
            continue;
        }
        bool moves;
        if (s.count > 0) {
            moves = tr >= s.at;
            if (moves && tr + s.count > MaxRows) return false;
        } else {
            if (tr >= s.at && tr <= last) return false;
            moves = tr > last;
        }
        if (e.rowAbs ? moves : moves != cellMoves) return false;
    }
    return true;
}

// The last row a formula of cell (row, col) reaches on any sheet, as far as a shift of whole
// rows below it goes: a shift from a row after it and after the cell leaves its text as it is
// (see keepsText). INT_MAX when only rewriting the text tells; 0 for a text we cannot read,
// which such a shift never changes.
int reachOf(const RefEnds& re, int row, int col)
{
    if (!re.readable) return 0;
    if (!re.decided) return std::numeric_limits<int>::max();
    int reach = 0;
    for (const RefEnds::End& e : re.ends) {
        if (!e.wholeRows) {
            const int tc = e.colAbs ? e.col : col + e.col;
            if (tc < 1 || tc > MaxCols) return std::numeric_limits<int>::max();
        }
        if (e.wholeCols) continue;
        const int tr = e.rowAbs ? e.row : row + e.row;
        if (tr < 1 || tr > MaxRows) return std::numeric_limits<int>::max();
        reach = std::max(reach, tr);
    }
    return reach;
}

} // namespace

// Formulas of the whole workbook that point here; those on this sheet move with their cells.
void Worksheet::shiftFormulas(const ShiftSpec& s)
{
    // whole rows: formulas that the shift leaves as they are are told without rewriting them
    const bool wholeRows = s.byRows && wholeLines(s);
    for (const auto& sheet : m_parent->m_sheets) {
        const bool here = sheet.get() == this;
        QHash<QString, RefEnds> ends;
        // the shifted text of formulas with absolute references only, worked out once a text
        QHash<QString, QString> freeDone;
        QSet<QString> bound;
        // shifts the formula of the cell; answers the last row it reaches when the shift left
        // it as it is without a rewrite (see reachOf), else -1
        auto shiftOne = [&](int r, int c, Cell& cell) {
            if (!here && !cell.formula.contains(m_name)) return -1;
            int nr = r, nc = c;
            if (here && inSpan(s, s.byRows ? c : r)) {
                bool lost = false;
                const int np = movedPos(s.byRows ? r : c, s.at, s.count, lost);
                if (lost) return -1;
                (s.byRows ? nr : nc) = np;
            }
            if (wholeRows) {
                auto known = ends.constFind(cell.formula);
                if (known == ends.constEnd())
                    known = ends.insert(cell.formula, refEndsOf(cell.formula, r, c));
                if (!known->readable) return reachOf(*known, r, c);
                if (known->decided && keepsText(*known, sheet->m_name, r, c, nr, s))
                    return reachOf(*known, r, c);
            }
            if (auto done = freeDone.constFind(cell.formula); done != freeDone.constEnd()) {
                cell.formula = done.value();
                return -1;
            }
            const bool free = !bound.contains(cell.formula) && placeFree(cell.formula, r, c);
            if (!free) bound.insert(cell.formula);
            try {
                const QString shifted = shiftFormula(cell.formula, sheet->m_name, r, c, nr, nc, s);
                if (free) freeDone.insert(cell.formula, shifted);
                cell.formula = shifted;
            } catch (const rt::Error&) {
                // a formula we cannot read stays as it is
            }
            return -1;
        };
        if (!(here && wholeRows)) {
            sheet->m_cells.forEachFormula([&](int r, int c, Cell& cell) { shiftOne(r, c, cell); });
            continue;
        }
        // Whole rows of this sheet: a row above the shift whose formulas all reach above it was
        // left as it is and is so again, unless written since (which forgets its reach). What
        // a row reaches is kept only where the shift leaves the row as it stands.
        sheet->m_cells.forEachFormulaRow([&](CellStore::Row& row) {
            if (row.reach >= 0 && row.row < s.at && row.reach < s.at) return;
            int reach = 0;
            for (CellStore::Entry& e : row.cells) {
                if (e.cell.formula.isEmpty()) continue;
                const int one = shiftOne(row.row, e.col, e.cell);
                reach = one < 0 ? std::numeric_limits<int>::max() : std::max(reach, one);
            }
            row.reach = row.row < s.at && reach < s.at ? reach : -1;
        });
    }
}

void Worksheet::shiftCells(const ShiftSpec& s)
{
    if (s.byRows && wholeLines(s)) {
        shiftWholeRowsOfCells(s);
        return;
    }
    const CellStore& cells = m_cells;
    // inserted cells take the format of the line before them, as the application does:
    // (other, style) of that line's cells in the band
    std::vector<std::pair<int, int>> inherit;
    if (s.count > 0 && s.at > 1) {
        auto take = [&](int r, int c, const Cell& cell) {
            if (cell.style != 0) inherit.emplace_back(s.byRows ? c : r, cell.style);
        };
        if (s.byRows)
            cells.forEachIn(s.at - 1, s.spanFirst, s.at - 1, s.spanLast, take);
        else
            for (const CellStore::Row& row : cells.rows())
                if (row.row >= s.spanFirst && row.row <= s.spanLast)
                    if (const Cell* cell = cells.find(row.row, s.at - 1))
                        take(row.row, s.at - 1, *cell);
    }
    if (s.byRows) {
        // a band of columns: cells change rows, the store is laid out again
        m_cells.remap([&](int r, int c, int& nr, int&) {
            if (!inSpan(s, c)) return true;
            bool lost = false;
            nr = movedPos(r, s.at, s.count, lost);
            return !lost;
        });
    } else {
        // columns: each row of the band keeps its cells in order
        std::vector<int> band;
        for (const CellStore::Row& row : cells.rows())
            if (row.row >= s.spanFirst && row.row <= s.spanLast) band.push_back(row.row);
        for (int r : band)
            m_cells.remapColumns(r, [&](int c) {
                bool lost = false;
                const int nc = movedPos(c, s.at, s.count, lost);
                return lost ? 0 : nc;
            });
    }
    for (const auto& [other, style] : inherit)
        for (int i = 0; i < s.count; ++i) {
            Cell nc;
            nc.style = style;
            if (s.byRows)
                m_cells.putIfAbsent(s.at + i, other, std::move(nc));
            else
                m_cells.putIfAbsent(other, s.at + i, std::move(nc));
        }
}

// Whole rows: the rows below the shift are renumbered, their cells untouched.
void Worksheet::shiftWholeRowsOfCells(const ShiftSpec& s)
{
    std::vector<CellStore::Entry> inherit; // formats of the row before an insert
    if (s.count > 0 && s.at > 1)
        std::as_const(m_cells).forEachIn(s.at - 1, 1, s.at - 1, MaxCols,
                                         [&](int, int c, const Cell& cell) {
                                             if (cell.style == 0) return;
                                             Cell nc;
                                             nc.style = cell.style;
                                             inherit.push_back({c, std::move(nc)});
                                         });
    m_cells.shiftRows(s.at, s.count);
    if (inherit.empty()) return;
    std::vector<CellStore::Row> inserted;
    for (int i = 0; i < s.count; ++i)
        inserted.push_back(CellStore::Row{s.at + i, inherit});
    m_cells.insertRows(std::move(inserted));
}

// Row heights or column widths and formats; inserted lines take those of the line before them.
void Worksheet::shiftLineInfo(const ShiftSpec& s)
{
    if (!s.byRows) {
        columnInfo().shift(s.at, s.count, MaxCols);
        return;
    }
    auto& info = rowInfo();
    // the lines before the shift stay; those after it move by the count
    std::optional<LineInfo> before;
    if (s.count > 0)
        if (auto b = info.find(s.at - 1); b != info.end()) before = b->second;
    auto first = info.lower_bound(s.at);
    if (s.count < 0) first = info.erase(first, info.lower_bound(s.at - s.count));
    // a line pushed past the sheet's last one is gone, as the cells that would go there are
    // refused before: a width or height left beyond it would make the saved file unreadable
    const int last = MaxRows;
    std::vector<std::pair<int, LineInfo>> moved; // the new places, in order, with their lines
    for (auto it = first; it != info.end() && it->first + s.count <= last; ++it)
        moved.emplace_back(it->first + s.count, it->second);
    // The map keeps its nodes where a line comes to a place that held one (mostly so: the rows
    // of a sheet mostly have heights of their own), takes the values there, and makes or
    // removes nodes only where a line comes to a place that held none or leaves one empty.
    auto it = first;
    size_t i = 0;
    while (it != info.end() || i < moved.size()) {
        if (i < moved.size() && (it == info.end() || moved[i].first < it->first)) {
            info.emplace_hint(it, moved[i].first, moved[i].second);
            ++i;
        } else if (i < moved.size() && moved[i].first == it->first) {
            it->second = moved[i].second;
            ++it;
            ++i;
        } else {
            it = info.erase(it);
        }
    }
    if (before)
        for (int k = 0; k < s.count; ++k)
            info[s.at + k] = *before;
}

// A merge wholly inside the band moves; one deleted or shrunk to one cell is gone.
void Worksheet::shiftMerges(const ShiftSpec& s)
{
    if (s.byRows && wholeLines(s)) {
        indexMerges();
        if (m_mergeOdd == 0) {
            shiftMergesOfWholeRows(s);
            return;
        }
    }
    auto keep = [&](Area& m) {
        const int o1 = s.byRows ? m.c1 : m.r1, o2 = s.byRows ? m.c2 : m.r2;
        if (o1 < s.spanFirst || o2 > s.spanLast) return true;
        return shiftArea(m, s) && !m.isCell();
    };
    eraseFromMergeList([&](Area& m) { return !keep(m); });
    // Whole rows move the first rows of the merges without changing their order, columns
    // leave them: the index moves alike. A band of columns may reorder them.
    if (!m_mergeIndexed) return;
    if (s.byRows && !wholeLines(s)) {
        m_mergeIndexed = false;
        return;
    }
    std::erase_if(m_mergeIndex, [&](MergeEntry& e) {
        if (!keep(e.area)) return true;
        e.r1 = e.area.r1;
        return false;
    });
    m_mergeHeight = 0;
    m_mergeOdd = 0;
    for (const MergeEntry& e : m_mergeIndex) {
        m_mergeHeight = std::max(m_mergeHeight, e.area.r2 - e.area.r1 + 1);
        if (oddMerge(e.area)) ++m_mergeOdd;
    }
}

// Whole rows, no odd merge: the merges that end above the shift stay as they are, so only
// those the index finds from the shift's first row (less the tallest merge) are looked at; an
// insert then costs what it moves, not every merge of the sheet.
void Worksheet::shiftMergesOfWholeRows(const ShiftSpec& s)
{
    const int from = s.at - std::max(m_mergeHeight, 1) + 1;
    auto it = std::lower_bound(m_mergeIndex.begin(), m_mergeIndex.end(), from,
                               [](const MergeEntry& e, int r) { return e.r1 < r; });
    std::vector<quint64> lost; // orders of the merges deleted or shrunk to one cell
    bool shrunk = false;
    for (; it != m_mergeIndex.end(); ++it) {
        Area& m = it->area;
        if (m.r2 < s.at) continue;
        const int rows = m.r2 - m.r1 + 1;
        const auto place = std::lower_bound(m_mergeOrders.begin(), m_mergeOrders.end(), it->order);
        Area& listed = m_merges[static_cast<size_t>(place - m_mergeOrders.begin())];
        if (!shiftArea(m, s) || m.isCell()) {
            lost.push_back(it->order);
            continue;
        }
        listed = m;
        it->r1 = m.r1;
        const int now = m.r2 - m.r1 + 1;
        if (now > m_mergeHeight) m_mergeHeight = now;
        if (now < rows) shrunk = true;
    }
    if (!lost.empty()) {
        std::sort(lost.begin(), lost.end());
        auto isLost = [&](quint64 order) {
            return std::binary_search(lost.begin(), lost.end(), order);
        };
        std::erase_if(m_mergeIndex, [&](const MergeEntry& e) { return isLost(e.order); });
        size_t out = 0;
        for (size_t i = 0; i < m_merges.size(); ++i) {
            if (isLost(m_mergeOrders[i])) continue;
            m_merges[out] = m_merges[i];
            m_mergeOrders[out] = m_mergeOrders[i];
            ++out;
        }
        m_merges.resize(out);
        m_mergeOrders.resize(out);
    }
    // a delete may leave the tallest merge shorter: the height is measured again
    if (shrunk || !lost.empty()) {
        m_mergeHeight = 0;
        for (const MergeEntry& e : m_mergeIndex)
            m_mergeHeight = std::max(m_mergeHeight, e.area.r2 - e.area.r1 + 1);
    }
}

void Worksheet::shiftHyperlinks(const ShiftSpec& s)
{
    for (auto it = m_hyperlinks.begin(); it != m_hyperlinks.end();) {
        if (!inSpan(s, s.byRows ? it->col : it->row)) {
            ++it;
            continue;
        }
        bool lost = false;
        const int np = movedPos(s.byRows ? it->row : it->col, s.at, s.count, lost);
        if (lost) {
            it = m_hyperlinks.erase(it);
            continue;
        }
        (s.byRows ? it->row : it->col) = np;
        ++it;
    }
}

// A picture moves with its cells; one that lies wholly in deleted cells goes with them, one
// that only begins there starts at the first cell after them.
void Worksheet::shiftPictures(const ShiftSpec& s)
{
    const bool byRows = s.byRows;
    const int maxPos = byRows ? MaxRows : MaxCols;
    for (auto it = m_pictures.begin(); it != m_pictures.end();) {
        bool lost = false;
        const int first = byRows ? it->row : it->col;
        const int np = movedPos(first, s.at, s.count, lost);
        if (lost) {
            // the last row (column) the picture reaches, from the sizes before the shift
            const double end =
                (byRows ? (topOf(it->row) + it->offsetY) : (leftOf(it->col) + it->offsetX)) +
                (byRows ? it->height : it->width);
            int last = first;
            while (last < maxPos && (byRows ? topOf(last + 1) : leftOf(last + 1)) < end)
                ++last;
            if (last <= s.at - s.count - 1) {
                it = m_pictures.erase(it);
                continue;
            }
            (byRows ? it->row : it->col) = s.at;
            (byRows ? it->offsetY : it->offsetX) = 0;
            ++it;
            continue;
        }
        (byRows ? it->row : it->col) = np;
        ++it;
    }
}

void Worksheet::shiftPageBreaks(const ShiftSpec& s)
{
    auto& breaks = s.byRows ? m_hBreaks : m_vBreaks;
    std::set<int> n;
    for (int b : breaks) {
        bool lost = false;
        const int np = movedPos(b, s.at, s.count, lost);
        if (!lost && np > 1) n.insert(np);
    }
    breaks.swap(n);
}

// The print area moves with its cells and is gone when they all are; one we cannot read stays.
void Worksheet::shiftPrintArea(const ShiftSpec& s)
{
    if (m_pageSetup.printArea.isEmpty()) return;
    std::optional<Area> a = tryParseAddress(m_pageSetup.printArea);
    if (!a) return;
    if (shiftArea(*a, s))
        m_pageSetup.printArea = a->address();
    else
        m_pageSetup.printArea.clear();
}

// The sorted block moves with its cells, as far as the shift reaches across it; it is
// forgotten when its cells are deleted or only part of it moves.
void Worksheet::shiftSortState(const ShiftSpec& s)
{
    if (!m_sortState) return;
    SortState& st = *m_sortState;
    const int lo = s.byRows ? st.ref.c1 : st.ref.r1, hi = s.byRows ? st.ref.c2 : st.ref.r2;
    const bool within = lo >= s.spanFirst && hi <= s.spanLast;
    const bool apart = hi < s.spanFirst || lo > s.spanLast;
    if (apart) return;
    if (!within || !shiftArea(st.ref, s) || !shiftArea(st.key, s)) m_sortState.reset();
}

} // namespace wb
