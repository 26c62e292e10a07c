// The sorting of the component records into their sections, with the organisation part of the
// assembly drawing's designation.

#include "specification/SpecSorting.h"

#include "cad/OccuSort.h"
#include "cad/clsOccu.h"
#include "core/Context.h"
#include "core/Executions.h"
#include "core/Failure.h"
#include "core/Settings.h"
#include "core/clsFunc.h"
#include "db/clsDesiDocDB.h"
#include "platform/runtime/Error.h"

#include <QHash>

#include <algorithm>
#include <array>

namespace velto {

namespace {

// Consecutive records first..last whose key is the same text.
struct Run {
    int first;
    int last;
};

const clsOccu& recordAt(const OccuRecords& records, int i)
{
    if (i < 0 || i >= int(records.size()))
        throw rt::Error(QStringLiteral("Индекс вне допустимого диапазона (%1)").arg(i));
    if (!records[std::size_t(i)])
        throw rt::Error(QStringLiteral("Нет записи компонента в позиции %1").arg(i));
    return *records[std::size_t(i)];
}

// Orders the records of one section of the array. Every record of the array has been checked
// to be there before the first sort, so the walks below read them without a check.
class SectionSorter {
public:
    SectionSorter(OccuRecords& records, const Settings& settings, std::shared_ptr<clsDesiDocDB> db,
                  QStringList prefixes, QString organisation, QString baseExecution)
        : m_records(records), m_settings(settings), m_db(std::move(db)),
          m_prefixes(std::move(prefixes)), m_organisation(std::move(organisation)),
          m_baseExecution(std::move(baseExecution))
    {
        m_func.DesiDocDB(m_db);
    }

    void sort(int code, int first, int last)
    {
        switch (code) {
        case 2:
        case 3:
            byDesignation(first, last);
            break;
        case 4:
            standardItems(first, last);
            break;
        case 5:
            if (m_settings.GroupPrch)
                otherItemsByDocument(first, last);
            else
                byName(first, last, true);
            break;
        case 6:
            if (m_settings.GroupMate)
                materialsByDocument(first, last);
            else
                byName(first, last, true);
            break;
        default:
            byName(first, last, true);
            break;
        }
    }

private:
    clsDesiDocDB& db() const
    {
        if (!m_db) throw rt::Error(QStringLiteral("Объект базы данных не задан"));
        return *m_db;
    }

    // Moves the records for which goesFirst holds in front of the others in one pass; each
    // kind keeps its order.
    template <class Pred> void stableToFront(int first, int last, const Pred& goesFirst)
    {
        if (first >= last) return;
        std::stable_partition(m_records.begin() + first, m_records.begin() + last + 1,
                              [&](const std::shared_ptr<clsOccu>& o) { return goesFirst(*o); });
    }

    void baseExecutionFirst(int first, int last)
    {
        if (!m_settings.Exec552D) return;
        stableToFront(first, last,
                      [this](const clsOccu& o) { return o.VarNumb == m_baseExecution; });
    }

    void byName(int first, int last, bool withExecutions)
    {
        int calls = 0;
        SortOccuByNaim(m_records, first, last, calls);
        if (withExecutions) baseExecutionFirst(first, last);
    }

    void byDesignation(int first, int last)
    {
        byName(first, last, false);
        const QString& org = m_organisation;
        if (!org.isEmpty()) {
            const auto own = [&org](const clsOccu& o) { return o.LineNew.startsWith(org); };
            if (m_settings.ObozSortBy == QLatin1String("1"))
                stableToFront(first, last, [&own](const clsOccu& o) { return !own(o); });
            else if (m_settings.ObozSortBy == QLatin1String("2"))
                stableToFront(first, last, own);
        }
        baseExecutionFirst(first, last);
    }

    // By kind (the name's singular heading), then standard, then the name before the standard.
    void standardItems(int first, int last)
    {
        clsDesiDocDB& names = db();
        // A section holds many records of one name: each name's keys are made once.
        QHash<QString, std::array<QString, 5>> known;
        const auto keysOf = [&](const QString& name, QString* keys) {
            auto it = known.constFind(name);
            if (it == known.cend()) {
                std::array<QString, 5> k;
                k[0] = names.AbbrStanPlusName(name, m_prefixes);
                k[1] = names.NameFromNaim(name);
                m_func.StandardKeys(name, m_prefixes, &k[2], &k[4], &k[3]);
                it = known.insert(name, std::move(k));
            }
            std::copy(it->cbegin(), it->cend(), keys);
        };
        // kinds by their standard and name, each kind by standard, each standard by name
        const std::vector<Run> kinds = runsOf(SortOccuByNameLevels(
            m_records, first, last, 5, keysOf, {{0, 1, false}, {2, 3, true}, {4, -1, false}}));
        baseExecutionFirst(kinds.back().first, last);
    }

    void otherItemsByDocument(int first, int last)
    {
        clsDesiDocDB& docs = db();
        const bool byName = m_settings.PrchSortBy == QLatin1String("0");
        const bool byNameBeforeDocument = m_settings.PrchSortBy == QLatin1String("1");
        const auto keysOf = [&](const QString& name, QString* keys) {
            QString n = name;
            keys[0] = docs.DocumFromNaim(n);
            if (byName) keys[1] = name;
            if (byNameBeforeDocument) keys[1] = m_func.NaimBeforeDocumForSort(name);
        };
        std::vector<OccuNameSortLevel> levels{{0, -1, false}};
        if (byName || byNameBeforeDocument) levels.push_back({1, -1, false});
        const std::vector<Run> groups =
            runsOf(SortOccuByNameLevels(m_records, first, last, 2, keysOf, levels));
        baseExecutionFirst(groups.back().first, last);
    }

    void materialsByDocument(int first, int last)
    {
        clsDesiDocDB& docs = db();
        const auto keysOf = [&](const QString& name, QString* keys) {
            QString n = name;
            keys[0] = docs.DocumFromNaim(n);
            n = name;
            QString blankPart;
            keys[1] = docs.DocumByNaim(n, m_prefixes, QString(), blankPart);
            keys[2] = name;
        };
        const std::vector<Run> groups = runsOf(SortOccuByNameLevels(
            m_records, first, last, 3, keysOf, {{0, 1, false}, {2, -1, false}}));
        baseExecutionFirst(groups.back().first, last);
    }

    static std::vector<Run> runsOf(const std::vector<std::pair<int, int>>& ranges)
    {
        std::vector<Run> runs;
        runs.reserve(ranges.size());
        for (const auto& [first, last] : ranges)
            runs.push_back({first, last});
        return runs;
    }

    OccuRecords& m_records;
    const Settings& m_settings;
    std::shared_ptr<clsDesiDocDB> m_db;
    clsFunc m_func;
    QStringList m_prefixes;
    QString m_organisation;
    QString m_baseExecution;
};

} // namespace

QString OrganisationPrefix(const QString& drawOboz)
{
    const qsizetype dot = drawOboz.indexOf(QLatin1Char('.'));
    return dot >= 1 ? drawOboz.left(dot) : QString();
}

void SortingOccuInToSect()
{
    CatchFailure(FailureReport(QStringLiteral("SortingOccuInToSect")), [] {
        Context& c = ctx();
        OccuRecords& records = c.OccuArray;
        const int n = int(records.size()) - 1;
        // Sections "2" to "7" stand in this order from record 1 on; their ranges follow from
        // the number of records of each.
        std::array<int, 8> count{};
        for (int i = 1; i <= n; ++i) {
            // The section needs the file name and, at the record's end, the section and
            // settings: ask for those places a few records ahead.
            if (i + 16 <= n && records[std::size_t(i + 16)]) {
                const clsOccu* ahead = records[std::size_t(i + 16)].get();
                __builtin_prefetch(&ahead->FullFileName);
                __builtin_prefetch(reinterpret_cast<const char*>(ahead + 1) - 1);
            }
            const QString sect = recordAt(records, i).Sect();
            if (sect.size() == 1 && sect.at(0) >= QLatin1Char('2') &&
                sect.at(0) <= QLatin1Char('7'))
                ++count[std::size_t(sect.at(0).digitValue())];
        }
        SectionSorter sorter(records, *c.settings, c.DesiDocDB, c.SelectedStandardPrefixes,
                             OrganisationPrefix(recordAt(records, 0).DrawOboz()),
                             TheExecutions().at(ExecNumber, 0));
        int first = 1;
        for (int code = 2; code <= 7; ++code) {
            const int last = first + count[std::size_t(code)] - 1;
            if (last >= first && (code <= 3 || c.settings->Autosorting))
                sorter.sort(code, first, last);
            first = last + 1;
        }
    });
}

} // namespace velto
