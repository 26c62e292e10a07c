#include "ui/spec/frmSpec.h"

frmSpec::frmSpec() : velto::Form(QStringLiteral("frmSpec"))
{
    setCentralWidget(new QWidget);
    resize(640, 480);
}

void frmSpec::Form_Load()
{
    setWindowTitle(velto::FormCaption(QStringLiteral("Спецификация")));
    // Loading shows the window.
    show();
}
