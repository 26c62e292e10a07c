#include "DbFixture.h"

#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <cstdio>
#include <gtest/gtest.h>
#include <unistd.h>

namespace {

void touchDb(const QString& path)
{
    QDir().mkpath(QFileInfo(path).absolutePath());
    dbc::createDatabase(path, {QStringLiteral(VELTO_SOURCE_DIR "/data/schema.sql")});
}

struct SearchCase {
    const char* name;
    const char* program;            // program folder under the temporary root
    std::vector<const char*> files; // database files to create under the root
    bool found;
    const char* expectedFile; // path of the file used, under the root (resolved)
    const char* expectedPtDB; // ptDB relative to the program folder, or "" to skip
};

TEST(DesiDocDBConnection, FileSearch)
{
    const SearchCase cases[] = {
        {"program folder wins over DATA",
         "a/prog",
         {"a/prog/BAZA.db", "DATA/DATABASE.db"},
         true,
         "a/prog/BAZA.db",
         "/"},
        {"BAZA before DATABASE in the program folder",
         "prog",
         {"prog/BAZA.db", "prog/DATABASE.db"},
         true,
         "prog/BAZA.db",
         "/"},
        {"DATABASE only in the program folder",
         "prog",
         {"prog/DATABASE.db"},
         true,
         "prog/DATABASE.db",
         "/"},
        {"DATABASE before BAZA in DATA",
         "x/prog",
         {"x/DATA/BAZA.db", "x/DATA/DATABASE.db"},
         true,
         "x/DATA/DATABASE.db",
         "/../DATA/"},
        {"nearer DATA folder wins",
         "a/b/c/prog",
         {"a/b/DATA/BAZA.db", "a/DATA/BAZA.db"},
         true,
         "a/b/DATA/BAZA.db",
         "/../../DATA/"},
        {"DATA four levels up",
         "a/b/c/d/prog",
         {"a/DATA/BAZA.db"},
         true,
         "a/DATA/BAZA.db",
         "/../../../../DATA/"},
        {"DATA five levels up is too far", "a/b/c/d/e/prog", {"a/DATA/BAZA.db"}, false, "", ""},
        {"a folder named Data is found",
         "x/prog",
         {"x/Data/BAZA.db"},
         true,
         "x/Data/BAZA.db",
         "/../Data/"},
        {"file names are exact", "prog", {"prog/baza.db"}, false, "", ""},
        {"the nearest DATA folder is the one searched",
         "a/b/prog",
         {"a/b/DATA/other.db", "a/DATA/BAZA.db"},
         false,
         "",
         ""},
        // The letters DATA in the program's own path are no DATA folder.
        {"no DATA folder, DATA in the path", "a/b/c/DATAX/prog", {"a/DATABASE.db"}, false, "", ""},
    };
    for (const SearchCase& c : cases) {
        SCOPED_TRACE(c.name);
        velto::ContextScope scope;
        testing_support::ScriptedResponder responder;
        QTemporaryDir root;
        const QString program = root.filePath(QString::fromUtf8(c.program));
        QDir().mkpath(program);
        for (const char* f : c.files)
            touchDb(root.filePath(QString::fromUtf8(f)));
        clsDesiDocDB db;
        db.ThisAppPath(program);
        QString name, full;
        EXPECT_EQ(db.ADODB_ConnectedODBC(program, name, full), c.found);
        EXPECT_TRUE(responder.messages().empty());
        if (c.found) {
            EXPECT_EQ(
                QFileInfo(full).canonicalFilePath(),
                QFileInfo(root.filePath(QString::fromUtf8(c.expectedFile))).canonicalFilePath());
            EXPECT_EQ(name, QFileInfo(full).fileName());
            EXPECT_EQ(db.flDB(), name);
            EXPECT_EQ(db.ptDB(), program + QString::fromUtf8(c.expectedPtDB));
            EXPECT_TRUE(db.isConnected());
        } else {
            EXPECT_TRUE(name.isEmpty());
            EXPECT_FALSE(db.isConnected());
        }
    }
}

TEST(DesiDocDBConnection, NestedBracketsShareOneConnection)
{
    DbFixture f;
    clsDesiDocDB& db = f.startupDb();
    EXPECT_FALSE(db.isConnected()) << "the start-up loads close their own connections";
    bool outer = false;
    QString name, full;
    ASSERT_TRUE(db.ConnIsExist(outer, name, full));
    EXPECT_TRUE(outer);
    EXPECT_EQ(name, QStringLiteral("BAZA.db"));
    EXPECT_EQ(QFileInfo(full).canonicalFilePath(), QFileInfo(f.dbPath).canonicalFilePath());
    dbc::Connection* opened = &db.connection();

    bool inner = true;
    QString innerName = QStringLiteral("untouched"), innerFull = QStringLiteral("untouched");
    EXPECT_TRUE(db.ConnIsExist(inner, innerName, innerFull));
    EXPECT_FALSE(inner);
    EXPECT_EQ(innerName, QStringLiteral("untouched"));
    EXPECT_EQ(innerFull, QStringLiteral("untouched"));
    EXPECT_FALSE(db.ConnEnd(inner));
    EXPECT_TRUE(db.TableIsExist(QStringLiteral("DOCUS"))); // an operation inside the bracket
    EXPECT_EQ(&db.connection(), opened) << "no second connection inside the outer bracket";
    EXPECT_TRUE(db.isConnected());

    EXPECT_FALSE(db.ConnEnd(outer));
    EXPECT_FALSE(outer);
    EXPECT_FALSE(db.isConnected());
    bool notMine = false;
    db.ConnEnd(notMine);
    EXPECT_FALSE(db.isConnected());
}

// The brackets of one load, one after another: the second takes the connection the first let
// go, without opening the file and reading its schema again; a catalogue put in the file's
// place between two brackets is what the next one reads.
TEST(DesiDocDBConnection, BracketsInARowShareAKeptConnection)
{
    DbFixture f;
    clsDesiDocDB& db = f.startupDb();
    dbc::ConnectionPool::release();
    bool conn = false;
    ASSERT_TRUE(db.ConnIsExist(conn));
    const sqlite3* const first = db.connection().handle();
    db.ConnEnd(conn);
    EXPECT_FALSE(db.isConnected());
    ASSERT_TRUE(db.ConnIsExist(conn));
    EXPECT_EQ(db.connection().handle(), first);
    db.ConnEnd(conn);

    const QString other = f.dir.filePath(QStringLiteral("other.db"));
    touchDb(other);
    dbc::Connection(other).execute(QStringLiteral("INSERT INTO DOCUMS (DOCUM) VALUES ('ГОСТ')"));
    ASSERT_EQ(
        ::rename(QFile::encodeName(other).constData(), QFile::encodeName(f.dbPath).constData()), 0);
    EXPECT_EQ(db.ExtractFromField(QStringLiteral("DOCUMS"), QStringLiteral("DOCUM"), {}),
              QStringList{QStringLiteral("ГОСТ")});
    EXPECT_TRUE(f.responder.messages().empty()) << f.responder.texts().join('|').toStdString();
    dbc::ConnectionPool::release();
}

TEST(DesiDocDBConnection, MovedFileIsFoundByTheNextBracket)
{
    DbFixture f;
    clsDesiDocDB& db = f.startupDb();
    ASSERT_TRUE(db.TableIsExist(QStringLiteral("REGISTRY")));
    QDir().mkpath(f.dir.filePath(QStringLiteral("DATA")));
    ASSERT_TRUE(QFile::rename(f.dbPath, f.dir.filePath(QStringLiteral("DATA/DATABASE.db"))));
    EXPECT_TRUE(db.TableIsExist(QStringLiteral("registry")));
    EXPECT_EQ(db.ptDB(), f.program + QStringLiteral("/../DATA/"));
    EXPECT_EQ(db.flDB(), QStringLiteral("DATABASE.db"));
}

TEST(DesiDocDBConnection, MissingCorruptAndEmptyFiles)
{
    velto::ContextScope scope;
    testing_support::ScriptedResponder responder;
    QTemporaryDir root;
    const QString program = root.filePath(QStringLiteral("prog"));
    QDir().mkpath(program);

    clsDesiDocDB missing;
    missing.ThisAppPath(program);
    EXPECT_EQ(
        missing.RecordsCount(QStringLiteral("MATES"), QStringLiteral("MATE"), QStringLiteral("x")),
        -1);
    EXPECT_EQ(missing.ObozIsRegistered(QStringLiteral("ВЛТО.301122.001")), -1);
    EXPECT_TRUE(
        missing.ExtractFromField(QStringLiteral("DOCUMS"), QStringLiteral("DOCUM"), {}).isEmpty());
    EXPECT_TRUE(missing.AdminsFromDB(QStringLiteral("VELTO_ADMIN")).isEmpty());
    EXPECT_TRUE(responder.messages().empty()) << "no connection: no message";

    QFile corrupt(program + QStringLiteral("/BAZA.db"));
    ASSERT_TRUE(corrupt.open(QIODevice::WriteOnly));
    corrupt.write(QByteArray(4096, '\x5a'));
    corrupt.close();
    clsDesiDocDB bad;
    bad.ThisAppPath(program);
    bool bConn = false;
    EXPECT_FALSE(bad.ConnIsExist(bConn));
    EXPECT_FALSE(bad.TableIsExist(QStringLiteral("REGISTRY")));
    EXPECT_TRUE(responder.messages().empty());

    ASSERT_TRUE(corrupt.open(QIODevice::WriteOnly | QIODevice::Truncate));
    corrupt.close();
    // An empty file holds no database: refused like the corrupt one, and left as it was.
    clsDesiDocDB empty;
    empty.ThisAppPath(program);
    QString name = QStringLiteral("old"), full;
    EXPECT_FALSE(empty.ConnIsExist(bConn, name, full));
    EXPECT_FALSE(bConn);
    EXPECT_TRUE(name.isEmpty());
    EXPECT_EQ(full, program + QStringLiteral("/BAZA.db"));
    EXPECT_FALSE(empty.TableIsExist(QStringLiteral("REGISTRY")));
    EXPECT_EQ(
        empty.RecordsCount(QStringLiteral("MATES"), QStringLiteral("MATE"), QStringLiteral("x")),
        -1);
    EXPECT_TRUE(responder.messages().empty()) << responder.texts().join(u'|').toStdString();
    EXPECT_FALSE(empty.isConnected());
    EXPECT_EQ(QFileInfo(program + QStringLiteral("/BAZA.db")).size(), 0);

    // A failure inside an operation is still reported with the operation's prefix.
    QFile::remove(program + QStringLiteral("/BAZA.db"));
    QFile script(root.filePath(QStringLiteral("bare.sql")));
    ASSERT_TRUE(script.open(QIODevice::WriteOnly));
    script.write("CREATE TABLE T (X); DROP TABLE T;"); // a database without tables
    script.close();
    dbc::createDatabase(program + QStringLiteral("/BAZA.db"), {script.fileName()});
    clsDesiDocDB bare;
    bare.ThisAppPath(program); // loads report their failures, nothing crashes
    responder.clear();
    EXPECT_FALSE(bare.TableIsExist(QStringLiteral("REGISTRY")));
    EXPECT_EQ(
        bare.RecordsCount(QStringLiteral("MATES"), QStringLiteral("MATE"), QStringLiteral("x")),
        -1);
    ASSERT_EQ(responder.messages().size(), 1u);
    EXPECT_TRUE(responder.last().text.startsWith(QStringLiteral("RecordsCount: ")));
    EXPECT_TRUE(responder.last().text.endsWith(QStringLiteral("MATESMATEx")));
    EXPECT_EQ(responder.last().icon, wid::Icon::Exclamation);
    EXPECT_FALSE(bare.isConnected());
}

// The object on a given file connects to it wherever it lies: no program folder, no DATA
// folder; a missing file is no connection and no message.
TEST(DesiDocDBConnection, GivenFileIsOpenedWithoutTheSearch)
{
    velto::ContextScope scope;
    testing_support::ScriptedResponder responder;
    QTemporaryDir root;
    const QString path = root.filePath(QStringLiteral("elsewhere/Каталог.db"));
    touchDb(path);
    clsDesiDocDB db(path);
    db.ThisAppPath(QString());
    bool conn = false;
    QString name, full;
    ASSERT_TRUE(db.ConnIsExist(conn, name, full));
    EXPECT_TRUE(conn);
    EXPECT_EQ(name, QStringLiteral("Каталог.db"));
    EXPECT_EQ(full, path);
    EXPECT_EQ(db.ptDB() + db.flDB(), path);
    EXPECT_TRUE(db.TableIsExist(QStringLiteral("DOCUS")));
    db.ConnEnd(conn);
    EXPECT_FALSE(db.isConnected());

    clsDesiDocDB missing(root.filePath(QStringLiteral("none.db")));
    missing.ThisAppPath(QString());
    EXPECT_FALSE(missing.ConnIsExist(conn));
    EXPECT_EQ(
        missing.RecordsCount(QStringLiteral("MATES"), QStringLiteral("MATE"), QStringLiteral("x")),
        -1);
    EXPECT_TRUE(responder.messages().empty());
}

// A catalogue in WAL mode in a folder its user may only read: the shared-memory file of the WAL
// cannot be made, and the start-up said "Не удалось подключиться к базе данных" without a reason
// and ended. It opens for reading, and the catalogue is read from it.
TEST(DesiDocDBConnection, AWalCatalogueThatCannotBeWrittenIsRead)
{
    DbFixture f(true);
    f.exec(QStringLiteral("PRAGMA journal_mode=WAL"));
    const QString shm = f.dbPath + QStringLiteral("-shm");
    ASSERT_FALSE(QFileInfo::exists(shm)) << "the last connection took the WAL's files away";
    const QString folder = QFileInfo(f.dbPath).absolutePath();
    // Permissions do not bind the superuser: a link to nowhere in the shared-memory file's place
    // refuses it the same way.
    const bool superuser = ::geteuid() == 0;
    if (superuser)
        ASSERT_TRUE(QFile::link(QStringLiteral("/nonexistent/velto/BAZA.db-shm"), shm));
    else
        ASSERT_TRUE(QFile::setPermissions(folder, QFile::ReadOwner | QFile::ExeOwner));
    {
        clsDesiDocDB& db = f.startupDb();
        bool conn = false;
        QString name, full;
        ASSERT_TRUE(db.ConnIsExist(conn, name, full)) << db.ConnectionFailure().toStdString();
        EXPECT_FALSE(db.ExtractFromField(QStringLiteral("MATES"), QStringLiteral("MATE"),
                                         QStringLiteral("MATE"))
                         .isEmpty());
        EXPECT_TRUE(db.connection().isReadOnly());
        db.ConnEnd(conn);
    }
    if (superuser)
        QFile::remove(shm);
    else
        QFile::setPermissions(folder, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    EXPECT_TRUE(f.responder.messages().empty()) << f.responder.texts().join('|').toStdString();
}

} // namespace

// The database object opened outside the start-up's scope, on a file in rollback-journal mode
// that another process holds in an exclusive transaction: each of its cache reads waited the
// whole wait again and said so, past two minutes in all. Its opening gives up after one wait
// with one message, as the start-up does.
TEST(DesiDocDBConnection, AFileAnotherProcessHoldsCostsTheOpeningOneWaitAndOneMessage)
{
    DbFixture f(true);
    QProcess peer;
    peer.start(QStringLiteral("sqlite3"), {f.dbPath});
    if (!peer.waitForStarted(5000)) GTEST_SKIP() << "no sqlite3 shell to hold the lock";
    peer.write("PRAGMA journal_mode=DELETE;\nBEGIN EXCLUSIVE;\nSELECT 'held';\n");
    QByteArray said;
    while (!said.contains("held") && peer.waitForReadyRead(5000))
        said += peer.readAllStandardOutput();
    ASSERT_TRUE(said.contains("held")) << said.toStdString();
    QElapsedTimer clock;
    clock.start();
    f.db();
    const qint64 ms = clock.elapsed();
    peer.write("COMMIT;\n.quit\n");
    peer.waitForFinished(5000);
    EXPECT_LT(ms, dbc::kDefaultBusyTimeoutMs * 3 / 2) << "ms";
    EXPECT_EQ(f.responder.messages().size(), 1u) << f.responder.texts().join('|').toStdString();
}

// A batch of the program's (a window's command brackets its database work) under another
// program's lock waited the whole wait for each of its operations and said so each time, in
// English ("DocumToDB: database is locked"), past a minute in all for a command. It waits once
// and says once, in Russian, that the database is busy; the rest of the batch meets the lock at
// once and says nothing, and the next batch waits and says so again. Nothing is written.
TEST(DesiDocDBConnection, ABatchUnderAForeignLockWaitsOnceAndSaysSoOnce)
{
    const struct {
        const char* what;
        const char* journal;
        const char* lock;
    } cases[] = {
        {"rollback journal, held in an exclusive transaction", "DELETE", "BEGIN EXCLUSIVE"},
        {"WAL, another writer", "WAL", "BEGIN IMMEDIATE"},
    };
    constexpr int kWait = 300;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        DbFixture f;
        dbc::Connection peer(f.dbPath);
        peer.execute(QStringLiteral("PRAGMA journal_mode=%1").arg(QLatin1String(c.journal)));
        peer.execute(QLatin1String(c.lock));
        clsDesiDocDB db(f.dbPath);
        db.SetBusyTimeout(kWait);
        const QString busy = QStringLiteral("DocumToDB: База данных «%1» занята другой программой")
                                 .arg(QDir::cleanPath(f.dbPath));
        QElapsedTimer clock;
        clock.start();
        {
            clsDesiDocDB::ConnBracket batch(db);
            ASSERT_TRUE(batch);
            EXPECT_EQ(db.DocumToDB(QStringLiteral("ГОСТ 1"), QString()), -1);
            EXPECT_EQ(db.DocumToDB(QStringLiteral("ГОСТ 2"), QString()), -1);
            EXPECT_EQ(db.MaskToDB(QStringLiteral("Болт") + CRLF + QStringLiteral("М8"),
                                  QStringLiteral("SP")),
                      -1);
        }
        EXPECT_LT(clock.elapsed(), 2 * kWait) << "each operation waited";
        EXPECT_EQ(f.responder.texts(), QStringList{busy});
        // The next batch, a command of its own, waits and says so again.
        clock.restart();
        EXPECT_EQ(db.DocumToDB(QStringLiteral("ГОСТ 3"), QString()), -1);
        EXPECT_GE(clock.elapsed(), kWait - 50);
        EXPECT_EQ(f.responder.texts(), (QStringList{busy, busy}));
        peer.execute(QStringLiteral("ROLLBACK"));
        EXPECT_EQ(db.DocumToDB(QStringLiteral("ГОСТ 4"), QString()), 1);
        EXPECT_EQ(f.scalar(QStringLiteral("SELECT group_concat(DOCUM) FROM DOCUMS")).toString(),
                  QStringLiteral("ГОСТ 4"));
        EXPECT_EQ(f.responder.texts().size(), 2);
    }
}
