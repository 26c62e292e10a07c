// The page grid laid from the forms' millimetres, the forms' cells on it, and the column widths
// that print it at its millimetres.

#include "sheets/PageGrid.h"

#include "platform/runtime/Error.h"
#include "sheets/PageBlock.h"
#include "sheets/PageRows.h"

#include <algorithm>
#include <cmath>
#include <map>
#include <stdexcept>
#include <tuple>

namespace gorvix_layout {

namespace {

constexpr double kSameLineMm = 0.01;

} // namespace

double FormColumns::endMm() const
{
    double x = startMm;
    for (double w : mm)
        x += w;
    return x;
}

double printedColumnMm(double width, const wb::Font& standard)
{
    const long twips = std::lround(wb::printedColumnWidthPoints(width, standard) * 20);
    return printedHundredths(twips) / 100.0;
}

PageGrid::PageGrid(std::vector<double> lines)
{
    std::sort(lines.begin(), lines.end());
    for (double x : lines)
        if (m_lines.empty() || x - m_lines.back() >= kSameLineMm) m_lines.push_back(x);
    if (m_lines.size() < 2) throw std::invalid_argument("a page grid needs two lines");
}

PageGrid PageGrid::of(const std::vector<const FormColumns*>& forms)
{
    std::vector<double> lines;
    for (const FormColumns* f : forms) {
        double x = f->startMm;
        lines.push_back(x);
        for (double w : f->mm)
            lines.push_back(x += w);
    }
    return PageGrid(std::move(lines));
}

double PageGrid::lineMm(int column) const
{
    if (column < 1 || column > columns() + 1)
        throw std::out_of_range("no column " + std::to_string(column) + " of the page grid");
    return m_lines[size_t(column - 1)];
}

int PageGrid::lineAt(double mm) const
{
    const auto it = std::lower_bound(m_lines.begin(), m_lines.end(), mm - kSameLineMm);
    if (it == m_lines.end() || std::fabs(*it - mm) >= kSameLineMm)
        throw std::invalid_argument("no line of the page grid at " + std::to_string(mm) + " mm");
    return int(it - m_lines.begin()) + 1;
}

ColumnRun PageGrid::between(double fromMm, double toMm) const
{
    const int first = lineAt(fromMm), last = lineAt(toMm) - 1;
    if (last < first) throw std::invalid_argument("an empty run of the page grid");
    return {first, last, last > first};
}

std::vector<double> PageGrid::characterWidths(const wb::Font& standard) const
{
    // the digit of the standard font in millimetres, for the first guess of each width
    const double digitMm = wb::printedColumnWidthPoints(1, standard) / (1 + 5.0 / 7.0) * 25.4 / 72;
    std::vector<double> widths;
    double laid = 0; // millimetres the columns so far print at, from the grid's left line
    for (int c = 1; c <= columns(); ++c) {
        const double target = lineMm(c + 1) - lineMm(1);
        const double units = (target - laid) / digitMm;
        const double guess = units < 12.0 / 7.0 ? units * 7.0 / 12.0 : units - 5.0 / 7.0;
        double best = 0, bestOff = 1e9;
        for (int k = -4; k <= 4; ++k) {
            const double w = std::round(guess * 100) / 100 + k / 100.0;
            if (w < 0.01) continue;
            const double off = std::fabs(laid + printedColumnMm(w, standard) - target);
            if (off < bestOff - 1e-9) best = w, bestOff = off;
        }
        widths.push_back(best);
        laid += printedColumnMm(best, standard);
    }
    return widths;
}

void PageGrid::setWidths(wb::Worksheet& ws) const
{
    static std::map<std::tuple<QString, double, std::vector<double>>, std::vector<double>> kept;
    const wb::Font& standard = ws.Parent()->styles().at(0).font;
    // the widths of one grid for one font are worked out once a run
    std::vector<double>& widths = kept[{standard.name, standard.size, m_lines}];
    if (widths.empty()) widths = characterWidths(standard);
    for (int c = 1; c <= columns(); ++c)
        ws.Columns(c).setColumnWidth(widths[size_t(c - 1)]);
}

GridForm::GridForm(const PageGrid& grid, const FormColumns& form)
{
    double x = form.startMm;
    for (double w : form.mm) {
        m_runs.push_back(grid.between(x, x + w));
        x += w;
    }
}

GridForm GridForm::oneToOne(int columns)
{
    GridForm f;
    for (int c = 1; c <= columns; ++c)
        f.m_runs.push_back({c, c, false});
    return f;
}

ColumnRun GridForm::run(int column) const
{
    if (column < 1 || column > columns())
        throw rt::Error(QStringLiteral("Нет столбца %1 в форме страницы").arg(column), 9);
    return m_runs[size_t(column - 1)];
}

wb::Area GridForm::area(const wb::Area& cells) const
{
    if (cells.entireRows()) return cells;
    wb::Area a = cells;
    a.c1 = first(cells.c1);
    a.c2 = last(cells.c2);
    return a;
}

QString GridForm::address(QStringView cells) const
{
    return area(wb::parseAddress(cells.toString())).address(false);
}

wb::Range GridForm::range(wb::Worksheet& ws, QStringView cells) const
{
    return wb::Range(ws.shared_from_this(), area(wb::parseAddress(cells.toString())));
}

wb::Range GridForm::at(const wb::Range& block, QStringView cells) const
{
    return gorvix_page::at(block, area(wb::parseAddress(cells.toString())));
}

wb::Range GridForm::cell(wb::Worksheet& ws, int row, int column) const
{
    return wb::Range(ws.shared_from_this(), wb::Area{row, first(column), row, first(column)});
}

void GridForm::mergeWideCells(wb::Worksheet& ws, int firstRow, int lastRow, int firstColumn,
                              int lastColumn) const
{
    for (int r = firstRow; r <= lastRow; ++r)
        for (int c = firstColumn; c <= lastColumn; ++c) {
            const ColumnRun& run = m_runs[size_t(c - 1)];
            if (run.last == run.first) continue;
            const wb::Area m = ws.mergeAreaOf(r, run.first);
            if (m.c2 > m.c1 || m.r2 > m.r1) continue;
            wb::Range(ws.shared_from_this(), wb::Area{r, run.first, r, run.last}).Merge();
        }
}

} // namespace gorvix_layout
