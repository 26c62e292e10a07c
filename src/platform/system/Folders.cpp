// Whether a folder holds a visible file with a given ending, with the answers for unchanged folders
// kept.

#include "platform/system/Folders.h"

#include <QFile>
#include <QHash>

#include <cstring>
#include <ctime>
#include <dirent.h>
#include <mutex>
#include <strings.h>
#include <sys/stat.h>

namespace sys {

namespace {

struct DirCloser {
    DIR* dir;
    ~DirCloser()
    {
        if (dir) closedir(dir);
    }
};

// What a folder looked like when it was read: the folder itself, and when it last changed.
struct FolderStamp {
    dev_t device = 0;
    ino_t inode = 0;
    timespec changed{};

    bool operator==(const FolderStamp& o) const
    {
        return device == o.device && inode == o.inode && changed.tv_sec == o.changed.tv_sec &&
               changed.tv_nsec == o.changed.tv_nsec;
    }
};

bool stampOf(const QByteArray& path, FolderStamp& stamp)
{
    struct stat st {};
    if (stat(path.constData(), &st) != 0 || !S_ISDIR(st.st_mode)) return false;
    stamp = {st.st_dev, st.st_ino, st.st_mtim};
    return true;
}

// The answers for folders that have not changed for a while. A reading asks about the same
// few folders for every component, and a folder of parts can hold thousands of files. An
// answer is kept only when the folder's time of change lay well before the read: some file
// systems keep that time to a second or two, and a change within the same tick would not show.
// Only answers that came from the names and types of the entries alone are kept: a link's
// target can change without the folder changing.
class FolderAnswers {
public:
    bool find(const QString& key, const FolderStamp& stamp, bool& holds)
    {
        const std::lock_guard<std::mutex> lock(m_mutex);
        const auto it = m_answers.constFind(key);
        if (it == m_answers.cend() || !(it->stamp == stamp)) return false;
        holds = it->holds;
        return true;
    }

    void keep(const QString& key, const FolderStamp& stamp, const timespec& readAt, bool holds)
    {
        constexpr time_t kSettledSeconds = 2;
        if (stamp.changed.tv_sec + kSettledSeconds >= readAt.tv_sec) return;
        const std::lock_guard<std::mutex> lock(m_mutex);
        if (m_answers.size() >= 4096) m_answers.clear();
        m_answers.insert(key, {stamp, holds});
    }

private:
    struct Answer {
        FolderStamp stamp;
        bool holds = false;
    };
    std::mutex m_mutex;
    QHash<QString, Answer> m_answers;
};

FolderAnswers& folderAnswers()
{
    static FolderAnswers answers;
    return answers;
}

} // namespace

bool FolderHoldsFileEnding(const QString& folder, const QString& suffix)
{
    if (folder.isEmpty() || suffix.isEmpty()) return false;
    const QByteArray path = QFile::encodeName(folder);
    const QByteArray tail = QFile::encodeName(suffix);
    FolderStamp stamp;
    if (!stampOf(path, stamp)) return false;
    const QString key = suffix + QLatin1Char('\n') + folder;
    bool holds = false;
    if (folderAnswers().find(key, stamp, holds)) return holds;

    timespec readAt{};
    clock_gettime(CLOCK_REALTIME, &readAt);
    DirCloser d{opendir(path.constData())};
    if (!d.dir) return false;
    bool followedLink = false;
    while (const dirent* e = readdir(d.dir)) {
        const size_t n = std::strlen(e->d_name);
        if (e->d_name[0] == '.' || n < size_t(tail.size())) continue;
        if (strncasecmp(e->d_name + n - size_t(tail.size()), tail.constData(),
                        size_t(tail.size())) != 0)
            continue;
        if (e->d_type == DT_REG) {
            holds = true;
            break;
        }
        if (e->d_type != DT_LNK && e->d_type != DT_UNKNOWN) continue;
        // A link counts when it leads to a normal file; an unknown type is asked for.
        followedLink = true;
        struct stat st {};
        const QByteArray full = path + '/' + e->d_name;
        if (stat(full.constData(), &st) == 0 && S_ISREG(st.st_mode)) {
            holds = true;
            break;
        }
    }
    if (!followedLink) folderAnswers().keep(key, stamp, readAt, holds);
    return holds;
}

} // namespace sys
