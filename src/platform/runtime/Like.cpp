// The BASIC "Like" operator: a pattern compiled once and matched against the whole text.

#include "platform/runtime/Like.h"

#include "platform/runtime/Error.h"

#include <QHash>
#include <vector>

namespace rt {

namespace {

struct Range {
    char32_t from, to;
};

struct Token {
    enum Kind { Literal, Any, Digit, Star, Class } kind = Literal;
    char32_t ch = 0;
    bool negate = false;
    std::vector<Range> ranges;
};

char32_t fold(char32_t c, Qt::CaseSensitivity cs)
{
    return cs == Qt::CaseSensitive ? c : QChar::toCaseFolded(c);
}

[[noreturn]] void invalidPattern()
{
    throw Error(QStringLiteral("Invalid pattern string"), 93);
}

std::vector<Token> compile(const std::u32string& p, Qt::CaseSensitivity cs)
{
    std::vector<Token> out;
    for (size_t i = 0; i < p.size(); ++i) {
        Token t;
        const char32_t c = p[i];
        if (c == U'*') {
            if (!out.empty() && out.back().kind == Token::Star) continue;
            t.kind = Token::Star;
        } else if (c == U'?') {
            t.kind = Token::Any;
        } else if (c == U'#') {
            t.kind = Token::Digit;
        } else if (c == U'[') {
            size_t j = i + 1;
            t.kind = Token::Class;
            if (j < p.size() && p[j] == U'!') {
                t.negate = true;
                ++j;
            }
            bool closed = false;
            while (j < p.size()) {
                char32_t a = p[j];
                if (a == U']') {
                    closed = true;
                    break;
                }
                // A range "a-b" unless the hyphen is the last character of the class.
                if (j + 2 < p.size() && p[j + 1] == U'-' && p[j + 2] != U']') {
                    char32_t b = p[j + 2];
                    if (b < a) invalidPattern();
                    t.ranges.push_back({a, b});
                    j += 3;
                } else {
                    t.ranges.push_back({a, a});
                    ++j;
                }
            }
            if (!closed) invalidPattern();
            i = j;
            // "[]" stands for no character at all.
            if (t.ranges.empty() && !t.negate) continue;
        } else {
            t.ch = fold(c, cs);
        }
        out.push_back(std::move(t));
    }
    return out;
}

bool matchOne(const Token& t, char32_t c, Qt::CaseSensitivity cs)
{
    switch (t.kind) {
    case Token::Literal:
        return fold(c, cs) == t.ch;
    case Token::Any:
        return true;
    case Token::Digit:
        return c >= U'0' && c <= U'9';
    case Token::Class: {
        bool in = false;
        for (const Range& r : t.ranges) {
            if (c >= r.from && c <= r.to) {
                in = true;
                break;
            }
            if (cs == Qt::CaseInsensitive) {
                const char32_t l = QChar::toLower(c), u = QChar::toUpper(c);
                if ((l >= r.from && l <= r.to) || (u >= r.from && u <= r.to)) {
                    in = true;
                    break;
                }
            }
        }
        return in != t.negate;
    }
    case Token::Star:
        break;
    }
    return false;
}

// The program matches a few fixed patterns over many texts (sorts, designation rules), so
// compiled patterns are kept; the store is emptied when it grows past a bound.
const std::vector<Token>& compiled(const QString& pattern, Qt::CaseSensitivity cs)
{
    thread_local QHash<QString, std::vector<Token>> store[2];
    QHash<QString, std::vector<Token>>& m = store[cs == Qt::CaseSensitive ? 0 : 1];
    auto it = m.constFind(pattern);
    if (it != m.constEnd()) return *it;
    std::vector<Token> tok = compile(pattern.toStdU32String(), cs); // may throw: nothing kept
    if (m.size() >= 512) m.clear();
    return *m.insert(pattern, std::move(tok));
}

} // namespace

bool Like(const QString& text, const QString& pattern, Qt::CaseSensitivity cs)
{
    const std::vector<Token>& tok = compiled(pattern, cs);
    const std::u32string s = text.toStdU32String();

    // Two cursors with backtracking to the last star: every other token takes exactly one
    // character, so this finds a match whenever one exists.
    size_t ti = 0, si = 0;
    size_t starTok = std::u32string::npos, starText = 0;
    while (si < s.size()) {
        if (ti < tok.size() && tok[ti].kind == Token::Star) {
            starTok = ti++;
            starText = si;
        } else if (ti < tok.size() && matchOne(tok[ti], s[si], cs)) {
            ++ti;
            ++si;
        } else if (starTok != std::u32string::npos) {
            ti = starTok + 1;
            si = ++starText;
        } else {
            return false;
        }
    }
    while (ti < tok.size() && tok[ti].kind == Token::Star)
        ++ti;
    return ti == tok.size();
}

} // namespace rt
