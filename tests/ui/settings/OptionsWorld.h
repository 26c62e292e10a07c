/*
 * Gives tests a throwaway context around one settings dialog, so they can drive its controls and
 * read back what reached the settings store. The world first points the shared context at a
 * temporary folder and loads settings; a test may then store values, reload, seed a database, and
 * must call open before using anything that goes through the dialog pointer. Dialogs that other
 * code opens are handled by a timer-driven watch instead. The context is global, so two worlds
 * alive at once would overwrite each other's state.
 */
#pragma once

// The settings dialog's test world: a program context with its own settings store, the
// loader's defaults, a seed database on demand, and the dialog opened over it.

#include "ui/specification/SpecWorld.h"

#include "cad/frmFrame.h"

#include "core/Context.h"
#include "core/Settings.h"
#include "core/SettingsLoad.h"
#include "core/Startup.h"
#include "db/clsDesiDocDB.h"
#include "platform/dbconn/Connection.h"
#include "platform/system/Fonts.h"
#include "platform/system/SettingsStore.h"
#include "platform/widgets/FileDialogs.h"
#include "platform/widgets/ImageList.h"
#include "platform/widgets/ListView.h"
#include "platform/widgets/PictureBox.h"
#include "platform/widgets/TabStrip.h"
#include "platform/widgets/TextBox.h"
#include "support/QtText.h"
#include "ui/settings/OptionsRules.h"
#include "ui/settings/frmOptions.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QFocusEvent>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTimer>
#include <gtest/gtest.h>
#include <ostream>

namespace {

namespace op = velto::options;
using op::Opt;
using velto::ctx;

// Chooses the page of the dialog the button lies on, then clicks it.
inline void ClickOnItsPage(frmOptions& d, QAbstractButton* button)
{
    // Climbs from the button to the page that holds it. For "fraOptions(3)", 13 characters long,
    // the name from position 11 for 1 character is "3", and tab 4 is selected, since tabs count
    // from 1. A button outside these pages is clicked with the tab unchanged.
    for (QWidget* page = button; page; page = page->parentWidget()) {
        const QString name = page->objectName();
        if (name.startsWith(QLatin1String("fraOptions("))) {
            d.tsOptions->selectTab(name.mid(11, name.size() - 12).toInt() + 1);
            break;
        }
    }
    // Qt ignores click() on a disabled button, so nothing happens then and no error is reported.
    button->click();
}

// A program context with its own settings store and the loader's defaults.
struct OptionsWorld {
    // Declared first, so it is destroyed after the other members; its folder holds the settings
    // store, the program folder and the seed database.
    QTemporaryDir dir;
    testing_support::ScriptedResponder messages;
    // Becomes null when the dialog is deleted; the accessors below dereference it unchecked.
    QPointer<frmOptions> dialog;
    // The dialog is the only window here: its closing would end the program.
    int ends = 0;
    velto::Replacement<velto::ProgramEnd> end{ctx().programEnd, [this](int) { ++ends; }};

    OptionsWorld()
    {
        ctx().settingsStore = std::make_shared<sys::SettingsStore>(dir.filePath("config"));
        ctx().ProgramFolder = dir.filePath("program");
        QDir().mkpath(ctx().ProgramFolder);
        ctx().UserName = QStringLiteral("sidorov");
        ctx().AdminList = QStringList{QString()};
        ctx().IsAdmin = true;
        loadSettings();
    }
    ~OptionsWorld()
    {
        // Runs while the members are still alive. No event loop is turning here, so deletions put
        // off with deleteLater are carried out by hand.
        velto::DestroyAllForms();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }
    void loadSettings()
    {
        velto::Context& c = ctx();
        velto::GetSettingReg(*c.settings, c.ExeName, c.ProgramFolder, c.StandardPrefixes,
                             c.SelectedStandardPrefixes);
    }
    // Writes to the store alone; call loadSettings afterwards to load the settings into the
    // context again. The value is filed under app, whereas stored looks under the context's
    // ExeName, so the two must agree for it to be read back.
    void store(const char* key, const QString& value, const char* app = "Velto")
    {
        ctx().settingsStore->write(QString::fromLatin1(app), QStringLiteral("Settings"),
                                   QString::fromLatin1(key), value);
    }
    QString stored(const char* key) const
    {
        return ctx()
            .settingsStore
            ->read(ctx().ExeName, QStringLiteral("Settings"), QString::fromLatin1(key))
            .value_or(QStringLiteral("<none>"));
    }
    QByteArray storeFile() const
    {
        QFile f(ctx().settingsStore->file(ctx().ExeName));
        return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray("<none>");
    }
    // The seed database made in the world's folder and given to the context; its file.
    QString seedDatabase()
    {
        const QString file = dir.filePath("BAZA.db");
        // VELTO_SOURCE_DIR must be a string literal, because it is joined to the path at compile
        // time. The schema is listed ahead of the seed.
        dbc::createDatabase(file, {QStringLiteral(VELTO_SOURCE_DIR "/data/schema.sql"),
                                   QStringLiteral(VELTO_SOURCE_DIR "/data/seed.sql")});
        auto base = std::make_shared<clsDesiDocDB>(file);
        base->ThisAppPath(QString());
        ctx().DesiDocDB = base;
        return file;
    }
    // Loads the dialog without showing it. A second call redirects the pointer to a new dialog and
    // does not delete the earlier one.
    frmOptions& open()
    {
        dialog = new frmOptions;
        dialog->Load();
        return *dialog;
    }
    frmOptions& d() const { return *dialog; }
    template <class T = QWidget> T* w(const char* name, int index = -1) const
    {
        return dialog->control<T>(QString::fromLatin1(name), index);
    }
    QCheckBox* box(Opt setting) const { return dialog->box(setting); }
    QCheckBox* massUnitsBox() const { return w<QCheckBox>("chkBox", op::kMassUnitsBox); }
    QComboBox* combo(const char* name) const { return w<QComboBox>(name); }
    QString text(const char* name, int index = -1) const
    {
        return w<QLineEdit>(name, index)->text();
    }
    bool selected(const char* name, int index) const
    {
        return w<QRadioButton>(name, index)->isChecked();
    }
    // Enabled on its page, whichever page is chosen.
    static bool on(QWidget* control)
    {
        // isEnabledTo disregards the state of the page itself and of everything above it, so only
        // the control and the parents between it and the page count. Without a page the plain
        // enabled state is used.
        QWidget* page = control;
        while (page && !page->objectName().startsWith(QLatin1String("fraOptions(")))
            page = page->parentWidget();
        return page ? control->isEnabledTo(page) : control->isEnabled();
    }
    void clickOnItsPage(QAbstractButton* button) const { ClickOnItsPage(d(), button); }
    // True only when both buttons are enabled; false does not prove that both are off.
    bool applyOn() const { return d().cmdApply->isEnabled() && d().cmdOK->isEnabled(); }
    QImage shown(const char* picture, int index = -1) const
    {
        return w<wid::PictureBox>(picture, index)->picture().toImage();
    }
    QImage image(const QString& key) const { return d().imlOptions->picture(key).toImage(); }
};

// Runs the body on the settings dialog each time it is shown modal, while it lives; counts the
// openings.
class ShownOptionsWatch {
public:
    // A zero interval fires on each pass of the event loop, including the nested loop of a modal
    // dialog. The body should close the dialog: while it stays visible, each further tick runs the
    // body and raises the count again.
    explicit ShownOptionsWatch(std::function<void(frmOptions&)> body) : m_body(std::move(body))
    {
        m_timer.setInterval(0);
        QObject::connect(&m_timer, &QTimer::timeout, [this] {
            auto* d = qobject_cast<frmOptions*>(velto::LoadedForm(QStringLiteral("frmOptions")));
            if (!d || !d->isVisible()) return;
            ++m_openings;
            m_body(*d);
        });
        m_timer.start();
    }
    int openings() const { return m_openings; }

private:
    std::function<void(frmOptions&)> m_body;
    QTimer m_timer;
    int m_openings = 0;
};

// Tells whether the widget's Base colour, the background of entry fields, equals the
// application's.
bool windowColour(QWidget* w)
{
    return w->palette().color(QPalette::Base) == QApplication::palette().color(QPalette::Base);
}

} // namespace
