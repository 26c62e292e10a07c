// The vertical scroll bar used as a spinner.

#include "platform/widgets/SpinScrollBar.h"

#include <utility>

namespace wid {

// The bar holds the negated values: its minimum at the top is the spinner's largest value.
SpinScrollBar::SpinScrollBar(QWidget* parent) : QScrollBar(Qt::Vertical, parent)
{
    setSingleStep(1);
    setPageStep(1);
    setSpinRange(0, 100);
    connect(this, &QAbstractSlider::valueChanged, this, [this](int v) { Q_EMIT change(-v); });
}

void SpinScrollBar::setSpinRange(int min, int max)
{
    if (max < min) std::swap(min, max);
    setRange(-max, -min);
}

} // namespace wid
