#pragma once

#include <QPointer>
#include <QString>
#include <QTabBar>
#include <vector>

namespace wid {

class ImageList;

// A tab strip whose tabs carry a caption, a picture by key and a tag. Tabs are counted from 1,
// as the program's code counts them; an index out of range throws rt::Error.
class TabStrip : public QTabBar {
    Q_OBJECT
public:
    explicit TabStrip(QWidget* parent = nullptr);

    // The image list the picture keys are looked up in (not owned).
    void setImageList(const ImageList* list);
    const ImageList* imageList() const { return m_images; }

    // Adds a tab at the end and returns its index; adding does not report a click.
    int addTabItem(const QString& caption, const QString& pictureKey = QString(),
                   const QString& key = QString());
    int tabItemCount() const { return count(); }
    void removeTabItem(int index);
    // Removes every tab without reporting a click.
    void clearTabs();

    QString caption(int index) const;
    void setCaption(int index, const QString& caption);
    // The picture key is kept as given; a key the image list does not hold leaves the tab's
    // picture as it was.
    QString pictureKey(int index) const;
    void setPictureKey(int index, const QString& key);
    QString tabKey(int index) const;
    QString tag(int index) const;
    void setTag(int index, const QString& tag);

    // The selected tab (1-based), 0 when the strip has none.
    int selectedIndex() const;
    // Selects a tab from code; reports tabClick as the user's click would (also for the tab
    // already selected).
    void selectTab(int index);

Q_SIGNALS:
    // A tab was selected by the user or by selectTab (1-based).
    void tabClick(int index);

private:
    struct Entry {
        QString pictureKey;
        QString key;
        QString tag;
    };
    void checkIndex(int index) const;
    void onCurrentChanged(int zeroBased);

    std::vector<Entry> m_entries;
    QPointer<const ImageList> m_images;
    bool m_quiet = false;
};

} // namespace wid
