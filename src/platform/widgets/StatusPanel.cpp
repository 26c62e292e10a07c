// The status bar and its panels: texts, pictures, tool tips and the database panel.

#include "platform/widgets/StatusPanel.h"

#include "platform/runtime/Error.h"

#include <QCoreApplication>
#include <QEvent>
#include <QGuiApplication>
#include <QHash>
#include <QStyle>
#include <algorithm>

namespace wid {

namespace {

// The event that shows a panel's kept text at the start of the next event pass.
QEvent::Type showKeptEvent()
{
    static const auto type = QEvent::Type(QEvent::registerEventType());
    return type;
}

} // namespace

StatusPanel::StatusPanel(QWidget* parent) : QLabel(parent), m_picture(new QLabel(this))
{
    setTextFormat(Qt::PlainText);
    m_picture->setObjectName(QStringLiteral("picture"));
    m_picture->hide();
}

void StatusPanel::setText(const QString& text)
{
    // Shown already once since the last pass: kept for the next one.
    if (m_passAwaited && QLabel::text() == m_shown) {
        m_kept = text;
        m_keptWaiting = true;
        return;
    }
    // The first text since the last pass is shown at once, as is a text written after one put
    // into the label past the panel. The call that shows the texts written after it is posted
    // before the label asks for its layout and paint, and ahead of the events posted as usual:
    // the next pass shows the last text first, then lays the bar out and paints it.
    if (!m_passAwaited) {
        m_passAwaited = true;
        QCoreApplication::postEvent(this, new QEvent(showKeptEvent()), Qt::HighEventPriority);
    }
    m_keptWaiting = false;
    m_kept = QString();
    showText(text);
}

QString StatusPanel::text() const
{
    return keptIsNewest() ? m_kept : QLabel::text();
}

void StatusPanel::clear()
{
    m_keptWaiting = false;
    m_kept = QString();
    m_shown = QString();
    QLabel::clear();
}

void StatusPanel::showText(const QString& text)
{
    m_shown = text;
    QLabel::setText(text);
}

void StatusPanel::showKept()
{
    const bool newest = keptIsNewest();
    m_keptWaiting = false;
    if (newest) showText(m_kept);
    m_kept = QString();
}

bool StatusPanel::event(QEvent* e)
{
    if (e->type() == showKeptEvent()) {
        m_passAwaited = false;
        showKept();
        return true;
    }
    return QLabel::event(e);
}

void StatusPanel::paintEvent(QPaintEvent* e)
{
    // A paint asked for at once (a repaint) before the pass shows the last text as well.
    if (keptIsNewest()) showKept();
    QLabel::paintEvent(e);
}

namespace {

// What a plain text label's size hints are measured from.
struct MeasuredFrom {
    QString text;
    QFont font;
    const QStyle* style = nullptr;
    int dpi = 0, margin = 0, indent = 0, frame = 0;
    Qt::Alignment alignment;
    QMargins contents;
    QSize minimum;
    QSizePolicy policy;
    bool operator==(const MeasuredFrom&) const = default;
};

size_t qHash(const MeasuredFrom& m, size_t seed = 0)
{
    return qHashMulti(seed, m.text, m.font, quintptr(m.style), m.dpi, m.margin, m.indent, m.frame,
                      int(m.alignment));
}

QHash<MeasuredFrom, std::pair<QSize, QSize>>& measuredHints()
{
    static QHash<MeasuredFrom, std::pair<QSize, QSize>> hints;
    // Other fonts on offer may measure the same text otherwise.
    static const bool watching = [] {
        QObject::connect(qGuiApp, &QGuiApplication::fontDatabaseChanged, qGuiApp,
                         [] { hints.clear(); });
        return true;
    }();
    (void)watching;
    return hints;
}

} // namespace

std::pair<QSize, QSize> StatusPanel::measured() const
{
    ensurePolished();
    // Only a plain text is measured from these alone; a style sheet may size by state.
    if (textFormat() != Qt::PlainText || wordWrap() || !pixmap().isNull() || buddy() ||
        style()->inherits("QStyleSheetStyle"))
        return {QLabel::sizeHint(), QLabel::minimumSizeHint()};
    const MeasuredFrom from{QLabel::text(),    font(),        style(),      logicalDpiY(),
                            margin(),          indent(),      frameWidth(), alignment(),
                            contentsMargins(), minimumSize(), sizePolicy()};
    auto& hints = measuredHints();
    if (const auto known = hints.constFind(from); known != hints.cend()) return *known;
    const std::pair<QSize, QSize> now{QLabel::sizeHint(), QLabel::minimumSizeHint()};
    if (hints.size() >= 512) hints.clear();
    hints.insert(from, now);
    return now;
}

QSize StatusPanel::sizeHint() const
{
    return measured().first;
}

QSize StatusPanel::minimumSizeHint() const
{
    return measured().second;
}

void StatusPanel::setPicture(const QPixmap& picture)
{
    m_picture->setPixmap(picture);
    if (picture.isNull()) {
        m_picture->hide();
        setIndent(-1);
        return;
    }
    m_picture->resize(picture.size());
    m_picture->move(0, std::max(0, (height() - picture.height()) / 2));
    m_picture->show();
    setIndent(picture.width() + 2);
}

bool StatusPanel::hasPicture() const
{
    return !m_picture->pixmap().isNull();
}

QPixmap StatusPanel::picture() const
{
    return m_picture->pixmap();
}

void StatusPanel::setTextAndTip(const QString& text, const QString& toolTip)
{
    setText(text);
    setToolTip(toolTip);
}

namespace {

// Shows the label in the highlight colour while on, its own colour (kept in `unhighlighted`)
// after.
void highlight(QLabel* label, bool on, QPalette::ColorRole& unhighlighted)
{
    if (!label) return;
    if (on) {
        if (unhighlighted == QPalette::NoRole) unhighlighted = label->foregroundRole();
        label->setForegroundRole(QPalette::Highlight);
    } else if (unhighlighted != QPalette::NoRole) {
        label->setForegroundRole(unhighlighted);
        unhighlighted = QPalette::NoRole;
    }
}

} // namespace

void StatusPanel::setHighlighted(bool on)
{
    highlight(this, on, m_unhighlighted);
}

void LabelLine::setText(const QString& text)
{
    if (m_label) m_label->setText(text);
}

QString LabelLine::text() const
{
    return m_label ? m_label->text() : QString();
}

void LabelLine::setHighlighted(bool on)
{
    highlight(m_label, on, m_unhighlighted);
}

StatusBar::StatusBar(QWidget* parent) : QStatusBar(parent) {}

std::vector<StatusBar::Placed> StatusBar::placed() const
{
    std::vector<Placed> out;
    for (const QObject* o : children())
        if (o->isWidgetType()) {
            const auto* w = static_cast<const QWidget*>(o);
            out.push_back({o, w->geometry(), w->isVisibleTo(this)});
        }
    return out;
}

bool StatusBar::event(QEvent* e)
{
    if (e->type() != QEvent::LayoutRequest) return QStatusBar::event(e);
    // A panel's new text asks for the bar's layout, and the bar paints itself whole after it,
    // all its panels again with it. Its own painting is its frames around the panels where
    // they stand: when the layout left every child where it was (the layout has placed them
    // before this event reaches the bar) and the bar was not formed anew, the bar shows what
    // it showed, and only the panels whose texts changed, which ask for that themselves, are
    // painted.
    const std::vector<Placed> now = placed();
    const bool unmoved = now == m_laidOut;
    m_laidOut = now;
    const QLayout* before = layout();
    const bool quiet = unmoved && !testAttribute(Qt::WA_UpdatesDisabled);
    if (quiet) setAttribute(Qt::WA_UpdatesDisabled, true);
    const bool done = QStatusBar::event(e);
    if (quiet) setAttribute(Qt::WA_UpdatesDisabled, false);
    // Formed anew (its height changed): painted whole, as the bar does.
    if (quiet && layout() != before) update();
    m_laidOut = placed();
    return done;
}

StatusPanel* StatusBar::addPanel(int stretch, int minimumWidth)
{
    auto* p = new StatusPanel(this);
    p->setObjectName(QStringLiteral("Panel%1").arg(m_panels.size() + 1));
    if (minimumWidth > 0) p->setMinimumWidth(minimumWidth);
    addPermanentWidget(p, stretch);
    m_panels.push_back(p);
    return p;
}

StatusPanel* StatusBar::panel(int index) const
{
    if (index < 1 || index > int(m_panels.size()))
        throw rt::Error(QStringLiteral("Index out of bounds: status panel %1").arg(index), 35600);
    return m_panels[size_t(index - 1)];
}

StatusPanel* StatusBar::addPanel(const QString& key, int stretch, int minimumWidth)
{
    if (hasPanel(key))
        throw rt::Error(
            QStringLiteral("Key is not unique in collection: status panel \"%1\"").arg(key), 35602);
    StatusPanel* p = addPanel(stretch, minimumWidth);
    m_keyed.emplace_back(key, p);
    return p;
}

StatusPanel* StatusBar::panel(const QString& key) const
{
    for (const auto& [k, p] : m_keyed)
        if (k == key) return p;
    throw rt::Error(QStringLiteral("Element not found: status panel \"%1\"").arg(key), 35601);
}

void StatusBar::showDatabase(const QString& fileName, const QString& fullPath)
{
    panel(databaseKey())->setTextAndTip(fileName, fullPath);
}

bool StatusBar::hasPanel(const QString& key) const
{
    for (const auto& entry : m_keyed)
        if (entry.first == key) return true;
    return false;
}

} // namespace wid
