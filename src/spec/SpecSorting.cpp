#include "spec/SpecSorting.h"

#include "cad/OccuSort.h"
#include "cad/clsOccu.h"
#include "core/Context.h"
#include "core/Executions.h"
#include "core/Failure.h"
#include "core/Settings.h"
#include "core/clsFunc.h"
#include "db/clsDesiDocDB.h"
#include "platform/runtime/Error.h"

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

    // The runs of equal keys over first..last, each key taken once per record in the order
    // the records stand now.
    template <class KeyOf> std::vector<Run> runsByKey(int first, int last, const KeyOf& keyOf) const
    {
        std::vector<Run> runs;
        QString previous;
        for (int i = first; i <= last; ++i) {
            QString key = keyOf(*m_records[std::size_t(i)]);
            if (runs.empty() || key != previous)
                runs.push_back({i, i});
            else
                runs.back().last = i;
            previous = std::move(key);
        }
        return runs;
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
        SortOccuByAbbrStan(m_func, m_prefixes, m_records, first, last);
        clsDesiDocDB& names = db();
        const std::vector<Run> kinds = runsByKey(
            first, last, [&](const clsOccu& o) { return names.NameFromNaim(OccuNamePart(o)); });
        for (const Run& kind : kinds) {
            SortOccuByStan(m_func, m_prefixes, m_records, kind.first, kind.last);
            const std::vector<Run> standards =
                runsByKey(kind.first, kind.last, [&](const clsOccu& o) {
                    return m_func.StandardWithNumber(OccuNamePart(o), m_prefixes);
                });
            for (const Run& standard : standards)
                if (standard.last > standard.first)
                    SortOccuByNaimBeforeStan(m_func, m_prefixes, m_records, standard.first,
                                             standard.last);
        }
        baseExecutionFirst(kinds.back().first, last);
    }

    void otherItemsByDocument(int first, int last)
    {
        SortOccuByDocum(m_func, m_records, first, last);
        clsDesiDocDB& docs = db();
        const std::vector<Run> groups = runsByKey(first, last, [&](const clsOccu& o) {
            QString name = OccuNamePart(o);
            return docs.DocumFromNaim(name);
        });
        for (const Run& g : groups) {
            if (m_settings.PrchSortBy == QLatin1String("0")) {
                int calls = 0;
                SortOccuByNaim(m_records, g.first, g.last, calls);
            } else if (m_settings.PrchSortBy == QLatin1String("1")) {
                SortOccuByNaimBeforeDocum(m_func, m_records, g.first, g.last);
            }
        }
        baseExecutionFirst(groups.back().first, last);
    }

    void materialsByDocument(int first, int last)
    {
        SortOccuByDocum(m_func, m_records, first, last);
        clsDesiDocDB& docs = db();
        const std::vector<Run> groups = runsByKey(first, last, [&](const clsOccu& o) {
            QString name = OccuNamePart(o);
            QString blankPart;
            return docs.DocumByNaim(name, m_prefixes, QString(), blankPart);
        });
        for (const Run& g : groups) {
            int calls = 0;
            SortOccuByNaim(m_records, g.first, g.last, calls);
        }
        baseExecutionFirst(groups.back().first, last);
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
            const QString sect = recordAt(records, i).Sect();
            if (sect.size() == 1 && sect.at(0) >= QLatin1Char('2') &&
                sect.at(0) <= QLatin1Char('7'))
                ++count[std::size_t(sect.at(0).digitValue())];
        }
        SectionSorter sorter(records, *c.settings, c.DesiDocDB, c.SelectedStandardPrefixes,
                             OrganisationPrefix(recordAt(records, 0).DrawOboz),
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
