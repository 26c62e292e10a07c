#pragma once

// The wiring documents of the specification window as plain rules: the designation of a
// documents row, the kinds of document that install components, the entries the choice box
// offers an execution and the records brought to a newly chosen document.

#include "core/SpecArrays.h"

#include <QString>
#include <QStringList>
#include <memory>
#include <vector>

class clsOccu;

namespace velto {

using OccuRecords = std::vector<std::shared_ptr<clsOccu>>;

// The background of the choice box and the list while a wiring document is chosen, 0xBBGGRR.
inline constexpr unsigned kSpecWiringBack = 0xE0E0E0;

// The designation of documents row `row`: its base, "-" and its suffix when the suffix holds a
// character other than "0", a blank and its kind ("АБВГ.421411.005-01 Э3"); empty for a row
// the table does not hold.
QString SpecDocumentOboz(const DokuArray& documents, int row);

// The kinds of wiring document the setting names, comma-separated and trimmed; an empty
// setting gives "СБ,МЭ,Э3,Э4,ТЭ4,ТБ".
QStringList SpecWiringKinds(const QString& setting);

// Row `row` is a wiring document of the execution: it belongs to every execution or to this
// one, and its kind is a wiring kind.
bool SpecIsWiringDocument(const DokuArray& documents, int row, const QString& execution,
                          const QStringList& kinds);

// One entry of the choice box after the empty one: its heading and the documents row it names.
struct SpecWiringEntry {
    QString heading;
    int row = 0;
};
// The entries for an execution, one per wiring document of it in row order, an "Э3" document
// put first of all.
std::vector<SpecWiringEntry> SpecWiringEntries(const DokuArray& documents, const QString& execution,
                                               const QStringList& kinds);

// The records of the execution brought to a newly chosen document: an excluded record is tied
// to none, an included one tied to a document is tied to the new one. The count of records
// whose tie changed.
int SpecBringToWiringDocument(OccuRecords& records, const QString& execution,
                              const QString& document);

} // namespace velto
