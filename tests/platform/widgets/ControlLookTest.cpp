// Controls drawn at rest from their kept looks: the same pixels as their own drawing, in every
// state and over every ground, each change drawn anew, the same state served from the store.

#include "platform/widgets/ControlLook.h"
#include "platform/widgets/EditCombo.h"
#include "platform/widgets/Label.h"
#include "platform/widgets/TabStrip.h"
#include "platform/widgets/TriStateCheck.h"

#include <QCheckBox>
#include <QComboBox>
#include <QGroupBox>
#include <QImage>
#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <QPushButton>
#include <QRadioButton>
#include <QStyleFactory>
#include <functional>
#include <gtest/gtest.h>
#include <memory>

namespace {

// Every kind of control kept, on a ground of its own.
struct Panel {
    // Must stay the first member: the controls below are created with its address as their parent,
    // and members are initialised in the order of declaration. As their parent it also deletes
    // them.
    QWidget ground;
    QLabel* label = new QLabel(QStringLiteral("Наименование:"), &ground);
    wid::Label* cell = new wid::Label(QStringLiteral(" Разраб."), &ground);
    QCheckBox* check = new QCheckBox(QStringLiteral("Показывать коды исполнений"), &ground);
    wid::TriStateCheck* three = new wid::TriStateCheck(QStringLiteral("ЛУ"), &ground);
    QRadioButton* option = new QRadioButton(QStringLiteral("Детали"), &ground);
    QPushButton* button = new QPushButton(QStringLiteral("Документация"), &ground);
    QLineEdit* line = new QLineEdit(&ground);
    QGroupBox* group = new QGroupBox(QStringLiteral("Применить:"), &ground);
    QFrame* frame = new QFrame(&ground);
    QComboBox* list = new QComboBox(&ground);
    wid::EditCombo* edit = new wid::EditCombo(&ground);
    wid::TabStrip* tabs = new wid::TabStrip(&ground);

    explicit Panel(bool kept)
    {
        ground.resize(260, 440);
        ground.setAutoFillBackground(true);
        cell->setBorder(true);
        cell->setOpaque(true);
        cell->setBackColor(0xC0FFC0);
        frame->setFrameShape(QFrame::Box);
        list->addItems({QStringLiteral("Для печати"), QStringLiteral("Для архива")});
        edit->addItems({QStringLiteral("Вариант А"), QStringLiteral("Вариант Б")});
        tabs->addTabItem(QStringLiteral("А"));
        tabs->addTabItem(QStringLiteral("Б"));
        int top = 4;
        // Both kinds of panel get the same geometry and differ only in the call to
        // KeepControlLook, so a difference in the pictures can come only from the kept looks.
        // Twelve controls at steps of 36 end at 4 + 11 × 36 + 30 = 430, inside the ground's height
        // of 440.
        for (QWidget* w : controls()) {
            w->setGeometry(4, top, 240, 30);
            top += 36;
            if (kept) EXPECT_TRUE(wid::KeepControlLook(w)) << w->metaObject()->className();
        }
    }
    std::vector<QWidget*> controls() const
    {
        // The tests restyle, resize and enable controls through this list, so a control added to
        // the panel but left out here would be neither placed nor kept.
        return {label, cell, check, three, option, button, line, group, frame, list, edit, tabs};
    }
};

// Two panels that go through the same changes, one drawn by its controls themselves and one from
// kept looks; the first serves as the expected picture for the second.
struct Pair {
    Panel own{false}, kept{true};
    // Changes must go through here to reach both panels; touching one alone would make the
    // pictures differ for a reason that has nothing to do with the store.
    void change(const std::function<void(Panel&)>& f)
    {
        f(own);
        f(kept);
    }
    QImage ownPicture() { return own.ground.grab().toImage(); }
    QImage keptPicture() { return kept.ground.grab().toImage(); }
};

} // namespace

// The steps add up: each starts from the state the earlier ones left, on the same pair of panels.
// Moving or removing one therefore changes what the later ones check, as with the step that takes
// away the tabs added just before it.
TEST(ControlLook, AKeptLookIsTheControlsOwnDrawingInEveryStateAndAfterEachChange)
{
    const struct {
        const char* what;
        std::function<void(Panel&)> change;
    } steps[] = {
        {"at rest", [](Panel&) {}},
        {"captions",
         [](Panel& p) {
             p.label->setText(QStringLiteral("Примечание:"));
             p.check->setText(QStringLiteral("Наименование — в Part Number"));
             p.button->setText(QStringLiteral("Комплекты"));
             p.group->setTitle(QStringLiteral("Вариант А"));
         }},
        {"checked",
         [](Panel& p) {
             p.check->setChecked(true);
             p.three->setValue(2);
             p.option->setChecked(true);
         }},
        {"placeholder", [](Panel& p) { p.line->setPlaceholderText(QStringLiteral("Поиск")); }},
        {"a text in the line",
         [](Panel& p) { p.line->setText(QStringLiteral("АБВГ.715100.001")); }},
        {"a text longer than the line, the cursor at its end",
         [](Panel& p) {
             // Setting the text puts the cursor at its end, so the line has to scroll to show it.
             // The next step moves only the cursor, which must count as a change of look although
             // the text is the same.
             p.line->setText(QStringLiteral("АБВГ.715000.000 Привод ленточного конвейера"));
         }},
        {"the cursor at its start", [](Panel& p) { p.line->setCursorPosition(0); }},
        {"another text, the cursor left at its end",
         [](Panel& p) { p.line->setText(QStringLiteral("АБВГ.715000.000 Привод цепной")); }},
        {"the line emptied", [](Panel& p) { p.line->clear(); }},
        {"other entries chosen",
         [](Panel& p) {
             p.list->setCurrentIndex(1);
             p.edit->setCurrentIndex(1);
         }},
        {"another tab", [](Panel& p) { p.tabs->selectTab(2); }},
        {"more tabs than room",
         [](Panel& p) {
             // Tabs are numbered from 1. Twelve more make 14, and the ninth is chosen so that the
             // strip is drawn with a tab selected well beyond the first ones.
             for (int i = 0; i < 12; ++i)
                 p.tabs->addTabItem(QStringLiteral("Исполнение %1").arg(i));
             p.tabs->selectTab(9);
         }},
        {"two tabs again",
         [](Panel& p) {
             // Taking the last tab each time keeps the numbers of the others unchanged: 14 goes
             // first and 3 last, and the selected ninth tab disappears on the way.
             while (p.tabs->tabItemCount() > 2)
                 p.tabs->removeTabItem(p.tabs->tabItemCount());
             p.tabs->setCaption(1, QStringLiteral("Вариант А"));
         }},
        {"no entry chosen",
         [](Panel& p) {
             p.list->setPlaceholderText(QStringLiteral("Вид"));
             // An index of -1 makes the list show its placeholder instead of an entry, while the
             // editable combo gets a text that matches none of its items.
             p.list->setCurrentIndex(-1);
             p.edit->setEditText(QStringLiteral("Вариант В"));
         }},
        {"disabled",
         [](Panel& p) {
             for (QWidget* w : p.controls())
                 w->setEnabled(false);
         }},
        {"enabled",
         [](Panel& p) {
             for (QWidget* w : p.controls())
                 w->setEnabled(true);
         }},
        {"centred and framed",
         [](Panel& p) {
             p.label->setAlignment(Qt::AlignCenter);
             p.label->setFrameShape(QFrame::Panel);
             p.frame->setFrameShadow(QFrame::Sunken);
             p.cell->setCentred(true);
         }},
        {"other colours",
         [](Panel& p) {
             // The colours are set on the ground alone and reach the controls by inheritance, so a
             // look must follow the palette in effect and not just what was set on the control
             // itself.
             QPalette palette = p.ground.palette();
             palette.setColor(QPalette::WindowText, QColor(200, 0, 0));
             palette.setColor(QPalette::Button, QColor(60, 200, 60));
             palette.setColor(QPalette::Base, QColor(250, 250, 200));
             p.ground.setPalette(palette);
         }},
        {"another ground under them",
         [](Panel& p) {
             QPalette palette = p.ground.palette();
             // Only the background colour differs from the step before; a look that had the old
             // ground painted into it would show up here as a patch of the wrong colour.
             palette.setColor(QPalette::Window, QColor(90, 90, 200));
             p.ground.setPalette(palette);
         }},
        {"another font",
         [](Panel& p) {
             QFont font = p.ground.font();
             font.setPointSizeF(font.pointSizeF() + 2);
             font.setBold(true);
             p.ground.setFont(font);
         }},
        {"resized",
         [](Panel& p) {
             for (QWidget* w : p.controls())
                 w->resize(w->width() - 40, w->height() - 4);
         }},
        {"a flat default button",
         [](Panel& p) {
             p.button->setFlat(true);
             p.button->setDefault(true);
         }},
        {"right to left", [](Panel& p) { p.ground.setLayoutDirection(Qt::RightToLeft); }},
        {"a style sheet", [](Panel& p) { p.ground.setStyleSheet("QLabel { color: blue; }"); }},
        {"no style sheet", [](Panel& p) { p.ground.setStyleSheet(QString()); }},
    };
    Pair pair;
    for (const auto& step : steps) {
        pair.change(step.change);
        const QImage own = pair.ownPicture();
        // Two null images compare equal, so a failed grab would otherwise let the comparisons
        // below pass with nothing drawn.
        ASSERT_FALSE(own.isNull());
        // Drawn by the controls and kept, then drawn from the store.
        EXPECT_TRUE(own == pair.keptPicture()) << step.what;
        EXPECT_TRUE(own == pair.keptPicture()) << step.what << ", from the store";
    }
}

TEST(ControlLook, TheSameStateIsServedFromTheStoreAndAChangedOneIsDrawnAnew)
{
    Pair pair;
    pair.keptPicture();
    // The store is shared by all windows and may already hold looks from other tests, so the count
    // is taken after the first drawing and only compared with itself later.
    const qsizetype kept = wid::ControlLooksKept();
    // A second panel alike, in another window, takes every look from the store.
    Panel other(true);
    EXPECT_TRUE(pair.ownPicture() == other.ground.grab().toImage());
    EXPECT_EQ(wid::ControlLooksKept(), kept);
    // A change of one control's state is one look more; the others are served as before.
    other.check->setChecked(true);
    pair.change([](Panel& p) { p.check->setChecked(true); });
    EXPECT_TRUE(pair.ownPicture() == other.ground.grab().toImage());
    // Both kept panels were changed, but only the other one has been drawn since, and its check
    // box adds the single new look. The first test renames its check box before ticking it, so it
    // cannot have stored this caption ticked already.
    EXPECT_EQ(wid::ControlLooksKept(), kept + 1);
}

TEST(ControlLook, AnotherStyleIsDrawnByItselfAndOnlyKeptWhereItIsSteady)
{
    for (const char* name : {"windows", "fusion"}) {
        // A widget does not take ownership of a style given to it. The style is declared before
        // the pair so that it is destroyed after the widgets that use it.
        std::unique_ptr<QStyle> style(QStyleFactory::create(QLatin1String(name)));
        ASSERT_TRUE(style) << name;
        Pair pair;
        pair.change([&](Panel& p) {
            // A style set on a widget is not passed on to its children, so setting it on the
            // ground would leave the controls as they were.
            for (QWidget* w : p.controls())
                w->setStyle(style.get());
        });
        const qsizetype before = wid::ControlLooksKept();
        const QImage own = pair.ownPicture();
        EXPECT_TRUE(own == pair.keptPicture()) << name;
        EXPECT_TRUE(own == pair.keptPicture()) << name << ", from the store";
        // Asks only that the store grew, not by how much, since a control need not have its look
        // kept under each style.
        EXPECT_GT(wid::ControlLooksKept(), before) << name;
        // The same state under the application's style is not served the other style's look.
        pair.change([&](Panel& p) {
            for (QWidget* w : p.controls())
                w->setStyle(nullptr);
        });
        EXPECT_TRUE(pair.ownPicture() == pair.keptPicture()) << name << ", style given back";
    }
}

TEST(ControlLook, OnlyTheKeptClassesAreKept)
{
    // Without Q_OBJECT this class reports QLabel's meta-object, so its class name reads the same
    // as that of a plain label. It must still be refused, because a subclass may draw itself
    // differently.
    struct Own : QLabel {
        using QLabel::QLabel;
    } own;
    QWidget plain;
    EXPECT_FALSE(wid::KeepControlLook(&own));
    EXPECT_FALSE(wid::KeepControlLook(&plain));
    EXPECT_FALSE(wid::KeepControlLook(nullptr));
}

TEST(ControlLook, ALineWhoseTextDoesNotFitShowsThePartItsCursorWentTo)
{
    // Two lines with the same text and the cursor in the middle show other parts of it: one came
    // from the end, the other from the start. Neither is served the other's look.
    struct Line {
        QLineEdit own, kept;
        Line()
        {
            for (QLineEdit* l : {&own, &kept}) {
                l->resize(120, 24);
                l->setText(QStringLiteral("АБВГ.715000.000 Привод ленточный"));
            }
            // Only one of the two lines is registered; the other stays the plain control that
            // shows what should be drawn.
            wid::KeepControlLook(&kept);
        }
        void to(int position)
        {
            own.setCursorPosition(position);
            kept.setCursorPosition(position);
        }
        // Besides comparing the two lines, the grab itself matters: painting is what moves the
        // scroll position, so each call leaves the state that the next cursor move starts from.
        QImage drawn()
        {
            const QImage a = own.grab().toImage();
            EXPECT_TRUE(a == kept.grab().toImage());
            return a;
        }
    } fromEnd, fromStart;
    // Each line has to be painted at its own starting point before both go to the middle. Without
    // these two drawings they would arrive with the same scroll position and show the same part.
    fromEnd.drawn();
    fromStart.to(0);
    fromStart.drawn();
    const int middle = int(fromEnd.own.text().size() / 2);
    fromEnd.to(middle);
    fromStart.to(middle);
    EXPECT_FALSE(fromEnd.drawn() == fromStart.drawn()); // the case the test stands on
    // Taken back to the start, both show the start, kept or not, right aligned or not.
    fromEnd.to(0);
    fromStart.to(0);
    EXPECT_TRUE(fromEnd.drawn() == fromStart.drawn());
    for (Line* l : {&fromEnd, &fromStart}) {
        l->own.setAlignment(Qt::AlignRight);
        l->kept.setAlignment(Qt::AlignRight);
        // The two lines are again drawn at different places, the end of the text and position 3,
        // so that going back to 0 starts from different scroll positions under right alignment
        // too.
        l->to(l == &fromEnd ? int(l->own.text().size()) : 3);
        l->drawn();
        l->to(0);
    }
    EXPECT_TRUE(fromEnd.drawn() == fromStart.drawn());
}

TEST(ControlLook, ALineServedFromTheStoreGoesOnAsItsOwnDrawingWould)
{
    // A line's drawing moves its text's scroll on from where the last left it. A line emptied
    // after a long text is not served the look of a line that was always empty: its next long
    // text shows the part its own drawing would.
    const QString longer = QStringLiteral("АБВГ.715000.000 Привод ленточного конвейера");
    const QString shorter = QStringLiteral("АБВГ.715000.000 Привод цепной");
    // The first line exists only to put the look of an always empty line into the store, the
    // second is the unregistered reference, and the third is the one under test.
    QLineEdit fresh, own, kept;
    for (QLineEdit* l : {&fresh, &own, &kept})
        l->resize(120, 24);
    wid::KeepControlLook(&fresh);
    wid::KeepControlLook(&kept);
    fresh.grab();
    fresh.grab();
    // The empty texts between the long ones are the point: the kept line could be served the empty
    // look stored above, and the text that follows would then reveal a scroll position that had
    // not moved as in the reference line.
    for (const QString& text : {longer, QString(), shorter, QString(), longer}) {
        own.setText(text);
        kept.setText(text);
        EXPECT_TRUE(own.grab().toImage() == kept.grab().toImage()) << text.size();
        EXPECT_TRUE(own.grab().toImage() == kept.grab().toImage()) << text.size() << ", again";
    }
}
