#include "ui/settings/frmOptions.h"

#include "core/Messages.h"

#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

frmOptions::frmOptions() : velto::Form(QStringLiteral("frmOptions"))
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
    connect(cmdClose, &QPushButton::clicked, this, &frmOptions::cmdClose_Click);
    resize(420, 120);
}

QString frmOptions::notAvailableText()
{
    return QStringLiteral("Окно параметров пока не доступно.");
}

void frmOptions::Form_Load()
{
    setWindowTitle(velto::ProgramTitle() + QStringLiteral(" Параметры"));
}

void frmOptions::cmdClose_Click()
{
    Unload();
}
