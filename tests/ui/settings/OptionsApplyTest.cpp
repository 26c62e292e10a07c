// Applying the settings: what is written and taken over, what stays pending when a step
// fails, the administrators and the approval note in the database, and what reaches the open
// specification window and title-block editor.

#include "OptionsWorld.h"

#include "core/SettingsTargets.h"
#include "core/TextHelpers.h"
#include "platform/workbook/Application.h"
#include "sheets/clsGorvix.h"
#include "ui/title/frmTitle1.h"

#include <QImage>
#include <QSettings>
#include <algorithm>
#include <fcntl.h>
#include <functional>
#include <iostream>
#include <linux/fs.h>
#include <map>
#include <optional>
#include <sys/inotify.h>
#include <sys/ioctl.h>
#include <unistd.h>

namespace {

// The keys of section "Settings" in the world's store.
QStringList applyStoredKeys()
{
    QSettings file(ctx().settingsStore->file(ctx().ExeName), QSettings::IniFormat);
    file.beginGroup(QStringLiteral("Settings"));
    QStringList keys = file.childKeys();
    // The last chosen tab is stored at once when a page is chosen.
    keys.removeAll(QStringLiteral("LastTabOptionsSelecteted"));
    return keys;
}

// Stands for the open specification window and records what Apply asks of it.
class SpecWindowProbe : public velto::Form, public velto::SpecSettingsTarget {
public:
    SpecWindowProbe() : velto::Form(QStringLiteral("frmSpec")) { Load(); }
    bool components = true;
    QString selected = QStringLiteral("ДЕТ-01");
    QStringList refills;
    std::optional<bool> recognition;
    QString attrLabel, caption, toolTip;

    void ShowObozRecognition(bool on) override { recognition = on; }
    bool HasComponents() const override { return components; }
    QString SelectedComponentText() const override { return selected; }
    std::function<void()> onRefill; // what the refill also does
    void RefillSpecAndComponents(const QString& selectText) override
    {
        refills << selectText;
        if (onRefill) onRefill();
    }
    void SetAttrToNaimLabel(const QString& label) override { attrLabel = label; }
    void SetCodeViewTexts(const QString& c, const QString& t) override
    {
        caption = c;
        toolTip = t;
    }
};

// Stands for the open title-block editor.
class TitleEditorProbe : public velto::Form, public velto::TitleSettingsTarget {
public:
    TitleEditorProbe() : velto::Form(QStringLiteral("frmTitle1")) { Load(); }
    QString izme, izml;
    int designationRuns = 0, logoRuns = 0;
    std::map<int, bool> marks;

    void txtOboz_Change() override { ++designationRuns; }
    void LogoAddOrDelete() override { ++logoRuns; }
    QString IzmeText() const override { return izme; }
    QString IzmlText() const override { return izml; }
    void SetIzmlText(const QString& text) override { izml = text; }
    void SetParamMarkVisible(int row, bool visible) override { marks[row] = visible; }
};

} // namespace

TEST(OptionsApply, OnlyTheChangedKeyIsWrittenAndBothButtonsGoOff)
{
    OptionsWorld w;
    // With the lined list off, the list's own box does not change with it.
    w.store("LinedLR", QStringLiteral("0"));
    w.loadSettings();
    frmOptions& d = w.open();
    ASSERT_EQ(applyStoredKeys(), QStringList{QStringLiteral("LinedLR")});
    w.clickOnItsPage(w.box(Opt::AddLR)); // AddLR off
    ASSERT_TRUE(w.applyOn());
    d.cmdApply->click();
    EXPECT_TRUE(w.messages.texts().isEmpty()) << w.messages.texts().join(" | ").toStdString();
    EXPECT_EQ(applyStoredKeys(), (QStringList{QStringLiteral("AddLR"), QStringLiteral("LinedLR")}));
    EXPECT_EQ(w.stored("AddLR"), QStringLiteral("0"));
    EXPECT_EQ(w.stored("LinedLR"), QStringLiteral("0"));
    EXPECT_FALSE(ctx().settings->AddLR);
    EXPECT_FALSE(d.state().ApplyEnabled());
    EXPECT_FALSE(d.cmdApply->isEnabled());
    EXPECT_FALSE(d.cmdOK->isEnabled());
    EXPECT_TRUE(velto::LoadedForm(QStringLiteral("frmOptions"))) << "Apply keeps the dialog open";
}

// Each change written as its key's text and taken into its global, its mark cleared.
TEST(OptionsApply, ChangesAreWrittenAndTakenOver)
{
    struct Case {
        const char* what;
        std::function<void(OptionsWorld&)> change;
        Opt opt;
        const char* key;
        const char* written;
        std::function<QString()> global;
    };
    const velto::Settings& s = *ctx().settings;
    const std::vector<Case> cases = {
        {"designation sort",
         [](OptionsWorld& w) {
             w.d().tsOptions->selectTab(3);
             w.w<QRadioButton>("optObozSortBy", 2)->click();
         },
         Opt::ObozSortBy, "ObozSortBy", "2", [&] { return s.ObozSortBy; }},
        {"standard items sort",
         [](OptionsWorld& w) {
             w.d().tsOptions->selectTab(3);
             w.w<QRadioButton>("optStanSortBy", 1)->click();
         },
         Opt::StanSortBy, "StanSortBy", "1", [&] { return s.StanSortBy; }},
        {"change value", [](OptionsWorld& w) { w.combo("cboIzml")->setCurrentIndex(1); },
         Opt::IzmlValue, "IzmlValue", "Зам.", [&] { return s.IzmlValue; }},
        {"index word", [](OptionsWorld& w) { w.combo("cboProjIndexName")->setCurrentIndex(1); },
         Opt::ProjIndexName, "ProjIndexName", "Шифр", [&] { return s.ProjIndexName; }},
        {"wiring codes",
         [](OptionsWorld& w) { w.w<QLineEdit>("txtDocsForWiring")->setText(u("СБ, МЭ")); },
         Opt::DocsForWiring, "DocsForWiring", "СБ,МЭ", [&] { return s.DocsForWiring; }},
        {"first item", [](OptionsWorld& w) { w.w<QLineEdit>("txtFirstItem")->setText("12"); },
         Opt::FirstItem, "FirstItem", "12", [&] { return QString::number(s.FirstItem); }},
        {"item steps", [](OptionsWorld& w) { w.w<QLineEdit>("txtItemStep", 1)->setText("2"); },
         Opt::ItemsStepBeteenRecords, "ItemsStepBeteenRecords", "1,2,1,1,1,1",
         [&] {
             QStringList l;
             for (int n : s.ItemsStepBeteenRecords)
                 l << QString::number(n);
             return l.join(',');
         }},
        {"font italic", [](OptionsWorld& w) { w.clickOnItsPage(w.box(Opt::FontItalic)); },
         Opt::FontItalic, "FontItalic", "1", [&] { return QString::number(int(s.FontItalic)); }},
        {"group of standard items",
         [](OptionsWorld& w) { w.clickOnItsPage(w.box(Opt::GroupStan)); }, Opt::GroupStan,
         "GroupStan", "0", [&] { return QString::number(int(s.GroupStan)); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        OptionsWorld w;
        frmOptions& d = w.open();
        c.change(w);
        ASSERT_TRUE(d.state().changed(c.opt));
        d.cmdApply->click();
        EXPECT_TRUE(w.messages.texts().isEmpty()) << w.messages.texts().join(" | ").toStdString();
        EXPECT_EQ(applyStoredKeys(), QStringList{QString::fromLatin1(c.key)});
        EXPECT_EQ(w.stored(c.key), u(c.written));
        EXPECT_EQ(c.global(), u(c.written));
        EXPECT_FALSE(d.state().changed(c.opt));
    }
}

// A refused write ends Apply in a plain box that says why, naming no function; that step and
// the later ones stay pending.
TEST(OptionsApply, ARefusedWriteStopsWithTheMarksKept)
{
    OptionsWorld w;
    frmOptions& d = w.open();
    w.clickOnItsPage(w.box(Opt::AddLR));                     // applied first
    w.clickOnItsPage(w.w<QRadioButton>("optObozSortBy", 2)); // applied later
    // A store whose folder cannot be made: a file lies where it would be.
    testing_support::writeFile(w.dir.filePath("blocked"), "x");
    velto::Replacement<std::shared_ptr<sys::SettingsStore>> blocked(
        ctx().settingsStore,
        std::make_shared<sys::SettingsStore>(w.dir.filePath("blocked/config")));
    d.cmdApply->click();
    ASSERT_EQ(w.messages.messages().size(), 1u);
    const wid::Message& m = w.messages.last();
    EXPECT_TRUE(m.text.startsWith(u("Файл настроек «") + w.dir.filePath("blocked/config")))
        << m.text.toStdString();
    EXPECT_EQ(m.icon, wid::Icon::None);
    EXPECT_EQ(m.title, ctx().AppTitle);
    EXPECT_TRUE(d.state().changed(Opt::AddLR));
    EXPECT_TRUE(d.state().changed(Opt::ObozSortBy));
    EXPECT_TRUE(ctx().settings->AddLR) << "nothing taken over";
    EXPECT_EQ(ctx().settings->ObozSortBy, QStringLiteral("0"));
    EXPECT_TRUE(w.applyOn());
}

// The database unreachable while the note is applied: said, the later steps wait, and the next
// Apply stores them and the note's line breaks.
TEST(OptionsApply, AnUnreachableDatabaseKeepsTheNoteAndTheLaterStepsPending)
{
    OptionsWorld w;
    ctx().DesiDocDB = std::make_shared<clsDesiDocDB>(w.dir.filePath("missing/BAZA.db"));
    frmOptions& d = w.open();
    const QString note = u("Размножать\r\nпо указанию");
    w.clickOnItsPage(w.box(Opt::AddLR)); // applied first
    d.txtPageApprNote->setText(note);    // applied after it
    d.tsOptions->selectTab(3);
    w.w<QRadioButton>("optObozSortBy", 1)->click(); // applied after the note
    d.cmdApply->click();
    ASSERT_FALSE(w.messages.messages().empty());
    EXPECT_EQ(w.messages.last().text, u("База данных недоступна"));
    EXPECT_EQ(w.stored("AddLR"), QStringLiteral("0"));
    EXPECT_FALSE(d.state().changed(Opt::AddLR));
    EXPECT_EQ(w.stored("PageApprovalNote"), u("Размножать по указанию"));
    EXPECT_TRUE(d.state().changed(Opt::PageApprovalNote)) << "the breaks are still to be stored";
    EXPECT_EQ(w.stored("ObozSortBy"), QStringLiteral("<none>"));
    EXPECT_TRUE(d.state().changed(Opt::ObozSortBy));
    EXPECT_TRUE(w.applyOn());

    w.messages.clear();
    w.seedDatabase();
    d.cmdApply->click();
    EXPECT_TRUE(w.messages.texts().isEmpty()) << w.messages.texts().join(" | ").toStdString();
    EXPECT_EQ(w.stored("ObozSortBy"), QStringLiteral("1"));
    EXPECT_FALSE(d.state().ApplyEnabled());
    EXPECT_EQ(
        ctx().DesiDocDB->StringWithBreak2(u("Размножать по указанию"), QStringLiteral("SP_PRMA")),
        note);
    EXPECT_EQ(d.txtPageApprNote->Text(), note);
}

// The administrator list goes into the database; an empty one only on the user's word; a
// failed write leaves everything as it was.
TEST(OptionsApply, AdministratorsReachTheDatabase)
{
    struct Case {
        const char* typed;
        int answer;     // to the empty-list question; 0: none asked
        bool reachable; // the database can be written
        QStringList inDatabase;
        QString box;
        bool admin;
        bool markKept;
    };
    const std::vector<Case> cases = {
        {"petrov", 0, true, {"petrov"}, "petrov", false, false},
        {"petrov, sidorova", 0, true, {"petrov", "sidorova"}, "petrov, sidorova", false, false},
        {"", wid::mb::ResNo, true, {"ivanov"}, "", true, true},
        {"", wid::mb::ResYes, true, {QString()}, "", true, false},
        {"petrov", 0, false, {"ivanov"}, "petrov", true, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.typed + std::string(" answer ") + std::to_string(c.answer));
        OptionsWorld w;
        w.seedDatabase();
        const QString column = velto::AdminKeyName(ctx().ExeName);
        ctx().UserName = QStringLiteral("ivanov");
        ctx().AdminList = ctx().DesiDocDB->AdminsFromDB(column);
        ASSERT_EQ(ctx().AdminList, QStringList{QStringLiteral("ivanov")});
        ctx().IsAdmin = true;
        const auto base = ctx().DesiDocDB;
        frmOptions& d = w.open();
        w.w<QLineEdit>("txtAdmins")->setText(u(c.typed));
        ASSERT_TRUE(d.state().changed(Opt::Admins));
        if (c.answer) w.messages.answer(c.answer);
        if (!c.reachable)
            ctx().DesiDocDB = std::make_shared<clsDesiDocDB>(w.dir.filePath("missing/BAZA.db"));
        d.cmdApply->click();
        const bool asked = w.messages.texts().contains(
            u("Список администраторов пуст: администраторами станут все пользователи. "
              "Продолжить?"));
        EXPECT_EQ(asked, c.answer != 0);
        EXPECT_EQ(base->AdminsFromDB(column), c.inDatabase);
        EXPECT_EQ(w.text("txtAdmins"), c.box);
        EXPECT_EQ(ctx().IsAdmin, c.admin);
        EXPECT_EQ(d.state().changed(Opt::Admins), c.markKept);
        if (c.markKept)
            EXPECT_EQ(ctx().AdminList, QStringList{QStringLiteral("ivanov")});
        else
            EXPECT_EQ(ctx().AdminList, c.inDatabase);
    }
}

TEST(OptionsApply, PartsListTitlesTypedAsTheDefaultsAreWrittenExactly)
{
    OptionsWorld w;
    w.store("PartsListTitleForItem", QStringLiteral("POS"));
    w.store("PartsListTitleForPartNumber", QStringLiteral("NUM"));
    w.store("PartsListTitleForDescription", QStringLiteral("NAME"));
    w.loadSettings();
    frmOptions& d = w.open();
    auto* byDefault = w.w<QCheckBox>("chkPartsListTitleDef");
    ASSERT_FALSE(byDefault->isChecked());
    w.w<QLineEdit>("txtPartsListTitle", 0)->setText("item");
    w.w<QLineEdit>("txtPartsListTitle", 1)->setText("Part Number");
    w.w<QLineEdit>("txtPartsListTitle", 2)->setText("description");
    d.cmdApply->click();
    EXPECT_EQ(w.stored("PartsListTitleForItem"), QStringLiteral("ITEM"));
    EXPECT_EQ(w.stored("PartsListTitleForPartNumber"), QStringLiteral("PART NUMBER"));
    EXPECT_EQ(w.stored("PartsListTitleForDescription"), QStringLiteral("DESCRIPTION"));
    EXPECT_EQ(ctx().settings->PartsListTitleForDescription, QStringLiteral("DESCRIPTION"));
    EXPECT_TRUE(byDefault->isChecked());
    EXPECT_FALSE(d.state().ApplyEnabled());
}

TEST(OptionsApply, OnlyTheChosenKindOfParameterNamesIsWritten)
{
    OptionsWorld w;
    frmOptions& d = w.open();
    d.tsOptions->selectTab(8);
    auto* names = w.w<QLineEdit>("txtAttrNames");
    names->setText(QStringLiteral("LEN"));
    w.combo("cboAttrNamesFor")->setCurrentIndex(1);
    d.cboAttrNamesFor_Click();
    names->setText(QStringLiteral("W, B"));
    d.cmdApply->click();
    EXPECT_EQ(w.stored("AttrNamesForWidth"), QStringLiteral("W,B"));
    EXPECT_EQ(w.stored("AttrNamesForLength"), QStringLiteral("<none>"));
    EXPECT_EQ(ctx().settings->AttrNamesFor[1], QStringLiteral("W,B"));
    EXPECT_EQ(ctx().settings->AttrNamesFor[0], QStringLiteral("L,PL,G_L"));
    EXPECT_EQ(names->text(), QStringLiteral("W,B"));
    EXPECT_FALSE(d.state().ApplyEnabled());
}

// What reaches an open specification window: the recognition indicator and one refill, the
// labels; the refill for the specification's title block on every Apply.
TEST(OptionsApply, TheOpenSpecificationWindowFollows)
{
    struct Case {
        const char* what;
        bool recognitionBefore;
        bool toggleRecognition;
        bool specTitle;
        bool components;
        QStringList refills;
    };
    const std::vector<Case> cases = {
        {"recognition on", false, true, false, true, {QString()}},
        {"recognition off", true, true, false, true, {u("ДЕТ-01")}},
        {"recognition on, specification title", false, true, true, true, {QString()}},
        {"other change, specification title", true, false, true, true, {u("ДЕТ-01")}},
        {"other change", true, false, false, true, {}},
        {"recognition on, empty list", false, true, false, false, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        OptionsWorld w;
        ctx().settings->ObozRecognition = c.recognitionBefore;
        ctx().OpenedFromSpec = c.specTitle;
        auto* spec = new SpecWindowProbe;
        spec->components = c.components;
        frmOptions& d = w.open();
        if (c.toggleRecognition)
            w.clickOnItsPage(w.box(Opt::ObozRecognition));
        else
            w.clickOnItsPage(w.box(Opt::AddLR));
        d.cmdApply->click();
        EXPECT_EQ(spec->refills, c.refills);
        if (c.toggleRecognition) {
            ASSERT_TRUE(spec->recognition.has_value());
            EXPECT_EQ(*spec->recognition, !c.recognitionBefore);
            EXPECT_EQ(ctx().settings->ObozRecognition, !c.recognitionBefore);
        } else {
            EXPECT_FALSE(spec->recognition.has_value());
        }
        EXPECT_FALSE(d.state().changed(Opt::ObozRecognition));
    }

    OptionsWorld w;
    auto* spec = new SpecWindowProbe;
    frmOptions& d = w.open();
    w.combo("cboProjIndexName")->setCurrentIndex(1);
    w.combo("cboAttrToNaim")->setCurrentIndex(1);
    w.clickOnItsPage(w.box(Opt::LenOnlyMetr)); // length in metres: refilled with the selection
    d.cmdApply->click();
    EXPECT_EQ(spec->caption, u("Шифры исполнений"));
    EXPECT_EQ(spec->toolTip, u("Показывать шифры исполнений"));
    EXPECT_EQ(spec->attrLabel, w.combo("cboAttrToNaim")->itemText(1) + u(" — в Наименование"));
    EXPECT_EQ(spec->refills, QStringList{u("ДЕТ-01")});
}

// What reaches an open title-block editor: the change value by the change block, the logo, the
// designation and the parameter marks.
TEST(OptionsApply, TheOpenTitleBlockEditorFollows)
{
    struct Case {
        const char* izme;
        const char* izml;
        const char* after;
    };
    const std::vector<Case> cases = {
        {"—", "Нов.", "Нов."}, {"", "", ""}, {"1", "", "Зам."}, {"", "Все", "Зам."}};
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.izme) + "/" + c.izml);
        OptionsWorld w;
        auto* title = new TitleEditorProbe;
        title->izme = u(c.izme);
        title->izml = u(c.izml);
        frmOptions& d = w.open();
        w.combo("cboIzml")->setCurrentIndex(1);
        d.cmdApply->click();
        EXPECT_EQ(title->izml, u(c.after));
        EXPECT_EQ(ctx().settings->IzmlValue, u("Зам."));
    }

    for (const bool specTitle : {false, true}) {
        SCOPED_TRACE(specTitle ? "over the specification" : "over a document");
        OptionsWorld w;
        ctx().OpenedFromSpec = specTitle;
        auto* title = new TitleEditorProbe;
        frmOptions& d = w.open();
        w.clickOnItsPage(w.box(Opt::LogoAdd));                // logo on
        w.clickOnItsPage(w.box(Opt::PrimaryUsedFromObozDoc)); // first use from the designation
        auto* lvParam = w.w<wid::ListView>("lvParam");
        lvParam->setSelectedItem(lvParam->item(4));
        bool cancel = false;
        d.lvParam_AfterLabelEdit(cancel, QStringLiteral("NOMER"));
        ASSERT_FALSE(cancel);
        d.cmdApply->click();
        EXPECT_TRUE(w.messages.texts().isEmpty()) << w.messages.texts().join(" | ").toStdString();
        EXPECT_EQ(title->logoRuns, 1);
        EXPECT_EQ(title->designationRuns, 1);
        EXPECT_EQ(w.stored("AttrubuteToModel3"), QStringLiteral("NOMER"));
        EXPECT_EQ(ctx().settings->CustomProperties[3][velto::Settings::ModelParamName],
                  QStringLiteral("NOMER"));
        ASSERT_EQ(title->marks.size(), size_t(velto::Settings::CustomPropertyRows));
        EXPECT_EQ(title->marks[3], !specTitle);
        EXPECT_EQ(
            title->marks[4],
            !specTitle &&
                !ctx().settings->CustomProperties[4][velto::Settings::ModelParamName].isEmpty());
    }
}

// From the specification window: sort order and wiring codes chosen, OK writes, the globals
// and the window follow, the dialog closes.
TEST(OptionsApply, OkFromTheSpecificationWindowWritesAndCloses)
{
    SpecWorld world;
    ctx().settings->ObozRecognition = false;
    frmSpec& spec = world.open();
    QAction* menu = world.action("mnuSettOpt");
    ASSERT_TRUE(menu);
    bool ran = false;
    ShownOptionsWatch watch([&](frmOptions& d) {
        if (ran) return;
        ran = true;
        d.tsOptions->selectTab(3);
        d.control<QRadioButton>(QStringLiteral("optObozSortBy"), 2)->click();
        d.control<QLineEdit>(QStringLiteral("txtDocsForWiring"))->setText(u("СБ,МЭ"));
        d.control<QComboBox>(QStringLiteral("cboProjIndexName"))->setCurrentIndex(1);
        ClickOnItsPage(d, d.box(Opt::ObozRecognition));
        d.cmdOK->click();
    });
    menu->trigger();
    EXPECT_TRUE(ran);
    EXPECT_TRUE(world.messages.texts().isEmpty())
        << world.messages.texts().join(" | ").toStdString();
    EXPECT_EQ(world.setting(QStringLiteral("ObozSortBy")), QStringLiteral("2"));
    EXPECT_EQ(world.setting(QStringLiteral("DocsForWiring")), u("СБ,МЭ"));
    EXPECT_EQ(ctx().settings->ObozSortBy, QStringLiteral("2"));
    EXPECT_EQ(ctx().settings->DocsForWiring, u("СБ,МЭ"));
    EXPECT_FALSE(velto::LoadedForm(QStringLiteral("frmOptions")));
    EXPECT_EQ(spec.chkCodeView->text(), u("Шифры исполнений"));
    EXPECT_EQ(spec.chkCodeView->toolTip(), u("Показывать шифры исполнений"));
    EXPECT_EQ(spec.txtObozRecog->text(), u("Распознавание обозначений — ВКЛЮЧЕНО"));
    EXPECT_EQ(spec.txtObozRecog->palette().color(QPalette::Text), QColor(0, 128, 0));
}

// The language of the specification headings re-lays the heading row of an active
// specification sheet, and leaves any other sheet alone.
TEST(OptionsApply, TheLanguageRelaysTheActiveSpecificationHeading)
{
    for (const bool specification : {true, false}) {
        SCOPED_TRACE(specification ? "specification sheet" : "other sheet");
        OptionsWorld w;
        ctx().settings->ExcelFontName = QStringLiteral("Arial");
        wb::Application app;
        wb::Workbook* book = app.addWorkbook();
        clsGorvix::Sheet sheet = book->sheet(1)->shared_from_this();
        ctx().Gorvix = std::make_shared<clsGorvix>(*ctx().settings);
        if (specification)
            ctx().Gorvix->Blank_SPA(sheet, QStringLiteral("Arial"), false);
        else
            ctx().Gorvix->Blank(QStringLiteral("Arial"), false, sheet);
        const QString before = sheet->range(QStringLiteral("D1")).Text();
        frmOptions& d = w.open();
        w.clickOnItsPage(w.w<QRadioButton>("optLangSp", 1));
        ASSERT_TRUE(d.state().changed(Opt::LanguageSpec));
        d.cmdApply->click();
        EXPECT_TRUE(w.messages.texts().isEmpty()) << w.messages.texts().join(" | ").toStdString();
        EXPECT_EQ(w.stored("LanguageSpec"), QStringLiteral("1"));
        EXPECT_EQ(ctx().settings->LanguageSpec, QStringLiteral("1"));
        EXPECT_EQ(sheet->range(QStringLiteral("D1")).Text(),
                  specification ? QStringLiteral("Designation") : before);
    }
}

// The specification window's own answers to Apply.
TEST(OptionsApply, TheSpecificationWindowShowsWhatApplyGivesIt)
{
    SpecWorld world;
    frmSpec& spec = world.open();
    velto::SpecSettingsTarget& target = spec;
    EXPECT_FALSE(target.HasComponents());
    wid::ListItem* item = spec.lvOccu->addItem(u("деталь"));
    EXPECT_TRUE(target.HasComponents());
    EXPECT_EQ(target.SelectedComponentText(), QString()) << "none selected";
    item->setSubItem(2, u("ДЕТ-01"));
    spec.lvOccu->setSelectedItem(item);
    EXPECT_EQ(target.SelectedComponentText(), u("ДЕТ-01"));
    target.ShowObozRecognition(false);
    EXPECT_EQ(spec.txtObozRecog->text(), u("Распознавание обозначений — ОТКЛЮЧЕНО"));
    EXPECT_EQ(spec.txtObozRecog->palette().color(QPalette::Text), QColor(192, 0, 0));
    target.SetAttrToNaimLabel(u("Размеры — в Наименование"));
    EXPECT_EQ(spec.cmdAttrToNaim->toolTip(), u("Размеры — в Наименование"));
    EXPECT_EQ(spec.mnuOccuAttrToNaim->text(), u("Размеры — в Наименование"));
}

// The title-block editor's own answers to Apply: the logo in place of the organisation box,
// the change value and the parameter marks.
TEST(OptionsApply, TheTitleBlockEditorShowsWhatApplyGivesIt)
{
    QTemporaryDir dir;
    const QString logoFile = dir.filePath("logo.png");
    QImage logo(40, 20, QImage::Format_RGB32);
    logo.fill(Qt::blue);
    ASSERT_TRUE(logo.save(logoFile));
    frmTitle1 title;
    velto::TitleSettingsTarget& target = title;
    velto::Settings& s = *ctx().settings;
    QWidget* firm = title.controls().widget(QStringLiteral("txtFirm"));
    auto* picture = title.controls().as<wid::PictureBox>(QStringLiteral("imgLogo"));
    struct Case {
        bool add;
        QString path;
        bool shown;
    };
    for (const Case& c :
         {Case{true, logoFile, true}, Case{false, logoFile, false},
          Case{true, dir.filePath("none.png"), false}, Case{true, QString(), false}}) {
        SCOPED_TRACE(c.path.toStdString() + (c.add ? " on" : " off"));
        s.LogoAdd = c.add;
        s.LogoPath = c.path;
        target.LogoAddOrDelete();
        EXPECT_EQ(picture->isVisibleTo(&title), c.shown);
        EXPECT_EQ(picture->picture().isNull(), !c.shown);
        EXPECT_EQ(firm->isVisibleTo(&title), !c.shown);
    }
    target.SetIzmlText(u("Зам."));
    EXPECT_EQ(target.IzmlText(), u("Зам."));
    EXPECT_EQ(title.textBox(QStringLiteral("txtIzml"))->Text(), u("Зам."));
    title.textBox(QStringLiteral("txtIzme"))->setText(QStringLiteral("2"));
    EXPECT_EQ(target.IzmeText(), QStringLiteral("2"));
    target.SetParamMarkVisible(5, true);
    EXPECT_TRUE(title.controls().widget(QStringLiteral("picToParam"), 5)->isVisibleTo(&title));
    target.SetParamMarkVisible(5, false);
    EXPECT_FALSE(title.controls().widget(QStringLiteral("picToParam"), 5)->isVisibleTo(&title));
}

namespace {

// The settings files written into the folder since the watch began: each write of a file
// renames its new file into its place once.
class SettingsWrites {
public:
    explicit SettingsWrites(const QString& folder) : m_fd(::inotify_init1(IN_NONBLOCK | IN_CLOEXEC))
    {
        QDir().mkpath(folder);
        ::inotify_add_watch(m_fd, QFile::encodeName(folder).constData(), IN_MOVED_TO);
    }
    ~SettingsWrites() { ::close(m_fd); }
    SettingsWrites(const SettingsWrites&) = delete;
    SettingsWrites& operator=(const SettingsWrites&) = delete;
    int of(const char* name)
    {
        alignas(inotify_event) char buf[8192];
        for (ssize_t got; (got = ::read(m_fd, buf, sizeof buf)) > 0;)
            for (char* at = buf; at < buf + got;) {
                const auto* e = reinterpret_cast<const inotify_event*>(at);
                if (QByteArray(e->name) == name) ++m_count;
                at += sizeof(inotify_event) + e->len;
            }
        return m_count;
    }

private:
    int m_fd;
    int m_count = 0;
};

} // namespace

// Each changed setting read the whole settings file and wrote it again: «OK» over a file of
// 15 MB (other programs' sections) did not end within 70 s. An Apply writes the file once,
// however many settings changed, and each reads back what it wrote.
TEST(OptionsApply, AnApplyWritesTheSettingsFileOnce)
{
    OptionsWorld w;
    frmOptions& d = w.open();
    const Opt boxes[] = {Opt::AddLR,         Opt::FontItalic, Opt::ReplaceXOnMultiplicationSign,
                         Opt::MarkSymbols,   Opt::OnlyKg,     Opt::GroupStan,
                         Opt::GroupPrch,     Opt::GroupMate,  Opt::FindNewVer,
                         Opt::CarryOfRecords};
    for (const Opt o : boxes)
        w.clickOnItsPage(w.box(o));
    d.tsOptions->selectTab(3);
    w.w<QRadioButton>("optObozSortBy", 2)->click();
    SettingsWrites writes(ctx().settingsStore->folder());
    d.cmdApply->click();
    EXPECT_TRUE(w.messages.texts().isEmpty()) << w.messages.texts().join(" | ").toStdString();
    EXPECT_EQ(writes.of("Velto.ini"), 1);
    const sys::SettingsStore fresh(ctx().settingsStore->folder());
    for (const Opt o : boxes) {
        const velto::SettingRow& row = velto::SettingRowOf(o);
        SCOPED_TRACE(row.key.toStdString());
        EXPECT_EQ(fresh.read(ctx().ExeName, QStringLiteral("Settings"), row.key),
                  (*ctx().settings).*row.flag ? u("1") : u("0"));
        EXPECT_FALSE(d.state().changed(o));
    }
    EXPECT_EQ(fresh.read(ctx().ExeName, QStringLiteral("Settings"), QStringLiteral("ObozSortBy")),
              u("2"));
    EXPECT_FALSE(w.applyOn());
}

// «Принять» said «Файл настроек повреждён» of a settings file that is a link to a readable
// file in another folder, and «OK» then wrote into the link's target. The link is read through,
// and Apply puts the settings file in its place, the target as it was.
TEST(OptionsApply, ALinkedSettingsFileIsReadAndReplacedNeverItsTarget)
{
    OptionsWorld w;
    const QString target = w.dir.filePath("elsewhere/Velto.ini");
    const QByteArray kept = "[Settings]\nObozSortBy=1\n";
    testing_support::writeFile(target, kept);
    const QString file = ctx().settingsStore->file(ctx().ExeName);
    QDir().mkpath(QFileInfo(file).path());
    QFile::remove(file);
    ASSERT_TRUE(QFile::link(target, file));
    w.loadSettings();
    EXPECT_EQ(ctx().settings->ObozSortBy, u("1"));
    frmOptions& d = w.open();
    d.tsOptions->selectTab(3);
    w.w<QRadioButton>("optObozSortBy", 2)->click();
    w.clickOnItsPage(w.box(Opt::AddLR));
    d.cmdApply->click();
    EXPECT_TRUE(w.messages.texts().isEmpty()) << w.messages.texts().join(" | ").toStdString();
    EXPECT_FALSE(QFileInfo(file).isSymLink());
    EXPECT_EQ(w.stored("ObozSortBy"), u("2"));
    EXPECT_EQ(w.stored("AddLR"), u("0"));
    EXPECT_EQ(testing_support::readFile(target), kept);
}

// A settings file that is a link to /dev/zero took every change and kept none, and «OK» said
// nothing. What is no regular file is not written: Apply says so in a plain box and keeps every
// mark; «OK» says so as well.
TEST(OptionsApply, ASettingsFileThatIsNoFileIsSaidAndTheMarksKept)
{
    for (const bool ok : {false, true}) {
        SCOPED_TRACE(ok ? "OK" : "Apply");
        OptionsWorld w;
        const QString file = ctx().settingsStore->file(ctx().ExeName);
        QDir().mkpath(QFileInfo(file).path());
        QFile::remove(file);
        ASSERT_TRUE(QFile::link(QStringLiteral("/dev/zero"), file));
        frmOptions& d = w.open();
        w.messages.clear();
        w.clickOnItsPage(w.box(Opt::AddLR));
        w.clickOnItsPage(w.box(Opt::FontItalic));
        (ok ? d.cmdOK : d.cmdApply)->click();
        ASSERT_EQ(w.messages.messages().size(), 1u) << w.messages.texts().join(" | ").toStdString();
        const QString said = w.messages.last().text;
        EXPECT_TRUE(said.startsWith(u("Файл настроек «") + file) &&
                    said.contains(u("не записывается")))
            << said.toStdString();
        EXPECT_EQ(QFileInfo(file).symLinkTarget(), QStringLiteral("/dev/zero"));
        if (ok) continue;
        EXPECT_TRUE(d.state().changed(Opt::AddLR));
        EXPECT_TRUE(d.state().changed(Opt::FontItalic));
        EXPECT_TRUE(w.applyOn());
    }
}

// A settings file that cannot be written when Apply ends (here a folder laid in its place
// while the dialog applies): said, and every setting of that Apply keeps its mark for the next.
TEST(OptionsApply, AFileThatCannotBeWrittenAtTheEndKeepsEveryMark)
{
    OptionsWorld w;
    w.store("LinedLR", QStringLiteral("1"));
    frmOptions& d = w.open();
    auto* spec = new SpecWindowProbe;
    w.clickOnItsPage(w.box(Opt::AddLR));
    w.clickOnItsPage(w.box(Opt::LenOnlyMetr)); // its refill of the window lays the folder
    const QString file = ctx().settingsStore->file(ctx().ExeName);
    spec->onRefill = [&] {
        QFile::remove(file);
        QDir().mkpath(file + QStringLiteral("/inside"));
    };
    d.cmdApply->click();
    ASSERT_EQ(w.messages.messages().size(), 1u) << w.messages.texts().join(" | ").toStdString();
    EXPECT_TRUE(w.messages.last().text.startsWith(u("Файл настроек «") + file))
        << w.messages.last().text.toStdString();
    EXPECT_EQ(spec->refills.size(), 1);
    EXPECT_TRUE(d.state().changed(Opt::AddLR));
    EXPECT_TRUE(d.state().changed(Opt::LenOnlyMetr));
    EXPECT_TRUE(w.applyOn());
}

namespace {

// Makes a file immutable, or lets it be changed again; false where the system does not.
bool optionsImmutable(const QString& file, bool on)
{
    if (!QFileInfo::exists(file)) testing_support::writeFile(file, "");
    const int fd = ::open(QFile::encodeName(file).constData(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
    if (fd < 0) return false;
    int flags = 0;
    bool done = ::ioctl(fd, FS_IOC_GETFLAGS, &flags) == 0;
    flags = on ? flags | FS_IMMUTABLE_FL : flags & ~FS_IMMUTABLE_FL;
    done = done && ::ioctl(fd, FS_IOC_SETFLAGS, &flags) == 0;
    ::close(fd);
    return done;
}

} // namespace

// «OK» over a settings file that could not be written said so and closed the dialog, the
// changes gone; the message began with the name of a function. «OK» after a failed write keeps
// the dialog open with every change marked, as «Принять» does, and says only what happened;
// once the file can be written again, «OK» writes the changes and closes.
TEST(OptionsApply, OkAfterAFailedWriteKeepsTheDialogOpenWithItsChanges)
{
    const struct {
        const char* what;
        std::function<void(const QString& file)> spoil;
        const char* said; // what the message says of the file
    } cases[] = {
        {"a folder in the file's place",
         [](const QString& file) { QDir().mkpath(file + u("/inside")); }, "не обычный файл"},
        {"a header without its bracket",
         [](const QString& file) { testing_support::writeFile(file, "[Settings\nAddLR=1\n"); },
         "повреждён"},
        {"a link to a device", [](const QString& file) { QFile::link(u("/dev/zero"), file); },
         "не обычный файл"},
        {"a file the user may not write",
         [](const QString& file) {
             testing_support::writeFile(file, "[Settings]\nAddLR=1\n");
             QFile::setPermissions(file, QFile::ReadOwner);
         },
         "нет права на запись"},
        {"an immutable file (where the system lets the test make one)",
         [](const QString& file) {
             testing_support::writeFile(file, "[Settings]\nAddLR=1\n");
             optionsImmutable(file, true);
         },
         "не записан"},
    };
    const Opt six[] = {Opt::AddLR,     Opt::FontItalic, Opt::ReplaceXOnMultiplicationSign,
                       Opt::GroupStan, Opt::GroupPrch,  Opt::OnlyKg};
    QTemporaryDir probe;
    const bool immutables = optionsImmutable(probe.filePath(u("probe")), true) &&
                            optionsImmutable(probe.filePath(u("probe")), false);
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        if (::geteuid() == 0 && QByteArray(c.said) == "нет права на запись") {
            std::cout << "(skipped: the superuser writes any file)\n";
            continue;
        }
        if (QByteArray(c.said) == "не записан" && !immutables) {
            std::cout << "(skipped: no immutable files here)\n";
            continue;
        }
        OptionsWorld w;
        const QString file = ctx().settingsStore->file(ctx().ExeName);
        QDir().mkpath(QFileInfo(file).path());
        QFile::remove(file);
        c.spoil(file);
        w.loadSettings();
        w.messages.clear();
        QWidget owner;
        int step = 0;
        bool keptOpen = false, keptMarks = false;
        ShownOptionsWatch watch([&](frmOptions& d) {
            if (step == 0) {
                for (const Opt o : six)
                    ClickOnItsPage(d, d.box(o));
                d.cmdOK->click();
            } else if (step == 1) {
                // Still shown after the failed «OK»: the file mended, «OK» again.
                keptOpen = true;
                keptMarks = std::all_of(std::begin(six), std::end(six),
                                        [&](Opt o) { return d.state().changed(o); }) &&
                            d.cmdOK->isEnabled() && d.cmdApply->isEnabled();
                QFile::setPermissions(file, QFile::ReadOwner | QFile::WriteOwner);
                optionsImmutable(file, false);
                if (QFileInfo(file).isDir() && !QFileInfo(file).isSymLink())
                    QDir(file).removeRecursively();
                else
                    QFile::remove(file);
                d.cmdOK->click();
            } else {
                d.cmdCancel->click(); // a dialog that stays: closed, the test has failed
            }
            ++step;
        });
        frmOptions::ShowFor(&owner);
        EXPECT_TRUE(keptOpen) << "«OK» closed the dialog after the failed write";
        EXPECT_TRUE(keptMarks) << "the changes were dropped";
        EXPECT_EQ(step, 2);
        ASSERT_EQ(w.messages.messages().size(), 1u) << w.messages.texts().join(" | ").toStdString();
        const QString text = w.messages.last().text;
        EXPECT_TRUE(text.startsWith(u("Файл настроек")) && text.contains(u(c.said)))
            << text.toStdString();
        EXPECT_FALSE(text.contains(u("_Click"))) << text.toStdString();
        EXPECT_FALSE(velto::LoadedForm(QStringLiteral("frmOptions")));
        EXPECT_EQ(w.stored("AddLR"), u("0"));
        EXPECT_EQ(w.stored("OnlyKg"), u("1"));
    }
}
