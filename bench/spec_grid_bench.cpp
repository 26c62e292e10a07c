// The painting of the specification grids: the form-A pass over a sheet array and the form-B
// pass over a rows table of 1,000 and 10,000 rows (sections of parts with executions of one
// base, standard items, names too wide for their cells, notes), against a floor that writes
// the texts the painting leaves in both grids into bare grid models without any format, row
// by row as the painting grows them. Both sides are timed in turn; each run checks that the
// floor's grids hold the same texts as the painted ones. Prints the median ratio with its
// spread and the growth from 1,000 to 10,000 rows. Goals: at 10,000 rows at most 3 times the
// floor; growth at most 12.
#include "BenchSupport.h"
#include "WindowBench.h"
#include "core/Context.h"
#include "core/Executions.h"
#include "platform/widgets/GridModel.h"
#include "platform/widgets/TextMeasure.h"
#include "specification/SpecTables.h"
#include "ui/specification/SpecGridPaint.h"

#include <QFontDatabase>
#include <algorithm>
#include <chrono>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <malloc.h>
#include <memory>
#include <utility>
#include <vector>

namespace {

// The processor time of this thread: the machine is shared, and the time others take of it
// would otherwise fall on whichever side ran then.
struct ThreadClock {
    using duration = std::chrono::nanoseconds;
    using time_point = std::chrono::time_point<ThreadClock, duration>;
    static time_point now()
    {
        timespec t{};
        clock_gettime(CLOCK_THREAD_CPUTIME_ID, &t);
        return time_point(duration(std::int64_t(t.tv_sec) * 1000000000 + t.tv_nsec));
    }
};
using Clock = ThreadClock;

// A table of n item rows after a caption row and a section heading; the quantity of the
// second execution stands in column 6 of both forms.
velto::SpecTextTable makeTable(int n, int columns, int noteColumn)
{
    velto::SpecTextTable t(n + 2, columns);
    t.set(1, 4, QStringLiteral("Детали"));
    for (int i = 0; i < n; ++i) {
        const int r = i + 2;
        const int part = i / 3;
        QString oboz = QStringLiteral("АБВГ.%1.001").arg(100000 + part);
        if (i % 3) oboz += QStringLiteral("-0%1").arg(i % 3);
        t.set(r, 0, QStringLiteral("A4"));
        t.set(r, 2, QString::number(i + 1));
        t.set(r, 3, oboz);
        t.set(r, 4,
              i % 7 == 0 ? QStringLiteral("Кронштейн крепления кожуха защитного")
                         : QStringLiteral("Вал"));
        t.set(r, 5, QString::number(i % 4));
        t.set(r, 6, QString::number(i % 2));
        if (i % 11 == 0) t.set(r, noteColumn, QStringLiteral("по указанию"));
    }
    return t;
}

void prepare(wid::GridModel& g, int cols, int fixedRows)
{
    g.setCols(cols);
    g.setRows(36);
    g.setFixedRows(fixedRows);
    for (int c = 0; c < cols; ++c)
        g.setColWidth(c, c == 3 ? 2300 : c == 4 ? 2470 : 500);
}

// The texts a painted grid holds: its row count and the non-empty cells of each row.
struct GridTexts {
    int rows = 0;
    std::vector<std::vector<std::pair<int, QString>>> cells;
    bool operator==(const GridTexts&) const = default;
};

GridTexts textsOf(const wid::GridModel& g)
{
    GridTexts t;
    t.rows = g.rows();
    t.cells.resize(size_t(g.rows()));
    for (int r = 0; r < g.rows(); ++r)
        for (int c = 0; c < g.cols(); ++c)
            if (!g.text(r, c).isEmpty()) t.cells[size_t(r)].emplace_back(c, g.text(r, c));
    return t;
}

// The floor: the same texts written into a bare grid, the rows past row 33 inserted one at a
// time before the two last ones as the painting inserts them.
void floorPass(wid::GridModel& g, const GridTexts& t)
{
    for (int r = 0; r < t.rows; ++r) {
        if (r > 33 && g.rows() < t.rows) g.insertRow(QString(), r);
        for (const auto& [c, text] : t.cells[size_t(r)])
            g.setText(r, c, text);
    }
    while (g.rows() > t.rows)
        g.removeRow(g.rows() - 1);
}

} // namespace

int main(int argc, char** argv)
{
    bench_support::WindowBench program(argc, argv);
    velto::ExecutionsTable executions;
    executions.resize(2);
    executions.at(velto::ExecBaseOboz, 0) = QStringLiteral("АБВГ.301110.000");
    executions.at(velto::ExecBaseOboz, 1) = QStringLiteral("АБВГ.301110.000");
    executions.at(velto::ExecNumber, 1) = QStringLiteral("01");
    const QColor headerText(0, 128, 192);

    struct Size {
        int rows;
        velto::SpecTextTable a, b;
        GridTexts textsA, textsB;
        std::vector<double> ours, floors, ratios;
    };
    Size sizes[] = {{1000, makeTable(1000, 8, 6), makeTable(1000, 16, 15), {}, {}, {}, {}, {}},
                    {10000, makeTable(10000, 8, 6), makeTable(10000, 16, 15), {}, {}, {}, {}, {}}};
    const auto paint = [&](const Size& size, wid::GridModel& ga, wid::GridModel& gb) {
        // Each grid its own measure, made anew at each pass, as the window's painting.
        velto::PaintSpecFormA(ga, size.a, executions, {QFont(), wid::screenTextMeasure()});
        velto::PaintSpecFormB(gb, size.b, executions, true, headerText,
                              {QFont(), wid::screenTextMeasure()});
    };
    const auto floor = [](const Size& size, wid::GridModel& fa, wid::GridModel& fb) {
        floorPass(fa, size.textsA);
        floorPass(fb, size.textsB);
    };
    // One side's pass over grids of its own, made before and checked and given back after its
    // time is taken, so that each side starts from the memory the other's grids left free.
    enum class Check { Record, Painted, Floor };
    const auto timed = [&](Size& size, const auto& pass, Check check) {
        wid::GridModel ga, gb;
        prepare(ga, 8, 1);
        prepare(gb, 16, 6);
        const auto t0 = Clock::now();
        pass(size, ga, gb);
        const double ms = std::chrono::duration<double, std::milli>(Clock::now() - t0).count();
        if (check == Check::Record) {
            size.textsA = textsOf(ga);
            size.textsB = textsOf(gb);
        } else if (textsOf(ga) != size.textsA || textsOf(gb) != size.textsB) {
            std::fprintf(stderr, check == Check::Painted
                                     ? "a painting wrote other texts than the first\n"
                                     : "the floor's grids differ from the painted ones\n");
            std::exit(2);
        }
        return ms;
    };

    // The first painting measures the texts (the larger table first, so that it measures all
    // of its own); the rounds after find their widths known, as the window's refills do. The
    // fonts on offer are read before it, as the window has read them by then: its controls
    // showed their texts before any grid is painted. No width is measured by that.
    QFontDatabase::families();
    // Both first passes start from a heap that has given its free memory back (malloc_trim),
    // so that each one meets the pages it touches first: without it the painting met every
    // page new and the floor after it found them in the heap, and the ratio held the first
    // touch of the painting's memory rather than its work.
    malloc_trim(0);
    const double firstPainting = timed(sizes[1], paint, Check::Record);
    timed(sizes[0], paint, Check::Record);
    malloc_trim(0);
    const double firstFloor = timed(sizes[1], floor, Check::Floor);

    // The sizes in turn within each round, so that the growth compares times taken together.
    std::vector<double> growths;
    for (int k = 0; k < 21; ++k) {
        for (Size& size : sizes) {
            size.ours.push_back(timed(size, paint, Check::Painted));
            size.floors.push_back(timed(size, floor, Check::Floor));
            size.ratios.push_back(size.ours.back() / size.floors.back());
        }
        growths.push_back(sizes[1].ours.back() / sizes[0].ours.back());
    }
    const auto quartiles = [](std::vector<double> v) {
        std::sort(v.begin(), v.end());
        return std::make_pair(v[v.size() / 4], v[v.size() * 3 / 4]);
    };
    for (const Size& size : sizes) {
        const auto [low, high] = quartiles(size.ratios);
        std::printf("%6d rows: painting %7.2f ms, floor %7.2f ms (medians); ratio %5.2f "
                    "(quartiles %5.2f to %5.2f over %d rounds)\n",
                    size.rows, bench_support::median(size.ours), bench_support::median(size.floors),
                    bench_support::median(size.ratios), low, high, int(size.ratios.size()));
    }
    const double ratio = bench_support::median(sizes[1].ratios);
    const double growth = bench_support::median(growths);
    const auto [growthLow, growthHigh] = quartiles(growths);
    std::printf("growth 1,000 -> 10,000: %.2f (quartiles %.2f to %.2f; goal <= 12); ratio at "
                "10,000: %.2f (goal <= 3)\n",
                growth, growthLow, growthHigh, ratio);
    std::printf("first painting of 10,000 rows, every width still to measure: %.2f ms, its "
                "floor %.2f ms, ratio %.2f\n",
                firstPainting, firstFloor, firstPainting / firstFloor);
    return ratio <= 3 && growth <= 12 ? 0 : 1;
}
