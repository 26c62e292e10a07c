// The check box whose caption wraps inside its width.

#include "platform/widgets/WrapCheckBox.h"

#include <QStyle>
#include <QStyleOptionButton>
#include <QStylePainter>

namespace wid {

WrapCheckBox::WrapCheckBox(const QString& text, QWidget* parent) : QCheckBox(text, parent) {}

QRect WrapCheckBox::textRect() const
{
    QStyleOptionButton opt;
    initStyleOption(&opt);
    const QRect indicator = style()->subElementRect(QStyle::SE_CheckBoxIndicator, &opt, this);
    const int gap = style()->pixelMetric(QStyle::PM_CheckBoxLabelSpacing, &opt, this);
    return QRect(indicator.right() + 1 + gap, 0, width() - indicator.right() - 1 - gap, height());
}

QSize WrapCheckBox::minimumSizeHint() const
{
    return QSize(0, 0);
}

void WrapCheckBox::paintEvent(QPaintEvent*)
{
    QStylePainter p(this);
    QStyleOptionButton opt;
    initStyleOption(&opt);
    opt.text.clear();
    opt.rect.setHeight(height());
    QStyleOptionButton indicator = opt;
    indicator.rect = style()->subElementRect(QStyle::SE_CheckBoxIndicator, &opt, this);
    const QRect lines = textRect();
    const int flags = Qt::AlignLeft | Qt::AlignVCenter | Qt::TextWordWrap | Qt::TextShowMnemonic;
    const QRect used = fontMetrics().boundingRect(lines, flags, text());
    indicator.rect.moveTop(used.top() + (fontMetrics().height() - indicator.rect.height()) / 2);
    p.drawPrimitive(QStyle::PE_IndicatorCheckBox, indicator);
    p.setPen(
        palette().color(isEnabled() ? QPalette::Active : QPalette::Disabled, QPalette::WindowText));
    p.drawText(lines, flags, text());
    if (hasFocus()) {
        QStyleOptionFocusRect focus;
        focus.initFrom(this);
        focus.rect = used.adjusted(-1, 0, 1, 0);
        p.drawPrimitive(QStyle::PE_FrameFocusRect, focus);
    }
}

bool WrapCheckBox::hitButton(const QPoint& pos) const
{
    return rect().contains(pos);
}

} // namespace wid
