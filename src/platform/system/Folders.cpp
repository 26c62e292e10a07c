#include "platform/system/Folders.h"

#include <QFile>

#include <cstring>
#include <dirent.h>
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

} // namespace

bool FolderHoldsFileEnding(const QString& folder, const QString& suffix)
{
    if (folder.isEmpty() || suffix.isEmpty()) return false;
    const QByteArray path = QFile::encodeName(folder);
    const QByteArray tail = QFile::encodeName(suffix);
    DirCloser d{opendir(path.constData())};
    if (!d.dir) return false;
    while (const dirent* e = readdir(d.dir)) {
        const size_t n = std::strlen(e->d_name);
        if (e->d_name[0] == '.' || n < size_t(tail.size())) continue;
        if (strncasecmp(e->d_name + n - size_t(tail.size()), tail.constData(),
                        size_t(tail.size())) != 0)
            continue;
        if (e->d_type == DT_REG) return true;
        if (e->d_type != DT_LNK && e->d_type != DT_UNKNOWN) continue;
        // A link counts when it leads to a normal file; an unknown type is asked for.
        struct stat st {};
        const QByteArray full = path + '/' + e->d_name;
        if (stat(full.constData(), &st) == 0 && S_ISREG(st.st_mode)) return true;
    }
    return false;
}

} // namespace sys
