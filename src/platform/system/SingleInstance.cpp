// One running instance of the program per user: the lock file acquired and released.

#include "platform/system/SingleInstance.h"

#include "platform/runtime/SaveFile.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSysInfo>
#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>
#include <utility>

namespace sys {

namespace {

constexpr mode_t kPrivate = 0700;

// A folder found to be the user's alone, open; or why it is not.
struct CheckedFolder {
    QString path;
    int fd = -1;
    QString refusal;

    explicit CheckedFolder(QString folder) : path(std::move(folder)) {}
    CheckedFolder(CheckedFolder&& o) noexcept
        : path(std::move(o.path)), fd(std::exchange(o.fd, -1)), refusal(std::move(o.refusal))
    {
    }
    CheckedFolder& operator=(CheckedFolder&&) = delete;
    ~CheckedFolder()
    {
        if (fd >= 0) ::close(fd);
    }
};

// The folder at `path`, made with mode 0700 when missing. Whoever made it, it is taken only when
// it is a folder (no link to one), owned by the user and of mode 0700: another user could have
// made it first, in a temporary folder everybody writes, to read or plant the lock. The checks
// are made on the folder opened, and the lock is opened in that folder, so that nothing put in
// the path's place afterwards counts.
CheckedFolder openPrivateFolder(const QString& path)
{
    CheckedFolder f(path);
    const QByteArray name = QFile::encodeName(path);
    const bool made = ::mkdir(name.constData(), kPrivate) == 0;
    if (!made && errno != EEXIST) {
        f.refusal = QStringLiteral("папка «%1» для файла блокировки не создана: %2")
                        .arg(path, rt::systemErrorText(errno));
        return f;
    }
    const int fd = ::open(name.constData(), O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC);
    if (fd < 0) {
        const int error = errno;
        f.refusal = error == ELOOP || error == ENOTDIR
                        ? QStringLiteral("«%1» на месте папки для файла блокировки — ссылка или "
                                         "файл, а не папка")
                              .arg(path)
                        : QStringLiteral("папка «%1» для файла блокировки не открыта: %2")
                              .arg(path, rt::systemErrorText(error));
        return f;
    }
    CheckedFolder open(path);
    open.fd = fd;
    // A folder made here had the mode the process's umask left it.
    if (made) {
        [[maybe_unused]] const int privateNow = ::fchmod(fd, kPrivate);
    }
    struct stat st {};
    QString why;
    if (::fstat(fd, &st) != 0)
        why = rt::systemErrorText(errno);
    else if (st.st_uid != ::geteuid())
        why = QStringLiteral("принадлежит другому пользователю");
    else if ((st.st_mode & 07777) != kPrivate)
        why = QStringLiteral("открыта другим пользователям (права %1 вместо 700)")
                  .arg(QString::number(st.st_mode & 07777, 8));
    if (why.isEmpty()) return open;
    f.refusal = QStringLiteral("папка «%1» для файла блокировки %2").arg(path, why);
    return f;
}

// The session's runtime folder when it is the user's alone, else the user's own one in the
// temporary folder, as the desktop's own fallback would be, without its warning.
CheckedFolder lockFolder()
{
    const QString session = qEnvironmentVariable("XDG_RUNTIME_DIR");
    if (!session.isEmpty()) {
        CheckedFolder f = openPrivateFolder(session);
        if (f.fd >= 0) return f;
    }
    return openPrivateFolder(QDir::tempPath() + QStringLiteral("/runtime-") +
                             QString::number(::geteuid()));
}

QByteArray lockName(const QString& programName)
{
    return QFile::encodeName(programName + QStringLiteral(".lock"));
}

} // namespace

SingleInstance::SingleInstance() = default;

SingleInstance::~SingleInstance()
{
    release();
}

QString SingleInstance::lockPath(const QString& programName)
{
    return lockFolder().path + QLatin1Char('/') + programName + QStringLiteral(".lock");
}

bool SingleInstance::acquire(const QString& programName, QString* refusal)
{
    const auto refuse = [refusal](const QString& why) {
        if (refusal) *refusal = why;
        return false;
    };
    if (refusal) refusal->clear();
    CheckedFolder folder = lockFolder();
    if (folder.fd < 0) return refuse(folder.refusal);
    const QString path = folder.path + QLatin1Char('/') + programName + QStringLiteral(".lock");
    if (m_fd >= 0 && m_path == path) return true;
    release();
    const QByteArray name = lockName(programName);
    // The lock is taken on the file the name gives when it is held: a holder that gave it back
    // meanwhile has removed the file, and the one made after it is the one to lock.
    for (int attempt = 0; attempt < 8; ++attempt) {
        const int fd =
            ::openat(folder.fd, name.constData(),
                     O_RDWR | O_CREAT | O_NOFOLLOW | O_NONBLOCK | O_NOCTTY | O_CLOEXEC, 0600);
        if (fd < 0) {
            const int error = errno;
            return refuse(error == ELOOP
                              ? QStringLiteral("на месте файла блокировки «%1» ссылка").arg(path)
                              : QStringLiteral("файл блокировки «%1» не открыт: %2")
                                    .arg(path, rt::systemErrorText(error)));
        }
        struct stat opened {};
        if (::fstat(fd, &opened) != 0 || !S_ISREG(opened.st_mode)) {
            ::close(fd);
            return refuse(QStringLiteral("на месте файла блокировки «%1» не файл").arg(path));
        }
        if (::flock(fd, LOCK_EX | LOCK_NB) != 0) {
            const int error = errno;
            ::close(fd);
            if (error == EWOULDBLOCK) return false; // another instance holds it
            return refuse(QStringLiteral("файл блокировки «%1» не заблокирован: %2")
                              .arg(path, rt::systemErrorText(error)));
        }
        struct stat named {};
        if (::fstatat(folder.fd, name.constData(), &named, AT_SYMLINK_NOFOLLOW) != 0 ||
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
        m_folder = std::exchange(folder.fd, -1);
        m_path = path;
        return true;
    }
    return false;
}

void SingleInstance::release()
{
    if (m_fd < 0) return;
    // Removed while still locked, so that nobody takes the lock of a file on its way out.
    ::unlinkat(m_folder, QFile::encodeName(QFileInfo(m_path).fileName()).constData(), 0);
    ::close(m_fd);
    ::close(m_folder);
    m_fd = m_folder = -1;
    m_path.clear();
}

} // namespace sys
