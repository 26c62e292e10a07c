#pragma once
// Small pieces every benchmark program uses.

#include <QString>
#include <QTemporaryDir>
#include <algorithm>
#include <benchmark/benchmark.h>
#include <chrono>
#include <map>
#include <string>
#include <vector>

namespace bench_support {

// One temporary folder for the files a benchmark program writes, removed when it ends.
inline QString benchDir()
{
    static QTemporaryDir dir;
    return dir.path();
}

inline double median(std::vector<double> v)
{
    std::sort(v.begin(), v.end());
    return v[v.size() / 2];
}

// The machine is shared: the least time of the repetitions is the fairest figure of each.
inline double least(const std::vector<double>& v)
{
    return *std::min_element(v.begin(), v.end());
}

// Our work and its peer's in turn, `rounds` times (each call does one round of its work; the
// set-up of a round, if any, belongs in the calls before or after the timed ones): the median
// of the ratios of neighbouring runs, which a machine whose load comes and goes shifts least.
template <typename Ours, typename Peer>
double pairedRatio(int rounds, const Ours& ours, const Peer& peer)
{
    using Clock = std::chrono::steady_clock;
    std::vector<double> ratios;
    for (int k = 0; k < rounds; ++k) {
        const auto t0 = Clock::now();
        ours();
        const auto t1 = Clock::now();
        peer();
        const auto t2 = Clock::now();
        ratios.push_back(std::chrono::duration<double>(t1 - t0).count() /
                         std::chrono::duration<double>(t2 - t1).count());
    }
    return median(std::move(ratios));
}

// The console report that also keeps each benchmark's time (its "min" over repetitions) by
// name and arguments ("BM_Run/5000"), for the ratios printed at the end.
class RatioReporter : public benchmark::ConsoleReporter {
public:
    std::map<std::string, double> times;
    void ReportRuns(const std::vector<Run>& runs) override
    {
        for (const Run& r : runs)
            if (r.aggregate_name.empty() || r.aggregate_name == "min")
                times[r.run_name.function_name +
                      (r.run_name.args.empty() ? std::string() : "/" + r.run_name.args)] =
                    r.GetAdjustedRealTime();
        ConsoleReporter::ReportRuns(runs);
    }
};

} // namespace bench_support
