// The component records put into the order the specification is built from, before the rows tables
// are rebuilt.

#include "ui/spec/SpecFillOrder.h"

#include "cad/OccuSort.h"
#include "cad/clsOccu.h"
#include "spec/SpecNames.h"
#include "spec/SpecTables.h"
#include "ui/spec/SpecInclusion.h"

#include <algorithm>
#include <utility>

namespace velto {

namespace {

QString pairingName(const clsOccu& o)
{
    QString brace, bracket, blank;
    return OccuNameParts(o.LineNew, brace, bracket, blank);
}

// The text a record is known by in the order of content: its line without the exclusion mark.
QStringView contentLine(const clsOccu& o)
{
    QStringView line(o.LineNew);
    while (line.startsWith(kSpecExclusionMark))
        line = line.mid(kSpecExclusionMark.size());
    return line;
}

// Records 1..n in the order of what they hold: section, line, execution, designators, file,
// then the place the reading gave them; records alike in all of it are interchangeable.
void ContentOrder(OccuRecords& records)
{
    if (records.size() < 3) return;
    std::stable_sort(records.begin() + 1, records.end(),
                     [](const std::shared_ptr<clsOccu>& a, const std::shared_ptr<clsOccu>& b) {
                         if (const int c = a->Sect().compare(b->Sect())) return c < 0;
                         if (const int c = contentLine(*a).compare(contentLine(*b))) return c < 0;
                         if (const int c = a->VarNumb.compare(b->VarNumb)) return c < 0;
                         if (const int c = a->RefDes.compare(b->RefDes)) return c < 0;
                         if (const int c = a->FullFileName.compare(b->FullFileName)) return c < 0;
                         return a->OccuID < b->OccuID;
                     });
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

    // With automatic sorting the fill after loading sorts as every later one does, from an
    // order that the records' content alone gives; without it the stored or the user's order
    // stands.
    const bool sortNow = autosorting || (bSort && key.isEmpty());
    if (sortNow && autosorting) ContentOrder(records);
    SortOccuBySection(records);
    if (sortNow && sortInSections) sortInSections();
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
