// Rebuilding the settings dialog's view of all materials: 10,000 materials of which 5,000 are
// frequent, each looked up among the frequent names, against a floor that fills a bare
// QTreeWidget with the same rows and check states; both sides' rows are compared after every
// round. Prints both times and their ratio. Goal:
// at most 3 times the floor.
#include "BenchSupport.h"
#include "ListRows.h"
#include "WindowBench.h"
#include "core/Context.h"
#include "platform/widgets/ListView.h"
#include "ui/settings/OptionsRules.h"
#include "ui/settings/frmOptions.h"

#include <QTreeWidget>
#include <chrono>
#include <cstdio>

namespace {

using Clock = std::chrono::steady_clock;

void floorFill(QTreeWidget& tree, const QStringList& all, const QStringList& frequent)
{
    tree.setUpdatesEnabled(false);
    tree.clear();
    for (int i = 0; i < all.size(); ++i) {
        auto* item = new QTreeWidgetItem(&tree, QStringList{all[i]});
        item->setFlags(item->flags() | Qt::ItemIsUserCheckable);
        item->setToolTip(0, all[i]);
        item->setCheckState(0, i < frequent.size() ? Qt::Checked : Qt::Unchecked);
    }
    tree.setUpdatesEnabled(true);
}

} // namespace

int main(int argc, char** argv)
{
    bench_support::WindowBench program(argc, argv);
    QStringList all, frequent;
    for (int i = 0; i < 10000; ++i)
        all << QStringLiteral("Сталь %1 ГОСТ 1050-2013").arg(i, 5, 10, QLatin1Char('0'));
    frequent = all.mid(0, 5000);

    wid::ListView list;
    list.setCheckboxes(true);
    list.addColumn({});
    QTreeWidget tree;
    std::vector<double> ours, floors;
    for (int rep = 0; rep < 5; ++rep) {
        auto t0 = Clock::now();
        frmOptions::FillMaterialView(list, all, frequent, 0);
        auto t1 = Clock::now();
        floorFill(tree, all, frequent);
        auto t2 = Clock::now();
        ours.push_back(std::chrono::duration<double, std::milli>(t1 - t0).count());
        floors.push_back(std::chrono::duration<double, std::milli>(t2 - t1).count());
        // Both sides made the same rows (texts, checks, tool tips), in every round.
        auto rows = bench_support::rowsOf(list);
        for (auto& r : rows)
            r.iconKey.clear(), r.tag.clear();
        if (rows != bench_support::rowsOf(tree)) {
            std::fprintf(stderr, "the view's rows differ from the floor's\n");
            return 2;
        }
    }
    const double o = bench_support::median(ours), f = bench_support::median(floors);
    std::printf("10,000 materials, 5,000 frequent: view %8.2f ms, floor %8.2f ms, ratio %5.2f "
                "(goal <= 3)\n",
                o, f, o / f);
    return list.itemCount() == 10000 && o / f <= 3 ? 0 : 1;
}
