// A menu bar drawn from its kept look: the same pixels as its own drawing in every state the
// look is kept for and after each change; the changes of its entries held back and measured once.

#include "platform/widgets/MenuBarLook.h"

#include <QAction>
#include <QCoreApplication>
#include <QImage>
#include <QMenu>
#include <QMenuBar>
#include <QPalette>
#include <functional>
#include <gtest/gtest.h>

namespace {

const char* const kBarTitles[] = {"&Файл", "&Вид", "Специфицируемая с&борка", "&Компонент сборки",
                                  "&Настройка"};

void fillBar(QMenuBar& bar)
{
    for (const char* title : kBarTitles)
        bar.addMenu(QString::fromUtf8(title))->addAction(QStringLiteral("Пункт"));
}

// Two bars alike, one drawing from its kept look.
struct BarPair {
    QMenuBar own, kept;
    BarPair()
    {
        wid::KeepMenuBarLook(&kept);
        for (QMenuBar* b : {&own, &kept}) {
            fillBar(*b);
            b->resize(700, b->sizeHint().height());
            b->show();
        }
    }
    void change(const std::function<void(QMenuBar&)>& f)
    {
        f(own);
        f(kept);
    }
    // The bars as drawn: the kept one draws itself first, then from its picture once it is taken.
    bool same()
    {
        const QImage a = own.grab().toImage();
        const QImage b = kept.grab().toImage();
        QCoreApplication::processEvents();
        const QImage c = kept.grab().toImage();
        return !a.isNull() && a == b && b == c;
    }
};

} // namespace

TEST(MenuBarLook, AKeptLookIsTheBarsOwnDrawingInEveryStateAndAfterEachChange)
{
    const struct {
        const char* what;
        std::function<void(QMenuBar&)> change;
    } steps[] = {
        {"at rest", [](QMenuBar&) {}},
        {"a menu off", [](QMenuBar& b) { b.actions().at(1)->setEnabled(false); }},
        {"all off",
         [](QMenuBar& b) {
             for (QAction* a : b.actions())
                 a->setEnabled(false);
         }},
        {"all on",
         [](QMenuBar& b) {
             for (QAction* a : b.actions())
                 a->setEnabled(true);
         }},
        {"other title", [](QMenuBar& b) { b.actions().at(2)->setText(QStringLiteral("Сборка")); }},
        {"a menu hidden", [](QMenuBar& b) { b.actions().at(3)->setVisible(false); }},
        {"a menu added", [](QMenuBar& b) { b.addMenu(QStringLiteral("&?")); }},
        {"the bar off", [](QMenuBar& b) { b.setEnabled(false); }},
        {"the bar on", [](QMenuBar& b) { b.setEnabled(true); }},
        {"other colours",
         [](QMenuBar& b) {
             QPalette p = b.palette();
             p.setColor(QPalette::Window, QColor(200, 230, 200));
             p.setColor(QPalette::ButtonText, QColor(120, 20, 20));
             b.setPalette(p);
         }},
        {"see-through ground",
         [](QMenuBar& b) {
             QPalette p = b.palette();
             p.setColor(QPalette::Window, QColor(200, 230, 200, 90));
             b.setPalette(p);
         }},
        {"other font",
         [](QMenuBar& b) {
             QFont f = b.font();
             f.setPointSize(f.pointSize() + 3);
             b.setFont(f);
         }},
        {"narrower", [](QMenuBar& b) { b.resize(260, b.height()); }},
        {"right to left", [](QMenuBar& b) { b.setLayoutDirection(Qt::RightToLeft); }},
    };
    BarPair bars;
    for (const auto& step : steps) {
        bars.change(step.change);
        EXPECT_TRUE(bars.same()) << step.what;
    }
}

TEST(MenuBarLook, ChangesHeldBackAreMeasuredAsEachWouldBe)
{
    // One bar takes a run of changes held back, the other each as it comes; both are shown, so
    // that a change is measured at once.
    QMenuBar held, each;
    for (QMenuBar* b : {&held, &each}) {
        fillBar(*b);
        b->resize(700, b->sizeHint().height());
        b->show();
    }
    const auto changes = [](QMenuBar& b) {
        b.actions().at(0)->setText(QStringLiteral("Очень длинное имя меню"));
        b.actions().at(1)->setEnabled(false);
        b.actions().at(3)->setVisible(false);
        b.actions().at(4)->setText(QStringLiteral("&Н"));
    };
    {
        const wid::MenuBarChangesHeld hold(&held);
        changes(held);
    }
    changes(each);
    ASSERT_EQ(held.actions().size(), each.actions().size());
    for (int i = 0; i < held.actions().size(); ++i)
        EXPECT_EQ(held.actionGeometry(held.actions().at(i)),
                  each.actionGeometry(each.actions().at(i)))
            << i;
    EXPECT_EQ(held.sizeHint(), each.sizeHint());
    EXPECT_EQ(held.grab().toImage(), each.grab().toImage());
    // Nothing held: the bar as it was.
    {
        const wid::MenuBarChangesHeld hold(&held);
    }
    EXPECT_EQ(held.grab().toImage(), each.grab().toImage());
}
