// Document rows of the documentation section: presence, approval sheets, adding and deleting.

#include "clsSpecificationTestFixture.h"

#include "platform/workbook/RangeFormat.h"

#include <gtest/gtest.h>

using namespace spec_fixture;

namespace {

// Passed as the last argument of DocumentAdd, this suffix asks for the approval sheet of a
// document; an empty string asks for the document itself.
const QString kLU = QStringLiteral("-ЛУ");

// The document kinds in their order: field 4 the code, field 6 the printed name.
clsSpecification::Table kinds()
{
    // The tests pass a kind as its index in this list: 0 is СБ, 1 ВО, 2 ТЧ and 3 Э3. The order
    // matters, since a new document is placed by it among those already in the section.
    auto kind = [](const char* code, const char* name) {
        QStringList k(12);
        k[4] = QString::fromUtf8(code);
        k[6] = QString::fromUtf8(name);
        return k;
    };
    // The line break inside the last name makes that document take two rows in the sheet.
    return {kind("СБ", "Сборочный чертеж"), kind("ВО", "Чертеж общего вида"),
            kind("ТЧ", "Теоретический чертеж"),
            kind("Э3", "Схема электрическая\r\nпринципиальная")};
}

QString doc(const char* code)
{
    // The blank between designation and code is part of the key: LuExist does not find a code that
    // is glued to the designation.
    return kOboz + u' ' + QString::fromUtf8(code);
}

// The documentation heading at 3 and an empty row below it.
void documentation(SpecSheet& s)
{
    s.heading(3, kDocs);
}

} // namespace

TEST(SpecDocumentAdd, IntoABareSheetLeavesOneEmptyRowBelowTheHeading)
{
    SpecSheet s;
    // With no documentation section in the sheet the call has to make one: heading in row 3, an
    // empty row 4, and the document in row 5.
    s.spec.DocumentAdd(s.sheet, *s.g, QStringLiteral("А1"), kinds(), 0, s.flag, QString());
    EXPECT_EQ(s.name(3), kDocs);
    EXPECT_EQ(s.name(4), QString());
    EXPECT_EQ(s.oboz(5), doc("СБ"));
    EXPECT_EQ(s.name(5), QStringLiteral("Сборочный чертеж"));
    EXPECT_FALSE(s.flag);
    EXPECT_TRUE(s.app.ScreenUpdating);
}

TEST(SpecDocumentAdd, FormatCellRule)
{
    struct Case {
        const char* format;
        const char* cell;
        const char* note;
    };
    // A plain format goes straight into the format cell. For "А4х3" the cell gets the mark "*)"
    // and the format itself moves to the note column behind the same mark.
    for (const Case& c : {Case{"А4", "А4", ""}, Case{"А4х3", "*)", "*) А4х3"}}) {
        SpecSheet s;
        documentation(s);
        s.spec.DocumentAdd(s.sheet, *s.g, u8(c.format), kinds(), 1, s.flag, QString());
        EXPECT_EQ(s.oboz(5), doc("ВО"));
        EXPECT_EQ(s.text(5, s.cFr), u8(c.cell));
        EXPECT_EQ(s.text(5, s.cPr), u8(c.note));
        // the same kind again rewrites the format of its row, and makes no second row
        s.spec.DocumentAdd(s.sheet, *s.g, QStringLiteral("А3"), kinds(), 1, s.flag, QString());
        EXPECT_EQ(s.text(5, s.cFr), QStringLiteral("А3"));
        // The note has to go with the old format; otherwise "*) А4х3" would stay beside a cell
        // that now says А3.
        EXPECT_EQ(s.text(5, s.cPr), QString());
        EXPECT_EQ(s.oboz(6), QString());
        EXPECT_EQ(s.last(), 5);
    }
}

TEST(SpecDocumentAdd, KindGoesAfterTheEarlierKindAndItsApprovalSheet)
{
    SpecSheet s;
    documentation(s);
    s.entry(5, doc("СБ"), QStringLiteral("Сборочный чертеж"));
    s.entry(6, doc("СБ") + kLU, QStringLiteral("Сборочный чертеж."));
    s.entry(7, QString(), QStringLiteral("Лист утверждения"));
    s.entry(8, doc("Э3"), QStringLiteral("Схема электрическая"));
    s.entry(9, QString(), QStringLiteral("принципиальная"));
    // Kind 2 comes after kind 0, whose approval sheet fills rows 6 and 7, and before kind 3 in row
    // 8. So the new row is inserted at 8, and both rows of the scheme move down by one, to 9 and
    // 10.
    s.spec.DocumentAdd(s.sheet, *s.g, QStringLiteral("А1"), kinds(), 2, s.flag, QString());
    EXPECT_EQ(s.oboz(7), QString());
    EXPECT_EQ(s.oboz(8), doc("ТЧ"));
    EXPECT_EQ(s.name(8), QStringLiteral("Теоретический чертеж"));
    EXPECT_EQ(s.oboz(9), doc("Э3"));
    EXPECT_EQ(s.name(10), QStringLiteral("принципиальная"));
}

TEST(SpecDocumentAdd, NameOfTwoLinesTakesTwoRows)
{
    SpecSheet s;
    documentation(s);
    s.entry(5, doc("СБ"), QStringLiteral("Сборочный чертеж"));
    s.heading(7, QStringLiteral("Детали"));
    // Two rows are needed here and the empty row before the next section must survive, so "Детали"
    // moves from 7 to 9 and row 8 is left empty. Designation and format stand in the first row of
    // the document, the second carries just the rest of the name.
    s.spec.DocumentAdd(s.sheet, *s.g, QStringLiteral("А3"), kinds(), 3, s.flag, QString());
    EXPECT_EQ(s.oboz(6), doc("Э3"));
    EXPECT_EQ(s.name(6), QStringLiteral("Схема электрическая"));
    EXPECT_EQ(s.oboz(7), QString());
    EXPECT_EQ(s.name(7), QStringLiteral("принципиальная"));
    EXPECT_EQ(s.text(7, s.cFr), QString());
    EXPECT_EQ(s.name(8), QString());
    EXPECT_EQ(s.name(9), QStringLiteral("Детали"));
}

TEST(SpecDocumentAdd, ApprovalSheetTakesTwoRowsBelowItsDocument)
{
    SpecSheet s;
    documentation(s);
    s.entry(5, doc("СБ"), QStringLiteral("Сборочный чертеж"));
    s.entry(6, doc("Э3"), QStringLiteral("Схема"));
    // The document itself is already in row 5. Its approval sheet goes in at 6 and 7, with the
    // document's name closed by a full stop and "Лист утверждения" below it, which pushes the
    // scheme from 6 to 8.
    s.spec.DocumentAdd(s.sheet, *s.g, QStringLiteral("А4"), kinds(), 0, s.flag, kLU);
    EXPECT_EQ(s.oboz(6), doc("СБ") + kLU);
    EXPECT_EQ(s.name(6), QStringLiteral("Сборочный чертеж."));
    EXPECT_EQ(s.oboz(7), QString());
    EXPECT_EQ(s.name(7), QStringLiteral("Лист утверждения"));
    EXPECT_EQ(s.oboz(8), doc("Э3"));
    EXPECT_TRUE(s.spec.LuExist(s.sheet, QStringLiteral("СБ-ЛУ")));
}

TEST(SpecDocumentAdd, KindsAreLookedForInTheDocumentationSectionOnly)
{
    SpecSheet s;
    documentation(s);
    s.entry(5, doc("СБ"), QStringLiteral("Сборочный чертеж"));
    s.heading(7, QStringLiteral("Детали"));
    // a part whose designation holds " ВО" must not count as a present kind
    s.entry(9, QStringLiteral("АБВГ.301110.001 ВО"), QStringLiteral("Деталь"));
    // If the part in row 9 were taken for an existing ВО, its format would be rewritten and no row
    // added. The move of that part to row 10 shows that a row was inserted above it.
    s.spec.DocumentAdd(s.sheet, *s.g, QStringLiteral("А1"), kinds(), 1, s.flag, QString());
    EXPECT_EQ(s.oboz(6), doc("ВО"));
    EXPECT_EQ(s.name(8), QStringLiteral("Детали"));
    EXPECT_EQ(s.oboz(10), QStringLiteral("АБВГ.301110.001 ВО"));
}

TEST(SpecDocumentAdd, LinesAreRedrawnOnceTheFlagIsCleared)
{
    SpecSheet s;
    documentation(s);
    // Twenty-six filled rows reach beyond row 24, the last of the first page, so the sheet holds a
    // page boundary to draw.
    for (int r = 5; r <= 30; ++r)
        s.entry(r, doc("СБ") + QString::number(r), QStringLiteral("Документ"));
    s.spec.DocumentAdd(s.sheet, *s.g, QStringLiteral("А1"), kinds(), 3, s.flag, QString());
    const wb::Border b = s.sheet->Cells(24, 1).Borders(wb::xl::EdgeBottom).border();
    EXPECT_EQ(b.lineStyle, wb::xl::DashDot) << "the page-boundary line of the first page";
    EXPECT_FALSE(s.flag);
}

TEST(SpecDocumentAdd, MissingTitleChangesNothing)
{
    SpecSheet s;
    // A shortened title means that the designation column cannot be found. The call then says so
    // once and leaves before it writes: the last used row is still 1.
    s.put(1, 4, QStringLiteral("Обозн."));
    s.spec.DocumentAdd(s.sheet, *s.g, QStringLiteral("А1"), kinds(), 0, s.flag, QString());
    EXPECT_EQ(s.last(), 1);
    // The assertion on the count ends the test if there is no message, so last() is not asked of
    // an empty list.
    ASSERT_EQ(s.responder.messages().size(), 1u);
    EXPECT_TRUE(
        s.responder.last().text.contains(u8("DocumentAdd: не найден заголовок \"Обозначение\"")));
    EXPECT_FALSE(s.flag);
    EXPECT_TRUE(s.app.ScreenUpdating);
}

TEST(SpecDocumentAdd, WorkbookWithoutListSheetChangesNothing)
{
    SpecSheet s(SpecSheet::A, false);
    s.spec.DocumentAdd(s.sheet, *s.g, QStringLiteral("А1"), kinds(), 0, s.flag, QString());
    EXPECT_EQ(s.last(), 1);
    ASSERT_EQ(s.responder.messages().size(), 1u);
    EXPECT_TRUE(s.responder.last().text.contains(u8("DocumentAdd: не найден заголовок \"Лист\"")));
}

// A failure inside the change (here the sheet is full, so no row can be inserted) must not
// leave the caller's flag set: the dialog would then ignore every later edit of the user.
TEST(SpecDocumentAdd, FailureLeavesFlagAndScreenAsTheyWere)
{
    SpecSheet s;
    documentation(s);
    // Text in the very last row makes every row insertion fail, because it would be pushed off the
    // sheet.
    s.put(wb::MaxRows, 1, QStringLiteral("конец"));
    // DocumentAdd lets the failure through to its caller, whereas DocumentDel turns it into a
    // message. Flag, screen updating and alerts must be restored on this way out as well.
    EXPECT_ANY_THROW(
        s.spec.DocumentAdd(s.sheet, *s.g, QStringLiteral("А1"), kinds(), 0, s.flag, QString()));
    EXPECT_FALSE(s.flag);
    EXPECT_TRUE(s.app.ScreenUpdating);
    EXPECT_TRUE(s.app.DisplayAlerts);
}

TEST(SpecDocumentDel, DocumentGoesWithItsContinuationRows)
{
    SpecSheet s;
    documentation(s);
    s.entry(5, doc("ВО"), QStringLiteral("Чертеж"));
    s.entry(6, QString(), QStringLiteral("общего"));
    s.entry(7, QString(), QStringLiteral("вида"));
    s.entry(9, doc("Э3"), QStringLiteral("Схема"));
    // Both strings are passed as variables because DocumentDel may change them, as the approval
    // sheet test shows.
    QString oboz = doc("ВО"), lu;
    // Rows without a designation belong to the document above them, so 5, 6 and 7 go together. The
    // empty row 8 moves up to 5 and the scheme from 9 to 6.
    s.spec.DocumentDel(s.sheet, *s.g, kDocs, oboz, s.flag, lu);
    EXPECT_EQ(s.name(5), QString()) << "the one empty row after it stays";
    EXPECT_EQ(s.oboz(6), doc("Э3"));
    EXPECT_FALSE(s.flag);
    EXPECT_TRUE(s.app.DisplayAlerts);
}

TEST(SpecDocumentDel, ApprovalSheetWithOrWithoutItsDocument)
{
    {
        SpecSheet s;
        documentation(s);
        s.entry(5, doc("СБ"), QStringLiteral("Сборочный чертеж"));
        s.entry(6, doc("СБ") + kLU, QStringLiteral("Сборочный чертеж."));
        s.entry(7, QString(), QStringLiteral("Лист утверждения"));
        s.entry(8, doc("Э3"), QStringLiteral("Схема"));
        QString oboz = doc("СБ"), lu = kLU;
        // With the suffix given, the document and its approval sheet go in one call: rows 5 to 7
        // are removed and the scheme moves from 8 to 5. On return the designation has the suffix
        // added and the suffix is empty, so a caller that needs the old values has to keep copies.
        s.spec.DocumentDel(s.sheet, *s.g, kDocs, oboz, s.flag, lu);
        EXPECT_EQ(s.oboz(5), doc("Э3"));
        EXPECT_EQ(oboz, doc("СБ") + kLU);
        EXPECT_EQ(lu, QString());
    }
    {
        SpecSheet s;
        documentation(s);
        s.entry(5, doc("СБ") + kLU, QStringLiteral("Сборочный чертеж."));
        s.entry(6, QString(), QStringLiteral("Лист утверждения"));
        s.entry(7, doc("Э3"), QStringLiteral("Схема"));
        QString oboz = doc("СБ"), lu = kLU;
        // The document itself is absent here, which must not stop the approval sheet from being
        // removed: its two rows go, while the heading and the empty row under it stay.
        s.spec.DocumentDel(s.sheet, *s.g, kDocs, oboz, s.flag, lu);
        EXPECT_EQ(s.oboz(5), doc("Э3"));
        EXPECT_EQ(s.name(4), QString());
        EXPECT_EQ(s.name(3), kDocs);
    }
}

TEST(SpecDocumentDel, MissingDocumentChangesNothing)
{
    SpecSheet s;
    documentation(s);
    s.entry(5, doc("СБ"), QStringLiteral("Сборочный чертеж"));
    s.app.ScreenUpdating = true;
    QString oboz = doc("ВО"), lu;
    // A document that is not there is no error: no message is shown, and the designation comes
    // back unchanged.
    s.spec.DocumentDel(s.sheet, *s.g, kDocs, oboz, s.flag, lu);
    EXPECT_EQ(s.oboz(5), doc("СБ"));
    EXPECT_EQ(oboz, doc("ВО"));
    EXPECT_TRUE(s.app.ScreenUpdating);
    EXPECT_TRUE(s.responder.messages().empty());
}

TEST(SpecLuExist, NeedsABlankBeforeTheCode)
{
    SpecSheet s;
    documentation(s);
    s.entry(5, kOboz + QStringLiteral("СБ-ЛУ"), QStringLiteral("Лист"));
    EXPECT_FALSE(s.spec.LuExist(s.sheet, QStringLiteral("СБ-ЛУ")));
    s.entry(6, doc("СБ-ЛУ"), QStringLiteral("Лист"));
    EXPECT_TRUE(s.spec.LuExist(s.sheet, QStringLiteral("СБ-ЛУ")));
    // A default-made Sheet refers to no worksheet, and the answer for it is a plain false.
    clsSpecification::Sheet none;
    EXPECT_FALSE(s.spec.LuExist(none, QStringLiteral("СБ-ЛУ")));
}

TEST(SpecLuExist, PartOfACellSearchIsNotRemembered)
{
    SpecSheet s;
    wb::FindOptions& o = s.app.findOptions();
    // The code is just a part of the cell text, so a search by whole cells would miss it. LuExist
    // has to look for parts on its own account and leave the remembered options as they are.
    o.lookAt = wb::xl::Whole;
    o.matchCase = false;
    s.entry(5, doc("СБ-ЛУ"), QStringLiteral("Лист"));
    EXPECT_TRUE(s.spec.LuExist(s.sheet, QStringLiteral("СБ-ЛУ")));
    EXPECT_EQ(o.lookAt, wb::xl::Whole);
    EXPECT_FALSE(o.matchCase);
}

TEST(SpecPresence, EntriesOfTheListInRowOrder)
{
    SpecSheet s;
    s.heading(3, QStringLiteral("Детали"));
    s.entry(5, QStringLiteral("АБВГ.301110.003"), QStringLiteral("Вал"));
    s.put(5, s.cFr, QStringLiteral("А4"));
    s.entry(6, QStringLiteral("АБВГ.301110.001"), QStringLiteral("Корпус"));
    s.put(6, s.cFr, QStringLiteral("*)"));
    s.put(6, s.cPr, QStringLiteral("*) А4х3"));
    s.entry(7, QStringLiteral("АБВГ.301110.009"), QStringLiteral("Не из списка"));
    s.entry(8, QStringLiteral("АБВГ.301110.002"), QStringLiteral("Крышка"));
    s.heading(10, QStringLiteral("Стандартные изделия"));
    s.entry(11, QString(), QStringLiteral("Болт"));
    const clsSpecification::Table list{{QString(), QStringLiteral("АБВГ.301110.001")},
                                       {QString(), QStringLiteral("АБВГ.301110.002")},
                                       {QString(), QStringLiteral("АБВГ.301110.003")}};
    const clsSpecification::Table found =
        s.spec.PresenceOfDocument(s.sheet, QStringLiteral("Детали"), list);
    ASSERT_EQ(found.size(), 3);
    EXPECT_EQ(found[0], (QStringList{QStringLiteral("А4"), QStringLiteral("АБВГ.301110.003")}));
    EXPECT_EQ(found[1],
              (QStringList{QStringLiteral("*) А4х3"), QStringLiteral("АБВГ.301110.001")}));
    EXPECT_EQ(found[2], (QStringList{QString(), QStringLiteral("АБВГ.301110.002")}));
    EXPECT_TRUE(s.spec.PresenceOfDocument(s.sheet, QStringLiteral("Комплексы"), list).isEmpty());
}

TEST(SpecPresence, DocumentsAreMatchedByTheirCode)
{
    SpecSheet s;
    documentation(s);
    s.entry(5, doc("СБ"), QStringLiteral("Сборочный чертеж"));
    s.put(5, s.cFr, QStringLiteral("А1"));
    // A row with a name but no designation continues the document above it and must not add an
    // entry of its own.
    s.entry(6, QString(), QStringLiteral("-"));
    QStringList wanted(12);
    wanted[0] = QStringLiteral("7");
    wanted[2] = QStringLiteral("база");
    wanted[4] = QStringLiteral("СБ");
    wanted[9] = QStringLiteral("9");
    // The document is recognised by field 4, its code. Fields 0, 2 and 9 are carried over from the
    // wanted entry, the value of field 9 appears again in field 10, and the format read from the
    // sheet goes into field 7.
    const clsSpecification::Table found = s.spec.PresenceOfDocument(s.sheet, kDocs, {wanted});
    ASSERT_EQ(found.size(), 1);
    const QStringList& e = found[0];
    ASSERT_EQ(e.size(), 11);
    EXPECT_EQ(e[0], QStringLiteral("7"));
    EXPECT_EQ(e[2], QStringLiteral("база"));
    EXPECT_EQ(e[3], QStringLiteral("00"));
    EXPECT_EQ(e[4], QStringLiteral("СБ"));
    EXPECT_EQ(e[7], QStringLiteral("А1"));
    EXPECT_EQ(e[9], QStringLiteral("9"));
    EXPECT_EQ(e[10], QStringLiteral("9"));
}

// The redraw after the deletion moves a record that a page break would split; on a full sheet
// that insertion fails. The failure is said under the member's name and the caller's flag is
// not left set.
TEST(SpecDocumentDel, FailureIsSaidAndTheFlagIsCleared)
{
    SpecSheet s;
    // Records are moved over a page break under this option, and without it the redraw would have
    // no row to insert and so nothing to fail on.
    velto::ctx().settings->CarryOfRecords = true;
    documentation(s);
    s.entry(5, doc("ВО"), QStringLiteral("Чертеж общего вида"));
    for (int r = 6; r <= 23; ++r)
        s.entry(r, doc("Д") + QString::number(r), QStringLiteral("Документ"));
    s.entry(24, doc("Э3"), QStringLiteral("Схема электрическая"));
    s.entry(25, QString(), QStringLiteral("принципиальная"));
    s.put(wb::MaxRows, 1, QStringLiteral("конец"));
    QString oboz = doc("ВО"), lu;
    s.spec.DocumentDel(s.sheet, *s.g, kDocs, oboz, s.flag, lu);
    // The deletion is done before the redraw fails and is not taken back: the document of row 6
    // now stands in row 5.
    EXPECT_EQ(s.oboz(5), doc("Д") + QStringLiteral("6"));
    ASSERT_EQ(s.responder.messages().size(), 1u);
    EXPECT_TRUE(s.responder.last().text.startsWith(u8("DocumentDel: ")));
    EXPECT_FALSE(s.flag);
    EXPECT_TRUE(s.app.ScreenUpdating);
    EXPECT_TRUE(s.app.DisplayAlerts);
}
