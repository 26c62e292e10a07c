#pragma once

#include "spec/SpecTables.h"

#include <QString>
#include <memory>

namespace wb {
class Application;
class Workbook;
class Worksheet;
} // namespace wb
namespace rt {
class StatusReporter;
}

// The output of the specification into a workbook: the target workbook and sheet are found
// or made, an edit-form blank is laid out, the rows are written and, for viewing or printing,
// the sheet is formed into its pages; the user is shown the result.
namespace velto {

// The references of one output, released when it ends.
struct SpecOutputRefs {
    wb::Application* ExcelApp = nullptr;
    wb::Workbook* ExcelBook = nullptr;
    std::shared_ptr<wb::Worksheet> ExcelSheet;
};
SpecOutputRefs& SpecOutput();

// The specification table (sheet array A cut to its columns 0 to 6, or rows table B) into a
// worksheet; true when it was written. A failing step ends it with false and the message
// "SpecToExcel: ", the step's status text and the description; the workbook is then neither
// saved nor shown. Once the workbook is written, `writtenFile` (when given) receives its file;
// an opening or a printing that fails then is said in a message naming the file, and the
// output stays done.
bool SpecToExcel(const SpecTextTable& spec, long firstPageNumber, bool forPrinting,
                 bool withForming, const QString& projName, const QString& projDir,
                 rt::StatusReporter* sbOccu, QString* writtenFile = nullptr);

// The messages of a written specification file that did not open, or did not print.
QString SpecFileNotShownText(const QString& file, const QString& reason);
QString SpecFileNotPrintedText(const QString& file, const QString& reason);

// The sheet that receives the output in the workbook case, or nothing when the output must not
// take place.
std::shared_ptr<wb::Worksheet> SpecSheetForOutput(const QString& path, const QString& projDir,
                                                  const QString& projName,
                                                  rt::StatusReporter* sbOccu);

// The status text into the panel keyed "state": blanked, events, the text, events.
void StatusText(rt::StatusReporter* sbOccu, const QString& text);

// Quits the output's application with the alerts on and releases it.
void ExcelQuit();

// The name of the output file beside the active document (the "SpecByDrawing" case): the
// designation trimmed, else the document's file name cut before its first blank or, without
// one, before its last ".". `fromFileName` tells which.
QString OutputNameBesideDocument(const QString& oboz, const QString& documentFile,
                                 bool& fromFileName);

// SpecRowsToSheet.cpp: the table into the cleared sheet with one assignment, then the passes
// that give the edit-form look. The searches match whole cells, case-sensitive, by value; the
// application's remembered search options are put back afterwards. Throws the workbook layer's
// error when a statement fails.
void SpecRowsToSheet(const SpecTextTable& spec, wb::Worksheet& sheet);

} // namespace velto
