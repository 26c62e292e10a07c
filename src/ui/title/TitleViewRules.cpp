// The views of the title-block editor's window: the look of each view and the window's height.

#include "ui/title/TitleViewRules.h"

#include <cmath>

namespace velto {

TitleViewLook TitleViewLookOf(int view)
{
    TitleViewLook look;
    if (view < 1 || view > 3) return look;
    look.known = true;
    const bool shown = view != 3;
    look.titleHeight = view == 1 ? 5420 : view == 2 ? 5300 : 3850;
    look.caption = shown ? QStringLiteral("<<") : QStringLiteral(">>");
    look.toolTip = shown ? QStringLiteral("Скрыть дополнительные графы")
                         : QStringLiteral("Отобразить дополнительные графы");
    look.fieldsChecked = shown;
    return look;
}

int TitleWindowHeight(int statusBarHeight, int commandFrameTop, int commandFrameHeight)
{
    return int(std::lround(statusBarHeight + commandFrameTop + 1.8 * commandFrameHeight));
}

} // namespace velto
