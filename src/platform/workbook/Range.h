#pragma once

#include "platform/workbook/Area.h"
#include "platform/workbook/Constants.h"
#include "platform/workbook/Style.h"

#include <QString>
#include <QVariant>
#include <functional>
#include <memory>

namespace wb {

class Worksheet;
struct Cell;
class FontRef;
class BorderRef;
class InteriorRef;
class CharactersRef;

// A block of cells of one worksheet, as the automation interface hands it out. A default
// Range is "nothing".
class Range {
public:
    Range() = default;
    Range(std::shared_ptr<Worksheet> sheet, Area area) : m_sheet(std::move(sheet)), m_area(area) {}

    bool isNothing() const { return !m_sheet; }
    wb::Worksheet* Parent() const { return m_sheet.get(); } // the worksheet
    const std::shared_ptr<wb::Worksheet>& sheetPtr() const { return m_sheet; }
    const Area& area() const { return m_area; }

    int Row() const { return m_area.r1; }
    int Column() const { return m_area.c1; }
    int RowsCount() const { return m_area.rows(); }
    int ColumnsCount() const { return m_area.cols(); }
    long long CountLarge() const { return static_cast<long long>(m_area.rows()) * m_area.cols(); }
    QString Address(bool absolute = true) const { return m_area.address(absolute); }

    Range Cells(int row, int col) const; // relative to the top-left cell, 1-based
    Range Offset(int rows, int cols) const;
    Range Resize(int rows, int cols) const;
    Range EntireRow() const;
    Range EntireColumn() const;
    Range MergeArea() const;
    bool MergeCells() const;

    QVariant Value() const;
    void setValue(const QVariant& v);
    // A constant, never a formula, whatever the text begins with.
    void setConstant(const QVariant& v);
    // One row of values in one assignment, from the first cell to the right.
    void setValues(const QVariantList& values);
    QString Text() const;
    QString Formula() const;
    void setFormula(const QString& formula);
    QString FormulaR1C1() const;
    void setFormulaR1C1(const QString& formula);
    bool HasFormula() const;

    QString NumberFormat() const;
    void setNumberFormat(const QString& format);
    double ColumnWidth() const;
    void setColumnWidth(double width);
    double RowHeight() const;
    void setRowHeight(double height);
    int HorizontalAlignment() const;
    void setHorizontalAlignment(int a);
    int VerticalAlignment() const;
    void setVerticalAlignment(int a);
    int Orientation() const;
    void setOrientation(int degreesOrConstant);
    bool WrapText() const;
    void setWrapText(bool on);
    bool ShrinkToFit() const;
    void setShrinkToFit(bool on);
    // The indent of a left- or right-aligned text, in levels of three blanks of the workbook's
    // standard font.
    int IndentLevel() const;
    void setIndentLevel(int levels);

    FontRef Font() const;
    InteriorRef Interior() const;
    BorderRef Borders(int index = 0) const; // 0: every edge and inside line
    CharactersRef Characters(int start, int length) const;

    void Merge();
    void UnMerge();
    void Clear();
    void ClearContents();
    void ClearFormats();
    void Delete(int shift = 0);
    void Insert(int shift = 0);
    void AutoFit(); // columns: widths from their contents; rows: standard heights
    void Select() const;
    // Makes the range's first cell the active cell; a range outside the selection becomes
    // the selection.
    void Activate() const;
    // Scrolls the sheet's view so that the range's first row and column are in view.
    void Show() const;
    // Position and size in points.
    double Left() const;
    double Top() const;
    double Width() const;
    double Height() const;
    // Sorts the rows of the block by the values in the key cell's column (numbers before texts,
    // texts without regard to case, empty cells last); cells move with their formats. A block
    // that holds merged cells is refused, as the application refuses it.
    void Sort(const Range& key, int order = xl::Ascending);
    // The options of the application's sort of a block by rows: the order, whether the first
    // row is a header that stays (xl::Yes) or takes part (xl::No), and whether letter case
    // decides. Only the normal order (1) and top-to-bottom are given; other values are refused.
    struct SortOptions {
        int order = xl::Ascending;
        int header = xl::No;
        int orderCustom = 1;
        bool matchCase = false;
        int orientation = xl::TopToBottom;
    };
    void Sort(const Range& key, const SortOptions& options);
    // Copies values, formulas (relative references stay relative), formats, merges and lines
    // onto the block of the same size that starts at the destination's top-left cell.
    void Copy(const Range& destination) const;
    // Moves the block to the destination on the same sheet: values, formulas, formats, merges
    // and lines go there and the source is left empty. References that lie wholly in the
    // block, in the moved formulas and in every formula of the workbook, follow it; the moved
    // formulas keep pointing at the cells outside the block they pointed at.
    void Cut(const Range& destination) const;

    // Whole-cell or part search in the block; options left out are the remembered ones.
    Range Find(const QString& what, const Range& after = {}, int lookIn = 0, int lookAt = 0,
               int searchOrder = 0, int searchDirection = 0, int matchCase = -1) const;
    Range FindNext(const Range& after = {}) const;
    // Cells of a kind; only xl::LastCell (11), the cell at the last used row and the last used
    // column of the sheet, is given; any other type is refused with rt::Error.
    Range SpecialCells(int type) const;

    // Applies a change of format to every cell of the block (and the row or column formats
    // of whole rows and columns).
    // `alsoEach`, when given, is called for every cell of the block the change walks (the
    // cells the block holds once it is changed) that holds runs of characters formatted on
    // their own.
    void changeStyle(const std::function<void(Style&)>& change,
                     const std::function<void(Cell&)>& alsoEach = {}) const;
    Style firstStyle() const;

private:
    std::shared_ptr<wb::Worksheet> m_sheet;
    Area m_area;
};

} // namespace wb
