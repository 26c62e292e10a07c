/*
 * Checks the steps from which sheet lines are built: reading and joining the rows of table B,
 * finding a name stem in a heading, finding a free row, and writing items singly or under a group
 * heading. The row argument is both input and result in most of them: it comes in as the current
 * row and goes out as the last row used or the free row found. Group writing also carries a state
 * object from call to call, so items must be passed in list order with the same state. Tests that
 * group items need the catalogue and the standard prefixes, which CatalogueFixture sets up in a
 * context of its own.
 */
#include "specification/SpecSheetLines.h"
#include "SpecTestSupport.h"
#include "core/Context.h"
#include "core/TextHelpers.h"
#include "support/QtText.h"

#include <gtest/gtest.h>
#include <initializer_list>
#include <utility>

using namespace velto;

namespace {

// One row of table B: the cells given as (column, text).
void SetRow(SpecRowsTable& b, int row, std::initializer_list<std::pair<int, const char*>> cells)
{
    for (const auto& [column, text] : cells)
        b.set(row, column, u(text));
}

// One item of the list.
void SetItem(SpecItemList& list, int row, const char* pozi, const char* name,
             const char* quantity = "1", const char* note = "", const char* execution = "")
{
    list.set(row, ItemPozi, u(pozi));
    list.set(row, ItemNaim, u(name));
    list.set(row, ItemQuantity, u(quantity));
    list.set(row, ItemNote, u(note));
    list.set(row, ItemExecution, u(execution));
}

// Both ends are included, and empty cells come back as empty strings, so an expected list also
// proves where the gaps between lines are.
QStringList Column(const SpecSheetArray& a, int column, int first, int last)
{
    QStringList out;
    for (int r = first; r <= last; ++r)
        out << a.text(r, column);
    return out;
}

// The demo catalogue with the standard prefixes the item names need.
struct CatalogueFixture {
    CatalogueFixture()
    {
        LoadStandardPrefixes(QStringLiteral("GOST,ГОСТ"), ctx().StandardPrefixes,
                             ctx().SelectedStandardPrefixes);
    }
    // Members are built in the order of declaration, so the context is open before the database is
    // made, and both exist when the constructor body loads the prefixes. Exchanging the two would
    // create the database outside this context.
    ContextScope scope;
    ProgramDatabase pd{true};
};

} // namespace

TEST(ReadLineHeadTest, QuantityFlagFromAnyQuantityColumnButTheNote)
{
    // Quantities stand in columns 5 to 14 for the first ten executions, and the eleventh goes to
    // 16 because 15 is the note. The last column is included in the search, so 16 is found with 16
    // as the limit, while 14 is not found with 13.
    const struct {
        int column; // the one filled cell beside the head
        int lastColumn;
        bool hasQuantity;
    } cases[] = {
        {5, 15, true},   {16, 16, true}, // execution 10 of eleven
        {15, 16, false},                 // the note column is no quantity
        {14, 13, false},                 // beyond the last column asked about
        {5, 4, false},
    };
    for (const auto& c : cases) {
        SpecRowsTable b(10, 17);
        SetRow(b, 7, {{SpecColItem, "3 "}, {SpecColNaim, "Вал"}, {SpecColNote, "Прим."}});
        // Written after the head on purpose: when the column under test is the note, this replaces
        // "Прим.", and the note expected below is "2".
        b.set(7, c.column, u("2"));
        QString item, name, note;
        // Starts as the opposite of the expected value, so a call that left the flag untouched
        // would fail the test.
        bool hasQuantity = !c.hasQuantity;
        ReadLineHead(b, 7, c.lastColumn, item, name, hasQuantity, note);
        EXPECT_EQ(hasQuantity, c.hasQuantity) << c.column << " " << c.lastColumn;
        EXPECT_EQ(item, u("3 "));
        EXPECT_EQ(name, u("Вал"));
        EXPECT_EQ(note, c.column == SpecColNote ? u("2") : u("Прим."));
    }
}

TEST(JoinContinuationRowsTest, NameOfThreeRowsAndNoteOfTwo)
{
    SpecRowsTable b(20, 16);
    // Row 6 starts the line, rows 7 and 8 continue it, and row 9 ends it with its own item number.
    // The item cell of row 7 holds only blanks, which counts as empty.
    SetRow(b, 6,
           {{SpecColItem, "4"},
            {SpecColOboz, "АБВГ.711141.001"},
            {SpecColNaim, "Крышка"},
            {5, "2"},
            {SpecColNote, "Покрытие"}});
    SetRow(b, 7, {{SpecColItem, "  "}, {SpecColNaim, "подшипника"}, {SpecColNote, "Хим. Окс."}});
    SetRow(b, 8, {{SpecColNaim, "глухая"}, {6, "1"}}); // a later quantity column does not end it
    SetRow(b, 9, {{SpecColItem, "5"}, {SpecColNaim, "Вал"}});

    int row = 6;
    QString joinedNote, linedName, firstNote;
    const QString name =
        JoinContinuationRows(b, row, joinedNote, b.lastRow(), linedName, firstNote);
    EXPECT_EQ(name, u("Крышка подшипника глухая"));
    EXPECT_EQ(linedName, u("Крышка") + CRLF + u("подшипника") + CRLF + u("глухая"));
    EXPECT_EQ(joinedNote, u("Покрытие") + CRLF + u("Хим. Окс."));
    EXPECT_EQ(firstNote, u("Покрытие"));
    // The row ends on the last row that was joined, not on the one after it, so a caller's loop
    // must still step on by one to reach item 5.
    EXPECT_EQ(row, 8);
}

TEST(JoinContinuationRowsTest, EndsAtTheFirstRowThatStartsALineOrIsEmpty)
{
    const struct {
        int column; // what the row below holds besides a name
        const char* text;
        bool continues;
    } cases[] = {
        {SpecColItem, "7", false},  {SpecColItem, "  ", true}, {SpecColFormat, "A4", false},
        {SpecColZone, "A1", false}, {SpecColOboz, "X", false}, {5, "1", false},
        {SpecColNaim, "", false}, // neither name nor note
    };
    for (const auto& c : cases) {
        SpecRowsTable b(10, 16);
        SetRow(b, 6, {{SpecColItem, "1"}, {SpecColNaim, "Корпус"}});
        // The row below gets a name in all cases but the one for the name column, where it stays
        // wholly empty. The cell under test is therefore the only thing that can end the line.
        // Column 5, the first quantity column, does end it, unlike column 6 in the test above.
        if (c.column != SpecColNaim) b.set(7, SpecColNaim, u("литой"));
        b.set(7, c.column, u(c.text));
        int row = 6;
        QString joinedNote, linedName, firstNote;
        JoinContinuationRows(b, row, joinedNote, 9, linedName, firstNote);
        EXPECT_EQ(row, c.continues ? 7 : 6) << c.column << " " << c.text;
    }
    // Never beyond the last row asked about.
    SpecRowsTable b(10, 16);
    SetRow(b, 6, {{SpecColItem, "1"}, {SpecColNaim, "Корпус"}});
    SetRow(b, 7, {{SpecColNaim, "литой"}});
    int row = 6;
    QString joinedNote, linedName, firstNote;
    EXPECT_EQ(JoinContinuationRows(b, row, joinedNote, 6, linedName, firstNote), u("Корпус"));
    EXPECT_EQ(row, 6);
}

TEST(SharedNameStemTest, StemStandsInTheHeadingAsWords)
{
    // Candidates are the texts before the first "-", then before the next, and the longest one
    // that stands in the heading wins. For "Провод МГШВ-0,5-красный" these are "Провод МГШВ" and
    // "Провод МГШВ-0,5". The search stops at the first candidate that is not found, so a shorter
    // one that fails rules out the longer ones too.
    const struct {
        const char* name;
        const char* heading;
        const char* stem;
    } cases[] = {
        {"Провод МГШВ-0,5", "Кабели Провод МГШВ ТУ 16.К76-001", "Провод МГШВ"},
        {"Провод МГШВ-0,5", "Кабели Провод МГШВ", "Провод МГШВ"}, // at the heading's end
        {"Провод МГШВ-0,5-красный", "Кабели Провод МГШВ и Провод МГШВ-0,5 ТУ", "Провод МГШВ-0,5"},
        // The text before the first "-" must stand there by itself first.
        {"Провод МГШВ-0,5-красный", "Кабели Провод МГШВ-0,5 ТУ", ""},
        {"Провод МГШВ-0,5-красный", "Кабели Провод МГШВ ТУ", "Провод МГШВ"},
        {"Провод МГШВ-0,5", "Кабели Провод МГШВ2 ТУ", ""},         // not followed by a blank
        {"Провод МГШВ-0,5", "Провода МГШВ ТУ", ""},                // the first word is missing
        {"Провод МГШВ 0,5", "Кабели Провод МГШВ ТУ", ""},          // no "-"
        {"МГШВ-0,5", "Кабели МГШВ ТУ", ""},                        // no blank
        {"Провод [М]#-1", "Кабели Провод [М]# ТУ", "Провод [М]#"}, // taken literally
    };
    for (const auto& c : cases)
        EXPECT_EQ(SharedNameStem(u(c.name), u(c.heading)), u(c.stem))
            << c.name << " | " << c.heading;
}

TEST(FreeRowAfterGapTest, FirstRowBelowAnEmptyRow)
{
    // A row is free when it and the row above it are both empty in the name, note and designation
    // columns. With rows 3, 4 and 6 filled, row 5 is empty but follows row 4, row 6 is filled, row
    // 7 follows row 6, and so 8 is the first that fits. Row 0 has no row above it to look at.
    const struct {
        std::initializer_list<std::pair<int, int>> filled; // (row, column)
        int from;
        int to;
    } cases[] = {
        {{{0, SpecColNaim}}, 0, 1}, // row 0 gives row 1 without looking
        {{}, 3, 3},
        {{{3, SpecColNaim}}, 3, 5},
        {{{2, SheetColNote}}, 3, 4},
        {{{3, SpecColNaim}, {4, SheetColNote}, {6, SpecColNaim}}, 3, 8},
        {{{3, SpecColOboz}}, 3, 5}, // a text alone in the designation (the wiring heading)
        {{{3, SheetColQuantity}, {3, SpecColItem}}, 3, 3}, // other columns do not count
    };
    for (const auto& c : cases) {
        SpecSheetArray a(10, 8);
        for (const auto& [row, column] : c.filled)
            a.set(row, column, u("x"));
        int row = c.from;
        FreeRowAfterGap(a, row);
        EXPECT_EQ(row, c.to) << c.from;
    }
}

TEST(SheetGroupLineTest, LikeStandardItemsStandUnderOnePluralHeading)
{
    CatalogueFixture fx;
    SpecItemList list(10, ItemFieldCount);
    SetItem(list, 0, "7", "Болт М6 ГОСТ 7798-70", "4");
    SetItem(list, 1, "8", "Болт М8 ГОСТ 7798-70", "2");
    SetItem(list, 2, "9", "Болт М10 ГОСТ 7798-70", "6");
    SetItem(list, 3, "10", "Винт М6х16 ГОСТ 17473-80", "3");
    SpecSheetArray a(40, 8);
    a.set(10, SpecColNaim, u("Стандартные изделия"));

    // One state serves all four calls: the first opens the group, the next two add to it, and the
    // screw closes it. A new state for each call would lose the open heading.
    SheetGroupState group;
    int row = 10;
    for (int k = 0; k <= 3; ++k)
        SheetGroupLine(a, row, list, k, 3, group, 1, false);

    // The heading stands at row 12, one empty row below the section name at 10, and the sizes
    // follow at 13 to 15 without gaps. The screw has no partner after it, so it keeps its full
    // name, and an empty row 16 parts it from the group.
    EXPECT_EQ(Column(a, SpecColNaim, 12, 17),
              Texts({"Болты ГОСТ 7798-70", "М6", "М8", "М10", "", "Винт М6х16 ГОСТ 17473-80"}));
    EXPECT_EQ(Column(a, SpecColItem, 12, 17), Texts({"", "7", "8", "9", "", "10"}));
    EXPECT_EQ(Column(a, SheetColQuantity, 12, 17), Texts({"", "4", "2", "6", "", "3"}));
    EXPECT_EQ(row, 17);
    EXPECT_FALSE(group.open);
    EXPECT_EQ(group.namePart, u("Винт"));
}

TEST(SheetGroupLineTest, NoGroupForASingleItemABlankOrAnotherExecution)
{
    const struct {
        const char* secondName;
        const char* secondExecution;
        bool grouped;
    } cases[] = {
        {"Болт М8 ГОСТ 7798-70", "", true},
        {"Винт М8 ГОСТ 7798-70", "", false},
        {"Болт М8 ГОСТ 7798-70 (Заготовка для поз. 3)", "", false},
        {"Болт М8 ГОСТ 7798-70", "01", false}, // the look-ahead stays in its execution
    };
    for (const auto& c : cases) {
        CatalogueFixture fx;
        SpecItemList list(5, ItemFieldCount);
        SetItem(list, 0, "7", "Болт М6 ГОСТ 7798-70");
        SetItem(list, 1, "7", "Болт М6 ГОСТ 7798-70"); // the same name is passed over
        SetItem(list, 2, "9", "");                     // so is one without a kind
        SetItem(list, 3, "8", c.secondName, "1", "", c.secondExecution);
        // Built once for the list and its last row, and lent to the state by pointer, so it has to
        // outlive both passes. The pass without it must decide the same, which shows that the
        // prepared look-ahead does not change the result.
        const SheetGroupLookAhead lookAhead(list, 3);
        for (const bool withLookAhead : {false, true}) {
            // Sheet and state are new in each pass because the call writes to both. A group puts
            // its heading at row 3 and the item at row 4; a single item goes to row 3 itself.
            SpecSheetArray a(20, 8);
            SheetGroupState group;
            if (withLookAhead) group.lookAhead = &lookAhead;
            int row = 2;
            SheetGroupLine(a, row, list, 0, 3, group, 0, false);
            EXPECT_EQ(group.open, c.grouped) << c.secondName << withLookAhead;
            EXPECT_EQ(a.text(3, SpecColNaim),
                      c.grouped ? u("Болты ГОСТ 7798-70") : u("Болт М6 ГОСТ 7798-70"))
                << c.secondName << withLookAhead;
            EXPECT_EQ(row, c.grouped ? 4 : 3) << c.secondName << withLookAhead;
        }
    }
}

TEST(SheetGroupLineTest, MaterialGroupHeadingIsTheKindItself)
{
    CatalogueFixture fx;
    // The catalogue row gives the plural "Ленты" as well, so the heading "Лента ГОСТ 503-81"
    // expected below shows that a material group uses the singular even where a plural is known.
    fx.pd.f.exec(u("INSERT INTO NAIMS (NAIM_ID, NAIM, NAIMS, SECT_VP, SP, CAD) VALUES "
                   "(50, 'Лента', 'Ленты', '', '', '')"));
    fx.pd.f.exec(u("INSERT INTO DOCUMS (DOCUM_ID, DOCUM) VALUES (50, 'ГОСТ 503-81')"));
    fx.pd.db->ThisAppPath(QString());
    SpecItemList list(4, ItemFieldCount);
    SetItem(list, 0, "20", "Лента 0,5 ГОСТ 503-81", "1,2", "кг\r\nпо месту");
    SetItem(list, 1, "21", "Лента 0,8 ГОСТ 503-81", "0,4", "кг");
    SpecSheetArray a(20, 8);
    a.set(4, SpecColNaim, u("Детали")); // the row above has a name: one more row
    SheetGroupState group;
    int row = 4;
    SheetGroupLine(a, row, list, 0, 1, group, 0, true);
    SheetGroupLine(a, row, list, 1, 1, group, 0, true);
    // Row 5 is the gap below "Детали" and row 6 the heading. The first item's note has two lines
    // and takes rows 7 and 8, which leaves the name cell of row 8 empty and puts the second item
    // at row 9.
    EXPECT_EQ(Column(a, SpecColNaim, 5, 9), Texts({"", "Лента ГОСТ 503-81", "0,5", "", "0,8"}));
    EXPECT_EQ(Column(a, SheetColNote, 7, 9), Texts({"кг", "по месту", "кг"}));
    EXPECT_EQ(row, 9);
}
