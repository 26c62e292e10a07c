// Catalogue look-ups through the database object against the same statements through the bare
// SQLite C API: 10,000 RecordsCount calls on a 20,000-row materials catalogue, one connection,
// prepared statements reused. Compare BM_RecordsCount with BM_BareSqlite.
#include "core/Context.h"
#include "db/clsDesiDocDB.h"
#include "platform/dbconn/Connection.h"
#include "platform/dbconn/JetDialect.h"
#include "platform/widgets/MessageService.h"

#include <QCoreApplication>
#include <QDir>
#include <QTemporaryDir>
#include <benchmark/benchmark.h>
#include <sqlite3.h>

namespace {

constexpr int kRows = 20000;
constexpr int kLookups = 10000;

struct Catalogue {
    QTemporaryDir dir;
    QString program = dir.filePath(QStringLiteral("prog"));
    QString path = program + QStringLiteral("/BAZA.db");
    QStringList probes;

    Catalogue()
    {
        QDir().mkpath(program);
        dbc::createDatabase(path, {QStringLiteral(VELTO_SOURCE_DIR "/data/schema.sql")});
        dbc::Connection c(path);
        dbc::Transaction tx(c);
        for (int i = 0; i < kRows; ++i)
            c.execute(QStringLiteral("INSERT INTO MATES (MATE_ID, MATE, MATEAI, DENSAI) VALUES "
                                     "(?1, ?2, ?3, '7,85')"),
                      {i, QStringLiteral("Сталь %1 ГОСТ 1050-2013").arg(i),
                       QStringLiteral("Сталь %1").arg(i % 100)});
        tx.commit();
        // Look-ups as users type them: other letter case, a few misses.
        for (int i = 0; i < kLookups; ++i) {
            const int n = (i * 7919) % (kRows + kRows / 10);
            probes << (i % 2 ? QStringLiteral("СТАЛЬ %1 гост 1050-2013")
                             : QStringLiteral("сталь %1 ГОСТ 1050-2013"))
                          .arg(n);
        }
    }
};

Catalogue& catalogue()
{
    static Catalogue c;
    return c;
}

void BM_RecordsCount(benchmark::State& state)
{
    Catalogue& cat = catalogue();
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

void BM_BareSqlite(benchmark::State& state)
{
    Catalogue& cat = catalogue();
    sqlite3* db = nullptr;
    sqlite3_open_v2(cat.path.toUtf8().constData(), &db, SQLITE_OPEN_READWRITE, nullptr);
    dbc::registerJetDialect(db); // the same collation, so both run the same statements
    sqlite3_stmt* count = nullptr;
    sqlite3_stmt* key = nullptr;
    sqlite3_prepare_v2(db, "SELECT COUNT(*) FROM \"MATES\" WHERE \"MATE\" = ?1 COLLATE JETCI", -1,
                       &count, nullptr);
    sqlite3_prepare_v2(db, "SELECT \"MATE_ID\" FROM \"MATES\" WHERE \"MATE\" = ?1 COLLATE JETCI",
                       -1, &key, nullptr);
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

} // namespace

BENCHMARK(BM_RecordsCount)->Iterations(kLookups)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_BareSqlite)->Iterations(kLookups)->Unit(benchmark::kMicrosecond);

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
