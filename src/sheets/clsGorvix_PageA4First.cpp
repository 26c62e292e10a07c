// The fixed parts of the first page of a formed A4 document: the block above the title block,
// the title block of the first sheet, the footer line and the left margin stamp. Values come
// from the attribute record's list-sheet references, so the frame follows the list sheet.
// No frame line is drawn here; the forming draws them once the frame is laid out.

#include "sheets/GorvixLayoutSupport.h"
#include "sheets/PageBlock.h"
#include "sheets/PageForms.h"
#include "sheets/PageRows.h"
#include "sheets/clsGorvix.h"

#include "attributes/clsAttDoc.h"

#include <array>

using namespace gorvix_layout;
namespace xl = wb::xl;

namespace {

const QString kApproved = QStringLiteral("Утвержден");

} // namespace

void clsGorvix::PageA4First(clsAttDoc* oAttDoc, bool bAccountFields, const QString& sFontName,
                            const QString& sLogoFile)
{
    velto::CatchFailure(dllFailure("PageA4First"), [&] {
        wb::Worksheet& ws = need(mWorksheet);
        ScreenUpdatingOnFailure screen(appOf(ws));
        // the frame's cells in its own letters, on the page grid
        const GridForm& frame = Page().frame;
        auto R = [&](const char* address) { return frame.range(ws, QString::fromLatin1(address)); };
        auto fs = [&](double iso, double arial, double other) {
            return FontSizeByFontName(sFontName, iso, arial, other);
        };
        auto attr = [&](const char* member) {
            return oAttDoc->TextByName(QString::fromLatin1(member));
        };
        // an attribute into the first cell of a (merged) range
        auto put = [&](const char* address, const char* member) {
            AttribTextToCell(R(address).Cells(1, 1), attr(member));
        };
        auto caption = [&](const char* address, const char16_t* label) {
            R(address).Cells(1, 1).setConstant(RusOrEng(QString::fromUtf16(label)));
        };
        auto empty = [&](const char* address) { R(address).setConstant(QString()); };
        auto merged = [&](const char* address) {
            wb::Range r = R(address);
            r.Merge();
            return r;
        };

        // the thirteen rows of the block above the title block, the title block and the footer
        ws.Rows(25, 37).Insert();
        wb::Range block = R("A25:Z37");
        block.setNumberFormat(QStringLiteral("General"));
        block.setVerticalAlignment(xl::Center);
        block.Font().setBold(false);
        block.Font().setColor(0);
        block.Font().setName(sFontName);
        block.Font().setSize(fs(11, 10, 10));
        block.Font().setUnderline(xl::None);
        if (!bAccountFields) R("A25:B36").Font().setColor(16777215);
        block.setWrapText(false);
        block.setShrinkToFit(false);
        block.Interior().setColorIndex(xl::None);
        gorvix_page::setPlannedRowHeights(ws.Rows(1), a4FirstPageRows(), 25, 36);
        ws.Rows(37).setRowHeight(kFooterRowHeight);
        R("A29:Z37").setHorizontalAlignment(xl::Center);
        R("A29:Z36").Font().setSize(kFrameRowLettering.of(sFontName));

        // the block above the title block
        merged("C25:Z25");
        wb::Range approval = merged("C26:L28");
        approval.Font().setSize(fs(12, 12, 10));
        approval.setHorizontalAlignment(xl::Left);
        approval.setWrapText(true);
        indentAlignedTexts(approval);
        if (oAttDoc) {
            // a reference shows the list sheet's two lines; a plain designation gets them here
            QString text = attr("ObozLURef");
            if (!text.isEmpty() && !IsCellReference(text)) text = kApproved + u'\n' + text;
            AttribTextToCell(approval.Cells(1, 1), text);
        }
        merged("M26:N27");
        merged("O26:R27").setHorizontalAlignment(xl::Center);
        if (oAttDoc) put("O26", "aAlitRef");
        merged("S26:Z27").setHorizontalAlignment(xl::Center);
        if (oAttDoc) put("S26", "aAdocRef");
        wb::Range customer = merged("M28:Z28");
        customer.Font().setSize(kCustomerLettering.of(sFontName));
        customer.setHorizontalAlignment(xl::Right);
        indentAlignedTexts(customer);
        if (oAttDoc) put("M28", "aIcusRef");

        // designation, name and document kind
        merged("M29:Z31").Font().setSize(fs(20, 18, 10));
        if (oAttDoc) put("M29", "aObozRef");
        wb::Range name = merged("M32:R35");
        name.Font().setSize(fs(20, 18, 10));
        name.setWrapText(true);
        if (oAttDoc) {
            put("M32", "aNaimRef");
            name.Font().setSize(FontSizeByWordCount(R("M32").Text(), sFontName));
        }
        wb::Range kind = merged("M36:R36");
        kind.Font().setSize(kKindLettering.of(sFontName));
        kind.setShrinkToFit(true);
        kind.Borders(xl::EdgeTop).setLineStyle(xl::None);
        if (oAttDoc) {
            if (wb::Application* app = appOf(ws)) {
                app->Visible = true;
                app->ScreenUpdating = true;
                app->ScreenUpdating = false;
            }
            put("M36", "aTdoc");
        }

        // the change and signature columns, one merge per row and column group
        for (int r = 29; r <= 36; ++r) {
            const QString n = QString::number(r);
            frame
                .range(ws, (r <= 31 ? QStringLiteral("D") : QStringLiteral("C")) + n +
                               QStringLiteral(":E") + n)
                .Merge();
            for (const char* group : {"F%1:H%1", "I%1:J%1", "K%1:L%1"})
                frame.range(ws, QString::fromLatin1(group).arg(n)).Merge();
        }
        wb::Range changeDates = R("K29:L30");
        changeDates.Font().setSize(fs(8, 7, 10));
        changeDates.setHorizontalAlignment(xl::Center);
        changeDates.setNumberFormat(QStringLiteral("dd.mm.yy"));
        changeDates.setShrinkToFit(true);
        R("C31").Font().setSize(fs(10, 8, 10));
        R("C31").setShrinkToFit(false);
        if (oAttDoc) {
            put("C30", "aIzmeRef");
            put("D30", "aIzmlRef");
            empty("E30");
            put("F30", "aNdocRef");
            empty("G30:J30");
            put("K30", "aIzmdRef");
        }
        R("F29:H30").setShrinkToFit(true);
        caption("C31", u"Изм.");
        caption("D31", u"Лист");
        caption("F31", u"№ докум.");
        caption("I31", u"Подп.");
        caption("K31", u"Дата");
        for (const char* a : {"E31", "G31", "H31", "J31"})
            empty(a);
        wb::Range signDates = R("K32:L36");
        signDates.Font().setSize(fs(8, 7, 10));
        signDates.setHorizontalAlignment(xl::Center);
        signDates.setNumberFormat(QStringLiteral("dd.mm.yy"));
        signDates.setShrinkToFit(true);
        R("C32:H36").setHorizontalAlignment(xl::Left);
        R("C32:E36").Font().setSize(kRoleLettering.of(sFontName));
        R("C32:H36").setShrinkToFit(true);
        indentAlignedTexts(R("C32:H36"));

        for (const SignatureRow& s : kSignatureRows) {
            auto cell = [&](int col) { return frame.cell(ws, s.row, col); };
            if (oAttDoc) {
                if (s.role)
                    cell(3).setConstant(RusOrEng(QString::fromUtf16(s.role)));
                else
                    AttribTextToCell(cell(3), attr(s.roleMember));
                AttribTextToCell(cell(6), attr(s.surname));
                AttribTextToCell(cell(11), attr(s.date));
                for (int col : {4, 5, 7, 8, 9, 10})
                    cell(col).setConstant(QString());
                // a long surname also covers the signature column of its row
                if (FontFitLongText(cell(6), sFontName) > 14)
                    frame.range(ws, QStringLiteral("F%1:J%1").arg(s.row)).Merge();
            } else if (s.role) {
                cell(3).setConstant(RusOrEng(QString::fromUtf16(s.role)));
            }
        }

        // litera, sheet, number of sheets, organisation with the logo
        merged("S32:U32");
        caption("S32", u"Лит.");
        merged("V32:X32");
        caption("V32", u"Лист");
        merged("Y32:Z32");
        caption("Y32", u"Листов");
        if (oAttDoc) LitesInsert(attr("aLiteRef"), R("S33"), R("T33"), R("U33"));
        merged("V33:X33");
        merged("Y33:Z33");
        wb::Range firm = merged("S34:Z36");
        firm.Font().setSize(fs(12, 11, 10));
        firm.setWrapText(true);
        if (oAttDoc) put("S34", "aFirmRef");
        LogoAdd(mWorksheet, sLogoFile, static_cast<float>(firm.Left()),
                static_cast<float>(firm.Top()), static_cast<float>(firm.Width()),
                static_cast<float>(firm.Height()));

        // the footer line
        merged("A37:L37");
        merged("M37:R37").setHorizontalAlignment(xl::Left);
        caption("M37", u"Копировал:");
        merged("S37:Z37").setHorizontalAlignment(xl::Right);
        caption("S37", u"Формат А4");
        setFooterLine(R("A37:Z37"), sFontName);

        // the left margin stamp: captions in A, values in B
        struct StampRow {
            const char* caption; // nullptr: one merge over both columns, nothing in it
            const char16_t* label;
            const char* value;
            const char* member; // nullptr: the first-use value
            bool top;
        };
        const std::array<StampRow, 8> stamp{{
            {"A1:A6", u"Перв. примен.", "B1:B6", nullptr, false},
            {"A7:A13", u"Справ. №", "B7:B13", "aSpraRef", false},
            {"A14:B15", nullptr, nullptr, nullptr, false},
            {"A16:A19", u"Подп. и дата", "B16:B19", "aInddRef", true},
            {"A20:A22", u"Инв. № дубл.", "B20:B22", "aInduRef", false},
            {"A23:A26", u"Взам. инв. №", "B23:B26", "aInvzRef", false},
            {"A27:A31", u"Подп. и дата", "B27:B31", "aInpdRef", true},
            {"A32:A36", u"Инв. № подл.", "B32:B36", "aInpoRef", false},
        }};
        for (const StampRow& s : stamp) {
            merged(s.caption);
            if (!s.label) continue;
            caption(s.caption, s.label);
            R(s.caption).Font().setSize(kFrameRowLettering.of(sFontName));
            wb::Range value = merged(s.value);
            if (s.top) setTopWithClearance(value);
            if (!oAttDoc) continue;
            if (s.member) {
                AttribTextToCell(value.Cells(1, 1), attr(s.member));
                continue;
            }
            // the first-use designation and the project index side by side
            value.setNumberFormat(QStringLiteral("General"));
            const QString perv = attr("aPervRef"), proj = attr("aProjRef");
            if (IsCellReference(perv))
                value.Cells(1, 1).setFormulaR1C1(ConcatenateFormula(perv, proj));
            else if (!perv.isEmpty() && !proj.isEmpty())
                AttribTextToCell(value.Cells(1, 1), perv + QStringLiteral("     ") + proj);
            else if (!perv.isEmpty())
                AttribTextToCell(value.Cells(1, 1), perv);
            else if (!proj.isEmpty())
                AttribTextToCell(value.Cells(1, 1), proj);
        }
        // the frame's cells that lie over several columns of the grid, each as one
        frame.mergeWideCells(ws, 25, 37, 3, frame.columns());
    });
}
