// The database connection over SQLite: opening, statements prepared, bound and kept, the
// tables a statement writes, the key triggers kept for them, transactions and failures reported.

#include "platform/dbconn/Connection.h"

#include "platform/dbconn/ConnectionPool.h"
#include "platform/dbconn/JetDialect.h"
#include "platform/runtime/Error.h"
#include "platform/runtime/Numbers.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QMutex>
#include <atomic>
#include <iterator>
#include <sqlite3.h>
#include <sys/stat.h>
#include <unistd.h>

namespace dbc {

namespace {

// The failure of a statement: another program's lock as a BusyError, anything else with
// SQLite's own message.
[[noreturn]] void throwFailure(const QString& path, int rc, const QString& message)
{
    if ((rc & 0xff) == SQLITE_BUSY) throw BusyError(path, rc);
    throw rt::Error(message.isEmpty() ? QString::fromUtf8(sqlite3_errstr(rc)) : message, rc);
}

} // namespace

BusyError::BusyError(const QString& path, int number) : rt::Error(text(path), number) {}

QString BusyError::text(const QString& path)
{
    return QStringLiteral("База данных «%1» занята другой программой")
        .arg(QDir::cleanPath(QFileInfo(path).absoluteFilePath()));
}

// ---- Recordset ------------------------------------------------------------------------------

Recordset::Recordset(Connection* connection, sqlite3_stmt* statement, KeptStatement* kept)
    : m_connection(connection), m_statement(statement), m_kept(kept), m_eof(false)
{
    moveNext();
}

Recordset::Recordset(Recordset&& o) noexcept
    : m_connection(o.m_connection), m_statement(o.m_statement), m_kept(o.m_kept), m_eof(o.m_eof),
      m_names(std::move(o.m_names))
{
    o.m_statement = nullptr;
    o.m_eof = true;
}

Recordset& Recordset::operator=(Recordset&& o) noexcept
{
    if (this != &o) {
        close();
        m_connection = o.m_connection;
        m_statement = o.m_statement;
        m_kept = o.m_kept;
        m_eof = o.m_eof;
        m_names = std::move(o.m_names);
        o.m_statement = nullptr;
        o.m_eof = true;
    }
    return *this;
}

Recordset::~Recordset()
{
    close();
}

void Recordset::close()
{
    if (m_statement) {
        m_connection->release(m_statement, m_kept);
        m_statement = nullptr;
        m_kept = nullptr;
    }
    m_eof = true;
}

void Recordset::moveNext()
{
    if (!m_statement) {
        m_eof = true;
        return;
    }
    const int rc = sqlite3_step(m_statement);
    if (rc == SQLITE_ROW) return;
    m_eof = true;
    if (rc != SQLITE_DONE) {
        QString msg = QString::fromUtf8(sqlite3_errmsg(m_connection->handle()));
        m_connection->release(m_statement, m_kept, true);
        m_statement = nullptr;
        m_kept = nullptr;
        throwFailure(m_connection->path(), rc, msg);
    }
}

int Recordset::fieldCount() const
{
    return m_statement ? sqlite3_column_count(m_statement) : 0;
}

QString Recordset::fieldName(int index) const
{
    return m_statement ? QString::fromUtf8(sqlite3_column_name(m_statement, index)) : QString();
}

int Recordset::indexOf(const QString& name) const
{
    if (m_names.isEmpty()) {
        for (int i = 0; i < fieldCount(); ++i)
            m_names.insert(fieldName(i).toUpper(), i);
    }
    const auto it = m_names.constFind(name.toUpper());
    if (it == m_names.constEnd())
        throw rt::Error(QStringLiteral("Элемент не найден в коллекции: %1").arg(name));
    return it.value();
}

Value Recordset::field(int index) const
{
    if (m_eof || !m_statement)
        throw rt::Error(QStringLiteral("Текущая запись отсутствует или удалена"));
    switch (sqlite3_column_type(m_statement, index)) {
    case SQLITE_INTEGER:
        return Value(qlonglong(sqlite3_column_int64(m_statement, index)));
    case SQLITE_FLOAT:
        return Value(sqlite3_column_double(m_statement, index));
    case SQLITE_NULL:
        return Value();
    case SQLITE_BLOB: {
        const auto* data = static_cast<const char*>(sqlite3_column_blob(m_statement, index));
        return Value(QByteArray(data, sqlite3_column_bytes(m_statement, index)));
    }
    default: {
        const auto* t = reinterpret_cast<const char*>(sqlite3_column_text(m_statement, index));
        return Value(QString::fromUtf8(t, sqlite3_column_bytes(m_statement, index)));
    }
    }
}

Value Recordset::field(const QString& name) const
{
    return field(indexOf(name));
}

QString Recordset::text(const QString& name) const
{
    return valueText(field(name));
}

QString valueText(const Value& v)
{
    if (v.isNull() || !v.isValid()) return QString();
    switch (v.typeId()) {
    case QMetaType::Double:
        return rt::CStr(v.toDouble());
    case QMetaType::QByteArray:
        return QString::fromUtf8(v.toByteArray());
    default:
        return v.toString();
    }
}

// ---- Connection -----------------------------------------------------------------------------

Connection::Connection(const QString& path, const ConnectionOptions& options)
    : m_path(path), m_options(options), m_busyTimeoutMs(options.busyTimeoutMs)
{
    // A kept connection to a file replaced since goes before the new file is opened: both
    // would share the WAL's files beside it.
    ConnectionPool::dropStale();
    const QFileInfo info(path);
    if (!info.isFile()) throw rt::Error(QStringLiteral("Не удается найти файл \"%1\"").arg(path));
    // SQLite would take an empty file for a new database and write one into it: an empty file
    // holds no database and is refused like any other file that is not one.
    if (info.size() == 0)
        throw rt::Error(QStringLiteral("Не удается открыть файл \"%1\": %2")
                            .arg(path, QString::fromUtf8(sqlite3_errstr(SQLITE_NOTADB))),
                        SQLITE_NOTADB);
    m_readOnly = opensReadOnly(path, options.readOnly);
    openHandle(false);
    // The opening does not wait for a lock another program holds: the first statement of the
    // caller does, so that one operation waits once.
    m_opening = true;
    m_lockDeadline = QDeadlineTimer(0);
    try {
        bool held = false;
        bool immutable = false;
        try {
            // Reading the schema proves the file is a database; a file of random bytes fails here.
            try {
                scalar(QStringLiteral("SELECT count(*) FROM sqlite_master"));
            } catch (const rt::Error& e) {
                // A file in WAL mode is read through a shared-memory file beside it; where that
                // cannot be made (a folder the user may only read), nobody can be writing the
                // file either, and it is read as it stands on disk.
                if (!sharedMemoryRefused(e.number(), path)) throw;
                finalizeIdle();
                sqlite3_close(m_db);
                m_db = nullptr;
                m_readOnly = true;
                immutable = true;
                openHandle(true);
                scalar(QStringLiteral("SELECT count(*) FROM sqlite_master"));
            }
        } catch (const rt::Error& e) {
            if ((e.number() & 0xff) != SQLITE_BUSY) throw;
            held = true; // held in an exclusive transaction: checked at the next opening
            // A file a start-up has already waited for once is given up at once.
            if (const StartupScope* scope = StartupScope::current();
                scope && scope->foundLocked(path))
                throw BusyError(path, SQLITE_BUSY);
        }
        // The journal is WAL now, or kept as it was by a file opened for reading only.
        bool journalDone = true;
        if (!held && !m_readOnly &&
            scalar(QStringLiteral("PRAGMA journal_mode"))
                    .toString()
                    .compare(u"wal", Qt::CaseInsensitive) != 0) {
            // A peer that keeps the file busy for longer keeps its journal mode; that is not a
            // failure. A file that cannot be written keeps its journal mode as well.
            constexpr int kJournalSwitchWaitMs = 1000;
            m_lockDeadline = QDeadlineTimer(qMin(m_busyTimeoutMs, kJournalSwitchWaitMs));
            char* err = nullptr;
            const auto modeIsWal = [](void* done, int columns, char** values, char**) {
                *static_cast<bool*>(done) =
                    columns > 0 && values[0] && qstricmp(values[0], "wal") == 0;
                return 0;
            };
            journalDone = false;
            sqlite3_exec(m_db, "PRAGMA journal_mode=WAL", modeIsWal, &journalDone, &err);
            sqlite3_free(err);
        }
        m_complete = !held && !immutable && journalDone;
        // The keys are looked for when first needed: a start-up that only reads never needs
        // them, and finding them costs more than the rest of the opening.
        m_keysPending = true;
    } catch (...) {
        finalizeIdle();
        sqlite3_close(m_db);
        m_db = nullptr;
        throw;
    }
    m_opening = false;
}

void Connection::openHandle(bool immutable)
{
    QByteArray name = m_path.toUtf8();
    int flags = (m_readOnly ? SQLITE_OPEN_READONLY : SQLITE_OPEN_READWRITE) | SQLITE_OPEN_FULLMUTEX;
    if (immutable) {
        name = "file:" + QFileInfo(m_path).absoluteFilePath().toUtf8().toPercentEncoding("/") +
               "?immutable=1";
        flags |= SQLITE_OPEN_URI;
    }
    const int rc = sqlite3_open_v2(name.constData(), &m_db, flags, nullptr);
    if (rc != SQLITE_OK) {
        const QString msg =
            m_db ? QString::fromUtf8(sqlite3_errmsg(m_db)) : QString::fromUtf8(sqlite3_errstr(rc));
        sqlite3_close(m_db);
        m_db = nullptr;
        throw rt::Error(QStringLiteral("Не удается открыть файл \"%1\": %2").arg(m_path, msg), rc);
    }
    // SQLite itself falls back to reading a file it finds it cannot write.
    if (sqlite3_db_readonly(m_db, "main") == 1) m_readOnly = true;
    sqlite3_extended_result_codes(m_db, 1);
    sqlite3_busy_handler(m_db, &Connection::waitForLock, this);
    sqlite3_set_authorizer(m_db, &Connection::authorize, this);
    sqlite3_commit_hook(
        m_db,
        [](void* c) {
            static_cast<Connection*>(c)->m_triggersInTransaction.clear();
            return 0;
        },
        this);
    sqlite3_rollback_hook(
        m_db,
        [](void* p) {
            auto* c = static_cast<Connection*>(p);
            for (const QString& table : std::as_const(c->m_triggersInTransaction))
                c->m_triggerTables.remove(table);
            c->m_triggersInTransaction.clear();
        },
        this);
    registerJetDialect(m_db);
}

bool Connection::sharedMemoryRefused(int rc, const QString& path)
{
    const int primary = rc & 0xff;
    if (primary != SQLITE_CANTOPEN && primary != SQLITE_READONLY) return false;
    // The file header says WAL when both its read and write versions are 2.
    QFile f(path);
    if (!f.open(QIODevice::ReadOnly)) return false;
    const QByteArray head = f.read(20);
    return head.size() == 20 && head[18] == 2 && head[19] == 2;
}

namespace {

QString quoted(const QString& name)
{
    return u'"' + QString(name).replace(u'"', QStringLiteral("\"\"")) + u'"';
}

// Sets a flag of the connection for as long as it lives.
struct ScopedFlag {
    bool& flag;
    explicit ScopedFlag(bool& f) : flag(f) { flag = true; }
    ~ScopedFlag() { flag = false; }
};

} // namespace

// What the folded keys of a schema are, by the text of its tables: finding them costs more than
// an opening, and the schema of a file seldom changes.
struct KnownKeys {
    QSet<QString> keys;             // "TABLE.X"
    QHash<QString, QString> script; // by table (upper case): the statements of its two triggers
};

namespace {

QMutex g_knownKeysMutex;
QHash<QByteArray, KnownKeys> g_knownKeys;

} // namespace

void Connection::findFoldedKeys()
{
    // Its own statements start no operation and look for no keys.
    const ScopedFlag finding(m_findingKeys);
    m_keysPending = true; // until the look succeeds
    QByteArray schema;
    qint64 schemaVersion = -1;
    {
        Recordset rs = query(QStringLiteral(
            "SELECT group_concat(name || sql, char(10)), (SELECT schema_version FROM "
            "pragma_schema_version) FROM sqlite_master WHERE type = 'table'"));
        if (!rs.eof()) {
            schema = valueText(rs.field(0)).toUtf8();
            schemaVersion = rs.field(1).toLongLong();
        }
    }
    KnownKeys known;
    bool cached = false;
    {
        QMutexLocker lock(&g_knownKeysMutex);
        const auto it = g_knownKeys.constFind(schema);
        if (it != g_knownKeys.cend()) {
            known = *it;
            cached = true;
        }
    }
    if (!cached) {
        known = discoverKeys();
        QMutexLocker lock(&g_knownKeysMutex);
        if (g_knownKeys.size() > 64) g_knownKeys.clear();
        g_knownKeys.insert(schema, known);
    }
    if (known.script != m_keyScript) {
        // Other keys than the triggers made keep: they go, and are made anew on the next write.
        dropKeyTriggers();
        m_keyScript = known.script;
    }
    m_foldedKeys = known.keys;
    m_keysSchema = schemaVersion;
    static std::atomic<quint64> generations{0};
    m_keysGeneration = ++generations;
    m_keysPending = false;
}

void Connection::lookForKeysNoWait()
{
    // Asked for while a statement's text is made: the statement's own operation waits for a
    // lock, so this look does not, and a start-up does not count the file as locked for it.
    const ScopedFlag noWait(m_noWait);
    startOperation();
    try {
        findFoldedKeys();
    } catch (const rt::Error& e) {
        if ((e.number() & 0xff) != SQLITE_BUSY) throw;
    }
}

KnownKeys Connection::discoverKeys()
{
    // Every table's columns in one statement; the pairs X, X_KEY by their names.
    QHash<QString, QStringList> columns;
    QStringList tableOrder;
    {
        Recordset rs = query(QStringLiteral(
            "SELECT m.name, p.name FROM sqlite_master AS m, pragma_table_info(m.name) AS p "
            "WHERE m.type = 'table' AND substr(m.name, 1, 7) <> 'sqlite_' ORDER BY m.name, p.cid"));
        for (; !rs.eof(); rs.moveNext()) {
            const QString table = valueText(rs.field(0));
            if (!columns.contains(table)) tableOrder << table;
            columns[table] << valueText(rs.field(1));
        }
    }
    static const QString suffix = QStringLiteral("_KEY");
    KnownKeys known;
    for (const QString& table : std::as_const(tableOrder)) {
        const QStringList& names = columns[table];
        QStringList keyed;
        for (const QString& name : names)
            if (name.size() > suffix.size() && name.endsWith(suffix, Qt::CaseInsensitive) &&
                names.contains(name.chopped(suffix.size()), Qt::CaseInsensitive))
                keyed << name.chopped(suffix.size());
        if (keyed.isEmpty()) continue;
        QStringList sets, watched;
        for (const QString& x : std::as_const(keyed)) {
            known.keys.insert(table.toUpper() + u'.' + x.toUpper());
            sets << QStringLiteral("%1 = JETFOLD(NEW.%2)").arg(quoted(x + suffix), quoted(x));
            watched << quoted(x);
        }
        const QString update = QStringLiteral("UPDATE %1 SET %2 WHERE rowid = NEW.rowid;")
                                   .arg(quoted(table), sets.join(QStringLiteral(", ")));
        known.script.insert(
            table.toUpper(),
            QStringLiteral("CREATE TEMP TRIGGER %1 AFTER INSERT ON main.%2 BEGIN %3 END;\n"
                           "CREATE TEMP TRIGGER %4 AFTER UPDATE OF %5 ON main.%2 BEGIN %3 END;")
                .arg(quoted(QStringLiteral("jetfold_insert_") + table), quoted(table), update,
                     quoted(QStringLiteral("jetfold_update_") + table), watched.join(u',')));
    }
    return known;
}

void Connection::makeKeyTriggers(const QStringList& tables)
{
    for (const QString& table : tables) {
        const QString upper = table.toUpper();
        if (m_triggerTables.contains(upper)) continue;
        const auto script = m_keyScript.constFind(upper);
        if (script == m_keyScript.cend()) continue;
        char* err = nullptr;
        const int rc = sqlite3_exec(m_db, script->toUtf8().constData(), nullptr, nullptr, &err);
        if (rc != SQLITE_OK) {
            const QString msg = QString::fromUtf8(err ? err : sqlite3_errstr(rc));
            sqlite3_free(err);
            throwFailure(m_path, rc, msg);
        }
        m_triggerTables.insert(upper);
        // Triggers made inside a transaction go with its rollback.
        if (inTransaction()) m_triggersInTransaction.insert(upper);
    }
}

void Connection::dropKeyTriggers()
{
    QStringList drop;
    for (const QString& table : std::as_const(m_triggerTables))
        for (const char* kind : {"jetfold_insert_", "jetfold_update_"})
            drop << QStringLiteral("DROP TRIGGER IF EXISTS temp.%1;")
                        .arg(quoted(QLatin1String(kind) + table));
    m_triggerTables.clear();
    m_triggersInTransaction.clear();
    if (drop.isEmpty()) return;
    char* err = nullptr;
    sqlite3_exec(m_db, drop.join(u'\n').toUtf8().constData(), nullptr, nullptr, &err);
    sqlite3_free(err);
}

int Connection::authorize(void* connection, int action, const char* a, const char*, const char*,
                          const char*)
{
    // Collects, while a statement is prepared, the tables it inserts into or updates.
    auto* c = static_cast<Connection*>(connection);
    if (c->m_writtenTables && a && (action == SQLITE_INSERT || action == SQLITE_UPDATE)) {
        const QString table = QString::fromUtf8(a);
        if (!c->m_writtenTables->contains(table)) c->m_writtenTables->append(table);
    }
    return SQLITE_OK;
}

int Connection::schemaVersion()
{
    return int(scalar(QStringLiteral("PRAGMA user_version")).toLongLong());
}

bool Connection::upgradeSchema(int version, const std::function<void(Connection&)>& steps)
{
    if (schemaVersion() >= version) return true;
    if (m_readOnly) return false;
    if (inTransaction())
        throw rt::Error(QStringLiteral("Схему базы данных нельзя обновить внутри транзакции"));
    {
        // The upgrade waits for no other program: a file busy now is upgraded by a later
        // opening, and a start-up does not count the file as locked because of it.
        const ScopedFlag noWait(m_noWait);
        Transaction tx(*this);
        // Another program may have upgraded the file while this one waited for the lock.
        if (schemaVersion() < version) {
            steps(*this);
            execute(QStringLiteral("PRAGMA user_version = %1").arg(version));
        }
        tx.commit();
    }
    findFoldedKeys();
    return true;
}

bool Connection::opensReadOnly(const QString& path, bool asked)
{
    if (asked) return true;
    const QByteArray file = QFile::encodeName(QFileInfo(path).absoluteFilePath());
    const QByteArray folder = QFile::encodeName(QFileInfo(path).absolutePath());
    return ::access(file.constData(), W_OK) != 0 || ::access(folder.constData(), W_OK) != 0;
}

void Connection::startOperation()
{
    if (m_opening || m_findingKeys || sqlite3_get_autocommit(m_db) == 0) return;
    if (m_noWait) {
        m_lockDeadline = QDeadlineTimer(0);
        return;
    }
    int waitMs = qMax(m_busyTimeoutMs, 0);
    if (const StartupScope* scope = StartupScope::current())
        waitMs = scope->foundLocked(m_path) ? 0 : qMin(waitMs, qMax(scope->m_waitMs, 0));
    m_lockDeadline = QDeadlineTimer(waitMs);
}

void Connection::keysBefore(sqlite3_stmt* s, Prepared* kept, const QStringList& written)
{
    if (m_findingKeys || m_opening) return; // the look's own statements, the opening's
    // A statement that only reads needs no keys; one that writes looks for them first, within
    // the wait of its operation, and makes the triggers that keep the keys of what it writes.
    if (sqlite3_stmt_readonly(s) != 0) return;
    try {
        if (m_keysPending) findFoldedKeys();
        if (!m_readOnly && !m_keyScript.isEmpty()) makeKeyTriggers(kept ? kept->writes : written);
    } catch (...) {
        release(s, kept);
        throw;
    }
}

int Connection::waitForLock(void* connection, int attempt)
{
    // SQLite's own steps: short sleeps first, so that a brief lock costs little.
    static constexpr int kSleepMs[] = {1, 2, 5, 10, 15, 20, 25, 25, 25, 50, 50, 100};
    const auto* c = static_cast<const Connection*>(connection);
    const qint64 left = c->m_lockDeadline.remainingTime();
    if (left <= 0) {
        if (StartupScope* scope = StartupScope::current(); scope && !c->m_opening && !c->m_noWait)
            scope->m_locked.insert(StartupScope::key(c->m_path));
        return 0;
    }
    const int step = attempt < int(std::size(kSleepMs)) ? kSleepMs[attempt] : 100;
    sqlite3_sleep(int(qMin<qint64>(step, left)));
    return 1;
}

Connection::~Connection()
{
    for (auto& [text, kept] : m_prepared)
        sqlite3_finalize(kept.statement);
    m_prepared.clear();
    if (m_db) sqlite3_close_v2(m_db);
}

bool Connection::FileMark::of(const QString& path, FileMark& mark)
{
    struct stat st {};
    if (::stat(QFile::encodeName(path).constData(), &st) != 0 || !S_ISREG(st.st_mode)) return false;
    constexpr qint64 kNs = 1000000000;
    mark.device = quint64(st.st_dev);
    mark.inode = quint64(st.st_ino);
    mark.size = qint64(st.st_size);
    mark.modified = qint64(st.st_mtim.tv_sec) * kNs + st.st_mtim.tv_nsec;
    mark.changed = qint64(st.st_ctim.tv_sec) * kNs + st.st_ctim.tv_nsec;
    return true;
}

bool Connection::readyToKeep() noexcept
{
    if (!m_db || !m_complete || inTransaction()) return false;
    for (sqlite3_stmt* s = sqlite3_next_stmt(m_db, nullptr); s; s = sqlite3_next_stmt(m_db, s))
        if (sqlite3_stmt_busy(s)) return false;
    for (const auto& [text, kept] : m_prepared)
        if (kept.busy) return false;
    // Nothing here waits for another program: a file busy now is closed as it always was.
    const ScopedFlag opening(m_opening);
    m_lockDeadline = QDeadlineTimer(0);
    try {
        // What the connection wrote goes from the WAL into the file and the WAL is emptied, as
        // the closing of the file's last connection would do: the file itself holds every
        // change, and a file put in its place later finds no pages of this one beside it.
        struct stat wal {};
        const bool walHasPages =
            ::stat(QFile::encodeName(m_path + QStringLiteral("-wal")).constData(), &wal) == 0 &&
            wal.st_size > 0;
        if (walHasPages) {
            if (m_readOnly) return false;
            if (sqlite3_wal_checkpoint_v2(m_db, "main", SQLITE_CHECKPOINT_TRUNCATE, nullptr,
                                          nullptr) != SQLITE_OK)
                return false;
        }
        Recordset rs = query(QStringLiteral("SELECT data_version, schema_version FROM "
                                            "pragma_data_version, pragma_schema_version"));
        if (rs.eof()) return false;
        m_keptVersion = rs.field(0).toLongLong();
        // A schema the connection changed itself has its keys found anew, as an opening would.
        if (rs.field(1).toLongLong() != m_keysSchema) m_keysPending = true;
        rs.close();
        return FileMark::of(m_path, m_keptMark);
    } catch (...) {
        return false;
    }
}

bool Connection::resume(const QString& path, const ConnectionOptions& options) noexcept
{
    FileMark now;
    if (!FileMark::of(path, now) || now != m_keptMark) return false;
    try {
        if (opensReadOnly(path, options.readOnly) != m_readOnly) return false;
        // Another connection's change (of this program or another) counts even when the file
        // looks the same: it may lie in the WAL still.
        const ScopedFlag opening(m_opening);
        m_lockDeadline = QDeadlineTimer(0);
        if (scalar(QStringLiteral("PRAGMA data_version")).toLongLong() != m_keptVersion)
            return false;
    } catch (...) {
        return false;
    }
    m_path = path;
    m_options = options;
    m_busyTimeoutMs = options.busyTimeoutMs;
    return true;
}

void Connection::fail(int rc, const QString& sql) const
{
    Q_UNUSED(sql);
    throwFailure(m_path, rc, QString::fromUtf8(sqlite3_errmsg(m_db)));
}

sqlite3_stmt* Connection::prepare(const QString& sql, Prepared*& kept, QStringList& written)
{
    kept = nullptr;
    auto it = m_prepared.find(sql);
    if (it != m_prepared.end() && !it->second.busy) {
        kept = &it->second;
        kept->busy = true;
        return kept->statement;
    }
    sqlite3_stmt* s = nullptr;
    const QByteArray utf8 = sql.toUtf8();
    m_writtenTables = &written;
    const int rc = sqlite3_prepare_v3(m_db, utf8.constData(), int(utf8.size()),
                                      SQLITE_PREPARE_PERSISTENT, &s, nullptr);
    m_writtenTables = nullptr;
    if (rc != SQLITE_OK) fail(rc, sql);
    // Only blanks or a comment: SQLite gives no statement, and there is nothing to run.
    if (!s) throw rt::Error(QString::fromUtf8(sqlite3_errstr(SQLITE_MISUSE)), SQLITE_MISUSE);
    if (it == m_prepared.end()) {
        // A bounded number of texts: when full, the idle ones go and are prepared anew when
        // asked for again.
        if (m_prepared.size() >= kKeptStatements) finalizeIdle();
        it = m_prepared.emplace(sql, Prepared{s, std::move(written), true}).first;
        kept = &it->second;
    }
    // Otherwise the kept one is in use, and this one serves once.
    return s;
}

void Connection::release(sqlite3_stmt* s, Prepared* kept, bool failed)
{
    if (kept && !failed) {
        sqlite3_reset(s);
        kept->busy = false;
        return;
    }
    if (kept) {
        // A statement that failed (its table gone, the schema changed beyond a new preparing,
        // the file locked) is prepared anew the next time its text runs.
        for (auto it = m_prepared.begin(); it != m_prepared.end(); ++it)
            if (&it->second == kept) {
                m_prepared.erase(it);
                break;
            }
    }
    sqlite3_finalize(s);
}

void Connection::finalizeIdle()
{
    for (auto it = m_prepared.begin(); it != m_prepared.end();) {
        if (it->second.busy) {
            ++it;
            continue;
        }
        sqlite3_finalize(it->second.statement);
        it = m_prepared.erase(it);
    }
}

void Connection::bind(sqlite3_stmt* s, Prepared* kept, const Params& params)
{
    // Every parameter is bound on every use: nothing of a kept statement's last use stays.
    if (sqlite3_bind_parameter_count(s) != params.size()) {
        const int expected = sqlite3_bind_parameter_count(s);
        release(s, kept);
        throw rt::Error(QStringLiteral("Ожидалось параметров: %1, передано: %2")
                            .arg(expected)
                            .arg(params.size()));
    }
    for (int i = 0; i < params.size(); ++i) {
        const Value& v = params[i];
        int rc = SQLITE_OK;
        if (!v.isValid() || v.isNull()) {
            rc = sqlite3_bind_null(s, i + 1);
        } else {
            switch (v.typeId()) {
            case QMetaType::Bool:
            case QMetaType::Int:
            case QMetaType::UInt:
            case QMetaType::LongLong:
            case QMetaType::ULongLong:
            case QMetaType::Short:
            case QMetaType::Long:
                rc = sqlite3_bind_int64(s, i + 1, v.toLongLong());
                break;
            case QMetaType::Double:
            case QMetaType::Float:
                rc = sqlite3_bind_double(s, i + 1, v.toDouble());
                break;
            case QMetaType::QString: {
                const QByteArray t = static_cast<const QString*>(v.constData())->toUtf8();
                rc = sqlite3_bind_text(s, i + 1, t.constData(), int(t.size()), SQLITE_TRANSIENT);
                break;
            }
            default: {
                const QByteArray t = v.toString().toUtf8();
                rc = sqlite3_bind_text(s, i + 1, t.constData(), int(t.size()), SQLITE_TRANSIENT);
            }
            }
        }
        if (rc != SQLITE_OK) {
            const QString msg = QString::fromUtf8(sqlite3_errmsg(m_db));
            release(s, kept);
            throw rt::Error(msg.isEmpty() ? QString::fromUtf8(sqlite3_errstr(rc)) : msg, rc);
        }
    }
}

int Connection::execute(const QString& sql, const Params& params)
{
    startOperation();
    Prepared* kept = nullptr;
    QStringList written;
    sqlite3_stmt* s = prepare(sql, kept, written);
    keysBefore(s, kept, written);
    bind(s, kept, params);
    int rc;
    while ((rc = sqlite3_step(s)) == SQLITE_ROW) {
    }
    if (rc != SQLITE_DONE) {
        // Read the message before the reset clears it.
        QString msg = QString::fromUtf8(sqlite3_errmsg(m_db));
        release(s, kept, true);
        throwFailure(m_path, rc, msg);
    }
    const int changed = sqlite3_changes(m_db);
    release(s, kept);
    return changed;
}

Recordset Connection::query(const QString& sql, const Params& params)
{
    startOperation();
    Prepared* kept = nullptr;
    QStringList written;
    sqlite3_stmt* s = prepare(sql, kept, written);
    keysBefore(s, kept, written);
    bind(s, kept, params);
    return Recordset(this, s, kept);
}

Value Connection::scalar(const QString& sql, const Params& params)
{
    Recordset rs = query(sql, params);
    return rs.eof() ? Value() : rs.field(0);
}

QStringList Connection::tables()
{
    QStringList out;
    Recordset rs = query(QStringLiteral(
        "SELECT name FROM sqlite_master WHERE type IN ('table','view') ORDER BY name"));
    for (; !rs.eof(); rs.moveNext())
        out << rs.text(QStringLiteral("name"));
    return out;
}

bool Connection::inTransaction() const
{
    return sqlite3_get_autocommit(m_db) == 0;
}

QString Connection::identifier(const QString& name)
{
    // A plain name: a Latin letter or "_", then Latin letters, digits and "_".
    const auto letter = [](char16_t c) {
        return (c >= u'A' && c <= u'Z') || (c >= u'a' && c <= u'z') || c == u'_';
    };
    bool plain = !name.isEmpty() && letter(name.front().unicode());
    for (qsizetype i = 1; plain && i < name.size(); ++i) {
        const char16_t c = name.at(i).unicode();
        plain = letter(c) || (c >= u'0' && c <= u'9');
    }
    if (!plain)
        throw rt::Error(QStringLiteral("Недопустимое имя таблицы или поля: \"%1\"").arg(name));
    return u'"' + name + u'"';
}

void createDatabase(const QString& path, const QStringList& sqlFiles)
{
    if (QFileInfo::exists(path))
        throw rt::Error(QStringLiteral("Файл уже существует: \"%1\"").arg(path));
    // A kept connection to a file that stood at the path goes first (see the constructor).
    ConnectionPool::dropStale();
    sqlite3* db = nullptr;
    int rc = sqlite3_open_v2(path.toUtf8().constData(), &db,
                             SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, nullptr);
    if (rc != SQLITE_OK) {
        sqlite3_close(db);
        throw rt::Error(QStringLiteral("Не удается создать файл \"%1\"").arg(path), rc);
    }
    for (const QString& file : sqlFiles) {
        QFile f(file);
        if (!f.open(QIODevice::ReadOnly)) {
            sqlite3_close(db);
            throw rt::Error(QStringLiteral("Не удается прочитать \"%1\"").arg(file));
        }
        const QByteArray sql = f.readAll();
        char* err = nullptr;
        rc = sqlite3_exec(db, sql.constData(), nullptr, nullptr, &err);
        if (rc != SQLITE_OK) {
            const QString msg = QStringLiteral("%1: %2").arg(
                file, QString::fromUtf8(err ? err : sqlite3_errstr(rc)));
            sqlite3_free(err);
            sqlite3_close(db);
            throw rt::Error(msg, rc);
        }
    }
    sqlite3_close(db);
}

// ---- StartupScope ---------------------------------------------------------------------------

namespace {
thread_local StartupScope* t_startupScope = nullptr;
}

StartupScope::StartupScope(int waitMs) : m_waitMs(waitMs)
{
    if (t_startupScope)
        m_outer = t_startupScope;
    else
        t_startupScope = this;
}

StartupScope::~StartupScope()
{
    if (!m_outer) t_startupScope = nullptr;
}

StartupScope::Carried::Carried(StartupScope& scope)
{
    if (t_startupScope) return;
    t_startupScope = scope.m_outer ? scope.m_outer : &scope;
    m_set = true;
}

StartupScope::Carried::~Carried()
{
    if (m_set) t_startupScope = nullptr;
}

StartupScope* StartupScope::current()
{
    return t_startupScope;
}

QString StartupScope::key(const QString& path)
{
    const QFileInfo info(path);
    const QString canonical = info.canonicalFilePath();
    return canonical.isEmpty() ? info.absoluteFilePath() : canonical;
}

bool Connection::givenUpByStartup() const
{
    const StartupScope* scope = StartupScope::current();
    return scope && scope->foundLocked(m_path);
}

bool StartupScope::foundLocked(const QString& path) const
{
    const StartupScope* scope = m_outer ? m_outer : this;
    return scope && scope->m_locked.contains(key(path));
}

// ---- Transaction ----------------------------------------------------------------------------

Transaction::Transaction(Connection& c) : m_connection(c)
{
    if (!c.inTransaction()) {
        c.execute(QStringLiteral("BEGIN IMMEDIATE"));
        m_owner = true;
    }
}

Transaction::~Transaction()
{
    if (m_owner && !m_done && m_connection.inTransaction()) {
        char* err = nullptr;
        sqlite3_exec(m_connection.handle(), "ROLLBACK", nullptr, nullptr, &err);
        sqlite3_free(err);
    }
}

void Transaction::commit()
{
    if (m_owner && !m_done) m_connection.execute(QStringLiteral("COMMIT"));
    m_done = true;
}

} // namespace dbc
