// The start-up that every command needs before its window or operation starts.

#include "app/Main.h"

#include "attributes/AttDoc.h"
#include "core/Context.h"
#include "core/Messages.h"
#include "core/SettingsLoad.h"
#include "core/Startup.h"
#include "core/SystemCalls.h"
#include "core/clsFunc.h"
#include "db/clsDesiDocDB.h"
#include "platform/runtime/Numbers.h"

namespace velto {

bool PrimarySub()
{
    Context& c = ctx();
    try {
        // 1. The decimal separator: the second character of 1.1 as the program writes numbers.
        c.DecimalSeparator = rt::CStr(1.1).mid(1, 1);

        // 2. One running instance.
        if (!AcquireSingleInstance(c.ExeName)) {
            ProgramMsgBox(QStringLiteral("Программа уже стартовала"), 0);
            return false;
        }

        // 3. Identity: the title and the executable name are the program's own; the program
        // folder was kept by the entry procedure.
        c.AppTitle = QStringLiteral("Велто");
        c.ExeName = QStringLiteral("Velto");

        // 4. Started without a command line: nothing to do.
        if (c.CommandLine.isEmpty()) return false;

        // 5-7. The workstation.
        if (ProgramTitle().contains(QStringLiteral("Велто"))) InstallDLL();
        InstallFont();
        if (!RegistryOCX()) return false;

        // 8-9. The objects, afresh.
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

        // 10. The settings.
        GetSettingReg();

        // 11. One check that the database opens.
        c.DesiDocDB->ThisAppPath(c.ProgramFolder);
        bool bConn = false;
        if (!c.DesiDocDB->ConnIsExist(bConn, c.DbFileName, c.DbFilePath)) {
            ProgramMsgBox(QStringLiteral("Не удалось поключиться к базе данных"), 0);
            return false;
        }

        // 12. Administrators, on the same connection; then the user.
        c.AdminList = c.DesiDocDB->AdminsFromDB(AdminKeyName());
        c.DesiDocDB->ConnEnd(bConn);
        c.Func->DesiDocDB(c.DesiDocDB);
        c.ComputerName = ComputerAndUserName(c.UserName);
        c.IsAdmin = IsAdminUser();
        return true;
    } catch (const std::exception& e) {
        ReportFailure(QStringLiteral("PrimarySub"), e, FailureBox::Warning);
        return false;
    }
}

} // namespace velto
