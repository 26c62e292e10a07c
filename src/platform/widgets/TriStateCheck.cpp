// The check box whose value is 0, 1 or 2 (grey).

#include "platform/widgets/TriStateCheck.h"

#include "platform/runtime/Error.h"

namespace wid {

namespace {

Qt::CheckState checkStateOfValue(int value)
{
    switch (value) {
    case 1:
        return Qt::Checked;
    case 2:
        return Qt::PartiallyChecked;
    default:
        return Qt::Unchecked;
    }
}

} // namespace

TriStateCheck::TriStateCheck(const QString& caption, QWidget* parent) : QCheckBox(caption, parent)
{
    setTristate(true);
    setCheckState(Qt::Unchecked);
}

void TriStateCheck::setValue(int value)
{
    if (value < 0 || value > 2)
        throw rt::Error(QStringLiteral("Check box value out of range: %1").arg(value));
    if (value == m_value) return;
    m_value = value;
    setCheckState(checkStateOfValue(value));
    Q_EMIT Click();
}

void TriStateCheck::nextCheckState()
{
    setValue(m_value == 0 ? 1 : 0);
}

} // namespace wid
