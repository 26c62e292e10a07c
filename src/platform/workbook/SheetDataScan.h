#pragma once

// A quick reading of the sheet data of a worksheet part, the bulk of a workbook: its rows and
// cells with their attributes and texts, without an XML reader. It takes only the plain form
// the writers of workbooks give — <row> elements of <c> elements holding <v> and <f> — and
// gives up on anything else (another element, a comment, a prefix, an encoding other than
// UTF-8, text it cannot decode); the caller then reads the part with the XML reader, which
// decides what the unusual file means or why it is broken.
//
// The scan keeps nothing per cell: scanSheetData checks the sheet data once, and
// walkSheetData reads it again, handing out one row at a time as views into the part.

#include <QByteArray>
#include <QByteArrayView>
#include <QString>
#include <functional>
#include <optional>
#include <vector>

namespace wb::ooxml {

// Views into the part, valid while the part lives. A view is null when its attribute or
// element is absent. Attribute values are the bytes of the file (the scan takes only values
// that need no decoding); element texts are raw, scannedText decodes them.
struct ScannedCell {
    QByteArrayView ref, type, style; // attributes r, t, s
    QByteArrayView v, f;             // the texts of <v> and <f>
    QByteArrayView fType, fShared;   // attributes t and si of <f>
};

struct ScannedRow {
    QByteArrayView r, ht, style; // attributes r, ht and s
    bool customHeight = false, customFormat = false, hidden = false;
    std::vector<ScannedCell> cells;
};

struct ScannedSheetData {
    QByteArrayView sheetData; // the content of <sheetData>, inside the part
    qsizetype rows = 0, cells = 0;
    // The ref attributes of the <mergeCell> elements of <mergeCells>, in their order, when the
    // list holds only those in their plain form (<mergeCell ref="…"/>, a ref of letters,
    // digits, "$" and ":", blanks between them): a sheet of many pages has thousands. Nothing
    // when the part holds no such list, or holds anything else in it, or two lists.
    std::optional<std::vector<QByteArrayView>> mergeRefs;
    // The part with the content of <sheetData> taken out, and that of <mergeCells> when its
    // refs were taken (their line breaks kept, so that the XML reader reports the lines of the
    // file).
    QByteArray hollowPart;
};

// The sheet data of a worksheet part, checked, or nothing when the part is not in the plain
// form (or has no sheet data worth scanning). The part must outlive the result.
std::optional<ScannedSheetData> scanSheetData(const QByteArray& part);
std::optional<ScannedSheetData> scanSheetData(QByteArray&&) = delete; // would outlive its part

// Hands the rows of checked sheet data to `take` in their order, with their cells. The row
// handed out is reused for the next one: copy what must outlive the call.
void walkSheetData(const ScannedSheetData& data,
                   const std::function<void(const ScannedRow&)>& take);

// The text of a <v> or <f> the scan took, its entities and UTF-8 decoded.
QString scannedText(QByteArrayView raw);

} // namespace wb::ooxml
