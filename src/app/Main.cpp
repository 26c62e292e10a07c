// The entry procedure: the program-wide objects, the add-in manifest switches, the start-up, the
// attachment to the CAD application and the start of the first command switch given.

#include "app/Main.h"

#include "cad/clsOccu.h"
#include "cad/clsVelto.h"
#include "core/AddInManifest.h"
#include "core/Context.h"
#include "core/Forms.h"
#include "core/Messages.h"
#include "core/Settings.h"
#include "core/SettingsLoad.h"
#include "core/clsFunc.h"
#include "sheets/clsGorvix.h"
#include "specification/clsSpecification.h"

namespace velto {

bool HasSwitch(const QString& commandLine, const QString& switchText)
{
    return commandLine.contains(switchText, Qt::CaseInsensitive);
}

QString CommandSwitch(const QString& commandLine)
{
    static const char* const switches[] = {"-sp",  "-tt", "-ti", "-fr", "-pdf",
                                           "-ren", "-ss", "-ft", "-cg", "-mv"};
    for (const char* s : switches)
        if (HasSwitch(commandLine, QLatin1String(s))) return QLatin1String(s);
    return QString();
}

bool RunOpensWindows(const QString& commandLine)
{
    return !commandLine.trimmed().isEmpty() &&
           !HasSwitch(commandLine, QStringLiteral("-MakeAddIn")) &&
           !HasSwitch(commandLine, QStringLiteral("-UnMakeAddIn"));
}

bool InstallAddInManifest()
{
    clsVelto& velto = *ctx().Velto;
    const QString allUsers = velto.AllUsersAddInsPath();
    if (allUsers.isEmpty()) {
        // Nowhere to install for all users: say so rather than end as if it were done.
        ProgramMsgBox(QStringLiteral("Не найдена папка надстроек для всех пользователей\r\n"
                                     "Надстройка VeltoAddIn не установлена"),
                      0);
        return false;
    }
    if (!RemoveAddInManifest(allUsers)) return false;
    if (WriteAddInManifest(allUsers)) {
        RemoveAddInManifest(velto.CurrentUserAddInsPath());
        return true;
    }
    const QString currentUser = velto.CurrentUserAddInsPath();
    if (currentUser.isEmpty() || !RemoveAddInManifest(currentUser)) return false;
    return WriteAddInManifest(currentUser);
}

bool RemoveAddInManifests()
{
    clsVelto& velto = *ctx().Velto;
    const bool allUsers = RemoveAddInManifest(velto.AllUsersAddInsPath());
    const bool currentUser = RemoveAddInManifest(velto.CurrentUserAddInsPath());
    return allUsers && currentUser;
}

namespace {

void startCommand(const QString& command)
{
    Context& c = ctx();
    if (command == QLatin1String("-sp")) {
        GetForm(QStringLiteral("frmSpec"));
    } else if (command == QLatin1String("-tt")) {
        if (Form* f = GetForm(QStringLiteral("frmTT"))) f->show();
    } else if (command == QLatin1String("-ti")) {
        if (Form* f = GetForm(QStringLiteral("frmTitle1"))) f->show();
    } else if (command == QLatin1String("-fr")) {
        if (Form* f = GetForm(QStringLiteral("frmFrame"))) f->show();
    } else if (command == QLatin1String("-pdf")) {
        c.Velto->CreatePDF();
    } else if (command == QLatin1String("-ren")) {
        c.Velto->RenameDrawingViews(c.settings->ShowViewScaleIf, c.settings->ViewNameLanguage);
    } else if (command == QLatin1String("-ss")) {
        if (Form* f = GetForm(QStringLiteral("frmSS"))) f->show();
    } else if (command == QLatin1String("-ft")) {
        if (Form* f = GetForm(QStringLiteral("frmFind"))) f->show();
    } else if (command == QLatin1String("-cg")) {
        c.Velto->CenterOfMass();
    }
}

} // namespace

int Main(const QString& commandLine, const QString& programFolder)
{
    Context& c = ctx();
    c.CommandLine = commandLine;
    c.ProgramFolder = programFolder;

    // Until the command's objects stand, a failure that no operation reported itself is
    // reported here under "Main" and ends the program with 1.
    try {
        // The CAD wrapper, and the component array with the one empty record at index 0 that
        // no sort moves.
        c.Velto = std::make_shared<clsVelto>(*c.settings, c.ProgramFolder, c.AttDoc,
                                             clsVelto::SessionAttach(c.cadSession));
        c.OccuArray.clear();
        c.OccuArray.push_back(std::make_shared<clsOccu>(*c.settings));

        // A manifest run installs or removes the add-in manifest and does nothing else: no
        // start-up, no database, no window.
        if (HasSwitch(commandLine, QStringLiteral("-MakeAddIn")))
            return InstallAddInManifest() ? 0 : 1;
        if (HasSwitch(commandLine, QStringLiteral("-UnMakeAddIn")))
            return RemoveAddInManifests() ? 0 : 1;

        // A run that attaches to the CAD application reads its session meanwhile, while the
        // start-up loads the fonts, the settings and the database.
        if (HasSwitch(commandLine, QStringLiteral("-i")) && c.cadSession) c.cadSession->Prefetch();

        // The start-up has said whatever applies when it refuses; a run without a command
        // line is not a failure.
        if (!PrimarySub()) return c.CommandLine.isEmpty() ? 0 : 1;

        // The spreadsheet and specification objects the commands work with.
        c.Gorvix = std::make_shared<clsGorvix>(*c.settings);
        c.Gorvix->Func(c.Func);
        c.Specification = std::make_shared<clsSpecification>();
    } catch (const std::exception& e) {
        ReportFailure(QStringLiteral("Main"), e, FailureBox::Program);
        return 1;
    }

    // From here on a failing step is skipped without a message, so that the end watchdog
    // still loads and the program ends as its windows do.
    auto step = [](auto&& run) {
        try {
            run();
        } catch (...) {
            // skipped without a message: the next step goes on with what there is
        }
    };

    if (HasSwitch(commandLine, QStringLiteral("-i"))) {
        // Attach to the running CAD application; without one the wrapper has said so and
        // the run ends with 1.
        bool attached = false;
        step([&] { attached = c.Velto->IsAIOpen(nullptr); });
        c.AIAttached = attached;
        if (!attached) return 1;
        step([&] { c.AIApp = c.Velto->AipApp(); });
        // The settings once more, now that the CAD application is attached.
        step([&] {
            GetSettingReg(*c.settings, c.ExeName, c.ProgramFolder, c.StandardPrefixes,
                          c.SelectedStandardPrefixes);
        });
        // The first command switch present; the model replacement may end the run at once.
        const QString command = CommandSwitch(commandLine);
        if (command == QLatin1String("-mv")) {
            bool goOn = true;
            step([&] { goOn = ModelReplacementForSelectedView(); });
            if (!goOn) return 0;
        } else if (!command.isEmpty()) {
            step([&] { startCommand(command); });
        }
    }

    // The end watchdog comes last: it ends the program when no other window is loaded.
    step([] { GetForm(QStringLiteral("frmEnd")); });
    return 0;
}

} // namespace velto
