// The frame of every A4 page after the first: the table header repeated at its top, the
// four-row title block with the change block, the designation and the sheet number at its
// bottom, and the left margin stamp. No frame line is drawn here; the forming draws them.

#include "sheets/GorvixLayoutSupport.h"
#include "sheets/PageBlock.h"
#include "sheets/PageForms.h"
#include "sheets/clsGorvix.h"

#include "attributes/clsAttDoc.h"

#include <array>

using namespace gorvix_layout;
namespace xl = wb::xl;

QString clsGorvix::IzmFormula(const QString& sIzmlRef, const QString& sRef)
{
    if (sRef.isEmpty()) return {};
    if (!sIzmlRef.startsWith(u'=')) return sRef;
    QString l = sIzmlRef, v = sRef;
    l.remove(u'=');
    v.remove(u'=');
    // a change of all sheets, or of none, is not repeated on the following pages: empty there
    return QStringLiteral("=IF(OR(") + l + QStringLiteral("=\"Все\",") + l +
           QStringLiteral("=\"—\"),\"\",") + v + u')';
}

void clsGorvix::PageA4NextInsert(long nSheet, wb::Range& oPage, clsAttDoc* oAttDoc,
                                 const QString& sFontName)
{
    wb::Worksheet& ws = need(oPage.sheetPtr());
    gorvix_page::rows(oPage, 2, 2).Insert();
    wb::Range header = gorvix_page::rows(oPage, 2, 2);
    header.setRowHeight(a4NextPageRows().points(2));
    header.Interior().setColorIndex(xl::None);
    header.Font().setBold(false);
    header.Font().setColor(0);
    header.Font().setName(sFontName);
    header.Font().setUnderline(xl::None);
    const GridForm& frame = Page().frame;
    frame.range(ws, u"C1:Z1").Copy(frame.at(oPage, u"C2:Z2"));
    PageA4Next(oPage, nSheet, oAttDoc, sFontName, 0);
}

void clsGorvix::PageA4Next(wb::Range oPage, long nSheet, clsAttDoc* oAttDoc,
                           const QString& sFontName, int iStampOnly)
{
    wb::Worksheet& ws = need(oPage.sheetPtr());
    const bool withRecord = oAttDoc != nullptr;
    // the frame's cells in its own letters, on the page grid
    const GridForm& frame = Page().frame;
    auto B = [&](const char* address) { return frame.at(oPage, QString::fromLatin1(address)); };
    auto fs = [&](double iso, double arial, double other) {
        return FontSizeByFontName(sFontName, iso, arial, other);
    };
    auto attr = [&](const char* member) {
        return oAttDoc->TextByName(QString::fromLatin1(member));
    };
    auto merged = [&](const char* address) {
        wb::Range r = B(address);
        r.Merge();
        return r;
    };

    gorvix_page::insertFrameBottom(oPage, sFontName, mFontItalic, kFrameRowLettering.of(sFontName));
    gorvix_page::setPlannedRowHeights(oPage, a4NextPageRows(), 32, 35);

    if (iStampOnly == 0) {
        auto dateFormat = [&](wb::Range r) {
            r.Font().setSize(fs(8, 7, 10));
            r.setHorizontalAlignment(xl::Center);
            r.setNumberFormat(QStringLiteral("dd.mm.yy"));
            r.setShrinkToFit(true);
        };
        // the change cell shows its value only for a change of some sheets
        auto change = [&](wb::Range cell, const char* member) {
            if (!withRecord) return;
            const QString marker = attr("aIzmlRef");
            const QString f = IzmFormula(marker, attr(member));
            if (!f.isEmpty() && IsCellReference(marker) && f.startsWith(QLatin1String("=IF(")))
                cell.setFormulaR1C1(f);
            else
                AttribTextToCell(cell, f);
        };
        merged("D32:E32");
        merged("F32:H32").setShrinkToFit(true);
        merged("I32:J32");
        dateFormat(merged("K32:L32"));
        change(merged("C33:C34").Cells(1, 1), "aIzmeRef");
        change(merged("D33:E34").Cells(1, 1), "aIzmlRef");
        wb::Range doc = merged("F33:H34");
        doc.setShrinkToFit(true);
        change(doc.Cells(1, 1), "aNdocRef");
        merged("I33:J34");
        wb::Range date = merged("K33:L34");
        dateFormat(date);
        change(date.Cells(1, 1), "aIzmdRef");
        B("C35").Font().setSize(fs(10, 8, 10));
        B("C35").setShrinkToFit(false);
        for (const char* pair : {"D35:E35", "F35:H35", "I35:J35", "K35:L35"})
            merged(pair);
        const char16_t* labels[] = {u"Изм.", u"Лист",  u"", u"№ докум.", u"",
                                    u"",     u"Подп.", u"", u"Дата"};
        for (int i = 0; i < int(std::size(labels)); ++i)
            frame.cell(ws, oPage.Row() + 34, 3 + i)
                .setValue(RusOrEng(QString::fromUtf16(labels[i])));
        wb::Range designation = merged("M32:Y35");
        designation.Font().setSize(fs(20, 18, 10));
        designation.setVerticalAlignment(xl::Center);
        if (withRecord) AttribTextToCell(designation.Cells(1, 1), attr("aObozRef"));
        wb::Range label = merged("Z32:Z33");
        label.Cells(1, 1).setConstant(RusOrEng(QStringLiteral("Лист")));
        label.setVerticalAlignment(xl::Center);
        wb::Range number = merged("Z34:Z35");
        number.Cells(1, 1).setValue(static_cast<double>(nSheet));
        number.Font().setSize(fs(12, 11, 10));
        number.setVerticalAlignment(xl::Center);
    }

    // the left margin stamp, from the bottom up
    struct StampPart {
        const char* caption;
        const char16_t* label;
        const char* value;
        const char* member;
        int vertical;
    };
    const std::array<StampPart, 3> stamp{{
        {"A31:A35", u"Инв. № подл.", "B31:B35", "aInpoRef", xl::Center},
        {"A27:A30", u"Подп. и дата", "B27:B30", "aInpdRef", xl::Top},
        {"A24:A26", u"Взам. инв. №", "B24:B26", "aInvzRef", xl::Center},
    }};
    for (const StampPart& s : stamp) {
        wb::Range caption = merged(s.caption);
        caption.Cells(1, 1).setConstant(RusOrEng(QString::fromUtf16(s.label)));
        caption.Font().setSize(kFrameRowLettering.of(sFontName));
        wb::Range value = merged(s.value);
        if (withRecord) AttribTextToCell(value.Cells(1, 1), attr(s.member));
        if (s.vertical == xl::Top)
            setTopWithClearance(value);
        else
            value.setVerticalAlignment(s.vertical);
        value.Font().setSize(fs(12, 11, 10));
    }
    wb::Worksheet& first = mFirstPageSheet ? *mFirstPageSheet : ws;
    first.range(QStringLiteral("A16:B22")).Copy(B("A17:B23"));
    // the frame's cells that lie over several columns of the grid, each as one
    frame.mergeWideCells(ws, oPage.Row() + 31, oPage.Row() + 35, 3, frame.columns());
}
