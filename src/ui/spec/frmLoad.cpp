#include "ui/spec/frmLoad.h"

#include "core/Messages.h"
#include "ui/settings/NotAvailableDialog.h"

frmLoad::frmLoad() : velto::Form(QStringLiteral("frmLoad"))
{
    velto::BuildNotAvailableDialog(*this, notAvailableText(), lblInfo, cmdClose);
    connect(cmdClose, &QPushButton::clicked, this, &frmLoad::cmdClose_Click);
}

QString frmLoad::notAvailableText()
{
    return QStringLiteral("Загрузка сборки в спецификацию пока не доступна.");
}

void frmLoad::Form_Load()
{
    setWindowTitle(velto::ProgramTitle() + QStringLiteral(" Загрузка"));
}

void frmLoad::cmdClose_Click()
{
    Unload();
}

void frmLoad::Form_Unload(bool& cancel)
{
    (void)cancel;
    hide();
    if (m_tag == QLatin1String("StartSpecWinLoad"))
        velto::UnloadForm(QStringLiteral("frmSpec"));
    else if (velto::Form* spec = velto::LoadedForm(QStringLiteral("frmSpec"));
             spec && !spec->isUnloading())
        spec->show();
}
