// The xlsx writer (saveXlsx): a workbook written as an Open XML package, its styles, sheets,
// drawings and relationships, replaced atomically.

#include "platform/runtime/Error.h"
#include "platform/runtime/SaveFile.h"
#include "platform/workbook/NumberFormat.h"
#include "platform/workbook/PackageZip.h"
#include "platform/workbook/Workbook.h"
#include "platform/workbook/Xlsx.h"
#include "platform/workbook/XlsxCommon.h"

#include <QFile>
#include <QFileInfo>
#include <QXmlStreamWriter>
#include <charconv>
#include <cmath>
#include <cstring>
#include <deque>
#include <string>
#include <zip.h>

namespace wb {

using namespace ooxml;

namespace {

// Gives the shortest text that reads back as the same double, so 0.1 is written 0.1 and not with a
// tail of digits. Large and small values may come out with an exponent.
QString num(double d)
{
    return QString::number(d, 'g', QLocale::FloatingPointShortest);
}

// The bytes of a part as they are made, appended without the checks of a QByteArray's append.
class PartBytes {
public:
    // The source must not lie in this object's own buffer: grow may move the buffer before the
    // copy, which would leave s pointing at released memory.
    void append(const char* s, size_t n)
    {
        if (n == 0) return; // an empty view may have no bytes at all to copy from
        // After grow the room is at least n, so the unsigned subtraction from m_room below cannot
        // wrap.
        if (n > m_room) grow(n);
        std::memcpy(m_data.data() + m_size, s, n);
        m_size += static_cast<qsizetype>(n);
        m_room -= n;
    }
    void append(QByteArrayView v) { append(v.data(), static_cast<size_t>(v.size())); }
    // (markup of a known length: copied without a call)
    template <size_t N> PartBytes& operator+=(const char (&s)[N])
    {
        // N counts the literal's closing zero byte, which must not reach the part: "</row>" has N
        // = 7 and adds 6 bytes.
        append(s, N - 1);
        return *this;
    }
    PartBytes& operator+=(char c)
    {
        if (m_room == 0) grow(1);
        m_data.data()[m_size++] = c;
        --m_room;
        return *this;
    }
    PartBytes& operator+=(const QByteArray& b)
    {
        append(b);
        return *this;
    }
    void reserve(size_t more)
    {
        // Makes room ahead of a run of appends. It adds no bytes and never shrinks, so a request
        // smaller than the room left does nothing.
        if (more > m_room) grow(more);
    }
    void integer(long long v)
    {
        // The longest long long, -9223372036854775808, takes 20 characters, so 24 bytes are enough
        // for any value and to_chars cannot fail here.
        reserve(24);
        char* at = m_data.data() + m_size;
        const size_t n = static_cast<size_t>(std::to_chars(at, at + 24, v).ptr - at);
        m_size += static_cast<qsizetype>(n);
        m_room -= n;
    }
    qsizetype size() const { return m_size; }
    // The bytes made, leaving none.
    QByteArray take()
    {
        // The buffer is cut down to the bytes really made, as its size up to now also counted the
        // spare room.
        m_data.resize(m_size);
        QByteArray out = std::move(m_data);
        m_data = QByteArray();
        // Both counters have to go back to zero with the buffer. A leftover m_room would promise
        // space in an empty array, and the next append would write past it. After this the object
        // can be used again and grows from nothing.
        m_size = 0;
        m_room = 0;
        return out;
    }

private:
    void grow(size_t more)
    {
        // Takes the largest of what is needed now, twice the present buffer and 4096 bytes. With
        // 5000 bytes made in a buffer of 8192 and 4000 more wanted, the candidates are 9000, 16384
        // and 4096, so the buffer becomes 16384 and the room 11384. Doubling keeps the total
        // copying in proportion to the bytes made.
        const qsizetype cap =
            std::max({m_size + static_cast<qsizetype>(more), m_data.size() * 2, qsizetype(4096)});
        m_data.resize(cap);
        m_room = static_cast<size_t>(cap - m_size);
    }
    QByteArray m_data; // its size is the room made; the bytes made are the first m_size
    qsizetype m_size = 0;
    // Kept equal to m_data.size() - m_size. Every method that moves m_size or resizes m_data has
    // to adjust this too, because append trusts it instead of checking the array.
    size_t m_room = 0;
};

// What the stream writer writes, appended to the part's bytes.
class PartDevice : public QIODevice {
public:
    // Keeps a reference, so the bytes have to outlive the device.
    explicit PartDevice(PartBytes& bytes) : m_bytes(bytes) {}

protected:
    // The device is only written to. Reading reports an error instead of returning bytes.
    qint64 readData(char*, qint64) override { return -1; }
    qint64 writeData(const char* data, qint64 n) override
    {
        // All n bytes are taken and reported as written, so the stream writer never meets a short
        // write.
        m_bytes.append(data, static_cast<size_t>(n));
        return n;
    }

private:
    PartBytes& m_bytes;
};

// One XML part in the making. The stream writer w and direct appends through rawBytes both end in
// m_bytes, so they can be mixed as long as rawBytes is asked for again after the writer has
// started another element. The object ends with finish, which returns whatever handOn has not
// already given away.
class Xml {
public:
    Xml() : m_device(m_bytes)
    {
        // Unbuffered, so what the writer emits is in m_bytes at once and keeps its order with
        // bytes appended directly.
        m_device.open(QIODevice::WriteOnly | QIODevice::Unbuffered);
        // w is declared before m_device and so is constructed before it. It is attached here, in
        // the constructor's body, when the device exists and is open.
        w.setDevice(&m_device);
        w.writeStartDocument(QStringLiteral("1.0"), true);
    }
    // The part's bytes, for parts whose bulk is cheaper to write directly (sheet data): what
    // is appended goes inside the element last started, whose start tag is closed first, with
    // room for `more` bytes; the stream writer goes on after them.
    PartBytes& rawBytes(size_t more)
    {
        // The empty text adds nothing itself, but it makes the writer emit the ">" it holds back
        // for further attributes. Without it the raw bytes would land inside the start tag.
        w.writeCharacters(QString());
        m_bytes.reserve(more);
        // The reference is to the member, not to its present buffer, so a caller may keep it
        // across handOn, which takes the buffer away and leaves the same object to fill again.
        return m_bytes;
    }
    // A part deflated as it is made: once many bytes are made, they go to be deflated while
    // the next ones are made. The first piece is a small one, so that the deflate, which
    // takes longer over the bytes than their making, starts as soon as it can.
    void handOn(PackageDeflate& deflate)
    {
        // Below the threshold nothing happens, so this can be called after every row or item. The
        // threshold is 8 KiB until the first piece has gone and 64 KiB from then on.
        if (m_bytes.size() < (m_handed ? kPiece : kFirstPiece)) return;
        m_handed = true;
        // The false says that more of the same part follows. The call carries no part name or
        // number, so one part has to be ended with a true before another part's bytes are added.
        deflate.add(m_bytes.take(), false);
        // Room for 80 KiB: the check comes after a whole row or item, so a piece usually runs
        // somewhat past 64 KiB, and the extra quarter spares a regrowth for that overshoot.
        m_bytes.reserve(static_cast<size_t>(kPiece + kPiece / 4));
    }
    QByteArray finish()
    {
        // Closes any element still open before the bytes are taken. If pieces were handed on
        // earlier, what is returned is just the tail, and it has to follow them to the same
        // deflate.
        w.writeEndDocument();
        return m_bytes.take();
    }
    QXmlStreamWriter w;

private:
    static constexpr qsizetype kPiece = 64 * 1024, kFirstPiece = 8 * 1024;
    PartBytes m_bytes;
    bool m_handed = false;
    PartDevice m_device;
};

// A part of the package: its number among those handed to the deflate.
struct Part {
    QString name;
    // Index into the list PackageDeflate::finish returns. It follows the order of making, which
    // differs from the order of the parts in the archive, and zipParts uses it to bring the two
    // together.
    int deflated;
};

// The distinct fonts, fills, borders and number formats behind the cell formats.
struct StyleTables {
    std::vector<Font> fonts;
    std::vector<Fill> fills;
    std::vector<std::array<Border, BorderSlots>> borders;
    // Format id and code. The ids run from 164 without gaps, in the order the formats were first
    // met.
    std::vector<std::pair<int, QString>> customFormats;
    struct Xf {
        // numFmt is a format id; the other three are positions in the vectors above, which is also
        // how the written file refers to them.
        int numFmt, font, fill, border;
        // Alignment and protection are not held in the tables, so they are read from this style
        // when the format is written.
        int source; // the pool's style
    };
    // Starts with one entry for each pool style, in the pool's order, so a cell's style number can
    // be written unchanged as its format index. The zero-hiding twins come after these; anything
    // put before or between them would shift the formats of all cells.
    std::vector<Xf> xfs;
    // For each style of the pool, the format written in its place on a sheet whose window
    // hides zeros (-1: the style itself).
    std::vector<int> zeroHidden;
};

// Returns the place of the first equal element, appending x when there is none. The search is
// linear, which suits tables of distinct fonts, fills and borders but not a list that grows with
// the cells.
template <typename T, typename Eq> int indexIn(std::vector<T>& v, const T& x, Eq eq)
{
    for (size_t i = 0; i < v.size(); ++i)
        if (eq(v[i], x)) return static_cast<int>(i);
    v.push_back(x);
    return static_cast<int>(v.size() - 1);
}

// Splits the pool's styles into shared tables and one format per style that points into them. When
// some sheet hides zeros, it then adds a second format for the styles whose number format has to
// change there.
StyleTables buildTables(const StylePool& pool, bool zeroHidingSheets)
{
    StyleTables t;
    Fill none;
    Fill gray;
    gray.pattern = -1; // the package's reserved "gray125" fill
    // These two go in before any style is looked at, because writeFills recognises them by
    // position. The first solid fill therefore gets index 2.
    t.fills = {none, gray};
    // The default style's font must be font 0: the Normal style refers to it by that number, and
    // writeCellFormat takes a font index of 0 to mean there is nothing to apply.
    t.fonts.push_back(pool.at(0).font);
    // An all-default border set at index 0 plays the same part for borders.
    t.borders.push_back({});
    QHash<QString, int> fmtIds;
    auto formatId = [&](const QString& format) {
        // A negative id means the format is not a built-in one and needs an entry of its own.
        int id = builtinNumberFormatId(format);
        if (id < 0) {
            auto it = fmtIds.constFind(format);
            if (it == fmtIds.constEnd()) {
                // Custom ids start at 164, as the lower ones are left to built-in formats. The
                // first custom format gets 164 and the second 165; a code met again finds its id
                // in fmtIds and adds nothing.
                id = 164 + static_cast<int>(t.customFormats.size());
                t.customFormats.emplace_back(id, format);
                fmtIds.insert(format, id);
            } else {
                id = it.value();
            }
        }
        return id;
    };
    for (const Style& s : pool.styles()) {
        StyleTables::Xf x{};
        // The pool's styles are visited in order and each adds one format, so the present size is
        // also the style's number in the pool.
        x.source = static_cast<int>(t.xfs.size());
        x.numFmt = formatId(s.numberFormat);
        x.font = indexIn(t.fonts, s.font, [](const Font& a, const Font& b) { return a == b; });
        // A fill without a pattern maps to entry 0 whatever colours it still carries, so such
        // leftovers neither add entries nor turn into a solid fill.
        x.fill =
            s.fill.pattern == xl::None
                ? 0
                : indexIn(t.fills, s.fill, [](const Fill& a, const Fill& b) { return a == b; });
        x.border =
            indexIn(t.borders, s.borders, [](const auto& a, const auto& b) { return a == b; });
        t.xfs.push_back(x);
    }
    // Sized before the twins are added, so it covers the pool's styles and can be indexed with a
    // cell's style number.
    t.zeroHidden.assign(t.xfs.size(), -1);
    // The count n is fixed before the loop because the loop appends to the same vector. Testing
    // against the growing size would run on into the twins, which have no style of their own in
    // the pool.
    if (zeroHidingSheets)
        for (size_t i = 0, n = t.xfs.size(); i < n; ++i) {
            const QString hidden = zeroHiddenFormat(pool.at(static_cast<int>(i)).numberFormat);
            // An empty answer means the format needs no change, and the entry stays at -1.
            if (hidden.isEmpty()) continue;
            // A copy and not a reference, since the push_back below may move the vector. The copy
            // keeps source, so the twin has the same alignment and protection and differs in its
            // number format alone.
            StyleTables::Xf twin = t.xfs[i];
            twin.numFmt = formatId(hidden);
            // The twin's index is read before it is appended. With 10 pool styles, if style 2 is
            // the first to need a twin, zeroHidden[2] becomes 10.
            t.zeroHidden[i] = static_cast<int>(t.xfs.size());
            t.xfs.push_back(twin);
        }
    return t;
}

// Writes at most one colour, the first that applies: palette index, then explicit RGB, then theme.
// When none applies no element is written, which leaves the colour automatic.
void writeColor(QXmlStreamWriter& w, const QString& tag, int colorIndex, bool hasColor,
                ExcelColor color, int theme)
{
    // The model's palette runs from 1 to 56 and the file's from 8 to 63, as the file's first eight
    // entries repeat the next eight. Colour 1 is written as 8 and colour 56 as 63.
    if (colorIndex >= 1 && colorIndex <= 56) {
        w.writeEmptyElement(tag);
        w.writeAttribute(QStringLiteral("indexed"), QString::number(colorIndex + 7));
    } else if (hasColor) {
        w.writeEmptyElement(tag);
        w.writeAttribute(QStringLiteral("rgb"), argbText(color));
    } else if (theme > 0) {
        // The model counts theme colours from 1, leaving 0 for none, while the file counts from 0.
        w.writeEmptyElement(tag);
        w.writeAttribute(QStringLiteral("theme"), QString::number(theme - 1));
    }
}

// Serves both the style table and the runs of a rich text. The two differ in the name of the font
// element, which is rFont inside a run and name in the style part.
void writeFontBody(QXmlStreamWriter& w, const Font& f, bool run)
{
    if (f.bold) w.writeEmptyElement(QStringLiteral("b"));
    if (f.italic) w.writeEmptyElement(QStringLiteral("i"));
    if (f.strikethrough) w.writeEmptyElement(QStringLiteral("strike"));
    // A u element without a val means a single underline, so any underline other than none and
    // double is written as single.
    if (f.underline != xl::None) {
        w.writeEmptyElement(QStringLiteral("u"));
        if (f.underline == xl::UnderlineDouble)
            w.writeAttribute(QStringLiteral("val"), QStringLiteral("double"));
    }
    // Both share one element, so if both flags are set superscript wins.
    if (f.superscript || f.subscript) {
        w.writeEmptyElement(QStringLiteral("vertAlign"));
        w.writeAttribute(QStringLiteral("val"), f.superscript ? QStringLiteral("superscript")
                                                              : QStringLiteral("subscript"));
    }
    w.writeEmptyElement(QStringLiteral("sz"));
    w.writeAttribute(QStringLiteral("val"), num(f.size));
    writeColor(w, QStringLiteral("color"), f.colorIndex, f.hasColor, f.color, f.themeColor);
    w.writeEmptyElement(run ? QStringLiteral("rFont") : QStringLiteral("name"));
    w.writeAttribute(QStringLiteral("val"), f.name);
    w.writeEmptyElement(QStringLiteral("charset"));
    w.writeAttribute(QStringLiteral("val"), QStringLiteral("204"));
}

// The style part, one writer per element; XlsxReader.cpp reads them in the same order.

void writeNumberFormats(QXmlStreamWriter& w, const StyleTables& t)
{
    // The element is left out altogether when there are no custom formats, so no empty list is
    // written.
    if (t.customFormats.empty()) return;
    w.writeStartElement(QStringLiteral("numFmts"));
    w.writeAttribute(QStringLiteral("count"), QString::number(t.customFormats.size()));
    for (const auto& [id, code] : t.customFormats) {
        w.writeEmptyElement(QStringLiteral("numFmt"));
        w.writeAttribute(QStringLiteral("numFmtId"), QString::number(id));
        w.writeAttribute(QStringLiteral("formatCode"), code);
    }
    w.writeEndElement();
}

// Formats refer to a font by its place in this list, so the order of t.fonts must not change after
// buildTables.
void writeFonts(QXmlStreamWriter& w, const StyleTables& t)
{
    w.writeStartElement(QStringLiteral("fonts"));
    w.writeAttribute(QStringLiteral("count"), QString::number(t.fonts.size()));
    for (const Font& f : t.fonts) {
        w.writeStartElement(QStringLiteral("font"));
        writeFontBody(w, f, false);
        w.writeEndElement();
    }
    w.writeEndElement();
}

// The first two fills are the ones the format reserves (none and gray125).
void writeFills(QXmlStreamWriter& w, const StyleTables& t)
{
    w.writeStartElement(QStringLiteral("fills"));
    w.writeAttribute(QStringLiteral("count"), QString::number(t.fills.size()));
    for (size_t i = 0; i < t.fills.size(); ++i) {
        const Fill& f = t.fills[i];
        w.writeStartElement(QStringLiteral("fill"));
        w.writeStartElement(QStringLiteral("patternFill"));
        // The reserved entries are told apart by position, not by what their Fill holds.
        if (i == 0) {
            w.writeAttribute(QStringLiteral("patternType"), QStringLiteral("none"));
        } else if (i == 1) {
            w.writeAttribute(QStringLiteral("patternType"), QStringLiteral("gray125"));
        } else {
            w.writeAttribute(QStringLiteral("patternType"), QStringLiteral("solid"));
            // Passing true for hasColor means fgColor is written in any case: as a palette index
            // when it lies in 1 to 56, otherwise as RGB. The theme is passed as 0 and never used
            // here.
            writeColor(w, QStringLiteral("fgColor"), f.colorIndex, true, f.color, 0);
            // the pattern colour: a palette index, else 64, the automatic one
            const int pci = f.patternColorIndex;
            // A pattern colour of 3 is written as 10, by the same shift of 7 as in writeColor.
            w.writeEmptyElement(QStringLiteral("bgColor"));
            w.writeAttribute(QStringLiteral("indexed"),
                             QString::number(pci >= 1 && pci <= 56 ? pci + 7 : 64));
        }
        w.writeEndElement();
        w.writeEndElement();
    }
    w.writeEndElement();
}

// An edge that is not drawn still gets its empty element, so each border lists the same five
// edges. A drawn edge takes its colour from the palette, or 64, the automatic one, when its index
// is outside 1 to 56.
void writeBorderEdge(QXmlStreamWriter& w, const QString& tag, const Border& e)
{
    if (!e.visible()) {
        w.writeEmptyElement(tag);
        return;
    }
    w.writeStartElement(tag);
    w.writeAttribute(QStringLiteral("style"), borderStyleName(e));
    if (e.colorIndex >= 1 && e.colorIndex <= 56) {
        w.writeEmptyElement(QStringLiteral("color"));
        w.writeAttribute(QStringLiteral("indexed"), QString::number(e.colorIndex + 7));
    } else {
        w.writeEmptyElement(QStringLiteral("color"));
        w.writeAttribute(QStringLiteral("indexed"), QStringLiteral("64"));
    }
    w.writeEndElement();
}

void writeBorders(QXmlStreamWriter& w, const StyleTables& t)
{
    w.writeStartElement(QStringLiteral("borders"));
    w.writeAttribute(QStringLiteral("count"), QString::number(t.borders.size()));
    for (const auto& b : t.borders) {
        w.writeStartElement(QStringLiteral("border"));
        if (b[BorderDiagUp].visible())
            w.writeAttribute(QStringLiteral("diagonalUp"), QStringLiteral("1"));
        if (b[BorderDiagDown].visible())
            w.writeAttribute(QStringLiteral("diagonalDown"), QStringLiteral("1"));
        writeBorderEdge(w, QStringLiteral("left"), b[BorderLeft]);
        writeBorderEdge(w, QStringLiteral("right"), b[BorderRight]);
        writeBorderEdge(w, QStringLiteral("top"), b[BorderTop]);
        writeBorderEdge(w, QStringLiteral("bottom"), b[BorderBottom]);
        // The file has one diagonal element for both directions, and the two flags above say which
        // are drawn. When both are, the upward one gives the style and colour for the two.
        writeBorderEdge(w, QStringLiteral("diagonal"),
                        b[BorderDiagUp].visible() ? b[BorderDiagUp] : b[BorderDiagDown]);
        w.writeEndElement();
    }
    w.writeEndElement();
}

// The one cell style, Normal, and its format (written only: other cell styles are dropped).
void writeCellStyleFormats(QXmlStreamWriter& w)
{
    w.writeStartElement(QStringLiteral("cellStyleXfs"));
    w.writeAttribute(QStringLiteral("count"), QStringLiteral("1"));
    w.writeEmptyElement(QStringLiteral("xf"));
    w.writeAttribute(QStringLiteral("numFmtId"), QStringLiteral("0"));
    w.writeAttribute(QStringLiteral("fontId"), QStringLiteral("0"));
    w.writeAttribute(QStringLiteral("fillId"), QStringLiteral("0"));
    w.writeAttribute(QStringLiteral("borderId"), QStringLiteral("0"));
    w.writeEndElement();
}

// Writes nothing when all settings are at their defaults. Otherwise applyAlignment goes first and
// falls on the xf element the caller has just started, so the call has to come while that start
// tag can still take attributes.
void writeAlignment(QXmlStreamWriter& w, const Alignment& a)
{
    const bool align = a.horizontal != xl::General || a.vertical != xl::Bottom || a.orientation ||
                       a.wrapText || a.shrinkToFit || a.indent;
    if (!align) return;
    w.writeAttribute(QStringLiteral("applyAlignment"), QStringLiteral("1"));
    w.writeEmptyElement(QStringLiteral("alignment"));
    // An empty name means the value has no text to be written, and the attribute is left out.
    if (const QString h = horizontalName(a.horizontal); !h.isEmpty())
        w.writeAttribute(QStringLiteral("horizontal"), h);
    if (const QString v = verticalName(a.vertical); !v.isEmpty())
        w.writeAttribute(QStringLiteral("vertical"), v);
    if (a.orientation)
        w.writeAttribute(QStringLiteral("textRotation"),
                         QString::number(rotationToXml(a.orientation)));
    if (a.wrapText) w.writeAttribute(QStringLiteral("wrapText"), QStringLiteral("1"));
    if (a.shrinkToFit) w.writeAttribute(QStringLiteral("shrinkToFit"), QStringLiteral("1"));
    if (a.indent) w.writeAttribute(QStringLiteral("indent"), QString::number(a.indent));
}

// The four indices point into the tables written earlier in the same part. The apply flags depend
// on an index being other than 0, which works because buildTables puts the defaults at 0. The xfId
// of 0 ties the format to the one Normal style.
void writeCellFormat(QXmlStreamWriter& w, const StyleTables::Xf& xf, const Style& s)
{
    w.writeStartElement(QStringLiteral("xf"));
    w.writeAttribute(QStringLiteral("numFmtId"), QString::number(xf.numFmt));
    w.writeAttribute(QStringLiteral("fontId"), QString::number(xf.font));
    w.writeAttribute(QStringLiteral("fillId"), QString::number(xf.fill));
    w.writeAttribute(QStringLiteral("borderId"), QString::number(xf.border));
    w.writeAttribute(QStringLiteral("xfId"), QStringLiteral("0"));
    if (xf.numFmt) w.writeAttribute(QStringLiteral("applyNumberFormat"), QStringLiteral("1"));
    if (xf.font) w.writeAttribute(QStringLiteral("applyFont"), QStringLiteral("1"));
    if (xf.fill) w.writeAttribute(QStringLiteral("applyFill"), QStringLiteral("1"));
    if (xf.border) w.writeAttribute(QStringLiteral("applyBorder"), QStringLiteral("1"));
    writeAlignment(w, s.alignment);
    if (!s.locked) {
        w.writeAttribute(QStringLiteral("applyProtection"), QStringLiteral("1"));
        w.writeEmptyElement(QStringLiteral("protection"));
        w.writeAttribute(QStringLiteral("locked"), QStringLiteral("0"));
    }
    w.writeEndElement();
}

// A format's place in this list is the number that cells, rows and columns write as their style.
// The style is looked up through source and not through i, since the twins at the end lie beyond
// the pool.
void writeCellFormats(QXmlStreamWriter& w, const StylePool& pool, const StyleTables& t)
{
    w.writeStartElement(QStringLiteral("cellXfs"));
    w.writeAttribute(QStringLiteral("count"), QString::number(t.xfs.size()));
    for (size_t i = 0; i < t.xfs.size(); ++i)
        writeCellFormat(w, t.xfs[i], pool.at(t.xfs[i].source));
    w.writeEndElement();
}

// The xfId of 0 points to the single entry writeCellStyleFormats has written.
void writeCellStyles(QXmlStreamWriter& w)
{
    w.writeStartElement(QStringLiteral("cellStyles"));
    w.writeAttribute(QStringLiteral("count"), QStringLiteral("1"));
    w.writeEmptyElement(QStringLiteral("cellStyle"));
    w.writeAttribute(QStringLiteral("name"), QStringLiteral("Normal"));
    w.writeAttribute(QStringLiteral("xfId"), QStringLiteral("0"));
    w.writeAttribute(QStringLiteral("builtinId"), QStringLiteral("0"));
    w.writeEndElement();
}

// Puts the style part together. The order of the calls is the order the format's schema sets for
// these elements and is not free to change.
QByteArray stylesXml(const StylePool& pool, const StyleTables& t)
{
    Xml x;
    QXmlStreamWriter& w = x.w;
    w.writeStartElement(QStringLiteral("styleSheet"));
    w.writeDefaultNamespace(kMainNs);
    writeNumberFormats(w, t);
    writeFonts(w, t);
    writeFills(w, t);
    writeBorders(w, t);
    writeCellStyleFormats(w);
    writeCellFormats(w, pool, t);
    writeCellStyles(w);
    w.writeEndElement();
    return x.finish();
}

// Element text as the stream writer writes it: the markup characters as entities, the rest in
// UTF-8.
void appendText(PartBytes& out, QStringView t)
{
    // Start of the stretch not yet written. Text between markup characters is converted in one go:
    // for "a<b" the loop writes "a" and "&lt;" at i = 1, sets from to 2, and the last line writes
    // "b". Cuts fall at the five characters below alone, so a surrogate pair is never split
    // between two conversions.
    qsizetype from = 0;
    for (qsizetype i = 0; i < t.size(); ++i) {
        const char16_t u = t[i].unicode();
        const char* entity = u == u'<'    ? "&lt;"
                             : u == u'>'  ? "&gt;"
                             : u == u'&'  ? "&amp;"
                             : u == u'"'  ? "&quot;"
                             : u == u'\r' ? "&#13;"
                                          : nullptr;
        if (!entity) continue;
        out += t.mid(from, i - from).toUtf8();
        out.append(entity, std::strlen(entity));
        from = i + 1;
    }
    out += t.mid(from).toUtf8();
}

// Shared strings: plain texts once each; rich texts with their runs, once for the cells that
// share them (as the cells of one item read from a file do). Cells that share a text are known
// by its storage before the text is hashed: a long text in many cells is hashed once, and a
// long rich one written once, not once for each cell.
class SharedStrings {
public:
    // Returns the index of the text in the shared table, adding it if needed. Plain texts are
    // matched by content. Rich texts are matched by storage alone, so two equal rich texts held in
    // separate storage become two items.
    int add(const QString& text, const TextRuns& runs)
    {
        // a short plain text is hashed as quickly as its storage
        const bool byStorage = !runs.empty() || text.size() >= kLongText;
        // The runs pointer is null for a plain text, which keeps a plain and a rich cell with the
        // same text storage apart.
        const Storage storage{text.constData(), text.size(), runs.empty() ? nullptr : &runs.list()};
        if (byStorage)
            if (auto known = m_byStorage.constFind(storage); known != m_byStorage.constEnd())
                return known.value();
        // Tentatively the next free place. It is replaced below if the text turns out to be known.
        int id = static_cast<int>(m_items.size());
        if (runs.empty()) {
            // (one look-up: a text met first finds 0 in its new place)
            int& slot = m_plain[text];
            // Places are stored plus one, so that the 0 of a freshly inserted entry can mean new.
            // The first text, item 0, is stored as 1; met again, it gives 1 - 1 = 0.
            if (slot != 0)
                id = slot - 1;
            else
                slot = id + 1;
        }
        // A known text has an id below the size, so equality here means a new item. Rich texts
        // that reach this point are always new.
        if (id == static_cast<int>(m_items.size())) m_items.push_back({text, runs});
        // Done also when the content was already known, so the next cell with this storage is
        // answered without hashing the long text again.
        if (byStorage) m_byStorage.insert(storage, id);
        return id;
    }
    // The part, handed to the deflate as it is made; returns its number there.
    int xml(int refs, PackageDeflate& deflate) const
    {
        // The items are written in the order of their ids, since the cells refer to them by
        // position. It has to run after the last sheet is written: a text added later would be
        // missing from the part. refs is the number of cells that refer to the table, repeats
        // included.
        Xml x;
        QXmlStreamWriter& w = x.w;
        w.writeStartElement(QStringLiteral("sst"));
        w.writeDefaultNamespace(kMainNs);
        w.writeAttribute(QStringLiteral("count"), QString::number(refs));
        w.writeAttribute(QStringLiteral("uniqueCount"), QString::number(m_items.size()));
        // Spaces at the ends, line breaks and tabs may be dropped or folded by a reader unless the
        // element asks for them to be preserved.
        auto keepsSpaces = [](QStringView t) {
            return t.startsWith(u' ') || t.endsWith(u' ') || t.contains(u'\n') ||
                   t.contains(u'\t') || t.contains(u'\r');
        };
        // The t element of a rich run, through the stream writer. The plain texts below build the
        // same markup by hand.
        auto text = [&](const QString& t) {
            w.writeStartElement(QStringLiteral("t"));
            if (keepsSpaces(t))
                w.writeAttribute(QStringLiteral("xml:space"), QStringLiteral("preserve"));
            w.writeCharacters(escapeText(t));
            w.writeEndElement();
        };
        // Plain texts, the bulk, go straight into bytes: the same XML the stream writer writes
        // for them, without its calls per element.
        PartBytes* raw = nullptr;
        // Plain and rich items may alternate, so the loop switches between direct bytes and the
        // stream writer while keeping one order.
        for (const auto& [t, runs] : m_items) {
            if (runs.empty()) {
                // Fetched once for a stretch of plain items. The size is just a first guess, two
                // UTF-8 bytes per UTF-16 unit plus markup, and the buffer grows when later items
                // need more.
                if (!raw) raw = &x.rawBytes(static_cast<size_t>(t.size()) * 2 + 64);
                if (keepsSpaces(t))
                    *raw += "<si><t xml:space=\"preserve\">";
                else
                    *raw += "<si><t>";
                appendText(*raw, escapeText(t));
                *raw += "</t></si>";
                x.handOn(deflate);
                continue;
            }
            // The writer is about to start elements, so the next plain item has to go through
            // rawBytes again, which settles any tag left open.
            raw = nullptr;
            w.writeStartElement(QStringLiteral("si"));
            {
                for (const TextRun& r : runs) {
                    w.writeStartElement(QStringLiteral("r"));
                    w.writeStartElement(QStringLiteral("rPr"));
                    writeFontBody(w, r.font, true);
                    w.writeEndElement();
                    // Runs count characters from 1 and mid counts from 0: a run with start 1 and
                    // length 5 is mid(0, 5).
                    text(t.mid(r.start - 1, r.length));
                    w.writeEndElement();
                }
            }
            w.writeEndElement();
            x.handOn(deflate);
        }
        w.writeEndElement();
        // The true ends the part whose earlier pieces handOn has given, and the number returned
        // stands for the whole of it.
        return deflate.add(x.finish(), true);
    }

private:
    // The storage of a cell's text and runs, which the model keeps unchanged while it is saved.
    struct Storage {
        // A key made of addresses, compared but never followed. Equal texts in different storage
        // give different keys, so a miss here says nothing about the content and m_plain still has
        // to be asked.
        const QChar* text;
        qsizetype size;
        const void* runs;
        bool operator==(const Storage&) const = default;
        // A friend in this scope so that QHash finds it for the private type.
        friend size_t qHash(const Storage& s, size_t seed = 0)
        {
            return qHashMulti(seed, s.text, s.size, s.runs);
        }
    };
    // Counted in UTF-16 units. It decides just which look-up is tried first; the item a plain text
    // gets is the same either way.
    static constexpr qsizetype kLongText = 256;
    // The position of an item is the number written in the cells, so items are added at the end
    // and never moved or removed.
    std::vector<std::pair<QString, TextRuns>> m_items;
    QHash<QString, int> m_plain; // each plain text's item, plus one
    QHash<Storage, int> m_byStorage;
};

struct Rel {
    // The id is unique within one relationships part, not across the package. The target is
    // relative to the part that owns the relationships, unless external is set.
    QString id, type, target;
    bool external = false;
};

QByteArray relsXml(const std::vector<Rel>& rels)
{
    Xml x;
    QXmlStreamWriter& w = x.w;
    w.writeStartElement(QStringLiteral("Relationships"));
    w.writeDefaultNamespace(kPkgRelNs);
    for (const Rel& r : rels) {
        w.writeEmptyElement(QStringLiteral("Relationship"));
        w.writeAttribute(QStringLiteral("Id"), r.id);
        w.writeAttribute(QStringLiteral("Type"), r.type);
        w.writeAttribute(QStringLiteral("Target"), r.target);
        // Without this mode the target would be looked up as a part inside the package.
        if (r.external) w.writeAttribute(QStringLiteral("TargetMode"), QStringLiteral("External"));
    }
    w.writeEndElement();
    return x.finish();
}

QString cellRefText(int r, int c)
{
    return cellAddress(r, c);
}

// The sheet part, one writer per element in the order the part holds them; XlsxReader.cpp
// reads each element back in a function of the same name and order (write… / read…).

void writeSheetProperties(QXmlStreamWriter& w, const PageSetup& ps)
{
    // A zoom of 0 stands for fitting to pages. This flag turns the fitting on, and writePageSetup
    // leaves out the scale in the same case; the two have to agree.
    if (ps.zoom != 0) return;
    w.writeStartElement(QStringLiteral("sheetPr"));
    w.writeEmptyElement(QStringLiteral("pageSetUpPr"));
    w.writeAttribute(QStringLiteral("fitToPage"), QStringLiteral("1"));
    w.writeEndElement();
}

// The block the cells take (written only: readers take the cells themselves).
void writeDimension(QXmlStreamWriter& w, const Worksheet& ws)
{
    int r1 = 0, c1 = 0, r2 = 0, c2 = 0;
    for (const CellStore::Row& row : ws.cells().rows()) {
        const int r = row.row;
        // Rows count from 1, so 0 in r1 means no row has been seen yet. A row's first and last
        // cells are taken as its column bounds, which relies on the store keeping cells in column
        // order and holding no row without cells.
        if (!r1) {
            r1 = r2 = r;
            c1 = row.cells.front().col;
            c2 = row.cells.back().col;
        }
        r1 = std::min(r1, r);
        r2 = std::max(r2, r);
        c1 = std::min(c1, row.cells.front().col);
        c2 = std::max(c2, row.cells.back().col);
    }
    // A sheet with no cells is given as A1.
    w.writeEmptyElement(QStringLiteral("dimension"));
    w.writeAttribute(QStringLiteral("ref"),
                     r1 ? (Area{r1, c1, r2, c2}.address(false)) : QStringLiteral("A1"));
}

// Must be called right after sheetView is started and before its first child, as it writes
// attributes alone. Most are written just when they differ from the default.
void writeSheetViewAttributes(QXmlStreamWriter& w, const SheetView& v, bool selected)
{
    if (selected) w.writeAttribute(QStringLiteral("tabSelected"), QStringLiteral("1"));
    if (!v.displayGridlines) w.writeAttribute(QStringLiteral("showGridLines"), QStringLiteral("0"));
    if (!v.displayZeros) w.writeAttribute(QStringLiteral("showZeros"), QStringLiteral("0"));
    if (v.view == xl::PageBreakPreview)
        w.writeAttribute(QStringLiteral("view"), QStringLiteral("pageBreakPreview"));
    else if (v.view == xl::PageLayoutView)
        w.writeAttribute(QStringLiteral("view"), QStringLiteral("pageLayout"));
    if (v.scrollRow != 1 || v.scrollColumn != 1)
        w.writeAttribute(QStringLiteral("topLeftCell"), cellRefText(v.scrollRow, v.scrollColumn));
    // The zoom is written twice: as the current one, and as the one remembered for the kind of
    // view it belongs to, page break preview or normal.
    if (v.zoom != 100) {
        w.writeAttribute(QStringLiteral("zoomScale"), QString::number(v.zoom));
        if (v.view == xl::PageBreakPreview)
            w.writeAttribute(QStringLiteral("zoomScaleSheetLayoutView"), QString::number(v.zoom));
        else
            w.writeAttribute(QStringLiteral("zoomScaleNormal"), QString::number(v.zoom));
    }
    w.writeAttribute(QStringLiteral("workbookViewId"), QStringLiteral("0"));
}

// The split or frozen panes; returns the active pane's name, empty when there is none.
QString writePane(QXmlStreamWriter& w, const Worksheet& ws)
{
    const SheetView& v = ws.view();
    // Zero or less in both directions means the window is not split, and the selection is then
    // written without a pane name.
    if (v.splitRow <= 0 && v.splitColumn <= 0) return {};
    // The active pane is the one after the split: bottom right when both directions are split,
    // bottom left for rows alone, top right for columns alone.
    const QString pane = v.splitRow > 0 && v.splitColumn > 0 ? QStringLiteral("bottomRight")
                         : v.splitRow > 0                    ? QStringLiteral("bottomLeft")
                                                             : QStringLiteral("topRight");
    w.writeEmptyElement(QStringLiteral("pane"));
    if (v.freezePanes) {
        if (v.splitColumn > 0)
            w.writeAttribute(QStringLiteral("xSplit"), QString::number(v.splitColumn));
        if (v.splitRow > 0) w.writeAttribute(QStringLiteral("ySplit"), QString::number(v.splitRow));
    } else {
        // a plain split is placed in twentieths of a point
        if (v.splitColumn > 0)
            w.writeAttribute(QStringLiteral("xSplit"), num(ws.leftOf(v.splitColumn + 1) * 20));
        // Here the split's position is the edge of the first line after it. A split after two rows
        // of 15 points gives topOf(3) = 30 and is written as 600.
        if (v.splitRow > 0)
            w.writeAttribute(QStringLiteral("ySplit"), num(ws.topOf(v.splitRow + 1) * 20));
    }
    // The first cell past the split: one split row and no split column give A2.
    w.writeAttribute(QStringLiteral("topLeftCell"), cellRefText(v.splitRow + 1, v.splitColumn + 1));
    w.writeAttribute(QStringLiteral("activePane"), pane);
    w.writeAttribute(QStringLiteral("state"),
                     v.freezePanes ? QStringLiteral("frozen") : QStringLiteral("split"));
    return pane;
}

// The pane name has to be the one writePane returned, so that the selection belongs to the active
// pane.
void writeSelection(QXmlStreamWriter& w, const SheetView& v, const QString& pane)
{
    w.writeEmptyElement(QStringLiteral("selection"));
    if (!pane.isEmpty()) w.writeAttribute(QStringLiteral("pane"), pane);
    w.writeAttribute(QStringLiteral("activeCell"), v.activeCell);
    w.writeAttribute(QStringLiteral("sqref"), v.selection);
}

// The attributes have to come before any child, and the pane before the selection that names it.
void writeSheetView(QXmlStreamWriter& w, const Worksheet& ws, bool selected)
{
    w.writeStartElement(QStringLiteral("sheetViews"));
    w.writeStartElement(QStringLiteral("sheetView"));
    writeSheetViewAttributes(w, ws.view(), selected);
    const QString pane = writePane(w, ws);
    writeSelection(w, ws.view(), pane);
    w.writeEndElement();
    w.writeEndElement();
}

void writeSheetFormat(QXmlStreamWriter& w, const Worksheet& ws)
{
    w.writeEmptyElement(QStringLiteral("sheetFormatPr"));
    // A negative height means the sheet has none of its own. The standard one is then written
    // without customHeight, so it does not count as set by the user.
    if (ws.defaultRowHeight() >= 0) {
        w.writeAttribute(QStringLiteral("defaultRowHeight"), num(ws.defaultRowHeight()));
        w.writeAttribute(QStringLiteral("customHeight"), QStringLiteral("1"));
    } else {
        w.writeAttribute(QStringLiteral("defaultRowHeight"), num(kStandardRowHeight));
    }
}

// Columns as runs of equal settings.
void writeColumns(QXmlStreamWriter& w, const Worksheet& ws)
{
    std::vector<std::pair<std::pair<int, int>, LineInfo>> runs;
    for (const ColumnLines::Run& run : ws.columnInfo().runs()) {
        const LineInfo& li = run.line;
        // Columns with default settings are skipped, which leaves a gap between the runs around
        // them.
        if (li == LineInfo()) continue;
        // Joined only when the run starts right after the last one and the settings are equal: 1-3
        // and 4-6 with equal settings become 1-6, while 1-3 and 5-6 stay apart because column 4
        // differs.
        if (!runs.empty() && runs.back().first.second == run.first - 1 && runs.back().second == li)
            runs.back().first.second = run.last;
        else
            runs.push_back({{run.first, run.last}, li});
    }
    if (runs.empty()) return;
    w.writeStartElement(QStringLiteral("cols"));
    for (const auto& [span, li] : runs) {
        w.writeEmptyElement(QStringLiteral("col"));
        w.writeAttribute(QStringLiteral("min"), QString::number(span.first));
        w.writeAttribute(QStringLiteral("max"), QString::number(span.second));
        // A negative size means no width was set. The standard width is written then, and
        // customWidth is left out below, so the two cases stay distinct in the file.
        w.writeAttribute(QStringLiteral("width"),
                         num(columnWidthToXml(li.size >= 0 ? li.size : kStandardColumnWidth)));
        if (li.style >= 0) w.writeAttribute(QStringLiteral("style"), QString::number(li.style));
        if (li.hidden) w.writeAttribute(QStringLiteral("hidden"), QStringLiteral("1"));
        if (li.size >= 0) w.writeAttribute(QStringLiteral("customWidth"), QStringLiteral("1"));
    }
    w.writeEndElement();
}

// Sheet data, the bulk of a workbook, goes straight into bytes: the same XML the stream writer
// writes for it, without a call and a text conversion per attribute.
class SheetDataBytes {
public:
    // Both arguments are kept by address and must outlive this object. A null zeroHidden means the
    // sheet shows its zeros and styles are written as they are.
    SheetDataBytes(PartBytes& out, const std::vector<int>* zeroHidden)
        : m_out(out), m_zeroHidden(zeroHidden)
    {
    }

    // Leaves the start tag open. The caller then either calls rowEnd(true), which closes it as an
    // empty element, or appends ">" and the cells and calls rowEnd(false).
    void rowStart(int r, const LineInfo* li)
    {
        m_out += "<row r=\"";
        integer(r);
        m_out += '"';
        if (li && li->style >= 0) {
            m_out += " s=\"";
            integer(li->style);
            m_out += "\" customFormat=\"1\"";
        }
        if (li && li->size >= 0) {
            m_out += " ht=\"";
            number(li->size);
            m_out += "\" customHeight=\"1\"";
        }
        if (li && li->hidden) m_out += " hidden=\"1\"";
    }
    void rowEnd(bool empty)
    {
        if (empty)
            m_out += "/>";
        else
            m_out += "</row>";
    }

    void cell(const Worksheet& ws, int r, int c, const Cell& cell, SharedStrings& sst, int& sstRefs)
    {
        m_out += "<c r=\"";
        cellRef(r, c);
        m_out += '"';
        int style = cell.style;
        // The style is replaced by its zero-hiding twin when it has one; -1 in the table means it
        // has none. In a pool of 10 styles where style 2 was the first to get a twin, its cells on
        // such a sheet are written with style 10.
        if (m_zeroHidden && style >= 0 && style < static_cast<int>(m_zeroHidden->size()) &&
            (*m_zeroHidden)[static_cast<size_t>(style)] >= 0)
            style = (*m_zeroHidden)[static_cast<size_t>(style)];
        // Style 0 is the default for a cell and is left out, which saves bytes on most plain cells
        // of a large sheet.
        if (style) {
            m_out += " s=\"";
            integer(style);
            m_out += '"';
        }
        // The cell's start tag is still open at this point, because the type attribute depends on
        // the value. Both helpers close it and end the element themselves.
        if (!cell.formula.isEmpty())
            formulaCell(ws, r, c, cell);
        else
            constantCell(cell, sst, sstRefs);
    }

private:
    // A formula in A1 notation with its calculated value.
    void formulaCell(const Worksheet& ws, int r, int c, const Cell& cell)
    {
        const Value val = ws.valueAt(r, c);
        QString a1;
        // The formula is stored relative to its cell, in R1C1 notation: "=R[-1]C" in row 2 of
        // column 1 becomes "=A1". A formula that cannot be converted is written as it stands, so
        // one such cell does not fail the whole save.
        try {
            a1 = r1c1ToA1(cell.formula, r, c);
        } catch (const rt::Error&) {
            a1 = cell.formula;
        }
        // The type attribute has to be written before the ">" that follows. A number is the
        // format's default type and gets none.
        switch (val.type) {
        case Value::Text:
            m_out += " t=\"str\"";
            break;
        case Value::Bool:
            m_out += " t=\"b\"";
            break;
        case Value::Error:
            m_out += " t=\"e\"";
            break;
        default:
            break;
        }
        m_out += "><f>";
        // The file holds formulas without the leading equals sign: "=A1+1" is written as A1+1.
        text(escapeText(a1.mid(1)));
        m_out += "</f><v>";
        switch (val.type) {
        case Value::Number:
            number(val.number);
            break;
        case Value::Text:
        case Value::Error:
            text(escapeText(val.text));
            break;
        case Value::Bool:
            m_out += val.number != 0 ? '1' : '0';
            break;
        // A formula whose value is empty is written with the number 0, so the v element is never
        // left blank.
        case Value::Empty:
            m_out += '0';
            break;
        }
        m_out += "</v></c>";
    }

    void constantCell(const Cell& cell, SharedStrings& sst, int& sstRefs)
    {
        switch (cell.value.type) {
        case Value::Number:
            m_out += "><v>";
            number(cell.value.number);
            break;
        case Value::Text:
            m_out += " t=\"s\"><v>";
            // The cell holds the text's index in the shared table, not the text. sstRefs counts
            // each such cell, so it ends as the total number of references and not of distinct
            // texts.
            integer(sst.add(cell.value.text, cell.runs));
            ++sstRefs;
            break;
        case Value::Bool:
            m_out += " t=\"b\"><v>";
            m_out += cell.value.number != 0 ? '1' : '0';
            break;
        case Value::Error:
            m_out += " t=\"e\"><v>";
            text(cell.value.text);
            break;
        case Value::Empty:
            // A cell with a style and no value. The element closes itself, so this returns before
            // the end tags below.
            m_out += "/>";
            return;
        }
        m_out += "</v></c>";
    }

    void integer(long long v) { m_out.integer(v); }
    // (whole numbers below 100,000 are written as num writes them, without its conversions;
    // other numbers come in runs, a row's height on every row: the last text is kept)
    void number(double d)
    {
        // NaN and infinities fail the first comparison and never reach the cast to an integer. The
        // bound also keeps the value far inside the range of long long.
        if (std::abs(d) < 100000 && d == std::trunc(d)) {
            integer(static_cast<long long>(d));
            return;
        }
        if (!(d == m_lastNumber && std::signbit(d) == std::signbit(m_lastNumber))) {
            // The number and its text have to change together, as the next call trusts m_lastText
            // whenever the number matches.
            m_lastNumber = d;
            m_lastText = num(d).toLatin1();
        }
        m_out += m_lastText;
    }
    void cellRef(int r, int c)
    {
        char letters[4];
        int n = 0;
        // Columns are base 26 without a zero, hence the k - 1 in both places. The letters come out
        // last first: 28 gives B, then k = 27 / 26 = 1 gives A, and the loop below turns them
        // round to AB. Four letters reach column 475,254.
        for (int k = c; k > 0; k = (k - 1) / 26)
            letters[n++] = char('A' + (k - 1) % 26);
        while (n > 0)
            m_out += letters[--n];
        integer(r);
    }
    void text(const QString& t) { appendText(m_out, t); }

    PartBytes& m_out;
    const std::vector<int>* m_zeroHidden;
    // NaN equals nothing, itself included, so the first call always makes its text and never uses
    // the empty m_lastText.
    double m_lastNumber = std::nan("");
    QByteArray m_lastText;
};

// Rows and their cells: a row with settings of its own is written also when it has no cells.
void writeSheetData(Xml& x, const Worksheet& ws, SharedStrings& sst, int& sstRefs,
                    const StyleTables& tables, PackageDeflate& deflate)
{
    x.w.writeStartElement(QStringLiteral("sheetData"));
    // A rough guess of 32 bytes per cell and 48 per row, to spare regrowth. Being short just costs
    // a reallocation.
    PartBytes& out = x.rawBytes(ws.cells().size() * 32 + ws.cells().rows().size() * 48 + 64);
    SheetDataBytes b(out, ws.view().displayZeros ? nullptr : &tables.zeroHidden);
    const auto& rows = ws.rowInfo();
    auto rowIt = rows.begin();
    auto cellIt = ws.cells().rows().begin();
    const auto cellEnd = ws.cells().rows().end();
    // Merges two lists that both run by ascending row number: rows with settings and rows with
    // cells. With settings on rows 2 and 5 and cells on rows 5 and 7, it writes an empty row 2,
    // row 5 with both, and row 7 without settings. The output stays in ascending order, each row
    // once.
    while (cellIt != cellEnd || rowIt != rows.end()) {
        // When the cells have run out, a number past the last row makes the inner loop write all
        // the remaining rows with settings.
        const int cr = cellIt != cellEnd ? cellIt->row : MaxRows + 1;
        while (rowIt != rows.end() && rowIt->first < cr) {
            // An entry with default settings and no cells carries nothing and is dropped.
            if (!(rowIt->second == LineInfo())) {
                b.rowStart(rowIt->first, &rowIt->second);
                b.rowEnd(true);
            }
            ++rowIt;
        }
        if (cellIt == cellEnd) break;
        const LineInfo* li = nullptr;
        // The settings are used up together with the cells, so the same row is not written a
        // second time as an empty one.
        if (rowIt != rows.end() && rowIt->first == cr) {
            li = &rowIt->second;
            ++rowIt;
        }
        b.rowStart(cr, li);
        // Closes the start tag rowStart left open, after the row's attributes and before its first
        // cell.
        out += '>';
        for (const CellStore::Entry& e : cellIt->cells)
            b.cell(ws, cr, e.col, e.cell, sst, sstRefs);
        ++cellIt;
        b.rowEnd(false);
        // Checked between whole rows. Both out and b stay usable after a piece is taken, as they
        // refer to the PartBytes object and not to its buffer.
        x.handOn(deflate);
    }
    // The writer still has sheetData as its innermost open element, since the rows went past it,
    // so this writes the matching end tag.
    x.w.writeEndElement(); // sheetData
}

void writeSortState(QXmlStreamWriter& w, const Worksheet& ws)
{
    // Sheets without a sort state get no element. Otherwise the ref on sortState is the sorted
    // block and the one on sortCondition is the key.
    if (!ws.sortState()) return;
    const SortState& st = *ws.sortState();
    w.writeStartElement(QStringLiteral("sortState"));
    w.writeAttribute(QStringLiteral("ref"), st.ref.address(false));
    if (st.caseSensitive) w.writeAttribute(QStringLiteral("caseSensitive"), QStringLiteral("1"));
    w.writeEmptyElement(QStringLiteral("sortCondition"));
    if (st.descending) w.writeAttribute(QStringLiteral("descending"), QStringLiteral("1"));
    w.writeAttribute(QStringLiteral("ref"), st.key.address(false));
    w.writeEndElement();
}

// The merges go straight into bytes, as the sheet data does: a formed sheet holds tens of
// thousands of them. A block's address is written as Area::address(false) writes it.
void writeMerges(Xml& x, const Worksheet& ws)
{
    if (ws.merges().empty()) return;
    QXmlStreamWriter& w = x.w;
    w.writeStartElement(QStringLiteral("mergeCells"));
    w.writeAttribute(QStringLiteral("count"), QString::number(ws.merges().size()));
    PartBytes& out = x.rawBytes(ws.merges().size() * 32);
    auto integer = [&](int v) { out.integer(v); };
    // The same base-26 letters as SheetDataBytes::cellRef makes.
    auto cell = [&](int r, int c) {
        char letters[4];
        int n = 0;
        for (int k = c; k > 0; k = (k - 1) / 26)
            letters[n++] = char('A' + (k - 1) % 26);
        while (n > 0)
            out += letters[--n];
        integer(r);
    };
    for (const Area& m : ws.merges()) {
        out += "<mergeCell ref=\"";
        // The short way holds for an ordinary block with two distinct corners, such as B2:D5.
        // Whole rows, whole columns, single cells and columns out of range have an address of
        // another form and are left to Area::address.
        const bool plain = m.c1 >= 1 && m.c1 <= MaxCols && m.c2 >= 1 && m.c2 <= MaxCols &&
                           !m.entireRows() && !m.entireCols() && !m.isCell();
        if (plain) {
            cell(m.r1, m.c1);
            out += ':';
            cell(m.r2, m.c2);
        } else {
            appendText(out, m.address(false));
        }
        out += "\"/>";
    }
    w.writeEndElement();
}

// Links outside the workbook go through the sheet's relationships.
void writeHyperlinks(QXmlStreamWriter& w, const Worksheet& ws, std::vector<Rel>& rels)
{
    if (ws.hyperlinks().empty()) return;
    w.writeStartElement(QStringLiteral("hyperlinks"));
    for (const Hyperlink& h : ws.hyperlinks()) {
        w.writeEmptyElement(QStringLiteral("hyperlink"));
        w.writeAttribute(QStringLiteral("ref"), cellRefText(h.row, h.col));
        if (!h.address.isEmpty()) {
            // Ids continue from the relationships already listed, so the first link gets rId1 and
            // the next rId2. The entry is pushed right after, which keeps the size and the last id
            // in step.
            const QString id = QStringLiteral("rId%1").arg(rels.size() + 1);
            rels.push_back({id, kRelHyperlink, h.address, true});
            w.writeAttribute(kRelNs, QStringLiteral("id"), id);
        }
        // A place inside the workbook needs no relationship and is written in the element itself.
        // A link may have both an address and a place.
        if (!h.subAddress.isEmpty()) w.writeAttribute(QStringLiteral("location"), h.subAddress);
        if (!h.screenTip.isEmpty()) w.writeAttribute(QStringLiteral("tooltip"), h.screenTip);
        if (!h.textToDisplay.isEmpty())
            w.writeAttribute(QStringLiteral("display"), h.textToDisplay);
    }
    w.writeEndElement();
}

void writePrintOptions(QXmlStreamWriter& w, const PageSetup& ps)
{
    if (!ps.centerHorizontally && !ps.centerVertically) return;
    w.writeEmptyElement(QStringLiteral("printOptions"));
    if (ps.centerHorizontally)
        w.writeAttribute(QStringLiteral("horizontalCentered"), QStringLiteral("1"));
    if (ps.centerVertically)
        w.writeAttribute(QStringLiteral("verticalCentered"), QStringLiteral("1"));
}

// Margins in inches.
void writePageMargins(QXmlStreamWriter& w, const PageSetup& ps)
{
    w.writeEmptyElement(QStringLiteral("pageMargins"));
    // Margins are kept in points, 72 to the inch: 36 points are written as 0.5.
    w.writeAttribute(QStringLiteral("left"), num(ps.leftMargin / 72.0));
    w.writeAttribute(QStringLiteral("right"), num(ps.rightMargin / 72.0));
    w.writeAttribute(QStringLiteral("top"), num(ps.topMargin / 72.0));
    w.writeAttribute(QStringLiteral("bottom"), num(ps.bottomMargin / 72.0));
    w.writeAttribute(QStringLiteral("header"), num(ps.headerMargin / 72.0));
    w.writeAttribute(QStringLiteral("footer"), num(ps.footerMargin / 72.0));
}

void writePageSetup(QXmlStreamWriter& w, const PageSetup& ps)
{
    w.writeEmptyElement(QStringLiteral("pageSetup"));
    w.writeAttribute(QStringLiteral("paperSize"), QString::number(ps.paperSize));
    // Left out for a zoom of 0, where writeSheetProperties has turned on fitting to pages and the
    // two counts below take over.
    if (ps.zoom > 0) w.writeAttribute(QStringLiteral("scale"), QString::number(ps.zoom));
    w.writeAttribute(QStringLiteral("fitToWidth"), QString::number(ps.fitToPagesWide));
    w.writeAttribute(QStringLiteral("fitToHeight"), QString::number(ps.fitToPagesTall));
    w.writeAttribute(QStringLiteral("orientation"), ps.orientation == xl::Landscape
                                                        ? QStringLiteral("landscape")
                                                        : QStringLiteral("portrait"));
    w.writeAttribute(QStringLiteral("horizontalDpi"), QString::number(ps.printQuality));
    w.writeAttribute(QStringLiteral("verticalDpi"), QString::number(ps.printQuality));
}

// Manual page breaks: a break before row (column) n is written with id n - 1.
void writeBreaks(QXmlStreamWriter& w, const QString& tag, const std::set<int>& b, int max)
{
    if (b.empty()) return;
    w.writeStartElement(tag);
    w.writeAttribute(QStringLiteral("count"), QString::number(b.size()));
    w.writeAttribute(QStringLiteral("manualBreakCount"), QString::number(b.size()));
    for (int at : b) {
        w.writeEmptyElement(QStringLiteral("brk"));
        w.writeAttribute(QStringLiteral("id"), QString::number(at - 1));
        w.writeAttribute(QStringLiteral("max"), QString::number(max));
        w.writeAttribute(QStringLiteral("man"), QStringLiteral("1"));
    }
    w.writeEndElement();
}

// The reference to the sheet's drawing part; its target is filled by the caller.
void writeDrawingRef(QXmlStreamWriter& w, std::vector<Rel>& rels)
{
    const QString id = QStringLiteral("rId%1").arg(rels.size() + 1);
    w.writeEmptyElement(QStringLiteral("drawing"));
    w.writeAttribute(kRelNs, QStringLiteral("id"), id);
    // The empty target is set later through rels.back(), so this has to stay the last relationship
    // added for the sheet.
    rels.push_back({id, kRelDrawing, QString(), false});
}

// The sheet part, handed to the deflate as it is made; returns its number there.
int sheetXml(const Worksheet& ws, bool selected, SharedStrings& sst, int& sstRefs,
             const StyleTables& tables, std::vector<Rel>& rels, bool hasDrawing,
             PackageDeflate& deflate)
{
    // Each element is written by its own function, in the order the format's schema requires.
    // Writing the sheet also has effects outside the part: texts are added to sst, sstRefs is
    // counted up, and rels is filled with the links and the drawing.
    Xml x;
    QXmlStreamWriter& w = x.w;
    w.writeStartElement(QStringLiteral("worksheet"));
    w.writeDefaultNamespace(kMainNs);
    // Declares the r prefix used by the ids of the links and of the drawing.
    w.writeNamespace(kRelNs, QStringLiteral("r"));
    writeSheetProperties(w, ws.pageSetup());
    writeDimension(w, ws);
    writeSheetView(w, ws, selected);
    writeSheetFormat(w, ws);
    writeColumns(w, ws);
    writeSheetData(x, ws, sst, sstRefs, tables, deflate);
    writeSortState(w, ws);
    writeMerges(x, ws);
    writeHyperlinks(w, ws, rels);
    writePrintOptions(w, ws.pageSetup());
    writePageMargins(w, ws.pageSetup());
    writePageSetup(w, ws.pageSetup());
    writeBreaks(w, QStringLiteral("rowBreaks"), ws.hPageBreaks(), MaxCols - 1);
    writeBreaks(w, QStringLiteral("colBreaks"), ws.vPageBreaks(), MaxRows - 1);
    // Comes after writeHyperlinks, which also adds to rels, so that the drawing's entry is the
    // last one.
    if (hasDrawing) writeDrawingRef(w, rels);
    w.writeEndElement();
    return deflate.add(x.finish(), true);
}

QByteArray drawingXml(const Worksheet& ws, int firstImage, std::vector<Rel>& rels)
{
    Xml x;
    QXmlStreamWriter& w = x.w;
    w.writeStartElement(QStringLiteral("xdr:wsDr"));
    w.writeNamespace(kDrawNs, QStringLiteral("xdr"));
    w.writeNamespace(kANs, QStringLiteral("a"));
    w.writeNamespace(kRelNs, QStringLiteral("r"));
    int id = 2;
    // Image numbers run on from firstImage in the order of the pictures. addDrawing stores the
    // image files in the same order from the same number, and the targets here are right only
    // while the two loops agree.
    int img = firstImage;
    for (const Picture& p : ws.pictures()) {
        const QString rid = QStringLiteral("rId%1").arg(rels.size() + 1);
        rels.push_back(
            {rid, kRelImage,
             QStringLiteral("../media/image%1.%2")
                 .arg(img++)
                 .arg(p.format == QStringLiteral("jpeg") ? QStringLiteral("jpeg") : p.format),
             false});
        // Turns points into the whole EMU units that drawings use, rounding to the nearest.
        const auto emu = [](double pt) {
            return QString::number(static_cast<long long>(std::llround(pt * kEmuPerPoint)));
        };
        w.writeStartElement(kDrawNs, QStringLiteral("oneCellAnchor"));
        w.writeStartElement(kDrawNs, QStringLiteral("from"));
        // Drawing anchors count columns and rows from 0 and the model from 1, so column 3 is
        // written as 2.
        w.writeTextElement(kDrawNs, QStringLiteral("col"), QString::number(p.col - 1));
        w.writeTextElement(kDrawNs, QStringLiteral("colOff"), emu(p.offsetX));
        w.writeTextElement(kDrawNs, QStringLiteral("row"), QString::number(p.row - 1));
        w.writeTextElement(kDrawNs, QStringLiteral("rowOff"), emu(p.offsetY));
        w.writeEndElement();
        w.writeEmptyElement(kDrawNs, QStringLiteral("ext"));
        w.writeAttribute(QStringLiteral("cx"), emu(p.width));
        w.writeAttribute(QStringLiteral("cy"), emu(p.height));
        w.writeStartElement(kDrawNs, QStringLiteral("pic"));
        w.writeStartElement(kDrawNs, QStringLiteral("nvPicPr"));
        w.writeEmptyElement(kDrawNs, QStringLiteral("cNvPr"));
        // Shape ids are unique within one drawing part and start again at 2 in the next.
        w.writeAttribute(QStringLiteral("id"), QString::number(id++));
        w.writeAttribute(QStringLiteral("name"), p.name);
        w.writeStartElement(kDrawNs, QStringLiteral("cNvPicPr"));
        w.writeEmptyElement(kANs, QStringLiteral("picLocks"));
        w.writeAttribute(QStringLiteral("noChangeAspect"), QStringLiteral("1"));
        w.writeEndElement();
        w.writeEndElement();
        w.writeStartElement(kDrawNs, QStringLiteral("blipFill"));
        w.writeEmptyElement(kANs, QStringLiteral("blip"));
        // Ties the picture to its image file through the relationship pushed at the top of the
        // loop.
        w.writeAttribute(kRelNs, QStringLiteral("embed"), rid);
        w.writeStartElement(kANs, QStringLiteral("stretch"));
        w.writeEmptyElement(kANs, QStringLiteral("fillRect"));
        w.writeEndElement();
        w.writeEndElement();
        w.writeStartElement(kDrawNs, QStringLiteral("spPr"));
        w.writeStartElement(kANs, QStringLiteral("xfrm"));
        w.writeEmptyElement(kANs, QStringLiteral("off"));
        // The position from the sheet's corner: the anchor cell's edge plus the offset within it.
        // It repeats the anchor above in another form, so both have to come from the same values.
        w.writeAttribute(QStringLiteral("x"), emu(ws.leftOf(p.col) + p.offsetX));
        w.writeAttribute(QStringLiteral("y"), emu(ws.topOf(p.row) + p.offsetY));
        w.writeEmptyElement(kANs, QStringLiteral("ext"));
        w.writeAttribute(QStringLiteral("cx"), emu(p.width));
        w.writeAttribute(QStringLiteral("cy"), emu(p.height));
        w.writeEndElement();
        w.writeStartElement(kANs, QStringLiteral("prstGeom"));
        w.writeAttribute(QStringLiteral("prst"), QStringLiteral("rect"));
        w.writeEmptyElement(kANs, QStringLiteral("avLst"));
        w.writeEndElement();
        w.writeEndElement();
        w.writeEndElement(); // pic
        w.writeEmptyElement(kDrawNs, QStringLiteral("clientData"));
        w.writeEndElement(); // anchor
    }
    w.writeEndElement();
    return x.finish();
}

// The bytes an archive written into a memory source holds; empty when they cannot be read back.
QByteArray bytesOfSource(zip_source_t* src)
{
    QByteArray out;
    if (zip_source_open(src) != 0) return out;
    // Going to the end gives the size, and the source has to be rewound before the read.
    zip_source_seek(src, 0, SEEK_END);
    const zip_int64_t n = zip_source_tell(src);
    zip_source_seek(src, 0, SEEK_SET);
    out.resize(static_cast<qsizetype>(n));
    const zip_int64_t got = zip_source_read(src, out.data(), static_cast<zip_uint64_t>(n));
    zip_source_close(src);
    // A short or failed read is turned into an empty result, so a cut-off archive is never passed
    // on.
    if (got != n) out.clear();
    return out;
}

// The archive of the parts in the package's order, their deflated bytes waited for.
QByteArray zipParts(const std::deque<Part>& parts, PackageDeflate& deflate, const QString& fileName)
{
    // Waits until all parts are deflated. It has to come after the last part has been added.
    std::vector<DeflatedPart> deflated = deflate.finish();
    std::vector<DeflatedPart> ordered;
    ordered.reserve(parts.size());
    for (const Part& p : parts) {
        // The deflated parts lie in the order they were made, and p.deflated picks the right one.
        // The workbook part, for example, is made after the sheets but stands before them in the
        // archive. The bytes are moved out, so no two parts may share a number.
        DeflatedPart& d = deflated[static_cast<size_t>(p.deflated)];
        d.name = p.name.toUtf8();
        ordered.push_back(std::move(d));
    }
    QByteArray out = zipArchive(ordered, std::time(nullptr));
    // An empty archive is the sign of failure here, and it is raised as an error before the target
    // file is touched.
    if (out.isEmpty())
        throw rt::Error(
            QStringLiteral("Не удалось сохранить книгу «%1»: книга слишком велика").arg(fileName));
    return out;
}

} // namespace

namespace {

// The print area and print titles of each sheet, as the workbook's defined names.
class DefinedNames {
public:
    DefinedNames(QXmlStreamWriter& w, const Workbook& wbk) : m_w(w), m_wbk(wbk) {}

    void write()
    {
        for (int i = 1; i <= m_wbk.Count(); ++i) {
            const PageSetup& ps = m_wbk.sheet(i)->pageSetup();
            if (!ps.printArea.isEmpty())
                definedName(QStringLiteral("_xlnm.Print_Area"), i, ps.printArea);
            if (!ps.printTitleRows.isEmpty())
                definedName(QStringLiteral("_xlnm.Print_Titles"), i, ps.printTitleRows);
        }
        // The closing tag depends on whether any name was written, so a workbook without print
        // areas or titles gets no element at all.
        if (m_open) m_w.writeEndElement();
    }

private:
    QXmlStreamWriter& m_w;
    const Workbook& m_wbk;
    bool m_open = false;

    void definedName(const QString& name, int sheet, const QString& ref)
    {
        // The list is started by the first name found. Later names go into the same list.
        if (!m_open) {
            m_w.writeStartElement(QStringLiteral("definedNames"));
            m_open = true;
        }
        m_w.writeStartElement(QStringLiteral("definedName"));
        m_w.writeAttribute(QStringLiteral("name"), name);
        // The name belongs to one sheet, given by its zero-based position.
        m_w.writeAttribute(QStringLiteral("localSheetId"), QString::number(sheet - 1));
        QStringList areas;
        const QString prefix = quotedSheetName(m_wbk.sheet(sheet)->Name());
        // quotedSheetName may return a bare name, and the quotes are then added here, so the name
        // is quoted in either case: Sheet1 becomes 'Sheet1'.
        const QString q =
            prefix.startsWith(u'\'') ? prefix : QLatin1Char('\'') + prefix + QLatin1Char('\'');
        // A reference may list several areas. On a sheet named Sheet1, "A1:C10,E1:F10" becomes
        // 'Sheet1'!$A$1:$C$10,'Sheet1'!$E$1:$F$10.
        for (const QString& a : ref.split(u',', Qt::SkipEmptyParts)) {
            QString t = a.trimmed();
            // A sheet name already in the reference is dropped, as the prefix is put on again
            // below.
            if (const int bang = t.lastIndexOf(u'!'); bang >= 0) t = t.mid(bang + 1);
            const std::optional<Area> area = tryParseAddress(t);
            const QString absolute = area ? area->address(true) : t; // unread: as it stands
            areas << q + u'!' + absolute;
        }
        m_w.writeCharacters(areas.join(u','));
        m_w.writeEndElement();
    }
};

// Builds the part from the workbook's present state, so visibility and the active sheet are those
// at the time of the call. Both a save and copyXlsxShowingSheets use it.
QByteArray workbookXml(const Workbook& wbk, int active)
{
    Xml x;
    QXmlStreamWriter& w = x.w;
    w.writeStartElement(QStringLiteral("workbook"));
    w.writeDefaultNamespace(kMainNs);
    w.writeNamespace(kRelNs, QStringLiteral("r"));
    w.writeEmptyElement(QStringLiteral("workbookPr"));
    w.writeStartElement(QStringLiteral("bookViews"));
    w.writeEmptyElement(QStringLiteral("workbookView"));
    // Sheets count from 1 in the model and tabs from 0 in the file.
    w.writeAttribute(QStringLiteral("activeTab"), QString::number(active - 1));
    w.writeEndElement();
    w.writeStartElement(QStringLiteral("sheets"));
    for (int i = 1; i <= wbk.Count(); ++i) {
        w.writeEmptyElement(QStringLiteral("sheet"));
        w.writeAttribute(QStringLiteral("name"), wbk.sheet(i)->Name());
        w.writeAttribute(QStringLiteral("sheetId"), QString::number(i));
        if (!wbk.sheet(i)->Visible())
            w.writeAttribute(QStringLiteral("state"), QStringLiteral("hidden"));
        // Sheet i is tied to rId i, and saveXlsx gives out the same numbers in the workbook's
        // relationships. copyXlsxShowingSheets depends on this too, since it replaces this part
        // and keeps the old relationships.
        w.writeAttribute(kRelNs, QStringLiteral("id"), QStringLiteral("rId%1").arg(i));
    }
    w.writeEndElement();
    DefinedNames(w, wbk).write();
    w.writeEmptyElement(QStringLiteral("calcPr"));
    w.writeAttribute(QStringLiteral("calcId"), QStringLiteral("191029"));
    if (wbk.application() && wbk.application()->Calculation == xl::CalculationManual)
        w.writeAttribute(QStringLiteral("calcMode"), QStringLiteral("manual"));
    // Asks the reading program to recalculate all formulas on opening, so the values written with
    // them serve until then.
    w.writeAttribute(QStringLiteral("fullCalcOnLoad"), QStringLiteral("1"));
    w.writeEndElement();
    return x.finish();
}

// The parts of the package as they are gathered, with their content types.
class PackageParts {
public:
    // In the order of the archive. A deque, because the parts that are made last have to be put at
    // the front.
    std::deque<Part> parts;
    // (the parts are deflated while the next ones are made)
    PackageDeflate deflate;

    void add(const QString& name, QByteArray data, const QString& type)
    {
        parts.push_back(made(name, std::move(data)));
        // An empty type means the part has no entry of its own and is covered by the default for
        // its extension, as the relationships and images are.
        if (!type.isEmpty()) override(name, type);
    }
    // Hands a whole part to the deflate without placing it, so the caller chooses the front or the
    // back of the list.
    Part made(const QString& name, QByteArray data)
    {
        return {name, deflate.add(std::move(data), true)};
    }

    void override(const QString& part, const QString& type)
    {
        m_overrides
            << QStringLiteral("<Override PartName=\"/%1\" ContentType=\"%2\"/>").arg(part, type);
    }

    // The sheet part, its drawing with the images, and its relationships.
    void addSheet(const Worksheet& ws, int i, bool selected, SharedStrings& sst, int& sstRefs,
                  const StyleTables& tables)
    {
        std::vector<Rel> rels;
        const bool drawing = !ws.pictures().empty();
        const QString name = QStringLiteral("xl/worksheets/sheet%1.xml").arg(i);
        // sheetXml has to run before the relationships are written, because it is what fills rels.
        parts.push_back(
            {name, sheetXml(ws, selected, sst, sstRefs, tables, rels, drawing, deflate)});
        override(name,
                 QStringLiteral(
                     "application/vnd.openxmlformats-officedocument.spreadsheetml.worksheet+xml"));
        // rels.back() is the drawing's entry, the last one sheetXml adds. Its target is set here,
        // before relsXml writes it out below.
        if (drawing) addDrawing(ws, rels.back());
        if (!rels.empty())
            add(QStringLiteral("xl/worksheets/_rels/sheet%1.xml.rels").arg(i), relsXml(rels), {});
    }

    // Reports what has been gathered so far, so it must be called after every other part has been
    // registered. Defaults for images are listed only if such images were added.
    QByteArray contentTypesXml() const
    {
        QString ct = QStringLiteral(
            "<?xml version=\"1.0\" encoding=\"UTF-8\" standalone=\"yes\"?>\n"
            "<Types xmlns=\"http://schemas.openxmlformats.org/package/2006/content-types\">"
            "<Default Extension=\"rels\" "
            "ContentType=\"application/vnd.openxmlformats-package.relationships+xml\"/>"
            "<Default Extension=\"xml\" ContentType=\"application/xml\"/>");
        if (m_hasPng)
            ct += QStringLiteral("<Default Extension=\"png\" ContentType=\"image/png\"/>");
        if (m_hasJpeg)
            ct += QStringLiteral("<Default Extension=\"jpeg\" ContentType=\"image/jpeg\"/>");
        ct += m_overrides.join(QString()) + QStringLiteral("</Types>");
        return ct.toUtf8();
    }

private:
    QStringList m_overrides;
    // Both run through the whole package and not per sheet. If the first sheet has two images they
    // are image1 and image2, and the next sheet with pictures starts at image3 and drawing2.
    int m_imageNo = 1, m_drawingNo = 1;
    bool m_hasPng = false, m_hasJpeg = false;

    void addDrawing(const Worksheet& ws, Rel& sheetRel)
    {
        sheetRel.target = QStringLiteral("../drawings/drawing%1.xml").arg(m_drawingNo);
        std::vector<Rel> drels;
        // drawingXml gets the number of the sheet's first image and must run before the loop below
        // moves m_imageNo on. It also fills drels, which the next call writes out.
        add(QStringLiteral("xl/drawings/drawing%1.xml").arg(m_drawingNo),
            drawingXml(ws, m_imageNo, drels),
            QStringLiteral("application/vnd.openxmlformats-officedocument.drawing+xml"));
        add(QStringLiteral("xl/drawings/_rels/drawing%1.xml.rels").arg(m_drawingNo), relsXml(drels),
            {});
        for (const Picture& p : ws.pictures()) {
            const QString ext =
                p.format == QStringLiteral("jpeg") ? QStringLiteral("jpeg") : p.format;
            (ext == QStringLiteral("jpeg") ? m_hasJpeg : m_hasPng) = true;
            add(QStringLiteral("xl/media/image%1.%2").arg(m_imageNo++).arg(ext), p.data, {});
        }
        ++m_drawingNo;
    }
};

// Replaces the file at once: a failed write leaves the old file as it was.
void writeAtomically(rt::FileReplacement& file, const QString& fileName, const QByteArray& data)
{
    // commit returns the reason for a failure, and an empty text means the file was replaced.
    const QString failure = file.commit(data);
    if (!failure.isEmpty())
        throw rt::Error(QStringLiteral("Не удалось записать файл «%1»: %2").arg(fileName, failure),
                        1004);
}

// A package of this many cells takes longer to make (some 4 ms) than the new file takes to be
// made and synced beside it, even in a folder just made; a smaller one would wait for that sync.
constexpr size_t kSyncEarlyCells = 25000;

} // namespace

void saveXlsx(const Workbook& wbk, const QString& fileName)
{
    // The number of cells stands for the time the package will take, and it decides whether the
    // new file is begun early.
    size_t cells = 0;
    for (int i = 1; i <= wbk.Count(); ++i)
        cells += wbk.sheet(i)->cells().size();
    // (the new file is made while the package is; a save that fails on the way removes it)
    rt::FileReplacement file(fileName, cells >= kSyncEarlyCells);
    PackageParts pkg;
    // The extension alone decides between a template and an ordinary workbook. The one difference
    // is the content type of the workbook part.
    const bool tmpl = fileName.endsWith(QStringLiteral(".xltx"), Qt::CaseInsensitive);
    bool zeroHiding = false;
    // One sheet that hides zeros is enough to need the twin formats. They are built once for the
    // package and used just by the sheets that hide zeros.
    for (int i = 1; i <= wbk.Count(); ++i)
        zeroHiding = zeroHiding || !wbk.sheet(i)->view().displayZeros;
    std::vector<Rel> bookRels;
    // Without an active sheet the first one is marked as active.
    const int active = wbk.ActiveSheet() ? wbk.ActiveSheet()->Index() : 1;
    const int n = wbk.Count();
    {
        // (the tables and the shared strings, thousands of texts, are let go at the end of
        // this block, while the deflate threads still work, not after the file is written)
        const StyleTables tables = buildTables(wbk.styles(), zeroHiding);
        SharedStrings sst;
        int sstRefs = 0;
        // The sheets go first because writing them fills the shared strings, so that part can be
        // made only when the loop is done.
        for (int i = 1; i <= n; ++i) {
            pkg.addSheet(*wbk.sheet(i), i, i == active, sst, sstRefs, tables);
            bookRels.push_back({QStringLiteral("rId%1").arg(i), kRelWorksheet,
                                QStringLiteral("worksheets/sheet%1.xml").arg(i), false});
        }
        pkg.add(QStringLiteral("xl/styles.xml"), stylesXml(wbk.styles(), tables),
                QStringLiteral(
                    "application/vnd.openxmlformats-officedocument.spreadsheetml.styles+xml"));
        // Pushed directly rather than through add, because the part has already gone to the
        // deflate in pieces and just its number is left to record.
        pkg.parts.push_back(
            {QStringLiteral("xl/sharedStrings.xml"), sst.xml(sstRefs, pkg.deflate)});
        pkg.override(
            QStringLiteral("xl/sharedStrings.xml"),
            QStringLiteral("application/"
                           "vnd.openxmlformats-officedocument.spreadsheetml.sharedStrings+xml"));
    }
    // Styles and shared strings take the ids after the sheets: with 3 sheets they are rId4 and
    // rId5. The sheets must keep rId1 to rIdN, as workbookXml counts on it.
    bookRels.push_back(
        {QStringLiteral("rId%1").arg(n + 1), kRelStyles, QStringLiteral("styles.xml"), false});
    bookRels.push_back(
        {QStringLiteral("rId%1").arg(n + 2), kRelSst, QStringLiteral("sharedStrings.xml"), false});
    // Each push to the front lands before the earlier ones, so the archive begins with the content
    // types, then the root relationships, then the workbook, and the sheets follow.
    pkg.parts.push_front(pkg.made(QStringLiteral("xl/workbook.xml"), workbookXml(wbk, active)));
    pkg.override(
        QStringLiteral("xl/workbook.xml"),
        tmpl ? QStringLiteral(
                   "application/vnd.openxmlformats-officedocument.spreadsheetml.template.main+xml")
             : QStringLiteral(
                   "application/vnd.openxmlformats-officedocument.spreadsheetml.sheet.main+xml"));
    pkg.parts.push_back(pkg.made(QStringLiteral("xl/_rels/workbook.xml.rels"), relsXml(bookRels)));
    pkg.parts.push_front(pkg.made(QStringLiteral("_rels/.rels"),
                                  relsXml({{QStringLiteral("rId1"), kRelOfficeDoc,
                                            QStringLiteral("xl/workbook.xml"), false}})));
    // Made last, when all overrides and image types are known, yet placed first.
    pkg.parts.push_front(pkg.made(QStringLiteral("[Content_Types].xml"), pkg.contentTypesXml()));
    writeAtomically(file, fileName, zipParts(pkg.parts, pkg.deflate, fileName));
}

// Copies a saved package with its workbook part rebuilt from wbk, which carries the sheets'
// visibility and the active tab. The other parts stay as they were saved, so wbk must have the
// same sheets in the same order as the saved file.
void copyXlsxShowingSheets(const Workbook& wbk, const QString& savedFile, const QString& copy)
{
    // Builds the error and leaves the throw to the caller, which can first release what it holds.
    const auto failed = [&](const QString& why) {
        return rt::Error(QStringLiteral("Не удалось записать копию книги «%1»: %2").arg(copy, why),
                         1004);
    };
    // The saved package is changed in memory and written once: the parts that stay are copied
    // as they are compressed, and the bytes are those the archive rewritten in its own file
    // would hold.
    QFile saved(savedFile);
    if (!saved.open(QIODevice::ReadOnly)) throw failed(QStringLiteral("файл не скопирован"));
    const QByteArray bytes = saved.readAll();
    saved.close();
    zip_error_t err;
    zip_error_init(&err);
    // The 0 leaves the memory with bytes, which therefore has to stay alive for as long as the
    // source reads from it.
    zip_source_t* src = zip_source_buffer_create(bytes.constData(),
                                                 static_cast<zip_uint64_t>(bytes.size()), 0, &err);
    if (!src) throw failed(QString::fromUtf8(zip_error_strerror(&err)));
    zip_t* za = zip_open_from_source(src, 0, &err);
    if (!za) {
        const QString why = QString::fromUtf8(zip_error_strerror(&err));
        zip_error_fini(&err);
        // The archive was not opened and has not taken the source over, so it is released here.
        zip_source_free(src);
        throw failed(why);
    }
    // This is a second reference, beside the one the archive owns. The paths below each release it
    // once, after the archive has been closed or discarded.
    zip_source_keep(src); // the archive written is read back from it after the close
    const zip_int64_t idx = zip_name_locate(za, "xl/workbook.xml", 0);
    const int active = wbk.ActiveSheet() ? wbk.ActiveSheet()->Index() : 1;
    // zip_source_buffer does not copy these bytes and reads them at zip_close, so xml has to live
    // until then.
    const QByteArray xml = workbookXml(wbk, active);
    zip_source_t* s =
        idx < 0 ? nullptr
                : zip_source_buffer(za, xml.constData(), static_cast<zip_uint64_t>(xml.size()), 0);
    // the new part is deflated as a save deflates it
    if (!s || zip_file_replace(za, static_cast<zip_uint64_t>(idx), s, ZIP_FL_ENC_UTF_8) < 0 ||
        zip_set_file_compression(za, static_cast<zip_uint64_t>(idx), ZIP_CM_DEFLATE, 1) < 0) {
        if (s) zip_source_free(s);
        // Drops the changes and the archive's own reference to the source without writing
        // anything.
        zip_discard(za);
        zip_source_free(src);
        throw failed(QStringLiteral("нет части книги"));
    }
    // The new archive is actually written here, into the memory source. After a failure the
    // archive is still open and has to be discarded, and its error text is read before that.
    if (zip_close(za) < 0) {
        const QString why = QString::fromUtf8(zip_strerror(za));
        zip_discard(za);
        zip_source_free(src);
        throw failed(why);
    }
    const QByteArray out = bytesOfSource(src);
    zip_source_free(src);
    if (out.isEmpty()) throw failed(QStringLiteral("файл не скопирован"));
    // An existing copy is removed only now, when the new archive is complete in memory, so the
    // failures above leave it untouched.
    QFile::remove(copy);
    QFile f(copy);
    if (!f.open(QIODevice::WriteOnly) || f.write(out) != out.size())
        throw failed(QStringLiteral("файл не скопирован"));
}

} // namespace wb
