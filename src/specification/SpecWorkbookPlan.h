#pragma once

#include "sheets/FormingSettings.h"

#include <QString>
#include <QStringList>
#include <memory>

class clsAttDoc;
class clsDesiDocDB;
class clsGorvix;
class clsVelto;

// What one output of the specification into a workbook needs, gathered before it starts: the
// choices of the execute dialog, where the workbook goes, the settings of its look and the
// objects it works with. The output reads nothing else of the program.
namespace velto {

struct Context;
struct Settings;

// Where the output goes: "SpecByRamsolDoc" on (it takes precedence), "SpecByDrawing" on, or
// neither.
enum class SpecWorkbookTarget {
    NewWorkbook,     // a new workbook from the template "gorvix.xlt" of the program folder
    ProjectWorkbook, // the project's workbook in the project folder, named after the project
    BesideDocument,  // a workbook beside the active drawing or assembly
};

// What the forming of the output is given: the look of the blank and of the pages from the
// settings ("ExcelFontName" is every font of the output, "CarryOfRecords" also the carry of the
// edit sheet), the first page number and whether it is for printing ("SpecificationFor" is
// "Print") as the execute dialog gives them.
FormingSettings SpecFormingSettingsOf(const Settings& s, long firstPageNumber, bool forPrinting);

struct SpecWorkbookPlan {
    // As the execute dialog gives it; the first page number and the printing are in `forming`.
    bool withForming = false; // "SpecificationFor" is "Print" or "View"
    QString projName;
    QString projDir;

    // Where it goes.
    SpecWorkbookTarget target = SpecWorkbookTarget::NewWorkbook;
    QString templateFile;       // a new workbook: the template when it exists, else empty
    QString path;               // the file that receives the output; empty beside a document
                                // whose file is not known. A new workbook: the file named after
                                // its sheet, which an earlier output of the document may hold
                                // (empty without a designation)
    bool documentActive = true; // beside a document: a drawing or an assembly is active
    QStringList candidates;     // the workbook cases: the files that may hold the sheet already

    FormingSettings forming;
    // The user's stop, which the forming looks at; none: the forming cannot be stopped.
    bool* stopFlag = nullptr;

    // What it works with. The record may be replaced by what the project's list sheet holds
    // after the forming; without a database object the attributes go to none.
    std::shared_ptr<clsAttDoc> attDoc;
    std::shared_ptr<clsGorvix> gorvix;
    std::shared_ptr<clsDesiDocDB> desiDocDB;
};

// The sheet of a new workbook is named after the document: its designation, followed by the
// change number in brackets when there is one, made a valid sheet name.
QString NewWorkbookSheetName(const clsAttDoc& rec);

// The name of the output file beside the active document: the designation trimmed, else the
// document's file name cut before its first blank or, without one, before its last ".".
// `fromFileName` tells which.
QString OutputNameBesideDocument(const QString& oboz, const QString& documentFile,
                                 bool& fromFileName);

// The workbook beside the document: the first file of its folder whose name starts with the
// name above and whose extension starts with ".xls", else a new ".xlsx" of that name (the
// designation followed by the one-line name when the name is the designation).
QString SpecPathBesideDocument(const QString& documentFile, const QString& oboz,
                               const QString& naimDB);

// The plan from the dialog's choices, the settings, the program folder (its template), the CAD
// wrapper (the active document, beside which the workbook may go; none: no document is
// active) and the objects the output works with.
SpecWorkbookPlan PlanSpecWorkbook(long firstPageNumber, bool forPrinting, bool withForming,
                                  const QString& projName, const QString& projDir,
                                  const Settings& settings, const QString& programFolder,
                                  clsVelto* cad, std::shared_ptr<clsAttDoc> attDoc,
                                  std::shared_ptr<clsGorvix> gorvix,
                                  std::shared_ptr<clsDesiDocDB> desiDocDB);

// The same with the program's context as the supplier: its settings, program folder and CAD
// wrapper, its attribute record (made for it when it has none), its workbook forming object
// (one of the output's own, on the context's settings, when it has none), its database
// object and its stop flag.
SpecWorkbookPlan PlanSpecWorkbook(Context& c, long firstPageNumber, bool forPrinting,
                                  bool withForming, const QString& projName,
                                  const QString& projDir);

} // namespace velto
