// The sections dialog on the specification window: opening on a section, the section tree and
// its clicks, the executions tree, the item lists, and closing back into the window's grid.

#include "SectSupport.h"

#include "attributes/clsAttDoc.h"
#include "cad/AssemblyFixture.h"
#include "cad/clsOccu.h"
#include "cad/clsVelto.h"
#include "core/Executions.h"
#include "core/SpecArrays.h"
#include "core/clsFunc.h"
#include "platform/widgets/CheckListBox.h"
#include "platform/widgets/GridView.h"
#include "platform/widgets/ListView.h"
#include "platform/widgets/PictureBox.h"
#include "platform/widgets/StatusPanel.h"
#include "platform/widgets/TextBox.h"
#include "platform/widgets/TreeView.h"
#include "platform/widgets/Windows.h"
#include "support/WidgetFit.h"
#include "ui/specification/frmSect.h"

#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>
#include <QTimer>
#include <chrono>
#include <gtest/gtest.h>
#include <ostream>

namespace {

using velto::ctx;
namespace Doku = velto::Doku;
namespace Komt = velto::Komt;

// The window with its sections, the document kinds, the executions; the dialog opened on a
// section as the window's Sections menu opens it.
struct SectWorld : SpecWorld {
    frmSpec* spec = nullptr;
    velto::DokuArray docs;
    velto::KomtArray kits;
    velto::NoteArray notes;

    SectWorld()
    {
        spec = &open();
        ctx().DocTypesTable = {sect_test::Kind("СБ", "Сборочный чертеж", "1", "000"),
                               sect_test::Kind("Э3", "Схема электрическая", "2", "010"),
                               sect_test::Kind("ТУ", "Технические условия", "3", "020"),
                               sect_test::Kind("РЭ", "Руководство по эксплуатации", "4", "030"),
                               sect_test::Kind("РК", "Руководство по ремонту", "5", "040"),
                               sect_test::Kind("ВП", "Ведомость покупных", "", "050")};
        executions({u("")}, u("А12"));
        sect_test::AddGridRecords();
    }
    void executions(const QStringList& numbers, const QString& index)
    {
        velto::ExecutionsTable& e = velto::TheExecutions();
        e.resize(int(numbers.size()));
        for (int i = 0; i < numbers.size(); ++i) {
            e.at(velto::ExecNumber, i) = numbers.at(i);
            e.at(velto::ExecProjIndex, i) = index;
            e.at(velto::ExecBaseOboz, i) = u("АБВГ.301100.000");
        }
    }
    // A document of kind k (row of the kinds table) for an execution.
    void doc(int k, const char* execution, const char* suffix)
    {
        const int j = docs.append();
        for (int f = 0; f < Doku::Count; ++f)
            docs.at(f, j) = ctx().DocTypesTable.at(k).at(f);
        docs.at(Doku::Execution, j) = u(execution);
        docs.at(Doku::Base, j) = u("АБВГ.301100.000");
        docs.at(Doku::Suffix, j) = u(suffix);
    }
    void kit(const char* execution, const char* naim)
    {
        const int j = kits.append();
        kits.at(Komt::Zero, j) = u("0");
        kits.at(Komt::Execution, j) = u(execution);
        kits.at(Komt::Naim, j) = u(naim);
    }
    frmSect& openOn(const QString& section)
    {
        spec->arrDoku(docs);
        spec->arrKomt(kits);
        spec->arrNote(notes);
        return sect_test::OpenDialog(section);
    }
    frmSect* loaded() const
    {
        return qobject_cast<frmSect*>(velto::LoadedForm(QStringLiteral("frmSect")));
    }
};

QStringList sectListTexts(const wid::CheckListBox* list)
{
    QStringList out;
    for (int i = 0; i < list->listCount(); ++i)
        out << list->itemText(i).mid(1, list->itemText(i).indexOf(u'\t') - 1) +
                   (list->checked(i) ? u("+") : QString());
    return out;
}

bool sectGridHas(wid::GridView* grid, const QString& text)
{
    const wid::GridModel* m = grid->grid();
    for (int r = 0; r < m->rows(); ++r)
        for (int c = 0; c < m->cols(); ++c)
            if (m->text(r, c).contains(text)) return true;
    return false;
}

} // namespace

TEST(SectDialog, OpeningOnKitsShowsTheWholeTreeAndTheNotesPicture)
{
    const struct {
        QStringList lines;
        const char* picture;
        const char* text;
    } cases[] = {{{}, "nonote", ""},
                 {{u("1 Допуск"), u("2 Покрытие")}, "note", "1 Допуск\r\n2 Покрытие"}};
    for (const auto& c : cases) {
        SectWorld w;
        for (const QString& line : c.lines)
            w.notes.append(line);
        frmSect& d = w.openOn(u("Комплекты"));
        EXPECT_EQ(d.tvSect->nodeCount(), 50);
        EXPECT_TRUE(d.tvSect->node(u("Комплекты"))->isExpanded());
        EXPECT_TRUE(d.tvSect->node(u("Документация_Текстовая"))->isExpanded());
        EXPECT_FALSE(d.tvSect->node(u("Комплекты_Комплекты_Текстовая"))->isExpanded());
        EXPECT_EQ(d.windowTitle(), u("Комплекты"));
        EXPECT_EQ(d.section(), u("Комплекты"));
        EXPECT_TRUE(d.cmdArrow[0]->isHidden());
        EXPECT_TRUE(d.cmdArrow[1]->isHidden());
        EXPECT_TRUE(d.cmdSequByESKD->isHidden());
        EXPECT_TRUE(w.spec->mbFormSectShow);
        EXPECT_FALSE(d.mbFilling);
        EXPECT_TRUE((d.windowFlags() & Qt::WindowStaysOnTopHint));
        EXPECT_EQ(d.tvSect->node(u("Примечание"))->imageKey(), u(c.picture));
        EXPECT_EQ(d.txtNote->Text(), u(c.text));
        EXPECT_EQ(d.cboIsp->count(), 8);
        EXPECT_EQ(d.cboIsp->itemText(7), u("07"));
        for (int i = 0; i < 3; ++i)
            EXPECT_FALSE(d.cmdDB[size_t(i)]->isEnabled());
        EXPECT_EQ(d.picNote->geometry(), d.picNaim->geometry());
        EXPECT_TRUE(w.messages.messages().empty());
    }
}

TEST(SectDialog, ASectionNodeClickSwitchesThePanelsAndTheFormats)
{
    SectWorld w;
    frmSect& d = w.openOn(u("Документация"));
    const struct {
        const char* key;
        const char* section;
        bool approval;
        bool formats;
        bool notePanel;
    } cases[] = {
        {"Комплекты_Комплекты_Чертежи", "Комплекты", true, true, false},
        {"Комплекты_Стандартные изделия_Болты", "Комплекты", false, false, false},
        {"Примечание", "Примечание", false, false, true},
        {"Документация_Схемы", "Документация", true, true, false},
    };
    for (const auto& c : cases) {
        d.tvSect->clickNode(d.tvSect->node(u(c.key)));
        EXPECT_EQ(d.section(), u(c.section)) << c.key;
        EXPECT_EQ(ctx().SectionToOpen, u(c.section)) << c.key;
        EXPECT_EQ(!d.chkLU->isHidden(), c.approval) << c.key;
        EXPECT_EQ(d.cboSU->isEnabled(), c.formats) << c.key;
        EXPECT_EQ(d.cboSU->count(), c.formats ? 8 : 0) << c.key;
        if (c.formats) {
            EXPECT_TRUE(d.cboSU->itemText(0).isEmpty());
            EXPECT_EQ(d.cboSU->itemText(7), u("БЧ"));
        }
        EXPECT_EQ(d.picNote->isHidden(), !c.notePanel) << c.key;
        EXPECT_EQ(d.picNaim->isHidden(), c.notePanel) << c.key;
        EXPECT_EQ(d.lblSU->text(), u("&Формат"));
        EXPECT_EQ(d.tvSect->selectedNode()->key(), u(c.key));
        EXPECT_FALSE(d.mbFilling);
    }
    // In the documentation, "&Отмеченные" hides the order buttons at once; cleared, they show.
    EXPECT_FALSE(d.cmdArrow[0]->isHidden());
    d.chkOnlySel->click();
    EXPECT_TRUE(d.cmdArrow[0]->isHidden());
    EXPECT_TRUE(d.cmdArrow[1]->isHidden());
    EXPECT_TRUE(d.cmdSequByESKD->isHidden());
    d.chkOnlySel->click();
    EXPECT_FALSE(d.cmdSequByESKD->isHidden());
}

TEST(SectDialog, ClosingHandsTheNotesBackAndRefillsTheGrid)
{
    SectWorld w;
    w.notes.append(u("1 Допуск"));
    frmSect& d = w.openOn(u("Примечание"));
    EXPECT_FALSE(sectGridHas(w.spec->fgSpec[0], u("Допуск")));
    // The notes the dialog holds when it closes reach the window.
    d.arrNote.append(u("2 Покрытие"));
    d.cmdClose->click();
    EXPECT_FALSE(w.loaded());
    EXPECT_FALSE(w.spec->mbFormSectShow);
    EXPECT_EQ(w.spec->arrNote().lines(), (QStringList{u("1 Допуск"), u("2 Покрытие")}));
    EXPECT_TRUE(sectGridHas(w.spec->fgSpec[0], u("Допуск")));
    EXPECT_TRUE(sectGridHas(w.spec->fgSpec[0], u("Покрытие")));
    EXPECT_TRUE(w.messages.messages().empty());
}

TEST(SectDialog, OneExecutionHangsTheDocumentsUnderItsProjectIndex)
{
    SectWorld w;
    w.doc(0, "01", "00");
    w.doc(2, "", "00");
    frmSect& d = w.openOn(u("Документация"));
    wid::TreeNode* constant = d.tvVar->node(u("const"));
    ASSERT_TRUE(constant);
    EXPECT_EQ(d.tvVar->topLevelItemCount(), 1);
    EXPECT_EQ(constant->text(), u("А12"));
    EXPECT_EQ(constant->imageKey(), u("doku"));
    EXPECT_TRUE(constant->isExpanded());
    EXPECT_TRUE(constant->bold());
    EXPECT_EQ(constant->childCount(), 2);
    EXPECT_EQ(d.lblVar->text(), u("А12"));
    for (int j = 0; j < d.arrDoku.count(); ++j)
        EXPECT_TRUE(d.arrDoku.at(Doku::Execution, j).isEmpty()) << j;
    // The window's own documents are untouched until a change is handed back.
    EXPECT_EQ(w.spec->arrDoku().at(Doku::Execution, 0), u("01"));
    // The kinds carry the base designation of the first execution.
    EXPECT_EQ(ctx().DocTypesTable.at(3).at(Doku::Base), u("АБВГ.301100.000"));
}

TEST(SectDialog, SeveralExecutionsAndARowOfAnUnknownExecution)
{
    SectWorld w;
    w.executions({u("01"), u("02")}, u("АБВ"));
    w.doc(0, "", "00");
    w.doc(0, "02", "02");
    w.doc(2, "05", "05");
    frmSect& d = w.openOn(u("Документация"));
    // The opening rebuilds the tree twice (its own step and the section click): each rebuild
    // reports the row and goes on without it.
    ASSERT_EQ(w.messages.messages().size(), 2u);
    for (const wid::Message& m : w.messages.messages()) {
        EXPECT_TRUE(m.text.startsWith(u("FillingTreeViewVar: ")));
        EXPECT_TRUE(m.text.contains(u("pere_05")));
        EXPECT_EQ(m.title, ctx().AppTitle);
        EXPECT_EQ(m.icon, wid::Icon::None);
        EXPECT_EQ(m.buttons, wid::Buttons::OK);
    }

    EXPECT_EQ(d.tvVar->node(u("const"))->text(), u("Постоянные данные"));
    EXPECT_EQ(d.tvVar->node(u("const"))->imageKey(), u("const"));
    EXPECT_EQ(d.tvVar->node(u("pere_01"))->text(), u("АБВ   исп. 01"));
    EXPECT_EQ(d.tvVar->node(u("pere_02"))->text(), u("АБВ   исп. 02"));
    wid::TreeNode* doc02 = d.tvVar->node(u("АБВГ.301100.000-02 СБ_02"));
    ASSERT_TRUE(doc02);
    EXPECT_EQ(doc02->parentNode()->key(), u("pere_02"));
    EXPECT_EQ(doc02->tag(), u("02"));
    EXPECT_FALSE(d.tvVar->node(u("АБВГ.301100.000-05 ТУ_05")));
    EXPECT_EQ(d.tvVar->nodeCount(), 5);

    // Nothing selected: the first node is selected and the execution is constant data.
    d.tvVar->setSelectedNode(nullptr);
    EXPECT_TRUE(d.VarByVarNode().isEmpty());
    EXPECT_EQ(d.tvVar->selectedNode(), d.tvVar->firstNode());
    d.tvVar->setSelectedNode(d.tvVar->node(u("pere_02")));
    EXPECT_EQ(d.VarByVarNode(), u("02"));
}

TEST(SectDialog, ItemListsByGroupWithTheMarksOfTheChosenExecution)
{
    SectWorld w;
    w.executions({u("01"), u("02")}, u("АБВ"));
    w.doc(2, "", "00"); // ТУ, constant data
    w.doc(0, "01", "01");
    frmSect& d = w.openOn(u("Документация"));
    d.tvSect->clickNode(d.tvSect->node(u("Документация_Текстовая")));
    EXPECT_EQ(sectListTexts(d.lstNaim), (QStringList{u("ТУ+"), u("РЭ"), u("РК"), u("ВП")}));
    // The kind without a group is listed under every group node.
    d.tvSect->clickNode(d.tvSect->node(u("Документация_Схемы")));
    EXPECT_EQ(sectListTexts(d.lstNaim), (QStringList{u("Э3"), u("ВП")}));

    // Under an execution the constant document is unmarked, under "const" marked.
    d.tvSect->clickNode(d.tvSect->node(u("Документация_Производственная")));
    d.tvVar->clickNode(d.tvVar->node(u("pere_01")));
    EXPECT_EQ(d.tvVar->selectedNode()->key(), u("pere_01"));
    EXPECT_EQ(d.lblVar->text(), u("АБВ   исп. 01"));
    EXPECT_EQ(sectListTexts(d.lstNaim), (QStringList{u("ТУ"), u("ВП")}));
    EXPECT_EQ(d.lstNaim->listIndex(), 0);
    EXPECT_EQ(d.cboIsp->currentText(), u("00"));
    d.tvVar->clickNode(d.tvVar->node(u("const")));
    EXPECT_EQ(sectListTexts(d.lstNaim), (QStringList{u("ТУ+"), u("ВП")}));
    EXPECT_EQ(d.txtNaim->Text(), u("Технические условия"));

    // Only the marked ones, none marked for «02»: an empty list, the fields reset.
    d.tvVar->clickNode(d.tvVar->node(u("pere_02")));
    d.chkLU->setChecked(true);
    d.chkOnlySel->click();
    EXPECT_EQ(d.lstNaim->listCount(), 0);
    EXPECT_TRUE(d.cboSU->currentText().isEmpty());
    EXPECT_FALSE(d.chkLU->isChecked());
    EXPECT_TRUE(d.sbSect->panel(1)->text().isEmpty());
    EXPECT_TRUE(d.txtNaim->Text().isEmpty());
}

TEST(SectDialog, AMarkedDocumentShowsItsDesignationLine)
{
    const struct {
        const char* suffix;
        const char* line;
    } cases[] = {{"00", "АБВГ.301100.000 СБ Сборочный чертеж"},
                 {"01", "АБВГ.301100.000-01 СБ Сборочный чертеж"}};
    for (const auto& c : cases) {
        SectWorld w;
        w.doc(0, "", c.suffix);
        frmSect& d = w.openOn(u("Документация"));
        EXPECT_EQ(sectListTexts(d.lstNaim).first(), u("СБ+"));
        EXPECT_EQ(d.sbSect->panel(1)->text(), u(c.line));
        EXPECT_EQ(d.txtBase->text(), u("АБВГ.301100.000"));
        EXPECT_EQ(d.cboIsp->currentText(), u(c.suffix));
        EXPECT_EQ(d.txtNaim->Text(), u("Сборочный чертеж"));
        // A click on the execution's node shows the first item and selects its document.
        d.tvVar->clickNode(d.tvVar->node(u("const")));
        ASSERT_TRUE(d.tvVar->selectedNode());
        EXPECT_EQ(d.tvVar->selectedNode()->text(),
                  QString(u(c.line)).section(QLatin1Char(' '), 0, 1));
        EXPECT_EQ(d.lblVar->text(), u("А12"));
    }
}

TEST(SectDialog, TheNotesNodeEmptiesTheListWithoutRebuildingTheExecutions)
{
    SectWorld w;
    w.doc(0, "", "00");
    frmSect& d = w.openOn(u("Документация"));
    ASSERT_GT(d.lstNaim->listCount(), 0);
    ASSERT_EQ(d.tvVar->nodeCount(), 2);
    d.tvSect->clickNode(d.tvSect->node(u("Примечание")));
    EXPECT_EQ(d.lstNaim->listCount(), 0);
    EXPECT_TRUE(d.txtNaim->Text().isEmpty());
    // In the notes section a rebuild would leave only the execution's node.
    EXPECT_EQ(d.tvVar->nodeCount(), 2);
    // A click in the executions tree does nothing while the list is empty.
    d.tvVar->clickNode(d.tvVar->node(u("const")));
    EXPECT_EQ(d.section(), u("Примечание"));
    EXPECT_EQ(d.lstNaim->listCount(), 0);
}

// With kits «ЗИП-1» and «ЗИП», the node of «ЗИП» once selected the row of «ЗИП-1» (the first
// row containing its text), so its note went into the wrong kit.
TEST(SectDialog, AKitNodeSelectsTheRowOfItsOwnKit)
{
    SectWorld w;
    w.kit("", "ЗИП-1");
    w.kit("", "ЗИП");
    frmSect& d = w.openOn(u("Комплекты"));
    ASSERT_EQ(d.lstNaim->listCount(), 2);
    EXPECT_EQ(sectListTexts(d.lstNaim), (QStringList{u("ЗИП-1+"), u("ЗИП+")}));
    for (const auto& [node, row] : {std::pair{"ЗИП_", 1}, {"ЗИП-1_", 0}, {"ЗИП_", 1}}) {
        d.tvVar->clickNode(d.tvVar->node(u(node)));
        EXPECT_EQ(d.lstNaim->listIndex(), row) << node;
        EXPECT_EQ(d.txtNaim->Text(), d.arrKomt.at(Komt::Naim, row)) << node;
    }
}

// A mouse click on an item once showed the item clicked before (the list reported the click
// before it selected the row): the fields show the item clicked, by mouse as by key, and a
// format chosen then goes to that item's document.
TEST(SectDialog, AClickedItemIsShownAndWhatIsChangedGoesToIt)
{
    SectWorld w;
    w.doc(2, "", "00"); // ТУ
    w.doc(3, "", "00"); // РЭ
    frmSect& d = w.openOn(u("Документация"));
    d.tvSect->clickNode(d.tvSect->node(u("Документация_Текстовая")));
    ASSERT_EQ(sectListTexts(d.lstNaim), (QStringList{u("ТУ+"), u("РЭ+"), u("РК"), u("ВП")}));
    d.show();
    const auto click = [&d](int row) {
        QTest::mouseClick(d.lstNaim->viewport(), Qt::LeftButton, {},
                          d.lstNaim->visualItemRect(d.lstNaim->item(row)).center());
    };
    const struct {
        int row;
        const char* name;
    } clicks[] = {{2, "Руководство по ремонту"},
                  {1, "Руководство по эксплуатации"},
                  {0, "Технические условия"},
                  {1, "Руководство по эксплуатации"}};
    for (const auto& c : clicks) {
        click(c.row);
        EXPECT_EQ(d.lstNaim->listIndex(), c.row);
        EXPECT_EQ(d.txtNaim->Text(), u(c.name)) << c.row;
    }
    EXPECT_EQ(d.sbSect->panel(1)->text(), u("АБВГ.301100.000 РЭ Руководство по эксплуатации"));
    // The format chosen goes to РЭ, the item shown, and ТУ keeps its own.
    const int a3 = d.cboSU->findText(u("A3"));
    ASSERT_GE(a3, 0);
    d.cboSU->setCurrentIndex(a3);
    Q_EMIT d.cboSU->activated(a3);
    EXPECT_EQ(d.arrDoku.at(Doku::Format, 1), u("A3"));
    EXPECT_EQ(d.arrDoku.at(Doku::Format, 0), u("A4"));
    click(0);
    EXPECT_EQ(d.cboSU->currentText(), u("A4"));
    // The arrow key moves the item shown too.
    d.lstNaim->setFocus();
    QTest::keyClick(d.lstNaim->viewport(), Qt::Key_Down);
    EXPECT_EQ(d.txtNaim->Text(), u("Руководство по эксплуатации"));
    EXPECT_EQ(d.cboSU->currentText(), u("A3"));
}

// As a person sees it: every caption whole, every access key underlined, a fixed size that
// fits a 1366 × 768 screen (it once reached below a 1080-pixel one).
TEST(SectDialog, TheDialogKeepsItsSizeOnASmallScreenWithEveryCaptionWhole)
{
    for (const char* section : {"Документация", "Комплекты", "Примечание"}) {
        SectWorld w;
        frmSect& d = w.openOn(u(section));
        d.show();
        QApplication::processEvents();
        EXPECT_EQ(d.minimumSize(), d.maximumSize()) << section;
        EXPECT_LE(d.width(), 1366) << section;
        EXPECT_LE(d.height(), 768 - 30) << section;
        EXPECT_EQ(widget_fit::cutCaptions(&d), QStringList()) << section;
        EXPECT_EQ(widget_fit::literalAmpersands(&d), QStringList()) << section;
    }
}

TEST(SectDialog, TheSectionsMenuOpensTheDialogOnTopAndClosingRefillsTheGrid)
{
    SectWorld w;
    w.doc(0, "", "00");
    w.notes.append(u("1 Размеры для справок"));
    w.spec->arrDoku(w.docs);
    w.spec->arrNote(w.notes);
    w.spec->lvOccu->addColumn({});
    w.spec->lvOccu->addItem(u("деталь"));
    w.action("mnuSectDoku")->trigger();
    frmSect* d = w.loaded();
    ASSERT_TRUE(d);
    EXPECT_EQ(d->section(), u("Документация"));
    EXPECT_TRUE(d->isVisible());
    EXPECT_TRUE((d->windowFlags() & Qt::WindowStaysOnTopHint));
    EXPECT_TRUE(w.spec->mbFormSectShow);
    // Again from the menu: the same dialog, brought to the front.
    w.action("mnuSectKomt")->trigger();
    EXPECT_EQ(w.loaded(), d);
    EXPECT_EQ(ctx().SectionToOpen, u("Комплекты"));
    EXPECT_FALSE(sectGridHas(w.spec->fgSpec[0], u("Размеры для справок")));
    d->cmdClose->click();
    EXPECT_FALSE(w.loaded());
    EXPECT_TRUE(sectGridHas(w.spec->fgSpec[0], u("Размеры для справок")));
    EXPECT_TRUE(w.messages.messages().empty()) << w.messages.texts().join(u'|').toStdString();
}

TEST(SectDialog, OnALoadedAssemblyTheMenuOpensTheDocumentsAndClosingRefillsTheGrid)
{
    SpecWorld w;
    Project project{w};
    auto& c = ctx();
    c.AttDoc = std::make_shared<clsAttDoc>();
    c.Func = std::make_shared<clsFunc>();
    frmSpec& spec = w.open();
    const QString part = project.save(*w.part(10.0), u("Вал.ipt"));
    const QString assembly =
        project.save(*assemblyOf({occurrence(u("Вал:1"), part)}), u("Привод.iam"));
    velto::ExecutionsTable& e = velto::TheExecutions();
    e.at(velto::ExecAssemblyPath, 0) = assembly;
    e.at(velto::ExecBaseOboz, 0) = u("АБВГ.301100.000");
    e.at(velto::ExecProjIndex, 0) = u("А12");
    project.start({assembly});
    c.Velto = std::make_shared<clsVelto>(*c.settings, c.ProgramFolder, c.AttDoc,
                                         clsVelto::SessionAttach(c.cadSession));
    c.Velto->IsAIOpen(nullptr);
    spec.Timer2->setInterval(std::chrono::hours(1));
    spec.LoadData(false);
    ASSERT_GT(spec.lvOccu->itemCount(), 0);
    ASSERT_TRUE(w.messages.messages().empty()) << w.messages.texts().join(u'|').toStdString();
    velto::NoteArray notes;
    notes.append(u("1 Размеры для справок"));
    spec.arrNote(notes);
    // No database here: the kind of the assembly drawing as the load gave it.
    c.DocTypesTable = {sect_test::Kind("СБ", "Сборочный чертеж", "1", "000")};

    w.action("mnuSectDoku")->trigger();
    auto* d = qobject_cast<frmSect*>(velto::LoadedForm(QStringLiteral("frmSect")));
    ASSERT_TRUE(d);
    EXPECT_EQ(d->section(), u("Документация"));
    EXPECT_TRUE(d->isVisible());
    EXPECT_TRUE(d->windowFlags() & Qt::WindowStaysOnTopHint);
    // The assembly drawing of the load is the first document, constant data of «А12».
    EXPECT_EQ(d->tvVar->node(u("const"))->text(), u("А12"));
    EXPECT_TRUE(d->tvVar->node(u("АБВГ.301100.000 СБ_")));
    EXPECT_EQ(sectListTexts(d->lstNaim), QStringList{u("СБ+")});
    EXPECT_EQ(d->txtBase->text(), u("АБВГ.301100.000"));
    EXPECT_FALSE(sectGridHas(spec.fgSpec[0], u("Размеры для справок")));
    d->cmdClose->click();
    EXPECT_FALSE(velto::LoadedForm(QStringLiteral("frmSect")));
    EXPECT_FALSE(spec.mbFormSectShow);
    EXPECT_TRUE(sectGridHas(spec.fgSpec[0], u("Размеры для справок")));
    EXPECT_TRUE(w.messages.messages().empty()) << w.messages.texts().join(u'|').toStdString();
}
