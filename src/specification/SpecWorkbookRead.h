#pragma once

#include "core/SpecArrays.h"

#include <QString>
#include <QStringList>
#include <QVector>
#include <memory>
#include <vector>

class clsAttDoc;
namespace wb {
class Worksheet;
}
namespace rt {
class StatusReporter;
}

// Reading a specification workbook back: the title-block attributes from its list sheet
// "список" and the documents, kits and notes sections from its specification sheet, so that
// what the user typed there survives a reload of the assembly. The workbook is never written.
namespace velto {

class ExecutionsTable;

// The candidate files of a project: the workbook named after the project (".xls" and
// ".xlsx"), then every workbook whose name adds "__" and a suffix, in name order; at most 1001.
// The project name is taken literally, whatever characters it holds.
QStringList SpecFileByOboz(const QString& folder, const QString& name);

// Locates the workbook of the record's designation by the settings "SpecByRamsolDoc" and
// "SpecByDrawing", reads it into the record and the three sections and leaves the
// spreadsheet application as it found it. Only the reading mode exists (`readMode` true).
// True when the record took its title data from the workbook's list sheet.
bool SpecFromWorkbook(clsAttDoc& attDoc, const QString& projDir, const QString& projName,
                      const ExecutionsTable& executions, QVector<QStringList>& docTypes,
                      DokuArray& arrDoku, KomtArray& arrKomt, NoteArray& arrNote,
                      rt::StatusReporter* sbOccu, bool readMode, const QString& fontName);

// The attributes of the sheet from the list sheet, then its sections from one transfer of the
// used cells. True when the list sheet held the sheet's row of attributes.
bool SpecSheetRead(std::shared_ptr<wb::Worksheet> sheet, clsAttDoc& attDoc,
                   const ExecutionsTable& executions, QVector<QStringList>& docTypes,
                   DokuArray& arrDoku, KomtArray& arrKomt, NoteArray& arrNote,
                   rt::StatusReporter* sbOccu);

// The page geometry of a specification sheet, as the recognition of its kind gives it.
struct SpecSheetGeometry {
    bool editable = true;
    int headRows = 1;   // header rows per page: 1 form A, 4 form B
    int firstRows = 24; // content rows of the first page
    int nextRows = 29;  // content rows of the following pages
    int offset = 37;    // row offset of the second page
    int period = 36;    // page period
};

// The cells of a sheet as texts, untrimmed: [row - 1][column - 1], column 1 being the column
// where the specification table starts.
using SpecTextBlock = std::vector<std::vector<QString>>;

// The sections from the block: the header row gives the columns, then form A or form B is read
// by the number of header rows of the geometry. `approvalNote` is the note of an approval sheet
// ("PageApprovalNote").
void DocKomtNoteFromSpec(const SpecTextBlock& block, int headRow, const SpecSheetGeometry& geometry,
                         const ExecutionsTable& executions, QVector<QStringList>& docTypes,
                         DokuArray& arrDoku, KomtArray& arrKomt, NoteArray& arrNote,
                         const QString& approvalNote);

} // namespace velto
