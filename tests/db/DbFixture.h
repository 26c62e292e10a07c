/*
 * Gives the database tests a fresh catalogue file in a temporary folder and a clsDesiDocDB working
 * on it. A test prepares rows with exec(), gets the object from db() or startupDb(), and checks
 * the file with scalar(). Rows needed in the object's caches have to be added before it is first
 * asked for, since the caches are loaded when it is made.
 */
#pragma once

#include "core/Context.h"
#include "db/clsDesiDocDB.h"
#include "platform/dbconn/Connection.h"
#include "platform/dbconn/JetDialect.h"
#include "support/QtText.h"
#include "support/TestSupport.h"

#include <QDir>
#include <QTemporaryDir>
#include <memory>
#include <ostream>

// Passes its arguments unchanged to the clsDesiDocDB function of the same name; where an object is
// needed it comes first.
class DesiDocDBTestAccess {
public:
    static int32_t MaxCounterValue(clsDesiDocDB& db, const QString& t, const QString& f)
    {
        return db.MaxCounterValue(t, f);
    }
    static QString SqlQuote(const QString& s) { return clsDesiDocDB::SqlQuote(s); }
    static QString Eq(const clsDesiDocDB& db, const QString& t, const QString& c, int n)
    {
        return db.Eq(t, c, n);
    }
    static QString TextMask(const QString& s) { return clsDesiDocDB::TextMask(s); }
    static QString NaimFromNaTyDoc(const clsDesiDocDB& db, const QString& heading,
                                   const QString& name, const QString& document)
    {
        return db.NaimFromNaTyDoc(heading, name, document);
    }
    static int32_t InsertWithNextId(clsDesiDocDB& db, const QString& t, const QString& id,
                                    const QStringList& c, const dbc::Params& v)
    {
        return db.InsertWithNextId(t, id, c, v);
    }
    static int32_t UpdateElseInsert(clsDesiDocDB& db, const QString& t, const QStringList& sc,
                                    const dbc::Params& sv, const QStringList& wc,
                                    const dbc::Params& wv, const QStringList& ic,
                                    const dbc::Params& iv)
    {
        return db.UpdateElseInsert(t, sc, sv, wc, wv, ic, iv);
    }
};

// BAZA.db made from the schema in a program folder; rows are added with exec().
class DbFixture {
public:
    explicit DbFixture(bool withSeed = false)
    {
        // SQLite creates a missing file but not a missing folder.
        QDir().mkpath(program);
        QStringList files{QStringLiteral(VELTO_SOURCE_DIR "/data/schema.sql")};
        if (withSeed) files << QStringLiteral(VELTO_SOURCE_DIR "/data/seed.sql");
        dbc::createDatabase(dbPath, files);
    }
    void exec(const QString& sql, const dbc::Params& params = {})
    {
        // The connection lasts for this one call, so it leaves no lock behind for the object under
        // test.
        dbc::Connection c(dbPath);
        c.execute(sql, params);
    }
    QVariant scalar(const QString& sql, const dbc::Params& params = {})
    {
        dbc::Connection c(dbPath);
        return c.scalar(sql, params);
    }
    // The database object on the fixture's file, caches loaded. It is given no program folder:
    // it reaches the file without the search.
    clsDesiDocDB& db()
    {
        // db() and startupDb() share m_db: whichever is called first decides how the object is
        // made, and the other then returns that same one.
        if (!m_db) {
            m_db = std::make_unique<clsDesiDocDB>(dbPath);
            m_db->ThisAppPath(QString());
        }
        return *m_db;
    }
    // The database object as start-up makes it: the file found from the program folder.
    clsDesiDocDB& startupDb()
    {
        if (!m_db) {
            m_db = std::make_unique<clsDesiDocDB>();
            m_db->ThisAppPath(program);
        }
        return *m_db;
    }

    // The order of the members matters: program is built from dir and dbPath from program. m_db
    // comes last and so is destroyed first, while the folder, the responder and the context still
    // exist.
    velto::ContextScope context;
    testing_support::ScriptedResponder responder;
    QTemporaryDir dir;
    QString program = dir.filePath(QStringLiteral("prog"));
    QString dbPath = program + QStringLiteral("/BAZA.db");

private:
    std::unique_ptr<clsDesiDocDB> m_db;
};
