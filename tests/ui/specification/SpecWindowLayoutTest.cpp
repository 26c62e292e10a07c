/*
 * Checks where the specification window puts its panels: at the first start, after a resize, when
 * maximised, during a splitter drag and in database mode. The fixture points the shared context at
 * a temporary settings folder before a window exists; open() then gives the window a pretended
 * screen, loads it and runs the waiting events. Many expected places are sums of other controls'
 * places, in twips at 15 to a pixel, so panels that must touch are compared edge against edge.
 * Simulated mouse events drive the splitter, and the loops over the form setting delete their
 * window before opening the next.
 */
#include "ui/specification/frmSpec.h"

#include "core/Context.h"
#include "core/Settings.h"
#include "platform/system/SettingsStore.h"
#include "platform/widgets/GridView.h"
#include "platform/widgets/ImageList.h"
#include "platform/widgets/ListView.h"
#include "platform/widgets/PictureBox.h"
#include "platform/widgets/StatusPanel.h"
#include "platform/widgets/TabStrip.h"
#include "support/TestSupport.h"
#include "support/WidgetFit.h"
#include "ui/specification/SpecWidgets.h"

#include <QApplication>
#include <QFrame>
#include <QImage>
#include <QLineEdit>
#include <QMouseEvent>
#include <QPointer>
#include <QTemporaryDir>
#include <gtest/gtest.h>
#include <memory>

using velto::ctx;

namespace {

// The window shown at once (no load dialog) on a settings store of its own.
class SpecWindowLayout : public ::testing::Test {
protected:
    // Runs before a window exists, since the form setting has to be in place when open() loads
    // one. "0" shows the form-A grid; a test that wants form B writes "1" before it calls open().
    SpecWindowLayout()
    {
        ctx().settingsStore = std::make_shared<sys::SettingsStore>(dir.path());
        ctx().ProgramFolder = dir.path();
        ctx().settings->StatrtSpecWindow = QStringLiteral("1");
        ctx().settings->VariantSpec = QStringLiteral("0");
    }
    // Deleting here takes the window down before the members, so the temporary folder and the
    // message responder outlive it. A test that has already deleted its window leaves w null, and
    // the delete then does nothing.
    ~SpecWindowLayout() override { delete w; }

    // On a screen of 1920 x 1080 the window opens at its default size.
    frmSpec& open(QRect screen = QRect(0, 0, 1920, 1080))
    {
        // The former window is not deleted here, so a test that opens several must delete each one
        // before the next call.
        w = new frmSpec;
        // Set before Load(), which sizes the window. The lambda copies the rectangle because it is
        // kept beyond this call.
        w->testScreen = [screen] { return screen; };
        w->Load();
        QApplication::processEvents();
        return *w;
    }

    // A mouse event on the splitter at x pixels in its own coordinates.
    static void mouse(QWidget* target, QEvent::Type type, Qt::MouseButton button, int x)
    {
        // x may be far outside the splitter, even negative. It counts from the splitter's present
        // left edge, so the same x means another place once the splitter has moved.
        const QPointF at(x, 10);
        // Qt reports the buttons still down after the event: none on a release, the pressed one on
        // a press. A move carries whatever the caller passes, so NoButton makes a plain hover.
        const Qt::MouseButtons held = type == QEvent::MouseButtonRelease ? Qt::NoButton
                                      : type == QEvent::MouseMove        ? Qt::MouseButtons(button)
                                                                         : button;
        QMouseEvent e(type, at, target->mapToGlobal(at), button, held, Qt::NoModifier);
        // Delivered at once and not queued, so a test can read the window's state on its next
        // line.
        QApplication::sendEvent(target, &e);
    }

    QTemporaryDir dir;
    testing_support::ScriptedResponder messages;
    // Becomes null by itself when the window is deleted, which is what lets the loops delete it
    // and the destructor delete again.
    QPointer<frmSpec> w;
};

} // namespace

TEST_F(SpecWindowLayout, ResizeBelowTheMinimumSpringsBack)
{
    // 600 pixels is below the minimum width of 905 (13575 / 15), while 900 is a permitted height,
    // so only the width has to be corrected. The events run before the check so that the window
    // has answered the resize.
    frmSpec& f = open();
    f.resize(600, 900);
    QApplication::processEvents();
    EXPECT_GE(f.frameGeometry().width(), 905); // 13575 twips
    EXPECT_GE(f.frameGeometry().height(), 900);

    // The opposite case: the width of 1000 is allowed and must survive unchanged while the height
    // of 300 goes back to at least 600 (9000 / 15).
    f.resize(1000, 300);
    QApplication::processEvents();
    EXPECT_EQ(f.width(), 1000);
    EXPECT_GE(f.frameGeometry().height(), 600); // 9000 twips
}

TEST_F(SpecWindowLayout, ResizeStretchesTheFrameAndKeepsTheBarsAtTheEdges)
{
    frmSpec& f = open();
    f.resize(1100, 800);
    QApplication::processEvents();
    const float clientWidth = float(velto::PixelsToTwips(f.centralWidget()->width()));
    const float clientHeight = float(velto::PixelsToTwips(f.centralWidget()->height()));
    const velto::TwipsRect frame = f.twips(f.fraOccu);
    const velto::TwipsRect status = f.twips(f.sbOccu);
    EXPECT_FLOAT_EQ(frame.Width, clientWidth);
    // The chain is checked from the bottom up: the status bar ends at the client's edge, the frame
    // ends where the status bar begins, and the list ends with the frame, leaving no gap between
    // them.
    EXPECT_FLOAT_EQ(status.Top + status.Height, clientHeight);
    EXPECT_FLOAT_EQ(frame.Top + frame.Height, status.Top);
    const velto::TwipsRect list = f.twips(f.lvOccu);
    // The list is placed in the frame's own coordinates, so its bottom is compared with the
    // frame's height and not with the frame's bottom edge.
    EXPECT_FLOAT_EQ(list.Top + list.Height, frame.Height);
    EXPECT_FLOAT_EQ(f.twips(f.fgSpec[0]).Height, list.Height);
    EXPECT_FLOAT_EQ(f.twips(f.picSplitter).Left, list.Left + list.Width);
}

TEST_F(SpecWindowLayout, MaximisedFormAGridTouchesTheFrameRightEdge)
{
    frmSpec& f = open();
    f.showMaximized();
    QApplication::processEvents();
    if (!f.isMaximized()) GTEST_SKIP() << "the platform does not maximise windows";
    const velto::TwipsRect frame = f.twips(f.fraOccu);
    const velto::TwipsRect grid = f.twips(f.fgSpec[0]);
    EXPECT_FLOAT_EQ(grid.Left + grid.Width, frame.Width);
    // The 75 twips, 5 pixels, are the strip between list and grid where the splitter lies. With a
    // frame of 20000 and a grid of 7770, the list would get 12155.
    EXPECT_FLOAT_EQ(f.twips(f.lvOccu).Width, frame.Width - grid.Width - 75);
}

TEST_F(SpecWindowLayout, RightButtonStartsNoDragAndAMoveWithoutPressMovesNothing)
{
    frmSpec& f = open();
    const float left = f.twips(f.picSplitter).Left;
    // 200 pixels to the left is far enough that a drag wrongly begun would show in the splitter's
    // place.
    mouse(f.picSplitter, QEvent::MouseMove, Qt::NoButton, -200);
    mouse(f.picSplitter, QEvent::MouseButtonPress, Qt::RightButton, 2);
    // The flag stays down after a right press, so the move and the release that follow find no
    // drag to carry on or finish.
    EXPECT_FALSE(f.mbDrag);
    mouse(f.picSplitter, QEvent::MouseMove, Qt::RightButton, -200);
    EXPECT_FLOAT_EQ(f.twips(f.picSplitter).Left, left);
    mouse(f.picSplitter, QEvent::MouseButtonRelease, Qt::RightButton, -200);
    EXPECT_FLOAT_EQ(f.twips(f.picSplitter).Left, left);
}

// A drag to the far left with a grid wide enough to allow it stops at the end of the first
// execution tab, and the release lays the panels out there.
TEST_F(SpecWindowLayout, DragToTheFarLeftStopsAtTheEndOfTheFirstTab)
{
    ctx().settings->VariantSpec = QStringLiteral("1");
    frmSpec& f = open();
    ASSERT_FALSE(f.fgSpec[1]->isHidden());
    const velto::TwipsRect tabs = f.twips(f.tsVars);
    // The place where the splitter would stand if the grid kept its present width and touched the
    // frame's right edge, less the 75-twip strip.
    const float lowerB = f.twips(f.fraOccu).Width - f.twips(f.fgSpec[1]).Width - 75;
    QString caption = QStringLiteral("Исполнение");
    f.tsVars->addTabItem(caption);
    f.tsVars->addTabItem(QStringLiteral("-01"));
    // Lengthens the first caption until its tab ends at least 300 twips right of lowerB. From
    // there the grid still reaches the frame's edge, so the tab's end is the limit the drag meets.
    // tabRect() counts tabs from 0 and setCaption() from 1; both mean the first tab here.
    while (tabs.Left + float(velto::PixelsToTwips(f.tsVars->tabRect(0).width())) < lowerB + 300) {
        caption += QStringLiteral(" исполнение");
        f.tsVars->setCaption(1, caption);
    }
    const float tabEnd = tabs.Left + float(velto::PixelsToTwips(f.tsVars->tabRect(0).width()));

    mouse(f.picSplitter, QEvent::MouseButtonPress, Qt::LeftButton, 2);
    EXPECT_TRUE(f.mbDrag);
    // 3000 pixels left is far beyond the window, so the place reached is the limit itself.
    mouse(f.picSplitter, QEvent::MouseMove, Qt::LeftButton, -3000);
    EXPECT_FLOAT_EQ(f.twips(f.picSplitter).Left, tabEnd);
    EXPECT_EQ(f.picSplitter->backColor(), QColor(64, 64, 64));
    EXPECT_NE(f.twips(f.lvOccu).Width, tabEnd) << "nothing else moves during the drag";

    // The splitter has already moved to tabEnd, and x counts from its own edge, so 0 asks for no
    // further movement. Only now do the list and the grid take their new widths.
    mouse(f.picSplitter, QEvent::MouseButtonRelease, Qt::LeftButton, 0);
    EXPECT_FALSE(f.mbDrag);
    EXPECT_FLOAT_EQ(f.twips(f.lvOccu).Width, tabEnd);
    EXPECT_FLOAT_EQ(f.twips(f.fgSpec[1]).Left, tabEnd + 75);
    EXPECT_NE(f.picSplitter->backColor(), QColor(64, 64, 64));
}

TEST_F(SpecWindowLayout, DatabaseModeResizeStretchesOnlyTheListAndItsFirstColumn)
{
    frmSpec& f = open();
    f.mnuViewEditData_Click();
    // Taken after the mode is switched on, so the comparison at the end sees the effect of the
    // resize alone.
    const float gridLeft = f.twips(f.fgSpec[0]).Left;
    const float splitterLeft = f.twips(f.picSplitter).Left;
    f.resize(1200, 800);
    QApplication::processEvents();
    const velto::TwipsRect list = f.twips(f.lvOccu);
    EXPECT_FLOAT_EQ(list.Width, f.twips(f.fraOccu).Width);
    // The tolerance of 15 twips is one pixel, for the rounding between twips and whole pixels.
    EXPECT_NEAR(f.lvOccu->columnWidthTwips(1), list.Width, 15);
    EXPECT_FLOAT_EQ(f.twips(f.fgSpec[0]).Left, gridLeft);
    EXPECT_FLOAT_EQ(f.twips(f.picSplitter).Left, splitterLeft);
}

// At the first start, at its default size, every control the window shows lies inside it.
// At the first start every caption is whole and every access key underlined: the name and
// note labels once showed «&Наименование: 2» and «&Примечание:».
TEST_F(SpecWindowLayout, AtTheFirstStartEveryCaptionIsWholeAndNoAmpersandShows)
{
    for (const char* variant : {"0", "1"}) {
        ctx().settings->VariantSpec = QString::fromLatin1(variant);
        frmSpec& f = open();
        f.show();
        QApplication::processEvents();
        // Two lines of name and a note are entered because the labels' captions can change with
        // the text in their boxes.
        f.txtNaim->setPlainText(QStringLiteral("Вал\nступенчатый"));
        f.txtPrim->setPlainText(QStringLiteral("Примечание"));
        QApplication::processEvents();
        // The stored caption keeps its ampersand, which marks the access key; whether one is drawn
        // on the screen is a separate check below.
        EXPECT_TRUE(f.lblNaim->text().startsWith(QStringLiteral("&Наименование:")));
        EXPECT_EQ(widget_fit::cutCaptions(&f), QStringList()) << variant;
        EXPECT_EQ(widget_fit::literalAmpersands(&f), QStringList()) << variant;
        delete w;
    }
}

TEST_F(SpecWindowLayout, AtTheFirstStartEveryControlLiesInsideTheWindow)
{
    for (const char* variant : {"0", "1"}) {
        ctx().settings->VariantSpec = QString::fromLatin1(variant);
        frmSpec& f = open();
        // 13575 by 13500 twips is 905 by 900 pixels, which the pretended 1920 x 1080 screen has
        // room for.
        EXPECT_EQ(f.windowTwips().Width, 13575);
        EXPECT_EQ(f.windowTwips().Height, 13500);
        QWidget* client = f.centralWidget();
        const QRect inside = client->rect();
        QStringList beyond;
        for (QWidget* c : client->findChildren<QWidget*>()) {
            // isVisibleTo() asks whether the control would show together with the window, so
            // controls the current form hides are passed over.
            if (c->objectName().isEmpty() || !c->isVisibleTo(&f)) continue;
            // Children of the grids and other controls lie in their parents.
            if (c->parentWidget() != client && c->parentWidget() != f.fraOccu) continue;
            // Controls in the frame are placed relative to it, so they are mapped to the client
            // area first. Touching the edge counts as inside.
            const QRect r(c->mapTo(client, QPoint(0, 0)), c->size());
            if (!inside.contains(r)) beyond << c->objectName();
        }
        EXPECT_TRUE(beyond.isEmpty()) << variant << ": " << beyond.join(' ').toStdString();
        delete w;
    }
}

// On a screen of 1366 x 768 the window of 900 pixels reached beyond the screen; the material
// «Алюминий АДЗ» and the assembly's file name showed cut («…0 Привод.iam»).
TEST_F(SpecWindowLayout, AtTheFirstStartOnA1366By768ScreenTheWindowAndItsTextsFit)
{
    for (const char* variant : {"0", "1"}) {
        SCOPED_TRACE(variant);
        ctx().settings->VariantSpec = QString::fromLatin1(variant);
        frmSpec& f = open(QRect(0, 0, 1366, 768));
        f.show();
        QApplication::processEvents();
        const velto::TwipsRect outer = f.windowTwips();
        EXPECT_GE(outer.Top, 0);
        // The screen's height is in pixels, so the twips are converted before the allowance for
        // the window frame is added. The default height of 900 pixels would not pass here.
        EXPECT_LE(velto::TwipsToPixels(outer.Top + outer.Height) +
                      frmSpec::kFrameAllowance.height(),
                  768);
        EXPECT_EQ(widget_fit::cutCaptions(&f), QStringList());
        QWidget* client = f.centralWidget();
        QStringList beyond;
        for (QWidget* c : client->findChildren<QWidget*>()) {
            if (c->objectName().isEmpty() || !c->isVisibleTo(&f)) continue;
            if (c->parentWidget() != client && c->parentWidget() != f.fraOccu) continue;
            if (!client->rect().contains(QRect(c->mapTo(client, QPoint(0, 0)), c->size())))
                beyond << c->objectName();
        }
        EXPECT_TRUE(beyond.isEmpty()) << beyond.join(' ').toStdString();
        // Keeps the shorter window from being had by squeezing the list away.
        EXPECT_GT(f.lvOccu->height(), 100) << "the list keeps rows to show";

        auto* mate = dynamic_cast<velto::WrappedLabel*>(f.lblOccuMate);
        ASSERT_NE(mate, nullptr);
        mate->setText(QStringLiteral("Алюминий АДЗ"));
        EXPECT_TRUE(mate->textWhole()) << mate->shownLines().join('|').toStdString();
        const QString long_ = QStringLiteral("Сталь 12Х18Н10Т ГОСТ 5632-2014 круг калиброванный");
        mate->setText(long_);
        // A text too long for the label is shortened only on display: the last line shown ends in
        // an ellipsis, while text() still returns the whole.
        EXPECT_FALSE(mate->textWhole());
        EXPECT_TRUE(mate->shownLines().constLast().endsWith(QStringLiteral("…")));
        EXPECT_EQ(mate->text(), long_);

        // The list's column pictures are signs, each its own: squares alike passed for check
        // boxes in its header.
        QList<QImage> signs;
        for (const char* key :
             {"sects", "pozi", "qty", "dens", "attrlength", "attrarea", "attrvolume"}) {
            // Each picture is compared by its pixels with those before it, so a copy under another
            // key is caught.
            const QImage sign = f.ilOccu->picture(QString::fromLatin1(key)).toImage();
            EXPECT_FALSE(signs.contains(sign)) << key;
            signs << sign;
        }

        const QString file = QStringLiteral("АБВГ.301100.000 Привод.iam");
        for (QLineEdit* box : {f.txtTopSbor, f.txtOccuDraw, f.txtFileName}) {
            box->setText(file);
            // QLineEdit puts the cursor at the end on setText(), which would show the tail of a
            // long name. Position 0 keeps its beginning in view, and the tooltip holds it whole.
            EXPECT_EQ(box->cursorPosition(), 0) << box->objectName().toStdString();
            EXPECT_EQ(box->toolTip(), file);
            // The same name again, as a load sets its assembly's name at the end.
            box->setText(file);
            // Qt emits textChanged only when the text differs, so moving the cursor back on that
            // signal alone would miss this second call.
            EXPECT_EQ(box->cursorPosition(), 0) << box->objectName().toStdString();
        }
        // In the box, the user moves its cursor as in any box.
        f.activateWindow();
        // Keyboard focus takes effect only in an active window, hence the activation before it and
        // the check after.
        f.txtTopSbor->setFocus();
        QApplication::processEvents();
        ASSERT_TRUE(f.txtTopSbor->hasFocus());
        f.txtTopSbor->end(false);
        EXPECT_EQ(f.txtTopSbor->cursorPosition(), file.size());
        delete w;
    }
}
