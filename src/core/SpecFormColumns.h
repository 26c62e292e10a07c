#pragma once

// The columns of the two specification forms, one row a column: its captions where each is
// shown, its widths in the window's grid, in the edit sheet and on the printed form, its place
// in the tables and the edit sheet, and the columns of the page grid it printed in before the
// grid was laid from the millimetres. The window's grids and their header pictures, the edit
// layouts, the title rows of the tables, the recognition and the read-back of a sheet and the
// forming all read these rows, so that a column is changed here.

#include "core/SpecCaptions.h"
#include "core/SpecColumns.h"

#include <QStringView>
#include <array>
#include <stdexcept>

namespace velto {

struct SpecFormColumn {
    int column; // its first table column; its edit-sheet column is WorksheetColumn(column)
    int count;  // the table columns it spans: one, or a block of executions' quantities
    // The title of the edit sheet and of the tables' title row: what the recognition and the
    // read-back of a sheet look for.
    QStringView caption;
    QStringView englishCaption; // the edit sheet's title in English (form A; form B has none)
    QStringView gridCaption;    // the text of the window grid's header cells under the picture
    QStringView pictureCaption; // the caption drawn in the header picture over those cells
    int gridWidth;              // in the window's grid, twips (each column of a block)
    double sheetWidth;          // in the edit sheet, characters (each column of a block)
    double mm;                  // on the printed form, millimetres (each column of a block)
    // The run of page-grid columns that printed each of its table columns on pages formed
    // before the grid was laid from the millimetres ("G:O"; a block's runs one after another,
    // a blank between), which workbooks formed then still hold.
    QStringView earlierRuns;
};

using SpecFormColumns = std::array<SpecFormColumn, 7>;

// Form A, the specification of GOST 2.106 (form 1; GOST 2.108 before it) and variant A of a
// group specification. The standard's form fixes all seven columns, their order and widths:
// Формат 6 mm, Зона 6, Поз. 8, Обозначение 70, Наименование 63, Кол. 10, Примечание 22; the
// page grid of the A4 sheet (after the margin stamp) prints them in its runs.
// The header picture splits the note's caption with a carriage return and blanks of its own.
inline constexpr SpecFormColumns kSpecFormAColumns{{
    {SpecColFormat, 1, u"Формат", u"Size", u"Формат", u"Формат", 340, 3, 6, u"C"},
    {SpecColZone, 1, u"Зона", u"Zone", u"Зона", u"Зона", 340, 3, 6, u"D"},
    {SpecColItem, 1, u"Поз.", u"Item", u"Поз.", u"Поз.", 440, 4, 8, u"E:F"},
    {SpecColOboz, 1, u"Обозначение", u"Designation", u"Обозначение", u"Обозначение", 2300, 30, 70,
     u"G:O"},
    {SpecColNaim, 1, u"Наименование", u"Name", u"Наименование", u"Наименование", 2470, 34, 63,
     u"P:U"},
    {SheetColQuantity, 1, u"Кол.", u"Quant", u"Кол.", u"Кол.", 500, 5, 10, u"V:W"},
    {SheetColNote, 1, kNoteCaption, u"Remark", kNoteCaption, u" Приме-\r\n   чание", 1100, 13.5, 22,
     u"X:Z"},
}};

// Form B, variant B of a group specification (GOST 2.113): the columns of form A with the
// quantity of each execution in a column of its own, under the one caption "Кол. на исполн.",
// in place of the one quantity. Ten executions stand side by side (SpecBlockExecutions), the
// caption heads the first four of them, the base designation the other six
// (SpecColBaseCaption). The page is an A4 sheet turned, its frame 287 mm wide: the columns of
// form A, each execution's quantity 10 mm as form A's quantity, and the note what is left
// (34 mm). The window grid's header cells of the note hold the narrow note caption of form A.
inline constexpr SpecFormColumns kSpecFormBColumns{{
    {SpecColFormat, 1, u"Формат", {}, u"Формат", u"Формат", 340, 3, 6, u"A:B"},
    {SpecColZone, 1, u"Зона", {}, u"Зона", u"Зона", 340, 3, 6, u"C:D"},
    {SpecColItem, 1, u"Поз.", {}, u"Поз.", u"Поз.", 440, 4, 8, u"E"},
    {SpecColOboz, 1, u"Обозначение", {}, u"Обозначение", u"Обозначение", 2300, 30, 70, u"F:H"},
    {SpecColNaim, 1, u"Наименование", {}, u"Наименование", u"Наименование", 2470, 32, 63, u"I:N"},
    {SpecColFirstQuantity,
     SpecBlockExecutions,
     u"Кол. на исполн.",
     {},
     u"Кол. на исполн.",
     u"Кол. на исполн.",
     500,
     4.5,
     10,
     u"O P Q:R S T U V W:X Y:Z AA:AB"},
    {SpecColNote, 1, u"Примечание", {}, kNoteCaption, u"Примечание", 1200, 15, 34, u"AC:AE"},
}};

// The row of a form that holds a table column.
constexpr const SpecFormColumn& SpecFormColumnAt(const SpecFormColumns& form, int column)
{
    for (const SpecFormColumn& c : form)
        if (column >= c.column && column < c.column + c.count) return c;
    throw std::out_of_range("no column of the specification form");
}

// The width of a form's table columns from `first` up to `last` (not included) in the window's
// grid, twips.
constexpr int SpecGridWidth(const SpecFormColumns& form, int first, int last)
{
    int twips = 0;
    for (int column = first; column < last; ++column)
        twips += SpecFormColumnAt(form, column).gridWidth;
    return twips;
}

} // namespace velto
