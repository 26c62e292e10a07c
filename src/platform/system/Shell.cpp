#include "platform/system/Shell.h"

#include <QDesktopServices>
#include <QUrl>

namespace sys {

bool DesktopShell::openFile(const QString& path)
{
    return QDesktopServices::openUrl(QUrl::fromLocalFile(path));
}

bool DesktopShell::openAddress(const QString& address)
{
    return QDesktopServices::openUrl(QUrl(address));
}

} // namespace sys
