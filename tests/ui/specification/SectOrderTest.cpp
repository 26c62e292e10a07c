// The order of document kinds in the sections dialog on a database: moves in TDOCS and in the
// dialog, the ESKD order, the refused write, and the clearing of the section.

#include "SectSupport.h"

#include "cad/clsOccu.h"
#include "core/Executions.h"
#include "core/SpecArrays.h"
#include "db/clsDesiDocDB.h"
#include "platform/dbconn/Connection.h"
#include "platform/widgets/CheckListBox.h"
#include "platform/widgets/MessageService.h"
#include "platform/widgets/StatusPanel.h"
#include "platform/widgets/TreeView.h"
#include "support/TestSupport.h"
#include "ui/specification/frmSect.h"

#include <QPushButton>
#include <gtest/gtest.h>
#include <ostream>

namespace {

using velto::ctx;
namespace Doku = velto::Doku;

// Four kinds in TDOCS, in the order of NUMB; the window's kinds read from there.
struct OrderWorld : SpecWorld {
    frmSpec* spec = nullptr;
    frmSect* d = nullptr;
    std::shared_ptr<clsDesiDocDB> db;
    QString file;

    // extraSql runs after the four inserts, so a trigger passed in it finds the rows already
    // stored.
    explicit OrderWorld(const char* extraSql = "")
    {
        spec = &open();
        file = path(u("BAZA.db"));
        const QString rows = path(u("kinds.sql"));
        testing_support::writeFile(
            rows, QByteArray("INSERT INTO TDOCS (TDOC_ID, TDOC, CDOC, SDOC, GDOC, NUMB, WDOC) "
                             "VALUES (1, 'Сборочный чертеж', 'СБ', 'A1', '1', '000', '1,1'), "
                             "(2, 'Габаритный чертеж', 'ГЧ', 'A1', '1', '001', '1,3'), "
                             "(3, 'Схема электрическая', 'Э3', 'A3', '2', '002', '1,2'), "
                             "(4, 'Технические условия', 'ТУ', 'A4', '3', '003', '3,1');\n") +
                      QByteArray(extraSql));
        // The scripts are listed in the order they are needed: the schema creates TDOCS, then the
        // second file fills it.
        dbc::createDatabase(file, {QStringLiteral(VELTO_SOURCE_DIR "/data/schema.sql"), rows});
        db = std::make_shared<clsDesiDocDB>(file);
        db->ThisAppPath(QString());
        ctx().DesiDocDB = db;
        // The table is read from the new database, so its row k holds TDOC_ID k + 1 until a test
        // moves something.
        ctx().DocTypesTable = db->DocTypeFromDB(QString(), true, true, false, false).table;
        velto::TheExecutions().at(velto::ExecBaseOboz, 0) = u("АБВГ.301100.000");
        sect_test::AddGridRecords();
    }
    // The database hangs on the shared context, which outlives this object. Without the reset the
    // next test would still see it.
    ~OrderWorld() { ctx().DesiDocDB.reset(); }
    // Documents of the kinds (rows of the kinds table), constant data.
    frmSect& openWith(std::initializer_list<int> kinds)
    {
        velto::DokuArray docs;
        int i = 0;
        for (int k : kinds) {
            // Row 0 exists from the start, so a row is inserted from the second document on. With
            // an empty list the loop doesn't run and the window gets the blank row, meaning no
            // documents.
            if (i > 0) docs.insertAt(i);
            for (int f = 0; f < Doku::Count; ++f)
                docs.at(f, i) = ctx().DocTypesTable.at(k).at(f);
            docs.at(Doku::Base, i) = u("АБВГ.301100.000");
            docs.at(Doku::Suffix, i) = u("00");
            ++i;
        }
        spec->arrDoku(docs);
        d = &sect_test::OpenDialog(u("Документация"));
        return *d;
    }
    // Reads the stored numbers through a connection of its own, so it sees what was written to the
    // file and not what the dialog holds. Sorting by TDOC_ID ties each position to one kind: after
    // «СБ» and «ГЧ» change places the result starts 001, 000.
    QStringList numbers()
    {
        dbc::Connection c(file);
        QStringList out;
        for (dbc::Recordset rs = c.query(u("SELECT NUMB FROM TDOCS ORDER BY TDOC_ID")); !rs.eof();
             rs.moveNext())
            out << rs.field(u("NUMB")).toString();
        return out;
    }
    QStringList list() const
    {
        QStringList out;
        // An item's text is a blank, the code, a tab and the name. The part before the tab is kept
        // and trimmed, and "+" is added for a marked row, so a marked " СБ" gives "СБ+".
        for (int i = 0; i < d->lstNaim->listCount(); ++i)
            out << d->lstNaim->itemText(i).section(u'\t', 0, 0).trimmed() +
                       (d->lstNaim->checked(i) ? u("+") : QString());
        return out;
    }
    QStringList codes(const velto::DokuArray& docs) const
    {
        QStringList out;
        // The order number is shown next to the code because a move must renumber the documents as
        // well as the kinds.
        for (int i = 0; i < docs.count(); ++i)
            out << docs.at(Doku::DocCode, i) + u("/") + docs.at(Doku::Numb, i);
        return out;
    }
};

} // namespace

TEST(SectOrder, TheLastRowDownAndTheFirstUpChangeNothing)
{
    OrderWorld w;
    frmSect& d = w.openWith({0});
    const QStringList before = w.numbers();
    d.lstNaim->clickItem(3);
    // cmdArrow[0] moves the chosen kind down and cmdArrow[1] moves it up.
    d.cmdArrow[0]->click();
    d.lstNaim->clickItem(0);
    d.cmdArrow[1]->click();
    EXPECT_EQ(w.numbers(), before);
    EXPECT_EQ(w.list(), (QStringList{u("СБ+"), u("ГЧ"), u("Э3"), u("ТУ")}));
    EXPECT_TRUE(w.messages.messages().empty());
}

TEST(SectOrder, AMarkedKindBelowAnUnmarkedOneTakesItsNumber)
{
    OrderWorld w;
    frmSect& d = w.openWith({0, 3});
    d.lstNaim->clickItem(0);
    d.cmdArrow[0]->click();
    // «СБ» (TDOC_ID 1) now has 001 and «ГЧ» (TDOC_ID 2) has 000; the two other kinds keep their
    // numbers.
    EXPECT_EQ(w.numbers(), (QStringList{u("001"), u("000"), u("002"), u("003")}));
    EXPECT_EQ(w.list(), (QStringList{u("ГЧ"), u("СБ+"), u("Э3"), u("ТУ+")}));
    // The selection goes with the moved kind, so a second click on the arrow would move the same
    // kind again.
    EXPECT_EQ(d.lstNaim->listIndex(), 1);
    // «ГЧ» has no document, so the rows stay in place and the one of «СБ» just takes its new
    // number.
    EXPECT_EQ(w.codes(w.spec->arrDoku()), (QStringList{u("СБ/001"), u("ТУ/003")}));
    // The moved kind's row still shows its own document.
    d.lstNaim->clickItem(1);
    EXPECT_EQ(d.sbSect->panel(1)->text(), u("АБВГ.301100.000 СБ Сборочный чертеж"));
    EXPECT_TRUE(w.messages.messages().empty());
}

// A move once gave the new number only to the first document of each kind: the other
// executions' documents of that kind were then no longer found by the editor.
TEST(SectOrder, PastAMarkedKindTheDocumentsExchangeWithEveryColumnRenumbered)
{
    OrderWorld w;
    frmSect& d = w.openWith({0, 0, 1});
    // This is written into the open dialog's array, since the move works on the dialog's documents
    // and the window receives the result.
    d.arrDoku.at(Doku::Execution, 1) = u("01"); // a second document of «СБ»
    d.lstNaim->clickItem(0);
    d.cmdArrow[0]->click();
    // The document of «ГЧ» goes ahead of both «СБ» rows, and each «СБ» row gets 001, whatever its
    // execution.
    EXPECT_EQ(w.codes(w.spec->arrDoku()), (QStringList{u("ГЧ/000"), u("СБ/001"), u("СБ/001")}));
    EXPECT_EQ(w.list(), (QStringList{u("ГЧ+"), u("СБ+"), u("Э3"), u("ТУ")}));
    d.lstNaim->clickItem(0);
    EXPECT_EQ(d.sbSect->panel(1)->text(), u("АБВГ.301100.000 ГЧ Габаритный чертеж"));
}

TEST(SectOrder, ARenamedKindKeepsItsName)
{
    OrderWorld w;
    frmSect& d = w.openWith({});
    // The name is changed in memory but not in TDOCS. If a move read the kinds anew from the
    // database, the old name would come back.
    ctx().DocTypesTable[1][Doku::NaimLine] = u("Чертеж габаритный");
    d.lstNaim->clickItem(1);
    d.cmdArrow[1]->click();
    // The rows are told apart by TDOC_ID, which doesn't change in a move: «ГЧ», id 2, is now
    // first.
    EXPECT_EQ(ctx().DocTypesTable.at(0).at(Doku::TdocId), u("2"));
    EXPECT_EQ(ctx().DocTypesTable.at(0).at(Doku::NaimLine), u("Чертеж габаритный"));
    EXPECT_EQ(ctx().DocTypesTable.at(1).at(Doku::NaimLine), u("Сборочный чертеж"));
    EXPECT_EQ(d.lstNaim->itemText(0), u(" ГЧ\tЧертеж габаритный"));
    EXPECT_EQ(ctx().DocTypesTable.at(0).at(Doku::Base), u("АБВГ.301100.000"));
}

TEST(SectOrder, TheEskdOrderThenAMoveExchangesOnlyTwoNumbers)
{
    OrderWorld w;
    frmSect& d = w.openWith({1, 2});
    d.cmdSequByESKD->click();
    // By weight: СБ 1,1, Э3 1,2, ГЧ 1,3, ТУ 3,1.
    EXPECT_EQ(w.numbers(), (QStringList{u("000"), u("002"), u("001"), u("003")}));
    EXPECT_EQ(w.list(), (QStringList{u("СБ"), u("Э3+"), u("ГЧ+"), u("ТУ")}));
    EXPECT_EQ(w.codes(w.spec->arrDoku()), (QStringList{u("Э3/001"), u("ГЧ/002")}));
    // Row 3 is «ТУ» with 003, and «ГЧ» with 002 is above it. The move swaps these two numbers;
    // «СБ» and «Э3» keep 000 and 001. The document of «ГЧ» follows to 003 although the chosen kind
    // has no document.
    d.lstNaim->clickItem(3);
    d.cmdArrow[1]->click();
    EXPECT_EQ(w.numbers(), (QStringList{u("000"), u("003"), u("001"), u("002")}));
    EXPECT_EQ(w.codes(w.spec->arrDoku()), (QStringList{u("Э3/001"), u("ГЧ/003")}));
}

// The two numbers of a move were written one after the other: a refused second write left
// two kinds with one number.
TEST(SectOrder, ARefusedSecondWriteChangesNothing)
{
    // RAISE(IGNORE) makes SQLite drop the update of this row without reporting an error, so the
    // refusal shows only in the row being unchanged. The trigger covers «ГЧ» (TDOC_ID 2), the
    // partner in the move below, while the update of «СБ» is let through.
    OrderWorld w("CREATE TRIGGER refuse BEFORE UPDATE ON TDOCS WHEN OLD.TDOC_ID = 2 "
                 "BEGIN SELECT RAISE(IGNORE); END;\n");
    frmSect& d = w.openWith({0});
    const QStringList before = w.numbers();
    d.lstNaim->clickItem(0);
    d.cmdArrow[0]->click();
    ASSERT_EQ(w.messages.messages().size(), 1u);
    EXPECT_EQ(w.messages.last().text,
              u("Не могу изменить порядок следования документов в базе данных"));
    EXPECT_EQ(w.messages.last().icon, wid::Icon::Critical);
    EXPECT_EQ(w.messages.last().title, ctx().AppTitle);
    // The accepted write has to be undone as well. The database, the list and the window's
    // documents are each compared, so none of them can run ahead of the others.
    EXPECT_EQ(w.numbers(), before);
    EXPECT_EQ(w.list(), (QStringList{u("СБ+"), u("ГЧ"), u("Э3"), u("ТУ")}));
    EXPECT_EQ(w.codes(w.spec->arrDoku()), QStringList{u("СБ/000")});
}

// Clearing once removed every document of the section without asking.
TEST(SectOrder, ClearingAsksFirstAndOnlyInTheDocuments)
{
    OrderWorld w;
    frmSect& d = w.openWith({0, 3});
    d.tvSect->clickNode(d.tvSect->node(u("Комплекты")));
    d.cmdClear->click();
    // Under the kits node the button asks nothing, and the count of two documents further down
    // shows that it removed nothing either.
    EXPECT_TRUE(w.messages.messages().empty());
    d.tvSect->clickNode(d.tvSect->node(u("Документация")));
    w.messages.answer(wid::mb::ResNo);
    d.cmdClear->click();
    ASSERT_EQ(w.messages.messages().size(), 1u);
    EXPECT_EQ(w.messages.last().text, u("Удалить все документы из раздела \"Документация\"?"));
    EXPECT_EQ(w.messages.last().icon, wid::Icon::Question);
    EXPECT_EQ(w.messages.last().buttons, wid::Buttons::YesNo);
    // The second button, No, is the default, so pressing Enter by habit keeps the documents.
    EXPECT_EQ(w.messages.last().defaultButton, 2);
    EXPECT_EQ(w.codes(w.spec->arrDoku()).size(), 2);
    w.messages.answer(wid::mb::ResYes);
    d.cmdClear->click();
    EXPECT_TRUE(w.spec->arrDoku().at(Doku::DocCode, 0).isEmpty());
    EXPECT_EQ(w.spec->arrDoku().count(), 1);
    EXPECT_EQ(w.list(), (QStringList{u("СБ"), u("ГЧ"), u("Э3"), u("ТУ")}));
    // What remains in the executions tree is the constant-data node, as its document nodes are
    // gone.
    EXPECT_EQ(d.tvVar->nodeCount(), 1);
}
