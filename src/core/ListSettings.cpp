// The list-valued settings (one number per section): empty rows between records and sections, the
// items reserve and the items step, each read by its key and default in the settings table.

#include "core/ListSettings.h"

#include "core/Settings.h"
#include "core/SettingsTable.h"
#include "core/SystemCalls.h"
#include "platform/runtime/Error.h"
#include "platform/runtime/Numbers.h"

#include <array>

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

} // namespace velto
