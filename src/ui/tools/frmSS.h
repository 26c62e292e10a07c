#pragma once

#include "core/Forms.h"

// The sketched-symbols window ("Вставка скетч-символов").
class frmSS : public velto::Form {
    Q_OBJECT
public:
    frmSS();

protected:
    void Form_Load() override;
};
