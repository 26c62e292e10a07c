// What the dialog has recorded: each tracked setting's pending value with its changed mark, and
// whether applying is enabled.

#include "ui/settings/OptionsState.h"

#include <algorithm>

namespace velto::options {

QString OptKeyName(Opt opt)
{
    return SettingRowOf(opt).key;
}

void OptionsState::record(Opt opt, const QVariant& value, bool changed)
{
    m_pending[size_t(opt)] = value;
    m_changed[size_t(opt)] = changed;
}

bool OptionsState::ApplyEnabled() const
{
    return std::any_of(m_changed.begin(), m_changed.end(), [](bool on) { return on; });
}

} // namespace velto::options
