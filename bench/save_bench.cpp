// A document's save (a new file beside it, synced and renamed over it, the new files a killed save
// of it left removed) in a folder of 20,000 other documents, against the same save in an empty
// folder; saves in the two folders in turn, `--rounds=N` times (300 unless told). Prints the
// least time of each and the median of the ratios of neighbouring saves. Goal: at most 1.5.
#include "BenchSupport.h"
#include "platform/runtime/SaveFile.h"

#include <QDir>
#include <QFile>
#include <chrono>
#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

namespace {

using Clock = std::chrono::steady_clock;

// `count` small documents of assemblies' names, with a few files a killed save of another left.
bool fillFolder(const QString& folder, int count)
{
    for (int i = 0; i < count; ++i) {
        QFile f(folder +
                QStringLiteral("/АБВГ.301100.%1 Узел.iam").arg(i, 5, 10, QLatin1Char('0')));
        if (!f.open(QIODevice::WriteOnly) || f.write("{}") != 2) return false;
        if (i % 1000 == 0) {
            QFile left(QFileInfo(f.fileName()).path() + QStringLiteral("/.") +
                       QFileInfo(f.fileName()).fileName() + QStringLiteral(".~0"));
            if (!left.open(QIODevice::WriteOnly)) return false;
        }
    }
    return true;
}

} // namespace

int main(int argc, char** argv)
{
    int rounds = 300;
    for (int i = 1; i < argc; ++i)
        if (std::strncmp(argv[i], "--rounds=", 9) == 0) rounds = std::atoi(argv[i] + 9);
    const QString root = bench_support::benchDir();
    const QString full = root + QStringLiteral("/full"), empty = root + QStringLiteral("/empty");
    if (!QDir().mkpath(full) || !QDir().mkpath(empty) || !fillFolder(full, 20000)) {
        std::fprintf(stderr, "the folders could not be made\n");
        return 2;
    }
    const QByteArray document(8 << 10, 'x');
    const QString inFull = full + QStringLiteral("/АБВГ.301100.000 Привод.iam");
    const QString inEmpty = empty + QStringLiteral("/АБВГ.301100.000 Привод.iam");
    std::vector<double> fullMs, emptyMs;
    bool failed = false;
    auto save = [&](const QString& path, std::vector<double>& times) {
        const auto t0 = Clock::now();
        failed |= !rt::replaceFile(path, document).isEmpty();
        times.push_back(std::chrono::duration<double, std::milli>(Clock::now() - t0).count());
    };
    save(inFull, fullMs); // the first saves make the files
    save(inEmpty, emptyMs);
    fullMs.clear();
    emptyMs.clear();
    const double ratio = bench_support::pairedRatio(
        rounds, [&] { save(inFull, fullMs); }, [&] { save(inEmpty, emptyMs); });
    if (failed) {
        std::fprintf(stderr, "a save failed\n");
        return 2;
    }
    std::printf("a save among 20,000 files %7.3f ms, in an empty folder %7.3f ms, ratio %5.2f "
                "(goal <= 1.5)\n",
                bench_support::least(fullMs), bench_support::least(emptyMs), ratio);
    return ratio <= 1.5 ? 0 : 1;
}
