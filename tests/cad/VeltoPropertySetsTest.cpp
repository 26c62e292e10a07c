// The properties a CAD document keeps about a component, the bill-of-materials quantity of a
// virtual component, and the part number of a file read unseen.

#include "CadWorld.h"

#include "cad/clsOccu.h"
#include "platform/cadmodel/DocumentFile.h"

#include <gtest/gtest.h>

namespace {

// The position decides which field a list feeds: length, width, height, area, volume. An entry may
// hold several property names separated by commas.
const std::array<QString, 5> kDefaultNames = {QStringLiteral("L,PL,G_L"), QStringLiteral("Width"),
                                              QStringLiteral("Height"), QStringLiteral("Area"),
                                              QStringLiteral("Volume")};

// A part with design properties and the given custom properties, in this order.
std::shared_ptr<cadm::Document> partWith(const QList<QPair<QString, QString>>& custom)
{
    // These four values come back through different outputs of SP_OccuPropertySets: the material
    // lands in the record, the other three in the separate texts.
    auto d = CadWorld::part(10);
    d->setDesignProperty(cadm::kPartNumberPos, QStringLiteral("АБВГ.301100.002"));
    d->setDesignProperty(cadm::kMaterialPos, QStringLiteral("Сталь 45"));
    d->setDesignProperty(cadm::kDescriptionPos, QStringLiteral("Вал"));
    d->setDesignProperty(cadm::kStockNumberPos, QStringLiteral("Круг 20"));
    auto set = d->propertySets.ItemByFormatId(QLatin1String(cadm::kUserDefinedPropertiesId));
    // The order is kept because a later property that matches the same list overwrites an earlier
    // one.
    for (const auto& [name, value] : custom)
        set->Add(value, name);
    return d;
}

// The results of one reading. The record is a copy, so it stays valid after the array that was
// filled has gone.
struct Read {
    clsOccu record;
    QString partNumber, stockNumber, description;
};

// Reads a document's properties into record 1 of a two-record array.
Read readProperties(clsVelto& v, const clsVelto::Doc& doc,
                    const std::array<QString, 5>& names = kDefaultNames)
{
    clsVelto::OccuArray occu{std::make_shared<clsOccu>(), std::make_shared<clsOccu>()};
    // LineOld is what a unit message uses to name the component; its second line repeats this
    // text.
    occu[1]->LineOld = QStringLiteral("АБВГ.301100.002 Вал");
    std::int32_t i = 1;
    Read r;
    v.SP_OccuPropertySets(doc, occu, i, names, r.partNumber, r.stockNumber, r.description);
    r.record = *occu[1];
    EXPECT_EQ(occu[0]->Material(), QString()) << "only record i is filled";
    return r;
}

} // namespace

TEST(OccuPropertySets, DesignPropertiesFillTheRecordAndTheThreeTexts)
{
    CadWorld w;
    clsVelto v = w.velto();
    const Read r = readProperties(v, partWith({}));
    EXPECT_EQ(r.record.Material(), QStringLiteral("Сталь 45"));
    EXPECT_EQ(r.partNumber, QStringLiteral("АБВГ.301100.002"));
    EXPECT_EQ(r.description, QStringLiteral("Вал"));
    EXPECT_EQ(r.stockNumber, QStringLiteral("Круг 20"));

    // An object without property sets leaves record and texts as they were.
    clsVelto::OccuArray occu{std::make_shared<clsOccu>()};
    // The old material and the three one-letter texts are markers; joined at the end they must
    // still read "псо".
    occu[0]->Material(QStringLiteral("прежний"));
    QString pn = QStringLiteral("п"), sn = QStringLiteral("с"), ds = QStringLiteral("о");
    std::int32_t i = 0;
    v.SP_OccuPropertySets(clsVelto::Doc(), occu, i, kDefaultNames, pn, sn, ds);
    // The method takes a document or a component definition, so the null case is tried with both
    // pointer types.
    v.SP_OccuPropertySets(std::shared_ptr<cadm::ComponentDefinition>(), occu, i, kDefaultNames, pn,
                          sn, ds);
    EXPECT_EQ(occu[0]->Material(), QStringLiteral("прежний"));
    EXPECT_EQ(pn + sn + ds, QStringLiteral("псо"));
    EXPECT_TRUE(w.messages.messages().empty());
}

TEST(OccuPropertySets, CustomPropertiesAreMatchedByExactNamesFromEveryList)
{
    CadWorld w;
    clsVelto v = w.velto();
    // Each row puts one custom property into a fresh part and replaces the length list alone; the
    // other four lists keep their defaults. An empty expected text means that the property matched
    // no list for that field.
    const struct {
        const char* lengthList;
        const char* name;
        const char* value;
        const char* length; // the record's Lenght after the reading
        const char* width;
    } cases[] = {
        {"L,PL,G_L", "L", "1200 мм", "1200 мм", ""},
        {"L,PL,G_L", "l", "1200 мм", "", ""},      // letter case counts
        {"L,PL,G_L", " L", "1200 мм", "", ""},     // no trimming
        {"L, PL", "L", "12.50 mm", "12.5 мм", ""}, // normalised through Lenght
        {"L, PL", "PL", "300 мм", "", ""},         // " PL" is the entry
        {"L,PL,G_L", "G_L", "2,0 m", "2 м", ""},
        {"L,Width", "Width", "40 мм", "40 мм", "40 мм"}, // a name in two lists sets both
    };
    for (const auto& c : cases) {
        std::array<QString, 5> names = kDefaultNames;
        // The list is split at the commas and nothing is trimmed: "L, PL" gives "L" and " PL", so
        // a property named "PL" does not match.
        names[0] = QString::fromUtf8(c.lengthList);
        const Read r = readProperties(
            v, partWith({{QString::fromUtf8(c.name), QString::fromUtf8(c.value)}}), names);
        // The length passes through Lenght, which tidies number and unit: "12.50 mm" reads back as
        // "12.5 мм" and "2,0 m" as "2 м". Trailing zeros go, Latin units become Cyrillic, and the
        // decimal sign stays as written.
        EXPECT_EQ(r.record.Lenght(), QString::fromUtf8(c.length))
            << c.name << " in " << c.lengthList;
        EXPECT_EQ(r.record.Width(), QString::fromUtf8(c.width)) << c.name << " in " << c.lengthList;
    }

    // A later matching property overwrites an earlier one; other lists fill their fields.
    const Read r = readProperties(v, partWith({{QStringLiteral("L"), QStringLiteral("10 мм")},
                                               {QStringLiteral("Width"), QStringLiteral("40 мм")},
                                               {QStringLiteral("Height"), QStringLiteral("5 mm")},
                                               {QStringLiteral("PL"), QStringLiteral("20 мм")}}));
    // "L" set 10 мм first and "PL" came last with 20 мм; both belong to the length list, so 20 мм
    // remains.
    EXPECT_EQ(r.record.Lenght(), QStringLiteral("20 мм"));
    EXPECT_EQ(r.record.Width(), QStringLiteral("40 мм"));
    EXPECT_EQ(r.record.Height(), QStringLiteral("5 мм"));
    EXPECT_TRUE(w.messages.messages().empty());
}

TEST(OccuPropertySets, AnAreaOrVolumeWithoutItsUnitIsShownAndStillStored)
{
    CadWorld w;
    clsVelto v = w.velto();
    // The accepted units here are м2 and m^2 for an area, м^3 and m3 for a volume. Letter case
    // counts, so "М2" is reported just like a missing unit.
    const struct {
        const char* name;
        const char* value;
        const char* messageLine; // third line of the message; empty: no message
    } cases[] = {
        {"Area", "2,5 м2", ""},
        {"Area", "2,5 m^2", ""},
        {"Area", "2,5", "в таблице параметров не правильно задана ед. измерения площади."},
        {"Area", "2,5 М2", "в таблице параметров не правильно задана ед. измерения площади."},
        {"Volume", "0,3 м^3", ""},
        {"Volume", "0,3 m3", ""},
        {"Volume", "0,3 л", "в таблице параметров не правильно задана ед. измерения объема."},
    };
    for (const auto& c : cases) {
        // Messages add up over the rows, so they are cleared to let the count of one below refer
        // to this row.
        w.messages.clear();
        const Read r =
            readProperties(v, partWith({{QString::fromUtf8(c.name), QString::fromUtf8(c.value)}}));
        // The stored text is compared before the message is looked at, because a value with a
        // wrong unit must be kept unchanged as well.
        EXPECT_EQ(QString::fromUtf8(c.name) == QLatin1String("Area") ? r.record.Area()
                                                                     : r.record.Volume(),
                  QString::fromUtf8(c.value));
        if (!*c.messageLine) {
            EXPECT_TRUE(w.messages.messages().empty()) << c.value;
            continue;
        }
        ASSERT_EQ(w.messages.messages().size(), 1u) << c.value;
        const wid::Message& m = w.messages.last();
        // The message has four lines joined by CR LF: an introduction, the component's LineOld,
        // the complaint about the unit, and the warning about wrong results.
        EXPECT_EQ(
            m.text.split(QStringLiteral("\r\n")),
            (QStringList{QStringLiteral("Для составной части"),
                         QStringLiteral("АБВГ.301100.002 Вал"), QString::fromUtf8(c.messageLine),
                         QStringLiteral("Могут быть получены неправильные результаты")}));
        EXPECT_EQ(m.icon, wid::Icon::Information);
        EXPECT_EQ(m.title, velto::ctx().AppTitle);
    }

    // Once per mismatching property; the later one is kept.
    w.messages.clear();
    std::array<QString, 5> names = kDefaultNames;
    // Both names now feed the area field, so "1" and "2" each lack a unit and each raise a
    // message, and "2" overwrites "1".
    names[3] = QStringLiteral("Area,S");
    const Read r = readProperties(v,
                                  partWith({{QStringLiteral("Area"), QStringLiteral("1")},
                                            {QStringLiteral("S"), QStringLiteral("2")}}),
                                  names);
    EXPECT_EQ(w.messages.messages().size(), 2u);
    EXPECT_EQ(r.record.Area(), QStringLiteral("2"));
}

TEST(OccuPropertySets, AVirtualComponentsDefinitionReadsAsADocumentDoes)
{
    CadWorld w;
    clsVelto v = w.velto();
    // No document, file or session is involved: a virtual component carries its property sets in
    // its own definition.
    cadm::ComponentDefinition assembly;
    auto occ = assembly.AddVirtual(QStringLiteral("Лента"));
    auto def = occ->virtualDefinition;
    // Set 3 holds the design properties. These entries already exist and just receive a value,
    // whereas the custom property below has to be added.
    def->virtualProperties->Item(3)->Item(cadm::kPartNumberPos).value = QStringLiteral("Лента ПВХ");
    def->virtualProperties->Item(3)->Item(cadm::kMaterialPos).value = QStringLiteral("ПВХ");
    def->virtualProperties->ItemByFormatId(QLatin1String(cadm::kUserDefinedPropertiesId))
        ->Add(QStringLiteral("2,5 м"), QStringLiteral("L"));
    clsVelto::OccuArray occu{std::make_shared<clsOccu>()};
    std::int32_t i = 0;
    QString pn, sn, ds;
    v.SP_OccuPropertySets(def, occu, i, kDefaultNames, pn, sn, ds);
    EXPECT_EQ(pn, QStringLiteral("Лента ПВХ"));
    EXPECT_EQ(occu[0]->Material(), QStringLiteral("ПВХ"));
    EXPECT_EQ(occu[0]->Lenght(), QStringLiteral("2,5 м"));
}

TEST(ItemQuantityBOM, ReadsAndWritesTheRowOfTheVirtualComponent)
{
    CadWorld w;
    w.save(*CadWorld::part(10), QStringLiteral("Вал.ipt"));
    // The assembly gets three occurrences in a fixed order: the shaft from a file, then the
    // virtual Лента and Краска. The indexes and the row order checked below rely on it.
    auto asse = cadm::Document::create(cadm::kAssemblyDocumentObject);
    auto& def = *asse->componentDefinition;
    auto shaft = std::make_shared<cadm::Occurrence>();
    shaft->name = QStringLiteral("Вал:1");
    shaft->referencedFile = w.path(QStringLiteral("Вал.ipt"));
    def.occurrences.push_back(shaft);
    auto tape = def.AddVirtual(QStringLiteral("Лента"));
    auto paint = def.AddVirtual(QStringLiteral("Краска"));
    w.save(*asse, QStringLiteral("Узел.iam"));
    w.start({w.path(QStringLiteral("Узел.iam"))});
    clsVelto v = w.velto();
    ASSERT_TRUE(v.IsAIOpen());
    const auto doc = v.AipApp()->ActiveDocument();
    ASSERT_TRUE(doc && doc->isAssembly());
    auto& occs = doc->componentDefinition->occurrences;
    ASSERT_EQ(occs.size(), 3u);
    // These definitions come from the assembly opened in the session. They are other objects than
    // the ones behind tape and paint, which belong to the assembly built in memory.
    const auto tapeDef = occs[1]->virtualDefinition;
    const auto paintDef = occs[2]->virtualDefinition;

    // An empty quantity asks for a reading and any other text is written. A row that was never
    // written reads as "1".
    EXPECT_EQ(v.SP_ItemQuantityBOM(doc, tapeDef, QString()), QStringLiteral("1"));
    EXPECT_TRUE(doc->componentDefinition->bom.StructuredViewEnabled);
    EXPECT_TRUE(doc->componentDefinition->bom.PartsOnlyViewEnabled);

    // A write returns an empty text on success, the same as when no row is found, so the result
    // has to be checked by reading it back.
    EXPECT_EQ(v.SP_ItemQuantityBOM(doc, tapeDef, QStringLiteral("2,5 м")), QString());
    EXPECT_EQ(v.SP_ItemQuantityBOM(doc, tapeDef, QString()), QStringLiteral("2,5 м"));
    EXPECT_EQ(v.SP_ItemQuantityBOM(doc, paintDef, QString()), QStringLiteral("1"))
        << "the other virtual component keeps its own row";

    // A definition that is not virtual, or one of another assembly, finds no row.
    const auto shaftDef = occs[0]->document->componentDefinition;
    EXPECT_EQ(v.SP_ItemQuantityBOM(doc, shaftDef, QString()), QString());
    EXPECT_EQ(v.SP_ItemQuantityBOM(doc, shaftDef, QStringLiteral("5")), QString());
    // This definition has the same name, Лента, but belongs to the assembly built in memory. It
    // finds no row, so a match by name would not be enough.
    EXPECT_EQ(v.SP_ItemQuantityBOM(doc, tape->virtualDefinition, QString()), QString());
    EXPECT_EQ(v.SP_ItemQuantityBOM(clsVelto::Doc(), tapeDef, QString()), QString());

    // The written quantity stays with the assembly when it is saved.
    velto::ctx().cadSession->shutdown();
    const auto saved = cadm::readDocument(w.path(QStringLiteral("Узел.iam")));
    const cadm::BOMView* view =
        saved->componentDefinition->BOMViewOfType(cadm::kModelDataBOMViewType);
    ASSERT_TRUE(view);
    QStringList quantities;
    for (const auto& row : view->rows)
        quantities << row.itemQuantity;
    // Shaft, tape and paint in order: the tape alone keeps a written quantity, and the attempt to
    // write "5" for the shaft has left no trace.
    EXPECT_EQ(quantities,
              (QStringList{QStringLiteral("1"), QStringLiteral("2,5 м"), QStringLiteral("1")}));
    (void)paint;
}

TEST(GetPartNumber, ReadsAFileThatIsNotOpenAndLeavesItClosed)
{
    CadWorld w;
    const QString file = w.save(*partWith({}), QStringLiteral("Заготовка.ipt"));
    // The session starts with no documents, so a file found open at the end could come from
    // GetPartNumber alone.
    w.start({});
    clsVelto v = w.velto();
    ASSERT_TRUE(v.IsAIOpen());
    // The description is an output argument. The old text shows that it is replaced on success and
    // emptied when the file is missing.
    QString desc = QStringLiteral("прежнее");
    EXPECT_EQ(v.GetPartNumber(file, desc), QStringLiteral("АБВГ.301100.002"));
    EXPECT_EQ(desc, QStringLiteral("Вал"));
    EXPECT_FALSE(v.AipApp()->ItemByName(file)) << "the CAD application never opened it";

    desc = QStringLiteral("прежнее");
    EXPECT_EQ(v.GetPartNumber(w.path(QStringLiteral("нет.ipt")), desc), QString());
    EXPECT_EQ(desc, QString());
    // A file that exists but cannot be parsed is treated like a missing one: the part number is
    // empty, and no message or exception comes out.
    testing_support::writeFile(w.path(QStringLiteral("битый.ipt")), "{ not json");
    EXPECT_EQ(v.GetPartNumber(w.path(QStringLiteral("битый.ipt")), desc), QString());
    EXPECT_TRUE(w.messages.messages().empty());
}

// A custom property kept as a number reads as the number text the user's machine shows.
TEST(OccuPropertySets, ANumericCustomPropertyReadsWithTheDecimalComma)
{
    CadWorld w;
    clsVelto v = w.velto();
    auto d = partWith({});
    auto set = d->propertySets.ItemByFormatId(QLatin1String(cadm::kUserDefinedPropertiesId));
    // The value is stored as a double, not as text. 1200.5 must become "1200,5", with no unit
    // added and no separator between the thousands.
    set->Add(QVariant(1200.5), QStringLiteral("L"));
    set->Add(QVariant(40.25), QStringLiteral("Width"));
    const Read r = readProperties(v, d);
    EXPECT_EQ(r.record.Lenght(), QStringLiteral("1200,5"));
    EXPECT_EQ(r.record.Width(), QStringLiteral("40,25"));
}
