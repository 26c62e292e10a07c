#include "GorvixTestAccess.h"
#include "support/TestSupport.h"

#include "core/Context.h"
#include "core/Settings.h"
#include "platform/workbook/Snapshot.h"
#include "platform/workbook/Workbook.h"

#include <gtest/gtest.h>

// The names of this file's own, kept apart from the sources compiled with it in one unit.
namespace forming_test {

using GA = GorvixTestAccess;

namespace {

namespace xl = wb::xl;

struct Fixture : GorvixWorld {
    clsGorvix::Sheet sheet = book->sheet(1)->shared_from_this();
    void header(const char* cells, const QStringList& titles)
    {
        const QStringList at = QString::fromLatin1(cells).split(u' ');
        for (int i = 0; i < at.size(); ++i)
            sheet->range(at[i]).setValue(titles[i]);
    }
    clsGorvix::FormingResult form(long& pages, const QString& intWeight = "1", bool peda = true)
    {
        app.Calculation = xl::CalculationManual;
        return g.Forming(nullptr, sheet, TypicalForming([&](FormingSettings& s) {
                             s.forPrint = false;
                             s.linesIntWeight = intWeight;
                             s.font = QStringLiteral("ISOCPEUR");
                             s.italic = true;
                             s.pedaWithNewPage = peda;
                         }),
                         nullptr, pages);
    }
};

const QStringList kSpa = {QStringLiteral("Формат"),       QStringLiteral("Зона"),
                          QStringLiteral("Поз."),         QStringLiteral("Обозначение"),
                          QStringLiteral("Наименование"), QStringLiteral("Кол."),
                          QStringLiteral("Приме-\nчание")};

// Everything a person sees of the sheet's cells, with the merges.
QStringList picture(const wb::Worksheet& ws)
{
    QStringList out;
    for (const auto& [k, cell] : ws.cells())
        out << QStringLiteral("%1,%2=%3|%4|%5")
                   .arg(wb::Worksheet::keyRow(k))
                   .arg(wb::Worksheet::keyCol(k))
                   .arg(ws.textAt(wb::Worksheet::keyRow(k), wb::Worksheet::keyCol(k)), cell.formula)
                   .arg(cell.style);
    for (const wb::Area& m : ws.merges())
        out << m.address();
    for (const auto& [r, li] : ws.rowInfo())
        out << QStringLiteral("row %1 %2").arg(r).arg(li.size);
    return out;
}

} // namespace

TEST(Forming, BorderWeightByCodeTable)
{
    const std::pair<const char*, int> cases[] = {{"0", 1}, {"1", 2},  {"2", -4138}, {"3", 4},
                                                 {"", 0},  {" 1", 0}, {"4", 0}};
    for (auto [code, weight] : cases)
        EXPECT_EQ(GA::weight(QString::fromLatin1(code)), weight) << code;
}

TEST(Forming, DispatchAndCarryOverArgumentsByState)
{
    using K = GA::Kind;
    auto p = GA::plan(1, false);
    EXPECT_EQ(p.kind, K::A4);
    EXPECT_TRUE(p.carryOver); // the notes blocks move also without the variable-data setting
    EXPECT_TRUE(p.sPeda.isEmpty());
    EXPECT_EQ(p.sColPrim, QStringLiteral("G"));
    EXPECT_EQ(GA::plan(1, true).sPeda, QStringLiteral("Переменные данные"));
    p = GA::plan(3, true);
    EXPECT_EQ(p.kind, K::SPB);
    EXPECT_TRUE(p.sPeda.isEmpty());
    EXPECT_EQ(std::tuple(p.ContentRows1, p.ContentRows2, p.nHeadRows), std::tuple(14, 17, 4));
    EXPECT_EQ(p.sColPrim, QStringLiteral("P"));
    for (int s : {5, 10, 12, 14}) {
        EXPECT_EQ(GA::plan(s, true).kind, K::A3) << s;
        EXPECT_EQ(GA::plan(s, true).ContentRows1, 25) << s;
        EXPECT_TRUE(GA::plan(s, true).sUsta.isEmpty()) << s;
        EXPECT_FALSE(GA::plan(s, false).carryOver) << s;
    }
    for (int s : {7, 8, 16, 18, 20, 22, 24}) {
        EXPECT_EQ(GA::plan(s, true).kind, K::A4) << s;
        EXPECT_TRUE(GA::plan(s, true).carryOver) << s;
        EXPECT_FALSE(GA::plan(s, false).carryOver) << s;
    }
    for (int s : {0, 2, 4, 6, 9, 11, 25, 26})
        EXPECT_EQ(GA::plan(s, true).kind, K::None) << s;
}

TEST(Forming, NothingToFormLeavesTheSheetAndStoresTheFont)
{
    Fixture formed;
    formed.header("C1 D1 E1 G1 P1 V1 X1", kSpa); // a formed specification, state 2
    int rowHead = 0, colFrmt = 0, colPrim = 0;
    ASSERT_EQ(int(formed.g.StateOfDocument(formed.sheet, rowHead, colFrmt, colPrim)), 2);
    Fixture empty;
    for (Fixture* f : {&formed, &empty}) {
        const QStringList before = picture(*f->sheet);
        long pages = 77;
        const auto r = f->form(pages);
        EXPECT_EQ(r.status, clsGorvix::FormingStatus::NothingToForm);
        EXPECT_EQ(pages, 77);
        EXPECT_EQ(picture(*f->sheet), before);
        EXPECT_EQ(GA::fontName(f->g), QStringLiteral("ISOCPEUR"));
        EXPECT_TRUE(GA::italic(f->g));
        EXPECT_EQ(f->app.Calculation, -4105);
    }
}

// Without a sheet the forming fails with a description of its own; the number of pages stays
// and no message is shown.
TEST(Forming, WithoutASheetItFailsWithTheDescription)
{
    Fixture f;
    clsGorvix::Sheet none;
    long pages = 3;
    const auto r = f.g.Forming(nullptr, none, TypicalForming([](FormingSettings& s) {
                                   s.projIndexName = QString();
                                   s.forPrint = false;
                               }),
                               nullptr, pages);
    EXPECT_EQ(r.status, clsGorvix::FormingStatus::Failed);
    EXPECT_FALSE(r.description.isEmpty());
    EXPECT_EQ(pages, 3);
    EXPECT_TRUE(f.responder.messages().empty()); // the callers say it
}

// A snapshot puts back what a forming changes: rows, merges, formats, pictures, page setup,
// breaks, the view, and the references into the sheet from the list sheet.
TEST(WorksheetSnapshot, PutsTheSheetBackAsItWasTaken)
{
    Fixture f;
    wb::Worksheet& ws = *f.sheet;
    wb::Worksheet* list = f.book->addSheet(nullptr, &ws, QStringLiteral("список"));
    ws.setName(QStringLiteral("Док"));
    for (int r = 1; r <= 10; ++r)
        ws.Cells(r, 2).setValue(QStringLiteral("строка %1").arg(r));
    ws.range(QStringLiteral("B3:C3")).Merge();
    ws.Rows(4).setRowHeight(26);
    list->range(QStringLiteral("A1")).setFormula(QStringLiteral("=Док!B8"));
    const QStringList before = picture(ws);
    const wb::PageSetup setup = ws.pageSetup();
    const wb::SheetView view = ws.view();

    const wb::WorksheetSnapshot snap(ws);
    ws.Rows(2, 5).Insert();
    ws.range(QStringLiteral("A20:Z22")).Merge();
    ws.range(QStringLiteral("B1")).Font().setBold(true);
    ws.addPicture(testing_support::fixture(QStringLiteral("sheets/logo.png")), 0, 0, 10, 10);
    ws.pageSetup().printArea = QStringLiteral("$A$1:$Z$37");
    ws.hPageBreaks().insert(38);
    ws.view().zoom = 75;
    ASSERT_EQ(list->textAt(1, 1), QStringLiteral("строка 8"));
    ASSERT_NE(picture(ws), before);

    snap.restore(ws);
    EXPECT_EQ(picture(ws), before);
    EXPECT_TRUE(ws.pictures().empty());
    EXPECT_EQ(ws.pageSetup(), setup);
    EXPECT_TRUE(ws.hPageBreaks().empty());
    EXPECT_EQ(ws.view(), view);
    EXPECT_EQ(list->range(QStringLiteral("A1")).Formula(), QStringLiteral("=Док!B8"));
    EXPECT_EQ(list->textAt(1, 1), QStringLiteral("строка 8"));
}

} // namespace forming_test
