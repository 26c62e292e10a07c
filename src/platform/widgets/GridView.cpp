// The thin view of a GridModel: widths, heights, spans and clicks applied to the table view.

#include "platform/widgets/GridView.h"

#include "platform/widgets/ComboFit.h"
#include "platform/widgets/ScrollBarLook.h"

#include <QHeaderView>
#include <QMouseEvent>
#include <QPainter>
#include <QScrollBar>
#include <QStyledItemDelegate>
#include <cmath>

namespace wid {

namespace {
int toPixels(int twips)
{
    return std::max(0, int(std::lround(double(twips) / kTwipsPerPixel)));
}

// Paints a cell with the model's format: the font size, bold and underline on top of the
// grid's font (colours and alignment come through the standard roles), then the borders. The
// right and bottom borders lie on the grid line, so a border in the back colour hides it.
class GridCellDelegate : public QStyledItemDelegate {
public:
    using QStyledItemDelegate::QStyledItemDelegate;

    void paint(QPainter* painter, const QStyleOptionViewItem& option,
               const QModelIndex& index) const override
    {
        if (!GridView::cellDrawsNothing(option, index))
            QStyledItemDelegate::paint(painter, option, index);
        const auto* grid = qobject_cast<const GridModel*>(index.model());
        if (!grid) return;
        const CellBorder b = grid->format(index.row(), index.column()).border;
        if (b.isNone() || !b.color.isValid()) return;
        painter->save();
        const QRect r = option.rect;
        auto line = [&](int width, const QRect& area) {
            if (width > 0) painter->fillRect(area, b.color);
        };
        line(b.left, QRect(r.left(), r.top(), b.left, r.height()));
        line(b.top, QRect(r.left(), r.top(), r.width(), b.top));
        line(b.right, QRect(r.right() + 1 - (b.right - 1), r.top(), b.right, r.height() + 1));
        line(b.bottom, QRect(r.left(), r.bottom() + 1 - (b.bottom - 1), r.width() + 1, b.bottom));
        painter->restore();
    }

protected:
    void initStyleOption(QStyleOptionViewItem* option, const QModelIndex& index) const override
    {
        QStyledItemDelegate::initStyleOption(option, index);
        const double size = index.data(GridModel::FontSizeRole).toDouble();
        if (size > 0) option->font.setPointSizeF(size);
        if (index.data(GridModel::BoldRole).toBool()) option->font.setBold(true);
        if (index.data(GridModel::UnderlineRole).toBool()) option->font.setUnderline(true);
        option->fontMetrics = QFontMetrics(option->font);
    }
};
} // namespace

bool GridView::cellDrawsNothing(const QStyleOptionViewItem& option, const QModelIndex& index)
{
    // A cell without text, picture, tick or back colour that is neither selected, current nor
    // under the mouse: the style draws no part of it, and most of an emptied grid's cells are
    // such. Its grid lines and borders are drawn as for every cell.
    constexpr QStyle::State marked =
        QStyle::State_Selected | QStyle::State_HasFocus | QStyle::State_MouseOver;
    if (option.state & marked) return false;
    return index.data(Qt::DisplayRole).toString().isEmpty() &&
           !index.data(Qt::BackgroundRole).isValid() && !index.data(Qt::DecorationRole).isValid() &&
           !index.data(Qt::CheckStateRole).isValid();
}

GridView::GridView(QWidget* parent) : QTableView(parent), m_grid(new GridModel(this))
{
    setModel(m_grid);
    horizontalHeader()->hide();
    verticalHeader()->hide();
    // Row heights are the model's: a set height is never raised to the style's section size.
    verticalHeader()->setMinimumSectionSize(1);
    setSelectionMode(QAbstractItemView::SingleSelection);
    setEditTriggers(QAbstractItemView::NoEditTriggers);
    setWordWrap(true);
    setItemDelegate(new GridCellDelegate(this));
    // The bars at rest are drawn from the picture of their look.
    KeepScrollBarLook(verticalScrollBar());
    KeepScrollBarLook(horizontalScrollBar());
    connect(m_grid, &GridModel::rowSpansChanged, this, &GridView::applyRowSpans);
    connect(m_grid, &GridModel::colWidthChanged, this, &GridView::applyColWidth);
    connect(m_grid, &GridModel::rowHeightChanged, this, [this](int r) { applyRowHeight(r); });
    connect(m_grid, &GridModel::colHiddenChanged, this,
            [this](int c) { setColumnHidden(c, m_grid->colHidden(c)); });
    connect(m_grid, &GridModel::rowHiddenChanged, this,
            [this](int r) { setRowHidden(r, m_grid->rowHidden(r)); });
    // The headers move the sizes of the rows and columns that stay; those that come take the
    // model's. A row comes shown: only a hidden one is hidden. Rows come at the header's default
    // size, kept at the height of a row of no height of its own: a painting adds thousands of
    // such rows, which then need no resize each.
    connect(m_grid, &QAbstractItemModel::rowsInserted, this,
            [this](const QModelIndex&, int first, int last) {
                const int fallback = fallbackRowPixels();
                QHeaderView* rows = verticalHeader();
                if (rows->defaultSectionSize() != fallback) {
                    // The new default resizes every row shown: those that stay take theirs again.
                    rows->setDefaultSectionSize(fallback);
                    for (int r = 0; r < m_grid->rows(); ++r)
                        if (r < first || r > last) applyRowHeight(r, fallback);
                }
                for (int r = first; r <= last; ++r) {
                    if (m_grid->shownRowHeight(r) >= 0 || rows->sectionSize(r) != fallback)
                        applyRowHeight(r, fallback);
                    if (m_grid->rowHidden(r)) setRowHidden(r, true);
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

int GridView::fallbackRowPixels() const
{
    // A row of no height of its own is a line of the grid's font high, raised to the minimum.
    return std::max(fontMetrics().height() + 4, toPixels(m_grid->minRowHeight()));
}

void GridView::applyRowHeight(int row, int fallbackPixels)
{
    const int h = m_grid->shownRowHeight(row);
    const int pixels = h >= 0                ? toPixels(h)
                       : fallbackPixels >= 0 ? fallbackPixels
                                             : fallbackRowPixels();
    verticalHeader()->resizeSection(row, pixels);
}

void GridView::applyRowSpans(int row)
{
    // Walking from the left meets each old run at its first cell, where it is undone.
    for (int c = 0; c < m_grid->cols();) {
        const int w = columnSpan(row, c);
        if (w > 1) {
            setSpan(row, c, 1, 1);
            c += w;
        } else {
            ++c;
        }
    }
    for (const auto& [first, count] : m_grid->rowSpans(row))
        setSpan(row, first, 1, count);
}

void GridView::applyAll()
{
    for (int c = 0; c < m_grid->cols(); ++c) {
        applyColWidth(c);
        setColumnHidden(c, m_grid->colHidden(c));
    }
    const int fallback = fallbackRowPixels();
    for (int r = 0; r < m_grid->rows(); ++r) {
        applyRowHeight(r, fallback);
        setRowHidden(r, m_grid->rowHidden(r));
        applyRowSpans(r);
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
    // Rows just added or sized are laid out first, so the scroll range reaches them.
    executeDelayedItemsLayout();
    updateGeometries();
    // The fixed rows scroll with the others: the first row below them shows the grid's top.
    if (row <= m_grid->fixedRows())
        verticalScrollBar()->setValue(0);
    else
        scrollTo(m_grid->index(row, 0), QAbstractItemView::PositionAtTop);
}

void GridView::clickCell(int row, int col)
{
    setCurrentCell(row, col);
    Q_EMIT gridClick();
}

void GridView::changeEvent(QEvent* event)
{
    QTableView::changeEvent(event);
    if (event->type() == QEvent::FontChange) {
        const int fallback = fallbackRowPixels();
        for (int r = 0; r < m_grid->rows(); ++r)
            applyRowHeight(r, fallback);
    }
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
