/*
 * Checks the way from table B to the form A sheet. ItemListFromSpB turns the rows of table B into
 * an item list and sets ctx().SpecVarData when executions differ; RenumberItemsA then gives new
 * item numbers to the list and to the records in ctx().OccuArray; ArraySpAFromSpB runs the whole
 * way and lays out the sheet. The fixture must be made before a TableB, because the table takes
 * its width and header from the executions. Later tests cover how the end of a table or list is
 * found.
 */
#include "specification/SpecItemListA.h"
#include "SpecTestSupport.h"
#include "cad/clsOccu.h"
#include "core/Context.h"
#include "core/Executions.h"
#include "core/Settings.h"
#include "core/TextHelpers.h"
#include "specification/SpecSheetA.h"
#include "specification/SpecSheetLines.h"
#include "support/QtText.h"
#include "support/TestSupport.h"

#include <gtest/gtest.h>
#include <initializer_list>
#include <memory>
#include <vector>

using namespace velto;

namespace {

// A program context with executions numbered as given and the default list settings.
class ListFixture {
public:
    // With the catalogue, the demo database is the program's (in a program state of its own).
    explicit ListFixture(std::initializer_list<const char*> numbers = {"00"},
                         bool withCatalogue = false)
    {
        // The database and the standard prefixes come first, so the executions and settings
        // written below are the last word on the context.
        if (withCatalogue) {
            pd = std::make_unique<ProgramDatabase>(true);
            LoadStandardPrefixes(QStringLiteral("GOST,ГОСТ"), ctx().StandardPrefixes,
                                 ctx().SelectedStandardPrefixes);
        }
        ExecutionsTable& ex = TheExecutions();
        ex.resize(int(numbers.size()));
        int e = 0;
        for (const char* n : numbers) {
            ex.at(ExecBaseOboz, e) = u("АБВГ.301100.000");
            ex.at(ExecProjIndex, e) = QStringLiteral("РЦ-%1").arg(e);
            // The increment stands in the last of the three writes, so that they all go to the
            // same execution.
            ex.at(ExecNumber, e++) = u(n);
        }
        Settings& s = *ctx().settings;
        // First number 1, steps of 1 and no reserves give plain consecutive numbers, so the
        // expected ones can be counted by hand.
        s.FirstItem = 1;
        s.ItemsStepBeteenRecords.fill(1);
        s.ItemsReserveBeteenSections.fill(0);
        s.EmptyRowsBeteenRecords.fill(0);
        s.EmptyRowsBeteenSections.fill(1);
        s.VariantSpec = u("0");
    }
    Settings& settings() { return *ctx().settings; }

    // Declared before pd, so the scope is opened before the database object is made and closed
    // after it is released.
    ContextScope scope;
    std::unique_ptr<ProgramDatabase> pd;
};

// One line of table B: its first row and the continuation rows its name and note take.
struct Line {
    // The lists refer to arrays owned by the braces at the call, so a Line must be used up within
    // that statement; line() copies its texts into the table at once.
    const char* format = "";
    const char* pozi = "";
    const char* oboz = "";
    std::initializer_list<const char*> name;
    std::initializer_list<const char*> quantities; // by execution
    std::initializer_list<const char*> note;
};

// Table B as the rows builder lays it down: the header rows 0 to 5, then, from row 6, section
// headings with an empty row below them and lines without empty rows between them.
class TableB {
public:
    // The column count follows the number of executions at this moment; resizing them later would
    // leave the table with the wrong width.
    TableB() : b(40, SpecRowsLastColumn(TheExecutions().count()) + 1)
    {
        WriteSpecRowsHeader(b, TheExecutions(), false);
    }
    // Two rows on leaves one empty row above the heading. From the starting value 5 the first
    // heading lands in row 7 and its first line in row 9.
    TableB& heading(const char* text)
    {
        row += 2;
        b.set(row, SpecColNaim, u(text));
        afterHeading = true;
        return *this;
    }
    // A group heading, its lines directly below it.
    TableB& group(std::initializer_list<const char*> lines)
    {
        // Below a section heading one row stays empty; after a line the group starts in the very
        // next row unless gap() was called.
        row += afterHeading ? 2 : 1;
        afterHeading = false;
        for (const char* l : lines)
            b.set(row++, SpecColNaim, u(l));
        // The loop ends one row past the last text. Stepping back keeps the rule that row is the
        // last row in use; without it the next line would be cut off from its group by an empty
        // row.
        --row;
        return *this;
    }
    // Name and note run down side by side from the same row, and the longer of them decides where
    // the line ends. A name of two rows and a note of three starting in row 9 end in row 11.
    TableB& line(const Line& l)
    {
        row += afterHeading ? 2 : 1;
        afterHeading = false;
        b.set(row, SpecColFormat, u(l.format));
        b.set(row, SpecColItem, u(l.pozi));
        b.set(row, SpecColOboz, u(l.oboz));
        int e = 0;
        for (const char* q : l.quantities)
            b.set(row, QuantityColumn(e++), u(q));
        int last = row, r = row;
        for (const char* n : l.name)
            b.set(r++, SpecColNaim, u(n));
        // For a line without a name r - 1 is the row above, so the maximum keeps the line's own
        // row.
        last = std::max(last, r - 1);
        r = row;
        for (const char* n : l.note)
            b.set(r++, SpecColNote, u(n));
        row = std::max(last, r - 1);
        return *this;
    }
    TableB& gap()
    {
        ++row;
        return *this;
    }
    // A text of the designation column on a row of its own (a wiring heading, a notes line).
    TableB& designation(const char* text)
    {
        ++row;
        b.set(row, SpecColOboz, u(text));
        return *this;
    }

    SpecRowsTable b;
    // The last header row; the methods move on from here before they write.
    int row = 5;
    bool afterHeading = false;
};

// Callers often ask for one row more than they expect, so that a trailing empty text proves the
// list has ended.
QStringList Field(const SpecItemList& list, int field, int rows)
{
    QStringList out;
    for (int r = 0; r < rows; ++r)
        out << list.text(r, field);
    return out;
}

// The default section "3" is the one that the heading "Детали" gives.
std::shared_ptr<clsOccu> Record(const char* pozi, const char* sect = "3")
{
    auto o = std::make_shared<clsOccu>();
    o->POZI = u(pozi);
    o->Sect(u(sect));
    return o;
}

// Record 0 is a filler that the numbering passes over; the given records start at index 1, which
// is why the tests read OccuArray[1] and up.
void SetRecords(std::initializer_list<std::shared_ptr<clsOccu>> records)
{
    auto& occu = ctx().OccuArray;
    occu.assign(1, std::make_shared<clsOccu>());
    for (const auto& r : records)
        occu.push_back(r);
}

} // namespace

TEST(ItemListFromSpBTest, SameQuantityEverywhereGivesOneRowAndKeepsTheNumbers)
{
    ListFixture fx({"00", "01"});
    TableB t;
    t.heading("Сборочные единицы")
        .line({.pozi = "1 ",
               .oboz = "АБВГ.301100.001",
               .name = {"Редуктор"},
               .quantities = {"1", "1"}})
        .heading("Детали")
        .line(
            {.pozi = "2", .oboz = "АБВГ.711141.001", .name = {"Крышка"}, .quantities = {"2", "2"}});
    // Equal quantities in both executions give one row with an empty execution, and the section
    // number comes from the heading: 2 for assemblies, 3 for parts.
    const SpecItemList list = ItemListFromSpB(t.b);
    EXPECT_FALSE(ctx().SpecVarData);
    EXPECT_EQ(Field(list, ItemNaim, 3), Texts({"Редуктор", "Крышка", ""}));
    EXPECT_EQ(Field(list, ItemQuantity, 2), Texts({"1", "2"}));
    EXPECT_EQ(Field(list, ItemExecution, 2), Texts({"", ""}));
    EXPECT_EQ(Field(list, ItemSect, 2), Texts({"2", "3"}));

    // Without variable data there is no renumbering: the number "1 " reaches the sheet with its
    // trailing blank, and the records stay as they were.
    SetRecords({Record("1 ", "2"), Record("2")});
    SpecSheetArray a;
    EXPECT_TRUE(ArraySpAFromSpB(t.b, a, *ctx().settings));
    EXPECT_EQ(a.text(4, SpecColItem), u("1 "));
    EXPECT_EQ(a.text(8, SpecColItem), u("2"));
    EXPECT_EQ(ctx().OccuArray[2]->POZI, u("2"));
}

TEST(ItemListFromSpBTest, QuantitiesComparedPerExecution)
{
    // Materials are compared as numbers, so "5" and "05" are one row with the first spelling;
    // parts are compared as text, so the same pair gives two. An empty quantity gives no row, but
    // a material quantity of "0" does. X stays for documents and becomes empty for parts. Once one
    // execution differs, all that have the item get a row: 2, 2, 3 gives three rows, not two.
    const struct {
        std::initializer_list<const char*> numbers;
        const char* heading;
        std::initializer_list<const char*> quantities;
        QStringList rowQuantities;
        QStringList rowExecutions;
        bool varData;
    } cases[] = {
        {{"00", "01", "02"},
         "Детали",
         {"2", "2", "3"},
         Texts({"2", "2", "3"}),
         Texts({"00", "01", "02"}),
         true},
        {{"00", "01", "02"},
         "Детали",
         {"2", "", "2"},
         Texts({"2", "2"}),
         Texts({"00", "02"}),
         true},
        {{"00", "01"}, "Материалы", {"5", "05"}, Texts({"5"}), Texts({""}), false},
        {{"00", "01"}, "Материалы", {"2,5", "2,50"}, Texts({"2,5"}), Texts({""}), false},
        {{"00", "01"}, "Материалы", {"", "0"}, Texts({"0"}), Texts({"01"}), true},
        {{"00", "01"}, "Детали", {"5", "05"}, Texts({"5", "05"}), Texts({"00", "01"}), true},
        {{"00", "01"}, "Детали", {"", "1"}, Texts({"1"}), Texts({"01"}), true},
        {{"00", "01"}, "Детали", {"X", "X"}, Texts({""}), Texts({""}), false},
        {{"00", "01"}, "Детали", {"X", "1"}, Texts({"", "1"}), Texts({"00", "01"}), true},
        {{"00", "01"}, "Документация", {"X", "X"}, Texts({"X"}), Texts({""}), false},
        {{"00", "01"}, "Документация", {"X", ""}, Texts({"X"}), Texts({"00"}), true},
    };
    for (const auto& c : cases) {
        // Made anew for each case, since the number of executions, and with it the table width,
        // changes.
        ListFixture fx(c.numbers);
        TableB t;
        t.heading(c.heading).line({.pozi = "3",
                                   .oboz = "АБВГ.711141.001",
                                   .name = {"Крышка"},
                                   .quantities = c.quantities});
        const SpecItemList list = ItemListFromSpB(t.b);
        const int rows = int(c.rowQuantities.size());
        EXPECT_EQ(Field(list, ItemQuantity, rows), c.rowQuantities) << c.heading;
        EXPECT_EQ(Field(list, ItemExecution, rows), c.rowExecutions) << c.heading;
        EXPECT_EQ(list.text(rows, ItemNaim), QString()) << c.heading; // no more rows
        EXPECT_EQ(ctx().SpecVarData, c.varData) << c.heading;
        for (int r = 0; r < rows; ++r) {
            const QString number = list.text(r, ItemExecution);
            // The number serves as an index here, "02" giving 2, which holds because the cases
            // number their executions from 00 without gaps. A common row has no number and must
            // have no project index.
            const int e = number.isEmpty() ? -1 : number.toInt();
            EXPECT_EQ(list.text(r, ItemProjIndex),
                      e < 0 ? QString() : TheExecutions().at(ExecProjIndex, e))
                << c.heading;
        }
    }
}

TEST(ItemListFromSpBTest, SubstituteLinesLeaveTheNotesOfPerExecutionRows)
{
    // The substitute text is a block of note rows from "1 шт.," to "на поз. 5". It is taken out
    // wherever it stands in the note, and the rows around it are joined: "Покрытие", the block,
    // "Хим. Окс." leaves "Покрытие" and "Хим. Окс." with a line break between them. If nothing
    // else is there, the note becomes empty.
    const struct {
        std::initializer_list<const char*> quantities;
        std::initializer_list<const char*> note;
        QStringList notes; // of the list rows
    } cases[] = {
        {{"1", "2"}, {"1 шт.,", "допуск.", "замена", "на поз. 5"}, Texts({"", ""})},
        {{"1", "2"},
         {"1 шт.,", "допуск.", "замена", "на поз. 5", "Покрытие"},
         Texts({"Покрытие", "Покрытие"})},
        {{"1", "2"},
         {"Покрытие", "1 шт.,", "допуск.", "замена", "на поз. 5", "Хим. Окс."},
         Texts({"Покрытие\r\nХим. Окс.", "Покрытие\r\nХим. Окс."})},
        // Only a counted quantity takes them out.
        {{"X", "2"},
         {"1 шт.,", "допуск.", "замена", "на поз. 5"},
         Texts({"1 шт.,\r\nдопуск.\r\nзамена\r\nна поз. 5", ""})},
        // A line of every execution keeps them, and loses a leading count of the note.
        {{"1", "1"},
         {"1 шт.,", "допуск.", "замена", "на поз. 5"},
         Texts({"1 шт.,\r\nдопуск.\r\nзамена\r\nна поз. 5"})},
        {{"X", "X"}, {"X — 2 шт."}, Texts({"2 шт."})},
    };
    for (const auto& c : cases) {
        ListFixture fx({"00", "01"});
        TableB t;
        t.heading("Детали").line({.pozi = "3",
                                  .oboz = "АБВГ.711141.001",
                                  .name = {"Крышка"},
                                  .quantities = c.quantities,
                                  .note = c.note});
        const SpecItemList list = ItemListFromSpB(t.b);
        // The first note row labels a failure, because the heading is the same in each case.
        EXPECT_EQ(Field(list, ItemNote, int(c.notes.size())), c.notes) << *c.note.begin();
    }
}

TEST(ItemListFromSpBTest, SectionsContinuationLinesWiringAndNotes)
{
    ListFixture fx;
    TableB t;
    t.heading("Документация")
        .line({.format = "A1",
               .oboz = "АБВГ.301100.000 СБ",
               .name = {"Сборочный", "чертеж"},
               .quantities = {"X"}})
        .heading("Детали")
        .line({.pozi = "1",
               .oboz = "АБВГ.711141.001",
               .name = {"Крышка", "подшипника"},
               .quantities = {"1"},
               .note = {"Покрытие", "Хим. Окс.", "по месту"}})
        .gap()
        .designation("Устанавливают по АБВГ.301100.000 Э3")
        .heading("Детали")
        .line({.pozi = "2", .oboz = "АБВГ.711141.002", .name = {"Втулка"}, .quantities = {"2"}})
        .gap()
        .designation("Устанавливают по АБВГ.301100.000 Э4")
        .heading("Детали")
        .line({.pozi = "3", .oboz = "АБВГ.711141.003", .name = {"Ось"}, .quantities = {"1"}})
        .heading("Комплекты")
        .line({.pozi = "4",
               .oboz = "АБВГ.305000.000",
               .name = {"Комплект", "ЗИП"},
               .quantities = {"1"}})
        .gap()
        .designation("Примечания.")
        .designation("1. Размеры для справок.")
        .designation("2. Покрытие.");
    const SpecItemList list = ItemListFromSpB(t.b);
    // Names running over two rows are joined with a blank in the parts section, but keep their
    // line break for documents and kits.
    EXPECT_EQ(Field(list, ItemNaim, 6),
              QStringList({u("Сборочный") + CRLF + u("чертеж"), u("Крышка подшипника"), u("Втулка"),
                           u("Ось"), u("Комплект") + CRLF + u("ЗИП"), QString()}));
    EXPECT_EQ(list.text(0, ItemFormat), u("A1"));
    EXPECT_EQ(list.text(0, ItemQuantity), u("X"));
    EXPECT_EQ(list.text(1, ItemNote), u("Покрытие") + CRLF + u("Хим. Окс.") + CRLF + u("по месту"));
    // The section headings repeated under the wiring headings do not start a new count of
    // sections; the items below them are still of section 3.
    EXPECT_EQ(Field(list, ItemSect, 5), Texts({"0", "3", "3", "3", "7"}));
    // A wiring heading holds for the items after it, across section headings. The second one does
    // not replace the first, so the last two items carry the first text as well.
    EXPECT_EQ(Field(list, ItemWiring, 5), Texts({"", "", "Устанавливают по АБВГ.301100.000 Э3",
                                                 "Устанавливают по АБВГ.301100.000 Э3",
                                                 "Устанавливают по АБВГ.301100.000 Э3"}));
    EXPECT_EQ(
        Field(list, ItemOboz, 9),
        Texts({"АБВГ.301100.000 СБ", "АБВГ.711141.001", "АБВГ.711141.002", "АБВГ.711141.003",
               "АБВГ.305000.000", "Примечания.", "1. Размеры для справок.", "2. Покрытие.", ""}));
    // Rows 5 to 7 are the notes block: text in the designation column, with no name and no
    // section.
    EXPECT_EQ(list.text(5, ItemSect), QString());
    // The list is made with room to spare, so its row count says nothing about the items;
    // ItemListLastRow gives the last filled row.
    EXPECT_GE(list.rows(), 1501);
}

TEST(ItemListFromSpBTest, GroupHeadingGivesTheFullNames)
{
    ListFixture fx({"00"}, true);
    TableB t;
    t.heading("Стандартные изделия")
        .group({"Болты", "ГОСТ 7798-70"})
        .line({.pozi = "5", .name = {"М6"}, .quantities = {"4"}})
        .line({.pozi = "6", .name = {"М8"}, .quantities = {"2"}})
        .gap()
        .line({.pozi = "7", .name = {"Шайба 6 ГОСТ 6402-70"}, .quantities = {"1"}})
        .gap()
        .group({"Кабели Провод МГШВ ТУ 16.К76-001"})
        .line({.pozi = "8", .name = {"Провод МГШВ-0,5"}, .quantities = {"1"}});
    const SpecItemList list = ItemListFromSpB(t.b);
    // The line's size goes between the group's name, put into the singular, and its standard:
    // "Болты", "ГОСТ 7798-70" and "М6" give "Болт М6 ГОСТ 7798-70". The washer after the empty row
    // keeps its own full name. In the cable group the part shared by heading and line, "Провод
    // МГШВ", appears once.
    EXPECT_EQ(Field(list, ItemNaim, 5),
              Texts({"Болт М6 ГОСТ 7798-70", "Болт М8 ГОСТ 7798-70", "Шайба 6 ГОСТ 6402-70",
                     "Кабели Провод МГШВ-0,5 ТУ 16.К76-001", ""}));
}

TEST(ArraySpAFromSpBTest, FailureLeavesTheHeaderRowAloneNotThePreviousBuild)
{
    const struct {
        const char* heading;
        std::initializer_list<const char*> quantities;
    } cases[] = {
        {"Материалы", {"1", "много"}}, // a material quantity that is no number
        {"Детали", {"1", "", "3"}},    // a quantity beyond the executions
    };
    for (const auto& c : cases) {
        ListFixture fx({"00", "01"});
        testing_support::ScriptedResponder responder;
        TableB t;
        t.heading(c.heading).line({.pozi = "3", .name = {"Лента"}, .quantities = c.quantities});
        // A sheet of 30 rows with text from a previous build. After the failure one header row
        // must be left, so a caller cannot take the old rows for a result.
        SpecSheetArray a(30, 8);
        a.set(12, SpecColNaim, u("прежняя сборка"));
        EXPECT_FALSE(ArraySpAFromSpB(t.b, a, *ctx().settings)) << c.heading;
        // One message for one failure, and it starts with the name of the routine that reports it.
        ASSERT_EQ(responder.messages().size(), 1u) << c.heading;
        EXPECT_TRUE(responder.last().text.startsWith(u("ArraySpAFromSpB: "))) << c.heading;
        EXPECT_EQ(a.rows(), 1) << c.heading;
        EXPECT_EQ(a.text(0, SpecColOboz), u("Обозначение")) << c.heading;
    }
}

TEST(NextItemNumberTest, FirstNumberThenTheStepOfEachSection)
{
    // A section's step is found at its number less one. In the second case 3, 3, 4, 4 give 1, 1 +
    // 2 = 3, 3 + 3 = 6 and 6 + 3 = 9: a section's first item already uses that section's step, and
    // the reserves do not show while steps rise. Documents, kits, an empty section and section 9
    // get no number and leave the counter alone. "6х" still counts as section 6.
    const struct {
        int firstItem;
        std::array<int, 6> steps;
        std::array<int, 6> reserves;
        std::initializer_list<const char*> sections;
        QStringList numbers;
    } cases[] = {
        {1,
         {1, 1, 1, 1, 1, 1},
         {0, 0, 0, 0, 0, 0},
         {"3", "3", "4", "7", "2", "", "9", "0"},
         Texts({"1", "2", "3", "", "4", "", "", ""})},
        {1,
         {1, 1, 2, 3, 1, 1},
         {5, 5, 5, 5, 5, 5},
         {"3", "3", "4", "4"},
         Texts({"1", "3", "6", "9"})},
        {10, {1, 1, 1, 1, 1, 1}, {0, 0, 0, 0, 0, 0}, {"5", "6х"}, Texts({"10", "11"})},
        // A falling step: the reserve of the first section is added at the first number.
        {1, {1, -1, 1, 1, 1, 1}, {4, 0, 0, 0, 0, 0}, {"2", "2"}, Texts({"6", "5"})},
    };
    for (const auto& c : cases) {
        ContextScope scope;
        Settings& s = *ctx().settings;
        s.FirstItem = c.firstItem;
        std::copy(c.steps.begin(), c.steps.end(), s.ItemsStepBeteenRecords.begin());
        std::copy(c.reserves.begin(), c.reserves.end(), s.ItemsReserveBeteenSections.begin());
        // The counter and the flags carry the state from one call to the next, so a new run has to
        // begin with FirstItem and cleared flags.
        int counter = c.firstItem;
        ItemNumberFlags given{};
        QStringList numbers;
        for (const char* sect : c.sections)
            numbers << NextItemNumber(u(sect), counter, given, *ctx().settings);
        EXPECT_EQ(numbers, c.numbers) << c.firstItem;
        EXPECT_FALSE(given[0]); // the spare
    }
}

// Form A numbered by the program's settings while form B was handed them: the numbers follow
// the settings it is handed.
TEST(NextItemNumberTest, TheStepOfTheSettingsItIsHanded)
{
    ContextScope scope;
    ctx().settings->ItemsStepBeteenRecords.fill(1);
    Settings handed = *ctx().settings;
    handed.ItemsStepBeteenRecords.fill(5);
    // With a step of 5 the second number is 1 + 5 = 6, while the program's own step of 1 gives 2.
    // Reading the step from the context would give 2 in both rounds.
    for (const Settings* s : {&handed, ctx().settings.get()}) {
        int counter = 1;
        ItemNumberFlags given{};
        QStringList numbers;
        for (const char* sect : {"3", "3"})
            numbers << NextItemNumber(u(sect), counter, given, *s);
        EXPECT_EQ(numbers, s == &handed ? Texts({"1", "6"}) : Texts({"1", "2"}));
    }
}

TEST(RenumberItemsATest, ConstantPartFirstThenTheVariableDataBySection)
{
    ListFixture fx({"00", "01"});
    TableB t;
    t.heading("Сборочные единицы")
        .line({.pozi = "1",
               .oboz = "АБВГ.301100.001",
               .name = {"Редуктор"},
               .quantities = {"1", "1"}})
        .heading("Детали")
        .line(
            {.pozi = "2", .oboz = "АБВГ.711141.001", .name = {"Крышка"}, .quantities = {"1", "2"}})
        .line(
            {.pozi = "3", .oboz = "АБВГ.711141.002", .name = {"Втулка"}, .quantities = {"1", "1"}})
        .heading("Стандартные изделия")
        .line({.pozi = "4", .name = {"Болт М6"}, .quantities = {"4", "4"}})
        .line({.pozi = "5", .name = {"Винт М4"}, .quantities = {"2", "3"}});
    // The record of the lid refers to the bush by its old number 3, so this reference has to be
    // translated together with the number itself.
    auto lid = Record("2");
    lid->DetachablePozi(u("3"));
    auto sub = Record("5", "4");
    sub->ThisSubstitute = true;
    SetRecords({Record("1", "2"), lid, Record("3"), Record("4", "4"), sub, Record("-", "5")});

    SpecItemList list = ItemListFromSpB(t.b);
    ASSERT_TRUE(ctx().SpecVarData);
    bool substitutes = false;
    EXPECT_TRUE(RenumberItemsA(list, substitutes, *ctx().settings));
    EXPECT_TRUE(substitutes);
    // Lines common to both executions are numbered first: old 1, 3, 4 become 1, 2, 3. The
    // differing ones follow: old 2 becomes 4 and old 5 stays 5, and the two rows of one item share
    // its number.
    EXPECT_EQ(Field(list, ItemPozi, 7), Texts({"1", "4", "4", "2", "3", "5", "5"}));
    QStringList pozi, constData;
    for (size_t i = 1; i < ctx().OccuArray.size(); ++i) {
        pozi << ctx().OccuArray[i]->POZI;
        constData << (ctx().OccuArray[i]->ConstData ? u("T") : u("F"));
    }
    // The records follow the same mapping by old number. A record with "-" has no item number and
    // is left as it is, counted as not constant.
    EXPECT_EQ(pozi, Texts({"1", "4", "2", "3", "5", "-"}));
    EXPECT_EQ(constData, Texts({"T", "F", "T", "T", "F", "F"}));
    // The old reference 3 has become 2, the new number of the bush.
    EXPECT_EQ(lid->DetachablePozi(), u("2"));
    EXPECT_EQ(lid->SubstitutePozi(), QString());
}

// A washer of execution 00 installed by the schematic stands again under the wiring heading,
// with the same name as the washers above it: both lines are numbered, every record finds
// its new number.
TEST(RenumberItemsATest, AWiringItemOfTheNameOfAnItemAboveKeepsANumberOfItsOwn)
{
    ListFixture fx({"00", "01"});
    TableB t;
    t.heading("Детали")
        .line(
            {.pozi = "1", .oboz = "АБВГ.711141.001", .name = {"Крышка"}, .quantities = {"1", "1"}})
        .heading("Стандартные изделия")
        .line({.pozi = "2", .name = {"Шайба 8"}, .quantities = {"3", "4"}})
        .gap()
        .designation("Устанавливают при электромонтаже")
        .heading("Стандартные изделия")
        .line({.pozi = "3", .name = {"Шайба 8"}, .quantities = {"1", ""}});
    // The three old numbers are different, so each record can be traced to its own line although
    // two lines have the same name.
    auto lid = Record("1");
    auto washers = Record("2");
    auto wired = Record("3");
    SetRecords({lid, washers, wired});
    SpecItemList list = ItemListFromSpB(t.b);
    ASSERT_TRUE(ctx().SpecVarData);
    bool substitutes = false;
    // Collects the messages; an empty list shows that no record was left without a new number.
    testing_support::ScriptedResponder responder;
    EXPECT_TRUE(RenumberItemsA(list, substitutes, *ctx().settings))
        << responder.texts().join('|').toStdString();
    EXPECT_TRUE(responder.texts().isEmpty()) << responder.texts().join('|').toStdString();
    EXPECT_EQ(lid->POZI, u("1"));
    EXPECT_EQ(washers->POZI, u("2"));
    EXPECT_EQ(wired->POZI, u("3"));
}

TEST(RenumberItemsATest, NewNumberAboveTheLastConstantOneIsVariableData)
{
    ListFixture fx({"00", "01"});
    // Starting at 14 puts the old number of the second item, 12, below the last constant number.
    // The constant item becomes 14 and the other 15, so ConstData has to be judged by the new
    // numbers: by the old one, 12 would pass as constant.
    fx.settings().FirstItem = 14;
    TableB t;
    t.heading("Детали")
        .line(
            {.pozi = "3", .oboz = "АБВГ.711141.001", .name = {"Крышка"}, .quantities = {"1", "1"}})
        .line({.pozi = "12",
               .oboz = "АБВГ.711141.002",
               .name = {"Втулка"},
               .quantities = {"1", "2"}});
    auto constant = Record("3");
    auto variable = Record("12");
    SetRecords({constant, variable});
    SpecItemList list = ItemListFromSpB(t.b);
    // Starts true to show that the call resets it when no record is a substitute.
    bool substitutes = true;
    EXPECT_TRUE(RenumberItemsA(list, substitutes, *ctx().settings));
    EXPECT_FALSE(substitutes);
    EXPECT_EQ(constant->POZI, u("14"));
    EXPECT_TRUE(constant->ConstData);
    EXPECT_EQ(variable->POZI, u("15"));
    EXPECT_FALSE(variable->ConstData);
}

TEST(RenumberItemsATest, SharedOldNumbersStaySharedAndKitsLoseTheirNumbers)
{
    ListFixture fx({"00", "01"});
    TableB t;
    t.heading("Детали")
        .line(
            {.pozi = "1", .oboz = "АБВГ.711141.001", .name = {"Крышка"}, .quantities = {"1", "1"}})
        .line({.pozi = "5", .oboz = "АБВГ.711141.005", .name = {"Втулка"}, .quantities = {"1", ""}})
        .line({.pozi = "5", .oboz = "АБВГ.711141.006", .name = {"Втулка"}, .quantities = {"", "1"}})
        .heading("Комплекты")
        .line({.pozi = "2", .oboz = "АБВГ.305000.000", .name = {"ЗИП"}, .quantities = {"1", "1"}});
    SetRecords({Record("1"), Record("5")});
    SpecItemList list = ItemListFromSpB(t.b);
    bool substitutes = false;
    EXPECT_TRUE(RenumberItemsA(list, substitutes, *ctx().settings));
    // The two lines with old number 5 belong to different executions and share the new number 2.
    // The kit had the old number 2 and ends with none, so the number is free for them.
    EXPECT_EQ(Field(list, ItemPozi, 4), Texts({"1", "2", "2", ""}));
    EXPECT_EQ(ctx().OccuArray[2]->POZI, u("2"));
}

TEST(RenumberItemsATest, NumberWithoutANewOneChangesNothing)
{
    ListFixture fx({"00", "01"});
    TableB t;
    t.heading("Детали")
        .line(
            {.pozi = "1", .oboz = "АБВГ.711141.001", .name = {"Крышка"}, .quantities = {"1", "1"}})
        .line(
            {.pozi = "5", .oboz = "АБВГ.711141.005", .name = {"Втулка"}, .quantities = {"1", "2"}})
        .heading("Комплекты")
        .line({.pozi = "2", .oboz = "АБВГ.305000.000", .name = {"ЗИП"}, .quantities = {"1", "1"}});
    // The kit's number maps to no new one: a record of that number cannot be renumbered.
    auto sub = Record("5");
    // A substitute record is present, yet the flag must come back false, because the renumbering
    // fails.
    sub->ThisSubstitute = true;
    SetRecords({Record("2"), sub});
    testing_support::ScriptedResponder responder;

    SpecItemList list = ItemListFromSpB(t.b);
    bool substitutes = true;
    EXPECT_FALSE(RenumberItemsA(list, substitutes, *ctx().settings));
    EXPECT_FALSE(substitutes);
    ASSERT_EQ(responder.messages().size(), 1u);
    EXPECT_TRUE(responder.last().text.startsWith(u("RenumberItemsA: ")));
    // The list too is untouched, the lines that could have been numbered included: new numbers are
    // taken over for the whole list or not at all.
    EXPECT_EQ(Field(list, ItemPozi, 4), Texts({"1", "5", "5", "2"}));
    EXPECT_EQ(ctx().OccuArray[1]->POZI, u("2"));
    EXPECT_EQ(ctx().OccuArray[2]->POZI, u("5"));

    // The layout goes on with the numbers of table B.
    responder.clear();
    SpecSheetArray a;
    // The failed renumbering costs one message but not the sheet.
    EXPECT_TRUE(ArraySpAFromSpB(t.b, a, *ctx().settings));
    EXPECT_EQ(responder.messages().size(), 1u);
    // Renumbered, old 5 would have become 2; a 5 on the sheet therefore shows that the old numbers
    // were kept.
    bool five = false;
    for (int r = 0; r <= a.lastRow(); ++r)
        five = five || a.text(r, SpecColItem) == u("5");
    EXPECT_TRUE(five);
}

TEST(ArraySpAFromSpBTest, FormBChosenKeepsTheNumbersOfTableB)
{
    // The item data differ between executions in both rounds, so the form alone decides: form A
    // turns 7 and 9 into 1 and 2, form B keeps them.
    for (const char* variant : {"0", "1"}) {
        ListFixture fx({"00", "01"});
        fx.settings().VariantSpec = u(variant);
        TableB t;
        t.heading("Детали")
            .line({.pozi = "7",
                   .oboz = "АБВГ.711141.001",
                   .name = {"Крышка"},
                   .quantities = {"1", "1"}})
            .line({.pozi = "9",
                   .oboz = "АБВГ.711141.002",
                   .name = {"Втулка"},
                   .quantities = {"1", "2"}});
        auto record = Record("9");
        SetRecords({Record("7"), record});
        SpecSheetArray a;
        EXPECT_TRUE(ArraySpAFromSpB(t.b, a, *ctx().settings));
        // Comparing with a QLatin1String compares the characters; two plain char pointers would be
        // compared by address.
        EXPECT_EQ(record->POZI, variant == QLatin1String("0") ? u("2") : u("9")) << variant;
        EXPECT_EQ(a.text(4, SpecColItem), variant == QLatin1String("0") ? u("1") : u("7"))
            << variant;
    }
}

TEST(ArraySpAFromSpBTest, EmptyTableGivesTheHeaderAndNoItems)
{
    ListFixture fx({"00", "01"});
    // Set beforehand to show that an empty table clears it and does not keep the value of the last
    // build.
    ctx().SpecVarData = true;
    const SpecRowsTable empty; // what the rows builder leaves when there is nothing to build
    const SpecItemList list = ItemListFromSpB(empty);
    EXPECT_EQ(ItemListLastRow(list), -1);
    EXPECT_FALSE(ctx().SpecVarData);
    SpecSheetArray a;
    EXPECT_TRUE(ArraySpAFromSpB(empty, a, *ctx().settings));
    EXPECT_EQ(a.text(0, SpecColNaim), u("Наименование"));
    // Two executions with the same (no) items: only the text of their differences follows.
    EXPECT_EQ(a.text(3, SpecColOboz), u("Различия исполнений АБВГ.301100.000 и"));
    for (int r = 1; r <= a.lastRow(); ++r)
        EXPECT_EQ(a.text(r, SpecColNaim), QString()) << r;
}

// The walk stops a little past the last row with text; the rows after it add nothing. Each
// table, cut right behind its last text (where every row is read) and grown to thousands of
// empty rows, gives the same item list, cell for cell, also when it ends in a group heading,
// a wiring heading or a notes block.
TEST(ItemListFromSpBTest, EmptyRowsAfterTheLastTextChangeNothing)
{
    ListFixture fx({"00", "01"}, true);
    // Copies as many rows as both tables have; in a larger copy the rows beyond stay empty.
    const auto copy = [](const SpecRowsTable& from, int rows) {
        SpecRowsTable to(rows, from.columns());
        for (int r = 0; r < rows && r <= from.lastRow(); ++r)
            for (int c = 0; c < from.columns(); ++c)
                to.set(r, c, from.text(r, c));
        return to;
    };
    // The default constructor reads the executions, so the fixture above has to exist by now. The
    // four tables end in a notes block, a group heading after a gap, a wiring heading, and a group
    // heading with no line at all.
    std::vector<TableB> tables(4);
    tables[0]
        .heading("Детали")
        .line({.pozi = "1", .oboz = "АБВГ.711141.001", .name = {"Ось"}, .quantities = {"1", "2"}})
        .gap()
        .designation("Примечания.")
        .designation("1. Размеры для справок.");
    tables[1]
        .heading("Стандартные изделия")
        .group({"Болты", "ГОСТ 7798-70"})
        .line({.pozi = "5", .name = {"М6"}, .quantities = {"4", "4"}})
        .gap()
        .group({"Шайбы ГОСТ 6402-70"});
    tables[2]
        .heading("Детали")
        .line({.pozi = "2", .oboz = "АБВГ.711141.002", .name = {"Втулка"}, .quantities = {"2"}})
        .gap()
        .designation("Устанавливают по АБВГ.301100.000 Э3");
    tables[3].heading("Стандартные изделия").group({"Болты"});
    for (size_t k = 0; k < tables.size(); ++k) {
        const SpecRowsTable& b = tables[k].b;
        const int filled = b.lastFilledRow();
        // A last text at or above row 5 would mean that just the header was filled, and the
        // comparison would prove nothing.
        ASSERT_GT(filled, 5) << k;
        // filled is an index, so filled + 1 rows make the last text the very last row.
        const SpecItemList cut = ItemListFromSpB(copy(b, filled + 1));
        // Kept now, because the next call writes the same flag in the context.
        const bool varCut = ctx().SpecVarData;
        const SpecItemList grown = ItemListFromSpB(copy(b, 5000));
        EXPECT_EQ(ctx().SpecVarData, varCut) << k;
        // Must hold before the cells are compared, since the loop runs over the rows of the
        // shorter table's list.
        ASSERT_EQ(grown.rows(), cut.rows()) << k;
        for (int r = 0; r < cut.rows(); ++r)
            for (int c = 0; c < cut.columns(); ++c)
                ASSERT_EQ(grown.text(r, c), cut.text(r, c)) << k << ": " << r << ", " << c;
    }
    // Without text there is no last filled row, and the answer is -1, not 0.
    EXPECT_EQ(SpecRowsTable(3, 4).lastFilledRow(), -1);
}

// The last row of an item list as it was found before: every field of every row from the end.
int ItemListLastRowByFields(const SpecItemList& list)
{
    // Slow but plain, which makes it the yardstick for ItemListLastRow in the test below.
    for (int r = list.lastRow(); r >= 0; --r)
        for (int f = 0; f < list.columns(); ++f)
            if (!list.text(r, f).isEmpty()) return r;
    return -1;
}

TEST(ItemListLastRowTest, SameRowAsReadingEveryField)
{
    // Lists of the size the builder makes and small ones, written in a few rows and fields,
    // grown by a write beyond their end, and with empty texts written over cells.
    quint32 seed = 99u;
    // A fixed seed gives the same lists in each run, so a failing t can be repeated. The unsigned
    // product wraps round by definition, and the upper bits are used because the low bits of such
    // a generator repeat after a short period.
    auto next = [&seed](quint32 n) {
        seed = seed * 1103515245u + 12345u;
        return (seed >> 16) % n;
    };
    for (int t = 0; t < 300; ++t) {
        // Each third list has the 1501 rows of a built one, the others 1 to 40.
        const int rows = t % 3 == 0 ? 1501 : 1 + int(next(40));
        SpecItemList list(rows, ItemFieldCount);
        // There are 0 to 5 writes; with none of them both functions have to return -1.
        for (quint32 w = 0, writes = next(6); w < writes; ++w) {
            // Reaches up to ten rows past the end, so that some writes make the list grow.
            const int row = int(next(quint32(rows + 10)));
            const int field = int(next(ItemFieldCount));
            // About one write in four is an empty text. It may blank a cell filled before or lie
            // below the last text, so remembering the highest row written would not be enough to
            // find the answer.
            list.set(row, field, next(4) == 0 ? QString() : QStringLiteral("Болт %1").arg(w));
        }
        EXPECT_EQ(ItemListLastRow(list), ItemListLastRowByFields(list)) << t;
    }
}
