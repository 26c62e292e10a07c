#pragma once

// The title-block editor on a copy of the demo project, for the window's tests.

#include "attributes/clsAttDoc.h"
#include "cad/CadWorld.h"
#include "core/Context.h"
#include "core/SettingsLoad.h"
#include "db/clsDesiDocDB.h"
#include "platform/dbconn/Connection.h"
#include "platform/system/SettingsStore.h"
#include "platform/widgets/TextBox.h"
#include "ui/title/frmTitle1.h"

#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QFileInfo>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <functional>
#include <memory>

// The editor on a copy of the demo project, the given documents open, the last one active.
struct TitleEditorWorld {
    CadWorld w;
    std::unique_ptr<frmTitle1> form;
    QString base; // the database file, once made

    TitleEditorWorld()
    {
        const QString from = QStringLiteral(VELTO_SOURCE_DIR "/data/demo");
        QDirIterator it(from, QDir::Files, QDirIterator::Subdirectories);
        while (it.hasNext()) {
            const QString file = it.next();
            const QString to = w.path(QStringLiteral("demo/") + QDir(from).relativeFilePath(file));
            QDir().mkpath(QFileInfo(to).path());
            QFile::copy(file, to);
        }
        velto::Context& c = velto::ctx();
        c.ProgramFolder = w.path(QStringLiteral("program"));
        QDir().mkpath(c.ProgramFolder);
        // The settings of this world alone: what a test stores is seen by no other test.
        c.settingsStore = std::make_shared<sys::SettingsStore>(w.path(QStringLiteral("config")));
        // The settings as the program starts with them: every title field goes to the title
        // block.
        velto::GetSettingReg(*c.settings, c.ExeName, c.ProgramFolder, c.StandardPrefixes,
                             c.SelectedStandardPrefixes);
    }

    QString demo(const char* name) const
    {
        return w.path(QStringLiteral("demo/Привод/") + QString::fromUtf8(name));
    }

    void start(const QStringList& open)
    {
        w.start(open, [this](cadm::Application& app) {
            app.fileLocations.projectsFolder = w.path(QStringLiteral("demo/"));
            app.fileLocations.activeProject = w.path(QString::fromUtf8("demo/Демо.ipj"));
        });
        velto::Context& c = velto::ctx();
        c.Velto = std::make_shared<clsVelto>(*c.settings, c.ProgramFolder, c.AttDoc,
                                             clsVelto::SessionAttach(c.cadSession));
    }

    // The demo database with its catalogue.
    void withDatabase()
    {
        base = w.path(QStringLiteral("BAZA.db"));
        dbc::createDatabase(base, {QStringLiteral(VELTO_SOURCE_DIR "/data/schema.sql"),
                                   QStringLiteral(VELTO_SOURCE_DIR "/data/seed.sql")});
        auto db = std::make_shared<clsDesiDocDB>(base);
        db->ThisAppPath(QString());
        velto::ctx().DesiDocDB = db;
    }

    frmTitle1& load()
    {
        form = std::make_unique<frmTitle1>();
        form->Load();
        return *form;
    }

    frmTitle1& show()
    {
        frmTitle1& f = form ? *form : load();
        f.show();
        f.Form_Activate();
        return f;
    }

    void activate(const QString& file)
    {
        auto app = velto::ctx().Velto->AipApp();
        app->Activate(app->ItemByName(file));
    }

    QString text(const char* box) const { return form->textBox(QString::fromLatin1(box))->Text(); }

    // The demo assembly drawing's file with its sheets changed by `change`; its path.
    QString changeDemoSheets(const std::function<void(QJsonArray&)>& change) const
    {
        const QString file = demo("АБВГ.301100.000 СБ Привод.idw");
        QFile in(file);
        if (!in.open(QIODevice::ReadOnly)) return file;
        QJsonObject doc = QJsonDocument::fromJson(in.readAll()).object();
        in.close();
        QJsonArray sheets = doc.value(QStringLiteral("sheets")).toArray();
        change(sheets);
        doc.insert(QStringLiteral("sheets"), sheets);
        QFile out(file);
        if (out.open(QIODevice::WriteOnly | QIODevice::Truncate))
            out.write(QJsonDocument(doc).toJson());
        return file;
    }
};
