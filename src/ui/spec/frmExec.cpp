#include "ui/spec/frmExec.h"

#include "core/Messages.h"
#include "ui/settings/NotAvailableDialog.h"

frmExec::frmExec() : velto::Form(QStringLiteral("frmExec"))
{
    velto::BuildNotAvailableDialog(*this, notAvailableText(), lblInfo, cmdClose);
    connect(cmdClose, &QPushButton::clicked, this, &frmExec::cmdClose_Click);
}

QString frmExec::notAvailableText()
{
    return QStringLiteral("Вывод спецификации пока не доступен.");
}

void frmExec::Form_Load()
{
    setWindowTitle(velto::ProgramTitle() + QStringLiteral(" Выполнить"));
}

void frmExec::cmdClose_Click()
{
    Unload();
}
