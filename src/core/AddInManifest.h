#pragma once

#include <QString>
#include <QStringList>

namespace velto {

// The manifest through which the CAD application finds the program's add-in:
// "VeltoAddIn.Inventor.addin", twelve lines, UTF-8 without byte-order mark, each line ended
// by CR LF. Line 7 names the add-in library in the program folder (XML-escaped).

inline const QString kAddInManifestName = QStringLiteral("VeltoAddIn.Inventor.addin");

// The twelve lines for a program folder.
QStringList AddInManifestLines(const QString& programFolder);

// The manifest file of an add-in folder.
QString AddInManifestPath(const QString& folder);

// Removes the manifest from the folder; false only when one was there and is still there
// ("Не могу удалить файл" and its path). A missing folder or manifest gives true.
bool RemoveAddInManifest(const QString& folder);

// Writes the manifest into the folder (for the program folder of the context); true when the
// file exists after writing. Otherwise "Не могу записать файл" with its path and
// "Надстройка VeltoAddIn не установлена" are shown.
bool WriteAddInManifest(const QString& folder);

// Creates or replaces the file with the lines, each followed by CR LF, in UTF-8. Throws
// rt::Error naming the file when it cannot be written; the old file is then untouched.
void WriteTextLines(const QString& path, const QStringList& lines);

} // namespace velto
