// What the members of clsSpecification share: the titles, headings and columns of a specification
// sheet, its last row and the missing title reported.

#include "specification/clsSpecification_Support.h"

#include "core/Context.h"
#include "core/Messages.h"
#include "core/Settings.h"
#include "platform/runtime/Text.h"
#include "platform/workbook/RangeFormat.h"
#include "sheets/clsGorvix.h"

namespace specws {

// Locates the columns of a specification sheet by their titles, reads and tests its cells, and
// guards the application state while the sheet is changed. The column lookups all go through
// HeaderColumn and FindIn, and the Need functions add a report when a title is missing. Section
// code relies on one convention: a single underline in the name column marks a heading.
// SheetChange saves the state when built; begin() comes before the edits and finish() after them,
// while its destructor covers every early exit.
const QStringList& HeadingOrder()
{
    static const QStringList order{
        QStringLiteral("Документация"),        QStringLiteral("Комплексы"),
        QStringLiteral("Сборочные единицы"),   QStringLiteral("Детали"),
        QStringLiteral("Стандартные изделия"), QStringLiteral("Прочие изделия"),
        QStringLiteral("Материалы"),           QStringLiteral("Комплекты"),
        QStringLiteral("Устанавливают")};
    return order;
}

// The remembered options are copied before the search and put back on both the normal and the
// throwing path. The application may be null, but the block's sheet must belong to a workbook.
wb::Range FindIn(const wb::Range& block, const QString& what, bool wholeCell)
{
    if (block.isNothing()) return {};
    wb::Application* app = block.Parent()->Parent()->application();
    std::optional<wb::FindOptions> kept;
    if (app) kept = app->findOptions();
    // Starting after the block's last cell makes the first match in row order the one found.
    const wb::Area& a = block.area();
    const wb::Range after(block.sheetPtr(), wb::Area{a.r2, a.c2, a.r2, a.c2});
    wb::Range found;
    try {
        found = block.Find(what, after, wb::xl::Values, wholeCell ? wb::xl::Whole : wb::xl::Part,
                           wb::xl::ByRows, wb::xl::Next, 1);
    } catch (...) {
        if (kept) app->findOptions() = *kept;
        throw;
    }
    if (kept) app->findOptions() = *kept;
    return found;
}

// The whole cell must equal the title, so a short title is not found inside a longer one that
// begins with it.
int HeaderColumn(wb::Worksheet& ws, const QString& title)
{
    const wb::Range hit = FindIn(ws.Rows(1, 4), title);
    return hit.isNothing() ? 0 : hit.Column();
}

int NoteColumn(wb::Worksheet& ws)
{
    const int c = HeaderColumn(ws, kTitlePrimA);
    return c ? c : HeaderColumn(ws, kTitlePrimB);
}

int QuantityColumn(wb::Worksheet& ws)
{
    const int c = HeaderColumn(ws, kTitleKol);
    return c ? c : HeaderColumn(ws, kTitleKolB);
}

void ReportMissingTitle(const QString& member, const QString& title)
{
    velto::ReportFailure(member, QStringLiteral("не найден заголовок \"%1\"").arg(title));
}

// Stops at the first missing title, leaving the later fields of c as they were. The format column
// is fixed and cannot be missing.
std::optional<QString> FindColumns(wb::Worksheet& ws, Columns& c)
{
    c.fr = kColFormat;
    c.ob = HeaderColumn(ws, kTitleOboz);
    if (!c.ob) return kTitleOboz;
    c.na = HeaderColumn(ws, kTitleNaim);
    if (!c.na) return kTitleNaim;
    c.pr = NoteColumn(ws);
    // Both note titles have been tried by now; the form B one stands for them in the report.
    if (!c.pr) return kTitlePrimB;
    return std::nullopt;
}

bool NeedColumns(wb::Worksheet& ws, Columns& c, const QString& member)
{
    if (const std::optional<QString> missing = FindColumns(ws, c)) {
        ReportMissingTitle(member, *missing);
        return false;
    }
    return true;
}

// Two titles stand for either form: kTitlePrimB also accepts the form A note, and kTitleKol also
// accepts the form B quantity. Any other title, kTitlePrimA included, is looked up literally.
int NeedColumn(wb::Worksheet& ws, const QString& title, const QString& member)
{
    int c = 0;
    if (title == kTitlePrimB)
        c = NoteColumn(ws);
    else if (title == kTitleKol)
        c = QuantityColumn(ws);
    else
        c = HeaderColumn(ws, title);
    if (!c) ReportMissingTitle(member, title);
    return c;
}

// The sheet's name is looked up under "Лист", and the designation is read from the same row. A
// sheet that is not listed is no error: the result is nullopt and oboz stays empty, so callers
// must test both.
std::optional<QString> ListDesignation(wb::Worksheet& ws, QString& oboz)
{
    oboz.clear();
    wb::Worksheet* list = ws.Parent() ? ws.Parent()->sheet(kListSheet) : nullptr;
    if (!list) return kListName;
    const wb::Range nameTitle = FindIn(list->Rows(1), kListName);
    if (nameTitle.isNothing()) return kListName;
    const wb::Range obozTitle = FindIn(list->Rows(1), kListOboz);
    if (obozTitle.isNothing()) return kListOboz;
    const wb::Range hit = FindIn(list->Columns(nameTitle.Column()), ws.Name());
    if (!hit.isNothing()) oboz = list->textAt(hit.Row(), obozTitle.Column());
    return std::nullopt;
}

QString Shown(wb::Worksheet& ws, int r, int c)
{
    return ws.textAt(r, c);
}

QString Trimmed(wb::Worksheet& ws, int r, int c)
{
    return rt::Trim(ws.textAt(r, c));
}

// Other underline styles, double ones for instance, do not count as a heading.
bool Underlined(wb::Worksheet& ws, int r, int c)
{
    return ws.Cells(r, c).Font().Underline() == wb::xl::UnderlineSingle;
}

int LastRow(wb::Worksheet& ws)
{
    return ws.UsedRange().area().r2;
}

// The heading's own row is not tested. A heading in row 10 with the next in row 15 gives 14; a
// heading in the last used row gives that row itself, an empty section.
int SectionEnd(wb::Worksheet& ws, int headingRow, int cNa)
{
    const int last = LastRow(ws);
    for (int r = headingRow + 1; r <= last; ++r)
        if (Underlined(ws, r, cNa)) return r - 1;
    return last;
}

bool AllEmpty(const wb::Range& block)
{
    return block.Text().isEmpty();
}

bool UniformText(const wb::Range& block)
{
    const wb::Worksheet& ws = *block.Parent();
    const wb::Area& a = block.area();
    QString first;
    bool same = true;
    long long shown = 0;
    ws.cells().forEachIn(a.r1, a.c1, a.r2, a.c2, [&](int r, int c, const wb::Cell&) {
        const QString t = ws.textAt(r, c);
        // An empty cell is not counted, so the comparison with CountLarge fails: three equal texts
        // in a block of four cells give false.
        if (t.isEmpty()) return;
        if (shown == 0)
            first = t;
        else if (t != first)
            same = false;
        ++shown;
    });
    return shown > 0 && same && shown == block.CountLarge();
}

bool RowEmpty(wb::Worksheet& ws, int row)
{
    return AllEmpty(ws.Rows(row));
}

// "A3" goes into the format cell as it is, while "A4x3" gives "*)" there and "*) A4x3" in the
// note. An empty format clears both cells.
void WriteFormat(wb::Worksheet& ws, int r, int cFr, int cPr, const QString& sFrmt)
{
    if (sFrmt.size() < 3) {
        ws.Cells(r, cFr).setValue(sFrmt);
        ws.Cells(r, cPr).setValue(QVariant());
    } else {
        ws.Cells(r, cFr).setValue(QStringLiteral("*)"));
        ws.Cells(r, cPr).setValue(QStringLiteral("*) ") + sFrmt);
    }
}

// Only records the present state; nothing changes until begin(). The flag is kept as a pointer and
// must outlive the guard.
SheetChange::SheetChange(wb::Worksheet& ws, bool* flag)
    : m_app(ws.Parent() ? ws.Parent()->application() : nullptr), m_flag(flag)
{
    if (m_flag) m_flagBefore = *m_flag;
    if (m_app) {
        m_screenBefore = m_app->ScreenUpdating;
        m_alertsBefore = m_app->DisplayAlerts;
    }
}

SheetChange::~SheetChange()
{
    // After a completed finish() the flag stays cleared, whatever it was before.
    if (m_flag && !m_finished) *m_flag = m_flagBefore;
    if (m_app) {
        m_app->ScreenUpdating = m_screenBefore;
        m_app->DisplayAlerts = m_alertsBefore;
    }
}

void SheetChange::begin()
{
    if (m_app) m_app->ScreenUpdating = false;
    if (m_flag) *m_flag = true;
}

void SheetChange::alertsOff()
{
    if (m_app) m_app->DisplayAlerts = false;
}

// Returns to the saved value, not simply to true, so a guard inside another one does not switch
// the screen on too early.
void SheetChange::screenOn()
{
    if (m_app) m_app->ScreenUpdating = m_screenBefore;
}

// The flag is cleared before the redraw starts. m_finished is set only once the redraw has
// returned, so if it throws, the destructor writes back the flag's earlier value. Alerts stay off
// until the guard is destroyed.
void SheetChange::finish(Sheet& sheet, clsGorvix& gorvix)
{
    // Gives the redraw a flag to work with when the caller supplied none.
    bool local = false;
    bool& flag = m_flag ? *m_flag : local;
    flag = false;
    velto::Context* context = velto::currentContext();
    // Without a context or settings, records are not carried.
    const bool carry = context && context->settings && context->settings->CarryOfRecords;
    long pages = 0;
    // A redraw that fails while it moves rows must not leave the flag set either.
    gorvix.PageSpliterUpdate(sheet, flag, carry, pages);
    m_finished = true;
    screenOn();
}

} // namespace specws
