/*
 * Checks the vertical bars that show where the text of a record's boxes should end: their placing
 * from stored offsets, their dragging, and the form letter that follows the note marker. Each test
 * builds the bars over plain Qt widgets of fixed geometry, loads a bar by its settings key and
 * compares pixel positions. Offsets are stored in twips from the left edge of the box, 15 to a
 * pixel. VariantSpec in the shared settings decides the letter and the note marker's key, so it is
 * set before load, or applyVariant is called after a change.
 */
#include "ui/specification/LimitMarkerBars.h"
#include "core/Context.h"
#include "core/Settings.h"
#include "platform/system/SettingsStore.h"
#include "support/QtText.h"

#include <QApplication>
#include <QLineEdit>
#include <QMouseEvent>
#include <QPlainTextEdit>
#include <QTemporaryDir>
#include <QWidget>
#include <gtest/gtest.h>
#include <memory>
#include <optional>

using namespace velto;

namespace {

// A window with the record's boxes, the letter picture and the markers over them, on a
// settings store of its own.
class MarkerWindow : public ::testing::Test {
protected:
    MarkerWindow()
    {
        ctx().settingsStore = std::make_shared<sys::SettingsStore>(dir.path());
        // The settings are shared through ctx(), and some tests switch to form Б, so each test
        // starts again from form А.
        ctx().settings->VariantSpec = u("0");
        window.resize(800, 400);
        // The positions expected in the tests are worked out from these rectangles; changing one
        // changes the numbers below.
        txtNaim->setGeometry(10, 20, 200, 60);
        txtPrim->setGeometry(300, 20, 100, 60);
        txtNote->setGeometry(10, 200, 600, 100);
        picVarSp->setGeometry(0, 0, 14, 16);
        txtVarSp->setGeometry(0, 0, 14, 16);
        window.show();
    }

    std::unique_ptr<LimitMarkerBars> bars(const char* name, bool withNotes, bool* drag = nullptr)
    {
        LimitMarkerBars::Boxes boxes;
        boxes.name = txtNaim;
        boxes.note = txtPrim;
        // A null notes box means that no third marker is created, and marker(2) then returns null.
        boxes.notes = withNotes ? txtNote : nullptr;
        boxes.letterPicture = picVarSp;
        boxes.letter = txtVarSp;
        return std::make_unique<LimitMarkerBars>(u(name), boxes, drag);
    }

    // An empty optional means the key was never written, which the tests need to tell from a
    // stored "0".
    std::optional<QString> stored(const char* key) const
    {
        return ctx().settingsStore->read(ctx().ExeName, u("Settings"), u(key));
    }

    // A left-button drag of a bar by dx pixels from its left edge.
    static void drag(QWidget* bar, int dx, bool* flagDuring = nullptr, const bool* flag = nullptr)
    {
        // The press is at the bar's left edge, so the local x of the move equals the distance
        // dragged.
        const QPointF at(0, 5);
        QMouseEvent press(QEvent::MouseButtonPress, at, bar->mapToGlobal(at), Qt::LeftButton,
                          Qt::LeftButton, Qt::NoModifier);
        QApplication::sendEvent(bar, &press);
        // Read between press and release, the only time the flag is expected to be set.
        if (flagDuring && flag) *flagDuring = *flag;
        const QPointF to(dx, 5);
        QMouseEvent move(QEvent::MouseMove, to, bar->mapToGlobal(to), Qt::NoButton, Qt::LeftButton,
                         Qt::NoModifier);
        QApplication::sendEvent(bar, &move);
        // The bar has already moved by now, so the same local point lies another dx further on.
        // The expected positions hold only if the release stores the offset without moving the bar
        // again.
        QMouseEvent release(QEvent::MouseButtonRelease, to, bar->mapToGlobal(to), Qt::LeftButton,
                            Qt::NoButton, Qt::NoModifier);
        QApplication::sendEvent(bar, &release);
    }

    QTemporaryDir dir;
    QWidget window;
    // The boxes are owned by window through their parent, so window must be declared before them.
    // The letter box is a child of the picture and moves with it.
    QPlainTextEdit* txtNaim = new QPlainTextEdit(&window);
    QPlainTextEdit* txtPrim = new QPlainTextEdit(&window);
    QPlainTextEdit* txtNote = new QPlainTextEdit(&window);
    QWidget* picVarSp = new QWidget(&window);
    QLineEdit* txtVarSp = new QLineEdit(picVarSp);
};

} // namespace

TEST_F(MarkerWindow, FirstRunPutsTheMarkersInTheMiddleOfTheirBoxes)
{
    auto b = bars("frmSect", true);
    b->load(0, u("LimitForNaimSect"));
    b->load(1, u("LimitForPrimSectA"), true);
    b->load(2, u("LimitForNoteSect"));
    b->placeLetter();
    for (int i = 0; i < 3; ++i) {
        QWidget* bar = window.findChild<QWidget*>(QStringLiteral("picLimit(%1)").arg(i));
        ASSERT_NE(bar, nullptr) << i;
        EXPECT_EQ(bar, b->marker(i));
        EXPECT_EQ(bar->toolTip(), u("Примерная правая граница записи"));
        EXPECT_EQ(bar->width(), 2); // 30 twips
    }
    // The left edge of the bar, not its centre, stands at half the box width: 10 + 200 / 2 = 110.
    // The bar is as tall as its box.
    EXPECT_EQ(b->marker(0)->geometry(), QRect(110, 20, 2, 60));
    EXPECT_EQ(b->marker(1)->geometry(), QRect(350, 20, 2, 60));
    EXPECT_EQ(b->marker(2)->geometry(), QRect(310, 200, 2, 100));
    EXPECT_EQ(txtVarSp->text(), u("А"));
    // The letter is centred on the 2-pixel note marker, 350 + 1 - 14 / 2 = 344, and ends 2 pixels
    // above the bottom of the box.
    EXPECT_EQ(picVarSp->geometry(), QRect(351 - 7, 20 + 60 - 16 - 2, 14, 16));
}

TEST_F(MarkerWindow, SpecificationWindowHasNoNotesMarker)
{
    auto b = bars("frmSpec", false);
    EXPECT_EQ(b->marker(2), nullptr);
    EXPECT_EQ(window.findChild<QWidget*>(u("picLimit(2)")), nullptr);
    b->load(2, u("LimitForNoteSpec")); // nothing to place
}

TEST_F(MarkerWindow, ReleasingTheNoteMarkerUnderFormBStoresTheFormBKey)
{
    const struct {
        const char* window;
        const char* keyB;
        const char* keyA;
    } cases[] = {{"frmSpec", "LimitForPrimSpecB", "LimitForPrimSpecA"},
                 {"frmSect", "LimitForPrimSectB", "LimitForPrimSectA"}};
    for (const auto& c : cases) {
        ctx().settings->VariantSpec = u("1");
        auto b = bars(c.window, false);
        // The form А key is passed even under form Б; the true marks a marker whose key depends on
        // the form, so the release writes the Б key.
        b->load(1, u(c.keyA), true);
        b->placeLetter();
        EXPECT_EQ(txtVarSp->text(), u("Б"));
        drag(b->marker(1), 20);
        EXPECT_EQ(b->marker(1)->x(), 370) << c.window;
        EXPECT_EQ(picVarSp->x(), 371 - 7) << c.window; // the letter follows the note marker
        // The marker went from 350 to 370, which is 70 pixels from the box edge at 300, and 70 ×
        // 15 = 1050.
        EXPECT_EQ(stored(c.keyB), std::optional<QString>(u("1050"))) << c.window;
        EXPECT_FALSE(stored(c.keyA).has_value()) << c.window;
    }
}

TEST_F(MarkerWindow, DragNeverLeavesTheBoxAndSetsTheWindowsFlag)
{
    bool windowDrag = false, during = false;
    auto b = bars("frmSpec", false, &windowDrag);
    b->load(0, u("LimitForNaimSpec"));
    b->placeLetter();
    const QRect letter = picVarSp->geometry();
    drag(b->marker(0), 500, &during, &windowDrag);
    EXPECT_TRUE(during);
    EXPECT_FALSE(windowDrag);
    // The bar stops with its whole width inside the box, at 208; the offset is 198 pixels, 198 ×
    // 15 = 2970.
    EXPECT_EQ(b->marker(0)->x(), 10 + 200 - 2);
    EXPECT_EQ(picVarSp->geometry(), letter); // the name marker moves alone
    EXPECT_EQ(stored("LimitForNaimSpec"), std::optional<QString>(u("2970")));
    // This drag starts from 208 and is stopped at the left edge of the box, where the offset is 0.
    drag(b->marker(0), -500);
    EXPECT_EQ(b->marker(0)->x(), 10);
    EXPECT_EQ(stored("LimitForNaimSpec"), std::optional<QString>(u("0")));
}

TEST_F(MarkerWindow, StoredOffsetWiderThanTheBoxIsShownAsStored)
{
    ASSERT_TRUE(
        ctx().settingsStore->write(ctx().ExeName, u("Settings"), u("LimitForNaimSpec"), u("4500")));
    ASSERT_TRUE(ctx().settingsStore->write(ctx().ExeName, u("Settings"), u("LimitForPrimSpecA"),
                                           u("ширина")));
    auto b = bars("frmSpec", false);
    b->load(0, u("LimitForNaimSpec"));
    b->load(1, u("LimitForPrimSpecA"), true);
    // 4500 / 15 = 300 pixels in a box only 200 wide: loading does not limit the offset, only
    // dragging does.
    EXPECT_EQ(b->marker(0)->x(), 10 + 300);
    EXPECT_EQ(b->marker(1)->x(), 350); // no number: in the middle, and the window starts
}

TEST_F(MarkerWindow, SwitchingTheFormMovesTheNoteMarkerAndTheLetter)
{
    ASSERT_TRUE(
        ctx().settingsStore->write(ctx().ExeName, u("Settings"), u("LimitForPrimSpecB"), u("300")));
    auto b = bars("frmSpec", false);
    b->load(1, u("LimitForPrimSpecA"), true);
    txtPrim->setPlainText(u("Допускается\nзамена  на поз. 5"));
    ctx().settings->VariantSpec = u("1");
    // One call does the whole switch: it reads the Б key (300 / 15 = 20 pixels, so 350 becomes
    // 320), changes and moves the letter without placeLetter, and joins the note text into one
    // line with single spaces.
    b->applyVariant();
    EXPECT_EQ(b->marker(1)->x(), 320);
    EXPECT_EQ(txtVarSp->text(), u("Б"));
    EXPECT_EQ(txtPrim->toPlainText(), u("Допускается замена на поз. 5"));
    EXPECT_EQ(picVarSp->x(), 321 - 7);
    // Leaving form А does not write the marker's default position under its key.
    EXPECT_FALSE(stored("LimitForPrimSpecA").has_value());
}
