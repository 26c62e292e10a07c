#pragma once

#include <QStringList>
#include <QStringView>
#include <algorithm>
#include <cstdint>
#include <cstring>
#include <functional>
#include <memory>
#include <utility>
#include <vector>

class clsFunc;
class clsOccu;

namespace velto {

// The component array: position 0 holds a record that no sort moves; the records proper are
// 1..n. The sorts exchange record references only and never change a record.
using OccuRecords = std::vector<std::shared_ptr<clsOccu>>;

// For a walk over records, which lie apart in memory and whose reading waits mostly on loading
// them: asks for the place of record `ahead`'s line and for record `near`'s line text, each
// when it stands at or before `last` and is there.
void PrefetchRecordLines(const OccuRecords& records, std::size_t ahead, std::size_t near,
                         std::size_t last);

// The ordinal order of QStringView::compare (by UTF-16 code units, then by length), inline and
// four units at a time over the common beginning: the keys of a sort mostly share a long one.
// Views of the same text compare by their lengths alone.
inline int CompareSortKeys(QStringView a, QStringView b)
{
    const char16_t* pa = a.utf16();
    const char16_t* pb = b.utf16();
    const qsizetype n = std::min(a.size(), b.size());
    qsizetype k = pa == pb ? n : 0;
    for (; k + 4 <= n; k += 4) {
        std::uint64_t x, y;
        std::memcpy(&x, pa + k, sizeof x);
        std::memcpy(&y, pb + k, sizeof y);
        if (x != y) break;
    }
    for (; k < n; ++k)
        if (pa[k] != pb[k]) return int(pa[k]) - int(pb[k]);
    return a.size() < b.size() ? -1 : a.size() > b.size() ? 1 : 0;
}

// Whether two texts are equal; at once when both are views of the same characters.
inline bool SameText(QStringView a, QStringView b)
{
    return a.size() == b.size() && (a.utf16() == b.utf16() || a == b);
}

// The name part of a record: the main part of its LineNew without prefixes, notes and the
// blank-workpiece part.
QString OccuNamePart(const clsOccu& occu);

// Regroups records 1..n by name part: empty names first, then one group per name in the
// order each name first occurs, each group in its records' order.
void OccuGroupByName(OccuRecords& records);

// Exchange two adjacent blocks: MoveUp puts the block first..last after the m records that
// follow it, MoveDown before the m records in front of it. Each returns the block's new first
// position (MoveUp: the new last position, first + m + (last - first)).
int OccuBlockMoveUp(OccuRecords& records, int m, int first, int last);
int OccuBlockMoveDown(OccuRecords& records, int m, int first, int last);

// Quicksorts of the positions lo..hi (record 0 is never part of a range). The keys of
// designations and names come from the helper object; the sorts by document and by
// abbreviated standard parse names through its database object and throw rt::Error when it
// has none.
void SortOccuByAbbrStan(const clsFunc& func, const QStringList& prefixes, OccuRecords& records,
                        int lo, int hi);
void SortOccuByDocum(const clsFunc& func, OccuRecords& records, int lo, int hi);
void SortOccuByNaim(OccuRecords& records, int lo, int hi, int& calls);
void SortOccuByNaimBeforeStan(const clsFunc& func, const QStringList& prefixes,
                              OccuRecords& records, int lo, int hi);
void SortOccuByNaimBeforeDocum(const clsFunc& func, OccuRecords& records, int lo, int hi);
void SortOccuByStan(const clsFunc& func, const QStringList& prefixes, OccuRecords& records, int lo,
                    int hi);
void QuickSortOccuByQualifier(OccuRecords& records, int lo, int hi);

// The keys of a record's name part for a nested sort: keys[0..] as many as the sort names. They
// depend on the name part alone: records in a row with equal name parts take the first one's.
using OccuNameKeys = std::function<void(const QString& name, QString* keys)>;

// One level of a nested sort by name: the key it sorts by, the key whose runs of equal values
// the next level sorts (-1: the sort key's runs) and whether the quicksort takes its pivot at
// the start of each range (as the sort by standard does).
struct OccuNameSortLevel {
    int sortKey = 0;
    int runKey = -1;
    bool pivotAtLo = false;
};

// Sorts positions lo..hi by the first level's key, then each run of records with equal run
// keys by the next level, and so on: the order that the quicksorts above give when the range
// and then each run are sorted one after another, with the name part and the keyCount keys of
// a record taken once, in one pass before the first record moves (keys that throw leave the
// array as it was). Returns the runs of the first level, first and last position, in order.
std::vector<std::pair<int, int>> SortOccuByNameLevels(OccuRecords& records, int lo, int hi,
                                                      int keyCount, const OccuNameKeys& keysOf,
                                                      const std::vector<OccuNameSortLevel>& levels);

// Places records 1..n in section order "1".."7", "9", stable within a section. A record of
// any other section is reported once and placed after section "9". With `ranges`, the first
// and last position of each section present, in order (the records of the other sections as
// one range at the end).
void SortOccuBySection(OccuRecords& records, std::vector<std::pair<int, int>>* ranges = nullptr);

// Orders each run of consecutive records with equal name parts by QualifierForSort.
void SortOccuByQualifier(OccuRecords& records);

// Orders each run of standard ("4") and other ("5") items of one section and execution by
// the letters of their reference designators; records without letters last.
void SortOccuByRefDes(OccuRecords& records);

// Puts every record at the position equal to its sequence number; false when the array holds
// no records or the sort failed (reported).
bool SortingByOccuNumber(OccuRecords& records);

} // namespace velto
