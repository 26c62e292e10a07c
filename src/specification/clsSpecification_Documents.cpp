// The document rows of a specification sheet: a document added or deleted, and the presence of a
// document tested.

#include "specification/clsSpecification.h"

#include "core/Messages.h"
#include "platform/runtime/Text.h"
#include "platform/workbook/RangeFormat.h"
#include "platform/workbook/Workbook.h"
#include "sheets/clsGorvix.h"
#include "specification/clsSpecification_Support.h"

using namespace specws;

namespace {

// Ends the designation of an approval sheet. DocumentAdd uses it to step past the approval sheet
// of an earlier document kind; the suffix written to a new row comes from the caller in sLU.
const QString kLU = QStringLiteral("-ЛУ");

// Rows of these three sections are matched by their whole designation, documentation rows by their
// code alone. PresenceOfDocument returns an empty table for a section of neither sort.
bool IsItemSection(const QString& s)
{
    return s == QStringLiteral("Комплексы") || s == QStringLiteral("Сборочные единицы") ||
           s == QStringLiteral("Детали");
}

} // namespace

// Scans from the heading equal to sSect down to the next underlined row and pairs each designation
// with the first row of arrCDocs that matches it. Documentation gives rows of 11 fields, the item
// sections give pairs of format and designation. The result keeps the sheet order and leaves out
// rows that arrCDocs does not know.
clsSpecification::Table
clsSpecification::PresenceOfDocument(Sheet& oWorksheet, const QString& sSect, const Table& arrCDocs)
{
    Table found;
    if (!oWorksheet) return found;
    wb::Worksheet& ws = *oWorksheet;
    const QString member = QStringLiteral("PresenceOfDocument");
    const bool docs = sSect == kDocumentation;
    QString d;
    if (docs) {
        if (const std::optional<QString> missing = ListDesignation(ws, d)) {
            ReportMissingTitle(member, *missing);
            return found;
        }
    }
    Columns c;
    if (!NeedColumns(ws, c, member)) return found;
    const int last = LastRow(ws);
    for (int r = 2; r < last; ++r) {
        if (Trimmed(ws, r, c.na) != sSect) continue;
        while (r < last) {
            ++r;
            if (Underlined(ws, r, c.na)) return found;
            const QString oboz = Trimmed(ws, r, c.ob);
            if (oboz.isEmpty()) continue;
            QString format = Shown(ws, r, c.fr);
            // The mark "*)" in the format cell means that the format stands in the note, so it is
            // read from there.
            if (format == QStringLiteral("*)")) format = Trimmed(ws, r, c.pr);
            if (docs) {
                QString code = oboz;
                // Cutting the sheet's own designation leaves the bare code: with d "АБВГ.1" the
                // cell "АБВГ.1 СБ" gives "СБ" after the trim, and that is compared with field 4.
                if (!d.isEmpty()) code.replace(d, QString());
                code = rt::Trim(code);
                for (const QStringList& entry : arrCDocs) {
                    if (entry.value(4) != code) continue;
                    QStringList e(11);
                    e[0] = entry.value(0);
                    e[2] = entry.value(2);
                    e[3] = QStringLiteral("00");
                    e[4] = entry.value(4);
                    e[7] = format;
                    e[9] = entry.value(9);
                    e[10] = entry.value(9);
                    found.append(e);
                    break;
                }
            } else if (IsItemSection(sSect)) {
                for (const QStringList& entry : arrCDocs) {
                    if (entry.value(1) != oboz) continue;
                    found.append(QStringList{format, entry.value(1)});
                    break;
                }
            }
        }
    }
    return found;
}

// Looks through the whole designation column, not just the documentation section. The blank put
// before the code requires that the code follow a blank in the cell.
bool clsSpecification::LuExist(Sheet& oWorksheet, const QString& sCodeLU)
{
    if (!oWorksheet) return false;
    wb::Worksheet& ws = *oWorksheet;
    const int cOb = NeedColumn(ws, kTitleOboz, QStringLiteral("LuExist"));
    if (!cOb) return false;
    return !FindIn(ws.Columns(cOb), u' ' + sCodeLU, false).isNothing();
}

// Keeps the documentation rows in the order of arrDocs, so the position of a kind in that table
// decides where its row goes. An index outside the table, an unreadable designation or an absent
// column ends the call before the sheet is changed.
void clsSpecification::DocumentAdd(Sheet& oWorksheet, clsGorvix& oGorvix, const QString& sFrmt,
                                   const Table& arrDocs, int iLstIndex, bool& bNoWorkSheetChange,
                                   const QString& sLU)
{
    if (!oWorksheet || iLstIndex < 0 || iLstIndex >= arrDocs.size()) return;
    wb::Worksheet& ws = *oWorksheet;
    const QString member = QStringLiteral("DocumentAdd");
    QString d;
    if (const std::optional<QString> missing = ListDesignation(ws, d)) {
        ReportMissingTitle(member, *missing);
        return;
    }
    Columns c;
    if (!NeedColumns(ws, c, member)) return;
    SheetChange change(ws, &bNoWorkSheetChange);
    change.begin();
    const QString oboz = d + u' ' + arrDocs.at(iLstIndex).value(4);

    int h = RowHeaderFind(oWorksheet, oGorvix, kDocumentation, c.na, true);
    ws.view().scrollRow = h;
    int r = h + 1;
    // The kinds present are looked for inside the documentation section only.
    const int end = SectionEnd(ws, h, c.na);
    const wb::Range section =
        end > h ? ws.range(ws.Cells(h + 1, c.ob), ws.Cells(end, c.ob)) : wb::Range();
    bool ended = false;
    // With the kinds СП, СБ, ВО in this order and СБ to be added, a СП on the sheet moves r below
    // itself, and a ВО moves r to its own row and ends the search, so the new row lands between
    // them.
    for (int i = 0; i < arrDocs.size() && !ended && !section.isNothing(); ++i) {
        const QString code = arrDocs.at(i).value(4);
        if (code.isEmpty()) continue;
        const wb::Range hit = FindIn(section, u' ' + code, false);
        if (hit.isNothing()) continue;
        r = hit.Row();
        if (i > iLstIndex) {
            ended = true;
        } else if (i == iLstIndex && sLU.isEmpty()) {
            // The document is already there and no approval sheet is asked for, so only its format
            // is rewritten. This path returns early and has to call finish itself.
            WriteFormat(ws, r, c.fr, c.pr, sFrmt);
            change.finish(oWorksheet, oGorvix);
            return;
        } else if (i == iLstIndex) {
            r = r + 1;
            ended = true;
        } else {
            r = r + 1;
            const wb::Range lu = FindIn(section, u' ' + code + kLU, false);
            if (!lu.isNothing()) r = lu.Row() + 1;
        }
    }
    if (!ended) {
        if (UniformText(ws.Rows(r + 1))) RowInsert(oWorksheet, r);
        // Here r is still right below the heading. The extra row keeps an empty row between the
        // heading and the first entry.
        if (Underlined(ws, r - 1, c.na)) {
            RowInsert(oWorksheet, r);
            r = r + 1;
        }
    }
    // past the continuation rows of the entry above
    for (;; ++r) {
        if (!Trimmed(ws, r, c.ob).isEmpty()) break;
        if (Trimmed(ws, r, c.na).isEmpty() && Trimmed(ws, r, c.pr).isEmpty()) break;
    }
    RowInsert(oWorksheet, r);
    WriteFormat(ws, r, c.fr, c.pr, sFrmt);
    ws.Cells(r, c.ob).setValue(oboz + sLU);
    QString name = arrDocs.at(iLstIndex).value(6);
    if (!sLU.isEmpty()) name += QStringLiteral(".") + kCrLf + QStringLiteral("Лист утверждения");
    // Each line of the name takes a row of its own; only the first row carries the format and the
    // designation.
    const QStringList lines = name.split(kCrLf);
    ws.Cells(r, c.na).setValue(lines.first());
    for (int k = 1; k < lines.size(); ++k) {
        RowInsert(oWorksheet, r + k);
        ws.Cells(r + k, c.na).setValue(lines.at(k));
    }
    change.finish(oWorksheet, oGorvix);
}

// Makes at most two passes: one for sOboz and, if sLU is given, one for sOboz with sLU appended.
// Both strings are changed for the caller: after "X СБ" and "-ЛУ" they hold "X СБ-ЛУ" and an empty
// text. The empty sLU is also what ends the second pass.
void clsSpecification::DocumentDel(Sheet& oWorksheet, clsGorvix& oGorvix, const QString& sSect,
                                   QString& sOboz, bool& bNoWorkSheetChange, QString& sLU)
{
    if (!oWorksheet || sOboz.isEmpty()) return;
    wb::Worksheet& ws = *oWorksheet;
    const QString member = QStringLiteral("DocumentDel");
    Columns c;
    if (!NeedColumns(ws, c, member)) return;
    SheetChange change(ws, &bNoWorkSheetChange);
    // A failure stops the deletion where it is: the rows below may no longer hold the entry.
    try {
        int last = LastRow(ws);
        const int h = RowHeaderFind(oWorksheet, oGorvix, sSect, c.na, false);
        if (h == 0) return;
        bool deleted = false;
        int r = h;
        for (;;) {
            if (Shown(ws, r, c.ob) != sOboz) {
                ++r;
                if (r > last || Underlined(ws, r, c.na)) {
                    if (sLU.isEmpty()) break;
                    // the document is missing: its approval sheet alone may be there
                    sOboz += sLU;
                    sLU.clear();
                    r = h;
                }
                continue;
            }
            if (!deleted) change.alertsOff();
            deleted = true;
            change.begin();
            ws.Rows(r).Delete();
            // Deleting moves the rows below up, so r stays and the loop looks at the row that took
            // its place. It goes on through continuation rows and stops at a designation, at a
            // heading or at an empty row.
            for (;;) {
                if (!Trimmed(ws, r, c.ob).isEmpty()) break;
                if (!Trimmed(ws, r, c.na).isEmpty()) {
                    if (Underlined(ws, r, c.na) ||
                        UniformText(ws.range(ws.Cells(r, kColFormat), ws.Cells(r, kColOboz))))
                        break;
                } else if (!(AllEmpty(ws.range(ws.Cells(r, kColFormat), ws.Cells(r, kColName))) &&
                             !Trimmed(ws, r, c.pr).isEmpty())) {
                    break;
                }
                ws.Rows(r).Delete();
                if (RowEmpty(ws, r)) break;
            }
            // Two empty rows in a row would be left where the entry stood, so one is taken out.
            if (AllEmpty(ws.Rows(r, r + 1))) ws.Rows(r).Delete();
            if (sLU.isEmpty()) break;
            sOboz += sLU;
            // The sheet is shorter now, and the second pass needs the new limit.
            last = LastRow(ws);
            sLU.clear();
        }
        // Nothing was deleted, so begin was not called and there is no change to finish.
        if (!deleted) return;
        change.finish(oWorksheet, oGorvix);
    } catch (const std::exception& e) {
        velto::ReportFailure(member, e);
    }
}
