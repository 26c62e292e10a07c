#pragma once

#include "platform/workbook/Area.h"
#include "platform/workbook/CellStore.h"
#include "platform/workbook/ColumnLines.h"
#include "platform/workbook/Range.h"
#include "platform/workbook/SheetParts.h"
#include "platform/workbook/Value.h"

#include <QHash>
#include <QSet>
#include <QString>
#include <map>
#include <memory>
#include <optional>
#include <set>
#include <typeindex>
#include <typeinfo>
#include <vector>

namespace wb {

class Workbook;

class Worksheet : public std::enable_shared_from_this<Worksheet> {
public:
    // Worksheet.cpp
    Worksheet(Workbook* parent, QString name);

    const QString& Name() const { return m_name; }
    // Renames the sheet; throws rt::Error (1004) for a name the application refuses: empty,
    // longer than 31 characters, with one of : \ / ? * [ ] or already used in the workbook.
    void setName(const QString& name);
    Workbook* Parent() const { return m_parent; }
    // A hidden sheet stays in the workbook, is not shown among its tabs and is not printed.
    bool Visible() const { return m_visible; }
    void setVisible(bool visible) { m_visible = visible; }
    int Index() const; // 1-based position in the workbook
    void Activate();
    void Delete();
    void Move(Worksheet* before, Worksheet* after);

    Range Cells();
    Range Cells(int row, int col);
    Range range(const QString& address);
    Range range(const Range& from, const Range& to);
    Range Rows(int first, int last = 0);
    Range Columns(int first, int last = 0);
    Range UsedRange();
    // The last row of the used range, found without measuring its columns: a walk that asks for
    // it while it changes the sheet need not look at every row again.
    int lastUsedRow() const;

    // Hyperlinks inside and outside the workbook.
    void addHyperlink(const Range& anchor, const QString& address, const QString& subAddress,
                      const QString& screenTip, const QString& textToDisplay);
    std::vector<Hyperlink>& hyperlinks() { return m_hyperlinks; }
    const std::vector<Hyperlink>& hyperlinks() const { return m_hyperlinks; }

    // Pictures: left, top, width and height in points; a width or height below 0 takes the
    // image's own size. Throws rt::Error when the file cannot be read as an image.
    Picture& addPicture(const QString& fileName, double left, double top, double width,
                        double height);
    std::vector<Picture>& pictures() { return m_pictures; }
    const std::vector<Picture>& pictures() const { return m_pictures; }
    double leftOf(int col) const; // points from the sheet's left edge to the column
    double topOf(int row) const;

    PageSetup& pageSetup() { return m_pageSetup; }
    const PageSetup& pageSetup() const { return m_pageSetup; }
    // Manual page breaks: the row (column) that begins a new page.
    std::set<int>& hPageBreaks() { return m_hBreaks; }
    const std::set<int>& hPageBreaks() const { return m_hBreaks; }
    // The i-th horizontal break (1-based, in row order) moved to the row; one past the last
    // adds a break there. The sheets have no automatic breaks: any further index is refused
    // with rt::Error (9). Dragging a break off removes it; a missing one is refused the same way.
    void setHPageBreakLocation(int index, int row);
    void dragOffHPageBreak(int index);
    std::set<int>& vPageBreaks() { return m_vBreaks; }
    const std::set<int>& vPageBreaks() const { return m_vBreaks; }
    // The last sort of a block, kept with the sheet; none when the sheet was never sorted.
    std::optional<SortState>& sortState() { return m_sortState; }
    const std::optional<SortState>& sortState() const { return m_sortState; }
    SheetView& view() { return m_view; }
    const SheetView& view() const { return m_view; }

    // Cells, merges, rows and columns as stored.
    static quint64 key(int row, int col) { return CellStore::key(row, col); }
    static int keyRow(quint64 k) { return static_cast<int>(k >> 16); }
    static int keyCol(quint64 k) { return static_cast<int>(k & 0xFFFF); }
    const CellStore& cells() const { return m_cells; }
    // Nothing of the sheet is held for writing any more (the reader of its file is done): its
    // copies share its cells and its rows until either is written (SharedUntilWritten.h).
    void settle()
    {
        m_cells.settle();
        m_rows.settle();
    }
    CellStore& cellsRef()
    {
        touch();
        return m_cells;
    }
    const Cell* cellAt(int row, int col) const;
    Cell& cellRef(int row, int col); // creates the cell with its inherited format
    // Creates the missing cells of columns c1..c2 of the row as cellRef creates each.
    void makeCells(int row, int c1, int c2);
    void removeCell(int row, int col);
    int styleAt(int row,
                int col) const; // the format the cell shows (its own, its row's or column's)
    const std::vector<Area>& merges() const { return m_merges; }
    std::vector<Area>& mergesRef()
    {
        touch();
        m_mergeIndexed = false;
        return m_merges;
    }
    // Merges the block: merges it meets are undone first.
    void addMerge(const Area& a);
    // Undoes the merges that meet the block, as eraseMergesIf with Area::intersects does.
    void eraseMergesMeeting(const Area& a);
    // The merges that lie wholly in the block, in the list's order.
    std::vector<Area> mergesWithin(const Area& a) const;
    // Puts the merge at the end of the list, as a push onto `mergesRef()` does, and removes
    // the merges for which pred(area) holds; both keep the look-up of merges as it stands,
    // where handing out the list makes it be built again.
    void appendMerge(const Area& a);
    template <typename P> void eraseMergesIf(P&& pred)
    {
        touch();
        eraseFromMergeList(pred);
        if (m_mergeIndexed)
            std::erase_if(m_mergeIndex, [&](const MergeEntry& e) { return pred(e.area); });
    }
    Area mergeAreaOf(int row, int col) const;
    // (handing the rows out for change forgets the row rowStyleAt found last)
    std::map<int, LineInfo>& rowInfo()
    {
        m_rowHint.known = false;
        return m_rows.own();
    }
    const std::map<int, LineInfo>& rowInfo() const { return m_rows.get(); }
    // (handing the columns out for change forgets what columnsFormattedOtherwise found)
    ColumnLines& columnInfo()
    {
        m_colsOtherwise.reset();
        return m_cols;
    }
    const ColumnLines& columnInfo() const { return m_cols; }
    // The format of the last column (-1: none) and, in column order, the columns of a format of
    // their own other than that one, with it: what a whole row without a format of its own
    // must show in cells once it is given one. Found by a walk of the columns' runs and kept
    // until the columns are changed.
    struct ColumnsOtherwise {
        int base = -1;
        std::vector<std::pair<int, int>> columns; // (column, format)
    };
    const ColumnsOtherwise& columnsFormattedOtherwise() const;
    double rowHeight(int row) const;
    double columnWidth(int col) const;
    // Height of every row without a height of its own; -1: the standard one. Setting the
    // height of all rows of the sheet at once sets this.
    double defaultRowHeight() const { return m_defaultRowHeight; }
    void setDefaultRowHeight(double h)
    {
        m_defaultRowHeight = h;
        touch();
    }

    // Bumps the workbook's change counter (calculated values are then computed again).
    void touch() const;

    // Worksheet_Calc.cpp
    // What the cell holds after calculation, and what it shows.
    Value valueAt(int row, int col) const;
    QString textAt(int row, int col) const;
    // What `make` gives from the sheet's cells and values, made once and kept with the values
    // while the workbook stands unchanged, shared like them by the copies taken meanwhile. `what`
    // names it with everything `make` takes besides the workbook; `make` reads the workbook
    // only. A change of the workbook makes it again.
    template <typename T, typename F>
    std::shared_ptr<const T> keptWhileUnchanged(const QString& what, F&& make) const
    {
        const std::type_index type(typeid(T));
        if (std::shared_ptr<const void> kept = findKept(type, what))
            return std::static_pointer_cast<const T>(kept);
        std::shared_ptr<const T> made = std::make_shared<const T>(make());
        keep(type, what, made);
        return made;
    }

    // Worksheet_Shift.cpp
    // Insert (count > 0) or delete (count < 0) whole rows or columns, or shift the cells of a
    // band [spanFirst, spanLast] of columns (rows) only; everything on the sheet moves with them
    // and every formula of the workbook that points here is adjusted.
    void shift(bool byRows, int at, int count, int spanFirst = 1, int spanLast = 0);

private:
    // Worksheet_Shift.cpp: what a shift moves, one kind of thing each.
    void refuseShiftOffSheet(const ShiftSpec& s) const;
    void shiftFormulas(const ShiftSpec& s);
    void shiftCells(const ShiftSpec& s);
    void shiftWholeRowsOfCells(const ShiftSpec& s);
    void shiftLineInfo(const ShiftSpec& s);
    void shiftMerges(const ShiftSpec& s);
    void shiftMergesOfWholeRows(const ShiftSpec& s);
    void shiftHyperlinks(const ShiftSpec& s);
    void shiftPictures(const ShiftSpec& s);
    void shiftPageBreaks(const ShiftSpec& s);
    void shiftPrintArea(const ShiftSpec& s);
    void shiftSortState(const ShiftSpec& s);
    int lineStyleAt(int row, int col) const;         // the format of the place's row or column
    int rowStyleAt(int row) const;                   // the row's own format, -1 when it has none
    int lineStyleGiven(int rowStyle, int col) const; // the same, the row's own format given

    friend class Workbook;
    Workbook* m_parent;
    QString m_name;
    bool m_visible = true;
    CellStore m_cells;
    std::vector<Area> m_merges;
    // The merges ordered by their first row, with the most rows one takes, so a look-up walks
    // only the merges that begin near the rows it asks about. `order` grows along the list, so
    // the first merge of the list among several is the one with the least.
    struct MergeEntry {
        int r1;
        quint64 order;
        Area area;
    };
    void indexMerges() const;
    template <typename F> void forEachMergeMeeting(const Area& a, F&& f) const;
    mutable std::vector<MergeEntry> m_mergeIndex;
    mutable quint64 m_mergeOrder = 0;
    mutable int m_mergeHeight = 0;
    mutable bool m_mergeIndexed = false;
    // While the index stands: the order of each merge of the list, in the list's order (so an
    // entry of the index finds its merge in the list by a search), and how many merges of the
    // list are odd (one cell, or rows upside down), which any shift of rows changes.
    mutable std::vector<quint64> m_mergeOrders;
    mutable int m_mergeOdd = 0;
    static bool oddMerge(const Area& a) { return a.isCell() || a.r1 > a.r2; }
    // Removes the merges of the list for which pred(area) holds, with their orders.
    template <typename P> void eraseFromMergeList(P&& pred)
    {
        if (!m_mergeIndexed) {
            std::erase_if(m_merges, pred);
            return;
        }
        size_t out = 0;
        for (size_t i = 0; i < m_merges.size(); ++i) {
            if (pred(m_merges[i])) continue;
            if (out != i) {
                m_merges[out] = m_merges[i];
                m_mergeOrders[out] = m_mergeOrders[i];
            }
            ++out;
        }
        m_merges.resize(out);
        m_mergeOrders.resize(out);
    }
    SharedUntilWritten<std::map<int, LineInfo>> m_rows;
    // The row rowStyleAt was asked about last, with the first line of the map at or after it:
    // asked again, or for the row after it (a walk down the rows), it answers without a search.
    // It stands in the map, so it is forgotten wherever the map may change: the map handed out
    // for change, the sheet's own shift of rows, a copy of the sheet.
    struct RowLineHint {
        RowLineHint() = default;
        RowLineHint(const RowLineHint&) {}
        RowLineHint& operator=(const RowLineHint&)
        {
            known = false;
            return *this;
        }
        int row = 0;
        std::map<int, LineInfo>::const_iterator at;
        bool known = false;
    };
    mutable RowLineHint m_rowHint;
    ColumnLines m_cols;
    mutable std::optional<ColumnsOtherwise> m_colsOtherwise;
    std::vector<Hyperlink> m_hyperlinks;
    std::vector<Picture> m_pictures;
    PageSetup m_pageSetup;
    std::set<int> m_hBreaks, m_vBreaks;
    SheetView m_view;
    std::optional<SortState> m_sortState;
    double m_defaultRowHeight = -1;
    // The calculated values of the formulas (Worksheet_Calc.cpp), valid at the workbook's change
    // counter m_calcGeneration. The copies of a workbook taken while it stands unchanged share
    // them (Workbook::copyFor): a kept copy of a workbook read before gives what its first
    // reading calculated. A change gives the changed copy values of its own.
    struct CalcValues;
    CalcValues& calcValues() const;
    void calcAlone() const;
    std::shared_ptr<const void> findKept(std::type_index type, const QString& what) const;
    void keep(std::type_index type, const QString& what, std::shared_ptr<const void> made) const;
    mutable std::shared_ptr<CalcValues> m_calc;
    mutable quint64 m_calcGeneration = ~0ull;
    mutable QSet<quint64> m_evaluating; // cells whose formulas are being calculated
    // The used block as last walked, valid while the workbook's change counter and the number
    // of cells and merges are those it was walked at (a loop that reads it at every row walks
    // the cells once per change, not once per row).
    Area usedArea() const;
    mutable Area m_used{1, 1, 1, 1};
    mutable quint64 m_usedGeneration = ~0ull;
    mutable size_t m_usedCells = 0, m_usedMerges = 0;
};

} // namespace wb
