// The title-block editor's material picker and material cell: the part's library materials
// with their densities, the assignment of a chosen or mapped material to the part with its new
// mass, and the material field with its catalogue colour and the line breaks of a blank.

#include "attributes/clsAttDoc.h"
#include "core/Context.h"
#include "core/Messages.h"
#include "core/Settings.h"
#include "core/SystemCalls.h"
#include "core/TextHelpers.h"
#include "db/clsDesiDocDB.h"
#include "platform/runtime/Text.h"
#include "platform/widgets/ComboFit.h"
#include "platform/widgets/ControlNames.h"
#include "platform/widgets/ImageCombo.h"
#include "platform/widgets/ImageList.h"
#include "platform/widgets/RedrawFreeze.h"
#include "platform/widgets/StatusPanel.h"
#include "platform/widgets/TextBox.h"
#include "platform/widgets/WaitCursor.h"
#include "ui/title/TitleFieldRules.h"
#include "ui/title/TitleMaterials.h"
#include "ui/title/TitleTransfer.h"
#include "ui/title/frmTitle1.h"

#include <QCoreApplication>
#include <QFontMetricsF>
#include <QKeyEvent>
#include <QPainter>
#include <QPushButton>
#include <QTimer>
#include <optional>

namespace {

constexpr quint32 kMaterialBlack = 0x000000;
constexpr quint32 kMaterialBlue = 0xFF0000;
const QString kMaterialPicture = QStringLiteral("mateai");

// The keys of the material field go to the window before the field sees them.
class MaterialKeys : public QObject {
public:
    explicit MaterialKeys(frmTitle1* form) : QObject(form), m_form(form) {}

protected:
    bool eventFilter(QObject* watched, QEvent* e) override
    {
        if (e->type() == QEvent::KeyPress) {
            const auto* key = static_cast<QKeyEvent*>(e);
            if (m_form->txtMate_KeyDown(key->key(), key->text(), key->modifiers())) return true;
        }
        return QObject::eventFilter(watched, e);
    }

private:
    frmTitle1* m_form;
};

// A small picture of a material sample for the picker's entries.
QPixmap materialPicture()
{
    QPixmap pm(16, 16);
    pm.fill(Qt::transparent);
    QPainter p(&pm);
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(QColor(70, 70, 90));
    p.setBrush(QColor(170, 180, 200));
    p.drawRoundedRect(QRectF(2.5, 4.5, 11, 8), 1.5, 1.5);
    p.setPen(QColor(235, 240, 250));
    p.drawLine(QPointF(4, 6.5), QPointF(11, 6.5));
    return pm;
}

// The catalogue's form of a material with its stored line breaks; the text itself without it.
QString materialWithBreaks(const QString& material)
{
    const std::shared_ptr<clsDesiDocDB> db = velto::ctx().DesiDocDB;
    if (!db) return material;
    int32_t rid = 0;
    return db->TextFromDBWidthCrLf(QStringLiteral("MATES"), QStringLiteral("MATE"),
                                   QStringLiteral("CAD"), material, rid);
}

} // namespace

void frmTitle1::wireMaterials()
{
    auto* combo = m_controls.as<wid::ImageCombo>(QStringLiteral("icMates"));
    ilMates = new wid::ImageList(this);
    ilMates->setObjectName(QStringLiteral("ilMates"));
    ilMates->add(kMaterialPicture, materialPicture());
    combo->setImageList(ilMates);
    connect(combo, &wid::ImageCombo::entryClick, this, [this] { icMates_Click(); });
    connect(combo, &wid::ImageCombo::dropDown, this, [this, combo] {
        // The room from the combo's left edge to the window's right edge.
        const int roomPixels = width() - combo->mapTo(this, QPoint(0, 0)).x();
        velto::ComboDropWidthFit(this, combo, Timer1, roomPixels * wid::kTwipsPerPixel);
    });
    connect(Timer1, &QTimer::timeout, this, [this, combo] {
        Timer1->stop();
        velto::ComboListHeightFit(this, combo);
    });
    auto* layout = m_controls.as<QPushButton>(QStringLiteral("cmdMates"));
    // The picker stands above the title frame, whose box reaches over it.
    combo->raise();
    layout->raise();
    // The small button beside the picker shows the entries' picture.
    layout->setIcon(ilMates->icon(kMaterialPicture));
    connect(layout, &QPushButton::clicked, this, &frmTitle1::cmdMates_Click);
    wid::TextBox* mate = textBox(QStringLiteral("txtMate"));
    connect(mate, &wid::TextBox::Change, this, &frmTitle1::txtMate_Change);
    mate->editor()->installEventFilter(new MaterialKeys(this));
}

// ---- The picker
// ----------------------------------------------------------------------------------

void frmTitle1::FillMaterialsCombo(const clsVelto::TextTable& names,
                                   const clsVelto::TextTable& dens, const QString& current,
                                   bool densityFirst)
{
    auto* combo = m_controls.as<wid::ImageCombo>(QStringLiteral("icMates"));
    const wid::RedrawFreeze freeze(combo);
    try {
        // Short names are padded in the window's font so that the densities line up.
        const QFontMetricsF metrics(font());
        const velto::MaterialEntries fill = velto::MaterialComboEntries(
            names, dens, current, densityFirst, 0.7 * 0.66 * combo->width(),
            [&metrics](const QString& text) { return metrics.horizontalAdvance(text); });
        combo->clearEntries();
        for (const velto::MaterialEntry& e : fill.entries)
            combo->addEntry(e.text, kMaterialPicture, e.tag);
        if (fill.selected > 0) combo->selectEntry(fill.selected);
    } catch (const std::exception&) {
        // A picker that cannot be filled stays as far as it came.
    }
}

void frmTitle1::cmdMates_Click()
{
    auto* combo = m_controls.as<wid::ImageCombo>(QStringLiteral("icMates"));
    if (combo->entryCount() == 0) return;
    const int chosen = combo->selectedIndex();
    const QString tag = chosen > 0 ? rt::Trim(combo->entryKey(chosen)) : QString();
    QString shown = rt::Trim(combo->currentText());
    if (shown.isEmpty()) shown = rt::Trim(combo->entryText(1));
    // An entry beginning with a digit is density-first: the click switches to the other one.
    FillMaterialsCombo(PartMates, PartMatesSorted, tag, !velto::MaterialTextIsDensityFirst(shown));
}

void frmTitle1::icMates_Click()
{
    const Work working(*this); // lets events through: a close waits for its end
    velto::Context& c = velto::ctx();
    auto* combo = m_controls.as<wid::ImageCombo>(QStringLiteral("icMates"));
    wid::TextBox* mass = textBox(QStringLiteral("txtMass"));
    const wid::WaitCursor wait;
    QCoreApplication::processEvents();
    // The entry's tag is the material's name, whatever blanks its text has.
    const int chosen = combo->selectedIndex();
    const QString name = chosen > 0 ? rt::Trim(combo->entryKey(chosen)) : QString();
    if (name.isEmpty()) {
        mass->setText(QString());
        return;
    }
    if (!c.Velto || !c.AttDoc) return;
    if (!c.Velto->PartMaterialUpdate(name)) return;
    clsAttDoc& rec = *c.AttDoc;
    rec.aPartMate(name);
    rec.TrueMass = c.Velto->GetComponentMass(c.settings->OnlyKg);
    mass->setText(rt::Trim(velto::StripKg(rec.TrueMass)));
}

void frmTitle1::LibrPartMaterialChange(clsAttDoc& rec, const QString& material,
                                       wid::StatusPanel* panel)
{
    const Work working(*this); // lets events through: a close waits for its end
    velto::Context& c = velto::ctx();
    if (!c.ModelIsPart) return;
    auto* combo = m_controls.as<wid::ImageCombo>(QStringLiteral("icMates"));
    wid::TextBox* mass = textBox(QStringLiteral("txtMass"));
    if (!FormReading && material.isEmpty()) {
        mass->setText(QString());
        combo->selectEntry(0);
        return;
    }
    std::optional<wid::WaitCursor> wait(std::in_place);
    wid::RedrawFreeze freeze(this);
    try {
        velto::SetStatusText(
            panel,
            QStringLiteral("Поиск материала модели соответствующего обозначению метериала..."));
        rec.aMate(material);
        QString density;
        const QString lib =
            c.DesiDocDB ? c.DesiDocDB->MateAIByObozMate(rec.aMateDB(), density) : QString();
        // A reading only shows the mapped material: the part is the model's until the user
        // chooses, so reading a document changes neither the model nor its mass.
        const bool assigns = !FormReading;
        if (!lib.isEmpty()) {
            int found = 0;
            for (int i = 1; i <= combo->entryCount() && found == 0; ++i)
                if (combo->entryKey(i) == lib) found = i;
            combo->selectEntry(found);
            if (found > 0 && assigns && c.Velto) {
                const QString libDensity = c.Velto->DensityByMaterial(lib);
                // A refused assignment leaves the record and the mass as they were.
                if (c.Velto->PartMaterialUpdate(lib)) {
                    rec.TrueMass = c.Velto->GetComponentMass(c.settings->OnlyKg);
                    rec.aPartMate(lib);
                    rec.aPartDens(libDensity);
                    mass->setText(rt::Trim(velto::StripKg(rec.TrueMass)));
                }
            }
        } else {
            if (assigns) {
                rec.aPartMate(lib);
                rec.aPartDens(density);
            }
            for (int i = 1; i <= combo->entryCount(); ++i)
                if (combo->entryKey(i) == QLatin1String("Default")) {
                    combo->selectEntry(i);
                    break;
                }
            if (assigns) mass->setText(QString());
        }
        velto::SetStatusText(panel, QString());
    } catch (const std::exception& e) {
        if (panel) panel->setText(QString());
        freeze.release();
        wait.reset();
        velto::ReportFailure(QStringLiteral("LibrPartMaterialChange"), e,
                             velto::FailureBox::Warning);
    }
}

// ---- The material field
// --------------------------------------------------------------------------

void frmTitle1::txtMate_Change()
{
    velto::Context& c = velto::ctx();
    if (!c.AttDoc) c.AttDoc = std::make_shared<clsAttDoc>();
    wid::TextBox* mate = textBox(QStringLiteral("txtMate"));
    const bool mode = DefaultTextsMode();
    // In the default-texts mode the field holds a default, never the document's blank.
    if (!mode && velto::MaterialIsBlank(c.AttDoc->aMateDB())) {
        if (MaterialEditGuard) return;
        // A blank's text is composed elsewhere: the field shows the record's again.
        const int caret = std::max(0, mate->SelStart() - 1);
        mate->setText(materialWithBreaks(c.AttDoc->aMate()));
        mate->setSelStart(caret);
    } else {
        if (FormReading && !mode)
            LibrPartMaterialChange(*c.AttDoc, velto::SingleLine(mate->Text()), m_status->panel(1));
        mate->setForeColor(velto::ItemIsExist(MateList, velto::SingleLine(mate->Text()))
                               ? kMaterialBlack
                               : kMaterialBlue);
    }
    velto::TitleFieldBackColor(*mate, c.AttDoc->aMateFirst(), mode);
}

bool frmTitle1::txtMate_KeyDown(int key, const QString& typed, Qt::KeyboardModifiers modifiers)
{
    velto::Context& c = velto::ctx();
    if (DefaultTextsMode() || !c.AttDoc || !velto::MaterialIsBlank(c.AttDoc->aMateDB()))
        return false;
    velto::BlankKey edit;
    if (key == Qt::Key_Return || key == Qt::Key_Enter)
        edit = velto::BlankKey::Enter;
    else if (key == Qt::Key_Backspace)
        edit = velto::BlankKey::Backspace;
    else if (key == Qt::Key_Delete)
        edit = velto::BlankKey::Delete;
    else if (!typed.isEmpty() && typed.at(0).isPrint() &&
             !(modifiers & (Qt::ControlModifier | Qt::AltModifier | Qt::MetaModifier)))
        edit = velto::BlankKey::Character;
    else
        return false; // moving the caret, selecting and copying leave the text alone
    clsAttDoc& rec = *c.AttDoc;
    wid::TextBox* mate = textBox(QStringLiteral("txtMate"));
    const QString text = mate->Text();
    const int caret = mate->SelStart();
    rec.aMate(text);
    const velto::BlankEdit done = velto::BlankMaterialKey(text, caret, mate->SelLength(), edit);
    if (done.edited) rec.aMate(done.text);
    MaterialEditGuard = true;
    mate->setText(materialWithBreaks(rec.aMate()));
    MaterialEditGuard = false;
    mate->setSelStart(done.edited ? done.caret : caret);
    velto::TitleFieldBackColor(*mate, rec.aMateFirst(), false);
    return true;
}
