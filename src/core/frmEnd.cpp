// The end watchdog: a window never shown whose timer ends the program once no other window is
// loaded.

#include "core/frmEnd.h"

#include <QTimer>

frmEnd::frmEnd() : velto::Form(QStringLiteral("frmEnd")), m_tmrEnd(new QTimer(this))
{
    m_tmrEnd->setObjectName(QStringLiteral("tmrEnd"));
    m_tmrEnd->setInterval(kIntervalMs);
    connect(m_tmrEnd, &QTimer::timeout, this, &frmEnd::tmrEnd_Timer);
}

void frmEnd::Form_Load()
{
    m_tmrEnd->start();
}

void frmEnd::tmrEnd_Timer()
{
    const QList<velto::Form*> loaded = velto::LoadedForms();
    if (loaded.size() == 1 && loaded.first() == this) {
        m_tmrEnd->stop();
        velto::EndProgram(0);
    }
}

void frmEnd::Form_Unload(bool& cancel)
{
    for (velto::Form* f : velto::LoadedForms())
        if (f != this) f->Unload();
    // A window that refused to go keeps the watchdog, which ends the program after it.
    for (velto::Form* f : velto::LoadedForms())
        if (f != this && !f->isUnloading()) cancel = true;
    if (!cancel) m_tmrEnd->stop();
}
