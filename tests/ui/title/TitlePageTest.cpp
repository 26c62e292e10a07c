// The title page dialog: its rules as plain functions, the dialog driven offscreen.

#include "ui/title/TitlePageRules.h"

#include "attributes/clsAttDoc.h"
#include "core/Context.h"
#include "platform/widgets/Label.h"
#include "platform/widgets/TextBox.h"
#include "platform/widgets/TriStateCheck.h"
#include "support/QtText.h"
#include "ui/title/frmTitlePage.h"

#include <QAction>
#include <QApplication>
#include <QFocusEvent>
#include <QPlainTextEdit>
#include <QPointer>
#include <QPushButton>
#include <QTest>
#include <gtest/gtest.h>

using namespace velto;

namespace {

// Ink of a field that shows its placeholder. It equals the 192, 192, 192 that the approval box's
// caption is compared with while unchecked.
constexpr quint32 kGrey = 0xC0C0C0;
constexpr quint32 kBlackInk = 0x000000;

// The dialog over a record of its own.
struct PageDialog {
    // Turns null by itself when the dialog is destroyed, so a test can ask after closing whether
    // the dialog is gone or merely unloaded.
    QPointer<frmTitlePage> d;
    // Refers to the record held by the context, which outlives this object. Each test therefore
    // calls Clear() before it sets the values it needs.
    clsAttDoc& rec;

    PageDialog() : rec(record())
    {
        // Here the dialog is the only window: its closing must not end the test's program.
        ctx().programEnd = [](int) {};
    }
    static clsAttDoc& record()
    {
        velto::Context& c = ctx();
        // The record is made on first use and then kept, so later fixtures get the same object
        // with whatever the previous one left in it.
        if (!c.AttDoc) c.AttDoc = std::make_shared<clsAttDoc>();
        return *c.AttDoc;
    }
    // Fill the record before calling this: the fields take their texts from it here, and a later
    // change to the record does not reach them.
    frmTitlePage& open()
    {
        d = new frmTitlePage;
        d->Load();
        d->show();
        // Qt gives keyboard focus only inside the active window, so the focus checks depend on
        // this call.
        QApplication::setActiveWindow(d);
        return *d;
    }
    ~PageDialog()
    {
        // A dialog that a test has already closed may be destroyed by now, in which case the
        // pointer is null and there is nothing to unload.
        if (d) d->Unload();
        // The unloaded dialog goes while its test's program state is still there.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }
    // An index of 0 to 5 picks one of the six signature blocks; the default -1 is for a control
    // that stands alone. The callers use the result unchecked, so the name must exist.
    wid::TextBox* box(const char* name, int i = -1) const
    {
        return d->textBox(QString::fromLatin1(name), i);
    }
    QString text(const char* name, int i = -1) const { return box(name, i)->Text(); }
    wid::TriStateCheck* check(const char* name, int i = -1) const
    {
        return d->check(QString::fromLatin1(name), i);
    }
    bool shown(const char* name, int i = -1) const
    {
        // isHidden() asks whether the control itself was hidden, whereas isVisible() would also
        // depend on its parents being on screen.
        return !d->controls().widget(QString::fromLatin1(name), i)->isHidden();
    }
    // Goes through the button's own click, so the dialog stores and closes as it does for a user.
    // Afterwards d may be null.
    void ok() const { d->controls().as<QPushButton>(u("btnInput"))->click(); }
};

} // namespace

TEST(TitlePageRules, NameLabelBlocksAndStoredTexts)
{
    // A name of one line gets an empty line in front, so it fills the lower of two. Two or three
    // lines are kept as they are, in capitals, and four give an empty label.
    EXPECT_EQ(TitlePageNameLabel(u("Привод")), u("\r\nПРИВОД"));
    EXPECT_EQ(TitlePageNameLabel(u("Привод\r\nленточный")), u("ПРИВОД\r\nЛЕНТОЧНЫЙ"));
    EXPECT_EQ(TitlePageNameLabel(u("а\r\nб\r\nв")), u("А\r\nБ\r\nВ"));
    EXPECT_EQ(TitlePageNameLabel(u("а\r\nб\r\nв\r\nг")), QString());
    EXPECT_EQ(TitlePageNameLabel(QString()), QString());

    // Any one of heading, post or surname switches a block on. Blanks count as nothing, and so
    // does a post or surname equal to its placeholder, which is why the fourth case is off.
    EXPECT_TRUE(TitlePageBlockOn(u("СОГЛАСОВАНО"), QString(), QString()));
    EXPECT_TRUE(TitlePageBlockOn(QString(), QString(), u("А. Б. Петров")));
    EXPECT_TRUE(TitlePageBlockOn(QString(), u("Главный конструктор"), QString()));
    EXPECT_FALSE(TitlePageBlockOn(u("  "), u("Должность"), u("И. О. Фамилия")));
    EXPECT_FALSE(TitlePageBlockOn(QString(), QString(), QString()));

    // Storing compares exactly: "Год" becomes empty, while " Год" with its leading space is kept
    // as typed text.
    EXPECT_EQ(TitlePageStoredText(u("Год"), TitlePageYearPlaceholder()), QString());
    EXPECT_EQ(TitlePageStoredText(u(" Год"), TitlePageYearPlaceholder()), u(" Год"));
    // Showing tests the trimmed text but returns the untrimmed one: two spaces give way to the
    // placeholder, " 2024 " keeps its spaces.
    EXPECT_EQ(TitlePageShownText(u("  "), u("Дата")), u("Дата"));
    EXPECT_EQ(TitlePageShownText(u(" 2024 "), u("Год")), u(" 2024 ")) << "shown untrimmed";
    EXPECT_EQ(TitlePageHeading(0), u("УТВЕРЖДАЮ"));
    EXPECT_EQ(TitlePageHeading(3), u("СОГЛАСОВАНО"));
}

TEST(TitlePage, AnEmptyRecordShowsPlaceholdersAndStoresEmptyTexts)
{
    PageDialog p;
    p.rec.Clear();
    frmTitlePage& d = p.open();
    EXPECT_TRUE(d.windowTitle().contains(u("Титульный лист")));
    const std::pair<const char*, QString> fields[] = {
        {"txtDepa", u("Наименование\r\nведомства")},
        {"txtCode", u("Код по классификатору")},
        {"txtMark", u("Специальные отметки")},
        {"txtYear", u("Год")},
    };
    for (const auto& [name, placeholder] : fields) {
        EXPECT_EQ(p.text(name), placeholder) << name;
        EXPECT_EQ(p.box(name)->ForeColor(), kGrey) << name;
        EXPECT_TRUE(p.shown(name)) << name;
    }
    // With a block off only its switch is visible. The hidden fields still hold their
    // placeholders, ready for when it is switched on.
    for (int i = 0; i < 6; ++i) {
        EXPECT_EQ(p.check("chkSign", i)->Value(), 0) << i;
        EXPECT_TRUE(p.shown("chkSign", i)) << i;
        EXPECT_FALSE(p.shown("chkStamp", i)) << i;
        EXPECT_FALSE(p.shown("txtPost", i)) << i;
        EXPECT_EQ(p.text("txtPostf", i), u("И. О. Фамилия"));
    }
    EXPECT_EQ(p.check("chkApprByLU")->Value(), 0);
    EXPECT_FALSE(p.shown("txtObozLU"));
    EXPECT_EQ(p.check("chkApprByLU")->palette().color(QPalette::WindowText), QColor(192, 192, 192));

    // Changed behind the open dialog, so that OK has something to overwrite: txtDepa still shows
    // its placeholder, and the record must end up empty.
    p.rec.TitDepa(u("старое"));
    p.ok();
    // Both outcomes count as closed, since an unloaded dialog may still be waiting for its
    // deferred deletion.
    EXPECT_TRUE(p.d.isNull() || !p.d->isLoaded());
    EXPECT_TRUE(ctx().DialogClosed);
    for (const QString& v :
         {p.rec.TitDepa(), p.rec.TitCode(), p.rec.TitMark(), p.rec.TitYear(), p.rec.ObozLU()})
        EXPECT_EQ(v, QString());
    // The lists keep six entries even when nothing is filled in, so an index always means the same
    // block.
    for (const QStringList& block : {p.rec.Stamp(), p.rec.Post(), p.rec.Postf(), p.rec.Postd()})
        EXPECT_EQ(block, QStringList(6));
}

TEST(TitlePage, BlocksFollowTheirStoredTexts)
{
    PageDialog p;
    p.rec.Clear();
    p.rec.aNaim(u("Привод"));
    // Each block gets a different single text: block 1 a heading, block 2 a surname, block 3 a
    // date. This shows which of them switches a block on.
    p.rec.Stamp(QStringList{QString(), u("СОГЛАСОВАНО"), {}, {}, {}, {}});
    p.rec.Postf(QStringList{{}, {}, u("В. Г. Сидоров"), {}, {}, {}});
    p.rec.Postd(QStringList{{}, {}, {}, u("01.02.2024"), {}, {}});
    frmTitlePage& d = p.open();
    EXPECT_EQ(d.controls().as<wid::Label>(u("lblNaim"))->Caption(), u("\r\nПРИВОД"));
    // The heading alone switches its block on, the heading black.
    EXPECT_EQ(p.check("chkSign", 1)->Value(), 1);
    EXPECT_EQ(p.check("chkStamp", 1)->Value(), 1);
    EXPECT_TRUE(p.shown("chkStamp", 1));
    EXPECT_EQ(p.check("chkStamp", 1)->palette().color(QPalette::WindowText), QColor(Qt::black));
    EXPECT_EQ(p.text("txtPost", 1), u("Должность"));
    // A surname alone too; a date alone does not.
    EXPECT_EQ(p.check("chkSign", 2)->Value(), 1);
    EXPECT_EQ(p.check("chkStamp", 2)->Value(), 0);
    EXPECT_EQ(p.check("chkSign", 3)->Value(), 0);
    EXPECT_FALSE(p.shown("txtPostd", 3));
    // The date is loaded although its block is off. That is what lets OK write it back below
    // instead of losing it.
    EXPECT_EQ(p.text("txtPostd", 3), u("01.02.2024"));

    // Off and on again: back to the placeholders, the heading unchecked.
    p.check("chkSign", 1)->click();
    EXPECT_FALSE(p.shown("txtPost", 1));
    p.check("chkSign", 1)->click();
    EXPECT_TRUE(p.shown("txtPost", 1));
    EXPECT_EQ(p.check("chkStamp", 1)->Value(), 0);
    EXPECT_EQ(p.text("txtPostf", 1), u("И. О. Фамилия"));

    // The placeholder typed stores an empty text; a double click writes today.
    ctx().today = [] { return QDate(2024, 5, 14); };
    p.box("txtYear")->setText(u("Год"));
    QTest::mouseDClick(p.box("txtPostd", 2)->editor(), Qt::LeftButton);
    EXPECT_EQ(p.text("txtPostd", 2), u("14.05.2024"));
    // A QPlainTextEdit receives its mouse events on the viewport, so the double click must be sent
    // there and not to the editor.
    QTest::mouseDClick(qobject_cast<QPlainTextEdit*>(p.box("txtYear")->editor())->viewport(),
                       Qt::LeftButton);
    EXPECT_EQ(p.text("txtYear"), u("2024"));
    // Puts the placeholder back over the 2024 just written, so the empty year checked after OK
    // comes from storing and not from a field never filled.
    p.box("txtYear")->setText(u("Год"));
    p.box("txtMark")->setText(u("Для служебного пользования"));
    EXPECT_EQ(p.box("txtMark")->ForeColor(), kBlackInk);
    p.ok();
    EXPECT_EQ(p.rec.TitYear(), QString());
    EXPECT_EQ(p.rec.TitMark(), u("Для служебного пользования"));
    // Block 1 came in with a heading, but switching it off and on unchecked that, so all six
    // entries are empty now.
    EXPECT_EQ(p.rec.Stamp(), (QStringList{{}, {}, {}, {}, {}, {}}));
    EXPECT_EQ(p.rec.Postf(), (QStringList{{}, {}, u("В. Г. Сидоров"), {}, {}, {}}));
    EXPECT_EQ(p.rec.Postd(), (QStringList{{}, {}, u("14.05.2024"), u("01.02.2024"), {}, {}}))
        << "the hidden date is stored again";
}

TEST(TitlePage, PlaceholdersGoWhenAFieldIsEnteredAndComeBackWhenItIsLeftEmpty)
{
    PageDialog p;
    p.rec.Clear();
    p.open();
    wid::TextBox* code = p.box("txtCode");
    // The focus events are sent straight to the editor, so its handling runs without the focus
    // really moving.
    QFocusEvent in(QEvent::FocusIn, Qt::TabFocusReason);
    QApplication::sendEvent(code->editor(), &in);
    EXPECT_EQ(code->Text(), QString());
    // The border marks the field being edited: it appears on entry and goes again on leaving.
    EXPECT_TRUE(code->border());
    QFocusEvent out(QEvent::FocusOut, Qt::TabFocusReason);
    QApplication::sendEvent(code->editor(), &out);
    EXPECT_EQ(code->Text(), u("Код по классификатору"));
    EXPECT_EQ(code->ForeColor(), kGrey);
    EXPECT_FALSE(code->border());
    code->setText(u("ОКП 41 5200"));
    EXPECT_EQ(code->toolTip(), u("ОКП 41 5200"));
    p.box("txtDepa")->setText(u("Министерство\r\nпромышленности"));
    // The tool tip is a single line, so the line break of the text becomes one space.
    EXPECT_EQ(p.box("txtDepa")->toolTip(), u("Министерство промышленности"));
    // A click on the page takes the focus to "&OK".
    code->setFocus();
    QTest::mouseClick(p.d->controls().widget(u("fraTitPg")), Qt::LeftButton, {}, QPoint(2, 2));
    EXPECT_EQ(QApplication::focusWidget(), p.d->controls().widget(u("btnInput")));
}

TEST(TitlePage, ApprovalTakesTheDesignationAndTheSheetsCodeAfterAHyphen)
{
    PageDialog p;
    p.rec.Clear();
    p.rec.aOboz(u("АБВГ.123456.001 ПЗ"));
    // A stored sheet designation switches the approval on, but its text is not used. It differs on
    // purpose from the derived АБВГ.123456.001 ПЗ-ЛУ, so the two can be told apart.
    p.rec.ObozLU(u("АБВГ.000000.000 ПЗ-ЛУ"));
    p.rec.TitDepa(u("Министерство"));
    p.rec.Postf(QStringList{u("А. Б. Иванов"), {}, {}, {}, {}, {}});
    p.open();
    // The stored designation gives way to the derived one.
    EXPECT_EQ(p.check("chkApprByLU")->Value(), 1);
    EXPECT_EQ(p.text("txtObozLU"), u("АБВГ.123456.001 ПЗ-ЛУ"));
    EXPECT_TRUE(p.shown("txtObozLU"));
    for (const char* hidden : {"txtDepa", "txtCode", "txtMark", "txtYear"})
        EXPECT_FALSE(p.shown(hidden)) << hidden;
    // Block 0 has a surname and would be on by itself, yet approval hides it and the other blocks,
    // switches included.
    for (int i = 0; i < 6; ++i) {
        EXPECT_FALSE(p.shown("chkSign", i));
        EXPECT_FALSE(p.shown("txtPostf", i));
    }
    EXPECT_EQ(p.text("txtDepa"), u("Министерство")) << "hidden fields keep their texts";

    // Clearing the designation by hand withdraws the approval.
    p.box("txtObozLU")->setText(QString());
    EXPECT_EQ(p.check("chkApprByLU")->Value(), 0);
    EXPECT_TRUE(p.shown("txtDepa"));
    // Each block returns to its own state: block 0 shows its fields because of the surname, while
    // block 3 has no texts and shows only its switch.
    EXPECT_TRUE(p.shown("txtPostf", 0));
    EXPECT_TRUE(p.shown("chkSign", 3));
    EXPECT_FALSE(p.shown("txtPostf", 3));
    // Checking the box derives the designation anew from aOboz, so the text cleared by hand comes
    // back.
    p.check("chkApprByLU")->click();
    EXPECT_EQ(p.text("txtObozLU"), u("АБВГ.123456.001 ПЗ-ЛУ"));
    p.ok();
    EXPECT_EQ(p.rec.ObozLU(), u("АБВГ.123456.001 ПЗ-ЛУ"));
    EXPECT_EQ(p.rec.TitDepa(), u("Министерство"));

    const std::pair<const char*, const char*> designations[] = {
        {"АБВГ.123456.001", "АБВГ.123456.001-ЛУ"}, // without code
        {"", ""},                                  // none: the field stays empty
    };
    for (const auto& [oboz, lu] : designations) {
        PageDialog q;
        q.rec.Clear();
        q.rec.aOboz(u(oboz));
        q.open();
        q.check("chkApprByLU")->click();
        // With no designation there is no lone "-ЛУ", and the approval stays checked beside the
        // empty field. Only clearing a filled field withdraws it.
        EXPECT_EQ(q.check("chkApprByLU")->Value(), 1) << oboz;
        EXPECT_EQ(q.text("txtObozLU"), u(lu)) << oboz;
    }
}

TEST(TitlePage, CancelAndTheCloseBoxLeaveTheRecord)
{
    for (const bool closeBox : {false, true}) {
        PageDialog p;
        p.rec.Clear();
        p.rec.TitCode(u("ОКП"));
        // The flag lives in the context and stays true after an earlier dialog, so it is reset for
        // the check below to mean anything.
        ctx().DialogClosed = false;
        frmTitlePage& d = p.open();
        // An edit that must be dropped: only OK carries field texts to the record.
        p.box("txtCode")->setText(u("новый"));
        if (closeBox)
            d.close();
        else
            QTest::keyClick(&d, Qt::Key_Escape);
        EXPECT_TRUE(p.d.isNull() || !p.d->isLoaded()) << closeBox;
        EXPECT_TRUE(ctx().DialogClosed) << closeBox;
        EXPECT_EQ(p.rec.TitCode(), u("ОКП")) << closeBox;
    }
}

// A field entered shows its text selected; once it is left, only the field with the focus shows
// a selection (a multi-line field kept painting its own). A context menu over a field leaves
// the selection for its commands.
TEST(TitlePage, AFieldLeftShowsNoSelection)
{
    PageDialog p;
    p.rec.Clear();
    p.rec.TitDepa(u("Министерство\r\nпромышленности"));
    p.rec.TitCode(u("ОКП 41 5200"));
    p.rec.TitYear(u("2026"));
    frmTitlePage& d = p.open();
    // This test moves the real focus, which needs an active window. Without one the later checks
    // would say nothing, so the test stops here.
    ASSERT_TRUE(QTest::qWaitForWindowActive(&d));
    // Whether a field's picture holds the selection colour.
    const auto paintsSelection = [](wid::TextBox* box) {
        QWidget* editor = box->editor();
        // The field is painted after losing the focus, so the colour to look for is that of an
        // inactive selection. One matching pixel is enough.
        const QColor mark = editor->palette().color(QPalette::Inactive, QPalette::Highlight);
        const QImage picture = editor->grab().toImage();
        for (int y = 0; y < picture.height(); ++y)
            for (int x = 0; x < picture.width(); ++x)
                if (picture.pixelColor(x, y) == mark) return true;
        return false;
    };
    const std::pair<const char*, QString> fields[] = {
        {"txtDepa", u("Министерство\r\nпромышленности")},
        {"txtCode", u("ОКП 41 5200")},
        {"txtYear", u("2026")},
    };
    for (const auto& [left, text] : fields) {
        wid::TextBox* box = p.box(left);
        box->editor()->setFocus(Qt::TabFocusReason);
        ASSERT_EQ(QApplication::focusWidget(), box->editor()) << left;
        // The length counts a line break as two characters: "Министерство\r\nпромышленности" gives
        // 12 + 2 + 14 = 28.
        EXPECT_EQ(box->SelLength(), int(text.size())) << left << ": entered, selected";
        // txtMark is not among the fields tested, so it can take the focus from each of them in
        // turn.
        p.box("txtMark")->editor()->setFocus(Qt::TabFocusReason);
        EXPECT_EQ(box->SelLength(), 0) << left;
        // A selection length of zero does not prove that nothing is painted, so the picture is
        // checked as well.
        EXPECT_FALSE(paintsSelection(box)) << left;
        EXPECT_EQ(box->Text(), text) << left;
    }
    wid::TextBox* depa = p.box("txtDepa");
    depa->editor()->setFocus(Qt::TabFocusReason);
    // Qt gives the popup reason when a menu takes the focus. The reason alone separates this from
    // the Tab departures above, which clear the selection.
    QFocusEvent menu(QEvent::FocusOut, Qt::PopupFocusReason);
    QApplication::sendEvent(depa->editor(), &menu);
    EXPECT_EQ(depa->SelLength(), int(depa->Text().size())) << "kept for a context menu";
}
