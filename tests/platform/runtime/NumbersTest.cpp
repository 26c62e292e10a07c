/*
 * Checks the conversions between text and numbers, the rounding rules and the number patterns,
 * mostly through tables of literal cases. Reading comes in two strengths: Val takes whatever
 * number leads the text, while IsNumeric and CDbl want the whole text to be one. Both take comma
 * or point as the decimal sign, whereas output is written with a comma. Rounding also comes in two
 * kinds, halves to even and halves away from zero, and the tables show which function uses which.
 */
#include "platform/runtime/Numbers.h"
#include "platform/runtime/Error.h"

#include <gtest/gtest.h>

using namespace rt;

TEST(RuntimeNumbers, ValReadsTheLeadingNumber)
{
    struct Case {
        const char* text;
        double value;
    };
    // Val stops where the number ends and gives 0 if none leads. Spaces between digits are passed
    // over ("1 000" is 1000), a second separator ends the number ("1,5,6" is 1.5), and an exponent
    // without digits is dropped ("1e" is 1).
    const Case cases[] = {
        {"", 0},      {"abc", 0},        {"12", 12},      {"  12  ", 12}, {"1,5 кг", 1.5},
        {"1.5", 1.5}, {"-3.5e2x", -350}, {"1 000", 1000}, {"12abc", 12},  {"1,5,6", 1.5},
        {".5", 0.5},  {"1e", 1},         {"+7", 7},       {"--1", 0},
    };
    for (const Case& c : cases)
        EXPECT_DOUBLE_EQ(Val(QString::fromUtf8(c.text)), c.value) << c.text;
}

// Texts longer than any integer type holds are numbers all the same (a number in a drawing's
// text or a workbook cell may have any length).
TEST(RuntimeNumbers, LongNumbersAreRead)
{
    // Beyond the signed 64-bit limit of about 9.22e18, so digits gathered in such an integer would
    // overflow.
    const QString big = QStringLiteral("12345678901234567890");
    const QString small = QStringLiteral("-0,00000000000000000125");
    EXPECT_DOUBLE_EQ(Val(big), 12345678901234567890.0);
    EXPECT_DOUBLE_EQ(Val(small), -1.25e-18);
    EXPECT_TRUE(IsNumeric(big));
    EXPECT_DOUBLE_EQ(CDbl(big), 12345678901234567890.0);
    EXPECT_DOUBLE_EQ(CDbl(small), -1.25e-18);
    EXPECT_FALSE(IsNumeric(big + big + QStringLiteral(" кг")));
}

TEST(RuntimeNumbers, IsNumericAndCDblAcceptCommaAndPoint)
{
    struct Case {
        const char* text;
        bool numeric;
        double value;
    };
    // "1e" and "1 000", which Val reads as 1 and 1000, are refused here. The 0 in a refused row is
    // a filler: CDbl must throw, so it is not compared.
    const Case cases[] = {
        {"1,5", true, 1.5},  {"1.5", true, 1.5},        {" -2 ", true, -2},
        {"+3", true, 3},     {"1,5E-07", true, 1.5e-7}, {"1e3", true, 1000},
        {",5", true, 0.5},   {"5,", true, 5},           {"", false, 0},
        {" ", false, 0},     {"abc", false, 0},         {"1,5,6", false, 0},
        {"1.5,6", false, 0}, {"12 кг", false, 0},       {",", false, 0},
        {"1e", false, 0},    {"1 000", false, 0},
    };
    for (const Case& c : cases) {
        const QString t = QString::fromUtf8(c.text);
        EXPECT_EQ(IsNumeric(t), c.numeric) << c.text;
        if (c.numeric)
            EXPECT_DOUBLE_EQ(CDbl(t), c.value) << c.text;
        else
            EXPECT_THROW(CDbl(t), Error) << c.text;
    }
}

TEST(RuntimeNumbers, CStrOfDouble)
{
    struct Case {
        double v;
        const char* text;
    };
    // At most 15 significant digits are shown, so 0.1 + 0.2, stored as 0.30000000000000004, reads
    // "0,3". 1e15 would need a sixteenth digit and turns to an exponent; among the small values
    // 0.000001 stays plain and 1.5e-7 does not.
    const Case cases[] = {
        {0, "0"},
        {1, "1"},
        {-1.5, "-1,5"},
        {0.1 + 0.2, "0,3"},
        {1.0 / 3, "0,333333333333333"},
        {1.0 / 30, "3,33333333333333E-02"},
        {123456789012345.0, "123456789012345"},
        {1e15, "1E+15"},
        {0.0001, "0,0001"},
        {0.000001, "0,000001"},
        {1.5e-7, "1,5E-07"},
        {2.5e-12, "2,5E-12"},
        {150 * 0.1, "15"},
        {1234.5678, "1234,5678"},
        {-0.05, "-0,05"},
        {1e20, "1E+20"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(CStr(c.v), QString::fromUtf8(c.text)) << c.v;
    EXPECT_EQ(CStr(42), QStringLiteral("42"));
}

TEST(RuntimeNumbers, SinglePrecision)
{
    // A single shown with a double's digits carries its binary error; shown as a single it
    // reads as written.
    EXPECT_EQ(CStr(double(CSng(0.1))), QStringLiteral("0,100000001490116"));
    EXPECT_EQ(CSng(150) * CSng(0.1), 15.0f);
    EXPECT_EQ(CStrSingle(CSng(150) * CSng(0.1)), QStringLiteral("15"));
    EXPECT_EQ(CStrSingle(CSng(0.1)), QStringLiteral("0,1"));
    EXPECT_EQ(CStrSingle(1.0f / 3), QStringLiteral("0,3333333"));
    // A single shows at most seven digits, so 1e7, which has eight, goes to the exponent form.
    EXPECT_EQ(CStrSingle(1e7f), QStringLiteral("1E+07"));
    EXPECT_EQ(CSng(QStringLiteral("2,5")), 2.5f);
    // 1e300 is far above the largest float, about 3.4e38, and must raise Error instead of becoming
    // infinity.
    EXPECT_THROW(CSng(1e300), Error);
}

TEST(RuntimeNumbers, WholeNumbersRoundHalvesToEven)
{
    struct Case {
        double v;
        int whole;
    };
    const Case cases[] = {
        {0.5, 0},   {1.5, 2},   {2.5, 2},    {3.5, 4},    {-0.5, 0},
        {-1.5, -2}, {-2.5, -2}, {2.4999, 2}, {2.5001, 3}, {32767.4, 32767},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(CInt(c.v), c.whole) << c.v;
        EXPECT_EQ(CLng(c.v), c.whole) << c.v;
    }
    EXPECT_EQ(CInt(QStringLiteral("2,5")), 2);
    // The limit applies to the rounded value: 32767.4 rounds to 32767 and passes, while 32767.5
    // rounds to the even 32768 and is out of range.
    EXPECT_THROW(CInt(32767.5), Error);
    EXPECT_THROW(CInt(-40000.0), Error);
    EXPECT_EQ(CLng(40000.0), 40000);
    EXPECT_THROW(CLng(3e9), Error);
    EXPECT_THROW(CInt(QStringLiteral("x")), Error);
}

TEST(RuntimeNumbers, RoundToDigits)
{
    struct Case {
        double v;
        int digits;
        double even;
        double up;
    };
    // Halves are judged by the decimal as written. 1.005 is stored slightly below itself, yet
    // counts as a half at two digits: Round goes to the even 1.00, RoundHalfUp to 1.01. For
    // negatives, up means away from zero, so -2.5 gives -3.
    const Case cases[] = {
        {2.5, 0, 2, 3},         {3.5, 0, 4, 4},        {0.125, 2, 0.12, 0.13},
        {0.135, 2, 0.14, 0.14}, {1.005, 2, 1.0, 1.01}, {-2.5, 0, -2, -3},
        {2.675, 2, 2.68, 2.68}, {0.4, 0, 0, 0},        {12.3456, 3, 12.346, 12.346},
        {9.995, 2, 10.0, 10.0},
    };
    for (const Case& c : cases) {
        EXPECT_DOUBLE_EQ(Round(c.v, c.digits), c.even) << c.v << " " << c.digits;
        EXPECT_DOUBLE_EQ(RoundHalfUp(c.v, c.digits), c.up) << c.v << " " << c.digits;
    }
    // Int goes down to the next lower whole number and Fix cuts towards zero, so they part only on
    // negative fractions.
    EXPECT_DOUBLE_EQ(Int(-1.5), -2);
    EXPECT_DOUBLE_EQ(Fix(-1.5), -1);
}

TEST(RuntimeNumbers, FormatPatterns)
{
    struct Case {
        double v;
        const char* pattern;
        const char* text;
    };
    // Format rounds halves away from zero, so 2.5 under "0" is 3 where Round gives 2. A result
    // that rounds to zero loses its minus sign, and # leaves out a zero that 0 would show.
    // Sections split by semicolons serve positive, negative and zero values; the negative one gets
    // no minus of its own, hence "(5)".
    const Case cases[] = {
        {2.5, "0", "3"},
        {0.4, "0", "0"},
        {45.3, "0", "45"},
        {-0.4, "0", "0"},
        {1.5, "0.0", "1,5"},
        {1.25, "0.0", "1,3"},
        {7.8, "0.00", "7,80"},
        {0.005, "0.00", "0,01"},
        {1234.5, "0.000", "1234,500"},
        {0.0000015, "0.000000", "0,000002"},
        {0.00000015, "0.00000000", "0,00000015"},
        {5, "00", "05"},
        {123, "00", "123"},
        {0, "#", ""},
        {12.5, "#", "13"},
        {0.5, "#.##", ",5"},
        {1.5, "0.0#", "1,5"},
        {1.567, "0.0#", "1,57"},
        {-7.25, "0.0", "-7,3"},
        {1234567, "#,##0", "1\u00A0234\u00A0567"},
        {0.25, "0%", "25%"},
        {-5, "0;(0)", "(5)"},
        {0, "0;(0);\"ноль\"", "ноль"},
        {3, "0 \"шт.\"", "3 шт."},
    };
    for (const Case& c : cases)
        EXPECT_EQ(Format(c.v, QString::fromUtf8(c.pattern)), QString::fromUtf8(c.text))
            << c.v << " " << c.pattern;
}

TEST(RuntimeNumbers, FormatOfText)
{
    // A number or a date in the text is formatted; any other text stays as it is.
    struct Case {
        const char* text;
        const char* pattern;
        const char* shown;
    };
    // Unreadable text comes back unchanged with no Error, unlike CDbl, which throws on "abc".
    const Case cases[] = {
        {"2,345", "0.00", "2,35"},
        {"abc", "0.00", "abc"},
        {"5.1.2026", "dd.mm.yy", "05.01.26"},
        {"не дата", "dd.mm.yy", "не дата"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(Format(QString::fromUtf8(c.text), QString::fromUtf8(c.pattern)),
                  QString::fromUtf8(c.shown))
            << c.text << " " << c.pattern;
}

// Plain digits are read as CLng reads them; anything else is left to the general reading.
TEST(RuntimeNumbers, PlainWholeNumbersAreTheirCLng)
{
    // Nine digits at most, so the value stays below 2147483647 and cannot overflow a 32-bit
    // integer; leading zeros are allowed.
    for (const char* plain : {"0", "7", "007", "42", "123456789"}) {
        const QString t = QString::fromLatin1(plain);
        // ASSERT ends the test here, since the next line dereferences the optional.
        ASSERT_TRUE(rt::PlainWholeNumber(t).has_value()) << plain;
        EXPECT_EQ(*rt::PlainWholeNumber(t), rt::CLng(t)) << plain;
    }
    // The last two are digit ones from other scripts, which Unicode also classes as digits; only 0
    // to 9 count as plain. Empty text gives no value rather than 0, and ten digits are refused
    // even where the number would fit.
    for (const QString& other :
         {QString(), QStringLiteral("1234567890"), QStringLiteral(" 1"), QStringLiteral("1 "),
          QStringLiteral("-1"), QStringLiteral("+1"), QStringLiteral("1,5"), QStringLiteral("1.5"),
          QStringLiteral("1E3"), QStringLiteral("\u0661"), QStringLiteral("\uFF11")})
        EXPECT_FALSE(rt::PlainWholeNumber(other).has_value()) << other.toStdString();
}
