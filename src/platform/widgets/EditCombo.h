#pragma once

#include <QComboBox>

namespace wid {

// A combo box with editable text whose opening drop-down list is reported first, so that the
// list can be fitted; a typed text is not inserted as an entry.
//
// Typing completes in the line, whatever the case, as in a box QComboBox::setEditable made. The
// completer that does it is made when the box first takes the focus or a key, or when it is
// asked for: a window makes many boxes that are never typed into. Its completer is therefore
// asked for and set through this class (QComboBox's completer() is null until then, and a
// completer set through QComboBox would be replaced by the one made).
class EditCombo : public QComboBox {
    Q_OBJECT
public:
    explicit EditCombo(QWidget* parent = nullptr);

    // The completer typing uses, made now if it was not yet.
    QCompleter* completer() const;
    // Takes the place of the completer the box makes; nullptr: typing completes nothing.
    void setCompleter(QCompleter* completer);

    void showPopup() override;

Q_SIGNALS:
    // The drop-down list is about to open.
    void dropDown();

private:
    friend class EditComboLine;
    // The completer QComboBox::setLineEdit would have made, made once; focusComing: while the
    // line edit takes the focus.
    void makeCompleter(bool focusComing);
    bool m_completerMade = false;
};

} // namespace wid
