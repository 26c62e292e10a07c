#include "platform/runtime/Error.h"
#include "platform/widgets/GridModel.h"
#include "platform/widgets/GridView.h"

#include <QHeaderView>
#include <QSignalSpy>
#include <gtest/gtest.h>

using wid::GridModel;
using wid::GridView;

TEST(GridModel, RowCountDropsTheRowsBelowAndAddsEmptyOnes)
{
    GridModel g;
    g.setCols(15);
    g.setRows(36);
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
    struct Case {
        int row, col;
    } bad[] = {{-1, 0}, {3, 0}, {0, -1}, {0, 7}};
    for (const Case& c : bad) {
        EXPECT_THROW(g.text(c.row, c.col), rt::Error) << c.row << "," << c.col;
        EXPECT_THROW(g.setText(c.row, c.col, QStringLiteral("x")), rt::Error);
    }
    try {
        g.setColWidth(9, 100);
        FAIL() << "no failure";
    } catch (const rt::Error& e) {
        EXPECT_TRUE(e.description().contains(QLatin1String("9")));
    }
    EXPECT_THROW(g.setRows(-1), rt::Error);
    EXPECT_THROW(g.setFixedRows(4), rt::Error);
}

TEST(GridModel, RowsInsertedAndRemovedKeepTheirSizes)
{
    GridModel g;
    g.setCols(3);
    g.setRows(2);
    g.setFixedRows(1);
    g.setRowHeight(1, 600);
    g.addRow(QStringLiteral("a\tb\tc\td"), 1); // texts beyond the columns are dropped
    EXPECT_EQ(g.rows(), 3);
    EXPECT_EQ(g.text(1, 0), QStringLiteral("a"));
    EXPECT_EQ(g.text(1, 2), QStringLiteral("c"));
    EXPECT_EQ(g.rowHeight(1), -1);
    EXPECT_EQ(g.rowHeight(2), 600);
    g.addRow();
    EXPECT_EQ(g.rows(), 4);
    g.removeRow(1);
    EXPECT_EQ(g.rowHeight(1), 600);
    EXPECT_EQ(g.rows(), 3);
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
    EXPECT_EQ(view.horizontalHeader()->sectionSize(2), 280);
    EXPECT_EQ(view.verticalHeader()->sectionSize(3), 38);
    EXPECT_TRUE(view.isColumnHidden(5));
    EXPECT_TRUE(view.isRowHidden(4));
    EXPECT_EQ(g->colWidth(2), 4200);
    EXPECT_EQ(g->colWidth(0), -1);

    // A row added in front shifts the sizes with the rows they belong to.
    g->addRow(QString(), 0);
    EXPECT_EQ(view.verticalHeader()->sectionSize(4), 38);
    EXPECT_TRUE(view.isRowHidden(5));
    EXPECT_FALSE(view.isRowHidden(4));
    g->setColHidden(5, false);
    EXPECT_FALSE(view.isColumnHidden(5));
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
    view.clickCell(5, 1);
    EXPECT_EQ(clicks.count(), 1);
    EXPECT_EQ(view.row(), 5);
    ASSERT_EQ(moves.count(), 2);
    EXPECT_EQ(moves.at(1).at(0).toInt(), 2);
    EXPECT_EQ(moves.at(1).at(3).toInt(), 1);
    EXPECT_THROW(view.setCurrentCell(36, 0), rt::Error);
    EXPECT_EQ(view.row(), 5);
}

TEST(GridView, TheCurrentCellStaysInsideWhenRowsGo)
{
    GridView view;
    view.grid()->setCols(7);
    view.grid()->setRows(36);
    view.setCurrentCell(30, 3);
    view.grid()->setRows(2);
    EXPECT_EQ(view.row(), 1);
    EXPECT_EQ(view.col(), 3);
    view.grid()->setRows(36);
    EXPECT_EQ(view.row(), 1);
}
