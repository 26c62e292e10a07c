#pragma once

// A program context for the specification window's tests: its own settings and program
// folders, the start-up settings the window reads, the program's end seen rather than taken.

#include "cad/CadWorld.h"
#include "core/Context.h"
#include "core/Executions.h"
#include "core/Forms.h"
#include "core/Settings.h"
#include "core/SpecArrays.h"
#include "platform/system/SettingsStore.h"
#include "platform/widgets/ListView.h"
#include "ui/specification/frmSpec.h"

#include <QAction>
#include <QCoreApplication>
#include <QDir>
#include <QPointer>

struct SpecWorld : CadWorld {
    QPointer<frmSpec> window;
    int ends = 0;
    velto::Replacement<velto::ProgramEnd> end{velto::ctx().programEnd, [this](int) { ++ends; }};

    SpecWorld()
    {
        velto::ctx().settingsStore =
            std::make_shared<sys::SettingsStore>(path(QStringLiteral("config")));
        velto::ctx().ProgramFolder = path(QStringLiteral("program"));
        QDir().mkpath(velto::ctx().ProgramFolder);
        velto::ctx().UserName = QStringLiteral("ivanov");
        velto::ctx().AIAttached = true;
        velto::Settings& s = *velto::ctx().settings;
        s.VariantSpec = QStringLiteral("0");
        s.ProjIndexName = QStringLiteral("Код");
        s.AttrToNaim = QStringLiteral("0");
        s.Autosorting = true;
        s.ObozRecognition = true;
        s.StatrtSpecWindow = QStringLiteral("1");
    }
    ~SpecWorld()
    {
        velto::DestroyAllForms();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }

    // On the offscreen platform's screen, or on a screen of the given size.
    frmSpec& open(QRect screen = QRect())
    {
        window = new frmSpec;
        if (!screen.isEmpty()) window->testScreen = [screen] { return screen; };
        window->Load();
        return *window;
    }
    QString setting(const QString& key) const
    {
        return velto::ctx()
            .settingsStore->read(velto::ctx().ExeName, QStringLiteral("Settings"), key)
            .value_or(QStringLiteral("<none>"));
    }
    void store(const QString& key, const QString& value)
    {
        velto::ctx().settingsStore->write(velto::ctx().ExeName, QStringLiteral("Settings"), key,
                                          value);
    }
    QAction* action(const char* name) const
    {
        return window->findChild<QAction*>(QLatin1String(name));
    }
};

// The wiring diagram of the first execution's base designation («… Э3») added to the window's
// documents, and the wiring choice filled again with it.
inline void AddWiringDiagram(frmSpec& spec)
{
    velto::DokuArray docs = spec.arrDoku();
    const int r = docs.append();
    docs.at(velto::Doku::TdocId, r) = QStringLiteral("5");
    docs.at(velto::Doku::Base, r) = velto::TheExecutions().at(velto::ExecBaseOboz, 0);
    docs.at(velto::Doku::DocCode, r) = QStringLiteral("Э3");
    docs.at(velto::Doku::NaimLine, r) = QStringLiteral("Схема электрическая принципиальная");
    docs.at(velto::Doku::NaimCrLf, r) = QStringLiteral("Схема электрическая принципиальная");
    spec.arrDoku(docs);
    spec.FillingDocsForWiring(true);
}

// The first row of the component list whose line begins with the text, or none.
inline wid::ListItem* ListRowStarting(frmSpec& spec, const QString& text)
{
    for (int i = 1; i <= spec.lvOccu->itemCount(); ++i)
        if (spec.lvOccu->item(i)->subItem(2).startsWith(text)) return spec.lvOccu->item(i);
    return nullptr;
}
