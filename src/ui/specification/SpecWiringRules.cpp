// The wiring documents of the specification window as plain rules: their kinds, entries and
// designations.

#include "ui/specification/SpecWiringRules.h"

#include "cad/clsOccu.h"
#include "platform/runtime/Text.h"
#include "specification/SpecLookup.h"
#include "ui/specification/SpecInclusion.h"

namespace velto {

QString SpecDocumentOboz(const DokuArray& documents, int row)
{
    // A row out of range gives an empty text. Otherwise base "АБВ.001" with suffix "01" and code
    // "Э3" gives "АБВ.001-01 Э3", and with suffix "00" it gives "АБВ.001 Э3".
    if (row < 0 || row >= documents.count()) return QString();
    const DokuArray::Entry& e = documents.entry(row);
    QString oboz = e[Doku::Base];
    const QString& suffix = e[Doku::Suffix];
    bool onlyZeros = true;
    for (const QChar c : suffix)
        onlyZeros = onlyZeros && c == QLatin1Char('0');
    if (!suffix.isEmpty() && !onlyZeros) oboz += QLatin1Char('-') + suffix;
    return oboz + QLatin1Char(' ') + e[Doku::DocCode];
}

QStringList SpecWiringKinds(const QString& setting)
{
    // Only a blank setting brings the default kinds; one holding just commas gives an empty list,
    // and then no document counts as wiring.
    const QString list =
        rt::Trim(setting).isEmpty() ? QStringLiteral("СБ,МЭ,Э3,Э4,ТЭ4,ТБ") : setting;
    QStringList kinds;
    for (const QString& k : list.split(QLatin1Char(','))) {
        // Kinds are later compared exactly, so the blanks in "СБ, Э3" must go.
        const QString kind = rt::Trim(k);
        if (!kind.isEmpty()) kinds << kind;
    }
    return kinds;
}

bool SpecIsWiringDocument(const DokuArray& documents, int row, const QString& execution,
                          const QStringList& kinds)
{
    if (row < 0 || row >= documents.count()) return false;
    const DokuArray::Entry& e = documents.entry(row);
    // A document without an execution belongs to every execution.
    return (e[Doku::Execution].isEmpty() || e[Doku::Execution] == execution) &&
           !e[Doku::DocCode].isEmpty() && kinds.contains(e[Doku::DocCode]);
}

std::vector<SpecWiringEntry> SpecWiringEntries(const DokuArray& documents, const QString& execution,
                                               const QStringList& kinds)
{
    std::vector<SpecWiringEntry> entries;
    for (int r = 0; r < documents.count(); ++r) {
        if (!SpecIsWiringDocument(documents, r, execution, kinds)) continue;
        // The entry keeps its row in documents, since its place in the list can differ from it.
        const SpecWiringEntry e{WiringHeading(SpecDocumentOboz(documents, r)), r};
        if (documents.at(Doku::DocCode, r) == QStringLiteral("Э3"))
            entries.insert(entries.begin(), e);
        else
            entries.push_back(e);
    }
    return entries;
}

int SpecBringToWiringDocument(OccuRecords& records, const QString& execution,
                              const QString& document)
{
    int changed = 0;
    // Record 0 is left alone.
    for (size_t i = 1; i < records.size(); ++i) {
        clsOccu& o = *records[i];
        if (o.VarNumb != execution) continue;
        QString tie = o.ObozForWiring;
        // The exclusion mark is tested first, so an excluded record loses its tie even if it is
        // for wiring. A record that is neither keeps the tie it has.
        if (o.LineNew.startsWith(kSpecExclusionMark))
            tie.clear();
        else if (o.ForWiring())
            tie = document;
        // Only real changes count, so 0 tells the caller that no tie was altered.
        if (tie == o.ObozForWiring) continue;
        o.ObozForWiring = tie;
        ++changed;
    }
    return changed;
}

} // namespace velto
