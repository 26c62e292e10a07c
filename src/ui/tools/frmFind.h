#pragma once

#include "core/Forms.h"

// The find-and-replace window ("Найти и заменить").
class frmFind : public velto::Form {
    Q_OBJECT
public:
    frmFind();

protected:
    void Form_Load() override;
};
