// The document rows a mark, an unmark, a merge into constant data and an approval sheet make.

#include "core/SpecArrays.h"
#include "support/QtText.h"
#include "ui/specification/SectRules.h"

#include <gtest/gtest.h>
#include <ostream>

namespace sr = velto::sect;
namespace Doku = velto::Doku;

namespace {

// Checks the section rules on plain arrays and strings, with no dialog open: marking and unmarking
// documents, merging them into constant data, approval sheets, line breaks in names and notes, the
// order of documents and the splitter's arithmetic. Document kinds built here are turned into rows
// by sectMarkRows from short texts, the rule under test changes or returns the rows, and
// sectMarkShow turns them back into the same kind of text. An expected result can therefore be
// read as a list such as «ГЧ/01/03»; fields outside that text are checked one by one.
QStringList sectMarkKind(const char* code, const char* name, const char* numb)
{
    // Creates the full number of empty fields, so the assignments by index are valid and the
    // fields not set here, such as the note, stay empty.
    QStringList k(Doku::Count);
    k[Doku::TdocId] = u(numb);
    k[Doku::Base] = u("АБВГ.301100.000");
    k[Doku::DocCode] = u(code);
    k[Doku::NaimLine] = u(name);
    k[Doku::NaimCrLf] = u(name);
    k[Doku::Format] = u("A4");
    k[Doku::Group] = u("1");
    k[Doku::Numb] = u(numb);
    // The weight is the group, a comma and the number, so «ГЧ» gets "1,010".
    k[Doku::Weight] = u("1,") + u(numb);
    return k;
}

// The numbers rise from «СБ» to «ТУ», which is the order the rows are expected to keep. Rows refer
// to these kinds by address.
const QStringList kSb = sectMarkKind("СБ", "Сборочный чертеж", "000");
const QStringList kGch = sectMarkKind("ГЧ", "Габаритный чертеж", "010");
const QStringList kTu = sectMarkKind("ТУ", "Технические условия", "020");

// Rows "code/execution/suffix", in order.
velto::DokuArray
sectMarkRows(std::initializer_list<std::pair<const QStringList*, const char*>> rows)
{
    velto::DokuArray docs;
    int i = 0;
    for (const auto& [kind, spec] : rows) {
        // "/00" splits into an empty execution, which means constant data, and the suffix "00";
        // "02/02/ЛУ" has a third part.
        const QStringList parts = u(spec).split(u'/');
        // A new array already has its row 0, so a row is inserted only from the second one on;
        // inserting for the first as well would leave a blank row behind.
        if (i > 0) docs.insertAt(i);
        docs.entry(i) = sr::DocRowOfKind(*kind, parts.value(0), parts.value(1));
        // Only the presence of a third part counts, not its text: it turns the row into the
        // approval sheet of the same kind, execution and suffix.
        if (parts.size() > 2) {
            docs.at(Doku::DocCode, i) += u("-ЛУ");
            docs.at(Doku::NaimLine, i) += u(" Лист утверждения");
        }
        ++i;
    }
    return docs;
}

QStringList sectMarkShow(const velto::DokuArray& docs)
{
    // A section without documents still has one blank row, so it is shown as "//" and not as an
    // empty list.
    QStringList out;
    for (int i = 0; i < docs.count(); ++i)
        out << docs.at(Doku::DocCode, i) + u("/") + docs.at(Doku::Execution, i) + u("/") +
                   docs.at(Doku::Suffix, i);
    return out;
}

} // namespace

TEST(SectMarkingRules, MarkingInAnEmptySectionGivesOneRow)
{
    // The blank row of the empty array is filled, not followed by a second one, so exactly one row
    // comes back.
    const sr::RowEdit e = sr::MarkDocument(velto::DokuArray(), kGch, u("01"), u("03"));
    EXPECT_EQ(sectMarkShow(e.rows), QStringList{u("ГЧ/01/03")});
    EXPECT_EQ(e.rows.at(Doku::NaimLine, 0), u("Габаритный чертеж"));
    EXPECT_EQ(e.rows.at(Doku::Base, 0), u("АБВГ.301100.000"));
    EXPECT_FALSE(e.converted);
    EXPECT_FALSE(e.removed);
}

TEST(SectMarkingRules, MarkingPlacesTakesOverOrMakesTheConstantRow)
{
    // A case is converted when a constant row is made or taken over, and removed when other rows
    // of the kind are dropped for it. The status is the row index for a row inserted before
    // another kind (2) or a constant row taken over (1), and -1 in the other cases, the row added
    // at the end included.
    const struct {
        const char* what;
        velto::DokuArray before;
        const QStringList* kind;
        const char* execution;
        QStringList after;
        bool converted, removed;
        int status;
    } cases[] = {
        {"a new row after the rows of its kind, before the next kind",
         sectMarkRows({{&kSb, "/00"}, {&kGch, "01/01"}, {&kTu, "/00"}}),
         &kGch,
         "02",
         {u("СБ//00"), u("ГЧ/01/01"), u("ГЧ/02/00"), u("ТУ//00")},
         false,
         false,
         2},
        {"a new row at the end",
         sectMarkRows({{&kSb, "/00"}}),
         &kTu,
         "01",
         {u("СБ//00"), u("ТУ/01/00")},
         false,
         false,
         -1},
        {"under const: one constant row, the others go with their approval sheets",
         sectMarkRows({{&kSb, "/00"},
                       {&kGch, "01/01"},
                       {&kGch, "02/02"},
                       {&kGch, "02/02/ЛУ"},
                       {&kTu, "/00"}}),
         &kGch,
         "",
         {u("СБ//00"), u("ГЧ//01"), u("ТУ//00")},
         true,
         true,
         -1},
        {"under const: the constant row keeps its approval sheet",
         sectMarkRows({{&kGch, "01/01"}, {&kGch, "01/01/ЛУ"}, {&kGch, "02/02"}}),
         &kGch,
         "",
         {u("ГЧ//01"), u("ГЧ-ЛУ//01")},
         true,
         true,
         -1},
        {"a constant row takes the execution with its approval sheet",
         sectMarkRows({{&kSb, "/00"}, {&kGch, "/00"}, {&kGch, "/00/ЛУ"}}),
         &kGch,
         "02",
         {u("СБ//00"), u("ГЧ/02/00"), u("ГЧ-ЛУ/02/00")},
         true,
         false,
         1},
        {"the execution's own row takes the suffix",
         sectMarkRows({{&kGch, "01/01"}}),
         &kGch,
         "01",
         {u("ГЧ/01/00")},
         false,
         false,
         -1},
    };
    for (const auto& c : cases) {
        // The suffix passed is "00" throughout. It replaces the suffix of the execution's own row
        // («ГЧ/01/01» becomes «ГЧ/01/00»), but a row turned into constant data keeps its own, so
        // «ГЧ/01/01» becomes «ГЧ//01».
        const sr::RowEdit e = sr::MarkDocument(c.before, *c.kind, u(c.execution), u("00"));
        EXPECT_EQ(sectMarkShow(e.rows), c.after) << c.what;
        EXPECT_EQ(e.converted, c.converted) << c.what;
        EXPECT_EQ(e.removed, c.removed) << c.what;
        EXPECT_EQ(e.statusRow, c.status) << c.what;
    }
}

TEST(SectMarkingRules, UnmarkingRemovesTheRowWithItsApprovalSheet)
{
    // The document is named by the number of its kind and the execution, not by its code. An
    // approval sheet carries the same number, yet it has to go together with its document, or it
    // would be left without one.
    const struct {
        const char* what;
        velto::DokuArray before;
        const char* numb;
        const char* execution;
        QStringList after;
        bool removed;
    } cases[] = {
        {"with its approval sheet",
         sectMarkRows({{&kSb, "/00"}, {&kGch, "01/01"}, {&kGch, "01/01/ЛУ"}, {&kTu, "/00"}}),
         "010",
         "01",
         {u("СБ//00"), u("ТУ//00")},
         true},
        {"only the execution's row",
         sectMarkRows({{&kGch, "01/01"}, {&kGch, "02/02"}}),
         "010",
         "02",
         {u("ГЧ/01/01")},
         true},
        {"the last row empties the section",
         sectMarkRows({{&kGch, "01/01"}}),
         "010",
         "01",
         {u("//")},
         true},
        {"no row of the execution: nothing",
         sectMarkRows({{&kGch, "01/01"}}),
         "010",
         "02",
         {u("ГЧ/01/01")},
         false},
    };
    for (const auto& c : cases) {
        // The rows come back in the result and the input stays as it was; when no row matches, the
        // same rows are returned with removed false.
        const sr::RowEdit e = sr::UnmarkDocument(c.before, u(c.numb), u(c.execution));
        EXPECT_EQ(sectMarkShow(e.rows), c.after) << c.what;
        EXPECT_EQ(e.removed, c.removed) << c.what;
    }
}

TEST(SectMarkingRules, DocumentsOfEveryExecutionMergeIntoConstantData)
{
    // FindConstData changes the array it is given, so the case that expects no change works on a
    // copy and leaves this one for the next call.
    velto::DokuArray same = sectMarkRows({{&kSb, "/00"}, {&kGch, "01/00"}, {&kGch, "02/00"}});
    // One execution: nothing changes.
    velto::DokuArray one = same;
    EXPECT_FALSE(sr::FindConstData(1, one));
    EXPECT_EQ(sectMarkShow(one), sectMarkShow(same));
    // Two: the two rows of one code and suffix become one constant row.
    EXPECT_TRUE(sr::FindConstData(2, same));
    EXPECT_EQ(sectMarkShow(same), (QStringList{u("СБ//00"), u("ГЧ//00")}));
    // Three executions, only two have it; or two with other suffixes: nothing.
    for (const auto& [n, rows] :
         {std::pair{3, sectMarkRows({{&kGch, "01/00"}, {&kGch, "02/00"}})},
          std::pair{2, sectMarkRows({{&kGch, "01/01"}, {&kGch, "02/02"}})}}) {
        // The loop's rows are const and also serve as the expected value, so the call gets its own
        // copy.
        velto::DokuArray r = rows;
        EXPECT_FALSE(sr::FindConstData(n, r)) << n;
        EXPECT_EQ(sectMarkShow(r), sectMarkShow(rows)) << n;
    }
    // «ГЧ» is present in all three executions with one suffix and merges; «ТУ» is present in only
    // one and keeps its row.
    velto::DokuArray three =
        sectMarkRows({{&kGch, "01/00"}, {&kGch, "02/00"}, {&kGch, "03/00"}, {&kTu, "01/00"}});
    EXPECT_TRUE(sr::FindConstData(3, three));
    EXPECT_EQ(sectMarkShow(three), (QStringList{u("ГЧ//00"), u("ТУ/01/00")}));
}

TEST(SectMarkingRules, TheApprovalSheetOfADocument)
{
    velto::DokuArray docs = sectMarkRows({{&kSb, "/00"}, {&kGch, "02/01"}, {&kTu, "/00"}});
    // Differs from the kind's A4, so the check of the fields below shows that the sheet does not
    // take over its document's format.
    docs.at(Doku::Format, 1) = u("A1");
    // Code, suffix and execution must all match a row: here the suffix differs, in the next call
    // the execution, and both return -1 without adding a row.
    EXPECT_EQ(sr::AddApprovalSheet(docs, u("ГЧ"), u("00"), u("02"), u("n")), -1);
    EXPECT_EQ(sr::AddApprovalSheet(docs, u("ГЧ"), u("01"), u("01"), u("n")), -1);
    // The document is row 1 and its sheet goes directly after it, so the new index is 2. This is
    // an ASSERT because the checks below read that row.
    ASSERT_EQ(
        sr::AddApprovalSheet(docs, u("ГЧ"), u("01"), u("02"), u("Размножать по особому указанию")),
        2);
    EXPECT_EQ(sectMarkShow(docs),
              (QStringList{u("СБ//00"), u("ГЧ/02/01"), u("ГЧ-ЛУ/02/01"), u("ТУ//00")}));
    // The id, base, group, number and weight match the document's, the names gain the sheet's
    // wording, and the note is the text passed in.
    const struct {
        int field;
        const char* value;
    } fields[] = {{Doku::TdocId, "010"},
                  {Doku::Base, "АБВГ.301100.000"},
                  {Doku::NaimLine, "Габаритный чертеж Лист утверждения"},
                  {Doku::NaimCrLf, "Габаритный чертеж Лист утверждения"},
                  {Doku::Format, "A4"},
                  {Doku::Note, "Размножать по особому указанию"},
                  {Doku::Group, "1"},
                  {Doku::Numb, "010"},
                  {Doku::Weight, "1,010"}};
    for (const auto& f : fields)
        EXPECT_EQ(docs.at(f.field, 2), u(f.value)) << f.field;
    EXPECT_EQ(sr::ApprovalRowOf(docs, 1), 2);
    EXPECT_EQ(sr::ApprovalRowOf(docs, 0), -1);
    // The name alone is not enough: the same document is not found under an empty execution,
    // because its row belongs to "02".
    EXPECT_EQ(sr::DocRowByName(docs, u("Габаритный чертеж"), u("02")), 1);
    EXPECT_EQ(sr::DocRowByName(docs, u("Габаритный чертеж"), QString()), -1);

    EXPECT_EQ(sr::RemoveApprovalSheet(docs, u("ГЧ"), u("00"), u("02")), -1);
    // Returns the index the sheet had before it was removed; the document itself stays.
    EXPECT_EQ(sr::RemoveApprovalSheet(docs, u("ГЧ"), u("01"), u("02")), 2);
    EXPECT_EQ(sectMarkShow(docs), (QStringList{u("СБ//00"), u("ГЧ/02/01"), u("ТУ//00")}));
}

TEST(SectTextRules, ANameKeyChangesOnlyTheLineLayout)
{
    using R = sr::NameKeyResult;
    const QString crlf = u("\r\n");
    // Text and cursor are those after the key has acted, and a line break counts as two
    // characters. Enter after «Бо» leaves the cursor at 4; restoring the name takes the break out
    // again and puts it at 2. Where Enter falls at a blank, the break replaces the blank, so 7
    // becomes 6. Joining two lines puts a blank back between them: after Backspace the cursor goes
    // behind it, from 4 to 5, after Delete it stays at 4.
    const struct {
        const char* what;
        const char* stored;
        QString text;
        int cursor;
        int key;
        R::Kind kind;
        QString result;
        int resultCursor;
    } cases[] = {
        {"Enter inside a word", "Болт М12", u("Бо") + crlf + u("лт М12"), 4, 13, R::Restore,
         u("Болт М12"), 2},
        {"Enter at a blank", "Болт М12х60", u("Болт ") + crlf + u("М12х60"), 7, 13, R::Learn,
         u("Болт") + crlf + u("М12х60"), 6},
        {"Enter before a blank", "Болт М12х60", u("Болт") + crlf + u(" М12х60"), 6, 13, R::Learn,
         u("Болт") + crlf + u("М12х60"), 6},
        {"Backspace at a line's start", "Болт\r\nМ12х60", u("БолтМ12х60"), 4, 8, R::Learn,
         u("Болт М12х60"), 5},
        {"Delete at a line's end", "Болт\r\nМ12х60", u("БолтМ12х60"), 4, 46, R::Learn,
         u("Болт М12х60"), 4},
        {"a typed letter", "Болт", u("Болтх"), 5, 88, R::Restore, u("Болт"), 5},
        {"Backspace inside a word", "Болт М12", u("Бол М12"), 3, 8, R::Restore, u("Болт М12"), 4},
        {"a cursor computed below 0", "АБ", crlf + u("АБ"), 1, 13, R::Restore, u("АБ"), 0},
        {"an arrow key", "Болт", u("Болтх"), 5, 37, R::Nothing, QString(), 0},
        {"no stored text", "", u("Болтх"), 5, 88, R::Nothing, QString(), 0},
        {"the stored text", "Болт", u("Болт"), 2, 88, R::Nothing, QString(), 0},
    };
    for (const auto& c : cases) {
        const R r = sr::NameKeyUp(u(c.stored), c.text, c.cursor, c.key);
        EXPECT_EQ(r.kind, c.kind) << c.what;
        // With Nothing the text and cursor in the table are only fillers, so they are not
        // compared.
        if (c.kind == R::Nothing) continue;
        EXPECT_EQ(r.text, c.result) << c.what;
        EXPECT_EQ(r.cursor, c.resultCursor) << c.what;
    }
}

TEST(SectTextRules, NoteBreaksAndNotesLines)
{
    // With two formats listed, the note is preceded by a line naming them after "*)"; with a
    // single format it stays as it is.
    EXPECT_EQ(sr::NoteLearnText(u("A4, A3"), u("Допускается")), u("*) A4, A3\r\nДопускается"));
    EXPECT_EQ(sr::NoteLearnText(u("A4"), u("Допускается")), u("Допускается"));
    EXPECT_EQ(sr::NoteLearnColumn(u("А")), u("SP_PRMA"));
    EXPECT_EQ(sr::NoteLearnColumn(u("Б")), u("SP_PRMB"));
    // An empty text gives one empty line, not an empty list.
    EXPECT_EQ(sr::NotesOfText(QString()).lines(), QStringList{QString()});
    EXPECT_EQ(sr::NotesOfText(u("1 Допуск\r\n2 Покрытие")).lines(),
              (QStringList{u("1 Допуск"), u("2 Покрытие")}));
}

TEST(SectOrderRules, MovesAndTheNumbersOfTheDocuments)
{
    // The target is -1 whenever there is nowhere to go: past either end, with no row chosen (-1)
    // or in an empty list. Row 2 of 3 moved down would be row 3, which does not exist.
    const struct {
        int row, rows;
        bool down;
        int to;
    } moves[] = {{0, 3, true, 1},  {2, 3, true, -1},  {0, 3, false, -1},
                 {2, 3, false, 1}, {-1, 3, true, -1}, {0, 0, true, -1}};
    for (const auto& m : moves)
        EXPECT_EQ(sr::MoveTargetRow(m.row, m.rows, m.down), m.to) << m.row << m.down;

    // «СБ» (000) and «ГЧ» (010) exchange their numbers: every document of either kind takes
    // its kind's new number, approval sheets stay after their documents.
    velto::DokuArray docs = sectMarkRows(
        {{&kSb, "01/00"}, {&kSb, "01/00/ЛУ"}, {&kGch, "01/00"}, {&kSb, "02/00"}, {&kTu, "/00"}});
    // Both numbers have to be exchanged in one step. Changing 000 to 010 first and then 010 to 000
    // would give both kinds the number 000. The rows are then put in order of the new numbers,
    // which brings «ГЧ» to the front.
    sr::RenumberDocuments(docs, u("000"), u("010"), u("010"), u("000"));
    EXPECT_EQ(sectMarkShow(docs), (QStringList{u("ГЧ/01/00"), u("СБ/01/00"), u("СБ-ЛУ/01/00"),
                                               u("СБ/02/00"), u("ТУ//00")}));
    for (int i : {1, 2, 3})
        EXPECT_EQ(docs.at(Doku::Numb, i), u("010")) << i;
    EXPECT_EQ(docs.at(Doku::Numb, 0), u("000"));

    QVector<QStringList> kinds = {kSb, kGch};
    // At this point the «СБ» rows carry 010, which is the number of «ГЧ» in this table, so a match
    // by number would pick the wrong kind. The rows take their own kind's number but are not
    // sorted again: 010 stays ahead of 007.
    kinds[0][Doku::Numb] = u("007");
    sr::NumbersFromKinds(docs, kinds);
    EXPECT_EQ(docs.at(Doku::Numb, 1), u("007"));
    EXPECT_EQ(docs.at(Doku::Numb, 0), u("010"));

    QVector<QStringList> reloaded = {kGch, kSb};
    QVector<QStringList> before = {kSb, kGch};
    // The two tables list the kinds in different order, so the changed name must reach «СБ» at
    // index 1 by its kind and not by its position.
    before[0][Doku::NaimLine] = u("Чертеж сборочный");
    sr::KeepKindNames(reloaded, before);
    EXPECT_EQ(reloaded[1][Doku::NaimLine], u("Чертеж сборочный"));
    EXPECT_EQ(reloaded[0][Doku::NaimLine], u("Габаритный чертеж"));
}

TEST(SectSplitterRules, TheSplitterStaysBetweenTheTreesWhichFollowIt)
{
    // tvVar from 420, tvSect from 3840, 2475 high; the splitter 75 high.
    const struct {
        // The two free moves fit top + y - 30: 3660 + 30 - 30 = 3660 and 1000 + 130 - 30 = 1100.
        // The others meet the bounds, 420 + 75 = 495 above and 3840 + 2475 - 150 = 6165 below.
        float top, y, want;
    } cases[] = {{3660, 30, 3660}, {3660, -4000, 495}, {3660, 9000, 6165}, {1000, 130, 1100}};
    for (const auto& c : cases)
        EXPECT_FLOAT_EQ(sr::SplitterDragTop(c.top, c.y, 75, 420, 3840, 2475), c.want) << c.y;
    // The last argument is the common bottom edge. The upper tree gets 4597.5 - 420 = 4177.5, the
    // lower one starts under the splitter at 4597.5 + 75 = 4672.5 and gets the remaining 6330 -
    // 4672.5 = 1657.5.
    const sr::TreesLayout l = sr::TreesAtSplitter(4597.5f, 75, 420, 6330);
    EXPECT_FLOAT_EQ(l.varHeight, 4177.5f);
    EXPECT_FLOAT_EQ(l.sectTop, 4672.5f);
    EXPECT_FLOAT_EQ(l.sectHeight, 1657.5f);
}
