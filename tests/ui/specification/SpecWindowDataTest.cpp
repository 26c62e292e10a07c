/*
 * Exercises the database mode of the specification window, in which the component list gives way
 * to editing the drop-down lists stored in the database. The fixture prepares a settings store, a
 * program folder and an empty database, and each test then calls open() once its settings are in
 * place. mnuViewEditData_Click is a toggle: one call enters the mode, the next leaves it, so a
 * helper that calls it changes what a later call does. Results are read both from the widgets and,
 * through count(), from the database file itself, which shows whether an edit was really stored.
 */
#include "ui/specification/frmSpec.h"

#include "core/Context.h"
#include "core/Settings.h"
#include "db/clsDesiDocDB.h"
#include "platform/dbconn/Connection.h"
#include "platform/runtime/Numbers.h"
#include "platform/system/SettingsStore.h"
#include "platform/widgets/GridView.h"
#include "platform/widgets/ImageCombo.h"
#include "platform/widgets/ImageList.h"
#include "platform/widgets/ListView.h"
#include "platform/widgets/MessageService.h"
#include "platform/widgets/PictureBox.h"
#include "platform/widgets/StatusPanel.h"
#include "platform/widgets/TabStrip.h"
#include "platform/widgets/Toolbar.h"
#include "support/QtText.h"
#include "support/TestSupport.h"

#include <QAction>
#include <QApplication>
#include <QComboBox>
#include <QDir>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPointer>
#include <QPushButton>
#include <QRadioButton>
#include <QTemporaryDir>
#include <QTest>
#include <gtest/gtest.h>
#include <memory>

using velto::ctx;

namespace {

// The window shown at once on a settings store and a database of its own.
class SpecWindowData : public ::testing::Test {
protected:
    SpecWindowData()
    {
        ctx().settingsStore = std::make_shared<sys::SettingsStore>(dir.path());
        // The folder ends in "Велто/Офис" and the user is "petrov"; the tests of the delete button
        // build their markers and logins around these two values.
        ctx().ProgramFolder = dir.filePath(QStringLiteral("Велто/Офис"));
        QDir().mkpath(ctx().ProgramFolder);
        ctx().UserName = QStringLiteral("petrov");
        ctx().settings->StatrtSpecWindow = QStringLiteral("1");
        ctx().settings->VariantSpec = QStringLiteral("0");
        dbPath = dir.filePath(QStringLiteral("BAZA.db"));
        // Only the schema is loaded, without seed data, so the tests can expect exact row counts,
        // such as 0 or 1 rows in DOCUMS.
        dbc::createDatabase(dbPath, {QStringLiteral(VELTO_SOURCE_DIR "/data/schema.sql")});
        auto db = std::make_shared<clsDesiDocDB>(dbPath);
        db->ThisAppPath(QString());
        ctx().DesiDocDB = db;
    }
    // Tests that delete the window themselves leave the QPointer null, and deleting null does
    // nothing, so the window is not destroyed twice.
    ~SpecWindowData() override { delete w; }

    frmSpec& open()
    {
        // Overwrites the pointer without deleting an earlier window, so a test that opens several
        // in a loop has to delete each one before the next round.
        w = new frmSpec;
        w->Load();
        // Lets events already queued during loading run, so that tests see the window in its
        // settled state.
        QApplication::processEvents();
        return *w;
    }

    void setting(const char* key, const QString& value)
    {
        // Goes to the same "Settings" section that the window saves its splitter position in. The
        // tests call this before open(), so the values are there when the window loads.
        ctx().settingsStore->write(ctx().ExeName, QStringLiteral("Settings"), QLatin1String(key),
                                   value);
    }

    int count(const QString& sql, const dbc::Params& params = {})
    {
        // A connection of its own for each query reads what is stored in the file, independent of
        // the window's lists.
        dbc::Connection c(dbPath);
        return c.scalar(sql, params).toInt();
    }

    // The window in database mode with one standard item listed and selected.
    wid::ListItem* standardItemListed(frmSpec& f)
    {
        // The row is written directly to the file, and the same id 7 goes into arrStanDB below, so
        // the listed item stands for a record that exists and a delete can be checked by that id.
        dbc::Connection(dbPath).execute(
            QStringLiteral("INSERT INTO PRCHS (PRCH_ID, PRCH) VALUES (7, 'Болт М8 ГОСТ 7798-70')"));
        // Expects the window in its normal mode: called in database mode, this toggle would leave
        // it instead.
        f.mnuViewEditData_Click();
        f.optStan->setChecked(true);
        f.arrStanDB = {{QStringLiteral("7"), QString(), u("Болт М8 ГОСТ 7798-70")}};
        f.FillingListFromDB(f.arrStanDB, u("Стандартные изделия"), QStringLiteral("headstan"),
                            QStringLiteral("stan"), true);
        wid::ListItem* item = f.lvOccu->item(1);
        // Sub-item 1 is the second column, the document. The test of the changed designation
        // expects this text as the default answer of the question.
        item->setSubItem(1, u("ГОСТ 7798-70"));
        f.lvOccu->setSelectedItem(item);
        return item;
    }

    QTemporaryDir dir;
    QString dbPath;
    testing_support::ScriptedResponder messages;
    QPointer<frmSpec> w;
};

// The controls that belong to the assembly, hidden in database mode.
std::vector<QWidget*> AssemblyControls(const frmSpec& f)
{
    // Both the form-A and form-B grids are listed, whichever is in use, because database mode
    // hides the two alike. A new control of the assembly has to be added here to be covered.
    return {f.fgSpec[0],     f.fgSpec[1],   f.tsVars,         f.cmdMove[0],     f.cmdMove[1],
            f.cmdApply[0],   f.cmdApply[1], f.cmdApply[2],    f.lblApply,       f.cboForWiring,
            f.txtPartNumber, f.lblPartNumb, f.txtStockNumber, f.txtDescription, f.txtRefDes,
            f.lblSpec,       f.picSp,       f.picSplitter,    f.optOthe,        f.optViewOccu[0],
            f.picLimit[0],   f.picLimit[1], f.picVarSp,       f.imcNaim};
}

} // namespace

TEST_F(SpecWindowData, EnteringHidesTheAssemblyAndShowsTheDatabaseList)
{
    frmSpec& f = open();
    // A section and a name are set beforehand, so the later checks show that entering the mode
    // clears them and does not merely find them empty.
    f.optStan->setChecked(true);
    f.txtNaim->setPlainText(u("Болт"));
    // Has to be read before the switch, because it is the position in force at that moment that
    // must be kept.
    const float splitter = f.twips(f.picSplitter).Left;
    f.mnuViewEditData_Click();

    EXPECT_TRUE(f.mbEditData);
    EXPECT_TRUE(f.mnuViewEditData->isChecked());
    EXPECT_EQ(f.tbOccu->value(QStringLiteral("dataedit")), 1);
    for (QWidget* c : AssemblyControls(f))
        EXPECT_TRUE(c->isHidden()) << c->objectName().toStdString();
    // The casts give the list a single element type; a braced list of different widget pointers
    // would not compile in a range-based loop.
    for (QWidget* c : {static_cast<QWidget*>(f.cmdDataChange), static_cast<QWidget*>(f.cmdDataAdd),
                       static_cast<QWidget*>(f.cmdDataDel), static_cast<QWidget*>(f.txtNaim),
                       static_cast<QWidget*>(f.lvOccu)})
        EXPECT_FALSE(c->isHidden()) << c->objectName().toStdString();
    EXPECT_FALSE(f.tbOccu->isButtonEnabled(QStringLiteral("autosort")));
    for (QRadioButton* o : {f.optSbor, f.optDeta, f.optStan, f.optPrch, f.optMate}) {
        EXPECT_TRUE(o->isEnabled());
        EXPECT_FALSE(o->isChecked()) << "no list chosen yet";
    }
    EXPECT_EQ(f.lblOccu->text(), u("  В ы п а д а ю щ и й   с п и с о к"));
    ASSERT_EQ(f.lvOccu->columnHeaderCount(), 2);
    EXPECT_EQ(f.lvOccu->column(1).text, u("Наименование"));
    EXPECT_EQ(f.lvOccu->column(2).text, u("Документ"));
    EXPECT_EQ(f.lvOccu->column(2).key, QStringLiteral("docum"));
    EXPECT_EQ(f.lvOccu->columnWidthTwips(1), 3700);
    EXPECT_FALSE(f.lvOccu->checkboxes());
    EXPECT_EQ(f.lvOccu->itemCount(), 0);
    EXPECT_TRUE(f.txtNaim->toPlainText().isEmpty());
    EXPECT_EQ(f.sbOccu->panel(QStringLiteral("state"))->text(),
              u("Редактирование выпадающего списка"));
    // The splitter position in force is kept for the way back.
    EXPECT_FLOAT_EQ(f.mSpecLeft, splitter);
    // The position is saved as text, so it is compared with the same number-to-text conversion; a
    // missing setting becomes an empty string and fails the check.
    EXPECT_EQ(ctx()
                  .settingsStore
                  ->read(ctx().ExeName, QStringLiteral("Settings"), QStringLiteral("SpecLeft"))
                  .value_or(QString()),
              rt::CStrSingle(splitter));
}

TEST_F(SpecWindowData, LeavingBringsTheComponentColumnsAndTheGridOfTheFormBack)
{
    for (const char* variant : {"0", "1"}) {
        SCOPED_TRACE(variant);
        // Set before the window is opened, so that each round loads with its own form.
        ctx().settings->VariantSpec = QLatin1String(variant);
        frmSpec& f = open();
        const float splitter = f.twips(f.picSplitter).Left;
        f.mnuViewEditData_Click();
        // The second call of the same toggle leaves the mode again.
        f.mnuViewEditData_Click();
        EXPECT_FALSE(f.mbEditData);
        EXPECT_EQ(f.tbOccu->value(QStringLiteral("dataedit")), 0);
        // The expected value is whether the grid is hidden: for variant "0" the first comparison
        // gives false, so grid 0 is shown, and the second gives true, so grid 1 is hidden. Variant
        // "1" reverses both.
        EXPECT_EQ(f.fgSpec[0]->isHidden(), QLatin1String(variant) != QLatin1String("0"));
        EXPECT_EQ(f.fgSpec[1]->isHidden(), QLatin1String(variant) != QLatin1String("1"));
        EXPECT_TRUE(f.cmdDataChange->isHidden());
        EXPECT_TRUE(f.cmdDataDel->isHidden());
        EXPECT_FALSE(f.tsVars->isHidden());
        EXPECT_FALSE(f.optOthe->isHidden());
        EXPECT_FALSE(f.cmdAddItem->isHidden()) << "the component list is empty";
        EXPECT_FLOAT_EQ(f.twips(f.picSplitter).Left, splitter);
        EXPECT_EQ(f.lblOccu->text(), u("  С о с т а в н ы е   ч а с т и"));
        ASSERT_EQ(f.lvOccu->columnHeaderCount(), 10);
        EXPECT_EQ(f.lvOccu->column(3).text, u("Наименование"));
        EXPECT_EQ(f.lvOccu->column(10).key, QStringLiteral("volu"));
        EXPECT_EQ(f.lvOccu->column(10).iconKey, QStringLiteral("attrvolume"));
        EXPECT_EQ(f.lvOccu->column(2).align, wid::ColumnAlign::Center);
        EXPECT_EQ(f.lvOccu->column(8).align, wid::ColumnAlign::Right);
        EXPECT_TRUE(f.lvOccu->checkboxes());
        EXPECT_EQ(f.lvOccu->itemCount(), 0) << "no assembly: nothing is built";
        // Clears the QPointer as well, so the next round, or the fixture's destructor after the
        // last one, starts without a window.
        delete w;
    }
}

// The menu entry, the toolbar button and its drop-down entry switch the same mode, and the
// mark, the flag and the button agree after each.
TEST_F(SpecWindowData, EveryWayInSwitchesTheSameMode)
{
    frmSpec& f = open();
    // Three different ways in are used in turn, on, off and on again, so each one also proves that
    // it picks up the state the previous one left.
    f.mnuViewEditData->trigger();
    EXPECT_TRUE(f.mbEditData);
    f.tbOccu->clickButton(QStringLiteral("dataedit"));
    EXPECT_FALSE(f.mbEditData);
    f.tbOccu->clickMenuEntry(QStringLiteral("dataedit"), QStringLiteral("lists"));
    EXPECT_TRUE(f.mbEditData);
    EXPECT_TRUE(f.mnuViewEditData->isChecked());
    EXPECT_EQ(f.tbOccu->value(QStringLiteral("dataedit")), 1);
    // File > Load leaves the mode first.
    f.mnuFileLoad_Click();
    EXPECT_FALSE(f.mbEditData);
    EXPECT_FALSE(f.mnuViewEditData->isChecked());
    delete f.loadDialog();
}

TEST_F(SpecWindowData, DeleteButtonFollowsTheFolderMarkerAndTheLogins)
{
    struct Case {
        const char* what;
        const char* marker;
        const char* logins;
        bool offered;
    };
    // The path is the fixture's "Велто/Офис" and the user "petrov": "офис" is found in it despite
    // the letter case, and "ivanov, Petrov" then admits the user. "Склад" is not in the path, so
    // the empty login list does not matter.
    const Case cases[] = {
        {"no marker", "", "", true},
        {"marker in the program path, another case, user not privileged", "офис", "ivanov", false},
        {"marker in the program path, privileged user", "ОФИС", "ivanov, Petrov", true},
        {"marker not in the program path", "Склад", "", true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        setting("DataDelFolderMarker", u(c.marker));
        setting("DataDelLogins", u(c.logins));
        frmSpec& f = open();
        f.mnuViewEditData_Click();
        EXPECT_EQ(!f.cmdDataDel->isHidden(), c.offered);
        // The rule hides the button but does not disable it, so the enabled state tells nothing
        // about permission.
        EXPECT_TRUE(f.cmdDataDel->isEnabled());
        delete w;
    }
}

// The rule is kept by the delete command itself: the Delete key and the context menu of a user
// to whom the button is not offered delete nothing.
TEST_F(SpecWindowData, ANonPrivilegedUserDeletesNothingByKeyOrMenu)
{
    setting("DataDelFolderMarker", u("Офис"));
    setting("DataDelLogins", u("ivanov"));
    frmSpec& f = open();
    standardItemListed(f);
    ASSERT_TRUE(f.cmdDataDel->isHidden());
    // The key and the menu command reach deletion without the button, so hiding it is not enough
    // to protect the record.
    QTest::keyClick(f.lvOccu, Qt::Key_Delete);
    f.mnuDataDel_Click();
    EXPECT_EQ(count(QStringLiteral("SELECT COUNT(*) FROM PRCHS WHERE PRCH_ID = 7")), 1);

    // The user changes while the window stays open and the mode is not entered again, so the
    // command has to check the login each time it runs. The Yes has to be queued before the key is
    // pressed, because the deletion asks for confirmation.
    ctx().UserName = QStringLiteral("Ivanov");
    messages.answer(wid::mb::ResYes);
    QTest::keyClick(f.lvOccu, Qt::Key_Delete);
    EXPECT_EQ(count(QStringLiteral("SELECT COUNT(*) FROM PRCHS WHERE PRCH_ID = 7")), 0);
}

TEST_F(SpecWindowData, AddedDesignationIsTrimmedAndBlanksStoreNothing)
{
    frmSpec& f = open();
    standardItemListed(f);
    // One answer is used per click, in this order: blanks, a cancelled question (nullopt), then a
    // designation with blanks around it. The first two must leave DOCUMS empty.
    wid::ScriptedInputs inputs(*ctx().messages,
                               {QStringLiteral("   "), std::nullopt, u("  ОСТ 26-2043-91 ")});
    f.mnuDataDocumAdd_Click();
    f.mnuDataDocumAdd_Click();
    EXPECT_EQ(count(QStringLiteral("SELECT COUNT(*) FROM DOCUMS")), 0);
    f.mnuDataDocumAdd_Click();
    // The query looks for the text without its outer blanks, so storing it untrimmed would give 0.
    EXPECT_EQ(count(QStringLiteral("SELECT COUNT(*) FROM DOCUMS WHERE DOCUM = ?1"),
                    {u("ОСТ 26-2043-91")}),
              1);
    ASSERT_EQ(inputs.asked().size(), 3u);
    EXPECT_EQ(inputs.asked()[0].prompt,
              u("Введите обозначение документа для добавления в базу данных"));
    EXPECT_EQ(inputs.asked()[0].title, u("Обозначение документа"));
    EXPECT_TRUE(inputs.asked()[0].defaultText.isEmpty());
    // The standard items' list is read again and the state text comes back.
    EXPECT_EQ(f.lvOccu->itemCount(), 1);
    EXPECT_EQ(f.sbOccu->panel(QStringLiteral("state"))->text(),
              u("Редактирование выпадающего списка"));
}

TEST_F(SpecWindowData, ChangedDesignationRenamesTheSelectedRecordsDocument)
{
    // The designation must already be stored under the text shown in the listed item's document
    // column, since this is the record to be renamed.
    dbc::Connection(dbPath).execute(QStringLiteral("INSERT INTO DOCUMS (DOCUM) VALUES (?1)"),
                                    {u("ГОСТ 7798-70")});
    frmSpec& f = open();
    standardItemListed(f);
    wid::ScriptedInputs inputs(*ctx().messages, {u(" ГОСТ 7805-70 "), u("  ")});
    f.mnuDataDocumChange_Click();
    ASSERT_EQ(inputs.asked().size(), 1u);
    EXPECT_EQ(inputs.asked()[0].prompt, u("Введите новое обозначение документа"));
    EXPECT_EQ(inputs.asked()[0].defaultText, u("ГОСТ 7798-70"));
    EXPECT_EQ(
        count(QStringLiteral("SELECT COUNT(*) FROM DOCUMS WHERE DOCUM = ?1"), {u("ГОСТ 7805-70")}),
        1);
    // One row in total, together with the one found under the new text, shows that the old record
    // was renamed and no second one added.
    EXPECT_EQ(count(QStringLiteral("SELECT COUNT(*) FROM DOCUMS")), 1);
    // Uses the second answer, which is only blanks; the name given by the first change has to
    // survive it.
    f.mnuDataDocumChange_Click();
    EXPECT_EQ(
        count(QStringLiteral("SELECT COUNT(*) FROM DOCUMS WHERE DOCUM = ?1"), {u("ГОСТ 7805-70")}),
        1)
        << "an answer of blanks changes nothing";
}
