#pragma once

// The record editor of the specification window as plain rules: what it shows of a record, the
// state of the apply buttons and the colours of Part Number and file name, the texts an apply
// stores and what it changes in the records, and the name taken from Part Number, Description
// or the file name.

#include "ui/specification/SpecInclusion.h"

#include <QString>
#include <functional>

namespace velto {

class ExecutionsTable;

// Breaks a one-line text into lines by the breaks learnt under a mask column ("SP", "SP_PRMA",
// "SP_PRMB"): the database's StringWithBreak2; the text unchanged without one.
using SpecTextBreaker = std::function<QString(const QString& text, const QString& column)>;

// ---- Showing a record -----------------------------------------------------------------------

// The parts of a record line the editor shows: the cleaned name, the designation (the braced
// part, or for an assembly unit or a part, "sbor" or "deta" in the icon key, the name's first
// word) and the note (the bracketed part).
struct SpecEditorParts {
    QString designation;
    QString name;
    QString note;
};
SpecEditorParts SpecEditorPartsOf(const QString& line, const QString& iconKey);

// The name box: for an assembly unit or a part the designation line first, then the name broken
// under "SP"; for the others the broken name, then the designation on its own line.
QString SpecNameBoxText(const SpecEditorParts& parts, const QString& iconKey,
                        const SpecTextBreaker& breaks);

// The note box: broken under "SP_PRMA" while form A is shown (form 0), "SP_PRMB" for form B
// (form 1); with neither form shown (-1) the note unbroken.
QString SpecNoteBoxText(const QString& note, int shownForm, const SpecTextBreaker& breaks);

// The execution the editor works in: the selected tab's (tabs from 1) when there are several,
// else the first; its number, and its designation (the base designation, with "-" and the
// number for a further execution when there are several).
struct SpecExecutionInView {
    QString number;
    QString designation;
};
SpecExecutionInView SpecExecutionInViewOf(const ExecutionsTable& executions, int selectedTab);

// The apply buttons for the current record, the current assembly and every execution.
struct SpecApplyButtons {
    bool one = false;
    bool current = false;
    bool executions = false;
};
SpecApplyButtons SpecApplyButtonsOf(bool madeFromBlank, int groupSize, bool virtualComponent,
                                    bool severalExecutions);

// Part Number is marked (red, bold) when it is not the name box's text on one line; the file
// name (its extension and a bracketed ending cut off, apostrophes as double quotes) is marked
// (blue) unless it is empty or the name in either letter case, and bold unless it is the name.
struct SpecEditorColours {
    bool partNumberMarked = false;
    bool fileNameMarked = false;
    bool fileNameBold = false;
};
SpecEditorColours SpecEditorColoursOf(const QString& nameBox, const QString& partNumber,
                                      const QString& fileName);

// Database-edit mode: the name box's text of a catalogue row (its text and document part,
// broken under "SP"; assembly units and parts with the designation on its own line) and the
// database menu's entries for it. An empty delete caption leaves the entry's caption alone.
QString SpecCatalogueRowText(const QString& text, const QString& document, const QString& iconKey,
                             const SpecTextBreaker& breaks);
struct SpecCatalogueEntries {
    bool change = false;
    bool add = false;
    QString deleteCaption;
};
SpecCatalogueEntries SpecCatalogueEntriesOf(const QString& document, const QString& heading);

// ---- Applying the editor --------------------------------------------------------------------

// Nothing but blanks and CR LF pairs (an empty text too).
bool SpecIsBlankText(const QString& text);

// The blank-for text of a line, from "(Заготовка для" to the ")" after it; `list` receives the
// parts it names, `without` the line without it. All three empty when the line holds none.
QString SpecZagotForOboz(const QString& oboz, QString& list, QString& without);

// The editor's texts as an apply stores them. The name's section for the database is that of
// its first word's shape with recognition on, else the chosen button's ("2", "3" or none);
// only "2" and "3" split off the first word as the designation.
struct SpecApplyTexts {
    QString name;          // the name box cleaned of stray breaks and double blanks
    QString note;          // the note on one line; empty for a blank note
    QString noteLines;     // the note with its breaks
    QString designation;   // empty unless the section is "2" or "3"
    QString namePart;      // the rest on one line
    QString namePartLines; // the rest with its breaks
    QString section;       // "2", "3", another code or empty
};
SpecApplyTexts SpecApplyTextsOf(const QString& nameBox, const QString& noteBox, bool recognition,
                                const QString& chosenSection);

// The line an apply stores for the edited record: the full line with its instance tail, the
// section marker with recognition off, then included when the row is ticked and excluded when
// it is not; a record of no section ("9") stays excluded.
QString SpecAppliedLine(const QString& fullLine, const QString& suffix, bool recognition,
                        const QString& section, bool included);

// An apply over the records: record `index` takes the texts and section, and by `scope` (0 the
// record, 1 the current assembly, 2 every execution) the other instances of its component; a
// virtual blank of a renamed part gets the new designation; blank and substitute follow.
struct SpecApplyEdit {
    int index = 0;
    int scope = 0;
    bool ticked = false;
    SpecApplyTexts texts;
    QString section; // the record's new section
    bool recognition = false;
    bool naimToPartNumber = false;
    QString projectFolder;
};
// Returns the edited record's new name key, by which the list selects it again.
QString SpecApplyToRecords(OccuRecords& records, const SpecApplyEdit& edit);

// What the state panel says after an apply and the rebuild, empty when there is nothing to
// tell: the section the record went to when it left `oldSection`; and the line the
// specification shows for the record when that is another record's. The rows of assembly units
// and parts join the records of one item number, designation and note, in their order, into one
// line with the text of the first of them: an edit of one execution's record of a part that
// both executions hold leaves the other's text there when that one comes first. The text then
// names that line, its execution and the key whose scope reaches the other record (F7 the
// current assembly, F8 every execution) among those `keys` has on, none when none reaches it.
QString SpecApplyStatusText(const OccuRecords& records, const clsOccu& edited,
                            const QString& oldSection, const SpecApplyButtons& keys);

// ---- Name from Part Number and file name ----------------------------------------------------

// Part Number takes the record's cleaned line, for record i or every record (-1), when its file
// lies in the project folder (letter case ignored) or it is a virtual component.
void SpecNaimsToPartNumbers(OccuRecords& records, int i, const QString& projectFolder);

// The name the animation moves into the name box: the first source (from the file-name box
// without its extension and bracketed ending), then the second source after a blank, their
// apostrophes as double quotes; trimmed.
QString SpecMovedName(const QString& first, bool fromFileNameBox, const QString& second);

// The wait in milliseconds before the animation's k-th step: k × 0.5 + 8, halves to even.
int SpecMoveWait(int k);

} // namespace velto
