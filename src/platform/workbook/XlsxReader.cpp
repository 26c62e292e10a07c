#include "platform/runtime/Error.h"
#include "platform/workbook/NumberFormat.h"
#include "platform/workbook/Workbook.h"
#include "platform/workbook/Xlsx.h"
#include "platform/workbook/XlsxCommon.h"

#include <QFileInfo>
#include <QHash>
#include <QXmlStreamReader>
#include <zip.h>

namespace wb {

using namespace ooxml;

namespace {

class Package {
public:
    explicit Package(const QString& fileName) : m_name(fileName)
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
        return zip_name_locate(m_zip, part.toUtf8().constData(), 0) >= 0;
    }

    QByteArray read(const QString& part) const
    {
        const QByteArray n = part.toUtf8();
        zip_stat_t st;
        zip_stat_init(&st);
        if (zip_stat(m_zip, n.constData(), 0, &st) != 0)
            throw rt::Error(
                QStringLiteral("В книге «%1» нет части «%2»: файл повреждён").arg(m_name, part),
                1004);
        zip_file_t* f = zip_fopen(m_zip, n.constData(), 0);
        if (!f)
            throw rt::Error(
                QStringLiteral("Книга «%1» повреждена: не читается часть «%2»").arg(m_name, part),
                1004);
        QByteArray out;
        out.resize(static_cast<qsizetype>(st.size));
        const zip_int64_t got = zip_fread(f, out.data(), st.size);
        zip_fclose(f);
        if (got < 0 || static_cast<zip_uint64_t>(got) != st.size)
            throw rt::Error(QStringLiteral("Книга «%1» повреждена: часть «%2» не читается до конца")
                                .arg(m_name, part),
                            1004);
        return out;
    }
    const QString& name() const { return m_name; }

private:
    QString m_name;
    zip_t* m_zip = nullptr;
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

QString resolve(const QString& base, const QString& target)
{
    if (target.startsWith(u'/')) return target.mid(1);
    QString dir = base.contains(u'/') ? base.left(base.lastIndexOf(u'/') + 1) : QString();
    QStringList parts = (dir + target).split(u'/');
    QStringList out;
    for (const QString& p : parts) {
        if (p == QLatin1String(".."))
            out.removeLast();
        else if (p != QLatin1String("."))
            out << p;
    }
    return out.join(u'/');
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
            i.target = i.external ? t : resolve(part, t);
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
        } else if (i < 8) {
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
        theme = attr(r, QStringLiteral("theme")).toInt() + 1;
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

StyleMap readStyles(const Package& p, const QString& part, Workbook& book)
{
    StyleMap map;
    if (part.isEmpty() || !p.has(part)) return map;
    QHash<int, QString> formats;
    std::vector<Font> fonts;
    std::vector<Fill> fills;
    std::vector<std::array<Border, BorderSlots>> borders;
    QXmlStreamReader r(p.read(part));
    const Font standard = book.styles().at(0).font;
    QString section;
    while (!r.atEnd()) {
        r.readNext();
        if (!r.isStartElement()) continue;
        const auto n = r.name();
        if (n == QLatin1String("numFmt")) {
            formats.insert(attr(r, QStringLiteral("numFmtId")).toInt(),
                           attr(r, QStringLiteral("formatCode")));
        } else if (n == QLatin1String("font")) {
            fonts.push_back(readFont(r, standard));
        } else if (n == QLatin1String("fill")) {
            Fill f;
            while (!r.atEnd()) {
                r.readNext();
                if (r.isEndElement() && r.name() == QLatin1String("fill")) break;
                if (!r.isStartElement()) continue;
                if (r.name() == QLatin1String("patternFill"))
                    f.pattern = attr(r, QStringLiteral("patternType")) == QLatin1String("solid")
                                    ? xl::Solid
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
                }
            }
            if (f.pattern == xl::None) f = Fill();
            fills.push_back(f);
        } else if (n == QLatin1String("border")) {
            std::array<Border, BorderSlots> b{};
            const bool up = boolAttr(r, QStringLiteral("diagonalUp")),
                       down = boolAttr(r, QStringLiteral("diagonalDown"));
            while (!r.atEnd()) {
                r.readNext();
                if (r.isEndElement() && r.name() == QLatin1String("border")) break;
                if (!r.isStartElement()) continue;
                const auto e = r.name();
                int slot = -1;
                if (e == QLatin1String("left") || e == QLatin1String("start"))
                    slot = BorderLeft;
                else if (e == QLatin1String("right") || e == QLatin1String("end"))
                    slot = BorderRight;
                else if (e == QLatin1String("top"))
                    slot = BorderTop;
                else if (e == QLatin1String("bottom"))
                    slot = BorderBottom;
                else if (e == QLatin1String("diagonal"))
                    slot = BorderDiagDown;
                if (slot < 0) continue;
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
                if (slot == BorderDiagDown) {
                    if (down) b[BorderDiagDown] = edge;
                    if (up) b[BorderDiagUp] = edge;
                } else {
                    b[static_cast<size_t>(slot)] = edge;
                }
            }
            borders.push_back(b);
        } else if (n == QLatin1String("cellStyleXfs") || n == QLatin1String("cellXfs")) {
            section = n.toString();
        } else if (n == QLatin1String("xf") && section == QLatin1String("cellXfs")) {
            Style s;
            s.font = standard;
            const int numFmt = attr(r, QStringLiteral("numFmtId")).toInt();
            const int font = attr(r, QStringLiteral("fontId")).toInt();
            const int fill = attr(r, QStringLiteral("fillId")).toInt();
            const int border = attr(r, QStringLiteral("borderId")).toInt();
            if (formats.contains(numFmt))
                s.numberFormat = formats.value(numFmt);
            else if (const QString b = builtinNumberFormat(numFmt); !b.isEmpty())
                s.numberFormat = b;
            if (font >= 0 && font < static_cast<int>(fonts.size()))
                s.font = fonts[static_cast<size_t>(font)];
            if (fill >= 0 && fill < static_cast<int>(fills.size()))
                s.fill = fills[static_cast<size_t>(fill)];
            if (border >= 0 && border < static_cast<int>(borders.size()))
                s.borders = borders[static_cast<size_t>(border)];
            while (!r.atEnd()) {
                r.readNext();
                if (r.isEndElement() && r.name() == QLatin1String("xf")) break;
                if (!r.isStartElement()) continue;
                if (r.name() == QLatin1String("alignment")) {
                    s.alignment.horizontal =
                        horizontalFromName(attr(r, QStringLiteral("horizontal")));
                    s.alignment.vertical = verticalFromName(attr(r, QStringLiteral("vertical")));
                    s.alignment.orientation =
                        rotationFromXml(attr(r, QStringLiteral("textRotation")).toInt());
                    s.alignment.wrapText = boolAttr(r, QStringLiteral("wrapText"));
                    s.alignment.shrinkToFit = boolAttr(r, QStringLiteral("shrinkToFit"));
                    s.alignment.indent = attr(r, QStringLiteral("indent")).toInt();
                } else if (r.name() == QLatin1String("protection")) {
                    s.locked = boolAttr(r, QStringLiteral("locked"), true);
                }
            }
            map.xfToPool.push_back(book.styles().intern(s));
        }
    }
    if (r.hasError()) xmlFailure(p, part, r);
    return map;
}

struct SharedItem {
    QString text;
    std::vector<TextRun> runs;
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
        SharedItem it;
        bool rich = false;
        while (!r.atEnd()) {
            r.readNext();
            if (r.isEndElement() && r.name() == QLatin1String("si")) break;
            if (!r.isStartElement()) continue;
            if (r.name() == QLatin1String("t")) {
                it.text += unescapeText(r.readElementText());
            } else if (r.name() == QLatin1String("r")) {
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

bool parseCellRef(const QString& t, int& row, int& col)
{
    try {
        const Area a = parseAddress(t);
        row = a.r1;
        col = a.c1;
        return a.isCell();
    } catch (const rt::Error&) {
        return false;
    }
}

void readSheet(const Package& p, const QString& part, Worksheet& ws, const StyleMap& styles,
               const std::vector<SharedItem>& sst)
{
    const QByteArray data = p.read(part);
    const auto rels = readRels(p, part);
    QXmlStreamReader r(data);
    int curRow = 0, nextCol = 1;
    QHash<QString, QString> sharedFormulas; // shared index -> R1C1 text
    QString drawingRel;
    bool splitIsTwips = false;
    double xSplit = 0, ySplit = 0;
    while (!r.atEnd()) {
        r.readNext();
        if (!r.isStartElement()) continue;
        const auto n = r.name();
        if (n == QLatin1String("row")) {
            curRow = attr(r, QStringLiteral("r")).toInt();
            if (curRow <= 0) curRow = curRow + 1;
            nextCol = 1;
            LineInfo li;
            // the height the row has, set by hand or fitted to its contents; other writers give
            // every row its height, also the sheet's default one
            if (r.attributes().hasAttribute(QStringLiteral("ht"))) {
                const double ht = attr(r, QStringLiteral("ht")).toDouble();
                if (boolAttr(r, QStringLiteral("customHeight")) || ht != ws.rowHeight(curRow))
                    li.size = ht;
            }
            if (boolAttr(r, QStringLiteral("customFormat")))
                li.style = styles.pool(attr(r, QStringLiteral("s")).toInt());
            li.hidden = boolAttr(r, QStringLiteral("hidden"));
            if (!(li == LineInfo())) ws.rowInfo()[curRow] = li;
        } else if (n == QLatin1String("c")) {
            int row = curRow, col = nextCol;
            const QString ref = attr(r, QStringLiteral("r"));
            if (!ref.isEmpty() && !parseCellRef(ref, row, col))
                throw rt::Error(QStringLiteral("Книга «%1» повреждена: неверная ячейка «%2»")
                                    .arg(p.name(), ref),
                                1004);
            nextCol = col + 1;
            const QString type = attr(r, QStringLiteral("t"));
            const int style = styles.pool(attr(r, QStringLiteral("s")).toInt());
            QString v, f, fType, fShared, inlineText;
            std::vector<TextRun> inlineRuns;
            while (!r.atEnd()) {
                r.readNext();
                if (r.isEndElement() && r.name() == QLatin1String("c")) break;
                if (!r.isStartElement()) continue;
                if (r.name() == QLatin1String("v")) {
                    v = r.readElementText();
                } else if (r.name() == QLatin1String("f")) {
                    fType = attr(r, QStringLiteral("t"));
                    fShared = attr(r, QStringLiteral("si"));
                    f = unescapeText(r.readElementText());
                } else if (r.name() == QLatin1String("t")) {
                    inlineText += unescapeText(r.readElementText());
                }
            }
            Cell& cell = ws.cellRef(row, col);
            cell.style = style;
            if (!f.isEmpty() || (fType == QLatin1String("shared") && !fShared.isEmpty())) {
                QString r1c1;
                try {
                    if (!f.isEmpty()) {
                        r1c1 = a1ToR1C1(QLatin1Char('=') + f, row, col);
                        if (fType == QLatin1String("shared")) sharedFormulas.insert(fShared, r1c1);
                    } else {
                        r1c1 = sharedFormulas.value(fShared);
                    }
                } catch (const rt::Error&) {
                    r1c1.clear();
                }
                cell.formula = r1c1;
            }
            if (type == QLatin1String("s")) {
                const int idx = v.toInt();
                if (idx >= 0 && idx < static_cast<int>(sst.size())) {
                    cell.value = sst[static_cast<size_t>(idx)].text.isEmpty()
                                     ? Value()
                                     : Value::str(sst[static_cast<size_t>(idx)].text);
                    cell.runs = sst[static_cast<size_t>(idx)].runs;
                }
            } else if (type == QLatin1String("str")) {
                cell.value = v.isEmpty() ? Value() : Value::str(unescapeText(v));
            } else if (type == QLatin1String("inlineStr")) {
                cell.value = inlineText.isEmpty() ? Value() : Value::str(inlineText);
            } else if (type == QLatin1String("b")) {
                cell.value = Value::boolean(v == QLatin1String("1"));
            } else if (type == QLatin1String("e")) {
                cell.value = Value::error(v);
            } else if (!v.isEmpty()) {
                cell.value = Value::num(v.toDouble());
            }
        } else if (n == QLatin1String("sheetFormatPr")) {
            // the height of the rows the sheet does not list, whether set by hand or not
            if (r.attributes().hasAttribute(QStringLiteral("defaultRowHeight")) &&
                (boolAttr(r, QStringLiteral("customHeight")) ||
                 attr(r, QStringLiteral("defaultRowHeight")).toDouble() != kStandardRowHeight))
                ws.setDefaultRowHeight(attr(r, QStringLiteral("defaultRowHeight")).toDouble());
        } else if (n == QLatin1String("col")) {
            const int c1 = attr(r, QStringLiteral("min")).toInt(),
                      c2 = std::min(attr(r, QStringLiteral("max")).toInt(), MaxCols);
            LineInfo li;
            if (boolAttr(r, QStringLiteral("customWidth")) ||
                r.attributes().hasAttribute(QStringLiteral("width")))
                li.size = columnWidthFromXml(attr(r, QStringLiteral("width")).toDouble());
            if (!boolAttr(r, QStringLiteral("customWidth")) && li.size == kStandardColumnWidth)
                li.size = -1;
            if (r.attributes().hasAttribute(QStringLiteral("style")))
                li.style = styles.pool(attr(r, QStringLiteral("style")).toInt());
            li.hidden = boolAttr(r, QStringLiteral("hidden"));
            for (int c = std::max(1, c1); c <= c2; ++c)
                ws.columnInfo()[c] = li;
        } else if (n == QLatin1String("mergeCell")) {
            try {
                ws.mergesRef().push_back(parseAddress(attr(r, QStringLiteral("ref"))));
            } catch (const rt::Error&) {
            }
        } else if (n == QLatin1String("hyperlink")) {
            Hyperlink h;
            parseCellRef(attr(r, QStringLiteral("ref")).section(u':', 0, 0), h.row, h.col);
            const QString id = relId(r);
            if (!id.isEmpty() && rels.contains(id)) h.address = rels.value(id).target;
            h.subAddress = attr(r, QStringLiteral("location"));
            h.screenTip = attr(r, QStringLiteral("tooltip"));
            h.textToDisplay = attr(r, QStringLiteral("display"));
            ws.hyperlinks().push_back(h);
        } else if (n == QLatin1String("sheetView")) {
            SheetView& v = ws.view();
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
        } else if (n == QLatin1String("pane")) {
            SheetView& v = ws.view();
            const QString state = attr(r, QStringLiteral("state"));
            v.freezePanes =
                state == QLatin1String("frozen") || state == QLatin1String("frozenSplit");
            xSplit = attr(r, QStringLiteral("xSplit")).toDouble();
            ySplit = attr(r, QStringLiteral("ySplit")).toDouble();
            if (v.freezePanes) {
                v.splitColumn = static_cast<int>(xSplit);
                v.splitRow = static_cast<int>(ySplit);
            } else {
                splitIsTwips = true;
            }
        } else if (n == QLatin1String("selection")) {
            SheetView& v = ws.view();
            if (r.attributes().hasAttribute(QStringLiteral("activeCell")))
                v.activeCell = attr(r, QStringLiteral("activeCell"));
            if (r.attributes().hasAttribute(QStringLiteral("sqref")))
                v.selection = attr(r, QStringLiteral("sqref"));
        } else if (n == QLatin1String("pageSetUpPr")) {
            if (boolAttr(r, QStringLiteral("fitToPage"))) ws.pageSetup().zoom = 0;
        } else if (n == QLatin1String("printOptions")) {
            ws.pageSetup().centerHorizontally = boolAttr(r, QStringLiteral("horizontalCentered"));
            ws.pageSetup().centerVertically = boolAttr(r, QStringLiteral("verticalCentered"));
        } else if (n == QLatin1String("pageMargins")) {
            PageSetup& ps = ws.pageSetup();
            ps.leftMargin = attr(r, QStringLiteral("left")).toDouble() * 72;
            ps.rightMargin = attr(r, QStringLiteral("right")).toDouble() * 72;
            ps.topMargin = attr(r, QStringLiteral("top")).toDouble() * 72;
            ps.bottomMargin = attr(r, QStringLiteral("bottom")).toDouble() * 72;
            ps.headerMargin = attr(r, QStringLiteral("header")).toDouble() * 72;
            ps.footerMargin = attr(r, QStringLiteral("footer")).toDouble() * 72;
        } else if (n == QLatin1String("pageSetup")) {
            PageSetup& ps = ws.pageSetup();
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
        } else if (n == QLatin1String("rowBreaks") || n == QLatin1String("colBreaks")) {
            const bool rows = n == QLatin1String("rowBreaks");
            while (!r.atEnd()) {
                r.readNext();
                if (r.isEndElement() && (r.name() == QLatin1String("rowBreaks") ||
                                         r.name() == QLatin1String("colBreaks")))
                    break;
                if (r.isStartElement() && r.name() == QLatin1String("brk") &&
                    boolAttr(r, QStringLiteral("man"), false))
                    (rows ? ws.hPageBreaks() : ws.vPageBreaks())
                        .insert(attr(r, QStringLiteral("id")).toInt() + 1);
            }
        } else if (n == QLatin1String("drawing")) {
            drawingRel = relId(r);
        }
    }
    if (r.hasError()) xmlFailure(p, part, r);
    if (splitIsTwips) {
        SheetView& v = ws.view();
        int row = 1;
        while (ySplit > 0 && ws.topOf(row + 1) * 20 <= ySplit + 0.5 && row < MaxRows)
            ++row;
        v.splitRow = ySplit > 0 ? row : 0;
        int col = 1;
        while (xSplit > 0 && ws.leftOf(col + 1) * 20 <= xSplit + 0.5 && col < MaxCols)
            ++col;
        v.splitColumn = xSplit > 0 ? col : 0;
    }
    // pictures
    if (!drawingRel.isEmpty() && rels.contains(drawingRel)) {
        const QString dpart = rels.value(drawingRel).target;
        if (p.has(dpart)) {
            const auto drels = readRels(p, dpart);
            QXmlStreamReader d(p.read(dpart));
            Picture pic;
            bool inFrom = false, inPic = false;
            while (!d.atEnd()) {
                d.readNext();
                if (d.isEndElement()) {
                    if (d.name() == QLatin1String("from")) inFrom = false;
                    if (d.name() == QLatin1String("oneCellAnchor") ||
                        d.name() == QLatin1String("twoCellAnchor") ||
                        d.name() == QLatin1String("absoluteAnchor")) {
                        if (inPic && !pic.data.isEmpty()) ws.pictures().push_back(pic);
                        pic = Picture();
                        inPic = false;
                    }
                    continue;
                }
                if (!d.isStartElement()) continue;
                const auto en = d.name();
                if (en == QLatin1String("from")) {
                    inFrom = true;
                } else if (inFrom && en == QLatin1String("col")) {
                    pic.col = d.readElementText().toInt() + 1;
                } else if (inFrom && en == QLatin1String("colOff")) {
                    pic.offsetX = d.readElementText().toDouble() / kEmuPerPoint;
                } else if (inFrom && en == QLatin1String("row")) {
                    pic.row = d.readElementText().toInt() + 1;
                } else if (inFrom && en == QLatin1String("rowOff")) {
                    pic.offsetY = d.readElementText().toDouble() / kEmuPerPoint;
                } else if (en == QLatin1String("ext") && d.namespaceUri() == kDrawNs) {
                    pic.width = attr(d, QStringLiteral("cx")).toDouble() / kEmuPerPoint;
                    pic.height = attr(d, QStringLiteral("cy")).toDouble() / kEmuPerPoint;
                } else if (en == QLatin1String("ext") && d.namespaceUri() == kANs &&
                           pic.width == 0) {
                    pic.width = attr(d, QStringLiteral("cx")).toDouble() / kEmuPerPoint;
                    pic.height = attr(d, QStringLiteral("cy")).toDouble() / kEmuPerPoint;
                } else if (en == QLatin1String("pic")) {
                    inPic = true;
                } else if (en == QLatin1String("cNvPr")) {
                    pic.name = attr(d, QStringLiteral("name"));
                } else if (en == QLatin1String("blip")) {
                    const QString id =
                        d.attributes().value(kRelNs, QStringLiteral("embed")).toString();
                    if (drels.contains(id) && p.has(drels.value(id).target)) {
                        const QString target = drels.value(id).target;
                        pic.data = p.read(target);
                        const QString ext = QFileInfo(target).suffix().toLower();
                        pic.format = ext == QLatin1String("jpg") ? QStringLiteral("jpeg") : ext;
                    }
                }
            }
            if (d.hasError()) xmlFailure(p, dpart, d);
        }
    }
}

} // namespace

std::shared_ptr<Workbook> loadXlsx(Application* app, const QString& fileName)
{
    Package p(fileName);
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
    const auto bookRels = readRels(p, bookPart);
    QString stylesPart, sstPart;
    for (const RelInfo& rel : bookRels) {
        if (rel.type.endsWith(QStringLiteral("/styles")))
            stylesPart = rel.target;
        else if (rel.type.endsWith(QStringLiteral("/sharedStrings")))
            sstPart = rel.target;
    }
    auto book = std::make_shared<Workbook>(app, QFileInfo(fileName).completeBaseName());
    struct SheetRef {
        QString name, part;
    };
    std::vector<SheetRef> sheets;
    int activeTab = 0;
    struct Defined {
        QString name;
        int sheet;
        QString text;
    };
    std::vector<Defined> defined;
    {
        QXmlStreamReader r(p.read(bookPart));
        while (!r.atEnd()) {
            r.readNext();
            if (!r.isStartElement()) continue;
            if (r.name() == QLatin1String("sheet")) {
                const QString id = relId(r);
                if (!bookRels.contains(id))
                    throw rt::Error(QStringLiteral("Книга «%1» повреждена: у листа «%2» нет части")
                                        .arg(fileName, attr(r, QStringLiteral("name"))),
                                    1004);
                sheets.push_back({attr(r, QStringLiteral("name")), bookRels.value(id).target});
            } else if (r.name() == QLatin1String("workbookView")) {
                activeTab = attr(r, QStringLiteral("activeTab")).toInt();
            } else if (r.name() == QLatin1String("definedName")) {
                Defined d;
                d.name = attr(r, QStringLiteral("name"));
                d.sheet = r.attributes().hasAttribute(QStringLiteral("localSheetId"))
                              ? attr(r, QStringLiteral("localSheetId")).toInt()
                              : -1;
                d.text = r.readElementText();
                defined.push_back(d);
            }
        }
        if (r.hasError()) xmlFailure(p, bookPart, r);
    }
    if (sheets.empty())
        throw rt::Error(QStringLiteral("В книге «%1» нет ни одного листа").arg(fileName), 1004);
    const StyleMap styles = readStyles(p, stylesPart, *book);
    const auto sst = readSharedStrings(p, sstPart, book->styles().at(0).font);
    Worksheet* last = nullptr;
    for (const SheetRef& s : sheets) {
        if (!p.has(s.part))
            throw rt::Error(QStringLiteral("В книге «%1» нет части «%2» листа «%3»: файл повреждён")
                                .arg(fileName, s.part, s.name),
                            1004);
        last = book->addSheet(nullptr, last, s.name);
        readSheet(p, s.part, *last, styles, sst);
    }
    for (const Defined& d : defined) {
        if (d.sheet < 0 || d.sheet >= book->Count()) continue;
        QStringList areas;
        for (const QString& a : d.text.split(u','))
            areas << (a.contains(u'!') ? a.mid(a.lastIndexOf(u'!') + 1) : a);
        if (d.name == QLatin1String("_xlnm.Print_Area"))
            book->sheet(d.sheet + 1)->pageSetup().printArea = areas.join(u',');
        else if (d.name == QLatin1String("_xlnm.Print_Titles"))
            book->sheet(d.sheet + 1)->pageSetup().printTitleRows = areas.join(u',');
    }
    book->setActiveSheet(book->sheet(std::clamp(activeTab + 1, 1, book->Count())));
    book->setFullName(QFileInfo(fileName).absoluteFilePath());
    book->markSaved();
    return book;
}

} // namespace wb
