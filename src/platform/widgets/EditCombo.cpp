// The combo box with editable text whose opening drop-down list is reported first.

#include "platform/widgets/EditCombo.h"

namespace wid {

EditCombo::EditCombo(QWidget* parent) : QComboBox(parent)
{
    setEditable(true);
    setInsertPolicy(QComboBox::NoInsert);
}

void EditCombo::showPopup()
{
    Q_EMIT dropDown();
    QComboBox::showPopup();
}

} // namespace wid
