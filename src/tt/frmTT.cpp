#include "tt/frmTT.h"

frmTT::frmTT() : velto::Form(QStringLiteral("frmTT"))
{
    setCentralWidget(new QWidget);
    resize(640, 480);
}

void frmTT::Form_Load()
{
    setWindowTitle(velto::FormCaption(QStringLiteral("Технические требования")));
}

void frmTT::Form_Unload(bool& cancel)
{
    (void)cancel;
    // Closing the window while it is shown ends the program: the watchdog takes every
    // other window with it.
    if (isVisible()) velto::UnloadForm(QStringLiteral("frmEnd"));
}
