// The JSON object tree of one file: parsed in one pass into flat arrays, and its objects, arrays
// and values read.

#include "platform/cadmodel/JsonTree.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonParseError>
#include <algorithm>
#include <cfloat>
#include <charconv>
#include <cmath>
#include <cstring>

namespace cadm::json {

namespace {

// Orders keys by their UTF-8 bytes, which is the order of their code points: for the keys the
// readers ask for (all ASCII) the order QJsonObject keeps.
int compareKeys(const char* a, std::uint32_t aSize, const char* b, std::uint32_t bSize)
{
    // Only the shared length is compared here. memcmp takes bytes as unsigned, so a key with a
    // UTF-8 lead byte (0xC2 and up) sorts after an ASCII one.
    const int c = std::memcmp(a, b, std::min(aSize, bSize));
    if (c != 0) return c;
    // With equal beginnings the shorter key comes first: "ab" against "abc" gives -1. Only keys
    // equal in both bytes and length give 0.
    return aSize < bSize ? -1 : aSize > bSize ? 1 : 0;
}

bool isDigit(char c)
{
    return c >= '0' && c <= '9';
}

bool isHex(char c)
{
    return isDigit(c) || (c >= 'a' && c <= 'f') || (c >= 'A' && c <= 'F');
}

// Expects a character isHex accepts; anything else falls through to the upper-case line and gives
// a meaningless number.
int hexValue(char c)
{
    if (isDigit(c)) return c - '0';
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    return c - 'A' + 10;
}

// Deeper than this the parse here leaves the file to QJsonDocument, which has a limit of its own.
constexpr int kMaxDepth = 512;

} // namespace

// One pass over the bytes: false as soon as they hold anything outside plain JSON, or a case
// whose reading is left to QJsonDocument.
class Tree::Parser {
public:
    // `p` moves while `base` stays, since nodes and members store offsets from `base`, not
    // pointers. parseFast sets m_data to the same address, so the offsets also hold after the
    // parse.
    Parser(Tree& tree, const char* begin, const char* end)
        : t(tree), base(begin), p(begin), end(end)
    {
    }

    // Whitespace may stand around the object but nothing else: `{} x` leaves `p` short of the end
    // and is refused.
    bool document()
    {
        space();
        // Empty input and a top that is no object are refused here, so after a successful pass
        // m_root is an ObjectKind node, as root() expects.
        if (p == end || *p != '{') return false;
        if (!value(t.m_root, 0)) return false;
        space();
        return p == end;
    }

private:
    Tree& t;
    const char* const base;
    const char* p;
    const char* const end;

    void space()
    {
        while (p != end && (*p == ' ' || *p == '\n' || *p == '\r' || *p == '\t'))
            ++p;
    }

    // Nodes are referred to by index because m_nodes may move as it grows. Each node takes at
    // least one byte of input, so the index fits 32 bits once parseFast has checked the size.
    std::uint32_t add(const Node& n)
    {
        t.m_nodes.push_back(n);
        return std::uint32_t(t.m_nodes.size() - 1);
    }

    // What follows the word is not looked at: in `truex` the word is taken, and the caller then
    // fails on the `x`, which is neither a comma nor a closing bracket.
    bool word(const char* w, std::size_t size)
    {
        if (std::size_t(end - p) < size || std::memcmp(p, w, size) != 0) return false;
        p += size;
        return true;
    }

    // Expects `p` on the first byte of the value, with whitespace already skipped, and leaves it
    // just past the last. `out` is set only on success.
    bool value(std::uint32_t& out, int depth)
    {
        if (p == end) return false;
        Node n;
        switch (*p) {
        case '{':
            // Objects and arrays add their own node once their contents are read, so a child's
            // index is lower than its parent's.
            return object(out, depth + 1);
        case '[':
            return array(out, depth + 1);
        case '"':
            n.kind = String;
            if (!string(n.a, n.b, n.form)) return false;
            break;
        case 't':
            if (!word("true", 4)) return false;
            n.kind = True;
            break;
        case 'f':
            if (!word("false", 5)) return false;
            n.kind = False;
            break;
        case 'n':
            if (!word("null", 4)) return false;
            n.kind = Null;
            break;
        default:
            if (!number(n)) return false;
        }
        out = add(n);
        return true;
    }

    // A whole number in the range of qint64 is one, as QJsonDocument keeps it, and so is a
    // double without a fraction; other numbers are doubles. Numbers QJsonDocument might read
    // otherwise (out of range, below the normal doubles) are left to it.
    bool number(Node& n)
    {
        const char* start = p;
        bool whole = true;
        if (p != end && *p == '-') ++p;
        if (p == end || !isDigit(*p)) return false;
        // A leading 0 ends the whole part. In `01` the number read is 0, and the caller then
        // refuses the 1 that follows.
        if (*p == '0')
            ++p;
        else
            while (p != end && isDigit(*p))
                ++p;
        bool nonZero = false; // a digit other than 0 before the exponent
        for (const char* q = start; q != p; ++q)
            nonZero = nonZero || (*q >= '1' && *q <= '9');
        if (p != end && *p == '.') {
            whole = false;
            ++p;
            if (p == end || !isDigit(*p)) return false;
            for (; p != end && isDigit(*p); ++p)
                nonZero = nonZero || *p != '0';
        }
        if (p != end && (*p == 'e' || *p == 'E')) {
            whole = false;
            ++p;
            if (p != end && (*p == '+' || *p == '-')) ++p;
            if (p == end || !isDigit(*p)) return false;
            while (p != end && isDigit(*p))
                ++p;
        }
        // Digits alone go straight to qint64 without passing through a double, so 9007199254740993
        // keeps its last digit. 9223372036854775808 is one past the range and makes from_chars
        // fail.
        if (whole) {
            qint64 i = 0;
            const auto r = std::from_chars(start, p, i);
            if (r.ec != std::errc() || r.ptr != p) return false;
            n.kind = Integer;
            n.i = i;
            return true;
        }
        double d = 0;
        const auto r = std::from_chars(start, p, d);
        if (r.ec != std::errc() || r.ptr != p || !std::isfinite(d)) return false;
        // A zero result is accepted only if the digits were all zeros, as in `0.0e5`; with another
        // digit present the number was too small to hold. 1e-310 is not zero but lies below
        // DBL_MIN, so it is refused too.
        if (d == 0 ? nonZero : std::fabs(d) < DBL_MIN) return false;
        // `1.5e1` is 15 and becomes an Integer, while `1.25` stays a Double.
        if (d == std::trunc(d)) {
            // QJsonDocument keeps a whole double (-0.0 too) as a whole number; near the ends of
            // qint64 its rule is its own.
            if (std::fabs(d) >= 9007199254740992.0) return false;
            n.kind = Integer;
            n.i = qint64(d);
            return true;
        }
        n.kind = Double;
        n.d = d;
        return true;
    }

    // A well-formed UTF-8 sequence of a character that is no surrogate and no noncharacter.
    bool character()
    {
        // Called with `p` before the end and on a byte of 0x80 or more. Each branch checks `left`
        // before it looks at following bytes, so a sequence cut off by the end of input is refused
        // without reading past it.
        const auto* u = reinterpret_cast<const unsigned char*>(p);
        const std::size_t left = std::size_t(end - p);
        const auto follows = [&](std::size_t k) { return (u[k] & 0xC0) == 0x80; };
        std::uint32_t c;
        std::size_t size;
        // 0x80 to 0xBF can only continue a sequence, and 0xC0 and 0xC1 could only start an
        // overlong form of an ASCII character.
        if (u[0] < 0xC2) return false;
        if (u[0] < 0xE0) {
            if (left < 2 || !follows(1)) return false;
            c = (std::uint32_t(u[0] & 0x1F) << 6) | (u[1] & 0x3F);
            size = 2;
        } else if (u[0] < 0xF0) {
            if (left < 3 || !follows(1) || !follows(2)) return false;
            // For the bytes E2 82 AC this gives 0x2000 | 0x80 | 0x2C = 0x20AC.
            c = (std::uint32_t(u[0] & 0x0F) << 12) | (std::uint32_t(u[1] & 0x3F) << 6) |
                (u[2] & 0x3F);
            // Below 0x800 two bytes would have been enough, so the form is overlong. ED A0 80
            // gives 0xD800, the first surrogate.
            if (c < 0x800 || (c >= 0xD800 && c <= 0xDFFF)) return false;
            size = 3;
        } else if (u[0] < 0xF5) {
            if (left < 4 || !follows(1) || !follows(2) || !follows(3)) return false;
            c = (std::uint32_t(u[0] & 0x07) << 18) | (std::uint32_t(u[1] & 0x3F) << 12) |
                (std::uint32_t(u[2] & 0x3F) << 6) | (u[3] & 0x3F);
            // F4 90 80 80 gives 0x110000, one past the last code point, so the lead byte check
            // alone is not enough.
            if (c < 0x10000 || c > 0x10FFFF) return false;
            size = 4;
        } else {
            return false;
        }
        // The mask drops the lowest bit and the plane, so it catches the last two code points of
        // every plane: 0xFFFE, 0xFFFF, 0x1FFFE and so on.
        if ((c & 0xFFFE) == 0xFFFE || (c >= 0xFDD0 && c <= 0xFDEF)) return false;
        p += size;
        return true;
    }

    // A text between quotes: where its bytes lie and whether it holds escapes.
    bool string(std::uint32_t& at, std::uint32_t& size, StringForm& form)
    {
        ++p;
        const char* start = p;
        form = Plain;
        for (;;) {
            if (p == end) return false;
            const auto c = static_cast<unsigned char>(*p);
            if (c == '"') break;
            if (c == '\\') {
                form = Escaped;
                if (++p == end) return false;
                switch (*p) {
                case '"':
                case '\\':
                case '/':
                case 'b':
                case 'f':
                case 'n':
                case 'r':
                case 't':
                    ++p;
                    break;
                case 'u':
                    // `p` is on the `u`, so five bytes must be left: the `u` and its four hex
                    // digits. text() reads those digits without checking again.
                    if (end - p < 5 || !isHex(p[1]) || !isHex(p[2]) || !isHex(p[3]) || !isHex(p[4]))
                        return false;
                    p += 5;
                    break;
                default:
                    return false;
                }
            } else if (c < 0x20) {
                return false;
            } else if (c < 0x80) {
                ++p;
            } else if (!character()) {
                return false;
            }
        }
        at = std::uint32_t(start - base);
        size = std::uint32_t(p - start);
        ++p;
        return true;
    }

    // The items of a list or the members of an object up to `close`, each read by `one`.
    template <typename One> bool row(char close, One one)
    {
        ++p;
        space();
        if (p != end && *p == close) {
            ++p;
            return true;
        }
        for (;;) {
            if (!one()) return false;
            space();
            if (p == end) return false;
            if (*p == close) {
                ++p;
                return true;
            }
            if (*p != ',') return false;
            ++p;
            space();
        }
    }

    bool array(std::uint32_t& out, int depth)
    {
        // The outermost object has depth 1, so 512 levels are read and the next is refused. This
        // bounds the recursion through value(), array() and object().
        if (depth > kMaxDepth) return false;
        // Every open list shares m_openItems as a stack, and `open` marks where this one starts.
        // For `[1,[2,3]]` the inner list pushes above the outer item, copies its two items to
        // m_items and shrinks the stack back; the outer list then copies its own two behind them.
        // So each list ends up as one unbroken row.
        const std::size_t open = t.m_openItems.size();
        const bool read = row(']', [&] {
            // A local takes the index because value() may itself push to m_openItems and move its
            // storage.
            std::uint32_t item;
            if (!value(item, depth)) return false;
            t.m_openItems.push_back(item);
            return true;
        });
        if (!read) return false;
        Node n;
        n.kind = ArrayKind;
        n.a = std::uint32_t(t.m_items.size());
        n.b = std::uint32_t(t.m_openItems.size() - open);
        t.m_items.insert(t.m_items.end(), t.m_openItems.begin() + qsizetype(open),
                         t.m_openItems.end());
        // Drops this list's items so that the enclosing list finds its own on top again. A failed
        // parse skips this, which does no harm because parseFast clears the stack at its start.
        t.m_openItems.resize(open);
        out = add(n);
        return true;
    }

    bool object(std::uint32_t& out, int depth)
    {
        if (depth > kMaxDepth) return false;
        const std::size_t open = t.m_openMembers.size();
        const bool read = row('}', [&] {
            Member m;
            StringForm form;
            if (p == end || *p != '"' || !string(m.key, m.keySize, form) || form != Plain)
                return false;
            space();
            if (p == end || *p != ':') return false;
            ++p;
            space();
            if (!value(m.value, depth)) return false;
            t.m_openMembers.push_back(m);
            return true;
        });
        if (!read) return false;
        // The members in key order; a key given twice is left to QJsonDocument.
        const auto first = t.m_openMembers.begin() + qsizetype(open);
        // The iterators are taken only now that every member is read; pushes during the reading
        // could have invalidated them.
        const auto last = t.m_openMembers.end();
        const auto less = [this](const Member& x, const Member& y) {
            return compareKeys(base + x.key, x.keySize, base + y.key, y.keySize) < 0;
        };
        // Object::value searches by halves and relies on this order. Keys already in order cost
        // one check and no sort.
        if (!std::is_sorted(first, last, less)) std::sort(first, last, less);
        // After sorting, equal keys are neighbours, so a member not less than its successor means
        // a duplicate.
        for (auto it = first; it != last && it + 1 != last; ++it)
            if (!less(*it, *(it + 1))) return false;
        Node n;
        n.kind = ObjectKind;
        n.a = std::uint32_t(t.m_members.size());
        n.b = std::uint32_t(last - first);
        t.m_members.insert(t.m_members.end(), first, last);
        t.m_openMembers.resize(open);
        out = add(n);
        return true;
    }
};

bool Tree::parseFast(const QByteArray& bytes)
{
    m_data = bytes.constData();
    // clear() keeps the capacity of the vectors, so a tree used for file after file rarely
    // allocates again. The open stacks are cleared too, since a parse that failed may have left
    // entries in them.
    m_own.clear();
    m_nodes.clear();
    m_items.clear();
    m_members.clear();
    m_decoded.clear();
    m_openItems.clear();
    m_openMembers.clear();
    // Offsets and lengths are stored in 32 bits, so input this long cannot be indexed here.
    if (bytes.size() >= qsizetype(UINT32_MAX)) return false;
    return Parser(*this, bytes.constData(), bytes.constData() + bytes.size()).document();
}

Tree::Parsed Tree::parse(const QByteArray& bytes, QString* error, int* offset)
{
    // Reset first, because only assign() sets it to true again. After Malformed or NotAnObject it
    // stays false.
    m_tookOver = false;
    if (parseFast(bytes)) return Parsed::Object;
    QJsonParseError err;
    // The fast pass gives no reason for refusing, so the whole input is read again from the start,
    // and whatever assign() then builds replaces the half-filled arrays.
    const QJsonDocument doc = QJsonDocument::fromJson(bytes, &err);
    if (err.error != QJsonParseError::NoError) {
        if (error) *error = err.errorString();
        if (offset) *offset = err.offset;
        return Parsed::Malformed;
    }
    // Valid JSON with a list on top ends here, and `error` and `offset` are left untouched.
    if (!doc.isObject()) return Parsed::NotAnObject;
    assign(doc.object());
    return Parsed::Object;
}

void Tree::assign(const QJsonObject& object)
{
    m_own.clear();
    m_nodes.clear();
    m_items.clear();
    m_members.clear();
    m_decoded.clear();
    m_root = assignValue(object);
    // Set only after the whole tree is built: m_own grows with each key and may move, which would
    // leave an earlier pointer dangling.
    m_data = m_own.constData();
    m_tookOver = true;
}

// Fills the same arrays as the parser, children before their parent, and returns the index of the
// new node. Accessors need not know which way the tree was made, except for texts, which are
// marked Decoded.
std::uint32_t Tree::assignValue(const QJsonValue& v)
{
    Node n;
    switch (v.type()) {
    case QJsonValue::Bool:
        n.kind = v.toBool() ? True : False;
        break;
    case QJsonValue::Double:
        // QJsonValue has one type for all numbers; its variant tells whole ones (LongLong) from
        // the rest.
        if (v.toVariant().typeId() == QMetaType::LongLong) {
            n.kind = Integer;
            n.i = v.toInteger();
        } else {
            n.kind = Double;
            n.d = v.toDouble();
        }
        break;
    case QJsonValue::String:
        n.kind = String;
        n.form = Decoded;
        // Here `a` is an index into m_decoded, not a byte offset, and `b` stays 0.
        n.a = std::uint32_t(m_decoded.size());
        m_decoded.push_back(v.toString());
        break;
    case QJsonValue::Array: {
        // Collected locally because nested lists append to m_items during the recursion and would
        // otherwise break up this list's row.
        std::vector<std::uint32_t> items;
        for (const QJsonValue& x : v.toArray())
            items.push_back(assignValue(x));
        n.kind = ArrayKind;
        n.a = std::uint32_t(m_items.size());
        n.b = std::uint32_t(items.size());
        m_items.insert(m_items.end(), items.begin(), items.end());
        break;
    }
    case QJsonValue::Object: {
        const QJsonObject o = v.toObject();
        std::vector<Member> members;
        for (auto it = o.constBegin(); it != o.constEnd(); ++it) {
            const QByteArray key = it.key().toUtf8();
            Member m;
            // The key starts where m_own ends now, and it is appended before the recursion adds
            // nested keys. For `{"a":{"b":1},"c":2}` the keys lie at 0, 1 and 2.
            m.key = std::uint32_t(m_own.size());
            m.keySize = std::uint32_t(key.size());
            m_own.append(key);
            m.value = assignValue(it.value());
            members.push_back(m);
        }
        // Taken after the recursion, when m_own no longer grows for this object, so the pointer
        // holds throughout the sort.
        const char* keys = m_own.constData();
        // The row must follow compareKeys exactly, whatever order the iteration gave, because
        // Object::value searches with that comparison.
        std::sort(members.begin(), members.end(), [keys](const Member& x, const Member& y) {
            return compareKeys(keys + x.key, x.keySize, keys + y.key, y.keySize) < 0;
        });
        n.kind = ObjectKind;
        n.a = std::uint32_t(m_members.size());
        n.b = std::uint32_t(members.size());
        m_members.insert(m_members.end(), members.begin(), members.end());
        break;
    }
    default: // null (undefined lies in no object)
        n.kind = Null;
        break;
    }
    m_nodes.push_back(n);
    return std::uint32_t(m_nodes.size() - 1);
}

// Needs a parse that returned Parsed::Object, or an assign(), before it: the index is not checked.
Object Tree::root() const
{
    const Node& n = m_nodes[m_root];
    return {this, n.a, n.b};
}

QString Tree::text(const Node& n) const
{
    if (n.form == Decoded) return m_decoded[n.a];
    const char* s = m_data + n.a;
    if (n.form == Plain) return QString::fromUtf8(s, qsizetype(n.b));
    QString out;
    // An upper bound: no byte of UTF-8 and no escape gives more UTF-16 units than it has bytes
    // (`\n` is two bytes for one unit, a four-byte character gives two).
    out.reserve(n.b);
    const char* const e = s + n.b;
    while (s != e) {
        // A backslash byte never occurs inside a multi-byte UTF-8 sequence, so each run holds
        // whole characters and can be converted by itself.
        const char* run = s;
        while (s != e && *s != '\\')
            ++s;
        if (s != run) out += QString::fromUtf8(run, s - run);
        if (s == e) break;
        ++s; // the backslash; the parse saw a valid escape after it
        switch (*s++) {
        case 'b':
            out += QLatin1Char('\b');
            break;
        case 'f':
            out += QLatin1Char('\f');
            break;
        case 'n':
            out += QLatin1Char('\n');
            break;
        case 'r':
            out += QLatin1Char('\r');
            break;
        case 't':
            out += QLatin1Char('\t');
            break;
        case 'u': {
            const char16_t c = char16_t((hexValue(s[0]) << 12) | (hexValue(s[1]) << 8) |
                                        (hexValue(s[2]) << 4) | hexValue(s[3]));
            out += QChar(c);
            s += 4;
            break;
        }
        default: // '"', '\\', '/'
            // `s` has already moved past the escaped character, which stands for itself.
            out += QLatin1Char(s[-1]);
        }
    }
    return out;
}

// ---- values ----------------------------------------------------------------------------------

bool Value::isNull() const
{
    // An undefined value has no tree and is not null, so an absent key and an explicit null can be
    // told apart.
    return m_tree && m_tree->m_nodes[m_node].kind == Tree::Null;
}

bool Value::isBool() const
{
    if (!m_tree) return false;
    const auto k = m_tree->m_nodes[m_node].kind;
    return k == Tree::True || k == Tree::False;
}

bool Value::isDouble() const
{
    if (!m_tree) return false;
    const auto k = m_tree->m_nodes[m_node].kind;
    return k == Tree::Integer || k == Tree::Double;
}

bool Value::isString() const
{
    return m_tree && m_tree->m_nodes[m_node].kind == Tree::String;
}

bool Value::isArray() const
{
    return m_tree && m_tree->m_nodes[m_node].kind == Tree::ArrayKind;
}

bool Value::isObject() const
{
    return m_tree && m_tree->m_nodes[m_node].kind == Tree::ObjectKind;
}

bool Value::toBool(bool defaultValue) const
{
    if (!isBool()) return defaultValue;
    return m_tree->m_nodes[m_node].kind == Tree::True;
}

double Value::toDouble(double defaultValue) const
{
    if (!m_tree) return defaultValue;
    const Tree::Node& n = m_tree->m_nodes[m_node];
    // Whole numbers beyond 2^53 may be rounded here; toJsonValue() and toVariant() keep them
    // exact.
    if (n.kind == Tree::Integer) return double(n.i);
    if (n.kind == Tree::Double) return n.d;
    return defaultValue;
}

int Value::toInt(int defaultValue) const
{
    // Goes through QJsonValue so that its rule decides: a number with a fraction or outside the
    // range of int, such as 2.5, gives the default.
    return isDouble() ? toJsonValue().toInt(defaultValue) : defaultValue;
}

QString Value::toString() const
{
    if (!isString()) return QString();
    return m_tree->text(m_tree->m_nodes[m_node]);
}

bool Value::plainText(const char*& data, qsizetype& size) const
{
    if (!isString()) return false;
    const Tree::Node& n = m_tree->m_nodes[m_node];
    // Escaped texts would need decoding, and the texts of a tree taken over are not in m_data at
    // all, so for both the caller has to use toString(). `data` and `size` are then left
    // unchanged.
    if (n.form != Tree::Plain) return false;
    data = m_tree->m_data + n.a;
    size = qsizetype(n.b);
    return true;
}

Array Value::toArray() const
{
    // The default Array has no tree and a count of 0, so a loop over it ends at once.
    if (!isArray()) return {};
    const Tree::Node& n = m_tree->m_nodes[m_node];
    return {m_tree, n.a, n.b};
}

Object Value::toObject() const
{
    if (!isObject()) return {};
    const Tree::Node& n = m_tree->m_nodes[m_node];
    return {m_tree, n.a, n.b};
}

QJsonValue Value::toJsonValue() const
{
    if (!m_tree) return QJsonValue(QJsonValue::Undefined);
    const Tree::Node& n = m_tree->m_nodes[m_node];
    switch (n.kind) {
    case Tree::Null:
        return QJsonValue(QJsonValue::Null);
    case Tree::False:
        return QJsonValue(false);
    case Tree::True:
        return QJsonValue(true);
    case Tree::Integer:
        return QJsonValue(n.i);
    case Tree::Double:
        return QJsonValue(n.d);
    case Tree::String:
        return QJsonValue(toString());
    case Tree::ArrayKind: {
        QJsonArray a;
        for (const Value& x : toArray())
            a.append(x.toJsonValue());
        return a;
    }
    case Tree::ObjectKind: {
        QJsonObject o;
        // Kept in a named variable because the iterators hold a pointer to the Object they go
        // over.
        const Object obj = toObject();
        for (auto it = obj.constBegin(); it != obj.constEnd(); ++it)
            o.insert(it.key().toString(), it.value().toJsonValue());
        return o;
    }
    }
    return QJsonValue(QJsonValue::Undefined);
}

QVariant Value::toVariant() const
{
    if (!m_tree) return QVariant();
    const Tree::Node& n = m_tree->m_nodes[m_node];
    switch (n.kind) {
    case Tree::Null:
        // A variant holding nullptr stands for JSON null, distinct from the invalid QVariant that
        // an undefined value gives.
        return QVariant::fromValue(nullptr);
    case Tree::False:
        return QVariant(false);
    case Tree::True:
        return QVariant(true);
    case Tree::Integer:
        return QVariant(qlonglong(n.i));
    case Tree::Double:
        return QVariant(n.d);
    case Tree::String:
        return QVariant(toString());
    default: // lists and objects as QJsonValue gives them
        return toJsonValue().toVariant();
    }
}

Value Array::at(qsizetype i) const
{
    // `i` must lie in 0 to size() - 1. It is not checked, and a larger one could reach into the
    // row of another list.
    return {m_tree, m_tree->m_items[m_first + std::uint32_t(i)]};
}

Value Array::const_iterator::operator*() const
{
    return m_of->at(m_i);
}

Value Object::value(QLatin1String key) const
{
    // A default Object, such as toObject() gives for another kind of value, has no tree to search;
    // the answer is undefined, so lookups can be chained.
    if (!m_tree) return {};
    const Tree::Member* first = m_tree->m_members.data() + m_first;
    const Tree::Member* last = first + m_count;
    const char* bytes = m_tree->bytes();
    // The Latin-1 bytes of `key` are compared with UTF-8 as they are, which matches for ASCII
    // names only.
    const auto size = std::uint32_t(key.size());
    const Tree::Member* it =
        std::lower_bound(first, last, key, [&](const Tree::Member& m, QLatin1String k) {
            return compareKeys(bytes + m.key, m.keySize, k.data(), size) < 0;
        });
    // lower_bound gives the first key not less than the one asked for, which may be a different
    // one: with "a" and "c" stored, "b" lands on "c" and the result is undefined.
    if (it == last || compareKeys(bytes + it->key, it->keySize, key.data(), size) != 0) return {};
    return {m_tree, it->value};
}

Key Object::const_iterator::key() const
{
    const Tree::Member& m = m_of->m_tree->m_members[m_of->m_first + m_i];
    // A view into the file's bytes, or into m_own for a tree taken over. Nothing is copied, so it
    // lasts no longer than those bytes.
    return {m_of->m_tree->bytes() + m.key, qsizetype(m.keySize)};
}

Value Object::const_iterator::value() const
{
    const Tree::Member& m = m_of->m_tree->m_members[m_of->m_first + m_i];
    return {m_of->m_tree, m.value};
}

} // namespace cadm::json
