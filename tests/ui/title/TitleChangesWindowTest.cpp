// The title-block editor's change block, date boxes, right-hand cells and logo, driven on the
// window offscreen.

#include "TitleEditorWorld.h"

#include "core/Settings.h"
#include "core/TextHelpers.h"
#include "platform/runtime/Text.h"
#include "platform/system/SettingsStore.h"
#include "platform/widgets/Label.h"
#include "platform/widgets/PictureBox.h"
#include "platform/widgets/SpinScrollBar.h"
#include "platform/widgets/StatusPanel.h"
#include "platform/widgets/TriStateCheck.h"
#include "support/QtText.h"
#include "ui/title/TitleTransfer.h"

#include <QAction>
#include <QApplication>
#include <QFocusEvent>
#include <QImage>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QTest>
#include <gtest/gtest.h>

using namespace velto;

namespace {

// Colours hold red in the low byte and blue in the high one, so 0x0000FF is red here, the reverse
// of the usual RGB notation.
constexpr quint32 kBlack = 0x000000;
constexpr quint32 kRed = 0x0000FF;
constexpr quint32 kBlue = 0xFF0000;
// The date fields show this day as "14.05.24".
const QDate kChangeDay(2024, 5, 14);

// The editor on an empty record, or shown on the copies of demo documents given (by their
// path under the demo folder), its settings in a store of its own, today fixed.
struct ChangeEditor {
    TitleEditorWorld t;
    frmTitle1* f = nullptr;

    explicit ChangeEditor(const QStringList& demoFiles = {})
    {
        // The settings as a first start has them, from a store of the test's own.
        velto::Context& c = ctx();
        // The store has to be in place before GetSettingReg runs, and both come before the window
        // is loaded. Each editor gets a store under its own world's path, so stored() sees only
        // what its test wrote.
        c.settingsStore = std::make_shared<sys::SettingsStore>(t.w.path(u("config")));
        GetSettingReg(*c.settings, c.ExeName, c.ProgramFolder, c.StandardPrefixes,
                      c.SelectedStandardPrefixes);
        // Fixed before the window exists, so that nothing it does on loading or later depends on
        // the real date.
        ctx().today = [] { return kChangeDay; };
        if (!ctx().AttDoc) ctx().AttDoc = std::make_shared<clsAttDoc>();
        ctx().AttDoc->Clear();
        QStringList open;
        for (const QString& name : demoFiles)
            open << t.w.path(u("demo/") + name);
        // Documents need the database and a started session before the window is shown; without
        // them the window is only loaded, and its activation is called by hand below.
        if (!open.isEmpty()) {
            t.withDatabase();
            t.start(open);
        }
        f = open.isEmpty() ? &t.load() : &t.show();
        f->show();
        if (open.isEmpty()) {
            // The first activation reads, here without a CAD application: it fails and is
            // said; the tests start from the empty record after it.
            f->Form_Activate();
            // The failure message is dropped so that tests can later assert that no message
            // appeared at all. The record is cleared again for the same clean start.
            t.w.messages.clear();
            ctx().AttDoc->Clear();
        }
        // Qt reports a focus widget only within an active window, and the focus tests compare
        // against QApplication::focusWidget().
        QApplication::setActiveWindow(f);
    }
    clsAttDoc& rec() const { return *ctx().AttDoc; }
    wid::TextBox* box(const char* name) const { return f->textBox(QString::fromLatin1(name)); }
    QString text(const char* name) const { return box(name)->Text(); }
    void type(const char* name, const QString& text) const { box(name)->setText(text); }
    wid::TriStateCheck* check(const char* name) const
    {
        return f->check(QString::fromLatin1(name));
    }
    wid::Label* label(const char* name) const { return f->label(QString::fromLatin1(name)); }
    wid::SpinScrollBar* spinner() const
    {
        return f->controls().as<wid::SpinScrollBar>(QStringLiteral("scrNumb"));
    }
    // Reads the store itself, not the settings in memory. "(none)" stands for a key that was never
    // written, which keeps it apart from a stored empty value.
    QString stored(const char* key) const
    {
        return ctx()
            .settingsStore->read(ctx().ExeName, u("Settings"), QLatin1String(key))
            .value_or(u("(none)"));
    }
    // The focus goes into the field as the Tab key would bring it there.
    void enter(const char* name) const
    {
        // The focus is parked on another control first. If the field already had it, setting it
        // again would send no focus event, and the field's entry handling would not run a second
        // time.
        f->controls().widget(QStringLiteral("cmdInput"))->setFocus(Qt::TabFocusReason);
        QWidget* editor = box(name)->editor();
        editor->setFocus(Qt::TabFocusReason);
        // Should the platform not grant the focus, the event is sent directly, so the entry
        // handling runs either way.
        if (QApplication::focusWidget() != editor) {
            QFocusEvent in(QEvent::FocusIn, Qt::TabFocusReason);
            QApplication::sendEvent(editor, &in);
        }
    }
    void doubleClick(const char* name) const
    {
        QWidget* editor = box(name)->editor();
        // A plain text edit is a scroll area and gets its mouse events on the viewport, so a
        // double click sent to the outer widget would miss it.
        if (auto* plain = qobject_cast<QPlainTextEdit*>(editor)) editor = plain->viewport();
        QTest::mouseDClick(editor, Qt::LeftButton);
    }
    // Switches the window between editing a document's title block and editing the default texts,
    // through the menu action's check mark.
    void defaultTexts(bool on) const { f->action(QStringLiteral("mnuSettDefu"))->setChecked(on); }
};

// A picture file the logo can show.
QString writeBitmap(const QString& path)
{
    // The format is named in the save call, so the content is a bitmap whatever the file's name
    // ends in. The tests use this to tell a bad name from bad content.
    QImage image(8, 8, QImage::Format_RGB32);
    image.fill(Qt::darkBlue);
    EXPECT_TRUE(image.save(path, "BMP"));
    return path;
}

} // namespace

TEST(TitleChanges, TheChangeNumberWritesTheSheetOrEmptiesItsRow)
{
    ChangeEditor e;
    ctx().settings->IzmlValue = u("Все");
    // Setting the text runs the field's change handling, just as typing does, so the sheet is
    // already written on return.
    e.type("txtIzme", u("—"));
    EXPECT_EQ(e.text("txtIzml"), u("Нов."));
    e.type("txtIzme", u("3"));
    EXPECT_EQ(e.text("txtIzml"), u("Все"));
    EXPECT_EQ(e.box("txtIzme")->BackColor(), TitleFieldChanged);
    // The setting is looked up at each change of the number; no reload is needed for "Изм." to
    // take effect.
    ctx().settings->IzmlValue = u("Изм.");
    e.type("txtIzme", u("4"));
    EXPECT_EQ(e.text("txtIzml"), u("Изм."));
    // The user's own sheet gives way to the next change of the number.
    e.type("txtIzml", u("Зам. 2"));
    e.type("txtIzme", u("5"));
    EXPECT_EQ(e.text("txtIzml"), u("Изм."));

    // The row is filled first so that the emptying can be seen: an empty number takes the sheet,
    // the document number and the date with it.
    e.type("txtNdoc", u("АБВГ.12-24"));
    e.type("txtIzmd", u("01.02.24"));
    e.type("txtIzme", QString());
    for (const char* emptied : {"txtIzml", "txtNdoc", "txtIzmd"})
        EXPECT_EQ(e.text(emptied), QString()) << emptied;
}

TEST(TitleChanges, EnteringTheChangeNumberPlacesAndPresetsTheSpinner)
{
    ChangeEditor e;
    wid::SpinScrollBar* spin = e.spinner();
    // A new document's "—" stays with its row, the spinner at its place for "—".
    e.type("txtIzme", u("—"));
    e.type("txtNdoc", u("АБВГ.12-24"));
    e.type("txtIzmd", u("01.02.24"));
    // Entering the field must not count as a change of the number. Were the dash treated as text
    // that is no number, the whole row would be emptied.
    e.enter("txtIzme");
    EXPECT_EQ(e.text("txtIzme"), u("—"));
    EXPECT_EQ(e.text("txtIzml"), u("Нов."));
    EXPECT_EQ(e.text("txtNdoc"), u("АБВГ.12-24"));
    EXPECT_EQ(e.text("txtIzmd"), u("01.02.24"));
    EXPECT_FALSE(spin->isHidden());
    EXPECT_EQ(spin->spinValue(), 1);
    const CellTwips field = e.f->cellRect(QStringLiteral("txtIzme"));
    const CellTwips at = e.f->cellRect(QStringLiteral("scrNumb"));
    // The same placing as in ChangeSpinnerPlace: the middle of the spinner lies on the field's
    // right edge, 10 twips below its top.
    EXPECT_EQ(at.left, field.left + field.width - at.width / 2);
    EXPECT_EQ(at.top, field.top + 10);
    EXPECT_EQ(e.label("lblIzme")->ForeColor(), kBlack);

    e.type("txtIzme", u("3"));
    e.enter("txtIzme");
    EXPECT_EQ(spin->spinValue(), 4);
    // From number 3 the spinner stands at 4; one up is 5, which writes "4". One down from the same
    // start is 3, which writes "2".
    spin->clickUp();
    EXPECT_EQ(e.text("txtIzme"), u("4"));
    e.type("txtIzme", u("3"));
    e.enter("txtIzme");
    spin->clickDown();
    EXPECT_EQ(e.text("txtIzme"), u("2"));

    e.type("txtIzme", QString());
    e.enter("txtIzme");
    EXPECT_EQ(spin->spinValue(), 0);
    // An empty number presets 0, so the first step up gives the dash and not "1".
    spin->clickUp();
    EXPECT_EQ(e.text("txtIzme"), u("—"));

    e.type("txtIzme", u("40000"));
    e.enter("txtIzme");
    // Presetting the spinner must not write back: 32767 would turn the typed 40000 into "32766".
    EXPECT_EQ(spin->spinValue(), 32767);
    EXPECT_EQ(e.text("txtIzme"), u("40000"));

    // Several values in a row, of which the last one counts: 5 writes "4".
    for (const int v : {0, 1, 2, 5})
        spin->setSpinValue(v);
    EXPECT_EQ(e.text("txtIzme"), u("4"));
    const std::pair<int, const char*> values[] = {{0, ""}, {1, "—"}, {2, "1"}, {5, "4"}};
    for (const auto& [v, number] : values) {
        // Each value is reached from a different one, so that every step is a real change of the
        // spinner and the text cannot be left over from the step before.
        spin->setSpinValue(v == 0 ? 1 : 0); // a value other than the next one
        spin->setSpinValue(v);
        EXPECT_EQ(e.text("txtIzme"), u(number)) << v;
    }

    // Any other text that is no number goes, with its row.
    e.type("txtIzme", u("А1"));
    e.type("txtNdoc", u("АБВГ.12-24"));
    // The text is dropped on entering the field, not while it is typed; that is why the document
    // number can be filled in after "А1".
    e.enter("txtIzme");
    EXPECT_EQ(e.text("txtIzme"), QString());
    EXPECT_EQ(e.text("txtNdoc"), QString());
    EXPECT_EQ(e.text("txtIzml"), QString());
    EXPECT_EQ(spin->spinValue(), 0);

    // Another field's focus hides the spinner; then the spinner no longer writes the number.
    e.enter("txtMass");
    EXPECT_TRUE(spin->isHidden());
    // The constructor cleared the message of the failed first read, so anything listed here comes
    // from the steps above.
    EXPECT_TRUE(e.t.w.messages.texts().isEmpty()) << e.t.w.messages.texts().join('|').toStdString();
}

TEST(TitleChanges, TheDateBoxStepsOnFromItsSettingAndRenewsTheRowsDate)
{
    ChangeEditor e;
    ctx().settings->RenewDesiDate = u("0");
    // The date the row was loaded with is kept apart from the current one. The grey state goes
    // back to it, so it must be set before the first click.
    e.rec().SetByName(u("aDesdFirst"), u("01.02.03"));
    e.type("txtDesi", u("Иванов"));
    e.type("txtDesd", u("01.02.03"));
    wid::TriStateCheck* box = e.check("chkDesd");
    ASSERT_EQ(box->Value(), 0);

    // One full round from the setting "0". Checked writes today, grey brings back the loaded date,
    // and unchecked leaves the date as it stands, which is why the last two rows show the same
    // one.
    const struct {
        int value;
        const char* setting;
        const char* date;
    } steps[] = {{1, "1", "14.05.24"}, {2, "2", "01.02.03"}, {0, "0", "01.02.03"}};
    for (const auto& s : steps) {
        // One click has to reach five places: the box, the setting in memory, the store, the field
        // and the record.
        box->click();
        EXPECT_EQ(box->Value(), s.value) << s.setting;
        EXPECT_EQ(ctx().settings->RenewDesiDate, u(s.setting));
        EXPECT_EQ(e.stored("RenewDesiDate"), u(s.setting));
        EXPECT_EQ(e.text("txtDesd"), u(s.date)) << s.setting;
        EXPECT_EQ(e.rec().aDesd(), u(s.date)) << s.setting;
    }
    EXPECT_EQ(e.box("txtDesd")->ForeColor(), 0xFF00FFu) << "another date than today";

    // Grey with a surname and no date loaded: today.
    e.rec().SetByName(u("aDesdFirst"), QString());
    // Two clicks, since the round above ended at 0: the first checks the box, the second turns it
    // grey.
    box->click();
    box->click();
    EXPECT_EQ(box->Value(), 2);
    EXPECT_EQ(e.text("txtDesd"), u("14.05.24"));
    EXPECT_EQ(e.box("txtDesd")->ForeColor(), kBlack);

    // While checked or grey, the surname drives the date.
    e.type("txtDesi", QString());
    EXPECT_EQ(e.text("txtDesd"), QString());

    // A stored code that is no state leaves the box as the click left it, and is replaced.
    ctx().settings->RenewChecDate = u("x");
    e.check("chkChed")->click();
    EXPECT_EQ(e.check("chkChed")->Value(), 1);
    EXPECT_EQ(ctx().settings->RenewChecDate, u("1"));
}

TEST(TitleChanges, DefaultTextsAndTheLoadOnlyStoreOrStoreNothing)
{
    {
        ChangeEditor e;
        // With the default texts on, a click still steps the box and stores its code, but neither
        // the field nor the record gets today's date.
        e.defaultTexts(true);
        ctx().settings->RenewApprDate = u("0");
        e.type("txtAppr", u("Петров"));
        e.type("txtAppd", u("01.02.03"));
        e.rec().SetByName(u("aAppd"), u("01.02.03"));
        e.check("chkAppd")->click();
        EXPECT_EQ(e.check("chkAppd")->Value(), 1);
        EXPECT_EQ(e.stored("RenewApprDate"), u("1"));
        EXPECT_EQ(e.text("txtAppd"), u("01.02.03")) << "the date stays in the default texts";
        EXPECT_EQ(e.rec().aAppd(), u("01.02.03"));
    }
    ChangeEditor first;
    // Only the settings in memory are changed. The load must set the boxes from them without going
    // through the click handling, or the codes would turn up in the store and each box would step
    // on by one.
    ctx().settings->RenewIzmeDate = u("2");
    ctx().settings->RenewDesiDate = u("1");
    first.f->mnuFileLoad_Click();
    EXPECT_EQ(first.check("chkIzmd")->Value(), 2) << "a grey box comes back grey";
    EXPECT_EQ(first.check("chkDesd")->Value(), 1);
    EXPECT_EQ(first.stored("RenewIzmeDate"), u("(none)")) << "the load stores nothing";
    EXPECT_EQ(first.stored("RenewDesiDate"), u("(none)"));
}

TEST(TitleChanges, DoubleClicksWriteTodayAndCycleTheSheet)
{
    ChangeEditor e;
    for (const char* date : {"txtDat8", "txtInpd", "txtIzmd", "txtAppd"}) {
        // The double click writes today with every date box still unchecked, so it does not depend
        // on their state. An extra row's date, the stamp date and the row dates behave alike.
        e.doubleClick(date);
        EXPECT_EQ(e.text(date), u("14.05.24")) << date;
        EXPECT_EQ(e.box(date)->ForeColor(), kBlack) << date;
    }
    // The extra rows have no date box: their surname leaves the date alone.
    for (const char* box :
         {"chkIzmd", "chkDesd", "chkChed", "chkTcod", "chkAddd", "chkNcod", "chkAppd"})
        e.check(box)->setValue(1);
    e.type("txtDat7", u("01.01.20"));
    e.type("txtFam7", u("Сидоров"));
    EXPECT_EQ(e.text("txtDat7"), u("01.01.20"));

    QStringList sheets;
    for (int i = 0; i < 4; ++i) {
        // The sheet is empty at first, so the window goes through the same four steps as
        // NextChangeSheet, and "Нов." below stays as it is.
        e.doubleClick("txtIzml");
        sheets << e.text("txtIzml");
    }
    EXPECT_EQ(sheets, (QStringList{u("Все"), u("Зам."), u("—"), QString()}));
    e.type("txtIzml", u("Нов."));
    e.doubleClick("txtIzml");
    EXPECT_EQ(e.text("txtIzml"), u("Нов."));
}

TEST(TitleChanges, LabelsTakeTheFocusToTheirFieldAndHighlight)
{
    ChangeEditor e;
    e.label("lblIzml")->Click();
    EXPECT_EQ(QApplication::focusWidget(), e.box("txtIzml")->editor());
    EXPECT_EQ(e.label("lblIzml")->ForeColor(), kBlack);
    // The cell behind a caption leads to the field as well, and the caption is highlighted, not
    // the cell that was clicked.
    e.label("lblMassBG")->Click();
    EXPECT_EQ(QApplication::focusWidget(), e.box("txtMass")->editor());
    EXPECT_EQ(e.label("lblMass")->ForeColor(), kBlack);
    // Only the focused field's captions are black; leaving the field turns them back to grey.
    EXPECT_EQ(e.label("lblIzml")->ForeColor(), 0x808080u);
    // A date in the table lights two captions, that of its row and that of the date column. Moving
    // on to the sheet number must put the column's caption out again.
    e.enter("txtDesd");
    EXPECT_EQ(e.label("lblJob1")->ForeColor(), kBlack);
    EXPECT_EQ(e.label("lblDate")->ForeColor(), kBlack);
    e.enter("txtPage");
    EXPECT_EQ(e.label("lblList")->ForeColor(), kBlack);
    EXPECT_EQ(e.label("lblDate")->ForeColor(), 0x808080u);
    // A field that cannot take the focus: nothing happens.
    e.box("txtIzml")->setEnabled(false);
    e.label("lblIzml")->Click();
    EXPECT_NE(QApplication::focusWidget(), e.box("txtIzml")->editor());
    e.box("txtScal")->hide();
    e.label("lblScal")->Click();
    EXPECT_NE(QApplication::focusWidget(), e.box("txtScal")->editor());
}

TEST(TitleCells, MassAndScaleAgainstTheModel)
{
    ChangeEditor e;
    // The model's mass is set on the record directly. The colour is worked out when the field's
    // text changes, so each comparison below needs a new text typed.
    e.rec().TrueMass = u("12,5 кг");
    e.type("txtMass", u("12,5"));
    EXPECT_EQ(e.box("txtMass")->ForeColor(), kBlack);
    e.type("txtMass", u("12,50"));
    EXPECT_EQ(e.box("txtMass")->ForeColor(), kRed);
    EXPECT_EQ(e.box("txtMass")->toolTip(), u("Масса изделия для первого базового вида — 12,5 кг"));
    // The cell carries the same tooltip as the field, so the model's mass can be read from either.
    EXPECT_EQ(e.label("lblMassBG")->toolTip(), e.box("txtMass")->toolTip());
    EXPECT_EQ(e.label("lblMassBG")->BackColor(), TitleFieldChanged);
    e.type("txtMass", u("12,5 КГ"));
    EXPECT_EQ(e.box("txtMass")->ForeColor(), kBlack);

    // No model mass: the field and the status text stay.
    e.f->statusBar()->panel(1)->setText(u("Готово"));
    // A double click on the cell asks the model for its mass. With no document open there is
    // nothing to read, and the text typed before must survive.
    QTest::mouseDClick(e.label("lblMassBG"), Qt::LeftButton);
    EXPECT_EQ(e.text("txtMass"), u("12,5 КГ"));
    EXPECT_EQ(e.f->statusBar()->panel(1)->text(), u("Готово"));
    // An override cursor holds for the whole application until it is restored, so the reading has
    // to give it back when it finds nothing as well.
    EXPECT_EQ(QApplication::overrideCursor(), nullptr);

    e.rec().TrueScal = u("1 : 2");
    e.type("txtScal", u("1:2"));
    EXPECT_EQ(e.box("txtScal")->ForeColor(), kBlack);
    e.type("txtScal", u("2:1"));
    EXPECT_EQ(e.box("txtScal")->ForeColor(), kRed);
    EXPECT_EQ(e.label("lblScalBG")->toolTip(), u("Масштаб базового (первого) вида  1 : 2"));

    // In the default texts the scale's cell does nothing.
    e.defaultTexts(true);
    // The focus is put on the mass first, so that a click on the scale's cell which did move it
    // would show. The double click must not read the scale either: "2:1" stays.
    e.enter("txtMass");
    QTest::mouseClick(e.label("lblScalBG"), Qt::LeftButton);
    QTest::mouseDClick(e.label("lblScalBG"), Qt::LeftButton);
    EXPECT_EQ(QApplication::focusWidget(), e.box("txtMass")->editor());
    EXPECT_EQ(e.text("txtScal"), u("2:1"));
}

TEST(TitleCells, ASheetWithoutBaseViewEmptiesTheScale)
{
    ChangeEditor e({u("Шаблоны/Обычный.idw")});
    // Both the record and the field are given a scale beforehand; otherwise their being empty
    // afterwards would prove nothing.
    e.rec().TrueScal = u("1 : 1");
    e.type("txtScal", u("1:1"));
    e.f->statusBar()->panel(1)->setText(u("Готово"));
    // The scale is treated differently from the mass: when the sheet has no base view, the old
    // value is removed from the field and the record instead of being kept.
    e.doubleClick("txtScal");
    EXPECT_EQ(e.text("txtScal"), QString());
    EXPECT_EQ(e.rec().TrueScal, QString());
    EXPECT_EQ(e.f->statusBar()->panel(1)->text(), u("Готово"));
}

TEST(TitleCells, TheOrganisationIsCheckedAgainstTheCatalogueAlsoInTheDefaultTexts)
{
    ChangeEditor e;
    // The catalogue holds the name on one line and the field may break it over two, so a line
    // break has to match the space. A name not in the list turns blue.
    e.f->FirmList = QStringList{u("АО «Редуктор» Конструкторское бюро")};
    e.type("txtFirm", u("АО «Редуктор»\r\nКонструкторское бюро"));
    EXPECT_EQ(e.box("txtFirm")->ForeColor(), kBlack);
    e.type("txtFirm", u("ООО «Приводмаш»"));
    EXPECT_EQ(e.box("txtFirm")->ForeColor(), kBlue);
    e.defaultTexts(true);
    e.type("txtFirm", u("АО «Редуктор» Конструкторское бюро"));
    EXPECT_EQ(e.box("txtFirm")->ForeColor(), kBlack);
    EXPECT_EQ(e.box("txtFirm")->BackColor(), TitleFieldChanged) << "coloured in the default texts";
    // Shows that the changed colour is not given to every field in this mode: the litera stays
    // white after typing.
    e.type("txtLite", u("О"));
    EXPECT_EQ(e.box("txtLite")->BackColor(), TitleFieldWhite) << "the literas are a default";
}

// The demo drawing: a new document's change number, entered again, and the mass read anew
// after the model changed.
TEST(TitleCells, TheDemoDrawingsChangeRowAndItsModelsNewMass)
{
    ChangeEditor e({u("Привод/АБВГ.731112.001 Корпус.idw")});
    // Stops the test here if nothing was read, as the steps below would only fail in confusing
    // ways on an empty record.
    ASSERT_FALSE(e.text("txtOboz").isEmpty()) << "the drawing was read";
    e.type("txtIzme", u("—"));
    EXPECT_EQ(e.text("txtIzml"), u("Нов."));
    e.enter("txtIzme");
    EXPECT_EQ(e.text("txtIzme"), u("—"));
    EXPECT_EQ(e.text("txtIzml"), u("Нов."));

    // Reads the mass from the model. The field is black afterwards because its text and the
    // record's mass then come from the same reading.
    e.doubleClick("txtMass");
    const QString before = e.text("txtMass");
    ASSERT_FALSE(before.isEmpty()) << "the demo part has a mass";
    EXPECT_EQ(e.box("txtMass")->ForeColor(), kBlack);
    auto model = ctx().Velto->AipApp()->Open(e.t.demo("АБВГ.731112.001 Корпус.ipt"), false);
    // Twice the volume gives another mass, so a second reading can be told from the first. The
    // field is overwritten with "1" in between, which shows that the double click replaces typed
    // text.
    model->componentDefinition->volume *= 2;
    e.type("txtMass", u("1"));
    EXPECT_EQ(e.box("txtMass")->ForeColor(), kRed);
    e.doubleClick("txtMass");
    EXPECT_NE(e.text("txtMass"), before);
    // The record keeps the mass with its unit; the field gets it without the unit and trimmed.
    EXPECT_EQ(e.text("txtMass"), rt::Trim(StripKg(e.rec().TrueMass)));
    EXPECT_EQ(e.box("txtMass")->ForeColor(), kBlack);
    EXPECT_TRUE(e.t.w.messages.texts().isEmpty()) << e.t.w.messages.texts().join('|').toStdString();
}

TEST(TitleLogo, TheLogoTakesTheOrganisationsCellOnlyForAPictureItCanShow)
{
    ChangeEditor e;
    Settings& s = *ctx().settings;
    auto* logo = e.f->controls().as<wid::PictureBox>(QStringLiteral("imgLogo"));
    QWidget* firm = e.box("txtFirm");
    // The ending is in capitals on purpose: the logo must be accepted without regard to letter
    // case.
    const QString bitmap = writeBitmap(e.t.w.path(u("Logo.BMP")));
    // The entries made here each fail for one reason: a folder with a picture's ending, a text
    // file with a picture's ending, and two real bitmaps whose names are a leading dot or lack an
    // ending.
    QDir().mkpath(e.t.w.path(u("folder.bmp")));
    QFile text(e.t.w.path(u("logo.png")));
    ASSERT_TRUE(text.open(QIODevice::WriteOnly));
    text.write("not a picture");
    text.close();
    QFile::copy(bitmap, e.t.w.path(u(".logo.bmp")));
    QFile::copy(bitmap, e.t.w.path(u("logo")));

    s.LogoAdd = true;
    s.LogoPath = bitmap;
    e.f->LogoAddOrDelete();
    // The logo and the organisation's text share one cell, so showing the picture hides the field.
    EXPECT_TRUE(firm->isHidden());
    EXPECT_TRUE(logo->hasPicture());

    // The first entries need no file of their own: an empty path with the logo switched on, and a
    // good picture with the logo switched off.
    const std::pair<bool, QString> shown[] = {
        {true, QString()},
        {false, bitmap},
        {true, e.t.w.path(u("folder.bmp"))},
        {true, e.t.w.path(u(".logo.bmp"))},
        {true, e.t.w.path(u("logo"))},
        {true, e.t.w.path(u("logo.png"))}, // passes the name test but holds no picture
    };
    for (const auto& [add, path] : shown) {
        // Every pass first puts the good logo up. The refused setting then has to take the picture
        // down and bring the field back; without this step, a pass could succeed merely because
        // the one before had left the field visible.
        s.LogoAdd = true;
        s.LogoPath = bitmap;
        e.f->LogoAddOrDelete();
        s.LogoAdd = add;
        s.LogoPath = path;
        e.f->LogoAddOrDelete();
        EXPECT_FALSE(firm->isHidden()) << path.toStdString();
        EXPECT_FALSE(logo->hasPicture()) << path.toStdString();
    }
}
