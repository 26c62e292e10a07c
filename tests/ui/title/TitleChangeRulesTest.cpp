// The title-block editor's change block, date boxes, mass and scale as plain functions.

#include "ui/title/TitleChangeRules.h"
#include "support/QtText.h"

#include <gtest/gtest.h>

using namespace velto;

TEST(TitleChangeRules, TheChangeNumberWritesItsRow)
{
    // A dash as the number gives "Нов." whatever the setting holds; a number passes the setting's
    // text through unchanged. Only an empty number sets clearRow, and its sheet is empty too.
    ChangeCascade c = ChangeCascadeOf(u("—"), u("Все"));
    EXPECT_FALSE(c.clearRow);
    EXPECT_EQ(c.sheet, u("Нов."));
    EXPECT_EQ(ChangeCascadeOf(u("3"), u("Все")).sheet, u("Все"));
    EXPECT_EQ(ChangeCascadeOf(u("3"), u("Изм.")).sheet, u("Изм.")) << "the setting's own text";
    c = ChangeCascadeOf(QString(), u("Все"));
    EXPECT_TRUE(c.clearRow);
    EXPECT_EQ(c.sheet, QString());
}

TEST(TitleChangeRules, EnteringTheChangeNumberPresetsTheSpinnerInsideItsRange)
{
    // The spinner stands one above the number and is held to 0..32767: "3" gives 4, "32767" would
    // give 32768 and is cut to 32767, "-5" would give -4 and is raised to 0. The long dash counts
    // like zero and gives 1. The flag empty marks text that is no number, and a plain hyphen is
    // such text; a field already empty is not flagged.
    const struct {
        const char* text;
        bool empty;
        int spinner;
    } cases[] = {
        {"", false, 0},          {"—", false, 1}, // a new document keeps its mark
        {"3", false, 4},         {"0", false, 1},  {" 7 ", false, 8},
        {"40000", false, 32767},                   // beyond the range: its upper end
        {"32767", false, 32767}, {"-5", false, 0}, // below it: the lower end
        {"А1", true, 0},         {"-", true, 0},   {"3а", true, 0},
    };
    for (const auto& k : cases) {
        const ChangeNumberEntry e = ChangeNumberEntryOf(u(k.text));
        EXPECT_EQ(e.empty, k.empty) << k.text;
        EXPECT_EQ(e.spinner, k.spinner) << k.text;
    }
}

TEST(TitleChangeRules, SpinnerValuesGiveChangeNumbers)
{
    // The way back subtracts one, except that 0 is the empty text and 1 the dash. A typed "0"
    // presets 1 as well, so it would come back as a dash.
    EXPECT_EQ(ChangeNumberOfSpinner(0), QString());
    EXPECT_EQ(ChangeNumberOfSpinner(1), u("—"));
    EXPECT_EQ(ChangeNumberOfSpinner(2), u("1"));
    EXPECT_EQ(ChangeNumberOfSpinner(5), u("4"));
    EXPECT_EQ(ChangeNumberOfSpinner(32767), u("32766"));

    // The spinner straddles the field's right edge, 10 twips below its top.
    const SpinnerPlace p = ChangeSpinnerPlace(120, 1305, 420, 180);
    // Left is 120 + 420 - 180 / 2 = 450, the field's right edge less half the spinner's width; top
    // is 1305 + 10.
    EXPECT_EQ(p.left, 450);
    EXPECT_EQ(p.top, 1315);
    EXPECT_TRUE(SpinnerBesideChangeNumber(450, 180, 120, 420));
    EXPECT_FALSE(SpinnerBesideChangeNumber(1320, 180, 120, 420)) << "its design place";
    EXPECT_TRUE(SpinnerBesideChangeNumber(ChangeSpinnerPlace(121, 0, 420, 195).left, 195, 121, 420))
        << "an odd half width is placed and compared alike";
}

TEST(TitleChangeRules, TheSheetCyclesThroughItsActions)
{
    QString sheet;
    QStringList seen;
    // Each result is fed back in, so four steps from the empty text must end at the empty text
    // again.
    for (int i = 0; i < 4; ++i)
        seen << (sheet = NextChangeSheet(sheet));
    EXPECT_EQ(seen, (QStringList{u("Все"), u("Зам."), u("—"), QString()}));
    // Text outside the cycle comes back unchanged, so a sheet entry of the user's own is not
    // overwritten.
    EXPECT_EQ(NextChangeSheet(u("Нов.")), u("Нов."));
    EXPECT_EQ(NextChangeSheet(u("Зам. 2")), u("Зам. 2"));
}

TEST(TitleChangeRules, DateBoxesStepOnFromTheStoredCode)
{
    EXPECT_EQ(CheckBoxNextState(u("0")), 1);
    EXPECT_EQ(CheckBoxNextState(u("1")), 2);
    EXPECT_EQ(CheckBoxNextState(u("2")), 0);
    // A code other than 0, 1 or 2 gives no next state, also one too long for a 32-bit int.
    for (const char* none : {"5", "-1", "", "да", "99999999999"})
        EXPECT_FALSE(CheckBoxNextState(u(none)).has_value()) << none;

    EXPECT_EQ(DateBoxValueOfSetting(u("1")), 1);
    EXPECT_EQ(DateBoxValueOfSetting(u("2")), 2) << "a grey box is stored and restored";
    // Restoring differs from stepping here: an unknown code falls back to 0, not to "no value".
    for (const char* off : {"0", "", "3", "x"})
        EXPECT_EQ(DateBoxValueOfSetting(u(off)), 0) << off;
}

TEST(TitleChangeRules, MassAndScaleAgainstTheModel)
{
    // The unit and the letter case do not count on either side, but the rest is compared as text:
    // "12,50" is not "12,5".
    EXPECT_TRUE(MassMatchesModel(u("12,5"), u("12,5 кг")));
    EXPECT_TRUE(MassMatchesModel(u("12,5 кг"), u("12,5")));
    EXPECT_TRUE(MassMatchesModel(u("12,5 КГ"), u("12,5 кг")));
    EXPECT_TRUE(MassMatchesModel(u("См. табл."), u("см. ТАБЛ.")));
    EXPECT_FALSE(MassMatchesModel(u("12,50"), u("12,5 кг")));
    EXPECT_FALSE(MassMatchesModel(u("12,5"), QString()));

    // Spaces are ignored wherever they stand, and a single asterisk is accepted at the end only.
    for (const char* same : {"1:2", "1 : 2", "1:2*", "1:2 *", " 1 :2 "})
        EXPECT_TRUE(ScaleMatchesModel(u(same), u("1 : 2"))) << same;
    for (const char* other : {"2:1", "1*:2", "1:2**", ""})
        EXPECT_FALSE(ScaleMatchesModel(u(other), u("1 : 2"))) << other;
    EXPECT_TRUE(ScaleMatchesModel(QString(), QString()));

    EXPECT_EQ(MassToolTip(u("12,5 кг")), u("Масса изделия для первого базового вида — 12,5 кг"));
    EXPECT_EQ(ScaleToolTip(u("1 : 2")), u("Масштаб базового (первого) вида  1 : 2"));
}
