// Sorting a large component array the way the specification builder does: by section, then
// by name key and by standard key. Keys are built once per record, not once per comparison.
#include "cad/OccuSort.h"
#include "cad/clsOccu.h"
#include "core/Context.h"
#include "core/clsFunc.h"

#include <QCoreApplication>
#include <benchmark/benchmark.h>

#include <algorithm>
#include <random>

namespace {

const QStringList kStd = QStringLiteral("GOST,ГОСТ,ОСТ,СТП,СТО,ANSI,BSI,DIN,GB,ISO,JIS").split(',');

velto::OccuRecords makeRecords(int n)
{
    static const QStringList names{QStringLiteral("Болт М%1х%2 ГОСТ 7798-70"),
                                   QStringLiteral("Гайка М%1 ГОСТ 15524-%2"),
                                   QStringLiteral("Шайба %1 ГОСТ 11371-%2"),
                                   QStringLiteral("Винт ISO 4762-M%1x%2"),
                                   QStringLiteral("Кронштейн %1-%2"),
                                   QStringLiteral("Провод МГШВ 0,%1 ТУ 16-505.437-%2")};
    static const QStringList sections{"1", "2", "3", "4", "5", "6", "7", "9"};
    std::mt19937 rng(42);
    velto::OccuRecords r;
    r.reserve(std::size_t(n) + 1);
    r.push_back(std::make_shared<clsOccu>());
    for (int i = 0; i < n; ++i) {
        auto o = std::make_shared<clsOccu>();
        o->LineNew = names[int(rng() % names.size())].arg(rng() % 64 + 2).arg(rng() % 200 + 10);
        o->Sect(sections[int(rng() % sections.size())]);
        o->OccuNumber = i + 1;
        r.push_back(std::move(o));
    }
    return r;
}

// Times `sort(records, n)` on a fresh copy of n generated records each iteration; the copy
// is not timed.
template <typename Sort> void timeSortOnCopies(benchmark::State& state, Sort sort)
{
    const int n = int(state.range(0));
    const velto::OccuRecords original = makeRecords(n);
    for (auto _ : state) {
        state.PauseTiming();
        velto::OccuRecords r = original;
        state.ResumeTiming();
        sort(r, n);
        benchmark::DoNotOptimize(r.data());
    }
}

void BM_SortBySectionNameAndStandard(benchmark::State& state)
{
    velto::ContextScope scope;
    scope.context().Func = std::make_shared<clsFunc>();
    timeSortOnCopies(state, [](velto::OccuRecords& r, int n) {
        velto::SortOccuBySection(r);
        velto::SortOccuByNaimBeforeStan(*velto::ctx().Func, kStd, r, 1, n);
        velto::SortOccuByStan(*velto::ctx().Func, kStd, r, 1, n);
    });
    state.SetItemsProcessed(state.iterations() * state.range(0));
}
BENCHMARK(BM_SortBySectionNameAndStandard)->Arg(5000)->Arg(50000)->Unit(benchmark::kMillisecond);

// The floor: the same records sorted once with std::sort by the three keys computed before the
// timing (section, name part before the standard, standard key).
void BM_StdSortOfPrecomputedKeys(benchmark::State& state)
{
    velto::ContextScope scope;
    const clsFunc func;
    const int n = int(state.range(0));
    const velto::OccuRecords original = makeRecords(n);
    struct Keyed {
        QString sect, name, stan;
        std::shared_ptr<clsOccu> record;
    };
    std::vector<Keyed> keyed;
    keyed.reserve(std::size_t(n));
    for (int i = 1; i <= n; ++i) {
        const clsOccu& o = *original[std::size_t(i)];
        const QString name = velto::OccuNamePart(o);
        keyed.push_back({o.Sect(), func.NaimBeforeStanForSort(name, kStd),
                         func.StanForSort(name, kStd), original[std::size_t(i)]});
    }
    for (auto _ : state) {
        state.PauseTiming();
        std::vector<Keyed> copy = keyed;
        state.ResumeTiming();
        std::sort(copy.begin(), copy.end(), [](const Keyed& a, const Keyed& b) {
            if (int c = a.sect.compare(b.sect)) return c < 0;
            if (int c = a.name.compare(b.name)) return c < 0;
            return a.stan < b.stan;
        });
        benchmark::DoNotOptimize(copy.data());
    }
}
BENCHMARK(BM_StdSortOfPrecomputedKeys)->Arg(5000)->Arg(50000)->Unit(benchmark::kMillisecond);

void BM_SortBySection(benchmark::State& state)
{
    velto::ContextScope scope;
    timeSortOnCopies(state, [](velto::OccuRecords& r, int) { velto::SortOccuBySection(r); });
}
BENCHMARK(BM_SortBySection)->Arg(5000)->Arg(50000)->Unit(benchmark::kMillisecond);

void BM_SortByStan(benchmark::State& state)
{
    velto::ContextScope scope;
    timeSortOnCopies(state, [](velto::OccuRecords& r, int n) {
        velto::SortOccuByStan(clsFunc(), kStd, r, 1, n);
    });
}
BENCHMARK(BM_SortByStan)->Arg(5000)->Arg(50000)->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
