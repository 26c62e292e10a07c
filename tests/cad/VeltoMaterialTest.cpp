/*
 * Checks the material side of clsVelto: listing the materials of the active part with their
 * densities, looking up one by the other, adding a material and assigning it. Assigning changes
 * the density and with it the mass that GetComponentMass reports. Changes live in the open
 * document and are read back from the file after the session has shut down. A drawing of an
 * assembly covers the case where there is a mass but no part to take materials from.
 */
#include "cad/clsVelto.h"

#include "CadWorld.h"

#include <gtest/gtest.h>

TEST(VeltoMaterial, ListDensityTextsAndSortedCopy)
{
    CadWorld w;
    auto p = CadWorld::part(100, QStringLiteral("Сталь 45"), 7.85);
    p->componentDefinition->materials.push_back({QStringLiteral("Алюминий"), 2.7});
    p->componentDefinition->materials.push_back({QStringLiteral("Свинец"), 11.34});
    p->componentDefinition->materials.push_back({QStringLiteral("Чугун"), 8});
    p->componentDefinition->materials.push_back({QStringLiteral("Ч12"), 12});
    w.start({w.save(*p, QStringLiteral("Деталь.ipt"))});
    clsVelto v = w.velto();
    ASSERT_TRUE(v.IsAIOpen());
    clsVelto::TextTable sorted;
    const clsVelto::TextTable list = v.PartMateList(sorted);
    ASSERT_EQ(list.size(), 2u);
    EXPECT_EQ(list[0], (QStringList{QStringLiteral("Сталь 45"), QStringLiteral("Алюминий"),
                                    QStringLiteral("Свинец"), QStringLiteral("Чугун"),
                                    QStringLiteral("Ч12")}));
    // Densities are texts with a decimal comma and two decimals. A one-digit whole part gets two
    // leading spaces, so 7.85 becomes "  7,85" while 11.34 stays "11,34"; DensityByMaterial
    // returns the text without this padding.
    EXPECT_EQ(list[1], (QStringList{QStringLiteral("  7,85"), QStringLiteral("  2,70"),
                                    QStringLiteral("11,34"), QStringLiteral("  8,00"),
                                    QStringLiteral("12,00")}));
    // The copy is ordered by name and the densities move along with their names: Алюминий comes
    // first, and so does its 2,70.
    EXPECT_EQ(sorted[0].first(), QStringLiteral("Алюминий"));
    EXPECT_EQ(sorted[1].first(), QStringLiteral("  2,70"));

    EXPECT_EQ(v.DensityByMaterial(QStringLiteral("Сталь 45")), QStringLiteral("7,85"));
    EXPECT_EQ(v.DensityByMaterial(QStringLiteral("сталь 45")), QString());
    EXPECT_EQ(v.MaterialByDensity(QStringLiteral("11,34")), QStringLiteral("Свинец"));
}

TEST(VeltoMaterial, MaterialChangeChangesTheMass)
{
    CadWorld w;
    auto p = CadWorld::part(100, QStringLiteral("Сталь"), 7.85);
    const QString file = w.save(*p, QStringLiteral("Деталь.ipt"));
    w.start({file});
    clsVelto v = w.velto();
    ASSERT_TRUE(v.IsAIOpen());
    // 100 units of volume at density 7.85 weigh 785 g, shown as 0,79 kg; after the change to 4.5
    // they weigh 450 g, shown as 0,45.
    EXPECT_EQ(v.GetComponentMass(false), QStringLiteral("0,79 кг"));
    EXPECT_TRUE(v.MaterialIsCreate(QStringLiteral("Титан"), QStringLiteral("4,5")));
    EXPECT_FALSE(
        v.MaterialIsCreate(QStringLiteral("Титан"), QStringLiteral("4,5"))); // already listed
    // An empty name is refused without a message, unlike the unknown name further down, which is
    // reported.
    EXPECT_FALSE(v.PartMaterialUpdate(QString()));
    EXPECT_TRUE(w.messages.messages().empty());
    EXPECT_TRUE(v.PartMaterialUpdate(QStringLiteral("Титан")));
    EXPECT_EQ(v.GetComponentMass(false), QStringLiteral("0,45 кг"));
    EXPECT_EQ(v.GetComponentMass(true), QStringLiteral("0,45 кг"));

    EXPECT_FALSE(v.PartMaterialUpdate(QStringLiteral("Золото")));
    ASSERT_EQ(w.messages.messages().size(), 1u);
    EXPECT_TRUE(w.messages.last().text.startsWith(QStringLiteral("PartMaterialUpdate: ")));

    // The shutdown has to come before the file is read, since it writes the changed document. The
    // name must then stand in both places that hold it, the component definition and the design
    // property.
    velto::ctx().cadSession->shutdown();
    auto back = cadm::readDocument(file);
    EXPECT_EQ(back->componentDefinition->materialName, QStringLiteral("Титан"));
    EXPECT_EQ(back->designProperty(cadm::kMaterialPos), QStringLiteral("Титан"));
}

TEST(VeltoMaterial, DrawingOfAnAssemblyHasNoPart)
{
    CadWorld w;
    const QString partFile = w.save(*CadWorld::part(1000), QStringLiteral("Деталь.ipt"));
    auto a = cadm::Document::create(cadm::kAssemblyDocumentObject);
    for (int i = 0; i < 2; ++i) {
        auto o = std::make_shared<cadm::Occurrence>();
        o->name = QStringLiteral("Деталь:%1").arg(i + 1);
        o->referencedFile = partFile;
        a->componentDefinition->occurrences.push_back(o);
    }
    const QString asmFile = w.save(*a, QStringLiteral("Сборка.iam"));
    auto d = CadWorld::drawing(1);
    CadWorld::addView(*d, 0, QStringLiteral("ВИД1"), asmFile);
    w.start({w.save(*d, QStringLiteral("Сборка.idw"))});
    clsVelto v = w.velto();
    ASSERT_TRUE(v.IsAIOpen());
    // Two parts of 1000 at density 7.85 make 15.7 kg, shown as 16: the mass follows the
    // occurrences.
    EXPECT_EQ(v.GetComponentMass(false), QStringLiteral("16 кг"));
    clsVelto::TextTable sorted{QStringList{QStringLiteral("untouched")}};
    const auto list = v.PartMateList(sorted);
    // Without a part the result still has its two columns, each with one empty text, so a caller
    // can index both; the sorted table is left untouched.
    EXPECT_EQ(list, (clsVelto::TextTable{QStringList{QString()}, QStringList{QString()}}));
    EXPECT_EQ(sorted[0].first(), QStringLiteral("untouched"));
    EXPECT_EQ(v.DensityByMaterial(QStringLiteral("Сталь")), QString());
    EXPECT_FALSE(v.PartMaterialUpdate(QStringLiteral("Сталь")));
    EXPECT_TRUE(w.messages.messages().empty());
}
