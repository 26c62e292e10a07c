#include "platform/widgets/TextMeasure.h"

#include "platform/widgets/ComboFit.h"

#include <QFontMetricsF>
#include <QHash>
#include <memory>
#include <optional>

namespace wid {

namespace {

// The metrics of the last font asked for and the widths measured in it: a grid's painting
// measures many texts in one font, and its names and notes repeat.
struct ScreenMeasureCache {
    QFont font;
    std::optional<QFontMetricsF> metrics;
    QHash<QString, double> widths;
};

} // namespace

TextMeasure screenTextMeasure()
{
    auto cache = std::make_shared<ScreenMeasureCache>();
    return [cache](const QFont& font, const QString& text) {
        if (!cache->metrics || font != cache->font) {
            cache->font = font;
            cache->metrics.emplace(font);
            cache->widths.clear();
        }
        const auto found = cache->widths.constFind(text);
        if (found != cache->widths.cend()) return found.value();
        const double w = cache->metrics->horizontalAdvance(text) * kTwipsPerPixel;
        if (cache->widths.size() > 4096) cache->widths.clear();
        cache->widths.insert(text, w);
        return w;
    };
}

} // namespace wid
