// Where the printed pages of an edit-form sheet will break: a dash-dot line under the last row
// of every future page, the page count, the carry of a short record that a break would split,
// and, in the specifications, the repeated base part of consecutive execution designations
// hidden and shown again at each page start.

#include "sheets/GorvixLayoutSupport.h"
#include "sheets/clsGorvix.h"

#include "core/clsFunc.h"
#include "platform/runtime/Text.h"

#include <optional>
#include <vector>

using namespace gorvix_layout;
namespace xl = wb::xl;

namespace {

// The rows of one edit form's pages: page 1 ends at row `first` (header rows included), every
// later page has `next` rows; rows above `start` are the header.
struct PageGeometry {
    long first, next, start;
};

std::optional<PageGeometry> geometryOf(DocumentState state)
{
    // the A4 forms, every A4 list but the topology sheet
    if (state == DocumentState::SpaEdit || (IsA4ListEdit(state) && state != DocumentState::UdEdit))
        return PageGeometry{24, 29, 2};
    if (state == DocumentState::SpbEdit) return PageGeometry{14, 17, 7};
    if (state == DocumentState::VpaEdit) return PageGeometry{25, 28, 3};
    return std::nullopt;
}

bool isBoundaryRow(long r, const PageGeometry& g)
{
    return r >= g.start && r >= g.first && (r - g.first) % g.next == 0;
}

// The line that marks a page end: it alone is drawn and removed here, every other border of
// the sheet is the user's.
bool isBoundaryLine(const wb::Border& b)
{
    return b.lineStyle == xl::DashDot && b.weight == xl::Medium && b.colorIndex == 10;
}

long lastUsedRowOf(wb::Worksheet& ws)
{
    return ws.lastUsedRow();
}

// Removes the boundary lines under one row, cell by cell, so that a line of another style,
// weight or colour in the same row stays.
void removeBoundaryLine(wb::Worksheet& ws, long row)
{
    const wb::StylePool& pool = ws.Parent()->styles();
    std::vector<int> cols;
    const int r = static_cast<int>(row);
    ws.cells().forEachIn(r, 1, r, wb::MaxCols, [&](int, int c, const wb::Cell& cell) {
        if (isBoundaryLine(pool.at(cell.style).borders[wb::BorderBottom])) cols.push_back(c);
        return true;
    });
    for (int c : cols)
        ws.Cells(static_cast<int>(row), c).Borders(xl::EdgeBottom).setLineStyle(xl::None);
}

void drawBoundaryLine(wb::Worksheet& ws, long row)
{
    wb::BorderRef edge = ws.Rows(static_cast<int>(row)).Borders(xl::EdgeBottom);
    edge.setLineStyle(xl::DashDot);
    edge.setWeight(xl::Medium);
    edge.setColorIndex(10);
}

// What a specification row holds, by the cells that show a text.
struct RowFlags {
    bool A = false, C = false, D = false, E = false, Q = false, N = false;

    bool recordStart() const { return A || C || D || Q; }
    bool continuation() const { return (E || N) && !recordStart(); }
    bool empty() const { return !recordStart() && !E && !N; }
    bool titleLike() const { return (E || (D && N)) && !A && !C && !Q; }
};

RowFlags flagsOf(wb::Worksheet& ws, long row, int colPrim)
{
    const int r = static_cast<int>(row);
    auto shows = [&](int c) { return !ws.textAt(r, c).isEmpty(); };
    RowFlags f;
    f.A = shows(1);
    f.C = shows(3);
    f.D = shows(4);
    f.E = shows(5);
    for (int c = 6; c < colPrim && !f.Q; ++c)
        f.Q = shows(c);
    f.N = colPrim > 0 && shows(colPrim);
    return f;
}

// The first row of the record block that the boundary row r would split, with the section
// titles directly above it, or nothing when the block stays where it is.
std::optional<long> blockToCarry(wb::Worksheet& ws, long r, int colPrim, const PageGeometry& g)
{
    const RowFlags here = flagsOf(ws, r, colPrim);
    const RowFlags below = flagsOf(ws, r + 1, colPrim);
    const bool carry = here.continuation() ||
                       (here.recordStart() && here.E && below.continuation()) ||
                       (here.recordStart() && here.E && !here.N && !below.empty());
    if (!carry) return std::nullopt;

    long s = r;
    if (here.continuation()) {
        s = r - 1;
        while (s > 1 && flagsOf(ws, s, colPrim).continuation())
            --s;
    }
    if (r - s + 1 > 3) return std::nullopt;

    // a title with the empty row under it goes with the record; the empty row above stays
    while (s - 3 >= g.start && flagsOf(ws, s - 1, colPrim).empty() &&
           flagsOf(ws, s - 2, colPrim).titleLike() && flagsOf(ws, s - 3, colPrim).empty())
        s -= 2;
    // A block as long as a page would be split again on the next one; moving it would only
    // push it on page after page.
    if (r - s + 1 >= g.next) return std::nullopt;
    return s;
}

// The designation-column texts that head a block though they fill the designation cell.
bool isBlockHeadingMark(const QString& designation)
{
    return designation.contains(QStringLiteral("Переменные данные"), Qt::CaseInsensitive) ||
           designation.contains(QStringLiteral("Устанавливают п"), Qt::CaseInsensitive);
}

long pageStartOf(long r, const PageGeometry& g)
{
    return r == g.first ? g.start : r - g.next + 1;
}

// Whether row x of the page beginning at pageStart is a heading: a name alone (or a block
// heading over the designation), never a record's own row, with an empty row or the page's
// start above it, since a name's continuation follows its record directly.
bool isHeadingRow(wb::Worksheet& ws, long x, int colPrim, long pageStart)
{
    const RowFlags f = flagsOf(ws, x, colPrim);
    const bool titled = !f.A && !f.C && !f.Q && !f.N &&
                        ((f.E && !f.D) || (f.D && isBlockHeadingMark(ws.textAt(int(x), 4))));
    return titled && (x == pageStart || flagsOf(ws, x - 1, colPrim).empty());
}

// The first row of the run of headings that stands last on the page ending at boundary row
// r, or nothing. The run of headings with the empty rows between them goes down together, so
// that the next page begins with it; the empty row above it stays.
std::optional<long> headingsToCarry(wb::Worksheet& ws, long r, int colPrim, const PageGeometry& g)
{
    const long pageStart = pageStartOf(r, g);
    const auto heading = [&](long x) { return isHeadingRow(ws, x, colPrim, pageStart); };
    long last = r;
    while (last >= pageStart && flagsOf(ws, last, colPrim).empty())
        --last;
    if (last < pageStart || !heading(last)) return std::nullopt;
    // a heading with nothing after it heads nothing
    if (lastUsedRowOf(ws) <= r) return std::nullopt;
    long s = last;
    while (s - 2 >= pageStart && flagsOf(ws, s - 1, colPrim).empty() && heading(s - 2))
        s -= 2;
    // a page of headings alone would be pushed on from page to page
    if (s <= pageStart) return std::nullopt;
    return s;
}

// The first row of the record that the page ending at boundary row r parts (its first rows on
// this page, the rows that go on with its name or note on the next), with the headings it
// stands under; nothing when no record goes on past r. A record that begins its page (only
// empty rows above it there, as under a notes heading carried to a page's second row) stays:
// moved, it would be parted again on the next one.
std::optional<long> partedRecord(wb::Worksheet& ws, long r, int colPrim, const PageGeometry& g)
{
    if (flagsOf(ws, r, colPrim).empty() || !flagsOf(ws, r + 1, colPrim).continuation())
        return std::nullopt;
    const long pageStart = pageStartOf(r, g);
    const auto heading = [&](long x) { return isHeadingRow(ws, x, colPrim, pageStart); };
    long s = r;
    while (s > pageStart && flagsOf(ws, s, colPrim).continuation())
        --s;
    // the heading of a group of like items stands right above its first item
    if (s - 1 >= pageStart && heading(s - 1)) --s;
    while (s - 2 >= pageStart && flagsOf(ws, s - 1, colPrim).empty() && heading(s - 2))
        s -= 2;
    long top = pageStart;
    while (top < s && flagsOf(ws, top, colPrim).empty())
        ++top;
    if (s <= top) return std::nullopt;
    return s;
}

// The position (1-based) of the last hyphen-minus of the text, 0 when there is none.
int lastHyphen(const QString& text)
{
    return static_cast<int>(text.lastIndexOf(QLatin1Char('-'))) + 1;
}

// Inserts the rows s to r, so that row s comes to stand first on the next page; the no-change
// flag is held while the sheet changes, so that a change handler does not split it again.
void insertCarry(wb::Worksheet& ws, long s, long r, bool& noChange)
{
    noChange = true;
    try {
        ws.Rows(static_cast<int>(s), static_cast<int>(r)).Insert(xl::ShiftDown);
    } catch (...) {
        noChange = false;
        throw;
    }
    noChange = false;
}

} // namespace

QString clsGorvix::BaseOboz(QString& sObozIsp, QString& sBase, QString& sIsp, QString& sDocCode)
{
    sObozIsp = rt::Trim(sObozIsp);
    const clsFunc local;
    const clsFunc& func = mFunc ? *mFunc : local;
    return func.BaseOboz(sObozIsp, &sBase, &sIsp, &sDocCode);
}

bool clsGorvix::SameBaseOboz(QString s1, QString s2)
{
    QString base, isp, docCode;
    const QString b1 = BaseOboz(s1, base, isp, docCode);
    const QString b2 = BaseOboz(s2, base, isp, docCode);
    return b1 == b2;
}

void clsGorvix::PageSpliterUpdate(Sheet& oWorksheet, bool& gbNoWorkSheetChange, bool bCarryRec,
                                  long& nPagesCount)
{
    if (gbNoWorkSheetChange) return;
    int rowHead = 0, colFrmt = 0, colPrim = 0;
    const DocumentState state = StateOfDocument(oWorksheet, rowHead, colFrmt, colPrim);
    const std::optional<PageGeometry> geometry = geometryOf(state);
    if (!geometry || !oWorksheet) return;
    const PageGeometry& g = *geometry;
    wb::Worksheet& ws = *oWorksheet;
    const bool spec = IsSpecificationEdit(state);

    nPagesCount = 0;
    for (long r = 1, last = lastUsedRowOf(ws); r <= last; ++r)
        removeBoundaryLine(ws, r);

    QString memory; // the designation above, within the page
    // The base designation of each text is read once: that of the designation above is the one
    // read when it was itself compared (a designation is compared with the one above it and,
    // next, with the one below).
    QString memoryBase, textBase;
    bool memoryBaseRead = false, textBaseRead = false;
    const auto baseOf = [this](const QString& text) {
        QString obozIsp = text, base, isp, docCode;
        return BaseOboz(obozIsp, base, isp, docCode);
    };
    const auto sameBaseAsAbove = [&](const QString& text) {
        if (!memoryBaseRead) {
            memoryBase = baseOf(memory);
            memoryBaseRead = true;
        }
        textBase = baseOf(text);
        textBaseRead = true;
        return memoryBase == textBase;
    };
    for (long r = g.start; r <= lastUsedRowOf(ws); ++r) {
        wb::Range designation = ws.Cells(static_cast<int>(r), 4);
        if (isBoundaryRow(r, g)) {
            if (spec)
                if (const std::optional<long> s = headingsToCarry(ws, r, colPrim, g))
                    insertCarry(ws, *s, r, gbNoWorkSheetChange);
            if (bCarryRec && spec)
                if (const std::optional<long> s = blockToCarry(ws, r, colPrim, g))
                    insertCarry(ws, *s, r, gbNoWorkSheetChange);
            if (spec) {
                const QString text = designation.Text();
                if (!text.isEmpty()) {
                    // the last row of a page shows its designation whole
                    const int p = lastHyphen(text);
                    if (!memory.isEmpty() && sameBaseAsAbove(text) && p > 1)
                        designation.Characters(1, p - 1).Font().setThemeColor(xl::ThemeColorDark1);
                    else
                        designation.Font().setColorIndex(0);
                }
            }
            ++nPagesCount;
            drawBoundaryLine(ws, r);
            memory.clear();
            memoryBaseRead = false;
        } else if (spec) {
            const QString text = designation.Text();
            if (text.isEmpty()) continue;
            const int p = lastHyphen(text);
            textBaseRead = false;
            if (!memory.isEmpty() && sameBaseAsAbove(text) && p > 1)
                designation.Characters(1, p - 1).Font().setColor(16777215);
            else
                // a designation that starts a page, or another item's, is shown whole, also
                // when its base was hidden under an earlier neighbour
                designation.Font().setColorIndex(0);
            memory = text;
            memoryBase = textBase;
            memoryBaseRead = textBaseRead;
        }
    }
    nPagesCount = PageOfRow(lastUsedRowOf(ws), g.first, g.next);
}

bool clsGorvix::KeepTogetherOverPageEnds(Sheet& oWorksheet)
{
    int rowHead = 0, colFrmt = 0, colPrim = 0;
    const DocumentState state = StateOfDocument(oWorksheet, rowHead, colFrmt, colPrim);
    const std::optional<PageGeometry> geometry = geometryOf(state);
    if (!geometry || !oWorksheet || !IsSpecificationEdit(state)) return false;
    const PageGeometry& g = *geometry;
    wb::Worksheet& ws = *oWorksheet;
    bool quiet = false, moved = false;
    for (long r = g.first; r <= lastUsedRowOf(ws); r += g.next) {
        std::optional<long> s = headingsToCarry(ws, r, colPrim, g);
        if (!s) s = partedRecord(ws, r, colPrim, g);
        if (!s) continue;
        insertCarry(ws, *s, r, quiet);
        moved = true;
    }
    return moved;
}

void clsGorvix::PageSpliterDelete(Sheet& oWorksheet)
{
    if (!oWorksheet) return;
    wb::Worksheet& ws = *oWorksheet;
    wb::Application* app = appOf(ws);
    if (app) app->ScreenUpdating = false;
    try {
        for (long r = 1, last = lastUsedRowOf(ws); r <= last; ++r)
            removeBoundaryLine(ws, r);
    } catch (const std::exception&) {
        // the lines are a view aid: a failure leaves the rest as it is, without a word
    }
    if (app) app->ScreenUpdating = true;
}
