#include "cad/frmFrame.h"

frmFrame::frmFrame() : velto::Form(QStringLiteral("frmFrame"))
{
    setCentralWidget(new QWidget);
    resize(640, 480);
}

void frmFrame::Form_Load()
{
    setWindowTitle(velto::FormCaption(QStringLiteral("Вставка рамки")));
}

void frmFrame::Form_Unload(bool& cancel)
{
    (void)cancel;
    // Closing the window while it is shown ends the program: the watchdog takes every
    // other window with it.
    if (isVisible()) velto::UnloadForm(QStringLiteral("frmEnd"));
}
