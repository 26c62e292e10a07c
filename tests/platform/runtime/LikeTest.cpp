/*
 * Runs Like on text and pattern pairs, then with case ignored, then on patterns it must refuse. A
 * pattern has to cover the whole text, so partial matches count as failures. Malformed patterns
 * are reported by a thrown rt::Error, not by a false result.
 */
#include "platform/runtime/Like.h"
#include "platform/runtime/Error.h"

#include <gtest/gtest.h>

using rt::Like;

TEST(Like, PatternTable)
{
    struct Case {
        const char* text;
        const char* pattern;
        bool match;
    };
    // An empty class takes up no character, so "a[]b" matches "ab". In "[СД][БЕ] ?*" the ? demands
    // one character after the space, which is why "СБ " fails while "СБ Болт" passes.
    const Case cases[] = {
        {"", "", true},
        {"", "*", true},
        {"a", "", false},
        {"abc", "abc", true},
        {"abc", "ab", false},  // whole text
        {"abc", "ABC", false}, // case-sensitive
        {"abc", "a*", true},
        {"abc", "*c", true},
        {"abc", "*b*", true},
        {"abc", "a?c", true},
        {"ac", "a?c", false},
        {"a1c", "a#c", true},
        {"abc", "a#c", false},
        {"АБВ-01", "*#[-—]##", false},
        {"АБВ.001-01", "*#[-—]##", true},
        {"АБВ.001—01 СБ", "*#[-—]## *", true},
        {"АБВ.001-01.02", "*#[-—]##.##", true},
        {"Б", "[А-Я]", true},
        {"Ё", "[А-Я]", false}, // Ё lies outside А-Я
        {"ё", "[а-я]", false},
        {"Ж", "[!А-Я]", false},
        {"Ё", "[!А-Я]", true},
        {"x", "[!0]", true},
        {"0", "[!0]", false},
        {"-", "[a-]", true}, // hyphen last in a class is itself
        {"-", "[-a]", true},
        {"!", "[a!]", true}, // "!" not first is itself
        {"*", "[*]", true},
        {"a", "[*]", false},
        {"#", "[#]", true},
        {"[", "[[]", true},
        {"a]", "a]", true},
        {"ab", "a[]b", true},
        {"СБ Болт", "[СД][БЕ] ?*", true},
        {"СБ ", "[СД][БЕ] ?*", false},
        {"0,0000015", "0[,.]00000[!0]*", true},
        {"1,5E-07", "#[,.]*E-07", true},
        {"aaab", "*a*b", true},
        {"abab", "*ab", true},
        {"ab", "a**b", true},
        {"𝔸b", "?b", true}, // one character beyond the BMP is one character
    };
    for (const Case& c : cases)
        EXPECT_EQ(Like(QString::fromUtf8(c.text), QString::fromUtf8(c.pattern)), c.match)
            << c.text << " Like " << c.pattern;
}

TEST(Like, CaseInsensitiveWhenAsked)
{
    EXPECT_TRUE(Like(QStringLiteral("ГОСТ 7798"), QStringLiteral("гост*"), Qt::CaseInsensitive));
    // Ignoring case reaches into class ranges too: the small б falls within А-Я here.
    EXPECT_TRUE(Like(QStringLiteral("б"), QStringLiteral("[А-Я]"), Qt::CaseInsensitive));
    EXPECT_FALSE(Like(QStringLiteral("ГОСТ"), QStringLiteral("гост")));
}

TEST(Like, MalformedPatternThrows)
{
    // An open class, a reversed range, a class left open at the end: error 93.
    for (const char* pattern : {"[a", "[z-a]", "a["}) {
        // A try block rather than EXPECT_THROW, because the error's number is checked as well as
        // its type. With "a[" the text is already used up when the open bracket comes, and the
        // error must still be raised.
        try {
            Like(QStringLiteral("a"), QString::fromLatin1(pattern));
            ADD_FAILURE() << pattern << " matched without an error";
        } catch (const rt::Error& e) {
            EXPECT_EQ(e.number(), 93) << pattern;
        }
    }
}
