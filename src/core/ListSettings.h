#pragma once

#include <QString>
#include <cstdint>

namespace velto {

// The list-valued settings: one whole number per section, stored as one comma-joined text.
// Each loader reads its key into its list of Settings. A text with the wrong number of items
// gives every entry the fallback. An item that is no 32-bit whole number gives every entry the
// fallback as well (the list is never left half loaded) and then throws rt::Error with the
// conversion's description, so that the caller reports it.
void LoadItemsStep(const std::int32_t& fallback);               // "ItemsStepBeteenRecords", 6 items
void LoadItemsReserve(const std::int32_t& fallback);            // "ItemsReserveBeteenSections", 6
void LoadEmptyRowsBetweenRecords(const std::int32_t& fallback); // "EmptyRowsBeteenRecords", 8
void LoadEmptyRowsBetweenSections(const std::int32_t& fallback); // "EmptyRowsBeteenSections", 9

// Reads a start-up key of section "Settings" of the program's store; the default when the key
// is not stored (or the store cannot be read).
QString ReadSettingText(const QString& key, const QString& defaultText);

} // namespace velto
