// The image lists of the windows: pictures found by key and applied to controls.

#include "platform/widgets/ImageList.h"

#include "platform/runtime/Error.h"
#include "platform/widgets/StatusPanel.h"

#include <QAbstractButton>
#include <QLabel>
#include <QPixmapCache>
#include <algorithm>

namespace wid {

QPixmap KeptPicture(const QString& key, const std::function<QPixmap()>& draw)
{
    QPixmap pm;
    if (QPixmapCache::find(key, &pm)) return pm;
    pm = draw();
    QPixmapCache::insert(key, pm);
    return pm;
}

ImageList::ImageList(QObject* parent) : QObject(parent) {}

void ImageList::add(const QString& key, const QPixmap& picture)
{
    if (key.isEmpty()) return;
    if (has(key))
        throw rt::Error(QStringLiteral("Key is not unique in collection: image \"%1\"").arg(key),
                        35602);
    m_pictures.emplace_back(key, picture);
}

void ImageList::replace(const QString& key, const QPixmap& picture)
{
    if (key.isEmpty()) return;
    for (auto& [k, p] : m_pictures)
        if (k == key) {
            p = picture;
            return;
        }
    m_pictures.emplace_back(key, picture);
}

void ImageList::remove(const QString& key)
{
    m_pictures.erase(std::remove_if(m_pictures.begin(), m_pictures.end(),
                                    [&](const auto& e) { return e.first == key; }),
                     m_pictures.end());
}

void ImageList::clear()
{
    m_pictures.clear();
}

bool ImageList::has(const QString& key) const
{
    return std::any_of(m_pictures.begin(), m_pictures.end(),
                       [&](const auto& e) { return e.first == key; });
}

QStringList ImageList::keys() const
{
    QStringList out;
    for (const auto& e : m_pictures)
        out << e.first;
    return out;
}

QPixmap ImageList::picture(const QString& key) const
{
    for (const auto& e : m_pictures)
        if (e.first == key) return e.second;
    return QPixmap();
}

QIcon ImageList::icon(const QString& key) const
{
    const QPixmap p = picture(key);
    return p.isNull() ? QIcon() : QIcon(p);
}

bool ImageList::applyTo(QLabel* target, const QString& key) const
{
    if (!target || !has(key)) return false;
    target->setPixmap(picture(key));
    return true;
}

bool ImageList::applyTo(QAbstractButton* target, const QString& key) const
{
    if (!target || !has(key)) return false;
    target->setIcon(icon(key));
    target->setIconSize(m_size);
    return true;
}

bool ImageList::applyTo(StatusPanel* target, const QString& key) const
{
    if (!target || !has(key)) return false;
    target->setPicture(picture(key));
    return true;
}

} // namespace wid
