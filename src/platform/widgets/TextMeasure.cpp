// The width in twips of a text in a font, measured on the screen and kept per font.

#include "platform/widgets/TextMeasure.h"

#include "platform/widgets/ComboFit.h"

#include <QFontMetricsF>
#include <QGuiApplication>
#include <QHash>
#include <QScreen>
#include <memory>
#include <vector>

namespace wid {

namespace {

// The widths measured in one font. The grids are painted again after every change, mostly
// with the same designations, names and notes, so the widths are kept from one painting to
// the next.
struct FontWidths {
    explicit FontWidths(const QFont& f) : font(f), metrics(f) {}
    QFont font;
    QFontMetricsF metrics;
    QHash<QString, double> widths;
};

// The widths of the last fonts measured in, for the screen resolution they were measured at;
// emptied when the fonts on offer change. Used from the window thread only.
struct WidthStore {
    qreal dpi = -1;
    bool watching = false;
    std::vector<std::shared_ptr<FontWidths>> fonts; // the last one used at the end
};

constexpr size_t kMaxFonts = 4;
constexpr qsizetype kMaxWidths = 32768;

WidthStore& widthStore()
{
    static WidthStore store;
    return store;
}

std::shared_ptr<FontWidths> widthsOf(const QFont& font)
{
    WidthStore& store = widthStore();
    for (auto it = store.fonts.rbegin(); it != store.fonts.rend(); ++it)
        if ((*it)->font == font) return *it;
    if (store.fonts.size() >= kMaxFonts) store.fonts.erase(store.fonts.begin());
    store.fonts.push_back(std::make_shared<FontWidths>(font));
    return store.fonts.back();
}

} // namespace

TextMeasure screenTextMeasure()
{
    WidthStore& store = widthStore();
    if (!store.watching && qGuiApp) {
        QObject::connect(qGuiApp, &QGuiApplication::fontDatabaseChanged, qGuiApp,
                         [] { widthStore().fonts.clear(); });
        store.watching = true;
    }
    const QScreen* screen = QGuiApplication::primaryScreen();
    const qreal dpi = screen ? screen->logicalDotsPerInchY() : 0;
    if (dpi != store.dpi) {
        store.fonts.clear();
        store.dpi = dpi;
    }
    // The measure holds on to the widths of the font it last measured in, which stay right
    // for it even when the store lets them go.
    auto last = std::make_shared<std::shared_ptr<FontWidths>>();
    return [last](const QFont& font, const QString& text) {
        std::shared_ptr<FontWidths>& fw = *last;
        if (!fw || font != fw->font) fw = widthsOf(font);
        const auto found = fw->widths.constFind(text);
        if (found != fw->widths.cend()) return found.value();
        const double w = fw->metrics.horizontalAdvance(text) * kTwipsPerPixel;
        if (fw->widths.size() >= kMaxWidths) fw->widths.clear();
        fw->widths.insert(text, w);
        return w;
    };
}

} // namespace wid
