#include "platform/widgets/GridModel.h"

#include "platform/runtime/Error.h"

#include <QBrush>
#include <QPalette>
#include <algorithm>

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
    const int old = rows();
    if (count == old) return;
    if (count < old) {
        beginRemoveRows(QModelIndex(), count, old - 1);
        m_cells.resize(size_t(count));
        endRemoveRows();
    } else {
        beginInsertRows(QModelIndex(), old, count - 1);
        RowData empty;
        empty.cells.resize(size_t(m_cols));
        m_cells.resize(size_t(count), empty);
        endInsertRows();
    }
    if (m_fixedRows > count) m_fixedRows = count;
}

void GridModel::setCols(int count)
{
    if (count < 0) throw rt::Error(QStringLiteral("Invalid Cols value: %1").arg(count), 380);
    const int old = m_cols;
    if (count == old) return;
    if (count < old)
        beginRemoveColumns(QModelIndex(), count, old - 1);
    else
        beginInsertColumns(QModelIndex(), old, count - 1);
    m_cols = count;
    m_colData.resize(size_t(count));
    for (RowData& r : m_cells) {
        r.cells.resize(size_t(count));
        if (!r.formats.empty()) r.formats.resize(size_t(count));
    }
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
    const int old = m_fixedRows;
    m_fixedRows = count;
    if (rows() > 0 && m_cols > 0) Q_EMIT dataChanged(index(0, 0), index(rows() - 1, m_cols - 1));
    // Under mode 5 the fixed rows decide which marked rows merge.
    if (m_mergeMode == 5)
        for (int r = 0; r < std::max(old, count) && r < rows(); ++r)
            if (m_cells[size_t(r)].merge) Q_EMIT rowSpansChanged(r);
}

void GridModel::setFixedCols(int count)
{
    if (count < 0 || count > m_cols)
        throw rt::Error(QStringLiteral("Invalid FixedCols value: %1").arg(count), 380);
    m_fixedCols = count;
    if (rows() > 0 && m_cols > 0) Q_EMIT dataChanged(index(0, 0), index(rows() - 1, m_cols - 1));
}

QString GridModel::text(int row, int col) const
{
    checkRow(row);
    checkCol(col);
    return m_cells[size_t(row)].cells[size_t(col)];
}

void GridModel::setText(int row, int col, const QString& text)
{
    checkRow(row);
    checkCol(col);
    QString& cell = m_cells[size_t(row)].cells[size_t(col)];
    if (cell == text) return;
    cell = text;
    const QModelIndex i = index(row, col);
    Q_EMIT dataChanged(i, i, {Qt::DisplayRole});
    if (rowMerges(row)) Q_EMIT rowSpansChanged(row);
}

void GridModel::clearTexts()
{
    for (RowData& r : m_cells)
        for (QString& c : r.cells)
            c.clear();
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
    RowData r;
    r.cells.resize(size_t(m_cols));
    if (!tabSeparated.isEmpty()) {
        const QStringList parts = tabSeparated.split(QLatin1Char('\t'));
        for (int c = 0; c < m_cols && c < parts.size(); ++c)
            r.cells[size_t(c)] = parts[c];
    }
    beginInsertRows(QModelIndex(), row, row);
    m_cells.insert(m_cells.begin() + row, r);
    endInsertRows();
}

void GridModel::insertRow(const QString& col0Text, int row)
{
    if (row == -1) row = rows();
    if (row < 0 || row > rows())
        throw rt::Error(QStringLiteral("Invalid Row value: %1").arg(row), 30009);
    RowData r;
    r.cells.resize(size_t(m_cols));
    if (m_cols > 0) r.cells[0] = col0Text;
    beginInsertRows(QModelIndex(), row, row);
    m_cells.insert(m_cells.begin() + row, std::move(r));
    endInsertRows();
}

void GridModel::removeRow(int row)
{
    checkRow(row);
    beginRemoveRows(QModelIndex(), row, row);
    m_cells.erase(m_cells.begin() + row);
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
    m_colData[size_t(col)].width = twips < 0 ? -1 : twips;
    Q_EMIT colWidthChanged(col);
}

int GridModel::rowHeight(int row) const
{
    checkRow(row);
    return m_cells[size_t(row)].height;
}

void GridModel::setRowHeight(int row, int twips)
{
    checkRow(row);
    m_cells[size_t(row)].height = twips < 0 ? -1 : twips;
    Q_EMIT rowHeightChanged(row);
}

void GridModel::setMinRowHeight(int twips)
{
    if (twips < 0)
        throw rt::Error(QStringLiteral("Invalid RowHeightMin value: %1").arg(twips), 380);
    if (twips == m_minRowHeight) return;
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
    case 1:
    case 2:
    case 3:
    case 4:
    case 5:
    case 7:
    case 8:
        return;
    default:
        throw rt::Error(QStringLiteral("Invalid alignment value: %1").arg(code), 380);
    }
}

Qt::Alignment GridModel::alignmentFlags(int code)
{
    switch (code) {
    case 1:
        return Qt::AlignLeft | Qt::AlignVCenter;
    case 2:
        return Qt::AlignLeft | Qt::AlignBottom;
    case 3:
        return Qt::AlignHCenter | Qt::AlignTop;
    case 4:
        return Qt::AlignCenter;
    case 5:
        return Qt::AlignHCenter | Qt::AlignBottom;
    case 7:
        return Qt::AlignRight | Qt::AlignVCenter;
    case 8:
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
    m_colData[size_t(col)].alignment = code;
    if (rows() > 0)
        Q_EMIT dataChanged(index(0, col), index(rows() - 1, col), {Qt::TextAlignmentRole});
}

CellFormat GridModel::format(int row, int col) const
{
    checkRow(row);
    checkCol(col);
    const RowData& r = m_cells[size_t(row)];
    return r.formats.empty() ? CellFormat() : r.formats[size_t(col)];
}

CellFormat& GridModel::formatFor(int row, int col)
{
    checkRow(row);
    checkCol(col);
    RowData& r = m_cells[size_t(row)];
    if (r.formats.empty()) r.formats.resize(size_t(m_cols));
    return r.formats[size_t(col)];
}

void GridModel::formatChanged(int row, int col)
{
    const QModelIndex i = index(row, col);
    Q_EMIT dataChanged(i, i);
}

int GridModel::cellAlignment(int row, int col) const
{
    return format(row, col).alignment;
}

void GridModel::setCellAlignment(int row, int col, int code)
{
    checkAlignment(code);
    formatFor(row, col).alignment = code;
    formatChanged(row, col);
}

void GridModel::setCellTextColor(int row, int col, const QColor& color)
{
    formatFor(row, col).textColor = color;
    formatChanged(row, col);
}

void GridModel::setCellBackColor(int row, int col, const QColor& color)
{
    formatFor(row, col).backColor = color;
    formatChanged(row, col);
}

void GridModel::setCellFontSize(int row, int col, double size)
{
    if (!(size > 0) || size > 2048)
        throw rt::Error(QStringLiteral("Invalid CellFontSize value: %1").arg(size), 380);
    formatFor(row, col).fontSize = size;
    formatChanged(row, col);
}

void GridModel::setCellBold(int row, int col, bool bold)
{
    formatFor(row, col).bold = bold;
    formatChanged(row, col);
}

void GridModel::setCellUnderline(int row, int col, bool underline)
{
    formatFor(row, col).underline = underline;
    formatChanged(row, col);
}

void GridModel::setCellBorder(int row, int col, const CellBorder& border)
{
    if (border.left < 0 || border.top < 0 || border.right < 0 || border.bottom < 0)
        throw rt::Error(QStringLiteral("Invalid border width"), 380);
    formatFor(row, col).border = border;
    formatChanged(row, col);
}

int GridModel::shownAlignment(int row, int col) const
{
    const int own = cellAlignment(row, col);
    return own != 0 ? own : m_colData[size_t(col)].alignment;
}

void GridModel::setHeaderBackColor(const QColor& color)
{
    m_headerBack = color;
    if (rows() > 0 && m_cols > 0) Q_EMIT dataChanged(index(0, 0), index(rows() - 1, m_cols - 1));
}

void GridModel::setHeaderTextColor(const QColor& color)
{
    m_headerText = color;
    if (rows() > 0 && m_cols > 0) Q_EMIT dataChanged(index(0, 0), index(rows() - 1, m_cols - 1));
}

bool GridModel::rowMerges(int row) const
{
    if (!m_cells[size_t(row)].merge) return false;
    return m_mergeMode == 1 || (m_mergeMode == 5 && row < m_fixedRows);
}

void GridModel::setMergeMode(int mode)
{
    if (mode != 0 && mode != 1 && mode != 5)
        throw rt::Error(QStringLiteral("Invalid MergeCells value: %1").arg(mode), 380);
    if (mode == m_mergeMode) return;
    m_mergeMode = mode;
    for (int r = 0; r < rows(); ++r)
        if (m_cells[size_t(r)].merge) Q_EMIT rowSpansChanged(r);
}

bool GridModel::mergeRow(int row) const
{
    checkRow(row);
    return m_cells[size_t(row)].merge;
}

void GridModel::setMergeRow(int row, bool merge)
{
    checkRow(row);
    if (m_cells[size_t(row)].merge == merge) return;
    m_cells[size_t(row)].merge = merge;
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
    const std::vector<QString>& cells = m_cells[size_t(row)].cells;
    int c = 0;
    while (c < m_cols) {
        int end = c + 1;
        if (!cells[size_t(c)].isEmpty())
            while (end < m_cols && cells[size_t(end)] == cells[size_t(c)])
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
    m_colData[size_t(col)].hidden = hidden;
    Q_EMIT colHiddenChanged(col);
}

bool GridModel::rowHidden(int row) const
{
    checkRow(row);
    return m_cells[size_t(row)].hidden;
}

void GridModel::setRowHidden(int row, bool hidden)
{
    checkRow(row);
    m_cells[size_t(row)].hidden = hidden;
    Q_EMIT rowHiddenChanged(row);
}

int GridModel::rowCount(const QModelIndex& parent) const
{
    return parent.isValid() ? 0 : rows();
}

int GridModel::columnCount(const QModelIndex& parent) const
{
    return parent.isValid() ? 0 : m_cols;
}

QVariant GridModel::data(const QModelIndex& index, int role) const
{
    if (!index.isValid() || index.row() >= rows() || index.column() >= m_cols) return {};
    const bool fixed = isFixed(index.row(), index.column());
    const RowData& r = m_cells[size_t(index.row())];
    const CellFormat* f = r.formats.empty() ? nullptr : &r.formats[size_t(index.column())];
    switch (role) {
    case Qt::DisplayRole:
        return r.cells[size_t(index.column())];
    case FixedRole:
        return fixed;
    case Qt::TextAlignmentRole: {
        const int code = shownAlignment(index.row(), index.column());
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
