// The combo box whose entries carry a picture by key.

#include "platform/widgets/ImageCombo.h"

#include "platform/runtime/Error.h"
#include "platform/widgets/ImageList.h"

#include <QEvent>

namespace wid {

namespace {
constexpr int kImageKeyRole = Qt::UserRole + 1;
constexpr int kKeyRole = Qt::UserRole + 2;
} // namespace

ImageCombo::ImageCombo(QWidget* parent) : QComboBox(parent)
{
    connect(this, qOverload<int>(&QComboBox::activated), this, [this](int zeroBased) {
        if (!m_quiet && zeroBased >= 0) Q_EMIT entryClick(zeroBased + 1);
    });
}

void ImageCombo::setImageList(const ImageList* list)
{
    m_images = list;
    fitIconSize();
    for (int i = 0; i < count(); ++i) {
        const QString key = itemData(i, kImageKeyRole).toString();
        if (list && list->has(key)) setItemIcon(i, list->icon(key));
    }
}

// The box shows its pictures in the list's size. The size is set only where it is not the
// style's own (the box's size without one): setting it makes the drop-down list, which most
// openings of a window never drop down, at once.
void ImageCombo::fitIconSize()
{
    if (m_images && iconSize() != m_images->imageSize()) setIconSize(m_images->imageSize());
}

void ImageCombo::changeEvent(QEvent* event)
{
    QComboBox::changeEvent(event);
    if (event->type() == QEvent::StyleChange) fitIconSize();
}

void ImageCombo::checkIndex(int index) const
{
    if (index < 1 || index > count())
        throw rt::Error(QStringLiteral("Index out of bounds: combo entry %1").arg(index), 35600);
}

int ImageCombo::addEntry(const QString& text, const QString& imageKey, const QString& key)
{
    const bool quiet = m_quiet;
    m_quiet = true;
    QComboBox::addItem(text);
    const int i = count() - 1;
    setItemData(i, text, Qt::UserRole);
    setItemData(i, imageKey, kImageKeyRole);
    setItemData(i, key, kKeyRole);
    if (m_images && m_images->has(imageKey)) setItemIcon(i, m_images->icon(imageKey));
    // A new entry is not chosen by adding it.
    if (i == 0) setCurrentIndex(-1);
    m_quiet = quiet;
    return i + 1;
}

QString ImageCombo::entryText(int index) const
{
    checkIndex(index);
    return itemData(index - 1, Qt::UserRole).toString();
}

QString ImageCombo::entryImageKey(int index) const
{
    checkIndex(index);
    return itemData(index - 1, kImageKeyRole).toString();
}

QString ImageCombo::entryKey(int index) const
{
    checkIndex(index);
    return itemData(index - 1, kKeyRole).toString();
}

void ImageCombo::removeEntry(int index)
{
    checkIndex(index);
    const bool quiet = m_quiet;
    m_quiet = true;
    removeItem(index - 1);
    m_quiet = quiet;
}

void ImageCombo::clearEntries()
{
    const bool quiet = m_quiet;
    m_quiet = true;
    clear();
    m_quiet = quiet;
}

int ImageCombo::selectedIndex() const
{
    return currentIndex() + 1;
}

void ImageCombo::selectEntry(int index)
{
    if (index != 0) checkIndex(index);
    const bool quiet = m_quiet;
    m_quiet = true;
    setCurrentIndex(index - 1);
    m_quiet = quiet;
}

void ImageCombo::showPopup()
{
    Q_EMIT dropDown();
    QComboBox::showPopup();
}

} // namespace wid
