#pragma once

// The fields of the ESKD main inscription and its margin stamps, numbered as TitleField names
// them. The editor, the settings dialog and the model-property transfer exchange field values by
// this number; the run-time table of each field's settings and value is
// Settings::CustomProperties.

#include "attributes/clsAttDoc.h"
#include "core/TitleFieldIndex.h"

#include <QString>
#include <array>

class QObject;
class QWidget;

namespace velto {

// One field: its attribute code, its caption (kTitleFieldCaptions, which the settings dialog
// shows), the attribute record's member that holds it and the editor's text box that shows it.
struct TitleFieldRow {
    int index;
    const char* code;
    const char* caption = nullptr;
    QString member() const;  // "a" + the code, first letter upper case, the rest lower case
    QString textBox() const; // "txt" + the code in the same form
};

// The rows in index order.
const std::array<TitleFieldRow, TitleFieldCount>& TitleFieldRows();

// The groups of the list.
enum class TitleFieldGroup {
    Margin,        // PROJ..INDD: project index, first use, reference number, the inventory blocks
    Change,        // IZME..IZMD: change number, sheet, document number, date
    Signature,     // DESI..APPR: the seven signature rows (the added row has label and surname)
    SignatureDate, // DESD..APPD: their dates, the added row having one date for both
    Main,          // OBOZ..ADOC: designation, name, document kind and the other main fields
};
// Throws rt::Error for an index outside the list (as every function below taking an index).
TitleFieldGroup TitleFieldGroupOf(int index);

// The date field of a signature row (the added row's label ADDB and surname ADDF share ADDD),
// -1 for any other field.
int SignatureDateField(int index);
// The signature row a date field belongs to: DESD-DESI, CHED-CHEC, TCOD-TCON, ADDD-ADDF,
// NCOD-NCON, APPD-APPR; -1 for any other field.
int SignatureRowOfDate(int index);

// A field's record member and the objectName of its text box.
struct TitleFieldBinding {
    clsAttDoc::Member member;
    QString control;
};
TitleFieldBinding TitleFieldByIndex(int index);
// The field's text box among the children of `form`; nullptr when the form has none of that name.
QWidget* TitleFieldControl(const QObject& form, int index);

} // namespace velto
