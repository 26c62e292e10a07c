#include "platform/widgets/GridView.h"

#include "platform/widgets/ComboFit.h"

#include <QHeaderView>
#include <QMouseEvent>
#include <cmath>

namespace wid {

namespace {
int toPixels(int twips)
{
    return std::max(0, int(std::lround(double(twips) / kTwipsPerPixel)));
}
} // namespace

GridView::GridView(QWidget* parent) : QTableView(parent), m_grid(new GridModel(this))
{
    setModel(m_grid);
    horizontalHeader()->hide();
    verticalHeader()->hide();
    setSelectionMode(QAbstractItemView::SingleSelection);
    setEditTriggers(QAbstractItemView::NoEditTriggers);
    setWordWrap(true);
    connect(m_grid, &GridModel::colWidthChanged, this, &GridView::applyColWidth);
    connect(m_grid, &GridModel::rowHeightChanged, this, &GridView::applyRowHeight);
    connect(m_grid, &GridModel::colHiddenChanged, this,
            [this](int c) { setColumnHidden(c, m_grid->colHidden(c)); });
    connect(m_grid, &GridModel::rowHiddenChanged, this,
            [this](int r) { setRowHidden(r, m_grid->rowHidden(r)); });
    // The headers move the sizes of the rows and columns that stay; those that come take the
    // model's.
    connect(m_grid, &QAbstractItemModel::rowsInserted, this,
            [this](const QModelIndex&, int first, int last) {
                for (int r = first; r <= last; ++r) {
                    applyRowHeight(r);
                    setRowHidden(r, m_grid->rowHidden(r));
                }
            });
    connect(m_grid, &QAbstractItemModel::columnsInserted, this,
            [this](const QModelIndex&, int first, int last) {
                for (int c = first; c <= last; ++c) {
                    applyColWidth(c);
                    setColumnHidden(c, m_grid->colHidden(c));
                }
            });
    connect(m_grid, &QAbstractItemModel::modelReset, this, &GridView::applyAll);
}

void GridView::applyColWidth(int col)
{
    const int w = m_grid->colWidth(col);
    horizontalHeader()->resizeSection(col, w < 0 ? horizontalHeader()->defaultSectionSize()
                                                 : toPixels(w));
}

void GridView::applyRowHeight(int row)
{
    const int h = m_grid->rowHeight(row);
    verticalHeader()->resizeSection(row,
                                    h < 0 ? verticalHeader()->defaultSectionSize() : toPixels(h));
}

void GridView::applyAll()
{
    for (int c = 0; c < m_grid->cols(); ++c) {
        applyColWidth(c);
        setColumnHidden(c, m_grid->colHidden(c));
    }
    for (int r = 0; r < m_grid->rows(); ++r) {
        applyRowHeight(r);
        setRowHidden(r, m_grid->rowHidden(r));
    }
}

int GridView::row() const
{
    return currentIndex().isValid() ? currentIndex().row() : -1;
}

int GridView::col() const
{
    return currentIndex().isValid() ? currentIndex().column() : -1;
}

void GridView::setRow(int row)
{
    setCurrentCell(row, std::max(0, col()));
}

void GridView::setCol(int col)
{
    setCurrentCell(std::max(0, row()), col);
}

void GridView::setCurrentCell(int row, int col)
{
    // Out-of-range addresses fail as the model's do.
    (void)m_grid->text(row, col);
    setCurrentIndex(m_grid->index(row, col));
}

int GridView::topRow() const
{
    const int r = rowAt(0);
    return r < 0 ? m_grid->fixedRows() : std::max(r, m_grid->fixedRows());
}

void GridView::setTopRow(int row)
{
    (void)m_grid->text(row, 0);
    scrollTo(m_grid->index(row, 0), QAbstractItemView::PositionAtTop);
}

void GridView::clickCell(int row, int col)
{
    setCurrentCell(row, col);
    Q_EMIT gridClick();
}

void GridView::mousePressEvent(QMouseEvent* event)
{
    const QModelIndex i = indexAt(event->position().toPoint());
    Q_EMIT mouseDown(event->button(), event->modifiers(), i.isValid() ? i.row() : -1,
                     i.isValid() ? i.column() : -1);
    QTableView::mousePressEvent(event);
}

void GridView::mouseReleaseEvent(QMouseEvent* event)
{
    QTableView::mouseReleaseEvent(event);
    if (event->button() == Qt::LeftButton && indexAt(event->position().toPoint()).isValid())
        Q_EMIT gridClick();
}

void GridView::currentChanged(const QModelIndex& current, const QModelIndex& previous)
{
    QTableView::currentChanged(current, previous);
    Q_EMIT currentCellChanged(
        previous.isValid() ? previous.row() : -1, previous.isValid() ? previous.column() : -1,
        current.isValid() ? current.row() : -1, current.isValid() ? current.column() : -1);
}

} // namespace wid
