// The small progress window with one label: its construction.

#include "cad/frmStatus.h"

#include <QVBoxLayout>

frmStatus::frmStatus(QWidget* parent) : QWidget(parent, Qt::Tool | Qt::WindowStaysOnTopHint)
{
    setWindowTitle(QStringLiteral("Переименование видов"));
    lblState = new QLabel(this);
    lblState->setObjectName(QStringLiteral("lblState"));
    lblState->setMinimumWidth(280);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(lblState);
}
