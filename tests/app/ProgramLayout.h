#pragma once

// A program folder of its own for one test: the folders a run of the program touches (runtime
// folder with the instance lock, settings, per-user data), optionally the database beside the
// program folder and a writable copy of the demo CAD session.

#include "platform/dbconn/Connection.h"

#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QJsonDocument>
#include <QJsonObject>
#include <QProcessEnvironment>
#include <QTemporaryDir>
#include <gtest/gtest.h>

class ProgramLayout {
public:
    ProgramLayout()
    {
        for (const char* d : {"program", "run", "config", "data", "state", "home"})
            QDir().mkpath(path(QLatin1String(d)));
        QFile::setPermissions(path(QStringLiteral("run")),
                              QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    }

    QString path(const QString& relative) const { return m_root.filePath(relative); }
    QString programFolder() const { return path(QStringLiteral("program")); }
    QString messagesFile() const { return path(QStringLiteral("messages.txt")); }

    // DATA/BAZA.db one level above the program folder, from the schema and the demo catalogue.
    QString createDatabase()
    {
        QDir().mkpath(path(QStringLiteral("DATA")));
        const QString db = path(QStringLiteral("DATA/BAZA.db"));
        dbc::createDatabase(db, {QStringLiteral(VELTO_SOURCE_DIR "/data/schema.sql"),
                                 QStringLiteral(VELTO_SOURCE_DIR "/data/seed.sql")});
        return db;
    }

    // A copy of the demo project with its CAD session; returns the session file.
    QString copyDemoSession()
    {
        const QString source = QStringLiteral(VELTO_SOURCE_DIR "/data/demo");
        const QString target = path(QStringLiteral("cad"));
        QDirIterator it(source, QDir::Files | QDir::Hidden | QDir::NoDotAndDotDot,
                        QDirIterator::Subdirectories);
        while (it.hasNext()) {
            const QString file = it.next();
            const QString copy = target + file.mid(source.size());
            QDir().mkpath(QFileInfo(copy).absolutePath());
            QFile::copy(file, copy);
        }
        m_session = target + QStringLiteral("/session.json");
        return m_session;
    }
    QString session() const { return m_session; }

    // Changes top-level entries of the session file.
    void editSession(const QJsonObject& changes)
    {
        QFile f(m_session);
        ASSERT_TRUE(f.open(QIODevice::ReadOnly));
        QJsonObject root = QJsonDocument::fromJson(f.readAll()).object();
        f.close();
        for (auto it = changes.begin(); it != changes.end(); ++it)
            root.insert(it.key(), it.value());
        ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
        f.write(QJsonDocument(root).toJson());
    }

    QString allUsersAddIns() const { return path(QStringLiteral("cad/cad/system/Addins")); }
    QString currentUserAddIns() const { return path(QStringLiteral("cad/cad/user/Addins")); }

    // The environment a run of the program sees.
    QProcessEnvironment environment() const
    {
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert(QStringLiteral("HOME"), path(QStringLiteral("home")));
        env.insert(QStringLiteral("XDG_RUNTIME_DIR"), path(QStringLiteral("run")));
        env.insert(QStringLiteral("XDG_CONFIG_HOME"), path(QStringLiteral("config")));
        env.insert(QStringLiteral("XDG_DATA_HOME"), path(QStringLiteral("data")));
        env.insert(QStringLiteral("XDG_STATE_HOME"), path(QStringLiteral("state")));
        env.insert(QStringLiteral("VELTO_CAD_SESSION"),
                   m_session.isEmpty() ? path(QStringLiteral("no-session.json")) : m_session);
        env.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
        env.insert(QStringLiteral("VELTO_MSG_RESPONDER"), messagesFile());
        return env;
    }

private:
    QTemporaryDir m_root;
    QString m_session;
};

inline const QString kManifest = QStringLiteral("/VeltoAddIn.Inventor.addin");
