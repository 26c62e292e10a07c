// Edit layouts of the lists printed on A4 pages: elements (with and without a zone column),
// connections, documents on data media, files, operational documents and the topology-data
// certification sheet. One header row; the link to the list sheet right of the last column.

#include "sheets/GorvixLayoutSupport.h"
#include "sheets/clsGorvix.h"

#include "platform/runtime/Text.h"

#include <initializer_list>

using namespace gorvix_layout;
namespace xl = wb::xl;

namespace {

// The whole header row centred both ways.
void centreHeader(wb::Worksheet& ws)
{
    // Acts on all of row 1, the link cell included. It has to follow the column settings, because
    // a column aligned to the left takes its header cell along.
    wb::Range head = ws.Rows(1);
    head.setHorizontalAlignment(xl::Center);
    head.setVerticalAlignment(xl::Center);
}

void headCell(wb::Worksheet& ws, const char* address, double size, const QString& title,
              int orientation = 0)
{
    // Only size, rotation and text are set here. Callers get the alignment from centreHeader,
    // which they run once at the end.
    wb::Range c = ws.range(QString::fromLatin1(address));
    if (size > 0) c.Font().setSize(size);
    if (orientation) c.setOrientation(orientation);
    c.setValue(title);
}

// One column of a one-row header: its width, whether it shrinks its text to fit, whether its
// text is left-aligned (outside the edit form only), and its header cell with the font size
// (zero leaves the size alone) and the title.
struct HeadColumn {
    int col;
    double width;
    bool shrink;
    // False does not mean another alignment: the column then keeps the one it has.
    bool left;
    const char* head;
    double size;
    const char16_t* title;
};

void headColumns(wb::Worksheet& ws, std::initializer_list<HeadColumn> cols, bool bEdit)
{
    for (const HeadColumn& c : cols) {
        wb::Range col = ws.Columns(c.col);
        col.setColumnWidth(c.width);
        // The flag is written in both cases, so false switches shrinking off where a sheet had it
        // on.
        col.setShrinkToFit(c.shrink);
        // The edit form keeps the alignment found on the sheet, even for columns marked left.
        if (c.left && !bEdit) col.setHorizontalAlignment(xl::Left);
        headCell(ws, c.head, c.size, QString::fromUtf16(c.title));
    }
}

// The position, name, quantity and note columns of the list of elements from column `first`
// on, the link to the list sheet right of them and the wrapped position header.
void elementColumns(clsGorvix& g, wb::Worksheet& ws, int first, double nameWidth, bool bEdit,
                    const QString& sFontName, double headSize)
{
    // Formats four neighbouring columns but writes no titles; the callers fill row 1 afterwards.
    // With first = 1 the columns are A to D and the link goes to E1, with first = 2 they are B to
    // E and the link goes to F1.
    wb::Range position = ws.Columns(first);
    position.setColumnWidth(11);
    position.setShrinkToFit(true);
    wb::Range name = ws.Columns(first + 1);
    name.setColumnWidth(nameWidth);
    // This also moves the header cell of the name column to the left, which is why both callers
    // centre their titles after this call.
    if (!bEdit) name.setHorizontalAlignment(xl::Left);
    name.setShrinkToFit(false);
    wb::Range quantity = ws.Columns(first + 2);
    quantity.setColumnWidth(5);
    quantity.setHorizontalAlignment(xl::Center);
    wb::Range note = ws.Columns(first + 3);
    note.setColumnWidth(14.7);
    note.setShrinkToFit(true);

    wb::Range link = ws.Cells(1, first + 4);
    // The object is passed in because this free function needs its link method, so that method
    // must stay accessible from outside the class.
    g.HyperlinkOnSpisok(link, sFontName);

    wb::Range head = ws.Cells(1, first);
    head.Font().setSize(headSize);
    // The position title written by the callers has line breaks and stands in a column only 11
    // wide.
    head.setWrapText(true);
}

// The row-number column of the lists of documents and files.
void rowNumberColumn(wb::Worksheet& ws, double size)
{
    wb::Range a = ws.Columns(1);
    a.setColumnWidth(3);
    a.setNumberFormat(QStringLiteral("General"));
    // This empties A1 as well, so the title of the column has to be written after the call.
    a.ClearContents();
    a.Font().setSize(size);
}

} // namespace

// The variant with a zone column. The narrow zone column takes A and the four element columns move
// one place to the right.
void clsGorvix::ColumnsWidthAndHead_PE_Zona(const QString& sFontName, bool bEdit)
{
    velto::CatchFailure(dllFailure("ColumnsWidthAndHead_PE_Zona"), [&] {
        wb::Worksheet& ws = need(mWorksheet);
        auto fs = [&](double a, double b, double c) {
            return FontSizeByFontName<double>(sFontName, a, b, c);
        };
        // The font name is set for the entire sheet here, before any sizes. The variant without
        // zones leaves the font name alone.
        ws.Cells().Font().setName(sFontName);

        ws.Columns(1).setColumnWidth(3);
        ws.range(QStringLiteral("A1")).setOrientation(90);
        ws.range(QStringLiteral("A1")).Font().setSize(fs(14, 11, 10));
        // The name column is 57 wide against 60 without zones. The difference pays for the zone
        // column of 3, so both variants are equally wide: 3 + 11 + 57 + 5 + 14.7 = 90.7 and 11 +
        // 60 + 5 + 14.7 = 90.7.
        elementColumns(*this, ws, 2, 57, bEdit, sFontName, fs(11, 11, 10));
        // Five titles for exactly five cells, in column order. The range stops before F1, so the
        // link placed there by elementColumns is not overwritten.
        wb::Range titles = ws.range(QStringLiteral("A1:E1"));
        titles.setValues({QStringLiteral("Зона"), QStringLiteral("Поз.\nобозна-\nчение"),
                          QStringLiteral("Наименование"), QStringLiteral("Кол."),
                          QStringLiteral("Примечание")});
        titles.setVerticalAlignment(xl::Center);
        // Has to come after elementColumns, which may have aligned the name column to the left.
        titles.setHorizontalAlignment(xl::Center);
        ws.Activate();
    });
}

void clsGorvix::ColumnsWidthAndHead_PE_NoZona(const QString& sFontName, bool bEdit)
{
    velto::CatchFailure(dllFailure("ColumnsWidthAndHead_PE_NoZona"), [&] {
        wb::Worksheet& ws = need(mWorksheet);
        auto fs = [&](double a, double b, double c) {
            return FontSizeByFontName<double>(sFontName, a, b, c);
        };

        // Starting at column 1 puts the link in E1, just outside the titles range A1:D1.
        elementColumns(*this, ws, 1, 60, bEdit, sFontName, fs(11, 11, 10));
        wb::Range titles = ws.range(QStringLiteral("A1:D1"));
        titles.setValues({QStringLiteral("Поз.\nобозна-\nчение"), QStringLiteral("Наименование"),
                          QStringLiteral("Кол."), QStringLiteral("Примечание")});
        titles.setVerticalAlignment(xl::Center);
        titles.setHorizontalAlignment(xl::Center);
        ws.Activate();
    });
}

void clsGorvix::ColumnsWidthAndHead_TB(const QString& sFontName, bool bEdit)
{
    velto::CatchFailure(dllFailure("ColumnsWidthAndHead_TB"), [&] {
        wb::Worksheet& ws = need(mWorksheet);
        auto fs = [&](double a, double b, double c) {
            return FontSizeByFontName<double>(sFontName, a, b, c);
        };
        // Each row gives column, width, shrink, left, header cell, size and title. The column
        // number and the header address are independent entries and must be changed together.
        headColumns(ws,
                    {
                        {1, 11.29, true, false, "A1", fs(12, 12, 10), u"Проводник"},
                        {2, 8.29, true, false, "B1", fs(14, 12, 10), u"Поз."},
                        {3, 24, false, true, "C1", fs(14, 12, 10), u"Откуда идет"},
                        {4, 24, true, true, "D1", fs(14, 12, 10), u"Куда поступает"},
                        {5, 10, true, false, "E1", fs(14, 12, 10), u"Длина"},
                        {6, 14.57, true, true, "F1", fs(14, 12, 10), u"Примечание"},
                    },
                    bEdit);
        wb::Range link = ws.range(QStringLiteral("G1"));
        HyperlinkOnSpisok(link, sFontName);
        // Runs after the link is placed, so G1 is centred along with the titles. It also undoes
        // the left alignment that C, D and F pass on to their header cells.
        centreHeader(ws);
    });
}

void clsGorvix::ColumnsWidthAndHead_VN(const QString& sFontName, bool bEdit)
{
    velto::CatchFailure(dllFailure("ColumnsWidthAndHead_VN"), [&] {
        wb::Worksheet& ws = need(mWorksheet);
        auto fs = [&](double a, double b, double c) {
            return FontSizeByFontName<double>(sFontName, a, b, c);
        };
        // Column A is cleared here, so the title in A1 can only be written by the next statement.
        rowNumberColumn(ws, fs(12, 12, 10));
        // The title is rotated because the column is only 3 wide. Its size replaces the larger one
        // the column has just received, except in the third case, where both are 10.
        headCell(ws, "A1", fs(8, 8, 10), QStringLiteral("№ строки"), 90);
        // Size zero for C1 and D1 leaves the size they have on the sheet. Only the long two-line
        // title of B is sized by font.
        headColumns(ws,
                    {
                        {2, 41, true, false, "B1", fs(12, 11, 10),
                         u"Обозначение, имя файла,\nразмер файла (байт), контрольная сумма"},
                        {3, 34, false, true, "C1", 0, u"Наименование"},
                        {4, 14.7, true, false, "D1", 0, u"Примечание"},
                    },
                    bEdit);
        wb::Range link = ws.range(QStringLiteral("E1"));
        HyperlinkOnSpisok(link, sFontName);
        centreHeader(ws);
    });
}

void clsGorvix::ColumnsWidthAndHead_VF(const QString& sFontName, bool bEdit)
{
    velto::CatchFailure(dllFailure("ColumnsWidthAndHead_VF"), [&] {
        wb::Worksheet& ws = need(mWorksheet);
        auto fs = [&](double a, double b, double c) {
            return FontSizeByFontName<double>(sFontName, a, b, c);
        };
        rowNumberColumn(ws, fs(12, 12, 10));
        // The size is 8 for every font, unlike the list of documents on data media, where it
        // depends on the font name.
        headCell(ws, "A1", 8, QStringLiteral("№ строки"), 90);
        // The widths 41, 34 and 14.7 equal those of the VN layout. Here column B is also aligned
        // to the left outside the edit form, and no title gets a size of its own.
        headColumns(ws,
                    {
                        {2, 41, true, true, "B1", 0, u"Имя файла"},
                        {3, 34, false, true, "C1", 0, u"Программа"},
                        {4, 14.7, true, false, "D1", 0, u"Примечание"},
                    },
                    bEdit);
        wb::Range link = ws.range(QStringLiteral("E1"));
        HyperlinkOnSpisok(link, sFontName);
        centreHeader(ws);
    });
}

// Outside the edit form this method writes contents as well as layout: a section title in row 3
// and the list's own entry in rows 5 and 6. With bEdit set those cells are left untouched, so an
// existing document is not overwritten.
void clsGorvix::ColumnsWidthAndHead_VE(const QString& sFontName, bool bEdit)
{
    velto::CatchFailure(dllFailure("VE_ColumnsWidthAndHead"), [&] {
        wb::Worksheet& ws = need(mWorksheet);
        auto fs = [&](double a, double b, double c) {
            return FontSizeByFontName<double>(sFontName, a, b, c);
        };

        ws.Columns(1).setColumnWidth(33);
        if (!bEdit) ws.Columns(1).setHorizontalAlignment(xl::Left);
        headCell(ws, "A1", fs(14, 12, 10), QStringLiteral("Обозначение документа"));
        if (!bEdit) {
            // the list's own entry: the designation is the sheet name without its change number
            const QString name = ws.Name();
            // A name such as "AB.12 (3)" is cut at the first bracket to "AB.12 " and trimmed to
            // "AB.12". A name without a bracket is taken whole and is not trimmed.
            const qsizetype open = name.indexOf(QLatin1Char('('));
            const QString oboz = open >= 0 ? rt::Trim(name.left(open)) : name;
            // A name that starts with a bracket leaves nothing, and the cell then gets an empty
            // value instead of an empty string. Row 5 must stay the same as in B5 and C5, which
            // belong to the same entry.
            ws.cellRef(5, 1).value = oboz.isEmpty() ? wb::Value() : wb::Value::str(oboz);
        }

        ws.Columns(2).setColumnWidth(35);
        ws.Columns(2).setShrinkToFit(true);
        if (!bEdit) ws.Columns(2).setHorizontalAlignment(xl::Left);
        headCell(ws, "B1", fs(14, 12, 10), QStringLiteral("Наименование документа"));
        if (!bEdit) {
            wb::Range section = ws.range(QStringLiteral("B3"));
            section.setValue(QStringLiteral("Документация общая"));
            // Set after the column's left alignment, so the section title stays centred above
            // left-aligned names.
            section.setHorizontalAlignment(xl::Center);
            section.Font().setUnderline(xl::UnderlineSingle);
            // The name of the entry is split by hand over two rows, so B6 continues B5 and is not
            // an entry of its own.
            ws.range(QStringLiteral("B5")).setValue(QStringLiteral("Ведомость эксплуатационных"));
            ws.range(QStringLiteral("B6")).setValue(QStringLiteral("документов"));
        }

        ws.Columns(3).setColumnWidth(5);
        // The column holds quantities, and C5 receives the number 1, not text.
        ws.Columns(3).setNumberFormat(QStringLiteral("General"));
        ws.Columns(3).setShrinkToFit(false);
        headCell(ws, "C1", fs(11, 11, 10), QStringLiteral("Кол.\nэкз.,\nшт."));
        // the quantity belongs to the list's own entry: a re-laid document keeps its own
        if (!bEdit) ws.range(QStringLiteral("C5")).setValue(1);

        ws.Columns(4).setColumnWidth(5);
        ws.Columns(4).setShrinkToFit(true);
        headCell(ws, "D1", fs(12, 12, 10), QStringLiteral("№\nэкз."));

        ws.Columns(5).setColumnWidth(15);
        ws.Columns(5).setShrinkToFit(true);
        if (!bEdit) ws.Columns(5).setHorizontalAlignment(xl::Left);
        headCell(ws, "E1", fs(14, 12, 10), QStringLiteral("Место\nнахождения"));

        wb::Range link = ws.range(QStringLiteral("F1"));
        HyperlinkOnSpisok(link, sFontName);
        // Only row 1 is centred, so the entry in rows 3 to 6 keeps the alignments given above.
        centreHeader(ws);
    });
}

void clsGorvix::ColumnsWidthAndHead_UD(const QString& sFontName, bool /*bEdit*/)
{
    velto::CatchFailure(dllFailure("ColumnsWidthAndHead_UD"), [&] {
        wb::Worksheet& ws = need(mWorksheet);
        auto fs = [&](double a, double b, double c) {
            return FontSizeByFontName<double>(sFontName, a, b, c);
        };
        ws.Columns(1).setColumnWidth(30);
        ws.Columns(1).Font().setSize(fs(14, 12, 10));
        // Size zero, because A1 already has the size set for the whole column.
        headCell(ws, "A1", 0, QStringLiteral("Обозначение"));
        ws.Columns(2).setColumnWidth(14);
        headCell(ws, "B1", fs(12, 12, 10), QStringLiteral("Разработал"));
        ws.Columns(3).setColumnWidth(16);
        headCell(ws, "C1", fs(11, 11, 10), QStringLiteral("Изготовил"));
        ws.Columns(4).setColumnWidth(14);
        headCell(ws, "D1", fs(12, 12, 10), QStringLiteral("Согласовал"));
        ws.Columns(5).setColumnWidth(16);
        // Only this column has its shrink setting changed; columns A to D keep theirs.
        ws.Columns(5).setShrinkToFit(true);
        headCell(ws, "E1", fs(12, 12, 10), QStringLiteral("Утвердил"));
        wb::Range link = ws.range(QStringLiteral("F1"));
        HyperlinkOnSpisok(link, sFontName);
        centreHeader(ws);
    });
}
