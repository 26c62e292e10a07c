// Inclusion of records and their sections as plain rules: the exclusion mark, a record's group,
// the blank and substitute that follow a part, the texts and quantities the section buttons
// give, the instances a compact row stands for.

#include "ui/specification/SpecInclusion.h"
#include "cad/clsOccu.h"
#include "support/QtText.h"

#include <gtest/gtest.h>
#include <ostream>

namespace {

using velto::SpecSectionChoice;

// Slot 0 holds an empty placeholder, so the first record added has index 1, the numbering the
// tests pass on. Records live behind shared pointers, so the references add() returns stay valid
// while the vector grows.
struct Records {
    velto::OccuRecords r{std::make_shared<clsOccu>()};
    clsOccu& add(const char* line, const char* sect = "3", const char* var = "00",
                 const char* file = "/p/Вал.ipt")
    {
        auto o = std::make_shared<clsOccu>();
        o->LineNew = u(line);
        o->Sect(u(sect));
        o->VarNumb = u(var);
        o->FullFileName = u(file);
        o->FileName = u(file).section(QLatin1Char('/'), -1);
        r.push_back(o);
        return *o;
    }
};

} // namespace

TEST(SpecInclusion, TheExclusionMarkComesAndGoes)
{
    // Including strips repeated marks with the space between them, and excluding a marked line
    // adds no second mark.
    const struct {
        const char* text;
        bool include;
        const char* result;
    } cases[] = {
        {"—Болт М6", true, "Болт М6"},  {"— —Болт", true, "Болт"},
        {"Болт М6", false, "—Болт М6"}, {"—Болт М6", false, "—Болт М6"},
        {"Болт М6", true, "Болт М6"},
    };
    for (const auto& c : cases) {
        QString result;
        velto::IncludeExclude(u(c.text), c.include, result);
        EXPECT_EQ(result, u(c.result)) << c.text;
    }
}

TEST(SpecInclusion, AGroupIsTheRecordsAroundItWithoutAGap)
{
    Records w;
    w.add("Вал:1");
    w.add("—Вал:2");
    w.add("Вал:3", "3", "01"); // another execution ends the group
    w.add("Вал:4");
    int size = 0, included = 0;
    // From record 2 the group is records 1 and 2: the name matches in spite of the mark and the
    // instance number, and record 3 stops the run. Of the two, record 1 alone is unmarked.
    velto::CountInToSpec(w.r, 2, u("00"), u("Вал"), size, included);
    EXPECT_EQ(size, 2);
    EXPECT_EQ(included, 1);
    // A record outside the group counts nothing forward; the run backward still counts.
    velto::CountInToSpec(w.r, 3, u("00"), u("Вал"), size, included);
    EXPECT_EQ(size, 2);
    // Record 3 now blocks the backward run, so record 4 stands alone. The counters are reused
    // between calls, so a call has to set them afresh instead of adding to them.
    velto::CountInToSpec(w.r, 4, u("00"), u("Вал"), size, included);
    EXPECT_EQ(size, 1);
}

TEST(SpecInclusion, TheBlankCarriesTheIncludedInstancesOfItsPart)
{
    Records w;
    clsOccu& a = w.add("АБВГ.741111.001 Вал:1");
    clsOccu& b = w.add("АБВГ.741111.001 Вал:2");
    // The blank refers to its part by the name in brackets, and the part to the blank by its file
    // path; the blank starts out excluded.
    clsOccu& blank = w.add("—Пруток (Заготовка для АБВГ.741111.001)", "3", "00", "/p/Пруток.ipt");
    a.ZagotPath(u("/p/Пруток.ipt"));
    b.ZagotPath(u("/p/Пруток.ipt"));
    const QString name = u("АБВГ.741111.001 Вал");
    int z = 0, s = 0, sz = 0;
    velto::ZagotOrSubstituteChange(w.r, 1, u("00"), u("3"), name, z, s, sz);
    // z is the index of the blank's record in the vector, not a count.
    EXPECT_EQ(z, 3);
    EXPECT_EQ(blank.Pieces, u("2"));
    EXPECT_EQ(blank.LineNew, u("Пруток (Заготовка для АБВГ.741111.001)"));

    // With both instances excluded the count falls to 0 and the blank gets its mark back.
    a.LineNew = u("—") + a.LineNew;
    b.LineNew = u("—") + b.LineNew;
    velto::ZagotOrSubstituteChange(w.r, 1, u("00"), u("3"), name, z, s, sz);
    EXPECT_EQ(blank.Pieces, u("0"));
    EXPECT_TRUE(blank.LineNew.startsWith(u("—")));

    // In the standard items the blank is excluded whatever the count.
    a.LineNew = u("АБВГ.741111.001 Вал:1");
    // b is still marked, so the count is 1; the section passed, 4 instead of 3, keeps the blank
    // out.
    velto::ZagotOrSubstituteChange(w.r, 1, u("00"), u("4"), name, z, s, sz);
    EXPECT_EQ(blank.Pieces, u("1"));
    EXPECT_TRUE(blank.LineNew.startsWith(u("—")));
}

TEST(SpecInclusion, ASubstituteIsIncludedOnlyWhileItIsAnAssemblyUnitOrAPart)
{
    Records w;
    clsOccu& unit = w.add("АБВГ.301234.001 Корпус:1", "2", "00", "/p/Корпус.iam");
    clsOccu& sub = w.add("—АБВГ.301234.002 Корпус:1", "2", "00", "/p/Корпус-2.iam");
    unit.SubstitutePath = u("/p/Корпус-2.iam");
    int z = 0, s = 0, sz = 0;
    velto::ZagotOrSubstituteChange(w.r, 1, u("00"), u("2"), u("АБВГ.301234.001 Корпус"), z, s, sz);
    EXPECT_EQ(s, 2);
    EXPECT_EQ(sub.LineNew, u("АБВГ.301234.002 Корпус:1"));
    // The unit stays included and the call below repeats the first; changing the substitute's own
    // section from 2 to 5 is enough to exclude it.
    sub.Sect(u("5"));
    velto::ZagotOrSubstituteChange(w.r, 1, u("00"), u("2"), u("АБВГ.301234.001 Корпус"), z, s, sz);
    EXPECT_TRUE(sub.LineNew.startsWith(u("—")));
}

TEST(SpecInclusion, TheSectionButtonsSetMarkersAndInclusion)
{
    // A line may hold a marker at its start and another inside. Sbor turns both into СБ, while
    // Deta changes the leading one and leaves the inner СБ. Othe adds the exclusion mark, Stan
    // removes it, and Mate and Prch drop the leading marker.
    const struct {
        const char* line;
        SpecSectionChoice button;
        const char* result;
    } cases[] = {
        {"ДЕ Корпус ДЕ 5", SpecSectionChoice::Sbor, "СБ Корпус СБ 5"},
        {"СБ Корпус СБ 5", SpecSectionChoice::Deta, "ДЕ Корпус СБ 5"},
        {"Корпус", SpecSectionChoice::Deta, "ДЕ Корпус"},
        {"Втулка", SpecSectionChoice::Deta, "ДЕ Втулка"},
        {"—Болт М8", SpecSectionChoice::Stan, "Болт М8"},
        {"—Болт М8", SpecSectionChoice::Othe, "—Болт М8"},
        {"Болт М8", SpecSectionChoice::Othe, "—Болт М8"},
        {"СБ Лента", SpecSectionChoice::Mate, "Лента"},
        {"ДЕ Шайба", SpecSectionChoice::Prch, "Шайба"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(velto::SpecSectionLine(u(c.line), c.button), u(c.result)) << c.line;
}

TEST(SpecInclusion, AssigningMovesEveryRecordOfTheNameInEveryExecution)
{
    Records w;
    clsOccu& a = w.add("—Втулка:1", "9", "00");
    clsOccu& b = w.add("Втулка:1", "9", "01");
    clsOccu& other = w.add("втулка:1", "9", "00"); // letter case differs
    clsOccu& blank = w.add("—Пруток (Заготовка для Втулка)", "3", "00", "/p/Пруток.ipt");
    // b carries no path and lies in execution 01, so a alone makes up the blank's quantity of 1.
    a.ZagotPath(u("/p/Пруток.ipt"));
    velto::SpecAssignSection(w.r, 1, u("Втулка"), SpecSectionChoice::Deta, u("3"),
                             {u("00"), u("01")});
    EXPECT_EQ(a.LineNew, u("ДЕ Втулка:1"));
    EXPECT_EQ(a.Sect(), u("3"));
    EXPECT_EQ(b.LineNew, u("ДЕ Втулка:1"));
    EXPECT_EQ(other.LineNew, u("втулка:1"));
    EXPECT_EQ(other.Sect(), u("9"));
    // The part's blank follows it into the specification.
    EXPECT_EQ(blank.Pieces, u("1"));
    EXPECT_FALSE(blank.LineNew.startsWith(u("—")));
}

TEST(SpecInclusion, TheRowSelectedAfterAMove)
{
    using B = SpecSectionChoice;
    // From row 2 of 5 the selection goes on to 3, from the last row it falls back to 4, and a sole
    // row stays at 1. Othe pressed in the othe list keeps the row, as does a move out of the deta
    // list.
    EXPECT_EQ(velto::SpecRowAfterAssignment(u("othe"), 2, 5, B::Deta), 3);
    EXPECT_EQ(velto::SpecRowAfterAssignment(u("nocompothe"), 5, 5, B::Deta), 4);
    EXPECT_EQ(velto::SpecRowAfterAssignment(u("othe"), 1, 1, B::Deta), 1);
    EXPECT_EQ(velto::SpecRowAfterAssignment(u("othe"), 2, 5, B::Othe), 2);
    EXPECT_EQ(velto::SpecRowAfterAssignment(u("deta"), 2, 5, B::Stan), 2);
}

TEST(SpecInclusion, QuantityAnswers)
{
    // Each case expects either a quantity or a message, with the other empty. A material's 2.50 М
    // becomes 2,5 м, with a comma, no trailing zero and a lower-case unit; шт is refused there
    // just as a missing unit is.
    const struct {
        bool material;
        const char* answer;
        const char* quantity;
        const char* message;
    } cases[] = {
        {false, "abc", "", "Пожалйста, задайте колчество натуральным числом"},
        {false, "12 шт", "12", ""},
        {false, "0", "", "Пожалйста, задайте колчество натуральным числом"},
        {true, "3", "", "Пожалуйста, укажите единицу измерения материала"},
        {true, "3 шт", "", "Пожалуйста, укажите единицу измерения материала"},
        {true, "abc", "", "Пожалуйста, задайте количество вещественным числом"},
        {true, "1,5 кг", "1,5 кг", ""},
        {true, "2.50 М", "2,5 м", ""},
        {true, "3 КГ", "3 кг", ""},
        {true, "1,5 М2", "1,5 м2", ""},
    };
    for (const auto& c : cases) {
        const velto::SpecQuantityAnswer a = c.material ? velto::SpecMaterialQuantity(u(c.answer))
                                                       : velto::SpecProductQuantity(u(c.answer));
        EXPECT_EQ(a.quantity, u(c.quantity)) << c.answer;
        EXPECT_EQ(a.message, u(c.message)) << c.answer;
    }
}

TEST(SpecInclusion, ACompactRowStandsForTheEqualInstancesBehindIt)
{
    Records w;
    for (const char* line : {"Вал:1", "Вал:2", "Вал:3", "Вал:4"})
        w.add(line).Mass(u("1,2"));
    w.r[4]->Mass(u("1,3")); // differs only in mass: it and every record after it stay apart
    w.add("Вал:5").Mass(u("1,2"));
    // The result holds indexes and omits the starting record. Вал:5 has the mass 1,2 again yet is
    // left out, since the run ends at record 4.
    EXPECT_EQ(velto::SpecCompactFollowers(w.r, 1), (std::vector<int>{2, 3}));
    EXPECT_TRUE(velto::SpecCompactFollowers(w.r, 5).empty());

    EXPECT_EQ(velto::SpecWiringDocumentOfTag(u("1  АБВГ.468332.001Э3")), u("АБВГ.468332.001Э3"));
    EXPECT_EQ(velto::SpecWiringDocumentOfTag(u("1 АБВГ")), QString());
    // The last argument caps the answer: 11 under a limit of 40 becomes 5 under a limit of 5.
    EXPECT_EQ(velto::SpecRowToKeep(2, 3000, 240, 40), 11);
    EXPECT_EQ(velto::SpecRowToKeep(2, 3000, 240, 5), 5);
    EXPECT_EQ(velto::SpecRowToKeep(0, 3000, 240, 0), 0);
}
