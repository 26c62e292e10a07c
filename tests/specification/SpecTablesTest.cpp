/*
 * Checks the tables a specification is built from: section headings, the executions, the text grid
 * of rows and columns, and the small growing arrays of documents, kits and notes. The header tests
 * join them: an ExecutionsTable supplies numbers and literas, SpecRowsLastColumn sizes the grid,
 * and WriteSpecRowsHeader fills one column for an execution, passing over the note column. The
 * tables and arrays hold one entry even when cleared, so emptiness is told by content and not by
 * count.
 */
#include "specification/SpecTables.h"
#include "SpecTestSupport.h"
#include "core/Context.h"
#include "core/SpecArrays.h"

#include <gtest/gtest.h>
#include <stdexcept>
#include <utility>
#include <vector>

using namespace velto;

TEST(SpecSections, CodesInEskdOrderWithTheirHeadings)
{
    const char* const expected[][2] = {
        {"0", "Документация"}, {"1", "Комплексы"},           {"2", "Сборочные единицы"},
        {"3", "Детали"},       {"4", "Стандартные изделия"}, {"5", "Прочие изделия"},
        {"6", "Материалы"},    {"7", "Комплекты"},           {"9", ""},
    };
    const auto& sections = SpecSections();
    ASSERT_EQ(sections.size(), std::size(expected));
    for (size_t i = 0; i < sections.size(); ++i) {
        EXPECT_EQ(sections[i].code, u(expected[i][0]));
        EXPECT_EQ(sections[i].heading, u(expected[i][1]));
        EXPECT_EQ(SectionHeading(u(expected[i][0])), u(expected[i][1]));
    }
    // An unknown code gives an empty heading, as the known code "9" does, so an empty result does
    // not tell whether the code exists.
    EXPECT_EQ(SectionHeading(u("8")), QString());
    EXPECT_TRUE(IsExcludedLine(u("—АБВГ.301127.005 Корпус")));
    EXPECT_FALSE(IsExcludedLine(u("-АБВГ.301127.005 Корпус"))); // a hyphen does not exclude
}

TEST(ExecutionsTableTest, AlwaysHoldsAtLeastOneExecution)
{
    ExecutionsTable t;
    EXPECT_EQ(t.count(), 1);
    t.resize(3);
    t.at(ExecNumber, 2) = u("02");
    t.at(ExecNumber, 0) = u("00");
    // A size of 0 is raised to 1. The shrinking drops executions 1 and 2 while execution 0 keeps
    // "00"; emptying that last one as well takes clear().
    t.resize(0);
    EXPECT_EQ(t.count(), 1);
    EXPECT_EQ(t.at(ExecNumber, 0), u("00")); // the kept execution keeps its fields
    t.clear();
    EXPECT_EQ(t.at(ExecNumber, 0), QString());
    EXPECT_THROW(t.at(ExecutionsTable::Fields, 0), std::out_of_range);
    EXPECT_THROW(t.at(0, 1), std::out_of_range);
    EXPECT_THROW(t.at(-1, 0), std::out_of_range);
}

TEST(ExecutionsTableTest, TheProgramsTableIsMadeOnceAContext)
{
    ExecutionsTable& t = TheExecutions();
    EXPECT_EQ(t.count(), 1);
    t.resize(4);
    EXPECT_EQ(&TheExecutions(), &t);
    EXPECT_EQ(ctx().Executions.get(), &t);
    {
        // The inner scope has its own table, so the four executions of the outer one neither show
        // in it nor are lost: the count is 4 again once the scope closes.
        ContextScope inner;
        EXPECT_EQ(TheExecutions().count(), 1); // a fresh program state starts empty again
    }
    EXPECT_EQ(TheExecutions().count(), 4);
}

TEST(ExecutionsTableTest, DesignationOfAnExecution)
{
    const struct {
        const char* number;
        const char* oboz;
    } cases[] = {
        {"", "АБВГ.301127.005"},
        {"00", "АБВГ.301127.005"},
        {"000", "АБВГ.301127.005"},
        {"00.00", "АБВГ.301127.005"},
        {"01", "АБВГ.301127.005-01"},
        {"0", "АБВГ.301127.005-0"},
        {"00.01", "АБВГ.301127.005-00.01"},
    };
    ExecutionsTable t;
    t.at(ExecBaseOboz, 0) = u("АБВГ.301127.005");
    // Numbers made of zeros such as "00", "000" and "00.00" give the bare designation, as an empty
    // number does. A single "0" is not treated that way and is appended, and so is "00.01" in
    // full, since one of its parts is not zeros.
    for (const auto& c : cases) {
        t.at(ExecNumber, 0) = u(c.number);
        EXPECT_EQ(ExecutionOboz(t, 0), u(c.oboz)) << c.number;
    }
}

TEST(ExecutionsTableTest, LiterasNormalisedInPlace)
{
    const struct {
        const char* field;
        const char* normal;
        const char* first;
        const char* second;
        const char* third;
    } cases[] = {
        {"", "", "", "", ""},
        {"О1", "О1,,", "О1", "", ""},
        {"О1,А", "О1,А,", "О1", "А", ""},
        {"О,О1,А", "О,О1,А", "О", "О1", "А"},
        {"О,О1,А,Б", "О,О1,А,Б", "О", "О1", "А,Б"}, // the rest of the field, commas included
        {",,", ",,", "", "", ""},
        {"О1,,", "О1,,", "О1", "", ""}, // a second build leaves the field as it was
    };
    for (const auto& c : cases) {
        QString field = u(c.field);
        // The field is passed by reference and changed: commas are appended until it has two.
        // "О1,А" has one comma and gets one more, giving "О1", "А" and an empty third part. With
        // three commas, as in "О,О1,А,Б", nothing is added and the third part takes "А,Б".
        const auto parts = NormalizeLiteras(field);
        EXPECT_EQ(field, u(c.normal)) << c.field;
        EXPECT_EQ(parts[0], u(c.first)) << c.field;
        EXPECT_EQ(parts[1], u(c.second)) << c.field;
        EXPECT_EQ(parts[2], u(c.third)) << c.field;
    }
}

TEST(SpecRowsTableTest, QuantityColumnsStepOverTheNoteColumn)
{
    const struct {
        int execution;
        int column;
    } cases[] = {{0, 5}, {1, 6}, {9, 14}, {10, 16}, {11, 17}, {20, 26}};
    // Executions 0 to 9 take columns 5 to 14 and later ones shift by one more, as column 15 is the
    // note: execution 9 gives 9 + 5 = 14, execution 10 gives 10 + 6 = 16. The two functions must
    // remain inverse to each other.
    for (const auto& c : cases) {
        EXPECT_EQ(QuantityColumn(c.execution), c.column) << c.execution;
        EXPECT_EQ(ExecutionOfColumn(c.column), c.execution) << c.column;
    }
    for (int column : {0, 4, 15})
        EXPECT_EQ(ExecutionOfColumn(column), -1) << column;
}

TEST(SpecRowsTableTest, SizeRules)
{
    // Up to ten executions fit before the note, so the last column stays at 15; the eleventh and
    // twelfth each add a column after it.
    EXPECT_EQ(SpecRowsLastColumn(1), 15);
    EXPECT_EQ(SpecRowsLastColumn(10), 15);
    EXPECT_EQ(SpecRowsLastColumn(11), 16);
    EXPECT_EQ(SpecRowsLastColumn(12), 17);
    const struct {
        int n, d, k, rows;
    } cases[] = {
        {0, 0, 0, 0}, // no components, at most one document and one kit: nothing is built
        {1, 0, 0, 24}, {1, 2, 1, 60}, {2, 1, 0, 36}, {4, 0, 0, 48}, {5, 0, 0, 40}, {9, 2, 1, 96},
    };
    // The row count does not simply grow with the components: four give 48 and five give 40.
    for (const auto& c : cases)
        EXPECT_EQ(SpecRowsLastRow(c.n, c.d, c.k), c.rows) << c.n << " " << c.d << " " << c.k;
}

TEST(SpecTextTableTest, GrowsWhenWrittenBeyondItsLastRow)
{
    SpecTextTable t(3, 16);
    EXPECT_EQ(t.lastRow(), 2);
    EXPECT_EQ(t.text(10, 15), QString()); // rows the table would grow to read empty
    EXPECT_EQ(t.rows(), 3);
    t.set(10, 15, u("Примечание"));
    // Writing to row 10 makes rows 0 to 10, eleven in all, while reading the same cell just before
    // left the count at 3. Columns do not grow this way: with 16 of them, column 16 throws.
    EXPECT_EQ(t.rows(), 11);
    EXPECT_EQ(t.text(10, 15), u("Примечание"));
    EXPECT_EQ(t.text(9, 15), QString());
    EXPECT_THROW(t.set(0, 16, u("x")), std::out_of_range);
    EXPECT_THROW(t.text(-1, 0), std::out_of_range);
    t.reset(0, 7);
    EXPECT_EQ(t.rows(), 1); // an empty table is one empty row
    EXPECT_EQ(t.columns(), 7);
    EXPECT_EQ(t.text(0, 6), QString());
    EXPECT_EQ(SpecTextTable().rows(), 1);

    // A long table written near its start keeps its length, in copies too; made again, it
    // reads empty.
    SpecTextTable big(5000, 4);
    big.set(2, 1, u("x"));
    EXPECT_EQ(big.rows(), 5000);
    EXPECT_EQ(big.text(4999, 3), QString());
    SpecTextTable cut;
    cut.assignColumnsOf(big, 2);
    EXPECT_EQ(cut.rows(), 5000);
    EXPECT_EQ(cut.columns(), 2);
    EXPECT_EQ(cut.text(2, 1), u("x"));
    big.reset(5000, 4);
    EXPECT_EQ(big.rows(), 5000);
    EXPECT_EQ(big.text(2, 1), QString());
    EXPECT_EQ(big.lastFilledRow(), -1);
}

// The output takes a sheet array A and a rows table B by their type, whatever their columns, so
// that a column added to one form cannot send it down the other's path; a plain table goes by
// its last column, the note column of form A meaning form A.
namespace {

// The last filled row as every cell from the end tells it.
int lastFilledRowCellByCell(const SpecTextTable& t)
{
    // Reads through text() alone, slowly, so its answer is independent of how lastFilledRow()
    // finds its own. Returns -1 when no cell has text.
    for (int r = t.lastRow(); r >= 0; --r)
        for (int c = 0; c <= t.lastColumn(); ++c)
            if (!t.text(r, c).isEmpty()) return r;
    return -1;
}

} // namespace

TEST(SpecTextTableTest, TheLastFilledRowIsTheLastWithAnyText)
{
    // Tables as the builders leave them: made large, grown by a write past the end, written
    // and emptied again, copied, cut to fewer columns.
    const struct {
        int rows, columns;
        std::vector<std::pair<int, int>> written; // (row, column) written with a text
        std::vector<std::pair<int, int>> emptied; // written and emptied again afterwards
        int grownTo;                              // a write past the end, emptied (-1: none)
    } cases[] = {
        {5000, 20, {}, {}, -1},
        {5000, 20, {{0, 0}}, {}, -1},
        {5000, 20, {{3, 19}, {4000, 7}}, {}, -1},
        {5000, 20, {{3, 1}}, {{4990, 2}, {4999, 0}}, -1},
        {5000, 20, {{4999, 19}}, {}, -1},
        {10, 3, {{2, 2}}, {{9, 1}}, 9000},
        {1, 1, {}, {{0, 0}}, 40},
        {200, 4, {{150, 3}}, {{199, 3}, {151, 0}}, 300},
    };
    for (const auto& c : cases) {
        SpecTextTable t(c.rows, c.columns);
        for (const auto& [r, col] : c.written)
            t.set(r, col, QStringLiteral("текст"));
        // A cell written and emptied again must not count. With text at row 3 and cells in rows
        // 4990 and 4999 emptied, the answer is 3.
        for (const auto& [r, col] : c.emptied) {
            t.set(r, col, QStringLiteral("x"));
            t.set(r, col, QString());
        }
        if (c.grownTo >= 0) {
            t.set(c.grownTo, 0, QStringLiteral("x"));
            t.set(c.grownTo, 0, QString());
        }
        const int expected = lastFilledRowCellByCell(t);
        EXPECT_EQ(t.lastFilledRow(), expected) << c.rows << " " << c.written.size();
        const SpecTextTable copy = t;
        EXPECT_EQ(copy.lastFilledRow(), expected);
        SpecTextTable cut;
        cut.assignColumnsOf(t, 1);
        // The cut table has its own answer, because text in the dropped columns no longer counts:
        // with text only in columns 19 and 7, a cut to one column leaves nothing and gives -1.
        EXPECT_EQ(cut.lastFilledRow(), lastFilledRowCellByCell(cut));
    }
}

TEST(SpecTextTableTest, TheOutputTakesTheFormOfTheTable)
{
    struct Case {
        // Held by value as a plain SpecTextTable, so the form has to survive that copy;
        // OutputFormOf cannot learn it from the type written in the case.
        SpecTextTable table;
        SpecForm form;
    };
    const Case cases[] = {
        {SpecSheetArray(3, SheetShownColumns), SpecForm::A},
        {SpecSheetArray(3, SheetColumns), SpecForm::A},
        {SpecSheetArray(3, SheetColumns + 1), SpecForm::A},
        {SpecRowsTable(3, SpecColNote + 1), SpecForm::B},
        {SpecRowsTable(3, SheetShownColumns), SpecForm::B},
        {SpecTextTable(3, SheetShownColumns), SpecForm::A},
        {SpecTextTable(3, SheetColumns), SpecForm::B},
        {SpecTextTable(3, SpecColNote + 1), SpecForm::B},
    };
    for (const Case& c : cases)
        EXPECT_EQ(OutputFormOf(c.table), c.form) << c.table.columns();
    SpecTextTable copied = SpecSheetArray(2, SheetColumns);
    EXPECT_EQ(copied.form(), SpecForm::A); // a copy into a plain table keeps the form
    // The form outlives a reset to other columns: a plain table of SpecColNote + 1 columns is form
    // B above, but this one stays A.
    copied.reset(4, SpecColNote + 1);
    EXPECT_EQ(OutputFormOf(copied), SpecForm::A);
    EXPECT_EQ(SpecItemList(2, ItemFieldCount).form(), SpecForm::None);
}

TEST(SpecRowsTableTest, HeaderRowsOfOneExecution)
{
    ExecutionsTable ex;
    ex.at(ExecBaseOboz, 0) = u("АБВГ.301127.005");
    ex.at(ExecProjIndex, 0) = u("К1");
    const struct {
        const char* number;
        const char* row1;
        bool viewCodes;
        const char* row5;
    } cases[] = {
        {"00", "-", false, ""},    {"", "", true, "К1"},     {"000", "-", false, ""},
        {"00.00", "-", false, ""}, {"01", "01", true, "К1"},
    };
    for (const auto& c : cases) {
        SpecRowsTable t(6, SpecRowsLastColumn(1) + 1);
        ex.at(ExecNumber, 0) = u(c.number);
        WriteSpecRowsHeader(t, ex, c.viewCodes);
        // Column 5 is that of execution 0. Numbers made of zeros show as "-", an empty one stays
        // empty, and "01" shows as it is. Row 5 shows ExecProjIndex only in the cases where the
        // flag is on.
        EXPECT_EQ(t.text(1, 5), u(c.row1)) << c.number;
        EXPECT_EQ(t.text(5, 5), u(c.row5)) << c.number;
        EXPECT_EQ(t.text(0, 0), u("Формат"));
        EXPECT_EQ(t.text(0, 1), u("Зона"));
        EXPECT_EQ(t.text(0, 2), u("Поз."));
        EXPECT_EQ(t.text(0, 3), u("Обозначение"));
        EXPECT_EQ(t.text(0, 4), u("Наименование"));
        EXPECT_EQ(t.text(0, 5), u("Кол. на исполн."));
        EXPECT_EQ(t.text(0, 9), u("АБВГ.301127.005-"));
        EXPECT_EQ(t.text(0, 15), u("Примечание"));
        for (int col : {6, 7, 8, 10, 14})
            EXPECT_EQ(t.text(0, col), QString()) << col;
    }
}

TEST(SpecRowsTableTest, ElevenExecutionsKeepColumn15ForTheNote)
{
    ExecutionsTable ex;
    ex.resize(11);
    for (int e = 0; e < 11; ++e)
        ex.at(ExecNumber, e) = QStringLiteral("%1").arg(e, 2, 10, QChar(u'0'));
    ex.at(ExecLiteras, 10) = u("О1");
    SpecRowsTable t(6, SpecRowsLastColumn(ex.count()) + 1);
    ASSERT_EQ(t.lastColumn(), 16);
    WriteSpecRowsHeader(t, ex, false);
    // Execution 10 sits in column 16 and execution 9 in column 14, on either side of the note;
    // execution 0 has the number "00" and so shows "-".
    EXPECT_EQ(t.text(1, 16), u("10"));
    EXPECT_EQ(t.text(1, 14), u("09"));
    EXPECT_EQ(t.text(1, 5), u("-"));
    for (int row = 1; row <= 5; ++row)
        EXPECT_EQ(t.text(row, 15), QString()) << row;
    // A single litera: two commas appended, rows 2 and 3 empty, row 4 shows it.
    EXPECT_EQ(ex.at(ExecLiteras, 10), u("О1,,"));
    EXPECT_EQ(t.text(2, 16), QString());
    EXPECT_EQ(t.text(3, 16), QString());
    EXPECT_EQ(t.text(4, 16), u("О1"));
}

TEST(SpecRowsTableTest, LiterasInReverseOrderDownTheHeader)
{
    ExecutionsTable ex;
    ex.at(ExecLiteras, 0) = u("О,О1,А");
    SpecRowsTable t(6, 16);
    WriteSpecRowsHeader(t, ex, false);
    // The first litera goes to the lowest of the three rows: part 0 to row 4, part 1 to row 3,
    // part 2 to row 2.
    EXPECT_EQ(t.text(2, 5), u("А"));
    EXPECT_EQ(t.text(3, 5), u("О1"));
    EXPECT_EQ(t.text(4, 5), u("О"));
}

TEST(SpecArraysTest, EmptyStateAndAppendRule)
{
    DokuArray docs;
    EXPECT_EQ(docs.count(), 1);
    EXPECT_TRUE(docs.isEmpty());
    for (int f = 0; f < Doku::Count; ++f)
        EXPECT_EQ(docs.at(f, 0), QString());
    // The first writer reuses entry 0 while its field 0 is empty.
    EXPECT_EQ(docs.append(), 0);
    docs.at(Doku::DocCode, 0) = u("СБ");
    EXPECT_EQ(docs.append(), 0); // field 0 still empty: entry 0 again
    // Field 0 marks an entry as taken, so a writer must fill it before the next append(); until
    // then append() hands out the same entry again, and the code "СБ" already written to it stays.
    docs.at(Doku::TdocId, 0) = u("7");
    EXPECT_EQ(docs.append(), 1);
    EXPECT_EQ(docs.count(), 2);
    EXPECT_EQ(docs.at(Doku::DocCode, 0), u("СБ"));
    EXPECT_EQ(docs.at(Doku::DocCode, 1), QString());
    EXPECT_THROW(docs.at(Doku::Count, 0), std::out_of_range);
    EXPECT_THROW(docs.at(0, 2), std::out_of_range);
    docs.clear();
    EXPECT_EQ(docs.count(), 1);
    EXPECT_TRUE(docs.isEmpty());

    KomtArray kits;
    EXPECT_EQ(kits.append(), 0);
    kits.at(Komt::Zero, 0) = u("0");
    kits.at(Komt::Sect, 0) = u("7");
    EXPECT_EQ(kits.append(), 1);
    EXPECT_THROW(kits.at(Komt::Count, 1), std::out_of_range);

    NoteArray notes;
    EXPECT_TRUE(notes.isEmpty());
    EXPECT_EQ(notes.append(u("1. Первое")), 0);
    EXPECT_EQ(notes.append(u("2. Второе")), 1);
    EXPECT_EQ(notes.lines(), QStringList({u("1. Первое"), u("2. Второе")}));
    notes.clear();
    EXPECT_EQ(notes.count(), 1);
    EXPECT_TRUE(notes.isEmpty());
}
