// Shifts of rows and columns against a plain model of the sheet: every formula of the workbook
// rewritten by shiftFormula, every merge moved by shiftSpan, one by one, after each step of a
// long generated run of inserts, deletes, formulas written and merges made and undone. The
// sheet tells which formulas and merges a shift leaves alone without looking at them; the
// model looks at all of them.

#include "platform/runtime/Error.h"
#include "platform/workbook/Formula.h"
#include "platform/workbook/Workbook.h"

#include <gtest/gtest.h>

#include <map>
#include <optional>
#include <random>
#include <tuple>
#include <vector>

using namespace wb;

namespace {

using Formulas = std::map<std::tuple<int, int, int>, QString>; // (sheet, row, col) -> R1C1

Formulas formulasOf(Workbook& book)
{
    Formulas out;
    for (int i = 1; i <= book.Count(); ++i)
        for (const auto& [k, cell] : book.sheet(i)->cells())
            if (!cell.formula.isEmpty())
                out[{i, Worksheet::keyRow(k), Worksheet::keyCol(k)}] = cell.formula;
    return out;
}

int movedTo(int pos, int at, int count)
{
    if (count > 0) return pos >= at ? pos + count : pos;
    if (pos >= at - count) return pos + count;
    return pos >= at ? 0 : pos; // 0: deleted
}

// What a shift of whole rows or columns of sheet 1 does, done to every formula and merge.
void shiftModel(Workbook& book, Formulas& formulas, std::vector<Area>& merges, bool byRows, int at,
                int count)
{
    const QString name = book.sheet(1)->Name();
    const ShiftSpec spec{name, byRows, at, count, 1, byRows ? MaxCols : MaxRows};
    Formulas moved;
    for (const auto& [place, text] : formulas) {
        const auto [sheet, r, c] = place;
        int nr = r, nc = c;
        if (sheet == 1) {
            (byRows ? nr : nc) = movedTo(byRows ? r : c, at, count);
            if ((byRows ? nr : nc) == 0) continue;
        } else if (!text.contains(name)) {
            moved[place] = text;
            continue;
        }
        QString now = text;
        try {
            now = shiftFormula(text, book.sheet(sheet)->Name(), r, c, nr, nc, spec);
        } catch (const rt::Error&) {
        }
        moved[{sheet, nr, nc}] = now;
    }
    formulas.swap(moved);
    std::erase_if(merges, [&](Area& m) {
        int& lo = byRows ? m.r1 : m.c1;
        int& hi = byRows ? m.r2 : m.c2;
        return !shiftSpan(lo, hi, at, count) || m.isCell();
    });
}

// The first merge of the list holding the cell, as the sheet's look-up must find it.
Area mergeAreaModel(const std::vector<Area>& merges, int r, int c)
{
    for (const Area& m : merges)
        if (m.contains(r, c)) return m;
    return Area{r, c, r, c};
}

const QStringList kFormulas = {
    QStringLiteral("=R[1]C"),
    QStringLiteral("=R[-2]C[1]"),
    QStringLiteral("=R5C2"),
    QStringLiteral("=R40C1+R[3]C"),
    QStringLiteral("=SUM(R[-3]C:R[2]C)"),
    QStringLiteral("=SUM(R2C1:R30C2)"),
    QStringLiteral("=Lst!R3C1"),
    QStringLiteral("=Lst!R[2]C"),
    QStringLiteral("=Spec!R[4]C+Spec!R12C3"),
    QStringLiteral("=SUM(R10:R12)"),
    QStringLiteral("=SUM(C2)"),
    QStringLiteral("=R[0]C[1]"), // written otherwise than the sheet writes it
    QStringLiteral("=R[-60]C"),  // off the sheet from most rows
    QStringLiteral("=1+2"),
    QStringLiteral("=R1C1&\"x\""),
    QStringLiteral("=SUM(R[1]C:R[1]C[2])*R70C1"),
};

} // namespace

// A long run of steps over a sheet "Spec" and a sheet "Lst" that points into it: after each
// step the formulas of both sheets, the merges of "Spec" in their order and the merge each of
// a few cells belongs to are those of the model.
TEST(ShiftModel, FormulasAndMergesAfterEachShiftAreThoseOfThePlainModel)
{
    for (unsigned seed : {1u, 7u, 42u, 2026u}) {
        Application app;
        Workbook& book = *app.addWorkbook();
        Worksheet& ws = *book.sheet(1);
        ws.setName(QStringLiteral("Spec"));
        Worksheet& lst = *book.addSheet(nullptr, &ws);
        lst.setName(QStringLiteral("Lst"));
        ASSERT_EQ(book.sheet(1), &ws);
        ASSERT_EQ(book.sheet(2), &lst);

        std::mt19937 rnd(seed);
        auto pick = [&](int lo, int hi) { return std::uniform_int_distribution<int>(lo, hi)(rnd); };
        Formulas formulas;
        std::vector<Area> merges;
        for (int step = 0; step < 600; ++step) {
            const int what = pick(0, 99);
            if (what < 40) { // a formula (or a constant over one) written
                const bool onList = pick(0, 4) == 0;
                Worksheet& into = onList ? lst : ws;
                const int r = pick(1, 80), c = pick(1, 6);
                try {
                    if (pick(0, 6) == 0)
                        into.Cells(r, c).setValue(QStringLiteral("v"));
                    else
                        into.Cells(r, c).setFormulaR1C1(kFormulas[pick(0, kFormulas.size() - 1)]);
                } catch (const rt::Error&) {
                }
                const Cell* cell = into.cellAt(r, c);
                if (cell && !cell->formula.isEmpty())
                    formulas[{onList ? 2 : 1, r, c}] = cell->formula;
                else
                    formulas.erase({onList ? 2 : 1, r, c});
            } else if (what < 55) { // a merge made: those it meets are undone
                const int r = pick(1, 80), c = pick(1, 5);
                const Area a{r, c, r + pick(0, 6), c + pick(0, 2)};
                if (a.isCell()) continue;
                ws.addMerge(a);
                std::erase_if(merges, [&](const Area& m) { return m.intersects(a); });
                merges.push_back(a);
            } else if (what < 60) { // merges undone
                const Area a{pick(1, 80), 1, 0, 6};
                const Area band{a.r1, 1, a.r1 + 3, 6};
                ws.eraseMergesIf([&](const Area& m) { return m.intersects(band); });
                std::erase_if(merges, [&](const Area& m) { return m.intersects(band); });
            } else if (what < 61) { // a one-cell merge read from a file: any shift drops it
                const Area one{pick(1, 80), pick(1, 6), 0, 0};
                ws.mergesRef().push_back(Area{one.r1, one.c1, one.r1, one.c1});
                merges.push_back(Area{one.r1, one.c1, one.r1, one.c1});
            } else { // whole rows (now and then columns) inserted or deleted
                const bool byRows = what < 96;
                const int at = byRows ? pick(1, 80) : pick(1, 6);
                int count = pick(1, 4) * (pick(0, 2) == 0 ? -1 : 1);
                ws.shift(byRows, at, count);
                shiftModel(book, formulas, merges, byRows, at, count);
            }
            ASSERT_EQ(formulasOf(book), formulas) << "seed " << seed << " step " << step;
            ASSERT_EQ(ws.merges(), merges) << "seed " << seed << " step " << step;
            for (int k = 0; k < 4; ++k) {
                const int r = pick(1, 90), c = pick(1, 8);
                ASSERT_EQ(ws.mergeAreaOf(r, c), mergeAreaModel(merges, r, c))
                    << "seed " << seed << " step " << step << " cell " << r << ',' << c;
            }
        }
    }
}

namespace {

// What a shift of whole lines does to the heights (widths) and formats of the lines, node by
// node: those after the shift taken out, moved and put back; inserted ones take the line's
// before them.
void lineInfoModel(std::map<int, LineInfo>& info, int at, int count, int last)
{
    std::optional<LineInfo> before;
    if (count > 0)
        if (auto b = info.find(at - 1); b != info.end()) before = b->second;
    auto first = info.lower_bound(at);
    if (count < 0) first = info.erase(first, info.lower_bound(at - count));
    std::vector<std::map<int, LineInfo>::node_type> after;
    while (first != info.end()) {
        auto next = std::next(first);
        after.push_back(info.extract(first));
        first = next;
    }
    for (auto& node : after) {
        node.key() += count;
        if (node.key() > last) break;
        info.insert(info.end(), std::move(node));
    }
    if (before)
        for (int i = 0; i < count; ++i)
            info[at + i] = *before;
}

} // namespace

// Rows (and columns) with heights and formats of their own, in one unbroken run or with gaps,
// reaching the sheet's last row or not, shifted many times over: the lines after each shift
// are those of the move node by node.
TEST(ShiftModel, LinesAfterEachShiftAreThoseOfTheMoveNodeByNode)
{
    for (unsigned seed : {2u, 13u, 99u}) {
        std::mt19937 rnd(seed);
        auto pick = [&](int lo, int hi) { return std::uniform_int_distribution<int>(lo, hi)(rnd); };
        for (int round = 0; round < 30; ++round) {
            Application app;
            Workbook& book = *app.addWorkbook();
            Worksheet& ws = *book.sheet(1);
            const bool byRows = pick(0, 3) != 0;
            const int last = byRows ? MaxRows : MaxCols;
            // an unbroken run, now and then with gaps, now and then up to the sheet's end
            const int from = pick(0, 4) == 0 ? last - pick(0, 30) : pick(1, 20);
            const int to = std::min(last, from + pick(0, 60));
            const bool gaps = pick(0, 2) == 0;
            std::map<int, LineInfo> model;
            // (now and then neighbouring lines alike, which the columns keep as one run)
            const int alike = pick(1, 4);
            for (int i = from; i <= to; ++i)
                if (!gaps || pick(0, 3) != 0)
                    model[i] = LineInfo{10.0 + (i / alike) % 7, pick(0, 1) == 0 ? 2 : pick(-1, 5),
                                        pick(0, 5) == 0};
            if (byRows)
                ws.rowInfo() = model;
            else
                ws.columnInfo() = ColumnLines::fromMap(model);
            auto lines = [&] { return byRows ? ws.rowInfo() : ws.columnInfo().toMap(); };
            for (int step = 0; step < 25; ++step) {
                const int at = pick(0, 3) == 0 ? std::max(1, from - pick(0, 3))
                                               : std::min(last, from + pick(-5, 70));
                int count = pick(1, 6);
                if (pick(0, 3) == 0) count = -std::min(count, last - at + 1);
                try {
                    ws.shift(byRows, at, count);
                } catch (const rt::Error&) {
                    continue; // refused: nothing moved
                }
                lineInfoModel(model, at, count, last);
                ASSERT_EQ(lines(), model) << "seed " << seed << " round " << round << " step "
                                          << step << " at " << at << " count " << count;
            }
        }
    }
}
