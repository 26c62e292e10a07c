#include "core/Context.h"

#include "core/Settings.h"

namespace velto {

Context::Context() : settings(std::make_unique<Settings>()) {}
Context::~Context() = default;

namespace {
Context*& currentSlot()
{
    static Context* current = nullptr;
    return current;
}
} // namespace

Context& ctx()
{
    Context*& c = currentSlot();
    if (!c) {
        static Context fallback;
        c = &fallback;
    }
    return *c;
}

ContextScope::ContextScope() : m_ctx(std::make_unique<Context>()), m_previous(&ctx())
{
    currentSlot() = m_ctx.get();
}

ContextScope::~ContextScope()
{
    currentSlot() = m_previous;
}

} // namespace velto
