// The progress window of the frames update: its construction.

#include "cad/frmSplitPamka.h"

#include <QVBoxLayout>

int frmSplitPamka::closeDelayMs = 5000;

frmSplitPamka::frmSplitPamka(QWidget* parent) : QWidget(parent, Qt::Window)
{
    setWindowTitle(QStringLiteral("Обновление шаблонов рамок"));
    auto* layout = new QVBoxLayout(this);
    lblState = new QLabel(this);
    lblMessage = new QLabel(this);
    ProgressBar1 = new QProgressBar(this);
    ProgressBar1->setVisible(false);
    ProgressBar1->setMinimum(0);
    ProgressBar1->setValue(0);
    layout->addWidget(lblState);
    layout->addWidget(lblMessage);
    layout->addWidget(ProgressBar1);
    resize(420, 110);
}
