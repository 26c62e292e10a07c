// Edit layouts of the lists printed on A3 pages: specifications and documents in electronic
// form (one layout), purchased items, permissions to use purchased items. Two header rows.

#include "sheets/GorvixLayoutSupport.h"
#include "sheets/clsGorvix.h"

#include "core/SpecCaptions.h"

using namespace gorvix_layout;
namespace xl = wb::xl;

namespace {

// The row-number column A shared by the three layouts, without its header cell.
void rowNumberColumn(wb::Worksheet& ws, bool clear, bool italic, double size)
{
    // The settings cover the whole column, header cells included, so callers format A1:A2 after
    // this call.
    wb::Range a = ws.Columns(1);
    a.setColumnWidth(3);
    // Clearing empties the entire column A, header cells too. The caller therefore has to write
    // the title afterwards, and any row numbers that must survive need clear to be false.
    if (clear) a.ClearContents();
    a.Font().setItalic(italic);
    a.Font().setSize(size);
    a.setHorizontalAlignment(xl::Center);
    a.setVerticalAlignment(xl::Center);
    a.setNumberFormat(QStringLiteral("General"));
}

// A header cell over rows 1 and 2: size, merge, alignments, rotation, title. A zero leaves
// that setting alone.
void headPair(wb::Worksheet& ws, const QString& address, double size, int horizontal, int vertical,
              int orientation, const QString& title)
{
    // The merge comes before the title, so whatever merging does with old contents of the cells,
    // the title is written into the finished merged cell.
    wb::Range r = ws.range(address);
    if (size > 0) r.Font().setSize(size);
    r.Merge();
    if (horizontal) r.setHorizontalAlignment(horizontal);
    if (vertical) r.setVerticalAlignment(vertical);
    if (orientation) r.setOrientation(orientation);
    r.setValue(title);
}

} // namespace

// Lays out seven columns, A to G, for two kinds of list. bVSA decides two things only: the
// spelling of the designation title and whether column A is emptied. Whole columns are formatted
// first and header cells after them, because a later column setting would overwrite the header's
// own alignment and size.
void clsGorvix::ColumnsWidthAndHead_VSA_VDEA(const QString& sFontName, bool /*bEdit*/, bool bVSA)
{
    // An exception in the lambda skips the rest of the layout. Nothing is rolled back, so columns
    // already formatted keep their new settings.
    velto::CatchFailure(dllFailure("ColumnsWidthAndHead_VSA"), [&] {
        wb::Worksheet& ws = need(mWorksheet);
        // Chooses one of three sizes by font name. The A3 frame code names the same parameters
        // iso, arial and other, so fs(14, 12, 10) asks for 12 with Arial.
        auto fs = [&](double a, double b, double c) {
            return FontSizeByFontName<double>(sFontName, a, b, c);
        };
        // VDEA spells its designation title with a Latin capital O: recognition tells the two
        // kinds apart by this letter alone
        const QString designation =
            bVSA ? QStringLiteral("Обозначение") : QStringLiteral("Oбозначение");

        // bVSA is passed as the clear flag, so a VDEA sheet keeps what column A holds.
        rowNumberColumn(ws, bVSA, mFontItalic, fs(12, 12, 10));
        // Both alignments are zero because the column has just been centred in both directions.
        // The size does need setting, as the column's own differs: 11 against 12 in the first of
        // the three cases.
        headPair(ws, QStringLiteral("A1:A2"), fs(11, 12, 10), 0, 0, 90, QStringLiteral("№ строки"));

        ws.Columns(2).setColumnWidth(38.4);
        ws.Columns(2).setHorizontalAlignment(xl::Left);
        ws.Columns(2).Font().setSize(fs(14, 12, 10));
        headPair(ws, QStringLiteral("B1:B2"), fs(14, 12, 10), xl::Center, xl::Center, 0,
                 designation);

        ws.Columns(3).setColumnWidth(68.26);
        ws.Columns(3).setHorizontalAlignment(xl::Left);
        ws.Columns(3).Font().setSize(fs(14, 12, 10));
        headPair(ws, QStringLiteral("C1:C2"), fs(14, 12, 10), xl::Center, xl::Center, 0,
                 QStringLiteral("Наименование"));

        ws.Columns(4).setColumnWidth(35.79);
        // This size also serves D2, which gets none of its own below.
        ws.Columns(4).Font().setSize(fs(14, 12, 10));
        ws.Columns(4).setHorizontalAlignment(xl::Left);
        {
            // D and E have separate titles in row 2 under a shared one in row 1, so D2 and E2 are
            // filled singly and not through headPair.
            wb::Range d2 = ws.range(QStringLiteral("D2"));
            d2.setHorizontalAlignment(xl::Center);
            d2.setVerticalAlignment(xl::Center);
            d2.setValue(designation);
        }
        ws.Columns(5).setColumnWidth(4.5);
        ws.Columns(5).setHorizontalAlignment(xl::Center);
        {
            // No horizontal alignment is needed here, since column E is already centred.
            wb::Range e2 = ws.range(QStringLiteral("E2"));
            e2.Font().setSize(fs(12, 11, 10));
            e2.setVerticalAlignment(xl::Center);
            e2.setValue(QStringLiteral("Кол."));
        }
        // This merge runs across two columns in row 1 alone. Extending it to row 2 would swallow
        // the titles in D2 and E2.
        headPair(ws, QStringLiteral("D1:E1"), fs(14, 12, 10), xl::Center, xl::Center, 0,
                 QStringLiteral("Куда входит"));

        ws.Columns(6).setColumnWidth(6);
        headPair(ws, QStringLiteral("F1:F2"), fs(13, 12, 10), xl::Center, xl::Center, 90,
                 QStringLiteral("Общее\nкол."));

        ws.Columns(7).setColumnWidth(42.2);
        ws.Columns(7).setHorizontalAlignment(xl::Left);
        ws.Columns(7).Font().setSize(fs(14, 12, 10));
        // Size zero keeps the size just given to the whole column.
        headPair(ws, QStringLiteral("G1:G2"), 0, xl::Center, xl::Center, 0,
                 QStringLiteral("Примечание"));

        // A cell merged over both rows gets 24 + 50 = 74 of height, which the rotated titles in A
        // and F use as their line length.
        ws.Rows(1).setRowHeight(24);
        ws.Rows(2).setRowHeight(50);
        // The link stands in the first column right of the table, so adding a column to the layout
        // means moving this address.
        wb::Range link = ws.range(QStringLiteral("H1:H2"));
        HyperlinkOnSpisok(link, sFontName);
    });
}

void clsGorvix::ColumnsWidthAndHead_VPA(const QString& sFontName, bool bEdit)
{
    velto::CatchFailure(dllFailure("ColumnsWidthAndHead_VPA"), [&] {
        wb::Worksheet& ws = need(mWorksheet);
        auto fs = [&](double a, double b, double c) {
            return FontSizeByFontName<double>(sFontName, a, b, c);
        };
        // This base style reaches every cell of the sheet, so it has to come first. Run later, it
        // would reset the header sizes and vertical alignments set below.
        ws.Cells().changeStyle([&](wb::Style& s) {
            s.font.size = fs(12, 12, 10);
            s.alignment.vertical = xl::Bottom;
        });

        rowNumberColumn(ws, true, mFontItalic, fs(12, 12, 10));
        headPair(ws, QStringLiteral("A1:A2"), fs(11, 12, 10), 0, 0, 90, QStringLiteral("№ строки"));

        ws.Columns(2).setColumnWidth(38);
        // With bEdit set, columns B and K keep the horizontal alignment they have. Columns D to J
        // are centred in either case.
        if (!bEdit) ws.Columns(2).setHorizontalAlignment(xl::Left);
        headPair(ws, QStringLiteral("B1:B2"), fs(14, 12, 10), xl::Center, xl::Center, 0,
                 QStringLiteral("Наименование"));

        ws.Columns(3).setColumnWidth(19.5);
        headPair(ws, QStringLiteral("C1:C2"), fs(14, 12, 10), xl::Center, xl::Center, 0,
                 QStringLiteral("Код продукции"));

        ws.Columns(4).setColumnWidth(32.25);
        ws.Columns(4).setHorizontalAlignment(xl::Center);
        headPair(ws, QStringLiteral("D1:D2"), fs(14, 12, 10), 0, xl::Center, 0,
                 QStringLiteral("Обозначение\nдокумента\nна поставку"));

        ws.Columns(5).setColumnWidth(26.7);
        ws.Columns(5).setHorizontalAlignment(xl::Center);
        headPair(ws, QStringLiteral("E1:E2"), fs(14, 12, 10), xl::Center, xl::Center, 0,
                 QStringLiteral("Поставщик"));

        ws.Columns(6).setColumnWidth(35.5);
        ws.Columns(6).setHorizontalAlignment(xl::Center);
        headPair(ws, QStringLiteral("F1:F2"), fs(14, 12, 10), xl::Center, xl::Center, 0,
                 QStringLiteral("Куда входит\n(обозначение)"));

        // Four equal columns, G to J, stand under one title merged across row 1, 4 × 7.75 = 31
        // wide together.
        ws.Columns(7, 10).setColumnWidth(7.75);
        ws.Columns(7, 10).setHorizontalAlignment(xl::Center);
        headPair(ws, QStringLiteral("G1:J1"), fs(14, 12, 10), 0, xl::Center, 0,
                 QStringLiteral("Количество"));
        {
            // The four texts go to G2, H2, I2 and J2 in this order, so their number must match the
            // range. Horizontal centring comes from the columns.
            wb::Range sub = ws.range(QStringLiteral("G2:J2"));
            sub.Font().setSize(fs(11, 11, 10));
            sub.setValues({QStringLiteral("на из-\nделие"), QStringLiteral("в ком-\nплекты"),
                           QStringLiteral("на ре-\nгулир."), QStringLiteral("всего")});
            sub.setVerticalAlignment(xl::Center);
        }

        ws.Columns(11).setColumnWidth(12);
        if (!bEdit) ws.Columns(11).setHorizontalAlignment(xl::Left);
        headPair(ws, QStringLiteral("K1:K2"), fs(14, 12, 10), xl::Center, xl::Center, 0,
                 velto::kNoteCaption.toString());

        ws.Rows(1).setRowHeight(24);
        ws.Rows(2).setRowHeight(50);
        wb::Range link = ws.range(QStringLiteral("L1:L2"));
        HyperlinkOnSpisok(link, sFontName);
    });
}

void clsGorvix::ColumnsWidthAndHead_VI(const QString& sFontName, bool /*bEdit*/)
{
    velto::CatchFailure(dllFailure("ColumnsWidthAndHead_VI"), [&] {
        wb::Worksheet& ws = need(mWorksheet);
        auto fs = [&](double a, double b, double c) {
            return FontSizeByFontName<double>(sFontName, a, b, c);
        };

        rowNumberColumn(ws, true, mFontItalic, fs(12, 12, 10));
        headPair(ws, QStringLiteral("A1:A2"), fs(11, 12, 10), 0, 0, 90, QStringLiteral("№ строки"));

        struct Col {
            int col;
            double width;
            int align;
            const char16_t* head;
            const char16_t* title;
        };
        // QString::fromUtf16 is called without a length and reads up to a terminating zero. The
        // table is built once and keeps bare pointers, so each text must stay alive as long as the
        // program uses it.
        static const Col cols[] = {
            {2, 48.2, xl::Left, u"B1:B2", u"Наименование"},
            {3, 38, xl::Left, u"C1:C2", u"Обозначение\nдокумента\nна поставку"},
            {4, 38, xl::Left, u"D1:D2", u"Организация,\nвыдавшая\nразрешение"},
            {5, 19.8, xl::Center, u"E1:E2", u"№ прото-\nкола раз-\nрешения\nи дата"},
            {6, 37.2, xl::Left, u"F1:F2", u"Куда входит\n(обозначение)"},
            {7, 17.2, xl::Left, u"G1:G2", velto::kNoteCaption.utf16()},
        };
        for (const Col& c : cols) {
            // Width and alignment of the column precede its header cell, otherwise a left-aligned
            // column would pull its centred title to the left.
            ws.Columns(c.col).setColumnWidth(c.width);
            ws.Columns(c.col).setHorizontalAlignment(c.align);
            headPair(ws, QString::fromUtf16(c.head), fs(14, 12, 10), xl::Center, 0, 0,
                     QString::fromUtf16(c.title));
        }

        ws.Rows(1).setRowHeight(24);
        ws.Rows(2).setRowHeight(50);
        wb::Range link = ws.range(QStringLiteral("H1:H2"));
        HyperlinkOnSpisok(link, sFontName);
        // headPair was given no vertical alignment for B to G, so this line supplies it. Coming
        // last, it also covers the link cells in H.
        ws.Rows(1, 2).setVerticalAlignment(xl::Center);
    });
}
