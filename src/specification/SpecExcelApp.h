#pragma once

#include <QString>

namespace wb {
class Application;
class Workbook;
} // namespace wb

// The spreadsheet application as the specification builder reaches it: the program's one
// application of this run, held by the context once started.
namespace velto {

// The running application, or nothing when none was started in this run.
wb::Application* AttachExcel();
// A new application, held by the context from now on.
wb::Application* StartExcel();
// Closes every workbook of the running application without saving and drops it.
void QuitExcel();
// The open workbook that is the file (SameFilePath), or nothing.
wb::Workbook* OpenWorkbookOf(wb::Application& app, const QString& path);

// The folder a workbook never saved goes to: the one given when it is a folder, else the
// user's documents folder.
QString UserWorkbookFolder(const QString& folder);
// The file of that name in the folder: the name made fit for a file, with ".xlsx".
QString WorkbookPathFor(const QString& folder, const QString& name);
// The same, never one of a file that exists (" (2)", " (3)" ... are added).
QString UnusedWorkbookPath(const QString& folder, const QString& name);

// Saves the workbook as the user's result (atomically; a workbook never saved first gets a
// file of its own, named after its active sheet, in the folder, else in the user's documents
// folder). False with the reason when it cannot be written.
bool SaveWorkbookForUser(wb::Workbook& book, const QString& folder, QString& reason);

// Opens the saved file of the workbook with the desktop's opener. False with the reason the
// opener gave when it did not open it.
bool OpenWorkbookFile(const wb::Workbook& book, QString& reason);

// Prints the saved file of the workbook: through the context's printer when one is set, else
// through LibreOffice to the workstation's printer, waiting for LibreOffice to finish. False
// with the reason when there is no printer, no LibreOffice, or LibreOffice failed. The copy
// made for the printer is removed whatever the outcome.
bool PrintWorkbook(const wb::Workbook& book, QString& reason);

} // namespace velto
