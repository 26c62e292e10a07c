#pragma once

#include "core/Forms.h"

#include <QString>

class QLabel;
class QPushButton;

// The load dialog of the specification window. Choosing the executions of an assembly is not
// available yet: the dialog says so and can only be closed. Its close follows the window's
// rule: when it was opened by the window's start-up (tag "StartSpecWinLoad") the
// specification window goes with it, otherwise the specification window shows itself again.
class frmLoad : public velto::Form {
    Q_OBJECT
public:
    frmLoad();

    QString tag() const { return m_tag; }
    void setTag(const QString& tag) { m_tag = tag; }

    // The text the dialog shows.
    static QString notAvailableText();

public Q_SLOTS:
    void cmdClose_Click();

protected:
    void Form_Load() override;
    void Form_Unload(bool& cancel) override;

private:
    QString m_tag;
    QLabel* lblInfo = nullptr;
    QPushButton* cmdClose = nullptr;
};
