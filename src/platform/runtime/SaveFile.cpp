#include "platform/runtime/SaveFile.h"

#include <QFile>
#include <QFileInfo>
#include <QRandomGenerator>
#include <QSaveFile>
#include <cerrno>
#include <cstdio>
#include <cstring>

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

    const QString side = freeNameBeside(target);
    QSaveFile f(side);
    if (!f.open(QIODevice::WriteOnly)) return f.errorString();
    if (!link && target.exists()) f.setPermissions(target.permissions());
    if (f.write(bytes) != bytes.size()) {
        const QString why = f.errorString();
        f.cancelWriting();
        return why;
    }
    if (!f.commit()) return f.errorString();
    // A rename replaces whatever has the name, a link itself rather than its target.
    if (std::rename(QFile::encodeName(side).constData(), QFile::encodeName(path).constData()) !=
        0) {
        const QString why = QString::fromLocal8Bit(std::strerror(errno));
        QFile::remove(side);
        return why;
    }
    return QString();
}

} // namespace rt
