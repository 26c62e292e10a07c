// The title-block editor's material picker, material field, approval sheet, suggestions,
// project index and first use, driven on the window offscreen.

#include "TitleEditorWorld.h"

#include "core/Settings.h"
#include "core/TextHelpers.h"
#include "platform/system/SettingsStore.h"
#include "platform/widgets/ImageCombo.h"
#include "platform/widgets/Label.h"
#include "platform/widgets/RedrawFreeze.h"
#include "platform/widgets/StatusPanel.h"
#include "platform/widgets/TriStateCheck.h"
#include "support/QtText.h"
#include "ui/title/TitleFieldRules.h"
#include "ui/title/TitleTransfer.h"

#include <QAbstractScrollArea>
#include <QAction>
#include <QApplication>
#include <QComboBox>
#include <QFontMetricsF>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QPushButton>
#include <QTest>
#include <QTimer>
#include <gtest/gtest.h>
#include <map>

using namespace velto;

namespace {

QJsonObject readJson(const QString& file)
{
    QFile in(file);
    EXPECT_TRUE(in.open(QIODevice::ReadOnly)) << file.toStdString();
    return QJsonDocument::fromJson(in.readAll()).object();
}

void writeJson(const QString& file, const QJsonObject& doc)
{
    QFile out(file);
    EXPECT_TRUE(out.open(QIODevice::WriteOnly | QIODevice::Truncate)) << file.toStdString();
    out.write(QJsonDocument(doc).toJson());
}

using Library = std::vector<std::pair<const char*, double>>;

const char* const kBodyPart = "АБВГ.731112.001 Корпус.ipt";
const char* const kBodyDrawing = "АБВГ.731112.001 Корпус.idw";

// The demo body's part made of `material`, its library the given one.
void bodyLibrary(TitleEditorWorld& t, const Library& library, const char* material)
{
    const QString file = t.demo(kBodyPart);
    QJsonObject doc = readJson(file);
    QJsonObject component = doc.value(QStringLiteral("component")).toObject();
    QJsonArray materials;
    for (const auto& [name, density] : library)
        materials.append(
            QJsonObject{{QStringLiteral("name"), u(name)}, {QStringLiteral("density"), density}});
    component.insert(QStringLiteral("materials"), materials);
    component.insert(QStringLiteral("material"), u(material));
    doc.insert(QStringLiteral("component"), component);
    QJsonArray sets = doc.value(QStringLiteral("propertySets")).toArray();
    QJsonObject tracking = sets.at(0).toObject();
    QJsonArray props = tracking.value(QStringLiteral("properties")).toArray();
    for (int i = 0; i < props.size(); ++i)
        if (props.at(i).toObject().value(QStringLiteral("name")) == QLatin1String("Material"))
            props.replace(i, QJsonObject{{QStringLiteral("name"), QStringLiteral("Material")},
                                         {QStringLiteral("value"), u(material)}});
    tracking.insert(QStringLiteral("properties"), props);
    sets.replace(0, tracking);
    doc.insert(QStringLiteral("propertySets"), sets);
    writeJson(file, doc);
}

// The demo body's drawing with the title block of the demo's assembly drawing, naming the
// body and the material.
void titledBody(TitleEditorWorld& t, const char* material)
{
    const QJsonObject assembly = readJson(t.demo("АБВГ.301100.000 СБ Привод.idw"));
    const QString file = t.demo(kBodyDrawing);
    QJsonObject doc = readJson(file);
    doc.insert(QStringLiteral("titleBlockDefinitions"),
               assembly.value(QStringLiteral("titleBlockDefinitions")));
    QJsonArray prompts;
    for (int i = 0; i < 46; ++i)
        prompts.append(QString());
    // OBOZ (twice), NAIM1 and MATE1 of the definition's prompts.
    prompts.replace(0, u("АБВГ.731112.001"));
    prompts.replace(18, u("АБВГ.731112.001"));
    prompts.replace(28, u("Корпус"));
    prompts.replace(31, u(material));
    QJsonArray sheets = doc.value(QStringLiteral("sheets")).toArray();
    QJsonObject sheet = sheets.at(0).toObject();
    sheet.insert(QStringLiteral("titleBlock"),
                 QJsonObject{{QStringLiteral("definition"), QStringLiteral("ESKD_A3h1")},
                             {QStringLiteral("promptStrings"), prompts}});
    sheets.replace(0, sheet);
    doc.insert(QStringLiteral("sheets"), sheets);
    writeJson(file, doc);
}

// The editor shown on the body's drawing, read.
struct BodyEditor {
    TitleEditorWorld t;
    frmTitle1* f = nullptr;

    BodyEditor(const Library& library, const char* material, const char* titleMaterial = nullptr)
    {
        t.withDatabase();
        bodyLibrary(t, library, material);
        if (titleMaterial) titledBody(t, titleMaterial);
        t.start({t.demo(kBodyDrawing)});
        f = &t.show();
    }
    wid::ImageCombo* picker() const
    {
        return f->controls().as<wid::ImageCombo>(QStringLiteral("icMates"));
    }
    std::shared_ptr<cadm::Document> part() const
    {
        return ctx().Velto->AipApp()->ItemByName(t.demo(kBodyPart));
    }
    QString partMaterial() const { return part()->componentDefinition->materialName; }
    // The model's mass as the mass field shows it.
    QString modelMass() const
    {
        return StripKg(ctx().Velto->GetComponentMass(ctx().settings->OnlyKg)).trimmed();
    }
    QString selectedTag() const
    {
        const int i = picker()->selectedIndex();
        return i > 0 ? picker()->entryKey(i) : QString();
    }
    int entryOf(const char* tag) const
    {
        for (int i = 1; i <= picker()->entryCount(); ++i)
            if (picker()->entryKey(i) == u(tag)) return i;
        return 0;
    }
    // The user chooses the entry of that material in the picker.
    void choose(const char* tag) const
    {
        const int i = entryOf(tag);
        ASSERT_GT(i, 0) << tag;
        picker()->setCurrentIndex(i - 1);
        Q_EMIT picker()->activated(i - 1);
    }
    QString text(const char* box) const { return t.text(box); }
    clsAttDoc& rec() const { return *ctx().AttDoc; }
};

const Library kDemoLibrary = {
    {"Сталь 45", 7.85}, {"Алюминий АД31", 2.7}, {"Резина", 1.3}, {"Сталь", 7.85}};

// The editor loaded on the demo database, no CAD document read.
struct PlainEditor {
    TitleEditorWorld t;
    frmTitle1* f = nullptr;

    PlainEditor()
    {
        t.withDatabase();
        if (!ctx().AttDoc) ctx().AttDoc = std::make_shared<clsAttDoc>();
        ctx().AttDoc->Clear();
        f = &t.load();
    }
    wid::TextBox* box(const char* name) const { return f->textBox(QString::fromLatin1(name)); }
    QString text(const char* name) const { return box(name)->Text(); }
    void type(const char* name, const QString& text) const { box(name)->setText(text); }
    clsAttDoc& rec() const { return *ctx().AttDoc; }
};

} // namespace

TEST(TitleMaterialsWindow, ThePickerListsTheLibraryAndReadingTheDocumentAssignsNothing)
{
    BodyEditor e({{"Сталь 45", 7.85}, {"Алюминий АК12", 2.65}, {"Бронза", 8.8}}, "Бронза",
                 "АК12 ГОСТ 1583-93");
    wid::ImageCombo* picker = e.picker();
    ASSERT_FALSE(picker->isHidden());
    ASSERT_EQ(picker->entryCount(), 3);
    QStringList tags, first;
    for (int i = 1; i <= 3; ++i) {
        tags << picker->entryKey(i);
        first << picker->entryText(i);
        EXPECT_EQ(picker->entryImageKey(i), u("mateai"));
    }
    EXPECT_EQ(tags, QStringList({u("Алюминий АК12"), u("Бронза"), u("Сталь 45")}));
    // The densities start within one blank of each other in the window's font.
    const QFontMetricsF metrics(e.f->font());
    double least = 1e9, most = 0;
    for (const QString& t : first) {
        const double x = metrics.horizontalAdvance(t.left(t.lastIndexOf(QLatin1Char(' ')) + 1));
        least = std::min(least, x);
        most = std::max(most, x);
    }
    EXPECT_LE(most - least, metrics.horizontalAdvance(QLatin1Char(' ')))
        << first.join('|').toStdString();
    EXPECT_EQ(e.selectedTag(), u("Алюминий АК12")) << "the material the designation maps to";
    // Reading assigned nothing: the part keeps its material and mass, and is not changed.
    EXPECT_EQ(e.partMaterial(), u("Бронза"));
    EXPECT_FALSE(e.part()->dirty);
    EXPECT_EQ(e.rec().aPartMate(), u("Бронза"));
    EXPECT_EQ(e.text("txtMass"), e.modelMass());

    // The layout switch keeps the selection and comes back to the same entries.
    auto* mates = e.f->controls().as<QPushButton>(QStringLiteral("cmdMates"));
    mates->click();
    EXPECT_TRUE(picker->entryText(1).trimmed().front().isDigit())
        << picker->entryText(1).toStdString();
    EXPECT_EQ(e.selectedTag(), u("Алюминий АК12"));
    mates->click();
    QStringList again;
    for (int i = 1; i <= 3; ++i)
        again << picker->entryText(i);
    EXPECT_EQ(again, first);
    EXPECT_EQ(e.selectedTag(), u("Алюминий АК12"));

    // Opening the list arms the timer that fits its height.
    picker->showPopup();
    EXPECT_TRUE(e.f->Timer1->isActive());
    EXPECT_EQ(e.f->Timer1->interval(), 30);
    picker->hidePopup();

    // The user's choice assigns it and shows the new mass without its unit.
    const QString before = e.text("txtMass");
    e.choose("Сталь 45");
    EXPECT_EQ(e.partMaterial(), u("Сталь 45"));
    EXPECT_EQ(e.rec().aPartMate(), u("Сталь 45"));
    EXPECT_EQ(e.text("txtMass"), e.modelMass());
    EXPECT_NE(e.text("txtMass"), before);
    EXPECT_FALSE(e.text("txtMass").contains(u("кг")));
    EXPECT_TRUE(e.t.w.messages.texts().isEmpty()) << e.t.w.messages.texts().join('|').toStdString();
}

TEST(TitleMaterialsWindow, AWideNameIsAssignedByItsTagAndARefusedChoiceChangesNothing)
{
    // A density of two whole digits has no blank of its own before it.
    const char* wide = "Свинец С1 ГОСТ 3778-98 листовой прокат";
    BodyEditor e({{wide, 11.34}, {"Бронза", 8.8}, {"Сталь 45", 7.85}}, "Сталь 45");
    const QString entry = e.picker()->entryText(e.entryOf(wide));
    ASSERT_FALSE(entry.contains(QString(5, QLatin1Char(' ')))) << entry.toStdString();
    e.choose(wide);
    EXPECT_EQ(e.partMaterial(), u(wide));
    EXPECT_EQ(e.rec().aPartMate(), u(wide));
    EXPECT_EQ(e.text("txtMass"), e.modelMass());
    EXPECT_FALSE(e.text("txtMass").contains(u("кг")));

    // The model no longer has the bronze the picker still offers: it refuses it.
    auto& materials = e.part()->componentDefinition->materials;
    materials.erase(std::remove_if(materials.begin(), materials.end(),
                                   [](const cadm::Material& m) { return m.name == u("Бронза"); }),
                    materials.end());
    const QString mass = e.text("txtMass");
    e.t.w.messages.clear();
    e.choose("Бронза");
    EXPECT_EQ(e.partMaterial(), u(wide));
    EXPECT_EQ(e.rec().aPartMate(), u(wide));
    EXPECT_EQ(e.text("txtMass"), mass);
    ASSERT_EQ(e.t.w.messages.texts().size(), 1);
    EXPECT_TRUE(e.t.w.messages.texts().front().startsWith(u("PartMaterialUpdate: ")));
}

TEST(TitleMaterialsWindow, AMaterialDesignationTakesTheLibraryMaterialItMapsTo)
{
    Library library = kDemoLibrary;
    library.push_back({"Default", 1.0});
    BodyEditor e(library, "Алюминий АД31");
    clsAttDoc& rec = e.rec();
    wid::StatusPanel* panel = e.f->statusBar()->panel(1);
    wid::TextBox* mass = e.f->textBox(QStringLiteral("txtMass"));

    e.f->LibrPartMaterialChange(rec, u("Сталь 45 ГОСТ 1050-2013"), panel);
    EXPECT_EQ(e.selectedTag(), u("Сталь 45"));
    EXPECT_EQ(e.partMaterial(), u("Сталь 45"));
    EXPECT_EQ(rec.aPartMate(), u("Сталь 45"));
    EXPECT_EQ(rec.aMate(), u("Сталь 45 ГОСТ 1050-2013"));
    EXPECT_EQ(mass->Text(), e.modelMass());
    EXPECT_EQ(panel->text(), QString());
    EXPECT_EQ(QApplication::overrideCursor(), nullptr) << "the pointer is given back";
    EXPECT_FALSE(wid::RedrawFreeze::isFrozen(e.f));

    // Not mapped: the library's default entry, the part left, no mass.
    e.f->LibrPartMaterialChange(rec, u("Сталь 50"), panel);
    EXPECT_EQ(e.selectedTag(), u("Default"));
    EXPECT_EQ(e.partMaterial(), u("Сталь 45"));
    EXPECT_EQ(rec.aPartMate(), QString());
    EXPECT_EQ(mass->Text(), QString());

    // Mapped to a material the part's library lacks: nothing shown, nothing assigned.
    mass->setText(u("9,42"));
    e.f->LibrPartMaterialChange(rec, u("БрО5Ц5С5 ГОСТ 613-79"), panel);
    EXPECT_EQ(e.picker()->selectedIndex(), 0);
    EXPECT_EQ(e.partMaterial(), u("Сталь 45"));
    EXPECT_EQ(mass->Text(), u("9,42"));

    // The model refuses the mapped material: the record and the mass stay as they were.
    auto& materials = e.part()->componentDefinition->materials;
    materials.erase(std::remove_if(materials.begin(), materials.end(),
                                   [](const cadm::Material& m) { return m.name == u("Сталь 45"); }),
                    materials.end());
    rec.aPartMate(u("Алюминий АД31"));
    rec.aPartDens(u("2,7"));
    rec.TrueMass = u("3,24 кг");
    mass->setText(u("3,24"));
    e.t.w.messages.clear();
    e.f->LibrPartMaterialChange(rec, u("Сталь 45 ГОСТ 1050-2013"), panel);
    EXPECT_EQ(rec.aPartMate(), u("Алюминий АД31"));
    EXPECT_EQ(rec.aPartDens(), u("2,7"));
    EXPECT_EQ(rec.TrueMass, u("3,24 кг"));
    EXPECT_EQ(mass->Text(), u("3,24"));
    EXPECT_EQ(e.t.w.messages.texts().size(), 1) << "PartMaterialUpdate says why";

    // Emptied while editing: no mass and no picker text, without the model.
    e.t.w.messages.clear();
    e.f->LibrPartMaterialChange(rec, QString(), panel);
    EXPECT_EQ(mass->Text(), QString());
    EXPECT_EQ(e.picker()->selectedIndex(), 0);
    EXPECT_EQ(rec.aPartMate(), u("Алюминий АД31"));
    EXPECT_TRUE(e.t.w.messages.texts().isEmpty());
}

TEST(TitleMaterialsWindow, AnAssemblyDrawingHasNoPickerAndItsMaterialGoesNowhere)
{
    TitleEditorWorld t;
    t.withDatabase();
    t.start({t.demo("АБВГ.301100.000 СБ Привод.idw")});
    frmTitle1& f = t.show();
    EXPECT_TRUE(f.controls().widget(QStringLiteral("icMates"))->isHidden());
    EXPECT_TRUE(f.controls().widget(QStringLiteral("cmdMates"))->isHidden());
    clsAttDoc& rec = *ctx().AttDoc;
    const QString mate = rec.aMate();
    f.textBox(QStringLiteral("txtMass"))->setText(u("8,5"));
    f.LibrPartMaterialChange(rec, u("Сталь 45 ГОСТ 1050-2013"), f.statusBar()->panel(1));
    EXPECT_EQ(rec.aMate(), mate);
    EXPECT_EQ(t.text("txtMass"), u("8,5"));
}

// Reading a drawing must not write the model; the user's choices afterwards do.
TEST(TitleMaterialsWindow, ReadingShowsTheMappedMaterialAndTheUsersChoicesAssign)
{
    Library library = kDemoLibrary;
    library.push_back({"Сталь 40Х", 7.82});
    BodyEditor e(library, "Алюминий АД31", "Сталь 45 ГОСТ 1050-2013");
    ASSERT_EQ(e.text("txtMate"), u("Сталь 45 ГОСТ 1050-2013"));
    EXPECT_EQ(e.selectedTag(), u("Сталь 45"));
    EXPECT_EQ(e.partMaterial(), u("Алюминий АД31"));
    EXPECT_FALSE(e.part()->dirty);
    EXPECT_EQ(e.rec().aPartMate(), u("Алюминий АД31"));
    const QString aluminium = e.modelMass();
    EXPECT_EQ(e.text("txtMass"), aluminium);

    e.choose("Сталь 45");
    EXPECT_EQ(e.partMaterial(), u("Сталь 45"));
    EXPECT_TRUE(e.part()->dirty);
    EXPECT_NE(e.text("txtMass"), aluminium);

    // A material stored on one line, chosen from the pick list, goes to the part.
    QComboBox* list = e.f->floatList();
    e.f->FloatListShow(*e.f->textBox(QStringLiteral("txtMate")));
    list->setEditText(u("Сталь 40Х ГОСТ 4543-2016"));
    QTest::keyClick(list, Qt::Key_Return);
    EXPECT_EQ(e.text("txtMate"), u("Сталь 40Х ГОСТ 4543-2016"));
    EXPECT_EQ(e.partMaterial(), u("Сталь 40Х"));
    EXPECT_EQ(e.selectedTag(), u("Сталь 40Х"));
    EXPECT_EQ(e.text("txtMass"), e.modelMass());

    // Typing a material after the reading assigns nothing.
    e.f->textBox(QStringLiteral("txtMate"))->setText(u("Сталь 45 ГОСТ 1050-2013"));
    EXPECT_EQ(e.partMaterial(), u("Сталь 40Х"));
    EXPECT_TRUE(e.t.w.messages.texts().isEmpty()) << e.t.w.messages.texts().join('|').toStdString();
}

// A material chosen in the floating list is painted at once and the window goes on painting.
// The part's new material is looked up while the window is frozen and its status text serves
// the event queue there: the window's due repaint was lost, and the closed list's picture
// stayed over the fields until the next click.
TEST(TitleMaterialsWindow, AMaterialChosenInTheListIsPaintedAndTheWindowGoesOnPainting)
{
    BodyEditor e(kDemoLibrary, "Алюминий АД31");
    ASSERT_TRUE(QTest::qWaitForWindowExposed(e.f));
    struct Paints : QObject {
        std::map<QObject*, int> count;
        bool eventFilter(QObject* watched, QEvent* ev) override
        {
            if (ev->type() == QEvent::Paint) ++count[watched];
            return false;
        }
    } paints;
    // Where a field's text is painted: the editor, or the viewport of a multi-line one.
    const auto face = [&e](const char* box) -> QObject* {
        QWidget* editor = e.f->textBox(QString::fromLatin1(box))->editor();
        auto* area = qobject_cast<QAbstractScrollArea*>(editor);
        return area ? area->viewport() : editor;
    };
    const auto settle = [] {
        for (int i = 0; i < 5; ++i)
            QApplication::processEvents();
    };
    for (const char* box : {"txtMate", "txtNaim"})
        face(box)->installEventFilter(&paints);
    e.f->textBox(QStringLiteral("txtMate"))->setFocus();
    e.f->FloatListShow(*e.f->textBox(QStringLiteral("txtMate")));
    settle();
    QComboBox* list = e.f->floatList();
    const int steel = list->findText(u("Сталь 45 ГОСТ 1050-2013"));
    ASSERT_GT(steel, 0);
    paints.count.clear();
    list->setCurrentIndex(steel);
    Q_EMIT list->activated(steel);
    settle();
    ASSERT_EQ(e.partMaterial(), u("Сталь 45"));
    EXPECT_GT(paints.count[face("txtMate")], 0) << "the chosen material is painted";
    e.f->textBox(QStringLiteral("txtNaim"))->setText(u("Корпус литой"));
    settle();
    EXPECT_GT(paints.count[face("txtNaim")], 0) << "a later change is painted too";
}

// The demo as the command shows it: the picker lists the body's library, a choice assigns.
TEST(TitleMaterialsWindow, TheDemoBodysPickerAssignsTheChosenMaterial)
{
    TitleEditorWorld t;
    t.withDatabase();
    t.start({t.demo(kBodyDrawing)});
    frmTitle1& f = t.show();
    auto* picker = f.controls().as<wid::ImageCombo>(QStringLiteral("icMates"));
    ASSERT_FALSE(picker->isHidden());
    QStringList tags;
    int steel = 0;
    for (int i = 1; i <= picker->entryCount(); ++i) {
        tags << picker->entryKey(i);
        if (picker->entryKey(i) == u("Сталь 45")) steel = i;
    }
    EXPECT_EQ(tags, QStringList({u("Алюминий АД31"), u("Резина"), u("Сталь"), u("Сталь 45")}));
    ASSERT_GT(steel, 0);
    picker->setCurrentIndex(steel - 1);
    Q_EMIT picker->activated(steel - 1);
    auto body = ctx().Velto->AipApp()->ItemByName(t.demo(kBodyPart));
    EXPECT_EQ(body->componentDefinition->materialName, u("Сталь 45"));
    EXPECT_EQ(t.text("txtMass"), u("9,4"));
    EXPECT_TRUE(t.w.messages.texts().isEmpty()) << t.w.messages.texts().join('|').toStdString();
}

// A material typed into its list and left by a click on another field is taken, and the clicked
// field keeps the focus with its own list open. (The material choice took the focus back to the
// material field, then to "Ввод".)
TEST(TitleMaterialsWindow, AMaterialListLeftForAnotherFieldGivesThatFieldItsList)
{
    BodyEditor e(kDemoLibrary, "Алюминий АД31");
    QApplication::setActiveWindow(e.f);
    const auto at = [&e](const char* box) {
        QWidget* editor = e.f->textBox(QString::fromLatin1(box))->editor();
        return e.f->windowHandle()->mapFromGlobal(editor->mapToGlobal(editor->rect().center()));
    };
    QTest::mouseDClick(e.f->windowHandle(), Qt::LeftButton, {}, at("txtMate"));
    QApplication::processEvents();
    ASSERT_EQ(e.f->floatField(), u("txtMate"));
    QComboBox* list = e.f->floatList();
    list->setEditText(u("Сталь 45 ГОСТ 1050-2013"));
    QTest::mouseClick(e.f->windowHandle(), Qt::LeftButton, {}, at("txtDesi"));
    QApplication::processEvents();
    EXPECT_EQ(SingleLine(e.text("txtMate")), u("Сталь 45 ГОСТ 1050-2013"));
    EXPECT_EQ(e.partMaterial(), u("Сталь 45"));
    EXPECT_EQ(e.f->floatField(), u("txtDesi"));
    EXPECT_TRUE(list->hasFocus());
}

TEST(TitleMaterialField, ABlanksTextChangesOnlyByItsLineBreaks)
{
    PlainEditor e;
    const QString two = u("Заготовка\r\nКруг 30 ГОСТ 2590-2006");
    const QString one = u("Заготовка Круг 30 ГОСТ 2590-2006");
    e.rec().aMateFirst(two);
    e.rec().aMate(two);
    wid::TextBox* mate = e.box("txtMate");
    mate->setText(two);
    ASSERT_EQ(mate->Text(), two);
    EXPECT_EQ(mate->BackColor(), TitleFieldBlank);
    QWidget* editor = mate->editor();
    const auto key = [&](int caret, Qt::Key k, int selection = 0) {
        mate->setSelStart(caret);
        mate->setSelLength(selection);
        QTest::keyClick(editor, k);
    };

    key(11, Qt::Key_Backspace);
    EXPECT_EQ(mate->Text(), one);
    EXPECT_EQ(mate->SelStart(), 10) << "just after the blank";
    EXPECT_EQ(e.rec().aMate(), one);
    key(10, Qt::Key_Return);
    EXPECT_EQ(mate->Text(), two);
    EXPECT_EQ(mate->SelStart(), 11) << "at the start of the new line";
    key(9, Qt::Key_Delete);
    EXPECT_EQ(mate->Text(), one);
    EXPECT_EQ(mate->SelStart(), 9) << "just before the blank";
    key(4, Qt::Key_Return);
    EXPECT_EQ(mate->Text(), one) << "Enter between two letters";
    key(12, Qt::Key_X);
    EXPECT_EQ(mate->Text(), one) << "a typed letter";
    EXPECT_EQ(mate->SelStart(), 12);
    // Moving the caret or selecting with the keys leaves a selection alone.
    key(10, Qt::Key_Left, 4);
    EXPECT_EQ(mate->Text(), one);
    key(10, Qt::Key_X, 4);
    EXPECT_EQ(mate->Text(), u("Заготовка 30 ГОСТ 2590-2006")) << "the selected word goes";
    // Any other change, a paste as well, gives the record's text back.
    mate->setText(u("Сталь 45"));
    EXPECT_EQ(mate->Text(), u("Заготовка 30 ГОСТ 2590-2006"));
    EXPECT_EQ(e.rec().aMate(), u("Заготовка 30 ГОСТ 2590-2006"));
    EXPECT_EQ(mate->BackColor(), TitleFieldChanged);
}

TEST(TitleMaterialField, TheCatalogueColoursTheMaterialAndTheModeKeepsItWhite)
{
    PlainEditor e;
    ctx().ComputerName = u("KB-07");
    e.f->MateList = ctx().DesiDocDB->ExtractFromField(u("MATES"), u("MATE"), QString());
    const std::pair<const char*, quint32> cases[] = {{"Сталь 45 ГОСТ 1050-2013", 0x000000},
                                                     {"Сталь 50", 0xFF0000},
                                                     {"Сталь 45 ГОСТ\r\n1050-2013", 0x000000}};
    for (const auto& [mate, colour] : cases) {
        e.type("txtMate", u(mate));
        EXPECT_EQ(e.box("txtMate")->ForeColor(), colour) << mate;
        EXPECT_EQ(e.box("txtMate")->BackColor(), TitleFieldChanged) << mate;
    }

    // A document whose material is a blank: in the mode the field edits the default all the
    // same, and the default stored is what was typed, not the document's blank.
    const QString blank = u("Заготовка Круг 30 ГОСТ 2590-2006");
    e.rec().aMateFirst(blank);
    e.rec().aMate(blank);
    e.type("txtMate", blank);
    e.f->action(QStringLiteral("mnuSettDefu"))->trigger();
    ASSERT_TRUE(e.f->DefaultTextsMode());
    e.type("txtMate", u("Сталь 50"));
    EXPECT_EQ(e.text("txtMate"), u("Сталь 50"));
    EXPECT_EQ(e.box("txtMate")->BackColor(), TitleFieldWhite);
    e.f->mnuSettDefu_Click();
    dbc::Connection db(e.t.base);
    EXPECT_EQ(db.scalar(u("SELECT MATE FROM SETTS WHERE CMPU = 'KB-07'")).toString(),
              u("Сталь 50"));
    EXPECT_EQ(e.text("txtMate"), blank) << "the document's own material is back";
}

TEST(TitleApproval, TheApprovalSheetFollowsTheDesignationWhileAskedFor)
{
    PlainEditor e;
    wid::TriStateCheck* lu = e.f->check(QStringLiteral("chkLU"));
    wid::TextBox* sheet = e.box("txtObozLU");
    e.type("txtOboz", u("  АБВГ.123456.001  "));
    lu->setValue(1);
    EXPECT_FALSE(sheet->isHidden());
    EXPECT_EQ(sheet->Text(), u("АБВГ.123456.001 ЛУ"));
    e.type("txtOboz", u("АБВГ.123456.001 СБ"));
    EXPECT_EQ(sheet->Text(), u("АБВГ.123456.001 СБ-ЛУ"));
    EXPECT_EQ(sheet->ForeColor(), 0x000000u);
    sheet->setText(u("АБВГ.123456.001 СБ-ЛУ1"));
    EXPECT_EQ(sheet->ForeColor(), 0x0000FFu) << "typed by hand";
    sheet->setText(u("АБВГ.123456.001 СБ-ЛУ"));
    EXPECT_EQ(sheet->ForeColor(), 0x000000u);
    lu->setValue(0);
    EXPECT_TRUE(sheet->isHidden());
    EXPECT_EQ(sheet->Text(), QString());
    lu->setValue(2);
    EXPECT_FALSE(sheet->isHidden()) << "grey counts as checked";
    EXPECT_EQ(sheet->Text(), u("АБВГ.123456.001 СБ-ЛУ"));
    e.type("txtOboz", QString());
    EXPECT_EQ(sheet->Text(), QString());
}

TEST(TitleApproval, ASuggestionGoesIntoTheDesignationAndTheName)
{
    PlainEditor e;
    Context& c = ctx();
    auto* button = e.f->controls().as<QPushButton>(QStringLiteral("cmdToObozNaim"), 1);
    // The model's description, which the button keeps offering while the fields change.
    e.f->ModelDescription = u("АБВГ.123456.001 СБ Привод");
    struct Case {
        bool part, assembly, fromSpec;
        const char* oboz;
        const char* naim;
    } cases[] = {
        {false, true, false, "АБВГ.123456.001 СБ", "Привод"},
        {true, false, false, "АБВГ.123456.001", "СБ Привод"},
        {false, true, true, "АБВГ.123456.001", "СБ Привод"},
    };
    for (const Case& k : cases) {
        c.ModelIsPart = k.part;
        c.ModelIsAssembly = k.assembly;
        c.OpenedFromSpec = k.fromSpec;
        button->setToolTip(e.f->ModelDescription);
        e.f->cmdToObozNaim_Click(1);
        EXPECT_EQ(e.text("txtOboz"), u(k.oboz)) << k.part << k.fromSpec;
        EXPECT_EQ(e.text("txtNaim"), u(k.naim)) << k.part << k.fromSpec;
    }
    c.OpenedFromSpec = false;
    e.f->ModelDescription.clear();
    e.f->CommandToObozVisible();
    ASSERT_EQ(button->toolTip(), u("(пусто)"));
    button->click();
    EXPECT_EQ(e.text("txtOboz"), QString());
    EXPECT_EQ(e.text("txtNaim"), QString());
}

TEST(TitleApproval, TheProjectIndexFollowsItsBoxAndTheFirstUseIsChecked)
{
    PlainEditor e;
    Context& c = ctx();
    // Shown first: showing reads the active document (none here) into the record.
    QApplication::setActiveWindow(e.f);
    e.f->show();
    wid::TriStateCheck* renew = e.f->check(QStringLiteral("chkProj"));
    const auto stored = [&c] {
        return c.settingsStore
            ->read(c.ExeName, QStringLiteral("Settings"), QStringLiteral("RenewProject"))
            .value_or(QString());
    };
    e.rec().aProjFirst(u("РЦ_100"));
    e.type("txtProj", e.rec().aProj());
    ASSERT_EQ(renew->Value(), 1) << "renewed unless the user said otherwise";
    renew->setValue(0);
    EXPECT_EQ(e.text("txtProj"), QString());
    EXPECT_EQ(stored(), u("0"));
    EXPECT_EQ(c.settings->RenewProject, u("0"));
    // Unchecked, entering the field opens nothing and highlights nothing.
    wid::Label* label = e.f->label(QStringLiteral("lblProj"));
    label->setForeColor(0x808080);
    QFocusEvent in(QEvent::FocusIn, Qt::TabFocusReason);
    QApplication::sendEvent(e.box("txtProj")->editor(), &in);
    EXPECT_TRUE(e.f->floatList()->isHidden());
    EXPECT_EQ(label->ForeColor(), 0x808080u);
    renew->setValue(1);
    EXPECT_EQ(e.text("txtProj"), u("РЦ")) << "the loaded index as the record keeps it";
    EXPECT_EQ(stored(), u("1"));
    QApplication::sendEvent(e.box("txtProj")->editor(), &in);
    EXPECT_EQ(e.f->floatField(), u("txtProj"));
    EXPECT_EQ(label->ForeColor(), 0x000000u);
    QTest::keyRelease(e.f->floatList(), Qt::Key_Escape);

    // In the default-texts mode the box only stores its state.
    e.f->action(QStringLiteral("mnuSettDefu"))->trigger();
    e.type("txtProj", u("РЧ-50"));
    renew->setValue(0);
    EXPECT_EQ(e.text("txtProj"), u("РЧ-50"));
    EXPECT_EQ(stored(), u("0"));
    e.f->mnuSettDefu_Click();

    // The first use against the designation.
    e.type("txtOboz", u("АБВГ.123456.001 СБ"));
    const std::pair<const char*, bool> perv[] = {
        {"АБВГ.123456.001", false}, {"АБВГ.123456.001 ", true}, {"абвг.123456.001", true}};
    for (const auto& [text, wrong] : perv) {
        e.type("txtPerv", u(text));
        EXPECT_EQ(e.box("txtPerv")->ForeColor(), wrong ? 0x0000FFu : 0x000000u) << text;
        EXPECT_EQ(e.box("txtPerv")->editor()->font().bold(), wrong) << text;
    }
    e.type("txtOboz", u("АБВГ.123456.001"));
    e.type("txtPerv", u("что угодно"));
    EXPECT_EQ(e.box("txtPerv")->ForeColor(), 0x000000u);

    // A label click puts the focus into its field, which opens its list.
    Q_EMIT e.f->label(QStringLiteral("lblPerv"))->Click();
    EXPECT_EQ(e.f->floatField(), u("txtPerv"));
}
// The picker, the approval sheet's designation and the suggestions stand above the title
// frame: a click on them reaches them, not the frame.
TEST(TitleMaterialsWindow, TheControlsAboveTheTitleFrameTakeTheirClicks)
{
    TitleEditorWorld t;
    t.withDatabase();
    t.start({t.demo(kBodyDrawing)});
    frmTitle1& f = t.show();
    f.check(QStringLiteral("chkLU"))->setValue(1);
    QList<QWidget*> controls;
    for (const char* name : {"icMates", "cmdMates", "txtObozLU"})
        controls << f.controls().widget(QLatin1String(name));
    for (int i = 0; i < 2; ++i) {
        controls << f.controls().as<QWidget>(QStringLiteral("cmdToObozNaim"), i);
        controls.back()->show();
    }
    for (QWidget* w : controls) {
        ASSERT_TRUE(w->isVisible()) << w->objectName().toStdString();
        QWidget* at = f.centralWidget()->childAt(w->mapTo(f.centralWidget(), w->rect().center()));
        while (at && at != w && at->parentWidget() != f.centralWidget())
            at = at->parentWidget();
        EXPECT_EQ(at, w) << w->objectName().toStdString() << " is under "
                         << (at ? at->objectName().toStdString() : "nothing");
    }
}
