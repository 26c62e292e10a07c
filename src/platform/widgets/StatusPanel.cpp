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

} // namespace wid
