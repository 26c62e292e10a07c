#pragma once

#include <QString>
#include <memory>

namespace wb {

class Application;
class Workbook;

// Writes the workbook as an Open XML package (.xlsx, or .xltx for a template name). The file
// is replaced atomically: a failed save leaves the old file as it was. Throws rt::Error.
void saveXlsx(const Workbook& workbook, const QString& fileName);

// Reads an Open XML package written by this program or another spreadsheet program. A file that
// is no such package, is truncated or lacks a required part gives rt::Error naming the file.
std::shared_ptr<Workbook> loadXlsx(Application* app, const QString& fileName);

} // namespace wb
