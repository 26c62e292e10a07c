#pragma once

// What the members of clsSpecification share: the titles and headings of a specification
// sheet, searches that leave the application's remembered options alone, the whole-range text
// tests and the guard of a change of the sheet. Internal to specification/.

#include "core/SpecFormColumns.h"
#include "platform/runtime/Text.h"
#include "platform/workbook/Workbook.h"
#include "specification/SpecTables.h"

#include <QString>
#include <QStringList>
#include <memory>
#include <optional>

class clsGorvix;

namespace specws {

using Sheet = std::shared_ptr<wb::Worksheet>;

// The titles of the edit sheet's columns that the operations find by their titles.
inline const QString kTitleOboz =
    velto::SpecFormColumnAt(velto::kSpecFormAColumns, velto::SpecColOboz).caption.toString();
inline const QString kTitleNaim =
    velto::SpecFormColumnAt(velto::kSpecFormAColumns, velto::SpecColNaim).caption.toString();
inline const QString kTitlePrimA =
    velto::SpecFormColumnAt(velto::kSpecFormAColumns, velto::SheetColNote).caption.toString();
inline const QString kTitlePrimB =
    velto::SpecFormColumnAt(velto::kSpecFormBColumns, velto::SpecColNote).caption.toString();
inline const QString kTitleKol =
    velto::SpecFormColumnAt(velto::kSpecFormAColumns, velto::SheetColQuantity).caption.toString();
inline const QString kTitleKolB =
    velto::SpecFormColumnAt(velto::kSpecFormBColumns, velto::SpecColFirstQuantity)
        .caption.toString();
inline const QString kListSheet = QStringLiteral("список");
inline const QString kListName = QStringLiteral("Лист");
inline const QString kListOboz = QStringLiteral("Обозначение");
inline const QString kDocumentation = QStringLiteral("Документация");
inline const QString kVarData = QStringLiteral("для исполнений");
using rt::kCrLf;

// The columns of the edit form that stand in fixed places, those of the specification tables
// (the others are found by their titles).
inline constexpr int kColFormat = velto::WorksheetColumn(velto::SpecColFormat);
inline constexpr int kColZone = velto::WorksheetColumn(velto::SpecColZone);
inline constexpr int kColItem = velto::WorksheetColumn(velto::SpecColItem);
inline constexpr int kColOboz = velto::WorksheetColumn(velto::SpecColOboz);
inline constexpr int kColName = velto::WorksheetColumn(velto::SpecColNaim);
inline constexpr int kColQuant = velto::WorksheetColumn(velto::SheetColQuantity);
inline constexpr int kColQuantLastB = velto::WorksheetColumn(velto::SpecColLastBlockQuantity);

// The headings in the order they stand in the sheet.
const QStringList& HeadingOrder();

// A search of the block with the options given here (shown values; whole cell or part of a
// cell; case-sensitive; by rows from the block's first cell); the application's remembered
// options are as before afterwards. Nothing when the text is not there.
wb::Range FindIn(const wb::Range& block, const QString& what, bool wholeCell = true);

// The column of a title in the header rows 1 to 4, 0 when missing.
int HeaderColumn(wb::Worksheet& ws, const QString& title);
// The note column (form A title, else form B title), 0 when missing.
int NoteColumn(wb::Worksheet& ws);
// The quantity column: "Кол." (form A), else the first of "Кол. на исполн." (form B).
int QuantityColumn(wb::Worksheet& ws);

// Says "<member>: не найден заголовок "<title>"".
void ReportMissingTitle(const QString& member, const QString& title);

// The four columns (format 1, designation, name, note); the missing title when one is not
// there.
struct Columns {
    int fr = kColFormat, ob = 0, na = 0, pr = 0;
};
std::optional<QString> FindColumns(wb::Worksheet& ws, Columns& c);
// The same, reported under the member's name; false when a title is missing.
bool NeedColumns(wb::Worksheet& ws, Columns& c, const QString& member);
// The column of one title, reported under the member's name when missing (0).
int NeedColumn(wb::Worksheet& ws, const QString& title, const QString& member);

// The designation the list sheet records for the sheet; the missing title when the workbook
// has no list sheet or it lacks "Лист" or "Обозначение".
std::optional<QString> ListDesignation(wb::Worksheet& ws, QString& oboz);

// Cell helpers: the shown text, trimmed, and a single underline of the cell's font.
QString Shown(wb::Worksheet& ws, int r, int c);
QString Trimmed(wb::Worksheet& ws, int r, int c);
bool Underlined(wb::Worksheet& ws, int r, int c);
// The last row of the used range.
int LastRow(wb::Worksheet& ws);
// The row before the next underlined cell of the name column below the row, or the last row
// of the used range.
int SectionEnd(wb::Worksheet& ws, int headingRow, int cNa);

// Whole-range text tests: every cell empty; every cell showing one and the same text.
bool AllEmpty(const wb::Range& block);
bool UniformText(const wb::Range& block);
bool RowEmpty(wb::Worksheet& ws, int row);

// The format cell rule: a format of fewer than 3 characters goes into the format cell and the
// note is emptied; a longer one gives "*)" and "*) <format>".
void WriteFormat(wb::Worksheet& ws, int r, int cFr, int cPr, const QString& sFrmt);

// A change of the sheet on behalf of a caller: screen updating off, the caller's flag held
// True; finish() clears the flag, redraws the page-boundary lines and switches screen updating
// back. Whatever way the member leaves, screen updating, alerts and (when finish was not
// reached) the flag are put back as they were.
class SheetChange {
public:
    SheetChange(wb::Worksheet& ws, bool* flag);
    ~SheetChange();
    SheetChange(const SheetChange&) = delete;
    SheetChange& operator=(const SheetChange&) = delete;

    void begin();     // screen updating off, flag True
    void alertsOff(); // alerts off until the end
    void screenOn();  // screen updating back on
    void finish(Sheet& sheet, clsGorvix& gorvix);

private:
    wb::Application* m_app;
    bool* m_flag;
    bool m_flagBefore = false;
    bool m_screenBefore = true;
    bool m_alertsBefore = true;
    bool m_finished = false;
};

} // namespace specws
