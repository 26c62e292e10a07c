#pragma once

#include <QString>

class QObject;
class QWidget;

namespace wid {

// The name a control carries as its objectName: the plain name, or for an element of a control
// array the name with its index in parentheses ("fgSpec(1)", "picLimit(0)").
QString ControlName(const QString& name, int index = -1);

// Sets the control's objectName as ControlName gives it.
void SetControlName(QObject* control, const QString& name, int index = -1);

// The descendant of root with that control name, or null (the first one Qt finds).
QWidget* FindControl(const QObject* root, const QString& name, int index = -1);

} // namespace wid
