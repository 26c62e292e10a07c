#pragma once

#include "core/Forms.h"

class QLabel;
class QPushButton;

// The About window: the program title, a line about the program, the file version and a link
// to the maker's web page.
class frmAbout : public velto::Form {
    Q_OBJECT
public:
    static const QString kWebAddress;

    frmAbout();

public Q_SLOTS:
    void lblLink_Click();
    void cmdExit_Click();

protected:
    void Form_Load() override;
    bool eventFilter(QObject* watched, QEvent* event) override;
    // Enter and Esc close the window as its button does.
    void keyPressEvent(QKeyEvent* event) override;

private:
    QLabel* lblTitle;
    QLabel* lblText;
    QLabel* lblVersion;
    QLabel* lblLink;
    QPushButton* cmdExit;
};
