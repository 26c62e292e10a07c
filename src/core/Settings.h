#pragma once

#include <QString>

namespace velto {

// The start-up settings: one member a key, named after the key, loaded by GetSettingReg.
struct Settings {
};

} // namespace velto
