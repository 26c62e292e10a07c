#pragma once

#include "platform/widgets/GridModel.h"

#include <QStyleOptionViewItem>
#include <QTableView>

namespace wid {

// The thin view of a GridModel: it owns its model, paints its texts with the model's widths,
// heights (raised to the minimum), hidden rows and columns, cell formats and merged runs, and
// reports clicks and the current cell. The current
// cell (row, col) is 0-based like the model's addresses.
class GridView : public QTableView {
    Q_OBJECT
public:
    explicit GridView(QWidget* parent = nullptr);

    GridModel* grid() const { return m_grid; }

    // The current cell; setting it from code reports currentCellChanged, not a click.
    int row() const;
    int col() const;
    void setRow(int row);
    void setCol(int col);
    void setCurrentCell(int row, int col);
    // The first non-fixed row shown at the top; the fixed rows scroll with the others, and at
    // the grid's top it reads the first row below them.
    int topRow() const;
    void setTopRow(int row);

    // Drives a click on a cell as the user's would: the cell becomes current, then gridClick.
    void clickCell(int row, int col);

    // Whether the style draws nothing of the cell painted with the option, so that its painting
    // is left to the grid lines and borders.
    static bool cellDrawsNothing(const QStyleOptionViewItem& option, const QModelIndex& index);

Q_SIGNALS:
    void gridClick();
    void mouseDown(Qt::MouseButton button, Qt::KeyboardModifiers modifiers, int row, int col);
    void currentCellChanged(int oldRow, int oldCol, int newRow, int newCol);

protected:
    void changeEvent(QEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void currentChanged(const QModelIndex& current, const QModelIndex& previous) override;

private:
    void applyColWidth(int col);
    // fallbackPixels: the height of a row of no height of its own when the caller has worked
    // it out for many rows (fallbackRowPixels), else -1.
    void applyRowHeight(int row, int fallbackPixels = -1);
    // The height in pixels of a row of no height of its own.
    int fallbackRowPixels() const;
    void applyRowSpans(int row);
    void applyAll();

    GridModel* m_grid;
};

} // namespace wid
