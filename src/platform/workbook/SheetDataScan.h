#pragma once

// A quick reading of the sheet data of a worksheet part, the bulk of a workbook: its rows and
// cells with their attributes and texts, without an XML reader. It takes only the plain form
// the writers of workbooks give — <row> elements of <c> elements holding <v> and <f> — and
// gives up on anything else (another element, a comment, a prefix, an encoding other than
// UTF-8, text it cannot decode); the caller then reads the part with the XML reader, which
// decides what the unusual file means or why it is broken.

#include <QByteArray>
#include <QString>
#include <optional>
#include <vector>

namespace wb::ooxml {

struct ScannedCell {
    QString ref, type, style; // attributes r, t, s; empty when absent
    QString v, f;             // the texts of <v> and <f>, entities decoded
    QString fType, fShared;   // attributes t and si of <f>
};

struct ScannedRow {
    std::optional<QString> r, ht; // attributes r and ht, when present
    QString style;                // attribute s
    bool customHeight = false, customFormat = false, hidden = false;
    std::vector<ScannedCell> cells;
};

struct ScannedSheetData {
    std::vector<ScannedRow> rows;
    // The part with the content of <sheetData> taken out (its line breaks kept, so that the
    // XML reader reports the lines of the file).
    QByteArray hollowPart;
};

// The sheet data of a worksheet part, or nothing when the part is not in the plain form (or
// has no sheet data worth scanning).
std::optional<ScannedSheetData> scanSheetData(const QByteArray& part);

} // namespace wb::ooxml
