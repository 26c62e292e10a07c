// The list-valued settings (one number per section): empty rows between records and sections, the
// items reserve and the items step, each read by its key and default in the settings table, and
// each entry read by its section.

#include "core/ListSettings.h"

#include "core/Settings.h"
#include "core/SettingsTable.h"
#include "core/SystemCalls.h"
#include "platform/runtime/Error.h"
#include "platform/runtime/Numbers.h"

#include <algorithm>
#include <array>
#include <stdexcept>
#include <string>

namespace velto {

QString ReadSettingText(const QString& exeName, const QString& key, const QString& defaultText)
{
    return ReadSetting(exeName, QStringLiteral("Settings"), key).value_or(defaultText);
}

namespace {

template <std::size_t N>
void loadList(std::array<std::int32_t, N>& list, const QString& exeName, Opt opt,
              std::int32_t fallback)
{
    const SettingRow& row = SettingRowOf(opt);
    const QString& key = row.key;
    const QString text = ReadSettingText(exeName, key, row.defaultText);
    // Nothing is trimmed and empty items count; an empty text has no items.
    const QStringList items = text.isEmpty() ? QStringList() : text.split(QLatin1Char(','));
    if (items.size() != qsizetype(N)) {
        list.fill(fallback);
        return;
    }
    std::array<std::int32_t, N> values{};
    for (std::size_t i = 0; i < N; ++i) {
        try {
            values[i] = rt::CLng(items[qsizetype(i)]);
        } catch (const rt::Error& e) {
            list.fill(fallback);
            throw rt::Error(
                QStringLiteral("%1: \"%2\" — %3").arg(key, items[qsizetype(i)], e.description()),
                e.number());
        }
    }
    list = values;
}

} // namespace

void LoadItemsStep(Settings& settings, const QString& exeName, const std::int32_t& fallback)
{
    loadList(settings.ItemsStepBeteenRecords, exeName, Opt::ItemsStepBeteenRecords, fallback);
}

void LoadItemsReserve(Settings& settings, const QString& exeName, const std::int32_t& fallback)
{
    loadList(settings.ItemsReserveBeteenSections, exeName, Opt::ItemsReserveBeteenSections,
             fallback);
}

void LoadEmptyRowsBetweenRecords(Settings& settings, const QString& exeName,
                                 const std::int32_t& fallback)
{
    loadList(settings.EmptyRowsBeteenRecords, exeName, Opt::EmptyRowsBeteenRecords, fallback);
}

void LoadEmptyRowsBetweenSections(Settings& settings, const QString& exeName,
                                  const std::int32_t& fallback)
{
    loadList(settings.EmptyRowsBeteenSections, exeName, Opt::EmptyRowsBeteenSections, fallback);
}

namespace {

// The entry of a list for a section, by the order of the sections the list stores.
template <std::size_t N, std::size_t M>
std::int32_t entryOf(const std::array<std::int32_t, N>& list,
                     const std::array<SpecSection, M>& sections, SpecSection section,
                     const char* key)
{
    static_assert(M <= N);
    const auto at = std::find(sections.begin(), sections.end(), section);
    if (at == sections.end())
        throw std::out_of_range(std::string(key) + ": no entry for section " +
                                std::to_string(int(section)));
    return list[std::size_t(at - sections.begin())];
}

} // namespace

std::int32_t Settings::itemsStep(SpecSection section) const
{
    return entryOf(ItemsStepBeteenRecords, ItemsStepSections, section, "ItemsStepBeteenRecords");
}

std::int32_t Settings::itemsReserve(SpecSection section) const
{
    return entryOf(ItemsReserveBeteenSections, ItemsReserveSections, section,
                   "ItemsReserveBeteenSections");
}

std::int32_t Settings::emptyRowsBetweenRecords(SpecSection section) const
{
    return entryOf(EmptyRowsBeteenRecords, EmptyRowsSections, section, "EmptyRowsBeteenRecords");
}

std::int32_t Settings::emptyRowsBeforeHeading(SpecSection section) const
{
    return entryOf(EmptyRowsBeteenSections, EmptyRowsSections, section, "EmptyRowsBeteenSections");
}

std::int32_t Settings::emptyRowsBeforeNotes() const
{
    return EmptyRowsBeteenSections.back();
}

} // namespace velto
