#pragma once

#include "platform/workbook/Constants.h"
#include "platform/workbook/Formula.h"
#include "platform/workbook/Style.h"
#include "platform/workbook/Value.h"

#include <QByteArray>
#include <QHash>
#include <QString>
#include <QVariant>
#include <functional>
#include <map>
#include <memory>
#include <set>
#include <vector>

// The spreadsheet application as the program drives it: an application with its workbooks,
// worksheets and ranges, kept in memory and saved to .xlsx files (Xlsx.h).
namespace wb {

class Application;
class Workbook;
class Worksheet;
class Range;

struct Area {
    int r1 = 1, c1 = 1, r2 = 1, c2 = 1;
    bool contains(int r, int c) const { return r >= r1 && r <= r2 && c >= c1 && c <= c2; }
    bool intersects(const Area& o) const
    {
        return r1 <= o.r2 && o.r1 <= r2 && c1 <= o.c2 && o.c1 <= c2;
    }
    bool contains(const Area& o) const
    {
        return o.r1 >= r1 && o.r2 <= r2 && o.c1 >= c1 && o.c2 <= c2;
    }
    int rows() const { return r2 - r1 + 1; }
    int cols() const { return c2 - c1 + 1; }
    bool isCell() const { return r1 == r2 && c1 == c2; }
    bool entireRows() const { return c1 == 1 && c2 == MaxCols; }
    bool entireCols() const { return r1 == 1 && r2 == MaxRows; }
    bool operator==(const Area&) const = default;
    QString address(bool absolute = true) const; // "$A$1:$B$2", "$A$1", "$3:$5", "$A:$C"
};

// "A1", "$A$1:$C$5", "A:C", "3:5" (an optional "Sheet!" in front is ignored).
// Throws rt::Error for an address it cannot read.
Area parseAddress(const QString& address);

struct Cell {
    Value value;
    QString formula; // R1C1 with "=", empty when the cell holds a constant
    int style = 0;
    std::vector<TextRun> runs; // rich text: fonts of character runs
    bool hasContent() const { return !value.isEmpty() || !formula.isEmpty(); }
};

struct Hyperlink {
    int row = 1, col = 1;
    QString address;    // outside the workbook; empty for a link inside it
    QString subAddress; // "'Sheet'!A1"
    QString screenTip;
    QString textToDisplay;
    bool operator==(const Hyperlink&) const = default;
};

struct Picture {
    QString name;
    QByteArray data;                 // the image file's bytes
    QString format;                  // "png" or "jpeg"
    int row = 1, col = 1;            // the cell that holds the top-left corner
    double offsetX = 0, offsetY = 0; // points from that cell's corner
    double width = 0, height = 0;    // points
    bool operator==(const Picture&) const = default;
};

struct PageSetup {
    QString printArea;      // A1 address, empty for none
    QString printTitleRows; // "$1:$3", empty for none
    double leftMargin = 54, rightMargin = 54, topMargin = 72, bottomMargin = 72; // points
    double headerMargin = 36, footerMargin = 36;
    bool centerHorizontally = false;
    bool centerVertically = false;
    int orientation = xl::Portrait;
    int paperSize = xl::PaperA4;
    int printQuality = 600;
    int zoom = 100; // percent; 0 when the pages are fitted instead
    int fitToPagesWide = 1;
    int fitToPagesTall = 1;
    bool operator==(const PageSetup&) const = default;
};

struct SheetView {
    int splitRow = 0;    // rows above the split
    int splitColumn = 0; // columns left of the split
    bool freezePanes = false;
    int zoom = 100;
    bool displayZeros = true;
    bool displayGridlines = true;
    int view = xl::NormalView;
    int scrollRow = 1;    // first visible row
    int scrollColumn = 1; // first visible column
    QString selection = QStringLiteral("A1");
    QString activeCell = QStringLiteral("A1");
    bool operator==(const SheetView&) const = default;
};

struct LineInfo {     // a row or a column
    double size = -1; // height or width; -1: the standard one
    int style = -1;   // format of the whole row or column; -1: none
    bool hidden = false;
    bool operator==(const LineInfo&) const = default;
};

constexpr double kStandardRowHeight = 12.75;  // points, for the standard font Arial 10
constexpr double kStandardColumnWidth = 8.43; // characters

// Width of a column in points from its width in characters of the standard font.
double columnWidthToPoints(double width);

class Worksheet : public std::enable_shared_from_this<Worksheet> {
public:
    Worksheet(Workbook* parent, QString name);

    const QString& Name() const { return m_name; }
    // Renames the sheet; throws rt::Error (1004) for a name the application refuses: empty,
    // longer than 31 characters, with one of : \ / ? * [ ] or already used in the workbook.
    void setName(const QString& name);
    Workbook* Parent() const { return m_parent; }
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
    std::set<int>& vPageBreaks() { return m_vBreaks; }
    const std::set<int>& vPageBreaks() const { return m_vBreaks; }
    SheetView& view() { return m_view; }
    const SheetView& view() const { return m_view; }

    // Cells, merges, rows and columns as stored.
    static quint64 key(int row, int col)
    {
        return (static_cast<quint64>(row) << 16) | static_cast<quint64>(col);
    }
    static int keyRow(quint64 k) { return static_cast<int>(k >> 16); }
    static int keyCol(quint64 k) { return static_cast<int>(k & 0xFFFF); }
    const std::map<quint64, Cell>& cells() const { return m_cells; }
    const Cell* cellAt(int row, int col) const;
    Cell& cellRef(int row, int col); // creates the cell with its inherited format
    void removeCell(int row, int col);
    int styleAt(int row,
                int col) const; // the format the cell shows (its own, its row's or column's)
    const std::vector<Area>& merges() const { return m_merges; }
    std::vector<Area>& mergesRef()
    {
        touch();
        return m_merges;
    }
    Area mergeAreaOf(int row, int col) const;
    std::map<int, LineInfo>& rowInfo() { return m_rows; }
    const std::map<int, LineInfo>& rowInfo() const { return m_rows; }
    std::map<int, LineInfo>& columnInfo() { return m_cols; }
    const std::map<int, LineInfo>& columnInfo() const { return m_cols; }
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

    // What the cell holds after calculation, and what it shows.
    Value valueAt(int row, int col) const;
    QString textAt(int row, int col) const;

    // Insert (count > 0) or delete (count < 0) whole rows or columns, or shift the cells of a
    // band [spanFirst, spanLast] of columns (rows) only; everything on the sheet moves with them
    // and every formula of the workbook that points here is adjusted.
    void shift(bool byRows, int at, int count, int spanFirst = 1, int spanLast = 0);

    // Bumps the workbook's change counter (calculated values are then computed again).
    void touch() const;

private:
    friend class Workbook;
    Workbook* m_parent;
    QString m_name;
    std::map<quint64, Cell> m_cells;
    std::vector<Area> m_merges;
    std::map<int, LineInfo> m_rows, m_cols;
    std::vector<Hyperlink> m_hyperlinks;
    std::vector<Picture> m_pictures;
    PageSetup m_pageSetup;
    std::set<int> m_hBreaks, m_vBreaks;
    SheetView m_view;
    double m_defaultRowHeight = -1;
    mutable QHash<quint64, Value> m_calc;
    mutable quint64 m_calcGeneration = ~0ull;
};

class Workbook {
public:
    explicit Workbook(Application* app, QString name = {});

    Application* application() const { return m_app; }
    // The file name with extension (no folder), or "Книга1" for a workbook never saved.
    QString Name() const;
    const QString& FullName() const { return m_fullName; }
    QString Path() const;
    bool isTemplate() const { return m_template; }

    int Count() const { return static_cast<int>(m_sheets.size()); }
    Worksheet* sheet(int index) const;           // 1-based; nullptr out of range
    Worksheet* sheet(const QString& name) const; // exact name; nullptr when missing
    // Like the application's Worksheets(name): throws rt::Error (9) when there is none.
    Worksheet& Worksheets(const QString& name) const;
    Worksheet& Worksheets(int index) const;
    const std::vector<std::shared_ptr<Worksheet>>& sheets() const { return m_sheets; }
    Worksheet* addSheet(Worksheet* before = nullptr, Worksheet* after = nullptr,
                        const QString& name = {});
    void removeSheet(Worksheet* sheet);
    void moveSheet(Worksheet* sheet, Worksheet* before, Worksheet* after);
    Worksheet* ActiveSheet() const { return m_active; }
    void setActiveSheet(Worksheet* sheet) { m_active = sheet; }

    // Saves atomically; legacy names (.xls, .xlt) become their Open XML names.
    void Save();
    void SaveAs(const QString& fileName);
    void setFullName(const QString& path);
    bool Saved() const { return m_savedGeneration == m_generation; }
    void markSaved() { m_savedGeneration = m_generation; }

    StylePool& styles() { return m_styles; }
    const StylePool& styles() const { return m_styles; }

    quint64 generation() const { return m_generation; }
    void touch() { ++m_generation; }

private:
    friend class Worksheet;
    friend class Application;
    Application* m_app;
    QString m_defaultName;
    QString m_fullName;
    bool m_template = false;
    std::vector<std::shared_ptr<Worksheet>> m_sheets;
    Worksheet* m_active = nullptr;
    StylePool m_styles;
    quint64 m_generation = 0;
    quint64 m_savedGeneration = 0;
};

// The Find options the application remembers between calls.
struct FindOptions {
    int lookIn = xl::Formulas;
    int lookAt = xl::Part;
    int searchOrder = xl::ByRows;
    int searchDirection = xl::Next;
    bool matchCase = false;
};

class Application {
public:
    Application();
    ~Application();

    bool ScreenUpdating = true;
    bool DisplayAlerts = true;
    bool Visible = false;
    int Calculation = xl::CalculationAutomatic;
    QString StandardFont = QStringLiteral("Arial");
    double StandardFontSize = 10;

    Workbook* ActiveWorkbook() const { return m_active; }
    void setActiveWorkbook(Workbook* wb) { m_active = wb; }
    const std::vector<std::shared_ptr<Workbook>>& workbooks() const { return m_workbooks; }
    // A new workbook: one sheet, or a copy of the template file when one is given.
    Workbook* addWorkbook(const QString& templateFile = {});
    // Opens a saved workbook; throws rt::Error naming the file when it cannot be read.
    Workbook* open(const QString& fileName);
    void close(Workbook* wb);

    // The save-as dialog: proposed name and file filter in, chosen name or "False" out.
    std::function<QString(const QString& proposed, const QString& filter)> saveAsDialog;
    QString GetSaveAsFilename(const QString& proposed, const QString& filter);

    FindOptions& findOptions() { return m_find; }
    // The last search, for FindNext.
    struct LastFind {
        std::weak_ptr<Worksheet> sheet;
        Area area;
        QString what;
        bool valid = false;
    };
    LastFind& lastFind() { return m_lastFind; }

    int nextWorkbookNumber() { return ++m_bookCounter; }

private:
    std::vector<std::shared_ptr<Workbook>> m_workbooks;
    Workbook* m_active = nullptr;
    FindOptions m_find;
    LastFind m_lastFind;
    int m_bookCounter = 0;
};

// A text made fit to be a sheet name: at most 31 characters, each of : \ / ? * [ ] replaced by
// "_", no apostrophe at either end.
QString validSheetName(const QString& text);

// Legacy binary names become their Open XML successors: .xls -> .xlsx, .xlt -> .xltx.
QString openXmlFileName(const QString& fileName);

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
    // Position and size in points.
    double Left() const;
    double Top() const;
    double Width() const;
    double Height() const;
    // Sorts the rows of the block by the values in the key cell's column (numbers before texts,
    // texts without regard to case, empty cells last); cells move with their formats. A block
    // that holds merged cells is refused, as the application refuses it.
    void Sort(const Range& key, int order = xl::Ascending);
    // Copies values, formulas (relative references stay relative), formats, merges and lines
    // onto the block of the same size that starts at the destination's top-left cell.
    void Copy(const Range& destination) const;

    // Whole-cell or part search in the block; options left out are the remembered ones.
    Range Find(const QString& what, const Range& after = {}, int lookIn = 0, int lookAt = 0,
               int searchOrder = 0, int searchDirection = 0, int matchCase = -1) const;
    Range FindNext(const Range& after = {}) const;

    // Applies a change of format to every cell of the block (and the row or column formats
    // of whole rows and columns).
    void changeStyle(const std::function<void(Style&)>& change) const;
    Style firstStyle() const;

private:
    std::shared_ptr<wb::Worksheet> m_sheet;
    Area m_area;
};

class FontRef {
public:
    explicit FontRef(Range r) : m_r(std::move(r)) {}
    QString Name() const { return font().name; }
    void setName(const QString& v)
    {
        set([&](Font& f) { f.name = v; });
    }
    double Size() const { return font().size; }
    void setSize(double v)
    {
        set([&](Font& f) { f.size = v; });
    }
    bool Bold() const { return font().bold; }
    void setBold(bool v)
    {
        set([&](Font& f) { f.bold = v; });
    }
    bool Italic() const { return font().italic; }
    void setItalic(bool v)
    {
        set([&](Font& f) { f.italic = v; });
    }
    int Underline() const { return font().underline; }
    void setUnderline(int v)
    {
        set([&](Font& f) { f.underline = v; });
    }
    bool Strikethrough() const { return font().strikethrough; }
    void setStrikethrough(bool v)
    {
        set([&](Font& f) { f.strikethrough = v; });
    }
    bool Superscript() const { return font().superscript; }
    void setSuperscript(bool v)
    {
        set([&](Font& f) {
            f.superscript = v;
            if (v) f.subscript = false;
        });
    }
    bool Subscript() const { return font().subscript; }
    void setSubscript(bool v)
    {
        set([&](Font& f) {
            f.subscript = v;
            if (v) f.superscript = false;
        });
    }
    ExcelColor Color() const { return font().color; }
    void setColor(ExcelColor v)
    {
        set([&](Font& f) { f.setColor(v); });
    }
    int ColorIndex() const { return font().colorIndex; }
    void setColorIndex(int v)
    {
        set([&](Font& f) { f.setColorIndex(v); });
    }
    int ThemeColor() const { return font().themeColor; }
    void setThemeColor(int v)
    {
        set([&](Font& f) { f.themeColor = v; });
    }
    Font font() const;
    void set(const std::function<void(Font&)>& change);

private:
    Range m_r;
};

class CharactersFont;

class CharactersRef {
public:
    CharactersRef(Range cell, int start, int length)
        : m_cell(std::move(cell)), m_start(start), m_length(length)
    {
    }
    QString Text() const;
    // The font of the characters: changes apply to them only.
    CharactersFont Font() const;

private:
    friend class CharactersFont;
    Range m_cell;
    int m_start, m_length;
};

class CharactersFont {
public:
    explicit CharactersFont(CharactersRef c) : m_c(std::move(c)) {}
    void setName(const QString& v)
    {
        set([&](wb::Font& f) { f.name = v; });
    }
    void setSize(double v)
    {
        set([&](wb::Font& f) { f.size = v; });
    }
    void setBold(bool v)
    {
        set([&](wb::Font& f) { f.bold = v; });
    }
    void setItalic(bool v)
    {
        set([&](wb::Font& f) { f.italic = v; });
    }
    void setUnderline(int v)
    {
        set([&](wb::Font& f) { f.underline = v; });
    }
    void setSuperscript(bool v)
    {
        set([&](wb::Font& f) {
            f.superscript = v;
            if (v) f.subscript = false;
        });
    }
    void setSubscript(bool v)
    {
        set([&](wb::Font& f) {
            f.subscript = v;
            if (v) f.superscript = false;
        });
    }
    void setColor(ExcelColor v)
    {
        set([&](wb::Font& f) { f.setColor(v); });
    }
    void setColorIndex(int v)
    {
        set([&](wb::Font& f) { f.setColorIndex(v); });
    }
    wb::Font font() const;
    void set(const std::function<void(wb::Font&)>& change);

private:
    CharactersRef m_c;
};

inline CharactersFont CharactersRef::Font() const
{
    return CharactersFont(*this);
}

class BorderRef {
public:
    BorderRef(Range r, int index) : m_r(std::move(r)), m_index(index) {}
    int LineStyle() const { return border().lineStyle; }
    void setLineStyle(int v);
    int Weight() const { return border().weight; }
    void setWeight(int v);
    int ColorIndex() const { return border().colorIndex; }
    void setColorIndex(int v);
    Border border() const;

private:
    void apply(const std::function<void(Border&)>& change);
    Range m_r;
    int m_index;
};

class InteriorRef {
public:
    explicit InteriorRef(Range r) : m_r(std::move(r)) {}
    int ColorIndex() const { return m_r.firstStyle().fill.colorIndex; }
    void setColorIndex(int v)
    {
        m_r.changeStyle([&](Style& s) { s.fill.setColorIndex(v); });
    }
    ExcelColor Color() const { return m_r.firstStyle().fill.color; }
    void setColor(ExcelColor v)
    {
        m_r.changeStyle([&](Style& s) { s.fill.setColor(v); });
    }
    int Pattern() const { return m_r.firstStyle().fill.pattern; }
    void setPattern(int v)
    {
        m_r.changeStyle([&](Style& s) { s.fill.pattern = v; });
    }

private:
    Range m_r;
};

} // namespace wb
