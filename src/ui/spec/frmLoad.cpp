#include "ui/spec/frmLoad.h"

#include "core/Messages.h"

#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

frmLoad::frmLoad() : velto::Form(QStringLiteral("frmLoad"))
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
    connect(cmdClose, &QPushButton::clicked, this, &frmLoad::cmdClose_Click);
    resize(420, 120);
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
