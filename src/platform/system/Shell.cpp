#include "platform/system/Shell.h"

#include <QDesktopServices>
#include <QUrl>

namespace sys {

namespace {
ShellOpener& currentOpener()
{
    static ShellOpener opener;
    return opener;
}
} // namespace

bool OpenWithDesktop(const QString& path)
{
    if (currentOpener()) return currentOpener()(path);
    return QDesktopServices::openUrl(QUrl::fromLocalFile(path));
}

bool OpenAddress(const QString& address)
{
    if (currentOpener()) return currentOpener()(address);
    return QDesktopServices::openUrl(QUrl(address));
}

void setShellOpener(ShellOpener opener)
{
    currentOpener() = std::move(opener);
}

} // namespace sys
