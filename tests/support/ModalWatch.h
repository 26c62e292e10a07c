#pragma once

// Answers the modal windows of one name in the windows' tests.

#include "core/Forms.h"

#include <QObject>
#include <QString>
#include <QTimer>
#include <functional>
#include <utility>

// Answers the modal windows of that name while it lives: runs `inside` while one is open, once
// its own code no longer serves the event queue (its load or a reading as it shows), then closes
// it. Counts the windows it saw.
class ModalWatch {
public:
    explicit ModalWatch(QString name, std::function<void(velto::Form&)> inside = {})
        : m_name(std::move(name)), m_inside(std::move(inside))
    {
        m_timer.setInterval(0);
        QObject::connect(&m_timer, &QTimer::timeout, [this] {
            velto::Form* f = velto::LoadedForm(m_name);
            if (!f || !f->isVisible() || f->isWorking()) return;
            ++m_seen;
            if (m_inside) m_inside(*f);
            f->Unload();
        });
        m_timer.start();
    }
    int seen() const { return m_seen; }

private:
    QString m_name;
    std::function<void(velto::Form&)> m_inside;
    QTimer m_timer;
    int m_seen = 0;
};
