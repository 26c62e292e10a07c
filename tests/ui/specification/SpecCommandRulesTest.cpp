// The component commands' rules: the parts a virtual blank is for, the quantity answers, the
// removal of a permitted substitute, a name group moved by hand and the identifier of a new
// virtual component.

#include "ui/specification/SpecCommandRules.h"
#include "cad/clsOccu.h"
#include "support/QtText.h"

#include <gtest/gtest.h>
#include <ostream>

namespace {

using namespace velto;

std::shared_ptr<clsOccu> record(const char* line, const char* sect, const char* file = "",
                                const char* pozi = "", const char* var = "00")
{
    auto o = std::make_shared<clsOccu>();
    o->LineNew = u(line);
    o->Sect(u(sect));
    o->FullFileName = u(file);
    o->FileName = o->FullFileName.section(QLatin1Char('/'), -1);
    o->POZI = u(pozi);
    o->VarNumb = u(var);
    return o;
}

QStringList lines(const OccuRecords& r)
{
    QStringList out;
    for (size_t i = 1; i < r.size(); ++i)
        out << r[i]->LineNew;
    return out;
}

// A virtual blank (record 1) and the parts of its execution it can be for.
struct BlankWorld {
    OccuRecords r{std::make_shared<clsOccu>()};
    BlankWorld()
    {
        auto blank = record("Круг 30 ГОСТ 2590-2006 [прокат]:1", "5");
        blank->ThisVirtComp = true;
        r.push_back(blank);
        r.push_back(record("АБВГ.741111.001 Вал:1", "3", "/p/Вал.ipt", "3"));
        r.push_back(record("ДЕ АБВГ.741111.002 Ось:1", "3", "/p/Ось.ipt", "5"));
        r.push_back(record("АБВГ.741111.003 Втулка:1", "3", "/p/Втулка.ipt", "7"));
        r.push_back(record("АБВГ.741111.001 Вал:1", "3", "/p/Вал.ipt", "3", "01"));
        r.push_back(record("Болт М8 ГОСТ 7798-70:1", "4", "/p/Болт.ipt", "9"));
        r.push_back(record("АБВГ.741111.004 Планка:1", "3", "", "11"));
    }
};

} // namespace

TEST(SpecZagotFor, AnswersAreReadAsItemNumbersPieceByPiece)
{
    EXPECT_EQ(SpecZagotAnswerNumbers(u("5,07,x9")), QStringList({u("5"), u("7"), u("9")}));
    // A blank before the zero keeps it: " 07" names no item 7.
    EXPECT_EQ(SpecZagotAnswerNumbers(u("5, 07")), QStringList({u("5"), u("07")}));
    EXPECT_EQ(SpecZagotAnswerNumbers(u("3")), QStringList({u("3")}));
    EXPECT_EQ(SpecZagotAnswerNumbers(u("3,,0")), QStringList({u("3"), QString(), QString()}));

    EXPECT_TRUE(SpecZagotAnswerUnchanged(u("3,5"), u("3, 5")));
    EXPECT_TRUE(SpecZagotAnswerUnchanged(QString(), QString()));
    EXPECT_FALSE(SpecZagotAnswerUnchanged(u("3, 7"), u("3, 5")));
    EXPECT_FALSE(SpecZagotAnswerUnchanged(QString(), u("3")));

    EXPECT_EQ(SpecZagotForLine(u("Круг 30"), {u("А.001"), u("А.002")}, u("прокат"), u(":1")),
              u("Круг 30 (Заготовка для А.001, А.002) [прокат]:1"));
    EXPECT_EQ(SpecZagotForLine(u("Круг 30"), {u("А.001")}, QString(), QString()),
              u("Круг 30 (Заготовка для А.001)"));
}

TEST(SpecZagotFor, TheAnswerNamesThePartsOfTheExecutionInArrayOrder)
{
    BlankWorld w;
    SpecZagotChange c = SpecZagotFor(w.r, 1, u("00"), u("3"));
    EXPECT_EQ(c.line, u("Круг 30 ГОСТ 2590-2006 (Заготовка для АБВГ.741111.001) [прокат]:1"));
    EXPECT_TRUE(c.zagot);
    EXPECT_EQ(c.paths, QStringList({u("/p/Вал.ipt")}));

    // Typed in another order, the parts keep the array's; the section marker is no word.
    c = SpecZagotFor(w.r, 1, u("00"), u("7,x5, 3"));
    EXPECT_EQ(c.line, u("Круг 30 ГОСТ 2590-2006 (Заготовка для АБВГ.741111.001, "
                        "АБВГ.741111.002, АБВГ.741111.003) [прокат]:1"));
    EXPECT_EQ(c.paths, QStringList({u("/p/Вал.ipt"), u("/p/Ось.ipt"), u("/p/Втулка.ipt")}));

    // Only parts with a file: standard items, other executions and fileless parts are none.
    c = SpecZagotFor(w.r, 1, u("00"), u("9, 11"));
    EXPECT_FALSE(c.zagot);
    EXPECT_EQ(c.line, w.r[1]->LineNew);
    EXPECT_EQ(c.paths, QStringList({QString()}));

    // An earlier blank-for text is replaced; an empty answer leaves the name part, and the
    // record stays out of the specification when it was.
    w.r[1]->LineNew = u("—Круг 30 (Заготовка для АБВГ.741111.001):1");
    c = SpecZagotFor(w.r, 1, u("00"), u("5"));
    EXPECT_EQ(c.line, u("—Круг 30 (Заготовка для АБВГ.741111.002):1"));
    c = SpecZagotFor(w.r, 1, u("00"), QString());
    EXPECT_EQ(c.line, u("—Круг 30"));
    EXPECT_FALSE(c.zagot);
}

TEST(SpecZagotFor, TheOfferedListHoldsThePartsMadeFromTheBlank)
{
    BlankWorld w;
    EXPECT_EQ(SpecZagotItemList(w.r, 1, u("00")), QString()) << "no finished path yet";
    // Paths compare without letter case; an item number shared by two parts is offered once.
    w.r.push_back(record("АБВГ.741111.001 Вал:2", "3", "/p/Вал.ipt", "3"));
    w.r[1]->FinishedPaths({u("/P/ВАЛ.ipt"), u("/p/Втулка.ipt"), u("/p/Болт.ipt")});
    EXPECT_EQ(SpecZagotItemList(w.r, 1, u("00")), u("3, 7"));
    EXPECT_EQ(SpecZagotItemList(w.r, 1, u("01")), u("3"));
    // A number that another one contains is still offered.
    w.r[2]->POZI = u("2");
    w.r[4]->POZI = u("13");
    w.r[8]->POZI = u("1");
    EXPECT_EQ(SpecZagotItemList(w.r, 1, u("00")), u("2, 13, 1"));
}

TEST(SpecQuantity, TheRowsKindDecidesAndTheAnswerIsRead)
{
    struct Kind {
        const char* key;
        SpecQuantityKind kind;
    };
    const Kind kinds[] = {
        {"vcprch", SpecQuantityKind::Product},      {"lndeta", SpecQuantityKind::Product},
        {"vcsbor", SpecQuantityKind::Product},      {"lnstan", SpecQuantityKind::Product},
        {"vcmate", SpecQuantityKind::Material},     {"lnmate", SpecQuantityKind::Material},
        {"vcprch_lock", SpecQuantityKind::Refused}, {"prch", SpecQuantityKind::Refused},
        {"nocompmate", SpecQuantityKind::Refused},  {"vcothe", SpecQuantityKind::Refused},
        {"vckomt", SpecQuantityKind::Refused},      {"deta_adop", SpecQuantityKind::Refused},
    };
    for (const Kind& k : kinds)
        EXPECT_EQ(SpecQuantityKindOf(u(k.key)), k.kind) << k.key;

    const QString natural = u("Для указания количества используйте натуральное число");
    struct Answer {
        const char* answer;
        const char* value;
        QString message;
    };
    const Answer pieces[] = {
        {"12 шт", "12", QString()}, {"007", "7", QString()}, {"0", "", natural},
        {"000", "", natural},       {"шт", "", natural},
    };
    for (const Answer& a : pieces) {
        const SpecQuantityReply r = SpecPiecesOfAnswer(u(a.answer));
        EXPECT_EQ(r.value, u(a.value)) << a.answer;
        EXPECT_EQ(r.message, a.message) << a.answer;
    }
    const Answer materials[] = {
        {"1,5 кг", "1,5 кг", QString()},
        {"2,5 м", "2,5 м", QString()},
        {"2.50 м", "2,5 м", QString()},
        {"3 л", "3 л", QString()},
        {"2,5", "", u("Пожалуйста, укажите единицу измерения")},
        {"0 м", "", u("Пожалуйста, задайте колчество вещественным числом")},
        {"кг", "", u("Пожалуйста, задайте колчество вещественным числом")},
        // A unit typed in capitals is the unit in lower case.
        {"2.50 М", "2,5 м", QString()},
        {"3 КГ", "3 кг", QString()},
        {"1,5 М2", "1,5 м2", QString()},
        // The number reader knows no unit "шт", but it reads "мм^2".
        {"2,5 штук", "", u("Пожалуйста, укажите единицу измерения")},
        {"2,5 мм^2", "", u("Пожалуйста, укажите ЕДИНИЦУ измерения")},
    };
    for (const Answer& a : materials) {
        const SpecQuantityReply r = SpecMaterialOfAnswer(u(a.answer));
        EXPECT_EQ(r.value, u(a.value)) << a.answer;
        EXPECT_EQ(r.message, a.message) << a.answer;
    }
}

namespace {

// A part with its permitted substitute and the substitute's blank right after it, then a later
// part with its own blank, and the part in another execution.
struct SubstituteWorld {
    OccuRecords r{std::make_shared<clsOccu>()};
    SubstituteWorld()
    {
        auto part = record("АБВГ.301100.002 Вал:1", "3", "/p/Вал.ipt", "2");
        part->ThisDetachable = true;
        part->SubstitutePath = u("/p/Вал-01.ipt");
        auto sub = record("АБВГ.301100.002-01 Вал", "3", "/p/Вал-01.ipt");
        sub->ThisSubstitute = true;
        sub->DetachablePath(part->FullFileName);
        sub->ZagotPath(u("/p/Круг.ipt"));
        auto subBlank = record("Круг 30 (Заготовка для АБВГ.301100.002-01)", "6", "/p/Круг.ipt");
        subBlank->ThisZagot = true;
        subBlank->ThisSubstitute = true;
        auto later = record("АБВГ.301100.003 Ось:1", "3", "/p/Ось.ipt", "3");
        later->ThisFinished = true;
        later->ZagotPath(u("/p/Пруток.ipt"));
        later->ZagotID = 5;
        later->OccuID = 4;
        auto laterBlank = record("Пруток 20 (Заготовка для АБВГ.301100.003)", "6", "/p/Пруток.ipt");
        laterBlank->ThisZagot = true;
        laterBlank->OccuID = 5;
        auto other = record("АБВГ.301100.002 Вал:1", "3", "/p/Вал.ipt", "2", "01");
        other->ThisDetachable = true;
        other->SubstitutePath = u("/p/Вал-01.ipt");
        r = {r[0], part, sub, subBlank, later, laterBlank, other};
    }
};

} // namespace

TEST(SpecRemoveSubstitute, TheSubstituteAndItsBlankLeaveAndLaterIndexesFollow)
{
    // The replaced part's row and the substitute's row remove the same substitute.
    for (int selected : {1, 2}) {
        SubstituteWorld w;
        const std::shared_ptr<clsOccu> later = w.r[4];
        const SpecSubstituteRemoval done = SpecRemoveSubstitute(w.r, selected, u("00"));
        EXPECT_EQ(done.working, 1) << selected;
        EXPECT_EQ(done.removed, 2) << selected;
        ASSERT_EQ(w.r.size(), 5u);
        EXPECT_FALSE(w.r[1]->ThisDetachable);
        EXPECT_TRUE(w.r[1]->SubstitutePath.isEmpty());
        // The later part still names its own blank, and its own index follows it.
        EXPECT_EQ(w.r[2], later);
        EXPECT_EQ(later->ZagotID, 3);
        EXPECT_EQ(w.r[size_t(later->ZagotID)]->FullFileName, u("/p/Пруток.ipt"));
        EXPECT_EQ(later->OccuID, 2);
        EXPECT_EQ(w.r[3]->OccuID, 3);
        // Another execution keeps its substitute.
        EXPECT_TRUE(w.r[4]->ThisDetachable);
        EXPECT_EQ(w.r[4]->SubstitutePath, u("/p/Вал-01.ipt"));
    }
}

TEST(SpecRemoveSubstitute, AnIndexNamingARemovedRecordBecomesZeroAndOtherRecordsDoNothing)
{
    SubstituteWorld w;
    w.r[4]->SeeItemIndex = 3;
    w.r[5]->ZagotID = 2;
    SpecRemoveSubstitute(w.r, 1, u("00"));
    EXPECT_EQ(w.r[2]->SeeItemIndex, 0);
    EXPECT_EQ(w.r[3]->ZagotID, 0);

    // A record that neither has nor is a substitute changes nothing.
    SubstituteWorld v;
    const QStringList before = lines(v.r);
    const SpecSubstituteRemoval none = SpecRemoveSubstitute(v.r, 4, u("00"));
    EXPECT_EQ(none.working, 0);
    EXPECT_EQ(none.removed, 0);
    EXPECT_EQ(lines(v.r), before);
}

namespace {

OccuRecords ordered(std::initializer_list<std::pair<const char*, const char*>> items)
{
    OccuRecords r{std::make_shared<clsOccu>()};
    for (const auto& [line, sect] : items)
        r.push_back(record(line, sect));
    return r;
}

} // namespace

TEST(SpecMoveNameGroup, AGroupPassesItsNeighbourWithinTheSection)
{
    // Three instances up past two: the three, then the two.
    OccuRecords r = ordered({{"Ось:1", "3"},
                             {"Ось:2", "3"},
                             {"Вал:1", "3"},
                             {"Вал:2", "3"},
                             {"Вал:3", "3"},
                             {"Болт:1", "4"}});
    EXPECT_EQ(SpecMoveNameGroup(r, 4, false), 1);
    EXPECT_EQ(lines(r), QStringList({u("Вал:1"), u("Вал:2"), u("Вал:3"), u("Ось:1"), u("Ось:2"),
                                     u("Болт:1")}));
    // The section's first group going up and its last going down stay.
    EXPECT_EQ(SpecMoveNameGroup(r, 2, false), 0);
    EXPECT_EQ(SpecMoveNameGroup(r, 5, true), 0);
    EXPECT_EQ(SpecMoveNameGroup(r, 6, false), 0);
    // Down: the group ends where the following group ended.
    EXPECT_EQ(SpecMoveNameGroup(r, 1, true), 5);
    EXPECT_EQ(lines(r), QStringList({u("Ось:1"), u("Ось:2"), u("Вал:1"), u("Вал:2"), u("Вал:3"),
                                     u("Болт:1")}));
}

TEST(SpecMoveNameGroup, AGroupNotAllTogetherStays)
{
    OccuRecords r = ordered({{"Ось:1", "3"}, {"Вал:1", "3"}, {"Ось:2", "3"}, {"Втулка:1", "3"}});
    const QStringList before = lines(r);
    EXPECT_EQ(SpecMoveNameGroup(r, 3, true), 0);
    EXPECT_EQ(SpecMoveNameGroup(r, 1, true), 0);
    EXPECT_EQ(lines(r), before);
    // A group of the others moves.
    EXPECT_EQ(SpecMoveNameGroup(r, 4, false), 3);
    EXPECT_EQ(lines(r).last(), u("Ось:2"));
}

TEST(SpecVirtualComponents, TheNextIdentifierIsTheFirstFreeNumberOfTheExecution)
{
    auto vc = [](const char* file, const char* var = "00") {
        auto o = record("—Виртуальный компонент", "9", "", "", var);
        o->FileName = u(file);
        o->ThisVirtComp = true;
        return o;
    };
    OccuRecords r{std::make_shared<clsOccu>()};
    EXPECT_EQ(SpecNextVirtualIdentifier(r, u("00")), u("1"));
    r.push_back(vc("<Virtual Component> 1"));
    r.push_back(vc("<Virtual Component>  2 "));
    r.push_back(vc("<Virtual Component> 4"));
    r.push_back(vc("<Virtual Component> 3", "01"));
    EXPECT_EQ(SpecVirtualIdentifier(*r[2]), u("2"));
    EXPECT_EQ(SpecNextVirtualIdentifier(r, u("00")), u("3"));
    EXPECT_EQ(SpecNextVirtualIdentifier(r, u("01")), u("1"));
    // An empty identifier first does not make "1" free again.
    OccuRecords s{std::make_shared<clsOccu>(), vc("<Virtual Component>"),
                  vc("<Virtual Component> 1")};
    EXPECT_EQ(SpecNextVirtualIdentifier(s, u("00")), u("2"));

    clsOccu o;
    SpecFillVirtualRecord(o, u("—Виртуальный компонент 3:1"), u("3"), 7, u("К1"), u("01"), u("О1"));
    EXPECT_TRUE(o.ThisVirtComp);
    EXPECT_EQ(o.FileName, u("<Virtual Component> 3"));
    EXPECT_EQ(o.LineNew, u("—Виртуальный компонент 3:1"));
    EXPECT_EQ(o.LineOld, o.LineNew);
    EXPECT_EQ(o.Pieces, u("1"));
    EXPECT_EQ(o.OccuID, 7);
    EXPECT_EQ(o.VarCode + o.VarNumb + o.VarLite(), u("К101О1"));
    EXPECT_EQ(o.Sect(), u("9"));
}
