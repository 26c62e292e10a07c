// The start-up that every command needs before its window or operation starts. It builds the
// program's shared objects and hands each the others it works with; what it reads of the
// context it passes on as parameters, so that the helpers below it never look the context up.

#include "app/Main.h"

#include "attributes/clsAttDoc.h"
#include "core/Context.h"
#include "core/Messages.h"
#include "core/SettingsLoad.h"
#include "core/Startup.h"
#include "core/SystemCalls.h"
#include "core/clsFunc.h"
#include "db/clsDesiDocDB.h"
#include "platform/dbconn/Connection.h"
#include "platform/runtime/Numbers.h"
#include "platform/system/SettingsStore.h"

#include <future>

namespace velto {

bool PrimarySub()
{
    Context& c = ctx();
    try {
        // The decimal separator is whatever stands between the digits of 1.1 as the program
        // writes numbers.
        c.DecimalSeparator = rt::CStr(1.1).mid(1, 1);

        // Only one copy of the program may run on a workstation at a time.
        // A lock that cannot be taken safely keeps the program from starting, saying why.
        QString refusal;
        if (!AcquireSingleInstance(c.ExeName, &refusal)) {
            ProgramMsgBox(refusal.isEmpty() ? QStringLiteral("Программа уже стартовала")
                                            : QStringLiteral("Программа не запущена: ") + refusal,
                          0);
            return false;
        }

        // The title and the executable name are fixed texts of this program; the program
        // folder is already set by the entry procedure.
        c.AppTitle = QStringLiteral("Велто");
        c.ExeName = QStringLiteral("Velto");

        // A start without a command line has nothing to do.
        if (c.CommandLine.isEmpty()) return false;

        // What killed runs left of their settings in the temporary folder goes.
        sys::RemoveLeftoverSectionCopies();

        // The shared objects of an earlier start are dropped: the record, the database and
        // helper objects are made here (the helper parses names through the database object),
        // the spreadsheet and specification objects by Main once the start-up succeeded.
        c.AIAttached = false;
        c.AttDoc.reset();
        c.DesiDocDB.reset();
        c.Func.reset();
        c.Specification.reset();
        c.Gorvix.reset();
        c.AttDoc = std::make_shared<clsAttDoc>();
        c.DesiDocDB = std::make_shared<clsDesiDocDB>();
        c.Func = std::make_shared<clsFunc>();
        c.Func->DesiDocDB(c.DesiDocDB);

        // The start-up's reads, the database object's caches among them, give up on a
        // database another program holds locked after one wait in all, not one wait each;
        // they share one connection, opened first. They touch nothing the fonts, components
        // and settings do, and say only what failed: they run on a thread of their own while
        // those load, and what they have to say is said after the settings, where it was due.
        dbc::StartupScope databaseStartup;
        clsDesiDocDB& db = *c.DesiDocDB;
        db.SetAppPath(c.ProgramFolder);
        bool bShared = false;
        HeldBoxes databaseBoxes;
        auto reading = std::async(std::launch::async, [&] {
            const dbc::StartupScope::Carried inStartup(databaseStartup);
            const HeldBoxes::Holding held(databaseBoxes);
            db.ConnIsExist(bShared, c.DbFileName, c.DbFilePath);
            db.LoadCaches();
        });

        // Make sure the workstation has the drawing font and the program's components.
        if (ProgramTitle().contains(QStringLiteral("Велто"))) InstallDLL();
        InstallFont(c.ProgramFolder);
        if (!RegistryOCX()) return false;

        // The start-up settings go into the context's settings and prefix lists.
        GetSettingReg(*c.settings, c.ExeName, c.ProgramFolder, c.StandardPrefixes,
                      c.SelectedStandardPrefixes);

        reading.get();

        // Without a database that opens there is no point in going on. A file another program
        // holds is said once: the reads before found it held as well and their messages go.
        bool bConn = false;
        const bool connected = db.ConnIsExist(bConn, c.DbFileName, c.DbFilePath);
        if (!connected && db.ConnectionBusy())
            databaseBoxes.discard();
        else
            databaseBoxes.show();
        if (!connected) {
            // The reason follows on a line of its own, when there is one.
            const QString why = c.DesiDocDB->ConnectionFailure();
            ProgramMsgBox(QStringLiteral("Не удалось подключиться к базе данных") +
                              (why.isEmpty() ? QString() : QStringLiteral("\r\n") + why),
                          0);
            return false;
        }

        // The administrator list is read over the connection the check left open; the user
        // counts as an administrator by that list.
        c.AdminList = db.AdminsFromDB(AdminKeyName(c.ExeName));
        db.ConnEnd(bConn);
        db.ConnEnd(bShared);
        c.Func->DesiDocDB(c.DesiDocDB);
        c.ComputerName = ComputerAndUserName(c.UserName);
        c.IsAdmin = IsAdminUser(c.AdminList, c.UserName);
        return true;
    } catch (const std::exception& e) {
        ReportFailure(QStringLiteral("PrimarySub"), e, FailureBox::Warning);
        return false;
    }
}

} // namespace velto
