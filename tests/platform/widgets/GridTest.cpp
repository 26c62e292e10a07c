/*
 * Pins down how a grid's model and its view work together: the model keeps texts, formats, sizes
 * and merge marks by row and column, and the view turns them into header sections, spans and
 * painted cells. The tests write to the model and read the outcome from its getters, roles and
 * signals, or from a view built on it. Sizes go in as twips and show as pixels at 15 to one, and
 * -1 means that none was set. A batch holds back change notices, so its scope is closed before the
 * shown state is compared.
 */
#include "platform/runtime/Error.h"
#include "platform/widgets/ComboFit.h"
#include "platform/widgets/GridModel.h"
#include "platform/widgets/GridView.h"
#include "platform/widgets/TextMeasure.h"

#include <QAbstractItemModelTester>
#include <QFontMetrics>
#include <QFontMetricsF>
#include <QHeaderView>
#include <QPainter>
#include <QSignalSpy>
#include <QStringList>
#include <QStyledItemDelegate>
#include <algorithm>
#include <cmath>
#include <functional>
#include <gtest/gtest.h>

using wid::GridModel;
using wid::GridView;

TEST(GridModel, RowCountDropsTheRowsBelowAndAddsEmptyOnes)
{
    GridModel g;
    g.setCols(15);
    g.setRows(36);
    // Every text names its row, so a row that wrongly outlived the cut to two would be recognised
    // by its old number.
    for (int r = 0; r < 36; ++r)
        g.setText(r, 3, QStringLiteral("r%1").arg(r));
    // Down to two rows and up again: the first two keep their texts, the others come empty.
    g.setRows(2);
    g.setRows(36);
    EXPECT_EQ(g.rows(), 36);
    EXPECT_EQ(g.text(0, 3), QStringLiteral("r0"));
    EXPECT_EQ(g.text(1, 3), QStringLiteral("r1"));
    for (int r = 2; r < 36; ++r)
        EXPECT_TRUE(g.text(r, 3).isEmpty()) << r;

    // Four columns leave 0 to 3, so column 3 is the last one kept and its text must outlive the
    // round trip, while column 14 is made anew.
    g.setCols(4);
    g.setCols(15);
    EXPECT_EQ(g.text(0, 3), QStringLiteral("r0"));
    EXPECT_TRUE(g.text(0, 14).isEmpty());
}

TEST(GridModel, AddressesOutOfRangeFailWithTheValue)
{
    GridModel g;
    g.setCols(7);
    g.setRows(3);
    // One address below and one just past the end on either axis: three rows allow 0 to 2 and
    // seven columns 0 to 6. Reading and writing must both refuse them.
    struct Case {
        int row, col;
    } bad[] = {{-1, 0}, {3, 0}, {0, -1}, {0, 7}};
    for (const Case& c : bad) {
        EXPECT_THROW(g.text(c.row, c.col), rt::Error) << c.row << "," << c.col;
        EXPECT_THROW(g.setText(c.row, c.col, QStringLiteral("x")), rt::Error);
    }
    // The type of the error is not enough here: its description has to name the column asked for,
    // which takes a catch in place of EXPECT_THROW.
    try {
        g.setColWidth(9, 100);
        FAIL() << "no failure";
    } catch (const rt::Error& e) {
        EXPECT_TRUE(e.description().contains(QLatin1String("9")));
    }
    EXPECT_THROW(g.setRows(-1), rt::Error);
    // With three rows there cannot be four fixed ones; the count of fixed rows may not exceed the
    // count of rows.
    EXPECT_THROW(g.setFixedRows(4), rt::Error);
}

TEST(GridModel, RowsInsertedAndRemovedKeepTheirSizes)
{
    GridModel g;
    g.setCols(3);
    g.setRows(2);
    g.setFixedRows(1);
    g.setRowHeight(1, 600);
    // Tabs split the text over the columns, and index 1 puts the new row in front of the old row
    // 1.
    g.addRow(QStringLiteral("a\tb\tc\td"), 1); // texts beyond the columns are dropped
    EXPECT_EQ(g.rows(), 3);
    EXPECT_EQ(g.text(1, 0), QStringLiteral("a"));
    EXPECT_EQ(g.text(1, 2), QStringLiteral("c"));
    // The new row has no height of its own, hence -1, and the 600 set on row 1 has gone down to
    // row 2 with its row.
    EXPECT_EQ(g.rowHeight(1), -1);
    EXPECT_EQ(g.rowHeight(2), 600);
    g.addRow();
    EXPECT_EQ(g.rows(), 4);
    // Taking the inserted row away brings the 600 back up to row 1.
    g.removeRow(1);
    EXPECT_EQ(g.rowHeight(1), 600);
    EXPECT_EQ(g.rows(), 3);
    // Fixed rows are a count from the top, not a mark on a row, so after inserting and removing
    // below the header it is still row 0 alone.
    EXPECT_TRUE(g.data(g.index(0, 1), GridModel::FixedRole).toBool());
    EXPECT_FALSE(g.data(g.index(1, 1), GridModel::FixedRole).toBool());
    EXPECT_THROW(g.removeRow(3), rt::Error);
}

TEST(GridView, PaintsTheModelsWidthsHeightsAndHiddenParts)
{
    GridView view;
    GridModel* g = view.grid();
    g->setCols(7);
    g->setRows(5);
    g->setColWidth(2, 4200);
    g->setColHidden(5, true);
    g->setRowHeight(3, 570);
    g->setRowHidden(4, true);
    // 4200 twips at 15 to the pixel make 280 pixels, and the 570 of row 3 make 38.
    EXPECT_EQ(view.horizontalHeader()->sectionSize(2), 280);
    EXPECT_EQ(view.verticalHeader()->sectionSize(3), 38);
    EXPECT_TRUE(view.isColumnHidden(5));
    EXPECT_TRUE(view.isRowHidden(4));
    // The model gives back the twips it was given, not a value worked out from pixels; a column
    // with no width set reads -1.
    EXPECT_EQ(g->colWidth(2), 4200);
    EXPECT_EQ(g->colWidth(0), -1);

    // A row added in front shifts the sizes with the rows they belong to.
    g->addRow(QString(), 0);
    // The height moves from row 3 to 4 and the hiding from row 4 to 5. Row 4 must be visible now,
    // or the view would have kept the hiding by position.
    EXPECT_EQ(view.verticalHeader()->sectionSize(4), 38);
    EXPECT_TRUE(view.isRowHidden(5));
    EXPECT_FALSE(view.isRowHidden(4));
    g->setColHidden(5, false);
    EXPECT_FALSE(view.isColumnHidden(5));
    // More columns must not reset the width already set on column 2; the new column 8 has none and
    // takes the header's default.
    g->setCols(9);
    EXPECT_EQ(view.horizontalHeader()->sectionSize(2), 280);
    EXPECT_EQ(view.horizontalHeader()->sectionSize(8),
              view.horizontalHeader()->defaultSectionSize());
}

TEST(GridView, ClickMakesTheCellCurrentThenReports)
{
    GridView view;
    view.grid()->setCols(7);
    view.grid()->setRows(36);
    view.grid()->setFixedRows(1);
    QSignalSpy clicks(&view, &GridView::gridClick);
    QSignalSpy moves(&view, &GridView::currentCellChanged);
    view.setCurrentCell(2, 3); // from code: the current cell moves, no click
    EXPECT_EQ(view.row(), 2);
    EXPECT_EQ(view.col(), 3);
    EXPECT_EQ(clicks.count(), 0);
    EXPECT_EQ(moves.count(), 1);
    // A click does two things that code alone does not: besides moving the current cell it reports
    // gridClick, so both counts go up by one.
    view.clickCell(5, 1);
    EXPECT_EQ(clicks.count(), 1);
    EXPECT_EQ(view.row(), 5);
    ASSERT_EQ(moves.count(), 2);
    // The move is from (2, 3) to (5, 1): argument 0 is the row left, 2, and argument 3 the column
    // reached, 1.
    EXPECT_EQ(moves.at(1).at(0).toInt(), 2);
    EXPECT_EQ(moves.at(1).at(3).toInt(), 1);
    // Row 36 is one past the last of 36 rows. The call must fail before it changes anything, so
    // the current row is still 5.
    EXPECT_THROW(view.setCurrentCell(36, 0), rt::Error);
    EXPECT_EQ(view.row(), 5);
}

TEST(GridView, TheCurrentCellStaysInsideWhenRowsGo)
{
    GridView view;
    view.grid()->setCols(7);
    view.grid()->setRows(36);
    view.setCurrentCell(30, 3);
    // Row 30 is gone, so the current cell goes to the last row left, 1, and keeps its column.
    view.grid()->setRows(2);
    EXPECT_EQ(view.row(), 1);
    EXPECT_EQ(view.col(), 3);
    // Adding rows does not bring the old position back: the cell was moved for good, not hidden.
    view.grid()->setRows(36);
    EXPECT_EQ(view.row(), 1);
}

TEST(GridModel, AlignmentCodesMapToTheirPlaces)
{
    // The codes run through the vertical places within left, centre and right. 0 and 6 have no
    // entry in this table and are tried below as codes to refuse.
    struct Case {
        int code;
        Qt::Alignment flags;
    } cases[] = {
        {1, Qt::AlignLeft | Qt::AlignVCenter},   {2, Qt::AlignLeft | Qt::AlignBottom},
        {3, Qt::AlignHCenter | Qt::AlignTop},    {4, Qt::AlignHCenter | Qt::AlignVCenter},
        {5, Qt::AlignHCenter | Qt::AlignBottom}, {7, Qt::AlignRight | Qt::AlignVCenter},
        {8, Qt::AlignRight | Qt::AlignBottom},
    };
    GridModel g;
    g.setCols(3);
    g.setRows(2);
    for (const Case& c : cases) {
        g.setCellAlignment(1, 2, c.code);
        EXPECT_EQ(g.cellAlignment(1, 2), c.code);
        EXPECT_EQ(g.data(g.index(1, 2), Qt::TextAlignmentRole).value<Qt::Alignment>(), c.flags)
            << c.code;
    }
    for (int bad : {-1, 0, 6, 9})
        EXPECT_THROW(g.setCellAlignment(1, 2, bad), rt::Error) << bad;
    // The last code accepted in the loop was 8, and the four refused ones have not touched it.
    EXPECT_EQ(g.cellAlignment(1, 2), 8);

    // A cell without its own code shows its column's; its own wins.
    g.setColAlignment(0, 4);
    EXPECT_EQ(g.shownAlignment(1, 0), 4);
    g.setCellAlignment(1, 0, 2);
    EXPECT_EQ(g.shownAlignment(1, 0), 2);
    // Row 0 has no code in this column and still shows the column's 4, so the cell's own 2 has not
    // spread to its neighbour.
    EXPECT_EQ(g.shownAlignment(0, 0), 4);
    // 0 is what comes back when neither the cell nor its column has a code, although 0 is refused
    // when set.
    EXPECT_EQ(g.shownAlignment(0, 1), 0);
}

TEST(GridModel, CellFormatIsKeptPerCellAndMovesWithItsRow)
{
    GridModel g;
    g.setCols(8);
    g.setRows(3);
    g.setCellTextColor(1, 2, QColor(255, 0, 0));
    g.setCellBackColor(1, 2, QColor(192, 192, 192));
    g.setCellFontSize(1, 4, 15);
    g.setCellBold(1, 4, true);
    g.setCellUnderline(1, 3, true);
    // After the colour come four widths, the last of them for the bottom edge, as the check of
    // border.bottom below confirms.
    g.setCellBorder(1, 4, {QColor(Qt::white), 0, 0, 0, 1});

    EXPECT_EQ(g.format(1, 2).textColor, QColor(255, 0, 0));
    EXPECT_EQ(g.data(g.index(1, 2), Qt::ForegroundRole).value<QBrush>().color(), QColor(255, 0, 0));
    EXPECT_EQ(g.data(g.index(1, 2), Qt::BackgroundRole).value<QBrush>().color(),
              QColor(192, 192, 192));
    // Font size, bold and underline have roles of their own in this model, so whoever paints the
    // cell must ask for them besides Qt's standard roles.
    EXPECT_DOUBLE_EQ(g.data(g.index(1, 4), GridModel::FontSizeRole).toDouble(), 15.0);
    EXPECT_TRUE(g.data(g.index(1, 4), GridModel::BoldRole).toBool());
    EXPECT_TRUE(g.data(g.index(1, 3), GridModel::UnderlineRole).toBool());
    EXPECT_EQ(g.format(1, 4).border.bottom, 1);
    EXPECT_EQ(g.format(1, 4).border.color, QColor(Qt::white));
    // Neighbours keep no format of their own.
    EXPECT_FALSE(g.format(1, 1).textColor.isValid());
    // A colour that is not set gives an invalid QVariant, not a default brush, which leaves the
    // choice to whoever paints.
    EXPECT_FALSE(g.data(g.index(0, 2), Qt::ForegroundRole).isValid());
    EXPECT_FALSE(g.data(g.index(2, 4), GridModel::BoldRole).toBool());

    // Unlike addRow, insertRow does not split at tabs. The formatted row 1 becomes row 2, and the
    // row now at 1 is the former row 0, which has no format.
    g.insertRow(QStringLiteral("A4\tx"), 0);
    EXPECT_EQ(g.text(0, 0), QStringLiteral("A4\tx")); // column 0 takes the text whole
    EXPECT_EQ(g.format(2, 2).textColor, QColor(255, 0, 0));
    EXPECT_FALSE(g.format(1, 2).textColor.isValid());
    g.removeRow(0);
    EXPECT_EQ(g.format(1, 2).textColor, QColor(255, 0, 0));
    // Columns added later to a formatted row come without a format.
    g.setCols(10);
    EXPECT_FALSE(g.format(1, 9).textColor.isValid());

    // Refused are a font size of 0, a negative border width, row 3 of three rows and column 10 of
    // ten. The last one shows that reading a format checks its address too.
    EXPECT_THROW(g.setCellFontSize(1, 4, 0), rt::Error);
    EXPECT_THROW(g.setCellBorder(1, 4, {QColor(Qt::white), -1, 0, 0, 0}), rt::Error);
    EXPECT_THROW(g.setCellBold(3, 0, true), rt::Error);
    EXPECT_THROW(g.format(0, 10), rt::Error);
}

TEST(GridModel, CellsOfOneFormatChangeApart)
{
    // Many cells take the same changes; changing one of them later leaves the others as
    // they are, whatever the kind of colour.
    GridModel g;
    g.setCols(4);
    g.setRows(200);
    // Saturation 0 makes a grey, so hue 120 here and hue 240 in row 10 share the RGB value 200,
    // 200, 200 and differ in hue alone.
    const QColor hsv = QColor::fromHsv(120, 0, 200); // its hue counts, its RGB would not tell
    // After this loop the even rows share one format and the odd rows another, which is the state
    // from which single rows are then changed.
    for (int r = 0; r < 200; ++r) {
        g.setCellAlignment(r, 1, 5);
        g.setCellTextColor(r, 1, r % 2 ? QColor(255, 0, 0) : QColor(0, 0, 255));
        g.setCellFontSize(r, 1, 9);
    }
    // An invalid colour takes the text colour off row 7 and must leave its alignment and font size
    // alone, as the loop below checks.
    g.setCellTextColor(7, 1, QColor());
    g.setCellTextColor(8, 1, hsv);
    g.setCellTextColor(10, 1, QColor::fromHsv(240, 0, 200));
    g.setCellBold(9, 1, true);
    for (int r = 0; r < 200; ++r) {
        // Compares whole formats row by row: 7 to 10 are the rows changed apart, and a change that
        // leaked into a shared format would show up in many others.
        const wid::CellFormat f = g.format(r, 1);
        EXPECT_EQ(f.alignment, 5) << r;
        EXPECT_DOUBLE_EQ(f.fontSize, 9) << r;
        EXPECT_EQ(f.bold, r == 9) << r;
        if (r == 7)
            EXPECT_FALSE(f.textColor.isValid());
        else if (r == 8)
            EXPECT_EQ(f.textColor, hsv);
        else if (r == 10)
            EXPECT_EQ(f.textColor, QColor::fromHsv(240, 0, 200));
        else
            EXPECT_EQ(f.textColor, r % 2 ? QColor(255, 0, 0) : QColor(0, 0, 255)) << r;
    }
    // Fails if the two greys were taken for one colour because their RGB values agree.
    EXPECT_NE(g.format(8, 1).textColor, g.format(10, 1).textColor);
    EXPECT_FALSE(g.format(0, 2).textColor.isValid());
    EXPECT_EQ(g.format(0, 2).alignment, 0);
}

TEST(GridModel, RowsTakenAwayLeaveNothingToTheRowsThatCome)
{
    // Far more rows than one block of cells holds, removed from the middle and the end and
    // replaced: the new rows come empty and without format, the others keep theirs.
    GridModel g;
    g.setCols(3);
    g.setRows(300);
    for (int r = 0; r < 300; ++r) {
        g.setText(r, 2, QString::number(r));
        g.setCellBold(r, 2, true);
    }
    // The index stays 100 because the rows below move up after each removal, so this takes the
    // original rows 100 to 199.
    for (int k = 0; k < 100; ++k)
        g.removeRow(100);
    // Of the 200 rows left, 150 stay: the original 0 to 99 and 200 to 249.
    g.setRows(150);
    for (int k = 0; k < 120; ++k)
        g.insertRow(QStringLiteral("n"), 50);
    g.setRows(400);
    ASSERT_EQ(g.rows(), 400);
    for (int r = 0; r < 400; ++r) {
        // Gives the original row now found at r. The 120 inserted rows fill 50 to 169 and give -1;
        // original 50 to 99 follow at 170 to 219, original 200 to 249 at 220 to 269, and the rows
        // added last give -2. For example, r = 220 gives 200.
        const int was = r < 50 ? r : r < 170 ? -1 : r < 220 ? r - 120 : r < 270 ? r - 20 : -2;
        if (was >= 0) {
            EXPECT_EQ(g.text(r, 2), QString::number(was)) << r;
            EXPECT_TRUE(g.format(r, 2).bold) << r;
        } else {
            // An inserted row carries its text in column 0 and a row added by count carries none;
            // neither may show a text or bold in column 2 left from a removed row.
            EXPECT_EQ(g.text(r, 0), was == -1 ? QStringLiteral("n") : QString()) << r;
            EXPECT_TRUE(g.text(r, 2).isEmpty()) << r;
            EXPECT_FALSE(g.format(r, 2).bold) << r;
        }
    }
    // Narrower and wider again: the columns kept keep texts and formats.
    g.setCols(2);
    // Written while the grid is two columns wide, in the last row, so the widening has to carry
    // the text along to the new width.
    g.setText(399, 1, QStringLiteral("z"));
    g.setCols(5);
    EXPECT_EQ(g.text(399, 1), QStringLiteral("z"));
    // Column 2 was cut off and made again, so the text and the bold it had before must not come
    // back.
    EXPECT_TRUE(g.text(0, 2).isEmpty());
    EXPECT_FALSE(g.format(0, 2).bold);
    // A grid with no columns still takes a row count, and the column added afterwards must come
    // empty in all three rows.
    g.setCols(0);
    g.setRows(3);
    g.setCols(1);
    EXPECT_TRUE(g.text(2, 0).isEmpty());
}

TEST(GridModel, ABatchTellsTheViewsOnceFromTheFirstRowWritten)
{
    GridModel g;
    g.setCols(4);
    g.setRows(50);
    g.setMergeMode(1);
    g.setMergeRow(30, true);
    QSignalSpy changes(&g, &QAbstractItemModel::dataChanged);
    QSignalSpy spans(&g, &GridModel::rowSpansChanged);
    {
        const GridModel::Batch outer(g);
        // Row 20 is not marked for merging, so of the two texts written in this batch the one in
        // row 30 alone calls for a span notice.
        g.setText(20, 1, QStringLiteral("a"));
        {
            const GridModel::Batch inner(g);
            g.setCellBold(30, 2, true);
            g.setText(30, 2, QStringLiteral("b"));
        }
        // The inner end is no end of the batch; the span notice comes at once.
        EXPECT_EQ(changes.count(), 0);
        EXPECT_EQ(spans.count(), 1);
        // A row taken away above the first row written moves it up.
        g.removeRow(10);
        g.addRow();
    }
    ASSERT_EQ(changes.count(), 1);
    // The notice starts at 10, where the row was removed, though the text first written at 20 now
    // stands at 19. One row removed and one added leave 50, so it ends at row 49 and column 3.
    const auto from = changes.at(0).at(0).value<QModelIndex>();
    const auto to = changes.at(0).at(1).value<QModelIndex>();
    EXPECT_EQ(from.row(), 10);
    EXPECT_EQ(from.column(), 0);
    EXPECT_EQ(to.row(), 49);
    EXPECT_EQ(to.column(), 3);
    EXPECT_EQ(g.text(19, 1), QStringLiteral("a"));

    // Without a batch each write is told; a batch with no writes tells nothing.
    changes.clear();
    // The one notice counted below belongs to this write; the empty batch after it must not add a
    // second.
    g.setText(0, 0, QStringLiteral("c"));
    {
        const GridModel::Batch empty(g);
    }
    EXPECT_EQ(changes.count(), 1);
}

namespace {

// What a view shows of its grid: every cell's roles and spans, every row's height and hiding,
// the current cell.
QStringList shownState(const GridView& view)
{
    // Goes through the view's model rather than grid(), because inside a batch the two can differ
    // in their row count and this is the one the view draws from.
    const QAbstractItemModel& m = *view.model();
    QStringList state;
    state << QStringLiteral("rows %1 cols %2 current %3,%4")
                 .arg(m.rowCount())
                 .arg(m.columnCount())
                 .arg(view.currentIndex().row())
                 .arg(view.currentIndex().column());
    const int roles[] = {Qt::DisplayRole,     Qt::TextAlignmentRole,   Qt::BackgroundRole,
                         Qt::ForegroundRole,  GridModel::FixedRole,    GridModel::FontSizeRole,
                         GridModel::BoldRole, GridModel::UnderlineRole};
    for (int r = 0; r < m.rowCount(); ++r) {
        state << QStringLiteral("row %1 height %2 hidden %3")
                     .arg(r)
                     .arg(view.verticalHeader()->sectionSize(r))
                     .arg(view.isRowHidden(r));
        for (int c = 0; c < m.columnCount(); ++c) {
            QString cell = QStringLiteral("%1,%2 span %3x%4:")
                               .arg(r)
                               .arg(c)
                               .arg(view.rowSpan(r, c))
                               .arg(view.columnSpan(r, c));
            for (int role : roles) {
                const QVariant v = m.data(m.index(r, c), role);
                // A QVariant holding a brush converts to an empty string, so the colour's name is
                // taken instead; otherwise two views with different colours would compare equal.
                cell += QLatin1Char(' ') + (v.metaType() == QMetaType::fromType<QBrush>()
                                                ? v.value<QBrush>().color().name()
                                                : v.toString());
            }
            state << cell;
        }
    }
    return state;
}

} // namespace

TEST(GridView, RowsInsertedInABatchShowAsInsertedOneByOne)
{
    // A painting's writes: rows inserted one under the other two rows above the end, cells
    // written in them and in the rows below, heights, hiding and merged runs (whose notices
    // tell the rows inserted so far), a row taken away, a row inserted elsewhere, rows added.
    const auto paint = [](GridModel& g, const std::function<void()>& afterRuns) {
        for (int i = 1; i <= 80; ++i) {
            // With 36 rows at the start, inserting at 34 and on keeps the former rows 34 and 35
            // just below the new one, so 47 rows come in a single rising run.
            if (i > 33) g.insertRow(QStringLiteral("f%1").arg(i), i);
            g.setText(i, 1, QStringLiteral("t%1").arg(i));
            g.setCellAlignment(i, 1, wid::GridAlignLeftBottom);
            // From i = 34 on the grid has i + 3 rows, so i + 2 is the last row. At i = 35 that is
            // row 37 of 38, which lies below the rows inserted so far.
            if (i % 7 == 0) g.setText(i + 2, 2, QStringLiteral("below %1").arg(i));
            if (i % 11 == 0) g.setCellTextColor(i, 3, QColor(0, 0, 255));
            if (i == 50) g.setRowHeight(i, 700);
            // Equal texts in columns 3 and 4 of a marked row make a run two columns wide, so these
            // rows need a span in the middle of the run of inserts.
            if (i == 60 || i == 72) {
                g.setMergeMode(1);
                g.setMergeRow(i, true);
                g.setText(i, 3, QStringLiteral("m"));
                g.setText(i, 4, QStringLiteral("m"));
            }
            if (i == 66) g.setRowHidden(i, true);
        }
        // Called while the last inserted rows are still held back, before the removal below
        // changes the count again.
        afterRuns();
        // Takes the bottom row, which began as row 35: the one that prepared() gave the height of
        // 900 and the current cell. Where that cell goes must not depend on the batch.
        g.removeRow(g.rows() - 1);
        // Rows 5 and 6 follow on from each other and 40 does not, so the inserts form one short
        // run and then break it.
        g.insertRow(QStringLiteral("x"), 5);
        g.insertRow(QStringLiteral("y"), 6);
        g.insertRow(QStringLiteral("z"), 40);
        g.setRows(g.rows() + 3);
        g.setText(g.rows() - 1, 0, QStringLiteral("last"));
    };
    const auto prepared = [](GridView& view) {
        GridModel& g = *view.grid();
        g.setCols(5);
        g.setRows(36);
        g.setFixedRows(1);
        g.setMinRowHeight(380);
        // Rows 34 and 35 lie below the place of insertion, so their hiding, their height and the
        // current cell all have to travel down with them.
        g.setRowHeight(35, 900);
        g.setRowHidden(34, true);
        view.setCurrentCell(35, 2);
    };

    // The view without a batch serves as the measure: it is told of changes as they come, and the
    // batched one has to end in the same state.
    GridView oneByOne;
    prepared(oneByOne);
    paint(*oneByOne.grid(), [] {});

    GridView batched;
    prepared(batched);
    // Checks the model's consistency at its signals and aborts on the first violation, so row
    // notices that do not match the row count would end the run here.
    QAbstractItemModelTester tester(batched.grid(),
                                    QAbstractItemModelTester::FailureReportingMode::Fatal);
    QSignalSpy inserted(batched.grid(), &QAbstractItemModel::rowsInserted);
    {
        // The batch ends with this scope, and its destructor sends what is still held back; the
        // row counts can be compared only after that.
        const GridModel::Batch batch(*batched.grid());
        paint(*batched.grid(), [&] {
            // Until told, the views count the rows without those inserted since the last
            // notice.
            EXPECT_LT(batched.model()->rowCount(), batched.grid()->rows());
        });
    }
    EXPECT_EQ(batched.model()->rowCount(), batched.grid()->rows());
    // The writes insert 50 rows one at a time, 47 in the loop and three after it. Fewer than ten
    // notices means that runs were joined.
    EXPECT_LT(inserted.count(), 10);
    EXPECT_EQ(shownState(batched), shownState(oneByOne));
}

// Rows that come, one at a time, in a run inside a batch, in front of hidden rows and of rows of
// their own height, under a minimum height and a font changed, show each row as the view's rule
// applied to every row gives it: the model's height raised to the minimum, a row of no height of
// its own a line of the grid's font high (at least the minimum), and the model's hiding.
TEST(GridView, RowsThatComeShowTheModelsHeightAndHidingRowByRow)
{
    // The view's rule for one row, as it was applied row by row.
    const auto expectedPixels = [](const GridView& view, int row) {
        const GridModel& g = *view.grid();
        // Negative means that the row has no height of its own; otherwise the minimum is already
        // worked into this value.
        const int h = g.shownRowHeight(row);
        const auto pixels = [](int twips) {
            return std::max(0, int(std::lround(double(twips) / wid::kTwipsPerPixel)));
        };
        // A line of the font gets 4 pixels more. With a minimum of 380 twips the row is at least
        // 25 pixels high, since 380 / 15 = 25.3 is rounded.
        return h < 0 ? std::max(view.fontMetrics().height() + 4, pixels(g.minRowHeight()))
                     : pixels(h);
    };
    const auto check = [&](const GridView& view, const char* when) {
        const GridModel& g = *view.grid();
        // A failed ASSERT leaves this lambda only, which keeps the loop below from asking for rows
        // that the view does not have; the test itself goes on.
        ASSERT_EQ(view.model()->rowCount(), g.rows()) << when;
        for (int r = 0; r < g.rows(); ++r) {
            // A hidden row shows no height; the height it keeps shows once it is shown.
            if (!g.rowHidden(r))
                EXPECT_EQ(view.verticalHeader()->sectionSize(r), expectedPixels(view, r))
                    << when << " row " << r;
            EXPECT_EQ(view.isRowHidden(r), g.rowHidden(r)) << when << " row " << r;
        }
    };
    // The row of 150 twips falls on both sides of these minimums: it shows as 10 pixels with none,
    // as 25 under 380 and as 13 under 200.
    for (const int minimum : {0, 380, 200}) {
        GridView view;
        GridModel& g = *view.grid();
        QAbstractItemModelTester tester(&g, QAbstractItemModelTester::FailureReportingMode::Fatal);
        g.setCols(4);
        g.setRows(12);
        g.setMinRowHeight(minimum);
        g.setRowHeight(2, 900);
        g.setRowHeight(3, 150);
        g.setRowHidden(4, true);
        g.setRowHidden(9, true);
        check(view, "made");
        g.insertRow(QStringLiteral("a"), 0);
        g.addRow(QStringLiteral("b\tc"), 5);
        g.addRow(QString(), -1);
        check(view, "one at a time");
        {
            const GridModel::Batch batch(g);
            // After the two inserts above, row 6 is the first hidden row, so these rows land right
            // in front of it. It must stay hidden while it moves down to 40, and the new rows must
            // not take over its hiding.
            for (int r = 6; r < 30; ++r)
                g.insertRow(QStringLiteral("r%1").arg(r), r);
            // Row 8 is one of those just inserted, so the view must know of it before its height
            // can be set there.
            g.setRowHeight(8, 600); // tells the run so far
            for (int r = 30; r < 40; ++r)
                g.insertRow(QString(), r);
            // Lies far from the run that ended at 39, so it cannot be joined to it and shifts
            // every row below index 0 by one.
            g.insertRow(QString(), 1);
        }
        check(view, "batch");
        g.setRows(g.rows() + 5);
        check(view, "added at the end");
        // Rows without a height of their own must follow the larger font, while the 900, 150 and
        // 600 set above must not.
        QFont big = view.font();
        big.setPointSize(24);
        view.setFont(big);
        check(view, "big font");
        // A row that comes after the font change has to be measured with the new font, not with a
        // line height kept from before.
        g.insertRow(QString(), 3);
        check(view, "big font, one more");
        // The height check passes over hidden rows, so they are shown here to bring the heights
        // kept for them under the same rule.
        for (int r = 0; r < g.rows(); ++r)
            if (g.rowHidden(r)) g.setRowHidden(r, false);
        check(view, "all shown");
    }
}

TEST(GridModel, HeaderColoursPaintTheFixedCellsOnly)
{
    GridModel g;
    g.setCols(3);
    g.setRows(3);
    g.setFixedRows(1);
    g.setHeaderBackColor(QColor(236, 236, 255));
    g.setHeaderTextColor(QColor(0, 128, 192));
    EXPECT_EQ(g.data(g.index(0, 1), Qt::BackgroundRole).value<QBrush>().color(),
              QColor(236, 236, 255));
    EXPECT_EQ(g.data(g.index(0, 1), Qt::ForegroundRole).value<QBrush>().color(),
              QColor(0, 128, 192));
    // Cells below the fixed row give no brush at all, so the header colours cannot reach them by
    // way of a default.
    EXPECT_FALSE(g.data(g.index(1, 1), Qt::BackgroundRole).isValid());
    EXPECT_FALSE(g.data(g.index(1, 1), Qt::ForegroundRole).isValid());
    // A cell's own colour wins over the header's.
    g.setCellBackColor(0, 2, QColor(Qt::white));
    EXPECT_EQ(g.data(g.index(0, 2), Qt::BackgroundRole).value<QBrush>().color(), QColor(Qt::white));
}

TEST(GridModel, MergedRunsFollowTheModeTheMarksAndTheTexts)
{
    GridModel g;
    g.setCols(16);
    g.setRows(8);
    g.setFixedRows(6);
    using Spans = std::vector<std::pair<int, int>>;
    const QString caption = QStringLiteral("Кол. на исполн.");
    for (int c = 5; c <= 8; ++c)
        g.setText(0, c, caption);
    // A single space counts as a text, so these six cells form a run, which empty ones would not.
    for (int c = 9; c <= 14; ++c)
        g.setText(0, c, QStringLiteral(" "));
    for (int c = 3; c <= 4; ++c)
        g.setText(7, c, QStringLiteral("Устанавливают по"));

    // Without a mark or in mode 0 nothing merges.
    EXPECT_TRUE(g.rowSpans(0).empty());
    // The marks are kept even though mode 0 does not use them; they take effect as soon as the
    // mode changes.
    g.setMergeRow(0, true);
    g.setMergeRow(7, true);
    EXPECT_TRUE(g.rowSpans(0).empty());

    // Mode 5: the header rows only.
    g.setMergeMode(5);
    // Each pair is the first column and the number of columns: columns 5 to 8 give {5, 4} and 9 to
    // 14 give {9, 6}.
    EXPECT_EQ(g.rowSpans(0), (Spans{{5, 4}, {9, 6}}));
    // Row 7 is marked and has equal texts but lies below the six fixed rows, so mode 5 leaves it
    // out.
    EXPECT_TRUE(g.rowSpans(7).empty());

    // Mode 1: every marked row; empty cells never merge.
    g.setMergeMode(1);
    EXPECT_EQ(g.rowSpans(7), (Spans{{3, 2}}));
    EXPECT_TRUE(g.rowSpans(6).empty());

    // A write that breaks the run splits it; one that restores it joins it again.
    g.setText(0, 7, QStringLiteral("x"));
    // The x in column 7 leaves 5 and 6 as a run of two. Column 8 still has the caption but stands
    // alone, and a single cell is not listed as a run.
    EXPECT_EQ(g.rowSpans(0), (Spans{{5, 2}, {9, 6}}));
    g.setText(0, 7, caption);
    EXPECT_EQ(g.rowSpans(0), (Spans{{5, 4}, {9, 6}}));

    // A refused mode leaves the one in force, 1, as it was.
    EXPECT_THROW(g.setMergeMode(2), rt::Error);
    EXPECT_EQ(g.mergeMode(), 1);
    g.setMergeCol(3, true);
    EXPECT_TRUE(g.mergeCol(3));
    EXPECT_FALSE(g.mergeCol(4));
}

TEST(GridModel, SpanNoticesComeOnlyForTheMarkedRowWritten)
{
    GridModel g;
    g.setCols(7);
    g.setRows(100);
    g.setMergeMode(1);
    g.setMergeRow(40, true);
    // The spy comes after the mode and the mark are set, so notices from those calls are not
    // counted.
    QSignalSpy spans(&g, &GridModel::rowSpansChanged);
    for (int r = 0; r < 100; ++r)
        g.setText(r, 3, QStringLiteral("a"));
    // A lone text makes no run, so the spans of row 40 are the same as before. The notice says
    // that a marked row was written, not that its runs changed.
    ASSERT_EQ(spans.count(), 1);
    EXPECT_EQ(spans.at(0).at(0).toInt(), 40);
}

TEST(GridView, MinimumRowHeightRaisesTheShownHeightOnly)
{
    GridView view;
    GridModel* g = view.grid();
    g->setCols(16);
    g->setRows(7);
    g->setMinRowHeight(380);
    const int heights[] = {320, 380, 230, 230, 230, 900};
    for (int r = 0; r < 6; ++r)
        g->setRowHeight(r, heights[r]);
    // The model keeps the 320 it was given and raises it only in what it shows, so the minimum can
    // be lowered later without loss.
    EXPECT_EQ(g->rowHeight(0), 320);
    EXPECT_EQ(g->shownRowHeight(0), 380);
    for (int r : {0, 1, 2, 3, 4})
        EXPECT_EQ(view.verticalHeader()->sectionSize(r), 25) << r; // 380 twips
    // 900 twips lie above the minimum and show as 60 pixels. Row 6 has no height set, so it is a
    // line of the font high and at least 25.
    EXPECT_EQ(view.verticalHeader()->sectionSize(5), 60);
    EXPECT_GE(view.verticalHeader()->sectionSize(6), 25);
    g->setMinRowHeight(0);
    // Without the minimum the row's own 320 twips count again: 320 / 15 = 21.3, shown as 21.
    EXPECT_EQ(view.verticalHeader()->sectionSize(0), 21);
    EXPECT_THROW(g->setMinRowHeight(-1), rt::Error);
}

TEST(GridView, SetHeightsHoldInAnyFontAndOtherRowsAreALineOfIt)
{
    GridView view;
    GridModel* g = view.grid();
    g->setCols(2);
    g->setRows(3);
    g->setMinRowHeight(380);
    g->setRowHeight(0, 380);
    QFont big = view.font();
    big.setPointSize(28);
    view.setFont(big);
    // Row 0 has a height set and stays at 25 pixels though the text is now taller; row 1 has none
    // and grows to a line of the font plus 4 pixels.
    EXPECT_EQ(view.verticalHeader()->sectionSize(0), 25);
    EXPECT_EQ(view.verticalHeader()->sectionSize(1), QFontMetrics(big).height() + 4);
    QFont small = big;
    small.setPointSize(6);
    view.setFont(small);
    EXPECT_EQ(view.verticalHeader()->sectionSize(0), 25);
    // A line of the 6-point font is lower than the minimum, so 380 twips decide and the row is 25
    // pixels high.
    EXPECT_EQ(view.verticalHeader()->sectionSize(1), 25);
}

TEST(GridView, TopRowReachesRowsJustAddedAndTheFixedRowsGiveTheTop)
{
    GridView view;
    view.resize(300, 200);
    GridModel* g = view.grid();
    g->setCols(2);
    g->setRows(36);
    g->setFixedRows(6);
    g->setMinRowHeight(380);
    view.show();
    // The rows are added after the view is shown and the top row is set at once, with no turn of
    // the event loop between, so the call cannot count on a delayed layout having been done.
    g->setRows(60);
    view.setTopRow(40);
    EXPECT_EQ(view.topRow(), 40);
    // The fixed rows scroll with the others: the first row below them means the grid's top.
    view.setTopRow(6);
    // Row 6 is the first below the six fixed rows, so the view goes to its very top with row 0 at
    // the edge, and topRow still answers 6, the value that was asked for.
    EXPECT_EQ(view.rowAt(0), 0);
    EXPECT_EQ(view.topRow(), 6);
}

TEST(GridView, ShowsTheMergedRunsAndUndoesThem)
{
    GridView view;
    GridModel* g = view.grid();
    g->setCols(8);
    g->setRows(4);
    g->setFixedRows(1);
    g->setMergeMode(1);
    g->setMergeRow(2, true);
    g->setText(2, 3, QStringLiteral("Переменные данные для исполнений"));
    g->setText(2, 4, QStringLiteral("Переменные данные для исполнений"));
    EXPECT_EQ(view.columnSpan(2, 3), 2);
    // Clearing one of the two texts ends the run, and the view has to take its span back, not just
    // add new ones.
    g->setText(2, 4, QString());
    EXPECT_EQ(view.columnSpan(2, 3), 1);
    g->setText(2, 4, g->text(2, 3));
    EXPECT_EQ(view.columnSpan(2, 3), 2);
    // Taking the mark off must undo the span although both texts are still equal.
    g->setMergeRow(2, false);
    EXPECT_EQ(view.columnSpan(2, 3), 1);
    g->setMergeRow(2, true);
    g->setMergeMode(5); // row 2 is no header row
    EXPECT_EQ(view.columnSpan(2, 3), 1);
    // A row put in front moves the run down with its row.
    g->setMergeMode(1);
    g->insertRow(QString(), 1);
    EXPECT_EQ(view.columnSpan(3, 3), 2);
    // Row 2 is now the inserted row's follower, an unmarked row; a span left here would belong to
    // the place and not to the row.
    EXPECT_EQ(view.columnSpan(2, 3), 1);
}

TEST(GridView, PaintsTheCellColoursAndBorders)
{
    GridView view;
    GridModel* g = view.grid();
    g->setCols(3);
    g->setRows(3);
    // 1500 by 600 twips give cells of 100 by 40 pixels, so the centre of a cell lies well clear of
    // a border 3 pixels wide.
    for (int c = 0; c < 3; ++c)
        g->setColWidth(c, 1500);
    for (int r = 0; r < 3; ++r)
        g->setRowHeight(r, 600);
    g->setCellBackColor(1, 1, QColor(255, 0, 0));
    g->setCellBorder(1, 0, {QColor(0, 0, 255), 0, 0, 0, 3});
    view.resize(400, 300);
    // Puts the current cell in the far corner, so that its highlight does not cover the colours
    // looked at below.
    view.setCurrentCell(2, 2);
    const QImage image = view.viewport()->grab().toImage();
    const QRect red = view.visualRect(g->index(1, 1));
    EXPECT_EQ(image.pixelColor(red.center()), QColor(255, 0, 0));
    const QRect bordered = view.visualRect(g->index(1, 0));
    // The lowest pixel row of the cell lies within its bottom border, while the centre must be
    // free of the border's colour.
    EXPECT_EQ(image.pixelColor(bordered.center().x(), bordered.bottom()), QColor(0, 0, 255));
    EXPECT_NE(image.pixelColor(bordered.center()), QColor(0, 0, 255));
}

// The cells the grid leaves to its lines are those of which the style draws nothing, in every
// state it paints them in; a cell with a text, a back colour (a fixed one's included) or a mark
// of selection, focus or the mouse is drawn.
TEST(GridView, ACellLeftToTheGridLinesIsOneTheStyleDrawsNothingOf)
{
    GridView view;
    GridModel* g = view.grid();
    g->setCols(3);
    g->setRows(4);
    g->setFixedRows(1);
    g->setText(2, 1, QStringLiteral("Вал"));
    g->setCellBackColor(3, 2, QColor(255, 0, 0));
    // Borders on all four sides do not count as something the style draws: this cell is missing
    // from the filled ones below and is still expected to be left to the lines.
    g->setCellBorder(3, 0, {QColor(0, 0, 255), 1, 1, 1, 1});
    view.resize(300, 200);
    const auto optionOf = [&view](QStyle::State state, bool alternate) {
        QStyleOptionViewItem o;
        o.initFrom(&view);
        o.widget = &view;
        o.rect = QRect(0, 0, 60, 24);
        o.state = state;
        if (alternate) o.features |= QStyleOptionViewItem::Alternate;
        return o;
    };
    // A stock Qt delegate knows nothing of the grid, so what it paints is what the style alone
    // would draw.
    QStyledItemDelegate plain;
    const QStyle::State states[] = {QStyle::State_None,
                                    QStyle::State_Enabled,
                                    QStyle::State_Enabled | QStyle::State_Active,
                                    QStyle::State_Enabled | QStyle::State_Active |
                                        QStyle::State_Selected,
                                    QStyle::State_Enabled | QStyle::State_HasFocus,
                                    QStyle::State_Enabled | QStyle::State_MouseOver};
    int nothing = 0;
    for (int r = 0; r < g->rows(); ++r)
        for (int c = 0; c < g->cols(); ++c)
            for (const QStyle::State state : states)
                for (const bool alternate : {false, true}) {
                    SCOPED_TRACE(QStringLiteral("%1,%2 state %3 alternate %4")
                                     .arg(r)
                                     .arg(c)
                                     .arg(int(state))
                                     .arg(alternate)
                                     .toStdString());
                    const QModelIndex index = g->index(r, c);
                    const QStyleOptionViewItem o = optionOf(state, alternate);
                    QImage before(60, 24, QImage::Format_ARGB32);
                    // Starts from a ground of a set colour, and the painted copy is compared with
                    // it, so any pixel the style touches shows as a difference.
                    before.fill(QColor(17, 34, 51));
                    QImage after = before;
                    {
                        // The painter has to be finished before the image is compared, which is
                        // why it has a scope of its own.
                        QPainter p(&after);
                        plain.paint(&p, o, index);
                    }
                    const bool leftToLines = GridView::cellDrawsNothing(o, index);
                    if (leftToLines) {
                        ++nothing;
                        // Checked in one direction: a cell left to the lines must show no change,
                        // while a cell that is drawn is not asked to differ from the ground.
                        EXPECT_EQ(after, before);
                    }
                    const bool marked = state & (QStyle::State_Selected | QStyle::State_HasFocus |
                                                 QStyle::State_MouseOver);
                    // The fixed row counts as filled because of its back colour even without
                    // texts; the other two are the cell with a text and the red one.
                    const bool filled = r == 0 || (r == 2 && c == 1) || (r == 3 && c == 2);
                    EXPECT_EQ(leftToLines, !marked && !filled);
                }
    // Makes sure that the image comparison above was reached at least once. Seven of the twelve
    // cells are plain, in three unmarked states with and without alternate, so 42 cases are
    // expected.
    EXPECT_GT(nothing, 0);
}

TEST(TextMeasure, TheScreenMeasureGivesTwipsOfTheFontsMetrics)
{
    const wid::TextMeasure measure = wid::screenTextMeasure();
    QFont font;
    font.setPointSizeF(9.75);
    const QString text = QStringLiteral("АБВГ.123456.001");
    // The font metrics give pixels, and 15 twips to the pixel turn them into the unit the measure
    // returns.
    EXPECT_DOUBLE_EQ(measure(font, text), QFontMetricsF(font).horizontalAdvance(text) * 15);
    EXPECT_DOUBLE_EQ(measure(font, QString()), 0.0);
    QFont larger = font;
    larger.setPointSizeF(20);
    EXPECT_GT(measure(larger, text), measure(font, text));
    // The widths kept for one font are never another's, in this measure or a later one.
    const double small = measure(font, text), big = measure(larger, text);
    const wid::TextMeasure later = wid::screenTextMeasure();
    // Asks for the two fonts in turn with the same text, so a width kept by text alone, or for the
    // font used last, would come back for the wrong one.
    for (int k = 0; k < 3; ++k) {
        EXPECT_DOUBLE_EQ(later(larger, text), big);
        EXPECT_DOUBLE_EQ(later(font, text), small);
        EXPECT_DOUBLE_EQ(measure(larger, text), big);
    }
    // A longer text in a known font must be measured as a whole and not answered with the width
    // kept for its first half.
    EXPECT_DOUBLE_EQ(later(font, text + text),
                     QFontMetricsF(font).horizontalAdvance(text + text) * 15);
}
