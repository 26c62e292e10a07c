#include "platform/runtime/Error.h"
#include "platform/widgets/ControlNames.h"
#include "platform/widgets/EditCombo.h"
#include "platform/widgets/ImageCombo.h"
#include "platform/widgets/ImageList.h"
#include "platform/widgets/PictureBox.h"
#include "platform/widgets/RedrawFreeze.h"
#include "platform/widgets/StatusPanel.h"

#include "Swatch.h"

#include <QAbstractItemView>
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QCompleter>
#include <QCoreApplication>
#include <QFrame>
#include <QGuiApplication>
#include <QHash>
#include <QImage>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPainter>
#include <QPalette>
#include <QPixmap>
#include <QPushButton>
#include <QScreen>
#include <QSignalSpy>
#include <QTest>
#include <QTreeWidget>
#include <QWidget>
#include <array>
#include <functional>
#include <gtest/gtest.h>
#include <memory>
#include <stdexcept>

TEST(ControlNames, ArrayElementsCarryTheirIndex)
{
    EXPECT_EQ(wid::ControlName(QStringLiteral("lvOccu")), QStringLiteral("lvOccu"));
    EXPECT_EQ(wid::ControlName(QStringLiteral("fgSpec"), 1), QStringLiteral("fgSpec(1)"));
    EXPECT_EQ(wid::ControlName(QStringLiteral("picLimit"), 0), QStringLiteral("picLimit(0)"));
    QWidget window;
    auto* grid = new QWidget(&window);
    wid::SetControlName(grid, QStringLiteral("fgSpec"), 1);
    EXPECT_EQ(wid::FindControl(&window, QStringLiteral("fgSpec"), 1), grid);
    EXPECT_EQ(wid::FindControl(&window, QStringLiteral("fgSpec"), 0), nullptr);
}

TEST(ImageList, AMissingKeyLeavesTheTargetsPictureAsItWas)
{
    wid::ImageList list;
    list.add(QStringLiteral("onesbor"), swatch(Qt::green, 8));
    EXPECT_THROW(list.add(QStringLiteral("onesbor"), swatch(Qt::red)), rt::Error);
    EXPECT_TRUE(list.has(QStringLiteral("onesbor")));
    EXPECT_FALSE(list.has(QStringLiteral("OneSbor"))); // keys are exact
    EXPECT_TRUE(list.picture(QStringLiteral("none")).isNull());

    QLabel label;
    EXPECT_TRUE(list.applyTo(&label, QStringLiteral("onesbor")));
    EXPECT_EQ(label.pixmap().width(), 8);
    EXPECT_FALSE(list.applyTo(&label, QStringLiteral("curdeta")));
    EXPECT_EQ(label.pixmap().width(), 8);

    QPushButton button;
    EXPECT_TRUE(list.applyTo(&button, QStringLiteral("onesbor")));
    const qint64 shown = button.icon().cacheKey();
    EXPECT_FALSE(list.applyTo(&button, QString()));
    EXPECT_EQ(button.icon().cacheKey(), shown);

    // A status panel keeps its text and shows the picture before it.
    wid::StatusPanel panel;
    panel.setText(QStringLiteral("3 / 5"));
    EXPECT_TRUE(list.applyTo(&panel, QStringLiteral("onesbor")));
    EXPECT_TRUE(panel.hasPicture());
    EXPECT_EQ(panel.text(), QStringLiteral("3 / 5"));
    EXPECT_FALSE(list.applyTo(&panel, QStringLiteral("nothing")));
    EXPECT_TRUE(panel.hasPicture());

    list.replace(QStringLiteral("onesbor"), swatch(Qt::red, 12));
    EXPECT_EQ(list.picture(QStringLiteral("onesbor")).width(), 12);
    EXPECT_EQ(list.count(), 1);
}

TEST(ImageCombo, EntriesCarryPicturesAndTheDropDownIsReportedFirst)
{
    wid::ImageList list;
    list.add(QStringLiteral("stan"), swatch(Qt::magenta));
    wid::ImageCombo combo;
    combo.setImageList(&list);
    QSignalSpy clicks(&combo, &wid::ImageCombo::entryClick);
    EXPECT_EQ(combo.addEntry(QStringLiteral("Болт М6-6gx20.58.019 ГОСТ 7798-70"),
                             QStringLiteral("stan"), QStringLiteral("k1")),
              1);
    combo.addEntry(QStringLiteral("Гайка М6"), QStringLiteral("missing"));
    EXPECT_EQ(combo.entryCount(), 2);
    EXPECT_EQ(combo.selectedIndex(), 0); // adding chooses nothing
    EXPECT_FALSE(combo.itemIcon(0).isNull());
    EXPECT_TRUE(combo.itemIcon(1).isNull());
    EXPECT_EQ(combo.entryImageKey(2), QStringLiteral("missing"));
    EXPECT_EQ(combo.entryKey(1), QStringLiteral("k1"));
    combo.selectEntry(2);
    EXPECT_EQ(combo.selectedIndex(), 2);
    EXPECT_EQ(clicks.count(), 0);
    EXPECT_THROW(combo.entryText(3), rt::Error);

    bool droppedFirst = false;
    QObject::connect(&combo, &wid::ImageCombo::dropDown,
                     [&] { droppedFirst = !combo.view()->isVisible(); });
    combo.show();
    combo.showPopup();
    EXPECT_TRUE(droppedFirst);
    combo.hidePopup();
    combo.clearEntries();
    EXPECT_EQ(combo.entryCount(), 0);
    EXPECT_EQ(clicks.count(), 0);
}

// The box and its drop-down show the pictures in the list's size, whether or not that is the
// style's own size: as a combo box told the size draws them.
TEST(ImageCombo, PicturesAreShownInTheListsSize)
{
    for (const QSize size : {QSize(16, 16), QSize(24, 24), QSize(10, 10)}) {
        wid::ImageList list;
        list.setImageSize(size);
        list.add(QStringLiteral("deta"), swatch(Qt::yellow, size.width()));
        wid::ImageCombo combo;
        QComboBox told;
        told.setIconSize(size);
        combo.setImageList(&list);
        combo.addEntry(QStringLiteral("Вал"), QStringLiteral("deta"));
        told.addItem(list.icon(QStringLiteral("deta")), QStringLiteral("Вал"));
        combo.selectEntry(1);
        told.setCurrentIndex(0);
        EXPECT_EQ(combo.iconSize(), size);
        EXPECT_EQ(combo.sizeHint(), told.sizeHint()) << size.width();
        EXPECT_EQ(combo.view()->sizeHintForRow(0), told.view()->sizeHintForRow(0)) << size.width();
        for (QComboBox* c : std::initializer_list<QComboBox*>{&combo, &told})
            c->resize(160, c->sizeHint().height());
        EXPECT_EQ(combo.grab().toImage(), told.grab().toImage()) << size.width();
    }
}

TEST(EditCombo, ReportsItsDropDownFirstAndInsertsNoTypedText)
{
    wid::EditCombo combo;
    combo.addItems({QStringLiteral("Петров"), QStringLiteral("Сидорова")});
    EXPECT_TRUE(combo.isEditable());
    bool droppedFirst = false;
    QObject::connect(&combo, &wid::EditCombo::dropDown,
                     [&] { droppedFirst = !combo.view()->isVisible(); });
    combo.show();
    combo.showPopup();
    EXPECT_TRUE(droppedFirst);
    combo.hidePopup();
    combo.setEditText(QStringLiteral("Кузнецов"));
    QTest::keyClick(&combo, Qt::Key_Return);
    EXPECT_EQ(combo.count(), 2);
}

namespace {

// The box as it was first made: editable through QComboBox::setEditable, which also made its
// drop-down list at once.
class FormerEditCombo : public QComboBox {
public:
    explicit FormerEditCombo(QWidget* parent) : QComboBox(parent)
    {
        setEditable(true);
        setInsertPolicy(QComboBox::NoInsert);
    }
};

struct ComboPair {
    QWidget window;
    FormerEditCombo* former = new FormerEditCombo(&window);
    wid::EditCombo* now = new wid::EditCombo(&window);
    std::array<QComboBox*, 2> both() const { return {former, now}; }
};

// What a user sees of a box: the box drawn with the focus in it, and its state.
QImage focusedLook(QComboBox* box)
{
    box->setFocus();
    QCoreApplication::processEvents();
    return box->grab().toImage();
}

// Types the text into the box key by key, as a keyboard of its language would.
void typeInto(QWidget* box, const QString& text)
{
    for (const QChar ch : text) {
        QKeyEvent press(QEvent::KeyPress, Qt::Key_unknown, Qt::NoModifier, QString(ch));
        QCoreApplication::sendEvent(box, &press);
        QKeyEvent release(QEvent::KeyRelease, Qt::Key_unknown, Qt::NoModifier, QString(ch));
        QCoreApplication::sendEvent(box, &release);
    }
}

} // namespace

// A box made editable by its line edit looks and behaves as the one setEditable made: drawn
// alike in each state, the same size unplaced, the same completer, the same drop-down list
// drawn at the same place once opened, with few items or with more than it shows.
TEST(EditCombo, LooksAndBehavesAsTheBoxSetEditableMade)
{
    {
        ComboPair unplaced;
        EXPECT_EQ(unplaced.now->size(), unplaced.former->size());
        EXPECT_EQ(unplaced.now->lineEdit()->geometry(), unplaced.former->lineEdit()->geometry());
    }
    struct Case {
        const char* name;
        QStringList items;
        QString text;
        bool red;
        bool enabled;
    };
    QStringList many;
    for (int i = 1; i <= 20; ++i)
        many << QString::number(i);
    const Case cases[] = {
        {"empty", {}, {}, false, true},
        {"few items, a text",
         {QStringLiteral("И"), QStringLiteral("О1")},
         QStringLiteral("О1"),
         false,
         true},
        {"more items than shown", many, QStringLiteral("7"), false, true},
        {"red text", many, QStringLiteral("АБВГ.715000.000"), true, true},
        {"disabled", many, QStringLiteral("01"), false, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ComboPair pair;
        for (QComboBox* box : pair.both()) {
            box->addItems(c.items);
            box->setEditText(c.text);
            box->setGeometry(10, 10 + (box == pair.now ? 40 : 0), 180, 21);
            if (c.red) {
                QPalette p = box->palette();
                p.setColor(QPalette::Text, Qt::red);
                box->setPalette(p);
            }
            box->setEnabled(c.enabled);
        }
        pair.window.resize(220, 120);
        pair.window.show();
        // The focus in neither box: the window's first box takes it when shown.
        pair.window.setFocus();
        QCoreApplication::processEvents();
        EXPECT_EQ(pair.now->sizeHint(), pair.former->sizeHint());
        EXPECT_EQ(pair.now->minimumSizeHint(), pair.former->minimumSizeHint());
        EXPECT_EQ(pair.now->grab().toImage(), pair.former->grab().toImage());
        if (!c.enabled) continue;
        EXPECT_EQ(focusedLook(pair.now), focusedLook(pair.former));
        // The drop-down list, placed under its own box.
        std::array<QImage, 2> list;
        std::array<QRect, 2> place;
        std::array<bool, 2> shown{};
        for (size_t i = 0; i < 2; ++i) {
            QComboBox* box = pair.both()[i];
            box->showPopup();
            QCoreApplication::processEvents();
            QWidget* popup = box->view()->window();
            shown[i] = popup->isVisible();
            list[i] = shown[i] ? popup->grab().toImage() : QImage();
            place[i] = popup->geometry().translated(-box->mapToGlobal(QPoint(0, 0)));
            EXPECT_EQ(box->view()->verticalScrollBarPolicy(), Qt::ScrollBarAsNeeded);
            box->hidePopup();
        }
        // An empty box opens no list.
        EXPECT_EQ(shown[1], shown[0]);
        EXPECT_EQ(shown[0], !c.items.isEmpty());
        EXPECT_EQ(list[1], list[0]);
        if (shown[0]) EXPECT_EQ(place[1], place[0]);
        // Drawn alike after its list was opened, and with the text colour changed after.
        pair.window.setFocus();
        QCoreApplication::processEvents();
        EXPECT_EQ(pair.now->grab().toImage(), pair.former->grab().toImage());
        for (QComboBox* box : pair.both()) {
            QPalette p = box->palette();
            p.setColor(QPalette::Text, Qt::blue);
            box->setPalette(p);
        }
        QCoreApplication::processEvents();
        EXPECT_EQ(pair.now->grab().toImage(), pair.former->grab().toImage());
    }
}

// Typing completes in the line, whatever the case, and Enter adds nothing: as before. Keys that
// come to a box, or to its line edit, while the focus is elsewhere do as they did before; once
// it had the focus, the box holds the completer setEditable made.
TEST(EditCombo, CompletesTypedTextAsTheBoxSetEditableMade)
{
    struct Typing {
        QString typed, text, selected;
    };
    const Typing typings[] = {
        {QStringLiteral("си"), QStringLiteral("сидорова"), QStringLiteral("дорова")},
        {QStringLiteral("П"), QStringLiteral("Петров"), QStringLiteral("етров")},
        {QStringLiteral("х"), QStringLiteral("х"), QString()},
    };
    enum class Way { KeysToBox, KeysToLine, Focused };
    for (const Way way : {Way::KeysToBox, Way::KeysToLine, Way::Focused}) {
        SCOPED_TRACE(int(way));
        ComboPair pair;
        for (QComboBox* box : pair.both()) {
            box->addItems({QStringLiteral("Петров"), QStringLiteral("Сидорова")});
            box->setEditText(QString());
        }
        pair.window.show();
        QApplication::setActiveWindow(&pair.window);
        pair.window.setFocus();
        QCoreApplication::processEvents();
        for (const Typing& t : typings) {
            SCOPED_TRACE(qPrintable(t.typed));
            QStringList seen[2];
            for (QComboBox* box : pair.both()) {
                if (way == Way::Focused) {
                    box->setFocus();
                    ASSERT_TRUE(box->hasFocus());
                }
                box->setEditText(QString());
                typeInto(way == Way::KeysToLine ? static_cast<QWidget*>(box->lineEdit()) : box,
                         t.typed);
                seen[box == pair.now] << box->currentText() << box->lineEdit()->selectedText();
                QTest::keyClick(box, Qt::Key_Return);
                EXPECT_EQ(box->count(), 2);
            }
            EXPECT_EQ(seen[1], seen[0]);
            if (way == Way::Focused) EXPECT_EQ(seen[1], QStringList({t.text, t.selected}));
        }
        if (way != Way::Focused) continue;
        for (QComboBox* box : pair.both()) {
            ASSERT_TRUE(box->completer());
            EXPECT_EQ(box->completer()->caseSensitivity(), Qt::CaseInsensitive);
            EXPECT_EQ(box->completer()->completionMode(), QCompleter::InlineCompletion);
            EXPECT_EQ(box->completer()->model(), box->model());
            EXPECT_EQ(box->completer()->completionColumn(), box->modelColumn());
            EXPECT_EQ(box->completer()->widget(), box);
            EXPECT_EQ(box->completer()->parent(), box->lineEdit());
        }
    }
}

// A box whose completer was taken away completes nothing, and one whose completer was asked for
// while it held the focus completes as before: the completer the box makes comes in the place
// of neither.
TEST(EditCombo, ACompleterTakenAwayOrAskedForIsTheOneTypingUses)
{
    ComboPair pair;
    auto* removed = new wid::EditCombo(&pair.window);
    auto* asked = new wid::EditCombo(&pair.window);
    pair.former->setCompleter(nullptr);
    removed->setCompleter(nullptr);
    for (QComboBox* box : {static_cast<QComboBox*>(pair.former), static_cast<QComboBox*>(removed),
                           static_cast<QComboBox*>(asked)}) {
        box->addItems({QStringLiteral("Петров"), QStringLiteral("Сидорова")});
        box->setEditText(QString());
    }
    pair.window.show();
    QApplication::setActiveWindow(&pair.window);
    QCoreApplication::processEvents();
    for (QComboBox* box :
         {static_cast<QComboBox*>(pair.former), static_cast<QComboBox*>(removed)}) {
        box->setFocus();
        ASSERT_TRUE(box->hasFocus());
        typeInto(box, QStringLiteral("си"));
        EXPECT_EQ(box->currentText(), QStringLiteral("си"));
        EXPECT_EQ(box->completer(), nullptr);
    }
    EXPECT_EQ(removed->completer(), nullptr);
    asked->setFocus();
    ASSERT_TRUE(asked->hasFocus());
    ASSERT_TRUE(asked->completer());
    typeInto(asked, QStringLiteral("си"));
    EXPECT_EQ(asked->currentText(), QStringLiteral("сидорова"));
    EXPECT_EQ(asked->lineEdit()->selectedText(), QStringLiteral("дорова"));
}

TEST(PictureBox, ReportsTheMouseForDragBars)
{
    wid::PictureBox box;
    box.resize(40, 200);
    box.show();
    QSignalSpy downs(&box, &wid::PictureBox::mouseDown);
    QSignalSpy ups(&box, &wid::PictureBox::mouseUp);
    QSignalSpy clicks(&box, &wid::PictureBox::clicked);
    QTest::mousePress(&box, Qt::RightButton, Qt::NoModifier, QPoint(5, 5));
    QTest::mouseRelease(&box, Qt::RightButton, Qt::NoModifier, QPoint(5, 5));
    QTest::mousePress(&box, Qt::LeftButton, Qt::NoModifier, QPoint(5, 10));
    QTest::mouseRelease(&box, Qt::LeftButton, Qt::NoModifier, QPoint(6, 10));
    ASSERT_EQ(downs.count(), 2);
    EXPECT_EQ(downs.at(0).at(0).value<Qt::MouseButton>(), Qt::RightButton);
    EXPECT_EQ(downs.at(1).at(2).toPoint(), QPoint(5, 10));
    EXPECT_EQ(ups.count(), 2);
    EXPECT_EQ(clicks.count(), 1); // only the left button clicks

    box.setPicture(swatch(Qt::blue));
    EXPECT_TRUE(box.hasPicture());
    box.clearPicture();
    EXPECT_FALSE(box.hasPicture());
    box.setBackColor(QColor(0x80, 0x80, 0x80));
    EXPECT_EQ(box.backColor(), QColor(0x80, 0x80, 0x80));
    EXPECT_EQ(box.palette().color(QPalette::Window), QColor(0x80, 0x80, 0x80));
}

// A disabled box draws its picture greyed as a label does, from the greyed picture kept for it: a
// new picture, palette or frame is greyed and placed anew, and a second box with the same
// picture in another palette is not given the first one's.
TEST(PictureBox, ADisabledPictureIsTheLabelsOwnGreyedDrawing)
{
    QPixmap picture(30, 20);
    picture.fill(Qt::transparent);
    {
        QPainter p(&picture);
        p.setRenderHint(QPainter::Antialiasing);
        p.setBrush(QColor(200, 40, 40));
        p.drawEllipse(2, 2, 24, 14);
    }
    wid::PictureBox box;
    QLabel label;
    label.setAlignment(Qt::AlignLeft | Qt::AlignTop);
    for (QLabel* l : std::initializer_list<QLabel*>{&box, &label}) {
        l->resize(48, 36);
        l->setPixmap(picture);
        l->setEnabled(false);
    }
    auto same = [&] {
        const QImage own = label.grab().toImage();
        return !own.isNull() && box.grab().toImage() == own && box.grab().toImage() == own;
    };
    const struct {
        const char* what;
        std::function<void(QLabel&)> change;
    } steps[] = {
        {"as made", [](QLabel&) {}},
        {"back colour",
         [](QLabel& l) {
             QPalette p = l.palette();
             p.setColor(QPalette::Window, QColor(0x80, 0xa0, 0xc0));
             l.setPalette(p);
             l.setAutoFillBackground(true);
         }},
        {"other disabled ground",
         [](QLabel& l) {
             QPalette p = l.palette();
             p.setColor(QPalette::Disabled, QPalette::Window, QColor(20, 20, 20));
             l.setPalette(p);
         }},
        {"other picture", [](QLabel& l) { l.setPixmap(swatch(Qt::blue)); }},
        {"framed with a margin",
         [](QLabel& l) {
             l.setFrameStyle(QFrame::Box | QFrame::Plain);
             l.setMargin(3);
         }},
        {"centred", [](QLabel& l) { l.setAlignment(Qt::AlignCenter); }},
        {"right to left", [](QLabel& l) { l.setLayoutDirection(Qt::RightToLeft); }},
        {"enabled", [](QLabel& l) { l.setEnabled(true); }},
        {"disabled again", [](QLabel& l) { l.setEnabled(false); }},
    };
    for (const auto& step : steps) {
        step.change(box);
        step.change(label);
        EXPECT_TRUE(same()) << step.what;
    }

    wid::PictureBox other;
    QLabel otherLabel;
    otherLabel.setAlignment(Qt::AlignLeft | Qt::AlignTop);
    for (QLabel* l : std::initializer_list<QLabel*>{&other, &otherLabel}) {
        l->resize(48, 36);
        l->setPixmap(box.pixmap());
        QPalette p = l->palette();
        p.setColor(QPalette::Disabled, QPalette::Window, QColor(240, 200, 120));
        l->setPalette(p);
        l->setEnabled(false);
    }
    EXPECT_EQ(other.grab().toImage(), otherLabel.grab().toImage());
}

TEST(RedrawFreeze, ReleasesOnEveryWayOutAndLeavesAnOuterFreeze)
{
    QWidget window;
    try {
        wid::RedrawFreeze freeze(&window);
        EXPECT_TRUE(wid::RedrawFreeze::isFrozen(&window));
        throw std::runtime_error("layout failed");
    } catch (const std::runtime_error&) {
    }
    EXPECT_FALSE(wid::RedrawFreeze::isFrozen(&window));

    {
        wid::RedrawFreeze outer(&window);
        {
            wid::RedrawFreeze inner(&window);
            EXPECT_FALSE(inner.holds());
        }
        EXPECT_TRUE(wid::RedrawFreeze::isFrozen(&window));
        outer.release();
        EXPECT_FALSE(wid::RedrawFreeze::isFrozen(&window));
    }
    EXPECT_FALSE(wid::RedrawFreeze::isFrozen(&window));

    wid::RedrawFreeze none(nullptr);
    EXPECT_FALSE(none.holds());
    // A window that goes away while frozen is not touched afterwards.
    auto* child = new QWidget(&window);
    auto guard = std::make_unique<wid::RedrawFreeze>(child);
    delete child;
    guard.reset();
}

// A window whose due repaint came while it was frozen (a status text that serves the event
// queue inside the freeze) is painted once released, and goes on painting: the repaint was
// lost and the window kept its old picture until the next click.
namespace {

// A window of the program's make: controls on a client area, some that let the background show
// through (labels, check boxes, buttons, edits) and a list that paints every pixel of its own,
// and a label placed on the window itself.
struct FrozenWindow {
    QWidget window;
    QWidget* client = new QWidget(&window);
    QLabel* caption = new QLabel(QStringLiteral("Исполнение"), &window);
    QLabel* label = new QLabel(QStringLiteral("Сталь 45"), client);
    QCheckBox* check = new QCheckBox(QStringLiteral("Показывать"), client);
    QLineEdit* edit = new QLineEdit(QStringLiteral("АБВГ.715000.000"), client);
    QPushButton* button = new QPushButton(QStringLiteral("Загрузить"), client);
    QTreeWidget* list = new QTreeWidget(client);

    FrozenWindow()
    {
        window.resize(360, 260);
        client->setGeometry(0, 30, 360, 230);
        caption->setGeometry(8, 4, 200, 20);
        label->setGeometry(8, 4, 160, 20);
        check->setGeometry(8, 28, 160, 20);
        edit->setGeometry(8, 52, 160, 22);
        button->setGeometry(8, 80, 100, 26);
        list->setGeometry(180, 4, 170, 200);
        list->setColumnCount(2);
        for (int r = 1; r <= 20; ++r)
            list->addTopLevelItem(
                new QTreeWidgetItem({QString::number(r), QStringLiteral("Деталь %1").arg(r)}));
        window.show();
    }
};

void settled()
{
    for (int i = 0; i < 5; ++i)
        QCoreApplication::processEvents();
}

// The paints each widget receives while it lives.
class PaintCounter : public QObject {
public:
    PaintCounter() { QCoreApplication::instance()->installEventFilter(this); }
    ~PaintCounter() override { QCoreApplication::instance()->removeEventFilter(this); }
    QHash<const QObject*, int> paints;

protected:
    bool eventFilter(QObject* o, QEvent* e) override
    {
        if (e->type() == QEvent::Paint) ++paints[o];
        return false;
    }
};

QImage onScreen(QWidget& window)
{
    return QGuiApplication::primaryScreen()
        ->grabWindow(window.winId())
        .toImage()
        .convertToFormat(QImage::Format_ARGB32);
}

QImage drawnAfresh(QWidget& window)
{
    return window.grab().toImage().convertToFormat(QImage::Format_ARGB32);
}

} // namespace

// A window released from its freeze shows what the window drawn afresh shows, whatever changed
// on it meanwhile, and no control of it is painted twice for the release: switching the whole
// window's drawing off and on had each control that lets the background through painted once
// with the window and once again on its own.
TEST(RedrawFreeze, AReleasedWindowShowsItselfAsItIsPaintingEachControlOnce)
{
    const struct {
        const char* what;
        std::function<void(FrozenWindow&)> change;
        bool passInside;
    } cases[] = {
        {"nothing changed", [](FrozenWindow&) {}, false},
        {"texts changed",
         [](FrozenWindow& w) {
             w.label->setText(QStringLiteral("Латунь Л63"));
             w.edit->setText(QStringLiteral("АБВГ.715100.001"));
             w.check->setChecked(true);
         },
         false},
        {"a list row chosen and renamed, the list scrolled",
         [](FrozenWindow& w) {
             w.list->setCurrentItem(w.list->topLevelItem(15));
             w.list->topLevelItem(15)->setText(1, QStringLiteral("Втулка"));
             w.list->scrollToItem(w.list->topLevelItem(19));
         },
         false},
        {"controls hidden, moved and switched off",
         [](FrozenWindow& w) {
             w.button->hide();
             w.caption->move(40, 6);
             w.check->setEnabled(false);
         },
         false},
        {"a control made on the window meanwhile",
         [](FrozenWindow& w) {
             auto* made = new QLabel(QStringLiteral("Новое"), &w.window);
             made->setGeometry(220, 4, 120, 20);
             made->show();
         },
         false},
        {"texts changed and the events passed while frozen",
         [](FrozenWindow& w) {
             w.caption->setText(QStringLiteral("Исполнение -01"));
             w.list->topLevelItem(0)->setText(1, QStringLiteral("Ось"));
         },
         true},
    };
    for (const auto& c : cases) {
        FrozenWindow w;
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&w.window));
        settled();
        PaintCounter counter;
        {
            const wid::RedrawFreeze freeze(&w.window);
            c.change(w);
            if (c.passInside) {
                settled();
                EXPECT_TRUE(counter.paints.isEmpty()) << c.what << ": frozen, nothing is painted";
            }
        }
        settled();
        // Counted before the window is drawn afresh, which paints every control once more.
        for (auto it = counter.paints.cbegin(); it != counter.paints.cend(); ++it)
            EXPECT_LE(it.value(), 1) << c.what << ": " << it.key()->metaObject()->className();
        EXPECT_EQ(counter.paints.value(w.label), 1) << c.what << ": the window painted whole";
        EXPECT_EQ(onScreen(w.window), drawnAfresh(w.window)) << c.what;
        // And the window goes on painting what changes on it.
        counter.paints.clear();
        w.label->setText(QStringLiteral("Сталь 40Х"));
        settled();
        EXPECT_EQ(counter.paints.value(w.label), 1) << c.what;
        EXPECT_EQ(onScreen(w.window), drawnAfresh(w.window)) << c.what;
    }
}

// A control frozen on its own before its window was, and released while the window is frozen or
// after, paints again once both are released: a control placed on the window itself included,
// which cannot take its drawing back while its window holds its own.
TEST(RedrawFreeze, AControlReleasedInsideAFrozenWindowPaintsAgain)
{
    for (const bool onWindow : {false, true})
        for (const bool controlFirst : {true, false}) {
            FrozenWindow w;
            ASSERT_TRUE(QTest::qWaitForWindowExposed(&w.window));
            settled();
            QLabel* control = onWindow ? w.caption : w.label;
            auto controlFreeze = std::make_unique<wid::RedrawFreeze>(control);
            {
                const wid::RedrawFreeze windowFreeze(&w.window);
                EXPECT_TRUE(wid::RedrawFreeze::isFrozen(control));
                control->setText(QStringLiteral("Крышка"));
                if (controlFirst) controlFreeze.reset();
            }
            controlFreeze.reset();
            EXPECT_FALSE(wid::RedrawFreeze::isFrozen(control)) << onWindow << controlFirst;
            settled();
            EXPECT_EQ(onScreen(w.window), drawnAfresh(w.window)) << onWindow << controlFirst;
            PaintCounter counter;
            control->setText(QStringLiteral("Планка"));
            settled();
            EXPECT_EQ(counter.paints.value(control), 1) << onWindow << controlFirst;
            EXPECT_EQ(onScreen(w.window), drawnAfresh(w.window)) << onWindow << controlFirst;
        }
}

TEST(RedrawFreeze, ARepaintThatFellDueWhileFrozenIsMadeOnRelease)
{
    struct CountingLabel : QLabel {
        int paints = 0;
        void paintEvent(QPaintEvent* e) override
        {
            ++paints;
            QLabel::paintEvent(e);
        }
    };
    QWidget window;
    window.resize(200, 80);
    auto* label = new CountingLabel;
    label->setParent(&window);
    label->setGeometry(10, 10, 150, 30);
    window.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&window));
    const auto settled = [] {
        for (int i = 0; i < 5; ++i)
            QCoreApplication::processEvents();
    };
    settled();
    for (QWidget* frozen : {static_cast<QWidget*>(&window), static_cast<QWidget*>(label)}) {
        const int before = label->paints;
        label->setText(QStringLiteral("Сталь 45"));
        {
            const wid::RedrawFreeze freeze(frozen);
            QCoreApplication::processEvents();
        }
        settled();
        EXPECT_GT(label->paints, before) << "released, the window shows the new text";
        const int released = label->paints;
        label->setText(QStringLiteral("Сталь 40Х"));
        settled();
        EXPECT_GT(label->paints, released) << "and goes on painting";
        label->setText(QString());
        settled();
    }
}
