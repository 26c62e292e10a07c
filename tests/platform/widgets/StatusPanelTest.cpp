#include "platform/widgets/StatusPanel.h"
#include "platform/runtime/Error.h"

#include <QCoreApplication>
#include <QGuiApplication>
#include <QImage>
#include <QLabel>
#include <QPaintEvent>
#include <QPixmap>
#include <QRegion>
#include <QScreen>
#include <QWidget>
#include <functional>
#include <vector>

#include <gtest/gtest.h>

TEST(StatusBar, PanelsAreNumberedFromOne)
{
    wid::StatusBar bar;
    wid::StatusPanel* first = bar.addPanel(1);
    wid::StatusPanel* second = bar.addPanel(0, 80);
    EXPECT_EQ(bar.panelCount(), 2);
    EXPECT_EQ(bar.panel(1), first);
    EXPECT_EQ(bar.panel(2), second);
    EXPECT_EQ(bar.findChild<wid::StatusPanel*>(QStringLiteral("Panel2")), second);
    EXPECT_EQ(second->minimumWidth(), 80);
    EXPECT_THROW(bar.panel(0), rt::Error);
    EXPECT_THROW(bar.panel(3), rt::Error);
    // Texts are shown as given, never read as markup.
    first->setText(QStringLiteral("<b>Чтение</b>"));
    EXPECT_EQ(first->textFormat(), Qt::PlainText);
}

TEST(StatusBar, KeyedPanelsAreFoundByKeyAndByNumber)
{
    wid::StatusBar bar;
    bar.addPanel(1);
    wid::StatusPanel* rec = bar.addPanel(QStringLiteral("rec"), 0, 60);
    wid::StatusPanel* state = bar.addPanel(QStringLiteral("state"), 1);
    EXPECT_EQ(bar.panel(QStringLiteral("rec")), rec);
    EXPECT_EQ(bar.panel(QStringLiteral("state")), state);
    EXPECT_EQ(bar.panel(3), state);
    EXPECT_TRUE(bar.hasPanel(QStringLiteral("rec")));
    EXPECT_FALSE(bar.hasPanel(QStringLiteral("Rec")));
    EXPECT_THROW(bar.panel(QStringLiteral("none")), rt::Error);
    EXPECT_THROW(bar.addPanel(QStringLiteral("rec")), rt::Error);
    EXPECT_EQ(bar.panelCount(), 3);
}

TEST(StatusBar, PanelPictureSitsBeforeTheTextAndGoesAgain)
{
    wid::StatusBar bar;
    wid::StatusPanel* rec = bar.addPanel(QStringLiteral("rec"));
    rec->setText(QStringLiteral("12 / 40"));
    EXPECT_FALSE(rec->hasPicture());
    QPixmap pic(16, 16);
    pic.fill(Qt::red);
    rec->setPicture(pic);
    EXPECT_TRUE(rec->hasPicture());
    EXPECT_EQ(rec->picture().size(), QSize(16, 16));
    // the text keeps its place beside the picture instead of being replaced by it
    EXPECT_EQ(rec->text(), QStringLiteral("12 / 40"));
    EXPECT_GE(rec->indent(), 16);
    rec->clearPicture();
    EXPECT_FALSE(rec->hasPicture());
    EXPECT_EQ(rec->text(), QStringLiteral("12 / 40"));
}

TEST(StatusBar, DatabasePanelShowsTheNameWithThePathAsTip)
{
    wid::StatusBar bar;
    bar.addPanel(QStringLiteral("state"), 1);
    EXPECT_THROW(bar.showDatabase(QStringLiteral("BAZA.db"), QStringLiteral("/d/BAZA.db")),
                 rt::Error);
    wid::StatusPanel* db = bar.addPanel(wid::StatusBar::databaseKey());
    bar.showDatabase(QStringLiteral("BAZA.db"), QStringLiteral("/d/DATA/BAZA.db"));
    EXPECT_EQ(db->text(), QStringLiteral("BAZA.db"));
    EXPECT_EQ(db->toolTip(), QStringLiteral("/d/DATA/BAZA.db"));
}

// An operation below the windows sees only the reporter: what it writes through it shows in
// the panels, and the picture it clears goes from the panel.
TEST(StatusBar, ReportsThroughTheRuntimeInterface)
{
    wid::StatusBar bar;
    wid::StatusPanel* first = bar.addPanel(1);
    wid::StatusPanel* rec = bar.addPanel(QStringLiteral("rec"));
    QPixmap pic(16, 16);
    pic.fill(Qt::red);
    rec->setPicture(pic);

    rt::StatusReporter& reporter = bar;
    EXPECT_TRUE(reporter.hasPanel(QStringLiteral("rec")));
    EXPECT_FALSE(reporter.hasPanel(QStringLiteral("state")));
    EXPECT_THROW(reporter.panel(QStringLiteral("state")), rt::Error);
    EXPECT_THROW(reporter.panel(3), rt::Error);
    reporter.panel(1)->setText(QStringLiteral("<i>проект.xlsx</i>"));
    rt::StatusLine* line = reporter.panel(QStringLiteral("rec"));
    line->setText(QStringLiteral("3 / 7"));
    line->clearPicture();
    EXPECT_EQ(first->text(), QStringLiteral("<i>проект.xlsx</i>"));
    EXPECT_EQ(line->text(), QStringLiteral("3 / 7"));
    EXPECT_EQ(rec->text(), QStringLiteral("3 / 7"));
    EXPECT_FALSE(rec->hasPicture());
}

// A highlighted line shows the highlight colour and its own colour after, a window's label
// lent as a line as much as a panel; a second "on" keeps the label's own colour to go back to.
TEST(StatusBar, HighlightedLinesGoBackToTheirOwnColour)
{
    QLabel label;
    label.setForegroundRole(QPalette::BrightText);
    wid::LabelLine lent(&label);
    wid::StatusBar bar;
    wid::StatusPanel* panel = bar.addPanel(QStringLiteral("rec"));
    const QPalette::ColorRole own = panel->foregroundRole();
    for (rt::StatusLine* line :
         {static_cast<rt::StatusLine*>(&lent), static_cast<rt::StatusLine*>(panel)}) {
        line->setHighlighted(true);
        line->setHighlighted(true);
        line->setText(QStringLiteral("5"));
    }
    EXPECT_EQ(label.foregroundRole(), QPalette::Highlight);
    EXPECT_EQ(panel->foregroundRole(), QPalette::Highlight);
    EXPECT_EQ(label.text(), QStringLiteral("5"));
    EXPECT_EQ(lent.text(), QStringLiteral("5"));
    lent.setHighlighted(false);
    panel->setHighlighted(false);
    EXPECT_EQ(label.foregroundRole(), QPalette::BrightText);
    EXPECT_EQ(panel->foregroundRole(), own);
    // A line without its label shows nothing and says nothing.
    wid::LabelLine none(nullptr);
    none.setText(QStringLiteral("x"));
    none.setHighlighted(true);
    EXPECT_TRUE(none.text().isEmpty());
}

namespace {

// A status bar laid out as the specification window lays out its own: the record panel and the
// database panel of at least 150 pixels, the state panel taking the rest.
struct ShownBar {
    QWidget window;
    wid::StatusBar* bar;
    wid::StatusPanel* rec;
    wid::StatusPanel* state;
    wid::StatusPanel* db;
    explicit ShownBar(int width)
    {
        bar = new wid::StatusBar(&window);
        rec = bar->addPanel(QStringLiteral("rec"), 0, 150);
        state = bar->addPanel(QStringLiteral("state"), 1);
        db = bar->addPanel(wid::StatusBar::databaseKey(), 0, 150);
        window.resize(width, 40);
        bar->setGeometry(0, 0, width, 24);
        window.show();
        QCoreApplication::processEvents();
    }
    std::vector<QRect> geometries() const
    {
        return {rec->geometry(), state->geometry(), db->geometry()};
    }
};

// What QLabel shows, whatever the panel keeps for later.
QString shownText(wid::StatusPanel* panel)
{
    return static_cast<QLabel*>(panel)->text();
}

} // namespace

// The texts a long operation writes between two event passes: the panel answers the last at
// once, and one pass later shows it, laid out and drawn as the bar lays out and draws that text
// written alone, a state text longer than the bar has room for as well.
TEST(StatusBar, TextsWrittenBetweenPassesShowTheLastAtTheNextPass)
{
    const QString longName = QStringLiteral("Кронштейн крепления кожуха защитного ").repeated(6);
    const struct {
        QString rec, state;
    } cases[] = {
        {QStringLiteral("1999 / 2000"), QStringLiteral("Найдено  00  >  \"Вал:1\"...")},
        {QStringLiteral("7 / 12"), QStringLiteral("Найдено  01  >  \"%1\"...").arg(longName)},
        {QString(), QString()},
    };
    for (const auto& c : cases) {
        ShownBar written(700), alone(700);
        for (int i = 1; i <= 50; ++i) {
            written.rec->setText(QStringLiteral("%1 / 2000").arg(i));
            written.state->setText(QStringLiteral("Найдено  00  >  \"Деталь:%1\"...").arg(i));
        }
        written.rec->setText(c.rec);
        written.state->setText(c.state);
        EXPECT_EQ(written.rec->text(), c.rec);
        EXPECT_EQ(written.state->text(), c.state);

        // The bar it is compared with: the same texts put into the labels as they come.
        static_cast<QLabel*>(alone.rec)->setText(c.rec);
        static_cast<QLabel*>(alone.state)->setText(c.state);

        QCoreApplication::processEvents();
        QCoreApplication::processEvents();
        EXPECT_EQ(shownText(written.rec), c.rec);
        EXPECT_EQ(shownText(written.state), c.state);
        EXPECT_EQ(written.geometries(), alone.geometries()) << c.state.toStdString();
        EXPECT_EQ(written.rec->grab().toImage(), alone.rec->grab().toImage());
        EXPECT_EQ(written.state->grab().toImage(), alone.state->grab().toImage());
    }
}

// One pass shows the last text and lays the bar out for it: the pass that follows the writes,
// not the one after it. The record panel's last text is wider than its least width, so that the
// bar's layout depends on it.
TEST(StatusBar, OnePassShowsAndLaysOutTheLastText)
{
    const QString wide = QStringLiteral("Файл: /d/Изделие/Детали/АБВГ.715100.001-01 Вал.ipt");
    const QString state = QStringLiteral("Найдено  00  >  \"Ось:1\"...");
    ShownBar written(900), alone(900);
    // The state panel written first: the bar's layout is asked for before the record panel
    // writes its first text.
    written.state->setText(state);
    written.rec->setText(QStringLiteral("1 / 9"));
    written.rec->setText(wide);
    static_cast<QLabel*>(alone.state)->setText(state);
    static_cast<QLabel*>(alone.rec)->setText(wide);
    QCoreApplication::processEvents();
    EXPECT_EQ(shownText(written.rec), wide);
    EXPECT_GT(alone.rec->width(), 150);
    EXPECT_EQ(written.geometries(), alone.geometries());
}

// A text put into the label past the panel, or the panel emptied, is newer than the text kept
// for the next pass; a text written after it is newer again.
TEST(StatusBar, ATextPutPastThePanelIsNewerThanTheKeptOne)
{
    wid::StatusBar bar;
    wid::StatusPanel* p = bar.addPanel(QStringLiteral("state"), 1);
    auto* label = static_cast<QLabel*>(p);

    p->setText(QStringLiteral("A"));
    p->setText(QStringLiteral("B"));
    label->setText(QStringLiteral("X"));
    EXPECT_EQ(p->text(), QStringLiteral("X"));
    QCoreApplication::processEvents();
    EXPECT_EQ(label->text(), QStringLiteral("X"));

    p->setText(QStringLiteral("C"));
    label->setText(QStringLiteral("Y"));
    p->setText(QStringLiteral("D"));
    EXPECT_EQ(label->text(), QStringLiteral("D"));
    p->setText(QStringLiteral("E"));
    QCoreApplication::processEvents();
    EXPECT_EQ(label->text(), QStringLiteral("E"));

    p->setText(QStringLiteral("F"));
    p->setText(QStringLiteral("G"));
    p->clear();
    EXPECT_TRUE(p->text().isEmpty());
    QCoreApplication::processEvents();
    EXPECT_TRUE(label->text().isEmpty());
}

// A paint asked for before the pass (a repaint of the bar) shows the last text written.
TEST(StatusBar, APaintBeforeThePassShowsTheLastText)
{
    ShownBar written(600), alone(600);
    written.state->setText(QStringLiteral("Считывание..."));
    written.state->setText(QStringLiteral("Найдено  00  >  \"Втулка:2\"..."));
    static_cast<QLabel*>(alone.state)->setText(QStringLiteral("Найдено  00  >  \"Втулка:2\"..."));
    const QImage painted = written.state->grab().toImage();
    EXPECT_EQ(shownText(written.state), QStringLiteral("Найдено  00  >  \"Втулка:2\"..."));
    EXPECT_EQ(painted, alone.state->grab().toImage());
}

namespace {

// The bar as Qt has it: painted whole after each of its layouts.
class WholePaintedBar : public wid::StatusBar {
public:
    QRegion painted;

protected:
    bool event(QEvent* e) override
    {
        if (e->type() == QEvent::Paint) painted += static_cast<QPaintEvent*>(e)->region();
        return QStatusBar::event(e);
    }
};

class CountedBar : public wid::StatusBar {
public:
    QRegion painted;

protected:
    bool event(QEvent* e) override
    {
        if (e->type() == QEvent::Paint) painted += static_cast<QPaintEvent*>(e)->region();
        return wid::StatusBar::event(e);
    }
};

// A window with a bar of three panels along its bottom, as the program's windows have.
struct BarWindow {
    explicit BarWindow(wid::StatusBar* b) : bar(b)
    {
        window.resize(520, 80);
        bar->setParent(&window);
        bar->setGeometry(0, 56, 520, 24);
        bar->addPanel(QStringLiteral("rec"), 0, 90);
        bar->addPanel(QStringLiteral("state"), 1);
        bar->addPanel(wid::StatusBar::databaseKey(), 0, 120);
        window.show();
    }
    // What the window shows on the screen: its painted pixels as they stand, not painted anew.
    QImage shown() const
    {
        settle();
        return QGuiApplication::primaryScreen()->grabWindow(window.winId()).toImage();
    }
    static void settle()
    {
        for (int i = 0; i < 4; ++i) {
            QCoreApplication::sendPostedEvents();
            QCoreApplication::processEvents();
        }
    }
    QWidget window;
    wid::StatusBar* bar;
};

} // namespace

TEST(StatusBar, ShowsWhatAWholePaintedBarShowsAfterEachChange)
{
    auto* whole = new WholePaintedBar;
    auto* counted = new CountedBar;
    BarWindow old(whole), now(counted);
    QPixmap pic(16, 16);
    pic.fill(Qt::darkGreen);
    using Step = std::function<void(wid::StatusBar&)>;
    const std::vector<std::pair<const char*, Step>> steps = {
        {"a state text",
         [](wid::StatusBar& b) {
             b.panel(QStringLiteral("state"))->setText(QStringLiteral("Чтение сборки"));
         }},
        {"another of its width",
         [](wid::StatusBar& b) {
             b.panel(QStringLiteral("state"))->setText(QStringLiteral("Чтение детали 12 из 40"));
         }},
        {"a record count",
         [](wid::StatusBar& b) {
             b.panel(QStringLiteral("rec"))->setText(QStringLiteral("12 / 40"));
         }},
        {"a picture before it",
         [&pic](wid::StatusBar& b) { b.panel(QStringLiteral("rec"))->setPicture(pic); }},
        {"a count wider than its panel",
         [](wid::StatusBar& b) {
             b.panel(QStringLiteral("rec"))->setText(QStringLiteral("1 200 000 / 1 200 000"));
         }},
        {"the database",
         [](wid::StatusBar& b) {
             b.showDatabase(QStringLiteral("BAZA.db"), QStringLiteral("/p/BAZA.db"));
         }},
        {"a text of two lines",
         [](wid::StatusBar& b) {
             b.panel(QStringLiteral("state"))->setText(QStringLiteral("Первая\nвторая"));
         }},
        {"one line again",
         [](wid::StatusBar& b) {
             b.panel(QStringLiteral("state"))->setText(QStringLiteral("Готово"));
         }},
        {"a panel hidden", [](wid::StatusBar& b) { b.panel(QStringLiteral("rec"))->hide(); }},
        {"shown again", [](wid::StatusBar& b) { b.panel(QStringLiteral("rec"))->show(); }},
        {"the picture gone",
         [](wid::StatusBar& b) { b.panel(QStringLiteral("rec"))->clearPicture(); }},
        {"an empty state", [](wid::StatusBar& b) { b.panel(QStringLiteral("state"))->clear(); }},
    };
    ASSERT_EQ(old.shown(), now.shown());
    for (const auto& [what, step] : steps) {
        step(*old.bar);
        step(*now.bar);
        EXPECT_EQ(old.shown(), now.shown()) << what;
    }
    // A new text in the same place paints its panel only, not the bar around it.
    counted->painted = whole->painted = QRegion();
    for (wid::StatusBar* b : {old.bar, now.bar})
        b->panel(QStringLiteral("state"))->setText(QStringLiteral("Чтение детали 13 из 40"));
    EXPECT_EQ(old.shown(), now.shown());
    EXPECT_EQ(whole->painted, QRegion(whole->rect()));
    EXPECT_FALSE(counted->painted.isEmpty());
    EXPECT_TRUE(QRegion(counted->panel(QStringLiteral("state"))->geometry())
                    .contains(counted->painted.boundingRect()));
}

// A panel's size hints are the label's own measure in its state now, the same text measured
// before in another state or another panel taken for none of them: its text, font, picture
// and margin each change them.
TEST(StatusBar, APanelIsSizedAsAPlainLabelWithItsTextFontAndPicture)
{
    wid::StatusBar bar;
    wid::StatusPanel* a = bar.addPanel(1);
    wid::StatusPanel* b = bar.addPanel(0, 40);
    QPixmap picture(16, 16);
    picture.fill(Qt::red);
    QFont bigger = a->font();
    bigger.setPointSizeF(bigger.pointSizeF() * 2);
    // The label's own measure, which it makes again after each change.
    const auto same = [](wid::StatusPanel* panel) {
        EXPECT_EQ(panel->sizeHint(), panel->QLabel::sizeHint())
            << panel->QLabel::text().toStdString();
        EXPECT_EQ(panel->minimumSizeHint(), panel->QLabel::minimumSizeHint());
    };
    const QString texts[] = {QString(), QStringLiteral("1598 / 1598"),
                             QStringLiteral("Считывание текущих номеров позиций...")};
    for (const QString& text : texts)
        for (wid::StatusPanel* panel : {a, b, a}) {
            panel->setText(text);
            QCoreApplication::processEvents();
            same(panel);
            panel->setPicture(picture);
            same(panel);
            panel->setFont(bigger);
            same(panel);
            panel->setMargin(3);
            same(panel);
            panel->clearPicture();
            panel->setFont(bar.font());
            panel->setMargin(0);
            same(panel);
        }
}
