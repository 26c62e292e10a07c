#pragma once

#include "core/SpecArrays.h"
#include "specification/SpecTables.h"

#include <QString>

class clsOccu;

namespace velto {

// Writers of one specification line's texts into a rows table (name in column 4, item number
// in column 2, the note in column 15 of table B or column 6 of sheet array A) and corrections
// of notes that can only be completed once other lines have their item numbers. Stored line
// breaks come from and go to the program's database object; without one no breaks are known.

// Writes a name and its note from row on: the name's lines (broken by the breaks stored for
// names when it has none of its own; a length "L=" of the last line on a row of its own, a
// break the database then learns), the blank text "(Заготовка для ...)" in parts, the
// approval-sheet line, and the note's lines from the first empty note cell down. A line of the
// name wider than the name cell in the document font goes on in the rows below. row ends on
// the last row used by name or note, lastNameRow on the last row of the name.
void WriteNameAndNote(const QString& name, const QString& note, int& row, SpecTextTable& table,
                      int noteColumn, int& lastNameRow, bool splitNote);

// A row of a name read back from a sheet goes on the row above it as the writing above wraps a
// line wider than the name cell: the row above is the first row that wrapping gives the two
// joined by a blank. A break the user typed leaves room on its row for the next word; one that
// leaves none looks like a wrap, prints like one and is taken for one.
bool WrappedNameRow(const QString& above, const QString& row);

// Writes the reference designators packed into rows into the column, from the first empty
// cell at or below firstRow; row is raised to the last row written.
void PutRefDesRows(SpecTextTable& table, int firstRow, int& row, int column, const QString& refDes);

// The item number a line gets before the numbering: "-" for a blank, else the counter raised
// by the step (kept as it is with keep, for a line that takes the number of the one before).
QString PreliminaryItemNumber(const QString& name, int& counter, int step, bool keep);

// What follows an item number to tell it from the one read from the drawing: " " when none
// was read, "  " when it differs, "" when it is the same.
QString ItemChangeMarker(const clsOccu& record, const QString& item);

// Completes the "См. поз. " placeholder in the note of the line whose item number is the last
// word of the reference text.
void CompleteSeeItemNote(SpecRowsTable& table, int lastRow, const QString& reference,
                         const QString& item);

// Lines of items taken from another component (item "-", note "шт."): the quantity moves into
// the note, the quantity cell shows "X", and the "из инд. " index of the next row's note
// becomes the item number of that record. An index that names no component record leaves
// that note as it stands.
void FromItemCorrection(SpecRowsTable& table, int lastRow);

// Completes the "на поз. " placeholder of permitted substitutes with the item number of the
// partner line; catches its own failures.
void DetachableSubstitutePrimCorrection(SpecTextTable& table, int lastRow);

// The heading of the notes block and its numbered lines indented: "Примечания." for numbered
// notes (firstLine 0), else "Примечание — " and line 0 (firstLine 1; unchanged for a single
// line).
void NotesBlockHeading(QString& heading, NoteArray& notes, int upperBound, int& firstLine);
// The caption of the notes label of the sections dialog, with its access key.
QString NoteHeading(const NoteArray& notes);

// The note with the symbol of the record's origin (own project or borrowed) in front; the
// format note of an own record's drawing before the note.
QString NoteWithOriginSymbol(const clsOccu& record, const QString& project, const QString& note);
// The note with the symbol of first or secondary use of a designation in the document being
// made, from the first uses of stored documents.
QString NoteWithUseSymbol(const QString& oboz, const QString& obozDoc, const QString& note);
// The text is one of the symbols of the kind chosen by "MarkSymbolsType".
bool IsSymbolText(const QString& text);

} // namespace velto
