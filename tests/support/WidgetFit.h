#pragma once

// What a person sees of a window at its size: the captions that do not fit their controls, the
// labels whose access key would show as a literal "&", and the controls outside the window.

#include <QAbstractButton>
#include <QCheckBox>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>
#include <QStringList>
#include <QStyle>
#include <QToolButton>
#include <QWidget>

namespace widget_fit {

inline bool shownIn(const QWidget* w, const QWidget* root)
{
    return w->isVisibleTo(root) && !w->objectName().isEmpty();
}

// The shown labels, check boxes, option buttons and push buttons of the window whose caption is
// wider than the control (labels that wrap, tool buttons and controls without caption are left
// out), each as "name: caption (needed > width)".
inline QStringList cutCaptions(const QWidget* root)
{
    QStringList cut;
    for (const QWidget* w : root->findChildren<QWidget*>()) {
        if (!shownIn(w, root)) continue;
        QString caption;
        int need = 0;
        if (const auto* l = qobject_cast<const QLabel*>(w)) {
            if (l->wordWrap() || l->text().isEmpty() || l->textFormat() == Qt::RichText) continue;
            caption = l->text();
            need = l->fontMetrics().horizontalAdvance(QString(caption).remove(u'&'));
        } else if (const auto* b = qobject_cast<const QAbstractButton*>(w)) {
            // a tool button shows its icon; its text is only a name
            if (b->text().isEmpty() || b->text().contains(QLatin1Char('\n')) ||
                qobject_cast<const QToolButton*>(w))
                continue;
            caption = b->text();
            // what is drawn: the indicator, its spacing and the text (a button's hint would
            // add the style's margins and minimum width)
            const QStyle* st = b->style();
            const int text = b->fontMetrics().horizontalAdvance(QString(caption).remove(u'&'));
            if (qobject_cast<const QRadioButton*>(w))
                need = st->pixelMetric(QStyle::PM_ExclusiveIndicatorWidth, nullptr, b) +
                       st->pixelMetric(QStyle::PM_RadioButtonLabelSpacing, nullptr, b) + text;
            else if (qobject_cast<const QCheckBox*>(w))
                need = st->pixelMetric(QStyle::PM_IndicatorWidth, nullptr, b) +
                       st->pixelMetric(QStyle::PM_CheckBoxLabelSpacing, nullptr, b) + text;
            else
                need = text + 6;
        } else {
            continue;
        }
        if (need > w->width())
            cut << w->objectName() + QStringLiteral(": ") + caption +
                       QStringLiteral(" (%1 > %2)").arg(need).arg(w->width());
    }
    return cut;
}

// The shown labels whose caption has an access key but no buddy: Qt shows their "&" as it is.
inline QStringList literalAmpersands(const QWidget* root)
{
    QStringList found;
    for (const QLabel* l : root->findChildren<QLabel*>()) {
        if (!shownIn(l, root) || l->buddy()) continue;
        const QString t = QString(l->text()).replace(QStringLiteral("&&"), QString());
        if (t.contains(QLatin1Char('&')))
            found << l->objectName() + QStringLiteral(": ") + l->text();
    }
    return found;
}

} // namespace widget_fit
