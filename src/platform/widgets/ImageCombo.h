#pragma once

#include "platform/widgets/ImageList.h"

#include <QComboBox>
#include <QPointer>
#include <QString>

namespace wid {

class ImageList;

// A combo box whose entries carry a picture by key (and a key of their own). Entries are
// counted from 1, as the program's code counts them; an index out of range throws rt::Error.
class ImageCombo : public QComboBox {
    Q_OBJECT
public:
    explicit ImageCombo(QWidget* parent = nullptr);

    // The image list the picture keys are looked up in (not owned).
    void setImageList(const ImageList* list);
    const ImageList* imageList() const { return m_images; }

    int addEntry(const QString& text, const QString& imageKey = QString(),
                 const QString& key = QString());
    int entryCount() const { return count(); }
    QString entryText(int index) const;
    QString entryImageKey(int index) const;
    QString entryKey(int index) const;
    void removeEntry(int index);
    void clearEntries();

    // The selected entry (1-based), 0 when none.
    int selectedIndex() const;
    // Selects an entry from code (0: none); reports nothing.
    void selectEntry(int index);

    // Opens the drop-down list: dropDown is reported first, so that the list can be fitted.
    void showPopup() override;

Q_SIGNALS:
    // The user chose an entry (1-based).
    void entryClick(int index);
    // The drop-down list is about to open.
    void dropDown();

protected:
    void changeEvent(QEvent* event) override;

private:
    void checkIndex(int index) const;
    void fitIconSize();

    QPointer<const ImageList> m_images;
    bool m_quiet = false;
};

} // namespace wid
