#include "platform/dbconn/ConnectionPool.h"
#include "platform/runtime/Error.h"

#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QThread>
#include <fcntl.h>
#include <functional>
#include <gtest/gtest.h>
#include <sqlite3.h>
#include <sys/stat.h>

namespace {

using dbc::ConnectionPool;

// A catalogue file of its own, and a pool that holds nothing of another test before or after.
struct PoolDb {
    QTemporaryDir dir;
    QString path;
    explicit PoolDb(const QString& name = QStringLiteral("BAZA.db")) : path(dir.filePath(name))
    {
        ConnectionPool::release();
        make(path);
    }
    ~PoolDb() { ConnectionPool::release(); }
    static void make(const QString& file)
    {
        dbc::createDatabase(file, {QStringLiteral(VELTO_SOURCE_DIR "/data/schema.sql")});
    }
    bool walFilesThere() const
    {
        return QFileInfo::exists(path + QStringLiteral("-wal")) ||
               QFileInfo::exists(path + QStringLiteral("-shm"));
    }
};

struct IdleLimit {
    int before;
    explicit IdleLimit(int ms) : before(ConnectionPool::setIdleLimit(ms)) {}
    ~IdleLimit() { ConnectionPool::setIdleLimit(before); }
};

// The pages a query read from the file rather than from what the connection holds: none when
// the connection knows the schema and the pages already, some for one that opened afresh.
int pagesRead(dbc::Connection& c, const QString& sql)
{
    int pages = 0, highest = 0;
    sqlite3_db_status(c.handle(), SQLITE_DBSTATUS_CACHE_MISS, &pages, &highest, 1);
    c.scalar(sql);
    sqlite3_db_status(c.handle(), SQLITE_DBSTATUS_CACHE_MISS, &pages, &highest, 1);
    return pages;
}

QString projects(dbc::Connection& c)
{
    return dbc::valueText(c.scalar(QStringLiteral("SELECT group_concat(PROJ, ',') FROM "
                                                  "(SELECT PROJ FROM PROJS ORDER BY PROJ_ID)")));
}

const QString kCount = QStringLiteral("SELECT COUNT(*) FROM MATES");

bool waitUntil(const std::function<bool()>& done, int ms = 5000)
{
    const QDeadlineTimer deadline(ms);
    while (!done()) {
        if (deadline.hasExpired()) return false;
        QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
        QThread::msleep(5);
    }
    return true;
}

// Open, let go, open again: the second opening is the first connection, which reads neither
// the schema nor the pages it has read once.
TEST(ConnectionPool, TheNextOpeningTakesTheConnectionLetGo)
{
    PoolDb db;
    sqlite3* handle = nullptr;
    {
        dbc::PooledConnection c = ConnectionPool::open(db.path);
        handle = c->handle();
        EXPECT_GT(pagesRead(*c, kCount), 0);
    }
    EXPECT_EQ(ConnectionPool::size(), 1);
    for (int use = 0; use < 3; ++use) {
        SCOPED_TRACE(use);
        dbc::PooledConnection c = ConnectionPool::open(db.path);
        EXPECT_EQ(c->handle(), handle);
        EXPECT_EQ(ConnectionPool::size(), 0);
        EXPECT_EQ(pagesRead(*c, kCount), 0);
        EXPECT_EQ(pagesRead(*c, QStringLiteral("SELECT COUNT(*) FROM sqlite_master")), 0);
        EXPECT_FALSE(c->inTransaction());
    }
    // Each opening of a plain connection reads the file as before.
    dbc::Connection plain(db.path);
    EXPECT_GT(pagesRead(plain, kCount), 0);
    EXPECT_EQ(ConnectionPool::size(), 1);
}

// The file changed or replaced between two uses: the next opening reads what is there now,
// through a connection opened afresh.
TEST(ConnectionPool, AFileChangedOrReplacedMeanwhileIsReadAnew)
{
    const auto writeAnother = [](const QString& path) {
        dbc::Connection other(path);
        other.execute(QStringLiteral("INSERT INTO PROJS (PROJ) VALUES ('новый')"));
    };
    const auto writeRaw = [](const QString& path) {
        sqlite3* other = nullptr;
        ASSERT_EQ(
            sqlite3_open_v2(path.toUtf8().constData(), &other, SQLITE_OPEN_READWRITE, nullptr),
            SQLITE_OK);
        EXPECT_EQ(sqlite3_exec(other, "INSERT INTO PROJS (PROJ) VALUES ('новый')", nullptr, nullptr,
                               nullptr),
                  SQLITE_OK);
        sqlite3_close(other);
    };
    // Another catalogue holding the new row, made beside the file.
    const auto replacement = [](const QString& path) {
        const QString other = path + QStringLiteral(".new");
        PoolDb::make(other);
        sqlite3* db = nullptr;
        sqlite3_open_v2(other.toUtf8().constData(), &db, SQLITE_OPEN_READWRITE, nullptr);
        sqlite3_exec(db, "INSERT INTO PROJS (PROJ) VALUES ('новый')", nullptr, nullptr, nullptr);
        sqlite3_close(db);
        return other;
    };
    const auto copyInPlace = [&](const QString& path) {
        QFile from(replacement(path));
        ASSERT_TRUE(from.open(QIODevice::ReadOnly));
        const QByteArray bytes = from.readAll();
        QFile to(path);
        ASSERT_TRUE(to.open(QIODevice::WriteOnly)); // the same inode, truncated
        ASSERT_EQ(to.write(bytes), bytes.size());
    };
    struct Case {
        const char* name;
        std::function<void(const QString&)> change;
        bool replaced; // the file itself is no longer the one kept with
    };
    const Case cases[] = {
        {"written by another connection of the program", writeAnother, false},
        {"written through SQLite by another user of the file", writeRaw, false},
        {"another file renamed into its place",
         [&](const QString& path) {
             ASSERT_EQ(::rename(QFile::encodeName(replacement(path)).constData(),
                                QFile::encodeName(path).constData()),
                       0);
         },
         true},
        {"another file copied over it", copyInPlace, true},
        {"another file copied over it, its times put back",
         [&](const QString& path) {
             struct stat before {};
             ASSERT_EQ(::stat(QFile::encodeName(path).constData(), &before), 0);
             copyInPlace(path);
             const timespec times[2] = {before.st_atim, before.st_mtim};
             ASSERT_EQ(::utimensat(AT_FDCWD, QFile::encodeName(path).constData(), times, 0), 0);
         },
         true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        PoolDb db;
        {
            dbc::PooledConnection first = ConnectionPool::open(db.path);
            first->execute(QStringLiteral("INSERT INTO PROJS (PROJ) VALUES ('старый')"));
            EXPECT_EQ(projects(*first), QStringLiteral("старый"));
        }
        ASSERT_EQ(ConnectionPool::size(), 1);
        c.change(db.path);
        {
            // Any new connection to the path closes a kept one to a file replaced first: the
            // two would share the WAL's files beside it.
            const dbc::Connection direct(db.path);
            EXPECT_EQ(ConnectionPool::size(), c.replaced ? 0 : 1);
        }
        dbc::PooledConnection next = ConnectionPool::open(db.path);
        EXPECT_GT(pagesRead(*next, kCount), 0) << "opened afresh";
        const QString seen = projects(*next);
        EXPECT_TRUE(seen.endsWith(QStringLiteral("новый"))) << seen.toStdString();
        EXPECT_EQ(ConnectionPool::size(), 0) << "the old connection closed";
    }
}

// Another program's write between two uses, in a process of its own.
TEST(ConnectionPool, AWriteOfAnotherProcessIsSeen)
{
    if (QStandardPaths::findExecutable(QStringLiteral("sqlite3")).isEmpty())
        GTEST_SKIP() << "no sqlite3 shell to write as another program";
    PoolDb db;
    {
        dbc::PooledConnection first = ConnectionPool::open(db.path);
        EXPECT_EQ(projects(*first), QString());
    }
    QProcess shell;
    shell.start(QStringLiteral("sqlite3"),
                {db.path, QStringLiteral("INSERT INTO PROJS (PROJ) VALUES ('чужой');")});
    ASSERT_TRUE(shell.waitForFinished(10000));
    ASSERT_EQ(shell.exitCode(), 0) << shell.readAllStandardError().toStdString();
    dbc::PooledConnection next = ConnectionPool::open(db.path);
    EXPECT_EQ(projects(*next), QStringLiteral("чужой"));
}

// Only an opening of the same file with the same options takes a kept connection, and it
// takes nothing an owner before it changed of it.
TEST(ConnectionPool, OtherOptionsOrAnotherFileOpenTheirOwn)
{
    PoolDb db;
    PoolDb other(QStringLiteral("DATABASE.db"));
    struct Case {
        const char* name;
        QString path;
        dbc::ConnectionOptions options;
        bool takesKept;
    };
    const Case cases[] = {
        {"for reading only", db.path, {dbc::kDefaultBusyTimeoutMs, true}, false},
        {"another wait for locks", db.path, {1000, false}, false},
        {"another file", other.path, {}, false},
        {"the same file and options", db.path, {}, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ConnectionPool::release();
        sqlite3* const kept = ConnectionPool::open(db.path)->handle(); // let go at once
        ASSERT_EQ(ConnectionPool::size(), 1);
        dbc::PooledConnection taken = ConnectionPool::open(c.path, c.options);
        EXPECT_EQ(taken->handle() == kept, c.takesKept);
        EXPECT_EQ(ConnectionPool::size(), c.takesKept ? 0 : 1);
        EXPECT_EQ(taken->path(), c.path);
        EXPECT_EQ(taken->isReadOnly(), c.options.readOnly);
        taken->setBusyTimeout(1);
        taken.reset();
        dbc::PooledConnection again = ConnectionPool::open(c.path, c.options);
        EXPECT_EQ(again->busyTimeout(), c.options.busyTimeoutMs);
    }
}

// A failed statement leaves a connection fit for the next owner; one let go inside a
// transaction is closed, which rolls the transaction back and gives up its lock at once.
TEST(ConnectionPool, AFailureOrAnOpenTransactionIsNotHandedOn)
{
    PoolDb db;
    sqlite3* handle = nullptr;
    const QString insert = QStringLiteral("INSERT INTO PROJS (PROJ_ID, PROJ) VALUES (?1, ?2)");
    {
        dbc::PooledConnection c = ConnectionPool::open(db.path);
        handle = c->handle();
        c->execute(insert, {1, QStringLiteral("П-1")});
        EXPECT_THROW(c->execute(insert, {1, QStringLiteral("П-1 снова")}), rt::Error);
        EXPECT_THROW(c->query(QStringLiteral("SELECT * FROM NOWHERE")), rt::Error);
        {
            dbc::Transaction tx(*c);
            c->execute(insert, {2, QStringLiteral("П-2")});
            EXPECT_THROW(c->execute(insert, {2, QStringLiteral("П-2 снова")}), rt::Error);
        } // rolled back
    }
    {
        dbc::PooledConnection c = ConnectionPool::open(db.path);
        EXPECT_EQ(c->handle(), handle);
        EXPECT_FALSE(c->inTransaction());
        EXPECT_EQ(c->execute(insert, {2, QStringLiteral("П-2")}), 1);
        EXPECT_EQ(projects(*c), QStringLiteral("П-1,П-2"));

        c->execute(QStringLiteral("BEGIN IMMEDIATE"));
        c->execute(insert, {3, QStringLiteral("П-3")});
    }
    EXPECT_EQ(ConnectionPool::size(), 0) << "let go inside a transaction: closed";
    dbc::Connection other(db.path, {0, false});
    EXPECT_EQ(other.execute(insert, {4, QStringLiteral("П-4")}), 1) << "no lock left behind";
    EXPECT_EQ(projects(other), QStringLiteral("П-1,П-2,П-4"));
}

// A kept connection is at rest: what it wrote is in the file itself (the WAL emptied, as the
// last connection's closing leaves it), and another writer neither waits for it nor is kept
// from any transaction.
TEST(ConnectionPool, AKeptConnectionHoldsNoWriteOfItsOwn)
{
    PoolDb db;
    {
        dbc::PooledConnection c = ConnectionPool::open(db.path);
        c->execute(QStringLiteral("INSERT INTO PROJS (PROJ) VALUES ('наш')"));
    }
    ASSERT_EQ(ConnectionPool::size(), 1);
    EXPECT_EQ(QFileInfo(db.path + QStringLiteral("-wal")).size(), 0);
    // Read as the file stands on disk, without its WAL.
    const QByteArray uri = "file:" + QFile::encodeName(db.path) + "?immutable=1";
    sqlite3* disk = nullptr;
    ASSERT_EQ(
        sqlite3_open_v2(uri.constData(), &disk, SQLITE_OPEN_READONLY | SQLITE_OPEN_URI, nullptr),
        SQLITE_OK);
    sqlite3_stmt* s = nullptr;
    sqlite3_prepare_v2(disk, "SELECT group_concat(PROJ) FROM PROJS", -1, &s, nullptr);
    ASSERT_EQ(sqlite3_step(s), SQLITE_ROW);
    EXPECT_STREQ(reinterpret_cast<const char*>(sqlite3_column_text(s, 0)), "наш");
    sqlite3_finalize(s);
    sqlite3_close(disk);

    // No busy handler: any lock of the kept connection would fail this at once.
    sqlite3* other = nullptr;
    ASSERT_EQ(sqlite3_open_v2(QFile::encodeName(db.path).constData(), &other, SQLITE_OPEN_READWRITE,
                              nullptr),
              SQLITE_OK);
    for (const char* sql :
         {"BEGIN EXCLUSIVE", "INSERT INTO PROJS (PROJ) VALUES ('чужой')", "COMMIT",
          "BEGIN IMMEDIATE", "DELETE FROM PROJS WHERE PROJ = 'наш'", "COMMIT"})
        EXPECT_EQ(sqlite3_exec(other, sql, nullptr, nullptr, nullptr), SQLITE_OK) << sql;
    sqlite3_close(other);
    dbc::PooledConnection next = ConnectionPool::open(db.path);
    EXPECT_EQ(projects(*next), QStringLiteral("чужой"));
}

// Kept connections close when idle past the limit (the event loop's timer, or the next
// opening without one), when released, when the application quits, and none is kept without
// a limit; a closed one takes the WAL's files with it, as the last connection does.
TEST(ConnectionPool, IdleReleasedOrQuittingConnectionsClose)
{
    PoolDb db;
    const auto letOneGo = [&] {
        dbc::PooledConnection c = ConnectionPool::open(db.path);
        c->scalar(kCount);
    };
    {
        const IdleLimit shortly(50);
        letOneGo();
        EXPECT_EQ(ConnectionPool::size(), 1);
        EXPECT_TRUE(db.walFilesThere());
        EXPECT_TRUE(waitUntil([] { return ConnectionPool::size() == 0; }));
        EXPECT_FALSE(db.walFilesThere());

        // Past its time without an event pass, it is not taken by the next opening.
        letOneGo();
        QThread::msleep(120);
        dbc::PooledConnection c = ConnectionPool::open(db.path);
        EXPECT_GT(pagesRead(*c, kCount), 0);
        EXPECT_EQ(ConnectionPool::size(), 0);
    }
    {
        const IdleLimit none(0);
        letOneGo();
        EXPECT_EQ(ConnectionPool::size(), 0);
        EXPECT_FALSE(db.walFilesThere());
    }
    letOneGo();
    EXPECT_EQ(ConnectionPool::size(), 1);
    ConnectionPool::release();
    EXPECT_EQ(ConnectionPool::size(), 0);
    EXPECT_FALSE(db.walFilesThere());

    letOneGo();
    EXPECT_EQ(ConnectionPool::size(), 1);
    ASSERT_TRUE(QMetaObject::invokeMethod(QCoreApplication::instance(), "aboutToQuit"));
    EXPECT_EQ(ConnectionPool::size(), 0);
    EXPECT_FALSE(db.walFilesThere());
}

// The folded keys and the connection's own triggers pass to the next owner while the schema
// stays as it was; a schema the connection changed itself has its keys found anew, as a new
// connection would find them.
TEST(ConnectionPool, TheNextOwnerHasTheKeysOfTheSchemaAsItIs)
{
    PoolDb db;
    quint64 generation = 0;
    {
        dbc::PooledConnection c = ConnectionPool::open(db.path);
        EXPECT_TRUE(c->hasFoldedKey(QStringLiteral("MATES"), QStringLiteral("MATE")));
        generation = c->keysGeneration();
        c->execute(QStringLiteral("INSERT INTO MATES (MATE) VALUES ('Сталь')"));
    }
    {
        dbc::PooledConnection c = ConnectionPool::open(db.path);
        EXPECT_EQ(c->keysGeneration(), generation) << "the keys were not looked for again";
        c->execute(QStringLiteral("INSERT INTO MATES (MATE) VALUES ('Бронза')"));
        EXPECT_EQ(c->scalar(QStringLiteral("SELECT group_concat(MATE_KEY, ',') FROM "
                                           "(SELECT MATE_KEY FROM MATES ORDER BY MATE_ID)"))
                      .toString(),
                  QStringLiteral("сталь,бронза"));
        EXPECT_FALSE(c->hasFoldedKey(QStringLiteral("LITS"), QStringLiteral("LIT")));
        c->execute(QStringLiteral("ALTER TABLE LITS ADD COLUMN LIT_KEY TEXT"));
    }
    dbc::PooledConnection c = ConnectionPool::open(db.path);
    ASSERT_EQ(ConnectionPool::size(), 0);
    EXPECT_TRUE(c->hasFoldedKey(QStringLiteral("LITS"), QStringLiteral("LIT")));
    EXPECT_EQ(c->foldedKeys(), dbc::Connection(db.path).foldedKeys());
    c->execute(QStringLiteral("INSERT INTO LITS (LIT) VALUES ('О1')"));
    EXPECT_EQ(c->scalar(QStringLiteral("SELECT LIT_KEY FROM LITS")).toString(),
              QStringLiteral("о1"));
}

} // namespace
