// Records that point at other files: a permitted substitute of a component, and the blank a
// part is made from, with the blank's file found through the part's derived components.

#include "cad/clsVelto.h"

#include "cad/CommonMCAD.h"
#include "cad/clsOccu.h"
#include "core/Context.h"
#include "core/Messages.h"
#include "core/PathHelpers.h"
#include "core/Settings.h"
#include "core/TextHelpers.h"
#include "platform/runtime/StatusReporter.h"
#include "platform/runtime/Text.h"

#include <QFileInfo>
#include <QScopeGuard>

namespace {

const QString kSubstituteEmDash = QStringLiteral("—");

// The blank a derived component names: its linked source file, when that file is there.
bool derivedSource(const cadm::DerivedComponent& c, QString& result)
{
    if (c.mirror) return true; // a mirrored component is not made from a blank
    if (c.LinkedToFile && !c.SuppressLinkToFile) {
        const cadm::FileDescriptor d = c.ReferencedDocumentDescriptor();
        if (d.ReferenceStatus != cadm::kMissingReferenceStatus) result = d.FullFileName;
    }
    return true;
}

// Mass in kilograms and volume in cubic centimetres into the record's Mass (when empty) and
// Density (g/cm³, two decimals in the program's number format).
void massAndDensity(const cadm::Document& doc, clsOccu& record)
{
    if (!doc.componentDefinition) return;
    const cadm::MassProperties mp = doc.componentDefinition->massProperties();
    if (record.Mass().isEmpty() && mp.mass > 0) record.Mass(velto::MassToText(mp.mass, false));
    if (mp.volume > 0) {
        QString density = QString::number(mp.mass * 1000.0 / mp.volume, 'f', 2);
        density.replace(QLatin1Char('.'), velto::ctx().DecimalSeparator);
        record.Density(density);
    }
}

// A part number followed by its description. A description that already opens the part
// number, as the kind of a standard item opens its name ("Шайба" of "Шайба 8 ГОСТ 11371-78"),
// is not said a second time.
QString partNumberAndDescription(const QString& partNumber, const QString& description)
{
    if (description.isEmpty()) return partNumber;
    const QString number = rt::Trim(partNumber);
    const QString kind = rt::Trim(description);
    if (!kind.isEmpty() && (number.compare(kind, Qt::CaseInsensitive) == 0 ||
                            number.startsWith(kind + QLatin1Char(' '), Qt::CaseInsensitive)))
        return partNumber;
    return partNumber + QLatin1Char(' ') + description;
}

} // namespace

QString clsVelto::SP_FullFileNameZagot(const Doc& oDoc)
{
    if (!oDoc || !oDoc->componentDefinition) return QString();
    const cadm::ComponentDefinition& d = *oDoc->componentDefinition;
    if (oDoc->isAssembly() && (d.isiAssemblyMember || d.isiAssemblyFactory)) return QString();
    if (oDoc->isPart() && (d.isiPartMember || d.isiPartFactory)) return QString();
    QString result;
    // A derived-assembly source wins over a derived-part source.
    if (!d.derivedAssemblyComponents.empty())
        derivedSource(d.derivedAssemblyComponents.front(), result);
    else if (!d.derivedPartComponents.empty())
        derivedSource(d.derivedPartComponents.front(), result);
    return result;
}

QString clsVelto::ZagotNaim(const QString& ffnZagot, const QString& /*sZagotNaimFrom*/,
                            QString sPnum, QString sDesc)
{
    const QString f = velto::FileNameOfPath(ffnZagot);
    QString r = f;
    const qsizetype dot = f.lastIndexOf(QLatin1Char('.'));
    if (dot >= 0) r = f.left(dot);
    const qsizetype bracket = f.indexOf(QLatin1Char('['));
    if (bracket >= 0) r = f.left(bracket);
    if (sPnum == QLatin1String(" ")) sPnum = GetPartNumber(ffnZagot, sDesc);
    if (!sPnum.isEmpty())
        r = partNumberAndDescription(sPnum, sDesc);
    else if (!sDesc.isEmpty())
        r = sDesc;
    QString unused;
    velto::QuotesToDouble(r, unused);
    return r;
}

void clsVelto::SP_ZagotAdd(const Doc& oDoc, const QString& sOccuName, std::int32_t i,
                           std::int32_t& OccuPosition, std::int32_t& z,
                           const std::array<QString, 5>& arrAttrNames, const QString& /*sProjIsp*/,
                           const QString& sCode, const QString& sVar, const QString& sLite,
                           bool /*bFindDraw*/, const QString& sZagotNaimFrom,
                           rt::StatusReporter* sbOccu)
{
    if (!oDoc || !oDoc->componentDefinition) return;
    const QString ffnZagot = SP_FullFileNameZagot(oDoc);
    if (ffnZagot.isEmpty()) return;
    const Doc blank = appAlive() ? mAipApp->ItemByName(ffnZagot) : nullptr;
    if (!blank) return; // only a blank open in the CAD application gets a record

    OccuArray& occu = velto::ctx().OccuArray;
    const std::int32_t next = z + 1;
    // The texts show at the reading's next pass over the event queue, made every few
    // milliseconds: a pass after each text repainted the status bar several times a blank.
    noteRecordStatus(sbOccu, next, next, sCode, u"Заготовка ", sOccuName);
    // On a stop no record is added and the counter stays the upper bound of the array.
    if (pollStop()) return;

    z = next;
    occu.resize(size_t(z) + 1);
    occu[size_t(z)] = std::make_shared<clsOccu>(mSettings);
    clsOccu& r = *occu[size_t(z)];
    r.ThisZagot = true;
    r.FileName = velto::FileNameOfPath(ffnZagot);
    r.FullFileName = ffnZagot;
    QString root, projects, relative;
    velto::SP_ProjectNameFromFullFileName(ffnZagot, root, projects, relative);
    r.ProjName(velto::ProjectNameOfFolder(root));
    r.VarCode = sCode;
    r.VarNumb = sVar;
    r.VarLite(sLite);
    r.Pieces = QStringLiteral("1");
    nextPosition(OccuPosition);
    r.OccuNumberOld(OccuPosition);
    r.OccuID = z;
    noteFirstRecord(r, z);

    QString pnum, snum, desc;
    SP_OccuPropertySets(blank, occu, z, arrAttrNames, pnum, snum, desc);
    r.ObozOld(pnum);
    r.ObozNew(pnum);
    r.SnumOld(snum);
    r.SnumNew(snum);
    r.DescOld(desc);
    r.DescNew(desc);

    clsOccu& finished = *occu[size_t(i)];
    r.FinishedPath(finished.FullFileName);
    finished.ThisFinished = true;
    finished.ZagotPath(ffnZagot);
    finished.ZagotID = z;

    // The finished part's designation: its part number up to the first blank, else its file
    // name up to the first blank or the extension.
    QString oboz;
    if (!finished.ObozNew().isEmpty()) {
        const qsizetype blankAt = finished.ObozNew().indexOf(QLatin1Char(' '));
        oboz = blankAt > 0 ? finished.ObozNew().left(blankAt) : finished.ObozNew();
    } else {
        const QString& fn = finished.FileName;
        const qsizetype blankAt = fn.indexOf(QLatin1Char(' '));
        const qsizetype dot = fn.lastIndexOf(QLatin1Char('.'));
        oboz = blankAt >= 0 ? fn.left(blankAt) : dot >= 0 ? fn.left(dot) : fn;
    }
    const QString text = ZagotNaim(ffnZagot, sZagotNaimFrom, pnum, desc) +
                         QStringLiteral(" (Заготовка для ") + oboz + QLatin1Char(')');
    r.LineNew = r.LineOld = text;
    massAndDensity(*blank, r);

    if (rt::StatusLine* state = rt::PanelOf(sbOccu, QStringLiteral("state"))) {
        showRecordStatus(); // the blank's texts, then the state emptied
        state->setText(QString());
    }
    pollStop();
}

void clsVelto::SP_SubstituteAdd(const QString& ffnSubstitute, const QString& ffnDetachable,
                                const std::array<QString, 5>& gsArrAttrNames, const QString& sCode,
                                const QString& sVarN, const QString& sLite, bool bFindDraw,
                                const QString& sZagotNaimFrom, rt::StatusReporter* sbOccu,
                                std::int32_t& appVer, bool bAddFromMenu)
{
    OccuArray& occu = velto::ctx().OccuArray;
    if (occu.empty()) occu.push_back(std::make_shared<clsOccu>(mSettings));
    const std::int32_t n = std::int32_t(occu.size()) - 1;
    occu.push_back(std::make_shared<clsOccu>(mSettings));
    // Added from the menu, the substitute closes again whatever it opened; within a reading
    // the reading does so when it ends.
    const bool closesAfter = bAddFromMenu && attachQuietly();
    const std::vector<Doc> openBefore = closesAfter ? mAipApp->Documents() : std::vector<Doc>{};
    const auto closing = qScopeGuard([&] {
        if (closesAfter) closeOpenedSince(openBefore);
    });

    std::int32_t i = n + 1;
    std::int32_t position = n;
    std::int32_t oc = n + 1;
    std::int32_t level = 0;
    DrawingCache cache(1); // a substitute brings a cache of its own
    SP_OccurrencesQuery3(ffnSubstitute, QString(), QString(), QString(), QString(), i, position, oc,
                         false, gsArrAttrNames, QString(), QString(), QString(), QString(), sCode,
                         sVarN, sLite, cache, bFindDraw, sZagotNaimFrom, level, sbOccu, appVer,
                         cadm::kNormalBOMStructure);
    if (velto::ctx().StopFlag) {
        // A stop leaves the array as it was before the substitute.
        occu.resize(size_t(n) + 1);
        return;
    }
    oc = std::int32_t(occu.size()) - 1;

    int count = 0;
    if (bAddFromMenu) {
        for (std::int32_t k = 1; k <= oc; ++k) {
            clsOccu& r = *occu[size_t(k)];
            if (r.VarNumb != sVarN) continue;
            if (r.FullFileName == ffnDetachable) {
                if (!r.LineNew.startsWith(kSubstituteEmDash)) ++count;
                r.ThisDetachable = true;
                r.SubstitutePath = ffnSubstitute;
            } else if (r.FinishedPath() == ffnDetachable) {
                r.ThisDetachable = true;
            }
        }
    }
    const QString q = bAddFromMenu ? QString::number(count) : QStringLiteral("1");

    std::int32_t s = oc;
    if (occu[size_t(oc)]->ThisZagot && oc > n + 1) {
        occu[size_t(oc)]->ThisSubstitute = true;
        occu[size_t(oc)]->Pieces = q;
        s = oc - 1;
    }
    clsOccu& r = *occu[size_t(s)];
    r.VarNumb = sVarN;
    QString text;
    const QString& from = mSettings.ObozNaimFrom;
    if (from == QLatin1String("0")) {
        text = r.ObozNew();
    } else if (from == QLatin1String("1")) {
        text = partNumberAndDescription(r.ObozNew(), r.DescNew());
    } else if (from == QLatin1String("3")) {
        QString oboz, naim;
        ObozNaimFromFileName(ffnSubstitute, oboz, naim, text);
    }
    text = rt::Trim(text);
    r.Pieces = q;
    r.LineNew = r.LineOld = text;
    r.ThisSubstitute = true;
    r.DetachablePath(ffnDetachable);
}
