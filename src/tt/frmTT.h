#pragma once

#include "core/Forms.h"

// The technical-requirements window ("Технические требования").
class frmTT : public velto::Form {
    Q_OBJECT
public:
    frmTT();

protected:
    void Form_Load() override;
    void Form_Unload(bool& cancel) override;
};
