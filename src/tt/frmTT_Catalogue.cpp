// The requirements window's catalogue and composed list: the group tree, the catalogue
// points with their sorting and search, adding, deleting and moving the composed points.

#include "core/Context.h"
#include "core/Messages.h"
#include "core/Settings.h"
#include "platform/runtime/Text.h"
#include "platform/widgets/ImageCombo.h"
#include "platform/widgets/ImageList.h"
#include "platform/widgets/ListView.h"
#include "platform/widgets/MessageService.h"
#include "platform/widgets/SpinScrollBar.h"
#include "platform/widgets/TabStrip.h"
#include "platform/widgets/TextBox.h"
#include "platform/widgets/TreeView.h"
#include "tt/TTIcons.h"
#include "tt/TTText.h"
#include "tt/frmTT.h"

#include <QAbstractButton>
#include <QCheckBox>
#include <QComboBox>
#include <QEvent>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QScopedValueRollback>
#include <QStyle>

namespace tr = velto::ttlist;

namespace {

const QColor kTTInactiveListBack(250, 250, 250);
using rt::kCrLf;
// The grey of the search box's placeholder text.
const QColor kTTGreyText(0x80, 0x80, 0x80);

void ttSetTextColour(QLineEdit* box, const QColor& colour)
{
    QPalette p = box->palette();
    p.setColor(QPalette::Text, colour);
    box->setPalette(p);
}

// The row a list command acts on: the current row when it is selected, else the first
// selected one.
wid::ListItem* ttCurrentRow(const wid::ListView* list)
{
    auto* current = static_cast<wid::ListItem*>(list->currentItem());
    if (current && current->isSelected()) return current;
    return list->selectedItem();
}

} // namespace

void frmTT::connectLists()
{
    m_ilGroup = new wid::ImageList(this);
    m_ilGroup->setObjectName(QStringLiteral("ilGroup"));
    velto::FillGroupImages(*m_ilGroup);
    auto* groups = m_c.as<wid::TreeView>(QStringLiteral("tvGroups"));
    groups->setImageList(m_ilGroup);
    m_c.as<wid::TreeView>(QStringLiteral("tvStorage"))->setImageList(m_ilGroup);
    m_c.as<wid::ImageCombo>(QStringLiteral("icGroups"))->setImageList(m_ilGroup);
    connect(groups, &wid::TreeView::nodeClick, this, &frmTT::tvGroups_NodeClick);

    auto* points = m_c.as<wid::ListView>(QStringLiteral("lvPoints"));
    points->setSmallIcons(m_ilGroup);
    points->setMultiSelect(true);
    // The group code is kept in a hidden column: the icon shows the group, the code button
    // sorts by it, and the text column takes the list's whole width.
    points->addColumn({QString(), QString(), QString(), 600});
    points->header()->setSectionHidden(1, true);
    points->installEventFilter(this);
    connect(points, &wid::ListView::listItemClick, this, &frmTT::lvPoints_ItemClick);
    connect(points, &QTreeWidget::itemDoubleClicked, this, [this] { mnuPointAdd_Click(); });
    connect(points, &wid::ListView::keyDown, this, [this](int key, Qt::KeyboardModifiers) {
        if (key == Qt::Key_Return || key == Qt::Key_Enter || key == Qt::Key_Space)
            mnuPointAdd_Click();
    });
    connect(points, &wid::ListView::mouseDown, this,
            [this](Qt::MouseButton button, wid::ListItem*) {
                mbPointsActive = true;
                mbTextTTActive = false;
                findChild<QAction*>(QStringLiteral("mnuPointAdd"))->setVisible(true);
                findChild<QAction*>(QStringLiteral("mnuPointDel"))->setVisible(false);
                if (button == Qt::RightButton)
                    findChild<QMenu*>(QStringLiteral("mnuPoint"))->popup(QCursor::pos());
            });

    auto* texts = m_c.as<wid::ListView>(QStringLiteral("lvTextTT"));
    texts->setSmallIcons(m_ilGroup);
    texts->installEventFilter(this);
    connect(texts, &wid::ListView::listItemClick, this, &frmTT::lvTextTT_ItemClick);
    connect(texts, &wid::ListView::keyUp, this, [this](int key, Qt::KeyboardModifiers) {
        if (key == Qt::Key_Delete) mnuPointDel_Click();
    });
    connect(texts, &wid::ListView::mouseDown, this,
            [this, texts](Qt::MouseButton button, wid::ListItem*) {
                m_c.widget(QStringLiteral("scrUpDown"))->setEnabled(texts->itemCount() > 0);
                wid::ListItem* row = ttCurrentRow(texts);
                if (!row || row->subItem(2).isEmpty()) return;
                mbTextTTActive = true;
                mbPointsActive = false;
                findChild<QAction*>(QStringLiteral("mnuPointDel"))->setVisible(true);
                findChild<QAction*>(QStringLiteral("mnuPointAdd"))->setVisible(false);
                if (button == Qt::RightButton)
                    findChild<QMenu*>(QStringLiteral("mnuPoint"))->popup(QCursor::pos());
            });
    // The middle button hands the moving over to the position list and its arrow keys.
    connect(texts, &QTreeWidget::itemPressed, this, [this, texts] {
        if (!(QGuiApplication::mouseButtons() & Qt::MiddleButton)) return;
        wid::ListItem* row = ttCurrentRow(texts);
        if (!row || row->subItem(2).isEmpty()) return;
        auto* move = m_c.as<QComboBox>(QStringLiteral("cboPointMove"));
        move->setFocus();
        if (move->count() > 0 && row->index() <= move->count()) {
            m_moving = true;
            move->setCurrentIndex(row->index() - 1);
            m_moving = false;
        }
    });

    // The scroll bar counts positions downwards: its up arrow is the position before.
    auto* upDown = m_c.as<wid::SpinScrollBar>(QStringLiteral("scrUpDown"));
    upDown->setEnabled(false);
    connect(upDown, &QAbstractSlider::valueChanged, this, [this](int v) {
        if (!m_moving) moveSelectedPoint(v);
    });
    auto* move = m_c.as<QComboBox>(QStringLiteral("cboPointMove"));
    connect(move, &QComboBox::currentIndexChanged, this, [this](int index) {
        if (m_moving || index < 0) return;
        moveSelectedPoint(index + 1);
    });

    for (int i = 0; i < 2; ++i) {
        auto* button = m_c.as<QAbstractButton>(QStringLiteral("cmdColumn"), i);
        connect(button, &QAbstractButton::pressed, this, [this, i] { cmdColumn_Press(i); });
    }

    auto* point = m_c.as<wid::TextBox>(QStringLiteral("txtPoint"));
    connect(point, &wid::TextBox::Change, this, &frmTT::pointBoxChange);

    auto* find = m_c.as<QLineEdit>(QStringLiteral("txtFind"));
    m_findEditor = find;
    find->installEventFilter(this);
    ttSetTextColour(find, kTTGreyText);
    connect(find, &QLineEdit::textChanged, this, &frmTT::findChange);
    connect(m_c.as<QAbstractButton>(QStringLiteral("cmdFind")), &QAbstractButton::clicked, this,
            [] {
                // The find-and-replace window, without an owner: this window stays open.
                if (velto::Form* f = velto::GetForm(QStringLiteral("frmFind"))) f->show();
            });
}

bool frmTT::eventFilter(QObject* watched, QEvent* event)
{
    if (watched && watched == m_findEditor) {
        if (event->type() == QEvent::FocusIn) findGotFocus();
        if (event->type() == QEvent::FocusOut) findLostFocus();
        if (event->type() == QEvent::KeyPress) {
            const int key = static_cast<QKeyEvent*>(event)->key();
            if (key == Qt::Key_Return || key == Qt::Key_Enter) {
                findEnter();
                return true;
            }
        }
    } else if (event->type() == QEvent::FocusIn && m_ilGroup) {
        if (watched == m_c.widget(QStringLiteral("lvPoints"))) pointsGotFocus();
        if (watched == m_c.widget(QStringLiteral("lvTextTT"))) textTTGotFocus();
    }
    return velto::Form::eventFilter(watched, event);
}

void frmTT::setDbFrameVisible(bool on)
{
    m_c.widget(QStringLiteral("fraDB"), 1)->setVisible(on);
    m_c.widget(QStringLiteral("picDB"))->setVisible(on);
}

// ---- The catalogue -------------------------------------------------------------------------

void frmTT::FillingGroups()
{
    auto* tree = m_c.as<wid::TreeView>(QStringLiteral("tvGroups"));
    tree->clearNodes();
    tree->addNode(QString(), QStringLiteral("_0"), QStringLiteral("Все"), QStringLiteral("tt"))
        ->setExpanded(true);
    const std::shared_ptr<clsDesiDocDB> db = velto::ctx().DesiDocDB;
    const TextTable groups = db ? db->TTGroups() : TextTable();
    QStringList order;
    for (const QStringList& g : groups) {
        const QString code = g.value(0);
        const QString key = QStringLiteral("_") + code;
        if (code.isEmpty() || tree->hasNode(key)) continue;
        const qsizetype dot = code.lastIndexOf(QLatin1Char('.'));
        QString parent = dot < 0 ? QStringLiteral("_0") : QStringLiteral("_") + code.left(dot);
        // A group whose parent group is missing stands under the root.
        if (!tree->hasNode(parent)) parent = QStringLiteral("_0");
        tree->addNode(parent, key, g.value(1), velto::IconByGroup(code));
        order << key;
    }
    auto* combo = m_c.as<wid::ImageCombo>(QStringLiteral("icGroups"));
    combo->clearEntries();
    const QString rootPart = QStringLiteral("Все") + tree->pathSeparator();
    for (const QString& key : order) {
        wid::TreeNode* n = tree->node(key);
        if (n->children() > 0) continue;
        QString path = n->fullPath();
        if (path.startsWith(rootPart)) path.remove(0, rootPart.size());
        combo->addEntry(path, n->imageKey(), key);
    }
    combo->setEnabled(false);

    // A point too long for the window is left out, and said.
    QStringList overlong;
    marrPoints = velto::ttlist::WithoutOverlongPoints(
        db ? db->TTPointsFromDB(QString()) : TextTable(), overlong);
    if (!overlong.isEmpty())
        velto::AppMsgBox(velto::ttlist::OverlongPointsText(overlong), wid::mb::Exclamation);
    m_pointRows.clear();
    m_pointRows.reserve(marrPoints.size());
    for (qsizetype i = 0; i < marrPoints.size(); ++i)
        catalogueRowChanged(i);
    wid::TreeNode* root = tree->node(QStringLiteral("_0"));
    tree->setSelectedNode(root);
    tvGroups_NodeClick(root);
}

void frmTT::catalogueRowChanged(qsizetype row)
{
    while (m_pointRows.size() < marrPoints.size())
        m_pointRows.push_back({QString(), QString(), {}, QString::number(m_pointRows.size())});
    if (row < 0 || row >= marrPoints.size()) return;
    const QStringList& p = marrPoints.at(row);
    wid::ListView::NewRow& r = m_pointRows[row];
    r.text = velto::ReplaceString(p.value(1), kCrLf, msBreakMark);
    r.iconKey = velto::IconByGroup(p.value(2));
    r.subItems = QStringList{p.value(2)};
}

void frmTT::tvGroups_NodeClick(wid::TreeNode* node)
{
    if (!node) return;
    auto* point = m_c.as<wid::TextBox>(QStringLiteral("txtPoint"));
    point->setText(QString());
    const QString g = tr::GroupCodeOfKey(node->key());
    setDbFrameVisible(node->children() == 0);
    auto* count = m_c.as<QLabel>(QStringLiteral("lblPointsCount"));
    count->setText(QStringLiteral("0/0"));
    auto* points = m_c.as<wid::ListView>(QStringLiteral("lvPoints"));
    points->setUpdatesEnabled(false);
    // Emptied without a selection to undo row by row.
    points->clearSelection();
    points->setCurrentItem(nullptr);
    points->clearItems();
    if (!marrPoints.isEmpty() && !marrPoints.front().value(0).isEmpty()) {
        // The rows made once per catalogue row, shared, gathered in a buffer that keeps its
        // room from one selection to the next.
        m_fillRows.clear();
        m_fillRows.reserve(marrPoints.size());
        for (qsizetype i = 0; i < marrPoints.size(); ++i) {
            const QStringList& p = marrPoints.at(i);
            if (p.value(1).isEmpty() || !tr::GroupShowsCode(g, p.value(2))) continue;
            m_fillRows.push_back(m_pointRows.at(i));
        }
        points->appendRows(m_fillRows);
        m_fillRows.clear();
    }
    points->setUpdatesEnabled(true);
    if (points->itemCount() > 0) {
        points->clearSelection();
        wid::ListItem* first = points->item(1);
        points->setSelectedItem(first);
        lvPoints_ItemClick(first);
    }
}

void frmTT::lvPoints_ItemClick(wid::ListItem* item)
{
    m_c.as<QCheckBox>(QStringLiteral("chkReplace"))->setChecked(false);
    auto* points = m_c.as<wid::ListView>(QStringLiteral("lvPoints"));
    auto* count = m_c.as<QLabel>(QStringLiteral("lblPointsCount"));
    if (!item) {
        count->setText(QStringLiteral("0/") + QString::number(points->itemCount()));
        return;
    }
    count->setText(QStringLiteral("%1/%2").arg(points->selectedCount()).arg(points->itemCount()));
    mbTextTTActive = false;
    mbPointsActive = true;
    auto* tabs = m_c.as<wid::TabStrip>(QStringLiteral("TabStrip1"));
    if (tabs->selectedIndex() != 1) {
        tabs->selectTab(1);
        TabStrip1_Click();
    }
    m_c.as<wid::TextBox>(QStringLiteral("txtPoint"))
        ->setText(QStringLiteral("   ") + velto::ReplaceString(item->text(), msBreakMark, kCrLf));
    auto* combo = m_c.as<wid::ImageCombo>(QStringLiteral("icGroups"));
    const QString key = QStringLiteral("_") + item->subItem(1);
    for (int i = 1; i <= combo->entryCount(); ++i)
        if (combo->entryKey(i) == key) {
            combo->selectEntry(i);
            break;
        }
    setDbFrameVisible(true);
}

void frmTT::pointsGotFocus()
{
    auto* points = m_c.as<wid::ListView>(QStringLiteral("lvPoints"));
    if (!points->selectedItem()) return;
    mbTextTTActive = false;
    mbPointsActive = true;
    points->setBackColor(Qt::white);
    m_c.as<wid::ListView>(QStringLiteral("lvTextTT"))->setBackColor(kTTInactiveListBack);
}

void frmTT::cmdColumn_Press(int index)
{
    auto* points = m_c.as<wid::ListView>(QStringLiteral("lvPoints"));
    points->setFocus();
    m_sortDescending = !m_sortDescending;
    points->sortItemsByText(index + 1, m_sortDescending);
    // The arrow of the sorted column: down while descending, up while ascending.
    const QIcon arrow =
        style()->standardIcon(m_sortDescending ? QStyle::SP_ArrowDown : QStyle::SP_ArrowUp);
    m_c.as<QAbstractButton>(QStringLiteral("cmdColumn"), index)->setIcon(arrow);
    m_c.as<QAbstractButton>(QStringLiteral("cmdColumn"), 1 - index)->setIcon(QIcon());
    points->ensureVisible(ttCurrentRow(points));
}

// ---- The search in the catalogue list ------------------------------------------------------

void frmTT::findGotFocus()
{
    auto* find = m_c.as<QLineEdit>(QStringLiteral("txtFind"));
    m_findPlaceholder = true; // the emptying starts no search
    find->setText(QString());
    m_findPlaceholder = false;
    ttSetTextColour(find, find->palette().color(QPalette::Active, QPalette::WindowText));
    m_c.as<QLabel>(QStringLiteral("lblFindCount"))->setText(QStringLiteral("0/0"));
}

void frmTT::findLostFocus()
{
    auto* find = m_c.as<QLineEdit>(QStringLiteral("txtFind"));
    m_findPlaceholder = true;
    find->setText(QStringLiteral("Поиск"));
    ttSetTextColour(find, kTTGreyText);
    mlFindPos = mlFindItem = miFindNum = 0;
    m_c.as<QLabel>(QStringLiteral("lblFindCount"))->clear();
}

void frmTT::findHighlight(const QString& rowText, int pos, int length)
{
    auto* point = m_c.as<wid::TextBox>(QStringLiteral("txtPoint"));
    // The box counts a line break as CR LF, two characters.
    const int start = tr::PointBoxMatchStart(rowText, pos, msBreakMark, 2);
    point->setSelStart(start);
    point->setSelLength(length);
}

void frmTT::findChange()
{
    if (m_findPlaceholder) return;
    auto* points = m_c.as<wid::ListView>(QStringLiteral("lvPoints"));
    auto* count = m_c.as<QLabel>(QStringLiteral("lblFindCount"));
    auto* point = m_c.as<wid::TextBox>(QStringLiteral("txtPoint"));
    for (;;) {
        points->clearSelection();
        const QString s = m_c.as<QLineEdit>(QStringLiteral("txtFind"))->text();
        if (s.isEmpty()) {
            point->setSelLength(0);
            count->setText(QStringLiteral("0/0"));
            return;
        }
        if (points->itemCount() == 0) return;
        QStringList texts;
        texts.reserve(points->itemCount());
        for (int i = 1; i <= points->itemCount(); ++i)
            texts << points->item(i)->text();
        const int total = tr::CountOccurrences(texts, s);
        const tr::FindHit hit = tr::FindFromRow(texts, s, mbFindNext ? mlFindItem + 1 : 1);
        if (hit.row > 0) {
            miFindNum = mbFindNext ? miFindNum + 1 : 1;
            mlFindPos = hit.pos;
            mlFindItem = hit.row;
            wid::ListItem* row = points->item(hit.row);
            lvPoints_ItemClick(row);
            points->setSelectedItem(row);
            points->ensureVisible(row);
            // The count follows the selection the click above could not see.
            m_c.as<QLabel>(QStringLiteral("lblPointsCount"))
                ->setText(
                    QStringLiteral("%1/%2").arg(points->selectedCount()).arg(points->itemCount()));
            findHighlight(row->text(), hit.pos, int(s.size()));
            count->setText(QStringLiteral("%1/%2").arg(miFindNum).arg(total));
            return;
        }
        if (!mbFindNext) {
            count->setText(QStringLiteral("0/0"));
            return;
        }
        // Past the last row: again from the first, the ordinal from 1.
        mlFindItem = 0;
        mbFindNext = false;
    }
}

void frmTT::findEnter()
{
    const QString s = m_c.as<QLineEdit>(QStringLiteral("txtFind"))->text();
    auto* points = m_c.as<wid::ListView>(QStringLiteral("lvPoints"));
    if (m_findPlaceholder || s.isEmpty() || points->itemCount() == 0) return;
    if (mlFindItem > 0 && mlFindPos > 0 && mlFindItem <= points->itemCount()) {
        const QString text = points->item(mlFindItem)->text();
        const int p = tr::NextOccurrence(text, s, mlFindPos);
        if (p > 0) {
            mlFindPos = p;
            findHighlight(text, p, int(s.size()));
            ++miFindNum;
            auto* count = m_c.as<QLabel>(QStringLiteral("lblFindCount"));
            const QString old = count->text();
            count->setText(QString::number(miFindNum) + old.mid(old.indexOf(QLatin1Char('/'))));
            return;
        }
    }
    mbFindNext = true;
    findChange();
    mbFindNext = false;
}

// ---- The composed list ---------------------------------------------------------------------

tr::Rows frmTT::textRows() const
{
    auto* texts = m_c.as<wid::ListView>(QStringLiteral("lvTextTT"));
    tr::Rows rows;
    rows.reserve(size_t(texts->itemCount()));
    for (int i = 1; i <= texts->itemCount(); ++i) {
        const wid::ListItem* r = texts->item(i);
        rows.push_back({r->iconKey(), r->subItem(1), r->subItem(2), r->tag()});
    }
    return rows;
}

void frmTT::setTextRows(const tr::Rows& rows)
{
    auto* texts = m_c.as<wid::ListView>(QStringLiteral("lvTextTT"));
    // Rows kept in place where they stand; the rest made or removed.
    while (texts->itemCount() > int(rows.size()))
        texts->removeItem(texts->itemCount());
    for (size_t i = 0; i < rows.size(); ++i) {
        wid::ListItem* r =
            int(i) < texts->itemCount() ? texts->item(int(i) + 1) : texts->addItem(QString());
        r->setIconKey(rows[i].icon);
        r->setSubItem(1, rows[i].number);
        r->setSubItem(2, rows[i].text);
        r->setTag(rows[i].tag);
    }
}

void frmTT::NumberUpdate()
{
    tr::Rows rows = textRows();
    const bool withPoints = velto::ctx().settings && velto::ctx().settings->TTPointsWithPoints;
    const int n = tr::Renumber(rows, miRefPoints, withPoints);
    auto* texts = m_c.as<wid::ListView>(QStringLiteral("lvTextTT"));
    const int selected = ttCurrentRow(texts) ? ttCurrentRow(texts)->index() : 0;
    setTextRows(rows);
    if (selected > 0 && selected <= texts->itemCount())
        texts->setSelectedItem(texts->item(selected));
    m_c.as<QLabel>(QStringLiteral("lblTechRequ"), 0)->setText(tr::ListCaption(n));
}

void frmTT::PointMoveUpdate()
{
    const tr::Rows rows = textRows();
    m_moving = true;
    auto* upDown = m_c.as<wid::SpinScrollBar>(QStringLiteral("scrUpDown"));
    upDown->setRange(0, int(rows.size()));
    auto* move = m_c.as<QComboBox>(QStringLiteral("cboPointMove"));
    move->clear();
    move->addItems(tr::MovePositions(rows));
    move->setCurrentIndex(-1);
    m_moving = false;
}

void frmTT::mnuPointAdd_Click()
{
    auto* points = m_c.as<wid::ListView>(QStringLiteral("lvPoints"));
    wid::ListItem* chosen = ttCurrentRow(points);
    if (!chosen) return;
    const QString t = chosen->text();
    const QString g = chosen->subItem(1);
    const QString icon = chosen->iconKey();
    const QString stored = marrPoints.value(chosen->tag().toInt()).value(1);
    auto* texts = m_c.as<wid::ListView>(QStringLiteral("lvTextTT"));
    const tr::Rows rows = textRows();
    // The row the point is in is chosen, so that the point box shows it and edits it.
    if (const int same = tr::DuplicateRow(rows, stored.isEmpty() ? t : stored)) {
        texts->clearSelection();
        texts->setSelectedItem(texts->item(same));
        texts->ensureVisible(texts->item(same));
        lvTextTT_ItemClick(texts->item(same));
        return;
    }
    const int k = tr::InsertPosition(rows, g);
    wid::ListItem* row = texts->insertItem(k, QString(), icon);
    row->setSubItem(2, t);
    row->setTag(g);
    texts->clearSelection();
    texts->setSelectedItem(row);
    texts->ensureVisible(row);
    NumberUpdate();
    PointMoveUpdate();
    RowsCountUpdate(true);
    lvTextTT_ItemClick(texts->item(k));
}

void frmTT::mnuPointDel_Click()
{
    if (!mbTextTTActive) return;
    auto* texts = m_c.as<wid::ListView>(QStringLiteral("lvTextTT"));
    wid::ListItem* row = ttCurrentRow(texts);
    if (!row) {
        velto::AppMsgBox(QStringLiteral("Пункт ТТ не выделен"), wid::mb::Exclamation);
        return;
    }
    if (row->subItem(2).isEmpty()) return;
    const int i = row->index();
    texts->removeItem(i);
    const int next = tr::SelectionAfterDelete(textRows(), i);
    if (next == 0) {
        m_c.as<wid::TextBox>(QStringLiteral("txtPoint"))->setText(QString());
    } else {
        texts->setSelectedItem(texts->item(next));
        lvTextTT_ItemClick(texts->item(next));
    }
    NumberUpdate();
    PointMoveUpdate();
    RowsCountUpdate(true);
}

void frmTT::selectTextRow(int index)
{
    auto* texts = m_c.as<wid::ListView>(QStringLiteral("lvTextTT"));
    if (index < 1 || index > texts->itemCount()) return;
    texts->clearSelection();
    texts->setSelectedItem(texts->item(index));
    texts->ensureVisible(texts->item(index));
}

void frmTT::lvTextTT_ItemClick(wid::ListItem* item)
{
    auto* texts = m_c.as<wid::ListView>(QStringLiteral("lvTextTT"));
    auto* upDown = m_c.as<wid::SpinScrollBar>(QStringLiteral("scrUpDown"));
    upDown->setEnabled(texts->itemCount() > 0);
    auto* point = m_c.as<wid::TextBox>(QStringLiteral("txtPoint"));
    point->setText(QString());
    if (!item || item->subItem(2).isEmpty()) return;
    m_moving = true;
    upDown->setRange(0, texts->itemCount());
    upDown->setValue(item->index());
    auto* move = m_c.as<QComboBox>(QStringLiteral("cboPointMove"));
    if (move->count() > 0 && item->index() <= move->count())
        move->setCurrentIndex(item->index() - 1);
    m_moving = false;
    auto* points = m_c.as<wid::ListView>(QStringLiteral("lvPoints"));
    points->clearSelection();
    mbTextTTActive = true;
    mbPointsActive = false;
    point->setText(QStringLiteral("   ") +
                   velto::ReplaceString(item->subItem(2), msBreakMark, kCrLf));
    setDbFrameVisible(false);
    for (int i = 1; i <= points->itemCount(); ++i) {
        wid::ListItem* c = points->item(i);
        const QString stored = marrPoints.value(c->tag().toInt()).value(1);
        if (velto::PointMatchesCatalogue(item->subItem(2), stored)) {
            points->setSelectedItem(c);
            points->ensureVisible(c);
            break;
        }
    }
}

void frmTT::textTTGotFocus()
{
    mbTextTTActive = true;
    mbPointsActive = false;
    setDbFrameVisible(false);
    m_c.as<wid::ListView>(QStringLiteral("lvPoints"))->setBackColor(kTTInactiveListBack);
    m_c.as<wid::ListView>(QStringLiteral("lvTextTT"))->setBackColor(Qt::white);
}

void frmTT::moveSelectedPoint(int target)
{
    auto* texts = m_c.as<wid::ListView>(QStringLiteral("lvTextTT"));
    wid::ListItem* row = ttCurrentRow(texts);
    if (target == 0 || !row) return;
    tr::Rows rows = textRows();
    if (!tr::MovePoint(rows, row->index(), target)) return;
    setTextRows(rows);
    selectTextRow(target);
    NumberUpdate();
    auto* move = m_c.as<QComboBox>(QStringLiteral("cboPointMove"));
    move->setFocus();
    m_moving = true;
    if (target <= move->count()) move->setCurrentIndex(target - 1);
    m_c.as<wid::SpinScrollBar>(QStringLiteral("scrUpDown"))->setValue(target);
    m_moving = false;
}

void frmTT::pointBoxChange()
{
    // The change the mending of the blanks brings is this keystroke's own: the row and the
    // rows count follow it once, below.
    if (m_framingPoint) return;
    auto* point = m_c.as<wid::TextBox>(QStringLiteral("txtPoint"));
    const QString typed = point->Text();
    const tr::PointBoxText framed = tr::FramePointBox(typed, point->SelStart());
    if (framed.point.isEmpty()) return;
    // The three blanks in front are mended where they stand, in the text being typed: the
    // caret stays on the character it stood at, so that the next letter typed follows this
    // one, and one undo takes back the keystroke with its blanks. The box is not filled
    // afresh, which would drop its editing history on every first keystroke over a selection.
    auto frame = [&] {
        if (typed == framed.boxed) return;
        const QScopedValueRollback framing(m_framingPoint, true);
        const int blanks = int(typed.size() - framed.point.size());
        point->replaceRange(0, blanks,
                            framed.boxed.left(framed.boxed.size() - framed.point.size()));
        if (point->SelLength() == 0 && point->SelStart() != framed.caret)
            point->setSelStart(framed.caret);
    };
    if (mbTextTTActive) {
        wid::ListItem* row = ttCurrentRow(m_c.as<wid::ListView>(QStringLiteral("lvTextTT")));
        if (!row || row->subItem(2).isEmpty()) return;
        frame();
        row->setSubItem(2, velto::ReplaceString(framed.point, kCrLf, msBreakMark));
        RowsCountUpdate(true);
    } else if (mbPointsActive) {
        frame();
    }
}
