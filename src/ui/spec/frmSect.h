#pragma once

#include "core/Forms.h"

#include <QString>

class QLabel;
class QPlainTextEdit;
class QPushButton;

// The sections dialog of the specification window (documents, kits, notes). Editing the
// sections is not available yet: the dialog says so, names the section it was opened on and
// can only be closed; it leaves the window's sections as they are.
class frmSect : public velto::Form {
    Q_OBJECT
public:
    frmSect();

    static QString notAvailableText();
    // The section the dialog was opened on ("Документация", "Комплекты", "Примечание").
    QString section() const { return m_section; }
    void setSection(const QString& section);

    // The line-breaking edit of the window's heading boxes: nothing is restricted yet.
    void TextBoxKeyUp(QPlainTextEdit* box, const QString& reference, int keyCode, int shift,
                      const QString& extra);

public Q_SLOTS:
    void cmdClose_Click();

protected:
    void Form_Load() override;

private:
    QString m_section;
    QLabel* lblInfo = nullptr;
    QPushButton* cmdClose = nullptr;
};
