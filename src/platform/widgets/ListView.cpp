// The list view in report mode: column headers, items with sub-items, checks, icons and colours,
// sorting and the keys it reports.

#include "platform/widgets/ListView.h"

#include "platform/runtime/Error.h"
#include "platform/widgets/ComboFit.h"
#include "platform/widgets/ImageList.h"
#include "platform/widgets/ScrollBarLook.h"

#include <QDataStream>
#include <QFont>
#include <QGuiApplication>
#include <QHash>
#include <QHeaderView>
#include <QIcon>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPixmap>
#include <QPointer>
#include <QStyle>
#include <QStyleOption>
#include <QStyledItemDelegate>
#include <algorithm>
#include <cmath>

namespace wid {

namespace {

// The header of a list: a caption beside a picture that is wider than the room the picture
// leaves shows its start and ends in "…" (the style would paint its end, its start hidden
// under the picture).
//
// A section's size from its contents is kept with what it is measured from: the header measures
// every section for its size hint again after each change of a section, of its width or of its
// texts, and a list's captions stay as they are through most of them.
class CaptionHeader : public QHeaderView {
public:
    explicit CaptionHeader(QWidget* parent) : QHeaderView(Qt::Horizontal, parent)
    {
        // Other fonts on offer may measure the same font otherwise.
        connect(qGuiApp, &QGuiApplication::fontDatabaseChanged, this,
                [this] { m_measured.clear(); });
    }

protected:
    QSize sectionSizeFromContents(int logicalIndex) const override
    {
        // A style sheet may size a section by its state: measured each time.
        if (logicalIndex < 0 || !model() || style()->inherits("QStyleSheetStyle"))
            return QHeaderView::sectionSizeFromContents(logicalIndex);
        const QAbstractItemModel* m = model();
        Measured now;
        now.text = m->headerData(logicalIndex, orientation(), Qt::DisplayRole);
        now.decoration = m->headerData(logicalIndex, orientation(), Qt::DecorationRole);
        now.font = m->headerData(logicalIndex, orientation(), Qt::FontRole);
        now.sizeHint = m->headerData(logicalIndex, orientation(), Qt::SizeHintRole);
        now.ownFont = font();
        now.style = style();
        now.sortShown = isSortIndicatorShown();
        now.sortSection = sortIndicatorSection();
        now.sortOrder = sortIndicatorOrder();
        now.dpi = logicalDpiY(); // the header's own screen, whose metrics measure its texts
        if (logicalIndex >= m_measured.size()) m_measured.resize(logicalIndex + 1);
        Measured& kept = m_measured[logicalIndex];
        if (!kept.size.isValid() || !(kept == now)) {
            now.size = QHeaderView::sectionSizeFromContents(logicalIndex);
            kept = now;
        }
        return kept.size;
    }

    void initStyleOptionForIndex(QStyleOptionHeader* option, int logicalIndex) const override
    {
        QHeaderView::initStyleOptionForIndex(option, logicalIndex);
        if (option->icon.isNull() || option->text.isEmpty()) return;
        option->rect = QRect(0, 0, sectionSize(logicalIndex), height());
        const QRect label = style()->subElementRect(QStyle::SE_HeaderLabel, option, this);
        const int picture = style()->pixelMetric(QStyle::PM_SmallIconSize, option, this) +
                            style()->pixelMetric(QStyle::PM_HeaderMargin, option, this);
        option->text =
            option->fontMetrics.elidedText(option->text, Qt::ElideRight, label.width() - picture);
    }

private:
    // What a section is measured from, and its size measured from it.
    struct Measured {
        QVariant text, decoration, font, sizeHint;
        QFont ownFont;
        const QStyle* style = nullptr;
        bool sortShown = false;
        int sortSection = -1;
        Qt::SortOrder sortOrder = Qt::AscendingOrder;
        int dpi = 0;
        QSize size;
        // A picture is the same when it is the same picture; a variant compares icons as
        // never equal.
        static bool samePicture(const QVariant& a, const QVariant& b)
        {
            if (a.metaType() != b.metaType()) return false;
            if (a.metaType() == QMetaType::fromType<QIcon>())
                return a.value<QIcon>().cacheKey() == b.value<QIcon>().cacheKey();
            if (a.metaType() == QMetaType::fromType<QPixmap>())
                return a.value<QPixmap>().cacheKey() == b.value<QPixmap>().cacheKey();
            return a == b;
        }
        bool operator==(const Measured& o) const
        {
            return style == o.style && sortShown == o.sortShown && sortSection == o.sortSection &&
                   sortOrder == o.sortOrder && dpi == o.dpi && ownFont == o.ownFont &&
                   ownFont.resolveMask() == o.ownFont.resolveMask() && text == o.text &&
                   font == o.font && sizeHint == o.sizeHint &&
                   samePicture(decoration, o.decoration);
        }
    };
    mutable QList<Measured> m_measured;
};

Qt::Alignment alignmentOf(ColumnAlign a)
{
    switch (a) {
    case ColumnAlign::Right:
        return Qt::AlignRight | Qt::AlignVCenter;
    case ColumnAlign::Center:
        return Qt::AlignHCenter | Qt::AlignVCenter;
    case ColumnAlign::Left:
        break;
    }
    return Qt::AlignLeft | Qt::AlignVCenter;
}

// The check state last reported, so that a change of anything else is not taken for a tick.
constexpr int kCheckedRole = Qt::UserRole + 1;

int pixelsOf(int twips)
{
    return std::max(0, int(std::lround(double(twips) / kTwipsPerPixel)));
}

// Every column of a row as high as its first, whose check box and picture make the row: with
// rows of one height the list measures the columns in view, and a list scrolled to the right
// when it was filled took the height of text alone, cutting the boxes and pictures.
class RowDelegate : public QStyledItemDelegate {
public:
    using QStyledItemDelegate::QStyledItemDelegate;
    QSize sizeHint(const QStyleOptionViewItem& option, const QModelIndex& index) const override
    {
        QSize size = QStyledItemDelegate::sizeHint(option, index);
        if (index.column() > 0)
            size.setHeight(
                std::max(size.height(),
                         QStyledItemDelegate::sizeHint(option, index.siblingAtColumn(0)).height()));
        return size;
    }
};

} // namespace

// ---- ListItem ---------------------------------------------------------------------------

QString ListItem::subItem(int index) const
{
    if (ListView* v = listView()) v->checkColumn(index + 1);
    if (index < 1)
        throw rt::Error(QStringLiteral("Invalid property value: sub-item %1").arg(index), 380);
    return QTreeWidgetItem::text(index);
}

void ListItem::setSubItem(int index, const QString& text)
{
    if (ListView* v = listView()) v->checkColumn(index + 1);
    if (index < 1)
        throw rt::Error(QStringLiteral("Invalid property value: sub-item %1").arg(index), 380);
    QTreeWidgetItem::setText(index, text);
}

void ListItem::setIconKey(const QString& key)
{
    m_iconKey = key;
    ListView* v = listView();
    const ImageList* list = v ? v->smallIcons() : nullptr;
    if (list && list->has(key)) setIcon(0, list->icon(key));
}

bool ListItem::checked() const
{
    return data(0, kCheckedRole).toBool();
}

void ListItem::setChecked(bool on)
{
    ListView* v = listView();
    const bool quiet = v ? v->m_quiet : false;
    if (v) v->m_quiet = true;
    // Without check boxes the state is kept, not shown.
    setData(0, kCheckedRole, on);
    if (!v || v->m_checkboxes) setCheckState(0, on ? Qt::Checked : Qt::Unchecked);
    if (v) v->m_quiet = quiet;
}

bool ListItem::bold() const
{
    return font(0).bold();
}

void ListItem::setBold(bool on)
{
    QFont f = font(0);
    f.setBold(on);
    setFont(0, f);
}

QColor ListItem::foreColor() const
{
    const QBrush b = foreground(0);
    return b.style() == Qt::NoBrush ? QColor(Qt::black) : b.color();
}

void ListItem::setForeColor(const QColor& color)
{
    setForeground(0, QBrush(color));
}

int ListItem::index() const
{
    ListView* v = listView();
    return v ? v->indexOfTopLevelItem(const_cast<ListItem*>(this)) + 1 : 0;
}

ListView* ListItem::listView() const
{
    return qobject_cast<ListView*>(treeWidget());
}

QVariant ListItem::data(int column, int role) const
{
    if (m_holdsTexts && (role == Qt::DisplayRole || role == Qt::EditRole)) {
        if (column == 0) return m_text;
        if (column > 0 && column <= m_subTexts.size()) return m_subTexts.at(column - 1);
        return QVariant();
    }
    if (column == 0 && role == Qt::ToolTipRole && m_toolTip.isValid()) return heldToolTip();
    if (role == Qt::TextAlignmentRole && column > 0) {
        const QVariant own = QTreeWidgetItem::data(column, role);
        if (own.isValid()) return own;
        if (const ListView* v = listView()) return v->columnAlignment(column);
    }
    return QTreeWidgetItem::data(column, role);
}

void ListItem::setData(int column, int role, const QVariant& value)
{
    // A text written into a row that holds its texts: the same text changes nothing, as the
    // display compares them; another is held and written into the item's display too, which
    // holds no text of its own (its pattern's are none) and so reports it as changed.
    if (m_holdsTexts && (role == Qt::DisplayRole || role == Qt::EditRole) && column >= 0 &&
        column <= m_subTexts.size() && value.metaType() == QMetaType::fromType<QString>()) {
        QString& held = column == 0 ? m_text : m_subTexts[column - 1];
        QString text = value.toString();
        if (text == held) return;
        held = std::move(text);
        QTreeWidgetItem::setData(column, role, value);
        return;
    }
    // Any other text or tip is compared with, and reported against, what the row shows.
    if ((m_holdsTexts && (role == Qt::DisplayRole || role == Qt::EditRole)) ||
        (column == 0 && role == Qt::ToolTipRole && m_toolTip.isValid()))
        releaseHeld();
    QTreeWidgetItem::setData(column, role, value);
}

QVariant ListItem::heldToolTip() const
{
    if (m_toolTip.metaType() == QMetaType::fromType<int>())
        return QString::number(m_toolTip.toInt());
    return m_toolTip;
}

void ListItem::releaseHeld()
{
    if (!m_holdsTexts && !m_toolTip.isValid()) return;
    // A copy outside any list takes them unreported; the item takes them from the copy, which
    // tells the list nothing either.
    QTreeWidgetItem item(*this);
    if (m_holdsTexts) {
        const auto write = [&item](int column, const QString& text) {
            // An empty text told from none: the display is emptied first, which would take
            // the one for the other.
            item.setData(column, Qt::DisplayRole, QVariant());
            item.setData(column, Qt::DisplayRole, text);
        };
        write(0, m_text);
        for (qsizetype c = 0; c < m_subTexts.size(); ++c)
            write(int(c) + 1, m_subTexts.at(c));
    }
    if (m_toolTip.isValid()) item.setData(0, Qt::ToolTipRole, heldToolTip());
    m_holdsTexts = false;
    m_text = QString();
    m_subTexts = QStringList();
    m_toolTip = QVariant();
    QTreeWidgetItem::operator=(item);
}

QTreeWidgetItem* ListItem::clone() const
{
    if (!m_holdsTexts && !m_toolTip.isValid()) return QTreeWidgetItem::clone();
    ListItem copy(*this);
    copy.releaseHeld();
    return copy.QTreeWidgetItem::clone();
}

void ListItem::read(QDataStream& in)
{
    m_holdsTexts = false;
    m_text = QString();
    m_subTexts = QStringList();
    m_toolTip = QVariant();
    QTreeWidgetItem::read(in);
}

void ListItem::write(QDataStream& out) const
{
    ListItem copy(*this);
    copy.releaseHeld();
    copy.QTreeWidgetItem::write(out);
}

// ---- ListView ---------------------------------------------------------------------------

ListView::ListView(QWidget* parent) : QTreeWidget(parent)
{
    setRootIsDecorated(false);
    setItemsExpandable(false);
    setUniformRowHeights(true);
    setAllColumnsShowFocus(true);
    setSelectionMode(QAbstractItemView::SingleSelection);
    setSelectionBehavior(QAbstractItemView::SelectRows);
    setColumnCount(0);
    // The header strip as the tree view made it, but for the captions beside a picture.
    auto* strip = new CaptionHeader(this);
    strip->setSectionsClickable(header()->sectionsClickable());
    strip->setDefaultAlignment(header()->defaultAlignment());
    strip->setHighlightSections(header()->highlightSections());
    setHeader(strip);
    setItemDelegate(new RowDelegate(this));
    // The bars at rest are drawn from the picture of their look.
    KeepScrollBarLook(verticalScrollBar());
    KeepScrollBarLook(horizontalScrollBar());
    header()->setStretchLastSection(false);
    header()->setSectionsMovable(false);
    connect(this, &QTreeWidget::itemClicked, this, [this](QTreeWidgetItem* it, int) {
        // A click on a row's check box ticks it and is reported as the tick alone.
        const bool ticked = m_tickedByClick;
        m_tickedByClick = false;
        if (ticked) return;
        if (auto* li = static_cast<ListItem*>(it)) Q_EMIT listItemClick(li);
    });
    connect(this, &QTreeWidget::itemChanged, this, [this](QTreeWidgetItem* it, int column) {
        if (m_quiet || column != 0 || !m_checkboxes) return;
        auto* li = static_cast<ListItem*>(it);
        const bool now = li->checkState(0) == Qt::Checked;
        if (now == li->data(0, kCheckedRole).toBool()) return;
        li->setData(0, kCheckedRole, now);
        m_tickedByClick = m_inRelease;
        // A handler may empty or fill the list again: the row stays alive until its change of
        // state has returned, and is deleted once the events waiting now are served.
        QTreeWidgetItem* const outer = m_reporting;
        m_reporting = li;
        Q_EMIT listItemCheck(li);
        m_reporting = outer;
        if (!m_removedWhileReporting.empty())
            QMetaObject::invokeMethod(
                this,
                [this] {
                    if (!m_reporting) m_removedWhileReporting.clear();
                },
                Qt::QueuedConnection);
    });
    connect(header(), &QHeaderView::sectionClicked, this,
            [this](int logical) { Q_EMIT listColumnClick(logical + 1); });
}

void ListView::setCheckboxes(bool on)
{
    m_checkboxes = on;
    const bool quiet = m_quiet;
    m_quiet = true;
    for (int i = 0; i < topLevelItemCount(); ++i) {
        QTreeWidgetItem* it = topLevelItem(i);
        if (on) {
            it->setFlags(it->flags() | Qt::ItemIsUserCheckable);
            it->setCheckState(0, it->data(0, kCheckedRole).toBool() ? Qt::Checked : Qt::Unchecked);
        } else {
            it->setFlags(it->flags() & ~Qt::ItemIsUserCheckable);
            it->setData(0, Qt::CheckStateRole, QVariant());
        }
    }
    m_quiet = quiet;
}

void ListView::setSmallIcons(const ImageList* list)
{
    m_smallIcons = list;
    for (int i = 0; i < topLevelItemCount(); ++i) {
        auto* li = static_cast<ListItem*>(topLevelItem(i));
        li->setIconKey(li->iconKey());
    }
}

void ListView::setColumnHeaderIcons(const ImageList* list)
{
    m_headerIcons = list;
    applyHeaders(1, m_columnCount);
}

void ListView::checkColumn(int index) const
{
    if (index < 1 || index > m_columnCount)
        throw rt::Error(QStringLiteral("Index out of bounds: column %1").arg(index), 35600);
}

int ListView::addColumn(const ListColumn& column)
{
    addColumns({column});
    return m_columnCount;
}

void ListView::addColumns(const QList<ListColumn>& columns)
{
    if (columns.isEmpty()) return;
    const int first = m_columnCount + 1;
    m_columns.append(columns);
    m_columnCount = int(m_columns.size());
    setColumnCount(m_columnCount);
    applyHeaders(first, m_columnCount);
}

void ListView::applyHeader(int index)
{
    applyHeaders(index, index);
}

void ListView::applyHeaders(int from, int to)
{
    if (from > to) return;
    // Several columns are written into a copy of the header row, which tells no one, and the
    // copy put in its place at once: the header is told of the change and measures its
    // sections once, not once a caption, alignment, tip and picture.
    QTreeWidgetItem* const shown = headerItem();
    QTreeWidgetItem* const h = from == to ? shown : shown->clone();
    for (int index = from; index <= to; ++index) {
        const ListColumn& c = m_columns[index - 1];
        h->setText(index - 1, c.text);
        h->setTextAlignment(index - 1, alignmentOf(c.align));
        h->setToolTip(index - 1, c.text);
        QIcon icon;
        if (m_headerIcons && !c.iconKey.isEmpty()) icon = m_headerIcons->icon(c.iconKey);
        h->setIcon(index - 1, icon);
    }
    if (h != shown) setHeaderItem(h);
    for (int index = from; index <= to; ++index)
        header()->resizeSection(index - 1, pixelsOf(m_columns[index - 1].widthTwips));
}

QVariant ListView::columnAlignment(int column) const
{
    // The first column is always left-aligned, as a list in report mode draws it.
    if (column <= 0 || column >= m_columnCount) return QVariant();
    return QVariant::fromValue(alignmentOf(m_columns[column].align));
}

ListColumn ListView::column(int index) const
{
    checkColumn(index);
    ListColumn c = m_columns[index - 1];
    c.widthTwips = columnWidthTwips(index);
    return c;
}

int ListView::columnIndex(const QString& key) const
{
    if (key.isEmpty()) return 0;
    for (int i = 0; i < m_columnCount; ++i)
        if (m_columns[i].key == key) return i + 1;
    return 0;
}

int ListView::columnWidthTwips(int index) const
{
    checkColumn(index);
    // The width as set, unless the user has dragged the header since.
    const ListColumn& c = m_columns[index - 1];
    if (header()->sectionSize(index - 1) == pixelsOf(c.widthTwips)) return c.widthTwips;
    return header()->sectionSize(index - 1) * kTwipsPerPixel;
}

void ListView::setColumnWidthTwips(int index, int twips)
{
    checkColumn(index);
    m_columns[index - 1].widthTwips = twips;
    header()->resizeSection(index - 1, pixelsOf(twips));
}

void ListView::setColumnText(int index, const QString& text)
{
    checkColumn(index);
    m_columns[index - 1].text = text;
    headerItem()->setText(index - 1, text);
}

void ListView::setColumnIconKey(int index, const QString& key)
{
    checkColumn(index);
    m_columns[index - 1].iconKey = key;
    QIcon icon;
    if (m_headerIcons && !key.isEmpty()) icon = m_headerIcons->icon(key);
    headerItem()->setIcon(index - 1, icon);
}

void ListView::clearColumns()
{
    m_columns.clear();
    m_columnCount = 0;
    setHeaderLabels({});
    setColumnCount(0);
}

ListItem* ListView::addItem(const QString& text, const QString& iconKey, const QString& key)
{
    const bool quiet = m_quiet;
    m_quiet = true;
    auto* item = new ListItem();
    item->setFlags(Qt::ItemIsEnabled | Qt::ItemIsSelectable);
    item->QTreeWidgetItem::setText(0, text);
    item->m_key = key;
    addTopLevelItem(item);
    if (m_checkboxes) {
        item->setFlags(item->flags() | Qt::ItemIsUserCheckable);
        item->setCheckState(0, Qt::Unchecked);
        item->setData(0, kCheckedRole, false);
    }
    item->setIconKey(iconKey);
    m_quiet = quiet;
    return item;
}

namespace {

// The rows appended alike: as many texts, the same picture, type and tick.
struct AppendedKind {
    qsizetype subItems = 0;
    int bold = 0, checked = 0; // 0 not given, 1 no, 2 yes
    QString iconKey;
    bool operator==(const AppendedKind&) const = default;
};

size_t qHash(const AppendedKind& k, size_t seed = 0)
{
    return qHashMulti(seed, k.subItems, k.bold, k.checked, k.iconKey);
}

AppendedKind appendedKind(const ListView::NewRow& r)
{
    const auto state = [](const std::optional<bool>& v) { return v ? (*v ? 2 : 1) : 0; };
    return {r.subItems.size(), state(r.bold), state(r.checked), r.iconKey};
}

} // namespace

void ListView::appendRows(const QList<NewRow>& rows)
{
    appendRowsOf(rows, nullptr);
}

void ListView::appendRows(QList<NewRow>&& rows)
{
    // Rows shared with another list are copied as they stand.
    appendRowsOf(rows, rows.isDetached() ? &rows : nullptr);
}

void ListView::appendRowsOf(const QList<NewRow>& rows, QList<NewRow>* taken)
{
    for (const NewRow& r : rows)
        if (r.subItems.size() >= m_columnCount) checkColumn(int(r.subItems.size()) + 1);
    QHash<QString, QIcon> icons;
    // The first row of a kind is made setter by setter into a pattern; the rows of that kind
    // are copies of the pattern, sharing what they hold alike, and hold their texts and tool
    // tip themselves, given their picture key and tag.
    QHash<AppendedKind, std::shared_ptr<ListItem>> patterns;
    QList<QTreeWidgetItem*> items;
    items.reserve(rows.size());
    for (qsizetype i = 0; i < rows.size(); ++i) {
        const NewRow& r = rows.at(i);
        std::shared_ptr<ListItem>& pattern = patterns[appendedKind(r)];
        if (!pattern) {
            pattern.reset(new ListItem());
            ListItem* item = pattern.get();
            // As many columns as texts, none of them holding a text: each row holds its own.
            for (qsizetype c = 0; c <= r.subItems.size(); ++c)
                item->QTreeWidgetItem::setData(int(c), Qt::DisplayRole, QVariant());
            item->setFlags(Qt::ItemIsEnabled | Qt::ItemIsSelectable);
            // The tick and the type written into the row before it enters the list, as the
            // setters write them: a row outside a list tells no one of them.
            const bool checked = r.checked.value_or(false);
            if (m_checkboxes) {
                item->setFlags(item->flags() | Qt::ItemIsUserCheckable);
                item->setCheckState(0, checked ? Qt::Checked : Qt::Unchecked);
                item->setData(0, kCheckedRole, checked);
            } else if (r.checked) {
                item->setData(0, kCheckedRole, checked);
            }
            if (r.bold) {
                QFont font;
                font.setBold(*r.bold);
                item->setFont(0, font);
            }
            if (m_smallIcons && !r.iconKey.isEmpty()) {
                auto it = icons.find(r.iconKey);
                if (it == icons.end())
                    it = icons.insert(r.iconKey, m_smallIcons->has(r.iconKey)
                                                     ? m_smallIcons->icon(r.iconKey)
                                                     : QIcon());
                if (!it->isNull()) item->setIcon(0, *it);
            }
        }
        auto* item = new ListItem(*pattern);
        // The row holds its texts itself, as many as the pattern's, none told from an empty
        // one.
        item->m_holdsTexts = true;
        if (taken) {
            // The texts taken over from rows the caller gives up.
            NewRow& t = (*taken)[i];
            item->m_text = std::move(t.text);
            item->m_subTexts = std::move(t.subItems);
            if (!t.toolTip.isEmpty()) item->m_toolTip = std::move(t.toolTip);
            if (t.toolTipNumber) item->m_toolTip = *t.toolTipNumber;
            item->m_iconKey = std::move(t.iconKey);
            item->m_tag = std::move(t.tag);
        } else {
            item->m_text = r.text;
            item->m_subTexts = r.subItems;
            if (!r.toolTip.isEmpty()) item->m_toolTip = r.toolTip;
            if (r.toolTipNumber) item->m_toolTip = *r.toolTipNumber;
            item->m_iconKey = r.iconKey;
            item->m_tag = r.tag;
        }
        items << item;
    }
    const bool quiet = m_quiet;
    m_quiet = true;
    addTopLevelItems(items);
    m_quiet = quiet;
}

ListItem* ListView::item(int index) const
{
    if (index < 1 || index > topLevelItemCount())
        throw rt::Error(QStringLiteral("Index out of bounds: list item %1").arg(index), 35600);
    return static_cast<ListItem*>(topLevelItem(index - 1));
}

int ListView::findSubItem(int index, const QString& text, int from) const
{
    const int count = topLevelItemCount();
    from = std::max(from, 1);
    if (from > count) return 0;
    checkColumn(index + 1);
    if (index < 1)
        throw rt::Error(QStringLiteral("Invalid property value: sub-item %1").arg(index), 380);
    // A row holding its texts is compared by its own text, as its display gives it.
    for (int i = from - 1; i < count; ++i) {
        const auto* row = static_cast<const ListItem*>(topLevelItem(i));
        if (row->m_holdsTexts) {
            if (index <= row->m_subTexts.size() ? row->m_subTexts.at(index - 1) == text
                                                : text.isEmpty())
                return i + 1;
        } else if (row->data(index, Qt::DisplayRole).toString() == text) {
            return i + 1;
        }
    }
    return 0;
}

bool ListView::keepReportingRow(QTreeWidgetItem* row)
{
    if (!m_reporting || (row && row != m_reporting)) return false;
    const int at = indexOfTopLevelItem(m_reporting);
    if (at < 0) return false;
    m_removedWhileReporting.emplace_back(takeTopLevelItem(at));
    return row != nullptr;
}

void ListView::removeItem(int index)
{
    ListItem* row = item(index);
    if (row && !keepReportingRow(row)) delete row;
}

void ListView::clearItems()
{
    // An empty list stays as it is: its reset would only have the empty rows laid out and
    // drawn again.
    if (topLevelItemCount() == 0) return;
    const bool quiet = m_quiet;
    m_quiet = true;
    keepReportingRow(nullptr);
    clear();
    m_quiet = quiet;
}

void ListView::sortItemsByText(int column, bool descending)
{
    checkColumn(column);
    const bool quiet = m_quiet;
    m_quiet = true;
    QTreeWidgetItem* current = currentItem();
    const QList<QTreeWidgetItem*> selected = selectedItems();
    QList<QTreeWidgetItem*> rows;
    rows.reserve(topLevelItemCount());
    while (topLevelItemCount() > 0)
        rows.append(takeTopLevelItem(0));
    std::stable_sort(
        rows.begin(), rows.end(), [column, descending](QTreeWidgetItem* a, QTreeWidgetItem* b) {
            const int c =
                QString::compare(a->text(column - 1), b->text(column - 1), Qt::CaseInsensitive);
            return descending ? c > 0 : c < 0;
        });
    addTopLevelItems(rows);
    if (current) setCurrentItem(current, 0, QItemSelectionModel::NoUpdate);
    for (QTreeWidgetItem* item : selected)
        item->setSelected(true);
    m_quiet = quiet;
}

ListItem* ListView::insertItem(int index, const QString& text, const QString& iconKey,
                               const QString& key)
{
    if (index < 1 || index > topLevelItemCount() + 1)
        throw rt::Error(QStringLiteral("Index out of bounds: list item %1").arg(index), 35600);
    ListItem* item = addItem(text, iconKey, key);
    if (index <= topLevelItemCount() - 1) {
        const bool quiet = m_quiet;
        m_quiet = true;
        insertTopLevelItem(index - 1, takeTopLevelItem(topLevelItemCount() - 1));
        m_quiet = quiet;
    }
    return item;
}

bool ListView::multiSelect() const
{
    return selectionMode() == QAbstractItemView::ExtendedSelection;
}

void ListView::setMultiSelect(bool on)
{
    setSelectionMode(on ? QAbstractItemView::ExtendedSelection
                        : QAbstractItemView::SingleSelection);
}

QList<ListItem*> ListView::selectedRows() const
{
    QList<ListItem*> rows;
    for (int i = 0; i < topLevelItemCount(); ++i)
        if (topLevelItem(i)->isSelected()) rows.append(static_cast<ListItem*>(topLevelItem(i)));
    return rows;
}

QColor ListView::backColor() const
{
    return palette().color(QPalette::Base);
}

void ListView::setBackColor(const QColor& color)
{
    QPalette p = palette();
    p.setColor(QPalette::Base, color);
    setPalette(p);
}

ListItem* ListView::selectedItem() const
{
    const QList<QTreeWidgetItem*> sel = selectedItems();
    if (!sel.isEmpty()) return static_cast<ListItem*>(sel.first());
    return nullptr;
}

void ListView::setSelectedItem(ListItem* item)
{
    if (!item) {
        clearSelection();
        return;
    }
    setCurrentItem(item);
    item->setSelected(true);
}

void ListView::ensureVisible(ListItem* item)
{
    if (item) scrollToItem(item);
}

int ListView::topIndex() const
{
    const QModelIndex top = indexAt(QPoint(1, 1));
    return top.isValid() ? top.row() : 0;
}

void ListView::clickItem(ListItem* item)
{
    if (!item) return;
    setSelectedItem(item);
    Q_EMIT listItemClick(item);
}

void ListView::clickCheckbox(ListItem* item)
{
    if (!item || !m_checkboxes) return;
    item->setCheckState(0, item->checkState(0) == Qt::Checked ? Qt::Unchecked : Qt::Checked);
    if (!m_reporting) m_removedWhileReporting.clear();
}

void ListView::keyPressEvent(QKeyEvent* event)
{
    QPointer<ListView> self(this);
    Q_EMIT keyDown(event->key(), event->modifiers());
    if (!self) return;
    // Moving to another row with the keys is a click on that row, as with the mouse.
    QTreeWidgetItem* before = currentItem();
    QTreeWidget::keyPressEvent(event);
    QTreeWidgetItem* after = currentItem();
    if (after && after != before) {
        after->setSelected(true);
        Q_EMIT listItemClick(static_cast<ListItem*>(after));
    }
}

void ListView::keyReleaseEvent(QKeyEvent* event)
{
    QPointer<ListView> self(this);
    Q_EMIT keyUp(event->key(), event->modifiers());
    if (self) QTreeWidget::keyReleaseEvent(event);
}

void ListView::mouseReleaseEvent(QMouseEvent* event)
{
    m_inRelease = true;
    m_tickedByClick = false;
    QTreeWidget::mouseReleaseEvent(event);
    m_inRelease = false;
    m_tickedByClick = false;
}

void ListView::mousePressEvent(QMouseEvent* event)
{
    QPointer<ListView> self(this);
    const QPoint inControl = viewport()->mapTo(this, event->position().toPoint());
    Q_EMIT mouseDownAt(event->button(), event->modifiers(), inControl);
    if (!self) return;
    Q_EMIT mouseDown(event->button(), static_cast<ListItem*>(itemAt(event->position().toPoint())));
    QTreeWidget::mousePressEvent(event);
}

int ClassicKeyCode(int qtKey, Qt::KeyboardModifiers modifiers)
{
    const bool keypad = modifiers & Qt::KeypadModifier;
    if (keypad && qtKey >= Qt::Key_0 && qtKey <= Qt::Key_9) return 96 + (qtKey - Qt::Key_0);
    if (keypad && (qtKey == Qt::Key_Period || qtKey == Qt::Key_Comma)) return 110;
    if (qtKey >= Qt::Key_A && qtKey <= Qt::Key_Z) return 65 + (qtKey - Qt::Key_A);
    if (qtKey >= Qt::Key_0 && qtKey <= Qt::Key_9) return 48 + (qtKey - Qt::Key_0);
    if (qtKey >= Qt::Key_F1 && qtKey <= Qt::Key_F24) return 112 + (qtKey - Qt::Key_F1);
    switch (qtKey) {
    case Qt::Key_Backspace:
        return 8;
    case Qt::Key_Tab:
    case Qt::Key_Backtab:
        return 9;
    case Qt::Key_Return:
    case Qt::Key_Enter:
        return 13;
    case Qt::Key_Shift:
        return 16;
    case Qt::Key_Control:
        return 17;
    case Qt::Key_Alt:
        return 18;
    case Qt::Key_Escape:
        return 27;
    case Qt::Key_Space:
        return 32;
    case Qt::Key_PageUp:
        return 33;
    case Qt::Key_PageDown:
        return 34;
    case Qt::Key_End:
        return 35;
    case Qt::Key_Home:
        return 36;
    case Qt::Key_Left:
        return 37;
    case Qt::Key_Up:
        return 38;
    case Qt::Key_Right:
        return 39;
    case Qt::Key_Down:
        return 40;
    case Qt::Key_Insert:
        return 45;
    case Qt::Key_Delete:
        return 46;
    default:
        return 0;
    }
}

} // namespace wid
