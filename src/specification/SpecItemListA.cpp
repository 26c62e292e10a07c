// The item list of form A made from rows table B: full names under their headings, one quantity a
// row, and item numbers renumbered.

#include "specification/SpecItemListA.h"

#include "cad/clsOccu.h"
#include "core/Context.h"
#include "core/Executions.h"
#include "core/Failure.h"
#include "core/Settings.h"
#include "core/TextHelpers.h"
#include "db/clsDesiDocDB.h"
#include "platform/runtime/Error.h"
#include "platform/runtime/Numbers.h"
#include "platform/runtime/Text.h"
#include "specification/SpecSheetA.h"
#include "specification/SpecSheetLines.h"

#include <QHash>
#include <QStringList>
#include <algorithm>
#include <array>
#include <utility>
#include <vector>

namespace velto {

using rt::IsBlank;
using rt::Trim;

namespace {

using rt::kCrLf;
const QString kWiring = QStringLiteral("Устанавливают ");
const QString kItemListNotes = QStringLiteral("Примечани");
const QString kSubstitute = QStringLiteral(" шт.,\r\nдопуск.\r\nзамена\r\nна поз. ");
const QString kCountedInNote = QStringLiteral("X — ");

bool HasDigit(const QString& text)
{
    for (QChar c : text)
        if (c >= u'0' && c <= u'9') return true;
    return false;
}

// An item number that counts: one that holds a digit 1 to 9.
bool IsCountedNumber(const QString& text)
{
    for (QChar c : text)
        if (c >= u'1' && c <= u'9') return true;
    return false;
}

// rt::CLng of an item number; plain digits, the numbers the build gives, are read at once.
int WholeItemNumber(const QString& text)
{
    if (const std::optional<int> plain = rt::PlainWholeNumber(text)) return *plain;
    return rt::CLng(text);
}

// The section code a section heading sets; empty for any other name.
QString SectionOfHeading(const QString& name)
{
    for (const SectionInfo& s : SpecSections())
        if (s.code != u"9" && s.heading == name) return s.code;
    return QString();
}

// Two quantities of one item in two executions: materials as single-precision numbers (an
// empty cell is 0), everything else as texts.
bool SameQuantity(const QString& a, const QString& b, bool material)
{
    if (!material) return a == b;
    auto value = [](const QString& q) { return q.isEmpty() ? 0.0f : rt::CSng(q); };
    return value(a) == value(b);
}

// The note of a per-execution row without the lines that tell of a permitted substitute.
QString WithoutSubstituteLines(const QString& note)
{
    QStringList lines = note.split(kCrLf);
    if (lines.size() == 4) return QString();
    for (QString& line : lines)
        for (const char* word : {" шт.,", "допуск.", "замена", "на поз. "})
            if (line.contains(QString::fromUtf8(word))) {
                line.clear();
                break;
            }
    return CleanLineBreaks(lines.join(kCrLf), kCrLf);
}

// The full name of an item written under a group heading: the heading with the part it shares
// with the name replaced by the name, else the name the catalogue completes from the heading,
// followed by the heading's normative document.
QString NameUnderHeading(const QString& name, const QString& heading)
{
    const QString stem = SharedNameStem(name, heading);
    if (!stem.isEmpty()) return QString(heading).replace(stem, name);
    QString completed = name;
    QString document;
    if (const std::shared_ptr<clsDesiDocDB>& db = ctx().DesiDocDB) {
        QString blankPart;
        document = db->DocumFromNaim(completed, heading, blankPart);
    }
    if (!document.isEmpty() && heading.contains(document)) return completed + u' ' + document;
    return completed;
}

// The last row the item list's walk reads. The rows after the last one with text add nothing to
// the list; two of them are kept, since a group heading looks two rows past itself.
int WalkedLastRow(const SpecRowsTable& table)
{
    return std::min(table.lastRow(), table.lastFilledRow() + 2);
}

class ItemListBuilder {
public:
    explicit ItemListBuilder(const SpecRowsTable& table)
        : m_b(table), m_executions(TheExecutions()), m_lastRow(WalkedLastRow(table)),
          m_lastColumn(table.lastColumn()), m_list(1501, ItemFieldCount)
    {
    }

    SpecItemList build()
    {
        bool& varData = ctx().SpecVarData;
        varData = false;
        const int executions = m_executions.count();
        int notesRow = -1;
        for (int r = SpecFirstBodyRow; r <= m_lastRow; ++r) {
            if (m_wiring.isEmpty() && m_b.text(r, SpecColOboz).contains(kWiring))
                m_wiring = m_b.text(r, SpecColOboz);
            Head head = read(r);
            if (IsBlank(head.item) && head.name.isEmpty() && head.note.isEmpty()) m_group.clear();
            if (!head.name.isEmpty() && IsBlank(head.item) && head.note.isEmpty() &&
                !head.hasQuantity)
                groupHeading(r, head);

            const QString oboz = m_b.text(r, SpecColOboz);
            if (IsBlank(head.item) && !head.hasQuantity &&
                (oboz.isEmpty() || oboz.contains(kWiring)))
                continue;

            const QString first = m_b.text(r, SpecColFirstQuantity);
            bool differ = first.isEmpty();
            if (differ) {
                if (oboz.contains(kItemListNotes)) {
                    notesRow = r;
                    break;
                }
            } else {
                int compared = 0;
                for (int c = SpecColFirstQuantity + 1;
                     c <= m_lastColumn && compared < executions - 1 && !differ; ++c) {
                    if (c == SpecColNote) continue;
                    ++compared;
                    differ = !SameQuantity(first, m_b.text(r, c), m_sect == u"6");
                }
            }

            const int firstRow = r;
            Item item;
            item.format = m_b.text(r, SpecColFormat);
            item.zone = m_b.text(r, SpecColZone);
            item.pozi = head.item;
            item.oboz = oboz;
            QString linedName, firstNote;
            item.name = JoinContinuationRows(m_b, r, item.note, m_lastRow, linedName, firstNote);
            if (!item.name.isEmpty() && !m_group.isEmpty())
                item.name = NameUnderHeading(item.name, m_group);
            const bool lined = m_sect == u"0" || m_sect == u"7";

            if (differ) {
                if (!varData) varData = head.hasQuantity;
                bool any = false;
                for (int c = SpecColFirstQuantity; c <= m_lastColumn; ++c) {
                    if (c == SpecColNote) continue;
                    QString quantity = m_b.text(firstRow, c);
                    if (quantity.isEmpty()) continue;
                    const int e = ExecutionOfColumn(c);
                    QString note = item.note;
                    if (m_sect != u"0" && quantity == u"X")
                        quantity.clear();
                    else if (HasDigit(quantity) && note.contains(kSubstitute))
                        note = WithoutSubstituteLines(note);
                    add(item, lined ? linedName : item.name, quantity, note,
                        ExecutionKey(m_executions.at(ExecNumber, e)),
                        m_executions.at(ExecProjIndex, e));
                    any = true;
                }
                if (!any)
                    add(item, m_sect == u"7" ? linedName : item.name, QString(), item.note,
                        QString(), QString());
            } else {
                QString quantity = first;
                if (quantity == u"X" && m_sect != u"0") quantity.clear();
                QString note = item.note;
                if (note.startsWith(kCountedInNote)) note = note.mid(kCountedInNote.size());
                add(item, lined ? linedName : item.name, quantity, note, QString(), QString());
            }
        }
        if (notesRow >= 0)
            for (int r = notesRow; r <= m_lastRow && !m_b.text(r, SpecColOboz).isEmpty(); ++r)
                m_list.set(++m_last, ItemOboz, m_b.text(r, SpecColOboz));
        return std::move(m_list);
    }

private:
    struct Head {
        QString item, name, note;
        bool hasQuantity = false;
    };
    struct Item {
        QString format, zone, pozi, oboz, name, note;
    };

    // A section heading sets the section; any other row is read for its head.
    Head read(int r)
    {
        Head head;
        head.name = m_b.text(r, SpecColNaim);
        const QString sect = SectionOfHeading(head.name);
        if (!sect.isEmpty())
            m_sect = sect;
        else
            ReadLineHead(m_b, r, m_lastColumn, head.item, head.name, head.hasQuantity, head.note);
        return head;
    }

    // A name without item number, note or quantity heads a group; its name may go on in the
    // rows below. An empty row after it ends the group at once.
    void groupHeading(int& r, Head& head)
    {
        m_group = head.name;
        if (r + 1 >= m_lastRow) return;
        auto blank = [&](int row, int column) { return m_b.text(row, column).isEmpty(); };
        while (IsBlank(m_b.text(r + 1, SpecColItem)) && blank(r + 1, SpecColFormat) &&
               blank(r + 1, SpecColNote) && blank(r + 1, SpecColZone) &&
               !blank(r + 1, SpecColNaim)) {
            ++r;
            head = read(r);
            m_group += u' ' + head.name;
        }
        if (r + 1 < m_lastRow && IsBlank(m_b.text(r + 1, SpecColItem)) &&
            blank(r + 1, SpecColFormat) && blank(r + 1, SpecColNote) && blank(r + 1, SpecColNaim) &&
            blank(r + 1, SpecColZone))
            m_group.clear();
    }

    void add(const Item& item, const QString& name, const QString& quantity, const QString& note,
             const QString& execution, const QString& projIndex)
    {
        const int row = ++m_last;
        m_list.set(row, ItemFormat, item.format);
        m_list.set(row, ItemZone, item.zone);
        m_list.set(row, ItemPozi, item.pozi);
        m_list.set(row, ItemOboz, item.oboz);
        m_list.set(row, ItemNaim, name);
        m_list.set(row, ItemQuantity, quantity);
        m_list.set(row, ItemNote, note);
        m_list.set(row, ItemExecution, execution);
        m_list.set(row, ItemProjIndex, projIndex);
        m_list.set(row, ItemWiring, m_wiring);
        m_list.set(row, ItemSect, m_sect);
    }

    const SpecRowsTable& m_b;
    const ExecutionsTable& m_executions;
    const int m_lastRow;
    const int m_lastColumn;
    SpecItemList m_list;
    int m_last = -1;
    QString m_sect;
    QString m_wiring; // the first wiring heading, kept for every item after it
    QString m_group;  // the group heading in force
};

// One entry of the position map: an item number as it stood, its new number, and the key of
// the item (designation followed by name).
struct PositionEntry {
    QString oldNumber;
    QString newNumber;
    QString key; // made when first asked for from the list row (row >= 0)
    int row = -1;
};

// A record's change, decided before any is made.
struct RecordChange {
    clsOccu* record;
    QString pozi;
    bool constData;
    QString detachablePozi;
    QString substitutePozi;
};

class Renumbering {
public:
    Renumbering(SpecItemList& list, const Settings& settings)
        : m_list(list), m_settings(settings), m_counter(m_settings.FirstItem)
    {
        m_end = 0;
        const int last = list.lastRow();
        while (m_end <= last && !list.textAt(m_end, ItemNaim).isEmpty())
            ++m_end;
    }

    // Decides every new number, then writes them all; throws, having written nothing, when a
    // record's number has no new one.
    bool run()
    {
        constantPart();
        for (const std::vector<int>& rows : m_variableRows)
            variablePart(rows);

        QHash<QString, int> byTrimmedOld;
        byTrimmedOld.reserve(qsizetype(m_map.size()));
        for (int i = int(m_map.size()) - 1; i >= 0; --i)
            byTrimmedOld.insert(Trim(m_map[std::size_t(i)].oldNumber), i);
        auto newNumberOf = [&](const QString& number) -> const QString* {
            const auto it = byTrimmedOld.constFind(number);
            return it == byTrimmedOld.cend() ? nullptr : &m_map[std::size_t(*it)].newNumber;
        };

        const int lastConstant = WholeItemNumber(m_lastConstant);
        std::vector<RecordChange> changes;
        bool substitutes = false;
        const auto& occu = ctx().OccuArray;
        changes.reserve(occu.size());
        for (size_t i = 1; i < occu.size(); ++i) {
            // The records lie apart in memory, and the item numbers of parts they share with
            // another record apart from them: ask for the fields read here a few records
            // ahead, the record's own places first (its end holds the place of those numbers),
            // then the numbers and the text of its own.
            if (i + 16 < occu.size() && occu[i + 16]) {
                const clsOccu* ahead = occu[i + 16].get();
                __builtin_prefetch(&ahead->POZI);
                __builtin_prefetch(&ahead->ThisSubstitute);
                __builtin_prefetch(reinterpret_cast<const char*>(ahead + 1) - 1);
            }
            if (i + 8 < occu.size() && occu[i + 8]) {
                __builtin_prefetch(&occu[i + 8]->DetachablePozi());
                __builtin_prefetch(occu[i + 8]->POZI.constData());
            }
            clsOccu* record = occu[i].get();
            if (!record) continue;
            substitutes = substitutes || record->ThisSubstitute;
            if (!IsCountedNumber(record->POZI)) continue;
            const QString* pozi = newNumberOf(record->POZI);
            if (!pozi || pozi->isEmpty())
                throw rt::Error(QStringLiteral("нет нового номера для поз. ") + record->POZI);
            RecordChange change{record, *pozi, WholeItemNumber(*pozi) <= lastConstant,
                                record->DetachablePozi(), record->SubstitutePozi()};
            for (QString* other : {&change.detachablePozi, &change.substitutePozi})
                if (IsCountedNumber(*other))
                    if (const QString* renumbered = newNumberOf(*other)) *other = *renumbered;
            changes.push_back(std::move(change));
        }

        for (const auto& [row, number] : m_newNumbers)
            m_list.set(row, ItemPozi, number);
        for (const RecordChange& c : changes) {
            c.record->POZI = c.pozi;
            c.record->ConstData = c.constData;
            c.record->DetachablePozi(c.detachablePozi);
            c.record->SubstitutePozi(c.substitutePozi);
        }
        return substitutes;
    }

private:
    // The designation followed by the name; an item installed by a wiring document is another
    // line of the specification than the item of the same name above the wiring heading, so
    // the heading is part of its key: it keeps a number of its own.
    QString key(int row) const
    {
        const QString& oboz = m_list.textAt(row, ItemOboz);
        const QString& naim = m_list.textAt(row, ItemNaim);
        const QString& wiring = m_list.textAt(row, ItemWiring);
        QString k;
        k.reserve(oboz.size() + naim.size() + wiring.size());
        k.append(oboz).append(naim).append(wiring);
        return k;
    }

    const QString& keyOf(PositionEntry& entry) const
    {
        if (entry.row >= 0) {
            entry.key = key(entry.row);
            entry.row = -1;
        }
        return entry.key;
    }

    // The rows for every execution, numbered in list order whatever their section; the rows of
    // single executions are put aside by section for the variable part.
    void constantPart()
    {
        for (int i = 0; i < m_end; ++i) {
            if (!m_list.textAt(i, ItemExecution).isEmpty()) {
                const QString& sect = m_list.textAt(i, ItemSect);
                if (sect.size() == 1 && sect.at(0) >= u'2' && sect.at(0) <= u'6')
                    m_variableRows[std::size_t(sect.at(0).unicode() - u'2')].push_back(i);
                continue;
            }
            const QString& old = m_list.textAt(i, ItemPozi);
            const QString trimmed = Trim(old);
            if (trimmed.isEmpty()) continue;
            const QString number =
                IsCountedNumber(trimmed)
                    ? NextItemNumber(m_list.textAt(i, ItemSect), m_counter, m_given, m_settings)
                    : trimmed;
            // An entry without a new number (documents, kits) gives its place to the next one.
            // The key is needed only where a number is shared: made when asked for.
            if (!m_map.empty() && m_map.back().newNumber.isEmpty())
                m_map.back() = {old, number, QString(), i};
            else
                m_map.push_back({old, number, QString(), i});
            m_newNumbers.push_back({i, number});
            if (IsCountedNumber(number)) m_lastConstant = number;
        }
        if (m_lastConstant.isEmpty()) m_lastConstant = QStringLiteral("0");
        m_byOld.reserve(qsizetype(m_map.size()));
        for (int e = 0; e < int(m_map.size()); ++e)
            noteOldNumber(e);
    }

    // The rows of single executions of one section: the same item keeps one number in every
    // execution, items that shared a number keep sharing it.
    void variablePart(const std::vector<int>& rows)
    {
        for (const int i : rows) {
            const QString& old = m_list.textAt(i, ItemPozi);
            if (IsBlank(old)) continue;
            const QString k = key(i);
            if (const auto it = m_variableByKey.constFind(k); it != m_variableByKey.cend()) {
                m_newNumbers.push_back({i, m_map[std::size_t(*it)].newNumber});
                continue;
            }
            QString number = old;
            // Blanks around a number hold no digit.
            if (IsCountedNumber(old)) {
                int shared = -1;
                if (const auto it = m_byOld.constFind(old); it != m_byOld.cend())
                    for (int e = it->first; e >= 0; e = m_nextOfOldNumber[std::size_t(e)])
                        if (keyOf(m_map[std::size_t(e)]) != k) {
                            shared = e;
                            break;
                        }
                number = shared >= 0 ? m_map[std::size_t(shared)].newNumber
                                     : NextItemNumber(m_list.textAt(i, ItemSect), m_counter,
                                                      m_given, m_settings);
            }
            m_map.push_back({old, number, k});
            const int entry = int(m_map.size()) - 1;
            m_variableByKey.insert(k, entry);
            noteOldNumber(entry);
            m_newNumbers.push_back({i, number});
        }
    }

    // Adds entry e last to the entries of its old number.
    void noteOldNumber(int e)
    {
        m_nextOfOldNumber.resize(m_map.size(), -1);
        const QString& old = m_map[std::size_t(e)].oldNumber;
        if (const auto it = m_byOld.find(old); it != m_byOld.end()) {
            m_nextOfOldNumber[std::size_t(it->second)] = e;
            it->second = e;
        } else {
            m_byOld.insert(old, {e, e});
        }
    }

    SpecItemList& m_list;
    const Settings& m_settings;
    int m_end = 0; // the walk stops at the first row without a name
    int m_counter;
    ItemNumberFlags m_given{};
    std::vector<PositionEntry> m_map;
    std::array<std::vector<int>, 5> m_variableRows; // rows of sections "2" to "6" in list order
    // The entries of each old number in map order: the first and last by number, and each
    // entry's next one (-1 after the last).
    QHash<QString, std::pair<int, int>> m_byOld;
    std::vector<int> m_nextOfOldNumber;
    QHash<QString, int> m_variableByKey; // the first entry of the variable part by key
    std::vector<std::pair<int, QString>> m_newNumbers; // list row and its new number
    QString m_lastConstant;
};

} // namespace

SpecItemList ItemListFromSpB(const SpecRowsTable& table)
{
    return ItemListBuilder(table).build();
}

bool ArraySpAFromSpB(const SpecRowsTable& table, SpecSheetArray& sheet, const Settings& settings)
{
    SpecItemList list;
    const bool built = CatchFailure(FailureReport(QStringLiteral("ArraySpAFromSpB")),
                                    [&] { list = ItemListFromSpB(table); });
    if (!built) {
        sheet = SheetArrayHeaderOnly();
        return false;
    }
    bool substitutes = false;
    if (ctx().SpecVarData && settings.VariantSpec == u"0")
        RenumberItemsA(list, substitutes, settings);
    bool laidOut = false;
    sheet = ArraySpA(list, substitutes, settings, &laidOut);
    return laidOut;
}

bool RenumberItemsA(SpecItemList& list, bool& substitutes, const Settings& settings)
{
    substitutes = false;
    return CatchFailure(FailureReport(QStringLiteral("RenumberItemsA")),
                        [&] { substitutes = Renumbering(list, settings).run(); });
}

QString NextItemNumber(const QString& sect, int& counter, ItemNumberFlags& given, const Settings& s)
{
    if (sect.isEmpty() || sect.at(0) < u'2' || sect.at(0) > u'6') return QString();
    const int code = sect.at(0).unicode() - u'0';
    const int step = s.itemsStep(SpecSection(code));
    bool any = false;
    for (bool g : given)
        any = any || g;
    if (!any) {
        given[code - 1] = true;
        counter -= step;
        if (counter > s.FirstItem) counter += s.itemsReserve(SpecSection(code)) + 1;
    }
    counter += step;
    return QString::number(counter);
}

} // namespace velto
