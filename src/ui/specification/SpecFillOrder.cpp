// The component records put into the order the specification is built from, before the rows tables
// are rebuilt.

#include "ui/specification/SpecFillOrder.h"

#include "cad/OccuSort.h"
#include "cad/clsOccu.h"
#include "specification/SpecNames.h"
#include "specification/SpecTables.h"
#include "ui/specification/SpecInclusion.h"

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
    const QStringView mark(kSpecExclusionMark);
    QStringView line(o.LineNew);
    while (!mark.isEmpty() && line.size() >= mark.size() &&
           std::equal(mark.begin(), mark.end(), line.begin()))
        line = line.mid(mark.size());
    return line;
}

} // namespace

void SpecContentOrder(OccuRecords& records)
{
    if (records.size() < 3) return;
    const std::size_t count = records.size() - 1;
    // Each record's keys taken once, not at every comparison: the section as its place among
    // the few sections met, ordered as their texts are; the line as a view into a copy of the
    // records' lines. The other keys decide only between records alike in both, and are read
    // from the records then.
    std::vector<QString> sects;
    struct Entry {
        int sect;
        int at; // the record's place before the sort
        QStringView line;
    };
    std::vector<Entry> entries(count);
    // The lines are copied one after another into one text, where the comparisons of the sort
    // find them close together, not each in the storage of a record lying apart.
    std::vector<qsizetype> starts(count + 1);
    QString lines;
    for (std::size_t k = 0; k < count; ++k) {
        PrefetchRecordLines(records, k + 9, k + 5, count);
        const clsOccu& o = *records[k + 1];
        const QString sect = o.Sect();
        std::size_t s = 0;
        while (s < sects.size() && !SameText(sects[s], sect))
            ++s;
        if (s == sects.size()) sects.push_back(sect);
        const QStringView line = contentLine(o);
        if (k == 0) lines.reserve(qsizetype(count) * (line.size() + 8));
        starts[k] = lines.size();
        lines.append(line);
        entries[k] = {int(s), int(k + 1), QStringView()};
    }
    starts[count] = lines.size();
    for (std::size_t k = 0; k < count; ++k)
        entries[k].line = QStringView(lines).mid(starts[k], starts[k + 1] - starts[k]);
    std::vector<int> sectOrder(sects.size());
    for (std::size_t s = 0; s < sects.size(); ++s)
        sectOrder[s] = int(s);
    std::sort(sectOrder.begin(), sectOrder.end(),
              [&sects](int a, int b) { return sects[std::size_t(a)] < sects[std::size_t(b)]; });
    std::vector<int> sectRank(sects.size());
    for (std::size_t r = 0; r < sectOrder.size(); ++r)
        sectRank[std::size_t(sectOrder[r])] = int(r);
    for (Entry& e : entries)
        e.sect = sectRank[std::size_t(e.sect)];
    std::stable_sort(entries.begin(), entries.end(), [&records](const Entry& x, const Entry& y) {
        if (x.sect != y.sect) return x.sect < y.sect;
        if (const int c = CompareSortKeys(x.line, y.line)) return c < 0;
        const clsOccu& a = *records[std::size_t(x.at)];
        const clsOccu& b = *records[std::size_t(y.at)];
        if (const int c = CompareSortKeys(a.VarNumb, b.VarNumb)) return c < 0;
        if (const int c = CompareSortKeys(a.RefDes, b.RefDes)) return c < 0;
        if (const int c = CompareSortKeys(a.FullFileName, b.FullFileName)) return c < 0;
        return a.OccuID < b.OccuID;
    });
    OccuRecords ordered;
    ordered.reserve(count);
    for (const Entry& e : entries)
        ordered.push_back(std::move(records[std::size_t(e.at)]));
    std::move(ordered.begin(), ordered.end(), records.begin() + 1);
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

    // Adapted assemblies move up past the other records of their section (the mark of an
    // adapted one is read first, so that only their lines are read).
    for (int i = 2; i <= n; ++i) {
        if (records[size_t(i)]->ThisAdaptedAsse != 1 || IsExcludedLine(records[size_t(i)]->LineNew))
            continue;
        for (int j = i; j > 1; --j) {
            const clsOccu& above = *records[size_t(j - 1)];
            if (above.Sect() != records[size_t(j)]->Sect() || above.ThisAdaptedAsse == 1) break;
            std::swap(records[size_t(j)], records[size_t(j - 1)]);
        }
    }

    OccuRecords included, wiring, excluded;
    included.reserve(size_t(n));
    for (int i = 1; i <= n; ++i) {
        // The records lie apart in memory: ask for their lines a few records ahead.
        PrefetchRecordLines(records, size_t(i + 16), size_t(i + 8), size_t(n));
        // The records are moved, not copied: no count of a record's holders is touched.
        std::shared_ptr<clsOccu>& o = records[size_t(i)];
        if (IsExcludedLine(o->LineNew))
            excluded.push_back(std::move(o));
        else if (o->ForWiring())
            wiring.push_back(std::move(o));
        else
            included.push_back(std::move(o));
    }
    int at = 1;
    for (OccuRecords* run : {&included, &wiring, &excluded})
        for (std::shared_ptr<clsOccu>& o : *run)
            records[size_t(at++)] = std::move(o);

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
