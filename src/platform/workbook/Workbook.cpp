#include "platform/workbook/Workbook.h"

#include "platform/runtime/Error.h"
#include "platform/workbook/NumberFormat.h"
#include "platform/workbook/Xlsx.h"

#include <QBuffer>
#include <QFile>
#include <QFileInfo>
#include <QImage>
#include <QImageReader>
#include <QSet>
#include <algorithm>
#include <cmath>

namespace wb {

// ---------------------------------------------------------------------------------------------
// Addresses

QString Area::address(bool absolute) const
{
    const QString d = absolute ? QStringLiteral("$") : QString();
    if (entireRows()) return d + QString::number(r1) + u':' + d + QString::number(r2);
    if (entireCols()) return d + columnLetters(c1) + u':' + d + columnLetters(c2);
    const QString a = cellAddress(r1, c1, absolute, absolute);
    if (isCell()) return a;
    return a + u':' + cellAddress(r2, c2, absolute, absolute);
}

namespace {

bool splitCellText(const QString& t, int& row, int& col, bool& hasRow, bool& hasCol)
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

[[noreturn]] void badAddress(const QString& a)
{
    throw rt::Error(QStringLiteral("Неверный адрес диапазона \"%1\"").arg(a), 1004);
}

} // namespace

Area parseAddress(const QString& address)
{
    QString t = address.trimmed();
    if (const int bang = t.lastIndexOf(u'!'); bang >= 0) t = t.mid(bang + 1);
    t.remove(u'$');
    const QStringList parts = t.split(u':');
    if (parts.isEmpty() || parts.size() > 2) badAddress(address);
    int r[2], c[2];
    bool hr[2], hc[2];
    for (int i = 0; i < parts.size(); ++i)
        if (!splitCellText(parts[i], r[i], c[i], hr[i], hc[i])) badAddress(address);
    if (parts.size() == 1) {
        if (!hr[0] || !hc[0]) badAddress(address);
        return {r[0], c[0], r[0], c[0]};
    }
    if (hr[0] != hr[1] || hc[0] != hc[1]) badAddress(address);
    Area a;
    if (hr[0] && hc[0])
        a = {std::min(r[0], r[1]), std::min(c[0], c[1]), std::max(r[0], r[1]),
             std::max(c[0], c[1])};
    else if (hr[0])
        a = {std::min(r[0], r[1]), 1, std::max(r[0], r[1]), MaxCols};
    else
        a = {1, std::min(c[0], c[1]), MaxRows, std::max(c[0], c[1])};
    return a;
}

double columnWidthToPoints(double width)
{
    // seven pixels a character plus five of padding, at 96 pixels an inch
    const double px = width <= 0 ? 0 : std::floor(width * 7 + 5 + 0.5);
    return px * 0.75;
}

QString validSheetName(const QString& text)
{
    static const QString forbidden = QStringLiteral(":\\/?*[]");
    QString s = text;
    for (QChar& c : s)
        if (forbidden.contains(c)) c = u'_';
    while (s.startsWith(u'\''))
        s.remove(0, 1);
    s = s.left(31);
    while (s.endsWith(u'\''))
        s.chop(1);
    return s;
}

QString openXmlFileName(const QString& fileName)
{
    if (fileName.endsWith(QStringLiteral(".xls"), Qt::CaseInsensitive))
        return fileName + QLatin1Char('x');
    if (fileName.endsWith(QStringLiteral(".xlt"), Qt::CaseInsensitive))
        return fileName + QLatin1Char('x');
    return fileName;
}

// ---------------------------------------------------------------------------------------------
// Calculation

namespace {

class SheetEval : public EvalSource {
public:
    explicit SheetEval(const Worksheet* host) : m_host(host) {}
    const Worksheet* target(const QString& sheet, bool hasSheet) const
    {
        if (!hasSheet) return m_host;
        return m_host->Parent()->sheet(sheet);
    }
    Value cellValue(const QString& sheet, bool hasSheet, int row, int col) override
    {
        const Worksheet* t = target(sheet, hasSheet);
        if (!t) return Value::error(QStringLiteral("#REF!"));
        return t->valueAt(row, col);
    }
    void forEachValue(const QString& sheet, bool hasSheet, int r1, int c1, int r2, int c2,
                      const std::function<void(const Value&)>& f) override
    {
        const Worksheet* t = target(sheet, hasSheet);
        if (!t) {
            f(Value::error(QStringLiteral("#REF!")));
            return;
        }
        const auto& cells = t->cells();
        for (auto it = cells.lower_bound(Worksheet::key(r1, c1)); it != cells.end(); ++it) {
            const int r = Worksheet::keyRow(it->first), c = Worksheet::keyCol(it->first);
            if (r > r2) break;
            if (c < c1 || c > c2) continue;
            const Value v = t->valueAt(r, c);
            if (!v.isEmpty()) f(v);
        }
    }

private:
    const Worksheet* m_host;
};

QSet<QPair<const Worksheet*, quint64>>& inProgress()
{
    static QSet<QPair<const Worksheet*, quint64>> s;
    return s;
}

} // namespace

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
    for (const auto& s : m_parent->m_sheets)
        if (s.get() != this && s->m_name.compare(name, Qt::CaseInsensitive) == 0) bad = true;
    if (bad) throw rt::Error(QStringLiteral("Нельзя дать листу имя \"%1\"").arg(name), 1004);
    const QString old = m_name;
    m_name = name;
    // formulas and links that name the sheet follow it
    for (const auto& s : m_parent->m_sheets) {
        for (auto& [k, cell] : s->m_cells)
            if (!cell.formula.isEmpty() && cell.formula.contains(old)) {
                try {
                    cell.formula =
                        renameSheetInFormula(cell.formula, keyRow(k), keyCol(k), old, name);
                } catch (const rt::Error&) {
                }
            }
    }
    touch();
}

int Worksheet::Index() const
{
    const auto& v = m_parent->m_sheets;
    for (size_t i = 0; i < v.size(); ++i)
        if (v[i].get() == this) return static_cast<int>(i) + 1;
    return 0;
}

void Worksheet::Activate()
{
    m_parent->setActiveSheet(this);
    if (Application* app = m_parent->application()) app->setActiveWorkbook(m_parent);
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
    if (m_cells.empty()) return Cells(1, 1);
    int r1 = MaxRows, r2 = 1, c1 = MaxCols, c2 = 1;
    for (const auto& [k, cell] : m_cells) {
        const int r = keyRow(k), c = keyCol(k);
        r1 = std::min(r1, r);
        r2 = std::max(r2, r);
        c1 = std::min(c1, c);
        c2 = std::max(c2, c);
    }
    for (const Area& m : m_merges) {
        r1 = std::min(r1, m.r1);
        r2 = std::max(r2, m.r2);
        c1 = std::min(c1, m.c1);
        c2 = std::max(c2, m.c2);
    }
    return Range(shared_from_this(), Area{r1, c1, r2, c2});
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
    auto it = m_cells.find(key(row, col));
    return it == m_cells.end() ? nullptr : &it->second;
}

Cell& Worksheet::cellRef(int row, int col)
{
    touch();
    const quint64 k = key(row, col);
    if (auto it = m_cells.find(k); it != m_cells.end()) return it->second;
    // the format the place shows (its row's or column's), taken before the cell exists
    const int inherited = styleAt(row, col);
    Cell& cell = m_cells[k];
    cell.style = inherited;
    return cell;
}

void Worksheet::removeCell(int row, int col)
{
    m_cells.erase(key(row, col));
    touch();
}

int Worksheet::styleAt(int row, int col) const
{
    if (const Cell* c = cellAt(row, col)) return c->style;
    if (auto it = m_rows.find(row); it != m_rows.end() && it->second.style >= 0)
        return it->second.style;
    if (auto it = m_cols.find(col); it != m_cols.end() && it->second.style >= 0)
        return it->second.style;
    return 0;
}

Area Worksheet::mergeAreaOf(int row, int col) const
{
    for (const Area& m : m_merges)
        if (m.contains(row, col)) return m;
    return {row, col, row, col};
}

double Worksheet::rowHeight(int row) const
{
    auto it = m_rows.find(row);
    if (it != m_rows.end() && it->second.size >= 0) return it->second.size;
    return m_defaultRowHeight >= 0 ? m_defaultRowHeight : kStandardRowHeight;
}

double Worksheet::columnWidth(int col) const
{
    auto it = m_cols.find(col);
    return it != m_cols.end() && it->second.size >= 0 ? it->second.size : kStandardColumnWidth;
}

Value Worksheet::valueAt(int row, int col) const
{
    const Cell* cell = cellAt(row, col);
    if (!cell) return {};
    if (cell->formula.isEmpty()) return cell->value;
    if (m_calcGeneration != m_parent->generation()) {
        m_calc.clear();
        m_calcGeneration = m_parent->generation();
    }
    const quint64 k = key(row, col);
    if (auto it = m_calc.constFind(k); it != m_calc.constEnd()) return it.value();
    auto& busy = inProgress();
    const auto id = qMakePair(this, k);
    if (busy.contains(id)) return Value::num(0); // a circular reference shows 0
    busy.insert(id);
    SheetEval src(this);
    Value v = evaluate(cell->formula, row, col, src);
    busy.remove(id);
    m_calc.insert(k, v);
    return v;
}

QString Worksheet::textAt(int row, int col) const
{
    const Cell* cell = cellAt(row, col);
    if (!cell) return {};
    const Value v = valueAt(row, col);
    if (v.isEmpty()) return {};
    return formatValue(v, m_parent->styles().at(cell->style).numberFormat);
}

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

// ---------------------------------------------------------------------------------------------
// Workbook

Workbook::Workbook(Application* app, QString name)
    : m_app(app), m_defaultName(std::move(name)), m_styles([&] {
          Font f;
          if (app) {
              f.name = app->StandardFont;
              f.size = app->StandardFontSize;
          }
          return f;
      }())
{
}

QString Workbook::Name() const
{
    if (m_fullName.isEmpty()) return m_defaultName;
    return QFileInfo(m_fullName).fileName();
}

QString Workbook::Path() const
{
    if (m_fullName.isEmpty()) return {};
    return QFileInfo(m_fullName).absolutePath();
}

void Workbook::setFullName(const QString& path)
{
    m_fullName = path;
    m_template = path.endsWith(QStringLiteral(".xltx"), Qt::CaseInsensitive);
}

Worksheet* Workbook::sheet(int index) const
{
    if (index < 1 || index > Count()) return nullptr;
    return m_sheets[static_cast<size_t>(index - 1)].get();
}

Worksheet* Workbook::sheet(const QString& name) const
{
    for (const auto& s : m_sheets)
        if (s->Name() == name) return s.get();
    return nullptr;
}

Worksheet& Workbook::Worksheets(const QString& name) const
{
    for (const auto& s : m_sheets)
        if (s->Name().compare(name, Qt::CaseInsensitive) == 0) return *s;
    throw rt::Error(QStringLiteral("Нет листа \"%1\" в книге «%2»").arg(name, Name()), 9);
}

Worksheet& Workbook::Worksheets(int index) const
{
    Worksheet* s = sheet(index);
    if (!s)
        throw rt::Error(
            QStringLiteral("Нет листа с номером %1 в книге «%2»").arg(index).arg(Name()), 9);
    return *s;
}

Worksheet* Workbook::addSheet(Worksheet* before, Worksheet* after, const QString& name)
{
    QString n = name;
    if (n.isEmpty()) {
        int i = Count() + 1;
        while (std::any_of(m_sheets.begin(), m_sheets.end(), [&](const auto& s) {
            return s->Name().compare(QStringLiteral("Лист%1").arg(i), Qt::CaseInsensitive) == 0;
        }))
            ++i;
        n = QStringLiteral("Лист%1").arg(i);
    } else if (sheet(n)) {
        throw rt::Error(QStringLiteral("Лист \"%1\" уже есть в книге").arg(n), 1004);
    }
    auto s = std::make_shared<Worksheet>(this, n);
    size_t pos = m_sheets.size();
    if (m_active && !before && !after)
        pos = static_cast<size_t>(m_active->Index() - 1); // before the active sheet
    if (before)
        pos = static_cast<size_t>(before->Index() - 1);
    else if (after)
        pos = static_cast<size_t>(after->Index());
    m_sheets.insert(m_sheets.begin() + static_cast<long>(pos), s);
    m_active = s.get();
    touch();
    return s.get();
}

void Workbook::removeSheet(Worksheet* sheet)
{
    if (Count() <= 1)
        throw rt::Error(QStringLiteral("В книге должен остаться хотя бы один лист"), 1004);
    const QString name = sheet->Name();
    auto it = std::find_if(m_sheets.begin(), m_sheets.end(),
                           [&](const auto& s) { return s.get() == sheet; });
    if (it == m_sheets.end()) return;
    const size_t idx = static_cast<size_t>(it - m_sheets.begin());
    std::shared_ptr<Worksheet> keep = *it; // ranges that still point at it stay valid
    m_sheets.erase(it);
    // references to the deleted sheet are lost
    for (const auto& s : m_sheets)
        for (auto& [k, cell] : s->m_cells) {
            if (cell.formula.isEmpty() || !cell.formula.contains(name)) continue;
            try {
                Tokens ts = tokenize(cell.formula, Notation::R1C1, Worksheet::keyRow(k),
                                     Worksheet::keyCol(k));
                bool changed = false;
                for (FToken& t : ts)
                    if (t.kind == FToken::Ref && t.hasSheet && t.sheet == name) {
                        t.refError = true;
                        t.hasSheet = false;
                        changed = true;
                    }
                if (changed)
                    cell.formula =
                        emit(ts, Notation::R1C1, Worksheet::keyRow(k), Worksheet::keyCol(k));
            } catch (const rt::Error&) {
            }
        }
    if (m_active == sheet) m_active = m_sheets[std::min(idx, m_sheets.size() - 1)].get();
    touch();
}

void Workbook::moveSheet(Worksheet* sheet, Worksheet* before, Worksheet* after)
{
    auto it = std::find_if(m_sheets.begin(), m_sheets.end(),
                           [&](const auto& s) { return s.get() == sheet; });
    if (it == m_sheets.end() || sheet == before || sheet == after) return;
    std::shared_ptr<Worksheet> s = *it;
    m_sheets.erase(it);
    size_t pos = m_sheets.size();
    if (before)
        pos = static_cast<size_t>(before->Index() - 1);
    else if (after)
        pos = static_cast<size_t>(after->Index());
    m_sheets.insert(m_sheets.begin() + static_cast<long>(pos), s);
    touch();
}

void Workbook::Save()
{
    if (m_fullName.isEmpty())
        throw rt::Error(
            QStringLiteral("Книга «%1» ещё не сохранялась: нужно имя файла").arg(Name()), 1004);
    saveXlsx(*this, m_fullName);
    markSaved();
}

void Workbook::SaveAs(const QString& fileName)
{
    const QString p = openXmlFileName(fileName);
    const bool wasTemplate = m_template;
    m_template = p.endsWith(QStringLiteral(".xltx"), Qt::CaseInsensitive);
    try {
        saveXlsx(*this, p);
    } catch (...) {
        m_template = wasTemplate;
        throw;
    }
    setFullName(QFileInfo(p).absoluteFilePath());
    markSaved();
}

// ---------------------------------------------------------------------------------------------
// Application

Application::Application() = default;
Application::~Application() = default;

Workbook* Application::addWorkbook(const QString& templateFile)
{
    std::shared_ptr<Workbook> wb;
    if (!templateFile.isEmpty()) {
        wb = loadXlsx(this, openXmlFileName(templateFile));
        wb->setFullName({});
        wb->m_defaultName =
            QFileInfo(templateFile).completeBaseName() + QString::number(nextWorkbookNumber());
    } else {
        wb = std::make_shared<Workbook>(this, QStringLiteral("Книга%1").arg(nextWorkbookNumber()));
        wb->addSheet();
    }
    wb->markSaved();
    m_workbooks.push_back(wb);
    m_active = wb.get();
    return wb.get();
}

Workbook* Application::open(const QString& fileName)
{
    const QString p = QFileInfo(openXmlFileName(fileName)).absoluteFilePath();
    for (const auto& w : m_workbooks)
        if (w->FullName() == p) {
            m_active = w.get();
            return w.get();
        }
    auto wb = loadXlsx(this, p);
    wb->setFullName(p);
    wb->markSaved();
    m_workbooks.push_back(wb);
    m_active = wb.get();
    return wb.get();
}

void Application::close(Workbook* wb)
{
    std::erase_if(m_workbooks, [&](const auto& w) { return w.get() == wb; });
    if (m_active == wb) m_active = m_workbooks.empty() ? nullptr : m_workbooks.back().get();
}

QString Application::GetSaveAsFilename(const QString& proposed, const QString& filter)
{
    if (!saveAsDialog) return QStringLiteral("False");
    return saveAsDialog(proposed, filter);
}

// ---------------------------------------------------------------------------------------------
// Range

namespace {
[[noreturn]] void nothingRange()
{
    throw rt::Error(QStringLiteral("Диапазон не задан"), 91);
}
} // namespace

#define WB_NEED_SHEET()                                                                            \
    if (!m_sheet) nothingRange()

Range Range::Cells(int row, int col) const
{
    WB_NEED_SHEET();
    return m_sheet->Cells(m_area.r1 + row - 1, m_area.c1 + col - 1);
}

Range Range::Offset(int rows, int cols) const
{
    WB_NEED_SHEET();
    Area a{m_area.r1 + rows, m_area.c1 + cols, m_area.r2 + rows, m_area.c2 + cols};
    if (a.r1 < 1 || a.c1 < 1 || a.r2 > MaxRows || a.c2 > MaxCols)
        throw rt::Error(QStringLiteral("Смещение выводит диапазон за край листа"), 1004);
    return Range(m_sheet, a);
}

Range Range::Resize(int rows, int cols) const
{
    WB_NEED_SHEET();
    Area a{m_area.r1, m_area.c1, m_area.r1 + rows - 1, m_area.c1 + cols - 1};
    if (rows < 1 || cols < 1 || a.r2 > MaxRows || a.c2 > MaxCols)
        throw rt::Error(QStringLiteral("Неверный размер диапазона"), 1004);
    return Range(m_sheet, a);
}

Range Range::EntireRow() const
{
    WB_NEED_SHEET();
    return Range(m_sheet, Area{m_area.r1, 1, m_area.r2, MaxCols});
}

Range Range::EntireColumn() const
{
    WB_NEED_SHEET();
    return Range(m_sheet, Area{1, m_area.c1, MaxRows, m_area.c2});
}

Range Range::MergeArea() const
{
    WB_NEED_SHEET();
    const Area m = m_sheet->mergeAreaOf(m_area.r1, m_area.c1);
    if (m.contains(m_area)) return Range(m_sheet, m);
    return *this;
}

bool Range::MergeCells() const
{
    WB_NEED_SHEET();
    return !m_sheet->mergeAreaOf(m_area.r1, m_area.c1).isCell();
}

QVariant Range::Value() const
{
    WB_NEED_SHEET();
    return m_sheet->valueAt(m_area.r1, m_area.c1).toVariant();
}

namespace {

Value constantFromText(const QString& t)
{
    if (t.isEmpty()) return {};
    bool ok = false;
    const double d = t.toDouble(&ok);
    if (ok) return Value::num(d);
    return Value::str(t);
}

void putValue(Worksheet& ws, int r, int c, const Value& v)
{
    if (v.isEmpty()) {
        const Cell* cell = ws.cellAt(r, c);
        if (!cell) return;
        if (cell->style == 0) {
            ws.removeCell(r, c);
            return;
        }
    }
    Cell& cell = ws.cellRef(r, c);
    cell.value = v;
    cell.formula.clear();
    cell.runs.clear();
    // a text of several lines is shown in its lines: the application wraps the cell it goes into
    if (v.type == Value::Text && v.text.contains(u'\n')) {
        StylePool& pool = ws.Parent()->styles();
        if (!pool.at(cell.style).alignment.wrapText) {
            Style wrapped = pool.at(cell.style);
            wrapped.alignment.wrapText = true;
            cell.style = pool.intern(wrapped);
        }
    }
}

// Puts a formula into a cell. An A1 formula is read against the block's top-left cell (ar, ac),
// so that a block receives it the way a fill would: relative references move with each cell.
void putFormula(Worksheet& ws, int r, int c, const QString& formula, Notation n, int ar, int ac)
{
    if (!formula.startsWith(u'=')) {
        putValue(ws, r, c, constantFromText(formula));
        return;
    }
    const QString r1c1 = n == Notation::A1 ? a1ToR1C1(formula, ar, ac)
                                           : emit(tokenize(formula, n, r, c), Notation::R1C1, r, c);
    Cell& cell = ws.cellRef(r, c);
    cell.formula = r1c1;
    cell.value = {};
    cell.runs.clear();
}

template <typename F> void forEachCellOf(const Area& a, F f)
{
    for (int r = a.r1; r <= a.r2; ++r)
        for (int c = a.c1; c <= a.c2; ++c)
            f(r, c);
}

// A block no bigger than what the sheet holds: whole rows and columns are cut to the used cells.
Area clipped(Worksheet& ws, const Area& a)
{
    if (!a.entireRows() && !a.entireCols()) return a;
    const Area u = ws.UsedRange().area();
    Area r{std::max(a.r1, u.r1), std::max(a.c1, u.c1), std::min(a.r2, u.r2), std::min(a.c2, u.c2)};
    return r;
}

// Moves the cells behind the block by its own size, back (direction -1, deleting it) or on
// (+1, inserting room for it): whole rows up or down, whole columns left or right, another
// block sideways when `shift` is the sideways shift or, with no shift given (0), when it is
// taller than wide, and up or down otherwise.
void shiftBy(Worksheet& ws, const Area& a, int direction, int shift, int sideways)
{
    if (a.entireRows())
        ws.shift(true, a.r1, direction * a.rows());
    else if (a.entireCols())
        ws.shift(false, a.c1, direction * a.cols());
    else if (shift == sideways || (shift == 0 && a.rows() > a.cols()))
        ws.shift(false, a.c1, direction * a.cols(), a.r1, a.r2);
    else
        ws.shift(true, a.r1, direction * a.rows(), a.c1, a.c2);
}

// Whole columns and whole rows of the block lose the formats they carry as lines.
void clearLineFormats(Worksheet& ws, const Area& a)
{
    if (a.entireCols())
        for (int c = a.c1; c <= a.c2 && c <= MaxCols; ++c)
            if (auto it = ws.columnInfo().find(c); it != ws.columnInfo().end())
                it->second.style = -1;
    if (a.entireRows())
        for (auto& [r, li] : ws.rowInfo())
            if (r >= a.r1 && r <= a.r2) li.style = -1;
}

} // namespace

void Range::setValue(const QVariant& v)
{
    WB_NEED_SHEET();
    Worksheet& ws = *m_sheet;
    const class Value val = wb::Value::fromVariant(v);
    const bool isFormulaText = val.type == wb::Value::Text && val.text.startsWith(u'=');
    if (val.isEmpty() && (m_area.entireRows() || m_area.entireCols())) {
        ClearContents();
        return;
    }
    const Area a = clipped(ws, m_area);
    forEachCellOf(a, [&](int r, int c) {
        if (isFormulaText &&
            ws.Parent()->styles().at(ws.styleAt(r, c)).numberFormat != QStringLiteral("@"))
            putFormula(ws, r, c, val.text, Notation::A1, a.r1, a.c1);
        else
            putValue(ws, r, c, val);
    });
}

void Range::setConstant(const QVariant& v)
{
    WB_NEED_SHEET();
    const class Value val = wb::Value::fromVariant(v);
    const Area a = clipped(*m_sheet, m_area);
    forEachCellOf(a, [&](int r, int c) { putValue(*m_sheet, r, c, val); });
}

void Range::setValues(const QVariantList& values)
{
    WB_NEED_SHEET();
    for (int i = 0; i < values.size(); ++i)
        Cells(1, i + 1).setValue(values[i]);
}

QString Range::Text() const
{
    WB_NEED_SHEET();
    const Worksheet& ws = *m_sheet;
    if (m_area.isCell()) return ws.textAt(m_area.r1, m_area.c1);
    // Several cells: their common text, or, when they differ, the first text shown (a mixture
    // of texts counts as text); empty only when every cell is empty.
    QString first;
    bool same = true;
    long long shown = 0;
    const auto& cells = ws.cells();
    for (auto it = cells.lower_bound(Worksheet::key(m_area.r1, m_area.c1)); it != cells.end();
         ++it) {
        const int r = Worksheet::keyRow(it->first), c = Worksheet::keyCol(it->first);
        if (r > m_area.r2) break;
        if (c < m_area.c1 || c > m_area.c2) continue;
        const QString t = ws.textAt(r, c);
        if (t.isEmpty()) continue;
        if (shown == 0)
            first = t;
        else if (t != first)
            same = false;
        ++shown;
    }
    if (shown == 0) return {};
    if (same && shown == CountLarge()) return first;
    return first;
}

QString Range::Formula() const
{
    WB_NEED_SHEET();
    const Cell* cell = m_sheet->cellAt(m_area.r1, m_area.c1);
    if (!cell) return {};
    if (!cell->formula.isEmpty()) return r1c1ToA1(cell->formula, m_area.r1, m_area.c1);
    if (cell->value.type == wb::Value::Number) return QString::number(cell->value.number, 'g', 15);
    if (cell->value.type == wb::Value::Bool)
        return cell->value.number != 0 ? QStringLiteral("TRUE") : QStringLiteral("FALSE");
    return cell->value.text;
}

void Range::setFormula(const QString& formula)
{
    WB_NEED_SHEET();
    const Area a = clipped(*m_sheet, m_area);
    if (formula.startsWith(u'=')) a1ToR1C1(formula, a.r1, a.c1); // a bad formula changes nothing
    forEachCellOf(
        a, [&](int r, int c) { putFormula(*m_sheet, r, c, formula, Notation::A1, a.r1, a.c1); });
}

QString Range::FormulaR1C1() const
{
    WB_NEED_SHEET();
    const Cell* cell = m_sheet->cellAt(m_area.r1, m_area.c1);
    if (!cell) return {};
    if (!cell->formula.isEmpty()) return cell->formula;
    return Formula();
}

void Range::setFormulaR1C1(const QString& formula)
{
    WB_NEED_SHEET();
    // check the text once, so that a bad formula changes nothing
    if (formula.startsWith(u'=')) tokenize(formula, Notation::R1C1, m_area.r1, m_area.c1);
    const Area a = clipped(*m_sheet, m_area);
    forEachCellOf(a,
                  [&](int r, int c) { putFormula(*m_sheet, r, c, formula, Notation::R1C1, r, c); });
}

bool Range::HasFormula() const
{
    WB_NEED_SHEET();
    const Cell* cell = m_sheet->cellAt(m_area.r1, m_area.c1);
    return cell && !cell->formula.isEmpty();
}

Style Range::firstStyle() const
{
    WB_NEED_SHEET();
    return m_sheet->Parent()->styles().at(m_sheet->styleAt(m_area.r1, m_area.c1));
}

void Range::changeStyle(const std::function<void(Style&)>& change) const
{
    WB_NEED_SHEET();
    Worksheet& ws = *m_sheet;
    StylePool& pool = ws.Parent()->styles();
    QHash<int, int> memo;
    auto conv = [&](int id) {
        if (id < 0) id = 0;
        auto it = memo.constFind(id);
        if (it != memo.constEnd()) return it.value();
        Style s = pool.at(id);
        change(s);
        const int n = pool.intern(s);
        memo.insert(id, n);
        return n;
    };
    ws.touch();
    const bool rows = m_area.entireRows(), cols = m_area.entireCols();
    if (rows || cols) {
        if (cols)
            for (int c = m_area.c1; c <= m_area.c2; ++c) {
                LineInfo& li = ws.columnInfo()[c];
                li.style = conv(li.style);
            }
        if (rows && !cols)
            for (int r = m_area.r1; r <= m_area.r2; ++r) {
                LineInfo& li = ws.rowInfo()[r];
                if (li.style < 0) {
                    // a row without a format of its own shows its columns' formats: it starts
                    // from the format most columns carry (that of the last column), and the
                    // columns formatted otherwise keep theirs in cells of the row
                    auto last = ws.columnInfo().find(MaxCols);
                    const int base = last != ws.columnInfo().end() ? last->second.style : -1;
                    for (const auto& [c, ci] : ws.columnInfo())
                        if (ci.style >= 0 && ci.style != base && !ws.cellAt(r, c))
                            ws.cellRef(r, c).style = ci.style;
                    li.style = base;
                }
                li.style = conv(li.style);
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
                for (int c = m_area.c1; c <= m_area.c2; ++c)
                    if (!ws.cellAt(r, c)) {
                        Cell& cell = ws.cellRef(r, c);
                        cell.style = ws.rowInfo()[r].style;
                    }
        }
        // the cells themselves
        auto& cells = const_cast<std::map<quint64, Cell>&>(ws.cells());
        for (auto& [k, cell] : cells)
            if (m_area.contains(Worksheet::keyRow(k), Worksheet::keyCol(k)))
                cell.style = conv(cell.style);
        return;
    }
    forEachCellOf(m_area, [&](int r, int c) {
        Cell& cell = ws.cellRef(r, c);
        cell.style = conv(cell.style);
    });
}

QString Range::NumberFormat() const
{
    return firstStyle().numberFormat;
}
void Range::setNumberFormat(const QString& f)
{
    changeStyle([&](Style& s) { s.numberFormat = f; });
}

double Range::ColumnWidth() const
{
    WB_NEED_SHEET();
    return m_sheet->columnWidth(m_area.c1);
}

void Range::setColumnWidth(double w)
{
    WB_NEED_SHEET();
    if (w < 0 || w > 255)
        throw rt::Error(QStringLiteral("Ширина столбца %1 вне пределов 0..255").arg(w), 1004);
    for (int c = m_area.c1; c <= m_area.c2; ++c)
        m_sheet->columnInfo()[c].size = w;
    m_sheet->touch();
}

double Range::RowHeight() const
{
    WB_NEED_SHEET();
    return m_sheet->rowHeight(m_area.r1);
}

void Range::setRowHeight(double h)
{
    WB_NEED_SHEET();
    if (h < 0 || h > 409.5)
        throw rt::Error(QStringLiteral("Высота строки %1 вне пределов 0..409,5").arg(h), 1004);
    if (m_area.r1 == 1 && m_area.r2 == MaxRows) { // all rows: the sheet's default height
        for (auto& [r, li] : m_sheet->rowInfo())
            li.size = -1;
        m_sheet->setDefaultRowHeight(h);
        return;
    }
    for (int r = m_area.r1; r <= m_area.r2; ++r)
        m_sheet->rowInfo()[r].size = h;
    m_sheet->touch();
}

int Range::HorizontalAlignment() const
{
    return firstStyle().alignment.horizontal;
}
void Range::setHorizontalAlignment(int a)
{
    changeStyle([&](Style& s) { s.alignment.horizontal = a; });
}
int Range::VerticalAlignment() const
{
    return firstStyle().alignment.vertical;
}
void Range::setVerticalAlignment(int a)
{
    changeStyle([&](Style& s) { s.alignment.vertical = a; });
}
int Range::Orientation() const
{
    return firstStyle().alignment.orientation;
}

void Range::setOrientation(int v)
{
    int deg = v;
    if (v == xl::Upward)
        deg = 90;
    else if (v == xl::Downward)
        deg = -90;
    else if (v == xl::Horizontal)
        deg = 0;
    if (deg < -90 || deg > 90)
        throw rt::Error(QStringLiteral("Недопустимый наклон текста %1").arg(v), 1004);
    changeStyle([&](Style& s) { s.alignment.orientation = deg; });
}

bool Range::WrapText() const
{
    return firstStyle().alignment.wrapText;
}
void Range::setWrapText(bool on)
{
    changeStyle([&](Style& s) { s.alignment.wrapText = on; });
}
bool Range::ShrinkToFit() const
{
    return firstStyle().alignment.shrinkToFit;
}
void Range::setShrinkToFit(bool on)
{
    changeStyle([&](Style& s) { s.alignment.shrinkToFit = on; });
}

FontRef Range::Font() const
{
    return FontRef(*this);
}
InteriorRef Range::Interior() const
{
    return InteriorRef(*this);
}
BorderRef Range::Borders(int index) const
{
    return BorderRef(*this, index);
}

CharactersRef Range::Characters(int start, int length) const
{
    WB_NEED_SHEET();
    return CharactersRef(Range(m_sheet, Area{m_area.r1, m_area.c1, m_area.r1, m_area.c1}), start,
                         length);
}

void Range::Merge()
{
    WB_NEED_SHEET();
    if (m_area.isCell()) return;
    Worksheet& ws = *m_sheet;
    auto& merges = ws.mergesRef();
    std::erase_if(merges, [&](const Area& m) { return m.intersects(m_area); });
    // only the top-left value survives
    std::vector<std::pair<int, int>> clear;
    const auto& cells = ws.cells();
    for (auto it = cells.lower_bound(Worksheet::key(m_area.r1, m_area.c1)); it != cells.end();
         ++it) {
        const int r = Worksheet::keyRow(it->first), c = Worksheet::keyCol(it->first);
        if (r > m_area.r2) break;
        if (c < m_area.c1 || c > m_area.c2 || (r == m_area.r1 && c == m_area.c1)) continue;
        if (it->second.hasContent()) clear.emplace_back(r, c);
    }
    for (auto [r, c] : clear) {
        Cell& cell = ws.cellRef(r, c);
        cell.value = {};
        cell.formula.clear();
        cell.runs.clear();
    }
    merges.push_back(m_area);
}

void Range::UnMerge()
{
    WB_NEED_SHEET();
    std::erase_if(m_sheet->mergesRef(), [&](const Area& m) { return m.intersects(m_area); });
}

void Range::Clear()
{
    WB_NEED_SHEET();
    Worksheet& ws = *m_sheet;
    auto& cells = const_cast<std::map<quint64, Cell>&>(ws.cells());
    std::erase_if(cells, [&](const auto& kv) {
        return m_area.contains(Worksheet::keyRow(kv.first), Worksheet::keyCol(kv.first));
    });
    std::erase_if(ws.mergesRef(), [&](const Area& m) { return m_area.contains(m); });
    std::erase_if(ws.hyperlinks(),
                  [&](const Hyperlink& h) { return m_area.contains(h.row, h.col); });
    clearLineFormats(ws, m_area);
    ws.touch();
}

void Range::ClearContents()
{
    WB_NEED_SHEET();
    Worksheet& ws = *m_sheet;
    auto& cells = const_cast<std::map<quint64, Cell>&>(ws.cells());
    for (auto it = cells.begin(); it != cells.end();) {
        if (m_area.contains(Worksheet::keyRow(it->first), Worksheet::keyCol(it->first))) {
            if (it->second.style == 0) {
                it = cells.erase(it);
                continue;
            }
            it->second.value = {};
            it->second.formula.clear();
            it->second.runs.clear();
        }
        ++it;
    }
    std::erase_if(ws.hyperlinks(),
                  [&](const Hyperlink& h) { return m_area.contains(h.row, h.col); });
    ws.touch();
}

void Range::ClearFormats()
{
    WB_NEED_SHEET();
    Worksheet& ws = *m_sheet;
    auto& cells = const_cast<std::map<quint64, Cell>&>(ws.cells());
    for (auto it = cells.begin(); it != cells.end();) {
        if (m_area.contains(Worksheet::keyRow(it->first), Worksheet::keyCol(it->first))) {
            it->second.style = 0;
            it->second.runs.clear();
            if (!it->second.hasContent()) {
                it = cells.erase(it);
                continue;
            }
        }
        ++it;
    }
    std::erase_if(ws.mergesRef(), [&](const Area& m) { return m_area.contains(m); });
    clearLineFormats(ws, m_area);
    ws.touch();
}

void Range::Delete(int shift)
{
    WB_NEED_SHEET();
    shiftBy(*m_sheet, m_area, -1, shift, xl::ShiftToLeft);
}

void Range::Insert(int shift)
{
    WB_NEED_SHEET();
    shiftBy(*m_sheet, m_area, 1, shift, xl::ShiftToRight);
}

void Range::AutoFit()
{
    WB_NEED_SHEET();
    Worksheet& ws = *m_sheet;
    if (m_area.entireRows() && !m_area.entireCols()) {
        for (int r = m_area.r1; r <= m_area.r2; ++r)
            if (auto it = ws.rowInfo().find(r); it != ws.rowInfo().end()) it->second.size = -1;
        ws.touch();
        return;
    }
    std::map<int, double> widest;
    const StylePool& pool = ws.Parent()->styles();
    for (const auto& [k, cell] : ws.cells()) {
        const int r = Worksheet::keyRow(k), c = Worksheet::keyCol(k);
        if (!m_area.contains(r, c) || !ws.mergeAreaOf(r, c).isCell()) continue;
        const QString t = ws.textAt(r, c);
        if (t.isEmpty()) continue;
        const wb::Font& f = pool.at(cell.style).font;
        qsizetype longest = 0;
        for (const QString& line : t.split(u'\n'))
            longest = std::max(longest, line.size());
        const double w = static_cast<double>(longest) * f.size / 10.0 * (f.bold ? 1.1 : 1.0) + 0.75;
        double& cur = widest[c];
        cur = std::max(cur, w);
    }
    for (const auto& [c, w] : widest)
        ws.columnInfo()[c].size = std::min(255.0, std::round(w * 100) / 100);
    ws.touch();
}

void Range::Select() const
{
    WB_NEED_SHEET();
    m_sheet->Activate();
    m_sheet->view().selection = m_area.address(false);
    m_sheet->view().activeCell = cellAddress(m_area.r1, m_area.c1);
}

double Range::Left() const
{
    WB_NEED_SHEET();
    return m_sheet->leftOf(m_area.c1);
}

double Range::Top() const
{
    WB_NEED_SHEET();
    return m_sheet->topOf(m_area.r1);
}

double Range::Width() const
{
    WB_NEED_SHEET();
    double w = 0;
    for (int c = m_area.c1; c <= m_area.c2 && c <= m_area.c1 + 1000; ++c)
        w += columnWidthToPoints(m_sheet->columnWidth(c));
    return w;
}

double Range::Height() const
{
    WB_NEED_SHEET();
    double h = 0;
    for (int r = m_area.r1; r <= m_area.r2 && r <= m_area.r1 + 100000; ++r)
        h += m_sheet->rowHeight(r);
    return h;
}

void Range::Sort(const Range& key, int order)
{
    WB_NEED_SHEET();
    Worksheet& ws = *m_sheet;
    const Area a = clipped(ws, m_area);
    if (a.r1 >= a.r2) return;
    const int keyCol = key.isNothing() ? a.c1 : key.Column();
    if (keyCol < a.c1 || keyCol > a.c2)
        throw rt::Error(QStringLiteral("Ключ сортировки вне сортируемого диапазона"), 1004);
    for (const Area& m : ws.merges())
        if (m.intersects(a))
            throw rt::Error(QStringLiteral("Нельзя сортировать диапазон с объединёнными ячейками"),
                            1004);
    struct RowData {
        int row;
        wb::Value key;
        std::vector<std::pair<int, Cell>> cells;
    };
    std::vector<RowData> rows;
    auto& cells = const_cast<std::map<quint64, Cell>&>(ws.cells());
    for (int r = a.r1; r <= a.r2; ++r) {
        RowData d{r, ws.valueAt(r, keyCol), {}};
        for (int c = a.c1; c <= a.c2; ++c) {
            auto it = cells.find(Worksheet::key(r, c));
            if (it != cells.end()) {
                d.cells.emplace_back(c, std::move(it->second));
                cells.erase(it);
            }
        }
        rows.push_back(std::move(d));
    }
    auto rank = [](const wb::Value& v) {
        switch (v.type) {
        case wb::Value::Number:
            return 0;
        case wb::Value::Text:
            return 1;
        case wb::Value::Bool:
            return 2;
        case wb::Value::Error:
            return 3;
        default:
            return 4;
        }
    };
    std::stable_sort(rows.begin(), rows.end(), [&](const RowData& x, const RowData& y) {
        const int rx = rank(x.key), ry = rank(y.key);
        if (rx == 4 || ry == 4) return rx < ry; // empty keys stay last in either order
        if (rx != ry) return order == xl::Descending ? rx > ry : rx < ry;
        int c = 0;
        if (x.key.type == wb::Value::Text)
            c = x.key.text.compare(y.key.text, Qt::CaseInsensitive);
        else
            c = x.key.number < y.key.number ? -1 : (x.key.number > y.key.number ? 1 : 0);
        return order == xl::Descending ? c > 0 : c < 0;
    });
    for (size_t i = 0; i < rows.size(); ++i)
        for (auto& [c, cell] : rows[i].cells)
            cells[Worksheet::key(a.r1 + static_cast<int>(i), c)] = std::move(cell);
    ws.touch();
}

void Range::Copy(const Range& destination) const
{
    WB_NEED_SHEET();
    if (destination.isNothing()) nothingRange();
    Worksheet& src = *m_sheet;
    Worksheet& dst = *destination.Parent();
    const Area from = m_area;
    const int dr = destination.area().r1 - from.r1, dc = destination.area().c1 - from.c1;
    const Area to{from.r1 + dr, from.c1 + dc, from.r2 + dr, from.c2 + dc};
    if (to.r2 > MaxRows || to.c2 > MaxCols)
        throw rt::Error(QStringLiteral("Место вставки выходит за край листа"), 1004);
    const bool sameBook = src.Parent() == dst.Parent();
    // a snapshot first: the blocks may overlap
    std::vector<std::pair<quint64, Cell>> snap;
    const auto& cells = src.cells();
    for (auto it = cells.lower_bound(Worksheet::key(from.r1, from.c1)); it != cells.end(); ++it) {
        const int r = Worksheet::keyRow(it->first), c = Worksheet::keyCol(it->first);
        if (r > from.r2) break;
        if (c < from.c1 || c > from.c2) continue;
        snap.emplace_back(Worksheet::key(r + dr, c + dc), it->second);
    }
    std::vector<Area> merges;
    for (const Area& m : src.merges())
        if (from.contains(m)) merges.push_back({m.r1 + dr, m.c1 + dc, m.r2 + dr, m.c2 + dc});
    std::map<int, LineInfo> lines;
    if (from.entireRows())
        for (const auto& [r, li] : src.rowInfo())
            if (r >= from.r1 && r <= from.r2) lines[r + dr] = li;
    if (from.entireCols())
        for (const auto& [c, li] : src.columnInfo())
            if (c >= from.c1 && c <= from.c2) lines[c + dc] = li;
    // the destination block is replaced
    auto& dcells = const_cast<std::map<quint64, Cell>&>(dst.cells());
    std::erase_if(dcells, [&](const auto& kv) {
        return to.contains(Worksheet::keyRow(kv.first), Worksheet::keyCol(kv.first));
    });
    std::erase_if(dst.mergesRef(), [&](const Area& m) { return m.intersects(to); });
    for (auto& [k, cell] : snap) {
        if (!sameBook) {
            cell.style = dst.Parent()->styles().intern(src.Parent()->styles().at(cell.style));
        }
        dcells[k] = std::move(cell);
    }
    for (const Area& m : merges)
        dst.mergesRef().push_back(m);
    if (from.entireRows())
        for (const auto& [r, li] : lines) {
            LineInfo l = li;
            if (!sameBook && l.style >= 0)
                l.style = dst.Parent()->styles().intern(src.Parent()->styles().at(l.style));
            dst.rowInfo()[r] = l;
        }
    if (from.entireCols())
        for (const auto& [c, li] : lines) {
            LineInfo l = li;
            if (!sameBook && l.style >= 0)
                l.style = dst.Parent()->styles().intern(src.Parent()->styles().at(l.style));
            dst.columnInfo()[c] = l;
        }
    dst.touch();
}

namespace {

Range findIn(const std::shared_ptr<Worksheet>& ws, const Area& area, const QString& what,
             const Range& after, const FindOptions& o)
{
    if (what.isEmpty()) return {};
    const Qt::CaseSensitivity cs = o.matchCase ? Qt::CaseSensitive : Qt::CaseInsensitive;
    std::vector<std::pair<int, int>> hits;
    for (const auto& [k, cell] : ws->cells()) {
        const int r = Worksheet::keyRow(k), c = Worksheet::keyCol(k);
        if (!area.contains(r, c) || !cell.hasContent()) continue;
        QString t;
        if (o.lookIn == xl::Values)
            t = ws->textAt(r, c);
        else
            t = Range(ws, Area{r, c, r, c}).Formula();
        const bool match = o.lookAt == xl::Whole ? t.compare(what, cs) == 0 : t.contains(what, cs);
        if (match) hits.emplace_back(r, c);
    }
    if (hits.empty()) return {};
    auto less = [&](const std::pair<int, int>& a, const std::pair<int, int>& b) {
        if (o.searchOrder == xl::ByColumns)
            return a.second != b.second ? a.second < b.second : a.first < b.first;
        return a.first != b.first ? a.first < b.first : a.second < b.second;
    };
    std::sort(hits.begin(), hits.end(), less);
    const std::pair<int, int> start = after.isNothing()
                                          ? std::make_pair(area.r1, area.c1)
                                          : std::make_pair(after.Row(), after.Column());
    std::pair<int, int> found;
    if (o.searchDirection == xl::Previous) {
        auto it = std::lower_bound(hits.begin(), hits.end(), start, less);
        found = it == hits.begin() ? hits.back() : *(it - 1);
    } else {
        auto it = std::upper_bound(hits.begin(), hits.end(), start, less);
        found = it == hits.end() ? hits.front() : *it;
    }
    return Range(ws, Area{found.first, found.second, found.first, found.second});
}

} // namespace

Range Range::Find(const QString& what, const Range& after, int lookIn, int lookAt, int searchOrder,
                  int searchDirection, int matchCase) const
{
    WB_NEED_SHEET();
    Application* app = m_sheet->Parent()->application();
    FindOptions local;
    FindOptions& o = app ? app->findOptions() : local;
    if (lookIn) o.lookIn = lookIn;
    if (lookAt) o.lookAt = lookAt;
    if (searchOrder) o.searchOrder = searchOrder;
    if (matchCase >= 0) o.matchCase = matchCase != 0;
    FindOptions now = o;
    now.searchDirection = searchDirection ? searchDirection : xl::Next;
    if (app) {
        app->lastFind() = {m_sheet, m_area, what, true};
    }
    return findIn(m_sheet, m_area, what, after, now);
}

Range Range::FindNext(const Range& after) const
{
    WB_NEED_SHEET();
    Application* app = m_sheet->Parent()->application();
    if (!app || !app->lastFind().valid) return {};
    FindOptions o = app->findOptions();
    o.searchDirection = xl::Next;
    return findIn(m_sheet, m_area, app->lastFind().what, after, o);
}

// ---------------------------------------------------------------------------------------------
// Fonts, characters, borders

Font FontRef::font() const
{
    return m_r.firstStyle().font;
}

void FontRef::set(const std::function<void(wb::Font&)>& change)
{
    m_r.changeStyle([&](Style& s) { change(s.font); });
    // characters formatted on their own follow the cell's font change too
    Worksheet& ws = *m_r.Parent();
    auto& cells = const_cast<std::map<quint64, Cell>&>(ws.cells());
    for (auto& [k, cell] : cells)
        if (!cell.runs.empty() && m_r.area().contains(Worksheet::keyRow(k), Worksheet::keyCol(k)))
            for (TextRun& run : cell.runs)
                change(run.font);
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

void BorderRef::apply(const std::function<void(Border&)>& change)
{
    if (m_r.isNothing()) throw rt::Error(QStringLiteral("Диапазон не задан"), 91);
    Worksheet& ws = *m_r.Parent();
    StylePool& pool = ws.Parent()->styles();
    const Area a = clipped(ws, m_r.area());
    if (a.r1 > a.r2 || a.c1 > a.c2) return;
    ws.touch();
    // Sets one edge of one cell: the cell holds the line, the neighbour's opposite edge is
    // cleared so that the two never disagree.
    auto edge = [&](int r, int c, int slot) {
        Border b = effectiveBorder(ws, r, c, slot);
        change(b);
        Cell& cell = ws.cellRef(r, c);
        Style s = pool.at(cell.style);
        s.borders[static_cast<size_t>(slot)] = b;
        cell.style = pool.intern(s);
        const int opp = oppositeSlot(slot);
        if (opp < 0) return;
        int dr, dc;
        neighbourOf(slot, dr, dc);
        const Cell* n = ws.cellAt(r + dr, c + dc);
        if (n && pool.at(n->style).borders[static_cast<size_t>(opp)].visible()) {
            Cell& nc = ws.cellRef(r + dr, c + dc);
            Style ns = pool.at(nc.style);
            ns.borders[static_cast<size_t>(opp)] = Border();
            nc.style = pool.intern(ns);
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
    switch (m_index) {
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
        forEachCellOf(a, [&](int r, int c) { edge(r, c, BorderDiagDown); });
        break;
    case xl::DiagonalUp:
        forEachCellOf(a, [&](int r, int c) { edge(r, c, BorderDiagUp); });
        break;
    default:
        // the outline and every inside line
        rowEdge(a.r1, BorderTop);
        colEdge(a.c1, BorderLeft);
        for (int r = a.r1; r <= a.r2; ++r)
            rowEdge(r, BorderBottom);
        for (int c = a.c1; c <= a.c2; ++c)
            colEdge(c, BorderRight);
        break;
    }
}

void BorderRef::setLineStyle(int v)
{
    apply([&](Border& b) {
        b.lineStyle = v;
        if (v == xl::None) {
            b.weight = xl::Thin;
            b.colorIndex = xl::Automatic;
        }
    });
}

void BorderRef::setWeight(int v)
{
    apply([&](Border& b) {
        b.weight = v;
        if (!b.visible()) b.lineStyle = xl::Continuous;
    });
}

void BorderRef::setColorIndex(int v)
{
    apply([&](Border& b) {
        b.colorIndex = v;
        if (!b.visible()) b.lineStyle = xl::Continuous;
    });
}

} // namespace wb
