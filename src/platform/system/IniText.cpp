// The sections of an INI text by QSettings' rules of its lines, and one section replaced in it.

#include "platform/system/IniText.h"

#include <array>
#include <cstring>

namespace sys::ini {

namespace {

// The characters QSettings looks at in a line: blanks, which a line starts after, and those
// that end it, quote it, escape the next one or start a comment (its "=" parts a key from its
// value, which does not matter here).
constexpr unsigned char kBlank = 1, kSpecial = 2;
constexpr std::array<unsigned char, 256> kTraits = [] {
    std::array<unsigned char, 256> t{};
    for (const unsigned char c : {'\t', '\n', '\r', ' '})
        t[c] |= kBlank;
    for (const unsigned char c : {'\n', '\r', '"', ';', '\\'})
        t[c] |= kSpecial;
    return t;
}();

bool blank(char c)
{
    return kTraits[static_cast<unsigned char>(c)] & kBlank;
}

// The next line from `pos` as QSettings reads it: from its first character that is no blank to
// its end, a line break after "\" going on with it, a comment line (";" first) left out; false
// at the end of the text. A quote ends with its line, closed or not: QSettings would read on
// through a quote left open until the next quote of the file, a header there heading nothing,
// and the settings never write a quote over a line break. `openQuote`, when given, says whether
// the line ended within a quote.
bool nextLine(const QByteArray& text, qsizetype& pos, qsizetype& start, qsizetype& length,
              bool* openQuote = nullptr)
{
    const char* d = text.constData();
    const qsizetype n = text.size();
    bool quoted = false;
    start = pos;
    while (start < n && blank(d[start]))
        ++start;
    qsizetype i = start;
    while (i < n) {
        char c = d[i];
        while (!(kTraits[static_cast<unsigned char>(c)] & kSpecial)) {
            if (++i == n) goto ended;
            c = d[i];
        }
        ++i;
        if (c == '\n' || c == '\r') {
            if (i == start + 1) {
                ++start;
            } else {
                --i;
                goto ended;
            }
        } else if (c == '\\') {
            if (i < n) {
                const char escaped = d[i++];
                // "\" before a line break takes the whole break, CR LF or LF CR
                if (i < n &&
                    ((escaped == '\n' && d[i] == '\r') || (escaped == '\r' && d[i] == '\n')))
                    ++i;
            }
        } else if (c == '"') {
            quoted = !quoted;
        } else if (c == ';') {
            if (i == start + 1) {
                while (i < n && d[i] != '\n' && d[i] != '\r')
                    ++i;
                while (i < n && blank(d[i]))
                    ++i;
                start = i;
            } else if (!quoted) {
                --i;
                goto ended;
            }
        }
    }
ended:
    pos = i;
    length = i - start;
    if (openQuote) *openQuote = quoted;
    return length > 0;
}

bool isGeneralName(QByteArrayView name)
{
    return name.compare("general", Qt::CaseInsensitive) == 0;
}

// A header's name as QSettings reads it: "%XX" and "%UXXXX" the characters they stand for,
// "\" a "/", the rest UTF-8.
QString unescaped(QByteArrayView name)
{
    QString out;
    qsizetype plain = 0;
    auto hex = [&](qsizetype at, int digits, char16_t& c) {
        if (at + digits > name.size()) return false;
        bool ok = false;
        c = char16_t(name.sliced(at, digits).toByteArray().toUInt(&ok, 16));
        return ok;
    };
    for (qsizetype i = 0; i < name.size();) {
        char16_t c = 0;
        qsizetype next = 0;
        if (name[i] == '\\') {
            c = '/';
            next = i + 1;
        } else if (name[i] == '%' && i + 1 < name.size() && name[i + 1] == 'U' &&
                   hex(i + 2, 4, c)) {
            next = i + 6;
        } else if (name[i] == '%' && hex(i + 1, 2, c)) {
            next = i + 3;
        } else {
            ++i;
            continue;
        }
        out += QString::fromUtf8(name.sliced(plain, i - plain));
        out += QChar(c);
        i = plain = next;
    }
    return out + QString::fromUtf8(name.sliced(plain));
}

// Whether a header's name (between "[" and "]", blanks trimmed) is the section's, as QSettings
// reads it: as QSettings writes it, or as a person would (their bytes, UTF-8); else unescaped.
class SectionName {
public:
    explicit SectionName(const QString& section)
        : m_section(section), m_escaped(headerOf(section)), m_plain(section.toUtf8())
    {
    }
    bool matches(QByteArrayView name) const
    {
        if (m_section.isEmpty()) return isGeneralName(name);
        if (name == m_escaped || (name == m_plain && !isGeneralName(name))) return true;
        if (name.compare("%general", Qt::CaseInsensitive) == 0)
            return m_section == QString::fromLatin1(name.sliced(1));
        return (name.contains('%') || name.contains('\\')) && !isGeneralName(name) &&
               unescaped(name) == m_section;
    }
    // The name of a header line from its "[" on: to the line's first "]", or to its end.
    bool heads(const char* line, qsizetype length) const
    {
        const void* bracket = std::memchr(line, ']', size_t(length));
        const qsizetype nameEnd = bracket ? static_cast<const char*>(bracket) - line : length;
        return matches(QByteArrayView(line + 1, nameEnd - 1).trimmed());
    }

private:
    QString m_section;
    QByteArray m_escaped, m_plain;
};

// (a mark of UTF-8 at the start is no part of the first line)
qsizetype firstLineAt(const QByteArray& text)
{
    return text.startsWith("\xEF\xBB\xBF") ? 3 : 0;
}

} // namespace

std::vector<Part> partsOf(const QByteArray& text, const QString& section)
{
    std::vector<Part> parts;
    const SectionName name(section);
    bool inside = section.isEmpty(); // the part before the first header: the keys of no section
    qsizetype begun = 0;
    auto close = [&](qsizetype end) {
        if (inside && end > begun) parts.push_back({begun, end});
    };
    qsizetype pos = firstLineAt(text), start = 0, length = 0;
    while (nextLine(text, pos, start, length)) {
        if (text[start] != '[') continue;
        close(start);
        inside = name.heads(text.constData() + start, length);
        begun = start;
    }
    close(text.size());
    return parts;
}

bool headerHidden(const QByteArray& text, const QString& section)
{
    if (section.isEmpty()) return false;
    const SectionName name(section);
    const char* d = text.constData();
    for (qsizetype at = firstLineAt(text); at < text.size();) {
        qsizetype end = at;
        while (end < text.size() && d[end] != '\n' && d[end] != '\r')
            ++end;
        qsizetype first = at;
        while (first < end && blank(d[first]))
            ++first;
        if (first < end && d[first] == '[' && name.heads(d + first, end - first)) return true;
        at = end + 1;
    }
    return false;
}

QByteArray headerOf(const QString& section)
{
    if (section.isEmpty()) return QByteArray();
    static const char hex[] = "0123456789ABCDEF";
    QByteArray out;
    for (const QChar ch : section) {
        const char16_t c = ch.unicode();
        if ((c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') ||
            c == '_' || c == '-' || c == '.') {
            out += char(c);
        } else if (c == '/') {
            out += '\\';
        } else if (c <= 0xFF) {
            out += '%';
            out += hex[c >> 4];
            out += hex[c & 0xF];
        } else {
            out += "%U";
            for (int shift = 12; shift >= 0; shift -= 4)
                out += hex[(c >> shift) & 0xF];
        }
    }
    // A group named "General" is written apart from the keys of no section.
    return isGeneralName(out) ? QByteArrayLiteral("%General") : out;
}

QByteArray sectionText(const QByteArray& text, const std::vector<Part>& parts)
{
    QByteArray out;
    for (const Part& part : parts) {
        const QByteArray piece = text.sliced(part.begin, part.end - part.begin);
        // A quote left open is closed at its line's end, where the line ends for the store too.
        qsizetype pos = 0, start = 0, length = 0, copied = 0;
        bool open = false;
        while (nextLine(piece, pos, start, length, &open)) {
            if (!open) continue;
            out.append(piece.constData() + copied, pos - copied);
            out += '"';
            copied = pos;
        }
        out.append(piece.constData() + copied, piece.size() - copied);
        if (!out.endsWith('\n')) out += '\n';
    }
    return out;
}

QByteArray replaced(const QByteArray& text, const std::vector<Part>& parts, const QString& section,
                    const QByteArray& written, std::vector<Part>* now)
{
    if (now) now->clear();
    QByteArray out;
    out.reserve(text.size() + written.size() + 2);
    bool placed = false;
    qsizetype copied = 0; // the text up to here is in `out` or left out
    for (const Part& part : parts) {
        out.append(text.constData() + copied, part.begin - copied);
        copied = part.end;
        if (placed || written.isEmpty()) continue;
        placed = true;
        const qsizetype at = out.size();
        out += written;
        // The blank lines after the part's last line stay, for the sections to keep their look.
        qsizetype last = part.end;
        while (last > part.begin && blank(text[last - 1]))
            --last;
        qsizetype tail = last;
        if (tail < part.end && text[tail] == '\r') ++tail;
        if (tail < part.end && text[tail] == '\n') ++tail;
        out.append(text.constData() + tail, part.end - tail);
        if (now) now->push_back({at, out.size()});
    }
    out.append(text.constData() + copied, text.size() - copied);
    if (placed || written.isEmpty()) return out;
    if (section.isEmpty()) {
        if (now) now->push_back({0, written.size()});
        return written + (out.isEmpty() ? QByteArray() : "\n" + out);
    }
    if (!out.isEmpty() && !out.endsWith('\n')) out += '\n';
    if (!out.isEmpty()) out += '\n';
    if (now) now->push_back({out.size(), out.size() + written.size()});
    return out + written;
}

} // namespace sys::ini
