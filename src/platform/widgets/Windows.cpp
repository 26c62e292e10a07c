// The top-level windows: found by handle, their rectangles and kept above others.

#include "platform/widgets/Windows.h"

#include <QApplication>
#include <QWidget>
#include <QWindow>

namespace wid {

QRect WindowRect(const QWidget* window)
{
    return window ? window->frameGeometry() : QRect(0, 0, 0, 0);
}

bool SetStaysOnTop(QWidget* window, bool on)
{
    if (!window) return false;
    const bool visible = window->isVisible();
    if (visible && window->windowHandle()) {
        // A shown window keeps its native window and its place: only the window system is
        // told, as a change of the widget's flags would make the window anew.
        Qt::WindowFlags flags = window->windowFlags();
        flags.setFlag(Qt::WindowStaysOnTopHint, on);
        window->overrideWindowFlags(flags);
        window->windowHandle()->setFlags(flags);
        return true;
    }
    const QRect geometry = window->geometry();
    window->setWindowFlag(Qt::WindowStaysOnTopHint, on);
    // Changing a window flag hides the window; show it again in its place.
    if (visible) {
        window->setGeometry(geometry);
        window->show();
    }
    return true;
}

QString HandleOf(const QWidget* window)
{
    return QString::number(reinterpret_cast<quintptr>(window));
}

std::vector<TopLevelWindow> TopLevelWindows()
{
    std::vector<TopLevelWindow> out;
    for (QWidget* w : QApplication::topLevelWidgets())
        out.push_back({w->windowTitle(), HandleOf(w), w});
    return out;
}

QWidget* WindowByHandle(const QString& handle)
{
    for (QWidget* w : QApplication::topLevelWidgets())
        if (HandleOf(w) == handle) return w;
    return nullptr;
}

} // namespace wid
