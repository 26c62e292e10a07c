// The title-block editor's default texts: a mode in which the 22 default fields edit this
// computer's defaults instead of the document.

#include "attributes/clsAttDoc.h"
#include "core/Context.h"
#include "db/clsDesiDocDB.h"
#include "platform/widgets/Label.h"
#include "platform/widgets/StatusPanel.h"
#include "platform/widgets/TextBox.h"
#include "platform/widgets/WaitCursor.h"
#include "ui/title/TitleFieldRules.h"
#include "ui/title/TitleTransfer.h"
#include "ui/title/frmTitle1.h"

#include <QAction>
#include <QCoreApplication>

namespace {

constexpr quint32 kWhite = 0xFFFFFF;

// The tag a control takes part in the default texts with: a default code, "NODEF" or empty.
QString titleTag(const QWidget* w)
{
    // Text boxes and labels carry the tag themselves, other widgets as a dynamic property. A
    // widget without that property gives an empty string and so takes no part. The pointer must
    // not be null.
    if (const auto* t = qobject_cast<const wid::TextBox*>(w)) return t->tag();
    if (const auto* l = qobject_cast<const wid::Label*>(w)) return l->tag();
    return w->property("tag").toString();
}

void setBack(QWidget* w, quint32 bgr)
{
    // Widgets of other kinds, such as buttons, are passed over silently.
    if (auto* t = qobject_cast<wid::TextBox*>(w))
        t->setBackColor(bgr);
    else if (auto* l = qobject_cast<wid::Label*>(w))
        l->setBackColor(bgr);
}

// Every control that carries a tag: the title cells, the material picker.
QList<QWidget*> titleTaggedControls(const wid::Controls& controls, const velto::TitleRects& cells)
{
    QList<QWidget*> tagged;
    // Cells without a widget or with an empty tag are skipped.
    for (const auto& [name, rect] : cells)
        if (QWidget* w = controls.widget(name); w && !titleTag(w).isEmpty()) tagged << w;
    // The picker's two controls are added by name and without the tag test, so both must exist
    // when this runs.
    for (const char* picker : {"icMates", "cmdMates"})
        tagged << controls.widget(QLatin1String(picker));
    return tagged;
}

} // namespace

void frmTitle1::mnuSettDefu_Click()
{
    const Work working(*this); // lets events through: a close waits for its end
    velto::Context& c = velto::ctx();
    QAction* mode = action(QStringLiteral("mnuSettDefu"));
    // Both directions need a record: one stores the fields in it, the other fills them from it.
    if (!c.AttDoc) c.AttDoc = std::make_shared<clsAttDoc>();
    // This copy of the shared pointer keeps the database object alive while processEvents lets
    // other handlers run.
    const std::shared_ptr<clsDesiDocDB> db = c.DesiDocDB;
    // The defaults are read afresh into a record of their own at each switch.
    clsAttDoc defaults;
    defaults.Clear();
    wid::StatusPanel* state = m_status->panel(1);
    QString frame = m_status->panel(2)->text();
    // The check mark still shows the mode being left: unchecked means that the default texts are
    // being entered.
    if (!mode->isChecked()) {
        mode->setChecked(true);
        // The document's values wait in the record while the fields hold the defaults.
        bool spec = c.OpenedFromSpec;
        // The fields must be saved before FormAddDefault overwrites them, or the document's text
        // would be lost. The flag is passed as a local copy, so the context's own value cannot
        // change here.
        velto::TitleFormToAttribs(*this, *c.AttDoc, frame, spec);
        if (db) db->AttribsGetByDefault(defaults, c.ComputerName);
        FormAddDefault(defaults, true);
        state->setText(
            QStringLiteral("Введите текст и повторите команду Настройки > По умолчанию"));
        return;
    }
    mode->setChecked(false);
    const wid::WaitCursor wait;
    state->setText(QStringLiteral("Изменение текста, загружаемого по умолчанию..."));
    QCoreApplication::processEvents();
    // The edited defaults are written first, because FormIsEnabled empties these same fields right
    // afterwards.
    if (db)
        for (QWidget* w : titleTaggedControls(m_controls, m_design))
            if (velto::IsDefaultCode(titleTag(w)))
                if (auto* box = qobject_cast<wid::TextBox*>(w))
                    db->AttribSetByDefault(titleTag(w), box->Text(), c.ComputerName);
    FormIsEnabled();
    // The defaults are read back after the writing, so the ones just edited are used at once. The
    // document's values return to the fields before the defaults are applied to them.
    if (db) db->AttribsGetByDefault(defaults, c.ComputerName);
    velto::AttribsToForm(*this, *c.AttDoc, frame);
    FormAddDefault(defaults, false);
    // Marking comes last, since FormAddDefault paints the default fields white and would wipe out
    // the marks.
    velto::MarkModifiedTitleFields(*this, *c.AttDoc, QString());
    state->setText(QString());
}

void frmTitle1::FormAddDefault(const clsAttDoc& rec, bool defaultMode)
{
    const QColor window = palette().color(QPalette::Window);
    // Qt's colour is repacked with red lowest: red 0x11, green 0x22 and blue 0x33 give 0x332211.
    const quint32 windowColour =
        quint32(window.red()) | (quint32(window.green()) << 8) | (quint32(window.blue()) << 16);
    for (QWidget* w : titleTaggedControls(m_controls, m_design)) {
        const QString tag = titleTag(w);
        if (velto::IsDefaultCode(tag)) {
            // The new text is worked out from the present text, the default and the mode, so in
            // document mode the restored value takes part in the result.
            if (auto* box = qobject_cast<wid::TextBox*>(w))
                box->setText(velto::AddTextByDef(
                    box->Text(), rec.TextByName(velto::DefaultCodeMember(tag)), defaultMode));
            if (tag == QLatin1String("LITE"))
                label(QStringLiteral("lblLiteBG"))->setBackColor(kWhite);
            w->setEnabled(true);
            setBack(w, kWhite);
        } else if (defaultMode && tag.contains(QLatin1String("NODEF"))) {
            // Just text boxes named with "txt" are emptied; other tagged controls keep their
            // content and are merely greyed and disabled. Outside the default mode this branch is
            // skipped, as FormIsEnabled has enabled them already.
            if (w->objectName().startsWith(QLatin1String("txt")))
                if (auto* box = qobject_cast<wid::TextBox*>(w)) box->setText(QString());
            setBack(w, windowColour);
            w->setEnabled(false);
        }
    }
}

// Undoes the look of the default mode before the document's values return. The default fields are
// emptied here, so their texts must have been saved by then.
void frmTitle1::FormIsEnabled()
{
    for (QWidget* w : titleTaggedControls(m_controls, m_design)) {
        const QString tag = titleTag(w);
        if (velto::IsDefaultCode(tag)) {
            if (auto* box = qobject_cast<wid::TextBox*>(w)) box->setText(QString());
            setBack(w, kWhite);
            w->setEnabled(true);
        } else if (tag.contains(QLatin1String("NODEF"))) {
            // These fields were emptied on entering the mode, so just their colour and enabled
            // state are restored; AttribsToForm brings the text back. Controls named with "cmd"
            // keep their own colour.
            if (!w->objectName().startsWith(QLatin1String("cmd"))) setBack(w, kWhite);
            w->setEnabled(true);
        }
    }
}
