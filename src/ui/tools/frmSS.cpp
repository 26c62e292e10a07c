#include "ui/tools/frmSS.h"

frmSS::frmSS() : velto::Form(QStringLiteral("frmSS"))
{
    setCentralWidget(new QWidget);
    resize(640, 480);
}

void frmSS::Form_Load()
{
    setWindowTitle(velto::FormCaption(QStringLiteral("Вставка скетч-символов")));
}
