#pragma once
// The rows a list of the program's windows holds, as a benchmark compares them with its floor's:
// each row's text, icon, check, tag, tool tip and sub-items.
#include "platform/widgets/ListView.h"

#include <QStringList>
#include <QTreeWidget>
#include <vector>

namespace bench_support {

struct ListRow {
    QString text, iconKey, tag, toolTip;
    bool checked = false;
    QStringList subItems;
    bool operator==(const ListRow&) const = default;
};

inline std::vector<ListRow> rowsOf(const wid::ListView& list)
{
    std::vector<ListRow> rows;
    rows.reserve(size_t(list.itemCount()));
    for (int i = 1; i <= list.itemCount(); ++i) {
        const wid::ListItem* item = list.item(i);
        ListRow r{item->text(),        item->iconKey(), item->tag(),
                  item->toolTipText(), item->checked(), {}};
        for (int c = 1; c < list.columnHeaderCount(); ++c)
            r.subItems << item->subItem(c);
        rows.push_back(std::move(r));
    }
    return rows;
}

// A bare tree's rows in the same terms: its columns past the first as sub-items, its check
// state as the check; no icon keys or tags.
inline std::vector<ListRow> rowsOf(const QTreeWidget& tree)
{
    std::vector<ListRow> rows;
    rows.reserve(size_t(tree.topLevelItemCount()));
    for (int i = 0; i < tree.topLevelItemCount(); ++i) {
        const QTreeWidgetItem* item = tree.topLevelItem(i);
        ListRow r{item->text(0), {}, {}, item->toolTip(0), item->checkState(0) == Qt::Checked, {}};
        for (int c = 1; c < tree.columnCount(); ++c)
            r.subItems << item->text(c);
        rows.push_back(std::move(r));
    }
    return rows;
}

} // namespace bench_support
