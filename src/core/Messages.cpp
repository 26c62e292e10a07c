// The program's message boxes: the program title, a user's text as a message quotes it,
// ProgramMsgBox, warnings and plain boxes, held boxes, failure reports, the status text, the
// user manual and web addresses.

#include "core/Messages.h"

#include "core/Context.h"
#include "core/Failure.h"
#include "core/PathHelpers.h"
#include "platform/runtime/Error.h"
#include "platform/runtime/MessageService.h"
#include "platform/runtime/StatusReporter.h"
#include "platform/system/Shell.h"

#include <QCoreApplication>
#include <QFileInfo>
#include <stdexcept>
#include <utility>

namespace velto {

QString ProgramTitle()
{
    const Context& c = ctx();
    return c.AppTitle + QLatin1Char(' ') + QString::number(c.VersionMajor) + QLatin1Char('.') +
           QStringLiteral("%1").arg(c.VersionMinor, 2, 10, QLatin1Char('0'));
}

QString QuotedText(const QString& text)
{
    if (text.size() <= kQuotedTextLength) return text;
    qsizetype cut = kQuotedTextLength;
    // A letter of two code units is not cut in half.
    if (text.at(cut - 1).isHighSurrogate()) --cut;
    return text.left(cut) + QChar(0x2026);
}

namespace {
thread_local HeldBoxes* t_heldBoxes = nullptr;
}

HeldBoxes::Holding::Holding(HeldBoxes& boxes) : m_outer(std::exchange(t_heldBoxes, &boxes)) {}

HeldBoxes::Holding::~Holding()
{
    t_heldBoxes = m_outer;
}

void HeldBoxes::show()
{
    for (const Box& b : std::exchange(m_boxes, {}))
        MsgBox(b.text, b.style, b.title);
}

int MsgBox(const QString& text, int style, const QString& title)
{
    if (HeldBoxes* held = t_heldBoxes) {
        if ((style & 7) != rt::mb::OK)
            throw std::logic_error("a box that asks cannot be held for another thread: " +
                                   text.toStdString());
        held->m_boxes.push_back({text, style, title});
        return rt::mb::ResOK;
    }
    return ctx().messages->MsgBox(text, style, title);
}

int ProgramMsgBox(const QString& text, int style)
{
    return MsgBox(text, style + rt::mb::Exclamation, ProgramTitle());
}

int AppMsgBox(const QString& text, int style)
{
    return MsgBox(text, style, ctx().AppTitle);
}

int WarningBox(const QString& text)
{
    return AppMsgBox(text, rt::mb::Exclamation);
}

int PlainBox(const QString& text)
{
    return AppMsgBox(text, rt::mb::OK);
}

void ReportFailure(const QString& operation, const QString& description, FailureBox box)
{
    FailureReport(operation, box).show(description);
}

QString DescriptionOf(const std::exception& e)
{
    if (const auto* r = dynamic_cast<const rt::Error*>(&e)) return r->description();
    return QString::fromUtf8(e.what());
}

void ReportFailure(const QString& operation, const std::exception& e, FailureBox box)
{
    FailureReport(operation, box).show(e);
}

bool ReportNotWritten(const QString& description, const QString& consequence)
{
    Context& c = ctx();
    // A file named by an earlier message, for the same reason, is not named again: the
    // program's end tries once more what a command could not write.
    if (c.notWrittenShown.contains(description)) return false;
    c.notWrittenShown.insert(description);
    ProgramMsgBox(consequence.isEmpty() ? description
                                        : description + QStringLiteral("\r\n") + consequence,
                  0);
    return true;
}

void SetStatusText(rt::StatusLine* panel, const QString& text)
{
    if (panel) panel->setText(text);
    QCoreApplication::processEvents();
}

void SetPanelText(rt::StatusReporter* bar, const QString& key, const QString& text)
{
    if (rt::StatusLine* panel = rt::PanelOf(bar, key)) SetStatusText(panel, text);
}

bool DoEventsStopRequested()
{
    QCoreApplication::processEvents();
    return ctx().StopFlag;
}

QString UserManualPath()
{
    return PathCombine(ctx().ProgramFolder, ProgramTitle() + QStringLiteral(".doc"));
}

void OpenUserManual()
{
    const QString path = UserManualPath();
    if (path.isEmpty() || !QFileInfo(path).isFile()) {
        WarningBox(QStringLiteral("Не найден файл ") + path);
        return;
    }
    if (!ctx().shell->openFile(path)) WarningBox(QStringLiteral("Невозможно запустить MS Word"));
}

bool OpenAddress(const QString& address)
{
    return ctx().shell->openAddress(address);
}

} // namespace velto
