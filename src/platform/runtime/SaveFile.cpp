// Replacing a file at once: a locked new file beside it under a name the folder takes, made
// while the content is made, written, synced and renamed over it, the old file's storage given
// back off the caller's thread; the new files of killed saves removed; why a write failed, in
// Russian.

#include "platform/runtime/SaveFile.h"

#include <QFile>
#include <QFileInfo>
#include <QRandomGenerator>
#include <QThreadPool>
#include <algorithm>
#include <cerrno>
#include <climits>
#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <sys/vfs.h>
#include <thread>
#include <unistd.h>

namespace rt {

namespace {

constexpr qsizetype kRandomChars = 13; // a 64-bit number in base 36, at most
constexpr qsizetype kMarkChars = 8;    // the mark of a whole name that was cut
constexpr char kTag[] = ".~";          // between a new file's name and its place or random part
constexpr int kPlaces = 1024;          // the numbered places of one file's new files
constexpr int kPlacesAlwaysLooked = 8; // those a save looks at after its rename, taken or not

qsizetype longestNameIn(const QByteArray& folder)
{
    const long n = ::pathconf(folder.constData(), _PC_NAME_MAX);
    return n > 0 ? n : NAME_MAX;
}

// The same eight hexadecimal digits for the same name in every run (FNV-1a).
QByteArray markOf(const QByteArray& name)
{
    quint32 h = 2166136261u;
    for (const char c : name)
        h = (h ^ static_cast<unsigned char>(c)) * 16777619u;
    return QByteArray::number(h, 16).rightJustified(kMarkChars, '0');
}

// How the names of the new files of the file `name` begin: ".name.~", or, where the name is
// too long to carry these and the random part in the folder, ".<the name cut>~<mark>.~" (the
// cut never inside a character, the mark telling apart names cut alike).
QByteArray temporaryPrefix(const QByteArray& name, qsizetype longest)
{
    const QByteArray whole = '.' + name + kTag;
    if (whole.size() + kRandomChars <= longest) return whole;
    qsizetype keep = longest - kRandomChars - qsizetype(sizeof kTag - 1) - 2 - kMarkChars;
    keep = std::clamp<qsizetype>(keep, 0, name.size());
    while (keep > 0 && (static_cast<unsigned char>(name[keep]) & 0xC0) == 0x80)
        --keep;
    return '.' + name.left(keep) + '~' + markOf(name) + kTag;
}

struct NewFile {
    int fd = -1;
    QByteArray name;
    int error = 0;
};

// The new files of one file take numbered places, ".name.~0", ".name.~1" and so on, the lowest
// free one first: each is found again by its name, so that no save need list its folder, however
// many files lie there, to find what a killed save of the same file left.
QByteArray placeName(const QByteArray& prefix, int place)
{
    return prefix + QByteArray::number(place, 36);
}

// What a new file is until its content is in: its owner's alone to read and write. A file in a
// place of the new files with other permissions is none of a save's (or its save was at its
// rename when it ended).
constexpr mode_t kNewFileMode = 0600;

// A new file nobody holds is one whose writer ended before its rename: the writer locked it
// from its creation on, and the system gave the lock back when the writer ended. It is removed
// while locked, only when its name still names the file locked, and only when it is what a save
// of this user leaves: a regular file of this user, of one name, with the new file's
// permissions. A file another made in that place stays. False when it is held or is no such
// file.
bool removeIfAbandoned(int folder, const char* name)
{
    constexpr int kFlags = O_NOFOLLOW | O_NONBLOCK | O_NOCTTY | O_CLOEXEC;
    // Some network folders lock only files open for writing.
    int fd = ::openat(folder, name, O_RDWR | kFlags);
    if (fd < 0 && errno == EACCES) fd = ::openat(folder, name, O_RDONLY | kFlags);
    if (fd < 0) return false;
    struct stat held {};
    struct stat named {};
    bool removed = false;
    if (::flock(fd, LOCK_EX | LOCK_NB) == 0 && ::fstat(fd, &held) == 0 && S_ISREG(held.st_mode) &&
        held.st_uid == ::geteuid() && held.st_nlink == 1 &&
        (held.st_mode & 07777) == kNewFileMode &&
        ::fstatat(folder, name, &named, AT_SYMLINK_NOFOLLOW) == 0 && held.st_dev == named.st_dev &&
        held.st_ino == named.st_ino)
        removed = ::unlinkat(folder, name, 0) == 0;
    ::close(fd);
    return removed;
}

// A file of a name nothing has, created beside the target and locked, in the lowest place no
// other writer holds: a place an abandoned file takes is freed on the way. Being new, the file
// is no link that the writing could follow.
NewFile createLocked(int folder, const QByteArray& prefix, mode_t mode)
{
    NewFile f;
    int place = 0;
    for (int attempt = 0; attempt < kPlaces + 64; ++attempt) {
        // Past the numbered places (more writers of one file at once than any folder sees), a
        // random name, never cleaned up by a later save.
        f.name = place < kPlaces
                     ? placeName(prefix, place)
                     : prefix + QByteArray::number(QRandomGenerator::global()->generate64(), 36);
        f.fd = ::openat(folder, f.name.constData(),
                        O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, mode);
        if (f.fd < 0) {
            if (errno != EEXIST) {
                f.error = errno;
                return f;
            }
            // Held by a writer, or no file of ours: the next place.
            if (place >= kPlaces || !removeIfAbandoned(folder, f.name.constData())) ++place;
            continue;
        }
        if (::flock(f.fd, LOCK_EX | LOCK_NB) != 0) {
            // A folder whose files take no locks: written unlocked, and never cleaned up
            // either, since no clean-up can lock the file. Locked by another save's clean-up
            // in the moment before this one locked it: that one removes it.
            if (errno != EWOULDBLOCK) return f;
        } else {
            struct stat st {};
            // Taken by a clean-up and removed before it was locked: the place again.
            if (::fstat(f.fd, &st) == 0 && st.st_nlink > 0) return f;
        }
        ::close(f.fd);
        f.fd = -1;
    }
    f.error = EEXIST;
    return f;
}

bool writeAll(int fd, const QByteArray& bytes)
{
    const char* at = bytes.constData();
    qsizetype left = bytes.size();
    while (left > 0) {
        const ssize_t n = ::write(fd, at, size_t(left));
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) {
            if (n == 0) errno = EIO;
            return false;
        }
        at += n;
        left -= n;
    }
    return true;
}

// The new files earlier saves of the file left in its places, looked for by their names: the
// first places always (a place below may be free while one above is taken), then on while the
// places are taken.
void removeAbandoned(int folder, const QByteArray& prefix)
{
    for (int place = 0; place < kPlaces; ++place) {
        const QByteArray name = placeName(prefix, place);
        struct stat st {};
        if (::fstatat(folder, name.constData(), &st, AT_SYMLINK_NOFOLLOW) != 0) {
            if (place >= kPlacesAlwaysLooked) return;
            continue;
        }
        removeIfAbandoned(folder, name.constData());
    }
}

// The file a rename is about to replace, held open so that its storage is given back when the
// hold goes rather than within the rename: freeing the blocks of a large old file takes longer
// than the rest of the replacement, and nothing waits for it. Not on NFS, where a rename over a
// file held open first renames that file to a hidden name of its own; -1 where nothing is held.
int holdReplaced(int folder, const char* name, const struct stat& old)
{
    constexpr long kNfs = 0x6969;
    struct statfs fs {};
    if (old.st_nlink != 1 || ::fstatfs(folder, &fs) != 0 || fs.f_type == kNfs) return -1;
    const int fd = ::openat(folder, name, O_PATH | O_NOFOLLOW | O_CLOEXEC);
    struct stat held {};
    // (another file took the name since it was looked at: nothing is gained by holding it)
    if (fd >= 0 &&
        (::fstat(fd, &held) != 0 || held.st_dev != old.st_dev || held.st_ino != old.st_ino)) {
        ::close(fd);
        return -1;
    }
    return fd;
}

// The hold on a replaced file let go on a thread of the pool: the file's storage is freed there.
void releaseReplaced(int fd)
{
    if (fd < 0) return;
    QThreadPool::globalInstance()->start([fd] { ::close(fd); });
}

} // namespace

int readToEnd(int fd, QByteArray& bytes)
{
    qsizetype have = 0;
    for (;;) {
        const ssize_t n = ::read(fd, bytes.data() + have, size_t(bytes.size() - have));
        if (n < 0) {
            if (errno == EINTR) continue;
            const int error = errno;
            bytes.clear();
            return error;
        }
        have += n;
        if (n == 0 || have < bytes.size()) break;
        bytes.resize(bytes.size() * 2);
    }
    bytes.resize(have);
    return 0;
}

QString systemErrorText(int error)
{
    switch (error) {
    case EACCES:
        return QStringLiteral("нет права на запись в папку");
    case EPERM:
        return QStringLiteral("запись запрещена");
    case ENOSPC:
        return QStringLiteral("на диске нет места");
    case EDQUOT:
        return QStringLiteral("исчерпана дисковая квота");
    case EROFS:
        return QStringLiteral("диск доступен только для чтения");
    case ENOENT:
        return QStringLiteral("нет папки");
    case ENOTDIR:
        return QStringLiteral("на пути к нему стоит файл, а не папка");
    case ENAMETOOLONG:
        return QStringLiteral("имя файла слишком длинное");
    case EISDIR:
        return QStringLiteral("на месте файла папка");
    case EMFILE:
    case ENFILE:
        return QStringLiteral("открыто слишком много файлов");
    case EBUSY:
    case ETXTBSY:
        return QStringLiteral("файл занят");
    case EIO:
        return QStringLiteral("ошибка ввода-вывода");
    case EFBIG:
        return QStringLiteral("файл больше, чем позволяет диск");
    case 0:
        return QStringLiteral("система не сказала почему");
    default:
        return QStringLiteral("ошибка системы, код %1").arg(error);
    }
}

QString unfitPathReason(const QString& path)
{
    const QFileInfo info(path);
    const qsizetype name = QFile::encodeName(info.fileName()).size();
    const qsizetype longest = longestNameIn(QFile::encodeName(info.absolutePath()));
    if (name > longest)
        return QStringLiteral("имя файла слишком длинное (%1 байт при допустимых %2)")
            .arg(name)
            .arg(longest);
    const qsizetype whole = QFile::encodeName(info.absoluteFilePath()).size();
    if (whole >= PATH_MAX)
        return QStringLiteral("путь к файлу слишком длинный (%1 байт при допустимых %2)")
            .arg(whole)
            .arg(PATH_MAX - 1);
    return QString();
}

// What a replacement holds from its start to its commit.
struct FileReplacement::State {
    QString path;
    bool syncEarly = false;
    QString why; // why the file cannot be replaced, found at the start
    int folder = -1;
    QByteArray name, prefix;
    struct stat old {};
    bool keepMode = false;
    mode_t mode = 0; // the permissions the file takes at its rename
    int sideFd = -1; // the new file, and its name
    QByteArray sideName;
    std::thread start;

    // (a new file not committed is removed)
    ~State()
    {
        if (sideFd >= 0) {
            ::unlinkat(folder, sideName.constData(), 0);
            ::close(sideFd);
        }
        if (folder >= 0) ::close(folder);
    }

    // The checks, and the new file made beside the target (synced at once when asked).
    void begin()
    {
        const QFileInfo target(path);
        // QFileInfo follows a link for everything but isSymLink: what the path itself holds
        // is asked only where no link stands in its place.
        const bool link = target.isSymLink();
        if (!link && target.isDir()) {
            why = QStringLiteral("на месте файла папка");
            return;
        }
        if (!link && target.exists() && !target.isWritable()) {
            why = QStringLiteral("нет права на запись в файл");
            return;
        }
        if (why = unfitPathReason(path); !why.isEmpty()) return;

        // Everything is done within the open folder, by names in it: a long path never
        // matters.
        const QByteArray folderPath = QFile::encodeName(target.absolutePath());
        folder = ::open(folderPath.constData(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
        if (folder < 0) {
            why = systemErrorText(errno);
            return;
        }
        name = QFile::encodeName(target.fileName());
        keepMode = !link && ::fstatat(folder, name.constData(), &old, AT_SYMLINK_NOFOLLOW) == 0 &&
                   S_ISREG(old.st_mode);
        prefix = temporaryPrefix(name, longestNameIn(folderPath));
        // A new file takes the permissions the user's new files take.
        const NewFile side = createLocked(folder, prefix, keepMode ? kNewFileMode : 0666);
        if (side.fd < 0) {
            why = systemErrorText(side.error);
            return;
        }
        sideFd = side.fd;
        sideName = side.name;
        struct stat made {};
        mode = keepMode                      ? old.st_mode & 07777
               : ::fstat(sideFd, &made) == 0 ? made.st_mode & 07777
                                             : 0644;
        // Until its rename the file is its owner's alone: nobody else reads the new content of
        // an existing file, and a later save tells it from the files of others if it stays.
        [[maybe_unused]] const int marked = ::fchmod(sideFd, kNewFileMode);
        // (what the final sync of the content then waits for is its own, not the making of
        // the file, nor what else the file system had yet to sync)
        if (syncEarly) {
            [[maybe_unused]] const int synced = ::fsync(sideFd);
        }
    }

    // The content written, synced and put in the target's place (once).
    QString commit(const QByteArray& bytes)
    {
        if (sideFd < 0) return why;
        QString failed;
        bool written = writeAll(sideFd, bytes);
        if (written) {
            // The file takes its permissions once its content is in (a folder whose files take
            // none, a memory stick's, keeps them as they are).
            [[maybe_unused]] const int kept = ::fchmod(sideFd, mode);
            written = ::fsync(sideFd) == 0;
        }
        const int replaced = written && keepMode ? holdReplaced(folder, name.constData(), old) : -1;
        // A rename replaces whatever has the name, a link itself rather than its target.
        if (!written || ::renameat(folder, sideName.constData(), folder, name.constData()) != 0) {
            failed = systemErrorText(errno);
            ::unlinkat(folder, sideName.constData(), 0);
        }
        ::close(sideFd); // the lock is given back once the file has its place
        sideFd = -1;
        releaseReplaced(replaced);
        if (failed.isEmpty()) removeAbandoned(folder, prefix);
        return failed;
    }

    // The start waited for.
    void joined()
    {
        if (start.joinable()) start.join();
    }
};

FileReplacement::FileReplacement(QString path, bool syncEarly) : m(new State)
{
    m->path = std::move(path);
    m->syncEarly = syncEarly;
    m->start = std::thread([s = m.get()] { s->begin(); });
}

FileReplacement::~FileReplacement()
{
    m->joined();
}

QString FileReplacement::commit(const QByteArray& bytes)
{
    m->joined();
    return m->commit(bytes);
}

QString FileReplacement::failure()
{
    m->joined();
    return m->sideFd >= 0 ? QString() : m->why.isEmpty() ? systemErrorText(0) : m->why;
}

QString replaceFile(const QString& path, const QByteArray& bytes)
{
    FileReplacement::State s;
    s.path = path;
    s.begin();
    return s.commit(bytes);
}

} // namespace rt
