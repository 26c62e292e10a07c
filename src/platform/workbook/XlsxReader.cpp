// The xlsx reader (loadXlsx): an Open XML package read into a workbook, its styles, sheets, cells,
// merges, pictures and defined names.

#include "platform/runtime/Error.h"
#include "platform/workbook/NumberFormat.h"
#include "platform/workbook/SheetDataScan.h"
#include "platform/workbook/Workbook.h"
#include "platform/workbook/Xlsx.h"
#include "platform/workbook/XlsxCommon.h"

#include <QFileInfo>
#include <QHash>
#include <QMutex>
#include <QXmlStreamReader>
#include <algorithm>
#include <optional>
#include <zip.h>

namespace wb {

using namespace ooxml;

namespace {

// One thing the reading asked of the package and what it was given: whether a part is there,
// or a part read, as its directory entry and its compressed bytes lie in the archive. The same
// compressed bytes by the same method inflate to the same part, so a package that gives every
// answer of a reading again reads into the same workbook.
struct PackageAnswer {
    QByteArray part;
    bool read = false;    // a part read; otherwise a look-up
    bool present = false; // the look-up's answer
    struct Entry {        // the part's directory entry
        zip_uint64_t valid = 0, size = 0, compressedSize = 0;
        zip_uint32_t crc = 0;
        zip_uint16_t method = 0, encryption = 0;
        bool operator==(const Entry&) const = default;
    } entry;
    QByteArray stored; // the part's bytes as the archive holds them
};
using PackageAnswers = std::vector<PackageAnswer>;

// A count as a message gives it to the user: its thousands set apart by blanks ("70 001").
QString groupedNumber(qsizetype n)
{
    QString number = QString::number(n);
    for (qsizetype i = number.size() - 3; i > 0; i -= 3)
        number.insert(i, u' ');
    return number;
}

class Package {
public:
    explicit Package(const QString& fileName) : m_name(fileName), m_ceilings(readCeilings())
    {
        if (!QFileInfo::exists(fileName))
            throw rt::Error(QStringLiteral("Файл «%1» не найден").arg(fileName), 1004);
        int code = 0;
        m_zip =
            zip_open(QFile::encodeName(fileName).constData(), ZIP_RDONLY | ZIP_CHECKCONS, &code);
        if (!m_zip)
            throw rt::Error(QStringLiteral("Файл «%1» не является книгой Excel (.xlsx): это не "
                                           "архив Open XML или он обрезан")
                                .arg(fileName),
                            1004);
    }
    ~Package()
    {
        if (m_zip) zip_discard(m_zip);
    }
    Package(const Package&) = delete;
    Package& operator=(const Package&) = delete;

    bool has(const QString& part) const
    {
        const QByteArray n = part.toUtf8();
        const bool present = zip_name_locate(m_zip, n.constData(), 0) >= 0;
        if (m_answers) {
            PackageAnswer a;
            a.part = n;
            a.present = present;
            m_answers->push_back(std::move(a));
        }
        return present;
    }

    // The answers of the reading from here on are written down in `answers`; whether all of
    // them could be.
    void record(PackageAnswers* answers) { m_answers = answers; }
    bool answersWhole() const { return m_answersWhole; }
    // Whether the package gives each of `answers` again, byte for byte.
    bool answersAsBefore(const PackageAnswers& answers) const
    {
        for (const PackageAnswer& a : answers) {
            if (!a.read) {
                if ((zip_name_locate(m_zip, a.part.constData(), 0) >= 0) != a.present) return false;
                continue;
            }
            const std::optional<PackageAnswer> now = stored(a.part, &a);
            if (!now || now->stored != a.stored) return false;
        }
        return true;
    }

    // The parts a reading is about to inflate, by the sizes the package's directory gives them:
    // a part past its ceiling, or parts that would take the package past its ceiling with what
    // was inflated before, refuse the file before any of them is inflated and read into cells.
    // read() holds each part to the size given. Parts not there are left to their reading.
    void expect(const QStringList& parts) const
    {
        zip_uint64_t total = m_inflated;
        for (const QString& part : parts) {
            zip_stat_t st;
            zip_stat_init(&st);
            if (part.isEmpty() || zip_stat(m_zip, part.toUtf8().constData(), 0, &st) != 0 ||
                !(st.valid & ZIP_STAT_SIZE))
                continue;
            if (st.size > m_ceilings.partBytes) tooLarge(part);
            total += st.size;
            if (total > m_ceilings.packageBytes) packageTooLarge();
        }
    }

    // A part's bytes, inflated in bounded steps: a part whose directory entry claims more than
    // the ceiling, or that inflates past it or past the size its entry gives, or a package that
    // inflates past its own ceiling, is refused before it is held whole.
    QByteArray read(const QString& part) const
    {
        const QByteArray n = part.toUtf8();
        zip_stat_t st;
        zip_stat_init(&st);
        if (zip_stat(m_zip, n.constData(), 0, &st) != 0)
            throw rt::Error(
                QStringLiteral("В книге «%1» нет части «%2»: файл повреждён").arg(m_name, part),
                1004);
        const bool sized = (st.valid & ZIP_STAT_SIZE) != 0;
        if (sized && st.size > m_ceilings.partBytes) tooLarge(part);
        zip_file_t* f = zip_fopen(m_zip, n.constData(), 0);
        if (!f)
            throw rt::Error(
                QStringLiteral("Книга «%1» повреждена: не читается часть «%2»").arg(m_name, part),
                1004);
        QByteArray out;
        // a claimed size is no promise: the room grows with what is read past the first steps
        if (sized) out.reserve(static_cast<qsizetype>(std::min<zip_uint64_t>(st.size, 1 << 24)));
        constexpr zip_int64_t kStep = 1 << 16;
        char buf[kStep];
        zip_int64_t got = 0;
        while ((got = zip_fread(f, buf, kStep)) > 0) {
            m_inflated += static_cast<zip_uint64_t>(got);
            const zip_uint64_t held = static_cast<zip_uint64_t>(out.size()) + zip_uint64_t(got);
            if (held > m_ceilings.partBytes || m_inflated > m_ceilings.packageBytes ||
                (sized && held > st.size)) {
                zip_fclose(f);
                if (held > m_ceilings.partBytes) tooLarge(part);
                if (m_inflated > m_ceilings.packageBytes) packageTooLarge();
                throw rt::Error(
                    QStringLiteral("Книга «%1» повреждена: часть «%2» длиннее, чем сказано в "
                                   "оглавлении архива")
                        .arg(m_name, part),
                    1004);
            }
            out.append(buf, static_cast<qsizetype>(got));
        }
        zip_fclose(f);
        if (got < 0 || (sized && static_cast<zip_uint64_t>(out.size()) != st.size))
            throw rt::Error(QStringLiteral("Книга «%1» повреждена: часть «%2» не читается до конца")
                                .arg(m_name, part),
                            1004);
        if (m_answers) {
            // a part whose compressed bytes cannot be had keeps the reading from being kept
            if (std::optional<PackageAnswer> a = stored(n, nullptr))
                m_answers->push_back(std::move(*a));
            else
                m_answersWhole = false;
        }
        return out;
    }
    const QString& name() const { return m_name; }

    // A part as it lies compressed, with its directory entry; nothing when it cannot be had so
    // or lies in more than `most` bytes.
    std::optional<PackageAnswer> storedPart(const QString& part, qsizetype most) const
    {
        const QByteArray n = part.toUtf8();
        zip_stat_t st;
        zip_stat_init(&st);
        if (zip_stat(m_zip, n.constData(), 0, &st) != 0 || !(st.valid & ZIP_STAT_COMP_SIZE) ||
            st.comp_size > zip_uint64_t(most))
            return std::nullopt;
        return stored(n, nullptr);
    }
    // A part whose bytes were known from a reading before (the same compressed bytes): counted
    // and written down among the answers as read() counts and writes down a part read.
    void takeKnown(PackageAnswer part) const
    {
        m_inflated += part.entry.size;
        if (part.entry.size > m_ceilings.partBytes) tooLarge(QString::fromUtf8(part.part));
        if (m_inflated > m_ceilings.packageBytes) packageTooLarge();
        if (m_answers) m_answers->push_back(std::move(part));
    }

    // What the reading keeps of the package, counted as it is read: the cells of its sheets,
    // and the items and font runs of its shared-string table. A few bytes of a part give a
    // cell or an item that holds many times more, so the inflated size alone does not bound
    // them; past their ceilings the file is refused.
    void keepCells(qsizetype count) const { keep(m_cells, count, m_ceilings.cells, u"ячеек"); }
    qsizetype cellsKept() const { return m_cells; }
    void keepSharedTexts(qsizetype count) const
    {
        keep(m_sharedTexts, count, m_ceilings.sharedTexts, u"текстов и их фрагментов");
    }

private:
    QString m_name;
    ReadCeilings m_ceilings; // those of the thread when the reading began
    zip_t* m_zip = nullptr;
    PackageAnswers* m_answers = nullptr;
    mutable bool m_answersWhole = true;
    mutable zip_uint64_t m_inflated = 0;

    // A part's directory entry and its bytes as they lie compressed; nothing for a part that is
    // missing or unreadable, or whose entry is not that of `like` when one is given.
    std::optional<PackageAnswer> stored(const QByteArray& n, const PackageAnswer* like) const
    {
        zip_stat_t st;
        zip_stat_init(&st);
        if (zip_stat(m_zip, n.constData(), 0, &st) != 0 || !(st.valid & ZIP_STAT_COMP_SIZE) ||
            st.comp_size > m_ceilings.partBytes)
            return std::nullopt;
        PackageAnswer a;
        a.part = n;
        a.read = a.present = true;
        a.entry = {st.valid, st.size, st.comp_size, st.crc, st.comp_method, st.encryption_method};
        if (like && a.entry != like->entry) return std::nullopt;
        zip_file_t* f = zip_fopen(m_zip, n.constData(), ZIP_FL_COMPRESSED);
        if (!f) return std::nullopt;
        a.stored.resize(static_cast<qsizetype>(st.comp_size));
        const zip_int64_t got = st.comp_size == 0 ? 0 : zip_fread(f, a.stored.data(), st.comp_size);
        zip_fclose(f);
        if (got != static_cast<zip_int64_t>(st.comp_size)) return std::nullopt;
        return a;
    }
    mutable qsizetype m_cells = 0, m_sharedTexts = 0;

    void keep(qsizetype& kept, qsizetype count, qsizetype ceiling, QStringView what) const
    {
        kept += count;
        if (kept <= ceiling) return;
        throw rt::Error(QStringLiteral("Книга «%1» слишком велика: в ней больше %2 %3")
                            .arg(m_name, groupedNumber(ceiling), what),
                        1004);
    }

    [[noreturn]] void tooLarge(const QString& part) const
    {
        throw rt::Error(QStringLiteral("Книга «%1» повреждена: часть «%2» больше %3 МБ")
                            .arg(m_name, part)
                            .arg(m_ceilings.partBytes >> 20),
                        1004);
    }
    [[noreturn]] void packageTooLarge() const
    {
        throw rt::Error(QStringLiteral("Книга «%1» слишком велика: распакованная, она больше %2 МБ")
                            .arg(m_name)
                            .arg(m_ceilings.packageBytes >> 20),
                        1004);
    }
};

[[noreturn]] void xmlFailure(const Package& p, const QString& part, const QXmlStreamReader& r)
{
    throw rt::Error(QStringLiteral("Книга «%1» повреждена: часть «%2», строка %3: %4")
                        .arg(p.name(), part)
                        .arg(r.lineNumber())
                        .arg(r.errorString()),
                    1004);
}

QString attr(const QXmlStreamReader& r, const QString& name)
{
    return r.attributes().value(name).toString();
}
QString relId(const QXmlStreamReader& r)
{
    return r.attributes().value(kRelNs, QStringLiteral("id")).toString();
}
bool boolAttr(const QXmlStreamReader& r, const QString& name, bool def = false)
{
    if (!r.attributes().hasAttribute(name)) return def;
    const auto v = r.attributes().value(name);
    return v == QLatin1String("1") || v == QLatin1String("true");
}

// The part a relationship of `base` points to; nothing for a target that climbs out of the
// package.
std::optional<QString> resolve(const QString& base, const QString& target)
{
    QString path = target;
    if (path.startsWith(u'/'))
        path = path.mid(1);
    else if (base.contains(u'/'))
        path = base.left(base.lastIndexOf(u'/') + 1) + path;
    QStringList out;
    for (const QString& p : path.split(u'/')) {
        if (p == QLatin1String("..")) {
            if (out.isEmpty()) return std::nullopt;
            out.removeLast();
        } else if (p != QLatin1String(".")) {
            out << p;
        }
    }
    return out.join(u'/');
}

constexpr double kMaxColumnWidth = 255; // characters, as the application allows
// The most sheets a workbook may hold: as many as the spreadsheet applications open (Calc
// 10,000; Excel as many as its memory holds).
constexpr int kMaxSheets = 10'000;

// A count of rows or columns from a number of the file: none for nothing, a negative or
// unreadable number, the limit for anything past it.
int countUpTo(double x, int limit)
{
    if (!(x > 0)) return 0;
    return x >= limit ? limit : static_cast<int>(x);
}

// A whole number of the file within [lo, hi], or nothing.
std::optional<int> numberIn(QStringView text, long long lo, long long hi)
{
    bool ok = false;
    const long long v = text.trimmed().toLongLong(&ok);
    if (!ok || v < lo || v > hi) return std::nullopt;
    return static_cast<int>(v);
}

[[noreturn]] void offSheet(const QString& fileName, const QString& what)
{
    throw rt::Error(QStringLiteral("Книга «%1» повреждена: %2 вне листа").arg(fileName, what),
                    1004);
}

// How many leading rows (columns) fit in `twips` twentieths of a point, the lines without a
// size of their own being `standard` points each; at most `limit`. Sizes are taken from the
// lines that have one, never by walking every line before the position.
template <typename Lines, typename SizeOf>
int linesBefore(const Lines& info, double standard, double twips, int limit, SizeOf sizeOf)
{
    if (!(twips > 0)) return 0;
    double left = twips + 0.5; // what the writer's sum may lose in its last digit
    int counted = 0;
    // the plain lines from `counted` + 1 up to `before` - 1
    auto plainRun = [&](int before) {
        const int run = before - 1 - counted;
        if (run <= 0) return true;
        const double fit = standard > 0 ? std::floor(left / (standard * 20)) : run;
        if (!(fit < run)) {
            counted += run;
            left -= run * standard * 20;
            return true;
        }
        counted += countUpTo(fit, run);
        return false;
    };
    for (const auto& [line, li] : info) {
        if (line < 1) continue;
        if (line > limit) break;
        if (!plainRun(line)) return std::min(counted, limit);
        const double size = sizeOf(li) * 20;
        if (!(size <= left)) return counted;
        left -= size;
        counted = line;
    }
    plainRun(limit + 1);
    return std::min(counted, limit);
}

struct RelInfo {
    QString type, target;
    bool external = false;
};

QHash<QString, RelInfo> readRels(const Package& p, const QString& part)
{
    QHash<QString, RelInfo> rels;
    const QString relPart = part.contains(u'/')
                                ? part.left(part.lastIndexOf(u'/')) + QStringLiteral("/_rels/") +
                                      part.mid(part.lastIndexOf(u'/') + 1) + QStringLiteral(".rels")
                                : QStringLiteral("_rels/") + part + QStringLiteral(".rels");
    if (!p.has(relPart)) return rels;
    QXmlStreamReader r(p.read(relPart));
    while (!r.atEnd()) {
        r.readNext();
        if (r.isStartElement() && r.name() == QLatin1String("Relationship")) {
            RelInfo i;
            i.type = attr(r, QStringLiteral("Type"));
            i.external = attr(r, QStringLiteral("TargetMode")) == QLatin1String("External");
            const QString t = attr(r, QStringLiteral("Target"));
            if (i.external) {
                i.target = t;
            } else if (const std::optional<QString> inside = resolve(part, t)) {
                i.target = *inside;
            } else {
                throw rt::Error(QStringLiteral("Книга «%1» повреждена: часть «%2» ссылается на "
                                               "«%3» за пределами книги")
                                    .arg(p.name(), relPart, t),
                                1004);
            }
            rels.insert(attr(r, QStringLiteral("Id")), i);
        }
    }
    if (r.hasError()) xmlFailure(p, relPart, r);
    return rels;
}

// Walks every element of a part, handing start elements to f.
template <typename F> void walk(const Package& p, const QString& part, const QByteArray& data, F f)
{
    QXmlStreamReader r(data);
    while (!r.atEnd()) {
        r.readNext();
        if (r.isStartElement()) f(r);
    }
    if (r.hasError()) xmlFailure(p, part, r);
}

void readColor(const QXmlStreamReader& r, int& colorIndex, bool& hasColor, ExcelColor& color,
               int& theme)
{
    if (r.attributes().hasAttribute(QStringLiteral("indexed"))) {
        const int i = attr(r, QStringLiteral("indexed")).toInt();
        if (i >= 8 && i <= 63) {
            colorIndex = i - 7;
            color = paletteColor(colorIndex);
            hasColor = true;
        } else if (i >= 0 && i < 8) {
            colorIndex = i + 1;
            color = paletteColor(colorIndex);
            hasColor = true;
        }
    } else if (r.attributes().hasAttribute(QStringLiteral("rgb"))) {
        color = colorFromArgb(attr(r, QStringLiteral("rgb")));
        hasColor = true;
        const int i = paletteIndexOf(color);
        colorIndex = i ? i : xl::Automatic;
    } else if (r.attributes().hasAttribute(QStringLiteral("theme"))) {
        // A theme has a dozen slots; a number that is none of them names no colour.
        bool ok = false;
        const int slot = attr(r, QStringLiteral("theme")).toInt(&ok);
        if (ok && slot >= 0 && slot < 256) theme = slot + 1;
    }
}

// Reads the children of a <font> or <rPr> element; the reader stands on its start.
Font readFont(QXmlStreamReader& r, const Font& base)
{
    Font f = base;
    f.bold = f.italic = f.strikethrough = f.superscript = f.subscript = false;
    f.underline = xl::None;
    f.colorIndex = xl::Automatic;
    f.hasColor = false;
    f.color = 0;
    f.themeColor = 0;
    const QString end = r.name().toString();
    while (!r.atEnd()) {
        r.readNext();
        if (r.isEndElement() && r.name() == end) break;
        if (!r.isStartElement()) continue;
        const auto n = r.name();
        const QString val = attr(r, QStringLiteral("val"));
        const bool on = val.isEmpty() || val == QLatin1String("1") || val == QLatin1String("true");
        if (n == QLatin1String("b"))
            f.bold = on;
        else if (n == QLatin1String("i"))
            f.italic = on;
        else if (n == QLatin1String("strike"))
            f.strikethrough = on;
        else if (n == QLatin1String("u"))
            f.underline = val == QLatin1String("double")
                              ? xl::UnderlineDouble
                              : (val == QLatin1String("none") ? xl::None : xl::UnderlineSingle);
        else if (n == QLatin1String("vertAlign")) {
            f.superscript = val == QLatin1String("superscript");
            f.subscript = val == QLatin1String("subscript");
        } else if (n == QLatin1String("sz"))
            f.size = val.toDouble();
        else if (n == QLatin1String("color"))
            readColor(r, f.colorIndex, f.hasColor, f.color, f.themeColor);
        else if (n == QLatin1String("name") || n == QLatin1String("rFont"))
            f.name = val;
    }
    return f;
}

struct StyleMap {
    std::vector<int> xfToPool;
    int pool(int xf) const
    {
        return xf >= 0 && xf < static_cast<int>(xfToPool.size()) ? xfToPool[static_cast<size_t>(xf)]
                                                                 : 0;
    }
};

// The style part, one reader per element in the order XlsxWriter.cpp writes them.

// The number formats, fonts, fills and borders the cell formats point into.
struct StyleParts {
    QHash<int, QString> formats;
    std::vector<Font> fonts;
    std::vector<Fill> fills;
    std::vector<std::array<Border, BorderSlots>> borders;
};

// A fill other than a solid one is no fill.
Fill readFill(QXmlStreamReader& r)
{
    Fill f;
    while (!r.atEnd()) {
        r.readNext();
        if (r.isEndElement() && r.name() == QLatin1String("fill")) break;
        if (!r.isStartElement()) continue;
        if (r.name() == QLatin1String("patternFill"))
            f.pattern = attr(r, QStringLiteral("patternType")) == QLatin1String("solid") ? xl::Solid
                                                                                         : xl::None;
        else if (r.name() == QLatin1String("fgColor")) {
            int idx = xl::None, theme = 0;
            bool has = false;
            ExcelColor c = 0xFFFFFF;
            readColor(r, idx, has, c, theme);
            if (has) {
                f.color = c;
                f.colorIndex = idx == xl::Automatic ? xl::None : idx;
            }
        } else if (r.name() == QLatin1String("bgColor")) {
            const int i = attr(r, QStringLiteral("indexed")).toInt();
            f.patternColorIndex = i >= 8 && i <= 63 ? i - 7 : xl::Automatic;
        }
    }
    if (f.pattern == xl::None) f = Fill();
    return f;
}

// The slot of a border's edge element; -1 for an element that is none.
int borderSlot(QStringView e)
{
    if (e == QLatin1String("left") || e == QLatin1String("start")) return BorderLeft;
    if (e == QLatin1String("right") || e == QLatin1String("end")) return BorderRight;
    if (e == QLatin1String("top")) return BorderTop;
    if (e == QLatin1String("bottom")) return BorderBottom;
    if (e == QLatin1String("diagonal")) return BorderDiagDown;
    return -1;
}

Border readBorderEdge(QXmlStreamReader& r)
{
    const QString e = r.name().toString();
    Border edge;
    borderFromStyleName(attr(r, QStringLiteral("style")), edge);
    while (!r.atEnd()) {
        r.readNext();
        if (r.isEndElement() && r.name() == e) break;
        if (r.isStartElement() && r.name() == QLatin1String("color")) {
            int idx = xl::Automatic, theme = 0;
            bool has = false;
            ExcelColor c = 0;
            readColor(r, idx, has, c, theme);
            edge.colorIndex = idx;
        }
    }
    return edge;
}

// The one diagonal element serves the diagonals the border's flags name.
std::array<Border, BorderSlots> readBorder(QXmlStreamReader& r)
{
    std::array<Border, BorderSlots> b{};
    const bool up = boolAttr(r, QStringLiteral("diagonalUp")),
               down = boolAttr(r, QStringLiteral("diagonalDown"));
    while (!r.atEnd()) {
        r.readNext();
        if (r.isEndElement() && r.name() == QLatin1String("border")) break;
        if (!r.isStartElement()) continue;
        const int slot = borderSlot(r.name());
        if (slot < 0) continue;
        const Border edge = readBorderEdge(r);
        if (slot == BorderDiagDown) {
            if (down) b[BorderDiagDown] = edge;
            if (up) b[BorderDiagUp] = edge;
        } else {
            b[static_cast<size_t>(slot)] = edge;
        }
    }
    return b;
}

void readAlignment(const QXmlStreamReader& r, Alignment& a)
{
    a.horizontal = horizontalFromName(attr(r, QStringLiteral("horizontal")));
    a.vertical = verticalFromName(attr(r, QStringLiteral("vertical")));
    a.orientation = rotationFromXml(attr(r, QStringLiteral("textRotation")).toInt());
    a.wrapText = boolAttr(r, QStringLiteral("wrapText"));
    a.shrinkToFit = boolAttr(r, QStringLiteral("shrinkToFit"));
    a.indent = attr(r, QStringLiteral("indent")).toInt();
}

// A cell format from the parts it points to; an index out of range leaves the default.
Style readCellFormat(QXmlStreamReader& r, const StyleParts& t, const Font& standard)
{
    Style s;
    s.font = standard;
    const int numFmt = attr(r, QStringLiteral("numFmtId")).toInt();
    const int font = attr(r, QStringLiteral("fontId")).toInt();
    const int fill = attr(r, QStringLiteral("fillId")).toInt();
    const int border = attr(r, QStringLiteral("borderId")).toInt();
    if (t.formats.contains(numFmt))
        s.numberFormat = t.formats.value(numFmt);
    else if (const QString b = builtinNumberFormat(numFmt); !b.isEmpty())
        s.numberFormat = b;
    if (font >= 0 && font < static_cast<int>(t.fonts.size()))
        s.font = t.fonts[static_cast<size_t>(font)];
    if (fill >= 0 && fill < static_cast<int>(t.fills.size()))
        s.fill = t.fills[static_cast<size_t>(fill)];
    if (border >= 0 && border < static_cast<int>(t.borders.size()))
        s.borders = t.borders[static_cast<size_t>(border)];
    while (!r.atEnd()) {
        r.readNext();
        if (r.isEndElement() && r.name() == QLatin1String("xf")) break;
        if (!r.isStartElement()) continue;
        if (r.name() == QLatin1String("alignment"))
            readAlignment(r, s.alignment);
        else if (r.name() == QLatin1String("protection"))
            s.locked = boolAttr(r, QStringLiteral("locked"), true);
    }
    return s;
}

// The style parts read lately, each with the pool it made of a workbook's first pool and the
// pool's format of each cell format: a program writes the same styles into one file after
// another, whatever their cells, and the same compressed bytes of the part make the same pool of
// the same first pool.
class KeptStyles {
public:
    struct Made {
        StylePool pool;
        std::vector<int> xfToPool;
    };
    std::optional<Made> find(const PackageAnswer& stored, const StylePool& first)
    {
        const QMutexLocker lock(&m_mutex);
        for (const Kept& k : m_kept)
            if (k.stored.entry == stored.entry && k.stored.stored == stored.stored &&
                k.first.styles() == first.styles())
                return k.made;
        return std::nullopt;
    }
    // The largest part kept, as it lies compressed.
    static constexpr qsizetype kMaxStoredBytes = qsizetype(1) << 20;
    void keep(PackageAnswer stored, StylePool first, Made made)
    {
        const QMutexLocker lock(&m_mutex);
        m_kept.insert(m_kept.begin(), {std::move(stored), std::move(first), std::move(made)});
        if (m_kept.size() > kMaxKept) m_kept.pop_back();
    }

private:
    struct Kept {
        PackageAnswer stored;
        StylePool first;
        Made made;
    };
    static constexpr size_t kMaxKept = 4;
    QMutex m_mutex;
    std::vector<Kept> m_kept;
};

KeptStyles& keptStyles()
{
    static KeptStyles kept;
    return kept;
}

StyleMap readStyles(const Package& p, const QString& part, Workbook& book)
{
    StyleMap map;
    if (part.isEmpty() || !p.has(part)) return map;
    std::optional<PackageAnswer> stored = p.storedPart(part, KeptStyles::kMaxStoredBytes);
    if (stored)
        if (std::optional<KeptStyles::Made> made = keptStyles().find(*stored, book.styles())) {
            p.takeKnown(std::move(*stored));
            book.styles() = std::move(made->pool);
            map.xfToPool = std::move(made->xfToPool);
            return map;
        }
    const StylePool first = book.styles();
    StyleParts t;
    QXmlStreamReader r(p.read(part));
    const Font standard = book.styles().at(0).font;
    QString section;
    while (!r.atEnd()) {
        r.readNext();
        if (!r.isStartElement()) continue;
        const auto n = r.name();
        if (n == QLatin1String("numFmt"))
            t.formats.insert(attr(r, QStringLiteral("numFmtId")).toInt(),
                             attr(r, QStringLiteral("formatCode")));
        else if (n == QLatin1String("font"))
            t.fonts.push_back(readFont(r, standard));
        else if (n == QLatin1String("fill"))
            t.fills.push_back(readFill(r));
        else if (n == QLatin1String("border"))
            t.borders.push_back(readBorder(r));
        else if (n == QLatin1String("cellStyleXfs") || n == QLatin1String("cellXfs"))
            section = n.toString();
        else if (n == QLatin1String("xf") && section == QLatin1String("cellXfs"))
            map.xfToPool.push_back(book.styles().intern(readCellFormat(r, t, standard)));
    }
    if (r.hasError()) xmlFailure(p, part, r);
    if (stored) keptStyles().keep(std::move(*stored), first, {book.styles(), map.xfToPool});
    return map;
}

// An item of the shared-string table: the cells that refer to it share its text and runs.
struct SharedItem {
    QString text;
    TextRuns runs;
};

std::vector<SharedItem> readSharedStrings(const Package& p, const QString& part,
                                          const Font& standard)
{
    std::vector<SharedItem> items;
    if (part.isEmpty() || !p.has(part)) return items;
    QXmlStreamReader r(p.read(part));
    while (!r.atEnd()) {
        r.readNext();
        if (!r.isStartElement() || r.name() != QLatin1String("si")) continue;
        p.keepSharedTexts(1);
        SharedItem it;
        bool rich = false;
        while (!r.atEnd()) {
            r.readNext();
            if (r.isEndElement() && r.name() == QLatin1String("si")) break;
            if (!r.isStartElement()) continue;
            if (r.name() == QLatin1String("t")) {
                it.text += unescapeText(r.readElementText());
            } else if (r.name() == QLatin1String("r")) {
                p.keepSharedTexts(1);
                rich = true;
                Font f = standard;
                QString t;
                bool hasFont = false;
                while (!r.atEnd()) {
                    r.readNext();
                    if (r.isEndElement() && r.name() == QLatin1String("r")) break;
                    if (!r.isStartElement()) continue;
                    if (r.name() == QLatin1String("rPr")) {
                        f = readFont(r, standard);
                        hasFont = true;
                    } else if (r.name() == QLatin1String("t")) {
                        t = unescapeText(r.readElementText());
                    }
                }
                if (!t.isEmpty())
                    it.runs.push_back({static_cast<int>(it.text.size()) + 1,
                                       static_cast<int>(t.size()), hasFont ? f : standard});
                it.text += t;
            } else if (r.name() == QLatin1String("rPh")) {
                r.skipCurrentElement();
            }
        }
        if (!rich) it.runs.clear();
        items.push_back(std::move(it));
    }
    if (r.hasError()) xmlFailure(p, part, r);
    return items;
}

// The plain "B12" every writer gives, read at once; false for any other text.
bool plainCellRef(QStringView t, int& row, int& col)
{
    qsizetype i = 0;
    int c = 0, r = 0;
    while (i < t.size() && i < 3 && t[i] >= u'A' && t[i] <= u'Z')
        c = c * 26 + (t[i++].unicode() - u'A' + 1);
    const qsizetype digitsFrom = i;
    while (i < t.size() && i - digitsFrom < 7 && t[i] >= u'0' && t[i] <= u'9')
        r = r * 10 + (t[i++].unicode() - u'0');
    if (i == t.size() && digitsFrom > 0 && i > digitsFrom && t[digitsFrom] != u'0' &&
        c <= MaxCols && r <= MaxRows) {
        row = r;
        col = c;
        return true;
    }
    return false;
}

bool parseCellRef(QStringView t, int& row, int& col)
{
    if (plainCellRef(t, row, col)) return true;
    const std::optional<Area> a = tryParseAddress(t.toString());
    if (!a) return false;
    row = a->r1;
    col = a->c1;
    return a->isCell();
}

// A value the quick scan took, as text: an attribute byte for byte (as Latin-1), element text
// decoded. Short plain values are widened in place, without a string of their own.
class ScannedString {
public:
    ScannedString(QByteArrayView raw, bool attribute)
    {
        bool inPlace = raw.size() <= kInPlace;
        if (inPlace && !attribute)
            for (char c : raw)
                if (c == '&' || static_cast<unsigned char>(c) >= 0x80) inPlace = false;
        if (inPlace) {
            for (qsizetype i = 0; i < raw.size(); ++i)
                m_chars[i] = char16_t(static_cast<unsigned char>(raw[i]));
            m_view = QStringView(m_chars, raw.size());
        } else {
            m_text = attribute ? QString::fromLatin1(raw) : scannedText(raw);
            m_view = m_text;
        }
    }
    ScannedString(const ScannedString&) = delete;
    ScannedString& operator=(const ScannedString&) = delete;
    QStringView view() const { return m_view; }

private:
    static constexpr qsizetype kInPlace = 48;
    char16_t m_chars[kInPlace];
    QString m_text;
    QStringView m_view;
};

// The pictures of a drawing part: each anchor that holds a picture with its image.
class PictureReader {
public:
    PictureReader(const Package& p, const QString& part)
        : m_p(p), m_part(part), m_rels(readRels(p, part))
    {
    }

    void run(Worksheet& ws)
    {
        QXmlStreamReader d(m_p.read(m_part));
        while (!d.atEnd()) {
            d.readNext();
            if (d.isEndElement())
                endElement(d, ws);
            else if (d.isStartElement())
                startElement(d);
        }
        if (d.hasError()) xmlFailure(m_p, m_part, d);
    }

private:
    const Package& m_p;
    const QString& m_part;
    const QHash<QString, RelInfo> m_rels;
    Picture m_pic;
    bool m_inFrom = false, m_inPic = false;

    void endElement(const QXmlStreamReader& d, Worksheet& ws)
    {
        if (d.name() == QLatin1String("from")) m_inFrom = false;
        if (d.name() == QLatin1String("oneCellAnchor") ||
            d.name() == QLatin1String("twoCellAnchor") ||
            d.name() == QLatin1String("absoluteAnchor")) {
            if (m_inPic && !m_pic.data.isEmpty()) ws.pictures().push_back(m_pic);
            m_pic = Picture();
            m_inPic = false;
        }
    }

    void startElement(QXmlStreamReader& d)
    {
        const auto en = d.name();
        if (en == QLatin1String("from")) {
            m_inFrom = true;
        } else if (m_inFrom && en == QLatin1String("col")) {
            m_pic.col = anchorLine(d.readElementText(), MaxCols);
        } else if (m_inFrom && en == QLatin1String("colOff")) {
            m_pic.offsetX = d.readElementText().toDouble() / kEmuPerPoint;
        } else if (m_inFrom && en == QLatin1String("row")) {
            m_pic.row = anchorLine(d.readElementText(), MaxRows);
        } else if (m_inFrom && en == QLatin1String("rowOff")) {
            m_pic.offsetY = d.readElementText().toDouble() / kEmuPerPoint;
        } else if (en == QLatin1String("ext") && d.namespaceUri() == kDrawNs) {
            readSize(d);
        } else if (en == QLatin1String("ext") && d.namespaceUri() == kANs && m_pic.width == 0) {
            readSize(d);
        } else if (en == QLatin1String("pic")) {
            m_inPic = true;
        } else if (en == QLatin1String("cNvPr")) {
            m_pic.name = attr(d, QStringLiteral("name"));
        } else if (en == QLatin1String("blip")) {
            readImage(d);
        }
    }

    // The 1-based line of an anchor's 0-based one, kept on the sheet.
    static int anchorLine(const QString& zeroBased, int last)
    {
        return std::clamp(zeroBased.trimmed().toLongLong(), 0LL, last - 1LL) + 1;
    }

    void readSize(const QXmlStreamReader& d)
    {
        m_pic.width = attr(d, QStringLiteral("cx")).toDouble() / kEmuPerPoint;
        m_pic.height = attr(d, QStringLiteral("cy")).toDouble() / kEmuPerPoint;
    }

    void readImage(const QXmlStreamReader& d)
    {
        const QString id = d.attributes().value(kRelNs, QStringLiteral("embed")).toString();
        if (!m_rels.contains(id) || !m_p.has(m_rels.value(id).target)) return;
        const QString target = m_rels.value(id).target;
        m_pic.data = m_p.read(target);
        const QString ext = QFileInfo(target).suffix().toLower();
        m_pic.format = ext == QLatin1String("jpg") ? QStringLiteral("jpeg") : ext;
    }
};

void readPictures(const Package& p, const QString& part, Worksheet& ws)
{
    PictureReader(p, part).run(ws);
}

// The sheet part, one reader per element in the order XlsxWriter.cpp writes them (read… for
// write…); unknown elements are skipped.
class SheetReader {
public:
    SheetReader(const Package& p, const QString& part, Worksheet& ws, const StyleMap& styles,
                const std::vector<SharedItem>& sst)
        : m_p(p), m_part(part), m_ws(ws), m_styles(styles), m_sst(sst)
    {
    }

    void run()
    {
        const QByteArray data = m_p.read(m_part);
        m_rels = readRels(m_p, m_part);
        // the rows and cells, the bulk of the part, by the quick scan when the part allows it;
        // the XML reader reads the rest and places them where the sheet data stands
        m_scanned = scanSheetData(data);
        QXmlStreamReader r(m_scanned ? m_scanned->hollowPart : data);
        while (!r.atEnd()) {
            r.readNext();
            if (r.isStartElement()) readElement(r);
        }
        if (r.hasError()) xmlFailure(m_p, m_part, r);
        if (m_splitIsTwips) placeSplit();
        readDrawing();
    }

private:
    const Package& m_p;
    const QString& m_part;
    Worksheet& m_ws;
    const StyleMap& m_styles;
    const std::vector<SharedItem>& m_sst;
    QHash<QString, RelInfo> m_rels;
    QHash<int, int> m_zeroShown; // pool style -> the same with the format it was written from

    // The style of a cell's format; on a sheet whose window hides zeros, a format written in its
    // zero-hiding form is read as the format it was made from, as the writer had it.
    int cellStyle(int xf)
    {
        const int style = m_styles.pool(xf);
        if (m_ws.view().displayZeros || !m_ws.Parent()) return style;
        if (auto it = m_zeroShown.constFind(style); it != m_zeroShown.constEnd()) return *it;
        StylePool& pool = m_ws.Parent()->styles();
        int shown = style;
        const QString base = formatOfZeroHidden(pool.at(style).numberFormat);
        if (!base.isEmpty()) {
            Style plain = pool.at(style);
            plain.numberFormat = base;
            shown = pool.intern(plain);
        }
        m_zeroShown.insert(style, shown);
        return shown;
    }
    int m_curRow = 0, m_nextCol = 1;
    QHash<QString, QString> m_sharedFormulas; // shared index -> R1C1 text
    QString m_drawingRel;
    bool m_splitIsTwips = false;
    int m_sortConditions = 0;
    double m_xSplit = 0, m_ySplit = 0;
    std::optional<ScannedSheetData> m_scanned;

    void readElement(QXmlStreamReader& r)
    {
        const auto n = r.name();
        if (n == QLatin1String("sheetData") && m_scanned)
            placeScanned();
        else if (n == QLatin1String("pageSetUpPr"))
            readSheetProperties(r);
        else if (n == QLatin1String("sheetView"))
            readSheetView(r);
        else if (n == QLatin1String("pane"))
            readPane(r);
        else if (n == QLatin1String("selection"))
            readSelection(r);
        else if (n == QLatin1String("sheetFormatPr"))
            readSheetFormat(r);
        else if (n == QLatin1String("col"))
            readColumn(r);
        else if (n == QLatin1String("row"))
            readRowStart(r);
        else if (n == QLatin1String("c"))
            readCell(r);
        else if (n == QLatin1String("sortState"))
            readSortState(r);
        else if (n == QLatin1String("sortCondition"))
            readSortCondition(r);
        else if (n == QLatin1String("mergeCells") && m_scanned && m_scanned->mergeRefs)
            placeScannedMerges();
        else if (n == QLatin1String("mergeCell"))
            readMerge(r);
        else if (n == QLatin1String("hyperlink"))
            readHyperlink(r);
        else if (n == QLatin1String("printOptions"))
            readPrintOptions(r);
        else if (n == QLatin1String("pageMargins"))
            readPageMargins(r);
        else if (n == QLatin1String("pageSetup"))
            readPageSetup(r);
        else if (n == QLatin1String("rowBreaks") || n == QLatin1String("colBreaks"))
            readBreaks(r);
        else if (n == QLatin1String("drawing"))
            m_drawingRel = relId(r);
    }

    void readSheetProperties(const QXmlStreamReader& r)
    {
        if (boolAttr(r, QStringLiteral("fitToPage"))) m_ws.pageSetup().zoom = 0;
    }

    void readSheetView(const QXmlStreamReader& r)
    {
        SheetView& v = m_ws.view();
        v.displayGridlines = boolAttr(r, QStringLiteral("showGridLines"), true);
        v.displayZeros = boolAttr(r, QStringLiteral("showZeros"), true);
        const QString view = attr(r, QStringLiteral("view"));
        v.view = view == QLatin1String("pageBreakPreview") ? xl::PageBreakPreview
                 : view == QLatin1String("pageLayout")     ? xl::PageLayoutView
                                                           : xl::NormalView;
        if (r.attributes().hasAttribute(QStringLiteral("zoomScale")))
            v.zoom = attr(r, QStringLiteral("zoomScale")).toInt();
        int tr = 1, tc = 1;
        if (parseCellRef(attr(r, QStringLiteral("topLeftCell")), tr, tc)) {
            v.scrollRow = tr;
            v.scrollColumn = tc;
        }
    }

    // Frozen panes count rows and columns; a plain split is placed once the sizes are known.
    void readPane(const QXmlStreamReader& r)
    {
        SheetView& v = m_ws.view();
        const QString state = attr(r, QStringLiteral("state"));
        v.freezePanes = state == QLatin1String("frozen") || state == QLatin1String("frozenSplit");
        m_xSplit = attr(r, QStringLiteral("xSplit")).toDouble();
        m_ySplit = attr(r, QStringLiteral("ySplit")).toDouble();
        if (v.freezePanes) {
            v.splitColumn = countUpTo(m_xSplit, MaxCols - 1);
            v.splitRow = countUpTo(m_ySplit, MaxRows - 1);
        } else {
            m_splitIsTwips = true;
        }
    }

    // A plain split in twentieths of a point becomes the rows and columns before it; one inside
    // the first row (column) stands after it, one past the sheet before its last row (column).
    void placeSplit()
    {
        SheetView& v = m_ws.view();
        const double standardRow =
            m_ws.defaultRowHeight() >= 0 ? m_ws.defaultRowHeight() : kStandardRowHeight;
        const int rows =
            linesBefore(m_ws.rowInfo(), standardRow, m_ySplit, MaxRows - 1,
                        [&](const LineInfo& li) { return li.size >= 0 ? li.size : standardRow; });
        v.splitRow = m_ySplit > 0 ? std::max(rows, 1) : 0;
        const int cols = linesBefore(m_ws.columnInfo(), columnWidthToPoints(kStandardColumnWidth),
                                     m_xSplit, MaxCols - 1, [](const LineInfo& li) {
                                         return columnWidthToPoints(
                                             li.size >= 0 ? li.size : kStandardColumnWidth);
                                     });
        v.splitColumn = m_xSplit > 0 ? std::max(cols, 1) : 0;
    }

    void readSelection(const QXmlStreamReader& r)
    {
        SheetView& v = m_ws.view();
        if (r.attributes().hasAttribute(QStringLiteral("activeCell")))
            v.activeCell = attr(r, QStringLiteral("activeCell"));
        if (r.attributes().hasAttribute(QStringLiteral("sqref")))
            v.selection = attr(r, QStringLiteral("sqref"));
    }

    // The height of the rows the sheet does not list, whether set by hand or not.
    void readSheetFormat(const QXmlStreamReader& r)
    {
        if (r.attributes().hasAttribute(QStringLiteral("defaultRowHeight")) &&
            (boolAttr(r, QStringLiteral("customHeight")) ||
             attr(r, QStringLiteral("defaultRowHeight")).toDouble() != kStandardRowHeight))
            m_ws.setDefaultRowHeight(attr(r, QStringLiteral("defaultRowHeight")).toDouble());
    }

    // Columns outside the sheet refuse the file; a width that is no finite number of the
    // application's range (0 to 255 characters) leaves the standard width.
    void readColumn(const QXmlStreamReader& r)
    {
        const QString minText = attr(r, QStringLiteral("min")),
                      maxText = attr(r, QStringLiteral("max"));
        const std::optional<int> c1 = numberIn(minText, 1, MaxCols),
                                 c2 = numberIn(maxText, 1, MaxCols);
        if (!c1 || !c2 || *c1 > *c2)
            offSheet(m_p.name(), QStringLiteral("столбцы «%1:%2»").arg(minText, maxText));
        LineInfo li;
        if (boolAttr(r, QStringLiteral("customWidth")) ||
            r.attributes().hasAttribute(QStringLiteral("width"))) {
            bool ok = false;
            const double w = attr(r, QStringLiteral("width")).toDouble(&ok);
            li.size =
                ok && w >= 0 && w <= columnWidthToXml(kMaxColumnWidth) ? columnWidthFromXml(w) : -1;
        }
        if (!boolAttr(r, QStringLiteral("customWidth")) && li.size == kStandardColumnWidth)
            li.size = -1;
        if (r.attributes().hasAttribute(QStringLiteral("style")))
            li.style = m_styles.pool(attr(r, QStringLiteral("style")).toInt());
        li.hidden = boolAttr(r, QStringLiteral("hidden"));
        m_ws.columnInfo().set(*c1, *c2, li);
    }

    void readRowStart(const QXmlStreamReader& r)
    {
        const QXmlStreamAttributes& a = r.attributes();
        const QString number = attr(r, QStringLiteral("r")), height = attr(r, QStringLiteral("ht"));
        rowStart(a.hasAttribute(QStringLiteral("r")) ? std::optional<QStringView>(number)
                                                     : std::nullopt,
                 a.hasAttribute(QStringLiteral("ht")) ? std::optional<QStringView>(height)
                                                      : std::nullopt,
                 boolAttr(r, QStringLiteral("customHeight")),
                 boolAttr(r, QStringLiteral("customFormat")), attr(r, QStringLiteral("s")),
                 boolAttr(r, QStringLiteral("hidden")));
    }

    void rowStart(std::optional<QStringView> number, std::optional<QStringView> height,
                  bool customHeight, bool customFormat, QStringView style, bool hidden)
    {
        // a row without its number follows the one before
        if (number) {
            const std::optional<int> row = numberIn(*number, 1, MaxRows);
            if (!row) offSheet(m_p.name(), QStringLiteral("строка «%1»").arg(*number));
            m_curRow = *row;
        } else if (m_curRow < MaxRows) {
            ++m_curRow;
        } else {
            offSheet(m_p.name(), QStringLiteral("строка после %1").arg(MaxRows));
        }
        m_nextCol = 1;
        LineInfo li;
        // the height the row has, set by hand or fitted to its contents; other writers give
        // every row its height, also the sheet's default one
        if (height) {
            const double ht = height->toDouble();
            if (customHeight || ht != m_ws.rowHeight(m_curRow)) li.size = ht;
        }
        if (customFormat) li.style = m_styles.pool(style.toInt());
        li.hidden = hidden;
        if (!(li == LineInfo())) m_ws.rowInfo()[m_curRow] = li;
    }

    // The rows and cells the quick scan read, in their order, taken from the part as they come.
    void placeScanned()
    {
        m_p.keepCells(m_scanned->cells); // counted by the scan: refused before any is kept
        CellStore& cells = m_ws.cellsRef();
        cells.reserveRows(static_cast<size_t>(m_scanned->rows));
        walkSheetData(*m_scanned, [&](const ScannedRow& row) {
            const ScannedString number(row.r, true), height(row.ht, true), style(row.style, true);
            rowStart(row.r.isNull() ? std::nullopt : std::optional<QStringView>(number.view()),
                     row.ht.isNull() ? std::nullopt : std::optional<QStringView>(height.view()),
                     row.customHeight, row.customFormat, style.view(), row.hidden);
            cells.setRowCapacity(row.cells.size());
            for (const ScannedCell& c : row.cells)
                placeScannedCell(cells, c);
        });
        cells.setRowCapacity(0);
        m_ws.touch();
    }

    // placeCell for a scanned cell: the same steps, on views of its attributes and texts.
    void placeScannedCell(CellStore& cells, const ScannedCell& c)
    {
        int row = m_curRow, col = m_nextCol;
        if (!c.ref.isEmpty()) {
            const ScannedString ref(c.ref, true);
            if (!parseCellRef(ref.view(), row, col))
                throw rt::Error(QStringLiteral("Книга «%1» повреждена: неверная ячейка «%2»")
                                    .arg(m_p.name(), ref.view()),
                                1004);
        }
        if (row < 1 || col > MaxCols)
            offSheet(m_p.name(), QStringLiteral("ячейка (%1, %2)").arg(row).arg(col));
        m_nextCol = col + 1;
        // (the cell's own format replaces the inherited one at once)
        Cell& cell = cells.obtain(row, col, [] { return Cell(); });
        cell.style = cellStyle(ScannedString(c.style, true).view().toInt());
        if (!c.f.isEmpty() || (c.fType == "shared" && !c.fShared.isEmpty())) {
            CellText t;
            t.f = unescapeText(scannedText(c.f));
            t.fType = QString::fromLatin1(c.fType);
            t.fShared = QString::fromLatin1(c.fShared);
            cell.formula = cellFormula(t, row, col);
        }
        readCellValue(cell, ScannedString(c.type, true).view(), ScannedString(c.v, false).view(),
                      QString());
    }

    // What a <c> element holds: its value, formula and inline text.
    struct CellText {
        QString v, f, fType, fShared, inlineText;
    };

    static CellText readCellText(QXmlStreamReader& r)
    {
        CellText t;
        while (!r.atEnd()) {
            r.readNext();
            if (r.isEndElement() && r.name() == QLatin1String("c")) break;
            if (!r.isStartElement()) continue;
            if (r.name() == QLatin1String("v")) {
                t.v = r.readElementText();
            } else if (r.name() == QLatin1String("f")) {
                t.fType = attr(r, QStringLiteral("t"));
                t.fShared = attr(r, QStringLiteral("si"));
                t.f = unescapeText(r.readElementText());
            } else if (r.name() == QLatin1String("t")) {
                t.inlineText += unescapeText(r.readElementText());
            }
        }
        return t;
    }

    void readCell(QXmlStreamReader& r)
    {
        const QString ref = attr(r, QStringLiteral("r"));
        const QString type = attr(r, QStringLiteral("t"));
        const QString style = attr(r, QStringLiteral("s"));
        placeCell(ref, type, style, readCellText(r));
    }

    void placeCell(const QString& ref, const QString& type, const QString& style, const CellText& t)
    {
        m_p.keepCells(1);
        int row = m_curRow, col = m_nextCol;
        if (!ref.isEmpty() && !parseCellRef(ref, row, col))
            throw rt::Error(
                QStringLiteral("Книга «%1» повреждена: неверная ячейка «%2»").arg(m_p.name(), ref),
                1004);
        // a cell without its reference stands after the one before, in the row read last
        if (row < 1 || col > MaxCols)
            offSheet(m_p.name(), QStringLiteral("ячейка (%1, %2)").arg(row).arg(col));
        m_nextCol = col + 1;
        Cell& cell = m_ws.cellRef(row, col);
        cell.style = cellStyle(style.toInt());
        if (!t.f.isEmpty() || (t.fType == QLatin1String("shared") && !t.fShared.isEmpty()))
            cell.formula = cellFormula(t, row, col);
        readCellValue(cell, type, t.v, t.inlineText);
    }

    // The formula in R1C1 form; a shared formula's later cells take the first cell's text. One
    // we cannot read is dropped.
    QString cellFormula(const CellText& t, int row, int col)
    {
        QString r1c1;
        try {
            if (!t.f.isEmpty()) {
                r1c1 = a1ToR1C1(QLatin1Char('=') + t.f, row, col);
                if (t.fType == QLatin1String("shared")) m_sharedFormulas.insert(t.fShared, r1c1);
            } else {
                r1c1 = m_sharedFormulas.value(t.fShared);
            }
        } catch (const rt::Error&) {
            r1c1.clear();
        }
        return r1c1;
    }

    void readCellValue(Cell& cell, QStringView type, QStringView v, const QString& inlineText) const
    {
        if (type == QLatin1String("s")) {
            // an index that is no number of the table leaves the cell empty
            if (const std::optional<int> idx =
                    numberIn(v, 0, static_cast<long long>(m_sst.size()) - 1)) {
                const SharedItem& item = m_sst[static_cast<size_t>(*idx)];
                cell.value = item.text.isEmpty() ? Value() : Value::str(item.text);
                cell.runs = item.runs;
            }
        } else if (type == QLatin1String("str")) {
            cell.value = v.isEmpty() ? Value() : Value::str(unescapeText(v.toString()));
        } else if (type == QLatin1String("inlineStr")) {
            cell.value = inlineText.isEmpty() ? Value() : Value::str(inlineText);
        } else if (type == QLatin1String("b")) {
            cell.value = Value::boolean(v == QLatin1String("1"));
        } else if (type == QLatin1String("e")) {
            cell.value = Value::error(v.toString());
        } else if (!v.isEmpty()) {
            cell.value = Value::num(v.toDouble());
        }
    }

    // A merge we cannot read is left out.
    // The sheet's last sort: the block and, from its first condition, the key and the order.
    void readSortState(const QXmlStreamReader& r)
    {
        if (const std::optional<Area> a = tryParseAddress(attr(r, QStringLiteral("ref")))) {
            SortState st;
            st.ref = *a;
            st.key = Area{a->r1, a->c1, a->r2, a->c1};
            st.caseSensitive = boolAttr(r, QStringLiteral("caseSensitive"), false);
            m_ws.sortState() = st;
            m_sortConditions = 0;
        }
    }

    // Only the first condition is the key of a sort by one column.
    void readSortCondition(const QXmlStreamReader& r)
    {
        if (!m_ws.sortState() || m_sortConditions++ > 0) return;
        if (const std::optional<Area> a = tryParseAddress(attr(r, QStringLiteral("ref")))) {
            m_ws.sortState()->key = *a;
            m_ws.sortState()->descending = boolAttr(r, QStringLiteral("descending"), false);
        }
    }

    void readMerge(const QXmlStreamReader& r) { placeMerge(attr(r, QStringLiteral("ref"))); }
    // The merges the quick scan took out of the list, as readMerge takes each.
    void placeScannedMerges()
    {
        m_ws.mergesRef().reserve(m_ws.mergesRef().size() + m_scanned->mergeRefs->size());
        for (const QByteArrayView ref : *m_scanned->mergeRefs)
            placeMerge(QString::fromLatin1(ref));
    }
    void placeMerge(const QString& ref)
    {
        if (const std::optional<Area> a = tryParseAddress(ref)) m_ws.mergesRef().push_back(*a);
    }

    void readHyperlink(const QXmlStreamReader& r)
    {
        Hyperlink h;
        // a link whose cell we cannot read is left out
        if (!parseCellRef(attr(r, QStringLiteral("ref")).section(u':', 0, 0), h.row, h.col)) return;
        const QString id = relId(r);
        if (!id.isEmpty() && m_rels.contains(id)) h.address = m_rels.value(id).target;
        h.subAddress = attr(r, QStringLiteral("location"));
        h.screenTip = attr(r, QStringLiteral("tooltip"));
        h.textToDisplay = attr(r, QStringLiteral("display"));
        m_ws.hyperlinks().push_back(h);
    }

    void readPrintOptions(const QXmlStreamReader& r)
    {
        m_ws.pageSetup().centerHorizontally = boolAttr(r, QStringLiteral("horizontalCentered"));
        m_ws.pageSetup().centerVertically = boolAttr(r, QStringLiteral("verticalCentered"));
    }

    void readPageMargins(const QXmlStreamReader& r)
    {
        PageSetup& ps = m_ws.pageSetup();
        ps.leftMargin = attr(r, QStringLiteral("left")).toDouble() * 72;
        ps.rightMargin = attr(r, QStringLiteral("right")).toDouble() * 72;
        ps.topMargin = attr(r, QStringLiteral("top")).toDouble() * 72;
        ps.bottomMargin = attr(r, QStringLiteral("bottom")).toDouble() * 72;
        ps.headerMargin = attr(r, QStringLiteral("header")).toDouble() * 72;
        ps.footerMargin = attr(r, QStringLiteral("footer")).toDouble() * 72;
    }

    void readPageSetup(const QXmlStreamReader& r)
    {
        PageSetup& ps = m_ws.pageSetup();
        if (r.attributes().hasAttribute(QStringLiteral("paperSize")))
            ps.paperSize = attr(r, QStringLiteral("paperSize")).toInt();
        if (ps.zoom != 0 && r.attributes().hasAttribute(QStringLiteral("scale")))
            ps.zoom = attr(r, QStringLiteral("scale")).toInt();
        if (r.attributes().hasAttribute(QStringLiteral("fitToWidth")))
            ps.fitToPagesWide = attr(r, QStringLiteral("fitToWidth")).toInt();
        if (r.attributes().hasAttribute(QStringLiteral("fitToHeight")))
            ps.fitToPagesTall = attr(r, QStringLiteral("fitToHeight")).toInt();
        ps.orientation = attr(r, QStringLiteral("orientation")) == QLatin1String("landscape")
                             ? xl::Landscape
                             : xl::Portrait;
        if (r.attributes().hasAttribute(QStringLiteral("horizontalDpi")))
            ps.printQuality = attr(r, QStringLiteral("horizontalDpi")).toInt();
    }

    // Manual breaks only: id n - 1 is the break before row (column) n; a break outside the
    // sheet is left out.
    void readBreaks(QXmlStreamReader& r)
    {
        const bool rows = r.name() == QLatin1String("rowBreaks");
        const int last = rows ? MaxRows : MaxCols;
        while (!r.atEnd()) {
            r.readNext();
            if (r.isEndElement() &&
                (r.name() == QLatin1String("rowBreaks") || r.name() == QLatin1String("colBreaks")))
                break;
            if (r.isStartElement() && r.name() == QLatin1String("brk") &&
                boolAttr(r, QStringLiteral("man"), false))
                if (const std::optional<int> id =
                        numberIn(attr(r, QStringLiteral("id")), 0, last - 1))
                    (rows ? m_ws.hPageBreaks() : m_ws.vPageBreaks()).insert(*id + 1);
        }
    }

    void readDrawing()
    {
        if (m_drawingRel.isEmpty() || !m_rels.contains(m_drawingRel)) return;
        const QString dpart = m_rels.value(m_drawingRel).target;
        if (m_p.has(dpart)) readPictures(m_p, dpart, m_ws);
    }
};

void readSheet(const Package& p, const QString& part, Worksheet& ws, const StyleMap& styles,
               const std::vector<SharedItem>& sst)
{
    SheetReader(p, part, ws, styles, sst).run();
}

} // namespace

namespace {

// What the workbook part lists: the sheets with their parts, the active tab, the defined names.
struct BookPart {
    struct SheetRef {
        QString name, part;
        bool hidden = false;  // "hidden" or "veryHidden"
        bool related = false; // the workbook's relationships name its part
    };
    struct Defined {
        QString name;
        int sheet;
        QString text;
    };
    std::vector<SheetRef> sheets;
    int activeTab = 0;
    std::vector<Defined> defined;
};

// A workbook of more sheets than the applications open is refused before any sheet is read.
[[noreturn]] void tooManySheets(const QString& fileName, qsizetype sheets)
{
    const qsizetype last = sheets % 10, lastTwo = sheets % 100;
    const char16_t* word = last == 1 && lastTwo != 11                                 ? u"лист"
                           : last >= 2 && last <= 4 && (lastTwo < 12 || lastTwo > 14) ? u"листа"
                                                                                      : u"листов";
    throw rt::Error(QStringLiteral("Книга «%1» не открыта: в ней %2 %3, а в книге может быть не "
                                   "больше %4 листов (больше программы электронных таблиц не "
                                   "открывают)")
                        .arg(fileName, groupedNumber(sheets), QString::fromUtf16(word),
                             groupedNumber(kMaxSheets)),
                    1004);
}

BookPart readBookPart(const Package& p, const QString& bookPart,
                      const QHash<QString, RelInfo>& bookRels, const QString& fileName)
{
    BookPart book;
    qsizetype sheets = 0; // listed, also past those kept
    QXmlStreamReader r(p.read(bookPart));
    while (!r.atEnd()) {
        r.readNext();
        if (!r.isStartElement()) continue;
        if (r.name() == QLatin1String("sheet")) {
            // the sheets past the limit are only counted
            if (++sheets > kMaxSheets) continue;
            const auto rel = bookRels.constFind(relId(r));
            const QString state = attr(r, QStringLiteral("state"));
            book.sheets.push_back({attr(r, QStringLiteral("name")),
                                   rel == bookRels.constEnd() ? QString() : rel->target,
                                   !state.isEmpty() && state != QLatin1String("visible"),
                                   rel != bookRels.constEnd()});
        } else if (r.name() == QLatin1String("workbookView")) {
            // past the last sheet is the last one
            book.activeTab =
                static_cast<int>(std::clamp(attr(r, QStringLiteral("activeTab")).toLongLong(), 0LL,
                                            static_cast<long long>(kMaxSheets)));
        } else if (r.name() == QLatin1String("definedName")) {
            BookPart::Defined d;
            d.name = attr(r, QStringLiteral("name"));
            d.sheet = r.attributes().hasAttribute(QStringLiteral("localSheetId"))
                          ? attr(r, QStringLiteral("localSheetId")).toInt()
                          : -1;
            d.text = r.readElementText();
            book.defined.push_back(d);
        }
    }
    if (r.hasError()) xmlFailure(p, bookPart, r);
    if (sheets > kMaxSheets) tooManySheets(fileName, sheets);
    for (const BookPart::SheetRef& s : book.sheets)
        if (!s.related)
            throw rt::Error(QStringLiteral("Книга «%1» повреждена: у листа «%2» нет части")
                                .arg(fileName, s.name),
                            1004);
    return book;
}

// The print areas and print titles, without the sheet names in front of their areas.
void applyDefinedNames(const std::vector<BookPart::Defined>& defined, Workbook& book)
{
    for (const BookPart::Defined& d : defined) {
        if (d.sheet < 0 || d.sheet >= book.Count()) continue;
        QStringList areas;
        for (const QString& a : d.text.split(u','))
            areas << (a.contains(u'!') ? a.mid(a.lastIndexOf(u'!') + 1) : a);
        if (d.name == QLatin1String("_xlnm.Print_Area"))
            book.sheet(d.sheet + 1)->pageSetup().printArea = areas.join(u',');
        else if (d.name == QLatin1String("_xlnm.Print_Titles"))
            book.sheet(d.sheet + 1)->pageSetup().printTitleRows = areas.join(u',');
    }
}

// A name the application allows for a sheet read as `name`: each character a sheet name
// cannot hold (: \ / ? * [ ], and an apostrophe at either end) becomes "_", the name is cut to
// 31 characters and, when another sheet has it, numbered; an empty one gets the next free
// "ЛистN".
QString allowedSheetName(const QString& name, const Workbook& book, QHash<QString, int>& numbered)
{
    static const QString forbidden = QStringLiteral(":\\/?*[]");
    QString n = name.left(31);
    for (qsizetype i = 0; i < n.size(); ++i)
        if (forbidden.contains(n[i]) || ((i == 0 || i == n.size() - 1) && n[i] == u'\''))
            n[i] = u'_';
    if (n.isEmpty()) return n;
    // (the numbers a name was given before are not tried again: a file of many sheets of one
    // name is read in linear time)
    QString candidate = n;
    int& next = numbered[sheetNameKey(n)];
    for (int k = std::max(next, 2); book.sheetAnyCase(candidate); next = ++k) {
        const QString suffix = QStringLiteral(" (%1)").arg(k);
        candidate = n.left(31 - suffix.size()) + suffix;
    }
    return candidate;
}

// The workbook part the package names, which must be there.
QString findBookPart(const Package& p, const QString& fileName)
{
    if (!p.has(QStringLiteral("[Content_Types].xml")))
        throw rt::Error(
            QStringLiteral(
                "Файл «%1» не является книгой Excel (.xlsx): в нём нет части [Content_Types].xml")
                .arg(fileName),
            1004);
    QString bookPart = QStringLiteral("xl/workbook.xml");
    for (const RelInfo& rel : readRels(p, QString()))
        if (rel.type.endsWith(QStringLiteral("/officeDocument"))) bookPart = rel.target;
    if (!p.has(bookPart))
        throw rt::Error(
            QStringLiteral("В книге «%1» нет части «%2»: файл повреждён").arg(fileName, bookPart),
            1004);
    return bookPart;
}

std::shared_ptr<Workbook> readWorkbook(Application* app, const Package& p, const QString& fileName)
{
    const QString bookPart = findBookPart(p, fileName);
    const auto bookRels = readRels(p, bookPart);
    QString stylesPart, sstPart;
    for (const RelInfo& rel : bookRels) {
        if (rel.type.endsWith(QStringLiteral("/styles")))
            stylesPart = rel.target;
        else if (rel.type.endsWith(QStringLiteral("/sharedStrings")))
            sstPart = rel.target;
    }
    auto book = std::make_shared<Workbook>(app, QFileInfo(fileName).completeBaseName());
    const BookPart parts = readBookPart(p, bookPart, bookRels, fileName);
    if (parts.sheets.empty())
        throw rt::Error(QStringLiteral("В книге «%1» нет ни одного листа").arg(fileName), 1004);
    QStringList inflated = {stylesPart, sstPart};
    for (const BookPart::SheetRef& s : parts.sheets)
        inflated << s.part;
    p.expect(inflated);
    const StyleMap styles = readStyles(p, stylesPart, *book);
    const auto sst = readSharedStrings(p, sstPart, book->styles().at(0).font);
    Worksheet* last = nullptr;
    QHash<QString, int> numbered; // the next number to try for a name read again
    for (const BookPart::SheetRef& s : parts.sheets) {
        if (!p.has(s.part))
            throw rt::Error(QStringLiteral("В книге «%1» нет части «%2» листа «%3»: файл повреждён")
                                .arg(fileName, s.part, s.name),
                            1004);
        last = book->addSheet(nullptr, last, allowedSheetName(s.name, *book, numbered));
        readSheet(p, s.part, *last, styles, sst);
        last->setVisible(!s.hidden);
    }
    applyDefinedNames(parts.defined, *book);
    for (const std::shared_ptr<Worksheet>& ws : book->sheets())
        ws->settle();
    book->setActiveSheet(book->sheet(std::clamp(parts.activeTab + 1, 1, book->Count())));
    book->setFullName(QFileInfo(fileName).absoluteFilePath());
    book->markSaved();
    return book;
}

// The workbooks last read under a KeptReads, each with the answers its package gave: a file read
// again whose package gives the same answers, byte for byte, is given a copy of the workbook kept,
// not read again. A file changed in any part the reading read gives other answers and is read
// again, whatever its time and size; what no reading looks at (the archive's times of its entries,
// parts no relationship names) does not make the workbook another. Kept per file, the few
// read last, each only while its compressed parts and its cells stay few.
class KeptWorkbooks {
public:
    std::shared_ptr<Workbook> find(const QString& path, Application* app, const Package& p)
    {
        const QMutexLocker lock(&m_mutex);
        for (auto k = m_kept.begin(); k != m_kept.end(); ++k) {
            if (k->path != path) continue;
            if (!sameStandardFont(*k, app) || !p.answersAsBefore(k->answers)) return nullptr;
            std::rotate(m_kept.begin(), k, k + 1); // the last used first
            return m_kept.front().book->copyFor(app);
        }
        return nullptr;
    }

    void keep(const QString& path, const Application* app, PackageAnswers answers,
              const Workbook& book, qsizetype cells)
    {
        qsizetype bytes = 0;
        for (const PackageAnswer& a : answers)
            bytes += a.stored.size();
        const QMutexLocker lock(&m_mutex);
        std::erase_if(m_kept, [&](const Kept& k) { return k.path == path; });
        if (bytes > kMaxStoredBytes || cells > kMaxCells) return;
        Kept k{path, app ? app->StandardFont : QString(), app ? app->StandardFontSize : 0.0,
               std::move(answers), book.copyFor(nullptr)};
        m_kept.insert(m_kept.begin(), std::move(k));
        if (m_kept.size() > kMaxKept) m_kept.pop_back();
    }

private:
    struct Kept {
        QString path;
        QString fontName; // the application's standard font, which the styles start from
        double fontSize;
        PackageAnswers answers;
        std::shared_ptr<const Workbook> book;
    };
    static bool sameStandardFont(const Kept& k, const Application* app)
    {
        return app ? k.fontName == app->StandardFont && k.fontSize == app->StandardFontSize
                   : k.fontName.isNull() && k.fontSize == 0.0;
    }
    static constexpr size_t kMaxKept = 4;
    static constexpr qsizetype kMaxStoredBytes = qsizetype(8) << 20;
    static constexpr qsizetype kMaxCells = 500'000;
    QMutex m_mutex;
    std::vector<Kept> m_kept;
};

KeptWorkbooks& keptWorkbooks()
{
    static KeptWorkbooks kept;
    return kept;
}

thread_local int t_keptReads = 0;                      // the KeptReads standing on the thread
thread_local const ReadCeilings* t_ceilings = nullptr; // the ScopedReadCeilings standing there

} // namespace

ReadCeilings readCeilings()
{
    return t_ceilings ? *t_ceilings : ReadCeilings();
}

ScopedReadCeilings::ScopedReadCeilings(const ReadCeilings& ceilings)
    : m_ceilings(ceilings), m_was(t_ceilings)
{
    t_ceilings = &m_ceilings;
}

ScopedReadCeilings::~ScopedReadCeilings()
{
    t_ceilings = m_was;
}

KeptReads::KeptReads()
{
    ++t_keptReads;
}

KeptReads::~KeptReads()
{
    --t_keptReads;
}

std::shared_ptr<Workbook> loadXlsx(Application* app, const QString& fileName)
{
    Package p(fileName);
    if (t_keptReads == 0) return readWorkbook(app, p, fileName);
    const QString path = QFileInfo(fileName).absoluteFilePath();
    if (std::shared_ptr<Workbook> kept = keptWorkbooks().find(path, app, p)) return kept;
    PackageAnswers answers;
    p.record(&answers);
    std::shared_ptr<Workbook> book = readWorkbook(app, p, fileName);
    if (p.answersWhole()) keptWorkbooks().keep(path, app, std::move(answers), *book, p.cellsKept());
    return book;
}

} // namespace wb
