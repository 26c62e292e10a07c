// What the drawing-tool windows share: their menus made by name, the settings dialog opened over
// them and field backgrounds.

#include "ui/tools/ToolWindows.h"

#include "core/Forms.h"
#include "core/Messages.h"
#include "core/SystemCalls.h"
#include "platform/widgets/MessageService.h"

#include <QAction>
#include <QApplication>
#include <QLineEdit>
#include <QMainWindow>
#include <QMenu>
#include <QMenuBar>
#include <QVariant>

namespace velto::tools {

QMenu* AddToolMenu(QMainWindow* window, const char* name, const QString& caption)
{
    QMenu* m = window->menuBar()->addMenu(caption);
    m->setObjectName(QLatin1String(name));
    return m;
}

QAction* AddToolMenuItem(QWidget* window, QMenu* menu, const char* name, const QString& caption,
                         const QKeySequence& keys, const std::function<void()>& action)
{
    QAction* a = menu->addAction(caption);
    a->setObjectName(QLatin1String(name));
    a->setShortcut(keys);
    a->setShortcutContext(Qt::WindowShortcut);
    if (action) QObject::connect(a, &QAction::triggered, window, action);
    return a;
}

void OpenOptionsOver(QWidget* window)
{
    const QString name = QStringLiteral("frmOptions");
    if (!velto::IsFormRegistered(name)) {
        velto::ProgramMsgBox(QStringLiteral("Окно «Параметры» пока недоступно."), wid::mb::OK);
        return;
    }
    velto::SetFormTopMost(window, false);
    if (velto::Form* options = velto::GetForm(name)) {
        options->setProperty("FormOwner", QVariant::fromValue<QObject*>(window));
        options->ShowModal();
    }
    velto::SetFormTopMost(window, true);
}

void SetFieldBack(QLineEdit* field, QPalette::ColorRole role)
{
    QPalette p = field->palette();
    p.setColor(QPalette::Base, QApplication::palette().color(role));
    field->setPalette(p);
}

} // namespace velto::tools
