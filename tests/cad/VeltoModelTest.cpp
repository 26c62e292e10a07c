/*
 * Checks how clsVelto finds the model behind the active document and reads its names, part number
 * and custom properties. For a drawing, ComponentAI goes from the views on the sheet to the model
 * file, and from a derived part on to its blank. The names of the custom properties come from rows
 * 25 and 26 of the CustomProperties setting, so a test sets them before the call. ModelOut holds
 * the many output arguments, filled beforehand with markers that show what a call wrote, cleared
 * or left alone.
 */
#include "cad/clsVelto.h"

#include "CadWorld.h"
#include "core/Settings.h"
#include "platform/runtime/Error.h"

#include <gtest/gtest.h>

namespace {

// "keep" marks texts that a call may leave as they were, "x" marks those it must at least clear.
// Both flags start as true so that a reset to false can be seen.
struct ModelOut {
    QString name = QStringLiteral("keep"), ffn = QStringLiteral("keep"),
            pnum = QStringLiteral("keep"), desc = QStringLiteral("keep"),
            cOboz = QStringLiteral("keep"), cnaim = QStringLiteral("keep"),
            zag = QStringLiteral("x"), zpnum = QStringLiteral("x"), zdesc = QStringLiteral("x"),
            zOboz = QStringLiteral("keep"), znaim = QStringLiteral("keep");
    bool part = true, asse = true;
    clsVelto::Doc model;
    void run(clsVelto& v)
    {
        v.ComponentAI(name, part, asse, ffn, pnum, desc, cOboz, cnaim, zag, zpnum, zdesc, zOboz,
                      znaim, model);
    }
};

std::shared_ptr<cadm::Document> assemblyOf(const QString& partFile)
{
    auto a = cadm::Document::create(cadm::kAssemblyDocumentObject);
    auto o = std::make_shared<cadm::Occurrence>();
    o->name = QStringLiteral("Деталь:1");
    o->referencedFile = partFile;
    a->componentDefinition->occurrences.push_back(o);
    a->setDesignProperty(cadm::kPartNumberPos, QStringLiteral("АБВГ.301100.000"));
    a->setDesignProperty(cadm::kDescriptionPos, QStringLiteral("Привод"));
    // Add takes the value first and the property's name second. The value differs from the plain
    // part number by its 'А', so a test can tell which of the two was read.
    a->propertySets.Item(4)->Add(QStringLiteral("АБВГ.301100.000 'А'"),
                                 QStringLiteral("Обозначение"));
    return a;
}

} // namespace

TEST(VeltoModel, ProjectedViewFirstUsesTheBaseViewsModel)
{
    CadWorld w;
    // Column 0 of a row holds the property's name and column 2 the value read for it. Row 25
    // supplies cOboz; row 26 would supply cnaim but stays without a name here.
    velto::ctx().settings->CustomProperties[25][0] = QStringLiteral("Обозначение");
    const QString partFile = w.save(*CadWorld::part(100), QStringLiteral("Деталь.ipt"));
    const QString asmFile = w.save(*assemblyOf(partFile), QStringLiteral("Привод.iam"));
    auto d = CadWorld::drawing(1);
    // ВИД2 comes first on the sheet and refers to the part, yet names ВИД1 as its base. The model
    // must therefore be ВИД1's assembly; taking the first view's own file would give Деталь.ipt.
    CadWorld::addView(*d, 0, QStringLiteral("ВИД2"), partFile, QStringLiteral("ВИД1"));
    CadWorld::addView(*d, 0, QStringLiteral("ВИД1"), asmFile);
    w.start({w.save(*d, QStringLiteral("Привод.idw"))});
    clsVelto v = w.velto();
    ASSERT_TRUE(v.IsAIOpen());
    ModelOut out;
    out.run(v);
    // The model is dereferenced next, so a null one has to end the test here.
    ASSERT_TRUE(out.model);
    EXPECT_EQ(out.model->fullFileName, asmFile);
    EXPECT_TRUE(out.asse);
    EXPECT_FALSE(out.part);
    EXPECT_EQ(out.name, QStringLiteral("Привод.iam"));
    EXPECT_EQ(out.ffn, asmFile);
    EXPECT_EQ(out.pnum, QStringLiteral("АБВГ.301100.000"));
    EXPECT_EQ(out.desc, QStringLiteral("Привод"));
    EXPECT_EQ(out.cOboz, QStringLiteral("АБВГ.301100.000 'А'"));
    EXPECT_EQ(out.cnaim, QStringLiteral("keep")); // no name configured for row 26
    EXPECT_TRUE(out.zag.isEmpty() && out.zpnum.isEmpty() && out.zdesc.isEmpty());
    // The assembly's mass is that of its part.
    EXPECT_EQ(v.GetComponentMass(false), QStringLiteral("0,79 кг"));

    // Reading the custom properties: values as the properties hold them; bad names are skipped.
    auto& table = velto::ctx().settings->CustomProperties;
    // A name that begins with a digit is not accepted. Its old value must still be emptied, or a
    // value from an earlier model would remain in the table.
    table[3][0] = QStringLiteral("1abc");
    table[3][2] = QStringLiteral("old");
    table[4][0].clear();
    table[4][2] = QStringLiteral("old");
    v.ParametersFromModel(out.model);
    EXPECT_EQ(table[25][2], QStringLiteral("АБВГ.301100.000 'А'"));
    EXPECT_EQ(table[3][2], QString());
    EXPECT_EQ(table[4][2], QString()) << "a row without a property name has no value";
}

TEST(VeltoModel, ActivePartIsItsOwnModelAndASheetWithoutViewsHasNone)
{
    CadWorld w;
    const QString partFile = w.save(*CadWorld::part(10), QStringLiteral("Деталь.ipt"));
    auto d = CadWorld::drawing(1);
    const QString drawFile = w.save(*d, QStringLiteral("Пустой.idw"));
    // The file given last becomes the active document, so the part is looked at first and the
    // drawing waits until it is activated.
    w.start({drawFile, partFile});
    clsVelto v = w.velto();
    ASSERT_TRUE(v.IsAIOpen());
    ModelOut out;
    out.run(v);
    ASSERT_TRUE(out.model);
    EXPECT_EQ(out.name, QStringLiteral("Деталь.ipt"));
    // For a part that is itself active, the short name and the model are filled, while the full
    // file name stays as it was and neither kind flag is set.
    EXPECT_EQ(out.ffn, QStringLiteral("keep"));
    EXPECT_FALSE(out.part || out.asse);

    // Now the drawing without views is active. There is no model to find: the flags and the
    // blank's texts are cleared, the part number keeps its marker and the mass is an empty text.
    v.AipApp()->Activate(v.AipApp()->ItemByName(drawFile));
    ModelOut none;
    none.run(v);
    EXPECT_FALSE(none.model);
    EXPECT_FALSE(none.part || none.asse);
    EXPECT_TRUE(none.zag.isEmpty() && none.zpnum.isEmpty());
    EXPECT_EQ(none.pnum, QStringLiteral("keep"));
    EXPECT_EQ(v.GetComponentMass(false), QString());
    EXPECT_TRUE(w.messages.messages().empty());
}

TEST(VeltoModel, DerivedPartGivesItsBlank)
{
    CadWorld w;
    velto::ctx().settings->CustomProperties[26][0] = QStringLiteral("Наименование");
    auto blank = CadWorld::part(50);
    blank->setDesignProperty(cadm::kPartNumberPos, QStringLiteral("Лист 2 ГОСТ 19903-74"));
    blank->propertySets.Item(4)->Add(QStringLiteral("Лист"), QStringLiteral("Наименование"));
    const QString blankFile = w.save(*blank, QStringLiteral("Заготовка.ipt"));
    auto part = CadWorld::part(20);
    // The link to the blank is the file path stored in the part, so the blank has to be saved
    // first to have one.
    part->componentDefinition->derivedPartComponents = {{blankFile}};
    const QString partFile = w.save(*part, QStringLiteral("Пластина.ipt"));
    auto d = CadWorld::drawing(1);
    CadWorld::addView(*d, 0, QStringLiteral("ВИД1"), partFile);
    w.start({w.save(*d, QStringLiteral("Пластина.idw"))});
    clsVelto v = w.velto();
    ASSERT_TRUE(v.IsAIOpen());
    ModelOut out;
    out.run(v);
    EXPECT_TRUE(out.part);
    EXPECT_EQ(out.zag, blankFile);
    EXPECT_EQ(out.zpnum, QStringLiteral("Лист 2 ГОСТ 19903-74"));
    // The row that names the model's own property is applied to the blank too: row 26 yields Лист
    // from the blank's custom properties.
    EXPECT_EQ(out.znaim, QStringLiteral("Лист"));
}

TEST(VeltoModel, PartNumberWrittenAndReadBack)
{
    CadWorld w;
    const QString partFile = w.save(*CadWorld::part(10), QStringLiteral("Деталь.ipt"));
    w.start({partFile});
    clsVelto v = w.velto();
    ASSERT_TRUE(v.IsAIOpen());
    auto doc = v.AipApp()->ActiveDocument();
    v.PartNumberUpdate(doc, QStringLiteral("АБВГ.715111.001"));
    EXPECT_EQ(v.PartNumberRead(doc), QStringLiteral("АБВГ.715111.001"));
    // Writing to a null document does nothing, while reading from one throws, so a caller of
    // PartNumberRead must have a document.
    v.PartNumberUpdate(nullptr, QStringLiteral("x"));
    EXPECT_THROW(v.PartNumberRead(nullptr), rt::Error);
    velto::ctx().cadSession->shutdown(); // the program ends: the change reaches the file
    EXPECT_EQ(cadm::readDocument(partFile)->PartNumber(), QStringLiteral("АБВГ.715111.001"));
}
