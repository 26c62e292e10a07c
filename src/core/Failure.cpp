// FailureReport: the one box an operation's caught failure is reported in, titled by the operation.

#include "core/Failure.h"

#include "platform/runtime/MessageService.h"

namespace velto {

// Joins the operation's name and the failure's description into one text and picks the box that
// shows it. A title set through titled() takes precedence over the box kind, and an exception is
// turned into its description first, then takes the same path.
FailureReport::FailureReport(QString operation, FailureBox box)
    : m_operation(std::move(operation)), m_box(box)
{
}

FailureReport FailureReport::titled(QString operation, QString title)
{
    // This kind counts only when the title is empty: show() then falls through to the warning box.
    FailureReport r(std::move(operation), FailureBox::Warning);
    r.m_title = std::move(title);
    return r;
}

void FailureReport::show(const QString& description) const
{
    const QString text = m_operation + QStringLiteral(": ") + description;
    if (!m_title.isEmpty()) {
        MsgBox(text, rt::mb::Exclamation, m_title);
        return;
    }
    switch (m_box) {
    case FailureBox::Program:
        ProgramMsgBox(text, rt::mb::OK);
        break;
    case FailureBox::Warning:
        WarningBox(text);
        break;
    case FailureBox::Plain:
        PlainBox(text);
        break;
    }
}

void FailureReport::show(const std::exception& e) const
{
    show(DescriptionOf(e));
}

} // namespace velto
