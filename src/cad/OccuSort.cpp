// The sorts of the component array: by qualifier, designation, name, standard and name levels, name
// groups, and the moves of record blocks up and down.

#include "cad/OccuSort.h"

#include "cad/clsOccu.h"
#include "core/ItemNameParser.h"
#include "core/Messages.h"
#include "core/QuickSort.h"
#include "core/TextHelpers.h"
#include "core/clsFunc.h"
#include "platform/runtime/Error.h"

#include <QHash>
#include <algorithm>
#include <array>
#include <cstdint>
#include <cstring>
#include <utility>

namespace velto {

namespace {

[[noreturn]] [[gnu::noinline]] void throwNoRecord(const OccuRecords& records, int i)
{
    if (i < 0 || i >= int(records.size()))
        throw rt::Error(QStringLiteral("Индекс вне допустимого диапазона (%1)").arg(i));
    throw rt::Error(QStringLiteral("Нет записи компонента в позиции %1").arg(i));
}

inline const clsOccu& rec(const OccuRecords& records, int i)
{
    if (i < 0 || i >= int(records.size()) || !records[std::size_t(i)]) throwNoRecord(records, i);
    return *records[std::size_t(i)];
}

ItemNameParser& nameParser(const clsFunc& func)
{
    ItemNameParser* p = func.DesiDocDB();
    if (!p) throw rt::Error(QStringLiteral("Объект базы данных не задан"));
    return *p;
}

} // namespace

void PrefetchRecordLines(const OccuRecords& records, std::size_t ahead, std::size_t near,
                         std::size_t last)
{
    if (ahead <= last && records[ahead]) __builtin_prefetch(&records[ahead]->LineNew);
    if (near <= last && records[near]) __builtin_prefetch(records[near]->LineNew.constData());
}

namespace {

// The name parts asked for last, by their lines. Most askings are for a line asked for before
// in the same fill, the very text of the same record: a line that shares its text's storage
// with one kept here (same storage, start and length) is that text, since shared text is never
// written in place. Those are found by the storage's address alone, without reading the line.
struct RecentName {
    QString line;
    QString part;
};
constexpr int kRecentNameBits = 14; // room for the lines of several fills

RecentName& recentNameOf(const QString& line)
{
    thread_local std::vector<RecentName> recent(std::size_t(1) << kRecentNameBits);
    const auto address = std::uint64_t(reinterpret_cast<std::uintptr_t>(line.constData()));
    return recent[std::size_t((address * 0x9E3779B97F4A7C15u) >> (64 - kRecentNameBits))];
}

// The walks over the records wait mostly on memory: the records lie apart, and so do their
// lines and the places of their name parts above. Asks for record `ahead`'s place of its line
// and for the line and name part place of record `near`, which its place was asked for before.
inline void prefetchNameParts(const OccuRecords& records, int ahead, int near, int last)
{
    PrefetchRecordLines(records, std::size_t(ahead), std::size_t(near), std::size_t(last));
    if (near <= last && records[std::size_t(near)]) {
        const RecentName* slot = &recentNameOf(records[std::size_t(near)]->LineNew);
        __builtin_prefetch(slot);
        __builtin_prefetch(reinterpret_cast<const char*>(slot + 1) - 1);
    }
}

// Sorts positions lo..hi by a key computed once per record. The keys lie one after another in
// a single buffer; the sort moves only their views, along with the records. Returns the number
// of partitioning passes.
template <typename KeyOfRecord>
std::int64_t sortByKey(OccuRecords& records, int lo, int hi, const KeyOfRecord& keyOfRecord,
                       bool pivotAtLo = false)
{
    lo = std::max(lo, 1); // record 0 never moves
    if (lo >= hi) return 0;
    rec(records, hi);
    const std::size_t count = std::size_t(hi - lo + 1);
    QString buffer;
    // A key equal to the one before it shares that one's text, which then compares at once.
    std::vector<qsizetype> starts(count), ends(count);
    qsizetype previous = 0;
    QString previousKey; // the text that starts at previous
    for (int i = lo; i <= hi; ++i) {
        prefetchNameParts(records, i + 16, i + 8, hi);
        const QString key = keyOfRecord(rec(records, i));
        if (buffer.isEmpty()) buffer.reserve(qsizetype(count) * (key.size() + 8));
        if (i == lo || !SameText(previousKey, key)) {
            previous = buffer.size();
            buffer.append(key);
            previousKey = key;
        }
        starts[std::size_t(i - lo)] = previous;
        ends[std::size_t(i - lo)] = buffer.size();
    }
    std::vector<QStringView> keys(count);
    for (std::size_t k = 0; k < count; ++k)
        keys[k] = QStringView(buffer).mid(starts[k], ends[k] - starts[k]);
    return QuickSortScheme(
        lo, hi, [&](int i) { return keys[std::size_t(i - lo)]; },
        [](QStringView a, QStringView b) { return CompareSortKeys(a, b); },
        [&](int a, int b) {
            std::swap(records[std::size_t(a)], records[std::size_t(b)]);
            std::swap(keys[std::size_t(a - lo)], keys[std::size_t(b - lo)]);
        },
        pivotAtLo);
}

// The keys of one level for a range of records, one after another in a single buffer, by the
// records' places before the sort. A key equal to the one before it shares that one's text.
class KeyColumn {
public:
    explicit KeyColumn(std::size_t count)
    {
        m_starts.reserve(count);
        m_ends.reserve(count);
    }

    void add(const QString& key)
    {
        if (m_starts.empty()) m_buffer.reserve(qsizetype(m_starts.capacity()) * (key.size() + 8));
        if (m_starts.empty() || !SameText(m_previousKey, key)) {
            m_previous = m_buffer.size();
            m_buffer.append(key);
            m_previousKey = key;
        }
        m_starts.push_back(m_previous);
        m_ends.push_back(m_buffer.size());
    }

    // The views, once every key is in.
    std::vector<QStringView> views() const
    {
        std::vector<QStringView> out(m_starts.size());
        for (std::size_t k = 0; k < out.size(); ++k)
            out[k] = QStringView(m_buffer).mid(m_starts[k], m_ends[k] - m_starts[k]);
        return out;
    }

private:
    QString m_buffer;
    qsizetype m_previous = 0;
    QString m_previousKey; // the text that starts at m_previous
    std::vector<qsizetype> m_starts, m_ends;
};

// Positions lo..hi by QualifierForSort, in the scheme's order; the keys are written into
// `text` and viewed through `keys`, both kept by the caller from one range to the next.
void sortByQualifier(OccuRecords& records, int lo, int hi, std::vector<QChar>& text,
                     std::vector<QStringView>& keys)
{
    lo = std::max(lo, 1); // record 0 never moves
    if (lo >= hi) return;
    rec(records, hi);
    const std::size_t count = std::size_t(hi - lo + 1);
    constexpr qsizetype width = clsOccu::kQualifierWidth;
    text.resize(count * std::size_t(width));
    keys.resize(count);
    for (int i = lo; i <= hi; ++i) {
        // The key reads the line's tail and the execution: ask for both a few records ahead.
        if (i + 8 <= hi && records[std::size_t(i + 8)]) {
            const clsOccu& ahead = *records[std::size_t(i + 8)];
            if (!ahead.LineNew.isEmpty())
                __builtin_prefetch(ahead.LineNew.constData() + ahead.LineNew.size() - 1);
            __builtin_prefetch(ahead.VarNumb.constData());
        }
        PrefetchRecordLines(records, std::size_t(i + 16), std::size_t(hi + 1), std::size_t(hi));
        QChar* k = text.data() + std::size_t(i - lo) * std::size_t(width);
        rec(records, i).QualifierForSortInto(k);
        keys[std::size_t(i - lo)] = QStringView(k, width);
    }
    QuickSortScheme(
        lo, hi, [&](int i) { return keys[std::size_t(i - lo)]; },
        [](QStringView a, QStringView b) { return CompareSortKeys(a, b); },
        [&](int a, int b) {
            std::swap(records[std::size_t(a)], records[std::size_t(b)]);
            std::swap(keys[std::size_t(a - lo)], keys[std::size_t(b - lo)]);
        });
}

// Name parts compare as texts padded with blanks to 512 characters.
QString groupKey(const QString& name)
{
    QString k = name.left(512);
    int end = int(k.size());
    while (end > 0 && k.at(end - 1) == QLatin1Char(' '))
        --end;
    k.truncate(end);
    return k;
}

} // namespace

QString OccuNamePart(const clsOccu& occu)
{
    // The grouping and the sorts of one fill each ask for the name part of every record again,
    // and a specification repeats its names: each line is split once, then looked up. The part
    // depends on the line alone.
    thread_local QHash<QString, QString> known;
    const QString& line = occu.LineNew;
    RecentName& slot = recentNameOf(line);
    // (isSharedWith is false for a text without storage of its own: a literal, raw data.)
    if (slot.line.isSharedWith(line) && slot.line.constData() == line.constData() &&
        slot.line.size() == line.size())
        return slot.part;
    auto at = known.constFind(line);
    if (at == known.cend()) {
        if (known.size() >= 16384) known.clear();
        QString brace, bracket, blank, colon;
        at = known.insert(line, SplitNaim(line, brace, bracket, blank, colon));
    }
    slot.line = line;
    slot.part = *at;
    return *at;
}

void OccuGroupByName(OccuRecords& records)
{
    const int n = int(records.size()) - 1;
    if (n < 1) return;
    // Each record's group first (the records stay where they are should a record be missing),
    // then every record moved once to its group's next place. Records of one name mostly stand
    // together: a name equal to the one before it is not looked up again.
    QHash<QString, int> groupOf;
    groupOf.insert(QString(), 0); // group 0: empty names
    std::vector<int> groupOfRecord(std::size_t(n + 1), 0);
    std::vector<int> sizes(1, 0);
    QString previousKey;
    int previousGroup = 0;
    for (int i = 1; i <= n; ++i) {
        prefetchNameParts(records, i + 16, i + 8, n);
        const QString key = groupKey(OccuNamePart(rec(records, i)));
        if (i == 1 || !SameText(key, previousKey)) {
            auto it = groupOf.constFind(key);
            if (it == groupOf.cend()) {
                it = groupOf.insert(key, int(sizes.size()));
                sizes.push_back(0);
            }
            previousKey = key;
            previousGroup = *it;
        }
        groupOfRecord[std::size_t(i)] = previousGroup;
        ++sizes[std::size_t(previousGroup)];
    }
    std::vector<int> next(sizes.size()); // each group's next place, from 0
    int at = 0;
    for (std::size_t g = 0; g < sizes.size(); ++g) {
        next[g] = at;
        at += sizes[g];
    }
    OccuRecords placed(static_cast<std::size_t>(n));
    for (int i = 1; i <= n; ++i)
        placed[std::size_t(next[std::size_t(groupOfRecord[std::size_t(i)])]++)] =
            std::move(records[std::size_t(i)]);
    std::move(placed.begin(), placed.end(), records.begin() + 1);
}

int OccuBlockMoveUp(OccuRecords& records, int m, int first, int last)
{
    const int c = last - first + 1;
    if (first < 1 || c < 1 || m < 0 || last + m >= int(records.size()))
        throw rt::Error(QStringLiteral("Неверные границы перемещаемых записей (%1..%2, %3)")
                            .arg(first)
                            .arg(last)
                            .arg(m));
    std::rotate(records.begin() + first, records.begin() + last + 1,
                records.begin() + last + 1 + m);
    return first + m + c - 1;
}

int OccuBlockMoveDown(OccuRecords& records, int m, int first, int last)
{
    const int c = last - first + 1;
    if (first - m < 1 || c < 1 || m < 0 || last >= int(records.size()))
        throw rt::Error(QStringLiteral("Неверные границы перемещаемых записей (%1..%2, %3)")
                            .arg(first)
                            .arg(last)
                            .arg(m));
    std::rotate(records.begin() + first - m, records.begin() + first, records.begin() + last + 1);
    return first - m;
}

void SortOccuByAbbrStan(const clsFunc& func, const QStringList& prefixes, OccuRecords& records,
                        int lo, int hi)
{
    if (std::max(lo, 1) >= hi) return;
    ItemNameParser& parser = nameParser(func);
    sortByKey(records, lo, hi,
              [&](const clsOccu& o) { return parser.AbbrStanPlusName(OccuNamePart(o), prefixes); });
}

void SortOccuByDocum(const clsFunc& func, OccuRecords& records, int lo, int hi)
{
    if (std::max(lo, 1) >= hi) return;
    ItemNameParser& parser = nameParser(func);
    sortByKey(records, lo, hi, [&](const clsOccu& o) {
        QString name = OccuNamePart(o);
        return parser.DocumFromNaim(name);
    });
}

void SortOccuByNaim(OccuRecords& records, int lo, int hi, int& calls)
{
    // The counter counts the partitioning passes of the scheme, one per range lo < hi.
    calls += int(sortByKey(records, lo, hi, [](const clsOccu& o) { return OccuNamePart(o); }));
}

void SortOccuByNaimBeforeStan(const clsFunc& f, const QStringList& prefixes, OccuRecords& records,
                              int lo, int hi)
{
    sortByKey(records, lo, hi,
              [&](const clsOccu& o) { return f.NaimBeforeStanForSort(OccuNamePart(o), prefixes); });
}

void SortOccuByNaimBeforeDocum(const clsFunc& f, OccuRecords& records, int lo, int hi)
{
    sortByKey(records, lo, hi,
              [&](const clsOccu& o) { return f.NaimBeforeDocumForSort(OccuNamePart(o)); });
}

void SortOccuByStan(const clsFunc& f, const QStringList& prefixes, OccuRecords& records, int lo,
                    int hi)
{
    sortByKey(
        records, lo, hi, [&](const clsOccu& o) { return f.StanForSort(OccuNamePart(o), prefixes); },
        true);
}

void QuickSortOccuByQualifier(OccuRecords& records, int lo, int hi)
{
    std::vector<QChar> text;
    std::vector<QStringView> keys;
    sortByQualifier(records, lo, hi, text, keys);
}

std::vector<std::pair<int, int>> SortOccuByNameLevels(OccuRecords& records, int lo, int hi,
                                                      int keyCount, const OccuNameKeys& keysOf,
                                                      const std::vector<OccuNameSortLevel>& levels)
{
    lo = std::max(lo, 1); // record 0 never moves
    std::vector<std::pair<int, int>> runs;
    if (lo > hi || levels.empty() || keyCount < 1) return runs;
    for (const OccuNameSortLevel& level : levels)
        if (level.sortKey < 0 || level.sortKey >= keyCount || level.runKey >= keyCount)
            throw rt::Error(QStringLiteral("Неверный ключ сортировки"));
    rec(records, hi);
    if (lo == hi) {
        runs.emplace_back(lo, hi);
        return runs;
    }
    const std::size_t count = std::size_t(hi - lo + 1);
    std::vector<KeyColumn> columns;
    columns.reserve(std::size_t(keyCount));
    for (int k = 0; k < keyCount; ++k)
        columns.emplace_back(count);
    std::vector<QString> keys(static_cast<std::size_t>(keyCount));
    QString previousName;
    for (int i = lo; i <= hi; ++i) {
        prefetchNameParts(records, i + 16, i + 8, hi);
        // The keys depend on the name part alone, and records of one name mostly stand
        // together: a name part equal to the one before keeps its keys.
        QString name = OccuNamePart(rec(records, i));
        if (i == lo || !SameText(name, previousName)) {
            keysOf(name, keys.data());
            previousName = std::move(name);
        }
        for (std::size_t k = 0; k < keys.size(); ++k)
            columns[k].add(keys[k]);
    }
    std::vector<std::vector<QStringView>> views(static_cast<std::size_t>(keyCount));
    for (std::size_t k = 0; k < views.size(); ++k)
        views[k] = columns[k].views();

    // The sorts move the records' places before the sort (the permutation) and, for the level
    // at work, their keys along with them, so that a partition reads its keys in order.
    const std::size_t depth = levels.size();
    std::vector<int> place(count);
    for (std::size_t k = 0; k < count; ++k)
        place[k] = int(k);
    std::vector<QStringView> sorted(count);
    const auto sortLevel = [&](const auto& self, std::size_t l, int first, int last) -> void {
        const OccuNameSortLevel& level = levels[l];
        const std::vector<QStringView>& column = views[std::size_t(level.sortKey)];
        for (int p = first; p <= last; ++p)
            sorted[std::size_t(p - lo)] = column[std::size_t(place[std::size_t(p - lo)])];
        QuickSortScheme(
            first, last, [&](int p) { return sorted[std::size_t(p - lo)]; },
            [](QStringView a, QStringView b) { return CompareSortKeys(a, b); },
            [&](int a, int b) {
                std::swap(place[std::size_t(a - lo)], place[std::size_t(b - lo)]);
                std::swap(sorted[std::size_t(a - lo)], sorted[std::size_t(b - lo)]);
            },
            level.pivotAtLo);
        // Runs are found below every level but the last, and below the first for the result.
        if (l + 1 < depth || l == 0) {
            const std::vector<QStringView>& runColumn =
                level.runKey >= 0 ? views[std::size_t(level.runKey)] : column;
            const auto runKey = [&](int p) {
                return runColumn[std::size_t(place[std::size_t(p - lo)])];
            };
            int start = first;
            for (int p = first + 1; p <= last + 1; ++p) {
                if (p <= last && runKey(p) == runKey(start)) continue;
                if (l == 0) runs.emplace_back(start, p - 1);
                if (p - 1 > start && l + 1 < depth) self(self, l + 1, start, p - 1);
                start = p;
            }
        }
    };
    sortLevel(sortLevel, 0, lo, hi);

    std::vector<std::shared_ptr<clsOccu>> moved(count);
    for (std::size_t k = 0; k < count; ++k)
        moved[k] = std::move(records[std::size_t(lo) + std::size_t(place[k])]);
    std::move(moved.begin(), moved.end(), records.begin() + lo);
    return runs;
}

void SortOccuBySection(OccuRecords& records, std::vector<std::pair<int, int>>* ranges)
{
    if (ranges) ranges->clear();
    const int n = int(records.size()) - 1;
    if (n < 1) return;
    // Blocks 0..7 hold sections "1".."7" and "9"; block 8 takes the records of an unknown section,
    // after section "9". The blocks are known for every record before the first one moves, so that
    // a failure leaves the array.
    std::vector<std::uint8_t> blockOf(std::size_t(n + 1), 0);
    std::array<std::size_t, 9> sizes{};
    for (int i = 1; i <= n; ++i) {
        // The section needs the file name and, at the record's end, the section and settings:
        // ask for those places a few records ahead.
        if (i + 16 <= n && records[std::size_t(i + 16)]) {
            const clsOccu* ahead = records[std::size_t(i + 16)].get();
            __builtin_prefetch(&ahead->FullFileName);
            __builtin_prefetch(reinterpret_cast<const char*>(ahead + 1) - 1);
        }
        const clsOccu& o = rec(records, i);
        const QString sect = o.Sect();
        // The block of "1".."7" and "9" by its one character; 8 for every other text.
        std::size_t block = 8;
        if (sect.size() == 1) {
            const char16_t c = sect.front().unicode();
            if (c >= u'1' && c <= u'7') block = std::size_t(c - u'1');
            if (c == u'9') block = 7;
        }
        if (block == 8) {
            block = 8;
            // The first two letters are the Latin "H" and "e", as the message has always read.
            WarningBox(QStringLiteral("He определен раздел для ") + o.LineNew);
        }
        blockOf[std::size_t(i)] = std::uint8_t(block);
        ++sizes[block];
    }
    std::array<std::vector<std::shared_ptr<clsOccu>>, 9> blocks;
    for (std::size_t b = 0; b < blocks.size(); ++b)
        blocks[b].reserve(sizes[b]);
    for (int i = 1; i <= n; ++i)
        blocks[blockOf[std::size_t(i)]].push_back(std::move(records[std::size_t(i)]));
    std::size_t pos = 1;
    for (auto& b : blocks) {
        if (ranges && !b.empty()) ranges->emplace_back(int(pos), int(pos + b.size()) - 1);
        for (auto& r : b)
            records[pos++] = std::move(r);
    }
}

void SortOccuByQualifier(OccuRecords& records)
{
    const int n = int(records.size()) - 1;
    if (n < 1) return;
    std::vector<QChar> text;
    std::vector<QStringView> keys;
    int start = 1;
    QString startName = OccuNamePart(rec(records, 1));
    for (int i = 2; i <= n + 1; ++i) {
        const bool end = i > n;
        prefetchNameParts(records, i + 16, i + 8, n);
        QString name;
        if (!end) name = OccuNamePart(rec(records, i));
        if (end || !SameText(name, startName)) {
            if (i - 1 > start) sortByQualifier(records, start, i - 1, text, keys);
            start = i;
            startName = name;
        }
    }
}

void SortOccuByRefDes(OccuRecords& records)
{
    const int n = int(records.size()) - 1;
    std::vector<QString> letters; // of the run at hand
    int i = 1;
    while (i <= n) {
        const clsOccu& first = rec(records, i);
        const QString sect = first.Sect();
        if (sect != QLatin1String("4") && sect != QLatin1String("5")) {
            ++i;
            continue;
        }
        const QString var = first.VarNumb;
        int end = i + 1;
        while (end <= n && rec(records, end).Sect() == sect && rec(records, end).VarNumb == var)
            ++end;
        if (end - i > 1) {
            // Records with letters first, by their letters; equal letters and records without
            // letters keep their order. A run already in that order (one without letters among
            // them) stays as it is.
            const auto before = [](const QString& a, const QString& b) {
                if (a.isEmpty() || b.isEmpty()) return !a.isEmpty() && b.isEmpty();
                return a.compare(b) < 0;
            };
            const std::size_t count = std::size_t(end - i);
            letters.clear();
            bool inOrder = true;
            for (int k = i; k < end; ++k) {
                letters.push_back(rec(records, k).RefDesChar());
                if (letters.size() > 1 && before(letters.back(), letters[letters.size() - 2]))
                    inOrder = false;
            }
            if (!inOrder) {
                std::vector<int> order(count);
                for (std::size_t t = 0; t < count; ++t)
                    order[t] = int(t);
                std::stable_sort(order.begin(), order.end(), [&](int a, int b) {
                    return before(letters[std::size_t(a)], letters[std::size_t(b)]);
                });
                OccuRecords run(count);
                for (std::size_t t = 0; t < count; ++t)
                    run[t] = std::move(records[std::size_t(i + order[t])]);
                std::move(run.begin(), run.end(), records.begin() + i);
            }
        }
        i = end;
    }
}

bool SortingByOccuNumber(OccuRecords& records)
{
    try {
        const int n = int(records.size()) - 1;
        if (n < 1) return false;
        std::vector<std::int32_t> numbers(std::size_t(n + 1), 0);
        for (int j = 1; j <= n; ++j)
            numbers[std::size_t(j)] = rec(records, j).OccuNumber;
        // Position i takes, one after another, every record after it that carries the number
        // i, in their order: an exchange with each, so with a repeated number the last one
        // stays at i and the record that stood at i moves on along them. Each number's
        // positions are kept in a list as records take it; entries that went out of date are
        // passed over. A record is moved on by its number at most once.
        std::vector<int> head(std::size_t(n + 1), -1);
        std::vector<std::pair<int, int>> entries; // position, next entry of the same number
        entries.reserve(std::size_t(2 * n));
        const auto note = [&](std::int32_t number, int position) {
            if (number < 1 || number > n) return;
            entries.emplace_back(position, head[std::size_t(number)]);
            head[std::size_t(number)] = int(entries.size()) - 1;
        };
        for (int j = n; j >= 1; --j)
            note(numbers[std::size_t(j)], j);
        std::vector<int> positions;
        for (int i = 1; i <= n; ++i) {
            positions.clear();
            for (int e = head[std::size_t(i)]; e >= 0; e = entries[std::size_t(e)].second) {
                const int p = entries[std::size_t(e)].first;
                if (p > i && numbers[std::size_t(p)] == i) positions.push_back(p);
            }
            head[std::size_t(i)] = -1;
            std::sort(positions.begin(), positions.end());
            positions.erase(std::unique(positions.begin(), positions.end()), positions.end());
            for (const int p : positions) {
                const std::int32_t moved = numbers[std::size_t(i)];
                std::swap(records[std::size_t(i)], records[std::size_t(p)]);
                numbers[std::size_t(i)] = i;
                numbers[std::size_t(p)] = moved;
                if (moved != i) note(moved, p);
            }
        }
        return true;
    } catch (const std::exception& e) {
        ReportFailure(QStringLiteral("SortingByOccuNumber"), e, FailureBox::Plain);
        return false;
    }
}

} // namespace velto
