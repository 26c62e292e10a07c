// The list box whose items carry check boxes and item data.

#include "platform/widgets/CheckListBox.h"

#include "platform/runtime/Error.h"

namespace wid {

namespace {
constexpr int kCheckListDataRole = Qt::UserRole + 1;
} // namespace

CheckListBox::CheckListBox(QWidget* parent) : QListWidget(parent)
{
    setSelectionMode(QAbstractItemView::SingleSelection);
    // A mouse press moves the current row before it selects the row, a key selects first: the
    // selection's change is where listIndex already names the item the user chose, both ways.
    connect(this, &QListWidget::itemSelectionChanged, this, [this] {
        if (!m_quiet && listIndex() >= 0) Q_EMIT itemClick();
    });
    connect(this, &QListWidget::itemChanged, this, [this](QListWidgetItem* item) {
        if (!m_quiet && item) Q_EMIT itemCheck(row(item));
    });
}

QListWidgetItem* CheckListBox::at(int index) const
{
    QListWidgetItem* it = (index >= 0 && index < count()) ? item(index) : nullptr;
    if (!it) throw rt::Error(QStringLiteral("Invalid property array index: %1").arg(index), 381);
    return it;
}

int CheckListBox::addItem(const QString& text, int data)
{
    const bool quiet = m_quiet;
    m_quiet = true;
    auto* it = new QListWidgetItem(text);
    it->setFlags(it->flags() | Qt::ItemIsUserCheckable);
    it->setCheckState(Qt::Unchecked);
    it->setData(kCheckListDataRole, data);
    QListWidget::addItem(it);
    m_quiet = quiet;
    return count() - 1;
}

void CheckListBox::removeItem(int index)
{
    const bool quiet = m_quiet;
    m_quiet = true;
    delete takeItem(row(at(index)));
    m_quiet = quiet;
}

void CheckListBox::clearItems()
{
    const bool quiet = m_quiet;
    m_quiet = true;
    clear();
    m_quiet = quiet;
}

QString CheckListBox::itemText(int index) const
{
    return at(index)->text();
}

void CheckListBox::setItemText(int index, const QString& text)
{
    QListWidgetItem* it = at(index);
    const bool quiet = m_quiet;
    m_quiet = true;
    it->setText(text);
    m_quiet = quiet;
}

int CheckListBox::itemData(int index) const
{
    return at(index)->data(kCheckListDataRole).toInt();
}

bool CheckListBox::checked(int index) const
{
    return at(index)->checkState() == Qt::Checked;
}

void CheckListBox::setChecked(int index, bool on)
{
    QListWidgetItem* it = at(index);
    const bool quiet = m_quiet;
    m_quiet = true;
    it->setCheckState(on ? Qt::Checked : Qt::Unchecked);
    m_quiet = quiet;
}

int CheckListBox::listIndex() const
{
    const QList<QListWidgetItem*> items = selectedItems();
    return items.isEmpty() ? -1 : row(items.first());
}

void CheckListBox::setListIndex(int index)
{
    QListWidgetItem* it = index < 0 ? nullptr : at(index);
    const bool quiet = m_quiet;
    m_quiet = true;
    clearSelection();
    if (it) {
        setCurrentItem(it);
        it->setSelected(true);
    } else {
        setCurrentRow(-1);
    }
    m_quiet = quiet;
}

void CheckListBox::clickItem(int index)
{
    setListIndex(index);
    Q_EMIT itemClick();
}

void CheckListBox::clickCheckbox(int index)
{
    QListWidgetItem* it = at(index);
    clickItem(index);
    it->setCheckState(it->checkState() == Qt::Checked ? Qt::Unchecked : Qt::Checked);
}

} // namespace wid
