#include "platform/system/SingleInstance.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLockFile>
#include <QStandardPaths>
#include <memory>
#include <unistd.h>

namespace sys {

SingleInstance::SingleInstance() = default;
SingleInstance::~SingleInstance() = default;

QString SingleInstance::lockPath(const QString& programName)
{
    QString folder;
    if (qEnvironmentVariableIsEmpty("XDG_RUNTIME_DIR")) {
        // No session runtime folder (a bare shell): a private one of the user's in the
        // temporary folder, as the desktop's own fallback would be, without its warning.
        folder = QDir::tempPath() + QStringLiteral("/runtime-") + QString::number(::getuid());
        QDir().mkpath(folder);
        QFile::setPermissions(folder, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    } else {
        folder = QStandardPaths::writableLocation(QStandardPaths::RuntimeLocation);
    }
    if (folder.isEmpty()) folder = QDir::tempPath();
    return folder + QLatin1Char('/') + programName + QStringLiteral(".lock");
}

bool SingleInstance::acquire(const QString& programName)
{
    const QString path = lockPath(programName);
    auto& held = m_lock;
    if (held && held->fileName() == path) return true;
    held.reset();
    QDir().mkpath(QFileInfo(path).absolutePath());
    auto lock = std::make_unique<QLockFile>(path);
    // Staleness only by a holder that no longer runs: a long session keeps its lock.
    lock->setStaleLockTime(0);
    if (!lock->tryLock(0)) return false;
    held = std::move(lock);
    return true;
}

void SingleInstance::release()
{
    m_lock.reset();
}

} // namespace sys
