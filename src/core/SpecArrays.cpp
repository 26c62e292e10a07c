// DocRowFind: the row of a document in the documents section of a specification, by execution
// and designation.

#include "core/SpecArrays.h"

#include "core/TextHelpers.h"

namespace velto {

namespace {

// Empty, "0", "00", "000" ...
bool OnlyZeros(const QString& text)
{
    for (QChar c : text)
        if (c != u'0') return false;
    return true;
}

} // namespace

int DocRowFind(const DokuArray& documents, const QString& execution, const QString& oboz)
{
    QString designation = oboz, base, suffix, code;
    SplitOboz(designation, base, suffix, code);
    // A row of the execution itself first; a row without an execution number belongs to
    // every execution and is taken for any when the execution has no row of its own.
    for (const bool anyExecution : {false, true}) {
        for (int r = 0; r < documents.count(); ++r) {
            const DokuArray::Entry& row = documents.entry(r);
            const bool sameExecution =
                anyExecution ? row[Doku::Execution].isEmpty()
                             : row[Doku::Execution] == execution ||
                                   (OnlyZeros(execution) && row[Doku::Execution].isEmpty());
            if (!sameExecution || row[Doku::Base] != base) continue;
            if (row[Doku::Suffix] != suffix && !OnlyZeros(row[Doku::Suffix])) continue;
            if (row[Doku::DocCode] == code) return r;
        }
    }
    return -1;
}

} // namespace velto
