#pragma once

#include "platform/workbook/Area.h"
#include "platform/workbook/Constants.h"
#include "platform/workbook/Style.h"

#include <QHash>
#include <QString>
#include <functional>
#include <memory>
#include <vector>

// The application and its workbooks.
namespace wb {

class Worksheet;
class Application;
class Range;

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
    // The sheet of the name in any letter case, as the application compares sheet names;
    // nullptr when missing. Found at once, however many sheets the workbook holds.
    Worksheet* sheetAnyCase(const QString& name) const;
    // Like the application's Worksheets(name): throws rt::Error (9) when there is none.
    Worksheet& Worksheets(const QString& name) const;
    Worksheet& Worksheets(int index) const;
    const std::vector<std::shared_ptr<Worksheet>>& sheets() const { return m_sheets; }
    // A new sheet; a name another sheet has in any letter case is refused with rt::Error (1004).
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

    // A copy of the whole workbook, its sheets, cells and styles its own, belonging to `app`:
    // changes to either leave the other as it was. Until either is changed they share the values
    // their formulas calculate.
    std::shared_ptr<Workbook> copyFor(Application* app) const;

private:
    friend class Worksheet;
    friend class Application;
    Application* m_app;
    QString m_defaultName;
    QString m_fullName;
    bool m_template = false;
    std::vector<std::shared_ptr<Worksheet>> m_sheets;
    // The sheets by their names in one letter case (sheetNameKey), kept with m_sheets and the
    // sheets' names.
    QHash<QString, Worksheet*> m_byName;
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
    // The standard font of new workbooks, whose digit is the unit of column widths. At 9.9
    // points Arial's digit is 7 pixels on the screen and 46 dots at 600 dpi, as at 10 points, so
    // the widths show and print as in a workbook of Arial 10; and the application that prints
    // here (LibreOffice) measures it as 5.5 points, so that the page grids, drawn in that
    // unit, print at their millimetres (at 10 points the unit is 5.55 points and a 185-mm frame
    // prints 186.2 mm wide).
    QString StandardFont = QStringLiteral("Arial");
    double StandardFontSize = 9.9;

    Workbook* ActiveWorkbook() const { return m_active; }
    void setActiveWorkbook(Workbook* wb) { m_active = wb; }
    // The selected cells of the active sheet of the active workbook; nothing without one.
    Range Selection() const;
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

// A sheet name in the one letter case in which the names a sheet-name comparison takes for one
// are the same text: each character case-folded alone, as QString::compare folds it.
QString sheetNameKey(const QString& name);

// A text made fit to be a sheet name: at most 31 characters, each of : \ / ? * [ ] replaced by
// "_", no apostrophe at either end.
QString validSheetName(const QString& text);

// Legacy binary names become their Open XML successors: .xls -> .xlsx, .xlt -> .xltx.
QString openXmlFileName(const QString& fileName);

} // namespace wb
