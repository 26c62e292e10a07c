// The forms of the formed documents in millimetres and the A4 page grid laid from them.

#include "sheets/PageForms.h"

#include "core/SpecFormColumns.h"
#include "sheets/A3ListLayout.h"
#include "sheets/PageRows.h"

#include <array>

namespace gorvix_layout {

namespace {

// The binding strip left of the frame's line: captions 5 mm, fields 7 mm (GOST 2.104).
constexpr double kStripMm = -12;

FormColumns specificationTable(const velto::SpecFormColumns& form)
{
    FormColumns t;
    for (const velto::SpecFormColumn& c : form)
        for (int i = 0; i < c.count; ++i)
            t.mm.push_back(c.mm);
    return t;
}

struct ListTable {
    DocumentState state;
    FormColumns columns;
};

// The tables of the A4 lists. Перечень элементов (GOST 2.701): Поз. обозначение 20,
// Наименование 110, Кол. 10, Примечание 45 mm; with its zones a column Зона of 6 mm (as the
// specification's) before them, taken from the name. The lists whose standard gives no
// widths keep the columns they were formed with, to the whole millimetre: the table of
// connections, the lists of documents on data carriers and of files, the list of operating
// documents and the certificate sheet of the topology data.
const std::array<ListTable, 7>& listTables()
{
    static const std::array<ListTable, 7> t{{
        {DocumentState::PeZonesEdit, {0, {6, 20, 104, 10, 45}}},
        {DocumentState::PeEdit, {0, {20, 110, 10, 45}}},
        {DocumentState::TbEdit, {0, {22, 17, 48, 47, 21, 30}}},
        {DocumentState::VnEdit, {0, {7, 80, 68, 30}}},
        {DocumentState::VfEdit, {0, {7, 80, 68, 30}}},
        {DocumentState::VeEdit, {0, {65, 70, 10, 10, 30}}},
        {DocumentState::UdEdit, {0, {60, 27, 34, 29, 35}}},
    }};
    return t;
}

} // namespace

const FormColumns& a4FrameColumns()
{
    static const FormColumns f{kStripMm, {5,  7, 7,  5,  5, 3, 10, 10, 7, 8,  5, 5,  12,
                                          10, 3, 20, 20, 5, 5, 5,  5,  3, 10, 2, 10, 10}};
    return f;
}

const FormColumns& a4ChangeSheetColumns()
{
    static const FormColumns f{kStripMm, {5,  7,  7,  3,  2, 8, 10, 10, 10, 5, 5,  10, 7,
                                          13, 10, 10, 25, 5, 5, 5,  10, 3,  2, 10, 5,  5}};
    return f;
}

const FormColumns& a4TitlePageColumns()
{
    static const FormColumns f{kStripMm, {5, 7,  7,  3,  2,  8, 10, 10, 7, 8, 5,  5,  5,
                                          7, 10, 13, 10, 24, 1, 5,  5,  5, 3, 10, 12, 10}};
    return f;
}

const FormColumns& a4TableColumns(DocumentState editState)
{
    static const FormColumns spa = specificationTable(velto::kSpecFormAColumns);
    if (editState == DocumentState::SpaEdit) return spa;
    for (const ListTable& t : listTables())
        if (t.state == editState) return t.columns;
    throw rt::Error(QStringLiteral("Документ не оформляется на листах А4"), 5);
}

QString PageLayout::printColumns() const
{
    return QStringLiteral("$A:$") + wb::columnLetters(grid.columns());
}

const PageLayout& a4Page()
{
    static const PageLayout page = [] {
        std::vector<const FormColumns*> forms{&a4FrameColumns(), &a4ChangeSheetColumns(),
                                              &a4TitlePageColumns(),
                                              &a4TableColumns(DocumentState::SpaEdit)};
        for (const ListTable& t : listTables())
            forms.push_back(&t.columns);
        PageLayout p;
        p.grid = PageGrid::of(forms);
        p.frame = GridForm(p.grid, a4FrameColumns());
        p.changeSheet = GridForm(p.grid, a4ChangeSheetColumns());
        p.titlePage = GridForm(p.grid, a4TitlePageColumns());
        return p;
    }();
    return page;
}

const FormColumns& a3FrameColumns()
{
    // C to AA keep the places they had on the grid laid before, to the whole millimetre
    static const FormColumns f{kStripMm,
                               {5,  7,  7,  7,  3,  5,  8, 10, 9,  6,  5,  5, 8,  8,  6,  13,
                                21, 13, 5,  5,  6,  5,  5, 5,  10, 10, 25, 7, 10, 12, 11, 15,
                                10, 22, 11, 11, 11, 10, 5, 5,  5,  5,  8,  7, 10, 10}};
    return f;
}

const PageLayout& a3Page()
{
    static const PageLayout page = [] {
        std::vector<FormColumns> tables;
        for (DocumentState s : {DocumentState::VsaEdit, DocumentState::VpaEdit,
                                DocumentState::ViEdit, DocumentState::VdeaEdit})
            tables.push_back({0, A3ListLayoutOf(s)->mm});
        std::vector<const FormColumns*> forms{&a3FrameColumns(), &a4FrameColumns(),
                                              &a4ChangeSheetColumns(), &a4TitlePageColumns()};
        for (const FormColumns& t : tables)
            forms.push_back(&t);
        PageLayout p;
        p.grid = PageGrid::of(forms);
        p.frame = GridForm(p.grid, a4FrameColumns());
        p.changeSheet = GridForm(p.grid, a4ChangeSheetColumns());
        p.titlePage = GridForm(p.grid, a4TitlePageColumns());
        p.a3frame = GridForm(p.grid, a3FrameColumns());
        return p;
    }();
    return page;
}

std::vector<ColumnRun> a3TableRuns(DocumentState editState)
{
    return GridForm(a3Page().grid, {0, A3ListLayoutOf(editState)->mm}).runs();
}

std::vector<ColumnRun> a4TableRuns(DocumentState editState)
{
    return GridForm(a4Page().grid, a4TableColumns(editState)).runs();
}

namespace {

// The forms of the turned page, from the frame's left line.
struct TurnedForms {
    // the binding strip along the upper edge, its graphs from the frame's left line
    FormColumns strip{0, {3,  3,  3,  3,  8,  5, 35, 25, 5, 12, 8, 9, 23, 3,  22, 6,
                          10, 10, 10, 10, 10, 4, 5,  5,  5, 5,  5, 5, 10, 10, 10}};
    // the frame's cells: the notes A:I to the title block's left line at 102 mm, the change
    // block J:O, the name P:X, the literas Y, Z, AA, Лист AB:AC, Листов AD:AE; on following
    // sheets the designation P:AD and Лист AE; the custom fields P:Q, R:W, X:AE
    FormColumns frame{0, {3,  3, 3,  3,  8,  5, 35, 30, 12, 7, 10, 23, 11, 4,  10, 6,
                          16, 4, 10, 10, 10, 4, 5,  5,  5,  5, 5,  5,  10, 10, 10}};
    // the table's letters: Формат A:B, Зона C:D, Поз. E, Обозначение F:H, Наименование I:N
    // (the executions rows' captions in N), the quantities O, P, Q:R, S, T, U, V, W:X, Y:Z,
    // AA:AB, the note AC:AE
    FormColumns table{0, {3, 3, 3,  3,  8,  5,  35, 30, 12, 7, 10, 12, 11, 11, 10, 10,
                          5, 5, 10, 10, 10, 10, 5,  5,  5,  5, 5,  5,  10, 10, 14}};
    // the change sheet turned: its title block of form 2a (A:D, 15 mm: the captions 5, the
    // entries 3 + 2, the upper row 5), then the rows of the A4 change sheet from its title
    // block up, one column each: the register's rows (E to AE), its heads (AF, the lower row
    // of 17 mm, and AG, «Номера листов» 8 mm) and its title (AH)
    FormColumns changeSheet = [] {
        FormColumns f{0, {5, 3, 2, 5}};
        const PageRowPlan& rows = a4ChangeSheetRows();
        for (int r = rows.lastRow(); r >= rows.firstRow(); --r)
            f.mm.push_back(rows.mm(r));
        return f;
    }();
    // the columns of form B (core/SpecFormColumns.h), one a table column
    FormColumns columns = specificationTable(velto::kSpecFormBColumns);
};

const TurnedForms& turnedForms()
{
    static const TurnedForms f;
    return f;
}

} // namespace

const TurnedPageLayout& spbPage()
{
    static const TurnedPageLayout page = [] {
        const TurnedForms& f = turnedForms();
        TurnedPageLayout p;
        p.grid = PageGrid::of({&f.strip, &f.frame, &f.table, &f.changeSheet, &f.columns});
        p.strip = GridForm(p.grid, f.strip);
        p.frame = GridForm(p.grid, f.frame);
        p.table = GridForm(p.grid, f.table);
        p.changeSheet = GridForm(p.grid, f.changeSheet);
        p.tableRuns = GridForm(p.grid, f.columns).runs();
        return p;
    }();
    return page;
}

std::vector<ColumnRun> unruledRegisterRuns(const velto::SpecFormColumn& column)
{
    static const std::vector<ColumnRun> all = [] {
        const TurnedForms& f = turnedForms();
        // the change sheet as it was laid: its register one run of 138 mm (E:M) and ten of
        // 10 mm, its heads 25 mm in four columns, its title 9 mm
        const FormColumns changeSheet{0,
                                      {5, 3, 2,  5,  5,  5,  35, 30, 12, 7, 10, 23, 11, 10, 10, 10,
                                       5, 5, 10, 10, 10, 10, 5,  5,  5,  5, 5,  5,  7,  8,  9}};
        const PageGrid grid =
            PageGrid::of({&f.strip, &f.frame, &f.table, &changeSheet, &f.columns});
        return GridForm(grid, f.columns).runs();
    }();
    const velto::SpecFormColumns& b = velto::kSpecFormBColumns;
    if (&column < b.data() || &column >= b.data() + b.size())
        throw std::invalid_argument("no column of form B");
    const auto first = all.begin() + column.column;
    return {first, first + column.count};
}

std::vector<ColumnRun> printedRuns(const velto::SpecFormColumns& form)
{
    std::vector<ColumnRun> runs;
    for (const velto::SpecFormColumn& column : form)
        for (const ColumnRun& run : printedRuns(column))
            runs.push_back(run);
    return runs;
}

std::vector<ColumnRun> printedRuns(const velto::SpecFormColumn& column)
{
    const velto::SpecFormColumns& a = velto::kSpecFormAColumns;
    const velto::SpecFormColumns& b = velto::kSpecFormBColumns;
    if (&column >= a.data() && &column < a.data() + a.size()) {
        static const std::vector<ColumnRun> all = a4TableRuns(DocumentState::SpaEdit);
        return {all[size_t(&column - a.data())]};
    }
    if (&column < b.data() || &column >= b.data() + b.size())
        throw std::invalid_argument("no column of a specification form");
    const std::vector<ColumnRun>& all = spbPage().tableRuns;
    const auto first = all.begin() + column.column;
    return {first, first + column.count};
}

} // namespace gorvix_layout
