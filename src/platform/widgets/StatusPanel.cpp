#include "platform/widgets/StatusPanel.h"

#include "platform/runtime/Error.h"

namespace wid {

StatusPanel::StatusPanel(QWidget* parent) : QLabel(parent)
{
    setTextFormat(Qt::PlainText);
}

StatusBar::StatusBar(QWidget* parent) : QStatusBar(parent) {}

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

bool StatusBar::hasPanel(const QString& key) const
{
    for (const auto& entry : m_keyed)
        if (entry.first == key) return true;
    return false;
}

} // namespace wid
