#pragma once

// The link between a row of a specification grid and its record, as plain rules over the
// grid's table (the sheet array A with its note in column 6, the rows table B with its note in
// column 15): the record a row belongs to, the full designation of an execution suffix, the
// row of a record, and the common heading a record stands under.

#include "specification/SpecTables.h"

#include <QString>
#include <QStringList>

namespace velto {

class ExecutionsTable;

// A row that continues the record above it: no item number (blanks aside), no format and no
// designation, but a name or a note.
bool SpecIsContinuationLine(const SpecTextTable& table, int row, int noteColumn);

// An execution suffix alone: "-" or "—" and two digits, three digits, or two digits, a point
// and two digits ("-01", "—001", "-01.02").
bool SpecIsBareSuffix(const QString& text);
// A designation that ends in a digit followed by an execution suffix ("АБВГ.123456.001-02").
bool SpecIsFullDesignation(const QString& text);

// The record a grid row belongs to.
struct SpecGridRecord {
    QString item;     // item number, blanks cut
    QString oboz;     // designation, blanks cut
    QString naim;     // the names of all its lines joined by a blank
    QString note;     // the notes of all its lines joined by a blank; an origin symbol is none
    int tab = 0;      // the execution tab (from 1) its rows belong to, 0 for the common part
    int firstRow = 0; // its first line
};

// The record of `row`: up to its first line, on through its continuation lines. The execution
// tab comes for the sheet array A from the execution heading above the record (the base
// designation of entry 0, or the base and an execution suffix), for the rows table B from its
// first filled quantity column (5 is tab 1, 16 is tab 11; the note column passed over).
// `originSymbols`: notes that count as none on a first line.
SpecGridRecord SpecRecordOfRow(const SpecTextTable& table, int row, int noteColumn,
                               const ExecutionsTable& executions, const QStringList& originSymbols);

// The full designation of the execution suffix `suffix` of a record at `row`: the nearest
// designation above it that ends in a suffix gives its base, a longer one is taken whole; with
// no such row above (row 0 among them) the suffix stays as it is.
QString SpecFullDesignation(const SpecTextTable& table, int row, const QString& suffix);

// Whether the note of a table row fits the note sought: equal, a piece count ("шт."), a
// reference ("См. поз. ") or a unit of measure (кг, м, м2, ...) fits any.
bool SpecNoteFits(const QString& rowNote, const QString& sought);

// The first row of the record with designation `oboz` (exactly), a name that contains `naim`
// or is contained in it, and a fitting note; 0 when none matches. A bare suffix in the table
// is completed first. With a `heading`, the rows of the variable data ("Переменные данные")
// before the row named `heading` are passed over.
int SpecFindRecordRow(const SpecTextTable& table, const QString& oboz, const QString& naim,
                      const QString& note, int noteColumn, const QString& heading,
                      const QStringList& originSymbols);

// The common heading a record of the rows table B stands under and the record's own name, the
// lines of each joined by CR LF; both empty when the record stands under none.
struct SpecRecordHeading {
    QString heading;
    QString recordName;
};
SpecRecordHeading SpecHeadingOfRecord(const SpecTextTable& rowsB, int recordRow);

} // namespace velto
