// The title-block editor's field events: the designation, the name and the document kind,
// the labels a field highlights, the window's free area and the suggestions above the
// designation.

#include "attributes/clsAttDoc.h"
#include "core/Context.h"
#include "core/Settings.h"
#include "core/SystemCalls.h"
#include "core/TextHelpers.h"
#include "db/clsDesiDocDB.h"
#include "platform/runtime/Text.h"
#include "platform/widgets/Clipboard.h"
#include "platform/widgets/ComboFit.h"
#include "platform/widgets/EditCombo.h"
#include "platform/widgets/Label.h"
#include "platform/widgets/TextBox.h"
#include "platform/widgets/TriStateCheck.h"
#include "ui/title/TitlePickLists.h"
#include "ui/title/TitleTransfer.h"
#include "ui/title/frmTitle1.h"

#include <QAction>
#include <QFocusEvent>
#include <QMouseEvent>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTimer>
#include <utility>

namespace {

// Turns raw Qt events and text changes into the form's own actions. The wiring must run first: it
// fills m_fieldOf, the map from an editor or viewport to its field name, by which the event filter
// sends focus, clicks and double clicks to the methods that highlight labels and open the floating
// list. Text changes take a second path: the designation sets the kind, and the kind writes its
// code back into the designation. Both paths read the shared context and attribute record. The
// default-texts mode, held as a menu's check mark, ends the designation and kind handlers early,
// after the colouring.
constexpr quint32 kBlack = 0x000000;
// Colours are packed as 0xBBGGRR, so the high byte is blue: 0xFF0000 is blue and 0x0000FF is red.
// A value written in RGB order would swap the two.
constexpr quint32 kBlue = 0xFF0000;
constexpr quint32 kRed = 0x0000FF;
constexpr quint32 kLabelGrey = 0x808080;

// The designation's change handler ignores this exact text, so that no kind, approval sheet or
// database look-up is derived from it.
const QString kWaiting = QStringLiteral("ОЖИДАЕМ...");

// QWidget has no setForeColor, hence the casts. A widget of another type, or null, is passed over.
void setTextColour(QWidget* w, quint32 bgr)
{
    if (auto* t = qobject_cast<wid::TextBox*>(w))
        t->setForeColor(bgr);
    else if (auto* l = qobject_cast<wid::Label*>(w))
        l->setForeColor(bgr);
}

} // namespace

// Needs the named controls and m_design in place, as the look-ups go by name. Run it once per
// window: a second call would connect the handlers again and create further timers.
void frmTitle1::wireFields()
{
    // A replaceable function; txtOboz_RightButton takes an unset one as an empty text.
    clipboardText = [] { return wid::ClipboardText(); };
    centralWidget()->installEventFilter(this);
    for (const auto& [name, rect] : m_design) {
        auto* box = qobject_cast<wid::TextBox*>(m_controls.widget(name));
        if (!box) continue;
        QWidget* editor = box->editor();
        // The filter sits on the inner editor, because that is the widget Qt sends the focus and
        // mouse events to, not the box around it.
        editor->installEventFilter(this);
        m_fieldOf.insert(editor, name);
        // In a QPlainTextEdit the mouse events arrive at the viewport and the focus events at the
        // edit itself. Both are mapped to the same field; with one alone, either the clicks or the
        // entering would be missed.
        if (auto* plain = qobject_cast<QPlainTextEdit*>(editor)) {
            plain->viewport()->installEventFilter(this);
            m_fieldOf.insert(plain->viewport(), name);
        }
    }
    // The right button on the designation pastes; it opens no menu of its own.
    textBox(QStringLiteral("txtOboz"))->editor()->setContextMenuPolicy(Qt::NoContextMenu);
    connect(textBox(QStringLiteral("txtOboz")), &wid::TextBox::Change, this,
            &frmTitle1::txtOboz_Change);
    connect(textBox(QStringLiteral("txtNaim")), &wid::TextBox::Change, this,
            &frmTitle1::txtNaim_Change);
    connect(textBox(QStringLiteral("txtTdoc")), &wid::TextBox::Change, this,
            &frmTitle1::txtTdoc_Change);

    // The surname of a signature row and the change document: coloured against the loaded
    // value, the row's date renewed by its check box.
    const struct {
        const char* field;
        const char* loaded;
        const char* check;
        const char* date;
    } rows[] = {
        {"txtDesi", "aDesiFirst", "chkDesd", "txtDesd"},
        {"txtChec", "aChecFirst", "chkChed", "txtChed"},
        {"txtTcon", "aTconFirst", "chkTcod", "txtTcod"},
        {"txtAddf", "aAddfFirst", "chkAddd", "txtAddd"},
        {"txtNcon", "aNconFirst", "chkNcod", "txtNcod"},
        {"txtAppr", "aApprFirst", "chkAppd", "txtAppd"},
        {"txtNdoc", "aNdocFirst", "chkIzmd", "txtIzmd"},
    };
    for (const auto& r : rows) {
        wid::TextBox* box = textBox(QLatin1String(r.field));
        const QString loaded = QLatin1String(r.loaded);
        wid::TriStateCheck* renew = check(QLatin1String(r.check));
        wid::TextBox* date = textBox(QLatin1String(r.date));
        // The widgets are looked up once, but the attribute record is read at each change, so a
        // document loaded later is compared with its own values. Without a record the loaded value
        // is an empty string.
        connect(box, &wid::TextBox::Change, this, [this, box, loaded, renew, date] {
            const velto::Context& c = velto::ctx();
            velto::TitleFieldBackColor(*box, c.AttDoc ? c.AttDoc->TextByName(loaded) : QString(),
                                       DefaultTextsMode(), renew, date);
        });
    }

    auto* list = m_controls.as<wid::EditCombo>(QStringLiteral("cboFloat"));
    // Without a completer the typed text is not extended to a matching entry, so FloatListApply
    // reads what was typed.
    list->setCompleter(nullptr);
    list->installEventFilter(this);
    // A pick passes true, so that choosing the very entry the list opened with still counts as a
    // choice. Enter or leaving the list passes false, and an unchanged text then leaves the field
    // alone.
    connect(list, &QComboBox::activated, this, [this] { FloatListApply(true); });
    connect(list, &wid::EditCombo::dropDown, this, [this, list] {
        // The room from the list's left edge to the window's right edge.
        const int frameLeft = m_controls.widget(QStringLiteral("fraTitle1"))->x();
        // The list's x counts from the frame and the frame's from its own parent, so both are
        // taken off: a width of 900 with the frame at 10 and the list at 600 leaves 290 pixels,
        // turned into twips below.
        const int roomPixels = width() - frameLeft - list->x();
        velto::ComboDropWidthFit2(this, list, Timer2, roomPixels * wid::kTwipsPerPixel);
    });
    Timer1 = new QTimer(this);
    Timer1->setObjectName(QStringLiteral("Timer1"));
    Timer1->setSingleShot(true);
    Timer2 = new QTimer(this);
    Timer2->setObjectName(QStringLiteral("Timer2"));
    Timer2->setSingleShot(true);
    // Timer2 is handed to ComboDropWidthFit2 when the list drops down; the height is fitted later,
    // when the timer fires.
    connect(Timer2, &QTimer::timeout, this, [this, list] {
        Timer2->stop();
        velto::ComboListHeightFit2(this, list);
    });
    connect(m_controls.as<QPushButton>(QStringLiteral("cmdAddFields")), &QPushButton::clicked, this,
            &frmTitle1::cmdAddFields_Click);
    QAction* defu = action(QStringLiteral("mnuSettDefu"));
    // Qt toggles a checkable action before it emits triggered, so toggling once more brings the
    // old state back: off, on by Qt, off again here, and mnuSettDefu_Click starts from off.
    connect(defu, &QAction::triggered, this, [this, defu] {
        // The handler decides the check mark itself, from the state before the choice.
        defu->setChecked(!defu->isChecked());
        mnuSettDefu_Click();
    });
}

// True keeps the event from the watched widget. That happens when the list has handled the event
// itself or has just taken the focus; the rest goes on to the base class.
bool frmTitle1::eventFilter(QObject* watched, QEvent* e)
{
    if (watched == centralWidget()) {
        if (e->type() == QEvent::MouseButtonRelease &&
            static_cast<QMouseEvent*>(e)->button() == Qt::LeftButton)
            Form_Click();
    } else if (watched == m_controls.widget(QStringLiteral("cboFloat"))) {
        if (floatListEvent(e)) return true;
    } else if (const auto it = m_fieldOf.constFind(watched); it != m_fieldOf.constEnd()) {
        const QString field = *it;
        // A list opened over the field has taken the focus: the field's editor must not go on
        // with the event as if it had it (its caret would blink on, a double click would
        // select a word under the list).
        const auto listTookFocus = [this, &field] {
            // Both tests are needed: m_floatField tells which field the list lies over, the focus
            // tells that the list is really in use. FloatListShow sets both before the handler
            // returns here.
            return m_floatField == field && floatList()->hasFocus();
        };
        switch (e->type()) {
        case QEvent::FocusIn: {
            // Coming back to the window, or from an open list, is no entering of the field.
            const Qt::FocusReason reason = static_cast<QFocusEvent*>(e)->reason();
            if (reason != Qt::ActiveWindowFocusReason && reason != Qt::PopupFocusReason) {
                fieldFocusIn(field);
                if (listTookFocus()) return true;
            }
            break;
        }
        case QEvent::MouseButtonPress:
            // Qt sends a double click as press, release, double click, release. The mark is set by
            // the third and used up by the last; a fresh press drops one left over, so that the
            // next single click is not lost.
            m_doubleClickPressed = false;
            if (static_cast<QMouseEvent*>(e)->button() == Qt::RightButton &&
                field == QLatin1String("txtOboz"))
                txtOboz_RightButton();
            break;
        case QEvent::MouseButtonRelease:
            // The release that ends a double click is no click of its own: it would take the
            // focus from the list the double click opened, and so close it.
            if (static_cast<QMouseEvent*>(e)->button() == Qt::LeftButton &&
                !std::exchange(m_doubleClickPressed, false)) {
                fieldClick(field);
                if (listTookFocus()) return true;
            }
            break;
        case QEvent::MouseButtonDblClick:
            if (static_cast<QMouseEvent*>(e)->button() == Qt::LeftButton) {
                m_doubleClickPressed = true;
                fieldDoubleClick(field);
                if (listTookFocus()) return true;
            }
            break;
        default:
            break;
        }
    }
    return velto::Form::eventFilter(watched, e);
}

// Fields of the None and Click kinds stop after the keyboard step. FocusEntry highlights the
// labels and opens the list; a DoubleClick field is only highlighted here, and its list is left to
// fieldDoubleClick.
void frmTitle1::fieldFocusIn(const QString& field)
{
    // The focus a closing list hands on is no entering of a field.
    if (m_floatApplying) return;
    // This stands before the test of the opening kind, so that the keyboard is set for these two
    // fields whether or not they open a list on entry.
    if (field == QLatin1String("txtOboz") || field == QLatin1String("txtNaim"))
        velto::KeyboardRussian();
    const velto::PickOpening opening = velto::PickOpeningOf(field);
    if (opening == velto::PickOpening::None || opening == velto::PickOpening::Click) return;
    // The project's list only while the project index is renewed.
    if (field == QLatin1String("txtProj") && check(QStringLiteral("chkProj"))->Value() == 0) return;
    const velto::FieldHighlight h = velto::FieldHighlightOf(field);
    // An empty label name becomes null, which LabelColor passes over, instead of a look-up under
    // an empty name.
    LabelColor(h.label1.isEmpty() ? nullptr : m_controls.widget(h.label1),
               h.label2.isEmpty() ? nullptr : m_controls.widget(h.label2), h.useLabel1);
    if (opening == velto::PickOpening::FocusEntry) FloatListShow(*textBox(field));
}

void frmTitle1::fieldClick(const QString& field)
{
    if (field == QLatin1String("txtOboz")) {
        textBox(field)->setFocus();
    } else if (velto::PickOpeningOf(field) == velto::PickOpening::Click) {
        // The field itself is passed in place of a label, so its own text turns black;
        // setTextColour takes a text box as well.
        LabelColor(textBox(field), nullptr, true);
        FloatListShow(*textBox(field));
    }
}

// FloatListApply also calls this for the material, after a heading was picked, to open the list
// again with the other kind of materials. It must therefore work without a mouse event.
void frmTitle1::fieldDoubleClick(const QString& field)
{
    if (velto::PickOpeningOf(field) != velto::PickOpening::DoubleClick) return;
    wid::TextBox* box = textBox(field);
    // A material given as a blank is composed elsewhere: no list for it.
    if (field == QLatin1String("txtMate") &&
        rt::Trim(box->Text()).startsWith(QStringLiteral("Загот")))
        return;
    if (field == QLatin1String("txtLite"))
        LabelColor(label(QStringLiteral("lblLite")), nullptr, true);
    FloatListShow(*box);
}

// ---- Labels ------------------------------------------------------------------------------------

bool frmTitle1::DefaultTextsMode() const
{
    // The mark is read at each call and not copied, so the handlers follow a change of mode at
    // once.
    return action(QStringLiteral("mnuSettDefu"))->isChecked();
}

// The highlightable labels are all greyed first and the given ones then blackened, so the earlier
// highlight need not be remembered. Two nulls simply clear it, as a click on the free area does.
// With useLabel1 false label1 gets no black, while label2 does not depend on the flag.
void frmTitle1::LabelColor(QWidget* label1, QWidget* label2, bool useLabel1)
{
    if (DefaultTextsMode()) return;
    for (const auto& [name, rect] : m_design)
        if (velto::HighlightedLabelName(name))
            if (auto* l = qobject_cast<wid::Label*>(m_controls.widget(name)))
                l->setForeColor(kLabelGrey);
    if (useLabel1 && label1) setTextColour(label1, kBlack);
    if (label2) setTextColour(label2, kBlack);
    // The return above skips this too: in the default-texts mode scrNumb stays as it was.
    m_controls.widget(QStringLiteral("scrNumb"))->hide();
}

void frmTitle1::Form_Click()
{
    LabelColor(nullptr, nullptr, true);
}

// ---- Designation, name and kind ----------------------------------------------------------------

void frmTitle1::CommandToObozVisible()
{
    const velto::Context& c = velto::ctx();
    // The suggestions depend on the current designation, name and change number, so the change
    // handlers of the first two call this method again.
    const velto::TitleSuggestions s = velto::TitleSuggestionsOf(
        textBox(QStringLiteral("txtOboz"))->Text(), textBox(QStringLiteral("txtNaim"))->Text(),
        textBox(QStringLiteral("txtIzme"))->Text(), DocDisplayName, ModelDescription,
        c.ModelIsPart || c.ModelIsAssembly, c.OpenedFromSpec);
    // The two buttons share one name and differ by index: 0 carries the file's suggestion, 1 the
    // model's.
    QWidget* file = m_controls.as<QWidget>(QStringLiteral("cmdToObozNaim"), 0);
    QWidget* model = m_controls.as<QWidget>(QStringLiteral("cmdToObozNaim"), 1);
    file->setToolTip(s.fileTip);
    file->setVisible(s.fileShown);
    // Without a part or assembly the model's button keeps its old tip, but its visibility is still
    // set below.
    if (c.ModelIsPart || c.ModelIsAssembly) model->setToolTip(s.modelTip);
    model->setVisible(s.modelShown);
}

// Setting the kind below can raise txtTdoc_Change, which sets the designation in turn and can lead
// back here. The two handlers must agree on the text, or they would keep calling each other.
void frmTitle1::txtOboz_Change()
{
    wid::TextBox* oboz = textBox(QStringLiteral("txtOboz"));
    const QString d = oboz->Text();
    if (d == kWaiting) return;
    velto::Context& c = velto::ctx();
    const bool mode = DefaultTextsMode();
    const QString loaded = c.AttDoc ? c.AttDoc->aObozFirst() : QString();
    // In the default-texts mode the field holds a default, not the document's designation:
    // it is only coloured.
    if (!mode) CommandToObozVisible();
    oboz->setForeColor(kBlack);
    velto::TitleFieldBackColor(*oboz, loaded, mode, nullptr, nullptr,
                               label(QStringLiteral("lblOboz")));
    if (mode) return;
    if (c.settings->PrimaryUsedFromObozDoc) {
        textBox(QStringLiteral("txtPerv"))
            ->setText(velto::PrimaryUseFromOboz(d, c.AttDoc ? c.AttDoc->aPerv() : QString()));
        // Called after the new text is in place, since the colour is judged from the primary use
        // and the designation together.
        PervColor();
    }
    // This comes before the test for an empty designation, so that clearing the designation clears
    // the approval sheet as well.
    ApprovedLUByOboz(d);
    if (d.isEmpty()) return;
    // The split works on a copy, so that d keeps the text as entered for the annulment look-up.
    QString trimmed = d, base, execution, code;
    velto::SplitOboz(trimmed, base, execution, code);
    const std::shared_ptr<clsDesiDocDB> db = c.DesiDocDB;
    // A designation without a document code, or a missing database, empties the kind; an empty
    // kind in turn enables the material cell.
    textBox(QStringLiteral("txtTdoc"))
        ->setText(code.isEmpty() || !db ? QString() : db->DocumTypeByDocumCode(code));
    const bool annulled = db && db->ECO_ObozIsAnn(rt::Trim(d));
    label(QStringLiteral("lblOboz"))
        ->setCaption(annulled ? QStringLiteral("Документ аннулирован") : QString());
    // Set after the comparison with the loaded value, so that the red of an annulled document has
    // the last word on the background.
    if (annulled) oboz->setBackColor(kRed);
}

void frmTitle1::txtNaim_Change()
{
    // Nothing is coloured while FormReading is set, when the lists and the record may not yet
    // belong to the text.
    if (FormReading) return;
    CommandToObozVisible();
    wid::TextBox* naim = textBox(QStringLiteral("txtNaim"));
    // Blue marks a name that NaimList does not hold. The text is first brought to a single line,
    // because a name picked from the list can come into the field with stored line breaks.
    naim->setForeColor(velto::ItemIsExist(NaimList, velto::SingleLine(naim->Text())) ? kBlack
                                                                                     : kBlue);
    const velto::Context& c = velto::ctx();
    velto::TitleFieldBackColor(*naim, c.AttDoc ? c.AttDoc->aNaimFirst() : QString(),
                               DefaultTextsMode());
}

void frmTitle1::txtTdoc_Change()
{
    wid::TextBox* kind = textBox(QStringLiteral("txtTdoc"));
    const QString k = kind->Text();
    const velto::Context& c = velto::ctx();
    const bool mode = DefaultTextsMode();
    velto::TitleFieldBackColor(*kind, c.AttDoc ? c.AttDoc->aTdocFirst() : QString(), mode);
    if (mode) return;
    wid::TextBox* mate = textBox(QStringLiteral("txtMate"));
    // The material cell belongs to part drawings, which carry no document kind.
    mate->setEnabled(rt::Trim(k).isEmpty());
    // Disabling alone would leave the old material's text in the cell.
    if (!rt::Trim(k).isEmpty()) mate->setText(QString());
    wid::TextBox* oboz = textBox(QStringLiteral("txtOboz"));
    QString d = oboz->Text();
    if (d.isEmpty()) return;
    // With an empty kind or no database the designation keeps the code it has.
    if (!k.isEmpty() && c.DesiDocDB) {
        QString current = velto::DesignationDocCode(d);
        const QString code = c.DesiDocDB->DocumCodeByDocumType(k, current);
        d = velto::DesignationWithKindCode(d, code);
    }
    // Writing back can start txtOboz_Change, which derives the kind from the code. A code and its
    // kind therefore have to lead to each other, or the entered kind would be replaced.
    oboz->setText(d);
}

// The cell is emptied first, so an unset box or a blank designation leaves it empty. The result is
// the field's text; the returned string is always empty.
QString frmTitle1::ApprovedLUByOboz(const QString& oboz)
{
    wid::TextBox* lu = textBox(QStringLiteral("txtObozLU"));
    lu->setText(QString());
    // Both set states of the three-state box, 1 and 2, ask for an approval sheet; 0 does not.
    const int asked = check(QStringLiteral("chkLU"))->Value();
    const QString d = rt::Trim(oboz);
    if ((asked == 1 || asked == 2) && !d.isEmpty()) lu->setText(velto::ApprovalSheetDesignation(d));
    lu->setForeColor(kBlack);
    return QString();
}

void frmTitle1::PervColor()
{
    wid::TextBox* perv = textBox(QStringLiteral("txtPerv"));
    const bool wrong =
        velto::PrimaryUseWrong(perv->Text(), textBox(QStringLiteral("txtOboz"))->Text());
    perv->setForeColor(wrong ? kRed : kBlack);
    // The editor inside the box shows the text, in a font of its own.
    for (QWidget* w : {static_cast<QWidget*>(perv), perv->editor()}) {
        // Each widget's own font is taken and only the weight changed, so that the box and its
        // editor keep their different fonts. The weight is also reset when the text is right
        // again.
        QFont f = w->font();
        f.setBold(wrong);
        w->setFont(f);
    }
}

// A text that cannot be split leaves both fields untouched, so a stray right click does not clear
// them.
void frmTitle1::txtOboz_RightButton()
{
    QString oboz, naim;
    if (!velto::SplitPastedDesignation(clipboardText ? clipboardText() : QString(), oboz, naim))
        return;
    // The designation goes in first, so that the name's change handler works out the suggestions
    // from both new texts.
    textBox(QStringLiteral("txtOboz"))->setText(oboz);
    textBox(QStringLiteral("txtNaim"))->setText(naim);
}
