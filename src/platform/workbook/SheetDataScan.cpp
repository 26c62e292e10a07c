#include "platform/workbook/SheetDataScan.h"

#include <QStringDecoder>
#include <cstring>

namespace wb::ooxml {

namespace {

// Gives up the scan.
struct NotPlain {};

class Scanner {
public:
    Scanner(const char* begin, const char* end) : m_p(begin), m_end(end) {}

    std::vector<ScannedRow> rows()
    {
        std::vector<ScannedRow> out;
        for (;;) {
            skipBlanks();
            if (m_p == m_end) return out;
            expectTag("row");
            out.push_back(row());
        }
    }

private:
    const char* m_p;
    const char* m_end;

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

    static QString text(QByteArrayView bytes)
    {
        for (char c : bytes)
            if (static_cast<unsigned char>(c) >= 0x80) {
                QStringDecoder utf8(QStringDecoder::Utf8, QStringDecoder::Flag::Stateless);
                QString s = utf8(bytes);
                if (utf8.hasError()) throw NotPlain{};
                return s;
            }
        return QString::fromLatin1(bytes);
    }

    // Element text up to "</name>", its entities decoded.
    QString content(const char* name)
    {
        QByteArray decoded;
        const char* from = m_p;
        bool plain = true;
        while (m_p != m_end && *m_p != '<') {
            const unsigned char c = static_cast<unsigned char>(*m_p);
            if (c == '\r' || (c < 0x20 && c != '\t' && c != '\n')) throw NotPlain{};
            if (c != '&') {
                if (!plain) decoded += char(c);
                ++m_p;
                continue;
            }
            if (plain) {
                decoded = QByteArray(from, m_p - from);
                plain = false;
            }
            decoded += entity();
        }
        const QByteArrayView raw(from, m_p - from);
        expect("</");
        expect(name);
        expect(">");
        return text(plain ? raw : QByteArrayView(decoded));
    }

    QByteArray entity()
    {
        static const struct {
            const char* name;
            char c;
        } named[] = {
            {"&lt;", '<'}, {"&gt;", '>'}, {"&amp;", '&'}, {"&quot;", '"'}, {"&apos;", '\''}};
        for (const auto& e : named)
            if (startsWith(e.name)) {
                m_p += std::strlen(e.name);
                return QByteArray(1, e.c);
            }
        if (!startsWith("&#")) throw NotPlain{};
        m_p += 2;
        const bool hex = m_p != m_end && *m_p == 'x';
        if (hex) ++m_p;
        char32_t code = 0;
        int digits = 0;
        for (; m_p != m_end && *m_p != ';'; ++m_p, ++digits) {
            const char c = *m_p;
            int d = -1;
            if (c >= '0' && c <= '9')
                d = c - '0';
            else if (hex && c >= 'a' && c <= 'f')
                d = c - 'a' + 10;
            else if (hex && c >= 'A' && c <= 'F')
                d = c - 'A' + 10;
            if (d < 0 || digits > 6) throw NotPlain{};
            code = code * (hex ? 16 : 10) + char32_t(d);
        }
        if (m_p == m_end || digits == 0) throw NotPlain{};
        ++m_p;
        // characters XML does not allow are the XML reader's to refuse
        const bool allowed =
            code == 0x9 || code == 0xA || code == 0xD || (code >= 0x20 && code <= 0xD7FF) ||
            (code >= 0xE000 && code <= 0xFFFD) || (code >= 0x10000 && code <= 0x10FFFF);
        if (!allowed) throw NotPlain{};
        return QString::fromUcs4(&code, 1).toUtf8();
    }

    static bool truth(QByteArrayView v) { return v == "1" || v == "true"; }

    ScannedRow row()
    {
        ScannedRow row;
        const bool empty = attributes([&](QByteArrayView name, QByteArrayView value) {
            if (name == "r")
                row.r = QString::fromLatin1(value);
            else if (name == "ht")
                row.ht = QString::fromLatin1(value);
            else if (name == "s")
                row.style = QString::fromLatin1(value);
            else if (name == "customHeight")
                row.customHeight = truth(value);
            else if (name == "customFormat")
                row.customFormat = truth(value);
            else if (name == "hidden")
                row.hidden = truth(value);
        });
        if (empty) return row;
        for (;;) {
            skipBlanks();
            if (startsWith("</row>")) {
                m_p += 6;
                return row;
            }
            expectTag("c");
            row.cells.push_back(cell());
        }
    }

    ScannedCell cell()
    {
        ScannedCell cell;
        const bool empty = attributes([&](QByteArrayView name, QByteArrayView value) {
            if (name == "r")
                cell.ref = QString::fromLatin1(value);
            else if (name == "t")
                cell.type = QString::fromLatin1(value);
            else if (name == "s")
                cell.style = QString::fromLatin1(value);
        });
        if (empty) return cell;
        for (;;) {
            skipBlanks();
            if (startsWith("</c>")) {
                m_p += 4;
                return cell;
            }
            if (atTag("v")) {
                m_p += 2;
                if (!attributes([](QByteArrayView, QByteArrayView) {})) cell.v = content("v");
            } else if (atTag("f")) {
                m_p += 2;
                const bool emptyF = attributes([&](QByteArrayView name, QByteArrayView value) {
                    if (name == "t")
                        cell.fType = QString::fromLatin1(value);
                    else if (name == "si")
                        cell.fShared = QString::fromLatin1(value);
                });
                if (!emptyF) cell.f = content("f");
            } else {
                throw NotPlain{};
            }
        }
    }
};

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

} // namespace

std::optional<ScannedSheetData> scanSheetData(const QByteArray& part)
{
    if (!declaresUtf8(part) || part.contains("<!--") || part.contains("<![CDATA[") ||
        part.contains("<!DOCTYPE"))
        return std::nullopt;
    const qsizetype open = part.indexOf("<sheetData>");
    if (open < 0) return std::nullopt;
    const qsizetype innerStart = open + qsizetype(std::strlen("<sheetData>"));
    const qsizetype innerEnd = part.indexOf("</sheetData>", innerStart);
    if (innerEnd < 0 || part.indexOf("<sheetData", innerStart) >= 0) return std::nullopt;

    ScannedSheetData data;
    try {
        data.rows = Scanner(part.constData() + innerStart, part.constData() + innerEnd).rows();
    } catch (const NotPlain&) {
        return std::nullopt;
    }
    const qsizetype lines =
        QByteArrayView(part.constData() + innerStart, innerEnd - innerStart).count('\n');
    data.hollowPart.reserve(part.size() - (innerEnd - innerStart) + lines);
    data.hollowPart.append(part.constData(), innerStart);
    data.hollowPart.append(lines, '\n');
    data.hollowPart.append(part.constData() + innerEnd, part.size() - innerEnd);
    return data;
}

} // namespace wb::ooxml
