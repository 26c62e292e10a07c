// The picture box: its picture, back colour and the mouse reported for drag bars.

#include "platform/widgets/PictureBox.h"

#include <QMouseEvent>
#include <QPainter>
#include <QPalette>
#include <QStyle>
#include <QStyleOption>
#include <vector>

namespace wid {

namespace {

// A picture as the style greys it for a disabled box, by the picture, the box's palette and its
// style: the label would grey its picture again at every painting, and the boxes of each opening
// of a window show the same kept pictures.
struct Greyed {
    qint64 from = 0;
    QPalette palette;
    const QStyle* style = nullptr;
    QPixmap picture;
};

std::vector<Greyed>& greyedPictures()
{
    static std::vector<Greyed> kept;
    return kept;
}

QPixmap greyedPicture(const QPixmap& picture, const QWidget* box)
{
    std::vector<Greyed>& kept = greyedPictures();
    const qint64 from = picture.cacheKey();
    const QStyle* style = box->style();
    for (const Greyed& g : kept)
        if (g.from == from && g.style == style && g.palette == box->palette()) return g.picture;
    QStyleOption option;
    option.initFrom(box);
    QPixmap greyed = style->generatedIconPixmap(QIcon::Disabled, picture, &option);
    if (kept.size() >= 64) kept.clear();
    kept.push_back({from, box->palette(), style, greyed});
    return greyed;
}

} // namespace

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

// A disabled box with a picture is drawn as the label draws it (frame, then the picture in the
// contents less the margin, aligned), from the greyed picture kept for it.
void PictureBox::paintEvent(QPaintEvent* event)
{
    const QPixmap shown = pixmap();
    if (isEnabled() || shown.isNull() || hasScaledContents()) {
        QLabel::paintEvent(event);
        return;
    }
    QPainter painter(this);
    drawFrame(&painter);
    QRect room = contentsRect();
    const int m = margin();
    room.adjust(m, m, -m, -m);
    style()->drawItemPixmap(&painter, room, QStyle::visualAlignment(layoutDirection(), alignment()),
                            greyedPicture(shown, this));
}

// Another style greys otherwise.
void PictureBox::changeEvent(QEvent* event)
{
    if (event->type() == QEvent::StyleChange) greyedPictures().clear();
    QLabel::changeEvent(event);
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
