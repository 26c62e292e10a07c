// The title-block editor's small controls around the designation: the approval sheet, the
// designation suggestions, the project index with its renewal box, the first use and the
// reference number.

#include "attributes/clsAttDoc.h"
#include "core/Context.h"
#include "core/Settings.h"
#include "platform/system/SettingsStore.h"
#include "platform/widgets/Label.h"
#include "platform/widgets/TextBox.h"
#include "platform/widgets/TriStateCheck.h"
#include "ui/title/TitleFieldRules.h"
#include "ui/title/TitleMaterials.h"
#include "ui/title/TitleTransfer.h"
#include "ui/title/frmTitle1.h"

#include <QPushButton>

namespace {

// Colours are packed with red in the lowest byte and blue in the third, so 0x0000FF is red here
// and not blue as in the usual RRGGBB reading.
constexpr quint32 kApprovalBlack = 0x000000;
constexpr quint32 kApprovalRed = 0x0000FF;

// The loaded value a field is coloured against.
QString loadedValue(const char* member)
{
    // Without a loaded record the result is an empty string, and the field is then coloured
    // against empty text.
    const velto::Context& c = velto::ctx();
    return c.AttDoc ? c.AttDoc->TextByName(QLatin1String(member)) : QString();
}

} // namespace

void frmTitle1::wireApproval()
{
    // Above the title frame, whose box reaches over them.
    textBox(QStringLiteral("txtObozLU"))->raise();
    for (int i = 0; i < 2; ++i)
        m_controls.as<QWidget>(QStringLiteral("cmdToObozNaim"), i)->raise();
    connect(check(QStringLiteral("chkLU")), &wid::TriStateCheck::Click, this,
            &frmTitle1::chkLU_Click);
    connect(textBox(QStringLiteral("txtObozLU")), &wid::TextBox::Change, this,
            &frmTitle1::txtObozLU_Change);
    // Both buttons share one handler. The index is captured by value, so each connection keeps its
    // own number after the loop has ended.
    for (int i = 0; i < 2; ++i)
        connect(m_controls.as<QPushButton>(QStringLiteral("cmdToObozNaim"), i),
                &QPushButton::clicked, this, [this, i] { cmdToObozNaim_Click(i); });
    connect(textBox(QStringLiteral("txtProj")), &wid::TextBox::Change, this,
            &frmTitle1::txtProj_Change);
    connect(check(QStringLiteral("chkProj")), &wid::TriStateCheck::Click, this,
            &frmTitle1::chkProj_Click);
    connect(textBox(QStringLiteral("txtPerv")), &wid::TextBox::Change, this,
            &frmTitle1::txtPerv_Change);
    connect(textBox(QStringLiteral("txtSpra")), &wid::TextBox::Change, this,
            &frmTitle1::txtSpra_Change);
    // A label click puts the focus into its field; a field that cannot take it stays as it is.
    const std::pair<const char*, const char*> labels[] = {
        {"lblProj", "txtProj"}, {"lblPerv", "txtPerv"}, {"lblSpra", "txtSpra"}};
    for (const auto& [lbl, field] : labels) {
        // The box is looked up once, at wiring, and the lambda keeps the bare pointer, so the text
        // box has to live as long as this connection.
        wid::TextBox* box = textBox(QLatin1String(field));
        connect(label(QLatin1String(lbl)), &wid::Label::Click, this,
                [box] { box->editor()->setFocus(Qt::MouseFocusReason); });
    }
}

void frmTitle1::chkLU_Click()
{
    // States 1 and 2 both show the sheet's field and 0 hides it. ApprovedLUByOboz then runs with
    // the current designation in all three cases, also when the box has just been cleared.
    const int asked = check(QStringLiteral("chkLU"))->Value();
    textBox(QStringLiteral("txtObozLU"))->setVisible(asked == 1 || asked == 2);
    ApprovedLUByOboz(textBox(QStringLiteral("txtOboz"))->Text());
}

void frmTitle1::txtObozLU_Change()
{
    wid::TextBox* lu = textBox(QStringLiteral("txtObozLU"));
    // Black while it is the designation's own approval sheet, red when typed otherwise.
    const QString derived =
        velto::ApprovalSheetDesignation(textBox(QStringLiteral("txtOboz"))->Text());
    // The comparison is exact: a different letter case or one extra space already turns the text
    // red.
    lu->setForeColor(lu->Text() == derived ? kApprovalBlack : kApprovalRed);
    velto::TitleFieldBackColor(*lu, loadedValue("ObozLUFirst"), DefaultTextsMode());
}

void frmTitle1::cmdToObozNaim_Click(int index)
{
    const velto::Context& c = velto::ctx();
    QString oboz, naim;
    // The suggestion is read out of the clicked button's tooltip, so whatever fills that tooltip
    // decides what lands in the fields. Rewording it for display would change the result of the
    // split.
    velto::SuggestionSplit(
        m_controls.as<QWidget>(QStringLiteral("cmdToObozNaim"), index)->toolTip(),
        c.OpenedFromSpec || c.ModelIsPart, oboz, naim);
    // Both fields are overwritten, and a part that the split leaves empty empties its field.
    textBox(QStringLiteral("txtOboz"))->setText(oboz);
    textBox(QStringLiteral("txtNaim"))->setText(naim);
}

void frmTitle1::txtProj_Change()
{
    velto::TitleFieldBackColor(*textBox(QStringLiteral("txtProj")), loadedValue("aProjFirst"),
                               DefaultTextsMode());
}

void frmTitle1::chkProj_Click()
{
    // While the form is loading, a change of the box must neither touch the record nor write the
    // setting back.
    if (FormLoading) return;
    velto::Context& c = velto::ctx();
    const int state = check(QStringLiteral("chkProj"))->Value();
    // In the default texts the record and the field are left alone and just the setting below is
    // kept.
    if (!DefaultTextsMode()) {
        if (!c.AttDoc) c.AttDoc = std::make_shared<clsAttDoc>();
        clsAttDoc& rec = *c.AttDoc;
        // A state of 1 or 2 brings back the loaded index and 0 empties it, so text typed over the
        // loaded value is replaced either way. The field is filled from the record afterwards to
        // keep the two in step.
        rec.aProj(state != 0 ? rec.aProjFirst() : QString());
        textBox(QStringLiteral("txtProj"))->setText(rec.aProj());
    }
    // The state is kept as text, for example "2", and reaches the settings in memory even when
    // there is no store to write it to.
    c.settings->RenewProject = QString::number(state);
    if (c.settingsStore)
        c.settingsStore->write(c.ExeName, QStringLiteral("Settings"),
                               QStringLiteral("RenewProject"), c.settings->RenewProject);
}

void frmTitle1::txtPerv_Change()
{
    velto::TitleFieldBackColor(*textBox(QStringLiteral("txtPerv")), loadedValue("aPervFirst"),
                               DefaultTextsMode());
    PervColor();
}

void frmTitle1::txtSpra_Change()
{
    velto::TitleFieldBackColor(*textBox(QStringLiteral("txtSpra")), loadedValue("aSpraFirst"),
                               DefaultTextsMode());
}
