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

void setShellOpener(ShellOpener opener)
{
    currentOpener() = std::move(opener);
}

} // namespace sys
