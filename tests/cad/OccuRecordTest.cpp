/*
 * Checks the clsOccu record and the clsRefDes designator helper, largely through tables of input
 * and expected output. The record tests cover setters that normalise or fill two values at once,
 * the test for changes worth writing back, and the copying of fields between records that share
 * their texts. TakeText is held against a plain assignment, which it must match. The designator
 * tests cover splitting, sort keys, folding lists into ranges and back, and a sort compared step
 * for step with a reference quicksort kept here. Records reach the designator code through the one
 * object that TheRefDes() returns.
 */
#include "cad/clsOccu.h"
#include "cad/clsRefDes.h"
#include "core/clsFunc.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <random>

namespace {

// Decodes the literal as UTF-8, which the Cyrillic texts need. For "" it gives an empty string
// that is not null, a difference the TakeText cases depend on.
QString u(const char* s)
{
    return QString::fromUtf8(s);
}

} // namespace

// A setter whose name ends in Old stores the value twice, as the copy and as the current field.
// Writing the field directly, as with POZI = 7, leaves the copy at 5.
TEST(OccuRecord, OldPropertiesSetTheCopyAndTheCurrentValue)
{
    clsOccu o;
    o.PoziOld(u("5"));
    EXPECT_EQ(o.POZI, u("5"));
    o.POZI = u("7");
    EXPECT_EQ(o.PoziOld(), u("5"));
    o.OccuNumberOld(3);
    o.RefDesOld(u("R1"));
    o.PoziAsPrevOld(u("*"));
    o.ObozForWiringOld(u("Э4"));
    o.SubstitutePathOld(u("/p/a.ipt"));
    o.PartOfBoughtArticleOld(1);
    EXPECT_EQ(o.OccuNumber, 3);
    EXPECT_EQ(o.RefDes, u("R1"));
    EXPECT_EQ(o.PoziAsPrev, u("*"));
    EXPECT_EQ(o.ObozForWiring, u("Э4"));
    EXPECT_TRUE(o.ForWiring());
    EXPECT_EQ(o.SubstitutePath, u("/p/a.ipt"));
    EXPECT_EQ(o.PartOfBoughtArticle, 1);
}

// Quantity() returns the mass until a quantity of its own is set. A fresh record has one empty
// finished path, so the list is not empty.
TEST(OccuRecord, QuantityFallsBackToTheMassAndFinishedPathsStartWithOneEmpty)
{
    clsOccu o;
    o.Mass(u("1,2 кг"));
    EXPECT_EQ(o.Quantity(), u("1,2 кг"));
    o.Quantity(u("3"));
    EXPECT_EQ(o.Quantity(), u("3"));
    EXPECT_EQ(o.FinishedPaths(), QStringList{QString()});
}

TEST(OccuRecord, DimensionsAreNormalisedWhenWritten)
{
    // Trailing zeros go only from the decimals: 12.50 becomes 12.5 and 2,0 becomes 2, but 100
    // stays. Units are translated in lower case alone, so 5 MM passes unchanged, and a number
    // without digits before the point, as in .0 m, ends up empty.
    const struct {
        const char* in;
        const char* out;
    } cases[] = {{"12.50 mm", "12.5 мм"},
                 {"2,0 m", "2 м"},
                 {"100 mm", "100 мм"},
                 {"0.000 m", "0 м"},
                 {"15", "15"},
                 {"1 500 mm", "1 500 мм"},
                 {"12 ", "12"},
                 {"5 MM", "5 MM"},
                 {".0 m", ""},
                 {"", ""},
                 {"3 cm", "3 см"},
                 {"10 dm", "10 дм"}};
    for (const auto& c : cases) {
        clsOccu o;
        o.Lenght(u(c.in));
        EXPECT_EQ(o.Lenght(), u(c.out)) << c.in;
        o.Width(u(c.in));
        EXPECT_EQ(o.Width(), u(c.out)) << c.in;
        o.Height(u(c.in));
        EXPECT_EQ(o.Height(), u(c.out)) << c.in;
    }
}

TEST(OccuRecord, CompToUpdateTellsAChangeTheWriteBackCarries)
{
    // Builds a record as if just read, with old and current values equal; every case changes one
    // thing in it.
    auto read = [] {
        clsOccu o;
        o.LineOld = o.LineNew = u("Болт");
        o.OccuNumberOld(2);
        o.SubstitutePathOld(u("/P/A.ipt"));
        return o;
    };
    // The untouched record must report no change, or the true results below would prove nothing.
    EXPECT_FALSE(read().CompToUpdate());
    // Line, position, substitute and bought article count as changes; mass and item number do not.
    // The substitute path is compared without regard to letter case, so /P/A.ipt and /p/a.ipt are
    // the same file.
    const struct {
        const char* what;
        void (*change)(clsOccu&);
        bool expected;
    } cases[] = {
        {"excluded", [](clsOccu& o) { o.LineNew = u("—Болт"); }, true},
        {"mass only", [](clsOccu& o) { o.Mass(u("2 кг")); }, false},
        {"position", [](clsOccu& o) { o.OccuNumber = 5; }, true},
        {"bracket added", [](clsOccu& o) { o.LineNew = u("Болт [Исп.]"); }, true},
        {"document kind", [](clsOccu& o) { o.LineNew = u("СБ Болт"); }, true},
        {"substitute case only", [](clsOccu& o) { o.SubstitutePath = u("/p/a.ipt"); }, false},
        {"substitute", [](clsOccu& o) { o.SubstitutePath = u("/p/b.ipt"); }, true},
        {"bought article", [](clsOccu& o) { o.PartOfBoughtArticle = 1; }, true},
        {"item number only", [](clsOccu& o) { o.POZI = u("9"); }, false},
    };
    for (const auto& c : cases) {
        clsOccu o = read();
        c.change(o);
        EXPECT_EQ(o.CompToUpdate(), c.expected) << c.what;
    }
}

TEST(OccuRecord, FieldsCopyGoesThroughTheProperties)
{
    std::vector<std::shared_ptr<clsOccu>> arr{std::make_shared<clsOccu>(),
                                              std::make_shared<clsOccu>()};
    clsOccu& src = *arr[1];
    src.DrawPath(u("/d/x.idw"));
    src.ObozNew(u("АБВ.001"));
    src.Mass(u("0,25 кг"));
    src.Lenght(u("1200 mm"));
    src.Volume(u("31,85 см3"));
    // The destination index comes before the source index: record 1 is copied into record 0.
    OccuFieldsCopy(arr, 0, 1);
    EXPECT_EQ(arr[0]->DrawPath(), u("/d/x.idw"));
    EXPECT_EQ(arr[0]->ObozNew(), u("АБВ.001"));
    // The source was given a mass but no quantity; the copy still answers with 0,25 кг.
    EXPECT_EQ(arr[0]->Quantity(), u("0,25 кг"));
    // The source setter has already turned mm into мм, and the copy must hold that same text.
    EXPECT_EQ(arr[0]->Lenght(), u("1200 мм"));
    EXPECT_EQ(arr[0]->Volume(), u("31,85 см3"));
}

// Records of one file hold its texts in one block: a write to any of them, or to a copy of
// one, changes that record alone, and the copy keeps the quantity it was given.
TEST(OccuRecord, AWriteToOneRecordNeverChangesAnotherThatSharesItsTexts)
{
    // Pairs a write with the read that shows it. The value written has to differ from the one set
    // up below, because the test expects the read to change.
    struct Case {
        const char* what;
        std::function<void(clsOccu&)> write;
        std::function<QString(const clsOccu&)> read;
    };
    const std::vector<Case> cases = {
        {"designation", [](clsOccu& o) { o.ObozNew(u("АБВ.002")); },
         [](const clsOccu& o) { return o.ObozNew(); }},
        {"mass", [](clsOccu& o) { o.Mass(u("1 кг")); }, [](const clsOccu& o) { return o.Mass(); }},
        {"length", [](clsOccu& o) { o.Lenght(u("5 mm")); },
         [](const clsOccu& o) { return o.Lenght(); }},
        {"drawing", [](clsOccu& o) { o.DrawPath(QString()); },
         [](const clsOccu& o) { return o.DrawPath(); }},
        {"project", [](clsOccu& o) { o.ProjName(u("Другое")); },
         [](const clsOccu& o) { return o.ProjName(); }},
        {"material", [](clsOccu& o) { o.Material(QString()); },
         [](const clsOccu& o) { return o.Material(); }},
        {"prim of substitute", [](clsOccu& o) { o.SubstitutePrim(u("см. п.3")); },
         [](const clsOccu& o) { return o.SubstitutePrim(); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Index 0 stays unused; record 1 is the source and record 2 receives its fields.
        std::vector<std::shared_ptr<clsOccu>> arr{
            std::make_shared<clsOccu>(), std::make_shared<clsOccu>(), std::make_shared<clsOccu>()};
        clsOccu& first = *arr[1];
        first.ProjName(u("Изделие"));
        first.DrawPath(u("/d/x.idw"));
        first.ObozNew(u("АБВ.001"));
        first.Material(u("Сталь 45"));
        first.Mass(u("0,25 кг"));
        first.Lenght(u("1200 mm"));
        arr[2]->ProjName(u("Изделие"));
        OccuFieldsCopy(arr, 2, 1);
        clsOccu& further = *arr[2];
        // Without shared texts the writes below could not reach another record, and the test would
        // pass without checking anything.
        ASSERT_TRUE(further.SharesFileTexts(first));
        EXPECT_EQ(further.Quantity(), u("0,25 кг"));
        // A copy by value is a third holder of the same texts, next to first and further.
        clsOccu copy = first;
        const QString before = c.read(first);

        // The first write goes to the record that received the fields; neither the source nor its
        // copy may notice it.
        c.write(further);
        EXPECT_NE(c.read(further), before);
        EXPECT_EQ(c.read(first), before);
        EXPECT_EQ(c.read(copy), before);

        // Now the copy is written to, and the source must still read as before.
        c.write(copy);
        EXPECT_EQ(c.read(first), before);
        // With the same write applied to the source, both records must read alike again.
        c.write(first);
        EXPECT_EQ(c.read(first), c.read(further));
        // The quantity the copy took stays when the first record's mass changes.
        first.Mass(u("3 кг"));
        EXPECT_EQ(further.Quantity(), u("0,25 кг"));
    }
}

// Taking a text over from a replaced record leaves the destination as an assignment would,
// bit for bit, and the replaced record's hold is taken only where it is that very text.
TEST(OccuRecord, TakingATextOverEndsAsTheAssignmentDoes)
{
    const QString shared = u("Деталь:1");
    const QString alike = QString(u("Деталь:")) + u("1"); // the same characters held apart
    // Here u is the char16_t prefix and not the helper above. The array is static because
    // fromRawData refers to the characters without copying them, so they must outlive the string;
    // 8 is their number.
    static const char16_t raw[] = u"Деталь:1";
    const QString rawText = QString::fromRawData(reinterpret_cast<const QChar*>(raw), 8);
    const QString literal = QStringLiteral("Деталь:1");
    // The first three texts go into TakeText; taken tells whether the kept text is expected to be
    // handed over, which leaves the old destination text in its place.
    struct Case {
        const char* what;
        QString destination, source, kept;
        bool taken;
    };
    // Equal characters are not enough: the kept text is taken when it is the same stored text with
    // the same length. The first six characters of the shared text start at the same place but are
    // shorter, so they are not taken.
    const Case cases[] = {
        {"the very text kept", QString(), shared, shared, true},
        {"equal characters kept apart", QString(), shared, alike, false},
        {"another text kept", QString(), shared, u("Деталь:2"), false},
        {"nothing kept", QString(), shared, QString(), false},
        {"no text given", QString(), QString(), shared, false},
        {"a literal kept", QString(), literal, literal, true},
        {"raw characters kept", QString(), rawText, rawText, true},
        {"the very text over an old one", u("Старое"), shared, shared, true},
        {"a prefix of the kept text", QString(), shared.left(6), shared, false},
        {"an empty text over nothing", QString(), u(""), QString(), false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        QString assigned = c.destination;
        assigned = c.source; // the old algorithm
        QString taken = c.destination;
        QString kept = c.kept;
        TakeText(taken, c.source, kept);
        EXPECT_TRUE(IsIdenticalText(taken, assigned));
        EXPECT_EQ(taken, c.source);
        // QString compares null and empty as equal, so the check above would miss a null turned
        // into an empty text.
        EXPECT_EQ(taken.isNull(), c.source.isNull());
        // The kept text is either left as it was or holds the destination's old text.
        if (c.taken)
            EXPECT_TRUE(IsIdenticalText(kept, c.destination));
        else
            EXPECT_TRUE(IsIdenticalText(kept, c.kept));
    }
    // A text taken over is shared as an assignment shares it: a write to one leaves the other.
    QString kept = shared;
    QString taken;
    TakeText(taken, shared, kept);
    // Writing through the index makes the string detach from the shared data first, so the
    // original must keep its first letter.
    taken[0] = QLatin1Char('X');
    EXPECT_EQ(shared, u("Деталь:1"));
}

TEST(OccuRecord, RefDesPartsComeFromTheOneRefDesObject)
{
    clsOccu o;
    o.RefDes = u("2VD12*");
    EXPECT_EQ(o.RefDesChar(), u("VD"));
    EXPECT_EQ(o.RefDesNumL(), u("2"));
    EXPECT_EQ(o.RefDesNumR(), u("12"));
    // The key is the letters, then the left and the right number, each padded to five digits: VD,
    // 00002, 00012. The asterisk is left out.
    EXPECT_EQ(o.RefDesForSort(), u("VD0000200012"));
    // Both calls must return the same object, not equal ones.
    EXPECT_EQ(&TheRefDes(), &TheRefDes());
}

TEST(RefDes, PartsOfADesignator)
{
    clsRefDes r;
    for (const char* yes : {"R1", "VD12", "2C3", "12DA1234", "R5*"})
        EXPECT_TRUE(r.IsRefDes(u(yes))) << yes;
    // Lower case, a number of five digits on either side, a missing number and an empty text are
    // refused. The last entry begins with a Cyrillic letter that merely looks Latin.
    for (const char* no : {"r1", "R12345", "12345R1", "R", "", "Р1"})
        EXPECT_FALSE(r.IsRefDes(u(no))) << no;
    EXPECT_EQ(r.RefDesForSort(u("R1")), u("R0000000001"));
    EXPECT_EQ(r.RefDesForSort(u("2C3")), u("C0000200003"));
    // Without letters the text itself takes their place and also serves as the right number: 12,
    // 00000, 00012.
    EXPECT_EQ(r.RefDesForSort(u("12")), u("120000000012"));
    EXPECT_EQ(r.Char(u("VD")), u("VD"));
    EXPECT_EQ(r.Char(u("2VD12*")), u("VD"));
    EXPECT_EQ(r.NumLeft(u("12C3")), u("12"));
    // The number next to the letters counts, so 1-2C3 gives 2, and R1-5 below gives 1.
    EXPECT_EQ(r.NumLeft(u("1-2C3")), u("2"));
    EXPECT_EQ(r.NumRight(u("VD12")), u("12"));
    EXPECT_EQ(r.NumRight(u("R1-5")), u("1"));
    EXPECT_EQ(r.RefDesAsterics(u("R5**")), u("**"));
    QString type, number;
    r.RefDesTypeNumber(u("2C3"), type, number);
    EXPECT_EQ(type, u("2C"));
    EXPECT_EQ(number, u("3"));
    // With no number to split off, the whole text becomes the type and the number is 0.
    r.RefDesTypeNumber(u("AB*"), type, number);
    EXPECT_EQ(type, u("AB*"));
    EXPECT_EQ(number, u("0"));
}

TEST(RefDes, CommaAndRangeForms)
{
    clsRefDes r;
    // The list is sorted by number before it is folded, so R10,R9,R11 gives R9...R11. Two
    // neighbours stay as they are, and a gap or an asterisk keeps R1,R2,R4 and R1,R2*,R3 apart.
    const struct {
        const char* in;
        const char* out;
    } toRanges[] = {{"R3,R1,R2,R4", "R1...R4"},
                    {"R1,R2", "R1,R2"},
                    {"R1,R2,R4", "R1,R2,R4"},
                    {"C1,C2,R1,R2,R3,R4", "C1,C2,R1,R2...R4"},
                    {"R1,R2*,R3", "R1,R2*,R3"},
                    {"R10,R9,R11", "R9...R11"},
                    {"R1", "R1"}};
    for (const auto& c : toRanges)
        EXPECT_EQ(r.CommaToP3(u(c.in)), u(c.out)) << c.in;
    // A range keeps its left number, as in 3C3...3C5; reversed bounds are put in order, leading
    // zeros are dropped and blanks after commas disappear.
    const struct {
        const char* in;
        const char* out;
    } toCommas[] = {{"R1...R4, C7", "R1,R2,R3,R4,C7"},
                    {"3C3...3C5", "3C3,3C4,3C5"},
                    {"R5...R3", "R3,R4,R5"},
                    {"R01...R03", "R1,R2,R3"},
                    {"", ""}};
    for (const auto& c : toCommas)
        EXPECT_EQ(r.P3ToComma(u(c.in)), u(c.out)) << c.in;

    // Past the 16-bit limit the list is still sorted and compressed.
    QStringList many;
    // The numbers run downwards, so the single range expected below needs the whole list sorted
    // first.
    for (int i = 40000; i >= 1; --i)
        many << QStringLiteral("R%1").arg(i);
    EXPECT_EQ(r.CommaToP3(many.join(QLatin1Char(','))), u("R1...R40000"));
}

// The sort of designators as first written: the key of an element taken at each comparison.
void refSortByRefDes(QStringList& a, int l, int h)
{
    if (l >= h) return;
    clsFunc func;
    auto key = [&](int k) { return func.StringForNumericSort(a.at(k)); };
    const int sum = l + h;
    // Half of an odd sum is rounded to the even neighbour: 3 gives 2, 5 gives 2 and 7 gives 4. The
    // pivot decides how equal keys end up, so another rounding could change the order of ties.
    int mid = sum / 2;
    if (sum % 2 != 0 && mid % 2 != 0) ++mid;
    // The key is kept as a text of its own, because the swaps below can move the pivot element.
    const QString pivot = key(mid);
    int i = l, j = h;
    while (j >= i) {
        while (i < h && key(i) < pivot)
            ++i;
        while (j > l && pivot < key(j))
            --j;
        // Elements with equal keys are swapped as well, and both indexes then move on, which is
        // what brings the loop to its end.
        if (i <= j) {
            a.swapItemsAt(i, j);
            ++i;
            --j;
        }
    }
    if (l < j) refSortByRefDes(a, l, j);
    if (i < h) refSortByRefDes(a, i, h);
}

// Designators whose keys tie ("R1", "R01", "R1*") and differ in awkward ways, in order,
// reversed, shuffled and all alike: the same order as the reference, ties included.
TEST(RefDes, SortSameOrderAsTheReference)
{
    const QStringList awkward{u("R1"),  u("R01"),  u("R1*"),  u("R10"), u("R2"), u("2C3"),
                              u("C2"),  u(""),     u("VD12"), u("VD1"), u("R"),  u("R001"),
                              u("DA1"), u("R1**"), u("X"),    u("R 1"), u("Р1")};
    std::vector<QStringList> lists;
    QStringList ascending, repeated;
    for (int i = 1; i <= 300; ++i) {
        ascending << QStringLiteral("R%1").arg(i);
        repeated << awkward[i % awkward.size()];
    }
    QStringList reversed = ascending;
    std::reverse(reversed.begin(), reversed.end());
    QStringList shuffled = repeated + ascending;
    // A fixed seed repeats the same order on each run, so a failure can be reproduced.
    std::shuffle(shuffled.begin(), shuffled.end(), std::mt19937(3));
    // Forty equal entries make every comparison a tie.
    lists = {awkward, ascending, reversed, repeated, shuffled, QStringList(40, u("R7"))};
    clsRefDes r;
    for (const QStringList& list : lists) {
        // The second range sorts positions 2 to 9 alone, which also shows that the elements
        // outside stay in place; the shortest list has 17 entries, so 9 is within it.
        for (const auto& [l, h] : {std::pair{0, int(list.size()) - 1}, std::pair{2, 9}}) {
            QStringList ours = list, ref = list;
            r.SortByRefDes(ours, l, h);
            refSortByRefDes(ref, l, h);
            EXPECT_EQ(ours, ref) << list.join(',').left(80).toStdString() << " " << l << ".." << h;
        }
    }
}

// In the first case C, R and VD take a row each, and a row followed by another ends in a comma. An
// empty input still gives one empty row.
TEST(RefDes, RowsForTheNoteColumn)
{
    clsRefDes r;
    EXPECT_EQ(r.RefDesByRows(u("C1,C2,C3,C4,C5,R1,R7,VD1"), true),
              (QStringList{u("C1...C5,"), u("R1, R7,"), u("VD1")}));
    EXPECT_EQ(r.RefDesByRows(u("R1"), true), QStringList{u("R1")});
    EXPECT_EQ(r.RefDesByRows(u("R1,R2,R3"), true), QStringList{u("R1...R3")});
    EXPECT_EQ(r.RefDesByRows(QString(), true), QStringList{QString()});
}
