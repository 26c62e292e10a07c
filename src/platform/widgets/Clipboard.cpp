// The text on the system's clipboard as the widgets read it.

#include "platform/widgets/Clipboard.h"

#include <QClipboard>
#include <QGuiApplication>

namespace wid {

QString ClipboardText()
{
    const QClipboard* clipboard = QGuiApplication::clipboard();
    return clipboard ? clipboard->text() : QString();
}

} // namespace wid
