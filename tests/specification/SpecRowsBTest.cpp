/*
 * Fills component records, documents, kits and notes, builds rows table B from them and compares
 * cells, the item numbers written back to the records and the messages raised. The fixture resets
 * the settings and executions in the shared context, tests add their data, and build() turns both
 * into the table. Rows shift with headings and gaps, so many checks first find a line by its text
 * and count on from there. Two further checks stand apart: one carries the table on into sheet
 * array A, the other compares the quantity sum with a slower reference.
 */
#include "SpecTestSupport.h"
#include "attributes/clsAttDoc.h"
#include "cad/clsOccu.h"
#include "core/Context.h"
#include "core/Settings.h"
#include "core/TextHelpers.h"
#include "platform/runtime/Numbers.h"
#include "specification/SpecItemListA.h"
#include "specification/SpecLookup.h"
#include "specification/SpecRowsBuild.h"
#include "support/QtText.h"
#include "support/TestSupport.h"

#include <cmath>
#include <gtest/gtest.h>
#include <initializer_list>
#include <memory>

using namespace velto;

namespace {

// One build of rows table B over records added one by one; the executions are the numbers
// given, the settings those a user starts with.
class RowsBuild : public ::testing::Test {
protected:
    // Everything here is written into the shared context, so a test that replaces the program
    // state has to call this again before it adds records.
    void SetUp() override
    {
        Settings& s = *ctx().settings;
        s.FirstItem = 1;
        s.ItemsStepBeteenRecords.fill(1);
        s.ItemsReserveBeteenSections.fill(0);
        s.EmptyRowsBeteenRecords.fill(0);
        s.EmptyRowsBeteenSections.fill(1);
        s.MassForDetaLessDrawing = u("1");
        s.ViewDetaMass = u("0");
        s.ViewDetaGeom = u("0");
        s.FormatLBH = u("1");
        s.LBHSpaces = u("1");
        s.MarkSymbolsType = u("0");
        s.SymbolOriginal = u("0");
        s.SymbolBorrow = u("1");
        s.SymbolPrimaryUsed = u("0");
        s.SymbolSecondaryUsed = u("1");
        // Record 0 is always there, so the first record a test adds is occu(1). Loops over cases
        // go back to this state with resize(1).
        ctx().OccuArray = {std::make_shared<clsOccu>()};
        // One execution with an empty number: records added without a varNumb belong to it and are
        // counted in column 5.
        executions({""});
    }

    void executions(std::initializer_list<const char*> numbers)
    {
        ExecutionsTable& e = TheExecutions();
        e.resize(int(numbers.size()));
        int i = 0;
        for (const char* n : numbers) {
            e.at(ExecProject, i) = u("Привод");
            e.at(ExecBaseOboz, i) = u("АБВГ.300000.000");
            // The index moves on in this last write, so another field of the same execution has to
            // be set above it.
            e.at(ExecNumber, i++) = u(n);
        }
    }

    // The reference points at a record owned by the array through a shared pointer, so it survives
    // further add() calls. It dangles once resize(1) drops the record.
    clsOccu& add(const char* sect, const char* line, const char* varNumb = "",
                 const char* pieces = "1")
    {
        auto o = std::make_shared<clsOccu>();
        o->Sect(u(sect));
        o->LineNew = u(line);
        o->VarNumb = u(varNumb);
        o->Pieces = u(pieces);
        // The name is taken from the array's size before the push: the first record is
        // /proj/1.ipt, the next /proj/2.ipt. The paths differ within one array, which the links
        // between a part and its substitute need.
        o->FullFileName = u("/proj/") + QString::number(ctx().OccuArray.size()) + u(".ipt");
        ctx().OccuArray.push_back(o);
        return *o;
    }
    clsOccu& occu(int i) { return *ctx().OccuArray.at(size_t(i)); }

    // The same table and arrays go into each call, so a second build in one test also shows that
    // nothing of the first is left over or added twice.
    bool build() { return ArraySpBFromOccu(t, doku, komt, notes, *ctx().settings); }

    // The first row from 6 whose cell holds the text; -1 when none.
    int rowOf(int column, const QString& text) const
    {
        for (int r = 6; r < t.rows(); ++r)
            if (t.text(r, column) == text) return r;
        return -1;
    }
    int rowOf(int column, const char* text) const { return rowOf(column, u(text)); }
    // Both ends count: rows 9 to 11 give three texts. A caller expecting n rows passes line + n -
    // 1 as the last one.
    QStringList column(int column, int first, int last) const
    {
        QStringList out;
        for (int r = first; r <= last; ++r)
            out << t.text(r, column);
        return out;
    }
    // Rows from 6 on that hold anything in the column.
    QStringList filled(int column) const
    {
        // Empty cells are skipped, so a list from here proves the texts and their order but not
        // the gaps between them.
        QStringList out;
        for (int r = 6; r < t.rows(); ++r)
            if (!t.text(r, column).isEmpty()) out << t.text(r, column);
        return out;
    }

    testing_support::ScriptedResponder responder;
    SpecRowsTable t;
    DokuArray doku;
    KomtArray komt;
    NoteArray notes;
};

} // namespace

// Two records with the same section and text must end as one line, whatever their executions.
// Pieces of different executions go to different columns, 5 and 6. Pieces of one execution are
// added: 2 and 3 give 5, and column 6 stays empty.
TEST_F(RowsBuild, LikeRecordsOfOneLineShareItsNumberAndSumTheirQuantities)
{
    const struct {
        std::initializer_list<const char*> executions;
        const char* first[2]; // execution, pieces
        const char* second[2];
        const char* column5;
        const char* column6;
    } cases[] = {
        {{"01", "02"}, {"01", "5"}, {"02", "6"}, "5", "6"},
        {{"01", "02"}, {"01", "2"}, {"01", "3"}, "5", ""},
        {{""}, {"", "2"}, {"", ""}, "2", ""}, // an empty quantity keeps the one counted
    };
    for (const auto& c : cases) {
        // Drops the two records of the case before. Without this they would be summed into the
        // next case.
        ctx().OccuArray.resize(1);
        executions(c.executions);
        add("3", "АБВГ.715000.001 Вал", c.first[0], c.first[1]);
        add("3", "АБВГ.715000.001 Вал", c.second[0], c.second[1]);
        ASSERT_TRUE(build());
        const int line = rowOf(SpecColOboz, "АБВГ.715000.001");
        ASSERT_GT(line, 0);
        EXPECT_EQ(t.text(line, 5), u(c.column5)) << c.first[1];
        EXPECT_EQ(t.text(line, 6), u(c.column6)) << c.first[1];
        // The cell carries a space after the number, while the POZI written back to the records
        // has none. Lookups by item number need that space.
        EXPECT_EQ(t.text(line, SpecColItem), u("1 "));
        // A single filled designation cell shows that the second record got no line of its own,
        // though it does get the shared number below.
        EXPECT_EQ(filled(SpecColOboz).size(), 1);
        EXPECT_EQ(occu(1).POZI, u("1"));
        EXPECT_EQ(occu(2).POZI, u("1"));
        EXPECT_TRUE(responder.messages().empty());
    }
}

// The assembly unit takes number 1, the reserve of two keeps 2 and 3 free, and the parts get 4 and
// 5. The rows follow the gaps: heading 7, unit 9, heading 11, parts 13 and 14, with an empty row
// between each of these steps.
TEST_F(RowsBuild, SectionsWithHeadingsAndItemNumbersLeavingTheReserveFree)
{
    Settings& s = *ctx().settings;
    s.ItemsReserveBeteenSections[1] = 2; // before the parts
    add("2", "АБВГ.300001.000");
    add("3", "АБВГ.715000.001 Вал");
    add("3", "АБВГ.715000.002 Ось");
    ASSERT_TRUE(build());
    // No documentation: the first heading two rows below the header, lines one row below it.
    EXPECT_EQ(t.text(7, SpecColNaim), u("Сборочные единицы"));
    EXPECT_EQ(t.text(9, SpecColOboz), u("АБВГ.300001.000"));
    // The record has a designation but no name, which the name cell shows as a question mark.
    EXPECT_EQ(t.text(9, SpecColNaim), u("?"));
    EXPECT_EQ(t.text(9, SpecColFormat), u("A4")); // a Latin A
    EXPECT_EQ(t.text(11, SpecColNaim), u("Детали"));
    EXPECT_EQ(column(SpecColItem, 13, 14), QStringList({u("4 "), u("5 ")}));
    EXPECT_EQ(occu(1).POZI, u("1"));
    EXPECT_EQ(occu(3).POZI, u("5"));
}

TEST_F(RowsBuild, DocumentsOfSeveralExecutionsShareOneLine)
{
    executions({"01", "02"});
    // The two drawing entries stand apart on purpose, with the list of elements between them, so
    // that the build has to bring them together. The empty execution of the middle entry means all
    // executions, hence its X in both columns.
    const struct {
        const char* execution;
        const char* code;
        const char* name;
        const char* format;
    } entries[] = {
        {"01", "СБ", "Сборочный чертеж", "A4, A3"},
        {"", "ПЭ3", "Перечень элементов", "A4"},
        {"02", "СБ", "Сборочный чертеж", "A4, A3"},
    };
    for (const auto& e : entries) {
        // The first append() gives index 0, so ПЭ3 becomes entry 1. The check of the kept order at
        // the end of the test rests on that.
        const int d = doku.append();
        doku.at(Doku::TdocId, d) = u("1");
        doku.at(Doku::Execution, d) = u(e.execution);
        doku.at(Doku::Base, d) = u("АБВГ.300000.000");
        doku.at(Doku::DocCode, d) = u(e.code);
        doku.at(Doku::NaimLine, d) = u(e.name);
        doku.at(Doku::Format, d) = u(e.format);
    }
    ASSERT_TRUE(build());
    EXPECT_EQ(t.text(7, SpecColNaim), u("Документация"));
    // The drawing's entries stand together; the second shares the first one's line.
    EXPECT_EQ(column(SpecColOboz, 9, 11),
              QStringList({u("АБВГ.300000.000 СБ"), QString(), u("АБВГ.300000.000 ПЭ3")}));
    EXPECT_EQ(t.text(9, 5), u("X"));
    EXPECT_EQ(t.text(9, 6), u("X"));
    // Several formats do not go into the format cell. It gets a mark, and the note repeats the
    // mark with the list. The single A4 of the other document stays in its cell.
    EXPECT_EQ(t.text(9, SpecColFormat), u("*)"));
    EXPECT_EQ(t.text(9, SpecColNote), u("*) A4, A3"));
    EXPECT_EQ(t.text(10, SpecColNote), u("*) A4, A3")); // the second entry's note below
    EXPECT_EQ(t.text(11, SpecColNaim), u("Перечень элементов"));
    EXPECT_EQ(t.text(11, SpecColFormat), u("A4"));
    EXPECT_EQ(t.text(11, 5), u("X"));
    EXPECT_EQ(t.text(11, 6), u("X"));
    // The grouping is the build's own: the section keeps the user's order.
    EXPECT_EQ(doku.at(Doku::DocCode, 1), u("ПЭ3"));
}

// An entry whose execution is not among those loaded is still listed, but it has no column to
// mark. Here 05 is asked for and only 01 is there.
TEST_F(RowsBuild, DocumentOfNoLoadedExecutionStandsUnderTheHeading)
{
    executions({"01"});
    doku.at(Doku::TdocId, 0) = u("1");
    doku.at(Doku::Execution, 0) = u("05");
    doku.at(Doku::DocCode, 0) = u("СБ");
    doku.at(Doku::NaimLine, 0) = u("Сборочный чертеж");
    add("3", "АБВГ.715000.001 Вал", "01");
    ASSERT_TRUE(build());
    EXPECT_EQ(t.text(5, SpecColNaim), QString()); // the header rows stay the header's
    EXPECT_EQ(t.text(7, SpecColNaim), u("Документация"));
    EXPECT_EQ(t.text(9, SpecColNaim), u("Сборочный чертеж"));
    EXPECT_EQ(t.text(9, 5), QString());
}

// The entry has no format and no base of its own, so both come from record 0. The designation
// АБВГ.300000.000-01 СБ loses its -01 and СБ, then gets the entry's -02 and code:
// АБВГ.300000.000-02 СБ.
TEST_F(RowsBuild, DrawingFormatsGoToTheAssemblyDrawingEntry)
{
    occu(0).DrawOboz(u("АБВГ.300000.000-01 СБ"));
    occu(0).DrawSize(u("A1, A2"));
    doku.at(Doku::TdocId, 0) = u("1");
    doku.at(Doku::DocCode, 0) = u("СБ");
    doku.at(Doku::NaimLine, 0) = u("Сборочный чертеж");
    doku.at(Doku::Suffix, 0) = u("02");
    add("3", "АБВГ.715000.001 Вал");
    ASSERT_TRUE(build());
    // The formats are written back into the document array itself, so a build changes its input
    // here.
    EXPECT_EQ(doku.at(Doku::Format, 0), u("A1, A2"));
    // The base of the drawing's designation, with the entry's own suffix.
    EXPECT_EQ(t.text(9, SpecColOboz), u("АБВГ.300000.000-02 СБ"));
    EXPECT_EQ(t.text(9, 5), u("X"));
}

TEST_F(RowsBuild, PartsWithoutDrawingAndTheirSymbols)
{
    Settings& s = *ctx().settings;
    s.MarkSymbols = true;
    s.FindPartDraw = true;
    const struct {
        const char* line;
        const char* drawSize;
        const char* format;
        const char* note;
    } cases[] = {
        {"АБВГ.715000.001 Пластина 2х100х200 мм [Прим.]", "", "БЧ", ""},
        {"АБВГ.715000.002 Ось ГОСТ 9650-80 [Прим.]", "", "БЧ", ""},
        {"АБВГ.715000.003 Ось ГОСТ 9650-80", "", "??", ""},
        {"АБВГ.715000.004 Вал [Прим.]", "A3", "A3", "1"},
    };
    for (const auto& c : cases) {
        ctx().OccuArray.resize(1);
        add("3", c.line).DrawSize(u(c.drawSize));
        ASSERT_TRUE(build());
        // The designation changes with the case, but numbering starts at 1 and there is a single
        // part, so its item number finds the line.
        const int line = rowOf(SpecColItem, "1 ");
        ASSERT_GT(line, 0) << c.line;
        EXPECT_EQ(t.text(line, SpecColFormat), u(c.format)) << c.line;
        EXPECT_EQ(t.text(line, SpecColNote), u(c.note)) << c.line;
    }
}

// Both records share one line, so the note has to show their joint mass: 0,5 and 0,25 kg, one
// piece each, give 0,75 kg. The unit and the decimal comma survive the addition.
TEST_F(RowsBuild, MassOfPartsWithoutDrawing)
{
    Settings& s = *ctx().settings;
    s.MassForDetaLessDrawing = u("2");
    add("3", "АБВГ.715000.001 Пластина 2х100х200 мм").Mass(u("0,5 кг"));
    add("3", "АБВГ.715000.001 Пластина 2х100х200 мм").Mass(u("0,25 кг"));
    ASSERT_TRUE(build());
    const int line = rowOf(SpecColOboz, "АБВГ.715000.001");
    EXPECT_EQ(t.text(line, SpecColFormat), u("БЧ"));
    EXPECT_EQ(t.text(line, SpecColNote), u("0,75 кг"));
    EXPECT_EQ(t.text(line, 5), u("2"));
}

TEST_F(RowsBuild, DimensionsOfPartsWithDrawingInTheNote)
{
    Settings& s = *ctx().settings;
    s.ViewDetaGeom = u("1");
    // With FormatLBH at 1 each size has its letter; at 0 the sizes are joined by X, which ends
    // each row but the last. LBHSpaces at 0 removes the spaces. In the last case the width is
    // empty: its row is left out, and the length gets its letter back although FormatLBH is 0.
    const struct {
        const char* formatLBH;
        const char* spaces;
        const char* width;
        std::initializer_list<const char*> rows;
    } cases[] = {
        {"1", "1", "50 мм", {"L = 100 мм", "B = 50 мм", "H = 10 мм"}},
        {"1", "0", "50 мм", {"L=100мм", "B=50мм", "H=10мм"}},
        {"0", "1", "50 мм", {"100 мм X", "50 мм X", "10 мм"}},
        {"0", "1", "", {"L = 100 мм X", "10 мм"}},
    };
    for (const auto& c : cases) {
        s.FormatLBH = u(c.formatLBH);
        s.LBHSpaces = u(c.spaces);
        ctx().OccuArray.resize(1);
        clsOccu& r = add("3", "АБВГ.715000.001 Вал");
        r.Lenght(u("100 мм"));
        r.Width(u(c.width));
        r.Height(u("10 мм"));
        ASSERT_TRUE(build());
        const int line = rowOf(SpecColItem, "1 ");
        QStringList expected;
        for (const char* row : c.rows)
            expected << u(row);
        EXPECT_EQ(column(SpecColNote, line, line + int(expected.size()) - 1), expected)
            << c.formatLBH << c.spaces << c.width;
    }
}

// The build writes the length into the record's own text, between the name and the bracketed note.
// The next build starts from that changed text, so it must recognise the length already there.
TEST_F(RowsBuild, LengthOfAPartWithoutDrawingJoinsItsNameOnce)
{
    clsOccu& r = add("3", "АБВГ.715000.001 Полоса 2х40 мм [Прим.]:1");
    r.Lenght(u("120 мм"));
    ASSERT_TRUE(build());
    const int line = rowOf(SpecColOboz, "АБВГ.715000.001");
    EXPECT_EQ(column(SpecColNaim, line, line + 1),
              QStringList({u("Полоса 2х40 мм"), u("L = 120 мм")}));
    // The note and the instance tail of the record stay.
    EXPECT_EQ(r.LineNew, u("АБВГ.715000.001 Полоса 2х40 мм L = 120 мм [Прим.]:1"));

    // A new length replaces the number of the row it stands in.
    r.Lenght(u("150 мм"));
    // If the length were simply added again, the name would take three rows. The empty third row
    // compared below shows that 120 was replaced by 150.
    ASSERT_TRUE(build());
    EXPECT_EQ(column(SpecColNaim, line, line + 2),
              QStringList({u("Полоса 2х40 мм"), u("L = 150 мм"), QString()}));
    EXPECT_EQ(r.LineNew, u("АБВГ.715000.001 Полоса 2х40 мм L = 150 мм [Прим.]:1"));
}

TEST_F(RowsBuild, SubstitutesCountedAndCompleted)
{
    clsOccu& original = add("3", "АБВГ.715000.001 Вал");
    clsOccu& again = add("3", "АБВГ.715000.001 Вал");
    clsOccu& other = add("3", "АБВГ.715000.003 Втулка");
    clsOccu& substitute = add("3", "АБВГ.715000.002 Вал [ignored]", "", "2");
    // All three parts name the same substitute, while the substitute points back to the first of
    // them only. That is why its own note refers to item 1.
    for (clsOccu* o : {&original, &again, &other}) {
        o->ThisDetachable = true;
        o->SubstitutePath = substitute.FullFileName;
    }
    substitute.ThisSubstitute = true;
    substitute.DetachablePath(original.FullFileName);
    // The spaces around the text are trimmed in the note, and this text takes the place of the
    // bracketed one in the substitute's line.
    substitute.SubstitutePrim(u(" Прим. "));
    ASSERT_TRUE(build());
    const int first = rowOf(SpecColOboz, "АБВГ.715000.001");
    // A replaceable part shows its quantity in the note, not in the column. The first line counts
    // original, again and other, so 3; the line of other counts only itself, so 1.
    EXPECT_EQ(t.text(first, 5), QString());
    // The run of components the substitute replaces, counted from the line on; the line names
    // its substitute.
    EXPECT_EQ(column(SpecColNote, first, first + 3),
              QStringList({u("3 шт.,"), u("допуск."), u("замена"), u("на поз. 3")}));
    const int third = rowOf(SpecColOboz, "АБВГ.715000.003");
    EXPECT_EQ(t.text(third, SpecColNote), u("1 шт.,"));
    EXPECT_EQ(t.text(third, SpecColItem), u("2 "));
    const int second = rowOf(SpecColOboz, "АБВГ.715000.002");
    // The substitute is the last line: its placeholder is completed all the same.
    EXPECT_EQ(column(SpecColNote, second, second + 4),
              QStringList({u("2 шт.,"), u("допуск."), u("замена"), u("на поз. 1"), u("Прим.")}));
    EXPECT_EQ(substitute.POZI, u("3"));
}

// The middle record has the same text as the first and a reference designator of its own. If it
// were merged instead of left out, R2 would show in the note. The part after it gets 2, so the
// skipped record uses up no number.
TEST_F(RowsBuild, RecordsOfNoItemSectionGetNoLine)
{
    for (const char* sect : {"9", "7"}) {
        ctx().OccuArray.resize(1);
        add("3", "АБВГ.715000.001 Вал").RefDes = u("R1");
        clsOccu& other = add(sect, "АБВГ.715000.001 Вал");
        other.RefDes = u("R2");
        add("3", "АБВГ.715000.002 Ось");
        ASSERT_TRUE(build());
        EXPECT_EQ(filled(SpecColOboz), QStringList({u("АБВГ.715000.001"), u("АБВГ.715000.002")}))
            << sect;
        EXPECT_EQ(filled(SpecColNote), QStringList({u("R1")})) << sect;
        EXPECT_EQ(other.POZI, QString()) << sect;
        EXPECT_EQ(occu(3).POZI, u("2")) << sect;
    }
}

TEST_F(RowsBuild, WiringGroupUnderAHeadingOfItsOwn)
{
    Settings& s = *ctx().settings;
    s.ItemsReserveBeteenSections[5] = 3;
    // SeeItemIndex is a position in the record array, not an item number: 2 means the wired record
    // added next. Its item number turns out to be 5, and it belongs to a line further down, so the
    // note depends on numbering beyond its own line.
    add("3", "АБВГ.715000.001 Вал").SeeItemIndex = 2;
    clsOccu& wired = add("3", "АБВГ.715000.002 Ось");
    wired.ObozForWiring = u("АБВГ.300000.000 МЭ");
    wired.SeeItemIndex = 1;
    ASSERT_TRUE(build());
    // Each of the two lines refers to the other.
    EXPECT_EQ(t.text(rowOf(SpecColItem, "1 "), SpecColNote), u("См. поз. 5"));
    const int first = rowOf(SpecColOboz, "АБВГ.715000.001");
    const int heading = rowOf(SpecColOboz, WiringHeading(u("АБВГ.300000.000 МЭ")));
    // The group starts a block of its own: its heading three rows below the last part, the section
    // heading two rows further on, and the line two rows after that.
    EXPECT_EQ(heading, first + 3);
    EXPECT_EQ(t.text(heading + 2, SpecColNaim), u("Детали"));
    const int second = rowOf(SpecColOboz, "АБВГ.715000.002");
    EXPECT_EQ(second, heading + 4);
    EXPECT_EQ(t.text(second, SpecColItem), u("5 ")); // 2 to 4 kept free
    EXPECT_EQ(t.text(second, SpecColNote), u("См. поз. 1"));
}

// The executions start at column 5, so counting straight on would put the eleventh in 15. It
// stands in 16 instead and widens the table to 17 columns. Code that reaches a column as 5 plus
// the index is wrong from here on.
TEST_F(RowsBuild, KitOfTheEleventhExecutionInItsOwnColumn)
{
    executions({"00", "01", "02", "03", "04", "05", "06", "07", "08", "09", "10"});
    komt.at(Komt::Zero, 0) = u("0");
    komt.at(Komt::Execution, 0) = u("10");
    komt.at(Komt::Oboz, 0) = u("АБВГ.323000.001");
    komt.at(Komt::Naim, 0) = u("Комплект ЗИП");
    komt.at(Komt::Quantity, 0) = u("2");
    // Section 7 gets its lines from this array. A component record with the same section gets
    // none, as RecordsOfNoItemSectionGetNoLine checks.
    komt.at(Komt::Sect, 0) = u("7");
    add("3", "АБВГ.715000.001 Вал", "00");
    ASSERT_TRUE(build());
    EXPECT_EQ(t.columns(), 17);
    const int kits = rowOf(SpecColNaim, "Комплекты");
    ASSERT_GT(kits, 0);
    EXPECT_EQ(t.text(kits + 2, SpecColOboz), u("АБВГ.323000.001"));
    EXPECT_EQ(t.text(kits + 2, 16), u("2"));
    EXPECT_EQ(t.text(kits + 2, SpecColNote), QString());
    // The header shows execution 00 as a dash, not as its number.
    EXPECT_EQ(t.text(1, 5), u("-"));
}

TEST_F(RowsBuild, NotesBlockLeavesTheSectionAsWritten)
{
    notes.append(u("1 Первое."));
    notes.append(u("2 Второе."));
    add("3", "АБВГ.715000.001 Вал");
    // The indent belongs to the table only. If the build wrote it into the notes, the second pass
    // would find them indented twice.
    for (int pass = 0; pass < 2; ++pass) {
        ASSERT_TRUE(build());
        const int heading = rowOf(SpecColOboz, "   Примечания.");
        ASSERT_GT(heading, 0) << pass;
        EXPECT_EQ(column(SpecColOboz, heading + 1, heading + 3),
                  QStringList({u("   1 Первое."), u("   2 Второе."), QString()}))
            << pass;
    }
    EXPECT_EQ(notes.at(0), u("1 Первое."));

    // A single note needs no list: it joins the heading's row after a dash, with the heading in
    // the singular, and the row below stays empty.
    notes.clear();
    notes.append(u("Одна строка."));
    ASSERT_TRUE(build());
    const int single = rowOf(SpecColOboz, "   Примечание — Одна строка.");
    ASSERT_GT(single, 0);
    EXPECT_EQ(t.text(single + 1, SpecColOboz), QString());
}

// A kit with nothing but a section and a document with nothing but a name give no line. This
// counts as success, unlike a failed build, but even the header rows are left out.
TEST_F(RowsBuild, NothingToBuildIsOneEmptyRow)
{
    komt.at(Komt::Sect, 0) = u("7");
    doku.at(Doku::NaimLine, 0) = u("Сборочный чертеж");
    ASSERT_TRUE(build());
    EXPECT_EQ(t.rows(), 1);
    EXPECT_EQ(t.text(0, 0), QString());
}

TEST_F(RowsBuild, LongNameOfTheOnlyRecordIsBuiltWhole)
{
    QStringList lines;
    for (int i = 1; i <= 40; ++i)
        lines << u("Строка ") + QString::number(i);
    // The line breaks split the name into 40 rows for a single record. A table sized by the number
    // of records would cut the list off.
    add("3", "АБВГ.715000.001 Вал").LineNew = u("АБВГ.715000.001 ") + lines.join(CRLF);
    ASSERT_TRUE(build());
    const int line = rowOf(SpecColOboz, "АБВГ.715000.001");
    EXPECT_EQ(column(SpecColNaim, line, line + 39), lines);
}

// A bad record does not stop the build. An execution that is not loaded costs the record its line
// and number; a quantity that is no number keeps its line and is shown as written.
TEST_F(RowsBuild, UnusableRecordsAreNamedInOneMessage)
{
    executions({"01", "02"});
    add("3", "АБВГ.715000.001 Вал", "01", "2");
    add("3", "АБВГ.715000.002 Ось", "03").ObozNew(u("АБВГ.715000.002"));
    add("3", "АБВГ.715000.001 Вал", "01", "два");
    ASSERT_TRUE(build());
    EXPECT_EQ(occu(2).POZI, QString());
    EXPECT_EQ(rowOf(SpecColOboz, "АБВГ.715000.002"), -1);
    // The record whose quantity is no number starts a line of its own.
    const int first = rowOf(SpecColOboz, "АБВГ.715000.001");
    // The quantity already counted stays at 2, neither changed nor cleared by the text that could
    // not be added.
    EXPECT_EQ(t.text(first, 5), u("2"));
    EXPECT_EQ(t.text(first, 6), QString());
    EXPECT_EQ(t.text(first + 1, SpecColOboz), u("АБВГ.715000.001"));
    EXPECT_EQ(t.text(first + 1, 5), u("два"));
    // Both complaints arrive together, in the order of the records and one per row, so the user
    // has a single message to answer.
    ASSERT_EQ(responder.messages().size(), 1u);
    EXPECT_EQ(responder.last().text, u("Исполнение \"03\" не загружено: АБВГ.715000.002") + CRLF +
                                         u("Количество \"два\" не число: АБВГ.715000.001"));
}

// The array ends at index 2, so the reference to 99 makes the whole build fail. The rows already
// laid out must not remain: the table falls back to one empty row of 16 columns. Only the start of
// the message is compared.
TEST_F(RowsBuild, FailureLeavesOneEmptyRowAndSaysSo)
{
    add("3", "АБВГ.715000.001 Вал");
    clsOccu& wired = add("3", "АБВГ.715000.002 Ось");
    wired.ObozForWiring = u("АБВГ.300000.000 МЭ");
    wired.SeeItemIndex = 99; // no such record
    EXPECT_FALSE(build());
    EXPECT_EQ(t.rows(), 1);
    EXPECT_EQ(t.columns(), 16);
    EXPECT_EQ(t.text(0, SpecColOboz), QString());
    ASSERT_EQ(responder.messages().size(), 1u);
    EXPECT_TRUE(responder.last().text.startsWith(u("ArraySpBFromOccu : ")))
        << responder.last().text.toStdString();
}

// The first part asks for the number before it, but that is 1 from another section, so it gets 2.
// The second part shares this 2, and the next one takes 3, since a shared number is not counted
// again.
TEST_F(RowsBuild, ItemNumberKeptFromTheLineBeforeButNotAcrossASection)
{
    add("2", "АБВГ.300001.000 Узел");
    add("3", "АБВГ.715000.001 Вал").PoziAsPrev =
        u("1"); // first of its section: a number of its own
    add("3", "АБВГ.715000.002 Вал").PoziAsPrev = u("1");
    add("3", "АБВГ.715000.003 Ось");
    ASSERT_TRUE(build());
    EXPECT_EQ(occu(1).POZI, u("1"));
    EXPECT_EQ(occu(2).POZI, u("2"));
    EXPECT_EQ(occu(3).POZI, u("2"));
    EXPECT_EQ(occu(4).POZI, u("3"));
}

TEST_F(RowsBuild, SharedDocumentLineOfTwoRowsIsWrittenOnce)
{
    executions({"01", "02"});
    for (const char* execution : {"01", "02"}) {
        const int d = doku.append();
        doku.at(Doku::TdocId, d) = u("5");
        doku.at(Doku::Execution, d) = u(execution);
        doku.at(Doku::DocCode, d) = u("Э3");
        // The two-row name makes the shared line two rows high. The second entry must add its X to
        // the first of them and must not write the name again, hence the empty row 11.
        doku.at(Doku::NaimLine, d) = u("Схема электрическая") + CRLF + u("принципиальная");
    }
    add("3", "АБВГ.715000.001 Вал", "01");
    ASSERT_TRUE(build());
    EXPECT_EQ(column(SpecColNaim, 9, 11),
              QStringList({u("Схема электрическая"), u("принципиальная"), QString()}));
    EXPECT_EQ(column(5, 9, 10), QStringList({u("X"), QString()}));
    EXPECT_EQ(column(6, 9, 10), QStringList({u("X"), QString()}));
    EXPECT_EQ(filled(SpecColOboz).size(), 2); // the document and the part
}

TEST_F(RowsBuild, UseSymbolOncePerBaseDesignation)
{
    Settings& s = *ctx().settings;
    s.MarkSymbols = true;
    s.FindPartDraw = true;
    s.MarkSymbolsType = u("1");
    s.SymbolPrimaryUsed = u("П");
    s.SymbolSecondaryUsed = u("В");
    ctx().AttDoc = std::make_shared<clsAttDoc>();
    ctx().AttDoc->aOboz(u("АБВГ.300000.000"));
    // The table names the product without its last group, АБВГ.300000, while the document has
    // АБВГ.300000.000. The two still have to match for the first part to count as primarily used
    // here.
    ctx().PrimaryUsedTable = {{u("АБВГ.715000.001"), u("АБВГ.300000"), QString()}};
    add("3", "АБВГ.715000.001 Вал");
    // The bracketed note makes the text differ, so this record is not merged with the one above.
    // It shows its note but no symbol, because the base has already had one.
    add("3", "АБВГ.715000.001 Вал [Прим.]"); // another line of the same base
    add("3", "АБВГ.715000.002 Ось");
    ASSERT_TRUE(build());
    EXPECT_EQ(filled(SpecColNote), QStringList({u("П"), u("Прим."), u("В ")}));
}

// The whole road of the rows: every item section in ESKD order, like standard items under one
// group heading, and sheet array A laid out from the table with the same lines.
TEST_F(RowsBuild, EveryItemSectionInOrderAndLikeStandardItemsUnderOneHeading)
{
    ProgramDatabase pd(true); // a fresh program state with the demo catalogue
    // The new program state replaced what the fixture had prepared, so settings, record 0 and the
    // executions are set again. The changes below must come after this call or they would be lost.
    SetUp();
    LoadStandardPrefixes(u("GOST,ГОСТ"), ctx().StandardPrefixes, ctx().SelectedStandardPrefixes);
    ctx().settings->GroupStan = true;
    ctx().settings->ExcelFontName = u("Arial"); // the motor's name is wider than its cell
    add("2", "АБВГ.301110.000 Корпус сборный");
    add("3", "АБВГ.711141.001 Крышка");
    add("4", "Болт М6-6gx20 ГОСТ 7798-70", "", "2");
    add("4", "Болт М8-6gx30 ГОСТ 7798-70", "", "4");
    add("4", "Болт М10-6gx40 ГОСТ 7798-70");
    add("5", "Двигатель АИР56А2 ТУ 16-525.564-84");
    add("6", "Лента ПВХ").Mass(u("2,5 кг"));
    ASSERT_TRUE(build());

    // The extra parentheses keep the commas inside the braces from splitting the macro's
    // arguments.
    EXPECT_EQ(filled(4), (QStringList{u("Сборочные единицы"), u("Корпус сборный"), u("Детали"),
                                      u("Крышка"), u("Стандартные изделия"),
                                      u("Болты ГОСТ 7798-70"), u("М6-6gx20"), u("М8-6gx30"),
                                      u("М10-6gx40"), u("Прочие изделия"), u("Двигатель АИР56А2"),
                                      u("ТУ 16-525.564-84"), u("Материалы"), u("Лента ПВХ")}));
    // the group members stand right under their heading, each with its own item number
    const int heading = rowOf(4, "Болты ГОСТ 7798-70");
    ASSERT_GT(heading, 0);
    EXPECT_EQ(column(4, heading + 1, heading + 3),
              (QStringList{u("М6-6gx20"), u("М8-6gx30"), u("М10-6gx40")}));
    // The last bolt was added without a quantity and so counts as 1. The group heading takes no
    // item number: the bolts are 3 to 5, right after the unit and the part.
    EXPECT_EQ(column(5, heading + 1, heading + 3), (QStringList{u("2"), u("4"), u("1")}));
    EXPECT_EQ(occu(3).POZI, u("3"));
    EXPECT_EQ(occu(4).POZI, u("4"));
    EXPECT_EQ(occu(5).POZI, u("5"));
    EXPECT_TRUE(t.text(heading, 2).isEmpty());

    SpecSheetArray a;
    ASSERT_TRUE(ArraySpAFromSpB(t, a, *ctx().settings));
    QStringList names;
    for (int r = 1; r < a.rows(); ++r)
        if (!a.text(r, 4).isEmpty()) names << a.text(r, 4);
    // Empty cells are left out on both sides, so this compares the names and their order, not the
    // row positions, which the sheet layout may change.
    EXPECT_EQ(names, filled(4));
}

// The sum of two whole quantities reads plain digits at once; every text must give what the
// runtime's number rules give: the same sum, and the same refusal of a text that is no number.
TEST(SpecRowsQuantities, WholeQuantitiesSumAsTheNumberRulesReadThem)
{
    // The slow reference: each text is read by the runtime's number conversion, and an empty or
    // blank one counts as zero. On a refusal it returns before sum is written.
    const auto byRules = [](const QString& a, const QString& b, QString& sum) {
        const auto whole = [](const QString& t, long long& v) {
            if (t.trimmed().isEmpty()) {
                v = 0;
                return true;
            }
            double d = 0;
            // The bound applies to each quantity, not to the sum: 2147483647 is accepted and
            // 2147483648 refused, while two quantities at the bound may add up to 4294967294.
            if (!rt::TryCDbl(t, d) || !std::isfinite(d) || std::fabs(d) > 2147483647.0)
                return false;
            // Halves are settled by rt::Round. llround alone would send them away from zero; here
            // it only changes the type.
            v = std::llround(rt::Round(d));
            return true;
        };
        long long x = 0, y = 0;
        if (!whole(a, x) || !whole(b, y)) return false;
        sum = rt::CStr(x + y);
        return true;
    };
    // The texts sit on the edges of a plain digit reader: leading zeros, nine and ten digits, the
    // 32-bit bound, signs, an exponent, both decimal marks, blanks and line ends around a digit,
    // and digits of other scripts.
    const QStringList texts = {u(""),           u(" "),          u("0"),          u("7"),
                               u("007"),        u("12"),         u("999999999"),  u("0000000001"),
                               u("1234567890"), u("2147483647"), u("2147483648"), u("1,5"),
                               u("2.5"),        u("3,5"),        u(" 4"),         u("5 "),
                               u("-3"),         u("+2"),         u("1e3"),        u("abc"),
                               u("12шт"),       u("١٢"),         u("１２"),       u("6\r\n"),
                               u("0,0"),        u("\t8"),        u("99999999999")};
    // Each text meets each other one in both positions and also itself, 729 pairs in all, so a
    // refusal is tried on either side.
    for (const QString& a : texts)
        for (const QString& b : texts) {
            // Both results start with the same mark, so comparing them also shows that a refused
            // sum leaves the caller's text as it was.
            QString expected = u("kept"), sum = u("kept");
            const bool summed = byRules(a, b, expected);
            EXPECT_EQ(SumWholeQuantities(a, b, sum), summed)
                << a.toStdString() << " + " << b.toStdString();
            EXPECT_EQ(sum, expected) << a.toStdString() << " + " << b.toStdString();
        }
}
