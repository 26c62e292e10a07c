#pragma once

#include "specification/SpecTables.h"
#include "specification/SpecWorkbookPlan.h"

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

// The references of one output, held by it while it runs.
struct SpecOutputRefs {
    wb::Application* ExcelApp = nullptr;
    wb::Workbook* ExcelBook = nullptr;
    std::shared_ptr<wb::Worksheet> ExcelSheet;
};

// What one output made.
struct SpecOutputResult {
    bool done = false;            // the specification was written into a sheet and saved
    wb::Workbook* book = nullptr; // done: the workbook, left open in the run's application
    QString file;                 // done: its file, as the user is told it
};

// The specification table (sheet array A cut to its columns 0 to 6, or rows table B) into a
// worksheet, as the plan says. A failing step ends it undone with the message that the
// specification was not output and why; the workbook is then neither saved nor shown.
// Once the workbook is written, an opening or a printing that fails is said in a message
// naming the file, and the output stays done.
SpecOutputResult SpecToExcel(const SpecTextTable& spec, const SpecWorkbookPlan& plan,
                             rt::StatusReporter* sbOccu);

// The message of an output that failed, with the reason the failing step gave.
QString SpecNotOutputText(const QString& reason);
// The messages of a written specification file that did not open, or did not print.
QString SpecFileNotShownText(const QString& file, const QString& reason);
QString SpecFileNotPrintedText(const QString& file, const QString& reason);

// The sheet that receives the output in the workbook cases (the plan's path and candidates),
// or nothing when the output must not take place. The output's application is
// `refs.ExcelApp`; the workbook that holds the sheet becomes `refs.ExcelBook`. A new file gets
// its name here and is written when the output is saved.
std::shared_ptr<wb::Worksheet> SpecSheetForOutput(const SpecWorkbookPlan& plan,
                                                  SpecOutputRefs& refs, rt::StatusReporter* sbOccu);

// The status text into the panel keyed "state": blanked, events, the text, events.
void StatusText(rt::StatusReporter* sbOccu, const QString& text);

// Quits the output's application with the alerts on and releases it.
void ExcelQuit(SpecOutputRefs& refs);

// SpecRowsToSheet.cpp: the table into the cleared sheet with one assignment, then the passes
// that give the edit-form look. The searches match whole cells, case-sensitive, by value; the
// application's remembered search options are put back afterwards. Throws the workbook layer's
// error when a statement fails.
void SpecRowsToSheet(const SpecTextTable& spec, wb::Worksheet& sheet);

} // namespace velto
