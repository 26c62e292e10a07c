// Catalogue look-ups through the database object against the same statements through the bare
// SQLite C API: RecordsCount calls on a materials catalogue and DocumIsExist calls on a
// documents table of 2,000, 20,000 and 200,000 rows, one connection, prepared statements
// reused. Prints the time per look-up, the ratio to the bare peer at each size as the median of
// batches run in turn (with their spread; both sides find the same rows) and the growth from
// 2,000 to 200,000 rows (goal: at most 3; a look-up that scans the table grows a hundredfold),
// and, for reference, the bare peer comparing the column itself with COLLATE JETCI (a scan).
// Then a look-up outside a caller's bracket at 20,000 rows, twice: on a connection opened and
// closed for it (the pool emptied each time) against the bare C API opening and closing the
// file, and on the connection the pool kept against the bare C API on a connection kept open.
// Then the upgrade of an older file of 200,000 rows: its time and the file's size before and
// after.
#include "BenchSupport.h"
#include "core/Context.h"
#include "db/clsDesiDocDB.h"
#include "platform/dbconn/Connection.h"
#include "platform/dbconn/ConnectionPool.h"
#include "platform/dbconn/JetDialect.h"
#include "platform/widgets/MessageService.h"

#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFileInfo>
#include <QTemporaryDir>
#include <algorithm>
#include <benchmark/benchmark.h>
#include <chrono>
#include <cstdio>
#include <map>
#include <memory>
#include <sqlite3.h>

namespace {

constexpr int kSizes[] = {2000, 20000, 200000};
constexpr int kLookups = 10000;
constexpr int kScanLookups = 100;

// The statements RecordsCount runs on a file with the folded keys.
constexpr const char* kCountSql =
    "SELECT COUNT(*) FROM \"MATES\" WHERE (\"MATE_KEY\" = JETFOLD(?1) OR \"MATE_KEY\" IS NULL "
    "AND \"MATE\" = ?1 COLLATE JETCI)";
constexpr const char* kIdSql =
    "SELECT \"MATE_ID\" FROM \"MATES\" WHERE (\"MATE_KEY\" = JETFOLD(?1) OR \"MATE_KEY\" IS NULL "
    "AND \"MATE\" = ?1 COLLATE JETCI)";
// The same look-up on the column itself, as a file without the keys is read.
constexpr const char* kScanCountSql =
    "SELECT COUNT(*) FROM \"MATES\" WHERE \"MATE\" = ?1 COLLATE JETCI";
constexpr const char* kScanIdSql =
    "SELECT \"MATE_ID\" FROM \"MATES\" WHERE \"MATE\" = ?1 COLLATE JETCI";
// The statements DocumIsExist runs for a designation, in one immediate transaction.
constexpr const char* kDocuWhere =
    " FROM \"DOCUS\" WHERE (\"OBOZ_KEY\" = JETFOLD(?1) OR \"OBOZ_KEY\" IS NULL AND \"OBOZ\" = ?1 "
    "COLLATE JETCI)";

void fillMates(dbc::Connection& c, int rows)
{
    dbc::Transaction tx(c);
    for (int i = 0; i < rows; ++i)
        c.execute(QStringLiteral("INSERT INTO MATES (MATE_ID, MATE, MATEAI, DENSAI) VALUES "
                                 "(?1, ?2, ?3, '7,85')"),
                  {i, QStringLiteral("Сталь %1 ГОСТ 1050-2013").arg(i),
                   QStringLiteral("Сталь %1").arg(i % 100)});
    tx.commit();
}

void fillDocus(dbc::Connection& c, int rows)
{
    dbc::Transaction tx(c);
    for (int i = 0; i < rows; ++i)
        c.execute(QStringLiteral("INSERT INTO DOCUS (DOCU_ID, OBOZ, PROJ, FILEAI) VALUES "
                                 "(?1, ?2, 'Проект', ?3)"),
                  {i, QStringLiteral("АБВГ.%1.001").arg(i, 6, 10, QLatin1Char('0')),
                   QStringLiteral("Деталь %1.ipt").arg(i)});
    tx.commit();
}

QString designation(int n)
{
    return QStringLiteral("абвг.%1.001").arg(n, 6, 10, QLatin1Char('0'));
}

struct Catalogue {
    QTemporaryDir dir;
    QString program = dir.filePath(QStringLiteral("prog"));
    QString path = program + QStringLiteral("/BAZA.db");
    QStringList probes;

    explicit Catalogue(int rows)
    {
        QDir().mkpath(program);
        dbc::createDatabase(path, {QStringLiteral(VELTO_SOURCE_DIR "/data/schema.sql")});
        dbc::Connection c(path);
        fillMates(c, rows);
        fillDocus(c, rows);
        // Look-ups as users type them: other letter case, a few misses.
        for (int i = 0; i < kLookups; ++i) {
            const int n = (i * 7919) % (rows + rows / 10);
            probes << (i % 2 ? QStringLiteral("СТАЛЬ %1 гост 1050-2013")
                             : QStringLiteral("сталь %1 ГОСТ 1050-2013"))
                          .arg(n);
        }
    }
};

Catalogue& catalogue(int rows)
{
    static std::map<int, std::unique_ptr<Catalogue>> made;
    auto& c = made[rows];
    if (!c) c = std::make_unique<Catalogue>(rows);
    return *c;
}

void BM_RecordsCount(benchmark::State& state)
{
    Catalogue& cat = catalogue(int(state.range(0)));
    velto::ContextScope scope;
    scope.context().messages = std::make_shared<wid::ResponderMessages>(
        [](const wid::Message&) { return wid::mb::ResOK; });
    clsDesiDocDB db;
    db.ThisAppPath(cat.program);
    bool bConn = false;
    db.ConnIsExist(bConn);
    int i = 0;
    int64_t found = 0;
    for (auto _ : state) {
        int32_t rid = -1;
        found += db.RecordsCount(QStringLiteral("MATES"), QStringLiteral("MATE"),
                                 cat.probes[i++ % kLookups], {}, {}, {}, {}, rid);
        benchmark::DoNotOptimize(rid);
    }
    db.ConnEnd(bConn);
    state.counters["found"] = double(found);
}

void bareLookups(benchmark::State& state, const char* countSql, const char* idSql)
{
    Catalogue& cat = catalogue(int(state.range(0)));
    sqlite3* db = nullptr;
    sqlite3_open_v2(cat.path.toUtf8().constData(), &db, SQLITE_OPEN_READWRITE, nullptr);
    dbc::registerJetDialect(db); // the same functions, so both run the same statements
    sqlite3_stmt* count = nullptr;
    sqlite3_stmt* key = nullptr;
    sqlite3_prepare_v2(db, countSql, -1, &count, nullptr);
    sqlite3_prepare_v2(db, idSql, -1, &key, nullptr);
    int i = 0;
    int64_t found = 0;
    for (auto _ : state) {
        const QByteArray v = cat.probes[i++ % kLookups].toUtf8();
        sqlite3_bind_text(count, 1, v.constData(), int(v.size()), SQLITE_TRANSIENT);
        sqlite3_step(count);
        const int n = sqlite3_column_int(count, 0);
        sqlite3_reset(count);
        int rid = -1;
        if (n == 1) {
            sqlite3_bind_text(key, 1, v.constData(), int(v.size()), SQLITE_TRANSIENT);
            if (sqlite3_step(key) == SQLITE_ROW) rid = sqlite3_column_int(key, 0);
            sqlite3_reset(key);
        }
        found += n;
        benchmark::DoNotOptimize(rid);
    }
    sqlite3_finalize(count);
    sqlite3_finalize(key);
    sqlite3_close(db);
    state.counters["found"] = double(found);
}

void BM_BareSqlite(benchmark::State& state)
{
    bareLookups(state, kCountSql, kIdSql);
}

void BM_BareSqliteScan(benchmark::State& state)
{
    bareLookups(state, kScanCountSql, kScanIdSql);
}

// A look-up outside a caller's bracket opens a connection of its own, or takes the one the pool
// kept from the last. Both are timed against equal work of the bare C API.

// The database object's look-up on a connection of its own, the pool emptied after each, so
// that every look-up opens the file (schema version, folded keys, the triggers that keep them),
// runs its statements and closes the connection.
void BM_OpenAndLookUp(benchmark::State& state)
{
    Catalogue& cat = catalogue(int(state.range(0)));
    velto::ContextScope scope;
    scope.context().messages = std::make_shared<wid::ResponderMessages>(
        [](const wid::Message&) { return wid::mb::ResOK; });
    clsDesiDocDB db(cat.path);
    int i = 0;
    int64_t found = 0;
    for (auto _ : state) {
        found += db.RecordsCount(QStringLiteral("MATES"), QStringLiteral("MATE"),
                                 cat.probes[i++ % kLookups]);
        dbc::ConnectionPool::release();
    }
    state.counters["found"] = double(found);
}

// The peer of BM_OpenAndLookUp: the file opened, the same statements prepared and run (the key
// only for a single match, as RecordsCount asks for it), the connection closed.
void BM_BareOpenAndLookUp(benchmark::State& state)
{
    Catalogue& cat = catalogue(int(state.range(0)));
    const QByteArray path = cat.path.toUtf8();
    int i = 0;
    int64_t found = 0;
    const auto first = [](sqlite3* db, const char* sql, const QByteArray& v) {
        sqlite3_stmt* s = nullptr;
        sqlite3_prepare_v2(db, sql, -1, &s, nullptr);
        sqlite3_bind_text(s, 1, v.constData(), int(v.size()), SQLITE_TRANSIENT);
        const int value = sqlite3_step(s) == SQLITE_ROW ? sqlite3_column_int(s, 0) : -1;
        sqlite3_finalize(s);
        return value;
    };
    for (auto _ : state) {
        sqlite3* db = nullptr;
        sqlite3_open_v2(path.constData(), &db, SQLITE_OPEN_READWRITE, nullptr);
        dbc::registerJetDialect(db);
        const QByteArray v = cat.probes[i++ % kLookups].toUtf8();
        const int n = first(db, kCountSql, v);
        if (n == 1) benchmark::DoNotOptimize(first(db, kIdSql, v));
        found += n;
        sqlite3_close(db);
    }
    state.counters["found"] = double(found);
}

// The database object's look-up on the connection the pool kept: taken, checked against the
// file as it stands and given back each time, its statements kept with it.
void BM_PooledLookUp(benchmark::State& state)
{
    Catalogue& cat = catalogue(int(state.range(0)));
    velto::ContextScope scope;
    scope.context().messages = std::make_shared<wid::ResponderMessages>(
        [](const wid::Message&) { return wid::mb::ResOK; });
    clsDesiDocDB db(cat.path);
    // The first look-up opens the file and leaves its connection in the pool.
    db.RecordsCount(QStringLiteral("MATES"), QStringLiteral("MATE"), cat.probes[0]);
    int i = 0;
    int64_t found = 0;
    for (auto _ : state)
        found += db.RecordsCount(QStringLiteral("MATES"), QStringLiteral("MATE"),
                                 cat.probes[i++ % kLookups]);
    dbc::ConnectionPool::release();
    state.counters["found"] = double(found);
}

// The peer of BM_PooledLookUp: the same statements on a connection kept open, prepared once.
void BM_BareKeptLookUp(benchmark::State& state)
{
    bareLookups(state, kCountSql, kIdSql);
}

// ---- Our look-ups and the bare ones in turn ------------------------------------------------

constexpr int kBatch = 500;
constexpr int kRounds = 31;

// The database object on the catalogue's file, its connection open for the whole run.
struct OpenCatalogue {
    velto::ContextScope scope;
    clsDesiDocDB db;
    bool bConn = false;
    explicit OpenCatalogue(const Catalogue& cat)
    {
        scope.context().messages = std::make_shared<wid::ResponderMessages>(
            [](const wid::Message&) { return wid::mb::ResOK; });
        db.ThisAppPath(cat.program);
        db.ConnIsExist(bConn);
    }
    ~OpenCatalogue() { db.ConnEnd(bConn); }
};

// The bare connection with the statements prepared.
struct BareCatalogue {
    sqlite3* db = nullptr;
    std::vector<sqlite3_stmt*> statements;
    BareCatalogue(const Catalogue& cat, const std::vector<std::string>& sql)
    {
        sqlite3_open_v2(cat.path.toUtf8().constData(), &db, SQLITE_OPEN_READWRITE, nullptr);
        dbc::registerJetDialect(db); // the same functions, so both run the same statements
        for (const std::string& text : sql) {
            sqlite3_stmt* s = nullptr;
            sqlite3_prepare_v2(db, text.c_str(), -1, &s, nullptr);
            statements.push_back(s);
        }
    }
    ~BareCatalogue()
    {
        for (sqlite3_stmt* s : statements)
            sqlite3_finalize(s);
        sqlite3_close(db);
    }
    // Runs statement k with the text as ?1; the first column of its first row, or -1.
    int first(std::size_t k, const QByteArray& text)
    {
        sqlite3_stmt* s = statements[k];
        sqlite3_bind_text(s, 1, text.constData(), int(text.size()), SQLITE_TRANSIENT);
        const int v = sqlite3_step(s) == SQLITE_ROW ? sqlite3_column_int(s, 0) : -1;
        sqlite3_reset(s);
        return v;
    }
};

struct Paired {
    double median = 0, least = 0, most = 0, oursUs = 0, peerUs = 0;
};

// Batches of our look-ups and of the peer's in turn, each batch over the next probes: the
// median of the ratios of neighbouring batches and their spread, and the medians per look-up.
// Stops the benchmark unless both found the same rows.
template <typename Ours, typename Peer>
Paired pairBatches(const char* what, int rows, const Ours& ours, const Peer& peer)
{
    using Clock = std::chrono::steady_clock;
    std::vector<double> ratios, oursUs, peerUs;
    int64_t foundOurs = 0, foundPeer = 0;
    for (int k = -1; k < kRounds; ++k) {
        const int from = (k + 1) * kBatch;
        const auto t0 = Clock::now();
        int64_t a = 0, b = 0;
        for (int i = from; i < from + kBatch; ++i)
            a += ours(i % kLookups);
        const auto t1 = Clock::now();
        for (int i = from; i < from + kBatch; ++i)
            b += peer(i % kLookups);
        const auto t2 = Clock::now();
        if (k < 0) continue; // the first round fills the caches of both
        foundOurs += a;
        foundPeer += b;
        const double x = std::chrono::duration<double, std::micro>(t1 - t0).count() / kBatch;
        const double y = std::chrono::duration<double, std::micro>(t2 - t1).count() / kBatch;
        oursUs.push_back(x);
        peerUs.push_back(y);
        ratios.push_back(x / y);
    }
    if (foundOurs != foundPeer || foundOurs == 0) {
        std::fprintf(stderr, "%s at %d rows: ours found %lld, the peer %lld\n", what, rows,
                     static_cast<long long>(foundOurs), static_cast<long long>(foundPeer));
        std::exit(1);
    }
    std::sort(ratios.begin(), ratios.end());
    return {ratios[ratios.size() / 2], ratios.front(), ratios.back(), bench_support::median(oursUs),
            bench_support::median(peerUs)};
}

Paired pairedRecordsCount(int rows)
{
    Catalogue& cat = catalogue(rows);
    OpenCatalogue ours(cat);
    BareCatalogue bare(cat, {kCountSql, kIdSql});
    return pairBatches(
        "RecordsCount", rows,
        [&](int i) {
            int32_t rid = -1;
            const int32_t n = ours.db.RecordsCount(QStringLiteral("MATES"), QStringLiteral("MATE"),
                                                   cat.probes[i], {}, {}, {}, {}, rid);
            return int64_t(n) + (n == 1 ? rid : 0);
        },
        [&](int i) {
            const QByteArray v = cat.probes[i].toUtf8();
            const int n = bare.first(0, v);
            const int rid = n == 1 ? bare.first(1, v) : -1;
            return int64_t(n) + (n == 1 ? rid : 0);
        });
}

Paired pairedDocumIsExist(int rows)
{
    Catalogue& cat = catalogue(rows);
    OpenCatalogue ours(cat);
    BareCatalogue bare(cat, {"BEGIN IMMEDIATE", std::string("SELECT COUNT(*)") + kDocuWhere,
                             std::string("SELECT MIN(DOCU_ID)") + kDocuWhere, "COMMIT"});
    // Designations as users type them: another letter case, every tenth one missing.
    const auto probe = [&](int i) { return designation((i * 7919) % (rows + rows / 10)); };
    return pairBatches(
        "DocumIsExist", rows,
        [&](int i) {
            int32_t rid = -1;
            const int32_t n = ours.db.DocumIsExist(QString(), probe(i), QString(), rid);
            return n == 1 ? 1 + int64_t(rid) : 0;
        },
        [&](int i) {
            const QByteArray v = probe(i).toUtf8();
            sqlite3_step(bare.statements[0]);
            sqlite3_reset(bare.statements[0]);
            const int n = bare.first(1, v);
            const int rid = n >= 1 ? bare.first(2, v) : -1;
            sqlite3_step(bare.statements[3]);
            sqlite3_reset(bare.statements[3]);
            return n >= 1 ? 1 + int64_t(rid) : 0;
        });
}

void printPaired(const char* what, int rows, const Paired& p)
{
    std::printf("%7d rows: %s %.2f us, bare sqlite3 %.2f us, ratio %.2f (%.2f-%.2f) "
                "(median of %d batches of %d in turn; goal <= 1.2)\n",
                rows, what, p.oursUs, p.peerUs, p.median, p.least, p.most, kRounds, kBatch);
}

// Keeps the median time per iteration of every benchmark over its repetitions, by its name.
class Collector : public benchmark::ConsoleReporter {
public:
    std::map<std::string, std::vector<double>> runs;
    void ReportRuns(const std::vector<Run>& reported) override
    {
        for (const Run& r : reported)
            if (r.run_type == Run::RT_Iteration && r.iterations > 0)
                runs[r.run_name.str()].push_back(r.real_accumulated_time * 1e6 /
                                                 double(r.iterations));
        ConsoleReporter::ReportRuns(reported);
    }
    double median(const std::string& name) const
    {
        const auto it = runs.find(name);
        return it == runs.end() ? 0.0 : bench_support::median(it->second);
    }
};

// An older file (no folded keys) of 200,000 materials, upgraded as the program's first opening
// upgrades it.
void printUpgrade()
{
    constexpr int kRows = 200000;
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("BAZA.db"));
    dbc::createDatabase(path,
                        {QStringLiteral(VELTO_SOURCE_DIR "/tests/fixtures/db/schema-v0.sql")});
    {
        dbc::Connection c(path);
        fillMates(c, kRows);
        c.execute(QStringLiteral("PRAGMA wal_checkpoint(TRUNCATE)"));
    }
    const qint64 before = QFileInfo(path).size();
    QElapsedTimer t;
    t.start();
    {
        dbc::Connection c(path);
        clsDesiDocDB::UpgradeSchema(c);
        c.execute(QStringLiteral("PRAGMA wal_checkpoint(TRUNCATE)"));
    }
    const double seconds = double(t.nsecsElapsed()) / 1e9;
    const qint64 after = QFileInfo(path).size();
    std::printf("upgrade of an older file of %d materials: %.2f s, size %.1f MB -> %.1f MB "
                "(x%.2f)\n",
                kRows, seconds, double(before) / 1e6, double(after) / 1e6,
                double(after) / double(before));
}

} // namespace

BENCHMARK(BM_RecordsCount)
    ->Arg(kSizes[0])
    ->Arg(kSizes[1])
    ->Arg(kSizes[2])
    ->Iterations(kLookups)
    ->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_BareSqlite)
    ->Arg(kSizes[0])
    ->Arg(kSizes[1])
    ->Arg(kSizes[2])
    ->Iterations(kLookups)
    ->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_OpenAndLookUp)->Arg(kSizes[1])->Iterations(1000)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_BareOpenAndLookUp)->Arg(kSizes[1])->Iterations(1000)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_PooledLookUp)->Arg(kSizes[1])->Iterations(1000)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_BareKeptLookUp)->Arg(kSizes[1])->Iterations(1000)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_BareSqliteScan)
    ->Arg(kSizes[0])
    ->Arg(kSizes[1])
    ->Arg(kSizes[2])
    ->Iterations(kScanLookups)
    ->Unit(benchmark::kMicrosecond);

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    // Unless told otherwise: five runs of each, interleaved, so that a busy machine meets both
    // sides alike; the figures below are the medians.
    std::vector<char*> args(argv, argv + argc);
    std::string repetitions = "--benchmark_repetitions=5";
    std::string interleaving = "--benchmark_enable_random_interleaving=true";
    bool told = false;
    for (int i = 1; i < argc; ++i)
        told = told || std::string(argv[i]).rfind("--benchmark_repetitions", 0) == 0;
    if (!told) {
        args.push_back(repetitions.data());
        args.push_back(interleaving.data());
    }
    int count = int(args.size());
    benchmark::Initialize(&count, args.data());
    Collector collector;
    benchmark::RunSpecifiedBenchmarks(&collector);
    benchmark::Shutdown();
    // Microseconds per look-up (median), 0 when the benchmark did not run (filtered out).
    auto us = [&](const std::string& name, int rows, int iterations = kLookups) {
        return collector.median(name + '/' + std::to_string(rows) +
                                "/iterations:" + std::to_string(iterations));
    };
    auto scan = [&](int rows) { return us("BM_BareSqliteScan", rows, kScanLookups); };
    if (us("BM_RecordsCount", kSizes[0]) <= 0 || us("BM_BareSqlite", kSizes[0]) <= 0) return 0;
    for (int rows : kSizes)
        printPaired("RecordsCount", rows, pairedRecordsCount(rows));
    for (int rows : kSizes)
        printPaired("DocumIsExist", rows, pairedDocumIsExist(rows));
    for (int rows : kSizes)
        std::printf("%7d rows: bare sqlite3 with COLLATE JETCI (a scan) %.1f us\n", rows,
                    scan(rows));
    const double grow = us("BM_RecordsCount", kSizes[2]) / us("BM_RecordsCount", kSizes[0]);
    const double peerGrow = us("BM_BareSqlite", kSizes[2]) / us("BM_BareSqlite", kSizes[0]);
    const double scanGrow = scan(kSizes[0]) > 0 ? scan(kSizes[2]) / scan(kSizes[0]) : 0.0;
    std::printf("growth per look-up 2,000 -> 200,000 rows: %.2f (goal: <= 3), bare sqlite3 %.2f, "
                "scan %.1f\n",
                grow, peerGrow, scanGrow);
    const double open = us("BM_OpenAndLookUp", kSizes[1], 1000);
    const double bareOpen = us("BM_BareOpenAndLookUp", kSizes[1], 1000);
    if (open > 0 && bareOpen > 0)
        std::printf("a look-up on a connection of its own, opened and closed (the pool emptied "
                    "each time): %.1f us, bare sqlite3 %.1f us, ratio %.2f\n",
                    open, bareOpen, open / bareOpen);
    const double pooled = us("BM_PooledLookUp", kSizes[1], 1000);
    const double bareKept = us("BM_BareKeptLookUp", kSizes[1], 1000);
    if (pooled > 0 && bareKept > 0)
        std::printf("a look-up on the pool's connection: %.1f us, bare sqlite3 on a connection "
                    "kept open %.1f us, ratio %.2f\n",
                    pooled, bareKept, pooled / bareKept);
    printUpgrade();
    return 0;
}
