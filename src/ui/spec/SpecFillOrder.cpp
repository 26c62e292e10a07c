// The component records put into the order the specification is built from, before the rows tables
// are rebuilt.

#include "ui/spec/SpecFillOrder.h"

#include "cad/OccuSort.h"
#include "cad/clsOccu.h"
#include "spec/SpecNames.h"
#include "spec/SpecTables.h"

#include <utility>

namespace velto {

namespace {

QString pairingName(const clsOccu& o)
{
    QString brace, bracket, blank;
    return OccuNameParts(o.LineNew, brace, bracket, blank);
}

} // namespace

void OrderSpecRecords(OccuRecords& records, const DokuArray& documents, bool& bSort,
                      const QString& key, bool autosorting,
                      const std::function<void()>& sortInSections)
{
    const int n = int(records.size()) - 1;
    if (n < 1) return;

    for (int i = 1; i <= n; ++i) {
        clsOccu& o = *records[size_t(i)];
        if (o.ForWiring() && DocRowFind(documents, o.VarNumb, o.ObozForWiring) == -1)
            o.ObozForWiring.clear();
    }

    if (!bSort && !SortingByOccuNumber(records)) bSort = true;

    SortOccuBySection(records);
    if (bSort && (key.isEmpty() || autosorting) && sortInSections) sortInSections();
    OccuGroupByName(records);
    SortOccuByQualifier(records);

    // Adapted assemblies move up past the other records of their section.
    for (int i = 2; i <= n; ++i) {
        if (IsExcludedLine(records[size_t(i)]->LineNew) || records[size_t(i)]->ThisAdaptedAsse != 1)
            continue;
        for (int j = i; j > 1; --j) {
            const clsOccu& above = *records[size_t(j - 1)];
            if (above.Sect() != records[size_t(j)]->Sect() || above.ThisAdaptedAsse == 1) break;
            std::swap(records[size_t(j)], records[size_t(j - 1)]);
        }
    }

    OccuRecords included, wiring, excluded;
    for (int i = 1; i <= n; ++i) {
        const std::shared_ptr<clsOccu>& o = records[size_t(i)];
        if (IsExcludedLine(o->LineNew))
            excluded.push_back(o);
        else if (o->ForWiring())
            wiring.push_back(o);
        else
            included.push_back(o);
    }
    int at = 1;
    for (const OccuRecords* run : {&included, &wiring, &excluded})
        for (const std::shared_ptr<clsOccu>& o : *run)
            records[size_t(at++)] = o;

    if (!wiring.empty()) {
        for (int i = 1; i <= n; ++i)
            records[size_t(i)]->SeeItemIndex = 0;
        const int firstWiring = int(included.size()) + 1;
        for (int i = 1; i < firstWiring; ++i) {
            clsOccu& item = *records[size_t(i)];
            const QString name = pairingName(item);
            for (int j = i + 1; j <= n; ++j) {
                clsOccu& w = *records[size_t(j)];
                if (!w.ForWiring() || w.VarNumb != item.VarNumb || pairingName(w) != name) continue;
                item.SeeItemIndex = j;
                w.SeeItemIndex = i;
            }
        }
    }

    SortOccuByRefDes(records);
}

} // namespace velto
