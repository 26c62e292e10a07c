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

} // namespace

void SpecContentOrder(OccuRecords& records)
{
    if (records.size() < 3) return;
    // Each record's section and line taken once, not at every comparison.
    struct Entry {
        QString sect;
        QStringView line; // into the record's own text
        std::shared_ptr<clsOccu> record;
    };
    std::vector<Entry> entries;
    entries.reserve(records.size() - 1);
    for (auto it = records.begin() + 1; it != records.end(); ++it) {
        const clsOccu& o = **it;
        entries.push_back({o.Sect(), contentLine(o), std::move(*it)});
    }
    std::stable_sort(entries.begin(), entries.end(), [](const Entry& x, const Entry& y) {
        if (const int c = x.sect.compare(y.sect)) return c < 0;
        if (const int c = x.line.compare(y.line)) return c < 0;
        const clsOccu& a = *x.record;
        const clsOccu& b = *y.record;
        if (const int c = a.VarNumb.compare(b.VarNumb)) return c < 0;
        if (const int c = a.RefDes.compare(b.RefDes)) return c < 0;
        if (const int c = a.FullFileName.compare(b.FullFileName)) return c < 0;
        return a.OccuID < b.OccuID;
    });
    for (size_t i = 0; i < entries.size(); ++i)
        records[i + 1] = std::move(entries[i].record);
}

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
    if (sortNow && autosorting) SpecContentOrder(records);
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
