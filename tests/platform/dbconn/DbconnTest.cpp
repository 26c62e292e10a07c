#include "platform/dbconn/Connection.h"
#include "platform/dbconn/JetDialect.h"
#include "platform/runtime/Error.h"

#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QRandomGenerator>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <atomic>
#include <gtest/gtest.h>
#include <sqlite3.h>
#include <thread>
#include <unistd.h>
#include <vector>

namespace {

QString schemaFile()
{
    return QStringLiteral(VELTO_SOURCE_DIR "/data/schema.sql");
}
QString seedFile()
{
    return QStringLiteral(VELTO_SOURCE_DIR "/data/seed.sql");
}

struct TempDb {
    QTemporaryDir dir;
    QString path = dir.filePath(QStringLiteral("BAZA.db"));
    TempDb() { dbc::createDatabase(path, {schemaFile()}); }
};

TEST(JetDialect, CompareIgnoresCaseInCyrillicAndLatin)
{
    struct Case {
        const char* a;
        const char* b;
        int sign; // of the comparison
    };
    const Case cases[] = {
        {"ГОСТ", "гост", 0},      {"Ёлка", "ёЛКА", 0}, {"Bolt", "BOLT", 0},
        {"ост", "ПРОКЛАДКА", -1}, {"Вал", "вал2", -1}, {"б", "А", 1},
    };
    for (const Case& c : cases) {
        const int r = dbc::jetCompare(QString::fromUtf8(c.a), QString::fromUtf8(c.b));
        EXPECT_EQ((r > 0) - (r < 0), c.sign) << c.a << " : " << c.b;
    }
}

TEST(JetDialect, LikePatterns)
{
    struct Case {
        const char16_t* text;
        const char16_t* pattern;
        bool match;
    };
    const Case cases[] = {
        {u"ВЛТО.721131.001", u"[А-Я][А-Я][А-Я][А-Я].7[123456][0-9][0-9][0-9][0-9].[0-9][0-9][0-9]",
         true},
        {u"влто.721131.001", u"[А-Я][А-Я][А-Я][А-Я].7[123456][0-9][0-9][0-9][0-9].[0-9][0-9][0-9]",
         true},
        {u"ВЛТО.771131.001", u"[А-Я][А-Я][А-Я][А-Я].7[123456][0-9][0-9][0-9][0-9].[0-9][0-9][0-9]",
         false},
        {u"ЁЛТО.721131.001", u"[А-Я]%", false}, // Ё lies outside А-Я
        {u"АБ1.234.000", u"___.___.000", true},
        {u"АБ1.234.000", u"%[0-9].[!А-Яа-яA-Za-z][!А-Яа-яA-Za-z][!А-Яа-яA-Za-z]", true},
        {u"ABC-1", u"%[0-9].[1-9]", false},
        {u"Болт М12", u"% %", true},
        {u"Болт", u"% %", false},
        {u"гост 7798", u"ГОСТ%", true},
        {u"100%", u"100[%]", true},
        {u"1005", u"100[%]", false},
        {u"a_b", u"a[_]b", true},
        {u"", u"%", true},
        {u"abc", u"a%c%", true},
        {u"abc", u"a%d", false},
    };
    for (const Case& c : cases)
        EXPECT_EQ(dbc::jetLike(QString::fromUtf16(c.text), QString::fromUtf16(c.pattern)), c.match)
            << QString::fromUtf16(c.text).toStdString() << " LIKE "
            << QString::fromUtf16(c.pattern).toStdString();
}

TEST(JetDialect, DatesAndNumbers)
{
    for (const char* d :
         {"12.03.2025", "1.3.25", "2026-12-15T05:40:00", "2026-12-15", "12.03.2025 10:15:00"})
        EXPECT_TRUE(dbc::isDateText(QString::fromLatin1(d))) << d;
    for (const char* d :
         {"", "31.02.2025", "12.13.2025", "не выпущено", "2025", "12.03.2025 25:00"})
        EXPECT_FALSE(dbc::isDateText(QString::fromUtf8(d))) << d;
    for (const char* n : {"1", "-2,5", "7.85", " 12 ", "1E3"})
        EXPECT_TRUE(dbc::isNumericText(QString::fromLatin1(n))) << n;
    for (const char* n : {"", "1,2,3", "abc", "1-2"})
        EXPECT_FALSE(dbc::isNumericText(QString::fromLatin1(n))) << n;
}

TEST(Connection, DialectFunctionsInQueries)
{
    TempDb db;
    dbc::Connection c(db.path);
    c.execute(QStringLiteral("INSERT INTO DOCUMS (DOCUM) VALUES (?1), (?2), (?3), (NULL)"),
              {QStringLiteral("гост"), QStringLiteral("ГОСТ"), QStringLiteral("ОСТ")});
    EXPECT_EQ(c.scalar(QStringLiteral("SELECT COUNT(*) FROM DOCUMS WHERE DOCUM = ?1 COLLATE JETCI"),
                       {QStringLiteral("ГОСТ")})
                  .toInt(),
              2);
    EXPECT_EQ(
        c.scalar(QStringLiteral("SELECT COUNT(DISTINCT DOCUM COLLATE JETCI) FROM DOCUMS")).toInt(),
        2);
    EXPECT_EQ(c.scalar(QStringLiteral("SELECT COUNT(*) FROM DOCUMS WHERE DOCUM LIKE 'г%'")).toInt(),
              2);
    EXPECT_EQ(c.scalar(QStringLiteral("SELECT LEN('Вал')")).toInt(), 3);
    EXPECT_EQ(c.scalar(QStringLiteral("SELECT COUNT(*) FROM DOCUMS WHERE DOCUM ISNULL")).toInt(),
              1);
    EXPECT_EQ(
        c.scalar(QStringLiteral("SELECT ISDATE('12.03.2025') + ISDATE('нет') + ISNUMERIC('7,85')"))
            .toInt(),
        2);
    dbc::Recordset rs = c.query(QStringLiteral("SELECT DOCUM FROM DOCUMS WHERE DOCUM IS NOT NULL "
                                               "ORDER BY DOCUM COLLATE JETCI, DOCUM_ID"));
    QStringList order;
    for (; !rs.eof(); rs.moveNext())
        order << rs.text(QStringLiteral("docum"));
    EXPECT_EQ(order,
              (QStringList{QStringLiteral("гост"), QStringLiteral("ГОСТ"), QStringLiteral("ОСТ")}));
}

TEST(Connection, HostileValuesRoundTripAsData)
{
    TempDb db;
    dbc::Connection c(db.path);
    const QStringList values{QStringLiteral("it's"), QStringLiteral("100% _x_"),
                             QStringLiteral("'; DROP TABLE DOCUS;--")};
    for (const QString& v : values) {
        EXPECT_EQ(c.execute(QStringLiteral("INSERT INTO DOCUS (OBOZ) VALUES (?1)"), {v}), 1);
        EXPECT_EQ(
            c.scalar(QStringLiteral("SELECT COUNT(*) FROM DOCUS WHERE OBOZ = ?1 COLLATE JETCI"),
                     {v})
                .toInt(),
            1);
        EXPECT_EQ(
            c.scalar(QStringLiteral("SELECT OBOZ FROM DOCUS WHERE OBOZ = ?1"), {v}).toString(), v);
    }
    EXPECT_TRUE(c.tables().contains(QStringLiteral("DOCUS")));
    EXPECT_THROW(dbc::Connection::identifier(QStringLiteral("DOCUS; DROP TABLE DOCUS")), rt::Error);
    EXPECT_EQ(dbc::Connection::identifier(QStringLiteral("DOCUS")), QStringLiteral("\"DOCUS\""));
}

TEST(Connection, FailuresAreErrorsNotCrashes)
{
    QTemporaryDir dir;
    EXPECT_THROW(dbc::Connection(dir.filePath(QStringLiteral("missing.db"))), rt::Error);
    EXPECT_FALSE(QFile::exists(dir.filePath(QStringLiteral("missing.db"))))
        << "opening must never create a file";

    const QString corrupt = dir.filePath(QStringLiteral("corrupt.db"));
    QFile f(corrupt);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    QByteArray noise(8192, '\0');
    for (auto& b : noise)
        b = char(QRandomGenerator::global()->bounded(256));
    f.write(noise);
    f.close();
    EXPECT_THROW(dbc::Connection{corrupt}, rt::Error);

    // An empty file is no database: refused, and not turned into one.
    const QString empty = dir.filePath(QStringLiteral("empty.db"));
    ASSERT_TRUE(QFile(empty).open(QIODevice::WriteOnly));
    EXPECT_THROW(dbc::Connection{empty}, rt::Error);
    EXPECT_EQ(QFileInfo(empty).size(), 0);

    TempDb db;
    dbc::Connection c(db.path);
    try {
        c.query(QStringLiteral("SELECT * FROM NOPE"));
        FAIL() << "expected an error";
    } catch (const rt::Error& e) {
        EXPECT_TRUE(e.description().contains(QLatin1String("no such table")))
            << e.description().toStdString();
    }
    dbc::Recordset rs = c.query(QStringLiteral("SELECT 1 AS A"));
    EXPECT_THROW(rs.field(QStringLiteral("B")), rt::Error);
}

TEST(Connection, StatementsAreReusedAndNestedQueriesWork)
{
    TempDb db;
    dbc::Connection c(db.path);
    for (int i = 0; i < 5; ++i)
        c.execute(QStringLiteral("INSERT INTO PROJS (PROJ) VALUES (?1)"),
                  {QStringLiteral("П-%1").arg(i)});
    const QString sql = QStringLiteral("SELECT PROJ FROM PROJS ORDER BY PROJ_ID");
    dbc::Recordset outer = c.query(sql);
    int pairs = 0;
    for (; !outer.eof(); outer.moveNext()) {
        dbc::Recordset inner = c.query(sql); // the same text while the first is still open
        for (; !inner.eof(); inner.moveNext())
            ++pairs;
    }
    EXPECT_EQ(pairs, 25);
}

// Statements are kept by their text: a use that failed, a schema that changed under a kept
// statement, parameters bound wrongly or more texts than are kept never leave a stale statement
// or value behind for the next use of the same text.
TEST(Connection, KeptStatementsSurviveFailuresAndSchemaChanges)
{
    TempDb db;
    dbc::Connection c(db.path);
    c.execute(QStringLiteral("CREATE TABLE T (ID INTEGER PRIMARY KEY, A TEXT NOT NULL)"));
    const QString insert = QStringLiteral("INSERT INTO T (ID, A) VALUES (?1, ?2)");
    const QString all = QStringLiteral("SELECT * FROM T ORDER BY ID");
    const QString count = QStringLiteral("SELECT COUNT(*) FROM T WHERE A = ?1");
    EXPECT_EQ(c.execute(insert, {1, QStringLiteral("а")}), 1);
    // A failed step (the same id again, then NULL into NOT NULL), then the same text again.
    EXPECT_THROW(c.execute(insert, {1, QStringLiteral("б")}), rt::Error);
    EXPECT_THROW(c.execute(insert, {2, dbc::Value()}), rt::Error);
    EXPECT_EQ(c.execute(insert, {2, QStringLiteral("б")}), 1);
    // Too few parameters fail; the next call binds all of its own and nothing of the last.
    EXPECT_THROW(c.scalar(count), rt::Error);
    EXPECT_EQ(c.scalar(count, {QStringLiteral("б")}).toInt(), 1);
    EXPECT_EQ(c.scalar(count, {QStringLiteral("в")}).toInt(), 0);
    EXPECT_EQ(c.query(all).fieldCount(), 2);
    // The schema changes under the kept statements: they follow it.
    c.execute(QStringLiteral("ALTER TABLE T ADD COLUMN B TEXT"));
    EXPECT_EQ(c.query(all).fieldCount(), 3);
    // The table goes: its statements fail, and work again once it is back.
    c.execute(QStringLiteral("DROP TABLE T"));
    EXPECT_THROW(c.query(all), rt::Error);
    EXPECT_THROW(c.execute(insert, {3, QStringLiteral("в")}), rt::Error);
    c.execute(QStringLiteral("CREATE TABLE T (ID INTEGER PRIMARY KEY, A TEXT, C INTEGER)"));
    EXPECT_EQ(c.execute(insert, {3, QStringLiteral("в")}), 1);
    dbc::Recordset rs = c.query(all);
    ASSERT_FALSE(rs.eof());
    EXPECT_EQ(rs.fieldCount(), 3);
    EXPECT_EQ(rs.text(QStringLiteral("A")), QStringLiteral("в"));
    rs.close();
    // More texts than are kept, each read while an older one is still open.
    dbc::Recordset open = c.query(all);
    for (int i = 0; i < 600; ++i)
        ASSERT_EQ(c.scalar(QStringLiteral("SELECT %1 + ?1").arg(i), {1}).toInt(), i + 1);
    EXPECT_FALSE(open.eof());
    EXPECT_EQ(open.field(0).toInt(), 3);
    // Nothing to run is an error, not a crash.
    EXPECT_THROW(c.execute(QStringLiteral("  -- nothing")), rt::Error);
}

TEST(Connection, TransactionRollsBackUnlessCommitted)
{
    TempDb db;
    dbc::Connection c(db.path);
    {
        dbc::Transaction tx(c);
        c.execute(QStringLiteral("INSERT INTO PROJS (PROJ) VALUES ('a')"));
    }
    EXPECT_EQ(c.scalar(QStringLiteral("SELECT COUNT(*) FROM PROJS")).toInt(), 0);
    {
        dbc::Transaction tx(c);
        c.execute(QStringLiteral("INSERT INTO PROJS (PROJ) VALUES ('b')"));
        dbc::Transaction inner(c); // joins the outer one
        inner.commit();
        tx.commit();
    }
    EXPECT_EQ(c.scalar(QStringLiteral("SELECT COUNT(*) FROM PROJS")).toInt(), 1);
    EXPECT_EQ(c.scalar(QStringLiteral("PRAGMA journal_mode")).toString(), QStringLiteral("wal"));
}

// Eight engineers register designations (next id = greatest + 1) and rewrite their document
// rows ("update, else insert") at once: nothing lost, nothing doubled, no lock error.
TEST(Connection, ConcurrentWritersLoseNothing)
{
    TempDb db;
    constexpr int kWriters = 8;
    constexpr int kEach = 200;
    std::atomic<int> failures{0};
    std::vector<std::thread> threads;
    for (int w = 0; w < kWriters; ++w) {
        threads.emplace_back([&, w] {
            try {
                dbc::Connection c(db.path);
                for (int i = 0; i < kEach; ++i) {
                    const QString numb =
                        QStringLiteral("%1").arg(w * kEach + i, 3, 10, QLatin1Char('0'));
                    {
                        dbc::Transaction tx(c);
                        const dbc::Value max =
                            c.scalar(QStringLiteral("SELECT MAX(REG_ID) FROM REGISTRY"));
                        const qlonglong id = max.isNull() ? 0 : max.toLongLong() + 1;
                        c.execute(QStringLiteral("INSERT INTO REGISTRY (REG_ID, FIRM, CODE, NUMB) "
                                                 "VALUES (?1, ?2, ?3, ?4)"),
                                  {id, QStringLiteral("ВЛТО"), QStringLiteral("301122"), numb});
                        tx.commit();
                    }
                    {
                        const QString oboz =
                            QStringLiteral("ВЛТО.301122.%1").arg(i % 20, 3, 10, QLatin1Char('0'));
                        dbc::Transaction tx(c);
                        if (c.execute(
                                QStringLiteral(
                                    "UPDATE DOCUS SET NAIM = ?1 WHERE OBOZ = ?2 COLLATE JETCI"),
                                {QStringLiteral("Узел %1").arg(w), oboz}) == 0)
                            c.execute(
                                QStringLiteral("INSERT INTO DOCUS (OBOZ, NAIM) VALUES (?1, ?2)"),
                                {oboz, QStringLiteral("Узел %1").arg(w)});
                        tx.commit();
                    }
                }
            } catch (const rt::Error& e) {
                ++failures;
                ADD_FAILURE() << e.description().toStdString();
            }
        });
    }
    for (auto& t : threads)
        t.join();
    EXPECT_EQ(failures.load(), 0);
    dbc::Connection c(db.path);
    EXPECT_EQ(c.scalar(QStringLiteral("SELECT COUNT(*) FROM REGISTRY")).toInt(), kWriters * kEach);
    EXPECT_EQ(c.scalar(QStringLiteral("SELECT COUNT(DISTINCT NUMB) FROM REGISTRY")).toInt(),
              kWriters * kEach);
    EXPECT_EQ(c.scalar(QStringLiteral("SELECT MAX(REG_ID) FROM REGISTRY")).toInt(),
              kWriters * kEach - 1);
    EXPECT_EQ(c.scalar(QStringLiteral("SELECT COUNT(*) FROM DOCUS")).toInt(), 20);
    EXPECT_EQ(c.scalar(QStringLiteral("PRAGMA integrity_check")).toString(), QStringLiteral("ok"));
}

TEST(Schema, SeedLoadsAndStaysPlainSqlite)
{
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("BAZA.db"));
    dbc::createDatabase(path, {schemaFile(), seedFile()});
    dbc::Connection c(path);
    EXPECT_EQ(c.scalar(QStringLiteral("PRAGMA integrity_check")).toString(), QStringLiteral("ok"));
    // Nothing in the schema may depend on what only our connections register.
    EXPECT_EQ(c.scalar(QStringLiteral("SELECT COUNT(*) FROM sqlite_master WHERE sql LIKE '%JETCI%' "
                                      "OR sql LIKE '%ISDATE%' OR sql LIKE '%COLLATE%'"))
                  .toInt(),
              0);
    for (const char* t :
         {"REGISTRY", "DOCUMS",   "NAIMS",    "MATES", "PRCHS", "TDOCS",  "DOCUS",
          "PROJS",    "JOBS",     "FAMIS",    "FIRMS", "MASKS", "USERS",  "APP_MESS",
          "SETTS",    "ECO_ATTR", "ECO_CONT", "LITS",  "TTS",   "TTSTORS"})
        EXPECT_TRUE(c.tables().contains(QLatin1String(t))) << t;
    EXPECT_EQ(c.scalar(QStringLiteral("SELECT COUNT(*) FROM TTSTORS WHERE STOR_NUMB LIKE 'ST__'"))
                  .toInt(),
              40);
    EXPECT_EQ(c.scalar(QStringLiteral("SELECT COUNT(*) FROM USERS WHERE VELTO_ADMIN <> 0")).toInt(),
              1);
}

} // namespace

namespace {

// A file our connections wrote must stay an ordinary SQLite file: the standard shell opens it,
// edits it and finds it sound, and our queries see the shell's edit.
TEST(Schema, StandardShellOpensAndEditsOurFile)
{
    const QString shell = QStandardPaths::findExecutable(QStringLiteral("sqlite3"));
    if (shell.isEmpty()) GTEST_SKIP() << "the sqlite3 shell is not installed";
    TempDb db;
    {
        dbc::Connection c(db.path);
        c.execute(QStringLiteral("INSERT INTO MATES (MATE) VALUES (?1)"),
                  {QStringLiteral("Сталь 45")});
    }
    QProcess p;
    p.start(shell,
            {db.path, QStringLiteral("INSERT INTO MATES (MATE) VALUES ('сталь 45'); "
                                     "UPDATE MATES SET MATEAI = 'x'; PRAGMA integrity_check;")});
    ASSERT_TRUE(p.waitForFinished(10000));
    EXPECT_EQ(p.exitCode(), 0) << p.readAllStandardError().toStdString();
    EXPECT_EQ(QString::fromUtf8(p.readAllStandardOutput()).trimmed(), QStringLiteral("ok"));
    dbc::Connection c(db.path);
    EXPECT_EQ(c.scalar(QStringLiteral("SELECT COUNT(*) FROM MATES WHERE MATE = ?1 COLLATE JETCI"),
                       {QStringLiteral("СТАЛЬ 45")})
                  .toInt(),
              2);
}

} // namespace

namespace {

// Another program's handle on the same file, through the SQLite C API as any program has it.
struct Peer {
    sqlite3* db = nullptr;
    explicit Peer(const QString& path)
    {
        EXPECT_EQ(sqlite3_open_v2(path.toUtf8().constData(), &db, SQLITE_OPEN_READWRITE, nullptr),
                  SQLITE_OK);
    }
    ~Peer() { sqlite3_close(db); }
    void run(const char* sql)
    {
        ASSERT_EQ(sqlite3_exec(db, sql, nullptr, nullptr, nullptr), SQLITE_OK) << sql;
    }
};

QString journalModeOf(const QString& path)
{
    Peer p(path);
    sqlite3_stmt* s = nullptr;
    sqlite3_prepare_v2(p.db, "PRAGMA journal_mode", -1, &s, nullptr);
    QString mode;
    if (sqlite3_step(s) == SQLITE_ROW)
        mode = QString::fromUtf8(reinterpret_cast<const char*>(sqlite3_column_text(s, 0)));
    sqlite3_finalize(s);
    return mode;
}

QString errorOf(const std::function<void()>& f)
{
    try {
        f();
    } catch (const dbc::BusyError& e) {
        EXPECT_EQ(e.number() & 0xff, 5) << "SQLite's SQLITE_BUSY";
        return e.description();
    } catch (const rt::Error& e) {
        return e.description();
    }
    return QString();
}

// What a failure says of a file another program holds: in Russian, naming the file.
QString lockedText(const QString& path)
{
    return QStringLiteral("База данных «%1» занята другой программой")
        .arg(QDir::cleanPath(QFileInfo(path).absoluteFilePath()));
}

// A file another program holds in an exclusive transaction (rollback journal) once cost a wait
// of the full timeout per statement and an opening that failed without a word. The opening
// must not wait, and one operation waits once, then fails saying that the file is busy.
TEST(Connection, ALockedFileCostsOneWaitPerOperation)
{
    TempDb db;
    Peer peer(db.path);
    peer.run("PRAGMA journal_mode=DELETE");
    peer.run("BEGIN EXCLUSIVE");
    peer.run("INSERT INTO PROJS (PROJ) VALUES ('чужой')");

    constexpr int kWait = 500;
    QElapsedTimer clock;
    clock.start();
    dbc::Connection c(db.path, {kWait});
    EXPECT_LT(clock.elapsed(), kWait) << "the opening waited for the lock";
    EXPECT_EQ(c.busyTimeout(), kWait);

    // A store: its first statement waits the whole timeout, the rest of it fails at once.
    clock.restart();
    const QString store = errorOf([&] {
        c.execute(QStringLiteral("BEGIN"));
        try {
            c.execute(QStringLiteral("INSERT INTO PROJS (PROJ) VALUES ('a')"));
        } catch (const rt::Error&) {
        }
        c.execute(QStringLiteral("INSERT INTO PROJS (PROJ) VALUES ('b')"));
    });
    const qint64 storeWait = clock.elapsed();
    EXPECT_EQ(store, lockedText(db.path));
    EXPECT_GE(storeWait, kWait - 50);
    EXPECT_LT(storeWait, 2 * kWait - 100) << "each statement waited on its own";
    c.execute(QStringLiteral("ROLLBACK"));

    // A read outside a transaction is an operation of its own, with a wait of its own.
    clock.restart();
    EXPECT_EQ(errorOf([&] { c.scalar(QStringLiteral("SELECT COUNT(*) FROM PROJS")); }),
              lockedText(db.path));
    EXPECT_GE(clock.elapsed(), kWait - 50);

    // The setting changes the wait of the next operation.
    c.setBusyTimeout(0);
    clock.restart();
    EXPECT_EQ(errorOf([&] {
                  dbc::Transaction tx(c);
                  tx.commit();
              }),
              lockedText(db.path));
    EXPECT_LT(clock.elapsed(), kWait);

    // Once the other program is done, the same connection works, and the next opening
    // switches the file to the shared journal.
    peer.run("COMMIT");
    c.setBusyTimeout(kWait);
    {
        dbc::Transaction tx(c);
        c.execute(QStringLiteral("INSERT INTO PROJS (PROJ) VALUES ('c')"));
        tx.commit();
    }
    EXPECT_EQ(c.scalar(QStringLiteral("SELECT COUNT(*) FROM PROJS")).toInt(), 2);
    dbc::Connection again(db.path);
    EXPECT_EQ(again.scalar(QStringLiteral("PRAGMA journal_mode")).toString(),
              QStringLiteral("wal"));
}

// A start-up that read a file held in an exclusive transaction waited the full timeout once per
// read, some 75 s in all. Under a start-up scope the reads give up after one wait: the first
// read waits, every later opening of the file and every later operation on it fails at once
// saying that the file is busy, and a scope opened inside it adds no wait of its own.
TEST(Connection, AStartupGivesUpOnALockedFileAfterOneWait)
{
    TempDb db;
    {
        dbc::Connection setup(db.path);
        setup.execute(QStringLiteral("INSERT INTO PROJS (PROJ) VALUES ('свой')"));
    }
    Peer peer(db.path);
    peer.run("PRAGMA journal_mode=DELETE");
    peer.run("BEGIN EXCLUSIVE");
    peer.run("INSERT INTO PROJS (PROJ) VALUES ('чужой')");

    constexpr int kWait = 400;
    constexpr int kReads = 5; // the start-up's reads, each over a connection of its own
    QElapsedTimer clock;
    clock.start();
    QStringList failures;
    {
        dbc::StartupScope startup(kWait);
        const dbc::StartupScope joined; // its own (default) wait does not count
        for (int i = 0; i < kReads; ++i) {
            failures << errorOf([&] {
                dbc::Connection c(db.path); // 15 s a wait of its own
                c.scalar(QStringLiteral("SELECT COUNT(*) FROM PROJS"));
            });
        }
        EXPECT_TRUE(startup.foundLocked(db.path));
        EXPECT_TRUE(joined.foundLocked(db.path));
        // The same file by another name is the same file.
        EXPECT_TRUE(startup.foundLocked(db.dir.filePath(QStringLiteral("./BAZA.db"))));
    }
    const qint64 elapsed = clock.elapsed();
    EXPECT_EQ(failures, QStringList(kReads, lockedText(db.path)));
    EXPECT_GE(elapsed, kWait - 50);
    EXPECT_LT(elapsed, 2 * kWait - 100) << "the reads waited one by one";

    // After the scope every operation waits its own time again.
    {
        dbc::Connection c(db.path, {kWait});
        clock.restart();
        EXPECT_EQ(errorOf([&] { c.scalar(QStringLiteral("SELECT COUNT(*) FROM PROJS")); }),
                  lockedText(db.path));
        EXPECT_GE(clock.elapsed(), kWait - 50);
    }

    // A lock that has gone by the next opening costs nothing: the file reads again under the
    // same scope, and nothing of either side was lost.
    {
        dbc::StartupScope startup(kWait);
        EXPECT_FALSE(errorOf([&] {
                         dbc::Connection c(db.path);
                         c.scalar(QStringLiteral("SELECT COUNT(*) FROM PROJS"));
                     }).isEmpty());
        peer.run("COMMIT");
        dbc::Connection c(db.path);
        EXPECT_EQ(c.scalar(QStringLiteral("SELECT COUNT(*) FROM PROJS")).toInt(), 2);
    }
}

// A start-up that hands a read to another thread carries its scope there: the read waits the
// scope's time, and the lock it ran into counts for the start-up's own thread as well.
TEST(Connection, AStartupScopeCarriedOntoAnotherThreadCountsThere)
{
    TempDb db;
    Peer peer(db.path);
    peer.run("PRAGMA journal_mode=DELETE");
    peer.run("BEGIN EXCLUSIVE");

    constexpr int kWait = 400;
    const auto read = [&] {
        return errorOf([&] {
            dbc::Connection c(db.path); // 15 s a wait of its own
            c.scalar(QStringLiteral("SELECT COUNT(*) FROM PROJS"));
        });
    };
    dbc::StartupScope startup(kWait);
    dbc::StartupScope joined; // carried, it stands for the outer one
    QElapsedTimer clock;
    clock.start();
    QString failure;
    std::thread([&] {
        const dbc::StartupScope::Carried carried(joined);
        failure = read();
    }).join();
    EXPECT_EQ(failure, lockedText(db.path));
    EXPECT_GE(clock.elapsed(), kWait - 50);
    EXPECT_LT(clock.elapsed(), 2 * kWait);
    EXPECT_TRUE(startup.foundLocked(db.path));
    clock.restart();
    EXPECT_EQ(read(), lockedText(db.path));
    EXPECT_LT(clock.elapsed(), kWait / 2) << "the start-up's thread waited once more";
    peer.run("ROLLBACK");
}

// A file that cannot be written once could not be opened at all: the opening switched it to
// the shared journal first. Read-only files are read, keep their journal mode, and each write
// says why it fails.
void expectReadOnly(dbc::Connection& c)
{
    EXPECT_TRUE(c.isReadOnly());
    EXPECT_EQ(c.scalar(QStringLiteral("SELECT PROJ FROM PROJS")).toString(), QStringLiteral("П-1"));
    const char* writes[] = {"INSERT INTO PROJS (PROJ) VALUES ('x')", "UPDATE PROJS SET PROJ = 'y'",
                            "DELETE FROM PROJS", "CREATE TABLE T2 (A)"};
    for (const char* w : writes)
        EXPECT_TRUE(
            errorOf([&] { c.execute(QString::fromLatin1(w)); }).contains(QLatin1String("readonly")))
            << w;
    EXPECT_TRUE(errorOf([&] {
                    dbc::Transaction tx(c);
                    c.execute(QStringLiteral("INSERT INTO PROJS (PROJ) VALUES ('z')"));
                    tx.commit();
                }).contains(QLatin1String("readonly")));
    EXPECT_EQ(c.scalar(QStringLiteral("SELECT COUNT(*) FROM PROJS")).toInt(), 1);
}

// A file with one row, in the journal mode given ("delete" is the rollback journal).
struct ReadOnlyDb : TempDb {
    explicit ReadOnlyDb(const char* journal = "delete")
    {
        Peer p(path);
        p.run(QByteArray("PRAGMA journal_mode=").append(journal).constData());
        p.run("INSERT INTO PROJS (PROJ) VALUES ('П-1')");
    }
};

TEST(Connection, OpenedForReadingOnlyReadsAndRefusesWrites)
{
    for (const char* journal : {"delete", "wal"}) {
        SCOPED_TRACE(journal);
        ReadOnlyDb db(journal);
        {
            dbc::ConnectionOptions options;
            options.readOnly = true;
            dbc::Connection c(db.path, options);
            expectReadOnly(c);
        }
        EXPECT_EQ(journalModeOf(db.path), QString::fromLatin1(journal));
    }
}

// A WAL file is read through a shared-memory file beside it; where that cannot be made (a
// folder its user may only read) the file could not be opened at all, so once an administrator
// had opened it, read-only users were locked out. It is read as it stands, read-only, and keeps
// its journal mode.
TEST(Connection, AWalFileWhoseSharedMemoryCannotBeMadeIsRead)
{
    for (const bool asked : {false, true}) {
        SCOPED_TRACE(asked);
        ReadOnlyDb db("wal");
        const QString shm = db.path + QStringLiteral("-shm");
        ASSERT_FALSE(QFileInfo::exists(shm));
        const QString folder = QFileInfo(db.path).absolutePath();
        // Permissions do not bind the superuser: a link to nowhere in the shared-memory file's
        // place refuses it the same way.
        const bool superuser = geteuid() == 0;
        if (superuser)
            ASSERT_TRUE(QFile::link(QStringLiteral("/nonexistent/velto/BAZA.db-shm"), shm));
        else
            ASSERT_TRUE(QFile::setPermissions(folder, QFile::ReadOwner | QFile::ExeOwner));
        {
            dbc::ConnectionOptions options;
            options.readOnly = asked;
            dbc::Connection c(db.path, options);
            expectReadOnly(c);
        }
        if (superuser)
            QFile::remove(shm);
        else
            QFile::setPermissions(folder, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
        EXPECT_EQ(journalModeOf(db.path), QStringLiteral("wal"));
    }
}

TEST(Connection, UnwritableFilesAreOpenedForReading)
{
    if (geteuid() == 0) GTEST_SKIP() << "permissions do not bind the superuser";
    ReadOnlyDb db;
    ASSERT_TRUE(QFile::setPermissions(db.path, QFile::ReadOwner | QFile::ReadUser));
    EXPECT_TRUE(dbc::Connection::opensReadOnly(db.path, false));
    {
        dbc::Connection c(db.path);
        expectReadOnly(c);
    }
    EXPECT_EQ(journalModeOf(db.path), QStringLiteral("delete"));

    // A file in a folder that cannot be written has nowhere to put its journal.
    ReadOnlyDb inFolder;
    const QString folder = QFileInfo(inFolder.path).absolutePath();
    ASSERT_TRUE(QFile::setPermissions(folder, QFile::ReadOwner | QFile::ExeOwner));
    EXPECT_TRUE(dbc::Connection::opensReadOnly(inFolder.path, false));
    {
        dbc::Connection c(inFolder.path);
        expectReadOnly(c);
    }
    QFile::setPermissions(folder, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
}

TEST(Connection, ReadOnlyWhenAskedOrWhenTheFileCannotBeWritten)
{
    TempDb db;
    EXPECT_FALSE(dbc::Connection::opensReadOnly(db.path, false));
    EXPECT_TRUE(dbc::Connection::opensReadOnly(db.path, true));
    dbc::Connection c(db.path);
    EXPECT_FALSE(c.isReadOnly());
}

} // namespace

namespace {

// The folded key of a text must be equal for exactly the texts the collation holds equal, and
// sort as the collation sorts, or an index over the keys would find other rows than the scan.
TEST(JetDialect, FoldAgreesWithTheCollation)
{
    auto sign = [](int v) { return (v > 0) - (v < 0); };
    auto check = [&](const QByteArray& a, const QByteArray& b) {
        const QByteArray fa = dbc::jetFold(a.constData(), int(a.size()));
        const QByteArray fb = dbc::jetFold(b.constData(), int(b.size()));
        const int collated =
            dbc::jetCompare(a.constData(), int(a.size()), b.constData(), int(b.size()));
        EXPECT_EQ(sign(fa.compare(fb)), sign(collated))
            << a.toHex().constData() << " : " << b.toHex().constData();
    };
    // Cyrillic and Latin in both cases, Ё and the other letters outside А..я, a sign that folds
    // to a Latin letter (KELVIN SIGN), Latin-1, digits and blanks, a malformed byte, the empty
    // text.
    const char* pairs[][2] = {
        {"ГОСТ 1050-2013", "гост 1050-2013"},
        {"Ёлка", "ёЛКА"},
        {"ЂЉЊЋЏ", "ђљњћџ"},
        {"Bolt M8", "bOLT m8"},
        {"\xE2\x84\xAA", "k"},
        {"Éclat", "éCLAT"},
        {"Вал", "Вал2"},
        {"б", "А"},
        {"Ґ", "ґ"},
        {"\xC3", "\xC3\xA3"},
        {"", ""},
        {"", "а"},
        {"Шайба 8 ", "шайба 8"},
        {"z", "я"},
        {"ß", "SS"},
    };
    for (const auto& p : pairs)
        check(QByteArray(p[0]), QByteArray(p[1]));
    // Random texts over an alphabet where most letters have a partner in the other case.
    const QString alphabet = QStringLiteral("АаБбЁёЯяЖжAaZz09 -.Ґґ");
    QRandomGenerator random(34);
    auto text = [&] {
        QString s;
        for (int n = random.bounded(4); n >= 0; --n)
            s += alphabet.at(random.bounded(int(alphabet.size())));
        return s.toUtf8();
    };
    for (int i = 0; i < 3000; ++i)
        check(text(), text());
}

TEST(JetDialect, FoldFunctionInSql)
{
    TempDb db;
    dbc::Connection c(db.path);
    EXPECT_EQ(
        c.scalar(QStringLiteral("SELECT JETFOLD(?1)"), {QStringLiteral("ГОСТ Ёж Bolt")}).toString(),
        QStringLiteral("гост ёж bolt"));
    EXPECT_EQ(c.scalar(QStringLiteral("SELECT JETFOLD(12)")).toString(), QStringLiteral("12"));
    // NULL and a blob equal no text, so they have no key.
    EXPECT_TRUE(c.scalar(QStringLiteral("SELECT JETFOLD(NULL)")).isNull());
    EXPECT_TRUE(c.scalar(QStringLiteral("SELECT JETFOLD(x'41')")).isNull());
}

// Every key of the MATES table matches its column (NULL beside NULL).
int staleMateKeys(dbc::Connection& c)
{
    return c
        .scalar(QStringLiteral("SELECT COUNT(*) FROM MATES WHERE MATE_KEY IS NOT JETFOLD(MATE) "
                               "OR MATEAI_KEY IS NOT JETFOLD(MATEAI)"))
        .toInt();
}

// The keys are looked for when first asked for or before the first write: a connection that
// only reads never looks, and one opened before the file gained a key finds it all the same.
TEST(FoldedKeys, AreFoundWhenFirstNeeded)
{
    TempDb db;
    dbc::Connection c(db.path);
    {
        Peer peer(db.path);
        peer.run("ALTER TABLE LITS ADD COLUMN LIT_KEY TEXT");
    }
    EXPECT_TRUE(c.hasFoldedKey(QStringLiteral("LITS"), QStringLiteral("LIT")));

    dbc::Connection writer(db.path);
    {
        Peer peer(db.path);
        peer.run("DROP INDEX MATES_MATE_KEY");
        peer.run("ALTER TABLE MATES DROP COLUMN MATE_KEY");
    }
    writer.execute(QStringLiteral("INSERT INTO LITS (LIT) VALUES ('О1')"));
    EXPECT_EQ(writer.scalar(QStringLiteral("SELECT LIT_KEY FROM LITS")).toString(),
              QStringLiteral("о1"));
    EXPECT_FALSE(writer.hasFoldedKey(QStringLiteral("MATES"), QStringLiteral("MATE")));
}

TEST(FoldedKeys, EveryWriteOfAConnectionKeepsThem)
{
    TempDb db;
    dbc::Connection c(db.path);
    EXPECT_TRUE(c.hasFoldedKey(QStringLiteral("MATES"), QStringLiteral("MATE")));
    EXPECT_TRUE(c.hasFoldedKey(QStringLiteral("DOCUS"), QStringLiteral("FILEAI")));
    EXPECT_FALSE(c.hasFoldedKey(QStringLiteral("MATES"), QStringLiteral("DENSAI")));
    c.execute(QStringLiteral("INSERT INTO MATES (MATE_ID, MATE, MATEAI) VALUES (1, ?1, ?2)"),
              {QStringLiteral("Сталь 45 ГОСТ 1050-2013"), QStringLiteral("Steel")});
    c.execute(QStringLiteral("INSERT INTO MATES (MATE_ID, MATE) VALUES (2, ?1), (3, NULL)"),
              {QStringLiteral("Бронза")});
    EXPECT_EQ(c.scalar(QStringLiteral("SELECT MATE_KEY FROM MATES WHERE MATE_ID = 1")).toString(),
              QStringLiteral("сталь 45 гост 1050-2013"));
    c.execute(QStringLiteral("UPDATE MATES SET MATE = ?1 WHERE MATE_ID = 2"),
              {QStringLiteral("ЛАТУНЬ")});
    c.execute(QStringLiteral("UPDATE MATES SET DENSAI = '8,5', MATEAI = NULL WHERE MATE_ID = 1"));
    c.execute(QStringLiteral("INSERT OR REPLACE INTO MATES (MATE_ID, MATE) VALUES (3, ?1)"),
              {QStringLiteral("Медь")});
    {
        dbc::Transaction tx(c);
        c.execute(QStringLiteral("UPDATE MATES SET MATE = upper(MATE) || ' Б'"));
        tx.commit();
    }
    EXPECT_EQ(staleMateKeys(c), 0);
    EXPECT_EQ(c.scalar(QStringLiteral("SELECT COUNT(*) FROM MATES WHERE MATE_KEY = JETFOLD(?1)"),
                       {QStringLiteral("латунь б")})
                  .toInt(),
              1);

    // Another program keeps no key: its row has none, and the file holds no trigger of ours.
    Peer peer(db.path);
    peer.run("INSERT INTO MATES (MATE_ID, MATE) VALUES (9, 'Чугун')");
    EXPECT_TRUE(c.scalar(QStringLiteral("SELECT MATE_KEY FROM MATES WHERE MATE_ID = 9")).isNull());
    EXPECT_EQ(c.scalar(QStringLiteral("SELECT COUNT(*) FROM sqlite_master WHERE type = 'trigger'"))
                  .toInt(),
              0);
}

// The triggers are made by the first write to a table; made inside a transaction that rolls
// back, they go with it and must be made again by the next write.
TEST(FoldedKeys, TriggersOfARolledBackTransactionAreMadeAgain)
{
    TempDb db;
    dbc::Connection c(db.path);
    {
        dbc::Transaction tx(c);
        c.execute(QStringLiteral("INSERT INTO PRCHS (PRCH) VALUES (?1)"), {QStringLiteral("Болт")});
    }
    EXPECT_EQ(c.scalar(QStringLiteral("SELECT COUNT(*) FROM PRCHS")).toInt(), 0);
    c.execute(QStringLiteral("INSERT INTO PRCHS (PRCH) VALUES (?1)"), {QStringLiteral("Винт")});
    c.execute(QStringLiteral("INSERT INTO DOCUMS (DOCUM) VALUES (?1)"), {QStringLiteral("ГОСТ")});
    EXPECT_EQ(c.scalar(QStringLiteral("SELECT PRCH_KEY FROM PRCHS")).toString(),
              QStringLiteral("винт"));
    EXPECT_EQ(c.scalar(QStringLiteral("SELECT DOCUM_KEY FROM DOCUMS")).toString(),
              QStringLiteral("гост"));
}

// A file held in an exclusive transaction when the connection opened is looked at by the first
// operation; before that fix of the opening, its writes would have kept no keys. Asked for while
// the file is held, the keys are none yet: that question waits for no lock and does not count
// the file as locked for a start-up.
TEST(FoldedKeys, AConnectionOpenedOnALockedFileKeepsThemToo)
{
    TempDb db;
    {
        Peer peer(db.path);
        peer.run("PRAGMA journal_mode=DELETE");
        peer.run("BEGIN EXCLUSIVE");
        dbc::Connection c(db.path, {2000});
        {
            dbc::StartupScope startup(5000);
            QElapsedTimer clock;
            clock.start();
            EXPECT_TRUE(c.foldedKeys().isEmpty());
            EXPECT_FALSE(c.hasFoldedKey(QStringLiteral("MATES"), QStringLiteral("MATE")));
            EXPECT_LT(clock.elapsed(), 1000);
            EXPECT_FALSE(startup.foundLocked(db.path));
        }
        peer.run("COMMIT");
        c.execute(QStringLiteral("INSERT INTO MATES (MATE) VALUES (?1)"),
                  {QStringLiteral("Сталь")});
        EXPECT_EQ(c.scalar(QStringLiteral("SELECT MATE_KEY FROM MATES")).toString(),
                  QStringLiteral("сталь"));
    }
}

TEST(Schema, UpgradeRunsOnceAndWholeOrNotAtAll)
{
    TempDb db;
    dbc::Connection c(db.path);
    c.execute(QStringLiteral("PRAGMA user_version = 0"));
    const QVariant before =
        c.scalar(QStringLiteral("SELECT group_concat(sql, ';') FROM sqlite_master"));

    // A step that fails after changing the schema leaves the file as it was.
    EXPECT_THROW(
        c.upgradeSchema(3,
                        [](dbc::Connection& u) {
                            u.execute(QStringLiteral("ALTER TABLE LITS ADD COLUMN X TEXT"));
                            u.execute(QStringLiteral("CREATE INDEX NOWHERE ON NOTHING(X)"));
                        }),
        rt::Error);
    EXPECT_FALSE(c.inTransaction());
    EXPECT_EQ(c.schemaVersion(), 0);
    EXPECT_EQ(c.scalar(QStringLiteral("SELECT group_concat(sql, ';') FROM sqlite_master")), before);

    int runs = 0;
    auto addColumn = [&runs](dbc::Connection& u) {
        ++runs;
        u.execute(QStringLiteral("ALTER TABLE LITS ADD COLUMN LIT_KEY TEXT"));
    };
    {
        // Another writer: the upgrade gives up at once and leaves the file for a later opening,
        // without counting it as locked for a start-up.
        Peer peer(db.path);
        peer.run("BEGIN IMMEDIATE");
        dbc::StartupScope startup(5000);
        QElapsedTimer clock;
        clock.start();
        EXPECT_EQ(errorOf([&] { c.upgradeSchema(3, addColumn); }), lockedText(db.path));
        EXPECT_LT(clock.elapsed(), 1000);
        EXPECT_FALSE(startup.foundLocked(db.path));
        EXPECT_EQ(runs, 0);
        peer.run("ROLLBACK");
    }
    EXPECT_TRUE(c.upgradeSchema(3, addColumn));
    EXPECT_TRUE(c.upgradeSchema(3, addColumn));
    EXPECT_EQ(runs, 1);
    EXPECT_EQ(c.schemaVersion(), 3);
    // The new key is kept from the upgrade on.
    EXPECT_TRUE(c.hasFoldedKey(QStringLiteral("LITS"), QStringLiteral("LIT")));
    c.execute(QStringLiteral("INSERT INTO LITS (LIT) VALUES ('О1')"));
    EXPECT_EQ(c.scalar(QStringLiteral("SELECT LIT_KEY FROM LITS")).toString(),
              QStringLiteral("о1"));

    // A file opened for reading is left alone.
    dbc::Connection reader(db.path, {dbc::kDefaultBusyTimeoutMs, true});
    EXPECT_FALSE(reader.upgradeSchema(4, addColumn));
    EXPECT_EQ(runs, 1);
}

} // namespace
