#include "ui/spec/frmExec.h"

#include "core/Messages.h"

#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

frmExec::frmExec() : velto::Form(QStringLiteral("frmExec"))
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
    connect(cmdClose, &QPushButton::clicked, this, &frmExec::cmdClose_Click);
    resize(420, 120);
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
