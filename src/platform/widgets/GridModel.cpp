#include "platform/widgets/GridModel.h"

#include "platform/runtime/Error.h"

#include <QBrush>
#include <QPalette>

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
    for (RowData& r : m_cells)
        r.cells.resize(size_t(count));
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
    m_fixedRows = count;
    if (rows() > 0 && m_cols > 0) Q_EMIT dataChanged(index(0, 0), index(rows() - 1, m_cols - 1));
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
}

void GridModel::clearTexts()
{
    for (RowData& r : m_cells)
        for (QString& c : r.cells)
            c.clear();
    if (rows() > 0 && m_cols > 0)
        Q_EMIT dataChanged(index(0, 0), index(rows() - 1, m_cols - 1), {Qt::DisplayRole});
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
    const bool fixed = index.row() < m_fixedRows || index.column() < m_fixedCols;
    switch (role) {
    case Qt::DisplayRole:
        return m_cells[size_t(index.row())].cells[size_t(index.column())];
    case FixedRole:
        return fixed;
    case Qt::BackgroundRole:
        if (fixed) return QBrush(QPalette().color(QPalette::Button));
        return {};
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
