// The text semantics of the program's queries registered on every connection: the case-ignoring
// collation, LIKE, and the date and number functions.

#include "platform/dbconn/JetDialect.h"

#include "platform/runtime/Dates.h"
#include "platform/runtime/Numbers.h"

#include <QRegularExpression>
#include <sqlite3.h>
#include <vector>

namespace dbc {
namespace {

// Decodes one code point of UTF-8; a malformed byte stands for itself.
char32_t nextCodePoint(const unsigned char*& p, const unsigned char* end)
{
    // The caller must have p < end, as this byte is read unchecked. It is consumed whatever
    // follows, so each call moves p forward and the loops over a text come to an end.
    const unsigned char c = *p++;
    if (c < 0x80) return c;
    int extra = 0;
    char32_t cp = 0;
    if ((c & 0xE0) == 0xC0) {
        extra = 1;
        cp = c & 0x1F;
    } else if ((c & 0xF0) == 0xE0) {
        extra = 2;
        cp = c & 0x0F;
    } else if ((c & 0xF8) == 0xF0) {
        extra = 3;
        cp = c & 0x07;
    } else
        return c;
    // A sequence cut short by the end of the text yields its lead byte alone: a final D0 gives
    // U+00D0. The bytes after a bad lead stay unread and are decoded by the next calls.
    if (end - p < extra) return c;
    for (int i = 0; i < extra; ++i) {
        if ((p[i] & 0xC0) != 0x80) return c;
        // Each following byte adds six bits: D0 96 starts with 0x10 and gives (0x10 << 6) | 0x16 =
        // U+0416.
        cp = (cp << 6) | (p[i] & 0x3F);
    }
    p += extra;
    return cp;
}

// Case folding with fast paths for Latin and Cyrillic, the letters of this program's data.
inline char32_t fold(char32_t c)
{
    if (c < 0x80) return (c >= 'A' && c <= 'Z') ? c + 32 : c;
    if (c >= 0x0410 && c <= 0x042F) return c + 0x20;
    if (c >= 0x0430 && c <= 0x045F) return c;
    // The letters U+0400 to U+040F have their small forms 0x50 further on, not 0x20: U+0401
    // becomes U+0451.
    if (c >= 0x0400 && c <= 0x040F) return c + 0x50;
    // This maps one code point to one, so folding never changes the number of characters.
    return QChar::toCaseFolded(c);
}

// SQLite gives the lengths in bytes and the texts without a closing zero, so both lengths go on to
// the comparison.
int collateJetCi(void*, int la, const void* a, int lb, const void* b)
{
    return jetCompare(static_cast<const char*>(a), la, static_cast<const char*>(b), lb);
}

QString argText(sqlite3_value* v)
{
    // The text is asked for before its length: this call may convert the value, and
    // sqlite3_value_bytes then counts the bytes of the converted form.
    const auto* t = reinterpret_cast<const char*>(sqlite3_value_text(v));
    return t ? QString::fromUtf8(t, sqlite3_value_bytes(v)) : QString();
}

void appendUtf8(QByteArray& out, char32_t cp)
{
    // Any value the decoder gives (up to 21 bits) has one encoding, so equal folded texts and
    // only they give equal bytes.
    if (cp < 0x80) {
        out += char(cp);
    } else if (cp < 0x800) {
        // U+0436 becomes C0 | 10 = D0, then 80 | 36 = B6.
        out += char(0xC0 | (cp >> 6));
        out += char(0x80 | (cp & 0x3F));
    } else if (cp < 0x10000) {
        out += char(0xE0 | (cp >> 12));
        out += char(0x80 | ((cp >> 6) & 0x3F));
        out += char(0x80 | (cp & 0x3F));
    } else {
        out += char(0xF0 | (cp >> 18));
        out += char(0x80 | ((cp >> 12) & 0x3F));
        out += char(0x80 | ((cp >> 6) & 0x3F));
        out += char(0x80 | (cp & 0x3F));
    }
}

void foldFunction(sqlite3_context* ctx, int, sqlite3_value** argv)
{
    const int type = sqlite3_value_type(argv[0]);
    // A blob gets NULL like a NULL does, so a key made from it equals nothing. Numbers go on and
    // are folded as their text.
    if (type == SQLITE_NULL || type == SQLITE_BLOB) {
        sqlite3_result_null(ctx);
        return;
    }
    const auto* t = reinterpret_cast<const char*>(sqlite3_value_text(argv[0]));
    // NULL was dealt with above, so a null pointer here means that SQLite had no memory for the
    // text.
    if (!t) {
        sqlite3_result_error_nomem(ctx);
        return;
    }
    const QByteArray folded = jetFold(t, sqlite3_value_bytes(argv[0]));
    // SQLITE_TRANSIENT makes SQLite copy the bytes at once, since `folded` is gone when the
    // function returns.
    sqlite3_result_text(ctx, folded.constData(), int(folded.size()), SQLITE_TRANSIENT);
}

void likeFunction(sqlite3_context* ctx, int argc, sqlite3_value** argv)
{
    // like(pattern, text [, escape]) implements "text LIKE pattern".
    if (sqlite3_value_type(argv[0]) == SQLITE_NULL || sqlite3_value_type(argv[1]) == SQLITE_NULL) {
        sqlite3_result_null(ctx);
        return;
    }
    QString pattern = argText(argv[0]);
    if (argc == 3 && sqlite3_value_type(argv[2]) != SQLITE_NULL) {
        // An escape character turns the next pattern character into a plain one: write it as
        // a one-character class, which the matcher treats literally.
        const QString esc = argText(argv[2]);
        if (!esc.isEmpty()) {
            QString out;
            for (int i = 0; i < pattern.size(); ++i) {
                // With a backslash as escape, 50\% becomes 50[%]. Only the first character of the
                // escape argument counts, and one at the very end of the pattern has nothing to
                // quote and stays as it is.
                if (pattern[i] == esc[0] && i + 1 < pattern.size()) {
                    out += u'[';
                    out += pattern[++i];
                    out += u']';
                } else {
                    out += pattern[i];
                }
            }
            pattern = out;
        }
    }
    // SQLite hands over the pattern first, while jetLike takes the text first.
    sqlite3_result_int(ctx, jetLike(argText(argv[1]), pattern) ? 1 : 0);
}

void lenFunction(sqlite3_context* ctx, int, sqlite3_value** argv)
{
    if (sqlite3_value_type(argv[0]) == SQLITE_NULL) {
        sqlite3_result_null(ctx);
        return;
    }
    // Counts UTF-16 units, so a character beyond U+FFFF counts as two. A number is measured by its
    // text: 1234 gives 4.
    sqlite3_result_int(ctx, int(argText(argv[0]).size()));
}

void isDateFunction(sqlite3_context* ctx, int, sqlite3_value** argv)
{
    const int type = sqlite3_value_type(argv[0]);
    // NULL gives 0 here, not NULL as in LEN.
    sqlite3_result_int(ctx, type == SQLITE_TEXT && isDateText(argText(argv[0])) ? 1 : 0);
}

void isNumericFunction(sqlite3_context* ctx, int, sqlite3_value** argv)
{
    const int type = sqlite3_value_type(argv[0]);
    bool numeric = type == SQLITE_INTEGER || type == SQLITE_FLOAT;
    if (type == SQLITE_TEXT) numeric = isNumericText(argText(argv[0]));
    sqlite3_result_int(ctx, numeric ? 1 : 0);
}

// One step of a pattern. `c` serves Char only and is held folded; `negate` and `ranges` serve
// Class only, with inclusive bounds kept as written.
struct Token {
    enum Kind { Any, One, Class, Char } kind;
    char32_t c = 0;
    bool negate = false;
    std::vector<std::pair<char32_t, char32_t>> ranges;
};

std::vector<Token> tokenize(const std::u32string& p)
{
    std::vector<Token> out;
    for (size_t i = 0; i < p.size(); ++i) {
        const char32_t c = p[i];
        if (c == U'%') {
            out.push_back(Token{Token::Any, 0, false, {}});
            continue;
        }
        if (c == U'_') {
            out.push_back(Token{Token::One, 0, false, {}});
            continue;
        }
        if (c == U'[') {
            // Without a closing bracket the "[" falls through to the end of the loop and stands
            // for itself.
            const size_t close = p.find(U']', i + 1);
            if (close != std::u32string::npos) {
                Token t{Token::Class, 0, false, {}};
                size_t j = i + 1;
                if (j < close && p[j] == U'!') {
                    t.negate = true;
                    ++j;
                }
                for (; j < close; ++j) {
                    // A range needs both its ends inside the brackets: [a-f] gives a to f, while
                    // [a-] gives the two characters "a" and "-".
                    if (j + 2 < close && p[j + 1] == U'-') {
                        t.ranges.emplace_back(p[j], p[j + 2]);
                        j += 2;
                    } else {
                        t.ranges.emplace_back(p[j], p[j]);
                    }
                }
                out.push_back(std::move(t));
                // The loop's own ++i then steps past the closing bracket.
                i = close;
                continue;
            }
        }
        Token t{Token::Char, 0, false, {}};
        t.c = fold(c);
        out.push_back(std::move(t));
    }
    return out;
}

bool inClass(const Token& t, char32_t c)
{
    // The bounds are not folded, so the character is tried in each case instead: "c" meets [A-F]
    // through its capital. Negation comes after all the tries, so [!A-F] refuses "c" as well.
    const char32_t variants[3] = {c, QChar::toLower(c), QChar::toUpper(c)};
    bool hit = false;
    for (const auto& [lo, hi] : t.ranges)
        for (char32_t v : variants)
            if (v >= lo && v <= hi) hit = true;
    return hit != t.negate;
}

bool matchOne(const Token& t, char32_t c)
{
    switch (t.kind) {
    case Token::One:
        return true;
    case Token::Class:
        return inClass(t, c);
    case Token::Char:
        return t.c == fold(c);
    // jetLike takes up a "%" itself before it asks here.
    case Token::Any:
        break;
    }
    return false;
}

} // namespace

int jetCompare(const char* a, int la, const char* b, int lb)
{
    auto* pa = reinterpret_cast<const unsigned char*>(a);
    auto* pb = reinterpret_cast<const unsigned char*>(b);
    const unsigned char* ea = pa + la;
    const unsigned char* eb = pb + lb;
    while (pa < ea && pb < eb) {
        // Only equal ASCII bytes may be skipped singly. U+0416 (D0 96) and U+0436 (D0 B6) share
        // their first byte; skipping it would compare the rests 96 and B6 and find the letters
        // different.
        if (*pa == *pb && *pa < 0x80) {
            ++pa;
            ++pb;
            continue;
        }
        const char32_t ca = fold(nextCodePoint(pa, ea));
        const char32_t cb = fold(nextCodePoint(pb, eb));
        // The order is that of the folded code points, not of an alphabet: U+0451 sorts after
        // U+044F.
        if (ca != cb) return ca < cb ? -1 : 1;
    }
    if (pa < ea) return 1;
    if (pb < eb) return -1;
    return 0;
}

// Uses the same decoder and folding as jetCompare, so two texts fold to the same bytes exactly
// when jetCompare gives 0. A change to one must be made in the other, or a search by folded key
// finds other rows than JETCI.
QByteArray jetFold(const char* text, int length)
{
    QByteArray out;
    out.reserve(length);
    auto* p = reinterpret_cast<const unsigned char*>(text);
    const unsigned char* end = p + length;
    while (p < end) {
        if (*p < 0x80) {
            const unsigned char c = *p++;
            out += char(c >= 'A' && c <= 'Z' ? c + 32 : c);
            continue;
        }
        appendUtf8(out, fold(nextCodePoint(p, end)));
    }
    return out;
}

bool jetLike(const QString& text, const QString& pattern)
{
    // In UTF-32 each element is a whole code point, so "_" takes one character even beyond U+FFFF.
    const std::u32string s = text.toStdU32String();
    const std::vector<Token> p = tokenize(pattern.toStdU32String());
    // Greedy match with backtracking to the last "%": linear for the patterns we write.
    size_t si = 0, pi = 0, starP = std::string::npos, starS = 0;
    while (si < s.size()) {
        if (pi < p.size() && p[pi].kind == Token::Any) {
            starP = pi++;
            starS = si;
        } else if (pi < p.size() && matchOne(p[pi], s[si])) {
            ++pi;
            ++si;
        } else if (starP != std::string::npos) {
            // The last "%" takes one more character and the rest of the pattern starts again. For
            // "abcb" LIKE "%b" the first "b" matches too early; "%" then grows to "abc" and the
            // final "b" ends both.
            pi = starP + 1;
            si = ++starS;
        } else {
            return false;
        }
    }
    // What is left of the pattern may only be "%", each matching nothing: "a" is LIKE "a%".
    while (pi < p.size() && p[pi].kind == Token::Any)
        ++pi;
    return pi == p.size();
}

bool isDateText(const QString& input)
{
    // The runtime's date forms, and the ISO 8601 time stamps of the audit column NOW.
    static const QRegularExpression isoStamp(QStringLiteral(R"(^\s*\d{4}-\d{2}-\d{2}T\d)"));
    if (isoStamp.match(input).hasMatch()) {
        QString spaced = input.trimmed();
        // Trimming puts the "T" at index 10, after the ten characters of the date:
        // 2024-03-05T10:20 becomes 2024-03-05 10:20.
        spaced[10] = u' ';
        return rt::IsDate(spaced);
    }
    return rt::IsDate(input);
}

bool isNumericText(const QString& input)
{
    return rt::IsNumeric(input);
}

void registerJetDialect(sqlite3* db)
{
    const int flags = SQLITE_UTF8 | SQLITE_DETERMINISTIC;
    sqlite3_create_collation(db, "JETCI", SQLITE_UTF8, nullptr, collateJetCi);
    // Functions under this name replace SQLite's own LIKE on this connection. The form with ESCAPE
    // passes three arguments and needs a registration of its own.
    sqlite3_create_function(db, "like", 2, flags, nullptr, likeFunction, nullptr, nullptr);
    sqlite3_create_function(db, "like", 3, flags, nullptr, likeFunction, nullptr, nullptr);
    sqlite3_create_function(db, "LEN", 1, flags, nullptr, lenFunction, nullptr, nullptr);
    sqlite3_create_function(db, "ISDATE", 1, flags, nullptr, isDateFunction, nullptr, nullptr);
    sqlite3_create_function(db, "ISNUMERIC", 1, flags, nullptr, isNumericFunction, nullptr,
                            nullptr);
    sqlite3_create_function(db, "JETFOLD", 1, flags, nullptr, foldFunction, nullptr, nullptr);
}

} // namespace dbc
