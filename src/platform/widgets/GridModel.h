#pragma once

#include <QAbstractTableModel>
#include <QColor>
#include <QString>
#include <array>
#include <cstdint>
#include <memory>
#include <optional>
#include <unordered_map>
#include <utility>
#include <vector>

namespace wid {

// Borders drawn round one cell: a colour and the widths in pixels of the left, top, right and
// bottom lines (0 draws none).
struct CellBorder {
    QColor color;
    int left = 0;
    int top = 0;
    int right = 0;
    int bottom = 0;
    bool isNone() const { return left <= 0 && top <= 0 && right <= 0 && bottom <= 0; }
    bool operator==(const CellBorder&) const = default;
};

// The alignment codes of cells and columns: where a text stands, across and then up and down.
// 0 is no code of its own (the column's, else the view's default); any other number fails.
enum GridAlignment : int {
    GridAlignLeftCentre = 1,
    GridAlignLeftBottom = 2,
    GridAlignCentreTop = 3,
    GridAlignCentreCentre = 4,
    GridAlignCentreBottom = 5,
    GridAlignRightCentre = 7,
    GridAlignRightBottom = 8,
};

// The format of one cell. An invalid colour, a font size of 0 and an alignment code of 0 leave
// the grid's (or the column's) own.
struct CellFormat {
    int alignment = 0;
    QColor textColor;
    QColor backColor;
    double fontSize = 0;
    bool bold = false;
    bool underline = false;
    CellBorder border;
    bool operator==(const CellFormat&) const = default;
};

// The data of a grid of the program's windows (the specification grids): a table of texts
// with a number of fixed (header) rows and columns, column widths and row heights in twips
// (15 a pixel; -1 leaves the view's default), hidden rows and columns. Cells are addressed
// 0-based by row and column, as the program's code addresses them; an address out of range
// throws rt::Error with the offending value. The view (GridView) only paints what it holds.
//
// Cells and columns take the alignment codes of GridAlignment.
//
// Writes into a grid inside a batch (Batch) tell the views once, when the last batch ends,
// that the rows from the first one written to the end may have changed, in place of a notice
// a cell. Rows inserted one after the other inside a batch (each just below the one before) are
// told as one insertion, when anything else the views hear of about rows comes, or at the
// batch's end; until then the views count the rows without them.
//
// Merging: under merge mode 1 the neighbouring cells of equal, non-empty text in a row marked
// for merging show as one cell; under mode 5 the same holds for the fixed (header) rows only;
// mode 0 merges nothing. The spans of a row are worked out from that row alone, so a write
// into one row never recounts the grid.
class GridModel : public QAbstractTableModel {
    Q_OBJECT
public:
    explicit GridModel(QObject* parent = nullptr);

    // Holds the views' notices of changed texts and formats back while it lives; batches nest.
    class Batch {
    public:
        explicit Batch(GridModel& grid) : m_grid(grid) { ++m_grid.m_batches; }
        ~Batch()
        {
            if (--m_grid.m_batches == 0) m_grid.flushChanges();
        }
        Batch(const Batch&) = delete;
        Batch& operator=(const Batch&) = delete;

    private:
        GridModel& m_grid;
    };

    // Counts. A smaller count drops the rows (columns) at the end, a larger one adds empty ones
    // and keeps what the others hold.
    int rows() const { return int(m_rows.size()); }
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
    // Inserts a row before `row` (the end when -1) whose column 0 takes the text as it is.
    void insertRow(const QString& col0Text, int row);
    void removeRow(int row);

    // Column widths and row heights in twips; -1 is the view's default.
    int colWidth(int col) const;
    void setColWidth(int col, int twips);
    int rowHeight(int row) const;
    void setRowHeight(int row, int twips);

    // A height below the minimum reads back as set and shows at the minimum (0: no minimum).
    int minRowHeight() const { return m_minRowHeight; }
    void setMinRowHeight(int twips);
    // The height the row shows: its own (or -1, the view's default) raised to the minimum.
    int shownRowHeight(int row) const;

    // Per-column alignment (0: the view's default).
    int colAlignment(int col) const;
    void setColAlignment(int col, int code);

    // Cell format. The setters check the address and the values.
    CellFormat format(int row, int col) const;
    int cellAlignment(int row, int col) const;
    void setCellAlignment(int row, int col, int code);
    void setCellTextColor(int row, int col, const QColor& color);
    void setCellBackColor(int row, int col, const QColor& color);
    void setCellFontSize(int row, int col, double size);
    void setCellBold(int row, int col, bool bold);
    void setCellUnderline(int row, int col, bool underline);
    void setCellBorder(int row, int col, const CellBorder& border);
    // The alignment a cell shows: its own code, else its column's (0 when neither has one).
    int shownAlignment(int row, int col) const;
    static Qt::Alignment alignmentFlags(int code);

    // Colours of the fixed cells; invalid: the palette's button colour and the default text.
    QColor headerBackColor() const { return m_headerBack; }
    void setHeaderBackColor(const QColor& color);
    QColor headerTextColor() const { return m_headerText; }
    void setHeaderTextColor(const QColor& color);

    // Merging.
    int mergeMode() const { return m_mergeMode; }
    void setMergeMode(int mode);
    bool mergeRow(int row) const;
    void setMergeRow(int row, bool merge);
    bool mergeCol(int col) const;
    void setMergeCol(int col, bool merge);
    // The merged runs of a row as (first column, number of columns), each at least two wide.
    std::vector<std::pair<int, int>> rowSpans(int row) const;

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
    // Roles by which the view's delegate asks for a cell's font size (0: the grid's), bold and
    // underline.
    static constexpr int FontSizeRole = Qt::UserRole + 2;
    static constexpr int BoldRole = Qt::UserRole + 3;
    static constexpr int UnderlineRole = Qt::UserRole + 4;

Q_SIGNALS:
    void colWidthChanged(int col);
    void rowHeightChanged(int row);
    void colHiddenChanged(int col);
    void rowHiddenChanged(int row);
    // The merged runs of the row may have changed (texts, marks, mode).
    void rowSpansChanged(int row);

private:
    struct Cell {
        QString text;
        // The index of the cell's format in the grid's table of formats (0: none).
        std::uint32_t format = 0;
    };
    struct RowData {
        Cell* cells = nullptr; // the row's cells, one a column, in one of the blocks
        int height = -1;
        bool hidden = false;
        bool merge = false;
    };
    struct ColData {
        int width = -1;
        int alignment = 0;
        bool hidden = false;
        bool merge = false;
    };
    void checkRow(int row) const;
    void checkCol(int col) const;
    static void checkAlignment(int code);
    bool isFixed(int row, int col) const { return row < m_fixedRows || col < m_fixedCols; }
    bool rowMerges(int row) const;
    Cell& cell(int row, int col) { return m_rows[size_t(row)].cells[col]; }
    const Cell& cell(int row, int col) const { return m_rows[size_t(row)].cells[col]; }
    const CellFormat& formatOf(int row, int col) const { return m_formats[cell(row, col).format]; }
    // Empty cells for a new row, from the blocks (none while the grid has no columns).
    Cell* takeCells();
    // Empties the cells of a row that goes and keeps them for the next row to come.
    void giveBackCells(Cell* cells);
    // A row of empty cells before `row`.
    void insertEmptyRow(int row);
    // The views told of the rows inserted in the batch and not told yet.
    void announceRows();
    // The grid's row of a row the views count.
    int modelRow(int viewRow) const
    {
        return viewRow < m_untoldFirst ? viewRow : viewRow + m_untoldCount;
    }
    // The kinds of format change the step store below knows.
    enum class FormatStep : std::uint8_t {
        Alignment,
        TextColor,
        NoTextColor,
        BackColor,
        NoBackColor,
        FontSize,
        Bold,
        Underline,
        Border
    };
    // Gives the cell the format `change` makes of its present one. `value` tells the change
    // apart from the others of its kind, or is empty when it cannot (no step is kept then).
    template <typename Change>
    void changeFormat(int row, int col, FormatStep step, std::optional<std::uint64_t> value,
                      Change&& change);
    // The index of a format in the table, added when it is not there yet.
    std::uint32_t formatIndex(const CellFormat& format);
    // A colour as a step value: only RGB colours and the invalid one, which it gives exactly.
    static std::optional<std::uint64_t> colorStep(const QColor& color);
    // A cell written: the views hear of it now, or at the end of the batch.
    void cellChanged(int row, int col, const QList<int>& roles);
    void flushChanges();

    struct FormatHash {
        size_t operator()(const CellFormat& f) const;
    };
    // A change of kind `step` with `value` made of format `from` the format `to`.
    struct FormatStepMemo {
        std::uint32_t from = 0;
        std::uint32_t to = 0;
        std::uint64_t value = 0;
        FormatStep step = FormatStep::Alignment;
        bool known = false;
    };

    // The cells, in blocks of the cells of many rows: a painting adds thousands of rows one at
    // a time, and a block of memory for each would cost more than the row's texts. The cells
    // of rows taken away wait for the next rows to come.
    std::vector<std::unique_ptr<Cell[]>> m_blocks;
    std::vector<Cell*> m_freeCells;
    std::vector<RowData> m_rows;
    std::vector<ColData> m_colData;
    // The distinct formats the cells have had, the empty one first: a grid shows a handful of
    // formats over many cells, so a cell keeps only the index of its own.
    std::vector<CellFormat> m_formats{CellFormat()};
    std::unordered_map<CellFormat, std::uint32_t, FormatHash> m_formatIndex{{CellFormat(), 0}};
    // The last format changes, by a hash of their kind, value and first format: a painting
    // makes the same few changes over and over.
    std::array<FormatStepMemo, 256> m_steps{};
    int m_batches = 0;
    // The first row written in the batch (-1: none).
    int m_firstChanged = -1;
    // The run of rows inserted in the batch that the views have not been told of.
    int m_untoldFirst = 0;
    int m_untoldCount = 0;
    int m_cols = 0;
    int m_fixedRows = 0;
    int m_fixedCols = 0;
    int m_minRowHeight = 0;
    int m_mergeMode = 0;
    QColor m_headerBack;
    QColor m_headerText;
};

} // namespace wid
