#pragma once

// What the drawing-tool windows share: their menus made by name, the settings dialog opened
// over them, and the background of a field that is on or off.

#include <QKeySequence>
#include <QPalette>
#include <QString>
#include <functional>

class QAction;
class QLineEdit;
class QMainWindow;
class QMenu;
class QWidget;

namespace velto::tools {

// A menu of the window's menu bar with its object name.
QMenu* AddToolMenu(QMainWindow* window, const char* name, const QString& caption);
// An item of a menu with its object name and shortcut (for the window only), running the
// action when there is one.
QAction* AddToolMenuItem(QWidget* window, QMenu* menu, const char* name, const QString& caption,
                         const QKeySequence& keys, const std::function<void()>& action);
// "&Параметры...": the settings dialog shown modal with the window as its owner, the window
// out of its top-most state meanwhile and back in it afterwards.
void OpenOptionsOver(QWidget* window);
// The field's background from the application palette's role (the window's one for a field
// in use, the button face for one that is not).
void SetFieldBack(QLineEdit* field, QPalette::ColorRole role);

} // namespace velto::tools
