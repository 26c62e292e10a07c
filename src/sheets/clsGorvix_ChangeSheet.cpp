// The change-registration sheet that may close a formed document, and the footer line under a
// page frame ("Копировал:", "Формат А4").

#include "sheets/GorvixLayoutSupport.h"
#include "sheets/PageBlock.h"
#include "sheets/PageForms.h"
#include "sheets/clsGorvix.h"

#include "attributes/clsAttDoc.h"

using namespace gorvix_layout;
namespace xl = wb::xl;

void clsGorvix::PageFooterAdd(wb::Range& oFooterRow)
{
    const GridForm& frame = Page().frame;
    frame.at(oFooterRow, u"A1:L1").Merge();
    wb::Range copied = frame.at(oFooterRow, u"M1:R1");
    copied.Merge();
    copied.Cells(1, 1).setConstant(RusOrEng(QStringLiteral("Копировал:")));
    copied.setHorizontalAlignment(xl::Left);
    wb::Range size = frame.at(oFooterRow, u"S1:Z1");
    size.Merge();
    size.Cells(1, 1).setConstant(RusOrEng(QStringLiteral("Формат А4")));
    size.setHorizontalAlignment(xl::Right);
    setFooterLine(oFooterRow, mFontName);
}

void clsGorvix::ChangeSheetAdd(wb::Range& oPage, clsAttDoc* oAttDoc, long nSheet, long nFooterRow,
                               int nExtWeight, int nIntWeight, int iAccountFields,
                               const QString& sFontName, int iLinedLR)
{
    const bool withRecord = oAttDoc != nullptr;
    // the register's cells in the sheet's own letters, on the page grid; the title block's
    // and the frame's in the frame's
    const GridForm& sheet = Page().changeSheet;
    const GridForm& frameCells = Page().frame;
    auto B = [&](const QString& address) { return sheet.at(oPage, address); };
    // a reference from one cell of the register's row to another, as R1C1
    auto rc = [&](const char* from, const char* to) {
        const int d = sheet.first(wb::columnNumber(QString::fromLatin1(to))) -
                      sheet.first(wb::columnNumber(QString::fromLatin1(from)));
        return QStringLiteral("RC[%1]").arg(d);
    };
    auto fs = [&](double iso, double arial, double other) {
        return FontSizeByFontName(sFontName, iso, arial, other);
    };
    auto attr = [&](const char* member) {
        return oAttDoc->TextByName(QString::fromLatin1(member));
    };
    const int footer = static_cast<int>(nFooterRow);

    gorvix_page::rows(oPage, 1, 36).Font().setSize(fs(11, 10, 10));
    wb::Range head = gorvix_page::rows(oPage, 2, 4);
    head.setHorizontalAlignment(xl::Center);
    head.setVerticalAlignment(xl::Center);
    head.setOrientation(0);
    head.changeStyle([](wb::Style& s) { s.alignment.indent = 0; });
    head.Font().setSize(fs(12, 11, 10));
    // the title, the heads and the register rows, whatever rows of the sheet stood there
    gorvix_page::setPlannedRowHeights(oPage, a4ChangeSheetRows(), 2, 31);

    struct Caption {
        const char* cells;
        double iso, arial, other; // 0: the header size
        const char16_t* text;
    };
    const Caption captions[] = {
        {"C2:Z2", 0, 0, 0, u"Лист регистрации изменений"},
        {"E3:N3", 0, 0, 0, u"Номера листов (страниц)"},
        {"C3:D4", 0, 0, 0, u"Изм."},
        {"E4:G4", 11, 9, 10, u"изменен-\nных"},
        {"H4:I4", 11, 9, 10, u"заменен-\nных"},
        {"J4:L4", 11, 9, 10, u"новых"},
        {"M4:N4", 10, 8, 10, u"аннулиро-\nванных"},
        {"O3:P4", 10, 9, 10, u"Всего\nлистов\n(страниц)\nв докум."},
        {"Q3:Q4", 0, 0, 0, u"№\nдокум."},
        {"R3:U4", 8, 7, 10, u"Входящий №\nсопроводительного\nдокум. и дата"},
        {"V3:X4", 0, 0, 0, u"Подп."},
        {"Y3:Z4", 10, 11, 10, u"Дата"}, // whole in its 10 mm
    };
    for (const Caption& c : captions) {
        wb::Range r = B(QString::fromLatin1(c.cells));
        r.Merge();
        r.Cells(1, 1).setConstant(QString::fromUtf16(c.text));
        if (c.iso > 0) r.Font().setSize(fs(c.iso, c.arial, c.other));
    }

    wb::Range first = B(QStringLiteral("C5:Y5"));
    first.setNumberFormat(QStringLiteral("General"));
    first.setHorizontalAlignment(xl::Center);
    first.setWrapText(false);
    if (withRecord) {
        AttribTextToCell(B(QStringLiteral("C5")), attr("aIzmeRef"));
        AttribTextToCell(B(QStringLiteral("Q5")), attr("aNdocRef"));
        B(QStringLiteral("Q5")).setShrinkToFit(true);
    }
    for (int r = 5; r <= 31; ++r)
        for (const char* run : {"C%1:D%1", "E%1:G%1", "H%1:I%1", "J%1:L%1", "M%1:N%1", "O%1:P%1",
                                "R%1:U%1", "V%1:X%1", "Y%1:Z%1"})
            B(QString::fromLatin1(run).arg(r)).Merge();
    if (withRecord) {
        const QString izme = attr("aIzmeRef");
        if (izme.startsWith(u'='))
            B(QStringLiteral("E5"))
                .setFormulaR1C1(QStringLiteral("=IF(") + izme.mid(1) +
                                QStringLiteral("=\"\",\"\",\"—\")"));
        // the replaced and the new sheets follow the change's number (C), the sheets in all
        // the replaced (H) and the cancelled ones (M), the incoming number the notice (Q)
        const QString c = rc("H", "C");
        B(QStringLiteral("H5"))
            .setFormulaR1C1(QStringLiteral("=IF(%1=\"\",\"\",IF(%1=\"—\",\"—\",\"Все\"))").arg(c));
        B(QStringLiteral("J5"))
            .setFormulaR1C1(QStringLiteral("=IF(%1=\"—\",\"Все\",\"\")").arg(rc("J", "C")));
        const QString n = QString::number(nSheet);
        const QString h = rc("O", "H"), m = rc("O", "M");
        B(QStringLiteral("O5"))
            .setFormulaR1C1(QStringLiteral("=IF(AND(%1<>\"\", %1<>\"—\"),\"").arg(h) + n +
                            QStringLiteral("\",IF(AND(%1<>\"\", %1<>\"—\"),\"").arg(m) + n +
                            QStringLiteral("\",IF(AND(%1=\"\", %2=\"\"),\"\",\"—\")))").arg(h, m));
        B(QStringLiteral("R5"))
            .setFormulaR1C1(QStringLiteral("=IF(%1=\"\",\"\",\"—\")").arg(rc("R", "Q")));
        // the date as the title block's dates, whole in its 10 mm
        wb::Range date = B(QStringLiteral("Y5"));
        AttribTextToCell(date, attr("aIzmdRef"));
        date.Font().setSize(fs(8, 7, 10));
        date.setShrinkToFit(true);
    }

    sheet.mergeWideCells(need(oPage.sheetPtr()), oPage.Row() + 1, oPage.Row() + 30, 3,
                         sheet.columns());
    PageA4Next(oPage, nSheet, oAttDoc, sFontName, 0);

    if (iAccountFields != 0) {
        wb::Range stamp = B(QStringLiteral("A%1:B%2").arg(footer - 18).arg(footer - 1));
        stamp.Borders().setLineStyle(LineStyleContinuous());
        stamp.Borders().setWeight(nExtWeight);
        stamp.Font().setColor(0);
    }
    wb::Range footerRow = gorvix_page::rows(oPage, footer, footer);
    PageFooterAdd(footerRow);
    wb::Range frame = frameCells.at(oPage, QStringLiteral("C2:Z%1").arg(footer - 1));
    frame.Borders().setLineStyle(LineStyleContinuous());
    frame.Borders().setWeight(nExtWeight);
    frameCells.at(oPage, u"C32:L34").Borders(xl::InsideHorizontal).setWeight(nIntWeight);
    wb::Range reg = B(QStringLiteral("C5:Z31"));
    if (iLinedLR != 0)
        reg.Borders(xl::InsideHorizontal).setWeight(nIntWeight);
    else
        reg.Borders(xl::InsideHorizontal).setLineStyle(xl::None);
}
