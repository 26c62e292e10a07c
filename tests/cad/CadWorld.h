#pragma once

// A small CAD world for wrapper tests: a temporary folder with documents, a session file
// naming the open ones, a fresh program context and a message recorder.

#include "cad/clsVelto.h"
#include "core/Context.h"
#include "platform/cadmodel/Application.h"
#include "platform/cadmodel/DocumentFile.h"
#include "support/TestSupport.h"

#include <QDir>
#include <QDirIterator>
#include <QFileInfo>
#include <QTemporaryDir>
#include <functional>
#include <gtest/gtest.h>

// A CAD wrapper on the context's settings, program folder and attribute record, attached as
// the program attaches it: through the session file that VELTO_CAD_SESSION names.
inline clsVelto makeVelto(velto::Context& c)
{
    return clsVelto(*c.settings, c.ProgramFolder, c.AttDoc, clsVelto::SessionAttach(c.cadSession));
}

struct CadWorld {
    QTemporaryDir dir;
    velto::ContextScope scope;
    testing_support::ScriptedResponder messages;
    QString session;

    CadWorld()
    {
        session = dir.filePath(QStringLiteral("session.json"));
        qputenv("VELTO_CAD_SESSION", session.toUtf8());
    }
    ~CadWorld()
    {
        velto::ctx().cadSession->shutdown();
        qunsetenv("VELTO_CAD_SESSION");
    }

    // The wrapper on this world's context and session.
    clsVelto velto() { return makeVelto(scope.context()); }

    QString path(const QString& rel) const { return dir.filePath(rel); }

    // The program attached to this world's session, as its entry attaches it for a window.
    static void attachProgram()
    {
        auto& c = velto::ctx();
        c.AIAttached = true;
        c.Velto = std::make_shared<clsVelto>(*c.settings, c.ProgramFolder, c.AttDoc,
                                             clsVelto::SessionAttach(c.cadSession));
        c.Velto->IsAIOpen(nullptr);
    }

    QString save(cadm::Document& doc, const QString& rel)
    {
        cadm::writeDocument(doc, path(rel));
        return path(rel);
    }

    // Writes the session: the files opened in order, the last one active.
    void start(const QStringList& open,
               const std::function<void(cadm::Application&)>& configure = {})
    {
        cadm::Application app;
        app.sessionFile = session;
        for (const QString& f : open)
            app.Open(f);
        if (configure) configure(app);
        app.saveSession();
    }

    static std::shared_ptr<cadm::Document>
    part(double volume, const QString& material = QStringLiteral("Сталь"), double density = 7.85)
    {
        auto d = cadm::Document::create(cadm::kPartDocumentObject);
        d->componentDefinition->volume = volume;
        d->componentDefinition->materials = {{material, density}};
        d->componentDefinition->materialName = material;
        return d;
    }

    static std::shared_ptr<cadm::Document> drawing(int sheets)
    {
        auto d = cadm::Document::create(cadm::kDrawingDocumentObject);
        for (int i = 0; i < sheets; ++i) {
            auto s = std::make_shared<cadm::Sheet>();
            s->name = QStringLiteral("Лист:%1").arg(i + 1);
            d->sheets.push_back(s);
        }
        return d;
    }

    // A drawing whose every sheet holds that many leader notes of the text.
    static std::shared_ptr<cadm::Document> drawingWithNotes(int sheets, int perSheet,
                                                            const QString& text)
    {
        auto d = drawing(sheets);
        for (const auto& s : d->sheets)
            for (int i = 0; i < perSheet; ++i) {
                auto note = std::make_shared<cadm::DrawingNote>();
                note->text = note->formattedText = text;
                s->drawingNotes.push_back(note);
            }
        return d;
    }

    static void addView(cadm::Document& drawing, int sheet, const QString& name,
                        const QString& file, const QString& parent = QString())
    {
        auto v = std::make_shared<cadm::DrawingView>();
        v->name = name;
        v->referencedFile = file;
        v->parentView = parent;
        v->viewType =
            parent.isEmpty() ? cadm::kStandardDrawingViewType : cadm::kProjectedDrawingViewType;
        drawing.sheets[size_t(sheet)]->drawingViews.push_back(v);
    }
};

// The demo's two executions of the drive assembly, as startDemo lays them out.
inline const QString kDemoBase = QStringLiteral("demo/Привод/АБВГ.301100.000 Привод.iam");
inline const QString kDemoExecution01 = QStringLiteral("demo/Привод/АБВГ.301100.000-01 Привод.iam");

// A copy of the demo project under "demo" in the world's folder, its session running.
inline void startDemo(CadWorld& w)
{
    const QString from = QStringLiteral(VELTO_SOURCE_DIR "/data/demo");
    QDirIterator it(from, QDir::Files, QDirIterator::Subdirectories);
    while (it.hasNext()) {
        const QString file = it.next();
        const QString to = w.path(QStringLiteral("demo/") + QDir(from).relativeFilePath(file));
        QDir().mkpath(QFileInfo(to).path());
        ASSERT_TRUE(QFile::copy(file, to)) << to.toStdString();
    }
    qputenv("VELTO_CAD_SESSION", w.path(QStringLiteral("demo/session.json")).toUtf8());
}
