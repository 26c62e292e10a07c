// A menu bar drawn at rest from a picture of its look kept for the run; its new measures held
// back while a run of its entries changes.

#include "platform/widgets/MenuBarLook.h"

#include "platform/widgets/ScrollBarLook.h"

#include <QAction>
#include <QActionEvent>
#include <QCoreApplication>
#include <QEvent>
#include <QGuiApplication>
#include <QIcon>
#include <QImage>
#include <QMenuBar>
#include <QPainter>
#include <QPixmap>
#include <QPixmapCache>
#include <QSet>
#include <QStyle>

#include <cmath>

namespace wid {

namespace {

// Whether every pixel of the picture is opaque: then it covers what lies under the bar.
bool coversAll(const QPixmap& look)
{
    const QImage image = look.toImage().convertToFormat(QImage::Format_ARGB32);
    for (int y = 0; y < image.height(); ++y) {
        const auto* line = reinterpret_cast<const QRgb*>(image.constScanLine(y));
        for (int x = 0; x < image.width(); ++x)
            if (qAlpha(line[x]) != 255) return false;
    }
    return true;
}

class MenuBarLook : public QObject {
public:
    using QObject::QObject;

    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (event->type() != QEvent::Paint || m_drawing) return false;
        auto* bar = static_cast<QMenuBar*>(watched);
        const QString key = keyOf(bar);
        if (key.isEmpty() || m_refused.contains(key)) return false;
        QPixmap look;
        if (!QPixmapCache::find(key, &look)) {
            // A bar drawn into a picture while it is being drawn on the screen loses its drawing
            // there: it draws itself now, its picture is taken once this drawing is over.
            if (!m_taking) {
                m_taking = true;
                QMetaObject::invokeMethod(
                    this, [this, bar] { take(bar); }, Qt::QueuedConnection);
            }
            return false;
        }
        // The entries placed as the bar's own drawing would place them.
        if (!bar->actions().isEmpty()) bar->actionGeometry(bar->actions().constFirst());
        QPainter painter(bar);
        painter.drawPixmap(0, 0, look);
        return true;
    }

private:
    // The key of the bar's look as it stands, or an empty key where the bar draws itself: a bar
    // the user works with shows the entry under the pointer, open or chosen by key; a native bar,
    // corner widgets, a style sheet's rules, a palette of other brushes than plain colours, a
    // screen of a fractional scale (where a picture's pixels need not fall on the screen's).
    static QString keyOf(QMenuBar* bar)
    {
        const qreal ratio = bar->devicePixelRatioF();
        if (bar->activeAction() || bar->hasFocus() || ratio != std::floor(ratio) ||
            QGuiApplication::mouseButtons() != Qt::NoButton || bar->isNativeMenuBar() ||
            bar->cornerWidget(Qt::TopLeftCorner) || bar->cornerWidget(Qt::TopRightCorner) ||
            bar->style()->inherits("QStyleSheetStyle"))
            return {};
        const QString colours = PaletteColoursKey(bar->palette());
        if (colours.isEmpty()) return {};
        QString key = QStringLiteral("velto/menubar/%1/%2/%3x%4@%5/%6/%7/%8%9%10")
                          .arg(QString::number(quintptr(bar->style()), 16), bar->style()->name())
                          .arg(bar->width())
                          .arg(bar->height())
                          .arg(ratio)
                          .arg(colours, bar->font().key())
                          .arg(int(bar->isEnabled()))
                          .arg(int(bar->isActiveWindow()))
                          .arg(int(bar->layoutDirection()));
        key += QLatin1Char('/') +
               QString::number(bar->style()->styleHint(QStyle::SH_UnderlineShortcut, nullptr, bar));
        for (const QAction* a : bar->actions()) {
            key += QLatin1Char('|');
            key += QString::number(int(a->isVisible())) + QString::number(int(a->isEnabled())) +
                   QString::number(int(a->isSeparator())) + QLatin1Char('/') +
                   QString::number(a->icon().cacheKey(), 16) + QLatin1Char('/') + a->text();
        }
        return key;
    }

    // The bar's look in its state of now drawn into a picture and kept; where the bar leaves
    // something of what lies under it to show, the state is refused and the bar draws itself.
    void take(QMenuBar* bar)
    {
        m_taking = false;
        if (!bar->isVisible()) return;
        const QString key = keyOf(bar);
        if (key.isEmpty() || m_refused.contains(key)) return;
        const qreal ratio = bar->devicePixelRatioF();
        QPixmap look(bar->size() * ratio);
        look.setDevicePixelRatio(ratio);
        look.fill(Qt::transparent);
        m_drawing = true;
        bar->render(&look, QPoint(), QRegion(), QWidget::RenderFlags());
        m_drawing = false;
        if (coversAll(look))
            QPixmapCache::insert(key, look);
        else
            m_refused.insert(key);
    }

    bool m_drawing = false;
    bool m_taking = false;
    QSet<QString> m_refused;
};

} // namespace

void KeepMenuBarLook(QMenuBar* bar)
{
    if (bar) bar->installEventFilter(new MenuBarLook(bar));
}

// Eats the bar's notices of changed entries, keeping the last one to hand on at the end.
class MenuBarChangesHeld::Filter : public QObject {
public:
    using QObject::QObject;
    QPointer<QAction> last;
    bool held = false;

    bool eventFilter(QObject*, QEvent* event) override
    {
        if (event->type() != QEvent::ActionChanged) return false;
        last = static_cast<QActionEvent*>(event)->action();
        held = true;
        return true;
    }
};

MenuBarChangesHeld::MenuBarChangesHeld(QMenuBar* bar) : m_bar(bar)
{
    if (!bar || bar->isNativeMenuBar()) return;
    m_filter = new Filter(bar);
    bar->installEventFilter(m_filter);
}

MenuBarChangesHeld::~MenuBarChangesHeld()
{
    if (!m_filter) return;
    if (!m_bar) return;
    m_bar->removeEventFilter(m_filter);
    const bool held = m_filter->held;
    QAction* last = m_filter->last;
    delete m_filter;
    // A bar measures all its entries again at any change: one notice does what each did.
    if (held && last && m_bar->actions().contains(last)) {
        QActionEvent changed(QEvent::ActionChanged, last);
        QCoreApplication::sendEvent(m_bar, &changed);
    }
}

} // namespace wid
