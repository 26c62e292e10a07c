// velto: hands its command line to the program's entry procedure and lives as long as the
// program's windows are loaded.
#include <QApplication>
#include <QStringList>
#include <memory>

#include "app/Main.h"
#include "core/Context.h"
#include "core/Forms.h"
#include "core/SystemCalls.h"
#include "platform/cadmodel/Application.h"
#include "platform/widgets/MessageService.h"

int main(int argc, char** argv)
{
    // A run that opens no window (no command line, the add-in manifest) needs a screen only
    // for a box it may show, and none when there is none: its messages go to stderr then.
    QStringList given;
    for (int i = 1; i < argc; ++i)
        given << QString::fromLocal8Bit(argv[i]);
    const bool screen = velto::RunOpensWindows(given.join(QLatin1Char(' '))) ||
                        !qEnvironmentVariableIsEmpty("DISPLAY") ||
                        !qEnvironmentVariableIsEmpty("WAYLAND_DISPLAY") ||
                        !qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM");
    std::unique_ptr<QCoreApplication> app;
    if (screen) {
        app = std::make_unique<QApplication>(argc, argv);
        // The end watchdog decides when the program ends, not the last visible window.
        QApplication::setQuitOnLastWindowClosed(false);
        // Qt's own dialogs, buttons and menus in Russian; without the translation in English.
        velto::InstallToolkitTexts();
    } else {
        app = std::make_unique<QCoreApplication>(argc, argv);
    }
    QCoreApplication::setApplicationName(QStringLiteral("Velto"));

    // The program's context: its services and objects for the whole run. A headless run
    // answers its messages through the responder the environment names.
    velto::ContextScope scope;
    if (auto responder = wid::ResponderFromEnvironment()) scope.context().messages = responder;

    // The command line as one text: the arguments after the program's name, joined by blanks.
    QStringList args = QCoreApplication::arguments();
    if (!args.isEmpty()) args.removeFirst();

    velto::RegisterProgramForms();
    int exitCode = velto::Main(args.join(QLatin1Char(' ')), QCoreApplication::applicationDirPath());
    if (!velto::LoadedForms().isEmpty()) exitCode = QCoreApplication::exec();

    // The end: windows go without their unload handling, the CAD application keeps what was
    // changed in its documents, the single-instance lock is given back.
    velto::DestroyAllForms();
    scope.context().endCadSession();
    velto::ReleaseSingleInstance();
    return exitCode;
}
