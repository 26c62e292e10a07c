#include "platform/runtime/Text.h"
#include "platform/runtime/Error.h"

#include <gtest/gtest.h>

using namespace rt;

TEST(RuntimeText, TrimRemovesBlanksOnly)
{
    EXPECT_EQ(Trim(QStringLiteral("  a b  ")), QStringLiteral("a b"));
    EXPECT_EQ(Trim(QStringLiteral("\r\n a \t")), QStringLiteral("\r\n a \t"));
    EXPECT_EQ(LTrim(QStringLiteral("  a  ")), QStringLiteral("a  "));
    EXPECT_EQ(RTrim(QStringLiteral("  a  ")), QStringLiteral("  a"));
    EXPECT_EQ(Trim(QStringLiteral("   ")), QString());
}

// A piece of a text is trimmed as the text is, and the result stays inside the piece.
TEST(RuntimeText, TrimOfAViewKeepsToThePiece)
{
    for (const char* text : {"  a b  ", "\r\n a \t", "   ", "", "a", " a", "a "}) {
        const QString s = QString::fromLatin1(text);
        const QStringView v = Trim(QStringView(s));
        EXPECT_EQ(v.toString(), Trim(s)) << text;
        EXPECT_TRUE(v.isEmpty() ||
                    (v.data() >= s.data() && v.data() + v.size() <= s.data() + s.size()))
            << text;
    }
    const QString line = QStringLiteral("x  ГОСТ 1  y");
    EXPECT_EQ(Trim(QStringView(line).mid(1, 10)), u"ГОСТ 1");
}

TEST(RuntimeText, InStrIsOneBased)
{
    const QString s = QStringLiteral("abcabc");
    EXPECT_EQ(InStr(s, QStringLiteral("a")), 1);
    EXPECT_EQ(InStr(2, s, QStringLiteral("a")), 4);
    EXPECT_EQ(InStr(s, QStringLiteral("x")), 0);
    EXPECT_EQ(InStr(7, s, QStringLiteral("a")), 0);
    EXPECT_EQ(InStr(3, s, QString()), 3);
    EXPECT_EQ(InStr(QString(), QStringLiteral("a")), 0);
    EXPECT_EQ(InStr(s, QStringLiteral("BC"), Qt::CaseInsensitive), 2);
    EXPECT_EQ(InStr(QStringLiteral("РАЗРАБОТКА"), QStringLiteral("работка"), Qt::CaseInsensitive),
              4);
    EXPECT_THROW(InStr(0, s, QStringLiteral("a")), Error);
}

TEST(RuntimeText, InStrRevLooksWithinStart)
{
    struct Case {
        const char* text;
        const char* find;
        int start; // -1: from the end
        int at;
    };
    const Case cases[] = {
        {"a\\b\\c", "\\", -1, 4}, {"a\\b\\c", "\\", 3, 2}, {"abcabc", "bc", 5, 2},
        {"abcabc", "bc", 6, 5},   {"a\\b\\c", "x", -1, 0}, {"a\\b\\c", "\\", 9, 0},
    };
    for (const Case& c : cases)
        EXPECT_EQ(InStrRev(QString::fromLatin1(c.text), QString::fromLatin1(c.find), c.start), c.at)
            << c.text << " " << c.find << " " << c.start;
}

TEST(RuntimeText, MidLeftRight)
{
    const QString s = QStringLiteral("Велто");
    EXPECT_EQ(Mid(s, 2), QStringLiteral("елто"));
    EXPECT_EQ(Mid(s, 2, 2), QStringLiteral("ел"));
    EXPECT_EQ(Mid(s, 6), QString());
    EXPECT_EQ(Mid(s, 4, 10), QStringLiteral("то"));
    EXPECT_EQ(Left(s, 2), QStringLiteral("Ве"));
    EXPECT_EQ(Left(s, 20), s);
    EXPECT_EQ(Right(s, 2), QStringLiteral("то"));
    EXPECT_THROW(Mid(s, 0), Error);
    EXPECT_THROW(Left(s, -1), Error);
}

TEST(RuntimeText, ReplaceStartsAtStart)
{
    EXPECT_EQ(Replace(QStringLiteral("a  b  c"), QStringLiteral("  "), QStringLiteral(" ")),
              QStringLiteral("a b c"));
    EXPECT_EQ(Replace(QStringLiteral("abcabc"), QStringLiteral("b"), QStringLiteral("X"), 3),
              QStringLiteral("caXc"));
    EXPECT_EQ(Replace(QStringLiteral("aaa"), QStringLiteral("a"), QStringLiteral("b"), 1, 2),
              QStringLiteral("bba"));
    EXPECT_EQ(Replace(QStringLiteral("Кг кг"), QStringLiteral("кг"), QString(), 1, -1,
                      Qt::CaseInsensitive),
              QStringLiteral(" "));
    EXPECT_EQ(Replace(QStringLiteral("abc"), QString(), QStringLiteral("x")),
              QStringLiteral("abc"));
}

TEST(RuntimeText, SpaceAndString)
{
    EXPECT_EQ(Space(3), QStringLiteral("   "));
    EXPECT_EQ(rt::String(2, QLatin1Char('0')), QStringLiteral("00"));
    EXPECT_EQ(Len(QStringLiteral("ГОСТ")), 4);
}
