// The title-block editor's menu commands and toolbar: the settings dialog and the about box
// with the stay on top suspended, the user manual, the extra fields, and the two programs of
// the program folder.

#include "cad/clsVelto.h"
#include "core/Context.h"
#include "core/FileHelpers.h"
#include "core/Forms.h"
#include "core/Messages.h"
#include "core/PathHelpers.h"
#include "platform/system/Shell.h"
#include "ui/settings/frmOptions.h"
#include "ui/title/frmTitle1.h"

#include <QAction>
#include <QMenu>
#include <exception>

namespace {

// Runs its function when the scope is left, however it is left.
class MenusAtExit {
public:
    explicit MenusAtExit(std::function<void()> f) : m_f(std::move(f)) {}
    ~MenusAtExit() { m_f(); }
    MenusAtExit(const MenusAtExit&) = delete;
    MenusAtExit& operator=(const MenusAtExit&) = delete;

private:
    std::function<void()> m_f;
};

// Starts a program of the program folder by its path; false when it is not there or the
// system refuses it.
bool startFromProgramFolder(const QString& fileName)
{
    const velto::Context& c = velto::ctx();
    const QString path = velto::PathCombine(c.ProgramFolder, fileName);
    return velto::FileExists(path) && c.shell && c.shell->startProgram(path);
}

} // namespace

void frmTitle1::wireMenus()
{
    const auto on = [this](const char* name, void (frmTitle1::*handler)()) {
        connect(action(QLatin1String(name)), &QAction::triggered, this, handler);
    };
    on("mnuSettOpt", &frmTitle1::mnuSettOpt_Click);
    on("mnuHelpAbout", &frmTitle1::mnuHelpAbout_Click);
    on("mnuHelpManual", &frmTitle1::mnuHelpManual_Click);
    on("mnuRegistrar", &frmTitle1::mnuRegistrar_Click);
    on("mnuEco", &frmTitle1::mnuEco_Click);
    QAction* fields = action(QStringLiteral("mnuViewFields"));
    connect(fields, &QAction::triggered, this, [this, fields] {
        // The view sets the check mark.
        fields->setChecked(!fields->isChecked());
        cmdAddFields_Click();
    });
    auto* settings = findChild<QMenu*>(QStringLiteral("mnuSett"));
    connect(settings, &QMenu::aboutToShow, this, [this] {
        if (QWidget* exit = m_controls.widget(QStringLiteral("cmdExit")))
            if (exit->isVisible() && exit->isEnabled()) exit->setFocus(Qt::OtherFocusReason);
    });
}

void frmTitle1::tbSp_ButtonClick(const QString& key)
{
    try {
        if (key == QLatin1String("wtop"))
            mnuViewWtop_Click();
        else if (key == QLatin1String("sett"))
            mnuSettOpt_Click();
        else if (key == QLatin1String("help"))
            mnuHelpAbout_Click();
    } catch (const std::exception&) {
        // The command ended where it failed; the toolbar goes on.
    }
}

void frmTitle1::withoutOnTop(const std::function<void()>& show)
{
    const bool onTop = action(QStringLiteral("mnuViewWtop"))->isChecked();
    if (onTop) mnuViewWtop_Click();
    const MenusAtExit back([this, onTop] {
        if (onTop && !action(QStringLiteral("mnuViewWtop"))->isChecked()) mnuViewWtop_Click();
    });
    show();
}

void frmTitle1::mnuSettOpt_Click()
{
    withoutOnTop([this] { frmOptions::ShowFor(this); });
}

void frmTitle1::mnuHelpAbout_Click()
{
    withoutOnTop([this] { velto::ShowAboutOver(this); });
}

void frmTitle1::mnuHelpManual_Click()
{
    velto::OpenUserManual();
}

void frmTitle1::mnuRegistrar_Click()
{
    const velto::Context& c = velto::ctx();
    QString definition, format, orientation;
    long sheets = 0;
    try {
        if (c.Velto) c.Velto->TitleBlockIsExist(definition, format, orientation, sheets, nullptr);
    } catch (const std::exception&) {
        definition.clear(); // no drawing to ask: no title block
    }
    // Only a drawing with one of the program's own title blocks has a designation to register.
    if (!definition.contains(QLatin1String("ESKD"), Qt::CaseSensitive)) return;
    // A program that is not there, and one the system refuses to start, are not available.
    if (!startFromProgramFolder(QStringLiteral("Registrar.exe")))
        velto::WarningBox(QStringLiteral("Регистратор обозначений недоступен"));
}

void frmTitle1::mnuEco_Click()
{
    bool started = false;
    try {
        started = startFromProgramFolder(QStringLiteral("eco.exe"));
    } catch (const std::exception&) {
        started = false;
    }
    if (!started) velto::ProgramMsgBox(QStringLiteral("Генератор извещений недоступен"));
}
