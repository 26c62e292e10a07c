#include "platform/workbook/Worksheet.h"

#include "platform/runtime/Error.h"
#include "platform/workbook/Application.h"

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

} // namespace

void Worksheet::shift(bool byRows, int at, int count, int spanFirst, int spanLast)
{
    if (count == 0) return;
    const int maxPos = byRows ? MaxRows : MaxCols;
    const int maxSpan = byRows ? MaxCols : MaxRows;
    if (spanLast <= 0) spanLast = maxSpan;
    const bool whole = spanFirst <= 1 && spanLast >= maxSpan;
    if (count > 0) {
        // nothing may be pushed off the sheet
        for (const auto& [k, cell] : m_cells) {
            const int pos = byRows ? keyRow(k) : keyCol(k);
            const int other = byRows ? keyCol(k) : keyRow(k);
            if (pos + count > maxPos && other >= spanFirst && other <= spanLast)
                throw rt::Error(QStringLiteral("Вставка сдвинула бы непустые ячейки за край листа"),
                                1004);
        }
    }
    touch();
    auto inSpan = [&](int other) { return other >= spanFirst && other <= spanLast; };
    const ShiftSpec spec{m_name, byRows, at, count, spanFirst, spanLast};

    // Formulas of the whole workbook that point here.
    for (const auto& s : m_parent->m_sheets) {
        for (auto& [k, cell] : s->m_cells) {
            if (cell.formula.isEmpty()) continue;
            const int r = keyRow(k), c = keyCol(k);
            int nr = r, nc = c;
            if (s.get() == this && inSpan(byRows ? c : r)) {
                bool lost = false;
                const int np = movedPos(byRows ? r : c, at, count, lost);
                if (lost) continue;
                (byRows ? nr : nc) = np;
            }
            if (s.get() != this && !cell.formula.contains(m_name)) continue;
            try {
                cell.formula = shiftFormula(cell.formula, s->m_name, r, c, nr, nc, spec);
            } catch (const rt::Error&) {
                // a formula we cannot read stays as it is
            }
        }
    }

    // Cells.
    std::map<quint64, Cell> moved;
    std::vector<std::pair<int, int>> inherit; // (other, style) of the line before an insert
    for (auto& [k, cell] : m_cells) {
        const int r = keyRow(k), c = keyCol(k);
        const int pos = byRows ? r : c, other = byRows ? c : r;
        if (!inSpan(other)) {
            moved.emplace_hint(moved.end(), k, std::move(cell));
            continue;
        }
        if (count > 0 && pos == at - 1 && cell.style != 0) inherit.emplace_back(other, cell.style);
        bool lost = false;
        const int np = movedPos(pos, at, count, lost);
        if (lost) continue;
        moved.emplace(byRows ? key(np, c) : key(r, np), std::move(cell));
    }
    // Inserted cells take the format of the line before them, as the application does.
    for (const auto& [other, style] : inherit)
        for (int i = 0; i < count; ++i) {
            Cell nc;
            nc.style = style;
            moved.emplace(byRows ? key(at + i, other) : key(other, at + i), std::move(nc));
        }
    m_cells.swap(moved);

    // Row heights or column widths.
    if (whole) {
        auto& info = byRows ? m_rows : m_cols;
        std::map<int, LineInfo> n;
        LineInfo before;
        bool hasBefore = false;
        for (auto& [pos, li] : info) {
            if (count > 0 && pos == at - 1) {
                before = li;
                hasBefore = true;
            }
            bool lost = false;
            const int np = movedPos(pos, at, count, lost);
            if (!lost) n.emplace(np, li);
        }
        if (hasBefore)
            for (int i = 0; i < count; ++i)
                n[at + i] = before;
        info.swap(n);
    }

    // Merges.
    for (auto it = m_merges.begin(); it != m_merges.end();) {
        Area& m = *it;
        const int o1 = byRows ? m.c1 : m.r1, o2 = byRows ? m.c2 : m.r2;
        if (o1 < spanFirst || o2 > spanLast) {
            ++it;
            continue;
        }
        int lo = byRows ? m.r1 : m.c1, hi = byRows ? m.r2 : m.c2;
        if (!shiftSpan(lo, hi, at, count)) {
            it = m_merges.erase(it);
            continue;
        }
        (byRows ? m.r1 : m.c1) = lo;
        (byRows ? m.r2 : m.c2) = hi;
        if (m.isCell())
            it = m_merges.erase(it);
        else
            ++it;
    }

    // Hyperlinks and pictures.
    for (auto it = m_hyperlinks.begin(); it != m_hyperlinks.end();) {
        const int other = byRows ? it->col : it->row;
        if (!inSpan(other)) {
            ++it;
            continue;
        }
        bool lost = false;
        const int np = movedPos(byRows ? it->row : it->col, at, count, lost);
        if (lost) {
            it = m_hyperlinks.erase(it);
            continue;
        }
        (byRows ? it->row : it->col) = np;
        ++it;
    }
    // A picture moves with its cells; one that lies wholly in deleted cells goes with them, one
    // that only begins there starts at the first cell after them.
    for (auto it = m_pictures.begin(); it != m_pictures.end();) {
        if (!whole) {
            ++it;
            continue;
        }
        bool lost = false;
        const int first = byRows ? it->row : it->col;
        const int np = movedPos(first, at, count, lost);
        if (lost) {
            // the last row (column) the picture reaches, from the sizes before the shift
            const double end =
                (byRows ? (topOf(it->row) + it->offsetY) : (leftOf(it->col) + it->offsetX)) +
                (byRows ? it->height : it->width);
            int last = first;
            while (last < maxPos && (byRows ? topOf(last + 1) : leftOf(last + 1)) < end)
                ++last;
            if (last <= at - count - 1) {
                it = m_pictures.erase(it);
                continue;
            }
            (byRows ? it->row : it->col) = at;
            (byRows ? it->offsetY : it->offsetX) = 0;
            ++it;
            continue;
        }
        (byRows ? it->row : it->col) = np;
        ++it;
    }

    // Page breaks and the print area.
    if (whole) {
        auto& breaks = byRows ? m_hBreaks : m_vBreaks;
        std::set<int> n;
        for (int b : breaks) {
            bool lost = false;
            const int np = movedPos(b, at, count, lost);
            if (!lost && np > 1) n.insert(np);
        }
        breaks.swap(n);
        if (!m_pageSetup.printArea.isEmpty()) {
            try {
                Area a = parseAddress(m_pageSetup.printArea);
                int lo = byRows ? a.r1 : a.c1, hi = byRows ? a.r2 : a.c2;
                if (shiftSpan(lo, hi, at, count)) {
                    (byRows ? a.r1 : a.c1) = lo;
                    (byRows ? a.r2 : a.c2) = hi;
                    m_pageSetup.printArea = a.address();
                } else {
                    m_pageSetup.printArea.clear();
                }
            } catch (const rt::Error&) {
            }
        }
    }
}

} // namespace wb
