#include "ui/settings/frmOptions.h"

#include "core/Messages.h"
#include "ui/settings/NotAvailableDialog.h"

frmOptions::frmOptions() : velto::Form(QStringLiteral("frmOptions"))
{
    velto::BuildNotAvailableDialog(*this, notAvailableText(), lblInfo, cmdClose);
    connect(cmdClose, &QPushButton::clicked, this, &frmOptions::cmdClose_Click);
}

QString frmOptions::notAvailableText()
{
    return QStringLiteral("Окно параметров пока не доступно.");
}

void frmOptions::ShowFor(QWidget* owner)
{
    auto* dialog = qobject_cast<frmOptions*>(velto::LoadedForm(QStringLiteral("frmOptions")));
    const bool made = !dialog;
    if (made) dialog = new frmOptions;
    dialog->FormOwner(owner);
    dialog->ShowModal();
    if (made && dialog->isLoaded()) dialog->Unload();
}

void frmOptions::Form_Load()
{
    setWindowTitle(velto::ProgramTitle() + QStringLiteral(" Параметры"));
}

void frmOptions::cmdClose_Click()
{
    Unload();
}
