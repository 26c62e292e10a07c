#pragma once

#include <QLabel>
#include <QProgressBar>
#include <QWidget>

// The progress window of the frames update: the state line, the closing message and the
// progress bar over the definitions found in the master drawing.
class frmSplitPamka : public QWidget {
    Q_OBJECT
public:
    explicit frmSplitPamka(QWidget* parent = nullptr);
    QLabel* lblState;
    QLabel* lblMessage;
    QProgressBar* ProgressBar1;

    // How long the closing message stays before the window goes (ms).
    static int closeDelayMs;
};
