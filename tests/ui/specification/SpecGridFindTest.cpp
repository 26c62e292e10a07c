// The record of a specification grid row and the row of a record: continuation lines, the
// execution tab by form, the full designation of a suffix, the notes that fit any sought, the
// variable data passed over, and the common heading of a record.

#include "ui/specification/SpecGridFind.h"
#include "core/Executions.h"
#include "support/QtText.h"

#include <QRegularExpression>
#include <gtest/gtest.h>
#include <initializer_list>
#include <ostream>
#include <vector>

namespace {

using velto::SpecTextTable;

// A table of `columns` columns from rows of {format, zone, item, designation, name} and a note
// put into `noteColumn`.
struct GridRow {
    const char* item;
    const char* oboz;
    const char* naim;
    const char* note;
};
// Rows go in from row 0 in list order, so the row numbers the tests expect count from the first
// entry. Format and zone stay unset. The note column is a parameter because the form-A tables here
// keep the note in column 6 and the form-B ones in column 15.
SpecTextTable gridTable(int columns, int noteColumn, std::initializer_list<GridRow> rows)
{
    SpecTextTable t(int(rows.size()), columns);
    int r = 0;
    for (const GridRow& g : rows) {
        t.set(r, velto::SpecColItem, u(g.item));
        t.set(r, velto::SpecColOboz, u(g.oboz));
        t.set(r, velto::SpecColNaim, u(g.naim));
        t.set(r, noteColumn, u(g.note));
        ++r;
    }
    return t;
}

// Two executions of one base designation. Their order matters: the tests expect tab 1 for the
// first and tab 2 for the second.
velto::ExecutionsTable twoExecutions()
{
    velto::ExecutionsTable e;
    e.resize(2);
    for (int i = 0; i < 2; ++i) {
        e.at(velto::ExecBaseOboz, i) = u("АБВГ.123456.001");
        e.at(velto::ExecNumber, i) = i == 0 ? u("00") : u("01");
    }
    return e;
}

const QStringList kSymbols = {u("*"), u("**"), u("+"), u("++")};

} // namespace

TEST(SpecGridFind, SuffixPatterns)
{
    // A bare suffix is a hyphen or long dash with two digits, three digits, or two and two around
    // a point. A full designation needs such a suffix after a base, so "АБВГ.123456.001" alone is
    // neither, and the letter in "00A-02" rules that text out.
    const struct {
        const char* text;
        bool bare, full;
    } cases[] = {
        {"-01", true, false},
        {"—01", true, false},
        {"-001", true, false},
        {"-01.02", true, false},
        {"-1", false, false},
        {"-0001", false, false},
        {"01", false, false},
        {"АБВГ.123456.001-02", false, true},
        {"АБВГ.123456.001—003", false, true},
        {"АБВГ.123456.001-02.01", false, true},
        {"АБВГ.123456.001", false, false},
        {"АБВГ.123456.00A-02", false, false},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(velto::SpecIsBareSuffix(u(c.text)), c.bare) << c.text;
        EXPECT_EQ(velto::SpecIsFullDesignation(u(c.text)), c.full) << c.text;
    }
}

TEST(SpecGridFind, BareSuffixAnswersAsThePatternAlone)
{
    // The pattern as it was used on every text, against texts of every length up to six made
    // of dashes, digits, points and letters.
    const QRegularExpression bare(
        QStringLiteral("\\A[-\u2014](?:[0-9]{2}|[0-9]{3}|[0-9]{2}\\.[0-9]{2})\\z"));
    // Both dashes, two digits, the point, and a letter that must spoil any match. Six characters
    // is also the length of the longest valid form, such as "-09.90".
    const QString pieces = QStringLiteral("-\u20140.9A");
    QStringList texts{QString()};
    for (int len = 0, from = 0; len < 6; ++len) {
        // The end is fixed before the loop appends; with texts.size() in the condition it would
        // chase its own output. Each pass extends just the texts of the previous length, so none
        // comes twice.
        const qsizetype to = texts.size();
        for (qsizetype i = from; i < to; ++i)
            for (QChar p : pieces)
                texts << texts.at(i) + p;
        from = int(to);
    }
    // Texts the pieces can't make: a line feed after a good suffix, which \z refuses where $ would
    // let it through, other digits, and digits that run past a valid form.
    texts << u("-01\n") << u("—12.34") << u("-12.345") << u("-1234") << u("АБВГ.123-01");
    int bareOnes = 0;
    for (const QString& text : texts) {
        const bool want = bare.match(text).hasMatch();
        EXPECT_EQ(velto::SpecIsBareSuffix(text), want) << text.toStdString();
        bareOnes += want;
    }
    // The pieces give 56 matches, two dashes times 4 + 8 + 16 digit choices, and "—12.34" makes
    // 57. Without this floor the loop would also pass if neither side matched anything.
    EXPECT_GT(bareOnes, 50); // the short forms are all among the texts
}

TEST(SpecGridFind, FormBTabIsTheFirstFilledQuantityColumn)
{
    // Quantities start in column 5, so column 5 gives tab 1 and column 14 gives tab 10. Column 15
    // holds the note and isn't counted: column 16 gives tab 11. The -1 case leaves the quantities
    // empty and expects 0.
    const struct {
        int column;
        int tab;
    } cases[] = {{5, 1}, {14, 10}, {16, 11}, {17, 12}, {-1, 0}};
    for (const auto& c : cases) {
        SpecTextTable t(8, 18);
        t.set(6, velto::SpecColItem, u("1"));
        t.set(6, velto::SpecColOboz, u("АБВГ.100.001"));
        t.set(6, velto::SpecColNote, u("прим."));
        if (c.column > 0) t.set(6, c.column, u("2"));
        const velto::SpecGridRecord r = velto::SpecRecordOfRow(t, 6, 15, twoExecutions(), kSymbols);
        EXPECT_EQ(r.tab, c.tab) << c.column;
        EXPECT_EQ(r.firstRow, 6);
        EXPECT_EQ(r.note, u("прим."));
    }
}

TEST(SpecGridFind, FormATabFromTheExecutionHeadingAbove)
{
    // Row 2 opens the variable data; rows 3 and 6 are execution headings, written in the name
    // column. Row 8 holds just a name, so it belongs to the record begun in row 7.
    const SpecTextTable a = gridTable(8, 6,
                                      {{"Поз.", "Обозначение", "Наименование", "Примечание"},
                                       {"1", "АБВГ.100.001", "Корпус", ""},
                                       {"", "Переменные данные", "", ""},
                                       {"", "", "АБВГ.123456.001", ""},
                                       {"5", "АБВГ.200.001", "Вал", ""},
                                       {"", "", "", ""},
                                       {"", "", "АБВГ.123456.001-01", ""},
                                       {"6", "АБВГ.200.002", "Ось", ""},
                                       {"", "", "длинная", ""}});
    const struct {
        int row, tab, first;
        const char* oboz;
    } cases[] = {
        {1, 0, 1, "АБВГ.100.001"}, // the common part
        {4, 1, 4, "АБВГ.200.001"}, // under the base: the basic execution
        {7, 2, 7, "АБВГ.200.002"}, // under the base and -01: execution 01
        {8, 2, 7, "АБВГ.200.002"}, // its continuation line
    };
    for (const auto& c : cases) {
        const velto::SpecGridRecord r =
            velto::SpecRecordOfRow(a, c.row, 6, twoExecutions(), kSymbols);
        EXPECT_EQ(r.tab, c.tab) << c.row;
        EXPECT_EQ(r.firstRow, c.first) << c.row;
        EXPECT_EQ(r.oboz, u(c.oboz)) << c.row;
    }
    // No execution numbered as the heading's suffix: the search goes on and finds none.
    velto::ExecutionsTable other = twoExecutions();
    // With the second execution renumbered to 02, the "-01" heading in row 6 matches no entry. The
    // search up from row 7 passes it and reaches the base heading in row 3, hence tab 1.
    other.at(velto::ExecNumber, 1) = u("02");
    EXPECT_EQ(velto::SpecRecordOfRow(a, 7, 6, other, kSymbols).tab, 1)
        << "the base heading above the -01 one still counts";
}

TEST(SpecGridFind, TheLinesOfARecordJoinAndAnOriginSymbolIsNoNote)
{
    const SpecTextTable b = gridTable(16, 15,
                                      {{"", "", "", ""},
                                       {" 3 ", " АБВГ.758121.001 ", "Болт", "*"},
                                       {"", "", "М6", "кл. 5"},
                                       {"", "", "", "оцинк."},
                                       {"4", "АБВГ.758121.002", "Гайка", ""}});
    // Starting from any of its lines must give the same record. The lines join with one blank,
    // "Болт" and "М6" making "Болт М6", and the blanks around " 3 " are trimmed. Row 3 holds
    // nothing but a note and still belongs to the record.
    for (const int row : {1, 2, 3}) {
        const velto::SpecGridRecord r =
            velto::SpecRecordOfRow(b, row, 15, twoExecutions(), kSymbols);
        EXPECT_EQ(r.firstRow, 1) << row;
        EXPECT_EQ(r.item, u("3"));
        EXPECT_EQ(r.oboz, u("АБВГ.758121.001"));
        EXPECT_EQ(r.naim, u("Болт М6"));
        EXPECT_EQ(r.note, u("кл. 5 оцинк.")) << "the symbol counts as no note";
    }
    const velto::SpecGridRecord last = velto::SpecRecordOfRow(b, 4, 15, twoExecutions(), kSymbols);
    EXPECT_EQ(last.naim, u("Гайка"));
    EXPECT_EQ(last.firstRow, 4);
}

TEST(SpecGridFind, FullDesignationOfASuffix)
{
    // `above` lists the designations over the suffix, top to bottom. Going up, empty cells and
    // bare suffixes are passed; the first usable designation loses its own suffix and gives the
    // base. "-1" is not usable, so the suffix comes back unchanged.
    const struct {
        std::vector<const char*> above;
        const char* want;
    } cases[] = {
        {{"АБВГ.123456.001"}, "АБВГ.123456.001-02"},
        {{"АБВГ.123456.001-01"}, "АБВГ.123456.001-02"},
        {{"АБВГ.123456.001—01"}, "АБВГ.123456.001-02"},
        {{"АБВГ.123456.001", "", "-01"}, "АБВГ.123456.001-02"},
        {{"", "-1"}, "-02"},
        {{}, "-02"},
    };
    for (const auto& c : cases) {
        // Two rows more than `above`: the caption row and the row of the suffix itself, where `r`
        // points after the loop.
        SpecTextTable t(int(c.above.size()) + 2, 16);
        t.set(0, velto::SpecColOboz, u("Обозначение")); // the caption row is never looked at
        int r = 1;
        for (const char* oboz : c.above)
            t.set(r++, velto::SpecColOboz, u(oboz));
        EXPECT_EQ(velto::SpecFullDesignation(t, r, u("-02")), u(c.want)) << c.want;
    }
    // At row 0 nothing lies above: the suffix stays.
    EXPECT_EQ(velto::SpecFullDesignation(SpecTextTable(3, 16), 0, u("-02")), u("-02"));
}

TEST(SpecGridFind, NotesThatFitAnySought)
{
    // A piece count, a position reference or a bare unit fits whatever is sought. The unit must be
    // the whole note: "кг." with a point and "м4" don't count. An empty note fits an empty search
    // but not "прим.".
    const struct {
        const char* note;
        const char* sought;
        bool fits;
    } cases[] = {
        {"прим.", "прим.", true}, {"прим.", "иное", false}, {"10 шт.", "иное", true},
        {"См. поз. 5", "", true}, {"кг", "иное", true},     {"м", "иное", true},
        {"м2", "", true},         {"KG", "", true},         {"см3", "", true},
        {"кг.", "", false},       {"м4", "", false},        {"", "", true},
        {"", "прим.", false},
    };
    for (const auto& c : cases)
        EXPECT_EQ(velto::SpecNoteFits(u(c.note), u(c.sought)), c.fits)
            << c.note << " / " << c.sought;
}

TEST(SpecGridFind, TheRowOfARecord)
{
    const SpecTextTable b = gridTable(16, 15,
                                      {{"", "", "", ""},
                                       {"1", "АБВГ.123456.001", "Корпус", "*"},
                                       {"2", "-02", "Корпус", ""},
                                       {"3", "АБВГ.758121.001", "Болт", ""},
                                       {"", "", "М6", ""},
                                       {"4", "", "Шайба 6", "10 шт."}});
    // The answer is the record's first row even if the sought text stands lower: "М6" is in row 4
    // but gives 3. 0 means not found, so a record in row 0 couldn't be told from a miss.
    const struct {
        const char* oboz;
        const char* naim;
        const char* note;
        int row;
    } cases[] = {
        {"АБВГ.123456.001", "Корпус", "", 1},     // an origin symbol is no note
        {"АБВГ.123456.001-02", "Корпус", "", 2},  // a bare suffix completed from above
        {"АБВГ.758121.001", "Болт М6", "", 3},    // both lines of the name
        {"АБВГ.758121.001", "М6", "", 3},         // a part of the name
        {"АБВГ.758121.001", "Болт М6х20", "", 3}, // a longer name that holds the row's
        {"АБВГ.758121.001", "Винт", "", 0},       // a name that is neither
        {"абвг.758121.001", "Болт", "", 0},       // the designation's letter case counts
        {"", "Шайба", "иное", 5},                 // a piece count fits any note
        {"АБВГ.123456.001", "Корпус", "прим.", 0},
    };
    for (const auto& c : cases)
        EXPECT_EQ(
            velto::SpecFindRecordRow(b, u(c.oboz), u(c.naim), u(c.note), 15, QString(), kSymbols),
            c.row)
            << c.oboz << " " << c.naim;
}

TEST(SpecGridFind, WithAHeadingTheOtherExecutionsArePassedOver)
{
    // Rows 3 and 5 hold the same record under two execution headings, so only the heading argument
    // tells them apart. An empty heading sets no limit, and the first match, row 3, wins.
    const SpecTextTable a = gridTable(8, 6,
                                      {{"", "", "", ""},
                                       {"", "Переменные данные", "", ""},
                                       {"", "", "АБВГ.123456.001", ""},
                                       {"5", "АБВГ.200.001", "Вал", ""},
                                       {"", "", "АБВГ.123456.001-01", ""},
                                       {"5", "АБВГ.200.001", "Вал", ""}});
    EXPECT_EQ(velto::SpecFindRecordRow(a, u("АБВГ.200.001"), u("Вал"), QString(), 6,
                                       u("АБВГ.123456.001-01"), kSymbols),
              5);
    EXPECT_EQ(velto::SpecFindRecordRow(a, u("АБВГ.200.001"), u("Вал"), QString(), 6,
                                       u("АБВГ.123456.001"), kSymbols),
              3);
    EXPECT_EQ(
        velto::SpecFindRecordRow(a, u("АБВГ.200.001"), u("Вал"), QString(), 6, QString(), kSymbols),
        3);
    EXPECT_EQ(velto::SpecFindRecordRow(a, u("АБВГ.200.001"), u("Вал"), QString(), 6,
                                       u("АБВГ.123456.001-09"), kSymbols),
              0)
        << "a heading not in the table passes over all the variable data";
}

TEST(SpecGridFind, TheCommonHeadingOfARecord)
{
    // The empty row 3 cuts the section title off from the group heading, so "Стандартные изделия"
    // is not part of the expected text.
    const SpecTextTable b = gridTable(16, 15,
                                      {{"Поз.", "Обозначение", "Наименование", "Приме-чание"},
                                       {"", "", "", ""},
                                       {"", "", "Стандартные изделия", ""},
                                       {"", "", "", ""},
                                       {"", "", "Болты", ""},
                                       {"", "", "ГОСТ 7798-70", ""},
                                       {"7", "", "М6х20", ""},
                                       {"", "", "оцинк.", ""},
                                       {"8", "", "М8х30", ""},
                                       {"", "", "", ""},
                                       {"9", "", "Шайба 6 ГОСТ 11371-78", ""}});
    const velto::SpecRecordHeading first = velto::SpecHeadingOfRecord(b, 6);
    EXPECT_EQ(first.heading, u("Болты\r\nГОСТ 7798-70"));
    EXPECT_EQ(first.recordName, u("М6х20\r\nоцинк."));
    // Row 8 is not right under the heading: the lookup must step over the record in rows 6 and 7
    // without taking any of its lines.
    const velto::SpecRecordHeading second = velto::SpecHeadingOfRecord(b, 8);
    EXPECT_EQ(second.heading, u("Болты\r\nГОСТ 7798-70"));
    EXPECT_EQ(second.recordName, u("М8х30"));
    // The empty row 9 parts this record from the group above, so it has no common heading.
    // recordName is then empty too, although the row has a name.
    const velto::SpecRecordHeading alone = velto::SpecHeadingOfRecord(b, 10);
    EXPECT_TRUE(alone.heading.isEmpty());
    EXPECT_TRUE(alone.recordName.isEmpty());
}
