// The title-page dialog: its controls, the fields filled from and written to the attribute record,
// focus and the buttons.

#include "ui/title/frmTitlePage.h"

#include "attributes/clsAttDoc.h"
#include "core/Context.h"
#include "platform/runtime/Text.h"
#include "platform/widgets/ControlNames.h"
#include "platform/widgets/Label.h"
#include "platform/widgets/PictureBox.h"
#include "platform/widgets/TabStrip.h"
#include "platform/widgets/TextBox.h"
#include "platform/widgets/TriStateCheck.h"
#include "ui/title/TitlePageRules.h"
#include "ui/title/TitleTransfer.h"

#include <QAction>
#include <QFocusEvent>
#include <QLineEdit>
#include <QMouseEvent>
#include <QPlainTextEdit>
#include <QPushButton>

namespace {

using K = wid::ControlKind;

// The layout, the wiring, loading and saving all loop over this count, and the index of a block is
// also its position in the record's lists. A block added here needs its own place in
// titlePageBlockPlace, whose default case would put it on top of block 5.
constexpr int kPageBlocks = 6;
constexpr quint32 kPageBlack = 0x000000;
// Marks a placeholder in a field and the caption of a check box that is not set. Its three colour
// bytes are equal, so it reads the same in either byte order.
constexpr quint32 kPageGrey = 0xC0C0C0; // red, green and blue 192

const QString kPageFrame = QStringLiteral("fraTitPg");

// Where block i stands on the page: 1 and 0 above the name, 4 and 2, 5 and 3 below it.
QPoint titlePageBlockPlace(int block)
{
    // The left edges of the two columns. A block is 2700 wide, so the right column ends at 3300 +
    // 2700 = 6000, where the wide fields starting at 300 with a width of 5700 end too.
    const int left = 300, right = 3300;
    switch (block) {
    case 0:
        return {right, 1900};
    case 1:
        return {left, 1900};
    case 2:
        return {right, 5200};
    case 3:
        return {right, 6700};
    case 4:
        return {left, 5200};
    default:
        return {left, 6700};
    }
}

// Loading, saving and the approval code reach the attribute record through here. A missing one is
// created and kept in the context, so what OK writes goes into the same object that the fields
// were filled from.
clsAttDoc& titlePageRecord()
{
    velto::Context& c = velto::ctx();
    if (!c.AttDoc) c.AttDoc = std::make_shared<clsAttDoc>();
    return *c.AttDoc;
}

} // namespace

namespace velto {

// One row for each control: name, index or -1 for a single control, kind, caption, parent, left,
// top, width, height and, for some, a tooltip. Controls with the page frame as parent are placed
// relative to it. The other functions find the controls by these names and indexes, so a name
// changed here must be changed there too.
std::vector<wid::ControlRow> TitlePageLayout()
{
    std::vector<wid::ControlRow> rows;
    const QString& p = kPageFrame;
    rows.emplace_back(p, -1, K::Picture, QString(), QString(), 120, 120, 6300, 8910);
    rows.emplace_back("txtDepa", -1, K::MultiLineText, QString(), p, 300, 200, 5700, 600);
    rows.emplace_back("chkApprByLU", -1, K::CheckBox3, QStringLiteral("Утвержден"), p, 300, 880,
                      1500, 255);
    rows.emplace_back("txtObozLU", -1, K::Edit, QString(), p, 300, 1160, 3000, 285);
    rows.emplace_back("txtCode", -1, K::Edit, QString(), p, 300, 1500, 2700, 285);
    rows.emplace_back("txtMark", -1, K::Edit, QString(), p, 3300, 1500, 2700, 285);
    for (int i = 0; i < kPageBlocks; ++i) {
        // The parts of a block are offsets from its corner. The last field ends 1110 + 285 = 1395
        // below it, so a block at 5200 ends at 6595 and leaves room for the next one at 6700.
        const QPoint at = titlePageBlockPlace(i);
        rows.emplace_back("chkStamp", i, K::CheckBox3, TitlePageHeading(i), p, at.x(), at.y(), 2400,
                          255);
        // The switch of the block closes the heading's line: 2445 + 255 = 2700, the width of the
        // fields beneath it.
        rows.emplace_back("chkSign", i, K::CheckBox3, QString(), p, at.x() + 2445, at.y(), 255, 255,
                          i == 0 ? QStringLiteral("Утверждение") : QStringLiteral("Согласование"));
        rows.emplace_back("txtPost", i, K::MultiLineText, QString(), p, at.x(), at.y() + 285, 2700,
                          480);
        rows.emplace_back("txtPostf", i, K::Edit, QString(), p, at.x(), at.y() + 795, 2700, 285);
        rows.emplace_back("txtPostd", i, K::Edit, QString(), p, at.x(), at.y() + 1110, 2700, 285);
    }
    rows.emplace_back("lblNaim", -1, K::Cell, QString(), p, 300, 3450, 5700, 855);
    rows.emplace_back("lblTdoc", -1, K::Cell, QString(), p, 300, 4350, 5700, 285);
    rows.emplace_back("lblOboz", -1, K::Cell, QString(), p, 300, 4680, 5700, 285);
    rows.emplace_back("txtYear", -1, K::MultiLineText, QString(), p, 2550, 8300, 1200, 400);
    rows.emplace_back("btnInput", -1, K::Button, QStringLiteral("&OK"), QString(), 6600, 120, 1215,
                      375, QStringLiteral("Выйти с сохранением настроек титульного листа"));
    rows.emplace_back("btnExit", -1, K::Button, QStringLiteral("Отмена"), QString(), 6600, 600,
                      1215, 375, QStringLiteral("Выйти без сохранения настроек титульного листа"));
    rows.emplace_back("tsTitPg", -1, K::Tabs, QString(), QString(), 120, 9060, 6300, 360);
    return rows;
}

} // namespace velto

// The controls must exist before anything else here, since the page colours, the labels, the tabs
// and the wiring all look them up in m_controls.
frmTitlePage::frmTitlePage() : velto::Form(QStringLiteral("frmTitlePage"))
{
    auto* client = new QWidget;
    setCentralWidget(client);
    m_controls = wid::BuildControls(client, velto::TitlePageLayout());
    // The width is the right edge of the buttons and a margin: 6600 + 1215 + 120 = 7935.
    client->setMinimumSize(velto::TwipsToPixels(7935), velto::TwipsToPixels(9600));
    auto* page = m_controls.as<wid::PictureBox>(kPageFrame);
    page->setBackColor(Qt::white);
    page->setAutoFillBackground(true);
    QPalette white = page->palette();
    white.setColor(QPalette::Window, Qt::white);
    page->setPalette(white);
    for (const char* name : {"lblNaim", "lblTdoc", "lblOboz"}) {
        auto* l = m_controls.as<wid::Label>(QLatin1String(name));
        l->setCentred(true);
        l->setBorder(false);
    }
    auto* tabs = m_controls.as<wid::TabStrip>(QStringLiteral("tsTitPg"));
    tabs->addTabItem(QStringLiteral("Вид"));
    tabs->addTabItem(QStringLiteral("Структура"));
    wire();
}

wid::TextBox* frmTitlePage::textBox(const QString& name, int index) const
{
    return m_controls.as<wid::TextBox>(name, index);
}

wid::TriStateCheck* frmTitlePage::check(const QString& name, int index) const
{
    return m_controls.as<wid::TriStateCheck>(name, index);
}

// Connects the controls once, before the record is loaded, because loading relies on the change
// and click handlers to set colours, visibility and the approval state.
void frmTitlePage::wire()
{
    // Gives a field its placeholder behaviour: no border until it is entered, its editor watched
    // by eventFilter, and each change of text recoloured. The two flags choose what a double click
    // writes into it.
    const auto field = [this](wid::TextBox* box, const QString& placeholder, bool date = false,
                              bool year = false) {
        box->setBorder(false);
        const Field f{box, placeholder, date, year};
        QWidget* editor = box->editor();
        editor->installEventFilter(this);
        m_fields.insert(editor, f);
        // A multi-line editor receives its mouse events on the viewport and the focus on itself,
        // so both are registered for the same field. Without the viewport a double click on the
        // year would go unnoticed.
        if (auto* plain = qobject_cast<QPlainTextEdit*>(editor)) {
            plain->viewport()->installEventFilter(this);
            m_fields.insert(plain->viewport(), f);
        }
        connect(box, &wid::TextBox::Change, this,
                [this, box, placeholder] { TextBoxChange(*box, placeholder); });
    };
    field(textBox(QStringLiteral("txtDepa")), velto::TitlePageDepaPlaceholder());
    field(textBox(QStringLiteral("txtCode")), velto::TitlePageCodePlaceholder());
    field(textBox(QStringLiteral("txtMark")), velto::TitlePageMarkPlaceholder());
    field(textBox(QStringLiteral("txtYear")), velto::TitlePageYearPlaceholder(), false, true);
    for (int i = 0; i < kPageBlocks; ++i) {
        field(textBox(QStringLiteral("txtPost"), i), velto::TitlePagePostPlaceholder());
        field(textBox(QStringLiteral("txtPostf"), i), velto::TitlePagePostfPlaceholder());
        field(textBox(QStringLiteral("txtPostd"), i), velto::TitlePagePostdPlaceholder(), true);
        connect(check(QStringLiteral("chkSign"), i), &wid::TriStateCheck::Click, this,
                [this, i] { chkSign_Click(i); });
        connect(check(QStringLiteral("chkStamp"), i), &wid::TriStateCheck::Click, this,
                [this, i] { chkStamp_Click(i); });
    }
    // The approval designation stays out of m_fields: it has no placeholder, and its change
    // handler drives the approval switch instead of a text colour.
    wid::TextBox* lu = textBox(QStringLiteral("txtObozLU"));
    lu->setBorder(false);
    connect(lu, &wid::TextBox::Change, this, &frmTitlePage::txtObozLU_Change);
    connect(check(QStringLiteral("chkApprByLU")), &wid::TriStateCheck::Click, this,
            &frmTitlePage::chkApprByLU_Click);
    connect(m_controls.as<QPushButton>(QStringLiteral("btnInput")), &QPushButton::clicked, this,
            &frmTitlePage::btnInput_Click);
    connect(m_controls.as<QPushButton>(QStringLiteral("btnExit")), &QPushButton::clicked, this,
            &frmTitlePage::btnExit_Click);
    // "Отмена" is the cancel button.
    auto* cancel = new QAction(this);
    cancel->setObjectName(QStringLiteral("actCancel"));
    cancel->setShortcut(QKeySequence(Qt::Key_Escape));
    cancel->setShortcutContext(Qt::WindowShortcut);
    addAction(cancel);
    connect(cancel, &QAction::triggered, this, &frmTitlePage::btnExit_Click);
    // A click on the bare client area or on the page itself is caught here, so that it can take
    // the focus out of a field.
    centralWidget()->installEventFilter(this);
    m_controls.widget(kPageFrame)->installEventFilter(this);
}

void frmTitlePage::Form_Load()
{
    setWindowTitle(velto::FormCaption(QStringLiteral("Титульный лист")));
    AttribsToForm();
    // The page opens with every placeholder shown: the focus waits on "&OK".
    m_controls.widget(QStringLiteral("btnInput"))->setFocus(Qt::OtherFocusReason);
}

// Also reached when the window is closed without a button, so the flag is set here as well. The
// unloading is not refused: cancel stays as it came.
void frmTitlePage::Form_Unload(bool& cancel)
{
    (void)cancel;
    velto::ctx().DialogClosed = true;
}

// Serves two groups of objects: the two backgrounds, where a left click leaves the current field,
// and the editors found in m_fields. The events are not swallowed here; what becomes of them is
// left to the base class.
bool frmTitlePage::eventFilter(QObject* watched, QEvent* e)
{
    if (watched == centralWidget() || watched == m_controls.widget(kPageFrame)) {
        if (e->type() == QEvent::MouseButtonRelease &&
            static_cast<QMouseEvent*>(e)->button() == Qt::LeftButton)
            Form_Click();
        return velto::Form::eventFilter(watched, e);
    }
    const auto it = m_fields.constFind(watched);
    if (it == m_fields.constEnd()) return velto::Form::eventFilter(watched, e);
    // Taken as a copy, so the handlers below do not depend on the iterator while they change the
    // field's text.
    const Field f = *it;
    switch (e->type()) {
    // Whatever brings the focus: a field entered is ready to be typed into.
    case QEvent::FocusIn:
        TextBoxGotFocus(*f.box, f.placeholder);
        break;
    case QEvent::FocusOut:
        TextBoxLostFocus(*f.box, f.placeholder);
        // The selection made on entering goes with the focus: a multi-line field would go on
        // painting it beside the field the user typed into next. A context menu over the field
        // keeps it for its commands.
        if (static_cast<QFocusEvent*>(e)->reason() != Qt::PopupFocusReason) f.box->setSelLength(0);
        break;
    case QEvent::MouseButtonDblClick:
        if (f.date)
            f.box->setText(velto::TitleToday().toString(QStringLiteral("dd.MM.yyyy")));
        else if (f.year)
            f.box->setText(velto::TitleToday().toString(QStringLiteral("yyyy")));
        break;
    default:
        break;
    }
    return velto::Form::eventFilter(watched, e);
}

// ---- Placeholders -------------------------------------------------------------------------------

void frmTitlePage::TextBoxChange(wid::TextBox& box, const QString& placeholder)
{
    const QString text = box.Text();
    if (!text.isEmpty()) box.setForeColor(text == placeholder ? kPageGrey : kPageBlack);
    box.setToolTip(QString(text).replace(QStringLiteral("\r\n"), QStringLiteral(" ")));
}

// The placeholder is removed before the selection is made, so typing starts in an empty field,
// while a real text is selected whole and replaced by the first key. The comparison is with the
// text alone: a user's text identical to the placeholder is removed as well.
void frmTitlePage::TextBoxGotFocus(wid::TextBox& box, const QString& placeholder)
{
    if (box.Text() == placeholder) box.setText(QString());
    box.setBorder(true);
    box.setSelStart(0);
    box.setSelLength(int(box.Text().size()));
}

void frmTitlePage::TextBoxLostFocus(wid::TextBox& box, const QString& placeholder)
{
    box.setBorder(false);
    // Only a truly empty field gets its placeholder back; one holding just spaces keeps them.
    if (box.Text().isEmpty()) {
        box.setText(placeholder);
        box.setForeColor(kPageGrey);
    }
}

// Moving the focus to the OK button makes the field being edited lose it, which brings back its
// placeholder and hides its border. The button is not pressed by this.
void frmTitlePage::Form_Click()
{
    m_controls.widget(QStringLiteral("btnInput"))->setFocus(Qt::MouseFocusReason);
}

// ---- Record -------------------------------------------------------------------------------------

void frmTitlePage::AttribsToForm()
{
    m_loading = true;
    clsAttDoc& rec = titlePageRecord();
    const QStringList stamp = rec.Stamp();
    const QStringList post = rec.Post();
    const QStringList postf = rec.Postf();
    const QStringList postd = rec.Postd();
    const auto show = [this](const char* name, const QString& value, const QString& placeholder) {
        textBox(QLatin1String(name))->setText(velto::TitlePageShownText(value, placeholder));
    };
    show("txtDepa", rec.TitDepa(), velto::TitlePageDepaPlaceholder());
    show("txtCode", rec.TitCode(), velto::TitlePageCodePlaceholder());
    show("txtMark", rec.TitMark(), velto::TitlePageMarkPlaceholder());
    m_controls.as<wid::Label>(QStringLiteral("lblNaim"))
        ->setCaption(velto::TitlePageNameLabel(rec.aNaim()));
    m_controls.as<wid::Label>(QStringLiteral("lblOboz"))->setCaption(rec.aOboz());
    m_controls.as<wid::Label>(QStringLiteral("lblTdoc"))->setCaption(rec.aTdocDB());
    show("txtYear", rec.TitYear(), velto::TitlePageYearPlaceholder());
    for (int i = 0; i < kPageBlocks; ++i) {
        wid::TriStateCheck* heading = check(QStringLiteral("chkStamp"), i);
        // The stored heading serves as a flag: a text that is not blank sets the box, whose
        // caption comes from the layout. A list shorter than six is no trouble, as value(i) yields
        // an empty string beyond its end.
        heading->setValue(rt::Trim(stamp.value(i)).isEmpty() ? 0 : 1);
        setCaptionColour(*heading);
        textBox(QStringLiteral("txtPost"), i)
            ->setText(velto::TitlePageShownText(post.value(i), velto::TitlePagePostPlaceholder()));
        textBox(QStringLiteral("txtPostf"), i)
            ->setText(
                velto::TitlePageShownText(postf.value(i), velto::TitlePagePostfPlaceholder()));
        textBox(QStringLiteral("txtPostd"), i)
            ->setText(
                velto::TitlePageShownText(postd.value(i), velto::TitlePagePostdPlaceholder()));
        // Whether the block is in use is judged by its heading, post and name; the date has no say
        // in it.
        check(QStringLiteral("chkSign"), i)
            ->setValue(velto::TitlePageBlockOn(stamp.value(i), post.value(i), postf.value(i)) ? 1
                                                                                              : 0);
    }
    setCaptionColour(*check(QStringLiteral("chkApprByLU")));
    // The approval designation sets the state of the whole page, also when it stays empty.
    wid::TextBox* lu = textBox(QStringLiteral("txtObozLU"));
    // Setting the text a field already has announces no change, so the handler is called directly
    // then. Otherwise an empty designation in a new dialog would leave the visibility of the
    // blocks unset.
    if (lu->Text() == rec.ObozLU())
        txtObozLU_Change();
    else
        lu->setText(rec.ObozLU());
    m_loading = false;
}

// The reverse of AttribsToForm for the editable fields; the name, designation and document type
// are only displayed and are not written back. Visibility is not looked at, so fields hidden by
// the approval are stored with their contents.
void frmTitlePage::AttribsFromForm()
{
    clsAttDoc& rec = titlePageRecord();
    const auto stored = [this](const QString& name, const QString& placeholder, int index = -1) {
        return velto::TitlePageStoredText(textBox(name, index)->Text(), placeholder);
    };
    rec.TitDepa(stored(QStringLiteral("txtDepa"), velto::TitlePageDepaPlaceholder()));
    rec.ObozLU(textBox(QStringLiteral("txtObozLU"))->Text());
    rec.TitCode(stored(QStringLiteral("txtCode"), velto::TitlePageCodePlaceholder()));
    rec.TitMark(stored(QStringLiteral("txtMark"), velto::TitlePageMarkPlaceholder()));
    QStringList stamp, post, postf, postd;
    // Each list gets one entry per block, empty ones included, because the position is the block's
    // number. With only heading 2 set, stamp holds two empty strings, that heading and three more
    // empty strings.
    for (int i = 0; i < kPageBlocks; ++i) {
        stamp << (check(QStringLiteral("chkStamp"), i)->Value() == 1 ? velto::TitlePageHeading(i)
                                                                     : QString());
        post << stored(QStringLiteral("txtPost"), velto::TitlePagePostPlaceholder(), i);
        postf << stored(QStringLiteral("txtPostf"), velto::TitlePagePostfPlaceholder(), i);
        postd << stored(QStringLiteral("txtPostd"), velto::TitlePagePostdPlaceholder(), i);
    }
    rec.Stamp(stamp);
    rec.Post(post);
    rec.Postf(postf);
    rec.Postd(postd);
    rec.TitYear(stored(QStringLiteral("txtYear"), velto::TitlePageYearPlaceholder()));
}

// ---- Approval and blocks ------------------------------------------------------------------------

void frmTitlePage::setCaptionColour(wid::TriStateCheck& box)
{
    QPalette p = box.palette();
    p.setColor(QPalette::WindowText, wid::ColorFromBgr(box.Value() == 1 ? kPageBlack : kPageGrey));
    box.setPalette(p);
}

// The approval by a separate sheet replaces the page's own fields: set, it shows the designation
// and hides the rest; cleared, it does the reverse. Nothing but the designation is emptied, so the
// blocks come back as they were.
void frmTitlePage::chkApprByLU_Click()
{
    wid::TriStateCheck* approval = check(QStringLiteral("chkApprByLU"));
    const bool approved = approval->Value() == 1;
    setCaptionColour(*approval);
    // The approval sheet's code follows the designation after a hyphen, with or without its
    // document code; a document without designation has none.
    const QString oboz = titlePageRecord().aOboz();
    // Changing this text runs txtObozLU_Change, which on an empty text calls back here. The second
    // pass finds the field already empty, causes no further change and so ends the round.
    textBox(QStringLiteral("txtObozLU"))
        ->setText(approved && !oboz.isEmpty() ? oboz + QStringLiteral("-ЛУ") : QString());
    textBox(QStringLiteral("txtObozLU"))->setVisible(approved);
    for (const char* name : {"txtDepa", "txtCode", "txtMark", "txtYear"})
        textBox(QLatin1String(name))->setVisible(!approved);
    for (int i = 0; i < kPageBlocks; ++i) {
        wid::TriStateCheck* sign = check(QStringLiteral("chkSign"), i);
        sign->setVisible(!approved);
        // A block needs both conditions: with the approval cleared and its switch set it is shown,
        // and with either one different it is hidden. The switches themselves follow the approval
        // alone.
        const bool shown = !approved && sign->Value() == 1;
        check(QStringLiteral("chkStamp"), i)->setVisible(shown);
        for (const char* name : {"txtPost", "txtPostf", "txtPostd"})
            textBox(QLatin1String(name), i)->setVisible(shown);
    }
}

// Keeps the approval switch in step with its designation. Clearing the field, or leaving only
// spaces, takes the approval back. Typing a text leaves the switch alone; only a designation
// loaded from the record sets it, and the click handling then writes the text anew from the
// document's designation.
void frmTitlePage::txtObozLU_Change()
{
    wid::TriStateCheck* approval = check(QStringLiteral("chkApprByLU"));
    // A switch already at the wanted value would raise no click, so the handling is run directly
    // to bring the visibility up to date.
    const auto setApproval = [this, approval](int value) {
        if (approval->Value() != value)
            approval->setValue(value); // its click handling follows
        else
            chkApprByLU_Click();
    };
    if (!rt::Trim(textBox(QStringLiteral("txtObozLU"))->Text()).isEmpty()) {
        if (m_loading) setApproval(1);
        return;
    }
    if (m_loading) chkApprByLU_Click();
    setApproval(0);
}

// Shows or hides the parts of one block. Switching it off also resets them, so switching it on
// again starts with placeholders and not with the earlier entries.
void frmTitlePage::chkSign_Click(int index)
{
    const bool on = check(QStringLiteral("chkSign"), index)->Value() == 1;
    check(QStringLiteral("chkStamp"), index)->setVisible(on);
    for (const char* name : {"txtPost", "txtPostf", "txtPostd"})
        textBox(QLatin1String(name), index)->setVisible(on);
    if (on) return;
    // A hidden block is still read by AttribsFromForm, so its heading and texts must be reset here
    // or they would be saved with the page.
    check(QStringLiteral("chkStamp"), index)->setValue(0);
    textBox(QStringLiteral("txtPost"), index)->setText(velto::TitlePagePostPlaceholder());
    textBox(QStringLiteral("txtPostf"), index)->setText(velto::TitlePagePostfPlaceholder());
    textBox(QStringLiteral("txtPostd"), index)->setText(velto::TitlePagePostdPlaceholder());
}

void frmTitlePage::chkStamp_Click(int index)
{
    setCaptionColour(*check(QStringLiteral("chkStamp"), index));
}

// ---- Buttons ------------------------------------------------------------------------------------

void frmTitlePage::btnInput_Click()
{
    // The fields have to be read before the unloading, which ends the dialog. Closing it is the
    // same as for the cancel button; this call alone makes the difference.
    AttribsFromForm();
    btnExit_Click();
}

// Used by OK, the cancel button and Escape. It writes nothing to the record, so without
// btnInput_Click before it the entries are dropped. Unload stays the last step, as the dialog goes
// with it.
void frmTitlePage::btnExit_Click()
{
    velto::ctx().DialogClosed = true;
    Unload();
}
