// The grid model: rows and columns of texts, alignments, widths and heights, cell formats and
// borders, merged runs.

#include "platform/widgets/GridModel.h"

#include "platform/runtime/Error.h"

#include <QBrush>
#include <QPalette>
#include <algorithm>
#include <bit>
#include <functional>

namespace wid {

GridModel::GridModel(QObject* parent) : QAbstractTableModel(parent) {}

void GridModel::checkRow(int row) const
{
    if (row < 0 || row >= rows())
        throw rt::Error(QStringLiteral("Invalid Row value: %1").arg(row), 30009);
}

void GridModel::checkCol(int col) const
{
    if (col < 0 || col >= m_cols)
        throw rt::Error(QStringLiteral("Invalid Column value: %1").arg(col), 30010);
}

void GridModel::setRows(int count)
{
    if (count < 0) throw rt::Error(QStringLiteral("Invalid Rows value: %1").arg(count), 380);
    announceRows();
    const int old = rows();
    if (count == old) return;
    if (count < old) {
        beginRemoveRows(QModelIndex(), count, old - 1);
        m_freeCells.reserve(m_freeCells.size() + size_t(old - count));
        for (size_t r = size_t(count); r < m_rows.size(); ++r)
            giveBackCells(m_rows[r].cells);
        m_rows.resize(size_t(count));
        endRemoveRows();
    } else {
        beginInsertRows(QModelIndex(), old, count - 1);
        m_rows.reserve(size_t(count));
        for (int r = old; r < count; ++r)
            m_rows.push_back(RowData{takeCells()});
        endInsertRows();
    }
    if (m_fixedRows > count) m_fixedRows = count;
}

void GridModel::setCols(int count)
{
    if (count < 0) throw rt::Error(QStringLiteral("Invalid Cols value: %1").arg(count), 380);
    announceRows();
    const int old = m_cols;
    if (count == old) return;
    if (count < old)
        beginRemoveColumns(QModelIndex(), count, old - 1);
    else
        beginInsertColumns(QModelIndex(), old, count - 1);
    // Every row moves its cells into blocks of the new width.
    const std::vector<std::unique_ptr<Cell[]>> oldBlocks = std::move(m_blocks);
    m_blocks.clear();
    m_freeCells.clear();
    m_cols = count;
    const int kept = std::min(old, count);
    for (RowData& r : m_rows) {
        Cell* cells = takeCells();
        for (int c = 0; c < kept; ++c)
            cells[c] = std::move(r.cells[c]);
        r.cells = cells;
    }
    m_colData.resize(size_t(count));
    if (count < old)
        endRemoveColumns();
    else
        endInsertColumns();
    if (m_fixedCols > count) m_fixedCols = count;
}

void GridModel::setFixedRows(int count)
{
    if (count < 0 || count > rows())
        throw rt::Error(QStringLiteral("Invalid FixedRows value: %1").arg(count), 380);
    announceRows();
    const int old = m_fixedRows;
    m_fixedRows = count;
    if (rows() > 0 && m_cols > 0) Q_EMIT dataChanged(index(0, 0), index(rows() - 1, m_cols - 1));
    // Under mode 5 the fixed rows decide which marked rows merge.
    if (m_mergeMode == 5)
        for (int r = 0; r < std::max(old, count) && r < rows(); ++r)
            if (m_rows[size_t(r)].merge) Q_EMIT rowSpansChanged(r);
}

void GridModel::setFixedCols(int count)
{
    if (count < 0 || count > m_cols)
        throw rt::Error(QStringLiteral("Invalid FixedCols value: %1").arg(count), 380);
    announceRows();
    m_fixedCols = count;
    if (rows() > 0 && m_cols > 0) Q_EMIT dataChanged(index(0, 0), index(rows() - 1, m_cols - 1));
}

QString GridModel::text(int row, int col) const
{
    checkRow(row);
    checkCol(col);
    return cell(row, col).text;
}

void GridModel::setText(int row, int col, const QString& text)
{
    checkRow(row);
    checkCol(col);
    QString& own = cell(row, col).text;
    if (own == text) return;
    own = text;
    cellChanged(row, col, {Qt::DisplayRole});
    if (rowMerges(row)) {
        announceRows();
        Q_EMIT rowSpansChanged(row);
    }
}

void GridModel::cellChanged(int row, int col, const QList<int>& roles)
{
    if (m_batches > 0) {
        if (m_firstChanged < 0 || row < m_firstChanged) m_firstChanged = row;
        return;
    }
    const QModelIndex i = index(row, col);
    Q_EMIT dataChanged(i, i, roles);
}

void GridModel::announceRows()
{
    if (m_untoldCount == 0) return;
    // The views count the rows without the run until the insertion is begun.
    beginInsertRows(QModelIndex(), m_untoldFirst, m_untoldFirst + m_untoldCount - 1);
    m_untoldCount = 0;
    endInsertRows();
}

void GridModel::flushChanges()
{
    announceRows();
    const int first = m_firstChanged;
    m_firstChanged = -1;
    // Rows may have come and gone since: everything from the first row written may show
    // something else.
    if (first < 0 || first >= rows() || m_cols == 0) return;
    Q_EMIT dataChanged(index(first, 0), index(rows() - 1, m_cols - 1));
}

void GridModel::clearTexts()
{
    announceRows();
    for (RowData& r : m_rows)
        for (int c = 0; c < m_cols; ++c)
            r.cells[c].text.clear();
    if (rows() > 0 && m_cols > 0)
        Q_EMIT dataChanged(index(0, 0), index(rows() - 1, m_cols - 1), {Qt::DisplayRole});
    for (int r = 0; r < rows(); ++r)
        if (rowMerges(r)) Q_EMIT rowSpansChanged(r);
}

void GridModel::addRow(const QString& tabSeparated, int row)
{
    if (row == -1) row = rows();
    if (row < 0 || row > rows())
        throw rt::Error(QStringLiteral("Invalid Row value: %1").arg(row), 30009);
    announceRows();
    beginInsertRows(QModelIndex(), row, row);
    insertEmptyRow(row);
    if (!tabSeparated.isEmpty()) {
        const QStringList parts = tabSeparated.split(QLatin1Char('\t'));
        for (int c = 0; c < m_cols && c < parts.size(); ++c)
            cell(row, c).text = parts[c];
    }
    endInsertRows();
}

GridModel::Cell* GridModel::takeCells()
{
    if (m_cols == 0) return nullptr;
    if (m_freeCells.empty()) {
        // Blocks of a size the allocator keeps at hand for the next grid.
        constexpr int blockRows = 64;
        auto block = std::make_unique<Cell[]>(size_t(blockRows) * size_t(m_cols));
        for (int r = blockRows - 1; r >= 0; --r)
            m_freeCells.push_back(block.get() + size_t(r) * size_t(m_cols));
        m_blocks.push_back(std::move(block));
    }
    Cell* cells = m_freeCells.back();
    m_freeCells.pop_back();
    return cells;
}

void GridModel::giveBackCells(Cell* cells)
{
    if (!cells) return;
    for (int c = 0; c < m_cols; ++c)
        cells[c] = Cell();
    m_freeCells.push_back(cells);
}

void GridModel::insertEmptyRow(int row)
{
    m_rows.insert(m_rows.begin() + row, RowData{takeCells()});
}

void GridModel::insertRow(const QString& col0Text, int row)
{
    if (row == -1) row = rows();
    if (row < 0 || row > rows())
        throw rt::Error(QStringLiteral("Invalid Row value: %1").arg(row), 30009);
    // Inside a batch a row just below the rows inserted before joins their run, told later.
    if (m_batches > 0 && (m_untoldCount == 0 || row == m_untoldFirst + m_untoldCount)) {
        if (m_untoldCount == 0) m_untoldFirst = row;
        insertEmptyRow(row);
        ++m_untoldCount;
        if (m_cols > 0) cell(row, 0).text = col0Text;
        return;
    }
    announceRows();
    beginInsertRows(QModelIndex(), row, row);
    insertEmptyRow(row);
    if (m_cols > 0) cell(row, 0).text = col0Text;
    endInsertRows();
}

void GridModel::removeRow(int row)
{
    checkRow(row);
    announceRows();
    beginRemoveRows(QModelIndex(), row, row);
    giveBackCells(m_rows[size_t(row)].cells);
    m_rows.erase(m_rows.begin() + row);
    // A cell written in the batch below the row now stands a row higher.
    if (m_firstChanged > row) m_firstChanged = row;
    endRemoveRows();
    if (m_fixedRows > rows()) m_fixedRows = rows();
}

int GridModel::colWidth(int col) const
{
    checkCol(col);
    return m_colData[size_t(col)].width;
}

void GridModel::setColWidth(int col, int twips)
{
    checkCol(col);
    announceRows();
    m_colData[size_t(col)].width = twips < 0 ? -1 : twips;
    Q_EMIT colWidthChanged(col);
}

int GridModel::rowHeight(int row) const
{
    checkRow(row);
    return m_rows[size_t(row)].height;
}

void GridModel::setRowHeight(int row, int twips)
{
    checkRow(row);
    announceRows();
    m_rows[size_t(row)].height = twips < 0 ? -1 : twips;
    Q_EMIT rowHeightChanged(row);
}

void GridModel::setMinRowHeight(int twips)
{
    if (twips < 0)
        throw rt::Error(QStringLiteral("Invalid RowHeightMin value: %1").arg(twips), 380);
    if (twips == m_minRowHeight) return;
    announceRows();
    m_minRowHeight = twips;
    for (int r = 0; r < rows(); ++r)
        Q_EMIT rowHeightChanged(r);
}

int GridModel::shownRowHeight(int row) const
{
    const int h = rowHeight(row);
    if (m_minRowHeight <= 0) return h;
    return h < 0 ? -1 : std::max(h, m_minRowHeight);
}

void GridModel::checkAlignment(int code)
{
    switch (code) {
    case GridAlignLeftCentre:
    case GridAlignLeftBottom:
    case GridAlignCentreTop:
    case GridAlignCentreCentre:
    case GridAlignCentreBottom:
    case GridAlignRightCentre:
    case GridAlignRightBottom:
        return;
    default:
        throw rt::Error(QStringLiteral("Invalid alignment value: %1").arg(code), 380);
    }
}

Qt::Alignment GridModel::alignmentFlags(int code)
{
    switch (code) {
    case GridAlignLeftCentre:
        return Qt::AlignLeft | Qt::AlignVCenter;
    case GridAlignLeftBottom:
        return Qt::AlignLeft | Qt::AlignBottom;
    case GridAlignCentreTop:
        return Qt::AlignHCenter | Qt::AlignTop;
    case GridAlignCentreCentre:
        return Qt::AlignCenter;
    case GridAlignCentreBottom:
        return Qt::AlignHCenter | Qt::AlignBottom;
    case GridAlignRightCentre:
        return Qt::AlignRight | Qt::AlignVCenter;
    case GridAlignRightBottom:
        return Qt::AlignRight | Qt::AlignBottom;
    default:
        return Qt::AlignLeft | Qt::AlignVCenter;
    }
}

int GridModel::colAlignment(int col) const
{
    checkCol(col);
    return m_colData[size_t(col)].alignment;
}

void GridModel::setColAlignment(int col, int code)
{
    checkCol(col);
    if (code != 0) checkAlignment(code);
    announceRows();
    m_colData[size_t(col)].alignment = code;
    if (rows() > 0)
        Q_EMIT dataChanged(index(0, col), index(rows() - 1, col), {Qt::TextAlignmentRole});
}

CellFormat GridModel::format(int row, int col) const
{
    checkRow(row);
    checkCol(col);
    return formatOf(row, col);
}

size_t GridModel::FormatHash::operator()(const CellFormat& f) const
{
    const auto colour = [](const QColor& c) {
        return c.isValid() ? size_t(c.rgba64()) ^ (size_t(c.spec()) << 60) : size_t(0);
    };
    size_t h = size_t(f.alignment) | size_t(f.bold) << 4 | size_t(f.underline) << 5 |
               size_t(f.border.left) << 8 | size_t(f.border.top) << 16 |
               size_t(f.border.right) << 24 | size_t(f.border.bottom) << 32;
    h = h * 0x9E3779B97F4A7C15ull ^ colour(f.textColor);
    h = h * 0x9E3779B97F4A7C15ull ^ colour(f.backColor);
    h = h * 0x9E3779B97F4A7C15ull ^ colour(f.border.color);
    h = h * 0x9E3779B97F4A7C15ull ^ std::hash<double>()(f.fontSize);
    return h ^ (h >> 29);
}

std::uint32_t GridModel::formatIndex(const CellFormat& format)
{
    const auto [it, added] = m_formatIndex.try_emplace(format, std::uint32_t(m_formats.size()));
    if (added) m_formats.push_back(format);
    return it->second;
}

std::optional<std::uint64_t> GridModel::colorStep(const QColor& color)
{
    // An RGB colour keeps 16 bits a component, which the value holds whole; the invalid
    // colour has steps of its own kind.
    if (!color.isValid()) return std::uint64_t(0);
    if (color.spec() != QColor::Rgb) return std::nullopt;
    return std::uint64_t(color.rgba64());
}

template <typename Change>
void GridModel::changeFormat(int row, int col, FormatStep step, std::optional<std::uint64_t> value,
                             Change&& change)
{
    checkRow(row);
    checkCol(col);
    std::uint32_t& index = cell(row, col).format;
    if (value) {
        const std::uint64_t key = (std::uint64_t(index) * 0x9E3779B97F4A7C15ull) ^
                                  (*value * 0xC2B2AE3D27D4EB4Full) ^
                                  (std::uint64_t(step) * 0x165667B19E3779F9ull);
        FormatStepMemo& memo = m_steps[size_t(key >> 56)];
        if (memo.known && memo.from == index && memo.step == step && memo.value == *value) {
            index = memo.to;
        } else {
            CellFormat f = m_formats[index];
            change(f);
            const std::uint32_t to = formatIndex(f);
            memo = {index, to, *value, step, true};
            index = to;
        }
    } else {
        CellFormat f = m_formats[index];
        change(f);
        index = formatIndex(f);
    }
    cellChanged(row, col, {});
}

int GridModel::cellAlignment(int row, int col) const
{
    checkRow(row);
    checkCol(col);
    return formatOf(row, col).alignment;
}

void GridModel::setCellAlignment(int row, int col, int code)
{
    checkAlignment(code);
    changeFormat(row, col, FormatStep::Alignment, std::uint64_t(code),
                 [code](CellFormat& f) { f.alignment = code; });
}

void GridModel::setCellTextColor(int row, int col, const QColor& color)
{
    changeFormat(row, col, color.isValid() ? FormatStep::TextColor : FormatStep::NoTextColor,
                 colorStep(color), [&color](CellFormat& f) { f.textColor = color; });
}

void GridModel::setCellBackColor(int row, int col, const QColor& color)
{
    changeFormat(row, col, color.isValid() ? FormatStep::BackColor : FormatStep::NoBackColor,
                 colorStep(color), [&color](CellFormat& f) { f.backColor = color; });
}

void GridModel::setCellFontSize(int row, int col, double size)
{
    if (!(size > 0) || size > 2048)
        throw rt::Error(QStringLiteral("Invalid CellFontSize value: %1").arg(size), 380);
    changeFormat(row, col, FormatStep::FontSize, std::bit_cast<std::uint64_t>(size),
                 [size](CellFormat& f) { f.fontSize = size; });
}

void GridModel::setCellBold(int row, int col, bool bold)
{
    changeFormat(row, col, FormatStep::Bold, std::uint64_t(bold),
                 [bold](CellFormat& f) { f.bold = bold; });
}

void GridModel::setCellUnderline(int row, int col, bool underline)
{
    changeFormat(row, col, FormatStep::Underline, std::uint64_t(underline),
                 [underline](CellFormat& f) { f.underline = underline; });
}

void GridModel::setCellBorder(int row, int col, const CellBorder& border)
{
    if (border.left < 0 || border.top < 0 || border.right < 0 || border.bottom < 0)
        throw rt::Error(QStringLiteral("Invalid border width"), 380);
    // Borders are few: no step is kept for them.
    changeFormat(row, col, FormatStep::Border, std::nullopt,
                 [&border](CellFormat& f) { f.border = border; });
}

int GridModel::shownAlignment(int row, int col) const
{
    const int own = cellAlignment(row, col);
    return own != 0 ? own : m_colData[size_t(col)].alignment;
}

void GridModel::setHeaderBackColor(const QColor& color)
{
    announceRows();
    m_headerBack = color;
    if (rows() > 0 && m_cols > 0) Q_EMIT dataChanged(index(0, 0), index(rows() - 1, m_cols - 1));
}

void GridModel::setHeaderTextColor(const QColor& color)
{
    announceRows();
    m_headerText = color;
    if (rows() > 0 && m_cols > 0) Q_EMIT dataChanged(index(0, 0), index(rows() - 1, m_cols - 1));
}

bool GridModel::rowMerges(int row) const
{
    if (!m_rows[size_t(row)].merge) return false;
    return m_mergeMode == 1 || (m_mergeMode == 5 && row < m_fixedRows);
}

void GridModel::setMergeMode(int mode)
{
    if (mode != 0 && mode != 1 && mode != 5)
        throw rt::Error(QStringLiteral("Invalid MergeCells value: %1").arg(mode), 380);
    if (mode == m_mergeMode) return;
    announceRows();
    m_mergeMode = mode;
    for (int r = 0; r < rows(); ++r)
        if (m_rows[size_t(r)].merge) Q_EMIT rowSpansChanged(r);
}

bool GridModel::mergeRow(int row) const
{
    checkRow(row);
    return m_rows[size_t(row)].merge;
}

void GridModel::setMergeRow(int row, bool merge)
{
    checkRow(row);
    if (m_rows[size_t(row)].merge == merge) return;
    announceRows();
    m_rows[size_t(row)].merge = merge;
    Q_EMIT rowSpansChanged(row);
}

bool GridModel::mergeCol(int col) const
{
    checkCol(col);
    return m_colData[size_t(col)].merge;
}

void GridModel::setMergeCol(int col, bool merge)
{
    checkCol(col);
    m_colData[size_t(col)].merge = merge;
}

std::vector<std::pair<int, int>> GridModel::rowSpans(int row) const
{
    checkRow(row);
    std::vector<std::pair<int, int>> spans;
    if (!rowMerges(row)) return spans;
    const Cell* cells = m_rows[size_t(row)].cells;
    int c = 0;
    while (c < m_cols) {
        int end = c + 1;
        if (!cells[c].text.isEmpty())
            while (end < m_cols && cells[end].text == cells[c].text)
                ++end;
        if (end - c > 1) spans.emplace_back(c, end - c);
        c = end;
    }
    return spans;
}

bool GridModel::colHidden(int col) const
{
    checkCol(col);
    return m_colData[size_t(col)].hidden;
}

void GridModel::setColHidden(int col, bool hidden)
{
    checkCol(col);
    announceRows();
    m_colData[size_t(col)].hidden = hidden;
    Q_EMIT colHiddenChanged(col);
}

bool GridModel::rowHidden(int row) const
{
    checkRow(row);
    return m_rows[size_t(row)].hidden;
}

void GridModel::setRowHidden(int row, bool hidden)
{
    checkRow(row);
    announceRows();
    m_rows[size_t(row)].hidden = hidden;
    Q_EMIT rowHiddenChanged(row);
}

int GridModel::rowCount(const QModelIndex& parent) const
{
    return parent.isValid() ? 0 : rows() - m_untoldCount;
}

int GridModel::columnCount(const QModelIndex& parent) const
{
    return parent.isValid() ? 0 : m_cols;
}

QVariant GridModel::data(const QModelIndex& index, int role) const
{
    if (!index.isValid() || index.row() >= rowCount() || index.column() >= m_cols) return {};
    // The views' rows, which lack the rows inserted in a batch and not told yet.
    const int row = modelRow(index.row());
    const bool fixed = isFixed(row, index.column());
    const Cell& c = cell(row, index.column());
    const CellFormat* f = c.format == 0 ? nullptr : &m_formats[c.format];
    switch (role) {
    case Qt::DisplayRole:
        return c.text;
    case FixedRole:
        return fixed;
    case Qt::TextAlignmentRole: {
        const int code = shownAlignment(row, index.column());
        if (code == 0) return {};
        return QVariant::fromValue(alignmentFlags(code));
    }
    case Qt::BackgroundRole:
        if (f && f->backColor.isValid()) return QBrush(f->backColor);
        if (fixed)
            return QBrush(m_headerBack.isValid() ? m_headerBack
                                                 : QPalette().color(QPalette::Button));
        return {};
    case Qt::ForegroundRole:
        if (f && f->textColor.isValid()) return QBrush(f->textColor);
        if (fixed && m_headerText.isValid()) return QBrush(m_headerText);
        return {};
    case FontSizeRole:
        return f ? f->fontSize : 0.0;
    case BoldRole:
        return f && f->bold;
    case UnderlineRole:
        return f && f->underline;
    default:
        return {};
    }
}

Qt::ItemFlags GridModel::flags(const QModelIndex& index) const
{
    if (!index.isValid()) return Qt::NoItemFlags;
    return Qt::ItemIsEnabled | Qt::ItemIsSelectable;
}

} // namespace wid
