/*
 * Runs the functions that fill a specification table and compares the cells and counters they
 * leave with expected ones. Most cases make a table, start at row 6, pass the row by reference and
 * then check both the texts and how far the row moved. The functions also read shared state, so
 * tests set the settings, component records, first-use table or executions before the call. For
 * name rows and preliminary item numbers, slower reference functions kept here produce the
 * expected results for large sets of generated names.
 */
#include "specification/SpecLineWriters.h"
#include "SpecTestSupport.h"
#include "cad/clsOccu.h"
#include "cad/clsRefDes.h"
#include "core/Context.h"
#include "core/Settings.h"
#include "db/clsDesiDocDB.h"
#include "platform/runtime/Text.h"
#include "platform/system/Fonts.h"
#include "sheets/clsGorvix.h"
#include "support/QtText.h"

#include <algorithm>
#include <gtest/gtest.h>
#include <iterator>
#include <memory>

using namespace velto;

namespace {

// The column-4 texts of rows first to last.
QStringList NameColumn(const SpecTextTable& t, int first, int last, int column = SpecColNaim)
{
    // Both ends are included, so rows 6 to 9 give four texts. Tests that pass last + 1 also check
    // that the row below the expected ones stayed empty.
    QStringList out;
    for (int r = first; r <= last; ++r)
        out << t.text(r, column);
    return out;
}

std::shared_ptr<clsOccu> Occu(const char* sect, const char* pozi, const char* file)
{
    // The records made here share one LineNew and get no VarNumb. A test that needs an excluded
    // record or another execution overwrites these fields afterwards.
    auto o = std::make_shared<clsOccu>();
    o->Sect(u(sect));
    o->POZI = u(pozi);
    o->FullFileName = u(file);
    o->LineNew = u("АБВГ.000000.000 Деталь");
    return o;
}

} // namespace

TEST(WriteNameAndNoteTest, BlankPartInRowsCutAfterCommasAndTheWordOr)
{
    const struct {
        const char* name;
        std::initializer_list<const char*> rows;
    } cases[] = {
        {"Пруток Круг 20 (Заготовка для поз. 5 или поз. 7)",
         {"Пруток Круг 20", "(Заготовка для", "поз. 5 или", "поз. 7)"}},
        {"Лист (Заготовка для поз. 2, 3 или 4)",
         {"Лист", "(Заготовка для", "поз. 2,", "3 или", "4)"}},
        // The letters of "или" inside a word do not cut.
        {"Лента (Заготовка для шилика поз. 3)", {"Лента", "(Заготовка для", "шилика поз. 3)"}},
        {"Лента (Заготовка для шилика, поз. 3)", {"Лента", "(Заготовка для", "шилика,", "поз. 3)"}},
    };
    for (const auto& c : cases) {
        SpecTextTable t(20, 16);
        // Row -1 is no result the function can give, so the check of lastNameRow below fails if
        // the call leaves it unset.
        int row = 6, lastNameRow = -1;
        WriteNameAndNote(u(c.name), QString(), row, t, SpecColNote, lastNameRow, false);
        QStringList expected;
        for (const char* r : c.rows)
            expected << u(r);
        // The first text stands in row 6 itself, so four texts end in row 6 + 4 - 1 = 9.
        const int last = 6 + int(expected.size()) - 1;
        EXPECT_EQ(NameColumn(t, 6, last), expected) << c.name;
        // An empty row below shows that no blank or cut-off remainder took a row of its own.
        EXPECT_EQ(t.text(last + 1, SpecColNaim), QString()) << c.name;
        EXPECT_EQ(row, last) << c.name;
        EXPECT_EQ(lastNameRow, last) << c.name;
    }
}

// The stored break has three lines, the last of them "Ст3 L=1200". Writing the name moves the
// length to a fourth row, and that four-line break must then be in the database.
TEST(WriteNameAndNoteTest, LengthOfTheLastLineOnARowOfItsOwnIsLearnt)
{
    ProgramDatabase pd;
    const QString oneLine = u("Пруток Круг 20 ГОСТ 2590-2006 Ст3 L=1200");
    // Stop here if the break was not stored: the rows below would then say nothing about learning
    // from it.
    ASSERT_GE(
        pd.db->MaskToDB(u("Пруток") + CRLF + u("Круг 20 ГОСТ 2590-2006") + CRLF + u("Ст3 L=1200"),
                        QStringLiteral("SP")),
        1);
    SpecTextTable t(10, 16);
    int row = 6, lastNameRow = 0;
    WriteNameAndNote(oneLine, QString(), row, t, SpecColNote, lastNameRow, false);
    EXPECT_EQ(NameColumn(t, 6, 9),
              QStringList({u("Пруток"), u("Круг 20 ГОСТ 2590-2006"), u("Ст3"), u("L=1200")}));
    EXPECT_EQ(row, 9);
    EXPECT_EQ(lastNameRow, 9);
    // The database knows the new break afterwards: a name of this shape breaks there too.
    EXPECT_EQ(pd.db->StringWithBreak2(u("Пруток Круг 30 ГОСТ 2590-2006 Ст5 L=1400"),
                                      QStringLiteral("SP")),
              u("Пруток") + CRLF + u("Круг 30 ГОСТ 2590-2006") + CRLF + u("Ст5") + CRLF +
                  u("L=1400"));
}

// The approval sheet goes one row below the name even when no name precedes it, which is why "Лист
// утверждения" alone leaves row 6 empty and stands in row 7.
TEST(WriteNameAndNoteTest, NameLinesWithoutADatabase)
{
    const struct {
        const char* name;
        std::initializer_list<const char*> rows;
    } cases[] = {
        {"Болт М6", {"Болт М6"}},
        {"Труба\r\n\r\n20х2", {"Труба", "20х2"}}, // an empty line takes no row
        {"Ст3 L = 50", {"Ст3", "L = 50"}},
        {"L=50", {"L=50"}}, // a length at the start stays
        {"Сборочный чертеж Лист утверждения", {"Сборочный чертеж", "Лист утверждения"}},
        {"Лист утверждения", {"", "Лист утверждения"}},
    };
    for (const auto& c : cases) {
        SpecTextTable t(10, 16);
        int row = 6, lastNameRow = 0;
        WriteNameAndNote(u(c.name), QString(), row, t, SpecColNote, lastNameRow, false);
        QStringList expected;
        for (const char* r : c.rows)
            expected << u(r);
        const int last = 6 + int(expected.size()) - 1;
        // The operator appends the empty text to expected itself, so last must be worked out
        // before this line; afterwards the list is one longer than the rows written.
        EXPECT_EQ(NameColumn(t, 6, last + 1), expected << QString()) << c.name;
        EXPECT_EQ(lastNameRow, last) << c.name;
    }
}

// A line of a name wider than the name cell in the document font goes on in the next row from
// the last blank that leaves a fitting row; a short one keeps its row, a word wider than the
// cell stays whole, and a standard's letters keep their number. Names used to be written
// whole into one row and printed cut at the column's line.
TEST(WriteNameAndNoteTest, NameWiderThanItsCellGoesOnInTheNextRow)
{
    // The expected rows depend on real letter widths, so the ISOCPEUR case is run only where the
    // drawing font's file is found.
    const bool drawingFont = !sys::DrawingFontFile().isEmpty();
    const struct {
        const char* font;
        const char* name;
        std::initializer_list<const char*> rows;
    } cases[] = {
        {"Arial", "Шайба 8.65Г ГОСТ 6402-70", {"Шайба 8.65Г ГОСТ 6402-70"}},
        {"Arial", "Болт М8-6gx30.58 ГОСТ 7798-70", {"Болт М8-6gx30.58", "ГОСТ 7798-70"}},
        {"Arial", "Двигатель АИР56А4 ТУ 16-525.564-84", {"Двигатель АИР56А4", "ТУ 16-525.564-84"}},
        {"Arial",
         "Двигатель АИР56А4 ТУ  16-525.564-84",
         {"Двигатель АИР56А4", "ТУ  16-525.564-84"}},
        {"Arial",
         "Кольцо 010-014-25-2-2 резиновое уплотнительное круглого сечения ГОСТ 9833-73",
         {"Кольцо 010-014-25-2-2", "резиновое уплотнительное", "круглого сечения", "ГОСТ 9833-73"}},
        // A word wider than the cell keeps a row of its own, whole.
        {"Arial",
         "Электродвигательнаяустановкаприводасредняя",
         {"Электродвигательнаяустановкаприводасредняя"}},
        {"Arial",
         "Электродвигательнаяустановкаприводасредняя М8",
         {"Электродвигательнаяустановкаприводасредняя", "М8"}},
        // Lines of their own are fitted each; the length keeps its row.
        {"Arial",
         "Ремень\r\nклиновой нормального сечения А-1000 ГОСТ 1284.1-89 L=1000",
         {"Ремень", "клиновой нормального", "сечения А-1000", "ГОСТ 1284.1-89", "L=1000"}},
        // The drawing font is wider at its row size: the washer takes two rows there.
        {"ISOCPEUR", "Шайба 8.65Г ГОСТ 6402-70", {"Шайба 8.65Г", "ГОСТ 6402-70"}},
    };
    for (const auto& c : cases) {
        if (!drawingFont && u(c.font) == sys::kDrawingFontFamily) continue;
        // The width of a name is measured in the font of the settings, so the font has to be set
        // before the name is written.
        ctx().settings->ExcelFontName = u(c.font);
        SpecTextTable t(10, 16);
        int row = 6, lastNameRow = 0;
        WriteNameAndNote(u(c.name), u("шт."), row, t, SpecColNote, lastNameRow, false);
        QStringList expected;
        for (const char* r : c.rows)
            expected << u(r);
        const int last = 6 + int(expected.size()) - 1;
        EXPECT_EQ(NameColumn(t, 6, last + 1), expected << QString()) << c.font << " " << c.name;
        EXPECT_EQ(lastNameRow, last) << c.name;
        EXPECT_EQ(row, last) << c.name;
        // However many rows the name takes, a one-line note stays beside its first row.
        EXPECT_EQ(t.text(6, SpecColNote), u("шт.")) << c.name;
    }
}

// WriteNameAndNote as it was written before the checks for the letters a search needs: every
// text searched, split and fitted whatever it held. Without a database, as the test runs it.
namespace searched_whole {

// Just these two spellings are changed: "0,5 м^2" becomes "0,5 м2", while a caret elsewhere in a
// note is kept.
QString SquareAndCubicMetres(QString text)
{
    text.replace(QStringLiteral("м^2"), QStringLiteral("м2"));
    text.replace(QStringLiteral("м^3"), QStringLiteral("м3"));
    return text;
}

// Gives the 1-based position of the length in a line, or 0 for none. In "Ст3 L=1200" it is 5. A
// length at position 1 counts as none, because cutting it off would leave no name in front.
int LengthPosition(const QString& line)
{
    int p = rt::InStr(line, QStringLiteral("L="));
    // This second search also runs when "L=" was found at position 1, not just when it is missing.
    if (p < 2) p = rt::InStr(line, QStringLiteral("L ="));
    return p >= 2 ? p : 0;
}

bool FitsNameCell(const QString& text)
{
    // The room is worked out on the first call and kept for the later ones. The font is read anew
    // each time below, so tests can switch it between names.
    static const double room = clsGorvix::SpecNameTextWidth() - 3.75;
    const Settings& s = *ctx().settings;
    const double width = sys::TextWidthPoints(
        text, s.ExcelFontName, clsGorvix::RowFontSize(s.ExcelFontName), s.FontItalic);
    return width <= room;
}

// Tells whether a word can be the letters of a standard: "ГОСТ" and "ТУ" pass, "М8" fails on its
// digit and "(ТУ" on its bracket.
bool IsCapitalsWord(QStringView word)
{
    if (word.isEmpty()) return false;
    for (QChar c : word)
        if (!c.isLetter() || !c.isUpper()) return false;
    return true;
}

// Tells whether a line may be broken at the blank at index i. A break is refused between a word of
// capitals and a following number, so "ГОСТ 7798-70" stays together.
bool BreaksAt(const QString& line, qsizetype i)
{
    // The whole run of blanks around i is skipped in both directions. Both blanks in "ТУ
    // 16-525.564-84" therefore give the same answer; looking at one neighbour only would allow a
    // break between them.
    qsizetype next = i, end = i;
    while (next < line.size() && line.at(next) == u' ')
        ++next;
    while (end > 0 && line.at(end - 1) == u' ')
        --end;
    if (next >= line.size() || end == 0 || !line.at(next).isDigit()) return true;
    // With no blank before the word the search gives -1, and adding 1 makes the word start at
    // index 0. end is at least 1 here, so the start of the search is not negative, which Qt would
    // count from the end.
    const qsizetype start = line.lastIndexOf(u' ', end - 1) + 1;
    return !IsCapitalsWord(QStringView(line).mid(start, end - start));
}

// Breaks one line into rows by taking as many words as fit and then going on with the rest. The
// result has at least one row, also for an empty line, and SetNameRows relies on that.
QStringList FittedRows(const QString& line)
{
    QStringList rows;
    QString rest = line;
    // Each pass removes at least the blank at the cut, so the rest gets shorter and the loop ends
    // when it fits or has no usable blank left.
    while (!FitsNameCell(rest)) {
        qsizetype cut = -1;
        for (qsizetype i = rest.indexOf(u' '); i >= 0; i = rest.indexOf(u' ', i + 1)) {
            const QString head = rt::RTrim(rest.left(i));
            // A leading blank is passed over, since cutting there would give an empty row.
            if (rt::Trim(head).isEmpty() || !BreaksAt(rest, i)) continue;
            const bool fits = FitsNameCell(head);
            // The last head that fits wins. If even the first usable head is too wide it is taken
            // anyway, so a word wider than the cell gets a row of its own and a following "М8"
            // goes to the next one.
            if (fits || cut < 0) cut = i;
            // Heads only grow from left to right, so the search stops at the first one too wide.
            if (!fits) break;
        }
        // No place to cut: the rest is written whole, although it is wider than the cell.
        if (cut < 0) break;
        rows << rt::RTrim(rest.left(cut));
        rest = rt::Trim(rest.mid(cut + 1));
    }
    // Nothing is left when the cut fell on trailing blanks, and then no empty row is added behind
    // the others.
    if (!rest.isEmpty() || rows.isEmpty()) rows << rest;
    return rows;
}

// The first piece goes into the given row and row ends on the last one filled. Callers therefore
// raise the row themselves before writing a further line.
void SetNameRows(SpecTextTable& table, int& row, const QString& line)
{
    const QStringList rows = FittedRows(line);
    table.set(row, SpecColNaim, rows.at(0));
    for (qsizetype i = 1; i < rows.size(); ++i)
        table.set(++row, SpecColNaim, rows.at(i));
}

// Writes the lines of a name, with a length at the end of the last line moved to a row of its own.
// nameRow comes in as the first row to fill and leaves as the last one filled.
void WriteNameLines(const QString& text, int& nameRow, SpecTextTable& table)
{
    QStringList lines = text.split(rt::kCrLf);
    const int last = int(lines.size()) - 1;
    const int length = LengthPosition(lines.at(last));
    QString lengthPart;
    // The length is cut off before any row is written; otherwise it would be fitted together with
    // the last line. "Ст3 L=1200" splits at 5 into "Ст3" and "L=1200".
    if (length > 0) {
        lengthPart = rt::Mid(lines.at(last), length);
        lines[last] = rt::Trim(rt::Left(lines.at(last), length - 1));
    }
    for (int i = 0; i <= last; ++i) {
        // The first line takes its row even when empty, as it does for " L=1000", where the length
        // then goes to the second row. Later empty lines take none.
        if (i == 0)
            SetNameRows(table, nameRow, lines.at(0));
        else if (!lines.at(i).isEmpty())
            SetNameRows(table, ++nameRow, lines.at(i));
    }
    if (length > 0) SetNameRows(table, ++nameRow, lengthPart);
}

// Writes the part about the blank: its fixed opening words in one row, then the rest cut after
// each comma and after the word "или".
void WriteBlankLines(const QString& blankPart, int& nameRow, SpecTextTable& table)
{
    const QString blankStart = QStringLiteral("(Заготовка для");
    table.set(++nameRow, SpecColNaim, blankStart);
    QString rest = rt::Trim(rt::Mid(blankPart, int(blankStart.size()) + 1));
    for (;;) {
        // For "поз. 2, 3 или 4)" the comma at 7 gives "поз. 2,". In the remaining " 3 или 4)" the
        // word is found at 3, so the cut is at 6 and gives "3 или", and "4)" is left for the last
        // row.
        const int comma = rt::InStr(rest, QStringLiteral(","));
        const int word = rt::InStr(rest, QStringLiteral(" или "));
        int end = 0;
        if (comma > 0) end = comma;
        // word is the position of the blank before "или", so word + 3 is its last letter and the
        // row ends with the word. Whichever of the comma and the word ends first decides the cut.
        if (word > 0 && (end == 0 || word + 3 < end)) end = word + 3;
        if (end == 0) break;
        SetNameRows(table, ++nameRow, rt::Trim(rt::Left(rest, end)));
        // The rest keeps its leading blank, because " или " directly after a comma is found only
        // with the blank in front of it.
        rest = rt::Mid(rest, end + 1);
    }
    rest = rt::Trim(rest);
    // A part that ends in a comma leaves nothing here and gets no extra row.
    if (!rest.isEmpty()) SetNameRows(table, ++nameRow, rest);
}

// Splits a note either at each line break or, with splitNote, at the first one only. The caller
// joins the parts with the same break again, so without a database both ways lead to the same
// lines.
QStringList NoteParts(const QString& note, bool splitNote)
{
    if (!splitNote) return note.split(rt::kCrLf);
    const int p = int(note.indexOf(rt::kCrLf));
    if (p < 0) return {note};
    // p + 2 steps over both characters of the line break.
    return {note.left(p), note.mid(p + 2)};
}

// Takes the approval sheet and then the blank part off the end of the name, and writes what
// remains, the blank part and the approval sheet in that order, downwards from row. The note is
// placed on its own from the same starting row.
void WriteNameAndNote(const QString& name, const QString& note, int& row, SpecTextTable& table,
                      int noteColumn, int& lastNameRow, bool splitNote)
{
    const QString approvalSheet = QStringLiteral("Лист утверждения");
    const QString blankStart = QStringLiteral("(Заготовка для");
    int nameRow = row;
    lastNameRow = row;
    QString text = name;
    bool approval = false;
    // The approval sheet is recognised anywhere, also at position 1. Text after it is dropped,
    // since only the fixed words are written later.
    if (const int p = rt::InStr(text, approvalSheet); p > 0) {
        text = rt::Trim(rt::Left(text, p - 1));
        approval = true;
    }
    QString blankPart;
    // At position 1 the words are an ordinary name and are written as one; from position 2 on they
    // begin a blank part.
    if (const int p = rt::InStr(text, blankStart); p >= 2) {
        blankPart = rt::Mid(text, p);
        text = rt::Trim(rt::Left(text, p - 1));
    }
    // An empty text leaves the row untouched but still used up, because the parts below raise
    // nameRow before they write.
    if (!text.isEmpty()) WriteNameLines(text, nameRow, table);
    if (!blankPart.isEmpty()) WriteBlankLines(blankPart, nameRow, table);
    if (approval) table.set(++nameRow, SpecColNaim, approvalSheet);
    lastNameRow = nameRow;

    int noteRow = row;
    if (!note.isEmpty()) {
        const QStringList parts = NoteParts(SquareAndCubicMetres(note), splitNote);
        const QStringList lines = SquareAndCubicMetres(parts.join(rt::kCrLf)).split(rt::kCrLf);
        // Notes already standing beside the name are kept: the new one starts in the first empty
        // cell at or below the name's first row.
        while (!table.text(noteRow, noteColumn).isEmpty())
            ++noteRow;
        // The first line is set even when empty, so a note that begins with a line break leaves
        // that cell blank and goes on one row lower. Later empty lines are skipped.
        table.set(noteRow, noteColumn, lines.at(0));
        for (int i = 1; i < lines.size(); ++i)
            if (!lines.at(i).isEmpty()) table.set(++noteRow, noteColumn, lines.at(i));
    }
    // The longer of the two columns decides where the caller goes on. A name in rows 6 to 8 with a
    // note in row 7 gives 8.
    row = std::max(noteRow, lastNameRow);
}

} // namespace searched_whole

TEST(WriteNameAndNoteTest, SameRowsAsSearchingEveryText)
{
    ASSERT_FALSE(ctx().DesiDocDB); // the breaks stored in a database are another matter
    // Names and notes made of pieces that hold the texts searched for, parts of them and the
    // letters they begin with, line breaks, lengths, areas and words too long for the cell.
    const char* const names[] = {"Болт М8-6gx30.58",
                                 " ГОСТ 7798-70",
                                 " Лист утверждения",
                                 "Лист",
                                 " (Заготовка для поз. 5, 6 или 7)",
                                 "(Заготовка",
                                 " L=1000",
                                 " L = 50",
                                 "L",
                                 "\r\n",
                                 "\r",
                                 " резиновое уплотнительное круглого сечения",
                                 " Электродвигательнаяустановкаприводасредняя",
                                 " ТУ 16-525.564-84",
                                 " м^2",
                                 "(",
                                 " "};
    const char* const notes[] = {"",           "шт.", "\r\n",        "0,5 м^2", "1 м^3",
                                 "Примечание", "^",   "\r\nдопуск.", " ",       "\r"};
    // A fixed seed makes each run build the same texts. The order of the draws is part of that: a
    // draw added in the loop changes all later names and notes.
    quint32 seed = 31u;
    auto next = [&seed](quint32 n) {
        seed = seed * 1103515245u + 12345u;
        // The upper bits are used because the low bits of such a generator repeat after short
        // periods.
        return (seed >> 16) % n;
    };
    for (const char* font : {"Arial", "ISOCPEUR"}) {
        // No check for the font file is needed here, unlike with the fixed rows above, because the
        // expected rows are measured in the same run. The seed runs on, so the second font gets
        // other texts.
        ctx().settings->ExcelFontName = u(font);
        for (int t = 0; t < 600; ++t) {
            QString name, note;
            // Zero to four pieces are joined, so empty names and repeated pieces occur too. count
            // is drawn once, before the loop begins.
            for (quint32 w = 0, count = next(5); w < count; ++w)
                name += u(names[next(quint32(std::size(names)))]);
            for (quint32 w = 0, count = next(3); w < count; ++w)
                note += u(notes[next(quint32(std::size(notes)))]);
            const int noteColumn = next(2) ? int(SpecColNote) : int(SheetColNote);
            const bool splitNote = next(2) == 0;
            SpecTextTable before(12, 16), after(12, 16);
            // Notes already standing in the first rows.
            for (int r = 6, filled = int(next(3)); r < 6 + filled; ++r) {
                before.set(r, noteColumn, u("1 шт."));
                after.set(r, noteColumn, u("1 шт."));
            }
            int rowBefore = 6, rowAfter = 6, lastBefore = -1, lastAfter = -1;
            searched_whole::WriteNameAndNote(name, note, rowBefore, before, noteColumn, lastBefore,
                                             splitNote);
            WriteNameAndNote(name, note, rowAfter, after, noteColumn, lastAfter, splitNote);
            const std::string what = (name + u'|' + note).toStdString();
            EXPECT_EQ(rowAfter, rowBefore) << what;
            EXPECT_EQ(lastAfter, lastBefore) << what;
            // The sizes must agree before the cells are read, since the loops below take their
            // limits from one table and read both.
            ASSERT_EQ(after.rows(), before.rows()) << what;
            // The whole table is compared, so a text written into a wrong column or above row 6 is
            // noticed as well.
            for (int r = 0; r < before.rows(); ++r)
                for (int c = 0; c < before.columns(); ++c)
                    EXPECT_EQ(after.text(r, c), before.text(r, c)) << what << " " << r << "," << c;
        }
    }
}

// The note and the name are placed independently from row 6. In the third case the name takes rows
// 6 to 8 while the note, kept out of row 6, stands in row 7, and the larger row, 8, is reported.
TEST(WriteNameAndNoteTest, NoteFromTheFirstEmptyNoteCell)
{
    const struct {
        const char* name;
        const char* note;
        bool filledAtFirstRow;
        int column;
        int firstNoteRow;
        std::initializer_list<const char*> lines;
        int lastRow;
    } cases[] = {
        // An empty name with a two-line note: the row ends on the second note line.
        {"", "Первая\r\nВторая", false, SpecColNote, 6, {"Первая", "Вторая"}, 7},
        {"", "Первая\r\nВторая", true, SpecColNote, 7, {"Первая", "Вторая"}, 8},
        {"Имя\r\nвторая\r\nтретья", "Прим.", true, SheetColNote, 7, {"Прим."}, 8},
        {"Лист", "1,2 м^2\r\n\r\n3 м^3", false, SpecColNote, 6, {"1,2 м2", "3 м3"}, 7},
    };
    for (const auto& c : cases) {
        // The table is made with 4 rows while the writing begins at row 6, so these cases also
        // depend on the table growing when a cell beyond its end is set.
        SpecTextTable t(4, 16);
        if (c.filledAtFirstRow) t.set(6, c.column, u("занято"));
        int row = 6, lastNameRow = 0;
        WriteNameAndNote(u(c.name), u(c.note), row, t, c.column, lastNameRow, false);
        QStringList expected;
        for (const char* l : c.lines)
            expected << u(l);
        EXPECT_EQ(
            NameColumn(t, c.firstNoteRow, c.firstNoteRow + int(expected.size()) - 1, c.column),
            expected)
            << c.note;
        EXPECT_EQ(row, c.lastRow) << c.note;
    }
}

TEST(WriteNameAndNoteTest, NoteBrokenByTheBreaksOfItsColumn)
{
    ProgramDatabase pd;
    const QString note = u("Допускается замена на поз. 5");
    // The break is stored under one key only. A note that comes out whole therefore shows that
    // another key was asked for.
    ASSERT_GE(
        pd.db->MaskToDB(u("Допускается") + CRLF + u("замена на поз. 5"), QStringLiteral("SP_PRMB")),
        1);
    const struct {
        const char* name;
        int column;
        bool broken;
    } cases[] = {
        {"Шайба", SpecColNote, true},                    // table B: "SP_PRMB"
        {"Шайба", SheetColNote, false},                  // sheet array A: "SP_PRMA"
        {"Чертеж Лист утверждения", SpecColNote, false}, // an approval sheet: "SP_PRMA"
    };
    for (const auto& c : cases) {
        SpecTextTable t(10, 16);
        int row = 6, lastNameRow = 0;
        WriteNameAndNote(u(c.name), note, row, t, c.column, lastNameRow, false);
        if (c.broken) {
            EXPECT_EQ(NameColumn(t, 6, 7, c.column),
                      QStringList({u("Допускается"), u("замена на поз. 5")}));
        } else {
            EXPECT_EQ(t.text(6, c.column), note) << c.name;
            EXPECT_EQ(t.text(7, c.column), QString()) << c.name;
        }
    }
}

TEST(PutRefDesRowsTest, RowsFromTheFirstEmptyCellAndTheRowRaised)
{
    const QString refDes = u("R1, R2, R3, C5, C7, C9, VD1");
    // The expected rows come from the packing function itself, so this test is about where the
    // rows go, not about how designators are grouped.
    const QStringList packed = TheRefDes().RefDesByRows(refDes, true);
    // With a single row the checks below could not tell whether the row is raised to the last one.
    ASSERT_GT(packed.size(), 1);
    SpecTextTable t(8, 16);
    t.set(6, SpecColNote, u("занято"));
    int row = 6;
    PutRefDesRows(t, 6, row, SpecColNote, refDes);
    EXPECT_EQ(NameColumn(t, 7, 7 + int(packed.size()) - 1, SpecColNote), packed);
    // The start moved to row 7 because row 6 is taken, and row must end on the last row filled,
    // not on the one after it.
    EXPECT_EQ(row, 7 + int(packed.size()) - 1);

    int high = 40;
    PutRefDesRows(t, 6, high, 3, u("R1"));
    EXPECT_EQ(high, 40); // a row already further down is kept
    EXPECT_EQ(t.text(6, 3), u("R1"));

    int same = 6;
    // An empty list writes nothing and does not move the row.
    PutRefDesRows(t, 6, same, 2, QString());
    EXPECT_EQ(same, 6);
    EXPECT_EQ(t.text(6, 2), QString());
}

// A number is the counter after adding the step, so 3 with step 5 gives "8". With keep the counter
// is used as it stands whatever the step, and a blank gets "-" without using up a number.
TEST(PreliminaryItemNumberTest, BlanksGetADashOthersTheNextNumber)
{
    const struct {
        const char* name;
        int step;
        bool keep;
        const char* item;
        int counter;
    } cases[] = {
        {"Болт М6", 1, false, "4", 4},
        {"Болт М6", 5, false, "8", 8},
        {"Болт М6", 1, true, "3", 3},
        {"Пруток (Заготовка для поз. 5)", 1, false, "-", 3},
        {"Лист загот. 2", 1, false, "-", 3}, // compared without regard to case
        {"Лента ЗАГОТОВКА", 1, false, "-", 3},
        {"Заготовка", 1, false, "4", 4}, // at position 1 it is the name itself
    };
    for (const auto& c : cases) {
        int counter = 3;
        EXPECT_EQ(PreliminaryItemNumber(u(c.name), counter, c.step, c.keep), u(c.item)) << c.name;
        EXPECT_EQ(counter, c.counter) << c.name;
    }
}

// The item number as it was given before names without a "з" were answered at once: every
// word searched for in every name.
QString PreliminaryItemNumberBySearch(const QString& name, int& counter, int step, bool keep)
{
    // A word at the very start of the name does not count, but the bracketed form does: in
    // "(Заготовка для" the plain word "Заготовка" begins at position 2. Only the first place of
    // each word is looked at.
    for (const char* word : {"Заготовка", "(Заготовка для", "Загот.", "(Загот. для"})
        if (rt::InStr(name, QString::fromUtf8(word), Qt::CaseInsensitive) >= 2)
            return QStringLiteral("-");
    if (!keep) counter += step;
    return QString::number(counter);
}

TEST(PreliminaryItemNumberTest, SameNumbersAsSearchingEveryWord)
{
    // Only "З"/"з", "А"/"а" and "Г"/"г" compare as "з", "а" and "г" without regard to case,
    // so a name without those three in a row holds none of the words.
    for (char32_t c = 0; c <= 0xFFFF; ++c)
        for (const char32_t small : {0x0437, 0x0430, 0x0433}) {
            // The capitals of these letters lie 0x20 below the small ones, for instance 0x0417 and
            // 0x0437. c is wider than 16 bits, so the loop can step past 0xFFFF and end.
            const bool same = c == small || c == small - 0x20;
            EXPECT_EQ(QChar::toCaseFolded(c) == small, same) << int(c);
            EXPECT_EQ(QChar::toUpper(c) == small - 0x20, same) << int(c);
        }
    // Names made of pieces that hold the words, parts of them, other cases and other letters,
    // at the start and further in.
    const char* const pieces[] = {"Заготовка", "(Заготовка для", "Загот.", "(Загот. для", "загот",
                                  "ЗАГОТ.",    "зАгОтОвКа",      "Болт",   " ",           "М6",
                                  "(",         "поз. 5)",        "З",      "аготовка",    "за",
                                  "Лента",     "Звено",          "гот",    "ЗаГ",         "г",
                                  "ЗЗаг"};
    const int n = int(std::size(pieces));
    int blanks = 0;
    for (int a = 0; a < n; ++a)
        for (int b = 0; b < n; ++b)
            for (int c = 0; c < n; c += 3) {
                // The third piece is each third entry of the list, which keeps this at 21 × 21 × 7
                // = 3087 names, tried with and without keep.
                const QString name = u(pieces[a]) + u(pieces[b]) + u(pieces[c]);
                for (const bool keep : {false, true}) {
                    int oldCounter = 7, newCounter = 7;
                    const QString expected =
                        PreliminaryItemNumberBySearch(name, oldCounter, 2, keep);
                    EXPECT_EQ(PreliminaryItemNumber(name, newCounter, 2, keep), expected)
                        << qPrintable(name);
                    // The counter is compared as well as the text, because a dash that used up a
                    // number would show only in later items.
                    EXPECT_EQ(newCounter, oldCounter) << qPrintable(name);
                    // The comparison adds 1 for each dash. Without this count the test would also
                    // pass if no name were taken for a blank.
                    blanks += expected == u"-";
                }
            }
    EXPECT_GT(blanks, 0); // the names include blanks
}

// A missing old number gives one blank, a different one two, and an equal one none. With both
// numbers empty the result is still one blank, so the missing old number takes precedence over
// equality.
TEST(ItemChangeMarkerTest, BlanksTellTheItemNumberReadFromTheDrawing)
{
    const struct {
        const char* old;
        const char* item;
        const char* marker;
    } cases[] = {{"", "5", " "}, {"4", "5", "  "}, {"5", "5", ""}, {"", "", " "}};
    for (const auto& c : cases) {
        clsOccu o;
        o.PoziOld(u(c.old));
        EXPECT_EQ(ItemChangeMarker(o, u(c.item)), u(c.marker)) << c.old << "/" << c.item;
    }
}

TEST(CompleteSeeItemNoteTest, PlaceholderOfTheLineNamedByTheLastWord)
{
    SpecRowsTable t(12, 16);
    // The item cell has a trailing blank and must still be found by the number "3".
    t.set(6, SpecColItem, u("3 "));
    t.set(7, SpecColNote, u("Устанавливают"));
    t.set(8, SpecColNote, u("См. поз. "));
    t.set(9, SpecColNote, u("См. поз. "));
    t.set(10, SpecColItem, u("4"));
    t.set(10, SpecColNote, u("См. поз. "));
    // The last word, "3", leads to the line at row 6. Going down from there, row 8 holds the first
    // note that ends open, and the number is put behind it.
    CompleteSeeItemNote(t, 11, u("по поз. 3"), u("17"));
    EXPECT_EQ(t.text(8, SpecColNote), u("См. поз. 17"));
    EXPECT_EQ(t.text(9, SpecColNote), u("См. поз. ")); // only the first note is completed

    CompleteSeeItemNote(t, 11, u("5"), u("17")); // no line 5: nothing changes
    EXPECT_EQ(t.text(10, SpecColNote), u("См. поз. "));

    CompleteSeeItemNote(t, 10, u("4"), u("9")); // the last row itself is looked at when found
    EXPECT_EQ(t.text(10, SpecColNote), u("См. поз. 9"));
}

TEST(FromItemCorrectionTest, QuantityMovesIntoTheNoteAndTheIndexBecomesAnItemNumber)
{
    // Two executions mean two quantity columns, 5 and 6.
    TheExecutions().resize(2);
    // The index in a note is the place in this array. Place 0 is the assembly, and "из инд. 2"
    // leads to the record with item number 14.
    ctx().OccuArray = {std::make_shared<clsOccu>(), Occu("3", "8", "/p/a.ipt"),
                       Occu("2", "14", "/p/b.iam")};
    SpecRowsTable t(14, 16);
    // The dash is recognised with or without a blank behind it, as rows 6 and 8 show.
    t.set(6, SpecColItem, u("- "));
    t.set(6, SpecColNote, u("шт."));
    t.set(6, 5, u("2"));
    t.set(7, SpecColNote, u("из инд. 2"));
    // Two executions filled: the note holds the last one's quantity.
    t.set(8, SpecColItem, u("-"));
    t.set(8, SpecColNote, u("шт."));
    t.set(8, 5, u("1"));
    t.set(8, 6, u("3"));
    // An index that names no component record leaves the note as it stands.
    t.set(10, SpecColItem, u("-"));
    t.set(10, SpecColNote, u("шт."));
    t.set(10, 6, u("4"));
    t.set(11, SpecColNote, u("из инд. 9"));
    t.set(12, SpecColItem, u("- "));
    t.set(12, SpecColNote, u("шт."));
    t.set(12, 5, u("5"));
    t.set(13, SpecColNote, u("из инд. 0"));
    // Not the exact note: untouched.
    t.set(4, SpecColItem, u("-"));
    t.set(4, SpecColNote, u("шт."));
    t.set(4, 5, u("6"));

    FromItemCorrection(t, 13);

    EXPECT_EQ(t.text(6, SpecColNote), u("X — 2 шт."));
    EXPECT_EQ(t.text(6, 5), u("X"));
    // A quantity cell that was empty stays empty; the "X" replaces only a quantity that stood
    // there.
    EXPECT_EQ(t.text(6, 6), QString());
    EXPECT_EQ(t.text(7, SpecColNote), u("из поз. 14"));
    EXPECT_EQ(t.text(8, SpecColNote), u("X — 3 шт."));
    EXPECT_EQ(t.text(8, 5), u("X"));
    EXPECT_EQ(t.text(8, 6), u("X"));
    EXPECT_EQ(t.text(10, SpecColNote), u("X — 4 шт."));
    // The array has three records, so index 9 is outside it and the text must survive as it is.
    EXPECT_EQ(t.text(11, SpecColNote), u("из инд. 9"));
    EXPECT_EQ(t.text(13, SpecColNote), u("из инд. 0")); // the assembly is no component
    EXPECT_EQ(t.text(4, SpecColNote), u("шт."));        // before row 5
}

// The two steps do not depend on each other: the quantity in row 6 moves into its note although
// the index in row 7 cannot be read.
TEST(FromItemCorrectionTest, IndexThatIsNoNumberLeavesTheNote)
{
    ctx().OccuArray = {std::make_shared<clsOccu>(), Occu("3", "8", "/p/a.ipt")};
    SpecRowsTable t(8, 16);
    t.set(6, SpecColItem, u("-"));
    t.set(6, SpecColNote, u("шт."));
    t.set(6, 5, u("2"));
    t.set(7, SpecColNote, u("из инд. один"));
    FromItemCorrection(t, 7);
    EXPECT_EQ(t.text(6, SpecColNote), u("X — 2 шт."));
    EXPECT_EQ(t.text(7, SpecColNote), u("из инд. один"));
}

namespace {

// An original part (item 4) and its permitted substitute (item 5) of one execution.
void SubstitutePair(const char* substituteSect)
{
    // The two records refer to each other by file path, so SubstitutePath of one must equal the
    // FullFileName of the other and the reverse. The original stands at place 1 and the substitute
    // at place 2.
    auto original = Occu("3", "4", "/p/a.ipt");
    original->ThisDetachable = true;
    original->SubstitutePath = u("/p/s.ipt");
    auto substitute = Occu(substituteSect, "5", "/p/s.ipt");
    substitute->ThisSubstitute = true;
    substitute->DetachablePath(u("/p/a.ipt"));
    // The whole array is replaced, so item numbers or changes left in the records by an earlier
    // call are gone.
    ctx().OccuArray = {std::make_shared<clsOccu>(), original, substitute};
}

} // namespace

// Starting at the row of item 5, the open "на поз. " two lines further down gets the original's
// number 4. The same words once more in row 9 are left open, since one line of the table names one
// partner.
TEST(DetachableSubstitutePrimCorrectionTest, SubstituteNoteNamesTheOriginal)
{
    SubstitutePair("3");
    const struct {
        int columns;
        int executions;
        int noteCol;
        int qtyCol;
        const char* qtyAfter;
    } cases[] = {
        {16, 1, SpecColNote, 5, ""},  // table B of one execution
        {17, 2, SpecColNote, 5, "X"}, // more than one execution: the quantity becomes "X"
        {7, 1, SheetColNote, SheetColQuantity, ""}, // sheet array A
    };
    for (const auto& c : cases) {
        TheExecutions().resize(c.executions);
        SpecTextTable t(12, c.columns);
        // Here too the item number stands with a trailing blank, while item 5 below has none.
        t.set(6, SpecColItem, u("4 "));
        t.set(6, c.qtyCol, u("1"));
        t.set(7, SpecColItem, u("5"));
        t.set(7, c.noteCol, u("Допускается замена"));
        t.set(8, c.noteCol, u("на поз. "));
        t.set(9, c.noteCol, u("на поз. "));
        DetachableSubstitutePrimCorrection(t, 11);
        EXPECT_EQ(t.text(8, c.noteCol), u("на поз. 4")) << c.columns;
        EXPECT_EQ(t.text(9, c.noteCol), u("на поз. ")) << c.columns;
        EXPECT_EQ(t.text(7, c.qtyCol), u(c.qtyAfter)) << c.columns;
    }
}

// A part replaced by a part: the substitute's line names the original and the original's line
// names its substitute, each count standing in its note.
TEST(DetachableSubstitutePrimCorrectionTest, BothLinesOfTwoPartsNameEachOther)
{
    SubstitutePair("3");
    SpecTextTable t(14, 7);
    const char* const note[] = {"1 шт.,", "допуск.", "замена", "на поз. "};
    // The same four note lines stand in rows 6 to 9 and 10 to 13, so each open reference must be
    // completed from its own line's item number and not from its neighbour's.
    for (int k = 0; k < 4; ++k) {
        t.set(6 + k, SheetColNote, u(note[k]));
        t.set(10 + k, SheetColNote, u(note[k]));
    }
    t.set(6, SpecColItem, u("4"));
    t.set(10, SpecColItem, u("5"));
    DetachableSubstitutePrimCorrection(t, 13);
    EXPECT_EQ(t.text(9, SheetColNote), u("на поз. 5"));
    EXPECT_EQ(t.text(13, SheetColNote), u("на поз. 4"));
    // The records know each other's number too, which the drawing's balloons show.
    EXPECT_EQ(ctx().OccuArray[1]->SubstitutePozi(), u("5"));
    EXPECT_EQ(ctx().OccuArray[2]->DetachablePozi(), u("4"));
}

// The note of item 5 ends where another item number or an empty note cell appears. Without either
// limit, the open words in row 9 would get a number that belongs to another line.
TEST(DetachableSubstitutePrimCorrectionTest, StopsAtTheNextItemOrAnEmptyNote)
{
    SubstitutePair("3");
    const struct {
        const char* item8;
        const char* note8;
    } cases[] = {{"6", "Прочее"}, {"", ""}};
    for (const auto& c : cases) {
        SpecTextTable t(12, 16);
        t.set(7, SpecColItem, u("5"));
        t.set(7, SpecColNote, u("Допускается замена"));
        t.set(8, SpecColItem, u(c.item8));
        t.set(8, SpecColNote, u(c.note8));
        t.set(9, SpecColNote, u("на поз. "));
        DetachableSubstitutePrimCorrection(t, 11);
        EXPECT_EQ(t.text(9, SpecColNote), u("на поз. ")) << c.item8;
    }
}

// With the substitute in section "4" the table holds just the original's line, whose own row is
// searched as well. Both records must still learn each other's number.
TEST(DetachableSubstitutePrimCorrectionTest, StandardItemSubstituteCompletesTheOriginalsLine)
{
    SubstitutePair("4");
    SpecTextTable t(12, 16);
    t.set(6, SpecColItem, u("4"));
    t.set(6, SpecColNote, u("на поз. "));
    DetachableSubstitutePrimCorrection(t, 11);
    EXPECT_EQ(t.text(6, SpecColNote), u("на поз. 5"));
    EXPECT_EQ(ctx().OccuArray[1]->SubstitutePozi(), u("5"));
    EXPECT_EQ(ctx().OccuArray[2]->DetachablePozi(), u("4"));
}

TEST(DetachableSubstitutePrimCorrectionTest, ExcludedOrOtherExecutionHasNoPartner)
{
    for (int variant = 0; variant < 2; ++variant) {
        // The pair is made anew for each variant, so the second one does not inherit the changed
        // LineNew of the first.
        SubstitutePair("3");
        if (variant == 0) ctx().OccuArray[2]->LineNew = u("—АБВГ.000000.000 Деталь");
        if (variant == 1) ctx().OccuArray[2]->VarNumb = u("01");
        SpecTextTable t(12, 16);
        t.set(7, SpecColItem, u("5"));
        t.set(7, SpecColNote, u("на поз. "));
        DetachableSubstitutePrimCorrection(t, 11);
        EXPECT_EQ(t.text(7, SpecColNote), u("на поз. ")) << variant;
    }
}

TEST(DetachableSubstitutePrimCorrectionTest, FailureIsReportedUnderItsOwnName)
{
    testing_support::ScriptedResponder responder;
    SubstitutePair("3");
    // Quantities begin in column 5, so the twelfth execution needs column 5 + 11 = 16, while the
    // table's 16 columns end at 15.
    TheExecutions().resize(12); // execution quantity columns beyond the table's
    for (int e = 0; e < 12; ++e)
        TheExecutions().at(ExecNumber, e) = QStringLiteral("%1").arg(e + 1);
    // Both records are put into the same execution, so that they still count as partners and the
    // work reaches the quantity column.
    ctx().OccuArray[1]->VarNumb = ctx().OccuArray[2]->VarNumb = u("12");
    SpecTextTable t(12, 16);
    t.set(7, SpecColItem, u("5"));
    DetachableSubstitutePrimCorrection(t, 11);
    // The failure must arrive as exactly one message and not as an exception leaving the call.
    ASSERT_EQ(responder.messages().size(), 1u);
    EXPECT_TRUE(responder.last().text.startsWith(u("DetachableSubstitutePrimCorrection: ")))
        << responder.last().text.toStdString();
}

// Lines are indented once the second number has been seen: a "3" standing before the "2" stays as
// it is, while a "4" or "12" after it is indented even if numbers are skipped. Numbers may be
// followed by a point, a bracket or a blank, or be written as asterisks.
TEST(NotesBlockHeadingTest, NumberedNotesGetThePluralHeadingAndAreIndented)
{
    const struct {
        std::initializer_list<const char*> lines;
        const char* heading;
        int firstLine;
        std::initializer_list<int> indented;
    } cases[] = {
        {{"1. Первое", "продолжение", "2. Второе", "a", "b", "c", "d", "e", "f", "g",
          "10. Десятое"},
         "Примечания.",
         0,
         {0, 2, 10}},
        {{"1 Первое", "3 до второго", "2 Второе", "4 Четвертое", "12 Двенадцатое", "Текст"},
         "Примечания.",
         0,
         {0, 2, 3, 4}},
        {{"1) Первое", "2) Второе", "11) Одиннадцатое"}, "Примечания.", 0, {0, 1, 2}},
        {{"* Первое", "*** до второго", "** Второе", "*** Третье", "**** Четвертое"},
         "Примечания.",
         0,
         {0, 2, 3, 4}},
        // Without a second line the heading stays singular; "##." lines are indented anyway.
        {{"1. Первое", "10. Десятое", "3. Третье"}, "Примечание — 1. Первое", 1, {1}},
        {{"Текст", "2. Второе"}, "Примечание — Текст", 1, {}},
    };
    for (const auto& c : cases) {
        NoteArray notes;
        for (const char* l : c.lines)
            notes.append(u(l));
        // The lines are copied first because the call changes the notes in place.
        const QStringList before = notes.lines();
        QString heading = u("старый");
        // Neither start value is a possible result, so an old heading that is kept or a first line
        // that is not set is noticed.
        int firstLine = -5;
        NotesBlockHeading(heading, notes, notes.upperBound(), firstLine);
        EXPECT_EQ(heading, u(c.heading)) << *c.lines.begin();
        EXPECT_EQ(firstLine, c.firstLine) << *c.lines.begin();
        for (int i = 0; i < before.size(); ++i) {
            const bool indented =
                std::find(c.indented.begin(), c.indented.end(), i) != c.indented.end();
            EXPECT_EQ(notes.at(i), indented ? u("   ") + before.at(i) : before.at(i))
                << *c.lines.begin() << " line " << i;
        }
    }
}

TEST(NotesBlockHeadingTest, SingleLine)
{
    NoteArray notes;
    notes.append(u("1. Единственное"));
    QString heading;
    // With a single line firstLine is not touched, so a caller cannot count on getting a value
    // from this call.
    int firstLine = 7;
    NotesBlockHeading(heading, notes, 0, firstLine);
    EXPECT_EQ(heading, u("Примечание — 1. Единственное"));
    EXPECT_EQ(firstLine, 7);
    EXPECT_EQ(notes.at(0), u("1. Единственное"));
}

// The plural needs a first and a second mark of the same kind, so "1." with "2)" stays singular.
// The second may stand further down, as in "1 а", "б", "2 в".
TEST(NoteHeadingTest, CaptionOfTheNotesLabel)
{
    const struct {
        std::initializer_list<const char*> lines;
        const char* caption;
    } cases[] = {
        {{"1. а", "2. б"}, "&Примечания."},   {{"1 а", "б", "2 в"}, "&Примечания."},
        {{"1) а", "2) б"}, "&Примечания."},   {{"* а", "** б"}, "&Примечания."},
        {{"1. а", "2) б"}, "&Примечание — "}, {{"1. а"}, "&Примечание — "},
        {{"а", "2. б"}, "&Примечание — "},
    };
    for (const auto& c : cases) {
        NoteArray notes;
        for (const char* l : c.lines)
            notes.append(u(l));
        EXPECT_EQ(NoteHeading(notes), u(c.caption)) << *c.lines.begin();
        EXPECT_EQ(notes.at(0), u(*c.lines.begin())); // the lines are not changed
    }
}

namespace {

void Symbols()
{
    Settings& s = *ctx().settings;
    // Type "0" selects the symbols for own and borrowed records and "1" those for first and later
    // use. These codes are separate from the symbols themselves, two of which are also "0" and "1"
    // here.
    s.MarkSymbols = true;
    s.MarkSymbolsType = u("0");
    s.SymbolOriginal = u("0");
    s.SymbolBorrow = u("1");
    s.SymbolPrimaryUsed = u("П");
    s.SymbolSecondaryUsed = u("В");
}

} // namespace

// A record is own if its project name matches and it either lies in the project's folder, compared
// without regard to case, or has a drawing path. Only own records get the DrawPrim text between
// the symbol and the note. An empty note adds no line break.
TEST(OriginSymbolTest, OwnRecordsAndBorrowedOnes)
{
    Symbols();
    const struct {
        const char* proj;
        const char* file;
        const char* drawPath;
        const char* drawPrim;
        const char* note;
        const char* result;
    } cases[] = {
        {"Привод", "/work/proj/привод/a.ipt", "", "А3*)", "Прим.", "0\r\nА3*)\r\nПрим."},
        {"Привод", "C:\\work\\proj\\Привод\\a.ipt", "", "", "Прим.", "0\r\nПрим."},
        {"Привод", "/other/a.ipt", "/other/a.idw", "", "", "0"},
        {"Привод", "/other/a.ipt", "", "А3*)", "Прим.", "1\r\nПрим."},
        {"Редуктор", "/work/proj/Редуктор/a.ipt", "/d/a.idw", "", "Прим.", "1\r\nПрим."},
    };
    for (const auto& c : cases) {
        clsOccu o;
        o.ProjName(u(c.proj));
        // The projects folder is given in the same path style as the file, so that both separators
        // are tried.
        o.DirProjects(u(c.file).contains(u'\\') ? u("C:\\work\\proj") : u("/work/proj"));
        o.FullFileName = u(c.file);
        o.DrawPath(u(c.drawPath));
        o.DrawPrim(u(c.drawPrim));
        EXPECT_EQ(NoteWithOriginSymbol(o, u("Привод"), u(c.note)), u(c.result)) << c.file;
    }
    // With no symbol set for borrowed records the note must come back unchanged, without a line
    // break in front.
    ctx().settings->SymbolBorrow.clear();
    clsOccu borrowed;
    EXPECT_EQ(NoteWithOriginSymbol(borrowed, u("Привод"), u("Прим.")), u("Прим."));
}

// The document is matched by its beginning: "АБВГ.301100.000" belongs to the stored "АБВГ.301100"
// and gives "П". Another document or a designation not stored gives "В", and one with "-01" or "
// СБ" behind it gets no symbol. An empty note leaves a blank after the symbol, not a line break.
TEST(UseSymbolTest, FirstUseOfTheDesignationInTheDocumentBeingMade)
{
    Symbols();
    ctx().PrimaryUsedTable = {{u("АБВГ.301127.005"), u("АБВГ.301100")}, {QString(), QString()}};
    const struct {
        const char* oboz;
        const char* doc;
        const char* note;
        const char* result;
    } cases[] = {
        {"АБВГ.301127.005", "АБВГ.301100.000", "Прим.", "П\r\nПрим."},
        {"АБВГ.301127.005", "АБВГ.302000.000", "Прим.", "В\r\nПрим."},
        {"АБВГ.301127.006", "АБВГ.301100.000", "", "В "}, // not stored
        {"АБВГ.301127.005-01", "АБВГ.301100.000", "Прим.", "Прим."},
        {"АБВГ.301127.005 СБ", "АБВГ.301100.000", "Прим.", "Прим."},
    };
    for (const auto& c : cases)
        EXPECT_EQ(NoteWithUseSymbol(u(c.oboz), u(c.doc), u(c.note)), u(c.result)) << c.oboz;
}

// A trailing blank is accepted because NoteWithUseSymbol gives "В " for an empty note. Symbols of
// the kind not chosen, an unknown kind and marking switched off all answer no.
TEST(IsSymbolTextTest, SymbolsOfTheChosenKind)
{
    Symbols();
    const struct {
        bool mark;
        const char* type;
        const char* text;
        bool symbol;
    } cases[] = {
        {true, "0", "1", true},  {true, "0", "1 ", true}, {true, "0", "0", true},
        {true, "0", "П", false}, {true, "1", "В ", true}, {true, "1", "П", true},
        {true, "1", "0", false}, {true, "2", "1", false}, {false, "0", "1", false},
    };
    for (const auto& c : cases) {
        ctx().settings->MarkSymbols = c.mark;
        ctx().settings->MarkSymbolsType = u(c.type);
        EXPECT_EQ(IsSymbolText(u(c.text)), c.symbol) << c.type << " '" << c.text << "'";
    }
}
