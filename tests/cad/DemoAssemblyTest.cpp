// The demo assembly holds one of each kind of entry the specification reads: two executions,
// a phantom sub-assembly, a virtual component with a quantity, a part made from a blank and
// a permitted substitute, each in the form the program keeps it in.

#include "CadWorld.h"

#include "cad/CadFormats.h"
#include "cad/CommonMCAD.h"
#include "cad/clsOccu.h"

#include <QDirIterator>
#include <QFileInfo>
#include <gtest/gtest.h>

namespace {

std::shared_ptr<cadm::Occurrence> occurrenceNamed(const cadm::ComponentDefinition& d,
                                                  const QString& name)
{
    for (const auto& o : d.occurrences)
        if (o->name == name) return o;
    return nullptr;
}

// The parts of an assembly, phantom sub-assemblies opened, by file name.
QStringList partFiles(const cadm::ComponentDefinition& d)
{
    QStringList out;
    for (const auto& o : d.occurrences) {
        if (o->isVirtual()) continue;
        if (o->document->isAssembly() && o->BOMStructure() == cadm::kPhantomBOMStructure)
            out << partFiles(*o->document->componentDefinition);
        else
            out << QFileInfo(o->referencedFile).fileName();
    }
    return out;
}

} // namespace

TEST(DemoAssembly, ExecutionZeroOneDiffersInOnePartAndTheMass)
{
    CadWorld w;
    startDemo(w);
    clsVelto v = w.velto();
    ASSERT_TRUE(v.IsAIOpen());
    const auto app = v.AipApp();
    const auto base = app->ActiveDocument();
    const auto e01 = app->Open(w.path(kDemoExecution01), false);
    ASSERT_TRUE(base && e01);
    EXPECT_EQ(base->PartNumber(), QStringLiteral("АБВГ.301100.000"));
    EXPECT_EQ(e01->PartNumber(), QStringLiteral("АБВГ.301100.000-01"));

    QStringList only0 = partFiles(*base->componentDefinition);
    QStringList only1 = partFiles(*e01->componentDefinition);
    for (const QString& f : partFiles(*base->componentDefinition))
        if (only1.removeOne(f)) only0.removeOne(f);
    EXPECT_EQ(only0, QStringList{QStringLiteral("АБВГ.715111.001 Вал.ipt")});
    EXPECT_EQ(only1, QStringList{QStringLiteral("АБВГ.715111.001-01 Вал.ipt")});
    EXPECT_GT(e01->componentDefinition->massProperties().mass,
              base->componentDefinition->massProperties().mass + 0.1);

    // The executions' assembly designations as the reading takes them from the file names.
    QString number;
    EXPECT_EQ(velto::ObozBaseAndExecution(QFileInfo(e01->fullFileName).fileName(), number),
              QStringLiteral("АБВГ.301100.000"));
    EXPECT_EQ(number, QStringLiteral("01"));
}

TEST(DemoAssembly, PhantomVirtualBlankAndSubstituteReadAsTheProgramKeepsThem)
{
    CadWorld w;
    startDemo(w);
    clsVelto v = w.velto();
    ASSERT_TRUE(v.IsAIOpen());
    const auto app = v.AipApp();
    const auto base = app->ActiveDocument();
    ASSERT_TRUE(base && base->isAssembly());
    const cadm::ComponentDefinition& top = *base->componentDefinition;

    // A phantom sub-assembly holding the fasteners.
    const auto phantom = occurrenceNamed(top, QStringLiteral("Крепление корпуса:1"));
    ASSERT_TRUE(phantom && phantom->document);
    EXPECT_TRUE(phantom->document->isAssembly());
    EXPECT_EQ(phantom->BOMStructure(), cadm::kPhantomBOMStructure);
    EXPECT_EQ(phantom->document->componentDefinition->occurrences.size(), 8u);

    // A virtual component whose quantity is kept on its definition; its row in the bill of
    // materials and its properties are read through the wrapper.
    const auto grease = occurrenceNamed(top, QStringLiteral("Смазка ЦИАТИМ-201 ГОСТ 6267-74:1"));
    ASSERT_TRUE(grease && grease->isVirtual());
    EXPECT_EQ(velto::cadfmt::ReadVirtualQuantity(grease->virtualDefinition->attributeSets),
              QStringLiteral("0,05 кг"));
    EXPECT_EQ(v.SP_ItemQuantityBOM(base, grease->virtualDefinition, QString()),
              QStringLiteral("1"));
    clsVelto::OccuArray occu{std::make_shared<clsOccu>()};
    std::int32_t i = 0;
    QString pn, sn, ds;
    v.SP_OccuPropertySets(grease->virtualDefinition, occu, i, {}, pn, sn, ds);
    EXPECT_EQ(pn, QStringLiteral("Смазка ЦИАТИМ-201 ГОСТ 6267-74"));

    // The shaft is made from a blank that is open in the CAD application.
    const auto shaft = occurrenceNamed(top, QStringLiteral("АБВГ.715111.001 Вал:1"));
    ASSERT_TRUE(shaft && shaft->document);
    const QString blank = v.SP_FullFileNameZagot(shaft->document);
    EXPECT_TRUE(blank.endsWith(QStringLiteral("/Заготовки/Круг 30 ГОСТ 2590-2006.ipt")))
        << blank.toStdString();
    EXPECT_TRUE(app->ItemByName(blank));
    QString desc;
    EXPECT_EQ(v.GetPartNumber(blank, desc), QStringLiteral("Круг 30 ГОСТ 2590-2006"));
    EXPECT_EQ(desc, QStringLiteral("Круг"));

    // The spring washer keeps a set of its own.
    const auto washer = occurrenceNamed(*phantom->document->componentDefinition,
                                        QStringLiteral("Шайба 8.65Г ГОСТ 6402-70:1"));
    ASSERT_TRUE(washer && washer->document);
    QString root, projects, relative;
    velto::SP_ProjectNameFromFullFileName(washer->document->fullFileName, root, projects, relative);
    clsOccu record;
    record.DirProjects(projects);
    // Its position depends on the execution that reads the shared sub-assembly: the set
    // stores none, and the reading writes the running number.
    ASSERT_FALSE(washer->attributeSets.Item(QStringLiteral("Velto"))
                     ->NameIsUsed(QStringLiteral("OccuPosition")));
    velto::cadfmt::ReadOccurrenceSet(washer->attributeSets, 6, record);
    EXPECT_EQ(record.OccuNumberOld(), 6);

    // The body names its permitted substitute, the welded body, relative to the projects
    // folder.
    const auto body = occurrenceNamed(top, QStringLiteral("АБВГ.731112.001 Корпус:1"));
    ASSERT_TRUE(body && body->document);
    clsOccu bodyRecord;
    bodyRecord.DirProjects(projects);
    velto::cadfmt::ReadOccurrenceSet(body->attributeSets, 2, bodyRecord);
    EXPECT_TRUE(QFileInfo::exists(bodyRecord.SubstitutePath))
        << bodyRecord.SubstitutePath.toStdString();
    EXPECT_TRUE(
        bodyRecord.SubstitutePath.endsWith(QStringLiteral("АБВГ.731112.002 Корпус сварной.ipt")));
    EXPECT_EQ(v.GetPartNumber(bodyRecord.SubstitutePath, desc), QStringLiteral("АБВГ.731112.002"));
    EXPECT_EQ(desc, QStringLiteral("Корпус сварной"));
    EXPECT_TRUE(w.messages.messages().empty());
}
