#pragma once

#include "core/Forms.h"

// The drawing-frame window ("Вставка рамки").
class frmFrame : public velto::Form {
    Q_OBJECT
public:
    frmFrame();

protected:
    void Form_Load() override;
    void Form_Unload(bool& cancel) override;
};
