#pragma once

// The one shape of an operation that catches its own failures: it runs its body, turns a
// layer's exception into one box "<operation>: <description>" and gives its fallback result.
// The exceptions caught are rt::Error (its description) and any other std::exception (its
// what()); anything else is no failure of a layer and goes on to the caller.

#include "core/Messages.h"

#include <QString>
#include <exception>
#include <utility>

namespace velto {

// How a caught failure is shown: in one of the program's boxes, or with the exclamation icon
// under an object's own title.
class FailureReport {
public:
    FailureReport(QString operation, FailureBox box = FailureBox::Program);
    // The exclamation box titled with the object's own title instead of the program's.
    static FailureReport titled(QString operation, QString title);

    const QString& operation() const { return m_operation; }
    // Shows "<operation>: <description>".
    void show(const QString& description) const;
    void show(const std::exception& e) const;

private:
    QString m_operation;
    FailureBox m_box;
    QString m_title; // the object's own title; empty when m_box decides
};

// Runs body and gives its result; a layer's exception is shown by report and gives fallback.
template <class T, class Body> T CatchFailure(const FailureReport& report, T fallback, Body&& body)
{
    try {
        return std::forward<Body>(body)();
    } catch (const std::exception& e) {
        report.show(e);
    }
    return fallback;
}

// For a body that gives nothing: true when it ran to its end, false when it failed and was
// reported.
template <class Body> bool CatchFailure(const FailureReport& report, Body&& body)
{
    try {
        std::forward<Body>(body)();
        return true;
    } catch (const std::exception& e) {
        report.show(e);
    }
    return false;
}

} // namespace velto
