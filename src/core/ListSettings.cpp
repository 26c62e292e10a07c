// The list-valued settings (one number per section): empty rows between records and sections, the
// items reserve and the items step.

#include "core/ListSettings.h"

#include "core/Settings.h"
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
void loadList(std::array<std::int32_t, N>& list, const QString& exeName, const QString& key,
              const QString& defaultText, std::int32_t fallback)
{
    const QString text = ReadSettingText(exeName, key, defaultText);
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
    loadList(settings.ItemsStepBeteenRecords, exeName, QStringLiteral("ItemsStepBeteenRecords"),
             QStringLiteral("1,1,1,1,1,1"), fallback);
}

void LoadItemsReserve(Settings& settings, const QString& exeName, const std::int32_t& fallback)
{
    loadList(settings.ItemsReserveBeteenSections, exeName,
             QStringLiteral("ItemsReserveBeteenSections"), QStringLiteral("0,0,0,0,0,0"), fallback);
}

void LoadEmptyRowsBetweenRecords(Settings& settings, const QString& exeName,
                                 const std::int32_t& fallback)
{
    loadList(settings.EmptyRowsBeteenRecords, exeName, QStringLiteral("EmptyRowsBeteenRecords"),
             QStringLiteral("0,0,0,0,0,0,0,0"), fallback);
}

void LoadEmptyRowsBetweenSections(Settings& settings, const QString& exeName,
                                  const std::int32_t& fallback)
{
    // The default holds seven items where nine are read, so an absent key gives all nine
    // entries the fallback.
    loadList(settings.EmptyRowsBeteenSections, exeName, QStringLiteral("EmptyRowsBeteenSections"),
             QStringLiteral("1,1,1,1,1,1,1"), fallback);
}

} // namespace velto
