/*
 * Checks a text box that wraps either a one-line or a several-line Qt editor behind one interface,
 * running most checks on both kinds. The box's text and positions are compared with what the inner
 * editor holds, since the two can differ: line breaks count as two characters in the box, and an
 * over-long text is shown only in part. A spy on Change counts how often a new text is reported,
 * whether it comes from code or from keys.
 */
#include "platform/widgets/TextBox.h"

#include <QImage>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QSignalSpy>
#include <QTest>
#include <gtest/gtest.h>

TEST(TextBox, ChangeFiresForEveryNewTextFromCodeOrUserAndNotForTheSameText)
{
    for (bool multi : {false, true}) {
        wid::TextBox box(multi);
        QSignalSpy spy(&box, &wid::TextBox::Change);
        box.setText(QStringLiteral("Вал"));
        EXPECT_EQ(spy.count(), 1) << multi;
        box.setText(QStringLiteral("Вал"));
        EXPECT_EQ(spy.count(), 1) << "the same text again is no change, " << multi;
        box.setFocus();
        // Past the end of a three-letter text, so the caret lands at the end and the keys append.
        box.setSelStart(100);
        QTest::keyClicks(box.editor(), QStringLiteral("-2"));
        EXPECT_EQ(box.Text(), QStringLiteral("Вал-2")) << multi;
        // Each key is its own change: one for the first text plus two for "-" and "2".
        EXPECT_EQ(spy.count(), 3) << multi;
        box.setText(QString());
        EXPECT_EQ(spy.count(), 4) << multi;
    }
}

TEST(TextBox, SeveralLinesKeepCrLfAndSelectionCountsTheBreakAsTwo)
{
    wid::TextBox box(true);
    const QString text = QStringLiteral("Сталь 45\r\nГОСТ 1050-88");
    box.setText(text);
    EXPECT_EQ(box.Text(), text);
    // The editor keeps a single line feed, so its positions behind the break are one less than the
    // box's: "ГОСТ" starts at 9 there and at 10 in the box.
    EXPECT_EQ(static_cast<QPlainTextEdit*>(box.editor())->toPlainText(),
              QStringLiteral("Сталь 45\nГОСТ 1050-88"));
    box.setSelStart(10); // after the break: "ГОСТ"
    box.setSelLength(4);
    EXPECT_EQ(box.SelStart(), 10);
    EXPECT_EQ(box.SelLength(), 4);
    EXPECT_EQ(static_cast<QPlainTextEdit*>(box.editor())->textCursor().selectedText(),
              QStringLiteral("ГОСТ"));
    box.setSelStart(0);
    box.setSelLength(1000);
    EXPECT_EQ(box.SelLength(), text.size()) << "clamped to the text";
    // Setting the start also drops the selection made above, which is why the length is 0
    // afterwards.
    box.setSelStart(-5);
    EXPECT_EQ(box.SelStart(), 0);
    EXPECT_EQ(box.SelLength(), 0);
}

TEST(TextBox, OneLineSelectionColoursLockAndBorder)
{
    wid::TextBox box;
    box.setText(QStringLiteral("АБВГ.301100.000"));
    // "АБВГ." takes positions 0 to 4, so six characters from 5 are "301100".
    box.setSelStart(5);
    box.setSelLength(6);
    EXPECT_EQ(box.SelStart(), 5);
    EXPECT_EQ(box.SelLength(), 6);
    auto* line = static_cast<QLineEdit*>(box.editor());
    EXPECT_EQ(line->selectedText(), QStringLiteral("301100"));

    box.setBackColor(0xC0FFC0);
    box.setForeColor(0xFF);
    EXPECT_EQ(box.BackColor(), 0xC0FFC0u);
    EXPECT_EQ(line->palette().color(QPalette::Base), QColor(0xC0, 0xFF, 0xC0));
    EXPECT_EQ(line->palette().color(QPalette::Text), QColor(255, 0, 0)) << "&HFF is red";
    // The lowest byte is red: 0x99 is 153, 0xCD is 205 and 0xFF is 255. The back colour above
    // reads the same in either byte order, so it could not show a swap of red and blue.
    EXPECT_EQ(wid::ColorFromBgr(0xFFCD99), QColor(153, 205, 255));

    box.setLocked(true);
    EXPECT_TRUE(line->isReadOnly());
    box.setText(QStringLiteral("из кода"));
    EXPECT_EQ(box.Text(), QStringLiteral("из кода")) << "a locked box still takes text from code";
    box.setBorder(false);
    EXPECT_FALSE(line->hasFrame());
    box.setTag(QStringLiteral("DESI"));
    EXPECT_EQ(box.tag(), QStringLiteral("DESI"));
}

// A text longer than a box holds: shown in part, kept whole, not edited; a text that fits
// gives the box back to the user.
TEST(TextBox, ATextLongerThanTheBoxHoldsIsKeptWholeAndTakesNoEditing)
{
    for (const bool multi : {false, true}) {
        wid::TextBox box(multi);
        const int limit = multi ? wid::kSeveralLinesLimit : wid::kOneLineLimit;
        const auto shown = [&] {
            return multi ? qobject_cast<QPlainTextEdit*>(box.editor())->toPlainText()
                         : qobject_cast<QLineEdit*>(box.editor())->text();
        };
        const auto readOnly = [&] {
            return multi ? qobject_cast<QPlainTextEdit*>(box.editor())->isReadOnly()
                         : qobject_cast<QLineEdit*>(box.editor())->isReadOnly();
        };
        QSignalSpy spy(&box, &wid::TextBox::Change);
        // Five characters over the limit, so the shown part is exactly the run of x and the ending
        // exists only in the box's own text.
        const QString longText = QString(limit, QLatin1Char('x')) + QStringLiteral("конец");
        box.setText(longText);
        EXPECT_EQ(box.Text(), longText) << multi;
        EXPECT_TRUE(box.overLong()) << multi;
        EXPECT_EQ(shown().size(), limit) << multi;
        EXPECT_TRUE(readOnly()) << multi;
        EXPECT_EQ(spy.count(), 1) << multi;
        // Another long text with the same beginning is a change of the box's text.
        box.setText(longText + QStringLiteral("!"));
        EXPECT_EQ(box.Text(), longText + QStringLiteral("!")) << multi;
        // Both long texts show the same characters in the editor, so this change can be noticed
        // only by comparing the whole texts.
        EXPECT_EQ(spy.count(), 2) << multi;
        box.setFocus();
        QTest::keyClicks(box.editor(), QStringLiteral("y"));
        EXPECT_EQ(box.Text(), longText + QStringLiteral("!")) << multi;

        box.setText(QStringLiteral("Вал"));
        EXPECT_FALSE(box.overLong()) << multi;
        EXPECT_FALSE(readOnly()) << multi;
        EXPECT_EQ(spy.count(), 3) << multi;
        // Locked while the text fits, then taken through a long text and back: the end of the
        // over-long state must not lift a lock set by the caller.
        box.setLocked(true);
        box.setText(longText);
        box.setText(QStringLiteral("Вал"));
        EXPECT_TRUE(readOnly()) << "a locked box stays locked, " << multi;
    }
}

// The box shows its back colour over its whole face, with or without a border.
TEST(TextBox, TheBackColourFillsTheBoxWithOrWithoutItsBorder)
{
    for (const bool multi : {false, true})
        for (const bool border : {true, false}) {
            QWidget frame;
            // A style sheet of the window, as the title-block editor's frame carries.
            frame.setStyleSheet(QStringLiteral("QGroupBox { border: none; }"));
            // The frame owns the box and deletes it at the end of each round.
            auto* box = new wid::TextBox(multi, &frame);
            box->setBorder(border);
            box->resize(120, 40);
            frame.resize(140, 60);
            frame.show();
            box->setBackColor(0xC0FFC0);
            const QImage face = box->grab().toImage();
            // The box is empty, so its middle pixel shows the background and no part of a letter.
            EXPECT_EQ(face.pixelColor(face.width() / 2, face.height() / 2),
                      QColor(0xC0, 0xFF, 0xC0))
                << multi << " " << border;
        }
}

// A part of the text replaced in place, as a change handler mends what was typed: the rest and
// the caret stay where they stood, a selection follows its characters, the history is kept.
TEST(TextBox, APartReplacedInPlaceKeepsTheCaretTheSelectionAndTheHistory)
{
    for (bool several : {false, true}) {
        wid::TextBox box(several);
        box.setText(QStringLiteral("  abc\r\ndef"));
        // The two spaces before the caret become three, so it moves from 4 to 5 and still stands
        // behind "b".
        box.setSelStart(4); // after "  ab"
        box.replaceRange(0, 2, QStringLiteral("   "));
        EXPECT_EQ(box.Text(), QStringLiteral("   abc\r\ndef")) << several;
        EXPECT_EQ(box.SelStart(), 5) << several;
        // With the added space, "d" is at 8: three spaces, "abc" and the two characters of the
        // break come before it.
        box.setSelStart(8); // on "d", behind the break
        box.setSelLength(2);
        // The "a" at 3 becomes two letters, so the selected "de" moves from 8 to 9 and keeps its
        // length of 2.
        box.replaceRange(3, 1, QStringLiteral("AA"));
        EXPECT_EQ(box.Text(), QStringLiteral("   AAbc\r\ndef")) << several;
        EXPECT_EQ(box.SelStart(), 9) << several;
        EXPECT_EQ(box.SelLength(), 2) << several;
        // Out of range: clamped.
        box.replaceRange(100, 5, QStringLiteral("!"));
        // A start of 100 is taken as the end of the text and nothing is left to remove, so the new
        // part is appended.
        EXPECT_EQ(box.Text(), QStringLiteral("   AAbc\r\ndef!")) << several;
    }

    // Typed over a selection, the mend joins the keystroke: one undo takes back both.
    wid::TextBox box(true);
    box.setText(QStringLiteral("   old"));
    auto* editor = static_cast<QPlainTextEdit*>(box.editor());
    QObject::connect(&box, &wid::TextBox::Change, [&box] {
        // This test also ends the recursion: once the spaces are in, a Change raised by the mend
        // itself finds them and does nothing.
        if (!box.Text().startsWith(QStringLiteral("   ")))
            box.replaceRange(0, 0, QStringLiteral("   "));
    });
    editor->selectAll();
    QTest::keyClick(editor, Qt::Key_N, Qt::NoModifier);
    EXPECT_EQ(box.Text(), QStringLiteral("   n"));
    // The caret stood at 1 behind the typed "n", and three characters were put in before it.
    EXPECT_EQ(box.SelStart(), 4);
    // If the mend were a step of its own, this undo would leave "n", and the handler would put the
    // spaces back at once.
    editor->undo();
    EXPECT_EQ(box.Text(), QStringLiteral("   old"));
}
