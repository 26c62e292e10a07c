// What the section buttons and the component menu allow for the row shown, and the row a right
// press means.

#include "ui/specification/SpecSectionControls.h"
#include "support/QtText.h"

#include <gtest/gtest.h>
#include <ostream>

namespace {

// "1" enabled, "0" disabled, for the six buttons in their order.
std::string enabledOf(const std::array<velto::SpecSectionButton, 6>& b)
{
    // Packing the six flags into one string lets a failed comparison print the whole row of
    // buttons at once, by position: "010000" is deta alone.
    std::string out;
    for (const auto& x : b)
        out += x.enabled ? '1' : '0';
    return out;
}

} // namespace

TEST(SpecSectionControls, TheButtonsFollowTheKeyTheSettingAndTheRecord)
{
    // After the key, the flags are filled by position, so a new field in the middle of
    // SpecSectionInput would silently shift them. For deta, recognition on leaves only its own
    // button (010000), while off opens all but stan (110111). On a standard item the "=" adds deta
    // to stan and mate: 011010 against 001010.
    const struct {
        const char* what;
        velto::SpecSectionInput in;
        const char* enabled; // sbor deta stan prch mate othe
    } cases[] = {
        {"part, recognition on", {u("deta"), true, false, false, false, false}, "010000"},
        {"part, recognition off", {u("deta"), false, false, false, false, false}, "110111"},
        {"standard with =, recognition off",
         {u("stan"), false, true, true, false, false},
         "011010"},
        {"standard without =, recognition off",
         {u("stan"), false, true, false, false, false},
         "001010"},
        {"leader-note other item", {u("lnprch"), false, false, false, false, false}, "000111"},
        {"blank", {u("mate_lock"), true, false, false, true, false}, "000100"},
        {"substitute", {u("deta_lock"), true, false, false, false, true}, "010000"},
        {"substitute and blank", {u("prch_lock"), true, false, false, true, true}, "000100"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(enabledOf(velto::SpecSectionButtons(c.in)), c.enabled) << c.what;

    // The "_adop" ending does not hide the section: the key still presses the stan button, index
    // 2, and no other.
    const auto stan = velto::SpecSectionButtons({u("stan_adop"), true, true, false, false, false});
    for (size_t i = 0; i < stan.size(); ++i)
        EXPECT_EQ(stan[i].pressed, i == 2) << i;
}

TEST(SpecSectionControls, TheEntryOfThePressedButtonIsInCapitals)
{
    // The "&" of the keyboard shortcut keeps its place while the letters around it change case.
    EXPECT_EQ(velto::SpecSectionEntryCaption(u("С&тандартные изделия"), true),
              u("С&ТАНДАРТНЫЕ ИЗДЕЛИЯ"));
    // Going back lowers every letter but the first.
    EXPECT_EQ(velto::SpecSectionEntryCaption(u("С&ТАНДАРТНЫЕ ИЗДЕЛИЯ"), false),
              u("С&тандартные изделия"));
    // A caption already in its usual form passes unchanged: the first letter is counted after the
    // "&", so it does not become "&детали".
    EXPECT_EQ(velto::SpecSectionEntryCaption(u("&Детали"), false), u("&Детали"));
}

TEST(SpecSectionControls, TheItemNumberEntryNeedsExecutionsANumberAndNoCommonData)
{
    // The first row meets every condition, and the later ones break one at a time: a single
    // execution, the number "0", an empty number, common data. The check mark needs an enabled
    // entry too, so poziAsPrev set with one execution still gives an unchecked one.
    const struct {
        int executions;
        const char* item;
        bool constData, poziAsPrev, enabled, checked;
    } cases[] = {
        {2, "12", false, true, true, true},   {2, "12", false, false, true, false},
        {1, "12", false, true, false, false}, {2, "0", false, true, false, false},
        {2, "", false, true, false, false},   {2, "12", true, true, false, false},
    };
    for (const auto& c : cases) {
        const velto::SpecEntryState e =
            velto::SpecPoziAsPrevEntry(c.executions, u(c.item), c.constData, c.poziAsPrev);
        EXPECT_EQ(e.enabled, c.enabled) << c.executions << c.item << c.constData;
        EXPECT_EQ(e.checked, c.checked) << c.executions << c.item << c.constData;
    }
}

TEST(SpecSectionControls, SubstituteBoughtArticleAndBlankEntries)
{
    // The two entries follow different arguments: the first one set takes add away, the second one
    // set allows del.
    EXPECT_TRUE(velto::SpecSubstituteEntriesOf(false, false).add.enabled);
    EXPECT_FALSE(velto::SpecSubstituteEntriesOf(false, false).del.enabled);
    EXPECT_FALSE(velto::SpecSubstituteEntriesOf(true, false).add.enabled);
    EXPECT_TRUE(velto::SpecSubstituteEntriesOf(false, true).del.enabled);

    // Enabling needs a prch key, with or without the "vc" prefix but not locked, no adaptation,
    // and a path that is either an assembly or part in any letter case or, as in the vcprch row,
    // empty. The mark follows the part flag only while enabled: the stan row has it set and stays
    // unchecked.
    const struct {
        const char* key;
        const char* path;
        bool adapted, part, enabled, checked;
    } bought[] = {
        {"prch", "/p/Двигатель.iam", false, true, true, true},
        {"prch", "/p/Двигатель.IPT", false, false, true, false},
        {"vcprch", "", false, false, true, false},
        {"prch_lock", "/p/Двигатель.iam", false, false, false, false},
        {"prch", "/p/Двигатель.iam", true, false, false, false},
        {"prch", "/p/Двигатель.idw", false, false, false, false},
        {"stan", "/p/Болт.ipt", false, true, false, false}, // outside the other items
    };
    for (const auto& b : bought) {
        const velto::SpecEntryState e =
            velto::SpecBoughtArticleEntry(u(b.key), u(b.path), b.adapted, b.part);
        EXPECT_EQ(e.enabled, b.enabled) << b.key << b.path;
        EXPECT_EQ(e.checked, b.checked) << b.key << b.path;
    }

    const velto::SpecEntryState blank = velto::SpecZagotForEntry(u("vcprch"), true, true);
    EXPECT_TRUE(blank.enabled && blank.visible && blank.checked);
    // Without a blank the entry is hidden as well as disabled.
    const velto::SpecEntryState none = velto::SpecZagotForEntry(u("prch"), false, false);
    EXPECT_FALSE(none.enabled || none.visible);
}

TEST(SpecSectionControls, AStandardItemIsOfferedTheRowsOfItsStandardAndSize)
{
    // The window's catalogue rows: id, (empty), stored name.
    const velto::TextTable catalogue = {{u("1"), u(""), u("Болт М6х20 ГОСТ 7798-70")},
                                        {u("2"), u(""), u("Болт М8х30 ГОСТ 7798-70")},
                                        {u("3"), u(""), u("Болт M8х40 ГОСТ 7798-70")},
                                        {u("4"), u(""), u("Винт М6 ГОСТ 1491-80")}};
    // Both spellings of the prefix are listed because a text with "GOST 7798-70" must still find
    // rows stored with "ГОСТ 7798-70".
    const QStringList prefixes = {u("GOST"), u("ГОСТ")};
    // The fourth row drops out by its standard, 1491-80. The third name is spelt with a Latin "M"
    // and the first two with a Cyrillic one; they look alike, but retyping either would change
    // which rows the size check below keeps.
    const QStringList all = {u("Болт М6х20 ГОСТ 7798-70"), u("Болт М8х30 ГОСТ 7798-70"),
                             u("Болт M8х40 ГОСТ 7798-70")};
    // A Cyrillic «М» in the file name gives no size: every row of the standard.
    EXPECT_EQ(velto::SpecStandardChoices(u("Болт М6 ГОСТ 7798-70"), u("Болт М6.ipt"), catalogue,
                                         prefixes),
              all);
    EXPECT_EQ(velto::SpecStandardChoices(u("Болт М6 GOST 7798-70"), u("Болт М6.ipt"), catalogue,
                                         prefixes),
              all);
    // A Latin «M» gives the size; two of them give none.
    EXPECT_EQ(velto::SpecStandardChoices(u("Болт М8 ГОСТ 7798-70"), u("Болт M8.ipt"), catalogue,
                                         prefixes),
              QStringList{u("Болт M8х40 ГОСТ 7798-70")});
    EXPECT_EQ(
        velto::SpecStandardChoices(u("Болт ГОСТ 7798-70"), u("M8 M10.ipt"), catalogue, prefixes),
        all);
}

TEST(SpecSectionControls, TheMenuEntriesOfAKindOfRow)
{
    // The separator is expected only where there are entries on both sides of it: stan has
    // applyCur alone and nocompprch has changeQuantity alone, so neither gets one, while the
    // virtual and leader-note rows have both.
    const struct {
        const char* key;
        bool leaderNote, virtualComponent;
        bool applyCur, separator, changeQuantity;
    } cases[] = {
        {"stan", false, false, true, false, false},
        {"nocompprch", false, false, false, false, true},
        {"vcstan", false, true, true, true, true},
        {"lnprch", true, false, true, true, true},
    };
    for (const auto& c : cases) {
        const velto::SpecRowMenuEntries e =
            velto::SpecRowMenuEntriesOf(u(c.key), c.leaderNote, c.virtualComponent);
        EXPECT_EQ(e.applyCur, c.applyCur) << c.key;
        // fileToNaim has no column of its own, as it must always go along with applyCur.
        EXPECT_EQ(e.fileToNaim, c.applyCur) << c.key;
        EXPECT_EQ(e.separator, c.separator) << c.key;
        EXPECT_EQ(e.changeQuantity, c.changeQuantity) << c.key;
    }
}

TEST(SpecSectionControls, TheRowUnderARightPress)
{
    // Rows 300 twips high (20 pixels), the header strip counted as the first.
    const struct {
        int top;
        double y;
        int rows, row;
    } cases[] = {
        {0, 300, 10, 1}, {0, 590, 10, 1},   {0, 600, 10, 2},
        {5, 300, 10, 6}, {0, 9000, 10, 10}, // below the last row: the last
        {0, 100, 10, 0},                    // on the header strip of a list at its top: none
    };
    // The row is the top row plus the whole row heights above the press, held to the row count.
    // With a height of 300, y = 590 gives 0 + 1 and y = 600 gives 0 + 2; a top of 5 with y = 300
    // gives 6; y = 9000 would give 30 and is cut to 10.
    for (const auto& c : cases)
        EXPECT_EQ(velto::SpecRowUnderPress(c.top, c.y, 15, 300, c.rows), c.row)
            << c.top << " " << c.y;
}

TEST(SpecSectionControls, TheNamesOfferedForARow)
{
    // Field 1 is the designation and field 2 the name; the offered text joins them with a blank.
    const velto::TextTable sbor = {{u("1"), u("АБВГ.301100.000"), u("Привод")},
                                   {u("2"), u("Изделие-1"), u("Узел")}};
    // An empty catalogue holds one empty row, which offers nothing.
    const velto::TextTable prch = {{u("5"), u(""), u("Двигатель АИР56А4")}, {u(""), u(""), u("")}};
    const velto::TextTable stan = {{u("7"), u(""), u("Болт М6х20 ГОСТ 7798-70")},
                                   {u("8"), u(""), u("Винт М6 ГОСТ 1491-80")}};
    // The set holds the addresses of the local tables, so they must outlive it; a null place is a
    // list that is not given.
    const velto::SpecNaimCatalogues c{&sbor, nullptr, &stan, &prch, nullptr};
    const QStringList prefixes = {u("ГОСТ")};

    // Assemblies are not filtered by the record's own name: "Привод" is passed, and the row "Узел"
    // is offered too.
    const auto assemblies =
        velto::SpecNaimChoicesOf(u("sbor_adop"), u("Привод"), u(""), c, prefixes);
    // Stops the test before the indexing below could run past a shorter list.
    ASSERT_EQ(assemblies.size(), 2u);
    EXPECT_EQ(assemblies[0].text, u("АБВГ.301100.000 Привод"));
    EXPECT_EQ(assemblies[0].picture, u("sbor"));
    EXPECT_EQ(assemblies[1].picture, u("othe")); // a designation of no assembly shape

    // The "ln" prefix leads to the same list as prch. Its two rows give one choice, since the
    // empty one is skipped.
    const auto others = velto::SpecNaimChoicesOf(u("lnprch"), u(""), u(""), c, prefixes);
    ASSERT_EQ(others.size(), 1u);
    EXPECT_EQ(others[0].picture, u("prch"));

    // "Болт.ipt" names no size, so the standard alone decides: 7798-70 keeps the bolt and drops
    // the screw of 1491-80.
    const auto standard =
        velto::SpecNaimChoicesOf(u("stan"), u("Болт М6 ГОСТ 7798-70"), u("Болт.ipt"), c, prefixes);
    ASSERT_EQ(standard.size(), 1u);
    EXPECT_EQ(standard[0].text, u("Болт М6х20 ГОСТ 7798-70"));

    // An othe row is offered nothing even though other lists in the set are filled.
    EXPECT_TRUE(velto::SpecNaimChoicesOf(u("othe"), u(""), u(""), c, prefixes).empty());
    EXPECT_TRUE(velto::SpecNaimChoicesOf(u("mate"), u(""), u(""), c, prefixes).empty());
}
