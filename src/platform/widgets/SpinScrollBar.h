#pragma once

#include <QScrollBar>

namespace wid {

// A vertical scroll bar used as a spinner: its top end is its largest value, so that the upper
// arrow adds one and the lower arrow takes one away. The value stays inside the range; every
// new value, set by the user or by code, is reported once by `change`.
class SpinScrollBar : public QScrollBar {
    Q_OBJECT
public:
    explicit SpinScrollBar(QWidget* parent = nullptr);

    int spinValue() const { return -value(); }
    void setSpinValue(int v) { setValue(-v); }
    int spinMin() const { return -maximum(); }
    int spinMax() const { return -minimum(); }
    // The range from the smallest value (the lower end) to the largest (the upper end).
    void setSpinRange(int min, int max);

    // Drives the arrows as the user's clicks would.
    void clickUp() { triggerAction(QAbstractSlider::SliderSingleStepSub); }
    void clickDown() { triggerAction(QAbstractSlider::SliderSingleStepAdd); }

Q_SIGNALS:
    void change(int value);
};

} // namespace wid
