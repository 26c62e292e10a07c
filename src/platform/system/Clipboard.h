#pragma once

#include <QString>

namespace sys {

// The text on the desktop's clipboard; empty without one (no text there, or a program run
// without a graphical application).
QString ClipboardText();

} // namespace sys
