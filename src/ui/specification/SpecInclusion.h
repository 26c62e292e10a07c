#pragma once

// Inclusion of the component records in the specification and their assignment to sections,
// as plain rules over the record array: the exclusion mark, the size of a record's group, the
// blank and permitted substitute that follow a part, the row a list check keeps in view and the
// instances a compact row stands for, the texts and quantities the section buttons give.

#include <QString>
#include <QStringList>
#include <memory>
#include <vector>

class clsOccu;

namespace velto {

using OccuRecords = std::vector<std::shared_ptr<clsOccu>>;

// The exclusion mark of a record text: "—" (U+2014) in front.
inline const QString kSpecExclusionMark = QStringLiteral("—");

// The name part of a record line (OccuNameParts) and its cleaned name (SplitNaim), without
// the parts they cut off.
QString SpecNamePart(const QString& line);
QString SpecCleanName(const QString& line);

// Include: every leading "—" goes, with the blanks behind each. Exclude: "—" in front unless
// the text begins with it already.
void IncludeExclude(const QString& text, bool include, QString& result);

// The group of record k: the records next to it without a gap whose execution number is
// `execution` and whose name part (OccuNameParts of the line) is `namePart`, both exact; the
// record itself counts only when it matches. `size` receives the group's size, `included` how
// many of them carry no exclusion mark.
void CountInToSpec(const OccuRecords& records, int k, const QString& execution,
                   const QString& namePart, int& size, int& included);

// The blank and the permitted substitute of record k in execution `execution` follow it: each
// takes the number of included instances of k's group as its pieces, and is included while that
// number is above 0 and `section` (and a substitute's own section) is "2" or "3". The
// substitute's blank follows the substitute. Indexes of the blank, the substitute and the
// substitute's blank, 0 for none.
void ZagotOrSubstituteChange(OccuRecords& records, int k, const QString& execution,
                             const QString& section, const QString& namePart, int& blank,
                             int& substitute, int& substituteBlank);

// The designation of the wiring document in an execution tab's tag "<entry>  <designation>":
// the text after its first two blanks; empty without them.
QString SpecWiringDocumentOfTag(const QString& tag);

// The row a list check keeps in view: the first visible row (from 0) plus as many rows as the
// list is high, less 3, at most the number of rows; 0 for a list without a visible row.
int SpecRowToKeep(int topIndex, double listHeightTwips, double rowHeightTwips, int rows);

// The records behind record `index` that a compact row shows merged with it: the following
// ones, up to the first that differs in execution, item number, file, name part, quantity,
// mass, density, length, area or volume.
std::vector<int> SpecCompactFollowers(const OccuRecords& records, int index);

// ---- Section buttons ------------------------------------------------------------------------

// The buttons in the order optSbor, optDeta, optStan, optPrch, optMate, optOthe.
enum class SpecSectionChoice { Sbor, Deta, Stan, Prch, Mate, Othe };

// A record text after a button moved it: included (or excluded by optOthe) and given the
// section marker of an assembly unit or a part, or cleared of it.
QString SpecSectionLine(const QString& line, SpecSectionChoice button);

// Moves every record whose cleaned text (SplitNaim) is `name` into section `section` by
// `button` (SpecSectionLine), then lets blank and substitute follow in every execution of
// `executions`: for record `current`, or, when it is a permitted substitute, for the record
// it replaces. The blank's section is "2" for optSbor, "3" for optDeta, else the reference
// record's own.
void SpecAssignSection(OccuRecords& records, int current, const QString& name,
                       SpecSectionChoice button, const QString& section,
                       const QStringList& executions);

// The row to select after a button moved the row `row` (from 1) of `rows`: a row of no section
// ("othe" in its key) hands over to the next row, the last to the previous one; optOthe and
// every other row keep their own.
int SpecRowAfterAssignment(const QString& iconKey, int row, int rows, SpecSectionChoice button);

// An answer to the quantity question: the quantity to store, or the message that asks again.
struct SpecQuantityAnswer {
    QString quantity;
    QString message;
};
// A product: its first run of digits ("12 шт" gives "12").
SpecQuantityAnswer SpecProductQuantity(const QString& answer);
// The number of a material quantity typed by the user, with a decimal comma, and the unit
// written after it in lower case, whatever case it was typed in («2.50 М» gives 2,5 and м).
QString SpecTypedMaterialNumber(const QString& answer, QString& unit);
// A material: a number and a unit of measure ("1,5 кг"), the unit in lower case.
SpecQuantityAnswer SpecMaterialQuantity(const QString& answer);

} // namespace velto
