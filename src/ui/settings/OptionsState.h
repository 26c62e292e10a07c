#pragma once

#include "core/Settings.h"
#include "core/SettingsTable.h"

#include <QString>
#include <QVariant>
#include <array>

namespace velto::options {

// The settings the dialog tracks and their keys: rows of the settings table.
using velto::kOptCount;
using velto::Opt;

// The settings key of a tracked setting; a group gives the name its keys share
// ("AttrNamesFor", "PartsListTitleFor", "PoziSymbolWidth"), the administrators "Admins" and
// the title-field map "AttrubuteToTitle".
QString OptKeyName(Opt opt);

// What the dialog has recorded since it opened: per tracked setting its pending value (in the
// form it is saved: bool, text or number; a list of texts for a group) and its changed mark,
// the pending title-field map, and the load guard under which nothing is recorded.
class OptionsState {
public:
    // Nothing pending, every mark clear, the guard off.
    OptionsState() = default;

    QVariant pending(Opt opt) const { return m_pending[size_t(opt)]; }
    bool changed(Opt opt) const { return m_changed[size_t(opt)]; }

    // Takes the value as pending and sets the mark as given.
    void record(Opt opt, const QVariant& value, bool changed);
    // A Boolean or text setting: marked when the value differs from the current one (texts
    // compared exactly).
    void recordBool(Opt opt, bool value, bool current) { record(opt, value, value != current); }
    void recordText(Opt opt, const QString& value, const QString& current)
    {
        record(opt, value, value != current);
    }
    void clearMark(Opt opt) { m_changed[size_t(opt)] = false; }
    // The marks as they stand, and those set again: what an Apply whose settings could not be
    // written gives back, for the next Apply to write them.
    using Marks = std::array<bool, kOptCount>;
    Marks marks() const { return m_changed; }
    void keepMarks(const Marks& marks)
    {
        for (size_t i = 0; i < marks.size(); ++i)
            m_changed[i] = m_changed[i] || marks[i];
    }

    // True when any mark is set: what enables "Принять" and "OK".
    bool ApplyEnabled() const;

    // The load guard: while it is set the handlers record nothing.
    bool loading() const { return m_loading; }
    void setLoading(bool on) { m_loading = on; }

    // The pending title-field map: the model parameter names and the to-title flags.
    Settings::TitleFields& titleMap() { return m_titleMap; }
    const Settings::TitleFields& titleMap() const { return m_titleMap; }

private:
    std::array<QVariant, kOptCount> m_pending{};
    std::array<bool, kOptCount> m_changed{};
    bool m_loading = false;
    Settings::TitleFields m_titleMap{};
};

// Sets the load guard for a scope and gives it back its earlier value.
class LoadGuard {
public:
    explicit LoadGuard(OptionsState& state) : m_state(state), m_was(state.loading())
    {
        state.setLoading(true);
    }
    ~LoadGuard() { m_state.setLoading(m_was); }
    LoadGuard(const LoadGuard&) = delete;
    LoadGuard& operator=(const LoadGuard&) = delete;

private:
    OptionsState& m_state;
    bool m_was;
};

} // namespace velto::options
