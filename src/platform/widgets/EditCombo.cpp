// The combo box with editable text whose opening drop-down list is reported first.

#include "platform/widgets/EditCombo.h"

#include <QLineEdit>

namespace wid {

// Made editable by giving it its line edit: QComboBox::setEditable would also make the
// drop-down list's frame and view at once, which the box otherwise makes when the list is
// first wanted, and a window makes many boxes whose lists are never opened. The line edit
// brings the box's completer as setEditable's does; the box takes the size it would take.
EditCombo::EditCombo(QWidget* parent) : QComboBox(parent)
{
    setLineEdit(new QLineEdit(this));
    if (!testAttribute(Qt::WA_Resized)) adjustSize();
    setInsertPolicy(QComboBox::NoInsert);
}

void EditCombo::showPopup()
{
    Q_EMIT dropDown();
    QComboBox::showPopup();
}

} // namespace wid
