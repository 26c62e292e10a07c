// Loading an assembly tree of 10,000 occurrences over 2,000 part files and walking it,
// against a bare QJsonDocument parse of the same files. Prints the ratio at the end.

#include "platform/cadmodel/Application.h"
#include "platform/cadmodel/DocumentFile.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QJsonDocument>
#include <QTemporaryDir>
#include <benchmark/benchmark.h>

#include <algorithm>
#include <cstdio>
#include <map>

namespace {

constexpr int kParts = 2000;
constexpr int kSubAssemblies = 10;
constexpr int kPerSub = 999; // 10 + 10 × 999 = 10,000 occurrences

struct Tree {
    QTemporaryDir dir;
    QString top;
    QStringList files;

    Tree()
    {
        using namespace cadm;
        for (int i = 0; i < kParts; ++i) {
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
                QStringLiteral("parts/АБВГ.715%1.001 Деталь.ipt").arg(i, 4, 10, QLatin1Char('0')));
            writeDocument(*p, path);
            files << path;
        }
        auto topDoc = Document::create(kAssemblyDocumentObject);
        int next = 0;
        for (int s = 0; s < kSubAssemblies; ++s) {
            auto sub = Document::create(kAssemblyDocumentObject);
            for (int k = 0; k < kPerSub; ++k) {
                auto o = std::make_shared<Occurrence>();
                const int part = next++ % kParts;
                o->name = QStringLiteral("Деталь %1:%2").arg(part).arg(k + 1);
                o->referencedFile = files[part];
                o->position = {double(k), 0, 0};
                o->attributeSets.Add(QStringLiteral("Velto"))
                    ->Add(QStringLiteral("OccuPosition"), kIntegerType, k + 1);
                sub->componentDefinition->occurrences.push_back(o);
            }
            const QString subPath = dir.filePath(QStringLiteral("subs/Узел %1.iam").arg(s));
            writeDocument(*sub, subPath);
            files << subPath;
            auto o = std::make_shared<Occurrence>();
            o->name = QStringLiteral("Узел %1:1").arg(s);
            o->referencedFile = subPath;
            topDoc->componentDefinition->occurrences.push_back(o);
        }
        top = dir.filePath(QStringLiteral("Изделие.iam"));
        writeDocument(*topDoc, top);
        files << top;
    }
};

Tree& tree()
{
    static Tree t;
    return t;
}

void walk(const cadm::ComponentDefinition& d, long& count, double& volume)
{
    for (const auto& o : d.occurrences) {
        ++count;
        if (const cadm::ComponentDefinition* c = o->Definition()) {
            if (c->occurrences.empty())
                volume += c->volume;
            else
                walk(*c, count, volume);
        }
    }
}

void BM_LoadAndWalk(benchmark::State& state)
{
    Tree& t = tree();
    for (auto _ : state) {
        cadm::Application app;
        auto doc = app.Open(t.top);
        long count = 0;
        double volume = 0;
        walk(*doc->componentDefinition, count, volume);
        const double mass = doc->componentDefinition->massProperties().mass;
        if (count != 10000) state.SkipWithError("wrong occurrence count");
        benchmark::DoNotOptimize(mass);
        benchmark::DoNotOptimize(volume);
    }
}

void BM_BareJsonParse(benchmark::State& state)
{
    Tree& t = tree();
    for (auto _ : state) {
        qsizetype keys = 0;
        for (const QString& f : t.files) {
            QFile file(f);
            file.open(QIODevice::ReadOnly);
            keys += QJsonDocument::fromJson(file.readAll()).object().size();
        }
        benchmark::DoNotOptimize(keys);
    }
}

// The machine is shared: the least time of the repetitions is the fairest figure of each.
double least(const std::vector<double>& v)
{
    return *std::min_element(v.begin(), v.end());
}

BENCHMARK(BM_LoadAndWalk)
    ->Unit(benchmark::kMillisecond)
    ->Repetitions(8)
    ->ComputeStatistics("min", least);
BENCHMARK(BM_BareJsonParse)
    ->Unit(benchmark::kMillisecond)
    ->Repetitions(8)
    ->ComputeStatistics("min", least);

class RatioReporter : public benchmark::ConsoleReporter {
public:
    std::map<std::string, double> times;
    void ReportRuns(const std::vector<Run>& runs) override
    {
        for (const Run& r : runs)
            if (r.aggregate_name.empty() || r.aggregate_name == "min")
                times[r.run_name.function_name] = r.GetAdjustedRealTime();
        ConsoleReporter::ReportRuns(runs);
    }
};

} // namespace

int main(int argc, char** argv)
{
    QCoreApplication qapp(argc, argv);
    benchmark::Initialize(&argc, argv);
    tree(); // build the files before timing
    RatioReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    const double load = reporter.times["BM_LoadAndWalk"], bare = reporter.times["BM_BareJsonParse"];
    if (bare > 0) std::printf("load-and-walk / bare parse: %.2f (goal <= 1.5)\n", load / bare);
    benchmark::Shutdown();
    return 0;
}
