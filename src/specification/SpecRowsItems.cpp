// The line rules of rows table B: the item number, name, quantities and notes of each record, the
// group look-ahead and the joined designators.

#include "specification/SpecRowsBuild.h"

#include "cad/OccuSort.h"
#include "cad/clsOccu.h"
#include "core/Context.h"
#include "core/Settings.h"
#include "core/TextHelpers.h"
#include "core/clsFunc.h"
#include "db/clsDesiDocDB.h"
#include "platform/runtime/Numbers.h"
#include "platform/runtime/Text.h"
#include "specification/SpecItemNames.h"
#include "specification/SpecLineWriters.h"
#include "specification/SpecNames.h"

#include <QHash>

#include <algorithm>
#include <vector>

namespace velto {

using rt::InStr;
using rt::Left;
using rt::Trim;

// What the group look-ahead learns of the records it passes: their name parts, and for each
// record the first place at or after it where a scan has to look (a record of another section
// or one whose kind the catalogue knows). Records the builder skips (excluded ones) and records
// of unknown kind are passed over once, not once for every line that looks ahead across them.
struct SpecItemsLookAhead {
    // A record's text split by OccuNameParts (its clean name and the parts around it), and the
    // kind and document of the clean name. Only records of the item sections are split, whose
    // texts the build leaves as they are: the record's own line takes its split from here.
    struct Parts {
        bool known = false;
        QString clean;
        QString brace;
        QString bracket;
        QString blank;
        QString namePart;
        QString docPart;
    };
    std::vector<Parts> parts;
    std::vector<int> stop;   // -1 not yet known; n + 1 when the records end first
    std::vector<int> passed; // the records a NextStop walks over, kept for its next walk
    std::vector<int> other;  // for a stop: the next stop of another name or section, as stop
    // A standard name split into kind, size and document, once for each name the build meets:
    // the many records of one standard item ask for the same split.
    struct Split {
        QString sizePart;
        QString namePart;
        QString docPart;
    };
    QHash<QString, Split> splits;
    // The records of one item follow each other, their lines differing in the instance tail.
    NamePartsOfLast names;
    // The name split last and its parts: the records of one item follow each other.
    bool haveLast = false;
    QString lastName;
    Split last;
};

namespace {

using rt::kCrLf;
const QString kBlankBegin = QStringLiteral("(Заготовка для");
const QString kItemsSeeItem = QStringLiteral("См. поз. ");

// The keys a line leaves for the merge rules of the next record.
struct LineKeys {
    QString oboz;
    QString naim;
    QString note;
    QString namePart;
    QString sizePart;
    QString docPart;
};

void EndLine(SpecRowsBuild& b, const LineKeys& k)
{
    b.record().POZI = b.itemNumber;
    b.prevOboz = k.oboz;
    b.prevNaim = k.naim;
    b.prevNote = k.note;
    b.prevNamePart = k.namePart;
    b.prevSizePart = k.sizePart;
    b.prevDocPart = k.docPart;
}

// The designators collected for the line before go into its note column; the record's start
// the new line's.
void NextDesignators(SpecRowsBuild& b)
{
    PutRefDesRows(b.table, b.lineStart, b.row, SpecColNote, b.pendingRefDes);
    b.pendingRefDes = b.record().RefDes;
}

void JoinDesignators(SpecRowsBuild& b)
{
    const QString& refDes = b.record().RefDes;
    if (refDes.isEmpty()) return;
    b.pendingRefDes = b.pendingRefDes.isEmpty() ? refDes : b.pendingRefDes + u',' + refDes;
}

// A record that a wiring-installed copy refers to gets the placeholder its copy completes.
QString WithSeeItemPlaceholder(const clsOccu& record, const QString& note)
{
    if (!record.ForWiring() && record.SeeItemIndex > 0) return kItemsSeeItem + kCrLf + note;
    return note;
}

// The first record of a section never takes the number of the line before.
bool KeepItemNumber(const SpecRowsBuild& b)
{
    return !b.firstOfSection && b.record().PoziAsPrev == u"1";
}

void NewItemNumber(SpecRowsBuild& b, const QString& naim, int step, bool keep)
{
    b.itemNumber = PreliminaryItemNumber(naim, b.counter, step, keep);
    if (!b.refText.isEmpty()) CompleteSeeItemNote(b.table, b.lineStart, b.refText, b.itemNumber);
}

bool NeedsNewItemNumber(const SpecRowsBuild& b, const QString& oboz, const QString& naim)
{
    return b.firstOfSection || naim != b.prevNaim || oboz != b.prevOboz;
}

void WriteItemAndOboz(SpecRowsBuild& b, const QString& oboz)
{
    b.table.set(b.lineStart, SpecColItem,
                b.itemNumber + ItemChangeMarker(b.record(), b.itemNumber));
    if (!oboz.isEmpty()) b.table.set(b.lineStart, SpecColOboz, oboz);
}

// The text that kept two quantities from being summed.
QString NotANumber(const QString& cell, const QString& quantity)
{
    double v = 0;
    if (!Trim(cell).isEmpty() && !rt::TryCDbl(cell, v)) return cell;
    return quantity;
}

QString FormattedMaterial(const SpecRowsBuild& b, float quantity, QString& unit)
{
    return clsFunc().FormatedMaterialQuantity(quantity, unit, b.settings.LenOnlyMetr);
}

// A standard or other item without a count of pieces (and not from a kit or composition) keeps
// the quantity it has in units, read as a material's.
void TakeQuantityInUnits(SpecRowsBuild& b, const QString& naim)
{
    b.unitsQuantity = 0;
    b.unitsUnit.clear();
    if (!b.quantity.isEmpty() || b.fromKitOrComposition(naim)) return;
    QString unit;
    const float quantity = MaterialQuantity(b.record(), unit);
    if (quantity == 0 || unit.isEmpty()) return;
    b.unitsQuantity = quantity;
    b.unitsUnit = unit;
}

// The cell of the record's execution on a line counted in units: its sum formatted, the unit
// in the note column of the line start.
void WriteUnitsCell(SpecRowsBuild& b)
{
    QString unit = b.lineUnitsUnit;
    b.table.set(b.lineStart, b.execColumn,
                FormattedMaterial(b, b.lineUnitsSums.value(b.execColumn), unit));
    b.table.set(b.lineStart, SpecColNote, unit);
}

// The quantity of a new line of a standard or other item: "0" for an item from a kit or
// composition, the quantity in units of a record counted so, else the count given.
void WriteItemQuantity(SpecRowsBuild& b, const QString& naim, const QString& quantity)
{
    b.lineInUnits = !b.unitsUnit.isEmpty();
    b.lineUnitsSums.clear();
    if (b.lineInUnits) {
        b.lineUnitsUnit = b.unitsUnit;
        b.lineUnitsSums.insert(b.execColumn, b.unitsQuantity);
        WriteUnitsCell(b);
        return;
    }
    b.table.set(b.lineStart, b.execColumn,
                b.fromKitOrComposition(naim) ? QStringLiteral("0") : quantity);
}

// A record counted in units joins a line of its name counted in the same unit; counted in
// pieces or in another unit, it does not join one counted in units, nor does a record counted
// in units join one counted in pieces. False when it does not join.
bool JoinInUnits(SpecRowsBuild& b)
{
    if (!b.lineInUnits || b.unitsUnit != b.lineUnitsUnit) return false;
    b.lineUnitsSums[b.execColumn] += b.unitsQuantity;
    WriteUnitsCell(b);
    JoinDesignators(b);
    return true;
}

// Whether the record or the line before is counted in units, so that JoinInUnits decides.
bool CountedInUnits(const SpecRowsBuild& b)
{
    return b.lineInUnits || !b.unitsUnit.isEmpty();
}

// A line of its own, outside any group.
void PlainLine(SpecRowsBuild& b, const QString& oboz, const QString& naim, const QString& note,
               const QString& quantity, int step, int emptyRows, bool keep, bool newItem)
{
    b.row += emptyRows + 1;
    b.lineStart = b.row;
    if (newItem) NewItemNumber(b, naim, step, keep);
    WriteItemAndOboz(b, oboz);
    WriteItemQuantity(b, naim, quantity);
    int lastNameRow = 0;
    WriteNameAndNote(naim, note, b.row, b.table, SpecColNote, lastNameRow, false);
    b.groupOpen = false;
}

// A material quantity left as a plain number is formatted once nothing more is added to it.
void FinishRawMaterial(SpecRowsBuild& b)
{
    if (b.rawMaterialColumn < 0) return;
    QString& cell = b.table.cell(b.rawMaterialLine, b.rawMaterialColumn);
    double value = 0;
    if (rt::TryCDbl(cell, value)) {
        QString unit = b.rawMaterialUnit;
        cell = FormattedMaterial(b, rt::CSng(value), unit);
        if (!unit.isEmpty()) b.table.set(b.rawMaterialLine, SpecColNote, unit);
    }
    b.rawMaterialColumn = -1;
}

// The record after this one is of the same material: the next name is its name and it stands
// in the materials section, not excluded.
bool NextIsSameMaterial(const SpecRowsBuild& b, const QString& nextNaim, const QString& naim)
{
    if (b.i >= b.n || nextNaim != naim) return false;
    const clsOccu& next = *b.occu[size_t(b.i + 1)];
    return !IsExcludedLine(next.LineNew) && next.Sect() == u"6";
}

// The quantity of a material's new line: as a plain number while the next record may add to
// it, else formatted; its unit in the note column of the line start.
void WriteMaterialQuantity(SpecRowsBuild& b, bool keepPlain)
{
    QString unit;
    const float quantity = MaterialQuantity(b.record(), unit);
    QString text;
    if (keepPlain) {
        text = rt::CStrSingle(quantity);
        b.rawMaterialColumn = b.execColumn;
        b.rawMaterialLine = b.lineStart;
        b.rawMaterialUnit = unit;
    } else {
        text = FormattedMaterial(b, quantity, unit);
    }
    b.table.set(b.lineStart, b.execColumn, text);
    b.table.set(b.lineStart, SpecColNote, unit);
}

// ---- The group look-ahead ---------------------------------------------------------------------

SpecItemsLookAhead& LookAhead(SpecRowsBuild& b)
{
    const size_t size = size_t(std::max(b.n, 0)) + 2;
    if (!b.lookAhead || b.lookAhead->stop.size() != size) {
        b.lookAhead = std::make_shared<SpecItemsLookAhead>();
        b.lookAhead->parts.resize(size);
        b.lookAhead->stop.assign(size, -1);
        b.lookAhead->other.assign(size, -1);
    }
    return *b.lookAhead;
}

// SplitStandardName of the build's catalogue, each name split once.
QString SplitOnce(SpecItemsLookAhead& la, const QString& name, QString& namePart, QString& docPart)
{
    if (!la.haveLast || !SameText(name, la.lastName)) {
        auto it = la.splits.constFind(name);
        if (it == la.splits.cend()) {
            SpecItemsLookAhead::Split split;
            split.sizePart = SplitStandardName(name, split.namePart, split.docPart);
            it = la.splits.insert(name, std::move(split));
        }
        la.last = *it;
        la.lastName = name;
        la.haveLast = true;
    }
    namePart = la.last.namePart;
    docPart = la.last.docPart;
    return la.last.sizePart;
}

const SpecItemsLookAhead::Parts& PartsOf(SpecRowsBuild& b, SpecItemsLookAhead& la, int j)
{
    SpecItemsLookAhead::Parts& p = la.parts[size_t(j)];
    if (!p.known) {
        p.clean = la.names.split(b.occu[size_t(j)]->LineNew, p.brace, p.bracket, p.blank);
        SplitOnce(la, p.clean, p.namePart, p.docPart);
        p.known = true;
    }
    return p;
}

// The first record from j on that a scan within section sect has to look at: one of another
// section, or one whose kind is known. Excluded records and records of unknown kind are passed
// over. b.n + 1 when there is none.
int NextStop(SpecRowsBuild& b, SpecItemsLookAhead& la, int j, const QString& sect)
{
    std::vector<int>& passed = la.passed;
    passed.clear();
    int k = j;
    while (k <= b.n) {
        if (la.stop[size_t(k)] >= 0) {
            k = la.stop[size_t(k)];
            break;
        }
        passed.push_back(k);
        const clsOccu& r = *b.occu[size_t(k)];
        if (!IsExcludedLine(r.LineNew) &&
            (r.Sect() != sect || !PartsOf(b, la, k).namePart.isEmpty()))
            break;
        ++k;
    }
    for (int p : passed)
        la.stop[size_t(p)] = k;
    return k;
}

// From a stop k of section sect, the next stop that is of another section or of another
// clean name than k; a run of like records is passed over once for all its lines.
int NextOtherName(SpecRowsBuild& b, SpecItemsLookAhead& la, int k, const QString& sect)
{
    const QString clean = PartsOf(b, la, k).clean;
    std::vector<int> passed{k};
    int result = b.n + 1;
    for (int cur = k;;) {
        const int next = NextStop(b, la, cur + 1, sect);
        if (next > b.n || b.occu[size_t(next)]->Sect() != sect ||
            PartsOf(b, la, next).clean != clean) {
            result = next;
            break;
        }
        if (la.other[size_t(next)] >= 0) {
            result = la.other[size_t(next)];
            break;
        }
        passed.push_back(next);
        cur = next;
    }
    for (int p : passed)
        la.other[size_t(p)] = result;
    return result;
}

// Whether the next record of another name in the record's section is of the same kind and
// document, and so opens a group with this one. Records of the same name on the way make the
// next name this name.
bool GroupFollows(SpecRowsBuild& b, const QString& naim, const QString& namePart,
                  const QString& docPart, QString& nextNaim)
{
    SpecItemsLookAhead& la = LookAhead(b);
    const QString sect = b.record().Sect();
    int k = NextStop(b, la, b.i + 1, sect);
    if (k > b.n || b.occu[size_t(k)]->Sect() != sect) return false;
    if (PartsOf(b, la, k).clean == naim) {
        nextNaim = naim;
        k = NextOtherName(b, la, k, sect);
        if (k > b.n || b.occu[size_t(k)]->Sect() != sect) return false;
    }
    const SpecItemsLookAhead::Parts& p = PartsOf(b, la, k);
    return p.namePart == namePart && p.docPart == docPart && !b.occu[size_t(k)]->ThisZagot;
}

// ---- Other items ----------------------------------------------------------------------------

QString WithoutBlankPart(const QString& naim)
{
    const int p = InStr(naim, kBlankBegin);
    return Trim(p >= 2 ? Left(naim, p - 1) : naim);
}

// The parts a blank text lists: without its opening words and its parenthesis.
QString BlankParts(QString blankPart)
{
    blankPart.remove(kBlankBegin);
    blankPart.remove(u')');
    return Trim(blankPart);
}

// Adds the record to the other-items line before: its quantity, its designators and, for a
// blank of the same material for another part, that part in the line's blank text. False when
// the quantities are not numbers (noted), and nothing is changed.
bool JoinOtherItem(SpecRowsBuild& b, const QString& naim, const QString& blankPart,
                   const QString& prevBlank, const QString& quantity)
{
    QString& cell = b.table.cell(b.lineStart, b.execColumn);
    if (b.fromKitOrComposition(naim)) {
        cell = QStringLiteral("0");
    } else if (cell.isEmpty()) {
        cell = quantity;
    } else {
        QString sum;
        if (!SumWholeQuantities(cell, quantity, sum)) {
            b.quantityNotNumber(NotANumber(cell, quantity));
            return false;
        }
        cell = sum;
    }
    JoinDesignators(b);

    if (blankPart == prevBlank || !b.prevNaim.endsWith(u')')) return true;
    const QString separator =
        b.executions.count() > 1 ? QStringLiteral(" или ") : QStringLiteral(", ");
    if (!b.blankRun)
        b.blankList = u' ' + BlankParts(prevBlank) + separator + BlankParts(blankPart);
    else
        b.blankList += separator + BlankParts(blankPart);
    b.blankRun = true;
    const int at = int(b.prevNaim.lastIndexOf(kBlankBegin));
    const QString merged = b.prevNaim.left(std::max(at, 0)) + kBlankBegin + b.blankList + u')';

    // The longer name is written over the old one; the note, the same for both records, stays
    // where it is. A blank line keeps its empty row below when lines stand without empty rows.
    const int extra = b.settings.emptyRowsBetweenRecords(SpecSection::OtherItems) == 0 ? 1 : 0;
    const int lastRow = b.row - extra;
    for (int r = b.lineStart; r <= lastRow; ++r)
        b.table.set(r, SpecColNaim, QString());
    int nameRow = b.lineStart, lastNameRow = 0;
    WriteNameAndNote(merged, QString(), nameRow, b.table, SpecColNote, lastNameRow, false);
    b.row = std::max(lastRow, nameRow) + extra;
    return true;
}

void OtherItemNewLine(SpecRowsBuild& b, const QString& oboz, const QString& naim, QString& namePart,
                      QString& sizePart, QString& docPart, const QString& keyNote,
                      const QString& blankPart, const QString& quantity, bool groupAllowed,
                      bool newItem)
{
    const Settings& s = b.settings;
    NextDesignators(b);
    QString note = FromComponentNote(b.occu, naim, keyNote);
    note = WithSeeItemPlaceholder(b.record(), note);
    const int step = s.itemsStep(SpecSection::OtherItems);
    const int emptyRows = s.emptyRowsBetweenRecords(SpecSection::OtherItems);
    if (groupAllowed && s.GroupPrch && blankPart.isEmpty()) {
        SpecGroupLine(b, oboz, naim, namePart, sizePart, docPart, note, step, emptyRows,
                      KeepItemNumber(b), false);
    } else {
        // Blanks stand apart by one empty row when lines have none between them.
        const bool apart = emptyRows == 0 && !blankPart.isEmpty();
        if (apart && !b.firstOfSection) b.row += 1;
        PlainLine(b, oboz, naim, note, quantity, step, emptyRows, KeepItemNumber(b), newItem);
        if (apart) b.row += 1;
    }
    b.blankRun = false;
}

} // namespace

// ---- Sections ---------------------------------------------------------------------------------

void SpecStandardItemLine(SpecRowsBuild& b)
{
    const Settings& s = b.settings;
    clsOccu& rec = b.record();
    FinishRawMaterial(b);
    if (b.firstOfSection) b.groupOpen = false;

    LineKeys k;
    SpecItemsLookAhead& la = LookAhead(b);
    const SpecItemsLookAhead::Parts& parts = PartsOf(b, la, b.i);
    k.naim = parts.clean;
    k.oboz = parts.brace;
    k.note = parts.bracket;
    k.sizePart = SplitOnce(la, k.naim, k.namePart, k.docPart);
    if (!b.refText.isEmpty()) k.note = b.refText + kCrLf + k.note;

    TakeQuantityInUnits(b, k.naim);
    bool newLine =
        b.firstOfSection || k.naim != b.prevNaim || k.oboz != b.prevOboz || k.note != b.prevNote;
    if (!newLine && CountedInUnits(b)) {
        newLine = !JoinInUnits(b);
    } else if (!newLine) {
        QString& cell = b.table.cell(b.lineStart, b.execColumn);
        if (!cell.isEmpty() && rec.Pieces.isEmpty()) rec.Pieces = QStringLiteral("0");
        QString sum = rec.Pieces;
        if (b.fromKitOrComposition(k.naim)) {
            sum = QStringLiteral("0");
        } else if (!cell.isEmpty() && !SumWholeQuantities(cell, rec.Pieces, sum)) {
            b.quantityNotNumber(NotANumber(cell, rec.Pieces));
            newLine = true;
        }
        if (!newLine) {
            cell = sum;
            JoinDesignators(b);
        }
    }
    if (newLine) {
        NextDesignators(b);
        const QString note = WithSeeItemPlaceholder(rec, k.note);
        const int step = s.itemsStep(SpecSection::StandardItems);
        const int emptyRows = s.emptyRowsBetweenRecords(SpecSection::StandardItems);
        if (s.GroupStan)
            SpecGroupLine(b, k.oboz, k.naim, k.namePart, k.sizePart, k.docPart, note, step,
                          emptyRows, KeepItemNumber(b), false);
        else
            PlainLine(b, k.oboz, k.naim, note, b.quantity, step, emptyRows, KeepItemNumber(b),
                      NeedsNewItemNumber(b, k.oboz, k.naim));
        b.blankRun = false;
    }
    EndLine(b, k);
}

void SpecOtherItemLine(SpecRowsBuild& b)
{
    clsOccu& rec = b.record();
    FinishRawMaterial(b);
    if (b.firstOfSection) b.groupOpen = false;

    LineKeys k;
    SpecItemsLookAhead& la = LookAhead(b);
    const SpecItemsLookAhead::Parts& parts = PartsOf(b, la, b.i);
    k.naim = parts.clean;
    k.oboz = parts.brace;
    const QString bracket = parts.bracket;
    const QString blankPart = parts.blank;
    k.sizePart = SplitOnce(la, k.naim, k.namePart, k.docPart);

    // A blank standing for a permitted substitute or taking one has no count of its own.
    QString quantity = b.quantity;
    if (rec.ThisZagot && (rec.ThisDetachable || rec.ThisSubstitute)) {
        quantity = b.executions.count() > 1 ? QStringLiteral("X") : QString();
        b.unitsUnit.clear();
    } else {
        TakeQuantityInUnits(b, k.naim);
    }

    // The line's key note; the note of an item taken from another component is made from it
    // when its line is written.
    k.note = b.refText.isEmpty() ? bracket : b.refText + kCrLf + bracket;

    const QString prevBlank = b.firstOfSection ? QString() : b.prevBlankPart;
    const bool differs =
        b.firstOfSection || k.naim != b.prevNaim || k.oboz != b.prevOboz || k.note != b.prevNote;
    bool join = !differs;
    bool groupAllowed = true;
    bool newItem = NeedsNewItemNumber(b, k.oboz, k.naim);
    if (differs && !prevBlank.isEmpty() && !blankPart.isEmpty()) {
        // Two blanks in a row: of the same material they share one line.
        const bool sameMaterial = k.note == b.prevNote && k.oboz == b.prevOboz &&
                                  WithoutBlankPart(k.naim) == WithoutBlankPart(b.prevNaim);
        join = sameMaterial;
        groupAllowed = false;
        newItem = WithoutBlankPart(k.naim) != WithoutBlankPart(b.prevNaim) || k.oboz != b.prevOboz;
    }
    if (join)
        join = CountedInUnits(b) ? JoinInUnits(b)
                                 : JoinOtherItem(b, k.naim, blankPart, prevBlank, quantity);
    if (!join)
        OtherItemNewLine(b, k.oboz, k.naim, k.namePart, k.sizePart, k.docPart, k.note, blankPart,
                         quantity, groupAllowed, newItem);
    EndLine(b, k);
    b.prevBlankPart = blankPart;
}

void SpecMaterialLine(SpecRowsBuild& b)
{
    const Settings& s = b.settings;
    clsOccu& rec = b.record();
    if (b.firstOfSection) b.groupOpen = false;

    LineKeys k;
    QString bracket, blankPart, colonPart;
    k.naim = SplitNaim(rec.LineNew, k.oboz, bracket, blankPart, colonPart);
    k.sizePart = SplitOnce(LookAhead(b), k.naim, k.namePart, k.docPart);
    k.note = b.refText.isEmpty() ? bracket : b.refText + kCrLf + bracket;

    bool newLine =
        b.firstOfSection || k.naim != b.prevNaim || k.oboz != b.prevOboz || k.note != b.prevNote;
    if (!newLine) {
        // A plain number of another execution's cell gets nothing more added.
        if (b.rawMaterialColumn != b.execColumn || b.rawMaterialLine != b.lineStart)
            FinishRawMaterial(b);
        QString& cell = b.table.cell(b.lineStart, b.execColumn);
        if (cell.isEmpty()) cell = QStringLiteral("0");
        QString unit;
        const float quantity = MaterialQuantity(rec, unit);
        float sum = 0;
        if (SumMaterialQuantities(cell, quantity, sum)) {
            JoinDesignators(b);
            if (NextIsSameMaterial(b, b.nextNaim, k.naim) && b.nextVarNumb == rec.VarNumb) {
                cell = rt::CStrSingle(sum);
                b.rawMaterialColumn = b.execColumn;
                b.rawMaterialLine = b.lineStart;
                b.rawMaterialUnit = unit;
            } else {
                cell = FormattedMaterial(b, sum, unit);
                if (!unit.isEmpty()) b.table.set(b.lineStart, SpecColNote, unit);
                b.rawMaterialColumn = -1;
            }
        } else {
            b.quantityNotNumber(cell);
            newLine = true;
        }
    }
    if (newLine) {
        FinishRawMaterial(b);
        NextDesignators(b);
        const QString note = WithSeeItemPlaceholder(rec, k.note);
        const int step = s.itemsStep(SpecSection::Materials);
        const int emptyRows = s.emptyRowsBetweenRecords(SpecSection::Materials);
        if (s.GroupMate) {
            SpecGroupLine(b, k.oboz, k.naim, k.namePart, k.sizePart, k.docPart, note, step,
                          emptyRows, KeepItemNumber(b), true);
        } else {
            b.row += emptyRows + 1;
            b.lineStart = b.row;
            if (NeedsNewItemNumber(b, k.oboz, k.naim))
                NewItemNumber(b, k.naim, step, KeepItemNumber(b));
            WriteItemAndOboz(b, k.oboz);
            WriteMaterialQuantity(b, NextIsSameMaterial(b, b.nextNaim, k.naim) &&
                                         b.nextVarNumb >= rec.VarNumb);
            int lastNameRow = 0;
            WriteNameAndNote(k.naim, note, b.row, b.table, SpecColNote, lastNameRow, false);
            b.groupOpen = false;
        }
        b.blankRun = false;
    }
    EndLine(b, k);
}

// ---- The group writer and the helpers of the sections --------------------------------------

void SpecGroupLine(SpecRowsBuild& b, const QString& oboz, const QString& naim, QString& namePart,
                   QString& sizePart, QString& docPart, const QString& note, int step,
                   int emptyRows, bool keepItem, bool material)
{
    const clsOccu& rec = b.record();
    bool justClosed = false;
    if (b.groupOpen) {
        sizePart = SplitOnce(LookAhead(b), naim, namePart, docPart);
        if (docPart != b.prevDocPart || namePart != b.prevNamePart) {
            b.groupOpen = false;
            justClosed = true;
        }
    }

    QString nextNaim = b.nextNaim;
    if (b.groupOpen) {
        b.row += 1; // members of a group stand without empty rows between them
    } else {
        if (justClosed && emptyRows == 0) b.row += 1;
        b.row += emptyRows + 1;
        if (b.i < b.n && GroupFollows(b, naim, namePart, docPart, nextNaim)) {
            if (emptyRows == 0 && !b.table.text(b.row - 1, SpecColNaim).isEmpty()) b.row += 1;
            QString kind = namePart;
            if (!material)
                if (const std::shared_ptr<clsDesiDocDB>& db = ctx().DesiDocDB)
                    kind = db->OneToMany(namePart);
            const QString heading = Trim(kind + u' ' + docPart);
            int lastNameRow = 0;
            WriteNameAndNote(heading, QString(), b.row, b.table, SpecColNote, lastNameRow, false);
            b.row += 1;
            b.groupOpen = true;
        }
    }

    b.lineStart = b.row;
    if (NeedsNewItemNumber(b, oboz, naim)) NewItemNumber(b, naim, step, keepItem);
    b.table.set(b.lineStart, SpecColItem, b.itemNumber + ItemChangeMarker(rec, b.itemNumber));

    if (material) {
        WriteMaterialQuantity(b, NextIsSameMaterial(b, nextNaim, naim) &&
                                     b.nextVarNumb == rec.VarNumb);
    } else {
        WriteItemQuantity(b, naim, rec.PartOfBoughtArticle != 0 ? QStringLiteral("0") : rec.Pieces);
    }

    if (!oboz.isEmpty()) b.table.set(b.lineStart, SpecColOboz, oboz);
    int lastNameRow = 0;
    WriteNameAndNote(b.groupOpen ? sizePart : naim, note, b.row, b.table, SpecColNote, lastNameRow,
                     false);
}

float MaterialQuantity(const clsOccu& record, QString& unit)
{
    unit.clear();
    QString text;
    for (const QString& t : {record.Volume(), record.Area(), record.Lenght()})
        if (!t.isEmpty()) {
            text = t;
            break;
        }
    if (text.isEmpty() && record.Quantity().contains(u' ')) text = record.Quantity();
    if (text.isEmpty()) text = QuantityFromBracketText(record.FullFileName);
    if (text.isEmpty()) return NumberAndUnit(record.Mass(), unit);

    QString before, after;
    const QString number = clsFunc().ExtractRealNumber(text, unit, before, after);
    if (number.isEmpty()) return 0;
    double value = 0;
    return rt::TryCDbl(number, value) ? rt::CSng(value) : 0;
}

QString FromComponentNote(OccuRecords& occu, const QString& name, const QString& note)
{
    static const QString from = QStringLiteral(" из ");
    const int at = int(name.indexOf(from));
    if (at < 0) return note;
    const QString text = name.mid(at + from.size());
    if (text.isEmpty()) return note;
    for (size_t j = 1; j < occu.size(); ++j) {
        QString brace, bracket, blank;
        const QString clean = OccuNameParts(occu[j]->LineNew, brace, bracket, blank);
        if (clean.isEmpty() || !text.startsWith(clean)) continue;
        occu[j]->ThisAdaptedAsse = 1;
        QString result = QStringLiteral("шт.") + kCrLf + QStringLiteral("из инд. ") +
                         QString::number(qulonglong(j));
        if (!note.isEmpty()) result += kCrLf + note;
        return result;
    }
    return note;
}

} // namespace velto
