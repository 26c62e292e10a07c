// The title-block editor's right-hand cells beside the name: literas, mass and scale (checked
// against the model and read anew from it), sheet number and count, the organisation, and the
// change number's spinner.

#include "attributes/clsAttDoc.h"
#include "cad/clsVelto.h"
#include "core/Context.h"
#include "core/Messages.h"
#include "core/Settings.h"
#include "core/TextHelpers.h"
#include "platform/runtime/Text.h"
#include "platform/widgets/Label.h"
#include "platform/widgets/SpinScrollBar.h"
#include "platform/widgets/StatusPanel.h"
#include "platform/widgets/TextBox.h"
#include "platform/widgets/WaitCursor.h"
#include "ui/title/TitleChangeRules.h"
#include "ui/title/TitleFieldRules.h"
#include "ui/title/TitleTransfer.h"
#include "ui/title/frmTitle1.h"

#include <QCoreApplication>
#include <exception>

namespace {

// Black stands for a text that matches the model or is found in the list, blue for an organisation
// that is not in FirmList. A mismatch with the model takes TitleTextRed instead.
constexpr quint32 kCellBlack = 0x000000;
constexpr quint32 kCellBlue = 0xFF0000;

QString cellLoaded(const char* member)
{
    const velto::Context& c = velto::ctx();
    return c.AttDoc ? c.AttDoc->TextByName(QLatin1String(member)) : QString();
}

// Writes the text, or runs the box's change handling when the box holds it already, so that
// the colour follows a model value that changed under the same text.
void cellSetOrRecolour(wid::TextBox& box, const QString& text, const std::function<void()>& change)
{
    // Say the field shows 12.5 in red because the record's model mass was 12.0, and a new reading
    // gives 12.5. The text is equal, so setting it again would not be a change, and the red would
    // stay; calling the handler directly compares against the new model value.
    if (box.Text() == text)
        change();
    else
        box.setText(text);
}

} // namespace

void frmTitle1::wireCells()
{
    // The label lblLiteBG is handed over with the field because it belongs to the same cell;
    // FormAddDefault likewise whitens it together with the LITE field.
    connect(textBox(QStringLiteral("txtLite")), &wid::TextBox::Change, this, [this] {
        velto::TitleFieldBackColor(*textBox(QStringLiteral("txtLite")), cellLoaded("aLiteFirst"),
                                   DefaultTextsMode(), nullptr, nullptr,
                                   label(QStringLiteral("lblLiteBG")));
    });
    connect(textBox(QStringLiteral("txtMass")), &wid::TextBox::Change, this,
            &frmTitle1::txtMass_Change);
    connect(textBox(QStringLiteral("txtScal")), &wid::TextBox::Change, this,
            &frmTitle1::txtScal_Change);
    // The fixed false has the sheet number compared with its loaded value in the default texts
    // too, unlike the litera above, which passes the current mode.
    connect(textBox(QStringLiteral("txtPage")), &wid::TextBox::Change, this, [this] {
        velto::TitleFieldBackColor(*textBox(QStringLiteral("txtPage")), cellLoaded("aPageFirst"),
                                   false);
    });
    connect(textBox(QStringLiteral("txtFirm")), &wid::TextBox::Change, this,
            &frmTitle1::txtFirm_Change);

    // Several labels may lead to one field, as lblMass and lblMassBG do. The label lblScalBG is
    // left out because its click depends on the mode and is connected separately below.
    const std::pair<const char*, const char*> labels[] = {
        {"lblLite", "txtLite"},   {"lblLiteBG", "txtLite"}, {"lblMass", "txtMass"},
        {"lblMassBG", "txtMass"}, {"lblScal", "txtScal"},   {"lblList", "txtPage"},
        {"lblListov", "txtPags"},
    };
    for (const auto& [lbl, field] : labels) {
        // A structured binding cannot be captured by a lambda before C++20, so the name is copied
        // into a local first. The widget itself is looked up at the click, when focusFieldOfLabel
        // can also test whether it is visible and enabled.
        const QString target = QLatin1String(field);
        connect(label(QLatin1String(lbl)), &wid::Label::Click, this,
                [this, target] { focusFieldOfLabel(target); });
    }
    connect(label(QStringLiteral("lblMassBG")), &wid::Label::DblClick, this,
            &frmTitle1::MassFromModel);
    // The scale's cell serves the model's scale only outside the default texts.
    connect(label(QStringLiteral("lblScalBG")), &wid::Label::Click, this, [this] {
        if (!DefaultTextsMode()) focusFieldOfLabel(QStringLiteral("txtScal"));
    });
    connect(label(QStringLiteral("lblScalBG")), &wid::Label::DblClick, this, [this] {
        if (!DefaultTextsMode()) ScaleFromModel();
    });
}

// Called by the event hook after changeFieldFocusIn has declined the field. The result tells
// whether the field was one of the four handled here; false means that nothing was highlighted.
bool frmTitle1::cellFocusIn(const QString& field)
{
    if (field == QLatin1String("txtMass")) {
        LabelColor(label(QStringLiteral("lblMass")), nullptr, true);
    } else if (field == QLatin1String("txtScal")) {
        LabelColor(label(QStringLiteral("lblScal")), nullptr, true);
    } else if (field == QLatin1String("txtPage")) {
        // For the sheet number and count the box is highlighted along with its label, whereas mass
        // and scale highlight the label alone.
        LabelColor(textBox(field), label(QStringLiteral("lblList")), true);
    } else if (field == QLatin1String("txtPags")) {
        LabelColor(textBox(field), label(QStringLiteral("lblListov")), true);
    } else {
        return false;
    }
    return true;
}

// Returns true once the field has been recognised, even if the model then gave no value.
bool frmTitle1::cellDoubleClick(const QString& field)
{
    if (field == QLatin1String("txtMass"))
        MassFromModel();
    else if (field == QLatin1String("txtScal"))
        ScaleFromModel();
    else
        return false;
    return true;
}

void frmTitle1::txtMass_Change()
{
    wid::TextBox* mass = textBox(QStringLiteral("txtMass"));
    velto::TitleFieldBackColor(*mass, cellLoaded("aMassFirst"), false, nullptr, nullptr,
                               label(QStringLiteral("lblMassBG")));
    // TrueMass is the value left by the last reading. Without a record it counts as empty, and
    // MassMatchesModel and MassToolTip have to cope with that.
    const QString model = velto::ctx().AttDoc ? velto::ctx().AttDoc->TrueMass : QString();
    mass->setForeColor(velto::MassMatchesModel(mass->Text(), model) ? kCellBlack
                                                                    : velto::TitleTextRed);
    // The tooltip goes on the background label as well, since a double click there reads the mass
    // just as one in the field does.
    const QString tip = velto::MassToolTip(model);
    mass->setToolTip(tip);
    label(QStringLiteral("lblMassBG"))->setToolTip(tip);
}

void frmTitle1::txtScal_Change()
{
    wid::TextBox* scale = textBox(QStringLiteral("txtScal"));
    // The scale follows the same scheme as the mass: TrueScal decides the text colour and the
    // tooltip, while the loaded aScalFirst decides the background. A text can therefore match one
    // and differ from the other.
    const QString model = velto::ctx().AttDoc ? velto::ctx().AttDoc->TrueScal : QString();
    scale->setForeColor(velto::ScaleMatchesModel(scale->Text(), model) ? kCellBlack
                                                                       : velto::TitleTextRed);
    const QString tip = velto::ScaleToolTip(model);
    scale->setToolTip(tip);
    label(QStringLiteral("lblScalBG"))->setToolTip(tip);
    velto::TitleFieldBackColor(*scale, cellLoaded("aScalFirst"), false, nullptr, nullptr,
                               label(QStringLiteral("lblScalBG")));
}

void frmTitle1::txtFirm_Change()
{
    wid::TextBox* firm = textBox(QStringLiteral("txtFirm"));
    // The box may hold several lines, so the text goes through SingleLine before it is looked up
    // in FirmList.
    firm->setForeColor(velto::ItemIsExist(FirmList, velto::SingleLine(firm->Text())) ? kCellBlack
                                                                                     : kCellBlue);
    // Coloured against the loaded value in the default texts as well. A title block gives the
    // organisation line by line, and then its lines are what was loaded.
    QString loaded = cellLoaded("aFirmFirst");
    // Lines "A", "B" and "C" become "A B C", joined in the order of the three members. They are
    // consulted just when aFirmFirst is empty.
    if (loaded.isEmpty())
        loaded = QStringList{cellLoaded("aFirm1First"), cellLoaded("aFirm2First"),
                             cellLoaded("aFirm3First")}
                     .join(QLatin1Char(' '));
    velto::TitleFieldBackColor(*firm, loaded, false);
}

void frmTitle1::MassFromModel()
{
    const Work working(*this); // lets events through: a close waits for its end
    velto::Context& c = velto::ctx();
    wid::StatusPanel* panel = m_status->panel(1);
    // The panel's text is kept and put back at the end, so the reading message replaces it for the
    // duration of the reading alone.
    const QString kept = panel->text();
    velto::SetStatusText(panel, QStringLiteral("Считывание массы..."));
    {
        const wid::WaitCursor wait;
        // The reading blocks the event loop, so pending events are handled first to let the
        // message be painted.
        QCoreApplication::processEvents();
        try {
            if (c.Velto && c.AttDoc) {
                // The record has to be updated before the field, because txtMass_Change takes the
                // model value for its colour and tooltip from TrueMass. If the reading throws, the
                // assignment does not happen and the earlier mass stays.
                c.AttDoc->TrueMass = c.Velto->GetComponentMass(c.settings->OnlyKg);
                const QString mass = c.AttDoc->TrueMass;
                // An empty mass leaves the field's text alone. Otherwise the record keeps the mass
                // as it was read, and the field gets it after StripKg and Trim.
                if (!mass.isEmpty())
                    cellSetOrRecolour(*textBox(QStringLiteral("txtMass")),
                                      rt::Trim(velto::StripKg(mass)), [this] { txtMass_Change(); });
            }
        } catch (const std::exception&) {
            // A model that gives no mass leaves the field as it is.
        }
    }
    panel->setText(kept);
}

void frmTitle1::ScaleFromModel()
{
    const Work working(*this); // lets events through: a close waits for its end
    velto::Context& c = velto::ctx();
    wid::StatusPanel* panel = m_status->panel(1);
    const QString kept = panel->text();
    panel->setText(QStringLiteral("Считывание массштаба..."));
    {
        const wid::WaitCursor wait;
        QCoreApplication::processEvents();
        // Unlike the mass, the field is written whenever there is a record. Without a CAD
        // connection or after a failed reading it takes the earlier TrueScal, and an empty scale
        // empties it.
        if (c.AttDoc) {
            try {
                if (c.Velto) c.AttDoc->TrueScal = c.Velto->ViewScale();
            } catch (const std::exception&) {
                // The field takes what the reading left.
            }
            cellSetOrRecolour(*textBox(QStringLiteral("txtScal")), c.AttDoc->TrueScal,
                              [this] { txtScal_Change(); });
        }
    }
    panel->setText(kept);
}

void frmTitle1::scrNumb_Change()
{
    // txtIzme_GotFocus raises this flag while it moves the spinner and sets its value. Without the
    // test, that setting would come back here and write a number into a field the user has merely
    // entered.
    if (SpinnerPlacing) return;
    auto* spinner = m_controls.as<wid::SpinScrollBar>(QStringLiteral("scrNumb"));
    const velto::CellTwips spin = cellRect(QStringLiteral("scrNumb"));
    const velto::CellTwips izme = cellRect(QStringLiteral("txtIzme"));
    // The spinner is moved about at run time, so its number is passed on just while its cell lies
    // beside the change number's cell.
    if (!velto::SpinnerBesideChangeNumber(spin.left, spin.width, izme.left, izme.width)) return;
    // Setting the text runs txtIzme_Change in turn, which brings the sheet field or the whole
    // change row into line with the new number.
    textBox(QStringLiteral("txtIzme"))->setText(velto::ChangeNumberOfSpinner(spinner->spinValue()));
}
