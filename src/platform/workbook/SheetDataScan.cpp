// The quick scan of a worksheet part's sheet data: its rows and cells with their attributes and
// decoded texts, without an XML reader.

#include "platform/workbook/SheetDataScan.h"

#include <QStringDecoder>
#include <cstring>

namespace wb::ooxml {

namespace {

// The bytes of a text with its entities decoded, or nothing when one is no entity XML knows or
// names a character XML does not allow (the XML reader's to refuse).
std::optional<QByteArray> decodeEntities(QByteArrayView raw)
{
    static const struct {
        const char* name;
        char c;
    } named[] = {{"&lt;", '<'}, {"&gt;", '>'}, {"&amp;", '&'}, {"&quot;", '"'}, {"&apos;", '\''}};
    QByteArray out;
    out.reserve(raw.size());
    const char* p = raw.data();
    const char* const end = p + raw.size();
    auto startsWith = [&](const char* s) {
        const size_t n = std::strlen(s);
        return size_t(end - p) >= n && std::memcmp(p, s, n) == 0;
    };
    while (p != end) {
        if (*p != '&') {
            out += *p++;
            continue;
        }
        bool isNamed = false;
        for (const auto& e : named)
            if (startsWith(e.name)) {
                p += std::strlen(e.name);
                out += e.c;
                isNamed = true;
                break;
            }
        if (isNamed) continue;
        if (!startsWith("&#")) return std::nullopt;
        p += 2;
        const bool hex = p != end && *p == 'x';
        if (hex) ++p;
        char32_t code = 0;
        int digits = 0;
        for (; p != end && *p != ';'; ++p, ++digits) {
            const char c = *p;
            int d = -1;
            if (c >= '0' && c <= '9')
                d = c - '0';
            else if (hex && c >= 'a' && c <= 'f')
                d = c - 'a' + 10;
            else if (hex && c >= 'A' && c <= 'F')
                d = c - 'A' + 10;
            if (d < 0 || digits > 6) return std::nullopt;
            code = code * (hex ? 16 : 10) + char32_t(d);
        }
        if (p == end || digits == 0) return std::nullopt;
        ++p;
        const bool allowed =
            code == 0x9 || code == 0xA || code == 0xD || (code >= 0x20 && code <= 0xD7FF) ||
            (code >= 0xE000 && code <= 0xFFFD) || (code >= 0x10000 && code <= 0x10FFFF);
        if (!allowed) return std::nullopt;
        out += QString::fromUcs4(&code, 1).toUtf8();
    }
    return out;
}

// The text of raw element content, or nothing when it cannot be decoded.
std::optional<QString> decodeText(QByteArrayView raw)
{
    std::optional<QByteArray> decoded;
    if (raw.contains('&')) {
        decoded = decodeEntities(raw);
        if (!decoded) return std::nullopt;
        raw = *decoded;
    }
    for (char c : raw)
        if (static_cast<unsigned char>(c) >= 0x80) {
            QStringDecoder utf8(QStringDecoder::Utf8, QStringDecoder::Flag::Stateless);
            QString s = utf8(raw);
            if (utf8.hasError()) return std::nullopt;
            return s;
        }
    return QString::fromLatin1(raw);
}

// Gives up the scan.
struct NotPlain {};

// Reads the rows of sheet data into one reused row. Checking, it decodes every text that needs
// it to know it can be decoded; walking, it hands out each row.
class Scanner {
public:
    Scanner(QByteArrayView text, bool check)
        : m_p(text.data()), m_end(text.data() + text.size()), m_check(check)
    {
    }

    qsizetype rows = 0, cells = 0;

    // The rows up to "</sheetData>" or the end of the text; returns where the rows end.
    const char* run(const std::function<void(const ScannedRow&)>* take)
    {
        for (;;) {
            skipBlanks();
            if (m_p == m_end || startsWith("</sheetData>")) return m_p;
            expectTag("row");
            row();
            ++rows;
            cells += qsizetype(m_row.cells.size());
            if (take) (*take)(m_row);
        }
    }

private:
    const char* m_p;
    const char* m_end;
    const bool m_check;
    ScannedRow m_row;

    static bool isBlank(char c) { return c == ' ' || c == '\t' || c == '\n' || c == '\r'; }
    static bool isNameChar(char c)
    {
        return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') ||
               c == ':' || c == '_' || c == '-' || c == '.';
    }

    void skipBlanks()
    {
        while (m_p != m_end && isBlank(*m_p))
            ++m_p;
    }
    bool startsWith(const char* s) const
    {
        const size_t n = std::strlen(s);
        return size_t(m_end - m_p) >= n && std::memcmp(m_p, s, n) == 0;
    }
    // "<name" followed by a blank, "/" or ">".
    bool atTag(const char* name) const
    {
        if (m_p == m_end || *m_p != '<') return false;
        const size_t n = std::strlen(name);
        if (size_t(m_end - m_p) < n + 2 || std::memcmp(m_p + 1, name, n) != 0) return false;
        const char c = m_p[n + 1];
        return isBlank(c) || c == '/' || c == '>';
    }
    void expectTag(const char* name)
    {
        if (!atTag(name)) throw NotPlain{};
        m_p += std::strlen(name) + 1;
    }
    void expect(const char* s)
    {
        if (!startsWith(s)) throw NotPlain{};
        m_p += std::strlen(s);
    }

    // The attributes up to the end of a start tag, each handed to take(name, value); true for
    // an empty element ("/>").
    template <typename Take> bool attributes(Take take)
    {
        for (;;) {
            const bool blank = m_p != m_end && isBlank(*m_p);
            skipBlanks();
            if (m_p == m_end) throw NotPlain{};
            if (*m_p == '>') {
                ++m_p;
                return false;
            }
            if (startsWith("/>")) {
                m_p += 2;
                return true;
            }
            if (!blank) throw NotPlain{};
            const char* name = m_p;
            while (m_p != m_end && isNameChar(*m_p))
                ++m_p;
            const size_t nameLength = size_t(m_p - name);
            if (nameLength == 0) throw NotPlain{};
            skipBlanks();
            expect("=");
            skipBlanks();
            if (m_p == m_end || (*m_p != '"' && *m_p != '\'')) throw NotPlain{};
            const char quote = *m_p++;
            const char* value = m_p;
            while (m_p != m_end && *m_p != quote) {
                // values that need normalising or decoding are left to the XML reader
                if (*m_p == '&' || *m_p == '<' || *m_p == '\t' || *m_p == '\n' || *m_p == '\r')
                    throw NotPlain{};
                ++m_p;
            }
            if (m_p == m_end) throw NotPlain{};
            take(QByteArrayView(name, qsizetype(nameLength)), QByteArrayView(value, m_p - value));
            ++m_p;
        }
    }

    // Raw element text up to "</name>"; checking, it must decode.
    QByteArrayView content(const char* name)
    {
        const char* from = m_p;
        bool plain = true;
        while (m_p != m_end && *m_p != '<') {
            const unsigned char c = static_cast<unsigned char>(*m_p);
            if (c == '\r' || (c < 0x20 && c != '\t' && c != '\n')) throw NotPlain{};
            if (c == '&' || c >= 0x80) plain = false;
            ++m_p;
        }
        const QByteArrayView raw(from, m_p - from);
        expect("</");
        expect(name);
        expect(">");
        if (m_check && !plain && !decodeText(raw)) throw NotPlain{};
        return raw;
    }

    static bool truth(QByteArrayView v) { return v == "1" || v == "true"; }

    void row()
    {
        ScannedRow& row = m_row;
        row.r = row.ht = row.style = QByteArrayView();
        row.customHeight = row.customFormat = row.hidden = false;
        row.cells.clear();
        const bool empty = attributes([&](QByteArrayView name, QByteArrayView value) {
            if (name == "r")
                row.r = value;
            else if (name == "ht")
                row.ht = value;
            else if (name == "s")
                row.style = value;
            else if (name == "customHeight")
                row.customHeight = truth(value);
            else if (name == "customFormat")
                row.customFormat = truth(value);
            else if (name == "hidden")
                row.hidden = truth(value);
        });
        if (empty) return;
        for (;;) {
            skipBlanks();
            if (startsWith("</row>")) {
                m_p += 6;
                return;
            }
            expectTag("c");
            cell(row.cells.emplace_back());
        }
    }

    void cell(ScannedCell& cell)
    {
        const bool empty = attributes([&](QByteArrayView name, QByteArrayView value) {
            if (name == "r")
                cell.ref = value;
            else if (name == "t")
                cell.type = value;
            else if (name == "s")
                cell.style = value;
        });
        if (empty) return;
        for (;;) {
            skipBlanks();
            if (startsWith("</c>")) {
                m_p += 4;
                return;
            }
            if (atTag("v")) {
                m_p += 2;
                if (!attributes([](QByteArrayView, QByteArrayView) {})) cell.v = content("v");
            } else if (atTag("f")) {
                m_p += 2;
                const bool emptyF = attributes([&](QByteArrayView name, QByteArrayView value) {
                    if (name == "t")
                        cell.fType = value;
                    else if (name == "si")
                        cell.fShared = value;
                });
                if (!emptyF) cell.f = content("f");
            } else {
                throw NotPlain{};
            }
        }
    }
};

// A comment, a CDATA section or a document type anywhere in the part. Found from the rare
// "!", not by a search for each: the part is the size of the whole sheet.
bool hasMarkupDeclaration(const QByteArray& part)
{
    const char* const begin = part.constData();
    const char* const end = begin + part.size();
    for (const char* p = begin;
         (p = static_cast<const char*>(std::memchr(p, '!', size_t(end - p)))) != nullptr; ++p) {
        if (p == begin || p[-1] != '<') continue;
        const QByteArrayView at(p - 1, end - (p - 1));
        if (at.startsWith("<!--") || at.startsWith("<![CDATA[") || at.startsWith("<!DOCTYPE"))
            return true;
    }
    return false;
}

// The XML declaration names UTF-8 or no encoding at all.
bool declaresUtf8(const QByteArray& part)
{
    if (!part.startsWith("<?xml") && !part.startsWith("\xEF\xBB\xBF<?xml")) return true;
    const qsizetype end = part.indexOf("?>");
    if (end < 0) return false;
    const QByteArray declaration = part.left(end).toLower();
    const qsizetype at = declaration.indexOf("encoding");
    if (at < 0) return true;
    return declaration.indexOf("utf-8", at) > at;
}

// The content of the part's only <mergeCells> list after `from`, as [begin, end) in the part,
// and the refs of its <mergeCell> elements, when it is in the plain form (see mergeRefs).
struct MergeList {
    qsizetype begin = 0, end = 0;
    std::vector<QByteArrayView> refs;
};
std::optional<MergeList> scanMergeCells(const QByteArray& part, qsizetype from)
{
    static constexpr QByteArrayView kOpen("<mergeCells"), kClose("</mergeCells>"),
        kItem("<mergeCell ref=\""), kItemEnd("\"/>");
    const qsizetype open = part.indexOf(kOpen, from);
    if (open < 0) return std::nullopt;
    const qsizetype after = open + kOpen.size();
    if (after >= part.size() || (part[after] != ' ' && part[after] != '>')) return std::nullopt;
    const qsizetype tagEnd = part.indexOf('>', after);
    if (tagEnd < 0 || part[tagEnd - 1] == '/') return std::nullopt; // an empty list
    MergeList list;
    list.begin = tagEnd + 1;
    list.end = part.indexOf(kClose, list.begin);
    if (list.end < 0 || part.indexOf(kOpen, list.end) >= 0) return std::nullopt;
    const QByteArrayView content(part.constData() + list.begin, list.end - list.begin);
    const auto blank = [](char c) { return c == ' ' || c == '\t' || c == '\r' || c == '\n'; };
    const auto refChar = [](char c) {
        return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') ||
               c == '$' || c == ':';
    };
    qsizetype i = 0;
    for (;;) {
        while (i < content.size() && blank(content[i]))
            ++i;
        if (i == content.size()) break;
        if (!content.sliced(i).startsWith(kItem)) return std::nullopt;
        i += kItem.size();
        const qsizetype refStart = i;
        while (i < content.size() && refChar(content[i]))
            ++i;
        if (!content.sliced(i).startsWith(kItemEnd)) return std::nullopt;
        list.refs.push_back(content.sliced(refStart, i - refStart));
        i += kItemEnd.size();
    }
    return list;
}

} // namespace

std::optional<ScannedSheetData> scanSheetData(const QByteArray& part)
{
    if (!declaresUtf8(part) || hasMarkupDeclaration(part)) return std::nullopt;
    const qsizetype open = part.indexOf("<sheetData>");
    if (open < 0) return std::nullopt;
    const qsizetype innerStart = open + qsizetype(std::strlen("<sheetData>"));

    ScannedSheetData data;
    qsizetype innerEnd = 0;
    try {
        // the rows end where the first "</sheetData>" stands: no row can hold that text
        Scanner check(QByteArrayView(part.constData() + innerStart, part.size() - innerStart),
                      true);
        innerEnd = check.run(nullptr) - part.constData();
        if (innerEnd == part.size()) return std::nullopt; // no end tag
        data.rows = check.rows;
        data.cells = check.cells;
    } catch (const NotPlain&) {
        return std::nullopt;
    }
    // (nor can the rows hold another sheet data's start tag)
    if (part.indexOf("<sheetData", innerEnd) >= 0) return std::nullopt;
    data.sheetData = QByteArrayView(part.constData() + innerStart, innerEnd - innerStart);
    // The parts taken out of the hollow part, in their order: the sheet data, then the merges'
    // list when it is plain.
    std::vector<std::pair<qsizetype, qsizetype>> cuts{{innerStart, innerEnd}};
    if (std::optional<MergeList> merges = scanMergeCells(part, innerEnd)) {
        cuts.emplace_back(merges->begin, merges->end);
        data.mergeRefs = std::move(merges->refs);
    }
    qsizetype at = 0;
    for (const auto& [begin, end] : cuts) {
        data.hollowPart.append(part.constData() + at, begin - at);
        data.hollowPart.append(QByteArrayView(part.constData() + begin, end - begin).count('\n'),
                               '\n');
        at = end;
    }
    data.hollowPart.append(part.constData() + at, part.size() - at);
    return data;
}

void walkSheetData(const ScannedSheetData& data, const std::function<void(const ScannedRow&)>& take)
{
    try {
        Scanner(data.sheetData, false).run(&take);
    } catch (const NotPlain&) {
        // the data was checked: a walk cannot fail on it
        Q_ASSERT(false);
    }
}

QString scannedText(QByteArrayView raw)
{
    return decodeText(raw).value_or(QString());
}

} // namespace wb::ooxml
