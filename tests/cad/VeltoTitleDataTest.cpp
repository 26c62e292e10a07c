// The title data of the active document as the title-block editor reads it: the record from
// the title block, the model and the specification, the editor dressed through its link.

#include "CadWorld.h"

#include "attributes/clsAttDoc.h"
#include "cad/SheetFormats.h"
#include "core/Executions.h"
#include "core/Forms.h"
#include "core/Messages.h"
#include "core/PathHelpers.h"
#include "core/Settings.h"
#include "core/SystemCalls.h"
#include "platform/runtime/Error.h"
#include "platform/widgets/StatusPanel.h"

#include <QDirIterator>
#include <QFileInfo>
#include <QWidget>
#include <gtest/gtest.h>

// Reaches the wrapper's write of the model's properties.
struct VeltoTitleDataTestAccess {
    static void toModel(clsVelto& v, const clsVelto::Doc& model)
    {
        v.CustomPropertiesToModel(model);
    }
};

namespace {

using velto::Context;
using velto::ctx;

QString u(const char* s)
{
    return QString::fromUtf8(s);
}

const QString kTitleDemoFolder = QStringLiteral("demo/Привод/");

// What the editor's link saw.
struct TitleEditorSpy {
    QWidget window;
    QString caption;
    int accoCust = 0;
    quint32 massFore = 0xFFFFFF;
    QStringList docusSources;
    QString filledWith;
    clsVelto::TextTable filledNames;
    clsVelto::TitleEditorLink link;

    TitleEditorSpy()
    {
        link.window = &window;
        link.ActiveIsDrawing = true;
        link.setCaption = [this](const QString& c) { caption = c; };
        link.AccoCustFieldsVisible = [this] { ++accoCust; };
        link.setMassForeColor = [this](quint32 c) { massFore = c; };
        link.AttribsFromDOCUS = [this](clsAttDoc&, const QString& source) {
            docusSources << source;
        };
        link.MateAIByObozMate = [](const QString& mate, QString& dens) {
            dens = QStringLiteral("7,85");
            return mate.isEmpty() ? QString() : QStringLiteral("Сталь 45");
        };
        link.FillMaterialsCombo = [this](const clsVelto::TextTable& names,
                                         const clsVelto::TextTable&, const QString& current) {
            filledNames = names;
            filledWith = current;
        };
    }
};

// A copy of the demo project's documents in the world's folder, with a drawing of the shaft
// made from the body's title-block drawing: `prompts` changes its title-block prompts.
struct TitleDataWorld {
    CadWorld w;
    std::shared_ptr<clsVelto> v;
    clsAttDoc& rec;
    TitleEditorSpy editor;
    QString pnum;
    clsVelto::TextTable mates, dens;

    TitleDataWorld() : rec(record())
    {
        velto::SheetFormatsInit();
        const QString from = QStringLiteral(VELTO_SOURCE_DIR "/data/demo");
        QDirIterator it(from, QDir::Files, QDirIterator::Subdirectories);
        while (it.hasNext()) {
            const QString file = it.next();
            const QString to = w.path(QStringLiteral("demo/") + QDir(from).relativeFilePath(file));
            QDir().mkpath(QFileInfo(to).path());
            QFile::copy(file, to);
        }
        ctx().settings->ObozNaimFrom = QStringLiteral("1");
    }

    // The context's attribute record, made when the program has none yet.
    static clsAttDoc& record()
    {
        auto& slot = ctx().AttDoc;
        if (!slot) slot = std::make_shared<clsAttDoc>();
        return *slot;
    }

    QString demo(const QString& name) const { return w.path(kTitleDemoFolder + name); }

    // The assembly drawing's first sheet showing the shaft, its prompts changed.
    QString shaftDrawing(const std::map<int, QString>& prompts)
    {
        auto d = cadm::readDocument(demo(u("АБВГ.301100.000 СБ Привод.idw")));
        d->sheets.resize(1);
        auto& sheet = *d->sheets[0];
        sheet.drawingViews.resize(1);
        sheet.drawingViews[0]->referencedFile = demo(u("АБВГ.715111.001 Вал.ipt"));
        sheet.drawingViews[0]->parentView.clear();
        sheet.partsLists.clear();
        sheet.balloons.clear();
        for (const auto& [i, text] : prompts)
            sheet.titleBlock->promptStrings[i] = text;
        const QString file = demo(u("Вал.idw"));
        cadm::writeDocument(*d, file);
        return file;
    }

    // The documents opened in the demo project, the last one active.
    void start(const QStringList& open)
    {
        w.start(open, [this](cadm::Application& app) {
            app.fileLocations.projectsFolder = w.path(QStringLiteral("demo/"));
            app.fileLocations.activeProject = w.path(u("demo/Демо.ipj"));
        });
    }

    void run(const QStringList& open)
    {
        start(open);
        Context& c = ctx();
        v = std::make_shared<clsVelto>(*c.settings, c.ProgramFolder, c.AttDoc,
                                       clsVelto::SessionAttach(c.cadSession));
        ASSERT_TRUE(v->IsAIOpen());
        v->TitleForAip(editor.link, w.path(QStringLiteral("demo")), QStringLiteral("ПР1"), pnum,
                       mates, dens, nullptr);
    }
};

// The prompts of the designation (twice), the name and the material of the first-sheet block.
const std::map<int, QString> kNoDesignationNorName = {
    {0, QString()}, {18, QString()}, {28, QString()}, {29, QString()}, {30, QString()}};

} // namespace

TEST(VeltoTitleData, ObozNaimFromPartNumberDropsTheBracketedTail)
{
    struct Case {
        const char* pnum;
        const char* oboz;
        const char* naim;
        const char* both;
    } cases[] = {
        {"АБВГ.301100.002 Вал [исп.]", "АБВГ.301100.002", "Вал", "АБВГ.301100.002 Вал"},
        {"АБВГ.301100.002", "АБВГ.301100.002", "", "АБВГ.301100.002"},
        {"АБВГ.301100.002  Вал  большой ", "АБВГ.301100.002", "Вал  большой",
         "АБВГ.301100.002 Вал  большой"},
        {"[А] Вал", "[А]", "Вал", "[А] Вал"}, // a bracket first cuts nothing
        {"Болт М8 'Тип А'", "Болт", "М8 \"Тип А\"", "Болт М8 \"Тип А\""}, // quotes of file names
        {"", "", "", ""},
    };
    CadWorld w;
    clsVelto v = w.velto();
    for (const Case& c : cases) {
        QString oboz = QStringLiteral("x"), naim = QStringLiteral("x"), both = QStringLiteral("x");
        v.ObozNaimFromPartNumber(u(c.pnum), oboz, naim, both);
        EXPECT_EQ(oboz, u(c.oboz)) << c.pnum;
        EXPECT_EQ(naim, u(c.naim)) << c.pnum;
        EXPECT_EQ(both, u(c.both)) << c.pnum;
    }
}

TEST(VeltoTitleData, ATitleBlockWithoutDesignationGetsThePartNumberAndDescription)
{
    TitleDataWorld t;
    t.run({t.shaftDrawing(kNoDesignationNorName)});
    EXPECT_EQ(t.pnum, u("АБВГ.715111.001"));
    EXPECT_EQ(t.rec.aObozFirst(), u("АБВГ.715111.001"));
    EXPECT_EQ(t.rec.aNaimDB(), u("Вал"));
    EXPECT_FALSE(t.rec.aObozModified()) << "the model's values are loaded values";
    EXPECT_FALSE(t.rec.aNaimModified());
    EXPECT_EQ(t.rec.aFile(), u("Вал.idw")) << "the title-block reading gives the file name";
    EXPECT_EQ(ctx().TitleBlockName, u("ESKD_A3h1"));
    // The editor's caption stayed the CAD application's once a drawing was read: it keeps its
    // own and names the drawing.
    EXPECT_EQ(t.editor.caption, velto::FormCaption(u("Основная надпись - [Вал.idw]")));
    EXPECT_EQ(t.editor.massFore, 0u);
    EXPECT_TRUE(t.editor.docusSources.isEmpty());
    // The blank has a part number: the reading gave the material already, no blank lines.
    EXPECT_EQ(t.rec.aMate(), u("Загот. Круг 30 ГОСТ 2590-2006"));
    EXPECT_EQ(t.rec.aMate1First(), QString());
}

TEST(VeltoTitleData, ADesignationReadFromTheTitleBlockStays)
{
    TitleDataWorld t;
    t.run({t.shaftDrawing({{28, QString()}, {29, QString()}, {30, QString()}})});
    EXPECT_EQ(t.rec.aObozFirst(), u("АБВГ.301100.000 СБ"));
    EXPECT_EQ(t.rec.aNaimDB(), u("Вал")) << "only the missing name comes from the model";
}

TEST(VeltoTitleData, APartFromABlankWithoutPartNumberGetsTheBlanksDescription)
{
    TitleDataWorld t;
    const QString blankFile = t.w.path(u("demo/Заготовки/Круг 30 ГОСТ 2590-2006.ipt"));
    auto blank = cadm::readDocument(blankFile);
    blank->setDesignProperty(cadm::kPartNumberPos, QString());
    cadm::writeDocument(*blank, blankFile);
    t.run({t.shaftDrawing(kNoDesignationNorName)});
    EXPECT_EQ(t.rec.aMate1First(), u("Загот."));
    EXPECT_EQ(t.rec.aMate2First(), u("Круг"));
}

TEST(VeltoTitleData, APartModelFillsItsMaterialAndThePickList)
{
    TitleDataWorld t;
    t.editor.link.ModelIsPart = true;
    t.editor.link.MatesVisible = true;
    t.run({t.shaftDrawing({{31, u("Сталь 45 ГОСТ 1050-2013")}})});
    EXPECT_EQ(t.rec.aPartMate(), u("Сталь 45"));
    EXPECT_FALSE(t.rec.aPartDens().isEmpty());
    ASSERT_FALSE(t.mates.isEmpty());
    EXPECT_EQ(t.editor.filledNames, t.mates);
    EXPECT_EQ(t.editor.filledWith, u("Сталь 45")) << "the catalogue's CAD material is selected";
}

TEST(VeltoTitleData, ADrawingWithoutTitleBlockReadsTheDatabaseRowOfItsModel)
{
    TitleDataWorld t;
    t.editor.link.ActiveIsDrawing = true;
    t.run({t.demo(u("АБВГ.731112.001 Корпус.idw"))});
    EXPECT_EQ(t.editor.docusSources, QStringList{u("FILEAI")});
    EXPECT_EQ(t.rec.aFileAI(), u("АБВГ.731112.001 Корпус.ipt"));
    EXPECT_EQ(t.rec.aFile(), t.demo(u("АБВГ.731112.001 Корпус.idw"))) << "the full path";
    EXPECT_EQ(ctx().TitleBlockName, u("ESKD"));
}

TEST(VeltoTitleData, AFailureGivesTheWindowsBack)
{
    TitleDataWorld t;
    t.editor.link.ActiveIsDrawing = true;
    t.editor.link.AttribsFromDOCUS = [](clsAttDoc&, const QString&) {
        throw rt::Error(QStringLiteral("База данных недоступна"));
    };
    t.start({t.demo(u("АБВГ.731112.001 Корпус.idw"))});
    Context& c = ctx();
    clsVelto v(*c.settings, c.ProgramFolder, c.AttDoc, clsVelto::SessionAttach(c.cadSession));
    ASSERT_TRUE(v.IsAIOpen());
    QString pnum;
    clsVelto::TextTable mates, dens;
    velto::KeyboardRussian();
    EXPECT_THROW(v.TitleForAip(t.editor.link, QString(), QString(), pnum, mates, dens, nullptr),
                 rt::Error);
    // Reading the CAD application switched to the English layout and took the window off the
    // top; the way back gives the user's layout back even after the failure.
    EXPECT_EQ(velto::KeyboardLayoutName(), QStringLiteral("00000419"));
    EXPECT_FALSE(t.editor.window.windowFlags() & Qt::WindowStaysOnTopHint)
        << "the editor is not left on top of every window";
}

TEST(VeltoTitleData, APartActiveWithoutSpecificationSetsOnlyTheProject)
{
    TitleDataWorld t;
    t.editor.link.ActiveIsDrawing = false; // the editor found a part, not a drawing
    t.run({t.demo(u("АБВГ.715111.001 Вал.ipt"))});
    EXPECT_EQ(t.rec.aProj(), u("ПР1"));
    EXPECT_EQ(t.rec.aFile(), QString());
    EXPECT_EQ(t.rec.aOboz(), QString());
    EXPECT_EQ(t.editor.caption, QString());
    EXPECT_EQ(t.pnum, QString());
}

TEST(VeltoTitleData, OverTheSpecificationTheFirstExecutionGivesTheTitle)
{
    TitleDataWorld t;
    t.editor.link.OpenedFromSpec = true;
    velto::ExecutionsTable& execs = velto::TheExecutions();
    execs.at(velto::ExecAssemblyPath, 0) = t.demo(u("АБВГ.301100.000 Привод.iam"));
    execs.at(velto::ExecPartNumber, 0) = u("АБВГ.301100.000");
    execs.at(velto::ExecDescription, 0) = u("Привод 'ленточный'");
    wid::StatusBar bar;
    bar.addPanel(1);
    t.start({});
    Context& c = ctx();
    clsVelto v(*c.settings, c.ProgramFolder, c.AttDoc, clsVelto::SessionAttach(c.cadSession));
    QString pnum;
    clsVelto::TextTable mates, dens;
    v.TitleForAip(t.editor.link, u("D:\\Проекты\\Привод"), u("ПР1"), pnum, mates, dens, &bar);
    EXPECT_TRUE(t.editor.caption.endsWith(u("Основная надпись спецификации")));
    // The path the output writes, not folder, index and ".xls" run together.
    EXPECT_EQ(bar.panel(1)->text(), velto::PathCombine(u("D:\\Проекты\\Привод"), u("ПР1.xlsx")));
    EXPECT_TRUE(bar.panel(1)->text().endsWith(u("ПР1.xlsx")));
    EXPECT_EQ(t.rec.aOboz(), u("АБВГ.301100.000"));
    EXPECT_EQ(t.rec.aNaimDB(), u("Привод \"ленточный\""));
    EXPECT_EQ(t.editor.accoCust, 1);
    EXPECT_TRUE(t.editor.docusSources.isEmpty());

    // Without any designation the database row of the specification is read.
    t.rec.Clear();
    execs.at(velto::ExecPartNumber, 0).clear();
    execs.at(velto::ExecDescription, 0).clear();
    execs.at(velto::ExecAssemblyPath, 0).clear();
    v.TitleForAip(t.editor.link, u("D:\\Проекты\\Привод"), u("ПР1"), pnum, mates, dens, &bar);
    EXPECT_EQ(t.editor.docusSources, QStringList{u("Excel")});
}

TEST(VeltoTitleData, ModelPropertyApostrophesSurviveAReadAndAWriteBack)
{
    CadWorld w;
    auto part = CadWorld::part(100);
    part->propertySets.Item(4)->Add(u("Тип 'А'"), u("Тип"));
    part->propertySets.Item(4)->Add(u("Вал ''Б''"), u("Имя"));
    const QString file = w.save(*part, u("Вал.ipt"));
    w.start({file});
    clsVelto v = w.velto();
    ASSERT_TRUE(v.IsAIOpen());
    auto& table = ctx().settings->CustomProperties;
    table[27][0] = u("Тип");
    table[26][0] = u("Имя");
    auto model = ctx().cadSession->Running()->ActiveDocument();
    v.ParametersFromModel(model);
    // Read as "Тип "А"" and written back so, the value changed on every write.
    EXPECT_EQ(table[27][2], u("Тип 'А'"));
    EXPECT_EQ(table[26][2], u("Вал ''Б''"));
    VeltoTitleDataTestAccess::toModel(v, model);
    const cadm::PropertySet& set = *model->propertySets.Item(4);
    const cadm::Property* type = set.ItemByName(u("Тип"));
    const cadm::Property* name = set.ItemByName(u("Имя"));
    ASSERT_TRUE(type && name);
    EXPECT_EQ(type->value.toString(), u("Тип 'А'"));
    EXPECT_EQ(name->value.toString(), u("Вал ''Б''"));
}
