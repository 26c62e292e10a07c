#pragma once

#include <QString>
#include <cstdint>

namespace velto {

struct Settings;

// The list-valued settings: one whole number per section, stored as one comma-joined text.
// Each loader reads its key (with its default, from the settings table, SettingsTable.h) from
// the store of the program named exeName into its list of the settings. A text with the wrong
// number of items gives every entry the fallback. An item that is no 32-bit whole number gives
// every entry the fallback as well (the list is never left half loaded) and then throws rt::Error
// with the conversion's description, so that the caller reports it. "ItemsStepBeteenRecords", 6
// items
void LoadItemsStep(Settings& settings, const QString& exeName, const std::int32_t& fallback);
// "ItemsReserveBeteenSections", 6 items
void LoadItemsReserve(Settings& settings, const QString& exeName, const std::int32_t& fallback);
// "EmptyRowsBeteenRecords", 8 items
void LoadEmptyRowsBetweenRecords(Settings& settings, const QString& exeName,
                                 const std::int32_t& fallback);
// "EmptyRowsBeteenSections", 9 items
void LoadEmptyRowsBetweenSections(Settings& settings, const QString& exeName,
                                  const std::int32_t& fallback);

// Reads a start-up key of section "Settings" of the store of the program named exeName; the
// default when the key is not stored (or the store cannot be read).
QString ReadSettingText(const QString& exeName, const QString& key, const QString& defaultText);

} // namespace velto
