#pragma once

// What the frame window asks of the CAD wrapper, in one place: the frame of the active sheet,
// the active drawing, the master drawing, inserting a frame and deleting a sheet. Each call
// goes to the program's CAD wrapper (velto::ctx().Velto).

#include <QString>
#include <QStringList>
#include <optional>

namespace rt {
class StatusLine;
}

namespace velto::frame {

// The title-block definition name of the active sheet (empty when it has none) and the sheet
// count of the active drawing (0 when there is none).
void ActiveSheetFrame(QString& titleBlockName, long& sheetCount, rt::StatusLine* panel);
// True when the active document is a drawing; its sheet count. No status panel: the window
// says nothing when there is no drawing.
bool ActiveDrawing(long& sheetCount);
// Creates and activates a new drawing.
void AddDrawing(rt::StatusLine* panel);
// The master drawing "PAMKA.idw" in the program folder, or empty text after the message that
// it is missing.
QString MasterDrawingPath();
// The frames the master drawing (and its split copies) hold, by definition name; nothing when
// it is missing or does not read, without a word: the insertion says so.
std::optional<QStringList> MasterFrameNames();
// Puts the frame and title block of a definition on the chosen sheet (after adding a sheet
// when `addSheet`), keeping the title-block values in the program's attribute record.
void InsertFrame(const QString& masterPath, const QString& definitionName, long sheetChoice,
                 bool addSheet, const QString& logoFile, rt::StatusLine* panel);
// True when the chosen sheet was deleted.
bool DeleteSheet(long sheetChoice);

} // namespace velto::frame
