#include "platform/workbook/CellStore.h"
#include "platform/runtime/Error.h"
#include "platform/workbook/Formula.h"
#include "platform/workbook/Workbook.h"

#include <gtest/gtest.h>

#include <functional>
#include <map>
#include <random>
#include <tuple>
#include <utility>
#include <vector>

using namespace wb;

namespace {

using Model = std::map<std::pair<int, int>, int>; // (row, col) -> the cell's style, as a tag

Cell tagged(int tag)
{
    Cell c;
    c.style = tag;
    return c;
}

// The store's cells in its own walk order, which must be row by row, left to right.
std::vector<std::pair<std::pair<int, int>, int>> walked(const CellStore& s)
{
    std::vector<std::pair<std::pair<int, int>, int>> out;
    s.forEach([&](int r, int c, const Cell& cell) { out.push_back({{r, c}, cell.style}); });
    return out;
}

std::vector<std::pair<std::pair<int, int>, int>> listed(const Model& m)
{
    return {m.begin(), m.end()};
}

} // namespace

// Every way of changing the store, in random order against an ordered map: the cells, their
// order, the count, the block walks and the map-style walk stay those of the map.
TEST(CellStore, KeepsTheCellsAndTheirOrderThroughEveryChange)
{
    std::mt19937 rng(20261215);
    auto pick = [&](int lo, int hi) { return std::uniform_int_distribution<int>(lo, hi)(rng); };
    CellStore store;
    Model model;
    int tag = 1;
    for (int step = 0; step < 4000; ++step) {
        const int r = pick(1, 40), c = pick(1, 12);
        switch (pick(0, 10)) {
        case 0:
        case 1:
            store.put(r, c, tagged(tag));
            model[{r, c}] = tag++;
            break;
        case 2: {
            const int t = tag++;
            const Cell& got = store.obtain(r, c, [&] { return tagged(t); });
            auto [it, added] = model.try_emplace({r, c}, t);
            ASSERT_EQ(got.style, it->second) << step;
            break;
        }
        case 3:
            EXPECT_EQ(store.erase(r, c), model.erase({r, c}) == 1) << step;
            break;
        case 4: { // a block emptied of its odd tags
            const int r2 = r + pick(0, 5), c2 = c + pick(0, 4);
            store.eraseIf(r, c, r2, c2, [](int, int, Cell& cell) { return cell.style % 2 == 1; });
            std::erase_if(model, [&](const auto& kv) {
                const auto [kr, kc] = kv.first;
                return kr >= r && kr <= r2 && kc >= c && kc <= c2 && kv.second % 2 == 1;
            });
            break;
        }
        case 5: { // whole rows inserted or deleted
            const int count = pick(0, 1) ? pick(1, 4) : -pick(1, 4);
            store.shiftRows(r, count);
            Model moved;
            for (const auto& [at, t] : model) {
                if (count < 0 && at.first >= r && at.first < r - count) continue;
                moved[{at.first >= r ? at.first + count : at.first, at.second}] = t;
            }
            model.swap(moved);
            break;
        }
        case 6: { // the columns of one row moved right of c, those at c dropped
            store.remapColumns(r,
                               [&](int col) { return col == c ? 0 : (col > c ? col + 2 : col); });
            Model moved;
            for (const auto& [at, t] : model) {
                if (at.first == r && at.second == c) continue;
                moved[{at.first, at.first == r && at.second > c ? at.second + 2 : at.second}] = t;
            }
            model.swap(moved);
            break;
        }
        case 7: { // cells of the columns from c moved down across rows, row r lost
            store.remap([&](int row, int col, int& nr, int&) {
                if (col < c) return true;
                if (row == r) return false;
                if (row > r) nr = row + 1;
                return true;
            });
            Model moved;
            for (const auto& [at, t] : model) {
                if (at.second >= c && at.first == r) continue;
                moved[{at.second >= c && at.first > r ? at.first + 1 : at.first, at.second}] = t;
            }
            model.swap(moved);
            break;
        }
        case 8: { // a block filled row by row, as a range's format or value fills it
            const int r2 = r + pick(0, 3), c2 = c + pick(0, 9);
            store.setFillColumns(c, c2);
            for (int fr = r; fr <= r2; ++fr)
                for (int fc = c; fc <= c2; ++fc) {
                    const int t = tag++;
                    store.obtain(fr, fc, [&] { return tagged(t); });
                    model.try_emplace({fr, fc}, t);
                }
            store.setFillColumns(1, 0);
            break;
        }
        case 9: { // the missing cells of a run of a row made at once, in column order (now
                  // and then a run wider than the run kept on the stack)
            const int c2 = c + (pick(0, 7) == 0 ? pick(60, 90) : pick(0, 12));
            std::vector<int> asked;
            store.obtainRun(r, c, c2, [&](int col) {
                asked.push_back(col);
                return tag++;
            });
            std::vector<int> missing;
            for (int col = c; col <= c2; ++col)
                if (!model.contains({r, col})) missing.push_back(col);
            ASSERT_EQ(asked, missing) << step;
            for (size_t i = 0; i < asked.size(); ++i)
                model[{r, asked[i]}] = tag - static_cast<int>(asked.size()) + static_cast<int>(i);
            break;
        }
        default: { // a walk of a block, stopped after its third cell
            const int r2 = r + pick(0, 8), c2 = c + pick(0, 6);
            std::vector<std::pair<int, int>> got, want;
            store.forEachIn(r, c, r2, c2, [&](int gr, int gc, const Cell&) {
                got.emplace_back(gr, gc);
                return got.size() < 3;
            });
            for (const auto& [at, t] : model)
                if (at.first >= r && at.first <= r2 && at.second >= c && at.second <= c2 &&
                    want.size() < 3)
                    want.push_back(at);
            ASSERT_EQ(got, want) << step;
        }
        }
        ASSERT_EQ(store.size(), model.size()) << step;
        ASSERT_EQ(walked(store), listed(model)) << step;
        for (int probe = 0; probe < 8; ++probe) { // look-ups near and far from the last one
            const int pr = probe < 4 ? r + pick(-1, 1) : pick(1, 45), pc = pick(0, 24);
            const Cell* found = std::as_const(store).find(pr, pc);
            const auto it = model.find({pr, pc});
            ASSERT_EQ(found != nullptr, it != model.end()) << step << " " << pr << " " << pc;
            if (found) {
                ASSERT_EQ(found->style, it->second) << step;
            }
        }
        ASSERT_EQ(store.empty(), model.empty()) << step;
        if (!model.empty()) {
            ASSERT_EQ(store.firstRow(), model.begin()->first.first) << step;
            ASSERT_EQ(store.lastRow(), model.rbegin()->first.first) << step;
        }
    }
    std::vector<std::pair<std::pair<int, int>, int>> iterated;
    for (const auto& [k, cell] : store)
        iterated.push_back({{Worksheet::keyRow(k), Worksheet::keyCol(k)}, cell.style});
    EXPECT_EQ(iterated, listed(model));
}

// A formula written into a cell after the formulas were last counted is still walked, however
// the cell was handed out; one cleared is no longer walked.
// A copy of a settled store (a sheet just read) shares its rows until either store is written,
// and a write to one never shows in the other; a store whose cells were handed out for writing
// is copied whole, so a write through a reference taken before the copy stays the store's own.
TEST(CellStore, ACopyNeverShowsWhatIsWrittenToTheStoreItWasTakenFrom)
{
    const auto filled = [] {
        CellStore s;
        for (int r = 1; r <= 3; ++r)
            for (int c = 1; c <= 3; ++c)
                s.put(r, c, tagged(10 * r + c));
        return s;
    };
    const auto tagAt = [](const CellStore& s, int r, int c) {
        const Cell* cell = s.find(r, c);
        return cell ? cell->style : -1;
    };
    struct Case {
        const char* name;
        bool settled;
        std::function<void(CellStore&)> write;
    };
    const std::vector<Case> cases = {
        {"put", true, [](CellStore& s) { s.put(2, 2, tagged(99)); }},
        {"a cell made", true, [](CellStore& s) { s.putIfAbsent(5, 1, tagged(99)); }},
        {"found and written", true, [](CellStore& s) { s.find(2, 2)->style = 99; }},
        {"erased", true, [](CellStore& s) { s.erase(2, 2); }},
        {"rows shifted", true, [](CellStore& s) { s.shiftRows(1, 1); }},
        {"cleared", true, [](CellStore& s) { s.clear(); }},
        {"walked for writing", true,
         [](CellStore& s) { s.forEachIn(1, 1, 3, 3, [](int, int, Cell& c) { c.style = 99; }); }},
        {"not settled, written", false, [](CellStore& s) { s.put(2, 2, tagged(99)); }},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(k.name);
        for (const bool writeTheCopy : {false, true}) {
            CellStore original = filled();
            if (k.settled) original.settle();
            CellStore copy = original;
            CellStore& written = writeTheCopy ? copy : original;
            const CellStore& other = writeTheCopy ? original : copy;
            k.write(written);
            EXPECT_EQ(walked(other), walked(filled()));
            EXPECT_EQ(other.size(), 9u);
            EXPECT_NE(walked(written), walked(filled()));
        }
    }
    // A cell handed out before the copy, written after it.
    CellStore held = filled();
    Cell* cell = held.find(2, 2);
    const CellStore copy = held;
    cell->style = 99;
    EXPECT_EQ(tagAt(held, 2, 2), 99);
    EXPECT_EQ(tagAt(copy, 2, 2), 22);
    // Settled again, a copy shares it; a copy of that copy too.
    held.settle();
    CellStore first = held, second = first;
    first.put(1, 1, tagged(77));
    EXPECT_EQ(tagAt(held, 1, 1), 11);
    EXPECT_EQ(tagAt(second, 1, 1), 11);
    EXPECT_EQ(tagAt(first, 1, 1), 77);
}

TEST(CellStore, FormulaWalkFindsFormulasWrittenAfterTheLastCount)
{
    struct Way {
        const char* name;
        void (*write)(CellStore&, int r, int c);
    };
    const Way ways[] = {
        {"obtain",
         [](CellStore& s, int r, int c) { s.obtain(r, c, [] { return Cell(); }).formula = "=1"; }},
        {"find", [](CellStore& s, int r, int c) { s.find(r, c)->formula = "=1"; }},
        {"put",
         [](CellStore& s, int r, int c) {
             Cell cell;
             cell.formula = "=1";
             s.put(r, c, cell);
         }},
        {"block walk",
         [](CellStore& s, int r, int c) {
             s.forEachIn(r, c, r, c, [](int, int, Cell& cell) { cell.formula = "=1"; });
         }},
        {"eraseIf",
         [](CellStore& s, int r, int c) {
             s.eraseIf(r, c, r, c, [](int, int, Cell& cell) {
                 cell.formula = "=1";
                 return false;
             });
         }},
    };
    for (const Way& way : ways) {
        CellStore s;
        s.put(3, 2, Cell());
        s.put(5, 1, Cell());
        s.find(5, 1)->formula = "=2";
        auto formulas = [&] {
            std::vector<std::pair<int, int>> out;
            s.forEachFormula([&](int r, int c, Cell&) { out.emplace_back(r, c); });
            return out;
        };
        ASSERT_EQ(formulas(), (std::vector<std::pair<int, int>>{{5, 1}})) << way.name;
        way.write(s, 3, 2);
        s.shiftRows(1, 2); // counts travel with their rows
        EXPECT_EQ(formulas(), (std::vector<std::pair<int, int>>{{5, 2}, {7, 1}})) << way.name;
        const CellStore copy = s; // a copy keeps what it knows
        s.find(7, 1)->formula.clear();
        EXPECT_EQ(formulas(), (std::vector<std::pair<int, int>>{{5, 2}})) << way.name;
        CellStore back = copy;
        std::vector<std::pair<int, int>> fromCopy;
        back.forEachFormula([&](int r, int c, Cell&) { fromCopy.emplace_back(r, c); });
        EXPECT_EQ(fromCopy, (std::vector<std::pair<int, int>>{{5, 2}, {7, 1}})) << way.name;
    }
}

// Whole rows inserted or deleted leave some formulas unread; every formula of both sheets must
// still read as the full rewrite of its text gives it.
TEST(CellStore, RowShiftGivesEveryFormulaTheTextOfAFullRewrite)
{
    const QStringList formulas = {
        "=R[1]C",
        "=R[-1]C",
        "=R[-3]C[2]",
        "=R2C3",
        "=R10C3",
        "=R8C1:R12C1",
        "=R[-2]C:R[2]C",
        "=SUM(R1C1:R[-1]C)",
        "=R5:R7",
        "=R[1]:R[3]",
        "=C3",
        "=C[1]",
        "=Лист2!R2C3",
        "=Лист2!R[1]C",
        "=Лист1!R9C2",
        "=Лист1!R[2]C[1]",
        "=R1048576C1",
        "=R[1048000]C",
        "=R[-8]C",
        "=C[-1]+R[-1]C[-1]",
        "=\"R9C1\"&R9C1",
        "=R9C1+R[0]C[16383]",
        "=sum(R9C1)",
        "=(((R9C1",
        "=#REF!+R9C1",
        "=IF(R[1]C>0,R9C1,R[-1]C2)",
    };
    struct Case {
        int at, count;
    };
    const Case shifts[] = {{9, 1},  {9, 3},  {1, 2},   {12, 1},     {9, -1},
                           {8, -3}, {2, -1}, {11, -4}, {1048570, 1}};
    const std::vector<std::pair<int, int>> places = {{1, 1},  {3, 2},  {8, 1}, {9, 3},
                                                     {10, 2}, {14, 4}, {20, 1}};
    for (const Case& sh : shifts) {
        Application app;
        Workbook* book = app.addWorkbook();
        Worksheet& here = *book->sheet(1);
        Worksheet& other = *book->addSheet(&here, nullptr, QStringLiteral("Лист2"));
        ASSERT_EQ(here.Name(), QStringLiteral("Лист1"));
        // (sheet, row, col, text) as the full rewrite gives it
        std::vector<std::tuple<Worksheet*, int, int, QString>> want;
        for (Worksheet* ws : {&here, &other})
            for (const QString& f : formulas)
                for (auto [r, c] : places) {
                    const int col = c + 5 * static_cast<int>(&f - formulas.data());
                    ws->cellRef(r, col).formula = f;
                    int nr = r;
                    if (ws == &here) {
                        if (sh.count > 0 && r >= sh.at) nr = r + sh.count;
                        if (sh.count < 0 && r >= sh.at && r < sh.at - sh.count) continue;
                        if (sh.count < 0 && r >= sh.at - sh.count) nr = r + sh.count;
                    }
                    QString text = f;
                    if (ws == &here || f.contains(here.Name())) try {
                            text = shiftFormula(f, ws->Name(), r, col, nr, col,
                                                ShiftSpec{here.Name(), true, sh.at, sh.count});
                        } catch (const rt::Error&) {
                        }
                    want.emplace_back(ws, nr, col, text);
                }
        here.shift(true, sh.at, sh.count);
        for (const auto& [ws, r, c, text] : want) {
            const Cell* cell = ws->cellAt(r, c);
            ASSERT_TRUE(cell) << r << ' ' << c;
            EXPECT_EQ(cell->formula, text) << qPrintable(ws->Name()) << " R" << r << "C" << c
                                           << " shift " << sh.at << ' ' << sh.count;
        }
    }
}

// A look-up of the merge a cell lies in gives what a walk of the merge list gives (the first
// merge in the list that holds the cell), through merges, unmerges, shifts, copies, clears and
// tall merges.
TEST(CellStore, MergeLookupsAgreeWithAWalkOfTheMergeList)
{
    std::mt19937 rng(7);
    auto pick = [&](int lo, int hi) { return std::uniform_int_distribution<int>(lo, hi)(rng); };
    Application app;
    Worksheet& ws = *app.addWorkbook()->sheet(1);
    for (int step = 0; step < 600; ++step) {
        const int r = pick(1, 30), c = pick(1, 8);
        const Area a{r, c, r + pick(0, step % 50 == 0 ? 20 : 2), c + pick(0, 3)};
        switch (pick(0, 14)) {
        case 0:
            ws.Rows(r).Insert();
            break;
        case 10:
            ws.Columns(c).Delete();
            break;
        case 11: // a band of columns moves down: merges inside it move, others stay
            ws.range(a.address()).Insert(xl::ShiftDown);
            break;
        case 1:
            ws.Rows(r).Delete();
            break;
        case 2:
            ws.range(a.address()).UnMerge();
            break;
        case 3: // merges laid over each other, as a damaged file may hold them
            ws.mergesRef().push_back(a);
            break;
        case 12: // the block and its merges copied over another place
            ws.range(a.address()).Copy(ws.Cells(pick(1, 30), pick(1, 8)));
            break;
        case 13:
            (step % 2 ? ws.range(a.address()).Clear() : ws.range(a.address()).ClearFormats());
            break;
        case 14:
            ws.range(a.address()).Cut(ws.Cells(pick(1, 30), pick(1, 8)));
            break;
        default:
            ws.range(a.address()).Merge();
        }
        for (int rr = 1; rr <= 40; ++rr)
            for (int cc = 1; cc <= 12; ++cc) {
                Area want{rr, cc, rr, cc};
                for (const Area& m : ws.merges())
                    if (m.contains(rr, cc)) {
                        want = m;
                        break;
                    }
                const Area got = ws.mergeAreaOf(rr, cc);
                ASSERT_EQ(got.address(), want.address()) << step << ' ' << rr << ' ' << cc;
            }
    }
}
