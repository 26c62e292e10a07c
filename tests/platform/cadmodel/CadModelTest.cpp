#include "platform/cadmodel/Application.h"
#include "platform/cadmodel/DocumentFile.h"
#include "platform/runtime/Error.h"

#include "support/TestSupport.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <functional>
#include <gtest/gtest.h>

using namespace cadm;

namespace {

std::shared_ptr<Document> makePart(double volume, const QString& material, double density)
{
    auto d = Document::create(kPartDocumentObject);
    d->componentDefinition->volume = volume;
    d->componentDefinition->materials = {{material, density}, {QStringLiteral("Резина"), 1.3}};
    d->componentDefinition->materialName = material;
    return d;
}

QString errorOf(const std::function<void()>& f)
{
    try {
        f();
    } catch (const rt::Error& e) {
        return e.description();
    }
    return QString();
}

// A temporary folder whose session file is the running application for the test's lifetime.
struct SessionFolder {
    QTemporaryDir dir;
    QString session = dir.filePath(QStringLiteral("session.json"));
    SessionFolder() { qputenv("VELTO_CAD_SESSION", session.toUtf8()); }
    ~SessionFolder() { qunsetenv("VELTO_CAD_SESSION"); }
    QString path(const char* rel) const { return dir.filePath(QString::fromUtf8(rel)); }
    // Writes the session an application leaves after the given steps, as a CAD application
    // that ends writes it.
    void write(const std::function<void(Application&)>& steps) const
    {
        Application app;
        app.sessionFile = session;
        steps(app);
        app.saveSession();
        app.flush();
    }
};

} // namespace

TEST(CadModel, SavedDocumentKeepsPropertiesAttributesAndPrompts)
{
    QTemporaryDir dir;
    auto d = Document::create(kDrawingDocumentObject);
    d->setDesignProperty(kPartNumberPos, QStringLiteral("АБВГ.123456.001"));
    d->setDesignProperty(kDescriptionPos, QStringLiteral("Корпус"));
    auto user = d->propertySets.ItemByFormatId(QLatin1String(kUserDefinedPropertiesId));
    user->Add(QStringLiteral(" "), QStringLiteral("Обозначение"));
    user->Add(QStringLiteral("Ось"), QStringLiteral("Наименование"));
    auto set = d->attributeSets.Add(QStringLiteral("Velto"));
    set->Add(QStringLiteral("B"), kStringType, QStringLiteral(" "));
    set->Add(QStringLiteral("A"), kIntegerType, 7);
    set->Add(QStringLiteral("C"), kDoubleType, 2.5);
    d->attributeSets.Add(QStringLiteral("TT"));

    auto def = std::make_shared<SketchDefinition>();
    def->name = QStringLiteral("ESKD_A3h1");
    auto box = std::make_shared<TextBox>();
    box->text = QStringLiteral("OBOZ");
    box->formattedText = QStringLiteral("<Prompt>OBOZ</Prompt>");
    box->rotation = 1.5707963;
    def->sketch.textBoxes.push_back(box);
    def->sketch.lines.push_back({{0, 0}, {18.5, 0}, 0.05});
    d->titleBlockDefinitions.push_back(def);
    for (int i = 0; i < 3; ++i) {
        auto s = std::make_shared<Sheet>();
        s->name = QStringLiteral("Лист:%1").arg(i + 1);
        d->sheets.push_back(s);
    }
    d->sheets[0]->titleBlock = std::make_shared<TitleBlock>();
    d->sheets[0]->titleBlock->definitionName = def->name;
    d->sheets[0]->titleBlock->promptStrings = {QStringLiteral("АБВГ.123456.001"), QString(),
                                               QStringLiteral(" ")};
    d->activeSheet = 1;

    const QString path = dir.filePath(QStringLiteral("Чертёж.idw"));
    writeDocument(*d, path);
    EXPECT_FALSE(d->dirty);
    auto r = readDocument(path);

    EXPECT_EQ(r->PartNumber(), QStringLiteral("АБВГ.123456.001"));
    EXPECT_EQ(r->designProperty(kDescriptionPos), QStringLiteral("Корпус"));
    auto ru = r->propertySets.Item(4);
    ASSERT_EQ(ru->Count(), 2);
    EXPECT_EQ(ru->Item(1).name, QStringLiteral("Обозначение"));
    EXPECT_EQ(ru->Item(1).value.toString(), QStringLiteral(" "));
    ASSERT_EQ(r->attributeSets.Count(), 2);
    auto rs = r->attributeSets.sets[0];
    ASSERT_EQ(rs->attributes.size(), 3u);
    EXPECT_EQ(rs->attributes[0].name, QStringLiteral("B"));
    EXPECT_EQ(rs->attributes[0].value.toString(), QStringLiteral(" "));
    EXPECT_EQ(rs->attributes[1].valueType, kIntegerType);
    EXPECT_EQ(rs->attributes[1].value.toInt(), 7);
    EXPECT_DOUBLE_EQ(rs->attributes[2].value.toDouble(), 2.5);
    EXPECT_EQ(r->attributeSets.sets[1]->name, QStringLiteral("TT"));
    ASSERT_EQ(r->sheets.size(), 3u);
    EXPECT_EQ(r->activeSheet, 1);
    EXPECT_EQ(r->sheets[0]->titleBlock->promptStrings, d->sheets[0]->titleBlock->promptStrings);
    auto rdef = r->TitleBlockDefinition(QStringLiteral("ESKD_A3h1"));
    ASSERT_TRUE(rdef);
    ASSERT_EQ(rdef->promptedTextBoxes().size(), 1u);
    EXPECT_EQ(rdef->promptedTextBoxes()[0]->formattedText, QStringLiteral("<Prompt>OBOZ</Prompt>"));
    EXPECT_DOUBLE_EQ(rdef->sketch.textBoxes[0]->rotation, 1.5707963);
}

TEST(CadModel, MalformedOrForeignFilesGiveAnErrorNamingTheFile)
{
    const QString truncated = testing_support::fixture(QStringLiteral("cad/truncated.ipt"));
    QString e = errorOf([&] { readDocument(truncated); });
    EXPECT_TRUE(e.contains(truncated)) << e.toStdString();
    EXPECT_TRUE(e.contains(QStringLiteral("повреждён"))) << e.toStdString();

    const QString future = testing_support::fixture(QStringLiteral("cad/future-version.ipt"));
    e = errorOf([&] { readDocument(future); });
    EXPECT_TRUE(e.contains(future) && e.contains(QStringLiteral("версия"))) << e.toStdString();

    QTemporaryDir dir;
    const QString wrongType = dir.filePath(QStringLiteral("x.iam"));
    testing_support::writeFile(wrongType,
                               R"({"format":"velto-cad-document","version":1,"type":"part"})");
    EXPECT_TRUE(errorOf([&] { readDocument(wrongType); }).contains(wrongType));
    const QString badField = dir.filePath(QStringLiteral("y.idw"));
    testing_support::writeFile(
        badField, R"({"format":"velto-cad-document","version":1,"type":"drawing","sheets":5})");
    EXPECT_TRUE(errorOf([&] { readDocument(badField); }).contains(QStringLiteral("sheets")));
    EXPECT_TRUE(errorOf([&] {
                    readDocument(dir.filePath(QStringLiteral("missing.ipt")));
                }).contains(QStringLiteral("missing.ipt")));
}

TEST(CadModel, MassFollowsMaterialAndAssembliesSumTheirComponents)
{
    QTemporaryDir dir;
    auto part = makePart(100, QStringLiteral("Сталь"), 7.85);
    EXPECT_DOUBLE_EQ(part->componentDefinition->massProperties().mass, 0.785);
    part->componentDefinition->materialName = QStringLiteral("Резина");
    EXPECT_DOUBLE_EQ(part->componentDefinition->massProperties().mass, 0.13);
    part->componentDefinition->materialName = QStringLiteral("Сталь");
    part->componentDefinition->centerOfMass = {0, 0, 2};
    writeDocument(*part, dir.filePath(QStringLiteral("parts/Деталь.ipt")));

    auto asm_ = Document::create(kAssemblyDocumentObject);
    for (int i = 0; i < 3; ++i) {
        auto o = std::make_shared<Occurrence>();
        o->name = QStringLiteral("Деталь:%1").arg(i + 1);
        o->referencedFile = dir.filePath(QStringLiteral("parts/Деталь.ipt"));
        o->position = {double(i) * 10, 0, 0};
        o->suppressed = i == 2;
        asm_->componentDefinition->occurrences.push_back(o);
    }
    const QString asmPath = dir.filePath(QStringLiteral("Сборка.iam"));
    writeDocument(*asm_, asmPath);
    // References are written relative to the referring file.
    EXPECT_TRUE(testing_support::readFile(asmPath).contains("parts/Деталь.ipt"));
    EXPECT_FALSE(testing_support::readFile(asmPath).contains(dir.path().toUtf8()));

    Application app;
    auto opened = app.Open(asmPath);
    MassProperties mp = opened->componentDefinition->massProperties();
    EXPECT_NEAR(mp.mass, 1.57, 1e-12); // the suppressed one left out
    EXPECT_NEAR(mp.centerOfMass.x, 5, 1e-12);
    EXPECT_NEAR(mp.centerOfMass.z, 2, 1e-12);
    EXPECT_EQ(app.Documents().size(), 2u); // the part is loaded once, unseen
    EXPECT_EQ(app.VisibleDocuments().size(), 1u);
}

TEST(CadModel, SessionIsTheRunningApplication)
{
    SessionFolder folder;
    Session cad;
    EXPECT_EQ(cad.Running(), nullptr);

    const QString partFile = folder.path("a/Деталь.ipt");
    writeDocument(*makePart(10, QStringLiteral("Сталь"), 7.85), partFile);
    folder.write([&](Application& app) {
        app.softwareVersionMajor = 15;
        app.Open(partFile);
        app.Add(kDrawingDocumentObject);
    });
    auto running = cad.Running();
    ASSERT_TRUE(running);
    EXPECT_EQ(cad.Running(), running); // the same session, the same instance
    EXPECT_EQ(running->softwareVersionMajor, 15);
    ASSERT_EQ(running->VisibleDocuments().size(), 2u);
    auto drawing = running->ActiveDocument();
    EXPECT_TRUE(drawing->isDrawing());
    EXPECT_TRUE(drawing->fullFileName.isEmpty()); // never saved: kept for its user, no name
    EXPECT_EQ(drawing->fullDocumentName, QStringLiteral("Чертеж1"));

    // A change is written back when the program ends.
    auto p = running->ItemByName(partFile);
    ASSERT_TRUE(p);
    p->setDesignProperty(kPartNumberPos, QStringLiteral("АБВГ.1"));
    cad.shutdown();
    EXPECT_EQ(readDocument(partFile)->PartNumber(), QStringLiteral("АБВГ.1"));

    QFile::remove(folder.session);
    EXPECT_EQ(cad.Running(), nullptr);
}

// Reopening a session activated every document in turn, so the last listed one won over the
// session's own active document.
TEST(CadModel, SessionKeepsItsActiveDocument)
{
    SessionFolder folder;
    Session cad;
    writeDocument(*makePart(10, QStringLiteral("Сталь"), 7.85), folder.path("A.ipt"));
    writeDocument(*makePart(20, QStringLiteral("Сталь"), 7.85), folder.path("B.ipt"));
    folder.write([&](Application& app) {
        auto a = app.Open(folder.path("A.ipt"));
        app.Open(folder.path("B.ipt"));
        app.Activate(a);
    });
    auto running = cad.Running();
    ASSERT_TRUE(running);
    EXPECT_TRUE(running->ActiveDocument()->fullFileName.endsWith(QStringLiteral("A.ipt")));
    cad.shutdown();
}

TEST(CadModel, AttributeAndPropertyNamesAreUnique)
{
    AttributeSets sets;
    sets.Add(QStringLiteral("Velto"))->Add(QStringLiteral("X"), kIntegerType, 1);
    EXPECT_THROW(sets.Add(QStringLiteral("Velto")), rt::Error);
    EXPECT_THROW(
        sets.Item(QStringLiteral("Velto"))->Add(QStringLiteral("X"), kStringType, QString()),
        rt::Error);
    ComponentDefinition def;
    auto a = def.AddWorkPoint({});
    auto b = def.AddWorkPoint({});
    EXPECT_TRUE(def.RenameWorkPoint(*a, QStringLiteral("Центр масс:1")));
    EXPECT_FALSE(def.RenameWorkPoint(*b, QStringLiteral("Центр масс:1")));
    EXPECT_NE(b->name, QStringLiteral("Центр масс:1"));
}

TEST(CadModel, ReferencesResolveAgainstTheReferringFolder)
{
    struct {
        const char* ref;
        const char* abs;
    } cases[] = {
        {"a/b.ipt", "/w/p/a/b.ipt"},
        {"../c.ipt", "/w/c.ipt"},
        {"./d.ipt", "/w/p/d.ipt"},
        {"..\\e\\f.ipt", "/w/e/f.ipt"},
        {"/abs/g.ipt", "/abs/g.ipt"},
        {"x//y.ipt", "/w/p/x/y.ipt"},
        {".hidden/h.ipt", "/w/p/.hidden/h.ipt"},
        {"a/../i.ipt", "/w/p/i.ipt"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(resolvePath(QStringLiteral("/w/p"), QString::fromUtf8(c.ref)),
                  QString::fromUtf8(c.abs))
            << c.ref;
    EXPECT_EQ(relativePath(QStringLiteral("/w/p"), QStringLiteral("/w/c.ipt")),
              QStringLiteral("../c.ipt"));
}

// The numbers are those of the CAD automation interface: callers and stored files use them.
TEST(CadModel, EnumerationValuesOfTheAutomationInterface)
{
    const std::pair<int, int> values[] = {{kPartDocumentObject, 12290},
                                          {kAssemblyDocumentObject, 12291},
                                          {kDrawingDocumentObject, 12292},
                                          {kCustomDrawingSheetSize, 9986},
                                          {kA0DrawingSheetSize, 9993},
                                          {kA4DrawingSheetSize, 9997},
                                          {kDefaultPageOrientation, 10241},
                                          {kPortraitPageOrientation, 10243},
                                          {kIntegerType, 14593},
                                          {kStringType, 14595},
                                          {kAlignTextLeft, 19970},
                                          {kAlignTextUpper, 25603},
                                          {kNormalBOMStructure, 51970},
                                          {kPhantomBOMStructure, 51971},
                                          {kPartComponentDefinitionObject, 83886592},
                                          {kVirtualComponentDefinitionObject, 100675072},
                                          {kLeaderNoteObject, 117473024},
                                          {kStandardDrawingViewType, 10501},
                                          {kStructured, 46593},
                                          {kModelDataBOMViewType, 62465}};
    for (const auto& [value, expected] : values)
        EXPECT_EQ(value, expected);
}

TEST(CadModel, SheetsAndTitleBlockDefinitions)
{
    auto d = Document::create(kDrawingDocumentObject);
    auto s1 = d->AddSheet(kA4DrawingSheetSize, kPortraitPageOrientation);
    EXPECT_DOUBLE_EQ(s1->width, 21.0);
    EXPECT_DOUBLE_EQ(s1->height, 29.7);
    d->AddSheet();
    d->AddSheet();
    d->ActivateSheet(2);
    d->DeleteSheet(1);
    EXPECT_EQ(d->sheets.size(), 2u);
    // The names follow the sheets' places: the third sheet is now the second.
    EXPECT_EQ(d->ActiveSheet()->name, QStringLiteral("Лист:2"));
    d->sheets[0]->name = QStringLiteral("Общий вид:1");
    d->sheets[1]->name = QStringLiteral("Без номера");
    d->AddSheet();
    EXPECT_EQ(d->sheets[0]->name, QStringLiteral("Общий вид:1"));
    EXPECT_EQ(d->sheets[1]->name, QStringLiteral("Без номера"));
    EXPECT_EQ(d->sheets[2]->name, QStringLiteral("Лист:3"));
    d->DeleteSheet(2);
    EXPECT_THROW(d->ActivateSheet(5), rt::Error);

    auto def = std::make_shared<SketchDefinition>();
    def->name = QStringLiteral("ESKD_A4v1");
    auto box = std::make_shared<TextBox>();
    box->formattedText = QStringLiteral("<Prompt>NAIM</Prompt>");
    def->sketch.textBoxes.push_back(box);
    d->titleBlockDefinitions.push_back(def);
    EXPECT_FALSE(d->TitleBlockDefinitionInUse(def->name));
    s1->titleBlock = std::make_shared<TitleBlock>();
    s1->titleBlock->definitionName = def->name;
    EXPECT_TRUE(d->TitleBlockDefinitionInUse(def->name));

    auto target = Document::create(kDrawingDocumentObject);
    auto copy = d->CopyTitleBlockDefinitionTo(def->name, *target);
    copy->sketch.textBoxes[0]->formattedText = QStringLiteral("changed");
    EXPECT_EQ(box->formattedText, QStringLiteral("<Prompt>NAIM</Prompt>")); // a copy of its own
    EXPECT_THROW(d->CopyTitleBlockDefinitionTo(QStringLiteral("нет"), *target), rt::Error);
    d->DeleteSheet(0);
    EXPECT_THROW(d->DeleteSheet(0), rt::Error);
}
