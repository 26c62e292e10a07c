#pragma once

// Work that may hang, run in a child process held to a time limit (and, outside the sanitizer
// build, to a memory limit), so that a hang or a runaway allocation fails the test that met it
// instead of holding up the whole program.

#include <QString>
#include <functional>

#include <csignal>
#include <cstdlib>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

namespace testing_support {

// The sanitizers run the code several times slower and reserve address space of their own.
#if defined(__SANITIZE_ADDRESS__)
inline constexpr bool kSanitized = true;
#else
inline constexpr bool kSanitized = false;
#endif

// How a child's run ended.
struct ChildRun {
    bool ended = false; // it ended by itself within the limits
    int code = -1;      // its exit code once it ended: 0 when the work said so
    QString why;        // what went wrong, for the test's message

    bool ok() const { return ended && code == 0; }
};

// The room a limit leaves for a machine busy with other tests and builds: the work is given
// three times the seconds it takes on a quiet one, which still ends every run-away that the
// limits are there to catch (those take minutes, or never end).
inline constexpr int kBusyMachineRoom = 3;

// Runs `work` in a child process that gets `seconds` of wall time, with the room above (and four
// times as many again under the sanitizers), and, outside the sanitizer build, `megabytes` of
// address space; the child exits 0 when the work returns true, 1 when it returns false, 2 when
// it throws.
inline ChildRun RunWithin(int seconds, long megabytes, const std::function<bool()>& work)
{
    ChildRun run;
    const int allowed = seconds * kBusyMachineRoom * (kSanitized ? 4 : 1);
    const pid_t pid = fork();
    if (pid < 0) {
        run.why = QStringLiteral("fork failed");
        return run;
    }
    if (pid == 0) {
        alarm(unsigned(allowed));
        if (!kSanitized && megabytes > 0) {
            const rlim_t bytes = rlim_t(megabytes) * 1024 * 1024;
            const rlimit limit{bytes, bytes};
            setrlimit(RLIMIT_AS, &limit);
        }
        int code = 2;
        try {
            code = work() ? 0 : 1;
        } catch (...) {
            code = 2;
        }
        _exit(code);
    }
    int status = 0;
    while (waitpid(pid, &status, 0) < 0) {
    }
    if (WIFEXITED(status)) {
        run.ended = true;
        run.code = WEXITSTATUS(status);
        if (run.code != 0)
            run.why = run.code == 1 ? QStringLiteral("the work failed")
                                    : QStringLiteral("the work threw");
    } else if (WIFSIGNALED(status)) {
        run.why = WTERMSIG(status) == SIGALRM
                      ? QStringLiteral("not ended within %1 s").arg(allowed)
                      : QStringLiteral("ended by signal %1 (memory?)").arg(WTERMSIG(status));
    }
    return run;
}

} // namespace testing_support
