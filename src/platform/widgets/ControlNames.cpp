// The names controls carry as their objectName, set and found.

#include "platform/widgets/ControlNames.h"

#include <QObject>
#include <QWidget>

namespace wid {

QString ControlName(const QString& name, int index)
{
    if (index < 0) return name;
    return QStringLiteral("%1(%2)").arg(name).arg(index);
}

void SetControlName(QObject* control, const QString& name, int index)
{
    if (control) control->setObjectName(ControlName(name, index));
}

QWidget* FindControl(const QObject* root, const QString& name, int index)
{
    if (!root) return nullptr;
    return root->findChild<QWidget*>(ControlName(name, index));
}

} // namespace wid
