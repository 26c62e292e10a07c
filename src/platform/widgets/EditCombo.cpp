// The combo box with editable text whose opening drop-down list is reported first, and whose
// completer is made when it is first wanted.

#include "platform/widgets/EditCombo.h"

#include <QCompleter>
#include <QCoreApplication>
#include <QEvent>
#include <QLineEdit>
#include <QPointer>

namespace wid {

// The box's line edit: the events that can complete a text (focus, keys, input method) reach
// it whether they were sent to the box, which hands them on, or to the line edit itself, and
// each first has the box make its completer.
class EditComboLine : public QLineEdit {
public:
    explicit EditComboLine(EditCombo* box) : QLineEdit(box), m_box(box) {}

protected:
    bool event(QEvent* e) override
    {
        switch (e->type()) {
        case QEvent::FocusIn:
            if (!m_box->m_completerMade) m_box->makeCompleter(true);
            break;
        case QEvent::KeyPress:
        case QEvent::ShortcutOverride:
        case QEvent::InputMethod:
            if (!m_box->m_completerMade) m_box->makeCompleter(false);
            break;
        default:
            break;
        }
        return QLineEdit::event(e);
    }

private:
    EditCombo* m_box;
};

namespace {

// A completer the line edit holds while the box takes it, so that QComboBox::setLineEdit makes
// none of its own; one for all boxes, held by none afterwards.
QCompleter* standIn()
{
    static QPointer<QCompleter> c;
    if (!c) c = new QCompleter(QCoreApplication::instance());
    return c;
}

} // namespace

// Made editable by giving it its line edit: QComboBox::setEditable would also make the
// drop-down list's frame and view at once, which the box otherwise makes when the list is
// first wanted, and a window makes many boxes whose lists are never opened. The box takes the
// size it would take.
EditCombo::EditCombo(QWidget* parent) : QComboBox(parent)
{
    auto* line = new EditComboLine(this);
    line->setCompleter(standIn());
    setLineEdit(line);
    line->setCompleter(nullptr);
    if (!testAttribute(Qt::WA_Resized)) adjustSize();
    setInsertPolicy(QComboBox::NoInsert);
}

// The completer as QComboBox::setLineEdit makes it: the box's items, inline, whatever the
// case. The line edit joins it to itself (its completions go in through that) each time it
// takes the focus; made while the focus comes in, it is left unjoined here so that the line
// edit's focus handling joins it once, as it joins a completer made with the box.
void EditCombo::makeCompleter(bool focusComing)
{
    m_completerMade = true;
    QLineEdit* line = lineEdit();
    if (!line || line->completer()) return;
    auto* completer = new QCompleter(model(), line);
    completer->setCaseSensitivity(Qt::CaseInsensitive);
    completer->setCompletionMode(QCompleter::InlineCompletion);
    completer->setCompletionColumn(modelColumn());
    QComboBox::setCompleter(completer);
    if (focusComing) QObject::disconnect(completer, nullptr, line, nullptr);
}

QCompleter* EditCombo::completer() const
{
    if (!m_completerMade) const_cast<EditCombo*>(this)->makeCompleter(false);
    return QComboBox::completer();
}

void EditCombo::setCompleter(QCompleter* completer)
{
    m_completerMade = true;
    QComboBox::setCompleter(completer);
}

void EditCombo::showPopup()
{
    Q_EMIT dropDown();
    QComboBox::showPopup();
}

} // namespace wid
