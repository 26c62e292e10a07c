#pragma once

#include "core/SpecArrays.h"
#include "specification/SpecNames.h"
#include "specification/SpecTables.h"

#include <QHash>
#include <QString>
#include <QStringList>
#include <array>
#include <memory>
#include <vector>

class clsOccu;

namespace velto {

struct Settings;

using OccuRecords = std::vector<std::shared_ptr<clsOccu>>;

// The working state of one build of rows table B from the component records: everything the
// line rules of the sections read and advance while the records are walked in order. A build
// makes one, fresh, and drops it at its end; nothing lasts from one build to the next.
struct SpecRowsBuild {
    SpecRowsBuild(SpecRowsTable& table, OccuRecords& occu, ExecutionsTable& executions,
                  const Settings& settings);

    SpecRowsTable& table;
    OccuRecords& occu;
    ExecutionsTable& executions;
    const Settings& settings;

    // ---- The walk ---------------------------------------------------------------------------
    int n = 0;                             // highest record index
    int i = 0;                             // the record being built
    int row = 0;                           // the last row written; lines are placed below it
    int counter = 0;                       // the item-number counter
    int lineStart = 0;                     // first row of the line being built
    QString itemNumber;                    // preliminary item number of the current line
    int execColumn = SpecColFirstQuantity; // quantity column of the record's execution
    QString project;                       // field 3 of execution 0
    QString drawingOboz; // the assembly drawing's designation, cut before its first blank
    QString drawingBase; // that designation without execution suffix and document code
    int lastNameRow = 0; // last row of the name of the line written last

    // Section flags: the heading of the section has been written in the current group.
    // Index 0 the documents, 2 to 6 the item sections; 1 and 7 unused.
    std::array<bool, 8> sectionWritten{};
    bool firstOfSection = false; // the record is the first of its section in the group

    // ---- Keys of the last line written, for the merge rules ----------------------------------
    QString prevOboz;
    QString prevNaim;
    QString prevNote; // bracket text or note
    QString prevNamePart;
    QString prevSizePart;
    QString prevDocPart;
    QString symbolBase; // base designation of the last line that got an origin or use symbol

    // ---- Record-level state ------------------------------------------------------------------
    QString quantity;      // the record's quantity: "0" for part of a bought article, else Pieces
    QString nextNaim;      // clean name of the next record (empty for the last)
    QString nextVarNumb;   // execution number of the next record
    QString pendingRefDes; // reference designators collected for the current line
    QString wiringDoc;     // ObozForWiring of the current group of wiring-installed items
    QString refText;       // "См. поз. " and the item number the record refers to, or empty
    bool substitutesSeen = false;
    // The last run of components with one permitted substitute that was counted: its execution,
    // the substitute's path, its last record and the members counted, so that the lines of one
    // run do not scan it again.
    QString substituteRunVarNumb;
    QString substituteRunPath;
    int substituteRunEnd = 0;
    std::vector<int> substituteRun;

    // ---- Standard items, other items and materials -------------------------------------------
    bool groupOpen = false; // a group heading is in force
    QString prevBlankPart;  // blank part of the last other-items line
    QString blankList;      // the parts listed so far by a run of merged blanks
    bool blankRun = false;  // the last line took a merged blank
    // A material quantity left as a plain number for the next record of the same material to
    // add to: its column (-1 none), the line start it stands on and the unit it was read in.
    int rawMaterialColumn = -1;
    int rawMaterialLine = 0;
    QString rawMaterialUnit;
    // A standard or other item with no count of pieces but a quantity in units (a leader
    // note's "0,1 кг", a virtual component's "2 м") is counted as a material is: the record's
    // quantity as read and its unit (empty for an item counted in pieces); and for the line
    // written last, whether it is counted so, its unit as read and its sum in each execution's
    // quantity column, for a like record to add to.
    float unitsQuantity = 0;
    QString unitsUnit;
    bool lineInUnits = false;
    QString lineUnitsUnit;
    QHash<int, float> lineUnitsSums;
    // Name parts and the places a group look-ahead stops at, kept per record so that a run of
    // like items is scanned once.
    std::shared_ptr<struct SpecItemsLookAhead> lookAhead;
    // The parts of the assembly units' and parts' lines.
    NamePartsOfLast lineParts;

    // The execution number of the record walked last and the execution it is (-1 none).
    QString executionVarNumb;
    bool executionKnown = false;
    int execution = -1;
    // The name fromKitOrComposition answered last, and its answer.
    QString kitAskedName;
    bool kitAsked = false;
    bool kitAnswer = false;

    // ---- Records the build could not use ------------------------------------------------------
    // One line a record, shown in one message after the build.
    QStringList problems;

    clsOccu& record() const { return *occu[size_t(i)]; }
    // IsFromKitOrComposition of a name; the lines of one item ask it for the same name.
    bool fromKitOrComposition(const QString& name);
    // The designation a problem line names the record by.
    QString recordOboz() const;
    // Notes a quantity text that is no number: "Количество "<text>" не число: <designation>".
    void quantityNotNumber(const QString& text);
    // Notes a record of an execution that was not loaded.
    void executionNotLoaded();
};

// Builds rows table B from the component records of the context, the executions table and the
// documents, kits and notes sections: the header, the documentation, the item sections in the
// order of the records (each group of wiring-installed items under a heading of its own), the
// kits and the notes. The item numbers go into the records (POZI). Records that could not be
// used (an execution that is not loaded, a quantity that is not a number) are named in one
// message after the build. Any other failure is shown as "ArraySpBFromOccu : " and the
// description; the table is then a single empty row and the result false.
// The section functions below leave the previous keys with their record's values; the build
// gives the record the line's item number after each of them.
bool ArraySpBFromOccu(SpecRowsTable& arrSpB, DokuArray& arrDoku, KomtArray& arrKomt,
                      NoteArray& arrNote, const Settings& settings);

// Sums of quantities by the runtime's number rules (blanks around the number, decimal comma or
// point). A text that is not a number makes the sum fail (false) and leaves sum as it was; an
// empty text counts as 0.
bool SumWholeQuantities(const QString& a, const QString& b, QString& sum);
bool SumMaterialQuantities(const QString& a, float b, float& sum);

// The lines of records of sections "4" (standard items), "5" (other items) and "6" (materials)
// once the section start has been written: a new line, a group heading and member, or the
// record joined to the line before.
// Each leaves the record's POZI at the line's item number and the previous keys at the
// record's designation, name, note and name parts. A quantity that cannot be summed with the
// line's cell is noted (quantityNotNumber) and the record starts a line of its own.
void SpecStandardItemLine(SpecRowsBuild& b);
void SpecOtherItemLine(SpecRowsBuild& b);
void SpecMaterialLine(SpecRowsBuild& b);

// A new line of a record of sections "4" to "6" under the group rules: a line of an open group
// stands directly below the one before and shows only the size part; otherwise, when the next
// record of another name in the section is of the same kind and document, a heading opens the
// group (the kind, for materials as it is, else in its plural, and the document). The record's
// item number, quantity (materials: with its unit in the note column), designation, name and
// note are written from the new line start.
void SpecGroupLine(SpecRowsBuild& b, const QString& oboz, const QString& naim, QString& namePart,
                   QString& sizePart, QString& docPart, const QString& note, int step,
                   int emptyRows, bool keepItem, bool material);

// The quantity of a material record: the first of its volume, area, length and a quantity with
// a unit, else the one in brackets of its file name, else its mass; unit is set to its unit.
float MaterialQuantity(const clsOccu& record, QString& unit);

// The note of an item taken from another component ("<kind> из <that component's name>"):
// "шт." CR LF "из инд. " and the index of the first record whose clean name begins the text
// after " из ", then the given note on the next line; that record is flagged as adapted. Any
// other name gives the note unchanged.
QString FromComponentNote(OccuRecords& occu, const QString& name, const QString& note);

} // namespace velto
