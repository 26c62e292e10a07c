#include "ui/specification/SpecFillOrder.h"

#include "cad/clsOccu.h"

#include <algorithm>
#include <gtest/gtest.h>
#include <random>

using namespace velto;

namespace {

struct OrderRec {
    const char* line;
    const char* sect;
    int adapted = 0;
    const char* wiring = "";
    const char* varNumb = "";
};

OccuRecords orderRecords(const std::vector<OrderRec>& recs)
{
    OccuRecords a = {std::make_shared<clsOccu>()};
    for (const OrderRec& r : recs) {
        auto o = std::make_shared<clsOccu>();
        o->LineNew = QString::fromUtf8(r.line);
        o->Sect(QString::fromUtf8(r.sect));
        o->ThisAdaptedAsse = std::int16_t(r.adapted);
        o->ObozForWiring = QString::fromUtf8(r.wiring);
        o->VarNumb = QString::fromUtf8(r.varNumb);
        a.push_back(std::move(o));
    }
    return a;
}

QStringList orderLines(const OccuRecords& a)
{
    QStringList out;
    for (size_t i = 1; i < a.size(); ++i)
        out << a[i]->LineNew;
    return out;
}

// A documents section holding the assembly drawing of АБВГ.123456.001 for every execution.
DokuArray orderDocuments()
{
    DokuArray d;
    const int r = d.append();
    d.at(Doku::TdocId, r) = QStringLiteral("1");
    d.at(Doku::Base, r) = QStringLiteral("АБВГ.123456.001");
    d.at(Doku::DocCode, r) = QStringLiteral("СБ");
    return d;
}

// A rebuild without a key and without automatic sorting: the order reached is the order the
// records stood in, sorted by a sorting that here does nothing.
void orderAll(OccuRecords& a, const DokuArray& docs = DokuArray())
{
    bool sort = true;
    OrderSpecRecords(a, docs, sort, QString(), false, [] {});
}

} // namespace

TEST(SpecFillOrder, AdaptedAssembliesComeFirstInTheirSectionInTheirOwnOrder)
{
    OccuRecords a = orderRecords(
        {{"Корпус", "2"}, {"Крышка", "2"}, {"Узел Б", "2", 1}, {"Узел А", "2", 1}, {"Вал", "3"}});
    orderAll(a);
    EXPECT_EQ(orderLines(a), (QStringList{QStringLiteral("Узел Б"), QStringLiteral("Узел А"),
                                          QStringLiteral("Корпус"), QStringLiteral("Крышка"),
                                          QStringLiteral("Вал")}));
}

TEST(SpecFillOrder, AnAdaptedAssemblyDoesNotLeaveItsSection)
{
    OccuRecords a = orderRecords({{"Вал", "3"}, {"Узел", "3", 1}, {"Корпус", "2"}});
    orderAll(a);
    EXPECT_EQ(orderLines(a), (QStringList{QStringLiteral("Корпус"), QStringLiteral("Узел"),
                                          QStringLiteral("Вал")}));
}

TEST(SpecFillOrder, ExcludedRecordsEndAfterEveryIncludedOne)
{
    OccuRecords a = orderRecords({{"—Вал", "3"},
                                  {"Корпус", "2"},
                                  {"Болт М6 ГОСТ 7798-70", "4"},
                                  {"Провод", "5", 0, "АБВГ.123456.001 СБ"}});
    orderAll(a, orderDocuments());
    // Included items, then the included wiring item, then the excluded record.
    EXPECT_EQ(orderLines(a),
              (QStringList{QStringLiteral("Корпус"), QStringLiteral("Болт М6 ГОСТ 7798-70"),
                           QStringLiteral("Провод"), QStringLiteral("—Вал")}));
}

TEST(SpecFillOrder, TheSortingWithinSectionsRunsByKeyAndSetting)
{
    struct Case {
        bool sort;
        const char* key;
        bool autosorting;
        bool runs;
    } cases[] = {
        {true, "", false, true},
        {true, "key", false, false},
        {true, "key", true, true},
        {true, "", true, true},
        // The fill after loading: the stored order stands unless the sorting is automatic.
        {false, "", false, false},
        {false, "", true, true},
    };
    for (const Case& c : cases) {
        OccuRecords a = orderRecords({{"Корпус", "2"}});
        bool sort = c.sort;
        int calls = 0;
        OrderSpecRecords(a, DokuArray(), sort, QString::fromUtf8(c.key), c.autosorting,
                         [&] { ++calls; });
        EXPECT_EQ(calls, c.runs ? 1 : 0) << c.key << " " << c.autosorting;
    }
}

// With automatic sorting the order reached is the same whatever order the records stood in
// before, also for records the sorting finds equal (one name, two notes).
TEST(SpecFillOrder, TheAutomaticOrderDoesNotDependOnTheOrderBefore)
{
    const std::vector<OrderRec> records = {{"Вал [Вариант 2]", "3"},
                                           {"Корпус", "2"},
                                           {"Вал [Вариант 1]", "3"},
                                           {"Вал [Вариант 1]", "3", 0, "", "01"},
                                           {"Болт М6 ГОСТ 7798-70", "4"}};
    // A sorting that finds every record of a section equal and keeps the order it is given.
    const auto noSorting = [] {};
    QStringList first;
    std::vector<OrderRec> permuted = records;
    for (int round = 0; round < 3; ++round) {
        OccuRecords a = orderRecords(permuted);
        for (bool sort : {false, true}) {
            OrderSpecRecords(a, DokuArray(), sort, QStringLiteral("key"), true, noSorting);
            QStringList order;
            for (size_t i = 1; i < a.size(); ++i)
                order << a[i]->LineNew + QLatin1Char('/') + a[i]->VarNumb;
            if (first.isEmpty()) first = order;
            EXPECT_EQ(order, first) << "round " << round << (sort ? ", rebuilt" : ", loaded");
        }
        std::rotate(permuted.begin(), permuted.begin() + 2, permuted.end());
    }
}

TEST(SpecFillOrder, AReferenceToARemovedDocumentIsDropped)
{
    OccuRecords a = orderRecords(
        {{"Провод", "5", 0, "АБВГ.123456.002 СБ"}, {"Кабель", "5", 0, "АБВГ.123456.001 СБ"}});
    orderAll(a, orderDocuments());
    for (size_t i = 1; i < a.size(); ++i) {
        if (a[i]->LineNew == QStringLiteral("Провод")) {
            EXPECT_TRUE(a[i]->ObozForWiring.isEmpty());
        } else {
            EXPECT_EQ(a[i]->ObozForWiring, QStringLiteral("АБВГ.123456.001 СБ"));
        }
    }
}

TEST(SpecFillOrder, WiringItemsArePairedWithTheItemOfTheirNameAndExecution)
{
    OccuRecords a = orderRecords({{"Провод", "5", 0, "АБВГ.123456.001 СБ"},
                                  {"Провод", "5"},
                                  {"Кабель", "5"},
                                  {"Кабель", "5", 0, "АБВГ.123456.001 СБ", "01"}});
    DokuArray docs = orderDocuments();
    const int r = docs.append();
    docs.entry(r) = docs.entry(0);
    docs.at(Doku::Execution, r) = QStringLiteral("01");
    orderAll(a, docs);
    auto find = [&](const char* line, bool wiring) -> clsOccu& {
        for (size_t i = 1; i < a.size(); ++i)
            if (a[i]->LineNew == QString::fromUtf8(line) && a[i]->ForWiring() == wiring)
                return *a[i];
        throw std::runtime_error("no record");
    };
    clsOccu& item = find("Провод", false);
    clsOccu& wire = find("Провод", true);
    ASSERT_GT(wire.SeeItemIndex, 0);
    EXPECT_EQ(a[size_t(wire.SeeItemIndex)].get(), &item);
    EXPECT_EQ(a[size_t(item.SeeItemIndex)].get(), &wire);
    // Another execution pairs with nothing.
    EXPECT_EQ(find("Кабель", false).SeeItemIndex, 0);
    EXPECT_EQ(find("Кабель", true).SeeItemIndex, 0);
}

namespace {

// The order of content as it was before each record's section and line were taken once: the
// same comparison made on the records themselves.
void ContentOrderOnTheRecords(OccuRecords& records)
{
    const QString mark = QStringLiteral("—");
    const auto line = [&](const clsOccu& o) {
        QStringView l(o.LineNew);
        while (l.startsWith(mark))
            l = l.mid(mark.size());
        return l;
    };
    std::stable_sort(records.begin() + 1, records.end(),
                     [&](const std::shared_ptr<clsOccu>& a, const std::shared_ptr<clsOccu>& b) {
                         if (const int c = a->Sect().compare(b->Sect())) return c < 0;
                         if (const int c = line(*a).compare(line(*b))) return c < 0;
                         if (const int c = a->VarNumb.compare(b->VarNumb)) return c < 0;
                         if (const int c = a->RefDes.compare(b->RefDes)) return c < 0;
                         if (const int c = a->FullFileName.compare(b->FullFileName)) return c < 0;
                         return a->OccuID < b->OccuID;
                     });
}

} // namespace

// Records that tie on each key in turn, some of them alike in every key, come in the order the
// comparison on the records themselves gives, the alike ones in the order they stood in.
TEST(SpecFillOrder, TheOrderOfContentIsTheOrderOfTheRecordsCompared)
{
    struct Rec {
        const char* sect;
        const char* line;
        const char* var;
        const char* refDes;
        const char* file;
        int id;
    };
    const Rec recs[] = {
        {"3", "Вал", "", "", "/d/a.ipt", 4},
        {"3", "—Вал", "", "", "/d/a.ipt", 4},
        {"3", "Вал", "01", "", "/d/a.ipt", 2},
        {"2", "Узел", "", "", "/d/u.iam", 9},
        {"3", "——Ось", "", "", "/d/o.ipt", 1},
        {"3", "Ось", "", "R2", "/d/o.ipt", 1},
        {"3", "Ось", "", "R10", "/d/o.ipt", 1},
        {"3", "Вал", "", "", "/d/b.ipt", 3},
        {"4", "Болт М8 ГОСТ 7798-70", "", "", "", 7},
        {"3", "Вал", "", "", "/d/a.ipt", 4},
        {"", "", "", "", "", 0},
        {"3", "Вал", "", "", "/d/a.ipt", 1},
        {"2", "Узел", "", "", "/d/u.iam", 8},
        {"9", "—Вал", "", "", "/d/a.ipt", 4},
    };
    const auto sample = [&] {
        OccuRecords a = {std::make_shared<clsOccu>()};
        for (const Rec& r : recs) {
            auto o = std::make_shared<clsOccu>();
            o->Sect(QString::fromUtf8(r.sect));
            o->LineNew = QString::fromUtf8(r.line);
            o->VarNumb = QString::fromUtf8(r.var);
            o->RefDes = QString::fromUtf8(r.refDes);
            o->FullFileName = QString::fromUtf8(r.file);
            o->OccuID = r.id;
            a.push_back(std::move(o));
        }
        return a;
    };
    const OccuRecords given = sample();
    OccuRecords ordered = given, compared = given;
    SpecContentOrder(ordered);
    ContentOrderOnTheRecords(compared);
    ASSERT_EQ(ordered.size(), compared.size());
    for (size_t i = 0; i < ordered.size(); ++i)
        EXPECT_EQ(ordered[i], compared[i]) << i; // the very records, in the same places
}

// Generated records over few sections, lines and other keys, so that records tie on each key
// in turn: lines alike but for case, alphabet (Latin "M"/"C" and Cyrillic "М"/"С"), exclusion
// marks or the numbers inside them, empty texts in every key, and records alike in all keys
// standing apart. The order is the one the comparison on the records gives, from input in
// generated order, reversed and in the order reached.
TEST(SpecFillOrder, TheOrderOfContentOnGeneratedRecordsIsTheOrderOfTheRecordsCompared)
{
    const QStringList sects = {"2", "3", "4", "", "9", "10"};
    const QStringList lines = {"Болт М8 ГОСТ 7798-70",
                               "болт м8 ГОСТ 7798-70",
                               "Болт M8 ГОСТ 7798-70",
                               "—Болт М8 ГОСТ 7798-70",
                               "——Болт М8 ГОСТ 7798-70",
                               "Болт М10 ГОСТ 7798-70",
                               "Болт М1 ГОСТ 7798-70",
                               "Вал 2",
                               "Вал 12",
                               "Вал",
                               "",
                               "—",
                               "АБВГ.123456.001 Сборка",
                               "ABCD.123456.001 Assembly",
                               "Ось С1",
                               "Ось C1"};
    const QStringList others = {"", "01", "1", "-01", "R10", "R2", "VD1", "/d/a.ipt", "/d/A.ipt"};
    for (const int n : {2, 3, 40, 2000}) {
        for (const unsigned seed : {7u, 8u}) {
            std::mt19937 rng(seed);
            const auto pick = [&](const QStringList& from, int among) {
                return from[int(rng() % std::uint32_t(std::min<qsizetype>(among, from.size())))];
            };
            OccuRecords given = {std::make_shared<clsOccu>()};
            for (int i = 0; i < n; ++i) {
                auto o = std::make_shared<clsOccu>();
                o->Sect(pick(sects, 6));
                o->LineNew = pick(lines, i % 3 == 0 ? 99 : 4);
                o->VarNumb = pick(others, 3);
                o->RefDes = pick(others, 6);
                o->FullFileName = pick(others, 9);
                o->OccuID = int(rng() % 4);
                given.push_back(std::move(o));
            }
            OccuRecords reversed = given;
            std::reverse(reversed.begin() + 1, reversed.end());
            OccuRecords reached = given;
            ContentOrderOnTheRecords(reached);
            for (const OccuRecords* input : {&given, &reversed, &reached}) {
                OccuRecords ordered = *input, compared = *input;
                SpecContentOrder(ordered);
                ContentOrderOnTheRecords(compared);
                EXPECT_EQ(ordered, compared) << n << " records, seed " << seed << ", input "
                                             << (input == &given      ? "generated"
                                                 : input == &reversed ? "reversed"
                                                                      : "in order");
            }
        }
    }
}
