// The record editor of the specification window: a row shown in it, its edits applied, the
// name taken from Part Number or the file name, the list's check boxes and the section buttons.

#include "SpecWorld.h"

#include "cad/clsOccu.h"
#include "core/ExecOptions.h"
#include "core/Executions.h"
#include "core/SystemCalls.h"
#include "core/TextHelpers.h"
#include "db/clsDesiDocDB.h"
#include "platform/dbconn/Connection.h"
#include "platform/widgets/GridView.h"
#include "platform/widgets/ImageCombo.h"
#include "platform/widgets/ListView.h"
#include "platform/widgets/MessageService.h"
#include "platform/widgets/RedrawFreeze.h"
#include "platform/widgets/StatusPanel.h"
#include "platform/widgets/TabStrip.h"
#include "specification/SpecTables.h"
#include "support/QtText.h"
#include "ui/specification/SpecGridFind.h"

#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QLineEdit>
#include <QMenu>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <gtest/gtest.h>
#include <ostream>

namespace {

using velto::ctx;

// The window shown in the detailed view with its executions and, when asked, the seed
// database; records are added, then `fill` rebuilds grids and list.
struct EditorWorld : SpecWorld {
    std::shared_ptr<clsDesiDocDB> db;

    explicit EditorWorld(int executions = 1, bool database = false)
    {
        ctx().OccuArray = {std::make_shared<clsOccu>()};
        ctx().SelectedStandardPrefixes = {u("GOST"), u("ГОСТ")};
        // The automatic order within the sections asks the database; the window's own order
        // does without it.
        ctx().settings->Autosorting = database;
        if (database) {
            const QString base = path(u("BAZA.db"));
            dbc::createDatabase(base, {QStringLiteral(VELTO_SOURCE_DIR "/data/schema.sql"),
                                       QStringLiteral(VELTO_SOURCE_DIR "/data/seed.sql")});
            db = std::make_shared<clsDesiDocDB>(base);
            db->ThisAppPath(QString());
            ctx().DesiDocDB = db;
        }
        open();
        velto::ExecutionsTable& e = velto::TheExecutions();
        e.resize(executions);
        for (int i = 0; i < executions; ++i) {
            e.at(velto::ExecNumber, i) = i == 0 ? u("00") : u("0%1").arg(i);
            e.at(velto::ExecBaseOboz, i) = u("АБВГ.301100.000");
            window->tsVars->addTabItem(e.at(velto::ExecNumber, i), u("headsbordis"));
        }
        window->tsVars->selectTab(1);
        window->optViewOccu_Click(1);
        if (database) window->ArraysFromDB();
    }
    clsOccu& add(const char* line, const char* sect, const char* file = "Вал.ipt",
                 const char* var = "00")
    {
        auto o = std::make_shared<clsOccu>();
        o->LineNew = u(line);
        o->Sect(u(sect));
        o->VarNumb = u(var);
        o->Pieces = u("1");
        o->FileName = u(file);
        o->FullFileName = o->FileName.isEmpty() ? QString() : u("/proj/") + o->FileName;
        ctx().OccuArray.push_back(o);
        return *o;
    }
    void fill(const QString& select = QString())
    {
        bool sort = true, move = false, fillList = true;
        QString key = select;
        std::int32_t last = 0;
        window->FillingSpecAndOccu(sort, key, move, fillList, last);
    }
    // The list row showing the name, clicked as the user clicks it.
    wid::ListItem* click(const char* name)
    {
        for (int i = 1; i <= window->lvOccu->itemCount(); ++i) {
            wid::ListItem* item = window->lvOccu->item(i);
            if (item->subItem(2) == u(name)) {
                window->lvOccu->clickItem(item);
                return item;
            }
        }
        ADD_FAILURE() << "no row " << name;
        return nullptr;
    }
    // The demo's sealant: a material of the catalogue read from a leader note, 0,1 kg.
    clsOccu& addSealant()
    {
        clsOccu& o =
            add("Герметик УТ-32 ГОСТ 13489-79: X = 80 мм  Y = 240 мм", "6", "{Leader Note} 1");
        o.ThisLeaderNote = true;
        o.FullFileName.clear();
        o.Pieces.clear();
        o.Mass(u("0,1 кг"));
        return o;
    }
    QString nameBox() const { return window->txtNaim->toPlainText(); }
    void setNameBox(const char* text) { window->txtNaim->setPlainText(u(text)); }
    QString rec() const { return window->sbOccu->panel(u("rec"))->text(); }
};

// The line of form A (the grid shown) whose designation is `oboz`, or whose name begins with
// `name` where `oboz` is empty: its name with the lines it runs on in, its quantity and note,
// and the heading of the section it stands in; all empty when there is none.
struct ShownLine {
    QString name;
    QString quantity;
    QString note;
    QString section;
};
ShownLine shownLine(const frmSpec& f, const char* oboz, const char* name = "")
{
    const velto::SpecSheetArray& a = f.arrSpA;
    QString section;
    for (int r = 1; r <= a.lastRow(); ++r) {
        const QString n = a.text(r, velto::SpecColNaim);
        if (!n.isEmpty() && a.text(r, velto::SpecColItem).trimmed().isEmpty() &&
            a.text(r, velto::SpecColOboz).isEmpty())
            for (const velto::SectionInfo& info : velto::SpecSections())
                if (n == info.heading) section = n;
        const bool found =
            *oboz ? a.text(r, velto::SpecColOboz) == u(oboz)
                  : !a.text(r, velto::SpecColItem).trimmed().isEmpty() && n.startsWith(u(name));
        if (!found) continue;
        const velto::SpecGridRecord rec =
            velto::SpecRecordOfRow(a, r, velto::SheetColNote, velto::TheExecutions(), {});
        return {rec.naim, a.text(r, velto::SheetColQuantity), a.text(r, velto::SheetColNote),
                section};
    }
    return {};
}

bool isBold(const QWidget* w)
{
    return w->font().bold();
}

} // namespace

TEST(SpecWindowEditor, AClickedRowShowsItsRecordItsGridRowsAndItsSection)
{
    EditorWorld w;
    frmSpec& f = *w.window;
    ctx().settings->ObozRecognition = false;
    f.arrSborDB = {{u("1"), u("АБВГ.301234.001"), u("Корпус")}, {u("2"), u("ТУ-1"), u("Узел")}};
    clsOccu& unit = w.add("СБ АБВГ.301234.001 Корпус [корпус.iam]:2", "2", "Корпус.iam");
    unit.POZI = u("1");
    unit.ObozNew(u("абвг.301234.001 Корпус"));
    unit.Material(u("Сталь 45"));
    w.add("Болт М6 ГОСТ 7798-70 {АБВГ.758121.001}:1", "4", "Болт.ipt").POZI = u("2");
    w.fill();

    w.click("АБВГ.301234.001 Корпус:2");
    EXPECT_EQ(w.nameBox(), u("АБВГ.301234.001\nКорпус"));
    EXPECT_EQ(f.txtPrim->toPlainText(), u("корпус.iam"));
    EXPECT_TRUE(f.optSbor->isChecked());
    EXPECT_EQ(f.mnuOccuSbor->text(), u("&СБОРОЧНЫЕ ЕДИНИЦЫ"));
    EXPECT_EQ(f.mnuOccuDeta->text(), u("&Детали"));
    EXPECT_EQ(f.lblOccuMate->text(), u("Сталь 45"));
    EXPECT_EQ(f.sbOccu->panel(u("state"))->text(), u("Файл: /proj/Корпус.iam"));
    // Part Number in other letter case is marked red and bold, a file of another name blue.
    EXPECT_TRUE(isBold(f.txtPartNumber));
    EXPECT_EQ(f.txtPartNumber->palette().color(QPalette::Text), QColor(255, 0, 0));
    EXPECT_EQ(f.txtFileName->palette().color(QPalette::Text), QColor(0, 0, 255));
    EXPECT_EQ(f.imcNaim->entryCount(), 2);
    EXPECT_FALSE(f.mnuOccuZagotDlya->isVisible());
    // The record's first row is the current row of the form-A grid.
    const int row = f.fgSpec[0]->row();
    ASSERT_GT(row, 0);
    EXPECT_EQ(f.fgSpec[0]->grid()->text(row, 3), u("АБВГ.301234.001"));
    EXPECT_GT(f.fgSpec[1]->row(), 5);
    // One execution: only index 0 applies.
    EXPECT_TRUE(f.cmdApply[0]->isEnabled());
    EXPECT_FALSE(f.cmdApply[2]->isEnabled());
    EXPECT_FALSE(f.mbItemClick);
    EXPECT_FALSE(wid::RedrawFreeze::isFrozen(&f));

    w.click("Болт М6 ГОСТ 7798-70 {АБВГ.758121.001}:1");
    EXPECT_EQ(w.nameBox(), u("Болт М6 ГОСТ 7798-70\n{АБВГ.758121.001}"));
    EXPECT_TRUE(f.txtPrim->toPlainText().isEmpty());
    EXPECT_TRUE(f.optStan->isChecked());
    EXPECT_FALSE(f.optSbor->isChecked());
    EXPECT_TRUE(w.messages.messages().empty()) << w.messages.texts().join('|').toStdString();
}

// Part Number and the file name are coloured by the record shown: also when the name box already
// holds the record's name (a row shown again after its record changed), and when the row shown is
// not the list's selected row.
TEST(SpecWindowEditor, TheColoursFollowTheRecordShown)
{
    EditorWorld w;
    frmSpec& f = *w.window;
    clsOccu& o = w.add("Вал:1", "5", "Вал.ipt");
    o.ObozNew(u("Вал"));
    w.fill();
    const QColor normal = QApplication::palette().color(QPalette::ButtonText);
    const auto expectColours = [&](bool partMarked, bool fileMarked, int line) {
        SCOPED_TRACE(line);
        EXPECT_EQ(isBold(f.txtPartNumber), partMarked);
        EXPECT_EQ(f.txtPartNumber->palette().color(QPalette::Text),
                  partMarked ? QColor(255, 0, 0) : normal);
        EXPECT_EQ(isBold(f.txtFileName), fileMarked);
        EXPECT_EQ(f.txtFileName->palette().color(QPalette::Text),
                  fileMarked ? QColor(0, 0, 255) : normal);
    };
    wid::ListItem* item = w.click("Вал:1");
    ASSERT_NE(item, nullptr);
    expectColours(false, false, __LINE__);

    // The same name in the box, another Part Number and file.
    o.ObozNew(u("Ось"));
    o.FileName = u("Ось.ipt");
    w.click("Вал:1");
    EXPECT_EQ(w.nameBox(), u("Вал"));
    EXPECT_EQ(f.txtFileName->text(), u("Ось.ipt"));
    expectColours(true, true, __LINE__);

    // No row selected: the click itself colours.
    o.ObozNew(u("Вал"));
    o.FileName = u("Вал.ipt");
    f.lvOccu->setSelectedItem(nullptr);
    f.lvOccu_ItemClick(item);
    expectColours(false, false, __LINE__);
    EXPECT_TRUE(w.messages.messages().empty()) << w.messages.texts().join('|').toStdString();
}

TEST(SpecWindowEditor, ARowWithoutItemNumberAndAFailingRow)
{
    EditorWorld w;
    frmSpec& f = *w.window;
    w.add("Шайба 8:1", "5", "");
    w.fill();
    f.chkHead->show();
    f.txtHead[0]->show();
    f.lvOccu->item(1)->setTag(QString());
    w.click("Шайба 8:1");
    EXPECT_TRUE(f.txtHead[0]->isHidden());
    EXPECT_TRUE(f.chkHead->isHidden());
    EXPECT_EQ(f.fgSpec[0]->row(), 0);
    // A record without file shows its state by its (empty) file name, bold.
    EXPECT_EQ(f.sbOccu->panel(u("state"))->text(), u("Файл: "));
    EXPECT_TRUE(isBold(f.txtFileName));

    // A row naming no record: the message, the move buttons off, the window drawn again.
    ctx().settings->Autosorting = false;
    f.lvOccu->item(1)->setToolTipText(u("7"));
    f.lvOccu_ItemClick(f.lvOccu->item(1));
    ASSERT_EQ(w.messages.messages().size(), 1u);
    EXPECT_TRUE(w.messages.last().text.startsWith(u("lvOccu_ItemClick: ")));
    EXPECT_FALSE(f.cmdMove[0]->isEnabled());
    EXPECT_FALSE(f.mnuOccuDown->isEnabled());
    EXPECT_FALSE(f.mbItemClick);
    EXPECT_FALSE(wid::RedrawFreeze::isFrozen(&f));
}

TEST(SpecWindowEditor, ApplyingStoresTheEditedTextsAndLearnsTheirBreaks)
{
    EditorWorld w(1, true);
    frmSpec& f = *w.window;
    ctx().settings->ObozRecognition = false;
    w.add("Стойка:1", "9", "Стойка.ipt");
    w.fill();
    wid::ListItem* item = w.click("Стойка:1");
    ASSERT_TRUE(item);

    // A blank name is refused and nothing is stored.
    w.setNameBox(" \n ");
    f.cmdApply_Click(0);
    ASSERT_EQ(w.messages.messages().size(), 1u);
    EXPECT_EQ(w.messages.last().text,
              u("Наименование не может отсутствовать.\r\nПожалуйста, введите наименование"));
    EXPECT_EQ(w.messages.last().title, ctx().AppTitle);
    EXPECT_TRUE(w.nameBox().isEmpty());
    EXPECT_EQ(ctx().OccuArray[1]->LineNew, u("Стойка:1"));
    EXPECT_FALSE(f.specChanged());
    w.messages.clear();

    // Ticked, recognition off, assembly units chosen: the line begins "СБ "; a note of two
    // lines with form A shown is learnt under "SP_PRMA" and stored on one line.
    f.lvOccu->selectedItem()->setChecked(true);
    w.setNameBox("АБВГ.301234.005 Стойка\nсварная");
    f.txtPrim->setPlainText(u("сварная\nконструкция"));
    f.optSbor->setChecked(true);
    f.cmdApply_Click(0);
    EXPECT_TRUE(w.messages.messages().empty()) << w.messages.texts().join('|').toStdString();
    EXPECT_EQ(ctx().OccuArray[1]->LineNew,
              u("СБ АБВГ.301234.005 Стойка сварная [сварная конструкция]:1"));
    EXPECT_EQ(ctx().OccuArray[1]->Sect(), u("2"));
    EXPECT_EQ(w.db->StringWithBreak2(u("сварная конструкция"), u("SP_PRMA")),
              u("сварная\r\nконструкция"));
    EXPECT_EQ(w.db->StringWithBreak2(u("Стойка сварная"), u("SP")), u("Стойка\r\nсварная"));
    // The assembly unit went into the catalogue, and the list is rebuilt on the new key.
    EXPECT_EQ(w.db->RecordsCount(u("DOCUS"), u("OBOZ"), u("АБВГ.301234.005")), 1);
    ASSERT_TRUE(f.lvOccu->selectedItem());
    EXPECT_EQ(f.lvOccu->selectedItem()->subItem(2), u("АБВГ.301234.005 Стойка сварная:1"));
    EXPECT_TRUE(f.specChanged());

    // An unticked row keeps one exclusion mark.
    f.lvOccu->selectedItem()->setChecked(false);
    f.cmdApply_Click(0);
    EXPECT_EQ(ctx().OccuArray[1]->LineNew,
              u("—СБ АБВГ.301234.005 Стойка сварная [сварная конструкция]:1"));
}

TEST(SpecWindowEditor, WithoutTheDatabaseTheBreaksAreReportedAndTheRecordStillChanges)
{
    EditorWorld w;
    frmSpec& f = *w.window;
    w.add("Вал:1", "5");
    w.fill();
    w.click("Вал:1");
    w.setNameBox("Ось");
    f.txtPrim->setPlainText(u("a\nb"));
    f.fgSpec[0]->hide();
    f.fgSpec[1]->hide();
    f.cmdApply_Click(0);
    EXPECT_EQ(w.messages.texts(),
              (QStringList{u("Распределение наименованя по строкам не сохранено"),
                           u("Распределение примечания по строкам не сохранено")}));
    EXPECT_EQ(w.messages.messages()[0].title, velto::ProgramTitle());
    // The other item keeps its section under its new name.
    EXPECT_EQ(ctx().OccuArray[1]->LineNew, u("Ось [a b]:1"));
    EXPECT_EQ(ctx().OccuArray[1]->Sect(), u("5"));
}

TEST(SpecWindowEditor, TheNameIntoPartNumberSwitch)
{
    EditorWorld w;
    frmSpec& f = *w.window;
    clsOccu& a = w.add("Вал:1", "5");
    clsOccu& b = w.add("Ось:1", "5", "Ось.ipt");
    f.ProjDir(u("/proj"));

    // Ticked with no row selected: "1", no question; unticked: "0", no question.
    f.chkNaimToPnum->setChecked(true);
    EXPECT_EQ(w.setting(u("NaimToPartNumber")), u("1"));
    EXPECT_TRUE(ctx().execOptions->NaimToPartNumber);
    f.chkNaimToPnum->setChecked(false);
    EXPECT_EQ(w.setting(u("NaimToPartNumber")), u("0"));
    EXPECT_TRUE(w.messages.messages().empty());

    w.fill();
    w.click("Вал:1");
    w.messages.answer(wid::mb::ResCancel);
    f.chkNaimToPnum->setChecked(true);
    ASSERT_EQ(w.messages.messages().size(), 1u);
    EXPECT_TRUE(w.messages.last().text.startsWith(u("Обновить все Part Number наименованием?\r\n"
                                                    "Да\t- обновить у всех компонентов")));
    EXPECT_EQ(w.messages.last().buttons, wid::Buttons::YesNoCancel);
    EXPECT_FALSE(f.chkNaimToPnum->isChecked());
    EXPECT_EQ(w.setting(u("NaimToPartNumber")), u("0"));

    w.messages.answer(wid::mb::ResNo);
    f.chkNaimToPnum->setChecked(true);
    EXPECT_EQ(a.ObozNew(), u("Вал"));
    EXPECT_TRUE(b.ObozNew().isEmpty());
    EXPECT_EQ(f.txtPartNumber->text(), u("Вал")); // shown again
    f.chkNaimToPnum->setChecked(false);
    w.messages.answer(wid::mb::ResYes);
    f.chkNaimToPnum->setChecked(true);
    EXPECT_EQ(b.ObozNew(), u("Ось"));
}

TEST(SpecWindowEditor, TextsMoveIntoTheNameBoxWithTheirWaitsRecorded)
{
    EditorWorld w;
    frmSpec& f = *w.window;
    std::vector<int> waits;
    velto::Replacement<velto::WaitFunction> recorder(velto::WaitCall(),
                                                     [&waits](int ms) { waits.push_back(ms); });
    clsOccu& o = w.add("Вал:1", "5", "Вал [исп.2].ipt");
    o.DescNew(u("Втулка 'А'"));
    w.fill();
    w.click("Вал:1");

    f.cmdFileToNaim_Click();
    EXPECT_EQ(w.nameBox(), u("Вал"));
    EXPECT_EQ(f.txtFileName->text(), u("Вал [исп.2].ipt"));
    EXPECT_FALSE(isBold(f.txtFileName));
    EXPECT_EQ(f.txtFileName->alignment(), Qt::AlignCenter);
    // Out and back character by character, 250 ms, four drops of 100 ms, 250 ms.
    const int characters = int(u("Вал [исп.2].ipt").size());
    EXPECT_EQ(int(waits.size()), 2 * characters + 1 + 6);
    EXPECT_EQ(waits.front(), 8);
    EXPECT_EQ(waits[size_t(characters) + 1], 250);

    // Part Number and Description; an empty Part Number gives the Description alone.
    ctx().settings->AttrToNaim = u("1");
    f.txtPartNumber->clear();
    f.cmdAttrToNaim_Click();
    EXPECT_EQ(w.nameBox(), u("Втулка \"А\""));
    f.txtPartNumber->setText(u("АБВГ.713111.001"));
    f.cmdAttrToNaim_Click();
    EXPECT_EQ(w.nameBox(), u("АБВГ.713111.001 Втулка \"А\""));
    // Another setting moves nothing.
    ctx().settings->AttrToNaim = u("7");
    w.setNameBox("Вал");
    f.cmdAttrToNaim_Click();
    EXPECT_EQ(w.nameBox(), u("Вал"));
}

TEST(SpecWindowEditor, TheCheckBoxesIncludeAndExcludeTheRecords)
{
    EditorWorld w;
    frmSpec& f = *w.window;
    clsOccu& none = w.add("—Кронштейн:1", "9", "Кронштейн.ipt");
    clsOccu& bolt = w.add("—Болт М6:1", "5", "Болт.ipt");
    clsOccu& blank = w.add("Пруток (Заготовка для Вала):1", "5", "Пруток.ipt");
    blank.ThisZagot = true;
    w.fill();
    auto row = [&f](const char* name) {
        for (int i = 1; i <= f.lvOccu->itemCount(); ++i)
            if (f.lvOccu->item(i)->subItem(2) == u(name)) return f.lvOccu->item(i);
        return static_cast<wid::ListItem*>(nullptr);
    };
    // A record of no section stays unticked; a blank's box is set back.
    f.lvOccu->clickCheckbox(row("Кронштейн:1"));
    EXPECT_FALSE(row("Кронштейн:1")->checked());
    EXPECT_EQ(none.LineNew, u("—Кронштейн:1"));
    f.lvOccu->clickCheckbox(row("Пруток (Заготовка для Вала):1"));
    EXPECT_TRUE(row("Пруток (Заготовка для Вала):1")->checked());
    EXPECT_FALSE(blank.LineNew.startsWith(u("—")));

    f.lvOccu->clickCheckbox(row("Болт М6:1"));
    EXPECT_EQ(bolt.LineNew, u("Болт М6:1"));
    EXPECT_EQ(w.rec(), u("2 / 3"));
    EXPECT_TRUE(row("Болт М6:1")->checked());
    EXPECT_TRUE(f.specChanged());
}

TEST(SpecWindowEditor, ACompactRowAndTheWiringFilter)
{
    EditorWorld w;
    frmSpec& f = *w.window;
    for (const char* line : {"Вал:1", "Вал:2", "Вал:3"})
        w.add(line, "5").ObozForWiring = u("АБВГ.468332.001Э3");
    w.fill();
    f.optViewOccu_Click(0);
    ASSERT_EQ(f.lvOccu->itemCount(), 1);
    f.lvOccu->clickCheckbox(f.lvOccu->item(1));
    for (int i = 1; i <= 3; ++i) {
        EXPECT_TRUE(ctx().OccuArray[size_t(i)]->LineNew.startsWith(u("—"))) << i;
        EXPECT_TRUE(ctx().OccuArray[size_t(i)]->ObozForWiring.isEmpty()) << i;
    }
    EXPECT_EQ(w.rec(), u("0 / 1"));

    // With the wiring filter a tick ties the record to the tab's document, which the
    // documents section holds.
    velto::DokuArray docs;
    docs.insertAt(0);
    QString wiring = u("АБВГ.468332.001Э3"), base, suffix, code;
    velto::SplitOboz(wiring, base, suffix, code);
    docs.at(velto::Doku::Base, 0) = base;
    docs.at(velto::Doku::Suffix, 0) = suffix;
    docs.at(velto::Doku::DocCode, 0) = code;
    f.arrDoku(docs);
    f.optViewOccu_Click(1);
    clsOccu& a = *ctx().OccuArray[1];
    a.LineNew = u("Вал:1");
    w.fill();
    f.mbWiringFilter = true;
    f.tsVars->setTag(1, u("1  АБВГ.468332.001Э3"));
    f.lvOccu->item(1)->setChecked(false);
    f.lvOccu->clickCheckbox(f.lvOccu->item(1));
    EXPECT_EQ(a.ObozForWiring, u("АБВГ.468332.001Э3"));
    EXPECT_EQ(a.LineNew, u("Вал:1"));
}

TEST(SpecWindowEditor, SectionButtonsMoveTheComponent)
{
    EditorWorld w(1, true);
    frmSpec& f = *w.window;
    clsOccu& bush = w.add("Втулка:1", "9", "Втулка.ipt");
    clsOccu& bolt = w.add("—Болт М8:1", "5", "Болт.ipt");
    w.fill();

    // Recognition on: "Детали" only recolours.
    w.click("Втулка:1");
    f.optDeta->setChecked(true);
    f.optDeta_Click();
    EXPECT_EQ(bush.LineNew, u("Втулка:1"));
    // Off: the one-word message, then the move with the marker.
    ctx().settings->ObozRecognition = false;
    w.click("Втулка:1");
    f.optDeta->setChecked(true);
    f.optDeta_Click();
    EXPECT_EQ(
        w.messages.texts(),
        QStringList{u("Обозначение и наименование детали не могут состоять из одного слова.")});
    EXPECT_EQ(bush.LineNew, u("ДЕ Втулка:1"));
    EXPECT_EQ(bush.Sect(), u("3"));
    w.messages.clear();

    // An excluded item to standard items loses its mark and enters the purchased items.
    w.click("Болт М8:1");
    f.optStan->setChecked(true);
    f.optStan_Click();
    EXPECT_EQ(bolt.LineNew, u("Болт М8:1"));
    EXPECT_EQ(bolt.Sect(), u("4"));
    EXPECT_EQ(w.db->RecordsCount(u("PRCHS"), u("PRCH"), u("Болт М8")), 1);
    // A standard item stays where it is on "out of all sections".
    w.click("Болт М8:1");
    f.optOthe->setChecked(true);
    f.optOthe_Click();
    EXPECT_EQ(bolt.LineNew, u("Болт М8:1"));
    // Moved to materials it leaves the purchased items and enters the materials.
    w.click("Болт М8:1");
    f.optMate->setChecked(true);
    f.optMate_Click();
    EXPECT_EQ(bolt.Sect(), u("6"));
    EXPECT_EQ(w.db->RecordsCount(u("PRCHS"), u("PRCH"), u("Болт М8")), 0);
    EXPECT_EQ(w.db->RecordsCount(u("MATES"), u("MATE"), u("Болт М8")), 1);
    // A material out of all sections keeps a single mark and leaves the catalogue.
    bolt.LineNew = u("—Болт М8:1");
    w.fill();
    w.click("Болт М8:1");
    f.optOthe->setChecked(true);
    f.optOthe_Click();
    EXPECT_EQ(bolt.LineNew, u("—Болт М8:1"));
    EXPECT_EQ(bolt.Sect(), u("9"));
    EXPECT_EQ(w.db->RecordsCount(u("MATES"), u("MATE"), u("Болт М8")), 0);
    EXPECT_TRUE(w.messages.messages().empty()) << w.messages.texts().join('|').toStdString();
}

TEST(SpecWindowEditor, TheQuantityOfARecordWithoutFile)
{
    EditorWorld w(1, true);
    frmSpec& f = *w.window;
    clsOccu& o = w.add("Смазка ЦИАТИМ-201:1", "9", "");
    o.Quantity(u("1"));
    w.fill();
    wid::ScriptedInputs inputs(ctx().messages, {u("abc"), std::nullopt});
    w.messages.answer(wid::mb::ResRetry);

    // «abc»: the natural-number message, Retry asks again, Cancel changes nothing.
    w.click("Смазка ЦИАТИМ-201:1");
    f.optPrch->setChecked(true);
    f.optPrch_Click();
    ASSERT_EQ(inputs.asked().size(), 2u);
    EXPECT_EQ(inputs.asked()[0].title, u("Изменеие количества"));
    EXPECT_EQ(inputs.asked()[0].prompt, u("Пожалуйста, введите новое значение количества"));
    EXPECT_EQ(w.messages.texts(),
              QStringList{u("Пожалйста, задайте колчество натуральным числом")});
    EXPECT_EQ(w.messages.last().buttons, wid::Buttons::RetryCancel);
    EXPECT_EQ(o.Sect(), u("9"));
    EXPECT_EQ(o.Quantity(), u("1"));

    inputs.answer(u("12 шт"));
    w.click("Смазка ЦИАТИМ-201:1");
    f.optPrch->setChecked(true);
    f.optPrch_Click();
    EXPECT_EQ(o.Quantity(), u("12"));
    EXPECT_EQ(o.Sect(), u("5"));

    // Materials ask for a unit.
    w.messages.clear();
    inputs.answer(u("3"));
    w.messages.answer(wid::mb::ResCancel);
    w.click("Смазка ЦИАТИМ-201:1");
    f.optMate->setChecked(true);
    f.optMate_Click();
    EXPECT_EQ(w.messages.texts(),
              QStringList{u("Пожалуйста, укажите единицу измерения материала")});
    EXPECT_EQ(inputs.asked().back().title, u("Изменение количества"));
    EXPECT_EQ(o.Sect(), u("5"));
}

// A sealant of the materials read from a leader note went to the standard items when a word
// was added to its name, by its standard's prefix, and lost its quantity: it stays a material
// with its quantity, and the next load's guess finds it there too.
TEST(SpecWindowEditor, ARenamedMaterialKeepsItsSectionAndItsQuantity)
{
    EditorWorld w(1, true);
    frmSpec& f = *w.window;
    clsOccu& sealant = w.addSealant();
    w.add("Болт М12х60.58 ГОСТ 7798-70:1", "4", "Болт М12х60.58 ГОСТ 7798-70.ipt");
    w.fill();
    ASSERT_EQ(shownLine(f, "", "Герметик").quantity, u("0,10"));

    ASSERT_TRUE(w.click("Герметик УТ-32 ГОСТ 13489-79: X = 80 мм  Y = 240 мм"));
    f.lvOccu->selectedItem()->setChecked(true);
    w.setNameBox("Герметик УТ-32 ГОСТ 13489-79 серый");
    f.cmdApply_Click(0);
    EXPECT_EQ(sealant.LineNew, u("Герметик УТ-32 ГОСТ 13489-79 серый: X = 80 мм  Y = 240 мм"));
    EXPECT_EQ(sealant.Sect(), u("6"));
    const ShownLine line = shownLine(f, "", "Герметик");
    EXPECT_EQ(line.section, u("Материалы"));
    EXPECT_EQ(line.quantity, u("0,10"));
    EXPECT_EQ(line.note, u("кг"));
    EXPECT_EQ(line.name, u("Герметик УТ-32 ГОСТ 13489-79 серый"));
    // Nothing to tell: the record stayed where it was.
    EXPECT_EQ(f.sbOccu->panel(u("state"))->text(), u("Файл: {Leader Note} 1"));
    EXPECT_TRUE(w.messages.messages().empty()) << w.messages.texts().join('|').toStdString();
    // The name is a material of the catalogue now, not a purchased item.
    EXPECT_EQ(w.db->RecordsCount(u("MATES"), u("MATE"), u("Герметик УТ-32 ГОСТ 13489-79 серый")),
              1);
    EXPECT_EQ(w.db->RecordsCount(u("PRCHS"), u("PRCH"), u("Герметик УТ-32 ГОСТ 13489-79 серый")),
              0);
    f.RecordProcessing();
    EXPECT_EQ(sealant.Sect(), u("6"));
}

// Where the new name does place the record elsewhere (a name of the other-items catalogue),
// its quantity in units goes with it and the state panel says where it went.
TEST(SpecWindowEditor, AMaterialRenamedIntoTheOtherItemsKeepsItsQuantityAndIsTold)
{
    EditorWorld w(1, true);
    frmSpec& f = *w.window;
    clsOccu& sealant = w.addSealant();
    w.fill();
    ASSERT_TRUE(w.click("Герметик УТ-32 ГОСТ 13489-79: X = 80 мм  Y = 240 мм"));
    f.lvOccu->selectedItem()->setChecked(true);
    w.setNameBox("Манометр МП2-У ТУ 25-02.180335-84");
    f.cmdApply_Click(0);
    EXPECT_EQ(sealant.Sect(), u("5"));
    const ShownLine line = shownLine(f, "", "Манометр");
    EXPECT_EQ(line.section, u("Прочие изделия"));
    EXPECT_EQ(line.quantity, u("0,10"));
    EXPECT_EQ(line.note, u("кг"));
    EXPECT_EQ(f.sbOccu->panel(u("state"))->text(),
              u("Запись перенесена в раздел «Прочие изделия»"));
    EXPECT_TRUE(w.messages.messages().empty()) << w.messages.texts().join('|').toStdString();
    f.RecordProcessing();
    EXPECT_EQ(sealant.Sect(), u("5"));

    // Renamed again to a name no catalogue holds, it stays an other item, and the catalogue
    // learns the name so that the next load finds it there.
    w.click("Манометр МП2-У ТУ 25-02.180335-84: X = 80 мм  Y = 240 мм");
    w.setNameBox("Манометр МП2-У исп. 2 ТУ 25-02.180335-84");
    f.cmdApply_Click(0);
    EXPECT_EQ(sealant.Sect(), u("5"));
    EXPECT_EQ(
        w.db->RecordsCount(u("PRCHS"), u("PRCH"), u("Манометр МП2-У исп. 2 ТУ 25-02.180335-84")),
        1);
    EXPECT_EQ(shownLine(f, "", "Манометр").quantity, u("0,10"));
    f.RecordProcessing();
    EXPECT_EQ(sealant.Sect(), u("5"));
}

// F6 on a part both executions hold changed the list but not the specification, whose common
// line kept the other execution's name, and nothing was said: the state panel names the line
// the specification shows and the key that applies the edit to every execution; after F8 both
// agree and nothing is said. Where the edited record's line is the one shown, nothing is said.
TEST(SpecWindowEditor, AnEditTheSpecificationDoesNotShowIsTold)
{
    const struct Case {
        const char* name;
        const char* told;
    } cases[] = {
        {"Корпус литой", "Спецификация показывает «АБВГ.731112.001 Корпус» исполнения 01. "
                         "Применить ко всем исполнениям — F8"},
        {"Гильза", ""},
    };
    for (const Case& c : cases) {
        EditorWorld w(2, true);
        frmSpec& f = *w.window;
        const char* file = "АБВГ.731112.001 Корпус.ipt";
        clsOccu& ours = w.add("АБВГ.731112.001 Корпус:1", "3", file, "00");
        clsOccu& theirs = w.add("АБВГ.731112.001 Корпус:1", "3", file, "01");
        w.fill();
        ASSERT_TRUE(w.click("АБВГ.731112.001 Корпус:1"));
        f.lvOccu->selectedItem()->setChecked(true);
        const QString name = u("АБВГ.731112.001 ") + u(c.name);
        f.txtNaim->setPlainText(u("АБВГ.731112.001\n") + u(c.name));
        f.cmdApply_Click(0);
        EXPECT_EQ(ours.LineNew, name + u(":1"));
        EXPECT_EQ(theirs.LineNew, u("АБВГ.731112.001 Корпус:1"));
        const QString state = f.sbOccu->panel(u("state"))->text();
        if (*c.told) {
            EXPECT_EQ(state, u(c.told));
            EXPECT_EQ(shownLine(f, "АБВГ.731112.001").name, u("Корпус"));
        } else {
            EXPECT_FALSE(state.contains(u("Спецификация"))) << state.toStdString();
            EXPECT_EQ(shownLine(f, "АБВГ.731112.001").name, u(c.name));
        }
        // Every execution: both records and the specification agree, nothing is said.
        const QByteArray row = (name + u(":1")).toUtf8();
        ASSERT_TRUE(w.click(row.constData()));
        ASSERT_TRUE(f.cmdApply[2]->isEnabled());
        f.cmdApply_Click(2);
        EXPECT_EQ(theirs.LineNew, name + u(":1"));
        EXPECT_FALSE(f.sbOccu->panel(u("state"))->text().contains(u("Спецификация")));
        EXPECT_EQ(shownLine(f, "АБВГ.731112.001").name, u(c.name));
        EXPECT_TRUE(w.messages.messages().empty()) << w.messages.texts().join('|').toStdString();
    }
}
