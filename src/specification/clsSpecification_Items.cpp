// The item rows of a specification sheet: items read from a section, kits, assemblies and parts
// added, standard and purchased items added and deleted, sizes and units.

#include "specification/clsSpecification.h"

#include "core/Messages.h"
#include "platform/runtime/Like.h"
#include "platform/runtime/Text.h"
#include "platform/workbook/RangeFormat.h"
#include "platform/workbook/Workbook.h"
#include "sheets/clsGorvix.h"
#include "specification/clsSpecification_Support.h"

using namespace specws;

namespace {

// Stands for a line break in the text given to KomsSborDetaAdd, which splits the name into rows
// there.
const QChar kPilcrow(0x00B6);

// The sections whose entries are known by their names.
const QStringList& NamedSections()
{
    // The list is built on the first call and shared by later ones. StanPrchMateDelete limits its
    // search to these sections.
    static const QStringList sections{QStringLiteral("Стандартные изделия"),
                                      QStringLiteral("Прочие изделия"),
                                      QStringLiteral("Материалы")};
    return sections;
}

} // namespace

// Returns the format of the first row in the section with this designation, or an empty text. If
// sOboz comes in empty and sTcod is given, sOboz is filled with the list's designation, a blank
// and the code, and the caller gets it back in that form.
QString clsSpecification::SizeFromSpec(Sheet& oWorksheet, const QString& sSect, QString& sOboz,
                                       const QString& sTcod)
{
    QString result;
    if (!oWorksheet) return result;
    wb::Worksheet& ws = *oWorksheet;
    const QString member = QStringLiteral("SizeFromSpec");
    if (sOboz.isEmpty() && !sTcod.isEmpty()) {
        QString d;
        if (const std::optional<QString> missing = ListDesignation(ws, d)) {
            ReportMissingTitle(member, *missing);
            return result;
        }
        sOboz = d + u' ' + sTcod;
    }
    Columns c;
    if (!NeedColumns(ws, c, member)) return result;
    const int last = LastRow(ws);
    for (int r = 2; r <= last; ++r) {
        if (Trimmed(ws, r, c.na) != sSect) continue;
        for (++r; r <= last; ++r) {
            if (Underlined(ws, r, c.na)) return result;
            if (Trimmed(ws, r, c.ob) != sOboz) continue;
            result = Trimmed(ws, r, c.fr);
            if (result == QStringLiteral("*)")) {
                // The format cell holds only the mark, so the note supplies the size without it:
                // "*) А4х3" gives "А4х3".
                result = rt::Trim(Shown(ws, r, c.pr).remove(QStringLiteral("*)")));
                return result;
            }
        }
    }
    return result;
}

// Finds a material by its name, whose lines are separated by kCrLf and stand in successive rows,
// and returns the note from the first of these rows. The search stays between the section heading
// and the next underlined row.
QString clsSpecification::UnitFromSpec(Sheet& oWorksheet, const QString& sSect,
                                       const QString& sMate)
{
    QString result;
    if (!oWorksheet) return result;
    wb::Worksheet& ws = *oWorksheet;
    const QString member = QStringLiteral("UnitFromSpec");
    const int cNa = NeedColumn(ws, kTitleNaim, member);
    if (!cNa) return result;
    const int cPr = NeedColumn(ws, kTitlePrimB, member);
    if (!cPr) return result;
    const int last = LastRow(ws);
    const QStringList lines = sMate.split(kCrLf);
    for (int r = 2; r <= last; ++r) {
        if (Trimmed(ws, r, cNa) != sSect) continue;
        for (++r; r <= last; ++r) {
            if (Underlined(ws, r, cNa)) return result;
            if (Trimmed(ws, r, cNa) != lines.first()) continue;
            result = Shown(ws, r, cPr);
            if (lines.size() == 1) continue;
            // For a name of three lines where the first two agree and the third does not, k ends
            // at 2. Then r moves on by 1 and the loop adds 1 more, so no row already matched is
            // tested again.
            int k = 1;
            while (k < lines.size() && Shown(ws, r + k, cNa) == lines.at(k))
                ++k;
            if (k == lines.size()) return result;
            result.clear();
            r = r + k - 1; // the scan goes on at the differing row
        }
    }
    return result;
}

// Puts an entry into its section in ascending order of designations. The text before the first
// blank of sObozNaim is the designation and the rest is the name; a text without a blank changes
// nothing. An entry with the same designation is replaced.
void clsSpecification::KomsSborDetaAdd(Sheet& oWorksheet, clsGorvix& oGorvix, const QString& sSect,
                                       const QString& sFrmt, const QString& sObozNaim,
                                       bool& bNoWorkSheetChange)
{
    if (!oWorksheet) return;
    const int p = sObozNaim.indexOf(u' ');
    if (p < 0) return;
    wb::Worksheet& ws = *oWorksheet;
    Columns c;
    if (!NeedColumns(ws, c, QStringLiteral("KomsSborDetaAdd"))) return;
    const QString oboz = sObozNaim.left(p);
    QString name = sObozNaim.mid(p + 1);
    name.replace(kPilcrow, kCrLf);

    SheetChange change(ws, &bNoWorkSheetChange);
    change.begin();
    change.alertsOff();
    const int last = ws.Cells().SpecialCells(wb::xl::LastCell).Row();
    const int h = RowHeaderFind(oWorksheet, oGorvix, sSect, c.na, true);
    ws.view().scrollRow = h;
    int r = h + 1;
    // How the search ended. The initial value serves both for a greater designation found, where
    // the new entry goes before it, and for the end of the sheet.
    enum class Next { Replace, BeforeHeading, PassContinuation } next = Next::PassContinuation;
    for (;;) {
        if (Underlined(ws, r, c.na)) {
            next = Next::BeforeHeading;
            break;
        }
        const QString present = Shown(ws, r, c.ob);
        if (!present.isEmpty()) {
            // The comparison goes by character codes, so "А.10" comes before "А.2". The rows have
            // to be in this order already for the place found to be right.
            const int cmp = oboz.compare(present, Qt::CaseSensitive);
            if (cmp < 0) break;
            if (cmp == 0) {
                next = Next::Replace;
                break;
            }
        }
        if (++r > last) break;
    }
    bool passOver = true;
    if (next == Next::Replace) {
        ws.Rows(r).Delete();
        // After the entry's first row, its continuation rows go too: those with a name or a note
        // but neither format nor designation. The new entry then takes the same place.
        while (Shown(ws, r, c.fr).isEmpty() && Shown(ws, r, c.ob).isEmpty() &&
               (!Shown(ws, r, c.na).isEmpty() || !Shown(ws, r, c.pr).isEmpty()))
            ws.Rows(r).Delete();
    } else if (next == Next::BeforeHeading) {
        // right after the last entry; one empty row stays below the heading above
        while (RowEmpty(ws, r - 1) && !Underlined(ws, r - 2, c.na))
            --r;
        if (RowEmpty(ws, r))
            passOver = false; // the empty row stays below the new entry
        else
            RowInsert(oWorksheet, r);
    }
    if (passOver) {
        for (;; ++r) {
            if (!Trimmed(ws, r, c.ob).isEmpty()) break;
            if (Trimmed(ws, r, c.na).isEmpty() && Trimmed(ws, r, c.pr).isEmpty()) break;
        }
    }
    RowInsert(oWorksheet, r);
    WriteFormat(ws, r, c.fr, c.pr, sFrmt);
    ws.Cells(r, c.ob).setValue(oboz);
    const QStringList lines = name.split(kCrLf);
    ws.Cells(r, c.na).setValue(lines.first());
    for (int k = 1; k < lines.size(); ++k) {
        RowInsert(oWorksheet, r + k);
        ws.Cells(r + k, c.na).setValue(lines.at(k));
    }
    change.finish(oWorksheet, oGorvix);
}

// Returns names with their lines joined by kCrLf, the form in which UnitFromSpec and
// StanPrchMateAdd split them again. Rows "Болт" with quantity 4, "М6" without one and "Гайка" with
// 2 give two items. If there is none, the list holds one empty text.
QStringList clsSpecification::ItemsFromSection(Sheet& oWorksheet, const QString& sSect)
{
    QStringList items{QString()};
    if (!oWorksheet) return items;
    wb::Worksheet& ws = *oWorksheet;
    const QString member = QStringLiteral("ItemsFromSection");
    const int cNa = NeedColumn(ws, kTitleNaim, member);
    if (!cNa) return items;
    const int cKo = NeedColumn(ws, kTitleKol, member);
    if (!cKo) return items;
    const wb::Range h = FindIn(ws.Columns(cNa), sSect);
    if (h.isNothing()) return items;
    const int last = LastRow(ws);
    QStringList found;
    int r = h.Row() + 1;
    while (r <= last) {
        if (Underlined(ws, r, cNa)) break;
        QString name = Trimmed(ws, r, cNa);
        if (!name.isEmpty() && !Shown(ws, r, cKo).isEmpty()) {
            for (++r; r <= last && Shown(ws, r, cKo).isEmpty() && !Trimmed(ws, r, cNa).isEmpty();
                 ++r)
                name += kCrLf + Trimmed(ws, r, cNa);
            found.append(name);
            // The inner loop already stands on the first row after the item, so r must not advance
            // again.
            continue;
        }
        ++r;
    }
    return found.isEmpty() ? items : found;
}

// Adds an item with quantity 1 at the top of its section, or, if the text is already there, only
// rewrites its unit. An empty text changes nothing.
void clsSpecification::StanPrchMateAdd(Sheet& oWorksheet, clsGorvix& oGorvix, const QString& sSect,
                                       const QString& sText, const QString& sUnit,
                                       bool& bNoWorkSheetChange)
{
    if (!oWorksheet || sText.isEmpty()) return;
    wb::Worksheet& ws = *oWorksheet;
    const QString member = QStringLiteral("StanPrchMateAdd");
    // The name, quantity and note cells by their titles, so that on form B the unit goes into
    // the note column, not into a quantity column of an execution.
    const int cNa = NeedColumn(ws, kTitleNaim, member);
    if (!cNa) return;
    const int cKo = NeedColumn(ws, kTitleKol, member);
    if (!cKo) return;
    const int cPr = NeedColumn(ws, kTitlePrimB, member);
    if (!cPr) return;

    SheetChange change(ws, &bNoWorkSheetChange);
    change.begin();
    const int h = RowHeaderFind(oWorksheet, oGorvix, sSect, cNa, true);
    ws.view().scrollRow = h;
    // Leaves the row right below the heading untouched.
    const int r = h + 2;
    const wb::Range present = NaimRowsFind(oWorksheet, sText, r, SectionEnd(ws, h, cNa));
    int first = r;
    if (present.isNothing()) {
        RowInsert(oWorksheet, r);
        const QStringList lines = sText.split(kCrLf);
        // The lines are inserted from last to first at the same row, each pushing the others down.
        // For two lines they end up in r and r + 1, and the row inserted before the loop stays
        // empty below them.
        for (int k = int(lines.size()) - 1; k >= 0; --k) {
            RowInsert(oWorksheet, r);
            ws.Cells(r, cNa).setValue(lines.at(k));
        }
        wb::Range names = ws.range(ws.Cells(r, cNa), ws.Cells(r + int(lines.size()) - 1, cNa));
        names.setHorizontalAlignment(wb::xl::Left);
        names.setNumberFormat(QStringLiteral("@"));
        ws.Cells(r, cKo).setValue(1);
    } else {
        first = present.Row();
        ws.view().scrollRow = first;
    }
    wb::Range unit = ws.Cells(first, cPr);
    unit.setHorizontalAlignment(sUnit.isEmpty() ? wb::xl::Center : wb::xl::Left);
    unit.setValue(sUnit);
    // A unit that ends with a digit, such as "м2", gets that last character raised. Otherwise the
    // raised font is switched off, which matters when an existing entry had such a unit before.
    if (rt::Like(sUnit, QStringLiteral("*#")))
        unit.Characters(int(sUnit.size()), 1).Font().setSuperscript(true);
    else
        unit.Font().setSuperscript(false);
    change.finish(oWorksheet, oGorvix);
}

// Deletes all rows of the matching entry and returns whether one was found; if not, a warning is
// shown. The change is finished in both cases, since begin has already been called.
bool clsSpecification::StanPrchMateDelete(Sheet& oWorksheet, clsGorvix& oGorvix,
                                          const QString& sText, bool& bNoWorkSheetChange)
{
    if (!oWorksheet) return false;
    wb::Worksheet& ws = *oWorksheet;
    const int cNa = NeedColumn(ws, kTitleNaim, QStringLiteral("StanPrchMateDelete"));
    if (!cNa) return false;
    SheetChange change(ws, &bNoWorkSheetChange);
    change.begin();
    // Only an entry of the sections of standard items, other items and materials is deleted.
    wb::Range found;
    for (const QString& sect : NamedSections()) {
        const int h = RowHeaderFind(oWorksheet, oGorvix, sect, cNa, false);
        if (h == 0) continue;
        const wb::Range hit = NaimRowsFind(oWorksheet, sText, h + 1, SectionEnd(ws, h, cNa));
        // Of the hits in the three sections the one highest on the sheet is kept, whatever the
        // order of the section list.
        if (!hit.isNothing() && (found.isNothing() || hit.Row() < found.Row())) found = hit;
    }
    bool deleted = false;
    if (found.isNothing()) {
        velto::WarningBox(QStringLiteral("Запись для удаления не найдена!"));
    } else {
        change.screenOn();
        change.alertsOff();
        // The row number is taken before the deletion, as the place is needed afterwards to remove
        // an empty row left there.
        const int first = found.Row();
        found.EntireRow().Delete();
        if (RowEmpty(ws, first)) ws.Rows(first).Delete();
        deleted = true;
    }
    change.finish(oWorksheet, oGorvix);
    return deleted;
}
