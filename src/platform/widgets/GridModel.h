#pragma once

#include <QAbstractTableModel>
#include <QString>
#include <vector>

namespace wid {

// The data of a grid of the program's windows (the specification grids): a table of texts
// with a number of fixed (header) rows and columns, column widths and row heights in twips
// (15 a pixel; -1 leaves the view's default), hidden rows and columns. Cells are addressed
// 0-based by row and column, as the program's code addresses them; an address out of range
// throws rt::Error with the offending value. The view (GridView) only paints what it holds.
class GridModel : public QAbstractTableModel {
    Q_OBJECT
public:
    explicit GridModel(QObject* parent = nullptr);

    // Counts. A smaller count drops the rows (columns) at the end, a larger one adds empty ones
    // and keeps what the others hold.
    int rows() const { return int(m_cells.size()); }
    void setRows(int count);
    int cols() const { return m_cols; }
    void setCols(int count);
    int fixedRows() const { return m_fixedRows; }
    void setFixedRows(int count);
    int fixedCols() const { return m_fixedCols; }
    void setFixedCols(int count);

    // Cell texts.
    QString text(int row, int col) const;
    void setText(int row, int col, const QString& text);
    // Empties every cell (the counts, widths and heights stay).
    void clearTexts();
    // Inserts a row at `row` (the end when -1) whose cells take the tab-separated texts.
    void addRow(const QString& tabSeparated = QString(), int row = -1);
    void removeRow(int row);

    // Column widths and row heights in twips; -1 is the view's default.
    int colWidth(int col) const;
    void setColWidth(int col, int twips);
    int rowHeight(int row) const;
    void setRowHeight(int row, int twips);

    bool colHidden(int col) const;
    void setColHidden(int col, bool hidden);
    bool rowHidden(int row) const;
    void setRowHidden(int row, bool hidden);

    // The model interface: display texts; fixed cells are marked for the view.
    int rowCount(const QModelIndex& parent = QModelIndex()) const override;
    int columnCount(const QModelIndex& parent = QModelIndex()) const override;
    QVariant data(const QModelIndex& index, int role = Qt::DisplayRole) const override;
    Qt::ItemFlags flags(const QModelIndex& index) const override;

    // Role by which the view asks whether a cell is fixed.
    static constexpr int FixedRole = Qt::UserRole + 1;

Q_SIGNALS:
    void colWidthChanged(int col);
    void rowHeightChanged(int row);
    void colHiddenChanged(int col);
    void rowHiddenChanged(int row);

private:
    struct RowData {
        std::vector<QString> cells;
        int height = -1;
        bool hidden = false;
    };
    struct ColData {
        int width = -1;
        bool hidden = false;
    };
    void checkRow(int row) const;
    void checkCol(int col) const;

    std::vector<RowData> m_cells;
    std::vector<ColData> m_colData;
    int m_cols = 0;
    int m_fixedRows = 0;
    int m_fixedCols = 0;
};

} // namespace wid
