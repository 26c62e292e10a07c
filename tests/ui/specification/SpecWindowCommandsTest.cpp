// The component commands of the specification window driven on its list: the item number of
// the preceding record, the checks of a substitute, the parts of a virtual blank, the change of
// quantity, a virtual component added to the execution's assembly, the manual order, the
// automatic-sorting switch and the wiring documents; then the demo assembly with its commands.

#include "SpecWorld.h"

#include "attributes/clsAttDoc.h"
#include "cad/AssemblyFixture.h"
#include "cad/clsOccu.h"
#include "cad/clsVelto.h"
#include "core/Executions.h"
#include "core/clsFunc.h"
#include "db/clsDesiDocDB.h"
#include "platform/cadmodel/Application.h"
#include "platform/dbconn/Connection.h"
#include "platform/widgets/FileDialogs.h"
#include "platform/widgets/ListView.h"
#include "platform/widgets/MessageService.h"
#include "platform/widgets/TabStrip.h"
#include "platform/widgets/Toolbar.h"
#include "support/QtText.h"
#include "ui/specification/frmLoad.h"

#include <QAction>
#include <QComboBox>
#include <QDirIterator>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <gtest/gtest.h>
#include <ostream>

namespace {

using velto::ctx;

// The settings a user starts with for the rows of the specification.
void rowSettings()
{
    // Both worlds call this before their window opens, so the first fill already uses these
    // values. The fields set with fill() hold several entries, and they all get the same value, so
    // the sections do not differ in numbering or spacing.
    velto::Settings& s = *ctx().settings;
    s.FirstItem = 1;
    s.ItemsStepBeteenRecords.fill(1);
    s.ItemsReserveBeteenSections.fill(0);
    s.EmptyRowsBeteenRecords.fill(0);
    s.EmptyRowsBeteenSections.fill(1);
}

// The window in the detailed view with its executions; records are added, then `fill`
// rebuilds grids and list. The open-file dialog answers with `answer`.
struct CommandsWorld : SpecWorld {
    // Stays null unless the constructor is called with database = true.
    std::shared_ptr<clsDesiDocDB> db;
    // Read when the dialog is asked, not when the world is built, so a test sets it just before
    // the command. Left empty, it stands for a cancelled dialog.
    QString answer;
    // Keeps the requests in the order they came, so a test can check the title, filter and folder
    // the command passed.
    std::vector<wid::OpenFileRequest> asked;
    // The answering lambda captures this and uses answer and asked. Both are declared above, so
    // they are built before this member and destroyed after it. The world must stay where it was
    // constructed: a copy would still answer from the old object.
    velto::Replacement<std::shared_ptr<wid::FileDialogs>> files{
        ctx().fileDialogs,
        std::make_shared<wid::AnsweringFileDialogs>([this](const wid::OpenFileRequest& r) {
            asked.push_back(r);
            return answer;
        })};

    // The shared context is prepared first, then the window opens, and only then are the
    // executions written, because their tabs are added to the window's own tab strip.
    explicit CommandsWorld(int executions = 1, bool database = false)
    {
        // Index 0 is a placeholder and records start at 1, as the loops over the array further
        // down expect. Two added records therefore give a size of 3, and the newest record has the
        // index size() - 1.
        ctx().OccuArray = {std::make_shared<clsOccu>()};
        ctx().SelectedStandardPrefixes = {u("GOST"), u("ГОСТ")};
        // With sorting off the rows keep the order in which add() was called, which the tests of
        // the manual order compare against.
        ctx().settings->Autosorting = false;
        rowSettings();
        // Only the test of the sorting switch asks for a database here, because it reads the
        // stored setting back.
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
            // Three executions get "00", "01" and "02". The var argument of add() has to match one
            // of these texts for the record to belong to an execution. One zero is put before the
            // index, so the numbers keep two digits up to ten executions.
            e.at(velto::ExecNumber, i) = i == 0 ? u("00") : u("0%1").arg(i);
            e.at(velto::ExecBaseOboz, i) = u("АБВГ.301100.000");
            // The index is part of the value, "К0" for the first execution and "К1" for the
            // second, so a test can tell from which execution a new record took its code. The next
            // field works the same way.
            e.at(velto::ExecProjIndex, i) = u("К%1").arg(i);
            e.at(velto::ExecLiteras, i) = u("О%1").arg(i);
            // Tabs count from 1 and executions from 0: tab i + 1 shows execution i, so
            // selectTab(2) means execution "01".
            window->tsVars->addTabItem(e.at(velto::ExecNumber, i), u("headsbordis"));
        }
        // The tab is chosen after the loop, when it exists, and the view is switched last, so the
        // detailed list opens on execution "00".
        window->tsVars->selectTab(1);
        window->optViewOccu_Click(1);
    }
    // The stop flag lives in the shared context and outlasts the world. Clearing it here keeps a
    // test that raised it and ended early from stopping the commands of the next one.
    ~CommandsWorld() { ctx().StopFlag = false; }
    // The record goes into the shared array only; the list shows it after the next fill(). The
    // returned pointer shares the same object with the array, so a test sees what a command
    // changes in it.
    std::shared_ptr<clsOccu> add(const char* line, const char* sect, const char* file = "Вал.ipt",
                                 const char* var = "00")
    {
        auto o = std::make_shared<clsOccu>();
        o->LineNew = u(line);
        o->Sect(u(sect));
        o->VarNumb = u(var);
        o->Pieces = u("1");
        o->FileName = u(file);
        // A record without a file name keeps an empty path instead of the path of the folder
        // itself. addVirtual() depends on this.
        o->FullFileName = o->FileName.isEmpty() ? QString() : path(o->FileName);
        ctx().OccuArray.push_back(o);
        return o;
    }
    std::shared_ptr<clsOccu> addVirtual(const char* line, const char* sect, const char* id = "1")
    {
        // The empty file name leaves FullFileName empty; the name is set afterwards, for example
        // "<Virtual Component> 1". Setting it through add() would give the component a path on
        // disk.
        auto o = add(line, sect, "");
        o->FileName = u("<Virtual Component> ") + u(id);
        o->ThisVirtComp = true;
        return o;
    }
    void fill(const char* select = "-")
    {
        // The arguments are named locals, so a value the call might write back to them ends here.
        // Although sort is true, the rows stay in the order of add() while the Autosorting setting
        // is off.
        bool sort = true, move = false, fillList = true;
        QString key = u(select);
        std::int32_t last = 0;
        window->FillingSpecAndOccu(sort, key, move, fillList, last);
    }
    // The list row of a record, selected and shown as a click shows it.
    wid::ListItem* click(const std::shared_ptr<clsOccu>& o)
    {
        // List items count from 1. A command may rebuild the list, so the returned pointer is good
        // only until then; tests click again or ask for selectedItem() after a command.
        for (int i = 1; i <= window->lvOccu->itemCount(); ++i) {
            wid::ListItem* item = window->lvOccu->item(i);
            // The tooltip text carries the record's index in OccuArray, which is the link from a
            // row to its record. Text that is no number converts to 0, the placeholder, and so
            // matches no added record.
            if (ctx().OccuArray[size_t(item->toolTipText().toInt())] == o) {
                window->lvOccu->clickItem(item);
                return item;
            }
        }
        // The failure is recorded without ending the test, so a caller that goes on to use the row
        // has to check for null first.
        ADD_FAILURE() << "no row of " << o->LineNew.toStdString();
        return nullptr;
    }
    QStringList rows() const
    {
        QStringList out;
        // Column 2 holds the record's name as displayed. Comparing the whole list checks order and
        // content at once.
        for (int i = 1; i <= window->lvOccu->itemCount(); ++i)
            out << window->lvOccu->item(i)->subItem(2);
        return out;
    }
};

} // namespace

// The name decides the group, not the execution: the shaft is entered in "00" and "01", and
// marking it in the first must mark both. The axle has another name and must keep its value.
TEST(SpecWindowCommands, TheItemNumberOfThePrecedingRecordNeedsANumberAndTakesTheNameGroup)
{
    // The shaft in two of three executions: its entry is not one of the common data.
    CommandsWorld w(3);
    frmSpec& f = *w.window;
    const auto shaft = w.add("АБВГ.301100.002 Вал:1", "3");
    const auto other = w.add("АБВГ.301100.002 Вал:1", "3", "Вал.ipt", "01");
    const auto axle = w.add("АБВГ.301100.003 Ось:1", "3", "Ось.ipt");
    w.add("АБВГ.301100.003 Ось:1", "3", "Ось.ipt", "02");
    w.fill();
    wid::ListItem* item = w.click(shaft);
    ASSERT_TRUE(item);
    // No item number, or only zeros: nothing, not even the check mark.
    for (const char* tag : {"", "000"}) {
        item->setTag(u(tag));
        // The check state is read before the click, because the test asks that it does not change,
        // whatever it was.
        const bool mark = f.mnuPoziAsPrev->isChecked();
        f.mnuPoziAsPrev_Click();
        EXPECT_EQ(f.mnuPoziAsPrev->isChecked(), mark) << tag;
        // A record that was never marked need not hold "0", so the test only rules out "1".
        EXPECT_NE(shaft->PoziAsPrev, u("1")) << tag;
        EXPECT_FALSE(f.specChanged()) << tag;
    }
    // The tag of the row carries the item number the command looks at; it is set by hand here, so
    // the result does not depend on the numbering done by fill().
    item->setTag(u("3"));
    f.mnuPoziAsPrev_Click();
    EXPECT_EQ(shaft->PoziAsPrev, u("1"));
    EXPECT_EQ(other->PoziAsPrev, u("1"));
    EXPECT_NE(axle->PoziAsPrev, u("1"));
    EXPECT_TRUE(f.mnuPoziAsPrev->isChecked());
    EXPECT_TRUE(f.specChanged());
    ASSERT_TRUE(f.lvOccu->selectedItem());
    // The selected row is compared through its index in the array, since item may no longer be a
    // row of the list after the command.
    EXPECT_EQ(ctx().OccuArray[size_t(f.lvOccu->selectedItem()->toolTipText().toInt())], shaft);
    // The number is put on the row that is selected now. The same command then works as a switch
    // and turns the mark from "1" to "0" in both executions.
    f.lvOccu->selectedItem()->setTag(u("3"));
    f.mnuPoziAsPrev_Click();
    EXPECT_EQ(shaft->PoziAsPrev, u("0"));
    EXPECT_EQ(other->PoziAsPrev, u("0"));
    EXPECT_FALSE(f.mnuPoziAsPrev->isChecked());
}

// Three answers are tried in turn: none, the record's own file, and a file another record of the
// execution already uses. After all of them the array still has its three entries and the
// specification counts as unchanged.
TEST(SpecWindowCommands, ASubstituteMustBeAnotherFileNotYetInTheExecution)
{
    CommandsWorld w;
    frmSpec& f = *w.window;
    const auto shaft = w.add("АБВГ.301100.002 Вал:1", "3", "Вал.ipt");
    w.add("АБВГ.301100.003 Ось:1", "3", "Ось.ipt");
    w.fill();
    f.ProjDir(w.path(u("нет")));
    w.click(shaft);

    // Cancelled: nothing; the dialog asks for a model of the CAD application.
    f.mnuSubstituteAdd_Click();
    ASSERT_EQ(w.asked.size(), 1u);
    EXPECT_EQ(w.asked[0].title, u("Выбор производственно-технологического варианта изделия"));
    ASSERT_EQ(w.asked[0].filters.size(), 1u);
    EXPECT_EQ(w.asked[0].filters[0].label, u("Autodesk Inventor Files (*.iam;*.ipt)"));
    EXPECT_EQ(w.asked[0].filters[0].pattern, u("*.iam;*.ipt"));
    EXPECT_TRUE(w.asked[0].folder.isEmpty()) << "a project folder that is not there";
    EXPECT_TRUE(w.messages.messages().empty());

    f.ProjDir(w.dir.path());
    // The path is given in capitals, so "ВАЛ.IPT" has to be recognised as the shaft's own
    // "Вал.ipt": the comparison ignores case.
    w.answer = shaft->FullFileName.toUpper();
    f.mnuSubstituteAdd_Click();
    EXPECT_EQ(w.asked.back().folder, f.dirPj());
    ASSERT_EQ(w.messages.messages().size(), 1u);
    EXPECT_EQ(w.messages.last().text,
              u("Производственно-технологический вариант изделия должен иметь отличное имя "
                "файла"));
    EXPECT_EQ(w.messages.last().icon, wid::Icon::Critical);

    // This is the path add() gave to the axle, so the choice differs from the shaft but collides
    // with the second record.
    w.answer = w.path(u("Ось.ipt"));
    f.mnuSubstituteAdd_Click();
    ASSERT_EQ(w.messages.messages().size(), 2u);
    EXPECT_EQ(w.messages.last().text, u("Выбранный производственно-технологический вариант "
                                        "изделия\r\nуже присутствует в текущем исполнении"));
    EXPECT_EQ(w.messages.last().icon, wid::Icon::Information);
    EXPECT_EQ(ctx().OccuArray.size(), 3u);
    EXPECT_FALSE(shaft->ThisDetachable);
    EXPECT_FALSE(f.specChanged());
}

TEST(SpecWindowCommands, AStoppedSubstituteReadChangesNoSection)
{
    CommandsWorld w;
    frmSpec& f = *w.window;
    // The part is really saved and opened in the CAD session, and the program attached, before the
    // command runs. The command thus gets past the file checks to the reading, which is where the
    // stop is noticed.
    const QString file = w.save(*CadWorld::part(2.0), u("Вал-01.ipt"));
    w.start({file});
    CadWorld::attachProgram();
    const auto shaft = w.add("АБВГ.301100.002 Вал:1", "3", "Вал.ipt");
    const auto axle = w.add("АБВГ.301100.003 Ось:1", "3", "Ось.ipt");
    w.fill();
    w.click(shaft);
    w.answer = file;
    // Raised before the command starts, as if the user had stopped it at once.
    ctx().StopFlag = true;
    f.mnuSubstituteAdd_Click();
    ASSERT_EQ(w.messages.messages().size(), 1u);
    EXPECT_EQ(w.messages.last().text, u("Остановлено пользователем"));
    EXPECT_EQ(w.messages.last().icon, wid::Icon::Critical);
    EXPECT_EQ(ctx().OccuArray.size(), 3u);
    // The neighbouring record is checked too, because an aborted command must leave the sections
    // of the other records as they were.
    EXPECT_EQ(axle->Sect(), u("3"));
    EXPECT_FALSE(shaft->ThisDetachable);
    // The command takes the flag down itself after reporting the stop; otherwise the next one
    // would end at once as well.
    EXPECT_FALSE(ctx().StopFlag);
}

TEST(SpecWindowCommands, ABlankIsForThePartsWhoseItemNumbersAreTyped)
{
    CommandsWorld w;
    frmSpec& f = *w.window;
    const auto bar = w.addVirtual("Круг 30 ГОСТ 2590-2006:1", "5");
    const auto shaft = w.add("АБВГ.741111.001 Вал:1", "3", "Вал.ipt");
    const auto plain = w.add("Шпилька М8 ГОСТ 22032-76:1", "5", "Шпилька.ipt");
    w.fill();
    // The number comes from fill(). It is typed as the answer below, and an empty one would turn
    // that step into the case of the empty answer.
    ASSERT_FALSE(shaft->POZI.isEmpty());

    // Not a virtual component: no question.
    wid::ScriptedInputs inputs(ctx().messages);
    w.click(plain);
    f.mnuOccuZagotDlya_Click();
    EXPECT_TRUE(inputs.asked().empty());

    w.click(bar);
    inputs.answer(shaft->POZI);
    f.mnuOccuZagotDlya_Click();
    ASSERT_EQ(inputs.asked().size(), 1u);
    EXPECT_EQ(inputs.asked()[0].title, u("Ввод номеров позиций деталей"));
    // The prompt quotes the name without its occurrence suffix: "Круг 30 ГОСТ 2590-2006:1" is
    // shown without ":1".
    EXPECT_EQ(inputs.asked()[0].prompt,
              u("Введите через запятую\r\nномера позиций деталей, для которых\r\n"
                "\"Круг 30 ГОСТ 2590-2006\"\r\nявляется заготовкой"));
    EXPECT_EQ(inputs.asked()[0].defaultText, QString());
    // The typed number is resolved to the shaft, and the shaft's designation goes into a bracket
    // placed before the suffix ":1". The part itself is remembered by its file path, not by its
    // number.
    EXPECT_EQ(bar->LineNew, u("Круг 30 ГОСТ 2590-2006 (Заготовка для АБВГ.741111.001):1"));
    EXPECT_TRUE(bar->ThisZagot);
    EXPECT_EQ(bar->FinishedPaths(), QStringList({shaft->FullFileName}));
    EXPECT_TRUE(f.specChanged());
    ASSERT_TRUE(f.lvOccu->selectedItem());
    EXPECT_EQ(f.lvOccu->selectedItem()->subItem(2),
              u("Круг 30 ГОСТ 2590-2006 (Заготовка для АБВГ.741111.001):1"));

    // The list offered again; an empty answer leaves the name part alone.
    w.click(bar);
    inputs.answer(QString());
    f.mnuOccuZagotDlya_Click();
    ASSERT_EQ(inputs.asked().size(), 2u);
    // The stored link to the shaft is offered back as its item number, so confirming the default
    // would repeat the same choice.
    EXPECT_EQ(inputs.asked()[1].defaultText, shaft->POZI);
    EXPECT_EQ(bar->LineNew, u("Круг 30 ГОСТ 2590-2006"));
    EXPECT_FALSE(bar->ThisZagot);
    // Cleared, the list holds one empty string; it is not a list without entries.
    EXPECT_EQ(bar->FinishedPaths(), QStringList({QString()}));
}

TEST(SpecWindowCommands, AQuantityIsTakenAsPiecesOrAsANumberWithItsUnit)
{
    CommandsWorld w;
    frmSpec& f = *w.window;
    const auto relay = w.addVirtual("Реле РЭС-10:1", "5", "1");
    const auto grease = w.addVirtual("Смазка ЦИАТИМ-201 ГОСТ 6267-74:1", "6", "2");
    const auto blank =
        w.add("Круг 30 ГОСТ 2590-2006 (Заготовка для АБВГ.741111.001)", "3", "Круг.ipt");
    // The flag is set directly, with no question asked, so that the refusal at the end of the test
    // has a record to work on.
    blank->ThisZagot = true;
    w.fill();
    wid::ScriptedInputs inputs(ctx().messages);

    wid::ListItem* row = w.click(relay);
    ASSERT_EQ(row->iconKey(), u("vcprch"));
    // Zero is refused for pieces, and here the command ends after the message: one question, one
    // message, quantity still "1".
    inputs.answer(u("0"));
    f.mnuOccuChangeKoli_Click();
    ASSERT_EQ(inputs.asked().size(), 1u);
    EXPECT_EQ(inputs.asked()[0].title, u("Изменение количества"));
    EXPECT_EQ(inputs.asked()[0].prompt, u("Введите новое количество изделия"));
    EXPECT_EQ(inputs.asked()[0].defaultText, u("1"));
    ASSERT_EQ(w.messages.messages().size(), 1u);
    EXPECT_EQ(w.messages.last().text, u("Для указания количества используйте натуральное число"));
    EXPECT_EQ(w.messages.last().icon, wid::Icon::Exclamation);
    EXPECT_EQ(relay->Pieces, u("1"));
    w.click(relay);
    // For pieces only the number is kept: "12 шт" is stored as "12".
    inputs.answer(u("12 шт"));
    f.mnuOccuChangeKoli_Click();
    EXPECT_EQ(relay->Pieces, u("12"));
    EXPECT_TRUE(f.specChanged());

    // A material: a refused answer is asked again on Retry, with the same offer.
    grease->Quantity(u("0,05 кг"));
    w.fill("-");
    w.click(grease);
    w.messages.clear();
    // The number is zero although a unit is given, so the value is refused. Retry then leads to
    // the second queued answer, "1,5 кг".
    inputs.answer(u("0 м"));
    w.messages.answer(wid::mb::ResRetry);
    inputs.answer(u("1,5 кг"));
    f.mnuOccuChangeKoli_Click();
    // Two questions came from the relay and two from the grease, so indexes 2 and 3 belong to this
    // command. Both offer "0,05 кг", the stored quantity, and not the refused text.
    ASSERT_EQ(inputs.asked().size(), 4u);
    EXPECT_EQ(inputs.asked()[2].prompt,
              u("Введите новое количество материала и единицу измерения"));
    EXPECT_EQ(inputs.asked()[2].defaultText, u("0,05 кг"));
    EXPECT_EQ(inputs.asked()[3].defaultText, u("0,05 кг"));
    ASSERT_EQ(w.messages.messages().size(), 1u);
    EXPECT_EQ(w.messages.last().text, u("Пожалуйста, задайте колчество вещественным числом"));
    EXPECT_EQ(w.messages.last().buttons, wid::Buttons::RetryCancel);
    EXPECT_EQ(grease->Quantity(), u("1,5 кг"));
    // add() had set Pieces to "1"; a record that carries a quantity with a unit must not keep a
    // piece count beside it.
    EXPECT_TRUE(grease->Pieces.isEmpty());
    // Cancel on the message ends the command.
    w.click(grease);
    // Here the number is valid but the unit is absent, which gives a different message from the
    // one for a bad number. The earlier "1,5 кг" stays.
    inputs.answer(u("2,5"));
    w.messages.answer(wid::mb::ResCancel);
    f.mnuOccuChangeKoli_Click();
    EXPECT_EQ(w.messages.last().text, u("Пожалуйста, укажите единицу измерения"));
    EXPECT_EQ(grease->Quantity(), u("1,5 кг"));

    // A derived record takes no quantity of its own.
    w.messages.clear();
    w.click(blank);
    // The count is taken before the command, because asked() still holds the questions of the
    // other records. An equal count afterwards shows that the input box was not opened.
    const size_t before = inputs.asked().size();
    f.mnuOccuChangeKoli_Click();
    EXPECT_EQ(inputs.asked().size(), before);
    ASSERT_EQ(w.messages.messages().size(), 1u);
    EXPECT_EQ(w.messages.last().text,
              u("Для изменения количества поместите запись \r\nв один из разделов спецификации"));
    EXPECT_EQ(w.messages.last().icon, wid::Icon::Information);
}

namespace {

// Two executions, each with its own assembly file open in the CAD application.
struct VirtualWorld : CommandsWorld {
    // Indexed by execution, like the table: entry 1 is the assembly of execution "01".
    QStringList assemblies;
    VirtualWorld() : CommandsWorld(2)
    {
        for (int i = 0; i < 2; ++i) {
            // The assemblies start without occurrences, so whatever is found in them later was put
            // there by a command. The path is also written to the executions table, which tells
            // the command which assembly to change.
            assemblies << save(*assemblyOf({}), u("Привод%1.iam").arg(i));
            velto::TheExecutions().at(velto::ExecAssemblyPath, i) = assemblies.last();
        }
        // The files have to be saved before the session starts with them, and the program is
        // attached after that, so both assemblies are found by their path.
        start(assemblies);
        CadWorld::attachProgram();
    }
    QStringList occurrences(int execution) const
    {
        QStringList names;
        // A path that is not open in the session gives an empty list, the same result as an
        // assembly without occurrences.
        const auto doc = ctx().Velto->AipApp()->ItemByName(assemblies.at(execution));
        if (doc)
            for (const auto& o : doc->componentDefinition->occurrences)
                names << o->name;
        return names;
    }
};

} // namespace

TEST(SpecWindowCommands, AVirtualComponentGoesIntoTheSelectedExecutionsAssembly)
{
    VirtualWorld w;
    frmSpec& f = *w.window;
    w.add("АБВГ.301100.002 Вал:1", "3", "Вал.ipt", "00");
    w.add("АБВГ.301100.002 Вал:1", "3", "Вал.ipt", "01");
    // This component has identifier 1 but belongs to execution "00". The new one in "01" must
    // still get 1, which shows that identifiers are counted within an execution.
    w.addVirtual("—Виртуальный компонент 1", "9", "1");
    f.tsVars->selectTab(2);
    w.fill();
    // Of the three records only the shaft of "01" belongs to the selected tab.
    ASSERT_EQ(f.lvOccu->itemCount(), 1);

    f.mnuAsseAddVirt->trigger();
    EXPECT_TRUE(w.messages.messages().empty()) << w.messages.texts().join('|').toStdString();
    EXPECT_EQ(w.occurrences(1), QStringList({u("—Виртуальный компонент 1")}));
    EXPECT_TRUE(w.occurrences(0).isEmpty());
    const clsOccu& o = *ctx().OccuArray.back();
    EXPECT_TRUE(o.ThisVirtComp);
    EXPECT_EQ(o.FileName, u("<Virtual Component> 1"));
    EXPECT_EQ(o.LineNew, u("—Виртуальный компонент 1"));
    EXPECT_EQ(o.VarCode, u("К1"));
    EXPECT_EQ(o.VarNumb, u("01"));
    EXPECT_EQ(o.VarLite(), velto::TheExecutions().at(velto::ExecLiteras, 1));
    EXPECT_EQ(o.Sect(), u("9"));
    // The identifier of a record equals its index in the array, and a record appended last must
    // keep to that.
    EXPECT_EQ(o.OccuID, int(ctx().OccuArray.size()) - 1);
    // The list shows it unticked and selected.
    ASSERT_EQ(f.lvOccu->itemCount(), 2);
    ASSERT_TRUE(f.lvOccu->selectedItem());
    // The dash at the start of the name is kept in the record and in the assembly, but the list
    // leaves it out.
    EXPECT_EQ(f.lvOccu->selectedItem()->subItem(2), u("Виртуальный компонент 1"));
    EXPECT_FALSE(f.lvOccu->selectedItem()->checked());
    EXPECT_EQ(f.lvOccu->selectedItem()->iconKey(), u("vcothe"));

    // A second one takes the next identifier, and the CAD application names it apart.
    f.mnuAsseAddVirt->trigger();
    EXPECT_EQ(ctx().OccuArray.back()->FileName, u("<Virtual Component> 2"));
    EXPECT_EQ(w.occurrences(1).size(), 2);

    // An execution whose assembly is not there adds nothing.
    velto::TheExecutions().at(velto::ExecAssemblyPath, 1) = w.path(u("нет.iam"));
    const size_t records = ctx().OccuArray.size();
    f.mnuAsseAddVirt->trigger();
    ASSERT_EQ(w.messages.messages().size(), 1u);
    EXPECT_EQ(w.messages.last().text, u("Виртуальный компонент не добавлен"));
    EXPECT_EQ(w.messages.last().icon, wid::Icon::Exclamation);
    EXPECT_EQ(ctx().OccuArray.size(), records);
}

// Occurrences of one name form a group that moves as a block: the three shafts pass both axles in
// one step, although only the first shaft is selected.
TEST(SpecWindowCommands, AGroupMovesByHandWithinItsSection)
{
    CommandsWorld w;
    frmSpec& f = *w.window;
    w.add("АБВГ.301100.003 Ось:1", "3", "Ось.ipt");
    w.add("АБВГ.301100.003 Ось:2", "3", "Ось.ipt");
    const auto shaft = w.add("АБВГ.301100.002 Вал:1", "3");
    w.add("АБВГ.301100.002 Вал:2", "3");
    w.add("АБВГ.301100.002 Вал:3", "3");
    w.fill();
    const QStringList start = w.rows();
    ASSERT_EQ(start.first(), u("АБВГ.301100.003 Ось:1"));
    EXPECT_TRUE(f.cmdMove[0]->isEnabled());
    EXPECT_TRUE(f.mnuOccuUp->isEnabled());

    w.click(shaft);
    f.cmdMove[0]->click();
    EXPECT_EQ(w.rows(), QStringList({u("АБВГ.301100.002 Вал:1"), u("АБВГ.301100.002 Вал:2"),
                                     u("АБВГ.301100.002 Вал:3"), u("АБВГ.301100.003 Ось:1"),
                                     u("АБВГ.301100.003 Ось:2")}));
    ASSERT_TRUE(f.lvOccu->selectedItem());
    // After a move up the first row of the group is selected, after a move down the last one,
    // ":3". The selection thus stays on the side the group moves towards.
    EXPECT_EQ(f.lvOccu->selectedItem()->subItem(2), u("АБВГ.301100.002 Вал:1"));
    EXPECT_TRUE(f.specChanged());
    // At the section's edge nothing moves.
    f.mnuOccuUp->trigger();
    EXPECT_EQ(w.rows().first(), u("АБВГ.301100.002 Вал:1"));
    f.mnuOccuDown->trigger();
    // One step down undoes the one step up, because the step at the edge in between changed
    // nothing.
    EXPECT_EQ(w.rows(), start);
    EXPECT_EQ(f.lvOccu->selectedItem()->subItem(2), u("АБВГ.301100.002 Вал:3"));
    EXPECT_TRUE(w.messages.messages().empty());
}

TEST(SpecWindowCommands, SortingSwitchedOnFromTheToolbarRebuildsFromTheMenuNot)
{
    // The database is needed because the switch must be stored, not just kept in memory; setting()
    // is compared with "1" and "0".
    CommandsWorld w(1, true);
    frmSpec& f = *w.window;
    w.add("АБВГ.301100.003 Ось", "3", "Ось.ipt");
    const auto shaft = w.add("АБВГ.301100.002 Вал", "3");
    w.fill();
    const QStringList byHand = w.rows();
    ASSERT_EQ(byHand.first(), u("АБВГ.301100.003 Ось"));
    w.click(shaft);

    f.mnuAsseAutoSort->trigger();
    EXPECT_TRUE(ctx().settings->Autosorting);
    EXPECT_EQ(w.setting(u("Autosorting")), u("1"));
    EXPECT_TRUE(f.mnuAsseAutoSort->isChecked());
    // Menu and toolbar show the same switch, so a change through one has to appear in the other,
    // together with the text field and the move commands.
    EXPECT_EQ(f.tbOccu->value(u("autosort")), 1);
    EXPECT_EQ(f.txtAutoSort->text(), u("Автосортировка записей — ВКЛЮЧЕНО"));
    EXPECT_EQ(f.txtAutoSort->palette().color(QPalette::Text), QColor(0, 128, 0));
    EXPECT_FALSE(f.cmdMove[0]->isEnabled());
    EXPECT_FALSE(f.mnuOccuDown->isEnabled());
    EXPECT_EQ(w.rows(), byHand) << "the menu does not rebuild";

    f.tbOccu->clickButton(u("autosort"));
    EXPECT_FALSE(ctx().settings->Autosorting);
    EXPECT_EQ(w.setting(u("Autosorting")), u("0"));
    EXPECT_EQ(f.txtAutoSort->text(), u("Автосортировка записей — ОТКЛЮЧЕНО"));
    EXPECT_EQ(f.txtAutoSort->palette().color(QPalette::Text), QColor(192, 0, 0));
    EXPECT_TRUE(f.cmdMove[1]->isEnabled());
    EXPECT_EQ(w.rows(), byHand) << "switching off does not rebuild";

    // Switching on from the toolbar is the case that rebuilds: "…002" now comes before "…003". The
    // shaft clicked earlier stays selected at its new place.
    f.tbOccu->clickButton(u("autosort"));
    EXPECT_TRUE(ctx().settings->Autosorting);
    EXPECT_TRUE(f.mnuAsseAutoSort->isChecked());
    EXPECT_EQ(w.rows(), QStringList({u("АБВГ.301100.002 Вал"), u("АБВГ.301100.003 Ось")}));
    ASSERT_TRUE(f.lvOccu->selectedItem());
    EXPECT_EQ(f.lvOccu->selectedItem()->subItem(2), u("АБВГ.301100.002 Вал"));

    // In database mode the move commands stay off, sorting or not.
    f.mbEditData = true;
    // A named variable is passed to AutoSortChange(), as with the arguments in fill().
    bool menu = false;
    ctx().settings->Autosorting = false;
    f.AutoSortChange(menu);
    EXPECT_FALSE(f.cmdMove[0]->isEnabled());
    EXPECT_FALSE(f.mnuOccuUp->isEnabled());
    f.mbEditData = false;
    EXPECT_TRUE(w.messages.messages().empty()) << w.messages.texts().join('|').toStdString();
}

namespace {

velto::DokuArray wiringDocuments(std::initializer_list<const char*> kinds)
{
    velto::DokuArray d;
    for (const char* kind : kinds) {
        // append() adds an entry and returns its index, which the following lines fill. The
        // entries differ in the document code alone.
        const int i = d.append();
        d.at(velto::Doku::TdocId, i) = u("1");
        d.at(velto::Doku::Base, i) = u("АБВГ.421411.005");
        d.at(velto::Doku::DocCode, i) = u(kind);
    }
    return d;
}

} // namespace

TEST(SpecWindowCommands, AChosenWiringDocumentTiesTheTickedRows)
{
    CommandsWorld w;
    frmSpec& f = *w.window;
    const auto relay = w.add("Реле РЭС-10:1", "5", "Реле.ipt");
    w.add("Резистор С2-33:1", "5", "Резистор.ipt");
    f.arrDoku(wiringDocuments({"СБ", "МЭ", "ТЭ4", "Э3"}));
    w.fill();
    EXPECT_TRUE(f.FillingDocsForWiring(true));
    // The entries include an empty one at 0 and the general one at 1. The two documents used below
    // are at 3 ("МЭ") and 4 ("ТЭ4").
    ASSERT_EQ(f.cboForWiring->count(), 5);
    EXPECT_EQ(f.cboForWiring->itemText(0), QString());
    EXPECT_EQ(f.cboForWiring->itemText(1), u("Устанавливают при электромонтаже"));
    EXPECT_EQ(f.cboForWiring->itemText(4), u("Устанавливают по АБВГ.421411.005 ТЭ4"));
    EXPECT_EQ(f.cboForWiring->currentIndex(), 0);

    f.cboForWiring->setCurrentIndex(4);
    // The handler is called by hand after the index is set, and it reads the choice from the box.
    f.cboForWiring_Click();
    // The tab's tag keeps the choice as the index, two spaces and the document, so it belongs to
    // the execution's tab. "0" stands for no choice.
    EXPECT_EQ(f.tsVars->tag(1), u("4  АБВГ.421411.005 ТЭ4"));
    EXPECT_TRUE(f.mbWiringFilter);
    EXPECT_EQ(f.lvOccu->backColor(), QColor(224, 224, 224));
    EXPECT_EQ(f.cboForWiring->palette().color(QPalette::Base), QColor(224, 224, 224));
    // Nothing is tied yet, so no row is ticked; a row ticked now is tied to the document.
    wid::ListItem* row = w.click(relay);
    ASSERT_TRUE(row);
    // While a document is chosen, a tick means that the row is tied to it, not that the record is
    // included in the specification.
    EXPECT_FALSE(row->checked());
    f.lvOccu->clickCheckbox(row);
    EXPECT_EQ(relay->ObozForWiring, u("АБВГ.421411.005 ТЭ4"));
    // While a document is chosen the tab's refill leaves the box alone.
    EXPECT_FALSE(f.FillingDocsForWiring(false));
    EXPECT_EQ(f.cboForWiring->currentIndex(), 4);

    // The same document again changes no record; another brings the tied ones to it.
    f.cboForWiring_Click();
    EXPECT_EQ(relay->ObozForWiring, u("АБВГ.421411.005 ТЭ4"));
    f.cboForWiring->setCurrentIndex(3);
    f.cboForWiring_Click();
    EXPECT_EQ(f.tsVars->tag(1), u("3  АБВГ.421411.005 МЭ"));
    // The relay was tied to "ТЭ4" and is carried over to "МЭ" without being ticked again.
    EXPECT_EQ(relay->ObozForWiring, u("АБВГ.421411.005 МЭ"));

    // The empty entry: the list white again, its rows ticked by inclusion.
    f.cboForWiring->setCurrentIndex(0);
    f.cboForWiring_Click();
    EXPECT_FALSE(f.mbWiringFilter);
    EXPECT_EQ(f.tsVars->tag(1), u("0"));
    EXPECT_EQ(f.lvOccu->backColor(), QColor(Qt::white));
    EXPECT_TRUE(f.lvOccu->item(1)->checked());
    EXPECT_TRUE(f.lvOccu->item(2)->checked());
}

TEST(SpecWindowCommands, ARefillWithoutWiringDocumentsEndsWiringMode)
{
    CommandsWorld w;
    frmSpec& f = *w.window;
    w.add("Реле РЭС-10:1", "5", "Реле.ipt");
    f.arrDoku(wiringDocuments({"МЭ"}));
    w.fill();
    f.FillingDocsForWiring(true);
    f.cboForWiring->setCurrentIndex(1);
    f.cboForWiring_Click();
    ASSERT_TRUE(f.mbWiringFilter);

    // The document removed in the sections dialog.
    f.arrDoku(velto::DokuArray());
    // Called with true, the refill empties the box, although a document is still chosen. It resets
    // the filter, the tab's tag, the colour and the ticks itself, so no further handler call is
    // needed here.
    EXPECT_FALSE(f.FillingDocsForWiring(true));
    EXPECT_EQ(f.cboForWiring->count(), 1);
    EXPECT_EQ(f.cboForWiring->currentIndex(), 0);
    EXPECT_FALSE(f.mbWiringFilter);
    EXPECT_EQ(f.tsVars->tag(1), u("0"));
    EXPECT_EQ(f.lvOccu->backColor(), QColor(Qt::white));
    EXPECT_TRUE(f.lvOccu->item(1)->checked());
}

namespace {

// The demo project laid into the world's folder, its assembly active in the CAD application
// and loaded through the load dialog.
struct LoadedDemoWorld : SpecWorld {
    std::shared_ptr<clsDesiDocDB> db;
    QString answer;
    velto::Replacement<std::shared_ptr<wid::FileDialogs>> files{
        ctx().fileDialogs, std::make_shared<wid::AnsweringFileDialogs>(
                               [this](const wid::OpenFileRequest&) { return answer; })};

    // The order matters: the demo files and the session variable have to be in place before the
    // CAD object is made, and the settings and the database before the window opens. The load
    // dialog comes last and fills the records.
    LoadedDemoWorld()
    {
        const QString from = QStringLiteral(VELTO_SOURCE_DIR "/data/demo");
        QDirIterator it(from, QDir::Files, QDirIterator::Subdirectories);
        while (it.hasNext()) {
            const QString file = it.next();
            // The path relative to the source folder is kept, so the subfolders are rebuilt below
            // demo/. The tests then change this copy and leave the source data as it was.
            const QString to = demo(QDir(from).relativeFilePath(file));
            // QFile::copy() does not create folders, so the target folder has to be made first.
            QDir().mkpath(QFileInfo(to).path());
            QFile::copy(file, to);
        }
        session = demo(QStringLiteral("session.json"));
        qputenv("VELTO_CAD_SESSION", session.toUtf8());
        auto& c = ctx();
        c.AttDoc = std::make_shared<clsAttDoc>();
        c.Func = std::make_shared<clsFunc>();
        c.settings->Autosorting = false;
        c.settings->ObozNaimFrom = QStringLiteral("1");
        rowSettings();
        const QString base = path(u("BAZA.db"));
        dbc::createDatabase(base, {QStringLiteral(VELTO_SOURCE_DIR "/data/schema.sql"),
                                   QStringLiteral(VELTO_SOURCE_DIR "/data/seed.sql")});
        db = std::make_shared<clsDesiDocDB>(base);
        db->ThisAppPath(QString());
        c.DesiDocDB = db;
        c.Velto = std::make_shared<clsVelto>(*c.settings, c.ProgramFolder, c.AttDoc,
                                             clsVelto::SessionAttach(c.cadSession));
        c.Velto->IsAIOpen(nullptr);
        c.settings->StatrtSpecWindow = QStringLiteral("0");
        open();
        auto* d = qobject_cast<frmLoad*>(window->loadDialog());
        // An ASSERT cannot be used in a constructor, because it returns from the function. The
        // failure is only recorded, and the next line guards against the null pointer.
        EXPECT_TRUE(d);
        if (d) d->cmdLoad_Click();
    }
    QString demo(const QString& rel) const { return path(QStringLiteral("demo/") + rel); }
    std::shared_ptr<clsOccu> recordOf(const QString& file) const
    {
        // The search starts behind the placeholder and returns the first match of any execution.
        // Comparing the end of the path keeps similar names apart: "АБВГ.715111.001 Вал.ipt" does
        // not match "АБВГ.715111.001-01 Вал.ipt".
        for (size_t i = 1; i < ctx().OccuArray.size(); ++i)
            if (ctx().OccuArray[i]->FullFileName.endsWith(file)) return ctx().OccuArray[i];
        return nullptr;
    }
    wid::ListItem* rowOf(const std::shared_ptr<clsOccu>& o) const
    {
        // Unlike click(), this neither selects the row nor reports a failure; null means that the
        // list does not show the record at the moment.
        for (int i = 1; i <= window->lvOccu->itemCount(); ++i) {
            wid::ListItem* item = window->lvOccu->item(i);
            if (ctx().OccuArray[size_t(item->toolTipText().toInt())] == o) return item;
        }
        return nullptr;
    }
};

} // namespace

TEST(SpecWindowCommands, TheDemoAssemblyTakesAVirtualComponentASubstituteAndAQuantity)
{
    LoadedDemoWorld w;
    frmSpec& f = *w.window;
    ASSERT_GT(f.lvOccu->itemCount(), 3);
    ASSERT_TRUE(w.messages.messages().empty()) << w.messages.texts().join('|').toStdString();
    const QString assembly = velto::TheExecutions().at(velto::ExecAssemblyPath, 0);

    // A virtual component from the menu: unticked in the list, in the session's assembly.
    f.mnuAsseAddVirt->trigger();
    EXPECT_TRUE(w.messages.messages().empty()) << w.messages.texts().join('|').toStdString();
    ASSERT_TRUE(f.lvOccu->selectedItem());
    EXPECT_EQ(f.lvOccu->selectedItem()->subItem(2), u("Виртуальный компонент 2"));
    EXPECT_FALSE(f.lvOccu->selectedItem()->checked());
    QStringList names;
    for (const auto& o :
         ctx().Velto->AipApp()->ItemByName(assembly)->componentDefinition->occurrences)
        names << o->name;
    EXPECT_TRUE(names.contains(u("—Виртуальный компонент 2"))) << names.join('|').toStdString();

    // The shaft of the other execution as the permitted substitute of the shaft, then removed.
    const auto shaft = w.recordOf(u("АБВГ.715111.001 Вал.ipt"));
    ASSERT_TRUE(shaft);
    // Counted after the virtual component was added, so removing the substitute has to lead back
    // to exactly this number.
    const size_t records = ctx().OccuArray.size();
    f.lvOccu->clickItem(w.rowOf(shaft));
    w.answer = w.demo(u("Привод/АБВГ.715111.001-01 Вал.ipt"));
    f.mnuSubstituteAdd->trigger();
    EXPECT_TRUE(w.messages.messages().empty()) << w.messages.texts().join('|').toStdString();
    const auto substitute = w.recordOf(u("АБВГ.715111.001-01 Вал.ipt"));
    ASSERT_TRUE(substitute);
    EXPECT_GT(ctx().OccuArray.size(), records);
    EXPECT_TRUE(substitute->ThisSubstitute);
    EXPECT_EQ(substitute->LineNew, u("АБВГ.715111.001-01 Вал"));
    EXPECT_EQ(substitute->Sect(), shaft->Sect());
    EXPECT_TRUE(shaft->ThisDetachable);
    // The shaft refers to its substitute by the full path, the same text the dialog returned.
    EXPECT_EQ(shaft->SubstitutePath, w.answer);
    ASSERT_TRUE(w.rowOf(substitute));
    EXPECT_TRUE(w.rowOf(substitute)->iconKey().endsWith(u("_lock")));

    f.lvOccu->clickItem(w.rowOf(substitute));
    f.mnuSubstituteDel->trigger();
    // Removal must undo both sides: the substitute's record goes, and the shaft loses its mark.
    EXPECT_FALSE(w.recordOf(u("АБВГ.715111.001-01 Вал.ipt")));
    EXPECT_EQ(ctx().OccuArray.size(), records);
    EXPECT_FALSE(shaft->ThisDetachable);

    // The virtual grease takes a new quantity through the input box.
    std::shared_ptr<clsOccu> grease;
    // There is no break, so the last record with this text would be taken if there were several.
    for (size_t i = 1; i < ctx().OccuArray.size(); ++i)
        if (ctx().OccuArray[i]->LineNew.contains(u("ЦИАТИМ"))) grease = ctx().OccuArray[i];
    ASSERT_TRUE(grease);
    ASSERT_TRUE(w.rowOf(grease));
    f.lvOccu->clickItem(w.rowOf(grease));
    f.optMate->setChecked(true);
    // setChecked() emits no clicked() signal, so the handler is called directly. The icon checked
    // below confirms that the record is now a material, for which a quantity with a unit is
    // accepted.
    f.optMate_Click();
    ASSERT_TRUE(w.rowOf(grease));
    ASSERT_EQ(w.rowOf(grease)->iconKey(), u("vcmate"));
    // The row is looked up again, since switching the section may have rebuilt the list.
    f.lvOccu->clickItem(w.rowOf(grease));
    wid::ScriptedInputs inputs(ctx().messages, {u("0,1 кг")});
    f.mnuOccuChangeKoli->trigger();
    EXPECT_EQ(grease->Quantity(), u("0,1 кг"));
    EXPECT_TRUE(w.messages.messages().empty()) << w.messages.texts().join('|').toStdString();
    EXPECT_TRUE(f.specChanged());
}
