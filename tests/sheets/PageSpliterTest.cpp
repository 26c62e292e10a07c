#include "GorvixTestAccess.h"

#include "platform/workbook/Workbook.h"
#include "platform/workbook/Xlsx.h"

#include <QProcess>
#include <QTemporaryDir>

#include <functional>
#include <gtest/gtest.h>
#include <vector>

// The names of this file's own, kept apart from the sources compiled with it in one unit.
namespace page_spliter_test {

using GA = GorvixTestAccess;

namespace {

namespace xl = wb::xl;
using Blank = std::function<void(clsGorvix&, clsGorvix::Sheet&)>;

const QString kFont = QStringLiteral("Arial");

struct Fixture : GorvixWorld {
    clsGorvix::Sheet sheet = book->sheet(1)->shared_from_this();
    bool noChange = false;
    long pages = -7;

    explicit Fixture(const Blank& blank = {})
    {
        if (blank)
            blank(g, sheet);
        else
            g.Blank_SPA(sheet, kFont, false);
    }
    void put(int row, int col, const QString& text) { sheet->Cells(row, col).setValue(text); }
    QString text(int row, int col) { return sheet->textAt(row, col); }
    // content rows from..to, one text in the column
    void fill(int from, int to, int col)
    {
        for (int r = from; r <= to; ++r)
            put(r, col, QStringLiteral("Строка %1").arg(r));
    }
    void update(bool carry = false) { g.PageSpliterUpdate(sheet, noChange, carry, pages); }
    wb::Border bottom(int row, int col = 1)
    {
        return sheet->Cells(row, col).Borders(xl::EdgeBottom).border();
    }
    static bool isBoundary(const wb::Border& b)
    {
        return b.lineStyle == xl::DashDot && b.weight == xl::Medium && b.colorIndex == 10;
    }
    std::vector<int> boundaryRows(int last)
    {
        std::vector<int> rows;
        for (int r = 1; r <= last; ++r)
            if (isBoundary(bottom(r))) rows.push_back(r);
        return rows;
    }
    void userLine(int row, int col, int style, int weight, int colour)
    {
        wb::BorderRef b = sheet->Cells(row, col).Borders(xl::EdgeBottom);
        b.setLineStyle(style);
        b.setWeight(weight);
        b.setColorIndex(colour);
    }
    // the font of one character of a cell's text
    wb::Font fontAt(int row, int col, int ch)
    {
        return sheet->Cells(row, col).Characters(ch, 1).Font().font();
    }
    static bool white(const wb::Font& f) { return f.hasColor && f.color == 0xFFFFFF; }
};

void spa(clsGorvix& g, clsGorvix::Sheet& s)
{
    g.Blank_SPA(s, kFont, false);
}

// Texts of a specification's rows around a page end, and where a pass should insert rows
// before them (none when count is 0).
struct TextRow {
    int row;
    int col;
    const char* text;
};
struct CarryCase {
    const char* what;
    std::vector<TextRow> rows;
    int insertAt, count;
};

void putRows(Fixture& f, const std::vector<TextRow>& rows)
{
    for (const TextRow& r : rows)
        f.put(r.row, r.col, QString::fromUtf8(r.text));
}

// Every text moved down by the rows inserted before it, the inserted rows empty.
void expectCarried(Fixture& f, const CarryCase& c, const char* pass)
{
    for (const TextRow& r : c.rows) {
        const int now = c.count && r.row >= c.insertAt ? r.row + c.count : r.row;
        EXPECT_EQ(f.text(now, r.col), QString::fromUtf8(r.text))
            << c.what << " row " << r.row << ' ' << pass;
    }
    for (int r = c.insertAt; c.count && r < c.insertAt + c.count; ++r)
        EXPECT_TRUE(f.sheet->Rows(r).Text().isEmpty()) << c.what << " row " << r << ' ' << pass;
}

} // namespace

TEST(PageSpliter, LinesFallUnderTheLastRowOfEveryPageOfTheKind)
{
    struct Case {
        const char* kind;
        Blank blank;
        int firstRow, lastRow, col; // the rows filled, in one column
        std::vector<int> lines;
        long pages;
    };
    const Case cases[] = {
        {"SPA 60", spa, 2, 60, 5, {24, 53}, 3},
        {"SPA 20", spa, 2, 20, 5, {}, 1},
        // the last used row is itself a page end: the page after it holds no row
        {"SPA 24", spa, 2, 24, 5, {24}, 1},
        {"SPA 25", spa, 2, 25, 5, {24}, 2},
        {"SPB 40",
         [](clsGorvix& g, clsGorvix::Sheet& s) { g.Blank_SPB(s, kFont, false, 10); },
         7,
         40,
         5,
         {14, 31},
         3},
        {"VPA 60",
         [](clsGorvix& g, clsGorvix::Sheet& s) { g.Blank_VPA(s, kFont, false); },
         3,
         60,
         2,
         {25, 53},
         3},
        {"PE 60",
         [](clsGorvix& g, clsGorvix::Sheet& s) { g.Blank_PE(s, true, kFont, false); },
         2,
         60,
         4,
         {24, 53},
         3},
        {"VN 60",
         [](clsGorvix& g, clsGorvix::Sheet& s) { g.Blank_VN(s, kFont, false); },
         2,
         60,
         2,
         {24, 53},
         3},
    };
    for (const Case& c : cases) {
        Fixture f(c.blank);
        f.fill(c.firstRow, c.lastRow, c.col);
        f.update();
        EXPECT_EQ(f.boundaryRows(c.lastRow + 5), c.lines) << c.kind;
        EXPECT_EQ(f.pages, c.pages) << c.kind;
        // the line spans the used columns of its row
        for (int line : c.lines)
            EXPECT_TRUE(Fixture::isBoundary(f.bottom(line, c.col))) << c.kind << " " << line;
        // a second pass draws the same lines and counts the same
        f.update();
        EXPECT_EQ(f.boundaryRows(c.lastRow + 5), c.lines) << c.kind;
        EXPECT_EQ(f.pages, c.pages) << c.kind;
    }
}

TEST(PageSpliter, KindsWithoutEditPagesAreLeftAsTheyAre)
{
    const std::pair<const char*, Blank> kinds[] = {
        {"VSA", [](clsGorvix& g, clsGorvix::Sheet& s) { g.Blank_VSA(s, kFont, false); }},
        {"VI", [](clsGorvix& g, clsGorvix::Sheet& s) { g.Blank_VI(s, kFont, false); }},
        {"VDEA", [](clsGorvix& g, clsGorvix::Sheet& s) { g.Blank_VDEA(s, kFont, false); }},
        {"UD", [](clsGorvix& g, clsGorvix::Sheet& s) { g.Blank_UD(s, kFont, false); }},
        {"no document", [](clsGorvix&, clsGorvix::Sheet& s) { s->Cells(1, 1).setValue("x"); }},
    };
    for (const auto& [kind, blank] : kinds) {
        Fixture f(blank);
        f.fill(3, 60, 2);
        // a line that looks like a page end, drawn by someone else
        f.userLine(30, 2, xl::DashDot, xl::Medium, 10);
        f.update();
        EXPECT_EQ(f.pages, -7) << kind;
        EXPECT_TRUE(Fixture::isBoundary(f.bottom(30, 2))) << kind;
        EXPECT_EQ(f.boundaryRows(65), std::vector<int>{}) << kind;
    }
}

TEST(PageSpliter, OnlyTheBoundaryLinesAreRedrawn)
{
    Fixture f;
    f.fill(2, 60, 5);
    f.userLine(10, 5, xl::Continuous, xl::Thin, xl::Automatic);
    // a line of the boundary's style and weight in another colour is the user's
    f.userLine(12, 5, xl::DashDot, xl::Medium, 3);
    // a boundary line left from a pass before rows were inserted above it
    f.userLine(30, 1, xl::DashDot, xl::Medium, 10);
    f.userLine(30, 5, xl::DashDot, xl::Medium, 10);
    f.update();
    EXPECT_EQ(f.boundaryRows(65), (std::vector<int>{24, 53}));
    EXPECT_EQ(f.bottom(10, 5).lineStyle, xl::Continuous);
    EXPECT_EQ(f.bottom(10, 5).weight, xl::Thin);
    EXPECT_EQ(f.bottom(12, 5).colorIndex, 3);
    EXPECT_FALSE(f.bottom(30, 5).visible());
}

TEST(PageSpliter, TheNoChangeFlagStopsThePass)
{
    Fixture f;
    f.fill(2, 60, 5);
    f.noChange = true;
    f.update(true);
    EXPECT_EQ(f.pages, -7);
    EXPECT_TRUE(f.noChange);
    EXPECT_EQ(f.boundaryRows(65), std::vector<int>{});
}

TEST(PageSpliter, TheNoChangeFlagIsClearedWhenAnInsertFails)
{
    Fixture f;
    f.put(23, 4, QStringLiteral("АБВГ.123456.001"));
    f.put(23, 5, QStringLiteral("Корпус"));
    f.put(24, 5, QStringLiteral("длинного"));
    f.put(25, 5, QStringLiteral("наименования"));
    // a cell in the sheet's last row: no row can be inserted above it
    f.put(wb::MaxRows, 5, QStringLiteral("край"));
    EXPECT_THROW(f.update(true), std::exception);
    EXPECT_FALSE(f.noChange);
    EXPECT_EQ(f.text(23, 4), QStringLiteral("АБВГ.123456.001"));
}

TEST(PageSpliter, CarriesAShortRecordThatABreakWouldSplit)
{
    // Rows of a variant-A specification around the end of page 1 (row 24): which columns of
    // each row show a text, and where rows are inserted (none when count is 0).
    struct Row {
        int row;
        const char* cols; // of A C D E G (format, position, designation, name, note)
    };
    struct Case {
        const char* what;
        std::vector<Row> rows;
        int insertAt, count;
    };
    const Case cases[] = {
        {"name over three rows from row 23",
         {{21, "DE"}, {22, "DE"}, {23, "CDE"}, {24, "E"}, {25, "E"}},
         23,
         2},
        {"record of four rows through the break",
         {{21, "DE"}, {22, "E"}, {23, "E"}, {24, "E"}},
         0,
         0},
        {"title and the empty row under it go along",
         {{18, "CDE"}, {20, "E"}, {22, "DE"}, {23, "E"}, {24, "E"}, {25, "E"}},
         20,
         5},
        {"record begins on the last row, name goes on", {{23, "DE"}, {24, "DE"}, {25, "E"}}, 24, 1},
        {"record without note on the last row, a record follows",
         {{23, "DE"}, {24, "DE"}, {25, "DE"}},
         24,
         1},
        {"record with a note on the last row, a record follows",
         {{23, "DE"}, {24, "DEG"}, {25, "DE"}},
         0,
         0},
        {"record without note on the last row, empty row follows",
         {{23, "DE"}, {24, "DE"}, {26, "DE"}},
         0,
         0},
        {"designation only on the last row", {{23, "DE"}, {24, "D"}, {25, "E"}}, 0, 0},
    };
    for (const Case& c : cases) {
        Fixture f;
        auto colOf = [](char ch) { return ch == 'A' ? 1 : ch == 'C' ? 3 : ch - 'A' + 1; };
        for (const Row& r : c.rows)
            for (const char* p = r.cols; *p; ++p)
                f.put(r.row, colOf(*p),
                      QStringLiteral("%1%2").arg(QChar::fromLatin1(*p)).arg(r.row));
        f.update(true);
        for (const Row& r : c.rows) {
            const int now = c.count && r.row >= c.insertAt ? r.row + c.count : r.row;
            for (const char* p = r.cols; *p; ++p)
                EXPECT_EQ(f.text(now, colOf(*p)),
                          QStringLiteral("%1%2").arg(QChar::fromLatin1(*p)).arg(r.row))
                    << c.what << " row " << r.row;
        }
        for (int r = c.insertAt; c.count && r < c.insertAt + c.count; ++r)
            EXPECT_TRUE(f.sheet->Rows(r).Text().isEmpty()) << c.what << " row " << r;
        EXPECT_FALSE(f.noChange) << c.what;
        EXPECT_TRUE(Fixture::isBoundary(f.bottom(24))) << c.what;
    }
}

// A heading never stands last on a page: an execution heading («АБВГ.301100.000-01», its
// «Лит.» line) or a section title with the empty rows under it goes to the next page, which
// it then begins, whether or not records are carried; the forming does the same after its
// own carries. A name's continuation is no heading, nor is a heading that heads nothing.
TEST(PageSpliter, AHeadingLastOnAPageGoesToTheNextWithItsRows)
{
    const CarryCase cases[] = {
        {"execution heading and its litera at the foot",
         {{20, 3, "1"},
          {20, 5, "Вал"},
          {22, 5, "АБВГ.301100.000-01"},
          {24, 5, "Лит. \"О1\""},
          {26, 5, "Детали"},
          {28, 3, "2"},
          {28, 5, "Ось"}},
         22,
         3},
        {"a title with an empty last row under it",
         {{20, 3, "1"}, {20, 5, "Вал"}, {23, 5, "Детали"}, {25, 3, "2"}, {25, 5, "Ось"}},
         23,
         2},
        {"the variable-data heading",
         {{21, 3, "1"},
          {21, 5, "Вал"},
          {23, 4, "Переменные данные"},
          {23, 5, "для исполнений"},
          {26, 5, "АБВГ.301100.000-01"},
          {28, 3, "2"},
          {28, 5, "Ось"}},
         23,
         2},
        {"a name going on is no heading",
         {{23, 3, "1"}, {23, 5, "Вал"}, {24, 5, "длинный"}, {26, 3, "2"}, {26, 5, "Ось"}},
         0,
         0},
        {"a heading that heads nothing stays",
         {{20, 3, "1"}, {20, 5, "Вал"}, {24, 5, "Детали"}},
         0,
         0},
    };
    for (bool forming : {false, true}) {
        for (const CarryCase& c : cases) {
            Fixture f;
            putRows(f, c.rows);
            if (forming)
                f.g.KeepTogetherOverPageEnds(f.sheet);
            else
                f.update(false);
            expectCarried(f, c, forming ? "forming" : "lines");
        }
    }
}

// The forming parted a record at a page end: «Болт М8-6gx30.58» stood last on sheet 1 and its
// standard «ГОСТ 7798-70» first on sheet 2. A record whose name or note goes on past the page
// end goes to the next page with the heading it stands under, whatever the setting that
// carries records in the edit sheet; a record that ends with its page, or begins it (with
// only empty rows above it there), stays. The member tells whether it moved rows.
TEST(PageSpliter, TheFormingKeepsTheRowsOfARecordOnOnePage)
{
    std::vector<TextRow> pageLong{{2, 3, "1"}, {2, 5, "Лента"}};
    for (int r = 3; r <= 26; ++r)
        pageLong.push_back({r, 5, "и далее"});
    // page 2 begins with the empty row the carry of a notes block leaves above its heading
    std::vector<TextRow> underNotes{{2, 3, "1"},
                                    {2, 5, "Вал"},
                                    {26, 4, "Устанавливают по АБВГ.468157.001Э3"},
                                    {27, 3, "2"},
                                    {27, 5, "Жгут"}};
    for (int r = 28; r <= 55; ++r)
        underNotes.push_back({r, 5, "и далее"});
    const CarryCase cases[] = {
        {"a name of two rows over the page end",
         {{23, 3, "4"},
          {23, 5, "Гайка М8"},
          {24, 3, "5"},
          {24, 5, "Болт М8-6gx30.58"},
          {24, 6, "4"},
          {25, 5, "ГОСТ 7798-70"},
          {26, 3, "6"},
          {26, 5, "Шайба"}},
         24,
         1},
        {"a note going on, under its group heading",
         {{20, 3, "3"},
          {20, 5, "Винт"},
          {22, 5, "Болты ГОСТ 7798-70"},
          {23, 3, "4"},
          {23, 5, "М6-6gx20.58"},
          {24, 3, "5"},
          {24, 5, "М8-6gx30.58"},
          {24, 7, "Поставляются"},
          {25, 7, "комплектом"}},
         24,
         1},
        {"the group's first item takes its heading along",
         {{20, 3, "3"},
          {20, 5, "Винт"},
          {23, 5, "Болты ГОСТ 7798-70"},
          {24, 3, "4"},
          {24, 5, "М8-6gx30.58"},
          {24, 7, "Поставляются"},
          {25, 7, "комплектом"}},
         23,
         2},
        {"a record that ends with the page",
         {{23, 3, "4"},
          {23, 5, "Гайка М8"},
          {24, 5, "ГОСТ 5915-70"},
          {25, 3, "5"},
          {25, 5, "Болт"}},
         0,
         0},
        {"a record as long as the page it begins", pageLong, 0, 0},
        {"a record as long as the page it begins under its notes heading", underNotes, 0, 0},
    };
    for (const CarryCase& c : cases) {
        Fixture f;
        putRows(f, c.rows);
        EXPECT_EQ(f.g.KeepTogetherOverPageEnds(f.sheet), c.count > 0) << c.what;
        expectCarried(f, c, "forming");
    }
    // the edit sheet's page lines keep the record where it is without the carry setting
    Fixture f;
    putRows(f, cases[0].rows);
    f.update(false);
    EXPECT_EQ(f.text(24, 5), QStringLiteral("Болт М8-6gx30.58"));
}

TEST(PageSpliter, RecordsStayWithoutTheCarryFlag)
{
    Fixture f;
    f.put(23, 5, QStringLiteral("Корпус"));
    f.put(23, 4, QStringLiteral("АБВГ.123456.001"));
    f.put(24, 5, QStringLiteral("длинного"));
    f.update(false);
    EXPECT_EQ(f.text(23, 4), QStringLiteral("АБВГ.123456.001"));
    EXPECT_EQ(f.text(24, 5), QStringLiteral("длинного"));
}

// A run of section titles as long as a page ahead of a record on a page's last row was moved
// by a whole page at every break, so the pass never reached the sheet's end.
TEST(PageSpliter, ABlockAsLongAsAPageIsNotCarried)
{
    Fixture f;
    f.put(23, 4, QStringLiteral("АБВГ.123456.001"));
    f.put(23, 5, QStringLiteral("Корпус"));
    // page 2 is rows 25 to 53: titles on 25, 27, ..., 51 with empty rows between
    for (int r = 25; r <= 51; r += 2)
        f.put(r, 5, QStringLiteral("Раздел %1").arg(r));
    f.put(53, 4, QStringLiteral("АБВГ.123456.002"));
    f.put(53, 5, QStringLiteral("Крышка"));
    f.put(54, 5, QStringLiteral("верхняя"));
    f.update(true);
    EXPECT_EQ(f.text(53, 4), QStringLiteral("АБВГ.123456.002"));
    EXPECT_EQ(f.text(25, 5), QStringLiteral("Раздел 25"));
    EXPECT_EQ(f.pages, 3);
}

TEST(PageSpliter, RepeatedBaseDesignationsAreHiddenWithinAPage)
{
    Fixture f;
    const QString base = QStringLiteral("АБВГ.123456.001");
    f.put(5, 4, base + QStringLiteral("-01"));
    f.put(6, 4, base + QStringLiteral("-02"));
    for (int r = 22; r <= 26; ++r)
        f.put(r, 4, base + QStringLiteral("-%1").arg(r, 2, 10, QLatin1Char('0')));
    f.update();
    const int n = static_cast<int>(base.size());
    struct Case {
        int row;
        bool baseHidden;
    };
    // 5 and 22 follow no designation of the same base; 24 ends page 1 and 25 begins page 2
    const Case cases[] = {{5, false},  {6, true},   {22, true}, {23, true},
                          {24, false}, {25, false}, {26, true}};
    for (const Case& c : cases) {
        EXPECT_EQ(Fixture::white(f.fontAt(c.row, 4, 1)), c.baseHidden) << c.row;
        EXPECT_EQ(Fixture::white(f.fontAt(c.row, 4, n)), c.baseHidden) << c.row;
        // the hyphen and the execution number always show
        EXPECT_FALSE(Fixture::white(f.fontAt(c.row, 4, n + 1))) << c.row;
        EXPECT_FALSE(Fixture::white(f.fontAt(c.row, 4, n + 2))) << c.row;
    }
    EXPECT_EQ(f.fontAt(24, 4, 1).applicationThemeColor(), xl::ThemeColorDark1);
}

// The bases of a designation and the one above it were read afresh for every pair; each is read
// once now. Which bases hide is still the pairwise rule: the base of the designation above
// (empty rows passed over) is the same and the text has a hyphen after its first character.
TEST(PageSpliter, EachBaseIsReadOnceAndHidesAsThePairwiseRuleSays)
{
    Fixture f;
    const char* const texts[] = {"АБВГ.123456.001-01",
                                 "АБВГ.123456.001-02",
                                 "",
                                 "АБВГ.123456.001-03",
                                 "АБВГ.123456.002",
                                 "АБВГ.123456.002-01",
                                 "АБВГ.123456.002-01 СБ",
                                 "АБВГ.123456.002-02 СБ",
                                 "ДЕЖЗ.1-1",
                                 "ДЕЖЗ.1—2",
                                 "  АБВГ.123456.001-04 ",
                                 "АБВГ.123456.001-05",
                                 "-01",
                                 "-02",
                                 "",
                                 "Х-1",
                                 "Х-1",
                                 "Х-1"};
    int row = 5;
    for (const char* t : texts)
        if (*t)
            f.put(row++, 4, QString::fromUtf8(t));
        else
            ++row;
    ASSERT_LT(row, 24) << "all on the first page";
    f.update();
    QString above;
    row = 5;
    for (const char* t : texts) {
        const QString text = QString::fromUtf8(t);
        const int r = row++;
        if (text.isEmpty()) continue;
        const bool hidden =
            !above.isEmpty() && GA::sameBase(f.g, above, text) && text.lastIndexOf(u'-') + 1 > 1;
        EXPECT_EQ(Fixture::white(f.fontAt(r, 4, 1)), hidden) << t;
        above = text;
    }
}

TEST(PageSpliter, ADesignationWhoseNeighbourChangedIsShownWhole)
{
    Fixture f;
    f.put(5, 4, QStringLiteral("АБВГ.123456.001-01"));
    f.put(6, 4, QStringLiteral("АБВГ.123456.001-02"));
    f.update();
    ASSERT_TRUE(Fixture::white(f.fontAt(6, 4, 1)));
    f.put(5, 4, QStringLiteral("ЖЗИК.654321.002"));
    f.update();
    EXPECT_FALSE(Fixture::white(f.fontAt(6, 4, 1)));
}

TEST(PageSpliter, DeleteRemovesOnlyTheBoundaryLines)
{
    Fixture f;
    f.fill(2, 60, 5);
    f.update();
    f.userLine(10, 5, xl::Continuous, xl::Thin, xl::Automatic);
    f.userLine(12, 5, xl::DashDot, xl::Medium, 3);
    f.app.ScreenUpdating = false;
    f.g.PageSpliterDelete(f.sheet);
    EXPECT_EQ(f.boundaryRows(65), std::vector<int>{});
    EXPECT_FALSE(f.bottom(24, 5).visible());
    EXPECT_EQ(f.bottom(10, 5).lineStyle, xl::Continuous);
    EXPECT_EQ(f.bottom(12, 5).colorIndex, 3);
    EXPECT_TRUE(f.app.ScreenUpdating);

    clsGorvix::Sheet none;
    f.g.PageSpliterDelete(none);
    EXPECT_FALSE(none);
}

TEST(PageSpliter, BaseDesignationOfAnExecution)
{
    struct Case {
        const char* given;
        const char* result;
        const char* base;
        const char* isp;
        const char* docCode;
    };
    const Case cases[] = {
        {"  АБВГ.123456.001—03  ", "АБВГ.123456.001", "АБВГ.123456.001", "03", ""},
        {"АБВГ.123456.001-01 СБ", "АБВГ.123456.001 СБ", "АБВГ.123456.001", "01", "СБ"},
        {"ГОСТ 7798-70", "ГОСТ 7798-70", "ГОСТ", "", "7798-70"},
        {"АБВГ.123456.001", "АБВГ.123456.001", "АБВГ.123456.001", "", ""},
        {"   ", "", "", "", ""},
    };
    for (const Case& c : cases) {
        Fixture f;
        QString text = QString::fromUtf8(c.given), base = "x", isp = "x", docCode = "x";
        EXPECT_EQ(f.g.BaseOboz(text, base, isp, docCode), QString::fromUtf8(c.result)) << c.given;
        EXPECT_EQ(text, QString::fromUtf8(c.given).trimmed()) << c.given;
        EXPECT_EQ(base, QString::fromUtf8(c.base)) << c.given;
        EXPECT_EQ(isp, QString::fromUtf8(c.isp)) << c.given;
        EXPECT_EQ(docCode, QString::fromUtf8(c.docCode)) << c.given;
    }
}

TEST(PageSpliter, SameBaseComparesTheBasesExactly)
{
    struct Case {
        const char *a, *b;
        bool same;
    };
    const Case cases[] = {
        {"АБВГ.123456.001-01", "АБВГ.123456.001-02", true},
        {"АБВГ.123456.001-01", "АБВГ.123456.001", true},
        {"АБВГ.123456.001-01", " АБВГ.123456.001-05 ", true},
        {"АБВГ.123456.001-01", "АБВГ.123456.002-01", false},
        {"АБВГ.123456.001-01", "абвг.123456.001-01", false},
        {"АБВГ.123456.001-01 СБ", "АБВГ.123456.001-02", false},
    };
    Fixture f;
    for (const Case& c : cases)
        EXPECT_EQ(GA::sameBase(f.g, QString::fromUtf8(c.a), QString::fromUtf8(c.b)), c.same)
            << c.a << " / " << c.b;
}

TEST(PageSpliter, VariantBTellsQuantitiesFromTheNoteByItsColumns)
{
    // page 1 of variant B ends at row 14; quantities stand in F to O, the note in P
    struct Case {
        const char* what;
        int col; // the second cell of row 14, beside the name
        bool carried;
    };
    const Case cases[] = {
        {"a quantity of the tenth execution starts a record", 15, false},
        {"a note continues the record above", 16, true},
    };
    for (const Case& c : cases) {
        Fixture f([](clsGorvix& g, clsGorvix::Sheet& s) { g.Blank_SPB(s, kFont, false, 10); });
        f.put(13, 4, QStringLiteral("АБВГ.123456.001"));
        f.put(13, 5, QStringLiteral("Корпус"));
        f.put(14, 5, QStringLiteral("сварной"));
        f.put(14, c.col, QStringLiteral("2"));
        f.update(true);
        EXPECT_EQ(f.text(c.carried ? 15 : 13, 4), QStringLiteral("АБВГ.123456.001")) << c.what;
        EXPECT_TRUE(Fixture::isBoundary(f.bottom(14))) << c.what;
    }
}

TEST(PageSpliter, WithoutASheetTheCurrentOneIsTaken)
{
    Fixture f;
    f.fill(2, 30, 5);
    GA::setCurrent(f.g, f.sheet);
    clsGorvix::Sheet none;
    f.g.PageSpliterUpdate(none, f.noChange, false, f.pages);
    EXPECT_EQ(none, f.sheet);
    EXPECT_EQ(f.pages, 2);
    EXPECT_EQ(f.boundaryRows(35), std::vector<int>{24});
}

TEST(PageSpliter, AnotherReaderSeesTheLinesAndTheHiddenBase)
{
    const QString python = testing_support::pythonWithOpenpyxl();
    if (python.isEmpty()) GTEST_SKIP() << "python3 with openpyxl is not installed";
    Fixture f;
    f.fill(2, 30, 5);
    f.put(5, 4, QStringLiteral("АБВГ.123456.001-01"));
    f.put(6, 4, QStringLiteral("АБВГ.123456.001-02"));
    f.update();
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const QString file = dir.filePath(QStringLiteral("lines.xlsx"));
    wb::saveXlsx(*f.book, file);
    const QString script = QStringLiteral(R"PY(
import sys, zipfile, re, openpyxl
ws = openpyxl.load_workbook(sys.argv[1]).worksheets[0]
b = ws["E24"].border.bottom
if b.style != "mediumDashDot": print("line", b.style); sys.exit(1)
if ws["E23"].border.bottom.style is not None: print("row 23", ws["E23"].border.bottom.style); sys.exit(1)
if ws["D6"].value != "АБВГ.123456.001-02": print("D6", ws["D6"].value); sys.exit(1)
# the base of D6 is a run of its own in white
z = zipfile.ZipFile(sys.argv[1])
xml = "".join(z.read(n).decode() for n in z.namelist() if n.startswith("xl/") and n.endswith(".xml"))
white = r'<r><rPr>(?:(?!</rPr>).)*<color (?:rgb="FFFFFFFF"|indexed="9")/>(?:(?!</rPr>).)*</rPr><t[^>]*>АБВГ\.123456\.001</t></r>'
if not re.search(white, xml, re.S): print("no white base run"); sys.exit(1)
)PY");
    QProcess p;
    p.start(python, {QStringLiteral("-c"), script, file});
    ASSERT_TRUE(p.waitForFinished(60000));
    EXPECT_EQ(p.exitCode(), 0) << p.readAllStandardOutput().toStdString()
                               << p.readAllStandardError().toStdString();
}

} // namespace page_spliter_test
