#include "platform/cadmodel/Application.h"
#include "platform/cadmodel/DocumentFile.h"
#include "platform/runtime/Error.h"

#include "AssemblyFile.h"
#include "support/TestSupport.h"

#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QTemporaryDir>
#include <algorithm>
#include <fcntl.h>
#include <functional>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <time.h>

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

// A field of the wrong JSON kind, or a whole number out of its range, once loaded silently
// (a number cast to int could even be undefined). Each is refused with the file and the field.
TEST(CadModel, FieldsOfTheWrongKindOrRangeAreRefusedNamingFileAndField)
{
    struct {
        const char* type;   // document type, also the extension
        const char* fields; // the rest of the root object
        const char* field;  // the field the error names
    } cases[] = {
        {"part", R"("component":{"volume":"12"})", "volume"},
        {"part", R"("component":{"centerOfMass":[true,false,1]})", "centerOfMass"},
        {"part", R"("component":5)", "component"},
        {"part", R"("component":{"materials":[{"name":"Сталь","density":"7,85"}]})", "density"},
        {"part", R"("component":{"bomStructure":1e308})", "bomStructure"},
        {"part", R"("component":{"workPoints":[{"name":"Т","visible":1}]})", "visible"},
        {"part", R"("attributeSets":[{"name":"S","attributes":[{"name":"a","type":"int"}]}])",
         "type"},
        {"part",
         R"("attributeSets":[{"name":"S","attributes":[{"name":"a","type":14593,"value":1.5}]}])",
         "value"},
        {"part",
         R"("attributeSets":[{"name":"S","attributes":[{"name":"a","type":14593,"value":1e308}]}])",
         "value"},
        {"part",
         R"("attributeSets":[{"name":"S","attributes":[{"name":"a","type":14595,"value":5}]}])",
         "value"},
        {"part", R"("attributeSets":[{"name":7,"attributes":[]}])", "name"},
        {"part", R"("propertySets":[{"formatId":"{X}","properties":[{"name":"p","value":[1]}]}])",
         "value"},
        // a set's name, of a standard set as of another, was never checked
        {"part", R"("propertySets":[{"formatId":"{X}","name":7}])", "name"},
        {"part", R"("propertySets":[{"formatId":"{X}","name":["a"]}])", "name"},
        {"part",
         R"("propertySets":[{"formatId":"{D5CDD505-2E9C-101B-9397-08002B2CF9AE}","name":{}}])",
         "name"},
        {"part",
         R"("propertySets":[{"formatId":"{32853F0F-3444-11D1-9E93-0060B03C1CA6}","name":true}])",
         "name"},
        {"part", R"("thumbnail":true)", "thumbnail"},
        {"assembly",
         R"("component":{"occurrences":[{"name":"a","file":"b.ipt","suppressed":"no"}]})",
         "suppressed"},
        {"assembly",
         R"("component":{"occurrences":[{"name":"a","file":"b.ipt","bomStructure":1}]})",
         "bomStructure"},
        {"assembly",
         R"("component":{"occurrences":[{"name":"a","file":"b.ipt","position":[1,2]}]})",
         "position"},
        {"drawing", R"("sheets":[{}],"activeSheet":1e308)", "activeSheet"},
        {"drawing", R"("sheets":[{}],"activeSheet":-1)", "activeSheet"},
        {"drawing", R"("sheets":[{}],"activeSheet":0.5)", "activeSheet"},
        {"drawing", R"("sheets":[{"size":1e10}])", "size"},
        {"drawing", R"("sheets":[{"orientation":"landscape"}])", "orientation"},
        {"drawing", R"("sheets":[{"width":false}])", "width"},
        {"drawing", R"("sheets":[{"border":"x"}])", "border"},
        {"drawing", R"("sheets":[{"border":{"margins":[1,2,"3",4]}}])", "margins"},
        {"drawing", R"("sheets":[{"border":{"margins":[1,2,3]}}])", "margins"},
        {"drawing", R"("sheets":[{"titleBlock":[]}])", "titleBlock"},
        {"drawing", R"("sheets":[{"sketches":[{"lines":[[0,0,"1",1]]}]}])", "lines"},
        {"drawing", R"("sheets":[{"sketches":[{"lines":[5]}]}])", "lines"},
        {"drawing", R"("sheets":[{"sketches":[{"textBoxes":[{"hJust":1.5}]}]}])", "hJust"},
        {"drawing", R"("sheets":[{"sketches":[{"textBoxes":[{"vJust":0}]}]}])", "vJust"},
        {"drawing", R"("sheets":[{"views":[{"scale":"1:2"}]}])", "scale"},
        {"drawing", R"("sheets":[{"partsLists":[{"level":3}]}])", "level"},
        {"drawing", R"("sheets":[{"customTables":[{"rows":[[1,2]]}]}])", "rows"},
        {"drawing", R"("sheets":[{"customTables":[{"columnWidths":[true]}]}])", "columnWidths"},
        {"drawing", R"("titleBlockDefinitions":[{"name":"x","sketch":[]}])", "sketch"},
    };
    QTemporaryDir dir;
    int n = 0;
    for (const auto& c : cases) {
        const QLatin1String type(c.type);
        const QString ext = type == QLatin1String("part")       ? QStringLiteral(".ipt")
                            : type == QLatin1String("assembly") ? QStringLiteral(".iam")
                                                                : QStringLiteral(".idw");
        const QString file = dir.filePath(QStringLiteral("d%1").arg(++n) + ext);
        testing_support::writeFile(
            file, QByteArray(R"({"format":"velto-cad-document","version":1,"type":")") + c.type +
                      "\"," + c.fields + "}");
        const QString e = errorOf([&] { readDocument(file); });
        EXPECT_TRUE(e.contains(file)) << c.fields << ": " << e.toStdString();
        EXPECT_TRUE(e.contains(QLatin1Char('"') + QLatin1String(c.field) + QLatin1Char('"')))
            << c.fields << ": " << e.toStdString();
        EXPECT_FALSE(e.contains(QStringLiteral("активный лист -"))) << e.toStdString();
    }
}

// The preview picture is the one the document gives when it reads, and none when it does not;
// a file that does not name the picture is not read as a whole for it.
TEST(CadModel, TheThumbnailIsTheOneTheDocumentReadGives)
{
    const QByteArray picture = QByteArray("\x89PNG picture").toBase64();
    const QByteArray head = R"({"format":"velto-cad-document","version":1,"type":"part",)";
    const struct {
        const char* what;
        QByteArray content; // empty: no file at all
        QByteArray given;
    } cases[] = {
        {"kept", head + R"("thumbnail":")" + picture + "\"}", "\x89PNG picture"},
        {"none", head + R"("component":{"volume":2}})", ""},
        {"key spelt with an escape", head + R"("thumbnai\u006c":")" + picture + "\"}",
         "\x89PNG picture"},
        {"kept, the document damaged",
         head + R"("thumbnail":")" + picture + R"(","component":{"volume":"12"}})", ""},
        {"kept, the file cut short", head + R"("thumbnail":")" + picture, ""},
        {"no such file", "", ""},
    };
    QTemporaryDir dir;
    int n = 0;
    for (const auto& c : cases) {
        const QString file = dir.filePath(QStringLiteral("d%1.ipt").arg(++n));
        if (!c.content.isEmpty()) testing_support::writeFile(file, c.content);
        EXPECT_EQ(readThumbnail(file), c.given) << c.what;
        EXPECT_EQ(DocumentServer().Thumbnail(file), c.given) << c.what;
    }
}

// An assembly read whole gives its picture from that reading while its file stays as it was;
// a file changed since (in the very moment it was read, too), gone, or whose components now
// lead back to it answers as it is now.
TEST(CadModel, AnAssemblysPictureFollowsItsFileAfterItsReading)
{
    QTemporaryDir dir;
    const QString a = dir.filePath(QStringLiteral("A.iam"));
    const QString b = dir.filePath(QStringLiteral("sub/B.iam"));
    const auto writeWithPicture = [](const QString& file, const QByteArray& picture,
                                     const QByteArray& occurrences, bool old) {
        testing_support::writeFile(
            file, R"({"format":"velto-cad-document","version":1,"type":"assembly","thumbnail":")" +
                      picture.toBase64() + R"(","component":{"occurrences":[)" + occurrences +
                      "]}}");
        if (!old) return;
        // Written a minute ago.
        struct timespec times[2];
        ::clock_gettime(CLOCK_REALTIME, &times[0]);
        times[0].tv_sec -= 60;
        times[1] = times[0];
        ASSERT_EQ(::utimensat(AT_FDCWD, QFile::encodeName(file).constData(), times, 0), 0);
    };
    const QByteArray toB = R"({"name":"sub/B.iam:1","file":"sub/B.iam"})";
    writeAssembly(b, {});
    writeWithPicture(a, "first picture", toB, true);
    ASSERT_EQ(readDocument(a)->thumbnail, "first picture");
    EXPECT_EQ(readThumbnail(a), "first picture");
    EXPECT_EQ(readThumbnail(dir.filePath(QStringLiteral("sub/../A.iam"))), "first picture");

    // Another picture of the same length, the file written anew, then again at once after its
    // reading: the clock of the files may give both writings the same time (as it is made to
    // here).
    writeWithPicture(a, "other picture", toB, false);
    EXPECT_EQ(readThumbnail(a), "other picture");
    ASSERT_EQ(readDocument(a)->thumbnail, "other picture");
    struct stat read;
    ASSERT_EQ(::stat(QFile::encodeName(a).constData(), &read), 0);
    writeWithPicture(a, "third picture", toB, false);
    const struct timespec sameTime[2] = {read.st_mtim, read.st_mtim};
    ASSERT_EQ(::utimensat(AT_FDCWD, QFile::encodeName(a).constData(), sameTime, 0), 0);
    EXPECT_EQ(readThumbnail(a), "third picture");

    // A time of whole seconds, a second ago, as a file system with two-second steps keeps it:
    // a writing in the same step keeps it too.
    writeWithPicture(a, "other picture", toB, false);
    struct timespec coarse[2];
    ::clock_gettime(CLOCK_REALTIME, &coarse[0]);
    coarse[0].tv_sec -= 1;
    coarse[0].tv_nsec = 0;
    coarse[1] = coarse[0];
    ASSERT_EQ(::utimensat(AT_FDCWD, QFile::encodeName(a).constData(), coarse, 0), 0);
    ASSERT_EQ(readDocument(a)->thumbnail, "other picture");
    writeWithPicture(a, "third picture", toB, false);
    ASSERT_EQ(::utimensat(AT_FDCWD, QFile::encodeName(a).constData(), coarse, 0), 0);
    EXPECT_EQ(readThumbnail(a), "third picture");

    writeWithPicture(a, "other picture", toB, true);
    ASSERT_EQ(readDocument(a)->thumbnail, "other picture");

    // A component changed to lead back: the file no longer reads, and gives no picture.
    writeAssembly(b, {QStringLiteral("../A.iam")});
    EXPECT_THROW(readDocument(b), rt::Error);
    EXPECT_THROW(readDocument(a), rt::Error);
    EXPECT_EQ(readThumbnail(a), QByteArray());
    writeAssembly(b, {});
    EXPECT_EQ(readThumbnail(a), "other picture");

    // Read, then removed.
    ASSERT_EQ(readDocument(a)->thumbnail, "other picture");
    QFile::remove(a);
    EXPECT_EQ(readThumbnail(a), QByteArray());
}

// Optional fields stay optional: absent or null, they take their defaults.
TEST(CadModel, AbsentOrNullFieldsTakeTheirDefaults)
{
    QTemporaryDir dir;
    const QString drawing = dir.filePath(QStringLiteral("d.idw"));
    testing_support::writeFile(
        drawing, R"({"format":"velto-cad-document","version":1,"type":"drawing","activeSheet":null,
                     "sheets":[{"size":null,"border":null,"sketches":[{"textBoxes":[{}]}]}]})");
    auto d = readDocument(drawing);
    ASSERT_EQ(d->sheets.size(), 1u);
    EXPECT_EQ(d->activeSheet, 0);
    EXPECT_EQ(d->sheets[0]->size, kA3DrawingSheetSize);
    EXPECT_EQ(d->sheets[0]->orientation, kLandscapePageOrientation);
    EXPECT_FALSE(d->sheets[0]->border);
    EXPECT_EQ(d->sheets[0]->sketches[0]->textBoxes[0]->horizontalJustification, kAlignTextLeft);
    EXPECT_DOUBLE_EQ(d->sheets[0]->sketches[0]->textBoxes[0]->fontSize, 0.35);

    const QString part = dir.filePath(QStringLiteral("p.ipt"));
    testing_support::writeFile(part, R"({"format":"velto-cad-document","version":1,"type":"part",
                  "attributeSets":[{"name":"S","attributes":[{"name":"a"},{"name":"b","type":14593}]}]})");
    auto p = readDocument(part);
    ASSERT_TRUE(p->componentDefinition);
    EXPECT_EQ(p->componentDefinition->bomStructure, kNormalBOMStructure);
    auto set = p->attributeSets.Item(QStringLiteral("S"));
    ASSERT_TRUE(set);
    EXPECT_EQ(set->Item(QStringLiteral("a"))->value.toString(), QString());
    EXPECT_EQ(set->Item(QStringLiteral("b"))->value.toInt(), 0);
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

// An assembly that led back to itself opened, then the first mass calculation recursed until
// the program crashed. It is refused on reading, naming the files of the cycle.
TEST(CadModel, AssembliesThatLeadBackToThemselvesAreRefused)
{
    QTemporaryDir dir;
    const QString a = dir.filePath(QStringLiteral("A.iam"));
    const QString b = dir.filePath(QStringLiteral("sub/B.iam"));
    writeAssembly(a, {QStringLiteral("sub/B.iam")});
    writeAssembly(b, {QStringLiteral("../A.iam")});
    for (const QString& f : {a, b}) {
        Application app;
        const QString e = errorOf([&] { app.Open(f); });
        EXPECT_TRUE(e.contains(QStringLiteral("A.iam")) && e.contains(QStringLiteral("B.iam")))
            << e.toStdString();
        EXPECT_TRUE(e.contains(QStringLiteral("ссылается сама на себя"))) << e.toStdString();
    }
    // Once both were read, reading either alone finds the cycle as well.
    EXPECT_TRUE(
        errorOf([&] { readDocument(a); }).contains(QStringLiteral("A.iam → sub/B.iam → A.iam")));

    // Itself, under another spelling of its own name.
    const QString self = dir.filePath(QStringLiteral("C.iam"));
    writeAssembly(self, {QStringLiteral("./sub/../C.iam")});
    EXPECT_TRUE(errorOf([&] { readDocument(self); }).contains(QStringLiteral("C.iam → C.iam")));

    // A cycle further down refuses the opening of the assembly above it as well.
    const QString top = dir.filePath(QStringLiteral("Top.iam"));
    writeAssembly(top, {QStringLiteral("C.iam")});
    {
        Application app;
        EXPECT_TRUE(errorOf([&] { app.Open(top); }).contains(QStringLiteral("C.iam → C.iam")));
    }

    // A file changed since it was read counts as it is now.
    writeAssembly(b, {});
    EXPECT_NO_THROW(readDocument(a));
    Application fixed;
    EXPECT_NO_THROW(fixed.Open(a));

    // Shared sub-assemblies are no cycle.
    auto part = makePart(100, QStringLiteral("Сталь"), 7.85);
    writeDocument(*part, dir.filePath(QStringLiteral("d/P.ipt")));
    writeAssembly(dir.filePath(QStringLiteral("d/Z.iam")), {QStringLiteral("P.ipt")});
    writeAssembly(dir.filePath(QStringLiteral("d/X.iam")), {QStringLiteral("Z.iam")});
    writeAssembly(dir.filePath(QStringLiteral("d/Y.iam")),
                  {QStringLiteral("Z.iam"), QStringLiteral("missing.iam")});
    writeAssembly(dir.filePath(QStringLiteral("d/W.iam")),
                  {QStringLiteral("X.iam"), QStringLiteral("Y.iam"), QStringLiteral("Z.iam")});
    Application app;
    auto w = app.Open(dir.filePath(QStringLiteral("d/W.iam")));
    EXPECT_NEAR(w->componentDefinition->massProperties().mass, 3 * 0.785, 1e-12);
}

// A chain of 20,000 nested sub-assemblies overflowed the stack on opening, two frames a level.
// Nested deeper than the limit, the opening is refused quickly, naming the limit, the document
// opened and the first one past the limit; a chain down to the limit opens whole.
TEST(CadModel, DocumentsNestedPastTheLimitAreRefused)
{
    QTemporaryDir dir;
    writeDocument(*makePart(100, QStringLiteral("Сталь"), 7.85),
                  dir.filePath(QStringLiteral("P.ipt")));
    // name0.iam holds name1.iam, and so on; the last one holds the part.
    auto chain = [&](const QString& name, int assemblies) {
        for (int k = 0; k < assemblies; ++k)
            writeAssembly(dir.filePath(name + QString::number(k) + QStringLiteral(".iam")),
                          {k + 1 < assemblies
                               ? name + QString::number(k + 1) + QStringLiteral(".iam")
                               : QStringLiteral("P.ipt")});
        return dir.filePath(name + QStringLiteral("0.iam"));
    };
    struct Case {
        const char* name;
        int assemblies; // the part lies one level below the last
        bool opens;
    };
    const Case cases[] = {{"Предел", kMaxReferenceDepth, true},
                          {"Сверх", kMaxReferenceDepth + 1, false},
                          {"Глубоко", 20000, false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const QString top = chain(QString::fromUtf8(c.name), c.assemblies);
        QElapsedTimer clock;
        clock.start();
        Application app;
        if (c.opens) {
            const auto doc = app.Open(top);
            EXPECT_EQ(app.Documents().size(), size_t(c.assemblies) + 1);
            EXPECT_NEAR(doc->componentDefinition->massProperties().mass, 0.785, 1e-12);
        } else {
            const QString e = errorOf([&] { app.Open(top); });
            const QString past = c.assemblies == kMaxReferenceDepth + 1
                                     ? dir.filePath(QStringLiteral("P.ipt"))
                                     : dir.filePath(QString::fromUtf8(c.name) +
                                                    QString::number(kMaxReferenceDepth + 1) +
                                                    QStringLiteral(".iam"));
            EXPECT_TRUE(e.contains(QStringLiteral("\"%1\"").arg(top))) << e.toStdString();
            EXPECT_TRUE(e.contains(QStringLiteral("глубже %1 уровней").arg(kMaxReferenceDepth)))
                << e.toStdString();
            EXPECT_TRUE(e.contains(QStringLiteral("\"%1\"").arg(past))) << e.toStdString();
            EXPECT_TRUE(app.Documents().empty()) << "nothing of a refused opening stays open";
        }
        EXPECT_LT(clock.elapsed(), 10000) << "ms";
    }
}

// A cycle made in memory cannot be read from a file; its mass calculation ends with an error.
TEST(CadModel, MassOfAnAssemblyHoldingItselfIsAnError)
{
    auto a = Document::create(kAssemblyDocumentObject);
    auto o = std::make_shared<Occurrence>();
    o->name = QStringLiteral("A:1");
    o->document = a;
    a->componentDefinition->occurrences.push_back(o);
    EXPECT_THROW(a->componentDefinition->massProperties(), rt::Error);
    o->document.reset(); // break the ownership cycle
    EXPECT_DOUBLE_EQ(a->componentDefinition->massProperties().mass, 0);
}

namespace {

// The mass calculation as it was: every occurrence's definition walked afresh.
MassProperties massWalkedAfresh(const ComponentDefinition& def,
                                std::vector<const ComponentDefinition*>& inProgress)
{
    if (std::find(inProgress.begin(), inProgress.end(), &def) != inProgress.end())
        throw rt::Error(QStringLiteral("Сборка входит сама в себя: масса не вычисляется"));
    inProgress.push_back(&def);
    struct Leave {
        std::vector<const ComponentDefinition*>& v;
        ~Leave() { v.pop_back(); }
    } leave{inProgress};
    MassProperties mp;
    if (def.type == kPartComponentDefinitionObject) {
        const Material* m = def.ActiveMaterial();
        mp.volume = def.volume;
        mp.area = def.area;
        mp.mass = m ? m->density * def.volume / 1000.0 : 0.0;
        mp.centerOfMass = def.centerOfMass;
        return mp;
    }
    if (def.type == kVirtualComponentDefinitionObject) return mp;
    double sx = 0, sy = 0, sz = 0;
    for (const auto& o : def.occurrences) {
        if (o->suppressed || o->BOMStructure() == kReferenceBOMStructure) continue;
        const ComponentDefinition* d = o->Definition();
        if (!d) continue;
        MassProperties c = massWalkedAfresh(*d, inProgress);
        mp.mass += c.mass;
        mp.volume += c.volume;
        mp.area += c.area;
        sx += c.mass * (c.centerOfMass.x + o->position.x);
        sy += c.mass * (c.centerOfMass.y + o->position.y);
        sz += c.mass * (c.centerOfMass.z + o->position.z);
    }
    if (mp.mass > 0) mp.centerOfMass = {sx / mp.mass, sy / mp.mass, sz / mp.mass};
    return mp;
}

std::shared_ptr<Occurrence> place(const std::shared_ptr<Document>& into,
                                  const std::shared_ptr<Document>& what, Point3 at,
                                  bool suppressed = false, int bom = kDefaultBOMStructure)
{
    auto o = std::make_shared<Occurrence>();
    o->name = QStringLiteral("C:%1").arg(into->componentDefinition->occurrences.size() + 1);
    o->document = what;
    o->position = at;
    o->suppressed = suppressed;
    o->bomStructure = bom;
    into->componentDefinition->occurrences.push_back(o);
    return o;
}

} // namespace

// A sub-assembly placed many times is summed once per calculation; the figures are the very
// doubles of walking every placement afresh, suppressed, reference, virtual and unresolved
// components left out as before, and a cycle anywhere in the tree is still refused.
TEST(CadModel, MassOfRepeatedSubAssembliesIsTheSameAsWalkingEachPlacement)
{
    auto p1 = makePart(123.456, QStringLiteral("Сталь"), 7.85);
    p1->componentDefinition->area = 0.1;
    p1->componentDefinition->centerOfMass = {0.3, -1.7, 2.9};
    auto p2 = makePart(1.0 / 3.0, QStringLiteral("Резина"), 1.3);
    p2->componentDefinition->area = 0.7;
    p2->componentDefinition->centerOfMass = {-0.1, 0.2, 1e-3};
    auto p3 = makePart(10, QStringLiteral("Нет"), 1); // no active material: no mass
    p3->componentDefinition->materialName = QStringLiteral("Другой");

    auto s1 = Document::create(kAssemblyDocumentObject);
    place(s1, p1, {0.1, 0.2, 0.3});
    place(s1, p2, {1.1, -2.2, 3.3});
    place(s1, p2, {5, 5, 5}, false, kReferenceBOMStructure);
    place(s1, p3, {7, 7, 7});
    place(s1, p1, {-0.7, 0.01, 9.9});

    auto reference = Document::create(kAssemblyDocumentObject); // left out unless overridden
    reference->componentDefinition->bomStructure = kReferenceBOMStructure;
    place(reference, p1, {2, 2, 2});
    place(reference, s1, {0.5, 0.25, 0.125});

    auto s2 = Document::create(kAssemblyDocumentObject);
    place(s2, s1, {0.3, 0.6, 0.9});
    place(s2, s1, {100, 100, 100}, true);
    place(s2, p1, {-3.3, 4.4, -5.5});
    place(s2, s1, {1e-7, 3e5, -0.1});
    s2->componentDefinition->AddVirtual(QStringLiteral("Краска"));
    place(s2, nullptr, {1, 1, 1}); // not resolved
    place(s2, reference, {1, 2, 3});
    place(s2, reference, {4, 5, 6}, false, kNormalBOMStructure);

    auto top = Document::create(kAssemblyDocumentObject);
    for (int i = 0; i < 4; ++i)
        place(top, s2, {0.1 * i, -0.3 * i, 1.7 * i}, i == 2);
    place(top, s1, {3, 1, 4});
    place(top, reference, {1, 5, 9}, false, kPhantomBOMStructure);
    place(top, p2, {2, 7, 1});

    // A long list: every kind of placement comes within the reach of the walk's look-ahead.
    auto wide = Document::create(kAssemblyDocumentObject);
    const std::shared_ptr<Document> kinds[] = {p1, s1, nullptr, p2, reference, p3, s2};
    for (int i = 0; i < 40; ++i) {
        if (i % 9 == 4) {
            wide->componentDefinition->AddVirtual(QStringLiteral("Клей %1").arg(i));
            continue;
        }
        place(wide, kinds[i % 7], {0.5 * i, 1.0 / (i + 1), -0.25 * i}, i % 11 == 3,
              i % 13 == 5 ? kReferenceBOMStructure : kDefaultBOMStructure);
    }

    // A cycle behind summed sub-assemblies: X holds S1 and Y, Y holds S1 and X.
    auto x = Document::create(kAssemblyDocumentObject);
    auto y = Document::create(kAssemblyDocumentObject);
    place(x, s1, {1, 0, 0});
    place(x, s1, {2, 0, 0});
    place(x, y, {0, 1, 0});
    place(y, s1, {0, 0, 1});
    place(y, x, {0, 0, 2});
    auto aboveCycle = Document::create(kAssemblyDocumentObject);
    place(aboveCycle, s2, {0, 0, 0});
    place(aboveCycle, x, {0, 0, 0});
    // The same cycle only behind a suppressed placement: no error.
    auto cycleSuppressed = Document::create(kAssemblyDocumentObject);
    auto z = Document::create(kAssemblyDocumentObject);
    place(z, s1, {1, 1, 1});
    auto back = place(z, cycleSuppressed, {0, 0, 0}, true);
    place(cycleSuppressed, z, {0, 0, 0});
    place(cycleSuppressed, z, {1, 0, 0});

    const struct {
        const char* name;
        std::shared_ptr<Document> doc;
        bool refused;
    } cases[] = {
        {"part", p1, false},
        {"sub-assembly", s1, false},
        {"reference", reference, false},
        {"middle", s2, false},
        {"top", top, false},
        {"long", wide, false},
        {"cycle", x, true},
        {"above a cycle", aboveCycle, true},
        {"suppressed way back", cycleSuppressed, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const ComponentDefinition& def = *c.doc->componentDefinition;
        std::vector<const ComponentDefinition*> inProgress;
        if (c.refused) {
            EXPECT_THROW(massWalkedAfresh(def, inProgress), rt::Error);
            EXPECT_THROW(def.massProperties(), rt::Error);
            continue;
        }
        const MassProperties was = massWalkedAfresh(def, inProgress);
        const MassProperties now = def.massProperties();
        // Bit for bit: the same sums in the same order.
        EXPECT_EQ(now.mass, was.mass);
        EXPECT_EQ(now.volume, was.volume);
        EXPECT_EQ(now.area, was.area);
        EXPECT_EQ(now.centerOfMass.x, was.centerOfMass.x);
        EXPECT_EQ(now.centerOfMass.y, was.centerOfMass.y);
        EXPECT_EQ(now.centerOfMass.z, was.centerOfMass.z);
    }
    EXPECT_GT(top->componentDefinition->massProperties().mass, 0);

    // Break the ownership cycles.
    x->componentDefinition->occurrences.clear();
    y->componentDefinition->occurrences.clear();
    back->document.reset();
}

// A folder or a pipe under a document's name is no document: an error, never a wait.
TEST(CadModel, FoldersAndPipesAreNoDocuments)
{
    QTemporaryDir dir;
    const QString folder = dir.filePath(QStringLiteral("F.ipt"));
    ASSERT_TRUE(QDir().mkpath(folder));
    EXPECT_TRUE(errorOf([&] { readDocument(folder); }).contains(folder));
    const QString pipe = dir.filePath(QStringLiteral("P.ipt"));
    ASSERT_EQ(::mkfifo(QFile::encodeName(pipe).constData(), 0600), 0);
    EXPECT_TRUE(errorOf([&] { readDocument(pipe); }).contains(pipe));
}

// A reference to an existing file that is no document (a system file by a climbing path, an
// absolute path, a folder) refused the whole assembly. Such references stay unresolved like a
// missing file, and references are followed only below the referring folder and inside the
// project folders.
TEST(CadModel, ReferencesOutsideTheProjectOrToNoDocumentStayUnresolved)
{
    QTemporaryDir dir;
    const QString proj = dir.filePath(QStringLiteral("proj"));
    const QString referring = proj + QStringLiteral("/a/A.iam");
    writeAssembly(referring, {});
    auto part = makePart(1, QStringLiteral("Сталь"), 7.85);
    for (const char* f : {"proj/a/sub/P.ipt", "proj/lib/L.ipt", "outside/O.ipt"})
        writeDocument(*part, dir.filePath(QString::fromUtf8(f)));
    testing_support::writeFile(dir.filePath(QStringLiteral("proj/a/notes.txt")), "{}");
    testing_support::writeFile(dir.filePath(QStringLiteral("outside/secret.ipt")), "x");
    ASSERT_TRUE(QDir().mkpath(proj + QStringLiteral("/a/folder.ipt")));
    ASSERT_TRUE(QFile::link(dir.filePath(QStringLiteral("outside/O.ipt")),
                            proj + QStringLiteral("/a/link.ipt")));
    const QString folder = proj + QStringLiteral("/a");
    const QString climb = QStringLiteral("../").repeated(folder.count(QLatin1Char('/')) + 2) +
                          QStringLiteral("etc/passwd");

    struct {
        QString reference;
        bool withProject; // the session names the project folder
        bool read;
    } cases[] = {
        {QStringLiteral("sub/P.ipt"), false, true},
        {QStringLiteral("../lib/L.ipt"), false, false},
        {QStringLiteral("../lib/L.ipt"), true, true},
        {QStringLiteral("../../outside/O.ipt"), true, false},
        {dir.filePath(QStringLiteral("outside/O.ipt")), true, false},
        {dir.filePath(QStringLiteral("outside/secret.ipt")), true, false},
        {QStringLiteral("link.ipt"), true, false},
        {climb, true, false},
        {QStringLiteral("/etc/passwd"), true, false},
        {QStringLiteral("folder.ipt"), true, false},
        {QStringLiteral("notes.txt"), true, false},
        {QStringLiteral("missing.ipt"), true, false},
    };
    for (const auto& c : cases) {
        const QStringList folders = c.withProject ? QStringList{proj} : QStringList{};
        const QString target = resolvePath(folder, c.reference);
        std::shared_ptr<Document> doc;
        EXPECT_NO_THROW(doc = readReferencedDocument(referring, target, folders))
            << c.reference.toStdString();
        EXPECT_EQ(bool(doc), c.read) << c.reference.toStdString();
    }

    // A damaged document inside the project is an error, as it always was.
    testing_support::writeFile(proj + QStringLiteral("/a/bad.ipt"), "{");
    EXPECT_THROW(readReferencedDocument(referring, proj + QStringLiteral("/a/bad.ipt"), {}),
                 rt::Error);

    // The project folders of a session: its projects folder and the active project's workspace.
    const QString ipj = dir.filePath(QStringLiteral("p/Демо.ipj"));
    writeProject({QStringLiteral("Демо"), proj + QStringLiteral("/lib")}, ipj);
    EXPECT_EQ(projectFolders(dir.filePath(QStringLiteral("x")), ipj),
              (QStringList{dir.filePath(QStringLiteral("x")), proj + QStringLiteral("/lib")}));
    EXPECT_EQ(projectFolders(QString(), dir.filePath(QStringLiteral("missing.ipj"))),
              QStringList{});
}

// One opening looks each file up once, yet the scope stays that of each referring file: a part
// that one sub-assembly reaches beside it stays out of reach of another sub-assembly in a
// folder of its own, by a climbing path, a link to it or a link to its folder.
TEST(CadModel, OneOpeningKeepsTheScopeOfEachReferringFile)
{
    QTemporaryDir dir;
    writeDocument(*makePart(100, QStringLiteral("Сталь"), 7.85),
                  dir.filePath(QStringLiteral("a/P.ipt")));
    writeAssembly(dir.filePath(QStringLiteral("a/SA.iam")), {QStringLiteral("P.ipt")});
    ASSERT_TRUE(QDir().mkpath(dir.filePath(QStringLiteral("b"))));
    ASSERT_TRUE(QFile::link(dir.filePath(QStringLiteral("a/P.ipt")),
                            dir.filePath(QStringLiteral("b/L.ipt"))));
    ASSERT_TRUE(
        QFile::link(dir.filePath(QStringLiteral("a")), dir.filePath(QStringLiteral("b/lnk"))));
    const QStringList fromB = {QStringLiteral("../a/P.ipt"), QStringLiteral("L.ipt"),
                               QStringLiteral("lnk/P.ipt")};
    writeAssembly(dir.filePath(QStringLiteral("b/SB.iam")), fromB);
    const QString top = dir.filePath(QStringLiteral("Top.iam"));
    writeAssembly(top, {QStringLiteral("a/SA.iam"), QStringLiteral("b/SB.iam")});

    for (const bool withProject : {false, true}) {
        Application app;
        if (withProject) app.fileLocations.projectsFolder = dir.path();
        const auto doc = app.Open(top);
        const auto& subs = doc->componentDefinition->occurrences;
        ASSERT_EQ(subs.size(), 2u);
        ASSERT_TRUE(subs[0]->document && subs[1]->document);
        const auto part = subs[0]->document->componentDefinition->occurrences.at(0)->document;
        ASSERT_TRUE(part);
        const auto& b = subs[1]->document->componentDefinition->occurrences;
        ASSERT_EQ(b.size(), fromB.size());
        for (size_t i = 0; i < b.size(); ++i)
            EXPECT_EQ(bool(b[i]->document), withProject) << fromB[qsizetype(i)].toStdString();
        if (withProject) {
            EXPECT_EQ(b[0]->document, part);
        }
        EXPECT_NEAR(doc->componentDefinition->massProperties().mass,
                    withProject ? 4 * 0.785 : 0.785, 1e-12);
    }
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

// A session read ahead is the running application while its file holds what was read; one
// written again meanwhile is read again, and one that does not read is refused only when the
// application is asked for, as without the reading ahead.
TEST(CadModel, ASessionReadAheadIsTakenWhileItsFileIsUnchanged)
{
    SessionFolder folder;
    Session cad;
    cad.Prefetch();
    EXPECT_EQ(cad.Running(), nullptr);

    writeDocument(*makePart(10, QStringLiteral("Сталь"), 7.85), folder.path("A.ipt"));
    writeDocument(*makePart(20, QStringLiteral("Сталь"), 7.85), folder.path("B.ipt"));
    const auto activating = [&](const char* active) {
        folder.write([&](Application& app) {
            auto a = app.Open(folder.path("A.ipt"));
            auto b = app.Open(folder.path("B.ipt"));
            app.Activate(QByteArray(active) == "A.ipt" ? a : b);
        });
    };
    const auto activeName = [&] {
        const auto running = cad.Running();
        return running ? QFileInfo(running->ActiveDocument()->fullFileName).fileName() : QString();
    };
    activating("A.ipt");
    cad.Prefetch();
    EXPECT_EQ(activeName(), QStringLiteral("A.ipt"));
    cad.shutdown();

    cad.Prefetch();
    activating("B.ipt");
    EXPECT_EQ(activeName(), QStringLiteral("B.ipt"))
        << "the reading of the session before it was written again was taken";
    cad.shutdown();

    testing_support::writeFile(folder.session, "{");
    cad.Prefetch();
    cad.shutdown(); // the reading is waited for, and nothing of it stays
    EXPECT_TRUE(QFile::exists(folder.session));
    EXPECT_FALSE(QFile::exists(folder.session + QStringLiteral(".refused")));
    cad.Prefetch();
    const auto refused = cad.Running();
    ASSERT_TRUE(refused);
    EXPECT_EQ(refused->openFailures.size(), 1);
    EXPECT_TRUE(QFile::exists(folder.session + QStringLiteral(".refused")));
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
        {"../../j.ipt", "/j.ipt"},
        {"../parts/../l.ipt", "/w/l.ipt"},
        {"../parts/./m.ipt", "/w/parts/m.ipt"},
        {"../.n/o.ipt", "/w/.n/o.ipt"},
        {"../", "/w"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(resolvePath(QStringLiteral("/w/p"), QString::fromUtf8(c.ref)),
                  QString::fromUtf8(c.abs))
            << c.ref;
    // A folder that is not clean itself is cleaned with the reference.
    EXPECT_EQ(resolvePath(QStringLiteral("/w/p/q/.."), QStringLiteral("../r.ipt")),
              QStringLiteral("/w/r.ipt"));
    EXPECT_EQ(resolvePath(QStringLiteral("/w//p"), QStringLiteral("../s.ipt")),
              QStringLiteral("/w/s.ipt"));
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
                                          {kAlignTextUpper, 25601},
                                          {kAlignTextLower, 25603},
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

TEST(CadModel, SheetsKnowTheirDrawingAndTitleBlocksSetTheirPrompts)
{
    QTemporaryDir dir;
    auto d = Document::create(kDrawingDocumentObject);
    d->AddSheet();
    EXPECT_EQ(d->sheets[0]->Parent(), d);
    EXPECT_FALSE(std::make_shared<Sheet>()->Parent());

    auto def = std::make_shared<SketchDefinition>();
    def->name = QStringLiteral("ESKD_A3h1");
    for (const char* text : {"<Prompt>OBOZ</Prompt>", "Лит.", "<Prompt>MASS</Prompt>"}) {
        def->sketch.textBoxes.push_back(std::make_shared<TextBox>());
        def->sketch.textBoxes.back()->formattedText = QString::fromUtf8(text);
    }
    TitleBlock block;
    // The values up to a prompt that has none yet become empty; a plain text has no value.
    EXPECT_TRUE(block.SetPromptResultText(*def, *def->sketch.textBoxes[2], QStringLiteral("1,5")));
    EXPECT_EQ(block.promptStrings, (QStringList{QString(), QStringLiteral("1,5")}));
    EXPECT_FALSE(block.SetPromptResultText(*def, *def->sketch.textBoxes[1], QStringLiteral("x")));
    TextBox foreign;
    foreign.formattedText = QStringLiteral("<Prompt>OBOZ</Prompt>");
    EXPECT_FALSE(block.SetPromptResultText(*def, foreign, QStringLiteral("x")));
    EXPECT_EQ(block.promptStrings.size(), 2);

    const QString file = dir.filePath(QStringLiteral("D.idw"));
    writeDocument(*d, file);
    auto back = readDocument(file);
    ASSERT_EQ(back->sheets.size(), 1u);
    EXPECT_EQ(back->sheets[0]->Parent(), back);
}

// The look-ups that hand out a plain pointer find what their sharing, throwing peers find, and
// null where those throw or find nothing; a document is found by its path however it is written.
TEST(CadModel, PlainLookUpsAgreeWithTheirPeers)
{
    auto d = Document::create(kPartDocumentObject);
    const PropertySets& props = d->propertySets;
    for (int position = 0; position <= props.Count() + 1; ++position) {
        std::shared_ptr<PropertySet> shared;
        try {
            shared = props.Item(position);
        } catch (const rt::Error&) {
        }
        EXPECT_EQ(props.At(position), shared.get()) << position;
    }
    const QString id = QLatin1String(kUserDefinedPropertiesId);
    EXPECT_EQ(props.FindByFormatId(id.toLower()), props.ItemByFormatId(id).get());
    EXPECT_EQ(props.FindByFormatId(QStringLiteral("{нет}")), nullptr);

    d->attributeSets.Add(QStringLiteral("A"));
    d->attributeSets.Add(QStringLiteral("Velto"));
    EXPECT_EQ(d->attributeSets.Find(QStringLiteral("Velto")),
              d->attributeSets.Item(QStringLiteral("Velto")).get());
    EXPECT_EQ(d->attributeSets.Find(QStringLiteral("velto")), nullptr);

    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("Деталь.ipt"));
    writeDocument(*d, path);
    Application app;
    const auto opened = app.Open(path);
    for (const QString& written : {path, dir.path() + QStringLiteral("/./Деталь.ipt"),
                                   QString(path).replace(QLatin1Char('/'), QLatin1Char('\\'))})
        EXPECT_EQ(app.ItemByName(written), opened) << written.toStdString();
}

// Dimensions show their value where the placeholder stands and keep what was typed around it;
// text boxes keep their line spacing; both survive a save, and an older file reads without them.
TEST(CadModel, DimensionsAndLineSpacingSurviveASaveAndOlderFilesReadWithout)
{
    struct {
        const char* formatted;
        const char* shown;
    } texts[] = {
        {"<DimensionValue/>", "25"},
        {"<DimensionValue/>*", "25*"},
        {"<StyleOverride FontSize='1,1'>R</StyleOverride><DimensionValue/>**}", "R25**}"},
        {"<DimensionValue></DimensionValue>*", "25*"},
        {"40*", "40*"}, // typed over by hand
        {"", ""},
    };
    for (const auto& c : texts) {
        DimensionText t;
        t.value = QStringLiteral("25");
        t.formattedText = QString::fromUtf8(c.formatted);
        EXPECT_EQ(t.Text(), QString::fromUtf8(c.shown)) << c.formatted;
    }
    for (int type : {0x7003800, 0x7004000, 0x7008500, 0x7008600, 0x7008700, 0x7008800, 0x700AD00})
        EXPECT_TRUE(isDimensionType(type)) << type;
    EXPECT_FALSE(isDimensionType(kDimensionTextObject));
    EXPECT_EQ(DimensionText().type, 0x7005D00);

    QTemporaryDir dir;
    auto d = Document::create(kDrawingDocumentObject);
    auto sheet = d->AddSheet();
    auto dim = std::make_shared<Dimension>();
    dim->type = kDiameterDimensionObject;
    dim->position = QPointF(3, 4);
    dim->text.value = QStringLiteral("12");
    dim->text.formattedText = QStringLiteral("<DimensionValue/>*");
    sheet->dimensions.push_back(dim);
    sheet->dimensions.push_back(std::make_shared<Dimension>());
    auto sk = std::make_shared<Sketch>();
    auto box = std::make_shared<TextBox>();
    box->text = QStringLiteral("1 Сталь");
    box->lineSpacingType = kMultipleLineSpacing;
    box->lineSpacing = 1.5;
    sk->textBoxes.push_back(box);
    sk->textBoxes.push_back(std::make_shared<TextBox>());
    sheet->sketches.push_back(sk);
    const QString path = dir.filePath(QStringLiteral("Чертеж.idw"));
    writeDocument(*d, path);
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    EXPECT_TRUE(f.readAll().contains("\"version\": 6"));

    auto back = readDocument(path);
    ASSERT_EQ(back->sheets.size(), 1u);
    const auto& dims = back->sheets[0]->dimensions;
    ASSERT_EQ(dims.size(), 2u);
    EXPECT_EQ(dims[0]->type, kDiameterDimensionObject);
    EXPECT_EQ(dims[0]->position, QPointF(3, 4));
    EXPECT_EQ(dims[0]->text.Text(), QStringLiteral("12*"));
    EXPECT_EQ(dims[0]->text.formattedText, QStringLiteral("<DimensionValue/>*"));
    EXPECT_EQ(dims[1]->type, kLinearDimensionObject);
    EXPECT_EQ(dims[1]->text.formattedText, QStringLiteral("<DimensionValue/>"));
    const auto& boxes = back->sheets[0]->sketches[0]->textBoxes;
    EXPECT_EQ(boxes[0]->lineSpacingType, kMultipleLineSpacing);
    EXPECT_DOUBLE_EQ(boxes[0]->lineSpacing, 1.5);
    EXPECT_EQ(boxes[1]->lineSpacingType, kSingleLineSpacing);
    EXPECT_DOUBLE_EQ(boxes[1]->lineSpacing, 1);

    // A version-2 drawing reads as before: no dimensions, single spacing.
    const QString old = dir.filePath(QStringLiteral("Старый.idw"));
    testing_support::writeFile(
        old,
        R"({"format":"velto-cad-document","version":2,"type":"drawing","sheets":[{"name":"Лист",
                 "sketches":[{"name":"Э","textBoxes":[{"text":"А","position":[1,1]}]}]}]})");
    auto two = readDocument(old);
    ASSERT_EQ(two->sheets.size(), 1u);
    EXPECT_TRUE(two->sheets[0]->dimensions.empty());
    EXPECT_EQ(two->sheets[0]->sketches[0]->textBoxes[0]->lineSpacingType, kSingleLineSpacing);

    // A dimension of no known type, or a spacing kind outside the two, is refused by name.
    const QString bad = dir.filePath(QStringLiteral("Плохой.idw"));
    testing_support::writeFile(
        bad,
        R"({"format":"velto-cad-document","version":3,"type":"drawing","sheets":[{"name":"Лист",
                 "dimensions":[{"type":117464320}]}]})");
    EXPECT_TRUE(errorOf([&] { readDocument(bad); }).contains(QStringLiteral("type")));
    testing_support::writeFile(
        bad,
        R"({"format":"velto-cad-document","version":3,"type":"drawing","sheets":[{"name":"Лист",
                 "sketches":[{"name":"Э","textBoxes":[{"text":"А","lineSpacingType":5}]}]}]})");
    EXPECT_TRUE(errorOf([&] { readDocument(bad); }).contains(QStringLiteral("lineSpacingType")));
}

// A set found by its format id is the one the comparison of the texts finds, the way it was
// looked up before: the exact id first, in the sets' order, else one of the same length in
// another letter case; ids that differ in one character anywhere, or in their length, are
// other ids.
TEST(CadModel, ASetByFormatIdIsTheOneTheTextComparisonFinds)
{
    const auto compared = [](const PropertySets& sets, const QString& id) -> PropertySet* {
        for (const auto& s : sets.sets)
            if (s->internalName == id) return s.get();
        for (const auto& s : sets.sets)
            if (s->internalName.size() == id.size() &&
                s->internalName.compare(id, Qt::CaseInsensitive) == 0)
                return s.get();
        return nullptr;
    };
    PropertySets sets = PropertySets::standard();
    const QString user = QLatin1String(kUserDefinedPropertiesId);
    // A set of its own whose id is the user set's in small letters, and one of no id.
    auto lower = std::make_shared<PropertySet>();
    lower->internalName = user.toLower();
    sets.sets.push_back(lower);
    sets.sets.push_back(std::make_shared<PropertySet>());
    QStringList ids = {user,
                       user.toLower(),
                       QString(),
                       QStringLiteral(""),
                       user.left(37),
                       user + QLatin1Char('}'),
                       QLatin1String(kSummaryInformationId),
                       QLatin1String(kDocumentSummaryInformationId),
                       QLatin1String(kDesignTrackingPropertiesId)};
    for (qsizetype at = 0; at < user.size(); ++at) {
        QString other = user;
        other[at] = other[at] == QLatin1Char('0') ? QLatin1Char('1') : QLatin1Char('0');
        ids << other;
    }
    for (const QString& id : ids)
        EXPECT_EQ(sets.FindByFormatId(id), compared(sets, id)) << id.toStdString();
    EXPECT_EQ(sets.FindByFormatId(user), sets.sets[3].get());
    EXPECT_EQ(sets.FindByFormatId(user.toLower()), lower.get());
}
