/*
 * Checks that moving a whole block of cells in or out of a sheet in one call gives what a plainer
 * way gives. After a first test with fixed expectations, the tests fill two sheets alike, change
 * one by the block call and the other by the reference way, and compare what they hold. The two
 * sheets lie in separate workbooks, and a cell's style is a number in its workbook's pool of
 * formats, so both need the same preparing calls in the same order. Sheets are compared after a
 * refused block too.
 */
#include "platform/workbook/RangeBlock.h"
#include "platform/workbook/Workbook.h"

#include "platform/runtime/Error.h"

#include <gtest/gtest.h>

#include <tuple>
#include <vector>

TEST(RangeBlock, OneTransferInAndOutKeepsTextsAsTexts)
{
    wb::Application app;
    wb::Workbook* book = app.addWorkbook();
    wb::Worksheet& ws = *book->sheet(1);
    // A format alone makes A1 a used cell, so the used rows run from 1, above the block, to the
    // formula put in row 5 later.
    ws.Cells(1, 1).setNumberFormat(QStringLiteral("0"));
    // The rows may differ in length: from B2 this one gives B2:D2, the next B3:C3 and the last B4
    // alone.
    wb::setBlockValues(ws.Cells(2, 2), {{QStringLiteral("01"), QStringLiteral("=A1"), QVariant()},
                                        {QString(), 2.5},
                                        {QStringLiteral("a\nb")}});
    EXPECT_EQ(ws.Cells(2, 2).Value().toString(), QStringLiteral("01"));
    EXPECT_FALSE(ws.Cells(2, 3).HasFormula()); // a text beginning with "=" stays a text
    EXPECT_EQ(ws.Cells(2, 3).Value().toString(), QStringLiteral("=A1"));
    // cellAt tells a missing cell from one that is merely empty: neither the empty variant (D2)
    // nor the null string (B3) may make a cell.
    EXPECT_FALSE(ws.cellAt(2, 4));
    EXPECT_FALSE(ws.cellAt(3, 2));
    EXPECT_DOUBLE_EQ(ws.Cells(3, 3).Value().toDouble(), 2.5);
    // The line break in the text turned wrapping on; nothing here set it.
    EXPECT_TRUE(ws.Cells(4, 2).WrapText());

    ws.Cells(5, 3).setFormula(QStringLiteral("=C3*2"));
    // B2:C6 is five rows of two, so b[3][1] is C5, 2.5 * 2 = 5, and row 6, below the used cells,
    // still comes out as a row of empties.
    const wb::ValueBlock b = wb::BlockValues(ws.range(ws.Cells(2, 2), ws.Cells(6, 3)));
    ASSERT_EQ(b.size(), 5u);
    ASSERT_EQ(b[0].size(), 2u);
    EXPECT_EQ(b[0][0], wb::Value::str(QStringLiteral("01")));
    EXPECT_TRUE(b[1][0].isEmpty());
    EXPECT_EQ(b[3][1], wb::Value::num(5)); // a formula comes out as its value
    EXPECT_TRUE(b[4][1].isEmpty());
    // whole columns reach no further than the used cells
    EXPECT_EQ(wb::BlockValues(ws.Columns(2, 3)).size(), 5u);
    // The first value would fit on the last row; the second would need row 1048577.
    EXPECT_THROW(wb::setBlockValues(ws.Cells(1048576, 1), {{1}, {2}}), std::exception);
}

// A block transfer leaves every cell, its value, formula, format and the sheet's count of cells,
// as setting the block's cells one by one leaves them, over cells already holding values,
// formulas and formats.
TEST(RangeBlock, ABlockIsWhatItsCellsSetOneByOneLeave)
{
    const QVariant kinds[] = {QVariant(),
                              QStringLiteral("текст"),
                              QStringLiteral("две\nстроки"),
                              QStringLiteral("=A1"),
                              QString(),
                              3.25,
                              QStringLiteral("0,5"),
                              true};
    // Nine rows by up to seven columns, put at R3C2, cover R3C2:R11C8, inside the prepared
    // R1C1:R12C10, so a rim of prepared cells shows whether anything outside the block was
    // touched.
    wb::VariantBlock block;
    for (int i = 0; i < 9; ++i) {
        std::vector<QVariant> row;
        // Rows 3 and 7 have only two cells. The step of 3 shares no factor with the 8 kinds, so a
        // row repeats none: row 0 takes kinds 0, 3, 6, 1, 4, 7, 2.
        for (int j = 0; j < (i % 4 == 3 ? 2 : 7); ++j)
            row.push_back(kinds[(i * 7 + j * 3) % 8]);
        block.push_back(row);
    }
    // Remainders 4 and 5 leave the place without a cell, so the block also lands on bare ground:
    // R3C2 gives 17 % 6 = 5, nothing, and R3C3 gives 0, a value.
    const auto prepared = [](wb::Worksheet& ws) {
        for (int r = 1; r <= 12; ++r)
            for (int c = 1; c <= 10; ++c)
                switch ((r * 5 + c) % 6) {
                case 0:
                    ws.Cells(r, c).setValue(QStringLiteral("было"));
                    break;
                case 1:
                    ws.Cells(r, c).setNumberFormat(QStringLiteral("0.00"));
                    break;
                case 2:
                    ws.Cells(r, c).setFormula(QStringLiteral("=B1+1"));
                    break;
                case 3:
                    ws.Cells(r, c).setValue(QStringLiteral("с\nпереносом"));
                    break;
                default:
                    break;
                }
    };
    wb::Application app;
    wb::Worksheet& byBlock = *app.addWorkbook()->sheet(1);
    wb::Worksheet& byCell = *app.addWorkbook()->sheet(1);
    prepared(byBlock);
    prepared(byCell);
    wb::setBlockValues(byBlock.Cells(3, 2), block);
    for (size_t i = 0; i < block.size(); ++i)
        for (size_t j = 0; j < block[i].size(); ++j)
            byCell.Cells(3 + int(i), 2 + int(j)).setConstant(block[i][j]);

    // The loop below looks no further than R14C10; the count catches a cell made or lost
    // elsewhere.
    EXPECT_EQ(byBlock.cells().size(), byCell.cells().size());
    for (int r = 1; r <= 14; ++r)
        for (int c = 1; c <= 10; ++c) {
            SCOPED_TRACE(QStringLiteral("R%1C%2").arg(r).arg(c).toStdString());
            const wb::Cell* a = byBlock.cellAt(r, c);
            const wb::Cell* b = byCell.cellAt(r, c);
            // Must stop the test on a mismatch, since b is dereferenced below once a is known to
            // exist.
            ASSERT_EQ(a == nullptr, b == nullptr);
            if (!a) continue;
            EXPECT_EQ(a->value, b->value);
            EXPECT_EQ(a->formula, b->formula);
            EXPECT_EQ(a->style, b->style);
        }
}

// A block of texts leaves the sheet as the same texts handed over as variants leave it: every
// cell, its value, formula, format and runs, the formats of the pool in their order, over rows
// holding values, formulas, formats and runs and rows holding nothing, the block's empty rows
// among them; and a block past the sheet's edge is refused alike.
TEST(RangeBlock, ATextBlockIsTheBlockOfTheSameTextsAsVariants)
{
    const QString kinds[] = {QString(),
                             QStringLiteral("текст"),
                             QStringLiteral("две\nстроки"),
                             QStringLiteral("=A1"),
                             QString(),
                             QStringLiteral("01"),
                             QString(),
                             QStringLiteral("0,5")};
    wb::TextBlock texts;
    for (int i = 0; i < 24; ++i) {
        std::vector<QString> row;
        // Rows 0, 3, 6 up to 21 carry texts. Row 9 is also one of the short ones and holds kinds
        // 7, 2 and 5.
        const bool empty = i % 3 != 0; // most rows empty, as a table's tail is
        for (int j = 0; j < (i % 5 == 4 ? 3 : 8); ++j)
            row.push_back(empty ? QString() : kinds[(i * 7 + j * 3) % 8]);
        texts.push_back(row);
    }
    // Each text becomes a variant holding a string, so an empty text arrives as a variant with an
    // empty string in it, not as an empty variant.
    wb::VariantBlock variants;
    for (const auto& row : texts)
        variants.emplace_back(row.begin(), row.end());
    const auto prepared = [](wb::Worksheet& ws) {
        // Stepping by 3 after each multiple of 4 leaves gaps of two rows without cells: 1 to 4, 7,
        // 8, 11, 12 and so on to 28.
        for (int r = 1; r <= 30; r += (r % 4 == 0 ? 3 : 1))
            for (int c = 1; c <= 12; ++c)
                switch ((r * 5 + c) % 7) {
                case 0:
                    ws.Cells(r, c).setValue(QStringLiteral("было"));
                    break;
                case 1:
                    ws.Cells(r, c).setNumberFormat(QStringLiteral("0.00"));
                    break;
                case 2:
                    ws.Cells(r, c).setFormula(QStringLiteral("=B1+1"));
                    break;
                case 3:
                    ws.Cells(r, c).setValue(QStringLiteral("жирно"));
                    ws.Cells(r, c).Characters(1, 2).Font().setBold(true);
                    break;
                case 4:
                    // A value put in and taken out again, so the block also meets whatever an
                    // emptied cell leaves behind.
                    ws.Cells(r, c).setValue(QStringLiteral("пусто"));
                    ws.Cells(r, c).setValue(QVariant());
                    break;
                default:
                    break;
                }
        // Row 17 falls in one of the gaps, so here a row has a format of its own but no cells from
        // the loop.
        ws.Rows(17).setHorizontalAlignment(wb::xl::Right);
    };
    struct Place {
        int row, col;
    };
    // The block is 24 rows by 8 columns. From MaxCols - 7 it ends exactly on the last column, from
    // MaxCols - 6 one past it; from MaxRows - 22 its last row, an empty one, falls one past the
    // last row. Row 40 lies below everything prepared.
    for (const Place at : {Place{1, 1}, Place{3, 2}, Place{9, 5}, Place{28, 1}, Place{40, 3},
                           Place{wb::MaxRows - 30, 1}, Place{5, wb::MaxCols - 7},
                           Place{5, wb::MaxCols - 6}, Place{wb::MaxRows - 22, 2}}) {
        SCOPED_TRACE(QStringLiteral("at R%1C%2").arg(at.row).arg(at.col).toStdString());
        wb::Application app;
        wb::Workbook& textBook = *app.addWorkbook();
        wb::Workbook& variantBook = *app.addWorkbook();
        wb::Worksheet& byTexts = *textBook.sheet(1);
        wb::Worksheet& byVariants = *variantBook.sheet(1);
        prepared(byTexts);
        prepared(byVariants);
        bool textsRefused = false, variantsRefused = false;
        // Whether a place is refused is not stated here, only that both ways agree. Another type
        // of exception is not caught and fails the test.
        try {
            wb::setBlockTexts(byTexts.Cells(at.row, at.col), texts);
        } catch (const rt::Error&) {
            textsRefused = true;
        }
        try {
            wb::setBlockValues(byVariants.Cells(at.row, at.col), variants);
        } catch (const rt::Error&) {
            variantsRefused = true;
        }
        EXPECT_EQ(textsRefused, variantsRefused);
        // The pools come first: the style numbers compared below mean the same formats only if
        // both pools list them in the same order.
        ASSERT_EQ(textBook.styles().styles(), variantBook.styles().styles());
        ASSERT_EQ(byTexts.cells().size(), byVariants.cells().size());
        ASSERT_EQ(byTexts.rowInfo(), byVariants.rowInfo());
        // Flattens the sheet into a list that compares in one go, in the order the store visits
        // its cells; runs enter by their number only.
        auto held = [](const wb::Worksheet& ws) {
            std::vector<std::tuple<int, int, wb::Value, QString, int, size_t>> out;
            ws.cells().forEach([&](int r, int c, const wb::Cell& cell) {
                out.emplace_back(r, c, cell.value, cell.formula, cell.style, cell.runs.size());
            });
            return out;
        };
        EXPECT_EQ(held(byTexts), held(byVariants));
    }
}

// Empty rows handed over after a block leave the sheet as the same rows given in the block: the
// cells the sheet holds in them emptied (or taken away when they carry no format), nothing made
// where it holds none, and a block past the sheet's edge refused alike, with the rows before
// the edge put in.
TEST(RangeBlock, EmptyRowsAfterABlockAreThoseRowsGivenInIt)
{
    // The third row is already empty inside the block, so the extra empty rows begin at the fourth
    // row counted from the block.
    const wb::TextBlock texts = {{QStringLiteral("а"), QString(), QStringLiteral("б\nв")},
                                 {QString(), QStringLiteral("г")},
                                 {QString(), QString(), QString()}};
    struct Case {
        const char* name;
        int row, col, emptyRows, emptyWidth;
        // Counted from 1: {1, 1} would be the block's own first cell, and {4, 1} is the first cell
        // of the first empty row.
        std::vector<std::pair<int, int>> held; // cells the sheet holds, counted from the block
    };
    // The held cells sit on both sides of the limits. With 40 empty rows, rows 4 to 43 are
    // covered, so {42, 3} is inside and {44, 1} just below; with a width of 6, {6, 6} is inside
    // and {6, 7} just outside. From MaxRows - 12, 3 + 10 rows end exactly on the last row.
    const std::vector<Case> cases = {
        {"no cells below", 1, 1, 40, 3, {}},
        {"cells in the empty rows", 2, 2, 40, 4, {{5, 1}, {5, 4}, {9, 2}, {42, 3}, {44, 1}}},
        {"cells past the empty rows", 1, 1, 10, 3, {{4, 1}, {13, 2}, {20, 1}}},
        {"wider than the block", 3, 1, 8, 6, {{6, 6}, {6, 7}}},
        {"no empty rows", 1, 1, 0, 3, {{4, 1}}},
        {"down to the sheet's last row", wb::MaxRows - 12, 1, 10, 3, {{7, 2}}},
        {"past the sheet's last row", wb::MaxRows - 12, 1, 20, 3, {{7, 2}, {12, 1}}},
        {"past the last row, no cells", wb::MaxRows - 5, 1, 20, 3, {}},
        {"past the last column", 1, wb::MaxCols - 2, 5, 4, {{4, 1}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        wb::Application app;
        wb::Workbook& givenBook = *app.addWorkbook();
        wb::Workbook& afterBook = *app.addWorkbook();
        wb::Worksheet& given = *givenBook.sheet(1);
        wb::Worksheet& after = *afterBook.sheet(1);
        for (wb::Worksheet* ws : {&given, &after})
            for (size_t k = 0; k < c.held.size(); ++k) {
                const int r = c.row + c.held[k].first - 1, col = c.col + c.held[k].second - 1;
                // Keeps a case near the edge from asking for a cell off the sheet; both sheets
                // skip the same ones.
                if (r > wb::MaxRows || col > wb::MaxCols) continue;
                wb::Range cell = ws->Cells(r, col);
                // The place in the list picks the content: the first cell gets a value, the second
                // only a format, the third a formula, then round again. Emptying must take away
                // the ones without a format and keep the formatted ones.
                if (k % 3 == 0) cell.setValue(QStringLiteral("было"));
                if (k % 3 == 1) cell.setNumberFormat(QStringLiteral("0.00"));
                if (k % 3 == 2) cell.setFormula(QStringLiteral("=A1+1"));
            }
        // The reference block: the three rows of texts followed by emptyRows rows of emptyWidth
        // null strings, 43 rows when 40 are asked for.
        wb::TextBlock whole = texts;
        for (int k = 0; k < c.emptyRows; ++k)
            whole.emplace_back(size_t(c.emptyWidth));
        bool givenRefused = false, afterRefused = false;
        try {
            wb::setBlockTexts(given.Cells(c.row, c.col), whole);
        } catch (const rt::Error&) {
            givenRefused = true;
        }
        try {
            wb::setBlockTexts(after.Cells(c.row, c.col), texts, c.emptyRows, c.emptyWidth);
        } catch (const rt::Error&) {
            afterRefused = true;
        }
        EXPECT_EQ(givenRefused, afterRefused);
        ASSERT_EQ(givenBook.styles().styles(), afterBook.styles().styles());
        auto held = [](const wb::Worksheet& ws) {
            std::vector<std::tuple<int, int, wb::Value, QString, int>> out;
            ws.cells().forEach([&](int r, int col, const wb::Cell& cell) {
                out.emplace_back(r, col, cell.value, cell.formula, cell.style);
            });
            return out;
        };
        // Compared after a refusal as well, so the rows put in before the edge must be the same
        // both ways.
        EXPECT_EQ(held(given), held(after));
    }
}
