#pragma once

// Free procedures of the CAD side: the mass text, designations and executions from file names,
// the project folder of a document, quotation marks in designations and names; the pacer of the
// CAD work's event passes.

#include "platform/runtime/EventPacing.h"

#include <QString>
#include <QStringView>
#include <cstdint>

namespace velto {

// A mass in kilograms as a rounded number, a blank and "мг", "г", "кг", "т" or "кт" (always
// "кг" with bOnlyKg); empty for 0, for a negative mass or for a value that is not a number.
QString MassToText(double massKg, bool bOnlyKg);

// In both texts: runs of apostrophes pairs collapse, then every apostrophe becomes '"'.
void QuotesToDouble(QString& s1, QString& s2);

// The base designation of a file's path; sExecution receives its execution ("00     " when the
// designation has no execution suffix). An empty path leaves sExecution unchanged.
QString ExecutionFromPath(const QString& fullPath, QString& sExecution);
// The same for a file name; sExecution receives "00" without a suffix.
QString ObozBaseAndExecution(const QString& fileName, QString& sExecution);

// The project of a document: the nearest folder upwards that holds a project file (*.ipj), else
// the project tree under a folder "РАЗРАБОТКА". Reports its own failures.
void SP_ProjectNameFromFullFileName(const QString& ffn, QString& sDirProj, QString& sDirProjects,
                                    QString& sRelativePath);
// The project's name: the name of the project folder found for the document (empty when none
// is found or it is no folder); sDirProj receives the folder.
QString SP_ProjectNameFromFullFileName(const QString& ffn, QString& sDirProj);
// The name of a project folder, or empty text when it is no existing folder.
QString ProjectNameOfFolder(const QString& sDirProj);

// With the site profile on: an assembly file whose name holds the letters СБ between blanks.
bool IsAsseFileNameSB(const QString& filePath, bool siteProfile);

namespace cad {

// The record panel's text while a reading runs: the record at and the records reserved,
// "12 / 2000".
QString RecordCountText(std::int32_t at, std::int32_t of);
// The state panel's text of a record found, as JoinedText joins "Найдено  ", the execution's
// code and "  >  " with `what` and the name in quotes and "...": the first piece alone for an
// empty code, the name without its outer blanks, at most 512 characters and no blanks at the
// end. Written for every record the reading finds: made in one piece.
QString FoundStatusText(const QString& code, QStringView what, QStringView name);

// The pacer of the CAD work's short checks and steps that have no run of their own; its stop
// flag is the program's.
rt::EventPacer& SharedEventPacer();

} // namespace cad

} // namespace velto
