// The title-block editor's change block, signature rows and dates: the colouring of their
// fields, the labels they highlight, the change number's row and spinner, the sheet cycle and
// the date boxes that renew a row's date.

#include "attributes/clsAttDoc.h"
#include "core/Context.h"
#include "core/Settings.h"
#include "platform/system/SettingsStore.h"
#include "platform/widgets/Label.h"
#include "platform/widgets/SpinScrollBar.h"
#include "platform/widgets/TextBox.h"
#include "platform/widgets/TriStateCheck.h"
#include "ui/title/TitleChangeRules.h"
#include "ui/title/TitleTransfer.h"
#include "ui/title/frmTitle1.h"

#include <QEvent>
#include <QFocusEvent>
#include <QMouseEvent>
#include <QPlainTextEdit>
#include <functional>

namespace {

// An event filter that hands the events to a function of the window.
class TitleEventHook : public QObject {
public:
    using Handler = std::function<void(QObject*, QEvent*)>;
    // The hook is a child of the given parent, but the window deletes it earlier, in its own
    // destructor.
    TitleEventHook(QObject* parent, Handler handler)
        : QObject(parent), m_handler(std::move(handler))
    {
    }
    bool eventFilter(QObject* watched, QEvent* e) override
    {
        // The handler sees the event before the watched widget does. Returning false afterwards
        // lets the event travel on, so the hook can add to the normal behaviour but not swallow
        // it.
        m_handler(watched, e);
        return false;
    }

private:
    Handler m_handler;
};

QString changeLoadedValue(const QString& member)
{
    const velto::Context& c = velto::ctx();
    return c.AttDoc ? c.AttDoc->TextByName(member) : QString();
}

// A date box of a signature row or of the change row: the row's name and date fields, the
// record's date member and the setting that keeps the box's state.
struct DateBoxRow {
    const char* box;
    const char* name;
    const char* date;
    const char* member;
    const char* key;
    // A pointer to member lets one handler read and write whichever setting belongs to the clicked
    // box.
    QString velto::Settings::*setting;
};

// wireChanges connects each row and RenewDateBox_Click finds its row by the box's name, so a
// further box needs just a row here. The setting's key does not follow from the box's name:
// chkTcod goes with RenewTconDate.
const DateBoxRow kDateBoxRows[] = {
    {"chkIzmd", "txtNdoc", "txtIzmd", "aIzmd", "RenewIzmeDate", &velto::Settings::RenewIzmeDate},
    {"chkDesd", "txtDesi", "txtDesd", "aDesd", "RenewDesiDate", &velto::Settings::RenewDesiDate},
    {"chkChed", "txtChec", "txtChed", "aChed", "RenewChecDate", &velto::Settings::RenewChecDate},
    {"chkTcod", "txtTcon", "txtTcod", "aTcod", "RenewTconDate", &velto::Settings::RenewTconDate},
    {"chkAddd", "txtAddf", "txtAddd", "aAddd", "RenewAddfDate", &velto::Settings::RenewAddfDate},
    {"chkNcod", "txtNcon", "txtNcod", "aNcod", "RenewNconDate", &velto::Settings::RenewNconDate},
    {"chkAppd", "txtAppr", "txtAppd", "aAppd", "RenewApprDate", &velto::Settings::RenewApprDate},
};

// The date fields with the two entries their focus highlights (the field itself where the
// first entry is empty); each is coloured against its member with "First".
struct DateFieldRow {
    // Either label may be null. A null label1 stands for the field itself, and a null label2 means
    // there is no second entry to highlight.
    const char* field;
    const char* label1;
    const char* label2;
};

// Entering txtDesd highlights lblJob1 and lblDate, entering txtAddd highlights the field itself
// and lblDate, and entering txtDat7 highlights the field alone. The same table decides which
// fields take today's date on a double click.
const DateFieldRow kDateFieldRows[] = {
    {"txtIzmd", nullptr, "lblDate"},   {"txtDesd", "lblJob1", "lblDate"},
    {"txtChed", "lblJob2", "lblDate"}, {"txtTcod", "lblJob3", "lblDate"},
    {"txtAddd", nullptr, "lblDate"},   {"txtNcod", "lblJob5", "lblDate"},
    {"txtAppd", "lblJob6", "lblDate"}, {"txtDat7", nullptr, nullptr},
    {"txtDat8", nullptr, nullptr},     {"txtDat9", nullptr, nullptr},
    {"txtInpd", nullptr, "lblInpd"},   {"txtIndd", nullptr, "lblIndd"},
};

// The pointer leads into the constant table and stays valid for the whole run. Null means that the
// field is not a date field, which callers use as their test.
const DateFieldRow* dateFieldRow(const QString& field)
{
    for (const DateFieldRow& r : kDateFieldRows)
        if (field == QLatin1String(r.field)) return &r;
    return nullptr;
}

// "txtDesd" -> "aDesdFirst".
QString changeFirstMember(const QString& field)
{
    // The first three characters are dropped unseen, so the name has to begin with a three-letter
    // prefix.
    return QStringLiteral("a") + field.mid(3) + QStringLiteral("First");
}

} // namespace

frmTitle1::~frmTitle1()
{
    // The hook's handler captures the window and reads m_fieldOf. Left to QObject's clean-up of
    // children, the hook would outlive the window's members, and an event sent while the widgets
    // are being torn down would reach a map already destroyed. Deleting it here takes it off the
    // watched objects first.
    delete m_cellEvents;
    m_cellEvents = nullptr;
}

void frmTitle1::wireChanges()
{
    // The fields coloured against their loaded value alone (the rows with a date box are
    // coloured together with their box, frmTitle1_Fields.cpp).
    QStringList plain = {QStringLiteral("txtIzml"), QStringLiteral("txtAddb")};
    // Adds txtJob7 to txtJob9 and txtFam7 to txtFam9, so eight fields in all share the plain
    // colouring below.
    for (int n = 7; n <= 9; ++n)
        plain << QStringLiteral("txtJob%1").arg(n) << QStringLiteral("txtFam%1").arg(n);
    for (const QString& name : std::as_const(plain)) {
        wid::TextBox* box = textBox(name);
        // The member's name is worked out once, but its value is looked up at each change, so the
        // colouring follows a record that has been loaded or replaced since the wiring.
        const QString loaded = changeFirstMember(name);
        connect(box, &wid::TextBox::Change, this, [this, box, loaded] {
            velto::TitleFieldBackColor(*box, changeLoadedValue(loaded), DefaultTextsMode());
        });
    }
    for (const DateFieldRow& r : kDateFieldRows) {
        wid::TextBox* box = textBox(QLatin1String(r.field));
        const QString loaded = changeFirstMember(QLatin1String(r.field));
        connect(box, &wid::TextBox::Change, this, [this, box, loaded] {
            DateColor(*box);
            velto::TitleFieldBackColor(*box, changeLoadedValue(loaded), DefaultTextsMode());
        });
    }
    connect(textBox(QStringLiteral("txtIzme")), &wid::TextBox::Change, this,
            &frmTitle1::txtIzme_Change);
    for (const DateBoxRow& r : kDateBoxRows) {
        // The box's name is captured rather than its row, and the handler searches the table for
        // it again.
        const QString name = QLatin1String(r.box);
        connect(check(name), &wid::TriStateCheck::Click, this,
                [this, name] { RenewDateBox_Click(name); });
    }

    // lblDate heads the dates of seven rows, yet a click on it leads to one of them, txtDesd.
    const std::pair<const char*, const char*> labels[] = {
        {"lblIzme", "txtIzme"}, {"lblIzml", "txtIzml"}, {"lblNdoc", "txtNdoc"},
        {"lblDate", "txtDesd"}, {"lblJob1", "txtDesi"}, {"lblJob2", "txtChec"},
        {"lblJob3", "txtTcon"}, {"lblJob5", "txtNcon"}, {"lblJob6", "txtAppr"},
    };
    for (const auto& [lbl, field] : labels) {
        const QString target = QLatin1String(field);
        connect(label(QLatin1String(lbl)), &wid::Label::Click, this,
                [this, target] { focusFieldOfLabel(target); });
    }

    auto* spinner = m_controls.as<wid::SpinScrollBar>(QStringLiteral("scrNumb"));
    // The range is set before the signal is connected, so a value adjusted by the new range does
    // not reach scrNumb_Change.
    spinner->setSpinRange(velto::ChangeSpinnerMin, velto::ChangeSpinnerMax);
    connect(spinner, &wid::SpinScrollBar::change, this, &frmTitle1::scrNumb_Change);

    // The fields' focus and double clicks, beside the window's own filter.
    m_cellEvents = new TitleEventHook(this, [this](QObject* watched, QEvent* e) {
        // The map gives the field's name for a watched object. An object without an entry is
        // ignored.
        const auto it = m_fieldOf.constFind(watched);
        if (it == m_fieldOf.constEnd()) return;
        const QString field = *it;
        if (e->type() == QEvent::FocusIn) {
            // Coming back to the window, or from an open list, is no entering of the field.
            const Qt::FocusReason reason = static_cast<QFocusEvent*>(e)->reason();
            if (reason == Qt::ActiveWindowFocusReason || reason == Qt::PopupFocusReason) return;
            // The change block is asked first and the cells get the fields it declines. A field
            // that neither knows passes without effect.
            if (!changeFieldFocusIn(field)) cellFocusIn(field);
        } else if (e->type() == QEvent::MouseButtonDblClick &&
                   static_cast<QMouseEvent*>(e)->button() == Qt::LeftButton) {
            if (!changeFieldDoubleClick(field)) cellDoubleClick(field);
        }
    });
    // The filters are installed by walking the map, so m_fieldOf has to be filled before
    // wireChanges runs; an object entered later would not be watched. The keys are pointers to
    // const, which installEventFilter does not accept, hence the cast.
    for (auto it = m_fieldOf.constBegin(); it != m_fieldOf.constEnd(); ++it)
        const_cast<QObject*>(it.key())->installEventFilter(m_cellEvents);
}

void frmTitle1::focusFieldOfLabel(const QString& field)
{
    QWidget* w = m_controls.widget(field);
    // isVisibleTo tests the field's own state within this window, so the answer does not depend on
    // the window being shown already. A label of a hidden or disabled field, as in the default
    // texts, then does nothing.
    if (!w || !w->isVisibleTo(this) || !w->isEnabled()) return;
    // The mouse reason is one that the event hook accepts, so a click on the label highlights just
    // as entering the field does.
    w->setFocus(Qt::MouseFocusReason);
}

// True means that the field has been dealt with, and the hook then skips cellFocusIn.
bool frmTitle1::changeFieldFocusIn(const QString& field)
{
    if (field == QLatin1String("txtIzme")) {
        txtIzme_GotFocus();
        return true;
    }
    if (field == QLatin1String("txtIzml")) {
        LabelColor(label(QStringLiteral("lblIzml")), nullptr, true);
        return true;
    }
    if (const DateFieldRow* r = dateFieldRow(field)) {
        FieldFocusHighlight(r->label1 ? m_controls.widget(QLatin1String(r->label1))
                                      : textBox(field),
                            r->label2 ? m_controls.widget(QLatin1String(r->label2)) : nullptr);
        return true;
    }
    return false;
}

bool frmTitle1::changeFieldDoubleClick(const QString& field)
{
    if (field == QLatin1String("txtIzml")) {
        txtIzml_DblClick();
        return true;
    }
    // The twelve fields of kDateFieldRows all take today's date this way, the three without labels
    // included.
    if (dateFieldRow(field)) {
        velto::SetTodayDate(*textBox(field));
        return true;
    }
    return false;
}

void frmTitle1::FieldFocusHighlight(QWidget* field, QWidget* label)
{
    LabelColor(field, label, true);
}

void frmTitle1::txtIzme_Change()
{
    wid::TextBox* izme = textBox(QStringLiteral("txtIzme"));
    // Runs for typed text, for the spinner and for the clearing in txtIzme_GotFocus alike. The
    // rules get the new number and the IzmlValue setting, and answer either with a row to be
    // emptied or with the text for the sheet field.
    const velto::ChangeCascade cascade =
        velto::ChangeCascadeOf(izme->Text(), velto::ctx().settings->IzmlValue);
    if (cascade.clearRow) {
        // The sheet, document and date fields are emptied together, so no part of a change stays
        // behind without its number. Each field's own change handling recolours it.
        for (const char* name : {"txtIzml", "txtNdoc", "txtIzmd"})
            textBox(QLatin1String(name))->setText(QString());
    } else {
        textBox(QStringLiteral("txtIzml"))->setText(cascade.sheet);
    }
    velto::TitleFieldBackColor(*izme, changeLoadedValue(QStringLiteral("aIzmeFirst")),
                               DefaultTextsMode());
}

void frmTitle1::txtIzme_GotFocus()
{
    // Raised until the spinner stands in place with its value. A way out added between here and
    // the last line must lower it again, or scrNumb_Change would ignore the spinner from then on.
    SpinnerPlacing = true;
    wid::TextBox* izme = textBox(QStringLiteral("txtIzme"));
    const velto::ChangeNumberEntry entry = velto::ChangeNumberEntryOf(izme->Text());
    // The flag does not hold back txtIzme_Change, so emptying the field here runs the cascade for
    // an empty number as well.
    if (entry.empty) izme->setText(QString());
    LabelColor(label(QStringLiteral("lblIzme")), nullptr, true);
    const velto::CellTwips field = cellRect(QStringLiteral("txtIzme"));
    // The spinner's present rectangle is taken over and just its left and top are replaced, so its
    // size stays.
    velto::CellTwips spin = cellRect(QStringLiteral("scrNumb"));
    const velto::SpinnerPlace place =
        velto::ChangeSpinnerPlace(field.left, field.top, field.width, spin.width);
    spin.left = place.left;
    spin.top = place.top;
    placeCell(QStringLiteral("scrNumb"), spin);
    auto* spinner = m_controls.as<wid::SpinScrollBar>(QStringLiteral("scrNumb"));
    // The spinner starts from the number in the field, so the first step continues from there.
    spinner->setSpinValue(entry.spinner);
    spinner->raise();
    spinner->show();
    SpinnerPlacing = false;
}

void frmTitle1::txtIzml_DblClick()
{
    wid::TextBox* sheet = textBox(QStringLiteral("txtIzml"));
    sheet->setText(velto::NextChangeSheet(sheet->Text()));
}

void frmTitle1::CheckBoxNextState(wid::TriStateCheck& box, const QString& code)
{
    // No value means that the code has no following state, and the box then keeps what it shows.
    const std::optional<int> next = velto::CheckBoxNextState(code);
    if (!next) return;
    // Setting the value can raise the box's Click again. The flag makes RenewDateBox_Click return
    // at once in that case; otherwise one click would step the state more than once.
    m_renewStepping = true;
    box.setValue(*next);
    m_renewStepping = false;
}

void frmTitle1::RenewDateBox_Click(const QString& boxName)
{
    if (FormLoading || m_renewStepping) return;
    const DateBoxRow* row = nullptr;
    for (const DateBoxRow& r : kDateBoxRows)
        if (boxName == QLatin1String(r.box)) row = &r;
    if (!row) return;
    velto::Context& c = velto::ctx();
    // A reference into the settings: the assignment further down changes the stored setting
    // itself, not a copy.
    QString& setting = (*c.settings).*(row->setting);
    wid::TriStateCheck& box = *check(boxName);
    // The step is worked out from the state saved last time, not from what the click has just made
    // of the box. The setting must therefore keep its old value until this call is done.
    CheckBoxNextState(box, setting);
    if (!DefaultTextsMode() && c.AttDoc) {
        clsAttDoc& rec = *c.AttDoc;
        const QString member = QLatin1String(row->member);
        // For chkDesd this takes txtDesi, txtDesd and the loaded aDesdFirst and stores the result
        // as aDesd. The box is passed after its step, so the date is worked out for the new state.
        // In the default texts, or without a record, the date stays untouched.
        rec.SetByName(member,
                      velto::TitleDateField(*textBox(QLatin1String(row->name)),
                                            *textBox(QLatin1String(row->date)), box,
                                            rec.TextByName(member + QStringLiteral("First"))));
    }
    // Saved in either mode, because the next click steps on from this value.
    setting = QString::number(box.Value());
    c.settingsStore->write(c.ExeName, QStringLiteral("Settings"), QLatin1String(row->key), setting);
}
