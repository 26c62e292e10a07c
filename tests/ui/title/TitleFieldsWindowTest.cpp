// The title-block editor's designation, name and kind cells, its floating pick list and its
// default texts, driven on the window offscreen.

#include "TitleEditorWorld.h"

#include "core/Settings.h"
#include "platform/widgets/EditCombo.h"
#include "platform/widgets/Label.h"
#include "platform/widgets/StatusPanel.h"
#include "platform/widgets/TriStateCheck.h"
#include "support/QtText.h"
#include "ui/title/TitleTransfer.h"

#include <QAction>
#include <QApplication>
#include <QKeyEvent>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QTest>
#include <gtest/gtest.h>

using namespace velto;

namespace {

// Reads the lines in the order shown, the blank first one included, so tests can compare both
// content and order.
QStringList entries(const QComboBox* list)
{
    QStringList e;
    for (int i = 0; i < list->count(); ++i)
        e << list->itemText(i);
    return e;
}

// The editor loaded on the demo database, no CAD document read.
struct FieldsEditor {
    // Owns the window. The pointer below only borrows it and goes stale if load() is called again,
    // because that replaces the form.
    TitleEditorWorld t;
    frmTitle1* f = nullptr;

    // The database is in place before the window loads. The record is shared through ctx() and may
    // already exist, so it is created only when absent and then emptied; otherwise texts left in
    // it could pass for the document's own.
    FieldsEditor()
    {
        t.withDatabase();
        ctx().settings->PrimaryUsedFromObozDoc = true;
        if (!ctx().AttDoc) ctx().AttDoc = std::make_shared<clsAttDoc>();
        ctx().AttDoc->Clear();
        f = &t.load();
    }
    wid::TextBox* box(const char* name) const { return f->textBox(QString::fromLatin1(name)); }
    QString text(const char* name) const { return box(name)->Text(); }
    // Sets the text through the box itself, so the editor's change handling runs and the dependent
    // cells follow, which most checks below rely on.
    void type(const char* name, const QString& text) const { box(name)->setText(text); }
    // Uses its own connection to the database file, so the editor meets the change as it would one
    // made by another program.
    void sql(const QString& statement) const
    {
        dbc::Connection db(t.base);
        db.execute(statement);
    }
    QVariant scalar(const QString& query) const
    {
        dbc::Connection db(t.base);
        return db.scalar(query);
    }
};

} // namespace

TEST(TitleFields, TheDesignationGivesKindFirstUseAndTheMaterialCell)
{
    FieldsEditor e;
    // The material is filled first so that the "СБ" designation has something to clear.
    e.type("txtMate", u("Сталь 45 ГОСТ 1050-2013"));
    e.type("txtOboz", u("АБВГ.123456.001 СБ"));
    EXPECT_EQ(e.text("txtTdoc"), u("Сборочный чертеж"));
    EXPECT_EQ(e.text("txtMate"), QString());
    EXPECT_FALSE(e.box("txtMate")->isEnabled());
    EXPECT_EQ(e.text("txtPerv"), u("АБВГ.123456.001"));
    EXPECT_EQ(e.text("txtOboz"), u("АБВГ.123456.001 СБ")) << "the kind's code is there already";

    // Losing the code undoes what it brought: the derived first use and the kind go, and the
    // material cell can be used again.
    e.type("txtOboz", u("АБВГ.123456.001"));
    EXPECT_EQ(e.text("txtPerv"), QString()) << "no document code, no first use";
    EXPECT_EQ(e.text("txtTdoc"), QString());
    EXPECT_TRUE(e.box("txtMate")->isEnabled());

    // A kind chosen writes its code into the designation; again, nothing changes.
    e.type("txtOboz", u("АБВГ.123456.001 СБ"));
    // The link works in the other direction too. The rule returns a designation that already ends
    // with the code unchanged, which lets the two cells settle after one exchange.
    e.type("txtTdoc", u("Схема электрическая принципиальная"));
    EXPECT_EQ(e.text("txtOboz"), u("АБВГ.123456.001 Э3"));
    e.type("txtTdoc", u("Сборочный чертеж"));
    EXPECT_EQ(e.text("txtOboz"), u("АБВГ.123456.001 СБ"));
    // Clearing the kind leaves "СБ" in the designation, yet the material cell opens: here it
    // follows the kind and not the designation's code.
    e.type("txtTdoc", QString());
    EXPECT_EQ(e.text("txtOboz"), u("АБВГ.123456.001 СБ"));
    EXPECT_TRUE(e.box("txtMate")->isEnabled());

    // Emptying the designation empties the first use and keeps the kind and the status line.
    e.type("txtTdoc", u("Сборочный чертеж"));
    // The caption is set by hand, so it would be seen to change if emptying the designation worked
    // out the status again.
    e.f->label(QStringLiteral("lblOboz"))->setCaption(u("Документ аннулирован"));
    e.type("txtOboz", QString());
    EXPECT_EQ(e.text("txtPerv"), QString());
    EXPECT_EQ(e.text("txtTdoc"), u("Сборочный чертеж"));
    EXPECT_EQ(e.f->label(QStringLiteral("lblOboz"))->Caption(), u("Документ аннулирован"));

    // A first use loaded from the document stays, whatever was typed into the field.
    ctx().AttDoc->aPerv(u("АБВГ.100000.000"));
    e.type("txtPerv", u("АБВГ.555555.000"));
    e.type("txtOboz", u("АБВГ.123456.002 СБ"));
    EXPECT_EQ(e.text("txtPerv"), u("АБВГ.100000.000"));
    EXPECT_EQ(e.box("txtPerv")->ForeColor(), 0x0000FFu) << "not the designation's first word";

    // Off, the setting leaves the first use alone.
    ctx().settings->PrimaryUsedFromObozDoc = false;
    e.type("txtPerv", u("АБВГ.555555.000"));
    e.type("txtOboz", u("АБВГ.123456.003 СБ"));
    EXPECT_EQ(e.text("txtPerv"), u("АБВГ.555555.000"));
    // The waiting text changes nothing.
    e.type("txtOboz", u("ОЖИДАЕМ..."));
    EXPECT_EQ(e.text("txtTdoc"), u("Сборочный чертеж"));
}

TEST(TitleFields, OnlyAnIssuedNoticeAnnulsTheDocument)
{
    FieldsEditor e;
    // Notice 1 has a date in VYPD and so is issued; notice 2 has NULL there and is still open.
    e.sql(u("INSERT INTO ECO_ATTR (ECO_ID, CODE, NUMB, YY, VYPD) VALUES "
            "(1, 'АБВГ', '12', '24', '10.04.2024'), (2, 'АБВГ', '13', '24', NULL)"));
    // IZME 1000 and -1 annul a document, while 5 and 3 are ordinary changes. "АБВГ.100000.004"
    // stands in both notices: annulled by the open one, merely changed by the issued one, so it
    // must not be reported.
    e.sql(u("INSERT INTO ECO_CONT (CONT_ID, ECO_ID, OBOZ, IZME) VALUES "
            "(1, 1, 'АБВГ.100000.001', 1000), (2, 1, 'АБВГ.100000.002', -1), "
            "(3, 1, 'АБВГ.100000.003', 5), (4, 2, 'АБВГ.100000.004', 1000), "
            "(5, 1, 'АБВГ.100000.004', 3)"));
    wid::Label* status = e.f->label(QStringLiteral("lblOboz"));
    struct Case {
        const char* oboz;
        bool annulled;
    } cases[] = {
        {"АБВГ.100000.001", true},
        {"АБВГ.100000.002", true},
        {"АБВГ.100000.003", false},
        {"АБВГ.100000.004", false}, // the open notice does not count
    };
    for (const Case& c : cases) {
        e.type("txtOboz", u(c.oboz));
        EXPECT_EQ(status->Caption(), c.annulled ? u("Документ аннулирован") : QString()) << c.oboz;
        // A designation that is not annulled still differs from the emptied record, so its box
        // shows the changed colour instead of white.
        EXPECT_EQ(e.box("txtOboz")->BackColor(), c.annulled ? 0x0000FFu : TitleFieldChanged)
            << c.oboz;
    }
    // With the table gone the lookup cannot run. Typing a designation that was annulled above must
    // still go through, with an empty caption.
    e.sql(u("DROP TABLE ECO_CONT"));
    e.type("txtOboz", u("АБВГ.100000.001 "));
    EXPECT_EQ(status->Caption(), QString());
}

TEST(TitleFields, SuggestionsTheNameCheckAndThePaste)
{
    FieldsEditor e;
    Context& c = ctx();
    // The two buttons share one control name and differ by index: 0 offers the file's name, 1 the
    // model's description.
    QWidget* file = e.f->controls().as<QWidget>(QStringLiteral("cmdToObozNaim"), 0);
    QWidget* model = e.f->controls().as<QWidget>(QStringLiteral("cmdToObozNaim"), 1);
    // The sources of both suggestions are set before any typing, since the buttons are worked out
    // again as the cells change.
    e.f->DocDisplayName = u("АБВГ.123456.001(2) Корпус");
    c.ModelIsPart = true;
    e.f->ModelDescription.clear();
    e.type("txtIzme", u("2"));
    e.type("txtNaim", u("Корпус"));
    e.type("txtOboz", u("АБВГ.123456.001"));
    EXPECT_TRUE(file->isHidden());
    EXPECT_FALSE(model->isHidden());
    EXPECT_EQ(model->toolTip(), u("(пусто)"));
    e.type("txtNaim", u("Крышка"));
    EXPECT_FALSE(file->isHidden());
    EXPECT_EQ(file->toolTip(), u("АБВГ.123456.001(2) Корпус"));
    // Setting the flag does not touch the buttons by itself, so the method that shows and hides
    // them is called directly. The flag lives in the shared context and is put back for the steps
    // that follow.
    c.OpenedFromSpec = true;
    e.f->CommandToObozVisible();
    EXPECT_TRUE(file->isHidden());
    EXPECT_TRUE(model->isHidden());
    c.OpenedFromSpec = false;

    // Names against the catalogue: letter case and line breaks do not count.
    e.f->NaimList = c.DesiDocDB->ExtractFromField(u("NAIMS"), u("NAIM"), QString());
    struct Case {
        const char* naim;
        quint32 colour;
    } names[] = {{"корпус", 0x000000}, {"Крышка\r\nподшипника", 0x000000}, {"Кожух", 0xFF0000}};
    // A name found in the catalogue is 0x000000 and an unknown one 0xFF0000. The second name
    // matches although its line break is typed.
    for (const Case& n : names) {
        e.type("txtNaim", u(n.naim));
        EXPECT_EQ(e.box("txtNaim")->ForeColor(), n.colour) << n.naim;
    }

    // The right button on the designation pastes a designation and a name.
    QWidget* editor = e.box("txtOboz")->editor();
    // The clipboard is read through a replaceable function, so the test supplies its own text and
    // leaves the system clipboard alone.
    e.f->clipboardText = [] { return u("АБВГ.123456.002     Крышка"); };
    QTest::mousePress(editor, Qt::RightButton);
    EXPECT_EQ(e.text("txtOboz"), u("АБВГ.123456.002"));
    EXPECT_EQ(e.text("txtNaim"), u("Крышка"));
    // Nothing stands before the five blanks, so the split fails, and both cells must keep the
    // texts of the previous paste.
    e.f->clipboardText = [] { return u("     АБВГ.123456.003"); };
    QTest::mousePress(editor, Qt::RightButton);
    EXPECT_EQ(e.text("txtOboz"), u("АБВГ.123456.002"));
    EXPECT_EQ(e.text("txtNaim"), u("Крышка"));
}

TEST(TitleFloatList, ListsStartEmptyAndAChoiceWritesWhereItBelongs)
{
    FieldsEditor e;
    // One combo box serves all the fields. floatField() tells which one it is working for and is
    // empty while the list is parked.
    QComboBox* list = e.f->floatList();
    // Besides feeding the list, this fills the first use with "АБВГ.123456.001", which is why that
    // line is current when the list opens.
    e.type("txtOboz", u("АБВГ.123456.001-01 СБ"));
    e.f->FloatListShow(*e.box("txtPerv"));
    EXPECT_FALSE(list->isHidden());
    EXPECT_EQ(e.f->floatField(), u("txtPerv"));
    // The list is laid over its field by moving its own cell, so the two tops must agree. Parked,
    // it returns to the cell of lblProj.
    EXPECT_EQ(e.f->cellRect(QStringLiteral("cboFloat")).top,
              e.f->cellRect(QStringLiteral("txtPerv")).top);
    EXPECT_EQ(entries(list),
              QStringList({QString(), u("АБВГ.123456.001"), u("АБВГ.123456.001-01")}));
    EXPECT_EQ(list->currentText(), u("АБВГ.123456.001"));
    // Esc leaves the field as it was and parks the list.
    QTest::keyRelease(list, Qt::Key_Escape);
    EXPECT_EQ(e.text("txtPerv"), u("АБВГ.123456.001"));
    EXPECT_TRUE(list->isHidden());
    EXPECT_EQ(e.f->floatField(), QString());
    EXPECT_EQ(e.f->cellRect(QStringLiteral("cboFloat")).top,
              e.f->cellRect(QStringLiteral("lblProj")).top);
    EXPECT_EQ(list->count(), 0);
    EXPECT_EQ(e.f->focusWidget(), e.f->controls().widget(QStringLiteral("cmdInput")));

    // A designation without document code offers the registered assembly units.
    e.type("txtOboz", u("АБВГ.123456.001"));
    e.f->FloatListShow(*e.box("txtPerv"));
    const QStringList units = entries(list);
    // Without at least the blank line and one unit the checks that follow would say nothing, and
    // front() needs an entry.
    ASSERT_GE(units.size(), 2);
    EXPECT_EQ(units.front(), QString());
    EXPECT_TRUE(units.contains(u("ВЛТО.301122.001 Редуктор цилиндрический")))
        << units.join('|').toStdString();
    EXPECT_FALSE(units.join('|').contains(u("ВЛТО.711141"))) << "parts are not offered";
    // The empty line empties the field; a typed "Отмена" leaves it.
    e.type("txtPerv", u("АБВГ.999999.000"));
    list->setEditText(u("Отмена"));
    // The focus is moved away first, because the earlier Esc had already left it on cmdInput and
    // the check below would pass without Return doing anything.
    e.f->controls().widget(QStringLiteral("cmdExit"))->setFocus();
    QTest::keyClick(list, Qt::Key_Return);
    EXPECT_EQ(e.text("txtPerv"), u("АБВГ.999999.000"));
    EXPECT_EQ(e.f->focusWidget(), e.f->controls().widget(QStringLiteral("cmdInput")));
    e.f->FloatListShow(*e.box("txtPerv"));
    // Index 0 is the blank line. Unlike the cancelling word it is a real choice and is written, so
    // it empties the field.
    list->setCurrentIndex(0);
    QTest::keyClick(list, Qt::Key_Return);
    EXPECT_EQ(e.text("txtPerv"), QString());

    // A registered designation chosen: the name first, then the designation.
    e.type("txtOboz", u("АБВГ.999999.999"));
    // Records what the designation cell holds at the moment the name changes. The old "999999.999"
    // found here shows that the name is written first.
    QString obozWhenNamed;
    QObject::connect(e.box("txtNaim"), &wid::TextBox::Change,
                     [&] { obozWhenNamed = e.text("txtOboz"); });
    e.f->FloatListShow(*e.box("txtOboz"));
    list->setEditText(u("АБВГ.123456.001   Крышка подшипника"));
    QTest::keyClick(list, Qt::Key_Return);
    EXPECT_EQ(e.text("txtOboz"), u("АБВГ.123456.001"));
    // The entry shows the name on one line, but the cell receives the catalogue's form with its
    // break. Hence it is equal only after SingleLine.
    EXPECT_EQ(SingleLine(e.text("txtNaim")), u("Крышка подшипника"));
    EXPECT_NE(e.text("txtNaim"), u("Крышка подшипника")) << "the name takes its stored breaks";
    EXPECT_EQ(obozWhenNamed, u("АБВГ.999999.999"));
    // A second apply after closing finds the list parked and does nothing else.
    e.f->FloatListApply();
    EXPECT_EQ(e.text("txtOboz"), u("АБВГ.123456.001"));

    // Document kinds; a litera reference becomes two lines.
    e.f->FloatListShow(*e.box("txtTdoc"));
    EXPECT_EQ(entries(list).front(), QString());
    EXPECT_TRUE(entries(list).contains(u("Сборочный чертеж")));
    EXPECT_FALSE(entries(list).contains(u("Пояснительная записка"))) << "no drawing kind";
    QTest::keyRelease(list, Qt::Key_Escape);
    e.f->FloatListShow(*e.box("txtLite"));
    EXPECT_EQ(entries(list), QStringList({QString(), u("А"), u("Б"), u("О"), u("О1")}));
    list->setEditText(u("См. ТУ"));
    QTest::keyClick(list, Qt::Key_Return);
    EXPECT_EQ(e.text("txtLite"), u("См.\r\nТУ"));
}

TEST(TitleFloatList, TheNamesReadWithTheDocumentServeWhileTheirTableIsAsItWas)
{
    FieldsEditor e;
    clsDesiDocDB& db = *ctx().DesiDocDB;
    QComboBox* list = e.f->floatList();
    // Two names only, fewer than the table has, so the entries shown reveal whether the list came
    // from here or from the database.
    e.f->NaimList = QStringList{u("Корпус"), u("Крышка")};
    // The stamp marks the state of the table the names are taken to come from; while it still
    // agrees, the stored names are used without reading the table.
    e.f->NaimList.setStamp(db.CatalogueStamp(u("NAIMS")));
    // An empty stamp could not show that two states agree, so the test ends here if there is none.
    ASSERT_FALSE(e.f->NaimList.stamp().isEmpty());
    e.f->FloatListShow(*e.box("txtNaim"));
    EXPECT_EQ(entries(list), QStringList({QString(), u("Корпус"), u("Крышка")}));
    QTest::keyRelease(list, Qt::Key_Escape);

    // A name added since, by this program or another one: the table is read again.
    e.sql(u("INSERT INTO NAIMS (NAIM) VALUES ('Кожух')"));
    e.f->FloatListShow(*e.box("txtNaim"));
    // The insert changed the table's stamp, so both the new name and one that the two stored names
    // lacked must appear.
    EXPECT_TRUE(entries(list).contains(u("Кожух")));
    EXPECT_TRUE(entries(list).contains(u("Крышка подшипника")));
    QTest::keyRelease(list, Qt::Key_Escape);
    // A list that came without a stamp is never taken for the table's.
    e.f->NaimList = QStringList{u("Корпус")};
    e.f->FloatListShow(*e.box("txtNaim"));
    EXPECT_TRUE(entries(list).contains(u("Кожух")));
}

TEST(TitleFloatList, MaterialHeadingsSwitchTheListAndAChosenMaterialGoesToThePart)
{
    FieldsEditor e;
    QComboBox* list = e.f->floatList();
    // The heading texts are taken from the database object that the editor itself uses, so the
    // test does not depend on their wording.
    const QString rare = ctx().DesiDocDB->INFREQUENT_MATES();
    const QString often = ctx().DesiDocDB->FREQUENT_MATES();
    e.f->FloatListShow(*e.box("txtMate"));
    QStringList shown = entries(list);
    // The blank line comes first, then the heading that leads to the other group, then the
    // materials of the group on show.
    EXPECT_EQ(shown.mid(0, 2), QStringList({QString(), rare}));
    EXPECT_TRUE(shown.contains(u("Сталь 45 ГОСТ 1050-2013")));
    EXPECT_FALSE(shown.contains(u("БрО5Ц5С5 ГОСТ 613-79"))) << shown.join('|').toStdString();

    // A heading is a switch and not a value: choosing it flips FrequentMates and refills the same
    // open list, which now leads back to the frequent group.
    list->setEditText(rare);
    QTest::keyClick(list, Qt::Key_Return);
    EXPECT_EQ(e.f->floatField(), u("txtMate")) << "the list stays open";
    EXPECT_FALSE(list->isHidden());
    EXPECT_FALSE(e.f->FrequentMates);
    shown = entries(list);
    EXPECT_EQ(shown.mid(0, 2), QStringList({QString(), often}));
    EXPECT_TRUE(shown.contains(u("БрО5Ц5С5 ГОСТ 613-79")));
    EXPECT_FALSE(shown.contains(u("Сталь 45 ГОСТ 1050-2013")));

    list->setEditText(u("БрО5Ц5С5 ГОСТ 613-79"));
    QTest::keyClick(list, Qt::Key_Return);
    EXPECT_EQ(e.text("txtMate"), u("БрО5Ц5С5 ГОСТ 613-79"));
    EXPECT_TRUE(list->isHidden());
    EXPECT_TRUE(e.f->FrequentMates) << "the next opening shows the frequent materials";
    e.f->FloatListShow(*e.box("txtMate"));
    EXPECT_EQ(entries(list).value(1), rare);

    // A text beginning "Загот" opens no list on a double click.
    QTest::keyRelease(list, Qt::Key_Escape);
    e.type("txtMate", u("Заготовка\r\nКруг 30 ГОСТ 2590-2006"));
    // A QPlainTextEdit receives mouse events on its viewport, so the double click is sent there.
    // The cast holds only as long as the material cell is a multi-line editor.
    QTest::mouseDClick(qobject_cast<QPlainTextEdit*>(e.box("txtMate")->editor())->viewport(),
                       Qt::LeftButton);
    EXPECT_TRUE(list->isHidden());
}

TEST(TitleFloatList, LabelsAndDatesTakeTheirColours)
{
    FieldsEditor e;
    // Fixes today as 14 May 2024, so "14.05.24" is the current date whenever the test runs.
    ctx().today = [] { return QDate(2024, 5, 14); };
    wid::TextBox* date = e.box("txtDesd");
    const std::pair<const char*, quint32> dates[] = {
        {"14.05.24", 0x000000}, {"01.01.01", 0xFF00FF}, {"", 0x0000FF}, {"Петров", 0x0000FF}};
    for (const auto& [text, colour] : dates) {
        date->setText(u(text));
        e.f->DateColor(*date);
        EXPECT_EQ(date->ForeColor(), colour) << text;
    }

    wid::Label* job2 = e.f->label(QStringLiteral("lblJob2"));
    wid::Label* proj = e.f->label(QStringLiteral("lblProj"));
    // With true the first label turns black and no second one is needed. With false, below, the
    // first goes back to grey and the second takes the black.
    e.f->LabelColor(job2, nullptr, true);
    EXPECT_EQ(job2->ForeColor(), 0x000000u);
    EXPECT_EQ(proj->ForeColor(), 0x808080u);
    e.f->LabelColor(job2, proj, false);
    EXPECT_EQ(job2->ForeColor(), 0x808080u);
    EXPECT_EQ(proj->ForeColor(), 0x000000u);
}

TEST(TitleDefaults, TheModeEditsThisComputersDefaultsAndStoresThemOnLeaving)
{
    FieldsEditor e;
    // Defaults are kept per computer, one SETTS row for each name. The check for zero rows below
    // makes sure this name starts without one.
    ctx().ComputerName = u("KB-07");
    // Typed before the mode is entered, these stand for the document's values: they must move into
    // the record, stay out of the defaults and come back at the end.
    e.type("txtProj", u("РЧ-50"));
    e.type("txtPerv", u("АБВГ.100000.000"));
    e.type("txtChec", u("Кузнецов"));
    auto rows = [&e] {
        return e.scalar(u("SELECT COUNT(*) FROM SETTS WHERE CMPU = 'KB-07'")).toInt();
    };
    ASSERT_EQ(rows(), 0);

    e.f->action(QStringLiteral("mnuSettDefu"))->trigger();
    EXPECT_TRUE(e.f->DefaultTextsMode());
    EXPECT_EQ(rows(), 1) << "the first use on a computer makes its row";
    // Finds the box of each default code by its tag. Names that are not text boxes give null from
    // the cast and are passed over. All are empty because the row has just been made and holds no
    // defaults yet.
    for (const QString& code : DefaultCodes())
        for (const auto& [name, rect] : e.f->designRects())
            if (auto* b = qobject_cast<wid::TextBox*>(e.f->controls().widget(name));
                b && b->tag() == code) {
                EXPECT_EQ(b->Text(), QString()) << name.toStdString();
                EXPECT_TRUE(b->isEnabled()) << name.toStdString();
            }
    // The first use has no default code, so its cell and label are emptied or disabled for as long
    // as the mode lasts.
    EXPECT_EQ(e.text("txtPerv"), QString());
    EXPECT_FALSE(e.box("txtPerv")->isEnabled());
    EXPECT_FALSE(e.f->label(QStringLiteral("lblPerv"))->isEnabled());
    EXPECT_EQ(e.f->statusBar()->panel(1)->text(),
              u("Введите текст и повторите команду Настройки > По умолчанию"));
    EXPECT_EQ(ctx().AttDoc->aProj(), u("РЧ-50")) << "the document's values wait in the record";

    // In the mode no label is highlighted and no field is coloured against the document.
    wid::Label* job2 = e.f->label(QStringLiteral("lblJob2"));
    wid::Label* job1 = e.f->label(QStringLiteral("lblJob1"));
    // The two colours are set the opposite way to what entering the checker's field would normally
    // give, so an unwanted highlight would show.
    job2->setForeColor(0x808080);
    job1->setForeColor(0x000000);
    QFocusEvent in(QEvent::FocusIn, Qt::TabFocusReason);
    // The event is sent straight to the inner editor, so the step does not depend on the window
    // being active.
    QApplication::sendEvent(e.box("txtChec")->editor(), &in);
    EXPECT_EQ(job2->ForeColor(), 0x808080u) << "entering the checker's field";
    EXPECT_EQ(job1->ForeColor(), 0x000000u);
    QTest::keyRelease(e.f->floatList(), Qt::Key_Escape);
    // The designation default changes no other default.
    e.type("txtMate", u("Сталь 45 ГОСТ 1050-2013"));
    // Outside the mode this designation would also set the kind, as it does after leaving. Here
    // each cell stands for its own default, so material and kind must not move.
    e.type("txtOboz", u("АБВГ.123456.001 ПЗ"));
    EXPECT_EQ(e.text("txtMate"), u("Сталь 45 ГОСТ 1050-2013"));
    EXPECT_EQ(e.text("txtTdoc"), QString());
    EXPECT_EQ(e.box("txtOboz")->BackColor(), TitleFieldWhite);
    e.type("txtProj", u("РЦ-100"));
    // The apostrophes check that a text with SQL's own quote character is stored and read back
    // whole.
    e.type("txtIcus", u("Тип 'А'"));
    e.type("txtChec", QString());

    // Leaving goes in two steps: the cells are stored in this computer's row, then the record's
    // values return and the defaults fill the cells still empty.
    e.f->mnuSettDefu_Click();
    EXPECT_FALSE(e.f->DefaultTextsMode());
    EXPECT_EQ(e.scalar(u("SELECT MATE FROM SETTS WHERE CMPU = 'KB-07'")).toString(),
              u("Сталь 45 ГОСТ 1050-2013"));
    EXPECT_EQ(e.scalar(u("SELECT OBOZ FROM SETTS WHERE CMPU = 'KB-07'")).toString(),
              u("АБВГ.123456.001 ПЗ"));
    EXPECT_EQ(e.scalar(u("SELECT ICUS FROM SETTS WHERE CMPU = 'KB-07'")).toString(), u("Тип 'А'"));
    EXPECT_EQ(e.scalar(u("SELECT PROJ FROM SETTS WHERE CMPU = 'KB-07'")).toString(), u("РЦ-100"));
    EXPECT_EQ(e.f->statusBar()->panel(1)->text(), QString());
    // The document's values are back; its own project stays, its empty fields take defaults.
    EXPECT_EQ(e.text("txtProj"), u("РЧ-50"));
    EXPECT_EQ(e.text("txtPerv"), u("АБВГ.100000.000"));
    EXPECT_TRUE(e.box("txtPerv")->isEnabled());
    EXPECT_EQ(e.text("txtChec"), u("Кузнецов"));
    EXPECT_EQ(e.text("txtIcus"), u("Тип 'А'"));
    EXPECT_EQ(e.text("txtOboz"), u("АБВГ.123456.001 ПЗ"));
    // The kind was not stored as a default. It follows from the default designation, whose code
    // "ПЗ" is handled in the normal way again once the mode is off.
    EXPECT_EQ(e.text("txtTdoc"), u("Пояснительная записка"));

    // The defaults fill what a document leaves empty.
    for (const auto& [lite, shown] : {std::pair{",,", "О1"}, std::pair{"О,,", "О,,"}}) {
        clsAttDoc doc;
        doc.Clear();
        doc.aLite(u(lite));
        // The litera holds three parts separated by commas. Separators alone, ",,", count as empty
        // and take "О1", while "О,," has one part filled and is kept whole.
        ctx().DesiDocDB->AttribSetByDefault(u("LITE"), u("О1"), u("KB-07"));
        ctx().DesiDocDB->AttribsGetByDefault(doc, u("KB-07"));
        EXPECT_EQ(doc.aLite(), u(shown)) << lite;
        EXPECT_EQ(doc.aProj(), u("РЦ-100"));
        EXPECT_EQ(doc.aIcus(), u("Тип 'А'"));
    }
}

// The demo drawing: entering a surname field lays its list over it; a typed surname and Enter
// write it and the focus goes to "Ввод".
TEST(TitleFloatList, EnteringTheCheckerOpensItsListOnTheDemoDrawing)
{
    // Database and drawing are both in the context before show() loads the window and then runs
    // its activation.
    TitleEditorWorld t;
    t.withDatabase();
    t.start({t.demo("АБВГ.301100.000 СБ Привод.idw")});
    frmTitle1& f = t.show();
    // Offscreen no window becomes active by itself, and setFocus() takes full effect only in an
    // active one.
    QApplication::setActiveWindow(&f);
    wid::TextBox* checker = f.textBox(QStringLiteral("txtChec"));
    QComboBox* list = f.floatList();
    checker->setFocus(Qt::TabFocusReason);
    QFocusEvent in(QEvent::FocusIn, Qt::TabFocusReason);
    // Whether setFocus() delivers a FocusIn depends on the platform. The event is sent by hand
    // only if the list has not opened yet, so it is not opened twice.
    if (f.floatField().isEmpty()) QApplication::sendEvent(checker->editor(), &in);
    ASSERT_EQ(f.floatField(), u("txtChec"));
    EXPECT_FALSE(list->isHidden());
    EXPECT_EQ(f.cellRect(QStringLiteral("cboFloat")).left,
              f.cellRect(QStringLiteral("txtChec")).left);
    EXPECT_EQ(entries(list), QStringList({QString(), u("Кузнецов")}));
    EXPECT_EQ(f.label(QStringLiteral("lblJob2"))->ForeColor(), 0x000000u);
    EXPECT_EQ(list->currentText(), checker->Text());
    // What is typed replaces the field's text.
    for (const QChar ch : u("Волков")) {
        // The letter travels as the event's text with key code 0, because the line edit inserts
        // the text and Cyrillic letters need no key of their own.
        QKeyEvent press(QEvent::KeyPress, 0, Qt::NoModifier, QString(ch));
        QApplication::sendEvent(list->lineEdit(), &press);
    }
    QTest::keyClick(list, Qt::Key_Return);
    EXPECT_EQ(checker->Text(), u("Волков"));
    EXPECT_EQ(checker->BackColor(), TitleFieldChanged);
    EXPECT_TRUE(list->isHidden());
    EXPECT_EQ(f.focusWidget(), f.controls().widget(QStringLiteral("cmdInput")));
    // No message may have come up on the way from opening the drawing to writing the surname.
    EXPECT_TRUE(t.w.messages.texts().isEmpty()) << t.w.messages.texts().join('|').toStdString();
}
