// A control drawn at rest from a picture of its look kept for the run.

#include "platform/widgets/ControlLook.h"

#include "platform/widgets/EditCombo.h"
#include "platform/widgets/ImageCombo.h"
#include "platform/widgets/Label.h"
#include "platform/widgets/ScrollBarLook.h"
#include "platform/widgets/TabStrip.h"
#include "platform/widgets/TriStateCheck.h"

#include <QApplication>
#include <QCache>
#include <QCheckBox>
#include <QComboBox>
#include <QEvent>
#include <QGroupBox>
#include <QGuiApplication>
#include <QHash>
#include <QImage>
#include <QLabel>
#include <QLineEdit>
#include <QPaintEngine>
#include <QPaintEvent>
#include <QPainter>
#include <QPointer>
#include <QProxyStyle>
#include <QPushButton>
#include <QRadioButton>
#include <QStyle>
#include <QTabBar>
#include <cstring>
#include <typeinfo>

namespace wid {

namespace {

// What a control's drawing gave over the pixels it was drawn on, and whether a copy of it leaves
// the control as its drawing does.
struct Look {
    QImage under, drawn;
    bool steady = true;
};

// The looks of the run, by the control's state, each with the pixels it was drawn over; a
// megabyte holds a few hundred controls.
QCache<QString, Look>& looks()
{
    static QCache<QString, Look> kept(16 * 1024); // in kilobytes
    return kept;
}

// The colours of a palette as a key, found once for each palette.
const QString& coloursOf(const QPalette& palette)
{
    static QHash<qint64, QString> byPalette;
    const qint64 id = palette.cacheKey();
    const auto found = byPalette.constFind(id);
    if (found != byPalette.constEnd()) return *found;
    if (byPalette.size() > 256) byPalette.clear();
    return *byPalette.insert(id, PaletteColoursKey(palette));
}

// A style that draws these controls the same each time in the same state: the styles that start
// no animations for them.
bool steadyStyle(const QStyle* style)
{
    if (style->inherits("QStyleSheetStyle")) return false;
    if (const auto* proxy = qobject_cast<const QProxyStyle*>(style)) style = proxy->baseStyle();
    const QString name = style->name();
    return name.compare(QLatin1String("fusion"), Qt::CaseInsensitive) == 0 ||
           name.compare(QLatin1String("windows"), Qt::CaseInsensitive) == 0;
}

// A key written as numbers of four characters each and texts with their length before them: read
// back only as a whole, never shown.
class Key {
public:
    Key() { m_text.reserve(200); }
    Key& operator<<(qint64 value)
    {
        const quint64 v = quint64(value);
        for (int shift = 0; shift < 64; shift += 16)
            m_text.append(QChar(ushort(v >> shift)));
        return *this;
    }
    Key& operator<<(const QString& text)
    {
        *this << text.size();
        m_text.append(text);
        return *this;
    }
    Key& operator<<(const QRect& r) { return *this << r.x() << r.y() << r.width() << r.height(); }
    const QString& text() const { return m_text; }

private:
    QString m_text;
};

void addFrame(Key& key, const QFrame* frame)
{
    key << frame->frameShape() << frame->frameShadow() << frame->lineWidth()
        << frame->midLineWidth() << frame->frameRect();
}

void addButton(Key& key, const QAbstractButton* button)
{
    key << button->isCheckable() << button->isChecked() << button->isDown()
        << button->icon().cacheKey() << button->iconSize().width() << button->iconSize().height()
        << button->text();
}

// Where a line's cursor lies across it, for a control that is a line: it tells how far the
// line's text is scrolled, which its drawing moves on from where the last drawing left it. (The
// height its text is drawn at is found anew by each drawing.)
int lineScroll(const QWidget* w)
{
    const auto* line = qobject_cast<const QLineEdit*>(w);
    return line ? line->inputMethodQuery(Qt::ImCursorRectangle).toRect().x() : 0;
}

// Everything the class draws the control from beside what every control shares; false for a
// control whose look is not kept in this state.
bool addClass(Key& key, const QWidget* w)
{
    const QMetaObject* meta = w->metaObject();
    key << qint64(quintptr(meta));
    if (meta == &QLabel::staticMetaObject || meta == &Label::staticMetaObject) {
        const auto* label = static_cast<const QLabel*>(w);
        if (!label->pixmap().isNull() || label->movie() || !label->picture().isNull() ||
            label->hasSelectedText())
            return false;
        addFrame(key, label);
        key << label->textFormat() << int(label->alignment()) << label->wordWrap()
            << label->indent() << label->margin() << int(label->textInteractionFlags())
            << label->hasScaledContents() << label->text();
    } else if (meta == &QCheckBox::staticMetaObject || meta == &TriStateCheck::staticMetaObject) {
        const auto* box = static_cast<const QCheckBox*>(w);
        key << box->checkState() << box->isTristate();
        addButton(key, box);
    } else if (meta == &QRadioButton::staticMetaObject) {
        addButton(key, static_cast<const QAbstractButton*>(w));
    } else if (meta == &QPushButton::staticMetaObject) {
        const auto* button = static_cast<const QPushButton*>(w);
        key << button->isFlat() << button->isDefault() << button->autoDefault()
            << (button->menu() != nullptr);
        addButton(key, button);
    } else if (meta == &QLineEdit::staticMetaObject) {
        const auto* line = static_cast<const QLineEdit*>(w);
        if (line->hasSelectedText() || line->isClearButtonEnabled()) return false;
        const QMargins m = line->textMargins();
        key << line->hasFrame() << int(line->alignment()) << line->isReadOnly() << line->echoMode()
            << line->cursorPosition() << m.left() << m.top() << m.right() << m.bottom()
            << line->placeholderText() << line->displayText() << lineScroll(line);
    } else if (meta == &QComboBox::staticMetaObject || meta == &EditCombo::staticMetaObject ||
               meta == &ImageCombo::staticMetaObject) {
        const auto* combo = static_cast<const QComboBox*>(w);
        const QLineEdit* edit = combo->lineEdit();
        if (edit && edit->hasFocus()) return false;
        key << combo->isEditable() << combo->hasFrame() << combo->iconSize().width()
            << combo->iconSize().height() << combo->currentIndex()
            << combo->itemIcon(combo->currentIndex()).cacheKey()
            << (edit ? int(edit->alignment()) : 0) << combo->currentText()
            << combo->placeholderText();
    } else if (meta == &QTabBar::staticMetaObject || meta == &TabStrip::staticMetaObject) {
        // Tabs that all fit, none moved or closed by the user: no scroll buttons, no animation.
        const auto* tabs = static_cast<const QTabBar*>(w);
        const int count = tabs->count();
        if (tabs->isMovable() || tabs->tabsClosable() ||
            (count > 0 &&
             (tabs->tabRect(0).left() < 0 || tabs->tabRect(count - 1).right() >= tabs->width())))
            return false;
        key << tabs->shape() << tabs->elideMode() << tabs->drawBase() << tabs->documentMode()
            << tabs->expanding() << tabs->iconSize().width() << tabs->iconSize().height()
            << tabs->currentIndex() << count;
        for (int i = 0; i < count; ++i)
            key << tabs->tabRect(i) << tabs->isTabEnabled(i) << tabs->isTabVisible(i)
                << tabs->tabTextColor(i).rgba() << tabs->tabTextColor(i).isValid()
                << tabs->tabIcon(i).cacheKey() << tabs->tabText(i);
    } else if (meta == &QGroupBox::staticMetaObject) {
        const auto* group = static_cast<const QGroupBox*>(w);
        key << group->isFlat() << group->isCheckable() << group->isChecked()
            << int(group->alignment()) << group->title();
    } else if (meta == &QFrame::staticMetaObject) {
        addFrame(key, static_cast<const QFrame*>(w));
    } else {
        return false;
    }
    return true;
}

// Whether the pixels of a part of an image are those of a picture of the same format.
bool sameAs(const QImage& picture, const QImage& image, const QRect& part)
{
    if (picture.size() != part.size() || picture.format() != image.format()) return false;
    const size_t row = size_t(part.width()) * size_t(image.depth() / 8);
    const size_t left = size_t(part.x()) * size_t(image.depth() / 8);
    for (int y = 0; y < part.height(); ++y)
        if (std::memcmp(picture.constScanLine(y), image.constScanLine(part.y() + y) + left, row) !=
            0)
            return false;
    return true;
}

class ControlLook : public QObject {
public:
    using QObject::QObject;

    // What the control is drawn from, or false for a control not at rest.
    bool keyOf(const QWidget* w, Key& key)
    {
        QStyle* style = w->style();
        // A popup open may be the control's own list, shown as pressed.
        if (w->hasFocus() || w->underMouse() || QGuiApplication::mouseButtons() != Qt::NoButton ||
            QApplication::activePopupWidget())
            return false;
        if (style != m_style) {
            m_style = style;
            m_steady = steadyStyle(style);
        }
        if (!m_steady) return false;
        const QString& colours = coloursOf(w->palette());
        if (colours.isEmpty() || !addClass(key, w)) return false;
        // The key of the font the last control was drawn in: most are in the window's font.
        static QFont font;
        static QString fontKey;
        if (w->font() != font || fontKey.isEmpty()) {
            font = w->font();
            fontKey = font.key();
        }
        key << qint64(quintptr(style)) << style->name() << w->width() << w->height()
            << w->contentsRect() << w->isEnabled() << w->isActiveWindow() << w->layoutDirection()
            << w->foregroundRole() << w->backgroundRole() << w->testAttribute(Qt::WA_Hover)
            << w->window()->testAttribute(Qt::WA_KeyboardFocusChange)
            << style->styleHint(QStyle::SH_UnderlineShortcut, nullptr, w) << fontKey << colours;
        return true;
    }

    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (event->type() != QEvent::Paint || watched == m_drawing) return false;
        auto* w = static_cast<QWidget*>(watched);
        const QRect rect = w->rect();
        const QRegion& region = static_cast<QPaintEvent*>(event)->region();
        // Only a drawing of the whole control gives the whole look.
        if (rect.isEmpty() || region.rectCount() != 1 || !region.boundingRect().contains(rect))
            return false;
        Key key;
        if (!keyOf(w, key)) return false;

        // The pixels the control is drawn on: an image, the control's rectangle in it at one
        // device pixel a pixel, all of it to be drawn.
        QImage* device = nullptr;
        QRect onDevice;
        QImage under;
        {
            QPainter probe(w);
            QPaintEngine* engine = probe.paintEngine();
            if (!engine || engine->type() != QPaintEngine::Raster) return false;
            QPaintDevice* target = engine->paintDevice();
            if (!target || target->devType() != QInternal::Image) return false;
            device = static_cast<QImage*>(target);
            if (device->depth() != 32) return false;
            const QTransform t = probe.deviceTransform();
            if (t.type() > QTransform::TxTranslate || t.dx() != qRound(t.dx()) ||
                t.dy() != qRound(t.dy()))
                return false;
            onDevice = rect.translated(qRound(t.dx()), qRound(t.dy()));
            if (!device->rect().contains(onDevice)) return false;
            const QRegion clip = engine->systemClip();
            if (!clip.isEmpty() && !(QRegion(onDevice) - clip).isEmpty()) return false;
            key << device->format();
            const Look* look = looks().object(key.text());
            if (look && !look->steady) return false;
            if (look && sameAs(look->under, *device, onDevice)) {
                probe.setCompositionMode(QPainter::CompositionMode_Source);
                probe.drawImage(0, 0, look->drawn);
                return true;
            }
            under = device->copy(onDevice);
        }
        // Drawn by the control itself, then kept.
        // A drawing that scrolls a line's text leaves it elsewhere than a copy would: such a
        // look is not served.
        const int scroll = lineScroll(w);
        QObject* const outer = m_drawing;
        m_drawing = w;
        static_cast<QObject*>(w)->event(event);
        m_drawing = outer;
        auto* look = new Look{std::move(under), device->copy(onDevice), lineScroll(w) == scroll};
        looks().insert(key.text(), look, qMax<qsizetype>(1, 2 * look->drawn.sizeInBytes() / 1024));
        return true;
    }

private:
    QObject* m_drawing = nullptr; // the control drawing itself
    QPointer<const QStyle> m_style;
    bool m_steady = false;
};

} // namespace

bool KeepControlLook(QWidget* control)
{
    if (!control) return false;
    // The control's own class, not one made from it that may draw otherwise.
    const std::type_info& type = typeid(*control);
    for (const std::type_info* kept :
         {&typeid(QLabel), &typeid(Label), &typeid(QCheckBox), &typeid(TriStateCheck),
          &typeid(QRadioButton), &typeid(QPushButton), &typeid(QLineEdit), &typeid(QGroupBox),
          &typeid(QFrame), &typeid(QComboBox), &typeid(EditCombo), &typeid(ImageCombo),
          &typeid(QTabBar), &typeid(TabStrip)})
        if (type == *kept) {
            // One filter serves every control of the run.
            static QPointer<ControlLook> filter;
            if (!filter) filter = new ControlLook(qApp);
            control->installEventFilter(filter);
            return true;
        }
    return false;
}

qsizetype ControlLooksKept()
{
    return looks().size();
}

} // namespace wid
