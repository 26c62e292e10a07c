// The program's start with the frame window (velto -i -fr on the demo drawing) until the window
// is painted, against a bare Qt window and against the frame window's controls made plainly in
// Qt (which, like the program, draws text), both linked to the same libraries, as whole
// processes: each one ends as soon as its first window is painted (the paint probe loaded
// before its libraries), in turn, `--rounds=N` times (15 unless told). Prints the medians, the
// median of the ratios of neighbouring runs with their spread, and the peak memory of each.
// Runs on the offscreen platform unless QT_QPA_PLATFORM says otherwise.
#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QProcess>
#include <QTemporaryDir>
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <fcntl.h>
#include <spawn.h>
#include <string>
#include <sys/resource.h>
#include <sys/wait.h>
#include <vector>

extern char** environ;

namespace {

struct Run {
    double ms = 0;
    double peakMb = 0;
};

// Starts the program with the given environment and waits for it: its time from the start to
// its end and its peak resident memory. Stops the benchmark unless it ended by the probe, after
// painting its window.
Run runOnce(const std::vector<std::string>& argv, const std::vector<std::string>& env)
{
    std::vector<char*> args, envp;
    for (const std::string& a : argv)
        args.push_back(const_cast<char*>(a.c_str()));
    args.push_back(nullptr);
    for (const std::string& e : env)
        envp.push_back(const_cast<char*>(e.c_str()));
    envp.push_back(nullptr);
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, 1, "/dev/null", O_WRONLY, 0);
    posix_spawn_file_actions_addopen(&actions, 2, "/dev/null", O_WRONLY, 0);
    const auto t0 = std::chrono::steady_clock::now();
    pid_t pid = 0;
    if (posix_spawn(&pid, args[0], &actions, nullptr, args.data(), envp.data()) != 0) {
        std::fprintf(stderr, "cannot start %s\n", args[0]);
        std::exit(1);
    }
    int status = 0;
    rusage usage{};
    wait4(pid, &status, 0, &usage);
    const auto t1 = std::chrono::steady_clock::now();
    posix_spawn_file_actions_destroy(&actions);
    if (!WIFEXITED(status) || WEXITSTATUS(status) != 42) {
        std::fprintf(stderr, "%s ended without painting a window (status %d)\n", args[0], status);
        std::exit(1);
    }
    return {std::chrono::duration<double, std::milli>(t1 - t0).count(),
            double(usage.ru_maxrss) / 1024.0};
}

double median(std::vector<double> v)
{
    std::sort(v.begin(), v.end());
    return v[v.size() / 2];
}

// The demo laid out beside the build's program folder as scripts/run.sh lays it out; the
// session file of a run with -fr.
QString demoSession(const QString& buildDir)
{
    QProcess sh;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(QStringLiteral("VELTO_BUILD_DIR"), buildDir);
    sh.setProcessEnvironment(env);
    sh.start(QStringLiteral("bash"),
             {QStringLiteral("-c"),
              QStringLiteral("source \"$1\" -i -fr && printf %s \"$VELTO_CAD_SESSION\""),
              QStringLiteral("demo"), QStringLiteral(VELTO_SOURCE_DIR "/scripts/demo.sh")});
    sh.waitForFinished(120000);
    const QString session = QString::fromUtf8(sh.readAllStandardOutput()).trimmed();
    if (sh.exitCode() != 0 || !QFileInfo::exists(session)) {
        std::fprintf(stderr, "the demo could not be laid out: %s\n",
                     sh.readAllStandardError().constData());
        std::exit(1);
    }
    return session;
}

} // namespace

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    int rounds = 15;
    for (int i = 1; i < argc; ++i)
        if (std::string(argv[i]).rfind("--rounds=", 0) == 0)
            rounds = std::max(1, std::atoi(argv[i] + 9));

    const QString program = QStringLiteral(VELTO_PROGRAM_DIR "/velto");
    const QString session = demoSession(QFileInfo(QStringLiteral(VELTO_PROGRAM_DIR)).path());
    QTemporaryDir home;
    for (const char* sub : {"config", "state", "data", "runtime"})
        QDir(home.path()).mkpath(QLatin1String(sub));
    QDir(home.path()).mkpath(QStringLiteral("runtime"));
    QFile::setPermissions(home.filePath(QStringLiteral("runtime")),
                          QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);

    // The same environment for both: the probe first, fresh per-user folders, the session.
    std::vector<std::string> env;
    const auto replaced = [](const std::string& v) {
        for (const char* name : {"LD_PRELOAD=", "XDG_CONFIG_HOME=", "XDG_STATE_HOME=",
                                 "XDG_DATA_HOME=", "XDG_RUNTIME_DIR=", "VELTO_CAD_SESSION="})
            if (v.rfind(name, 0) == 0) return true;
        return false;
    };
    for (char** e = environ; *e; ++e)
        if (!replaced(*e)) env.emplace_back(*e);
    const auto path = [&](const char* sub) {
        return home.filePath(QLatin1String(sub)).toStdString();
    };
    env.push_back("LD_PRELOAD=" VELTO_PAINT_PROBE);
    env.push_back("XDG_CONFIG_HOME=" + path("config"));
    env.push_back("XDG_STATE_HOME=" + path("state"));
    env.push_back("XDG_DATA_HOME=" + path("data"));
    env.push_back("XDG_RUNTIME_DIR=" + path("runtime"));
    env.push_back("VELTO_CAD_SESSION=" + session.toStdString());
    if (!std::getenv("QT_QPA_PLATFORM")) env.push_back("QT_QPA_PLATFORM=offscreen");

    const std::vector<std::string> ours{program.toStdString(), "-i", "-fr"};
    const std::vector<std::string> bare{VELTO_BARE_WINDOW};
    const std::vector<std::string> plain{VELTO_PLAIN_FRAME_WINDOW};
    // One untimed start of each: the files they read are in the page cache for every round.
    runOnce(ours, env);
    runOnce(bare, env);
    runOnce(plain, env);
    std::vector<double> ourMs, bareMs, plainMs, bareRatios, plainRatios, ourMb, bareMb, plainMb;
    for (int k = 0; k < rounds; ++k) {
        const Run a = runOnce(ours, env);
        const Run b = runOnce(bare, env);
        const Run c = runOnce(plain, env);
        ourMs.push_back(a.ms);
        bareMs.push_back(b.ms);
        plainMs.push_back(c.ms);
        bareRatios.push_back(a.ms / b.ms);
        plainRatios.push_back(a.ms / c.ms);
        ourMb.push_back(a.peakMb);
        bareMb.push_back(b.peakMb);
        plainMb.push_back(c.peakMb);
    }
    std::printf("velto -i -fr until the window is painted: %.1f ms, bare Qt window %.1f ms, the "
                "frame window's controls in plain Qt %.1f ms (medians of %d rounds in turn)\n",
                median(ourMs), median(bareMs), median(plainMs), rounds);
    const auto [blo, bhi] = std::minmax_element(bareRatios.begin(), bareRatios.end());
    std::printf("ratio (ours / bare window): %.2f (%.2f-%.2f)\n", median(bareRatios), *blo, *bhi);
    const auto [plo, phi] = std::minmax_element(plainRatios.begin(), plainRatios.end());
    std::printf("ratio (ours / the same controls in plain Qt): %.2f (%.2f-%.2f) (goal <= 1.2)\n",
                median(plainRatios), *plo, *phi);
    std::printf("peak memory: %.1f MB, bare window %.1f MB, plain controls %.1f MB\n",
                median(ourMb), median(bareMb), median(plainMb));
    return 0;
}
