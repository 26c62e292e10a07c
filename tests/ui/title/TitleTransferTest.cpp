/*
 * Checks how title-block values travel between a document's record, the drawing settings and the
 * editor window. The TitleTransferRules tests call free functions on plain strings and colours;
 * the TitleTransferWindow tests build a real form with a record, let AttribsToForm fill the boxes
 * and TitleFormToAttribs read them back, then compare texts, colours and check states. Both groups
 * lean on the shared context: its clock, settings, record and document flags have to be set before
 * the call that reads them. Reading into the form also writes to the record, for instance a
 * decided date, so a test that compares records must copy the record first.
 */
#include "ui/title/TitleTransfer.h"

#include "attributes/clsAttDoc.h"
#include "cad/CadWorld.h"
#include "core/Context.h"
#include "core/Settings.h"
#include "platform/runtime/Error.h"
#include "platform/system/SettingsStore.h"
#include "platform/widgets/ImageCombo.h"
#include "platform/widgets/Label.h"
#include "platform/widgets/StatusPanel.h"
#include "platform/widgets/TextBox.h"
#include "platform/widgets/TriStateCheck.h"
#include "support/QtText.h"
#include "support/TestSupport.h"
#include "ui/title/TitleFields.h"
#include "ui/title/frmTitle1.h"

#include <gtest/gtest.h>

using namespace velto;

namespace {

const QDate kTransferDay(2026, 3, 9);
// kTransferDay as the fields write it: day, month and year with two digits each. The two constants
// must change together.
const QString kTodayText = QStringLiteral("09.03.26");

// Pins the context's clock to kTransferDay, so that a date decided as today can be compared with
// kTodayText on whatever day the test runs.
void setTitleClock()
{
    ctx().today = [] { return kTransferDay; };
}

// Returns a reference into the live settings: assigning to it or clearing it changes what the next
// FieldOrDrawingValue or AttribsToForm finds for that row. The row is used as given, without a
// range check here.
QString& oneLineValue(int row)
{
    return ctx().settings->CustomProperties[size_t(row)][Settings::OneLineValue];
}

// A record with every field of the editor filled, as a document would give it.
void fillEveryField(clsAttDoc& rec)
{
    // A value made from the row's own code and index lets the comparison tell one field from
    // another.
    for (const TitleFieldRow& f : TitleFieldRows())
        rec.SetByName(f.member() + QStringLiteral("First"),
                      QStringLiteral("%1 %2").arg(QString::fromLatin1(f.code)).arg(f.index));
    // Set after the loop, so these replace the generated text where a member occurs in both. They
    // already have the shape a transfer leaves: "О,А," carries both of its commas, and the dates
    // have two digits in each part.
    const std::pair<const char*, const char*> values[] = {
        {"aIzmeFirst", "3"},
        {"aIzmdFirst", "01.02.26"},
        {"aDesdFirst", "02.02.26"},
        {"aChedFirst", "03.02.26"},
        {"aTcodFirst", "04.02.26"},
        {"aAdddFirst", "05.02.26"},
        {"aNcodFirst", "06.02.26"},
        {"aAppdFirst", "07.02.26"},
        {"aObozFirst", "АБВГ.301100.001"},
        {"aNaimFirst", "Корпус\r\nредуктора"},
        {"aTdocFirst", "Сборочный чертеж"},
        {"aMateFirst", "Сталь 45 ГОСТ 1050-2013"},
        {"aLiteFirst", "О,А,"},
        {"aMassFirst", "12,5"},
        {"aScalFirst", "1:2"},
        {"aPageFirst", "1"},
        {"aPagsFirst", "3"},
        {"aFirmFirst", "ООО «Приводмаш»"},
        {"aIzmkFirst", "2"},
        {"aDat7First", "08.02.26"},
        {"aJob1First", " Разраб."},
        {"aJob2First", " Пров."},
        {"aJob3First", " Т. контр."},
        {"aJob5First", " Н. контр."},
        {"aJob6First", " Утв."},
    };
    for (const auto& [member, value] : values)
        rec.SetByName(u(member), u(value));
    // The model agrees with the stored values. A plain stored mass gives way to the model's, and
    // "12,5 кг" without its unit is "12,5" again, so a round trip changes nothing.
    rec.TrueMass = u("12,5 кг");
    rec.TrueScal = u("1:2");
}

// The window and the program's record, as the window's field handlers read it.
struct TitleWindow {
    testing_support::ScriptedResponder messages; // a failure is shown, never waited for
    frmTitle1 form;
    // One record under two owners: the field handlers reach it through the context, the test
    // through rec. Members are initialised in the order of declaration, so held has to stay above
    // rec.
    std::shared_ptr<clsAttDoc> held = ctx().AttDoc = std::make_shared<clsAttDoc>();
    clsAttDoc& rec = *held;
    QTemporaryDir config;
    // The boxes that store their state store it here, not in the user's settings.
    TitleWindow() { ctx().settingsStore = std::make_shared<sys::SettingsStore>(config.path()); }
    // The title block's name handed to both transfers. The status bar shows it, and the sheet
    // format A4 is taken out of it.
    QString frame = QStringLiteral("ESKD_A4v1");
    // The pointer is dereferenced unchecked, so the name must be that of a box the form really
    // has.
    wid::TextBox& box(const char* n) { return *form.textBox(QString::fromLatin1(n)); }
    wid::TriStateCheck& check(const char* n) { return *form.check(QString::fromLatin1(n)); }
};

} // namespace

TEST(TitleTransferRules, DatesFollowTheRenewStateOfTheirRow)
{
    struct Case {
        int check;
        const char* name;
        const char* date;
        const char* result;
    } cases[] = {
        {1, "Иванов", "01.02.26", "09.03.26"}, // checked: today whatever the document held
        {1, "Иванов", "", "09.03.26"},
        {1, "  ", "01.02.26", "01.02.26"}, // no name: the document's date
        {2, "Иванов", "", "09.03.26"},     // grey: today only where no date was
        {2, "Иванов", "01.02.26", "01.02.26"},
        {2, "", "", ""},
        {0, "Иванов", "01.02.26", "01.02.26"}, // unchecked keeps the loaded date
        {0, "Иванов", "", ""},
    };
    for (const Case& c : cases)
        EXPECT_EQ(TitleDateDecision(c.check, u(c.name), u(c.date), kTodayText), u(c.result))
            << c.check << " " << c.name << " " << c.date;
    // Leading zeros are kept: 1 December 2026 becomes 01.12.26.
    EXPECT_EQ(TitleDateText(QDate(2026, 12, 1)), QStringLiteral("01.12.26"));
    setTitleClock();
    // The day comes from the context's clock, not from the system's.
    EXPECT_EQ(TitleToday(), kTransferDay);
}

TEST(TitleTransferRules, MassScaleLiterasAndSheetFormat)
{
    // Blanks around a stored mass are what mark it as typed: " 12,5 " wins over the model and is
    // shown trimmed, while a bare "12,5" is replaced by 3,2. The unit is cut from the model's text
    // in small or capital letters.
    struct Shown {
        const char* stored;
        const char* model;
        const char* shown;
    } shown[] = {
        {" 12,5 ", "3,2 кг", "12,5"},             // typed by hand
        {"См. табл. 1", "3,2 кг", "См. табл. 1"}, // a reference stays
        {"cм табл.", "3,2 кг", "cм табл."},       // Latin c and Cyrillic м
        {"12,5", "3,2 кг", "3,2"},                // any other mass is the model's
        {"", "3,2 КГ", "3,2"},
    };
    for (const Shown& s : shown)
        EXPECT_EQ(MassShownText(u(s.stored), u(s.model)), u(s.shown)) << s.stored;
    // The scale is marked in the same way: with blanks around it the stored 1:5 is shown, without
    // them the model's 1:2.
    EXPECT_EQ(ScaleShownText(u(" 1:5 "), u("1:2")), u("1:5"));
    EXPECT_EQ(ScaleShownText(u("1:5"), u("1:2")), u("1:2"));

    // Starts true, so the check after the first call proves that the call itself cleared it.
    bool fromModel = true;
    // The way back to the record. With the second argument true the text is stored with its
    // blanks, so the next reading takes it as typed again; with false it is trimmed.
    EXPECT_EQ(MassStoredText(u(" 12,5 "), true, u("3,2 кг"), fromModel), u(" 12,5 "));
    EXPECT_FALSE(fromModel);
    EXPECT_EQ(MassStoredText(u(" 12,5 "), false, u("3,2 кг"), fromModel), u("12,5"));
    // An empty box takes the model's mass, without the leading blank and the unit, and the flag
    // reports where the value came from.
    EXPECT_EQ(MassStoredText(u(""), false, u(" 3,2 кг"), fromModel), u("3,2"));
    EXPECT_TRUE(fromModel);

    // The result has three places and two commas. Missing places are left empty, so "О" becomes
    // "О,,", and a fourth is dropped, so "О,А,Б,И" becomes "О,А,Б".
    struct Lit {
        const char* in;
        const char* out;
    } literas[] = {{"", ",,"},   {"О", "О,,"},         {"О,А", "О,А,"},
                   {",,", ",,"}, {"О,А,Б,И", "О,А,Б"}, {"О,А,Б", "О,А,Б"}};
    for (const Lit& l : literas)
        EXPECT_EQ(LiterasText(u(l.in)), u(l.out)) << l.in;

    // Only the letter and its digit are taken, not the "v1" after them. A name without a format
    // gives an empty text, not a default.
    EXPECT_EQ(SheetFormatOf(u("ESKD_A4v1")), u("A4"));
    EXPECT_EQ(SheetFormatOf(u("ЕСКД_А3")), QString()) << "Cyrillic А is no Latin A";
    EXPECT_EQ(SheetFormatOf(u("ESKD")), QString());
}

// Folders and the extension are cut off, then the first blank divides designation from name. In
// "АБВГ.301100.001 Корпус редуктора.idw" the second blank stays in the name.
TEST(TitleTransferRules, FileNameSubstitutesStartAfterTheLastSeparator)
{
    struct Case {
        const char* file;
        const char* oboz;
        const char* naim;
    } cases[] = {
        // After the first separator only, the folders went into the designation.
        {"Мои документы/Проект/Вал.idw", "Вал", ""},
        {"C:\\Мои документы\\Проект\\Вал.idw", "Вал", ""},
        {"D:\\Чертежи\\АБВГ.301100.001 Корпус.idw", "АБВГ.301100.001", "Корпус"},
        {"АБВГ.301100.001 Корпус редуктора.idw", "АБВГ.301100.001", "Корпус редуктора"},
        {"АБВГ.301100.001.idw", "АБВГ.301100.001", ""},
        {" Вал.idw", " Вал", ""}, // a blank at the start splits nothing
        {"", "", ""},
    };
    for (const Case& c : cases) {
        // Both outputs start with a text of their own, so a call that leaves one untouched fails,
        // also for the empty file name.
        QString oboz = QStringLiteral("x");
        QString naim = QStringLiteral("x");
        FileNameSubstitutes(u(c.file), oboz, naim);
        EXPECT_EQ(oboz, u(c.oboz)) << c.file;
        EXPECT_EQ(naim, u(c.naim)) << c.file;
    }
}

TEST(TitleTransferRules, ColoursAndModelSubstitutes)
{
    EXPECT_EQ(TitleFieldColor(u("Вал\r\nбольшой"), u("Вал  большой "), false), TitleFieldWhite)
        << "compared on one line";
    EXPECT_EQ(TitleFieldColor(u("Вал"), u("Ось"), false), TitleFieldChanged);
    // The same two texts as before: with the last argument true a difference is no longer
    // coloured.
    EXPECT_EQ(TitleFieldColor(u("Вал"), u("Ось"), true), TitleFieldWhite);
    // Nothing differs here, yet the word for a blank workpiece gets its own colour.
    EXPECT_EQ(TitleFieldColor(u("Заготовка АБВГ.1"), u("Заготовка АБВГ.1"), false),
              TitleFieldBlank);
    EXPECT_EQ(BlankFieldColor(), 0xFFCD99u);
    // The word is found in spite of the blank inside it. This rule only moves between white and
    // the blank's colour: a field already marked as changed keeps its mark, and a material that is
    // no blank goes back to white.
    EXPECT_EQ(MaterialFieldColor(TitleFieldWhite, u("За гот. АБВГ")), TitleFieldBlank);
    EXPECT_EQ(MaterialFieldColor(TitleFieldChanged, u("Заготовка")), TitleFieldChanged);
    EXPECT_EQ(MaterialFieldColor(TitleFieldBlank, u("Сталь 45")), TitleFieldWhite);

    oneLineValue(25) = u("АБВГ.301100.000");
    // A field of blanks counts as empty and takes the drawing's value from the row; a filled one
    // keeps its own text.
    EXPECT_EQ(FieldOrDrawingValue(u("  "), 25), u("АБВГ.301100.000"));
    EXPECT_EQ(FieldOrDrawingValue(u("АБВГ.1"), 25), u("АБВГ.1"));
    EXPECT_EQ(FieldOrDrawingValue(QString(), 26), QString());
    // Row 38 is refused with an exception, so a caller cannot count on an empty text for a wrong
    // row.
    EXPECT_THROW(FieldOrDrawingValue(QString(), 38), rt::Error);
}

TEST(TitleTransferWindow, DateFieldsAndTheDateOfAFilledRow)
{
    setTitleClock();
    TitleWindow w;
    w.box("txtDesi").setText(u("Иванов"));
    w.check("chkDesd").setValue(1);
    // The decided date is returned and also written to the date box; both are checked, here and
    // below.
    EXPECT_EQ(TitleDateField(w.box("txtDesi"), w.box("txtDesd"), w.check("chkDesd"), u("01.02.26")),
              kTodayText);
    EXPECT_EQ(w.box("txtDesd").Text(), kTodayText);
    w.check("chkDesd").setValue(0);
    // The box held today's date from the step before. Unchecked, the date passed in comes back and
    // replaces it.
    EXPECT_EQ(TitleDateField(w.box("txtDesi"), w.box("txtDesd"), w.check("chkDesd"), u("01.02.26")),
              u("01.02.26"));
    EXPECT_EQ(w.box("txtDesd").Text(), u("01.02.26"));

    // Colouring a row with renewal on dates a filled name and empties the date of a blank one.
    w.check("chkDesd").setValue(2);
    wid::Label& label = *w.form.label(QStringLiteral("lblJob1"));
    // The box holds "Иванов", so it differs from the text passed in. The call returns the colour,
    // paints the box and the label with it, and writes the date box as well.
    EXPECT_EQ(TitleFieldBackColor(w.box("txtDesi"), u("Петров"), false, &w.check("chkDesd"),
                                  &w.box("txtDesd"), &label),
              TitleFieldChanged);
    EXPECT_EQ(w.box("txtDesi").BackColor(), TitleFieldChanged);
    EXPECT_EQ(label.BackColor(), TitleFieldChanged);
    EXPECT_EQ(w.box("txtDesd").Text(), kTodayText);
    w.box("txtDesi").setText(u(" "));
    // The label may be left out. A name of one blank counts as no name, so its date goes.
    TitleFieldBackColor(w.box("txtDesi"), u(" "), false, &w.check("chkDesd"), &w.box("txtDesd"));
    EXPECT_EQ(w.box("txtDesd").Text(), QString());
}

TEST(TitleTransferWindow, FormShowsWhatTheDocumentAndTheModelGive)
{
    setTitleClock();
    TitleWindow w;
    // Has to be checked before the reading, which drops the project index otherwise.
    w.check("chkProj").setValue(1);
    w.rec.aProjFirst(u("ПР1"));
    // With a dash here the window shows "Нов." in txtIzml, although the record holds "Зам.".
    w.rec.aIzmeFirst(u("—"));
    w.rec.aIzmlFirst(u("Зам."));
    w.rec.aMass(u(" 12,5 "));
    w.rec.TrueMass = u("3,2 кг");
    w.rec.aMateFirst(u("Заготовка АБВГ.301100.005"));
    w.rec.aDesiFirst(u("Иванов"));
    w.rec.aDesdFirst(u("01.02.26"));
    w.check("chkDesd").setValue(1);
    w.rec.aFile(u("Мои документы/Проект/Вал.idw")); // a drawing without title block
    // Emptied so that no drawing value fills the designation and the file name is used. "Вал" has
    // no blank to divide at, so the name field stays empty.
    oneLineValue(25).clear();
    oneLineValue(28) = u("Сталь 20");        // not taken: the field has a value
    oneLineValue(34) = u("ООО «Приводмаш»"); // taken: the field is empty
    AttribsToForm(w.form, w.rec, w.frame);

    EXPECT_EQ(w.box("txtIzml").Text(), u("Нов."));
    EXPECT_EQ(w.box("txtMass").Text(), u("12,5"));
    EXPECT_EQ(w.box("txtMate").BackColor(), 0xFFCD99u);
    EXPECT_EQ(w.box("txtOboz").Text(), u("Вал"));
    EXPECT_EQ(w.box("txtNaim").Text(), QString());
    EXPECT_EQ(w.box("txtFirm").Text(), u("ООО «Приводмаш»"));
    EXPECT_EQ(w.box("txtDesd").Text(), kTodayText);
    EXPECT_EQ(w.rec.aDesd(), kTodayText) << "the record takes the decided date";
    EXPECT_EQ(w.form.statusBar()->panel(2)->text(), u("ESKD_A4v1"));
    EXPECT_EQ(w.box("txtProj").Text(), u("ПР1"));
    EXPECT_EQ(w.check("chkLU").Value(), 0);

    // Written back: the typed mass keeps its blanks while red, the model's fills the field.
    w.box("txtMass").setForeColor(TitleTextRed);
    // The writing back takes the file name from the window, so the window must know it first.
    w.form.setDocFile(w.rec.aFile());
    bool spec = false;
    TitleFormToAttribs(w.form, w.rec, w.frame, spec);
    EXPECT_EQ(w.rec.aMass(), u(" 12,5 "));
    EXPECT_EQ(w.rec.aFirm(), u("ООО «Приводмаш»"));
    EXPECT_EQ(w.rec.aForm(), u("A4"));
    // Empty literas are stored as two commas, and the box is brought to the same text.
    EXPECT_EQ(w.rec.aLite(), u(",,"));
    EXPECT_EQ(w.box("txtLite").Text(), u(",,"));

    // Unchecked project box: the document's project index is dropped, by the click and by
    // the next reading.
    w.check("chkProj").setValue(0);
    EXPECT_EQ(w.box("txtProj").Text(), QString());
    EXPECT_EQ(w.rec.aProj(), QString());
    w.rec.aProj(u("ПР2"));
    AttribsToForm(w.form, w.rec, w.frame);
    EXPECT_EQ(w.box("txtProj").Text(), QString());
    EXPECT_EQ(w.rec.aProj(), QString());
}

TEST(TitleTransferWindow, ATitlePageTakesTheApprovalSheetOff)
{
    TitleWindow w;
    w.check("chkProj").setValue(1);
    w.rec.aProjFirst(u("ПР1"));
    w.rec.ObozLUFirst(u("АБВГ.301100.001-ЛУ"));
    AttribsToForm(w.form, w.rec, w.frame);
    EXPECT_EQ(w.check("chkLU").Value(), 1);
    EXPECT_TRUE(w.check("chkLU").isEnabled());
    EXPECT_EQ(w.box("txtObozLU").Text(), u("АБВГ.301100.001-ЛУ"));

    // A title page and an approval sheet exclude each other: the reading clears and disables
    // chkLU, although the approval designation was put in the record above.
    w.rec.TitYes(u("Да"));
    AttribsToForm(w.form, w.rec, w.frame);
    EXPECT_EQ(w.check("chkLU").Value(), 0);
    EXPECT_FALSE(w.check("chkLU").isEnabled());
    EXPECT_EQ(w.box("txtObozLU").Text(), QString());
    // The form is never shown in this test, so visibility is asked relative to it; isVisible would
    // be false for each widget.
    EXPECT_FALSE(w.box("txtObozLU").isVisibleTo(&w.form));
    EXPECT_EQ(w.check("chkTitPage").Value(), 1);
    EXPECT_TRUE(w.form.controls().widget(QStringLiteral("cmdTitPage"))->isVisibleTo(&w.form));
}

TEST(TitleTransferWindow, AFailureIsShownWithTheProcedureName)
{
    TitleWindow w;
    const testing_support::ScriptedResponder& messages = w.messages;
    // No project index and no CAD connection to ask for the active project.
    w.rec.aIzmeFirst(u("1"));
    AttribsToForm(w.form, w.rec, w.frame);
    // Asserted, not just expected, because front() below needs an entry.
    ASSERT_EQ(messages.texts().size(), 1);
    EXPECT_TRUE(messages.texts().front().startsWith(u("AttribsToForm: ")))
        << messages.texts().front().toStdString();
    EXPECT_EQ(w.box("txtIzme").Text(), u("1")) << "the fields filled so far stay";
}

TEST(TitleTransferWindow, TheFileNameIsTheOneTheWindowRead)
{
    TitleWindow w;
    w.form.setWindowTitle(u("Велто 3.07 Inventor - [Вал [исп. 2].idw]"));
    w.form.setDocFile(u("Вал [исп. 2].idw"));
    bool spec = false;
    TitleFormToAttribs(w.form, w.rec, w.frame, spec);
    // The caption's text between the first brackets gave "Вал [исп. 2".
    EXPECT_EQ(w.rec.aFile(), u("Вал [исп. 2].idw"));
    // For a part or an assembly the record gets no file name, although the window still holds one.
    // The flags are raised one at a time, so each is shown to be enough by itself.
    ctx().ActiveIsPart = true;
    TitleFormToAttribs(w.form, w.rec, w.frame, spec);
    EXPECT_EQ(w.rec.aFile(), QString());
    ctx().ActiveIsPart = false;
    ctx().ActiveIsAssembly = true;
    TitleFormToAttribs(w.form, w.rec, w.frame, spec);
    EXPECT_EQ(w.rec.aFile(), QString());
}

TEST(TitleTransferWindow, SpecificationNameIsBroughtToOneLine)
{
    TitleWindow w;
    // The line break becomes one blank, and the blanks around the hyphen go: "ленточный  -  1"
    // ends as "ленточный-1".
    w.box("txtNaim").setText(u("Привод\r\nленточный  -  1"));
    bool spec = true;
    TitleFormToAttribs(w.form, w.rec, w.frame, spec);
    EXPECT_EQ(w.rec.aNaimDB(), u("Привод ленточный-1"));
}

TEST(TitleTransferWindow, ThePartMaterialIsTheChosenEntrysOwnName)
{
    CadWorld world;
    auto part = CadWorld::part(100, u("Сталь 45"), 7.826);
    part->componentDefinition->materials = {{u("Сталь 45"), 7.826}, {u("Алюминий 6061"), 2.7}};
    world.start({world.save(*part, u("Вал.ipt"))});
    Context& c = ctx();
    c.Velto = std::make_shared<clsVelto>(*c.settings, c.ProgramFolder, c.AttDoc,
                                         clsVelto::SessionAttach(c.cadSession));
    clsVelto& velto = *c.Velto;
    ASSERT_TRUE(velto.IsAIOpen());
    // Puts a new record into the context after clsVelto was built; the transfers below are given
    // that record.
    TitleWindow w;
    auto* mates = w.form.controls().as<wid::ImageCombo>(QStringLiteral("icMates"));
    bool spec = false;
    TitleFormToAttribs(w.form, w.rec, w.frame, spec);
    EXPECT_EQ(w.rec.aPartMate(), QString()) << "no entry chosen";
    // The density-first layout: the text before the five blanks is the density, not the name.
    mates->addEntry(u("2,7     Алюминий 6061"), QString(), u("Алюминий 6061"));
    // Selects the entry just added. Name and density are both stored, the density with its decimal
    // comma.
    mates->selectEntry(1);
    TitleFormToAttribs(w.form, w.rec, w.frame, spec);
    EXPECT_EQ(w.rec.aPartMate(), u("Алюминий 6061"));
    EXPECT_EQ(w.rec.aPartDens(), u("2,7"));
    // The aluminium entry is still chosen, so only this flag keeps it from replacing the record's
    // "Медь".
    spec = true;
    w.rec.aPartMate(u("Медь"));
    TitleFormToAttribs(w.form, w.rec, w.frame, spec);
    EXPECT_EQ(w.rec.aPartMate(), u("Медь")) << "the specification has no model material";
}

TEST(TitleTransferWindow, RoundTripKeepsTheRecordAndLeavesEveryFieldWhite)
{
    setTitleClock();
    TitleWindow w;
    w.check("chkProj").setValue(1);
    fillEveryField(w.rec);
    w.form.setDocFile(u("АБВГ.301100.001 Корпус редуктора.idw"));
    w.rec.aFile(w.form.DocFile());
    // Copied before the first transfer, since reading into the form can already change the record.
    clsAttDoc before = w.rec;
    AttribsToForm(w.form, w.rec, w.frame);
    bool spec = false;
    TitleFormToAttribs(w.form, w.rec, w.frame, spec);

    QStringList members;
    for (const TitleFieldRow& f : TitleFieldRows())
        members << f.member();
    // The extra rows' job and name are filled by the default texts and pick lists, not here.
    members << QStringLiteral("aIzmk") << QStringLiteral("aDat7") << QStringLiteral("aJob1")
            << QStringLiteral("aJob6") << QStringLiteral("ObozLU") << QStringLiteral("TitYes")
            << QStringLiteral("aFile");
    for (const QString& m : members)
        EXPECT_EQ(w.rec.TextByName(m), before.TextByName(m)) << m.toStdString();
    EXPECT_EQ(w.rec.aForm(), u("A4"));

    MarkModifiedTitleFields(w.form, w.rec, w.frame);
    for (const TitleFieldRow& f : TitleFieldRows())
        EXPECT_EQ(w.form.textBox(f.textBox())->BackColor(), TitleFieldWhite) << f.index;
    for (const char* label : {"lblOboz", "lblLiteBG", "lblMassBG", "lblScalBG"})
        EXPECT_EQ(w.form.label(QString::fromLatin1(label))->BackColor(), TitleFieldWhite) << label;

    // A field the user changed turns light green, and its box only.
    w.rec.aDesi(u("Петров"));
    MarkModifiedTitleFields(w.form, w.rec, w.frame);
    EXPECT_EQ(w.box("txtDesi").BackColor(), TitleFieldChanged);
    EXPECT_EQ(w.box("txtChec").BackColor(), TitleFieldWhite);
}
