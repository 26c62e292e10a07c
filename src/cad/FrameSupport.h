#pragma once

// Free procedures of the drawing frames: the program-folder path of a file, the true sheet
// size of a title-block definition, the sheet number at the end of a sheet's name and the copy
// of a definition into another drawing.

#include "platform/cadmodel/Model.h"

#include <QString>
#include <memory>

namespace velto {

// The program folder, "/" and the file name; empty after "Недоступен файл <name>" when the
// file is not there.
QString ProgramFolderFilePath(const QString& programFolder, const QString& fileName);

// Width and height in centimetres of a sheet that wears the definition ("ESKD_A4x3v1" →
// 29.7 × 63.0, from the format table); false for a name that is not "ESKD_" + format + h/v +
// 1/2 of a known format.
bool DefinitionSheetSize(const QString& definitionName, double& widthCm, double& heightCm);

// The decimal digits at the end of a sheet's name ("Лист:12" → "12"; "" without them).
QString SheetNameNumber(const QString& sheetName);

// A copy of a definition that shares nothing with it.
std::shared_ptr<cadm::SketchDefinition> CloneDefinition(const cadm::SketchDefinition& definition);

} // namespace velto
