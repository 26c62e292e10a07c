/*
 * Checks the lay-out of a specification sheet by building small item lists and reading single
 * cells of the array that ArraySpA returns, along with the text helpers for designations and
 * execution numbers. In the lay-out tests SheetFixture first opens a program context with its
 * executions and row settings, List then turns short rows into an item list, and RowOf or From
 * finds the resulting texts. Expected row numbers are absolute and rest on the fixture's spacing,
 * so a change to those settings moves nearly all of them. The context has to be filled before
 * ArraySpA is called, because executions, occurrences and some switches reach it through ctx() and
 * not through its arguments.
 */
#include "specification/SpecSheetA.h"
#include "SpecTestSupport.h"
#include "cad/clsOccu.h"
#include "core/Context.h"
#include "core/Executions.h"
#include "core/Settings.h"
#include "core/TextHelpers.h"
#include "specification/SpecSheetLines.h"
#include "support/TestSupport.h"

#include <gtest/gtest.h>
#include <initializer_list>
#include <memory>

using namespace velto;

namespace {

const char* const kBaseDesignation = "АБВГ.301100.000";

// A program context whose executions carry the given numbers under one base designation, with
// the list settings of the layout: no empty rows between records, one before each section.
class SheetFixture {
public:
    // With the catalogue, the demo database is the program's (in a program state of its own).
    explicit SheetFixture(std::initializer_list<const char*> numbers = {"00"},
                          bool withCatalogue = false)
    {
        // The database has to exist before the prefixes are loaded, and both go into the context
        // that the scope member has already opened. Only the grouping test asks for this, since
        // its plural headings need the catalogue.
        if (withCatalogue) {
            pd = std::make_unique<ProgramDatabase>(true);
            LoadStandardPrefixes(QStringLiteral("GOST,ГОСТ"), ctx().StandardPrefixes,
                                 ctx().SelectedStandardPrefixes);
        }
        ExecutionsTable& ex = TheExecutions();
        // The table gets exactly one column per number, so the columns written below run from 0 to
        // size - 1. The column index moves on only with the second assignment, after both cells of
        // an execution are filled.
        ex.resize(int(numbers.size()));
        int e = 0;
        for (const char* n : numbers) {
            ex.at(ExecBaseOboz, e) = u(kBaseDesignation);
            ex.at(ExecNumber, e++) = u(n);
        }
        Settings& s = settings();
        // These two values fix the row arithmetic of the tests: the header is row 0, the first
        // section heading row 2 and its first item row 4, and further one-line items follow
        // without a gap.
        s.EmptyRowsBeteenRecords.fill(0);
        s.EmptyRowsBeteenSections.fill(1);
    }
    Settings& settings() { return *ctx().settings; }

    // Declared before pd so that the context opens first and closes last: pd is destroyed while
    // the context it was made in is still there. The constructor body also runs with the scope
    // already open, which its calls of ctx() and TheExecutions() need.
    ContextScope scope;
    std::unique_ptr<ProgramDatabase> pd;
};

// The first four texts have no default and must be given in each row, as a member left out would
// be a null pointer. The quantity defaults to "1", so a test that expects an empty quantity cell
// is checking that the lay-out dropped a value, not that none was there.
struct Row {
    const char* sect;
    const char* pozi;
    const char* oboz;
    const char* name;
    const char* quantity = "1";
    const char* note = "";
    const char* execution = "";
    const char* wiring = "";
};

// Rows are stored in the order given, starting at 0, and the rest of the capacity stays unfilled.
// The capacity must be at least the number of rows. The format has no place in Row; a test that
// needs one sets ItemFormat on the returned list.
SpecItemList List(std::initializer_list<Row> rows, int capacity = 1501)
{
    SpecItemList list(capacity, ItemFieldCount);
    int r = 0;
    for (const Row& row : rows) {
        list.set(r, ItemSect, u(row.sect));
        list.set(r, ItemPozi, u(row.pozi));
        list.set(r, ItemOboz, u(row.oboz));
        list.set(r, ItemNaim, u(row.name));
        list.set(r, ItemQuantity, u(row.quantity));
        list.set(r, ItemNote, u(row.note));
        list.set(r, ItemExecution, u(row.execution));
        list.set(r, ItemWiring, u(row.wiring));
        ++r;
    }
    return list;
}

// The designation expected for an execution: "02" gives "АБВГ.301100.000-02", while a number that
// IsBasicExecution accepts gives the base alone.
QString D(const char* number)
{
    const QString n = u(number);
    return IsBasicExecution(n) ? u(kBaseDesignation) : u(kBaseDesignation) + u'-' + n;
}

// The texts of a column from the row that holds the text, down to the first empty cell.
QStringList From(const SpecSheetArray& a, int column, const QString& first)
{
    // The first cell need only begin with the text, but whole cell texts are returned, so the
    // comparison still covers the rest of that cell. If nothing matches, row ends beyond lastRow,
    // the second loop does not run and the list is empty.
    int row = 0;
    while (row <= a.lastRow() && !a.text(row, column).startsWith(first))
        ++row;
    QStringList out;
    for (; row <= a.lastRow() && !a.text(row, column).isEmpty(); ++row)
        out << a.text(row, column);
    return out;
}

// Gives the first row whose cell equals the whole text, or -1. Row 0 is the header, so the tests
// that go on to use the row assert that it is greater than 0; this stops them before -1 is used as
// an index.
int RowOf(const SpecSheetArray& a, int column, const QString& text)
{
    for (int r = 0; r <= a.lastRow(); ++r)
        if (a.text(r, column) == text) return r;
    return -1;
}

} // namespace

TEST(CommaPartsTest, ThreePartsTheThirdKeepingFurtherCommas)
{
    // The last part is the last one of the three that is not empty: "О1,," gives "О1" and "a,b,"
    // gives "b". The text is cut at the first two commas only, so "a,b,c,d" has "c,d" both as its
    // third and as its last part.
    const struct {
        const char* text;
        const char* first;
        const char* second;
        const char* third;
        const char* last;
    } cases[] = {
        {"О1,О,А", "О1", "О", "А", "А"},
        {"О1,,", "О1", "", "", "О1"},
        {"a,b", "a", "b", "", "b"},
        {"a,b,c,d", "a", "b", "c,d", "c,d"},
        {"a,b,", "a", "b", "", "b"},
        {",,", "", "", "", ""},
        {"", "", "", "", ""},
        {"О", "О", "", "", "О"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(CommaPart1(u(c.text)), u(c.first)) << c.text;
        EXPECT_EQ(CommaPart2(u(c.text)), u(c.second)) << c.text;
        EXPECT_EQ(CommaPart3(u(c.text)), u(c.third)) << c.text;
        EXPECT_EQ(LastCommaPart(u(c.text)), u(c.last)) << c.text;
    }
}

TEST(RowObozTest, BaseAloneForTheBasicExecution)
{
    ContextScope scope;
    // The number is dropped when it is empty or made of zeros, with or without a dot, while "001"
    // stays. Leading blanks of the base are removed, and an empty base still leaves the dash, as
    // in "-01".
    const struct {
        const char* base;
        const char* number;
        const char* oboz;
    } cases[] = {
        {"АБВГ.123456.001", "01", "АБВГ.123456.001-01"},
        {"АБВГ.123456.001", "001", "АБВГ.123456.001-001"},
        {"АБВГ.123456.001", "01.02", "АБВГ.123456.001-01.02"},
        {"АБВГ.123456.001", "00", "АБВГ.123456.001"},
        {"АБВГ.123456.001", "000", "АБВГ.123456.001"},
        {"АБВГ.123456.001", "00.00", "АБВГ.123456.001"},
        {"АБВГ.123456.001", "", "АБВГ.123456.001"},
        {"  АБВГ.123456.001", "", "АБВГ.123456.001"},
        {"", "01", "-01"},
    };
    for (const auto& c : cases) {
        TheExecutions().at(ExecBaseOboz, 0) = u(c.base);
        TheExecutions().at(ExecNumber, 0) = u(c.number);
        EXPECT_EQ(RowOboz(0), u(c.oboz)) << c.base << " " << c.number;
    }
    // Built in a field of 50 characters.
    TheExecutions().at(ExecBaseOboz, 0) = QString(48, u'Б');
    TheExecutions().at(ExecNumber, 0) = u("01");
    // 48 letters, the dash and "01" make 51 characters, one more than the field holds, so the
    // final "1" is cut off without any failure.
    EXPECT_EQ(RowOboz(0), QString(48, u'Б') + u'-' + u'0');
}

TEST(ExecutionNumberStepTest, LastGroupsOfNumbersOfOneForm)
{
    // Numbers are compared by value, so "1" to "02" is a step of 1, and a falling order gives a
    // negative step, as in "05" to "01". Pairs that cannot be compared, such as "01" with "01.02",
    // an empty number or "0А", give 2. Any result other than 1 means that the second number does
    // not directly follow the first, so 2 serves as a plain gap.
    const struct {
        const char* from;
        const char* to;
        int step;
    } cases[] = {
        {"00", "01", 1},       {"01", "05", 4},       {"05", "01", -4},      {"1", "02", 1},
        {"01.01", "01.02", 1}, {"01.02", "01.05", 3}, {"01.09", "02.01", 2}, // another group
        {"01", "01.02", 2},    {"", "01", 2},         {"01", "", 2},         {"", "", 2},
        {"0А", "01", 2},       {"01.", "01.1", 2},
    };
    for (const auto& c : cases)
        EXPECT_EQ(ExecutionNumberStep(u(c.from), u(c.to)), c.step) << c.from << " -> " << c.to;
}

TEST(ArraySpATest, HeaderRowAndSectionsWithTheirEmptyRows)
{
    SheetFixture fx;
    SpecItemList list = List({
        {"2", "1", "АБВГ.301100.001", "Редуктор"},
        {"2", "2", "АБВГ.301100.002", "Муфта", "1", "Покрытие\r\nпо месту"},
        {"3", "3", "АБВГ.711141.001", "Крышка", "2"},
    });
    const SpecSheetArray a = ArraySpA(list, false, *ctx().settings);
    EXPECT_EQ(a.columns(), 8);
    // The header texts fill columns 0 to 6; the eighth column is counted above, but its header
    // cell is not compared.
    for (int c = 0; c <= 6; ++c)
        EXPECT_EQ(a.text(0, c), Texts({"Формат", "Зона", "Поз.", "Обозначение", "Наименование",
                                       "Кол.", "Приме-\nчание"})
                                    .at(c));
    EXPECT_EQ(a.text(2, SpecColNaim), u("Сборочные единицы"));
    EXPECT_EQ(a.text(4, SpecColNaim), u("Редуктор"));
    EXPECT_EQ(a.text(4, SpecColItem), u("1"));
    EXPECT_EQ(a.text(4, SpecColOboz), u("АБВГ.301100.001"));
    EXPECT_EQ(a.text(5, SpecColNaim), u("Муфта"));
    // The note has two lines, so this one item takes rows 5 and 6. The next section heading is
    // counted from row 6, the last line, and not from the row where the item starts.
    EXPECT_EQ(a.text(5, SheetColNote), u("Покрытие"));
    EXPECT_EQ(a.text(6, SheetColNote), u("по месту"));
    EXPECT_EQ(a.text(8, SpecColNaim), u("Детали")); // two rows below the last line
    EXPECT_EQ(a.text(10, SpecColNaim), u("Крышка"));
    EXPECT_EQ(a.text(10, SheetColQuantity), u("2"));
    // One execution: no text of differences.
    EXPECT_EQ(RowOf(a, SpecColOboz, u("Различия исполнений")), -1);
}

TEST(ArraySpATest, ColumnsTakenBySection)
{
    SheetFixture fx;
    SpecItemList list = List({
        {"0", "", "АБВГ.301100.000 СБ", "Сборочный чертеж"},
        {"6", "9", "{АБВГ}", "Лента 0,5", "0,2", "кг"},
        {"7", "10", "АБВГ.305000.000", "Комплект ЗИП"},
    });
    // Set after List because Row carries no format. The document and the kit get one, so their
    // format cells can be compared below.
    list.set(0, ItemFormat, u("A1"));
    list.set(2, ItemFormat, u("A4"));
    const SpecSheetArray a = ArraySpA(list, false, *ctx().settings);
    const int doc = RowOf(a, SpecColNaim, u("Сборочный чертеж"));
    const int mat = RowOf(a, SpecColNaim, u("Лента 0,5"));
    const int kit = RowOf(a, SpecColNaim, u("Комплект ЗИП"));
    ASSERT_GT(doc, 0);
    ASSERT_GT(mat, 0);
    ASSERT_GT(kit, 0);
    EXPECT_EQ(doc, 4); // "Документация" at row 2 as well
    EXPECT_EQ(a.text(doc, SpecColFormat), u("A1"));
    EXPECT_EQ(a.text(doc, SpecColOboz), u("АБВГ.301100.000 СБ"));
    // The list does hold the default quantity "1" for this document, so the empty cell shows that
    // the lay-out leaves it out. In the same way the material's designation "{АБВГ}" is given in
    // the list but does not reach the sheet.
    EXPECT_EQ(a.text(doc, SheetColQuantity), QString());
    EXPECT_EQ(a.text(mat, SpecColOboz), QString());
    EXPECT_EQ(a.text(mat, SpecColItem), u("9"));
    EXPECT_EQ(a.text(mat, SheetColQuantity), u("0,2"));
    EXPECT_EQ(a.text(kit, SpecColFormat), u("A4"));
    EXPECT_EQ(a.text(kit, SpecColItem), u("10"));
    EXPECT_EQ(a.text(kit, SpecColOboz), u("АБВГ.305000.000"));
}

TEST(ArraySpATest, WiringHeadingOnceAndSectionHeadingsAgainBelowIt)
{
    SheetFixture fx;
    const char* w1 = "Устанавливают по АБВГ.301100.000 Э3";
    const char* w2 = "Устанавливают по АБВГ.301100.000 Э4";
    SpecItemList list = List({
        {"3", "1", "АБВГ.711141.001", "Крышка"},
        {"3", "2", "АБВГ.711141.002", "Втулка", "1", "", "", w1},
        {"4", "3", "", "Болт М6", "1", "", "", w2},
    });
    const SpecSheetArray a = ArraySpA(list, false, *ctx().settings);
    // The last item before the heading is at row 4, so three rows further is 7. "Детали" is
    // written again at row 9 although it already stands at row 2, because the items below the
    // wiring heading start their sections anew.
    EXPECT_EQ(a.text(7, SpecColOboz), u(w1)); // three rows below the last line
    EXPECT_EQ(a.text(9, SpecColNaim), u("Детали"));
    EXPECT_EQ(a.text(11, SpecColNaim), u("Втулка"));
    EXPECT_EQ(a.text(13, SpecColNaim), u("Стандартные изделия"));
    // The two wiring texts differ, one ending in Э3 and the other in Э4, yet only the first
    // becomes a heading. The search takes just their common beginning, so a second heading with
    // either text would raise the count to 2.
    int wiringTexts = 0;
    for (int r = 0; r <= a.lastRow(); ++r)
        if (a.text(r, SpecColOboz).contains(u("Устанавливают "))) ++wiringTexts;
    EXPECT_EQ(wiringTexts, 1);
}

// An item of one execution installed by the wiring: its heading, met by the constant pass,
// keeps its row; the variable data's heading goes below it instead of over it.
TEST(ArraySpATest, TheVariableDataHeadingLeavesTheWiringHeadingStanding)
{
    SheetFixture fx({"00", "01"});
    ctx().SpecVarData = true;
    const char* wiring = "Устанавливают при электромонтаже";
    SpecItemList list = List({
        {"2", "1", "АБВГ.301100.001", "Редуктор"},
        {"3", "2", "АБВГ.711141.001", "Крышка", "2", "", "00"},
        {"5", "3", "", "Двигатель", "1", "", "01", wiring},
    });
    const SpecSheetArray a = ArraySpA(list, false, *ctx().settings);
    const int heading = RowOf(a, SpecColOboz, u(wiring));
    const int variable = RowOf(a, SpecColOboz, u("Переменные данные"));
    // Without this check a missing heading would give -1, and the next comparison would then pass
    // for any variable data heading below the header row. More than heading + 1 means at least one
    // row lies between the two.
    ASSERT_GT(heading, 0);
    EXPECT_GT(variable, heading + 1);
    EXPECT_EQ(a.text(variable, SpecColNaim), u("для исполнений"));
}

TEST(ArraySpATest, VariableDataOneBlockPerExecution)
{
    SheetFixture fx({"00", "01"});
    fx.settings().ViewCodes = true;
    // Only the first execution gets a litera, so the two blocks differ in length: from designation
    // to item the first runs from row 8 to 16, the second from 18 to 24, two rows shorter. The
    // trailing empty parts of "О1,," do not show in the printed text.
    TheExecutions().at(ExecLiteras, 0) = u("О1,,");
    TheExecutions().at(ExecProjIndex, 0) = u("РЦ-100");
    TheExecutions().at(ExecProjIndex, 1) = u("РЦ-101");
    ctx().SpecVarData = true;
    // "Редуктор" names no execution and therefore stays above the variable data, at row 4.
    // "Крышка" comes once for each execution with its own quantity and is printed in both blocks.
    SpecItemList list = List({
        {"2", "1", "АБВГ.301100.001", "Редуктор"},
        {"3", "2", "АБВГ.711141.001", "Крышка", "2", "", "00"},
        {"3", "2", "АБВГ.711141.001", "Крышка", "3", "", "01"},
    });
    const SpecSheetArray a = ArraySpA(list, false, *ctx().settings);
    EXPECT_EQ(a.text(4, SpecColNaim), u("Редуктор"));
    EXPECT_EQ(a.text(6, SpecColOboz), u("Переменные данные"));
    EXPECT_EQ(a.text(6, SpecColNaim), u("для исполнений"));
    EXPECT_EQ(a.text(8, SpecColNaim), D("00"));
    EXPECT_EQ(a.text(10, SpecColNaim), u("Лит. \"О1\""));
    EXPECT_EQ(a.text(12, SpecColNaim), u("РЦ-100"));
    EXPECT_EQ(a.text(14, SpecColNaim), u("Детали"));
    EXPECT_EQ(a.text(16, SpecColNaim), u("Крышка"));
    EXPECT_EQ(a.text(16, SheetColQuantity), u("2"));
    EXPECT_EQ(a.text(18, SpecColNaim), D("01"));
    EXPECT_EQ(a.text(20, SpecColNaim), u("РЦ-101")); // no litera line
    EXPECT_EQ(a.text(22, SpecColNaim), u("Детали"));
    EXPECT_EQ(a.text(24, SpecColNaim), u("Крышка"));
    EXPECT_EQ(a.text(24, SheetColQuantity), u("3"));
    EXPECT_EQ(RowOf(a, SpecColOboz, u("Различия исполнений")), -1);
}

TEST(ArraySpATest, DifferencesOfExecutionsWithTheSameItems)
{
    // Under the heading each entry has its own row, and 00, 01, 02 at the start fold into "от" and
    // "до", while the pair 05, 06 before 09 stays two entries. Beside the heading two entries
    // share a row, and the same leading run is listed singly, as 00, 01, 02, 05, 06 shows; it
    // folds there only when it covers the whole list, as with 01.01 to 01.03. Blanks at the end of
    // a row are part of the expected text.
    const struct {
        std::initializer_list<const char*> numbers;
        bool underHeading;
        QStringList rows; // from "Различия исполнений" down
    } cases[] = {
        {{"00", "01", "02", "05", "06", "09"},
         true,
         QStringList{u("Различия исполнений"), u("от ") + D("00"), u("до ") + D("02") + u(","),
                     D("05") + u(","), D("06") + u(","), D("09"), u("по сборочному чертежу.")}},
        {{"00", "02", "05"},
         false,
         QStringList{u("Различия исполнений ") + D("00") + u(","), D("02") + u(", ") + D("05"),
                     u("по сборочному чертежу.")}},
        {{"00", "01"},
         true,
         QStringList{u("Различия исполнений"), D("00") + u(" и"), D("01"),
                     u("по сборочному чертежу.")}},
        {{"00", "01"},
         false,
         QStringList{u("Различия исполнений ") + D("00") + u(" и"),
                     D("01") + u(" по сборочному чертежу.")}},
        {{"01.01", "01.02", "01.03"},
         true,
         QStringList{u("Различия исполнений"), u("от ") + D("01.01"), u("до ") + D("01.03"),
                     u("по сборочному чертежу.")}},
        {{"01.01", "01.02", "01.03"},
         false,
         QStringList{u("Различия исполнений от ") + D("01.01"),
                     u("до ") + D("01.03") + u(" по сборочному чертежу.")}},
        // The last follows the one before: the run "от " ... "до " as one entry of the list.
        {{"00", "02", "05", "06"},
         false,
         QStringList{u("Различия исполнений ") + D("00") + u(","),
                     D("02") + u(", от ") + D("05") + u(" до ") + D("06"),
                     u("по сборочному чертежу.")}},
        {{"00", "01", "02", "05", "06"},
         false,
         QStringList{u("Различия исполнений ") + D("00") + u(","),
                     D("01") + u(", ") + D("02") + u(", "),
                     u("от ") + D("05") + u(" до ") + D("06") + u(" по сборочному чертежу.")}},
        // The heading's row ends in a comma whenever the list goes on below it.
        {{"00", "01", "02", "03", "07"},
         false,
         QStringList{u("Различия исполнений ") + D("00") + u(","),
                     D("01") + u(", ") + D("02") + u(","), D("03") + u(", ") + D("07"),
                     u("по сборочному чертежу.")}},
        // Numbers of different forms are a gap, not a failure.
        {{"00", "01.01", "02"},
         true,
         QStringList{u("Различия исполнений"), D("00") + u(","), D("01.01") + u(","), D("02"),
                     u("по сборочному чертежу.")}},
    };
    for (const auto& c : cases) {
        // The responder records messages, so an empty record together with ok shows that odd
        // combinations, such as 00, 01.01, 02, are laid out without a failure being reported. Each
        // case has its own responder and context, and nothing carries over to the next.
        testing_support::ScriptedResponder responder;
        SheetFixture fx(c.numbers);
        fx.settings().RaisUnderHead = c.underHeading;
        // The single item names no execution, so all executions hold the same items. Together with
        // SpecVarData left unset, this is what leads to the text of differences instead of blocks
        // per execution.
        SpecItemList list = List({{"3", "1", "АБВГ.711141.001", "Крышка"}});
        bool ok = false;
        const SpecSheetArray a = ArraySpA(list, false, *ctx().settings, &ok);
        EXPECT_TRUE(ok);
        EXPECT_TRUE(responder.messages().empty());
        // The setting moves the text to another column as well as another row. Under the heading
        // it stands in the name column at row 8, two rows below "Переменные данные" at row 6;
        // otherwise it stands in the designation column at row 7.
        const int column = c.underHeading ? SpecColNaim : SpecColOboz;
        EXPECT_EQ(From(a, column, u("Различия исполнений")), c.rows) << *c.numbers.begin();
        const int heading = RowOf(a, column, c.rows.at(0));
        EXPECT_EQ(heading, c.underHeading ? 8 : 7); // the item stands at row 4
        if (c.underHeading) {
            EXPECT_EQ(a.text(heading - 2, SpecColOboz), u("Переменные данные"));
            EXPECT_EQ(a.text(heading - 2, SpecColNaim), u("для исполнений"));
        }
    }
}

TEST(ArraySpATest, NotesBlockAfterTheItems)
{
    SheetFixture fx;
    // Entry 8 is the gap before the notes. The item is at row 4, so two empty rows, 5 and 6, put
    // the first note at row 7. The notes are list rows with an empty section and their text in the
    // designation.
    fx.settings().EmptyRowsBeteenSections[8] = 2;
    SpecItemList list = List({
        {"3", "1", "АБВГ.711141.001", "Крышка"},
        {"", "", "Примечания.", ""},
        {"", "", "1. Размеры для справок.", ""},
        {"", "", "2. Покрытие.", ""},
    });
    const SpecSheetArray a = ArraySpA(list, false, *ctx().settings);
    EXPECT_EQ(From(a, SpecColOboz, u("Примечания.")),
              Texts({"Примечания.", "1. Размеры для справок.", "2. Покрытие."}));
    EXPECT_EQ(RowOf(a, SpecColOboz, u("Примечания.")), 7);
}

// Form A read the program's settings while form B was handed them: it lays out by the settings
// it is handed.
TEST(ArraySpATest, LaysOutByTheSettingsItIsHanded)
{
    SheetFixture fx;
    // A copy, so the change of entry 8 leaves the program's settings at 1. The same list must then
    // give different rows for the two: 4 + 2 + 1 = 7 by the copy and 4 + 1 + 1 = 6 by the
    // program's own.
    Settings handed = fx.settings();
    handed.EmptyRowsBeteenSections[8] = 2;
    const auto notesRow = [](const Settings& s) {
        SpecItemList list = List({
            {"3", "1", "АБВГ.711141.001", "Крышка"},
            {"", "", "Примечания.", ""},
            {"", "", "1. Размеры для справок.", ""},
        });
        return RowOf(ArraySpA(list, false, s), SpecColOboz, u("Примечания."));
    };
    EXPECT_EQ(notesRow(handed), 7);
    EXPECT_EQ(notesRow(fx.settings()), 6);
}

TEST(ArraySpATest, GrowsWhenTheLinesNeedMoreRowsThanItWasMadeWith)
{
    SheetFixture fx;
    QString name;
    // The separator is put before each line but the first, giving exactly twelve lines. They start
    // at row 4 and so end at row 15, well past the seven rows there is room for at first.
    for (int i = 1; i <= 12; ++i)
        name += (i > 1 ? u("\r\n") : QString()) + QStringLiteral("строка %1").arg(i);
    SpecItemList list(2, ItemFieldCount); // room for 6 * 1 + 1 rows at first
    list.set(0, ItemSect, u("3"));
    list.set(0, ItemPozi, u("1"));
    list.set(0, ItemNaim, name);
    bool ok = false;
    const SpecSheetArray a = ArraySpA(list, false, *ctx().settings, &ok);
    EXPECT_TRUE(ok);
    EXPECT_EQ(a.text(4, SpecColNaim), u("строка 1"));
    EXPECT_EQ(a.text(15, SpecColNaim), u("строка 12"));
}

TEST(ArraySpATest, FailureGivesTheHeaderRowAlone)
{
    SheetFixture fx;
    testing_support::ScriptedResponder responder;
    SpecItemList list(3, 5); // fewer fields than an item list has
    list.set(0, ItemNaim, u("Крышка"));
    // Starts as true so that the false expected below must have been written by ArraySpA. The
    // tests of successful lay-outs start from false for the same reason.
    bool ok = true;
    const SpecSheetArray a = ArraySpA(list, false, *ctx().settings, &ok);
    EXPECT_FALSE(ok);
    ASSERT_EQ(responder.messages().size(), 1u);
    EXPECT_TRUE(responder.last().text.startsWith(u("ArraySpA: ")));
    EXPECT_EQ(a.rows(), 1);
    EXPECT_EQ(a.columns(), 8);
    EXPECT_EQ(a.text(0, SpecColNaim), u("Наименование"));
}

TEST(ArraySpATest, SubstituteNotesTakeTheNewItemNumbers)
{
    SheetFixture fx;
    auto& occu = ctx().OccuArray;
    occu.assign(3, nullptr);
    occu[0] = std::make_shared<clsOccu>();
    for (int i = 1; i <= 2; ++i) {
        occu[i] = std::make_shared<clsOccu>();
        occu[i]->Sect(u("3"));
        occu[i]->LineNew = u("АБВГ.711141.00") + QString::number(i) + u(" Крышка");
        occu[i]->FullFileName = QStringLiteral("/p/%1.ipt").arg(i);
    }
    // The two occurrences refer to each other by file path: the detachable one names its
    // substitute, and the substitute names the part it replaces. LineNew holds the same
    // designation and name as the list rows below, and POZI the new item numbers 3 and 4.
    occu[1]->ThisDetachable = true;
    occu[1]->SubstitutePath = occu[2]->FullFileName;
    occu[1]->POZI = u("3");
    occu[2]->ThisSubstitute = true;
    occu[2]->DetachablePath(occu[1]->FullFileName);
    occu[2]->POZI = u("4");
    SpecItemList list = List({
        {"3", "3", "АБВГ.711141.001", "Крышка", "", "1 шт.,\r\nдопуск.\r\nзамена\r\nна поз. 9"},
        {"3", "4", "АБВГ.711141.002", "Крышка", "", "1 шт.,\r\nдопуск.\r\nзамена\r\nна поз. 9"},
    });
    // Each note has four lines, so the items take rows 4 to 7 and 8 to 11, and the item number
    // stands in the last row of each. With substitutes on, only the substitute's note changes,
    // from 9 to 3, the number of the part it replaces; the note of item 3 keeps its 9 in both
    // passes.
    for (const bool substitutes : {false, true}) {
        const SpecSheetArray a = ArraySpA(list, substitutes, *ctx().settings);
        EXPECT_EQ(a.text(7, SheetColNote), u("на поз. 9")) << substitutes; // item 3's line
        EXPECT_EQ(a.text(11, SheetColNote), substitutes ? u("на поз. 3") : u("на поз. 9"));
    }
}

TEST(ArraySpATest, GroupedStandardItemsAndABlankOfOtherItems)
{
    SheetFixture fx({"00"}, true);
    fx.settings().GroupStan = true;
    fx.settings().GroupPrch = true;
    // The two bolts share kind and standard, so they go under one plural heading and keep only
    // their sizes as names. The third item is a blank: with its section heading at row 8 an
    // ordinary item would stand at row 10, and the extra row puts it at 11.
    SpecItemList list = List({
        {"4", "5", "", "Болт М6 ГОСТ 7798-70", "4"},
        {"4", "6", "", "Болт М8 ГОСТ 7798-70", "2"},
        {"5", "7", "", "Лента (Заготовка для поз. 3)", "1"},
    });
    const SpecSheetArray a = ArraySpA(list, false, *ctx().settings);
    EXPECT_EQ(a.text(2, SpecColNaim), u("Стандартные изделия"));
    EXPECT_EQ(a.text(4, SpecColNaim), u("Болты ГОСТ 7798-70"));
    EXPECT_EQ(a.text(5, SpecColNaim), u("М6"));
    EXPECT_EQ(a.text(5, SheetColQuantity), u("4"));
    EXPECT_EQ(a.text(6, SpecColNaim), u("М8"));
    EXPECT_EQ(a.text(8, SpecColNaim), u("Прочие изделия"));
    // A blank is never grouped and stands one more row down.
    EXPECT_EQ(a.text(11, SpecColNaim), u("Лента"));
    EXPECT_EQ(a.text(11, SpecColItem), u("7"));
    // The name is broken before the bracket, so the blank's remark begins on a row of its own
    // instead of following "Лента".
    EXPECT_EQ(a.text(12, SpecColNaim), u("(Заготовка для"));
}
