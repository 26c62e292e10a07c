#pragma once

#include <QComboBox>

namespace wid {

// A combo box with editable text whose opening drop-down list is reported first, so that the
// list can be fitted; a typed text is not inserted as an entry.
class EditCombo : public QComboBox {
    Q_OBJECT
public:
    explicit EditCombo(QWidget* parent = nullptr);

    void showPopup() override;

Q_SIGNALS:
    // The drop-down list is about to open.
    void dropDown();
};

} // namespace wid
