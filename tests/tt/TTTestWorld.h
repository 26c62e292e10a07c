#pragma once

// The requirements window opened in a context of its own, with a settings store in a
// temporary folder, the program's end counted and messages answered by the test.

#include "core/Context.h"
#include "platform/system/SettingsStore.h"
#include "support/TestSupport.h"
#include "tt/frmTT.h"

#include <QPointer>
#include <QRect>
#include <QTemporaryDir>

struct TTWorld {
    QTemporaryDir dir;
    velto::ContextScope scope;
    testing_support::ScriptedResponder messages;
    int ends = 0;
    velto::Replacement<velto::ProgramEnd> end{velto::ctx().programEnd, [this](int) { ++ends; }};
    QPointer<frmTT> window;

    TTWorld()
    {
        velto::ctx().settingsStore = std::make_shared<sys::SettingsStore>(dir.filePath("config"));
        velto::ctx().UserName = QStringLiteral("ivanov");
    }
    ~TTWorld()
    {
        // Hidden first: the world's end asks nothing of what a test left composed.
        if (window && window->isLoaded()) {
            window->hide();
            window->Unload();
        }
    }
    QString stored(const QString& key) const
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
    // The available area of the screen the window opens on (pixels): a desktop that holds every
    // stored place unless a test gives a smaller one.
    QRect screen{0, 0, 1920, 1200};

    frmTT& open()
    {
        window = new frmTT;
        window->testScreen = [this] { return screen; };
        window->Load();
        window->show();
        return *window;
    }
    template <class T> T* control(const QString& name, int index = -1) const
    {
        return window->controls().as<T>(name, index);
    }
};
