// What the CAD documents keep about a component: the design and custom properties that fill
// its record, the bill-of-materials quantity of a virtual component, and the part number of
// a file read without opening it in the CAD application.

#include "cad/CadFormats.h"
#include "cad/CommonMCAD.h"
#include "cad/clsOccu.h"
#include "cad/clsVelto.h"
#include "core/Messages.h"
#include "platform/runtime/EventPacing.h"
#include "platform/runtime/Like.h"
#include "platform/runtime/MessageService.h"
#include "platform/runtime/Numbers.h"

#include <exception>

namespace {

// A property's value as text; a number with a fraction as the user's machine shows it, with
// the decimal comma.
QString valueText(const QVariant& value)
{
    // The type as the value holds it, without the library call typeId makes.
    const int type = value.data_ptr().typeId();
    // A text is taken as it is held, without the conversion's look-up; no value is no text.
    if (type == QMetaType::QString) return *static_cast<const QString*>(value.constData());
    if (type == QMetaType::UnknownType) return QString();
    if (type == QMetaType::Double || type == QMetaType::Float) return rt::CStr(value.toDouble());
    return value.toString();
}

// A design property's value as text; false when the set or the property is not there.
bool designProperty(const cadm::PropertySets& sets, int position, QString& out)
{
    const cadm::PropertySet* set = sets.At(velto::cadfmt::kDesignPropertySet);
    if (!set || position < 1 || position > set->Count()) return false;
    out = valueText(set->properties[size_t(position - 1)].value);
    return true;
}

enum Dimension { Length, Width, Height, Area, Volume };

// Tells the user that a custom property gives an area or a volume without its unit.
void unitMessage(const clsOccu& record, const QString& what)
{
    const QString text = QStringLiteral("Для составной части") + QStringLiteral("\r\n") +
                         record.LineOld + QStringLiteral("\r\n") +
                         QStringLiteral("в таблице параметров не правильно задана ед. измерения ") +
                         what + QStringLiteral("\r\n") +
                         QStringLiteral("Могут быть получены неправильные результаты");
    velto::cad::SharedEventPacer().showHeld(); // the texts of a reading, behind the message
    velto::AppMsgBox(text, rt::mb::Information);
}

void storeDimension(clsOccu& record, int list, const QString& value)
{
    switch (list) {
    case Length:
        record.Lenght(value);
        break;
    case Width:
        record.Width(value);
        break;
    case Height:
        record.Height(value);
        break;
    case Area:
        record.Area(value);
        if (!rt::Like(record.Area(), QStringLiteral("*[mм]2")) &&
            !rt::Like(record.Area(), QStringLiteral("*[mм]^2")))
            unitMessage(record, QStringLiteral("площади."));
        break;
    case Volume:
        record.Volume(value);
        if (!rt::Like(record.Volume(), QStringLiteral("*[mм]3")) &&
            !rt::Like(record.Volume(), QStringLiteral("*[mм]^3")))
            unitMessage(record, QStringLiteral("объема."));
        break;
    }
}

} // namespace

void clsVelto::SP_OccuPropertySets(const Doc& oObj, OccuArray& occuArray, std::int32_t& i,
                                   const std::array<QString, 5>& arrAttrNames, QString& sPartNumber,
                                   QString& sStockNumber, QString& sDescription)
{
    occuPropertySets(oObj ? &oObj->propertySets : nullptr, occuArray, i, arrAttrNames, sPartNumber,
                     sStockNumber, sDescription);
}

void clsVelto::SP_OccuPropertySets(const std::shared_ptr<cadm::ComponentDefinition>& oObj,
                                   OccuArray& occuArray, std::int32_t& i,
                                   const std::array<QString, 5>& arrAttrNames, QString& sPartNumber,
                                   QString& sStockNumber, QString& sDescription)
{
    occuPropertySets(oObj ? oObj->virtualProperties.get() : nullptr, occuArray, i, arrAttrNames,
                     sPartNumber, sStockNumber, sDescription);
}

void clsVelto::occuPropertySets(const cadm::PropertySets* sets, OccuArray& occuArray,
                                std::int32_t i, const std::array<QString, 5>& arrAttrNames,
                                QString& sPartNumber, QString& sStockNumber, QString& sDescription)
{
    if (!sets) return;
    clsOccu* record = i >= 0 && size_t(i) < occuArray.size() ? occuArray[size_t(i)].get() : nullptr;

    QString value;
    if (record && designProperty(*sets, cadm::kMaterialPos, value)) record->Material(value);
    designProperty(*sets, velto::cadfmt::kPartNumberProperty, sPartNumber);
    designProperty(*sets, cadm::kDescriptionPos, sDescription);
    designProperty(*sets, cadm::kStockNumberPos, sStockNumber);

    if (!record) return;
    static const QString customId = QLatin1String(cadm::kUserDefinedPropertiesId);
    const cadm::PropertySet* custom = sets->FindByFormatId(customId);
    if (!custom || custom->properties.empty()) return;
    const std::array<QStringList, 5>& names = dimensionNames(arrAttrNames);
    for (const cadm::Property& p : custom->properties) {
        for (int list = 0; list < int(names.size()); ++list) {
            // Names are compared as they stand: no trimming, letter case counts.
            if (names[size_t(list)].contains(p.name))
                storeDimension(*record, list, valueText(p.value));
        }
    }
}

const std::array<QStringList, 5>&
clsVelto::dimensionNames(const std::array<QString, 5>& arrAttrNames)
{
    if (m_dimensionNames.front().isEmpty() || m_dimensionNamesOf != arrAttrNames) {
        m_dimensionNamesOf = arrAttrNames;
        for (size_t list = 0; list < arrAttrNames.size(); ++list)
            m_dimensionNames[list] = arrAttrNames[list].split(QLatin1Char(','));
    }
    return m_dimensionNames;
}

QString clsVelto::SP_ItemQuantityBOM(const Doc& oAsseDoc,
                                     const std::shared_ptr<cadm::ComponentDefinition>& oCompOccu,
                                     const QString& sQty)
{
    if (!oAsseDoc || !oAsseDoc->componentDefinition || !oCompOccu) return QString();
    cadm::ComponentDefinition& assembly = *oAsseDoc->componentDefinition;
    assembly.bom.StructuredViewEnabled = true;
    assembly.bom.PartsOnlyViewEnabled = true;
    cadm::BOMView* view = assembly.BOMViewOfType(cadm::kModelDataBOMViewType);
    if (!view) return QString();
    for (cadm::BOMRow& row : view->rows) {
        if (row.componentDefinitions.empty()) continue;
        const auto& first = row.componentDefinitions.front();
        if (!first || first->type != cadm::kVirtualComponentDefinitionObject || first != oCompOccu)
            continue;
        if (sQty.isEmpty()) return row.itemQuantity;
        row.itemQuantity = sQty;
        row.quantityOverridden = true;
        oAsseDoc->markChanged();
        return QString();
    }
    return QString();
}

QString clsVelto::GetPartNumber(const QString& ffn, QString& sDesc)
{
    sDesc.clear();
    QString partNumber;
    cadm::DocumentServer server;
    if (const auto doc = server.Open(ffn)) {
        partNumber = velto::cadfmt::ReadPartNumber(doc->propertySets);
        designProperty(doc->propertySets, cadm::kDescriptionPos, sDesc);
    }
    server.Close();
    return partNumber;
}
