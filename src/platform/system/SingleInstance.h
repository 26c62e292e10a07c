#pragma once

#include <QString>

namespace sys {

// One running instance of the program per user: a lock file in the user's runtime folder
// (XDG_RUNTIME_DIR), held by the system's lock on the open file (flock) for as long as the
// process lives. The system gives the lock back when a process ends, however it ends, so a
// lock file left behind by a program that crashed is simply taken; a lock held by a running
// instance never is, however old. Taking the lock writes nothing to the disk that waits to be
// synced. The file names the holding process (pid, program file, host), as Qt's lock files do, and
// Qt's lock files of the same name take the system's lock as well: one of each never runs at
// once. The program's context holds the one lock of the program.
//
// The folder is the user's own and nobody else's: owned by the user, a folder (no link to one)
// of mode 0700. Without a session runtime folder that is so (a bare shell, su, cron), the lock
// lives in `runtime-<uid>` in the temporary folder, made with mode 0700 and checked alike, since
// another user may have made it first; the lock file is never a link followed.
class SingleInstance {
public:
    SingleInstance();
    ~SingleInstance(); // gives the lock back
    SingleInstance(const SingleInstance&) = delete;
    SingleInstance& operator=(const SingleInstance&) = delete;

    // Takes the lock for the program of that name; false when another running instance
    // holds it, or, with the reason in `refusal`, when the lock cannot be taken safely (a folder
    // of another user's or open to others, a link in the lock file's place). Taking it again
    // while held here answers true.
    bool acquire(const QString& programName, QString* refusal = nullptr);
    // Gives the lock back (the program's end does this too).
    void release();

    // The lock file of a program name.
    static QString lockPath(const QString& programName);

private:
    QString m_path;    // the lock file held, or empty
    int m_fd = -1;     // its open file, which holds the lock
    int m_folder = -1; // its folder, open, in which it is removed
};

} // namespace sys
