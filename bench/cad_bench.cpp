// Loading an assembly tree laid out as a project (its project file, the top assembly, its
// sub-assemblies in subs/ and their parts in parts/) and walking it, against reading and parsing
// the same files with QFile and QJsonDocument: 10,000 occurrences over 2,011 files, and the same
// at 211 and 20,011 files for the growth. Both sides run in turn; the load must resolve every
// occurrence (every file read, the mass not 0), or the program stops. Prints the ratio with its
// spread and the growth per tenfold, ours and the peer's.
// Reading such a tree (its sub-assemblies phantoms, so that every occurrence is a record) into
// OccuArray, against a bare walk of the same loaded tree, at 2,500, 5,000 and 10,000
// occurrences: prints the ratio and the growth, and at 10,000 the median ratio of rounds run in
// turn with its spread (the walk timed warm); both sides must go over every part occurrence,
// each one resolved.
// Writing the records of the 10,000-occurrence tree back, against its reading.

#include "cad/clsOccu.h"
#include "cad/clsVelto.h"
#include "core/Context.h"
#include "core/Executions.h"
#include "core/SpecArrays.h"
#include "core/clsFunc.h"
#include "platform/cadmodel/Application.h"
#include "platform/cadmodel/DocumentFile.h"

#include "BenchSupport.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QJsonDocument>
#include <QTemporaryDir>
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <map>
#include <memory>

namespace {

constexpr int kParts = 2000;
constexpr int kSubAssemblies = 10;

// The bench tree in `dir`, laid out as a project: the project file, the top assembly beside it,
// kSubAssemblies sub-assemblies of `perSub` occurrences each in subs/, naming the `parts` part
// files of parts/ in turn (each reached through the project's workspace, not through the folder
// of the sub-assembly that names it). Gives the documents written: the parts, the
// sub-assemblies, the top last.
QStringList writeBenchTree(const QTemporaryDir& dir, int parts, int perSub)
{
    using namespace cadm;
    // The same content writeDocument writes, without its atomic replace, to keep the set-up of
    // 20,000 files short.
    const auto write = [](Document& doc, const QString& path) {
        QDir().mkpath(QFileInfo(path).absolutePath());
        QFile f(path);
        if (!f.open(QIODevice::WriteOnly) ||
            f.write(QJsonDocument(documentToJson(doc, QFileInfo(path).absolutePath()))
                        .toJson(QJsonDocument::Indented)) < 0) {
            std::fprintf(stderr, "cannot write %s\n", qPrintable(path));
            std::exit(1);
        }
    };
    writeProject({QStringLiteral("Изделие"), dir.path()},
                 dir.filePath(QStringLiteral("Изделие.ipj")));
    QStringList files;
    for (int i = 0; i < parts; ++i) {
        auto p = Document::create(kPartDocumentObject);
        p->setDesignProperty(kPartNumberPos,
                             QStringLiteral("АБВГ.715%1.001").arg(i, 3, 10, QLatin1Char('0')));
        p->setDesignProperty(kDescriptionPos, QStringLiteral("Деталь %1").arg(i));
        p->propertySets.Item(4)->Add(QStringLiteral("АБВГ.715%1").arg(i),
                                     QStringLiteral("Обозначение"));
        auto& d = *p->componentDefinition;
        d.volume = 10 + i % 17;
        d.area = 40;
        d.centerOfMass = {1, 2, 3};
        d.materials = {{QStringLiteral("Сталь 45"), 7.85},
                       {QStringLiteral("Алюминий АД31"), 2.7},
                       {QStringLiteral("Резина"), 1.3},
                       {QStringLiteral("Латунь Л63"), 8.44}};
        d.materialName = d.materials[size_t(i % 4)].name;
        const QString path = dir.filePath(
            QStringLiteral("parts/АБВГ.715%1.001 Деталь.ipt").arg(i, 5, 10, QLatin1Char('0')));
        write(*p, path);
        files << path;
    }
    auto topDoc = Document::create(kAssemblyDocumentObject);
    int next = 0;
    for (int s = 0; s < kSubAssemblies; ++s) {
        auto sub = Document::create(kAssemblyDocumentObject);
        for (int k = 0; k < perSub; ++k) {
            auto o = std::make_shared<Occurrence>();
            const int part = next++ % parts;
            o->name = QStringLiteral("Деталь %1:%2").arg(part).arg(k + 1);
            o->referencedFile = files[part];
            o->position = {double(k), 0, 0};
            o->attributeSets.Add(QStringLiteral("Velto"))
                ->Add(QStringLiteral("OccuPosition"), kIntegerType, k + 1);
            sub->componentDefinition->occurrences.push_back(o);
        }
        const QString subPath = dir.filePath(QStringLiteral("subs/Узел %1.iam").arg(s));
        write(*sub, subPath);
        files << subPath;
        auto o = std::make_shared<Occurrence>();
        o->name = QStringLiteral("Узел %1:1").arg(s);
        o->referencedFile = subPath;
        topDoc->componentDefinition->occurrences.push_back(o);
    }
    const QString top = dir.filePath(QStringLiteral("Изделие.iam"));
    write(*topDoc, top);
    files << top;
    return files;
}

// 10 + 10 × perSub occurrences over `parts` + 11 files.
struct Tree {
    QTemporaryDir dir;
    QStringList files;
    QString top, project;
    long occurrences = 0;

    explicit Tree(int parts)
        : files(writeBenchTree(dir, parts, parts * 5 / kSubAssemblies - 1)), top(files.last()),
          project(dir.filePath(QStringLiteral("Изделие.ipj"))), occurrences(long(parts) * 5)
    {
    }
};

// By its part files: 200, 2,000 and 20,000 (211, 2,011 and 20,011 files).
Tree& tree(int parts = kParts)
{
    static std::map<int, std::unique_ptr<Tree>> trees;
    auto& t = trees[parts];
    if (!t) t = std::make_unique<Tree>(parts);
    return *t;
}

// Counts the occurrences and those whose file was not read.
void walk(const cadm::ComponentDefinition& d, long& count, long& unresolved, double& volume)
{
    for (const auto& o : d.occurrences) {
        ++count;
        if (const cadm::ComponentDefinition* c = o->Definition()) {
            if (c->occurrences.empty())
                volume += c->volume;
            else
                walk(*c, count, unresolved, volume);
        } else {
            ++unresolved;
        }
    }
}

// One load of the tree, as the project opens it, and the walk over it. The same work as the
// peer's or the program stops: every occurrence resolved, every file of the tree read once, the
// mass not 0.
void loadAndWalk(const Tree& t)
{
    cadm::Application app;
    app.fileLocations.activeProject = t.project;
    auto doc = app.Open(t.top);
    long count = 0, unresolved = 0;
    double volume = 0;
    walk(*doc->componentDefinition, count, unresolved, volume);
    const double mass = doc->componentDefinition->massProperties().mass;
    benchmark::DoNotOptimize(volume);
    if (count != t.occurrences || unresolved != 0 || !(mass > 0) ||
        app.Documents().size() != size_t(t.files.size())) {
        std::fprintf(stderr,
                     "load of %lld files: %ld occurrences of %ld, %ld unresolved, %zu documents "
                     "read, mass %g\n",
                     static_cast<long long>(t.files.size()), count, t.occurrences, unresolved,
                     app.Documents().size(), mass);
        std::exit(1);
    }
}

// The peer: every file of the tree opened, read and parsed.
void bareJsonParse(const Tree& t)
{
    qsizetype keys = 0;
    for (const QString& f : t.files) {
        QFile file(f);
        if (!file.open(QIODevice::ReadOnly)) std::exit(1);
        keys += QJsonDocument::fromJson(file.readAll()).object().size();
    }
    if (keys < 3 * t.files.size()) std::exit(1); // format, version, type at least
    benchmark::DoNotOptimize(keys);
}

void BM_LoadAndWalk(benchmark::State& state)
{
    Tree& t = tree(int(state.range(0)));
    for (auto _ : state)
        loadAndWalk(t);
}

void BM_BareJsonParse(benchmark::State& state)
{
    Tree& t = tree(int(state.range(0)));
    for (auto _ : state)
        bareJsonParse(t);
}

// The load and the peer in turn: the median ratio of neighbouring runs with its spread, and the
// median time of each side.
struct Paired {
    double ratio = 0, least = 0, most = 0, oursMs = 0, peerMs = 0;
};

Paired pairLoads(const Tree& t, int rounds)
{
    using Clock = std::chrono::steady_clock;
    std::vector<double> ratios, ours, peer;
    loadAndWalk(t); // warms the file cache for both
    bareJsonParse(t);
    for (int k = 0; k < rounds; ++k) {
        const auto t0 = Clock::now();
        loadAndWalk(t);
        const auto t1 = Clock::now();
        bareJsonParse(t);
        const auto t2 = Clock::now();
        ours.push_back(std::chrono::duration<double, std::milli>(t1 - t0).count());
        peer.push_back(std::chrono::duration<double, std::milli>(t2 - t1).count());
        ratios.push_back(ours.back() / peer.back());
    }
    std::sort(ratios.begin(), ratios.end());
    return {ratios[ratios.size() / 2], ratios.front(), ratios.back(), bench_support::median(ours),
            bench_support::median(peer)};
}

// `largest`: the trees measured go up to that many part files.
void printLoads(int largest)
{
    const int parts[] = {200, kParts, 20000};
    const int rounds[] = {15, 15, 5};
    Paired p[3];
    for (int i = 0; i < 3 && parts[i] <= largest; ++i) {
        const Tree& t = tree(parts[i]);
        p[i] = pairLoads(t, rounds[i]);
        std::printf("%6lld files, %6ld occurrences: load and walk %.1f ms, QFile + QJsonDocument "
                    "%.1f ms, ratio %.2f (%.2f-%.2f) (median of %d runs in turn%s)\n",
                    static_cast<long long>(t.files.size()), t.occurrences, p[i].oursMs, p[i].peerMs,
                    p[i].ratio, p[i].least, p[i].most, rounds[i],
                    parts[i] == kParts ? "; goal <= 1.5" : "");
    }
    if (largest < 20000) return;
    std::printf("load growth per tenfold: 211 -> 2,011 files x%.1f, 2,011 -> 20,011 x%.1f "
                "(goal <= 12); the peer's x%.1f, x%.1f\n",
                p[1].oursMs / p[0].oursMs, p[2].oursMs / p[1].oursMs, p[1].peerMs / p[0].peerMs,
                p[2].peerMs / p[1].peerMs);
}

// A project whose top assembly holds ten phantom sub-assemblies of `perSub` parts each (drawn
// from 2,000 part files), open in a CAD session of its own.
struct PhantomTree {
    QTemporaryDir dir;
    QString top, session;
    int occurrences = 0;

    explicit PhantomTree(int perSub)
    {
        using namespace cadm;
        QFile ipj(dir.filePath(QStringLiteral("Изделие/Изделие.ipj")));
        QDir().mkpath(dir.filePath(QStringLiteral("Изделие")));
        ipj.open(QIODevice::WriteOnly);
        ipj.write("{}");
        ipj.close();
        QStringList parts;
        for (int i = 0; i < kParts; ++i) {
            auto p = Document::create(kPartDocumentObject);
            p->setDesignProperty(kPartNumberPos,
                                 QStringLiteral("АБВГ.715%1.001").arg(i, 3, 10, QLatin1Char('0')));
            p->setDesignProperty(kDescriptionPos, QStringLiteral("Деталь %1").arg(i));
            p->componentDefinition->volume = 10 + i % 17;
            p->componentDefinition->materials = {{QStringLiteral("Сталь 45"), 7.85}};
            p->componentDefinition->materialName = QStringLiteral("Сталь 45");
            const QString path =
                dir.filePath(QStringLiteral("Изделие/parts/АБВГ.715%1.001 Деталь.ipt")
                                 .arg(i, 4, 10, QLatin1Char('0')));
            writeDocument(*p, path);
            parts << path;
        }
        auto topDoc = Document::create(kAssemblyDocumentObject);
        int next = 0;
        for (int s = 0; s < kSubAssemblies; ++s) {
            auto sub = Document::create(kAssemblyDocumentObject);
            for (int k = 0; k < perSub; ++k) {
                auto o = std::make_shared<Occurrence>();
                const int part = next++ % kParts;
                o->name = QStringLiteral("Деталь %1:%2").arg(part).arg(k + 1);
                o->referencedFile = parts[part];
                sub->componentDefinition->occurrences.push_back(o);
            }
            const QString subPath = dir.filePath(QStringLiteral("Изделие/subs/Узел %1.iam").arg(s));
            writeDocument(*sub, subPath);
            auto o = std::make_shared<Occurrence>();
            o->name = QStringLiteral("Узел %1:1").arg(s);
            o->referencedFile = subPath;
            o->bomStructure = kPhantomBOMStructure;
            topDoc->componentDefinition->occurrences.push_back(o);
        }
        occurrences = kSubAssemblies * (perSub + 1);
        top = dir.filePath(QStringLiteral("Изделие/Изделие.iam"));
        writeDocument(*topDoc, top);
        session = dir.filePath(QStringLiteral("session.json"));
        Application app;
        app.sessionFile = session;
        app.fileLocations.projectsFolder = dir.path();
        app.Open(top);
        app.saveSession();
    }
};

PhantomTree& phantomTree(int occurrences)
{
    static std::map<int, std::unique_ptr<PhantomTree>> trees;
    auto& t = trees[occurrences];
    if (!t) t = std::make_unique<PhantomTree>(occurrences / kSubAssemblies - 1);
    return *t;
}

// Each occurrence's name, file and design properties, phantoms entered; `unresolved` counts
// the occurrences whose file was not read.
void bareWalk(const cadm::ComponentDefinition& d, long& count, qsizetype& chars, long& unresolved)
{
    for (const auto& o : d.occurrences) {
        chars += o->name.size() + o->referencedFile.size();
        if (!o->document) {
            ++unresolved;
            continue;
        }
        if (o->BOMStructure() == cadm::kPhantomBOMStructure && o->document->componentDefinition) {
            bareWalk(*o->document->componentDefinition, count, chars, unresolved);
            continue;
        }
        ++count;
        const auto set = o->document->propertySets.Item(3);
        chars += set->Item(cadm::kPartNumberPos).value.toString().size() +
                 set->Item(cadm::kDescriptionPos).value.toString().size();
    }
}

// The reading of a phantom tree into OccuArray, through the program's context with the tree's
// session loaded when it is made.
struct Reading {
    const PhantomTree& t;
    velto::Context& c;
    clsVelto v;
    clsFunc func;
    velto::ExecutionsTable executions;
    velto::DokuArray documents;
    const std::array<QString, 5> names = {QStringLiteral("L,PL,G_L"), QStringLiteral("Width"),
                                          QStringLiteral("Height"), QStringLiteral("Area"),
                                          QStringLiteral("Volume")};

    static velto::Context& sessionOf(const PhantomTree& t)
    {
        qputenv("VELTO_CAD_SESSION", t.session.toUtf8());
        return velto::ctx();
    }
    explicit Reading(const PhantomTree& tree)
        : t(tree), c(sessionOf(tree)),
          v(*c.settings, c.ProgramFolder, c.AttDoc, clsVelto::SessionAttach(c.cadSession))
    {
        executions.at(velto::ExecAssemblyPath, 0) = t.top;
    }
    // One reading; false unless it made one record of every part occurrence the bare walk
    // counts, each with the designation of its file.
    bool operator()()
    {
        QString asse;
        std::int32_t vv = 0, appVer = 0;
        v.SP_OccurrencesQuery(func, executions, documents, asse, vv, names, false, QString(),
                              QStringLiteral("ITEM"), QStringLiteral("PART NUMBER"), nullptr,
                              appVer, nullptr);
        return c.OccuArray.size() == size_t(t.occurrences - kSubAssemblies) + 1;
    }
    bool everyRecordRead() const
    {
        for (size_t k = 1; k < c.OccuArray.size(); ++k)
            if (c.OccuArray[k]->FullFileName.isEmpty() || c.OccuArray[k]->ObozOld().isEmpty())
                return false;
        return true;
    }
};

void BM_OccurrencesQuery(benchmark::State& state)
{
    PhantomTree& t = phantomTree(int(state.range(0)));
    Reading reading(t);
    if (!reading.v.AipApp()) state.SkipWithError("no CAD session");
    for (auto _ : state)
        if (!reading()) state.SkipWithError("wrong record count");
    if (!reading.everyRecordRead()) state.SkipWithError("a record whose file was not read");
}

// Writing the records of the same tree back, read once before the timing: every occurrence
// matched, its set "Velto" rewritten.
void BM_OccurrencesUpdate(benchmark::State& state)
{
    PhantomTree& t = phantomTree(int(state.range(0)));
    qputenv("VELTO_CAD_SESSION", t.session.toUtf8());
    velto::Context& c = velto::ctx();
    clsVelto v(*c.settings, c.ProgramFolder, c.AttDoc, clsVelto::SessionAttach(c.cadSession));
    if (!v.AipApp()) state.SkipWithError("no CAD session");
    clsFunc func;
    velto::ExecutionsTable executions;
    executions.at(velto::ExecAssemblyPath, 0) = t.top;
    velto::DokuArray documents;
    const std::array<QString, 5> names = {QStringLiteral("L,PL,G_L"), QStringLiteral("Width"),
                                          QStringLiteral("Height"), QStringLiteral("Area"),
                                          QStringLiteral("Volume")};
    QString asse;
    std::int32_t vv = 0, appVer = 0;
    v.SP_OccurrencesQuery(func, executions, documents, asse, vv, names, false, QString(),
                          QStringLiteral("ITEM"), QStringLiteral("PART NUMBER"), nullptr, appVer,
                          nullptr);
    if (c.OccuArray.size() != size_t(t.occurrences - kSubAssemblies) + 1)
        state.SkipWithError("wrong record count");
    for (auto _ : state) {
        bool naimToPartNumber = false, inSequence = false;
        v.SP_OccurrencesUpdate(executions, asse, vv, naimToPartNumber, inSequence, nullptr, appVer,
                               nullptr);
        if (c.OccuArray.back()->OccuNumber != std::int32_t(c.OccuArray.size()) - 1)
            state.SkipWithError("the last record was not matched");
    }
}

void BM_BareWalkOfTheLoadedTree(benchmark::State& state)
{
    PhantomTree& t = phantomTree(int(state.range(0)));
    cadm::Application app;
    app.fileLocations.projectsFolder = t.dir.path();
    auto doc = app.Open(t.top);
    for (auto _ : state) {
        long count = 0, unresolved = 0;
        qsizetype chars = 0;
        bareWalk(*doc->componentDefinition, count, chars, unresolved);
        if (count != t.occurrences - kSubAssemblies || unresolved != 0)
            state.SkipWithError("wrong count");
        benchmark::DoNotOptimize(chars);
    }
}

// The reading of the 10,000-occurrence tree and the bare walk of the same tree in turn: the
// median ratio of neighbouring rounds with its spread. Both must go over every part occurrence,
// every one resolved, or the program stops.
void printReadingInTurn(int rounds)
{
    using Clock = std::chrono::steady_clock;
    PhantomTree& t = phantomTree(10000);
    Reading reading(t);
    // The walk goes over the very documents the reading reads, the session's: a copy of the
    // tree loaded apart would leave the reading's model cold in the cache after each walk.
    const clsVelto::App app = reading.v.AipApp();
    const auto doc = app ? app->ItemByName(t.top) : nullptr;
    if (!doc || !doc->componentDefinition) {
        std::fprintf(stderr, "the session does not hold the tree\n");
        std::exit(1);
    }
    const long parts = t.occurrences - kSubAssemblies;
    const auto walk = [&] {
        long count = 0, unresolved = 0;
        qsizetype chars = 0;
        bareWalk(*doc->componentDefinition, count, chars, unresolved);
        benchmark::DoNotOptimize(chars);
        return count == parts && unresolved == 0;
    };
    if (!reading() || !reading.everyRecordRead() || !walk()) {
        std::fprintf(stderr,
                     "the reading and the bare walk do not go over the same %ld "
                     "occurrences\n",
                     parts);
        std::exit(1);
    }
    // The walk is timed warm, as the benchmark above times it: the reading before it evicts
    // the model from the cache, and a walk timed right after it would run cold and make the
    // ratio look better than it is. One untimed walk brings the model back first.
    // Each side is also timed on the thread's own clock: on a machine other work keeps busy,
    // the longer reading is more often put off the processor than the short walk, and its wall
    // time holds those waits.
    const auto cpuMs = [] {
        timespec ts{};
        clock_gettime(CLOCK_THREAD_CPUTIME_ID, &ts);
        return double(ts.tv_sec) * 1e3 + double(ts.tv_nsec) / 1e6;
    };
    std::vector<double> ratios, ours, peer, cpuRatios;
    for (int k = 0; k < rounds; ++k) {
        const double c0 = cpuMs();
        const auto t0 = Clock::now();
        const bool read = reading();
        const auto t1 = Clock::now();
        const double c1 = cpuMs();
        const bool warmed = walk();
        const double c2 = cpuMs();
        const auto t2 = Clock::now();
        const bool walked = walk();
        const auto t3 = Clock::now();
        const double c3 = cpuMs();
        if (!read || !warmed || !walked) std::exit(1);
        ours.push_back(std::chrono::duration<double, std::milli>(t1 - t0).count());
        peer.push_back(std::chrono::duration<double, std::milli>(t3 - t2).count());
        ratios.push_back(ours.back() / peer.back());
        cpuRatios.push_back((c1 - c0) / (c3 - c2));
    }
    std::sort(ratios.begin(), ratios.end());
    std::sort(cpuRatios.begin(), cpuRatios.end());
    std::printf("reading %.2f ms, bare walk (warm) %.3f ms at 10,000 occurrences: ratio %.1f "
                "(%.1f-%.1f) (median of %d rounds in turn; goal <= 10); on the thread's clock "
                "%.1f (%.1f-%.1f)\n",
                bench_support::median(ours), bench_support::median(peer), ratios[ratios.size() / 2],
                ratios.front(), ratios.back(), rounds, cpuRatios[cpuRatios.size() / 2],
                cpuRatios.front(), cpuRatios.back());
}

using bench_support::least;

BENCHMARK(BM_LoadAndWalk)->Arg(kParts)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_BareJsonParse)->Arg(kParts)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_OccurrencesQuery)
    ->Arg(2500)
    ->Arg(5000)
    ->Arg(10000)
    ->Unit(benchmark::kMillisecond)
    ->Repetitions(3)
    ->ComputeStatistics("min", least);
BENCHMARK(BM_OccurrencesUpdate)
    ->Arg(10000)
    ->Unit(benchmark::kMillisecond)
    ->Repetitions(3)
    ->ComputeStatistics("min", least);
BENCHMARK(BM_BareWalkOfTheLoadedTree)
    ->Arg(2500)
    ->Arg(5000)
    ->Arg(10000)
    ->Unit(benchmark::kMillisecond)
    ->Repetitions(3)
    ->ComputeStatistics("min", least);

} // namespace

int main(int argc, char** argv)
{
    QCoreApplication qapp(argc, argv);
    // --load_parts=N: the loads in turn with their peer only up to the tree of N part files.
    int largest = 20000;
    for (int i = 1; i < argc; ++i)
        if (std::strncmp(argv[i], "--load_parts=", 13) == 0) {
            largest = std::atoi(argv[i] + 13);
            std::copy(argv + i + 1, argv + argc, argv + i);
            --argc;
            break;
        }
    benchmark::Initialize(&argc, argv);
    velto::ContextScope scope;
    bench_support::RatioReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    printLoads(largest);
    printReadingInTurn(31);
    auto& tm = reporter.times;
    const double q2 = tm["BM_OccurrencesQuery/2500"], q5 = tm["BM_OccurrencesQuery/5000"],
                 q10 = tm["BM_OccurrencesQuery/10000"],
                 w10 = tm["BM_BareWalkOfTheLoadedTree/10000"];
    if (w10 > 0)
        std::printf("reading / bare walk at 10,000 occurrences: %.2f (goal <= 10)\n", q10 / w10);
    const double u10 = tm["BM_OccurrencesUpdate/10000"];
    if (q10 > 0 && u10 > 0)
        std::printf("write-back / reading at 10,000 occurrences: %.2f (goal <= 2)\n", u10 / q10);
    if (q2 > 0 && q5 > 0)
        std::printf("reading growth: 2,500 -> 5,000 x%.2f, 5,000 -> 10,000 x%.2f (linear: x2)\n",
                    q5 / q2, q10 / q5);
    benchmark::Shutdown();
    return 0;
}
