#pragma once

#include "platform/widgets/ImageList.h"

#include <QColor>
#include <QPointer>
#include <QString>
#include <QTreeWidget>
#include <QTreeWidgetItem>
#include <memory>
#include <optional>
#include <vector>

namespace wid {

// Alignment of a list column, numbered as the program's code gives it.
enum class ColumnAlign { Left = 0, Right = 1, Center = 2 };

// One column header of a list in report mode. The width is in twips (15 a pixel); the icon is
// a key of the list's column-header image list.
struct ListColumn {
    QString key;
    QString text;
    QString iconKey;
    int widthTwips = 1440;
    ColumnAlign align = ColumnAlign::Left;
};

class ListView;

// One row of the list: its text (the first column), sub-items (the further columns, numbered
// from 1), a small icon by key, a check box, a tag and a tool tip, a key.
class ListItem : public QTreeWidgetItem {
public:
    using QTreeWidgetItem::setText;
    using QTreeWidgetItem::text;

    QString text() const { return QTreeWidgetItem::text(0); }
    void setText(const QString& text) { QTreeWidgetItem::setText(0, text); }

    // Sub-item i (1-based) is column i + 1; an index outside the list's columns throws
    // rt::Error.
    QString subItem(int index) const;
    void setSubItem(int index, const QString& text);

    // The small icon's key. The key is kept as given; a key the list's image list does not
    // hold leaves the picture as it was.
    QString iconKey() const { return m_iconKey; }
    void setIconKey(const QString& key);

    bool checked() const;
    void setChecked(bool on);

    QString key() const { return m_key; }
    void setKey(const QString& key) { m_key = key; }
    QString tag() const { return m_tag; }
    void setTag(const QString& tag) { m_tag = tag; }
    QString toolTipText() const { return toolTip(0); }
    void setToolTipText(const QString& tip) { setToolTip(0, tip); }

    // Bold type and text colour of the row's text (the first column).
    bool bold() const;
    void setBold(bool on);
    QColor foreColor() const;
    void setForeColor(const QColor& color);

    // 1-based position of the row in its list, or 0 when it is in none.
    int index() const;
    ListView* listView() const;

    // A sub-item is aligned as its column is (the list keeps the alignment, not every row),
    // unless the row was given one of its own.
    QVariant data(int column, int role) const override;
    void setData(int column, int role, const QVariant& value) override;
    // A copy, and the row written out, with the texts the row shows.
    QTreeWidgetItem* clone() const override;
    void read(QDataStream& in) override;
    void write(QDataStream& out) const override;

private:
    friend class ListView;
    ListItem() = default;
    explicit ListItem(const QStringList& texts) : QTreeWidgetItem(texts) {}
    // A row outside any list holding what `other` holds, for the rows appended alike.
    ListItem(const ListItem& other) = default;

    QString m_iconKey;
    QString m_key;
    QString m_tag;
    // What an appended row holds itself: its texts (the row text and the sub-items), the
    // item's display meanwhile holding none, but those written since; and its tool tip until
    // it is set again. The rows of a kind go on sharing every other value with their pattern.
    bool m_holdsTexts = false;
    QString m_text;
    QStringList m_subTexts;
    QVariant m_toolTip; // a text, or a number whose text the tip is
    // The tool tip the row holds as the tip's text.
    QVariant heldToolTip() const;
    // What the row holds itself written into the item as the setters write it, telling no
    // one: what the row shows stays as it was.
    void releaseHeld();
};

// A list in report mode: column headers with key, width, alignment and icon; rows with
// sub-items, small icons and (when switched on) check boxes. Items and columns are counted
// from 1, as the program's code counts them; an index out of range throws rt::Error.
class ListView : public QTreeWidget {
    Q_OBJECT
public:
    explicit ListView(QWidget* parent = nullptr);

    // Check boxes in front of the rows.
    bool checkboxes() const { return m_checkboxes; }
    void setCheckboxes(bool on);

    // The image lists of the rows' small icons and of the column headers (not owned).
    void setSmallIcons(const ImageList* list);
    void setColumnHeaderIcons(const ImageList* list);
    const ImageList* smallIcons() const { return m_smallIcons; }
    const ImageList* columnHeaderIcons() const { return m_headerIcons; }

    // Column headers.
    int addColumn(const ListColumn& column); // returns the new column's index
    // The columns after the last, the header told of them once.
    void addColumns(const QList<ListColumn>& columns);
    int columnHeaderCount() const { return m_columnCount; }
    ListColumn column(int index) const;
    // Index of the column with the key, or 0 when no column carries it.
    int columnIndex(const QString& key) const;
    int columnWidthTwips(int index) const;
    void setColumnWidthTwips(int index, int twips);
    void setColumnText(int index, const QString& text);
    // The header's icon by its key in the column-header image list (empty: no icon).
    void setColumnIconKey(int index, const QString& key);
    void clearColumns();

    // Rows.
    ListItem* addItem(const QString& text, const QString& iconKey = QString(),
                      const QString& key = QString());
    int itemCount() const { return topLevelItemCount(); }
    ListItem* item(int index) const;
    // The first row from `from` on (1-based) whose sub-item `index` is exactly `text`, 0 when no
    // row's is; as ListItem::subItem read row by row, with its checks made once: an index past
    // the list's columns throws rt::Error when there is a row to read.
    int findSubItem(int index, const QString& text, int from = 1) const;
    void removeItem(int index);
    void clearItems();
    // Orders the rows by the text of one column (1-based; 1 is the row text), ignoring letter
    // case, ascending or descending; rows of equal text keep their order. The rows themselves
    // move: their sub-items, tags, icons and keys go with them, and the selected rows stay
    // selected.
    void sortItemsByText(int column, bool descending = false);
    // Many rows appended at once, each with its text, small icon's key, sub-items (from 1)
    // and tag, and where given its bold type, tick and tool tip, as addItem and the setters
    // would leave them; far quicker than one by one for thousands of rows. Sub-items past the
    // list's columns throw rt::Error, adding none.
    struct NewRow {
        QString text;
        QString iconKey;
        QStringList subItems;
        QString tag;
        std::optional<bool> bold{};    // as ListItem::setBold
        std::optional<bool> checked{}; // as ListItem::setChecked
        QString toolTip{};             // as ListItem::setToolTipText, when not empty
        // A tool tip that is a number, in place of toolTip: the row keeps the number and reads
        // its text (as QString::number writes it) when the tip is asked for.
        std::optional<int> toolTipNumber{};
    };
    void appendRows(const QList<NewRow>& rows);
    // The same with rows the caller gives up: the rows take their texts over.
    void appendRows(QList<NewRow>&& rows);
    // A row inserted so that it stands at the position (1-based; one past the last appends);
    // another position throws rt::Error.
    ListItem* insertItem(int index, const QString& text, const QString& iconKey = QString(),
                         const QString& key = QString());

    // Several rows selected at once (Ctrl and Shift with the mouse and the keys).
    bool multiSelect() const;
    void setMultiSelect(bool on);
    // The selected rows in list order, and their count.
    QList<ListItem*> selectedRows() const;
    int selectedCount() const { return int(selectedItems().size()); }

    // The back colour of the list's rows area.
    QColor backColor() const;
    void setBackColor(const QColor& color);

    // The selected row or null; selecting a row from code does not report a click.
    ListItem* selectedItem() const;
    void setSelectedItem(ListItem* item);
    // Scrolls so that the row is visible.
    void ensureVisible(ListItem* item);
    // 0-based index of the first visible row.
    int topIndex() const;

Q_SIGNALS:
    // The user clicked a row or moved to it with the keys (or a test drives the click).
    void listItemClick(wid::ListItem* item);
    // The user ticked or cleared a row's check box.
    void listItemCheck(wid::ListItem* item);
    // The user clicked a column header (1-based).
    void listColumnClick(int index);
    // A key pressed and released while the list has the focus (Qt key codes; ClassicKeyCode
    // gives the program's numbering).
    void keyDown(int key, Qt::KeyboardModifiers modifiers);
    void keyUp(int key, Qt::KeyboardModifiers modifiers);
    // A mouse button pressed over the list; the row under it, or null.
    void mouseDown(Qt::MouseButton button, wid::ListItem* item);
    // The same with the position in the list control's own pixels (the header strip included).
    void mouseDownAt(Qt::MouseButton button, Qt::KeyboardModifiers modifiers, QPoint pos);

public:
    // Drives a click on a row as the user's would: the row becomes selected and listItemClick
    // is reported.
    void clickItem(ListItem* item);
    // Drives the user's tick or clearing of a row's check box.
    void clickCheckbox(ListItem* item);

protected:
    void keyPressEvent(QKeyEvent* event) override;
    void keyReleaseEvent(QKeyEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;

private:
    friend class ListItem;
    void checkColumn(int index) const;
    void applyHeader(int index);
    void applyHeaders(int from, int to); // the columns from..to, the header told once
    // The alignment of a sub-item's column (0-based; the first column has none of its own).
    QVariant columnAlignment(int column) const;
    // Takes the row out of the list without deleting it while its tick is being reported: the
    // row's own change of its check state is still running below the report.
    bool keepReportingRow(QTreeWidgetItem* row);
    // appendRows, taking the texts over from `taken` (the same rows) where it is given.
    void appendRowsOf(const QList<NewRow>& rows, QList<NewRow>* taken);

    bool m_checkboxes = false;
    bool m_quiet = false;
    bool m_inRelease = false;     // inside the release of a mouse click
    bool m_tickedByClick = false; // the mouse just ticked a box: that click is no row click
    QTreeWidgetItem* m_reporting = nullptr; // the row whose tick is being reported
    std::vector<std::unique_ptr<QTreeWidgetItem>> m_removedWhileReporting;
    int m_columnCount = 0;
    QList<ListColumn> m_columns;
    QPointer<const ImageList> m_smallIcons;
    QPointer<const ImageList> m_headerIcons;
};

// The key code the program's code compares (the classic virtual-key numbering: Delete 46,
// the keypad's decimal point 110, F1 112 …) of a Qt key with its modifiers; 0 for a key
// without one.
int ClassicKeyCode(int qtKey, Qt::KeyboardModifiers modifiers);

} // namespace wid
