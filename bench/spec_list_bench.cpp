// The fill of the specification window's component list: 1,000 and 10,000 records in the
// compact view (each component with two instances, merged into one row), against a floor that
// appends the same rows, with the same texts, checks, tags and tool tips, in one bulk append to
// an empty list of the same columns; the floor's list and its rows are made before its timing
// and the list is dropped after it, so that the floor times the least work the fill's result
// needs. Both lists' rows are compared after every round. Prints both times, their ratio and
// the growth from 1,000 to 10,000 records. Goals: at 10,000 records at most 3 times the floor;
// growth at most 12.
#include "BenchSupport.h"
#include "ListRows.h"
#include "WindowBench.h"
#include "cad/clsOccu.h"
#include "core/Context.h"
#include "core/Executions.h"
#include "core/Settings.h"
#include "platform/widgets/ListView.h"
#include "ui/specification/frmSpec.h"

#include <chrono>
#include <cstdio>
#include <memory>

namespace {

using Clock = std::chrono::steady_clock;

void makeRecords(int n)
{
    auto& a = velto::ctx().OccuArray;
    a = {std::make_shared<clsOccu>()};
    for (int i = 0; i < n; ++i) {
        auto o = std::make_shared<clsOccu>();
        const int component = i / 2;
        o->Sect(QStringLiteral("4"));
        o->LineNew = QStringLiteral("Шпилька М%1 ГОСТ 22032-76:%2").arg(component).arg(i % 2 + 1);
        o->POZI = QString::number(component + 1);
        o->Pieces = QStringLiteral("2");
        o->FileName = QStringLiteral("Шпилька М%1.ipt").arg(component);
        o->FullFileName = QStringLiteral("/proj/") + o->FileName;
        a.push_back(o);
    }
}

// The rows the compact fill ends with, ready to be appended.
QList<wid::ListView::NewRow> floorRows(int n)
{
    QList<wid::ListView::NewRow> rows;
    rows.reserve(n / 2);
    for (int component = 0; component < n / 2; ++component) {
        QStringList subItems = {QString::number(component + 1),
                                QStringLiteral("Шпилька М%1 ГОСТ 22032-76:1").arg(component),
                                QStringLiteral("Шпилька М%1.ipt").arg(component),
                                QStringLiteral("4")};
        for (int c = 5; c <= 9; ++c)
            subItems << QString();
        wid::ListView::NewRow r{QString(), QStringLiteral("stan"), std::move(subItems),
                                QString::number(component + 1)};
        r.checked = true;
        r.toolTip = QString::number(2 * component + 1);
        rows << std::move(r);
    }
    return rows;
}

// An empty list of the fill's columns, which the floor appends its rows to.
std::unique_ptr<wid::ListView> floorList()
{
    auto list = std::make_unique<wid::ListView>();
    list->setCheckboxes(true);
    for (int c = 0; c < 10; ++c)
        list->addColumn({QString(), QString(), QString(), 600});
    return list;
}

} // namespace

int main(int argc, char** argv)
{
    bench_support::WindowBench program(argc, argv);
    velto::Context& c = program.context();
    c.settings->StatrtSpecWindow = QStringLiteral("1");
    c.settings->VariantSpec = QStringLiteral("0");
    frmSpec window;
    window.Load();
    window.optViewOccu_Click(0);

    double oursAt[2] = {}, floorAt[2] = {};
    const int sizes[] = {1000, 10000};
    for (int s = 0; s < 2; ++s) {
        makeRecords(sizes[s]);
        const QList<wid::ListView::NewRow> rows = floorRows(sizes[s]);
        std::vector<double> ours, floors;
        for (int rep = 0; rep < 5; ++rep) {
            std::unique_ptr<wid::ListView> floor = floorList();
            auto t0 = Clock::now();
            window.FillingOccu(QString(), 0);
            auto t1 = Clock::now();
            floor->appendRows(rows);
            auto t2 = Clock::now();
            // Both sides made the same rows, in every round.
            if (bench_support::rowsOf(*window.lvOccu) != bench_support::rowsOf(*floor)) {
                std::fprintf(stderr, "the fill's rows differ from the floor's\n");
                return 2;
            }
            ours.push_back(std::chrono::duration<double, std::milli>(t1 - t0).count());
            floors.push_back(std::chrono::duration<double, std::milli>(t2 - t1).count());
        }
        oursAt[s] = bench_support::median(ours);
        floorAt[s] = bench_support::median(floors);
        std::printf("%6d records: fill %9.2f ms (%d rows), floor %9.2f ms, ratio %5.2f\n", sizes[s],
                    oursAt[s], window.lvOccu->itemCount(), floorAt[s], oursAt[s] / floorAt[s]);
    }
    const double ratio = oursAt[1] / floorAt[1];
    const double growth = oursAt[1] / oursAt[0];
    std::printf("growth 1,000 -> 10,000: %.2f (goal <= 12); ratio at 10,000: %.2f (goal <= 3)\n",
                growth, ratio);
    return ratio <= 3 && growth <= 12 ? 0 : 1;
}
