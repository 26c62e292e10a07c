#pragma once

// Temporary stand-in for the core message and status helpers until they are merged.

#if __has_include("core/Messages.h")
#include "core/Messages.h"
#include "platform/widgets/StatusPanel.h"
#else
#include "core/Context.h"
#include "platform/runtime/Error.h"
#include "platform/widgets/MessageService.h"

#include <QCoreApplication>
#include <QLabel>

namespace wid {
class StatusPanel : public QLabel {
public:
    explicit StatusPanel(QWidget* parent = nullptr) : QLabel(parent) {}
};
} // namespace wid

namespace velto {
inline QString ProgramTitle()
{
    return ctx().AppTitle + QLatin1Char(' ') + QString::number(ctx().VersionMajor) + QLatin1Char('.') +
           QStringLiteral("%1").arg(ctx().VersionMinor, 2, 10, QLatin1Char('0'));
}
inline int ProgramMsgBox(const QString& text, int style = 0)
{
    return wid::MsgBox(text, style + wid::mb::Exclamation, ProgramTitle());
}
inline int AppMsgBox(const QString& text, int style = 0) { return wid::MsgBox(text, style, ctx().AppTitle); }
inline int PlainBox(const QString& text) { return wid::MsgBox(text, 0, ctx().AppTitle); }
inline QString DescriptionOf(const std::exception& e)
{
    if (auto* r = dynamic_cast<const rt::Error*>(&e)) return r->description();
    return QString::fromUtf8(e.what());
}
inline void ReportFailure(const QString& operation, const std::exception& e)
{
    ProgramMsgBox(operation + QStringLiteral(": ") + DescriptionOf(e));
}
inline void SetStatusText(wid::StatusPanel* panel, const QString& text)
{
    if (panel) panel->setText(text);
    QCoreApplication::processEvents();
}
inline bool DoEventsStopRequested()
{
    QCoreApplication::processEvents();
    return ctx().StopFlag;
}
} // namespace velto
#endif
