// The CAD add-in manifest: its twelve lines, its path, and writing and removing it.

#include "core/AddInManifest.h"

#include "core/Context.h"
#include "core/FileHelpers.h"
#include "core/Messages.h"
#include "core/PathHelpers.h"
#include "platform/runtime/Error.h"

namespace velto {

QStringList AddInManifestLines(const QString& programFolder)
{
    const QString id = QStringLiteral("{988d1ea9-f5b1-4223-8a26-0432cd55145c}");
    QString library = programFolder;
    while (library.size() > 1 &&
           (library.endsWith(QLatin1Char('/')) || library.endsWith(QLatin1Char('\\'))))
        library.chop(1);
    library += QStringLiteral("/VeltoAddIn.dll");
    return {
        QStringLiteral("<?xml version=\"1.0\" encoding=\"utf-8\"?>"),
        QStringLiteral("<Addin Type=\"Standard\">"),
        QStringLiteral("    <ClassId>") + id + QStringLiteral("</ClassId>"),
        QStringLiteral("    <ClientId>") + id + QStringLiteral("</ClientId>"),
        QStringLiteral("  <DisplayName>VeltoAddIn</DisplayName>"),
        QStringLiteral("  <Description>Drawings And Specifications</Description>"),
        QStringLiteral("  <Assembly>") + library.toHtmlEscaped() + QStringLiteral("</Assembly>"),
        QStringLiteral(
            "  <SupportedSoftwareVersionGreaterThan>11..</SupportedSoftwareVersionGreaterThan>"),
        QStringLiteral("  <LoadOnStartUp>1</LoadOnStartUp>"),
        QStringLiteral("  <UserUnloadable>1</UserUnloadable>"),
        QStringLiteral("  <Hidden>0</Hidden>"),
        QStringLiteral("</Addin>"),
    };
}

QString AddInManifestPath(const QString& folder)
{
    return PathCombine(folder, kAddInManifestName);
}

bool RemoveAddInManifest(const QString& folder)
{
    if (folder.isEmpty() || !FolderExists(folder)) return true;
    const QString file = AddInManifestPath(folder);
    if (!FileExists(file)) return true;
    if (RemoveFile(file)) return true;
    ProgramMsgBox(QStringLiteral("Не могу удалить файл\r\n") + file, 0);
    return false;
}

void WriteTextLines(const QString& path, const QStringList& lines)
{
    QByteArray content;
    for (const QString& line : lines)
        content += line.toUtf8() + "\r\n";
    if (!WriteFileAtomically(path, content))
        throw rt::Error(QStringLiteral("Не удалось записать файл ") + path);
}

bool WriteAddInManifest(const QString& folder)
{
    const QString file = AddInManifestPath(folder);
    bool written = !file.isEmpty();
    if (written) {
        try {
            WriteTextLines(file, AddInManifestLines(ctx().ProgramFolder));
        } catch (const rt::Error&) {
            written = false;
        }
    }
    if (written && FileExists(file)) return true;
    ProgramMsgBox(QStringLiteral("Не могу записать файл\r\n") + file, 0);
    ProgramMsgBox(QStringLiteral("Надстройка VeltoAddIn не установлена"), 0);
    return false;
}

} // namespace velto
