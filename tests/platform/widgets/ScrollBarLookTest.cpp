// A scroll bar drawn at rest from its kept look: the same pixels as the style's own drawing, in
// every state the look is kept for and after each change of it.

#include "platform/widgets/ScrollBarLook.h"

#include <QImage>
#include <QPalette>
#include <QScrollBar>
#include <functional>
#include <gtest/gtest.h>

namespace {

// Two bars alike, one drawing from its kept look.
struct Pair {
    QScrollBar own, kept;
    explicit Pair(Qt::Orientation orientation) : own(orientation), kept(orientation)
    {
        wid::KeepScrollBarLook(&kept);
        for (QScrollBar* b : {&own, &kept}) {
            b->resize(orientation == Qt::Vertical ? QSize(16, 300) : QSize(300, 16));
            b->setRange(0, 100);
            b->setPageStep(20);
        }
    }
    void change(const std::function<void(QScrollBar&)>& f)
    {
        f(own);
        f(kept);
    }
    // The bars as drawn (twice for the kept one: its look drawn, then taken from the store).
    bool same()
    {
        const QImage a = own.grab().toImage();
        const QImage b = kept.grab().toImage();
        const QImage c = kept.grab().toImage();
        return !a.isNull() && a == b && b == c;
    }
};

} // namespace

TEST(ScrollBarLook, AKeptLookIsTheStylesOwnDrawingInEveryStateAndAfterEachChange)
{
    const struct {
        const char* what;
        std::function<void(QScrollBar&)> change;
    } steps[] = {
        {"at rest", [](QScrollBar&) {}},
        {"moved", [](QScrollBar& b) { b.setValue(40); }},
        {"at the end", [](QScrollBar& b) { b.setValue(100); }},
        {"longer page", [](QScrollBar& b) { b.setPageStep(60); }},
        {"other range", [](QScrollBar& b) { b.setRange(0, 5); }},
        {"no range", [](QScrollBar& b) { b.setRange(0, 0); }},
        {"back",
         [](QScrollBar& b) {
             b.setRange(0, 100);
             b.setValue(40);
         }},
        {"inverted", [](QScrollBar& b) { b.setInvertedAppearance(true); }},
        {"disabled", [](QScrollBar& b) { b.setEnabled(false); }},
        {"enabled", [](QScrollBar& b) { b.setEnabled(true); }},
        {"other colours",
         [](QScrollBar& b) {
             QPalette p = b.palette();
             p.setColor(QPalette::Button, QColor(200, 60, 60));
             p.setColor(QPalette::Window, QColor(60, 200, 60));
             b.setPalette(p);
         }},
        {"resized", [](QScrollBar& b) { b.resize(b.size() + QSize(1, 1)); }},
        {"right to left", [](QScrollBar& b) { b.setLayoutDirection(Qt::RightToLeft); }},
    };
    for (const Qt::Orientation orientation : {Qt::Vertical, Qt::Horizontal}) {
        Pair bars(orientation);
        for (const auto& step : steps) {
            bars.change(step.change);
            EXPECT_TRUE(bars.same()) << step.what << (orientation == Qt::Vertical ? " |" : " -");
        }
    }
}

TEST(ScrollBarLook, AGradientPaletteIsDrawnByTheStyle)
{
    Pair bars(Qt::Vertical);
    bars.change([](QScrollBar& b) {
        QPalette p = b.palette();
        QLinearGradient g(0, 0, 0, 300);
        g.setColorAt(0, Qt::white);
        g.setColorAt(1, Qt::blue);
        p.setBrush(QPalette::Button, g);
        b.setPalette(p);
    });
    EXPECT_TRUE(bars.same());
    bars.change([](QScrollBar& b) { b.setValue(70); });
    EXPECT_TRUE(bars.same());
}
