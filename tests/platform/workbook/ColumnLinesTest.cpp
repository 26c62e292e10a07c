// The columns' widths and formats kept as runs against the map of every column they replace,
// kept here as it was: long generated runs of formats, widths, clearings, insertions,
// deletions, copies, cuts and snapshots of whole columns, on empty sheets and on sheets
// formatted whole; after each step every column has the line the map gives it, and the cells
// show the same formats and widths.

#include "platform/runtime/Error.h"
#include "platform/workbook/Snapshot.h"
#include "platform/workbook/Workbook.h"

#include "ColumnsByMap.h"

#include <QTemporaryDir>
#include <gtest/gtest.h>

#include <functional>
#include <map>
#include <optional>
#include <random>
#include <vector>

using namespace wb;

namespace {

using Lines = std::map<int, LineInfo>;

// ---- The map of every column, changed as the sheet changed it -----------------------------

void mapWidth(Lines& info, int c1, int c2, double w)
{
    for (int c = c1; c <= c2; ++c)
        info[c].size = w;
}

// Clearing whole columns: the columns with a line lose its format.
void mapClearFormats(Lines& info, int c1, int c2)
{
    for (int c = c1; c <= c2 && c <= MaxCols; ++c)
        if (auto it = info.find(c); it != info.end()) it->second.style = -1;
}

// Whole columns inserted or deleted, node by node.
void mapShift(Lines& info, int at, int count)
{
    std::optional<LineInfo> before;
    if (count > 0)
        if (auto b = info.find(at - 1); b != info.end()) before = b->second;
    auto first = info.lower_bound(at);
    if (count < 0) first = info.erase(first, info.lower_bound(at - count));
    std::vector<std::pair<int, LineInfo>> moved;
    for (auto it = first; it != info.end() && it->first + count <= MaxCols; ++it)
        moved.emplace_back(it->first + count, it->second);
    info.erase(first, info.end());
    for (const auto& [c, li] : moved)
        info.emplace_hint(info.end(), c, li);
    if (before)
        for (int k = 0; k < count; ++k)
            info[at + k] = *before;
}

// A copy of whole columns: the lines of the columns that have one, put over the destination's.
void mapCopy(const Lines& src, int c1, int c2, int dc, Lines& dst,
             const std::function<int(int)>& restyle)
{
    Lines lines;
    for (const auto& [c, li] : src)
        if (c >= c1 && c <= c2) lines[c + dc] = li;
    for (const auto& [c, li] : lines) {
        LineInfo l = li;
        if (l.style >= 0) l.style = restyle(l.style);
        dst[c] = l;
    }
}

void expectSameColumns(const Worksheet& ws, const Lines& model, unsigned seed, int step)
{
    // (the runs of the map are those of the sheet; now and then the columns one by one too)
    ASSERT_EQ(ColumnLines::fromMap(model), ws.columnInfo()) << "seed " << seed << " step " << step;
    if (step % 10 == 0)
        ASSERT_EQ(ws.columnInfo().toMap(), model) << "seed " << seed << " step " << step;
    // neighbouring runs always differ
    const auto& runs = ws.columnInfo().runs();
    for (size_t i = 1; i < runs.size(); ++i)
        ASSERT_FALSE(runs[i - 1].last + 1 == runs[i].first && runs[i - 1].line == runs[i].line)
            << "seed " << seed << " step " << step;
    // what a cell far down shows, and the widths, at the edges of the runs and beside them
    std::vector<int> probes = {1, 2, MaxCols - 1, MaxCols};
    for (const auto& run : runs)
        for (int c : {run.first - 1, run.first, run.last, run.last + 1})
            if (c >= 1 && c <= MaxCols) probes.push_back(c);
    for (int c : probes) {
        const auto it = model.find(c);
        const int style = it != model.end() && it->second.style >= 0 ? it->second.style : 0;
        const double width =
            it != model.end() && it->second.size >= 0 ? it->second.size : kStandardColumnWidth;
        ASSERT_EQ(ws.styleAt(MaxRows, c), style)
            << "seed " << seed << " step " << step << " c " << c;
        ASSERT_EQ(ws.columnWidth(c), width) << "seed " << seed << " step " << step << " c " << c;
    }
    // the columns a whole row meets
    Worksheet::ColumnsOtherwise walked;
    if (auto last = model.find(MaxCols); last != model.end()) walked.base = last->second.style;
    for (const auto& [c, ci] : model)
        if (ci.style >= 0 && ci.style != walked.base) walked.columns.emplace_back(c, ci.style);
    const Worksheet::ColumnsOtherwise& kept = ws.columnsFormattedOtherwise();
    ASSERT_EQ(kept.base, walked.base) << "seed " << seed << " step " << step;
    ASSERT_EQ(kept.columns, walked.columns) << "seed " << seed << " step " << step;
}

} // namespace

// Columns changed every way there is, from an empty sheet, a sheet formatted whole and one
// formatted whole with columns of other formats and widths; copies come from the same sheet,
// overlapping or not, and from a sheet of another workbook. At the end the sheet saved and
// read back has the lines it had, but for lines of no width, format or hiding, which are not
// written.
TEST(ColumnLines, EveryColumnHasTheLineOfTheMapOfEveryColumnAfterEachStep)
{
    const std::vector<std::function<void(Style&)>> changes = {
        [](Style& s) { s.numberFormat = QStringLiteral("@"); },
        [](Style& s) { s.alignment.horizontal = xl::Left; },
        [](Style& s) { s.alignment.wrapText = !s.alignment.wrapText; },
        [](Style& s) { s.font.size = s.font.size == 12 ? 9 : 12; },
    };
    for (unsigned seed : {3u, 17u, 404u, 2031u}) {
        std::mt19937 rnd(seed);
        auto pick = [&](int lo, int hi) { return std::uniform_int_distribution<int>(lo, hi)(rnd); };
        Application app;
        Workbook& book = *app.addWorkbook();
        Workbook& other = *app.addWorkbook();
        Worksheet& ws = *book.sheet(1);
        Worksheet& from = *other.sheet(1);
        StylePool& pool = book.styles();
        auto convOf = [&](const std::function<void(Style&)>& change) {
            return [&pool, change](int id) {
                Style s = pool.at(id < 0 ? 0 : id);
                change(s);
                return pool.intern(s);
            };
        };
        Lines model, otherModel;
        // the other workbook's columns, for copies between workbooks
        from.Columns(2, 5).setNumberFormat(QStringLiteral("0.00"));
        from.Columns(4, 9).setColumnWidth(21);
        otherModel = from.columnInfo().toMap();
        const int start = static_cast<int>(seed % 3);
        if (start >= 1) {
            ws.Cells().changeStyle(changes[3]);
            ChangeEachColumn(model, 1, MaxCols, convOf(changes[3]));
        }
        if (start == 2) {
            ws.Columns(3, 6).setNumberFormat(QStringLiteral("@"));
            ChangeEachColumn(model, 3, 6, convOf(changes[0]));
            ws.Columns(5, 12).setColumnWidth(4.5);
            mapWidth(model, 5, 12, 4.5);
        }
        for (int i = 0; i < 10; ++i)
            ws.Cells(pick(1, 20), pick(1, 10)).setValue(QStringLiteral("t%1").arg(i));
        ASSERT_NO_FATAL_FAILURE(expectSameColumns(ws, model, seed, -1));
        std::optional<WorksheetSnapshot> snapshot;
        Lines snapshotModel;
        for (int step = 0; step < 250; ++step) {
            const int what = pick(0, 10);
            // mostly near the sheet's start, now and then reaching its end
            const bool atEnd = pick(0, 5) == 0;
            const int c1 = atEnd ? MaxCols - pick(0, 12) : pick(1, 24);
            const int c2 = std::min(MaxCols, c1 + pick(0, atEnd ? 12 : 6));
            if (what <= 2) {
                const auto& change = changes[static_cast<size_t>(pick(0, 3))];
                const bool whole = pick(0, 6) == 0;
                if (whole)
                    ws.Cells().changeStyle(change);
                else
                    ws.Columns(c1, c2).changeStyle(change);
                ChangeEachColumn(model, whole ? 1 : c1, whole ? MaxCols : c2, convOf(change));
            } else if (what == 3) {
                const double w = pick(0, 2) == 0 ? kStandardColumnWidth : pick(1, 40);
                ws.Columns(c1, c2).setColumnWidth(w);
                mapWidth(model, c1, c2, w);
            } else if (what == 4) {
                if (pick(0, 1) == 0)
                    ws.Columns(c1, c2).ClearFormats();
                else
                    ws.Columns(c1, c2).Clear();
                mapClearFormats(model, c1, c2);
            } else if (what == 5 || what == 6) {
                const int count = c2 - c1 + 1;
                try {
                    if (what == 5)
                        ws.Columns(c1, c2).Insert();
                    else
                        ws.Columns(c1, c2).Delete();
                } catch (const rt::Error&) {
                    continue; // refused: nothing moved
                }
                mapShift(model, c1, what == 5 ? count : -count);
            } else if (what == 7 || what == 8) {
                const int to = pick(0, 4) == 0 ? MaxCols - (c2 - c1) : pick(1, 24);
                const int dc = to - c1;
                if (what == 7) {
                    ws.Columns(c1, c2).Copy(ws.Columns(to));
                    mapCopy(Lines(model), c1, c2, dc, model, [](int s) { return s; });
                } else {
                    ws.Columns(c1, c2).Cut(ws.Columns(to));
                    mapCopy(Lines(model), c1, c2, dc, model, [](int s) { return s; });
                    for (int c = c1; c <= c2; ++c)
                        if (c < to || c > to + (c2 - c1)) model.erase(c);
                }
            } else if (what == 9) {
                const int s1 = pick(1, 10), s2 = s1 + pick(0, 4);
                const int to = pick(1, 24);
                from.Columns(s1, s2).Copy(ws.Columns(to));
                mapCopy(otherModel, s1, s2, to - s1, model,
                        [&](int s) { return pool.intern(other.styles().at(s)); });
            } else if (!snapshot || pick(0, 1) == 0) {
                snapshot.emplace(ws);
                snapshotModel = model;
            } else {
                snapshot->restore(ws);
                model = snapshotModel;
            }
            ASSERT_NO_FATAL_FAILURE(expectSameColumns(ws, model, seed, step));
        }
        QTemporaryDir dir;
        const QString path = dir.filePath(QStringLiteral("columns.xlsx"));
        book.SaveAs(path);
        Application back;
        const Workbook& read = *back.open(path);
        const Lines readLines = read.sheet(1)->columnInfo().toMap();
        Lines written;
        for (const auto& [c, li] : model)
            if (li != LineInfo()) written[c] = li;
        ASSERT_EQ(readLines.size(), written.size()) << "seed " << seed;
        for (const auto& [c, li] : written) {
            const LineInfo& r = readLines.at(c);
            EXPECT_EQ(r.size, li.size) << "seed " << seed << " c " << c;
            EXPECT_EQ(r.hidden, li.hidden) << "seed " << seed << " c " << c;
            ASSERT_EQ(r.style >= 0, li.style >= 0) << "seed " << seed << " c " << c;
            if (li.style >= 0)
                EXPECT_EQ(read.styles().at(r.style), pool.at(li.style)) << "seed " << seed;
        }
    }
}

// A copy of the whole sheet gives the destination the rows' heights and formats as rows and
// the columns' widths and formats as columns (both once went to both, which wrote columns
// past the sheet's last one).
TEST(ColumnLines, AWholeSheetCopiedKeepsRowsAsRowsAndColumnsAsColumns)
{
    Application app;
    Workbook& book = *app.addWorkbook();
    Worksheet& src = *book.sheet(1);
    Worksheet& dst = *book.addSheet(nullptr, &src);
    src.Rows(3).setRowHeight(30);
    src.Rows(40000).setHorizontalAlignment(xl::Center);
    src.Columns(2).setColumnWidth(15);
    src.Columns(5, 7).setNumberFormat(QStringLiteral("@"));
    src.Cells(1, 1).setValue(QStringLiteral("a"));
    dst.Rows(9).setRowHeight(44);
    src.Cells().Copy(dst.Cells());
    for (const auto& [r, li] : src.rowInfo())
        EXPECT_EQ(dst.rowInfo().at(r), li) << r;
    EXPECT_EQ(dst.rowInfo().size(), src.rowInfo().size() + 1);
    EXPECT_EQ(dst.rowHeight(9), 44); // a row the source has no line for keeps its own
    EXPECT_EQ(dst.columnInfo().toMap(), src.columnInfo().toMap());
    EXPECT_EQ(dst.columnWidth(3), kStandardColumnWidth);
    EXPECT_LE(dst.columnInfo().lastColumn(), MaxCols);
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("copied.xlsx"));
    book.SaveAs(path);
    Application back;
    const Worksheet& read = *back.open(path)->sheet(2);
    EXPECT_EQ(read.rowHeight(3), 30);
    EXPECT_EQ(read.columnWidth(2), 15);
    EXPECT_EQ(read.Parent()->styles().at(read.styleAt(1, 6)).numberFormat, QStringLiteral("@"));
}
