#include "ui/title/frmTitle1.h"

frmTitle1::frmTitle1() : velto::Form(QStringLiteral("frmTitle1"))
{
    setCentralWidget(new QWidget);
    resize(640, 480);
}

void frmTitle1::Form_Load()
{
    setWindowTitle(velto::FormCaption(QStringLiteral("Основная надпись")));
}
