// The picture box: its picture, back colour and the mouse reported for drag bars.

#include "platform/widgets/PictureBox.h"

#include <QMouseEvent>
#include <QPalette>

namespace wid {

PictureBox::PictureBox(QWidget* parent) : QLabel(parent)
{
    setAlignment(Qt::AlignLeft | Qt::AlignTop);
    setTextFormat(Qt::PlainText);
    // Moves are reported without a button too, as the drag bars' pointer needs them.
    setMouseTracking(true);
}

void PictureBox::setPicture(const QPixmap& picture)
{
    if (picture.isNull())
        QLabel::clear();
    else
        setPixmap(picture);
}

QPixmap PictureBox::picture() const
{
    return pixmap();
}

bool PictureBox::hasPicture() const
{
    return !pixmap().isNull();
}

void PictureBox::setBackColor(const QColor& color)
{
    m_backColor = color;
    QPalette p = palette();
    p.setColor(QPalette::Window, color);
    setPalette(p);
    setAutoFillBackground(color.isValid());
}

void PictureBox::mousePressEvent(QMouseEvent* event)
{
    m_pressed = event->button() == Qt::LeftButton;
    Q_EMIT mouseDown(event->button(), event->modifiers(), event->position().toPoint());
    event->accept();
}

void PictureBox::mouseMoveEvent(QMouseEvent* event)
{
    Q_EMIT mouseMove(event->buttons(), event->modifiers(), event->position().toPoint());
    event->accept();
}

void PictureBox::mouseReleaseEvent(QMouseEvent* event)
{
    Q_EMIT mouseUp(event->button(), event->modifiers(), event->position().toPoint());
    const bool click = m_pressed && event->button() == Qt::LeftButton &&
                       rect().contains(event->position().toPoint());
    m_pressed = false;
    if (click) Q_EMIT clicked();
    event->accept();
}

} // namespace wid
