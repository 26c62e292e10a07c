#include "platform/runtime/SaveFile.h"

#include <QFile>
#include <QFileInfo>
#include <QRandomGenerator>
#include <QSaveFile>
#include <cerrno>
#include <cstdio>

namespace rt {

namespace {

// A name beside `path` that nothing has: the new content is complete under it before it takes
// the path's place. Being new, it is no link that the writing could follow.
QString freeNameBeside(const QFileInfo& path)
{
    for (;;) {
        const QString name = path.absolutePath() + QStringLiteral("/.") + path.fileName() +
                             QStringLiteral(".~") +
                             QString::number(QRandomGenerator::global()->generate64(), 36);
        const QFileInfo side(name);
        if (!side.exists() && !side.isSymLink()) return name;
    }
}

// Why a write failed, from the system's error number, as the user is told it.
QString failureOf(int code)
{
    switch (code) {
    case EACCES:
        return QStringLiteral("нет права на запись");
    case EPERM:
        return QStringLiteral("запись запрещена");
    case ENOENT:
        return QStringLiteral("нет папки, в которую его надо записать");
    case ENOTDIR:
        return QStringLiteral("на пути к нему стоит файл, а не папка");
    case EISDIR:
        return QStringLiteral("на месте файла папка");
    case ENOSPC:
        return QStringLiteral("на диске нет места");
    case EDQUOT:
        return QStringLiteral("исчерпана дисковая квота");
    case EROFS:
        return QStringLiteral("диск доступен только для чтения");
    case ENAMETOOLONG:
        return QStringLiteral("слишком длинное имя");
    case EMFILE:
    case ENFILE:
        return QStringLiteral("открыто слишком много файлов");
    case EBUSY:
    case ETXTBSY:
        return QStringLiteral("файл занят");
    case EIO:
        return QStringLiteral("ошибка чтения или записи диска");
    case 0:
        return QStringLiteral("система не сказала почему");
    default:
        return QStringLiteral("ошибка системы, код %1").arg(code);
    }
}

} // namespace

QString replaceFile(const QString& path, const QByteArray& bytes)
{
    const QFileInfo target(path);
    // QFileInfo follows a link for everything but isSymLink: what the path itself holds is
    // asked only where no link stands in its place.
    const bool link = target.isSymLink();
    if (!link && target.isDir()) return QStringLiteral("на месте файла папка");
    if (!link && target.exists() && !target.isWritable())
        return QStringLiteral("нет права на запись в файл");

    // The system's error number of the step that failed tells why, in the user's words.
    const QString side = freeNameBeside(target);
    QSaveFile f(side);
    errno = 0;
    if (!f.open(QIODevice::WriteOnly)) return failureOf(errno);
    if (!link && target.exists()) f.setPermissions(target.permissions());
    errno = 0;
    if (f.write(bytes) != bytes.size()) {
        const int code = errno;
        f.cancelWriting();
        return failureOf(code);
    }
    errno = 0;
    if (!f.commit()) return failureOf(errno);
    // A rename replaces whatever has the name, a link itself rather than its target.
    if (std::rename(QFile::encodeName(side).constData(), QFile::encodeName(path).constData()) !=
        0) {
        const int code = errno;
        QFile::remove(side);
        return failureOf(code);
    }
    return QString();
}

} // namespace rt
