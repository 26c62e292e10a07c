// The worksheet: its cells, rows, columns and used range, merges, hyperlinks, pictures and page
// setup.

#include "platform/workbook/Worksheet.h"

#include "platform/runtime/Error.h"
#include "platform/workbook/Application.h"

#include <QBuffer>
#include <QFile>
#include <QImage>
#include <QImageReader>
#include <algorithm>

namespace wb {

// ---------------------------------------------------------------------------------------------
// Worksheet

Worksheet::Worksheet(Workbook* parent, QString name) : m_parent(parent), m_name(std::move(name)) {}

void Worksheet::touch() const
{
    m_parent->touch();
}

void Worksheet::setName(const QString& name)
{
    if (name == m_name) return;
    static const QString forbidden = QStringLiteral(":\\/?*[]");
    bool bad = name.isEmpty() || name.size() > 31 || name.startsWith(u'\'') || name.endsWith(u'\'');
    for (QChar c : name)
        if (forbidden.contains(c)) bad = true;
    if (const Worksheet* other = m_parent->sheetAnyCase(name); other && other != this) bad = true;
    if (bad) throw rt::Error(QStringLiteral("Нельзя дать листу имя \"%1\"").arg(name), 1004);
    const QString old = m_name;
    m_name = name;
    // (a sheet deleted from its workbook, which a range may still hold, is in no index)
    if (m_parent->m_byName.value(sheetNameKey(old)) == this) {
        m_parent->m_byName.remove(sheetNameKey(old));
        m_parent->m_byName.insert(sheetNameKey(name), this);
    }
    // formulas and links that name the sheet follow it
    for (const auto& s : m_parent->m_sheets)
        s->m_cells.forEachFormula([&](int r, int c, Cell& cell) {
            if (!cell.formula.contains(old)) return;
            try {
                cell.formula = renameSheetInFormula(cell.formula, r, c, old, name);
            } catch (const rt::Error&) {
                // a formula we cannot read keeps its text
            }
        });
    touch();
}

int Worksheet::Index() const
{
    const auto& v = m_parent->m_sheets;
    // (a sheet added after the last one asks for the last one's place: found at once)
    if (!v.empty() && v.back().get() == this) return static_cast<int>(v.size());
    for (size_t i = 0; i < v.size(); ++i)
        if (v[i].get() == this) return static_cast<int>(i) + 1;
    return 0;
}

void Worksheet::Activate()
{
    m_parent->setActiveSheet(this);
    if (Application* app = m_parent->application()) app->setActiveWorkbook(m_parent);
}

void Worksheet::setHPageBreakLocation(int index, int row)
{
    const int count = static_cast<int>(m_hBreaks.size());
    if (index < 1 || index > count + 1 || row < 2 || row > MaxRows)
        throw rt::Error(QStringLiteral("Индекс за пределами допустимого диапазона"), 9);
    if (index <= count) m_hBreaks.erase(std::next(m_hBreaks.begin(), index - 1));
    m_hBreaks.insert(row);
    touch();
}

void Worksheet::dragOffHPageBreak(int index)
{
    if (index < 1 || index > static_cast<int>(m_hBreaks.size()))
        throw rt::Error(QStringLiteral("Индекс за пределами допустимого диапазона"), 9);
    m_hBreaks.erase(std::next(m_hBreaks.begin(), index - 1));
    touch();
}

void Worksheet::Delete()
{
    m_parent->removeSheet(this);
}

void Worksheet::Move(Worksheet* before, Worksheet* after)
{
    m_parent->moveSheet(this, before, after);
}

Range Worksheet::Cells()
{
    return Range(shared_from_this(), Area{1, 1, MaxRows, MaxCols});
}

Range Worksheet::Cells(int row, int col)
{
    if (row < 1 || row > MaxRows || col < 1 || col > MaxCols)
        throw rt::Error(QStringLiteral("Ячейки (%1, %2) нет на листе").arg(row).arg(col), 1004);
    return Range(shared_from_this(), Area{row, col, row, col});
}

Range Worksheet::range(const QString& address)
{
    return Range(shared_from_this(), parseAddress(address));
}

Range Worksheet::range(const Range& from, const Range& to)
{
    const Area& a = from.area();
    const Area& b = to.area();
    return Range(shared_from_this(), Area{std::min(a.r1, b.r1), std::min(a.c1, b.c1),
                                          std::max(a.r2, b.r2), std::max(a.c2, b.c2)});
}

Range Worksheet::Rows(int first, int last)
{
    if (last <= 0) last = first;
    return Range(shared_from_this(), Area{first, 1, last, MaxCols});
}

Range Worksheet::Columns(int first, int last)
{
    if (last <= 0) last = first;
    return Range(shared_from_this(), Area{1, first, MaxRows, last});
}

Range Worksheet::UsedRange()
{
    return Range(shared_from_this(), usedArea());
}

int Worksheet::lastUsedRow() const
{
    if (m_parent->generation() == m_usedGeneration && m_cells.size() == m_usedCells &&
        m_merges.size() == m_usedMerges)
        return m_used.r2;
    if (m_cells.empty()) return 1;
    int last = m_cells.lastRow();
    for (const Area& m : m_merges)
        last = std::max(last, m.r2);
    return last;
}

Area Worksheet::usedArea() const
{
    const quint64 generation = m_parent->generation();
    if (generation == m_usedGeneration && m_cells.size() == m_usedCells &&
        m_merges.size() == m_usedMerges)
        return m_used;
    Area a{1, 1, 1, 1};
    if (!m_cells.empty()) {
        // the rows and each row's cells are ordered: the first and last of each give the block
        a = {m_cells.firstRow(), MaxCols, m_cells.lastRow(), 1};
        for (const CellStore::Row& row : m_cells.rows()) {
            a.c1 = std::min(a.c1, row.cells.front().col);
            a.c2 = std::max(a.c2, row.cells.back().col);
        }
        for (const Area& m : m_merges) {
            a.r1 = std::min(a.r1, m.r1);
            a.r2 = std::max(a.r2, m.r2);
            a.c1 = std::min(a.c1, m.c1);
            a.c2 = std::max(a.c2, m.c2);
        }
    }
    m_used = a;
    m_usedGeneration = generation;
    m_usedCells = m_cells.size();
    m_usedMerges = m_merges.size();
    return a;
}

void Worksheet::addHyperlink(const Range& anchor, const QString& address, const QString& subAddress,
                             const QString& screenTip, const QString& textToDisplay)
{
    const int r = anchor.Row(), c = anchor.Column();
    std::erase_if(m_hyperlinks, [&](const Hyperlink& h) { return h.row == r && h.col == c; });
    m_hyperlinks.push_back({r, c, address, subAddress, screenTip, textToDisplay});
    Cell& cell = cellRef(r, c);
    const QString shown =
        textToDisplay.isEmpty() ? (address.isEmpty() ? subAddress : address) : textToDisplay;
    if (!shown.isEmpty() || cell.value.isEmpty()) {
        cell.value = Value::str(shown);
        cell.formula.clear();
        cell.runs.clear();
    }
    touch();
}

double Worksheet::leftOf(int col) const
{
    double x = 0;
    for (int c = 1; c < col; ++c)
        x += columnWidthToPoints(columnWidth(c));
    return x;
}

double Worksheet::topOf(int row) const
{
    double y = 0;
    for (int r = 1; r < row; ++r)
        y += rowHeight(r);
    return y;
}

Picture& Worksheet::addPicture(const QString& fileName, double left, double top, double width,
                               double height)
{
    QFile f(fileName);
    if (!f.open(QIODevice::ReadOnly))
        throw rt::Error(QStringLiteral("Не удалось открыть рисунок «%1»").arg(fileName), 1004);
    Picture p;
    p.data = f.readAll();
    QBuffer buf(&p.data);
    QImageReader reader(&buf);
    const QByteArray fmt = reader.format();
    const QSize size = reader.size();
    if (fmt.isEmpty() || !size.isValid())
        throw rt::Error(QStringLiteral("Файл «%1» не является рисунком").arg(fileName), 1004);
    p.format = (fmt == "jpg" || fmt == "jpeg") ? QStringLiteral("jpeg") : QString::fromLatin1(fmt);
    p.width = width >= 0 ? width : size.width() * 0.75;
    p.height = height >= 0 ? height : size.height() * 0.75;
    int col = 1;
    double x = 0;
    while (col < MaxCols && x + columnWidthToPoints(columnWidth(col)) <= left) {
        x += columnWidthToPoints(columnWidth(col));
        ++col;
    }
    int row = 1;
    double y = 0;
    while (row < MaxRows && y + rowHeight(row) <= top) {
        y += rowHeight(row);
        ++row;
    }
    p.col = col;
    p.row = row;
    p.offsetX = left - x;
    p.offsetY = top - y;
    int n = static_cast<int>(m_pictures.size()) + 1;
    auto used = [&](const QString& name) {
        return std::any_of(m_pictures.begin(), m_pictures.end(),
                           [&](const Picture& q) { return q.name == name; });
    };
    while (used(QStringLiteral("Рисунок %1").arg(n)))
        ++n;
    p.name = QStringLiteral("Рисунок %1").arg(n);
    m_pictures.push_back(std::move(p));
    touch();
    return m_pictures.back();
}

const Cell* Worksheet::cellAt(int row, int col) const
{
    return m_cells.find(row, col);
}

Cell& Worksheet::cellRef(int row, int col)
{
    touch();
    // a new cell takes the format the place shows (its row's or column's)
    return m_cells.obtain(row, col, [&] {
        Cell cell;
        cell.style = lineStyleAt(row, col);
        return cell;
    });
}

void Worksheet::makeCells(int row, int c1, int c2)
{
    touch();
    // (the row is looked up once for the run, and only when a cell is missing)
    int rowStyle = -2;
    m_cells.obtainRun(row, c1, c2, [&](int col) {
        if (rowStyle == -2) rowStyle = rowStyleAt(row);
        return lineStyleGiven(rowStyle, col);
    });
}

void Worksheet::removeCell(int row, int col)
{
    m_cells.erase(row, col);
    touch();
}

int Worksheet::styleAt(int row, int col) const
{
    if (const Cell* c = cellAt(row, col)) return c->style;
    return lineStyleAt(row, col);
}

int Worksheet::lineStyleAt(int row, int col) const
{
    return lineStyleGiven(rowStyleAt(row), col);
}

int Worksheet::rowStyleAt(int row) const
{
    RowLineHint& h = m_rowHint;
    const std::map<int, LineInfo>& rows = m_rows.get();
    if (!h.known || (row != h.row && row != h.row + 1)) {
        h.at = rows.lower_bound(row);
    } else if (row != h.row && h.at != rows.end() && h.at->first == h.row) {
        ++h.at; // (the first line after the row asked before: at or after this one)
    }
    h.row = row;
    h.known = true;
    return h.at != rows.end() && h.at->first == row ? h.at->second.style : -1;
}

int Worksheet::lineStyleGiven(int rowStyle, int col) const
{
    if (rowStyle >= 0) return rowStyle;
    if (const LineInfo* li = m_cols.find(col); li && li->style >= 0) return li->style;
    return 0;
}

const Worksheet::ColumnsOtherwise& Worksheet::columnsFormattedOtherwise() const
{
    if (m_colsOtherwise) return *m_colsOtherwise;
    ColumnsOtherwise o;
    if (const LineInfo* last = m_cols.find(MaxCols)) o.base = last->style;
    for (const ColumnLines::Run& run : m_cols.runs())
        if (run.line.style >= 0 && run.line.style != o.base)
            for (int c = run.first; c <= run.last; ++c)
                o.columns.emplace_back(c, run.line.style);
    return m_colsOtherwise.emplace(std::move(o));
}

void Worksheet::indexMerges() const
{
    if (m_mergeIndexed) return;
    m_mergeIndex.clear();
    m_mergeIndex.reserve(m_merges.size());
    m_mergeOrders.clear();
    m_mergeOrders.reserve(m_merges.size());
    m_mergeHeight = 0;
    m_mergeOdd = 0;
    for (const Area& m : m_merges) {
        m_mergeOrders.push_back(m_mergeIndex.size());
        m_mergeIndex.push_back({m.r1, m_mergeIndex.size(), m});
        m_mergeHeight = std::max(m_mergeHeight, m.r2 - m.r1 + 1);
        if (oddMerge(m)) ++m_mergeOdd;
    }
    m_mergeOrder = m_mergeIndex.size();
    std::sort(m_mergeIndex.begin(), m_mergeIndex.end(),
              [](const MergeEntry& x, const MergeEntry& y) {
                  return x.r1 != y.r1 ? x.r1 < y.r1 : x.order < y.order;
              });
    m_mergeIndexed = true;
}

namespace {

auto firstFrom(auto& index, int row)
{
    return std::lower_bound(index.begin(), index.end(), row,
                            [](const auto& e, int r) { return e.r1 < r; });
}

} // namespace

// f(entry) for each merge that meets the block.
template <typename F> void Worksheet::forEachMergeMeeting(const Area& a, F&& f) const
{
    indexMerges();
    const int from = m_mergeHeight > 0 ? std::max(0, a.r1 - m_mergeHeight + 1) : a.r1;
    for (auto it = firstFrom(m_mergeIndex, from); it != m_mergeIndex.end() && it->r1 <= a.r2; ++it)
        if (it->area.intersects(a)) f(*it);
}

void Worksheet::addMerge(const Area& a)
{
    eraseMergesMeeting(a);
    appendMerge(a);
}

void Worksheet::eraseMergesMeeting(const Area& a)
{
    indexMerges();
    // the entries of the index that may meet the block, as forEachMergeMeeting walks them
    const int from = m_mergeHeight > 0 ? std::max(0, a.r1 - m_mergeHeight + 1) : a.r1;
    const auto lo = firstFrom(m_mergeIndex, from);
    const auto hi = std::upper_bound(lo, m_mergeIndex.end(), a.r2,
                                     [](int r, const MergeEntry& e) { return r < e.r1; });
    auto meets = [&](const MergeEntry& e) { return e.area.intersects(a); };
    std::vector<size_t> places; // of the merges met, in the list
    for (auto it = lo; it != hi; ++it)
        if (meets(*it))
            places.push_back(static_cast<size_t>(
                std::lower_bound(m_mergeOrders.begin(), m_mergeOrders.end(), it->order) -
                m_mergeOrders.begin()));
    if (!places.empty()) {
        // The merges met are undone. They are mostly among the last ones made: the list is
        // closed up from the first of them, not walked from its start.
        touch();
        std::sort(places.begin(), places.end());
        size_t out = places.front(), k = 0;
        for (size_t i = places.front(); i < m_merges.size(); ++i) {
            if (k < places.size() && places[k] == i) {
                ++k;
                continue;
            }
            m_merges[out] = m_merges[i];
            m_mergeOrders[out] = m_mergeOrders[i];
            ++out;
        }
        m_merges.resize(out);
        m_mergeOrders.resize(out);
        m_mergeIndex.erase(std::remove_if(lo, hi, meets), hi);
    }
}

std::vector<Area> Worksheet::mergesWithin(const Area& a) const
{
    std::vector<Area> out;
    indexMerges();
    if (m_mergeOdd > 0) {
        // a merge upside down may lie in the block with its first row below it: the list is
        // walked
        for (const Area& m : m_merges)
            if (a.contains(m)) out.push_back(m);
        return out;
    }
    // a merge inside the block begins in one of its rows; the list's order is that of `order`
    std::vector<const MergeEntry*> found;
    for (auto it = firstFrom(m_mergeIndex, a.r1); it != m_mergeIndex.end() && it->r1 <= a.r2; ++it)
        if (a.contains(it->area)) found.push_back(&*it);
    std::sort(found.begin(), found.end(),
              [](const MergeEntry* x, const MergeEntry* y) { return x->order < y->order; });
    out.reserve(found.size());
    for (const MergeEntry* e : found)
        out.push_back(e->area);
    return out;
}

void Worksheet::appendMerge(const Area& a)
{
    touch();
    m_merges.push_back(a);
    if (!m_mergeIndexed) return;
    // after the entries of its first row: it is the last of the list
    const auto at = std::upper_bound(m_mergeIndex.begin(), m_mergeIndex.end(), a.r1,
                                     [](int r, const MergeEntry& e) { return r < e.r1; });
    m_mergeOrders.push_back(m_mergeOrder);
    m_mergeIndex.insert(at, MergeEntry{a.r1, m_mergeOrder++, a});
    m_mergeHeight = std::max(m_mergeHeight, a.r2 - a.r1 + 1);
    if (oddMerge(a)) ++m_mergeOdd;
}

Area Worksheet::mergeAreaOf(int row, int col) const
{
    // the first merge of the list that holds the cell, as a walk of the list finds it
    const MergeEntry* first = nullptr;
    forEachMergeMeeting(Area{row, col, row, col}, [&](const MergeEntry& e) {
        if (!first || e.order < first->order) first = &e;
    });
    return first ? first->area : Area{row, col, row, col};
}

double Worksheet::rowHeight(int row) const
{
    const std::map<int, LineInfo>& rows = m_rows.get();
    auto it = rows.find(row);
    if (it != rows.end() && it->second.size >= 0) return it->second.size;
    return m_defaultRowHeight >= 0 ? m_defaultRowHeight : kStandardRowHeight;
}

double Worksheet::columnWidth(int col) const
{
    const LineInfo* li = m_cols.find(col);
    return li && li->size >= 0 ? li->size : kStandardColumnWidth;
}

} // namespace wb
