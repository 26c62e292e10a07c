/*
 * Runs the section sort over small record lists and compares the resulting line order with the
 * expected one. The fixture sets up document names, standard prefixes and settings; a test changes
 * a few settings and passes its records to sorted(), which puts them into the context's record
 * array, calls SortingOccuInToSect and reads the lines back. Records, settings and execution
 * numbers live in that shared context, so they must be in place before the sort runs, and a
 * changed setting holds for later sorts in the same test.
 */
#include "specification/SpecSorting.h"

#include "SpecTestSupport.h"
#include "cad/clsOccu.h"
#include "core/Executions.h"
#include "core/Settings.h"
#include "core/TextHelpers.h"

#include <QHash>
#include <functional>
#include <gtest/gtest.h>

using namespace velto;

namespace {

struct Rec {
    const char* line;
    const char* sect;
    const char* varNumb = "";
};

// The demo catalogue as the program's database, the two standard prefixes of the default
// settings and the settings as a first start gives them.
class SortingFixture : public ::testing::Test {
protected:
    SortingFixture()
    {
        LoadStandardPrefixes(QStringLiteral("GOST,ГОСТ"), ctx().StandardPrefixes,
                             ctx().SelectedStandardPrefixes);
        Settings& s = settings();
        s.Autosorting = true;
        s.GroupPrch = true;
        s.GroupMate = true;
        s.ObozSortBy = QStringLiteral("0");
        s.PrchSortBy = QStringLiteral("0");
        s.Exec552D = false;
        // Documents known by their first word only, as some catalogues list them (and one
        // standard): the groups of other items and materials follow that word.
        pd.f.exec(u("DELETE FROM DOCUMS"));
        pd.f.exec(u("INSERT INTO DOCUMS (DOCUM) VALUES ('ГОСТ'), ('ГОСТ Р'), ('ОСТ'), ('ТУ'), "
                    "('СТП'), ('DIN'), ('ISO'), ('ГОСТ 7798-70')"));
        pd.db->ThisAppPath(QString());
    }

    Settings& settings() { return *ctx().settings; }

    // Record 0 (the assembly, with its drawing designation) and the records in this order.
    void load(const QString& drawOboz, const std::vector<Rec>& records)
    {
        auto assembly = std::make_shared<clsOccu>();
        assembly->DrawOboz(drawOboz);
        OccuRecords& a = ctx().OccuArray;
        // Assigning a one-element list drops what an earlier load() left, so a test can sort
        // several lists in turn without mixing them.
        a = {assembly};
        for (const Rec& r : records) {
            auto o = std::make_shared<clsOccu>();
            o->LineNew = u(r.line);
            o->Sect(u(r.sect));
            o->VarNumb = u(r.varNumb);
            a.push_back(std::move(o));
        }
    }

    QStringList lines() const
    {
        QStringList out;
        const OccuRecords& a = ctx().OccuArray;
        // Starts at 1 to leave out the assembly, so index 0 of the returned list is entry 1 of
        // OccuArray. The entries are dereferenced, so none may be null here.
        for (std::size_t i = 1; i < a.size(); ++i)
            out << a[i]->LineNew;
        return out;
    }

    QStringList sorted(const QString& drawOboz, const std::vector<Rec>& records)
    {
        load(drawOboz, records);
        SortingOccuInToSect();
        return lines();
    }

    static QStringList texts(std::initializer_list<const char*> list)
    {
        QStringList out;
        for (const char* t : list)
            out << u(t);
        return out;
    }

    ProgramDatabase pd{true};
};

// Neither of the two orders expected of these parts matches this input, so a sort that left the
// records alone would fail in each case.
const std::vector<Rec> kParts{
    {"АБВГ.741111.002 Ось", "3"}, {"ДЕЖЗ.741111.001 Втулка", "3"}, {"АБВГ.741111.001 Вал", "3"}};

// The prefix is empty when there is no dot or the dot comes first. "А.123456.001" has its dot at
// index 1 and still gives "А"; "АБВГ." shows that nothing need follow the dot.
TEST(OrganisationPrefix, TextBeforeTheFirstDotThatIsNotTheFirstCharacter)
{
    struct Case {
        const char* drawOboz;
        const char* prefix;
    } cases[] = {{"АБВГ.123456.001", "АБВГ"},
                 {"А.123456.001", "А"},
                 {"АБВГ123456", ""},
                 {".123456.001", ""},
                 {"", ""},
                 {"АБВГ.", "АБВГ"}};
    for (const Case& c : cases)
        EXPECT_EQ(OrganisationPrefix(u(c.drawOboz)), u(c.prefix)) << c.drawOboz;
}

TEST_F(SortingFixture, PartsByDesignationWithTheOrganisationFirstOrLast)
{
    // ObozSortBy "0" is the plain designation order, "2" puts the drawing's own organisation first
    // and "1" puts it last. For an "АБВГ" drawing "2" looks the same as "0", since "АБВГ" sorts
    // before "ДЕЖЗ" anyway.
    struct Case {
        const char* drawing;
        const char* sortBy;
        QStringList expected;
    } cases[] = {
        {"АБВГ.123456.001", "0",
         texts({"АБВГ.741111.001 Вал", "АБВГ.741111.002 Ось", "ДЕЖЗ.741111.001 Втулка"})},
        {"АБВГ.123456.001", "2",
         texts({"АБВГ.741111.001 Вал", "АБВГ.741111.002 Ось", "ДЕЖЗ.741111.001 Втулка"})},
        {"АБВГ.123456.001", "1",
         texts({"ДЕЖЗ.741111.001 Втулка", "АБВГ.741111.001 Вал", "АБВГ.741111.002 Ось"})},
        // The drawing of the other organisation: its own parts go first under "2", last
        // under "1"; each kind keeps its designation order.
        {"ДЕЖЗ.123456.001", "2",
         texts({"ДЕЖЗ.741111.001 Втулка", "АБВГ.741111.001 Вал", "АБВГ.741111.002 Ось"})},
        {"ДЕЖЗ.123456.001", "1",
         texts({"АБВГ.741111.001 Вал", "АБВГ.741111.002 Ось", "ДЕЖЗ.741111.001 Втулка"})},
        // Without a prefix the setting has no effect.
        {"ДЕЖЗ123456", "1",
         texts({"АБВГ.741111.001 Вал", "АБВГ.741111.002 Ось", "ДЕЖЗ.741111.001 Втулка"})},
        {".123456.001", "2",
         texts({"АБВГ.741111.001 Вал", "АБВГ.741111.002 Ось", "ДЕЖЗ.741111.001 Втулка"})},
    };
    for (const Case& c : cases) {
        settings().ObozSortBy = QString::fromLatin1(c.sortBy);
        EXPECT_EQ(sorted(u(c.drawing), kParts), c.expected) << c.drawing << " / " << c.sortBy;
    }
    EXPECT_TRUE(pd.f.responder.messages().empty());
}

TEST_F(SortingFixture, EachSectionSortedInItsOwnRange)
{
    // Ranges come from the number of records of each section: a sort that ran over the
    // whole array would mix the sections.
    const std::vector<Rec> records{{"АБВГ.300000.002 Узел", "2"},   {"АБВГ.300000.001 Блок", "2"},
                                   {"АБВГ.700000.002 Ось", "3"},    {"АБВГ.100000.001 Вал", "3"},
                                   {"Комплект ЗИП", "7"},           {"Комплект монтажный", "7"},
                                   {"ВЛТО.000000.000 Чертеж", "9"}, {"АААА.000000.000 Схема", "9"}};
    // Section 3 holds "100000.001", which would come before the "300000" units of section 2 if the
    // sections were sorted together. Section 9 keeps its input order: "ВЛТО" stays ahead of
    // "АААА".
    EXPECT_EQ(sorted(u("АБВГ.123456.001"), records),
              texts({"АБВГ.300000.001 Блок", "АБВГ.300000.002 Узел", "АБВГ.100000.001 Вал",
                     "АБВГ.700000.002 Ось", "Комплект ЗИП", "Комплект монтажный",
                     "ВЛТО.000000.000 Чертеж", "АААА.000000.000 Схема"}));
}

TEST_F(SortingFixture, WithoutAutosortingOnlyAssemblyUnitsAndPartsMove)
{
    const std::vector<Rec> records{{"АБВГ.300000.002 Узел", "2"},
                                   {"АБВГ.300000.001 Блок", "2"},
                                   {"АБВГ.741111.002 Ось", "3"},
                                   {"АБВГ.741111.001 Вал", "3"},
                                   {"Шайба 12 ГОСТ 6402-70", "4"},
                                   {"Болт М8-6gx30 ГОСТ 7798-70", "4"},
                                   {"Электродвигатель АИР80А4 ТУ 16-525.564-84", "5"},
                                   {"Муфта МУВП-250 ГОСТ 21424-93", "5"},
                                   {"Сталь 45 ГОСТ 1050-2013", "6"},
                                   {"Сталь 20 ГОСТ 1050-2013", "6"},
                                   {"Комплект монтажный", "7"},
                                   {"Комплект ЗИП", "7"}};
    settings().Autosorting = false;
    // The expected list begins as the input order. Positions 0 and 1 are the assembly units, 2 and
    // 3 the parts; after the two swaps the other eight lines must still stand where they were.
    QStringList expected;
    for (const Rec& r : records)
        expected << u(r.line);
    expected.swapItemsAt(0, 1);
    expected.swapItemsAt(2, 3);
    EXPECT_EQ(sorted(u("АБВГ.123456.001"), records), expected);

    // The same input sorted with the setting on changes in each of the six sections, which shows
    // that sections 4 to 7 really were out of order in the run before.
    settings().Autosorting = true;
    EXPECT_EQ(sorted(u("АБВГ.123456.001"), records),
              texts({"АБВГ.300000.001 Блок", "АБВГ.300000.002 Узел", "АБВГ.741111.001 Вал",
                     "АБВГ.741111.002 Ось", "Болт М8-6gx30 ГОСТ 7798-70", "Шайба 12 ГОСТ 6402-70",
                     "Муфта МУВП-250 ГОСТ 21424-93", "Электродвигатель АИР80А4 ТУ 16-525.564-84",
                     "Сталь 20 ГОСТ 1050-2013", "Сталь 45 ГОСТ 1050-2013", "Комплект ЗИП",
                     "Комплект монтажный"}));
}

TEST_F(SortingFixture, StandardItemsByKindThenStandardThenSize)
{
    // The sizes compare by their numbers (М6 before М10), which a plain text order of the
    // names would not give; bolts of another standard stand apart, before the larger number.
    const std::vector<Rec> records{{"Гайка М6-6Н ГОСТ 5915-70", "4"},
                                   {"Болт М10-6gx40 ГОСТ 7798-70", "4"},
                                   {"Болт М6-6gx20 ГОСТ 7798-70", "4"},
                                   {"Болт М12-6gx60 ГОСТ 7796-70", "4"},
                                   {"Болт М8-6gx30 ГОСТ 7798-70", "4"}};
    // The kind of item outranks the standard's number: "Гайка" comes last although 5915 is less
    // than 7796. Within the bolts the standard outranks the size, so М12 of 7796 precedes М6 of
    // 7798; only then do the sizes 6, 8, 10 decide.
    EXPECT_EQ(sorted(u("АБВГ.123456.001"), records),
              texts({"Болт М12-6gx60 ГОСТ 7796-70", "Болт М6-6gx20 ГОСТ 7798-70",
                     "Болт М8-6gx30 ГОСТ 7798-70", "Болт М10-6gx40 ГОСТ 7798-70",
                     "Гайка М6-6Н ГОСТ 5915-70"}));
}

TEST_F(SortingFixture, OtherItemsGroupedByDocumentAndOrderedInsideByTheSetting)
{
    const std::vector<Rec> records{{"Реле РП-10 ТУ 16-523.001", "5"},
                                   {"Муфта МУВП-250 ГОСТ 21424-93", "5"},
                                   {"Реле РП-9 ТУ 16-523.001", "5"},
                                   {"Кольцо 040-045-30 ГОСТ 9833-73", "5"}};
    // Only the two relays change places between the cases. As text "РП-10" comes before "РП-9",
    // since '1' is less than '9'; by value 9 comes before 10. With the grouping off, PrchSortBy
    // "1" gives the text order again.
    struct Case {
        bool group;
        const char* sortBy;
        QStringList expected;
    } cases[] = {
        {true, "0",
         texts({"Кольцо 040-045-30 ГОСТ 9833-73", "Муфта МУВП-250 ГОСТ 21424-93",
                "Реле РП-10 ТУ 16-523.001", "Реле РП-9 ТУ 16-523.001"})},
        // By the name before the document, whose numbers compare by value.
        {true, "1",
         texts({"Кольцо 040-045-30 ГОСТ 9833-73", "Муфта МУВП-250 ГОСТ 21424-93",
                "Реле РП-9 ТУ 16-523.001", "Реле РП-10 ТУ 16-523.001"})},
        {false, "1",
         texts({"Кольцо 040-045-30 ГОСТ 9833-73", "Муфта МУВП-250 ГОСТ 21424-93",
                "Реле РП-10 ТУ 16-523.001", "Реле РП-9 ТУ 16-523.001"})},
    };
    for (const Case& c : cases) {
        settings().GroupPrch = c.group;
        settings().PrchSortBy = QString::fromLatin1(c.sortBy);
        EXPECT_EQ(sorted(u("АБВГ.123456.001"), records), c.expected) << c.group << c.sortBy;
    }
}

TEST_F(SortingFixture, MaterialsGroupedByDocumentOrByNameAlone)
{
    const std::vector<Rec> records{{"Сталь 45 ГОСТ 1050-2013", "6"},
                                   {"Лента 0,5 ТУ 14-1-1234", "6"},
                                   {"Сталь 20 ГОСТ 1050-2013", "6"}};
    EXPECT_EQ(
        sorted(u("АБВГ.123456.001"), records),
        texts({"Сталь 20 ГОСТ 1050-2013", "Сталь 45 ГОСТ 1050-2013", "Лента 0,5 ТУ 14-1-1234"}));
    settings().GroupMate = false;
    EXPECT_EQ(
        sorted(u("АБВГ.123456.001"), records),
        texts({"Лента 0,5 ТУ 14-1-1234", "Сталь 20 ГОСТ 1050-2013", "Сталь 45 ГОСТ 1050-2013"}));
}

TEST_F(SortingFixture, BaseExecutionFirstInUngroupedSections)
{
    settings().Exec552D = true;
    // Entry 0 of the executions table names the base execution, and the records whose VarNumb
    // equals it are the ones moved forward, so it has to be set before the sort.
    TheExecutions().at(ExecNumber, 0) = QStringLiteral("00");
    const std::vector<Rec> records{
        {"АБВГ.741111.001 Вал", "3", "01"}, {"АБВГ.741111.004 Шкив", "3", "00"},
        {"АБВГ.741111.003 Ось", "3", "01"}, {"АБВГ.741111.002 Втулка", "3", "00"},
        {"Комплект монтажный", "7", "00"},  {"Комплект ЗИП", "7", "01"}};
    // Designation order alone would be 001, 002, 003, 004. Execution "00" owns 002 and 004, so
    // these move to the front and each pair keeps its order.
    EXPECT_EQ(sorted(u("АБВГ.123456.001"), records),
              texts({"АБВГ.741111.002 Втулка", "АБВГ.741111.004 Шкив", "АБВГ.741111.001 Вал",
                     "АБВГ.741111.003 Ось", "Комплект монтажный", "Комплект ЗИП"}));

    // Under "Exec552D" the organisation's partition comes first, the base execution last.
    settings().ObozSortBy = QStringLiteral("1");
    const std::vector<Rec> mixed{{"АБВГ.741111.001 Вал", "3", "01"},
                                 {"ДЕЖЗ.741111.001 Втулка", "3", "01"},
                                 {"АБВГ.741111.002 Ось", "3", "00"}};
    // Sorted by designation the list is АБВГ 001, АБВГ 002, ДЕЖЗ 001. Moving the own organisation
    // last gives ДЕЖЗ 001, АБВГ 001, АБВГ 002; moving execution "00" first then brings АБВГ 002 to
    // the front. The two steps in the other order would leave ДЕЖЗ 001 first.
    EXPECT_EQ(sorted(u("АБВГ.123456.001"), mixed),
              texts({"АБВГ.741111.002 Ось", "ДЕЖЗ.741111.001 Втулка", "АБВГ.741111.001 Вал"}));
}

TEST_F(SortingFixture, BaseExecutionFirstOnlyInTheLastGroupOfAGroupedSection)
{
    settings().Exec552D = true;
    const std::vector<Rec> records{{"Муфта МУВП-250 ГОСТ 21424-93", "5", ""},
                                   {"Кольцо 040-045-30 ГОСТ 9833-73", "5", "01"},
                                   {"Реле РП-10 ТУ 16-523.001", "5", "01"},
                                   {"Реле РП-20 ТУ 16-523.001", "5", ""}};
    // The base number is not set in this test, so an empty VarNumb matches it. "Муфта" is such a
    // record but stays behind "Кольцо" of "01", because both stand before the last group. Among
    // the relays, which are the last group, РП-20 passes РП-10.
    EXPECT_EQ(sorted(u("АБВГ.123456.001"), records),
              texts({"Кольцо 040-045-30 ГОСТ 9833-73", "Муфта МУВП-250 ГОСТ 21424-93",
                     "Реле РП-20 ТУ 16-523.001", "Реле РП-10 ТУ 16-523.001"}));

    // Standard items: the bolts keep their sizes in order, the washers (the last kind) are
    // partitioned.
    const std::vector<Rec> standard{{"Шайба 6 ГОСТ 6402-70", "4", "01"},
                                    {"Болт М8-6gx30 ГОСТ 7798-70", "4", ""},
                                    {"Шайба 8 ГОСТ 6402-70", "4", ""},
                                    {"Болт М6-6gx20 ГОСТ 7798-70", "4", "01"}};
    EXPECT_EQ(sorted(u("АБВГ.123456.001"), standard),
              texts({"Болт М6-6gx20 ГОСТ 7798-70", "Болт М8-6gx30 ГОСТ 7798-70",
                     "Шайба 8 ГОСТ 6402-70", "Шайба 6 ГОСТ 6402-70"}));
}

// The partitions move records one place at a time in the walk they stand for: each record
// that goes first is carried back over the records of the other kind before it.
void walkToFront(QStringList& lines, const std::function<bool(const QString&)>& goesFirst)
{
    // A stable partition in place: the inner loop stops at the nearest line that also goes first,
    // so lines of one kind never pass each other. With b and d going first, a b c d becomes b a c
    // d at i = 1 and b d a c at i = 3.
    for (int i = 1; i < lines.size(); ++i) {
        if (!goesFirst(lines.at(i))) continue;
        for (int k = i; k > 0 && !goesFirst(lines.at(k - 1)); --k)
            lines.swapItemsAt(k, k - 1);
    }
}

TEST_F(SortingFixture, PartitionsGiveTheOrderOfTheOneByOneWalk)
{
    // Many parts of two organisations and three executions with distinct designations: the
    // sorted order is fixed, and both partitions must keep it within each kind.
    settings().Exec552D = true;
    settings().ObozSortBy = QStringLiteral("1");
    TheExecutions().at(ExecNumber, 0) = QStringLiteral("00");
    std::vector<Rec> records;
    // Rec holds bare pointers, so these byte arrays own the text and must outlive the use of
    // records. The pointers are taken in a second loop, once the vector has stopped growing.
    std::vector<QByteArray> texts;
    QHash<QString, QString> execution;
    static const char* execs[] = {"00", "01", "02"};
    for (int k = 0; k < 60; ++k) {
        // 37 and 100 have no common factor, so the 60 numbers differ; the line can serve as the
        // hash key and the sort meets no ties. For k = 1 the line is "АБВГ.741111.037 Деталь" with
        // execution "01".
        const QString line = QStringLiteral("%1.741111.%2 Деталь")
                                 .arg(k % 3 ? u("АБВГ") : u("ДЕЖЗ"))
                                 .arg((k * 37) % 100, 3, 10, QLatin1Char('0'));
        texts.push_back(line.toUtf8());
        execution.insert(line, u(execs[(k * 7) % 3]));
    }
    for (const QByteArray& t : texts)
        records.push_back({t.constData(), "3", ""});
    load(u("АБВГ.123456.001"), records);
    for (std::size_t i = 1; i < ctx().OccuArray.size(); ++i)
        ctx().OccuArray[i]->VarNumb = execution.value(ctx().OccuArray[i]->LineNew);

    QStringList expected = lines();
    expected.sort();
    // The two walks run in the order of the partitions: other organisations before "АБВГ", as
    // ObozSortBy "1" asks, then the base execution to the front.
    walkToFront(expected, [](const QString& l) { return !l.startsWith(u("АБВГ")); });
    walkToFront(expected, [&](const QString& l) { return execution.value(l) == u("00"); });
    // Called directly because sorted() would load the records anew and lose the VarNumb values set
    // above.
    SortingOccuInToSect();
    EXPECT_EQ(lines(), expected);
}

TEST_F(SortingFixture, FailureIsShownAndTheOrderReachedStays)
{
    // Without a database object the standard items cannot be sorted; the parts before them
    // are already in order.
    ctx().DesiDocDB.reset();
    const std::vector<Rec> records{{"АБВГ.741111.002 Ось", "3"},
                                   {"АБВГ.741111.001 Вал", "3"},
                                   {"Шайба 12 ГОСТ 6402-70", "4"},
                                   {"Болт М8-6gx30 ГОСТ 7798-70", "4"}};
    // The parts come out in order while "Шайба" still stands before "Болт": the sort does not undo
    // the sections it finished before it failed.
    EXPECT_EQ(sorted(u("АБВГ.123456.001"), records),
              texts({"АБВГ.741111.001 Вал", "АБВГ.741111.002 Ось", "Шайба 12 ГОСТ 6402-70",
                     "Болт М8-6gx30 ГОСТ 7798-70"}));
    ASSERT_EQ(pd.f.responder.messages().size(), 1u);
    EXPECT_EQ(pd.f.responder.last().text, u("SortingOccuInToSect: Объект базы данных не задан"));

    pd.f.responder.clear();
    load(u("АБВГ.123456.001"), {{"АБВГ.741111.002 Ось", "3"}});
    // A null record makes the second failure. The result is not read back, because lines() would
    // dereference the null pointer, and only the start of the message is checked.
    ctx().OccuArray.push_back(nullptr);
    SortingOccuInToSect();
    ASSERT_EQ(pd.f.responder.messages().size(), 1u);
    EXPECT_TRUE(pd.f.responder.last().text.startsWith(u("SortingOccuInToSect: ")));
}

} // namespace
