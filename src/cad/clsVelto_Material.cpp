// Material, density and mass of the model behind the active document.

#include "cad/clsVelto.h"

#include "cad/CommonMCAD.h"
#include "core/Failure.h"
#include "core/Messages.h"
#include "platform/runtime/Error.h"
#include "platform/runtime/Numbers.h"

#include <algorithm>

namespace {

// The density as the material pick list shows it: two decimals, and two blanks in front of a
// one-digit whole part so that the column lines up.
QString densityListText(double density)
{
    QString t = rt::CStr(rt::Round(double(rt::CSng(density)), 2));
    const qsizetype p = t.indexOf(QLatin1Char(',')) + 1; // 1-based, 0 without a comma
    if (p > 0) {
        if (t.size() - p == 1) t += QLatin1Char('0');
        if (p == 2) t.prepend(QStringLiteral("  "));
    } else {
        if (t.size() != 2) t.prepend(QStringLiteral("  "));
        t += QStringLiteral(",00");
    }
    return t;
}

// Rows sorted by column 0 followed directly by column 1, compared by character codes.
clsVelto::TextTable sortedByFirstTwoCols(const clsVelto::TextTable& table)
{
    const qsizetype rows = table[0].size();
    std::vector<qsizetype> order(static_cast<size_t>(rows));
    for (qsizetype i = 0; i < rows; ++i)
        order[size_t(i)] = i;
    std::stable_sort(order.begin(), order.end(), [&](qsizetype a, qsizetype b) {
        return QString::compare(table[0][a] + table[1][a], table[0][b] + table[1][b],
                                Qt::CaseSensitive) < 0;
    });
    clsVelto::TextTable out(2);
    for (qsizetype i : order) {
        out[0] << table[0][i];
        out[1] << table[1][i];
    }
    return out;
}

} // namespace

QString clsVelto::GetComponentMass(bool bOnlyKg)
{
    QString path;
    long ver = 0;
    cadm::ComponentDefinition* def = nullptr;
    Doc keep;
    if (IsPartDoc(path, ver)) {
        keep = modelAsPart();
        if (!keep) return QString();
        def = keep->componentDefinition.get();
    } else if (IsAsseDoc(path, ver)) {
        keep = mAipApp->ActiveDocument();
        def = keep->componentDefinition.get();
    } else {
        Doc drawing;
        long count = 0, active = 0;
        if (!IsDrawDoc(path, ver, drawing, count, active, nullptr)) return QString();
        QString s1, s2, s3, s4, s5, s6, s7, s8, s9, s10, s11;
        bool b1 = false, b2 = false;
        ComponentAI(s1, b1, b2, s2, s3, s4, s5, s6, s7, s8, s9, s10, s11, keep);
        if (!keep || !(keep->isPart() || keep->isAssembly())) return QString();
        def = keep->componentDefinition.get();
    }
    if (!def) return QString();
    const double mass = def->massProperties().mass;
    return mass > 0 ? velto::MassToText(mass, bOnlyKg) : QString();
}

QString clsVelto::PartMaterialAndDensity(double& density)
{
    density = 0;
    QString path;
    long ver = 0;
    Doc drawing;
    long count = 0, active = 0;
    if (!IsPartDoc(path, ver) && !IsDrawDoc(path, ver, drawing, count, active, nullptr))
        return QString();
    Doc part = modelAsPart();
    if (!part) return QString();
    const cadm::ComponentDefinition& def = *part->componentDefinition;
    if (const cadm::Material* m = def.ActiveMaterial()) density = m->density;
    return def.materialName;
}

clsVelto::TextTable clsVelto::PartMateList(TextTable& arrPartDens)
{
    Doc part = modelAsPart();
    if (!part) return TextTable{QStringList{QString()}, QStringList{QString()}};
    TextTable table(2);
    for (const cadm::Material& m : part->componentDefinition->materials) {
        table[0] << m.name;
        table[1] << densityListText(m.density);
    }
    arrPartDens = sortedByFirstTwoCols(table);
    return table;
}

QString clsVelto::DensityByMaterial(const QString& sMaterAI)
{
    Doc part = modelAsPart();
    if (!part) return QString();
    for (const cadm::Material& m : part->componentDefinition->materials)
        if (m.name == sMaterAI) return rt::CStr(m.density);
    return QString();
}

QString clsVelto::MaterialByDensity(const QString& sDensity)
{
    Doc part = modelAsPart();
    if (!part) return QString();
    for (const cadm::Material& m : part->componentDefinition->materials)
        if (rt::CStr(m.density) == sDensity) return m.name;
    return QString();
}

bool clsVelto::MaterialIsCreate(const QString& sMaterAI, const QString& sDensity)
{
    Doc part = modelAsPart();
    if (!part) return false;
    try {
        part->componentDefinition->AddMaterial(sMaterAI, rt::CDbl(sDensity));
        part->markChanged();
        return true;
    } catch (const rt::Error&) {
        return false;
    }
}

bool clsVelto::PartMaterialUpdate(const QString& sMaterAI)
{
    return velto::CatchFailure(
        velto::FailureReport(QStringLiteral("PartMaterialUpdate")), false, [&] {
            if (sMaterAI.isEmpty()) return false;
            Doc part = modelAsPart();
            if (!part) return false;
            cadm::ComponentDefinition& def = *part->componentDefinition;
            const cadm::Material* m = def.MaterialByName(sMaterAI);
            if (!m)
                throw rt::Error(
                    QStringLiteral("Материал \"%1\" не найден в списке материалов детали")
                        .arg(sMaterAI));
            def.materialName = m->name;
            part->setDesignProperty(cadm::kMaterialPos, m->name);
            part->markChanged();
            mPartDoc.reset();
            return true;
        });
}
