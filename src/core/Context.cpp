// The program context: its shared objects torn down in order, the CAD session shut down at its end,
// and the installed context that ctx() returns (ContextScope).

#include "core/Context.h"

#include "core/ExecOptions.h"
#include "core/Forms.h"
#include "core/Messages.h"
#include "core/Settings.h"
#include "platform/cadmodel/Application.h"
#include "platform/system/Printers.h"
#include "platform/system/SettingsStore.h"
#include "platform/system/Shell.h"
#include "platform/system/SingleInstance.h"
#include "platform/system/Workstation.h"
#include "platform/widgets/FileDialogs.h"
#include "platform/widgets/MessageService.h"

#include <stdexcept>

namespace velto {

Context::Context()
    : settings(std::make_unique<Settings>()), execOptions(std::make_unique<ExecOptions>()),
      messages(std::make_shared<wid::ScreenMessages>()),
      fileDialogs(std::make_shared<wid::ScreenFileDialogs>()),
      shell(std::make_shared<sys::DesktopShell>()),
      printers(std::make_shared<sys::SystemPrinters>()),
      settingsStore(std::make_shared<sys::SettingsStore>()),
      cadSession(std::make_shared<cadm::Session>()), forms(std::make_unique<FormRegistry>()),
      instanceLock(std::make_unique<sys::SingleInstance>()),
      keyboardLayout(std::make_unique<sys::KeyboardLayout>())
{
}

// The subsystem objects go first, while the services they hand their last changes to (the
// CAD session above all) still stand.
Context::~Context()
{
    RefDes.reset();
    Specification.reset();
    Gorvix.reset();
    AttDoc.reset();
    OccuArray.clear();
    Velto.reset();
    AIApp.reset();
    DesiDocDB.reset();
    Func.reset();
    // The CAD application keeps every change for its user: changed documents are written back
    // when the program's context ends.
    endCadSession();
}

void Context::endCadSession()
{
    if (!cadSession) return;
    QStringList failures;
    try {
        failures = cadSession->shutdown();
    } catch (const std::exception& e) {
        failures << DescriptionOf(e);
    }
    for (const QString& f : failures) {
        try {
            ReportNotWritten(f, QStringLiteral("Изменения не сохранены."));
        } catch (const std::exception& e) {
            qWarning("%s", e.what()); // no message service left to say it
        }
    }
}

namespace {
Context*& currentSlot()
{
    static Context* current = nullptr; // the installed scope's context, not a context itself
    return current;
}
} // namespace

Context& ctx()
{
    Context* c = currentSlot();
    if (!c)
        throw std::logic_error("velto::ctx(): no program context is installed; the program, "
                               "each tool and each test install one with a ContextScope");
    return *c;
}

Context* currentContext() noexcept
{
    return currentSlot();
}

ContextScope::ContextScope() : m_ctx(std::make_unique<Context>()), m_previous(currentSlot())
{
    if (m_previous) {
        m_ctx->messages = m_previous->messages;
        m_ctx->fileDialogs = m_previous->fileDialogs;
        m_ctx->shell = m_previous->shell;
        m_ctx->printers = m_previous->printers;
        m_ctx->settingsStore = m_previous->settingsStore;
        m_ctx->cadSession = m_previous->cadSession;
        m_ctx->programEnd = m_previous->programEnd;
    }
    currentSlot() = m_ctx.get();
}

// The context is destroyed while it is still the current one, so that what its objects do
// at their end reaches their own services.
ContextScope::~ContextScope()
{
    m_ctx.reset();
    currentSlot() = m_previous;
}

} // namespace velto
