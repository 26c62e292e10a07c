// One running instance of the program per user: the lock file acquired and released.

#include "platform/system/SingleInstance.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QStandardPaths>
#include <QSysInfo>
#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

namespace sys {

SingleInstance::SingleInstance() = default;

SingleInstance::~SingleInstance()
{
    release();
}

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
    if (m_fd >= 0 && m_path == path) return true;
    release();
    QDir().mkpath(QFileInfo(path).absolutePath());
    const QByteArray name = QFile::encodeName(path);
    // The lock is taken on the file the path names when it is held: a holder that gave it back
    // meanwhile has removed the file, and the one made after it is the one to lock.
    for (int attempt = 0; attempt < 8; ++attempt) {
        const int fd = ::open(name.constData(), O_RDWR | O_CREAT | O_CLOEXEC, 0666);
        if (fd < 0) return false;
        if (::flock(fd, LOCK_EX | LOCK_NB) != 0) {
            ::close(fd);
            return false;
        }
        struct stat opened {};
        struct stat named {};
        if (::fstat(fd, &opened) != 0 || ::stat(name.constData(), &named) != 0 ||
            opened.st_dev != named.st_dev || opened.st_ino != named.st_ino) {
            ::close(fd);
            continue;
        }
        const QString program = QFileInfo(QStringLiteral("/proc/self/exe")).symLinkTarget();
        const QByteArray holder = QByteArray::number(qint64(::getpid())) + '\n' +
                                  QFile::encodeName(QFileInfo(program).fileName()) + '\n' +
                                  QSysInfo::machineHostName().toUtf8() + '\n';
        // Only for whoever looks at the file: the lock is the system's, not the text. Written
        // over what a holder that ended without giving the lock back left; cut only when that
        // was longer (truncating a file costs more than the whole write).
        if (::pwrite(fd, holder.constData(), holder.size(), 0) == holder.size() &&
            opened.st_size > holder.size()) {
            [[maybe_unused]] const int cut = ::ftruncate(fd, holder.size());
        }
        m_fd = fd;
        m_path = path;
        return true;
    }
    return false;
}

void SingleInstance::release()
{
    if (m_fd < 0) return;
    // Removed while still locked, so that nobody takes the lock of a file on its way out.
    ::unlink(QFile::encodeName(m_path).constData());
    ::close(m_fd);
    m_fd = -1;
    m_path.clear();
}

} // namespace sys
