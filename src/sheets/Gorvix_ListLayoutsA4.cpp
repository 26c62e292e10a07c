// Edit layouts of the lists printed on A4 pages: elements (with and without a zone column),
// connections, documents on data media, files, operational documents and the topology-data
// certification sheet. One header row; the link to the list sheet right of the last column.

#include "sheets/Gorvix.h"
#include "sheets/GorvixLayoutSupport.h"

#include "platform/runtime/Text.h"

using namespace gorvix_layout;
namespace xl = wb::xl;

namespace {

// The whole header row centred both ways.
void centreHeader(wb::Worksheet& ws) {
    wb::Range head = ws.Rows(1);
    head.setHorizontalAlignment(xl::Center);
    head.setVerticalAlignment(xl::Center);
}

void headCell(wb::Worksheet& ws, const char* address, double size, const QString& title, int orientation = 0) {
    wb::Range c = ws.range(QString::fromLatin1(address));
    if (size > 0)
        c.Font().setSize(size);
    if (orientation)
        c.setOrientation(orientation);
    c.setValue(title);
}

// The row-number column of the lists of documents and files.
void rowNumberColumn(wb::Worksheet& ws, double size) {
    wb::Range a = ws.Columns(1);
    a.setColumnWidth(3);
    a.setNumberFormat(QStringLiteral("General"));
    a.ClearContents();
    a.Font().setSize(size);
}

} // namespace

void clsGorvix::ColumnsWidthAndHead_PE_Zona(const QString& sFontName, bool bEdit) {
    try {
        wb::Worksheet& ws = need(mWorksheet);
        auto fs = [&](double a, double b, double c) { return FontSizeByFontName<double>(sFontName, a, b, c); };
        ws.Cells().Font().setName(sFontName);

        ws.Columns(1).setColumnWidth(3);
        ws.range(QStringLiteral("A1")).setOrientation(90);
        ws.range(QStringLiteral("A1")).Font().setSize(fs(14, 11, 10));
        ws.Columns(2).setColumnWidth(11);
        ws.Columns(2).setShrinkToFit(true);
        ws.Columns(3).setColumnWidth(57);
        if (!bEdit)
            ws.Columns(3).setHorizontalAlignment(xl::Left);
        ws.Columns(3).setShrinkToFit(false);
        ws.Columns(4).setColumnWidth(5);
        ws.Columns(4).setHorizontalAlignment(xl::Center);
        ws.Columns(5).setColumnWidth(14.7);
        ws.Columns(5).setShrinkToFit(true);

        wb::Range link = ws.range(QStringLiteral("F1"));
        HyperlinkOnSpisok(link, sFontName);

        wb::Range pos = ws.range(QStringLiteral("B1"));
        pos.Font().setSize(fs(11, 11, 10));
        pos.setWrapText(true);
        wb::Range titles = ws.range(QStringLiteral("A1:E1"));
        titles.setValues({QStringLiteral("Зона"), QStringLiteral("Поз.\nобозна-\nчение"), QStringLiteral("Наименование"),
                          QStringLiteral("Кол."), QStringLiteral("Примечание")});
        titles.setVerticalAlignment(xl::Center);
        titles.setHorizontalAlignment(xl::Center);
        ws.Activate();
    } catch (const std::exception& e) {
        reportFailure(QStringLiteral("ColumnsWidthAndHead_PE_Zona: "), e);
    }
}

void clsGorvix::ColumnsWidthAndHead_PE_NoZona(const QString& sFontName, bool bEdit) {
    try {
        wb::Worksheet& ws = need(mWorksheet);
        auto fs = [&](double a, double b, double c) { return FontSizeByFontName<double>(sFontName, a, b, c); };

        ws.Columns(1).setColumnWidth(11);
        ws.Columns(1).setShrinkToFit(true);
        ws.Columns(2).setColumnWidth(60);
        if (!bEdit)
            ws.Columns(2).setHorizontalAlignment(xl::Left);
        ws.Columns(2).setShrinkToFit(false);
        ws.Columns(3).setColumnWidth(5);
        ws.Columns(3).setHorizontalAlignment(xl::Center);
        ws.Columns(4).setColumnWidth(14.7);
        ws.Columns(4).setShrinkToFit(true);

        wb::Range link = ws.range(QStringLiteral("E1"));
        HyperlinkOnSpisok(link, sFontName);

        wb::Range pos = ws.range(QStringLiteral("A1"));
        pos.Font().setSize(fs(11, 11, 10));
        pos.setWrapText(true);
        wb::Range titles = ws.range(QStringLiteral("A1:D1"));
        titles.setValues({QStringLiteral("Поз.\nобозна-\nчение"), QStringLiteral("Наименование"), QStringLiteral("Кол."),
                          QStringLiteral("Примечание")});
        titles.setVerticalAlignment(xl::Center);
        titles.setHorizontalAlignment(xl::Center);
        ws.Activate();
    } catch (const std::exception& e) {
        reportFailure(QStringLiteral("ColumnsWidthAndHead_PE_NoZona: "), e);
    }
}

void clsGorvix::ColumnsWidthAndHead_TB(const QString& sFontName, bool bEdit) {
    try {
        wb::Worksheet& ws = need(mWorksheet);
        auto fs = [&](double a, double b, double c) { return FontSizeByFontName<double>(sFontName, a, b, c); };
        struct Col {
            int col;
            double width;
            bool shrink;
            bool left;
            const char* head;
            double size;
            const char16_t* title;
        };
        const Col cols[] = {
            {1, 11.29, true, false, "A1", fs(12, 12, 10), u"Проводник"},
            {2, 8.29, true, false, "B1", fs(14, 12, 10), u"Поз."},
            {3, 24, false, true, "C1", fs(14, 12, 10), u"Откуда идет"},
            {4, 24, true, true, "D1", fs(14, 12, 10), u"Куда поступает"},
            {5, 10, true, false, "E1", fs(14, 12, 10), u"Длина"},
            {6, 14.57, true, true, "F1", fs(14, 12, 10), u"Примечание"},
        };
        for (const Col& c : cols) {
            wb::Range col = ws.Columns(c.col);
            col.setColumnWidth(c.width);
            col.setShrinkToFit(c.shrink);
            if (c.left && !bEdit)
                col.setHorizontalAlignment(xl::Left);
            headCell(ws, c.head, c.size, QString::fromUtf16(c.title));
        }
        wb::Range link = ws.range(QStringLiteral("G1"));
        HyperlinkOnSpisok(link, sFontName);
        centreHeader(ws);
    } catch (const std::exception& e) {
        reportFailure(QStringLiteral("ColumnsWidthAndHead_TB: "), e);
    }
}

void clsGorvix::ColumnsWidthAndHead_VN(const QString& sFontName, bool bEdit) {
    try {
        wb::Worksheet& ws = need(mWorksheet);
        auto fs = [&](double a, double b, double c) { return FontSizeByFontName<double>(sFontName, a, b, c); };
        rowNumberColumn(ws, fs(12, 12, 10));
        headCell(ws, "A1", fs(8, 8, 10), QStringLiteral("№ строки"), 90);
        ws.Columns(2).setColumnWidth(41);
        ws.Columns(2).setShrinkToFit(true);
        headCell(ws, "B1", fs(12, 11, 10),
                 QStringLiteral("Обозначение, имя файла,\nразмер файла (байт), контрольная сумма"));
        ws.Columns(3).setColumnWidth(34);
        if (!bEdit)
            ws.Columns(3).setHorizontalAlignment(xl::Left);
        ws.Columns(3).setShrinkToFit(false);
        headCell(ws, "C1", 0, QStringLiteral("Наименование"));
        ws.Columns(4).setColumnWidth(14.7);
        ws.Columns(4).setShrinkToFit(true);
        headCell(ws, "D1", 0, QStringLiteral("Примечание"));
        wb::Range link = ws.range(QStringLiteral("E1"));
        HyperlinkOnSpisok(link, sFontName);
        centreHeader(ws);
    } catch (const std::exception& e) {
        reportFailure(QStringLiteral("ColumnsWidthAndHead_VN: "), e);
    }
}

void clsGorvix::ColumnsWidthAndHead_VF(const QString& sFontName, bool bEdit) {
    try {
        wb::Worksheet& ws = need(mWorksheet);
        auto fs = [&](double a, double b, double c) { return FontSizeByFontName<double>(sFontName, a, b, c); };
        rowNumberColumn(ws, fs(12, 12, 10));
        headCell(ws, "A1", 8, QStringLiteral("№ строки"), 90);
        ws.Columns(2).setColumnWidth(41);
        ws.Columns(2).setShrinkToFit(true);
        if (!bEdit)
            ws.Columns(2).setHorizontalAlignment(xl::Left);
        headCell(ws, "B1", 0, QStringLiteral("Имя файла"));
        ws.Columns(3).setColumnWidth(34);
        if (!bEdit)
            ws.Columns(3).setHorizontalAlignment(xl::Left);
        ws.Columns(3).setShrinkToFit(false);
        headCell(ws, "C1", 0, QStringLiteral("Программа"));
        ws.Columns(4).setColumnWidth(14.7);
        ws.Columns(4).setShrinkToFit(true);
        headCell(ws, "D1", 0, QStringLiteral("Примечание"));
        wb::Range link = ws.range(QStringLiteral("E1"));
        HyperlinkOnSpisok(link, sFontName);
        centreHeader(ws);
    } catch (const std::exception& e) {
        reportFailure(QStringLiteral("ColumnsWidthAndHead_VF: "), e);
    }
}

void clsGorvix::ColumnsWidthAndHead_VE(const QString& sFontName, bool bEdit) {
    try {
        wb::Worksheet& ws = need(mWorksheet);
        auto fs = [&](double a, double b, double c) { return FontSizeByFontName<double>(sFontName, a, b, c); };

        ws.Columns(1).setColumnWidth(33);
        if (!bEdit)
            ws.Columns(1).setHorizontalAlignment(xl::Left);
        headCell(ws, "A1", fs(14, 12, 10), QStringLiteral("Обозначение документа"));
        if (!bEdit) {
            // the list's own entry: the designation is the sheet name without its change number
            const QString name = ws.Name();
            const qsizetype open = name.indexOf(QLatin1Char('('));
            const QString oboz = open >= 0 ? rt::Trim(name.left(open)) : name;
            ws.cellRef(5, 1).value = oboz.isEmpty() ? wb::Value() : wb::Value::str(oboz);
        }

        ws.Columns(2).setColumnWidth(35);
        ws.Columns(2).setShrinkToFit(true);
        if (!bEdit)
            ws.Columns(2).setHorizontalAlignment(xl::Left);
        headCell(ws, "B1", fs(14, 12, 10), QStringLiteral("Наименование документа"));
        if (!bEdit) {
            wb::Range section = ws.range(QStringLiteral("B3"));
            section.setValue(QStringLiteral("Документация общая"));
            section.setHorizontalAlignment(xl::Center);
            section.Font().setUnderline(xl::UnderlineSingle);
            ws.range(QStringLiteral("B5")).setValue(QStringLiteral("Ведомость эксплуатационных"));
            ws.range(QStringLiteral("B6")).setValue(QStringLiteral("документов"));
        }

        ws.Columns(3).setColumnWidth(5);
        ws.Columns(3).setNumberFormat(QStringLiteral("General"));
        ws.Columns(3).setShrinkToFit(false);
        headCell(ws, "C1", fs(11, 11, 10), QStringLiteral("Кол.\nэкз.,\nшт."));
        // the quantity belongs to the list's own entry: a re-laid document keeps its own
        if (!bEdit)
            ws.range(QStringLiteral("C5")).setValue(1);

        ws.Columns(4).setColumnWidth(5);
        ws.Columns(4).setShrinkToFit(true);
        headCell(ws, "D1", fs(12, 12, 10), QStringLiteral("№\nэкз."));

        ws.Columns(5).setColumnWidth(15);
        ws.Columns(5).setShrinkToFit(true);
        if (!bEdit)
            ws.Columns(5).setHorizontalAlignment(xl::Left);
        headCell(ws, "E1", fs(14, 12, 10), QStringLiteral("Место\nнахождения"));

        wb::Range link = ws.range(QStringLiteral("F1"));
        HyperlinkOnSpisok(link, sFontName);
        centreHeader(ws);
    } catch (const std::exception& e) {
        reportFailure(QStringLiteral("VE_ColumnsWidthAndHead: "), e);
    }
}

void clsGorvix::ColumnsWidthAndHead_UD(const QString& sFontName, bool /*bEdit*/) {
    try {
        wb::Worksheet& ws = need(mWorksheet);
        auto fs = [&](double a, double b, double c) { return FontSizeByFontName<double>(sFontName, a, b, c); };
        ws.Columns(1).setColumnWidth(30);
        ws.Columns(1).Font().setSize(fs(14, 12, 10));
        headCell(ws, "A1", 0, QStringLiteral("Обозначение"));
        ws.Columns(2).setColumnWidth(14);
        headCell(ws, "B1", fs(12, 12, 10), QStringLiteral("Разработал"));
        ws.Columns(3).setColumnWidth(16);
        headCell(ws, "C1", fs(11, 11, 10), QStringLiteral("Изготовил"));
        ws.Columns(4).setColumnWidth(14);
        headCell(ws, "D1", fs(12, 12, 10), QStringLiteral("Согласовал"));
        ws.Columns(5).setColumnWidth(16);
        ws.Columns(5).setShrinkToFit(true);
        headCell(ws, "E1", fs(12, 12, 10), QStringLiteral("Утвердил"));
        wb::Range link = ws.range(QStringLiteral("F1"));
        HyperlinkOnSpisok(link, sFontName);
        centreHeader(ws);
    } catch (const std::exception& e) {
        reportFailure(QStringLiteral("ColumnsWidthAndHead_UD: "), e);
    }
}
