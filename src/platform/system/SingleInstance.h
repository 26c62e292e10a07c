#pragma once

#include <QString>

namespace sys {

// One running instance of the program per user: a lock file in the user's runtime folder
// (XDG_RUNTIME_DIR). The lock names the holding process, so a lock left behind by a program
// that crashed is taken over; a lock held by a running instance never is, however old.

// Takes the lock for the program of that name; false when another running instance holds it.
// Taking it again while held by this process answers true.
bool AcquireSingleInstance(const QString& programName);

// Gives the lock back (the program's end does this too).
void ReleaseSingleInstance();

// The lock file of a program name.
QString SingleInstanceLockPath(const QString& programName);

} // namespace sys
