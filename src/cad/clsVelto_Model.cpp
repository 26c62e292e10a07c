// The model behind the active document, its part number and its user-defined properties, and
// the designation and name a file name gives.

#include "cad/clsVelto.h"

#include "cad/CommonMCAD.h"
#include "core/Settings.h"
#include "core/TextHelpers.h"
#include "platform/runtime/Error.h"
#include "platform/runtime/Text.h"

#include <algorithm>

namespace {

std::shared_ptr<cadm::PropertySet> userSet(const cadm::Document& doc)
{
    return doc.propertySets.ItemByFormatId(QLatin1String(cadm::kUserDefinedPropertiesId));
}

// The custom-property table of the settings: row per title field, column 0 the property name,
// column 2 the value.
using CustomTable = decltype(velto::Settings::CustomProperties);

// The value of a configured user-defined property; `out` stays as it was when the row names
// no property or the model lacks it.
void readCustom(const CustomTable& table, const cadm::Document& doc, velto::TitleField row,
                QString& out)
{
    const QString name = table[size_t(row)][velto::Settings::ModelParamName];
    if (name.isEmpty()) return;
    if (const cadm::Property* p = userSet(doc)->ItemByName(name)) out = p->value.toString();
}

} // namespace

clsVelto::Doc clsVelto::modelAsPart()
{
    QString s1, s2, s3, s4, s5, s6, s7, s8, s9, s10, s11;
    bool b1 = false, b2 = false;
    Doc model;
    ComponentAI(s1, b1, b2, s2, s3, s4, s5, s6, s7, s8, s9, s10, s11, model);
    return model && model->isPart() ? model : nullptr;
}

void clsVelto::ObozNaimFromFileName(const QString& sFileName, QString& sOboz, QString& sNaim,
                                    QString& sBoth)
{
    QString name = sFileName;
    // A separator or a dot at the very start cuts nothing.
    const qsizetype sep =
        std::max(name.lastIndexOf(QLatin1Char('\\')), name.lastIndexOf(QLatin1Char('/')));
    if (sep > 0) name = name.mid(sep + 1);
    const qsizetype dot = name.lastIndexOf(QLatin1Char('.'));
    if (dot > 0) name.truncate(dot);
    // The rest splits as a part number does.
    ObozNaimFromPartNumber(name, sOboz, sNaim, sBoth);
}

void clsVelto::ComponentAI(QString& sDiplayName, bool& bDrawDocPart, bool& bDrawDocAsse,
                           QString& ffnModel, QString& sPnum, QString& sDesc, QString& sCustOboz,
                           QString& sCustNaim, QString& ffnZagot, QString& sZagotPnum,
                           QString& sZagotDesc, QString& sZagotCustOboz, QString& sZagotCustNaim,
                           Doc& oComponentAI)
{
    oComponentAI.reset();
    mPartDoc.reset();
    mModelDoc.reset();
    bDrawDocPart = false;
    bDrawDocAsse = false;
    ffnZagot.clear();
    sZagotPnum.clear();
    sZagotDesc.clear();

    QString path;
    long ver = 0;
    Doc model;
    if (IsPartDoc(path, ver) || IsAsseDoc(path, ver)) {
        model = mAipApp->ActiveDocument();
        sDiplayName = model->displayName;
        oComponentAI = model;
        return;
    }
    Doc drawing;
    long count = 0, active = 0;
    if (!IsDrawDoc(path, ver, drawing, count, active, nullptr)) return;

    auto sheet = drawing->ActiveSheet();
    if (!sheet) return;
    for (const auto& view : sheet->drawingViews) {
        if (!view->parentView.isEmpty()) continue;
        mModelDoc = appAlive() ? mAipApp->ItemByName(view->referencedFile) : nullptr;
        break;
    }
    if (!mModelDoc) return;
    if (mModelDoc->isPart()) {
        model = mModelDoc;
        sDiplayName = model->displayName;
        bDrawDocPart = true;
        ffnZagot = SP_FullFileNameZagot(model);
        if (!ffnZagot.isEmpty()) {
            if (Doc blank = mAipApp->ItemByName(ffnZagot)) {
                sZagotPnum = blank->designProperty(cadm::kPartNumberPos);
                sZagotDesc = blank->designProperty(cadm::kDescriptionPos);
                readCustom(mSettings.CustomProperties, *blank, velto::TitleFieldOboz,
                           sZagotCustOboz);
                readCustom(mSettings.CustomProperties, *blank, velto::TitleFieldNaim,
                           sZagotCustNaim);
            }
        }
    } else if (mModelDoc->isAssembly()) {
        model = mModelDoc;
        sDiplayName = model->displayName;
        bDrawDocAsse = true;
    } else {
        return;
    }
    ffnModel = model->fullFileName;
    sPnum = model->designProperty(cadm::kPartNumberPos);
    sDesc = model->designProperty(cadm::kDescriptionPos);
    readCustom(mSettings.CustomProperties, *model, velto::TitleFieldOboz, sCustOboz);
    readCustom(mSettings.CustomProperties, *model, velto::TitleFieldNaim, sCustNaim);
    oComponentAI = model;
}

void clsVelto::PartNumberUpdate(const Doc& oComponentAI, const QString& sPartNumber)
{
    if (!oComponentAI) return;
    oComponentAI->setDesignProperty(cadm::kPartNumberPos, sPartNumber);
    oComponentAI->markChanged(); // the document's update
}

QString clsVelto::PartNumberRead(const Doc& oComponentAI)
{
    if (!oComponentAI) throw rt::Error(QStringLiteral("Нет документа модели"));
    return oComponentAI->designProperty(cadm::kPartNumberPos);
}

void clsVelto::CustomPropertiesToModel(const Doc& model)
{
    if (!model) return;
    auto set = userSet(*model);
    bool changed = false;
    for (auto& row : mSettings.CustomProperties) {
        const QString name = row[velto::Settings::ModelParamName];
        if (name.isEmpty() || !velto::ValidateParamName(name, false)) continue;
        QString& value = row[velto::Settings::OneLineValue];
        if (value.isEmpty()) value = QStringLiteral(" ");
        if (cadm::Property* p = set->ItemByName(name))
            p->value = value;
        else
            set->Add(value, name);
        changed = true;
    }
    if (changed) model->markChanged();
}

void clsVelto::ParametersFromModel(const Doc& model)
{
    if (!model) return;
    auto set = userSet(*model);
    for (auto& row : mSettings.CustomProperties) {
        QString& value = row[velto::Settings::OneLineValue];
        value.clear();
        const QString name = row[velto::Settings::ModelParamName];
        if (!velto::ValidateParamName(name, false)) continue;
        // The value as the property holds it: it is written back into the property.
        if (const cadm::Property* p = set->ItemByName(name)) value = rt::Trim(p->value.toString());
    }
}
