#include "cad/FramePicker.h"

#include <gtest/gtest.h>

using namespace velto::frame;

namespace {

QString S(const QString& format)
{
    QString to = format;
    NextSmaller(format, to);
    return to;
}

} // namespace

TEST(FramePicker, ScaleTableTurnsLandscapeExceptA5)
{
    struct Case {
        const char* key;
        float w, h;
    };
    const Case cases[] = {
        {"A4v", 70, 100},
        {"A4h", 100, 70},
        {"A0v", 280, 400},
        {"A0h", 400, 280},
        {"A5v", 70, 50},
        {"A5h", 70, 50},
        {"A4x9v", 100, 630},
        {"A4x9h", 630, 100},
        {"A0x3h", 840, 400},
        {"A3x4v", 140, 400},
        // Any other key, including other cases and a key without orientation, gives nothing.
        {"a4v", 0, 0},
        {"A4V", 0, 0},
        {"A4", 0, 0},
        {"A6v", 0, 0},
        {"", 0, 0},
    };
    for (const Case& c : cases) {
        EXPECT_FLOAT_EQ(FrameWidth(QString::fromLatin1(c.key)), c.w) << c.key;
        EXPECT_FLOAT_EQ(FrameHeight(QString::fromLatin1(c.key)), c.h) << c.key;
    }
}

TEST(FramePicker, WindowSizeGroupsInOrder)
{
    struct Case {
        const char* key;
        bool sized;
        int w, h;
    };
    const Case cases[] = {
        {"A0v", true, 12900, 15200},   {"A0x2h", true, 12900, 15200}, {"A1x3v", true, 12900, 15200},
        {"A4x5h", true, 12900, 15200}, {"A3x7v", true, 12900, 15200}, {"A2x3h", true, 12900, 15200},
        {"A1v", true, 8700, 11000},    {"A4x4h", true, 8700, 11000},  {"A3x3v", true, 8700, 11000},
        {"A2h", true, 6500, 8800},     {"A4x3v", true, 6500, 8800},   {"A3h", true, 4500, 6800},
        {"A3v", true, 4500, 6800},     {"A4v", false, 0, 0},          {"A5h", false, 0, 0},
        {"A4x6v", false, 0, 0},        {"A4x9h", false, 0, 0},        {"A3H", false, 0, 0},
    };
    for (const Case& c : cases) {
        int w = 0, h = 0;
        EXPECT_EQ(WindowSizeForKey(QString::fromLatin1(c.key), w, h), c.sized) << c.key;
        EXPECT_EQ(w, c.w) << c.key;
        EXPECT_EQ(h, c.h) << c.key;
    }
}

TEST(FramePicker, OrientationTextNamesA5Portrait)
{
    struct Case {
        const char* format;
        const char* orient;
        const char* text;
    };
    const Case cases[] = {
        {"A3", "v", "Портрет  A3"},
        {"A4x3", "h", "Альбом  A4x3"},
        {"A5", "h", "Портрет  A5"},
        {"A5", "v", "Портрет  A5"},
        {"A3", "H", ""},
        {"A3", "", ""},
        {"", "v", ""},
    };
    for (const Case& c : cases)
        EXPECT_EQ(OrientationText(c.format, c.orient), QString::fromUtf8(c.text))
            << c.format << " " << c.orient;
}

TEST(FramePicker, TransitionTables)
{
    // Longer multiples stop at the longest of each row.
    EXPECT_EQ(LongerMultiple("A3"), "A4x3");
    EXPECT_EQ(LongerMultiple("A4x8"), "A4x9");
    for (const char* last : {"A0x3", "A1x4", "A2x5", "A3x7", "A4x9", "A4", "A5"})
        EXPECT_EQ(LongerMultiple(last), last) << last;
    EXPECT_EQ(LongerMultipleUpwards("A5"), "A4");
    EXPECT_EQ(LongerMultipleUpwards("A0x2"), "A0x3");

    struct Larger {
        const char *format, *orient, *key;
    };
    const Larger larger[] = {
        {"A0", "v", "A0x2h"},
        {"A4", "h", "A3v"},
        {"A4x3", "v", "A4x3v"}, // a format without a larger one keeps its orientation too
    };
    for (const Larger& c : larger) {
        QString f = c.format, o = c.orient;
        NextLarger(f, o);
        EXPECT_EQ(f + o, c.key) << c.format << c.orient;
    }

    const std::pair<const char*, const char*> smaller[] = {
        {"A5", "A5"}, {"A1x3", "A0"}, {"A2x3", "A1"}, {"A4x3", "A3"}, {"A4x9", "A4x8"},
    };
    for (const auto& [format, next] : smaller)
        EXPECT_EQ(S(format), next) << format;
    QString untouched = "keep";
    EXPECT_FALSE(NextSmaller("A6", untouched));
    EXPECT_EQ(untouched, "keep");
}

TEST(FramePicker, RegionsAroundThePicture)
{
    // Picture at left 100, top 50, height 70.
    struct Case {
        int x, y;
        Region region;
        const char* where;
    };
    const Case cases[] = {
        {10, 60, Region::Left, "left"},
        {10, 10, Region::UpperLeft, "upper left"},
        {150, 10, Region::Above, "above"},
        {150, 60, Region::Elsewhere, "on the picture"},
        {100, 10, Region::Elsewhere, "X = L"},
        {10, 50, Region::Elsewhere, "Y = T on the left"},
        {10, 130, Region::Elsewhere, "below the picture"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(RegionOf(c.x, c.y, 100, 50, 70), c.region) << c.where;
}

TEST(FramePicker, GestureSequences)
{
    struct Step {
        Region region;
        bool onPicture;
        const char* expected;
    };
    struct Case {
        const char* start;
        std::vector<Step> steps;
    };
    const Case cases[] = {
        // A0 portrait: upper left gives A0x2 landscape; on the picture A0, still landscape.
        {"A0v", {{Region::UpperLeft, false, "A0x2h"}, {Region::Elsewhere, true, "A0h"}}},
        // A4 portrait: left turns it, left again has no longer multiple, above turns it back,
        // above once more has no longer multiple.
        {"A4v",
         {{Region::Left, false, "A4h"},
          {Region::Left, false, "A4h"},
          {Region::Above, false, "A4v"},
          {Region::Above, false, "A4v"}}},
        {"A5v", {{Region::Above, false, "A4v"}}},
        {"A4x9v", {{Region::Above, false, "A4x9v"}, {Region::Elsewhere, true, "A4x8v"}}},
        {"A4h", {{Region::Elsewhere, true, "A5h"}}},
        {"A3h", {{Region::Left, false, "A4x3h"}, {Region::Left, false, "A4x4h"}}},
    };
    for (const Case& c : cases) {
        QString key = QString::fromLatin1(c.start);
        QString f = key.left(key.size() - 1), o = key.right(1);
        for (const Step& s : c.steps) {
            if (s.onPicture)
                NextSmaller(f, f);
            else
                ApplyRegion(s.region, f, o);
            EXPECT_EQ(f + o, QString::fromLatin1(s.expected)) << c.start;
        }
    }
}

TEST(FramePicker, DefinitionNameFromTexts)
{
    Choice c{"x", "h", "2"};
    ChoiceFromTexts("Формат A3x4", "Портрет  A3x4", "Лист 1", c);
    EXPECT_EQ(DefinitionName(c), "ESKD_A3x4v1");

    // A5 reached from A4 landscape reads as portrait.
    c = {"A5", "h", "1"};
    ChoiceFromTexts("Формат A5", OrientationText("A5", "h"), "Лист 1", c);
    EXPECT_EQ(DefinitionName(c), "ESKD_A5v1");

    // Texts that name nothing leave the fields; a label without a blank is taken whole.
    c = {"A1", "h", "2"};
    ChoiceFromTexts("A2", "", "Лист", c);
    EXPECT_EQ(c, (Choice{"A2", "h", "2"}));
    ChoiceFromTexts("Формат A4", "Альбом  A4", "Лист 2", c);
    EXPECT_EQ(c, (Choice{"A4", "h", "2"}));
}

// A gesture offers the frame asked for when the master drawing holds it, else the same format
// turned, else nothing new; an A5 landscape key is looked up under its portrait name.
TEST(FramePicker, OfferedChoiceNeverNamesAFrameTheMasterDrawingLacks)
{
    const QStringList held{"ESKD_A4v1", "ESKD_A4v2", "ESKD_A3h1", "ESKD_A5v1"};
    const auto holds = [&](const QString& name) { return held.contains(name); };
    const struct {
        Choice asked, before, offered;
    } cases[] = {
        {{"A3", "h", "1"}, {"A4", "v", "1"}, {"A3", "h", "1"}},
        {{"A4", "h", "1"}, {"A3", "h", "1"}, {"A4", "v", "1"}}, // turned upright
        {{"A4", "h", "1"}, {"A4", "v", "1"}, {"A4", "v", "1"}},
        {{"A3", "v", "1"}, {"A3", "h", "1"}, {"A3", "h", "1"}}, // held turned: offered turned
        {{"A3", "h", "2"}, {"A3", "h", "1"}, {"A3", "h", "1"}}, // neither way: the choice before
        {{"A5", "h", "1"}, {"A4", "h", "1"}, {"A5", "h", "1"}}, // A5 landscape is named portrait
        {{"A0", "v", "1"}, {"A4", "v", "2"}, {"A4", "v", "2"}},
    };
    for (const auto& c : cases)
        EXPECT_EQ(OfferedChoice(c.asked, c.before, holds), c.offered)
            << c.asked.format.toStdString() << c.asked.orientation.toStdString()
            << c.asked.sheetKind.toStdString();
    // The master drawing's frames unknown: the choice asked for.
    EXPECT_EQ(OfferedChoice({"A4", "h", "1"}, {"A3", "h", "1"}, nullptr), (Choice{"A4", "h", "1"}));
    EXPECT_EQ(ShownDefinitionName({"A5", "h", "2"}), QStringLiteral("ESKD_A5v2"));
}

TEST(FramePicker, RecognisedNames)
{
    struct Case {
        const char* name;
        bool ok;
        const char* format;
        const char* orient;
        const char* kind;
        const char* shortName;
    };
    const Case cases[] = {
        {"ESKD_A4x3H2", true, "A4x3", "h", "2", "A4x3H2"},
        {"ESKD_A3h1", true, "A3", "h", "1", "A3h1"},
        {"ESKD_A0V2", true, "A0", "v", "2", "A0V2"},
        {"ESKD_A5v1", true, "A5", "v", "1", "A5v1"},
        {"ESKD_A5h1", false, "", "", "", ""},
        {"eskd_A3h1", false, "", "", "", ""},
        {"ESKD_A3x1h1", false, "", "", "", ""},
        {"ESKD_A3h3", false, "", "", "", ""},
        {"ESKD_A4x3h12", false, "", "", "", ""},
        {"", false, "", "", "", ""},
    };
    for (const Case& c : cases) {
        Choice choice{"keep", "keep", "keep"};
        QString shortName = "keep";
        ASSERT_EQ(ChoiceFromName(QString::fromLatin1(c.name), choice, shortName), c.ok) << c.name;
        EXPECT_EQ(IsRecognisedName(QString::fromLatin1(c.name)), c.ok) << c.name;
        if (!c.ok) {
            EXPECT_EQ(choice, (Choice{"keep", "keep", "keep"}));
            continue;
        }
        EXPECT_EQ(choice, (Choice{c.format, c.orient, c.kind})) << c.name;
        EXPECT_EQ(shortName, QString::fromLatin1(c.shortName));
    }
    EXPECT_EQ(DefaultChoice(), (Choice{"A3", "h", "1"}));
}

TEST(FramePicker, SheetChoiceLists)
{
    const QStringList words{"Текущий", "Первый", "Последний"};
    EXPECT_EQ(SheetChoiceItems(3, false), words + QStringList({"1", "2", "3"}));
    EXPECT_EQ(SheetChoiceItems(3, true), words + QStringList({"1", "2", "3", "4"}));
    EXPECT_EQ(SheetChoiceItems(0, false), words);
    EXPECT_EQ(SheetChoiceItems(0, true), words + QStringList({"1"}));
    EXPECT_EQ(SheetChoiceSelection(true, 0), 2);
    EXPECT_EQ(SheetChoiceSelection(false, 0), 0);
}

// «Рамка ESKD_A4h2 недоступна» named the frame by its internal name: the frame is named as the
// picture names the choice, with what to do, and a missing master drawing is said as such.
TEST(FramePicker, AFrameTheMasterLacksIsNamedAsTheUserChoseIt)
{
    const struct {
        const char* name;
        bool masterFound;
        const char* said;
    } cases[] = {
        {"ESKD_A4h2", true,
         "Рамки «Альбом A4, лист 2» нет в чертеже-образце PAMKA.idw.\r\nВыберите другой формат "
         "или лист либо добавьте такую рамку в чертеж-образец."},
        {"ESKD_A5h1", true,
         "Рамки «Портрет A5, лист 1» нет в чертеже-образце PAMKA.idw.\r\nВыберите другой формат "
         "или лист либо добавьте такую рамку в чертеж-образец."},
        {"ESKD_A0x3v1", false,
         "Рамка «Портрет A0x3, лист 1» недоступна: не найден чертеж-образец рамок PAMKA.idw."},
        {"GOST_A3h1", true,
         "Рамки «GOST_A3h1» нет в чертеже-образце PAMKA.idw.\r\nВыберите другой формат или лист "
         "либо добавьте такую рамку в чертеж-образец."},
    };
    for (const auto& c : cases)
        EXPECT_EQ(FrameNotHeldText(QString::fromLatin1(c.name), QStringLiteral("PAMKA.idw"),
                                   c.masterFound)
                      .toStdString(),
                  c.said);
}
