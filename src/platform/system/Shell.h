#pragma once

#include <QString>
#include <functional>

namespace sys {

// Opens a file with the desktop's opener for its kind (the user manual, a PDF). Returns false
// when no opener could be started. A test replaces the opener to see what would be opened.
bool OpenWithDesktop(const QString& path);
// Opens a web address with the desktop's handler for addresses (through the same opener).
bool OpenAddress(const QString& address);

using ShellOpener = std::function<bool(const QString& path)>;
// Installs an opener; an empty one restores the desktop's.
void setShellOpener(ShellOpener opener);

} // namespace sys
