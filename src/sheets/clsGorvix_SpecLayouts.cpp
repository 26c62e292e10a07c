// Edit layouts of the two specification variants and the link cell to the list sheet that
// every edit layout places right of its header.

#include "sheets/GorvixLayoutSupport.h"
#include "sheets/clsGorvix.h"

#include "core/Settings.h"
#include "core/SpecFormColumns.h"

using namespace gorvix_layout;
namespace xl = wb::xl;

namespace {

// Any LanguageSpec other than "0" counts as English, and the null check has to come before the
// member is read.
bool englishSpecification(const velto::Settings* s)
{
    // the same rule as the label language table: without settings the titles are Russian
    return s && s->LanguageSpec != QLatin1String("0");
}

// The worksheet column that receives a column of the specification tables.
wb::Range specColumn(wb::Worksheet& ws, int tableColumn)
{
    // Table columns are numbered apart from worksheet columns, so every access by table column has
    // to go through WorksheetColumn.
    return ws.Columns(velto::WorksheetColumn(tableColumn));
}

// The title cells of the table columns first to last, in the sheet's first row (a row further
// down when given).
wb::Range titleCells(wb::Worksheet& ws, int first, int last, int row = 1)
{
    // Both ends are included, so passing the same column twice gives a single cell, which is how
    // titleCell uses it.
    return ws.range(ws.Cells(row, velto::WorksheetColumn(first)),
                    ws.Cells(row, velto::WorksheetColumn(last)));
}
wb::Range titleCell(wb::Worksheet& ws, int tableColumn, int row = 1)
{
    return titleCells(ws, tableColumn, tableColumn, row);
}

// The worksheet column of a table column of the form at its width in the edit sheet.
void setSheetWidth(wb::Worksheet& ws, const velto::SpecFormColumns& form, int tableColumn)
{
    // The width is looked up in the form passed in, so the same table column number can be given a
    // different width in the two variants.
    specColumn(ws, tableColumn)
        .setColumnWidth(velto::SpecFormColumnAt(form, tableColumn).sheetWidth);
}

} // namespace

// Lays out mWorksheet for the variant with a single title row. Settings for a whole column also
// reach its title cell in row 1, so each column is formatted first and its title afterwards; in
// the other order the column would overwrite the title's font size.
void clsGorvix::ColumnsWidthAndHead_SPA(const QString& sFontName, bool bEdit)
{
    // The whole layout runs inside CatchFailure, so a failure part way skips the remaining steps,
    // the activation at the end included, while formatting already applied stays on the sheet.
    velto::CatchFailure(dllFailure("ColumnsWidthAndHead_SPA"), [&] {
        wb::Worksheet& ws = need(mWorksheet);
        // Takes three candidate sizes, of which FontSizeByFontName picks one by the font's name.
        auto fs = [&](double a, double b, double c) {
            return FontSizeByFontName<double>(sFontName, a, b, c);
        };
        const bool english = englishSpecification(mSettings);
        const velto::SpecFormColumns& form = velto::kSpecFormAColumns;
        auto width = [&](int tableColumn) { setSheetWidth(ws, form, tableColumn); };

        width(velto::SpecColFormat);
        // the format ("А4") whole in its 6 mm, clear of the column's lines
        specColumn(ws, velto::SpecColFormat).Font().setSize(kFormatLettering.of(sFontName));
        // The language changes only this title's size: 14, 11 or 10 in English against 11, 9 or 10
        // in Russian.
        titleCell(ws, velto::SpecColFormat)
            .Font()
            .setSize(english ? fs(14, 11, 10) : fs(11, 9, 10));
        width(velto::SpecColZone);
        titleCell(ws, velto::SpecColZone).Font().setSize(kZoneCaptionLettering.of(sFontName));
        width(velto::SpecColItem);
        specColumn(ws, velto::SpecColItem).Font().setSize(fs(12, 12, 10));
        specColumn(ws, velto::SpecColItem).setShrinkToFit(true);
        titleCell(ws, velto::SpecColItem).Font().setSize(fs(14, 11, 10));
        width(velto::SpecColOboz);
        specColumn(ws, velto::SpecColOboz).setShrinkToFit(true);
        width(velto::SpecColNaim);
        width(velto::SheetColQuantity);
        specColumn(ws, velto::SheetColQuantity).setShrinkToFit(true);
        width(velto::SheetColNote);
        specColumn(ws, velto::SheetColNote).setShrinkToFit(true);

        // HyperlinkOnSpisok takes a reference it can modify, so the cell needs a named variable.
        // It also sets the width of the whole spare column, which is why no width is set for it
        // here.
        wb::Range link = titleCell(ws, velto::SheetColSpare);
        HyperlinkOnSpisok(link, sFontName);

        titleCell(ws, velto::SheetColNote).setWrapText(true);
        // The captions are written as one row of values in the form's order, so the form has to
        // list its columns in sheet order without gaps for each caption to land over its own
        // column.
        wb::Range titles = titleCells(ws, form.front().column, form.back().column);
        QVariantList captions;
        for (const velto::SpecFormColumn& c : form)
            captions << RusOrEng(c.caption.toString());
        titles.setValues(captions);
        titles.setVerticalAlignment(xl::Center);

        // Only the layout that is not for editing turns titles upright and aligns them. The left
        // alignment of the two text columns covers their titles too, so the centring of the titles
        // has to come after it.
        if (!bEdit) {
            ws.Columns(velto::WorksheetColumn(velto::SpecColOboz),
                       velto::WorksheetColumn(velto::SpecColNaim))
                .setHorizontalAlignment(xl::Left);
            titleCells(ws, velto::SpecColFormat, velto::SpecColItem).setOrientation(90);
            titleCell(ws, velto::SheetColQuantity).setOrientation(90);
            titleCells(ws, velto::SpecColItem, velto::SheetColNote)
                .setHorizontalAlignment(xl::Center);
        }
        ws.Activate();
    });
}

// Lays out mWorksheet for the variant with several executions: titles in rows 1 and 2, then rows 3
// to 6 with upright text. Column settings come first, title settings next and whole-row settings
// last, because each later step overrides the earlier one where they cross. Unlike
// ColumnsWidthAndHead_SPA it does not activate the sheet.
void clsGorvix::ColumnsWidthAndHead_SPB(const QString& sFontName, bool bToEdit, int nVarsCount)
{
    velto::CatchFailure(dllFailure("ColumnsWidthAndHead_SPB"), [&] {
        wb::Worksheet& ws = need(mWorksheet);
        auto fs = [&](double a, double b, double c) {
            return FontSizeByFontName<double>(sFontName, a, b, c);
        };
        const velto::SpecFormColumns& form = velto::kSpecFormBColumns;
        auto width = [&](int tableColumn) { setSheetWidth(ws, form, tableColumn); };
        // a column's title over rows 1 and 2 of its column
        auto pair = [&](int tableColumn, double size, int orientation, int horizontal,
                        int vertical) {
            // A zero size, orientation or horizontal alignment leaves what the column already has.
            // The vertical alignment has no such default and is always applied.
            wb::Range r = ws.range(titleCell(ws, tableColumn), titleCell(ws, tableColumn, 2));
            if (size > 0) r.Font().setSize(size);
            if (orientation) r.setOrientation(orientation);
            if (horizontal) r.setHorizontalAlignment(horizontal);
            r.Merge();
            r.setValue(velto::SpecFormColumnAt(form, tableColumn).caption.toString());
            r.setVerticalAlignment(vertical);
        };

        width(velto::SpecColFormat);
        // the format ("А4") whole in its 6 mm, clear of the column's lines
        specColumn(ws, velto::SpecColFormat).Font().setSize(kFormatLettering.of(sFontName));
        // The column's own size was set just before and covers rows 1 and 2 as well, so the
        // title's size has to follow it.
        pair(velto::SpecColFormat, fs(11, 9, 10), 90, 0,
             sFontName == QLatin1String("Arial") ? xl::Center : xl::Bottom);

        width(velto::SpecColZone);
        pair(velto::SpecColZone, kZoneCaptionLettering.of(sFontName), 90, xl::Center, xl::Center);

        width(velto::SpecColItem);
        specColumn(ws, velto::SpecColItem).Font().setSize(fs(12, 12, 10));
        specColumn(ws, velto::SpecColItem).setShrinkToFit(true);
        pair(velto::SpecColItem, fs(14, 11, 10), 90, 0, xl::Center);

        width(velto::SpecColOboz);
        specColumn(ws, velto::SpecColOboz).setHorizontalAlignment(xl::Left);
        specColumn(ws, velto::SpecColOboz).setShrinkToFit(true);
        // The zeros keep the column's font size and direction, while the explicit centring
        // replaces the left alignment the title took from its column.
        pair(velto::SpecColOboz, 0, 0, xl::Center, xl::Center);

        width(velto::SpecColNaim);
        if (!bToEdit) specColumn(ws, velto::SpecColNaim).setHorizontalAlignment(xl::Left);
        pair(velto::SpecColNaim, 0, 0, xl::Center, xl::Center);

        // quantity columns of the first ten executions: their caption over the first four, the
        // sheet's name as the base designation over the others
        wb::Range quantities = ws.Columns(velto::WorksheetColumn(velto::SpecColFirstQuantity),
                                          velto::WorksheetColumn(velto::SpecColLastBlockQuantity));
        quantities.setColumnWidth(
            velto::SpecFormColumnAt(form, velto::SpecColFirstQuantity).sheetWidth);
        quantities.setVerticalAlignment(xl::Bottom);
        // The title row of the quantity block is split in two merged parts, the first ending one
        // column before SpecColBaseCaption, where the second begins. The first is aligned right
        // and the second left, so the caption and the base designation meet at the boundary and
        // read as one line.
        wb::Range qTitle =
            titleCells(ws, velto::SpecColFirstQuantity, velto::SpecColBaseCaption - 1);
        qTitle.Merge();
        qTitle.setValue(
            velto::SpecFormColumnAt(form, velto::SpecColFirstQuantity).caption.toString());
        qTitle.setHorizontalAlignment(xl::Right);
        wb::Range sheetTitle =
            titleCells(ws, velto::SpecColBaseCaption, velto::SpecColLastBlockQuantity);
        sheetTitle.Merge();
        // Only the edit layout fills the base designation: a sheet named "АБВ" shows "АБВ-".
        // Otherwise the merged cells keep whatever value they had.
        if (bToEdit)
            ws.cellRef(1, velto::WorksheetColumn(velto::SpecColBaseCaption)).value =
                wb::Value::str(ws.Name() + QStringLiteral("-")); // text, never a formula
        sheetTitle.setHorizontalAlignment(xl::Left);
        // The text format keeps an entry such as "01" as typed instead of turning it into the
        // number 1.
        titleCells(ws, velto::SpecColFirstQuantity, velto::SpecColLastBlockQuantity, 2)
            .setNumberFormat(QStringLiteral("@"));
        // The quantity columns were aligned to the bottom as a whole, so their top rows are
        // centred only after that. The address is fixed and does not follow WorksheetColumn.
        ws.range(QStringLiteral("F1:T4")).setVerticalAlignment(xl::Center);

        width(velto::SpecColNote);
        if (!bToEdit) specColumn(ws, velto::SpecColNote).setHorizontalAlignment(xl::Left);
        pair(velto::SpecColNote, 0, 0, xl::Center, xl::Center);

        // Executions beyond the first block continue to the right of the note column. With a block
        // of 10, execution 11 takes the first column after it and execution 12 the second. That
        // first column is also the place of the link cell, so the link is added only when there
        // are no further executions.
        if (nVarsCount > velto::SpecBlockExecutions) {
            for (int k = velto::SpecBlockExecutions + 1; k <= nVarsCount; ++k) {
                const int col =
                    velto::WorksheetColumn(velto::SpecColNote) + (k - velto::SpecBlockExecutions);
                ws.Columns(col).setColumnWidth(4.5);
                wb::Range head = ws.Cells(2, col);
                head.setNumberFormat(QStringLiteral("@"));
                head.setVerticalAlignment(xl::Center);
            }
        } else {
            wb::Range link = titleCell(ws, velto::SpecColNote + 1);
            HyperlinkOnSpisok(link, sFontName);
        }

        ws.Rows(1).setRowHeight(20);
        ws.Rows(2).setRowHeight(23);
        wb::Range execRows = ws.Rows(3, 5);
        execRows.setRowHeight(15);
        // All five properties are changed in one pass over the three rows. The font name is fixed
        // here, whatever sFontName says, and shrinking to fit lets longer text stay within the
        // narrow columns.
        execRows.changeStyle([](wb::Style& s) {
            s.alignment.orientation = 90;
            s.alignment.shrinkToFit = true;
            s.font.name = QStringLiteral("Arial Narrow");
            s.alignment.horizontal = xl::Center;
            s.alignment.vertical = xl::Center;
        });
        // Row 6 is made much taller than the rows above because its text runs upwards. Unlike them
        // it keeps the font and horizontal alignment it got from the columns.
        wb::Range designations = ws.Rows(6);
        designations.setRowHeight(57);
        designations.setOrientation(90);
        designations.setShrinkToFit(true);
    });
}

// Turns the given cell into a link to cell A1 of the sheet "список" and formats it. The range must
// belong to a worksheet, since its parent is dereferenced without a check. The width applies to
// the entire column, so nothing else there should need more room.
void clsGorvix::HyperlinkOnSpisok(wb::Range& oRange, const QString& sFontName)
{
    oRange.EntireColumn().setColumnWidth(7);
    oRange.Font().setSize(FontSizeByFontName<double>(sFontName, 14, 12, 10));
    oRange.setVerticalAlignment(xl::Center);
    // The merged area is taken before it is split, because its top left cell is the one that
    // receives the link. Without the split the link would sit in a cell still joined to its
    // neighbours.
    const wb::Range area = oRange.MergeArea();
    if (area.CountLarge() >= 2) oRange.UnMerge();
    wb::Worksheet& ws = *oRange.Parent();
    ws.addHyperlink(ws.Cells(area.Row(), area.Column()), QString(), QStringLiteral("список!A1"),
                    QString(), QStringLiteral("список"));
}
