// The database object itself: finding the database file, the nested connection, the caches.
#include "db/clsDesiDocDB.h"

#include "core/clsFunc.h"
#include "platform/runtime/Error.h"

#include <QDir>
#include <QFileInfo>

clsDesiDocDB::clsDesiDocDB() = default;
clsDesiDocDB::clsDesiDocDB(QString databaseFile) : m_databaseFile(std::move(databaseFile)) {}
clsDesiDocDB::~clsDesiDocDB() = default;

QString clsDesiDocDB::FREQUENT_MATES() const
{
    return QStringLiteral("---Часто используемые материалы...");
}

QString clsDesiDocDB::INFREQUENT_MATES() const
{
    return QStringLiteral("---Редко используемые материалы...");
}

void clsDesiDocDB::ThisAppPath(const QString& newAppPath)
{
    SetAppPath(newAppPath);
    LoadCaches();
}

void clsDesiDocDB::SetAppPath(const QString& newAppPath)
{
    m_appPath = newAppPath;
}

void clsDesiDocDB::LoadCaches()
{
    // The caches are read over one connection. The reading gives up on a file another program
    // holds locked after one wait in all, whether the start-up runs it or a later opening of
    // the database object (the scope joins the start-up's own): it drops the connection after
    // the read that found the lock, each read after it opens the file anew, and such an
    // opening fails at once and goes without a word.
    const dbc::StartupScope oneWait;
    ConnBracket shared(*this);
    const auto read = [&](auto&& load) {
        load();
        if (m_conn && m_conn->givenUpByStartup()) {
            shared.end();
            m_conn.reset();
        }
    };
    m_masks = TextTable(2001, QStringList(6));
    read([&] { MaskArray(); });
    read([&] { RegistretedOboz(); });
    m_func = std::make_shared<clsFunc>();
    m_naims = TextTable(10001, QStringList(3));
    read([&] { ExtractFromNAIMS(); });
    read([&] {
        setDocumWords(
            ExtractFromField(QStringLiteral("DOCUMS"), QStringLiteral("DOCUM"), QString()));
    });
}

namespace {

// The entry of a folder whose name is "DATA" in any letter case, or the empty text.
QString probeDataFolder(const QString& folder)
{
    const QStringList entries =
        QDir(folder).entryList(QDir::Dirs | QDir::NoDotAndDotDot | QDir::Hidden);
    QString hit;
    for (const QString& e : entries) {
        if (e.compare(QLatin1String("DATA"), Qt::CaseInsensitive) == 0) {
            if (e == QLatin1String("DATA")) return e;
            if (hit.isEmpty()) hit = e;
        }
    }
    return hit;
}

bool isFile(const QString& path)
{
    return QFileInfo(path).isFile();
}

// A connection to the file, or none when it cannot be opened: a missing, empty or foreign file,
// or one of a later schema than this program's, means no database, which the callers handle as
// such; `busy` tells a file another program holds.
dbc::PooledConnection tryOpen(const QString& path, int busyTimeoutMs, QString& failure, bool& busy)
{
    failure.clear();
    busy = false;
    try {
        // SQLite files carry no password: the installation's password setting is not used here.
        // A bracket's connection, once ended, is kept for the next bracket on the file.
        dbc::ConnectionOptions options;
        options.busyTimeoutMs = busyTimeoutMs;
        dbc::PooledConnection c = dbc::ConnectionPool::open(path, options);
        try {
            // A later version of the program made the file: its tables and columns may mean
            // what this one does not know, and it is used by none of its reads and writes.
            const int version = c->schemaVersion();
            if (version > clsDesiDocDB::kSchemaVersion) {
                failure = QStringLiteral("Файл базы данных «%1» другой версии: %2 (программа "
                                         "работает с версией %3)")
                              .arg(QDir::cleanPath(QFileInfo(path).absoluteFilePath()))
                              .arg(version)
                              .arg(clsDesiDocDB::kSchemaVersion);
                return nullptr;
            }
            clsDesiDocDB::UpgradeSchema(*c);
        } catch (const dbc::BusyError&) {
            // Its look at the version waited for another program's lock in vain: that was the
            // wait of the batch this opening begins, whose operations meet the lock at once.
            c->setBusyTimeout(0);
        } catch (const rt::Error&) {
            // Rolled back whole: the file is read as it was, and the next opening tries again.
        }
        return c;
    } catch (const rt::Error& e) {
        failure = e.description();
        busy = dynamic_cast<const dbc::BusyError*>(&e) != nullptr;
        return nullptr;
    }
}

} // namespace

bool clsDesiDocDB::ADODB_ConnectedODBC(const QString& sAppPath, QString& naimDB,
                                       QString& sDataSourse)
{
    static const QString baza = QStringLiteral("BAZA.db");
    static const QString database = QStringLiteral("DATABASE.db");
    naimDB.clear();
    m_connFailure = QStringLiteral("не найден файл базы данных %1 или %2").arg(baza, database);
    const QString programFolder = sAppPath + u'/';
    m_ptDB = programFolder;

    // A "DATA" folder one to four levels up, nearest first; the program folder itself is not
    // probed, and the found path keeps its parent steps.
    bool dataFound = false;
    for (int level = 0; level < 4; ++level) {
        m_ptDB += QStringLiteral("../");
        m_dirDB = probeDataFolder(m_ptDB);
        if (!m_dirDB.isEmpty()) {
            m_ptDB += m_dirDB + u'/';
            dataFound = true;
            break;
        }
    }

    if (isFile(programFolder + baza) || isFile(programFolder + database)) {
        m_flDB = isFile(programFolder + baza) ? baza : database;
        m_ptDB = programFolder;
    } else if (dataFound) {
        // In the "DATA" folder the order is the reverse of the program folder's.
        if (isFile(m_ptDB + database))
            m_flDB = database;
        else if (isFile(m_ptDB + baza))
            m_flDB = baza;
        else
            return false;
    } else {
        return false;
    }

    sDataSourse = m_ptDB + m_flDB;
    if (!isFile(sDataSourse)) return false;
    m_conn = tryOpen(sDataSourse, m_busyTimeoutMs, m_connFailure, m_connBusy);
    if (!m_conn) return false;
    naimDB = m_flDB;
    return true;
}

bool clsDesiDocDB::ConnIsExist(bool& bConn, QString& sNaimDB, QString& sFullFileNameDB)
{
    bConn = false;
    if (m_conn) return true;
    if (m_databaseFile.isEmpty()) {
        bConn = ADODB_ConnectedODBC(m_appPath, sNaimDB, sFullFileNameDB);
        return bConn;
    }
    const QFileInfo file(m_databaseFile);
    m_ptDB = file.path() + u'/';
    m_flDB = file.fileName();
    m_conn = tryOpen(m_databaseFile, m_busyTimeoutMs, m_connFailure, m_connBusy);
    bConn = m_conn != nullptr;
    if (bConn) {
        sNaimDB = m_flDB;
        sFullFileNameDB = m_databaseFile;
    }
    return bConn;
}

bool clsDesiDocDB::ConnIsExist(bool& bConn)
{
    QString name, full;
    return ConnIsExist(bConn, name, full);
}

bool clsDesiDocDB::ConnEnd(bool& bConn)
{
    if (bConn) {
        // The next batch waits for another program's lock again, and says so again.
        if (m_conn) m_conn->setBusyTimeout(m_busyTimeoutMs);
        m_conn.reset();
        m_busySaid = false;
    }
    bConn = false;
    return false;
}

dbc::Connection& clsDesiDocDB::connection()
{
    if (!m_conn) throw rt::Error(QStringLiteral("Нет соединения с базой данных"));
    return *m_conn;
}
