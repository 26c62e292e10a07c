/*
 * Exercises the "Velto" attribute set kept on a CAD occurrence, and the text forms of view tags
 * and section folder names. The occurrence tests build attribute sets in memory and hand them to
 * ReadOccurrenceSet with a running position and an empty clsOccu. They then look at both the
 * record and the set, because reading also writes: it makes a missing set and adds a missing
 * position. WriteOccurrenceSet goes the other way, and a record that reads a substitute path needs
 * its projects folder set first.
 */
#include "cad/CadFormats.h"
#include "cad/clsOccu.h"

#include <QVariant>
#include <gtest/gtest.h>
#include <limits>
#include <vector>

using namespace velto::cadfmt;

TEST(CadFormats, AnOccurrenceReadWithoutASetGetsTheDefaults)
{
    // With no set to read from, the passed position 4 becomes the record's old number and is also
    // what gets stored.
    cadm::AttributeSets sets;
    clsOccu o;
    ReadOccurrenceSet(sets, 4, o);
    EXPECT_EQ(o.OccuNumberOld(), 4);
    auto set = sets.Item(QStringLiteral("Velto"));
    ASSERT_TRUE(set);
    // One position and four texts. The check has to stop the test, since the lines below index the
    // vector up to 4.
    ASSERT_EQ(set->attributes.size(), 5u);
    EXPECT_EQ(set->attributes[0].name, QStringLiteral("OccuPosition"));
    // The type codes are spelled as numbers here, so a change to the stored codes fails this test
    // even if the named constants change with them.
    EXPECT_EQ(set->attributes[0].valueType, 14593);
    EXPECT_EQ(set->attributes[0].value.toInt(), 4);
    for (size_t i = 1; i < 5; ++i) {
        EXPECT_EQ(set->attributes[i].valueType, 14595);
        // An empty text field is stored as one blank, not as an empty string.
        EXPECT_EQ(set->attributes[i].value.toString(), QStringLiteral(" "));
    }
    // The bought-article flag is not part of the defaults; a record read from a set without it has
    // the flag at 0.
    EXPECT_FALSE(set->NameIsUsed(QStringLiteral("PartOfBoughtArticle")));
    // Read again, the stored position and the blanks read back as empty fields.
    clsOccu again;
    // The passed 9 is only a fallback: the 4 stored by the first reading wins, so a position stays
    // the same however the running number moves.
    ReadOccurrenceSet(sets, 9, again);
    EXPECT_EQ(again.OccuNumberOld(), 4);
    EXPECT_TRUE(again.PoziAsPrev.isEmpty());
    EXPECT_TRUE(again.SubstitutePath.isEmpty());
}

// The set a reading makes for an occurrence without one holds what the model's Add made of
// the same names, types and values, in the same order: the way it was made before.
TEST(CadFormats, AMadeSetHoldsWhatTheModelsAddMakes)
{
    // Zero, a negative number and the largest 32-bit value are ordinary positions, stored as
    // given; none of them means "no position".
    for (const std::int32_t position : {0, 1, 4, -3, std::numeric_limits<std::int32_t>::max()}) {
        cadm::AttributeSets sets;
        // A foreign set stands first, so the made set must be appended after it, at index 1, and
        // the foreign one must not be taken for it.
        sets.Add(QStringLiteral("Другой набор"));
        clsOccu o;
        ReadOccurrenceSet(sets, position, o);
        cadm::AttributeSet added;
        added.Add(QStringLiteral("OccuPosition"), cadm::kIntegerType, position);
        // The order of these names matters, because the two sets are compared index by index
        // below.
        for (const char* name :
             {"SubstituteRelativePath", "SubstitutePrim", "PoziAsPrev", "ObozForWiring"})
            added.Add(QString::fromLatin1(name), cadm::kStringType, QStringLiteral(" "));
        ASSERT_EQ(sets.Count(), 2);
        const cadm::AttributeSet& made = *sets.sets[1];
        EXPECT_EQ(made.name, QStringLiteral("Velto"));
        ASSERT_EQ(made.attributes.size(), added.attributes.size());
        for (size_t k = 0; k < added.attributes.size(); ++k) {
            SCOPED_TRACE(k);
            EXPECT_EQ(made.attributes[k].name, added.attributes[k].name);
            EXPECT_EQ(made.attributes[k].valueType, added.attributes[k].valueType);
            // The types are compared apart from the values, as QVariant can call an int and a
            // wider integer equal when their numbers match.
            EXPECT_EQ(made.attributes[k].value.metaType(), added.attributes[k].value.metaType());
            EXPECT_EQ(made.attributes[k].value, added.attributes[k].value);
        }
        EXPECT_EQ(o.OccuNumberOld(), position);
    }
}

TEST(CadFormats, WrittenSetReadsBackAndTheProjectsFolderIsTakenOffOnce)
{
    clsOccu o;
    o.DirProjects(QStringLiteral("/w/Проекты"));
    // The path starts with the projects folder in another letter case and holds the folder's name
    // again further on. Only the leading "/W/проекты" is cut, which leaves
    // "/Узел/w/Проекты/a.ipt".
    o.SubstitutePath = QStringLiteral("/W/проекты/Узел/w/Проекты/a.ipt");
    o.PoziAsPrev = QStringLiteral("*");
    o.PartOfBoughtArticle = 1;
    cadm::AttributeSets sets;
    WriteOccurrenceSet(sets, o, 12);
    auto set = sets.Item(QStringLiteral("Velto"));
    EXPECT_EQ(set->Item(QStringLiteral("SubstituteRelativePath"))->value.toString(),
              QStringLiteral("/Узел/w/Проекты/a.ipt"));
    EXPECT_EQ(set->Item(QStringLiteral("ObozForWiring"))->value.toString(), QStringLiteral(" "));
    clsOccu back;
    back.DirProjects(o.DirProjects());
    // The position 1 passed here must lose to the 12 that was written.
    ReadOccurrenceSet(sets, 1, back);
    EXPECT_EQ(back.OccuNumberOld(), 12);
    EXPECT_EQ(back.PoziAsPrev, QStringLiteral("*"));
    EXPECT_EQ(back.PartOfBoughtArticle, 1);
    // A cleared flag disappears on the next write.
    o.PartOfBoughtArticle = 0;
    WriteOccurrenceSet(sets, o, 12);
    // The set was fetched before this second write and still shows its effect, so writing updates
    // the existing set in place rather than replacing it.
    EXPECT_FALSE(set->NameIsUsed(QStringLiteral("PartOfBoughtArticle")));
    // A path outside the projects folder is kept whole.
    EXPECT_EQ(SubstituteRelativePath(QStringLiteral("/d/a.ipt"), o.DirProjects()),
              QStringLiteral("/d/a.ipt"));
}

// Stored texts read without the blanks around them, other white space kept; a set without a
// position gets one last, and the walk is told the stored substitute path and that a wiring
// designation is stored.
TEST(CadFormats, ASetIsReadTrimmedAndGetsAMissingPositionLast)
{
    // Only the blank character is trimmed, so QString::trimmed() would not do: it would also take
    // the tab off "1 2\t" and turn a lone tab into nothing.
    const struct {
        QString stored, read;
    } cases[] = {
        {QStringLiteral(" "), QString()},
        {QString(), QString()},
        {QStringLiteral("\t"), QStringLiteral("\t")},
        {QStringLiteral("12"), QStringLiteral("12")},
        {QStringLiteral("  12а "), QStringLiteral("12а")},
        {QStringLiteral(" 1 2\t "), QStringLiteral("1 2\t")},
    };
    for (const auto& c : cases) {
        cadm::AttributeSets sets;
        auto set = sets.Add(QStringLiteral("Velto"));
        set->Add(QStringLiteral("PoziAsPrev"), cadm::kStringType, c.stored);
        set->Add(QStringLiteral("ObozForWiring"), cadm::kStringType, c.stored);
        set->Add(QStringLiteral("SubstituteRelativePath"), cadm::kStringType, c.stored);
        clsOccu o;
        o.DirProjects(QStringLiteral("/w"));
        const OccurrenceSetRead read = ReadOccurrenceSet(sets, 7, o);
        const QString at = QStringLiteral("stored \"%1\"").arg(c.stored);
        EXPECT_EQ(o.PoziAsPrev, c.read) << qPrintable(at);
        EXPECT_EQ(o.PoziAsPrevOld(), c.read) << qPrintable(at);
        EXPECT_EQ(o.ObozForWiring, c.read) << qPrintable(at);
        EXPECT_EQ(read.substitutePath, c.read) << qPrintable(at);
        // The returned path is the stored relative text, while the record gets the full one: "12"
        // becomes "/w/12". An empty text stays empty instead of becoming the bare folder "/w/".
        EXPECT_EQ(o.SubstitutePath, c.read.isEmpty() ? QString() : QStringLiteral("/w/") + c.read)
            << qPrintable(at);
        // True for the blank and empty texts too: what counts is that the attribute is there, not
        // what it holds.
        EXPECT_TRUE(read.storesWiring);
        EXPECT_EQ(read.set, set.get());
        EXPECT_EQ(o.OccuNumberOld(), 7);
        // Three attributes were stored and only the position is added. The absent SubstitutePrim
        // is not filled in, unlike in a newly made set.
        ASSERT_EQ(set->attributes.size(), 4u);
        EXPECT_EQ(set->attributes.back().name, QStringLiteral("OccuPosition"));
    }
    cadm::AttributeSets bare;
    bare.Add(QStringLiteral("Velto"))->Add(QStringLiteral("OccuPosition"), cadm::kIntegerType, 3);
    clsOccu o;
    // The set has a position and nothing else, so no wiring is reported and the stored 3 wins over
    // the passed 7.
    const OccurrenceSetRead read = ReadOccurrenceSet(bare, 7, o);
    EXPECT_FALSE(read.storesWiring);
    EXPECT_EQ(o.OccuNumberOld(), 3);
}

// Each attribute the reading takes is the first one of exactly its name, wherever it stands:
// a name of the same length, or in another letter case, is another attribute.
TEST(CadFormats, EachAttributeOfTheSetIsTheFirstOfItsOwnName)
{
    struct Attr {
        const char* name;
        const char* text; // a number when null
        int number;
    };
    // The expected values follow from the first exact match. In "names of the same lengths" the 8
    // under "OccuPositioN" is passed over for the 5 under "OccuPosition"; in "twice each" the 5 is
    // taken and the later 6 ignored. Absent names give empty texts and 0.
    const struct {
        const char* what;
        std::vector<Attr> attributes;
        int position;
        const char *poziAsPrev, *wiring, *prim;
        int bought;
    } cases[] = {
        {"in the order written",
         {{"OccuPosition", nullptr, 5},
          {"SubstituteRelativePath", " ", 0},
          {"SubstitutePrim", "п", 0},
          {"PoziAsPrev", "3", 0},
          {"ObozForWiring", "ЭМ1", 0},
          {"PartOfBoughtArticle", nullptr, 1}},
         5,
         "3",
         "ЭМ1",
         "п",
         1},
        {"in reverse",
         {{"PartOfBoughtArticle", nullptr, 1},
          {"ObozForWiring", "ЭМ1", 0},
          {"PoziAsPrev", "3", 0},
          {"SubstitutePrim", "п", 0},
          {"OccuPosition", nullptr, 5}},
         5,
         "3",
         "ЭМ1",
         "п",
         1},
        {"names of the same lengths",
         {{"OccuPositioN", nullptr, 8},
          {"PoziAsPrew", "9", 0},
          {"ObozForWirinG", "Х", 0},
          {"SubstitutePrin", "х", 0},
          {"PartOfBoughtArticlE", nullptr, 1},
          {"OccuPosition", nullptr, 5},
          {"PoziAsPrev", "3", 0}},
         5,
         "3",
         "",
         "",
         0},
        {"another letter case",
         {{"occuposition", nullptr, 8}, {"poziasprev", "9", 0}, {"OccuPosition", nullptr, 5}},
         5,
         "",
         "",
         "",
         0},
        {"twice each",
         {{"PoziAsPrev", "3", 0},
          {"OccuPosition", nullptr, 5},
          {"PoziAsPrev", "4", 0},
          {"OccuPosition", nullptr, 6},
          {"ObozForWiring", "ЭМ1", 0},
          {"ObozForWiring", "ЭМ2", 0}},
         5,
         "3",
         "ЭМ1",
         "",
         0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        cadm::AttributeSets sets;
        auto set = sets.Add(QStringLiteral("Velto"));
        // The attributes go straight into the vector, so the set holds exactly the listed order
        // and repeats, whatever Add would do with a name already used.
        for (const Attr& a : c.attributes)
            set->attributes.push_back(
                {QString::fromUtf8(a.name), a.text ? cadm::kStringType : cadm::kIntegerType,
                 a.text ? QVariant(QString::fromUtf8(a.text)) : QVariant(a.number)});
        clsOccu o;
        // No case stores 77, so that number in the record would mean the stored position was not
        // found.
        ReadOccurrenceSet(sets, 77, o);
        EXPECT_EQ(o.OccuNumberOld(), c.position);
        EXPECT_EQ(o.PoziAsPrev, QString::fromUtf8(c.poziAsPrev));
        EXPECT_EQ(o.ObozForWiring, QString::fromUtf8(c.wiring));
        EXPECT_EQ(o.SubstitutePrim(), QString::fromUtf8(c.prim));
        EXPECT_EQ(o.PartOfBoughtArticle, c.bought);
    }
}

TEST(CadFormats, ViewTagsAndSectionFolders)
{
    // The code ends at the first tag, without the blank before it. The execution "1" reads as no
    // number, while "01" and "12.05" are kept, and a tag cut off after "[Лит.=" gives an empty
    // litera.
    const struct {
        const char* name;
        const char* code;
        const char* number;
        const char* litera;
    } cases[] = {{"Б", "Б", "", ""},
                 {"Б[Исп.=1][Лит.=О]", "Б", "", "О"},
                 {"А[Исп.=01][Лит.=О1]", "А", "01", "О1"},
                 {"А [Исп.=12.05][Лит.=", "А", "12.05", ""}};
    for (const auto& c : cases) {
        QString code, number, litera;
        ReadViewTag(QString::fromUtf8(c.name), code, number, litera);
        EXPECT_EQ(code, QString::fromUtf8(c.code)) << c.name;
        EXPECT_EQ(number, QString::fromUtf8(c.number)) << c.name;
        EXPECT_EQ(litera, QString::fromUtf8(c.litera)) << c.name;
    }
    EXPECT_EQ(ViewTag(QStringLiteral("А"), QStringLiteral("01"), QStringLiteral("О1")),
              QStringLiteral("А[Исп.=01][Лит.=О1]"));
    // The literas as the rows' header leaves them are written as the user gave them.
    EXPECT_EQ(ViewTag(QStringLiteral("А"), QStringLiteral("00"), QStringLiteral("О1,,")),
              QStringLiteral("А[Исп.=00][Лит.=О1]"));
    // Only the commas at the end are dropped; the one between two literas stays.
    EXPECT_EQ(ViewTag(QStringLiteral("Б"), QStringLiteral("01"), QStringLiteral("О1,А,")),
              QStringLiteral("Б[Исп.=01][Лит.=О1,А]"));
    // The leading blank is part of the folder name.
    EXPECT_EQ(SectionFolderName(QStringLiteral("3")), QStringLiteral(" ДЕТАЛИ"));
    EXPECT_EQ(SectionFolderName(QStringLiteral("0")),
              QStringLiteral(" НЕ ВКЛЮЧЕНЫ В СПЕЦИФИКАЦИЮ"));
    // The number 9 shares the folder of 0.
    EXPECT_EQ(SectionFolderName(QStringLiteral("9")),
              QStringLiteral(" НЕ ВКЛЮЧЕНЫ В СПЕЦИФИКАЦИЮ"));
}
