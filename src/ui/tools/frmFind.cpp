#include "ui/tools/frmFind.h"

frmFind::frmFind() : velto::Form(QStringLiteral("frmFind"))
{
    setCentralWidget(new QWidget);
    resize(640, 480);
}

void frmFind::Form_Load()
{
    setWindowTitle(velto::FormCaption(QStringLiteral("Найти и заменить")));
}
