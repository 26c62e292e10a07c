// The program's windows, made known to the window switching by name.

#include "app/Main.h"

#include "cad/frmFrame.h"
#include "core/Forms.h"
#include "core/frmAbout.h"
#include "core/frmEnd.h"
#include "tt/frmTT.h"
#include "ui/settings/frmOptions.h"
#include "ui/specification/frmSpec.h"
#include "ui/title/frmTitle1.h"
#include "ui/tools/frmFind.h"
#include "ui/tools/frmSS.h"

namespace velto {

void RegisterProgramForms()
{
    RegisterForm(QStringLiteral("frmEnd"), [] { return new frmEnd; });
    RegisterForm(QStringLiteral("frmAbout"), [] { return new frmAbout; });
    RegisterForm(QStringLiteral("frmSpec"), [] { return new frmSpec; });
    RegisterForm(QStringLiteral("frmTT"), [] { return new frmTT; });
    RegisterForm(QStringLiteral("frmTitle1"), [] { return new frmTitle1; });
    RegisterForm(QStringLiteral("frmFrame"), [] { return new frmFrame; });
    RegisterForm(QStringLiteral("frmSS"), [] { return new frmSS; });
    RegisterForm(QStringLiteral("frmFind"), [] { return new frmFind; });
    RegisterForm(QStringLiteral("frmOptions"), [] { return new frmOptions; });
}

} // namespace velto
