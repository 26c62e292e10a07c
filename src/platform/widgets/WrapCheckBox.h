#pragma once

#include <QCheckBox>

namespace wid {

// A check box whose caption wraps at word boundaries inside its width, over as many lines as
// its height holds (a long caption of a classic dialog, drawn on two lines). A click anywhere
// on the box, the caption included, toggles it.
class WrapCheckBox : public QCheckBox {
public:
    explicit WrapCheckBox(const QString& text, QWidget* parent = nullptr);

    QSize minimumSizeHint() const override;

protected:
    void paintEvent(QPaintEvent* event) override;
    bool hitButton(const QPoint& pos) const override;

private:
    QRect textRect() const;
};

} // namespace wid
