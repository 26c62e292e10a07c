// The insertion options' decisions: the numeric box check, the offset boxes shown, the line
// spacing entries, the stored first offset and the reference-search caption.

#include "tt/TTOptions.h"

#include <gtest/gtest.h>

using namespace velto::ttoptions;

TEST(TTOptions, NumberBoxCheck)
{
    const SpinnerRange offsets{0, 999};
    struct Case {
        const char* text;
        bool withSpinner;
        const char* after;
        bool red;
        int value; // -1: the spinner keeps its value
    };
    const Case cases[] = {
        {"10", true, "10", false, 10},      {"1234", true, "123", false, 123},
        {"12345", false, "123", false, -1}, {"", true, "0", false, 0},
        {"abc", true, "abc", true, -1},     {"1,5", true, "1,5", false, 2},
        {"2,5", true, "2,5", false, 2}, // halves go to the even number
        {"-5", true, "-5", true, -1},   // outside the spinner's range
        {"-5", false, "-5", false, -1}, // a box without a spinner takes it
        {".", true, ".", true, -1},         {",,", false, ",,", true, -1},
        {"1.", true, "1.", false, 1},       {"1 2", true, "1 2", true, -1},
        {"9999", true, "999", false, 999},
    };
    for (const Case& c : cases) {
        const NumberBoxState s =
            NumberBoxCheck(QString::fromUtf8(c.text),
                           c.withSpinner ? std::optional<SpinnerRange>(offsets) : std::nullopt);
        EXPECT_EQ(s.text, QString::fromUtf8(c.after)) << c.text;
        EXPECT_EQ(s.red, c.red) << c.text;
        EXPECT_EQ(s.spinnerEnabled, !c.red) << c.text;
        EXPECT_EQ(s.spinnerValue.value_or(-1), c.value) << c.text;
    }
    // The rows count may not exceed the total line count, the top end of its spinner.
    const NumberBoxState rows = NumberBoxCheck(QStringLiteral("6"), SpinnerRange{0, 5});
    EXPECT_TRUE(rows.red);
    EXPECT_FALSE(rows.spinnerValue);
}

TEST(TTOptions, OffsetBoxesShownForTheRows)
{
    struct Case {
        const char* rows;
        int total;
        bool upper, left;
    };
    const Case cases[] = {
        {"0", 5, false, true}, {"5", 5, true, false},  {"2", 5, true, true},
        {"00", 5, true, true}, {"0", 0, false, false}, {"05", 5, true, true},
    };
    for (const Case& c : cases) {
        const OffsetVisibility v = OffsetBoxesVisible(QString::fromUtf8(c.rows), c.total);
        EXPECT_EQ(v.upper, c.upper) << c.rows << " of " << c.total;
        EXPECT_EQ(v.left, c.left) << c.rows << " of " << c.total;
    }
}

TEST(TTOptions, LineSpacingFirstOffsetAndTheSearchCaption)
{
    EXPECT_EQ(LineSpacingEntries(), (QStringList{"1", "1,25", "1,5", "1,75", "2"}));
    EXPECT_EQ(LineSpacingEntry(1), 0);
    EXPECT_EQ(LineSpacingEntry(1.75), 3);
    EXPECT_EQ(LineSpacingEntry(1.3), -1);

    struct Case {
        const char* stored;
        double offset;
    };
    for (const Case& c : {Case{"12", 12}, Case{"2,5", 2.5}, Case{"-5", 0}, Case{"abc", 0},
                          Case{"", 0}, Case{"0", 0}})
        EXPECT_DOUBLE_EQ(FirstXOffsetFromText(QString::fromUtf8(c.stored)), c.offset) << c.stored;

    EXPECT_TRUE(FindReferencesLook(true).red);
    EXPECT_FALSE(FindReferencesLook(true).bold);
    EXPECT_FALSE(FindReferencesLook(false).red);
    EXPECT_TRUE(FindReferencesLook(false).bold);
}
