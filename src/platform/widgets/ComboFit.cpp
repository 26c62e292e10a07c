// A combo box's drop-down list fitted to its texts and to the screen.

#include "platform/widgets/ComboFit.h"

#include "platform/runtime/Numbers.h"

#include <QAbstractItemView>
#include <QComboBox>
#include <QFontMetrics>
#include <QScreen>
#include <QTimer>
#include <QWidget>
#include <algorithm>

namespace wid {

// Works out a drop-down's width and height as plain numbers, then applies them to the combo's
// view. FitDropWidth and FitListHeight read the live widgets and hand their measures to
// DropWidthPixels and ListHeightPixels, which touch no widget. Results may fall below zero there
// and are clamped only where they are applied.
int DropWidthPixels(int neededPixels, int givenTwips, bool imageCombo)
{
    if (givenTwips <= 0) return neededPixels;
    const double given = double(givenTwips) / kTwipsPerPixel - 3;
    // With 3000 twips given and 150 pixels needed, given is 200 - 3 = 197: an image combo gets
    // 197, a plain one 150.
    const double width = imageCombo ? given : std::min(given, double(neededPixels));
    return rt::CLng(width);
}

int NeededDropWidthPixels(const QWidget* window, const QComboBox* combo)
{
    if (combo->count() == 0) return combo->width();
    const QFontMetrics fm(window ? window->font() : combo->font());
    int widest = 0;
    for (int i = 0; i < combo->count(); ++i)
        widest = std::max(widest, fm.horizontalAdvance(combo->itemText(i)));
    return widest + 50;
}

void FitDropWidth(QWidget* window, QComboBox* combo, QTimer* timer, int givenTwips, bool imageCombo)
{
    if (!combo) return;
    const int width = DropWidthPixels(NeededDropWidthPixels(window, combo), givenTwips, imageCombo);
    combo->view()->setMinimumWidth(std::max(0, width));
    if (timer) {
        timer->setInterval(30);
        timer->start();
    }
}

std::optional<int> ListHeightPixels(int itemCount, bool imageCombo, int screenHeightPx,
                                    int comboHeightPx, int comboTopPx, int windowTopPx,
                                    int extraTopPx)
{
    if (itemCount < (imageCombo ? 10 : 9)) return std::nullopt;
    const int wanted = rt::CLng(itemCount * 50 / 3.1);
    const double t = kTwipsPerPixel;
    // With a 1080 pixel screen, a 24 pixel combo at 100 in a window at 200, 1080 - 74.4 - 300
    // leaves 705.6 pixels; 20 items want about 322.6, so the wanted height wins.
    const double limitTwips = screenHeightPx * t - (comboHeightPx * t * 3.1 + comboTopPx * t +
                                                    windowTopPx * t + extraTopPx * t);
    const int limit = rt::CLng(limitTwips / t);
    return std::min(wanted, limit);
}

void FitListHeight(QWidget* window, QComboBox* combo, bool imageCombo, int extraTopPx)
{
    if (!combo) return;
    const QScreen* screen = combo->screen();
    const int screenHeight = screen ? screen->geometry().height() : 0;
    const int windowTop = window ? window->frameGeometry().top() : 0;
    // mapTo needs the window to be an ancestor of the combo.
    const int comboTop = window ? combo->mapTo(window, QPoint(0, 0)).y() : 0;
    const std::optional<int> height = ListHeightPixels(
        combo->count(), imageCombo, screenHeight, combo->height(), comboTop, windowTop, extraTopPx);
    if (!height) return;
    QWidget* popup = combo->view()->window();
    const int h = std::max(0, *height);
    // Leaves the combo's own window alone when the view has no separate popup.
    if (popup && popup != combo->window() && popup->isVisible()) {
        popup->resize(popup->width(), h);
    }
    // The rows the list shows from now on, for the next drop-down too.
    const int row = std::max(1, combo->view()->sizeHintForRow(0));
    // Both floors matter: a row hint of -1 or 0 must not become the divisor, and a height of 0
    // still shows one row.
    combo->setMaxVisibleItems(std::max(1, h / row));
}

} // namespace wid
