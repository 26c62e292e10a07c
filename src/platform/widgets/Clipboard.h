#pragma once

#include <QString>

namespace wid {

// The text on the system's clipboard; empty when it holds no text or there is no clipboard.
QString ClipboardText();

} // namespace wid
