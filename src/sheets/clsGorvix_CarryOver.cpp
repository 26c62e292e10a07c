// Section headings and notes blocks moved to the start of a page of an edit-form sheet, before
// the sheet is formed: the variable-data section and the installation-notes blocks, whose
// circuit-diagram document then refers to the page the block begins on.

#include "sheets/GorvixLayoutSupport.h"
#include "sheets/clsGorvix.h"

#include "platform/runtime/Like.h"
#include "platform/runtime/Text.h"

using namespace gorvix_layout;
namespace xl = wb::xl;

namespace {

const QString kNotesMark = QStringLiteral("Устанавливают п");
const QString kNotesByDocument = QStringLiteral("Устанавливают по ");
const QString kNotesAtAssembly = QStringLiteral("Устанавливают при электромонтаже");
// any circuit diagram: a designation ending in a blank or a digit and "Э3"
const QString kAnyCircuitDiagram = QStringLiteral("*[ 0-9]Э3");
const QString kPageReference = QStringLiteral("См. лист ");

// The page rule of the edit form: page 1 is rows 1 to rows1, every further page rows2 rows.
bool lastRowOfPage(int t, int rows1, int rows2)
{
    return t >= rows1 && (t - rows1) % rows2 == 0;
}

int pageOfRow(int row, int rows1, int rows2)
{
    return row <= rows1 ? 1 : 2 + (row - rows1 - 1) / rows2;
}

bool rowIsEmpty(wb::Worksheet& ws, int row)
{
    return ws.Rows(row).Text().isEmpty();
}

// A text compared literally by the Like operator.
QString literalPattern(const QString& s)
{
    QString p;
    for (QChar c : s) {
        if (c == u'*' || c == u'?' || c == u'#' || c == u'[')
            p += u'[' + QString(c) + u']';
        else
            p += c;
    }
    return p;
}

// The pattern of the document a notes heading names; `keep` when the heading names none.
QString documentPatternOf(const QString& heading, const QString& keep)
{
    if (heading.contains(kNotesByDocument, Qt::CaseInsensitive)) {
        QString designation = heading;
        designation.remove(kNotesByDocument, Qt::CaseInsensitive);
        return literalPattern(rt::Trim(designation));
    }
    if (heading.contains(kNotesAtAssembly, Qt::CaseInsensitive)) return kAnyCircuitDiagram;
    return keep;
}

} // namespace

int clsGorvix::CarryOverOnNewPage(Sheet& oWorksheet, int& row, int ContentRows1, int ContentRows2,
                                  int nHeadRows)
{
    wb::Worksheet& ws = need(oWorksheet);
    AlertsOff quiet(appOf(ws));
    const int r0 = row;
    // the run of empty rows right above the heading, never into the header
    int s = r0;
    while (s - 1 > nHeadRows && rowIsEmpty(ws, s - 1))
        --s;
    if (s < r0) ws.Rows(s, r0 - 1).Delete();
    int t = s - 1;
    while (!lastRowOfPage(t, ContentRows1, ContentRows2))
        ++t;
    int at = s;
    if (t != s - 1) {
        // the first row under the header gets one row above it; any other heading goes to
        // the second row of the next page
        const int e = s == nHeadRows + 1 ? s : t + 1;
        wb::Range inserted = ws.Rows(s, e);
        inserted.Insert();
        inserted.setRowHeight(kEditRowHeight);
        inserted.setOrientation(0);
        at = e + 1;
    }
    row = at;
    return pageOfRow(at, ContentRows1, ContentRows2);
}

bool clsGorvix::MovingSectionsOnNewPage(Sheet& oWorksheet, const QString& sColOboz,
                                        const QString& sPeda, int ContentRows1, int ContentRows2,
                                        int nHeadRows, const QString& sUsta,
                                        const QString& sColPrim, long nFirstSheet)
{
    return velto::CatchFailure(dllFailure("MovingSectionsOnNewPage"), [&] {
        wb::Worksheet& ws = need(oWorksheet);
        if (sUsta.isEmpty()) {
            // the variable-data section: its first mark alone
            wb::Range found = ws.Cells().Find(sPeda, {}, 0, xl::Part);
            if (found.isNothing()) return;
            found.Font().setUnderline(xl::UnderlineSingle);
            found.setHorizontalAlignment(xl::Center);
            int r = found.Row();
            CarryOverOnNewPage(oWorksheet, r, ContentRows1, ContentRows2, nHeadRows);
            return;
        }

        wb::Range designations = ws.range(sColOboz + u':' + sColOboz);
        const int colOboz = designations.Column();
        const int colPrim = ws.range(sColPrim + u':' + sColPrim).Column();
        auto findHeading = [&](const wb::Range& after) {
            wb::Range h = designations.Find(kNotesMark, after, 0, xl::Part);
            if (h.isNothing()) h = ws.Cells().Find(kNotesMark, after, 0, xl::Part);
            return h;
        };
        QString pattern;
        wb::Range heading = findHeading({});
        if (!heading.isNothing()) pattern = documentPatternOf(heading.Text(), pattern);

        int documentRow = 0;
        for (int r = 2; r <= ws.UsedRange().RowsCount(); ++r) {
            const QString text = ws.Cells(r, colOboz).Text();
            if (text.isEmpty()) continue;
            if (!pattern.isEmpty() && rt::Like(text.toUpper(), pattern.toUpper())) {
                documentRow = r;
            } else if (!sPeda.isEmpty() && text.contains(sPeda, Qt::CaseInsensitive)) {
                CarryOverOnNewPage(oWorksheet, r, ContentRows1, ContentRows2, nHeadRows);
            } else if (text.contains(kNotesMark, Qt::CaseInsensitive)) {
                // the heading over the designation and name columns
                wb::Range both = ws.range(ws.Cells(r, colOboz), ws.Cells(r, colOboz + 1));
                both.Font().setUnderline(xl::UnderlineSingle);
                both.Font().setColorIndex(xl::Automatic);
                both.setHorizontalAlignment(xl::Center);
                both.Merge();
                // where the document's reference goes: its own empty note, a fresh row after
                // its note lines, or the row of an older reference
                int referenceRow = 0;
                if (documentRow > 0) {
                    referenceRow = documentRow;
                    for (;; ++referenceRow) {
                        const QString note = rt::Trim(ws.Cells(referenceRow, colPrim).Text());
                        if (note.isEmpty() || note.startsWith(kPageReference, Qt::CaseInsensitive))
                            break;
                    }
                    if (referenceRow > documentRow &&
                        rt::Trim(ws.Cells(referenceRow, colPrim).Text()).isEmpty()) {
                        ws.Rows(referenceRow).Insert();
                        ++r;
                    }
                }
                const int page =
                    CarryOverOnNewPage(oWorksheet, r, ContentRows1, ContentRows2, nHeadRows);
                if (documentRow > 0)
                    ws.Cells(referenceRow, colPrim)
                        .setConstant(kPageReference + QString::number(page + nFirstSheet - 1));
                documentRow = 0;
                wb::Range next = findHeading(ws.Cells(r, colOboz));
                if (!next.isNothing()) pattern = documentPatternOf(next.Text(), pattern);
            }
        }
    });
}
