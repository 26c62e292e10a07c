// The catalogues of database-editing mode in the window: the section buttons list them, the
// database buttons change, add and delete their records in a database of the test's own.

#include "ui/specification/SpecDataRules.h"
#include "ui/specification/frmSpec.h"

#include "core/Context.h"
#include "core/Settings.h"
#include "db/clsDesiDocDB.h"
#include "platform/dbconn/Connection.h"
#include "platform/system/SettingsStore.h"
#include "platform/widgets/ListView.h"
#include "platform/widgets/MessageService.h"
#include "platform/widgets/RedrawFreeze.h"
#include "platform/widgets/StatusPanel.h"
#include "support/QtText.h"
#include "support/TestSupport.h"

#include <QApplication>
#include <QDir>
#include <QPlainTextEdit>
#include <QPointer>
#include <QPushButton>
#include <QRadioButton>
#include <QTemporaryDir>
#include <QTest>
#include <algorithm>
#include <gtest/gtest.h>
#include <memory>
#include <optional>

using velto::ctx;

namespace {

// Drives a real spec window against a fresh SQLite-style file database and checks what the user
// would see next to what was actually stored. A test seeds records with sql(), calls open(), picks
// a section with its radio button, types a name or selects a row, and runs a command. It then
// compares the list, the selection, the status panels and the recorded messages with the tables,
// read through a separate connection. Seeding comes before open(), because the window reads the
// catalogues into arrays there and lists those arrays; a later sql() change stays out of the list
// until they are read again. Replies to questions are queued before the command that asks.
class SpecWindowCatalogue : public ::testing::Test {
protected:
    // The context is shared by the whole process, so the values these tests rely on are set anew
    // for each one before a window exists.
    SpecWindowCatalogue()
    {
        // Settings go to the temporary folder, so a run neither reads nor changes the settings of
        // the person running it.
        ctx().settingsStore = std::make_shared<sys::SettingsStore>(dir.path());
        ctx().ProgramFolder = dir.filePath(QStringLiteral("program"));
        QDir().mkpath(ctx().ProgramFolder);
        ctx().UserName = QStringLiteral("petrov");
        ctx().settings->StatrtSpecWindow = QStringLiteral("1");
        ctx().settings->VariantSpec = QStringLiteral("0");
        ctx().settings->ObozRecognition = true;
        ctx().SelectedStandardPrefixes = {u("GOST"), u("ГОСТ")};
        dbPath = dir.filePath(QStringLiteral("BAZA.db"));
        // The tables come from the schema script in the source tree, so the statements in these
        // tests have to follow that script when it changes.
        dbc::createDatabase(dbPath, {QStringLiteral(VELTO_SOURCE_DIR "/data/schema.sql")});
        // The documents list knows the standards' words and whole designations, as the demo
        // database does; the longest known part of a name is its document.
        sql("INSERT INTO DOCUMS (DOCUM) VALUES ('ГОСТ'), ('ГОСТ 7798-70'), ('ГОСТ 2590-2006')");
    }
    // The window goes in the destructor body, while the members are still alive: it is gone before
    // the message responder and the temporary folder are destroyed. The QPointer becomes null if
    // the window was destroyed earlier, and deleting null does nothing.
    ~SpecWindowCatalogue() override { delete w; }

    void sql(const char* statement, const dbc::Params& params = {})
    {
        // Each call opens a connection of its own for one statement, so the helpers do not depend
        // on the window's database object. They keep working when a test puts another one into the
        // context.
        dbc::Connection(dbPath).execute(u(statement), params);
    }
    int count(const char* query, const dbc::Params& params = {})
    {
        return dbc::Connection(dbPath).scalar(u(query), params).toInt();
    }
    QString text(const char* query, const dbc::Params& params = {})
    {
        return dbc::Connection(dbPath).scalar(u(query), params).toString();
    }

    // The window in database mode with the catalogues read from the database.
    frmSpec& open()
    {
        // The database object is put into the context before the window is created and loaded.
        // Call this once per test: a second call would overwrite the pointer and leave the first
        // window undeleted.
        auto db = std::make_shared<clsDesiDocDB>(dbPath);
        db->ThisAppPath(QString());
        ctx().DesiDocDB = db;
        w = new frmSpec;
        w->Load();
        w->resize(1200, 800);
        w->show();
        QApplication::processEvents();
        w->mnuViewEditData_Click();
        // Reads the catalogues into the window's arrays. What is inserted after this line is not
        // listed until a command reads the tables again.
        w->ArraysFromDB();
        return *w;
    }
    void materials(int n)
    {
        // The number is padded to two digits so that text order equals number order: "Материал 02"
        // comes before "Материал 10", where "Материал 2" would come after it. This holds up to 99,
        // and it makes row n of the list the record with MATE_ID n.
        for (int i = 1; i <= n; ++i)
            sql("INSERT INTO MATES (MATE_ID, MATE) VALUES (?1, ?2)",
                {i, QStringLiteral("Материал %1").arg(i, 2, 10, QLatin1Char('0'))});
    }

    // Gives the first column only. The document of a name is in subItem(1), so "Круг 20 ГОСТ
    // 2590-2006" appears here as "Круг 20".
    QStringList rows() const
    {
        QStringList r;
        for (int i = 1; i <= w->lvOccu->itemCount(); ++i)
            r << w->lvOccu->item(i)->text();
        return r;
    }
    // List rows count from 1, which leaves 0 free to mean that nothing is selected.
    int selectedRow() const
    {
        const wid::ListItem* item = w->lvOccu->selectedItem();
        return item ? item->index() : 0;
    }
    QString panel(const char* key) const { return w->sbOccu->panel(QLatin1String(key))->text(); }
    void type(const QString& text)
    {
        // The text box keeps its lines apart with a bare line feed, while stored names use a
        // carriage return and line feed. Tests may write either form here; the replacement works
        // on a copy because the argument is const.
        w->txtNaim->setPlainText(QString(text).replace(u("\r\n"), u("\n")));
    }
    void select(int row) { w->lvOccu->clickItem(w->lvOccu->item(row)); }

    // Declared first and therefore destroyed last, so the folder with the database file outlives
    // the other members.
    QTemporaryDir dir;
    QString dbPath;
    // Records the messages shown and supplies the queued answers, so a command that asks a
    // question can run without a person.
    testing_support::ScriptedResponder messages;
    QPointer<frmSpec> w;
};

} // namespace

TEST_F(SpecWindowCatalogue, StandardItemsShowTheNameWithItsDocumentApart)
{
    // The documents list knows the word of the standards alone.
    sql("DELETE FROM DOCUMS WHERE DOCUM <> 'ГОСТ'");
    sql("INSERT INTO PRCHS (PRCH_ID, PRCH) VALUES (3, 'Болт М8х20 ГОСТ 7798-70'), "
        "(4, 'Шайба пружинная'), (5, 'Гайка М8 ГОСТ 5915-70')");
    // With only the bare word known, the split has to start at that word and take the number after
    // it along: "Болт М8х20 ГОСТ 7798-70" gives "Болт М8х20" and "ГОСТ 7798-70".
    frmSpec& f = open();
    f.optStan->click();

    // Standard items in the order of their standards.
    ASSERT_EQ(f.lvOccu->itemCount(), 2);
    // The nut has the higher id and the later name, yet it comes first because 5915 precedes 7798.
    // Ordering by id or by name would put the bolt here.
    EXPECT_EQ(f.lvOccu->item(1)->text(), u("Гайка М8"));
    EXPECT_EQ(f.lvOccu->item(1)->subItem(1), u("ГОСТ 5915-70"));
    const wid::ListItem* bolt = f.lvOccu->item(2);
    EXPECT_EQ(bolt->text(), u("Болт М8х20"));
    EXPECT_EQ(bolt->subItem(1), u("ГОСТ 7798-70"));
    EXPECT_EQ(bolt->iconKey(), u("stan"));
    EXPECT_EQ(f.lvOccu->column(1).text, u("Стандартные изделия"));
    EXPECT_EQ(f.lvOccu->column(1).iconKey, u("headstan"));
    // The first row is selected and shown; the commands of the catalogue are on.
    EXPECT_EQ(selectedRow(), 1);
    EXPECT_EQ(f.txtNaim->toPlainText(), u("Гайка М8 ГОСТ 5915-70"));
    EXPECT_EQ(panel("rec"), u("2"));
    EXPECT_EQ(panel("state"), u("Редактирование выпадающего списка"));
    EXPECT_TRUE(f.cmdDataChange->isEnabled());
    EXPECT_TRUE(f.cmdDataAdd->isEnabled());
    EXPECT_TRUE(wid::RedrawFreeze::isFrozen(&f) == false);

    // Both sections come from the one PRCHS table. The washer names no standard, so it is listed
    // here and was left out of the two rows above.
    f.optPrch->click();
    EXPECT_EQ(rows(), QStringList{u("Шайба пружинная")});
    EXPECT_EQ(f.lvOccu->item(1)->iconKey(), u("prch"));
    EXPECT_TRUE(f.lvOccu->item(1)->subItem(1).isEmpty());
    EXPECT_EQ(f.lvOccu->column(1).text, u("Прочие изделия"));
}

TEST_F(SpecWindowCatalogue, DesignationsAreListedUnselectedWithTheirCommandsOff)
{
    sql("INSERT INTO DOCUS (DOCU_ID, OBOZ, NAIM) VALUES (1, 'АБВГ.301100.000', 'Привод'), "
        "(2, 'Стенд1', 'Стенд испытательный'), (3, 'АБВГ.721131.001', 'Вал')");
    sql("INSERT INTO MATES (MATE_ID, MATE) VALUES (1, 'Сталь 45')");
    frmSpec& f = open();
    // Materials are opened first so that a row is selected, its name shown and the commands on.
    // The next click then has to undo all three; starting from a fresh window, the checks below
    // could pass without the switch doing anything.
    f.optMate->click();
    f.optSbor->click();

    EXPECT_EQ(rows(), (QStringList{u("АБВГ.301100.000 Привод"), u("Стенд1 Стенд испытательный")}));
    EXPECT_EQ(f.lvOccu->item(1)->iconKey(), u("sbor"));
    // A designation whose shape is no assembly unit's.
    EXPECT_EQ(f.lvOccu->item(2)->iconKey(), u("othe"));
    EXPECT_EQ(f.lvOccu->column(1).text, u("Сборочные единицы"));
    EXPECT_EQ(f.lvOccu->column(1).iconKey, u("headsbor"));
    EXPECT_EQ(selectedRow(), 0);
    EXPECT_TRUE(f.txtNaim->toPlainText().isEmpty());
    EXPECT_EQ(panel("rec"), u("2"));
    EXPECT_FALSE(f.cmdDataChange->isEnabled());
    EXPECT_FALSE(f.cmdDataAdd->isEnabled());

    // "Стенд1" fits neither shape, so it is listed under both sections with the "othe" icon, while
    // the two regular designations each appear in just one.
    f.optDeta->click();
    EXPECT_EQ(rows(), (QStringList{u("АБВГ.721131.001 Вал"), u("Стенд1 Стенд испытательный")}));
    EXPECT_EQ(f.lvOccu->item(1)->iconKey(), u("deta"));
    EXPECT_EQ(f.lvOccu->item(2)->iconKey(), u("othe"));
    EXPECT_FALSE(f.cmdDataAdd->isEnabled());
    // Going back to materials has to turn the commands on again, as the designation sections
    // turned them off.
    f.optMate->click();
    EXPECT_TRUE(f.cmdDataChange->isEnabled());
    EXPECT_TRUE(f.cmdDataAdd->isEnabled());
}

TEST_F(SpecWindowCatalogue, AnEmptyCatalogueLeavesTheListEmptyAndTheFillingState)
{
    frmSpec& f = open();
    f.optMate->click();
    EXPECT_EQ(f.lvOccu->itemCount(), 0);
    // With no rows the state text stays at the filling message instead of moving on to the editing
    // one. Deleting the last row of a list ends differently, with the editing text.
    EXPECT_EQ(panel("state"), u("Заполнение списка..."));
    // Adding stays possible in an empty catalogue, otherwise it could never get its first record.
    EXPECT_TRUE(f.cmdDataAdd->isEnabled());
    EXPECT_FALSE(wid::RedrawFreeze::isFrozen(&f));
    f.optDeta->click();
    EXPECT_EQ(f.lvOccu->itemCount(), 0);
    EXPECT_FALSE(f.cmdDataChange->isEnabled());
    EXPECT_FALSE(f.cmdDataAdd->isEnabled());
    EXPECT_TRUE(messages.messages().empty());
}

TEST_F(SpecWindowCatalogue, AddsAreCheckedAgainstTheStandardItemsSection)
{
    sql("INSERT INTO PRCHS (PRCH_ID, PRCH) VALUES (3, 'Болт М8х20 ГОСТ 7798-70')");
    frmSpec& f = open();
    f.optStan->click();
    type(u("Шайба пружинная"));
    // The typed name contains no standard, so the add is refused before anything is written. The
    // row count of 1 below is the seeded bolt.
    f.cmdDataAdd->click();
    ASSERT_EQ(messages.messages().size(), 1u);
    EXPECT_EQ(messages.last().text, u("Эта запись не для раздела \"Стандартные изделия\""));
    EXPECT_EQ(messages.last().title, ctx().AppTitle);
    EXPECT_EQ(messages.last().icon, wid::Icon::Exclamation);
    EXPECT_EQ(count("SELECT COUNT(*) FROM PRCHS"), 1) << "nothing is written";

    // A standard item is written with its break, whose place the masks learn, and selected.
    messages.clear();
    type(u("Винт М5х12\r\nГОСТ 17473-80"));
    f.cmdDataAdd->click();
    EXPECT_TRUE(messages.messages().empty());
    // PRCHS holds the name on one line, with a blank where the break was typed. The place of the
    // break is kept apart in MASKS, which is why the next check expects one row with a non-empty
    // SP.
    EXPECT_EQ(count("SELECT COUNT(*) FROM PRCHS WHERE PRCH = ?1", {u("Винт М5х12 ГОСТ 17473-80")}),
              1);
    EXPECT_EQ(count("SELECT COUNT(*) FROM MASKS WHERE SP <> ''"), 1);
    ASSERT_NE(f.lvOccu->selectedItem(), nullptr);
    EXPECT_EQ(f.lvOccu->selectedItem()->text(), u("Винт М5х12"));
    EXPECT_EQ(f.lvOccu->selectedItem()->subItem(1), u("ГОСТ 17473-80"));

    // A standard under the other items is said to belong elsewhere and written all the same.
    messages.clear();
    f.optPrch->click();
    type(u("Винт М4х10 ГОСТ 17473-80"));
    // Unlike the refusal above, this message is only a notice: the record is stored although the
    // open section is not the one it belongs to.
    f.cmdDataAdd->click();
    ASSERT_EQ(messages.messages().size(), 1u) << "no count message follows";
    EXPECT_EQ(messages.last().text, u("Эта запись для раздела \"Стандартные изделия\""));
    EXPECT_EQ(count("SELECT COUNT(*) FROM PRCHS WHERE PRCH = ?1", {u("Винт М4х10 ГОСТ 17473-80")}),
              1);
    // Both lists are read again: the standard items now hold it.
    EXPECT_EQ(f.arrStanDB.size(), 3);
    // The three records are the seeded bolt and the two screws. Element 2 of a catalogue row is
    // the name as stored on one line; element 3 is the name with its break put back.
    EXPECT_TRUE(std::any_of(f.arrStanDB.cbegin(), f.arrStanDB.cend(), [](const QStringList& r) {
        return r.value(2) == u("Винт М4х10 ГОСТ 17473-80");
    }));
}

TEST_F(SpecWindowCatalogue, AddedMaterialIsStoredCleanAndSelected)
{
    sql("INSERT INTO MATES (MATE_ID, MATE) VALUES (1, 'Бронза'), (2, 'Чугун')");
    frmSpec& f = open();
    f.optMate->click();
    type(u("  Лента  ПЭТ'2 \r\n\r\nбелая "));
    // Outer blanks go, runs of blanks shrink to one and the empty line disappears, which leaves
    // "Лента ПЭТ'2", one break and "белая". The table then holds a blank in place of that break.
    f.cmdDataAdd->click();
    EXPECT_TRUE(messages.messages().empty())
        << messages.texts().join(QLatin1Char('|')).toStdString();
    // One apostrophe, one break.
    EXPECT_EQ(count("SELECT COUNT(*) FROM MATES WHERE MATE = ?1", {u("Лента ПЭТ'2 белая")}), 1);
    ASSERT_EQ(f.arrMateDB.size(), 3);
    // Index 1 because the array is in name order, Бронза, Лента, Чугун, and counts from 0, while
    // the same record is row 2 of the list.
    EXPECT_EQ(f.arrMateDB.at(1).value(3), u("Лента ПЭТ'2\r\nбелая")) << "read back with its break";
    EXPECT_EQ(rows(), (QStringList{u("Бронза"), u("Лента ПЭТ'2 белая"), u("Чугун")}));
    EXPECT_EQ(selectedRow(), 2);
    EXPECT_EQ(f.txtNaim->toPlainText(), u("Лента ПЭТ'2\nбелая"));

    // A name with a known document: found by its name and document together.
    type(u("Круг 20 ГОСТ 2590-2006"));
    // The list shows this record as "Круг 20" with its document in the second column, so comparing
    // the whole typed name with the row text would not find it. It sorts between Бронза and Лента,
    // hence row 2.
    f.cmdDataAdd->click();
    ASSERT_EQ(f.lvOccu->itemCount(), 4);
    ASSERT_EQ(selectedRow(), 2);
    EXPECT_EQ(f.lvOccu->item(2)->text(), u("Круг 20"));
    EXPECT_EQ(f.lvOccu->item(2)->subItem(1), u("ГОСТ 2590-2006"));
    EXPECT_EQ(panel("rec"), u("4"));
}

TEST_F(SpecWindowCatalogue, AnEmptyCatalogueGetsItsFirstRecord)
{
    frmSpec& f = open();
    f.optMate->click();
    ASSERT_EQ(f.lvOccu->itemCount(), 0);
    type(u("Лента"));
    // No row is selected at this point, so the add must work without a current record and then
    // select the one it made.
    f.cmdDataAdd->click();
    EXPECT_TRUE(messages.messages().empty());
    EXPECT_EQ(count("SELECT COUNT(*) FROM MATES WHERE MATE = 'Лента'"), 1);
    EXPECT_EQ(rows(), QStringList{u("Лента")});
    EXPECT_EQ(selectedRow(), 1);
    EXPECT_EQ(f.txtNaim->toPlainText(), u("Лента"));
}

TEST_F(SpecWindowCatalogue, ChangeRewritesTheSelectedRecordOnly)
{
    materials(3);
    sql("INSERT INTO DOCUS (DOCU_ID, OBOZ, NAIM) VALUES (1, 'АБВГ.301100.000', 'Привод')");
    frmSpec& f = open();
    f.optMate->click();
    // The selection decides which record is rewritten; the typed text only supplies the new name.
    // The new name still sorts between 01 and 03, so the row stays second.
    select(2);
    type(u("Материал  02 ' новый"));
    f.cmdDataChange->click();
    EXPECT_TRUE(messages.messages().empty());
    EXPECT_EQ(text("SELECT MATE FROM MATES WHERE MATE_ID = 2"), u("Материал 02 ' новый"));
    EXPECT_EQ(count("SELECT COUNT(*) FROM MATES"), 3);
    EXPECT_EQ(selectedRow(), 2);
    EXPECT_EQ(f.lvOccu->item(2)->text(), u("Материал 02 ' новый"));

    // An empty name box: nothing at all.
    type(u(" \r\n "));
    // Blanks and a break alone count as empty. Both commands return without a message, so the
    // record count and the selected record's name are left as they were.
    f.cmdDataChange->click();
    f.cmdDataAdd->click();
    EXPECT_TRUE(messages.messages().empty());
    EXPECT_EQ(count("SELECT COUNT(*) FROM MATES"), 3);

    // Assembly units are not written from here.
    f.optSbor->click();
    select(1);
    type(u("АБВГ.301100.000 Привод ленточный"));
    // Called directly because the buttons are off for designations and a click on a disabled
    // button does nothing. True stands for a change and not an add, as the wording of the message
    // shows.
    f.DataOkOrAdd(true);
    ASSERT_EQ(messages.messages().size(), 1u);
    EXPECT_EQ(messages.last().text, u("Запись не изменена"));
    EXPECT_EQ(text("SELECT NAIM FROM DOCUS WHERE DOCU_ID = 1"), u("Привод"));
    // Designation lists are filled without a selection, so the lost selection of row 1 is the sign
    // of the refill.
    EXPECT_EQ(selectedRow(), 0) << "the list was refilled";
}

TEST_F(SpecWindowCatalogue, WithoutASectionNothingIsWritten)
{
    frmSpec& f = open();
    type(u("Лента"));
    // A disabled button would ignore click(), so the two messages also show that adding is enabled
    // before a section is chosen. The reason comes first, the outcome second.
    f.cmdDataAdd->click();
    EXPECT_EQ(messages.texts(),
              (QStringList{u("Не выбран раздел спецификации"), u("Запись не добавлена")}));
    EXPECT_EQ(count("SELECT COUNT(*) FROM MATES"), 0);
}

TEST_F(SpecWindowCatalogue, DeleteAsksFirstAndNoKeepsTheRow)
{
    materials(3);
    frmSpec& f = open();
    f.optMate->click();
    select(2);
    // The answer is queued before the click, because the question is asked and answered inside the
    // command.
    messages.answer(wid::mb::ResNo);
    f.cmdDataDel->click();
    ASSERT_EQ(messages.messages().size(), 1u);
    const wid::Message& q = messages.last();
    EXPECT_EQ(q.text, u("Удалить запись из базы данных?\r\nМатериал 02"));
    EXPECT_EQ(q.title, ctx().AppTitle);
    EXPECT_EQ(q.icon, wid::Icon::Question);
    EXPECT_EQ(q.buttons, wid::Buttons::YesNo);
    // The second button of the pair is No, so pressing Enter by habit keeps the record.
    EXPECT_EQ(q.defaultButton, 2);
    EXPECT_EQ(count("SELECT COUNT(*) FROM MATES"), 3);
    EXPECT_EQ(f.lvOccu->itemCount(), 3);
    EXPECT_EQ(selectedRow(), 2);
}

TEST_F(SpecWindowCatalogue, DeletedRowGivesItsPlaceToTheNextOrTheNewLast)
{
    materials(4);
    frmSpec& f = open();
    f.optMate->click();
    struct Step {
        int row;
        QStringList left;
        int selected;
    };
    // The steps build on each other, so their order matters. Four rows lose row 2 and 03 moves up
    // to 2; three rows lose row 3 and the selection falls back to 2; two rows lose row 1 and 03
    // takes its place; the last delete leaves nothing to select.
    const Step steps[] = {
        {2, {u("Материал 01"), u("Материал 03"), u("Материал 04")}, 2}, // the next moved up
        {3, {u("Материал 01"), u("Материал 03")}, 2},                   // the last: the new last
        {1, {u("Материал 03")}, 1},
        {1, {}, 0}, // the only row
    };
    for (const Step& s : steps) {
        SCOPED_TRACE(s.row);
        select(s.row);
        messages.answer(wid::mb::ResYes);
        f.cmdDataDel_Click();
        EXPECT_EQ(rows(), s.left);
        EXPECT_EQ(selectedRow(), s.selected);
        EXPECT_EQ(count("SELECT COUNT(*) FROM MATES"), s.left.size());
        EXPECT_EQ(panel("rec"), QString::number(s.left.size()));
        EXPECT_EQ(panel("state"), u("Редактирование выпадающего списка"));
        if (s.selected) {
            // Selected rows count from 1 and the expected list from 0, hence the subtraction. The
            // guard skips the final step, where there is no row to look up.
            EXPECT_EQ(f.txtNaim->toPlainText(), s.left.at(s.selected - 1));
        }
        // The flag has to be down again after the command: while it is up, a fill does not freeze
        // the window itself.
        EXPECT_FALSE(f.mbDataDel);
        EXPECT_FALSE(wid::RedrawFreeze::isFrozen(&f));
    }
    EXPECT_TRUE(f.txtNaim->toPlainText().isEmpty()) << "no record is shown";
    EXPECT_EQ(messages.messages().size(), 4u) << "only the questions";
}

TEST_F(SpecWindowCatalogue, ARecordThatIsGoneOrOutOfReachIsReportedNotDeleted)
{
    materials(3);
    frmSpec& f = open();
    f.optMate->click();
    // The record is removed behind the window's back, after its arrays were read, so row 2 is
    // still listed and can be selected although its record is gone.
    sql("DELETE FROM MATES WHERE MATE_ID = 2");
    select(2);
    messages.answer(wid::mb::ResYes);
    f.cmdDataDel_Click();
    EXPECT_EQ(messages.last().text, u("Запись не удалена из базы данных. Возможно, ее там нет"));
    EXPECT_EQ(f.lvOccu->itemCount(), 3) << "the list is not refilled";

    // No connection: the same words, the row stays, the window is not left frozen.
    ctx().DesiDocDB = std::make_shared<clsDesiDocDB>(dir.filePath(QStringLiteral("gone.db")));
    // From here the context's database object points at a file that was never created, while
    // count() still reads the real one. That is how the test can tell that record 3 survived.
    messages.clear();
    select(3);
    messages.answer(wid::mb::ResYes);
    f.cmdDataDel_Click();
    EXPECT_EQ(messages.texts(),
              (QStringList{u("Удалить запись из базы данных?\r\nМатериал 03"),
                           u("Запись не удалена из базы данных. Возможно, ее там нет")}));
    EXPECT_EQ(count("SELECT COUNT(*) FROM MATES WHERE MATE_ID = 3"), 1);
    // Three rows against two records in the table: a failed delete leaves the list as it was,
    // including the row whose record had already gone.
    EXPECT_EQ(f.lvOccu->itemCount(), 3);
    EXPECT_FALSE(f.mbDataDel);
    EXPECT_FALSE(wid::RedrawFreeze::isFrozen(&f));
    EXPECT_EQ(panel("state"), u("Редактирование выпадающего списка"));
}

TEST_F(SpecWindowCatalogue, KeptPositionShowsTheSamePartOfTheList)
{
    materials(60);
    frmSpec& f = open();
    f.optMate->click();
    // Scrolling to the end and then back up to row 30 leaves the view in the middle of the list,
    // with row 35 within reach of a click that need not scroll.
    f.lvOccu->ensureVisible(f.lvOccu->item(60));
    f.lvOccu->ensureVisible(f.lvOccu->item(30));
    select(35);
    const int top = f.lvOccu->topIndex();
    // A list refilled from scratch starts at its top, so with a top row of 0 the comparisons below
    // would prove nothing.
    ASSERT_GT(top, 0);
    // The final true asks the fill to keep the position: the selected row number and the top row
    // are taken over from the list as it was.
    f.FillingListFromDB(f.arrMateDB, u("Материалы"), u("headmate"), u("mate"), true);
    EXPECT_EQ(selectedRow(), 35);
    EXPECT_EQ(f.lvOccu->topIndex(), top);

    // A change and a delete show the same part too, with the changed row selected, or the row
    // that moved up into the gap.
    type(u("Материал 35а"));
    // "Материал 35а" sorts after 34 and before 36, so the renamed record keeps row 35 and the
    // position can be compared directly.
    f.cmdDataChange->click();
    EXPECT_EQ(selectedRow(), 35);
    EXPECT_EQ(f.lvOccu->item(35)->text(), u("Материал 35а"));
    EXPECT_EQ(f.lvOccu->topIndex(), top);
    messages.answer(wid::mb::ResYes);
    f.cmdDataDel_Click();
    EXPECT_EQ(selectedRow(), 35);
    EXPECT_EQ(f.lvOccu->item(35)->text(), u("Материал 36"));
    EXPECT_EQ(f.lvOccu->topIndex(), top);

    // A list that grew shorter: its last row.
    const QVector<QStringList> shorter = f.arrMateDB.mid(0, 10);
    // The kept row 35 does not exist among ten rows, so the selection is limited to the last one,
    // 10.
    f.FillingListFromDB(shorter, u("Материалы"), u("headmate"), u("mate"), true);
    EXPECT_EQ(selectedRow(), 10);
}

// The fill freezes the window's drawing while it refills, unless the delete command holds the
// freeze itself: then it neither takes one nor releases the command's.
TEST_F(SpecWindowCatalogue, TheFillLeavesTheFreezeToTheDeleteCommand)
{
    materials(2);
    frmSpec& f = open();
    f.optMate->click();
    bool frozenWhileShown = false;
    QObject watch;
    // The name box changes when the fill shows the first record, which gives a look at the freeze
    // from inside the fill. The window outlives this test body, so the connection is tied to
    // watch: it is declared after the captured flag, destroyed before it, and takes the connection
    // with it.
    QObject::connect(f.txtNaim, &QPlainTextEdit::textChanged, &watch,
                     [&] { frozenWhileShown = wid::RedrawFreeze::isFrozen(&f); });
    struct Case {
        const char* what;
        bool deleting, commandFreezes, frozenWhileShown, frozenAfter;
    };
    // The third case separates the flag from the freeze. With the flag up and no freeze held, the
    // fill runs unfrozen, so it goes by the flag and does not check whether the window is frozen
    // already.
    const Case cases[] = {
        {"a fill of its own", false, false, true, false},
        {"inside the delete, which holds the freeze", true, true, true, true},
        {"the delete flag alone", true, false, false, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Emptying the box makes sure that showing the first record is a real change and raises
        // the signal. It also raises the signal itself, so the line below must come after it:
        // presetting the opposite value makes the check fail if the fill never shows a record.
        f.txtNaim->clear();
        frozenWhileShown = !c.frozenWhileShown;
        f.mbDataDel = c.deleting;
        // Lives until the end of the loop pass, so the command's freeze is still held when the
        // state after the fill is checked and is released before the next case.
        std::optional<wid::RedrawFreeze> command;
        if (c.commandFreezes) command.emplace(&f);
        f.FillingListFromDB(f.arrMateDB, u("Материалы"), u("headmate"), u("mate"), false);
        EXPECT_EQ(frozenWhileShown, c.frozenWhileShown);
        EXPECT_EQ(wid::RedrawFreeze::isFrozen(&f), c.frozenAfter);
        EXPECT_EQ(f.lvOccu->itemCount(), 2);
    }
    f.mbDataDel = false;
}

// The user's way: the Delete key released on a selected material, the question answered Yes.
TEST_F(SpecWindowCatalogue, DeleteKeyRemovesTheMaterialAfterTheQuestion)
{
    materials(3);
    frmSpec& f = open();
    QTest::mouseClick(f.optMate, Qt::LeftButton);
    ASSERT_TRUE(f.optMate->isChecked());
    const QRect second = f.lvOccu->visualItemRect(f.lvOccu->item(2));
    // The item's rectangle is in viewport coordinates, and the viewport is the widget that
    // receives mouse events in a scrolling view, so the click goes there and not to the list
    // itself.
    QTest::mouseClick(f.lvOccu->viewport(), Qt::LeftButton, Qt::NoModifier, second.center());
    ASSERT_EQ(selectedRow(), 2);
    messages.answer(wid::mb::ResYes);
    // keyClick sends a press and a release, so a handler on the release is reached too.
    QTest::keyClick(f.lvOccu, Qt::Key_Delete);
    EXPECT_EQ(count("SELECT COUNT(*) FROM MATES WHERE MATE = 'Материал 02'"), 0);
    EXPECT_EQ(rows(), (QStringList{u("Материал 01"), u("Материал 03")}));
    EXPECT_EQ(panel("rec"), u("2"));

    // The keypad's decimal key does the same.
    messages.answer(wid::mb::ResYes);
    // No new click is needed: after the first delete the selection moved to "Материал 03", now row
    // 2, and this key removes it.
    QTest::keyClick(f.lvOccu, Qt::Key_Period, Qt::KeypadModifier);
    EXPECT_EQ(count("SELECT COUNT(*) FROM MATES"), 1);
    EXPECT_EQ(messages.messages().size(), 2u);
}

// A catalogue of more rows than go into the list at once: every row in its place with its
// document, across the places where one lot of rows ends and the next begins.
TEST_F(SpecWindowCatalogue, ALongCatalogueListsEveryRowInItsPlace)
{
    frmSpec& f = open();
    f.optMate->click();
    QVector<QStringList> catalogue;
    QStringList texts, documents;
    for (int i = 1; i <= 2049; ++i) {
        // Every third row has a document, in small letters when the number is odd: 3 gives "Круг 3
        // гост 2590-2006", 6 gives "Круг 6 ГОСТ 2590-2006", and 4 is plain "Круг 4". Both
        // spellings must be listed as "ГОСТ 2590-2006".
        const bool standard = i % 3 == 0;
        const QString text = u("Круг %1").arg(i);
        // The document in another case is listed as the documents list writes it.
        const QString name =
            standard ? text + (i % 2 ? u(" гост 2590-2006") : u(" ГОСТ 2590-2006")) : text;
        catalogue.push_back({QString::number(i), QString(), name, name, u("кг")});
        texts << text;
        documents << (standard ? u("ГОСТ 2590-2006") : QString());
    }
    // The rows are passed straight to the fill and never stored. Only the known documents come
    // from the database.
    f.FillingListFromDB(catalogue, u("Материалы"), QStringLiteral("headmate"),
                        QStringLiteral("mate"), false);
    ASSERT_EQ(f.lvOccu->itemCount(), 2049);
    for (int i = 1; i <= 2049; ++i) {
        const wid::ListItem* item = f.lvOccu->item(i);
        // An assertion that stops at the first mismatch: one misplaced row would shift the ones
        // after it and bury the cause under thousands of failures.
        ASSERT_EQ(item->text(), texts.at(i - 1)) << i;
        ASSERT_EQ(item->subItem(1), documents.at(i - 1)) << i;
        ASSERT_EQ(item->iconKey(), u("mate")) << i;
    }
    EXPECT_EQ(selectedRow(), 1);
    EXPECT_EQ(panel("rec"), u("2049"));
    EXPECT_EQ(f.lvOccu->column(1).text, u("Материалы"));
}

// Each row of the list is split as the whole reading of its name splits it (the document taken
// out of the name, the part cut off the stored name): a word after a blank, glued on, at the
// start, twice, in another case, with a blank-workpiece tail, with blanks at the end, none at
// all; neighbouring rows of one document and of different ones.
TEST_F(SpecWindowCatalogue, EveryRowIsSplitAsTheWholeReadingSplitsItsName)
{
    frmSpec& f = open();
    f.optMate->click();
    const QStringList names{
        u("Круг 10 ГОСТ 2590-2006"),
        u("Круг 11 ГОСТ 2590-2006"),
        u("Болт М8 ГОСТ 7798-70"),
        u("Круг 12 гост 2590-2006"),
        u("КругГОСТ 2590-2006"),
        u("ГОСТ 2590-2006 круг"),
        u("Круг ГОСТ 2590-2006 и ГОСТ 2590-2006"),
        u("Круг 13 ГОСТ 2590-2006 (Заготовка для поз. 3)"),
        u("Лента белая (Заготовка для поз. 4)"),
        u("Круг 14 ГОСТ 2590-2006   "),
        u("Лента белая   "),
        u("Лента белая"),
        u("   "),
        u("ГОСТ"),
        u("Пруток ГОСТ 7798-70 сталь 20"),
    };
    QVector<QStringList> catalogue;
    for (qsizetype i = 0; i < names.size(); ++i)
        catalogue.push_back({QString::number(i + 1), QString(), names.at(i), names.at(i), u("кг")});
    f.FillingListFromDB(catalogue, u("Материалы"), QStringLiteral("headmate"),
                        QStringLiteral("mate"), false);
    ASSERT_EQ(f.lvOccu->itemCount(), names.size());
    clsDesiDocDB& db = *ctx().DesiDocDB;
    for (qsizetype i = 0; i < names.size(); ++i) {
        // A copy, because the next call takes the document out of the string it is given. For the
        // first name it starts as the whole "Круг 10 ГОСТ 2590-2006" and ends as "Круг 10".
        QString text = names.at(i);
        const QString word = db.DocumFromNaimOnce(text);
        // Must follow the call above, since it needs both the document found and the shortened
        // name to cut the second column out of the stored one. The expected values come from these
        // two functions, so the test checks that the list agrees with them, not that they split
        // correctly.
        const QString part = velto::specrules::CatalogueDocumentPart(names.at(i), word, text);
        const wid::ListItem* item = f.lvOccu->item(int(i) + 1);
        EXPECT_EQ(item->text(), text) << names.at(i).toStdString();
        EXPECT_EQ(item->subItem(1), part) << names.at(i).toStdString();
    }
}
