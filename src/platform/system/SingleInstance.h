#pragma once

#include <QString>
#include <memory>

class QLockFile;

namespace sys {

// One running instance of the program per user: a lock file in the user's runtime folder
// (XDG_RUNTIME_DIR). The lock names the holding process, so a lock left behind by a program
// that crashed is taken over; a lock held by a running instance never is, however old.
// The program's context holds the one lock of the program.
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
    std::unique_ptr<QLockFile> m_lock;
};

} // namespace sys
