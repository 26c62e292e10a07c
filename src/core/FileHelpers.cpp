// File helpers: exact existence tests of files and folders, picture files, empty and writable
// files, removal and atomic writes.

#include "core/FileHelpers.h"

#include "core/Messages.h"
#include "core/PathHelpers.h"
#include "platform/runtime/SaveFile.h"
#include "platform/runtime/Text.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>
#include <QTemporaryFile>

namespace velto {

namespace {

bool exactExists(const QString& path, QString* foundName)
{
    if (path.isEmpty()) return false;
    const QFileInfo info(NativePath(path));
    // QFileInfo looks up the one path given; no pattern is ever expanded.
    if (!info.exists()) return false;
    if (foundName) *foundName = info.fileName();
    return true;
}

// True when a new file can be created in the folder of `path`.
bool folderTakesNewFiles(const QString& path)
{
    const QString folder = QFileInfo(path).absolutePath();
    QTemporaryFile probe(folder + QStringLiteral("/.velto-probe-XXXXXX"));
    return probe.open();
}

const QString kCannotWrite = QStringLiteral("Не могу записать файл");
using rt::kCrLf;

} // namespace

bool FolderExists(const QString& path, QString* foundName)
{
    return exactExists(path, foundName);
}

bool FileExists(const QString& path, QString* foundName)
{
    return exactExists(path, foundName);
}

bool IsPictureFile(const QString& path)
{
    if (path.isEmpty()) return false;
    const QFileInfo info(NativePath(path));
    if (!info.exists() || !info.isFile() || info.isHidden()) return false;
    const QString name = info.fileName();
    const qsizetype dot = name.lastIndexOf(QLatin1Char('.'));
    if (dot < 0) return false;
    const QString extension = name.mid(dot);
    // The list as the picture dialogs write it; "*.dib,*.rle" stands with a comma.
    static const QStringList pictures = [] {
        QStringList list;
        const QString all = QStringLiteral(
            "*.emf;*.wmf;*.jpg;*.jpeg;*.jfif;*.jpe;*.png;*.bmp;*.dib,*.rle;*.bmz;*.gif;*.gfa;"
            "*.emz;*.wmz;*.pcz;*.tif;*.tiff;*.cgm;*.epc;*.pct;*.pict;*.wpg");
        for (const QString& entry : all.split(QRegularExpression(QStringLiteral("[;,]"))))
            list << entry.mid(1); // without the "*"
        return list;
    }();
    return pictures.contains(extension, Qt::CaseInsensitive);
}

bool RemoveFile(const QString& path)
{
    if (path.isEmpty()) return true;
    QFile::remove(NativePath(path));
    return !FileExists(path);
}

void CreateEmptyFile(const QString& path)
{
    QFile f(NativePath(path));
    if (f.open(QIODevice::WriteOnly | QIODevice::Truncate | QIODevice::Text)) f.close();
}

QString EnsureWritableFile(const QString& path)
{
    if (path.isEmpty()) return QString();
    const QString p = NativePath(path);
    if (const QString why = rt::unfitPathReason(p); !why.isEmpty()) {
        ProgramMsgBox(kCannotWrite + kCrLf + path + kCrLf + why.left(1).toUpper() + why.mid(1));
        return QString();
    }
    const QFileInfo info(p);
    // A link in the file's place is replaced by the new file, never written through: only the
    // folder must take it.
    if (info.exists() && !info.isSymLink()) {
        if (!info.isFile() || !info.isWritable() || !folderTakesNewFiles(p)) {
            ProgramMsgBox(kCannotWrite + kCrLf + path);
            ProgramMsgBox(QStringLiteral("Проверьте свои права доступа на запись"));
            return QString();
        }
        QFile f(p);
        if (!f.open(QIODevice::ReadWrite)) {
            ProgramMsgBox(kCannotWrite + kCrLf + path);
            ProgramMsgBox(QStringLiteral("Если файл открыт Вами или другим пользователем,") +
                          kCrLf + QStringLiteral("сначала закройте его"));
            return QString();
        }
        return path;
    }
    if (!folderTakesNewFiles(p)) {
        ProgramMsgBox(kCannotWrite + kCrLf + path);
        return QString();
    }
    return path;
}

bool WriteFileAtomically(const QString& path, const QByteArray& content)
{
    return rt::replaceFile(NativePath(path), content).isEmpty();
}

} // namespace velto
