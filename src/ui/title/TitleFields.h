#pragma once

// The fields of the ESKD main inscription and its margin stamps, numbered 0..37. The editor, the
// settings dialog and the model-property transfer exchange field values by this number; the
// run-time table of each field's settings and value is Settings::CustomProperties.

#include "attributes/clsAttDoc.h"

#include <QString>
#include <array>

class QObject;
class QWidget;

namespace velto {

inline constexpr int TitleFieldCount = 38;

// One field: its attribute code, the caption the settings dialog shows, the attribute record's
// member that holds it and the editor's text box that shows it.
struct TitleFieldRow {
    int index;
    const char* code;
    const char* caption;
    QString member() const;  // "a" + the code, first letter upper case, the rest lower case
    QString textBox() const; // "txt" + the code in the same form
};

// The 38 rows in index order.
const std::array<TitleFieldRow, TitleFieldCount>& TitleFieldRows();

// The groups of the list.
enum class TitleFieldGroup {
    Margin,        // 0..7: project index, first use, reference number, the inventory blocks
    Change,        // 8..11: change number, sheet, document number, date
    Signature,     // 12..18: the seven signature rows (the added row has label and surname)
    SignatureDate, // 19..24: their dates, the added row having one date for both
    Main,          // 25..37: designation, name, document kind and the other main fields
};
// Throws rt::Error for an index outside 0..37 (as every function below taking an index).
TitleFieldGroup TitleFieldGroupOf(int index);

// The date field of a signature row (12..18; the added row's label 15 and surname 16 share 22),
// -1 for any other field.
int SignatureDateField(int index);
// The signature row a date field (19..24) belongs to: DESD-DESI, CHED-CHEC, TCOD-TCON,
// ADDD-ADDF, NCOD-NCON, APPD-APPR; -1 for any other field.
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
