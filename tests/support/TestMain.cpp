// The one test main: a QApplication on the offscreen platform and a pinned locale, so that
// no test depends on the machine's language or number format, and a fresh program context
// for every single test, so that nothing one test installs is seen by the next. The user's
// folders (settings, add-ins, the CAD session) are a temporary folder of the test program's
// own: a test never reads what the user or another test program left there, and never writes
// into the user's settings.
//
// Where a program's tests all run in one process (the sanitizer build runs each program once,
// as a whole), CTest's limit covers the whole program; VELTO_TEST_TIMEOUT (seconds) then holds
// each test to a limit of its own: a test that runs past it ends the program, named. Under
// AddressSanitizer each test is checked for leaks as it ends, so that a leak is told of beside
// the test that made it, not only when the whole program ends.
#include "core/Context.h"

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QLocale>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include <chrono>
#include <clocale>
#include <condition_variable>
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <mutex>
#include <string>
#include <thread>

#if defined(__SANITIZE_ADDRESS__)
#include <sanitizer/lsan_interface.h>
#endif

namespace {

// Opens the test's context before its fixture is made and closes it after the fixture has
// gone, whatever way the test ended.
class ContextPerTest : public ::testing::EmptyTestEventListener {
public:
    void OnTestStart(const ::testing::TestInfo&) override
    {
        m_scope = std::make_unique<velto::ContextScope>();
    }
    void OnTestEnd(const ::testing::TestInfo&) override { m_scope.reset(); }

private:
    std::unique_ptr<velto::ContextScope> m_scope;
};

// Ends the program with exit code 124 when one test runs longer than the limit, writing the
// test's name to the error output first. A watch thread waits for the running test's
// deadline; the start of the next test moves it on.
class TestTimeLimit : public ::testing::EmptyTestEventListener {
public:
    explicit TestTimeLimit(int seconds) : m_limit(seconds), m_watch([this] { watch(); }) {}
    ~TestTimeLimit() override
    {
        {
            std::lock_guard lock(m_mutex);
            m_stop = true;
        }
        m_changed.notify_one();
        m_watch.join();
    }
    void OnTestStart(const ::testing::TestInfo& test) override
    {
        {
            std::lock_guard lock(m_mutex);
            m_test = std::string(test.test_suite_name()) + "." + test.name();
            m_deadline = std::chrono::steady_clock::now() + m_limit;
            m_running = true;
        }
        m_changed.notify_one();
    }
    void OnTestEnd(const ::testing::TestInfo&) override
    {
        std::lock_guard lock(m_mutex);
        m_running = false;
    }

private:
    void watch()
    {
        std::unique_lock lock(m_mutex);
        while (!m_stop) {
            if (!m_running) {
                m_changed.wait(lock);
                continue;
            }
            const auto deadline = m_deadline;
            if (m_changed.wait_until(lock, deadline) == std::cv_status::timeout && m_running &&
                m_deadline == deadline) {
                std::fprintf(stderr, "\n%s ran past the limit of %d s (VELTO_TEST_TIMEOUT)\n",
                             m_test.c_str(), static_cast<int>(m_limit.count()));
                std::fflush(stderr);
                std::_Exit(124);
            }
        }
    }

    const std::chrono::seconds m_limit;
    std::mutex m_mutex;
    std::condition_variable m_changed;
    std::string m_test;
    std::chrono::steady_clock::time_point m_deadline;
    bool m_running = false;
    bool m_stop = false;
    std::thread m_watch; // last: starts once the members above exist
};

#if defined(__SANITIZE_ADDRESS__)
// Looks for memory no longer reachable once a test and its fixture have gone (the program
// context still lives: it is closed after this check), so that the report comes before the
// test's result line. It stops at the first test that leaked: every later check would report
// the same memory again. The program then fails when it ends, where LeakSanitizer reports
// every leak once more.
class LeakCheckPerTest : public ::testing::EmptyTestEventListener {
public:
    void OnTestEnd(const ::testing::TestInfo& test) override
    {
        if (m_leaked || __lsan_do_recoverable_leak_check() == 0) return;
        m_leaked = true;
        std::fprintf(stderr, "%s.%s leaked memory (reported above)\n", test.test_suite_name(),
                     test.name());
    }

private:
    bool m_leaked = false;
};
#endif

} // namespace

int main(int argc, char** argv)
{
    setenv("LC_ALL", "C.UTF-8", 1);
    if (!getenv("QT_QPA_PLATFORM")) setenv("QT_QPA_PLATFORM", "offscreen", 1);
    std::setlocale(LC_ALL, "C.UTF-8");
    QTemporaryDir home(QDir::tempPath() + QStringLiteral("/velto-test-XXXXXX"));
    if (!home.isValid()) return 2;
    for (const char* folder : {"XDG_CONFIG_HOME", "XDG_DATA_HOME", "XDG_STATE_HOME"}) {
        const QString path = home.filePath(QString::fromLatin1(folder));
        QDir().mkpath(path);
        setenv(folder, QFile::encodeName(path).constData(), 1);
    }
    QLocale::setDefault(QLocale::c());
    QApplication app(argc, argv);
    QApplication::setApplicationName(QStringLiteral("Velto"));
    ::testing::InitGoogleTest(&argc, argv);
    ::testing::TestEventListeners& listeners = ::testing::UnitTest::GetInstance()->listeners();
    listeners.Append(new ContextPerTest);
#if defined(__SANITIZE_ADDRESS__)
    listeners.Append(new LeakCheckPerTest); // ends before ContextPerTest: in reverse order
#endif
    if (const char* limit = getenv("VELTO_TEST_TIMEOUT"); limit && std::atoi(limit) > 0)
        listeners.Append(new TestTimeLimit(std::atoi(limit)));
    return RUN_ALL_TESTS();
}
