#include "ui/spec/frmSect.h"

#include "core/Messages.h"
#include "ui/settings/NotAvailableDialog.h"

frmSect::frmSect() : velto::Form(QStringLiteral("frmSect"))
{
    velto::BuildNotAvailableDialog(*this, notAvailableText(), lblInfo, cmdClose);
    connect(cmdClose, &QPushButton::clicked, this, &frmSect::cmdClose_Click);
}

QString frmSect::notAvailableText()
{
    return QStringLiteral("Редактирование разделов спецификации пока не доступно.");
}

void frmSect::setSection(const QString& section)
{
    m_section = section;
    lblInfo->setText(section.isEmpty() ? notAvailableText()
                                       : section + QStringLiteral(": ") + notAvailableText());
}

void frmSect::Form_Load()
{
    setWindowTitle(velto::ProgramTitle() + QStringLiteral(" Разделы"));
}

void frmSect::TextBoxKeyUp(QPlainTextEdit* box, const QString& reference, int keyCode, int shift,
                           const QString& extra)
{
    (void)box;
    (void)reference;
    (void)keyCode;
    (void)shift;
    (void)extra;
}

void frmSect::cmdClose_Click()
{
    Unload();
}
