// The tab strip whose tabs carry a caption, a picture by key and a tag.

#include "platform/widgets/TabStrip.h"

#include "platform/runtime/Error.h"
#include "platform/widgets/ImageList.h"

namespace wid {

// Keeps a list of entries beside the tabs of QTabBar, entry i - 1 belonging to tab i, so adding
// and removing must change both together. Indexes passed in count from 1 and go through checkIndex
// before use. Qt's changes of the current tab reach onCurrentChanged, which passes them on as
// tabClick unless m_quiet marks a change to the set of tabs.
TabStrip::TabStrip(QWidget* parent) : QTabBar(parent)
{
    setExpanding(false);
    setUsesScrollButtons(true);
    connect(this, &QTabBar::currentChanged, this, &TabStrip::onCurrentChanged);
}

void TabStrip::setImageList(const ImageList* list)
{
    m_images = list;
    for (int i = 1; i <= count(); ++i)
        setPictureKey(i, m_entries[size_t(i - 1)].pictureKey);
}

void TabStrip::checkIndex(int index) const
{
    if (index < 1 || index > count())
        throw rt::Error(QStringLiteral("Index out of bounds: tab %1").arg(index), 35600);
}

int TabStrip::addTabItem(const QString& caption, const QString& pictureKey, const QString& key)
{
    const bool quiet = m_quiet;
    m_quiet = true;
    // The first tab added becomes current inside addTab, which would report a click but for
    // m_quiet. The picture key is left to setPictureKey, which needs the tab to exist.
    m_entries.push_back(Entry{QString(), key, QString()});
    const int index = addTab(caption) + 1;
    m_quiet = quiet;
    setPictureKey(index, pictureKey);
    return index;
}

void TabStrip::removeTabItem(int index)
{
    checkIndex(index);
    const bool quiet = m_quiet;
    // Qt selects another tab when the current one goes, which is no click.
    m_quiet = true;
    m_entries.erase(m_entries.begin() + (index - 1));
    removeTab(index - 1);
    m_quiet = quiet;
}

void TabStrip::clearTabs()
{
    const bool quiet = m_quiet;
    m_quiet = true;
    while (count() > 0)
        removeTab(count() - 1);
    m_entries.clear();
    m_quiet = quiet;
}

QString TabStrip::caption(int index) const
{
    checkIndex(index);
    return tabText(index - 1);
}

void TabStrip::setCaption(int index, const QString& caption)
{
    checkIndex(index);
    setTabText(index - 1, caption);
}

QString TabStrip::pictureKey(int index) const
{
    checkIndex(index);
    return m_entries[size_t(index - 1)].pictureKey;
}

void TabStrip::setPictureKey(int index, const QString& key)
{
    checkIndex(index);
    // Kept even when the list lacks the key, so that a later setImageList can still find the
    // picture.
    m_entries[size_t(index - 1)].pictureKey = key;
    if (m_images && m_images->has(key)) {
        setTabIcon(index - 1, m_images->icon(key));
        setIconSize(m_images->imageSize());
    }
}

QString TabStrip::tabKey(int index) const
{
    checkIndex(index);
    return m_entries[size_t(index - 1)].key;
}

QString TabStrip::tag(int index) const
{
    checkIndex(index);
    return m_entries[size_t(index - 1)].tag;
}

void TabStrip::setTag(int index, const QString& tag)
{
    checkIndex(index);
    m_entries[size_t(index - 1)].tag = tag;
}

int TabStrip::selectedIndex() const
{
    return currentIndex() + 1;
}

void TabStrip::selectTab(int index)
{
    checkIndex(index);
    // Qt emits no currentChanged for the tab already current, so the click is reported here.
    if (currentIndex() == index - 1) {
        Q_EMIT tabClick(index);
        return;
    }
    setCurrentIndex(index - 1); // reports through onCurrentChanged
}

void TabStrip::onCurrentChanged(int zeroBased)
{
    // Qt passes -1 once no tab is left.
    if (m_quiet || zeroBased < 0) return;
    Q_EMIT tabClick(zeroBased + 1);
}

} // namespace wid
