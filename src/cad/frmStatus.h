#pragma once

#include <QLabel>
#include <QWidget>

// A small progress window with one label; shown modeless by the commands that walk a model
// or a drawing.
class frmStatus : public QWidget {
    Q_OBJECT
public:
    explicit frmStatus(QWidget* parent = nullptr);
    QLabel* lblState;
};
