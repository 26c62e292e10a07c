#pragma once

#include "core/Forms.h"

class QTimer;

// The end watchdog: loaded last by the entry procedure and never shown. Every 4000 ms it
// looks at the loaded windows and ends the program once it is the only one left. Unloading
// it unloads every other window first.
class frmEnd : public velto::Form {
    Q_OBJECT
public:
    static constexpr int kIntervalMs = 4000;

    frmEnd();
    QTimer* tmrEnd() const { return m_tmrEnd; }

public Q_SLOTS:
    void tmrEnd_Timer();

protected:
    void Form_Load() override;
    void Form_Unload(bool& cancel) override;

private:
    QTimer* m_tmrEnd;
};
