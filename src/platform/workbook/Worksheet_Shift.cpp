#include "platform/workbook/Worksheet.h"

#include "platform/runtime/Error.h"
#include "platform/workbook/Application.h"

#include <algorithm>
#include <optional>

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
    // (the cells are ordered by row: for rows only those near the sheet's end are looked at)
    auto from = m_cells.begin();
    if (s.byRows) from = m_cells.lower_bound(key(std::max(1, maxPos - s.count + 1), 0));
    for (auto it = from; it != m_cells.end(); ++it) {
        const quint64 k = it->first;
        const int pos = s.byRows ? keyRow(k) : keyCol(k);
        const int other = s.byRows ? keyCol(k) : keyRow(k);
        if (pos + s.count > maxPos && inSpan(s, other))
            throw rt::Error(QStringLiteral("Вставка сдвинула бы непустые ячейки за край листа"),
                            1004);
    }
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

} // namespace

// Formulas of the whole workbook that point here; those on this sheet move with their cells.
void Worksheet::shiftFormulas(const ShiftSpec& s)
{
    for (const auto& sheet : m_parent->m_sheets) {
        // the shifted text of formulas with absolute references only, worked out once a text
        QHash<QString, QString> freeDone;
        QSet<QString> bound;
        for (auto& [k, cell] : sheet->m_cells) {
            if (cell.formula.isEmpty()) continue;
            const int r = keyRow(k), c = keyCol(k);
            int nr = r, nc = c;
            if (sheet.get() == this && inSpan(s, s.byRows ? c : r)) {
                bool lost = false;
                const int np = movedPos(s.byRows ? r : c, s.at, s.count, lost);
                if (lost) continue;
                (s.byRows ? nr : nc) = np;
            }
            if (sheet.get() != this && !cell.formula.contains(m_name)) continue;
            if (auto done = freeDone.constFind(cell.formula); done != freeDone.constEnd()) {
                cell.formula = done.value();
                continue;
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
        }
    }
}

void Worksheet::shiftCells(const ShiftSpec& s)
{
    if (s.byRows && wholeLines(s)) {
        shiftWholeRowsOfCells(s);
        return;
    }
    std::map<quint64, Cell> moved;
    std::vector<std::pair<int, int>> inherit; // (other, style) of the line before an insert
    for (auto& [k, cell] : m_cells) {
        const int r = keyRow(k), c = keyCol(k);
        const int pos = s.byRows ? r : c, other = s.byRows ? c : r;
        if (!inSpan(s, other)) {
            moved.emplace_hint(moved.end(), k, std::move(cell));
            continue;
        }
        if (s.count > 0 && pos == s.at - 1 && cell.style != 0)
            inherit.emplace_back(other, cell.style);
        bool lost = false;
        const int np = movedPos(pos, s.at, s.count, lost);
        if (lost) continue;
        moved.emplace(s.byRows ? key(np, c) : key(r, np), std::move(cell));
    }
    // Inserted cells take the format of the line before them, as the application does.
    for (const auto& [other, style] : inherit)
        for (int i = 0; i < s.count; ++i) {
            Cell nc;
            nc.style = style;
            moved.emplace(s.byRows ? key(s.at + i, other) : key(other, s.at + i), std::move(nc));
        }
    m_cells.swap(moved);
}

// Whole rows: the cells are ordered by row, so those above the shift stay where they are and
// the ones below keep their order; only those are taken out and put back under their new row,
// the cells themselves untouched.
void Worksheet::shiftWholeRowsOfCells(const ShiftSpec& s)
{
    const auto from = m_cells.lower_bound(key(s.at, 0));
    std::vector<std::pair<int, int>> inherit; // (column, style) of the row before an insert
    if (s.count > 0 && s.at > 1)
        for (auto it = m_cells.lower_bound(key(s.at - 1, 0)); it != from; ++it)
            if (it->second.style != 0) inherit.emplace_back(keyCol(it->first), it->second.style);
    auto first = from;
    if (s.count < 0) first = m_cells.erase(from, m_cells.lower_bound(key(s.at - s.count, 0)));
    std::vector<std::map<quint64, Cell>::node_type> below;
    while (first != m_cells.end()) {
        auto next = std::next(first);
        below.push_back(m_cells.extract(first));
        first = next;
    }
    // inserted cells take the format of the row before them, as the application does
    for (int i = 0; i < s.count; ++i)
        for (const auto& [col, style] : inherit) {
            Cell nc;
            nc.style = style;
            m_cells.emplace_hint(m_cells.end(), key(s.at + i, col), std::move(nc));
        }
    for (auto& node : below) {
        node.key() = key(keyRow(node.key()) + s.count, keyCol(node.key()));
        m_cells.insert(m_cells.end(), std::move(node));
    }
}

// Row heights or column widths and formats; inserted lines take those of the line before them.
void Worksheet::shiftLineInfo(const ShiftSpec& s)
{
    auto& info = s.byRows ? m_rows : m_cols;
    // the lines before the shift stay; those after it are taken out and put back moved
    std::optional<LineInfo> before;
    if (s.count > 0)
        if (auto b = info.find(s.at - 1); b != info.end()) before = b->second;
    auto first = info.lower_bound(s.at);
    if (s.count < 0) first = info.erase(first, info.lower_bound(s.at - s.count));
    std::vector<std::map<int, LineInfo>::node_type> after;
    while (first != info.end()) {
        auto next = std::next(first);
        after.push_back(info.extract(first));
        first = next;
    }
    for (auto& node : after) {
        node.key() += s.count;
        info.insert(info.end(), std::move(node));
    }
    if (before)
        for (int i = 0; i < s.count; ++i)
            info[s.at + i] = *before;
}

// A merge wholly inside the band moves; one deleted or shrunk to one cell is gone.
void Worksheet::shiftMerges(const ShiftSpec& s)
{
    for (auto it = m_merges.begin(); it != m_merges.end();) {
        Area& m = *it;
        const int o1 = s.byRows ? m.c1 : m.r1, o2 = s.byRows ? m.c2 : m.r2;
        if (o1 < s.spanFirst || o2 > s.spanLast) {
            ++it;
            continue;
        }
        if (!shiftArea(m, s) || m.isCell())
            it = m_merges.erase(it);
        else
            ++it;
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
