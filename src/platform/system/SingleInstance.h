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
class SingleInstance {
public:
    SingleInstance();
    ~SingleInstance(); // gives the lock back
    SingleInstance(const SingleInstance&) = delete;
    SingleInstance& operator=(const SingleInstance&) = delete;

    // Takes the lock for the program of that name; false when another running instance
    // holds it. Taking it again while held here answers true.
    bool acquire(const QString& programName);
    // Gives the lock back (the program's end does this too).
    void release();

    // The lock file of a program name.
    static QString lockPath(const QString& programName);

private:
    QString m_path; // the lock file held, or empty
    int m_fd = -1;  // its open file, which holds the lock
};

} // namespace sys
