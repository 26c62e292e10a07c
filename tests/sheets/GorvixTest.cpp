#include "attributes/clsAttDoc.h"
#include "core/Context.h"
#include "core/Settings.h"
#include "platform/runtime/Error.h"
#include "platform/workbook/Xlsx.h"
#include "sheets/clsGorvix.h"
#include "support/TestSupport.h"

#include "GorvixTestAccess.h"
#include <QTemporaryDir>

#include <functional>
#include <gtest/gtest.h>
#include <tuple>

// The names of this file's own, kept apart from the sources compiled with it in one unit.
namespace gorvix_test {

using A = GorvixTestAccess;

namespace {

struct Fixture {
    velto::ContextScope scope;
    testing_support::ScriptedResponder responder;
    wb::Application app;
    wb::Workbook* book = app.addWorkbook();
    clsGorvix g{*scope.context().settings};
    clsGorvix::Sheet sheet(int i) { return book->sheet(i)->shared_from_this(); }
    void header(int sheetNo, const QStringList& cells, const QStringList& titles)
    {
        for (int i = 0; i < cells.size(); ++i)
            book->sheet(sheetNo)->range(cells[i]).setValue(titles[i]);
    }
};

const QStringList kSpaRu = {QStringLiteral("Формат"),       QStringLiteral("Зона"),
                            QStringLiteral("Поз."),         QStringLiteral("Обозначение"),
                            QStringLiteral("Наименование"), QStringLiteral("Кол."),
                            QStringLiteral("Приме-\nчание")};
const QStringList kSpaEn = {QStringLiteral("Size"),  QStringLiteral("Zone"),
                            QStringLiteral("Item"),  QStringLiteral("Designation"),
                            QStringLiteral("Name"),  QStringLiteral("Quant"),
                            QStringLiteral("Remark")};
const QStringList kEditCells = {QStringLiteral("A1"), QStringLiteral("B1"), QStringLiteral("C1"),
                                QStringLiteral("D1"), QStringLiteral("E1"), QStringLiteral("F1"),
                                QStringLiteral("G1"), QStringLiteral("H1")};

} // namespace

// The states keep the codes the recognition returns and forming and rollback dispatch on: each
// kind's edit code, its formed code one more (both lists of elements share one), which of them
// are formed documents, and the page each kind is formed on ('S' a specification).
TEST(Gorvix, EachKindIsFormedIntoItsEditCodePlusOne)
{
    using S = DocumentState;
    const std::tuple<S, int, S, int, char> kinds[] = {
        {S::SpaEdit, 1, S::SpaFormed, 2, 'S'}, {S::SpbEdit, 3, S::SpbFormed, 4, 'S'},
        {S::VsaEdit, 5, S::VsaFormed, 6, '3'}, {S::PeZonesEdit, 7, S::PeFormed, 9, '4'},
        {S::PeEdit, 8, S::PeFormed, 9, '4'},   {S::VpaEdit, 10, S::VpaFormed, 11, '3'},
        {S::ViEdit, 12, S::ViFormed, 13, '3'}, {S::VdeaEdit, 14, S::VdeaFormed, 15, '3'},
        {S::VnEdit, 16, S::VnFormed, 17, '4'}, {S::TbEdit, 18, S::TbFormed, 19, '4'},
        {S::VeEdit, 20, S::VeFormed, 21, '4'}, {S::VfEdit, 22, S::VfFormed, 23, '4'},
        {S::UdEdit, 24, S::UdFormed, 25, '4'},
    };
    for (const auto& [edit, editCode, formed, formedCode, page] : kinds) {
        EXPECT_EQ(int(edit), editCode);
        EXPECT_EQ(int(formed), formedCode);
        EXPECT_FALSE(IsFormed(edit)) << editCode;
        EXPECT_TRUE(IsFormed(formed)) << formedCode;
        EXPECT_EQ(IsSpecification(edit), page == 'S') << editCode;
        EXPECT_EQ(IsSpecification(formed), page == 'S') << formedCode;
        EXPECT_EQ(IsSpecificationEdit(edit), page == 'S') << editCode;
        EXPECT_EQ(IsA3ListEdit(edit), page == '3') << editCode;
        EXPECT_EQ(IsA4ListEdit(edit), page == '4') << editCode;
        EXPECT_FALSE(IsSpecificationEdit(formed) || IsA3ListEdit(formed) || IsA4ListEdit(formed))
            << formedCode;
    }
    EXPECT_EQ(int(S::None), 0);
    EXPECT_FALSE(IsFormed(S::None) || IsSpecification(S::None) || IsA3ListEdit(S::None) ||
                 IsA4ListEdit(S::None));
}

TEST(Gorvix, CodesAndFontSizes)
{
    EXPECT_EQ(clsGorvix::CONTENTROWS_VPA1(), 25);
    EXPECT_EQ(clsGorvix::CONTENTROWS_VPA2(), 28);
    EXPECT_EQ(clsGorvix::SPA_EDIT() + 1, clsGorvix::SPA_FORM());
    EXPECT_EQ(clsGorvix::PE_EDIT_Z(), 7);
    EXPECT_EQ(clsGorvix::PE_EDIT(), 8);
    EXPECT_EQ(clsGorvix::VPA_EDIT(), 10);
    EXPECT_EQ(A::size(QStringLiteral("ISOCPEUR"), 14, 12, 10), 14);
    EXPECT_EQ(A::size(QStringLiteral("Arial"), 14, 12, 10), 12);
    EXPECT_EQ(A::size(QStringLiteral("isocpeur"), 14, 12, 10), 10);
    EXPECT_DOUBLE_EQ(A::size(QStringLiteral("Times"), 8.5, 9.0, 9.5), 9.5);
}

TEST(Gorvix, EditableSpecificationHeadersInBothLanguagesGiveStateOne)
{
    for (const QStringList& titles : {kSpaRu, kSpaEn}) {
        Fixture f;
        f.header(1, kEditCells.mid(0, 7), titles);
        clsGorvix::Sheet s = f.sheet(1);
        int rowHead = 0, colFrmt = -5, colPrim = -5;
        EXPECT_EQ(int(f.g.StateOfDocument(s, rowHead, colFrmt, colPrim)), 1);
        EXPECT_EQ(rowHead, 1);
        EXPECT_EQ(colFrmt, 1);
        EXPECT_EQ(colPrim, 7);
    }
    Fixture mixed;
    QStringList t = kSpaRu;
    t[3] = kSpaEn[3];
    mixed.header(1, kEditCells.mid(0, 7), t);
    clsGorvix::Sheet s = mixed.sheet(1);
    int rowHead = 0, colFrmt = -5, colPrim = -5;
    EXPECT_EQ(int(mixed.g.StateOfDocument(s, rowHead, colFrmt, colPrim)), 0);
    EXPECT_EQ(colFrmt, -5);
    EXPECT_EQ(colPrim, -5);
}

TEST(Gorvix, RecognitionTable)
{
    struct Case {
        QStringList cells;
        QStringList titles;
        int state;
        int rowHead;
        int colPrim;
    };
    const QString spb6 = QStringLiteral("Кол. на исполн.");
    QStringList spb = kSpaRu;
    spb[5] = spb6;
    spb[6] = QStringLiteral("Примечание");
    auto cells = [](const char* s) { return QString::fromLatin1(s).split(u' '); };
    const QString d = QStringLiteral("Обозначение"), dl = QStringLiteral("Oбозначение");
    auto vs = [&](const QString& b, const QString& e) {
        return QStringList{QStringLiteral("№ строки"),
                           b,
                           QStringLiteral("Наименование"),
                           QStringLiteral("Куда входит"),
                           e,
                           QStringLiteral("Кол."),
                           QStringLiteral("Общее\nкол."),
                           QStringLiteral("Примечание")};
    };
    QStringList vpa = {
        QStringLiteral("№ строки"),      QStringLiteral("Наименование"),
        QStringLiteral("Код продукции"), QStringLiteral("Обозначение\nдокумента\nна поставку"),
        QStringLiteral("Поставщик"),     QStringLiteral("Куда входит (обозначение)"),
        QStringLiteral("Количество"),    QStringLiteral("Приме-\nчание")};
    QStringList crlf = kSpaRu;
    crlf[6] = QStringLiteral("Приме-\r\nчание");
    QStringList trailing = kSpaRu;
    trailing[0] = QStringLiteral("Формат ");
    const Case cases[] = {
        {cells("C1 D1 E1 G1 P1 V1 X1"), kSpaRu, 2, 1, 24},
        {cells("C1 D1 E1 G1 K1 M1 N1"), kSpaEn, 2, 1, 14},
        {cells("C1 D1 E1 I1 K1 L1"),
         {kSpaRu[0], kSpaRu[2], kSpaRu[3], kSpaRu[4], kSpaRu[5], QStringLiteral("Прим.")},
         2,
         1,
         12},
        {cells("C1 D1 E1 I1 K1 L1"),
         {kSpaRu[0], kSpaRu[2], kSpaRu[3], kSpaRu[4], kSpaRu[5], kSpaRu[6]},
         0,
         1,
         -5},
        {cells("A1 B1 C1 D1 E1 F1 P1"), spb, 3, 1, 16},
        {cells("B3 D3 F3 G3 J3 P3 AD3"), spb, 4, 3, 30},
        {cells("A1 B1 C1 D1 D2 E2 F1 G1"), vs(d, d), 5, 1, -5},
        {cells("A1 B1 C1 D1 D2 E2 F1 G1"), vs(dl, dl), 14, 1, -5},
        {cells("A1 B1 C1 D1 D2 E2 F1 G1"), vs(dl, d), 0, 1, -5},
        {cells("A1 B1 C1 D1 E1 F1 G1 K1"), vpa, 10, 1, -5},
        {cells("A1 B1 C1 D1 E1 F1 G1"), crlf, 0, 1, -5},
        {cells("A1 B1 C1 D1 E1 F1 G1"), trailing, 0, 1, -5},
        {cells("B1 C1 D1 E1 F1 G1 H1"), kSpaRu, 0, 1, -5}, // a column inserted in front
        {cells("A1 B1 C1 D1 E1"),
         {QStringLiteral("Зона"), QStringLiteral("Поз.\nобозна-\nчение"),
          QStringLiteral("Наименование"), QStringLiteral("Кол."), QStringLiteral("Примечание")},
         7,
         1,
         -5},
    };
    for (const Case& c : cases) {
        Fixture f;
        f.header(1, c.cells, c.titles);
        clsGorvix::Sheet s = f.sheet(1);
        int rowHead = 0, colFrmt = -5, colPrim = -5;
        EXPECT_EQ(int(f.g.StateOfDocument(s, rowHead, colFrmt, colPrim)), c.state)
            << c.cells.join(u' ').toStdString();
        EXPECT_EQ(rowHead, c.rowHead);
        EXPECT_EQ(colPrim, c.colPrim);
        DocumentState sod = DocumentState::None;
        bool isSpb = false;
        const int form = f.g.DocumIsForm(s, sod, isSpb);
        EXPECT_EQ(int(sod), c.state);
        EXPECT_EQ(form, c.state == 0                                                      ? -1
                        : (c.state == 2 || c.state == 4 || c.state == 6 || c.state == 15) ? 1
                                                                                          : 0);
        EXPECT_EQ(isSpb, c.state == 3 || c.state == 4);
    }
}

TEST(Gorvix, EmptyReferenceUsesTheCurrentSheetAndParamOfSpecGivesTheGeometry)
{
    Fixture f;
    clsGorvix::Sheet none;
    int rowHead = 9, colFrmt = -5, colPrim = -5;
    EXPECT_EQ(int(f.g.StateOfDocument(none, rowHead, colFrmt, colPrim)), 0);
    EXPECT_EQ(rowHead, 1);
    EXPECT_TRUE(f.responder.messages().empty());
    f.header(1, QString::fromLatin1("A1 B1 C1 D1 E1 F1 P1").split(u' '),
             {kSpaRu[0], kSpaRu[1], kSpaRu[2], kSpaRu[3], kSpaRu[4],
              QStringLiteral("Кол. на исполн."), QStringLiteral("Примечание")});
    A::setCurrent(f.g, f.sheet(1));
    bool isSp = false, edit = false;
    int h = -1, c1 = -1, c2 = -1, r1 = -1, r2 = -1;
    f.g.ParamOfSpec(none, isSp, edit, h, c1, c2, r1, r2, rowHead, colFrmt, colPrim);
    EXPECT_EQ(none, f.sheet(1));
    EXPECT_TRUE(isSp);
    EXPECT_TRUE(edit);
    EXPECT_EQ((std::vector<int>{h, c1, c2, r1, r2}), (std::vector<int>{4, 14, 17, 27, 27}));
    EXPECT_EQ(colPrim, 16);
    clsGorvix::Sheet other = f.book->addSheet()->shared_from_this();
    h = c1 = c2 = r1 = r2 = -1;
    edit = true;
    f.g.ParamOfSpec(other, isSp, edit, h, c1, c2, r1, r2, rowHead, colFrmt, colPrim);
    EXPECT_FALSE(isSp);
    EXPECT_TRUE(edit);
    EXPECT_EQ(h, -1);
}

TEST(Gorvix, ASheetSavedAndReloadedKeepsItsStateCode)
{
    QTemporaryDir dir;
    Fixture f;
    f.header(1, QString::fromLatin1("C1 D1 E1 G1 L1 P1 R1").split(u' '), kSpaEn);
    f.book->SaveAs(dir.path() + QStringLiteral("/spec.xlsx"));
    wb::Application app2;
    clsGorvix::Sheet s =
        app2.open(dir.path() + QStringLiteral("/spec.xlsx"))->sheet(1)->shared_from_this();
    int rowHead = 0, colFrmt = 0, colPrim = 0;
    EXPECT_EQ(int(f.g.StateOfDocument(s, rowHead, colFrmt, colPrim)), 2);
    EXPECT_EQ(colPrim, 18);
}

TEST(Gorvix, FindSpisInsertsTheListSheetFirstWithItsTitles)
{
    Fixture f;
    f.book->sheet(1)->Cells(1, 1).setValue(QStringLiteral("данные"));
    f.book->addSheet(nullptr, f.book->sheet(1));
    wb::Workbook* book = f.book;
    clsGorvix::Sheet list = f.g.FindSPIS(book, QString());
    ASSERT_TRUE(list);
    EXPECT_EQ(f.book->Count(), 3);
    EXPECT_EQ(f.book->sheet(1)->Name(), QStringLiteral("список"));
    EXPECT_EQ(list->Cells(1, 1).Text(), QStringLiteral("Файл"));
    EXPECT_EQ(list->range(QStringLiteral("BL1")).Text(), QStringLiteral("НомераЛистов"));
    EXPECT_EQ(list->range(QStringLiteral("E1")).Text(), QStringLiteral("Проект"));
    EXPECT_EQ(list->range(QStringLiteral("R1")).Text(), QStringLiteral("Изм"));
    EXPECT_TRUE(list->range(QStringLiteral("BM1")).Text().isEmpty());
    EXPECT_TRUE(list->Cells(1, 2).Font().Bold());
    EXPECT_EQ(list->Cells(1, 2).Interior().ColorIndex(), 36);
    EXPECT_EQ(list->Cells(1, 2).Borders(wb::xl::EdgeBottom).LineStyle(), wb::xl::Continuous);
    EXPECT_EQ(list->Cells(5, 9).NumberFormat(), QStringLiteral("@"));
    EXPECT_EQ(list->Cells(5, 9).Font().Name(), QStringLiteral("Arial"));
    EXPECT_DOUBLE_EQ(list->Cells(5, 9).Font().Size(), 12);
    EXPECT_EQ(f.book->sheet(2)->Cells(1, 1).Text(), QStringLiteral("данные"));
    // found again, unchanged
    list->Cells(1, 1).setValue(QStringLiteral("Файлы"));
    EXPECT_EQ(f.g.FindSPIS(book, QStringLiteral("ISOCPEUR")), list);
    EXPECT_EQ(list->Cells(1, 1).Text(), QStringLiteral("Файлы"));
}

TEST(Gorvix, FindSpisTakesALoneBlankSheetAndReportsFailureWithoutSideEffects)
{
    Fixture f;
    wb::Workbook* book = f.book;
    clsGorvix::Sheet list = f.g.FindSPIS(book, QStringLiteral("ISOCPEUR"));
    EXPECT_EQ(f.book->Count(), 1);
    EXPECT_EQ(list->Name(), QStringLiteral("список"));
    EXPECT_DOUBLE_EQ(list->Cells(3, 3).Font().Size(), 14);
    wb::Workbook* none = nullptr;
    EXPECT_FALSE(f.g.FindSPIS(none, QString()));
    ASSERT_EQ(f.responder.messages().size(), 1u);
    EXPECT_EQ(f.responder.last().title, QStringLiteral("Gorvix.dll"));
    EXPECT_TRUE(f.responder.last().text.startsWith(QStringLiteral("FindSPIS: ")));
    EXPECT_EQ(f.responder.last().icon, wid::Icon::Exclamation);
    EXPECT_EQ(f.app.workbooks().size(), 1u); // no stray workbook
}

// The members that catch their own failures: the whole text, the box's title and icon, and the
// fallback result, for the object's own title and for the program's box.
TEST(Gorvix, FailuresAreReportedInTheMembersBoxes)
{
    struct Case {
        const char* text;
        const char* title;
        std::function<bool(Fixture&)> fallsBack;
    };
    const Case cases[] = {
        {"FindSPIS: Книга не задана", "Gorvix.dll",
         [](Fixture& f) {
             wb::Workbook* none = nullptr;
             return !f.g.FindSPIS(none, QString());
         }},
        {"DocumentIsNew: Лист не задан", "Gorvix.dll",
         [](Fixture& f) {
             clsGorvix::Sheet none, added;
             return !f.g.DocumentIsNew(none, QString(), added) && !added;
         }},
        {"AttribToSpis: Строка списка не задана", "Велто 3.07",
         [](Fixture& f) {
             wb::Range nothing;
             int col = 0;
             QString first = QStringLiteral("прежнее");
             f.g.AttribToSpis(nothing, col, QStringLiteral("Обозначение"), QStringLiteral("А"),
                              first);
             return col == 0 && first == QStringLiteral("прежнее");
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        Fixture f;
        EXPECT_TRUE(c.fallsBack(f));
        ASSERT_EQ(f.responder.messages().size(), 1u);
        EXPECT_EQ(f.responder.last().text, QString::fromUtf8(c.text));
        EXPECT_EQ(f.responder.last().title, QString::fromUtf8(c.title));
        EXPECT_EQ(f.responder.last().icon, wid::Icon::Exclamation);
        EXPECT_EQ(f.responder.last().buttons, wid::Buttons::OK);
    }
}

TEST(Gorvix, ColumnMapAcceptsAlternativeTitlesAndAppendsTheApprovalColumn)
{
    Fixture f;
    wb::Worksheet& list = *f.book->sheet(1);
    list.setName(QStringLiteral("список"));
    const QStringList titles = {
        QStringLiteral("Файл"),     QStringLiteral("Лист"), QStringLiteral("  Обозначение "),
        QStringLiteral("Индекс"),   QStringLiteral("Изм"),  QStringLiteral("Изм."),
        QStringLiteral("Н. контр.")};
    for (int i = 0; i < titles.size(); ++i)
        list.Cells(1, i + 1).setValue(titles[i]);
    clsGorvix::Sheet doc =
        f.book->addSheet(nullptr, &list, QStringLiteral("Док"))->shared_from_this();
    bool found = false;
    EXPECT_EQ(A::row(f.g, doc, true, found).Row(), 2);
    EXPECT_TRUE(found);
    const auto& m = A::map(f.g);
    EXPECT_EQ(m[2], 3);
    EXPECT_EQ(m[5], 4);
    EXPECT_EQ(m[6], 6);
    EXPECT_EQ(m[14], 7);
    EXPECT_EQ(m[32], 8);
    EXPECT_EQ(list.Cells(1, 8).Text(), QStringLiteral("ОбозначениеЛУ"));
    EXPECT_TRUE(A::row(f.g, doc, false, found).isNothing());
    EXPECT_EQ(A::current(f.g), doc);
}

namespace {

void fillRecord(clsAttDoc& rec)
{
    rec.SetByName(QStringLiteral("aOboz"), QStringLiteral("АБВГ.123456.001"));
    rec.SetByName(QStringLiteral("aNaim"), QStringLiteral("Корпус\r\nверхний"));
    rec.SetByName(QStringLiteral("aProj"), QStringLiteral("П1"));
    rec.SetByName(QStringLiteral("aDesi"), QStringLiteral("Иванов"));
    rec.SetByName(QStringLiteral("ObozLU"), QStringLiteral("ABCD.1"));
    rec.SetByName(QStringLiteral("Post0"), QStringLiteral("Главный\r\nинженер"));
    rec.SetByName(QStringLiteral("TitYes"), QStringLiteral("Да"));
    rec.SetByName(QStringLiteral("TitYear"), QStringLiteral("2026"));
    rec.SetByName(QStringLiteral("aNOP"), QStringLiteral("1-3"));
}

} // namespace

TEST(Gorvix, AttributesGoToTheListRowAndComeBack)
{
    Fixture f;
    f.book->sheet(1)->setName(QStringLiteral("O'Brien"));
    f.book->addSheet(nullptr, f.book->sheet(1), QStringLiteral("Второй"));
    wb::Workbook* book = f.book;
    clsGorvix::Sheet list = f.g.FindSPIS(book, QStringLiteral("Arial"));
    for (int r = 2; r <= 11; ++r)
        list->Cells(r, 2).setValue(QStringLiteral("другой%1").arg(r));
    clsGorvix::Sheet doc = f.book->sheet(QStringLiteral("O'Brien"))->shared_from_this();
    clsAttDoc rec;
    fillRecord(rec);
    f.g.AttribsToSPIS(doc, rec, QStringLiteral("Arial"));
    EXPECT_EQ(list->Cells(12, 2).Text(), QStringLiteral("O'Brien"));
    EXPECT_EQ(list->Cells(12, 1).Text(), QStringLiteral("Книга1.xlsx"));
    ASSERT_FALSE(list->hyperlinks().empty());
    EXPECT_EQ(list->hyperlinks().back().subAddress, QStringLiteral("'O''Brien'!A1"));
    EXPECT_EQ(list->Cells(12, 3).Text(), QStringLiteral("АБВГ.123456.001"));
    EXPECT_EQ(list->Cells(12, 4).Text(), QStringLiteral("Корпус верхний"));
    EXPECT_EQ(list->range(QStringLiteral("AG12")).Text(), QStringLiteral("Утвержден\nABCD.1"));
    EXPECT_EQ(list->range(QStringLiteral("AT12")).Text(), QStringLiteral("Главный\nинженер"));
    EXPECT_EQ(rec.TextByName(QStringLiteral("aNaimFirst")), QStringLiteral("Корпус\r\nверхний"));
    EXPECT_FALSE(rec.FlagByName(QStringLiteral("aObozModified")));

    clsAttDoc back;
    EXPECT_TRUE(f.g.AttribsFromSPIS(back, doc));
    EXPECT_EQ(back.TextByName(QStringLiteral("aObozFirst")), QStringLiteral("АБВГ.123456.001"));
    EXPECT_EQ(back.TextByName(QStringLiteral("ObozLUFirst")), QStringLiteral("ABCD.1"));
    EXPECT_EQ(back.TextByName(QStringLiteral("Post0First")), QStringLiteral("Главный\r\nинженер"));
    EXPECT_EQ(back.TextByName(QStringLiteral("TitYes")), QStringLiteral("Да"));
    EXPECT_EQ(back.TextByName(QStringLiteral("aFile")), QStringLiteral("Книга1"));
    EXPECT_EQ(back.TextByName(QStringLiteral("aShee")), QStringLiteral("O'Brien"));

    f.g.AttribsRefFromSPIS(back, doc);
    EXPECT_EQ(back.TextByName(QStringLiteral("aObozRef")), QStringLiteral("=список!R12C3"));
    EXPECT_EQ(back.TextByName(QStringLiteral("aPervRef")), QStringLiteral("=список!R12C6"));
    EXPECT_EQ(back.TextByName(QStringLiteral("aProjRef")), QStringLiteral("список!R12C5"));
    EXPECT_EQ(list->range(QStringLiteral("V12")).Text(), QStringLiteral(",,"));
    EXPECT_EQ(back.TextByName(QStringLiteral("aLiteRef")), QStringLiteral("=список!R12C22"));
    // a frame cell that refers to the row shows the list sheet's value
    f.book->sheet(QStringLiteral("Второй"))
        ->Cells(1, 1)
        .setFormulaR1C1(back.TextByName(QStringLiteral("aObozRef")));
    EXPECT_EQ(f.book->sheet(QStringLiteral("Второй"))->Cells(1, 1).Text(),
              QStringLiteral("АБВГ.123456.001"));

    // on the list sheet itself nothing is loaded and the record is not cleared
    EXPECT_FALSE(f.g.AttribsFromSPIS(back, list));
    EXPECT_EQ(back.TextByName(QStringLiteral("aObozFirst")), QStringLiteral("АБВГ.123456.001"));
}

TEST(Gorvix, LiteraCellIsBroughtToThreeParts)
{
    struct Case {
        const char* in;
        const char* out;
    };
    for (const Case& c :
         {Case{"", ",,"}, Case{"О1", "О1,,"}, Case{"О1,А", "О1,А,"}, Case{"О1,А,Б", "О1,А,Б"}}) {
        Fixture f;
        wb::Workbook* book = f.book;
        f.book->addSheet(nullptr, f.book->sheet(1), QStringLiteral("Док"));
        clsGorvix::Sheet list = f.g.FindSPIS(book, QString());
        clsGorvix::Sheet doc = f.book->sheet(QStringLiteral("Док"))->shared_from_this();
        clsAttDoc rec;
        rec.SetByName(QStringLiteral("aLite"), QString::fromUtf8(c.in));
        f.g.AttribsToSPIS(doc, rec, QString());
        f.g.AttribsRefFromSPIS(rec, doc);
        EXPECT_EQ(list->range(QStringLiteral("V2")).Text(), QString::fromUtf8(c.out)) << c.in;
    }
}

TEST(Gorvix, ExchangeUsesTheSheetsOwnWorkbookAndAMissingTitleChangesNothing)
{
    Fixture f;
    f.book->addSheet(nullptr, f.book->sheet(1), QStringLiteral("Док"));
    wb::Workbook* book = f.book;
    clsGorvix::Sheet list = f.g.FindSPIS(book, QString());
    clsGorvix::Sheet doc = f.book->sheet(QStringLiteral("Док"))->shared_from_this();
    clsAttDoc rec;
    fillRecord(rec);
    f.app.addWorkbook(); // now another workbook is the active one
    f.g.AttribsToSPIS(doc, rec, QString());
    EXPECT_EQ(list->Cells(2, 3).Text(), QStringLiteral("АБВГ.123456.001"));

    list->range(QStringLiteral("H1")).setConstant(QStringLiteral("Проверил")); // "Пров" is gone
    clsAttDoc loaded;
    loaded.SetByName(QStringLiteral("aObozFirst"), QStringLiteral("прежнее"));
    EXPECT_THROW(f.g.AttribsFromSPIS(loaded, doc), rt::Error);
    EXPECT_EQ(loaded.TextByName(QStringLiteral("aObozFirst")), QStringLiteral("прежнее"));
    const QString before = list->Cells(2, 3).Text();
    rec.SetByName(QStringLiteral("aOboz"), QStringLiteral("ДРУГОЕ.1"));
    EXPECT_THROW(f.g.AttribsToSPIS(doc, rec, QString()), rt::Error);
    EXPECT_EQ(list->Cells(2, 3).Text(), before);
}

TEST(Gorvix, LfToCrLf)
{
    struct Case {
        const char* in;
        const char* out;
    };
    const Case cases[] = {{"a\nb", "a\r\nb"},
                          {"a\r\nb", "a\r\nb"},
                          {"a\r\nb\nc", "a\r\nb\r\nc"},
                          {"\nab", "\nab"},
                          {"x\r\r\ny\nz", "x\r\r\ny\r\nz"},
                          {"a\r\r\nb", "a\r\r\nb"},
                          {"", ""}};
    for (const Case& c : cases)
        EXPECT_EQ(clsGorvix::LfToCrLf(QString::fromUtf8(c.in)), QString::fromUtf8(c.out)) << c.in;
}

TEST(Gorvix, SheetNamesFromDesignationsAreValid)
{
    EXPECT_EQ(wb::validSheetName(QStringLiteral("АБВГ/123:4[5]*?")),
              QStringLiteral("АБВГ_123_4_5___"));
    EXPECT_EQ(wb::validSheetName(QStringLiteral("'") + QString(40, u'Ж')).size(), 31);
}

// The captions follow the settings the object was made with, read at each call; an object
// made without settings stays Russian.
TEST(Gorvix, CaptionsFollowTheSettingsItWasGiven)
{
    velto::Settings settings;
    settings.LanguageSpec = QStringLiteral("1");
    clsGorvix g(settings);
    EXPECT_EQ(g.RusOrEng(QStringLiteral("Формат")), QStringLiteral("Size"));
    settings.LanguageSpec = QStringLiteral("0");
    EXPECT_EQ(g.RusOrEng(QStringLiteral("Size")), QStringLiteral("Формат"));
    clsGorvix bare;
    EXPECT_EQ(bare.RusOrEng(QStringLiteral("Size")), QStringLiteral("Формат"));
}

} // namespace gorvix_test
