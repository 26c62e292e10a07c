// The Range of one worksheet as the automation interface hands it out: cells, values, formats,
// sizes, copy, clear, delete and insert.

#include "platform/workbook/Range.h"

#include "platform/runtime/Error.h"
#include "platform/workbook/Application.h"
#include "platform/workbook/CellBlocks.h"
#include "platform/workbook/RangeFormat.h"
#include "platform/workbook/Worksheet.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <optional>
#include <utility>

namespace wb {

// ---------------------------------------------------------------------------------------------
// Range

namespace {
// Error 91 is raised for a range that names no sheet. Marking it noreturn tells the compiler that
// code after the test in the macro below runs only with a sheet at hand.
[[noreturn]] void nothingRange()
{
    throw rt::Error(QStringLiteral("Диапазон не задан"), 91);
}
} // namespace

// Goes first in a method, before m_sheet is dereferenced. It expands to a bare if without a final
// semicolon, so the call supplies one, and an else written right after it would attach to this if.
#define WB_NEED_SHEET()                                                                            \
    if (!m_sheet) nothingRange()

// Row and column count from 1 at the block's top-left corner and are not held to the block: from
// C5, Cells(2, 3) is row 5+2-1 = 6 and column 3+3-1 = 5, that is E6, even if the block is C5
// alone.
Range Range::Cells(int row, int col) const
{
    WB_NEED_SHEET();
    return m_sheet->Cells(m_area.r1 + row - 1, m_area.c1 + col - 1);
}

// All four edges move alike, so the size is kept and it is enough to test the near edges against 1
// and the far ones against the sheet's limits. A block of whole rows can move up or down but not
// sideways, since its last column is already MaxCols.
Range Range::Offset(int rows, int cols) const
{
    WB_NEED_SHEET();
    Area a{m_area.r1 + rows, m_area.c1 + cols, m_area.r2 + rows, m_area.c2 + cols};
    if (a.r1 < 1 || a.c1 < 1 || a.r2 > MaxRows || a.c2 > MaxCols)
        throw rt::Error(QStringLiteral("Смещение выводит диапазон за край листа"), 1004);
    return Range(m_sheet, a);
}

// The top-left corner stays and the far edges are counted from it, the corner included: B2 resized
// to 3 rows and 2 columns ends in row 2+3-1 = 4 and column 2+2-1 = 3, giving B2:C4.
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

// The merge is looked up for the top-left cell alone. It is returned only when it covers the whole
// block; a block that reaches beyond it comes back unchanged.
Range Range::MergeArea() const
{
    WB_NEED_SHEET();
    const Area m = m_sheet->mergeAreaOf(m_area.r1, m_area.c1);
    if (m.contains(m_area)) return Range(m_sheet, m);
    return *this;
}

// Answers for the top-left cell only; a merge elsewhere in the block does not count.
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

} // namespace

// Clearing must not create cells: an empty value leaves a missing cell missing and removes a cell
// of format 0, which would have nothing left to hold. A cell with another format is kept, emptied,
// as the holder of that format.
void putCellValue(Worksheet& ws, int r, int c, const Value& v)
{
    if (v.isEmpty()) {
        const Cell* cell = ws.cellAt(r, c);
        if (!cell) return;
        if (cell->style == 0) {
            ws.removeCell(r, c);
            return;
        }
    }
    // The cell is made here if it was missing. Its formula and text runs go along with the old
    // value, as they described the content being replaced.
    Cell& cell = ws.cellRef(r, c);
    cell.value = v;
    cell.formula.clear();
    cell.runs.clear();
    // a text of several lines is shown in its lines: the application wraps the cell it goes into
    if (v.type == Value::Text && v.text.contains(u'\n')) {
        // Formats are held by number in the workbook's pool, and other cells may carry the same
        // number. So the format is copied, changed and interned as one of the pool's, and only
        // this cell is given the new number.
        StylePool& pool = ws.Parent()->styles();
        if (!pool.at(cell.style).alignment.wrapText) {
            Style wrapped = pool.at(cell.style);
            wrapped.alignment.wrapText = true;
            cell.style = pool.intern(wrapped);
        }
    }
}

namespace {

// Puts a formula into a cell. An A1 formula is read against the block's top-left cell (ar, ac),
// so that a block receives it the way a fill would: relative references move with each cell.
void putFormula(Worksheet& ws, int r, int c, const QString& formula, Notation n, int ar, int ac)
{
    // Text without a leading "=" is not a formula: it is stored as a constant, a number when it
    // reads as one.
    if (!formula.startsWith(u'=')) {
        putCellValue(ws, r, c, constantFromText(formula));
        return;
    }
    // The text is converted before cellRef, so a formula that cannot be read throws with the cell
    // untouched. For A1 text the anchor is the block's corner: "=A1" put into B1:B2 is read at B1
    // as "one column to the left", so B2 gets the same R1C1 text and refers to A2.
    const QString r1c1 = n == Notation::A1 ? a1ToR1C1(formula, ar, ac)
                                           : emit(tokenize(formula, n, r, c), Notation::R1C1, r, c);
    // The value is emptied because the old one does not belong to the new formula; no result is
    // computed here.
    Cell& cell = ws.cellRef(r, c);
    cell.formula = r1c1;
    cell.value = {};
    cell.runs.clear();
}

// Moves the cells behind the block by its own size, back (direction -1, deleting it) or on
// (+1, inserting room for it): whole rows up or down, whole columns left or right, another
// block sideways when `shift` is the sideways shift or, with no shift given (0), when it is
// taller than wide, and up or down otherwise.
void shiftBy(Worksheet& ws, const Area& a, int direction, int shift, int sideways)
{
    // Whole rows are tested first, so a block covering the entire sheet moves by rows. With shift
    // 0, deleting B2:C5 (4 rows, 2 columns) moves cells left by 2 columns in rows 2 to 5 only,
    // while a square block moves its columns up. The last two arguments confine the move to the
    // block's band.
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
    // A style of -1 marks a line without a format of its own. Only the style is reset, so widths
    // and heights stay, and walking the rows that already have an entry avoids making new ones for
    // the rest.
    if (a.entireCols())
        ws.columnInfo().changeExisting(a.c1, std::min(a.c2, MaxCols),
                                       [](LineInfo& li) { li.style = -1; });
    if (a.entireRows())
        for (auto& [r, li] : ws.rowInfo())
            if (r >= a.r1 && r <= a.r2) li.style = -1;
}

} // namespace

void Range::setValue(const QVariant& v)
{
    WB_NEED_SHEET();
    Worksheet& ws = *m_sheet;
    // The word class is needed because inside Range the plain name Value finds the method
    // Range::Value, which hides the type; the qualified wb::Value serves elsewhere for the same
    // reason.
    const class Value val = wb::Value::fromVariant(v);
    const bool isFormulaText = val.type == wb::Value::Text && val.text.startsWith(u'=');
    // Emptying whole rows or columns goes through ClearContents, which visits the stored cells
    // instead of filling every position. That path also removes the block's hyperlinks, which the
    // cell-by-cell path below does not.
    if (val.isEmpty() && (m_area.entireRows() || m_area.entireCols())) {
        ClearContents();
        return;
    }
    const Area a = clipped(ws, m_area);
    fillCellsOf(ws, a, [&](int r, int c) {
        // The choice is made cell by cell: in a cell formatted as text ("@") a leading "=" is kept
        // as plain text, in the others it starts a formula. One call can thus leave both kinds in
        // a block of mixed formats.
        if (isFormulaText &&
            ws.Parent()->styles().at(ws.styleAt(r, c)).numberFormat != QStringLiteral("@"))
            putFormula(ws, r, c, val.text, Notation::A1, a.r1, a.c1);
        else
            putCellValue(ws, r, c, val);
    });
}

// Unlike setValue, this never makes a formula: text beginning with "=" is stored as text whatever
// the cell's number format.
void Range::setConstant(const QVariant& v)
{
    WB_NEED_SHEET();
    const class Value val = wb::Value::fromVariant(v);
    const Area a = clipped(*m_sheet, m_area);
    fillCellsOf(*m_sheet, a, [&](int r, int c) { putCellValue(*m_sheet, r, c, val); });
}

// Writes along the first row from the top-left cell. As Cells is not held to the block, a list
// longer than the block is wide runs on past its right edge. Each item follows the rules of
// setValue, formulas included.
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
    ws.cells().forEachIn(m_area.r1, m_area.c1, m_area.r2, m_area.c2,
                         [&](int r, int c, const Cell&) {
                             const QString t = ws.textAt(r, c);
                             if (t.isEmpty()) return;
                             if (shown == 0)
                                 first = t;
                             else if (t != first)
                                 same = false;
                             ++shown;
                         });
    if (shown == 0) return {};
    if (same && shown == CountLarge()) return first;
    return first;
}

// Formulas are held as R1C1 text and are translated to A1 for the top-left cell. Constants come
// back in a form independent of locale: a number with a decimal point and at most 15 significant
// digits, so 0.30000000000000004 reads "0.3", and truth values as TRUE or FALSE.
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
    fillCellsOf(*m_sheet, a, [&](int r, int c) {
        putFormula(*m_sheet, r, c, formula, Notation::A1, a.r1, a.c1);
    });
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
    // check the text once, so that a bad formula changes nothing (a single cell's formula is
    // read before the cell is touched: that reading is the check)
    if (formula.startsWith(u'=') && !m_area.isCell())
        tokenize(formula, Notation::R1C1, m_area.r1, m_area.c1);
    const Area a = clipped(*m_sheet, m_area);
    // R1C1 text already states its references relative to the cell it stands in, so each cell is
    // its own anchor and no common corner is needed as for A1.
    fillCellsOf(*m_sheet, a,
                [&](int r, int c) { putFormula(*m_sheet, r, c, formula, Notation::R1C1, r, c); });
}

bool Range::HasFormula() const
{
    WB_NEED_SHEET();
    const Cell* cell = m_sheet->cellAt(m_area.r1, m_area.c1);
    return cell && !cell->formula.isEmpty();
}

// The top-left cell speaks for the whole block. The getters built on this therefore report one
// cell's format even where the block is mixed.
Style Range::firstStyle() const
{
    WB_NEED_SHEET();
    return m_sheet->Parent()->styles().at(m_sheet->styleAt(m_area.r1, m_area.c1));
}

// The path of the format setters: each format number met is turned into the number of its changed
// copy, first in column and row lines for whole lines, then in the cells. It is const because the
// sheet changes, not the range. The change must depend only on the style it is given, as its
// result is reused for every cell of the same format.
void Range::changeStyle(const std::function<void(Style&)>& change,
                        const std::function<void(Cell&)>& alsoEach) const
{
    WB_NEED_SHEET();
    Worksheet& ws = *m_sheet;
    StylePool& pool = ws.Parent()->styles();
    QHash<int, int> memo;
    // (neighbouring cells mostly share their format: the last one converted is tried first,
    // before any call)
    int lastId = std::numeric_limits<int>::min(), lastNew = 0;
    // A line without a format (-1) is converted as if it had format 0. The number is remembered as
    // given, not as replaced, so a following -1 takes the short path too. The starting lastId is
    // the smallest int, which keeps the first call from matching by accident.
    auto convOther = [&](int given) {
        const int id = given < 0 ? 0 : given;
        auto it = memo.constFind(id);
        if (it == memo.constEnd()) {
            Style s = pool.at(id);
            change(s);
            it = memo.insert(id, pool.intern(s));
        }
        lastId = given;
        lastNew = it.value();
        return lastNew;
    };
    auto conv = [&](int id) { return id == lastId ? lastNew : convOther(id); };
    ws.touch();
    const bool rows = m_area.entireRows(), cols = m_area.entireCols();
    if (rows || cols) {
        if (cols) // a run of columns of one format is converted once
            ws.columnInfo().change(m_area.c1, m_area.c2,
                                   [&](LineInfo& li) { li.style = conv(li.style); });
        if (rows && !cols) {
            // a row without a format of its own shows its columns' formats: it starts from the
            // format most columns carry (that of the last column), and the columns formatted
            // otherwise keep theirs in cells of the row
            // (the columns are walked only once a row without a format of its own is met, and
            // what the walk finds is kept by the sheet until its columns change)
            const Worksheet::ColumnsOtherwise* otherwise = nullptr;
            const LineInfo* last = std::as_const(ws).columnInfo().find(MaxCols);
            const int base = last ? last->style : -1;
            for (int r = m_area.r1; r <= m_area.r2; ++r) {
                LineInfo& li = ws.rowInfo()[r];
                if (li.style < 0) {
                    if (!otherwise) otherwise = &std::as_const(ws).columnsFormattedOtherwise();
                    // The cells made here get the column's format as it was, not converted. The
                    // walk over the cells at the end of this branch converts them with the rest;
                    // converting here as well would apply the change twice.
                    for (const auto& [c, style] : otherwise->columns)
                        if (!ws.cellAt(r, c)) ws.cellRef(r, c).style = style;
                    li.style = base;
                }
                li.style = conv(li.style);
            }
        }
        // For the whole sheet the columns were converted above, so only rows with a format of
        // their own are left. Rows at -1 stay so and go on showing their columns.
        if (rows && cols)
            for (auto& [r, li] : ws.rowInfo())
                if (li.style >= 0) li.style = conv(li.style);
        if (cols && !rows) {
            // rows with a format of their own meet the columns in cells
            std::vector<int> styledRows;
            for (const auto& [r, li] : ws.rowInfo())
                if (li.style >= 0) styledRows.push_back(r);
            // A cell made at such a crossing starts from the row's unchanged format and is
            // converted by the walk below. The row's own line is left alone, because the rest of
            // the row lies outside the block.
            for (int r : styledRows)
                for (int c = m_area.c1; c <= m_area.c2; ++c)
                    if (!ws.cellAt(r, c)) {
                        Cell& cell = ws.cellRef(r, c);
                        cell.style = ws.rowInfo()[r].style;
                    }
        }
        // the cells themselves (of whole rows: those between the rows' first and last keys)
        ws.cellsRef().forEachIn(m_area.r1, m_area.c1, m_area.r2, m_area.c2,
                                [&](int, int, Cell& cell) {
                                    cell.style = conv(cell.style);
                                    // The extra step is for cells whose text has runs with
                                    // formatting of their own, which a change of the cell's format
                                    // alone would not reach.
                                    if (alsoEach && !cell.runs.empty()) alsoEach(cell);
                                });
        return;
    }
    // every cell of a row of the block is made first, in one pass, then converted while the
    // row is at hand: in the order the cells are met, as the formats made join the pool in
    // that order (making the cells of a row reads no format of another row's cells)
    if (m_area.r1 > m_area.r2 || m_area.c1 > m_area.c2) return;
    // An ordinary block has no line to carry the format, so each of its positions needs a stored
    // cell, blank ones included. A large block therefore makes as many cells as it covers.
    for (int r = m_area.r1; r <= m_area.r2; ++r) {
        ws.makeCells(r, m_area.c1, m_area.c2);
        ws.cellsRef().forEachIn(r, m_area.c1, r, m_area.c2, [&](int, int, Cell& cell) {
            cell.style = conv(cell.style);
            if (alsoEach && !cell.runs.empty()) alsoEach(cell);
        });
    }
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
    m_sheet->columnInfo().change(m_area.c1, m_area.c2, [&](LineInfo& li) { li.size = w; });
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
        // A size of -1 means no height of its own. Heights set earlier must go, or those rows
        // would not follow the new default; setting the default also avoids an entry for each row
        // of the sheet.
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

// The named directions are turned into degrees before the range test, so only plain angles from
// -90 to 90 pass it: 45 is kept, 91 is refused. The message quotes the value as the caller gave
// it.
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
int Range::IndentLevel() const
{
    return firstStyle().alignment.indent;
}
void Range::setIndentLevel(int levels)
{
    if (levels < 0 || levels > 250)
        throw rt::Error(QStringLiteral("Недопустимый отступ: %1").arg(levels), 1004);
    changeStyle([&](Style& s) { s.alignment.indent = levels; });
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

// Characters belong to one cell's text, so a larger block is narrowed to its top-left cell.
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
    // only the top-left value survives
    std::vector<std::pair<int, int>> clear;
    // The walk only notes which cells to empty, as it hands them out as const; the loop after it
    // changes them.
    ws.cells().forEachIn(m_area.r1, m_area.c1, m_area.r2, m_area.c2,
                         [&](int r, int c, const Cell& cell) {
                             if ((r != m_area.r1 || c != m_area.c1) && cell.hasContent())
                                 clear.emplace_back(r, c);
                         });
    // Only the content goes. The covered cells stay in the store with their formats.
    for (auto [r, c] : clear) {
        Cell& cell = ws.cellRef(r, c);
        cell.value = {};
        cell.formula.clear();
        cell.runs.clear();
    }
    ws.addMerge(m_area);
}

// A merge is removed whole as soon as it touches the block, whereas Clear and ClearFormats remove
// only merges lying entirely inside it.
void Range::UnMerge()
{
    WB_NEED_SHEET();
    m_sheet->eraseMergesIf([&](const Area& m) { return m.intersects(m_area); });
}

// Removes the cells themselves, content and format together, with the hyperlinks standing in the
// block. Whole rows and columns also lose their line formats but keep their heights and widths.
void Range::Clear()
{
    WB_NEED_SHEET();
    Worksheet& ws = *m_sheet;
    ws.cellsRef().eraseIf(m_area.r1, m_area.c1, m_area.r2, m_area.c2,
                          [](int, int, Cell&) { return true; });
    ws.eraseMergesIf([&](const Area& m) { return m_area.contains(m); });
    std::erase_if(ws.hyperlinks(),
                  [&](const Hyperlink& h) { return m_area.contains(h.row, h.col); });
    clearLineFormats(ws, m_area);
    ws.touch();
}

void Range::ClearContents()
{
    WB_NEED_SHEET();
    Worksheet& ws = *m_sheet;
    // Returning true erases the cell. One with format 0 has nothing to keep once its content is
    // gone; a formatted one stays, emptied. Merges and line formats are not touched.
    ws.cellsRef().eraseIf(m_area.r1, m_area.c1, m_area.r2, m_area.c2, [](int, int, Cell& cell) {
        if (cell.style == 0) return true;
        cell.value = {};
        cell.formula.clear();
        cell.runs.clear();
        return false;
    });
    std::erase_if(ws.hyperlinks(),
                  [&](const Hyperlink& h) { return m_area.contains(h.row, h.col); });
    ws.touch();
}

void Range::ClearFormats()
{
    WB_NEED_SHEET();
    Worksheet& ws = *m_sheet;
    // A cell without content existed only for its format, so it is erased once the format is
    // reset. Cells with content stay at format 0, and the text runs go because they are formatting
    // too.
    ws.cellsRef().eraseIf(m_area.r1, m_area.c1, m_area.r2, m_area.c2, [](int, int, Cell& cell) {
        cell.style = 0;
        cell.runs.clear();
        return !cell.hasContent();
    });
    ws.eraseMergesIf([&](const Area& m) { return m_area.contains(m); });
    clearLineFormats(ws, m_area);
    ws.touch();
}

// The range's own address is not changed here, so afterwards it names the cells that moved into
// the deleted place.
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
    // For whole rows, fitting means giving up the fixed height (-1), and only rows that have an
    // entry need that. A block covering the entire sheet goes on to the column widths below
    // instead.
    if (m_area.entireRows() && !m_area.entireCols()) {
        for (int r = m_area.r1; r <= m_area.r2; ++r)
            if (auto it = ws.rowInfo().find(r); it != ws.rowInfo().end()) it->second.size = -1;
        ws.touch();
        return;
    }
    std::map<int, double> widest;
    const StylePool& pool = ws.Parent()->styles();
    ws.cells().forEachIn(
        m_area.r1, m_area.c1, m_area.r2, m_area.c2, [&](int r, int c, const Cell& cell) {
            // The text of a merged cell may spread over several columns, so it must not widen the
            // one it starts in.
            if (!ws.mergeAreaOf(r, c).isCell()) return;
            const QString t = ws.textAt(r, c);
            if (t.isEmpty()) return;
            const wb::Font& f = pool.at(cell.style).font;
            qsizetype longest = 0;
            for (const QString& line : t.split(u'\n'))
                longest = std::max(longest, line.size());
            // The width is estimated from the longest line's character count, not measured with a
            // font. Twelve characters in bold at size 10 give 12 * 10 / 10 * 1.1 + 0.75 = 13.95;
            // twenty plain ones at size 8 give 20 * 8 / 10 + 0.75 = 16.75.
            const double w =
                static_cast<double>(longest) * f.size / 10.0 * (f.bold ? 1.1 : 1.0) + 0.75;
            double& cur = widest[c];
            cur = std::max(cur, w);
        });
    for (const auto& [c, w] : widest) {
        // Rounded to hundredths and capped at 255, the most setColumnWidth accepts. Columns where
        // no text was found are not in the map and keep their width.
        const double size = std::min(255.0, std::round(w * 100) / 100);
        ws.columnInfo().change(c, c, [&](LineInfo& li) { li.size = size; });
    }
    ws.touch();
}

void Range::Select() const
{
    WB_NEED_SHEET();
    m_sheet->Activate();
    m_sheet->view().selection = m_area.address(false);
    m_sheet->view().activeCell = cellAddress(m_area.r1, m_area.c1);
}

void Range::Activate() const
{
    WB_NEED_SHEET();
    m_sheet->Activate();
    SheetView& v = m_sheet->view();
    const std::optional<Area> selected = tryParseAddress(v.selection);
    // A selection that already holds the range is kept and only the active cell moves within it.
    // One that does not contain the range, or cannot be parsed, is replaced by it.
    if (!selected || !selected->contains(m_area)) v.selection = m_area.address(false);
    v.activeCell = cellAddress(m_area.r1, m_area.c1);
}

void Range::Show() const
{
    WB_NEED_SHEET();
    SheetView& v = m_sheet->view();
    v.scrollRow = m_area.r1;
    // Whole rows begin at column 1, so following them sideways would throw away the horizontal
    // position; only the row is scrolled then.
    if (!m_area.entireRows()) v.scrollColumn = m_area.c1;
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
    // The walk is bounded: at most 1001 columns are summed, so a wider block gets the width of its
    // first 1001. Height does the same with 100001 rows.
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
    SortOptions o;
    o.order = order;
    Sort(key, o);
}

void Range::Sort(const Range& key, const SortOptions& options)
{
    WB_NEED_SHEET();
    Worksheet& ws = *m_sheet;
    const int order = options.order;
    if (options.orientation != xl::TopToBottom || options.orderCustom != 1 ||
        (options.header != xl::Yes && options.header != xl::No))
        throw rt::Error(QStringLiteral("Параметры сортировки не поддерживаются"), 1004);
    const Qt::CaseSensitivity cs = options.matchCase ? Qt::CaseSensitive : Qt::CaseInsensitive;
    Area a = clipped(ws, m_area);
    // The header row leaves the block before the later checks, so a merge lying only in it does
    // not prevent sorting. With fewer than two data rows the method returns before the key is even
    // looked at.
    if (options.header == xl::Yes) ++a.r1;
    if (a.r1 >= a.r2) return;
    // Only the column of the key is used; its row has no influence. Without a key the block's
    // first column serves.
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
    // Every check that throws for a bad request is behind this point. From here the cells are
    // moved out of the store and are back only after the last loop, so a new check belongs above.
    std::vector<RowData> rows;
    CellStore& cells = ws.cellsRef();
    for (int r = a.r1; r <= a.r2; ++r) {
        // The key value is read before the row's cells are moved away, since it comes from one of
        // them. Cells outside the block's columns stay put. A formula travels as its R1C1 text, so
        // its relative references count from the row it lands in.
        RowData d{r, ws.valueAt(r, keyCol), {}};
        cells.eraseIf(r, a.c1, r, a.c2, [&](int, int c, Cell& cell) {
            d.cells.emplace_back(c, std::move(cell));
            return true;
        });
        rows.push_back(std::move(d));
    }
    // The order of kinds when ascending: numbers, texts, truth values, errors, then empty keys.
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
    // A stable sort keeps rows with equal keys in their former order. Descending uses a strict
    // "greater" instead of reversing the result, so this holds in both orders.
    std::stable_sort(rows.begin(), rows.end(), [&](const RowData& x, const RowData& y) {
        const int rx = rank(x.key), ry = rank(y.key);
        if (rx == 4 || ry == 4) return rx < ry; // empty keys stay last in either order
        // Descending turns the kinds round as well: errors, truth values, texts, numbers, with
        // empty keys still last through the test above.
        if (rx != ry) return order == xl::Descending ? rx > ry : rx < ry;
        int c = 0;
        if (x.key.type == wb::Value::Text) {
            // letter case decides only between texts that are otherwise equal, lower case first
            c = x.key.text.compare(y.key.text, Qt::CaseInsensitive);
            // A case-sensitive comparison goes by character codes, where "A" (65) comes before "a"
            // (97). The minus sign reverses that, so "a" is placed before "A" when ascending.
            if (c == 0 && cs == Qt::CaseSensitive) c = -x.key.text.compare(y.key.text, cs);
        } else
            c = x.key.number < y.key.number ? -1 : (x.key.number > y.key.number ? 1 : 0);
        return order == xl::Descending ? c > 0 : c < 0;
    });
    for (size_t i = 0; i < rows.size(); ++i)
        for (auto& [c, cell] : rows[i].cells)
            cells.put(a.r1 + static_cast<int>(i), c, std::move(cell));
    // The recorded area is the one without the header row, and the key is that area's part of the
    // key column.
    ws.sortState() =
        SortState{a, Area{a.r1, keyCol, a.r2, keyCol}, order == xl::Descending, options.matchCase};
    ws.touch();
}

// Only the destination's top-left cell matters, not its size. Formulas are copied as their R1C1
// text, so relative references move with each cell. Everything needed is read from the source
// first, and only then is the destination changed.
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
    src.cells().forEachIn(from.r1, from.c1, from.r2, from.c2, [&](int r, int c, const Cell& cell) {
        snap.emplace_back(Worksheet::key(r + dr, c + dc), cell);
    });
    std::vector<Area> merges = src.mergesWithin(from);
    for (Area& m : merges)
        m = {m.r1 + dr, m.c1 + dc, m.r2 + dr, m.c2 + dc};
    // Line settings are gathered before anything is written, as source and destination may be the
    // same sheet with overlapping lines.
    std::map<int, LineInfo> lines;
    if (from.entireRows())
        for (const auto& [r, li] : src.rowInfo())
            if (r >= from.r1 && r <= from.r2) lines[r + dr] = li;
    std::vector<ColumnLines::Run> columns; // where they go
    if (from.entireCols())
        for (ColumnLines::Run run : src.columnInfo().runs()) {
            // The run is cut to the copied columns and then moved. A run over columns 2 to 6,
            // copied from C:D to column 10 (dc = 7), is cut to 3 to 4 and lands on 10 to 11.
            run.first = std::max(run.first, from.c1);
            run.last = std::min(run.last, from.c2);
            if (run.first > run.last) continue;
            run.first += dc;
            run.last += dc;
            columns.push_back(run);
        }
    // the destination block is replaced
    CellStore& dcells = dst.cellsRef();
    dcells.eraseIf(to.r1, to.c1, to.r2, to.c2, [](int, int, Cell&) { return true; });
    dst.eraseMergesMeeting(to);
    for (auto& [k, cell] : snap) {
        if (!sameBook) {
            // A format number has meaning only in its own workbook's pool. For another workbook
            // the format itself is looked up in the source and interned in the destination, which
            // gives the number valid there.
            cell.style = dst.Parent()->styles().intern(src.Parent()->styles().at(cell.style));
        }
        dcells.put(Worksheet::keyRow(k), Worksheet::keyCol(k), std::move(cell));
    }
    for (const Area& m : merges)
        dst.appendMerge(m);
    if (from.entireRows())
        for (const auto& [r, li] : lines) {
            LineInfo l = li;
            if (!sameBook && l.style >= 0)
                l.style = dst.Parent()->styles().intern(src.Parent()->styles().at(l.style));
            dst.rowInfo()[r] = l;
        }
    for (const ColumnLines::Run& run : columns) {
        LineInfo l = run.line;
        if (!sameBook && l.style >= 0)
            l.style = dst.Parent()->styles().intern(src.Parent()->styles().at(l.style));
        dst.columnInfo().set(run.first, run.last, l);
    }
    dst.touch();
}

namespace {

// Looks for the text past the start cell and wraps round, so the start cell itself is tried last.
// Without a start given, the area's top-left cell takes that part: a hit there is returned only
// when there is no other.
Range findIn(const std::shared_ptr<Worksheet>& ws, const Area& area, const QString& what,
             const Range& after, const FindOptions& o)
{
    if (what.isEmpty()) return {};
    const Qt::CaseSensitivity cs = o.matchCase ? Qt::CaseSensitive : Qt::CaseInsensitive;
    const auto same = [&](const QString& t) {
        return o.lookAt == xl::Whole ? t.compare(what, cs) == 0 : t.contains(what, cs);
    };
    const auto matches = [&](int r, int c, const Cell& cell) {
        if (!cell.hasContent()) return false;
        // Any lookIn but Values searches what Formula returns: the A1 text of a formula, or a
        // constant as it is written out there. Values searches the text shown.
        if (o.lookIn != xl::Values) return same(Range(ws, Area{r, c, r, c}).Formula());
        // a constant text shows as it is held, whatever its number format
        if (cell.formula.isEmpty() && cell.value.type == Value::Text) return same(cell.value.text);
        return same(ws->textAt(r, c));
    };
    const std::pair<int, int> start = after.isNothing()
                                          ? std::make_pair(area.r1, area.c1)
                                          : std::make_pair(after.Row(), after.Column());
    const auto cellOf = [&](std::pair<int, int> at) {
        return Range(ws, Area{at.first, at.second, at.first, at.second});
    };
    if (o.searchOrder != xl::ByColumns && o.searchDirection != xl::Previous) {
        // Row by row, as the cells are held: the first hit past the start, else the first of
        // all (the search wraps round). The walk begins at the start's row, so that a FindNext
        // loop over a sheet reads each cell once, not every cell before the start again.
        std::optional<std::pair<int, int>> found;
        const auto hit = [&](int r, int c, const Cell& cell) {
            if (!matches(r, c, cell)) return true;
            found = std::make_pair(r, c);
            return false;
        };
        ws->cells().forEachIn(std::max(area.r1, start.first), area.c1, area.r2, area.c2,
                              [&](int r, int c, const Cell& cell) {
                                  // A callback that returns false ends the walk. Cells up to and
                                  // including the start return true and are passed over; after
                                  // them the first match stops it.
                                  return std::make_pair(r, c) <= start || hit(r, c, cell);
                              });
        // In the second walk the first cell past the start ends the search, as the first walk has
        // already tried those. With hits in A1, B2 and C3 and the start at B2, the first walk
        // finds C3; from C3 the second finds A1.
        if (found) return cellOf(*found);
        // round to the area's first cell: what lies at or before the start
        ws->cells().forEachIn(area.r1, area.c1, std::min(area.r2, start.first), area.c2,
                              [&](int r, int c, const Cell& cell) {
                                  return std::make_pair(r, c) <= start && hit(r, c, cell);
                              });
        return found ? cellOf(*found) : Range();
    }
    // By columns or backwards the store's order does not serve, so all hits are collected, sorted
    // in the order asked for and searched with the same comparison.
    std::vector<std::pair<int, int>> hits;
    ws->cells().forEachIn(area.r1, area.c1, area.r2, area.c2, [&](int r, int c, const Cell& cell) {
        if (matches(r, c, cell)) hits.emplace_back(r, c);
    });
    if (hits.empty()) return {};
    auto less = [&](const std::pair<int, int>& a, const std::pair<int, int>& b) {
        if (o.searchOrder == xl::ByColumns)
            return a.second != b.second ? a.second < b.second : a.first < b.first;
        return a.first != b.first ? a.first < b.first : a.second < b.second;
    };
    std::sort(hits.begin(), hits.end(), less);
    std::pair<int, int> found;
    // Both directions leave out a hit at the start itself and wrap round at the ends. With hits in
    // rows 2, 5 and 9 of one column and the start at 5, Previous gives 2 and Next gives 9; from 9,
    // Next gives 2.
    if (o.searchDirection == xl::Previous) {
        auto it = std::lower_bound(hits.begin(), hits.end(), start, less);
        found = it == hits.begin() ? hits.back() : *(it - 1);
    } else {
        auto it = std::upper_bound(hits.begin(), hits.end(), start, less);
        found = it == hits.end() ? hits.front() : *it;
    }
    return cellOf(found);
}

} // namespace

Range Range::Find(const QString& what, const Range& after, int lookIn, int lookAt, int searchOrder,
                  int searchDirection, int matchCase) const
{
    WB_NEED_SHEET();
    Application* app = m_sheet->Parent()->application();
    FindOptions local;
    // A reference, so that with an application the options given here stay in force for later
    // searches. An argument of 0, or a negative matchCase, keeps the earlier setting. The
    // direction goes only into the copy made below and holds for this call alone.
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

// Repeats the last text with the options now in force, always forwards, and in this range rather
// than the one remembered by Find. Without an earlier Find it returns a range that is nothing.
Range Range::FindNext(const Range& after) const
{
    WB_NEED_SHEET();
    Application* app = m_sheet->Parent()->application();
    if (!app || !app->lastFind().valid) return {};
    FindOptions o = app->findOptions();
    o.searchDirection = xl::Next;
    return findIn(m_sheet, m_area, app->lastFind().what, after, o);
}

} // namespace wb

namespace wb {

namespace {

// Moves the references of a formula standing in (row, col) of hostSheet that lie wholly in the
// block `from` of sheet `sheet` by (dr, dc), and writes the formula for the cell (newRow,
// newCol). A formula that cannot be read stays as it is.
QString retargetFormula(const QString& r1c1, const QString& hostSheet, int row, int col, int newRow,
                        int newCol, const QString& sheet, const Area& from, int dr, int dc)
{
    Tokens tokens;
    try {
        // Reading against (row, col) turns relative references into sheet positions, which can be
        // compared with the block. With A1 moved to A3, a formula in C5 holding R[-4]C[-2] is read
        // as row 1, becomes row 3 and is written back as R[-2]C[-2].
        tokens = tokenize(r1c1, Notation::R1C1, row, col);
    } catch (const rt::Error&) {
        return r1c1;
    }
    for (FToken& t : tokens) {
        if (t.kind != FToken::Ref || t.refError) continue;
        // A reference without a sheet name means the sheet the formula stands on.
        if ((t.hasSheet ? t.sheet : hostSheet) != sheet) continue;
        bool inside = false;
        switch (t.shape) {
        case FToken::Cell:
        case FToken::Area:
            // The corners of a reference may be given in either order, so they are sorted before
            // the test. An area only partly inside the block is not moved.
            inside = from.contains(Area{std::min(t.a.row, t.b.row), std::min(t.a.col, t.b.col),
                                        std::max(t.a.row, t.b.row), std::max(t.a.col, t.b.col)});
            break;
        case FToken::Rows:
            inside = from.entireRows() && std::min(t.a.row, t.b.row) >= from.r1 &&
                     std::max(t.a.row, t.b.row) <= from.r2;
            break;
        case FToken::Cols:
            inside = from.entireCols() && std::min(t.a.col, t.b.col) >= from.c1 &&
                     std::max(t.a.col, t.b.col) <= from.c2;
            break;
        }
        if (!inside) continue;
        // A reference to whole columns has no row to move, and one to whole rows no column.
        if (t.shape != FToken::Cols) t.a.row += dr, t.b.row += dr;
        if (t.shape != FToken::Rows) t.a.col += dc, t.b.col += dc;
    }
    try {
        return emit(tokens, Notation::R1C1, newRow, newCol);
    } catch (const rt::Error&) {
        return r1c1;
    }
}

} // namespace

// Works in a fixed order: references in the workbook are rewritten while the cells still stand in
// their old places, Copy moves the block, the moved formulas are put in, and last the uncovered
// part of the source is removed.
void Range::Cut(const Range& destination) const
{
    WB_NEED_SHEET();
    if (destination.isNothing()) nothingRange();
    if (destination.Parent() != m_sheet.get())
        throw rt::Error(QStringLiteral("Вырезанный блок вставляется только на свой лист"), 1004);
    Worksheet& ws = *m_sheet;
    const Area from = m_area;
    const int dr = destination.area().r1 - from.r1, dc = destination.area().c1 - from.c1;
    const Area to{from.r1 + dr, from.c1 + dc, from.r2 + dr, from.c2 + dc};
    if (to.r2 > MaxRows || to.c2 > MaxCols)
        throw rt::Error(QStringLiteral("Место вставки выходит за край листа"), 1004);
    if (dr == 0 && dc == 0) return;
    const QString name = ws.Name();
    // the moved formulas, written for their new cells, by their new key
    std::map<quint64, QString> moved;
    for (const auto& sheet : ws.Parent()->sheets()) {
        const bool own = sheet.get() == &ws;
        const QString sheetName = sheet->Name();
        sheet->cellsRef().forEachFormula([&](int r, int c, Cell& cell) {
            // Formulas inside the block are set aside under their new position instead of being
            // changed in place, as Copy below still has to carry their cells over.
            if (own && from.contains(r, c)) {
                moved[Worksheet::key(r + dr, c + dc)] =
                    retargetFormula(cell.formula, name, r, c, r + dr, c + dc, name, from, dr, dc);
            } else if (own || cell.formula.contains(name)) {
                // This formula stays in its cell, so its old and new positions are the same; only
                // its references into the moved block change.
                cell.formula =
                    retargetFormula(cell.formula, sheetName, r, c, r, c, name, from, dr, dc);
            }
        });
        sheet->touch();
    }
    Copy(destination);
    CellStore& cells = ws.cellsRef();
    // Copy brought the formulas over with their old text, in which relative references would have
    // moved with the cell. The text prepared above replaces it, so a reference to a cell outside
    // the block still names that cell.
    for (const auto& [k, f] : moved)
        if (Cell* cell = cells.find(Worksheet::keyRow(k), Worksheet::keyCol(k))) cell->formula = f;
    // the source is left empty where the destination does not cover it
    cells.eraseIf(from.r1, from.c1, from.r2, from.c2,
                  [&](int r, int c, const Cell&) { return !to.contains(r, c); });
    // A merge inside the source that meets the destination is one Copy has just placed there,
    // since Copy first removes those it finds, so it must stay.
    ws.eraseMergesIf([&](const Area& m) { return from.contains(m) && !m.intersects(to); });
    if (from.entireRows())
        for (int r = from.r1; r <= from.r2; ++r)
            if (r < to.r1 || r > to.r2) ws.rowInfo().erase(r);
    if (from.entireCols()) {
        // The two calls cover the source columns left and right of the destination. Moving columns
        // 3 to 6 to 5 to 8 erases 3 to 4 in the first; the second would run from 9 to 6, which is
        // no column at all.
        ws.columnInfo().erase(from.c1, std::min(from.c2, to.c1 - 1));
        ws.columnInfo().erase(std::max(from.c1, to.c2 + 1), from.c2);
    }
    ws.touch();
}

Range Range::SpecialCells(int type) const
{
    WB_NEED_SHEET();
    if (type != xl::LastCell)
        throw rt::Error(QStringLiteral("Ячейки вида %1 не поддерживаются").arg(type), 1004);
    // The last cell is the bottom-right corner of the sheet's used range, whatever block the call
    // is made on: with B2:D10 in use it is D10.
    const Area used = m_sheet->UsedRange().area();
    return Range(m_sheet, Area{used.r2, used.c2, used.r2, used.c2});
}

} // namespace wb
