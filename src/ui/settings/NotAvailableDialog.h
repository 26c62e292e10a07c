#pragma once

#include "core/Forms.h"

#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

namespace velto {

// The body of a dialog that is not available yet: its text and a close button, named
// "lblInfo" and "cmdClose", laid out on the form.
inline void BuildNotAvailableDialog(Form& form, const QString& text, QLabel*& lblInfo,
                                    QPushButton*& cmdClose)
{
    auto* client = new QWidget;
    auto* layout = new QVBoxLayout(client);
    lblInfo = new QLabel(text, client);
    lblInfo->setObjectName(QStringLiteral("lblInfo"));
    lblInfo->setWordWrap(true);
    cmdClose = new QPushButton(QStringLiteral("Закрыть"), client);
    cmdClose->setObjectName(QStringLiteral("cmdClose"));
    layout->addWidget(lblInfo);
    layout->addWidget(cmdClose);
    form.setCentralWidget(client);
    form.resize(420, 120);
}

} // namespace velto
