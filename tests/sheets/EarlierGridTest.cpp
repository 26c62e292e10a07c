// Workbooks formed on the page grid before the grid was laid from millimetres, and a variant-B
// one formed on it before its turned change sheet's register had rows
// (tests/fixtures/sheets/earlier-grid): they are recognised as formed, roll back to the edit
// sheet they were formed from, their table rows told by the heights of then, and form again on
// the grid of now.

#include "GorvixTestAccess.h"
#include "support/TestSupport.h"

#include "attributes/clsAttDoc.h"
#include "core/Context.h"
#include "core/Settings.h"
#include "platform/workbook/Workbook.h"
#include "platform/workbook/Xlsx.h"

#include <QJsonArray>
#include <QJsonObject>
#include <QTemporaryDir>
#include <functional>
#include <gtest/gtest.h>
#include <map>

// The names of this file's own, kept apart from the sources compiled with it in one unit.
namespace earlier_grid_test {

namespace {

using Status = clsGorvix::FormingStatus;
using Sheet = clsGorvix::Sheet;

// The texts a sheet shows, cell by cell.
std::map<std::pair<int, int>, QString> textsOf(const wb::Worksheet& ws)
{
    std::map<std::pair<int, int>, QString> out;
    for (const auto& [k, cell] : ws.cells()) {
        if (!cell.hasContent()) continue;
        const int r = wb::Worksheet::keyRow(k), c = wb::Worksheet::keyCol(k);
        if (const QString t = ws.textAt(r, c); !t.isEmpty()) out[{r, c}] = t;
    }
    return out;
}

// The cells where two sheets' texts differ, each as "R1C1: one | other".
QStringList differences(const wb::Worksheet& a, const wb::Worksheet& b)
{
    const auto ta = textsOf(a), tb = textsOf(b);
    std::map<std::pair<int, int>, std::pair<QString, QString>> both;
    for (const auto& [k, v] : ta)
        both[k].first = v;
    for (const auto& [k, v] : tb)
        both[k].second = v;
    QStringList out;
    for (const auto& [k, v] : both)
        if (v.first != v.second)
            out << QStringLiteral("R%1C%2: %3 | %4")
                       .arg(k.first)
                       .arg(k.second)
                       .arg(v.first, v.second);
    return out;
}

DocumentState stateOf(clsGorvix& g, Sheet sheet)
{
    int rowHead = 0, colFrmt = 0, colPrim = 0;
    return g.StateOfDocument(sheet, rowHead, colFrmt, colPrim);
}

// The document sheet of a workbook: the first that is not the list sheet.
Sheet documentOf(wb::Workbook& book)
{
    for (const auto& s : book.sheets())
        if (s->Name() != QStringLiteral("список")) return s;
    return nullptr;
}

struct Case {
    const char* file;
    DocumentState formed, edit;
    // the edit sheet the workbook was formed from, made anew on the sheet; nullptr: not known
    std::function<void(clsGorvix&, Sheet&)> edit_sheet;
};

// The variant-B edit sheet of four executions both variant-B workbooks were formed from.
void variantB(clsGorvix& g, Sheet& s)
{
    g.Blank_SPB(s, QStringLiteral("Arial"), false, 4);
    for (int e = 1; e <= 4; ++e) {
        s->Cells(2, 5 + e).setConstant(
            e == 1 ? QStringLiteral("-") : QStringLiteral("%1").arg(e - 1, 2, 10, QChar(u'0')));
        for (int r = 7; r < 33; ++r)
            s->Cells(r, 5 + e).setValue(e * 100 + r);
    }
    for (int r = 7; r < 33; ++r) {
        s->Cells(r, 4).setValue(QStringLiteral("АБВГ.%1").arg(r));
        s->Cells(r, 5).setValue(QStringLiteral("Деталь %1").arg(r));
        s->Cells(r, 16).setValue(QStringLiteral("прим %1").arg(r));
    }
    // the edit header the rollback lays out gives the base designation over the executions,
    // from the sheet's name
    s->Cells(1, velto::WorksheetColumn(velto::SpecColBaseCaption))
        .setConstant(QStringLiteral("Лист1-"));
}

const Case kCases[] = {
    {"specification-a4.xlsx", DocumentState::SpaFormed, DocumentState::SpaEdit,
     [](clsGorvix& g, Sheet& s) {
         g.Blank_SPA(s, QStringLiteral("Arial"), false);
         for (int r = 2; r <= 61; ++r)
             s->Cells(r, 5).setValue(QStringLiteral("Деталь %1").arg(r - 1));
     }},
    {"variant-b.xlsx", DocumentState::SpbFormed, DocumentState::SpbEdit, variantB},
    // formed on the grid of millimetres while the turned change sheet's register had no rows
    {"variant-b-unruled-register.xlsx", DocumentState::SpbFormed, DocumentState::SpbEdit, variantB},
    {"purchased-items-a3.xlsx", DocumentState::VpaFormed, DocumentState::VpaEdit,
     [](clsGorvix& g, Sheet& s) {
         g.Blank_VPA(s, QStringLiteral("Arial"), false);
         for (int r = 3; r < 63; ++r)
             for (int c = 2; c <= 9; ++c)
                 s->Cells(r, c).setConstant(QString(QChar(u'A' + c - 1)) + QString::number(r));
     }},
    {"demo-specification.xlsx", DocumentState::SpaFormed, DocumentState::SpaEdit, nullptr},
};

FormingSettings formingAgain()
{
    return TypicalForming([](FormingSettings& s) { s.addLR = false; });
}

} // namespace

// Each workbook of the earlier grid is a formed document; rolled back, it is the edit sheet it
// was formed from: every text where the edit sheet has it, none more, the table rows' heights
// the edit height again.
TEST(EarlierGrid, AFormedWorkbookRollsBackToTheEditSheetItWasFormedFrom)
{
    for (const Case& c : kCases) {
        SCOPED_TRACE(c.file);
        GorvixWorld w;
        velto::ctx().settings->LanguageSpec = QStringLiteral("0");
        const std::shared_ptr<wb::Workbook> book =
            wb::loadXlsx(&w.app, testing_support::fixture(QStringLiteral("sheets/earlier-grid/") +
                                                          QString::fromLatin1(c.file)));
        Sheet sheet = documentOf(*book);
        ASSERT_TRUE(sheet);
        EXPECT_EQ(stateOf(w.g, sheet), c.formed);
        ASSERT_TRUE(w.g.Rollback(sheet, QStringLiteral("Arial")));
        EXPECT_EQ(stateOf(w.g, sheet), c.edit);
        if (!c.edit_sheet) continue;
        Sheet anew = w.book->sheet(1)->shared_from_this();
        c.edit_sheet(w.g, anew);
        EXPECT_EQ(differences(*sheet, *anew), QStringList());
    }
}

// Rolled back and formed again, a workbook of the earlier grid is a document of the grid of
// now: recognised as formed, it rolls back to the same edit sheet; printed, an A4 one stands
// at the standard's millimetres.
TEST(EarlierGrid, ARolledBackWorkbookFormsAgainOnTheGridOfNow)
{
    for (const Case& c : kCases) {
        SCOPED_TRACE(c.file);
        GorvixWorld w;
        velto::ctx().settings->LanguageSpec = QStringLiteral("0");
        const std::shared_ptr<wb::Workbook> book =
            wb::loadXlsx(&w.app, testing_support::fixture(QStringLiteral("sheets/earlier-grid/") +
                                                          QString::fromLatin1(c.file)));
        Sheet sheet = documentOf(*book);
        ASSERT_TRUE(w.g.Rollback(sheet, QStringLiteral("Arial")));
        const auto edit = textsOf(*sheet);
        clsAttDoc rec;
        long pages = 0;
        const auto r = w.g.Forming(&rec, sheet, formingAgain(), nullptr, pages);
        ASSERT_EQ(r.status, Status::Formed) << r.description.toStdString();
        EXPECT_EQ(stateOf(w.g, sheet), c.formed);
        if (c.formed == DocumentState::SpaFormed) {
            QTemporaryDir dir;
            const QString file = dir.filePath(QStringLiteral("again.xlsx"));
            wb::saveXlsx(*book, file);
            QString skip;
            const QJsonObject printed = testing_support::printCheck(file, skip);
            if (!printed.isEmpty()) {
                EXPECT_EQ(testing_support::printFaults(printed), QStringList());
            }
        }
        ASSERT_TRUE(w.g.Rollback(sheet, QStringLiteral("Arial")));
        EXPECT_TRUE(textsOf(*sheet) == edit);
    }
}

} // namespace earlier_grid_test
