#pragma once

#include <QRect>
#include <QString>
#include <vector>

class QWidget;

namespace wid {

// A window's rectangle on the screen, frame included, in pixels.
QRect WindowRect(const QWidget* window);

// Keeps the window above other windows (or not). The window stays shown where it was.
bool SetStaysOnTop(QWidget* window, bool on);

// One top-level window of this program: its title and a handle (its identity as decimal text,
// stable while the window lives).
struct TopLevelWindow {
    QString title;
    QString handle;
    QWidget* widget = nullptr;
};

// The top-level windows of this program, in the order Qt keeps them. Windows of other
// programs are never listed, so nothing the program does with the list can reach them.
std::vector<TopLevelWindow> TopLevelWindows();

// The window of this program with that handle text, or null.
QWidget* WindowByHandle(const QString& handle);
QString HandleOf(const QWidget* window);

} // namespace wid
