// The drawing font: its file registered with the program, the installed families and the width of a
// text in points.

#include "platform/system/Fonts.h"

#include <QDirIterator>
#include <QFileInfo>
#include <QFont>
#include <QFontDatabase>
#include <QFontMetricsF>
#include <QGuiApplication>
#include <QHash>
#include <QStandardPaths>

#include <atomic>

namespace sys {

namespace {
// The drawing font is registered once in the process: its document name then resolves to
// the installed family, which is how Qt's font database remembers it.
bool drawingFontRegistered()
{
    return QFont::substitute(kDrawingFontFamily) != kDrawingFontFamily;
}

// Each font registered may change what a family name resolves to: the widths measured before
// are measured again.
std::atomic<unsigned> fontsRegistered{0};

struct WidthKey {
    QString text, family;
    bool italic = false;
    bool operator==(const WidthKey&) const = default;
};

size_t qHash(const WidthKey& k, size_t seed = 0)
{
    return qHashMulti(seed, k.text, k.family, k.italic);
}
} // namespace

QStringList RegisterFontFile(const QString& path)
{
    if (path.isEmpty() || !QFileInfo(path).isFile()) return {};
    const int id = QFontDatabase::addApplicationFont(path);
    if (id < 0) return {};
    ++fontsRegistered;
    return QFontDatabase::applicationFontFamilies(id);
}

QString DrawingFontFile()
{
    // The derived font that draws every Russian letter (scripts/deps.sh makes it), else the
    // packaged osifont it is made from, which draws Ё, ё, Э and э as boxes.
    for (const QString& known : {QStringLiteral("/usr/local/share/fonts/velto/velto-osifont.ttf"),
                                 QStringLiteral("/usr/share/fonts/truetype/osifont/osifont.ttf")})
        if (QFileInfo(known).isFile()) return known;
    QStringList roots = QStandardPaths::standardLocations(QStandardPaths::FontsLocation);
    roots << QStringLiteral("/usr/share/fonts") << QStringLiteral("/usr/local/share/fonts");
    for (const QString& pattern :
         {QStringLiteral("velto-osifont*.ttf"), QStringLiteral("osifont*.ttf")})
        for (const QString& root : roots) {
            QDirIterator it(root, {pattern}, QDir::Files, QDirIterator::Subdirectories);
            if (it.hasNext()) return it.next();
        }
    return QString();
}

bool RegisterDrawingFont()
{
    if (drawingFontRegistered()) return true;
    const QStringList families = RegisterFontFile(DrawingFontFile());
    if (families.isEmpty()) return false;
    // The documents name the font "ISOCPEUR"; that name now resolves to the installed one.
    QFont::insertSubstitution(kDrawingFontFamily, families.first());
    ++fontsRegistered;
    return true;
}

QStringList InstalledFontFamilies()
{
    // A document that names the drawing font is served by the installed one, whether or not
    // the start-up has registered it yet.
    RegisterDrawingFont();
    QStringList families = QFontDatabase::families();
    if (drawingFontRegistered() && !families.contains(kDrawingFontFamily))
        families << kDrawingFontFamily;
    return families;
}

double TextWidthPoints(const QString& text, const QString& family, double pointSize, bool italic)
{
    if (text.isEmpty() || !qobject_cast<QGuiApplication*>(QCoreApplication::instance())) return 0;
    if (family == kDrawingFontFamily) RegisterDrawingFont();
    // Laid out large and without hinting, so that the width scales to any size and does not
    // depend on the screen's resolution.
    constexpr int kPixels = 1000;
    // The same few names are measured again and again (a specification fits each of its names
    // into a cell): each text is laid out once per font, which costs far more than a look-up.
    struct Widths {
        unsigned fonts = 0;
        QHash<WidthKey, double> pixels;
    };
    thread_local Widths known;
    if (known.fonts != fontsRegistered || known.pixels.size() >= 16384) {
        known.pixels.clear();
        known.fonts = fontsRegistered;
    }
    const WidthKey key{text, family, italic};
    auto at = known.pixels.constFind(key);
    if (at == known.pixels.cend()) {
        QFont font(family);
        font.setPixelSize(kPixels);
        font.setItalic(italic);
        font.setHintingPreference(QFont::PreferNoHinting);
        at = known.pixels.insert(key, QFontMetricsF(font).horizontalAdvance(text));
    }
    return *at * pointSize / kPixels;
}

} // namespace sys
