// The fill of the specification window's list with a materials catalogue in database-editing
// mode: 10,000 and 100,000 rows, each name split into its text and its document part by the
// database's documents list, against a floor that adds the same texts and documents, already
// split, to a bare list of the same columns and row pictures and selects its first row. Our fill
// and the floor run in turn; each pair gives a ratio, and the figure is the median of the ratios
// with their least and greatest. After every pair both lists are compared row by row, so that the
// two did the same work. Goals: at 100,000 rows at most 3 times the floor; our least time grows at
// most 12 times from 10,000 to 100,000 rows.
#include "BenchSupport.h"
#include "WindowBench.h"
#include "core/Context.h"
#include "core/Settings.h"
#include "db/clsDesiDocDB.h"
#include "platform/dbconn/Connection.h"
#include "platform/widgets/ListView.h"
#include "ui/specification/frmSpec.h"

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <memory>

namespace {

using Clock = std::chrono::steady_clock;

QString materialText(int i)
{
    return i % 2 ? QStringLiteral("Круг %1").arg(i) : QStringLiteral("Лента ПЭТ-%1 белая").arg(i);
}
QString materialDocument(int i)
{
    return i % 2 ? QStringLiteral("ГОСТ 2590-2006") : QString();
}

QVector<QStringList> makeCatalogue(int n)
{
    QVector<QStringList> list;
    list.reserve(n);
    for (int i = 1; i <= n; ++i) {
        const QString document = materialDocument(i);
        const QString name =
            document.isEmpty() ? materialText(i) : materialText(i) + QLatin1Char(' ') + document;
        list.push_back({QString::number(i), QString(), name, name, QStringLiteral("кг")});
    }
    return list;
}

// The texts the fill ends with, ready for the floor.
struct FloorTexts {
    QStringList texts, documents;
};
FloorTexts makeFloorTexts(int n)
{
    FloorTexts t;
    t.texts.reserve(n);
    t.documents.reserve(n);
    for (int i = 1; i <= n; ++i) {
        t.texts << materialText(i);
        t.documents << materialDocument(i);
    }
    return t;
}

// The same rows added to a bare list of the same columns, emptied first as the fill empties
// its own, and the first row selected.
void floorPass(wid::ListView& list, const FloorTexts& t)
{
    list.clearItems();
    QList<wid::ListView::NewRow> rows;
    rows.reserve(t.texts.size());
    for (qsizetype i = 0; i < t.texts.size(); ++i)
        rows.push_back(
            {t.texts.at(i), QStringLiteral("mate"),
             t.documents.at(i).isEmpty() ? QStringList() : QStringList{t.documents.at(i)},
             QString()});
    list.appendRows(rows);
    wid::ListItem* first = list.item(1);
    list.setSelectedItem(first);
    list.ensureVisible(first);
}

// Both lists hold the same rows: texts, documents, icons, the first row selected.
void checkSameRows(const wid::ListView& ours, const wid::ListView& floor)
{
    bool same = ours.itemCount() == floor.itemCount() && ours.selectedItem() == ours.item(1) &&
                floor.selectedItem() == floor.item(1);
    for (int i = 1; same && i <= ours.itemCount(); ++i) {
        const wid::ListItem* a = ours.item(i);
        const wid::ListItem* b = floor.item(i);
        same = a->text() == b->text() && a->subItem(1) == b->subItem(1) &&
               a->iconKey() == b->iconKey() && !a->icon(0).isNull() && !b->icon(0).isNull();
    }
    if (!same) {
        std::fprintf(stderr, "the fill and the floor do not end with the same rows\n");
        std::exit(2);
    }
}

} // namespace

int main(int argc, char** argv)
{
    bench_support::WindowBench program(argc, argv);
    velto::Context& c = program.context();
    c.settings->StatrtSpecWindow = QStringLiteral("1");
    c.settings->VariantSpec = QStringLiteral("0");
    const QString dbPath = bench_support::benchDir() + QStringLiteral("/BAZA.db");
    dbc::createDatabase(dbPath, {QStringLiteral(VELTO_SOURCE_DIR "/data/schema.sql"),
                                 QStringLiteral(VELTO_SOURCE_DIR "/data/seed.sql")});
    dbc::Connection(dbPath).execute(
        QStringLiteral("INSERT INTO DOCUMS (DOCUM) VALUES ('ГОСТ 2590-2006')"));
    auto db = std::make_shared<clsDesiDocDB>(dbPath);
    db->ThisAppPath(QString());
    c.DesiDocDB = db;
    frmSpec window;
    window.Load();
    window.mnuViewEditData_Click();
    wid::ListView& ours = *window.lvOccu;

    // A bare list: the same columns and the same pictures for the rows' icons, nothing else.
    wid::ListView floor;
    floor.setSmallIcons(ours.smallIcons());
    for (int i = 1; i <= ours.columnHeaderCount(); ++i)
        floor.addColumn(ours.column(i));

    const int sizes[] = {10000, 100000};
    const int rounds[] = {15, 7};
    double least[2] = {};
    double ratio100k = 0;
    for (int s = 0; s < 2; ++s) {
        const QVector<QStringList> catalogue = makeCatalogue(sizes[s]);
        const FloorTexts texts = makeFloorTexts(sizes[s]);
        std::vector<double> oursMs, floorMs, ratios;
        // A first pair, not counted, lays out the memory both reuse afterwards.
        for (int k = -1; k < rounds[s]; ++k) {
            const auto t0 = Clock::now();
            window.FillingListFromDB(catalogue, QStringLiteral("Материалы"),
                                     QStringLiteral("headmate"), QStringLiteral("mate"), false);
            const auto t1 = Clock::now();
            floorPass(floor, texts);
            const auto t2 = Clock::now();
            checkSameRows(ours, floor);
            if (k < 0) continue;
            oursMs.push_back(std::chrono::duration<double, std::milli>(t1 - t0).count());
            floorMs.push_back(std::chrono::duration<double, std::milli>(t2 - t1).count());
            ratios.push_back(oursMs.back() / floorMs.back());
        }
        least[s] = bench_support::least(oursMs);
        const double ratio = bench_support::median(ratios);
        if (s == 1) ratio100k = ratio;
        std::printf("%7d rows: fill %7.1f ms (least %7.1f), floor %7.1f ms (least %7.1f); ratio "
                    "%4.2f (pairs %4.2f to %4.2f)\n",
                    sizes[s], bench_support::median(oursMs), least[s],
                    bench_support::median(floorMs), bench_support::least(floorMs), ratio,
                    *std::min_element(ratios.begin(), ratios.end()),
                    *std::max_element(ratios.begin(), ratios.end()));
    }
    const double growth = least[1] / least[0];
    std::printf("growth 10,000 -> 100,000: %.1f (goal <= 12); ratio at 100,000: %.2f (goal <= 3)\n",
                growth, ratio100k);
    return ratio100k <= 3 && growth <= 12 ? 0 : 1;
}
