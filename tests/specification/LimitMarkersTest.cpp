/*
 * Checks the life of a limit marker: its settings key is chosen, its position is loaded as an
 * offset from a box, it is dragged, its offset is saved, and the note marker is switched between
 * forms. The stored number is relative to the left edge of the marker's own box, so loading adds
 * that edge and saving takes it off again. The tests share the program context: the settings store
 * holds the offsets, and VariantSpec picks the form. The fixture therefore sets both before a test
 * body runs.
 */
#include "specification/LimitMarkers.h"
#include "SpecTestSupport.h"
#include "core/Context.h"
#include "core/Settings.h"
#include "platform/system/SettingsStore.h"
#include "support/QtText.h"

#include <gtest/gtest.h>

using namespace velto;

namespace {

// A settings store of the test's own.
class MarkerSettings : public ::testing::Test {
protected:
    MarkerSettings()
    {
        // The store lies in a temporary directory of this fixture object, so a test starts with no
        // stored offsets and the first-run case can be seen.
        ctx().settingsStore = std::make_shared<sys::SettingsStore>(dir.path());
        ctx().settings->VariantSpec = u("0");
    }
    // An absent key gives an empty optional, which differs from a stored empty text; the tests use
    // this to prove that nothing was written.
    std::optional<QString> stored(const char* key) const
    {
        return ctx().settingsStore->read(ctx().ExeName, u("Settings"), u(key));
    }
    // A failed ASSERT leaves just this helper, not the test that called it.
    void store(const char* key, const QString& value)
    {
        ASSERT_TRUE(ctx().settingsStore->write(ctx().ExeName, u("Settings"), u(key), value));
    }

    QTemporaryDir dir;
    // The boxes are left, top, width, height, so this one spans 1000 to 5000 across.
    const TwipsRect nameBox{1000, 2000, 4000, 900};
    const TwipsRect noteBox{6000, 2000, 3000, 900};
    const TwipsRect notesBox{1000, 4000, 8000, 1500};
};

// Left 7, Top 8 and Height 9 match no box, so a field that a call left alone can be told from one
// it set.
LimitMarker Marker(int index)
{
    LimitMarker m;
    m.Index = index;
    m.Width = 30;
    m.Left = 7;
    m.Top = 8;
    m.Height = 9;
    return m;
}

} // namespace

TEST(LimitMarkerKeys, ByWindowMarkerAndForm)
{
    // The form changes the key of marker 1 alone. "frmspec" in lower case gets the Sect key, so
    // the window name is compared with regard to case. An index outside 0 to 2 gives an empty key.
    const struct {
        int index;
        const char* window;
        const char* variant;
        const char* key;
    } cases[] = {
        {0, "frmSpec", "0", "LimitForNaimSpec"},
        {1, "frmSpec", "0", "LimitForPrimSpecA"},
        {1, "frmSpec", "1", "LimitForPrimSpecB"},
        {2, "frmSpec", "1", "LimitForNoteSpec"},
        {0, "frmSect", "0", "LimitForNaimSect"},
        {1, "frmSect", "0", "LimitForPrimSectA"},
        {1, "frmSect", "1", "LimitForPrimSectB"},
        {2, "frmSect", "0", "LimitForNoteSect"},
        {1, "frmspec", "1", "LimitForPrimSectB"},
        {3, "frmSpec", "0", ""},
        {-1, "frmSect", "0", ""},
    };
    for (const auto& c : cases)
        EXPECT_EQ(LimitMarkerKey(c.index, u(c.window), u(c.variant)), u(c.key))
            << c.index << " " << c.window << " " << c.variant;
    EXPECT_EQ(LimitMarkerLetter(u("0")), u("А"));
    EXPECT_EQ(LimitMarkerLetter(u("1")), u("Б"));
    // The mask names the set of learnt line breaks for the form; the switching test below teaches
    // a break under SP_PRMB.
    EXPECT_EQ(LimitMarkerNoteMask(u("0")), u("SP_PRMA"));
    EXPECT_EQ(LimitMarkerNoteMask(u("1")), u("SP_PRMB"));
}

TEST_F(MarkerSettings, FirstRunPutsEachMarkerInTheMiddleOfItsBox)
{
    // With nothing stored the offset is half the box width: 4000 / 2 = 2000 for the name, 3000 / 2
    // = 1500 for the note.
    LimitMarker name = Marker(0), note = Marker(1);
    QString letter;
    LimitMarkerLoad(name, nameBox, u("LimitForNaimSpec"));
    LimitMarkerLoad(note, noteBox, u("LimitForPrimSpecA"), &letter);
    EXPECT_FLOAT_EQ(name.Left, 1000 + 2000);
    EXPECT_FLOAT_EQ(name.Top, 2000);
    EXPECT_FLOAT_EQ(name.Height, 900);
    EXPECT_FLOAT_EQ(name.Width, 30); // the width stays
    EXPECT_FLOAT_EQ(note.Left, 6000 + 1500);
    EXPECT_EQ(letter, u("А"));
    // The key passed next is still that of form A, yet the letter changes: it comes from
    // VariantSpec and not from the key.
    ctx().settings->VariantSpec = u("1");
    LimitMarkerLoad(note, noteBox, u("LimitForPrimSpecA"), &letter);
    EXPECT_EQ(letter, u("Б"));
}

TEST_F(MarkerSettings, StoredOffsetIsShownAsStoredEvenBeyondTheBox)
{
    // Decimal comma and point are both read. "0" is a real offset and puts the marker on the left
    // edge, unlike an empty text, which gives the middle.
    const struct {
        const char* text;
        float left;
    } cases[] = {
        {"1234,5", 1000 + 1234.5f},
        {"1234.5", 1000 + 1234.5f},
        {"9000", 1000 + 9000}, // wider than the box, from a wider window
        {"0", 1000},
        // A stored text that is no number counts as absent.
        {"широко", 1000 + 2000},
        {"", 1000 + 2000},
    };
    for (const auto& c : cases) {
        store("LimitForNaimSect", u(c.text));
        LimitMarker m = Marker(0);
        LimitMarkerLoad(m, nameBox, u("LimitForNaimSect"));
        EXPECT_FLOAT_EQ(m.Left, c.left) << c.text;
    }
}

TEST_F(MarkerSettings, DragKeepsTheMarkerOverItsBox)
{
    // The left edge may lie from 1000 to 1000 + 4000 - 30 = 4970, so that the marker's whole width
    // stays over the box. 3000 - 2500 = 500 becomes 1000, and a marker at 10000 is pulled to 4970
    // even by a move of 0.
    const struct {
        float left;
        float x;
        float after;
    } cases[] = {
        {3000, 15, 3015},
        {3000, -2500, 1000},            // not left of the box
        {3000, 5000, 1000 + 4000 - 30}, // not beyond its right edge
        {10000, 0, 1000 + 4000 - 30},   // a marker stored beyond is pulled back
    };
    for (const auto& c : cases) {
        LimitMarker m = Marker(0);
        m.Left = c.left;
        LimitMarkerMove(m, nameBox, c.x);
        EXPECT_FLOAT_EQ(m.Left, c.after) << c.left << " " << c.x;
        EXPECT_FLOAT_EQ(m.Top, 8); // nothing else moves
    }
}

TEST_F(MarkerSettings, LetterFollowsOnlyTheNoteMarker)
{
    TwipsRect picture{0, 0, 200, 240};
    LimitMarker note = Marker(1);
    LimitMarkerLoad(note, noteBox, u("LimitForPrimSpecA"));
    LimitMarkerPlace(note, picture);
    // The letter is centred on the marker: 7500 + 30 / 2 - 200 / 2 = 7415. Its lower edge, 2630 +
    // 240 = 2870, stays 30 above the bottom of the box.
    EXPECT_FLOAT_EQ(picture.Left, 7500 + 15 - 100);
    EXPECT_FLOAT_EQ(picture.Top, 2000 + 900 - 240 - 30);
    EXPECT_FLOAT_EQ(picture.Width, 200);

    LimitMarkerDrag(note, picture, nameBox, noteBox, 100, notesBox);
    EXPECT_FLOAT_EQ(note.Left, 7600);
    EXPECT_FLOAT_EQ(picture.Left, 7600 + 15 - 100);

    LimitMarker name = Marker(0);
    LimitMarkerLoad(name, nameBox, u("LimitForNaimSpec"));
    LimitMarkerDrag(name, picture, nameBox, noteBox, 100, notesBox);
    EXPECT_FLOAT_EQ(name.Left, 3100);
    EXPECT_FLOAT_EQ(picture.Left, 7600 + 15 - 100); // the letter stays

    // The marker starts at 1000 + 8000 / 2 = 5000; the move to -4000 is stopped at the left edge
    // of the notes box.
    LimitMarker notes = Marker(2);
    LimitMarkerLoad(notes, notesBox, u("LimitForNoteSect"));
    LimitMarkerDrag(notes, picture, nameBox, noteBox, -9000, notesBox);
    EXPECT_FLOAT_EQ(notes.Left, 1000); // over its own box

    // An index without a box is ignored, so Left keeps the 7 it was made with.
    LimitMarker other = Marker(5);
    LimitMarkerDrag(other, picture, nameBox, noteBox, 100, notesBox);
    EXPECT_FLOAT_EQ(other.Left, 7);
}

TEST_F(MarkerSettings, ReleaseUnderFormBStoresTheFormBKeyOnly)
{
    const struct {
        const char* window;
        const char* keyB;
        const char* keyA;
    } cases[] = {{"frmSpec", "LimitForPrimSpecB", "LimitForPrimSpecA"},
                 {"frmSect", "LimitForPrimSectB", "LimitForPrimSectA"}};
    for (const auto& c : cases) {
        // The value under the form A key is a witness: a save that wrote both keys, or the wrong
        // one, would replace 700.
        store(c.keyA, u("700"));
        ctx().settings->VariantSpec = u("1");
        LimitMarker note = Marker(1);
        // The quarter is exact in a float, so the offset text has no rounding digits; it is
        // written with a decimal comma.
        note.Left = 6000 + 1250.25f;
        LimitMarkerSave(note, nameBox, noteBox, u(c.window), notesBox);
        EXPECT_EQ(stored(c.keyB), std::optional<QString>(u("1250,25"))) << c.window;
        EXPECT_EQ(stored(c.keyA), std::optional<QString>(u("700"))) << c.window;
    }
}

TEST_F(MarkerSettings, ReleaseStoresTheOffsetFromItsOwnBox)
{
    LimitMarker name = Marker(0), notes = Marker(2), other = Marker(4);
    name.Left = 1500;
    notes.Left = 2500;
    other.Left = 100;
    LimitMarkerSave(name, nameBox, noteBox, u("frmSpec"), notesBox);
    LimitMarkerSave(notes, nameBox, noteBox, u("frmSect"), notesBox);
    // Index 4 has no key, so this save must leave the store as it is.
    LimitMarkerSave(other, nameBox, noteBox, u("frmSect"), notesBox);
    EXPECT_EQ(stored("LimitForNaimSpec"), std::optional<QString>(u("500")));
    EXPECT_EQ(stored("LimitForNoteSect"), std::optional<QString>(u("1500")));
    EXPECT_FALSE(stored("LimitForNaimSect").has_value());

    // What is stored is what the next start-up shows.
    LimitMarker again = Marker(0);
    LimitMarkerLoad(again, nameBox, u("LimitForNaimSpec"));
    EXPECT_FLOAT_EQ(again.Left, 1500);
}

TEST_F(MarkerSettings, SwitchingTheFormMovesTheNoteMarkerAndRebreaksTheNote)
{
    ProgramDatabase pd;
    // Set after pd is built, so the test's own store and form are in force whatever the database
    // set-up leaves in the context.
    ctx().settingsStore = std::make_shared<sys::SettingsStore>(dir.path());
    ctx().settings->VariantSpec = u("1");
    // The break is learnt for form B alone; the switch back to form A below relies on that.
    ASSERT_GE(pd.db->MaskToDB(u("Допускается") + CRLF + u("замена"), u("SP_PRMB")), 1);
    store("LimitForPrimSpecA", u("500"));
    store("LimitForPrimSpecB", u("2000"));
    LimitMarker note = Marker(1);
    TwipsRect picture{0, 0, 200, 240};
    // The doubled blank and the trailing line break show that the note is first brought to plain
    // single-spaced text and then broken by the learnt mask.
    QString text = u("Допускается  замена") + CRLF, letter = u("А");
    LimitMarkerVariant(note, noteBox, text, picture, letter, u("frmSpec"));
    EXPECT_FLOAT_EQ(note.Left, 8000);
    EXPECT_FLOAT_EQ(note.Top, 2000);
    EXPECT_EQ(letter, u("Б"));
    EXPECT_EQ(text, u("Допускается") + CRLF + u("замена"));
    EXPECT_FLOAT_EQ(picture.Left, 8000 + 15 - 100);
    EXPECT_FALSE(stored("LimitForPrimSectB").has_value()); // nothing written

    // Back in form A the marker takes the other stored offset, 6000 + 500 = 6500, and the break
    // from form B is taken out again.
    ctx().settings->VariantSpec = u("0");
    LimitMarkerVariant(note, noteBox, text, picture, letter, u("frmSpec"));
    EXPECT_FLOAT_EQ(note.Left, 6500);
    EXPECT_EQ(letter, u("А"));
    EXPECT_EQ(text, u("Допускается замена")); // no breaks learnt for form A
}
