// The specification window's rebuild of a generated assembly: the records put into their
// order within the sections (SortingOccuInToSect), rows table B built from them and sheet
// array A laid out from that, against a peer that sorts the same records with std::sort by
// clean names computed once per record and writes one row per record into a plain table. Prints
// both times at 1,000, 10,000 and 100,000 records, their ratio and the growth from 10,000 to
// 100,000 records. Goals: growth at most 15 (n log n gives 12.5); at 10,000 records at most 30
// times the peer.
#include "BenchSupport.h"
#include "cad/OccuSort.h"
#include "cad/clsOccu.h"
#include "core/Context.h"
#include "core/Settings.h"
#include "core/TextHelpers.h"
#include "db/clsDesiDocDB.h"
#include "platform/dbconn/Connection.h"
#include "platform/widgets/MessageService.h"
#include "specification/SpecItemListA.h"
#include "specification/SpecRowsBuild.h"
#include "specification/SpecSorting.h"

#include <QCoreApplication>
#include <QDir>
#include <QTemporaryDir>
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <numeric>
#include <random>

namespace {

using Clock = std::chrono::steady_clock;

// The demo catalogue in a temporary database.
struct Catalogue {
    QTemporaryDir dir;
    QString path = dir.filePath(QStringLiteral("BAZA.db"));
    Catalogue()
    {
        dbc::createDatabase(path, {QStringLiteral(VELTO_SOURCE_DIR "/data/schema.sql"),
                                   QStringLiteral(VELTO_SOURCE_DIR "/data/seed.sql")});
    }
};

std::shared_ptr<clsOccu> record(const QString& line, const char* sect, const QString& varNumb,
                                int number)
{
    auto o = std::make_shared<clsOccu>();
    o->LineNew = line;
    o->Sect(QString::fromLatin1(sect));
    o->VarNumb = varNumb;
    o->Pieces = QString::number(1 + number % 4);
    o->OccuNumber = number;
    return o;
}

// An assembly of n records ordered by section, as the window hands them over, each section in
// random order: assembly units and parts of two organisations and two executions, standard
// items in runs of like items under one standard, other items under standards and technical
// conditions, materials each in two executions.
velto::OccuRecords makeAssembly(int n)
{
    std::mt19937 rng(27);
    const auto pick = [&rng](int k) { return int(rng() % unsigned(k)); };
    auto assembly = std::make_shared<clsOccu>();
    assembly->DrawOboz(QStringLiteral("АБВГ.301100.000"));
    std::vector<velto::OccuRecords> sections(5);
    const int units = n / 20, parts = n * 7 / 20, standard = n * 7 / 20, other = n / 10;
    const int materials = n - units - parts - standard - other;
    int number = 0;
    for (int k = 0; k < units; ++k)
        sections[0].push_back(
            record(QStringLiteral("%1.30%2.%3 Узел")
                       .arg(pick(4) ? QStringLiteral("АБВГ") : QStringLiteral("ДЕЖЗ"))
                       .arg(pick(10000), 4, 10, QLatin1Char('0'))
                       .arg(k % 1000, 3, 10, QLatin1Char('0')),
                   "2", pick(3) ? QString() : QStringLiteral("01"), ++number));
    for (int k = 0; k < parts; ++k)
        sections[1].push_back(
            record(QStringLiteral("%1.7%2.%3 Деталь")
                       .arg(pick(4) ? QStringLiteral("АБВГ") : QStringLiteral("ДЕЖЗ"))
                       .arg(pick(100000), 5, 10, QLatin1Char('0'))
                       .arg(k % 1000, 3, 10, QLatin1Char('0')),
                   "3", pick(3) ? QString() : QStringLiteral("01"), ++number));
    static const char* kinds[][2] = {
        {"Болт М%1-6gx%2", "ГОСТ 7798-70"},  {"Болт М%1-6gx%2", "ГОСТ 7796-70"},
        {"Винт М%1-6gx%2", "ГОСТ 17473-80"}, {"Гайка М%1-6Н.%2", "ГОСТ 5915-70"},
        {"Шайба %1.%2", "ГОСТ 6402-70"},     {"Шпонка %1х%2х32", "ГОСТ 23360-78"}};
    while (int(sections[2].size()) < standard) {
        // A run of like items under one standard, sizes differing.
        const auto& kind = kinds[pick(6)];
        const int run = 3 + pick(6);
        for (int k = 0; k < run && int(sections[2].size()) < standard; ++k)
            sections[2].push_back(
                record(QString::fromUtf8(kind[0]).arg(4 + pick(40)).arg(10 + pick(190)) +
                           QLatin1Char(' ') + QString::fromUtf8(kind[1]),
                       "4", QString(), ++number));
    }
    static const char* others[] = {"Подшипник %1 ГОСТ 8338-75", "Манжета 1.2-%1х60-1 ГОСТ 8752-79",
                                   "Электродвигатель АИР%1А4 ТУ 16-525.564-84",
                                   "Реле РП-%1 ТУ 16-523.001"};
    for (int k = 0; k < other; ++k)
        sections[3].push_back(record(QString::fromUtf8(others[pick(4)]).arg(pick(5000)), "5",
                                     pick(3) ? QString() : QStringLiteral("01"), ++number));
    static const char* mates[] = {
        "Сталь %1 ГОСТ 1050-2013", "Круг %1 ГОСТ 2590-2006 / 45 ГОСТ 1050-2013",
        "Лист Б-ПН-О-%1 ГОСТ 19903-2015 / Ст3сп ГОСТ 14637-89", "Лента 0,%1 ТУ 14-1-1234"};
    while (int(sections[4].size()) < materials) {
        const QString line = QString::fromUtf8(mates[pick(4)]).arg(pick(20000));
        sections[4].push_back(record(line, "6", QString(), ++number));
        if (int(sections[4].size()) < materials)
            sections[4].push_back(record(line, "6", QStringLiteral("01"), ++number));
    }
    velto::OccuRecords all{assembly};
    for (auto& s : sections) {
        std::shuffle(s.begin(), s.end(), rng);
        all.insert(all.end(), s.begin(), s.end());
    }
    return all;
}

// Rows table B built from the sorted context array (fresh tables, empty documents, kits and
// notes arrays) and sheet array A laid out from it, so that the time measured covers the sort
// and both builds as the window runs them.
bool BuildRowsAfterSorting()
{
    velto::SpecRowsTable table;
    velto::DokuArray documents;
    velto::KomtArray kits;
    velto::NoteArray notes;
    velto::SpecSheetArray sheet;
    return velto::ArraySpBFromOccu(table, documents, kits, notes, *velto::ctx().settings) &&
           velto::ArraySpAFromSpB(table, sheet, *velto::ctx().settings);
}

// The window's rebuild: sort, then build, on a fresh copy of the records (not timed).
double rebuildSeconds(const velto::OccuRecords& original, bool& built)
{
    velto::ctx().OccuArray = original;
    const auto t0 = Clock::now();
    velto::SortingOccuInToSect();
    built = BuildRowsAfterSorting();
    const auto t1 = Clock::now();
    return std::chrono::duration<double>(t1 - t0).count();
}

// The peer: clean names computed once per record, an index sorted by them with std::sort,
// one row per record in a plain table.
double peerSeconds(const velto::OccuRecords& original)
{
    velto::OccuRecords records = original;
    const auto t0 = Clock::now();
    const int n = int(records.size()) - 1;
    std::vector<QString> keys(static_cast<std::size_t>(n));
    for (int i = 0; i < n; ++i)
        keys[std::size_t(i)] = velto::OccuNamePart(*records[std::size_t(i + 1)]);
    std::vector<int> order(static_cast<std::size_t>(n));
    std::iota(order.begin(), order.end(), 0);
    std::sort(order.begin(), order.end(),
              [&keys](int a, int b) { return keys[std::size_t(a)] < keys[std::size_t(b)]; });
    std::vector<QStringList> table;
    table.reserve(std::size_t(n));
    for (int k : order) {
        const clsOccu& o = *records[std::size_t(k + 1)];
        table.push_back({keys[std::size_t(k)], o.Pieces, o.VarNumb});
    }
    const auto t1 = Clock::now();
    if (table.size() != std::size_t(n)) std::printf("peer lost rows\n");
    return std::chrono::duration<double>(t1 - t0).count();
}

} // namespace

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    velto::ContextScope scope;
    velto::Context& c = scope.context();
    int messages = 0;
    c.messages = std::make_shared<wid::ResponderMessages>([&messages](const wid::Message& m) {
        if (++messages <= 5) std::fprintf(stderr, "message: %s\n", qPrintable(m.text));
        return wid::mb::ResOK;
    });
    Catalogue catalogue;
    auto db = std::make_shared<clsDesiDocDB>(catalogue.path);
    db->ThisAppPath(QString());
    c.DesiDocDB = db;
    velto::LoadStandardPrefixes(QStringLiteral("GOST,ГОСТ"), c.StandardPrefixes,
                                c.SelectedStandardPrefixes);
    velto::Settings& s = *c.settings;
    s.Autosorting = true;
    s.GroupStan = true;
    s.GroupPrch = true;
    s.GroupMate = true;
    s.ObozSortBy = QStringLiteral("2");
    s.PrchSortBy = QStringLiteral("0");
    s.Exec552D = true;
    // the base execution and "01", which the records name
    velto::ExecutionsTable& executions = velto::TheExecutions();
    executions.resize(2);
    executions.at(velto::ExecBaseOboz, 0) = QStringLiteral("АБВГ.301110.000");
    executions.at(velto::ExecBaseOboz, 1) = QStringLiteral("АБВГ.301110.000");
    executions.at(velto::ExecNumber, 1) = QStringLiteral("01");

    struct Size {
        int n;
        int repeats;
    } sizes[] = {{1000, 9}, {10000, 5}, {100000, 3}};
    std::vector<double> ours, peers;
    bool built = false;
    for (const Size& size : sizes) {
        const velto::OccuRecords original = makeAssembly(size.n);
        std::vector<double> o, p;
        for (int r = 0; r < size.repeats; ++r) {
            o.push_back(rebuildSeconds(original, built));
            p.push_back(peerSeconds(original));
        }
        ours.push_back(bench_support::median(o));
        peers.push_back(bench_support::median(p));
        std::printf("%6d records: sort%s %.4f s, peer %.4f s, ratio %.1f\n", size.n,
                    built ? " and build" : "", ours.back(), peers.back(),
                    ours.back() / peers.back());
    }
    if (!built) std::printf("(the rows build failed)\n");
    std::printf("ratio at 10,000 records %.1f (goal: <= 30)\n", ours[1] / peers[1]);
    std::printf("growth 10,000 -> 100,000: %.1f (goal: <= 15; n log n 12.5), peer %.1f\n",
                ours[2] / ours[1], peers[2] / peers[1]);
    if (messages > 0) std::printf("%d messages were shown\n", messages);
    return 0;
}
