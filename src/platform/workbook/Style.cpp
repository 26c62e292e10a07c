// Cell styles: fonts, fills and borders with their colours, and the pool that keeps each style
// once.

#include "platform/workbook/Style.h"

#include <cstring>

namespace wb {

namespace {
// The default palette, as RGB triples 0xRRGGBB, indexes 1 to 56.
constexpr int kPalette[56] = {0x000000, 0xFFFFFF, 0xFF0000, 0x00FF00, 0x0000FF, 0xFFFF00, 0xFF00FF,
                              0x00FFFF, 0x800000, 0x008000, 0x000080, 0x808000, 0x800080, 0x008080,
                              0xC0C0C0, 0x808080, 0x9999FF, 0x993366, 0xFFFFCC, 0xCCFFFF, 0x660066,
                              0xFF8080, 0x0066CC, 0xCCCCFF, 0x000080, 0xFF00FF, 0xFFFF00, 0x00FFFF,
                              0x800080, 0x800000, 0x008080, 0x0000FF, 0x00CCFF, 0xCCFFFF, 0xCCFFCC,
                              0xFFFF99, 0x99CCFF, 0xFF99CC, 0xCC99FF, 0xFFCC99, 0x3366FF, 0x33CCCC,
                              0x99CC00, 0xFFCC00, 0xFF9900, 0xFF6600, 0x666699, 0x969696, 0x003366,
                              0x339966, 0x003300, 0x333300, 0x993300, 0x993366, 0x333399, 0x333333};

// Swaps the byte order: red goes from the top byte to the lowest. 0xFF6600 gives 255 + 102*256 + 0
// = 26367. Bits above the lowest 24 are dropped.
ExcelColor fromRgb(int rgb)
{
    const int r = (rgb >> 16) & 0xFF, g = (rgb >> 8) & 0xFF, b = rgb & 0xFF;
    return r + g * 256 + b * 65536;
}
} // namespace

ExcelColor paletteColor(int colorIndex)
{
    // An index outside the palette gives 0, which is also the black of index 1, so callers that
    // must tell them apart check the range first.
    if (colorIndex < 1 || colorIndex > 56) return 0;
    return fromRgb(kPalette[colorIndex - 1]);
}

int paletteIndexOf(ExcelColor color)
{
    // The palette repeats some colours and the lowest index wins: 0x0000FF stands at 5 and at 32,
    // and is found as 5.
    for (int i = 1; i <= 56; ++i)
        if (paletteColor(i) == color) return i;
    return 0;
}

QString argbText(ExcelColor color)
{
    // Red is the lowest byte here, so 26367 comes apart as FF, 66, 00 and is written "FFFF6600".
    // The leading FF is fixed, as the colour holds no alpha.
    const int r = color & 0xFF, g = (color >> 8) & 0xFF, b = (color >> 16) & 0xFF;
    return QStringLiteral("FF%1%2%3")
        .arg(r, 2, 16, QLatin1Char('0'))
        .arg(g, 2, 16, QLatin1Char('0'))
        .arg(b, 2, 16, QLatin1Char('0'))
        .toUpper();
}

ExcelColor colorFromArgb(const QString& argb)
{
    // The last six digits leave out the alpha: "FFFF6600" is read as FF6600. Text that is not
    // hexadecimal gives 0, black.
    const QString t = argb.right(6);
    bool ok = false;
    const int rgb = t.toInt(&ok, 16);
    return ok ? fromRgb(rgb) : 0;
}

void Font::setColor(ExcelColor c)
{
    color = c;
    hasColor = true;
    // A colour outside the palette keeps its exact value in color, and the index falls back to
    // automatic; hasColor tells it from a font without a colour of its own.
    colorIndex = paletteIndexOf(c) ? paletteIndexOf(c) : xl::Automatic;
    // An explicit colour and a theme colour exclude each other, so setting one clears the other.
    themeColor = 0;
}

void Font::setColorIndex(int index)
{
    if (index >= 1 && index <= 56) {
        colorIndex = index;
        color = paletteColor(index);
        hasColor = true;
    } else {
        // Any other index, xl::Automatic among them, takes the explicit colour away.
        colorIndex = xl::Automatic;
        color = 0;
        hasColor = false;
    }
    themeColor = 0;
}

// The package lists light 1 before dark 1 and light 2 before dark 2; the application's
// constants name dark 1 first.
void Font::setThemeColor(int applicationThemeColor)
{
    const int t = applicationThemeColor;
    // Swaps 1 with 2 and 3 with 4 while counting from 0: constant 1 gives slot 1, 2 gives 0, 3
    // gives 3, 4 gives 2, and 5 gives 4.
    const int slot = t == 1 ? 1 : t == 2 ? 0 : t == 3 ? 3 : t == 4 ? 2 : t - 1;
    colorIndex = xl::Automatic;
    color = 0;
    hasColor = false;
    // Stored one higher than the slot, because slot 0 is a real theme colour and 0 must mean none:
    // constant 2 is stored as 1.
    themeColor = t >= 1 ? slot + 1 : 0;
}

int Font::applicationThemeColor() const
{
    if (themeColor <= 0) return 0;
    const int slot = themeColor - 1;
    // The inverse of the mapping in setThemeColor, to be changed together with it: a stored 4 is
    // slot 3 and gives constant 3, a stored 5 is slot 4 and gives 5.
    return slot == 0 ? 2 : slot == 1 ? 1 : slot == 2 ? 4 : slot == 3 ? 3 : slot + 1;
}

void Fill::setColorIndex(int index)
{
    if (index >= 1 && index <= 56) {
        colorIndex = index;
        color = paletteColor(index);
        pattern = xl::Solid;
    } else {
        // Any other index removes the fill, leaving the same pattern, index and white as a new
        // Fill.
        colorIndex = xl::None;
        color = 0xFFFFFF;
        pattern = xl::None;
    }
}

void Fill::setColor(ExcelColor c)
{
    color = c;
    const int i = paletteIndexOf(c);
    // Here xl::None only says that the palette lacks the colour; the pattern, solid in either
    // case, tells whether there is a fill.
    colorIndex = i ? i : xl::None;
    pattern = xl::Solid;
}

int borderSlotOf(int borderIndex)
{
    switch (borderIndex) {
    case xl::EdgeLeft:
        return BorderLeft;
    case xl::EdgeTop:
        return BorderTop;
    case xl::EdgeBottom:
        return BorderBottom;
    case xl::EdgeRight:
        return BorderRight;
    case xl::DiagonalDown:
        return BorderDiagDown;
    case xl::DiagonalUp:
        return BorderDiagUp;
    default:
        // Not a valid place in Style::borders, so callers test for it before indexing.
        return -1;
    }
}

// Two styles get the same key only when their fields match, and StylePool::intern relies on that.
// A field added to Style or its parts must be added here too, or styles differing in it alone
// would share one index.
QByteArray Style::key() const
{
    // every field once, as raw bytes: the pool only compares keys of one process
    int ints[] = {font.bold,
                  font.italic,
                  font.underline,
                  font.strikethrough,
                  font.superscript,
                  font.subscript,
                  font.colorIndex,
                  font.color,
                  font.hasColor,
                  font.themeColor,
                  alignment.horizontal,
                  alignment.vertical,
                  alignment.orientation,
                  alignment.wrapText,
                  alignment.shrinkToFit,
                  alignment.indent,
                  fill.pattern,
                  fill.colorIndex,
                  fill.color,
                  fill.patternColorIndex,
                  locked,
                  borders[0].lineStyle,
                  borders[0].weight,
                  borders[0].colorIndex,
                  borders[1].lineStyle,
                  borders[1].weight,
                  borders[1].colorIndex,
                  borders[2].lineStyle,
                  borders[2].weight,
                  borders[2].colorIndex,
                  borders[3].lineStyle,
                  borders[3].weight,
                  borders[3].colorIndex,
                  borders[4].lineStyle,
                  borders[4].weight,
                  borders[4].colorIndex,
                  borders[5].lineStyle,
                  borders[5].weight,
                  borders[5].colorIndex};
    // The borders above are listed by hand; this stops the build when a slot is added without
    // them.
    static_assert(BorderSlots == 6);
    const int nameLen = static_cast<int>(font.name.size());
    // A QString holds UTF-16, two bytes a character.
    const size_t nameBytes = 2 * static_cast<size_t>(font.name.size());
    const size_t formatBytes = 2 * static_cast<size_t>(numberFormat.size());
    // the parts copied into their places of a key made at its length at once
    QByteArray out(static_cast<qsizetype>(sizeof(ints) + sizeof(double) + sizeof(int) + nameBytes +
                                          formatBytes),
                   Qt::Uninitialized);
    char* p = out.data();
    // Copies one part and moves on. The buffer starts uninitialized, so the parts put must add up
    // exactly to the length reserved above.
    auto put = [&p](const void* from, size_t bytes) {
        if (bytes != 0) std::memcpy(p, from, bytes);
        p += bytes;
    };
    put(ints, sizeof(ints));
    put(&font.size, sizeof(double));
    // The length marks where the name ends; without it, name "Arial0" with an empty format and
    // name "Arial" with format "0" would give the same bytes.
    put(&nameLen, sizeof(int));
    put(font.name.constData(), nameBytes);
    put(numberFormat.constData(), formatBytes);
    return out;
}

StylePool::StylePool(const Font& standardFont)
{
    // The default style takes index 0, in both the list and the lookup, before any other style can
    // be added.
    Style base;
    base.font = standardFont;
    m_styles.push_back(base);
    m_index.insert(base.key(), 0);
}

// Returns the index of an equal style if the pool has one, and otherwise appends a copy. Indexes
// are places in the list and nothing is removed, so they stay valid.
int StylePool::intern(const Style& style)
{
    const QByteArray k = style.key();
    auto it = m_index.constFind(k);
    if (it != m_index.constEnd()) return it.value();
    const int id = static_cast<int>(m_styles.size());
    // Appending may move the list's storage, so a reference got from at() must not be kept across
    // a call that adds a style.
    m_styles.push_back(style);
    m_index.insert(k, id);
    return id;
}

} // namespace wb
