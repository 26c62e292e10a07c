#pragma once

#include "core/Settings.h"

#include <QString>
#include <memory>

class clsAttDoc;

// The mapping between the prompted text boxes of a drawing's title block (each marked with an
// attribute code such as "OBOZ" or "NAIM1") and the attribute record.
namespace velto {

// The custom-property table of the settings: one row per title field (0..37), four texts a
// row: model property name, to-title flag ("1": the field is written into the title block),
// run-time value, caption.
using CustomPropertyTable = decltype(Settings::CustomProperties);

// Reading a title block: called once per prompted box with its code and the text it shows.
// Sets the loaded value of the member the code stands for (which also sets its current
// value); the mass, the scale and the sheet numbers get a current value that follows the
// model and the sheet count instead, so that their modified tests tell that the title block
// is out of date. Never empties the record. Catches its own failures and reports them as
// "AttributeToAD: <description>" in the program's message box.
void AttributeToAD(clsAttDoc& record, const QString& code, const QString& value,
                   const QString& mass, const QString& scale, int sheetCount, bool takeOboz,
                   bool takeApproval);

// Puts one litera cell into the record's litera list (aLiteFirst: three cells joined by ",").
// The first non-empty cell given replaces the cell of the same number; an empty one never
// clears a filled cell. Failures reach the caller.
void LiteraCellToAD(clsAttDoc& record, const QString& cell1, const QString& cell2,
                    const QString& cell3);

// Writing a title block: the text of the prompt with the given code. `modified` tells whether
// the prompt must be written; `force` makes every field with a modified test count as
// modified. After a write the loaded value is re-based on what was written, and column 2 of
// the field's row in the custom-property table gets the value for the model's properties.
// A field whose to-title flag is not "1" gives "" and changes nothing. Only "MATE" sets the
// standard-material flag and the three material lines. Failures reach the caller.
QString AttribValueByName(clsAttDoc& record, CustomPropertyTable& properties, const QString& code,
                          bool& modified, bool force, int sheetCount, int sheetNumber,
                          bool& standardMaterial, QString& materialLine1, QString& materialLine2,
                          QString& materialLine3);

// The same on a shared attribute record, which must have been created (a missing record
// throws rt::Error).
QString AttribValueByName(const std::shared_ptr<clsAttDoc>& record, CustomPropertyTable& properties,
                          const QString& code, bool& modified, bool force, int sheetCount,
                          int sheetNumber, bool& standardMaterial, QString& materialLine1,
                          QString& materialLine2, QString& materialLine3);

// One cell of a litera list: "L1", "L2", "L3" give cells 1 to 3, "LITE" the whole list,
// any other code "".
QString LiteraSplit(const QString& literaList, const QString& code);

} // namespace velto
