// The limit markers of the sections dialog and the splitter between its trees: placing at
// opening, dragging within bounds, the stored positions and the form letter.

#include "SectSupport.h"

#include "core/SpecArrays.h"
#include "platform/runtime/Numbers.h"
#include "platform/widgets/CheckListBox.h"
#include "platform/widgets/PictureBox.h"
#include "platform/widgets/TextBox.h"
#include "platform/widgets/TreeView.h"
#include "ui/specification/LimitMarkerBars.h"
#include "ui/specification/frmSect.h"

#include <QApplication>
#include <QLineEdit>
#include <QMouseEvent>
#include <gtest/gtest.h>
#include <ostream>

namespace {

using velto::ctx;

// Drives the dialog's three limit markers and its splitter with synthetic mouse events, then
// compares their positions, in twips, with the boxes and trees beside them and with the values
// left in the settings. Settings a case depends on have to be in place before openDialog, because
// opening places the markers from them. A second openDialog closes the dialog before it, so a case
// can drag, reopen and see what the stored value does; from then on it works with the reference
// returned last.
struct LimitsWorld : SpecWorld {
    frmSect* d = nullptr;
    LimitsWorld() { open(); }
    frmSect& openDialog()
    {
        if (d) d->cmdClose_Click();
        d = &sect_test::OpenDialog(u("Документация"));
        return *d;
    }
    double stored(const char* key) const
    {
        // EXPECT is used because ASSERT cannot stand in a function that returns a value; a setting
        // that is not a number is reported with its key and the case goes on.
        double v = -1;
        EXPECT_TRUE(rt::TryCDbl(setting(u(key)), v)) << key;
        return v;
    }
    // A press, a move by dx twips (within the control) and a release, as the mouse gives them.
    static void drag(QWidget* w, float dx, float dy)
    {
        // Twips become pixels at 15 to one, so a dx of 510 moves the mouse 34 pixels. Both points
        // are local to the widget.
        const QPointF at(0, 0);
        const QPointF to(dx / 15.0, dy / 15.0);
        QMouseEvent press(QEvent::MouseButtonPress, at, w->mapToGlobal(at), Qt::LeftButton,
                          Qt::LeftButton, Qt::NoModifier);
        QApplication::sendEvent(w, &press);
        QMouseEvent move(QEvent::MouseMove, to, w->mapToGlobal(to), Qt::NoButton, Qt::LeftButton,
                         Qt::NoModifier);
        QApplication::sendEvent(w, &move);
        // The marker may have moved by now, so mapToGlobal can give another screen point than it
        // gave for the move, while the local point stays the same.
        QMouseEvent release(QEvent::MouseButtonRelease, to, w->mapToGlobal(to), Qt::LeftButton,
                            Qt::NoButton, Qt::NoModifier);
        QApplication::sendEvent(w, &release);
    }
    static float offset(QWidget* marker, QWidget* box)
    {
        return velto::WidgetTwips(marker).Left - velto::WidgetTwips(box).Left;
    }
};

} // namespace

TEST(SectLimits, FirstOpeningPlacesTheMarkersHalfwayAndTheSplitterAtHalfTheHeight)
{
    LimitsWorld w;
    frmSect& d = w.openDialog();
    const struct {
        int marker;
        wid::TextBox* box;
    } markers[] = {{0, d.txtNaim}, {1, d.txtPrim}, {2, d.txtNote}};
    for (const auto& m : markers) {
        QWidget* bar = d.picLimit[size_t(m.marker)];
        ASSERT_TRUE(bar) << m.marker;
        EXPECT_EQ(bar->parentWidget(), m.box->parentWidget());
        // Widgets sit on whole pixels, so a computed position that is no multiple of 15 twips is
        // allowed one pixel of tolerance.
        EXPECT_NEAR(w.offset(bar, m.box), velto::WidgetTwips(m.box).Width / 2, 15) << m.marker;
        EXPECT_EQ(bar->toolTip(), u("Примерная правая граница записи"));
    }
    EXPECT_EQ(d.txtVarSp->text(), u("А"));
    // 4597.5 twips are 306.5 pixels: the setting and the field keep the exact figure, while the
    // trees can only come within a pixel of it.
    EXPECT_DOUBLE_EQ(w.stored("LimiterVar"), 4597.5);
    EXPECT_FLOAT_EQ(d.mSplitterTop, 4597.5f);
    const velto::TwipsRect var = velto::WidgetTwips(d.tvVar);
    const velto::TwipsRect sect = velto::WidgetTwips(d.tvSect);
    const velto::TwipsRect list = velto::WidgetTwips(d.lstNaim);
    EXPECT_NEAR(var.Top + var.Height, 4597.5, 15);
    EXPECT_NEAR(sect.Top, 4597.5 + 75, 15);
    EXPECT_NEAR(sect.Top + sect.Height, list.Top + list.Height, 15);
}

TEST(SectLimits, AMarkerStopsAtTheEdgesAndIsStoredAndPlacedAgain)
{
    LimitsWorld w;
    frmSect& d = w.openDialog();
    QWidget* name = d.picLimit[0];
    const float width = velto::WidgetTwips(d.txtNaim).Width;
    LimitsWorld::drag(name, -9000, 0);
    EXPECT_FLOAT_EQ(w.offset(name, d.txtNaim), 0);
    LimitsWorld::drag(name, 90000, 0);
    // On the right the marker's own width counts, so its right edge, not its left one, stops at
    // the edge of the box.
    EXPECT_FLOAT_EQ(w.offset(name, d.txtNaim), width - velto::WidgetTwips(name).Width);
    // Back at the left edge the offset is 0, so the following drag of 510 is also the offset to be
    // stored.
    LimitsWorld::drag(name, -90000, 0);
    LimitsWorld::drag(name, 510, 0);
    EXPECT_DOUBLE_EQ(w.stored("LimitForNaimSect"), 510);
    EXPECT_FALSE(d.mbDragging);
    frmSect& again = w.openDialog();
    EXPECT_FLOAT_EQ(w.offset(again.picLimit[0], again.txtNaim), 510);
}

TEST(SectLimits, TheNoteMarkerOfFormBIsStoredApartAndTheLetterFollowsTheForm)
{
    LimitsWorld w;
    // Both settings must precede the opening: VariantSpec "1" gives the letter Б, and form A's
    // position is where the marker starts.
    ctx().settings->VariantSpec = u("1");
    w.store(u("LimitForPrimSectA"), u("300"));
    frmSect& d = w.openDialog();
    EXPECT_EQ(d.txtVarSp->text(), u("Б"));
    EXPECT_FLOAT_EQ(w.offset(d.picLimit[1], d.txtPrim), 300);
    // 300 + 150 = 450 goes under form B's key, and form A's 300 stays as it was.
    LimitsWorld::drag(d.picLimit[1], 150, 0);
    EXPECT_DOUBLE_EQ(w.stored("LimitForPrimSectB"), 450);
    EXPECT_DOUBLE_EQ(w.stored("LimitForPrimSectA"), 300);
    // The letter box stays centred under the marker.
    const velto::TwipsRect bar = velto::WidgetTwips(d.picLimit[1]);
    const velto::TwipsRect letter = velto::WidgetTwips(d.picVarSp);
    EXPECT_NEAR(letter.Left + letter.Width / 2, bar.Left + bar.Width / 2, 15);
    // The next opening places it from form A's position again, with the letter of form B.
    frmSect& again = w.openDialog();
    EXPECT_FLOAT_EQ(w.offset(again.picLimit[1], again.txtPrim), 300);
    EXPECT_EQ(again.txtVarSp->text(), u("Б"));

    // After the options: form B's marker and the note on one line (no database, no breaks).
    again.txtPrim->setText(u("Допускается\r\nзамена"));
    // Unlike an opening, this places the marker from form B's key, so it goes from 300 to 450.
    again.LimitsSave();
    EXPECT_FLOAT_EQ(w.offset(again.picLimit[1], again.txtPrim), 450);
    EXPECT_EQ(again.txtPrim->Text(), u("Допускается замена"));
    EXPECT_EQ(again.txtVarSp->text(), u("Б"));
}

TEST(SectLimits, TheSplitterKeepsItsDistancesAndLaysOutTheTrees)
{
    LimitsWorld w;
    frmSect& d = w.openDialog();
    // The events are sent one by one instead of through drag, so that the state can be checked
    // while the button is still down.
    QWidget* bar = d.picLimitVar;
    const QPointF at(0, 0);
    QMouseEvent press(QEvent::MouseButtonPress, at, bar->mapToGlobal(at), Qt::LeftButton,
                      Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(bar, &press);
    EXPECT_TRUE(d.mbDragging);
    // 400 pixels are 6000 twips, far past the upper bound, so the splitter stops 75 twips below
    // the top of tvVar.
    const QPointF up(0, -400);
    QMouseEvent move(QEvent::MouseMove, up, bar->mapToGlobal(up), Qt::NoButton, Qt::LeftButton,
                     Qt::NoModifier);
    QApplication::sendEvent(bar, &move);
    EXPECT_FLOAT_EQ(d.mSplitterTop, velto::WidgetTwips(d.tvVar).Top + 75);
    EXPECT_EQ(d.picLimitVar->backColor(), QColor(64, 64, 64));
    // Read before the move down, because the lower bound is expected 150 twips above this edge.
    const float sectBottom = velto::WidgetTwips(d.tvSect).Top + velto::WidgetTwips(d.tvSect).Height;
    const QPointF down(0, 2000);
    QMouseEvent further(QEvent::MouseMove, down, bar->mapToGlobal(down), Qt::NoButton,
                        Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(bar, &further);
    EXPECT_FLOAT_EQ(d.mSplitterTop, sectBottom - 150);
    QMouseEvent release(QEvent::MouseButtonRelease, down, bar->mapToGlobal(down), Qt::LeftButton,
                        Qt::NoButton, Qt::NoModifier);
    QApplication::sendEvent(bar, &release);
    EXPECT_FALSE(d.mbDragging);
    EXPECT_DOUBLE_EQ(w.stored("LimiterVar"), sectBottom - 150);
    const velto::TwipsRect var = velto::WidgetTwips(d.tvVar);
    EXPECT_NEAR(var.Top + var.Height, sectBottom - 150, 15);
}
