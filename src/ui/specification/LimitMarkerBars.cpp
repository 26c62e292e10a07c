// The column-limit markers as widgets: the bars placed over their boxes, loaded, dragged and their
// letters placed.

#include "ui/specification/LimitMarkerBars.h"

#include "core/Twips.h"
#include "ui/specification/SpecWidgets.h"

#include <QEvent>
#include <QLineEdit>
#include <QMouseEvent>
#include <QPlainTextEdit>
#include <QTextEdit>
#include <QWidget>

namespace velto {

TwipsRect WidgetTwips(const QWidget* widget)
{
    if (!widget) return {};
    const QRect g = widget->geometry();
    return {float(PixelsToTwips(g.x())), float(PixelsToTwips(g.y())),
            float(PixelsToTwips(g.width())), float(PixelsToTwips(g.height()))};
}

void SetWidgetTwips(QWidget* widget, const TwipsRect& rect)
{
    widget->setGeometry(TwipsToPixels(rect.Left), TwipsToPixels(rect.Top),
                        TwipsToPixels(rect.Width), TwipsToPixels(rect.Height));
}

LimitMarkerBars::LimitMarkerBars(QString windowName, const Boxes& boxes, bool* dragFlag,
                                 QObject* parent)
    : QObject(parent), m_window(std::move(windowName)), m_boxes(boxes),
      m_drag(dragFlag ? dragFlag : &m_ownDrag)
{
    for (int i = 0; i < 3; ++i) {
        QWidget* b = box(i);
        if (!b) continue;
        auto* bar = new QWidget(b->parentWidget());
        bar->setObjectName(QStringLiteral("picLimit(%1)").arg(i));
        bar->setToolTip(QStringLiteral("Примерная правая граница записи"));
        bar->setAutoFillBackground(true);
        QPalette pal = bar->palette();
        pal.setColor(QPalette::Window, QColor(128, 128, 128));
        bar->setPalette(pal);
        bar->setCursor(Qt::SizeHorCursor);
        const QRect g = b->geometry();
        bar->setGeometry(g.x(), g.y(), TwipsToPixels(30), g.height());
        bar->installEventFilter(this);
        bar->raise();
        bar->show();
        m_markers[i] = bar;
    }
}

QWidget* LimitMarkerBars::marker(int index) const
{
    return index >= 0 && index < 3 ? m_markers[index] : nullptr;
}

QWidget* LimitMarkerBars::box(int index) const
{
    switch (index) {
    case LimitMarkerName:
        return m_boxes.name;
    case LimitMarkerNote:
        return m_boxes.note;
    case LimitMarkerNotes:
        return m_boxes.notes;
    default:
        return nullptr;
    }
}

LimitMarker LimitMarkerBars::markerRect(int index) const
{
    LimitMarker m;
    static_cast<TwipsRect&>(m) = WidgetTwips(m_markers[index]);
    m.Index = index;
    return m;
}

void LimitMarkerBars::apply(int index, const LimitMarker& m)
{
    SetWidgetTwips(m_markers[index], m);
}

void LimitMarkerBars::load(int index, const QString& key, bool withLetter)
{
    if (!marker(index)) return;
    LimitMarker m = markerRect(index);
    QString letter;
    LimitMarkerLoad(m, WidgetTwips(box(index)), key, withLetter ? &letter : nullptr);
    apply(index, m);
    if (withLetter && m_boxes.letter) m_boxes.letter->setText(letter);
}

void LimitMarkerBars::placeLetter()
{
    if (!marker(LimitMarkerNote) || !m_boxes.letterPicture) return;
    TwipsRect picture = WidgetTwips(m_boxes.letterPicture);
    LimitMarkerPlace(markerRect(LimitMarkerNote), picture);
    SetWidgetTwips(m_boxes.letterPicture, picture);
    m_boxes.letterPicture->raise();
}

void LimitMarkerBars::applyVariant()
{
    if (!marker(LimitMarkerNote)) return;
    LimitMarker m = markerRect(LimitMarkerNote);
    TwipsRect picture = WidgetTwips(m_boxes.letterPicture);
    QString text = BoxTextCrLf(m_boxes.note), letter;
    LimitMarkerVariant(m, WidgetTwips(m_boxes.note), text, picture, letter, m_window);
    apply(LimitMarkerNote, m);
    SetBoxTextCrLf(m_boxes.note, text);
    if (m_boxes.letter) m_boxes.letter->setText(letter);
    if (m_boxes.letterPicture) SetWidgetTwips(m_boxes.letterPicture, picture);
}

bool LimitMarkerBars::eventFilter(QObject* watched, QEvent* event)
{
    int index = -1;
    for (int i = 0; i < 3; ++i)
        if (m_markers[i] == watched) index = i;
    if (index < 0) return QObject::eventFilter(watched, event);
    switch (event->type()) {
    case QEvent::MouseButtonPress:
        if (static_cast<QMouseEvent*>(event)->button() == Qt::LeftButton) *m_drag = true;
        return true;
    case QEvent::MouseMove:
        if (*m_drag) {
            const auto* me = static_cast<QMouseEvent*>(event);
            LimitMarker m = markerRect(index);
            TwipsRect picture = WidgetTwips(m_boxes.letterPicture);
            LimitMarkerDrag(m, picture, WidgetTwips(m_boxes.name), WidgetTwips(m_boxes.note),
                            float(PixelsToTwips(me->position().x())), WidgetTwips(m_boxes.notes));
            apply(index, m);
            if (index == LimitMarkerNote && m_boxes.letterPicture)
                SetWidgetTwips(m_boxes.letterPicture, picture);
        }
        return true;
    case QEvent::MouseButtonRelease:
        if (static_cast<QMouseEvent*>(event)->button() == Qt::LeftButton) {
            *m_drag = false;
            LimitMarkerSave(markerRect(index), WidgetTwips(m_boxes.name), WidgetTwips(m_boxes.note),
                            m_window, WidgetTwips(m_boxes.notes));
        }
        return true;
    default:
        return QObject::eventFilter(watched, event);
    }
}

} // namespace velto
