// The text on the desktop's clipboard.

#include "platform/system/Clipboard.h"

#include <QClipboard>
#include <QGuiApplication>

namespace sys {

QString ClipboardText()
{
    if (!qobject_cast<QGuiApplication*>(QCoreApplication::instance())) return QString();
    const QClipboard* clipboard = QGuiApplication::clipboard();
    return clipboard ? clipboard->text() : QString();
}

} // namespace sys
