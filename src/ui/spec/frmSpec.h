#pragma once

#include "core/Forms.h"

// The specification window ("Спецификация").
// Loading it shows it.
class frmSpec : public velto::Form {
    Q_OBJECT
public:
    frmSpec();

protected:
    void Form_Load() override;
};
