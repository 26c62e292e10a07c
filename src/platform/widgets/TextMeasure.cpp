#include "platform/widgets/TextMeasure.h"

#include "platform/widgets/ComboFit.h"

#include <QFontMetricsF>

namespace wid {

TextMeasure screenTextMeasure()
{
    return [](const QFont& font, const QString& text) {
        return QFontMetricsF(font).horizontalAdvance(text) * kTwipsPerPixel;
    };
}

} // namespace wid
