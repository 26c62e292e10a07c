#pragma once

#include "core/Forms.h"

// The title-block editor ("Основная надпись").
class frmTitle1 : public velto::Form {
    Q_OBJECT
public:
    frmTitle1();

protected:
    void Form_Load() override;
};
