#include "platform/widgets/ListView.h"
#include "platform/runtime/Error.h"
#include "platform/widgets/ImageList.h"

#include "Swatch.h"

#include <QAbstractItemModelTester>
#include <QApplication>
#include <QDataStream>
#include <QHeaderView>
#include <QImage>
#include <QPixmap>
#include <QScrollBar>
#include <QSignalSpy>
#include <QStyle>
#include <QStyleOptionViewItem>
#include <QTest>
#include <gtest/gtest.h>
#include <iterator>
#include <memory>
#include <optional>
#include <utility>

using wid::ColumnAlign;
using wid::ListColumn;
using wid::ListItem;
using wid::ListView;

namespace {

// The ten columns of the component list in specification mode.
void addComponentColumns(ListView& list)
{
    const ListColumn columns[] = {
        {QString(), QString(), QStringLiteral("sects"), 510, ColumnAlign::Left},
        {QString(), QString(), QStringLiteral("pozi"), 400, ColumnAlign::Center},
        {QString(), QStringLiteral("Наименование"), QString(), 3700, ColumnAlign::Left},
        {QString(), QStringLiteral("Имя файла"), QString(), 3700, ColumnAlign::Left},
        {QStringLiteral("pcs"), QStringLiteral("Шт."), QString(), 600, ColumnAlign::Center},
        {QStringLiteral("qty"), QString(), QStringLiteral("qty"), 700, ColumnAlign::Center},
        {QStringLiteral("dens"), QStringLiteral("г/см^3"), QStringLiteral("dens"), 1400,
         ColumnAlign::Left},
        {QStringLiteral("leng"), QStringLiteral("Длина"), QStringLiteral("attrlength"), 1000,
         ColumnAlign::Right},
        {QStringLiteral("area"), QStringLiteral("Площадь"), QStringLiteral("attrarea"), 1000,
         ColumnAlign::Right},
        {QStringLiteral("volu"), QStringLiteral("Объем"), QStringLiteral("attrvolume"), 1000,
         ColumnAlign::Right},
    };
    for (const ListColumn& c : columns)
        list.addColumn(c);
}

// The middle of a row's check box, in the list's viewport.
QPoint checkBoxCentre(ListView& list, ListItem* row)
{
    QStyleOptionViewItem option;
    option.initFrom(&list);
    option.rect = list.visualItemRect(row);
    option.features |= QStyleOptionViewItem::HasCheckIndicator;
    return list.style()
        ->subElementRect(QStyle::SE_ItemViewItemCheckIndicator, &option, &list)
        .center();
}

} // namespace

TEST(ListView, ColumnHeadersKeepKeyWidthAlignmentAndIcon)
{
    wid::ImageList icons;
    icons.add(QStringLiteral("pozi"), swatch(Qt::red));
    ListView list;
    list.setColumnHeaderIcons(&icons);
    addComponentColumns(list);

    ASSERT_EQ(list.columnHeaderCount(), 10);
    EXPECT_EQ(list.columnIndex(QStringLiteral("pcs")), 5);
    EXPECT_EQ(list.columnIndex(QStringLiteral("volu")), 10);
    EXPECT_EQ(list.columnIndex(QStringLiteral("none")), 0);
    EXPECT_EQ(list.columnIndex(QString()), 0); // columns without key are not found by ""
    const ListColumn leng = list.column(8);
    EXPECT_EQ(leng.text, QStringLiteral("Длина"));
    EXPECT_EQ(leng.iconKey, QStringLiteral("attrlength"));
    EXPECT_EQ(leng.align, ColumnAlign::Right);
    EXPECT_EQ(list.columnWidthTwips(3), 3700);
    EXPECT_EQ(list.header()->sectionSize(2), 247); // 3700 / 15 rounded
    // Header icons come from the list; a key the list lacks shows none.
    EXPECT_FALSE(list.headerItem()->icon(1).isNull());
    EXPECT_TRUE(list.headerItem()->icon(0).isNull());

    list.setColumnWidthTwips(2, 700);
    EXPECT_EQ(list.columnWidthTwips(2), 700);
    EXPECT_EQ(list.header()->sectionSize(1), 47); // 700 / 15 rounded
    EXPECT_THROW(list.column(0), rt::Error);
    EXPECT_THROW(list.setColumnWidthTwips(11, 100), rt::Error);

    // The database mode's two columns replace them.
    list.clearColumns();
    EXPECT_EQ(list.columnHeaderCount(), 0);
    list.addColumn({QString(), QStringLiteral("Наименование"), QString(), 3700, ColumnAlign::Left});
    list.addColumn(
        {QStringLiteral("docum"), QStringLiteral("Документ"), QString(), 2000, ColumnAlign::Left});
    EXPECT_EQ(list.columnHeaderCount(), 2);
    EXPECT_EQ(list.columnIndex(QStringLiteral("docum")), 2);
    EXPECT_EQ(list.columnIndex(QStringLiteral("pcs")), 0);
    // A header's icon changes by key, keeping the column's width.
    list.setColumnIconKey(1, QStringLiteral("pozi"));
    EXPECT_EQ(list.column(1).iconKey, QStringLiteral("pozi"));
    EXPECT_FALSE(list.headerItem()->icon(0).isNull());
    EXPECT_EQ(list.columnWidthTwips(1), 3700);
    list.setColumnIconKey(1, QString());
    EXPECT_TRUE(list.headerItem()->icon(0).isNull());
    EXPECT_THROW(list.setColumnIconKey(3, QString()), rt::Error);
}

// Columns added at once hold what columns added one by one hold: their captions, alignments,
// tips, pictures and widths; the header sized alike.
TEST(ListView, ColumnsAddedAtOnceMatchColumnsAddedOneByOne)
{
    wid::ImageList icons;
    icons.add(QStringLiteral("qty"), swatch(Qt::red));
    ListView one, all;
    for (ListView* list : {&one, &all}) {
        list->setColumnHeaderIcons(&icons);
        list->addColumn({QString(), QStringLiteral("Первая"), QString(), 900, ColumnAlign::Left});
    }
    const QList<ListColumn> more = {
        {QStringLiteral("qty"), QStringLiteral("Кол."), QStringLiteral("qty"), 700,
         ColumnAlign::Center},
        {QStringLiteral("leng"), QStringLiteral("Длина"), QStringLiteral("none"), 1000,
         ColumnAlign::Right},
        {QString(), QString(), QString(), 450, ColumnAlign::Left},
    };
    for (const ListColumn& c : more)
        one.addColumn(c);
    all.addColumns(more);
    ASSERT_EQ(all.columnHeaderCount(), 4);
    ASSERT_EQ(all.columnCount(), 4);
    for (int c = 0; c < 4; ++c) {
        for (int role : {int(Qt::DisplayRole), int(Qt::TextAlignmentRole), int(Qt::ToolTipRole)})
            EXPECT_EQ(all.headerItem()->data(c, role), one.headerItem()->data(c, role))
                << "column " << c << " role " << role;
        EXPECT_EQ(all.headerItem()->icon(c).isNull(), one.headerItem()->icon(c).isNull()) << c;
        EXPECT_EQ(all.header()->sectionSize(c), one.header()->sectionSize(c)) << c;
        EXPECT_EQ(all.column(c + 1).key, one.column(c + 1).key) << c;
    }
    EXPECT_FALSE(all.headerItem()->icon(1).isNull());
    EXPECT_EQ(all.header()->sizeHint(), one.header()->sizeHint());
    all.addColumns({});
    EXPECT_EQ(all.columnHeaderCount(), 4);
}

// The header's size follows its captions and font as a header made afresh with them has it,
// however often it was measured before.
TEST(ListView, TheHeaderIsSizedByItsCaptionsAndFontAsTheyAreNow)
{
    const auto fresh = [](const QString& caption, const QFont& font) {
        ListView list;
        list.header()->setFont(font);
        list.addColumn({QString(), caption, QString(), 900, ColumnAlign::Left});
        list.addColumn({QString(), QStringLiteral("Шт."), QString(), 600, ColumnAlign::Left});
        return list.header()->sizeHint();
    };
    ListView list;
    const QFont font = list.header()->font();
    list.addColumn({QString(), QStringLiteral("Имя"), QString(), 900, ColumnAlign::Left});
    list.addColumn({QString(), QStringLiteral("Шт."), QString(), 600, ColumnAlign::Left});
    EXPECT_EQ(list.header()->sizeHint(), fresh(QStringLiteral("Имя"), font));
    const QString longer = QStringLiteral("Наименование составной части изделия");
    list.setColumnText(1, longer);
    EXPECT_EQ(list.header()->sizeHint(), fresh(longer, font));
    EXPECT_GT(list.header()->sizeHint().width(), fresh(QStringLiteral("Имя"), font).width());
    QFont bigger = font;
    bigger.setPointSizeF(font.pointSizeF() * 2);
    list.header()->setFont(bigger);
    EXPECT_EQ(list.header()->sizeHint(), fresh(longer, bigger));
    EXPECT_GT(list.header()->sizeHint().height(), fresh(longer, font).height());
    list.setColumnWidthTwips(1, 3000); // a width alone leaves the size as it was
    EXPECT_EQ(list.header()->sizeHint(), fresh(longer, bigger));
}

// A caption wider than its column beside its picture shows its start and ends in "…", and is
// whole in the header's tool tip: «Площадь», right-aligned, showed as «ющадь», its start
// under the picture.
TEST(ListView, ACaptionWiderThanItsColumnShowsItsStart)
{
    wid::ImageList icons;
    icons.add(QStringLiteral("attrarea"), swatch(Qt::red));
    // The header as painted, the area column with a caption of its own.
    auto painted = [&icons](const QString& caption) {
        ListView list;
        list.setColumnHeaderIcons(&icons);
        addComponentColumns(list);
        list.headerItem()->setText(8, caption);
        list.resize(1400, 200);
        list.show();
        QApplication::processEvents();
        QHeaderView* header = list.header();
        const int margin = header->style()->pixelMetric(QStyle::PM_HeaderMargin);
        const int room = header->sectionSize(8) - 3 * margin - 16;
        const QString shown = list.fontMetrics().elidedText(caption, Qt::ElideRight, room);
        return std::make_pair(header->grab().toImage().copy(header->sectionViewportPosition(8), 0,
                                                            header->sectionSize(8),
                                                            header->height()),
                              shown);
    };
    const auto [whole, start] = painted(QStringLiteral("Площадь"));
    ASSERT_TRUE(start.startsWith(QStringLiteral("П")) && start.endsWith(QStringLiteral("…")))
        << start.toStdString();
    EXPECT_EQ(whole, painted(start).first) << "the caption shows as " << start.toStdString();

    ListView list;
    addComponentColumns(list);
    EXPECT_EQ(list.headerItem()->toolTip(8), QStringLiteral("Площадь"));
}

// A list filled again while scrolled to its right-hand columns took the rows' height from the
// texts in view: its rows came out lower than their check boxes and pictures.
TEST(ListView, RowsFilledWhileScrolledRightKeepTheHeightOfTheirBoxes)
{
    wid::ImageList icons;
    icons.add(QStringLiteral("sbor"), swatch(Qt::green));
    ListView list;
    list.setSmallIcons(&icons);
    list.setCheckboxes(true);
    addComponentColumns(list);
    auto fill = [&list] {
        list.clearItems();
        for (int i = 0; i < 5; ++i) {
            ListItem* row = list.addItem(QStringLiteral("Болт"), QStringLiteral("sbor"));
            row->setSubItem(8, QStringLiteral("1,5"));
        }
        QApplication::processEvents();
        return list.visualItemRect(list.item(2)).height();
    };
    list.resize(300, 200);
    list.show();
    const int height = fill();
    list.horizontalScrollBar()->setValue(list.horizontalScrollBar()->maximum());
    QApplication::processEvents();
    EXPECT_EQ(fill(), height);
}

TEST(ListView, RowsCarrySubItemsIconsTagsAndToolTips)
{
    wid::ImageList icons;
    icons.add(QStringLiteral("deta"), swatch(Qt::yellow));
    ListView list;
    list.setSmallIcons(&icons);
    addComponentColumns(list);

    ListItem* a = list.addItem(QString(), QStringLiteral("deta"));
    ListItem* b = list.addItem(QStringLiteral("Э"), QStringLiteral("vcdeta_lock"));
    ASSERT_EQ(list.itemCount(), 2);
    EXPECT_EQ(list.item(1), a);
    EXPECT_EQ(b->index(), 2);
    EXPECT_FALSE(a->icon(0).isNull());
    // A key the image list lacks keeps the key but leaves the picture as it was.
    EXPECT_TRUE(b->icon(0).isNull());
    EXPECT_EQ(b->iconKey(), QStringLiteral("vcdeta_lock"));
    const QIcon before = a->icon(0);
    a->setIconKey(QStringLiteral("missing"));
    EXPECT_EQ(a->iconKey(), QStringLiteral("missing"));
    EXPECT_EQ(a->icon(0).cacheKey(), before.cacheKey());

    a->setSubItem(1, QStringLiteral("12"));
    a->setSubItem(2, QStringLiteral("Болт М6"));
    a->setSubItem(9, QStringLiteral("3,5"));
    EXPECT_EQ(a->subItem(1), QStringLiteral("12"));
    EXPECT_EQ(a->text(2), QStringLiteral("Болт М6")); // sub-item 2 is column 3
    EXPECT_EQ(a->subItem(3), QString());
    // Sub-items are aligned as their columns: column 2 centred, column 10 right.
    EXPECT_EQ(a->textAlignment(1) & Qt::AlignHorizontal_Mask, Qt::AlignHCenter);
    EXPECT_EQ(a->textAlignment(9) & Qt::AlignHorizontal_Mask, Qt::AlignRight);
    EXPECT_EQ(a->textAlignment(2), int(Qt::AlignLeft | Qt::AlignVCenter));
    ListItem* own = list.addItem(QStringLiteral("own"));
    own->setTextAlignment(2, Qt::AlignRight);
    EXPECT_EQ(own->textAlignment(2) & Qt::AlignHorizontal_Mask, Qt::AlignRight);
    list.removeItem(own->index());
    // The data the view draws from carries the same alignment.
    EXPECT_EQ(list.model()->index(0, 9).data(Qt::TextAlignmentRole).value<Qt::Alignment>(),
              Qt::AlignRight | Qt::AlignVCenter);
    EXPECT_THROW(a->setSubItem(10, QStringLiteral("x")), rt::Error);
    EXPECT_THROW(a->subItem(0), rt::Error);

    a->setTag(QStringLiteral("12"));
    a->setToolTipText(QStringLiteral("7"));
    b->setBold(true);
    EXPECT_EQ(a->tag(), QStringLiteral("12"));
    EXPECT_EQ(a->toolTipText(), QStringLiteral("7"));
    EXPECT_TRUE(b->bold());
    EXPECT_FALSE(a->bold());
    EXPECT_EQ(a->foreColor(), QColor(Qt::black));

    EXPECT_THROW(list.item(0), rt::Error);
    EXPECT_THROW(list.item(3), rt::Error);
    list.removeItem(1);
    EXPECT_EQ(list.itemCount(), 1);
    EXPECT_EQ(list.item(1), b);
    list.clearItems();
    EXPECT_EQ(list.itemCount(), 0);
    EXPECT_EQ(list.columnHeaderCount(), 10); // removing the rows keeps the columns
}

// Rows appended with their type, tick and tool tip hold what rows appended bare and then given
// them one by one through the setters hold, in every column and role, with check boxes shown
// and without; a row given none of them holds what a bare row holds.
TEST(ListView, ASubItemIsFoundInTheFirstRowFromTheStartGivenThatHoldsItExactly)
{
    // Rows added one by one, and rows appended at once, which hold their texts themselves.
    for (const bool appended : {false, true}) {
        ListView list;
        addComponentColumns(list);
        EXPECT_EQ(list.findSubItem(1, QStringLiteral("1")), 0); // no rows: nothing to read
        EXPECT_EQ(list.findSubItem(12, QStringLiteral("1")), 0);
        const char* items[] = {"1", "2", "1", "(1)", ""};
        if (appended) {
            QList<ListView::NewRow> rows;
            for (const char* item : items)
                rows << ListView::NewRow{QStringLiteral("x"), {}, {QString::fromUtf8(item)}, {}};
            rows << ListView::NewRow{QStringLiteral("y"), {}, {}, {}};
            list.appendRows(rows);
        } else {
            for (const char* item : items)
                list.addItem(QStringLiteral("x"))->setSubItem(1, QString::fromUtf8(item));
            list.addItem(QStringLiteral("y")); // a row without the sub-item
        }
        const struct {
            const char* text;
            int from, found;
        } cases[] = {
            {"1", 1, 1},   {"1", 2, 3}, {"1", 4, 0}, {"1", -3, 1}, {"1", 7, 0},  {"2", 1, 2},
            {"(1)", 1, 4}, {"", 1, 5},  {"", 6, 6},  {"3", 1, 0},  {" 1", 1, 0},
        };
        for (const auto& c : cases)
            EXPECT_EQ(list.findSubItem(1, QString::fromUtf8(c.text), c.from), c.found)
                << c.text << " from " << c.from << (appended ? " appended" : "");
        // A text changed since is found where it stands now.
        list.item(3)->setSubItem(1, QStringLiteral("2"));
        EXPECT_EQ(list.findSubItem(1, QStringLiteral("1"), 2), 0);
        EXPECT_EQ(list.findSubItem(1, QStringLiteral("2"), 3), 3);
        list.item(6)->setSubItem(1, QStringLiteral("3"));
        EXPECT_EQ(list.findSubItem(1, QStringLiteral("3")), 6);
        list.removeItem(2);
        EXPECT_EQ(list.findSubItem(1, QStringLiteral("2")), 2);
        // Another column, and indexes outside the columns, as ListItem::subItem takes them.
        list.item(4)->setSubItem(2, QStringLiteral("Вал"));
        EXPECT_EQ(list.findSubItem(2, QStringLiteral("Вал")), 4);
        EXPECT_EQ(list.findSubItem(2, QString()), 1);
        EXPECT_THROW(list.findSubItem(10, QStringLiteral("1")), rt::Error);
        EXPECT_THROW(list.findSubItem(0, QStringLiteral("x")), rt::Error);
    }
}

TEST(ListView, RowsAppendedWithTypeAndTickMatchRowsSetAfter)
{
    for (const bool boxes : {false, true}) {
        ListView given, set;
        for (ListView* list : {&given, &set}) {
            addComponentColumns(*list);
            list->setCheckboxes(boxes);
        }
        struct Case {
            std::optional<bool> bold, checked;
            QString tip;
        };
        const Case cases[] = {{true, true, QStringLiteral("12")},
                              {false, false, QStringLiteral("13")},
                              {false, true, QString()},
                              {true, false, QStringLiteral("7")},
                              {std::nullopt, std::nullopt, QString()}};
        QList<ListView::NewRow> withAll, bare;
        for (const Case& c : cases) {
            ListView::NewRow row{QStringLiteral("Вал"), QString(), {QStringLiteral("1")}, "t"};
            bare << row;
            row.bold = c.bold;
            row.checked = c.checked;
            row.toolTip = c.tip;
            withAll << row;
        }
        given.appendRows(withAll);
        set.appendRows(bare);
        for (int k = 0; k < int(std::size(cases)); ++k) {
            const Case& c = cases[k];
            ListItem* item = set.item(k + 1);
            if (c.bold) item->setBold(*c.bold);
            if (c.checked) item->setChecked(*c.checked);
            if (!c.tip.isEmpty()) item->setToolTipText(c.tip);
        }
        for (int k = 1; k <= int(std::size(cases)); ++k) {
            ListItem* a = given.item(k);
            ListItem* b = set.item(k);
            EXPECT_EQ(a->flags(), b->flags());
            EXPECT_EQ(a->checked(), b->checked());
            EXPECT_EQ(a->bold(), b->bold());
            for (int col = 0; col < given.columnCount(); ++col)
                for (int role = 0; role <= Qt::UserRole + 8; ++role)
                    EXPECT_EQ(a->data(col, role), b->data(col, role))
                        << "boxes " << boxes << " row " << k << " column " << col << " role "
                        << role;
        }
    }
}

// Many rows of a few kinds appended at once (as the component list is filled) hold what each
// row holds when added and given its sub-items, type, tick and tool tip through the setters:
// every column and role, down to the kind of each value and an empty text told from none; rows
// the caller gives up hold the same, and rows it gives up that another list shares stay whole
// in that list.
TEST(ListView, RowsOfOneKindAppendedAtOnceHoldWhatTheSettersGive)
{
    wid::ImageList icons;
    icons.add(QStringLiteral("deta"), swatch(Qt::yellow));
    icons.add(QStringLiteral("stan"), swatch(Qt::blue));
    struct Case {
        const char* text;
        const char* icon;
        QStringList subItems;
        std::optional<bool> bold, checked;
        const char* tip;
        std::optional<int> tipNumber{};
    };
    const QString none, empty = QStringLiteral("");
    const Case cases[] = {
        {"", "deta", {QStringLiteral("1"), QStringLiteral("Вал"), none}, false, true, "", 12345},
        {"", "stan", {empty, none, QStringLiteral("а.ipt")}, false, true, "", 0},
        {"", "deta", {QStringLiteral("1"), QStringLiteral("Вал"), none}, false, true, "3"},
        {"", "deta", {QStringLiteral("2"), empty, QStringLiteral("в.ipt")}, false, true, "4"},
        {"Э", "deta", {none, QStringLiteral("Ось"), empty}, true, true, "5"},
        {"", "deta", {QStringLiteral("3"), QStringLiteral("Вал"), none}, false, false, "6"},
        {"", "stan", {empty, none, QStringLiteral("б.ipt")}, false, true, "7"},
        {"", "deta", {QStringLiteral("4"), QStringLiteral("Вал")}, false, true, "8"},
        {"", "missing", {QStringLiteral("5")}, std::nullopt, std::nullopt, ""},
        {"", "", {}, std::nullopt, true, "9"},
        {"", "deta", {QStringLiteral("6"), QStringLiteral("Диск"), none}, false, true, "10"},
        {"", "stan", {QStringLiteral("7"), none, QStringLiteral("г.ipt")}, false, true, "11"},
        {"", "missing", {none}, std::nullopt, std::nullopt, ""},
    };
    for (const bool boxes : {false, true}) {
        ListView atOnce, givenUp, bySetters;
        for (ListView* list : {&atOnce, &givenUp, &bySetters}) {
            addComponentColumns(*list);
            list->setSmallIcons(&icons);
            list->setCheckboxes(boxes);
        }
        QList<ListView::NewRow> rows;
        for (const Case& c : cases) {
            ListView::NewRow row{QString::fromUtf8(c.text), QString::fromUtf8(c.icon), c.subItems,
                                 QStringLiteral("tag %1").arg(rows.size())};
            row.bold = c.bold;
            row.checked = c.checked;
            row.toolTip = QString::fromUtf8(c.tip);
            row.toolTipNumber = c.tipNumber;
            rows << row;
            ListItem* item = bySetters.addItem(row.text, row.iconKey);
            for (qsizetype k = 0; k < c.subItems.size(); ++k)
                item->setSubItem(int(k) + 1, c.subItems.at(k));
            if (c.bold) item->setBold(*c.bold);
            if (c.checked) item->setChecked(*c.checked);
            if (!row.toolTip.isEmpty()) item->setToolTipText(row.toolTip);
            if (c.tipNumber) item->setToolTipText(QString::number(*c.tipNumber));
            item->setTag(row.tag);
        }
        atOnce.appendRows(rows);
        QList<ListView::NewRow> own = rows;
        own.detach();
        givenUp.appendRows(std::move(own));
        QList<ListView::NewRow> shared = rows;
        atOnce.appendRows(std::move(shared));
        for (qsizetype k = 0; k < rows.size(); ++k) {
            EXPECT_EQ(rows.at(k).subItems, cases[k].subItems) << k;
            EXPECT_EQ(rows.at(k).toolTip, QString::fromUtf8(cases[k].tip)) << k;
        }
        // The rows appended as given, then those given up shared, then those given up.
        const int n = bySetters.itemCount();
        ASSERT_EQ(atOnce.itemCount(), 2 * n);
        ASSERT_EQ(givenUp.itemCount(), n);
        for (int k = 1; k <= 3 * n; ++k) {
            const ListItem* a = k <= 2 * n ? atOnce.item(k) : givenUp.item(k - 2 * n);
            const ListItem* b = bySetters.item((k - 1) % n + 1);
            const auto where = [&](int col, int role) {
                return testing::Message() << "boxes " << boxes << " row " << k << " column " << col
                                          << " role " << role;
            };
            EXPECT_EQ(a->flags(), b->flags()) << where(0, -1);
            EXPECT_EQ(a->columnCount(), b->columnCount()) << where(0, -1);
            EXPECT_EQ(a->iconKey(), b->iconKey()) << where(0, -1);
            EXPECT_EQ(a->tag(), b->tag()) << where(0, -1);
            EXPECT_EQ(a->icon(0).pixmap(16).toImage(), b->icon(0).pixmap(16).toImage())
                << where(0, Qt::DecorationRole);
            for (int col = 0; col < atOnce.columnCount(); ++col) {
                EXPECT_EQ(a->text(col).isNull(), b->text(col).isNull()) << where(col, 0);
                for (int role = 0; role <= Qt::UserRole + 8; ++role) {
                    if (role == Qt::DecorationRole) continue;
                    const QVariant x = a->data(col, role), y = b->data(col, role);
                    EXPECT_EQ(x.metaType(), y.metaType()) << where(col, role);
                    EXPECT_EQ(x, y) << where(col, role);
                }
            }
        }
    }
}

// Rows appended at once take what comes after as rows made by the setters do: the model's
// checks hold while they enter, every role of every column reads the same (the roles the list
// keeps for itself too), texts alike, none and empty ones told apart among rows of one kind,
// tips given as texts or as numbers, and later texts written into them, the same or others, are
// reported and shown alike, also after the rows are sorted.
TEST(ListView, RowsAppendedAtOnceTakeLaterTextsAsRowsMadeBySetters)
{
    wid::ImageList icons;
    icons.add(QStringLiteral("deta"), swatch(Qt::yellow));
    const QString none, empty = QStringLiteral("");
    const struct {
        const char* text;
        QStringList subItems;
        bool checked;
    } cases[] = {
        {"", {QStringLiteral("1"), QStringLiteral("Вал"), none, QStringLiteral("2")}, true},
        {"Э", {empty, QStringLiteral("Ось"), QStringLiteral("о.ipt"), none}, false},
        {"", {QStringLiteral("3"), none, empty, empty}, true},
        {"", {QStringLiteral("2")}, true},
        {"", {}, false},
        {"", {QStringLiteral("4"), QStringLiteral("Вал"), none, QStringLiteral("2")}, true},
        {"Э", {none, QStringLiteral("Ось"), QStringLiteral("о.ipt"), empty}, false},
    };
    for (const bool boxes : {false, true}) {
        ListView atOnce, bySetters;
        for (ListView* list : {&atOnce, &bySetters}) {
            addComponentColumns(*list);
            list->setSmallIcons(&icons);
            list->setCheckboxes(boxes);
        }
        QAbstractItemModelTester tester(atOnce.model(),
                                        QAbstractItemModelTester::FailureReportingMode::Fatal);
        QList<ListView::NewRow> rows;
        for (const auto& c : cases) {
            ListView::NewRow row{QString::fromUtf8(c.text), QStringLiteral("deta"), c.subItems,
                                 QStringLiteral("t%1").arg(rows.size())};
            row.bold = !row.text.isEmpty();
            row.checked = c.checked;
            // Every other tip given as its number.
            const QString tip = QString::number(rows.size() + 1);
            if (rows.size() % 2 == 0)
                row.toolTipNumber = int(rows.size()) + 1;
            else
                row.toolTip = tip;
            rows << row;
            ListItem* item = bySetters.addItem(row.text, row.iconKey);
            for (qsizetype k = 0; k < c.subItems.size(); ++k)
                item->setSubItem(int(k) + 1, c.subItems.at(k));
            item->setBold(*row.bold);
            item->setChecked(*row.checked);
            item->setToolTipText(tip);
            item->setTag(row.tag);
        }
        atOnce.appendRows(rows);

        const auto sameRows = [&](const char* when) {
            ASSERT_EQ(atOnce.itemCount(), bySetters.itemCount()) << when;
            const QAbstractItemModel& a = *atOnce.model();
            const QAbstractItemModel& b = *bySetters.model();
            for (int k = 0; k < atOnce.itemCount(); ++k) {
                const ListItem* x = atOnce.item(k + 1);
                const ListItem* y = bySetters.item(k + 1);
                ASSERT_EQ(x->columnCount(), y->columnCount()) << when << " row " << k;
                for (int col = 0; col < atOnce.columnCount(); ++col) {
                    const QModelIndex i = a.index(k, col), j = b.index(k, col);
                    EXPECT_EQ(a.flags(i), b.flags(j)) << when << " row " << k << " col " << col;
                    EXPECT_EQ(x->text(col).isNull(), y->text(col).isNull())
                        << when << " row " << k << " col " << col;
                    for (int role = 0; role <= Qt::UserRole + 300; ++role) {
                        if (role == Qt::DecorationRole) continue;
                        const QVariant v = a.data(i, role), w = b.data(j, role);
                        EXPECT_EQ(v.metaType(), w.metaType())
                            << when << " row " << k << " col " << col << " role " << role;
                        EXPECT_EQ(v, w)
                            << when << " row " << k << " col " << col << " role " << role;
                    }
                }
            }
        };
        sameRows("appended");

        QSignalSpy changedA(atOnce.model(), &QAbstractItemModel::dataChanged);
        QSignalSpy changedB(bySetters.model(), &QAbstractItemModel::dataChanged);
        for (ListView* list : {&atOnce, &bySetters}) {
            list->item(1)->setSubItem(2, QStringLiteral("Вал"));  // the same text: no change
            list->item(1)->setSubItem(3, QString());              // none again
            list->item(2)->setSubItem(1, QStringLiteral("5"));    // an empty text filled
            list->item(3)->setSubItem(2, QStringLiteral("Диск")); // no text given a text
            list->item(4)->setSubItem(9, QStringLiteral("0,5"));  // a column past its texts
            list->item(5)->setText(QStringLiteral("Э"));
            list->item(6)->setSubItem(4, QString());            // a text taken away
            list->item(1)->setToolTipText(QStringLiteral("1")); // the same tip: no change
            list->item(2)->setToolTipText(QStringLiteral("Вал"));
            list->item(6)->setData(2, Qt::DisplayRole, 5);          // a number for a text
            list->item(7)->setData(2, Qt::EditRole, QVariant());    // a text taken out
            list->item(7)->setData(1, Qt::DisplayRole, QVariant()); // already none
        }
        EXPECT_EQ(changedA.count(), changedB.count());
        for (int k = 0; k < changedA.count() && k < changedB.count(); ++k) {
            const auto cell = [](const QSignalSpy& spy, int k, int at) {
                const QModelIndex i = spy.at(k).at(at).value<QModelIndex>();
                return std::pair(i.row(), i.column());
            };
            EXPECT_EQ(cell(changedA, k, 0), cell(changedB, k, 0)) << "change " << k;
            EXPECT_EQ(cell(changedA, k, 1), cell(changedB, k, 1)) << "change " << k;
            EXPECT_EQ(changedA.at(k).at(2), changedB.at(k).at(2)) << "change " << k;
        }
        sameRows("written");
        atOnce.sortItemsByText(3);
        bySetters.sortItemsByText(3);
        sameRows("sorted");

        // A copy of a row, and a row written out and read back, hold what it shows.
        for (int k = 1; k <= atOnce.itemCount(); ++k) {
            const std::unique_ptr<QTreeWidgetItem> x(atOnce.item(k)->clone());
            const std::unique_ptr<QTreeWidgetItem> y(bySetters.item(k)->clone());
            QByteArray bytes;
            QDataStream out(&bytes, QIODevice::WriteOnly);
            atOnce.item(k)->write(out);
            QDataStream in(bytes);
            QTreeWidgetItem read;
            read.read(in);
            for (int col = 0; col < atOnce.columnCount(); ++col)
                for (int role : {int(Qt::DisplayRole), int(Qt::ToolTipRole), int(Qt::FontRole)}) {
                    EXPECT_EQ(x->data(col, role), y->data(col, role))
                        << "copy of row " << k << " col " << col << " role " << role;
                    EXPECT_EQ(read.data(col, role), y->data(col, role))
                        << "read row " << k << " col " << col << " role " << role;
                }
        }
    }
}

// Many rows of a few kinds, their texts drawn from none, an empty text and two others in every
// column, appended at once hold every column's display as the setters give it: the texts each
// row shares with the first of its kind, and those it holds apart.
TEST(ListView, GeneratedRowsAppendedAtOnceHoldTheTextsTheSettersGive)
{
    const QString texts[] = {QString(), QStringLiteral(""), QStringLiteral("1"),
                             QStringLiteral("Вал")};
    quint32 seed = 777;
    const auto next = [&seed](quint32 range) {
        seed = seed * 1103515245u + 12345u;
        return (seed >> 8) % range;
    };
    ListView atOnce, bySetters;
    for (ListView* list : {&atOnce, &bySetters})
        addComponentColumns(*list);
    QList<ListView::NewRow> rows;
    for (int k = 0; k < 400; ++k) {
        ListView::NewRow row;
        row.text = texts[next(4)];
        const int count = int(next(3)) + 7; // 7 to 9 sub-items: three kinds
        for (int c = 0; c < count; ++c)
            row.subItems << texts[next(4)];
        rows << row;
        ListItem* item = bySetters.addItem(row.text);
        for (int c = 0; c < count; ++c)
            item->setSubItem(c + 1, row.subItems.at(c));
    }
    atOnce.appendRows(rows);
    ASSERT_EQ(atOnce.itemCount(), bySetters.itemCount());
    for (int k = 1; k <= atOnce.itemCount(); ++k) {
        const ListItem* a = atOnce.item(k);
        const ListItem* b = bySetters.item(k);
        ASSERT_EQ(a->columnCount(), b->columnCount()) << "row " << k;
        for (int col = 0; col < atOnce.columnCount(); ++col) {
            const QVariant x = a->data(col, Qt::DisplayRole), y = b->data(col, Qt::DisplayRole);
            EXPECT_EQ(x.metaType(), y.metaType()) << "row " << k << " col " << col;
            EXPECT_EQ(x.toString().isNull(), y.toString().isNull())
                << "row " << k << " col " << col;
            EXPECT_EQ(x, y) << "row " << k << " col " << col;
        }
    }
}

TEST(ListView, RowsAppendedAtOnceMatchRowsAddedOneByOne)
{
    wid::ImageList icons;
    icons.add(QStringLiteral("deta"), swatch(Qt::yellow));
    ListView list;
    list.setSmallIcons(&icons);
    addComponentColumns(list);
    ListItem* single = list.addItem(QStringLiteral("А"), QStringLiteral("deta"));
    single->setSubItem(1, QStringLiteral("12"));
    single->setTag(QStringLiteral("t0"));
    list.appendRows({{QStringLiteral("Б"), QStringLiteral("deta"), {QStringLiteral("13")}, "t1"},
                     {QStringLiteral("В"), QStringLiteral("missing"), {}, "t2"}});
    ASSERT_EQ(list.itemCount(), 3);
    ListItem* b = list.item(2);
    EXPECT_EQ(b->text(), QStringLiteral("Б"));
    EXPECT_EQ(b->subItem(1), QStringLiteral("13"));
    EXPECT_EQ(b->tag(), QStringLiteral("t1"));
    EXPECT_EQ(b->iconKey(), QStringLiteral("deta"));
    EXPECT_EQ(b->icon(0).pixmap(16).toImage(), single->icon(0).pixmap(16).toImage());
    EXPECT_EQ(b->textAlignment(1), single->textAlignment(1));
    EXPECT_EQ(b->flags(), single->flags());
    EXPECT_EQ(b->index(), 2);
    EXPECT_EQ(b->listView(), &list);
    EXPECT_EQ(list.item(3)->iconKey(), QStringLiteral("missing"));
    EXPECT_TRUE(list.item(3)->icon(0).isNull());
    // More sub-items than the columns hold: nothing is added.
    EXPECT_THROW(list.appendRows({{QStringLiteral("Г"), {}, QStringList(10), {}}}), rt::Error);
    EXPECT_EQ(list.itemCount(), 3);
}

TEST(ListView, OnlyTheUsersTickIsReportedAsACheck)
{
    ListView list;
    list.addColumn({QString(), QString(), QString(), 510, ColumnAlign::Left});
    list.setCheckboxes(true);
    QSignalSpy checks(&list, &ListView::listItemCheck);
    QSignalSpy clicks(&list, &ListView::listItemClick);
    ListItem* a = list.addItem(QStringLiteral("a"));
    ListItem* b = list.addItem(QStringLiteral("b"));
    a->setChecked(true); // the fill sets it: no event
    EXPECT_TRUE(a->checked());
    EXPECT_EQ(checks.count(), 0);
    b->setBold(true); // other changes of the row are no tick either
    EXPECT_EQ(checks.count(), 0);

    list.clickCheckbox(a);
    ASSERT_EQ(checks.count(), 1);
    EXPECT_EQ(checks.at(0).at(0).value<ListItem*>(), a);
    EXPECT_FALSE(a->checked());

    list.clickItem(b);
    EXPECT_EQ(clicks.count(), 1);
    EXPECT_EQ(list.selectedItem(), b);
    list.setSelectedItem(a); // selecting from code reports no click
    EXPECT_EQ(list.selectedItem(), a);
    EXPECT_EQ(clicks.count(), 1);
}

TEST(ListView, WithoutCheckBoxesTheStateIsKeptNotShown)
{
    ListView list;
    list.addColumn({QString(), QStringLiteral("Наименование"), QString(), 3700, ColumnAlign::Left});
    ListItem* a = list.addItem(QStringLiteral("ГОСТ 7798-70"));
    a->setChecked(true);
    EXPECT_TRUE(a->checked());
    EXPECT_FALSE(a->data(0, Qt::CheckStateRole).isValid());
    EXPECT_FALSE(a->flags() & Qt::ItemIsUserCheckable);
    QSignalSpy checks(&list, &ListView::listItemCheck);
    list.clickCheckbox(a);
    EXPECT_EQ(checks.count(), 0);
    EXPECT_TRUE(a->checked());

    list.setCheckboxes(true);
    EXPECT_EQ(a->checkState(0), Qt::Checked);
    list.setCheckboxes(false);
    EXPECT_FALSE(a->data(0, Qt::CheckStateRole).isValid());
}

TEST(ListView, KeysMoveTheClickAndMayRefillTheList)
{
    ListView list;
    list.addColumn({QString(), QString(), QString(), 510, ColumnAlign::Left});
    list.show();
    for (const char* t : {"a", "b", "c"})
        list.addItem(QString::fromLatin1(t));
    list.setFocus();
    list.setSelectedItem(list.item(1));
    QSignalSpy clicks(&list, &ListView::listItemClick);
    QTest::keyClick(&list, Qt::Key_Down);
    ASSERT_EQ(clicks.count(), 1);
    EXPECT_EQ(clicks.at(0).at(0).value<ListItem*>(), list.item(2));
    EXPECT_EQ(list.selectedItem(), list.item(2));

    // A Delete handler that removes the rows and fills the list again.
    QObject::connect(&list, &ListView::keyDown, [&](int key, Qt::KeyboardModifiers) {
        if (key != Qt::Key_Delete) return;
        list.clearItems();
        list.setSelectedItem(list.addItem(QStringLiteral("d")));
    });
    QTest::keyClick(&list, Qt::Key_Delete);
    EXPECT_EQ(list.itemCount(), 1);
    EXPECT_EQ(list.selectedItem()->text(), QStringLiteral("d"));
}

TEST(ListView, AMouseTickIsACheckAndNoRowClick)
{
    ListView list;
    list.addColumn({QString(), QString(), QString(), 1500, ColumnAlign::Left});
    list.setCheckboxes(true);
    list.resize(300, 200);
    list.show();
    ListItem* a = list.addItem(QStringLiteral("a"));
    ListItem* b = list.addItem(QStringLiteral("b"));
    QSignalSpy checks(&list, &ListView::listItemCheck);
    QSignalSpy clicks(&list, &ListView::listItemClick);

    // The check box sits at the row's left end, the text after it.
    QTest::mouseClick(list.viewport(), Qt::LeftButton, Qt::NoModifier, checkBoxCentre(list, a));
    EXPECT_EQ(checks.count(), 1);
    EXPECT_TRUE(a->checked());
    EXPECT_EQ(clicks.count(), 0);

    QTest::mouseClick(list.viewport(), Qt::LeftButton, Qt::NoModifier,
                      list.visualItemRect(b).center() + QPoint(40, 0));
    EXPECT_EQ(checks.count(), 1);
    ASSERT_EQ(clicks.count(), 1);
    EXPECT_EQ(clicks.at(0).at(0).value<ListItem*>(), b);
}

TEST(ListView, ATickMayRefillTheList)
{
    ListView list;
    list.addColumn({QString(), QString(), QString(), 1500, ColumnAlign::Left});
    list.setCheckboxes(true);
    list.resize(300, 200);
    list.show();
    for (const char* t : {"a", "b", "c"})
        list.addItem(QString::fromLatin1(t));
    // The handler empties the list and fills it again, as the specification window does: the
    // ticked row's own change of state is still running under it.
    QStringList reported;
    QObject::connect(&list, &ListView::listItemCheck, [&](ListItem* row) {
        reported << row->text() + (row->checked() ? QStringLiteral("+") : QStringLiteral("-"));
        if (row->text() == QLatin1String("b")) list.removeItem(2);
        list.clearItems();
        for (const char* t : {"a", "b", "c"})
            list.addItem(QString::fromLatin1(t));
    });
    list.clickCheckbox(list.item(2));
    EXPECT_EQ(list.itemCount(), 3);

    // The same from the mouse, on a row of the new fill.
    QTest::mouseClick(list.viewport(), Qt::LeftButton, Qt::NoModifier,
                      checkBoxCentre(list, list.item(3)));
    QCoreApplication::processEvents();
    EXPECT_EQ(reported, (QStringList{"b+", "c+"}));
    EXPECT_EQ(list.itemCount(), 3);
    EXPECT_FALSE(list.item(3)->checked());
}

TEST(ListView, ClassicKeyCodes)
{
    const struct {
        int key;
        Qt::KeyboardModifiers mods;
        int code;
    } cases[] = {
        {Qt::Key_Delete, Qt::NoModifier, 46},     {Qt::Key_Period, Qt::KeypadModifier, 110},
        {Qt::Key_Comma, Qt::KeypadModifier, 110}, {Qt::Key_Period, Qt::NoModifier, 0},
        {Qt::Key_F2, Qt::NoModifier, 113},        {Qt::Key_W, Qt::ControlModifier, 87},
        {Qt::Key_5, Qt::KeypadModifier, 101},     {Qt::Key_5, Qt::NoModifier, 53},
        {Qt::Key_Delete, Qt::KeypadModifier, 46}, {Qt::Key_Return, Qt::NoModifier, 13},
    };
    for (const auto& c : cases)
        EXPECT_EQ(wid::ClassicKeyCode(c.key, c.mods), c.code) << c.key;
}

TEST(ListView, SortByOneColumnMovesWholeRowsAndKeepsTheSelection)
{
    wid::ImageList icons;
    icons.add(QStringLiteral("sbor"), swatch(Qt::green));
    ListView list;
    list.setSmallIcons(&icons);
    list.addColumn({QStringLiteral("proj"), QStringLiteral("Проект"), QString(), 900});
    list.addColumn({QStringLiteral("var"), QStringLiteral("Исп."), QString(), 600});
    const char* numbers[] = {"02", "00", "01", "00"};
    for (int i = 0; i < 4; ++i) {
        ListItem* item = list.addItem(QStringLiteral("П%1").arg(i), i == 1 ? "sbor" : "");
        item->setSubItem(1, QString::fromUtf8(numbers[i]));
        item->setTag(QStringLiteral("/a/%1.iam").arg(i));
    }
    list.setSelectedItem(list.item(3)); // "01"
    QSignalSpy clicks(&list, &ListView::listItemClick);
    list.sortItemsByText(2);
    QStringList order, tags;
    for (int i = 1; i <= list.itemCount(); ++i) {
        order << list.item(i)->text() + QLatin1Char('=') + list.item(i)->subItem(1);
        tags << list.item(i)->tag();
    }
    // Equal numbers keep their order; every row keeps its own tag and icon.
    EXPECT_EQ(order, (QStringList{"П1=00", "П3=00", "П2=01", "П0=02"}));
    EXPECT_EQ(tags, (QStringList{"/a/1.iam", "/a/3.iam", "/a/2.iam", "/a/0.iam"}));
    EXPECT_EQ(list.item(1)->iconKey(), QStringLiteral("sbor"));
    ASSERT_NE(list.selectedItem(), nullptr);
    EXPECT_EQ(list.selectedItem()->text(), QStringLiteral("П2"));
    EXPECT_EQ(list.selectedItem()->index(), 3);
    EXPECT_EQ(clicks.count(), 0) << "sorting is no click";
    EXPECT_THROW(list.sortItemsByText(3), rt::Error);
}

TEST(ListView, SeveralRowsSelectedRowsInsertedAndSortedEitherWay)
{
    ListView list;
    list.addColumn({QString(), QStringLiteral("Пункт"), QString(), 3000, ColumnAlign::Left});
    list.addColumn({QString(), QStringLiteral("Группа"), QString(), 1000, ColumnAlign::Left});
    for (const char* t : {"в", "А", "б"})
        list.addItem(QString::fromUtf8(t))->setSubItem(1, QStringLiteral("1"));
    ListItem* first = list.insertItem(1, QStringLiteral("Г"), QString(), QStringLiteral("k"));
    ListItem* middle = list.insertItem(3, QStringLiteral("Д"));
    ListItem* last = list.insertItem(list.itemCount() + 1, QStringLiteral("Е"));
    EXPECT_EQ(first->index(), 1);
    EXPECT_EQ(first->key(), QStringLiteral("k"));
    EXPECT_EQ(middle->index(), 3);
    EXPECT_EQ(last->index(), 6);
    EXPECT_THROW(list.insertItem(0, QStringLiteral("x")), rt::Error);
    EXPECT_THROW(list.insertItem(8, QStringLiteral("x")), rt::Error);

    // Several rows selected: the selected rows in list order, and their count.
    EXPECT_FALSE(list.multiSelect());
    list.setMultiSelect(true);
    last->setSelected(true);
    first->setSelected(true);
    EXPECT_EQ(list.selectedCount(), 2);
    EXPECT_EQ(list.selectedRows(), (QList<ListItem*>{first, last}));

    // Descending, ignoring letter case, the selection kept; equal texts keep their order.
    list.sortItemsByText(1, true);
    QStringList order;
    for (int i = 1; i <= list.itemCount(); ++i)
        order << list.item(i)->text();
    EXPECT_EQ(order, (QStringList{"Е", "Д", "Г", "в", "б", "А"}));
    EXPECT_EQ(list.selectedRows(), (QList<ListItem*>{last, first}));
    list.sortItemsByText(2, true);
    EXPECT_EQ(list.item(1)->text(), QStringLiteral("в")); // the rows with a group come first

    list.setBackColor(QColor(0xE0, 0xFF, 0xFF));
    EXPECT_EQ(list.backColor(), QColor(0xE0, 0xFF, 0xFF));
}
