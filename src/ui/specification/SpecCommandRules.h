#pragma once

// The component commands of the specification window as plain rules over the record array:
// the item numbers a virtual blank is for and the line that names them, the quantity a row
// takes, the closing-up after a permitted substitute is removed, a name group moved within its
// section, the identifier and the record of a new virtual component.

#include <QString>
#include <QStringList>
#include <memory>
#include <vector>

class clsOccu;

namespace velto {

using OccuRecords = std::vector<std::shared_ptr<clsOccu>>;

// ---- Blank for ------------------------------------------------------------------------------

// The item numbers of the parts a virtual blank (record `blank`) is for now, as its input box
// offers them: of each other record of `execution` in section "3" whose item number holds a
// digit 1 to 9 and whose file is one of the blank's finished paths (letter case ignored), in
// array order, joined by ", ", a number the list holds already left out. Empty while the
// blank's first finished path is empty.
QString SpecZagotItemList(const OccuRecords& records, int blank, const QString& execution);

// The numbers an answer names: its pieces between commas, each the first run of digits after
// the zeros at its very start ("5,07,x9" gives 5, 7 and 9; " 07" gives "07"). Empty pieces
// stay empty.
QStringList SpecZagotAnswerNumbers(const QString& answer);

// The answer names the same parts as the list offered: both equal once every blank is gone,
// letter case ignored.
bool SpecZagotAnswerUnchanged(const QString& answer, const QString& offered);

// The line of a virtual blank for the parts whose first words are given: the name part, a
// blank, "(Заготовка для ", the words joined by ", ", ")", then " [" bracket part "]" when
// there is one, then the instance tail as it stood.
QString SpecZagotForLine(const QString& namePart, const QStringList& firstWords,
                         const QString& bracketPart, const QString& tail);

// What an answer makes of a virtual blank: its new line, whether it is a blank for parts, and
// the paths of those parts (one empty path when none).
struct SpecZagotChange {
    QString line;
    bool zagot = false;
    QStringList paths{QString()};
};
// A non-empty answer names the parts of `execution` in section "3" with a non-empty file whose
// item number (holding a digit 1 to 9) is one of its numbers, in array order, each file once;
// none found leaves the line as it was. An empty answer leaves the name part alone. The
// exclusion mark of the line stays.
SpecZagotChange SpecZagotFor(const OccuRecords& records, int blank, const QString& execution,
                             const QString& answer);

// ---- Change of quantity ---------------------------------------------------------------------

// What the quantity command makes of a row by its icon key: pieces of a product (leader-note
// and virtual records of assembly units, parts, standard and other items), a quantity of a
// material (their materials), or nothing (every other key, derived, outside and fileless
// records and those of no section included).
enum class SpecQuantityKind { Product, Material, Refused };
SpecQuantityKind SpecQuantityKindOf(const QString& iconKey);

// An answer to a quantity question: what to store, or the message that refuses it.
struct SpecQuantityReply {
    QString value;
    QString message;
};
// A product: the first run of digits after the zeros at its start ("12 шт" gives "12"); none
// left: "Для указания количества используйте натуральное число".
SpecQuantityReply SpecPiecesOfAnswer(const QString& answer);
// A material: the first number with a decimal comma, a blank and its unit in lower case
// ("2.50 М" gives "2,5 м"); else one of the three messages that ask again.
SpecQuantityReply SpecMaterialOfAnswer(const QString& answer);

// ---- Permitted substitutes ------------------------------------------------------------------

// What the removal of a permitted substitute did: the record it worked from (0 when the
// selected record neither has nor is a substitute) and how many records left the array.
struct SpecSubstituteRemoval {
    int working = 0;
    int removed = 0;
};
// Removes the permitted substitute of record `selected` of `execution`, or the substitute it is:
// the records of the execution that have it lose it, the working record's blank too; the
// substitute and its blank leave the array, which closes up in order. The indexes records keep
// of others (their own, their blank's, their substitute's and replaced record's, their pair's)
// follow the records; one that named a removed record becomes 0.
SpecSubstituteRemoval SpecRemoveSubstitute(OccuRecords& records, int selected,
                                           const QString& execution);

// ---- Manual order ---------------------------------------------------------------------------

// Moves the name group of record `record` (the records whose cleaned name equals its own) past
// the group before it (up) or after it (down) within its section. Returns the index of the
// record to select afterwards: the group's new first record going up, its new last going
// down; 0 when nothing moved (the group at its section's edge, or not all together).
int SpecMoveNameGroup(OccuRecords& records, int record, bool down);

// ---- Virtual components ---------------------------------------------------------------------

// The identifier of a virtual component record: its file name after "<Virtual Component>",
// trimmed; empty for any other record.
QString SpecVirtualIdentifier(const clsOccu& o);
// The first whole number from 1 that no virtual component of `execution` has as identifier.
QString SpecNextVirtualIdentifier(const OccuRecords& records, const QString& execution);

// A new record made the record of a virtual component added under `name` with `identifier`,
// at `index` of the array, for the execution of project index `code`, number `number` and
// litera `litera`: one piece, no section.
void SpecFillVirtualRecord(clsOccu& o, const QString& name, const QString& identifier, int index,
                           const QString& code, const QString& number, const QString& litera);

} // namespace velto
