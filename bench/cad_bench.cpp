// Loading an assembly tree of 10,000 occurrences over 2,000 part files and walking it,
// against a bare QJsonDocument parse of the same files (opened and read with QFile) and against
// the parse alone of their bytes read before; the same load at a tenth and at ten times the
// size for its growth. Prints the ratios and the growth at the end.
// Reading such a tree (its sub-assemblies phantoms, so that every occurrence is a record) into
// OccuArray, against a bare walk of the same loaded tree, at 2,500, 5,000 and 10,000
// occurrences: prints the ratio and the growth. Writing the records of the 10,000-occurrence
// tree back, against its reading.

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
#include <cstdio>
#include <map>
#include <memory>

namespace {

constexpr int kParts = 2000;
constexpr int kSubAssemblies = 10;
constexpr int kPerSub = 999; // 10 + 10 × 999 = 10,000 occurrences

// The bench tree in `dir`, the folder of a project (the session's projects folder is set to
// it, so that the sub-assemblies in subs/ reach the parts in parts/): `parts` part files,
// kSubAssemblies sub-assemblies of `perSub` occurrences of them in turn, and the top assembly over
// the sub-assemblies; `write` puts each document into its file. Gives the files written: the parts,
// the sub-assemblies, the top last.
template <typename Write>
QStringList writeBenchTree(const QTemporaryDir& dir, int parts, int perSub, int digits,
                           const Write& write)
{
    using namespace cadm;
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
            QStringLiteral("parts/АБВГ.715%1.001 Деталь.ipt").arg(i, digits, 10, QLatin1Char('0')));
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

struct Tree {
    QTemporaryDir dir;
    QString top;
    QStringList files;

    Tree()
        : files(
              writeBenchTree(dir, kParts, kPerSub, 4, [](cadm::Document& doc, const QString& path) {
                  cadm::writeDocument(doc, path);
              }))
    {
        top = files.last();
    }
};

Tree& tree()
{
    static Tree t;
    return t;
}

// Counts the occurrences and those whose file was not read (the comparison with the bare
// parse counts only when every file was).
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

// One load of the tree and the walk over it; false unless every occurrence was read.
bool loadAndWalk(const Tree& t)
{
    cadm::Application app;
    app.fileLocations.projectsFolder = t.dir.path();
    auto doc = app.Open(t.top);
    long count = 0, unresolved = 0;
    double volume = 0;
    walk(*doc->componentDefinition, count, unresolved, volume);
    const double mass = doc->componentDefinition->massProperties().mass;
    benchmark::DoNotOptimize(mass);
    benchmark::DoNotOptimize(volume);
    return count == 10000 && unresolved == 0 && mass > 0;
}

void BM_LoadAndWalk(benchmark::State& state)
{
    Tree& t = tree();
    for (auto _ : state)
        if (!loadAndWalk(t)) state.SkipWithError("files left unread or occurrences missing");
}

// The peer: every file of the tree opened, read and parsed.
void bareJsonParse(const Tree& t)
{
    qsizetype keys = 0;
    for (const QString& f : t.files) {
        QFile file(f);
        file.open(QIODevice::ReadOnly);
        keys += QJsonDocument::fromJson(file.readAll()).object().size();
    }
    benchmark::DoNotOptimize(keys);
}

void BM_BareJsonParse(benchmark::State& state)
{
    Tree& t = tree();
    for (auto _ : state)
        bareJsonParse(t);
}

// The same work at a tenth and at ten times the size (100 and 10,000 parts per
// sub-assembly over 200 and 20,000 part files), for the growth of the load. The files are
// written without the atomic replace of writeDocument (the same content), to keep the set-up of
// 20,000 files short.
struct ScaledTree {
    QTemporaryDir dir;
    QString top;
    int occurrences = 0;

    explicit ScaledTree(int parts)
    {
        const int perSub = parts / 2 - 1;
        auto write = [](cadm::Document& doc, const QString& path) {
            QDir().mkpath(QFileInfo(path).absolutePath());
            QFile f(path);
            f.open(QIODevice::WriteOnly);
            f.write(QJsonDocument(cadm::documentToJson(doc, QFileInfo(path).absolutePath()))
                        .toJson(QJsonDocument::Indented));
        };
        top = writeBenchTree(dir, parts, perSub, 5, write).last();
        occurrences = kSubAssemblies * (perSub + 1);
    }
};

void BM_LoadAndWalkScaled(benchmark::State& state)
{
    static std::map<int, std::unique_ptr<ScaledTree>> trees;
    auto& t = trees[int(state.range(0))];
    if (!t) t = std::make_unique<ScaledTree>(int(state.range(0)) / 5);
    for (auto _ : state) {
        cadm::Application app;
        app.fileLocations.projectsFolder = t->dir.path();
        auto doc = app.Open(t->top);
        long count = 0, unresolved = 0;
        double volume = 0;
        walk(*doc->componentDefinition, count, unresolved, volume);
        if (count != t->occurrences) state.SkipWithError("wrong occurrence count");
        if (unresolved != 0 || !(volume > 0)) state.SkipWithError("files left unread");
        benchmark::DoNotOptimize(volume);
    }
}

// The parse alone, of the bytes of the same files read before the timing: the floor of the load.
void BM_JsonParseAlone(benchmark::State& state)
{
    Tree& t = tree();
    std::vector<QByteArray> bytes;
    for (const QString& f : t.files) {
        QFile file(f);
        file.open(QIODevice::ReadOnly);
        bytes.push_back(file.readAll());
    }
    for (auto _ : state) {
        qsizetype keys = 0;
        for (const QByteArray& b : bytes)
            keys += QJsonDocument::fromJson(b).object().size();
        benchmark::DoNotOptimize(keys);
    }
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

// Each occurrence's name, file and design properties, phantoms entered.
void bareWalk(const cadm::ComponentDefinition& d, long& count, qsizetype& chars)
{
    for (const auto& o : d.occurrences) {
        chars += o->name.size() + o->referencedFile.size();
        if (!o->document) continue;
        if (o->BOMStructure() == cadm::kPhantomBOMStructure && o->document->componentDefinition) {
            bareWalk(*o->document->componentDefinition, count, chars);
            continue;
        }
        ++count;
        const auto set = o->document->propertySets.Item(3);
        chars += set->Item(cadm::kPartNumberPos).value.toString().size() +
                 set->Item(cadm::kDescriptionPos).value.toString().size();
    }
}

void BM_OccurrencesQuery(benchmark::State& state)
{
    PhantomTree& t = phantomTree(int(state.range(0)));
    // The program's context of the run; the session is loaded before the timing starts.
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
    for (auto _ : state) {
        QString asse;
        std::int32_t vv = 0, appVer = 0;
        v.SP_OccurrencesQuery(func, executions, documents, asse, vv, names, false, QString(),
                              QStringLiteral("ITEM"), QStringLiteral("PART NUMBER"), nullptr,
                              appVer, nullptr);
        if (c.OccuArray.size() != size_t(t.occurrences - kSubAssemblies) + 1)
            state.SkipWithError("wrong record count");
    }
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
        long count = 0;
        qsizetype chars = 0;
        bareWalk(*doc->componentDefinition, count, chars);
        if (count != t.occurrences - kSubAssemblies) state.SkipWithError("wrong count");
        benchmark::DoNotOptimize(chars);
    }
}

using bench_support::least;

BENCHMARK(BM_LoadAndWalk)
    ->Unit(benchmark::kMillisecond)
    ->Repetitions(8)
    ->ComputeStatistics("min", least);
BENCHMARK(BM_BareJsonParse)
    ->Unit(benchmark::kMillisecond)
    ->Repetitions(8)
    ->ComputeStatistics("min", least);
BENCHMARK(BM_JsonParseAlone)
    ->Unit(benchmark::kMillisecond)
    ->Repetitions(8)
    ->ComputeStatistics("min", least);
BENCHMARK(BM_LoadAndWalkScaled) // occurrences: a tenth and ten times the 10,000 above
    ->Arg(1000)
    ->Arg(100000)
    ->Unit(benchmark::kMillisecond)
    ->Repetitions(3)
    ->ComputeStatistics("min", least);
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
    benchmark::Initialize(&argc, argv);
    tree(); // build the files before timing
    velto::ContextScope scope;
    bench_support::RatioReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    const double load = reporter.times["BM_LoadAndWalk"], bare = reporter.times["BM_BareJsonParse"];
    if (bare > 0) std::printf("load-and-walk / bare parse: %.2f (goal <= 1.5)\n", load / bare);
    std::printf("load-and-walk / bare parse, median of 15 paired runs: %.2f\n",
                bench_support::pairedRatio(
                    15, [] { loadAndWalk(tree()); }, [] { bareJsonParse(tree()); }));
    auto& tm = reporter.times;
    const double alone = tm["BM_JsonParseAlone"];
    if (alone > 0 && load > 0)
        std::printf("load-and-walk / parse of bytes in memory: %.2f\n", load / alone);
    const double l1 = tm["BM_LoadAndWalkScaled/1000"], l100 = tm["BM_LoadAndWalkScaled/100000"];
    if (l1 > 0 && load > 0 && l100 > 0)
        std::printf("load growth: 1,000 -> 10,000 x%.2f, 10,000 -> 100,000 x%.2f (linear: x10)\n",
                    load / l1, l100 / load);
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
