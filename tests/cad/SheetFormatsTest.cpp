/*
 * Pins down the numeric conventions of the sheet formats: how far a measured side may stray from a
 * format, which slot a frame style name occupies, and how a list choice becomes a sheet number.
 * The three tests share no fixture; the first runs SheetFormatsInit before its lookups, and the
 * last needs a context scope and a scripted responder because a bad choice reports a message.
 * Slots and choices are checked as plain numbers, so reordering a list breaks them even when its
 * names stay right.
 */
#include "cad/SheetFormats.h"

#include "core/Context.h"
#include "support/TestSupport.h"

#include <gtest/gtest.h>

using namespace velto;

TEST(SheetFormats, FormatBySizeInEitherOrientationWithinTwoMillimetres)
{
    SheetFormatsInit();
    // The tolerance is strict: 421.9 is 1.9 off 420 and still gives A3, 422 is exactly 2 off and
    // gives an empty name. 418.0001 passes from below.
    struct {
        double a, b;
        const char* name;
    } cases[] = {
        {420, 297, "A3"},   {297, 420, "A3"},     {421.9, 297, "A3"}, {422, 297, ""},
        {297, 841, "A4x4"}, {0, 297, ""},         {1189, 841, "A0"},  {1189, 1682, "A0x2"},
        {210, 297, "A4"},   {148.5, 210.5, "A5"}, {100, 100, ""},     {297, 418.0001, "A3"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(SheetFormatBySize(c.a, c.b), QString::fromUtf8(c.name)) << c.a << " x " << c.b;
    EXPECT_EQ(SheetFormatTable()[24].name, QStringLiteral("A0x3"));
}

TEST(SheetFormats, FrameStyleNamesHaveNinetyFiveSlots)
{
    const QStringList n = FrameStyleNames();
    ASSERT_EQ(n.size(), 95);
    // A format takes four slots (h1, v1, h2, v2), but A4 has only v1 and v2, at 65 and 66. A4x3 to
    // A4x9 then fill 67 + 7 * 4 - 1 = 94, the last slot.
    const std::pair<int, const char*> slots[] = {
        {0, ""},           {1, "ESKD_A0h1"},    {2, "ESKD_A0v1"},    {3, "ESKD_A0h2"},
        {4, "ESKD_A0v2"},  {5, "ESKD_A0x2h1"},  {64, "ESKD_A3x7v2"}, {65, "ESKD_A4v1"},
        {66, "ESKD_A4v2"}, {67, "ESKD_A4x3h1"}, {94, "ESKD_A4x9v2"},
    };
    for (const auto& [slot, name] : slots)
        EXPECT_EQ(n[slot], QString::fromLatin1(name)) << slot;
    EXPECT_EQ(n.filter(QStringLiteral("A5")).size(), 0);
    EXPECT_EQ(n.filter(QStringLiteral("ESKD_A4h")).size(), 0);
}

TEST(SheetFormats, SheetNumberByChoice)
{
    velto::ContextScope scope;
    testing_support::ScriptedResponder messages;
    // Sheet 2 of 3 active; the choices are the current, the first, the last, then numbers.
    struct Case {
        long choice;
        bool add;
        long sheet;
    };
    // From 3 on, a choice is the sheet number plus 2: 5 gives sheet 3. When adding, 6 gives the
    // new sheet 4, and 9 is cut down to 4 as well.
    const Case cases[] = {
        {0, false, 2}, {1, false, 1}, {2, false, 3}, {5, false, 3}, {9, true, 4}, {6, true, 4},
    };
    for (const Case& c : cases)
        EXPECT_EQ(SheetNumberByChoice(2, 3, c.choice, c.add), c.sheet)
            << c.choice << (c.add ? " adding" : "");
    EXPECT_TRUE(messages.messages().empty());
    // Without adding, choice 6 means sheet 4 of 3, so the result is 0 and one message appears.
    EXPECT_EQ(SheetNumberByChoice(2, 3, 6, false), 0);
    ASSERT_EQ(messages.messages().size(), 1u);
    EXPECT_EQ(messages.last().text, QStringLiteral("Выбранный лист не найден"));
    EXPECT_EQ(messages.last().icon, wid::Icon::Exclamation);
}
