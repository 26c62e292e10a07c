// The label of a window laid out as cells: caption, colours, border and clicks.

#include "platform/widgets/Label.h"

#include "platform/widgets/TextBox.h"

#include <QMouseEvent>
#include <QPalette>

namespace wid {

Label::Label(const QString& caption, QWidget* parent) : QLabel(caption, parent)
{
    setTextFormat(Qt::PlainText);
    applyLook();
}

void Label::setBackColor(quint32 bgr)
{
    m_back = bgr & 0xFFFFFF;
    applyLook();
}

void Label::setForeColor(quint32 bgr)
{
    m_fore = bgr & 0xFFFFFF;
    applyLook();
}

void Label::setOpaque(bool opaque)
{
    m_opaque = opaque;
    applyLook();
}

void Label::setBorder(bool border)
{
    m_border = border;
    applyLook();
}

void Label::setCentred(bool centred)
{
    m_centred = centred;
    applyLook();
}

void Label::applyLook()
{
    QPalette p = palette();
    p.setColor(QPalette::WindowText, ColorFromBgr(m_fore));
    if (m_opaque) p.setColor(QPalette::Window, ColorFromBgr(m_back));
    setPalette(p);
    setAutoFillBackground(m_opaque);
    setFrameShape(m_border ? QFrame::Box : QFrame::NoFrame);
    setLineWidth(1);
    setAlignment((m_centred ? Qt::AlignHCenter : Qt::AlignLeft) | Qt::AlignTop);
}

void Label::mouseReleaseEvent(QMouseEvent* event)
{
    QLabel::mouseReleaseEvent(event);
    if (event->button() == Qt::LeftButton && rect().contains(event->position().toPoint()))
        Q_EMIT Click();
}

void Label::mouseDoubleClickEvent(QMouseEvent* event)
{
    QLabel::mouseDoubleClickEvent(event);
    if (event->button() == Qt::LeftButton) Q_EMIT DblClick();
}

} // namespace wid
