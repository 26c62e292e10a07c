#pragma once

#include "specification/SpecTables.h"

#include <QString>
#include <QVector>

namespace velto {

// The two passes between rows table B and sheet array A: the item list is read out of table B
// line by line, and sheet array A is written from the item list. These are the readers of a
// line of table B, the free place in sheet array A and the writer of one grouped item.

// The last row of the list that holds any text; -1 for an empty list.
int ItemListLastRow(const SpecItemList& list);

// The head of a line of table B: its item number (column 2), name (4) and note (15), and
// whether any quantity column from 5 to lastColumn (without the note column) is filled.
void ReadLineHead(const SpecRowsTable& table, int row, int lastColumn, QString& item, QString& name,
                  bool& hasQuantity, QString& note);

// Joins the continuation rows of the line that starts at row: rows below without item number,
// format, zone, designation and first quantity, with a name or a note. row ends on the line's
// last row (never beyond lastRow). The result joins the name's rows with blanks, linedName with
// CR LF; joinedNote joins the note rows with CR LF, firstNote is the note of the first row.
QString JoinContinuationRows(const SpecRowsTable& table, int& row, QString& joinedNote, int lastRow,
                             QString& linedName, QString& firstNote);

// The part of a name that a group heading shares with it, words of the heading: the name up to
// its first "-", or up to its second "-" when that stands in the heading too; the name's first
// word must stand there as well. Empty when there is no such part.
QString SharedNameStem(const QString& name, const QString& heading);

// Moves row to the first row below a gap in sheet array A: a row empty in the designation,
// name and note columns whose row above is empty there too. Row 0 becomes 1.
void FreeRowAfterGap(const SpecSheetArray& sheet, int& row);

// The name parts of every item of a list and, for each item, the following item of its
// execution that decides whether a group opens under it: the first with another name and a
// known kind. Built once for a layout, so that writing the items stays linear in the list.
class SheetGroupLookAhead {
public:
    struct Parts {
        QString namePart, sizePart, docPart;
    };

    SheetGroupLookAhead(const SpecItemList& list, int lastItemRow);

    const Parts& parts(int k) const { return m_parts.at(k); }
    // -1 when no item decides.
    int decider(int k) const { return m_decider.at(k); }

private:
    QVector<Parts> m_parts;
    QVector<int> m_decider;
};

// The group of like standard items, other items or materials that sheet array A is writing.
struct SheetGroupState {
    bool open = false;                         // a group heading is in force
    QString name, namePart, sizePart, docPart; // of the item written last
    // The look-ahead of the layout, when it made one; without it the list is scanned.
    const SheetGroupLookAhead* lookAhead = nullptr;
};

// Writes item k of the list into sheet array A below row, under a group heading of like items
// when one opens (the plural of the kind, or the kind itself for materials, and the normative
// document), showing only the size part while the group is open. row ends on the item's last
// row; the group state follows the item. The look-ahead for a group ends at lastItemRow.
void SheetGroupLine(SpecSheetArray& sheet, int& row, const SpecItemList& list, int k,
                    int lastItemRow, SheetGroupState& group, int emptyRows, bool material);

} // namespace velto
