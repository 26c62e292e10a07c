// The frames of the A3 lists: the first page (the approval block, the title block of the first
// sheet, the footer line and the left margin stamp) and every following page (the column
// header repeated at its top, the four-row title block at its bottom and the lower stamp).
// Labels are Russian only. No frame line is drawn here; the forming draws them afterwards.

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

clsAttDoc& needRecord(clsAttDoc* oAD)
{
    if (!oAD) throw rt::Error(QStringLiteral("Атрибуты документа не заданы"), 91);
    return *oAD;
}

} // namespace

void clsGorvix::PageA3First(clsAttDoc* oAD, bool bAccoFields, const QString& sFontName,
                            const QString& sLogoPath)
{
    wb::Worksheet& ws = need(mWorksheet);
    clsAttDoc& rec = needRecord(oAD);
    // the frame's cells in its own letters, on the page grid
    const GridForm& frame = a3Page().a3frame;
    auto R = [&](const char* address) { return frame.range(ws, QString::fromLatin1(address)); };
    auto fs = [&](double iso, double arial, double other) {
        return FontSizeByFontName(sFontName, iso, arial, other);
    };
    auto attr = [&](const char* member) { return rec.TextByName(QString::fromLatin1(member)); };
    auto merged = [&](const char* address) {
        wb::Range r = R(address);
        r.Merge();
        return r;
    };
    // an attribute into the first cell of a (merged) range
    auto put = [&](const wb::Range& r, const char* member) {
        AttribTextToCell(r.Cells(1, 1), attr(member));
    };
    // one row of six cells from AB: labels as given, members through their texts
    struct Six {
        const char16_t* label;
        const char* member;
    };
    auto six = [&](int row, const std::array<Six, 6>& cells) {
        for (int i = 0; i < 6; ++i) {
            wb::Range c = frame.cell(ws, row, 28 + i);
            if (cells[i].member)
                AttribTextToCell(c, attr(cells[i].member));
            else
                c.setConstant(QString::fromUtf16(cells[i].label ? cells[i].label : u""));
        }
    };

    // the twelve rows of the approval block, the title block and the footer
    ws.Rows(26, 37).Insert();
    wb::Range block = R("A26:AT37");
    block.setNumberFormat(QStringLiteral("General"));
    block.Font().setBold(false);
    block.Font().setColor(0);
    block.Font().setName(sFontName);
    block.Font().setSize(fs(11, 10, 10));
    block.Font().setUnderline(xl::None);
    if (!bAccoFields) R("A26:B36").Font().setColor(16777215);
    block.setWrapText(false);
    block.setShrinkToFit(false);
    block.Interior().setColorIndex(xl::None);
    gorvix_page::setPlannedRowHeights(ws.Rows(1), a3FirstPageRows(), 26, 36);
    ws.Rows(37).setRowHeight(kFooterRowHeight);
    block.setHorizontalAlignment(xl::Center);
    block.setVerticalAlignment(xl::Center);
    R("A29:AT36").Font().setSize(kFrameRowLettering.of(sFontName));

    // the approval block and the right part of the title block
    merged("C26:AA36");
    wb::Range approval = merged("AB26:AG28");
    AttribTextToCell(approval.Cells(1, 1), attr("ObozLURef"));
    approval.Font().setSize(fs(12, 12, 10));
    approval.setHorizontalAlignment(xl::Left);
    approval.setWrapText(true);
    indentAlignedTexts(approval);
    merged("AH26:AH27");
    wb::Range litera = merged("AI26:AL27");
    put(litera, "aAlitRef");
    litera.setHorizontalAlignment(xl::Center);
    wb::Range decision = merged("AM26:AT27");
    put(decision, "aAdocRef");
    decision.setHorizontalAlignment(xl::Center);
    wb::Range customer = merged("AH28:AT28");
    put(customer, "aIcusRef");
    customer.setHorizontalAlignment(xl::Right);
    indentAlignedTexts(customer);
    customer.Font().setSize(kCustomerLettering.of(sFontName));
    wb::Range designation = merged("AH29:AT31");
    put(designation, "aObozRef");
    designation.Font().setSize(fs(20, 18, 10));
    wb::Range name = merged("AH32:AM35");
    put(name, "aNaimRef");
    name.setWrapText(true);
    name.Font().setSize(FontSizeByWordCount(R("AH32").Text(), sFontName));
    wb::Range kind = merged("AH36:AM36");
    put(kind, "aTdocDB");
    kind.Font().setSize(kKindLettering.of(sFontName));
    kind.setShrinkToFit(true);

    for (int r = 29; r <= 36; ++r)
        frame.range(ws, QStringLiteral("AD%1:AE%1").arg(r)).Merge();
    for (int r = 32; r <= 36; ++r)
        frame.range(ws, QStringLiteral("AB%1:AC%1").arg(r)).Merge();

    // the change block: the upper change row stays empty
    auto dateFormat = [&](wb::Range r) {
        r.Font().setSize(fs(7, 7, 10));
        r.setHorizontalAlignment(xl::Center);
        r.setNumberFormat(QStringLiteral("dd.mm.yy"));
        r.setShrinkToFit(true);
    };
    dateFormat(R("AG30"));
    R("AB30").Font().setSize(fs(10, 8, 10));
    R("AB30").setShrinkToFit(false);
    R("AD30:AE30").setShrinkToFit(true);
    six(30, {{{nullptr, "aIzmeRef"},
              {nullptr, "aIzmlRef"},
              {nullptr, "aNdocRef"},
              {nullptr, nullptr},
              {nullptr, nullptr},
              {nullptr, "aIzmdRef"}}});
    six(31, {{{u"Изм.", nullptr},
              {u"Лист", nullptr},
              {u"№ докум.", nullptr},
              {nullptr, nullptr},
              {u"Подп.", nullptr},
              {u"Дата", nullptr}}});
    // the caption «Изм.» of the 7-mm column at the size of its value above, which fits it
    R("AB31").Font().setSize(fs(10, 8, 10));

    // the signature rows; a long surname also covers the signature column of its row
    dateFormat(R("AG32:AG36"));
    R("AB32:AE36").setHorizontalAlignment(xl::Left);
    R("AB32:AC36").Font().setSize(kRoleLettering.of(sFontName));
    R("AB32:AE36").setShrinkToFit(true);
    indentAlignedTexts(R("AB32:AE36"));
    for (const SignatureRow& s : kSignatureRows) {
        six(s.row, {{{s.role, s.roleMember},
                     {nullptr, nullptr},
                     {nullptr, s.surname},
                     {nullptr, nullptr},
                     {nullptr, nullptr},
                     {nullptr, s.date}}});
        if (FontFitLongText(frame.cell(ws, s.row, 30), sFontName) > 14)
            frame.range(ws, QStringLiteral("AD%1:AF%1").arg(s.row)).Merge();
    }

    // literas, sheet, number of sheets (both left to the forming), organisation with the logo
    merged("AN32:AP32").Cells(1, 1).setConstant(QStringLiteral("Лит."));
    merged("AQ32:AR32").Cells(1, 1).setConstant(QStringLiteral("Лист"));
    merged("AS32:AT32").Cells(1, 1).setConstant(QStringLiteral("Листов"));
    LitesInsert(attr("aLiteRef"), R("AN33").Cells(1, 1), R("AO33").Cells(1, 1),
                R("AP33").Cells(1, 1));
    merged("AQ33:AR33");
    merged("AS33:AT33");
    wb::Range firm = merged("AN34:AT36");
    put(firm, "aFirmRef");
    firm.Font().setSize(fs(12, 11, 10));
    firm.setWrapText(true);
    LogoAdd(mWorksheet, sLogoPath, static_cast<float>(firm.Left()), static_cast<float>(firm.Top()),
            static_cast<float>(firm.Width()), static_cast<float>(firm.Height()));

    // the footer line
    merged("A37:AG37");
    wb::Range copied = merged("AH37:AM37");
    copied.Cells(1, 1).setConstant(QStringLiteral("Копировал:"));
    copied.setHorizontalAlignment(xl::Left);
    wb::Range format = merged("AN37:AT37");
    format.Cells(1, 1).setConstant(QStringLiteral("Формат А3"));
    format.setHorizontalAlignment(xl::Right);
    setFooterLine(R("A37:AT37"), sFontName);

    // the left margin stamp: captions in A, values in B
    struct StampRow {
        const char* caption; // nullptr label: one merge over both columns, nothing in it
        const char16_t* label;
        const char* value;
        const char* member; // nullptr: the first-use value
        int vertical;       // 0: as the column has it
    };
    const std::array<StampRow, 8> stamp{{
        {"A1:A6", u"Перв. примен.", "B1:B6", nullptr, 0},
        {"A7:A13", u"Справ. №", "B7:B13", "aSpraRef", 0},
        {"A14:B15", nullptr, nullptr, nullptr, 0},
        {"A16:A19", u"Подп. и дата", "B16:B19", "aInddRef", xl::Top},
        {"A20:A22", u"Инв. № дубл.", "B20:B22", "aInduRef", 0},
        {"A23:A26", u"Взам. инв. №", "B23:B26", "aInvzRef", xl::Center},
        {"A27:A31", u"Подп. и дата", "B27:B31", "aInpdRef", xl::Top},
        {"A32:A36", u"Инв. № подл.", "B32:B36", "aInpoRef", 0},
    }};
    for (const StampRow& s : stamp) {
        wb::Range caption = merged(s.caption);
        if (!s.label) continue;
        caption.Cells(1, 1).setConstant(QString::fromUtf16(s.label));
        caption.Font().setSize(kFrameRowLettering.of(sFontName));
        wb::Range value = merged(s.value);
        if (s.vertical == xl::Top)
            setTopWithClearance(value);
        else if (s.vertical)
            value.setVerticalAlignment(s.vertical);
        if (s.member) {
            put(value, s.member);
            continue;
        }
        // the first-use designation and the project index side by side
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
    frame.mergeWideCells(ws, 26, 37, 3, frame.columns());
}

void clsGorvix::PageA3Next(long nSheet, wb::Range& oPage, clsAttDoc* oAD, const QString& sFontName,
                           const QString& sSheetText)
{
    wb::Worksheet& ws = need(oPage.sheetPtr());
    clsAttDoc& rec = needRecord(oAD);
    // the frame's cells in its own letters, on the page grid
    const GridForm& frame = a3Page().a3frame;
    auto B = [&](const char* address) { return frame.at(oPage, QString::fromLatin1(address)); };
    auto fs = [&](double iso, double arial, double other) {
        return FontSizeByFontName(sFontName, iso, arial, other);
    };
    auto attr = [&](const char* member) { return rec.TextByName(QString::fromLatin1(member)); };
    auto merged = [&](const char* address) {
        wb::Range r = B(address);
        r.Merge();
        return r;
    };

    // the column header of the first page, repeated
    gorvix_page::rows(oPage, 2, 3).Insert();
    gorvix_page::setPlannedRowHeights(oPage, a3NextPageRows(), 2, 3);
    frame.range(ws, u"C1:AT2").Copy(B("C2:AT3"));

    gorvix_page::insertFrameBottom(oPage, sFontName, mFontItalic, kFrameRowLettering.of(sFontName));

    // the change block: a change shows here only when it concerns some sheets
    const QString marker = attr("aIzmlRef");
    auto change = [&](const wb::Range& r, const char* member) {
        const QString f = IzmFormula(marker, attr(member));
        if (IsCellReference(marker) && f.startsWith(QLatin1String("=IF(")))
            r.Cells(1, 1).setFormulaR1C1(f);
        else
            AttribTextToCell(r.Cells(1, 1), f);
    };
    auto dateFormat = [&](wb::Range r) {
        r.Font().setSize(fs(7, 7, 10));
        r.setHorizontalAlignment(xl::General);
        r.setNumberFormat(QStringLiteral("dd.mm.yy"));
        r.setShrinkToFit(true);
    };
    merged("C32:AA35");
    wb::Range upperDoc = merged("AD32:AE32");
    change(merged("AB33:AB34"), "aIzmeRef");
    change(merged("AC33:AC34"), "aIzmlRef");
    wb::Range doc = merged("AD33:AE34");
    change(doc, "aNdocRef");
    doc.setShrinkToFit(true);
    upperDoc.setShrinkToFit(true);
    merged("AF33:AF34");
    dateFormat(B("AG32"));
    change(B("AG33"), "aIzmdRef");
    wb::Range date = merged("AG33:AG34");
    dateFormat(date);
    B("AB35").Font().setSize(fs(10, 8, 10));
    B("AB35").setShrinkToFit(false);
    merged("AD35:AE35");
    const char16_t* labels[] = {u"Изм.", u"Лист", u"№ докум.", u"", u"Подп.", u"Дата"};
    for (int i = 0; i < 6; ++i)
        frame.cell(ws, oPage.Row() + 34, 28 + i).setValue(QString::fromUtf16(labels[i]));
    wb::Range designation = merged("AH32:AS35");
    AttribTextToCell(designation.Cells(1, 1), attr("aObozRef"));
    designation.Font().setSize(fs(20, 18, 10));
    designation.setVerticalAlignment(xl::Center);
    wb::Range label = merged("AT32:AT33");
    label.Cells(1, 1).setConstant(QStringLiteral("Лист"));
    label.setVerticalAlignment(xl::Center);
    gorvix_page::setPlannedRowHeights(oPage, a3NextPageRows(), 32, 35);
    wb::Range number = merged("AT34:AT35");
    if (sSheetText.isEmpty())
        number.Cells(1, 1).setValue(static_cast<double>(nSheet));
    else
        number.Cells(1, 1).setConstant(sSheetText);
    number.setVerticalAlignment(xl::Center);
    number.Font().setSize(fs(12, 11, 10));

    // the lower margin stamp, from the bottom up, and the duplicate's fields of the first page
    struct StampPart {
        const char* caption;
        const char16_t* label;
        const char* value;
        const char* member;
        int vertical; // 0: as the column has it
    };
    const std::array<StampPart, 3> stamp{{
        {"A31:A35", u"Инв. № подл.", "B31:B35", "aInpoRef", 0},
        {"A27:A30", u"Подп. и дата", "B27:B30", "aInpdRef", xl::Top},
        {"A24:A26", u"Взам. инв. №", "B24:B26", "aInvzRef", xl::Center},
    }};
    for (const StampPart& s : stamp) {
        wb::Range caption = merged(s.caption);
        caption.Cells(1, 1).setConstant(QString::fromUtf16(s.label));
        caption.Font().setSize(kFrameRowLettering.of(sFontName));
        wb::Range value = merged(s.value);
        AttribTextToCell(value.Cells(1, 1), attr(s.member));
        if (s.vertical == xl::Top)
            setTopWithClearance(value);
        else if (s.vertical)
            value.setVerticalAlignment(s.vertical);
    }
    ws.range(QStringLiteral("A16:B22")).Copy(B("A17:B23"));
    // the frame's cells that lie over several columns of the grid, each as one
    frame.mergeWideCells(ws, oPage.Row() + 31, oPage.Row() + 35, 3, frame.columns());
}
