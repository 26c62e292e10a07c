#pragma once

#include "platform/runtime/Error.h"

#include <QDeadlineTimer>
#include <QHash>
#include <QSet>
#include <QString>
#include <QStringList>
#include <QVariant>
#include <QVector>
#include <functional>
#include <memory>
#include <unordered_map>

struct sqlite3;
struct sqlite3_stmt;

namespace dbc {

// A value as it goes into or comes out of a statement: an invalid QVariant is SQL NULL,
// integers and Booleans are integers, doubles are reals, everything else is text.
using Value = QVariant;
using Params = QVector<Value>;

class Connection;
struct KnownKeys;

// A statement a connection keeps for its text: prepared once, reset after each use and bound
// anew on the next. One in use is busy; the same text asked for meanwhile (a nested query) gets
// a statement of its own, finalized after use.
struct KeptStatement {
    sqlite3_stmt* statement = nullptr;
    QStringList writes; // the tables it inserts into or updates (for the folded keys)
    bool busy = false;
};

// Forward-only reader over the rows of one query, fields by name or position.
// Reads are live: the statement steps on moveNext. The recordset must not outlive its connection.
class Recordset {
public:
    Recordset() = default;
    Recordset(Recordset&& other) noexcept;
    Recordset& operator=(Recordset&& other) noexcept;
    Recordset(const Recordset&) = delete;
    Recordset& operator=(const Recordset&) = delete;
    ~Recordset();

    bool eof() const { return m_eof; }
    void moveNext(); // throws rt::Error on a database failure
    int fieldCount() const;
    QString fieldName(int index) const;
    Value field(int index) const;
    Value field(const QString& name) const; // throws when the query has no such column
    bool isNull(const QString& name) const { return field(name).isNull(); }
    // The field as text: NULL gives the empty text, numbers their decimal text.
    QString text(const QString& name) const;
    void close();

private:
    friend class Connection;
    Recordset(Connection* connection, sqlite3_stmt* statement, KeptStatement* kept);
    int indexOf(const QString& name) const;

    Connection* m_connection = nullptr;
    sqlite3_stmt* m_statement = nullptr;
    KeptStatement* m_kept = nullptr; // the connection's entry of it; null: used once
    bool m_eof = true;
    mutable QHash<QString, int> m_names;
};

// The text form of a field value: NULL is empty, integers as digits, reals as the runtime's
// CStr (decimal comma, up to 15 significant digits), text as stored.
QString valueText(const Value& value);

inline constexpr int kDefaultBusyTimeoutMs = 15000;

// The failure of an operation that met another program's lock on the file and waited for it
// in vain (SQLite's SQLITE_BUSY, kept as the number): the description says in Russian that
// the database is busy and names the file. Every such failure of this layer is one.
class BusyError : public rt::Error {
public:
    BusyError(const QString& path, int number);
    // "База данных «<file>» занята другой программой".
    static QString text(const QString& path);
};

struct ConnectionOptions {
    // The longest one operation waits for a lock another program holds on the file; then it
    // fails with a BusyError. One operation is one statement outside a
    // transaction, or a whole transaction from its BEGIN to its end.
    int busyTimeoutMs = kDefaultBusyTimeoutMs;
    // Opens the file for reading only, even when it could be written.
    bool readOnly = false;
};

// A stretch of work, such as the program's start-up, that gives up on a locked file after one
// wait in all instead of one per operation. While a scope is open on a thread, an operation of
// that thread waits for another program's lock at most the scope's wait (and never longer than
// its connection's own); once one has run out of time, the file counts as locked for the rest
// of the scope: every later operation on it fails at once, and so does every opening of it
// while the lock is still held, with a BusyError. A scope opened while
// another is open joins the outer one.
class StartupScope {
public:
    explicit StartupScope(int waitMs = kDefaultBusyTimeoutMs);
    ~StartupScope();
    StartupScope(const StartupScope&) = delete;
    StartupScope& operator=(const StartupScope&) = delete;

    // Whether an operation under the scope has run out of time on the file's lock.
    bool foundLocked(const QString& path) const;

    // Carries a scope onto another thread for as long as it stands: what that thread does for
    // the stretch counts in the scope. The scope is not guarded: the two threads never use the
    // database at the same time.
    class Carried {
    public:
        explicit Carried(StartupScope& scope);
        ~Carried();
        Carried(const Carried&) = delete;
        Carried& operator=(const Carried&) = delete;

    private:
        bool m_set = false; // this thread had no scope of its own
    };

private:
    friend class Connection;
    static StartupScope* current(); // the outermost scope open on this thread, or null
    static QString key(const QString& path);

    StartupScope* m_outer = nullptr; // opened inside another, which counts
    int m_waitMs;
    QSet<QString> m_locked; // the files found locked, by their canonical paths
};

// One open SQLite database file with the Jet dialect of the program's queries registered:
// the collation JETCI and the functions LIKE, LEN, ISNULL, ISDATE, ISNUMERIC (see JetDialect.h).
// WAL journal and a bounded wait for other programs' locks, so that several engineers can
// share the file. A file that cannot be written is opened for reading and keeps its journal.
class Connection {
public:
    // Opens an existing file (it is never created). Throws rt::Error when the file is missing,
    // empty, or not a database SQLite can read. A file another program holds locked is opened
    // without waiting; the first statement then waits for it like any other.
    explicit Connection(const QString& path, const ConnectionOptions& options = {});
    ~Connection();
    Connection(const Connection&) = delete;
    Connection& operator=(const Connection&) = delete;

    const QString& path() const { return m_path; }

    // The wait of one operation for another program's lock (ConnectionOptions::busyTimeoutMs).
    int busyTimeout() const { return m_busyTimeoutMs; }
    void setBusyTimeout(int ms) { m_busyTimeoutMs = ms; }
    // Opened for reading only: every write fails with "attempt to write a readonly database".
    bool isReadOnly() const { return m_readOnly; }
    // Whether a file is opened for reading only: when asked to, or when this user cannot write
    // the file or its folder (the journal files of a write are made beside it).
    static bool opensReadOnly(const QString& path, bool asked);

    // Runs a statement that returns no rows; the result is the number of rows it changed.
    int execute(const QString& sql, const Params& params = {});
    // Runs a query; values only ever as bound parameters (?1, ?2, ... or ?).
    Recordset query(const QString& sql, const Params& params = {});
    // The first column of the first row, or NULL when there is no row.
    Value scalar(const QString& sql, const Params& params = {});
    // Names of every table of the database (the schema's table list).
    QStringList tables();

    bool inTransaction() const;
    sqlite3* handle() const { return m_db; }
    // Whether the start-up scope open on this thread has given up on the connection's file as
    // locked.
    bool givenUpByStartup() const;

    // Folded keys: a text column X beside a column X_KEY of the same table. X_KEY holds
    // JETFOLD(X), so that an ordinary index over it serves the case-insensitive equality
    // "X_KEY = JETFOLD(?1)" as a search. The file declares nothing else: a connection finds
    // these pairs when they are first asked for or before its first write, and a writable one
    // keeps every key on every insert and every update of its column, by triggers that live
    // only in the connection (the file never depends on a function the sqlite3 shell lacks);
    // they are made before the first statement that writes the table. A row another program
    // inserted has no key (NULL).
    // The pairs found, as "TABLE.X"; none while the file is held locked by another program
    // (a comparison made then goes by the text, which finds the same rows).
    const QSet<QString>& foldedKeys()
    {
        lookForKeys();
        return m_foldedKeys;
    }
    bool hasFoldedKey(const QString& table, const QString& column)
    {
        lookForKeys();
        return m_foldedKeys.contains(table + u'.' + column);
    }
    // Changes, to a value no other connection had, each time the pairs are looked for anew:
    // texts made from them may be kept while it stays the same.
    quint64 keysGeneration()
    {
        lookForKeys();
        return m_keysGeneration;
    }

    // The schema version the file keeps (PRAGMA user_version; 0 for a file that never had one).
    int schemaVersion();
    // Brings a file below version up to it: steps run in one immediate transaction that also
    // sets the version, so the file is either upgraded whole or left as it was (a failure rolls
    // everything back and throws). A file at the version or above, or another program's
    // upgrade found once the lock is held, runs no step. The folded keys are found again after
    // the steps. The reading of the version waits as any operation does; the upgrade itself
    // waits for no other program's lock: a file busy now fails with a BusyError and is left
    // for a later opening. A file opened for reading only is left alone;
    // the result says whether the file is at the version now. Not inside an open transaction.
    bool upgradeSchema(int version, const std::function<void(Connection&)>& steps);

    // Quotes a table or column name after checking that it is a plain identifier.
    // Callers pass only names from their fixed vocabulary; this is the second fence.
    static QString identifier(const QString& name);

private:
    friend class Recordset;
    friend class ConnectionPool;
    using Prepared = KeptStatement;
    static constexpr std::size_t kKeptStatements = 256;
    struct TextHash {
        size_t operator()(const QString& text) const noexcept { return qHash(text); }
    };
    // The statement of a text, busy now; `kept` is its entry, or null for one used once, whose
    // tables written are put into `written`.
    sqlite3_stmt* prepare(const QString& sql, Prepared*& kept, QStringList& written);
    void bind(sqlite3_stmt* statement, Prepared* kept, const Params& params);
    // Ends a use: a kept statement is reset for the next (dropped after a failure, so that the
    // next use prepares it anew), any other finalized.
    void release(sqlite3_stmt* statement, Prepared* kept, bool failed = false);
    // Finalizes the idle statements (the connection closes or opens its file again).
    void finalizeIdle();
    [[noreturn]] void fail(int rc, const QString& sql = {}) const;
    // Opens the file into m_db with the connection's hooks and dialect; `immutable` reads it as
    // it stands on disk, without locks or a shared-memory file (for reading only).
    void openHandle(bool immutable);
    // Whether a failure to read a file is that of a WAL file's shared-memory file that cannot be
    // made.
    static bool sharedMemoryRefused(int rc, const QString& path);
    // A statement outside a transaction starts a new operation and with it a new wait limit.
    void startOperation();
    static int waitForLock(void* connection, int attempt);
    // Finds the folded keys of the file (known ones by the text of its schema).
    void findFoldedKeys();
    KnownKeys discoverKeys();
    // Finds the keys still to be found when they are asked for, without waiting for another
    // program's lock (the statement that follows waits): a file held locked has none yet.
    void lookForKeys()
    {
        if (m_keysPending && !m_findingKeys && !m_opening) lookForKeysNoWait();
    }
    void lookForKeysNoWait();
    // Makes the connection's triggers that keep the keys of these tables, where still missing.
    void makeKeyTriggers(const QStringList& tables);
    void dropKeyTriggers();
    static int authorize(void* connection, int action, const char* a, const char* b,
                         const char* database, const char* trigger);
    // Before a statement that writes: finds the keys still to be found, makes the triggers of
    // the tables it writes.
    void keysBefore(sqlite3_stmt* statement, Prepared* kept, const QStringList& written);

    // What a file was when its connection went into the pool: the same file (device and inode),
    // untouched since (size, modification and change times, in nanoseconds).
    struct FileMark {
        quint64 device = 0;
        quint64 inode = 0;
        qint64 size = -1;
        qint64 modified = 0;
        qint64 changed = 0;
        bool operator==(const FileMark&) const = default;
        // False when the path is no regular file.
        static bool of(const QString& path, FileMark& mark);
    };
    // Before the connection goes into the pool: whether it may (no transaction, no statement
    // running, the opening done in full); what it wrote is moved from the WAL into the file, and
    // the state of the file is noted. Throws nothing: false closes the connection.
    bool readyToKeep() noexcept;
    // Before a kept connection serves again: whether the file is still the one it was, changed
    // by nobody since, and opened as these options open it now. Throws nothing.
    bool resume(const QString& path, const ConnectionOptions& options) noexcept;

    QString m_path;
    sqlite3* m_db = nullptr;
    ConnectionOptions m_options; // as asked for
    int m_busyTimeoutMs = kDefaultBusyTimeoutMs;
    bool m_readOnly = false;
    bool m_opening = false;
    // The opening did all an opening does: the file read, its journal made WAL or, for reading
    // only, left as it was; not read as it stands on disk (immutable). Only such a connection
    // is kept: the next opening of any other does the rest.
    bool m_complete = false;
    FileMark m_keptMark;           // the file as it was when the connection went into the pool
    qint64 m_keptVersion = -1;     // PRAGMA data_version then
    qint64 m_keysSchema = -1;      // PRAGMA schema_version when the keys were found
    QDeadlineTimer m_lockDeadline; // the end of the current operation's wait
    // The statements by their text; nodes stay where they are while others come and go, so a
    // recordset holds its entry.
    std::unordered_map<QString, Prepared, TextHash> m_prepared;
    QSet<QString> m_foldedKeys;             // "TABLE.X" of every column X with its X_KEY
    quint64 m_keysGeneration = 0;           // see keysGeneration()
    QHash<QString, QString> m_keyScript;    // by table: the statements that make its triggers
    QSet<QString> m_triggerTables;          // the tables whose triggers this connection made
    QSet<QString> m_triggersInTransaction;  // ... of them, inside the open transaction
    QStringList* m_writtenTables = nullptr; // collects them while a statement is prepared
    bool m_keysPending = true;              // the keys are still to be found
    bool m_findingKeys = false;
    bool m_noWait = false; // the schema upgrade: no wait for another program's lock
};

// Creates a new database file (failing when one exists) and runs the SQL scripts on it in order,
// e.g. data/schema.sql and data/seed.sql. Throws rt::Error with the script's name on failure.
void createDatabase(const QString& path, const QStringList& sqlFiles);

// BEGIN IMMEDIATE ... COMMIT around a read-modify-write, so that two writers never compute
// the same next id or both insert after a failed update. Nested inside an open transaction it
// joins the outer one. Rolls back when destroyed without commit().
class Transaction {
public:
    explicit Transaction(Connection& connection);
    ~Transaction();
    Transaction(const Transaction&) = delete;
    Transaction& operator=(const Transaction&) = delete;
    void commit();

private:
    Connection& m_connection;
    bool m_owner = false;
    bool m_done = false;
};

} // namespace dbc
