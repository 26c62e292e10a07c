#pragma once

#include "core/Forms.h"

class QLabel;
class QPushButton;

// The execute dialog of the specification window. Choosing the output options is not
// available yet: the dialog says so and can only be closed; it starts no output.
class frmExec : public velto::Form {
    Q_OBJECT
public:
    frmExec();

    static QString notAvailableText();

public Q_SLOTS:
    void cmdClose_Click();

protected:
    void Form_Load() override;

private:
    QLabel* lblInfo = nullptr;
    QPushButton* cmdClose = nullptr;
};
