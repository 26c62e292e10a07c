#include "ui/spec/frmSect.h"

#include "core/Messages.h"

#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

frmSect::frmSect() : velto::Form(QStringLiteral("frmSect"))
{
    auto* client = new QWidget;
    auto* layout = new QVBoxLayout(client);
    lblInfo = new QLabel(notAvailableText(), client);
    lblInfo->setObjectName(QStringLiteral("lblInfo"));
    lblInfo->setWordWrap(true);
    cmdClose = new QPushButton(QStringLiteral("Закрыть"), client);
    cmdClose->setObjectName(QStringLiteral("cmdClose"));
    layout->addWidget(lblInfo);
    layout->addWidget(cmdClose);
    setCentralWidget(client);
    connect(cmdClose, &QPushButton::clicked, this, &frmSect::cmdClose_Click);
    resize(420, 120);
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
