#pragma once

#include <QIcon>
#include <QObject>
#include <QPixmap>
#include <QSize>
#include <QString>
#include <QStringList>
#include <functional>
#include <utility>
#include <vector>

class QAbstractButton;
class QLabel;

namespace wid {

class StatusPanel;

// The picture kept under the key for the run (in the application's pixmap cache), drawn by
// `draw` the first time it is asked for: a window opened again draws the same pictures. The key
// names everything the picture is drawn from.
QPixmap KeptPicture(const QString& key, const std::function<QPixmap()>& draw);

// Pictures found by key (the image lists of the program's windows: toolbar pictures, list
// icons, tab pictures, the record editor's buttons). Keys are compared exactly. A control that
// is handed a key the list does not hold keeps the picture it had.
class ImageList : public QObject {
    Q_OBJECT
public:
    explicit ImageList(QObject* parent = nullptr);

    // Adds a picture under its key; a key given twice throws rt::Error. An empty key adds
    // nothing (a picture without a key cannot be asked for).
    void add(const QString& key, const QPixmap& picture);
    // Replaces the picture of a key, adding it when the key is new.
    void replace(const QString& key, const QPixmap& picture);
    void remove(const QString& key);
    void clear();

    bool has(const QString& key) const;
    int count() const { return int(m_pictures.size()); }
    QStringList keys() const;
    // The picture of the key; a null pixmap / null icon when the list does not hold the key.
    QPixmap picture(const QString& key) const;
    QIcon icon(const QString& key) const;

    // The size the list's pictures are drawn at (16 × 16 unless set).
    QSize imageSize() const { return m_size; }
    void setImageSize(const QSize& size) { m_size = size; }

    // Puts the key's picture on a label or a button; with a key the list does not hold the
    // target keeps the picture it had. Returns whether the key was found.
    bool applyTo(QLabel* target, const QString& key) const;
    bool applyTo(QAbstractButton* target, const QString& key) const;
    // A status panel's picture before its text (the text stays).
    bool applyTo(StatusPanel* target, const QString& key) const;

private:
    std::vector<std::pair<QString, QPixmap>> m_pictures;
    QSize m_size{16, 16};
};

} // namespace wid
