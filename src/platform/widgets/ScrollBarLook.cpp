// A scroll bar drawn at rest from a picture of its look kept for the run.

#include "platform/widgets/ScrollBarLook.h"

#include <QEvent>
#include <QGuiApplication>
#include <QPainter>
#include <QPixmap>
#include <QPixmapCache>
#include <QScrollBar>
#include <QStyle>
#include <QStyleOptionSlider>

namespace wid {

namespace {

class ScrollBarLook : public QObject {
public:
    using QObject::QObject;

    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (event->type() != QEvent::Paint) return false;
        auto* bar = static_cast<QScrollBar*>(watched);
        // A bar the user works with shows the part under the pointer or pressed, a transient one
        // fades, a style sheet's rules may change under the same style: the style draws those.
        if (bar->underMouse() || bar->isSliderDown() || bar->hasFocus() ||
            QGuiApplication::mouseButtons() != Qt::NoButton ||
            bar->style()->styleHint(QStyle::SH_ScrollBar_Transient, nullptr, bar) ||
            bar->style()->inherits("QStyleSheetStyle"))
            return false;
        const QString colours = PaletteColoursKey(bar->palette());
        if (colours.isEmpty()) return false;
        const qreal ratio = bar->devicePixelRatioF();
        const QString key =
            QStringLiteral("velto/scrollbar/%1/%2/%3x%4@%5/%6/%7-%8/%9")
                .arg(QString::number(quintptr(bar->style()), 16), bar->style()->name())
                .arg(bar->width())
                .arg(bar->height())
                .arg(ratio)
                .arg(colours)
                .arg(bar->minimum())
                .arg(bar->maximum())
                .arg(QStringLiteral("%1/%2/%3/%4/%5%6%7%8%9")
                         .arg(bar->value())
                         .arg(bar->sliderPosition())
                         .arg(bar->pageStep())
                         .arg(bar->singleStep())
                         .arg(int(bar->orientation()))
                         .arg(int(bar->invertedAppearance()))
                         .arg(int(bar->invertedControls()))
                         .arg(int(bar->isEnabled()))
                         .arg(int(bar->isActiveWindow())) +
                     QLatin1Char('/') + QString::number(int(bar->layoutDirection())) +
                     QLatin1Char(bar->window()->testAttribute(Qt::WA_KeyboardFocusChange) ? 'k'
                                                                                          : '-'));
        QPixmap look;
        if (!QPixmapCache::find(key, &look)) {
            // As the bar draws itself at rest: every part, none of them under the pointer or
            // pressed, with the pen, ground and font its own painter starts with.
            QStyleOptionSlider option;
            option.initFrom(bar);
            option.subControls = QStyle::SC_All;
            option.activeSubControls = QStyle::SC_None;
            option.orientation = bar->orientation();
            option.minimum = bar->minimum();
            option.maximum = bar->maximum();
            option.sliderPosition = bar->sliderPosition();
            option.sliderValue = bar->value();
            option.singleStep = bar->singleStep();
            option.pageStep = bar->pageStep();
            option.upsideDown = bar->invertedAppearance();
            if (bar->orientation() == Qt::Horizontal) option.state |= QStyle::State_Horizontal;
            look = QPixmap(bar->size() * ratio);
            look.setDevicePixelRatio(ratio);
            look.fill(Qt::transparent);
            QPainter drawn(&look);
            const QPalette& palette = bar->palette();
            drawn.setPen(QPen(palette.brush(bar->foregroundRole()), 1));
            drawn.setBackground(palette.brush(bar->backgroundRole()));
            drawn.setFont(bar->font());
            bar->style()->drawComplexControl(QStyle::CC_ScrollBar, &option, &drawn, bar);
            drawn.end();
            QPixmapCache::insert(key, look);
        }
        QPainter painter(bar);
        painter.drawPixmap(0, 0, look);
        return true;
    }
};

} // namespace

// The colours of a palette as a key, or an empty key for a palette with a brush other than a plain
// colour, whose look is not kept.
QString PaletteColoursKey(const QPalette& palette)
{
    QString key;
    key.reserve(QPalette::NColorGroups * QPalette::NColorRoles * 9);
    for (int g = 0; g < QPalette::NColorGroups; ++g)
        for (int r = 0; r < QPalette::NColorRoles; ++r) {
            const QBrush& brush = palette.brush(QPalette::ColorGroup(g), QPalette::ColorRole(r));
            if (brush.style() != Qt::SolidPattern && brush.style() != Qt::NoBrush) return {};
            key += QString::number(brush.style() == Qt::NoBrush ? 0 : brush.color().rgba(), 16);
            key += QLatin1Char('.');
        }
    return key;
}

void KeepScrollBarLook(QScrollBar* bar)
{
    if (bar) bar->installEventFilter(new ScrollBarLook(bar));
}

} // namespace wid
