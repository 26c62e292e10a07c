#include "specification/SpecRowsBuild.h"

#include "SpecTestSupport.h"
#include "cad/clsOccu.h"
#include "core/Context.h"
#include "core/Settings.h"
#include "core/TextHelpers.h"
#include "specification/SpecItemListA.h"
#include "specification/SpecItemNames.h"
#include "specification/SpecLineWriters.h"
#include "specification/SpecTables.h"
#include "support/QtText.h"

#include <gtest/gtest.h>
#include <iterator>
#include <memory>

using namespace velto;

namespace {

struct RecordSpec {
    const char* sect;
    const char* line;
    const char* pieces = "1";
    const char* varNumb = "01";
};

std::shared_ptr<clsOccu> Record(const RecordSpec& r)
{
    auto o = std::make_shared<clsOccu>();
    o->Sect(u(r.sect));
    o->LineNew = u(r.line);
    o->Pieces = u(r.pieces);
    o->VarNumb = u(r.varNumb);
    return o;
}

// Records of sections "4" to "6" walked as the rows builder walks them: each section starts
// with its heading two rows below the last row and one empty row under it; every record gets
// its quantity, its execution's column and the next record's clean name and execution before
// its section rule runs.
class ItemRows {
public:
    explicit ItemRows(int executions = 1)
    {
        s.ItemsStepBeteenRecords.fill(1);
        s.EmptyRowsBeteenSections.fill(1);
        s.GroupStan = s.GroupPrch = s.GroupMate = true;
        s.LenOnlyMetr = true;
        LoadStandardPrefixes(QStringLiteral("GOST,ГОСТ"), ctx().StandardPrefixes,
                             ctx().SelectedStandardPrefixes);
        TheExecutions().resize(executions);
        for (int e = 0; e < executions; ++e)
            TheExecutions().at(ExecNumber, e) = QStringLiteral("0%1").arg(e + 1);
        ctx().OccuArray = {std::make_shared<clsOccu>()};
    }

    clsOccu& add(const RecordSpec& r)
    {
        ctx().OccuArray.push_back(Record(r));
        return *ctx().OccuArray.back();
    }

    SpecRowsBuild& start()
    {
        b = std::make_unique<SpecRowsBuild>(table, ctx().OccuArray, TheExecutions(), s);
        b->n = int(ctx().OccuArray.size()) - 1;
        b->row = 5;
        return *b;
    }

    // One record, as the builder dispatches it.
    void step(int i)
    {
        OccuRecords& occu = ctx().OccuArray;
        const clsOccu& rec = *occu[size_t(i)];
        if (IsExcludedLine(rec.LineNew)) return;
        b->i = i;
        b->quantity = rec.PartOfBoughtArticle > 0 ? QStringLiteral("0") : rec.Pieces;
        for (int e = 0; e < TheExecutions().count(); ++e)
            if (TheExecutions().at(ExecNumber, e) == rec.VarNumb) b->execColumn = QuantityColumn(e);
        b->nextNaim.clear();
        b->nextVarNumb.clear();
        if (i < b->n) {
            QString brace, bracket, blank, colon;
            b->nextNaim = SplitNaim(occu[size_t(i + 1)]->LineNew, brace, bracket, blank, colon);
            b->nextVarNumb = occu[size_t(i + 1)]->VarNumb;
        }
        const QString c = rec.Sect();
        if (c != u"4" && c != u"5" && c != u"6") return;
        b->firstOfSection = c != sect;
        if (b->firstOfSection) {
            sect = rec.Sect();
            PutRefDesRows(table, b->lineStart, b->row, SpecColNote, b->pendingRefDes);
            b->pendingRefDes.clear();
            b->row += 2;
            table.set(b->row, SpecColNaim, SectionHeading(sect));
            b->row += 1 - s.emptyRowsBetweenRecords(SpecSection(sect.toInt()));
        }
        if (sect == u"4") SpecStandardItemLine(*b);
        if (sect == u"5") SpecOtherItemLine(*b);
        if (sect == u"6") SpecMaterialLine(*b);
    }

    void build()
    {
        start();
        for (int i = 1; i <= b->n; ++i)
            step(i);
        PutRefDesRows(table, b->lineStart, b->row, SpecColNote, b->pendingRefDes);
    }

    // Rows 9 (the first line under the heading) to the last, as "item|designation|name|
    // quantities|note".
    QStringList lines() const
    {
        QStringList out;
        for (int r = 9; r <= table.lastRow(); ++r) {
            QStringList cells{table.text(r, SpecColItem), table.text(r, SpecColOboz),
                              table.text(r, SpecColNaim)};
            for (int e = 0; e < TheExecutions().count(); ++e)
                cells << table.text(r, QuantityColumn(e));
            cells << table.text(r, SpecColNote);
            out << cells.join(u'|');
        }
        while (!out.isEmpty() && out.last().count(u'|') == out.last().size())
            out.removeLast();
        return out;
    }

    ContextScope scope;
    ProgramDatabase pd{true};
    Settings s;
    SpecRowsTable table{6, 16};
    std::unique_ptr<SpecRowsBuild> b;
    QString sect;
};

} // namespace

TEST(StandardItemLines, LikeItemsOfOneStandardStandUnderOneHeading)
{
    const struct Case {
        const char* what;
        bool groupStan;
        std::initializer_list<RecordSpec> records;
        std::initializer_list<const char*> lines;
    } cases[] = {
        {"three bolts of one standard, then a nut",
         true,
         {{"4", "Болт М6-6gx20 ГОСТ 7798-70"},
          {"4", "Болт М8-6gx30 ГОСТ 7798-70"},
          {"4", "Болт М10-6gx40 ГОСТ 7798-70"},
          {"4", "Гайка М12.5 ГОСТ 5915-70"}},
         {"||Болты ГОСТ 7798-70||", "1 ||М6-6gx20|1|", "2 ||М8-6gx30|1|", "3 ||М10-6gx40|1|",
          "||||", "4 ||Гайка М12.5 ГОСТ 5915-70|1|"}},
        {"grouping off",
         false,
         {{"4", "Болт М6-6gx20 ГОСТ 7798-70"},
          {"4", "Болт М8-6gx30 ГОСТ 7798-70"},
          {"4", "Болт М10-6gx40 ГОСТ 7798-70"}},
         {"1 ||Болт М6-6gx20 ГОСТ 7798-70|1|", "2 ||Болт М8-6gx30 ГОСТ 7798-70|1|",
          "3 ||Болт М10-6gx40 ГОСТ 7798-70|1|"}},
        {"a single item",
         true,
         {{"4", "Болт М8-6gx30 ГОСТ 7798-70"}},
         {"1 ||Болт М8-6gx30 ГОСТ 7798-70|1|"}},
        // The look-ahead passes over excluded records and records of the same name.
        {"an excluded record and a repeated name between",
         true,
         {{"4", "Болт М6-6gx20 ГОСТ 7798-70", "2"},
          {"4", "—Болт М8-6gx30 ГОСТ 7798-70"},
          {"4", "Болт М6-6gx20 ГОСТ 7798-70", "3"},
          {"4", "Болт М10-6gx40 ГОСТ 7798-70"}},
         {"||Болты ГОСТ 7798-70||", "1 ||М6-6gx20|5|", "2 ||М10-6gx40|1|"}},
        // Lines of one name with other notes stay in the group and keep their item number.
        {"one name with two notes",
         true,
         {{"4", "Болт М6-6gx20 ГОСТ 7798-70 [а]"},
          {"4", "Болт М6-6gx20 ГОСТ 7798-70 [б]"},
          {"4", "Болт М6-6gx20 ГОСТ 7798-70 [б]"},
          {"4", "Болт М8-6gx30 ГОСТ 7798-70"}},
         {"||Болты ГОСТ 7798-70||", "1 ||М6-6gx20|1|а", "1 ||М6-6gx20|2|б", "2 ||М8-6gx30|1|"}},
        // The records a group's scan has passed keep their designations and notes on their
        // lines, in the items of either section.
        {"designations and notes of records passed by a scan",
         true,
         {{"4", "Болт М6-6gx20 ГОСТ 7798-70 {АБВГ.1} [а]", "2"},
          {"4", "Болт М6-6gx20 ГОСТ 7798-70 {АБВГ.1} [а]", "3"},
          {"4", "Болт М6-6gx20 ГОСТ 7798-70 {АБВГ.2} [б]"},
          {"4", "Болт М8-6gx30 ГОСТ 7798-70 [в]"},
          {"4", "Гайка М12.5 ГОСТ 5915-70 {АБВГ.4}"},
          {"5", "Реле РЭС-22 {АБВГ.3} [г]"},
          {"5", "Реле РЭС-22 {АБВГ.3} [г]"},
          {"5", "Реле РЭС-9 [д]"}},
         {"||Болты ГОСТ 7798-70||", "1 |АБВГ.1|М6-6gx20|5|а", "2 |АБВГ.2|М6-6gx20|1|б",
          "3 ||М8-6gx30|1|в", "||||", "4 |АБВГ.4|Гайка М12.5 ГОСТ 5915-70|1|", "||||",
          "||Прочие изделия||", "||||", "||Реле||", "5 |АБВГ.3|РЭС-22|2|г", "6 ||РЭС-9|1|д"}},
    };
    for (const Case& c : cases) {
        ItemRows t;
        t.s.GroupStan = c.groupStan;
        for (const RecordSpec& r : c.records)
            t.add(r);
        t.build();
        EXPECT_EQ(t.lines(), Texts(c.lines)) << c.what;
        EXPECT_TRUE(t.b->problems.isEmpty()) << c.what;
    }
}

TEST(StandardItemLines, ABlankDecidingTheLookAheadOpensNoGroup)
{
    ItemRows t;
    t.add({"4", "Болт М6-6gx20 ГОСТ 7798-70"});
    t.add({"4", "Болт М8-6gx30 ГОСТ 7798-70"}).ThisZagot = true;
    t.build();
    EXPECT_EQ(t.lines(),
              Texts({"1 ||Болт М6-6gx20 ГОСТ 7798-70|1|", "2 ||Болт М8-6gx30 ГОСТ 7798-70|1|"}));
}

// A group open at the end of one section must not take in the first item of the next: that
// item stands one empty row below its heading, with its full name.
TEST(StandardItemLines, AGroupEndsWithItsSection)
{
    ItemRows t;
    t.add({"4", "Болт М6-6gx20 ГОСТ 7798-70"});
    t.add({"4", "Болт М8-6gx30 ГОСТ 7798-70"});
    t.add({"5", "Болт М10-6gx40 ГОСТ 7798-70"});
    t.build();
    EXPECT_EQ(t.lines(),
              Texts({"||Болты ГОСТ 7798-70||", "1 ||М6-6gx20|1|", "2 ||М8-6gx30|1|", "||||",
                     "||Прочие изделия||", "||||", "3 ||Болт М10-6gx40 ГОСТ 7798-70|1|"}));
}

TEST(StandardItemLines, LikeRecordsJoinOneLine)
{
    ItemRows t;
    t.add({"4", "Шайба 12 65Г ГОСТ 6402-70", "2"}).RefDes = u("R1");
    t.add({"4", "Шайба 12 65Г ГОСТ 6402-70", "3"}).RefDes = u("R2");
    clsOccu& empty = t.add({"4", "Шайба 12 65Г ГОСТ 6402-70", ""});
    t.add({"4", "Винт М4 из комплекта", "2"});
    t.add({"4", "Винт М4 из комплекта", "4"});
    t.build();
    EXPECT_EQ(t.lines(),
              Texts({"1 ||Шайба 12 65Г ГОСТ 6402-70|5|R1, R2", "2 ||Винт М4 из комплекта|0|"}));
    EXPECT_EQ(empty.Pieces, u("0")); // an empty count joins as 0
    EXPECT_EQ(t.b->problems, QStringList());
}

// A count that is not a number used to stop the whole build; the record now stands on a line
// of its own and the build names it.
TEST(StandardItemLines, ACountThatIsNoNumberStartsALineOfItsOwn)
{
    ItemRows t;
    t.s.GroupStan = false;
    t.add({"4", "Шайба 12 65Г ГОСТ 6402-70", "2"});
    t.add({"4", "Шайба 12 65Г ГОСТ 6402-70", "много"});
    t.add({"4", "Шайба 12 65Г ГОСТ 6402-70", "3"});
    t.build();
    // The third record cannot join "много" either.
    EXPECT_EQ(t.lines(),
              Texts({"1 ||Шайба 12 65Г ГОСТ 6402-70|2|", "1 ||Шайба 12 65Г ГОСТ 6402-70|много|",
                     "1 ||Шайба 12 65Г ГОСТ 6402-70|3|"}));
    ASSERT_EQ(t.b->problems.size(), 2);
    for (const QString& p : t.b->problems)
        EXPECT_TRUE(p.contains(u("\"много\""))) << p.toStdString();
}

TEST(StandardItemLines, PoziAndPreviousKeysComeFromTheLine)
{
    ItemRows t;
    clsOccu& first = t.add({"4", "Болт М6-6gx20 ГОСТ 7798-70"});
    clsOccu& second = t.add({"4", "Болт М6-6gx20 ГОСТ 7798-70"});
    t.build();
    EXPECT_EQ(first.POZI, u("1"));
    EXPECT_EQ(second.POZI, u("1"));
    EXPECT_EQ(t.b->prevNamePart, u("Болт"));
    EXPECT_EQ(t.b->prevSizePart, u("М6-6gx20"));
    EXPECT_EQ(t.b->prevDocPart, u("ГОСТ 7798-70"));
}

TEST(OtherItemLines, BlanksOfOneMaterialShareALine)
{
    const struct Case {
        int executions;
        std::initializer_list<const char*> lines;
    } cases[] = {
        {1,
         {"- ||Пруток 20|2|", "||(Заготовка для||", "||АБВГ.741111.001,||", "||АБВГ.741111.002)||",
          "||||", "||||", "- ||Лист 2|2|", "||(Заготовка для||", "||АБВГ.741111.003,||",
          "||АБВГ.741111.004)||"}},
        {2,
         {"- ||Пруток 20|2||", "||(Заготовка для|||", "||АБВГ.741111.001 или|||",
          "||АБВГ.741111.002)|||", "|||||", "|||||", "- ||Лист 2|2||", "||(Заготовка для|||",
          "||АБВГ.741111.003 или|||", "||АБВГ.741111.004)|||"}},
    };
    for (const Case& c : cases) {
        ItemRows t(c.executions);
        for (const char* line :
             {"Пруток 20 (Заготовка для АБВГ.741111.001)",
              "Пруток 20 (Заготовка для АБВГ.741111.002)", "Лист 2 (Заготовка для АБВГ.741111.003)",
              "Лист 2 (Заготовка для АБВГ.741111.004)"})
            t.add({"5", line}).ThisZagot = true;
        t.build();
        EXPECT_EQ(t.lines(), Texts(c.lines)) << c.executions;
    }
}

TEST(OtherItemLines, LikeItemsJoinWithTheirDesignators)
{
    ItemRows t(2);
    t.add({"5", "Резистор С2-33Н-0,25-1 кОм", "1", "01"}).RefDes = u("R1");
    t.add({"5", "Резистор С2-33Н-0,25-1 кОм", "1", "01"}).RefDes = u("R2");
    t.add({"5", "Резистор С2-33Н-0,25-1 кОм", "2", "02"}).RefDes = u("R3");
    t.add({"5", "Шнур из комплекта", "3", "02"});
    t.build();
    EXPECT_EQ(t.lines(),
              Texts({"1 ||Резистор С2-33Н-0,25-1 кОм|2|2|R1...R3", "2 ||Шнур из комплекта||0|"}));
}

TEST(OtherItemLines, AnItemTakenFromAnotherComponentRefersToIt)
{
    ItemRows t;
    ctx().settings->ExcelFontName = u("Arial"); // the name is wider than its cell
    clsOccu& source = t.add({"2", "АБВГ.301111.001 Жгут"});
    source.POZI = u("3");
    t.add({"5", "Лента Загот. из АБВГ.301111.001 Жгут", "2"});
    t.build();
    EXPECT_EQ(source.ThisAdaptedAsse, 1);
    EXPECT_EQ(t.lines(), Texts({"- ||Лента Загот. из|2|шт.", "||АБВГ.301111.001 Жгут||из инд. 1"}));

    FromItemCorrection(t.table, t.b->lineStart);
    EXPECT_EQ(t.lines(),
              Texts({"- ||Лента Загот. из|X|X — 2 шт.", "||АБВГ.301111.001 Жгут||из поз. 3"}));
}

TEST(OtherItemLines, FromComponentNote)
{
    ContextScope scope;
    OccuRecords occu{std::make_shared<clsOccu>(), Record({"2", "АБВГ.301111.001 Жгут"}),
                     Record({"3", "—АБВГ.741111.001 Вал"})};
    const struct Case {
        const char* name;
        const char* note;
        const char* result;
    } cases[] = {
        {"Лента из АБВГ.301111.001 Жгут", "", "шт.\r\nиз инд. 1"},
        {"Лента из АБВГ.301111.001 Жгут длиной 2 м", "L=2", "шт.\r\nиз инд. 1\r\nL=2"},
        {"Лента из АБВГ.741111.001 Вал", "", "шт.\r\nиз инд. 2"}, // by its clean name
        {"Лента ИЗ АБВГ.301111.001 Жгут", "L=2", "L=2"},          // the word in its case only
        {"Лента из ", "", ""},
        {"Лента из АБВГ.301111.009 Жгут", "L=2", "L=2"},
        {"Лента", "L=2", "L=2"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(FromComponentNote(occu, u(c.name), u(c.note)), u(c.result)) << c.name;
}

TEST(MaterialLines, MaterialQuantityFromTheFirstFieldThatHoldsOne)
{
    ContextScope scope;
    const struct Case {
        const char* volume;
        const char* area;
        const char* length;
        const char* quantity;
        const char* mass;
        const char* file;
        float number;
        const char* unit;
    } cases[] = {
        {"0,5 м3", "2 м2", "", "", "", "", 0.5f, "м3"},
        {"", "2 м2", "3 м", "", "", "", 2.f, "м2"},
        {"", "", "3 м", "4 кг", "", "", 3.f, "м"},
        {"", "", "", "4 кг", "", "", 4.f, "кг"},
        // A quantity without a unit is passed over.
        {"", "", "", "12", "", "Лента [L=1,5 м].ipt", 1.5f, "м"},
        {"", "", "", "", "", "Лента [L=1,5 м].ipt", 1.5f, "м"},
        {"", "", "", "", "2,5 кг", "", 2.5f, "кг"},
        {"", "", "", "", "", "Лента.ipt", 0.f, ""},
    };
    for (const Case& c : cases) {
        clsOccu r;
        r.Volume(u(c.volume));
        r.Area(u(c.area));
        r.Lenght(u(c.length));
        r.Quantity(u(c.quantity));
        r.Mass(u(c.mass));
        r.FullFileName = u(c.file);
        QString unit = u("old");
        EXPECT_FLOAT_EQ(MaterialQuantity(r, unit), c.number) << c.file << c.mass;
        EXPECT_EQ(unit, u(c.unit)) << c.file << c.mass;
    }
}

TEST(MaterialLines, AMaterialInTwoExecutionsIsOneLineFormattedOnceComplete)
{
    for (const bool groupMate : {false, true}) {
        ItemRows t(2);
        t.s.GroupMate = groupMate;
        t.add({"6", "Лента ЛС-59", "", "01"}).Mass(u("2,5 кг"));
        t.add({"6", "Лента ЛС-59", "", "02"}).Mass(u("2,5 кг"));
        t.start();
        t.step(1);
        // Without grouping the first cell waits as a plain number for the next record;
        // grouped, it is complete once the next record is of another execution.
        EXPECT_EQ(t.table.text(9, SpecColFirstQuantity), groupMate ? u("2,50") : u("2,5"));
        EXPECT_EQ(t.table.text(9, SpecColNote), u("кг"));
        t.step(2);
        EXPECT_EQ(t.lines(), Texts({"1 ||Лента ЛС-59|2,50|2,50|кг"})) << groupMate;
    }
}

TEST(MaterialLines, QuantitiesOfOneExecutionAreSummedBeforeTheyAreFormatted)
{
    for (const bool groupMate : {false, true}) {
        ItemRows t;
        t.s.GroupMate = groupMate;
        t.add({"6", "Лента ЛС-59"}).Lenght(u("2500 мм"));
        t.add({"6", "Лента ЛС-59"}).Lenght(u("2500 мм"));
        t.start();
        t.step(1);
        EXPECT_EQ(t.table.text(9, SpecColFirstQuantity), u("2500")) << groupMate;
        t.step(2);
        EXPECT_EQ(t.lines(), Texts({"1 ||Лента ЛС-59|5|м"})) << groupMate;
    }
}

// A plain number left for a record that then starts a line of its own is still formatted.
TEST(MaterialLines, APlainNumberIsFormattedWhenTheNextRecordStartsANewLine)
{
    ItemRows t;
    t.s.GroupMate = false;
    t.add({"6", "Лента ЛС-59"}).Lenght(u("2500 мм"));
    t.add({"6", "Лента ЛС-59 [окрашенная]"}).Lenght(u("500 мм"));
    t.build();
    EXPECT_EQ(t.lines(),
              Texts({"1 ||Лента ЛС-59|2,50|м", "1 ||Лента ЛС-59|0,50|м", "||||окрашенная"}));
}

TEST(MaterialLines, AnExcludedRecordOfTheSameMaterialAddsNothingLater)
{
    ItemRows t;
    t.s.GroupMate = false;
    t.add({"6", "Лента ЛС-59"}).Lenght(u("2500 мм"));
    t.add({"6", "—Лента ЛС-59"}).Lenght(u("2500 мм"));
    t.build();
    EXPECT_EQ(t.lines(), Texts({"1 ||Лента ЛС-59|2,50|м"}));
}

TEST(MaterialLines, ACellThatIsNoNumberStartsALineOfItsOwn)
{
    ItemRows t;
    t.s.GroupMate = false;
    t.add({"6", "Лента ЛС-59"}).Mass(u("2,5 кг"));
    t.add({"6", "Лента ЛС-59"}).Mass(u("1 кг"));
    t.start();
    t.step(1);
    t.table.set(9, SpecColFirstQuantity, u("около 2"));
    t.step(2);
    EXPECT_EQ(t.lines(), Texts({"1 ||Лента ЛС-59|около 2|кг", "1 ||Лента ЛС-59|1|кг"}));
    ASSERT_EQ(t.b->problems.size(), 1);
    EXPECT_TRUE(t.b->problems.at(0).contains(u("\"около 2\"")));
}

// Each section reads its own entries of the item steps and of the empty rows between lines.
TEST(ItemSections, StepAndEmptyRowsOfTheirOwnSection)
{
    const struct Case {
        const char* sect;
        int stepEntry;
        int emptyRowsEntry;
        const char* quantity;
        const char* note;
    } cases[] = {
        {"4", 3, 4, "1", ""},
        {"5", 4, 5, "1", ""},
        {"6", 5, 6, "1", "кг"},
    };
    for (const Case& c : cases) {
        for (const bool grouped : {false, true}) {
            ItemRows t;
            t.s.GroupStan = t.s.GroupPrch = t.s.GroupMate = grouped;
            t.s.ItemsStepBeteenRecords[size_t(c.stepEntry)] = 2;
            t.s.EmptyRowsBeteenRecords[size_t(c.emptyRowsEntry)] = 1;
            t.add({c.sect, "Гайка М12.5 ГОСТ 5915-70"}).Mass(u("1 кг"));
            t.add({c.sect, "Шайба 12 65Г ГОСТ 6402-70"}).Mass(u("1 кг"));
            t.build();
            const QString tail = u("|") + u(c.quantity) + u("|") + u(c.note);
            EXPECT_EQ(t.lines(), QStringList({u("2 ||Гайка М12.5 ГОСТ 5915-70") + tail, u("||||"),
                                              u("4 ||Шайба 12 65Г ГОСТ 6402-70") + tail}))
                << c.sect << grouped;
        }
    }
}

TEST(ItemSections, AGroupWithEmptyRowsBetweenLines)
{
    ItemRows t;
    t.s.EmptyRowsBeteenRecords[4] = 1;
    t.add({"4", "Болт М6-6gx20 ГОСТ 7798-70"});
    t.add({"4", "Болт М8-6gx30 ГОСТ 7798-70"});
    t.add({"4", "Гайка М12.5 ГОСТ 5915-70"});
    t.build();
    EXPECT_EQ(t.lines(), Texts({"||Болты ГОСТ 7798-70||", "1 ||М6-6gx20|1|", "2 ||М8-6gx30|1|",
                                "||||", "3 ||Гайка М12.5 ГОСТ 5915-70|1|"}));
}

TEST(ItemSections, ItemNumberKeptOnlyAfterTheFirstLineOfASection)
{
    ItemRows t;
    t.s.GroupStan = false;
    t.add({"4", "Гайка М12.5 ГОСТ 5915-70"}).PoziAsPrev = u("1");
    t.add({"4", "Шайба 12 65Г ГОСТ 6402-70"}).PoziAsPrev = u("1");
    t.add({"4", "Болт М8-6gx30 ГОСТ 7798-70"});
    t.build();
    EXPECT_EQ(t.lines(),
              Texts({"1 ||Гайка М12.5 ГОСТ 5915-70|1|", "1 ||Шайба 12 65Г ГОСТ 6402-70|1|",
                     "2 ||Болт М8-6gx30 ГОСТ 7798-70|1|"}));
}

// An item that a wiring-installed copy refers to holds the placeholder; the copy's line
// completes it with its own item number and shows the reference to the item.
TEST(ItemSections, CrossReferenceOfAWiringInstalledCopy)
{
    ItemRows t;
    t.s.GroupStan = false;
    t.add({"4", "Гайка М12.5 ГОСТ 5915-70"}).SeeItemIndex = 2;
    clsOccu& copy = t.add({"4", "Шайба 12 65Г ГОСТ 6402-70"});
    copy.ObozForWiring = u("АБВГ.301111.001 Э4");
    copy.SeeItemIndex = 1;
    t.start();
    t.step(1);
    t.b->refText = u("См. поз. ") + ctx().OccuArray[1]->POZI;
    t.step(2);
    EXPECT_EQ(t.lines(), Texts({"1 ||Гайка М12.5 ГОСТ 5915-70|1|См. поз. 2",
                                "2 ||Шайба 12 65Г ГОСТ 6402-70|1|См. поз. 1"}));
}

TEST(OtherItemLines, ABlankOfASubstituteHasNoCountOfItsOwn)
{
    for (const int executions : {1, 2}) {
        ItemRows t(executions);
        clsOccu& blank = t.add({"5", "Пруток 20 (Заготовка для АБВГ.741111.001)", "3"});
        blank.ThisZagot = true;
        blank.ThisSubstitute = true;
        t.build();
        EXPECT_EQ(t.table.text(9, SpecColFirstQuantity), executions > 1 ? u("X") : QString());
    }
}

// A standard or other item counted in units (a leader note's "0,1 кг", a virtual component's
// "2 м") showed an empty quantity, since only pieces were read for these sections: it keeps its
// quantity and unit as a material does, like records of one unit summed in each execution.
TEST(ItemSections, AnItemCountedInUnitsKeepsItsQuantityAndUnit)
{
    struct Item {
        const char* varNumb;
        const char* pieces;
        const char* mass;
        const char* quantity;
    };
    const struct Case {
        const char* sect;
        bool grouped;
        std::initializer_list<Item> items;
        std::initializer_list<const char*> lines;
    } cases[] = {
        {"4", false, {{"01", "", "0,1 кг", ""}}, {"1 ||Герметик УТ-32 ГОСТ 13489-79|0,10||кг"}},
        {"4", true, {{"01", "", "0,1 кг", ""}}, {"1 ||Герметик УТ-32 ГОСТ 13489-79|0,10||кг"}},
        {"5", false, {{"02", "", "", "2 м"}}, {"1 ||Герметик УТ-32 ГОСТ 13489-79||2|м"}},
        {"5", true, {{"02", "", "", "2 м"}}, {"1 ||Герметик УТ-32 ГОСТ 13489-79||2|м"}},
        // Like records of one unit: summed in each execution's column.
        {"4",
         false,
         {{"01", "", "0,1 кг", ""}, {"01", "", "0,2 кг", ""}, {"02", "", "0,1 кг", ""}},
         {"1 ||Герметик УТ-32 ГОСТ 13489-79|0,30|0,10|кг"}},
        {"5",
         true,
         {{"01", "", "", "2 м"}, {"02", "", "", "3 м"}, {"02", "", "", "1 м"}},
         {"1 ||Герметик УТ-32 ГОСТ 13489-79|2|4|м"}},
        // Counted in pieces and in units, or in two units, they stand on lines of their own.
        {"4",
         false,
         {{"01", "2", "", ""}, {"01", "", "0,1 кг", ""}, {"01", "", "", "2 м"}},
         {"1 ||Герметик УТ-32 ГОСТ 13489-79|2||", "1 ||Герметик УТ-32 ГОСТ 13489-79|0,10||кг",
          "1 ||Герметик УТ-32 ГОСТ 13489-79|2||м"}},
        {"5",
         false,
         {{"01", "", "0,1 кг", ""}, {"01", "3", "", ""}},
         {"1 ||Герметик УТ-32 ГОСТ 13489-79|0,10||кг", "1 ||Герметик УТ-32 ГОСТ 13489-79|3||"}},
    };
    for (const Case& c : cases) {
        ItemRows t(2);
        t.s.GroupStan = t.s.GroupPrch = c.grouped;
        for (const Item& item : c.items) {
            clsOccu& o = t.add({c.sect, "Герметик УТ-32 ГОСТ 13489-79", item.pieces, item.varNumb});
            o.Mass(u(item.mass));
            o.Quantity(u(item.quantity));
        }
        t.build();
        EXPECT_EQ(t.lines(), Texts(c.lines)) << c.sect << c.grouped << c.items.size();
        EXPECT_EQ(t.b->problems, QStringList());
    }
}

// An item from a kit keeps its "0" whatever it is counted in; a count of pieces wins over a
// mass, which every component has.
TEST(ItemSections, PiecesAndKitsComeBeforeAQuantityInUnits)
{
    ItemRows t;
    t.s.GroupStan = false;
    t.add({"4", "Болт М8 ГОСТ 7798-70", "4"}).Mass(u("0,012 кг"));
    t.add({"4", "Клей БФ-2 из комплекта", ""}).Mass(u("0,1 кг"));
    t.build();
    EXPECT_EQ(t.lines(), Texts({"1 ||Болт М8 ГОСТ 7798-70|4|", "2 ||Клей БФ-2 из комплекта|0|"}));
}

// The demo catalogue lists whole document designations, so a group of screws of a standard it
// lacks finds its standard by the standard prefix and stands under its full heading, each line
// the size alone; the standard in the catalogue gives the same lines. A bare prefix among the
// documents was taken as the screws' document and split the standard between the heading and
// the lines.
TEST(StandardItemLines, ScrewsOfAStandardStandUnderItsWholeDesignation)
{
    for (const bool listed : {true, false}) {
        SCOPED_TRACE(listed ? "the standard in the catalogue" : "the standard not in it");
        ProgramDatabase base(true);
        if (!listed) base.f.exec(u("DELETE FROM DOCUMS WHERE DOCUM = 'ГОСТ 17473-80'"));
        base.db->ThisAppPath(QString());
        ItemRows t;
        for (int k = 0; k < 25; ++k)
            t.add({"4", "Винт М6-6gx12.48 ГОСТ 17473-80"});
        t.add({"4", "Винт М6-6gx16.48 ГОСТ 17473-80", "4"});
        t.build();
        EXPECT_EQ(t.lines(),
                  Texts({"||Винты ГОСТ 17473-80||", "1 ||М6-6gx12.48|25|", "2 ||М6-6gx16.48|4|"}));
        EXPECT_TRUE(t.b->problems.isEmpty());
        // The sheet of one quantity column reads the items back under their heading and
        // groups them again the same way.
        ctx().settings->GroupStan = true;
        SpecSheetArray a;
        ASSERT_TRUE(ArraySpAFromSpB(t.table, a, *ctx().settings));
        QStringList sheet;
        for (int r = 1; r < a.rows(); ++r) // row 0: the column heads
            if (!a.text(r, SpecColNaim).isEmpty())
                sheet << a.text(r, SpecColItem).trimmed() + u'|' + a.text(r, SpecColNaim) + u'|' +
                             a.text(r, SheetColQuantity);
        EXPECT_EQ(sheet, Texts({"|Стандартные изделия|", "|Винты ГОСТ 17473-80|",
                                "1|М6-6gx12.48|25", "2|М6-6gx16.48|4"}));
    }
}

// The build's own answer whether a name is taken from a kit or a composition is that of
// IsFromKitOrComposition, however often and in whatever order a name is asked.
TEST(RowsBuildAnswers, FromKitOrCompositionAsSearchingEachName)
{
    // Only "И"/"и" and "З"/"з" compare as the first two letters of "из" without regard to
    // case: a text without them in a row is taken from no kit or composition.
    for (char32_t c = 0; c <= 0xFFFF; ++c) {
        EXPECT_EQ(QChar(c).toCaseFolded() == QChar(0x0438), c == 0x0418 || c == 0x0438) << int(c);
        EXPECT_EQ(QChar(c).toCaseFolded() == QChar(0x0437), c == 0x0417 || c == 0x0437) << int(c);
    }
    const char* const pieces[] = {"АБВГ.301100.001",
                                  "Болт М6",
                                  "—",
                                  "СБ ",
                                  "[L=1,5 м]",
                                  "{ПРИМ}",
                                  ":2",
                                  "(Заготовка для",
                                  "поз. 5)",
                                  " из комплекта",
                                  " ИЗ СОСТАВА",
                                  "Из Комплекта А",
                                  "и з",
                                  "из",
                                  "изделие",
                                  " ",
                                  "Винт ГОСТ 1491",
                                  "]"};
    const int n = int(std::size(pieces));
    quint32 seed = 2024u;
    auto next = [&seed](quint32 m) {
        seed = seed * 1103515245u + 12345u;
        return (seed >> 16) % m;
    };
    QStringList texts;
    for (int t = 0; t < 400; ++t) {
        QString text;
        for (quint32 w = 0, count = 1 + next(5); w < count; ++w)
            text += u(pieces[next(quint32(n))]);
        texts << text;
    }
    SpecRowsTable table(6, 16);
    OccuRecords occu;
    ExecutionsTable executions;
    Settings s;
    SpecRowsBuild b(table, occu, executions, s);
    // In the last round each name is asked twice running, as the lines of one item ask it.
    for (int round = 0; round < 3; ++round)
        for (int t = 0; t < texts.size(); ++t) {
            const QString& text = texts.at(round == 1 ? texts.size() - 1 - t : t);
            for (int ask = 0; ask < (round == 2 ? 2 : 1); ++ask)
                EXPECT_EQ(b.fromKitOrComposition(text), IsFromKitOrComposition(text))
                    << qPrintable(text);
        }
}
