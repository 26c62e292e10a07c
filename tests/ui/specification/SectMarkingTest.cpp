// Marking in the sections dialog: a marked kind's document reaches the window and its grid,
// constant data merges, approval sheets follow their documents, the suffix and format combos.

#include "SectSupport.h"

#include "cad/clsOccu.h"
#include "core/Executions.h"
#include "core/SpecArrays.h"
#include "platform/widgets/CheckListBox.h"
#include "platform/widgets/GridView.h"
#include "platform/widgets/MessageService.h"
#include "platform/widgets/StatusPanel.h"
#include "platform/widgets/TreeView.h"
#include "ui/specification/frmSect.h"

#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>
#include <gtest/gtest.h>
#include <ostream>

namespace {

using velto::ctx;
namespace Doku = velto::Doku;

// The window with two records, the kinds «СБ» and «ГЧ» and the executions; the dialog opened
// on the documents.
struct MarkWorld : SpecWorld {
    frmSpec* spec = nullptr;
    frmSect* d = nullptr;

    // One row of the executions table is made for each entry of numbers, so a list holding a
    // single empty string means one unnumbered execution, while "01" and "02" give the executions
    // tree a node for each of them.
    explicit MarkWorld(const QStringList& numbers)
    {
        spec = &open();
        ctx().settings->PageApprovalNote = u("Размножать по особому указанию");
        // The order here fixes the row numbers the tests click: list row 0 is «СБ» and row 1 is
        // «ГЧ». Both have format A3, so the A4 expected on an approval sheet can't have come from
        // the kind.
        ctx().DocTypesTable = {sect_test::Kind("СБ", "Сборочный чертеж", "1", "000", "A3"),
                               sect_test::Kind("ГЧ", "Габаритный чертеж", "1", "010", "A3")};
        velto::ExecutionsTable& e = velto::TheExecutions();
        e.resize(int(numbers.size()));
        for (int i = 0; i < numbers.size(); ++i) {
            e.at(velto::ExecNumber, i) = numbers.at(i);
            e.at(velto::ExecProjIndex, i) = u("АБВ");
            e.at(velto::ExecBaseOboz, i) = u("АБВГ.301100.000");
        }
        sect_test::AddGridRecords();
    }
    frmSect& openOn(const velto::DokuArray& docs)
    {
        // The documents must be in the window before the dialog opens, since the tests expect the
        // marks to match them at once.
        spec->arrDoku(docs);
        d = &sect_test::OpenDialog(u("Документация"));
        return *d;
    }
    void onExecution(const char* key) { d->tvVar->clickNode(d->tvVar->node(u(key))); }
    // Gives each document as code/execution/suffix. Constant data has an empty execution, so «ГЧ»
    // with suffix 00 reads "ГЧ//00".
    QStringList rows(const velto::DokuArray& docs) const
    {
        QStringList out;
        for (int i = 0; i < docs.count(); ++i)
            out << docs.at(Doku::DocCode, i) + u("/") + docs.at(Doku::Execution, i) + u("/") +
                       docs.at(Doku::Suffix, i);
        return out;
    }
    bool gridShows(const QString& text) const
    {
        const wid::GridModel* m = spec->fgSpec[0]->grid();
        for (int r = 0; r < m->rows(); ++r)
            for (int c = 0; c < m->cols(); ++c)
                if (m->text(r, c).contains(text)) return true;
        return false;
    }
};

velto::DokuArray sectMarkingDoc(const QStringList& kind, const char* execution, const char* suffix)
{
    // A new array already has row 0, so the fields are written without an append. A row 0 with an
    // empty code stands for "no document".
    velto::DokuArray docs;
    for (int f = 0; f < Doku::Count; ++f)
        docs.at(f, 0) = kind.value(f);
    // These three columns must be set after the loop, which copies the kind's own values over the
    // whole row.
    docs.at(Doku::Base, 0) = u("АБВГ.301100.000");
    docs.at(Doku::Execution, 0) = u(execution);
    docs.at(Doku::Suffix, 0) = u(suffix);
    return docs;
}

} // namespace

TEST(SectMarking, AMarkedKindReachesTheWindowAndItsGridAndUnmarkingTakesItOut)
{
    MarkWorld w({u("")});
    frmSect& d = w.openOn(velto::DokuArray());
    ASSERT_EQ(d.lstNaim->listCount(), 2);
    EXPECT_FALSE(w.gridShows(u("Габаритный чертеж")));
    d.lstNaim->clickCheckbox(1);
    // The dialog and the window each have an arrDoku, so both are compared: a mark that stayed in
    // the dialog would pass here and fail on the next line.
    EXPECT_EQ(w.rows(d.arrDoku), QStringList{u("ГЧ//00")});
    EXPECT_EQ(w.rows(w.spec->arrDoku()), QStringList{u("ГЧ//00")});
    EXPECT_TRUE(w.gridShows(u("Габаритный чертеж")));
    // A node's key is the designation line's start, an underscore and the execution number. For
    // constant data nothing follows the underscore, and suffix 00 adds nothing to the designation.
    EXPECT_TRUE(d.tvVar->node(u("АБВГ.301100.000 ГЧ_")));
    EXPECT_EQ(d.cboSU->currentText(), u("A3"));

    d.lstNaim->clickCheckbox(1);
    // Taking out the last document leaves one blank row, so the test looks for an empty code and
    // not for a count of zero.
    EXPECT_TRUE(w.spec->arrDoku().at(Doku::DocCode, 0).isEmpty());
    EXPECT_FALSE(w.gridShows(u("Габаритный чертеж")));
    EXPECT_TRUE(w.messages.messages().empty()) << w.messages.texts().join(u'|').toStdString();

    // Marked again, then the section cleared with Yes: the window and its grid lose it.
    d.lstNaim->clickCheckbox(1);
    ASSERT_TRUE(w.gridShows(u("Габаритный чертеж")));
    // The answer is set before the click because the question is asked and answered while click()
    // runs.
    w.messages.answer(wid::mb::ResYes);
    d.cmdClear->click();
    EXPECT_EQ(w.messages.messages().size(), 1u);
    EXPECT_TRUE(w.spec->arrDoku().at(Doku::DocCode, 0).isEmpty());
    EXPECT_FALSE(w.gridShows(u("Габаритный чертеж")));
}

TEST(SectMarking, MarkingTheSecondExecutionLikeTheFirstMergesIntoConstantData)
{
    MarkWorld w({u("01"), u("02")});
    frmSect& d = w.openOn(sectMarkingDoc(ctx().DocTypesTable.at(1), "01", "00"));
    w.onExecution("pere_02");
    ASSERT_EQ(d.VarByVarNode(), u("02"));
    // The one document belongs to execution 01, so under 02 the same kind has no mark yet, and the
    // click below sets a mark instead of removing one.
    ASSERT_FALSE(d.lstNaim->checked(1));
    d.lstNaim->clickCheckbox(1);
    // Execution 02 would get a row equal to that of 01. With both executions covered, the two rows
    // become one with an empty execution.
    EXPECT_EQ(w.rows(w.spec->arrDoku()), QStringList{u("ГЧ//00")});
    // The executions tree now shows constant data.
    EXPECT_TRUE(d.VarByVarNode().isEmpty());
    EXPECT_EQ(d.tvVar->selectedNode()->key(), u("const"));
    EXPECT_EQ(d.tvVar->node(u("АБВГ.301100.000 ГЧ_"))->parentNode()->key(), u("const"));
}

TEST(SectMarking, TheApprovalBoxMarksTheKindAddsItsSheetAndTakesBothAway)
{
    MarkWorld w({u("")});
    frmSect& d = w.openOn(velto::DokuArray());
    // Choosing the row doesn't mark it, so the mark checked after the next click comes from the
    // approval box.
    d.lstNaim->clickItem(1);
    d.chkLU->click();
    EXPECT_TRUE(d.lstNaim->checked(1));
    const velto::DokuArray docs = w.spec->arrDoku();
    // The sheet is a document row of its own, right after its kind's row, with "-ЛУ" added to the
    // code and the same execution and suffix.
    ASSERT_EQ(w.rows(docs), (QStringList{u("ГЧ//00"), u("ГЧ-ЛУ//00")}));
    EXPECT_EQ(docs.at(Doku::NaimLine, 1), u("Габаритный чертеж Лист утверждения"));
    EXPECT_EQ(docs.at(Doku::Format, 1), u("A4"));
    EXPECT_EQ(docs.at(Doku::Note, 1), u("Размножать по особому указанию"));
    EXPECT_TRUE(d.lblLU->font().bold());
    EXPECT_EQ(d.lblLU->palette().color(QPalette::WindowText), QColor(255, 0, 0));
    wid::TreeNode* sheet = d.tvVar->node(u("АБВГ.301100.000 ГЧ-ЛУ_"));
    ASSERT_TRUE(sheet);
    EXPECT_EQ(sheet->imageKey(), u("lu"));
    EXPECT_EQ(sheet->text(), u("АБВГ.301100.000 ГЧ-ЛУ"));
    const wid::TreeNode* constant = d.tvVar->node(u("const"));
    // The sheet must be the very next child after its document; being somewhere under the same
    // parent isn't enough.
    EXPECT_EQ(constant->indexOfChild(sheet),
              constant->indexOfChild(d.tvVar->node(u("АБВГ.301100.000 ГЧ_"))) + 1);

    // Clearing the box takes the sheet away; unmarking the kind takes both rows.
    d.chkLU->click();
    EXPECT_EQ(w.rows(w.spec->arrDoku()), QStringList{u("ГЧ//00")});
    EXPECT_FALSE(d.tvVar->node(u("АБВГ.301100.000 ГЧ-ЛУ_")));
    EXPECT_FALSE(d.lblLU->font().bold());
    d.chkLU->click();
    ASSERT_EQ(w.rows(w.spec->arrDoku()).size(), 2);
    // The kind is unmarked while its sheet is still there, so this one click has to remove two
    // rows.
    d.lstNaim->clickCheckbox(1);
    EXPECT_TRUE(w.spec->arrDoku().at(Doku::DocCode, 0).isEmpty());
    EXPECT_EQ(w.spec->arrDoku().count(), 1);
    EXPECT_TRUE(w.messages.messages().empty()) << w.messages.texts().join(u'|').toStdString();
}

TEST(SectMarking, EnterInAnEmptySuffixComboStoresZeroZero)
{
    MarkWorld w({u("")});
    frmSect& d = w.openOn(sectMarkingDoc(ctx().DocTypesTable.at(0), "", "01"));
    ASSERT_TRUE(d.lstNaim->checked(0));
    ASSERT_EQ(d.cboIsp->currentText(), u("01"));
    d.cboIsp->setEditText(QString());
    // The key goes to the line edit inside the combo, as it would when a user types there and
    // presses Enter.
    QTest::keyClick(d.cboIsp->lineEdit(), Qt::Key_Return);
    EXPECT_EQ(d.cboIsp->currentText(), u("00"));
    EXPECT_EQ(w.spec->arrDoku().at(Doku::Suffix, 0), u("00"));
    EXPECT_EQ(d.sbSect->panel(1)->text(), u("АБВГ.301100.000 СБ Сборочный чертеж"));
    // A suffix chosen from the list goes the same way.
    d.cboIsp->setCurrentIndex(2);
    // In Qt setCurrentIndex() doesn't emit activated(), which is kept for a user's choice, so the
    // signal is sent by hand. Index 2 is the suffix "02".
    Q_EMIT d.cboIsp->activated(2);
    EXPECT_EQ(w.spec->arrDoku().at(Doku::Suffix, 0), u("02"));
    EXPECT_EQ(d.sbSect->panel(1)->text(), u("АБВГ.301100.000-02 СБ Сборочный чертеж"));
}

// The format combo once wrote into the first row of the kind, whichever execution it belonged
// to, while the editor showed the row of the chosen execution.
TEST(SectMarking, AFormatGoesIntoTheRowOfTheChosenExecution)
{
    MarkWorld w({u("01"), u("02")});
    // Two rows of one kind are needed, 01 with suffix 01 and 02 with suffix 02. Row 1 starts as a
    // copy of row 0, so the rows differ in execution and suffix alone, and a search by kind would
    // stop at row 0.
    velto::DokuArray docs = sectMarkingDoc(ctx().DocTypesTable.at(0), "01", "01");
    docs.insertAt(1);
    docs.entry(1) = docs.entry(0);
    docs.at(Doku::Execution, 1) = u("02");
    docs.at(Doku::Suffix, 1) = u("02");
    frmSect& d = w.openOn(docs);
    w.onExecution("pere_02");
    ASSERT_TRUE(d.lstNaim->checked(0));
    ASSERT_EQ(d.cboIsp->currentText(), u("02"));
    d.cboSU->setCurrentText(u("A1"));
    const velto::DokuArray after = w.spec->arrDoku();
    EXPECT_EQ(after.at(Doku::Format, 1), u("A1"));
    // Row 0 is the other execution's document and must keep the format it got from the kind.
    EXPECT_EQ(after.at(Doku::Format, 0), u("A3"));
    // An unmarked kind shows its own format again.
    d.lstNaim->clickItem(1);
    // «ГЧ» has no document for execution 02, so there is no row to take A0: the combo goes back to
    // A3, and the last check shows that no row was added.
    d.cboSU->setCurrentText(u("A0"));
    EXPECT_EQ(d.cboSU->currentText(), u("A3"));
    EXPECT_EQ(w.rows(w.spec->arrDoku()), (QStringList{u("СБ/01/01"), u("СБ/02/02")}));
}
