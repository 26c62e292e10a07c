// Sorting a large component array the way the specification builder does: by section, then
// by name key and by standard key, beside the floor (std::sort of the same records' keys
// computed beforehand), as the median ratio of paired runs. Then the single sorts over keys in
// random order, already in order, in reverse order, all equal and in order with each key twice,
// at 500, 5,000 and 50,000 records, and their growth per tenfold step from paired runs over as
// much memory on each side (n log n gives about 12-13; above 15 is a finding).
#include "cad/OccuSort.h"
#include "cad/clsOccu.h"
#include "core/Context.h"
#include "core/clsFunc.h"

#include <QCoreApplication>
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <map>
#include <random>
#include <string>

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

// The orders of the single sorts' input.
enum Order { Random, Ascending, Descending, AllEqual, AscendingPairs };
const char* const kOrderNames[] = {"random", "sorted", "reversed", "all-equal", "sorted-pairs"};

// n records of one kind whose standard numbers and names are distinct (or all the same, or
// each twice), in the given order.
velto::OccuRecords makeOrdered(int n, Order order)
{
    velto::OccuRecords r;
    r.reserve(std::size_t(n) + 1);
    r.push_back(std::make_shared<clsOccu>());
    for (int i = 0; i < n; ++i) {
        const int k = order == AllEqual ? 0 : order == AscendingPairs ? i / 2 : i;
        auto o = std::make_shared<clsOccu>();
        o->LineNew = QStringLiteral("Болт М8 %1 ГОСТ %2-70").arg(100000 + k).arg(100000 + k);
        o->Sect(QStringLiteral("4"));
        o->OccuNumber = i + 1;
        r.push_back(std::move(o));
    }
    if (order == Descending) std::reverse(r.begin() + 1, r.end());
    if (order == Random) std::shuffle(r.begin() + 1, r.end(), std::mt19937(7));
    return r;
}

// Times `sort(records, n)` on a fresh copy of the records each iteration; making the copy and
// dropping the last one are not timed.
template <typename Sort>
void timeSortOnCopies(benchmark::State& state, const velto::OccuRecords& original, Sort sort)
{
    const int n = int(original.size()) - 1;
    velto::OccuRecords r;
    for (auto _ : state) {
        state.PauseTiming();
        r = original;
        state.ResumeTiming();
        sort(r, n);
        benchmark::DoNotOptimize(r.data());
    }
    state.SetItemsProcessed(state.iterations() * n);
}

// Our sort of the records as the specification builder sorts nested keys: by section, then
// each section by the name before the standard and each run of one name by the standard, each
// record's keys taken once. It ends in the order of the floor below (checked before the timing).
void sortBySectionNameAndStandard(velto::OccuRecords& r, int)
{
    const clsFunc& func = *velto::ctx().Func;
    const auto keysOf = [&](const QString& name, QString* keys) {
        func.StandardKeys(name, kStd, &keys[1], &keys[0], nullptr);
    };
    const std::vector<velto::OccuNameSortLevel> levels{{0, -1, false}, {1, -1, true}};
    std::vector<std::pair<int, int>> sections;
    velto::SortOccuBySection(r, &sections);
    for (const auto& [first, last] : sections)
        velto::SortOccuByNameLevels(r, first, last, 2, keysOf, levels);
}

void BM_SortBySectionNameAndStandard(benchmark::State& state)
{
    velto::ContextScope scope;
    scope.context().Func = std::make_shared<clsFunc>();
    timeSortOnCopies(state, makeRecords(int(state.range(0))), sortBySectionNameAndStandard);
}

// The floor: the same records sorted once with std::sort by the three keys computed before the
// timing (section, name part before the standard, standard key).
struct Keyed {
    QString sect, name, stan;
    std::shared_ptr<clsOccu> record;
};

std::vector<Keyed> keyedRecords(const velto::OccuRecords& original)
{
    const clsFunc func;
    std::vector<Keyed> keyed;
    keyed.reserve(original.size());
    for (std::size_t i = 1; i < original.size(); ++i) {
        const clsOccu& o = *original[i];
        const QString name = velto::OccuNamePart(o);
        keyed.push_back({o.Sect(), func.NaimBeforeStanForSort(name, kStd),
                         func.StanForSort(name, kStd), original[i]});
    }
    return keyed;
}

void stdSortOfKeys(std::vector<Keyed>& keyed)
{
    std::sort(keyed.begin(), keyed.end(), [](const Keyed& a, const Keyed& b) {
        if (int c = a.sect.compare(b.sect)) return c < 0;
        if (int c = a.name.compare(b.name)) return c < 0;
        return a.stan < b.stan;
    });
}

void BM_StdSortOfPrecomputedKeys(benchmark::State& state)
{
    velto::ContextScope scope;
    const std::vector<Keyed> keyed = keyedRecords(makeRecords(int(state.range(0))));
    std::vector<Keyed> copy;
    for (auto _ : state) {
        state.PauseTiming();
        copy = keyed;
        state.ResumeTiming();
        stdSortOfKeys(copy);
        benchmark::DoNotOptimize(copy.data());
    }
}

// Stops the benchmark unless our sort ended in the floor's order of keys: a ratio counts only
// between sorts that do the same work.
void requireSameOrder(const velto::OccuRecords& ours, const std::vector<Keyed>& floor)
{
    const std::vector<Keyed> ourKeys = keyedRecords(ours);
    for (std::size_t i = 0; i < floor.size(); ++i) {
        const Keyed& a = ourKeys[i];
        const Keyed& b = floor[i];
        if (a.sect != b.sect || a.name != b.name || a.stan != b.stan) {
            std::fprintf(stderr, "the sort ends in another order than the floor at %zu\n", i + 1);
            std::exit(1);
        }
    }
}

struct Ratio {
    double median, least, most;
};

// Our sort and the floor in turn, each on a fresh copy, `rounds` times: the median of the
// ratios of neighbouring runs, which a machine whose load comes and goes shifts least, and
// their spread.
Ratio pairedRatio(int n, int rounds)
{
    velto::ContextScope scope;
    scope.context().Func = std::make_shared<clsFunc>();
    const velto::OccuRecords original = makeRecords(n);
    const std::vector<Keyed> keyed = keyedRecords(original);
    velto::OccuRecords r;
    std::vector<Keyed> copy;
    std::vector<double> ratios;
    using Clock = std::chrono::steady_clock;
    r = original;
    sortBySectionNameAndStandard(r, n);
    copy = keyed;
    stdSortOfKeys(copy);
    requireSameOrder(r, copy);
    for (int k = 0; k < rounds; ++k) {
        r = original;
        const auto t0 = Clock::now();
        sortBySectionNameAndStandard(r, n);
        const auto t1 = Clock::now();
        copy = keyed;
        const auto t2 = Clock::now();
        stdSortOfKeys(copy);
        const auto t3 = Clock::now();
        ratios.push_back(std::chrono::duration<double>(t1 - t0).count() /
                         std::chrono::duration<double>(t3 - t2).count());
    }
    std::sort(ratios.begin(), ratios.end());
    return {ratios[ratios.size() / 2], ratios.front(), ratios.back()};
}

void BM_SortBySection(benchmark::State& state)
{
    velto::ContextScope scope;
    timeSortOnCopies(state, makeRecords(int(state.range(0))),
                     [](velto::OccuRecords& r, int) { velto::SortOccuBySection(r); });
}

// The single sorts over records 1..n. The sort by standard takes its pivot at the start of each
// range; the sort by name from the middle.
void sortByStan(velto::OccuRecords& r, int n)
{
    velto::SortOccuByStan(clsFunc(), kStd, r, 1, n);
}

void sortByNaim(velto::OccuRecords& r, int n)
{
    int calls = 0;
    velto::SortOccuByNaim(r, 1, n, calls);
}

void sortingByOccuNumber(velto::OccuRecords& r, int)
{
    velto::SortingByOccuNumber(r);
}

// The least any sort of the records does: one look at each record's name, in array order.
// Its growth shows what the memory alone adds once the records no longer fit in the caches.
void walkOverNames(velto::OccuRecords& r, int n)
{
    qsizetype sum = 0;
    for (int i = 1; i <= n; ++i)
        sum += r[std::size_t(i)]->LineNew.size() + r[std::size_t(i)]->LineNew.front().unicode();
    benchmark::DoNotOptimize(sum);
}

// A single sort over records of the given order (records numbered in that order for the
// placement by sequence number).
template <void (*Sort)(velto::OccuRecords&, int)> void BM_Single(benchmark::State& state)
{
    velto::ContextScope scope;
    const Order order = Order(state.range(1));
    state.SetLabel(kOrderNames[order]);
    timeSortOnCopies(state, makeOrdered(int(state.range(0)), order), Sort);
}

constexpr int kSizes[] = {500, 5000, 50000};

void sizesAndOrders(benchmark::internal::Benchmark* b)
{
    for (int order : {Random, Ascending, Descending, AllEqual, AscendingPairs})
        for (int n : kSizes)
            b->Args({n, order});
}

void sizesAndNumberOrders(benchmark::internal::Benchmark* b)
{
    for (int order : {Random, Ascending, Descending})
        for (int n : kSizes)
            b->Args({n, order});
}

BENCHMARK(BM_SortBySectionNameAndStandard)->Arg(5000)->Arg(50000)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_StdSortOfPrecomputedKeys)->Arg(5000)->Arg(50000)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_SortBySection)->Arg(5000)->Arg(50000)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Single<sortByStan>)
    ->Name("BM_SortByStan")
    ->Apply(sizesAndOrders)
    ->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Single<sortByNaim>)
    ->Name("BM_SortByNaim")
    ->Apply(sizesAndOrders)
    ->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Single<sortingByOccuNumber>)
    ->Name("BM_SortingByOccuNumber")
    ->Apply(sizesAndNumberOrders)
    ->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Single<walkOverNames>)
    ->Name("BM_WalkOverNames")
    ->Apply(sizesAndNumberOrders)
    ->Unit(benchmark::kMillisecond);

// Keeps each run's least processor time per iteration over its repetitions by its name (a loaded
// machine lengthens the wall-clock time of some runs more than others), for the figures
// printed at the end (with --benchmark_repetitions and --benchmark_enable_random_interleaving
// the figures of a loaded machine steady).
class FigureReporter : public benchmark::ConsoleReporter {
public:
    std::map<std::string, double> times;
    void ReportRuns(const std::vector<Run>& runs) override
    {
        for (const Run& r : runs) {
            if (!r.aggregate_name.empty()) continue;
            const std::string name = r.run_name.function_name + "/" + r.run_name.args;
            const double t = r.GetAdjustedCPUTime();
            auto it = times.find(name);
            if (it == times.end() || t < it->second) times[name] = t;
        }
        ConsoleReporter::ReportRuns(runs);
    }
};

// The growth from n to 10 n records: sorts of ten arrays of n records and one of 10 n in
// turn, each on fresh copies, `rounds` times, and the median of the ratios of neighbouring
// runs. The ten arrays hold records of their own, so that both sides read as much memory and
// the figure shows the growth of the work.
double pairedGrowth(void (*sort)(velto::OccuRecords&, int), Order order, int n, int rounds)
{
    velto::ContextScope scope;
    std::vector<velto::OccuRecords> smalls;
    for (int k = 0; k < 10; ++k)
        smalls.push_back(makeOrdered(n, order));
    const velto::OccuRecords large = makeOrdered(10 * n, order);
    std::vector<velto::OccuRecords> copies(10);
    velto::OccuRecords big;
    std::vector<double> ratios;
    using Clock = std::chrono::steady_clock;
    for (int k = 0; k < rounds; ++k) {
        for (std::size_t c = 0; c < copies.size(); ++c)
            copies[c] = smalls[c];
        const auto t0 = Clock::now();
        for (auto& c : copies)
            sort(c, n);
        const auto t1 = Clock::now();
        big = large;
        const auto t2 = Clock::now();
        sort(big, 10 * n);
        const auto t3 = Clock::now();
        ratios.push_back(10 * std::chrono::duration<double>(t3 - t2).count() /
                         std::chrono::duration<double>(t1 - t0).count());
    }
    std::sort(ratios.begin(), ratios.end());
    return ratios[ratios.size() / 2];
}

void printGrowth(const char* name, void (*sort)(velto::OccuRecords&, int),
                 std::initializer_list<Order> orders)
{
    for (const Order order : orders)
        std::printf("%-22s %-12s growth 500 -> 5,000 x%.1f, 5,000 -> 50,000 x%.1f\n", name,
                    kOrderNames[order], pairedGrowth(sort, order, 500, 11),
                    pairedGrowth(sort, order, 5000, 11));
}

} // namespace

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    FigureReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    auto& tm = reporter.times;
    for (const int n : {5000, 50000}) {
        const Ratio r = pairedRatio(n, 21);
        std::printf("section, name and standard sort / std::sort of the keys at %d records, "
                    "median of 21 paired runs: %.2f (%.2f-%.2f) (goal <= 3)\n",
                    n, r.median, r.least, r.most);
    }
    const double s5 = tm["BM_SortBySectionNameAndStandard/5000"],
                 s50 = tm["BM_SortBySectionNameAndStandard/50000"],
                 f5 = tm["BM_StdSortOfPrecomputedKeys/5000"],
                 f50 = tm["BM_StdSortOfPrecomputedKeys/50000"];
    if (s5 > 0 && f5 > 0)
        std::printf("growth 5,000 -> 50,000: ours x%.1f, floor x%.1f\n", s50 / s5, f50 / f5);
    std::printf("growth per tenfold step, median of 11 paired runs:\n");
    const auto all = {Random, Ascending, Descending, AllEqual, AscendingPairs};
    printGrowth("SortOccuByStan", sortByStan, all);
    printGrowth("SortOccuByNaim", sortByNaim, all);
    printGrowth("SortingByOccuNumber", sortingByOccuNumber, {Random, Ascending, Descending});
    printGrowth("names alone (memory)", walkOverNames, {Random, Ascending, Descending});
    std::printf("(n log n gives about x12-13 per tenfold step; goal <= 15)\n");
    benchmark::Shutdown();
    return 0;
}
