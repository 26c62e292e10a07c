#pragma once

#include "core/Forms.h"

#include <QPointer>

class QLabel;
class QPushButton;

// The settings dialog. Viewing and changing the settings here is not available yet: the
// dialog says so and can only be closed; it writes no setting.
class frmOptions : public velto::Form {
    Q_OBJECT
public:
    frmOptions();

    static QString notAvailableText();
    // Shows the dialog modal for its owner (the loaded one, else a new one that goes again
    // after it closes).
    static void ShowFor(QWidget* owner);
    // The window that opened the dialog, stored before it is shown.
    void FormOwner(QWidget* owner) { m_owner = owner; }
    QWidget* formOwner() const { return m_owner; }

public Q_SLOTS:
    void cmdClose_Click();

protected:
    void Form_Load() override;

private:
    QPointer<QWidget> m_owner;
    QLabel* lblInfo = nullptr;
    QPushButton* cmdClose = nullptr;
};
