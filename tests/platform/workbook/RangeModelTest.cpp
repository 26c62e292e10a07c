// The range's borders, copies and addresses against the plain walks they replace, kept here as
// they were: a border set cell by cell with each edge worked out again, a copy that walks every
// merge of the sheet, an address split into texts. Long generated runs over two workbooks made
// alike, one changed through the range, the other through the plain walk; after each step the
// formats of the pool in their order, the cells and the merges are the same.

#include "platform/runtime/Error.h"
#include "platform/workbook/Workbook.h"

#include "ColumnsByMap.h"

#include <QStringList>
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <functional>
#include <map>
#include <optional>
#include <random>
#include <utility>
#include <vector>

using namespace wb;

namespace {

// ---- The plain walks -------------------------------------------------------------------------

int plainOpposite(int slot)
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

void plainNeighbour(int slot, int& dr, int& dc)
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

Border plainEffective(const Worksheet& ws, int r, int c, int slot)
{
    const StylePool& pool = ws.Parent()->styles();
    const Border own = pool.at(ws.styleAt(r, c)).borders[static_cast<size_t>(slot)];
    if (own.visible()) return own;
    const int opp = plainOpposite(slot);
    if (opp < 0) return own;
    int dr, dc;
    plainNeighbour(slot, dr, dc);
    const int nr = r + dr, nc = c + dc;
    if (nr < 1 || nc < 1 || nr > MaxRows || nc > MaxCols) return own;
    const Border nb = pool.at(ws.styleAt(nr, nc)).borders[static_cast<size_t>(opp)];
    return nb.visible() ? nb : own;
}

// A border of a range set cell by cell: each edge looks at the cell and its neighbour again.
void plainBorders(Worksheet& ws, const Area& area, int index,
                  const std::function<void(Border&)>& change)
{
    StylePool& pool = ws.Parent()->styles();
    Area a = area;
    if (a.entireRows() || a.entireCols()) {
        const Area u = ws.UsedRange().area();
        a = {std::max(a.r1, u.r1), std::max(a.c1, u.c1), std::min(a.r2, u.r2),
             std::min(a.c2, u.c2)};
    }
    if (a.r1 > a.r2 || a.c1 > a.c2) return;
    ws.touch();
    std::map<std::array<int, 5>, int> withEdge;
    auto setEdge = [&](int style, int slot, const Border& b) {
        const std::array<int, 5> k{style, slot, b.lineStyle, b.weight, b.colorIndex};
        auto it = withEdge.find(k);
        if (it != withEdge.end()) return it->second;
        Style s = pool.at(style);
        s.borders[static_cast<size_t>(slot)] = b;
        const int id = pool.intern(s);
        withEdge.emplace(k, id);
        return id;
    };
    auto edge = [&](int r, int c, int slot) {
        Border b = plainEffective(ws, r, c, slot);
        change(b);
        Cell& cell = ws.cellRef(r, c);
        cell.style = setEdge(cell.style, slot, b);
        const int opp = plainOpposite(slot);
        if (opp < 0) return;
        int dr, dc;
        plainNeighbour(slot, dr, dc);
        const Cell* n = ws.cellAt(r + dr, c + dc);
        if (n && pool.at(n->style).borders[static_cast<size_t>(opp)].visible()) {
            Cell& nc = ws.cellRef(r + dr, c + dc);
            nc.style = setEdge(nc.style, opp, Border());
        }
    };
    auto rowEdge = [&](int r, int slot) {
        for (int c = a.c1; c <= a.c2; ++c)
            edge(r, c, slot);
    };
    auto colEdge = [&](int c, int slot) {
        for (int r = a.r1; r <= a.r2; ++r)
            edge(r, c, slot);
    };
    auto each = [&](int slot) {
        for (int r = a.r1; r <= a.r2; ++r)
            for (int c = a.c1; c <= a.c2; ++c)
                edge(r, c, slot);
    };
    switch (index) {
    case xl::EdgeTop:
        rowEdge(a.r1, BorderTop);
        break;
    case xl::EdgeBottom:
        rowEdge(a.r2, BorderBottom);
        break;
    case xl::EdgeLeft:
        colEdge(a.c1, BorderLeft);
        break;
    case xl::EdgeRight:
        colEdge(a.c2, BorderRight);
        break;
    case xl::InsideHorizontal:
        for (int r = a.r1; r < a.r2; ++r)
            rowEdge(r, BorderBottom);
        break;
    case xl::InsideVertical:
        for (int c = a.c1; c < a.c2; ++c)
            colEdge(c, BorderRight);
        break;
    case xl::DiagonalDown:
        each(BorderDiagDown);
        break;
    case xl::DiagonalUp:
        each(BorderDiagUp);
        break;
    default:
        rowEdge(a.r1, BorderTop);
        colEdge(a.c1, BorderLeft);
        for (int r = a.r1; r <= a.r2; ++r)
            rowEdge(r, BorderBottom);
        for (int c = a.c1; c <= a.c2; ++c)
            colEdge(c, BorderRight);
        break;
    }
}

// The three setters of a border, as changes of the edge each cell shows.
std::function<void(Border&)> plainChange(int what, int v)
{
    if (what == 0)
        return [v](Border& b) {
            b.lineStyle = v;
            if (v == xl::None) {
                b.weight = xl::Thin;
                b.colorIndex = xl::Automatic;
            }
        };
    if (what == 1)
        return [v](Border& b) {
            b.weight = v;
            if (!b.visible()) b.lineStyle = xl::Continuous;
        };
    return [v](Border& b) {
        b.colorIndex = v;
        if (!b.visible()) b.lineStyle = xl::Continuous;
    };
}

// A copy within one workbook that walks every merge of the source sheet and undoes every merge
// of the destination it meets, one by one.
void plainCopy(Worksheet& src, const Area& from, Worksheet& dst, int toRow, int toCol)
{
    const int dr = toRow - from.r1, dc = toCol - from.c1;
    const Area to{from.r1 + dr, from.c1 + dc, from.r2 + dr, from.c2 + dc};
    std::vector<std::pair<std::pair<int, int>, Cell>> snap;
    src.cells().forEachIn(from.r1, from.c1, from.r2, from.c2, [&](int r, int c, const Cell& cell) {
        snap.push_back({{r + dr, c + dc}, cell});
    });
    std::vector<Area> merges;
    for (const Area& m : src.merges())
        if (from.contains(m)) merges.push_back({m.r1 + dr, m.c1 + dc, m.r2 + dr, m.c2 + dc});
    CellStore& cells = dst.cellsRef();
    cells.eraseIf(to.r1, to.c1, to.r2, to.c2, [](int, int, Cell&) { return true; });
    dst.eraseMergesIf([&](const Area& m) { return m.intersects(to); });
    for (auto& [at, cell] : snap)
        cells.put(at.first, at.second, std::move(cell));
    for (const Area& m : merges)
        dst.appendMerge(m);
    dst.touch();
}

bool plainSplitCell(const QString& t, int& row, int& col, bool& hasRow, bool& hasCol)
{
    int i = 0;
    QString letters, digits;
    while (i < t.size() && t[i].isLetter() && t[i].unicode() < 128)
        letters += t[i++];
    while (i < t.size() && t[i].isDigit())
        digits += t[i++];
    if (i != t.size() || (letters.isEmpty() && digits.isEmpty())) return false;
    hasCol = !letters.isEmpty();
    hasRow = !digits.isEmpty();
    col = hasCol ? columnNumber(letters) : 0;
    row = hasRow ? digits.toInt() : 0;
    if (hasCol && col == 0) return false;
    if (hasRow && (row < 1 || row > MaxRows)) return false;
    return true;
}

// An address read through texts: trimmed, the sheet's name and "$" taken out, split at ':'.
std::optional<Area> plainAddress(const QString& address)
{
    QString t = address.trimmed();
    if (const int bang = t.lastIndexOf(u'!'); bang >= 0) t = t.mid(bang + 1);
    t.remove(u'$');
    const QStringList parts = t.split(u':');
    if (parts.isEmpty() || parts.size() > 2) return std::nullopt;
    int r[2], c[2];
    bool hr[2], hc[2];
    for (int i = 0; i < parts.size(); ++i)
        if (!plainSplitCell(parts[i], r[i], c[i], hr[i], hc[i])) return std::nullopt;
    if (parts.size() == 1) {
        if (!hr[0] || !hc[0]) return std::nullopt;
        return Area{r[0], c[0], r[0], c[0]};
    }
    if (hr[0] != hr[1] || hc[0] != hc[1]) return std::nullopt;
    if (hr[0] && hc[0])
        return Area{std::min(r[0], r[1]), std::min(c[0], c[1]), std::max(r[0], r[1]),
                    std::max(c[0], c[1])};
    if (hr[0]) return Area{std::min(r[0], r[1]), 1, std::max(r[0], r[1]), MaxCols};
    return Area{1, std::min(c[0], c[1]), MaxRows, std::max(c[0], c[1])};
}

// A change of format over a range, each cell's format changed and looked up in the pool on its
// own, with no memory of the formats converted before.
void plainChangeStyle(Worksheet& ws, const Area& area, const std::function<void(Style&)>& change)
{
    StylePool& pool = ws.Parent()->styles();
    auto conv = [&](int id) {
        if (id < 0) id = 0;
        Style s = pool.at(id);
        change(s);
        return pool.intern(s);
    };
    ws.touch();
    const bool rows = area.entireRows(), cols = area.entireCols();
    if (rows || cols) {
        if (cols) {
            // the columns are walked in order beside the map (a whole sheet's 16,384 columns,
            // each found from the map's root, were most of a blank's cost); a run of columns
            // of one format is converted once
            // (the sheet's columns as a map of every column, and back)
            std::map<int, LineInfo> info = ws.columnInfo().toMap();
            ChangeEachColumn(info, area.c1, area.c2, conv);
            ws.columnInfo() = ColumnLines::fromMap(info);
        }
        if (rows && !cols) {
            // a row without a format of its own shows its columns' formats: it starts from the
            // format most columns carry (that of the last column), and the columns formatted
            // otherwise keep theirs in cells of the row
            const std::map<int, LineInfo> columns = ws.columnInfo().toMap();
            auto last = columns.find(MaxCols);
            const int base = last != columns.end() ? last->second.style : -1;
            // (the columns are walked only once a row without a format of its own is met)
            std::vector<std::pair<int, int>> otherwise;
            bool otherwiseKnown = false;
            for (int r = area.r1; r <= area.r2; ++r) {
                LineInfo& li = ws.rowInfo()[r];
                if (li.style < 0) {
                    if (!otherwiseKnown) {
                        for (const auto& [c, ci] : columns)
                            if (ci.style >= 0 && ci.style != base)
                                otherwise.emplace_back(c, ci.style);
                        otherwiseKnown = true;
                    }
                    for (const auto& [c, style] : otherwise)
                        if (!ws.cellAt(r, c)) ws.cellRef(r, c).style = style;
                    li.style = base;
                }
                li.style = conv(li.style);
            }
        }
        if (rows && cols)
            for (auto& [r, li] : ws.rowInfo())
                if (li.style >= 0) li.style = conv(li.style);
        if (cols && !rows) {
            // rows with a format of their own meet the columns in cells
            std::vector<int> styledRows;
            for (const auto& [r, li] : ws.rowInfo())
                if (li.style >= 0) styledRows.push_back(r);
            for (int r : styledRows)
                for (int c = area.c1; c <= area.c2; ++c)
                    if (!ws.cellAt(r, c)) {
                        Cell& cell = ws.cellRef(r, c);
                        cell.style = ws.rowInfo()[r].style;
                    }
        }
        // the cells themselves (of whole rows: those between the rows' first and last keys)
        ws.cellsRef().forEachIn(area.r1, area.c1, area.r2, area.c2,
                                [&](int, int, Cell& cell) { cell.style = conv(cell.style); });
        return;
    }
    for (int r = area.r1; r <= area.r2; ++r)
        for (int c = area.c1; c <= area.c2; ++c) {
            Cell& cell = ws.cellRef(r, c);
            cell.style = conv(cell.style);
        }
}

// ---- Comparing two sheets ---------------------------------------------------------------------

struct Held {
    int row, col, style;
    QString text;
    bool operator==(const Held&) const = default;
};

std::vector<Held> heldOf(const Worksheet& ws)
{
    std::vector<Held> out;
    for (const auto& [k, cell] : ws.cells())
        out.push_back({Worksheet::keyRow(k), Worksheet::keyCol(k), cell.style,
                       cell.value.text + cell.formula});
    return out;
}

// The two workbooks hold the same formats in the same order, the same cells with the same
// formats, the same merges in the same order.
void expectSame(Workbook& a, Workbook& b, const char* what, unsigned seed, int step)
{
    ASSERT_EQ(a.styles().styles(), b.styles().styles())
        << what << " seed " << seed << " step " << step;
    for (int i = 1; i <= a.Count(); ++i) {
        ASSERT_EQ(heldOf(*a.sheet(i)), heldOf(*b.sheet(i)))
            << what << " seed " << seed << " step " << step << " sheet " << i;
        ASSERT_EQ(a.sheet(i)->merges(), b.sheet(i)->merges())
            << what << " seed " << seed << " step " << step << " sheet " << i;
    }
}

// A few formats, rows and columns of their own and cells of a sheet, made alike on both.
void seedSheet(Worksheet& ws, std::mt19937& rnd)
{
    auto pick = [&](int lo, int hi) { return std::uniform_int_distribution<int>(lo, hi)(rnd); };
    for (int i = 0; i < 30; ++i)
        ws.Cells(pick(1, 30), pick(1, 12)).setValue(QStringLiteral("t%1").arg(i));
    for (int i = 0; i < 6; ++i)
        ws.range(QStringLiteral("A%1:D%2").arg(pick(1, 25)).arg(pick(1, 30)))
            .Borders(pick(5, 12))
            .setLineStyle(xl::Dash);
    ws.Rows(pick(2, 28)).setHorizontalAlignment(xl::Center);
    ws.Columns(pick(2, 11)).setWrapText(true);
    ws.Rows(pick(2, 28)).Borders(xl::EdgeBottom).setWeight(xl::Medium);
}

} // namespace

// Borders of every index set by each of the three setters on blocks, whole rows and whole
// columns, among cells that exist and cells that do not, rows and columns with formats of
// their own and lines set before: the formats the pool makes, in their order, and every cell's
// format are those of the cell-by-cell walk.
TEST(RangeModel, BordersAfterEachChangeAreThoseOfTheCellByCellWalk)
{
    const int indexes[] = {0,
                           xl::EdgeLeft,
                           xl::EdgeTop,
                           xl::EdgeBottom,
                           xl::EdgeRight,
                           xl::InsideHorizontal,
                           xl::InsideVertical,
                           xl::DiagonalDown,
                           xl::DiagonalUp};
    const int lineStyles[] = {xl::Continuous, xl::None, xl::Dash, xl::Double};
    const int weights[] = {xl::Thin, xl::Medium, xl::Thick, xl::Hairline};
    for (unsigned seed : {3u, 11u, 2027u}) {
        Application app;
        Workbook& fast = *app.addWorkbook();
        Workbook& plain = *app.addWorkbook();
        std::mt19937 rndA(seed), rndB(seed);
        seedSheet(*fast.sheet(1), rndA);
        seedSheet(*plain.sheet(1), rndB);
        ASSERT_NO_FATAL_FAILURE(expectSame(fast, plain, "seeded", seed, -1));
        std::mt19937 rnd(seed * 7 + 1);
        auto pick = [&](int lo, int hi) { return std::uniform_int_distribution<int>(lo, hi)(rnd); };
        for (int step = 0; step < 400; ++step) {
            Area a;
            const int shape = pick(0, 19);
            if (shape == 0) {
                const int r = pick(1, 30);
                a = {r, 1, r + pick(0, 2), MaxCols};
            } else if (shape == 1) {
                const int c = pick(1, 12);
                a = {1, c, MaxRows, c + pick(0, 1)};
            } else {
                // now and then at the sheet's first row and column, whose neighbours are off it
                const int r = pick(0, 3) == 0 ? 1 : pick(1, 32),
                          c = pick(0, 3) == 0 ? 1 : pick(1, 14);
                a = {r, c, r + pick(0, 8), c + pick(0, 6)};
            }
            const int index = indexes[pick(0, 8)];
            const int what = pick(0, 2);
            const int v = what == 0         ? lineStyles[pick(0, 3)]
                          : what == 1       ? weights[pick(0, 3)]
                          : pick(0, 4) == 0 ? xl::Automatic
                                            : pick(1, 56);
            Worksheet& wf = *fast.sheet(1);
            const Range r(wf.shared_from_this(), a);
            if (what == 0)
                r.Borders(index).setLineStyle(v);
            else if (what == 1)
                r.Borders(index).setWeight(v);
            else
                r.Borders(index).setColorIndex(v);
            plainBorders(*plain.sheet(1), a, index, plainChange(what, v));
            // now and then a change of another kind, so that formats other than borders mix in
            if (pick(0, 9) == 0) {
                const Area b{pick(1, 30), pick(1, 12), 0, 0};
                for (Workbook* book : {&fast, &plain}) {
                    Worksheet& ws = *book->sheet(1);
                    Range(ws.shared_from_this(), Area{b.r1, b.c1, b.r1 + 2, b.c1 + 1})
                        .setHorizontalAlignment(xl::Right);
                    ws.removeCell(b.r1 + 3, b.c1);
                }
            }
            ASSERT_NO_FATAL_FAILURE(expectSame(fast, plain, "borders", seed, step));
        }
    }
}

// The frame of a page drawn on page after page, as a forming draws it (every line continuous,
// then of its weight, then some lines taken away or made thinner), on two workbooks at once
// whose formats of one number differ: the changes met again are those worked out before only
// within their own workbook, and every workbook's formats, in their order, and cells are those
// of the cell-by-cell walk.
TEST(RangeModel, FramesDrawnAgainAreThoseOfTheCellByCellWalkInEachWorkbook)
{
    struct Step {
        int top, left, bottom, right; // counted from the page's first row
        int index, what, value;
    };
    const std::vector<Step> frame = {
        {1, 3, 34, 26, 0, 0, xl::Continuous},
        {1, 3, 34, 26, 0, 1, xl::Medium},
        {2, 3, 24, 26, xl::InsideHorizontal, 1, xl::Thin},
        {29, 3, 30, 12, xl::InsideHorizontal, 1, xl::Thin},
        {25, 3, 27, 12, xl::InsideVertical, 0, xl::None},
        {17, 1, 34, 2, 0, 0, xl::Continuous},
        {17, 1, 34, 2, 0, 1, xl::Medium},
        {34, 3, 34, 26, xl::EdgeBottom, 2, 5},
    };
    Application app;
    std::vector<Workbook*> fast, plain;
    for (unsigned seed : {8u, 41u}) {
        fast.push_back(app.addWorkbook());
        plain.push_back(app.addWorkbook());
        std::mt19937 rndA(seed), rndB(seed);
        seedSheet(*fast.back()->sheet(1), rndA);
        seedSheet(*plain.back()->sheet(1), rndB);
    }
    // the second pair's formats of the first numbers are other than the first pair's
    for (Workbook* book : {fast[1], plain[1]})
        Range(book->sheet(1)->shared_from_this(), Area{1, 1, 60, 30}).changeStyle([](Style& s) {
            s.fill.setColorIndex(4);
        });
    for (int page = 0; page < 6; ++page)
        for (size_t b = 0; b < fast.size(); ++b) {
            const int first = 1 + 36 * page;
            for (const Step& st : frame) {
                const Area a{first + st.top - 1, st.left, first + st.bottom - 1, st.right};
                const Range r(fast[b]->sheet(1)->shared_from_this(), a);
                if (st.what == 0)
                    r.Borders(st.index).setLineStyle(st.value);
                else if (st.what == 1)
                    r.Borders(st.index).setWeight(st.value);
                else
                    r.Borders(st.index).setColorIndex(st.value);
                plainBorders(*plain[b]->sheet(1), a, st.index, plainChange(st.what, st.value));
            }
            // a text here and there, and a cell taken away, as the pages' contents differ
            for (Workbook* book : {fast[b], plain[b]}) {
                book->sheet(1)
                    ->Cells(first + 3 + page, 5)
                    .setValue(QStringLiteral("p%1").arg(page));
                book->sheet(1)->removeCell(first + 10, 4 + page);
            }
            ASSERT_NO_FATAL_FAILURE(
                expectSame(*fast[b], *plain[b], "frames", static_cast<unsigned>(b), page));
        }
}

// Changes of alignment, number format, wrapping and fill over blocks, whole rows and whole
// columns, among rows and columns with formats of their own: the formats the pool makes, in
// their order, and every cell's format are those of the change made cell by cell.
TEST(RangeModel, FormatChangesAreThoseOfTheChangeMadeCellByCell)
{
    const std::vector<std::function<void(Style&)>> changes = {
        [](Style& s) { s.alignment.horizontal = xl::Center; },
        [](Style& s) { s.alignment.horizontal = xl::Right; },
        [](Style& s) { s.numberFormat = QStringLiteral("0.00"); },
        [](Style& s) { s.alignment.wrapText = !s.alignment.wrapText; },
        [](Style& s) { s.fill.setColorIndex(s.fill.colorIndex == 6 ? 3 : 6); },
    };
    for (unsigned seed : {4u, 23u, 2029u}) {
        Application app;
        Workbook& fast = *app.addWorkbook();
        Workbook& plain = *app.addWorkbook();
        std::mt19937 rndA(seed), rndB(seed);
        seedSheet(*fast.sheet(1), rndA);
        seedSheet(*plain.sheet(1), rndB);
        std::mt19937 rnd(seed * 5 + 3);
        auto pick = [&](int lo, int hi) { return std::uniform_int_distribution<int>(lo, hi)(rnd); };
        for (int step = 0; step < 300; ++step) {
            Area a;
            const int shape = pick(0, 9);
            if (shape == 0) {
                const int r = pick(1, 30);
                a = {r, 1, r + pick(0, 3), MaxCols};
            } else if (shape == 1) {
                const int c = pick(1, 12);
                a = {1, c, MaxRows, c + pick(0, 2)};
            } else {
                const int r = pick(1, 32), c = pick(1, 14);
                a = {r, c, r + pick(0, 8), c + pick(0, 6)};
            }
            const auto& change = changes[static_cast<size_t>(pick(0, 4))];
            Worksheet& wf = *fast.sheet(1);
            Range(wf.shared_from_this(), a).changeStyle(change);
            plainChangeStyle(*plain.sheet(1), a, change);
            ASSERT_NO_FATAL_FAILURE(expectSame(fast, plain, "formats", seed, step));
            ASSERT_EQ(fast.sheet(1)->rowInfo(), plain.sheet(1)->rowInfo());
            ASSERT_EQ(fast.sheet(1)->columnInfo(), plain.sheet(1)->columnInfo());
        }
    }
}

// Whole rows formatted over a sheet formatted whole (every column holding a format, as a blank
// leaves it), the columns changed in between by every way there is to change them: their
// formats, widths, insertions, deletions and copies. The columns a row without a format of its
// own shows in cells are what a walk of the columns finds at that moment, and the formats and
// cells are those of the change that walks the columns every time.
TEST(RangeModel, WholeRowsMeetTheColumnsAsTheyStandAfterEveryChangeOfThem)
{
    auto walkedOtherwise = [](const Worksheet& ws) {
        Worksheet::ColumnsOtherwise o;
        const std::map<int, LineInfo> info = ws.columnInfo().toMap();
        if (auto last = info.find(MaxCols); last != info.end()) o.base = last->second.style;
        for (const auto& [c, ci] : info)
            if (ci.style >= 0 && ci.style != o.base) o.columns.emplace_back(c, ci.style);
        return o;
    };
    const std::vector<std::function<void(Style&)>> changes = {
        [](Style& s) { s.alignment.horizontal = xl::Center; },
        [](Style& s) { s.numberFormat = QStringLiteral("0.00"); },
        [](Style& s) { s.alignment.wrapText = !s.alignment.wrapText; },
        [](Style& s) { s.font.size = s.font.size == 12 ? 9 : 12; },
    };
    for (unsigned seed : {7u, 31u, 2030u}) {
        Application app;
        Workbook& fast = *app.addWorkbook();
        Workbook& plain = *app.addWorkbook();
        std::mt19937 rndA(seed), rndB(seed);
        seedSheet(*fast.sheet(1), rndA);
        seedSheet(*plain.sheet(1), rndB);
        const Area whole{1, 1, MaxRows, MaxCols};
        Range(fast.sheet(1)->shared_from_this(), whole).changeStyle(changes[3]);
        plainChangeStyle(*plain.sheet(1), whole, changes[3]);
        std::mt19937 rnd(seed * 7 + 1);
        auto pick = [&](int lo, int hi) { return std::uniform_int_distribution<int>(lo, hi)(rnd); };
        for (int step = 0; step < 60; ++step) {
            const int what = pick(0, 11);
            const auto& change = changes[static_cast<size_t>(pick(0, 3))];
            std::optional<Area> formatted;
            if (what < 5) {
                const int r = pick(1, 40);
                formatted = Area{r, 1, r + pick(0, 3), MaxCols};
            } else if (what == 5) {
                const int c = pick(1, 14);
                formatted = Area{1, c, MaxRows, c + pick(0, 2)};
            } else if (what == 6) {
                formatted = whole;
            } else if (what == 7) {
                const int r = pick(1, 32), c = pick(1, 14);
                formatted = Area{r, c, r + pick(0, 5), c + pick(0, 4)};
            }
            if (formatted) {
                Range(fast.sheet(1)->shared_from_this(), *formatted).changeStyle(change);
                plainChangeStyle(*plain.sheet(1), *formatted, change);
            } else {
                const int c = pick(1, 14), n = pick(0, 2);
                const double width = pick(3, 30);
                const int to = pick(1, 16);
                // (an insertion that would push formatted cells off the sheet is refused, the
                // same on both)
                std::array<bool, 2> refused{};
                for (int b = 0; b < 2; ++b) {
                    Worksheet& ws = *(b == 0 ? fast : plain).sheet(1);
                    try {
                        if (what == 8)
                            ws.Columns(c, c + n).setColumnWidth(width);
                        else if (what == 9)
                            ws.Columns(c, c + n).Insert();
                        else if (what == 10)
                            ws.Columns(c, c + n).Delete();
                        else
                            ws.Columns(c, c + n).Copy(ws.Columns(to));
                    } catch (const rt::Error&) {
                        refused[static_cast<size_t>(b)] = true;
                    }
                }
                ASSERT_EQ(refused[0], refused[1]) << "seed " << seed << " step " << step;
            }
            const Worksheet& f = *fast.sheet(1);
            const Worksheet::ColumnsOtherwise kept = f.columnsFormattedOtherwise();
            const Worksheet::ColumnsOtherwise walked = walkedOtherwise(f);
            ASSERT_EQ(kept.base, walked.base) << "seed " << seed << " step " << step;
            ASSERT_EQ(kept.columns, walked.columns) << "seed " << seed << " step " << step;
            ASSERT_NO_FATAL_FAILURE(expectSame(fast, plain, "rows over columns", seed, step));
            ASSERT_EQ(f.rowInfo(), std::as_const(*plain.sheet(1)).rowInfo());
            ASSERT_EQ(f.columnInfo(), std::as_const(*plain.sheet(1)).columnInfo());
        }
    }
}

// Copies of blocks onto blocks of the same sheet (overlapping ones too) and of another sheet,
// among merges made, undone and copied before: the cells and the merges of both sheets, in the
// list's order, are those of the copy that walks every merge.
TEST(RangeModel, CopiedMergesAndCellsAreThoseOfTheWalkOverEveryMerge)
{
    for (unsigned seed : {5u, 19u, 2028u}) {
        Application app;
        Workbook& fast = *app.addWorkbook();
        Workbook& plain = *app.addWorkbook();
        fast.addSheet(nullptr, fast.sheet(1));
        plain.addSheet(nullptr, plain.sheet(1));
        std::mt19937 rnd(seed);
        auto pick = [&](int lo, int hi) { return std::uniform_int_distribution<int>(lo, hi)(rnd); };
        for (int step = 0; step < 500; ++step) {
            const int what = pick(0, 9);
            const int s = pick(0, 3) == 0 ? 2 : 1;
            if (what < 3) { // a value
                const int r = pick(1, 60), c = pick(1, 10);
                for (Workbook* book : {&fast, &plain})
                    book->sheet(s)->Cells(r, c).setValue(QStringLiteral("v%1").arg(step));
            } else if (what < 6) { // a merge
                const int r = pick(1, 60), c = pick(1, 8);
                const Area a{r, c, r + pick(0, 3), c + pick(0, 3)};
                for (Workbook* book : {&fast, &plain})
                    Range(book->sheet(s)->shared_from_this(), a).Merge();
            } else if (what == 6) { // merges undone
                const int r = pick(1, 60);
                for (Workbook* book : {&fast, &plain})
                    Range(book->sheet(s)->shared_from_this(), Area{r, 1, r + 2, 12}).UnMerge();
            } else { // a copy
                const int r = pick(1, 50), c = pick(1, 8);
                const Area from{r, c, r + pick(0, 10), c + pick(0, 4)};
                const int d = pick(0, 2) == 0 ? 1 : 2;
                const int tr = pick(0, 1) == 0 ? r + pick(-3, 3) : pick(1, 60);
                const int tc = pick(1, 9);
                if (tr < 1) continue;
                Worksheet& fs = *fast.sheet(s);
                Range(fs.shared_from_this(), from)
                    .Copy(Range(fast.sheet(d)->shared_from_this(), Area{tr, tc, tr, tc}));
                plainCopy(*plain.sheet(s), from, *plain.sheet(d), tr, tc);
            }
            ASSERT_NO_FATAL_FAILURE(expectSame(fast, plain, "copies", seed, step));
            for (int k = 0; k < 3; ++k) {
                const int r = pick(1, 70), c = pick(1, 14), i = pick(1, 2);
                ASSERT_EQ(fast.sheet(i)->mergeAreaOf(r, c), plain.sheet(i)->mergeAreaOf(r, c))
                    << "seed " << seed << " step " << step;
            }
        }
    }
}

// A merge read from a file upside down (its first row below its last) lies in a block its
// first row is below of: the copy carries it as the walk over every merge does.
TEST(RangeModel, AnUpsideDownMergeIsCopiedAsTheWalkCopiesIt)
{
    Application app;
    Workbook& fast = *app.addWorkbook();
    Workbook& plain = *app.addWorkbook();
    for (Workbook* book : {&fast, &plain}) {
        Worksheet& ws = *book->sheet(1);
        ws.mergesRef().push_back(Area{9, 2, 3, 3});
        ws.mergesRef().push_back(Area{4, 2, 5, 3});
        ws.Cells(4, 2).setValue(QStringLiteral("x"));
    }
    Worksheet& f = *fast.sheet(1);
    Range(f.shared_from_this(), Area{2, 1, 6, 4})
        .Copy(Range(f.shared_from_this(), Area{20, 1, 20, 1}));
    plainCopy(*plain.sheet(1), Area{2, 1, 6, 4}, *plain.sheet(1), 20, 1);
    ASSERT_NO_FATAL_FAILURE(expectSame(fast, plain, "upside down", 0, 0));
    EXPECT_EQ(f.merges().size(), 4u);
}

// Addresses of every shape, plain and otherwise (cases, "$", sheets' names, spaces, other
// characters, rows and columns off the sheet, long digits), generated and listed: each reads as
// the reading through texts reads it, or is refused as that reading refuses it.
TEST(RangeModel, AddressesReadAsTheReadingThroughTextsReadsThem)
{
    const QStringList listed = {
        QString(),
        QStringLiteral(":"),
        QStringLiteral("A1"),
        QStringLiteral("a1"),
        QStringLiteral("C5:A1"),
        QStringLiteral("A:C"),
        QStringLiteral("3:5"),
        QStringLiteral("5:3"),
        QStringLiteral("A:5"),
        QStringLiteral("A"),
        QStringLiteral("7"),
        QStringLiteral("A0"),
        QStringLiteral("A01"),
        QStringLiteral("A0000000000000000000001"),
        QStringLiteral("A1048576"),
        QStringLiteral("A1048577"),
        QStringLiteral("XFD1"),
        QStringLiteral("XFE1"),
        QStringLiteral("ZZZ1"),
        QStringLiteral("AAAA1"),
        QStringLiteral("A99999999999"),
        QStringLiteral("$A$1:$B$2"),
        QStringLiteral(" A1 "),
        QStringLiteral("Лист!A1:B2"),
        QStringLiteral("A1:B2:C3"),
        QStringLiteral("1A"),
        QStringLiteral("A1B2"),
        QStringLiteral("A1:"),
        QStringLiteral(":A1"),
        QStringLiteral("Ж1"),
        QStringLiteral("A١"),
        QStringLiteral("A\t1"),
        QStringLiteral("1:1048576"),
        QStringLiteral("0:3"),
        QStringLiteral("A:XFD"),
        QStringLiteral("a:xfd"),
    };
    for (const QString& t : listed)
        EXPECT_EQ(tryParseAddress(t), plainAddress(t)) << qPrintable(t);
    const QString alphabet = QStringLiteral("AaBzZXFD0123456789:$! Ж٣");
    std::mt19937 rnd(77);
    auto pick = [&](int lo, int hi) { return std::uniform_int_distribution<int>(lo, hi)(rnd); };
    for (int i = 0; i < 20000; ++i) {
        QString t;
        const int n = pick(0, 9);
        for (int k = 0; k < n; ++k)
            t += alphabet[pick(0, static_cast<int>(alphabet.size()) - 1)];
        ASSERT_EQ(tryParseAddress(t), plainAddress(t)) << qPrintable(t);
    }
    // and the shapes the program writes, with letters and numbers of every length
    for (int i = 0; i < 20000; ++i) {
        auto part = [&] {
            QString p;
            for (int k = pick(0, 4); k > 0; --k)
                p += QChar(u'A' + pick(0, 25));
            if (pick(0, 5) != 0) p += QString::number(pick(0, 1100000));
            return p;
        };
        const QString t = pick(0, 3) == 0 ? part() : part() + u':' + part();
        ASSERT_EQ(tryParseAddress(t), plainAddress(t)) << qPrintable(t);
    }
}
